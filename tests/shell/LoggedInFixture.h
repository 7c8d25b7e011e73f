#pragma once
// A program folder with the shipped administrator (number 001, all rights, no
// password) logged in; other users are added as a test needs them.
#include "core/Globals.h"
#include "platform/Connection.h"
#include "tests/support/TestSupport.h"

#include <QString>
#include <QVariantList>

class LoggedInTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        loginAs(QStringLiteral("001"));
    }
    void TearDown() override {
        CurUserName.clear();
        CurUserNo.clear();
        CurUserBM.clear();
        CurUserQx.clear();
        ProgramFolderTest::TearDown();
    }
    // Makes the user with that number the current user, as the login does.
    static void loginAs(const QString& no) {
        CurUserNo = no;
        CurUserName = Conn.scalar("Select UserName from RsUser where UserNo=?", {no}).toString();
        CurUserBM = Conn.scalar("Select UserBM from RsUser where UserNo=?", {no}).toString();
        CurUserQx = Conn.scalar("Select UserQx from RsUser where UserNo=?", {no}).toString();
    }
    static qint64 addUser(const QString& no, const QString& name, const QString& rights = QString(),
                          const QString& department = QString()) {
        Conn.execute("Insert into RsUser (UserNo, UserName, UserBM, UserPass, UserQx) values (?,?,?,'',?)",
                     {no, name, department, rights});
        return Conn.lastInsertId();
    }
    static int count(const QString& sql, const QVariantList& params = {}) {
        return Conn.scalar(sql, params).toInt();
    }
    static QString value(const QString& sql, const QVariantList& params = {}) {
        return Conn.scalar(sql, params).toString();
    }
};
