/*
 * Makes picture bytes and moves them to and from files, so that picture tests need no stored
 * samples.
 */
#include "tests/masterdata/PictureFixtures.h"
#include "tests/support/PictureBytes.h"

#include <QDir>
#include <QFile>

namespace picture_fixtures {

QByteArray pictureBytes(const char* format, QSize size, QColor color) {
    // Qt writes no GIF: one red pixel.
    if (QByteArray(format) == "GIF") return picture_bytes::gif();
    return picture_bytes::picture(format, size, color);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// The zeros go after the picture's own data. A size below the length of the PNG adds nothing, and
// the result is then longer than asked.
QByteArray pngOfExactSize(qint64 size) {
    QByteArray bytes = pictureBytes("PNG", QSize(20, 20));
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// A file that cannot be opened reads as empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace picture_fixtures
