// The splash: countdown, key and click, the login step once, failures.
#include "core/FrmStart.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Steps the splash by hand instead of waiting for real timers: SetUp hands ModStart two callbacks
// that count their calls and stand in for the login and the main window. A test sets the fixture's
// fields first, because building the splash already opens Conn, then calls StartTimer_Timer or
// GoOn and reads the counters and result(). A login succeeds when CurUserName is no longer empty,
// so the login callback copies loginName_ into it. Conn, CurUserName and the registered callbacks
// are global, hence the resets around each test.
class FrmStartTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        Conn.close();  // the splash opens it
        CurUserName.clear();
        ModStart::StartupForms forms;
        // duringLogin_ runs before the name is set, so whatever it does happens while the login is
        // still pending.
        forms.showLogin = [this](bool isLogin) {
            ++logins_;
            EXPECT_TRUE(isLogin);
            if (duringLogin_) duringLogin_();
            CurUserName = loginName_;
        };
        // Counts before throwing, so a test can tell a main window that failed from one that was
        // never asked for.
        forms.showMainWindow = [this] {
            ++mainWindows_;
            if (mainWindowFails_) throw platform::DbError(QStringLiteral("公司预设（sysSet）中没有记录。"));
        };
        ModStart::SetStartupForms(forms);
    }
    // The callbacks capture this fixture, so they are unregistered before it is destroyed.
    void TearDown() override {
        ModStart::SetStartupForms({});
        CurUserName.clear();
        ProgramFolderTest::TearDown();
    }

    int logins_ = 0;
    int mainWindows_ = 0;
    QString loginName_ = QStringLiteral("ADMIN");
    bool mainWindowFails_ = false;
    std::function<void()> duringLogin_;
};

// Nine ticks leave the login alone and the tenth runs it, followed by the main window.
TEST_F(FrmStartTest, LoadOpensTheConnectionAndCountsDown) {
    FrmStart splash;
    EXPECT_TRUE(splash.connectionOpened());
    EXPECT_TRUE(Conn.isOpen());
    EXPECT_TRUE(splash.countingDown());
    for (int i = 0; i < 9; ++i) splash.StartTimer_Timer();
    EXPECT_EQ(logins_, 0);
    splash.StartTimer_Timer();
    EXPECT_EQ(logins_, 1);
    EXPECT_EQ(mainWindows_, 1);
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_TRUE(DlgCancel);
}

TEST_F(FrmStartTest, AKeyGoesStraightToTheLogin) {
    FrmStart splash;
    splash.show();
    bool splashShownDuringLogin = true;
    duringLogin_ = [&] { splashShownDuringLogin = splash.isVisible(); };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&splash, &key);
    EXPECT_EQ(splash.ticks(), 0);
    EXPECT_EQ(logins_, 1);
    EXPECT_EQ(mainWindows_, 1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splashShownDuringLogin);  // the splash goes when the login shows
}

// Twelve nested ticks are more than the ten a countdown takes, so they would start a second login
// if the first did not block them.
TEST_F(FrmStartTest, NothingRunsTwiceWhenTicksAndKeysComeDuringTheLogin) {
    FrmStart splash;
    duringLogin_ = [&splash] {
        for (int i = 0; i < 12; ++i) splash.StartTimer_Timer();
        splash.GoOn();
        splash.Timer1_Timer();
    };
    splash.GoOn();
    EXPECT_EQ(logins_, 1);
    EXPECT_EQ(mainWindows_, 1);
    EXPECT_FALSE(splash.countingDown());
}

TEST_F(FrmStartTest, NoSuccessfulLoginEndsTheProgram) {
    loginName_.clear();
    FrmStart splash;
    splash.GoOn();
    EXPECT_EQ(logins_, 1);
    EXPECT_EQ(mainWindows_, 0);
    EXPECT_EQ(splash.result(), QDialog::Rejected);
}

// The message script must exist before the splash, since the error is shown while the splash is
// being built. GoOn then only rejects.
TEST_F(FrmStartTest, UnopenableDatabaseShowsTheErrorAndEndsWithoutLogin) {
    DBPath = folder() + QStringLiteral("/missing");
    platform::ScriptedMessages messages;
    FrmStart splash;
    EXPECT_FALSE(splash.connectionOpened());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：\n\n原因：")));
    splash.GoOn();
    EXPECT_EQ(logins_, 0);
    EXPECT_EQ(mainWindows_, 0);
    EXPECT_EQ(splash.result(), QDialog::Rejected);
}

TEST_F(FrmStartTest, MainWindowThatCannotLoadShowsTheErrorAndEnds) {
    mainWindowFails_ = true;
    platform::ScriptedMessages messages;
    FrmStart splash;
    splash.GoOn();
    EXPECT_EQ(mainWindows_, 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("无法完成操作：\n\n原因：公司预设（sysSet）中没有记录。"));
    EXPECT_EQ(splash.result(), QDialog::Rejected);
}

// A name already in CurUserName leads straight to the main window.
TEST_F(FrmStartTest, AUserAlreadyLoggedInSkipsTheLogin) {
    CurUserName = QStringLiteral("ADMIN");
    FrmStart splash;
    splash.GoOn();
    EXPECT_EQ(logins_, 0);
    EXPECT_EQ(mainWindows_, 1);
}

}  // namespace
