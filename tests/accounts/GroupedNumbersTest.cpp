// A number typed with thousands commas, through the real cells and boxes of the
// forms: what the form then shows, what it computes from it and what the save
// stores are one number.
#include "accounts/FrmMMPay.h"
#include "accounts/FrmMMPayAdd.h"
#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "framework/FrmResult.h"
#include "masterdata/PartnerDialogs.h"
#include "masterdata/PartnerListForm.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "stock/FrmINStock.h"
#include "tests/accounts/SettlementFixture.h"
#include "tests/support/GridDriving.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <functional>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in the
// namespace of QString itself. With it a failed comparison prints the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using namespace testing_support;

// What one typed number became: the text its cell or box shows, the text of what
// the form computed from it, and what the save stored of both.
struct Outcome {
    // Both texts are read from the cells or boxes, so they are compared as exact strings:
    // "1,000.5" left with its comma would not equal "1000.5".
    QString shown, computed;
    double stored = 0, storedComputed = 0;
};

// Each helper below drives one form from typing to saving and returns an Outcome. They rely on the
// partner and fabric rows that SetUp stores and on the tables the test empties before each case.
class GroupedNumbers : public SettlementFixture {
protected:
    void SetUp() override {
        SettlementFixture::SetUp();
        Module1::LoadSysSet();
        CurUserQx = Module1::AllQxString();
        CurUserID = "PC1001";
        CurUserName = "ADMIN";
        // The fabric is kept in 米 and priced in 码. A line's amount is InNum times Price, both in
        // the pricing unit, so the rate 1.0936 does not enter the expected sums.
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S',150,'米','码',1.0936)");
        Conn.execute("insert into BS_Supplier (spName, spCode) values ('华纺','S01')");
        Conn.execute("insert into BS_Customer (CusCode, CusName, AreaCode, TradeCode, CreditGrade) "
                     "values ('C001','恒丰纺织','上海','纺织','A')");
        // Opened after the insert, so that the recordset holds the fabric the forms are asked to
        // choose.
        RsMaterial.open("Select * from BS_Material Order BY mSort,mName,mSpec", Conn);
    }

    // Takes the first column of the first row. The queries on purchases and payments have no Where
    // clause, so they are right only while the table holds the one row of the current case.
    static double number(const char* sql) { return Conn.scalar(QString::fromUtf8(sql)).toDouble(); }

    // A purchase with one line of the recorded fabric (metres priced by the yard),
    // `typed` typed into the line's column `key` after `before` was typed into
    // the other priced column; saved.
    Outcome purchaseLine(const char* key, const char* other, const char* before, const QString& typed) {
        FrmINStock form;
        ShowForm(form);
        PressButton(form, "new");
        clsVsGrid& lines = form.clsGridMx;
        EXPECT_TRUE(ChooseCell(form.VsGridMx, 1, lines.KeyToCol("mName"), "全棉布"));
        // The other factor goes in first, so the typed number is the last entry and the amount has
        // both factors: 2 yards, then a price of 1,000.5, gives 2001.
        EXPECT_TRUE(TypeCell(form.VsGridMx, 1, lines.KeyToCol(other), before, true));
        EXPECT_TRUE(TypeCell(form.VsGridMx, 1, lines.KeyToCol(key), typed, true));
        // Read before the save, so these are the texts the typing itself produced.
        Outcome o{lines.TextMatrix(1, lines.KeyToCol(key)), lines.TextMatrix(1, lines.KeyToCol("mSum"))};
        PressButton(form, "save");
        // `key` serves as both the grid's column key and the database column, so the two names
        // must be the same.
        o.stored = Conn.scalar(QStringLiteral("select %1 from IN_StockMx").arg(key)).toDouble();
        o.storedComputed = number("select mSum from IN_StockMx");
        return o;
    }
    // A purchase line's fine code 2 with `typed` pieces; saved.
    Outcome fineCodePieces(const QString& typed) {
        FrmINStock form;
        ShowForm(form);
        PressButton(form, "new");
        clsVsGrid& codes = form.clsGridMxSM;
        EXPECT_TRUE(ChooseCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol("mName"), "全棉布"));
        ClickCell(form.VsGridMx, 1, form.clsGridMx.KeyToCol("mName"));
        EXPECT_TRUE(TypeCell(form.VsGridMxSM, 1, codes.KeyToCol("SMNum"), "2", true));
        EXPECT_TRUE(TypeCell(form.VsGridMxSM, 1, codes.KeyToCol("nNum"), typed, true));
        Outcome o{codes.TextMatrix(1, codes.KeyToCol("nNum")), codes.TextMatrix(1, codes.KeyToCol("SMSum"))};
        PressButton(form, "save");
        o.stored = number("select nNum from IN_StockMxSM");
        // The computed figure is checked one level up: the line's mNum, not the roll's SMSum. With
        // a single roll of 2 metres and 1000.5 pieces both are 2001.
        o.storedComputed = number("select mNum from IN_StockMx");
        return o;
    }
    // A payment of a purchase of 5000, `typed` paid on its line; saved.
    Outcome paymentLine(const QString& typed) {
        purchase("RK261201001", 5000);
        FrmMMPay form;
        ShowForm(form);
        // The handler must be registered before the button is pressed, because the dialog is
        // answered while the press is still being handled. The same holds for FrmResult below.
        dialogs.on("FrmMMPayAdd", [](QDialog& d) {
            auto& add = static_cast<SettleAddDialog&>(d);
            add.iTDB1[0]->setText("华纺");
            add.PartyPicked();
            add.Command1->click();
        });
        PressButton(form, "new");
        dialogs.on("FrmResult", [](QDialog& d) {
            auto& list = static_cast<FrmResult&>(d);
            for (int i = 0; i < list.ListView1->topLevelItemCount(); ++i)
                list.ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
            list.Command1->click();
        });
        PressButton(form, "selitem");
        EXPECT_TRUE(TypeCell(form.VsGridMx, 1, 6, typed, true));
        // With one line on the payment, the header's total equals that line's paid amount.
        Outcome o{form.clsGrid.TextMatrix(1, 6), form.Box("mPaySum")->Text()};
        form.Box("PayDate")->setText("2026/12/17");
        PressButton(form, "save");
        o.stored = number("select RealSum from MM_PayAccountMx");
        o.storedComputed = number("select mPaySum from MM_PayAccount");
        return o;
    }
    // A customer's credit limit typed into its box and saved through the edit
    // dialog; what the list then shows of it.
    Outcome customerCredit(const QString& typed) {
        FrmBGuest list;
        list.clsGrid.Row(1);
        emit list.clsGrid.ItemClick(1, 2, list.clsGrid.TextMatrix(1, 0).toInt());
        Outcome o;
        dialogs.on("FrmBGuestAdd", [&](QDialog& d) {
            auto& add = static_cast<FrmBGuestAdd&>(d);
            iTDB* credit = add.Box("CreditMoney");
            credit->setText(typed);
            add.cmdOK->click();
            // The box belongs to the dialog, so its text has to be taken here, after OK has been
            // clicked but before the handler returns.
            o.shown = credit->Text();
        });
        list.clsBar.Button("edit")->trigger();
        o.computed = list.clsGrid.TextMatrix(1, 22);
        // Nothing is calculated from a credit limit, so the one stored column fills both members
        // and the list's cell stands as the computed text.
        o.stored = o.storedComputed = number("select CreditMoney from BS_Customer where CusCode='C001'");
        return o;
    }

    platform::ScriptedDialogs dialogs;
};

TEST_F(GroupedNumbers, WhatIsShownComputedAndStoredAgree) {
    struct Case {
        const char* name;
        const char* typed;
        std::function<Outcome(const QString&)> enter;
        Outcome expected;
    };
    // The inputs make a misread comma obvious: reading "1,000.5" as 1 would give an amount of 2
    // instead of 2001, and "1,500" at a price of 2 must give 3000.
    const Case cases[] = {
        {"a line's price (2 yards)", "1,000.5",
         [this](const QString& s) { return purchaseLine("Price", "InNum", "2", s); },
         {"1000.5", "2001", 1000.5, 2001}},
        {"a line's pricing quantity (at 2)", "1,500",
         [this](const QString& s) { return purchaseLine("InNum", "Price", "2", s); },
         {"1500", "3000", 1500, 3000}},
        {"a fine code's pieces (of 2 metres)", "1,000.5",
         [this](const QString& s) { return fineCodePieces(s); },
         {"1000.5", "2001", 1000.5, 2001}},
        {"a payment line's paid amount", "1,000.5",
         [this](const QString& s) { return paymentLine(s); },
         {"1000.5", "1000.5", 1000.5, 1000.5}},
        {"a customer's credit limit box", "1,000.5",
         [this](const QString& s) { return customerCredit(s); },
         {"1000.5", "1000.5", 1000.5, 1000.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left by an earlier case would be picked up by the queries without a Where clause.
        // Detail rows go before their headers.
        Conn.execute("delete from IN_StockMxSM");
        Conn.execute("delete from IN_StockMxSMTemp");
        Conn.execute("delete from IN_StockMx");
        Conn.execute("delete from IN_Stock");
        Conn.execute("delete from MM_PayAccountMx");
        Conn.execute("delete from MM_PayAccount");
        // Made anew for each case, so a message raised in one is not counted against the next.
        platform::ScriptedMessages messages;
        const Outcome o = c.enter(QString::fromUtf8(c.typed));
        EXPECT_EQ(o.shown, c.expected.shown);
        EXPECT_EQ(o.computed, c.expected.computed);
        EXPECT_DOUBLE_EQ(o.stored, c.expected.stored);
        EXPECT_DOUBLE_EQ(o.storedComputed, c.expected.storedComputed);
        // A grouped number has to be accepted silently; a warning fails the case even if the
        // figures agree, and its text is printed.
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    }
}

}  // namespace
