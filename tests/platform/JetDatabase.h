#pragma once
// Writes small Access database files (.mdb, Jet 4, or Jet 3 as Access 97 wrote
// them) for the import tests: no package of this system writes the format, so
// the tests build it themselves from its documented layout (the notes that come
// with mdbtools). One page each (4 KB in Jet 4, 2 KB in Jet 3):
//   0 the database header, 1 unused, 2 the catalogue's table definition
//   (MSysObjects), 3 the catalogue's rows, 4 the page-usage maps, then per table
//   its definition and one data page.
// Columns are long integers, singles, doubles, dates and texts (UCS-2 in Jet 4,
// the file's code page in Jet 3); no indexes, no
// memo or picture columns, every table's rows fit one page.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstring>
#include <iconv.h>
#include <utility>
#include <vector>

namespace jet {

enum ColumnType : quint8 { Long = 0x04, Single = 0x06, Double = 0x07, DateTime = 0x08, Text = 0x0A, Ole = 0x0B, Short = 0x03 };

struct Column {
    QString name;
    ColumnType type;
};

// Jet 3 keeps its text in a code page, named in its header (0: none named).
struct Options {
    bool jet3 = false;
    quint16 codePage = 1252;
    const char* charset = "CP1252";  // how the test encodes the Jet 3 texts
};

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<QVariantList> rows;  // a null QVariant is a Null value
};

namespace detail {

// Where the two versions keep things.
struct Format {
    bool jet3;
    int page;
    int rowCount;       // on a data page; the row offsets follow
    int tableType;      // table definition: system or user table
    int varCols;        // then the column count, index counts, usage maps
    int colsStart;
    int colEntry;
    int colNum, colVar, colRowNum, colFlags, colFixed, colSize;
    const char* charset;
};
inline Format formatOf(const Options& o) {
    if (o.jet3) return {true, 2048, 0x08, 0x14, 0x17, 43, 18, 1, 3, 5, 13, 14, 16, o.charset};
    return {false, 4096, 0x0C, 0x28, 0x2B, 63, 25, 5, 7, 9, 15, 21, 23, nullptr};
}

inline void set16(QByteArray& b, int at, quint32 v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void set32(QByteArray& b, int at, quint32 v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}
inline void append16(QByteArray& b, quint32 v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
inline QByteArray ucs2(const QString& s) {
    QByteArray b;
    for (QChar ch : s) append16(b, ch.unicode());
    return b;
}
// A text as the version keeps it.
inline QByteArray textBytes(const Format& f, const QString& s) {
    if (!f.jet3) return ucs2(s);
    const QByteArray utf8 = s.toUtf8();
    QByteArray out(utf8.size() * 4 + 4, '\0');
    iconv_t cd = iconv_open(f.charset, "UTF-8");
    char* in = const_cast<char*>(utf8.constData());
    char* to = out.data();
    size_t inLeft = static_cast<size_t>(utf8.size()), outLeft = static_cast<size_t>(out.size());
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}
inline int fixedSize(ColumnType t) {
    switch (t) {
    case Long:
    case Single: return 4;
    case Short: return 2;
    case Double:
    case DateTime: return 8;
    default: return 0;
    }
}

// The header's key block is RC4-scrambled with a fixed key; scrambling the plain
// bytes gives what the file holds.
inline void rc4(QByteArray& b, int at, int length) {
    const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        b[at + n] = static_cast<char>(static_cast<unsigned char>(b[at + n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

inline QByteArray headerPage(const Format& f, quint16 codePage) {
    QByteArray p(f.page, '\0');
    p[1] = 0x01;
    const char* magic = "Standard Jet DB";
    std::memcpy(p.data() + 4, magic, std::strlen(magic));
    set32(p, 0x14, f.jet3 ? 0 : 1);
    set16(p, 0x3C, codePage);
    set32(p, 0x3E, 0);        // no database key: pages are not scrambled
    if (f.jet3) set16(p, 0x3A, 0x0409);  // sort order
    else set16(p, 0x6E, 0x0409);
    rc4(p, 0x18, f.jet3 ? 126 : 128);
    return p;
}

// A data page holding rows, the first at the page's end.
inline QByteArray dataPage(const Format& f, quint32 owner, const std::vector<QByteArray>& rows) {
    QByteArray p(f.page, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    set32(p, 4, owner);
    set16(p, f.rowCount, static_cast<quint32>(rows.size()));
    int end = f.page;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int start = end - static_cast<int>(rows[i].size());
        std::memcpy(p.data() + start, rows[i].constData(), static_cast<size_t>(rows[i].size()));
        set16(p, f.rowCount + 2 + 2 * static_cast<int>(i), static_cast<quint32>(start));
        end = start;
    }
    set16(p, 2, static_cast<quint32>(end - (f.rowCount + 2 + 2 * static_cast<int>(rows.size()))));
    return p;
}

// A usage map: type 0, first page 0, one bit per page.
inline QByteArray usageMap(const std::vector<int>& pages) {
    QByteArray m(5 + 16, '\0');
    for (int page : pages) m[5 + page / 8] = static_cast<char>(m[5 + page / 8] | (1 << (page % 8)));
    return m;
}

struct Layout {
    std::vector<int> fixedOffset;  // per column; -1 for a variable one
    std::vector<int> varIndex;     // per column; -1 for a fixed one
    int fixedBytes = 0;
    int varCount = 0;
};

inline Layout layoutOf(const std::vector<Column>& columns) {
    Layout l;
    for (const Column& c : columns) {
        const int size = fixedSize(c.type);
        if (size > 0) {
            l.fixedOffset.push_back(l.fixedBytes);
            l.varIndex.push_back(-1);
            l.fixedBytes += size;
        } else {
            l.fixedOffset.push_back(-1);
            l.varIndex.push_back(l.varCount++);
        }
    }
    return l;
}

// A table definition page; usedMap and freeMap are page/row pointers to its maps.
inline QByteArray definitionPage(const Format& f, const std::vector<Column>& columns, int rowCount, bool system,
                                 quint32 usedMap, quint32 freeMap) {
    const Layout l = layoutOf(columns);
    QByteArray p(f.page, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    set32(p, 12, static_cast<quint32>(rowCount));
    p[f.tableType] = static_cast<char>(system ? 0x53 : 0x4E);
    set16(p, f.tableType + 1, static_cast<quint32>(columns.size()));
    set16(p, f.varCols, static_cast<quint32>(l.varCount));
    set16(p, f.varCols + 2, static_cast<quint32>(columns.size()));
    set32(p, f.varCols + 4, 0);
    set32(p, f.varCols + 8, 0);
    set32(p, f.varCols + 12, usedMap);
    set32(p, f.varCols + 16, freeMap);
    int at = f.colsStart;
    for (std::size_t i = 0; i < columns.size(); ++i, at += f.colEntry) {
        const Column& c = columns[i];
        p[at] = static_cast<char>(c.type);
        set16(p, at + f.colNum, static_cast<quint32>(i));
        set16(p, at + f.colVar, l.varIndex[i] < 0 ? 0 : static_cast<quint32>(l.varIndex[i]));
        set16(p, at + f.colRowNum, static_cast<quint32>(i));
        if (c.type == Text && !f.jet3) set16(p, at + 11, 0x0409);
        p[at + f.colFlags] = static_cast<char>((l.fixedOffset[i] >= 0 ? 0x01 : 0x00) | 0x02);
        set16(p, at + f.colFixed, l.fixedOffset[i] < 0 ? 0 : static_cast<quint32>(l.fixedOffset[i]));
        set16(p, at + f.colSize, static_cast<quint32>(c.type == Text ? (f.jet3 ? 255 : 510) : fixedSize(c.type)));
    }
    for (const Column& c : columns) {
        const QByteArray name = textBytes(f, c.name);
        if (f.jet3) p[at] = static_cast<char>(name.size());
        else set16(p, at, static_cast<quint32>(name.size()));
        const int lengthBytes = f.jet3 ? 1 : 2;
        std::memcpy(p.data() + at + lengthBytes, name.constData(), static_cast<size_t>(name.size()));
        at += lengthBytes + name.size();
    }
    set32(p, 8, static_cast<quint32>(at - 8));
    set16(p, 2, static_cast<quint32>(f.page - at - 8));
    return p;
}

// One row: column count, fixed values, variable values, their offsets (last
// first, after the end offset), their count and the null mask.
// Jet 3 keeps the count and offsets in one byte each (rows here stay under 256 bytes).
inline QByteArray row(const Format& f, const std::vector<Column>& columns, const QVariantList& values) {
    const Layout l = layoutOf(columns);
    QByteArray r;
    auto put = [&](quint32 v) {
        if (f.jet3) r.append(static_cast<char>(v & 0xFF));
        else append16(r, v);
    };
    put(static_cast<quint32>(columns.size()));
    QByteArray fixed(l.fixedBytes, '\0');
    QByteArray mask((static_cast<int>(columns.size()) + 7) / 8, '\0');
    std::vector<QByteArray> vars(l.varCount);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QVariant v = static_cast<int>(i) < values.size() ? values[static_cast<int>(i)] : QVariant();
        if (v.isNull()) continue;
        mask[static_cast<int>(i / 8)] = static_cast<char>(mask[static_cast<int>(i / 8)] | (1 << (i % 8)));
        const int at = l.fixedOffset[i];
        switch (columns[i].type) {
        case Long: set32(fixed, at, static_cast<quint32>(v.toInt())); break;
        case Short: set16(fixed, at, static_cast<quint32>(v.toInt())); break;
        case Single: {
            const float f = v.toFloat();
            quint32 bits;
            std::memcpy(&bits, &f, sizeof bits);
            set32(fixed, at, bits);
            break;
        }
        case Double:
        case DateTime: {
            // A date as days since 1899-12-30 with the time as fraction; a double
            // given for a date column is written as it is (damaged values).
            double d = v.toDouble();
            if (columns[i].type == DateTime && v.typeId() == QMetaType::QDate)
                d = static_cast<double>(QDate(1899, 12, 30).daysTo(v.toDate()));
            else if (columns[i].type == DateTime && v.typeId() == QMetaType::QDateTime)
                d = static_cast<double>(QDate(1899, 12, 30).daysTo(v.toDateTime().date())) +
                    v.toDateTime().time().msecsSinceStartOfDay() / 86400000.0;
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            set32(fixed, at, static_cast<quint32>(bits & 0xFFFFFFFFu));
            set32(fixed, at + 4, static_cast<quint32>(bits >> 32));
            break;
        }
        default: vars[l.varIndex[i]] = columns[i].type == Text ? textBytes(f, v.toString()) : v.toByteArray();
        }
    }
    r.append(fixed);
    std::vector<int> offsets;
    for (const QByteArray& v : vars) {
        offsets.push_back(static_cast<int>(r.size()));
        r.append(v);
    }
    if (l.varCount > 0) {
        put(static_cast<quint32>(r.size()));  // end of the variable values
        for (int i = l.varCount - 1; i >= 0; --i) put(static_cast<quint32>(offsets[i]));
        put(static_cast<quint32>(l.varCount));
    }
    r.append(mask);
    return r;
}

inline std::vector<Column> catalogColumns() {
    return {{QStringLiteral("Id"), Long},
            {QStringLiteral("Name"), Text},
            {QStringLiteral("Type"), Short},
            {QStringLiteral("Flags"), Long},
            {QStringLiteral("LvProp"), Ole}};
}

}  // namespace detail

// Writes the database to `path`; true when written. The catalogue lists its own
// table as a system table, as Access files do.
inline bool writeDatabase(const QString& path, const std::vector<Table>& tables, const Options& options = {}) {
    using namespace detail;
    const Format f = formatOf(options);
    constexpr int kCatalogDefinition = 2, kCatalogRows = 3, kMaps = 4, kFirstTable = 5;
    std::vector<QByteArray> catalogRows{
        row(f, catalogColumns(), {kCatalogDefinition, QStringLiteral("MSysObjects"), 1, static_cast<int>(0x80000002u)})};
    std::vector<QByteArray> maps{usageMap({kCatalogRows}), usageMap({})};
    QByteArray pages;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const int definition = kFirstTable + 2 * static_cast<int>(t);
        catalogRows.push_back(row(f, catalogColumns(), {definition, tables[t].name, 1, 0}));
        const auto mapRow = static_cast<quint32>(maps.size());
        maps.push_back(usageMap({definition + 1}));
        maps.push_back(usageMap({}));
        pages.append(definitionPage(f, tables[t].columns, static_cast<int>(tables[t].rows.size()), false,
                                    (kMaps << 8) | mapRow, (kMaps << 8) | (mapRow + 1)));
        std::vector<QByteArray> rows;
        for (const QVariantList& values : tables[t].rows) rows.push_back(row(f, tables[t].columns, values));
        pages.append(dataPage(f, static_cast<quint32>(definition), rows));
    }
    QByteArray file = headerPage(f, options.codePage);
    file.append(QByteArray(f.page, '\0'));
    file.append(definitionPage(f, catalogColumns(), static_cast<int>(catalogRows.size()), true, (kMaps << 8) | 0,
                               (kMaps << 8) | 1));
    file.append(dataPage(f, kCatalogDefinition, catalogRows));
    file.append(dataPage(f, 0, maps));
    file.append(pages);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

}  // namespace jet
