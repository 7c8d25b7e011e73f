/*
 * Manages the RsUser accounts: finding, adding, changing and deleting users, and setting
 * passwords. Changes to accounts need the all-rights user, while a password may also be changed by
 * its owner. Expected failures come back as a status, some with a message to display, and database
 * errors are thrown on. SaveUser and DeleteUser work through the caller's open recordset, whereas
 * CheckUnique and ChangePassword run queries of their own. When the logged-in user's own row is
 * edited, the session globals follow.
 */
#include "shell/Users.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

namespace shell {

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

UserOutcome outcome(UserStatus status, const QString& message = QString()) {
    UserOutcome out;
    out.status = status;
    out.message = message;
    return out;
}

}  // namespace

bool IsUserAdmin() { return Module1::IsAllQx(CurUserQx); }

bool DemandUserAdmin() {
    // DemandQx with no token always refuses, with the program's one refusal message.
    return IsUserAdmin() || Module1::DemandQx(QString());
}

void OpenUsers(platform::Recordset& users, platform::Connection& conn) {
    users.open(QStringLiteral("Select * from RsUser Order by UserBm,UserNo"), conn);
}

// On success the recordset stands on the user, which callers depend on when they read or delete
// the current row. IDs of zero or less count as no user.
bool FindUser(platform::Recordset& users, qint64 id) {
    if (!users.isOpen() || id <= 0) return false;
    // Starts the search from the top, wherever earlier work left the cursor.
    users.moveFirst();
    return users.find(QStringLiteral("ID=%1").arg(id));
}

// Gives the one form in which numbers, names and departments are written: " kf01 " becomes "KF01".
QString StoredUserText(const QString& typed) { return typed.trimmed().toUpper(); }

// Looks for another user with the same number or name. The row with the given id is excluded, so a
// user does not clash with itself; SaveUser passes 0 for a new one.
UserOutcome CheckUnique(platform::Connection& conn, qint64 id, const QString& number, const QString& name) {
    const QString storedNo = StoredUserText(number);
    const QString storedName = StoredUserText(name);
    platform::Recordset rs;
    rs.open(QStringLiteral("Select ID, UserNo, UserName from RsUser where ID<>? and (UserNo=? or UserName=?) "
                           "Order by ID"),
            conn, {id, storedNo, storedName});
    if (rs.eof()) return outcome(UserStatus::Done);
    // The clash with the lowest ID is reported. If that row matches in both number and name, the
    // number is named; the message shows the text as typed, not the stored form.
    if (sameText(rs.text(QStringLiteral("UserNo")), storedNo))
        return outcome(UserStatus::NumberTaken, QStringLiteral("用户编号:") + number + QStringLiteral(" 已经存在,请重新输入!"));
    return outcome(UserStatus::NameTaken, QStringLiteral("用户名称:") + name + QStringLiteral("已经存在,请重新输入!"));
}

// In edit mode this changes the row the recordset stands on, so the caller must have positioned
// it. The checks run before anything is written.
UserOutcome SaveUser(platform::Recordset& users, bool isAdd, const UserInput& typed) {
    if (!IsUserAdmin()) return outcome(UserStatus::Refused);
    const QString number = StoredUserText(typed.number);
    const QString name = StoredUserText(typed.name);
    const QString department = StoredUserText(typed.department);
    // A user without number or name could never be found again by the login.
    if (number.isEmpty()) return outcome(UserStatus::EmptyNumber, QStringLiteral("用户编号不能为空，请输入数据!"));
    if (name.isEmpty()) return outcome(UserStatus::EmptyName, QStringLiteral("用户名称不能为空，请输入数据!"));
    if (!users.isOpen()) return outcome(UserStatus::Missing, MissingUserText);

    qint64 id = 0;
    QString oldNumber, oldName;
    if (!isAdd) {
        if (users.bof() || users.eof()) return outcome(UserStatus::Missing, MissingUserText);
        id = users.value(QStringLiteral("ID")).toLongLong();
        // The old values are taken before the row is overwritten: the number shows whether this is
        // the logged-in user, and the name finds the shortcuts.
        oldNumber = users.text(QStringLiteral("UserNo"));
        oldName = users.text(QStringLiteral("UserName"));
    }
    platform::Connection& conn = *users.connection();
    UserOutcome check = CheckUnique(conn, id, typed.number, typed.name);
    if (check.status != UserStatus::Done) return check;

    const bool own = !isAdd && sameText(oldNumber, CurUserNo);
    // Covers the shortcut rename and the user row together, so that neither is committed without
    // the other.
    platform::Transaction transaction(conn);
    // The shortcuts belong to the user by name: a renamed user keeps them.
    if (!isAdd && !oldName.isEmpty() && oldName != name)
        conn.execute(QStringLiteral("Update myMenu Set UserName=? Where UserName=?"), {name, oldName});
    if (isAdd) users.addNew();
    try {
        users.setValue(QStringLiteral("UserBM"), department);
        users.setValue(QStringLiteral("UserNo"), number);
        users.setValue(QStringLiteral("UserName"), name);
        users.setValue(QStringLiteral("ReadMe"), typed.note);
        users.update();
    } catch (const platform::DbError&) {
        // Clears the pending edit or new row so the caller's recordset can be used again.
        users.cancelUpdate();
        throw;
    }
    transaction.commit();

    UserOutcome done = outcome(UserStatus::Done);
    // Read back after the update because id is still 0 for a new user.
    done.id = users.value(QStringLiteral("ID")).toLongLong();
    // Runs after the commit, so a failed save leaves the session with its old number, name and
    // department.
    if (own) {
        CurUserNo = number;
        CurUserName = name;
        CurUserBM = department;
    }
    return done;
}

// An empty confirm function skips the question and deletes at once. The user's own account is
// turned down before the question is asked.
UserOutcome DeleteUser(platform::Recordset& users, qint64 id, const std::function<bool()>& confirm) {
    if (!IsUserAdmin()) return outcome(UserStatus::Refused);
    if (!FindUser(users, id)) return outcome(UserStatus::Missing, MissingUserText);
    if (sameText(users.text(QStringLiteral("UserNo")), CurUserNo))
        return outcome(UserStatus::OwnAccount, QStringLiteral("不能删除您的帐号!"));
    if (confirm && !confirm()) return outcome(UserStatus::Cancelled);
    // The answer may have taken a while: stand on the user again before deleting.
    if (!FindUser(users, id)) return outcome(UserStatus::Missing, MissingUserText);
    users.deleteCurrent();
    UserOutcome done = outcome(UserStatus::Done);
    done.id = id;
    return done;
}

bool MayChangePasswordOf(const QString& userNo) { return sameText(userNo, CurUserNo) || IsUserAdmin(); }

// False only when the all-rights user changes somebody else's password. For their own, the old one
// is asked for too.
bool AskOldPassword(const QString& userNo) { return !(IsUserAdmin() && !sameText(userNo, CurUserNo)); }

// Checks permission, then the user, the old password and the match of the new pair; the first
// failure returns and nothing is written.
PasswordOutcome ChangePassword(platform::Connection& conn, const QString& userNo, const QString& oldTyped,
                               const QString& newTyped, const QString& confirmTyped) {
    PasswordOutcome out;
    if (!MayChangePasswordOf(userNo)) {
        out.status = PasswordStatus::Refused;
        return out;
    }
    platform::Recordset rs;
    rs.open(QStringLiteral("Select ID, UserPass from RsUser where UserNo=? Order by ID"), conn, {userNo});
    if (rs.eof()) {
        out.status = PasswordStatus::Missing;
        out.message = MissingUserText;
        return out;
    }
    if (AskOldPassword(userNo) && !Module1::PasswordMatches(rs.text(QStringLiteral("UserPass")), oldTyped)) {
        out.status = PasswordStatus::WrongOld;
        out.message = QStringLiteral("旧密码输入有误!");
        return out;
    }
    if (newTyped != confirmTyped) {
        out.status = PasswordStatus::Mismatch;
        out.message = QStringLiteral("两次输入的新密码不一致,请重新输入!");
        return out;
    }
    // A new password of blanks alone is stored as empty text, unhashed. Otherwise the text is
    // hashed as typed, so blanks around it count.
    const QString stored = newTyped.trimmed().isEmpty() ? QString() : Module1::PasswordHash(newTyped);
    // Updates by the ID just read, so exactly the row whose old password was compared is changed.
    conn.execute(QStringLiteral("Update RsUser Set UserPass=? Where ID=?"),
                 {stored, rs.value(QStringLiteral("ID")).toLongLong()});
    out.message = QStringLiteral("设置密码成功!");
    return out;
}

}  // namespace shell
