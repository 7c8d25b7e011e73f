#pragma once
// The find dialogs "查找" of payments and receipts: the filled boxes become one
// condition on the header table, handed back in FindSQL with IsFind true. An
// unfilled dialog gives the empty condition (every document).

#include "accounts/Settlement.h"

#include <QDialog>
#include <QList>

class QPushButton;
class clsDb;
class iTDB;

class SettleFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettleFindDialog(accounts::SettleKind kind, QWidget* parent = nullptr);
    ~SettleFindDialog() override;

    void Command1_Click();
    void Command2_Click();
    // The condition of the filled boxes, in the order of the boxes.
    QString Condition() const;

    iTDB* iTDB1[4] = {};   // 0 number, 1 No., 3 party (2 unused)
    iTDB* iEdit[5] = {};   // 0 date to, 2 date from, 3 state, 4 handler (1 unused)
    iTDB* ApplyDate = nullptr;
    iTDB* ApplyDate2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    QList<iTDB*> order_;
    clsDb* db_ = nullptr;
};

class FrmMMPayFInd : public SettleFindDialog {
    Q_OBJECT
public:
    explicit FrmMMPayFInd(QWidget* parent = nullptr) : SettleFindDialog(accounts::SettleKind::Payment, parent) {}
};

class FrmMMRecFInd : public SettleFindDialog {
    Q_OBJECT
public:
    explicit FrmMMRecFInd(QWidget* parent = nullptr) : SettleFindDialog(accounts::SettleKind::Receipt, parent) {}
};
