// The forms when another workstation stored the same document (or initial
// stock row) while this one was editing it: the save is refused with the box
// the audit shows, nothing is stored, and what was typed stays on the form.
// An audit from a form that shows an older version is refused the same way,
// and an edit begins from the document as stored now.
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/DocumentValue.h"
#include "framework/InfoState.h"
#include "platform/Connection.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "stock/DocumentSave.h"
#include "stock/FineCodeTemp.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"
#include "stock/FrmSHInit.h"
#include "stock/InitStock.h"
#include "stock/StockPostings.h"
#include "tests/stock/StockFormsFixture.h"
#include "tests/support/GridDriving.h"

#include <QProcess>

#include <memory>

namespace {

using namespace stock_forms_test;

class EditedMeanwhile : public StockFormTest {
protected:
    void SetUp() override {
        StockFormTest::SetUp();
        CurUserID = QStringLiteral("PC1001");
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S',150,'米','米',1)");
        Conn.execute("insert into BS_Supplier (spName, spCode) values ('华纺','S01')");
        RsMaterial.open("Select * from BS_Material Order BY mSort,mName,mSpec", Conn);
    }
    // An entered purchase of one line holding rolls 110 and 210.
    static qint64 enteredPurchase() {
        Conn.execute("insert into IN_StockMxSMTemp (UserID, MxCode, SMNum, nNum, SMSum, SMWSum) values "
                     "('开单','A1',110,1,110,110), ('开单','A1',210,1,210,210)");
        framework::DocumentValue v;
        v.header = {{"Supplier", "供 应 商:", iTDB::TextValue, false, "华纺"},
                    {"mState", "状态:", iTDB::TextValue, false, "IN"},
                    {"MakeDate", "制单日期:", iTDB::DateValue, false, QDate::currentDate().toString("yyyy/MM/dd")}};
        framework::DocumentLine line;
        line.row = 1;
        line.cells = {{"MxCode", u'c', "", "A1"},         {"mName", u'c', "品名", "全棉布"},
                      {"mSpec", u'c', "规格", "40S"},      {"Unit", u'c', "单位", "米"},
                      {"InUnit", u'c', "计价单位", "米"}, {"TotalSM", u'n', "总件数", "2"},
                      {"mNum", u'n', "总数量", "320"},    {"InNum", u'n', "计价数量", "320"}};
        v.lines = {line};
        v.scratchTag = "开单";
        const stock::SaveResult r =
            stock::SaveDocument(Conn, stock::Spec(stock::DocKind::Purchase), v, QDate::currentDate());
        EXPECT_TRUE(r.done()) << r.message.toStdString();
        return r.id;
    }
    // Another workstation's edit of the purchase: its rolls as stored, with
    // `added` rolls of one piece, the line at `price`, saved as its form saves.
    static void storeElsewhere(platform::Connection& workstation, qint64 id, double price,
                               const QList<double>& added = {}) {
        const stock::DocSpec& in = stock::Spec(stock::DocKind::Purchase);
        const qint64 lineId =
            workstation.scalar("Select ID From IN_StockMx Where RsID=? Order by ID", {id}).toLongLong();
        ModSub::PrepareFineCodeTemp(workstation, false, in.fineCodes, in.scratch, id, "C", {lineId});
        for (double length : added)
            workstation.execute("Insert into IN_StockMxSMTemp (UserID, MxCode, SMNum, nNum, SMSum, SMWSum) "
                                "values ('C','A1',?,1,?,?)",
                                {length, length, length});
        const double quantity =
            workstation.scalar("Select total(SMNum*nNum) From IN_StockMxSMTemp Where UserID='C'").toDouble();
        framework::DocumentValue v;
        v.id = id;
        v.number = v.proposedNumber = workstation.scalar("Select mPNo From IN_Stock Where ID=?", {id}).toString();
        v.header = {{"Supplier", "供 应 商:", iTDB::TextValue, false, "华纺"},
                    {"mState", "状态:", iTDB::TextValue, false, "IN"}};
        framework::DocumentLine line;
        line.id = lineId;
        line.row = 1;
        line.cells = {{"MxCode", u'c', "", "A1"},          {"mName", u'c', "品名", "全棉布"},
                      {"mSpec", u'c', "规格", "40S"},       {"Unit", u'c', "单位", "米"},
                      {"InUnit", u'c', "计价单位", "米"},  {"InNum", u'n', "计价数量", QString::number(quantity)},
                      {"Price", u'n', "单价", QString::number(price)},
                      {"mSum", u'n', "金额", QString::number(price * quantity)}};
        v.lines = {line};
        v.scratchTag = "C";
        const stock::SaveResult r = stock::SaveDocument(workstation, in, v, QDate::currentDate());
        ASSERT_TRUE(r.done()) << r.message.toStdString();
    }
    static QString storedRolls(qint64 id) {
        return Conn.scalar("Select group_concat(SMNum) From (Select SMNum From IN_StockMxSM Where RsID=? "
                           "Order by SMNum)",
                           {id})
            .toString();
    }
    static int colSM(FrmINStock& form, const char* key) {
        return form.clsGridMxSM.KeyToCol(QString::fromLatin1(key));
    }
    // The lengths line 1's fine codes show.
    static QString shownRolls(FrmINStock& form) {
        testing_support::ClickCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol("mName"));
        QStringList lengths;
        for (int r = 1; r < form.clsGridMxSM.Rows(); ++r)
            if (!form.clsGridMxSM.TextMatrix(r, colSM(form, "SMNum")).isEmpty())
                lengths << form.clsGridMxSM.TextMatrix(r, colSM(form, "SMNum"));
        return lengths.join(',');
    }
    // A roll of one piece typed into the next free row of line 1's fine codes.
    static void typeRoll(FrmINStock& form, const QString& length) {
        testing_support::ClickCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol("mName"));
        int row = 1;
        while (!form.clsGridMxSM.TextMatrix(row, colSM(form, "SMNum")).isEmpty()) ++row;
        ASSERT_TRUE(testing_support::TypeCell(form.VsGridMxSM, row, colSM(form, "SMNum"), length));
        ASSERT_TRUE(testing_support::TypeCell(form.VsGridMxSM, row, colSM(form, "nNum"), "1"));
    }
};

// The other workstation: a copy of the program in its own process, showing the
// purchase form.
class TwoWorkstationsOneDocument : public EditedMeanwhile {
protected:
    void SetUp() override {
        EditedMeanwhile::SetUp();
        other.start(QStringLiteral(FORM_CHILD), {databaseFile(), "002"});
        ASSERT_TRUE(other.waitForStarted(60000));
    }
    void TearDown() override {
        other.closeWriteChannel();
        if (!other.waitForFinished(30000)) other.kill();
        EditedMeanwhile::TearDown();
    }
    QString ask(const QString& command) {
        other.write(command.toUtf8() + '\n');
        while (!other.canReadLine())
            if (!other.waitForReadyRead(60000)) return QStringLiteral("no answer: ") + other.readAllStandardError();
        return QString::fromUtf8(other.readLine()).trimmed();
    }
    QProcess other;
};

// Both workstations press 编缉 on one entered purchase holding rolls 110 and
// 210; A adds roll 113 and saves, B adds roll 213 and saves. B is refused with
// nothing stored and keeps what it typed; A's roll stays. B's 取消 shows the
// purchase as stored now, and its edit from there saves, again and again, also
// after its own audit and un-audit. A's next 编缉 begins from what B stored.
TEST_F(TwoWorkstationsOneDocument, TheLaterSaveIsRefusedAndTheEarlierOnesRollStays) {
    const qint64 id = enteredPurchase();
    ASSERT_EQ(ask(QStringLiteral("open %1").arg(id)), "ok");
    FrmINStock form;  // workstation B
    testing_support::ShowForm(form);
    form.LoadDB(QStringLiteral("ID=%1").arg(id));
    ASSERT_EQ(form.EditID(), id);
    ASSERT_EQ(ask("edit"), "ok");
    testing_support::PressButton(form, "edit");

    ASSERT_EQ(ask("roll 113"), "ok");
    ASSERT_EQ(ask("save"), "saved");
    EXPECT_EQ(storedRolls(id), "110.0,113.0,210.0");

    typeRoll(form, "213");
    form.Box("Remark")->setText("B的备注");
    testing_support::PressButton(form, "save");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgDocChanged});
    EXPECT_EQ(storedRolls(id), "110.0,113.0,210.0");
    EXPECT_TRUE(Conn.scalar("Select Remark From IN_Stock Where ID=?", {id}).toString().isEmpty());
    // Still editing, with everything typed.
    EXPECT_TRUE(form.clsBar.Edited());
    EXPECT_EQ(form.Box("Remark")->Text(), "B的备注");
    EXPECT_EQ(shownRolls(form), "110,210,213");
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("TotalSM")), "3");

    // 取消: the purchase as stored now; an edit from there is saved.
    messages.answer(platform::MsgResult::Ok);  // 确定要取消,不保存修改的内容吗!
    testing_support::PressButton(form, "cancel");
    messages.clear();
    EXPECT_EQ(shownRolls(form), "110,210,113");
    testing_support::PressButton(form, "edit");
    typeRoll(form, "213");
    testing_support::PressButton(form, "save");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(storedRolls(id), "110.0,113.0,210.0,213.0");
    // Its own save is nothing in between: the next edit saves too.
    testing_support::PressButton(form, "edit");
    form.Box("Remark")->setText("再改");
    testing_support::PressButton(form, "save");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("Select Remark From IN_Stock Where ID=?", {id}).toString(), "再改");
    // Nor are its own audit and un-audit.
    messages.answer(platform::MsgResult::Ok);
    testing_support::PressButton(form, "apply");
    messages.answer(platform::MsgResult::Ok);
    testing_support::PressButton(form, "unapply");
    ASSERT_EQ(form.InfoState1->Text(), "未入库");
    messages.clear();
    testing_support::PressButton(form, "edit");
    form.Box("Remark")->setText("审后再改");
    testing_support::PressButton(form, "save");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("Select Remark From IN_Stock Where ID=?", {id}).toString(), "审后再改");

    // A still shows what it saved; its next edit begins from the purchase as
    // stored now, B's roll with it, and its save keeps that roll.
    ASSERT_EQ(ask("edit"), "ok");
    EXPECT_EQ(ask("rolls"), "110,210,113,213");
    ASSERT_EQ(ask("roll 5"), "ok");
    EXPECT_EQ(ask("save"), "saved");
    EXPECT_EQ(storedRolls(id), "5.0,110.0,113.0,210.0,213.0");
}

// The initial stock stores each cell as it is typed: a row another workstation
// stored since this grid read it is not written over; the cell keeps the text.
TEST_F(EditedMeanwhile, AnInitialStockCellOverARowStoredElsewhereIsRefused) {
    FrmSHInit f;
    const auto edit = [&f](int row, const char* key, const QString& text) {
        const int col = f.clsGrid.KeyToCol(QString::fromLatin1(key));
        f.clsGrid.Row(row);
        f.clsGrid.Col(col);
        f.clsGrid.TextMatrix(row, col, text);
        f.clsGrid_EditGrid(text, row, col);
    };
    edit(1, "mName", "全棉布");
    edit(1, "MDNo", "133x72");
    ASSERT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    const qint64 id = f.clsGrid.TextMatrix(1, 0).toLongLong();

    platform::Connection workstationA;
    workstationA.open(databaseFile(), ModStart::DatabasePassword());
    stock::StoreInitValues(workstationA, id, {{"CFNo", "涤65%"}});
    edit(1, "CFNo", "棉100%");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgDocChanged});
    EXPECT_EQ(f.clsGrid.TextMatrix(1, f.clsGrid.KeyToCol("CFNo")), "棉100%");
    EXPECT_EQ(Conn.scalar("Select CFNo From SH_Init Where ID=?", {id}).toString(), "涤65%");

    // Read again, the row takes the edit.
    messages.clear();
    f.LoadInitRows();
    edit(1, "CFNo", "棉100%");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("Select CFNo From SH_Init Where ID=?", {id}).toString(), "棉100%");
}

// A shows the purchase at 单价 8; a clerk on C saves it at 9. A's 审核 is
// refused and posts nothing; the form then shows the purchase as stored, and
// its audit from there posts what it shows. After C's un-audit, save at 10 and
// audit, A's 反审 takes back what C's audit posted, and the form shows it.
TEST_F(EditedMeanwhile, AnAuditFromAFormShowingAnOlderVersionIsRefusedAndPostsNothing) {
    const qint64 id = enteredPurchase();
    platform::Connection workstationC;
    workstationC.open(databaseFile(), ModStart::DatabasePassword());
    storeElsewhere(workstationC, id, 8);
    FrmINStock form;
    testing_support::ShowForm(form);
    form.LoadDB(QStringLiteral("ID=%1").arg(id));
    ASSERT_EQ(Module1::Val(form.Box("mTotal")->Text()), 2560);
    storeElsewhere(workstationC, id, 9);

    const stock::DocSpec& in = stock::Spec(stock::DocKind::Purchase);
    messages.clear();
    testing_support::PressButton(form, "apply");
    EXPECT_EQ(messages.texts(), (QStringList{in.auditQuestion, stock::MsgDocChanged}));
    EXPECT_EQ(Conn.scalar("Select mState From IN_Stock Where ID=?", {id}).toString(), "IN");
    EXPECT_EQ(Conn.scalar("Select count(*) From SH_Stock").toInt(), 0);
    EXPECT_EQ(Module1::Val(form.Box("mTotal")->Text()), 2880) << "shown as stored now";

    messages.clear();
    testing_support::PressButton(form, "apply");
    EXPECT_EQ(messages.texts(), QStringList{in.auditQuestion});
    EXPECT_EQ(Conn.scalar("Select group_concat(Price) From SH_Stock").toString(), "9.0,9.0");

    ASSERT_TRUE(stock::UnpostStockIn(workstationC, id, {}).done());
    storeElsewhere(workstationC, id, 10);
    ASSERT_TRUE(stock::PostStockIn(workstationC, id, QDate::currentDate(), {}, "C").done());
    ASSERT_EQ(Conn.scalar("Select group_concat(Price) From SH_Stock").toString(), "10.0,10.0");
    messages.clear();
    testing_support::PressButton(form, "unapply");
    EXPECT_EQ(messages.texts().value(0), in.unauditQuestion);
    EXPECT_EQ(Conn.scalar("Select mState From IN_Stock Where ID=?", {id}).toString(), "IN");
    EXPECT_EQ(Conn.scalar("Select count(*) From SH_Stock").toInt(), 0) << "the rows C's audit made are taken back";
    EXPECT_EQ(Module1::Val(form.Box("mTotal")->Text()), 3200) << "shown as stored now";
}

// A database of an earlier version has no stamps: a purchase shown from it is
// audited as before, and once a save of this version gives the table its
// stamps, a screen from before that save is refused.
TEST_F(EditedMeanwhile, AnAuditOnADatabaseWithoutStampsGoesThroughUntilASaveStampsIt) {
    const qint64 first = enteredPurchase();
    Conn.execute("Delete From IN_StockMxSMTemp Where UserID='开单'");
    const qint64 second = enteredPurchase();
    // The purchases' table as an earlier version made it: without the stamp.
    WithoutEditStamp(QStringLiteral("IN_Stock"));
    ASSERT_FALSE(Conn.scalar("Select sql From sqlite_master Where name='IN_Stock'").toString().contains("EditStamp"));

    const stock::DocSpec& in = stock::Spec(stock::DocKind::Purchase);
    FrmINStock form;
    testing_support::ShowForm(form);
    form.LoadDB(QStringLiteral("ID=%1").arg(first));
    messages.clear();
    testing_support::PressButton(form, "apply");
    EXPECT_EQ(messages.texts(), QStringList{in.auditQuestion});
    EXPECT_EQ(Conn.scalar("Select mState From IN_Stock Where ID=?", {first}).toString(), "AO");

    form.LoadDB(QStringLiteral("ID=%1").arg(second));
    platform::Connection workstationC;
    workstationC.open(databaseFile(), ModStart::DatabasePassword());
    storeElsewhere(workstationC, second, 9);
    ASSERT_TRUE(Conn.scalar("Select sql From sqlite_master Where name='IN_Stock'").toString().contains("EditStamp"));
    messages.clear();
    testing_support::PressButton(form, "apply");
    EXPECT_EQ(messages.texts(), (QStringList{in.auditQuestion, stock::MsgDocChanged}));
    EXPECT_EQ(Conn.scalar("Select mState From IN_Stock Where ID=?", {second}).toString(), "IN");
    messages.clear();
    testing_support::PressButton(form, "apply");
    EXPECT_EQ(messages.texts(), QStringList{in.auditQuestion});
    EXPECT_EQ(Conn.scalar("Select mState From IN_Stock Where ID=?", {second}).toString(), "AO");
}

// 编缉 begins from the purchase as stored now: after C added a roll, the line
// shows its three pieces and 433 beside the three rolls, and the save from
// there goes through. One audited or deleted since it was shown is not opened.
TEST_F(EditedMeanwhile, EditStartsFromThePurchaseAsStoredNow) {
    const qint64 id = enteredPurchase();
    FrmINStock form;
    testing_support::ShowForm(form);
    form.LoadDB(QStringLiteral("ID=%1").arg(id));
    platform::Connection workstationC;
    workstationC.open(databaseFile(), ModStart::DatabasePassword());
    storeElsewhere(workstationC, id, 8, {113});

    messages.clear();
    testing_support::PressButton(form, "edit");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    ASSERT_TRUE(form.clsBar.Edited());
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("TotalSM")), "3");
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("mNum")), "433");
    EXPECT_EQ(shownRolls(form), "110,210,113");
    form.Box("Remark")->setText("A的备注");
    testing_support::PressButton(form, "save");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("Select Remark From IN_Stock Where ID=?", {id}).toString(), "A的备注");
    EXPECT_EQ(storedRolls(id), "110.0,113.0,210.0");

    ASSERT_TRUE(stock::PostStockIn(workstationC, id, QDate::currentDate(), {}, "C").done());
    testing_support::PressButton(form, "edit");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgOnlyEntered});
    EXPECT_FALSE(form.clsBar.Edited());
    EXPECT_EQ(form.InfoState1->Text(), "已入库");

    Conn.execute("insert into IN_Stock (mPNo, Supplier, mState, MakeDate) values ('RK9','华纺','IN',?)",
                 {QDate::currentDate()});
    const qint64 other = Conn.lastInsertId();
    form.LoadDB(QStringLiteral("ID=%1").arg(other));
    ASSERT_TRUE(stock::DeleteDocument(workstationC, stock::Spec(stock::DocKind::Purchase), other).done());
    messages.clear();
    testing_support::PressButton(form, "edit");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgDocMissing});
    EXPECT_FALSE(form.clsBar.Edited());
}

// A purchase or delivery an earlier version stored: its line says 100 over a
// roll of 33.333 x 3 that holds 100 too. Opened with 编缉, the line shows what
// its roll makes (99.999), its pricing quantity and amount follow, and a save
// of the remark alone goes through, storing the line in step with its roll.
TEST_F(EditedMeanwhile, AnEarlierVersionsLineOutOfStepWithItsRollSavesAfterARemarkAlone) {
    for (const stock::DocKind kind : {stock::DocKind::Purchase, stock::DocKind::Delivery}) {
        const stock::DocSpec& spec = stock::Spec(kind);
        SCOPED_TRACE(spec.header.toStdString());
        Conn.execute(QStringLiteral("insert into %1 (mPNo, %2, mState, MakeDate, mTotal) "
                                    "values ('X1','华纺','IN',?,1000)")
                         .arg(spec.header, spec.partyField),
                     {QDate::currentDate()});
        const qint64 id = Conn.lastInsertId();
        Conn.execute(QStringLiteral("insert into %1 (RsID, mName, mSpec, mWide, Unit, InUnit, TotalSM, mNum, %2, "
                                    "Price, mSum) values (?,'全棉布','40S',150,'米','米',3,100,100,10,1000)")
                         .arg(spec.lines, spec.pricingKey),
                     {id});
        Conn.execute(QStringLiteral("insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum) "
                                    "values (?,?,33.333,3,100,100)")
                         .arg(spec.fineCodes),
                     {id, Conn.lastInsertId()});
        std::unique_ptr<StockDocForm> shown(kind == stock::DocKind::Purchase
                                                ? static_cast<StockDocForm*>(new FrmINStock)
                                                : new FrmOUTStock);
        StockDocForm& form = *shown;
        testing_support::ShowForm(form);
        form.LoadDB(QStringLiteral("ID=%1").arg(id));
        testing_support::PressButton(form, "edit");
        ASSERT_TRUE(form.clsBar.Edited());
        const auto cell = [&form](const QString& key) {
            return form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol(key));
        };
        EXPECT_EQ(cell("TotalSM"), "3");
        EXPECT_EQ(cell("mNum"), "99.999");
        EXPECT_EQ(Module1::Val(cell(spec.pricingKey)), 99.999);
        EXPECT_EQ(Module1::Val(cell("mSum")), 999.99);
        EXPECT_EQ(Module1::Val(form.Box("mTotal")->Text()), 999.99);
        testing_support::ClickCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol("mName"));
        EXPECT_EQ(Module1::Val(form.clsGridMxSM.TextMatrix(1, form.clsGridMxSM.KeyToCol("SMSum"))), 99.999);

        form.Box("Remark")->setText("只改备注");
        messages.clear();
        testing_support::PressButton(form, "save");
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
        const auto stored = [&id](const QString& sql) { return Conn.scalar(sql, {id}); };
        EXPECT_EQ(stored(QStringLiteral("Select Remark From %1 Where ID=?").arg(spec.header)).toString(), "只改备注");
        EXPECT_EQ(stored(QStringLiteral("Select mNum From %1 Where RsID=?").arg(spec.lines)).toDouble(), 99.999);
        EXPECT_EQ(stored(QStringLiteral("Select mSum From %1 Where RsID=?").arg(spec.lines)).toDouble(), 999.99);
        EXPECT_EQ(stored(QStringLiteral("Select mTotal From %1 Where ID=?").arg(spec.header)).toDouble(), 999.99);
        EXPECT_EQ(stored(QStringLiteral("Select SMSum From %1 Where RsID=?").arg(spec.fineCodes)).toDouble(), 99.999);
    }
}

}  // namespace
