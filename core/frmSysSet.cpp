/*
 * Copies four global settings into line edits when the dialog is built and copies them back when
 * it is confirmed. The OK handler writes the globals, has Module1 save them and accepts; the
 * cancel handler just rejects, so typed text is dropped and the globals stay as they were. The
 * browse button only fills the folder box, and its choice reaches the global through OK, like
 * typed text.
 */
#include "core/frmSysSet.h"

#include "core/Globals.h"
#include "core/Module1.h"

#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSysSet::frmSysSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSysSet"));
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    // Index 3 has no row, so boxes_[3] stays null and code that uses boxes_ directly must skip it.
    const struct { int index; const char* label; } rows[] = {
        {0, "数据服务器："}, {1, "数据库用户："}, {2, "数据库密码："}, {4, "软件升级路径："}};
    int row = 0;
    for (const auto& r : rows) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtLink%1").arg(r.index));
        boxes_[r.index] = box;
        grid->addWidget(new QLabel(QString::fromUtf8(r.label), this), row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    boxes_[2]->setEchoMode(QLineEdit::Password);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("Command3_1"));
    // After four rows row is 4, so row - 1 puts the button on grid row 3, beside the update
    // folder's box; OK and cancel then take row 4.
    grid->addWidget(browse, row - 1, 2);
    auto* ok = new QPushButton(QStringLiteral("确定(&OK)"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, &frmSysSet::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &frmSysSet::Command2_Click);
    connect(browse, &QPushButton::clicked, this, [this] { Command3_Click(1); });

    boxes_[0]->setText(SQLServer);
    boxes_[1]->setText(SQLUser);
    boxes_[2]->setText(SQLPass);
    boxes_[4]->setText(PathForUpdate);
    setFixedSize(sizeHint());
}

// Gives null outside 0 to 4 and also for 3, which has no box, so callers must test the result.
QLineEdit* frmSysSet::txtLink(int index) const { return index >= 0 && index < 5 ? boxes_[index] : nullptr; }

void frmSysSet::Command1_Click() {
    SQLServer = boxes_[0]->text();
    SQLUser = boxes_[1]->text();
    SQLPass = boxes_[2]->text();
    PathForUpdate = boxes_[4]->text();
    Module1::SaveSettings();
    accept();
}

void frmSysSet::Command2_Click() { reject(); }

void frmSysSet::Command3_Click(int index) {
    if (index != 1) return;
    const QString folder = Module1::SelectFolder();
    // A cancelled picker keeps what the box held.
    if (!folder.isEmpty()) boxes_[4]->setText(folder);
}
