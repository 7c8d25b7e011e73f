#include "stock/FrmSHTotal.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "stock/StockLists.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

FrmSHTotal::FrmSHTotal(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmSHTotal"));
    setWindowTitle(QStringLiteral("库存查询"));
    resize(980, 600);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const char* buttons[][2] = {{"mx", "  明细  "}, {"find", "查找"}, {"first", "首条"}, {"prev", "上条"},
                                {"next", "下条"},     {"last", "末条"}, {"close", "退出"}};
    for (const auto& b : buttons) clsTBar::AddButton(Toolbar1, QString::fromLatin1(b[0]), QString::fromUtf8(b[1]));
    gsTBar = new QToolBar(this);
    gsTBar->setObjectName(QStringLiteral("gsTBar"));
    gsTBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    clsTBar::AddButton(gsTBar, QStringLiteral("si"), QStringLiteral("显示项目"))
        ->setIcon(clsTBar::ButtonIcon(QStringLiteral("showitem")));

    auto* band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto* label = new QLabel(QStringLiteral("库存列表"), band);
    QFont heading(QStringLiteral("宋体"));
    heading.setPointSize(12);
    heading.setBold(true);
    label->setFont(heading);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(8, 4, 8, 4);
    bandLayout->addWidget(label);
    bandLayout->addStretch(1);

    ListBar1 = new ListBar(this);
    ListBar1->setObjectName(QStringLiteral("ListBar1"));
    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Toolbar1, 1);
    top->addWidget(gsTBar);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(ListBar1);
    body->addWidget(VsGrid, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addLayout(top);
    main->addWidget(band);
    main->addLayout(body, 1);

    const stock::GridColumns columns = stock::StockTotalColumns();
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(50);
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
    connect(gsTBar, &QToolBar::actionTriggered, this, [this](QAction* button) {
        if (clsTBar::ButtonKey(button) == QLatin1String("si")) clsGrid.SetGridCols(QString());
    });

    db_.setInitForm(this);

    ListBar1->LineStyle(1);
    ListBar1->AddNodeItem(QString(), objectName(), QStringLiteral("仓库"), QStringLiteral("erp"));
    ListBar1->AddToTree(stock::StockTotalTreeSql(), QStringLiteral("fclose,item"));
    ListBar1->TreeExpandAll(true);
    connect(ListBar1, &ListBar::NodeClick, this, [this] { LoadDB(ListBar1->SelNodeSQL()); });
}

FrmSHTotal::~FrmSHTotal() = default;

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
    clsBar.EnabledToolBar(0);
    clsBar.ActiveRs(&rs_);
}

void FrmSHTotal::clsGrid_ItemClick(int, int, int nID) {
    bool found = false;
    if (nID > 0 && rs_.isOpen() && rs_.recordCount() > 0) {
        rs_.moveFirst();
        found = rs_.find(QStringLiteral("id=") + QString::number(nID)) && !rs_.eof();
    }
    clsBar.EnabledToolBar(found ? 2 : 0);
    clsBar.ActiveRs(rs_.isOpen() ? &rs_ : nullptr);
}

void FrmSHTotal::closeForm() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void FrmSHTotal::clsBar_ButtonClick(const QString& key, int) {
    if (key == QLatin1String("first")) clsGrid.MoveFirst();
    else if (key == QLatin1String("prev")) clsGrid.MovePrevious();
    else if (key == QLatin1String("next")) clsGrid.MoveNext();
    else if (key == QLatin1String("last")) clsGrid.MoveLast();
    else if (key == QLatin1String("close")) closeForm();
    // "mx" and "find" do nothing here.
}
