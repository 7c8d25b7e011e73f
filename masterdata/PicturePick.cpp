#include "masterdata/PicturePick.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "masterdata/PictureFit.h"

#include <QFileInfo>

namespace masterdata {

PickVerdict checkPickedFile(const QString& path) {
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.isFile()) return PickVerdict::NoFile;
    if (info.size() > kMaxPictureBytes) return PickVerdict::TooLarge;
    if (readPictureFile(path).isNull()) return PickVerdict::NotAPicture;
    return PickVerdict::Accepted;
}

QString refusalText(PickVerdict verdict) {
    switch (verdict) {
        case PickVerdict::TooLarge: return QStringLiteral("文件过大,不能超过100K,请缩小下在选图!");
        case PickVerdict::NotAPicture: return QStringLiteral("所选文件不是可以显示的图片,请重新选图!");
        default: return {};
    }
}

QString refusalTitle(PickVerdict verdict) {
    return verdict == PickVerdict::TooLarge ? AppTitle : QStringLiteral("提示");
}

QString pickSizeNote(qint64 bytes) {
    return QStringLiteral("提示:文件大小:") + Module1::FileSizeText(bytes) +
           QStringLiteral("  文件大小不能超过100K!");
}

}  // namespace masterdata
