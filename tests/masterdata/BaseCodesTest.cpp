// Base codes: storing a value (empty and repeated values refused, values trimmed,
// kinds and values bound), deleting one, the form's tree of kinds and grid of
// values, its add and edit dialog, and the values reaching the drop-downs.
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "masterdata/BaseCodes.h"
#include "masterdata/FrmBase.h"
#include "masterdata/PartnerDialogs.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using masterdata::BaseCodeStatus;

// Seeds a kind of one column and a kind of two, then gives the tests two ways of looking: stored()
// reads the table, listed() reads the grid. Comparing the two shows whether the form and the
// database agree after a save or a delete.
class BaseCodesTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Set before a test builds its form, so the form already finds this value in its
        // constructor.
        CurUserQx = Module1::AllQxString();
        // The doubled quote is SQL's way to write one, so the kind is stored as 颜色's. Its quote
        // runs through the lookups, saves and tree clicks below, and ItemCols 2 gives this kind
        // its second value column.
        Conn.execute("Insert into BaseType (cType, FrmTable, Row, ItemCols) values ('颜色''s', 'FrmBase', 10, 2)");
        // stored() orders by ID, so the order of these rows is the order the tests expect: 上海
        // before 杭州.
        Conn.execute("Insert into BS_Base (cType, Item1, item2) values ('国家地区', '上海', ''), "
                     "('国家地区', '杭州', ''), ('颜色''s', '红', 'R')");
    }
    void TearDown() override {
        // The form goes before the base fixture is torn down; left to the unique_ptr it would live
        // on until the fixture's destructor, after TearDown.
        form.reset();
        ProgramFolderTest::TearDown();
    }
    // Reads the table past the form, one text per row as "Item1|item2". An empty second value
    // leaves the bar at the end, as in "上海|".
    QStringList stored(const QString& kind) {
        QStringList out;
        platform::Recordset rs;
        rs.open("Select Item1, item2 from BS_Base where cType=? order by ID", Conn, {kind});
        for (; !rs.eof(); rs.moveNext()) out << rs.text("Item1") + "|" + rs.text("item2");
        return out;
    }
    void choose(const QString& kind) {
        QTreeWidget* tree = form->ListBar1->TreeView1();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) != kind) continue;
            // Selecting and clicking are done as two steps, so the node is the tree's current one
            // by the time the form handles NodeClick.
            form->ListBar1->SelectItem(tree->topLevelItem(i));
            emit form->ListBar1->NodeClick(tree->topLevelItem(i));
            return;
        }
        // This marks the test as failed but does not stop it; the lines after the call still run,
        // with the earlier choice in place.
        ADD_FAILURE() << "no kind " << kind.toStdString();
    }
    QStringList listed() const {
        QStringList out;
        const clsVsGrid& g = form->clsGrid;
        // Row 0 is the header, and the grid may hold more rows than values, so the first row
        // without an ID in column 0 ends the list. Column 3 exists just for kinds with a second
        // value: "红|R" there, plain "上海" elsewhere.
        for (int r = 1; r < g.Rows() && !g.TextMatrix(r, 0).isEmpty(); ++r)
            out << g.TextMatrix(r, 2) + (g.Cols() > 3 ? "|" + g.TextMatrix(r, 3) : QString());
        return out;
    }
    // The tests read grid and table straight after this call, so they need the action, with any
    // dialog it opens, to be finished when trigger returns.
    void press(const QString& key) { form->clsBar.Button(key)->trigger(); }

    std::unique_ptr<FrmBase> form;
    platform::ScriptedMessages messages;
};

// The cases build on one another: the last is refused because the one before it stored the same
// value, so their order matters.
TEST_F(BaseCodesTest, SavingRefusesEmptyAndRepeatedValuesAndStoresThemTrimmed) {
    platform::Recordset rs;
    rs.open("Select * from BS_Base Order By cType,Item1", Conn);
    const struct {
        const char* kind;
        const char* value;
        BaseCodeStatus status;
        const char* message;
    } cases[] = {
        {"国家地区", "  ", BaseCodeStatus::EmptyValue, "资料项目不能为空,请输入数据！"},
        {"国家地区", " 上海 ", BaseCodeStatus::Repeated, "资料项目：上海 在数据库里已经存在相同，请重新输入！"},
        {"行业信息", "上海", BaseCodeStatus::Saved, ""},  // the same value under another kind
        {"国家地区", " 苏州 ", BaseCodeStatus::Saved, ""},
        {"颜色's", "O'Neil 蓝", BaseCodeStatus::Saved, ""},
        {"颜色's", "O'Neil 蓝", BaseCodeStatus::Repeated, "资料项目：O'Neil 蓝 在数据库里已经存在相同，请重新输入！"},
    };
    for (const auto& c : cases) {
        // The flag true adds a row. The second value " x " carries blanks too, and must come back
        // from the table as "x".
        const auto out = masterdata::SaveBaseCode(rs, true, QString::fromUtf8(c.kind), QString::fromUtf8(c.value), " x ");
        EXPECT_EQ(out.status, c.status) << c.kind << c.value;
        EXPECT_EQ(out.message, QString::fromUtf8(c.message));
    }
    // The two refused cases left no row: 上海 still stands once, with its old empty second value,
    // and the blank value is absent.
    EXPECT_EQ(stored("国家地区"), (QStringList{"上海|", "杭州|", "苏州|x"}));
    EXPECT_EQ(stored("行业信息"), QStringList{"上海|x"});
    EXPECT_EQ(stored("颜色's"), (QStringList{"红|R", "O'Neil 蓝|x"}));

    // Editing one value into another of its kind is refused; keeping it is not.
    rs.requery();
    // An edit changes the row the recordset stands on, so 杭州 has to be found first.
    ASSERT_TRUE(rs.find("Item1='杭州'"));
    EXPECT_EQ(masterdata::SaveBaseCode(rs, false, "国家地区", "上海", "").status, BaseCodeStatus::Repeated);
    // The row being edited must not count as its own repeat, otherwise changing just the second
    // value from "" to "y" would be refused.
    EXPECT_EQ(masterdata::SaveBaseCode(rs, false, "国家地区", "杭州", "y").status, BaseCodeStatus::Saved);
    EXPECT_EQ(stored("国家地区"), (QStringList{"上海|", "杭州|y", "苏州|x"}));
}

// Each value carries its kind's name, such as 送货人-值, so a list filled from the wrong kind shows by
// the prefix.
TEST_F(BaseCodesTest, ValuesOfEachKindReachTheDropDowns) {
    for (const char* kind : {"国家地区", "行业信息", "计量单位", "类型", "规格", "次分类别", "送货人", "公司部门",
                             "财务经办人", "颜色's"})
        Conn.execute("Insert into BS_Base (cType, Item1) values (?, ?)",
                     {QString::fromUtf8(kind), QString::fromUtf8(kind) + "-值"});
    // This loop runs over what CodeKinds returns, so a kind added there without an insert above
    // makes the test fail.
    for (const masterdata::CodeKind& kind : masterdata::CodeKinds())
        EXPECT_TRUE(masterdata::BaseCodeValues(kind.name).contains(kind.name + "-值")) << kind.name.toStdString();
    // The first three units are not inserted here; the test counts on their being there already.
    // The expected order is by code point: 公 U+516C, 码 U+7801, 米 U+7C73, 计 U+8BA1.
    EXPECT_EQ(masterdata::BaseCodeValues("计量单位"), (QStringList{"公斤", "码", "米", "计量单位-值"}));
    EXPECT_EQ(masterdata::KindItemCols("颜色's"), 2);
    // A kind nobody defined counts as having one value column; it is no error.
    EXPECT_EQ(masterdata::KindItemCols("没有的类别"), 1);

    FrmBGuestAdd customer;
    customer.Load();
    // The two seeded places and the new value merge into one sorted list, in which 国 U+56FD falls
    // between 上 U+4E0A and 杭 U+676D.
    EXPECT_EQ(customer.Box("areaCode")->Items(), (QStringList{"上海", "国家地区-值", "杭州"}));
    EXPECT_EQ(customer.Box("areaCode")->Text(), "");  // filling the list chooses nothing
    FrmBSupplierAdd supplier;
    supplier.Load();
    EXPECT_EQ(supplier.Box("TradeCode")->Items(), QStringList{"行业信息-值"});
}

TEST_F(BaseCodesTest, TreeListsTheKindsAndAClickListsTheValues) {
    form = std::make_unique<FrmBase>();
    EXPECT_EQ(form->windowTitle(), "基础资料");
    QTreeWidget* tree = form->ListBar1->TreeView1();
    // The kind stored in BaseType with Row 10 makes the tenth node and stands last, at index 9.
    ASSERT_EQ(tree->topLevelItemCount(), 10);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "计量单位");
    EXPECT_EQ(tree->topLevelItem(9)->text(0), "颜色's");
    // Before a kind is clicked there is nothing to list, and nothing for the edit button to work
    // on.
    EXPECT_EQ(listed(), QStringList());
    EXPECT_FALSE(form->clsBar.Button("edit")->isEnabled());

    choose("国家地区");
    EXPECT_EQ(form->clsGrid.Cols(), 3);
    EXPECT_EQ(listed(), (QStringList{"上海", "杭州"}));
    EXPECT_TRUE(form->clsBar.Button("edit")->isEnabled());
    choose("颜色's");
    EXPECT_EQ(form->clsGrid.Cols(), 4);
    EXPECT_EQ(form->clsGrid.TextMatrix(0, 3), "项目值");
    EXPECT_EQ(listed(), QStringList{"红|R"});
    // Going back from a kind with two values has to take the fourth column away again; a grid that
    // could just grow would pass the steps before this one.
    choose("国家地区");
    EXPECT_EQ(form->clsGrid.Cols(), 3);

    // A kind with more values than the grid's rows shows them all.
    for (int i = 0; i < 60; ++i)
        Conn.execute("Insert into BS_Base (cType, Item1) values ('送货人', ?)", {QString("人%1").arg(i, 2, 10, QChar('0'))});
    // The rows went in through the connection, past the form, so its recordset is read again
    // before the click.
    form->RsBase.requery();
    choose("送货人");
    EXPECT_EQ(listed().size(), 60);
    // The numbers are padded to two digits, 人00 to 人59, so sorting by name and sorting by ID both
    // put 人59 last.
    EXPECT_EQ(listed().last(), "人59");
}

TEST_F(BaseCodesTest, DialogAddsToTheChosenKindAndEditsKeepTheSecondValue) {
    form = std::make_unique<FrmBase>();
    choose("颜色's");
    platform::ScriptedDialogs dialogs;
    // The driver runs while the dialog is open, inside press("new"). It goes through three
    // attempts in a single opening: a refused one, an accepted one and one for another kind.
    dialogs.on("FrmBaseAdd", [&](QDialog& d) {
        auto& add = static_cast<FrmBaseAdd&>(d);
        EXPECT_EQ(add.windowTitle(), "添加基础资料");
        EXPECT_EQ(add.cboType->Text(), "颜色's");
        EXPECT_TRUE(add.txtItem2->isEnabled());
        add.txtItem1->setText("红");
        add.cmdOK->click();
        EXPECT_EQ(messages.last().text, "资料项目：红 在数据库里已经存在相同，请重新输入！");
        add.txtItem1->setText(" 蓝 ");
        add.txtItem2->setText("B");
        add.cmdOK->click();
        EXPECT_EQ(add.txtItem1->Text(), "");  // ready for the next value of the kind
        // A value of another kind is stored but not shown.
        add.cboType->setText("国家地区");
        // Setting the text does not stand in for a user's choice, so the signal is sent by hand.
        // The dialog then switches the second box off, as 国家地区 has one value column.
        emit add.cboType->Click();
        EXPECT_FALSE(add.txtItem2->isEnabled());
        add.txtItem1->setText("宁波");
        add.cmdOK->click();
        // Adding leaves the dialog open for further values, so the driver has to close it before
        // press can return.
        d.reject();
    });
    press("new");
    EXPECT_EQ(listed(), (QStringList{"红|R", "蓝|B"}));
    EXPECT_EQ(stored("国家地区"), (QStringList{"上海|", "杭州|", "宁波|"}));

    // Editing the first value keeps its stored second value.
    form->clsGrid.Row(1);
    // The signal hands over the ID from column 0, which tells the form which record the edit is
    // about.
    emit form->clsGrid.ItemClick(1, 2, form->clsGrid.TextMatrix(1, 0).toInt());
    dialogs.on("FrmBaseAdd", [&](QDialog& d) {
        auto& edit = static_cast<FrmBaseAdd&>(d);
        EXPECT_EQ(edit.windowTitle(), "修改基础资料");
        EXPECT_EQ(edit.cmdOK->text(), "确认(&OK)");
        EXPECT_EQ(edit.txtItem2->Text(), "R");
        edit.txtItem1->setText("大红");
        edit.cmdOK->click();
    });
    press("edit");
    EXPECT_EQ(stored("颜色's"), (QStringList{"大红|R", "蓝|B"}));
    EXPECT_EQ(listed(), (QStringList{"大红|R", "蓝|B"}));

    // Edited into another kind, the value leaves this kind's list.
    dialogs.on("FrmBaseAdd", [&](QDialog& d) {
        auto& edit = static_cast<FrmBaseAdd&>(d);
        edit.cboType->setText("国家地区");
        edit.cmdOK->click();
    });
    press("edit");
    EXPECT_EQ(listed(), QStringList{"蓝|B"});
    // The edited row keeps its ID, and it was seeded before 宁波 was added, so ordering by ID puts
    // 大红 ahead of 宁波. Its second value R moves along, although the new kind shows no column for
    // it.
    EXPECT_EQ(stored("国家地区"), (QStringList{"上海|", "杭州|", "大红|R", "宁波|"}));
}

TEST_F(BaseCodesTest, TheDialogOpensInTheValueBoxAndReturnsThereForTheNext) {
    form = std::make_unique<FrmBase>();
    choose("颜色's");
    platform::ScriptedDialogs dialogs;
    // The widget with the focus may be an inner part of a control, so it is traced back to the
    // iTDB control that owns it before comparing.
    const auto focused = [&](QDialog& d) { return iTDB::owning(d.focusWidget()); };
    // Types into whatever holds the focus instead of naming a box, so a focus left in the wrong
    // place sends the text astray and the grid check fails.
    const auto keys = [&](const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    dialogs.on("FrmBaseAdd", [&](QDialog& d) {
        auto& add = static_cast<FrmBaseAdd&>(d);
        // Qt gives the keyboard focus to widgets of the active window, so the dialog is activated
        // and the pending events are handled before the focus is asked for.
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();
        EXPECT_EQ(focused(d), add.txtItem1);
        keys("Blue");  // Enter presses the add button
        EXPECT_EQ(focused(d), add.txtItem1);
        keys("Grey");
        // A repeated value is refused with the focus in the box that was wrong.
        add.txtItem2->SetFocus();
        add.txtItem1->setText("Grey");
        // The focus was moved to the second box beforehand, so finding it in the first one
        // afterwards proves that the refusal moved it.
        add.cmdOK->click();
        EXPECT_EQ(messages.last().text, "资料项目：Grey 在数据库里已经存在相同，请重新输入！");
        EXPECT_EQ(focused(d), add.txtItem1);
        d.reject();
    });
    press("new");
    EXPECT_EQ(listed(), (QStringList{"红|R", "Blue|", "Grey|"}));

    // Editing opens in the value box too.
    form->clsGrid.Row(1);
    emit form->clsGrid.ItemClick(1, 2, form->clsGrid.TextMatrix(1, 0).toInt());
    dialogs.on("FrmBaseAdd", [&](QDialog& d) {
        EXPECT_EQ(focused(d), static_cast<FrmBaseAdd&>(d).txtItem1);
        d.reject();
    });
    press("edit");
    EXPECT_EQ(dialogs.shown(), (QStringList{"FrmBaseAdd", "FrmBaseAdd"}));
}

TEST_F(BaseCodesTest, DeleteRemovesTheValueOrSaysItWasGoneAndReloads) {
    form = std::make_unique<FrmBase>();
    choose("国家地区");
    form->clsGrid.Row(1);
    emit form->clsGrid.ItemClick(1, 2, form->clsGrid.TextMatrix(1, 0).toInt());
    // No answer is queued for the question, so the test relies on the scripted default being the
    // one that confirms.
    press("del");
    EXPECT_EQ(messages.last().text, "确定要删除该记录吗!");
    EXPECT_EQ(listed(), QStringList{"杭州"});
    EXPECT_EQ(stored("国家地区"), QStringList{"杭州|"});

    // Another workstation removed it first: nothing is reported as deleted.
    Conn.execute("Delete from BS_Base where Item1='杭州'");
    form->clsGrid.Row(1);
    emit form->clsGrid.ItemClick(1, 2, form->clsGrid.TextMatrix(1, 0).toInt());
    // Cleared so that the count below covers this attempt alone: the question, then the notice
    // that the value was gone.
    messages.clear();
    press("del");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.last().text, "该资料项目已经不存在,没有删除任何记录,列表已重新载入！");
    EXPECT_EQ(listed(), QStringList());
    // No stored value has the ID 0, so there is nothing to remove and the result is false.
    EXPECT_FALSE(masterdata::DeleteBaseCode(0));
}

}  // namespace
