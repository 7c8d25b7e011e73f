#include "masterdata/PartnerListForm.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "printing/GridPrint.h"
#include "framework/SheetImport.h"
#include "masterdata/PartnerDialogs.h"
#include "masterdata/PartnerLists.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/ModalDialogs.h"

#include <QTreeWidgetItem>
#include <QToolBar>

PartnerListForm::PartnerListForm(const masterdata::PartnerKind& kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setObjectName(QLatin1String(kind.formName));
    setWindowTitle(QString::fromUtf8(kind.caption));
    resize(980, 600);

    Toolbar1 = framework::ListToolbar(this, {{"new", " 新建 "},  {"edit", "编缉"},   {"del", "删除"},
                                             {"find", "查找"},   {"import", "导入"}, {"export", "导出"},
                                             {"first", "首行"},  {"prev", "上行"},   {"next", "下行"},
                                             {"last", "末行"},   {"close", "退出"}});
    gsTBar = framework::ShowItemsToolbar(this, Qt::ToolButtonTextBesideIcon);

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    vsGrid = new platform::Grid(this);
    vsGrid->setObjectName(QStringLiteral("vsGrid"));
    framework::LayOutListForm(this, {.toolbar = Toolbar1, .side = gsTBar, .tree = ListBar1, .grid = vsGrid});

    // 1. The toolbar in the browse state of a list: new, find, import and close.
    clsBar.Mode(1);
    clsBar.InitToolBar(Toolbar1);
    clsBar.EnabledToolBar(0, false, false, false);
    connect(&clsBar, &clsTBar::ButtonClick, this, [this](const QString& key, int) { ButtonClick(key); });
    connect(gsTBar, &QToolBar::actionTriggered, this, [this] { clsGrid.SetGridCols(QString()); });

    // 2. The grid.
    clsGrid.InitGrid(vsGrid);
    clsGrid.Rows(100);
    const QStringList captions = QString::fromUtf8(kind.captions).split(u',');
    clsGrid.Cols(static_cast<int>(captions.size()));
    clsGrid.FixedCols(2);
    clsGrid.ExplorerBar(1);
    clsGrid.Caption(QString::fromUtf8(kind.captions));
    clsGrid.ColsKey(QLatin1String(kind.keys));
    clsGrid.ColTypeList(QLatin1String(kind.types));
    clsGrid.ColHidden(0, true);
    clsGrid.ColWidth(1, 450);
    clsGrid.SetColSymbol(1);
    clsGrid.ReRowNO(1, true);
    vsGrid->setRowHeight(0, 390);
    vsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    connect(&clsGrid, &clsVsGrid::ItemClick, this, &PartnerListForm::ItemClick);
    connect(&clsGrid, &clsVsGrid::Dels, this, [](int nID, bool& deled) { deled = nID > 0; });

    // 3. The binding, 4. the list, 5. the tree.
    clsData.setInitForm(this);
    try {
        LoadDB(QString());
        ListBar1->LineStyle(1);
        BuildTree();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
    connect(ListBar1, &ListBar::NodeClick, this, &PartnerListForm::NodeClick);
}

PartnerListForm::~PartnerListForm() = default;

bool PartnerListForm::BuildTree() {
    return framework::RefillRootedTree(ListBar1, objectName(), QString::fromUtf8(kind_.rootText),
                                       masterdata::PartnerTreeSql(kind_), QStringLiteral("fclose,user"));
}

void PartnerListForm::LoadDB(const QString& mSQL) {
    rs_.open(masterdata::PartnerListSql(kind_, mSQL), Conn);
    clsData.setInitRs(&rs_);
    clsGrid.Clear(1, 0);
    clsData.LoadGrid(rs_, clsGrid, 0, false);
    const int row = clsGrid.Row() >= clsGrid.FixedRows() ? clsGrid.Row() : clsGrid.FixedRows();
    ItemClick(row, clsGrid.Col(), clsGrid.TextMatrix(row, 0).toInt());
    if (QAction* exportButton = clsBar.Button(QStringLiteral("export"))) exportButton->setEnabled(true);
}

void PartnerListForm::ItemClick(int, int, int nID) {
    if (nID <= 0 || !rs_.isOpen()) {
        clsBar.isHaveQx(false);
        return;
    }
    bool found = false;
    if (rs_.recordCount() > 0) {
        rs_.moveFirst();
        found = rs_.find(QStringLiteral("id=") + QString::number(nID));
    }
    clsBar.isHaveQx(found);
    clsBar.ActiveRs(&rs_);
}

void PartnerListForm::NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    try {
        LoadDB(ListBar1->SelNodeSQL());
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void PartnerListForm::ButtonClick(const QString& key) {
    try {
        if (key == QLatin1String("new") || key == QLatin1String("edit")) {
            ShowAddDialog(key == QLatin1String("new"));
            clsBar.Edited(false);
        } else if (key == QLatin1String("del")) {
            // The grid makes a neighbouring row current and raises ItemClick for it.
            clsData.DelRsGrid(rs_, clsGrid);
            clsBar.Edited(false);
            // The tree keeps the trade and area nodes until the form is opened again;
            // a click on a node nobody holds any more simply lists nothing.
        } else if (key == QLatin1String("find")) {
            ShowFindDialog();
            if (IsFind) {
                ListBar1->SelectItem(nullptr);
                LoadDB(FindSQL);
            }
        } else if (key == QLatin1String("import")) {
            // Imported partners may bring trades and areas the tree lacks.
            if (framework::OpenImport(this, clsGrid, rs_, masterdata::PartnerImportCheck(kind_))) BuildTree();
        } else if (key == QLatin1String("export")) {
            clsGrid.toExcel(windowTitle(), windowTitle(), false);
        } else if (key == QLatin1String("close")) {
            framework::CloseForm(this);
        } else {
            framework::MoveGridByKey(clsGrid, key);
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

FrmBGuest::FrmBGuest(QWidget* parent) : PartnerListForm(masterdata::Customers(), parent) {}

void FrmBGuest::ShowAddDialog(bool isAdd) {
    FrmBGuestAdd dialog(this);
    dialog.IsAdd = isAdd;
    dialog.SetRsCus(&ListRs());
    dialog.SetList(&clsGrid, ListBar1);
    dialog.Load();
    platform::showModal(dialog);
}

void FrmBGuest::ShowFindDialog() {
    FrmBGuestFind dialog(this);
    platform::showModal(dialog);
}

FrmBSupplier::FrmBSupplier(QWidget* parent) : PartnerListForm(masterdata::Suppliers(), parent) {}

void FrmBSupplier::ShowAddDialog(bool isAdd) {
    FrmBSupplierAdd dialog(this);
    dialog.IsAdd = isAdd;
    dialog.SetRsSup(&ListRs());
    dialog.SetList(&clsGrid, ListBar1);
    dialog.Load();
    platform::showModal(dialog);
}

void FrmBSupplier::ShowFindDialog() {
    FrmBSupplierFind dialog(this);
    platform::showModal(dialog);
}

void PartnerListForm::SubPrint(bool toPrn) {
    printing::PrintGrid(this, *vsGrid, QString::fromUtf8(kind_.rootText), toPrn, {}, printing::PartnerListBand);
}
