#include "masterdata/PictureFit.h"

#include "platform/PictureRead.h"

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

QImage readPictureFile(const QString& path, QString* error) {
    QString reason;
    const QImage image = platform::readPictureFile(path, &reason);
    if (error)
        *error = reason.isEmpty() ? QString()
                                  : QStringLiteral("文件“%1”不是可以显示的图片（%2）。").arg(path, reason);
    return image;
}

}  // namespace masterdata
