#include "platform/PrintFaceCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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

// What names a face's copy: its files' stem ("Family-Style-") and what names
// the face it is made from, so that a face updated since gets a copy of its own.
struct CopyName {
    QString style, stem;
    QByteArray source;
};

CopyName copyName(const QRawFont& face, const QString& family) {
    const QByteArray name = face.fontTable("name");
    CopyName n;
    n.style = windowsName(name, 2);
    if (n.style.isEmpty()) n.style = face.styleName();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(kCopyVersion);
    hash.addData(face.fontTable("head"));
    hash.addData(face.fontTable("cmap"));
    hash.addData(name);
    n.stem = asciiName(family, n.style) + QLatin1Char('-');
    n.source = hash.result().toHex();
    return n;
}

QString pathOf(const QString& folder, const CopyName& name) {
    return folder + QLatin1Char('/') + name.stem + QString::fromLatin1(name.source.left(16)) + QStringLiteral(".otf");
}

// What a face's copy is made of: its character map without the radicals that
// share a glyph, and its names.
struct CopyPlan {
    CharMap map;
    QByteArray variations, name;
};

// The plan of a face's copy; none when the face needs no copy.
std::optional<CopyPlan> planCopy(const QRawFont& face) {
    CopyPlan plan;
    plan.name = face.fontTable("name");
    if (!readCmap(face.fontTable("cmap"), plan.map, plan.variations)) return std::nullopt;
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
    return plan;
}

// The copy itself: the face's tables with the plan's character map and names.
QByteArray makeCopy(const QRawFont& face, const QString& family, const CopyName& name, const CopyPlan& plan) {
    std::map<QByteArray, QByteArray> tables;
    for (const char* tag : kTags) {
        const QByteArray data = face.fontTable(tag);
        if (!data.isEmpty()) tables.emplace(QByteArray(tag, 4), data);
    }
    tables["cmap"] = cmapOf(plan.map, plan.variations);
    tables["name"] = nameOf(plan.name, family, name.style);
    return sfntOf(std::move(tables));
}

// A copy is known by its check beside it: what names the face it was made
// from, and the copy's length and 64-bit XXH3 hash as written. Nobody but this
// program writes there, so what the check has to catch is a copy damaged since
// (cut short, a block zeroed) or another file put under its name, which a fast
// hash of every byte does; a cryptographic one would guard against nothing
// more, since whoever could forge a copy could write its check as well, and
// would cost more than finding the copy itself.
QString checkPath(const QString& copyPath) { return copyPath + QStringLiteral(".check"); }

QByteArray checkLine(const QByteArray& source, qint64 size, quint64 hash) {
    return source + ' ' + QByteArray::number(size) + " xxh3:" +
           QByteArray::number(hash, 16).rightJustified(16, '0') + '\n';
}

// A file descriptor closed when it goes.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// The plain file under `path` opened for reading; -1 for anything else
// there: a link is not followed, and a pipe or device is not opened.
int openPlainFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

ssize_t readSome(int fd, char* into, size_t size) {
    ssize_t n;
    do n = ::read(fd, into, size);
    while (n < 0 && errno == EINTR);
    return n;
}

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

// A copy's bytes once checked or made. A copy found is held in a sealed memory
// file (nothing can write, shorten or grow it), which the font loads from by
// its /proc name: filling it is a copy in the kernel, while the process itself
// writing 25 MB of new memory page by page costs several times the check. A
// copy made now, or any copy where there are no memory files, is held as the
// bytes.
struct FaceBytes {
    int sealed = -1;
    QByteArray data;
    FaceBytes() = default;
    FaceBytes(const FaceBytes&) = delete;
    FaceBytes& operator=(const FaceBytes&) = delete;
    ~FaceBytes() {
        if (sealed >= 0) ::close(sealed);
    }
    QByteArray readBack() const {
        QByteArray all;
        char chunk[1 << 16];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(sealed, chunk, sizeof chunk, at);
            if (n <= 0) return n == 0 ? all : QByteArray();
            all.append(chunk, n);
            at += n;
        }
    }
};

namespace {

// The copy under `path` when the check beside it names `source` and the file,
// read once, has the length and hash the check records: the bytes read, as
// they were checked. None otherwise.
std::shared_ptr<FaceBytes> readSoundCopy(const QString& path, const QByteArray& source) {
    QByteArray recorded(4096, Qt::Uninitialized);
    {
        const Descriptor check(openPlainFile(checkPath(path)));
        const ssize_t n = check.fd < 0 ? -1 : readSome(check.fd, recorded.data(), recorded.size());
        if (n <= 0) return nullptr;
        recorded.truncate(n);
    }
    const QList<QByteArray> fields = recorded.trimmed().split(' ');
    if (fields.size() != 3 || fields[0] != source || !fields[2].startsWith("xxh3:")) return nullptr;
    bool sizeOk = false, hashOk = false;
    const qint64 size = fields[1].toLongLong(&sizeOk);
    const quint64 hash = fields[2].mid(5).toULongLong(&hashOk, 16);
    if (!sizeOk || !hashOk || recorded != checkLine(source, size, hash)) return nullptr;

    const Descriptor in(openPlainFile(path));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || st.st_size != size) return nullptr;
    auto bytes = std::make_shared<FaceBytes>();
    bytes->sealed = ::memfd_create("face copy", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (bytes->sealed < 0) bytes->data.reserve(size);
    else ::fallocate(bytes->sealed, 0, 0, size);  // its pages at once, not one a write
    // Each piece is hashed and kept as read: what is kept is what was checked.
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) return nullptr;
    std::vector<char> piece(1 << 18);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = readSome(in.fd, piece.data(), piece.size());
        if (n < 0) return nullptr;
        if (n == 0) break;
        total += n;
        if (total > size) return nullptr;
        if (XXH3_64bits_update(state.get(), piece.data(), static_cast<size_t>(n)) != XXH_OK) return nullptr;
        if (bytes->sealed < 0) bytes->data.append(piece.data(), n);
        else if (!writeAll(bytes->sealed, piece.data(), n)) return nullptr;
    }
    if (total != size || XXH3_64bits_digest(state.get()) != hash) return nullptr;
    if (bytes->sealed >= 0 &&
        ::fcntl(bytes->sealed, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return nullptr;
    return bytes;
}

// Puts `data` in the folder under `path`: written into a new file of its own
// beside it and renamed over the name, so that the name then holds a plain
// file of the data whatever stood there (a link is replaced, never written
// through; a folder is removed first), and a reader sees either the old file
// or the whole new one. Several copies of the program may do so at once.
bool replaceFile(const QString& path, const QByteArray& data) {
    const QFileInfo info(path);
    QByteArray temp =
        QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data.constData(), data.size());
    ok = ::close(fd) == 0 && ok;
    const QByteArray target = QFile::encodeName(path);
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        struct stat st {};
        ok = ::lstat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode) && QDir(path).removeRecursively() &&
             ::rename(temp.constData(), target.constData()) == 0;
    }
    if (!ok) ::unlink(temp.constData());
    return ok;
}

// The fonts loaded for printing and the bytes they were loaded from.
QHash<int, std::shared_ptr<const FaceBytes>>& held() {
    static QHash<int, std::shared_ptr<const FaceBytes>> fonts;
    return fonts;
}

// The families resolved so far, the copies loaded for them, and how.
struct Readable {
    QHash<QString, QString> known;
    QList<int> loaded;
    FaceCopyLoader loader;
};

Readable& readable() {
    static Readable r;
    return r;
}

// The copy of one face (regular or bold) under `family` loaded from the
// cache folder; -1 when the face needs none or it cannot be loaded.
int loadFromCache(const QRawFont& face, const QString& family) {
    const std::optional<FaceCopy> copy = faceCopy(face, family, faceCopyFolder());
    if (!copy) return -1;
    const int id = loadFaceCopy(*copy, family);
    if (id >= 0 || copy->made) return id;
    // A copy that checks but does not load is made afresh, in memory.
    const std::optional<CopyPlan> plan = planCopy(face);
    if (!plan) return -1;
    auto bytes = std::make_shared<FaceBytes>();
    bytes->data = makeCopy(face, family, copyName(face, family), *plan);
    return loadFaceCopy(FaceCopy{{}, true, std::move(bytes)}, family);
}

int loadCopy(const QRawFont& face, const QString& family) {
    Readable& r = readable();
    const int id = r.loader ? r.loader(face, family) : loadFromCache(face, family);
    if (id >= 0) r.loaded.append(id);
    return id;
}

}  // namespace

QString faceCopyFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/fabricshop/faces");
}

std::optional<FaceCopy> faceCopy(const QRawFont& face, const QString& family, const QString& folder) {
    const CopyName name = copyName(face, family);
    const QString path = pathOf(folder, name);
    // A sound copy proves that the face needs one: its character map need not
    // be read through.
    if (std::shared_ptr<FaceBytes> found = readSoundCopy(path, name.source)) return FaceCopy{path, false, found};
    const std::optional<CopyPlan> plan = planCopy(face);
    if (!plan) return std::nullopt;
    auto bytes = std::make_shared<FaceBytes>();
    bytes->data = makeCopy(face, family, name, *plan);
    const QByteArray& font = bytes->data;
    if (!QDir().mkpath(folder) || !replaceFile(path, font)) return FaceCopy{{}, true, std::move(bytes)};
    replaceFile(checkPath(path), checkLine(name.source, font.size(), XXH3_64bits(font.constData(), font.size())));
    const QDir dir(folder);
    const QStringList older = dir.entryList(
        {name.stem + QStringLiteral("*.otf"), name.stem + QStringLiteral("*.check")}, QDir::Files | QDir::System);
    for (const QString& other : older) {
        const QString file = dir.filePath(other);
        if (file != path && file != checkPath(path)) QFile::remove(file);
    }
    return FaceCopy{path, true, std::move(bytes)};
}

QString faceCopyPath(const QRawFont& face, const QString& family, const QString& folder) {
    return planCopy(face) ? pathOf(folder, copyName(face, family)) : QString();
}

int loadFaceCopy(const FaceCopy& copy, const QString& family) {
    if (!copy.bytes) return -1;
    const FaceBytes& bytes = *copy.bytes;
    int id = -1;
    if (bytes.sealed >= 0) {
        id = QFontDatabase::addApplicationFont(QStringLiteral("/proc/self/fd/%1").arg(bytes.sealed));
        // Without /proc the bytes are read back into memory.
        if (id < 0) id = QFontDatabase::addApplicationFontFromData(bytes.readBack());
    } else {
        id = QFontDatabase::addApplicationFontFromData(bytes.data);
    }
    if (id < 0) return -1;
    if (!QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive)) {
        QFontDatabase::removeApplicationFont(id);
        return -1;
    }
    held().insert(id, copy.bytes);
    return id;
}

void unloadFaceCopy(int id) {
    QFontDatabase::removeApplicationFont(id);
    held().remove(id);
}

void restartReadableFamilies(FaceCopyLoader loader) {
    Readable& r = readable();
    for (const int id : std::as_const(r.loaded)) unloadFaceCopy(id);
    r.loaded.clear();
    r.known.clear();
    r.loader = std::move(loader);
}

QString readableFamily(const QString& family) {
    Readable& r = readable();
    auto it = r.known.constFind(family);
    if (it != r.known.constEnd()) return *it;
    const QString copy = family + QStringLiteral(" PDF");
    QString drawn = family;
    QFont font(family);
    font.setStyleStrategy(QFont::PreferOutline);
    const QRawFont regular = QRawFont::fromFont(font);
    if (regular.isValid() && regular.familyName().compare(family, Qt::CaseInsensitive) == 0 &&
        loadCopy(regular, copy) >= 0) {
        drawn = copy;
        font.setBold(true);
        const QRawFont bold = QRawFont::fromFont(font);
        // A face without a bold of its own is drawn bolder from the regular copy.
        if (bold.isValid() && bold.fontTable("head") != regular.fontTable("head")) loadCopy(bold, copy);
    }
    r.known.insert(family, drawn);
    return drawn;
}

}  // namespace platform
