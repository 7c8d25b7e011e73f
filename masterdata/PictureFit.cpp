#include "masterdata/PictureFit.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace masterdata {

QRectF fitPictureRect(const QSizeF& picture, const QRectF& box) {
    const double w = picture.width();
    const double h = picture.height();
    const double W = box.width();
    const double H = box.height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return {};
    double shownW;
    double shownH;
    if (w / h > W / H) {  // wider than the box in proportion: the width decides
        shownW = W;
        shownH = W * h / w;
    } else {
        shownW = H * w / h;
        shownH = H;
    }
    return {box.left() + (W - shownW) / 2, box.top() + (H - shownH) / 2, shownW, shownH};
}

namespace {
QImage readFrom(QImageReader& reader) {
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}
}  // namespace

QImage readPictureFile(const QString& path, QString* error) {
    if (error) error->clear();
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    const QImage image = readFrom(reader);
    if (image.isNull() && error)
        *error = QStringLiteral("文件“%1”不是可以显示的图片（%2）。").arg(path, reader.errorString());
    return image;
}

QImage readPictureBytes(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readFrom(reader);
}

}  // namespace masterdata
