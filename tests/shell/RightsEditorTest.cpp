// The rights string and its editor: what each node offers, granting and
// withdrawing in order, tokens the editor does not show, and who may store.
#include "core/Module1.h"
#include "framework/ListBar.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "shell/FrmUserQx.h"
#include "shell/MenuTree.h"
#include "shell/Rights.h"
#include "shell/Users.h"
#include "tests/shell/LoggedInFixture.h"

#include <QAction>
#include <QTreeWidget>

namespace {

// Follows a rights string along its whole path: tab-separated tokens in RsUser.UserQx become an
// ordered set that ignores case, appear as check rows for the clicked node, and are joined and
// stored again. The editor works on the current record of users_, so open() moves there first, and
// a test that changes RsUser behind the recordset calls requery before that. Results are read from
// the database, and CurUserQx is checked apart from it, since it follows only a change to the
// logged-in user's own rights.
TEST(RightsStringTest, SetKeepsStoredOrderAndDropsRepeats) {
    // M3-s repeats m3-S in another case and is dropped, while the first spelling and place stay.
    // The two tabs in a row give no empty token.
    const shell::NameSet set = shell::ParseRights("m3-S\tm4s1-X\t\tM3-s\tm1-S");
    EXPECT_EQ(set.items(), (QStringList{"m3-S", "m4s1-X", "m1-S"}));
    EXPECT_EQ(shell::JoinRights(set), QStringLiteral("m3-S\tm4s1-X\tm1-S"));
    EXPECT_TRUE(shell::ParseRights(QString()).isEmpty());
}

class RightsEditorTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        // The tokens cover four situations: m3-S is listed at the root, m5s1-X under M5, m3s3-S
        // belongs to a hidden menu and m9s9-S to no menu.
        betty_ = addUser("002", "BETTY", "m3-S\tm5s1-X\tm3s3-S\tm9s9-S");
        shell::OpenUsers(users_, Conn);
    }
    FrmUserQx* open(qint64 id) {
        // The editor receives only the recordset and no ID, so the user to be edited must be the
        // current record before it is built.
        EXPECT_TRUE(shell::FindUser(users_, id));
        // Replaces the editor of an earlier call, so a reference obtained from that call is no
        // longer valid.
        editor_ = std::make_unique<FrmUserQx>(&users_);
        return editor_.get();
    }
    static QStringList listed(const FrmUserQx& editor) {
        QStringList rows;
        for (int i = 0; i < editor.ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = editor.ListView1->topLevelItem(i);
            rows << (item->checkState(0) == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                        item->text(1);
        }
        return rows;
    }
    static void click(FrmUserQx& editor, const QString& nodeKey) {
        emit editor.ListBar1->NodeClick(editor.ListBar1->Node(nodeKey));
    }
    static void tick(FrmUserQx& editor, const char* token, bool on) {
        // Finds rows of the node now listed, so a test clicks the right node before it ticks a
        // token.
        QTreeWidgetItem* row = editor.ListRow(QString::fromLatin1(token));
        ASSERT_NE(row, nullptr) << token;
        row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    static QString storedRights(qint64 id) {
        return Conn.scalar("Select UserQx from RsUser where ID=?", {id}).toString();
    }

    qint64 betty_ = 0;
    platform::Recordset users_;
    // Declared after users_ and so destroyed before it, because the editor holds a pointer to that
    // recordset.
    std::unique_ptr<FrmUserQx> editor_;
};

TEST_F(RightsEditorTest, WhatEachNodeOffers) {
    const std::vector<shell::MenuRow> rows = shell::ReadShownMenu(Conn);
    auto offered = [&rows](const QString& key) {
        QStringList items;
        for (const shell::RightItem& r : shell::RightsOffered(rows, key)) items << r.token + u'=' + r.text;
        return items;
    };
    // The root offers just the -S token of each main menu; the other kinds of right appear at the
    // items below.
    EXPECT_EQ(offered("erp"), (QStringList{"m1-S=系统", "m2-S=基础", "m3-S=进货管理", "m4-S=送货管理",
                                           "m5-S=库存管理", "m6-S=财务管理"}));
    // A menu with items offers theirs; the hidden monthly report offers nothing.
    EXPECT_EQ(offered("M3"), (QStringList{"m3s1-S=进货单-查看", "m3s1-X=进货单-编缉", "m3s1-A=进货单-审核",
                                          "m3s1-U=进货单-反审", "m3s2-S=进货单报表-查看"}));
    EXPECT_EQ(offered("M5S1"), (QStringList{"m5s1-S=初始化库存-查看", "m5s1-X=初始化库存-编缉",
                                            "m5s1-A=初始化库存-审核", "m5s1-C=初始化库存-审批"}));
    // A row that offers no rights is in the tree but not in the list.
    Conn.execute("Update sysMenu Set QxHidden=-1 Where MenuName='m3s2'");
    Conn.execute("Update sysMenu Set agreeQx='G' Where MenuName='m6s4'");
    // The rows are a copy of the menu at the time of reading, so the updates above show only in a
    // new read.
    const std::vector<shell::MenuRow> changed = shell::ReadShownMenu(Conn);
    EXPECT_EQ(shell::RightsOffered(changed, "M3S2").size(), 0u);
    // Ends the test if the second entry is missing, since the next line indexes it.
    ASSERT_EQ(shell::RightsOffered(changed, "M6S4").size(), 2u);
    EXPECT_EQ(shell::RightsOffered(changed, "M6S4")[1].text, QStringLiteral("应收统计报表-确认"));
}

TEST_F(RightsEditorTest, GrantAndWithdrawKeepTheOtherTokensInPlace) {
    FrmUserQx& editor = *open(betty_);
    ASSERT_FALSE(editor.Refused());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("002-BETTY 设置权限"));
    EXPECT_FALSE(editor.Button("sq")->isEnabled());
    EXPECT_EQ(listed(editor).mid(2, 2), (QStringList{"[x] 进货管理", "[ ] 送货管理"}));
    click(editor, "M5");
    EXPECT_EQ(listed(editor).mid(0, 2), (QStringList{"[ ] 初始化库存-查看", "[x] 初始化库存-编缉"}));
    tick(editor, "m5s1-X", false);
    tick(editor, "m5s2-S", true);
    EXPECT_TRUE(editor.Button("sq")->isEnabled());
    // Leaving M5 must not lose its ticks: the string stored below combines the changes made at
    // both nodes. Without m5s1-X the old tokens close up, and m5s2-S and m2-S follow in the order
    // they were granted.
    click(editor, "erp");
    tick(editor, "m2-S", true);
    editor.Toolbar1_ButtonClick("sq");
    // The hidden menu's token and the token of no menu stay where they were.
    EXPECT_EQ(storedRights(betty_), QStringLiteral("m3-S\tm3s3-S\tm9s9-S\tm5s2-S\tm2-S"));
    EXPECT_FALSE(editor.Button("sq")->isEnabled());
    EXPECT_EQ(CurUserQx, Module1::AllQxString());  // someone else's rights
}

TEST_F(RightsEditorTest, SelectAllAtTheRootOfAnEmptyString) {
    const qint64 carol = addUser("003", "CAROL");
    // CAROL was added after SetUp opened users_, so the recordset must be read again to find her.
    users_.requery();
    FrmUserQx& editor = *open(carol);
    EXPECT_EQ(editor.Granted().size(), 0);
    editor.Toolbar1_ButtonClick("alls");
    editor.Toolbar1_ButtonClick("sq");
    EXPECT_EQ(storedRights(carol), QStringLiteral("m1-S\tm2-S\tm3-S\tm4-S\tm5-S\tm6-S"));
    click(editor, "M2");
    editor.Toolbar1_ButtonClick("alls");
    editor.Toolbar1_ButtonClick("allc");  // only the listed rows
    editor.Toolbar1_ButtonClick("sq");
    EXPECT_EQ(storedRights(carol), QStringLiteral("m1-S\tm2-S\tm3-S\tm4-S\tm5-S\tm6-S"));
}

TEST_F(RightsEditorTest, TokenInOtherCaseIsShownCheckedAndStoredAsWritten) {
    Conn.execute("Update RsUser Set UserQx=? Where ID=?", {QStringLiteral("m4S1-x\tm2-S"), betty_});
    users_.requery();
    FrmUserQx& editor = *open(betty_);
    click(editor, "M4S1");
    EXPECT_EQ(listed(editor).mid(0, 2), (QStringList{"[ ] 送货单-查看", "[x] 送货单-编缉"}));
    // The new token is appended in the menu's own spelling, while m4S1-x keeps the odd case in
    // which it was stored.
    tick(editor, "m4s1-S", true);
    editor.SaveQx();
    EXPECT_EQ(storedRights(betty_), QStringLiteral("m4S1-x\tm2-S\tm4s1-S"));
}

TEST_F(RightsEditorTest, ExitWithoutStoringLeavesTheRights) {
    const QString before = storedRights(betty_);
    FrmUserQx& editor = *open(betty_);
    // Withdraws the listed rights in the editor only; nothing reaches the database unless they are
    // stored.
    editor.Toolbar1_ButtonClick("allc");
    editor.Toolbar1_ButtonClick("close");
    EXPECT_EQ(storedRights(betty_), before);
}

TEST_F(RightsEditorTest, OwnRightsTakeEffectAtOnceAndEndTheAllRightsStatus) {
    const qint64 admin = Conn.scalar("Select ID from RsUser where UserNo='001'").toLongLong();
    platform::ScriptedMessages messages;
    FrmUserQx& editor = *open(admin);
    tick(editor, "m6-S", false);
    editor.SaveQx();
    // The full rights without m6-S. The tokens m7-S to m9-S have no row at the root and stay in
    // the string untouched.
    const QString cut = QStringLiteral("m1-S\tm2-S\tm3-S\tm4-S\tm5-S\tm7-S\tm8-S\tm9-S");
    EXPECT_EQ(CurUserQx, cut);
    EXPECT_FALSE(Module1::IsAllQx(CurUserQx));
    // From now on this user may not store rights any more, not even to undo it.
    tick(editor, "m6-S", true);
    // The right to store is checked at every save against the current rights, so the same editor
    // that saved a moment ago is now refused.
    editor.SaveQx();
    EXPECT_EQ(storedRights(admin), cut);
    EXPECT_EQ(messages.texts(), QStringList{"对不起，您没有该操作权限！"});
}

TEST_F(RightsEditorTest, AnyoneButTheAllRightsUserIsRefused) {
    loginAs("002");
    // Set up before the editor opens, because the refusal is reported during opening.
    platform::ScriptedMessages messages;
    FrmUserQx& editor = *open(betty_);
    EXPECT_TRUE(editor.Refused());
    EXPECT_EQ(editor.ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(editor.Button("alls")->isEnabled());
    EXPECT_EQ(messages.texts(), QStringList{"对不起，您没有该操作权限！"});
    const QString before = storedRights(betty_);
    // StoreRights refuses by itself too, so a caller that goes past the editor's disabled buttons
    // changes nothing.
    EXPECT_EQ(shell::StoreRights(users_, betty_, Module1::AllQxString()), shell::RightsStatus::Refused);
    EXPECT_EQ(storedRights(betty_), before);
    EXPECT_EQ(CurUserQx, before);
}

}  // namespace
