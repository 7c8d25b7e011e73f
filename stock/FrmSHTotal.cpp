/*
 * Shows stock rows as a flat list, with no subtotals and no picture. A click in the tree passes
 * the node's condition to LoadDB, which reopens rs_ and refills the grid; a click on a row then
 * looks its ID up in rs_ and sets the toolbar by the result. Nothing is loaded until a node is
 * clicked.
 */
#include "stock/FrmSHTotal.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "stock/StockLists.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidgetItem>

FrmSHTotal::FrmSHTotal(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmSHTotal"));
    setWindowTitle(QStringLiteral("库存查询"));
    resize(980, 600);

    Toolbar1 = framework::ListToolbar(this, {{"mx", "  明细  "}, {"find", "查找"}, {"first", "首条"},
                                             {"prev", "上条"},     {"next", "下条"}, {"last", "末条"},
                                             {"close", "退出"}});
    gsTBar = framework::ShowItemsToolbar(this, Qt::ToolButtonTextUnderIcon);
    const framework::HeadingBand band = framework::MakeHeadingBand(this, QStringLiteral("库存列表"));

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));
    framework::LayOutListForm(this, {.toolbar = Toolbar1,
                                     .side = gsTBar,
                                     .band = band.band,
                                     .tree = ListBar1,
                                     .grid = VsGrid});

    const stock::GridColumns columns = stock::StockTotalColumns();
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(50);
    // Derived from the key list, so a new column needs no change here: "a,b,c" has two commas and
    // gives 3 columns. The captions and types must have as many entries as the keys.
    clsGrid.Cols(static_cast<int>(columns.keys.count(u',')) + 1);
    clsGrid.Caption(columns.captions);
    clsGrid.ColsKey(columns.keys);
    clsGrid.ColTypeList(columns.types);
    clsGrid.FixedCols(2);
    clsGrid.FixedStyle(14);
    clsGrid.SetColSymbol(1);
    clsGrid.ColHidden(0, true);
    VsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    clsGrid.Mode(0);
    connect(&clsGrid, &clsVsGrid::ItemClick, this, &FrmSHTotal::clsGrid_ItemClick);

    clsBar.InitToolBar(Toolbar1);
    clsBar.Mode(1);
    clsBar.EnabledToolBar(0);
    connect(&clsBar, &clsTBar::ButtonClick, this, &FrmSHTotal::clsBar_ButtonClick);
    connect(&clsBar, &clsTBar::CloseButton, this, &FrmSHTotal::closeForm);
    // Only the key "si" is acted on, opening the column chooser with an empty list; other actions
    // of the side toolbar are ignored.
    connect(gsTBar, &QToolBar::actionTriggered, this, [this](QAction* button) {
        if (clsTBar::ButtonKey(button) == QLatin1String("si")) clsGrid.SetGridCols(QString());
    });

    db_.setInitForm(this);

    ListBar1->LineStyle(1);
    framework::FillRootedTree(ListBar1, objectName(), QStringLiteral("仓库"), stock::StockTotalTreeSql(),
                              QStringLiteral("fclose,item"));
    // Connected after the tree is filled, so building it does not load rows. The signal's node is
    // not used, as the condition is read from the tree's own selection.
    connect(ListBar1, &ListBar::NodeClick, this, [this] { LoadDB(ListBar1->SelNodeSQL()); });
}

FrmSHTotal::~FrmSHTotal() = default;

// If the query fails, the message is shown and the rows already in the grid stay there.
void FrmSHTotal::LoadDB(const QString& condition) {
    try {
        rs_.open(stock::StockTotalSql(condition), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    clsGrid.Rows(50);
    clsGrid.Clear(1, 0);
    db_.LoadGrid(rs_, clsGrid, 0, false);
    if (rs_.recordCount() > 0) rs_.moveFirst();
    // No grid row has been chosen yet, even though rs_ stands on its first record.
    clsBar.EnabledToolBar(0);
    clsBar.ActiveRs(&rs_);
}

// The grid has rows before the first load, so a click can come while rs_ is still closed; isOpen()
// is therefore tested before the records are counted.
void FrmSHTotal::clsGrid_ItemClick(int, int, int nID) {
    bool found = false;
    if (nID > 0 && rs_.isOpen() && rs_.recordCount() > 0) {
        // Back to the top first, so that a row above the current record is found as well.
        rs_.moveFirst();
        found = rs_.find(QStringLiteral("id=") + QString::number(nID)) && !rs_.eof();
    }
    clsBar.EnabledToolBar(found ? 2 : 0);
    // Before the first load the toolbar is given a null pointer instead of a recordset that is not
    // open.
    clsBar.ActiveRs(rs_.isOpen() ? &rs_ : nullptr);
}

void FrmSHTotal::closeForm() { framework::CloseForm(this); }

// The close key and the toolbar's separate CloseButton signal both end in closeForm.
void FrmSHTotal::clsBar_ButtonClick(const QString& key, int) {
    if (key == QLatin1String("close")) closeForm();
    else framework::MoveGridByKey(clsGrid, key);
    // "mx" and "find" do nothing here.
}
