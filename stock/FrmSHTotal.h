#pragma once
// "库存查询": the older, flat list of the stock ledger. Nothing in the program
// opens it; it lists the stock rows of a category or name chosen in its tree.

#include "core/clsDb.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/Recordset.h"

#include <QWidget>

class ListBar;
class QToolBar;
class QTreeWidgetItem;

namespace platform {
class Grid;
}

class FrmSHTotal : public QWidget {
    Q_OBJECT
public:
    explicit FrmSHTotal(QWidget* parent = nullptr);
    ~FrmSHTotal() override;

    // Reloads the list for a condition ("" all rows).
    void LoadDB(const QString& condition);

    void clsBar_ButtonClick(const QString& key, int nSelIndex);
    void clsGrid_ItemClick(int Row, int Col, int nID);

    clsVsGrid clsGrid;
    clsTBar clsBar;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* gsTBar = nullptr;
    ListBar* ListBar1 = nullptr;
    platform::Grid* VsGrid = nullptr;

private:
    void closeForm();

    clsDb db_;
    platform::Recordset rs_;
};
