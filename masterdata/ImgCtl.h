#pragma once
// The picture box of the forms: shows a picture file fitted into its area with
// its proportions kept, remembers its size per user, and opens the full-size
// preview on a double-click. Pictures reach it from the database through
// ClsImage::ShowImage and leave through ClsImage::SaveImage2.

#include "core/PictureBoxBinding.h"

#include <QImage>
#include <QVariantList>
#include <QWidget>
#include <memory>

class PictureView;
class QTemporaryDir;

class ImgCtl : public QWidget, public PictureBoxBinding {
    Q_OBJECT
    Q_INTERFACES(PictureBoxBinding)
    Q_PROPERTY(QString FName READ FName WRITE setFName)
    Q_PROPERTY(int FType READ FType WRITE setFType)
    Q_PROPERTY(QString ImagePath READ ImagePath WRITE setImagePath)
    Q_PROPERTY(bool IsSave READ IsSave WRITE setIsSave)
    Q_PROPERTY(QString SaveDirFields READ SaveDirFields WRITE setSaveDirFields)
    Q_PROPERTY(QString SaveDir READ SaveDir WRITE setSaveDir)

public:
    explicit ImgCtl(QWidget* parent = nullptr);
    ~ImgCtl() override;

    // Clears the picture, runs the query on Conn and shows the file its first
    // field names (after ImageRoot) when that file exists.
    void RsToImg(const QString& sql, const QVariantList& params = {});

    QImage Picture() const;
    void setPicture(const QImage& picture);

    QString SaveDir() const override { return saveDir_; }
    void setSaveDir(const QString& dir) { saveDir_ = dir; }
    QString SaveFileName() const { return saveFileName_; }
    void setSaveFileName(const QString& name) { saveFileName_ = name; }
    QString SaveDirFields() const { return saveDirFields_; }
    void setSaveDirFields(const QString& fields) { saveDirFields_ = fields; }

    QString ImageSourcePath() const override { return sourcePath_; }
    void setImageSourcePath(const QString& path) override;
    QString ImagePath() const override { return imagePath_; }
    void setImagePath(const QString& path) override;

    bool UserReSize() const { return userReSize_; }
    void setUserReSize(bool on) { userReSize_ = on; }
    // Refits the shown picture into the area.
    void ReSizeImg();

    QString FName() const override { return fName_; }
    void setFName(const QString& name) { fName_ = name; }
    int FType() const { return fType_; }
    void setFType(int type) { fType_ = type; }
    bool IsSave() const override { return isSave_; }
    void setIsSave(bool on) { isSave_ = on; }

    // Writes the shown picture to a file (its format from the file's suffix).
    bool SaveImage(const QString& path) const;
    // The form that holds the box.
    QWidget* ParentForm() const { return window(); }

    QString temporaryPicturePath() override;
    void showStoredPicture(const QString& path) override;
    bool isPictureChanged() const override { return sourcePath_ != storedPath_; }
    void markPictureStored() override { storedPath_ = sourcePath_; }

    // What a double-click previews: "" when ImagePath is empty, else the source
    // when there is one, else ImagePath.
    QString previewFile() const;
    // The double-click: opens the preview modally on previewFile(), if any.
    void ShowPreview();
    PictureView* pictureArea() const { return area_; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitPicture(const QString& path);

    PictureView* area_;
    QString fName_;
    int fType_ = 0;
    bool isSave_ = true;
    QString saveDir_, saveDirFields_, saveFileName_;
    bool userReSize_ = false;
    QString imagePath_;
    QString sourcePath_;
    // The source path that names what the database holds ("" for a new record).
    QString storedPath_;
    std::unique_ptr<QTemporaryDir> tempDir_;
};
