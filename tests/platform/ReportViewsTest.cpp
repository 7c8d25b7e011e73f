// The report views give one row per fine code with that fine code's own share,
// so a report summing them counts every quantity and amount once.
#include "core/Globals.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

namespace {

class ReportViews : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // One audited purchase: a line at 10 per pricing unit with fine codes of 5 and 7.
        Conn.execute("insert into IN_Stock (mPNo,Supplier,MakeDate,AuditingDate,mState) "
                     "values ('RK261201001','ABC','2026-12-01','2026-12-02','AO')");
        Conn.execute("insert into IN_StockMx (RsID,MxCode,mName,TotalSM,mNum,InNum,Price,mSum) "
                     "values (1,'A1','全棉布',2,12,12,10,120)");
        Conn.execute("insert into IN_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (1,1,5,1,5,5)");
        Conn.execute("insert into IN_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (1,1,7,1,7,7)");
        // A purchase not yet audited stays out of the reports.
        Conn.execute("insert into IN_Stock (mPNo,Supplier,MakeDate,mState) values ('RK261201002','ABC','2026-12-01','IN')");
        Conn.execute("insert into IN_StockMx (RsID,MxCode,mName,Price,mSum) values (2,'A1','全棉布',10,30)");
        Conn.execute("insert into IN_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (2,2,3,1,3,3)");
        // One audited delivery of the same fine codes, sold at 20, bought at 12.
        Conn.execute("insert into OUT_Stock (mPNo,Customer,MakeDate,OutDate,mState) "
                     "values ('TK261203001','张三','2026-12-03','2026-12-03','AO')");
        Conn.execute("insert into OUT_StockMx (RsID,MxCode,skID,inPrice,mName,TotalSM,mNum,OutNum,Price,mSum) "
                     "values (1,'A1',1,12,'全棉布',2,12,12,20,240)");
        Conn.execute("insert into Out_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (1,1,5,1,5,5)");
        Conn.execute("insert into Out_StockMxSM (RsID,RsMxID,SMNum,nNum,SMSum,SMWSum) values (1,1,7,1,7,7)");
    }

    std::vector<double> sums(const QString& sql) {
        platform::Recordset rs;
        rs.open(sql, Conn);
        std::vector<double> out;
        for (int i = 0; i < rs.fieldCount(); ++i) out.push_back(rs.value(i).toDouble());
        return out;
    }
};

TEST_F(ReportViews, PurchaseReportCountsEachFineCodeOnce) {
    EXPECT_EQ(sums("select Sum(nNum),Sum(mNum),Sum(InNum),Sum(mSum) from INDReport "
                   "where AuditingDate between #2026/12/01# and #2026/12/31# and Supplier='ABC'"),
              (std::vector<double>{2, 12, 12, 120}));
    EXPECT_EQ(sums("select Sum(SMWSum*Price) from INDReport where year(auditingDate)=2026 and month(auditingDate)=12"),
              (std::vector<double>{120}));
}

TEST_F(ReportViews, DeliveryAndProfitReportsCountEachFineCodeOnce) {
    EXPECT_EQ(sums("select Sum(mNum),Sum(OutNum),Sum(mSum) from OUTReport where Customer='张三'"),
              (std::vector<double>{12, 12, 240}));
    EXPECT_EQ(sums("select Sum(SaleSum),Sum(InSum),Sum(PFSum) from OUTReportPF"),
              (std::vector<double>{240, 144, 96}));
}

TEST_F(ReportViews, DeliveryNoteRowsCarryTheirLineOnce) {
    platform::Recordset rs;
    rs.open("Select * from VI_OutStockMxSM where RsID=1 Order By ID,mName,mSpec,mColor", Conn);
    ASSERT_EQ(rs.recordCount(), 2);
    double pieces = 0;
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(rs.number("mSum"), 240.0);  // the line's own amount, printed once per line
        pieces += rs.number("nNum");
    }
    EXPECT_EQ(pieces, 2.0);
}

}  // namespace
