/*
 * Checks readIniValue and writeIniValue on real files, each in a temporary folder that is removed
 * when its test ends. Values are written by the function or laid down as raw bytes, then read back
 * by key; contents() fetches the whole file where order and line endings matter.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::readIniValue;
using platform::writeIniValue;

QString contents(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

TEST(IniFile, MissingFileSectionAndKeyReadEmpty) {
    QTemporaryDir dir;
    const QString file = dir.filePath("QuorvinMateral.ini");
    EXPECT_EQ(readIniValue("Setting", "DBPath", file), QString());
    ASSERT_TRUE(writeIniValue("Setting", "DBPath", "/srv/布料", file));
    EXPECT_EQ(readIniValue("Setting", "DBPath", file), QStringLiteral("/srv/布料"));
    EXPECT_EQ(readIniValue("Setting", "Other", file), QString());
    // DBPath exists by now, but under Setting, so the section must take part in the lookup.
    EXPECT_EQ(readIniValue("SysGrid", "DBPath", file), QString());
}

TEST(IniFile, WritesOneKeyAndKeepsEverythingElse) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.ini");
    {
        // The inner scope closes the file, so its bytes are on disk before the first write reads
        // them.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("; shop settings\r\n[Setting]\r\nDBPath=/data\r\nSQLUser=sa\r\n\r\n[SysGrid]\r\nFrmA=1,2\r\n");
    }
    ASSERT_TRUE(writeIniValue("setting", "sqluser", "admin", file));  // names ignore case
    ASSERT_TRUE(writeIniValue("Setting", "NetUser", "u1", file));
    ASSERT_TRUE(writeIniValue("Print", "FrmB", "A4", file));
    EXPECT_EQ(readIniValue("SETTING", "SQLUser", file), "admin");
    EXPECT_EQ(readIniValue("Setting", "DBPath", file), "/data");
    EXPECT_EQ(readIniValue("Setting", "NetUser", file), "u1");
    EXPECT_EQ(readIniValue("SysGrid", "FrmA", file), "1,2");
    EXPECT_EQ(readIniValue("Print", "FrmB", file), "A4");
    const QString text = contents(file);
    // contents() reads without newline translation, so this also shows that the \r\n endings
    // became \n.
    EXPECT_TRUE(text.startsWith("; shop settings\n[Setting]\n"));
    // The new key joins its own section, not the end of the file.
    EXPECT_LT(text.indexOf("NetUser=u1"), text.indexOf("[SysGrid]"));
}

TEST(IniFile, LongValuesReadWholeAndLineBreaksCannotAddKeys) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.ini");
    // 400 characters, or 1200 bytes in UTF-8.
    const QString longValue = QString("列宽").repeated(200);
    ASSERT_TRUE(writeIniValue("SysGrid", "FrmOUTStock", longValue, file));
    EXPECT_EQ(readIniValue("SysGrid", "FrmOUTStock", file), longValue);
    ASSERT_TRUE(writeIniValue("Setting", "NetUser", "x\nDBPath=/evil", file));
    // Written as it is, the break would start a second line that reads as a DBPath key.
    EXPECT_EQ(readIniValue("Setting", "DBPath", file), QString());
}

}  // namespace
