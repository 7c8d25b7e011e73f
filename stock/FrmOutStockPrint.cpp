/*
 * Shows one delivery's fine codes in a read-only grid and prints the note from that grid.
 * FineCodeTable supplies both the column layout, taken from an empty note at construction, and the
 * rows, filled in by SetRsID. The optional note_ carries the state between the calls: without a
 * value the reading failed, and OK then closes without printing.
 */
#include "stock/FrmOutStockPrint.h"

#include "core/Module1.h"
#include "framework/clsVsGrid.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "stock/DeliveryNotePrint.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

FrmOutStockPrint::FrmOutStockPrint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("FrmOutStockPrint"));
    setWindowTitle(QStringLiteral("送货单打印"));
    auto* main = new QVBoxLayout(this);
    PrintGrid = new platform::Grid(this);
    PrintGrid->setObjectName(QStringLiteral("PrintGrid"));
    main->addWidget(PrintGrid, 1);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    main->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &FrmOutStockPrint::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmOutStockPrint::Command2_Click);
    resize(900, 480);

    // The list is read-only: the grid wrapper in browse mode, row numbers in column 1.
    clsGrid_ = new clsVsGrid(this);
    clsGrid_->InitGrid(PrintGrid);
    const NoteTable empty = FineCodeTable(DeliveryNote{});
    clsGrid_->Cols(static_cast<int>(empty.captions.size()));
    clsGrid_->Rows(2);
    clsGrid_->FixedCols(empty.fixedCols);
    clsGrid_->Caption(empty.captions.join(u','));
    clsGrid_->ColsKey(empty.keys.join(u','));
    // One entry per column, matched by position, so a change to the columns of FineCodeTable needs
    // the same change here.
    clsGrid_->ColTypeList(QStringLiteral("n,,c,c,c,n,c,c,c,n,n,n,n,n,c,n,c,n,n"));
    clsGrid_->Mode(0);
    clsGrid_->ReRowNO(1, true);
    for (int c = 0; c < empty.captions.size(); ++c) {
        clsGrid_->ColWidth(c, empty.widths[c]);
        clsGrid_->ColHidden(c, empty.hidden[c]);
    }
}

FrmOutStockPrint::~FrmOutStockPrint() = default;

// Drops the old note first, so a failed read leaves note_ without a value. A delivery that is not
// stored gets an empty note with its id instead, which can still be printed. The grid is refilled
// in each case, so no rows of an earlier delivery remain.
void FrmOutStockPrint::SetRsID(qint64 id) {
    rsId_ = id;
    note_.reset();
    try {
        note_ = ReadDeliveryNote(id);
        if (!note_) {
            note_.emplace();
            note_->head.id = id;
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    FillNoteGrid(*PrintGrid, FineCodeTable(note_ ? *note_ : DeliveryNote{}));
}

// Must follow SetRsID, which replaces the whole note and with it the head. After a failed read
// there is no note to change, and the call does nothing.
void FrmOutStockPrint::SetHead(const DeliveryNoteHead& head) {
    if (note_) note_->head = head;
}

// Draws only while Command1_Click is composing a note; at other times preview_ is null.
void FrmOutStockPrint::PubPrintSubTitle() {
    if (preview_) PrintSideText(*preview_);
}

void FrmOutStockPrint::Command1_Click() {
    if (!note_) {  // its reading failed, and that was shown
        reject();
        return;
    }
    // The callback lends the preview object to PubPrintSubTitle through preview_. The pointer is
    // cleared afterwards so that it is not used once composing is over. The dialog accepts
    // whatever PrintNote returns, so a caller learns the outcome from Printed().
    printed_ = PrintNote(this, windowTitle(), note_->head, *PrintGrid, toPrn_, [this](printing::clsPreview& pv) {
        preview_ = &pv;
        PubPrintSubTitle();
    });
    preview_ = nullptr;
    accept();
}

void FrmOutStockPrint::Command2_Click() { reject(); }

}  // namespace stock
