#pragma once
// "送货单": delivery documents. Lines are picked from the stock rows (选料);
// with fine-code stock the picked rows' fine codes are seeded so only the
// pieces are typed. The audit needs a saved deliverer and delivery date.
#include "stock/StockDocForm.h"

class FrmOUTStock : public StockDocForm {
    Q_OBJECT
public:
    explicit FrmOUTStock(QWidget* parent = nullptr) : StockDocForm(stock::DocKind::Delivery, parent) {}

    // 选料: the pick list of the stock rows; the ticked rows become lines.
    void SelectStockLines() override;
    // Appends the stock rows of the ids ("12,15": whole numbers only, anything
    // else imports nothing) as lines, and seeds their fine codes.
    void ImportStockMxSM(const QString& ids);
    // Prints the shown delivery: the summary note (the lines as shown, also
    // while being edited) or the fine-code note (the stored fine codes under
    // the head as shown), as the choice dialog says; the main window's print
    // menus call it. With no delivery in the list it says so.
    Q_INVOKABLE void SubPrint(bool toPrn);

protected:
    bool AuditChecks() override;
};
