/*
 * A fixed preview window of 505 by 390 that a PictureView fills edge to edge; ShowPicture hands it
 * the file, and a double-click on it closes the dialog as accepted.
 */
#include "masterdata/FrmSYSshowImage.h"

#include "masterdata/PictureView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

FrmSYSshowImage::FrmSYSshowImage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmSYSshowImage"));
    setWindowTitle(QStringLiteral("图片预览"));
    setFixedSize(505, 390);
    picture_ = new PictureView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    connect(picture_, &PictureView::doubleClicked, this, &QDialog::accept);
}

void FrmSYSshowImage::ShowPicture(const QString& path) { picture_->showFile(path); }

void FrmSYSshowImage::showEvent(QShowEvent* event) {
    // Centred on the screen, wherever the box that opened it sits.
    if (const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        // move() places the outer frame, hence frameGeometry() and not geometry().
        // availableGeometry() leaves out the space taken by the taskbar.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
