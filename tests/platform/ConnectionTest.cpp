#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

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

class ConnectionTest : public testing_support::ProgramFolderTest {};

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

// Translations are kept by the whole statement text: statements that differ only in
// a literal or in case each get their own, also once the kept ones are dropped.
TEST_F(ConnectionTest, KeptTranslationsBelongToTheirOwnStatement) {
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(Conn.scalar(QStringLiteral("select 'a' & '%1' & True").arg(i)).toString(), QStringLiteral("a%1-1").arg(i));
    EXPECT_EQ(Conn.scalar("select 'a' & '0' & True").toString(), QStringLiteral("a0-1"));
    EXPECT_EQ(Conn.scalar("select \"x\" & 'y'").toString(), QStringLiteral("xy"));
    EXPECT_EQ(Conn.scalar("SELECT \"X\" & 'Y'").toString(), QStringLiteral("XY"));
}

}  // namespace
