// An install into a fresh prefix: the programs, the template, the desktop entry
// and the icon where they belong; the installed program starts for a new user
// with its settings in that user's configuration folder.
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "core/ProgramFolders.h"
#include "framework/clsVsGrid.h"
#include "masterdata/FrmSelImage.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/UserSettings.h"
#include "printing/FrmPreview.h"
#include "shell/FrmLogin.h"
#include "shell/FrmSysSetDBPath.h"
#include "shell/Startup.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One install for the whole suite; each test has a new user of its own.
class InstallTest : public ::testing::Test {
protected:
    // Runs once before the first test. The outcome and the log are only stored here and are judged
    // in SetUp, so the tests that depend on the install show why it failed.
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        QProcess install;
        // Puts the error output into the same stream, so the stored log has the messages in the
        // order they were written.
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                      {"--install", QStringLiteral(BUILD_DIR), "--prefix", prefix_->path()});
        install.waitForFinished(120000);
        installLog_ = QString::fromUtf8(install.readAll());
        installed_ = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    static void TearDownTestSuite() {
        // Deleting the folder object also removes the installed files from the disk.
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes looking for
        // files in a prefix that was not filled.
        ASSERT_TRUE(installed_) << installLog_.toStdString();
        ASSERT_TRUE(user_.isValid());
    }
    // Turns a path such as "bin/fabricshop" into its full path below the prefix. Usable only while
    // the suite's prefix exists, as the pointer is not checked.
    static QString installed(const QString& relative) { return QDir(prefix_->path()).filePath(relative); }

    static inline QTemporaryDir* prefix_ = nullptr;
    static inline bool installed_ = false;
    static inline QString installLog_;
    // A member and not static: the test framework builds a new object for each test, and the
    // folder disappears with it.
    QTemporaryDir user_;
};

TEST_F(InstallTest, EverythingLandsUnderThePrefixAndTheDesktopEntryValidates) {
    for (const char* program : {"bin/fabricshop", "bin/fabricshop-reader"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable());
    }
    for (const char* file : {"share/fabricshop/Data/ZQData.mdb", "share/applications/fabricshop.desktop",
                             "share/icons/hicolor/scalable/apps/fabricshop.svg"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(QFileInfo(installed(file)).isFile());
    }
    // Both functions are given the folder of the program, not the prefix. From "bin" the second
    // must find its way to "share/fabricshop" beside it, where the template was installed.
    EXPECT_TRUE(ModStart::IsInstalled(installed("bin")));
    EXPECT_EQ(ModStart::ProgramFilesFolder(installed("bin")), installed("share/fabricshop"));

    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"),
                   {installed("share/applications/fabricshop.desktop")});
    // The wait also returns false when the tool cannot be started at all, hence the hint about the
    // package.
    ASSERT_TRUE(validate.waitForFinished(30000))
        << "desktop-file-validate (package desktop-file-utils) is missing";
    const QString said = QString::fromUtf8(validate.readAll());
    EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
    // The output must be empty as well, so a remark that leaves the exit code at 0 still fails the
    // test.
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();

    QFile entry(installed("share/applications/fabricshop.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The line breaks on both sides make this match a whole line. "TryExec=fabricshop" or a
    // command with arguments after the name would not do.
    EXPECT_TRUE(text.contains("\nExec=fabricshop\n"));
    EXPECT_TRUE(text.contains("\nIcon=fabricshop\n"));
}

// A new user: the program makes its folder in the user's configuration folder and
// waits at the first-run question; nothing is written under the prefix.
TEST_F(InstallTest, InstalledProgramStartsForANewUserWithItsFolderInTheUsersConfiguration) {
    const QString config = QDir(user_.path()).filePath("config");
    // A copy of this process's environment, changed for the started program alone. Home,
    // configuration and runtime folders all point into the temporary user, so the real user's
    // settings are neither read nor written.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", user_.path());
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_RUNTIME_DIR", user_.path());
    // Lets the program open its windows on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(installed("bin/fabricshop"), {});
    ASSERT_TRUE(program.waitForStarted(60000));
    const QString folder = QDir(config).filePath("fabricshop");
    // Looks every 100 ms, at most 600 times, which makes about a minute. The loop ends early when
    // the folder appears or the program has stopped, so a crash at the start does not use up the
    // whole wait.
    for (int i = 0; i < 600 && !QDir(folder).exists() && program.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    EXPECT_TRUE(QDir(folder).exists());
    // Still running: it waits for the database folder, as a first run does.
    QThread::msleep(500);
    // A program that made its folder and then ended would pass the check above, so half a second
    // later it must still be running. Its error output is shown if it is not.
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    // Nobody answers the question it waits at, so it has to be stopped from here. The wait
    // afterwards lets it end before the temporary folders are removed.
    program.kill();
    program.waitForFinished(10000);
    EXPECT_FALSE(QFile::exists(installed("bin/QuorvinMateral.ini")));
}

}  // namespace

namespace {

// The installed layout through the first run of a new user, in this process: the
// template comes from share/fabricshop and the settings go to the user's folder.
TEST_F(InstallTest, FirstRunOfTheInstalledLayoutCopiesItsTemplateAndKeepsSettingsWithTheUser) {
    testing_support::ScopedRuntimeFolder runtime;
    // The variable belongs to the whole process, which the other tests share, so its value is kept
    // and put back at the end.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = QDir(user_.path()).filePath("config");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const QString shop = QDir(user_.path()).filePath("shop");
    QDir().mkpath(shop);
    // Pointing the program folder at the installed "bin" makes this test process behave as the
    // installed program. The settings file, database folder and user name are emptied so that Main
    // begins as on a first run.
    AppPath = installed("bin");
    IniFile.clear();
    DBPath.clear();
    CurUserName.clear();
    shell::InstallStartupForms();

    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs pickers;
    platform::ScriptedDialogs dialogs;
    // Queued before Main runs, because the folder dialog opens inside the handler below and takes
    // its answer from here.
    pickers.answer(shop);
    dialogs.on("FrmSysSetDBPath", [](QDialog& d) {
        auto& folder = static_cast<FrmSysSetDBPath&>(d);
        // The picker must come before the confirming button, which would otherwise have no folder
        // to accept.
        folder.Command3->click();  // the folder picker
        folder.Command1->click();
    });
    dialogs.on("FrmStart", [](QDialog& splash) {
        // The splash is ended by a key press, sent directly so that it is handled before this
        // handler returns.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&splash, &key);
    });
    // The login is cancelled: the program ends there.
    dialogs.on("FrmLogin", [](QDialog& d) { static_cast<FrmLogin&>(d).Command2->click(); });
    EXPECT_NE(ModStart::Main(), 0);

    // Checks the order as well as the names: the database folder is asked for before the splash,
    // and the login comes last.
    EXPECT_EQ(dialogs.shown(), (QStringList{"FrmSysSetDBPath", "FrmStart", "FrmLogin"}));
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    const QString settings = QDir(config).filePath("fabricshop/QuorvinMateral.ini");
    // The test emptied IniFile, so the path found here was worked out by Main from the
    // configuration folder. The chosen shop folder must then be readable from that same file.
    EXPECT_EQ(IniFile, settings);
    EXPECT_EQ(ModStart::ReadIni("Setting", "DBPath", settings), shop);
    // The shop folder was created empty, so the database in it can only have come from this first
    // run.
    EXPECT_TRUE(QFile::exists(QDir(shop).filePath("ZQUserData.mdb")));
    EXPECT_FALSE(QFile::exists(installed("bin/QuorvinMateral.ini")));

    // These are globals that outlive the test. The startup forms, the connection and the paths are
    // given back so that a later test does not start from this user's folder.
    ModStart::SetStartupForms({});
    Conn.close();
    AppPath.clear();
    IniFile.clear();
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

}  // namespace

namespace {

// Every file dialog of the installed program (its folder under the prefix is no
// place for the user's files) starts in the user's documents folder, or home
// where there is none, until the user chooses a folder; that one is remembered.
TEST_F(InstallTest, FileDialogsOfTheInstalledProgramStartInTheUsersFolders) {
    // HOME decides where the documents folder is looked for. It is changed for the whole process
    // and restored on the last line.
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = QDir(user_.path()).filePath("home");
    const QString documents = QDir(home).filePath("Documents");
    QDir().mkpath(documents);
    qputenv("HOME", home.toUtf8());
    AppPath = installed("bin");
    DBPath = user_.path();
    IniFile = QDir(user_.path()).filePath("QuorvinMateral.ini");
    const QString database = QDir(DBPath).filePath("ZQUserData.mdb");
    ASSERT_TRUE(QFile::copy(testing_support::templateDatabase(), database));
    // A copied file takes over the permissions of its source, so a template that is read-only
    // would give a database that cannot be written to.
    QFile(database).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(ModStart::OpenConn());
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Empties the remembered folders, one of which is stored under the name of the running program
    // and not under AppTitle. It is called first so that the dialogs have nothing to fall back on
    // but the default, and again at the end so that the folder chosen here does not reach other
    // tests.
    auto forget = [&] {
        platform::saveSetting(AppTitle, "Setting", "InitPath", QString());
        platform::saveSetting(AppTitle, "FrmSave", "SavePath", QString());
        platform::saveSetting(AppTitle, "FrmSelImage", "OpenPath", QString());
        platform::saveSetting(exe, "FrmOpen", "SavePath", QString());
    };
    forget();
    const QString picture = QDir(user_.path()).filePath("布.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture, "PNG"));
    QWidget list;
    list.setObjectName("FrmBGuest");
    auto* grid = new platform::Grid(&list);
    grid->setObjectName("vsGrid");
    clsVsGrid wrapper;
    wrapper.InitGrid(grid);

    platform::ScriptedMessages messages;
    // Every entry opens one file dialog by a different route. A new place in the program that
    // opens one should get a line here, so that its starting folder is checked with and without a
    // documents folder.
    const struct {
        const char* caller;
        std::function<void()> open;
    } callers[] = {
        {"database folder and backup", [] { Module1::SelectFolder(); }},
        {"import", [] { Module1::SelectFile("*.xls;*.xlsx;*.mdb"); }},
        {"save picture", [&] { Module1::SavePictureAs(picture, QStringLiteral("棉布")); }},
        {"export of a list or report", [&] { wrapper.toExcel(QStringLiteral("客户资料"), QStringLiteral("客户资料")); }},
        {"export of a print preview", [] { printing::FrmPreview(nullptr).ButtonClick("export"); }},
        {"picture picker", [] { FrmSelImage(nullptr).browseClicked(); }},
    };
    for (const bool withDocuments : {true, false}) {
        // The order of the two rounds matters: the documents folder is removed for the second one
        // and not made again. From then on the expected start is the home folder.
        if (!withDocuments) QDir(documents).removeRecursively();
        for (const auto& c : callers) {
            SCOPED_TRACE(std::string(c.caller) + (withDocuments ? "" : ", no documents folder"));
            // A new script for each caller makes the count of one dialog apply to that caller
            // alone. Cancelling means no folder is chosen, so nothing is remembered that would
            // shift the start of the next caller.
            platform::ScriptedFileDialogs pickers;
            pickers.cancel();
            c.open();
            ASSERT_EQ(pickers.shown().size(), 1u);
            EXPECT_EQ(pickers.last().folder, withDocuments ? documents : home);
        }
    }
    // A folder the user chose is where the next dialog starts.
    const QString shop = QDir(home).filePath("shop");
    QDir().mkpath(shop);
    // The first dialog is answered with the shop folder and the second cancelled. The second is
    // there just to show where it starts, which must now be the shop and no longer home.
    platform::ScriptedFileDialogs pickers;
    pickers.answer(shop);
    EXPECT_EQ(Module1::SelectFolder(), shop);
    pickers.cancel();
    Module1::SelectFolder();
    EXPECT_EQ(pickers.last().folder, shop);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(installed("bin/QuorvinMateral.ini")));

    forget();
    Conn.close();
    AppPath.clear();
    IniFile.clear();
    DBPath.clear();
    qputenv("HOME", savedHome);
}

}  // namespace
