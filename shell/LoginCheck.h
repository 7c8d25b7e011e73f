#pragma once
#include <QString>

#include <vector>

namespace platform {
class Connection;
}

namespace shell {

// What the login reads of a user's row.
struct UserRecord {
    qint64 id = 0;
    QString userNo, userName, userBM, userPass, userQx;
};

enum class LoginResult { Ok, EmptyName, UnknownUser, WrongPassword };

struct LoginOutcome {
    LoginResult result = LoginResult::EmptyName;
    QString message;  // what the login tells the user; "" on success
    UserRecord user;  // the user found (Ok and WrongPassword)
};

// Every user, ordered by number: the login's snapshot.
std::vector<UserRecord> ReadUsers(platform::Connection& conn);

// Finds the user by number, else by name (the typed text as typed, case ignored;
// the first in number order wins) and checks the password (case ignored, blanks
// count). Changes nothing.
LoginOutcome CheckLogin(const std::vector<UserRecord>& users, const QString& typed, const QString& password);

// Makes the user the current user: department, number, name, rights, and the
// workstation tag (computer name followed by the user number).
void MakeCurrentUser(const UserRecord& user);

// After a successful login against a stored value of the older reversible form,
// stores the hash of the password instead. Returns true when it replaced it.
bool UpgradeStoredPassword(platform::Connection& conn, const UserRecord& user, const QString& password);

}  // namespace shell
