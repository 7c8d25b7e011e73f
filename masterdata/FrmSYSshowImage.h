#pragma once
// "图片预览": the full-size look at a picture box's picture; a double-click on the
// picture closes it.

#include <QDialog>

class PictureView;

class FrmSYSshowImage : public QDialog {
    Q_OBJECT
public:
    explicit FrmSYSshowImage(QWidget* parent = nullptr);

    // Shows the file fitted into the window (a missing file shows nothing).
    void ShowPicture(const QString& path);
    PictureView* pictureArea() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PictureView* picture_;
};
