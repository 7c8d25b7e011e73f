/*
 * Asks for the folder of the database and passes it to shell::SetDatabaseFolder. The path box
 * holds the choice: it starts with the global DBPath, can be typed into or filled from the folder
 * picker, and is read when OK is clicked. The dialog is accepted only if SetDatabaseFolder returns
 * true; Cancel rejects it.
 */
#include "shell/FrmSysSetDBPath.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "shell/DbFolderSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

FrmSysSetDBPath::FrmSysSetDBPath(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSysSetDBPath"));
    setWindowTitle(QStringLiteral("设置数据库位置"));
    // Fixed border without a close box: the way out is OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    txtDBPath = new QLineEdit(this);
    txtDBPath->setObjectName(QStringLiteral("txtDBPath"));
    txtDBPath->setMinimumWidth(320);
    Command3 = new QToolButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtDBPath, 1);
    pathRow->addWidget(Command3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("数据库存放路径："), this));
    layout->addLayout(pathRow);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &FrmSysSetDBPath::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmSysSetDBPath::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &FrmSysSetDBPath::Command3_Click);

    txtDBPath->setText(DBPath);
    // Has to follow the layout and the widgets, because the size hint is computed from them and
    // the window is then fixed at it.
    setFixedSize(sizeHint());
}

// On false the dialog stays open with the typed path still in the box, so it can be corrected.
void FrmSysSetDBPath::Command1_Click() {
    if (shell::SetDatabaseFolder(txtDBPath->text())) accept();
}

void FrmSysSetDBPath::Command2_Click() { reject(); }

// The picked folder only replaces the text in the box; it takes effect through OK.
void FrmSysSetDBPath::Command3_Click() { txtDBPath->setText(Module1::SelectFolder()); }
