#pragma once
// "选择图片": the picture file picker. It lists the pictures of a folder (the
// folder it was last left in, per user), previews the chosen file with its size,
// refuses files over 100K, and hands the chosen path back in DlgResult ("" when
// nothing was chosen).

#include <QDialog>

class PictureView;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QToolButton;

class FrmSelImage : public QDialog {
    Q_OBJECT
public:
    // Opening empties DlgResult and goes to the remembered folder.
    explicit FrmSelImage(QWidget* parent = nullptr);

    // Shows the picker modally and returns DlgResult.
    static QString Pick(QWidget* parent = nullptr);
    // Makes the picker the one Module1::ImportImage shows (the company logo's).
    static void Install();

    // The folder whose pictures are listed; it is remembered when the picker closes.
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    // Takes a file as the choice: the path box, the size note and the preview.
    void PreviewFile(const QString& path);
    QString path() const;
    QString note() const;
    PictureView* previewArea() const { return preview_; }
    QListView* fileList() const { return list_; }

public slots:
    void browseClicked();
    void okClicked();
    void cancelClicked();

protected:
    void done(int result) override;

private:
    void listActivated(const QModelIndex& index);

    QString folder_;
    QFileSystemModel* files_;
    QListView* list_;
    QLabel* folderLabel_;
    PictureView* preview_;
    QLineEdit* path_;
    QToolButton* browse_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* note_;
};
