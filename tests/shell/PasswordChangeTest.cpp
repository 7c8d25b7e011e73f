// Setting a password: who is asked for the old one, what is stored, and that
// the login then takes the new one.
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmUserPass.h"
#include "shell/LoginCheck.h"
#include "shell/MDIMain.h"
#include "shell/Users.h"
#include "tests/shell/LoggedInFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using shell::PasswordStatus;

// Checks how a password is set, first through shell::ChangePassword and then through the dialog
// the menu opens. Two users with known passwords are added beside 001, the all-rights user who is
// logged in at the start. ChangePassword is not told who is asking, so loginAs has to come before
// the call whenever the operator matters. Results are judged by the returned status, by the stored
// text and by whether the login check then accepts the password.
class PasswordChangeTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        addUser("002", "BETTY", "m1-S");
        addUser("003", "CAROL", "m2-S");
        setPassword("002", "old");
        setPassword("003", "carol");
    }
    // Writes the hash directly, so the starting passwords do not depend on the function under
    // test.
    static void setPassword(const char* no, const char* password) {
        Conn.execute("Update RsUser Set UserPass=? Where UserNo=?",
                     {Module1::PasswordHash(QString::fromUtf8(password)), QString::fromLatin1(no)});
    }
    static QString stored(const char* no) {
        return Conn.scalar("Select UserPass from RsUser where UserNo=?", {QString::fromLatin1(no)}).toString();
    }
    // Reads the users again on each call, so it sees what was stored a moment ago.
    static bool logsIn(const char* no, const QString& password) {
        return shell::CheckLogin(shell::ReadUsers(Conn), QString::fromLatin1(no), password).result ==
               shell::LoginResult::Ok;
    }
};

TEST_F(PasswordChangeTest, WithAndWithoutTheOldPassword) {
    // The rows build on one another, as nothing is reset between them. The first three must fail
    // and leave "old" in place for the fourth to succeed. The third fails although its old
    // password is right: "new" and "NEW" differ here, even if the login ignores case. 001 starts
    // with an empty password, so an empty old box is correct for it.
    const struct {
        const char* operatorNo;  // the logged-in user
        const char* userNo;      // whose password is set
        const char* oldTyped;
        const char* newTyped;
        const char* confirm;
        PasswordStatus status;
    } cases[] = {
        // One's own password: the old one is asked, case ignored, blanks counting.
        {"002", "002", "x", "new", "new", PasswordStatus::WrongOld},
        {"002", "002", " old", "new", "new", PasswordStatus::WrongOld},
        {"002", "002", "OLD", "new", "NEW", PasswordStatus::Mismatch},
        {"002", "002", "OLD", "new", "new", PasswordStatus::Done},
        // The all-rights user: another user's without the old one, the own with it.
        {"001", "003", "", "fresh", "fresh", PasswordStatus::Done},
        {"001", "003", "", "fresh", "fresh ", PasswordStatus::Mismatch},
        {"001", "001", "wrong", "a", "a", PasswordStatus::WrongOld},
        {"001", "001", "", "a", "a", PasswordStatus::Done},
        // Nobody else sets another user's password, old password or not.
        {"002", "003", "carol", "mine", "mine", PasswordStatus::Refused},
        {"002", "001", "", "mine", "mine", PasswordStatus::Refused},
    };
    for (const auto& c : cases) {
        loginAs(QString::fromLatin1(c.operatorNo));
        // Read for each row, because the successful rows before it have changed what is stored.
        const QString before = stored(c.userNo);
        const shell::PasswordOutcome out =
            shell::ChangePassword(Conn, QString::fromLatin1(c.userNo), QString::fromUtf8(c.oldTyped),
                                  QString::fromUtf8(c.newTyped), QString::fromUtf8(c.confirm));
        EXPECT_EQ(out.status, c.status) << c.operatorNo << "→" << c.userNo << " " << c.oldTyped;
        if (c.status == PasswordStatus::Done) {
            // Logging in with capitals, "NEW" for "new", shows that case does not matter at login.
            EXPECT_TRUE(logsIn(c.userNo, QString::fromUtf8(c.newTyped).toUpper())) << c.userNo;
            EXPECT_EQ(out.message, QStringLiteral("设置密码成功!"));
        } else {
            EXPECT_EQ(stored(c.userNo), before) << c.operatorNo << "→" << c.userNo;
        }
    }
    // What is left after all rows: 002 has only its new password, and 003 still has "fresh"
    // because the later refused attempt with "mine" changed nothing.
    EXPECT_TRUE(logsIn("002", "New"));
    EXPECT_FALSE(logsIn("002", "old"));
    EXPECT_TRUE(logsIn("003", "fresh"));
}

TEST_F(PasswordChangeTest, StoredTrimmedInCapitalsAndHashed) {
    loginAs("002");
    // The blanks around " pw " are dropped on storing but not at login, so "pw" gets in and " pw "
    // does not. ASSERT, because the steps below need this password in place.
    ASSERT_EQ(shell::ChangePassword(Conn, "002", "old", " pw ", " pw ").status, PasswordStatus::Done);
    EXPECT_TRUE(Module1::IsPasswordHash(stored("002")));
    EXPECT_TRUE(logsIn("002", "pw"));
    EXPECT_FALSE(logsIn("002", " pw "));
    // No new password: the empty password, which the login takes from an empty box.
    ASSERT_EQ(shell::ChangePassword(Conn, "002", "PW", "", "").status, PasswordStatus::Done);
    // An empty password is stored as empty text and not as a hash. QString compares null and empty
    // as equal, so either passes.
    EXPECT_EQ(stored("002"), QString());
    EXPECT_TRUE(logsIn("002", ""));
    // And changed again by leaving the old password box empty.
    EXPECT_EQ(shell::ChangePassword(Conn, "002", "", "x", "x").status, PasswordStatus::Done);
}

TEST_F(PasswordChangeTest, UserNoLongerThereStoresNothing) {
    // 001 is logged in and may set other users' passwords, so the call gets as far as looking for
    // the user.
    const shell::PasswordOutcome out = shell::ChangePassword(Conn, "404", "", "x", "x");
    EXPECT_EQ(out.status, PasswordStatus::Missing);
    EXPECT_EQ(out.message, QStringLiteral("数据库找不到用户!"));
    // The two are 002 and 003 from SetUp; 001 has no password.
    EXPECT_EQ(count("Select Count(*) from RsUser where UserPass<>''"), 2);
}

TEST_F(PasswordChangeTest, OwnPasswordFromTheMenu) {
    // Before the window loads, so that the menu and the dialog belong to 002.
    loginAs("002");
    MDIMain window;
    window.Load();
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    // Three tries in one dialog: a wrong old password, a confirmation that differs, then success.
    // Boxes not set again keep their text, so the last try corrects only the confirmation.
    dialogs.on("FrmUserPass", [](QDialog& d) {
        auto& pass = static_cast<FrmUserPass&>(d);
        EXPECT_EQ(pass.windowTitle(), QStringLiteral("设置密码"));
        EXPECT_EQ(pass.UserNo, QStringLiteral("002"));
        EXPECT_TRUE(pass.txtPass[0]->isEnabled());
        pass.txtPass[0]->setText("wrong");
        pass.txtPass[1]->setText("next");
        pass.txtPass[2]->setText("next");
        pass.Command1->click();
        EXPECT_TRUE(pass.isVisible());
        // The wrong text is selected where the cursor goes back: the next try replaces it.
        EXPECT_EQ(pass.focusWidget(), pass.txtPass[0]);
        EXPECT_EQ(pass.txtPass[0]->selectedText(), QStringLiteral("wrong"));
        pass.txtPass[0]->setText("old");
        pass.txtPass[2]->setText("nxet");
        pass.Command1->click();
        // After a mismatch the cursor goes to the new password, not to the confirmation that was
        // mistyped.
        EXPECT_EQ(pass.focusWidget(), pass.txtPass[1]);
        EXPECT_EQ(pass.txtPass[1]->selectedText(), QStringLiteral("next"));
        pass.txtPass[2]->setText("next");
        pass.Command1->click();
        EXPECT_FALSE(pass.isVisible());
    });
    window.RunMenuItem("m1s5");
    // One message for each click. ASSERT, because the lines below index into the list.
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("旧密码输入有误!"));
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(messages.shown()[2].text, QStringLiteral("设置密码成功!"));
    EXPECT_EQ(messages.shown()[2].title, QStringLiteral("泓岚布料店进销存"));
    EXPECT_TRUE(logsIn("002", "NEXT"));
}

TEST_F(PasswordChangeTest, DialogAsksTheOldPasswordAsTheRightsSay) {
    platform::ScriptedMessages messages;
    {
        // Nobody logs in here, so the operator is still 001. The block ends both dialogs before
        // the user changes.
        FrmUserPass other("003");  // the all-rights user on another user
        EXPECT_FALSE(other.AskOld());
        EXPECT_FALSE(other.txtPass[0]->isEnabled());
        EXPECT_FALSE(other.lblPass[0]->isEnabled());
        FrmUserPass own("001");
        EXPECT_TRUE(own.AskOld());
    }
    loginAs("002");
    FrmUserPass refused("003");
    // The refusal is settled in the constructor: the dialog is never shown, yet the message is out
    // and Command1 is off.
    EXPECT_TRUE(refused.Refused());
    EXPECT_FALSE(refused.Command1->isEnabled());
    // A single message also proves that the two dialogs above raised none.
    EXPECT_EQ(messages.texts(), QStringList{"对不起，您没有该操作权限！"});
}

}  // namespace
