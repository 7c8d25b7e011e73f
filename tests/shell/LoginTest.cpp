// The login: who is found, which password opens, what a failure leaves alone,
// and the upgrade of passwords stored in the older reversible form.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmLogin.h"
#include "shell/LoginCheck.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using shell::LoginResult;

// Builds a record with just the fields these tests need. The password is passed in its stored
// form: empty, a hash, or the older encoded text.
shell::UserRecord user(qint64 id, const char* no, const char* name, const QString& pass) {
    shell::UserRecord u;
    u.id = id;
    u.userNo = QString::fromUtf8(no);
    u.userName = QString::fromUtf8(name);
    u.userPass = pass;
    return u;
}

// Every record has an empty password and an empty one is typed, so the outcome depends on the name
// alone.
TEST(CheckLoginTest, WhoIsFound) {
    const std::vector<shell::UserRecord> users = {
        user(1, "001", "ADMIN", ""),
        user(2, "002", "003", ""),       // a name that is another user's number
        user(3, "003", "CAROL", ""),
        user(4, "004", "O'NEIL", ""),
        user(5, "005", "O'NEIL'", ""),
    };
    // The id counts for Ok rows alone; the 0 in the others is a filler that the loop does not
    // compare.
    const struct {
        const char* typed;
        LoginResult result;
        qint64 id;
    } cases[] = {
        {"001", LoginResult::Ok, 1},
        {"admin", LoginResult::Ok, 1},      // case ignored
        {"003", LoginResult::Ok, 3},        // the number wins over the name
        {"carol", LoginResult::Ok, 3},
        {"O'NEIL", LoginResult::Ok, 4},     // a quote is a character like any other
        {"O'NEIL' OR '1'='1", LoginResult::UnknownUser, 0},
        {" 001", LoginResult::UnknownUser, 0},  // compared as typed
        {"", LoginResult::EmptyName, 0},
    };
    for (const auto& c : cases) {
        const shell::LoginOutcome out = shell::CheckLogin(users, QString::fromUtf8(c.typed), QString());
        EXPECT_EQ(out.result, c.result) << c.typed;
        if (c.result == LoginResult::Ok) EXPECT_EQ(out.user.id, c.id) << c.typed;
    }
    EXPECT_EQ(shell::CheckLogin(users, "", "").message, QStringLiteral("请输入用户名或编号!"));
    EXPECT_EQ(shell::CheckLogin(users, "XYZ", "").message, QStringLiteral("系统没有找到：XYZ 用户,请确认！"));
    // An empty user list gives the ordinary answer for an unknown user, not a special result.
    EXPECT_EQ(shell::CheckLogin({}, "001", "").result, LoginResult::UnknownUser);
}

// Covers the three stored forms. The hash is made from " Secret " yet "SECRET" opens it, so the
// outer blanks are dropped when the hash is made, and case does not count. The typed side keeps
// its blanks: " Secret " is refused.
TEST(CheckLoginTest, WhichPasswordOpens) {
    const std::vector<shell::UserRecord> users = {
        user(1, "001", "EMPTY", ""),
        user(2, "002", "HASHED", Module1::PasswordHash(" Secret ")),
        user(3, "003", "OLD", Module1::EncodePass("SECRET")),
    };
    const struct {
        const char* typed;
        const char* password;
        LoginResult result;
    } cases[] = {
        {"EMPTY", "", LoginResult::Ok},
        {"EMPTY", "x", LoginResult::WrongPassword},
        {"HASHED", "SECRET", LoginResult::Ok},
        {"HASHED", "secret", LoginResult::Ok},
        {"HASHED", " Secret ", LoginResult::WrongPassword},  // blanks typed count
        {"HASHED", "", LoginResult::WrongPassword},
        {"OLD", "Secret", LoginResult::Ok},
        {"OLD", "secret1", LoginResult::WrongPassword},
    };
    for (const auto& c : cases) {
        const shell::LoginOutcome out = shell::CheckLogin(users, c.typed, QString::fromUtf8(c.password));
        EXPECT_EQ(out.result, c.result) << c.typed << " / " << c.password;
        if (c.result == LoginResult::WrongPassword)
            EXPECT_EQ(out.message, QStringLiteral("您输入的密码不对,请重新输入!"));
    }
}

// The login dialog over a database of three users; the current user of a
// running program is BETTY until a login succeeds.
class FrmLoginTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // BETTY has the older reversible form and CAROL a hash, so the dialog tests can reach both
        // ways of checking, and BETTY is the one whose login triggers the upgrade.
        Conn.execute("Insert into RsUser (UserNo, UserName, UserBM, UserPass, UserQx) values (?,?,?,?,?)",
                     {"002", "BETTY", "销售部", Module1::EncodePass("ABC"), "m4-S"});
        Conn.execute("Insert into RsUser (UserNo, UserName, UserBM, UserPass, UserQx) values (?,?,?,?,?)",
                     {"003", "CAROL", "仓库", Module1::PasswordHash("xyz"), "m5-S"});
    }
    // These globals outlive the test, so a user left here would still be logged in when the next
    // one starts.
    void TearDown() override {
        CurUserName.clear();
        CurUserNo.clear();
        CurUserBM.clear();
        CurUserQx.clear();
        CurUserID.clear();
        ProgramFolderTest::TearDown();
    }
    // Reads the table afresh on each call, so a comparison before and after a login shows what was
    // really written.
    QString storedPass(const char* no) { return Conn.scalar("Select UserPass from RsUser where UserNo=?", {no}).toString(); }
    // The click runs the login to its end before this returns, so callers can check result,
    // globals and messages right away. The dialog need not be shown for it.
    static void type(FrmLogin& login, const QString& name, const QString& password) {
        login.txtUserName->setEditText(name);
        login.txtPassword->setText(password);
        login.Command1->click();
    }
};

TEST_F(FrmLoginTest, SuccessSetsTheCurrentUserInFull) {
    FrmLogin login;
    login.IsLogin = true;
    EXPECT_EQ(login.windowTitle(), QStringLiteral("登入系统"));
    // The seeded administrator and the two users from SetUp.
    EXPECT_EQ(login.txtUserName->count(), 3);
    // "abc" opens the stored "ABC" because case does not count.
    type(login, "002", "abc");
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(CurUserName, QStringLiteral("BETTY"));
    EXPECT_EQ(CurUserNo, QStringLiteral("002"));
    EXPECT_EQ(CurUserBM, QStringLiteral("销售部"));
    EXPECT_EQ(CurUserQx, QStringLiteral("m4-S"));
    // The tag joins workstation and user number. The expected value is built with the same
    // function, so the test holds on any computer name.
    EXPECT_EQ(CurUserID, ModStart::UserTag(ModStart::ReadComputerName(), QStringLiteral("002")));
}

TEST_F(FrmLoginTest, SeededAdministratorLogsInWithoutPassword) {
    FrmLogin login;
    type(login, "admin", "");
    EXPECT_EQ(login.result(), QDialog::Accepted);
    // The name comes from the user's record, not from what was typed: "admin" becomes "ADMIN".
    EXPECT_EQ(CurUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Module1::IsAllQx(CurUserQx));
}

TEST_F(FrmLoginTest, TwoLoginsOnOneWorkstationTagItDifferently) {
    FrmLogin first;
    type(first, "001", "");
    // Copied now, because the second login overwrites the global. Both tags come from the same
    // computer, so the user number is what tells them apart.
    const QString firstId = CurUserID;
    FrmLogin second;
    type(second, "CAROL", "XYZ");
    EXPECT_NE(CurUserID, firstId);
    EXPECT_TRUE(CurUserID.endsWith(QStringLiteral("003")));
}

TEST_F(FrmLoginTest, FailedChangeOfUserChangesNothing) {
    // All five globals are filled with one user's values, so a failed attempt that changed even
    // one of them would show at the end.
    CurUserName = "BETTY";
    CurUserNo = "002";
    CurUserBM = "销售部";
    CurUserQx = "m4-S";
    CurUserID = "host002";
    platform::ScriptedMessages messages;
    FrmLogin login;
    // False marks a change of user in a running program; the main window opens the dialog the same
    // way for its menu item.
    login.IsLogin = false;
    // Needed for the isVisible check below, as type() does not show the dialog.
    login.show();
    type(login, "CAROL", "wrong");
    EXPECT_EQ(messages.last().text, QStringLiteral("您输入的密码不对,请重新输入!"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Information);
    // The cursor goes back to the box that was wrong: the password here, the user name after the
    // unknown user below.
    EXPECT_EQ(login.focusWidget(), login.txtPassword);
    EXPECT_TRUE(login.isVisible());
    type(login, "NOBODY", "");
    EXPECT_EQ(messages.last().text, QStringLiteral("系统没有找到：NOBODY 用户,请确认！"));
    EXPECT_EQ(login.focusWidget(), login.txtUserName);
    login.Command2->click();
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_EQ(CurUserName, QStringLiteral("BETTY"));
    EXPECT_EQ(CurUserNo, QStringLiteral("002"));
    EXPECT_EQ(CurUserBM, QStringLiteral("销售部"));
    EXPECT_EQ(CurUserQx, QStringLiteral("m4-S"));
    EXPECT_EQ(CurUserID, QStringLiteral("host002"));
}

// After a refusal the wrong text is selected where the cursor goes back, so the
// next attempt replaces it instead of adding to it.
TEST_F(FrmLoginTest, TheWrongTextIsSelectedForTheNextAttempt) {
    platform::ScriptedMessages messages;
    FrmLogin login;
    login.show();
    type(login, "CAROL", "wrong");
    EXPECT_EQ(login.focusWidget(), login.txtPassword);
    EXPECT_EQ(login.txtPassword->selectedText(), QStringLiteral("wrong"));
    // Qt keeps override cursors on a stack for the whole application, so one that is not taken
    // back after a refusal would stay over every window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor is gone again
    type(login, "NOBODY", "");
    // A combo box has a line edit only while it is editable, so this is checked before the pointer
    // is used.
    ASSERT_NE(login.txtUserName->lineEdit(), nullptr);
    EXPECT_EQ(login.txtUserName->lineEdit()->selectedText(), QStringLiteral("NOBODY"));
}

TEST_F(FrmLoginTest, EmptyNameIsAskedFor) {
    platform::ScriptedMessages messages;
    FrmLogin login;
    type(login, "", "");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("请输入用户名或编号!"));
    EXPECT_EQ(CurUserName, QString());
}

TEST_F(FrmLoginTest, OldFormPasswordIsReplacedByAHashAtItsLogin) {
    // The stored text before any attempt, the reference for the failed login below.
    const QString old = storedPass("002");
    FrmLogin wrong;
    platform::ScriptedMessages messages;
    type(wrong, "BETTY", "abd");
    EXPECT_EQ(storedPass("002"), old);  // a failed login upgrades nothing

    FrmLogin login;
    type(login, "BETTY", "abc");
    const QString upgraded = storedPass("002");
    EXPECT_TRUE(Module1::IsPasswordHash(upgraded));
    // The readable password must not survive inside the new value.
    EXPECT_FALSE(upgraded.contains(QStringLiteral("ABC")));
    EXPECT_TRUE(Module1::PasswordMatches(upgraded, "ABC"));

    // Emptied so that the name found after the next login can come from that login alone.
    CurUserName.clear();
    FrmLogin again;
    // Logs in by number this time, against the new hash. The unchanged text below shows that a
    // password already hashed is not replaced.
    type(again, "002", "ABC");
    EXPECT_EQ(CurUserName, QStringLiteral("BETTY"));
    EXPECT_EQ(storedPass("002"), upgraded);
    // The empty password stays empty: there is nothing to hash.
    FrmLogin admin;
    // The seeded administrator has an empty password, and hashing it would turn "no password" into
    // a stored value.
    type(admin, "001", "");
    EXPECT_EQ(storedPass("001"), QString());
}

TEST_F(FrmLoginTest, PickingAnEntryLeavesItsShownPart) {
    FrmLogin login;
    // An entry holds number and name joined by a bar; after picking, the name stays in the box.
    login.txtUserName->addItem(QStringLiteral("004|DORA"));
    const int index = login.txtUserName->count() - 1;
    // Qt sends activated for a choice by the user and not for a change made in code, so the test
    // emits it itself. The index is that of the entry just appended.
    emit login.txtUserName->activated(index);
    EXPECT_EQ(login.txtUserName->currentText(), QStringLiteral("DORA"));
}

}  // namespace
