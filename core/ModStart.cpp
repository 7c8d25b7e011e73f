#include "core/ModStart.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QSysInfo>

namespace ModStart {
namespace {
// The one place the default database password lives; a shop that re-keys its
// database sets Setting/DBPassword in the settings file instead.
const char* const DefaultDatabasePassword = "HLbl@2026#zq";
}  // namespace

QString ReadIni(const QString& section, const QString& key, const QString& file) {
    return platform::readIniValue(section, key, file);
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file) {
    platform::writeIniValue(section, key, value, file);
}

QString ReadComputerName() {
    QString name = QSysInfo::machineHostName();
    const int nul = name.indexOf(QChar(0));
    if (nul >= 0) name.truncate(nul);
    return name.left(255);
}

QString DatabasePassword() {
    const QString configured = IniFile.isEmpty() ? QString() : ReadIni("Setting", "DBPassword", IniFile);
    return configured.isEmpty() ? QString::fromLatin1(DefaultDatabasePassword) : configured;
}

QString DatabaseFile() {
    return QDir(DBPath).filePath(QString::fromLatin1(DatabaseFileName));
}

bool OpenConn() {
    try {
        Conn.close();
        Conn.setCommandTimeout(30);
        Conn.open(DatabaseFile(), DatabasePassword());
        if (!Conn.hasTable("sysSet") || !Conn.hasTable("sysMenu") || !Conn.hasTable("RsUser")) {
            const QString path = Conn.path();
            Conn.close();
            throw platform::DbError(QStringLiteral("文件“%1”不是本系统的数据库。").arg(path));
        }
        return true;
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return false;
    }
}

void ReadSettings() {
    CurUserID = ReadComputerName();
    SQLDBName = QStringLiteral("ZQ_MData");
    SQLServer = ReadIni("Setting", "SQLServer", IniFile);
    SQLUser = ReadIni("Setting", "SQLUser", IniFile);
    SQLPass = ReadIni("Setting", "SQLPass", IniFile);
    ImageRoot.clear();
    PathForUpdate = ReadIni("Setting", "PathForUpdate", IniFile);
    NetUser = ReadIni("Setting", "NetUser", IniFile);
    NetPass = ReadIni("Setting", "NetPass", IniFile);
    LogoFile = QDir(AppPath).filePath("SysLogo.jpg");
    DBPath = ReadIni("Setting", "DBPath", IniFile);
    // The shop's name heads printed reports and exports; the settings file may name it.
    const QString defaultShop = QStringLiteral("泓岚布料店");
    ShopTitle = ReadIni("Setting", "ShopTitle", IniFile);
    ShopName = ReadIni("Setting", "ShopName", IniFile);
    if (ShopTitle.isEmpty()) ShopTitle = defaultShop;
    if (ShopName.isEmpty()) ShopName = defaultShop;
}

}  // namespace ModStart
