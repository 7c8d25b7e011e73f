// The navigation pane: the tree the rights show, the shortcuts, the pop-up,
// auto-hide and the grip, and forms opened through the main window's dispatch.
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/MDIMain.h"
#include "shell/workBar.h"
#include "tests/shell/LoggedInFixture.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

const QSet<QString> TopFolders = {"M1", "M2", "M3", "M4", "M5", "M6"};

class NavigationPaneTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        pane_ = std::make_unique<workBar>();
        QObject::connect(pane_.get(), &workBar::ShowForms, [this](const QString& id) { opened_ << id; });
        pane_->InitControl();
    }
    void TearDown() override {
        pane_.reset();
        LoggedInTest::TearDown();
    }
    QSet<QString> treeKeys() const {
        QSet<QString> keys;
        for (QTreeWidgetItemIterator it(pane_->ItemWork); *it; ++it)
            keys << workBar::NodeKey(*it);
        return keys;
    }
    QStringList popupCaptions() const {
        QStringList captions;
        for (QAction* a : pane_->PopMenu->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        pane_->PopMenu->hide();
        return captions;
    }
    void select(const char* key) {
        QTreeWidgetItem* node = pane_->Node(QString::fromLatin1(key));
        ASSERT_NE(node, nullptr) << key;
        pane_->ItemWork->setCurrentItem(node);
    }

    std::unique_ptr<workBar> pane_;
    QStringList opened_;
};

// Inside the main window the pane shows each item as the menu bar does: an item
// whose form is not there yet is grey and opens nothing, the others open, also by Enter.
TEST_F(NavigationPaneTest, InTheMainWindowNodesTakeTheMenuBarsState) {
    MDIMain window;
    window.Load();
    workBar* pane = window.workBar1;
    // Every form is there now: an item the menu bar greys (as it greys a form still
    // to come) stands in for one, and the pane is built again from the menu bar.
    window.MenuItem("m3s1")->setEnabled(false);
    pane->ReLoadMenu();
    int compared = 0;
    for (QTreeWidgetItemIterator it(pane->ItemWork); *it; ++it) {
        if ((*it)->childCount() > 0) continue;
        const QString id = workBar::NodeKey(*it);
        QAction* item = window.MenuItem(id);
        if (!item) continue;
        EXPECT_EQ(!(*it)->isDisabled(), window.Offers(id)) << qPrintable(id);
        ++compared;
    }
    EXPECT_GT(compared, 10);
    ASSERT_NE(pane->Node("m3s1"), nullptr);
    EXPECT_TRUE(pane->Node("m3s1")->isDisabled());   // 进货单: its form is not there yet
    EXPECT_FALSE(pane->Node("m1s3")->isDisabled());  // 软件预设

    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSysCoSet", [](QDialog& d) { d.reject(); });
    pane->ItemWork->setCurrentItem(pane->Node("m3s1"));
    pane->ItemWork_DblClick();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    pane->ItemWork->setCurrentItem(pane->Node("m1s3"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pane->ItemWork, &enter);
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmSysCoSet"});

    // The user's shortcuts show the same states.
    pane->AddMyWork("M3S1");
    pane->AddMyWork("M1S3");
    pane->Image2_MouseDown();
    QHash<QString, bool> shortcutEnabled;
    for (QAction* a : pane->PopMenu->actions())
        if (!a->isSeparator()) shortcutEnabled.insert(a->text(), a->isEnabled());
    pane->PopMenu->hide();
    EXPECT_FALSE(shortcutEnabled.value(QStringLiteral("进货单"), true));
    EXPECT_TRUE(shortcutEnabled.value(QStringLiteral("软件预设"), false));
    pane->POP_Click(QStringLiteral("进货单"));
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmSysCoSet"});
}

TEST_F(NavigationPaneTest, TreeFollowsTheViewTokens) {
    const struct {
        QString rights;
        QSet<QString> items;  // shown below the top-level folders
    } cases[] = {
        {"", {}},
        {"m3s1-X", {}},  // an edit right shows nothing in the pane
        {"m3-S", {"M3S1", "M3S2"}},  // the hidden monthly report stays out
        {"M4-s", {"M4S1", "M4S2", "M4S5"}},
        {"m1s4-S", {"M1S4"}},
        // print, preview and exit are not in the pane; backup is the all-rights user's alone
        {"m1-S", {"M1S3", "M1S4", "M1S5", "M1S6"}},
        {"m2s1-S\tm6s3-A", {"M2S1"}},
        {"-X\t-S\t\t", {}},
        {"m9s9-S", {}},
        {"m5-S", {"M5S1", "M5S2", "M5S3"}},
        {"m5s2-S", {"M5S2"}},
        {Module1::AllQxString(),
         {"M1S3", "M1S11", "M1S1101", "M1S1103", "M1S4", "M1S5", "M1S6", "M2S1", "M2S2", "M2S4", "M2S5", "M3S1", "M3S2", "M4S1", "M4S2", "M4S5",
          "M5S1", "M5S2", "M5S3", "M6S1", "M6S2", "M6S3", "M6S4"}},
    };
    for (const auto& c : cases) {
        CurUserQx = c.rights;
        pane_->ReLoadMenu();
        EXPECT_EQ(treeKeys(), TopFolders + c.items) << qPrintable(c.rights);
    }
    // Folders and items: a top-level menu shows as a folder, even when empty.
    CurUserQx = "m5s2-S";
    pane_->ReLoadMenu();
    EXPECT_EQ(pane_->Node("m5")->childCount(), 1);
    EXPECT_EQ(pane_->Node("m5")->child(0)->text(0), QStringLiteral("库存统计"));
    EXPECT_EQ(pane_->Node("m6")->childCount(), 0);
    EXPECT_EQ(pane_->Node("m6")->text(0), QStringLiteral("财务管理"));
}

TEST_F(NavigationPaneTest, HiddenRowNeverShows) {
    Conn.execute("Update sysMenu Set NavHidden=-1 Where MenuName='m5s1'");
    pane_->ReLoadMenu();
    EXPECT_EQ(pane_->Node("m5s1"), nullptr);
    EXPECT_NE(pane_->Node("m5s2"), nullptr);
}

TEST_F(NavigationPaneTest, ShortcutAddedTwiceStaysOneRow) {
    platform::ScriptedMessages messages;
    pane_->AddMyWork("M2S1");
    pane_->AddMyWork("M2S1");
    pane_->AddMyWork("m2s1");  // ids compare without regard to case
    EXPECT_EQ(count("Select Count(*) from myMenu where UserName='ADMIN'"), 1);
    EXPECT_EQ(messages.texts(), (QStringList{"已添加过!", "已添加过!"}));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
    EXPECT_EQ(value("Select MenuTitle & '|' & seeQx & '|' & MenuName & '|' & Row from myMenu"),
              QStringLiteral("客户资料|S|M2S1|1"));
}

TEST_F(NavigationPaneTest, TopLevelAndUnknownIdsAreNoShortcuts) {
    platform::ScriptedMessages messages;
    pane_->AddMyWork("M2");
    pane_->AddMyWork("M9S9");
    pane_->AddMyWork("M1S8");  // not in the pane
    EXPECT_EQ(count("Select Count(*) from myMenu"), 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(NavigationPaneTest, ShortcutsListInTheOrderAdded) {
    pane_->Image2_MouseDown();
    EXPECT_EQ(popupCaptions(), QStringList{"整理快捷菜单"});
    select("M4S1");
    pane_->POP_Click("添加到我的快捷菜单");
    select("M2S1");
    pane_->POP_Click("添加到我的快捷菜单");
    pane_->Image2_MouseDown();
    EXPECT_EQ(popupCaptions(), (QStringList{"整理快捷菜单", "-", "送货单", "客户资料"}));
    // Another user's shortcuts are not this user's.
    addUser("002", "BETTY", "m2-S");
    loginAs("002");
    pane_->ReLoadMenu();
    pane_->Image2_MouseDown();
    EXPECT_EQ(popupCaptions(), QStringList{"整理快捷菜单"});
}

TEST_F(NavigationPaneTest, ShortcutOpensOnlyWhatTheTreeShows) {
    addUser("002", "BETTY", "m2-S");
    Conn.execute("Insert into myMenu (UserName, Row, MenuName, MenuTitle, seeQx) values "
                 "('BETTY', 1, 'M4S1', '送货单', 'S')");
    Conn.execute("Insert into myMenu (UserName, Row, MenuName, MenuTitle, seeQx) values "
                 "('BETTY', 2, 'M2S1', '客户资料', 'S')");
    loginAs("002");
    pane_->ReLoadMenu();
    pane_->POP_Click("送货单");  // kept from a time with more rights
    pane_->POP_Click("客户资料");
    pane_->POP_Click("没有这个菜单");
    EXPECT_EQ(opened_, QStringList{"m2s1"});
}

TEST_F(NavigationPaneTest, DoubleClickRaisesTheMenuIdOfTheNode) {
    select("M2S5");
    pane_->ItemWork_DblClick();
    pane_->ItemWork->setCurrentItem(nullptr);
    pane_->ItemWork_DblClick();  // nothing selected: nothing
    EXPECT_EQ(opened_, QStringList{"m2s5"});
}

TEST_F(NavigationPaneTest, ClickOpensAndClosesAFolder) {
    QTreeWidgetItem* folder = pane_->Node("m3");
    EXPECT_FALSE(folder->isExpanded());
    pane_->ItemWork_Click(folder);
    EXPECT_TRUE(folder->isExpanded());
    pane_->ItemWork_Click(folder);
    EXPECT_FALSE(folder->isExpanded());
    pane_->POP_Click("展开所有项");
    EXPECT_TRUE(pane_->Node("m1")->isExpanded() && pane_->Node("m6")->isExpanded());
    pane_->POP_Click("折合所有项");
    EXPECT_FALSE(pane_->Node("m1")->isExpanded() || pane_->Node("m6")->isExpanded());
}

TEST_F(NavigationPaneTest, AutoHideOnlyWhileNotPinned) {
    const int shown = pane_->width();
    const QPoint outside = pane_->mapToGlobal(QPoint(shown + 300, 10));
    pane_->CheckAutoHide(outside);
    EXPECT_EQ(pane_->width(), shown);  // pinned
    pane_->imgBut[1]->click();         // unpin
    EXPECT_FALSE(pane_->IsFixed());
    EXPECT_TRUE(pane_->imgBut[0]->isVisibleTo(pane_.get()));
    EXPECT_FALSE(pane_->imgBut[1]->isVisibleTo(pane_.get()));
    pane_->CheckAutoHide(outside);
    EXPECT_LT(pane_->width(), 5);
    pane_->CheckAutoHide(pane_->mapToGlobal(QPoint(0, 10)));  // the strip
    EXPECT_EQ(pane_->width(), shown);
    pane_->imgBut[0]->click();  // pin again
    pane_->CheckAutoHide(outside);
    EXPECT_EQ(pane_->width(), shown);
    EXPECT_EQ(pane_->imgBut[1]->toolTip(), QStringLiteral("隐藏导航菜单"));
    EXPECT_EQ(pane_->imgBut[0]->toolTip(), QStringLiteral("固定导航菜单"));
}

TEST_F(NavigationPaneTest, GripKeepsTheEdgeBetweenItsBounds) {
    // Bounds of the grip's left edge: above 800 and below 4000 twips.
    const int narrowest = 800 / 15, widest = 4000 / 15;
    const struct {
        int edge;
        bool moves;
    } cases[] = {{narrowest, false}, {narrowest + 1, true}, {widest - 1, true}, {widest, false}, {20, false}};
    for (const auto& c : cases) {
        pane_->setShow();
        const int before = pane_->width();
        pane_->GripPress(2);
        pane_->GripMove(c.edge - pane_->rsz->x() + 2);
        const int expected = c.moves ? c.edge + pane_->rsz->width() : before;
        EXPECT_EQ(pane_->width(), expected) << c.edge;
        EXPECT_EQ(pane_->ShownWidth(), expected) << c.edge;
    }
    // The shown width is what the pane comes back to after hiding.
    pane_->IsFixed(false);
    pane_->setHide();
    pane_->setShow();
    EXPECT_EQ(pane_->width(), widest - 1 + pane_->rsz->width());
}

// Through the main window: the pane opens forms only through its dispatch, and
// a change of user gives the pane the new user's tree.
class PaneInMainWindowTest : public LoggedInTest {};

TEST_F(PaneInMainWindowTest, PaneOpensFormsThroughTheDispatch) {
    MDIMain window;
    window.Load();
    ASSERT_NE(window.workBar1, nullptr);
    platform::ScriptedDialogs dialogs;
    for (const char* id : {"M1S4", "M1S5"}) {
        window.workBar1->ItemWork->setCurrentItem(window.workBar1->Node(id));
        window.workBar1->ItemWork_DblClick();
    }
    EXPECT_EQ(dialogs.shown(), (QStringList{"FrmUser", "FrmUserPass"}));

    addUser("002", "BETTY", "m5s2-S");
    loginAs("002");
    window.LoadMenuQx();
    EXPECT_EQ(window.workBar1->Node("m1s4"), nullptr);
    EXPECT_NE(window.workBar1->Node("m5s2"), nullptr);
    EXPECT_EQ(window.workBar1->Node("m5s3"), nullptr);
}

}  // namespace
