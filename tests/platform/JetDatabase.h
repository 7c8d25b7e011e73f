#pragma once
// Writes small Access database files (.mdb, Jet 4) for the import tests: no
// package of this system writes the format, so the tests build it themselves from
// its documented layout (the notes that come with mdbtools). One 4 KB page each:
//   0 the database header, 1 unused, 2 the catalogue's table definition
//   (MSysObjects), 3 the catalogue's rows, 4 the page-usage maps, then per table
//   its definition and one data page.
// Columns are long integers, singles, doubles, dates and texts (UCS-2); no indexes, no
// memo or picture columns, every table's rows fit one page.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstring>
#include <utility>
#include <vector>

namespace jet {

enum ColumnType : quint8 { Long = 0x04, Single = 0x06, Double = 0x07, DateTime = 0x08, Text = 0x0A, Ole = 0x0B, Short = 0x03 };

struct Column {
    QString name;
    ColumnType type;
};

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<QVariantList> rows;  // a null QVariant is a Null value
};

namespace detail {

constexpr int kPage = 4096;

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

inline QByteArray headerPage() {
    QByteArray p(kPage, '\0');
    p[1] = 0x01;
    const char* magic = "Standard Jet DB";
    std::memcpy(p.data() + 4, magic, std::strlen(magic));
    set32(p, 0x14, 1);        // Jet 4
    set16(p, 0x3C, 1252);     // code page
    set32(p, 0x3E, 0);        // no database key: pages are not scrambled
    set16(p, 0x6E, 0x0409);   // sort order
    rc4(p, 0x18, 128);
    return p;
}

// A data page holding rows, the first at the page's end.
inline QByteArray dataPage(quint32 owner, const std::vector<QByteArray>& rows) {
    QByteArray p(kPage, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    set32(p, 4, owner);
    set16(p, 0x0C, static_cast<quint32>(rows.size()));
    int end = kPage;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int start = end - static_cast<int>(rows[i].size());
        std::memcpy(p.data() + start, rows[i].constData(), static_cast<size_t>(rows[i].size()));
        set16(p, 0x0E + 2 * static_cast<int>(i), static_cast<quint32>(start));
        end = start;
    }
    set16(p, 2, static_cast<quint32>(end - (0x0E + 2 * static_cast<int>(rows.size()))));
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
inline QByteArray definitionPage(const std::vector<Column>& columns, int rowCount, bool system, quint32 usedMap,
                                 quint32 freeMap) {
    const Layout l = layoutOf(columns);
    QByteArray p(kPage, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    set32(p, 12, static_cast<quint32>(rowCount));
    p[0x28] = static_cast<char>(system ? 0x53 : 0x4E);
    set16(p, 0x29, static_cast<quint32>(columns.size()));
    set16(p, 0x2B, static_cast<quint32>(l.varCount));
    set16(p, 0x2D, static_cast<quint32>(columns.size()));
    set32(p, 0x2F, 0);
    set32(p, 0x33, 0);
    set32(p, 0x37, usedMap);
    set32(p, 0x3B, freeMap);
    int at = 63;
    for (std::size_t i = 0; i < columns.size(); ++i, at += 25) {
        const Column& c = columns[i];
        p[at] = static_cast<char>(c.type);
        set16(p, at + 5, static_cast<quint32>(i));
        set16(p, at + 7, l.varIndex[i] < 0 ? 0 : static_cast<quint32>(l.varIndex[i]));
        set16(p, at + 9, static_cast<quint32>(i));
        if (c.type == Text) set16(p, at + 11, 0x0409);
        p[at + 15] = static_cast<char>((l.fixedOffset[i] >= 0 ? 0x01 : 0x00) | 0x02);
        set16(p, at + 21, l.fixedOffset[i] < 0 ? 0 : static_cast<quint32>(l.fixedOffset[i]));
        set16(p, at + 23, static_cast<quint32>(c.type == Text ? 510 : fixedSize(c.type)));
    }
    for (const Column& c : columns) {
        const QByteArray name = ucs2(c.name);
        set16(p, at, static_cast<quint32>(name.size()));
        std::memcpy(p.data() + at + 2, name.constData(), static_cast<size_t>(name.size()));
        at += 2 + name.size();
    }
    set32(p, 8, static_cast<quint32>(at - 8));
    set16(p, 2, static_cast<quint32>(kPage - at - 8));
    return p;
}

// One row: column count, fixed values, variable values, their offsets (last
// first, after the end offset), their count and the null mask.
inline QByteArray row(const std::vector<Column>& columns, const QVariantList& values) {
    const Layout l = layoutOf(columns);
    QByteArray r;
    append16(r, static_cast<quint32>(columns.size()));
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
        default: vars[l.varIndex[i]] = columns[i].type == Text ? ucs2(v.toString()) : v.toByteArray();
        }
    }
    r.append(fixed);
    std::vector<int> offsets;
    for (const QByteArray& v : vars) {
        offsets.push_back(static_cast<int>(r.size()));
        r.append(v);
    }
    if (l.varCount > 0) {
        append16(r, static_cast<quint32>(r.size()));  // end of the variable values
        for (int i = l.varCount - 1; i >= 0; --i) append16(r, static_cast<quint32>(offsets[i]));
        append16(r, static_cast<quint32>(l.varCount));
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
inline bool writeDatabase(const QString& path, const std::vector<Table>& tables) {
    using namespace detail;
    constexpr int kCatalogDefinition = 2, kCatalogRows = 3, kMaps = 4, kFirstTable = 5;
    std::vector<QByteArray> catalogRows{
        row(catalogColumns(), {kCatalogDefinition, QStringLiteral("MSysObjects"), 1, static_cast<int>(0x80000002u)})};
    std::vector<QByteArray> maps{usageMap({kCatalogRows}), usageMap({})};
    QByteArray pages;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const int definition = kFirstTable + 2 * static_cast<int>(t);
        catalogRows.push_back(row(catalogColumns(), {definition, tables[t].name, 1, 0}));
        const auto mapRow = static_cast<quint32>(maps.size());
        maps.push_back(usageMap({definition + 1}));
        maps.push_back(usageMap({}));
        pages.append(definitionPage(tables[t].columns, static_cast<int>(tables[t].rows.size()), false,
                                    (kMaps << 8) | mapRow, (kMaps << 8) | (mapRow + 1)));
        std::vector<QByteArray> rows;
        for (const QVariantList& values : tables[t].rows) rows.push_back(row(tables[t].columns, values));
        pages.append(dataPage(static_cast<quint32>(definition), rows));
    }
    QByteArray file = headerPage();
    file.append(QByteArray(kPage, '\0'));
    file.append(definitionPage(catalogColumns(), static_cast<int>(catalogRows.size()), true, (kMaps << 8) | 0,
                               (kMaps << 8) | 1));
    file.append(dataPage(kCatalogDefinition, catalogRows));
    file.append(dataPage(0, maps));
    file.append(pages);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

}  // namespace jet
