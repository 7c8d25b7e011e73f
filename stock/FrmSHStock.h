#pragma once
// "库存统计": the read-only view of the stock ledger. One row per stock row,
// grouped by name, spec and colour with a subtotal after every group and a grand
// total; a tree of categories and fabric names, the chosen row's fabric picture
// under it, a find dialog, printing of the grid and the column chooser.

#include "core/clsDb.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "masterdata/ClsImage.h"
#include "platform/Recordset.h"
#include "stock/StockLedger.h"

#include <QWidget>

class ImgCtl;
class ListBar;
class QLabel;
class QToolBar;
class QTreeWidgetItem;

namespace platform {
class Grid;
}

class FrmSHStock : public QWidget {
    Q_OBJECT
public:
    explicit FrmSHStock(QWidget* parent = nullptr);
    ~FrmSHStock() override;

    // Reloads the list for a condition (a WHERE text without the word; "" all rows).
    void LoadDB(const QString& condition);
    // Prints (true) or previews (false) the grid, subtotal and total rows included.
    Q_INVOKABLE void SubPrint(bool toPrinter);

    void clsBar_ButtonClick(const QString& key, int nSelIndex);
    void clsGrid_ItemClick(int Row, int Col, int nID);
    void ListBar1_NodeClick(QTreeWidgetItem* node);
    void gsTBar_ButtonClick(const QString& key);

    clsVsGrid clsGrid;
    clsTBar clsBar;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* gsTBar = nullptr;
    ListBar* ListBar1 = nullptr;
    ImgCtl* ImgCtl1 = nullptr;
    QLabel* Label1 = nullptr;
    platform::Grid* VsGrid = nullptr;

private:
    void closeForm();

    clsDb db_;
    ClsImage images_;
    platform::Recordset rs_;
    stock::Switches switches_;
    bool loaded_ = false;
};
