#pragma once
// The picture area of the picture box, its preview and the picker: it draws one
// picture fitted into itself with its proportions kept, centred.

#include <QFrame>
#include <QImage>

class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows a picture file. A path that names no file shows no picture and is no
    // error; a file that is no picture clears the area and shows the standard
    // error box. Returns whether a picture is shown.
    bool showFile(const QString& path);
    void setImage(const QImage& image);
    void clear();
    const QImage& image() const { return image_; }
    bool hasPicture() const { return !image_.isNull(); }
    // Where the picture is drawn, in the area's coordinates (empty with no picture).
    QRectF pictureRect() const;

signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image_;
};
