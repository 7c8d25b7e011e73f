/*
 * Checks how db fills the boxes of a form from the current recordset and hands pictures back to
 * it. Each fixture builds on BoundFormTest: rows go into T_Bind by plain SQL over Conn, open()
 * opens the recordset, addBox() binds a box to a field by name, and LoadDB() then fills the boxes.
 * The tests read the box texts, the return value and EditID, which a failed load must leave as
 * they were. Rows are inserted before open(), so that the recordset holds them.
 */
#include "tests/core/ClsDbFixture.h"
#include "tests/support/PictureBytes.h"

#include "platform/MessageService.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>

namespace {

using platform::ScriptedMessages;

// One row of the table: stored goes into column, and a box with the given fType, showFormat and
// showRule must then show the text in shown. A %1 in shown stands for the ID of the record, which
// is only fixed while the test runs.
struct LoadCase {
    const char* name;
    const char* column;
    QVariant stored;
    int fType;
    const char* showFormat;
    const char* rule;
    const char* shown;
};

class LoadFormatTest : public BoundFormTest {};

TEST_F(LoadFormatTest, EachKindOfBoxShowsItsFieldInItsOwnForm) {
    const LoadCase cases[] = {
        {"number zero shows empty", "mNum", 0, iTDB::NumberValue, "", "", ""},
        {"whole number", "mNum", 12, iTDB::NumberValue, "", "", "12"},
        {"four decimals at most", "mNum", 1.23456, iTDB::NumberValue, "", "", "1.2346"},
        {"number through a pattern", "mNum", 7, iTDB::NumberValue, "0000", "", "0007"},
        {"record number padded", "ID", QVariant(), iTDB::TextValue, "00000000", "", "000000%1"},
        {"date", "mDate", "2012-06-26", iTDB::DateValue, "", "", "2012/06/26"},
        {"no date", "mDate", QVariant(), iTDB::DateValue, "", "", ""},
        {"text that is no date", "cName", "下周一", iTDB::DateValue, "", "", ""},
        {"yes", "isOk", -1, iTDB::YesNoValue, "", "", "1"},
        {"no", "isOk", 0, iTDB::YesNoValue, "", "", "0"},
        {"stored code shown as its text", "mState", "AO", iTDB::TextValue, "", "IN|未审核;AO|已审核", "已审核"},
        {"a code no pair knows shows as stored", "mState", "XX", iTDB::TextValue, "", "IN|未审核;AO|已审核", "XX"},
        {"null text", "cName", QVariant(), iTDB::TextValue, "", "", ""},
    };
    // Both loops count from 10 in the same order, so a case finds its own row again by its id. The
    // fifth case, the padded record number, gets ID 15 and must show 00000015. The six zeros
    // written before %1 need ids of two digits, and the 13 cases use 11 to 23.
    int id = 10;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        // The case on the ID column inserts the id alone, since the general statement would name
        // ID twice.
        if (QString(c.column) == "ID") Conn.execute("insert into T_Bind (ID) values (?)", {id});
        else Conn.execute(QString("insert into T_Bind (ID, %1) values (?, ?)").arg(c.column), {id, c.stored});
    }
    open();
    id = 10;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        iTDB* box = addBox(c.column, c.fType);
        box->setShowFormat(c.showFormat);
        box->setShowRule(c.rule);
        ASSERT_TRUE(db.LoadDB(id));
        const QString shown = QString(c.shown);
        // The id is put in only where there is a %1, because QString::arg warns when the text has
        // no place for its argument.
        EXPECT_EQ(box->Text(), shown.contains("%1") ? shown.arg(id) : shown);
        // Without this the boxes of earlier cases would stay on the form and be filled again by
        // each later LoadDB.
        delete box;
    }
}

TEST_F(LoadFormatTest, CheckAndDateBoxesShowTheirValueAsTheirKindOfEntry) {
    Conn.execute("insert into T_Bind (isOk, mDate) values (True, '2012-06-26')");
    open();
    iTDB* tick = addBox("isOk", iTDB::YesNoValue, iTDB::CheckBox);
    iTDB* day = addBox("mDate", iTDB::DateValue, iTDB::DateBox);
    // No id is given, so the row on which the recordset stands after opening is shown.
    ASSERT_TRUE(db.LoadDB(0));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(tick->editor())->isChecked());
    EXPECT_EQ(day->Text(), "2012/06/26");
}

// Three records, 甲 with 1, 乙 with 2 and 丙 with 3, and a box for each of the two fields. The number
// box is marked as not saved, which must matter to saving only and not to loading.
class LoadRecordTest : public BoundFormTest {
protected:
    void SetUp() override {
        BoundFormTest::SetUp();
        Conn.execute("insert into T_Bind (cName, mNum) values ('甲', 1), ('乙', 2), ('丙', 3)");
        // The tests reach the other rows as firstId + 1 and firstId + 2, so they rely on the three
        // rows getting consecutive ids.
        firstId = Conn.scalar("Select Min(ID) from T_Bind").toInt();
        name = addBox("cName");
        number = addBox("mNum", iTDB::NumberValue);
        number->setIsSave(false);
    }
    int firstId = 0;
    iTDB* name = nullptr;
    iTDB* number = nullptr;
};

TEST_F(LoadRecordTest, LoadsTheRecordWithTheIdIntoEveryBoxAndRemembersIt) {
    open();
    ASSERT_TRUE(db.LoadDB(firstId + 1));
    EXPECT_EQ(name->Text(), QStringLiteral("乙"));
    EXPECT_EQ(number->Text(), "2");  // a box that is not saved is still shown
    EXPECT_EQ(db.EditID, firstId + 1);
    // The recordset is moved by hand, past the boxes, so the texts can change to the third record
    // only through the next LoadDB.
    rs.moveLast();
    ASSERT_TRUE(db.LoadDB(0));  // 0 shows the current row
    EXPECT_EQ(name->Text(), QStringLiteral("丙"));
    EXPECT_EQ(db.EditID, firstId + 2);
}

TEST_F(LoadRecordTest, WithoutSuchARecordNothingChanges) {
    open();
    // A successful load first, so that there are box texts and an EditID which the failing loads
    // below could spoil.
    ASSERT_TRUE(db.LoadDB(firstId));
    EXPECT_FALSE(db.LoadDB(firstId + 99));
    rs.moveLast();
    // One step beyond the last row leaves the recordset without a current row, which is what an id
    // of 0 asks for.
    rs.moveNext();
    EXPECT_FALSE(db.LoadDB(0));  // at EOF
    EXPECT_EQ(name->Text(), QStringLiteral("甲"));
    EXPECT_EQ(db.EditID, firstId);

    // In an empty recordset no id can be found, and EditID still names the record loaded at the
    // start.
    open("Select * from T_Bind where ID=0");
    EXPECT_FALSE(db.LoadDB(5));
    EXPECT_EQ(db.EditID, firstId);
}

TEST_F(LoadRecordTest, ABoxBoundToAMissingFieldShowsTheErrorBox) {
    open();
    addBox("NoSuchField");
    // Collects the message boxes shown from here on, so it has to exist before the call that is to
    // fail.
    ScriptedMessages messages;
    EXPECT_FALSE(db.LoadDB(firstId));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
}

TEST_F(LoadRecordTest, BoxesInsideFramesAndTabsAreBoundButNotThePartsOfOtherControls) {
    auto* frame = new QGroupBox(form.get());
    new QVBoxLayout(frame);
    iTDB* framed = addBox("cName", iTDB::TextValue, iTDB::TextBox, QString(), frame);
    // A composite control of its own (such as the tree's search box) is no part of the form's boxes.
    struct Composite : QWidget {
        using QWidget::QWidget;
    };
    auto* composite = new Composite(form.get());
    auto* inner = new iTDB(composite);
    // Bound to the same field as the framed box: if the search for boxes went into the composite,
    // this one would show 甲 too.
    inner->setFName("cName");
    open();
    ASSERT_TRUE(db.LoadDB(firstId));
    EXPECT_EQ(framed->Text(), QStringLiteral("甲"));
    EXPECT_EQ(inner->Text(), QString());
}

// A move returns the position counted from 1, or a negative code: -2 on stepping before the first
// row, -3 on stepping after the last, -1 when no move is possible. The steps depend on each other:
// after the -1 the recordset still stands before the first row, so GoNext gives 1.
TEST_F(LoadRecordTest, MovesReportThePositionAtBothEnds) {
    open();
    EXPECT_EQ(db.GoFirst(), 1);
    EXPECT_EQ(db.GoPrev(), -2);  // before the first row
    EXPECT_EQ(db.GoPrev(), -1);  // nothing can move
    EXPECT_EQ(db.GoNext(), 1);
    EXPECT_EQ(db.GoLast(), 3);
    EXPECT_EQ(db.GoNext(), -3);  // after the last row
    EXPECT_EQ(db.GoNext(), -1);

    open("Select * from T_Bind where ID=0");
    EXPECT_EQ(db.GoFirst(), -1);
    EXPECT_EQ(db.GoLast(), -1);
}

TEST_F(LoadRecordTest, ImportFillsOnlyTheBoxesWhoseFieldsTheQuerySelects) {
    open();
    name->setText("旧");
    number->setText("9");
    // A query without a row returns false and must not empty the boxes.
    EXPECT_FALSE(db.ImportDB("Select cName from T_Bind where ID=0"));
    EXPECT_EQ(name->Text(), QStringLiteral("旧"));
    EXPECT_TRUE(db.ImportDB(QString("Select cName from T_Bind where ID=%1").arg(firstId + 2)));
    EXPECT_EQ(name->Text(), QStringLiteral("丙"));
    // The query does not select mNum, so the number typed before stays.
    EXPECT_EQ(number->Text(), "9");
}

// The name comes back in lower case, without square brackets or extra blanks, and ends before a
// Where or Order by: From  [T_Bind] Order by ID gives t_bind.
TEST_F(LoadRecordTest, TableNameComesFromTheQuery) {
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"Select * from BS_Customer where id=0", "bs_customer"},
        {"SELECT * FROM T_Bind", "t_bind"},
        {"Select ID, cName From  [T_Bind] Order by ID", "t_bind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        platform::Recordset other;
        other.open(c.sql, Conn);
        EXPECT_EQ(db.RsTableName(&other), c.table);
    }
}

// The rule is a list of code|text pairs parted by semicolons, read here from text to code: 已审核
// gives AO. A text that no pair shows gives an empty code, not the text itself.
TEST(GetUnRuleTest, AShownTextGivesItsCodeAndAnythingElseNothing) {
    const struct {
        const char* rule;
        const char* text;
        const char* code;
    } cases[] = {
        {"IN|未审核;AO|已审核", "已审核", "AO"},
        {"IN|未审核;AO|已审核", "<全部>", ""},
        {"IN|未审核;AO|已审核", "AO", ""},  // a code is no shown text
        {"A|甲;B", "B", "B"},                // a pair without "|" is its own code and text
        {"", "AO", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        iTDB box;
        box.setShowRule(c.rule);
        box.setText(c.text);
        EXPECT_EQ(clsDb::GetUnRule(&box), c.code);
    }
}

class PictureBindingTest : public BoundFormTest {
protected:
    void SetUp() override {
        BoundFormTest::SetUp();
        Conn.execute("CREATE TABLE ImgWrites (n INTEGER)");
        Conn.execute("INSERT INTO ImgWrites VALUES (0)");
        // Counts each update that sets Img, even one writing the same bytes again. Comparing the
        // stored bytes could not tell such a needless write from none.
        Conn.execute("CREATE TRIGGER count_img AFTER UPDATE OF Img ON T_Bind BEGIN UPDATE ImgWrites SET n=n+1; END");
        picture = new FakePictureBox(form.get());
        picture->fName = "Img";
        addBox("cName");
    }
    // Writes a small PNG into the test folder and returns its path. Different colours give files
    // with different bytes.
    QString pictureFile(const QString& name, Qt::GlobalColor colour) {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder() + u'/' + name;
        image.save(path, "PNG");
        return path;
    }
    // A Null field also comes back as an empty byte array, so a test for removal has to ask the
    // scalar itself for isNull().
    QByteArray storedBytes(int id) { return Conn.scalar("Select Img from T_Bind where ID=?", {id}).toByteArray(); }
    int imageWrites() { return Conn.scalar("Select n from ImgWrites").toInt(); }

    FakePictureBox* picture = nullptr;
};

TEST_F(PictureBindingTest, APictureGoesIntoItsFieldAndComesBackThroughATemporaryFile) {
    open();
    const QString file = pictureFile("red.png", Qt::red);
    picture->setImagePath(file);
    ASSERT_TRUE(db.SaveDB(true, 0));
    const int id = db.EditID;
    QFile source(file);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The field holds the bytes of the file as they are, with no new encoding of the picture.
    EXPECT_EQ(storedBytes(id), source.readAll());

    // Both paths are emptied first, so that what the box holds afterwards can only come from
    // LoadDB.
    picture->setImagePath(QString());
    picture->stored.clear();
    ASSERT_TRUE(db.LoadDB(id));
    EXPECT_TRUE(picture->stored.startsWith(picture->temp.path()));  // the box's own temporary file
    QFile shown(picture->stored);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    EXPECT_EQ(shown.readAll(), storedBytes(id));
}

TEST_F(PictureBindingTest, AnUnchangedPictureIsNotWrittenAgainAndAClearedOneIsRemoved) {
    open();
    picture->setImagePath(pictureFile("red.png", Qt::red));
    ASSERT_TRUE(db.SaveDB(true, 0));
    const int id = db.EditID;
    ASSERT_TRUE(db.LoadDB(id));
    // The count is taken only now, so that whatever adding the record did to it does not matter
    // below.
    const int writes = imageWrites();

    ASSERT_TRUE(db.SaveDB(false, id));
    EXPECT_EQ(imageWrites(), writes);

    picture->setImagePath(pictureFile("blue.png", Qt::blue));
    ASSERT_TRUE(db.SaveDB(false, id));
    EXPECT_EQ(imageWrites(), writes + 1);
    // After a changed picture was saved it counts as unchanged, without a new LoadDB in between.
    ASSERT_TRUE(db.SaveDB(false, id));
    EXPECT_EQ(imageWrites(), writes + 1);

    picture->setImagePath(QString());
    ASSERT_TRUE(db.SaveDB(false, id));
    EXPECT_TRUE(Conn.scalar("Select Img from T_Bind where ID=?", {id}).isNull());
}

// A stored picture the reader refuses comes back as no file, so the box shows no
// picture; the record saved again keeps it as it was.
TEST_F(PictureBindingTest, AStoredPictureTheReaderRefusesShowsNothingAndStaysStored) {
    // Keeps the exact bytes beside each id, to compare them with the field after the save.
    QList<QPair<int, QByteArray>> rows;
    for (const picture_bytes::Hostile kind : picture_bytes::kHostile) {
        const QByteArray bytes = picture_bytes::hostile(kind);
        Conn.execute("Insert into T_Bind (cName, Img) values (?, ?)", {picture_bytes::nameOf(kind), bytes});
        rows.append({static_cast<int>(Conn.lastInsertId()), bytes});
    }
    open();
    for (const auto& [id, bytes] : rows) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(db.LoadDB(id));
        // The box is given a path although no file lies there. The save below must not take that
        // for a picture the user cleared, or the stored bytes would be lost.
        EXPECT_FALSE(picture->stored.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(picture->stored));
        const int writes = imageWrites();
        ASSERT_TRUE(db.SaveDB(false, id));
        EXPECT_EQ(imageWrites(), writes);
        EXPECT_EQ(storedBytes(id), bytes);
    }
}

}  // namespace
