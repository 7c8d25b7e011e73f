#include "platform/PrintFaceCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QSaveFile>
#include <QStandardPaths>

#include <sodium.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace platform {

namespace {

// Raised when the way a copy is made changes, so older copies are made again.
constexpr char kCopyVersion[] = "1";

bool isRadical(char32_t c) { return c >= 0x2E80 && c <= 0x2FDF; }

// Big-endian reading within bounds: a value out of range reads as 0 and marks
// the reader as failed.
struct Reader {
    const QByteArray& bytes;
    bool ok = true;
    quint32 at(qsizetype offset, int size) {
        if (offset < 0 || offset + size > bytes.size()) {
            ok = false;
            return 0;
        }
        quint32 v = 0;
        for (int i = 0; i < size; ++i) v = (v << 8) | static_cast<quint8>(bytes[offset + i]);
        return v;
    }
    quint32 u16(qsizetype offset) { return at(offset, 2); }
    quint32 u32(qsizetype offset) { return at(offset, 4); }
};

void put16(QByteArray& out, quint32 v) {
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

void put32(QByteArray& out, quint32 v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

void set32(QByteArray& out, qsizetype offset, quint32 v) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

using CharMap = std::map<char32_t, quint32>;

bool readFormat12(Reader& r, qsizetype at, CharMap& map) {
    const quint32 groups = r.u32(at + 12);
    if (!r.ok || groups > (static_cast<quint32>(r.bytes.size()) / 12)) return false;
    for (quint32 i = 0; i < groups; ++i) {
        const qsizetype g = at + 16 + 12 * static_cast<qsizetype>(i);
        const quint32 first = r.u32(g), last = r.u32(g + 4), glyph = r.u32(g + 8);
        if (!r.ok || last < first || last > 0x10FFFF) return false;
        for (quint32 c = first; c <= last; ++c) map[c] = glyph + (c - first);
    }
    return true;
}

bool readFormat4(Reader& r, qsizetype at, CharMap& map) {
    const quint32 segments = r.u16(at + 6) / 2;
    const qsizetype ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    offsets = deltas + 2 * segments;
    for (quint32 s = 0; s < segments && r.ok; ++s) {
        const quint32 first = r.u16(starts + 2 * s), last = r.u16(ends + 2 * s);
        const quint32 delta = r.u16(deltas + 2 * s), offset = r.u16(offsets + 2 * s);
        for (quint32 c = first; c <= last && c < 0xFFFF && r.ok; ++c) {
            quint32 glyph = c;
            if (offset != 0) {
                glyph = r.u16(offsets + 2 * s + offset + 2 * (c - first));
                if (glyph == 0) continue;
            }
            glyph = (glyph + delta) & 0xFFFF;
            if (glyph != 0) map[c] = glyph;
        }
    }
    return r.ok;
}

// The Unicode mapping of a cmap table (its full-range subtable where it has
// one) and its variation sequences subtable as it stands.
bool readCmap(const QByteArray& cmap, CharMap& map, QByteArray& variations) {
    Reader r{cmap};
    const quint32 count = r.u16(2);
    qsizetype full = -1, bmp = -1;
    for (quint32 i = 0; i < count && r.ok; ++i) {
        const quint32 platform = r.u16(4 + 8 * i), encoding = r.u16(6 + 8 * i), offset = r.u32(8 + 8 * i);
        const quint32 format = r.u16(offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (unicode && format == 12 && full < 0) full = offset;
        if (unicode && format == 4 && bmp < 0) bmp = offset;
        if (platform == 0 && encoding == 5 && format == 14) {
            const quint32 length = r.u32(offset + 2);
            if (r.ok) variations = cmap.mid(offset, length);
        }
    }
    if (!r.ok) return false;
    if (full >= 0) return readFormat12(r, full, map);
    if (bmp >= 0) return readFormat4(r, bmp, map);
    return false;
}

QByteArray format12(const CharMap& map) {
    QByteArray groups;
    quint32 count = 0;
    for (auto it = map.begin(); it != map.end();) {
        const char32_t first = it->first;
        const quint32 glyph = it->second;
        char32_t last = first;
        for (++it; it != map.end() && it->first == last + 1 && it->second == glyph + (it->first - first); ++it)
            last = it->first;
        put32(groups, first);
        put32(groups, last);
        put32(groups, glyph);
        ++count;
    }
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, static_cast<quint32>(16 + groups.size()));
    put32(out, 0);
    put32(out, count);
    return out + groups;
}

QByteArray cmapOf(const CharMap& map, const QByteArray& variations) {
    // One full-range subtable, which is the one FreeType and fontconfig read
    // (a basic-plane subtable would need more runs than its 16-bit length holds
    // for these faces), and the variation sequences as they were.
    std::vector<std::pair<quint32, QByteArray>> subtables;  // platform << 16 | encoding
    if (!variations.isEmpty()) subtables.push_back({5, variations});
    subtables.push_back({(3u << 16) | 10, format12(map)});
    QByteArray out;
    put16(out, 0);
    put16(out, static_cast<quint32>(subtables.size()));
    quint32 offset = static_cast<quint32>(4 + 8 * subtables.size());
    for (const auto& [id, data] : subtables) {
        put16(out, id >> 16);
        put16(out, id & 0xFFFF);
        put32(out, offset);
        offset += static_cast<quint32>(data.size());
    }
    for (const auto& s : subtables) out += s.second;
    return out;
}

QString windowsName(const QByteArray& name, quint32 id) {
    Reader r{name};
    const quint32 count = r.u16(2), strings = r.u16(4);
    for (quint32 i = 0; i < count && r.ok; ++i) {
        const qsizetype rec = 6 + 12 * i;
        if (r.u16(rec) != 3 || r.u16(rec + 2) != 1 || r.u16(rec + 4) != 0x409 || r.u16(rec + 6) != id) continue;
        const quint32 length = r.u16(rec + 8), offset = r.u16(rec + 10);
        if (strings + offset + length > static_cast<quint32>(name.size())) return {};
        QString text;
        for (quint32 k = 0; k + 1 < length; k += 2) text += QChar(static_cast<char16_t>(r.u16(strings + offset + k)));
        return text;
    }
    return {};
}

// "Family-Style" in ASCII letters and figures: a PostScript name, a file name.
QString asciiName(const QString& family, const QString& style) {
    QString out;
    for (const QChar c : family + QLatin1Char('-') + style)
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-')) out += c;
    return out;
}

// The name table with the copy's own family, style, full and PostScript names
// in place of the face's; the face's other names (copyright, licence) stay.
QByteArray nameOf(const QByteArray& name, const QString& family, const QString& style) {
    struct Record {
        quint32 platform, encoding, language, id;
        QByteArray text;
    };
    std::vector<Record> records;
    Reader r{name};
    const quint32 count = r.u16(2), strings = r.u16(4);
    static const std::set<quint32> replaced = {1, 2, 3, 4, 6, 16, 17, 18, 20, 21, 22, 25};
    for (quint32 i = 0; i < count && r.ok; ++i) {
        const qsizetype rec = 6 + 12 * i;
        const Record kept{r.u16(rec), r.u16(rec + 2), r.u16(rec + 4), r.u16(rec + 6), {}};
        const quint32 length = r.u16(rec + 8), offset = r.u16(rec + 10);
        if (!r.ok || replaced.count(kept.id) || kept.language >= 0x8000) continue;
        if (strings + offset + length > static_cast<quint32>(name.size())) continue;
        records.push_back(kept);
        records.back().text = name.mid(strings + offset, length);
    }
    const QString postscript = asciiName(family, style);
    const QString full = style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) == 0
                             ? family
                             : family + QLatin1Char(' ') + style;
    const std::pair<quint32, QString> own[] = {
        {1, family}, {2, style}, {3, family + QLatin1Char(';') + style}, {4, full}, {6, postscript.left(63)}};
    for (const auto& [id, text] : own) {
        QByteArray utf16;
        for (const QChar c : text) put16(utf16, c.unicode());
        records.push_back({3, 1, 0x409, id, utf16});
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    QByteArray head, texts;
    put16(head, 0);
    put16(head, static_cast<quint32>(records.size()));
    put16(head, static_cast<quint32>(6 + 12 * records.size()));
    for (const Record& rec : records) {
        put16(head, rec.platform);
        put16(head, rec.encoding);
        put16(head, rec.language);
        put16(head, rec.id);
        put16(head, static_cast<quint32>(rec.text.size()));
        put16(head, static_cast<quint32>(texts.size()));
        texts += rec.text;
    }
    return head + texts;
}

quint32 checksum(const QByteArray& data) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k) word = (word << 8) | (i + k < data.size() ? static_cast<quint8>(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// A font file of the tables, by tag.
QByteArray sfntOf(std::map<QByteArray, QByteArray> tables) {
    const quint32 n = static_cast<quint32>(tables.size());
    int log = 0;
    while ((2u << log) <= n) ++log;
    QByteArray out;
    put32(out, tables.count("CFF ") || tables.count("CFF2") ? 0x4F54544F : 0x00010000);
    put16(out, n);
    put16(out, 16u << log);
    put16(out, static_cast<quint32>(log));
    put16(out, n * 16 - (16u << log));
    auto head = tables.find("head");
    if (head != tables.end() && head->second.size() >= 12) set32(head->second, 8, 0);
    quint32 offset = 12 + 16 * n;
    for (const auto& [tag, data] : tables) {
        out += tag;
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, static_cast<quint32>(data.size()));
        offset += (static_cast<quint32>(data.size()) + 3) & ~3u;
    }
    qsizetype headAt = -1;
    for (const auto& [tag, data] : tables) {
        if (tag == "head") headAt = out.size();
        out += data;
        while (out.size() % 4) out.append('\0');
    }
    if (headAt >= 0 && head->second.size() >= 12) set32(out, headAt + 8, 0xB1B0AFBA - checksum(out));
    return out;
}

// Every table a face may have, as tags.
const char* const kTags[] = {"BASE", "CBDT", "CBLC", "CFF ", "CFF2", "COLR", "CPAL", "DSIG", "EBDT", "EBLC",
                             "EBSC", "GDEF", "GPOS", "GSUB", "HVAR", "JSTF", "LTSH", "MATH", "MERG", "MVAR",
                             "OS/2", "PCLT", "STAT", "SVG ", "VDMX", "VORG", "VVAR", "avar", "cmap", "cvar",
                             "cvt ", "fpgm", "fvar", "gasp", "glyf", "gvar", "hdmx", "head", "hhea", "hmtx",
                             "kern", "loca", "maxp", "meta", "name", "post", "prep", "sbix", "vhea", "vmtx"};

// What a face's copy is made of: its character map without the radicals
// that share a glyph, its names, and what names the face it is made from.
struct CopyPlan {
    CharMap map;
    QByteArray variations, name;
    QString style, stem;
    QByteArray source;
};

// The plan of a face's copy under `family`; none when the face needs no copy.
std::optional<CopyPlan> planCopy(const QRawFont& face, const QString& family) {
    CopyPlan plan;
    const QByteArray cmap = face.fontTable("cmap");
    plan.name = face.fontTable("name");
    if (!readCmap(cmap, plan.map, plan.variations)) return std::nullopt;
    std::set<quint32> othersGlyphs;  // the glyphs of code points other than radicals
    for (const auto& [c, glyph] : plan.map)
        if (!isRadical(c)) othersGlyphs.insert(glyph);
    bool shared = false;
    for (auto it = plan.map.begin(); it != plan.map.end();) {
        if (isRadical(it->first) && othersGlyphs.count(it->second)) {
            it = plan.map.erase(it);
            shared = true;
        } else {
            ++it;
        }
    }
    if (!shared) return std::nullopt;

    plan.style = windowsName(plan.name, 2);
    if (plan.style.isEmpty()) plan.style = face.styleName();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(kCopyVersion);
    hash.addData(face.fontTable("head"));
    hash.addData(cmap);
    hash.addData(plan.name);
    plan.stem = asciiName(family, plan.style) + QLatin1Char('-');
    plan.source = hash.result().toHex();
    return plan;
}

// The copy itself: the face's tables with the plan's character map and names.
QByteArray makeCopy(const QRawFont& face, const QString& family, const CopyPlan& plan) {
    std::map<QByteArray, QByteArray> tables;
    for (const char* tag : kTags) {
        const QByteArray data = face.fontTable(tag);
        if (!data.isEmpty()) tables.emplace(QByteArray(tag, 4), data);
    }
    tables["cmap"] = cmapOf(plan.map, plan.variations);
    tables["name"] = nameOf(plan.name, family, plan.style);
    return sfntOf(std::move(tables));
}

// A copy is known by its check beside it: what names the face it was made
// from and a hash of the file as written. A copy damaged since, or another
// file put under its name, no longer matches and is made again. Hashing a
// copy of 25 MB costs a few tens of milliseconds, once a run.
QString checkPath(const QString& copyPath) { return copyPath + QStringLiteral(".check"); }

QByteArray hashOf(const unsigned char* data, qint64 size) {
    static const bool ready = sodium_init() >= 0;
    if (!ready) return {};
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, data, static_cast<unsigned long long>(size), nullptr, 0);
    return QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex();
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = file.size();
    if (size <= 0) return hashOf(nullptr, 0);
    if (const uchar* data = file.map(0, size)) return hashOf(data, size);
    const QByteArray all = file.readAll();
    return all.size() == size ? hashOf(reinterpret_cast<const unsigned char*>(all.constData()), size) : QByteArray();
}

QByteArray checkLine(const QByteArray& source, const QByteArray& hash) {
    return hash.isEmpty() ? QByteArray() : source + ' ' + hash + '\n';
}

bool isSoundCopy(const QString& path, const QByteArray& source) {
    QFile check(checkPath(path));
    if (!QFile::exists(path) || !check.open(QIODevice::ReadOnly)) return false;
    const QByteArray recorded = check.read(4096);
    return recorded.startsWith(source + ' ') && recorded == checkLine(source, fileHash(path));
}

bool writeFile(const QString& path, const QByteArray& data) {
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
}

QString cacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/fabricshop/faces");
}

// Makes and loads the copy of one face (regular or bold) under `family`;
// false when the face needs none or it cannot be loaded.
bool loadCopy(const QRawFont& face, const QString& family) {
    const std::optional<FaceCopy> copy = faceCopy(face, family, cacheFolder());
    if (!copy) return false;
    auto loaded = [&family](int id) {
        return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive);
    };
    if (!copy->path.isEmpty() && loaded(QFontDatabase::addApplicationFont(copy->path))) return true;
    QByteArray data = copy->data;
    if (data.isEmpty()) {
        if (const std::optional<CopyPlan> plan = planCopy(face, family)) data = makeCopy(face, family, *plan);
    }
    return !data.isEmpty() && loaded(QFontDatabase::addApplicationFontFromData(data));
}

}  // namespace

std::optional<FaceCopy> faceCopy(const QRawFont& face, const QString& family, const QString& folder) {
    const std::optional<CopyPlan> plan = planCopy(face, family);
    if (!plan) return std::nullopt;
    // A copy names the face it was made from by a hash, so a face updated since
    // gets a copy of its own, which replaces the older one.
    const QString path = folder + QLatin1Char('/') + plan->stem + QString::fromLatin1(plan->source.left(16)) +
                         QStringLiteral(".otf");
    if (isSoundCopy(path, plan->source)) return FaceCopy{path, {}, false};
    const QByteArray font = makeCopy(face, family, *plan);
    QFile::remove(checkPath(path));
    if (QDir().mkpath(folder) && writeFile(path, font)) {
        const QByteArray check =
            checkLine(plan->source, hashOf(reinterpret_cast<const unsigned char*>(font.constData()), font.size()));
        if (!check.isEmpty()) writeFile(checkPath(path), check);
        const QDir dir(folder);
        const QStringList older =
            dir.entryList({plan->stem + QStringLiteral("*.otf"), plan->stem + QStringLiteral("*.check")}, QDir::Files);
        for (const QString& name : older) {
            const QString file = dir.filePath(name);
            if (file != path && file != checkPath(path)) QFile::remove(file);
        }
        return FaceCopy{path, {}, true};
    }
    return FaceCopy{{}, font, true};
}

QString readableFamily(const QString& family) {
    static QHash<QString, QString> known;
    auto it = known.constFind(family);
    if (it != known.constEnd()) return *it;
    const QString copy = family + QStringLiteral(" PDF");
    QString drawn = family;
    QFont font(family);
    font.setStyleStrategy(QFont::PreferOutline);
    const QRawFont regular = QRawFont::fromFont(font);
    if (regular.isValid() && regular.familyName().compare(family, Qt::CaseInsensitive) == 0 &&
        loadCopy(regular, copy)) {
        drawn = copy;
        font.setBold(true);
        const QRawFont bold = QRawFont::fromFont(font);
        // A face without a bold of its own is drawn bolder from the regular copy.
        if (bold.isValid() && bold.fontTable("head") != regular.fontTable("head")) loadCopy(bold, copy);
    }
    known.insert(family, drawn);
    return drawn;
}

}  // namespace platform
