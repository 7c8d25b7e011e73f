#pragma once
// "面料档案": the fabric list. A class tree on the left with the chosen fabric's
// picture under it, the grid of fabrics on the right, and the list toolbar: new
// and edit through FrmBMaterialAdd, delete (with the picture), save the picture
// elsewhere, find, import (each row through the dialog's checks), export,
// moving and the column chooser.

#include "core/clsDb.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "masterdata/ClsImage.h"
#include "platform/Recordset.h"

#include <QWidget>

class ImgCtl;
class ListBar;
class QToolBar;
class QTreeWidgetItem;

namespace platform {
class Grid;
}

class FrmBMaterial : public QWidget {
    Q_OBJECT
public:
    explicit FrmBMaterial(QWidget* parent = nullptr);
    ~FrmBMaterial() override;

    // Reloads the list with a condition (no "Where"; "" lists every fabric).
    void LoadDB(const QString& mSQL);
    // The form's answers to its toolbar, grid and tree.
    void clsBar_ButtonClick(const QString& key, int nSelIndex);
    void clsGrid_ItemClick(int Row, int Col, int nID);
    void clsGrid_Dels(int nID, bool& Deled);
    void ListBar1_NodeClick(QTreeWidgetItem* node);
    void gsTBar_ButtonClick(const QString& key);

    // The dialog's write-back: the recordset's current record into the grid (the
    // current row when edited, the first free row when added) and its class path
    // into the tree.
    void ShowSaved(platform::Recordset& rs, bool isAdd);

    // The list recordset (the add dialog appends to it and edits its record).
    platform::Recordset& ListRs() { return rs_; }

    clsVsGrid clsGrid;
    clsTBar clsBar;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* gsTBar = nullptr;
    ListBar* ListBar1 = nullptr;
    ImgCtl* ImgCtl1 = nullptr;
    platform::Grid* vsGrid = nullptr;

private:
    void openDialog(bool isAdd);
    void closeForm();

    clsDb db_;
    ClsImage images_;
    platform::Recordset rs_;
};
