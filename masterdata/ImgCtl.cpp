/*
 * A widget around a PictureView that tracks which file it shows and whether that differs from the
 * stored one. setImagePath takes a path below ImageRoot and sets both imagePath_ and sourcePath_;
 * setImageSourcePath takes a path as it stands and changes the source alone. showStoredPicture
 * also sets storedPath_, and a source that differs from it counts as a changed picture. The box
 * size is read in the constructor and written in the destructor, under keys common to all boxes.
 */
#include "masterdata/ImgCtl.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "masterdata/FrmSYSshowImage.h"
#include "masterdata/PictureView.h"
#include "platform/DbError.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "platform/UserSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// All picture boxes share one remembered size, per user.
const QString kSizeSection = QStringLiteral("SHImg");

int storedSize(const QString& key) {
    // Text that is not a number converts to 0, which the constructor treats as no stored size. A
    // stored "200.6" becomes 201.
    return qRound(platform::getSetting(AppTitle, kSizeSection, key).toDouble());
}
}  // namespace

ImgCtl::ImgCtl(QWidget* parent) : QWidget(parent) {
    resize(201, 177);
    area_ = new PictureView(this);
    area_->setGeometry(rect());
    connect(area_, &PictureView::doubleClicked, this, &ImgCtl::ShowPreview);
    connect(area_, &PictureView::pressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at) {
                emit MouseDown(button, modifiers, at.x(), at.y());
            });
    // The size the user last left a picture box at; none stored keeps the design size.
    // A single stored side keeps the design value of the other, so the box never vanishes.
    const int w = storedSize(QStringLiteral("Width"));
    const int h = storedSize(QStringLiteral("Height"));
    // With 300 stored for the width and nothing for the height, the box becomes 300 by 177.
    if (w > 0 || h > 0) resize(w > 0 ? w : width(), h > 0 ? h : height());
}

ImgCtl::~ImgCtl() {
    // The keys are shared, so of several boxes on a form the one destroyed last decides the size
    // the next box starts with.
    platform::saveSetting(AppTitle, kSizeSection, QStringLiteral("Width"), QString::number(width()));
    platform::saveSetting(AppTitle, kSizeSection, QStringLiteral("Height"), QString::number(height()));
}

void ImgCtl::resizeEvent(QResizeEvent* event) {
    area_->setGeometry(rect());
    ReSizeImg();
    QWidget::resizeEvent(event);
}

void ImgCtl::ReSizeImg() { area_->update(); }

QImage ImgCtl::Picture() const { return area_->image(); }

// Replaces the image only. The paths stay as they are, so isPictureChanged() does not notice it.
void ImgCtl::setPicture(const QImage& picture) { area_->setImage(picture); }

void ImgCtl::FitPicture(const QString& path) { area_->showFile(path); }

void ImgCtl::setImageSourcePath(const QString& path) {
    sourcePath_ = path;
    if (path.isEmpty())
        area_->clear();
    else
        FitPicture(path);
}

void ImgCtl::setImagePath(const QString& path) {
    imagePath_ = path;
    sourcePath_ = path;
    if (path.isEmpty())
        area_->clear();
    else
        FitPicture(ImageRoot + path);
}

void ImgCtl::showStoredPicture(const QString& path) {
    setImagePath(path);
    // Must equal the source that setImagePath has just set, so that a freshly loaded picture does
    // not count as changed.
    storedPath_ = path;
}

QString ImgCtl::temporaryPicturePath() {
    // The folder is created on the first call and removed together with the box, so a file placed
    // in it must be used before the box goes.
    if (!tempDir_) tempDir_ = std::make_unique<QTemporaryDir>();
    if (!tempDir_->isValid()) return {};
    const QWidget* form = ParentForm();
    // A form without an object name lends its class name instead. With FName "Photo" on a form
    // named "FrmX" the file is FrmXPhoto.jpg.
    const QString formName = form->objectName().isEmpty()
                                 ? QString::fromLatin1(form->metaObject()->className())
                                 : form->objectName();
    const QString path = tempDir_->filePath(formName + fName_ + QStringLiteral(".jpg"));
    // The same box gets the same path on each call, so the file of an earlier call is deleted;
    // otherwise a failed write could leave the old picture to be taken for the new one.
    QFile::remove(path);
    return path;
}

void ImgCtl::RsToImg(const QString& sql, const QVariantList& params) {
    // Cleared before the query, so no row, an empty name, a missing file or a database error all
    // leave the box blank.
    area_->clear();
    try {
        platform::Recordset rs;
        rs.open(sql, Conn, params);
        if (rs.eof() || rs.fieldCount() == 0) return;
        const QString file = rs.value(0).toString();
        if (!file.isEmpty() && QFileInfo(ImageRoot + file).isFile()) setImagePath(file);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

bool ImgCtl::SaveImage(const QString& path) const {
    // False when the box holds no picture as well as when writing fails.
    return !area_->image().isNull() && area_->image().save(path);
}

QString ImgCtl::previewFile() const {
    if (imagePath_.isEmpty()) return {};
    return sourcePath_.isEmpty() ? ImageRoot + imagePath_ : sourcePath_;
}

void ImgCtl::ShowPreview() {
    const QString file = previewFile();
    if (file.isEmpty()) return;
    FrmSYSshowImage preview(this);
    preview.ShowPicture(file);
    platform::showModal(preview);
}
