#include "tests/support/TestSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"

#include <QDir>
#include <QFile>

namespace testing_support {

QString templateDatabase() { return QStringLiteral(TEMPLATE_DB); }

void ProgramFolderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    AppPath = dir_.path();
    IniFile = QDir(AppPath).filePath("QuorvinMateral.ini");
    QDir(AppPath).mkpath("Data");
    ASSERT_TRUE(QFile::copy(templateDatabase(), QDir(AppPath).filePath("Data/ZQData.mdb")));
    DBPath = AppPath;
    ASSERT_TRUE(QFile::copy(templateDatabase(), databaseFile()));
    QFile(databaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(ModStart::OpenConn());
}

void ProgramFolderTest::TearDown() {
    RsMaterial.close();
    Conn.close();
}

QString ProgramFolderTest::databaseFile() const { return QDir(dir_.path()).filePath("ZQUserData.mdb"); }

}  // namespace testing_support
