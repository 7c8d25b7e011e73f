/*
 * Checks the picture box by itself and together with pictures kept in the database. The first
 * tests set a box's paths and size directly and read back its picture, its preview, the stored
 * size and the drawn pixels. The database tests work on one material: ClsImage loads its picture
 * into a box, the test changes the box or leaves it alone, ClsImage saves it, and the row is read
 * again. Messages and dialogs are scripted, so a test can count what a user would have been told
 * or shown. A box leaves its size in the user settings, so both fixtures empty that setting before
 * each test.
 */
#include "core/Globals.h"
#include "masterdata/ClsImage.h"
#include "masterdata/FrmSYSshowImage.h"
#include "masterdata/ImgCtl.h"
#include "masterdata/PictureView.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "platform/UserSettings.h"
#include "tests/masterdata/PictureFixtures.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace {

using picture_fixtures::pictureBytes;
using picture_fixtures::readFile;
using picture_fixtures::writeFile;

// Opens the box's preview as a double-click does and returns the picture it
// showed; the preview is closed again at once.
QImage previewOf(platform::ScriptedDialogs& dialogs, ImgCtl& box) {
    // Stays null both when no preview opens and when the preview has no picture, so a caller that
    // must tell the two apart also looks at dialogs.shown().
    QImage shown;
    dialogs.on("FrmSYSshowImage", [&](QDialog& dialog) {
        shown = static_cast<FrmSYSshowImage&>(dialog).pictureArea()->image();
    });
    box.ShowPreview();
    return shown;
}

// The limits leave room for JPEG loss and smooth scaling: (200, 60, 60) passes, while white (255,
// 255, 255) fails on its green and blue.
bool isRed(const QImage& shot, int x, int y) {
    const QColor c = shot.pixelColor(x, y);
    return c.red() > 180 && c.green() < 80 && c.blue() < 80;
}

// Keeps a look at a window for a person when FABRIC_SCREENSHOT_DIR names a folder.
void keepScreenshot(const QImage& shot, const QString& name) {
    if (const QString dir = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(dir).filePath(name));
}

// An empty side counts as not stored. Without this, the size left by one test's box would become
// the starting size of the next test's box.
void clearStoredSize() {
    platform::saveSetting(AppTitle, "SHImg", "Width", "");
    platform::saveSetting(AppTitle, "SHImg", "Height", "");
}

class ImgCtlTest : public ::testing::Test {
protected:
    void SetUp() override { clearStoredSize(); }
    // QTemporaryDir deletes its folder when destroyed, so the pictures a test writes here last
    // exactly as long as the test.
    QTemporaryDir files;
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
};

TEST_F(ImgCtlTest, ImagePathShowsTheFileAndBecomesTheSource) {
    ImgCtl box;
    const QString file = writeFile(files, "a.png", pictureBytes("PNG", QSize(40, 20)));
    box.setImagePath(file);
    EXPECT_EQ(box.ImagePath(), file);
    EXPECT_EQ(box.ImageSourcePath(), file);
    EXPECT_EQ(box.Picture().size(), QSize(40, 20));
}

TEST_F(ImgCtlTest, AMissingFileShowsNothingButStillOpensAnEmptyPreview) {
    ImgCtl box;
    // Nothing was written under this name. The path is kept all the same, and that is enough for
    // the preview to open.
    box.setImagePath(files.filePath("gone.jpg"));
    EXPECT_TRUE(box.Picture().isNull());
    EXPECT_EQ(box.ImagePath(), files.filePath("gone.jpg"));
    EXPECT_TRUE(previewOf(dialogs, box).isNull());
    // A null image would also come back if no window had opened; this line proves that one did.
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmSYSshowImage"});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ImgCtlTest, ClearingTheSourceKeepsImagePathForThePreview) {
    ImgCtl box;
    const QString file = writeFile(files, "a.png", pictureBytes("PNG", QSize(30, 30)));
    box.setImagePath(file);
    // Emptying the source takes the shown picture away but leaves ImagePath alone, and the preview
    // then falls back to that path.
    box.setImageSourcePath("");
    EXPECT_TRUE(box.Picture().isNull());
    EXPECT_EQ(box.ImagePath(), file);
    EXPECT_EQ(previewOf(dialogs, box).size(), QSize(30, 30));
}

TEST_F(ImgCtlTest, APickedSourceIsPreviewedOnlyWhenImagePathIsSet) {
    // The two files differ in size, so the size of the previewed picture tells which file was
    // used: 50 by 25 means the picked one.
    const QString shownFile = writeFile(files, "shown.png", pictureBytes("PNG", QSize(10, 10)));
    const QString picked = writeFile(files, "picked.png", pictureBytes("PNG", QSize(50, 25)));
    ImgCtl withPath;
    withPath.setImagePath(shownFile);
    withPath.setImageSourcePath(picked);
    EXPECT_EQ(withPath.previewFile(), picked);
    EXPECT_EQ(previewOf(dialogs, withPath).size(), QSize(50, 25));

    // ImagePath decides whether a preview may open. A source alone shows its picture, but
    // ShowPreview then does nothing, so the count stays at the one window the first box opened.
    ImgCtl withoutPath;
    withoutPath.setImageSourcePath(picked);
    EXPECT_EQ(withoutPath.Picture().size(), QSize(50, 25));
    withoutPath.ShowPreview();
    EXPECT_EQ(dialogs.shown().size(), 1);  // the second box opened nothing
}

TEST_F(ImgCtlTest, AFileThatIsNoPictureClearsTheBoxAndSaysWhy) {
    ImgCtl box;
    // A good picture goes in first, so the null picture below proves that the bad file cleared the
    // box and did not merely fail to fill an empty one.
    box.setImagePath(writeFile(files, "a.png", pictureBytes("PNG")));
    box.setImageSourcePath(writeFile(files, "notes.jpg", "shopping list"));
    EXPECT_TRUE(box.Picture().isNull());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_TRUE(messages.last().text.contains("notes.jpg"));
}

TEST_F(ImgCtlTest, TheRecordBindingFindsTheBoxAmongAFormsControls) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    // A plain widget the search has to pass over.
    layout->addWidget(new QWidget);
    // Made without a parent: adding it to the layout makes form its owner, which also deletes it.
    auto* box = new ImgCtl;
    box->setFName("Img");
    layout->addWidget(box);
    QList<PictureBoxBinding*> found;
    // findChildren walks the whole tree, so widgets inside the box go through the cast too and
    // must not be found as bindings of their own.
    for (QWidget* control : form.findChildren<QWidget*>())
        if (auto* binding = qobject_cast<PictureBoxBinding*>(control)) found << binding;
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->FName(), "Img");
    EXPECT_TRUE(found.first()->IsSave());
    EXPECT_EQ(found.first()->SaveDir(), "");
}

// ---- the size each user leaves picture boxes at ----

TEST_F(ImgCtlTest, WithoutAStoredSizeTheBoxKeepsItsDesignSize) {
    ImgCtl box;
    EXPECT_EQ(box.size(), QSize(201, 177));
}

TEST_F(ImgCtlTest, TheLastSizeIsStoredAndTheNextBoxStartsWithIt) {
    {
        // The inner block ends this box's life before the settings are read, so a size stored as
        // late as its destruction still counts.
        ImgCtl box;
        box.resize(260, 190);
    }
    EXPECT_EQ(platform::getSetting(AppTitle, "SHImg", "Width"), "260");
    EXPECT_EQ(platform::getSetting(AppTitle, "SHImg", "Height"), "190");
    ImgCtl next;
    EXPECT_EQ(next.size(), QSize(260, 190));
}

TEST_F(ImgCtlTest, OneStoredSideKeepsTheOtherAtItsDesignValue) {
    // SetUp left Height empty, so just one side has a value to take over.
    platform::saveSetting(AppTitle, "SHImg", "Width", "300");
    ImgCtl box;
    EXPECT_EQ(box.size(), QSize(300, 177));
}

// ---- the drawing ----

// Renders a 400x100 picture in a 300x300 box: the band across the middle is
// drawn 300 wide and 75 high, centred; above and below it the box stays empty.
TEST_F(ImgCtlTest, TheDrawnPictureIsFittedWithItsProportionsKept) {
    QWidget form;
    form.setObjectName("FrmPictureCheck");
    auto* box = new ImgCtl(&form);
    box->resize(300, 300);
    box->setImagePath(writeFile(files, "wide.png", pictureBytes("PNG", QSize(400, 100))));
    form.resize(300, 300);
    form.show();
    const QRectF drawn = box->pictureArea()->pictureRect();
    // The expected size comes from the area's contents and not from the box's 300, so a frame
    // around the picture does not upset the check.
    const QRectF inner = box->pictureArea()->contentsRect();
    EXPECT_NEAR(drawn.width(), inner.width(), 0.01);
    EXPECT_NEAR(drawn.height(), inner.width() / 4, 0.01);
    EXPECT_NEAR(drawn.center().y(), inner.center().y(), 0.01);

    const QImage shot = box->grab().toImage();
    // The picture takes about y 112 to 187, since (300 - 75) / 2 = 112.5. So 120 lies inside it,
    // and 60 and 240 lie in the empty parts.
    EXPECT_TRUE(isRed(shot, 150, 120));   // inside the picture, above its band
    EXPECT_FALSE(isRed(shot, 150, 60));   // above the picture
    EXPECT_FALSE(isRed(shot, 150, 240));  // below it
    keepScreenshot(shot, "imgctl-wide.png");
}

// A real double-click on the box opens the preview, where the picture fills the
// window's width.
TEST_F(ImgCtlTest, ADoubleClickOpensThePreviewWithThePictureFitted) {
    QImage shot;
    dialogs.on("FrmSYSshowImage", [&](QDialog& dialog) {
        // Lets pending layout and paint events run, so that the grab shows the window in its final
        // arrangement.
        QApplication::processEvents();
        shot = dialog.grab().toImage();
    });
    QWidget form;
    auto* box = new ImgCtl(&form);
    box->setImagePath(writeFile(files, "cloth.jpg", pictureBytes("JPEG", QSize(300, 200))));
    form.show();
    PictureView* area = box->pictureArea();
    const QPointF at(20, 20);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent returns after the click has been handled, so the preview has already been shown
    // and grabbed when shot is checked.
    QApplication::sendEvent(area, &click);

    ASSERT_EQ(shot.size(), QSize(505, 390));
    // Fitted to a width of 505, the 300 by 200 picture is about 337 high and leaves some 27 pixels
    // free above it: y 60 is in the picture, y 10 is not.
    EXPECT_TRUE(isRed(shot, 252, 60));   // the picture, above its band
    EXPECT_FALSE(isRed(shot, 252, 10));  // the empty strip above it
    keepScreenshot(shot, "preview.png");
}

// ---- pictures from the database ----

class ImgCtlDatabaseTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        clearStoredSize();
        Conn.execute("insert into BS_Material (mName, mSpec) values ('棉布', '1')");
        // Has to follow the insert directly, as another insert on this connection would replace
        // the id.
        fabric = Conn.lastInsertId();
    }
    void store(const QByteArray& bytes) {
        Conn.execute("insert into BS_MaterialImage (RsID, Img) values (?, ?)", {fabric, bytes});
    }
    // Also null when the material has no row, so the test that clears a picture does not depend on
    // whether the row goes or just its picture.
    QVariant stored() { return Conn.scalar("select Img from BS_MaterialImage where RsID=?", {fabric}); }
    // SQLite counts each row inserted, updated or deleted on this connection, so even an update
    // that writes the same bytes again raises the number.
    int changesSoFar() const { return sqlite3_total_changes(Conn.handle()); }

    qint64 fabric = 0;
    QTemporaryDir files;
    platform::ScriptedMessages messages;
    ClsImage images;
};

TEST_F(ImgCtlDatabaseTest, ShowsAStoredPictureFromAFileOfItsOwn) {
    const QByteArray bytes = pictureBytes("JPEG", QSize(64, 48));
    store(bytes);
    QWidget form;
    form.setObjectName("FrmBMaterial");
    auto* box = new ImgCtl(&form);
    images.ShowMaterialImage(*box, fabric);
    EXPECT_EQ(box->Picture().size(), QSize(64, 48));
    // The file is named after the form's object name, which is why the form gets one above.
    EXPECT_EQ(QFileInfo(box->ImagePath()).fileName(), "FrmBMaterial.jpg");
    EXPECT_FALSE(box->ImagePath().startsWith(AppPath));  // a temporary folder, not the program's
    // The file holds the stored bytes as they are; a picture encoded anew would fail here.
    EXPECT_EQ(readFile(box->ImagePath()), bytes);
    EXPECT_FALSE(box->isPictureChanged());
}

// A stored picture the reader refuses shows as no picture, without a word, and
// saving the fabric again leaves it stored as it was.
class RefusedStoredPictureTest : public ImgCtlDatabaseTest,
                                 public ::testing::WithParamInterface<picture_bytes::Hostile> {};

TEST_P(RefusedStoredPictureTest, ShowsNothingAndStaysStored) {
    const QByteArray bytes = picture_bytes::hostile(GetParam());
    store(bytes);
    QWidget form;
    form.setObjectName("FrmBMaterialAdd");
    auto* box = new ImgCtl(&form);
    images.ShowMaterialImage(*box, fabric);
    EXPECT_TRUE(box->Picture().isNull());
    // With no message shown, ErrNumber is how a caller learns that the bytes were refused.
    EXPECT_EQ(images.ErrNumber(), ClsImage::NotAPicture);
    EXPECT_FALSE(QFileInfo::exists(box->ImagePath()));
    EXPECT_TRUE(messages.shown().empty());

    // The box shows nothing here, but emptiness left by a refused load must not be taken for a
    // removal, unlike a path emptied after loading.
    EXPECT_TRUE(images.SaveMaterialImage(Conn, fabric, *box));
    EXPECT_EQ(stored().toByteArray(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Pictures, RefusedStoredPictureTest, ::testing::ValuesIn(picture_bytes::kHostile),
                         [](const ::testing::TestParamInfo<picture_bytes::Hostile>& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names and wants each one unique, so nameOf must keep to that for
                             // any kind added to kHostile.
                             return std::string(picture_bytes::nameOf(info.param));
                         });

TEST_F(ImgCtlDatabaseTest, RsToImgShowsTheFileTheQueryNames) {
    const QString file = writeFile(files, "kept.png", pictureBytes("PNG", QSize(16, 12)));
    ImgCtl box;
    // The query hands the bound path straight back in the column ImgFile, so no table is needed.
    box.RsToImg("select ? as ImgFile", {file});
    EXPECT_EQ(box.ImagePath(), file);
    EXPECT_EQ(box.Picture().size(), QSize(16, 12));
    box.RsToImg("select ? as ImgFile", {files.filePath("gone.png")});
    EXPECT_TRUE(box.Picture().isNull());

    const QString copy = files.filePath("copy.png");
    EXPECT_FALSE(box.SaveImage(copy));  // nothing shown, nothing written
    box.setImagePath(file);
    ASSERT_TRUE(box.SaveImage(copy));
    EXPECT_EQ(QImage(copy).size(), QSize(16, 12));
}

TEST_F(ImgCtlDatabaseTest, AFabricWithoutAPictureShowsAnEmptyBox) {
    ImgCtl box;
    images.ShowMaterialImage(box, fabric);
    // A material without a row is reported apart from one whose bytes are refused. The box gets a
    // path in both cases, though no file is there.
    EXPECT_EQ(images.ErrNumber(), ClsImage::RecordNotFound);
    EXPECT_TRUE(box.Picture().isNull());
    EXPECT_FALSE(box.ImagePath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(box.ImagePath()));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ImgCtlDatabaseTest, TheTemporaryFileGoesWithTheBox) {
    store(pictureBytes("PNG"));
    QString path;
    {
        ImgCtl box;
        images.ShowMaterialImage(box, fabric);
        path = box.ImagePath();
        ASSERT_TRUE(QFileInfo::exists(path));
        images.ShowMaterialImage(box, fabric);  // a second read replaces the file
        // The path stays the same on a second read, so repeated loads do not pile up files.
        EXPECT_EQ(box.ImagePath(), path);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    // The folder made for the file has to go as well.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
}

TEST_F(ImgCtlDatabaseTest, AnUnchangedPictureIsNotWrittenAgain) {
    store(pictureBytes("PNG"));
    ImgCtl box;
    images.ShowMaterialImage(box, fabric);
    // Taken after the load, so that the difference covers the two saves alone.
    const int before = changesSoFar();
    EXPECT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    // The same rule holds for the general save, where the caller names table, column and condition
    // and binds the material to the placeholder.
    EXPECT_TRUE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", box, {fabric}));
    EXPECT_EQ(changesSoFar(), before);
}

TEST_F(ImgCtlDatabaseTest, EditingAFabricWithoutAPictureWritesNothing) {
    ImgCtl box;
    images.ShowMaterialImage(box, fabric);  // no row yet
    EXPECT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    // An empty box must not leave an empty row behind.
    EXPECT_TRUE(stored().isNull());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ImgCtlDatabaseTest, APickIsStoredOnceAndThenCountsAsStored) {
    store(pictureBytes("PNG", QSize(5, 5)));
    ImgCtl box;
    images.ShowMaterialImage(box, fabric);
    const QByteArray picked = pictureBytes("JPEG", QSize(30, 20));
    box.setImageSourcePath(writeFile(files, "picked.jpg", picked));
    EXPECT_TRUE(box.isPictureChanged());
    ASSERT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    // What is stored is the picked file byte for byte, still a JPEG although a PNG was there
    // before.
    EXPECT_EQ(stored().toByteArray(), picked);
    // A successful save resets the mark, so the next save has nothing to write.
    EXPECT_FALSE(box.isPictureChanged());
}

TEST_F(ImgCtlDatabaseTest, ClearingThePictureRemovesItFromTheFabric) {
    store(pictureBytes("PNG"));
    ImgCtl box;
    images.ShowMaterialImage(box, fabric);
    box.setImagePath("");  // the dialog's 清除
    EXPECT_TRUE(box.isPictureChanged());
    ASSERT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    EXPECT_TRUE(stored().isNull());
}

TEST_F(ImgCtlDatabaseTest, AFailedWriteKeepsThePictureAndTheBoxStaysUnsaved) {
    const QByteArray old = pictureBytes("PNG", QSize(5, 5));
    store(old);
    ImgCtl box;
    images.ShowMaterialImage(box, fabric);
    box.setImageSourcePath(writeFile(files, "picked.jpg", pictureBytes("JPEG")));
    // The trigger stops updates and not inserts. The row is already there, so the save has to
    // update it and fails.
    Conn.executeScript(
        "CREATE TRIGGER refuse BEFORE UPDATE ON BS_MaterialImage BEGIN SELECT RAISE(ABORT, 'disk is full'); "
        "END");
    EXPECT_FALSE(images.SaveMaterialImage(Conn, fabric, box));
    EXPECT_EQ(stored().toByteArray(), old);
    // The mark must outlive the failure, or a second try would skip the picture as unchanged.
    EXPECT_TRUE(box.isPictureChanged());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(messages.last().text.contains("disk is full"));
}

}  // namespace
