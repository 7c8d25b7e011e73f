#pragma once
// Small picture files for the picture tests, made on the spot.

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace picture_fixtures {

// A picture of the given size in the given format ("JPEG", "PNG", "BMP"; "GIF" is
// a fixed one-pixel picture, Qt writes no GIF): a coloured field with a dark band
// across its middle, so a drawing of it can be recognised.
QByteArray pictureBytes(const char* format, QSize size = QSize(40, 30), QColor color = QColor(220, 30, 30));

// Writes bytes to a file in the folder and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// A PNG padded after its end to exactly `size` bytes: still a readable picture.
QByteArray pngOfExactSize(qint64 size);

QByteArray readFile(const QString& path);

}  // namespace picture_fixtures
