/*
 * Collects a folder and a file name and passes them to BackupDatabase, which does the checking,
 * the questions and the writing. The constructor proposes a name from today's date and leaves the
 * folder empty. The dialog closes as accepted only when the backup was written.
 */
#include "shell/FrmSysBakDB.h"

#include "core/Module1.h"
#include "shell/DbBackup.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

FrmSysBakDB::FrmSysBakDB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSysBakDB"));
    setWindowTitle(QStringLiteral("数据备份"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    txtDBPath = new QLineEdit(this);
    txtDBPath->setObjectName(QStringLiteral("txtDBPath"));
    txtDBPath->setMinimumWidth(320);
    // A tool button never becomes the dialog's default button, so Enter in a text box still means
    // OK.
    Command3 = new QToolButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    txtBakName = new QLineEdit(this);
    txtBakName->setObjectName(QStringLiteral("txtBakName"));
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("数据备份路径："), this), 0, 0);
    fields->addWidget(txtDBPath, 0, 1);
    fields->addWidget(Command3, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("备份文件名:"), this), 1, 0);
    fields->addWidget(txtBakName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &FrmSysBakDB::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmSysBakDB::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &FrmSysBakDB::Command3_Click);

    // The date is read once, here; a dialog left open past midnight keeps the earlier day. The
    // user may overwrite the name.
    txtBakName->setText(shell::ProposedBackupName(QDate::currentDate()));
    // Comes after the layout is complete, because the hint is computed from it.
    setFixedSize(sizeHint());
}

void FrmSysBakDB::Command1_Click() {
    // On false the dialog stays open with both texts kept, so the user can correct them and try
    // again. BackupDatabase has already shown its own messages, so none is added here.
    if (shell::BackupDatabase(txtDBPath->text(), txtBakName->text())) accept();
}

void FrmSysBakDB::Command2_Click() { reject(); }

void FrmSysBakDB::Command3_Click() { txtDBPath->setText(Module1::SelectFolder()); }
