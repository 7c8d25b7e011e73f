// Pictures of the payment and receipt windows for a person to look at: with
// FABRIC_SCREENSHOT_DIR naming a folder and a real display (xvfb-run with
// QT_QPA_PLATFORM=xcb) each window is captured as the X server shows it.
#include "accounts/FrmMMPay.h"
#include "accounts/FrmMMPayAdd.h"
#include "accounts/FrmMMPayFInd.h"
#include "core/Module1.h"
#include "framework/FrmResult.h"
#include "platform/ModalDialogs.h"
#include "platform/MessageService.h"
#include "framework/ListBar.h"
#include "platform/iTDB.h"
#include "tests/accounts/SettlementFixture.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

class SettleScreenshotTest : public SettlementFixture {
protected:
    // The folder is checked first, so without it the test is skipped before any database work. The
    // user and the base rows are set here because the windows are built later, in the test body.
    void SetUp() override {
        dir_ = qEnvironmentVariable("FABRIC_SCREENSHOT_DIR");
        if (dir_.isEmpty()) GTEST_SKIP() << "FABRIC_SCREENSHOT_DIR is not set";
        SettlementFixture::SetUp();
        CurUserQx = Module1::AllQxString();
        CurUserName = "张会计";
        Conn.execute("Insert into BS_Supplier (spCode, spName, Bank, AccountName, BankAccount) "
                     "values ('S01','华纺织造','工商银行城东支行','华纺织造有限公司','6222 0210 0112 3456')");
        Conn.execute("Insert into BS_Base (cType, Item1) values ('财务经办人','王五')");
    }
    // The window is shown without blocking, then a local event loop runs for 700 ms so that it can
    // be mapped and painted; a plain sleep would stop the painting. The picture is taken from the
    // X server by window id, which is why a real display is needed.
    void capture(QWidget& window, const QString& name) {
        window.show();
        window.raise();
        QEventLoop settle;
        QTimer::singleShot(700, &settle, &QEventLoop::quit);
        settle.exec();
        const QString file = QDir(dir_).filePath(name);
        QProcess::execute("sh", {"-c", QString("xwd -silent -id %1 | convert xwd:- '%2'").arg(window.winId()).arg(file)});
        EXPECT_TRUE(QFile::exists(file)) << qPrintable(file);
    }
    QString dir_;
    platform::ScriptedMessages messages;
};

TEST_F(SettleScreenshotTest, Windows) {
    // The ids tie the settlement lines below to these purchases. The second one starts with 1000
    // already paid, so 2560.5 is open, and the payment's 2560 plus 0.5 discount covers it exactly.
    const qint64 a = purchase("RK261201001", 12800, "华纺织造");
    const qint64 b = purchase("RK261201002", 3560.5, "华纺织造", "DO", 1000, 0);
    purchase("RK261203001", 980.4, "华纺织造");
    purchase("RK261205002", 4410, "恒丰棉纺");
    const qint64 d = delivery("TK261202001", 6688, "李记服饰");
    const qint64 pay = settleDoc(Pay, "华纺织造", {{a, "RK261201001", 0, 8000}, {b, "RK261201002", 0.5, 2560}});
    // The header is written to agree with the lines: 8000 + 2560 is 10560 paid. The total of
    // 16340.9 is 12800 + 2560.5 + 980.4, the open amounts of this supplier; the 4410 belongs to
    // another one.
    Conn.execute("Update MM_PayAccount Set PayCode='MD261217001', PayDate='2026-12-17', spCode='S01', Dealer='王五', "
                 "mTotalSum=16340.9, mPaySum=10560, mConvertSum=0.5, Bank='工商银行城东支行', "
                 "AccountName='华纺织造有限公司', BankAccount='6222 0210 0112 3456', Remark='十二月货款', "
                 "MakeMan='张会计', MakeDate='2026-12-17', YDSort='2026', MDSort='2026-12' Where ID=?",
                 {pay});
    // Only the payment is applied. The receipt below stays as entered, so the two pictures show
    // both states.
    ASSERT_TRUE(accounts::ApplySettlement(Conn, Pay, pay, Today, "李经理"));
    const qint64 rec = settleDoc(Rec, "李记服饰", {{d, "TK261202001", 88, 6000}});
    Conn.execute("Update MM_RecAccount Set RecCode='MR261217001', RecDate='2026-12-17', Dealer='王五', "
                 "mTotalSum=6688, mRecSum=6000, mConvertSum=88, MakeMan='张会计', MakeDate='2026-12-17', "
                 "YDSort='2026', MDSort='2026-12' Where ID=?",
                 {rec});

    FrmMMPay payForm;
    payForm.resize(1100, 620);
    payForm.LoadDB("");
    payForm.ListBar1->TreeExpandAll(true);
    capture(payForm, "payment-audited.png");

    FrmMMRec recForm;
    recForm.resize(1100, 560);
    recForm.LoadDB("");
    recForm.ListBar1->TreeExpandAll(true);
    capture(recForm, "receipt-entered.png");

    // A new payment being entered: party from the new dialog, lines from the pick list.
    {
        // The answers must be in place before the buttons are pressed, since those open the
        // dialogs. The block ends their life before the dialogs further down are shown for real.
        platform::ScriptedDialogs dialogs;
        // The cast relies on the registered name matching the dialog's class. The party is set
        // from code, so PartyPicked is called by hand before the dialog is confirmed.
        dialogs.on("FrmMMPayAdd", [](QDialog& d) {
            auto& add = static_cast<SettleAddDialog&>(d);
            add.iTDB1[0]->setText("华纺织造");
            add.PartyPicked();
            add.Command1->click();
        });
        dialogs.on("FrmResult", [](QDialog& d) {
            auto& list = static_cast<FrmResult&>(d);
            // Every row offered is ticked, so the window gets all the lines of the pick list.
            for (int i = 0; i < list.ListView1->topLevelItemCount(); ++i)
                list.ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
            list.Command1->click();
        });
        FrmMMPay entering;
        entering.resize(1100, 620);
        // The order matters: the new document gets its party first, and then the lines are picked.
        entering.OnButton("new");
        entering.OnButton("selitem");
        entering.Box("PayDate")->setText("2026/12/18");
        // 4800 is what the audited payment of 8000 leaves of 12800.
        entering.clsGrid.TextMatrix(1, 6, "4800");
        entering.clsGrid.TextMatrix(2, 5, "0.4");
        entering.clsGrid.TextMatrix(2, 6, "900");
        // The cells were changed from code, so the sums are brought up to date before the picture.
        entering.SumLines();
        capture(entering, "payment-entering.png");
    }

    FrmMMPayAdd add;
    add.iTDB1[0]->setText("华纺织造");
    add.PartyPicked();
    capture(add, "payment-new-dialog.png");

    // The boxes are filled only for the picture; no search is run.
    FrmMMRecFInd find;
    find.iEdit[2]->setText("2026/12/01");
    find.iEdit[3]->setText("已审核");
    capture(find, "receipt-find-dialog.png");
}

}  // namespace
