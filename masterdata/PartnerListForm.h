#pragma once
// The customer list FrmBGuest (客户管理) and the supplier list FrmBSupplier
// (供应商资料): the partners of one table in a grid, narrowed by a trade and area
// tree on the left, with the add, edit, find, delete, import and export keys.
// Both are one form; PartnerKind holds what they differ in.

#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "core/clsDb.h"
#include "platform/Recordset.h"

#include <QWidget>

class ListBar;
class QToolBar;
class QTreeWidgetItem;

namespace platform {
class Grid;
}
namespace masterdata {
struct PartnerKind;
}

class PartnerListForm : public QWidget {
    Q_OBJECT
public:
    PartnerListForm(const masterdata::PartnerKind& kind, QWidget* parent = nullptr);
    ~PartnerListForm() override;

    const masterdata::PartnerKind& Kind() const { return kind_; }
    // Reloads the list; mSQL is a condition without the word Where, "" lists all.
    void LoadDB(const QString& mSQL);
    // The list recordset, which the add and edit dialogs and the import write to.
    platform::Recordset& ListRs() { return rs_; }

    clsVsGrid clsGrid;
    clsTBar clsBar;
    clsDb clsData;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* gsTBar = nullptr;
    ListBar* ListBar1 = nullptr;
    platform::Grid* vsGrid = nullptr;

    // Prints the list (toPrn) or shows its preview; the main window's print
    // menus call it on the active form.
    Q_INVOKABLE void SubPrint(bool toPrn);

    // The toolbar's keys, as its buttons raise them.
    void ButtonClick(const QString& key);

protected:
    // The form's add and edit dialog and its find dialog.
    virtual void ShowAddDialog(bool isAdd) = 0;
    virtual void ShowFindDialog() = 0;

private:
    void ItemClick(int row, int col, int nID);
    void NodeClick(QTreeWidgetItem* node);
    // (Re)fills the root and the trade and area nodes of the table, keeping the
    // selection where it can; true when the selection moved.
    bool BuildTree();

    const masterdata::PartnerKind& kind_;
    platform::Recordset rs_;
};

class FrmBGuest : public PartnerListForm {
    Q_OBJECT
public:
    explicit FrmBGuest(QWidget* parent = nullptr);

protected:
    void ShowAddDialog(bool isAdd) override;
    void ShowFindDialog() override;
};

class FrmBSupplier : public PartnerListForm {
    Q_OBJECT
public:
    explicit FrmBSupplier(QWidget* parent = nullptr);

protected:
    void ShowAddDialog(bool isAdd) override;
    void ShowFindDialog() override;
};
