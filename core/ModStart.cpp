#include "core/ModStart.h"

#include "core/FormHelpers.h"
#include "core/FrmStart.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/ProgramFolders.h"
#include "core/SchemaIndexes.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSysInfo>
#include <QTranslator>
#include <QTemporaryFile>

namespace ModStart {
namespace {
// The one place the default database password lives; a shop that re-keys its
// database sets Setting/DBPassword in the settings file instead.
const char* const DefaultDatabasePassword = "HLbl@2026#zq";

StartupForms& installedForms() {
    static StartupForms forms;
    return forms;
}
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

QString UserTag(const QString& computerName, const QString& userNo) {
    QString name = computerName;
    name.replace(u'%', QStringLiteral("%25")).replace(u'/', QStringLiteral("%2F"));
    return name + u'/' + userNo;
}

QString DatabasePassword() {
    const QString configured = IniFile.isEmpty() ? QString() : ReadIni("Setting", "DBPassword", IniFile);
    return configured.isEmpty() ? QString::fromLatin1(DefaultDatabasePassword) : configured;
}

QString DatabaseFile() {
    return QDir(DBPath).filePath(QString::fromLatin1(DatabaseFileName));
}

QString WriteProblem(const QString& databaseFile, bool openedReadOnly) {
    const QFileInfo file(databaseFile);
    if (openedReadOnly || !file.isWritable())
        return QStringLiteral("数据库文件“%1”是只读的，系统不能保存任何数据。请取消该文件的只读属性或检查它的写入权限。")
            .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    // Every save writes a journal file beside the database; a folder that takes
    // no new file makes every save fail.
    QTemporaryFile probe(QDir(file.absolutePath()).filePath(QStringLiteral("写入检查XXXXXX")));
    if (!probe.open())
        return QStringLiteral("数据库所在的文件夹“%1”不能写入，系统不能保存任何数据。请检查该文件夹的写入权限。")
            .arg(QDir::toNativeSeparators(file.absolutePath()));
    return {};
}

bool OpenConn() {
    try {
        Conn.close();
        Conn.setCommandTimeout(30);
        platform::setBusyWaitHook(&clsMouse::UntilIdle);
        Conn.open(DatabaseFile(), DatabasePassword());
        if (!Conn.hasTable("sysSet") || !Conn.hasTable("sysMenu") || !Conn.hasTable("RsUser")) {
            const QString path = Conn.path();
            Conn.close();
            throw platform::DbError(QStringLiteral("文件“%1”不是本系统的数据库。").arg(path));
        }
        // Said now, not by the engine's English text at the first save.
        if (const QString problem = WriteProblem(Conn.path(), Conn.isReadOnly()); !problem.isEmpty()) {
            Conn.close();
            throw platform::DbError(problem);
        }
        AddMissingIndexes(Conn);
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
    LogoFile = QDir(WritableFolder()).filePath("SysLogo.jpg");
    DBPath = ReadIni("Setting", "DBPath", IniFile);
    // The name stored in the presets (once loaded) wins over the settings file's.
    Module1::SetShopName(CoName);
}

void SetStartupForms(StartupForms forms) { installedForms() = std::move(forms); }

const StartupForms& Forms() { return installedForms(); }

bool LoadSettings() {
    ReadSettings();
    // An empty DBPath names no folder: it would point into whatever folder the
    // program happens to be started from, so it counts as a first run.
    if (!DBPath.isEmpty() && QFileInfo(DatabaseFile()).isFile()) return true;
    if (!Forms().showDBPathDialog) return false;
    return Forms().showDBPathDialog(true);
}

bool LoadQtTranslations() {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

QString AlreadyRunningText() { return AppTitle + QStringLiteral("已经在运行,请退出在重新打开!"); }

int Main() {
    if (AppPath.isEmpty()) AppPath = QCoreApplication::applicationDirPath();
    LoadQtTranslations();
    platform::SingleInstance instance(QStringLiteral("fabricshop"));
    if (!instance.tryAcquire()) {
        platform::msgBox(AlreadyRunningText(), platform::MsgIcon::Exclamation, platform::MsgButtons::Ok,
                         QStringLiteral("警告"));
        return 1;
    }
    // The program ends when the main window closes, never because the dialogs of
    // start-up happened to be the last windows open for a moment.
    QApplication::setQuitOnLastWindowClosed(false);
    SqlQuoteDates = false;
    SqlServerMode = false;
    IniFile = PrepareSettingsFile(AppPath);
    if (!LoadSettings()) return 1;
    {
        FrmStart splash;
        if (platform::showModal(splash) != QDialog::Accepted) {
            Conn.close();
            return 1;
        }
    }
    // The main window is open; the program runs until it closes.
    return QApplication::exec();
}

}  // namespace ModStart
