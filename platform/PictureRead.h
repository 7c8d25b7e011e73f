#pragma once
// The one way the program reads a picture to show or print it: the picture box,
// its preview, the picture picker, pictures kept in the database, the printed
// logo. The bytes are judged first, in one cheap pass, and only then handed to
// the image reader, so a file whose header would cost the reader minutes is
// refused at once and shows as no picture.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// The most pixels a picture may have. Reading takes time in proportion to its
// pixels (a 16-megapixel JPEG takes a few tenths of a second here, more on a slow
// office machine); 4096 x 4096 holds every photograph of up to 16 megapixels and
// far more than a picture box, its preview or a printed logo can show.
inline constexpr qint64 kMaxPicturePixels = 4096LL * 4096;

// The most bytes a picture file may have: eight a pixel at the pixel bound, more
// than even an uncompressed PNG of 16 bits a channel needs. A larger file is
// refused without being read.
inline constexpr qint64 kMaxPictureFileBytes = 8 * kMaxPicturePixels;

// Why bytes may not go to the image reader ("" when they may): they are of no
// format the reader knows, or a JPEG's structure is one no camera or scanner
// writes.
QString pictureRefusal(const QByteArray& bytes);

// Reads a picture of any format the image reader knows, whatever it was named. A null image when
// the bytes are refused, are too large or cannot be read; `reason` then says why.
QImage readPicture(const QByteArray& bytes, QString* reason = nullptr);

// The same for a file, read from the bytes that were judged. A path that names no
// file gives a null image and leaves `reason` empty.
QImage readPictureFile(const QString& path, QString* reason = nullptr);

// The size of the picture in a file, judged as readPictureFile judges it but
// without reading its pixels; an invalid size when it would not be read.
QSize pictureFileSize(const QString& path);

}  // namespace platform
