// The tree navigator: filling from a query whose fields are the levels, node keys,
// the condition of a clicked node, the search box, the context menu, collapsing and
// widening, and the tree kept in step with saved and deleted records.
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "framework/ListBar.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cmath>

#include <memory>

namespace {

// The levels are spelled Tradecode and areacode here, while the tests expect TradeCode and
// AreaCode back from NodeTag and TreeFields; tidying the case would drop that check. BaseQuery is
// compared with this text as it stands, double space included.
const QString TreeQuery = QStringLiteral("Select Distinct Tradecode,AreaCode From BS_Customer  Order by Tradecode,areacode");

// The customer list: a tree of trades and areas on the left of the form.
class Navigator : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Name, trade, area. 上海 stands under both trades, one area is missing, one holds a quote
        // and one has mixed case. These six distinct paths make nine nodes: the root, two trades
        // and six areas. Changing a row changes the key lists and counts below.
        const char* rows[][3] = {{"甲", "纺织", "上海"}, {"乙", "纺织", "杭州"}, {"丙", "服装", "上海"},
                                 {"丁", "服装", nullptr}, {"戊", "服装", "O'Hara"}, {"己", "服装", "Li"}};
        // A missing area is bound as an invalid QVariant, so that the row holds Null and not an
        // empty string; the empty node of 服装 depends on it.
        for (const auto& r : rows)
            Conn.execute("insert into BS_Customer (CusName, TradeCode, AreaCode) values (?, ?, ?)",
                         {r[0], r[1], r[2] ? QVariant(QString::fromUtf8(r[2])) : QVariant()});
        form = std::make_unique<QWidget>();
        form->setObjectName("FrmBGuest");
        form->resize(800, 500);
        auto* row = new QHBoxLayout(form.get());
        row->setContentsMargins(0, 0, 0, 0);
        bar = new ListBar(form.get());
        row->addWidget(bar);
        // The label alone has a stretch factor, so it takes up the spare width and the bar is free
        // to set its own.
        row->addWidget(new QLabel("列表", form.get()), 1);
        // A click that hits no node and finds none selected arrives as a null pointer and is
        // logged as "none", which keeps it apart from no signal at all.
        QObject::connect(bar, &ListBar::NodeClick, [this](QTreeWidgetItem* node) {
            clicks << (node ? ListBar::NodeKey(node) : QStringLiteral("none"));
        });
    }
    void TearDown() override {
        // Deleting the form deletes bar with it, before the base fixture is taken down. The raw
        // pointer bar must not be used after this.
        form.reset();
        ProgramFolderTest::TearDown();
    }

    // What a list form does when it loads.
    int fill(int lineStyle = 1) {
        // Style 1 puts in a root first, so the trades hang under FrmBGuest. Any other style adds
        // no root and the trades become the top level. The picture list names one icon per level:
        // fclose for trades, user for areas.
        bar->LineStyle(lineStyle);
        if (lineStyle == 1) bar->AddNodeItem(QString(), "FrmBGuest", "客户资料", "erp");
        return bar->AddToTree(TreeQuery, "fclose,user");
    }
    // Clicks and sizes are only meaningful once the window is laid out, hence the events processed
    // here before a test measures anything.
    void show() {
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
    }
    // The walk is depth first and takes in collapsed nodes too, so each parent comes right before
    // its children. Comparing the list therefore checks order as well as content.
    QStringList keys() const {
        QStringList all;
        for (QTreeWidgetItemIterator it(bar->TreeView1()); *it; ++it) all << ListBar::NodeKey(*it);
        return all;
    }
    // Runs the condition against the table, to prove that it is valid SQL and picks the right
    // records. The condition must not be empty, or the where clause would have nothing in it.
    QStringList customersOf(const QString& condition) const {
        platform::Recordset rs;
        rs.open("Select CusName from BS_Customer where " + condition + " Order by ID", Conn);
        QStringList names;
        for (; !rs.eof(); rs.moveNext()) names << rs.text("CusName");
        return names;
    }
    void clickNode(const QString& key) {
        QTreeWidgetItem* node = bar->Node(key);
        // A failed assertion leaves only this helper; the test that called it carries on.
        ASSERT_NE(node, nullptr) << key.toStdString();
        // A node under a collapsed parent has no rectangle to click, so the whole path is opened
        // first and the layout brought up to date.
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
        QCoreApplication::processEvents();
        const QPoint at = bar->TreeView1()->visualItemRect(node).center();
        QTest::mouseClick(bar->TreeView1()->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<QWidget> form;
    ListBar* bar = nullptr;
    QStringList clicks;
    platform::ScriptedMessages messages;
};

TEST_F(Navigator, ATwoLevelQueryBuildsOnePathPerCombination) {
    EXPECT_EQ(fill(), 5);  // six combinations, less one for the root
    // A key spells out the path: A and the trade, then _B and the area. That is why 上海 can occur
    // twice, as A服装_B上海 and A纺织_B上海, and why the missing area ends in a bare _B.
    EXPECT_EQ(keys(), (QStringList{"FrmBGuest", "A服装", "A服装_B", "A服装_BLi", "A服装_BO'Hara", "A服装_B上海",
                                   "A纺织", "A纺织_B上海", "A纺织_B杭州"}));
    QTreeWidgetItem* trade = bar->Node("A纺织");
    EXPECT_EQ(trade->parent(), bar->Node("FrmBGuest"));
    EXPECT_EQ(ListBar::NodeTag(trade), "TradeCode");  // the field as the database names it
    EXPECT_EQ(ListBar::NodeImage(trade), "fclose");
    QTreeWidgetItem* area = bar->Node("A纺织_B杭州");
    EXPECT_EQ(area->parent(), trade);
    EXPECT_EQ(area->text(0), "杭州");
    EXPECT_EQ(ListBar::NodeTag(area), "AreaCode");
    EXPECT_EQ(ListBar::NodeImage(area), "user");
    EXPECT_EQ(bar->Node("A服装_B")->text(0), "");  // an empty area
    EXPECT_TRUE(bar->Node("A纺织_B上海") != bar->Node("A服装_B上海"));
    EXPECT_EQ(bar->TreeFields(), "TradeCode,AreaCode");
    EXPECT_EQ(bar->SourceTable(), "BS_Customer");
    EXPECT_EQ(bar->SourceTail(), "Order by Tradecode,areacode");
}

TEST_F(Navigator, RepeatedPathsAddNothingButCountAndAnEmptyResultCountsNone) {
    bar->LineStyle(0);
    // Without Distinct the query returns six records for two trades, and all six count. The second
    // call finds no record and leaves the nodes already there, since AddToTree adds to the tree
    // and does not clear it.
    EXPECT_EQ(bar->AddToTree("Select TradeCode From BS_Customer", "fclose"), 6);
    EXPECT_EQ(keys(), (QStringList{"A纺织", "A服装"}));
    EXPECT_EQ(bar->AddToTree("Select TradeCode From BS_Customer where ID=0", "fclose"), 0);
    EXPECT_EQ(keys().size(), 2);
}

TEST_F(Navigator, AFailingQueryOrAMissingIconShowsTheErrorBox) {
    bar->LineStyle(0);
    // The failure is reported in one message box and a count of 0; no exception reaches the
    // caller.
    EXPECT_EQ(bar->AddToTree("Select Nothing From NoSuchTable", "fclose"), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("无法完成操作："));
    messages.clear();
    // One picture for two levels: each record stops at its second level.
    bar->AddToTree("Select TradeCode, AreaCode From BS_Customer where TradeCode='纺织'", "fclose");
    // Two customers are in 纺织, and each raises its own box for the missing second picture. The
    // trade node is still added.
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(keys(), QStringList{"A纺织"});
}

TEST_F(Navigator, AClickedNodeGivesTheConditionOfItsPath) {
    fill();
    show();
    struct Case {
        const char* node;
        const char* condition;
        QStringList customers;
    };
    // The condition runs from the clicked level up to the top one. Appending '' turns Null into an
    // empty string, so the empty node finds 丁, whose area is Null; a plain AreaCode='' would miss
    // it. A quote inside a value is doubled.
    const Case cases[] = {
        {"A纺织", "TradeCode & ''='纺织'", {"甲", "乙"}},
        {"A纺织_B上海", "AreaCode & ''='上海' and TradeCode & ''='纺织'", {"甲"}},
        {"A服装_B", "AreaCode & ''='' and TradeCode & ''='服装'", {"丁"}},  // Null sits on the empty node
        {"A服装_BO'Hara", "AreaCode & ''='O''Hara' and TradeCode & ''='服装'", {"戊"}},
        {"A服装_BLi", "AreaCode & ''='Li' and TradeCode & ''='服装'", {"己"}},  // the value's case is kept
    };
    for (const Case& c : cases) {
        clicks.clear();
        clickNode(c.node);
        EXPECT_EQ(clicks, QStringList{c.node});
        EXPECT_EQ(bar->SelNodeSQL(), c.condition);
        EXPECT_EQ(customersOf(bar->SelNodeSQL()), c.customers) << c.node;
    }
    clickNode("FrmBGuest");
    EXPECT_EQ(bar->SelNodeSQL(), "");  // the root narrows nothing
    // Clears the selection, which the click beside the nodes needs: it reports the selected node,
    // and only without one does it log "none".
    bar->SelectItem(nullptr);
    EXPECT_EQ(bar->SelNodeSQL(), "");
    clicks.clear();
    const QRect last = bar->TreeView1()->visualItemRect(bar->Node("A纺织"));
    // Only the x position comes from the node. The y position is 3 pixels above the bottom of the
    // viewport, below the last row as long as the tree does not fill it.
    QTest::mouseClick(bar->TreeView1()->viewport(), Qt::LeftButton, {},
                      QPoint(last.center().x(), bar->TreeView1()->viewport()->height() - 3));
    EXPECT_EQ(clicks, QStringList{"none"});  // beside the nodes: the selected one, here none
}

TEST_F(Navigator, WithoutARootTheTopLevelIsPartOfTheCondition) {
    fill(0);
    bar->SelectNodeKey("A纺织_B杭州");
    EXPECT_EQ(bar->SelNodeSQL(), "AreaCode & ''='杭州' and TradeCode & ''='纺织'");
    bar->SelectNodeKey("A服装");
    EXPECT_EQ(bar->SelNodeSQL(), "TradeCode & ''='服装'");
    EXPECT_EQ(customersOf(bar->SelNodeSQL()), (QStringList{"丙", "丁", "戊", "己"}));
    EXPECT_TRUE(clicks.isEmpty());  // selecting from code raises no click
}

TEST_F(Navigator, NodesShowTextsOfTheRuleAndConditionsUseItsCodes) {
    Conn.execute("update BS_Customer set AreaCode='AO' where CusName='甲'");
    // The rule lists code|text pairs parted by semicolons and is set before filling. The node for
    // AO then shows 已入库, but its key stays A纺织_BAO and its condition compares with AO.
    bar->ShowRule("AO|已入库;IN|未入库");
    fill();
    QTreeWidgetItem* node = bar->Node("A纺织_BAO");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "已入库");
    bar->SelectItem(node);
    EXPECT_EQ(bar->SelNodeSQL(), "AreaCode & ''='AO' and TradeCode & ''='纺织'");
    EXPECT_EQ(bar->RuleCode("已入库"), "AO");
    // A value that has no pair in the rule comes back unchanged.
    EXPECT_EQ(bar->RuleCode("杭州"), "杭州");
    EXPECT_EQ(bar->RuleText(""), "");

    bar->txtFind()->setText("已入库");  // searches the code
    EXPECT_EQ(keys(), (QStringList{"FrmBGuest", "A纺织", "A纺织_BAO"}));
}

TEST_F(Navigator, TheSearchBoxRebuildsTheTreeFromMatchingRecords) {
    fill();
    struct Case {
        const char* text;
        QStringList keys;
    };
    // 杭 matches one area and keeps only its path. 纺 matches a trade, so both of its areas stay.
    // Text that matches nothing leaves the root alone.
    const Case cases[] = {
        {"杭", {"FrmBGuest", "A纺织", "A纺织_B杭州"}},
        {"'", {"FrmBGuest", "A服装", "A服装_BO'Hara"}},  // a quote is a value, not SQL
        {"纺", {"FrmBGuest", "A纺织", "A纺织_B上海", "A纺织_B杭州"}},
        {"无此", {"FrmBGuest"}},
    };
    for (const Case& c : cases) {
        // Setting the text is enough to rebuild the tree; the keys are checked straight after,
        // with no key press or wait.
        bar->txtFind()->setText(c.text);
        EXPECT_EQ(keys(), c.keys) << c.text;
        EXPECT_EQ(bar->Node("FrmBGuest")->text(0), "客户资料");
        for (QTreeWidgetItemIterator it(bar->TreeView1()); *it; ++it)
            if ((*it)->childCount() > 0) EXPECT_TRUE((*it)->isExpanded()) << c.text;
    }
    EXPECT_TRUE(messages.shown().empty());
    bar->txtFind()->setText("");
    EXPECT_EQ(keys().size(), 9);  // every record with a value in some tree field
    // The searches leave the stored query as it was, so one search does not narrow the next.
    EXPECT_EQ(bar->BaseQuery(), TreeQuery);
}

TEST_F(Navigator, SearchKeepsTheQuerysOwnConditionWhole) {
    bar->LineStyle(0);
    // And binds tighter than or, so the query's own condition has to be bracketed before the
    // search is joined to it. Otherwise 甲 or 乙, both in 纺织, could slip through; only 丙 meets both
    // parts.
    bar->AddToTree("Select TradeCode, AreaCode From BS_Customer Where AreaCode='上海' or AreaCode='杭州' Order by TradeCode",
                   "fclose,user");
    bar->txtFind()->setText("服");
    EXPECT_EQ(keys(), (QStringList{"A服装", "A服装_B上海"}));
}

TEST_F(Navigator, TheContextMenuOffersRefreshOnceFilledAndTheFormsOwnItems) {
    const auto captions = [this] {
        QStringList texts;
        for (QAction* a : bar->PopupMenu()->actions()) texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    };
    // The test goes on while the menu is open, so ShowContextMenu must return without waiting for
    // a choice.
    bar->ShowContextMenu();
    EXPECT_EQ(captions(), (QStringList{"展开所有项", "折合所有项"}));
    bar->PopupMenu()->hide();
    fill();
    bar->MenuItems("导出,打印");
    bar->ShowContextMenu();
    EXPECT_EQ(captions(), (QStringList{"展开所有项", "折合所有项", "-", "刷新项目", "-", "导出", "打印"}));
    QStringList picked;
    QObject::connect(bar, &ListBar::MenuClick, [&](QAction* a) { picked << a->text(); });
    bar->PopupMenu()->actions().last()->trigger();
    EXPECT_EQ(picked, QStringList{"打印"});
    bar->PopupMenu()->hide();
}

TEST_F(Navigator, LoadMenuEnablesItemsByTheirStates) {
    // The empty caption makes no item, which leaves A and B. A state of 1 enables an item and 0
    // disables it.
    bar->LoadMenu("A,,B", "1,0,0");
    QList<QAction*> items = bar->PopupMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    // With no states given every item is enabled, including B, which was disabled a moment ago.
    bar->LoadMenu("A,B", "");
    items = bar->PopupMenu()->actions();
    EXPECT_TRUE(items[0]->isEnabled() && items[1]->isEnabled());
    bar->PopupMenu()->hide();
}

TEST_F(Navigator, RefreshRestoresTheFullTreeAfterASearch) {
    fill();
    bar->txtFind()->setText("杭");
    bar->ShowContextMenu();
    for (QAction* a : bar->PopupMenu()->actions())
        if (a->text() == "刷新项目") a->trigger();
    bar->PopupMenu()->hide();
    EXPECT_EQ(keys().size(), 9);
    // A refresh opens the root only, whereas a search leaves all folders open.
    EXPECT_TRUE(bar->Node("FrmBGuest")->isExpanded());
    EXPECT_FALSE(bar->Node("A纺织")->isExpanded());
}

TEST_F(Navigator, FoldersOpenAndCloseWithTheirNodes) {
    fill();
    QTreeWidgetItem* trade = bar->Node("A纺织");
    // The picture follows the node's state whether it is opened singly here or by TreeExpandAll
    // below. Only the folder picture changes; the area keeps user and the root keeps erp.
    trade->setExpanded(true);
    EXPECT_EQ(ListBar::NodeImage(trade), "fopen");
    trade->setExpanded(false);
    EXPECT_EQ(ListBar::NodeImage(trade), "fclose");
    bar->TreeExpandAll(true);
    EXPECT_EQ(ListBar::NodeImage(trade), "fopen");
    EXPECT_EQ(ListBar::NodeImage(bar->Node("A纺织_B上海")), "user");
    EXPECT_EQ(ListBar::NodeImage(bar->Node("FrmBGuest")), "erp");
    bar->TreeExpandAll(false);
    EXPECT_EQ(ListBar::NodeImage(trade), "fclose");
    EXPECT_FALSE(bar->Node("FrmBGuest")->isExpanded());
}

TEST_F(Navigator, CollapsingAndWideningKeepTheWidth) {
    show();
    const int wide = bar->width();
    int resizes = 0;
    // Connected after the form is shown, so the count covers just the collapse and the widening,
    // one signal each.
    QObject::connect(bar, &ListBar::Resize, [&] { ++resizes; });
    QTest::mouseClick(bar->ImgLeft(), Qt::LeftButton);
    EXPECT_TRUE(bar->IsCollapsed());
    EXPECT_EQ(bar->width(), bar->ImgSplitter()->width());
    EXPECT_FALSE(bar->TreeView1()->isVisible());
    EXPECT_TRUE(bar->ImgRight()->isVisible());
    QTest::mouseClick(bar->ImgRight(), Qt::LeftButton);
    EXPECT_FALSE(bar->IsCollapsed());
    EXPECT_EQ(bar->width(), wide);
    EXPECT_TRUE(bar->TreeView1()->isVisible());
    EXPECT_EQ(resizes, 2);
}

TEST_F(Navigator, TheSplitterKeepsWithinItsLimitsAndWidensACollapsedTree) {
    show();
    // The limit scales with the screen: at 96 dpi it is 500 * 96 / 1440 = 33.3, rounded to 33
    // pixels.
    const int narrowest = static_cast<int>(std::lround(500 * bar->logicalDpiX() / 1440.0));
    QWidget* splitter = bar->ImgSplitter();
    // A real drag to the right by 40 pixels.
    const int before = bar->width();
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(2, 10));
    QTest::mouseMove(splitter, QPoint(42, 10));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(42, 10));
    // The splitter is the right edge of the bar, so its left side lies at before less its own
    // width. The bar ends where the pointer is, 42 pixels further on; the 2 pixels at which it was
    // gripped are not taken off.
    EXPECT_EQ(bar->width(), before - splitter->width() + 42);
    struct Case {
        int edge;
        int width;
    };
    // Too far left stops at the narrowest width, too far right leaves that same width for the rest
    // of the form, and 300 lies between and is taken as it is.
    const Case cases[] = {{10, narrowest}, {5000, form->width() - narrowest}, {300, 300}};
    for (const Case& c : cases) {
        bar->DragSplitterTo(c.edge);
        EXPECT_EQ(bar->width(), c.width) << c.edge;
    }
    bar->Collapse();
    // The width follows the drag, 250, and not the 300 the bar had before it collapsed.
    bar->DragSplitterTo(250);
    EXPECT_FALSE(bar->IsCollapsed());
    EXPECT_TRUE(bar->TreeView1()->isVisible());
    EXPECT_EQ(bar->width(), 250);
}

TEST_F(Navigator, ATreeWithoutARootHidesItsSearchBoxWhenTheFormOpens) {
    fill(0);
    show();
    EXPECT_FALSE(bar->IsShowFind());
    EXPECT_FALSE(bar->txtFind()->isVisible());
    EXPECT_EQ(bar->TreeView1()->y(), 0);
}

TEST_F(Navigator, WhileEditingTheTreeTakesNoClicksAndTheSearchNoTyping) {
    fill();
    // The flag speaks of the record, not the tree: false means a record is being edited, and that
    // is when the tree is disabled and the search box locked.
    bar->ReadOnly(false);
    EXPECT_FALSE(bar->TreeView1()->isEnabled());
    EXPECT_TRUE(bar->txtFind()->Locked());
    bar->ReadOnly(true);
    EXPECT_TRUE(bar->TreeView1()->isEnabled());
    EXPECT_FALSE(bar->txtFind()->Locked());
}

// ---- the tree kept in step by the record binding ----

class TreeInStep : public Navigator {
protected:
    void SetUp() override {
        Navigator::SetUp();
        auto* boxes = new QWidget(form.get());
        form->layout()->addWidget(boxes);
        new QVBoxLayout(boxes);
        trade = addBox(boxes, "TradeCode");
        area = addBox(boxes, "AreaCode");
        name = addBox(boxes, "CusName");
        rs.open("Select * from BS_Customer Order by ID", Conn);
        db.setInitForm(form.get());
        db.setInitRs(&rs);
        // The fields and pictures match those fill() uses, so the path of a saved record fits
        // among the nodes built from the query.
        db.InitListBar(bar, true, "Tradecode,AreaCode", "fclose,user");
        fill();
    }
    void TearDown() override {
        rs.close();
        Navigator::TearDown();
    }
    // The holder must already have a layout. It also owns the box.
    iTDB* addBox(QWidget* holder, const QString& field) {
        auto* box = new iTDB(holder);
        box->setFName(field);
        holder->layout()->addWidget(box);
        return box;
    }
    // An id of 0 saves a new record, any other id edits that one. The returned EditID is what
    // later edits and deletions are given.
    int save(int id, const QString& t, const QString& a, const QString& n) {
        trade->setText(t);
        area->setText(a);
        name->setText(n);
        EXPECT_TRUE(db.SaveDB(id == 0, id));
        return db.EditID;
    }
    void remove(int id) {
        // The search starts from the first record, wherever the save left rs. It must find the new
        // record without rs being reopened here.
        rs.moveFirst();
        ASSERT_TRUE(rs.find("ID=" + QString::number(id)));
        // The node goes before the record, because DelNode takes the path from the current record
        // of rs.
        bar->DelNode(rs);
        ASSERT_TRUE(db.DelRs(id));
    }
    platform::Recordset rs;
    clsDb db;
    iTDB* trade = nullptr;
    iTDB* area = nullptr;
    iTDB* name = nullptr;
};

TEST_F(TreeInStep, ASavedRecordAddsItsPathAndADeletedOneTakesItAway) {
    const int id = save(0, "批发", "广州", "庚");
    EXPECT_TRUE(bar->ckNode("A批发"));
    ASSERT_TRUE(bar->ckNode("A批发_B广州"));
    EXPECT_EQ(bar->Node("A批发")->parent(), bar->Node("FrmBGuest"));
    // Saving selects the record's node, yet raises no click, so a form does not take it for a
    // choice by the user.
    EXPECT_EQ(bar->SelectItem(), bar->Node("A批发_B广州"));
    EXPECT_TRUE(clicks.isEmpty());

    remove(id);
    EXPECT_FALSE(bar->ckNode("A批发_B广州"));
    // 批发 held only this one area, so the emptied folder goes as well.
    EXPECT_FALSE(bar->ckNode("A批发"));
    EXPECT_EQ(Conn.scalar("Select Count(*) from BS_Customer where CusName='庚'").toInt(), 0);
}

TEST_F(TreeInStep, AnEditMovesTheRecordsNodeOnlyWhenItsPathChanged) {
    const int id = save(0, "批发", "广州", "庚");
    const QStringList before = keys();
    // Only the name changes, and it is not a tree level, so the nodes stay as they were.
    save(id, "批发", "广州", "庚二");
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(bar->SelectItem(), bar->Node("A批发_B广州"));

    save(id, "批发", "深圳", "庚二");
    EXPECT_FALSE(bar->ckNode("A批发_B广州"));
    EXPECT_TRUE(bar->ckNode("A批发_B深圳"));
    EXPECT_EQ(bar->SelectItem(), bar->Node("A批发_B深圳"));
}

TEST_F(TreeInStep, DeletingOneOfTwoRecordsOnAPathLeavesTheSharedFolder) {
    const int first = save(0, "批发", "广州", "庚");
    save(0, "批发", "深圳", "辛");
    remove(first);
    EXPECT_FALSE(bar->ckNode("A批发_B广州"));
    EXPECT_TRUE(bar->ckNode("A批发"));  // still holds 深圳
    EXPECT_TRUE(bar->ckNode("A批发_B深圳"));
}

}  // namespace
