/*
 * Runs the fabric list window: a class tree picks a condition, LoadDB opens BS_Material with it
 * into rs_ and fills the grid, and a grid click moves the cursor of rs_ to the clicked ID. The
 * toolbar actions and the add/edit dialog then work on that shared recordset, so grid row, cursor
 * and picture have to stay in step. Saved fabrics come back through ShowSaved, which updates one
 * row without a reload. Find hands its condition over in the globals IsFind and FindSQL.
 */
#include "masterdata/FrmBMaterial.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "framework/SheetImport.h"
#include "masterdata/FabricRecords.h"
#include "masterdata/FrmBMaterialAdd.h"
#include "masterdata/FrmBMaterialFind.h"
#include "masterdata/ImgCtl.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/ModalDialogs.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

namespace {

const QString kTreeQuery = QStringLiteral("Select Distinct mSort,mSort2 From BS_Material  Order by mSort,mSort2");
// The class path of one fabric, outer level first. ShowSaved hands it to AddNode, so keep the same
// fields in the same order as kTreeQuery, or added nodes would not match the loaded ones.
const QString kTreeFields = QStringLiteral("mSort,mSort2");
const QString kTreeIcons = QStringLiteral("fclose,item");

}  // namespace

FrmBMaterial::FrmBMaterial(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmBMaterial"));
    setWindowTitle(QStringLiteral("面料档案"));
    resize(980, 600);

    Toolbar1 = framework::ListToolbar(this, {{"new", " 新建 "},  {"edit", "编缉"},   {"del", "删除"},
                                             {"savepict", "存图"}, {"find", "查找"},   {"import", "导入"},
                                             {"export", "导出"}, {"first", "首行"},  {"prev", "前行"},
                                             {"next", "下行"},   {"last", "末行"},   {"close", "关闭"}});
    gsTBar = framework::ShowItemsToolbar(this, Qt::ToolButtonTextUnderIcon);

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    ImgCtl1 = new ImgCtl(this);
    ImgCtl1->setObjectName(QStringLiteral("ImgCtl1"));
    vsGrid = new platform::Grid(this);
    vsGrid->setObjectName(QStringLiteral("vsGrid"));
    framework::LayOutListForm(this, {.toolbar = Toolbar1,
                                     .side = gsTBar,
                                     .tree = ListBar1,
                                     .picture = ImgCtl1,
                                     .grid = vsGrid});

    // 1. the toolbar, browsing
    clsBar.InitToolBar(Toolbar1);
    clsBar.EnabledToolBar(0);
    connect(&clsBar, &clsTBar::ButtonClick, this, &FrmBMaterial::clsBar_ButtonClick);
    connect(gsTBar, &QToolBar::actionTriggered, this,
            [this](QAction* button) { gsTBar_ButtonClick(clsTBar::ButtonKey(button)); });

    // 2. the grid
    clsGrid.InitGrid(vsGrid);
    // A starting size; LoadDB sets the real row count from the recordset.
    clsGrid.Rows(50);
    clsGrid.Cols(11);
    clsGrid.FixedCols(2);
    // The caption, key and type lists run in parallel, 11 entries for the 11 columns. Column 1 is
    // the row number and has an empty key and type because no field stands behind it. A new column
    // needs an entry in all three lists and a higher Cols.
    clsGrid.Caption(QStringLiteral("Id,序号,分类,次分类别,品名,规格,默认幅宽,单位,计价单位,换算比率,备注"));
    clsGrid.ColsKey(QStringLiteral("id,,mSort,mSort2,mname,mSpec,mWide,Unit,InUnit,mRate,Remark"));
    clsGrid.ColTypeList(QStringLiteral("n,,c,c,c,c,n,c,c,n,c"));
    // The ID stays in the grid, hidden, because LoadDB reads it back from column 0 to find the
    // current record.
    clsGrid.ColHidden(0, true);
    clsGrid.SetColSymbol(1);
    clsGrid.ReRowNO(1, true);
    clsGrid.ExplorerBar(1);
    clsGrid.Mode(0);
    vsGrid->setRowHeight(0, 390);
    vsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    connect(&clsGrid, &clsVsGrid::ItemClick, this, &FrmBMaterial::clsGrid_ItemClick);
    connect(&clsGrid, &clsVsGrid::Dels, this, &FrmBMaterial::clsGrid_Dels);
    clsBar.WatchGrid(&clsGrid);

    // 3. the binding
    db_.setInitForm(this);

    // 4. the tree
    ListBar1->LineStyle(1);
    framework::FillRootedTree(ListBar1, objectName(), QStringLiteral("面料档案"), kTreeQuery, kTreeIcons);
    connect(ListBar1, &ListBar::NodeClick, this, &FrmBMaterial::ListBar1_NodeClick);
    framework::KeepPictureUnderTree(ListBar1, ImgCtl1);

    // 5. the list of the selected node (none selected: the root, every fabric)
    ListBar1_NodeClick(ListBar1->SelectItem());
}

FrmBMaterial::~FrmBMaterial() = default;

// Replaces the list with the fabrics that meet mSQL, which is pasted after Where as it stands.
// When the open fails, the error is shown and the grid is not refilled.
void FrmBMaterial::LoadDB(const QString& mSQL) {
    QString sql = QStringLiteral("Select * from BS_Material ");
    if (!mSQL.isEmpty()) sql += QStringLiteral(" Where ") + mSQL;
    try {
        rs_.open(sql, Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    db_.setInitRs(&rs_);
    // One row more than the records, for the header: 3 fabrics give 4 rows.
    clsGrid.Rows(rs_.recordCount() + 1);
    clsGrid.Clear(1, 0);
    db_.LoadGrid(rs_, clsGrid, 0, false);
    // The click handler is called by hand so that buttons, cursor and picture follow the reloaded
    // list. With no data row current the ID is 0, which takes the handler's empty branch.
    const int row = clsGrid.Row();
    const int nID = row >= 1 ? static_cast<int>(Module1::Val(clsGrid.TextMatrix(row, 0))) : 0;
    clsGrid_ItemClick(row, clsGrid.Col(), nID);
    // Comes after clsGrid_ItemClick, so export ends up enabled even when the list is empty and
    // that call has just passed false to isHaveQx.
    if (QAction* exportButton = clsBar.Button(QStringLiteral("export"))) exportButton->setEnabled(true);
}

// Makes the fabric nID the current record; row and column are not used. An ID of 0 or less means a
// row without a fabric: the picture is emptied and the cursor stays where it was.
void FrmBMaterial::clsGrid_ItemClick(int, int, int nID) {
    if (nID <= 0) {
        clsBar.isHaveQx(false);
        ImgCtl1->setImageSourcePath(QString());
        return;
    }
    // Rewinds first, so the search does not depend on where the last click left the cursor. An
    // empty recordset has no first record to move to.
    if (rs_.recordCount() > 0) rs_.moveFirst();
    rs_.find(QStringLiteral("id=") + QString::number(nID));
    clsBar.isHaveQx(true);
    clsBar.ActiveRs(&rs_);
    images_.ShowMaterialImage(*ImgCtl1, nID);
    if (QAction* save = clsBar.Button(QStringLiteral("savepict"))) save->setEnabled(true);
}

// Agrees to the deletion of rows that carry a stored ID; for others the flag keeps the value the
// grid gave it.
void FrmBMaterial::clsGrid_Dels(int nID, bool& Deled) {
    if (nID > 0) Deled = true;
}

// Ignores the node it is given and asks the tree for the condition of its selection, the same
// source the reloads after delete and import use.
void FrmBMaterial::ListBar1_NodeClick(QTreeWidgetItem*) { LoadDB(ListBar1->SelNodeSQL()); }

void FrmBMaterial::gsTBar_ButtonClick(const QString& key) {
    if (key == QLatin1String("si")) clsGrid.SetGridCols(QString());
}

// The dialog works on rs_ itself, not on a copy, so an edit applies to the record the last grid
// click made current.
void FrmBMaterial::openDialog(bool isAdd) {
    FrmBMaterialAdd dialog(this);
    dialog.IsAdd = isAdd;
    dialog.SetRs = &rs_;
    dialog.ListForm = this;
    platform::showModal(dialog);
}

void FrmBMaterial::ShowSaved(platform::Recordset& rs, bool isAdd) {
    // An added fabric goes to the row LastRow(true) returns, an edited one to the current row. If
    // that is still a header row, neither grid nor tree is changed.
    const int row = isAdd ? clsGrid.LastRow(true) : clsGrid.Row();
    if (row < clsGrid.FixedRows()) return;
    db_.ShowRs(rs, clsGrid, row);
    // Column 1 has no field, so its number is written here. With the header in row 0 the row index
    // is the number: row 7 shows 7.
    if (isAdd) clsGrid.TextMatrix(row, 1, QString::number(row));
    // The edited fabric is the chosen one: its pane shows the picture just stored.
    else images_.ShowMaterialImage(*ImgCtl1, rs.value(QStringLiteral("ID")).toLongLong());
    try {
        ListBar1->AddNode(rs, kTreeFields, kTreeIcons);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void FrmBMaterial::closeForm() { framework::CloseForm(this); }

// Carries out a toolbar key. Keys without a branch of their own, such as first, prev, next and
// last, fall through to MoveGridByKey.
void FrmBMaterial::clsBar_ButtonClick(const QString& key, int) {
    if (key == QLatin1String("new")) {
        openDialog(true);
    } else if (key == QLatin1String("edit")) {
        openDialog(false);
    } else if (key == QLatin1String("del")) {
        // The class nodes stay in the tree until the form is opened again.
        if (!masterdata::DeleteFabric(db_, rs_, clsGrid)) LoadDB(ListBar1->SelNodeSQL());
    } else if (key == QLatin1String("savepict")) {
        // The suggested file name comes from the current record; it stays empty when the cursor
        // stands on none.
        QString name;
        if (rs_.isOpen() && !rs_.bof() && !rs_.eof())
            name = masterdata::PictureFileName(rs_.text(QStringLiteral("mName")), rs_.text(QStringLiteral("mSpec")));
        Module1::SavePictureAs(ImageRoot + ImgCtl1->ImagePath(), name);
    } else if (key == QLatin1String("find")) {
        FrmBMaterialFind find(this);
        platform::showModal(find);
        // The dialog's constructor resets IsFind, so it is true here only after OK.
        if (IsFind) {
            // The result is not tied to a class, so the tree selection is dropped before the list
            // is loaded.
            ListBar1->SelectItem(nullptr);
            LoadDB(FindSQL);
        }
    } else if (key == QLatin1String("import")) {
        const auto check = [](const clsVsGrid& grid, int row) { return masterdata::FabricImportRowCheck(grid, row); };
        if (framework::OpenImport(this, clsGrid, rs_, check)) {
            // Refreshes the shared fabric recordset as well as this list, since the import has
            // stored fabrics behind both.
            masterdata::RequeryRsMaterial();
            LoadDB(ListBar1->SelNodeSQL());
        }
    } else if (key == QLatin1String("export")) {
        clsGrid.toExcel(QStringLiteral("面料档案"), QStringLiteral("面料档案"), false);
    } else if (key == QLatin1String("close")) {
        closeForm();
    } else {
        framework::MoveGridByKey(clsGrid, key);
    }
}
