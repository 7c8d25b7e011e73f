#pragma once
#include <QString>

// Where the program finds what it reads and keeps what it writes, in both of its
// layouts: the build folder (everything in build/bin) and an install
// (<prefix>/bin for the programs, <prefix>/share/fabricshop for the rest).
namespace ModStart {

// The program's name: its executable, its folder under share/ and its folder in
// the user's configuration folder (where the per-user values live too).
inline constexpr const char* ProgramName = "fabricshop";
// Name of the settings file.
inline constexpr const char* SettingsFileName = "QuorvinMateral.ini";

// True when `programFolder` is the bin/ folder of an install: it holds no
// template of its own and <prefix>/share/fabricshop holds one.
bool IsInstalled(const QString& programFolder);

// The folder holding the files the program reads at run time (Data/ZQData.mdb,
// the skin): the program folder in the build folder, share/fabricshop in an install.
QString ProgramFilesFolder(const QString& programFolder);
QString ProgramFilesFolder();  // of AppPath

// The user's configuration folder of the program: $XDG_CONFIG_HOME/fabricshop,
// else ~/.config/fabricshop.
QString UserConfigFolder();

// The folder of the settings file and of what the program writes at run time:
// the program folder when the program runs from its writable build folder, else
// the user's configuration folder.
QString SettingsFolder(const QString& programFolder);

// The settings file to use for the program in `programFolder`. Outside the
// program folder, the folder is made and a settings file found beside the
// program is copied there first (once: a file already there is kept).
QString PrepareSettingsFile(const QString& programFolder);

// The folder the program writes its own files into: the folder of IniFile, or
// AppPath while no settings file is set.
QString WritableFolder();

// Where a file or folder dialog starts when it remembers no folder: the program
// folder while the program runs from its writable build folder, else the user's
// documents folder where there is one, else the home folder. An installed
// program folder is no place for the user's files, even where root could write it.
QString DefaultDialogFolder(const QString& programFolder);
QString DefaultDialogFolder();  // of AppPath

// Where a dialog starts: the remembered folder (or the folder of a remembered
// file) while it still exists, else DefaultDialogFolder().
QString DialogStartFolder(const QString& remembered);

}  // namespace ModStart
