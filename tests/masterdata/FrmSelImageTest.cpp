/*
 * Drives the picture picker without a user: a path is previewed, OK or cancel is called, and the
 * answer is read from the global DlgResult, where an empty string means nothing was picked.
 * Scripted messages and dialogs stand in for the real boxes, so the tests can count and read what
 * would have been shown. The folder the picker opens in travels through a saved setting, which has
 * to be written before a picker is built. The last tests run the picker modally and follow its
 * answer into the picture box, the database and the picture store.
 */
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "masterdata/ClsImage.h"
#include "masterdata/FrmSelImage.h"
#include "masterdata/ImgCtl.h"
#include "masterdata/PictureView.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/UserSettings.h"
#include "tests/masterdata/PictureFixtures.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QTimer>

namespace {

using picture_fixtures::pictureBytes;
using picture_fixtures::writeFile;

const QString kTooLarge = QStringLiteral("文件过大,不能超过100K,请缩小下在选图!");

class FrmSelImageTest : public ::testing::Test {
protected:
    // The picker saves its last folder in this setting, which outlives the picker. Emptying it
    // keeps a folder from one test out of the next.
    void SetUp() override { platform::saveSetting(AppTitle, "FrmSelImage", "OpenPath", ""); }
    QTemporaryDir files;
    platform::ScriptedMessages messages;
};

// One file to pick and what OK must do with it. Content wins over size: when it is set, a text
// file is written and size is ignored. With neither set, the path leads nowhere.
struct PickCase {
    const char* name;
    qint64 size;          // bytes of the picture file; 0 = the path names no file
    const char* content;  // instead of a picture, when set
    bool accepted;
    const char* message;  // shown on OK, "" = none
    bool staysOpen;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures; without
// it the struct would appear as raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickedFileTest : public FrmSelImageTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickedFileTest, OkHandsBackOnlyAPictureWithinTheLimit) {
    const PickCase& c = GetParam();
    // Nothing creates none.jpg, so this path stays in use for the case of a missing file.
    QString path = files.filePath("none.jpg");
    if (c.content)
        path = writeFile(files, "picked.jpg", c.content);
    else if (c.size > 0)
        path = writeFile(files, "picked.png", picture_fixtures::pngOfExactSize(c.size));

    // A leftover value, so that the empty string below must come from building the picker.
    DlgResult = "from before";
    FrmSelImage picker;
    EXPECT_EQ(DlgResult, "");  // opening empties it
    picker.show();
    picker.PreviewFile(path);
    messages.clear();  // a file that is no picture already failed to preview
    picker.okClicked();

    // A refusal leaves DlgResult empty whether the picker stays open or closes; visibility is
    // checked separately because a missing file closes it and an oversize one doesn't.
    EXPECT_EQ(DlgResult, c.accepted ? path : QString());
    EXPECT_EQ(picker.isVisible(), c.staysOpen);
    if (*c.message) {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
    } else {
        EXPECT_TRUE(messages.shown().empty());
    }
}

// The limit is inclusive: 100K is 100 * 1024 = 102400 bytes, which passes, and 102401 is refused.
// A missing file is treated like no choice at all: the picker closes without a message and hands
// back nothing.
INSTANTIATE_TEST_SUITE_P(Files, PickedFileTest,
                         ::testing::Values(PickCase{"ExactlyTheLimit", 102400, nullptr, true, "", false},
                                           PickCase{"OneByteOver", 102401, nullptr, false,
                                                    "文件过大,不能超过100K,请缩小下在选图!", true},
                                           PickCase{"NoSuchFile", 0, nullptr, false, "", false},
                                           PickCase{"NotAPicture", 0, "a text file", false,
                                                    "所选文件不是可以显示的图片,请重新选图!", true}),
                         [](const ::testing::TestParamInfo<PickCase>& info) {
                             // The case name becomes the end of the test name, so it may hold only
                             // letters, digits and underscores and must be unique in the table.
                             return std::string(info.param.name);
                         });

// A JPEG whose header no camera writes is previewed as no picture, with the box an
// unreadable file gives, and refused on OK like any file that is no picture.
class HostilePickTest : public FrmSelImageTest, public ::testing::WithParamInterface<picture_bytes::Hostile> {};

TEST_P(HostilePickTest, IsPreviewedAsNoPictureAndRefusedOnOk) {
    const QString path = writeFile(files, "hostile.jpg", picture_bytes::hostile(GetParam()));
    FrmSelImage picker;
    picker.show();
    picker.PreviewFile(path);
    EXPECT_FALSE(picker.previewArea()->hasPicture());
    // The preview itself already reports the file. The count is asserted first because last()
    // needs a message to return.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("不是可以显示的图片")));

    // Cleared so that the single message counted below is the one from OK, not the one from the
    // preview.
    messages.clear();
    picker.okClicked();
    EXPECT_EQ(DlgResult, QString());
    EXPECT_TRUE(picker.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("所选文件不是可以显示的图片,请重新选图!"));
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePickTest, ::testing::ValuesIn(picture_bytes::kHostile),
                         [](const ::testing::TestParamInfo<picture_bytes::Hostile>& info) {
                             return std::string(picture_bytes::nameOf(info.param));
                         });

TEST_F(FrmSelImageTest, TheSizeRefusalIsTitledWithTheProgramName) {
    FrmSelImage picker;
    // 150000 bytes is over the 102400 limit. The picker is never shown here; preview and OK work
    // without that.
    picker.PreviewFile(writeFile(files, "big.png", picture_fixtures::pngOfExactSize(150000)));
    picker.okClicked();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, AppTitle);
}

TEST_F(FrmSelImageTest, OkWithAnEmptyPathAndCancelHandBackNothing) {
    FrmSelImage empty;
    empty.show();
    empty.okClicked();
    EXPECT_EQ(DlgResult, "");
    EXPECT_FALSE(empty.isVisible());

    FrmSelImage cancelled;
    // A good picture is previewed before cancelling, so the empty result shows that cancel drops a
    // choice that OK would have accepted.
    cancelled.PreviewFile(writeFile(files, "a.png", pictureBytes("PNG")));
    cancelled.show();
    cancelled.cancelClicked();
    EXPECT_EQ(DlgResult, "");
    EXPECT_FALSE(cancelled.isVisible());
}

TEST_F(FrmSelImageTest, TheChosenFileIsPreviewedWithItsSize) {
    // 32 * 16 pixels at 3 bytes are 1536, and the BMP headers add 54. The note divides by 1024:
    // 1590 / 1024 is about 1.55, shown as 1.6 KB.
    const QByteArray bytes = pictureBytes("BMP", QSize(32, 16));  // 1590 bytes
    const QString path = writeFile(files, "a.bmp", bytes);
    FrmSelImage picker;
    picker.PreviewFile(path);
    EXPECT_EQ(picker.path(), path);
    EXPECT_EQ(picker.note(), QStringLiteral("提示:文件大小:1.6 KB  文件大小不能超过100K!"));
    // The preview keeps the picture at its own size; fitting it to the area happens in drawing,
    // which the grabbed pixels below check.
    EXPECT_EQ(picker.previewArea()->image().size(), QSize(32, 16));

    picker.show();
    const QImage shot = picker.previewArea()->grab().toImage();
    const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 4);
    EXPECT_GT(middle.red(), 180);  // the picture fills the preview's width; above it stays white
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 10), QColor(Qt::white));
    if (const QString dir = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR"); !dir.isEmpty())
        picker.grab().save(QDir(dir).filePath("picker.png"));
}

TEST_F(FrmSelImageTest, BrowsingTakesTheFileAndTheFolderIsRememberedOnClosing) {
    QDir(files.path()).mkdir("cloth");
    const QString path = writeFile(files, "cloth/silk.jpg", pictureBytes("JPEG"));
    platform::ScriptedFileDialogs fileDialogs;
    // Queues the answer for the next file dialog, so browsing returns this path at once and no
    // real dialog opens.
    fileDialogs.answer(path);
    {
        FrmSelImage picker;
        picker.browseClicked();
        EXPECT_EQ(fileDialogs.last().title, QStringLiteral("请选取图片路径..."));
        EXPECT_EQ(fileDialogs.last().kind, platform::FileDialogKind::Open);
        EXPECT_EQ(picker.path(), path);
        // The picker is left by cancel, so the folder is remembered even when no picture is handed
        // back.
        picker.cancelClicked();
    }
    const QString folder = QFileInfo(path).absolutePath();
    EXPECT_EQ(platform::getSetting(AppTitle, "FrmSelImage", "OpenPath"), folder);
    // The inner block has destroyed the first picker, so this one can know the folder only from
    // the saved setting.
    FrmSelImage next;
    EXPECT_EQ(next.folder(), folder);
}

TEST_F(FrmSelImageTest, TheListOffersTheFoldersPicturesAndAClickPreviewsOne) {
    QDir(files.path()).mkdir("more");
    const QString jpeg = writeFile(files, "cloth.jpg", pictureBytes("JPEG", QSize(80, 60)));
    writeFile(files, "plain.PNG", pictureBytes("PNG"));
    writeFile(files, "notes.txt", "not offered");
    // Saved before the picker is built, because the constructor reads it to choose the starting
    // folder.
    platform::saveSetting(AppTitle, "FrmSelImage", "OpenPath", files.path());
    FrmSelImage picker;
    auto* model = static_cast<QFileSystemModel*>(picker.fileList()->model());
    // QFileSystemModel reads a folder in the background, so rows may arrive after show(). The loop
    // ends on directoryLoaded or, at the latest, after five seconds, so a folder that never loads
    // fails the test instead of hanging it.
    QEventLoop wait;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &wait, &QEventLoop::quit);
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    picker.show();
    // Waits only while the list is empty: a quit() sent before exec() has no effect, so waiting
    // after the rows are in could use up the full five seconds.
    if (model->rowCount(picker.fileList()->rootIndex()) == 0) wait.exec();

    QStringList offered;
    const QModelIndex root = picker.fileList()->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        offered << model->index(row, 0, root).data().toString();
    // Sorted because the model's row order isn't what is tested. The text file is left out,
    // plain.PNG shows that the suffix is matched without regard to case, and folders and .. stay
    // for moving around.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"..", "cloth.jpg", "more", "plain.PNG"}));

    // Sends the list's signal directly, so the result doesn't depend on where the row is drawn.
    emit picker.fileList()->clicked(model->index(jpeg));
    EXPECT_EQ(picker.path(), jpeg);
    EXPECT_EQ(picker.previewArea()->image().size(), QSize(80, 60));
    if (const QString dir = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR"); !dir.isEmpty())
        picker.grab().save(QDir(dir).filePath("picker-list.png"));
}

// A double click is one step: ".." goes up one level, a folder opens and nothing
// in it is picked, as a user sees it with the mouse.
TEST_F(FrmSelImageTest, ADoubleClickActsOnce) {
    QDir top(files.path());
    ASSERT_TRUE(top.mkpath("sub/deeper/more"));
    writeFile(files, "sub/deeper/more/a.jpg", pictureBytes("JPEG"));
    writeFile(files, "sub/deeper/more/b.jpg", pictureBytes("JPEG"));
    writeFile(files, "sub/deeper/c.jpg", pictureBytes("JPEG"));
    // Starts in the middle of the tree, with a folder below to open and two levels above to climb.
    platform::saveSetting(AppTitle, "FrmSelImage", "OpenPath", top.filePath("sub/deeper"));
    FrmSelImage picker;
    picker.show();
    QListView* list = picker.fileList();
    auto* model = static_cast<QFileSystemModel*>(list->model());
    // Looks for a row by its text up to 100 times, running the event loop for 50 ms between tries
    // so that the model can load. The root is read again on each try because a double click
    // changes it. After about five seconds it gives back an invalid index.
    const auto rowNamed = [&](const QString& name) {
        for (int wait = 0; wait < 100; ++wait) {
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == name) return model->index(row, 0, root);
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return QModelIndex();
    };
    const auto doubleClick = [&](const QModelIndex& index) {
        // A fatal assertion in a lambda leaves only the lambda. After a missing row the test goes
        // on, and the folder checks that follow fail as well.
        ASSERT_TRUE(index.isValid());
        // The point is worked out once, before the first event. If the list changes folder
        // halfway, the remaining events land on whatever row is now there, as with a mouse that
        // doesn't move.
        const QPointF at = list->visualRect(index).center();
        const QPointF global = list->viewport()->mapToGlobal(at);
        // Qt delivers a double click as press, release, double click, release. Sending all four
        // lets a handler for single clicks run too, which is how one gesture could act twice.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // On release the button is the cause of the event but is no longer held, so the set of
            // held buttons is empty.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    };

    doubleClick(rowNamed("more"));
    EXPECT_EQ(picker.folder(), top.filePath("sub/deeper/more"));
    EXPECT_EQ(picker.path(), QString());  // the row that came under the pointer is not picked
    // Two separate double clicks climb from more to deeper and then to sub. Acting twice on the
    // first would already have reached sub.
    doubleClick(rowNamed(".."));
    EXPECT_EQ(picker.folder(), top.filePath("sub/deeper"));
    doubleClick(rowNamed(".."));
    EXPECT_EQ(picker.folder(), top.filePath("sub"));
    doubleClick(rowNamed("deeper"));
    const QModelIndex picture = rowNamed("c.jpg");
    ASSERT_TRUE(picture.isValid());
    // A single click on a picture must still pick it after all the moving about, so the guard
    // against double clicks hasn't switched picking off.
    emit list->clicked(picture);
    EXPECT_EQ(picker.path(), top.filePath("sub/deeper/c.jpg"));
}

TEST_F(FrmSelImageTest, ARememberedFolderThatIsGoneFallsBackToTheProgramFolder) {
    // This fixture doesn't set up a program folder, so the test names one itself. The remembered
    // folder is never created.
    AppPath = files.path();
    platform::saveSetting(AppTitle, "FrmSelImage", "OpenPath", files.filePath("removed"));
    FrmSelImage picker;
    EXPECT_EQ(picker.folder(), QDir(files.path()).absolutePath());
}

// The fabric dialog's 选图: the picker runs modally and its answer goes into the
// picture box; a refused file leaves the box, and so the database, untouched.
class PickIntoBoxTest : public testing_support::ProgramFolderTest {
protected:
    platform::ScriptedMessages messages;
    QTemporaryDir files;
};

TEST_F(PickIntoBoxTest, AnOversizeFileIsRefusedAndNothingIsStored) {
    Conn.execute("insert into BS_Material (mName, mSpec) values ('棉布', '1')");
    // Read straight after the insert, before another insert can change it. The id links the
    // picture row to its fabric through RsID.
    const qint64 fabric = Conn.lastInsertId();
    const QString big = writeFile(files, "big.png", picture_fixtures::pngOfExactSize(102401));
    platform::ScriptedDialogs dialogs;
    // Plays the user when a dialog of this name is run modally. The cast relies on the name
    // belonging to FrmSelImage. The handler has to close the picker itself, hence the cancel after
    // the refused OK.
    dialogs.on("FrmSelImage", [&](QDialog& dialog) {
        auto& picker = static_cast<FrmSelImage&>(dialog);
        picker.PreviewFile(big);
        picker.okClicked();      // refused: the picker stays
        picker.cancelClicked();  // and the user gives up
    });
    ImgCtl box;
    // An empty answer must not reach the box; skipping the call leaves it as it was. Saving then
    // still succeeds and leaves no picture: the scalar is null.
    if (const QString picked = FrmSelImage::Pick(); !picked.isEmpty()) box.setImageSourcePath(picked);
    ClsImage images;
    ASSERT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    EXPECT_TRUE(Conn.scalar("select Img from BS_MaterialImage where RsID=?", {fabric}).isNull());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, kTooLarge);
}

TEST_F(PickIntoBoxTest, AnAcceptedFileReachesTheDatabaseUnchanged) {
    Conn.execute("insert into BS_Material (mName, mSpec) values ('麻', '2')");
    const qint64 fabric = Conn.lastInsertId();
    const QByteArray bytes = pictureBytes("JPEG", QSize(120, 90));
    const QString file = writeFile(files, "ok.jpg", bytes);
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSelImage", [&](QDialog& dialog) {
        auto& picker = static_cast<FrmSelImage&>(dialog);
        picker.PreviewFile(file);
        picker.okClicked();
    });
    ImgCtl box;
    box.setImageSourcePath(FrmSelImage::Pick());
    ClsImage images;
    ASSERT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    // Compares the stored bytes with the file's, not the decoded pictures, so loading the JPEG and
    // encoding it again on the way would fail here.
    EXPECT_EQ(Conn.scalar("select Img from BS_MaterialImage where RsID=?", {fabric}).toByteArray(), bytes);
}

// The company logo's 选图 goes through the shared import routine, which shows
// this picker once it is installed.
TEST_F(PickIntoBoxTest, TheImportRoutineShowsThisPicker) {
    const QString logo = writeFile(files, "logo.png", pictureBytes("PNG"));
    // Has to come before the import: installing is what makes the shared routine show this picker.
    FrmSelImage::Install();
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSelImage", [&](QDialog& dialog) {
        auto& picker = static_cast<FrmSelImage&>(dialog);
        picker.PreviewFile(logo);
        picker.okClicked();
    });
    const QString stored = Module1::ImportImage(nullptr, nullptr, "SysLogoImage", 0, "", false);
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmSelImage"});
    EXPECT_EQ(stored, "/SysLogoImage/Image_0/-0.jpg");
    // The returned path is relative, so the store root goes in front. The stored name ends in .jpg
    // although the logo is a PNG; equal bytes show that the file is copied, not converted.
    EXPECT_EQ(picture_fixtures::readFile(Module1::PictureStoreRoot() + stored),
              picture_fixtures::readFile(logo));
}

}  // namespace
