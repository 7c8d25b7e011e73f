#pragma once
#include "tests/platform/LittleEndian.h"
// Writes a zip archive of stored (uncompressed) members, so the tests can build
// workbooks part by part, damaged ones included.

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

inline QByteArray archive(const Members& members) {
    QByteArray out, directory;
    for (const auto& [name, content] : members) {
        const QByteArray n = name.toUtf8();
        const quint32 crc = crc32(0L, reinterpret_cast<const Bytef*>(content.constData()),
                                  static_cast<uInt>(content.size()));
        const quint32 offset = static_cast<quint32>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x800);
        put16(out, 0);  // stored
        put32(out, 0);  // time and date
        put32(out, crc);
        put32(out, static_cast<quint32>(content.size()));
        put32(out, static_cast<quint32>(content.size()));
        put16(out, static_cast<quint16>(n.size()));
        put16(out, 0);
        out.append(n).append(content);

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x800);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, static_cast<quint32>(content.size()));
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

inline bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace storedzip
