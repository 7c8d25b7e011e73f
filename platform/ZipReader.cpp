/*
 * Loads a whole zip file into memory, indexes its members from the directory at its end, and
 * unpacks single members on request. open() has to succeed first: it fills the bytes, the entry
 * table and the name order that read() works on, and starts the archive's total of unpacked bytes
 * anew. read() checks a member's flags, sizes and position before unpacking and its length and
 * checksum afterwards, and hands over the content only when they hold.
 */
#include "platform/ZipReader.h"

#include <QFile>
#include <zlib.h>

#include <atomic>

namespace platform {
namespace {

// Shared by the readers of the whole process, hence atomic; relaxed order is enough for a plain
// counter that guards no other data.
std::atomic<qint64> unpacked{0};

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

// The casts to quint8 matter where char is signed: a byte of 0x80 or more would otherwise widen to
// a negative number and spoil the upper bits. Callers check the range first.
quint16 le16(const QByteArray& b, qint64 at) {
    return static_cast<quint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
}
quint32 le32(const QByteArray& b, qint64 at) {
    return static_cast<quint32>(le16(b, at)) | static_cast<quint32>(le16(b, at + 2)) << 16;
}

}  // namespace

bool ZipReader::fail(const QString& text) const {
    error_ = text;
    return false;
}

bool ZipReader::open(const QString& path) {
    data_.clear();
    entries_.clear();
    order_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("无法打开文件“%1”：%2").arg(path, file.errorString()));
    if (file.size() > MaxArchiveSize) return fail(QStringLiteral("文件“%1”过大。").arg(path));
    inflated_ = 0;
    inflatedNames_.clear();
    data_ = file.readAll();
    const QString broken = QStringLiteral("文件“%1”不是有效的Excel工作簿。").arg(path);

    // The end record sits at the end, after a comment of at most 65535 bytes.
    const qint64 size = data_.size();
    qint64 end = -1;
    // The end record is at least 22 bytes long, so a shorter file makes `at` negative and the loop
    // does not run.
    for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 65535; --at) {
        if (le32(data_, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0) return fail(broken);
    const quint16 count = le16(data_, end + 10);
    const quint32 dirSize = le32(data_, end + 12);
    const quint32 dirOffset = le32(data_, end + 16);
    // Widened to 64 bits, so two large 32-bit values cannot wrap round to a small sum.
    if (static_cast<qint64>(dirOffset) + dirSize > end) return fail(broken);

    qint64 at = dirOffset;
    for (int i = 0; i < count; ++i) {
        if (at + 46 > end || le32(data_, at) != kDirectoryEntry) return fail(broken);
        Entry e;
        e.flags = le16(data_, at + 8);
        e.method = le16(data_, at + 10);
        e.crc = le32(data_, at + 16);
        e.compressedSize = le32(data_, at + 20);
        e.size = le32(data_, at + 24);
        const quint16 nameLength = le16(data_, at + 28);
        const quint16 extraLength = le16(data_, at + 30);
        const quint16 commentLength = le16(data_, at + 32);
        e.localOffset = le32(data_, at + 42);
        if (at + 46 + nameLength > end) return fail(broken);
        const QByteArray rawName = data_.mid(at + 46, nameLength);
        // Bit 11 marks UTF-8 names; the members of a workbook are plain ASCII anyway.
        const QString name = (e.flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        // A repeated name keeps its first place in the order but takes the data of its last entry.
        if (!entries_.contains(name)) order_ << name;
        entries_.insert(name, e);
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

qint64 ZipReader::unpackedTotal() { return unpacked.load(std::memory_order_relaxed); }

bool ZipReader::read(const QString& name, QByteArray* content) const {
    content->clear();
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd()) return fail(QStringLiteral("工作簿中缺少“%1”。").arg(name));
    const Entry& e = *it;
    const QString damaged = QStringLiteral("工作簿中的“%1”已损坏。").arg(name);
    if (e.flags & 0x1) return fail(QStringLiteral("不能读取加密的工作簿。"));
    if (e.compressedSize == 0xFFFFFFFFu || e.size == 0xFFFFFFFFu) return fail(damaged);
    // A member read again (the same sheet chosen twice) is counted once.
    const bool counted = inflatedNames_.contains(name);
    // 10485760 bytes declared from 20000 packed ones exceed 250 * 20000 = 5000000 and are refused;
    // 3 MiB from the same 20000 is under the threshold, so its ratio is not tested.
    const bool bomb = e.size > RatioCheckedFrom && e.size > MaxRatio * qint64(e.compressedSize);
    if (bomb || e.size > MaxMemberSize || (!counted && inflated_ + e.size > MaxInflatedTotal))
        return fail(QStringLiteral("工作簿中的“%1”解压后过大，无法读取。").arg(name));
    const qint64 local = e.localOffset;
    if (local + 30 > data_.size() || le32(data_, local) != kLocalHeader) return fail(damaged);
    // The local header has its own name and extra lengths, which may differ from the directory's:
    // offset 100, name 8 and extra 4 give 142.
    const qint64 start = local + 30 + le16(data_, local + 26) + le16(data_, local + 28);
    if (start + e.compressedSize > data_.size()) return fail(damaged);
    const char* packed = data_.constData() + start;

    QByteArray out;
    if (e.method == 0) {
        out = QByteArray(packed, e.compressedSize);
        unpacked.fetch_add(out.size(), std::memory_order_relaxed);
    } else if (e.method == 8) {
        out.resize(static_cast<qsizetype>(e.size));
        z_stream zs{};
        // Negative window bits ask zlib for raw deflate data, as zip members carry no zlib header.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return fail(damaged);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
        zs.avail_in = e.compressedSize;
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = e.size;
        const int rc = inflate(&zs, Z_FINISH);
        const uLong produced = zs.total_out;
        inflateEnd(&zs);
        unpacked.fetch_add(static_cast<qint64>(produced), std::memory_order_relaxed);
        if (rc != Z_STREAM_END || produced != e.size) return fail(damaged);
    } else {
        return fail(QStringLiteral("工作簿中的“%1”使用了不支持的压缩方式。").arg(name));
    }
    if (static_cast<quint32>(out.size()) != e.size ||
        crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), static_cast<uInt>(out.size())) != e.crc)
        return fail(damaged);
    // Charged only after the checksum matched, so a failed read uses up none of the archive's
    // total.
    if (!counted) {
        inflated_ += out.size();
        inflatedNames_.insert(name);
    }
    *content = out;
    return true;
}

}  // namespace platform
