// The framework's parts put together the way a list form puts them: the toolbar
// along the top, the tree on the left narrowing the grid on its right, a state
// badge and a number box. Set FABRIC_SCREENSHOT to a file path to keep a picture
// of the form (run under xvfb-run with QT_QPA_PLATFORM=xcb to see it as on screen).
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "framework/NumCheck.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// A customer list as the list forms build it: load, then reload on a node click.
class CustomerList : public QWidget {
public:
    // The widgets come first, then the controllers that bind to them, then the first load, and the
    // tree last. NodeClick is connected at the very end, so nothing the tree raises while it is
    // filled or expanded can start a reload.
    CustomerList() {
        // The name is read back through objectName() when the tree's top node is added, so it has
        // to be set before that call.
        setObjectName("FrmBGuest");
        setWindowTitle("客户管理");
        resize(980, 560);
        auto* main = new QVBoxLayout(this);
        main->setContentsMargins(0, 0, 0, 0);
        main->setSpacing(0);
        Toolbar1 = new QToolBar(this);
        Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        const char* buttons[][2] = {{"new", " 新建 "}, {"edit", "编缉"}, {"del", "删除"},   {"find", "查找"},
                                    {"import", "导入"}, {"export", "导出"}, {"first", "首行"}, {"prev", "上行"},
                                    {"next", "下行"},   {"last", "末行"},   {"close", "退出"}};
        // The first text of each pair is the key a button is looked up by, as in Button("next");
        // the second is only its caption, so captions can change without touching the lookups.
        for (const auto& b : buttons) clsTBar::AddButton(Toolbar1, b[0], b[1]);
        main->addWidget(Toolbar1);

        auto* body = new QHBoxLayout;
        body->setSpacing(0);
        ListBar1 = new ListBar(this);
        body->addWidget(ListBar1);
        auto* right = new QVBoxLayout;
        auto* strip = new QHBoxLayout;
        strip->setContentsMargins(6, 4, 6, 4);
        badge = new InfoState(this);
        // The rule pairs a code with its text, split by ";". Text("AO") below therefore reads back
        // as 已审核.
        badge->ShowRule("IN|未审核;AO|已审核");
        badge->BackColor(0xC0FFC0);
        badge->setFixedSize(96, 26);
        badge->Text("AO");
        number = new NumCheck(this);
        number->Caption("每页行数");
        number->MinNum(1);
        number->MaxNum(500);
        number->value(100);
        strip->addWidget(new QLabel("状态:", this));
        strip->addWidget(badge);
        strip->addSpacing(24);
        strip->addWidget(number);
        strip->addStretch(1);
        right->addLayout(strip);
        vsGrid = new platform::Grid(this);
        vsGrid->setObjectName("vsGrid");
        right->addWidget(vsGrid, 1);
        body->addLayout(right, 1);
        main->addLayout(body, 1);

        clsBar.InitToolBar(Toolbar1);
        clsBar.EnabledToolBar(0);
        clsGrid.InitGrid(vsGrid);
        // Row 0 holds the titles, so twelve rows leave room for eleven customers before LoadDB has
        // to add one.
        clsGrid.Rows(12);
        clsGrid.Cols(6);
        clsGrid.FixedCols(2);
        clsGrid.Caption("ID,序号,客户编码,客户名称,所属地区,所属行业");
        // From column 2 on, the keys double as field names of BS_Customer, since LoadDB passes
        // colKey(c) to the recordset. Column 1 has no key because LoadDB numbers it itself.
        clsGrid.ColsKey("ID,,CusCode,CusName,AreaCode,TradeCode");
        clsGrid.ColTypeList("n,,c,c,c,c");
        // The hidden column still carries the ID, and listedNames() relies on it to see where the
        // filled rows end.
        clsGrid.ColHidden(0, true);
        clsGrid.ColWidth(1, 450);
        clsGrid.SetColSymbol(1);

        LoadDB("");
        ListBar1->LineStyle(1);
        ListBar1->AddNodeItem(QString(), objectName(), "客户资料", "erp");
        // The order of the fields gives the levels: trade first, area below it. A node key joins
        // both, as in "A服装_B上海" for 上海 under 服装.
        ListBar1->AddToTree("Select Distinct Tradecode,AreaCode From BS_Customer  Order by Tradecode,areacode",
                            "fclose,user");
        ListBar1->TreeExpandAll(true);
        QObject::connect(ListBar1, &ListBar::NodeClick, [this] { LoadDB(ListBar1->SelNodeSQL()); });
    }

    // The condition is the bare text of a where clause, without the word Where; an empty one lists
    // every customer. The constructor and the node click both come through here, so grid,
    // recordset and toolbar change together.
    void LoadDB(const QString& condition) {
        rs.open("Select * from BS_Customer " + (condition.isEmpty() ? QString() : " Where " + condition) +
                    " Order by ID",
                Conn);
        // Clearing has to come before filling. After five customers, a result of one would
        // otherwise leave the old names in rows 2 to 5, and listedNames() would still count them.
        clsGrid.Clear(1, 0);
        int row = 1;
        for (; !rs.eof(); rs.moveNext(), ++row) {
            // Rows() counts the title row, so with 12 rows the last index is 11, and the twelfth
            // customer (row 12) is the first to need a new one.
            if (row >= clsGrid.Rows()) clsGrid.AddRow();
            clsGrid.TextMatrix(row, 0, rs.text("ID"));
            clsGrid.TextMatrix(row, 1, QString::number(row));
            for (int c = 2; c < clsGrid.Cols(); ++c) clsGrid.TextMatrix(row, c, rs.text(clsGrid.colKey(c)));
        }
        // Filling leaves the recordset past its end. It goes back to the first record before the
        // toolbar gets it; an empty set has no record to go to.
        if (rs.recordCount() > 0) rs.moveFirst();
        // State 2 stands for one record as well as for many. The test finds "next" off with one
        // record and on with two, so the state alone does not settle the move buttons.
        clsBar.EnabledToolBar(rs.recordCount() > 0 ? 2 : 0);
        clsBar.ActiveRs(&rs);
    }
    QStringList listedNames() const {
        QStringList names;
        // Starts below the titles and stops at the first row without an ID, so unused rows of the
        // grid are not listed as empty names.
        for (int r = 1; r < clsGrid.Rows() && !clsGrid.TextMatrix(r, 0).isEmpty(); ++r) names << clsGrid.TextMatrix(r, 3);
        return names;
    }

    QToolBar* Toolbar1 = nullptr;
    ListBar* ListBar1 = nullptr;
    platform::Grid* vsGrid = nullptr;
    InfoState* badge = nullptr;
    NumCheck* number = nullptr;
    clsTBar clsBar;
    clsVsGrid clsGrid;
    // Kept as a member because LoadDB hands its address to clsBar, which outlasts the call.
    platform::Recordset rs;
};

class ListForm : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        const char* rows[][4] = {{"C001", "恒丰纺织", "上海", "纺织"}, {"C002", "锦绣布行", "杭州", "纺织"},
                                 {"C003", "东方制衣", "上海", "服装"}, {"C004", "新潮服饰", "广州", "服装"},
                                 {"C005", "雅居家纺", "苏州", "家纺"}};
        // The rows must be in the table before the form is made, since its constructor already
        // loads the list.
        for (const auto& r : rows)
            Conn.execute("insert into BS_Customer (CusCode, CusName, AreaCode, TradeCode) values (?, ?, ?, ?)",
                         {r[0], r[1], r[2], r[3]});
        form = std::make_unique<CustomerList>();
        form->show();
        QApplication::setActiveWindow(form.get());
        // Lets the pending layout work run, so the geometry the test compares is that of the form
        // as shown.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        ProgramFolderTest::TearDown();
    }
    std::unique_ptr<CustomerList> form;
    platform::ScriptedMessages messages;
};

TEST_F(ListForm, TheTreeNarrowsTheListBesideIt) {
    CustomerList& f = *form;
    EXPECT_EQ(f.listedNames().size(), 5);
    EXPECT_LT(f.ListBar1->geometry().right(), f.vsGrid->geometry().left());
    EXPECT_LT(f.Toolbar1->geometry().bottom(), f.ListBar1->geometry().top());
    EXPECT_EQ(f.badge->Text(), "已审核");

    QTreeWidget* tree = f.ListBar1->TreeView1();
    // Rectangles from visualItemRect are in viewport coordinates, which is why the click goes to
    // the viewport and not to the tree itself.
    const QRect at = tree->visualItemRect(f.ListBar1->Node("A服装_B上海"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(f.listedNames(), QStringList{"东方制衣"});
    EXPECT_FALSE(f.clsBar.Button("next")->isEnabled());  // one record: nothing to move to

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(f.ListBar1->Node("A纺织")).center());
    EXPECT_EQ(f.listedNames(), (QStringList{"恒丰纺织", "锦绣布行"}));
    EXPECT_TRUE(f.clsBar.Button("next")->isEnabled());

    // Collapsing the tree gives its room to the grid.
    const int gridLeft = f.vsGrid->geometry().left();
    f.ListBar1->Collapse();
    QCoreApplication::processEvents();
    EXPECT_LT(f.vsGrid->geometry().left(), gridLeft);
    f.ListBar1->Expand();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.vsGrid->geometry().left(), gridLeft);

    const QByteArray path = qgetenv("FABRIC_SCREENSHOT");
    // Without the variable this step is skipped; with it, a picture that cannot be written fails
    // the test.
    if (!path.isEmpty()) {
        f.ListBar1->SelectNodeKey("A纺织");
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(path)));
    }
}

}  // namespace
