// The shortcut organiser: what it offers, which items move, and what its 确定
// and 取消 store.
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmMyMenu.h"
#include "shell/workBar.h"
#include "tests/shell/LoggedInFixture.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

// Drives the shortcut organiser against a real navigation pane and judges it by the rows it leaves
// in myMenu for ADMIN. A test seeds shortcuts through the pane, builds the dialog on that pane,
// then moves items between the tree and the list with Command1 and Command2. Moves stay pending in
// the dialog: Command3 stores their net effect and Command4 drops them. The pane must exist before
// any dialog and is released before the base fixture is torn down.
class MyMenuTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        pane_ = std::make_unique<workBar>();
        pane_->InitControl();
    }
    void TearDown() override {
        pane_.reset();
        LoggedInTest::TearDown();
    }
    // The user's stored shortcuts, "id:row" in Row order.
    static QStringList stored() {
        // The row number is part of the text so that gaps and renumbering show up: a lone "M4S1:2"
        // means row 1 was removed and row 2 left alone.
        platform::Recordset rs;
        rs.open("Select MenuName, Row from myMenu where UserName='ADMIN' Order by Row", Conn);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) rows << rs.text("MenuName") + u':' + rs.text("Row");
        return rows;
    }
    // Counts folders as well as items, since the iterator walks every level of the tree.
    static int treeCount(const FrmMyMenu& dialog) {
        int n = 0;
        for (QTreeWidgetItemIterator it(dialog.ItemWork); *it; ++it) ++n;
        return n;
    }
    // Making the node current is what enables Command1; click() on a disabled button does nothing,
    // hence the check first. A failed ASSERT here leaves only this helper, and the test itself
    // runs on.
    static void moveIn(FrmMyMenu& dialog, const char* id) {
        QTreeWidgetItem* node = dialog.TreeNode(QString::fromLatin1(id));
        ASSERT_NE(node, nullptr) << id;
        dialog.ItemWork->setCurrentItem(node);
        ASSERT_TRUE(dialog.Command1->isEnabled()) << id;
        dialog.Command1->click();
    }
    static void moveOut(FrmMyMenu& dialog, const char* id) {
        QListWidgetItem* item = dialog.ListItem(QString::fromLatin1(id));
        ASSERT_NE(item, nullptr) << id;
        dialog.ListView1->setCurrentItem(item);
        ASSERT_TRUE(dialog.Command2->isEnabled()) << id;
        dialog.Command2->click();
    }
    std::unique_ptr<workBar> pane_;
};

TEST_F(MyMenuTest, WithoutShortcutsEveryShownItemIsOffered) {
    CurUserQx.clear();  // the organiser's tree does not follow the rights
    FrmMyMenu dialog(pane_.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("整理我的快捷菜单"));
    EXPECT_EQ(treeCount(dialog), count("Select Count(*) from sysMenu where NavHidden=0"));
    EXPECT_EQ(dialog.ListView1->count(), 0);
    EXPECT_FALSE(dialog.Command1->isEnabled());
    EXPECT_FALSE(dialog.Command2->isEnabled());
}

TEST_F(MyMenuTest, OnlyLeafItemsMove) {
    FrmMyMenu dialog(pane_.get());
    dialog.ItemWork->setCurrentItem(dialog.TreeNode("M3"));
    EXPECT_FALSE(dialog.Command1->isEnabled());
    dialog.ItemWork->setCurrentItem(dialog.TreeNode("M3S1"));
    EXPECT_TRUE(dialog.Command1->isEnabled());
}

TEST_F(MyMenuTest, MovingOutAndBackStoresNothing) {
    pane_->AddMyWork("M2S1");
    pane_->AddMyWork("M4S1");
    const QStringList before = stored();
    platform::ScriptedDialogs dialogs;
    // The script runs while POP_Click has the dialog open. M2S1 is stored and comes back, M3S1 is
    // new and leaves again, so both cancel out.
    dialogs.on("FrmMyMenu", [this](QDialog& d) {
        auto& dialog = static_cast<FrmMyMenu&>(d);
        EXPECT_EQ(dialog.ListedIds(), (QStringList{"M2S1", "M4S1"}));
        EXPECT_EQ(dialog.TreeNode("M2S1"), nullptr);
        moveOut(dialog, "M2S1");
        EXPECT_NE(dialog.TreeNode("M2S1"), nullptr);
        moveIn(dialog, "M2S1");
        moveIn(dialog, "M3S1");
        moveOut(dialog, "M3S1");
        dialog.Command3->click();
    });
    pane_->POP_Click("整理快捷菜单");
    // Without this, a dialog that never opened would pass, as the checks in the script would not
    // run.
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmMyMenu"});
    // Row numbers count too: deleting M2S1 and adding it anew would put it behind M4S1.
    EXPECT_EQ(stored(), before);
}

TEST_F(MyMenuTest, RemovedTwiceIsDeletedOnce) {
    pane_->AddMyWork("M2S1");
    pane_->AddMyWork("M4S1");
    FrmMyMenu dialog(pane_.get());
    moveOut(dialog, "M2S1");
    moveIn(dialog, "M2S1");
    moveOut(dialog, "M2S1");
    dialog.Command3->click();
    EXPECT_EQ(stored(), QStringList{"M4S1:2"});
}

TEST_F(MyMenuTest, CancelStoresNothing) {
    pane_->AddMyWork("M2S1");
    FrmMyMenu dialog(pane_.get());
    moveOut(dialog, "M2S1");
    moveIn(dialog, "M5S2");
    dialog.Command4->click();
    EXPECT_EQ(stored(), QStringList{"M2S1:1"});
}

TEST_F(MyMenuTest, NewShortcutsComeAfterTheKeptOnes) {
    pane_->AddMyWork("M2S1");
    pane_->AddMyWork("M4S1");
    FrmMyMenu dialog(pane_.get());
    moveIn(dialog, "M6S3");
    moveIn(dialog, "M3S1");
    moveOut(dialog, "M2S1");
    dialog.Command3->click();
    // M4S1 keeps row 2 and the new ones take 3 and 4 in the order they were moved in; row 1, freed
    // by M2S1, is not used again.
    EXPECT_EQ(stored(), (QStringList{"M4S1:2", "M6S3:3", "M3S1:4"}));
    pane_->Image2_MouseDown();
    QStringList captions;
    for (QAction* a : pane_->PopMenu->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    pane_->PopMenu->hide();
    EXPECT_EQ(captions, (QStringList{"整理快捷菜单", "-", "送货单", "收款单", "进货单"}));
}

TEST_F(MyMenuTest, TopLevelItemInTheListIsNotStored) {
    FrmMyMenu dialog(pane_.get());
    // All four items must go first: while one is left, M6 is a folder and the check in moveIn
    // fails.
    for (const char* id : {"M6S1", "M6S2", "M6S3", "M6S4"}) moveIn(dialog, id);
    moveIn(dialog, "M6");  // a folder whose items all moved has become a leaf
    dialog.Command3->click();
    EXPECT_EQ(stored(), (QStringList{"M6S1:1", "M6S2:2", "M6S3:3", "M6S4:4"}));
}

TEST_F(MyMenuTest, ShortcutWhoseMenuIsGoneCanBeRemoved) {
    // Written straight to the table because AddMyWork stores nothing for an id the menu does not
    // know.
    Conn.execute("Insert into myMenu (UserName, Row, MenuName, MenuTitle, seeQx) values "
                 "('ADMIN', 1, 'M9S9', '旧菜单', 'S')");
    // The pane has not seen the inserted row yet, so it reads again before the dialog is built on
    // it.
    pane_->ReLoadMenu();
    FrmMyMenu dialog(pane_.get());
    const int nodes = treeCount(dialog);
    moveOut(dialog, "M9S9");
    EXPECT_EQ(treeCount(dialog), nodes);  // no node to put back
    dialog.Command3->click();
    EXPECT_TRUE(stored().isEmpty());
}

}  // namespace
