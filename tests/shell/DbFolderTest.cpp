// The database folder: refusals, a new database from the template, an existing
// one kept, the folder stored.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "shell/DbFolderSetup.h"
#include "shell/FrmSysSetDBPath.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A program folder with the template and no settings yet.
class DbFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder can fail to be created. A fatal failure in SetUp makes gtest skip the
        // test body, so nothing runs against an unusable path.
        ASSERT_TRUE(program_.isValid() && data_.isValid());
        AppPath = program_.path();
        // The settings file is named but not created, so a test can take its absence as proof that
        // no folder was stored.
        IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
        DBPath.clear();
        QDir(AppPath).mkpath("Data");
        ASSERT_TRUE(QFile::copy(TEMPLATE_DB, QDir(AppPath).filePath("Data/ZQData.mdb")));
    }
    // DBPath needs no clearing here because SetUp empties it before each test.
    void TearDown() override { AppPath.clear(); }
    QString database() const { return QDir(data_.path()).filePath("ZQUserData.mdb"); }
    QString storedFolder() const { return ModStart::ReadIni("Setting", "DBPath", IniFile); }

    // Two separate folders: one plays the installed program with template and settings, the other
    // is the place the user picks. Both are deleted with the fixture.
    QTemporaryDir program_, data_;
    platform::ScriptedMessages messages_;
};

TEST_F(DbFolderTest, RefusesEmptyAndMissingFolders) {
    // The parent exists and just the last part does not, so the refusal is about the chosen folder
    // itself.
    const QString missing = data_.path() + QStringLiteral("/nowhere");
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("请选择数据库要存放位置!")},
        {missing, missing + QStringLiteral("目录路径不存在,请选择正确数据库要存放位置!")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(shell::SetDatabaseFolder(c.text));
        EXPECT_EQ(messages_.last().text, c.message);
        EXPECT_EQ(messages_.last().title, AppTitle);
        EXPECT_EQ(messages_.last().icon, platform::MsgIcon::Information);
    }
    // Checked after both refusals: neither one may leave a settings file or a changed DBPath
    // behind.
    EXPECT_FALSE(QFile::exists(IniFile));
    EXPECT_TRUE(DBPath.isEmpty());
}

TEST_F(DbFolderTest, NewFolderGetsACopyOfTheTemplate) {
    ASSERT_TRUE(shell::SetDatabaseFolder(data_.path()));
    EXPECT_EQ(storedFolder(), data_.path());
    EXPECT_EQ(DBPath, data_.path());
    // Opening the copy with the program's password and reading the seeded user shows that it is a
    // working database, not merely a file of the right name.
    platform::Connection conn;
    conn.open(database(), ModStart::DatabasePassword());
    EXPECT_EQ(conn.scalar("Select UserName from RsUser").toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(testing_support::cipherPageSizeOf(database(), ModStart::DatabasePassword()), platform::CipherPageSize);
    // No partly written copy may stay beside the finished database.
    EXPECT_FALSE(QFile::exists(database() + QStringLiteral(".part")));
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(DbFolderTest, ExistingDatabaseIsKeptAsItIs) {
    ASSERT_TRUE(QFile::copy(TEMPLATE_DB, database()));
    // QFile::copy carries the permissions of the source over, so a read-only template would give a
    // copy that refuses the insert below.
    QFile(database()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // The inner scope destroys this connection before SetDatabaseFolder meets the file.
        platform::Connection conn;
        conn.open(database(), ModStart::DatabasePassword());
        conn.execute("Insert into RsUser (UserNo, UserName) values ('002', 'KEPT')");
    }
    ASSERT_TRUE(shell::SetDatabaseFolder(data_.path()));
    platform::Connection conn;
    conn.open(database(), ModStart::DatabasePassword());
    // The row exists in this file and not in the template, so a count of 1 proves that the
    // template was not copied over it.
    EXPECT_EQ(conn.scalar("Select Count(*) from RsUser where UserName='KEPT'").toInt(), 1);
}

TEST_F(DbFolderTest, MissingTemplateIsAnErrorAndNothingIsStored) {
    QFile::remove(QDir(AppPath).filePath("Data/ZQData.mdb"));
    EXPECT_FALSE(shell::SetDatabaseFolder(data_.path()));
    ASSERT_EQ(messages_.shown().size(), 1u);
    // Just the beginning is compared; what follows it in the message is left open.
    EXPECT_TRUE(messages_.last().text.startsWith(QStringLiteral("无法完成操作：\n\n原因：找不到数据库模板文件")));
    EXPECT_FALSE(QFile::exists(database()));
    EXPECT_FALSE(QFile::exists(IniFile));
}

TEST_F(DbFolderTest, RelativeFolderIsStoredWhole) {
    const QString before = QDir::currentPath();
    // The working directory belongs to the whole process. It is restored before the ASSERT, since
    // a failing ASSERT returns at once and would leave later tests inside a deleted folder.
    QDir::setCurrent(data_.path());
    QDir().mkpath("shop");
    const bool done = shell::SetDatabaseFolder("shop");
    QDir::setCurrent(before);
    ASSERT_TRUE(done);
    EXPECT_EQ(storedFolder(), QDir(data_.path()).filePath("shop"));
}

TEST_F(DbFolderTest, DialogPickerOkAndCancel) {
    platform::ScriptedFileDialogs pickers;
    // The answers are used up in this order: the first click on Command3 gets the folder, the
    // second gets the cancel.
    pickers.answer(data_.path());
    pickers.cancel();
    FrmSysSetDBPath dialog;
    dialog.IsInitSet = true;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置数据库位置"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    dialog.Command3->click();
    EXPECT_EQ(dialog.txtDBPath->text(), data_.path());
    dialog.Command3->click();  // a cancelled picker empties the box
    EXPECT_EQ(dialog.txtDBPath->text(), QString());
    // The refusal does not end the dialog: the same instance takes a valid folder next and is
    // accepted.
    dialog.Command1->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages_.last().text, QStringLiteral("请选择数据库要存放位置!"));
    dialog.txtDBPath->setText(data_.path());
    dialog.Command1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(database()));
}

TEST_F(DbFolderTest, DialogShowsTheCurrentFolderAndCancelChangesNothing) {
    // Must be set before the dialog is built, because the box already shows it right after
    // construction.
    DBPath = data_.path();
    FrmSysSetDBPath dialog;
    EXPECT_EQ(dialog.txtDBPath->text(), data_.path());
    // This folder exists and would be accepted, so the cancel alone keeps it from being stored.
    dialog.txtDBPath->setText(program_.path());
    dialog.Command2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(DBPath, data_.path());
    EXPECT_FALSE(QFile::exists(IniFile));
}

}  // namespace
