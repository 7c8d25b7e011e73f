/*
 * Backs up the open SQLite database into a single file protected by the given password.
 * BackupDatabase checks the folder and name, asks before overwriting and shows the outcome;
 * WriteBackup does the work without dialogs and reports failure by throwing DbError. The data goes
 * first into a ".part" file beside the target, which is reopened and checked, and only then
 * renamed to the final name. Until that rename an earlier backup under the same name stays
 * untouched.
 */
#include "shell/DbBackup.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <filesystem>

namespace shell {
namespace {

void tell(const QString& text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
}

// SQLite leaves the handle null when it has no memory for one, so there is no message to read from
// it.
QString engineError(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Copies every page of the source into the keyed destination file. The copy runs
// in one step, so it is one consistent state of the database; another program's
// write lock makes it wait, as long as a statement would.
void copyPages(platform::Connection& conn, const QString& partial, const QString& password) {
    sqlite3* dest = nullptr;
    const QByteArray file = partial.toUtf8();
    if (sqlite3_open_v2(file.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString reason = engineError(dest);
        // A failed open can still leave a handle to close; its message is copied first because it
        // goes with the handle.
        sqlite3_close(dest);
        throw platform::DbError(reason);
    }
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close(db); }
    } closeDest{dest};
    // The same key and page size as the source: the engine copies encrypted pages only between equals.
    QString keyError;
    if (!platform::keyDatabase(dest, password, &keyError)) throw platform::DbError(keyError);
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", conn.handle(), "main");
    if (!backup) throw platform::DbError(engineError(dest));
    int rc = SQLITE_OK;
    // Seconds to milliseconds: a timeout of 30 gives 30000, so at most 300 sleeps of 100 ms; a
    // timeout of 0 means one try.
    const int waitMs = conn.commandTimeout() * 1000;
    for (int waited = 0;; waited += 100) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= waitMs) break;
        sqlite3_sleep(100);
    }
    // Finish must run before any throw below, because the destination cannot close with a backup
    // still open on it. It returns OK after a step that stayed busy, so rc is tested first;
    // otherwise a copy that timed out would count as complete.
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) throw platform::DbError(rc == SQLITE_OK ? engineError(dest) : QString::fromUtf8(sqlite3_errstr(rc)));
    if (finish != SQLITE_OK) throw platform::DbError(engineError(dest));
}

// Opens the copy as the program would, with the password, and checks it whole.
void proveCopy(platform::Connection& source, const QString& partial, const QString& password) {
    platform::Connection copy;
    copy.open(partial, password);
    const QString check = copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (check != QStringLiteral("ok")) throw platform::DbError(QStringLiteral("备份文件校验失败：%1").arg(check));
    // An empty database also passes the integrity check; comparing the number of schema entries
    // catches that.
    const QString objects = QStringLiteral("Select Count(*) from sqlite_master");
    if (copy.scalar(objects).toLongLong() != source.scalar(objects).toLongLong())
        throw platform::DbError(QStringLiteral("备份文件校验失败：表的数目不一致。"));
}

}  // namespace

// A second backup on the same day is proposed the same name, which leads to BackupDatabase's
// overwrite question.
QString ProposedBackupName(const QDate& day) {
    return QStringLiteral("ZQBAK") + day.toString(QStringLiteral("yyMMdd"));
}

// Compares the files themselves, so a link or another spelling of the path counts as the same
// file.
bool SameFile(const QString& a, const QString& b) {
    std::error_code error;
    if (std::filesystem::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), error))
        return true;
    // Neither exists yet (or one cannot be looked at): fall back to the path text.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void WriteBackup(platform::Connection& conn, const QString& target, const QString& password) {
    if (!conn.isOpen()) throw platform::DbError(QStringLiteral("数据库未打开"));
    if (SameFile(target, conn.path())) throw platform::DbError(QStringLiteral("备份文件不能是正在使用的数据库文件!"));
    const QString partial = target + QStringLiteral(".part");
    // Remains of an interrupted run would otherwise be opened as the destination.
    QFile::remove(partial);
    try {
        copyPages(conn, partial, password);
        proveCopy(conn, partial, password);
        std::error_code error;
        // Both names are in one folder, so the rename need not cross file systems.
        std::filesystem::rename(partial.toStdString(), target.toStdString(), error);
        if (error)
            throw platform::DbError(QStringLiteral("无法写入“%1”：%2")
                                        .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(error.message().c_str())));
    } catch (...) {
        // Unwinding has closed copyPages' handle by now, so it does not hold the file during
        // removal.
        QFile::remove(partial);
        throw;
    }
}

bool BackupDatabase(const QString& folderText, const QString& fileName) {
    const QString folder = folderText.trimmed();
    const QString name = fileName.trimmed();
    if (folder.isEmpty()) {
        tell(QStringLiteral("请选择数据备份路径!"));
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        tell(folder + QStringLiteral("目录路径不存在,请选择正确数据备份路径!"));
        return false;
    }
    if (name.isEmpty()) {
        tell(QStringLiteral("请输入备份文件名!"));
        return false;
    }
    // The name must survive cleaning unchanged; "." and ".." would point to folders.
    if (ModSub::CleanFileName(name) != name || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        tell(QStringLiteral("备份文件名不能含有 \\ / | : ? > < \" 等字符!"));
        return false;
    }
    const QString target = QDir(QDir(folder).absolutePath()).filePath(name);
    // Tested before the overwrite question, so the user is never asked to replace the live
    // database.
    if (SameFile(target, Conn.path())) {
        tell(QStringLiteral("备份文件不能是正在使用的数据库文件!"));
        return false;
    }
    if (QFileInfo::exists(target) &&
        platform::msgBox(QStringLiteral("备份文件“%1”已存在,是否覆盖?").arg(QDir::toNativeSeparators(target)),
                         platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                         QStringLiteral("提示")) != platform::MsgResult::Yes)
        return false;
    try {
        WriteBackup(Conn, target, ModStart::DatabasePassword());
    } catch (const platform::DbError& e) {
        Module1::ShowErr(QStringLiteral("数据备份失败。%1").arg(e.message()));
        return false;
    }
    tell(QStringLiteral("数据备份完成!\n%1").arg(QDir::toNativeSeparators(target)));
    return true;
}

}  // namespace shell
