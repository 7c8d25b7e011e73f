/*
 * Keeps one recordset, rs_, in step with the statistics grid. Rows arrive through LoadDB alone: a
 * tree node passes its condition, a confirmed find passes the global FindSQL, and either one
 * reopens rs_ and redraws the grid with its subtotals. A row click then moves rs_ to that row's
 * id, and the toolbar state, the picture and the suggested picture file name follow from that
 * position. Row clicks are ignored until a first load has succeeded.
 */
#include "stock/FrmSHStock.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "framework/ListFormParts.h"
#include "masterdata/ImgCtl.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/ModalDialogs.h"
#include "printing/clsPreview.h"
#include "stock/FrmSHStockFind.h"
#include "stock/StockLists.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>

namespace {
const QString kTreeIcons = QStringLiteral("fclose,item");
}  // namespace

// switches_ is filled once here, and the column lists, hidden columns, totals and column chooser
// all read this member, so they agree with each other for as long as the form lives.
FrmSHStock::FrmSHStock(QWidget* parent) : QWidget(parent), switches_(stock::Switches::current()) {
    setObjectName(QStringLiteral("FrmSHStock"));
    setWindowTitle(QStringLiteral("库存统计"));
    resize(980, 600);

    Toolbar1 = framework::ListToolbar(this, {{"find", " 查找 "}, {"savepict", "存图"}, {"first", "首条"},
                                             {"prev", "上条"},   {"next", "下条"},     {"last", "末条"},
                                             {"close", "退出"}});
    gsTBar = framework::ShowItemsToolbar(this, Qt::ToolButtonTextUnderIcon);

    // The heading band under the toolbar.
    const framework::HeadingBand band = framework::MakeHeadingBand(this, QStringLiteral("库存列表"));
    band.band->setObjectName(QStringLiteral("Picture1"));
    Label1 = band.label;
    Label1->setObjectName(QStringLiteral("Label1"));

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    ImgCtl1 = new ImgCtl(this);
    ImgCtl1->setObjectName(QStringLiteral("ImgCtl1"));
    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));
    framework::LayOutListForm(this, {.toolbar = Toolbar1,
                                     .side = gsTBar,
                                     .band = band.band,
                                     .tree = ListBar1,
                                     .picture = ImgCtl1,
                                     .grid = VsGrid});

    // 1. the grid, browsing
    const stock::GridColumns columns = stock::StockStatisticsColumns(switches_);
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(50);
    // The count is written by hand and has to match the captions, keys and types returned for the
    // same switches: 16 when smIsTotal is set, 18 otherwise. A column added to those lists needs a
    // change here too.
    clsGrid.Cols(switches_.smIsTotal ? 16 : 18);
    clsGrid.Caption(columns.captions);
    clsGrid.ColsKey(columns.keys);
    clsGrid.ColTypeList(columns.types);
    clsGrid.FixedCols(2);
    clsGrid.FixedStyle(14);
    clsGrid.SetColSymbol(1);
    if (switches_.isSPJg) {
        clsGrid.ColHidden(4, true);
        clsGrid.ColHidden(8, true);
    }
    clsGrid.ColHidden(0, true);
    VsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    clsGrid.Mode(0);
    connect(&clsGrid, &clsVsGrid::ItemClick, this, &FrmSHStock::clsGrid_ItemClick);

    // 2. the toolbar, a list with nothing chosen
    clsBar.InitToolBar(Toolbar1);
    clsBar.Mode(1);
    clsBar.EnabledToolBar(0);
    connect(&clsBar, &clsTBar::ButtonClick, this, &FrmSHStock::clsBar_ButtonClick);
    connect(&clsBar, &clsTBar::CloseButton, this, &FrmSHStock::closeForm);
    // No clsTBar object manages this side toolbar, so the key is read back from the triggered
    // action and handed on as a plain string.
    connect(gsTBar, &QToolBar::actionTriggered, this,
            [this](QAction* button) { gsTBar_ButtonClick(clsTBar::ButtonKey(button)); });

    // 3. the binding
    db_.setInitForm(this);

    // 4. the tree: 仓库 above categories and names
    ListBar1->LineStyle(1);
    // Filled before NodeClick is connected, so a signal sent while the tree is being built does
    // not start a load.
    framework::FillRootedTree(ListBar1, objectName(), QStringLiteral("仓库"), stock::StockTreeSql(), kTreeIcons);
    connect(ListBar1, &ListBar::NodeClick, this, &FrmSHStock::ListBar1_NodeClick);
    framework::KeepPictureUnderTree(ListBar1, ImgCtl1);

    // 5. no rows until a node is clicked or a find confirmed
}

FrmSHStock::~FrmSHStock() = default;

// A query that fails is shown and skips everything below, so the grid, the toolbar and the picture
// stay as they were.
void FrmSHStock::LoadDB(const QString& condition) {
    try {
        rs_.open(stock::StockStatisticsSql(condition), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    loaded_ = true;
    clsGrid.Rows(50);
    clsGrid.Clear(1, 0);
    // The grouping columns are given by number and so depend on the column order of
    // StockStatisticsColumns. Reordering those lists without changing "2,3,4" would group the rows
    // by other columns.
    db_.LoadTotalGrid(rs_, clsGrid, QStringLiteral("2,3,4"), stock::StockStatisticsColumns(switches_).totals, true,
                      0, false);
    if (rs_.recordCount() > 0) rs_.moveFirst();
    // Although rs_ now stands on its first record, no grid row has been chosen yet, so the buttons
    // go back to state 0 and the picture of the previous list is cleared.
    clsBar.EnabledToolBar(0);
    ImgCtl1->setImageSourcePath(QString());
    clsBar.ActiveRs(&rs_);
}

// A subtotal row, which has no ID, ends the same way as an ID that rs_ does not hold: buttons in
// state 0 and no picture.
void FrmSHStock::clsGrid_ItemClick(int, int, int nID) {
    if (!loaded_) return;
    bool found = false;
    if (nID > 0 && rs_.recordCount() > 0) {
        // The search starts from the top again, so that a row above the one chosen before is
        // reached too.
        rs_.moveFirst();
        found = rs_.find(QStringLiteral("id=") + QString::number(nID)) && !rs_.eof();
    }
    if (!found) {
        clsBar.EnabledToolBar(0);
        ImgCtl1->setImageSourcePath(QString());
    } else {
        clsBar.EnabledToolBar(2);
        // The stock row names its fabric by text, so the material ID is looked up from name and
        // spec. If the lookup throws, the error is shown and material stays 0, which clears the
        // picture but keeps the row chosen.
        qint64 material = 0;
        try {
            material = stock::MaterialIdOf(Conn, rs_.text(QStringLiteral("mName")), rs_.text(QStringLiteral("mSpec")));
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
        if (material > 0) images_.ShowMaterialImage(*ImgCtl1, material);
        else ImgCtl1->setImageSourcePath(QString());
        // Comes after EnabledToolBar(2), so that the state set here is not overwritten by that
        // call.
        if (QAction* save = clsBar.Button(QStringLiteral("savepict"))) save->setEnabled(true);
    }
    clsBar.ActiveRs(&rs_);
}

void FrmSHStock::ListBar1_NodeClick(QTreeWidgetItem*) { LoadDB(ListBar1->SelNodeSQL()); }

void FrmSHStock::gsTBar_ButtonClick(const QString& key) {
    if (key == QLatin1String("si")) clsGrid.SetGridCols(switches_.isSPJg ? QStringLiteral("mcolor,ghno") : QString());
}

void FrmSHStock::closeForm() { framework::CloseForm(this); }

void FrmSHStock::clsBar_ButtonClick(const QString& key, int) {
    if (key == QLatin1String("find")) {
        // The dialog's constructor resets IsFind and FindSQL, and only its OK button sets them
        // again, so a cancelled find leaves the current list alone.
        FrmSHStockFind find(this);
        platform::showModal(find);
        if (IsFind) LoadDB(FindSQL);
    } else if (key == QLatin1String("savepict")) {
        // Stays empty when rs_ has no current record. Otherwise name and spec are joined without a
        // separator: "Cotton" and "40S" give "Cotton40S" before cleaning.
        QString name;
        if (rs_.isOpen() && !rs_.bof() && !rs_.eof())
            name = ModSub::CleanFileName(rs_.text(QStringLiteral("mName")) + rs_.text(QStringLiteral("mSpec")));
        Module1::SavePictureAs(ImageRoot + ImgCtl1->ImagePath(), name);
    } else if (key == QLatin1String("close")) {
        closeForm();
    } else {
        // Takes the keys not handled above, which on this toolbar are first, prev, next and last.
        framework::MoveGridByKey(clsGrid, key);
    }
}

// The whole document is built the same way for both uses; toPrinter only decides at the end
// whether it is closed for preview or sent to the printer.
void FrmSHStock::SubPrint(bool toPrinter) {
    printing::clsPreview pv(this);
    // Hidden columns are offered too; nothing prints when the chooser is cancelled.
    if (pv.SelPrintCol(*VsGrid, false, true, true, true, objectName()).isEmpty()) return;
    pv.PaperSize(9);
    pv.docName(windowTitle());
    pv.StartDoc();
    pv.Title(ShopTitle, windowTitle(), QString());
    // Set after the title, so that the title's weight does not carry over into the table. The
    // start below is in millimetres: a title ending at 25.3 gives 26 + 2 = 28, while one ending at
    // 12 gives 14 and the minimum of 20 applies.
    pv.VsView->fontBold = false;
    // The table starts 20 mm down, or under a title block that reaches further.
    const double top = std::max(20.0, std::ceil(pv.VsView->currentY / printing::TwipsY) + 2);
    // Every row to the last: subtotal and total rows have no ID and print too.
    pv.PrintTable(*VsGrid, 10, pv.PaperWidth() - 10, top, 270, 1, VsGrid->rows() - 1, 5, 8, PrintSelCols, false, 10,
                  false);
    if (pv.Failed()) return;
    if (!toPrinter) {
        pv.EndDoc();
        return;
    }
    if (!pv.ToPrinter()) Module1::ShowErr(pv.ErrorText());
}
