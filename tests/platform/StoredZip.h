/*
 * Builds the whole archive in memory and saves it in a separate step, so a test can alter bytes
 * between archive() and write(). Each member goes out as a local header with its data, while a
 * matching directory entry is gathered beside it; the directory and the end record follow after
 * the last member. Names and contents are taken as given, in the given order, without checks.
 */
#pragma once
#include "tests/platform/LittleEndian.h"
// Writes a zip archive of stored (uncompressed) or deflated members, so the
// tests can build workbooks part by part, damaged and hostile ones included.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <zlib.h>

#include <utility>
#include <vector>

namespace storedzip {

using Members = std::vector<std::pair<QString, QByteArray>>;

using littleendian::put16;
using littleendian::put32;

// Raw deflate, as zip members hold it.
inline QByteArray deflateRaw(const QByteArray& content) {
    z_stream zs{};
    // Negative window bits make zlib leave out its own header and trailer, which a zip member must
    // not have.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible result, so one call with Z_FINISH has room to
    // complete.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(content.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    zs.avail_in = static_cast<uInt>(content.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cut to the bytes really produced, read before deflateEnd releases the stream.
    out.resize(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    return out;
}

inline QByteArray archive(const Members& members, bool deflated = false) {
    QByteArray out, directory;
    for (const auto& [name, content] : members) {
        const QByteArray n = name.toUtf8();
        // Taken over the unpacked content, also for deflated members, as readers check it after
        // unpacking.
        const quint32 crc = crc32(0L, reinterpret_cast<const Bytef*>(content.constData()),
                                  static_cast<uInt>(content.size()));
        const QByteArray packed = deflated ? deflateRaw(content) : content;
        const quint16 method = deflated ? 8 : 0;
        // Must be taken before the header is appended, as the directory points to the header's
        // first byte. With a.txt holding "hello", the next member starts at 30 + 5 + 5 = 40.
        const quint32 offset = static_cast<quint32>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        // Marks the name as UTF-8, matching toUtf8() above; Chinese names depend on it.
        put16(out, 0x800);
        put16(out, method);
        put32(out, 0);  // time and date
        put32(out, crc);
        put32(out, static_cast<quint32>(packed.size()));
        put32(out, static_cast<quint32>(content.size()));
        put16(out, static_cast<quint16>(n.size()));
        put16(out, 0);
        out.append(n).append(packed);

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x800);
        put16(directory, method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, static_cast<quint32>(packed.size()));
        put32(directory, static_cast<quint32>(content.size()));
        put16(directory, static_cast<quint16>(n.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory.append(n);
    }
    // Noted before the directory is appended, as the end record needs its start.
    const quint32 dirOffset = static_cast<quint32>(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint16>(members.size()));
    put16(out, static_cast<quint16>(members.size()));
    put32(out, static_cast<quint32>(directory.size()));
    put32(out, dirOffset);
    put16(out, 0);
    return out;
}

// Replaces an existing file. A failed open or a short write gives false, so callers assert on it.
inline bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace storedzip
