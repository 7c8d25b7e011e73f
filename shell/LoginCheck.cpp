/*
 * Checks a login against a snapshot of the user table and makes the user who passes known to the
 * rest of the program. ReadUsers takes the snapshot and CheckLogin judges it in memory; the record
 * it returns is what MakeCurrentUser and UpgradeStoredPassword work on. Only UpgradeStoredPassword
 * writes to the database.
 */
#include "shell/LoginCheck.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "platform/Recordset.h"

namespace shell {

std::vector<UserRecord> ReadUsers(platform::Connection& conn) {
    platform::Recordset rs;
    rs.open(QStringLiteral("Select * from RsUser Order by UserNo"), conn);
    std::vector<UserRecord> users;
    for (; !rs.eof(); rs.moveNext()) {
        UserRecord u;
        u.id = rs.value(QStringLiteral("ID")).toLongLong();
        u.userNo = rs.text(QStringLiteral("UserNo"));
        u.userName = rs.text(QStringLiteral("UserName"));
        u.userBM = rs.text(QStringLiteral("UserBM"));
        u.userPass = rs.text(QStringLiteral("UserPass"));
        u.userQx = rs.text(QStringLiteral("UserQx"));
        users.push_back(u);
    }
    return users;
}

LoginOutcome CheckLogin(const std::vector<UserRecord>& users, const QString& typed, const QString& password) {
    LoginOutcome out;
    if (typed.isEmpty()) {
        out.result = LoginResult::EmptyName;
        out.message = QStringLiteral("请输入用户名或编号!");
        return out;
    }
    const UserRecord* found = nullptr;
    for (const UserRecord& u : users)
        if (u.userNo.compare(typed, Qt::CaseInsensitive) == 0) {
            found = &u;
            break;
        }
    // Names are tried only after no number in the whole list matched, so typing 12 finds the user
    // numbered 12 even when a user named 12 stands earlier.
    if (!found)
        for (const UserRecord& u : users)
            if (u.userName.compare(typed, Qt::CaseInsensitive) == 0) {
                found = &u;
                break;
            }
    if (!found) {
        out.result = LoginResult::UnknownUser;
        out.message = QStringLiteral("系统没有找到：") + typed + QStringLiteral(" 用户,请确认！");
        return out;
    }
    // Copied before the password is checked, so a WrongPassword outcome carries the user too; only
    // the result tells whether the login succeeded.
    out.user = *found;
    if (!Module1::PasswordMatches(found->userPass, password)) {
        out.result = LoginResult::WrongPassword;
        out.message = QStringLiteral("您输入的密码不对,请重新输入!");
        return out;
    }
    out.result = LoginResult::Ok;
    return out;
}

void MakeCurrentUser(const UserRecord& user) {
    CurUserBM = user.userBM;
    CurUserNo = user.userNo;
    CurUserName = user.userName;
    CurUserQx = user.userQx;
    CurUserID = ModStart::UserTag(ModStart::ReadComputerName(), user.userNo);
}

bool UpgradeStoredPassword(platform::Connection& conn, const UserRecord& user, const QString& password) {
    // An empty stored value and one that is a hash already are left as they are, so a later login
    // with the upgraded row writes nothing.
    if (user.userPass.isEmpty() || Module1::IsPasswordHash(user.userPass)) return false;
    // Only the value this login checked is replaced: a password changed meanwhile
    // on another workstation stays as it was set there.
    return conn.execute(QStringLiteral("Update RsUser Set UserPass=? Where ID=? and UserPass=?"),
                        {Module1::PasswordHash(password), user.id, user.userPass}) > 0;
}

}  // namespace shell
