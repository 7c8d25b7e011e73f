// Pictures of the profit and payables reports for people to look at: with
// FABRIC_SCREENSHOT_DIR set and run under xvfb-run with QT_QPA_PLATFORM=xcb, the
// forms are shown with a result and their windows captured there.
#include "reports/FrmMMPayReport.h"
#include "reports/FrmOutReportProfit.h"
#include "tests/reports/ReportFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

// Fills the profit and the payables report for June 2012, shows each on a real X display and saves
// its window as a PNG. Nothing in the pictures is compared; a run only fails if a window does not
// appear or the capture command fails.
class ReportScreenshots : public ShopFixture {
protected:
    static void capture(QWidget& form, const QString& file) {
        form.resize(1180, 520);
        form.show();
        // A failed ASSERT leaves only capture(), so the test goes on to the next form.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(300);
        const QString dir = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR");
        // The pipe needs a shell, and the window number is an X11 id only on the xcb platform. The
        // exit code checked is that of convert, the last command in the pipe.
        const QString command = QStringLiteral("xwd -silent -id %1 | convert xwd:- '%2'")
                                    .arg(form.winId())
                                    .arg(QDir(dir).filePath(file));
        EXPECT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command}), 0);
    }
};

TEST_F(ReportScreenshots, ProfitAndPayablesReports) {
    if (qEnvironmentVariableIsEmpty("FABRIC_SCREENSHOT_DIR")) GTEST_SKIP() << "no screenshot folder asked for";
    FrmOutReportProfit profit;
    profit.DFind->setDate(QDate(2012, 6, 1));
    profit.DFind2->setDate(QDate(2012, 6, 30));
    profit.Count();
    capture(profit, QStringLiteral("profit-report.png"));

    Conn.execute("insert into MM_PayAccount (ID,PayCode,PayDate,Supplier,Dealer,ApplyDate,ApplyMan,mState) values "
                 "(1,'MD120610001','2012-06-10','甲','钱七','2012-06-10','赵六','AO'),"
                 "(2,'MD120611001','2012-06-11','乙','钱七','2012-06-11','赵六','AO')");
    Conn.execute("insert into MM_PayAccountMx (RsID,mPNo,TotalSum,ConvertSum,RealSum,Remark) values "
                 "(1,'RK120605001',993,3,500,'首付'),(1,'RK120606001',215.25,0.25,215,''),(2,'RK120620001',550,0,"
                 "300,'')");
    FrmMMPayReport pay;
    pay.DFind->setDate(QDate(2012, 6, 1));
    pay.DFind2->setDate(QDate(2012, 6, 30));
    pay.Count();
    capture(pay, QStringLiteral("payables-report.png"));
}

}  // namespace
