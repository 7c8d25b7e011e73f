/*
 * Checks how ClsImage moves pictures between files and a database column, in both directions and
 * without changing a byte. The tests put fabric and picture rows in by SQL, call ClsImage, and
 * then look at four things: the return value, the error number and text, the stored bytes, and the
 * messages shown. Reads that fail stay silent and leave no file behind, while failed saves tell
 * the user and keep the old picture. SaveImage2 needs an existing row, whereas SaveMaterialImage
 * makes a fabric's row when it is missing. Parameterised tests run the same steps over formats,
 * missing pictures, refused writes and bad files.
 */
#include "core/Globals.h"
#include "masterdata/ClsImage.h"
#include "masterdata/ImgCtl.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "tests/masterdata/PictureFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

using picture_fixtures::pictureBytes;
using picture_fixtures::readFile;
using picture_fixtures::writeFile;

class ClsImageTest : public testing_support::ProgramFolderTest {
protected:
    // Returns the new fabric's ID, which is the value the picture rows carry in RsID.
    qint64 addFabric(const QString& name, const QString& spec = "1") {
        Conn.execute("insert into BS_Material (mName, mSpec) values (?, ?)", {name, spec});
        return Conn.lastInsertId();
    }
    // A null QVariant makes a row whose picture is Null, which is different from a fabric without
    // any row.
    void addPictureRow(qint64 fabric, const QVariant& bytes) {
        Conn.execute("insert into BS_MaterialImage (RsID, Img) values (?, ?)", {fabric, bytes});
    }
    // The stored picture rows of a fabric, oldest first.
    QList<QByteArray> storedPictures(qint64 fabric) {
        platform::Recordset rs;
        rs.open("select Img from BS_MaterialImage where RsID=? order by ID", Conn, {fabric});
        QList<QByteArray> out;
        // A Null column turns into an empty array here, so this helper cannot tell Null from an
        // empty picture; a test that cares reads the value itself.
        for (; !rs.eof(); rs.moveNext()) out << rs.value(0).toByteArray();
        return out;
    }
    // Rows the connection has changed so far: a save that writes nothing leaves it.
    int changesSoFar() const { return sqlite3_total_changes(Conn.handle()); }

    // The folder and what was written in it vanish with the fixture, so the tests can reuse file
    // names.
    QTemporaryDir files;
    platform::ScriptedMessages messages;
    ClsImage images;
};

// ---- round trips ----

class PictureRoundTripTest : public ClsImageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PictureRoundTripTest, StoresAndReadsTheFileByteForByte) {
    const QByteArray original = pictureBytes(GetParam());
    // The extension names no picture format, so nothing can be learned from the file's name.
    const QString source = writeFile(files, "picked.pic", original);
    const qint64 fabric = addFabric("棉布");
    // SaveImage2 fills a row that is already there, so one is made first with no picture in it.
    addPictureRow(fabric, QVariant());

    // Here the condition carries the ID in its text; the read below binds it through a placeholder
    // instead. Rsid and RsID are the same column, since SQLite ignores case in names.
    ASSERT_TRUE(
        images.SaveImage2(Conn, "BS_MaterialImage", "Img", "Rsid=" + QString::number(fabric), source));
    EXPECT_EQ(storedPictures(fabric), QList<QByteArray>{original});

    const QString copy = files.filePath("copy.jpg");
    const QImage shown = images.GetImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", copy, {fabric});
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(images.ErrNumber(), 0);
    // The copy is called .jpg whatever the format, yet it must hold the original bytes, so the
    // picture may not be encoded anew on its way out.
    EXPECT_EQ(readFile(copy), original);
    EXPECT_TRUE(messages.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureRoundTripTest, ::testing::Values("JPEG", "PNG", "BMP", "GIF"));

TEST_F(ClsImageTest, TheLogoIsReadAndWrittenWithoutACondition) {
    const QByteArray logo = pictureBytes("PNG", QSize(64, 32));
    // The logo table gets its single row here, so an empty condition is enough to address it.
    Conn.execute("insert into SysLogoImage (LogoImage) values (Null)");
    ASSERT_TRUE(images.SaveImage2(Conn, "SysLogoImage", "LogoImage", "", writeFile(files, "logo.png", logo)));
    const QString logoFile = files.filePath("SysLogo.jpg");
    EXPECT_FALSE(images.GetImage2(Conn, "SysLogoImage", "LogoImage", "", logoFile).isNull());
    EXPECT_EQ(readFile(logoFile), logo);
}

TEST_F(ClsImageTest, ReadingWithoutAFileNameGivesThePictureOnly) {
    const qint64 fabric = addFabric("麻");
    addPictureRow(fabric, pictureBytes("JPEG", QSize(12, 8)));
    // With an empty file name the picture is decoded and returned without a copy on disk. The size
    // of 12 by 8 shows that it is the stored one.
    const QImage picture = images.GetImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", "", {fabric});
    EXPECT_EQ(picture.size(), QSize(12, 8));
    EXPECT_EQ(images.ErrNumber(), 0);
}

TEST_F(ClsImageTest, ReadingOverALongerFileLeavesExactlyTheStoredBytes) {
    const QByteArray small = pictureBytes("PNG", QSize(4, 4));
    const qint64 fabric = addFabric("绸");
    addPictureRow(fabric, small);
    // The old file has 50000 bytes, far more than a 4 by 4 PNG. Writing over its start without
    // cutting it would leave a tail of x after the picture.
    const QString target = writeFile(files, "old.jpg", QByteArray(50000, 'x'));
    images.GetImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", target, {fabric});
    EXPECT_EQ(readFile(target), small);
}

// ---- reads that find nothing ----

struct MissingCase {
    const char* name;
    // False means no picture row at all; then stored is not looked at.
    bool hasRow;
    QVariant stored;
    int number;
    const char* text;
};

// googletest picks this up to print a failing case by its name instead of as raw bytes.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingPictureTest : public ClsImageTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPictureTest, RecordsTheReasonAndWritesNoFile) {
    const MissingCase& c = GetParam();
    const qint64 fabric = addFabric("纱");
    if (c.hasRow) addPictureRow(fabric, c.stored);
    const QString target = files.filePath("never.jpg");
    EXPECT_TRUE(images.GetImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", target, {fabric}).isNull());
    EXPECT_EQ(images.ErrNumber(), c.number);
    EXPECT_EQ(images.ErrDesc(), QString::fromUtf8(c.text));
    // A failed read must not create the target, or an empty file could later pass for a picture.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(messages.shown().empty());  // reads never show anything
}

// QByteArray("") is empty but not null, so the third case is a value of length zero, unlike the
// Null of the second; both have to give FieldIsNull. The last argument names the runs after the
// cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPictureTest,
    ::testing::Values(MissingCase{"NoRow", false, {}, ClsImage::RecordNotFound, "Record not found!"},
                      MissingCase{"NullPicture", true, QVariant(), ClsImage::FieldIsNull, "Field is null"},
                      MissingCase{"EmptyPicture", true, QVariant(QByteArray("")), ClsImage::FieldIsNull,
                                  "Field is null"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(ClsImageTest, StoredBytesThatAreNoPictureLeaveNoFile) {
    const qint64 fabric = addFabric("破损");
    addPictureRow(fabric, QByteArray("not a picture at all"));
    // The target already holds a valid picture from before. It has to disappear, because a caller
    // opening that path would otherwise show the wrong picture.
    const QString target = writeFile(files, "earlier.jpg", pictureBytes("PNG"));
    EXPECT_TRUE(images.GetImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", target, {fabric}).isNull());
    EXPECT_EQ(images.ErrNumber(), ClsImage::NotAPicture);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// ---- writes ----

TEST_F(ClsImageTest, SavingWithoutARowReportsItAndWritesNothing) {
    // The fabric itself exists; what it lacks is a picture row, and SaveImage2 does not add one.
    const qint64 fabric = addFabric("无图");
    const int before = changesSoFar();
    EXPECT_FALSE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?",
                                   writeFile(files, "a.png", pictureBytes("PNG")), {fabric}));
    EXPECT_EQ(images.ErrNumber(), ClsImage::RecordNotFound);
    // The number is the same as for a read that finds no row, but a save has a Chinese text, which
    // also goes into the message box after its fixed beginning.
    EXPECT_EQ(images.ErrDesc(), QStringLiteral("没有找到记录!"));
    EXPECT_EQ(changesSoFar(), before);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("无法完成操作：\n\n原因：没有找到记录!"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
}

TEST_F(ClsImageTest, SavingTheSamePictureAgainWritesNothing) {
    const qint64 fabric = addFabric("棉");
    addPictureRow(fabric, QVariant());
    const QString source = writeFile(files, "a.jpg", pictureBytes("JPEG"));
    ASSERT_TRUE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", source, {fabric}));
    // Counted after the first save, so any update made by the second one would show as a
    // difference. The second save still reports success.
    const int before = changesSoFar();
    EXPECT_TRUE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", source, {fabric}));
    EXPECT_EQ(changesSoFar(), before);
}

// A write the database refuses, and one refused after the picture itself was
// written: either way the stored picture stays as it was and the user is told.
struct RefusedWriteCase {
    const char* name;
    // A script that creates a trigger; it is run after the rows are in place.
    const char* trigger;
};

void PrintTo(const RefusedWriteCase& c, std::ostream* os) { *os << c.name; }

class RefusedWriteTest : public ClsImageTest, public ::testing::WithParamInterface<RefusedWriteCase> {};

TEST_P(RefusedWriteTest, LeavesTheStoredPictureAsItWas) {
    const QByteArray old = pictureBytes("PNG", QSize(8, 8));
    const qint64 fabric = addFabric("丝");
    addPictureRow(fabric, old);
    addPictureRow(fabric, old);  // an extra row the save would remove
    Conn.executeScript(GetParam().trigger);
    const QString source = writeFile(files, "new.jpg", pictureBytes("JPEG"));

    EXPECT_FALSE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", source, {fabric}));
    // With the delete trigger, the first row already had the new picture when the removal of the
    // second failed. Finding the old picture in both rows shows that the whole save was undone.
    EXPECT_EQ(storedPictures(fabric), (QList<QByteArray>{old, old}));
    EXPECT_EQ(images.ErrNumber(), ClsImage::DatabaseError);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：\n\n原因：")));
    EXPECT_TRUE(messages.last().text.contains("disk is full"));
}

// RAISE(ABORT) undoes just the statement that set off the trigger and leaves the transaction open.
// In the second case the earlier update would therefore survive if the save did not roll back by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Triggers, RefusedWriteTest,
    ::testing::Values(RefusedWriteCase{"PictureWrite",
                                       "CREATE TRIGGER refuse BEFORE UPDATE ON BS_MaterialImage "
                                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"},
                      RefusedWriteCase{"RemovalAfterTheWrite",
                                       "CREATE TRIGGER refuse BEFORE DELETE ON BS_MaterialImage "
                                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"}),
    [](const ::testing::TestParamInfo<RefusedWriteCase>& info) { return std::string(info.param.name); });

// Files that cannot be stored: reported, nothing written.
struct BadFileCase {
    const char* name;
    const char* file;  // made in the test folder; "" = not made
    // Null leaves the file unmade, while "" makes a file of zero bytes; the test decides by this
    // field.
    const char* content;
    const char* reason;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadPictureFileTest : public ClsImageTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadPictureFileTest, IsReportedAndKeepsTheStoredPicture) {
    const BadFileCase& c = GetParam();
    const QByteArray old = pictureBytes("PNG", QSize(8, 8));
    const qint64 fabric = addFabric("布");
    addPictureRow(fabric, old);
    const QString path = files.filePath(c.file);
    if (c.content) writeFile(files, c.file, c.content);
    EXPECT_FALSE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", path, {fabric}));
    EXPECT_EQ(images.ErrNumber(), ClsImage::FileError);
    EXPECT_EQ(storedPictures(fabric), QList<QByteArray>{old});
    ASSERT_EQ(messages.shown().size(), 1u);
    // Just a part of the text is compared, enough to tell the two reasons apart.
    EXPECT_TRUE(messages.last().text.contains(QString::fromUtf8(c.reason)));
}

INSTANTIATE_TEST_SUITE_P(Files, BadPictureFileTest,
                         ::testing::Values(BadFileCase{"Missing", "gone.jpg", nullptr, "找不到图片文件"},
                                           BadFileCase{"Empty", "empty.jpg", "", "是空文件"}),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ClsImageTest, AnEmptyFileNameRemovesTheStoredPicture) {
    const qint64 fabric = addFabric("清除");
    addPictureRow(fabric, pictureBytes("PNG"));
    ASSERT_TRUE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?", "", {fabric}));
    platform::Recordset rs;
    rs.open("select Img from BS_MaterialImage where RsID=?", Conn, {fabric});
    // The value is read directly, since the column has to be Null and not merely empty.
    EXPECT_TRUE(rs.value("Img").isNull());
}

TEST_F(ClsImageTest, NamesThatAreNotPlainNamesAreRefused) {
    const int before = changesSoFar();
    // Table and column names cannot be bound as parameters, so they end up in the SQL text itself.
    // Anything but a plain name is turned away before a statement is run, for saving and for
    // reading alike.
    EXPECT_FALSE(images.SaveImage2(Conn, "BS_MaterialImage; drop table BS_Material", "Img", "", ""));
    EXPECT_EQ(images.ErrNumber(), ClsImage::BadName);
    EXPECT_TRUE(images.GetImage2(Conn, "SysLogoImage", "LogoImage from SysLogoImage--", "", "").isNull());
    EXPECT_EQ(images.ErrNumber(), ClsImage::BadName);
    EXPECT_EQ(changesSoFar(), before);
    EXPECT_TRUE(Conn.hasTable("BS_Material"));
}

// ---- one picture row per fabric ----

TEST_F(ClsImageTest, SavingForAFabricWithSeveralRowsLeavesOneWithTheNewPicture) {
    const qint64 fabric = addFabric("双行");
    const qint64 other = addFabric("别的");
    addPictureRow(fabric, pictureBytes("PNG", QSize(5, 5)));
    // The other fabric's row lies between the two rows of this one, so clearing the extra row by
    // position instead of by RsID would hit it.
    addPictureRow(other, pictureBytes("PNG", QSize(6, 6)));
    addPictureRow(fabric, pictureBytes("PNG", QSize(7, 7)));
    const QByteArray picked = pictureBytes("JPEG");
    ASSERT_TRUE(images.SaveImage2(Conn, "BS_MaterialImage", "Img", "RsID=?",
                                  writeFile(files, "p.jpg", picked), {fabric}));
    EXPECT_EQ(storedPictures(fabric), QList<QByteArray>{picked});
    EXPECT_EQ(storedPictures(other), QList<QByteArray>{pictureBytes("PNG", QSize(6, 6))});
}

TEST_F(ClsImageTest, AFabricGetsItsPictureRowAtItsFirstSaveAndKeepsIt) {
    const qint64 fabric = addFabric("新布");
    ImgCtl box;
    // The box has no source path, and the save still succeeds and creates the row, so later saves
    // find one to fill.
    ASSERT_TRUE(images.SaveMaterialImage(Conn, fabric, box));  // no picture yet
    ASSERT_EQ(storedPictures(fabric).size(), 1);
    EXPECT_TRUE(storedPictures(fabric).first().isEmpty());

    const QByteArray first = pictureBytes("PNG");
    box.setImageSourcePath(writeFile(files, "first.png", first));
    ASSERT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    const QByteArray second = pictureBytes("JPEG");
    box.setImageSourcePath(writeFile(files, "second.jpg", second));
    ASSERT_TRUE(images.SaveMaterialImage(Conn, fabric, box));
    // Two further saves have gone by and there is still a single row, holding the last picture.
    EXPECT_EQ(storedPictures(fabric), QList<QByteArray>{second});
}

TEST_F(ClsImageTest, TheConditionTakesQuotedValuesAsValues) {
    // The stock query finds a fabric's picture by name and spec, typed by users.
    const qint64 fabric = addFabric("O'Neil 布", "1'2");
    const QByteArray bytes = pictureBytes("PNG");
    addPictureRow(fabric, bytes);
    ImgCtl box;
    // The two placeholders stand inside the subquery and take the values in order, name first. The
    // quotes in O'Neil and 1'2 would end the text early if they were pasted into the condition.
    images.ShowImage(box, "BS_MaterialImage", "Img",
                     "RsID=(select ID from BS_Material where mName=? and mSpec=?)", {"O'Neil 布", "1'2"});
    EXPECT_EQ(images.ErrNumber(), 0);
    // ShowImage puts the picture into a file as well and leaves the path in the box.
    EXPECT_EQ(readFile(box.ImagePath()), bytes);
}

}  // namespace
