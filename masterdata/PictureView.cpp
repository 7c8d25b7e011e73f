/*
 * Paints one picture fitted into a white sunken frame and passes mouse presses and left double
 * clicks on as signals. showFile and clear both go through setImage, which stores the picture and
 * schedules a repaint. paintEvent asks pictureRect for the place each time, so nothing has to be
 * recomputed when the area is resized.
 */
#include "masterdata/PictureView.h"

#include "core/Module1.h"
#include "masterdata/PictureFit.h"

#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(16, 16);
}

bool PictureView::showFile(const QString& path) {
    QString error;
    const QImage image = masterdata::readPictureFile(path, &error);
    // Set before the error is shown, so the earlier picture is replaced even when reading failed.
    setImage(image);
    if (!error.isEmpty()) Module1::ShowErr(error);
    return !image.isNull();
}

void PictureView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureView::clear() { setImage(QImage()); }

QRectF PictureView::pictureRect() const {
    if (image_.isNull()) return {};
    return masterdata::fitPictureRect(image_.size(), contentsRect());
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), image_);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button(), event->modifiers(), event->position());
    QFrame::mousePressEvent(event);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}
