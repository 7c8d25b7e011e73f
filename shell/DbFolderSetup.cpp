#include "shell/DbFolderSetup.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "core/ProgramFolders.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {
namespace {

void refuse(const QString& text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, AppTitle);
}

// Copies the template under a passing name first, so a copy that fails half-way
// never leaves a broken file where the next start would take it for the database.
bool copyTemplate(const QString& target) {
    const QString source = TemplateDatabaseFile();
    if (!QFileInfo(source).isFile()) {
        Module1::ShowErr(QStringLiteral("找不到数据库模板文件“%1”。").arg(QDir::toNativeSeparators(source)));
        return false;
    }
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QFile in(source);
    if (!in.copy(partial)) {
        Module1::ShowErr(QStringLiteral("无法创建数据库文件“%1”：%2")
                             .arg(QDir::toNativeSeparators(target), in.errorString()));
        QFile::remove(partial);
        return false;
    }
    QFile out(partial);
    out.setPermissions(out.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!out.rename(target)) {
        Module1::ShowErr(QStringLiteral("无法创建数据库文件“%1”：%2")
                             .arg(QDir::toNativeSeparators(target), out.errorString()));
        QFile::remove(partial);
        return false;
    }
    return true;
}

}  // namespace

QString TemplateDatabaseFile() {
    return QDir(ModStart::ProgramFilesFolder()).filePath(QStringLiteral("Data/ZQData.mdb"));
}

bool SetDatabaseFolder(const QString& folderText) {
    if (folderText.isEmpty()) {
        refuse(QStringLiteral("请选择数据库要存放位置!"));
        return false;
    }
    if (!QFileInfo(folderText).isDir()) {
        refuse(folderText + QStringLiteral("目录路径不存在,请选择正确数据库要存放位置!"));
        return false;
    }
    // Stored whole: a relative folder would mean another place at the next start.
    const QString folder = QDir::cleanPath(QDir(folderText).absolutePath());
    const QString database = QDir(folder).filePath(QString::fromLatin1(ModStart::DatabaseFileName));
    if (!QFileInfo::exists(database) && !copyTemplate(database)) return false;
    ModStart::WriteIni(QStringLiteral("Setting"), QStringLiteral("DBPath"), folder, IniFile);
    DBPath = folder;
    return true;
}

}  // namespace shell
