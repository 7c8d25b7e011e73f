#pragma once
// The dialogs that start a new payment ("新建付款单") or receipt ("新建收款单"):
// the user picks a party that still has audited documents not fully settled,
// sees those documents with their open amounts and the total still owed, and
// OK hands the party's name, code and total back through DlgResult,
// DlgResultCode and DlgResultTotal with DlgCancel false. Nothing is written.

#include "accounts/Settlement.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class iTDB;

class SettleAddDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettleAddDialog(accounts::SettleKind kind, QWidget* parent = nullptr);

    // A party was picked from the list: code, total and documents follow it.
    void PartyPicked();
    void Command1_Click();
    void Command2_Click();

    iTDB* iTDB1[3] = {};  // party, code (hidden), total
    QTreeWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    accounts::SettleKind kind_;
};

class FrmMMPayAdd : public SettleAddDialog {
    Q_OBJECT
public:
    explicit FrmMMPayAdd(QWidget* parent = nullptr) : SettleAddDialog(accounts::SettleKind::Payment, parent) {}
};

class FrmMMRecAdd : public SettleAddDialog {
    Q_OBJECT
public:
    explicit FrmMMRecAdd(QWidget* parent = nullptr) : SettleAddDialog(accounts::SettleKind::Receipt, parent) {}
};
