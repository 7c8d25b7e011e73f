// Start-up: the second-instance refusal, the settings and the first-run check.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// A program folder without settings, its own lock folder, and start-up forms
// that record how they were asked for.
class StartupTest : public ::testing::Test {
protected:
    // The settings file is named but not created, so a test starts as a first run unless it calls
    // writeSetting. The form callback captures this fixture, which is why TearDown has to take it
    // out again.
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && runtime_.isValid());
        AppPath = program_.path();
        IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
        DBPath.clear();
        ModStart::StartupForms forms;
        // Stands in for the folder dialog: it records the flag it was asked with and returns the
        // prepared answer. It does not change DBPath, as a real choice of folder would.
        forms.showDBPathDialog = [this](bool isInitSet) {
            dialogCalls_.push_back(isInitSet);
            return dialogAnswer_;
        };
        ModStart::SetStartupForms(forms);
    }
    // The callback must go before the fixture is destroyed, since it points into it. Conn is
    // closed here because the temporary folder holding its database is removed straight
    // afterwards, with the members.
    void TearDown() override {
        ModStart::SetStartupForms({});
        AppPath.clear();
        Conn.close();
    }
    void writeSetting(const QString& key, const QString& value) {
        ModStart::WriteIni("Setting", key, value, IniFile);
    }

    QTemporaryDir program_;
    testing_support::ScopedRuntimeFolder runtime_;
    // One entry for each time the dialog was asked for; the value is the isInitSet flag it was
    // given.
    std::vector<bool> dialogCalls_;
    // The dialog's answer: false acts as Cancel, true as OK.
    bool dialogAnswer_ = false;
};

// The unanswered dialog counts as cancelled, so LoadSettings returns false. The user id and the
// logo path are filled in all the same.
TEST_F(StartupTest, NoSettingsFileOpensTheFirstRunDialog) {
    EXPECT_FALSE(ModStart::LoadSettings());
    ASSERT_EQ(dialogCalls_.size(), 1u);
    EXPECT_TRUE(dialogCalls_.front());
    EXPECT_EQ(CurUserID, ModStart::ReadComputerName());
    EXPECT_EQ(LogoFile, QDir(AppPath).filePath("SysLogo.jpg"));
}

// The folder in DBPath exists but holds no ZQUserData.mdb, so the dialog is asked for once. Its OK
// lets start-up go on, and DBPath keeps the value read from the file.
TEST_F(StartupTest, FolderWithoutDatabaseOpensTheDialogAndOkGoesOn) {
    writeSetting("DBPath", program_.path());
    dialogAnswer_ = true;
    EXPECT_TRUE(ModStart::LoadSettings());
    EXPECT_EQ(dialogCalls_.size(), 1u);
    EXPECT_EQ(DBPath, program_.path());
}

// dialogAnswer_ is still false here, so a true result can come only from finding the database
// without asking.
TEST_F(StartupTest, ExistingDatabaseNeedsNoDialog) {
    QFile::copy(TEMPLATE_DB, QDir(program_.path()).filePath("ZQUserData.mdb"));
    writeSetting("DBPath", program_.path());
    EXPECT_TRUE(ModStart::LoadSettings());
    EXPECT_TRUE(dialogCalls_.empty());
}

// An empty DBPath must not find a database in whatever folder the program was
// started from.
TEST_F(StartupTest, EmptyFolderSettingIsAFirstRunWhereverStarted) {
    // The current folder belongs to the whole process. It is put back before the check, so that
    // later tests do not run inside a temporary folder that has been removed. A bare
    // "ZQUserData.mdb" would be found there if an empty DBPath were taken as a relative path.
    const QString before = QDir::currentPath();
    QFile::copy(TEMPLATE_DB, QDir(program_.path()).filePath("ZQUserData.mdb"));
    QDir::setCurrent(program_.path());
    writeSetting("DBPath", "");
    ModStart::LoadSettings();
    QDir::setCurrent(before);
    EXPECT_EQ(dialogCalls_.size(), 1u);
}

// The four globals are shared with other tests, so the ones set here are cleared again at the end.
TEST_F(StartupTest, SaveSettingsWritesTheCatalogueConstantAndNoPasswords) {
    writeSetting("SQLDBName", "Other");
    SQLServer = "srv";
    SQLPass = "pw";
    NetPass = "npw";
    Module1::SaveSettings();
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLDBName", IniFile), QStringLiteral("ZQ_MData"));
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLServer", IniFile), QStringLiteral("srv"));
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLPass", IniFile), QString());
    EXPECT_EQ(ModStart::ReadIni("Setting", "NetPass", IniFile), QString());
    SQLServer.clear();
    SQLPass.clear();
    NetPass.clear();
}

// `running` plays the first copy of the program by holding the lock under the name that Main asks
// for. The refusal must come before the settings are touched, so no dialog appears and no settings
// file is made. The refused start must also leave the first copy's lock held.
TEST_F(StartupTest, SecondInstanceIsRefusedBeforeAnySetting) {
    platform::SingleInstance running(QStringLiteral("fabricshop"));
    ASSERT_TRUE(running.tryAcquire());
    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
    EXPECT_NE(ModStart::Main(), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("泓岚布料店进销存已经在运行,请退出在重新打开!"));
    EXPECT_EQ(messages.last().title, QStringLiteral("警告"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogCalls_.empty());
    EXPECT_TRUE(running.isHeld());
    EXPECT_FALSE(QFile::exists(IniFile));
}

// Leaving the inner block destroys both objects. `second` did not get the lock, so the lock
// becomes free when `first` goes, and `later` can take it under the same name.
TEST_F(StartupTest, TheLockIsFreeAgainOnceTheProgramEnds) {
    {
        platform::SingleInstance first(QStringLiteral("fabricshop"));
        ASSERT_TRUE(first.tryAcquire());
        platform::SingleInstance second(QStringLiteral("fabricshop"));
        EXPECT_FALSE(second.tryAcquire());
    }
    platform::SingleInstance later(QStringLiteral("fabricshop"));
    EXPECT_TRUE(later.tryAcquire());
}

// Main has to return non-zero on Cancel. The empty list of scripted dialogs shows that neither
// splash nor login was opened after it.
TEST_F(StartupTest, CancelAtFirstRunEndsBeforeTheSplash) {
    platform::ScriptedDialogs dialogs;
    EXPECT_NE(ModStart::Main(), 0);
    EXPECT_EQ(dialogCalls_.size(), 1u);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(IniFile, QDir(program_.path()).filePath("QuorvinMateral.ini"));
}

}  // namespace
