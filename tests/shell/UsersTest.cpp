// Users: stored forms, uniqueness, the own account, renaming with the shortcuts,
// and the users dialogs for the all-rights user and for anyone else.
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "shell/FrmUser.h"
#include "shell/FrmUserAdd.h"
#include "shell/FrmUserQx.h"
#include "shell/MDIMain.h"
#include "shell/Users.h"
#include "tests/shell/LoggedInFixture.h"

#include <QAction>
#include <QImage>
#include <QSet>
#include <QToolBar>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using shell::UserStatus;

// Checks how users are stored, changed and deleted, first through SaveUser, FindUser and
// DeleteUser on one recordset and then through the dialogs built over them. A change carries no
// ID: it goes to the recordset's current row, so a find comes before each such save. The dialog
// tests register handlers that fill in the modal forms and queue answers for the message boxes
// before pressing a button, then compare the list on screen with the RsUser table. The fixture's
// login is user 001, named ADMIN, who has all rights until a test logs in as someone else or cuts
// them.
class UsersTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        shell::OpenUsers(users_, Conn);
    }
    // The true asks for a new row, so this works wherever the cursor stands; tests that change a
    // user call SaveUser with false themselves.
    shell::UserOutcome add(const QString& department, const QString& no, const QString& name,
                           const QString& note = QString()) {
        return shell::SaveUser(users_, true, {department, no, name, note});
    }
    platform::Recordset users_;
};

TEST_F(UsersTest, StoredTrimmedAndInCapitals) {
    const shell::UserOutcome out = add(" sales ", " a01 ", " li lei ", " 备注 原样 ");
    ASSERT_EQ(out.status, UserStatus::Done) << qPrintable(out.message);
    EXPECT_GT(out.id, 0);
    // Joining the fields with bars makes stray spaces visible: department, number and name lose
    // theirs, while the note keeps both its outer spaces. Nothing follows the last two bars'
    // places, so a new user starts with UserPass and UserQx empty.
    EXPECT_EQ(value("Select UserBM & '|' & UserNo & '|' & UserName & '|' & ReadMe & '|' & UserPass & '|' & UserQx "
                    "from RsUser where ID=?",
                    {out.id}),
              QStringLiteral("SALES|A01|LI LEI| 备注 原样 ||"));
}

TEST_F(UsersTest, RepeatedAndEmptyNumbersAndNamesAreRefused) {
    ASSERT_EQ(add("", "a01", "li").status, UserStatus::Done);
    // Comparison uses the trimmed capital form, but the message quotes the text as typed, so " A01
    // " clashes with A01 and keeps its spaces in the message. In the second case both number and
    // name are taken, and the number is reported. The quote in a'02 must pass through the number
    // lookup unharmed for the name admin to be refused, and two blanks count as an empty number.
    const struct {
        const char* number;
        const char* name;
        UserStatus status;
        const char* message;
    } cases[] = {
        {" A01 ", "other", UserStatus::NumberTaken, "用户编号: A01  已经存在,请重新输入!"},
        {"a01", "li", UserStatus::NumberTaken, "用户编号:a01 已经存在,请重新输入!"},
        {"a02", " Li", UserStatus::NameTaken, "用户名称: Li已经存在,请重新输入!"},
        {"001", "x", UserStatus::NumberTaken, "用户编号:001 已经存在,请重新输入!"},
        {"a'02", "admin", UserStatus::NameTaken, "用户名称:admin已经存在,请重新输入!"},
        {"  ", "zhang", UserStatus::EmptyNumber, "用户编号不能为空，请输入数据!"},
        {"a03", "", UserStatus::EmptyName, "用户名称不能为空，请输入数据!"},
    };
    // Taken after the one good save, so an equal count at the end shows that none of the refused
    // cases left a row behind.
    const int before = count("Select Count(*) from RsUser");
    for (const auto& c : cases) {
        const shell::UserOutcome out = add("", QString::fromUtf8(c.number), QString::fromUtf8(c.name));
        EXPECT_EQ(out.status, c.status) << c.number << "/" << c.name;
        EXPECT_EQ(out.message, QString::fromUtf8(c.message)) << c.number << "/" << c.name;
    }
    EXPECT_EQ(count("Select Count(*) from RsUser"), before);
}

TEST_F(UsersTest, ChangingAUserKeepsItsOwnNumberAndNameFree) {
    const qint64 id = add("", "a01", "li").id;
    addUser("a02", "WANG");
    ASSERT_TRUE(shell::FindUser(users_, id));
    // A01 and LI are already in the table, but in this very row, so the uniqueness test has to
    // leave the row being changed out of its search.
    EXPECT_EQ(shell::SaveUser(users_, false, {"dept", "A01", "LI", "n"}).status, UserStatus::Done);
    ASSERT_TRUE(shell::FindUser(users_, id));
    const shell::UserOutcome taken = shell::SaveUser(users_, false, {"", "a01", "admin", ""});
    EXPECT_EQ(taken.status, UserStatus::NameTaken);  // another user's name, one's own number
    // The refused save also carried an empty department; DEPT still standing shows that no part of
    // it was written.
    EXPECT_EQ(value("Select UserBM & '|' & UserName from RsUser where ID=?", {id}), QStringLiteral("DEPT|LI"));
}

TEST_F(UsersTest, RenamingCarriesTheShortcuts) {
    const qint64 id = add("", "a01", "li").id;
    // The shortcuts belong to a user by name, not by ID, so a rename has to move them or they are
    // lost to the user. They are inserted under LI because li is stored in capitals; the ADMIN row
    // below is there to show that other users' shortcuts stay put.
    Conn.execute("Insert into myMenu (UserName, Row, MenuName, MenuTitle, seeQx) values ('LI', 1, 'M2S1', '客户资料', 'S')");
    Conn.execute("Insert into myMenu (UserName, Row, MenuName, MenuTitle, seeQx) values ('ADMIN', 1, 'M4S1', '送货单', 'S')");
    ASSERT_TRUE(shell::FindUser(users_, id));
    ASSERT_EQ(shell::SaveUser(users_, false, {"", "a01", "lily", ""}).status, UserStatus::Done);
    EXPECT_EQ(count("Select Count(*) from myMenu where UserName='LILY'"), 1);
    EXPECT_EQ(count("Select Count(*) from myMenu where UserName='LI'"), 0);
    EXPECT_EQ(count("Select Count(*) from myMenu where UserName='ADMIN'"), 1);
}

TEST_F(UsersTest, ChangingOnesOwnRowUpdatesTheCurrentUser) {
    // Starting from the first row makes the search independent of where the cursor was left.
    users_.moveFirst();
    ASSERT_TRUE(users_.find("UserNo='001'"));
    const QString id = CurUserID;
    ASSERT_EQ(shell::SaveUser(users_, false, {"boss", "0001", "chief", ""}).status, UserStatus::Done);
    // The globals take the stored form, not the typed one: chief arrives as CHIEF and boss as
    // BOSS.
    EXPECT_EQ(CurUserNo, QStringLiteral("0001"));
    EXPECT_EQ(CurUserName, QStringLiteral("CHIEF"));
    EXPECT_EQ(CurUserBM, QStringLiteral("BOSS"));
    EXPECT_EQ(CurUserID, id);  // the workstation tag waits for the next login
}

TEST_F(UsersTest, OwnRowIsNotDeletable) {
    const qint64 own = Conn.scalar("Select ID from RsUser where UserNo='001'").toLongLong();
    const qint64 other = add("", "a01", "li").id;
    // Counts the confirmations, to show that the own account is refused before the question is
    // put.
    int asked = 0;
    const auto yes = [&asked] {
        ++asked;
        return true;
    };
    const shell::UserOutcome refused = shell::DeleteUser(users_, own, yes);
    EXPECT_EQ(refused.status, UserStatus::OwnAccount);
    EXPECT_EQ(refused.message, QStringLiteral("不能删除您的帐号!"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(shell::DeleteUser(users_, other, [] { return false; }).status, UserStatus::Cancelled);
    EXPECT_EQ(count("Select Count(*) from RsUser where ID=?", {other}), 1);
    EXPECT_EQ(shell::DeleteUser(users_, other, yes).status, UserStatus::Done);
    EXPECT_EQ(count("Select Count(*) from RsUser where ID=?", {other}), 0);
    // The row went in the call before, so the same ID now yields Missing instead of a second
    // success.
    EXPECT_EQ(shell::DeleteUser(users_, other, yes).status, UserStatus::Missing);
}

TEST_F(UsersTest, OnlyTheAllRightsUserKeepsUsers) {
    const qint64 other = add("", "a01", "li").id;
    addUser("002", "BETTY", "m1-S");
    // The recordset was opened under the all-rights login and stays open, so the refusals below
    // show that rights are tested at each call and not just on opening. The row for LI has to be
    // added before this login, since afterwards add() is refused.
    loginAs("002");
    EXPECT_EQ(add("", "a02", "wang").status, UserStatus::Refused);
    ASSERT_TRUE(shell::FindUser(users_, other));
    EXPECT_EQ(shell::SaveUser(users_, false, {"", "a01", "hacked", ""}).status, UserStatus::Refused);
    EXPECT_EQ(shell::DeleteUser(users_, other, [] { return true; }).status, UserStatus::Refused);
    EXPECT_EQ(value("Select UserName from RsUser where ID=?", {other}), QStringLiteral("LI"));
    EXPECT_EQ(count("Select Count(*) from RsUser where UserNo='A02'"), 0);
}

// ---------------------------------------------------------------- the dialogs

class UserDialogTest : public LoggedInTest {
protected:
    // Reads column 1, the number, from top to bottom, so comparisons cover the order of the rows
    // as well; column 0 holds the department and column 2 the name.
    static QStringList listNumbers(const FrmUser& form) {
        QStringList numbers;
        for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
            numbers << form.ListView1->topLevelItem(i)->text(1);
        return numbers;
    }
    // The number must be given as stored, in capitals. If no row matches, the selection stays as
    // it was.
    static void select(FrmUser& form, const char* number) {
        for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
            if (form.ListView1->topLevelItem(i)->text(1) == QLatin1String(number))
                form.ListView1->setCurrentItem(form.ListView1->topLevelItem(i));
    }
};

TEST_F(UserDialogTest, AddedUsersAppearAtTheEndInTheOrderAdded) {
    FrmUser form;
    ASSERT_FALSE(form.Refused());
    EXPECT_EQ(listNumbers(form), QStringList{"001"});
    EXPECT_TRUE(form.Button("edit")->isEnabled());
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmUserAdd", [](QDialog& d) {
        auto& add = static_cast<FrmUserAdd&>(d);
        EXPECT_EQ(add.Command1->text(), QStringLiteral("添加(&A)"));
        // b2 comes before a1 so that a sorted list would differ from one in the order added; the
        // second a1 is the repeat that must be refused without closing the form.
        for (const char* no : {"b2", "a1", "a1"}) {
            add.cmbUserBM->setEditText("sales");
            add.txtUserNo->setText(QString::fromLatin1(no));
            add.txtUserName->setText(QStringLiteral("user ") + QString::fromLatin1(no));
            add.Command1->click();
        }
        EXPECT_EQ(add.txtUserNo->text(), QStringLiteral("a1"));  // the refused one stays in the boxes
        add.Command2->click();
    });
    form.Toolbar1_ButtonClick("new");
    EXPECT_EQ(listNumbers(form), (QStringList{"001", "B2", "A1"}));
    EXPECT_EQ(messages.texts(), QStringList{"用户编号:a1 已经存在,请重新输入!"});
    EXPECT_EQ(form.ListView1->topLevelItem(2)->text(0), QStringLiteral("SALES"));
    EXPECT_EQ(form.ListView1->topLevelItem(2)->text(2), QStringLiteral("USER A1"));
}

TEST_F(UserDialogTest, DeletedRowLeavesTableThenListAndSelectsTheNext) {
    addUser("002", "B");
    addUser("003", "C");
    addUser("004", "D");
    FrmUser form;
    platform::ScriptedMessages messages;
    select(form, "003");
    messages.answer(platform::MsgResult::Cancel);
    form.Toolbar1_ButtonClick("del");
    EXPECT_EQ(listNumbers(form), (QStringList{"001", "002", "003", "004"}));
    // The row is selected afresh, so this deletion does not depend on what the cancelled one left
    // selected.
    select(form, "003");
    messages.answer(platform::MsgResult::Ok);
    form.Toolbar1_ButtonClick("del");
    EXPECT_EQ(listNumbers(form), (QStringList{"001", "002", "004"}));
    // 003 stood at index 2 of four rows; once it is gone 004 has moved up to that index and is
    // selected. The next deletion uses this selection without choosing a row itself.
    EXPECT_EQ(form.ListView1->currentItem()->text(1), QStringLiteral("004"));
    EXPECT_EQ(count("Select Count(*) from RsUser where UserNo='003'"), 0);
    messages.answer(platform::MsgResult::Ok);
    form.Toolbar1_ButtonClick("del");  // the last row: the one above is selected
    EXPECT_EQ(form.ListView1->currentItem()->text(1), QStringLiteral("002"));
    EXPECT_EQ(messages.texts(), (QStringList{"确定删除吗!", "确定删除吗!", "确定删除吗!"}));

    select(form, "001");
    // No answer is queued here, because the own row is refused before the question is asked.
    form.Toolbar1_ButtonClick("del");
    EXPECT_EQ(messages.last().text, QStringLiteral("不能删除您的帐号!"));
    EXPECT_EQ(listNumbers(form), (QStringList{"001", "002"}));
}

TEST_F(UserDialogTest, EditingShowsTheUserAndUpdatesItsRow) {
    addUser("002", "BETTY", "", "SALES");
    FrmUser form;
    select(form, "002");
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmUserAdd", [](QDialog& d) {
        auto& add = static_cast<FrmUserAdd&>(d);
        EXPECT_EQ(add.Command1->text(), QStringLiteral("保存(&S)"));
        EXPECT_EQ(add.txtUserName->text(), QStringLiteral("BETTY"));
        EXPECT_EQ(add.cmbUserBM->currentText(), QStringLiteral("SALES"));
        add.txtUserName->setText("betty lee");
        add.cmbUserBM->setEditText("office");
        add.Command1->click();
        // Saving a change closes the form, whereas adding leaves it open for the next user.
        EXPECT_FALSE(add.isVisible());
    });
    form.Toolbar1_ButtonClick("edit");
    QTreeWidgetItem* row = form.ListView1->currentItem();
    EXPECT_EQ(row->text(0), QStringLiteral("OFFICE"));
    EXPECT_EQ(row->text(2), QStringLiteral("BETTY LEE"));
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 2);
}

// After a user is added the cursor waits in the first box for the next one; a
// double click on a row edits that user, as 编缉 does.
TEST_F(UserDialogTest, AddingStartsAgainAtTheFirstBoxAndADoubleClickEdits) {
    addUser("002", "BETTY", "", "SALES");
    FrmUser form;
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmUserAdd", [](QDialog& d) {
        auto& add = static_cast<FrmUserAdd&>(d);
        // One handler serves both openings of the form and tells them apart by the button's
        // caption: 添加 when adding, anything else when editing.
        if (add.Command1->text() != QStringLiteral("添加(&A)")) {
            EXPECT_EQ(add.txtUserName->text(), QStringLiteral("BETTY"));
            add.Command2->click();
            return;
        }
        add.cmbUserBM->setEditText("sales");
        add.txtUserNo->setText("003");
        add.txtUserName->setText("carol");
        add.Command1->click();
        // focusWidget() names the child that holds the focus within its window even when that
        // window is not the active one, so the check does not depend on the desktop's activation.
        EXPECT_EQ(add.focusWidget(), add.cmbUserBM);
        add.Command2->click();
    });
    form.Toolbar1_ButtonClick("new");
    select(form, "002");
    // Emitting the signal stands in for the mouse; it reaches the form only if the form has
    // connected it to editing.
    emit form.ListView1->itemDoubleClicked(form.ListView1->currentItem(), 1);
    EXPECT_EQ(dialogs.shown(), (QStringList{"FrmUserAdd", "FrmUserAdd"}));
}

// Buttons of different meaning show different pictures, all of one size, so the
// captions under them sit on one line.
TEST_F(UserDialogTest, EachButtonHasItsOwnPictureOfOneSize) {
    const qint64 betty = addUser("002", "BETTY");
    FrmUser users;
    platform::Recordset list;
    shell::OpenUsers(list, Conn);
    // The rights form is given only the recordset, so the user it is for has to be the current row
    // beforehand.
    ASSERT_TRUE(shell::FindUser(list, betty));
    FrmUserQx rights(&list);
    for (QToolBar* bar : {users.Toolbar1, rights.Toolbar1}) {
        QList<QImage> pictures;
        for (QAction* a : bar->actions()) {
            SCOPED_TRACE(a->text().toStdString());
            const QImage picture = a->icon().pixmap(bar->iconSize()).toImage();
            // QIcon may hand back a pixmap smaller than the size asked for, so an undersized
            // picture shows up here.
            EXPECT_EQ(picture.size(), bar->iconSize());
            for (const QImage& other : pictures) EXPECT_NE(picture, other);
            pictures << picture;
        }
        QSet<int> captionTops;
        // The window is shown first so that the toolbar has laid out its buttons and their
        // geometry can be read. The set keeps distinct top edges, and a size of 1 means the
        // buttons share one.
        bar->window()->show();
        for (QAction* a : bar->actions()) captionTops << bar->widgetForAction(a)->geometry().top();
        EXPECT_EQ(captionTops.size(), 1);
    }
}

TEST_F(UserDialogTest, AnyoneButTheAllRightsUserIsRefused) {
    addUser("002", "BETTY", "m1-S\tm2-S");
    loginAs("002");
    platform::ScriptedMessages messages;
    {
        FrmUser form;
        EXPECT_TRUE(form.Refused());
        EXPECT_EQ(form.ListView1->topLevelItemCount(), 0);
        EXPECT_EQ(messages.last().text, QStringLiteral("对不起，您没有该操作权限！"));
        EXPECT_EQ(messages.last().title, QStringLiteral("权限"));
    }
    // The menu of the user list is on for m1-S; the dialog still does not open.
    MDIMain window;
    window.Load();
    EXPECT_TRUE(window.Offers("m1s4"));
    platform::ScriptedDialogs dialogs;
    // Drops the refusal from the block above, so the list compared below holds only what the menu
    // item caused.
    messages.clear();
    window.RunMenuItem("m1s4");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"对不起，您没有该操作权限！"});
}

TEST_F(UserDialogTest, RightsLostWhileTheDialogIsOpenAreTestedAgain) {
    addUser("002", "BETTY");
    FrmUser form;
    ASSERT_FALSE(form.Refused());
    CurUserQx = "m1-S";  // as if the own rights had just been cut
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    // With a row selected, edit, del, pass and qx have a user to act on, so the five messages come
    // from the missing rights and not from an empty selection.
    select(form, "002");
    for (const char* key : {"new", "edit", "del", "pass", "qx"}) form.Toolbar1_ButtonClick(key);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(messages.shown().size(), 5u);
    EXPECT_EQ(count("Select Count(*) from RsUser where UserNo='002'"), 1);
    // A rights editor opened on the user refuses as well.
    FrmUserQx rights(&form.RsUser);
    EXPECT_TRUE(rights.Refused());
}

}  // namespace
