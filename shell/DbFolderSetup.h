#pragma once
#include <QString>

namespace shell {

// The template every new database is copied from: Data/ZQData.mdb in the program
// folder, or in an install under share/fabricshop.
QString TemplateDatabaseFile();

// OK of the database-folder dialog. Checks the folder text (shows why it is refused),
// creates the database file there from the template when the folder has none
// (an existing database file is used as it is), and stores the folder in the
// settings file and in DBPath. True when the folder is set.
bool SetDatabaseFolder(const QString& folderText);

}  // namespace shell
