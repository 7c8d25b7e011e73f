#include "core/Module1.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"

#include <QStringList>

namespace Module1 {

bool HasQx(const QString& token) {
    const QString t = token.trimmed();
    if (t.isEmpty() || t.startsWith(u'-')) return false;
    const QStringList held = CurUserQx.split(u'\t', Qt::SkipEmptyParts);
    for (const QString& h : held)
        if (h.trimmed().compare(t, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool HasAnyQx(const QString& token1, const QString& token2, const QString& token3) {
    return HasQx(token1) || HasQx(token2) || HasQx(token3);
}

bool DemandQx(const QString& token) {
    if (!token.isEmpty() && HasQx(token)) return true;
    platform::msgBox(QStringLiteral("对不起，您没有该操作权限！"), platform::MsgIcon::Critical,
                     platform::MsgButtons::Ok, QStringLiteral("权限"));
    return false;
}

QString AllQxString() {
    QStringList tokens;
    for (int i = 1; i <= 9; ++i) tokens << QStringLiteral("m%1-S").arg(i);
    return tokens.join(u'\t');
}

bool IsAllQx(const QString& rights) {
    return rights.trimmed().compare(AllQxString(), Qt::CaseInsensitive) == 0;
}

QString SqlStr(const QString& text) {
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString FileSizeText(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" Byte");
    if (bytes < 1048576) return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

void ShowErr(const QString& reason) {
    platform::msgBox(QStringLiteral("无法完成操作：\n\n原因：") + reason, platform::MsgIcon::Critical,
                     platform::MsgButtons::Ok, QStringLiteral("提示"));
}

void LoadSysSet() {
    platform::Recordset rs;
    rs.open("Select * from sysSet", Conn);
    if (rs.eof()) throw platform::DbError(QStringLiteral("公司预设（sysSet）中没有记录。"));
    DpSkInfo = rs.text("DpSkInfo");
    CoAddress = rs.text("CoAddress");
    CoTel = rs.text("CoTel");
    CoFax = rs.text("CoFax");
    SMIsTotal = rs.number("SMIsTotal") != 0;
    IsSPJg = rs.number("IsSPJg") != 0;
    rs.close();
    RsMaterial.open("Select * from BS_Material Order BY mSort,mName,mSpec", Conn);
}

void SaveSettings() {
    using ModStart::WriteIni;
    WriteIni("Setting", "SQLServer", SQLServer, IniFile);
    WriteIni("Setting", "SQLUser", SQLUser, IniFile);
    // Server passwords stay in memory for this run only: a settings file is
    // readable by anyone with the folder, so it never holds them.
    WriteIni("Setting", "SQLPass", QString(), IniFile);
    WriteIni("Setting", "SQLDBName", QStringLiteral("ZQ_MData"), IniFile);
    WriteIni("Setting", "PathForUpdate", PathForUpdate, IniFile);
    WriteIni("Setting", "NetUser", NetUser, IniFile);
    WriteIni("Setting", "NetPass", QString(), IniFile);
}

}  // namespace Module1
