#pragma once
// "基础资料": the base codes of each kind. The kinds (BaseType rows of this form)
// stand in the tree on the left; a click on one lists its values in the grid.
// FrmBaseAdd adds and edits one value.

#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/Recordset.h"

#include <QDialog>
#include <QWidget>

class iTDB;
class ListBar;
class QPushButton;
class QToolBar;
class QTreeWidgetItem;

namespace platform {
class Grid;
}

class FrmBase : public QWidget {
    Q_OBJECT
public:
    explicit FrmBase(QWidget* parent = nullptr);
    ~FrmBase() override;

    // Writes RsBase's current record into the grid: a new row (the first free
    // one) when Add, else the current row.
    void ListSave(bool Add);
    // Reads the values again and shows those of the selected kind.
    void Reload();
    // The kind the tree shows selected; "" when none is.
    QString SelectedKind() const;
    // The toolbar's keys, as its buttons raise them.
    void ButtonClick(const QString& key);

    platform::Recordset RsType;
    platform::Recordset RsBase;
    clsVsGrid clsGrid;
    clsTBar clsBar;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* gsTBar = nullptr;
    ListBar* ListBar1 = nullptr;
    platform::Grid* vsGrid = nullptr;

private:
    void LoadCodeTypes();
    void ShowCodeType(const QString& kind);
    void NodeClick(QTreeWidgetItem* node);
    void ItemClick(int row, int col, int nID);
};

// "添加基础资料" / "修改基础资料".
class FrmBaseAdd : public QDialog {
    Q_OBJECT
public:
    explicit FrmBaseAdd(QWidget* parent = nullptr);

    bool IsAdd = true;
    void SetRs(platform::Recordset* rs) { rs_ = rs; }
    QString TxtType;
    // The base-code form whose grid shows saved values of its selected kind.
    FrmBase* BaseForm = nullptr;
    // Fills the kinds and the boxes; showing the dialog calls it otherwise.
    void Load();

    iTDB* cboType = nullptr;
    iTDB* txtItem1 = nullptr;
    iTDB* txtItem2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyCodeType(const QString& kind);

    platform::Recordset* rs_ = nullptr;
    platform::Recordset own_;
    bool loaded_ = false;
};
