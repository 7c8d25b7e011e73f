#pragma once
// Stands in for a second workstation whenever this program shows a box or a
// dialog: it opens its own connection to the database file with no busy wait
// and tries to take the write lock (BEGIN IMMEDIATE). While the program holds a
// write transaction that fails; every box shown then is recorded.
#include "core/ModStart.h"
#include "platform/Connection.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"

#include <QDialog>
#include <QStringList>
#include <sqlite3.h>

namespace lock_probe {

// True when another connection could take the write lock at once.
inline bool writeLockFree(const QString& databaseFile) {
    platform::Connection other;
    other.open(databaseFile, ModStart::DatabasePassword());
    other.setCommandTimeout(0);
    sqlite3_busy_timeout(other.handle(), 0);
    if (sqlite3_exec(other.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_exec(other.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return true;
}

// Answers like ScriptedMessages and records the boxes shown while locked.
class LockedMessages : public platform::ScriptedMessages {
public:
    explicit LockedMessages(QString file) : file_(std::move(file)) {}
    platform::MsgResult show(const platform::ShownMessage& message) override {
        if (!writeLockFree(file_)) whileLocked << message.text;
        return ScriptedMessages::show(message);
    }
    QStringList whileLocked;

private:
    QString file_;
};

// Drives dialogs like ScriptedDialogs and records those opened while locked.
class LockedDialogs : public platform::ScriptedDialogs {
public:
    explicit LockedDialogs(QString file) : file_(std::move(file)) {}
    int run(QDialog& dialog) override {
        if (!writeLockFree(file_)) whileLocked << dialog.objectName();
        return ScriptedDialogs::run(dialog);
    }
    QStringList whileLocked;

private:
    QString file_;
};

}  // namespace lock_probe
