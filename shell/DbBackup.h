#pragma once
#include <QDate>
#include <QString>

namespace platform {
class Connection;
}

namespace shell {

// The name the backup dialog proposes: "ZQBAK" and the day as yymmdd (ZQBAK120626).
QString ProposedBackupName(const QDate& day);

// OK of the backup dialog. Checks the folder and the name (shows why they are
// refused), asks before replacing a file of that name, writes the backup of the
// open database there and says whether it worked. True when the backup is written.
bool BackupDatabase(const QString& folderText, const QString& fileName);

// True when both names lead to one file: through a symlinked folder, a hard link
// or a different spelling of the path. Compared by device and inode.
bool SameFile(const QString& a, const QString& b);

// Writes a consistent copy of the connection's database to `target`, keyed with
// `password`, and proves it by opening it with that password and checking it. The
// copy is made under a passing name and takes the target's name only once it is
// proven, so a failure never leaves a broken file (nor harms an older one) under
// that name. Throws platform::DbError with the reason.
void WriteBackup(platform::Connection& conn, const QString& target, const QString& password);

}  // namespace shell
