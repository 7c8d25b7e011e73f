#pragma once
// Little-endian writers shared by the test fixtures that build binary files.
#include <QByteArray>
#include <QtGlobal>

namespace littleendian {

inline void put16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
inline void put32(QByteArray& b, quint32 v) {
    put16(b, static_cast<quint16>(v & 0xFFFF));
    put16(b, static_cast<quint16>(v >> 16));
}

}  // namespace littleendian
