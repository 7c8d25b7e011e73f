#pragma once
// "初始化库存": the stock the shop already holds when it starts with the program,
// typed row by row into SH_Init (every cell stored at once, no save button),
// posted into the ledger by "  入库  " and closed for good by "结束初始化".

#include "core/clsDb.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/Recordset.h"
#include "stock/StockLedger.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QToolBar;

namespace platform {
class Grid;
}
namespace ModSub {
struct LineFill;
}

class FrmSHInit : public QWidget {
    Q_OBJECT
public:
    explicit FrmSHInit(QWidget* parent = nullptr);
    ~FrmSHInit() override;

    // Reloads the grid with every unposted row (of every workstation).
    void LoadInitRows();
    // Posts every unposted row into the ledger, in one transaction; false after a
    // refusal or failure (shown), which leaves every row unposted.
    bool PostToStock();

    void clsBar_ButtonClick(const QString& key, int nSelIndex);
    void clsGrid_EditGrid(const QString& strTxt, int Row, int Col);
    void clsGrid_editQx(bool& Edit);
    void clsGrid_ListAdd(int Row, int Col, const QString& EditText);
    void clsGrid_Dels(int nID, bool& Deled);

    // Grid columns that the cell-edit handling relies on.
    static constexpr int ColName = 2, ColSpec = 3, ColColor = 4, ColSort = 5, ColUnit = 10;
    int ColInUnit() const { return clsGrid.Cols() - 1; }

    clsVsGrid clsGrid;
    clsTBar clsBar;
    QToolBar* Toolbar1 = nullptr;
    QLabel* Label1 = nullptr;
    platform::Grid* VsGrid = nullptr;

private:
    // Stores a cell's edit; `filled`: the row was filled from its fabric record
    // already (a fabric just added), so nothing is looked up again.
    void storeEdit(const QString& strTxt, int Row, int Col, const ModSub::LineFill* filled);
    void offerMaterial(int Row, const QString& name, const QString& spec);
    void closeForm();

    clsDb db_;
    platform::Recordset rs_;
    stock::Switches switches_;
    // Each shown row's edit stamp, as read with it or left by this form's last store.
    QHash<qint64, qint64> stamps_;
};
