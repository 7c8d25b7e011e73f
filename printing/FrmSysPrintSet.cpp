/*
 * Edits the paper, orientation and margins of a printout in a modal dialog. InitVs ties the dialog
 * to an engine, fills the page panel and margin boxes from the set-up stored under the form name,
 * and blocks until the dialog closes. Command1_Click carries the values the other way, first to
 * the engine and then to the store, while Command2_Click does neither.
 */
#include "printing/FrmSysPrintSet.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintEngine.h"
#include "printing/PagePanel.h"
#include "printing/PrintSettings.h"
#include "printing/clsPreview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

FrmSysPrintSet::FrmSysPrintSet(const QString& formName, QWidget* parent) : QDialog(parent), formName_(formName) {
    setObjectName(QStringLiteral("FrmSysPrintSet"));
    setWindowTitle(QStringLiteral("打印设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    page_ = new PagePanel(nullptr, this);

    auto* marginFrame = new QGroupBox(QStringLiteral("打印纸张边距"), this);
    auto* grid = new QGridLayout(marginFrame);
    // Makes one labelled margin row and returns its edit box. The object name is what MarginBox
    // searches for. A child hidden explicitly stays hidden when the dialog is shown, yet its box
    // still works: InitVs fills it and Command1_Click reads it, so the right and bottom margins
    // survive an OK.
    auto box = [&](const char* name, const char* caption, int row, bool shown) {
        auto* edit = new QLineEdit(marginFrame);
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(QString::fromUtf8(caption), marginFrame);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // The right and bottom margins are kept but not offered.
        label->setVisible(shown);
        edit->setVisible(shown);
        return edit;
    };
    left_ = box("iPaperLeft", "左边距:", 0, true);
    top_ = box("iPaperTop", "上边距:", 1, true);
    right_ = box("iPaperRight", "右边距:", 2, false);
    bottom_ = box("iPaperBottom", "下边距:", 3, false);

    auto* ok = new QPushButton(QStringLiteral("确定(&OK)"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    layout->addWidget(marginFrame);
    layout->addLayout(buttons);
}

void FrmSysPrintSet::VisibleOrientation(bool on) { page_->setOrientationVisible(on); }
void FrmSysPrintSet::VisiblePaperSize(bool on) { page_->setPaperVisible(on); }

// Searches all descendants by object name, so the name must match one given in the constructor,
// such as iPaperLeft; the result is null if no edit box has it.
QLineEdit* FrmSysPrintSet::MarginBox(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void FrmSysPrintSet::InitVs(platform::PrintEngine& vp) {
    engine_ = &vp;
    page_->setEngine(&vp);
    page_->show(ReadPageChoice(formName_));
    const Margins m = ReadMargins(formName_);
    left_->setText(NumberText(m.left));
    right_->setText(NumberText(m.right));
    top_->setText(NumberText(m.top));
    bottom_->setText(NumberText(m.bottom));
    platform::showModal(*this);
}

void FrmSysPrintSet::Command1_Click() {
    // A paper choice is demanded only while the paper part is offered; with it switched off, the
    // user would have no way to satisfy the check.
    if (page_->paperVisible() && page_->selectedCode() < 0) {
        platform::msgBox(QStringLiteral("请选择打印机!"), platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         AppTitle);
        return;
    }
    if (!page_->checkSize()) return;
    const PageChoice page = page_->apply();
    // The braces fill Margins by position, so the order left, right, top, bottom must follow the
    // order of its fields.
    const Margins m{Module1::Val(left_->text()), Module1::Val(right_->text()), Module1::Val(top_->text()),
                    Module1::Val(bottom_->text())};
    // engine_ is null until InitVs has run; without it the margins are only stored. The stored
    // figures stay in the units of the boxes, and only the engine gets them scaled, by TwipsX
    // across and TwipsY down.
    if (engine_) {
        engine_->marginLeft = m.left * TwipsX;
        engine_->marginRight = m.right * TwipsX;
        engine_->marginTop = m.top * TwipsY;
        engine_->marginBottom = m.bottom * TwipsY;
    }
    WritePageChoice(formName_, page, page_->paperVisible());
    WriteMargins(formName_, m);
    accept();
}

void FrmSysPrintSet::Command2_Click() { reject(); }

}  // namespace printing
