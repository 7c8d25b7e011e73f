#pragma once
#include <QString>

namespace ModStart {

// Value of a key of the settings file; "" for a missing key, section or file.
QString ReadIni(const QString& section, const QString& key, const QString& file);
// Writes a key, creating section and file as needed. Failures leave the file as it was.
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file);
// The workstation's name.
QString ReadComputerName();

// The database password: the settings key Setting/DBPassword when set, else the
// password the template database is built with.
QString DatabasePassword();
// Name of the database file inside the database folder.
inline constexpr const char* DatabaseFileName = "ZQUserData.mdb";
// Full path of the database file for the current DBPath.
QString DatabaseFile();

// Opens the one connection Conn on DBPath; shows the error box and returns false when it fails.
bool OpenConn();
// Fills the settings globals from the settings file (without the first-run dialog).
void ReadSettings();

}  // namespace ModStart
