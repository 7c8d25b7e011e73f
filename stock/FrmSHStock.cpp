#include "stock/FrmSHStock.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "masterdata/ImgCtl.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/ModalDialogs.h"
#include "printing/clsPreview.h"
#include "stock/FrmSHStockFind.h"
#include "stock/StockLists.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QString kTreeIcons = QStringLiteral("fclose,item");
}  // namespace

FrmSHStock::FrmSHStock(QWidget* parent) : QWidget(parent), switches_(stock::Switches::current()) {
    setObjectName(QStringLiteral("FrmSHStock"));
    setWindowTitle(QStringLiteral("库存统计"));
    resize(980, 600);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const char* buttons[][2] = {{"find", " 查找 "}, {"savepict", "存图"}, {"first", "首条"}, {"prev", "上条"},
                                {"next", "下条"},   {"last", "末条"},     {"close", "退出"}};
    for (const auto& b : buttons) clsTBar::AddButton(Toolbar1, QString::fromLatin1(b[0]), QString::fromUtf8(b[1]));
    gsTBar = new QToolBar(this);
    gsTBar->setObjectName(QStringLiteral("gsTBar"));
    gsTBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    clsTBar::AddButton(gsTBar, QStringLiteral("si"), QStringLiteral("显示项目"))
        ->setIcon(clsTBar::ButtonIcon(QStringLiteral("showitem")));

    // The heading band under the toolbar.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    Label1 = new QLabel(QStringLiteral("库存列表"), band);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading(QStringLiteral("宋体"));
    heading.setPointSize(12);
    heading.setBold(true);
    Label1->setFont(heading);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(8, 4, 8, 4);
    bandLayout->addWidget(Label1);
    bandLayout->addStretch(1);

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    ImgCtl1 = new ImgCtl(this);
    ImgCtl1->setObjectName(QStringLiteral("ImgCtl1"));
    ImgCtl1->setFixedHeight(ImgCtl1->height());
    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Toolbar1, 1);
    top->addWidget(gsTBar);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(3);
    left->addWidget(ListBar1, 1);
    left->addWidget(ImgCtl1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addLayout(left);
    body->addWidget(VsGrid, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addLayout(top);
    main->addWidget(band);
    main->addLayout(body, 1);

    // 1. the grid, browsing
    const stock::GridColumns columns = stock::StockStatisticsColumns(switches_);
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(50);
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
    connect(gsTBar, &QToolBar::actionTriggered, this,
            [this](QAction* button) { gsTBar_ButtonClick(clsTBar::ButtonKey(button)); });

    // 3. the binding
    db_.setInitForm(this);

    // 4. the tree: 仓库 above categories and names
    ListBar1->LineStyle(1);
    ListBar1->AddNodeItem(QString(), objectName(), QStringLiteral("仓库"), QStringLiteral("erp"));
    ListBar1->AddToTree(stock::StockTreeSql(), kTreeIcons);
    ListBar1->TreeExpandAll(true);
    connect(ListBar1, &ListBar::NodeClick, this, &FrmSHStock::ListBar1_NodeClick);
    connect(ListBar1, &ListBar::Resize, this, [this] { ImgCtl1->setFixedWidth(qMax(40, ListBar1->width() - 5)); });
    ImgCtl1->setFixedWidth(qMax(40, ListBar1->width() - 5));

    // 5. no rows until a node is clicked or a find confirmed
}

FrmSHStock::~FrmSHStock() = default;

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
    db_.LoadTotalGrid(rs_, clsGrid, QStringLiteral("2,3,4"), stock::StockStatisticsColumns(switches_).totals, true,
                      0, false);
    if (rs_.recordCount() > 0) rs_.moveFirst();
    clsBar.EnabledToolBar(0);
    ImgCtl1->setImageSourcePath(QString());
    clsBar.ActiveRs(&rs_);
}

void FrmSHStock::clsGrid_ItemClick(int, int, int nID) {
    if (!loaded_) return;
    bool found = false;
    if (nID > 0 && rs_.recordCount() > 0) {
        rs_.moveFirst();
        found = rs_.find(QStringLiteral("id=") + QString::number(nID)) && !rs_.eof();
    }
    if (!found) {
        clsBar.EnabledToolBar(0);
        ImgCtl1->setImageSourcePath(QString());
    } else {
        clsBar.EnabledToolBar(2);
        qint64 material = 0;
        try {
            material = stock::MaterialIdOf(Conn, rs_.text(QStringLiteral("mName")), rs_.text(QStringLiteral("mSpec")));
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
        if (material > 0) images_.ShowMaterialImage(*ImgCtl1, material);
        else ImgCtl1->setImageSourcePath(QString());
        if (QAction* save = clsBar.Button(QStringLiteral("savepict"))) save->setEnabled(true);
    }
    clsBar.ActiveRs(&rs_);
}

void FrmSHStock::ListBar1_NodeClick(QTreeWidgetItem*) { LoadDB(ListBar1->SelNodeSQL()); }

void FrmSHStock::gsTBar_ButtonClick(const QString& key) {
    if (key == QLatin1String("si")) clsGrid.SetGridCols(switches_.isSPJg ? QStringLiteral("mcolor,ghno") : QString());
}

void FrmSHStock::closeForm() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void FrmSHStock::clsBar_ButtonClick(const QString& key, int) {
    if (key == QLatin1String("find")) {
        FrmSHStockFind find(this);
        platform::showModal(find);
        if (IsFind) LoadDB(FindSQL);
    } else if (key == QLatin1String("savepict")) {
        QString name;
        if (rs_.isOpen() && !rs_.bof() && !rs_.eof())
            name = ModSub::CleanFileName(rs_.text(QStringLiteral("mName")) + rs_.text(QStringLiteral("mSpec")));
        Module1::SavePictureAs(ImageRoot + ImgCtl1->ImagePath(), name);
    } else if (key == QLatin1String("first")) {
        clsGrid.MoveFirst();
    } else if (key == QLatin1String("prev")) {
        clsGrid.MovePrevious();
    } else if (key == QLatin1String("next")) {
        clsGrid.MoveNext();
    } else if (key == QLatin1String("last")) {
        clsGrid.MoveLast();
    } else if (key == QLatin1String("close")) {
        closeForm();
    }
}

void FrmSHStock::SubPrint(bool toPrinter) {
    printing::clsPreview pv(this);
    // Hidden columns are offered too; nothing prints when the chooser is cancelled.
    if (pv.SelPrintCol(*VsGrid, false, true, true, true, objectName()).isEmpty()) return;
    pv.PaperSize(9);
    pv.docName(windowTitle());
    pv.StartDoc();
    pv.Title(ShopTitle, windowTitle(), QString());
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
