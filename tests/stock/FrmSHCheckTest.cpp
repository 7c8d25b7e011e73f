// The stock check driven as a user drives it: stock rows picked into a check,
// counted, saved, audited (the stock overwritten, emptied rows removed), and
// what the audit refuses or names first.
#include "core/FormHelpers.h"
#include "core/ModStart.h"
#include "framework/DocumentValue.h"
#include "framework/FrmResult.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "platform/Connection.h"
#include "platform/Grid.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/FrmSHCheck.h"
#include "stock/FrmSHCheckFind.h"
#include "stock/StockCheck.h"
#include "stock/StockPostings.h"
#include "tests/stock/StockFormsFixture.h"

#include <QAction>
#include <QPushButton>
#include <functional>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

using namespace stock_forms_test;

// These tests drive a FrmSHCheck through its toolbar, pick dialog and grid handlers, then read the
// result from both the form and the tables. A check goes from "new" through "selitem", cell edits
// and "save" to "apply", and only the last step writes to SH_Stock. Dialog handlers and message
// answers are queued before the press that needs them, because the dialog or question opens inside
// that press. The form and the assertions share the global Conn, so what the form stored can be
// queried straight away.
class FrmSHCheckTest : public StockFormTest {
protected:
    // Ticks the stock rows with these IDs in the pick list and confirms.
    void pickOnNextSelitem(const QList<qint64>& ids) {
        // The handler runs later, when the pick dialog opens, so it captures the IDs by value.
        // Call this before pressing "selitem".
        dialogs.on("FrmResult", [ids](QDialog& d) {
            auto& list = static_cast<FrmResult&>(d);
            for (qint64 id : ids) {
                // Rows in the pick list are keyed by the letter A followed by the stock ID, so
                // stock row 7 is found as "A7".
                QTreeWidgetItem* item = ModSub::FindListItem(list.ListView1, QStringLiteral("A%1").arg(id));
                // A failed ASSERT leaves only this handler: Command1 is then not clicked and the
                // pick is not confirmed.
                ASSERT_NE(item, nullptr) << id;
                item->setCheckState(0, Qt::Checked);
            }
            list.Command1->click();
        });
    }
    // Makes the cell current, puts the text in it and then calls the form's edit handler, so the
    // handler finds the grid already holding the typed text. The helper itself does not ask
    // clsGridMx_editQx whether the cell is open; a test of closed cells has to call that itself.
    static void edit(FrmSHCheck& f, int row, const char* key, const QString& text) {
        const int col = f.ColOf(key);
        // ColOf gives a negative column for an unknown key. The ASSERT ends this helper but not
        // the test that called it.
        ASSERT_GE(col, 0) << key;
        f.clsGridMx.Row(row);
        f.clsGridMx.Col(col);
        f.clsGridMx.TextMatrix(row, col, text);
        f.clsGridMx_EditGrid(text, row, col);
    }
    static QString cell(const FrmSHCheck& f, int row, const char* key) {
        return f.clsGridMx.TextMatrix(row, f.ColOf(key));
    }
    static void press(FrmSHCheck& f, const char* key) { f.clsBar.Button(QString::fromLatin1(key))->trigger(); }
    static bool on(FrmSHCheck& f, const char* key) { return f.clsBar.Button(QString::fromLatin1(key))->isEnabled(); }
    // Reads one stock row as fine code/pieces/quantity/price, so a row of 12 × 5 = 60 at price 10
    // reads "12/5/60/10". A deleted row reads "gone", which lets one string comparison cover both
    // changed and removed stock.
    static QString stockOf(qint64 id) {
        platform::Recordset rs;
        rs.open("Select * From SH_Stock Where ID=?", Conn, {id});
        if (rs.eof()) return QStringLiteral("gone");
        return QStringLiteral("%1/%2/%3/%4").arg(stock::plainNumber(rs.number("SMNum")), stock::plainNumber(rs.number("nNum")),
                                                  stock::plainNumber(rs.number("mNum")), stock::plainNumber(rs.number("Price")));
    }
    // A new check with the stock rows picked and saved.
    qint64 newCheck(FrmSHCheck& f, const QList<qint64>& ids,
                    const std::function<void()>& count = [] {}) {
        press(f, "new");
        pickOnNextSelitem(ids);
        press(f, "selitem");
        // The counting happens between picking and saving, while the form is still editing. The
        // default callback does nothing, which saves the picked lines without counted pieces.
        count();
        press(f, "save");
        // Callers compare this ID with 0 to learn whether the save went through.
        return f.clsBar.EditID();
    }
};

// The three rows take different paths through the audit: red gets a new fine code, blue a rounded
// quantity and a new price, and white is left uncounted.
TEST_F(FrmSHCheckTest, PickCountSaveAndAuditOverwritesTheStock) {
    const qint64 red = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    const qint64 blue = stockRow("棉类", "全棉布", "40S", "蓝", "G1", 50, 2, 100, 9);
    const qint64 white = stockRow("棉类", "全棉布", "40S", "白", "G1", 30, 1, 30, 9);
    FrmSHCheck f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("盘点单"));
    // The state is 0 before a check is opened, 1 while one is being edited and 2 once it is saved
    // and shown.
    EXPECT_EQ(f.clsBar.TBarState(), 0);
    EXPECT_FALSE(f.InfoState1->isVisible());
    EXPECT_TRUE(on(f, "new"));
    EXPECT_FALSE(on(f, "apply"));

    press(f, "new");
    EXPECT_EQ(f.clsBar.TBarState(), 1);
    EXPECT_EQ(f.txtMakeMan->Text(), QStringLiteral("ANN"));
    EXPECT_EQ(f.txtState->Text(), QStringLiteral("IN"));
    EXPECT_FALSE(f.txtRemark->Locked());
    // The side list is disabled during editing, so another check cannot be chosen there over
    // unsaved lines.
    EXPECT_FALSE(f.ListBar1->isEnabled());
    pickOnNextSelitem({red, blue, white});
    press(f, "selitem");
    // Book values copied; counted fine code and price start as the book ones.
    EXPECT_EQ(cell(f, 1, "shID").toLongLong(), red);
    EXPECT_EQ(cell(f, 1, "RmNum"), QStringLiteral("60"));
    EXPECT_EQ(cell(f, 1, "CSMNum"), QStringLiteral("12"));
    EXPECT_EQ(cell(f, 1, "CPrice"), QStringLiteral("10"));
    // Unlike fine code and price, the counted pieces start empty. A line left this way empties its
    // stock row at the audit, as white shows below.
    EXPECT_EQ(cell(f, 1, "CnNum"), QString());
    EXPECT_EQ(f.clsGridMx.TextMatrix(1, 0), QStringLiteral("*"));

    // Counted: 11 × 3 for red (a new fine code), 0.333 × 7 for blue at a new
    // price; white is picked but never counted.
    edit(f, 1, "CSMNum", "11");
    edit(f, 1, "CnNum", "3");
    // The quantity is computed by the edit handler from the two counted cells: 11 × 3 = 33.
    EXPECT_EQ(cell(f, 1, "CmNum"), QStringLiteral("33"));
    edit(f, 2, "CSMNum", "0.333");
    edit(f, 2, "CnNum", "7");
    // 0.333 × 7 is 2.331, shown with two decimals.
    EXPECT_EQ(cell(f, 2, "CmNum"), QStringLiteral("2.33"));
    edit(f, 2, "CPrice", "8.123456");
    // A counted price is rounded to four decimals: 8.123456 becomes 8.1235.
    EXPECT_EQ(cell(f, 2, "CPrice"), QStringLiteral("8.1235"));
    f.txtRemark->setText("年底盘点");
    press(f, "save");
    const qint64 id = f.clsBar.EditID();
    ASSERT_GT(id, 0) << messages.texts().join("\n").toStdString();
    EXPECT_EQ(f.clsBar.TBarState(), 2);
    // The document number is the ID padded with zeros to eight digits, so ID 7 would show as
    // 00000007.
    EXPECT_EQ(f.txtID->Text(), QStringLiteral("%1").arg(id, 8, 10, QChar('0')));
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 2), QStringLiteral("%1").arg(id, 8, 10, QChar('0')));
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 7), QStringLiteral("未盘点"));
    EXPECT_EQ(f.InfoState1->Text(), QStringLiteral("未盘点"));
    EXPECT_TRUE(on(f, "apply") && on(f, "edit") && on(f, "del"));
    // The uncounted white line is stored too; the audit needs it to know that this stock row is to
    // be emptied.
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_CheckMx Where RsID=?", {id}).toInt(), 3);
    EXPECT_EQ(Conn.scalar("Select Remark From SH_Check Where ID=?", {id}).toString(), QStringLiteral("年底盘点"));
    EXPECT_EQ(stockOf(red), QStringLiteral("12/5/60/10")) << "saving moves no stock";
    // The side list has a node for the current year, keyed by the letter A and the year.
    EXPECT_NE(f.ListBar1->Node(QStringLiteral("A%1").arg(QDate::currentDate().year())), nullptr);

    // The audit asks for confirmation, so the answer must be waiting before the button is pressed.
    messages.answer(platform::MsgResult::Ok);
    press(f, "apply");
    EXPECT_EQ(messages.last().text, QStringLiteral("确定审核盘点吗!"));
    // Fine code, pieces and quantity are replaced by the counted values, not adjusted by a
    // difference. The price was not edited and stays 10.
    EXPECT_EQ(stockOf(red), QStringLiteral("11/3/33/10"));
    // The stock takes the rounded quantity 2.33, not the full product 2.331.
    EXPECT_EQ(stockOf(blue), QStringLiteral("0.333/7/2.33/8.1235"));
    EXPECT_EQ(stockOf(white), QStringLiteral("gone")) << "never counted: emptied and removed";
    // mState goes from IN to AO with the audit, and the buttons checked below follow it.
    EXPECT_EQ(Conn.scalar("Select mState From SH_Check Where ID=?", {id}).toString(), QStringLiteral("AO"));
    EXPECT_EQ(Conn.scalar("Select CheckMan From SH_Check Where ID=?", {id}).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(f.InfoState1->Text(), QStringLiteral("已盘点"));
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 5), QStringLiteral("ANN")) << "the list row shows the checker";
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 7), QStringLiteral("已盘点"));
    EXPECT_EQ(f.txtCheckMan->Text(), QStringLiteral("ANN"));
    EXPECT_FALSE(on(f, "apply") || on(f, "edit") || on(f, "del"));
    EXPECT_TRUE(on(f, "new") && on(f, "find"));

    // A second audit is refused, also when asked of the engine directly.
    const stock::PostResult again = stock::ApplyCountToStock(Conn, id, QDate::currentDate(), {}, "BOB");
    // The button is already disabled, so the engine is called directly. It is given another name,
    // BOB, so that a second audit that got through would show in CheckMan.
    EXPECT_TRUE(again.refused());
    EXPECT_EQ(Conn.scalar("Select CheckMan From SH_Check Where ID=?", {id}).toString(), QStringLiteral("ANN"));
}

// The audit compares each line's picked book values with the stock as it is now. A difference
// raises a second question after the confirmation, and Cancel there must leave both check and
// stock alone.
TEST_F(FrmSHCheckTest, AStockRowThatMovedSincePickingIsNamedBeforeTheAudit) {
    const qint64 red = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    const qint64 blue = stockRow("棉类", "全棉布", "40S", "蓝", "G1", 50, 2, 100, 9);
    FrmSHCheck f;
    const qint64 id = newCheck(f, {red, blue}, [&] {
        edit(f, 1, "CnNum", "4");
        edit(f, 2, "CnNum", "2");
    });
    ASSERT_GT(id, 0);
    // A delivery elsewhere took a piece of red after the picking.
    Conn.execute("Update SH_Stock Set nNum=4, mNum=48 Where ID=?", {red});
    // Answers are used in the order they are queued: first the confirmation, then the question
    // naming the moved row.
    messages.answer(platform::MsgResult::Ok);      // 确定审核盘点吗
    messages.answer(platform::MsgResult::Cancel);  // the named line
    press(f, "apply");
    ASSERT_EQ(messages.shown().size(), 2u);
    const QString named = messages.last().text;
    EXPECT_TRUE(named.contains(QStringLiteral("第1行 全棉布 40S 红"))) << named.toStdString();
    // The picked values were 5 pieces and 60; after the outside update the row holds 4 pieces and
    // 48.
    EXPECT_TRUE(named.contains(QStringLiteral("选料时5件,数量60;现4件,数量48"))) << named.toStdString();
    // Blue did not move since the picking, so its line must not be named.
    EXPECT_FALSE(named.contains(QStringLiteral("第2行")));
    EXPECT_EQ(Conn.scalar("Select mState From SH_Check Where ID=?", {id}).toString(), QStringLiteral("IN"));
    // This is the stock as the outside update left it; the cancelled audit wrote nothing.
    EXPECT_EQ(stockOf(red), QStringLiteral("12/4/48/10"));

    messages.answer(platform::MsgResult::Ok);
    messages.answer(platform::MsgResult::Ok);
    press(f, "apply");
    EXPECT_EQ(stockOf(red), QStringLiteral("12/4/48/10")) << "counted 4 × 12";
    // Red was counted as exactly what the stock now holds, so its values cannot show that the
    // audit ran. The state does.
    EXPECT_EQ(Conn.scalar("Select mState From SH_Check Where ID=?", {id}).toString(), QStringLiteral("AO"));
}

// Both stock rows agree in everything that identifies them except the fine code. Counting the
// first as 11 gives it the second one's key, and the audit must then add the two instead of
// keeping two rows with the same key.
TEST_F(FrmSHCheckTest, ACountGivingARowTheKeyOfAnotherJoinsItAndSaysSo) {
    const qint64 twelve = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    const qint64 eleven = stockRow("棉类", "全棉布", "40S", "红", "G1", 11, 2, 22, 10);
    FrmSHCheck f;
    const qint64 id = newCheck(f, {twelve}, [&] {
        edit(f, 1, "CSMNum", "11");
        edit(f, 1, "CnNum", "5");
    });
    messages.answer(platform::MsgResult::Ok);
    press(f, "apply");
    EXPECT_EQ(messages.last().text,
              QStringLiteral("以下盘点行的盘点细码与另一条库存记录相同,已合并到该记录:\r\n"
                             "第1行 全棉布 40S 红 G1 细码11 合并到原有库存 全棉布 40S 红 G1 细码11"));
    // The row already there keeps its ID and takes the count on top of its own stock: 2 + 5 = 7
    // pieces and 22 + 55 = 77.
    EXPECT_EQ(stockOf(eleven), QStringLiteral("11/7/77/10"));
    // The counted row has been absorbed by the other one, so its own record is removed.
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_Stock Where ID=?", {twelve}).toInt(), 0);
    EXPECT_EQ(Conn.scalar("Select mState From SH_Check Where ID=?", {id}).toString(), QStringLiteral("AO"));
    EXPECT_FALSE(on(f, "apply"));
}

TEST_F(FrmSHCheckTest, MergedStockCountsTheQuantityOnly) {
    // Set before the form is built, because the number of columns checked below belongs to this
    // layout.
    SMIsTotal = true;
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    EXPECT_EQ(f.clsGridMx.Cols(), 16);
    // CmNum is typed directly here, while in the fine code layout it is computed and closed.
    const qint64 id = newCheck(f, {row}, [&] { edit(f, 1, "CmNum", "55.5"); });
    ASSERT_GT(id, 0);
    messages.answer(platform::MsgResult::Ok);
    press(f, "apply");
    // The audit writes 0 over the old fine code 12 and the old 5 pieces, and keeps the price.
    EXPECT_EQ(stockOf(row), QStringLiteral("0/0/55.5/10")) << "no fine code or pieces in this layout";
}

TEST_F(FrmSHCheckTest, OnlyCountedCellsOpenAndOnlyWhileEditing) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    newCheck(f, {row});
    auto editable = [&](const char* key) {
        f.clsGridMx.Row(1);
        f.clsGridMx.Col(f.ColOf(key));
        // Starts as true, so a false result can only come from the handler refusing the cell.
        bool e = true;
        f.clsGridMx_editQx(e);
        return e;
    };
    EXPECT_FALSE(editable("CnNum")) << "saved and shown, not editing";
    press(f, "edit");
    for (const char* key : {"CSMNum", "CnNum", "CPrice"}) EXPECT_TRUE(editable(key)) << key;
    // Besides the book values this includes CmNum, which is closed because it follows from fine
    // code and pieces.
    for (const char* key : {"mName", "RmNum", "CmNum", "RPrice", "Unit"}) EXPECT_FALSE(editable(key)) << key;
    // An edited check saves over its own lines.
    edit(f, 1, "CnNum", "4");
    press(f, "save");
    EXPECT_EQ(f.clsBar.TBarState(), 2);
    // The count needs no filter, as this test makes a single check. A second row would mean that
    // saving again had added lines instead of replacing them.
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_CheckMx").toInt(), 1);
    // The untouched counted fine code 12 times the new 4 pieces.
    EXPECT_EQ(Conn.scalar("Select CmNum From SH_CheckMx").toDouble(), 48);
}

// Two checks on the same stock row, one audited and one not, give the find dialog something to
// tell apart. The steps build on each other: each search leaves the list that the next step works
// on.
TEST_F(FrmSHCheckTest, DeleteFindAndCancel) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    const qint64 first = newCheck(f, {row});
    const qint64 second = newCheck(f, {row});
    ASSERT_GT(second, first);
    EXPECT_EQ(f.clsGrid.TextMatrix(2, 0).toLongLong(), second);
    messages.answer(platform::MsgResult::Ok);
    // The check saved last is the one shown, so this audits the second and leaves the first open.
    press(f, "apply");

    // Find: unaudited checks only.
    dialogs.on("FrmSHCheckFind", [](QDialog& d) {
        auto& find = static_cast<FrmSHCheckFind&>(d);
        // Only the second check has been audited, so ANN is the one checker offered.
        EXPECT_EQ(find.txtCheckMan->Items(), QStringList({"ANN"}));
        find.txtState->setListIndex(1);
        find.Command1_Click();
    });
    press(f, "find");
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 0).toLongLong(), first);
    // An empty first column marks the end of the filled rows, so the list holds one check.
    EXPECT_TRUE(f.clsGrid.TextMatrix(2, 0).isEmpty());
    // With no box filled every check is listed.
    dialogs.on("FrmSHCheckFind", [](QDialog& d) { static_cast<FrmSHCheckFind&>(d).Command1_Click(); });
    press(f, "find");
    EXPECT_EQ(f.clsGrid.TextMatrix(2, 0).toLongLong(), second);

    // Date ranges: the making date from today on lists both, from tomorrow none.
    const QString today = QDate::currentDate().toString("yyyy/MM/dd");
    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy/MM/dd");
    for (const auto& [from, listed] : {std::pair{today, 2}, std::pair{tomorrow, 0}}) {
        // The init capture copies the structured binding under its own name; capturing such a
        // binding directly is not allowed before C++20.
        dialogs.on("FrmSHCheckFind", [from = from](QDialog& d) {
            auto& find = static_cast<FrmSHCheckFind&>(d);
            find.txtMakeFrom->setText(from);
            find.Command1_Click();
        });
        press(f, "find");
        // Counts filled rows up to the first one without an ID. The SQL of the search is printed
        // if the number is wrong.
        int rows = 0;
        while (!f.clsGrid.TextMatrix(rows + 1, 0).isEmpty()) ++rows;
        EXPECT_EQ(rows, listed) << from.toStdString() << " " << FindSQL.toStdString();
    }
    // The check date of the audited one: only it.
    dialogs.on("FrmSHCheckFind", [today](QDialog& d) {
        auto& find = static_cast<FrmSHCheckFind&>(d);
        find.txtCheckFrom->setText(today);
        // The same day at both ends must still match, so the range includes its limits. The
        // unaudited check has no check date in it and drops out.
        find.txtCheckTo->setText(today);
        find.Command1_Click();
    });
    press(f, "find");
    EXPECT_EQ(f.clsGrid.TextMatrix(1, 0).toLongLong(), second);
    EXPECT_TRUE(f.clsGrid.TextMatrix(2, 0).isEmpty());
    dialogs.on("FrmSHCheckFind", [](QDialog& d) { static_cast<FrmSHCheckFind&>(d).Command1_Click(); });
    // The search without conditions puts both checks back in the list, so that the later deletion
    // has a neighbour to move to.
    press(f, "find");

    // Cancel of an edit shows the check again from the database.
    f.clsGrid_ItemClick(1, 2, static_cast<int>(first));
    press(f, "edit");
    f.txtRemark->setText("改了");
    // Cancelling asks whether to drop the changes; OK confirms it.
    messages.answer(platform::MsgResult::Ok);
    press(f, "cancel");
    // The first check was saved without a remark, so the typed text must be gone.
    EXPECT_EQ(f.txtRemark->Text(), QString());
    EXPECT_EQ(f.clsBar.TBarState(), 2);

    // Deleting the unaudited check takes its lines; the list shows the neighbour.
    messages.answer(platform::MsgResult::Ok);
    press(f, "del");
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_Check Where ID=?", {first}).toInt(), 0);
    EXPECT_EQ(Conn.scalar("Select Count(*) From SH_CheckMx Where RsID=?", {first}).toInt(), 0);
    // With the first check deleted, the form moves on to the second, whose audited state then
    // closes the delete button.
    EXPECT_EQ(f.clsBar.EditID(), second);
    EXPECT_FALSE(on(f, "del")) << "the audited one cannot be deleted";
    // Nor by the routine, should another workstation have audited it meanwhile.
    EXPECT_EQ(stock::DeleteCheck(Conn, second).message, stock::MsgCheckAudited);
}

TEST_F(FrmSHCheckTest, PickedIdsReachTheQueryOnlyAsWholeNumbers) {
    const stock::Switches fine{false, false};
    // The list is split at the slashes and parts that are not whole numbers are dropped, so 1, 2
    // and 3 remain. The section call keeps what follows " in (".
    EXPECT_EQ(stock::CheckLinesSql(fine, "1/2/x);drop table SH_Stock;--/3").section(" in (", 1), "1,2,3)");
    // With no usable ID left the result is an empty string, not a query with an empty list.
    EXPECT_TRUE(stock::CheckLinesSql(fine, "a/b").isEmpty());
    EXPECT_TRUE(stock::CheckPickSql({false, true}).startsWith("Select id,mName,mSpec,mWide,MDNo,CFNo,SMNum"));
    // With the first switch on, the headings have the stock quantity but no fine code or pieces.
    EXPECT_EQ(stock::CheckPickHeaders({true, false}), QStringLiteral("品名|规格|幅宽|密度|成份|颜色|缸号|单位|库存数量|单价"));
}

}  // namespace

namespace {

using namespace stock_forms_test;

class FrmSHCheckGuards : public FrmSHCheckTest {};

// The form is still editing when the check is audited through the engine. The save must be
// refused, and the form must then leave editing and show the stored check. This differs from a
// check that was merely saved elsewhere, where editing goes on.
TEST_F(FrmSHCheckGuards, ACheckAuditedElsewhereIsNotSavedOver) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    const qint64 id = newCheck(f, {row}, [&] { edit(f, 1, "CnNum", "5"); });
    press(f, "edit");
    edit(f, 1, "CnNum", "1");
    // Another workstation audits it meanwhile.
    ASSERT_TRUE(stock::ApplyCountToStock(Conn, id, QDate::currentDate(), {}, "BOB").done());
    press(f, "save");
    EXPECT_EQ(messages.last().text, stock::MsgCheckAudited);
    // The 5 saved before the audit, not the 1 typed afterwards.
    EXPECT_EQ(Conn.scalar("Select CnNum From SH_CheckMx Where RsID=?", {id}).toDouble(), 5);
    // The check is shown as stored now: audited, by its auditor, the count it was audited with.
    EXPECT_EQ(f.clsBar.TBarState(), 2);
    EXPECT_EQ(f.InfoState1->Text(), "已盘点");
    EXPECT_EQ(f.txtCheckMan->Text(), "BOB");
    EXPECT_EQ(f.clsGridMx.TextMatrix(1, f.ColOf("CnNum")), "5");
    EXPECT_FALSE(f.clsBar.Button("save")->isEnabled());
}

TEST_F(FrmSHCheckGuards, ClosingWithUnsavedLinesAsksFirst) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    // A widget that was never shown is not visible, so without this the last check could not tell
    // a refused close from a finished one.
    f.show();
    press(f, "new");
    pickOnNextSelitem({row});
    press(f, "selitem");
    edit(f, 1, "CnNum", "2");
    messages.answer(platform::MsgResult::Cancel);
    f.close();
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.last().text, QStringLiteral("您修改的内容还未保存,是否保存退出！"));
    // Cancel must stop the close itself, not only the saving.
    EXPECT_TRUE(f.isVisible());
}

// Another workstation stored the check while this form edited it: the save is
// refused with nothing stored, the count typed stays; the check read again
// takes the count.
TEST_F(FrmSHCheckGuards, ACheckStoredElsewhereWhileEditedIsNotSavedOver) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    const qint64 id = newCheck(f, {row}, [&] { edit(f, 1, "CnNum", "5"); });
    press(f, "edit");
    edit(f, 1, "CnNum", "1");

    platform::Connection workstationA;
    // A second connection to the same database file stands for the other workstation.
    workstationA.open(databaseFile(), ModStart::DatabasePassword());
    framework::DocumentValue theirs;
    theirs.id = id;
    // Only the remark is sent and no lines. The stored line still counts 5 pieces afterwards, so a
    // document without lines leaves the existing ones in place.
    theirs.header = {{"Remark", "备注:", iTDB::TextValue, false, "复盘"}};
    ASSERT_TRUE(stock::SaveCheck(workstationA, theirs).done());

    // Earlier messages are cleared so that the exact comparison below covers this save alone.
    messages.clear();
    press(f, "save");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgDocChanged});
    EXPECT_EQ(f.clsBar.TBarState(), 1) << "still editing";
    EXPECT_EQ(cell(f, 1, "CnNum"), "1");
    EXPECT_EQ(Conn.scalar("Select CnNum From SH_CheckMx Where RsID=?", {id}).toDouble(), 5);

    messages.answer(platform::MsgResult::Ok);  // 确定要取消,不保存修改的内容吗!
    press(f, "cancel");
    // Cancelling reads the check again, which brings in the other workstation's remark and also
    // the version that the next save is compared with.
    EXPECT_EQ(f.txtRemark->Text(), "复盘");
    press(f, "edit");
    edit(f, 1, "CnNum", "1");
    messages.clear();
    press(f, "save");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("Select CnNum From SH_CheckMx Where RsID=?", {id}).toDouble(), 1);
}

// Another workstation stores the check while this form shows it: 编缉 begins
// from the check as stored now (its save goes through), and an audit of an
// older version than stored is refused before its questions and overwrites no
// stock; shown again, the audit posts the count it shows.
TEST_F(FrmSHCheckGuards, AnAuditOfACheckStoredElsewhereSinceItWasShownIsRefused) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    const qint64 id = newCheck(f, {row}, [&] { edit(f, 1, "CnNum", "5"); });
    platform::Connection workstationB;
    workstationB.open(databaseFile(), ModStart::DatabasePassword());
    // Saves the check as the other workstation would, with the given remark and pieces. Each call
    // counts as a new stored version, even when the pieces stay the same.
    const auto saveByB = [&](const QString& remark, const QString& pieces) {
        framework::DocumentValue theirs;
        theirs.id = id;
        theirs.header = {{"Remark", "备注:", iTDB::TextValue, false, remark}};
        framework::DocumentLine line;
        // The line ID is looked up on every call, so it fits the line stored at that moment, also
        // after the form has saved in between.
        line.id = Conn.scalar("Select ID From SH_CheckMx Where RsID=?", {id}).toLongLong();
        line.row = 1;
        // The quantity is sent ready computed with fine code 12: 5 pieces give 60 and 1 piece
        // gives 12.
        line.cells = {{"mName", u'c', "品名", "全棉布"},
                      {"CnNum", u'n', "盘点件数", pieces},
                      {"CmNum", u'n', "盘点数量", QString::number(12 * pieces.toDouble())}};
        theirs.lines = {line};
        ASSERT_TRUE(stock::SaveCheck(workstationB, theirs).done());
    };
    saveByB("复盘", "5");
    messages.clear();
    press(f, "edit");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(f.clsBar.TBarState(), 1);
    EXPECT_EQ(f.txtRemark->Text(), "复盘");
    // This save goes through only because pressing "edit" took over the other workstation's
    // version first.
    press(f, "save");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();

    saveByB("复盘", "1");
    press(f, "apply");
    // The confirmation still comes first; the refusal then takes the place of any question about
    // moved stock.
    EXPECT_EQ(messages.texts(), (QStringList{"确定审核盘点吗!", stock::MsgDocChanged}));
    EXPECT_EQ(Conn.scalar("Select mState From SH_Check Where ID=?", {id}).toString(), "IN");
    EXPECT_EQ(stockOf(row), "12/5/60/10");
    // The refusal also reloads the check, so the user sees the new count before trying again.
    EXPECT_EQ(cell(f, 1, "CnNum"), "1") << "shown as stored now";

    messages.clear();
    press(f, "apply");
    EXPECT_EQ(messages.texts(), QStringList{"确定审核盘点吗!"});
    // The second press posts the count now shown: 1 piece × 12 = 12.
    EXPECT_EQ(stockOf(row), "12/1/12/10");
    EXPECT_EQ(Conn.scalar("Select mState From SH_Check Where ID=?", {id}).toString(), "AO");
}

}  // namespace
