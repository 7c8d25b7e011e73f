#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(ConnectionOpen, MissingFileFailsAndCreatesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ZQUserData.mdb");
    platform::Connection conn;
    EXPECT_THROW(conn.open(path, ModStart::DatabasePassword()), platform::DbError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(conn.isOpen());
}

struct BadFile {
    const char* name;
    QByteArray (*content)();
    const char* password;
};

QByteArray templateBytes() {
    QFile f(testing_support::templateDatabase());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
QByteArray emptyBytes() { return {}; }
QByteArray garbageBytes() { return QByteArray(4096, '\x5a'); }
QByteArray accessLikeBytes() { return QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(2048, '\0'); }
QByteArray plainSqliteBytes() {
    QTemporaryDir dir;
    const QString p = dir.filePath("plain.db");
    {
        // A file written by an engine without a key.
        sqlite3* db = nullptr;
        sqlite3_open(p.toUtf8().constData(), &db);
        sqlite3_exec(db, "create table sysSet(a); insert into sysSet values (1);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class OpenRefused : public ::testing::TestWithParam<BadFile> {};

// Whatever the reason a file cannot be opened, it is left byte for byte as it was.
TEST_P(OpenRefused, FailsWithTheErrorBoxAndLeavesTheFileUntouched) {
    QTemporaryDir dir;
    AppPath = dir.path();
    IniFile = dir.filePath("QuorvinMateral.ini");
    DBPath = dir.path();
    const QString path = ModStart::DatabaseFile();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content());
    }
    if (GetParam().password) ModStart::WriteIni("Setting", "DBPassword", GetParam().password, IniFile);
    const QByteArray before = fileDigest(path);
    platform::ScriptedMessages messages;
    EXPECT_FALSE(ModStart::OpenConn());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：\n\n原因：")));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(Conn.isOpen());
    EXPECT_EQ(fileDigest(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("ZQUserData").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefused,
    ::testing::Values(BadFile{"wrong_password", templateBytes, "not-the-password"},
                      BadFile{"empty_file", emptyBytes, nullptr},
                      BadFile{"garbage", garbageBytes, nullptr},
                      BadFile{"access_file", accessLikeBytes, nullptr},
                      BadFile{"plain_sqlite", plainSqliteBytes, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine would take an empty file for a new database; open refuses it, so no
// caller can turn the shop's file name into an empty database.
TEST(ConnectionOpen, EmptyFileIsRefusedAndStaysEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ZQUserData.mdb");
    QFile(path).open(QIODevice::WriteOnly);
    platform::Connection conn;
    try {
        conn.open(path, ModStart::DatabasePassword());
        ADD_FAILURE() << "an empty file opened";
    } catch (const platform::DbError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_FALSE(conn.isOpen());
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// Makes a file or folder refuse writing for as long as it lives. Root ignores
// permission bits, so as root the file system's immutable flag does it (which
// binds root too); where that flag cannot be set the test is skipped.
class WriteProtected {
public:
    explicit WriteProtected(const QString& path) : path_(QFile::encodeName(path)) {
        struct stat st {};
        if (::stat(path_.constData(), &st) != 0) return;
        mode_ = st.st_mode & 07777;
        if (::geteuid() != 0) {
            ok_ = ::chmod(path_.constData(), mode_ & ~0222) == 0;
            return;
        }
        ok_ = setImmutable(true);
    }
    ~WriteProtected() {
        if (!ok_) return;
        if (::geteuid() != 0) ::chmod(path_.constData(), mode_);
        else setImmutable(false);
    }
    bool ok() const { return ok_; }

private:
    bool setImmutable(bool on) {
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    QByteArray path_;
    mode_t mode_ = 0;
    bool ok_ = false;
};

class ConnectionTest : public testing_support::ProgramFolderTest {};

// A database the program cannot save into is said at start-up, naming the file
// or folder, instead of reaching the main window and failing at the first save.
TEST_F(ConnectionTest, WriteProtectedFileOrFolderIsToldAtStartup) {
    const QString file = QDir::toNativeSeparators(databaseFile());
    const struct {
        const char* kind;
        QString protect, expected;
    } cases[] = {
        {"file", databaseFile(), QStringLiteral("数据库文件“%1”是只读的，系统不能保存任何数据。").arg(file)},
        {"folder", folder(), QStringLiteral("数据库所在的文件夹“%1”不能写入，系统不能保存任何数据。")
                                 .arg(QDir::toNativeSeparators(folder()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Conn.close();
        platform::ScriptedMessages messages;
        {
            WriteProtected guard(c.protect);
            if (!guard.ok()) GTEST_SKIP() << "this file system cannot write-protect a file for this user";
            EXPECT_FALSE(ModStart::OpenConn());
        }
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.last().text.contains(c.expected)) << messages.last().text.toStdString();
        EXPECT_FALSE(Conn.isOpen());
        EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("写入检查*")}, QDir::Files).isEmpty());
    }
    EXPECT_TRUE(ModStart::OpenConn());  // writable again: opens as before
}

TEST_F(ConnectionTest, UnreadableFileIsToldWithItsPath) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file whatever its permission bits";
    Conn.close();
    ASSERT_EQ(::chmod(QFile::encodeName(databaseFile()).constData(), 0200), 0);
    platform::ScriptedMessages messages;
    EXPECT_FALSE(ModStart::OpenConn());
    ::chmod(QFile::encodeName(databaseFile()).constData(), 0600);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("没有读取数据库文件“%1”的权限").arg(databaseFile())));
}

// A damaged page is found only when it is read: the error says the database is
// damaged, names the file and points to the backup, without the engine's text or the SQL.
TEST_F(ConnectionTest, DamagedPageIsToldAsADamagedDatabase) {
    Conn.execute("Create table Filler (ID INTEGER PRIMARY KEY, T TEXT)");
    for (int i = 0; i < 400; ++i) Conn.execute("Insert into Filler (T) values (?)", {QString(200, QChar('x' + i % 3))});
    Conn.close();
    {
        QFile f(databaseFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 300);  // inside the last page, which holds Filler rows
        f.write(QByteArray(64, '\x33'));
    }
    ASSERT_TRUE(ModStart::OpenConn());
    try {
        Conn.scalar("Select Sum(Length(T)) from Filler");
        ADD_FAILURE() << "the damaged page was read without an error";
    } catch (const platform::DbError& e) {
        EXPECT_EQ(e.message(), platform::DamagedDatabaseText(databaseFile()));
        EXPECT_TRUE(e.message().contains(QStringLiteral("备份")));
        EXPECT_FALSE(e.message().contains(QStringLiteral("Filler")));
    }
    platform::Recordset rs;
    EXPECT_THROW(
        {
            try {
                rs.open(QStringLiteral("Select * from Filler"), Conn);
            } catch (const platform::DbError& e) {
                EXPECT_EQ(e.message(), platform::DamagedDatabaseText(databaseFile()));
                throw;
            }
        },
        platform::DbError);
}

TEST_F(ConnectionTest, AFailedPostingLeavesNoTrace) {
    const qlonglong before = Conn.scalar("select count(*) from SH_Stock").toLongLong();
    {
        platform::Transaction t(Conn);
        Conn.execute("insert into SH_Stock (mName,mNum) values ('全棉布',10)");
        Conn.execute("update sysSet set CoTel='123'");
        EXPECT_THROW(Conn.execute("update NoSuchTable set a=1"), platform::DbError);
    }  // not committed: rolled back
    EXPECT_EQ(Conn.scalar("select count(*) from SH_Stock").toLongLong(), before);
    EXPECT_EQ(Conn.scalar("select CoTel & '' from sysSet").toString(), QString());
    EXPECT_EQ(Conn.transactionDepth(), 0);
}

TEST_F(ConnectionTest, InnerTransactionRollsBackAlone) {
    Conn.beginTrans();
    Conn.execute("insert into BS_Base (cType,Item1) values ('计量单位','匹')");
    Conn.beginTrans();
    Conn.execute("insert into BS_Base (cType,Item1) values ('计量单位','卷')");
    Conn.rollbackTrans();
    Conn.commitTrans();
    EXPECT_EQ(Conn.scalar("select count(*) from BS_Base where Item1='匹'").toInt(), 1);
    EXPECT_EQ(Conn.scalar("select count(*) from BS_Base where Item1='卷'").toInt(), 0);
}

TEST_F(ConnectionTest, CommittedWorkIsThereForTheNextConnection) {
    {
        platform::Transaction t(Conn);
        Conn.execute("insert into BS_Base (cType,Item1) values (?,?)", {"计量单位", "O'Neil"});
        t.commit();
    }
    Conn.close();
    ASSERT_TRUE(ModStart::OpenConn());
    EXPECT_EQ(Conn.scalar("select Item1 from BS_Base where Item1 like 'O%'").toString(), "O'Neil");
}

TEST_F(ConnectionTest, KeptStatementsAreHandedOutOneAtATime) {
    const QString sql = QStringLiteral("Select count(*) From RsUser Where UserNo=?");
    sqlite3_stmt* first = Conn.acquireStatement(sql);
    sqlite3_stmt* second = Conn.acquireStatement(sql);
    EXPECT_NE(first, second) << "the kept one is out: a second copy";
    sqlite3_bind_text(first, 1, "001", -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(first), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(first, 0), 1);
    Conn.releaseStatement(second);
    Conn.releaseStatement(first);
    // Handed back reset and unbound, it is the same statement next time.
    sqlite3_stmt* again = Conn.acquireStatement(sql);
    EXPECT_EQ(again, first);
    ASSERT_EQ(sqlite3_step(again), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(again, 0), 0);
    Conn.releaseStatement(again);
    EXPECT_THROW(Conn.acquireStatement(QStringLiteral("Select nothing From nowhere")), platform::DbError);
}

// The template is built with the program's page size, and a connection opens it
// with that size: read through the engine alone, the file reads with no other.
TEST_F(ConnectionTest, TemplateHasTheProgramPageSizeAndOpensWithIt) {
    EXPECT_EQ(testing_support::cipherPageSizeOf(testing_support::templateDatabase(), ModStart::DatabasePassword()),
              platform::CipherPageSize);
    EXPECT_EQ(Conn.scalar("PRAGMA cipher_page_size").toInt(), platform::CipherPageSize);
    EXPECT_EQ(Conn.scalar("select UserName from RsUser").toString(), QStringLiteral("ADMIN"));
}

// A connection keeps the program's page cache, and large sorts go to a temporary
// file rather than to memory (the engine's own default keeps them in memory).
TEST_F(ConnectionTest, OpensWithThePageCacheAndSortsThatSpillToAFile) {
    EXPECT_LT(Conn.scalar("PRAGMA cache_size").toInt(), -2000);  // KiB, more than the engine's default
    EXPECT_EQ(Conn.scalar("PRAGMA temp_store").toInt(), 1);
}

// Translations are kept by the whole statement text: statements that differ only in
// a literal or in case each get their own, also once the kept ones are dropped.
TEST_F(ConnectionTest, KeptTranslationsBelongToTheirOwnStatement) {
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(Conn.scalar(QStringLiteral("select 'a' & '%1' & True").arg(i)).toString(), QStringLiteral("a%1-1").arg(i));
    EXPECT_EQ(Conn.scalar("select 'a' & '0' & True").toString(), QStringLiteral("a0-1"));
    EXPECT_EQ(Conn.scalar("select \"x\" & 'y'").toString(), QStringLiteral("xy"));
    EXPECT_EQ(Conn.scalar("SELECT \"X\" & 'Y'").toString(), QStringLiteral("XY"));
}

// Another workstation holding the database past the command time-out: the
// statement fails in the program's words, never with its own text, and the
// wait cursor shows while it waits, until the program next takes events.
TEST_F(ConnectionTest, ABusyDatabaseIsToldPlainlyAndShowsTheWaitCursorMeanwhile) {
    platform::Connection other;
    other.open(Conn.path(), ModStart::DatabasePassword());
    platform::Transaction holding(other);
    Conn.setCommandTimeout(1);
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"insert", [] { Conn.execute("insert into BS_Customer (cusName) values (?)", {"张三"}); }},
        {"transaction", [] { platform::Transaction t(Conn); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(QApplication::overrideCursor(), nullptr);
        try {
            c.run();
            ADD_FAILURE() << "the statement did not wait for the lock";
        } catch (const platform::DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("数据库正被其他电脑使用,请稍后再试。"));
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    Conn.setCommandTimeout(30);
}

// No error the engine reports carries the statement (it may hold what was typed).
TEST_F(ConnectionTest, AnEngineErrorKeepsItsStatementApartFromTheMessage) {
    const QString typed = QStringLiteral("abc") + QChar(0) + QStringLiteral("def'");
    const QString sql = QStringLiteral("select * from BS_Customer where cusName like '%") + typed + "%'";
    try {
        Conn.scalar(sql);
        ADD_FAILURE() << "the statement ran";
    } catch (const platform::DbError& e) {
        EXPECT_FALSE(e.message().contains("BS_Customer")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("abc")) << e.message().toStdString();
        EXPECT_EQ(e.statement(), sql);
    }
}

}  // namespace
