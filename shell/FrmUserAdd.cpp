/*
 * Edits the four text fields of a user and passes them to shell::SaveUser, which checks and stores
 * them. The recordset belongs to the opener and is used where it stands: in edit mode the
 * constructor fills the boxes from its current row. A stored user is announced with Saved; after
 * that an edit closes the dialog, while an add clears the boxes and waits for the next user.
 */
#include "shell/FrmUserAdd.h"

#include "core/ModSub.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "shell/Users.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmUserAdd::FrmUserAdd(platform::Recordset* rsUser, bool isAdd, QWidget* parent)
    : QDialog(parent), IsAdd(isAdd), RsUser(rsUser) {
    setObjectName(QStringLiteral("FrmUserAdd"));
    setWindowTitle(QStringLiteral("编缉用户"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cmbUserBM = new QComboBox(this);
    cmbUserBM->setObjectName(QStringLiteral("cmbUserBM"));
    // The department can be typed freely as well as picked; NoInsert keeps typed text out of the
    // list when Enter is pressed.
    cmbUserBM->setEditable(true);
    cmbUserBM->setInsertPolicy(QComboBox::NoInsert);
    txtUserNo = new QLineEdit(this);
    txtUserNo->setObjectName(QStringLiteral("txtUserNo"));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtReadMe = new QLineEdit(this);
    txtReadMe->setObjectName(QStringLiteral("txtReadMe"));
    Command1 = new QPushButton(isAdd ? QStringLiteral("添加(&A)") : QStringLiteral("保存(&S)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* frame = new QGroupBox(QStringLiteral("基本信息"), this);
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("用户部门："), cmbUserBM);
    form->addRow(QStringLiteral("用户编号："), txtUserNo);
    form->addRow(QStringLiteral("用户名称："), txtUserName);
    form->addRow(QStringLiteral("备    注："), txtReadMe);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    txtUserNo->setMinimumWidth(220);

    connect(Command1, &QPushButton::clicked, this, &FrmUserAdd::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmUserAdd::Command2_Click);

    // A failed query costs only the suggestions: the box is editable, so the dialog goes on.
    try {
        ModSub::FillCombo(cmbUserBM,
                          QStringLiteral("Select Distinct Item1 From BS_Base Where cType='公司部门' Order by Item1"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    // Reading a field needs a current row, so a closed recordset, or one standing before its first
    // or past its last row, leaves the boxes empty.
    if (!isAdd && RsUser && RsUser->isOpen() && !RsUser->bof() && !RsUser->eof()) {
        cmbUserBM->setEditText(RsUser->text(QStringLiteral("UserBM")));
        txtUserNo->setText(RsUser->text(QStringLiteral("UserNo")));
        txtUserName->setText(RsUser->text(QStringLiteral("UserName")));
        txtReadMe->setText(RsUser->text(QStringLiteral("ReadMe")));
    }
    setFixedSize(sizeHint());
}

// Only Done gets as far as the signal. The other outcomes return with the dialog open and the
// typed text kept, so the user can correct it and try again.
void FrmUserAdd::Command1_Click() {
    if (!RsUser) return;
    const shell::UserInput typed{cmbUserBM->currentText(), txtUserNo->text(), txtUserName->text(), txtReadMe->text()};
    shell::UserOutcome out;
    try {
        out = shell::SaveUser(*RsUser, IsAdd, typed);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    using shell::UserStatus;
    if (out.status == UserStatus::Refused) {
        // Called for the refusal it shows; the result is not needed.
        shell::DemandUserAdmin();
        return;
    }
    if (out.status != UserStatus::Done) {
        platform::msgBox(out.message, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
        // The cursor goes to the box at fault, number or name; other statuses leave the focus
        // alone.
        if (out.status == UserStatus::EmptyNumber || out.status == UserStatus::NumberTaken) txtUserNo->setFocus();
        else if (out.status == UserStatus::EmptyName || out.status == UserStatus::NameTaken) txtUserName->setFocus();
        return;
    }
    // SaveItem in FrmUser reads the new texts straight from the recordset, so nothing may move
    // RsUser between SaveUser and this signal.
    emit Saved(IsAdd, out.id);
    if (!IsAdd) {
        accept();
        return;
    }
    // Ready for the next user.
    txtUserNo->clear();
    txtUserName->clear();
    txtReadMe->clear();
    cmbUserBM->setCurrentIndex(-1);
    cmbUserBM->setEditText(QString());
    cmbUserBM->setFocus();  // the first box of the dialog
}

void FrmUserAdd::Command2_Click() { reject(); }
