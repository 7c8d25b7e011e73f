// The payment and receipt forms driven as a user drives them: a new document
// from the new dialog, lines from the pick list, amounts typed, saved with its
// number, audited, un-audited, found and deleted.
#include "accounts/FrmMMPay.h"
#include "accounts/FrmMMPayAdd.h"
#include "accounts/FrmMMPayFInd.h"
#include "accounts/SettleDocs.h"
#include "core/FormHelpers.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/DocumentValue.h"
#include "framework/FrmResult.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "platform/Connection.h"
#include "platform/MessageService.h"
#include "platform/Grid.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "platform/PrintDialogs.h"
#include "printing/FrmPrintCol.h"
#include "stock/StockPostings.h"
#include "tests/printing/PrintFixture.h"
#include "tests/accounts/SettlementFixture.h"
#include "tests/support/GridTexts.h"
#include "tests/stock/LockProbe.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

class SettleFormTest : public SettlementFixture {
protected:
    void SetUp() override {
        SettlementFixture::SetUp();
        CurUserQx = Module1::AllQxString();
        CurUserName = "张会计";
        Conn.execute("Insert into BS_Supplier (spCode, spName, Bank, AccountName, BankAccount) "
                     "values ('S01','华纺','工行','华纺公司','6222 01')");
        Conn.execute("Insert into BS_Base (cType, Item1) values ('财务经办人','王五')");
        a = purchase("RK261201001", 1000);
        b = purchase("RK261201002", 500.5, "华纺", "DO", 100, 0);
        purchase("RK261201003", 70, "华纺", "KO", 70);
    }
    // The new dialog picks a party and presses OK.
    void newDocFor(SettleDocForm& form, const QString& party) {
        dialogs.on(form.Kind() == Pay ? "FrmMMPayAdd" : "FrmMMRecAdd", [party](QDialog& d) {
            auto& add = static_cast<SettleAddDialog&>(d);
            add.iTDB1[0]->setText(party);
            add.PartyPicked();
            add.Command1->click();
        });
        press(form, "new");
    }
    // The pick list ticks every row offered and presses OK.
    QStringList pickAll(SettleDocForm& form) {
        QStringList offered;
        dialogs.on("FrmResult", [&offered](QDialog& d) {
            auto& list = static_cast<FrmResult&>(d);
            for (int i = 0; i < list.ListView1->topLevelItemCount(); ++i) {
                offered << list.ListView1->topLevelItem(i)->text(0);
                list.ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
            }
            list.Command1->click();
        });
        press(form, "selitem");
        return offered;
    }
    // The delete key on a whole line, as a user removes one.
    static void deleteLine(SettleDocForm& form, int row) {
        form.VsGridMx->select(row, form.clsGrid.FixedCols(), row, form.clsGrid.Cols() - 1);
        QTest::keyClick(form.VsGridMx->view(), Qt::Key_Delete);
    }
    // Another workstation's save of a payment of one line (and a remark) over
    // whatever it holds: what that workstation's form sends.
    void storeLineElsewhere(platform::Connection& workstation, qint64 pay, const Line& l,
                            const QString& remark = QString()) {
        framework::DocumentValue theirs;
        theirs.id = pay;
        theirs.header = {{"Supplier", " 供应商:", iTDB::TextValue, false, "华纺"},
                         {"Remark", "备    注:", iTDB::TextValue, false, remark}};
        framework::DocumentLine line;
        line.id = Conn.scalar("Select ID From MM_PayAccountMx Where RsID=?", {pay}).toLongLong();
        line.row = 1;
        line.cells = {{"InSkID", u'n', "", QString::number(l.doc)},
                      {"mPNo", u'c', "进货单号", l.no},
                      {"TotalSum", u'n', "应付金额", QString::number(l.paid)},
                      {"ConvertSum", u'n', "折扣金额", QString::number(l.discount)},
                      {"RealSum", u'n', "实付金额", QString::number(l.paid)}};
        theirs.lines = {line};
        const stock::SaveResult saved = accounts::SaveSettleDoc(workstation, Pay, theirs, Today);
        ASSERT_TRUE(saved.done()) << saved.message.toStdString();
    }
    // A toolbar button as a user presses it: through the rights gate and questions.
    static void press(SettleDocForm& form, const char* key) { form.clsBar.Button(key)->trigger(); }
    bool enabled(SettleDocForm& form, const char* key) { return form.clsBar.Button(key)->isEnabled(); }

    platform::ScriptedDialogs dialogs;
    platform::ScriptedMessages messages;
    qint64 a = 0, b = 0;
};

TEST_F(SettleFormTest, PaymentFromNewToAuditAndBack) {
    FrmMMPay form;
    EXPECT_EQ(form.windowTitle(), "付款单");
    EXPECT_TRUE(enabled(form, "new"));
    EXPECT_FALSE(enabled(form, "save"));
    EXPECT_FALSE(form.InfoState1->isVisible());

    newDocFor(form, "华纺");
    EXPECT_TRUE(enabled(form, "save"));
    EXPECT_EQ(form.Box("Supplier")->Text(), "华纺");
    EXPECT_EQ(form.Box("spCode")->Text(), "S01");
    EXPECT_EQ(form.Box("mTotalSum")->Text(), "1400.5");
    EXPECT_EQ(form.Box("Bank")->Text(), "工行");
    EXPECT_EQ(form.Box("BankAccount")->Text(), "6222 01");
    EXPECT_EQ(form.Box("mState")->Text(), "IN");
    EXPECT_EQ(form.Box("PayCode")->Text(), "");  // numbered at the first save
    EXPECT_FALSE(form.ListBar1->isEnabled());

    EXPECT_EQ(pickAll(form), (QStringList{"RK261201001", "RK261201002"}));  // the settled one is not offered
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 0), "*");
    EXPECT_EQ(form.clsGrid.TextMatrix(2, 3), "RK261201002");
    EXPECT_EQ(form.clsGrid.TextMatrix(2, 4), "400.5");
    // Typed amounts: part of the first, the rest of the second with a discount.
    form.clsGrid.TextMatrix(1, 6, "600");
    form.clsGrid.TextMatrix(2, 5, "0.3");
    form.clsGrid.TextMatrix(2, 6, "400.2");
    form.SumLines();
    EXPECT_EQ(form.Box("mPaySum")->Text(), "1000.2");
    EXPECT_EQ(form.Box("mConvertSum")->Text(), "0.3");
    EXPECT_EQ(form.Box("NotPay")->Text(), "400");

    // The date is the one box that must hold a value.
    press(form, "save");
    EXPECT_EQ(messages.texts().value(0), "付款日期不是日期，请输入数据!");
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccount").toInt(), 0);
    EXPECT_EQ(form.Box("PayCode")->Text(), "");
    EXPECT_TRUE(enabled(form, "save"));
    form.Box("PayDate")->setText("2026/12/17");
    press(form, "save");
    const QString number = "MD" + QDate::currentDate().toString("yyMMdd") + "001";
    EXPECT_EQ(form.Box("PayCode")->Text(), number);
    const qint64 id = Conn.scalar("Select ID From MM_PayAccount").toLongLong();
    EXPECT_EQ(form.Box("id")->Text(), QString("%1").arg(id, 7, 10, QLatin1Char('0')));
    EXPECT_EQ(Conn.scalar("Select PayCode From MM_PayAccount").toString(), number);
    EXPECT_EQ(Conn.scalar("Select mPaySum From MM_PayAccount").toDouble(), 1000.2);
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccountMx Where RsID=?", {id}).toInt(), 2);
    EXPECT_EQ(doc(Pay, a), (Doc{0, 0, "AO"}));  // saving settles nothing
    EXPECT_TRUE(enabled(form, "apply"));
    EXPECT_FALSE(enabled(form, "unapply"));
    EXPECT_TRUE(enabled(form, "edit"));
    EXPECT_EQ(form.InfoState1->Text(), "未审核");
    // The printout shows what the form shows.
    const accounts::SettlePrintout printout = form.Printout();
    EXPECT_EQ(printout.header.front().text, "付款单号:" + number);
    EXPECT_EQ(printout.header[8].text, "欠款金额:400");
    EXPECT_EQ(printout.rows.size(), 2u);
    EXPECT_EQ(printout.paidTotal, "1000.2");
    EXPECT_EQ(printout.maker, "制单人:张会计");

    // Audit: the line check lists the first line (due 1000, paid 600), then the question.
    messages.clear();
    press(form, "apply");
    ASSERT_EQ(messages.texts().size(), 3);
    EXPECT_EQ(messages.texts()[0], "第1行,入库单:RK261201001:应付:1000;折扣:;实付:600 与实付不符\r\n是否继续审核!");
    EXPECT_EQ(messages.texts()[1], "确定审核应付款单吗!");
    EXPECT_EQ(messages.texts()[2], "审核成功!");
    EXPECT_EQ(messages.last().title, "付款单");
    EXPECT_EQ(doc(Pay, a), (Doc{600, 0, "DO"}));
    EXPECT_EQ(doc(Pay, b), (Doc{500.2, 0.3, "KO"}));
    EXPECT_EQ(form.InfoState1->Text(), "已审核");
    EXPECT_EQ(form.Box("ApplyDate")->Text(), QDate::currentDate().toString("yyyy/MM/dd"));
    EXPECT_FALSE(enabled(form, "apply"));
    EXPECT_TRUE(enabled(form, "unapply"));
    EXPECT_FALSE(enabled(form, "edit"));
    EXPECT_FALSE(enabled(form, "del"));

    messages.clear();
    press(form, "unapply");
    EXPECT_EQ(messages.texts(), (QStringList{"确定反审应付款单吗!", "反审成功!"}));
    EXPECT_EQ(doc(Pay, a), (Doc{0, 0, "AO"}));
    EXPECT_EQ(doc(Pay, b), (Doc{100, 0, "DO"}));
    EXPECT_EQ(form.InfoState1->Text(), "未审核");
    EXPECT_EQ(form.Box("ApplyDate")->Text(), "");

    // Delete, lines with it.
    press(form, "del");
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccount").toInt(), 0);
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccountMx").toInt(), 0);
    EXPECT_FALSE(form.InfoState1->isVisible());
    EXPECT_FALSE(enabled(form, "edit"));
}

// The print menus call SubPrint by name: the shown document goes to a PDF with
// its title block, header lines, table, remark and signatures in that order.
TEST_F(SettleFormTest, PaymentPrintsToPdfWithWhatTheFormShows) {
    ShopName = "泓岚布料店";
    FrmMMPay form;
    newDocFor(form, "华纺");
    pickAll(form);
    form.clsGrid.TextMatrix(1, 6, "600");
    form.SumLines();
    form.Box("PayDate")->setText("2026/12/17");
    press(form, "save");
    const QString number = form.Box("PayCode")->Text();
    ASSERT_FALSE(number.isEmpty());

    const QString pdf = folder() + "/pay.pdf";
    platform::ScriptedPrintDialogs printers;
    dialogs.on("FrmPrintCol", [](QDialog& d) {
        auto& chooser = static_cast<printing::FrmPrintCol&>(d);
        chooser.SelectAllBox()->click();
        chooser.Command1_Click();
    });
    printers.printTo(pdf);
    messages.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(&form, "SubPrint", Q_ARG(bool, true)));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    const QString text = printing_tests::pdfText(pdf).simplified();
    EXPECT_TRUE(printing_tests::inOrder(text, {"泓岚布料店", "付款单", "付款单号:" + number, "RK261201001", "RK261201002",
                                               "备", "制单人:张会计", "审核人:"}))
        << text.toStdString();
    EXPECT_TRUE(text.contains("欠款金额:800.5")) << text.toStdString();

    // A cancelled chooser prints nothing.
    const QString none = folder() + "/none.pdf";
    dialogs.on("FrmPrintCol", [](QDialog& d) { d.reject(); });
    printers.printTo(none);
    QMetaObject::invokeMethod(&form, "SubPrint", Q_ARG(bool, true));
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(SettleFormTest, CancelledAuditQuestionChangesNothing) {
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 1000}});
    FrmMMPay form;
    form.LoadDB("");
    ASSERT_EQ(form.clsBar.EditID(), pay);
    messages.answer(platform::MsgResult::Ok);      // the line check finds nothing amiss
    messages.answer(platform::MsgResult::Cancel);  // but the user thinks again
    press(form, "apply");
    EXPECT_EQ(messages.texts()[0], "\r\n是否继续审核!");
    EXPECT_EQ(headerState(Pay, pay), "IN");
    EXPECT_EQ(doc(Pay, a), (Doc{0, 0, "AO"}));
}

// Another workstation audited the payment since it was shown: the audit here is
// refused with the reason and the form shows the document as it now stands.
TEST_F(SettleFormTest, AuditOfADocumentAuditedElsewhere) {
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 1000}});
    FrmMMPay form;
    form.LoadDB("");
    ASSERT_TRUE(accounts::ApplySettlement(Conn, Pay, pay, Today, "别人"));
    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.last().text, "该付款单已审核,不能重复审核!");
    EXPECT_EQ(doc(Pay, a), (Doc{1000, 0, "KO"}));
    EXPECT_EQ(form.InfoState1->Text(), "已审核");
}

// Audited elsewhere while being edited here: the save is refused, nothing of
// the edit reaches the audited document, and the form shows it as stored.
TEST_F(SettleFormTest, SaveOnlyWhileEntered) {
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 10}});
    FrmMMPay form;
    form.LoadDB("");
    press(form, "edit");
    form.Box("PayDate")->setText("2026/12/17");
    form.clsGrid.TextMatrix(1, 6, "999");
    ASSERT_TRUE(accounts::ApplySettlement(Conn, Pay, pay, Today, "别人"));
    messages.clear();
    press(form, "save");
    EXPECT_EQ(messages.texts(), QStringList{"该付款单已审核或已被删除,不能保存!"});
    EXPECT_EQ(Conn.scalar("Select RealSum From MM_PayAccountMx Where RsID=?", {pay}).toDouble(), 10);
    EXPECT_EQ(Conn.scalar("Select PayDate From MM_PayAccount Where ID=?", {pay}).toString(), "");
    // Shown as stored now, so the buttons match the audit done elsewhere.
    EXPECT_FALSE(enabled(form, "save"));
    EXPECT_EQ(form.InfoState1->Text(), "已审核");
    EXPECT_EQ(form.Box("ApplyMan")->Text(), "别人");
    EXPECT_TRUE(enabled(form, "unapply"));
}

// Lines that cannot be written take the header with them: nothing of the
// document is stored, and the form keeps everything typed for another try.
TEST_F(SettleFormTest, HeaderAndLinesAreSavedWhole) {
    FrmMMPay form;
    newDocFor(form, "华纺");
    pickAll(form);
    form.clsGrid.TextMatrix(1, 6, "100");
    form.Box("PayDate")->setText("2026/12/17");
    Conn.execute("Create Trigger refuse_lines Before Insert On MM_PayAccountMx "
                 "Begin Select Raise(Abort, 'disk full'); End");
    messages.clear();
    press(form, "save");
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.last().text.contains("disk full")) << qPrintable(messages.last().text);
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccount").toInt(), 0);
    EXPECT_EQ(form.Box("PayCode")->Text(), "");
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 0), "*");
    EXPECT_TRUE(enabled(form, "save"));
    Conn.execute("Drop Trigger refuse_lines");
    messages.clear();
    press(form, "save");
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccount").toInt(), 1);
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccountMx").toInt(), 2);
}

TEST_F(SettleFormTest, CancelledNewDialogKeepsTheShownDocument) {
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 10}});
    FrmMMPay form;
    form.LoadDB("");
    dialogs.on("FrmMMPayAdd", [](QDialog& d) { static_cast<SettleAddDialog&>(d).Command2->click(); });
    form.clsBar.Button("new")->trigger();  // through the toolbar, which forgets the shown ID first
    EXPECT_EQ(form.clsBar.EditID(), pay);
    EXPECT_TRUE(enabled(form, "edit"));
    EXPECT_FALSE(enabled(form, "save"));
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 3), "RK261201001");
    EXPECT_TRUE(form.ListBar1->isEnabled());
}

TEST_F(SettleFormTest, EditCancelBringsBackTheStoredLines) {
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 10}, {b, "RK261201002", 0, 20}});
    FrmMMPay form;
    form.LoadDB("ID=" + QString::number(pay));
    press(form, "edit");
    deleteLine(form, 1);
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 3), "RK261201002");
    press(form, "cancel");
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 3), "RK261201001");
    EXPECT_EQ(form.clsGrid.TextMatrix(2, 3), "RK261201002");
    // Deleted and saved: gone from the line table.
    press(form, "edit");
    deleteLine(form, 1);
    form.Box("PayDate")->setText("2026/12/17");
    messages.clear();
    press(form, "save");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccountMx Where RsID=?", {pay}).toInt(), 1);
    EXPECT_EQ(form.Box("mPaySum")->Text(), "20");
}

TEST_F(SettleFormTest, ReceiptFindAndNumbering) {
    const qint64 d = delivery("TK261202001", 880);
    FrmMMRec form;
    EXPECT_EQ(form.windowTitle(), "应收管理");
    newDocFor(form, "李记");
    EXPECT_EQ(pickAll(form), QStringList{"TK261202001"});
    form.clsGrid.TextMatrix(1, 6, "880");
    form.Box("RecDate")->setText("2026/12/17");
    press(form, "save");
    newDocFor(form, "李记");
    form.Box("RecDate")->setText("2026/12/18");
    press(form, "save");
    const QString day = QDate::currentDate().toString("yyMMdd");
    EXPECT_EQ(form.Box("RecCode")->Text(), "MR" + day + "002");

    dialogs.on("FrmMMRecFInd", [](QDialog& dlg) {
        auto& find = static_cast<SettleFindDialog&>(dlg);
        find.iEdit[0]->setText("2026/12/17");  // receipt date up to the 17th
        find.Command1->click();
    });
    press(form, "find");
    EXPECT_EQ(form.Box("RecCode")->Text(), "MR" + day + "001");
    EXPECT_FALSE(enabled(form, "next"));

    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.texts(), (QStringList{"确定审核收款单吗!", "审核成功!"}));
    EXPECT_EQ(messages.last().title, "应收管理");
    EXPECT_EQ(doc(Rec, d), (Doc{880, 0, "KO"}));
}

TEST_F(SettleFormTest, LinesComeOnlyFromThePickList) {
    FrmMMPay form;
    newDocFor(form, "华纺");
    bool edit = true;
    form.clsGrid.Row(1);
    form.clsGrid.Col(6);
    emit form.clsGrid.editQx(edit);
    EXPECT_FALSE(edit);  // no line in this row yet
    pickAll(form);
    const struct {
        int col;
        bool editable;
    } cells[] = {{3, false}, {4, false}, {5, true}, {6, true}, {7, true}};
    for (const auto& c : cells) {
        edit = true;
        form.clsGrid.Row(1);
        form.clsGrid.Col(c.col);
        emit form.clsGrid.editQx(edit);
        EXPECT_EQ(edit, c.editable) << c.col;
    }
    // A second pick offers nothing more: both documents are listed.
    messages.clear();
    pickAll(form);
    EXPECT_EQ(messages.texts(), QStringList{"没有找到所需的记录!"});
}

TEST_F(SettleFormTest, LineAmountsMayBeNegativeButMustBeNumbersWithinTheBound) {
    FrmMMPay form;
    const struct {
        int col;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {6, "-100", ""},
        {5, "-0.5", ""},
        {6, "12abc", "第1行的实付金额必须是数字!"},
        {6, "1e308", "第1行的实付金额必须是数字!"},
        {6, "93000000000000000", "第1行的实付金额的绝对值必须小于1000000000000!"},
        {5, "NaN", "第1行的折扣金额必须是数字!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form.clsGrid.CellNumberRefusal(1, c.col, QString::fromUtf8(c.typed)), QString::fromUtf8(c.refusal))
            << c.typed;
}

}  // namespace

namespace {

// A payment number typed over another payment's is refused naming it, the form
// editing what was typed; emptied, the box gets the next number and shows it.
TEST_F(SettleFormTest, ATypedPaymentNumberIsKeptRefusedOrGivenTheNextOne) {
    Conn.execute("Insert into MM_PayAccount (PayCode, Supplier, mState) values ('MDOTHER','华纺','IN')");
    FrmMMPay form;
    newDocFor(form, "华纺");
    pickAll(form);
    form.Box("PayDate")->setText("2026/12/17");
    form.Box("PayCode")->setText("MDOTHER");
    messages.clear();
    press(form, "save");
    EXPECT_EQ(messages.texts(), QStringList{stock::NumberTakenText("MDOTHER")});
    EXPECT_TRUE(enabled(form, "save"));
    EXPECT_EQ(form.Box("PayCode")->Text(), "MDOTHER");
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccount").toInt(), 1);
    form.Box("PayCode")->setText("MDMINE");
    press(form, "save");
    EXPECT_EQ(Conn.scalar("Select Count(*) From MM_PayAccount Where PayCode='MDMINE'").toInt(), 1);
    press(form, "edit");
    form.Box("PayCode")->setText("");
    press(form, "save");
    EXPECT_EQ(form.Box("PayCode")->Text(), "MD" + QDate::currentDate().toString("yyMMdd") + "001");
}

// 审核人 and 审核日期 show as soon as the audit is done, and empty at the un-audit.
TEST_F(SettleFormTest, TheAuditorAndAuditDateShowAtOnce) {
    settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 10}});
    FrmMMPay form;
    form.LoadDB("");
    press(form, "apply");
    EXPECT_EQ(form.Box("ApplyMan")->Text(), "张会计");
    EXPECT_EQ(form.Box("ApplyDate")->Text(), QDate::currentDate().toString("yyyy/MM/dd"));
    press(form, "unapply");
    EXPECT_TRUE(form.Box("ApplyMan")->Text().isEmpty());
    EXPECT_TRUE(form.Box("ApplyDate")->Text().isEmpty());
}

// The maker's and the auditor's boxes show a long user name whole.
TEST_F(SettleFormTest, TheMakerAndTheAuditorShowALongName) {
    const QString name = QStringLiteral("欧阳明月诗雨清风霁月长歌");
    ASSERT_EQ(name.size(), 12);
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 10}}, "AO");
    const qint64 rec = settleDoc(Rec, "李记", {{delivery("TK261202001", 100), "TK261202001", 0, 10}}, "AO");
    Conn.execute("Update MM_PayAccount Set MakeMan=?, ApplyMan=? Where ID=?", {name, name, pay});
    Conn.execute("Update MM_RecAccount Set MakeMan=?, ApplyMan=? Where ID=?", {name, name, rec});
    FrmMMPay payForm;
    FrmMMRec recForm;
    for (SettleDocForm* form : {static_cast<SettleDocForm*>(&payForm), static_cast<SettleDocForm*>(&recForm)}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->resize(1100, 620);
        form->LoadDB("");
        form->show();
        QCoreApplication::processEvents();
        for (const char* field : {"MakeMan", "ApplyMan"}) {
            SCOPED_TRACE(field);
            auto* line = qobject_cast<QLineEdit*>(form->Box(field)->editor());
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->text(), name);
            EXPECT_EQ(testing_support::HiddenText(*line).toStdString(), "");
        }
    }
}

// Every box a save, audit or delete of a payment shows finds the database free.
TEST_F(SettleFormTest, NoBoxWhileTheDatabaseIsHeld) {
    lock_probe::LockedMessages locked(databaseFile());
    lock_probe::LockedDialogs lockedDialogs(databaseFile());
    Conn.execute("Insert into MM_PayAccount (PayCode, Supplier, mState) values ('MDOTHER','华纺','IN')");
    FrmMMPay form;
    lockedDialogs.on("FrmMMPayAdd", [](QDialog& d) {
        auto& add = static_cast<SettleAddDialog&>(d);
        add.iTDB1[0]->setText("华纺");
        add.PartyPicked();
        add.Command1->click();
    });
    press(form, "new");
    lockedDialogs.on("FrmResult", [](QDialog& d) {
        auto& list = static_cast<FrmResult&>(d);
        for (int i = 0; i < list.ListView1->topLevelItemCount(); ++i)
            list.ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
        list.Command1->click();
    });
    press(form, "selitem");
    press(form, "save");  // no date
    form.Box("PayDate")->setText("2026/12/17");
    form.Box("PayCode")->setText("MDOTHER");
    press(form, "save");  // a number another payment holds
    form.Box("PayCode")->setText("");
    form.clsGrid.TextMatrix(1, 6, "5000");
    press(form, "save");
    press(form, "apply");  // lines that do not add up, then more than is open
    form.clsGrid.TextMatrix(1, 6, "10");
    press(form, "edit");
    form.clsGrid.TextMatrix(1, 5, "0");
    form.clsGrid.TextMatrix(1, 6, "1000");
    press(form, "save");
    press(form, "apply");
    press(form, "unapply");
    Conn.execute("update MM_PayAccount set mState='AO' where PayCode<>'MDOTHER'");
    press(form, "del");
    EXPECT_EQ(locked.whileLocked, QStringList());
    EXPECT_EQ(lockedDialogs.whileLocked, QStringList());
    EXPECT_GE(locked.shown().size(), 6u);
}

// Another workstation stored the payment while this form edited it: the save
// is refused with nothing stored, the form still editing what was typed; the
// payment read again takes the edit.
TEST_F(SettleFormTest, APaymentStoredElsewhereWhileEditedIsNotSavedOver) {
    FrmMMPay form;
    newDocFor(form, "华纺");
    pickAll(form);
    form.Box("PayDate")->setText("2026/12/17");
    press(form, "save");
    const qint64 id = form.clsBar.EditID();
    ASSERT_GT(id, 0);
    press(form, "edit");
    form.Box("Remark")->setText("我的备注");

    platform::Connection workstationA;
    workstationA.open(databaseFile(), ModStart::DatabasePassword());
    framework::DocumentValue theirs;
    theirs.id = id;
    theirs.number = theirs.proposedNumber = form.Box("PayCode")->Text();
    theirs.header = {{"PayCode", "付款单号:", iTDB::TextValue, false, theirs.number},
                     {"Remark", "备    注:", iTDB::TextValue, false, "他的备注"}};
    ASSERT_TRUE(accounts::SaveSettleDoc(workstationA, Pay, theirs, QDate::currentDate()).done());

    messages.clear();
    press(form, "save");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgDocChanged});
    EXPECT_TRUE(enabled(form, "save"));
    EXPECT_EQ(form.Box("Remark")->Text(), "我的备注");
    EXPECT_EQ(Conn.scalar("Select Remark From MM_PayAccount Where ID=?", {id}).toString(), "他的备注");

    messages.answer(platform::MsgResult::Ok);  // 确定要取消,不保存修改的内容吗!
    press(form, "cancel");
    EXPECT_EQ(form.Box("Remark")->Text(), "他的备注");
    press(form, "edit");
    form.Box("Remark")->setText("我的备注");
    messages.clear();
    press(form, "save");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("Select Remark From MM_PayAccount Where ID=?", {id}).toString(), "我的备注");
}

// A shows a payment of 4000 with no discount; B, on another workstation, saves
// a discount of 100. A's audit asks its line check from what A shows, then is
// refused: nothing of B's figures reaches the purchase unseen. Shown again as
// stored, the audit asks about B's figures and goes through. After B's
// un-audit, save and audit, A's un-audit takes back what B's audit settled.
TEST_F(SettleFormTest, AnAuditOfAPaymentStoredElsewhereSinceItWasShownIsRefused) {
    const qint64 bill = purchase("RK261201009", 5000);
    const qint64 pay = settleDoc(Pay, "华纺", {{bill, "RK261201009", 0, 4000}});
    FrmMMPay form;
    form.LoadDB("ID=" + QString::number(pay));
    ASSERT_EQ(form.clsBar.EditID(), pay);

    platform::Connection workstationB;
    workstationB.open(databaseFile(), ModStart::DatabasePassword());
    storeLineElsewhere(workstationB, pay, {bill, "RK261201009", 100, 4000});

    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.texts(), (QStringList{"\r\n是否继续审核!", "确定审核应付款单吗!", stock::MsgDocChanged}));
    EXPECT_EQ(headerState(Pay, pay), "IN");
    EXPECT_EQ(doc(Pay, bill), (Doc{0, 0, "AO"}));
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 5), "100");  // shown as stored now

    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.texts().value(0),
              "第1行,入库单:RK261201009:应付:4000;折扣:100;实付:4000 与实付不符\r\n是否继续审核!");
    EXPECT_EQ(messages.texts().value(2), "审核成功!");
    EXPECT_EQ(doc(Pay, bill), (Doc{4000, 100, "DO"}));

    ASSERT_TRUE(accounts::UnapplySettlement(workstationB, Pay, pay));
    storeLineElsewhere(workstationB, pay, {bill, "RK261201009", 50, 4000});
    ASSERT_TRUE(accounts::ApplySettlement(workstationB, Pay, pay, Today, "B"));
    ASSERT_EQ(doc(Pay, bill), (Doc{4000, 50, "DO"}));
    messages.clear();
    press(form, "unapply");
    EXPECT_EQ(messages.texts().value(0), "确定反审应付款单吗!");
    EXPECT_EQ(headerState(Pay, pay), "IN");
    EXPECT_EQ(doc(Pay, bill), (Doc{0, 0, "AO"}));
}

// 编缉 begins from the payment as stored now: a line another workstation changed
// shows its stored amounts, and the save from there goes through. A payment
// audited or deleted since it was shown is not opened for editing.
TEST_F(SettleFormTest, EditStartsFromThePaymentAsStoredNow) {
    const qint64 pay = settleDoc(Pay, "华纺", {{a, "RK261201001", 0, 400}});
    FrmMMPay form;
    form.LoadDB("ID=" + QString::number(pay));
    platform::Connection workstationB;
    workstationB.open(databaseFile(), ModStart::DatabasePassword());
    storeLineElsewhere(workstationB, pay, {a, "RK261201001", 0, 600}, "B");

    messages.clear();
    press(form, "edit");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(enabled(form, "save"));
    EXPECT_EQ(form.clsGrid.TextMatrix(1, 6), "600");
    EXPECT_EQ(form.Box("Remark")->Text(), "B");
    form.Box("PayDate")->setText("2026/12/17");
    press(form, "save");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("Select mPaySum From MM_PayAccount Where ID=?", {pay}).toDouble(), 600);

    ASSERT_TRUE(accounts::ApplySettlement(workstationB, Pay, pay, Today, "B"));
    press(form, "edit");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgOnlyEntered});
    EXPECT_FALSE(enabled(form, "save"));
    EXPECT_EQ(form.InfoState1->Text(), "已审核");
}

}  // namespace
