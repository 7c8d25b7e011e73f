// An install into a fresh prefix: the programs, the template, the desktop entry
// and the icon where they belong; the installed program starts for a new user
// with its settings in that user's configuration folder.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/ProgramFolders.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmLogin.h"
#include "shell/FrmSysSetDBPath.h"
#include "shell/Startup.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One install for the whole suite; each test has a new user of its own.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                      {"--install", QStringLiteral(BUILD_DIR), "--prefix", prefix_->path()});
        install.waitForFinished(120000);
        installLog_ = QString::fromUtf8(install.readAll());
        installed_ = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(installed_) << installLog_.toStdString();
        ASSERT_TRUE(user_.isValid());
    }
    static QString installed(const QString& relative) { return QDir(prefix_->path()).filePath(relative); }

    static inline QTemporaryDir* prefix_ = nullptr;
    static inline bool installed_ = false;
    static inline QString installLog_;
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
    EXPECT_TRUE(ModStart::IsInstalled(installed("bin")));
    EXPECT_EQ(ModStart::ProgramFilesFolder(installed("bin")), installed("share/fabricshop"));

    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"),
                   {installed("share/applications/fabricshop.desktop")});
    ASSERT_TRUE(validate.waitForFinished(30000))
        << "desktop-file-validate (package desktop-file-utils) is missing";
    const QString said = QString::fromUtf8(validate.readAll());
    EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();

    QFile entry(installed("share/applications/fabricshop.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("\nExec=fabricshop\n"));
    EXPECT_TRUE(text.contains("\nIcon=fabricshop\n"));
}

// A new user: the program makes its folder in the user's configuration folder and
// waits at the first-run question; nothing is written under the prefix.
TEST_F(InstallTest, InstalledProgramStartsForANewUserWithItsFolderInTheUsersConfiguration) {
    const QString config = QDir(user_.path()).filePath("config");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", user_.path());
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_RUNTIME_DIR", user_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(installed("bin/fabricshop"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString folder = QDir(config).filePath("fabricshop");
    for (int i = 0; i < 100 && !QDir(folder).exists() && program.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    EXPECT_TRUE(QDir(folder).exists());
    // Still running: it waits for the database folder, as a first run does.
    QThread::msleep(500);
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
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
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = QDir(user_.path()).filePath("config");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const QString shop = QDir(user_.path()).filePath("shop");
    QDir().mkpath(shop);
    AppPath = installed("bin");
    IniFile.clear();
    DBPath.clear();
    CurUserName.clear();
    shell::InstallStartupForms();

    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs pickers;
    platform::ScriptedDialogs dialogs;
    pickers.answer(shop);
    dialogs.on("FrmSysSetDBPath", [](QDialog& d) {
        auto& folder = static_cast<FrmSysSetDBPath&>(d);
        folder.Command3->click();  // the folder picker
        folder.Command1->click();
    });
    dialogs.on("FrmStart", [](QDialog& splash) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&splash, &key);
    });
    // The login is cancelled: the program ends there.
    dialogs.on("FrmLogin", [](QDialog& d) { static_cast<FrmLogin&>(d).Command2->click(); });
    EXPECT_NE(ModStart::Main(), 0);

    EXPECT_EQ(dialogs.shown(), (QStringList{"FrmSysSetDBPath", "FrmStart", "FrmLogin"}));
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    const QString settings = QDir(config).filePath("fabricshop/QuorvinMateral.ini");
    EXPECT_EQ(IniFile, settings);
    EXPECT_EQ(ModStart::ReadIni("Setting", "DBPath", settings), shop);
    EXPECT_TRUE(QFile::exists(QDir(shop).filePath("ZQUserData.mdb")));
    EXPECT_FALSE(QFile::exists(installed("bin/QuorvinMateral.ini")));

    ModStart::SetStartupForms({});
    Conn.close();
    AppPath.clear();
    IniFile.clear();
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

}  // namespace
