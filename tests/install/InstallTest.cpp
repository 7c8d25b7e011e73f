// An install into a fresh prefix: the programs, the template, the desktop entry
// and the icon where they belong; the installed program starts for a new user
// with its settings in that user's configuration folder.
#include "core/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix_.isValid() && user_.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                      {"--install", QStringLiteral(BUILD_DIR), "--prefix", prefix_.path()});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    }
    QString installed(const QString& relative) const { return QDir(prefix_.path()).filePath(relative); }

    QTemporaryDir prefix_, user_;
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
    validate.start(QStringLiteral("desktop-file-validate"), {installed("share/applications/fabricshop.desktop")});
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (package desktop-file-utils) is missing";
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
