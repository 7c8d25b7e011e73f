// The customer and supplier lists with their add, edit and find dialogs: adding
// and editing through the bound boxes, the required and repeat refusals, find,
// delete, the tree narrowing the list, export and import, and the import right.
#include "core/Globals.h"
#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "core/ModStart.h"
#include "framework/FrmSysInExcel.h"
#include "framework/ListBar.h"
#include "masterdata/PartnerDialogs.h"
#include "masterdata/PartnerListForm.h"
#include "platform/Connection.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintDialogs.h"
#include "printing/FrmPrintCol.h"
#include "tests/printing/PrintFixture.h"
#include "tests/printing/ReportPrint.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

using Fields = std::vector<std::pair<const char*, const char*>>;

// With FABRIC_SCREENSHOT_DIR set (run under xvfb-run with QT_QPA_PLATFORM=xcb),
// keeps a picture of the window as the screen shows it.
void keepScreenshot(QWidget& window, const char* name) {
    // Without the variable the function returns before it shows anything, so an ordinary run
    // writes no picture.
    const QByteArray dir = qgetenv("FABRIC_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    window.show();
    window.raise();
    window.activateWindow();
    // Runs the event loop for 600 ms so that the window is shown, raised and painted before the
    // grab. A grab straight after show() could catch it still blank.
    QEventLoop settle;
    QTimer::singleShot(600, &settle, &QEventLoop::quit);
    settle.exec();
    QPixmap shot = window.screen()->grabWindow(window.winId());
    // Where the platform cannot read the screen the pixmap comes back null; the widget then draws
    // itself into the picture instead.
    if (shot.isNull()) shot = window.grab();
    EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name))));
}

// Shared ground for the tests: three customers, a signed-in user and scripted message boxes. Each
// test builds its form itself, after it has arranged the rows or the rights the form is to meet.
class PartnerListTest : public testing_support::ProgramFolderTest {
protected:
    // The base SetUp comes first, then the globals and the rows. In the fresh table the three
    // customers take the IDs 1 to 3, which is why later queries use ID>3 to see only what a test
    // added.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        CurUserName = QStringLiteral("张经理");
        // C001 and C002 share a trade, C001 and C003 share an area. A filter on the trade alone,
        // or on trade and area together, therefore gives a different list.
        const char* rows[][6] = {{"C001", "恒丰纺织", "上海", "纺织", "李明", "021-6688"},
                                 {"C002", "锦绣布行", "杭州", "纺织", "陈芳", "0571-8123"},
                                 {"C003", "东方制衣", "上海", "服装", "赵强", "021-5566"}};
        // All three get grade 'A', so a test that searches by grade must first change one of them.
        for (const auto& r : rows)
            Conn.execute("insert into BS_Customer (CusCode, CusName, AreaCode, TradeCode, ContactPerson, Tel1, "
                         "CreditGrade) values (?, ?, ?, ?, ?, ?, 'A')",
                         {r[0], r[1], r[2], r[3], r[4], r[5]});
    }
    // The form is destroyed before the base class takes down what SetUp built. Left to the
    // member's own destructor it would outlive that step.
    void TearDown() override {
        list.reset();
        ProgramFolderTest::TearDown();
    }

    // Triggers the tool bar action directly. A dialog handler registered beforehand runs inside
    // this call, so the checks after it already see what the handler did.
    void press(const QString& key) { list->clsBar.Button(key)->trigger(); }
    // The codes and names the grid lists, in grid order, down to the first empty row.
    QStringList listed(int nameCol = 3) const {
        QStringList out;
        // Row 0 holds the headings. Column 0 is the record key that the tests hand to ItemClick;
        // it is the one to test for an empty row, because column 1 shows a row number even where
        // no record stands.
        for (int r = 1; r < list->clsGrid.Rows() && !list->clsGrid.TextMatrix(r, 0).isEmpty(); ++r)
            out << list->clsGrid.TextMatrix(r, 2) + "|" + list->clsGrid.TextMatrix(r, nameCol);
        return out;
    }
    // Reads the table itself rather than the grid, so a test can tell a saved record from one that
    // is merely shown. The cells of a row are joined with a bar, as in "C009|新客户"; no rows give an
    // empty list.
    QStringList stored(const QString& sql) {
        QStringList out;
        platform::Recordset rs;
        rs.open(sql, Conn);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << Module1::FieldText(rs.value(i));
            out << cells.join("|");
        }
        return out;
    }
    // Fills the dialog's boxes and presses its first button.
    static void fillAndSave(QDialog& d, const Fields& fields) {
        // The cast is unchecked: only dialogs derived from PartnerAddDialog may be passed in.
        auto& dialog = static_cast<PartnerAddDialog&>(d);
        // Boxes that are not named keep what they hold. The tests use this to correct one box
        // after a refusal and save again with the rest unchanged.
        for (const auto& [field, value] : fields) {
            iTDB* box = dialog.Box(QString::fromUtf8(field));
            // A failed ASSERT leaves this helper only: the button is not pressed, but the calling
            // handler goes on.
            ASSERT_NE(box, nullptr) << field;
            box->setText(QString::fromUtf8(value));
        }
        // click() runs the save before it returns, so a refusal can be read from messages right
        // after this call.
        dialog.cmdOK->click();
    }

    // Held by the base type, so that one fixture serves both the customer and the supplier list.
    std::unique_ptr<PartnerListForm> list;
    // Stands in for the message boxes: it keeps the texts shown and gives the answers queued with
    // answer(). With no answer queued a question counts as confirmed, which the delete test relies
    // on.
    platform::ScriptedMessages messages;
};

TEST_F(PartnerListTest, CustomerListLoadsWithItsTreeAndBrowseButtons) {
    list = std::make_unique<FrmBGuest>();
    EXPECT_EQ(list->objectName(), "FrmBGuest");
    EXPECT_EQ(list->windowTitle(), "客户管理");
    // 25 columns are numbered 0 to 24, so the heading checked at 24 is the last one.
    EXPECT_EQ(list->clsGrid.Cols(), 25);
    EXPECT_EQ(list->clsGrid.TextMatrix(0, 2), "客户编码");
    EXPECT_EQ(list->clsGrid.TextMatrix(0, 24), "信用天数");
    EXPECT_TRUE(list->clsGrid.ColHidden(0));
    EXPECT_EQ(listed(), (QStringList{"C001|恒丰纺织", "C002|锦绣布行", "C003|东方制衣"}));
    EXPECT_EQ(list->clsGrid.TextMatrix(1, 1), "1");
    for (const char* on : {"new", "find", "import", "export", "close", "edit", "del"})
        EXPECT_TRUE(list->clsBar.Button(on)->isEnabled()) << on;
    // A node key is "A" and the trade, then "_B" and the area. C002 with 纺织 and 杭州 gives A纺织_B杭州.
    EXPECT_NE(list->ListBar1->Node("A纺织_B杭州"), nullptr);
    EXPECT_NE(list->ListBar1->Node("A服装_B上海"), nullptr);

    // The side key opens the grid's column chooser.
    {
        // No handler is registered, so only the name of the opened dialog is recorded. The block
        // ends the scripting before the window is shown for its picture.
        platform::ScriptedDialogs dialogs;
        list->gsTBar->actions().front()->trigger();
        EXPECT_EQ(dialogs.shown(), QStringList{"FrmGridColset"});
    }

    list->resize(1100, 560);
    keepScreenshot(*list, "customer-list.png");
}

TEST_F(PartnerListTest, EmptyTableKeepsBlankNumberedRowsAndOnlyBrowseKeys) {
    // The rows must go before the form is made, since it loads its list while it is being built.
    Conn.execute("Delete from BS_Customer");
    list = std::make_unique<FrmBGuest>();
    // The count includes the heading row, so rows 1 to 99 are blank but numbered.
    EXPECT_EQ(list->clsGrid.Rows(), 100);
    EXPECT_EQ(list->clsGrid.TextMatrix(5, 1), "5");
    EXPECT_FALSE(list->clsBar.Button("edit")->isEnabled());
    EXPECT_FALSE(list->clsBar.Button("del")->isEnabled());
    // Edit and delete need a record to work on; export stays available for an empty list.
    EXPECT_TRUE(list->clsBar.Button("export")->isEnabled());
}

TEST_F(PartnerListTest, TreeNarrowsTheList) {
    list = std::make_unique<FrmBGuest>();
    // From the narrowest node to the widest: one trade and area, a whole trade, and the root,
    // whose key is the form's own name and which brings all customers back.
    const struct {
        const char* node;
        QStringList codes;
    } cases[] = {
        {"A服装_B上海", {"C003|东方制衣"}},
        {"A纺织", {"C001|恒丰纺织", "C002|锦绣布行"}},
        {"FrmBGuest", {"C001|恒丰纺织", "C002|锦绣布行", "C003|东方制衣"}},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* node = list->ListBar1->Node(c.node);
        ASSERT_NE(node, nullptr) << c.node;
        // Selecting the node and sending its signal by hand together stand for a mouse click.
        list->ListBar1->SelectItem(node);
        emit list->ListBar1->NodeClick(node);
        EXPECT_EQ(listed(), c.codes) << c.node;
    }
    // The last customer of an area deleted: the node stays and lists nothing.
    Conn.execute("Delete from BS_Customer where CusCode='C003'");
    // The customer was deleted by a statement the form knows nothing of, so its node is still
    // there. The click reads the table again, finds nothing and turns the edit key off.
    QTreeWidgetItem* node = list->ListBar1->Node("A服装_B上海");
    list->ListBar1->SelectItem(node);
    emit list->ListBar1->NodeClick(node);
    EXPECT_EQ(listed(), QStringList());
    EXPECT_FALSE(list->clsBar.Button("edit")->isEnabled());
}

TEST_F(PartnerListTest, AddingCustomersChecksRequiredAndRepeatedBoxes) {
    // No customer has this area yet; it can reach the dialog's choices only through the base data.
    Conn.execute("Insert into BS_Base (cType, Item1) values ('国家地区', '苏州')");
    list = std::make_unique<FrmBGuest>();
    platform::ScriptedDialogs dialogs;
    // Filled inside the handler and checked after press() has returned. The handler captures them
    // by reference, so they must be declared outside it.
    QStringList areas, notices;
    QString person;
    dialogs.on("FrmBGuestAdd", [&](QDialog& d) {
        auto& add = static_cast<FrmBGuestAdd&>(d);
        EXPECT_EQ(add.windowTitle(), "新建客户资料");
        // Box() is asked for areaCode here and for AreaCode in the edit test, and finds the box
        // either way: the case of the name does not matter.
        areas = add.Box("areaCode")->Items();
        // A new customer starts with the signed-in user, CurUserName, as the person in charge.
        EXPECT_EQ(add.Box("PersonCode")->Text(), "张经理");
        add.Box("cusCode")->setText("C004");
        add.Box("cusName")->setText("王's 布庄");
        add.Box("Tel1")->setText("0571-8888");
        keepScreenshot(add, "customer-dialog.png");
        // The name was filled for the picture only. It is emptied again so that the next save
        // meets a missing required box.
        add.Box("cusName")->setText("");
        // Required boxes in order: only the first empty one is reported.
        fillAndSave(d, {{"cusCode", "C009"}});
        notices << messages.last().text;
        // The same code and name as a stored customer.
        fillAndSave(d, {{"cusName", "恒丰纺织"}, {"areaCode", "苏州"}, {"TradeCode", "纺织"}, {"cusCode", "C001"}});
        // Kept at once, because last() gives only the newest message and the following save could
        // replace it.
        notices << messages.last().text;
        // Same code, another name, with a quote in it: stored.
        fillAndSave(d, {{"cusCode", " C001 "}, {"cusName", "王's 布庄"}, {"CreditMoney", "1234.5"}});
        // This save named no area or trade: both were still in their boxes from the refused try,
        // and the stored row below shows them. The blanks around " C001 " are gone there too.
        person = add.Box("PersonCode")->Text();
        EXPECT_EQ(add.Box("cusCode")->Text(), "");  // emptied for the next customer
        // Saving a new customer leaves the dialog open for the next one, so the handler closes it.
        d.reject();
    });
    press("new");
    EXPECT_TRUE(areas.contains("苏州"));
    EXPECT_EQ(notices, (QStringList{"客户名称不能为空，请输入数据!",
                                    "客户编号:C001\r\n客户名称:恒丰纺织，在数据库存在相同值，请重输入！"}));
    EXPECT_EQ(person, "张经理");
    // Exactly one row may come back: the two refused tries stored nothing. CreditDate was never
    // typed and reads 0.
    EXPECT_EQ(stored("Select CusCode, CusName, AreaCode, TradeCode, PersonCode, CreditMoney, CreditDate "
                     "from BS_Customer where ID>3"),
              QStringList{"C001|王's 布庄|苏州|纺织|张经理|1234.5|0"});
    // The new customer stands in the grid's first free row, its path in the tree.
    EXPECT_EQ(listed().last(), "C001|王's 布庄");
    // Three customers fill rows 1 to 3, so the new one stands in row 4. Column 22 is the credit
    // amount typed above.
    EXPECT_EQ(list->clsGrid.TextMatrix(4, 22), "1234.5");
    EXPECT_NE(list->ListBar1->Node("A纺织_B苏州"), nullptr);
}

// Another workstation holding the database past the time-out: the customer is
// not saved, the box says so in the program's words (no statement), and what was
// typed stays in the dialog for another try.
TEST_F(PartnerListTest, AddingWhileAnotherWorkstationHoldsTheDatabaseKeepsWhatWasTyped) {
    list = std::make_unique<FrmBGuest>();
    // A second connection to the same database file plays the other workstation, so the lock is a
    // real one.
    platform::Connection other;
    other.open(Conn.path(), ModStart::DatabasePassword());
    // The transaction holds the database for as long as the object lives. The pointer lets the
    // handler end it in the middle of the dialog.
    auto holding = std::make_unique<platform::Transaction>(other);
    // A short wait makes the blocked save give up soon. The value is set to 30 again once the
    // dialog has closed.
    Conn.setCommandTimeout(1);
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmBGuestAdd", [&](QDialog& d) {
        auto& add = static_cast<FrmBGuestAdd&>(d);
        // All boxes are filled properly, so only the held database can stop this save.
        fillAndSave(d, {{"cusCode", "C009"}, {"cusName", "新客户"}, {"areaCode", "上海"}, {"TradeCode", "纺织"}});
        EXPECT_EQ(messages.last().text, "无法完成操作：\n\n原因：数据库正被其他电脑使用,请稍后再试。");
        EXPECT_EQ(add.Box("cusName")->Text(), "新客户");
        EXPECT_EQ(add.Box("cusCode")->Text(), "C009");
        holding.reset();  // the other workstation is done
        // Pressed again without refilling: what is stored now is what stayed in the boxes.
        add.cmdOK->click();
        d.reject();
    });
    press("new");
    Conn.setCommandTimeout(30);
    // A single row shows that the blocked try left nothing behind.
    EXPECT_EQ(stored("Select CusCode, CusName from BS_Customer where ID>3"), QStringList{"C009|新客户"});
}

TEST_F(PartnerListTest, EditingWithoutChangingCodeAndNameSaves) {
    list = std::make_unique<FrmBGuest>();
    list->clsGrid.Row(2);
    // The signal carries the row, the column and the record key from the hidden column. Row 2 is
    // C002, which the edit key then opens.
    emit list->clsGrid.ItemClick(2, 2, list->clsGrid.TextMatrix(2, 0).toInt());
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmBGuestAdd", [&](QDialog& d) {
        auto& add = static_cast<FrmBGuestAdd&>(d);
        EXPECT_EQ(add.windowTitle(), "编缉客户资料");
        EXPECT_EQ(add.cmdOK->text(), "确定(&OK)");
        EXPECT_EQ(add.Box("cusName")->Text(), "锦绣布行");
        // Code and name are left as they are. The repeat check therefore meets the record's own
        // row, which must not count as a repeat.
        fillAndSave(d, {{"AreaCode", "宁波"}, {"Tel1", "0574-1"}});
    });
    press("edit");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmBGuestAdd"});
    EXPECT_EQ(stored("Select CusName, AreaCode, Tel1 from BS_Customer where CusCode='C002'"),
              QStringList{"锦绣布行|宁波|0574-1"});
    // The grid row is updated in place: row 2 shows the new area in column 4, and the list still
    // has three entries.
    EXPECT_EQ(list->clsGrid.TextMatrix(2, 4), "宁波");
    EXPECT_EQ(listed().size(), 3);
    EXPECT_NE(list->ListBar1->Node("A纺织_B宁波"), nullptr);
    EXPECT_NE(list->ListBar1->Node("A纺织_B杭州"), nullptr);  // the old node stays
}

TEST_F(PartnerListTest, FindListsWhatTheFilledBoxesSelect) {
    // Leaves C003 as the only customer without grade A, so that a search by grade has something to
    // leave out.
    Conn.execute("Update BS_Customer set CreditGrade='B' where CusCode='C003'");
    list = std::make_unique<FrmBGuest>();
    platform::ScriptedDialogs dialogs;
    // The name is matched in part: 布 finds 锦绣布行. The quoted value would select every row if it
    // were pasted into the condition as it stands, so an empty list is expected. No filled box
    // means no filter.
    const struct {
        Fields fields;
        QStringList expected;
    } cases[] = {
        {{{"CreditGrade", "A"}}, {"C001|恒丰纺织", "C002|锦绣布行"}},
        {{{"CusName", "布"}}, {"C002|锦绣布行"}},
        {{{"CusName", "x' or '1'='1"}}, {}},  // a quote stays part of the value
        {{}, {"C001|恒丰纺织", "C002|锦绣布行", "C003|东方制衣"}},
    };
    for (const auto& c : cases) {
        // Registered anew for each case, since the handler captures the case it belongs to.
        dialogs.on("FrmBGuestFind", [&](QDialog& d) {
            auto& find = static_cast<FrmBGuestFind&>(d);
            for (const auto& [field, value] : c.fields) find.Box(field)->setText(QString::fromUtf8(value));
            find.cmdOK->click();
        });
        press("find");
        // A failure prints FindSQL, the condition the search built.
        EXPECT_EQ(listed(), c.expected) << FindSQL.toStdString();
    }
    // After a search the list no longer follows a tree node, so none is left selected.
    EXPECT_EQ(list->ListBar1->TreeView1()->selectedItems().size(), 0);
    // Cancel leaves the list as it is.
    dialogs.on("FrmBGuestFind", [](QDialog& d) { d.reject(); });
    // Narrowed to one customer first. A cancelled search that reloaded everything would then show
    // three rows instead of one.
    list->ListBar1->SelectItem(list->ListBar1->Node("A服装"));
    emit list->ListBar1->NodeClick(list->ListBar1->Node("A服装"));
    press("find");
    EXPECT_EQ(listed(), QStringList{"C003|东方制衣"});
}

TEST_F(PartnerListTest, DeleteAsksThenRemovesRecordAndRow) {
    list = std::make_unique<FrmBGuest>();
    list->clsGrid.Row(1);
    emit list->clsGrid.ItemClick(1, 2, list->clsGrid.TextMatrix(1, 0).toInt());
    // Queued for the next question only; the later deletes are confirmed without an answer being
    // set.
    messages.answer(platform::MsgResult::Cancel);
    press("del");
    EXPECT_EQ(messages.last().text, "确定要删除该记录吗!");
    EXPECT_EQ(listed().size(), 3);
    // The refused delete left row 1 chosen, so the key can be pressed again without another click.
    press("del");
    EXPECT_EQ(listed(), (QStringList{"C002|锦绣布行", "C003|东方制衣"}));
    EXPECT_EQ(stored("Select CusCode from BS_Customer"), (QStringList{"C002", "C003"}));
    // The row that took its place is the chosen one: the next delete removes it.
    press("del");
    EXPECT_EQ(stored("Select CusCode from BS_Customer"), QStringList{"C003"});
    press("del");
    EXPECT_EQ(listed(), QStringList());
    EXPECT_FALSE(list->clsBar.Button("del")->isEnabled());
}

// The supplier dialog has no required box: a supplier without its full name, or
// with nothing typed at all, is stored.
TEST_F(PartnerListTest, ASupplierIsSavedWithoutItsFullName) {
    list = std::make_unique<FrmBSupplier>();
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmBSupplierAdd", [&](QDialog& d) {
        // From here on, only messages from the three saves can make the check below fail.
        messages.clear();
        fillAndSave(d, {{"spCode", "S07"}, {"spForShort", "华纺"}, {"spName", "  "}});
        fillAndSave(d, {{"spCode", "S08"}, {"spForShort", "永新"}});
        // The boxes were emptied by the save before, so this record is stored with nothing in it.
        fillAndSave(d, {});
        EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
        d.reject();
    });
    press("new");
    // IfNull makes a missing full name and an empty one read alike; the test does not tell them
    // apart.
    EXPECT_EQ(stored("Select spCode, spForShort, IfNull(spName, '') from BS_Supplier order by ID"),
              (QStringList{"S07|华纺|", "S08|永新|", "||"}));
    // The last entry is the blank supplier. It is listed because its row has a key in column 0,
    // although its code and short name are empty.
    EXPECT_EQ(listed(), (QStringList{"S07|华纺", "S08|永新", "|"}));
}

// A delete leaves the tree as it is: the trade and area nodes of the deleted
// partner stay, a click on them lists nothing, and they go when the form is
// opened again.
TEST_F(PartnerListTest, DeleteLeavesTheTreeNodesUntilTheFormIsOpenedAgain) {
    // A failed ASSERT leaves only the lambda; the test itself continues.
    const auto choose = [this](const char* key) {
        QTreeWidgetItem* node = list->ListBar1->Node(key);
        ASSERT_NE(node, nullptr) << key;
        list->ListBar1->SelectItem(node);
        emit list->ListBar1->NodeClick(node);
    };
    // Deletes whatever stands in row 1 of the present list, so choose() must first have narrowed
    // it to the intended customer.
    const auto deleteFirstListed = [this] {
        list->clsGrid.Row(1);
        emit list->clsGrid.ItemClick(1, 2, list->clsGrid.TextMatrix(1, 0).toInt());
        messages.answer(platform::MsgResult::Ok);
        press("del");
    };
    // The nodes of the three customers: two trades, and a trade and area pair for each customer.
    const char* keys[] = {"A纺织", "A纺织_B上海", "A纺织_B杭州", "A服装", "A服装_B上海"};
    list = std::make_unique<FrmBGuest>();
    choose("A纺织_B上海");
    deleteFirstListed();  // 恒丰纺织, the only customer of 纺织/上海
    choose("A服装_B上海");
    deleteFirstListed();  // 东方制衣, the only customer of 服装
    EXPECT_EQ(stored("Select CusCode from BS_Customer"), QStringList{"C002"});
    for (const char* key : keys) EXPECT_NE(list->ListBar1->Node(key), nullptr) << key;
    // The selection also stays, on a node that no longer has a customer.
    EXPECT_EQ(list->ListBar1->SelectItem(), list->ListBar1->Node("A服装_B上海"));
    EXPECT_EQ(listed(), QStringList());
    choose("A服装");
    EXPECT_EQ(listed(), QStringList());
    choose("A纺织");
    EXPECT_EQ(listed(), QStringList{"C002|锦绣布行"});

    // The new form is built before the old one is destroyed. Its tree comes from the table, where
    // only C002 is left, so only 纺织 with 杭州 appears.
    list = std::make_unique<FrmBGuest>();
    for (const char* gone : {"A纺织_B上海", "A服装", "A服装_B上海"}) EXPECT_EQ(list->ListBar1->Node(gone), nullptr) << gone;
    EXPECT_NE(list->ListBar1->Node("A纺织_B杭州"), nullptr);
}

TEST_F(PartnerListTest, SuppliersAddFindByShortNameAndRefuseARepeat) {
    // One entry of each kind: the trade box must offer 印染 alone and not the area 绍兴.
    Conn.execute("Insert into BS_Base (cType, Item1) values ('行业信息', '印染'), ('国家地区', '绍兴')");
    Conn.execute("Insert into BS_Supplier (spCode, spForShort, spName, TradeCode, AreaCode) "
                 "values ('S01', '华纺', '华东纺织有限公司', '印染', '绍兴')");
    list = std::make_unique<FrmBSupplier>();
    EXPECT_EQ(list->windowTitle(), "供应商资料");
    EXPECT_EQ(list->clsGrid.Cols(), 23);
    platform::ScriptedDialogs dialogs;
    QStringList trades;
    dialogs.on("FrmBSupplierAdd", [&](QDialog& d) {
        auto& add = static_cast<FrmBSupplierAdd&>(d);
        EXPECT_EQ(add.windowTitle(), "添加供应商资料");
        trades = add.Box("TradeCode")->Items();
        // The full name differs, yet the save is refused: for a supplier the code and the short
        // name decide what is a repeat.
        fillAndSave(d, {{"spCode", "S01"}, {"spForShort", "华纺"}, {"spName", "华纺二厂"}});
        EXPECT_EQ(messages.last().text, "供应商编号:S01\r\n供应商简称:华纺，在数据库存在相同值，请重输入！");
        // The code box still holds S01 from the refused try. With another short name the same code
        // is accepted.
        fillAndSave(d, {{"spForShort", "O'Neil 布业"}, {"spName", "全称"}, {"TradeCode", "印染"}});
        d.reject();
    });
    press("new");
    EXPECT_EQ(trades, QStringList{"印染"});
    EXPECT_EQ(stored("Select spCode, spForShort, RelationDate from BS_Supplier order by ID"),
              (QStringList{"S01|华纺|", "S01|O'Neil 布业|"}));

    // 商家简称 searches the short name, not the full name.
    dialogs.on("FrmBSupplierFind", [](QDialog& d) {
        auto& find = static_cast<FrmBSupplierFind&>(d);
        EXPECT_EQ(find.Box("spForShort")->Caption(), "商家简称:");
        // Only the short name contains this text; the full name stored for that supplier is 全称.
        find.Box("spForShort")->setText("O'Neil");
        find.cmdOK->click();
    });
    press("find");
    EXPECT_EQ(listed(), QStringList{"S01|O'Neil 布业"});
}

// A list exported to .xlsx comes back through the list's own import key.
TEST_F(PartnerListTest, ExportedListImportsBack) {
    list = std::make_unique<FrmBGuest>();
    // Must live until the import has read the file, since the folder is deleted with this object.
    QTemporaryDir files;
    const QString file = QDir(files.path()).filePath("客户.xlsx");
    {
        // Answers the export's file dialog only; the import sets up its own picker inside its
        // handler.
        platform::ScriptedFileDialogs pickers;
        pickers.answer(file);
        press("export");
    }
    ASSERT_TRUE(QFile::exists(file));
    Conn.execute("Delete from BS_Customer");
    // Table emptied and form rebuilt: whatever is listed or stored later can only have come from
    // the file.
    list = std::make_unique<FrmBGuest>();
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(list->ListBar1->Node("A纺织_B杭州"), nullptr);

    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSysInExcel", [&](QDialog& d) {
        auto& importer = static_cast<FrmSysInExcel&>(d);
        platform::ScriptedFileDialogs pickers;
        pickers.answer(file);
        importer.cmdOpen->click();
        QTreeWidget* tree = importer.ListBar1->TreeView1();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        // The fields of the sheet must be loaded before OK is pressed. The sheet is the single
        // top-level node of the importer's tree.
        ASSERT_TRUE(importer.LoadSourceFields(tree->topLevelItem(0)->text(0)));
        importer.cmdOK->click();
    });
    press("import");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(stored("Select CusCode, CusName, AreaCode, TradeCode, CreditGrade from BS_Customer order by CusCode"),
              (QStringList{"C001|恒丰纺织|上海|纺织|A", "C002|锦绣布行|杭州|纺织|A", "C003|东方制衣|上海|服装|A"}));
    EXPECT_EQ(listed().size(), 3);
    // The tree gets its nodes back without the form being opened again.
    EXPECT_NE(list->ListBar1->Node("A纺织_B杭州"), nullptr);
}

// The main window's print menus call SubPrint by name on the active list; the
// customer list prints under its print title, every partner on the page.
TEST_F(PartnerListTest, AListPrintsToPdfThroughItsSubPrint) {
    ShopTitle = QStringLiteral("泓岚布料店");
    for (auto* kind : {"FrmBGuest", "FrmBSupplier"}) {
        if (QString::fromUtf8(kind) == "FrmBGuest") list = std::make_unique<FrmBGuest>();
        else {
            // SetUp stores customers only, so the supplier list needs a row of its own to print.
            Conn.execute("insert into BS_Supplier (spCode, spName, spForShort) values ('S01', '华纺印染', '华纺')");
            list = std::make_unique<FrmBSupplier>();
        }
        const QString pdf = folder() + "/" + kind + ".pdf";
        platform::ScriptedDialogs dialogs;
        platform::ScriptedPrintDialogs printers;
        // The columns a shop prints on portrait paper: names stay on one line.
        dialogs.on("FrmPrintCol", printing_tests::tickColumns({"客户编码", "客户名称", "所属地区", "联系人",
                                                               "电话-1", "供应商编码", "供应商全称"}));
        printers.printTo(pdf);
        // Called by name through Qt's meta-object: the result is false if the form offers no such
        // method taking a bool. The call is direct within one thread, so it has finished when the
        // file is read.
        ASSERT_TRUE(QMetaObject::invokeMethod(list.get(), "SubPrint", Q_ARG(bool, true)));
        const QString text = printing_tests::pdfText(pdf);
        if (QString::fromUtf8(kind) == "FrmBGuest")
            EXPECT_TRUE(printing_tests::inOrder(text, {"泓岚布料店", "客户资料", "客户编码", "恒丰纺织", "锦绣布行", "东方制衣"}))
                << text.toStdString();
        else
            EXPECT_TRUE(printing_tests::inOrder(text, {"泓岚布料店", "供应商资料", "华纺印染"})) << text.toStdString();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    }
}

TEST_F(PartnerListTest, ImportNeedsTheEditRight) {
    // The same form is used before and after the right changes. It is judged when the key is
    // pressed, not when the form is built.
    CurUserQx = QStringLiteral("m2s1-S");
    list = std::make_unique<FrmBGuest>();
    platform::ScriptedDialogs dialogs;
    press("import");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "对不起，您没有该操作权限！");
    CurUserQx = QStringLiteral("m2s1-X");
    press("import");
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmSysInExcel"});
}

}  // namespace
