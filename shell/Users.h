#pragma once
#include <QString>

#include <functional>

namespace platform {
class Connection;
class Recordset;
}

namespace shell {

// Only the all-rights user keeps the user list, other users' rights and other
// users' passwords. Each of these is tested when its dialog opens and again when
// it stores, so a menu state or a dialog left open never stands in for the test.
bool IsUserAdmin();
// IsUserAdmin, telling the user with the standard refusal when it is not.
bool DemandUserAdmin();

// What is said when the user worked on is no longer in the table.
inline const QString MissingUserText = QStringLiteral("数据库找不到用户!");

// The users dialog's rows: every user, by department and number.
void OpenUsers(platform::Recordset& users, platform::Connection& conn);
// Puts the recordset on the user with that ID; false when it is not there.
bool FindUser(platform::Recordset& users, qint64 id);

// What the user dialog's boxes hold.
struct UserInput {
    QString department, number, name, note;
};
// Number, name and department are stored trimmed and in upper case.
QString StoredUserText(const QString& typed);

enum class UserStatus { Done, Refused, Cancelled, EmptyNumber, EmptyName, NumberTaken, NameTaken, OwnAccount, Missing };

struct UserOutcome {
    UserStatus status = UserStatus::Done;
    QString message;  // what to tell the user ("" when done, or refused: DemandUserAdmin tells that)
    qint64 id = 0;    // the stored user
};

// Whether another user (any but `id`; 0 when adding) already has the number or
// the name, both in their stored form; the first one found decides the message.
UserOutcome CheckUnique(platform::Connection& conn, qint64 id, const QString& number, const QString& name);

// Stores a new user (isAdd) or the user the recordset stands on. Empty and
// repeated numbers and names are refused with their message. A changed name is
// carried into the user's shortcuts in the same transaction. When the logged-in
// user's own row changes, CurUserNo, CurUserName and CurUserBM follow.
UserOutcome SaveUser(platform::Recordset& users, bool isAdd, const UserInput& typed);

// Deletes the user with that ID from the table once `confirm` says yes; never
// the logged-in user's own row. Rows of other tables keep the name they hold.
UserOutcome DeleteUser(platform::Recordset& users, qint64 id, const std::function<bool()>& confirm);

// Passwords. The old password is asked unless the all-rights user sets another
// user's; nobody else may set another user's password at all.
bool MayChangePasswordOf(const QString& userNo);
bool AskOldPassword(const QString& userNo);

enum class PasswordStatus { Done, Refused, Missing, WrongOld, Mismatch };

struct PasswordOutcome {
    PasswordStatus status = PasswordStatus::Done;
    QString message;
};

// Checks the old password (when asked) and that the new one is typed the same
// twice, then stores it in the stored password form (trimmed, upper case; empty
// means no password) on that user's row only.
PasswordOutcome ChangePassword(platform::Connection& conn, const QString& userNo, const QString& oldTyped,
                               const QString& newTyped, const QString& confirmTyped);

}  // namespace shell
