/*
 * Offers the columns of a grid as a list of items to tick and hands back the indexes the user
 * chose. The caller adds each column with AddItem, then runs the dialog. The answer goes through
 * DlgResult and DlgCancel, which are not members of the dialog, so the caller reads them before
 * another dialog that uses them opens.
 */
#include "framework/FrmGridColset.h"

#include "core/Globals.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

FrmGridColset::FrmGridColset(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmGridColset"));
    setWindowTitle(QStringLiteral("显示列设置"));
    setFixedSize(px(4920), px(5115));
    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(px(120), px(0), px(3315), px(4995));
    ListView1 = new QListWidget(Frame1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(px(60), px(180), px(3195), px(4695));
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(3600), px(1560), px(1215), px(375));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(px(3600), px(2400), px(1215), px(375));
    Check1 = new QCheckBox(QStringLiteral("全选"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(px(3600), px(4680), px(1095), px(255));
    connect(Command1, &QPushButton::clicked, this, &FrmGridColset::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Check1, &QCheckBox::clicked, this, &FrmGridColset::Check1_Click);
    // Until OK, the caller reads the chooser as cancelled.
    DlgCancel = true;
}

// Twips are 1440 to the inch: px(4920) is 328 pixels at 96 dpi and 492 at 144. A device that
// reports no resolution counts as 96.
int FrmGridColset::px(int twips) const {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void FrmGridColset::AddItem(const QString& key, const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text, ListView1);
    item->setData(Qt::UserRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// mid(1) drops the letter AddItem's caller put before the index: ticked keys "A2" and "A7" give
// "2,7". Nothing ticked gives an empty string.
QString FrmGridColset::CheckedIndexes() const {
    QStringList indexes;
    for (int i = 0; i < ListView1->count(); ++i) {
        const QListWidgetItem* item = ListView1->item(i);
        if (item->checkState() == Qt::Checked) indexes << item->data(Qt::UserRole).toString().mid(1);
    }
    return indexes.join(u',');
}

void FrmGridColset::Command1_Click() {
    // OK is accepted with nothing ticked too, so only DlgCancel tells an empty choice from a
    // cancelled one.
    DlgResult = CheckedIndexes();
    DlgCancel = false;
    accept();
}

void FrmGridColset::Check1_Click(bool checked) {
    for (int i = 0; i < ListView1->count(); ++i)
        ListView1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
