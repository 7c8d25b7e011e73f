// The payables and receivables reports on settlements of June 2012 whose totals
// are worked out by hand.
#include "reports/FrmMMPayReport.h"
#include "reports/FrmMMRecReport.h"
#include "printing/FrmPreview.h"
#include "printing/clsPreview.h"
#include "tests/reports/ReportFixture.h"
#include "tests/printing/ReportPrint.h"

#include <QComboBox>
#include <QDateEdit>

#include <functional>

namespace {

// Purchases owed to suppliers and the payments that settled them:
//   RK1 甲 0.80: 0.10 off, 0.70 paid: settled, though 0.10 + 0.70 misses 0.80 by a binary hair
//   RK2 甲 500: 10 off, 200 paid: 290 open
//   RK3 乙 300: 100 paid: 200 open
//   RK4 乙 100 overpaid by 20; RK5 甲 50 never audited; RK6 甲 70 audited in July
//   MD1 甲 (audited 06-10) settles RK1 and RK2; MD2 乙 (06-11) settles RK3;
//   MD3 甲 not audited: its 50 never shows.
// Deliveries owed by customers, and their receipts:
//   TK1 张三 1000: 100 received: 900 open; TK2 O'Brien 250 fully received;
//   MR1 张三 (06-12) 100 on TK1; MR2 O'Brien (06-13) 250 on TK2.
class PayRecReport : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        purchase("RK1", "甲", "2012-06-01", 0.8, 0.1, 0.7);
        purchase("RK2", "甲", "2012-06-02", 500, 10, 200);
        purchase("RK3", "乙", "2012-06-03", 300, 0, 100);
        purchase("RK4", "乙", "2012-06-04", 100, 0, 120);
        purchase("RK5", "甲", QString(), 50, 0, 0);
        purchase("RK6", "甲", "2012-07-02", 70, 0, 0);
        payment(1, "MD1", "甲", "2012-06-10", "AO");
        payLine(1, "RK1", 0.8, 0.1, 0.7);
        payLine(1, "RK2", 500, 10, 200);
        payment(2, "MD2", "乙", "2012-06-11", "AO");
        payLine(2, "RK3", 300, 0, 100);
        payment(3, "MD3", "甲", QString(), "IN");
        payLine(3, "RK2", 290, 0, 50);

        Conn.execute("insert into OUT_Stock (mPNo,Customer,MakeDate,MakeMan,ApplyDate,ApplyMan,mState,mTotal,"
                     "mConvertSum,mRecSum) values ('TK1','张三','2012-06-05','王五','2012-06-05','赵六','DO',1000,0,100)");
        Conn.execute("insert into OUT_Stock (mPNo,Customer,MakeDate,MakeMan,ApplyDate,ApplyMan,mState,mTotal,"
                     "mConvertSum,mRecSum) values ('TK2','O''Brien','2012-06-06','王五','2012-06-06','赵六','KO',250,0,"
                     "250)");
        receipt(1, "MR1", "张三", "2012-06-12", "TK1", 1000, 0, 100);
        receipt(2, "MR2", "O'Brien", "2012-06-13", "TK2", 250, 0, 250);
    }
    void purchase(const char* no, const char* supplier, const QString& audited, double total, double off,
                  double paid) {
        Conn.execute("insert into IN_Stock (mPNo,Supplier,MakeDate,MakeMan,AuditingDate,AuditingMan,mState,mTotal,"
                     "mConvertSum,mPaySum) values (?,?,'2012-06-01','王五',?,'赵六',?,?,?,?)",
                     {no, supplier, audited.isEmpty() ? QVariant() : QVariant(audited),
                      audited.isEmpty() ? "IN" : "DO", total, off, paid});
    }
    void payment(int id, const char* no, const char* supplier, const QString& applied, const char* state) {
        Conn.execute("insert into MM_PayAccount (ID,PayCode,PayDate,Supplier,Dealer,ApplyDate,ApplyMan,mState) "
                     "values (?,?,'2012-06-09',?,'钱七',?,'赵六',?)",
                     {id, no, supplier, applied.isEmpty() ? QVariant() : QVariant(applied), state});
    }
    void payLine(int payment, const char* doc, double due, double off, double paid) {
        Conn.execute("insert into MM_PayAccountMx (RsID,mPNo,TotalSum,ConvertSum,RealSum,Remark) values (?,?,?,?,?,'')",
                     {payment, doc, due, off, paid});
    }
    void receipt(int id, const char* no, const char* customer, const char* applied, const char* doc, double due,
                 double off, double got) {
        Conn.execute("insert into MM_RecAccount (ID,RecCode,RecDate,CusName,Dealer,ApplyDate,ApplyMan,mState) "
                     "values (?,?,?,?,'钱七',?,'赵六','AO')",
                     {id, no, applied, customer, applied});
        Conn.execute("insert into MM_RecAccountMx (RsID,mPNo,TotalSum,ConvertSum,RealSum) values (?,?,?,?,?)",
                     {id, doc, due, off, got});
    }
    // The party column of every row below the header: the 合计 and 总计 labels stand there too.
    QStringList parties() const { return column(1); }
};

TEST_F(PayRecReport, PaymentsGroupBySupplierAndSumDiscountAndPaidOnly) {
    ASSERT_TRUE(run(ReportModes::PayablesReport(), "付款报表"));
    EXPECT_EQ(wrapper->FixedCols(), 1);
    EXPECT_EQ(parties(), (QStringList{"乙", "合计", "甲", "甲", "合计", "总计"}));
    EXPECT_EQ(column(0), QStringList(6, QString()));  // the fixed column stays empty
    EXPECT_EQ(at(1, {"PayCode", "mPNo", "mTotalSum", "ConvertSum", "RealSum", "mNotPay"}),
              (QStringList{"MD2", "RK3", "300", "", "100", "200"}));
    EXPECT_EQ(at(3, {"PayCode", "mPNo", "mTotalSum", "ConvertSum", "RealSum", "mNotPay"}),
              (QStringList{"MD1", "RK1", "0.8", "0.1", "0.7", ""}));
    EXPECT_EQ(at(5, {"mTotalSum", "ConvertSum", "RealSum", "mNotPay"}), (QStringList{"", "10.1", "200.7", ""}));
    EXPECT_EQ(at(6, {"mTotalSum", "ConvertSum", "RealSum", "mNotPay"}), (QStringList{"", "10.1", "300.7", ""}));
    EXPECT_EQ(cell(3, "ApplyDate"), "2012/06/10");
}

TEST_F(PayRecReport, OpenPurchasesListOnlyWhatIsStillOwed) {
    ASSERT_TRUE(run(ReportModes::PayablesReport(), "未付汇总"));
    // RK1 is settled to the cent, RK4 overpaid, RK5 never audited, RK6 in July.
    EXPECT_EQ(column("mPNo"), (QStringList{"RK3", "", "RK2", "", ""}));
    EXPECT_EQ(at(1, {"mTotal", "mConvertSum", "mPaySum", "mNotPay"}), (QStringList{"300", "", "100", "200"}));
    EXPECT_EQ(at(5, {"Supplier", "mTotal", "mConvertSum", "mPaySum", "mNotPay"}),
              (QStringList{"总计", "800", "10", "300", "490"}));
}

TEST_F(PayRecReport, SupplierFilterAppliesToBothModes) {
    ASSERT_TRUE(run(ReportModes::PayablesReport(), "付款报表", "甲"));
    EXPECT_EQ(at(wrapper->Rows() - 1, {"ConvertSum", "RealSum"}), (QStringList{"10.1", "200.7"}));
    ASSERT_TRUE(run(ReportModes::PayablesReport(), "未付汇总", "甲"));
    EXPECT_EQ(at(wrapper->Rows() - 1, {"mTotal", "mNotPay"}), (QStringList{"500", "290"}));
    ASSERT_TRUE(run(ReportModes::PayablesReport(), "付款报表", "丙"));
    EXPECT_EQ(wrapper->Rows(), 50);
    EXPECT_EQ(rowOf("总计", 1), -1);
}

TEST_F(PayRecReport, ReceiptsAndOpenDeliveries) {
    ASSERT_TRUE(run(ReportModes::ReceivablesReport(), "收款报表"));
    EXPECT_EQ(parties(), (QStringList{"O'Brien", "合计", "张三", "合计", "总计"}));
    EXPECT_EQ(wrapper->TextMatrix(0, col("mNotRec")), "余款金额");
    EXPECT_EQ(at(3, {"RecCode", "mPNo", "mTotalSum", "RealSum", "mNotRec"}),
              (QStringList{"MR1", "TK1", "1000", "100", "900"}));
    EXPECT_EQ(at(5, {"mTotalSum", "ConvertSum", "RealSum", "mNotRec"}), (QStringList{"", "", "350", ""}));
    ASSERT_TRUE(run(ReportModes::ReceivablesReport(), "收款报表", "O'Brien"));
    EXPECT_EQ(cell(wrapper->Rows() - 1, "RealSum"), "250");

    ASSERT_TRUE(run(ReportModes::ReceivablesReport(), "未收汇总"));
    EXPECT_EQ(column("mPNo"), (QStringList{"TK1", "", ""}));
    EXPECT_EQ(at(3, {"Customer", "mTotal", "mRecSum", "mNotRec"}), (QStringList{"总计", "1000", "100", "900"}));
    ASSERT_TRUE(run(ReportModes::ReceivablesReport(), "未收汇总", "O'Brien"));
    EXPECT_EQ(rowOf("总计", 1), -1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PayRecReport, PartyListsHoldPartiesWithAuditedSettlements) {
    EXPECT_EQ(ModSub::ComboItems(ReportModes::PayablesReport().partyListSql), (QStringList{"乙", "甲"}));
    EXPECT_EQ(ModSub::ComboItems(ReportModes::ReceivablesReport().partyListSql), (QStringList{"O'Brien", "张三"}));
}

// Both reports print every grid row through the second table printer, the
// party's 合计 rows and the 总计 with their summed columns only.
TEST_F(PayRecReport, ReportsPrintTitleFilterRowsAndTotals) {
    ShopTitle = QStringLiteral("泓岚布料店");
    const struct {
        const char* name;
        std::function<ReportForm*()> make;
        const char* mode;
        QStringList columns;
        QStringList expected;  // in this order in the printout
    } cases[] = {
        {"payments", [] { return new FrmMMPayReport; }, "付款报表", {"供应商", "付款单", "订单号", "折扣金额", "实付金额"},
         {"泓岚布料店", "应付报表", "供应商:<全部> 日期: 2012/06/01 至 2012/06/30", "供应商", "付款单", "订单号",
          "折扣金额", "实付金额", "乙", "MD2", "RK3", "100", "合计", "100", "甲", "MD1", "RK1", "0.1", "0.7", "甲",
          "MD1", "RK2", "10", "200", "合计", "10.1", "200.7", "总计", "10.1", "300.7"}},
        {"open deliveries", [] { return new FrmMMRecReport; }, "未收汇总",
         {"客户", "订单号", "应收金额", "已收金额", "未收金额"},
         {"泓岚布料店", "收款报表", "客户:<全部> 日期: 2012/06/01 至 2012/06/30", "客户", "订单号", "应收金额",
          "已收金额", "未收金额", "张三", "TK1", "1000", "100", "900", "合计", "1000", "100", "900", "总计", "1000",
          "100", "900"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ReportForm> f(c.make());
        f->DFind->setDate(QDate(2012, 6, 1));
        f->DFind2->setDate(QDate(2012, 6, 30));
        f->Combo2->setCurrentText(QString::fromUtf8(c.mode));
        f->Count();
        const QString text =
            printing_tests::printToPdf(*f, c.columns, folder() + QStringLiteral("/payrec%1.pdf").arg(++n));
        EXPECT_TRUE(printing_tests::inOrder(text, c.expected)) << text.toStdString();
        // Every 合计 and 总计 row of the grid (their labels stand in the party column).
        for (const QString label : {"合计", "总计"}) {
            int rows = 0;
            for (int r = 1; r < f->clsGrid.Rows(); ++r) rows += f->clsGrid.TextMatrix(r, 1) == label;
            EXPECT_EQ(text.count(label), rows) << label.toStdString();
        }
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    }
}

// Before the first 统计 the printout holds the captions and the initial grid's
// empty rows: column 0 of these grids is always empty and ends nothing.
TEST_F(PayRecReport, BeforeCountingTheEmptyRowsPrint) {
    FrmMMPayReport f;
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmPrintCol", printing_tests::tickColumns({"付款单", "供应商", "实付金额"}));
    std::vector<platform::PrintEngine::DrawnTable> tables;
    dialogs.on("FrmPreview", [&](QDialog& d) { tables = static_cast<printing::FrmPreview&>(d).VsView().tablesOn(0); });
    f.SubPrint(false);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].cells.size(), 50u);
    EXPECT_EQ(tables[0].cells[0], (QStringList{"付款单", "供应商", "实付金额"}));
    EXPECT_NEAR(tables[0].y, 30 * printing::TwipsY, 1e-6);
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
