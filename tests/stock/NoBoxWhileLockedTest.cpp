// No box, question or dialog is ever shown while this program holds the write
// lock: every box shown during a save, delete, audit, pick or initial-stock
// edit finds the database free for another workstation.
#include "core/ModStart.h"
#include "framework/FrmResult.h"
#include "platform/iTDB.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"
#include "stock/FrmSHCheck.h"
#include "stock/FrmSHInit.h"
#include "stock/StockCheck.h"
#include "stock/StockPostings.h"
#include "tests/stock/LockProbe.h"
#include "tests/stock/StockFormsFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace stock_forms_test;

class NoBoxWhileLocked : public StockFormTest {
protected:
    void SetUp() override {
        StockFormTest::SetUp();
        CurUserID = QStringLiteral("PC1001");
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S',150,'米','米',1)");
    }
    template <class Form>
    static void press(Form& form, const char* key) {
        QAction* button = form.clsBar.Button(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        button->trigger();
        QCoreApplication::processEvents();
    }
    // Every box so far found the lock free; at least `atLeast` were shown.
    void expectNoneWhileLocked(size_t atLeast) {
        EXPECT_EQ(locked.whileLocked, QStringList());
        EXPECT_EQ(lockedDialogs.whileLocked, QStringList());
        EXPECT_GE(locked.shown().size(), atLeast);
    }

    lock_probe::LockedMessages locked{databaseFile()};
    lock_probe::LockedDialogs lockedDialogs{databaseFile()};
};

TEST_F(NoBoxWhileLocked, DeliverySavesDeletesAuditsAndUnaudits) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 50, 2, 100);
    FrmOUTStock form;
    form.show();
    press(form, "new");
    form.ImportStockMxSM(QString::number(row));
    // Refused: the customer is required.
    press(form, "save");
    EXPECT_EQ(locked.last().text, QStringLiteral("客    户不能为空，请输入数据!"));
    // Failed: the lines table refuses.
    form.Box("Customer")->setText("某客户");
    Conn.execute("create trigger refuse_lines before insert on OUT_StockMx begin select raise(abort, 'disk full'); end");
    press(form, "save");
    EXPECT_TRUE(locked.last().text.contains("disk full")) << locked.last().text.toStdString();
    Conn.execute("drop trigger refuse_lines");
    // Refused: a typed number another document holds.
    Conn.execute("insert into OUT_Stock (mPNo, MakeDate, mState) values ('TKOTHER', ?, 'IN')", {QDate::currentDate()});
    form.Box("mPNo")->setText("TKOTHER");
    press(form, "save");
    EXPECT_TRUE(locked.last().text.contains("TKOTHER"));
    form.Box("mPNo")->setText(QString());
    form.Box("OutMan")->setText("张三");
    form.Box("OutDate")->setText(QDate::currentDate().toString("yyyy/MM/dd"));
    // The picked roll is given its pieces (one without pieces is no roll).
    Conn.execute("update Out_StockMxSMTemp set nNum=1, SMSum=50 where UserID=?", {ModStart::ScratchTag()});
    // Its line in step with it, as the fine-code grid keeps it.
    form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("TotalSM"), "1");
    form.clsGridMx.TextMatrix(1, form.clsGridMx.KeyToCol("mNum"), "50");
    press(form, "save");
    ASSERT_FALSE(form.clsBar.Edited());
    const qint64 id = form.EditID();
    // The audit: the question, then the refusal (short of stock: 3 rolls of 2).
    Conn.execute("update Out_StockMxSM set nNum=3, SMSum=150 where RsID=?", {id});
    locked.answer(platform::MsgResult::Ok);
    press(form, "apply");
    EXPECT_TRUE(locked.last().text.startsWith("库存数量不足")) << locked.last().text.toStdString();
    Conn.execute("update Out_StockMxSM set nNum=1, SMSum=50 where RsID=?", {id});
    locked.answer(platform::MsgResult::Ok);
    press(form, "apply");
    ASSERT_EQ(Conn.scalar("select mState from OUT_Stock where ID=?", {id}).toString(), "AO");
    // Another workstation un-audits and audits it again meanwhile: refused here.
    ASSERT_TRUE(stock::UnpostStockOut(Conn, id, QDate::currentDate(), stock::Switches::current()).done());
    locked.answer(platform::MsgResult::Ok);
    press(form, "unapply");
    // Deleting an audited one elsewhere; and a save over it.
    ASSERT_TRUE(stock::PostStockOut(Conn, id, QDate::currentDate(), stock::Switches::current(), "BOB").done());
    EXPECT_TRUE(stock::DeleteDocument(Conn, form.spec(), id).refused());
    press(form, "new");
    press(form, "cancel");
    expectNoneWhileLocked(6);
}

TEST_F(NoBoxWhileLocked, PurchaseSaveOverAnAuditedOneAndCloseQuestion) {
    FrmINStock form;
    form.show();
    press(form, "new");
    press(form, "save");
    const qint64 id = form.EditID();
    press(form, "edit");
    form.Box("Remark")->setText("改");
    Conn.execute("update IN_Stock set mState='AO' where ID=?", {id});
    press(form, "save");
    EXPECT_EQ(locked.last().text, stock::MsgOnlyEntered);
    // Deleted elsewhere while edited, then closed with Yes: saved, refused.
    Conn.execute("update IN_Stock set mState='IN' where ID=?", {id});
    form.LoadDB(QString());
    press(form, "edit");
    form.Box("Remark")->setText("再改");
    Conn.execute("delete from IN_Stock where ID=?", {id});
    locked.answer(platform::MsgResult::Yes);
    form.close();
    expectNoneWhileLocked(3);
}

TEST_F(NoBoxWhileLocked, StockCheckSavesPicksAuditsAndDeletes) {
    const qint64 row = stockRow("棉类", "全棉布", "40S", "红", "G1", 12, 5, 60, 10);
    FrmSHCheck f;
    f.show();
    press(f, "new");
    lockedDialogs.on("FrmResult", [row](QDialog& d) {
        auto& list = static_cast<FrmResult&>(d);
        ModSub::FindListItem(list.ListView1, QStringLiteral("A%1").arg(row))->setCheckState(0, Qt::Checked);
        list.Command1->click();
    });
    press(f, "selitem");
    press(f, "save");
    const qint64 id = f.clsBar.EditID();
    ASSERT_GT(id, 0);
    // The stock row moved since the picking: the audit asks first.
    Conn.execute("update SH_Stock set nNum=4 where ID=?", {row});
    locked.answer(platform::MsgResult::Ok);
    locked.answer(platform::MsgResult::Ok);
    press(f, "apply");
    // Audited: a save over it and a delete are refused.
    ASSERT_EQ(Conn.scalar("select mState from SH_Check where ID=?", {id}).toString(), "AO");
    Conn.execute("update SH_Check set mState='IN' where ID=?", {id});
    f.LoadDB(QString());
    press(f, "edit");
    Conn.execute("update SH_Check set mState='AO' where ID=?", {id});
    press(f, "save");
    EXPECT_EQ(locked.last().text, stock::MsgCheckAudited);
    locked.answer(platform::MsgResult::Ok);
    f.clsBar.EnabledToolBar(2);
    press(f, "del");
    expectNoneWhileLocked(4);
}

TEST_F(NoBoxWhileLocked, InitialStockCellsPostingAndClosing) {
    FrmSHInit f;
    f.show();
    // A name the records lack is offered for adding (declined).
    locked.answer(platform::MsgResult::Cancel);
    f.clsGrid.Row(1);
    f.clsGrid.Col(FrmSHInit::ColName);
    f.clsGrid.TextMatrix(1, FrmSHInit::ColName, "新布");
    f.clsGrid_EditGrid("新布", 1, FrmSHInit::ColName);
    QCoreApplication::processEvents();
    // Stored elsewhere as posted meanwhile: the next cell edit fails.
    Conn.execute("update SH_Init set isIn=-1");
    f.clsGrid.Col(FrmSHInit::ColSpec);
    f.clsGrid.TextMatrix(1, FrmSHInit::ColSpec, "X");
    f.clsGrid_EditGrid("X", 1, FrmSHInit::ColSpec);
    locked.answer(platform::MsgResult::Ok);
    press(f, "apply");
    expectNoneWhileLocked(3);
}

}  // namespace
