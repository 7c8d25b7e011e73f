// The new-document and find dialogs of payments and receipts, the pick list's
// query and the printouts' content.
#include "accounts/FrmMMPayAdd.h"
#include "accounts/FrmMMPayFInd.h"
#include "accounts/SettleDocs.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "tests/accounts/SettlementFixture.h"

#include <QTreeWidget>

namespace {

// Runs the settlement dialogs and their helper functions against a database seeded for each test,
// without ever showing a window. A test sets a box's text, calls the handler a user action would
// reach, such as PartyPicked() or Command1_Click(), and then reads the boxes. The dialogs hand
// their outcome over in globals: DlgCancel and the DlgResult values for a new document, IsFind and
// FindSQL for a search. The SQL builders are checked both by their exact text and by running them,
// while the printout tests need only plain strings and compare positions and totals.
class SettleDialogsTest : public SettlementFixture {
protected:
    // The purchases cover the cases the lists must tell apart: untouched (AO), partly paid (DO),
    // fully settled (KO) and not yet audited (IN). Only AO and DO count as open. 恒丰 has a purchase
    // but no supplier record, and 只进未审 has nothing but an IN purchase, so it must not be offered
    // as a party.
    void SetUp() override {
        SettlementFixture::SetUp();
        Conn.execute("Insert into BS_Supplier (spCode, spName, spForShort) values ('S01','华纺织造有限公司','华纺')");
        Conn.execute("Insert into BS_Supplier (spCode, spName, spForShort) values ('S02','华纺','')");
        Conn.execute("Insert into BS_Customer (CusCode, CusName) values ('C07','李记')");
        purchase("RK261201001", 1000.1);
        purchase("RK261201002", 500, "华纺", "DO", 200.1, 0.1);
        purchase("RK261201003", 300, "华纺", "KO", 300);
        purchase("RK261201004", 800, "华纺", "IN");
        purchase("RK261201005", 90, "恒丰", "AO");
        purchase("RK261201006", 70, "只进未审", "IN");
        delivery("TK261202001", 880);
    }
    // Reads one column of the top-level rows in display order, so comparing the result checks row
    // order as well as content.
    static QStringList column(const QTreeWidget* list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
        return out;
    }
};

TEST_F(SettleDialogsTest, NewPaymentListsOpenPartiesAndTheirOpenDocuments) {
    // A leftover from an earlier dialog. 恒丰 has no code, so OK must overwrite this with an empty
    // string rather than leave it standing.
    DlgResultCode = "旧";
    FrmMMPayAdd dialog;
    // Cancelled is the state before any button is pressed; only a successful OK turns it false.
    EXPECT_TRUE(DlgCancel);
    EXPECT_EQ(dialog.iTDB1[0]->Items(), (QStringList{"华纺", "恒丰"}));
    dialog.iTDB1[0]->setText("华纺");
    dialog.PartyPicked();
    EXPECT_EQ(dialog.iTDB1[1]->Text(), "S01");  // the short name finds the first supplier
    // 1000.1 + (500 - 200.1 - 0.1), added in cents.
    EXPECT_EQ(dialog.iTDB1[2]->Text(), "1299.9");
    EXPECT_EQ(column(dialog.ListView1, 0), (QStringList{"RK261201001", "RK261201002"}));
    EXPECT_EQ(column(dialog.ListView1, 5), (QStringList{"1000.1", "299.8"}));
    EXPECT_EQ(column(dialog.ListView1, 1), (QStringList{"2026/12/01", "2026/12/01"}));

    dialog.iTDB1[0]->setText("恒丰");
    dialog.PartyPicked();
    // The code found for 华纺 must be cleared when the next party has none, or S01 would go out with
    // 恒丰.
    EXPECT_EQ(dialog.iTDB1[1]->Text(), "");
    EXPECT_EQ(dialog.iTDB1[2]->Text(), "90");
    EXPECT_EQ(column(dialog.ListView1, 0), QStringList{"RK261201005"});

    dialog.Command1_Click();
    EXPECT_FALSE(DlgCancel);
    EXPECT_EQ(DlgResult, "恒丰");
    EXPECT_EQ(DlgResultCode, "");
    EXPECT_EQ(DlgResultTotal, "90");
}

TEST_F(SettleDialogsTest, NewReceiptNeedsACustomerAndCancelReturnsNothing) {
    platform::ScriptedMessages messages;
    {
        FrmMMRecAdd dialog;
        EXPECT_EQ(dialog.iTDB1[0]->Items(), QStringList{"李记"});
        // OK with no customer chosen warns and does not accept, so DlgCancel stays true and the
        // same dialog can still be filled in.
        dialog.Command1_Click();
        EXPECT_EQ(messages.texts(), QStringList{"请选择客户名称!"});
        EXPECT_TRUE(dialog.isVisible() || dialog.result() == 0);
        EXPECT_TRUE(DlgCancel);
        dialog.iTDB1[0]->setText("李记");
        dialog.PartyPicked();
        EXPECT_EQ(dialog.iTDB1[1]->Text(), "C07");
        EXPECT_EQ(dialog.iTDB1[2]->Text(), "880");
        // A customer is picked by now, yet cancelling must hand back neither the name nor a
        // success flag. The checks after the block read globals, which outlive the dialog.
        dialog.Command2_Click();
    }
    EXPECT_TRUE(DlgCancel);
    EXPECT_EQ(DlgResult, "");
}

TEST_F(SettleDialogsTest, PickListLeavesOutListedDocumentsByWholeIds) {
    Conn.execute("Delete From IN_Stock");
    // 12 is also part of the text 112, so ids have to be compared whole. With 112 and 12 already
    // listed, only 13 is left.
    for (int id : {12, 112, 13}) {
        Conn.execute("Insert into IN_Stock (ID, mPNo, Supplier, mState, mTotal) values (?,?,'华纺','AO',10)",
                     {id, QString("RK%1").arg(id)});
    }
    platform::Recordset rs;
    rs.open(accounts::PickSql(Pay, "华纺", {112, 12}), Conn);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("mPNo"), "RK13");
    EXPECT_EQ(rs.number("mRealSum"), 10);
    rs.open(accounts::PickSql(Pay, "O'Neil", {}), Conn);  // a quote stays part of the name
    EXPECT_EQ(rs.recordCount(), 0);

    // The slash-separated ids become the SQL in-list. Text that is not purely ids yields an empty
    // statement, as the next check shows.
    EXPECT_EQ(accounts::ImportLinesSql(Pay, "12/13"),
              "Select id as InSkID,mPNo,(mTotal-mPaySum-mConvertSum) as TotalSum From IN_Stock Where id in (12,13) "
              "Order By mPNo");
    EXPECT_EQ(accounts::ImportLinesSql(Rec, "12,0) or (1=1"), "");
}

TEST_F(SettleDialogsTest, OwedAmountKeepsItsCents) {
    const struct {
        double total, discount, paid;
        const char* shown;
    } cases[] = {{1000, 0.3, 500, "499.7"}, {1000, 0, 500.5, "499.5"}, {1000, 100, 900, ""},
                 {1750.47, 0, 500, "1250.47"}, {0.3, 0.1, 0.2, ""}};
    for (const auto& c : cases) EXPECT_EQ(accounts::OwedText(c.total, c.discount, c.paid), c.shown);
}

TEST_F(SettleDialogsTest, FindConditions) {
    Conn.execute("Insert into MM_PayAccount (PayCode, Supplier, mState) values ('MD261217001','华纺','IN')");
    // The underscore sits where the other number has a 1: as a wildcard, 26_2 would also match the
    // 2612 in MD261217001.
    Conn.execute("Insert into MM_PayAccount (PayCode, Supplier, mState) values ('MD26_217002','恒丰','AO')");
    FrmMMPayFInd dialog;
    EXPECT_FALSE(IsFind);
    EXPECT_EQ(dialog.iTDB1[3]->Items(), (QStringList{"华纺", "恒丰"}));
    EXPECT_EQ(dialog.iEdit[3]->Text(), "<全部>");
    // Empty boxes and <全部> add nothing, so an untouched dialog gives an empty condition.
    EXPECT_EQ(dialog.Condition(), "");

    dialog.iEdit[2]->setText("2012/06/01");
    dialog.iEdit[0]->setText("2012/06/30");
    dialog.iEdit[3]->setText("已审核");
    // Both date bounds are inclusive, and the state shown in Chinese is translated to its stored
    // code.
    EXPECT_EQ(dialog.Condition(), "PayDate >= #2012/06/01# and PayDate <= #2012/06/30# and mState = 'AO'");
    dialog.iEdit[2]->setText("");
    dialog.iEdit[0]->setText("");
    dialog.iEdit[3]->setText("未审核");
    dialog.iTDB1[1]->setText("7");
    // The emptied date boxes drop out of the condition, and the ID is compared as a number,
    // without quotes.
    EXPECT_EQ(dialog.Condition(), "ID = 7 and mState = 'IN'");

    // "_" typed is an underscore, not any one character.
    dialog.iTDB1[1]->setText("");
    // The state filter has to go first: 未审核 would still ask for IN and hide the AO payment this
    // search must find.
    dialog.iEdit[3]->setText("<全部>");
    dialog.iTDB1[0]->setText("26_2");
    dialog.Command1_Click();
    EXPECT_TRUE(IsFind);
    platform::Recordset rs;
    rs.open("Select PayCode from MM_PayAccount Where " + FindSQL, Conn);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("PayCode"), "MD26_217002");
    dialog.iTDB1[0]->setText("100%");
    rs.open("Select PayCode from MM_PayAccount Where " + dialog.Condition(), Conn);
    EXPECT_EQ(rs.recordCount(), 0);
    dialog.iTDB1[0]->setText("O'Neil");
    rs.open("Select PayCode from MM_PayAccount Where " + dialog.Condition(), Conn);
    EXPECT_EQ(rs.recordCount(), 0);
}

// Text typed before cancelling must not reach FindSQL.
TEST_F(SettleDialogsTest, CancelledFindLeavesNoCondition) {
    FrmMMRecFInd dialog;
    dialog.iEdit[4]->setText("王");
    dialog.Command2_Click();
    EXPECT_FALSE(IsFind);
    EXPECT_EQ(FindSQL, "");
}

TEST_F(SettleDialogsTest, PaymentPrintoutContent) {
    const QHash<QString, QString> boxes = {
        {"PayCode", "MD261217001"}, {"id", "0000007"},       {"Dealer", "王五"},     {"PayDate", "2026/12/17"},
        {"Supplier", "华纺"},        {"mTotalSum", "1300"},   {"mConvertSum", "0.3"}, {"mPaySum", "999.7"},
        {"NotPay", "300"},          {"Bank", "工行"},         {"BankAccount", "6222"}, {"AccountName", "华纺公司"},
        {"MakeDate", "2026/12/17"}, {"ApplyDate", ""},       {"Remark", "月结"},     {"MakeMan", "张三"},
        {"ApplyMan", ""}};
    // Cells 3 to 7 become the five printed columns. The last two rows carry no document number and
    // are not printed, even though one has a value in its first cell.
    const std::vector<QStringList> grid = {{"3", "1", "1", "RK261201001", "1000", "0.3", "999.7", ""},
                                           {"*", "2", "2", "RK261201002", "299.8", "", "", "下月"},
                                           {"", "3", "", "", "", "", "", ""},
                                           {"9", "4", "", "", "", "", "", ""}};
    const accounts::SettlePrintout p = accounts::BuildPrintout(Pay, "泓岚布行", boxes, grid);
    EXPECT_EQ(p.docName, "付款单");
    EXPECT_EQ(p.title, "泓岚布行");
    EXPECT_EQ(p.subTitle, "付款单");
    // Flattened to tuples so that one comparison covers position, text and order. An empty box
    // still prints its label, as 审核日期 does.
    std::vector<std::tuple<double, double, QString>> header;
    for (const auto& t : p.header) header.emplace_back(t.x, t.y, t.text);
    const std::vector<std::tuple<double, double, QString>> expected = {
        {10, 20, "付款单号:MD261217001"}, {70, 20, "No.:0000007"},      {120, 20, "经手人:王五"},
        {10, 28, "付款日期:2026/12/17"},  {70, 28, "供应商:华纺"},       {10, 34, "应付总额:1300"},
        {70, 34, "折扣金额:0.3"},         {120, 34, "付款金额:999.7"},   {165, 34, "欠款金额:300"},
        {10, 40, "开户银行:工行"},        {120, 40, "银行账号:6222"},    {10, 46, "帐户名:华纺公司"},
        {70, 46, "制单日期:2026/12/17"},  {120, 46, "审核日期:"}};
    EXPECT_EQ(header, expected);
    // The table starts 6 below the last header line, here 46 + 6; the shorter receipt header ends
    // at 40, which gives 46.
    EXPECT_EQ(p.tableTop, 52);
    EXPECT_EQ(p.columns, (QStringList{"进货单号", "应付金额", "折扣金额", "实付金额", "备注"}));
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[1], (QStringList{"RK261201002", "299.8", "", "", "下月"}));
    EXPECT_EQ(p.discountTotal, "0.3");
    EXPECT_EQ(p.paidTotal, "999.7");
    // Jiao and fen are written out even when zero: 999.7 ends in seven jiao, zero fen.
    EXPECT_EQ(p.paidCapital, "玖佰玖拾玖圆柒角零分");
    EXPECT_EQ(p.remark, "备    注:月结");
    EXPECT_EQ(p.maker, "制单人:张三");
    EXPECT_EQ(p.auditor, "审核人:");
}

TEST_F(SettleDialogsTest, ReceiptPrintoutContent) {
    // Several boxes are left out on purpose. Their header entries still appear with the label, so
    // the count stays 11 and the indexes below hold.
    const QHash<QString, QString> boxes = {{"RecCode", "MR261217002"}, {"CusName", "李记"}, {"mRecSum", "800"},
                                           {"NotRec", "0.5"},          {"ApplyMan", "赵六"}};
    const accounts::SettlePrintout p =
        accounts::BuildPrintout(Rec, "泓岚布行", boxes, {{"5", "1", "1", "TK261202001", "880", "79.5", "800", ""}});
    EXPECT_EQ(p.docName, "应收管理");
    EXPECT_EQ(p.subTitle, "收款单");
    EXPECT_EQ(p.tableTop, 46);
    ASSERT_EQ(p.header.size(), 11u);
    EXPECT_EQ(p.header[0].text, "收款单号:MR261217002");
    EXPECT_EQ(p.header[4].text, "客户:李记");
    EXPECT_EQ(p.header[7].text, "本次收款(RMB):800");
    EXPECT_EQ(p.header[10].x, 120);
    EXPECT_EQ(p.header[10].y, 40);
    EXPECT_EQ(p.header[10].text, "余款金额:0.5");
    // Zero digits keep their units, so 800 reads eight hundred, zero tens, zero yuan, zero jiao,
    // zero fen.
    EXPECT_EQ(p.paidCapital, "捌佰零拾零圆零角零分");
    EXPECT_EQ(p.auditor, "审核人:赵六");
}

}  // namespace
