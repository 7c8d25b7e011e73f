#pragma once
// The readers open files by path: each input is written to a file of this
// process in memory-backed /dev/shm, with the suffix that picks the reader.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <unistd.h>

inline QString fuzzInputFile(const uint8_t* data, size_t size, const char* suffix) {
    const QString path = QStringLiteral("/dev/shm/fabric-fuzz-%1.%2").arg(getpid()).arg(QLatin1String(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}
