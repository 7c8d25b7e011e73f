/*
 * Asks for a user and a password and makes the match the current user. The constructor fills the
 * name box and reads the user records once; OK checks the typed text against those records, not
 * against the database again. A failed check leaves the dialog open with the faulty box selected.
 * After a good check the stored password is upgraded if possible, then the current user is set and
 * the dialog accepted.
 */
#include "shell/FrmLogin.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmLogin::FrmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("登入系统"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtUserName = new QComboBox(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setEditable(true);
    // Typed text is checked as it stands and is not added to the list of names.
    txtUserName->setInsertPolicy(QComboBox::NoInsert);
    txtUserName->setMinimumWidth(200);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名："), txtUserName);
    form->addRow(QStringLiteral("密  码："), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &FrmLogin::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmLogin::Command2_Click);
    // A picked entry leaves its shown part (after "|") in the box.
    connect(txtUserName, &QComboBox::activated, this, [this](int index) {
        txtUserName->setEditText(Module1::StrPart(txtUserName->itemText(index), QStringLiteral("|"), false));
    });

    // If either read fails the reason is shown and the dialog still opens. When filling the box
    // throws, users_ is not read and stays empty.
    try {
        ModSub::FillCombo(txtUserName, QStringLiteral("Select UserName as LoginUser From RsUser  Order by username"));
        users_ = shell::ReadUsers(Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Taken after the layout and the list are filled, because the size hint depends on both.
    setFixedSize(sizeHint());
}

void FrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtUserName->setFocus();
}

void FrmLogin::Command1_Click() {
    const QString typed = txtUserName->currentText();
    const QString password = txtPassword->text();
    shell::LoginOutcome outcome;
    {
        // The slow password hash takes a moment: show that the program is working.
        clsMouse busy;
        // The outcome is declared outside the block, so busy ends before a message box can open.
        outcome = shell::CheckLogin(users_, typed, password);
    }
    if (outcome.result != shell::LoginResult::Ok) {
        platform::msgBox(outcome.message, platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         QStringLiteral("提示"));
        // The wrong text is selected, so the next attempt replaces it.
        if (outcome.result == shell::LoginResult::WrongPassword) {
            txtPassword->setFocus();
            txtPassword->selectAll();
        } else {
            txtUserName->setFocus();
            if (QLineEdit* name = txtUserName->lineEdit()) name->selectAll();
        }
        return;
    }
    try {
        shell::UpgradeStoredPassword(Conn, outcome.user, password);
    } catch (const platform::DbError&) {
        // The old form keeps working; the next login tries again.
    }
    // Reached only after an Ok result, so a refused or cancelled login leaves the current user
    // alone.
    shell::MakeCurrentUser(outcome.user);
    accept();
}

void FrmLogin::Command2_Click() { reject(); }
