#pragma once
// "送货单打印": the stored fine codes of one delivery in the list PrintGrid, one
// row per fine code, the line's columns on its first row only. OK prints the
// fine-code note from the list and closes; Cancel closes. Set SetRsID, the
// head and the print-or-preview request before showing it.

#include "stock/DeliveryNote.h"

#include <QDialog>

#include <optional>

class QPushButton;
class clsVsGrid;

namespace platform {
class Grid;
}
namespace printing {
class clsPreview;
}

namespace stock {

class FrmOutStockPrint : public QDialog {
    Q_OBJECT
public:
    explicit FrmOutStockPrint(QWidget* parent = nullptr);
    ~FrmOutStockPrint() override;

    // The delivery to list; reads it at once. A delivery not stored (a new
    // one) lists nothing and prints the empty ruled table. A database failure
    // shows the standard error box, leaves the list empty and OK prints nothing.
    void SetRsID(qint64 id);
    // The head of the note as the delivery form shows it (set after SetRsID).
    void SetHead(const DeliveryNoteHead& head);
    qint64 SetRsID() const { return rsId_; }
    void ToPrinter(bool toPrn) { toPrn_ = toPrn; }

    // The page heading of the fine-code note: the side text on each new page.
    void PubPrintSubTitle();

    platform::Grid* PrintGrid = nullptr;
    QPushButton* Command1 = nullptr;  // 确定(&OK)
    QPushButton* Command2 = nullptr;  // 取消(&C)
    clsVsGrid& GridWrapper() { return *clsGrid_; }

    void Command1_Click();
    void Command2_Click();
    // True once OK has previewed or printed the note.
    bool Printed() const { return printed_; }

private:
    clsVsGrid* clsGrid_ = nullptr;
    std::optional<DeliveryNote> note_;
    printing::clsPreview* preview_ = nullptr;  // while the note is composed
    qint64 rsId_ = 0;
    bool toPrn_ = false;
    bool printed_ = false;
};

}  // namespace stock
