#include "core/ProgramFolders.h"

#include "core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ModStart {
namespace {

const QString TemplateInFolder = QStringLiteral("Data/ZQData.mdb");

QString installedFilesFolder(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral("../share/")) +
                           QString::fromLatin1(ProgramName));
}

}  // namespace

bool IsInstalled(const QString& programFolder) {
    if (QFileInfo(QDir(programFolder).filePath(TemplateInFolder)).isFile()) return false;
    return QFileInfo(QDir(installedFilesFolder(programFolder)).filePath(TemplateInFolder)).isFile();
}

QString ProgramFilesFolder(const QString& programFolder) {
    return IsInstalled(programFolder) ? installedFilesFolder(programFolder) : programFolder;
}

QString ProgramFilesFolder() { return ProgramFilesFolder(AppPath); }

QString UserConfigFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QString::fromLatin1(ProgramName));
}

QString SettingsFolder(const QString& programFolder) {
    // An install keeps its files to itself even where its user could write them
    // (root can write anywhere); a build folder keeps today's place while it can.
    if (!IsInstalled(programFolder) && QFileInfo(programFolder).isWritable()) return programFolder;
    return UserConfigFolder();
}

QString PrepareSettingsFile(const QString& programFolder) {
    const QString name = QString::fromLatin1(SettingsFileName);
    const QString folder = SettingsFolder(programFolder);
    const QString file = QDir(folder).filePath(name);
    if (folder == programFolder) return file;
    QDir().mkpath(folder);
    const QString beside = QDir(programFolder).filePath(name);
    if (!QFileInfo::exists(file) && QFileInfo(beside).isFile() && QFile::copy(beside, file)) {
        // The copy keeps the read-only mode of an installed file; this one is written.
        QFile copy(file);
        copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return file;
}

QString WritableFolder() { return IniFile.isEmpty() ? AppPath : QFileInfo(IniFile).absolutePath(); }

QString DefaultDialogFolder(const QString& programFolder) {
    if (!programFolder.isEmpty() && !IsInstalled(programFolder) && QFileInfo(programFolder).isDir() &&
        QFileInfo(programFolder).isWritable())
        return QDir::cleanPath(programFolder);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QDir::cleanPath(documents);
    return QDir::homePath();
}

QString DefaultDialogFolder() { return DefaultDialogFolder(AppPath); }

QString DialogStartFolder(const QString& remembered) {
    const QFileInfo info(remembered);
    if (!remembered.isEmpty() && info.isAbsolute()) {
        if (info.isDir()) return QDir::cleanPath(info.absoluteFilePath());
        // A remembered file (the last export), or a folder gone since: the
        // folder that holds it, while that is still there.
        if (QFileInfo(info.absolutePath()).isDir()) return QDir::cleanPath(info.absolutePath());
    }
    return DefaultDialogFolder();
}

}  // namespace ModStart
