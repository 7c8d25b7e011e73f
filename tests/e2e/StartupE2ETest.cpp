// The program from its entry: a fresh program folder through the first-run
// dialog, the splash and the login to the main window, and the ways start-up
// ends early. Every dialog is driven as a user would drive it.
//
// With FABRIC_SCREENSHOT set to a file name (and a real display, e.g. under
// xvfb-run), the first test also saves a picture of the main window there.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmLogin.h"
#include "shell/FrmSysSetDBPath.h"
#include "shell/MDIMain.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// Gives each test a new program folder with the template database and an empty shop folder, and
// installs the real start-up forms. A test first scripts the dialogs it expects, then calls
// runProgram, which blocks until the program has ended; what the run left behind is checked
// afterwards.
class StartupE2ETest : public ::testing::Test {
protected:
    // The globals may still hold values from an earlier test in this process, so they are cleared
    // before Main reads them. The template under Data makes this folder count as a build folder,
    // which keeps the settings file beside the program, where storedFolder looks for it.
    // TEMPLATE_DB is copied, so a run changes the copy and not the original.
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && runtime_.isValid());
        AppPath = program_.path();
        IniFile.clear();
        DBPath.clear();
        CurUserName.clear();
        CurUserNo.clear();
        CurUserQx.clear();
        QDir(AppPath).mkpath("Data");
        ASSERT_TRUE(QFile::copy(TEMPLATE_DB, QDir(AppPath).filePath("Data/ZQData.mdb")));
        shopFolder_ = QDir(AppPath).filePath("shop");
        QDir().mkpath(shopFolder_);
        shell::InstallStartupForms();
    }
    // The database is closed before the temporary folder that contains it is removed along with
    // the fixture.
    void TearDown() override {
        ModStart::SetStartupForms({});
        Conn.close();
        AppPath.clear();
    }
    // Runs the program; `whileRunning` sees the main window and ends the program.
    int runProgram(std::function<void(MDIMain&)> whileRunning = {}) {
        // The context object for the poll and the time limit. When runProgram returns, its
        // destruction cancels both, so a pending 60-second timer cannot end a later run.
        QObject guard;
        // Looks for the main window once the program's own event loop runs.
        QTimer poll(&guard);
        poll.setInterval(10);
        // Fires every 10 ms and does nothing until the main window is visible, so the time spent
        // in splash and login does not matter. If start-up ends early, no window appears and the
        // callback is not run.
        QObject::connect(&poll, &QTimer::timeout, &guard, [whileRunning, &poll] {
            MDIMain* window = shell::MainWindow();
            if (!window || !window->isVisible()) return;
            // Stopped before the callback, which may run an event loop of its own, as
            // saveScreenshot does. A poll still active would then enter the callback a second
            // time.
            poll.stop();
            if (whileRunning) whileRunning(*window);
            // Leaves through the exit menu item, as a user would, so that the normal closing path
            // runs and Main returns.
            window->RunMenuItem("m1s10");
        });
        poll.start();
        // A program that should have ended but did not fails instead of hanging.
        QTimer::singleShot(60000, &guard, [] { QCoreApplication::exit(99); });
        return ModStart::Main();
    }
    // sendEvent delivers the key at once, without needing keyboard focus or a real display.
    static void pressKey(QDialog& splash) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&splash, &key);
    }
    // The cast is unchecked, so this may be called only from a handler registered for "FrmLogin".
    // The name is typed into the combo box and not picked from its list. The click handles the
    // login before this returns, so a caller can go on with the same dialog after a refusal.
    static void logIn(QDialog& d, const QString& name, const QString& password) {
        auto& login = static_cast<FrmLogin&>(d);
        login.txtUserName->setEditText(name);
        login.txtPassword->setText(password);
        login.Command1->click();
    }
    // Reads the file itself and not the DBPath global, so it proves that the folder was really
    // saved. An empty result means nothing was stored.
    QString storedFolder() const {
        return ModStart::ReadIni("Setting", "DBPath", QDir(AppPath).filePath("QuorvinMateral.ini"));
    }

    QTemporaryDir program_;
    testing_support::ScopedRuntimeFolder runtime_;
    // Lies inside program_, so it is removed with it.
    QString shopFolder_;
};

// The menu has to be opened from a timer, because it needs a running event loop to be drawn. The
// window gets 400 ms to settle, the menu opens, and the loop ends at 1200 ms, leaving 800 ms for
// painting.
void saveScreenshot(MDIMain& window, const QString& file) {
    window.resize(1180, 760);
    window.showNormal();
    window.move(40, 30);
    QMenu* system = window.menuBar()->actions().front()->menu();
    QEventLoop settle;
    QTimer::singleShot(400, &settle, [&] {
        system->popup(window.mapToGlobal(window.menuBar()->actionGeometry(window.menuBar()->actions().front()).bottomLeft()));
    });
    QTimer::singleShot(1200, &settle, &QEventLoop::quit);
    settle.exec();
    // The picture is cut from the whole screen, because an open menu is a window of its own and
    // would be absent from a grab of the main window. That simpler grab is the fallback when the
    // screen gives no picture.
    QPixmap shot = window.screen()->grabWindow(0).copy(window.frameGeometry());
    if (shot.isNull()) shot = window.grab();
    system->close();
    shot.save(file);
}

TEST_F(StartupE2ETest, FreshFolderThroughFirstRunSplashAndLoginToTheMainWindow) {
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs pickers;
    platform::ScriptedDialogs dialogs;
    // The picker's answer must be waiting before Command3 is clicked in the handler below, since
    // the click opens the picker straight away.
    pickers.answer(shopFolder_);
    // The order of the run is: choose the folder, show the splash, log in. Handlers are found by
    // dialog name, so the order in which they are registered here does not matter; dialogs.shown()
    // checks the real order afterwards.
    dialogs.on("FrmSysSetDBPath", [](QDialog& d) {
        auto& folder = static_cast<FrmSysSetDBPath&>(d);
        EXPECT_TRUE(folder.IsInitSet);
        EXPECT_EQ(folder.txtDBPath->text(), QString());
        folder.Command3->click();  // the folder picker
        folder.Command1->click();
    });
    // By the time the splash is up, the database must already have been made in the chosen folder
    // and opened.
    dialogs.on("FrmStart", [this](QDialog& splash) {
        EXPECT_TRUE(Conn.isOpen());
        EXPECT_EQ(Conn.path(), QDir(shopFolder_).filePath("ZQUserData.mdb"));
        pressKey(splash);
    });
    dialogs.on("FrmLogin", [](QDialog& d) {
        EXPECT_TRUE(static_cast<FrmLogin&>(d).IsLogin);
        logIn(d, "admin", "");
    });

    // The window is gone once Main returns, so the callback copies what is to be checked into
    // these variables.
    QString user;
    std::map<QString, bool> menus;
    const int rc = runProgram([&](MDIMain& window) {
        EXPECT_TRUE(window.isVisible());
        user = window.BarMsg("user");
        for (const char* id : {"m1", "m2", "m3", "m4", "m5", "m6", "m1s6", "m1s10", "mHelps1", "m2s1", "m6s1", "m1s1102"})
            menus[QString::fromLatin1(id)] = window.MenuItem(id)->isEnabled();
        const QByteArray shot = qgetenv("FABRIC_SCREENSHOT");
        if (!shot.isEmpty()) saveScreenshot(window, QString::fromLocal8Bit(shot));
    });

    EXPECT_EQ(rc, 0);
    // Exactly these three dialogs in this order: a repeated or additional one would also fail the
    // comparison.
    EXPECT_EQ(dialogs.shown(), (QStringList{"FrmSysSetDBPath", "FrmStart", "FrmLogin"}));
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join('|'));
    EXPECT_EQ(storedFolder(), shopFolder_);
    EXPECT_TRUE(QFile::exists(QDir(shopFolder_).filePath("ZQUserData.mdb")));
    // Logged in as "admin", shown as "ADMIN": the bar shows the name in capitals, not as typed.
    EXPECT_EQ(user, QStringLiteral("ADMIN"));
    for (const char* on : {"m1", "m2", "m3", "m4", "m5", "m6", "m1s6", "m1s10", "mHelps1", "m2s1", "m6s1"})
        EXPECT_TRUE(menus[QString::fromLatin1(on)]) << on;
    EXPECT_FALSE(menus[QStringLiteral("m1s1102")]);  // 数据恢复: nothing behind it
    EXPECT_FALSE(Conn.isOpen());                   // released on exit
    EXPECT_EQ(shell::MainWindow(), nullptr);

    // The next start finds the database and goes straight to the splash.
    CurUserName.clear();
    // A second script with its own record, so the first run's dialogs do not count. It has no
    // handler for the folder dialog, because the stored folder should make that dialog
    // unnecessary. The login uses "001" in place of the name and is accepted too.
    platform::ScriptedDialogs again;
    again.on("FrmStart", [](QDialog& splash) { pressKey(splash); });
    again.on("FrmLogin", [](QDialog& d) { logIn(d, "001", ""); });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(again.shown(), (QStringList{"FrmStart", "FrmLogin"}));
}

// The stored folder and the copied database let start-up skip the first-run dialog and reach the
// login.
TEST_F(StartupE2ETest, WrongPasswordThenCancelAtStartUpEndsTheProgram) {
    ModStart::WriteIni("Setting", "DBPath", shopFolder_, QDir(AppPath).filePath("QuorvinMateral.ini"));
    QFile::copy(TEMPLATE_DB, QDir(shopFolder_).filePath("ZQUserData.mdb"));
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmStart", [](QDialog& splash) { pressKey(splash); });
    // A wrong password shows its message and leaves the dialog open, so the same handler can go on
    // to click Cancel. The program must then end with no main window and no current user.
    dialogs.on("FrmLogin", [](QDialog& d) {
        logIn(d, "ADMIN", "guess");
        static_cast<FrmLogin&>(d).Command2->click();
    });
    EXPECT_NE(runProgram(), 0);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("您输入的密码不对,请重新输入!")});
    EXPECT_EQ(shell::MainWindow(), nullptr);
    EXPECT_EQ(CurUserName, QString());
}

// The file exists, so this is not a first run, but 4096 bytes of 'x' are not a database. The
// failure shows one message after the splash, and the login is not reached.
TEST_F(StartupE2ETest, UnreadableDatabaseShowsTheErrorAndEndsWithoutLogin) {
    ModStart::WriteIni("Setting", "DBPath", shopFolder_, QDir(AppPath).filePath("QuorvinMateral.ini"));
    const QString file = QDir(shopFolder_).filePath("ZQUserData.mdb");
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmStart", [](QDialog& splash) { pressKey(splash); });
    EXPECT_NE(runProgram(), 0);
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmStart"});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：\n\n原因：")));
    // The file is read again to show that the program did not replace or change what it could not
    // open; it might be a user's damaged data.
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray(4096, 'x'));
}

// Cancel must leave no trace: no folder is stored and no database is created, so the next start is
// a first run again.
TEST_F(StartupE2ETest, CancelAtTheFirstRunEndsBeforeTheSplash) {
    platform::ScriptedDialogs dialogs;
    dialogs.on("FrmSysSetDBPath", [](QDialog& d) { static_cast<FrmSysSetDBPath&>(d).Command2->click(); });
    EXPECT_NE(runProgram(), 0);
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmSysSetDBPath"});
    EXPECT_EQ(storedFolder(), QString());
    EXPECT_FALSE(QFile::exists(QDir(shopFolder_).filePath("ZQUserData.mdb")));
}

}  // namespace
