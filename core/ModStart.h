#pragma once
#include <QString>

#include <functional>

namespace ModStart {

// Value of a key of the settings file; "" for a missing key, section or file.
QString ReadIni(const QString& section, const QString& key, const QString& file);
// Writes a key, creating section and file as needed. Failures leave the file as it was.
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file);
// The workstation's name.
QString ReadComputerName();
// CurUserID after a login: the workstation's name, "/" and the user number. The
// name has its own "%" and "/" escaped, so no two workstations and users can
// ever share a tag (as "PC1"+"23" and "PC12"+"3" would without the separator).
QString UserTag(const QString& computerName, const QString& userNo);

// What tells this running copy of the program from every other one, on this
// machine or another: the machine's boot, the process's namespace, its id and
// the instant it started ("p:boot:namespace:pid:start"); a random token where
// the system does not tell these.
QString CopyToken();
// The token of another process of this machine by its id ("" when it is not
// running or cannot be read).
QString CopyToken(qint64 pid);
// The tag of this copy's fine-code scratch rows: CurUserID, "#" and the copy's
// token. Shops log in as one user on several workstations (and one workstation
// may run several copies): keyed by the user alone, one copy's 新建 or save
// would take or clear another's unsaved rolls.
QString ScratchTag();
// True only when the tag's copy has provably ended: it ran on this boot of this
// machine, in this process namespace, and no process of its id started at its
// instant is running. A copy of another machine or boot, an older tag without a
// token, or a random token is never taken for ended.
bool CopyHasEnded(const QString& scratchTag);

// The database password: the settings key Setting/DBPassword when set, else the
// password the template database is built with.
QString DatabasePassword();
// Name of the database file inside the database folder.
inline constexpr const char* DatabaseFileName = "ZQUserData.mdb";
// Full path of the database file for the current DBPath.
QString DatabaseFile();

// Why the program could not save into the database file (the file or its folder
// is write-protected), in the program's words naming the file; "" when it can.
QString WriteProblem(const QString& databaseFile, bool openedReadOnly);
// Opens the one connection Conn on DBPath; shows the error box and returns false when it fails.
bool OpenConn();
// Fills the settings globals from the settings file (without the first-run dialog).
void ReadSettings();

// The windows start-up shows that belong to the main-window layer, which installs
// them before Main runs (start-up itself sits below that layer).
struct StartupForms {
    // The database-folder dialog; true when it closed with a folder set (OK).
    std::function<bool(bool isInitSet)> showDBPathDialog;
    // The login; it sets the current user only on success.
    std::function<void(bool isLogin)> showLogin;
    // Creates, loads and shows the main window; throws platform::DbError when its
    // load fails (the window is then gone again).
    std::function<void()> showMainWindow;
};
void SetStartupForms(StartupForms forms);
const StartupForms& Forms();

// Fills the settings globals and makes sure there is a database file: when there
// is none in DBPath the database-folder dialog opens in first-run mode. False when
// that dialog was cancelled, which ends the program.
bool LoadSettings();

// Installs Qt's own Chinese texts (the buttons of message boxes, the file dialogs,
// a text box's context menu) on the application. True when they were found.
bool LoadQtTranslations();

// The message of a refused second start.
QString AlreadyRunningText();

// The program: refuses a second instance, reads the settings (first run: the
// database folder), shows the splash, the login and the main window, and runs
// until the main window closes. Returns the process exit code.
int Main();

}  // namespace ModStart
