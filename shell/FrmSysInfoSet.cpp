/*
 * Builds a dialog with one tab page, a group of two check boxes and a button row, all inside the
 * constructor. Each widget is created with a Qt parent, so the dialog deletes the lot and no
 * pointers are kept.
 */
#include "shell/FrmSysInfoSet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

FrmSysInfoSet::FrmSysInfoSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSysInfoSet"));
    setWindowTitle(QStringLiteral("软件预置"));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    auto* frame = new QGroupBox(QStringLiteral("物料设置"), page);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QCheckBox(QStringLiteral("物料设定编号"), frame));
    frameLayout->addWidget(new QCheckBox(QStringLiteral("颜色设定编号"), frame));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    tabs->addTab(page, QStringLiteral("物料设置"));
    // This row has no parent until addLayout below gives it to the dialog's layout.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("确定(&OK)"), this));
    buttons->addWidget(new QPushButton(QStringLiteral("取消(&C)"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}
