/*
 * Checks how settings travel between the settings file, the program's globals and the database's
 * presets row. Each test fills one side with WriteIni, plain assignment or SQL, runs the routine
 * that carries the values across, and examines the other side. The fixture's base class supplies
 * the settings file named by IniFile and an already open Conn, which the tests use without
 * preparing them. The last test closes that connection itself, because it checks a fresh opening
 * with a different key.
 */
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QFile>

namespace {

class SettingsTest : public testing_support::ProgramFolderTest {};

// SQLDBName starts as "Other" so that reading back the constant proves it was overwritten. The
// passwords are searched for in the raw bytes of the file, which would reveal them under whatever
// key they were written.
TEST_F(SettingsTest, SaveSettingsWritesTheServerKeysButNoPasswords) {
    ModStart::WriteIni("Setting", "SQLDBName", "Other", IniFile);
    SQLServer = "srv";
    SQLUser = "sa";
    SQLPass = "secret-1";
    NetPass = "secret-2";
    PathForUpdate = "/upd";
    Module1::SaveSettings();
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLDBName", IniFile), "ZQ_MData");
    EXPECT_EQ(ModStart::ReadIni("Setting", "SQLServer", IniFile), "srv");
    EXPECT_EQ(ModStart::ReadIni("Setting", "PathForUpdate", IniFile), "/upd");
    QFile f(IniFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.contains("secret-1"));
    EXPECT_FALSE(text.contains("secret-2"));
}

TEST_F(SettingsTest, ReadSettingsFillsTheGlobals) {
    ModStart::WriteIni("Setting", "DBPath", "/srv/data", IniFile);
    ModStart::WriteIni("Setting", "NetUser", "u", IniFile);
    ModStart::ReadSettings();
    EXPECT_EQ(DBPath, "/srv/data");
    EXPECT_EQ(NetUser, "u");
    EXPECT_EQ(SQLDBName, "ZQ_MData");
    EXPECT_EQ(CurUserID, ModStart::ReadComputerName());
    EXPECT_TRUE(LogoFile.endsWith("/SysLogo.jpg"));
    EXPECT_FALSE(ShopTitle.isEmpty());
}

// The rows go in out of order. Category A comes before B, and within A 绸 sorts before 麻, so the
// recordset must stand on 绸 right after loading. CoFax was not set and reads as empty.
TEST_F(SettingsTest, LoadSysSetReadsPresetsAndOpensTheFabrics) {
    Conn.execute("update sysSet set CoAddress='上海路1号', CoTel='021-1', SMIsTotal=True, IsSPJg=False");
    Conn.execute("insert into BS_Material (mSort,mName,mSpec) values ('B','棉','2'),('A','麻','1'),('A','绸','0')");
    Module1::LoadSysSet();
    EXPECT_EQ(CoAddress, QStringLiteral("上海路1号"));
    EXPECT_EQ(CoTel, "021-1");
    EXPECT_EQ(CoFax, QString());
    EXPECT_TRUE(SMIsTotal);
    EXPECT_FALSE(IsSPJg);
    ASSERT_EQ(RsMaterial.recordCount(), 3);
    EXPECT_EQ(RsMaterial.text("mName"), QStringLiteral("绸"));  // ordered by category, name, spec
}

// Without the row there are no presets to use, so loading must throw instead of going on with
// whatever the globals held before.
TEST_F(SettingsTest, LoadSysSetFailsLoudlyWithoutAPresetsRow) {
    Conn.execute("delete from sysSet");
    EXPECT_THROW(Module1::LoadSysSet(), platform::DbError);
}

// Conn is closed first so that OpenConn has to open the file anew with the changed key. The
// failure comes back as false with one message, not as an exception.
TEST_F(SettingsTest, DatabasePasswordComesFromTheSettingWhenSet) {
    const QString builtIn = ModStart::DatabasePassword();
    EXPECT_FALSE(builtIn.isEmpty());
    ModStart::WriteIni("Setting", "DBPassword", "rekeyed", IniFile);
    EXPECT_EQ(ModStart::DatabasePassword(), "rekeyed");
    Conn.close();
    platform::ScriptedMessages messages;
    EXPECT_FALSE(ModStart::OpenConn());  // the template keeps its own key
    EXPECT_EQ(messages.shown().size(), 1u);
}

}  // namespace
