/*
 * Takes the old password, the new one and its confirmation, and leaves both the checking and the
 * storing to shell::ChangePassword. The constructor settles two things for the given user number:
 * whether this password may be changed at all, and whether the old one is asked. A refused dialog
 * is still built, with its boxes and OK disabled; FrmUser tests Refused() before showing it.
 * Command1_Click turns the returned status into closing, a message or focus on a box.
 */
#include "shell/FrmUserPass.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "shell/Users.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmUserPass::FrmUserPass(const QString& userNo, QWidget* parent) : QDialog(parent), UserNo(userNo) {
    setObjectName(QStringLiteral("FrmUserPass"));
    setWindowTitle(QStringLiteral("设置密码"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // These narrow literals are decoded with fromUtf8 below, so they must be compiled as UTF-8 or
    // the labels come out garbled.
    const char* captions[3] = {"旧 密 码：", "新 密 码：", "验证密码："};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        lblPass[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        txtPass[i] = new QLineEdit(this);
        txtPass[i]->setObjectName(QStringLiteral("txtPass%1").arg(i));
        txtPass[i]->setEchoMode(QLineEdit::Password);
        txtPass[i]->setMinimumWidth(180);
        grid->addWidget(lblPass[i], i, 0);
        grid->addWidget(txtPass[i], i, 1);
    }
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &FrmUserPass::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmUserPass::Command2_Click);

    refused_ = !shell::MayChangePasswordOf(UserNo);
    if (refused_) {
        shell::DemandUserAdmin();  // tells the user why
        for (QLineEdit* box : txtPass) box->setEnabled(false);
        Command1->setEnabled(false);
    }
    askOld_ = shell::AskOldPassword(UserNo);
    lblPass[0]->setEnabled(askOld_);
    // Both conditions are needed: this runs after a refusal has disabled the boxes, and askOld_
    // alone could switch the old one on again.
    txtPass[0]->setEnabled(askOld_ && !refused_);
    setFixedSize(sizeHint());
}

void FrmUserPass::Command1_Click() {
    shell::PasswordOutcome out;
    try {
        // Lives in the try block only, so it is destroyed before ShowErr or a message box opens.
        clsMouse busy;  // the password hash takes a moment
        out = shell::ChangePassword(Conn, UserNo, txtPass[0]->text(), txtPass[1]->text(), txtPass[2]->text());
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    using shell::PasswordStatus;
    switch (out.status) {
    case PasswordStatus::Refused:
        shell::DemandUserAdmin();
        return;
    case PasswordStatus::Done:
        platform::msgBox(out.message, platform::MsgIcon::Information, platform::MsgButtons::Ok, AppTitle);
        accept();
        return;
    default:
        // WrongOld leads to box 0 and Mismatch to box 1, where the new password is typed again;
        // with another status the message is all.
        platform::msgBox(out.message, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
        // The box that was wrong takes the focus with its text selected, so the next
        // attempt replaces it instead of adding to it.
        if (QLineEdit* box = out.status == PasswordStatus::WrongOld   ? txtPass[0]
                             : out.status == PasswordStatus::Mismatch ? txtPass[1]
                                                                      : nullptr) {
            box->setFocus();
            box->selectAll();
        }
        return;
    }
}

void FrmUserPass::Command2_Click() { reject(); }
