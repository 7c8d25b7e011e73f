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
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLibraryInfo>
#include <QLocale>
#include <QSysInfo>
#include <QTranslator>
#include <QTemporaryFile>
#include <QUuid>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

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

namespace {

QString firstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readLine(4096)).trimmed();
}

// The boot and the process namespace this process runs in: "boot:namespace",
// "" where the system does not tell them.
QString bootAndNamespace() {
#ifdef Q_OS_LINUX
    const QString boot = firstLine(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    char link[128] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    if (boot.isEmpty() || n <= 0) return {};
    QString space = QString::fromLatin1(link, static_cast<int>(n));
    space.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (space.isEmpty()) return {};
    return boot + u':' + space;
#else
    return {};
#endif
}

// The instant a process of this namespace started, in the system's ticks since
// boot; "" when there is no such process.
QString startInstant(qint64 pid) {
    if (pid <= 0) return {};
    const QString stat = firstLine(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name in parentheses may hold blanks: the fields after its end count from 3.
    const int end = stat.lastIndexOf(u')');
    if (end < 0) return {};
    const QStringList fields = stat.mid(end + 1).split(u' ', Qt::SkipEmptyParts);
    return fields.size() > 19 ? fields.at(19) : QString();
}

}  // namespace

QString CopyToken(qint64 pid) {
    const QString where = bootAndNamespace();
    const QString started = startInstant(pid);
    if (where.isEmpty() || started.isEmpty()) return {};
    return QStringLiteral("p:%1:%2:%3").arg(where).arg(pid).arg(started);
}

QString CopyToken() {
    static const QString token = [] {
        const QString own = CopyToken(QCoreApplication::applicationPid());
        return own.isEmpty() ? QStringLiteral("r:") + QUuid::createUuid().toString(QUuid::WithoutBraces) : own;
    }();
    return token;
}

QString ScratchTag() { return CurUserID + u'#' + CopyToken(); }

bool CopyHasEnded(const QString& scratchTag) {
    const int mark = scratchTag.lastIndexOf(u'#');
    if (mark < 0) return false;
    const QStringList parts = scratchTag.mid(mark + 1).split(u':');
    if (parts.size() != 5 || parts.at(0) != u'p') return false;
    // Another boot or namespace: this machine cannot tell whether it still runs.
    if (parts.at(1) + u':' + parts.at(2) != bootAndNamespace()) return false;
    bool ok = false;
    const qint64 pid = parts.at(3).toLongLong(&ok);
    if (!ok || pid <= 0) return false;
#ifdef Q_OS_LINUX
    // No such process at all (a process of another login is still found here,
    // even where its details are hidden).
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
#endif
    // A process of that id that started at another instant took over a freed
    // id; one whose start cannot be read may still be the copy.
    const QString started = startInstant(pid);
    return !started.isEmpty() && started != parts.at(4);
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
