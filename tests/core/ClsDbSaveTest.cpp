/*
 * Checks what SaveDB does with the boxes of a form: it refuses bad, missing or repeated values
 * with a message, writes each value in the form of its kind, adds new drop-down values to their
 * list table, and brings the tree into line. SaveDB(true, 0) adds a record and SaveDB(false, id)
 * changes one; EditID then names the record. A test opens the recordset, fills boxes, starts
 * ScriptedMessages before the call that may show a message, and reads the result back from the
 * table through Conn. DelRs and CkRepeatRs are tested directly at the side.
 */
#include "tests/core/ClsDbFixture.h"

#include "core/Module1.h"
#include "platform/MessageService.h"

#include <QApplication>

namespace {

using platform::MsgIcon;
using platform::ScriptedMessages;

class SaveTest : public BoundFormTest {};

TEST_F(SaveTest, ARequiredBoxWithoutAValueStopsTheSaveWithItsMessage) {
    // The message begins with the caption less its final colon, whether half or full width, and
    // keeps the blanks inside: 名    称: gives 名    称不能为空. A required number must not be zero, and
    // empty counts as zero, while abc gets the message for texts that are no number.
    const struct {
        const char* name;
        int fType;
        const char* caption;
        const char* text;
        const char* message;
    } cases[] = {
        {"empty text", iTDB::TextValue, "名    称:", "", "名    称不能为空，请输入数据!"},
        {"blanks only", iTDB::TextValue, "名    称：", "   ", "名    称不能为空，请输入数据!"},
        {"empty number", iTDB::NumberValue, "数量:", "", "数量不能为零，请输入数据!"},
        {"zero", iTDB::NumberValue, "数量:", "0", "数量不能为零，请输入数据!"},
        {"no number", iTDB::NumberValue, "数量:", "abc", "数量必须是数字!"},
        {"no date", iTDB::DateValue, "日期:", "2012-13-45", "日期不是日期，请输入数据!"},
    };
    // Indexed by fType, so TextValue, NumberValue and DateValue have to be 0, 1 and 2 in this
    // order. A yes/no case would need an entry of its own.
    const char* fields[] = {"cName", "mNum", "mDate"};
    open();
    form->show();
    // Keyboard focus exists only in the active window, and without it the focus check below would
    // find no widget.
    QApplication::setActiveWindow(form.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iTDB* other = addBox("cCode");
        iTDB* box = addBox(fields[c.fType], c.fType, iTDB::TextBox, c.caption);
        box->setIsAllowNull(false);
        box->setText(c.text);
        // The focus starts on another box, so finding it on the refused one shows that SaveDB
        // moved it there.
        other->SetFocus();
        ScriptedMessages messages;
        EXPECT_FALSE(db.SaveDB(true, 0));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
        EXPECT_EQ(messages.last().icon, MsgIcon::Information);
        // The focused widget can be the editor inside the box, and owning() leads from it back to
        // the iTDB.
        EXPECT_EQ(iTDB::owning(QApplication::focusWidget()), box);
        EXPECT_EQ(db.EditID, 0);
        EXPECT_EQ(rowCount("T_Bind"), 0);
        // A refused save must not leave a begun record behind in the recordset.
        EXPECT_FALSE(rs.isEditing());
        // A required box left on the form without a value would stop the next case with its own
        // message.
        delete box;
        delete other;
    }
}

TEST_F(SaveTest, ANumberBoxHoldingNoUsableNumberStopsTheSaveAndKeepsTheText) {
    // The box is not required here, so these texts are refused for what they hold. The limit
    // itself is already too large: 1000000000000 gets the message about the size, while 1e308 is
    // refused as no number at all.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"abc5x0", "信用额度必须是数字!"},
        {"12.5米", "信用额度必须是数字!"},
        {"1e308", "信用额度必须是数字!"},
        {"NaN", "信用额度必须是数字!"},
        {"1000000000000", "信用额度的绝对值必须小于1000000000000!"},
    };
    open();
    form->show();
    QApplication::setActiveWindow(form.get());
    iTDB* other = addBox("cName");
    iTDB* box = addBox("mNum", iTDB::NumberValue, iTDB::TextBox, "信用额度:");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(QString::fromUtf8(c.text));
        // The focus is moved away again in each round, because the refusal before it left it on
        // the tested box.
        other->SetFocus();
        ScriptedMessages messages;
        EXPECT_FALSE(db.SaveDB(true, 0));
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(iTDB::owning(QApplication::focusWidget()), box);
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.text)) << "what was typed stays to be mended";
        EXPECT_EQ(rowCount("T_Bind"), 0);
    }
}

// Leaving a box out of the save also takes it out of the test for required values, so an empty one
// stops nothing and no message appears.
TEST_F(SaveTest, ARequiredBoxThatIsNotSavedIsNotRequired) {
    open();
    iTDB* box = addBox("cName");
    box->setIsAllowNull(false);
    box->setIsSave(false);
    ScriptedMessages messages;
    EXPECT_TRUE(db.SaveDB(true, 0));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SaveTest, ARecordThatIsNotThereIsNeitherFoundNorCreated) {
    Conn.execute("insert into T_Bind (cName) values ('甲')");
    // The box holds 乙 while the table holds 甲, so a write to the wrong record would show in the
    // checks below.
    addBox("cName")->setText("乙");
    // An id that the recordset lacks and an id of 0 without a current row get different messages.
    // With 0 the current row is meant, so atEnd first moves the recordset beyond its last row.
    const struct {
        const char* name;
        const char* sql;
        bool atEnd;
        int id;
        const char* message;
    } cases[] = {
        {"no record 7", "Select * from T_Bind", false, 7, "clsDB.找不到记录,无法保存!"},
        {"empty recordset", "Select * from T_Bind where ID=0", false, 7, "clsDB.找不到记录,无法保存!"},
        {"no current row", "Select * from T_Bind", true, 0, "clsDB.当前记录状态是BOF或EOF无法保存!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.sql);
        if (c.atEnd) {
            rs.moveLast();
            rs.moveNext();
        }
        ScriptedMessages messages;
        EXPECT_FALSE(db.SaveDB(false, c.id));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.last().title, QStringLiteral("错误"));
        EXPECT_EQ(Conn.scalar("Select cName from T_Bind").toString(), QStringLiteral("甲"));
        // The missing record must not be added in place of the change either.
        EXPECT_EQ(rowCount("T_Bind"), 1);
    }
}

TEST_F(SaveTest, EachKindOfBoxWritesItsValueKind) {
    // Yes is stored as -1 and no as 0. An empty number becomes 0, but an empty date becomes Null.
    // A text that the rule does not show, such as 审核中, is stored as an empty text and not as
    // typed.
    const struct {
        const char* name;
        const char* column;
        int fType;
        const char* rule;
        const char* text;
        QVariant stored;
    } cases[] = {
        {"text trimmed, quote kept", "cName", iTDB::TextValue, "", "  O'Brien 的布  ", "O'Brien 的布"},
        {"shown text stored as its code", "mState", iTDB::TextValue, "IN|未审核;AO|已审核", "已审核", "AO"},
        {"text no pair shows stores nothing", "mState", iTDB::TextValue, "IN|未审核;AO|已审核", "审核中", ""},
        {"number", "mNum", iTDB::NumberValue, "", " 12.5 ", 12.5},
        {"negative number", "mNum", iTDB::NumberValue, "", "-3.25", -3.25},
        {"no number is zero", "mNum", iTDB::NumberValue, "", "", 0.0},
        {"date", "mDate", iTDB::DateValue, "", "2012/6/1", "2012-06-01"},
        {"no date is Null", "mDate", iTDB::DateValue, "", "", QVariant()},
        {"是", "isOk", iTDB::YesNoValue, "", "是", -1},
        {"不是", "isOk", iTDB::YesNoValue, "", "不是", 0},
        {"否", "isOk", iTDB::YesNoValue, "", "否", 0},
        {"1", "isOk", iTDB::YesNoValue, "", "1", -1},
        {"empty", "isOk", iTDB::YesNoValue, "", "", 0},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iTDB* box = addBox(c.column, c.fType);
        box->setShowRule(c.rule);
        box->setText(c.text);
        // Each case adds a record of its own, and EditID leads to it when the field is read back.
        ASSERT_TRUE(db.SaveDB(true, 0));
        const QVariant stored =
            Conn.scalar(QString("Select %1 from T_Bind where ID=?").arg(c.column), {db.EditID});
        // Null is compared on its own, because a Null and an empty text both turn into the same
        // empty string in the comparison below.
        EXPECT_EQ(stored.isNull(), c.stored.isNull());
        // Compared as texts, so it does not matter in which number type the database hands the
        // value back.
        if (!c.stored.isNull()) EXPECT_EQ(stored.toString(), c.stored.toString());
        delete box;
    }
}

TEST_F(SaveTest, ANumberBoxWithGroupCommasShowsAndStoresTheWholeNumber) {
    // Saving also rewrites the text in the box without its commas: 1,000.5 becomes 1000.5 there
    // and is stored as 1000.5.
    const struct {
        const char* text;
        const char* shown;
        double stored;
    } cases[] = {
        {"1,000.5", "1000.5", 1000.5},
        {"-1,234,567.25", "-1234567.25", -1234567.25},
        {"12,345", "12345", 12345},
        {"12.5", "12.5", 12.5},
    };
    open();
    iTDB* box = addBox("mNum", iTDB::NumberValue, iTDB::TextBox, "信用额度:");
    // As a required box it must also pass the test for zero, which has to read the text with its
    // commas.
    box->setIsAllowNull(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(QString::fromUtf8(c.text));
        ScriptedMessages messages;
        ASSERT_TRUE(db.SaveDB(true, 0));
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.shown));
        // The values are whole numbers, halves and quarters, which a double holds exactly, so
        // plain equality will do.
        EXPECT_EQ(Conn.scalar("Select mNum from T_Bind where ID=?", {db.EditID}).toDouble(), c.stored);
    }
}

TEST_F(SaveTest, ChangingARecordWritesItInPlaceAndLeavesTheRecordsetOnIt) {
    Conn.execute("insert into T_Bind (cName, mNum) values ('甲', 1), ('乙', 2)");
    const int second = Conn.scalar("Select Max(ID) from T_Bind").toInt();
    open();
    iTDB* name = addBox("cName");
    iTDB* number = addBox("mNum", iTDB::NumberValue);
    // The 99 typed into this box must not reach the record, whose mNum stays 2.
    number->setIsSave(false);
    name->setText("丙");
    number->setText("99");
    ASSERT_TRUE(db.SaveDB(false, second));
    EXPECT_EQ(db.EditID, second);
    // Read from the recordset without a requery: it stands on the changed record and already has
    // the new value.
    EXPECT_EQ(rs.text("cName"), QStringLiteral("丙"));
    EXPECT_EQ(Conn.scalar("Select cName from T_Bind where ID=?", {second}).toString(), QStringLiteral("丙"));
    EXPECT_EQ(Conn.scalar("Select mNum from T_Bind where ID=?", {second}).toDouble(), 2.0);
    EXPECT_EQ(rowCount("T_Bind"), 2);
}

TEST_F(SaveTest, AFailureInTheMiddleShowsTheErrorBoxAndStoresNothing) {
    open();
    addBox("cName")->setText("甲");
    // The field does not exist, so the save fails although the other box could be written. The
    // text 甲 must not be stored on its own.
    addBox("NoSuchField")->setText("x");
    ScriptedMessages messages;
    EXPECT_FALSE(db.SaveDB(true, 0));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
    EXPECT_EQ(db.EditID, 0);
    EXPECT_FALSE(rs.isEditing());
    rs.requery();
    EXPECT_EQ(rowCount("T_Bind"), 0);
}

// The fabric dialog: name and spec (规格) together must not repeat.
class RepeatTest : public BoundFormTest {
protected:
    // One record, 棉布 with 150, is there before each test. Both boxes carry the repeat mark, so
    // they are tested together, and a record repeats only if both texts do.
    void SetUp() override {
        BoundFormTest::SetUp();
        Conn.execute("insert into BS_Material (mName, mSpec) values ('棉布', '150')");
        existing = Conn.scalar("Select ID from BS_Material").toInt();
        name = addBox("mName", iTDB::TextValue, iTDB::TextBox, QStringLiteral("品    名:"));
        spec = addBox("mSpec", iTDB::TextValue, iTDB::TextBox, QStringLiteral("规    格:"));
        name->setIsCheckRepeat(true);
        spec->setIsCheckRepeat(true);
        open("Select * from BS_Material");
    }
    int existing = 0;
    iTDB* name = nullptr;
    iTDB* spec = nullptr;
};

TEST_F(RepeatTest, TheJointTestRefusesOnlyTheSameCombination) {
    // The blanks are trimmed before the comparison, so this meets the stored 棉布.
    name->setText(" 棉布 ");
    spec->setText("150");
    ScriptedMessages messages;
    EXPECT_FALSE(db.SaveDB(true, 0));
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message lists each tested box as its caption with the colon followed by its text, one to
    // a line.
    EXPECT_EQ(messages.last().text,
              QStringLiteral("品    名:棉布\r\n规    格:150，在数据库存在相同值，请重输入！"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(name->Text(), QStringLiteral("棉布"));  // the trimmed text stays in the box
    EXPECT_EQ(rowCount("BS_Material"), 1);

    // With 160 the name still repeats but the pair does not, so the record is added.
    spec->setText("160");
    EXPECT_TRUE(db.SaveDB(true, 0));
    EXPECT_EQ(rowCount("BS_Material"), 2);
}

// The texts compare as their columns do, without case, and an empty box meets a
// field without a value.
TEST_F(RepeatTest, NamesRepeatWhateverTheirCaseAndAnEmptyBoxMeetsANull) {
    // The second row has no spec at all: khaki with an empty box must meet it, while Khaki with x
    // must not.
    Conn.execute("insert into BS_Material (mName, mSpec) values ('Poplin', 'abc'), ('Khaki', NULL)");
    const struct {
        const char* name;
        const char* spec;
        bool refused;
    } cases[] = {
        {"POPLIN", "ABC", true}, {"poplin", "Abc", true}, {"khaki", "", true},
        {"Poplin", "abd", false}, {"Khaki", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        name->setText(QString::fromUtf8(c.name));
        spec->setText(QString::fromUtf8(c.spec));
        ScriptedMessages messages;
        // Counted anew in each round, since the accepted cases add rows that stay for the later
        // ones.
        const int before = rowCount("BS_Material");
        EXPECT_EQ(db.SaveDB(true, 0), !c.refused);
        EXPECT_EQ(rowCount("BS_Material"), before + (c.refused ? 0 : 1));
        if (c.refused) EXPECT_EQ(messages.shown().size(), 1u);
    }
}

TEST_F(RepeatTest, ARecordDoesNotRepeatItself) {
    name->setText("棉布");
    spec->setText("150");
    ScriptedMessages messages;
    // The same values are saved over the record that holds them. The test for repeats has to leave
    // out the record being changed, or no record could be saved twice.
    EXPECT_TRUE(db.SaveDB(false, existing));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RepeatTest, ABoxTestedAloneIsRefusedWhateverTheOthersHold) {
    // This mark tests the name without the spec: 棉布 with 999 would pass as a pair but is refused
    // for the name, and the message lists the name alone.
    name->setIsCheckRepeatSelf(true);
    name->setText("棉布");
    spec->setText("999");
    ScriptedMessages messages;
    EXPECT_FALSE(db.SaveDB(true, 0));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("品    名:棉布，在数据库存在相同值，请重输入！"));
}

TEST_F(RepeatTest, ABoxThatIsNotSavedStillTakesPartAndAQuoteNeitherBreaksNorWidensTheTest) {
    Conn.execute("insert into BS_Material (mName, mSpec) values ('O''Brien', 'x')");
    // The spec is not written, yet its text still counts in the comparison, so O'Brien with x
    // meets the stored pair.
    spec->setIsSave(false);
    name->setText("O'Brien");
    spec->setText("x");
    ScriptedMessages messages;
    EXPECT_FALSE(db.SaveDB(true, 0));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("，在数据库存在相同值，请重输入！")));

    messages.clear();
    // Put bare into a condition, this text would end its string early and make the condition hold
    // for other rows, and the save would be refused as a repeat. It has to be compared and stored
    // as ordinary text.
    name->setText("x' or '1'='1");
    EXPECT_TRUE(db.SaveDB(true, 0));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(Conn.scalar("Select Count(*) from BS_Material where mName=?", {"x' or '1'='1"}).toInt(), 1);
}

// The delivery man box of a delivery: a new name joins the base codes once.
class DropDownAddTest : public BoundFormTest {
protected:
    void SetUp() override {
        BoundFormTest::SetUp();
        // 小李 already stands in the table, but under another cType. Looking for the name alone
        // would take it for known and not add it to the delivery men.
        Conn.execute("insert into BS_Base (cType, Item1) values ('送货人', '老王'), ('类型', '小李')");
        box = addBox("cName", iTDB::TextValue, iTDB::DropDown, QStringLiteral("送 货 人:"));
        // The fifth argument lets new values join the list. It is true here, and a later test
        // binds the box again with false.
        box->BindComboList("Select Distinct Item1 From BS_Base Where cType='送货人' Order by Item1",
                           QStringLiteral("cType:送货人"), "Item1", "cType='送货人'", true, &Conn);
        open();
        baseRows = rowCount("BS_Base");
    }
    int deliveryMen(const QString& name) {
        // Counts only under the delivery men's cType, so the 小李 of the other type is left out.
        return Conn.scalar("Select Count(*) from BS_Base where cType='送货人' and Item1=?", {name}).toInt();
    }
    iTDB* box = nullptr;
    int baseRows = 0;
};

TEST_F(DropDownAddTest, ANewValueJoinsItsListTableAndTheBoxOnce) {
    ASSERT_EQ(box->Items(), QStringList{QStringLiteral("老王")});
    box->setText("小李");
    ASSERT_TRUE(db.SaveDB(true, 0));
    EXPECT_EQ(deliveryMen("小李"), 1);
    EXPECT_EQ(box->Items(), (QStringList{QStringLiteral("老王"), QStringLiteral("小李")}));

    // Saves the same text again, then one that was in the list from the start. Neither may add a
    // row or an entry, so three saves leave a single new row.
    ASSERT_TRUE(db.SaveDB(true, 0));
    box->setText("老王");
    ASSERT_TRUE(db.SaveDB(true, 0));
    EXPECT_EQ(deliveryMen("小李"), 1);
    EXPECT_EQ(deliveryMen("老王"), 1);
    EXPECT_EQ(box->ListCount(), 2);
    EXPECT_EQ(rowCount("BS_Base"), baseRows + 1);
}

TEST_F(DropDownAddTest, NothingJoinsWithoutAValueOrWithoutAutoAdd) {
    // Three ways to add nothing: an empty text, a list bound without joining, and a box that has
    // no list. During the last save the first box still holds 小张, which must not join either.
    box->setText("");
    ASSERT_TRUE(db.SaveDB(true, 0));
    box->BindComboList("Select Item1 From BS_Base Where cType='送货人'", QStringLiteral("cType:送货人"), "Item1",
                       "cType='送货人'", false, &Conn);
    box->setText("小张");
    ASSERT_TRUE(db.SaveDB(true, 0));
    iTDB* plain = addBox("cCode");
    plain->setText("小赵");
    ASSERT_TRUE(db.SaveDB(true, 0));
    EXPECT_EQ(rowCount("BS_Base"), baseRows);
}

TEST_F(SaveTest, DelRsDeletesOnlyTheRecordWithTheId) {
    Conn.execute("insert into T_Bind (cName) values ('甲'), ('乙')");
    const int first = Conn.scalar("Select Min(ID) from T_Bind").toInt();
    open();
    // An id without a record returns false and deletes nothing, not even the current row.
    EXPECT_FALSE(db.DelRs(first + 99));
    EXPECT_EQ(rowCount("T_Bind"), 2);
    EXPECT_TRUE(db.DelRs(first));
    EXPECT_EQ(rowCount("T_Bind"), 1);
    EXPECT_EQ(Conn.scalar("Select cName from T_Bind").toString(), QStringLiteral("乙"));
}

TEST_F(SaveTest, CkRepeatRsGivesTheFirstMatchingIdOrZero) {
    Conn.execute("insert into T_Bind (cName) values ('甲'), ('乙')");
    const int second = Conn.scalar("Select Max(ID) from T_Bind").toInt();
    // SqlStr turns the text into a quoted SQL literal, which the condition needs because it is
    // passed on as plain SQL.
    EXPECT_EQ(db.CkRepeatRs("T_Bind", "cName=" + Module1::SqlStr("乙")), second);
    EXPECT_EQ(db.CkRepeatRs("T_Bind", "cName=" + Module1::SqlStr("丙")), 0);
}

// A document form: year, month and partner in the tree.
class TreeStepTest : public BoundFormTest {
protected:
    // The form has a box for each level of the tree path, and InitListBar names their fields in
    // the order of the levels. Its second argument makes SaveDB keep the tree up to date; the fake
    // tree writes down the calls it gets.
    void SetUp() override {
        BoundFormTest::SetUp();
        year = addBox("YDSort");
        month = addBox("MDSort");
        partner = addBox("cName");
        open();
        db.InitListBar(&tree, true, "YDSort,MDSort,cName", "fclose,fclose,item");
    }
    // Sets the three levels of the path, from the top down.
    void fill(const char* y, const char* m, const char* p) {
        year->setText(y);
        month->setText(m);
        partner->setText(p);
    }
    FakeTree tree;
    iTDB* year = nullptr;
    iTDB* month = nullptr;
    iTDB* partner = nullptr;
};

TEST_F(TreeStepTest, ANewRecordAddsItsPathAndSelectsIt) {
    EXPECT_EQ(tree.fields, "YDSort,MDSort,cName");
    fill("2012", "06", "李");
    ASSERT_TRUE(db.SaveDB(true, 0));
    // A node key joins the levels by underscores, each led by the letter of its level: 2012, 06
    // and 李 give A2012_B06_C李. The node has to be added before it can be selected.
    EXPECT_EQ(tree.log, (QStringList{"AddNode(YDSort,MDSort,cName;fclose,fclose,item)", "Select(A2012_B06_C李)"}));
    EXPECT_TRUE(tree.ckNode("A2012_B06_C李"));
}

TEST_F(TreeStepTest, AnEditMovesTheNodeOnlyWhenItsPathChanged) {
    fill("2012", "06", "李");
    ASSERT_TRUE(db.SaveDB(true, 0));
    const int id = db.EditID;
    // Drops the calls made for the new record, so that the log shows the edit alone.
    tree.log.clear();

    ASSERT_TRUE(db.SaveDB(false, id));
    EXPECT_EQ(tree.log, QStringList{"Select(A2012_B06_C李)"});

    tree.log.clear();
    // A new month changes the path. The keys of the old path, from the year down, are given up
    // first, then the new path is added and selected.
    month->setText("07");
    ASSERT_TRUE(db.SaveDB(false, id));
    EXPECT_EQ(tree.log, (QStringList{"DelNodeArray(A2012 A2012_B06 A2012_B06_C李)",
                                     "AddNode(YDSort,MDSort,cName;fclose,fclose,item)", "Select(A2012_B07_C李)"}));
    // The month has no record left, so its own node has to go and not just the leaf below it.
    EXPECT_FALSE(tree.ckNode("A2012_B06"));
    EXPECT_TRUE(tree.ckNode("A2012_B07_C李"));
}

TEST_F(TreeStepTest, WithoutUpdateTheTreeIsLeftAlone) {
    // Replaces the setting made in SetUp, so this save must neither add nor select a node.
    db.InitListBar(&tree, false, "YDSort,MDSort,cName", "fclose,fclose,item");
    fill("2012", "06", "李");
    ASSERT_TRUE(db.SaveDB(true, 0));
    EXPECT_TRUE(tree.log.isEmpty());
}

}  // namespace
