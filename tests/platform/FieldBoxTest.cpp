/*
 * Exercises the iTDB form field from outside: its defaults, the text each kind of entry gives
 * back, its drop-down list, its signals, focus, locking and the binding of a list to a query. A
 * test picks the kind with setiType where it needs one, fills the box and reads Text() back. The
 * click and type helpers send events straight to the inner widget that editor() returns, so no
 * real mouse or keyboard takes part. Only the last test uses the database, through the shared
 * Conn.
 */
#include "core/Globals.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Clicks a tick box on its indicator, at its left end.
void click(QWidget* w) {
    // Half the height serves as x too, so a box 200 wide and 20 high is hit at (10, 10) and not at
    // its middle, which may lie beyond the indicator and its label.
    const QPointF at(w->height() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    // The release names the left button but lists none as still held; a check box toggles on the
    // release, not on the press.
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void type(QWidget* w, const QString& text) {
    // A line edit inserts the event's text, so the fixed Key_X does not limit what can be typed.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, {}, text);
    QApplication::sendEvent(w, &key);
}

TEST(FieldBoxTest, ABoxTheFormLeavesAloneHasTheDefaultsTheBindingReliesOn) {
    iTDB box;
    EXPECT_TRUE(box.IsAllowNull());
    EXPECT_TRUE(box.IsSave());
    EXPECT_TRUE(box.IsClear());
    EXPECT_FALSE(box.IsCheckRepeat());
    EXPECT_FALSE(box.IsCheckRepeatSelf());
    EXPECT_EQ(box.findstyle(), 1);  // like
    EXPECT_EQ(box.LinkCode(), 1);   // " and "
    EXPECT_EQ(box.FName(), QString());
    EXPECT_EQ(box.FType(), iTDB::TextValue);
    EXPECT_EQ(box.iType(), iTDB::TextBox);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(box.editor()));
}

TEST(FieldBoxTest, EachKindOfEntryHoldsItsValueAsText) {
    // "set" and "read" differ where the entry normalises: "-1" and "是" come back as "1", an empty
    // check box as "0", "2012-6-26" as "2012/06/26" and a text that is no date as empty.
    const struct {
        const char* name;
        int iType;
        int comboStyle;
        const char* set;
        const char* read;
    } cases[] = {
        {"text", iTDB::TextBox, 0, " 棉布 ", " 棉布 "},
        {"free drop-down", iTDB::DropDown, 0, "不在列表", "不在列表"},
        {"list-only drop-down, listed", iTDB::DropDown, iTDB::ListOnly, "乙", "乙"},
        {"list-only drop-down, nothing", iTDB::DropDown, iTDB::ListOnly, "", ""},
        {"check box on", iTDB::CheckBox, 0, "1", "1"},
        {"check box -1", iTDB::CheckBox, 0, "-1", "1"},
        {"check box 是", iTDB::CheckBox, 0, "是", "1"},
        {"check box off", iTDB::CheckBox, 0, "0", "0"},
        {"check box empty", iTDB::CheckBox, 0, "", "0"},
        {"date box ticked", iTDB::DateBox, 0, "2012-6-26", "2012/06/26"},
        {"date box emptied", iTDB::DateBox, 0, "", ""},
        {"date box given no date", iTDB::DateBox, 0, "明天", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iTDB box;
        box.setiType(c.iType);
        box.setComboStyle(c.comboStyle);
        box.AddItem("甲");
        box.AddItem("乙");
        // The text goes in last; set earlier, 乙 would meet a list-only box that does not hold it
        // yet.
        box.setText(QString::fromUtf8(c.set));
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.read));
    }
}

TEST(FieldBoxTest, AListOnlyBoxKeepsAStoredValueItsListLacks) {
    iTDB box;
    box.setiType(iTDB::DropDown);
    box.setComboStyle(iTDB::ListOnly);
    box.AddItem("甲");
    box.setText("旧值");
    EXPECT_EQ(box.Text(), QStringLiteral("旧值"));
    // 甲 has index 0, so the unlisted value is expected as an added item at index 1.
    EXPECT_EQ(box.ListIndex(), 1);
    // Index -1 selects nothing: the text empties, but the added item stays and the count remains
    // 2.
    box.setListIndex(-1);
    EXPECT_EQ(box.Text(), QString());
    EXPECT_EQ(box.ListCount(), 2);
}

TEST(FieldBoxTest, ClearEmptiesTheListButNotWhatWasTyped) {
    iTDB box;
    box.setiType(iTDB::DropDown);
    box.AddItem("甲");
    box.setText("自己输入");
    box.Clear();
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(box.Text(), QStringLiteral("自己输入"));
}

TEST(FieldBoxTest, ChangingTheKindKeepsTheListAndTheValueItCanHold) {
    iTDB box;
    box.AddItem("甲");
    // All three kinds can hold this spelling, which is also the one the date box writes, so it
    // must survive both changes.
    box.setText("2012/06/26");
    box.setiType(iTDB::DateBox);
    EXPECT_EQ(box.Text(), "2012/06/26");
    // The date edit sits inside the widget editor() returns, so it is looked up among the
    // children.
    EXPECT_TRUE(qobject_cast<QDateEdit*>(box.editor()->findChild<QDateEdit*>()));
    box.setiType(iTDB::DropDown);
    // 甲 was added while the box was still a text box.
    EXPECT_EQ(box.Items(), QStringList{QStringLiteral("甲")});
    EXPECT_EQ(box.Text(), "2012/06/26");
}

TEST(FieldBoxTest, PickingFromTheListRaisesClickAndEveryChangeRaisesChange) {
    iTDB box;
    box.setiType(iTDB::DropDown);
    box.setComboStyle(iTDB::ListOnly);
    box.AddItem("甲");
    box.AddItem("乙");
    int clicks = 0, changes = 0;
    QObject::connect(&box, &iTDB::Click, [&] { ++clicks; });
    QObject::connect(&box, &iTDB::Change, [&] { ++changes; });
    auto* combo = qobject_cast<QComboBox*>(box.editor());
    ASSERT_TRUE(combo);
    // Stands in for a user's pick: Qt sends activated for a choice by the user, not when code sets
    // the index.
    emit combo->activated(1);
    EXPECT_EQ(clicks, 1);
    box.setText("乙");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(FieldBoxTest, ExitFocusEndsTheEditAndCanBeCalledByName) {
    QWidget form;
    auto* box = new iTDB(&form);
    auto* other = new QLineEdit(&form);
    box->setiType(iTDB::DateBox);
    box->setText("2012/06/26");
    form.show();
    // Keyboard focus needs an active window, so the form is shown and activated before SetFocus().
    QApplication::setActiveWindow(&form);
    box->SetFocus();
    int lost = 0;
    QObject::connect(box, &iTDB::LostFocus, [&] { ++lost; });
    // invokeMethod finds only methods known to the meta-object system and returns false otherwise.
    // On the same thread it calls directly, so the count is already up on the next line.
    ASSERT_TRUE(QMetaObject::invokeMethod(box, "ExitFocus"));
    EXPECT_EQ(lost, 1);
    EXPECT_NE(iTDB::owning(QApplication::focusWidget()), box);
    other->setFocus();
    EXPECT_EQ(iTDB::owning(other), nullptr);
}

TEST(FieldBoxTest, ALockedBoxShowsItsValueButTakesNoTyping) {
    iTDB box;
    box.setText("原值");
    box.setLocked(true);
    box.show();
    box.SetFocus();
    type(box.editor(), "x");
    EXPECT_EQ(box.Text(), QStringLiteral("原值"));
    box.setLocked(false);
    // The same key is accepted once unlocked, which shows that the lock refused the first one.
    type(box.editor(), "x");
    EXPECT_EQ(box.Text(), QStringLiteral("原值x"));

    box.setiType(iTDB::CheckBox);
    box.setLocked(true);
    // Starting from "0", the refused click must leave "0" and the accepted one must give "1".
    box.setText("0");
    QApplication::processEvents();  // lays the new entry out
    // click() takes its point from the widget's height, so it needs the geometry just laid out.
    click(box.editor());
    EXPECT_EQ(box.Text(), "0");
    box.setLocked(false);
    click(box.editor());
    EXPECT_EQ(box.Text(), "1");
}

class FieldBoxListTest : public testing_support::ProgramFolderTest {};

TEST_F(FieldBoxListTest, BindingAListFillsItAndKeepsWhatTheSaveNeeds) {
    // The 类型 row must be left out by the query, hence two items from three rows.
    Conn.execute("insert into BS_Base (cType, Item1) values ('送货人', '老王'), ('送货人', '小李'), ('类型', '棉')");
    iTDB box;
    box.setiType(iTDB::DropDown);
    box.BindComboList("Select Distinct Item1 From BS_Base Where cType='送货人' Order by Item1",
                      "cType:送货人", "Item1", "cType='送货人'", true, &Conn);
    EXPECT_EQ(box.ListCount(), 2);
    EXPECT_TRUE(box.Items().contains(QStringLiteral("老王")));
    // The table name is not an argument of its own; it occurs only in the query text and must be
    // taken from there.
    EXPECT_EQ(box.mComboTableName(), "BS_Base");
    EXPECT_EQ(box.mComboWhereSQL(), "cType='送货人'");
    EXPECT_EQ(box.mComboKeyField(), "Item1");
    EXPECT_EQ(box.mComboSaveField(), QStringLiteral("cType:送货人"));
    EXPECT_TRUE(box.mComboIsAutoSave());
    EXPECT_EQ(box.mComboAdoCn(), &Conn);
}

}  // namespace
