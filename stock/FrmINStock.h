#pragma once
// "进货单": purchase documents. Lines are typed with drop-downs from the fabric
// records; a fabric the records lack is offered for adding.
#include "stock/StockDocForm.h"

class FrmINStock : public StockDocForm {
    Q_OBJECT
public:
    explicit FrmINStock(QWidget* parent = nullptr) : StockDocForm(stock::DocKind::Purchase, parent) {}
};
