/*
 * Gives each test its own program folder: the template is copied into a temporary directory and
 * the global paths are set to it before the connection opens. The page size probe stands apart and
 * uses its own SQLite handles, not Conn.
 */
#include "tests/support/TestSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace testing_support {

QString templateDatabase() { return QStringLiteral(TEMPLATE_DB); }

int cipherPageSizeOf(const QString& path, const QString& password) {
    const QByteArray key = password.toUtf8();
    for (int size = 1024; size <= 65536; size *= 2) {
        sqlite3* db = nullptr;
        bool reads = false;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_key(db, key.constData(), key.size());
            const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(size);
            reads = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_close(db);
        if (reads) return size;
    }
    return 0;
}

void ProgramFolderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    AppPath = dir_.path();
    IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
    QDir(AppPath).mkpath("Data");
    ASSERT_TRUE(QFile::copy(templateDatabase(), QDir(AppPath).filePath("Data/ZQData.mdb")));
    DBPath = AppPath;
    ASSERT_TRUE(QFile::copy(templateDatabase(), databaseFile()));
    // A copy takes over the permissions of its source, so a read-only template would leave a
    // database that can't be written.
    QFile(databaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(ModStart::OpenConn());
}

// Also runs when an assertion in SetUp() failed, so Conn may not have been opened.
void ProgramFolderTest::TearDown() {
    RsMaterial.close();
    Conn.close();
}

QString ProgramFolderTest::databaseFile() const { return QDir(dir_.path()).filePath("ZQUserData.mdb"); }

}  // namespace testing_support
