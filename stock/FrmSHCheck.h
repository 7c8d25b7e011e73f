#pragma once
// "盘点单": the stock check. Stock rows are picked as lines carrying their book
// values, the counted fine code, pieces, quantity and price are typed, and the
// audit makes the counted values the stock. A tree of checks by year and month,
// the header and the list of checks on top, the lines below, the state badge.

#include "core/clsDb.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/Recordset.h"
#include "stock/StockLedger.h"

#include <QWidget>

class InfoState;
class ListBar;
class QGroupBox;
class QToolBar;
class QTreeWidgetItem;
class iTDB;

namespace platform {
class Grid;
}

class FrmSHCheck : public QWidget {
    Q_OBJECT
public:
    explicit FrmSHCheck(QWidget* parent = nullptr);
    ~FrmSHCheck() override;

    // Reloads the list of checks for a condition ("" every check) and shows the first.
    void LoadDB(const QString& condition);
    // Shows the check of the list's current row.
    void LoadData();

    void clsBar_ButtonClick(const QString& key, int nSelIndex);
    void clsGrid_ItemClick(int Row, int Col, int nID);
    void clsGridMx_EditGrid(const QString& strTxt, int Row, int Col);
    void clsGridMx_editQx(bool& Edit);

    // Grid columns of the lines that the counting relies on.
    int ColOf(const char* key) const;

    clsVsGrid clsGrid;    // the list of checks
    clsVsGrid clsGridMx;  // the lines
    clsTBar clsBar;
    QToolBar* Toolbar1 = nullptr;
    ListBar* ListBar1 = nullptr;
    InfoState* InfoState1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::Grid* VsGrid = nullptr;
    platform::Grid* VsGridMx = nullptr;
    iTDB* txtID = nullptr;
    iTDB* txtRemark = nullptr;
    iTDB* txtMakeDate = nullptr;
    iTDB* txtCheckDate = nullptr;
    iTDB* txtMDSort = nullptr;
    iTDB* txtYDSort = nullptr;
    iTDB* txtState = nullptr;
    iTDB* txtMakeMan = nullptr;
    iTDB* txtCheckMan = nullptr;

private:
    void loadList(const QString& condition, int selectRow);
    void showCheck(int nID);
    // The header recordset stands on the check as stored now; false when it is
    // stored no more.
    bool standOnStored(int id);
    // The check as stored now, header, lines and stamp read together: for an
    // edit, after a refusal because it changed elsewhere. False when it is
    // stored no more: the list is read again.
    bool showStored(int id);
    QString listSql() const;
    void editCheck();
    bool SaveDoc(bool isNew);
    void ShowDocState();
    bool ApplyCountToStock();
    void ClearDoc(bool clearList);
    void ArrangeControls();
    void pickStockRows();
    void openLines(qint64 checkId);

    clsDb db_;
    platform::Recordset rsHead_;
    platform::Recordset rsMx_;
    stock::Switches switches_;
    QString condition_;
    qint64 editStamp_ = 0;  // the shown check's edit stamp, read with its header
};
