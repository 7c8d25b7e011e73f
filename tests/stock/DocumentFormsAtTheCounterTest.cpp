// The document forms where ordinary input or another workstation used to put
// them wrong: typed numbers, the auditor shown at once, fabrics added on
// another workstation, documents changed elsewhere.
#include "core/ModStart.h"
#include "framework/InfoState.h"
#include "platform/Connection.h"
#include "platform/Grid.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"
#include "stock/FrmSHCheck.h"
#include "stock/StockPostings.h"
#include "tests/stock/StockFormsFixture.h"

#include <QAction>

namespace {

using namespace stock_forms_test;

// Drives the stock-in form as a user does, by filling boxes and pressing toolbar buttons, then
// checks the form, the messages and the database. An answer to a question is queued before the
// press that raises it. Where another workstation matters, a second connection to the same
// database file plays it, and changes the data after the form was shown, so that the form is out
// of date at the next press.
class AtTheCounter : public StockFormTest {
protected:
    void SetUp() override {
        StockFormTest::SetUp();
        CurUserID = QStringLiteral("PC1001");
        Conn.execute("insert into BS_Supplier (spName, spCode) values ('华纺','S01')");
    }
    // Triggering a disabled QAction does nothing, so without the check a test would go on as if
    // the button had worked. A failed ASSERT leaves only this helper, not the calling test.
    template <class Form>
    static void press(Form& form, const char* key) {
        QAction* button = form.clsBar.Button(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isEnabled()) << key;
        button->trigger();
        QCoreApplication::processEvents();
    }
    static QString today() { return QDate::currentDate().toString("yyyy/MM/dd"); }
    // The number without its counter: on 17 December 2026, RK gives RK261217, to which the tests
    // add 001 or 002.
    static QString stem(const char* prefix) { return QString::fromLatin1(prefix) + QDate::currentDate().toString("yyMMdd"); }
};

TEST_F(AtTheCounter, ATypedNumberIsKeptRefusedOrGivenTheNextOne) {
    Conn.execute("insert into IN_Stock (mPNo, MakeDate, mState) values (?, ?, 'IN')", {stem("RK") + "001", QDate::currentDate()});
    FrmINStock form;
    form.show();
    press(form, "new");
    EXPECT_EQ(form.Box("mPNo")->Text(), stem("RK") + "002");
    // Another document's number: refused naming it, still editing what was typed.
    form.Box("mPNo")->setText(stem("RK") + "001");
    form.Box("Remark")->setText("备注");
    press(form, "save");
    EXPECT_EQ(messages.texts(), QStringList{stock::NumberTakenText(stem("RK") + "001")});
    EXPECT_TRUE(form.clsBar.Edited());
    EXPECT_EQ(form.Box("mPNo")->Text(), stem("RK") + "001");
    EXPECT_EQ(form.Box("Remark")->Text(), "备注");
    EXPECT_EQ(Conn.scalar("select count(*) from IN_Stock").toInt(), 1);
    // The box that was wrong takes the focus.
    EXPECT_TRUE(form.Box("mPNo")->hasFocus() || form.Box("mPNo")->isAncestorOf(QApplication::focusWidget()));
    // Emptied: the next number, shown.
    form.Box("mPNo")->setText(QString());
    // The refused save stored nothing, so 001 is still the largest number and 002 is given again.
    press(form, "save");
    EXPECT_FALSE(form.clsBar.Edited());
    EXPECT_EQ(form.Box("mPNo")->Text(), stem("RK") + "002");
    // A free typed number is kept.
    press(form, "edit");
    form.Box("mPNo")->setText("RKOTHER");
    press(form, "save");
    EXPECT_EQ(Conn.scalar("select count(*) from IN_Stock where mPNo='RKOTHER'").toInt(), 1);
    EXPECT_EQ(form.Box("mPNo")->Text(), "RKOTHER");
}

// The boxes are read right after each press, without opening the document again, so the form
// itself must bring them up to date.
TEST_F(AtTheCounter, TheAuditorAndAuditDateShowAtOnce) {
    FrmINStock form;
    form.show();
    press(form, "new");
    form.Box("Supplier")->setText("华纺");
    press(form, "save");
    messages.answer(platform::MsgResult::Ok);
    press(form, "apply");
    EXPECT_EQ(form.Box("AuditingMan")->Text(), "ANN");
    EXPECT_EQ(form.Box("AuditingDate")->Text(), today());
    EXPECT_EQ(form.InfoState1->Text(), "已入库");
    messages.answer(platform::MsgResult::Ok);
    press(form, "unapply");
    EXPECT_TRUE(form.Box("AuditingMan")->Text().isEmpty());
    EXPECT_TRUE(form.Box("AuditingDate")->Text().isEmpty());
}

TEST_F(AtTheCounter, AnAuditRefusedBecauseOfAnotherWorkstationShowsTheDocumentAsStored) {
    FrmINStock form;
    form.show();
    press(form, "new");
    press(form, "save");
    const qint64 id = form.EditID();
    // Workstation A audits it; B still shows it unaudited and audits too.
    platform::Connection workstationA;
    workstationA.open(databaseFile(), ModStart::DatabasePassword());
    // The posting has to go through, or the form's own audit below would meet no conflict and
    // nothing would be tested.
    ASSERT_TRUE(stock::PostStockIn(workstationA, id, QDate::currentDate(), stock::Switches::current(), "BOB").done());
    messages.answer(platform::MsgResult::Ok);
    press(form, "apply");
    EXPECT_EQ(messages.last().text, stock::MsgDocChanged);
    // After the refusal the form shows BOB's audit, and the two audit buttons have changed places.
    EXPECT_EQ(form.InfoState1->Text(), "已入库");
    EXPECT_EQ(form.Box("AuditingMan")->Text(), "BOB");
    EXPECT_TRUE(form.clsBar.Button("unapply")->isEnabled());
    EXPECT_FALSE(form.clsBar.Button("apply")->isEnabled());
}

TEST_F(AtTheCounter, ANewDocumentOffersFabricsAnotherWorkstationAdded) {
    RsMaterial.open("Select * from BS_Material Order BY mSort,mName,mSpec", Conn);  // read at login: none yet
    FrmINStock form;
    form.show();
    platform::Connection workstationA;
    workstationA.open(databaseFile(), ModStart::DatabasePassword());
    workstationA.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                         "('棉类','府绸','40S',150,'米','码',1.0936)");
    workstationA.execute("insert into BS_Supplier (spName) values ('新供应商')");
    press(form, "new");
    // The record set was opened before the fabric was inserted, so a count of 1 shows that
    // pressing new read it again.
    EXPECT_EQ(RsMaterial.recordCount(), 1);
    QStringList suppliers;
    for (int i = 0; i < form.Box("Supplier")->ListCount(); ++i) suppliers << form.Box("Supplier")->List(i);
    EXPECT_TRUE(suppliers.contains("新供应商")) << suppliers.join(',').toStdString();
    // Typed on a line: filled from the record, nothing asked.
    form.clsGridMx.Row(1);
    const int name = form.clsGridMx.KeyToCol("mName"), spec = form.clsGridMx.KeyToCol("mSpec");
    // The spec is in the row before the name edit is reported, so the handler finds both parts of
    // the fabric. It is called directly with the new text, row and column.
    form.clsGridMx.TextMatrix(1, spec, "40S");
    form.clsGridMx.Col(name);
    form.clsGridMx.TextMatrix(1, name, "府绸");
    form.clsGridMx_EditGrid("府绸", 1, name);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("Unit")), "米");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AtTheCounter, ALineWhoseFabricIsNotInTheRecordsIsNotSavedWithoutUnits) {
    FrmINStock form;
    form.show();
    press(form, "new");
    const int name = form.clsGridMx.KeyToCol("mName");
    form.clsGridMx.Row(1);
    form.clsGridMx.Col(name);
    form.clsGridMx.TextMatrix(1, name, "无档布");
    messages.answer(platform::MsgResult::Cancel);  // not added to the records
    form.clsGridMx_EditGrid("无档布", 1, name);
    QCoreApplication::processEvents();
    // Drops the question about adding the fabric, so that the list checked next holds the save's
    // message alone.
    messages.clear();
    press(form, "save");
    // The message names the row, the fabric and its spec, which was left empty here.
    EXPECT_EQ(messages.texts(), QStringList{stock::MissingFabricText(1, "无档布", "")});
    EXPECT_EQ(Conn.scalar("select count(*) from IN_StockMx").toInt(), 0);
    EXPECT_TRUE(form.clsBar.Edited());
}

}  // namespace
