/*
 * Browses a folder for a picture and returns the path of the one chosen. A click, an activation in
 * the list and the browse button all end in PreviewFile, and the text it puts in the path box is
 * what okClicked checks and hands over. setFolder keeps folder_, the file model, the list and the
 * label on the same folder, and done() stores that folder for the next opening. The result travels
 * in the shared DlgResult, which the constructor empties.
 */
#include "masterdata/FrmSelImage.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ProgramFolders.h"
#include "masterdata/PicturePick.h"
#include "masterdata/PictureView.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/UserSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("FrmSelImage");
const QString kOpenPath = QStringLiteral("OpenPath");

}  // namespace

FrmSelImage::FrmSelImage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmSelImage"));
    setWindowTitle(QStringLiteral("选择图片"));
    DlgResult.clear();

    files_ = new QFileSystemModel(this);
    // AllDirs lists folders whatever the name filters say. Only "." is left out, so ".." stays in
    // the list as the way up to the parent folder.
    files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDot);
    files_->setNameFilters({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
                            QStringLiteral("*.gif"), QStringLiteral("*.png")});
    // Files that do not match the name filters are hidden; the model's default would show them
    // greyed out.
    files_->setNameFilterDisables(false);
    files_->sort(0);  // folders first, then the pictures by name
    list_ = new QListView(this);
    list_->setModel(files_);
    list_->setFixedWidth(200);
    folderLabel_ = new QLabel(this);
    folderLabel_->setFixedWidth(200);

    preview_ = new PictureView(this);
    preview_->setFixedSize(337, 273);
    preview_->setToolTip(QStringLiteral("预视图像"));

    auto* where = new QLabel(QStringLiteral("图片位置："), this);
    path_ = new QLineEdit(this);
    // The path changes through PreviewFile only, so the box, the size note and the preview belong
    // to the same file. The grey background shows that nothing can be typed here.
    path_->setReadOnly(true);
    QPalette grey = path_->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Button));
    path_->setPalette(grey);
    browse_ = new QToolButton(this);
    browse_->setText(QStringLiteral("..."));

    ok_ = new QPushButton(QStringLiteral("确定(&OK)"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消(&C)"), this);

    note_ = new QLabel(QStringLiteral("提示:文件大小不能超过100K!"), this);
    QFont bold = note_->font();
    bold.setBold(true);
    note_->setFont(bold);

    auto* left = new QVBoxLayout;
    left->addWidget(folderLabel_);
    left->addWidget(list_, 1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(where);
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(browse_);
    auto* middle = new QVBoxLayout;
    middle->addWidget(preview_);
    middle->addLayout(pathRow);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(note_, 1, 0, 1, 3);

    // A click previews a picture; a folder opens on activation (double click or
    // Enter) only. Were a click to open it as well, a double click would act twice:
    // once on the click and again, on whatever row then lies under the pointer.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (!files_->isDir(index)) listActivated(index);
    });
    connect(list_, &QListView::activated, this, &FrmSelImage::listActivated);
    connect(browse_, &QToolButton::clicked, this, &FrmSelImage::browseClicked);
    connect(ok_, &QPushButton::clicked, this, &FrmSelImage::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &FrmSelImage::cancelClicked);

    // The remembered folder while it is there, else where every dialog of the program starts.
    setFolder(ModStart::DialogStartFolder(platform::getSetting(AppTitle, kSection, kOpenPath)));
}

QString FrmSelImage::Pick(QWidget* parent) {
    FrmSelImage picker(parent);
    platform::showModal(picker);
    // Needs no look at how the dialog ended. Only an accepted file sets DlgResult; closing by Esc
    // or the title bar leaves it as the constructor emptied it.
    return DlgResult;
}

void FrmSelImage::Install() {
    // The returned path is dropped here, so the caller has to take it from DlgResult. The parent
    // is looked up at each call, which makes it the window active at that moment and not the one
    // active at installation.
    Module1::SetPicturePicker([] { Pick(QApplication::activeWindow()); });
}

void FrmSelImage::setFolder(const QString& folder) {
    // absolutePath() folds ".." away: activating that entry in D:/Pics/Logo passes D:/Pics/Logo/..
    // and folder_ becomes D:/Pics. Without this the stored path would grow with each step up.
    folder_ = QDir(folder).absolutePath();
    // setRootPath() makes the model read the folder and returns its index; the list needs that
    // index, or it would go on showing the former folder.
    list_->setRootIndex(files_->setRootPath(folder_));
    folderLabel_->setText(
        folderLabel_->fontMetrics().elidedText(folder_, Qt::ElideMiddle, folderLabel_->width()));
    folderLabel_->setToolTip(folder_);
}

// Opens a folder or previews a file. The click handler in the constructor filters folders out
// before it calls this, so a folder gets here by activation alone.
void FrmSelImage::listActivated(const QModelIndex& index) {
    const QFileInfo info = files_->fileInfo(index);
    if (info.isDir())
        setFolder(info.absoluteFilePath());
    else
        PreviewFile(info.absoluteFilePath());
}

// Accepts whatever path it is given, whether the file is too large or missing; the check waits
// until okClicked. An oversized picture can therefore be looked at but not chosen.
void FrmSelImage::PreviewFile(const QString& path) {
    path_->setText(path);
    note_->setText(masterdata::pickSizeNote(QFileInfo(path).size()));
    preview_->showFile(path);
}

QString FrmSelImage::path() const { return path_->text(); }

QString FrmSelImage::note() const { return note_->text(); }

void FrmSelImage::browseClicked() {
    const QString file = platform::openFileDialog(
        QStringLiteral("请选取图片路径..."), folder_,
        QStringLiteral("图片(*.bmp;*.jpg;*.gif;*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"));
    // No file picked: folder, path box and preview stay as they were.
    if (file.isEmpty()) return;
    // The list follows the pick, so the next opening starts where this one ended.
    setFolder(QFileInfo(file).absolutePath());
    PreviewFile(file);
}

void FrmSelImage::okClicked() {
    const QString file = path_->text();
    // The file is checked at this point and not when it was previewed, so a change on disk in
    // between counts.
    const masterdata::PickVerdict verdict = masterdata::checkPickedFile(file);
    switch (verdict) {
        case masterdata::PickVerdict::Accepted:
            DlgResult = QFileInfo(file).absoluteFilePath();
            accept();
            return;
        // OK with nothing chosen ends like Cancel, with an empty result.
        case masterdata::PickVerdict::NoFile:
            DlgResult.clear();
            reject();
            return;
        // Every other verdict explains the refusal and leaves the dialog open, so the user can
        // pick another file.
        default:
            platform::msgBox(masterdata::refusalText(verdict), platform::MsgIcon::Information,
                             platform::MsgButtons::Ok, masterdata::refusalTitle(verdict));
            return;
    }
}

void FrmSelImage::cancelClicked() {
    DlgResult.clear();
    reject();
}

// accept() and reject() both pass through here, so the folder is remembered after Cancel as well
// as after OK.
void FrmSelImage::done(int result) {
    platform::saveSetting(AppTitle, kSection, kOpenPath, folder_);
    QDialog::done(result);
}
