#pragma once
// Fitting a picture into a box and reading picture files: shared by the picture
// box, its preview and the picture picker.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace masterdata {

// The picker's limit: a picture file may hold at most this many bytes.
inline constexpr qint64 kMaxPictureBytes = 102400;

// Where a picture of the given size is drawn inside the box: as large as fits with
// its proportions kept, centred; it may be enlarged as well as reduced. An empty
// picture or box gives an empty rectangle.
QRectF fitPictureRect(const QSizeF& picture, const QRectF& box);

// Reads a picture file by its content, whatever its name ends with (the stored
// pictures are JPEG, BMP, GIF or PNG), through platform::readPictureFile. A
// missing file gives a null image and leaves `error` empty; a file that is no
// readable picture, or one the reader refuses, gives a null image and the message
// in `error`.
QImage readPictureFile(const QString& path, QString* error = nullptr);

}  // namespace masterdata
