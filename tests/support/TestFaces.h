#pragma once
// Font files made in a test from DejaVu Sans (one of the test fonts), for the
// shapes of face a test needs but the machine may lack: the printable ASCII
// characters with their own glyphs, and further characters drawn with the
// glyph of a character DejaVu Sans has (a radical as "A", an ideograph as a
// full block). Without a family name the file keeps DejaVu Sans's names.
#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <QString>

#include <map>

namespace test_faces {

inline void put16(QByteArray& out, quint32 v) {
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

inline void put32(QByteArray& out, quint32 v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// A name table naming `family` (regular or bold) for Windows Unicode.
inline QByteArray nameTable(const QString& family, bool bold) {
    const QString style = bold ? QStringLiteral("Bold") : QStringLiteral("Regular");
    const QString postscript = QString(family).remove(QLatin1Char(' ')) + u'-' + style;
    const std::pair<quint32, QString> names[] = {
        {1, family}, {2, style}, {4, family + u' ' + style}, {6, postscript}};
    QByteArray records, strings;
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text) put16(utf16, c.unicode());
        put16(records, 3);
        put16(records, 1);
        put16(records, 0x409);
        put16(records, id);
        put16(records, static_cast<quint32>(utf16.size()));
        put16(records, static_cast<quint32>(strings.size()));
        strings += utf16;
    }
    QByteArray table;
    put16(table, 0);
    put16(table, static_cast<quint32>(std::size(names)));
    put16(table, static_cast<quint32>(6 + records.size()));
    return table + records + strings;
}

// DejaVu Sans (bold or not) with `borrowed` characters drawn as the glyph of
// the character each maps to; empty when DejaVu Sans is not installed.
inline QByteArray faceFromDejaVu(const std::map<char32_t, char32_t>& borrowed, bool bold = false,
                                 const QString& family = QString()) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    const QRawFont from = QRawFont::fromFont(font);
    if (!from.isValid() || from.familyName() != QStringLiteral("DejaVu Sans")) return {};
    const auto glyphOf = [&from](char32_t c) -> quint32 {
        const auto glyphs = from.glyphIndexesForString(QString::fromUcs4(&c, 1));
        return glyphs.isEmpty() ? 0 : glyphs.first();
    };
    std::map<char32_t, quint32> chars;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        if (const quint32 glyph = glyphOf(c)) chars[c] = glyph;
    for (const auto& [c, source] : borrowed) chars[c] = glyphOf(source);
    QByteArray groups;
    for (const auto& [c, glyph] : chars) {
        put32(groups, c);
        put32(groups, c);
        put32(groups, glyph);
    }
    QByteArray cmap;
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3);
    put16(cmap, 10);
    put32(cmap, 12);
    put16(cmap, 12);
    put16(cmap, 0);
    put32(cmap, static_cast<quint32>(16 + groups.size()));
    put32(cmap, 0);
    put32(cmap, static_cast<quint32>(chars.size()));
    cmap += groups;

    std::map<QByteArray, QByteArray> tables = {{"cmap", cmap}};
    for (const char* tag : {"OS/2", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"})
        tables[QByteArray(tag)] = from.fontTable(tag);
    if (!family.isEmpty()) tables["name"] = nameTable(family, bold);
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, static_cast<quint32>(tables.size()));
    put16(out, 128);  // search values for 9 tables
    put16(out, 3);
    put16(out, static_cast<quint32>(tables.size() * 16 - 128));
    quint32 offset = static_cast<quint32>(12 + 16 * tables.size());
    for (const auto& [tag, data] : tables) {
        out += tag;
        put32(out, 0);  // checksums are not read
        put32(out, offset);
        put32(out, static_cast<quint32>(data.size()));
        offset += (static_cast<quint32>(data.size()) + 3) & ~3u;
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        while (out.size() % 4) out.append('\0');
    }
    return out;
}

}  // namespace test_faces
