// The database backup: the proposed name, the refusals, and a backup that opens
// with the database password and holds what the database holds.
#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "shell/DbBackup.h"
#include "shell/FrmSysBakDB.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Backs up the program's encrypted database into a temporary folder and checks the file, the
// messages and the live database afterwards. BackupDatabase is called directly in most tests and
// through the dialog in the last one. Copies are opened with the program's password and compared
// row by row with Conn through rowsOf, while refusals are checked by comparing raw bytes before
// and after. Answers to questions must be scripted before the call that asks them.
class BackupTest : public testing_support::ProgramFolderTest {
protected:
    QString target(const QString& name = QStringLiteral("ZQBAK240501")) const {
        return QDir(backups_.path()).filePath(name);
    }
    // A file that cannot be opened gives an empty array, the same as an empty file.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every row of the tables the test changes, as text, in ID order.
    static QStringList rowsOf(platform::Connection& conn) {
        QStringList rows;
        // In SQL, joining text with NULL gives NULL, so IFNULL keeps a customer without an address
        // from losing the whole row text.
        for (const char* sql : {"Select ID || '|' || IFNULL(CusName,'') || '|' || IFNULL(Address,'') from BS_Customer",
                                "Select ID || '|' || UserNo || '|' || UserName from RsUser",
                                "Select IFNULL(CoAddress,'') || '|' || SMIsTotal from sysSet"}) {
            // Sorts by the joined text, so ID 10 comes before ID 2; that does no harm, as both
            // databases are sorted alike.
            sqlite3_stmt* stmt = conn.prepare(QString::fromLatin1(sql) + QStringLiteral(" order by 1"));
            // SQLite's text pointer is valid only until the next step or the finalize, so fromUtf8
            // copies it at once.
            while (sqlite3_step(stmt) == SQLITE_ROW)
                rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        return rows;
    }

    // Deleted with the fixture, so each test starts with an empty backup folder.
    QTemporaryDir backups_;
    platform::ScriptedMessages messages_;
};

TEST_F(BackupTest, ProposedNameIsZQBAKAndTheDate) {
    EXPECT_EQ(shell::ProposedBackupName(QDate(2012, 6, 26)), QStringLiteral("ZQBAK120626"));
    // Month and day are padded to two digits: 5 January 2031 becomes 310105.
    EXPECT_EQ(shell::ProposedBackupName(QDate(2031, 1, 5)), QStringLiteral("ZQBAK310105"));
    FrmSysBakDB dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据备份"));
    EXPECT_EQ(dialog.txtBakName->text(), shell::ProposedBackupName(QDate::currentDate()));
    EXPECT_EQ(dialog.txtDBPath->text(), QString());
}

TEST_F(BackupTest, BackupOpensWithThePasswordAndHoldsTheSameRows) {
    // The apostrophe in the address would end a quoted SQL literal, so the values are bound. It
    // must come through the backup unchanged.
    Conn.execute("Insert into BS_Customer (CusName, Address) values (?, ?)", {QStringLiteral("张三布行"), QStringLiteral("A'路")});
    Conn.execute("Insert into BS_Customer (CusName) values ('李四')");
    Conn.execute("Update sysSet set CoAddress='总店', SMIsTotal=-1");

    ASSERT_TRUE(shell::BackupDatabase(backups_.path(), QStringLiteral("ZQBAK240501")));
    EXPECT_EQ(messages_.last().text, QStringLiteral("数据备份完成!\n") + QDir::toNativeSeparators(target()));
    // The unfinished copy's name must be gone once the backup has its final name.
    EXPECT_FALSE(QFile::exists(target() + QStringLiteral(".part")));

    platform::Connection copy;
    copy.open(target(), ModStart::DatabasePassword());
    EXPECT_EQ(rowsOf(copy), rowsOf(Conn));
    EXPECT_EQ(rowsOf(copy).filter(QStringLiteral("张三布行|A'路")).size(), 1);
    // Closed first, because the same connection object is then opened again with a wrong password.
    copy.close();
    // Still keyed: without the password it is no database at all.
    EXPECT_THROW(copy.open(target(), QStringLiteral("not the password")), platform::DbError);
    EXPECT_FALSE(bytesOf(target()).contains("SQLite format 3"));
    // The copy's pages are the program's size, so the program opens it as it opens the database.
    EXPECT_EQ(testing_support::cipherPageSizeOf(target(), ModStart::DatabasePassword()), platform::CipherPageSize);
}

TEST_F(BackupTest, RefusalsSayWhyAndWriteNothing) {
    const QString missing = backups_.path() + QStringLiteral("/nowhere");
    const struct {
        QString folder, name, message;
    } cases[] = {
        {QString(), QStringLiteral("B"), QStringLiteral("请选择数据备份路径!")},
        {missing, QStringLiteral("B"), missing + QStringLiteral("目录路径不存在,请选择正确数据备份路径!")},
        {backups_.path(), QStringLiteral("  "), QStringLiteral("请输入备份文件名!")},
        {backups_.path(), QStringLiteral("../B"), QStringLiteral("备份文件名不能含有 \\ / | : ? > < \" 等字符!")},
        {AppPath, QStringLiteral("ZQUserData.mdb"), QStringLiteral("备份文件不能是正在使用的数据库文件!")},
    };
    // Taken before the refusals, since the last case names the live database itself.
    const QByteArray database = bytesOf(databaseFile());
    for (const auto& c : cases) {
        EXPECT_FALSE(shell::BackupDatabase(c.folder, c.name));
        EXPECT_EQ(messages_.last().text, c.message);
        EXPECT_EQ(messages_.last().title, QStringLiteral("提示"));
    }
    // The missing folder of the second case would lie in here, so an empty listing also proves
    // that it was not created.
    EXPECT_TRUE(QDir(backups_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_EQ(bytesOf(databaseFile()), database);
}

// The live file reached by another way than its own path: a symlinked folder,
// a symlink to the file, a hard link. The backup must not be renamed over it.
TEST_F(BackupTest, TheLiveDatabaseReachedAnotherWayIsRefused) {
    const QString live = databaseFile();
    ASSERT_TRUE(QFile::link(AppPath, backups_.filePath("linkedFolder")));
    ASSERT_TRUE(QFile::link(live, backups_.filePath("linkedFile")));
    // A hard link has no target path to resolve; only the identity of the file shows that it is
    // the live one. Hard links cannot cross file systems, so the program folder and the backup
    // folder must share one.
    ASSERT_EQ(::link(QFile::encodeName(live).constData(), QFile::encodeName(backups_.filePath("hardLink")).constData()), 0);
    const QByteArray database = bytesOf(live);
    const struct {
        QString folder, name;
    } cases[] = {
        {backups_.filePath("linkedFolder"), QStringLiteral("ZQUserData.mdb")},
        {backups_.path(), QStringLiteral("linkedFile")},
        {backups_.path(), QStringLiteral("hardLink")},
        {AppPath + QStringLiteral("/./"), QStringLiteral("ZQUserData.mdb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " " + c.name.toStdString());
        // Agrees in advance to any question about overwriting, so the refusal cannot come from a
        // declined question.
        messages_.answer(platform::MsgResult::Yes);
        EXPECT_FALSE(shell::BackupDatabase(c.folder, c.name));
        EXPECT_EQ(messages_.last().text, QStringLiteral("备份文件不能是正在使用的数据库文件!"));
        // The writing step must refuse by itself too, without the checks of BackupDatabase before
        // it.
        EXPECT_THROW(shell::WriteBackup(Conn, QDir(c.folder).filePath(c.name), ModStart::DatabasePassword()),
                     platform::DbError);
    }
    EXPECT_EQ(bytesOf(live), database);
    // The open connection still writes into the file the program opened.
    Conn.execute("Insert into BS_Customer (CusName) values ('王五')");
    // Opens the path anew. Had a backup been renamed over it, Conn would still write into the old,
    // detached file and this count would be 0.
    platform::Connection again;
    again.open(live, ModStart::DatabasePassword());
    EXPECT_EQ(again.scalar("Select Count(*) from BS_Customer where CusName='王五'").toInt(), 1);
}

TEST_F(BackupTest, AnExistingBackupIsReplacedOnlyWhenTheUserSaysSo) {
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Not a database at all, so a copy that later opens with the password must be a new file.
    old.write("older backup");
    old.close();

    messages_.answer(platform::MsgResult::No);
    EXPECT_FALSE(shell::BackupDatabase(backups_.path(), QStringLiteral("ZQBAK240501")));
    EXPECT_EQ(messages_.last().buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(bytesOf(target()), QByteArray("older backup"));

    messages_.answer(platform::MsgResult::Yes);
    EXPECT_TRUE(shell::BackupDatabase(backups_.path(), QStringLiteral("ZQBAK240501")));
    platform::Connection copy;
    copy.open(target(), ModStart::DatabasePassword());
    EXPECT_EQ(rowsOf(copy), rowsOf(Conn));
}

// A folder of the backup's name stands where the file would go: the copy cannot
// take its name, the user is told, and nothing is left behind.
TEST_F(BackupTest, FailedBackupIsReportedAndLeavesNothing) {
    ASSERT_TRUE(QDir(backups_.path()).mkpath("ZQBAK240501/inside"));
    // The name is already taken, here by a folder, so a question about replacing it is answered
    // with Yes to let the backup go on to its failure.
    messages_.answer(platform::MsgResult::Yes);
    EXPECT_FALSE(shell::BackupDatabase(backups_.path(), QStringLiteral("ZQBAK240501")));
    // Only the start is compared, because the rest of the text depends on the error.
    EXPECT_TRUE(messages_.last().text.startsWith(QStringLiteral("无法完成操作：\n\n原因：数据备份失败。")));
    EXPECT_EQ(messages_.last().icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(QFile::exists(target() + QStringLiteral(".part")));
    EXPECT_TRUE(QDir(target()).exists("inside"));
}

TEST_F(BackupTest, DialogPicksTheFolderAndBacksUp) {
    platform::ScriptedFileDialogs pickers;
    pickers.answer(backups_.path());
    FrmSysBakDB dialog;
    dialog.Command1->click();  // no folder yet
    // Rejected is also the result of a dialog that was never finished, so this only says that the
    // click did not accept it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages_.last().text, QStringLiteral("请选择数据备份路径!"));
    dialog.Command3->click();
    EXPECT_EQ(dialog.txtDBPath->text(), backups_.path());
    // Replaces the proposed name, which changes with the date, by the fixed one that target()
    // looks for.
    dialog.txtBakName->setText(QStringLiteral("ZQBAK240501"));
    dialog.Command1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    platform::Connection copy;
    copy.open(target(), ModStart::DatabasePassword());
    EXPECT_EQ(rowsOf(copy), rowsOf(Conn));
}

}  // namespace
