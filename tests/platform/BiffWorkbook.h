#pragma once
#include "tests/platform/LittleEndian.h"
// Writes small Excel 97-2003 workbooks (.xls) for the import tests: no package of
// this system writes the format, so the tests build it themselves. A workbook is
// a BIFF8 record stream ("Workbook") inside an OLE2 compound file. Only what a
// reader needs is written: the globals (code page, cell formats, sheet list,
// shared strings) and per sheet its dimensions and cells. Text cells go through
// the shared string table, numbers as NUMBER records; a QDate, QTime or
// QDateTime is written as a day number in a date, time or date-time format, a
// bool as a BOOLERR record, a Formula as a FORMULA record with its cached result
// (a text result in the STRING record after it).

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QDateTime>
#include <QMetaType>
#include <QTime>
#include <QVariantList>

#include <algorithm>
#include <cstring>
#include <vector>

namespace biff {

struct Sheet {
    QString name;
    std::vector<QVariantList> rows;  // a null QVariant leaves the cell empty
};

// A formula cell (=1) with the result the writing program cached: a number, a
// text, a bool, or an error when `error` is set.
struct Formula {
    QVariant result;
    bool error = false;
    bool lostText = false;  // a text result without its STRING record, as in a damaged file
};

struct Options {
    bool date1904 = false;  // the DATEMODE record of workbooks on the 1904 date system
};

}  // namespace biff
Q_DECLARE_METATYPE(biff::Formula)
namespace biff {

inline QVariant formula(const QVariant& result) { return QVariant::fromValue(Formula{result, false}); }
inline QVariant formulaError() { return QVariant::fromValue(Formula{{}, true}); }

namespace detail {

using littleendian::put16;
using littleendian::put32;
inline void putDouble(QByteArray& b, double d) {
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    put32(b, static_cast<quint32>(bits & 0xFFFFFFFFu));
    put32(b, static_cast<quint32>(bits >> 32));
}
inline void set32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void record(QByteArray& out, quint16 type, const QByteArray& body) {
    put16(out, type);
    put16(out, static_cast<quint16>(body.size()));
    out.append(body);
}
// A string as BIFF8 writes it: length, the "two bytes a character" flag, UTF-16LE.
inline QByteArray unicodeString(const QString& s, bool shortLength) {
    QByteArray b;
    if (shortLength) b.append(static_cast<char>(s.size()));
    else put16(b, static_cast<quint16>(s.size()));
    b.append('\x01');
    for (QChar ch : s) put16(b, ch.unicode());
    return b;
}
inline QByteArray bof(quint16 kind) {
    QByteArray b;
    put16(b, 0x0600);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x06);
    return b;
}

constexpr quint16 kGeneralXf = 15;
constexpr quint16 kDateXf = 16;
constexpr quint16 kTimeXf = 17;
constexpr quint16 kDateTimeXf = 18;

inline double daySerial(const QDateTime& when, bool date1904) {
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    return static_cast<double>(base.daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

// The workbook stream.
inline QByteArray workbookStream(const std::vector<Sheet>& sheets, const Options& options = {}) {
    QStringList strings;
    for (const Sheet& s : sheets)
        for (const QVariantList& row : s.rows)
            for (const QVariant& v : row)
                if (v.typeId() == QMetaType::QString && !strings.contains(v.toString())) strings << v.toString();
    // The stream is kept above the 4096 bytes under which a compound file would
    // keep it in its mini stream: unused shared strings pad it.
    for (int i = 0; i < 320; ++i) strings << QStringLiteral("pad%1").arg(i, 6, 10, QLatin1Char('0'));

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    {
        QByteArray b;
        put16(b, 1200);  // the code page of UTF-16 text
        record(globals, 0x0042, b);
    }
    if (options.date1904) {
        QByteArray b;
        put16(b, 1);
        record(globals, 0x0022, b);
    }
    {
        QByteArray font;
        put16(font, 200);
        put16(font, 0);
        put16(font, 0x7FFF);
        put16(font, 400);
        put16(font, 0);
        font.append('\0');
        font.append('\0');
        font.append('\0');
        font.append('\0');
        font.append(unicodeString(QStringLiteral("Arial"), true));
        for (int i = 0; i < 5; ++i) record(globals, 0x0031, font);
    }
    for (int i = 0; i <= kDateTimeXf; ++i) {
        // Number formats: 14 the built-in date, 20 the time h:mm, 22 date and time.
        const quint16 format = i == kDateXf ? 14 : i == kTimeXf ? 20 : i == kDateTimeXf ? 22 : 0;
        QByteArray xf;
        put16(xf, 0);                          // font
        put16(xf, format);
        put16(xf, i < kGeneralXf ? 0xFFF5 : 0x0001);  // style XFs, then cell XFs
        xf.append(QByteArray(14, '\0'));
        record(globals, 0x00E0, xf);
    }
    std::vector<int> sheetOffsetAt;
    for (const Sheet& s : sheets) {
        QByteArray b;
        put32(b, 0);  // filled in below
        b.append('\0');
        b.append('\0');
        b.append(unicodeString(s.name, true));
        sheetOffsetAt.push_back(static_cast<int>(globals.size()) + 4);
        record(globals, 0x0085, b);
    }
    {
        QByteArray b;
        put32(b, static_cast<quint32>(strings.size()));
        put32(b, static_cast<quint32>(strings.size()));
        for (const QString& s : strings) b.append(unicodeString(s, false));
        record(globals, 0x00FC, b);
    }
    record(globals, 0x000A, {});

    QByteArray stream = globals;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        set32(stream, sheetOffsetAt[i], static_cast<quint32>(stream.size()));
        const Sheet& s = sheets[i];
        record(stream, 0x0809, bof(0x0010));
        int cols = 0;
        for (const QVariantList& row : s.rows) cols = std::max(cols, static_cast<int>(row.size()));
        QByteArray dim;
        put32(dim, 0);
        put32(dim, static_cast<quint32>(s.rows.size()));
        put16(dim, 0);
        put16(dim, static_cast<quint16>(cols));
        put16(dim, 0);
        record(stream, 0x0200, dim);
        for (int r = 0; r < static_cast<int>(s.rows.size()); ++r) {
            for (int c = 0; c < s.rows[r].size(); ++c) {
                const QVariant& v = s.rows[r][c];
                if (v.isNull()) continue;
                QByteArray cell;
                put16(cell, static_cast<quint16>(r));
                put16(cell, static_cast<quint16>(c));
                if (v.typeId() == QMetaType::QString) {
                    put16(cell, kGeneralXf);
                    put32(cell, static_cast<quint32>(strings.indexOf(v.toString())));
                    record(stream, 0x00FD, cell);
                } else if (v.typeId() == QMetaType::QDate) {
                    put16(cell, kDateXf);
                    putDouble(cell, daySerial(v.toDate().startOfDay(), options.date1904));
                    record(stream, 0x0203, cell);
                } else if (v.typeId() == QMetaType::QTime) {
                    put16(cell, kTimeXf);
                    putDouble(cell, v.toTime().msecsSinceStartOfDay() / 86400000.0);
                    record(stream, 0x0203, cell);
                } else if (v.typeId() == QMetaType::QDateTime) {
                    put16(cell, kDateTimeXf);
                    putDouble(cell, daySerial(v.toDateTime(), options.date1904));
                    record(stream, 0x0203, cell);
                } else if (v.typeId() == QMetaType::Bool) {
                    put16(cell, kGeneralXf);
                    cell.append(static_cast<char>(v.toBool() ? 1 : 0));
                    cell.append('\0');
                    record(stream, 0x0205, cell);
                } else if (v.canConvert<Formula>() && v.typeId() == qMetaTypeId<Formula>()) {
                    const Formula f = v.value<Formula>();
                    put16(cell, kGeneralXf);
                    // The cached result: a number, or a tagged non-number ending in 0xFFFF.
                    QByteArray result(8, '\0');
                    if (f.error) {
                        result[0] = 2;
                        result[2] = 0x07;  // #DIV/0!
                    } else if (f.result.typeId() == QMetaType::QString) {
                        result[0] = 0;
                    } else if (f.result.typeId() == QMetaType::Bool) {
                        result[0] = 1;
                        result[2] = f.result.toBool() ? 1 : 0;
                    } else {
                        result.clear();
                        putDouble(result, f.result.toDouble());
                    }
                    if (f.error || f.result.typeId() != QMetaType::Double) {
                        result[6] = '\xFF';
                        result[7] = '\xFF';
                    }
                    cell.append(result);
                    put16(cell, 0);  // flags
                    put32(cell, 0);
                    put16(cell, 3);  // the formula's tokens: the integer 1
                    cell.append('\x1E');
                    put16(cell, 1);
                    record(stream, 0x0006, cell);
                    if (f.result.typeId() == QMetaType::QString && !f.error && !f.lostText) {
                        QByteArray text;
                        put16(text, static_cast<quint16>(f.result.toString().size()));
                        text.append('\x01');
                        for (QChar ch : f.result.toString()) put16(text, ch.unicode());
                        record(stream, 0x0207, text);
                    }
                } else {
                    put16(cell, kGeneralXf);
                    putDouble(cell, v.toDouble());
                    record(stream, 0x0203, cell);
                }
            }
        }
        record(stream, 0x000A, {});
    }
    return stream;
}

// An OLE2 compound file holding one stream, "Workbook", in 512-byte sectors:
// sector 0 the allocation table, sector 1 the directory, then the stream.
inline QByteArray compoundFile(const QByteArray& stream) {
    constexpr quint32 kFree = 0xFFFFFFFFu, kEnd = 0xFFFFFFFEu, kFatSector = 0xFFFFFFFDu, kNone = 0xFFFFFFFFu;
    const int streamSectors = static_cast<int>((stream.size() + 511) / 512);
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);  // 512-byte sectors
    put16(header, 6);  // 64-byte mini sectors
    header.append(QByteArray(6, '\0'));
    put32(header, 0);     // directory sectors (always 0 in version 3)
    put32(header, 1);     // allocation table sectors
    put32(header, 1);     // first directory sector
    put32(header, 0);
    put32(header, 4096);  // mini stream cut-off
    put32(header, kEnd);  // no mini allocation table
    put32(header, 0);
    put32(header, kEnd);  // no further allocation table list
    put32(header, 0);
    put32(header, 0);     // the allocation table is sector 0
    for (int i = 1; i < 109; ++i) put32(header, kFree);

    QByteArray fat;
    put32(fat, kFatSector);
    put32(fat, kEnd);
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i == streamSectors - 1 ? kEnd : static_cast<quint32>(2 + i + 1));
    while (fat.size() < 512) put32(fat, kFree);

    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar ch : name) put16(e, ch.unicode());
        if (!name.isEmpty()) put16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, static_cast<quint16>(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(static_cast<char>(type));
        e.append(static_cast<char>(1));  // black
        put32(e, kNone);
        put32(e, kNone);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));  // class, state, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    QByteArray dir;
    dir.append(entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0));
    dir.append(entry(QStringLiteral("Workbook"), 2, kNone, 2, static_cast<quint32>(stream.size())));
    dir.append(entry(QString(), 0, kNone, 0, 0));
    dir.append(entry(QString(), 0, kNone, 0, 0));

    QByteArray file = header + fat + dir + stream;
    file.append(QByteArray(static_cast<int>(512 + 512 + 512 + streamSectors * 512 - file.size()), '\0'));
    return file;
}

}  // namespace detail

// Writes the workbook to `path`; true when written.
inline bool writeWorkbook(const QString& path, const std::vector<Sheet>& sheets, const Options& options = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = detail::compoundFile(detail::workbookStream(sheets, options));
    return file.write(bytes) == bytes.size();
}

}  // namespace biff
