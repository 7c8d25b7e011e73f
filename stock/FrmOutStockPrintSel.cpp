/*
 * Asks which of two notes to print and leaves the answer in the globals DlgCancel and DlgResultNo.
 * The constructor resets both, so the dialog has to be built anew for each question and the
 * globals read before another dialog reuses them.
 */
#include "stock/FrmOutStockPrintSel.h"

#include "core/Globals.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stock {

FrmOutStockPrintSel::FrmOutStockPrintSel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmOutStockPrintSel"));
    setWindowTitle(QStringLiteral("打印选择"));
    DlgCancel = true;
    DlgResultNo = 0;

    auto* main = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(Frame1);
    const QString captions[2] = {QStringLiteral("打印总表"), QStringLiteral("打印明细码")};
    for (int i = 0; i < 2; ++i) {
        // Sharing the parent Frame1 is what makes the two radio buttons exclude each other.
        Option1[i] = new QRadioButton(captions[i], Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // setChecked does not emit clicked, so Option1_Click does not run here; DlgResultNo was set to
    // 0 above to match.
    Option1[0]->setChecked(true);
    main->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    main->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &FrmOutStockPrintSel::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmOutStockPrintSel::Command2_Click);
    resize(260, 150);
}

// Checks the button itself, so a direct call from code has the same effect as a click.
void FrmOutStockPrintSel::Option1_Click(int index) {
    Option1[index]->setChecked(true);
    DlgResultNo = index;
}

void FrmOutStockPrintSel::Command1_Click() {
    DlgCancel = false;
    accept();
}

// DlgCancel keeps the true set at construction. DlgResultNo may already be 1 from a click, so
// DlgCancel has to be looked at first.
void FrmOutStockPrintSel::Command2_Click() { reject(); }

}  // namespace stock
