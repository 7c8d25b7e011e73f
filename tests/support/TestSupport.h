#pragma once
#include "platform/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_support {

// Points XDG_RUNTIME_DIR (where the single-instance lock lives) at a folder of its
// own for as long as it lives, then puts the old value back.
class ScopedRuntimeFolder {
public:
    ScopedRuntimeFolder() : saved_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
    }
    ~ScopedRuntimeFolder() {
        if (saved_.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", saved_);
    }
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// Path of the template database the build made.
QString templateDatabase();

// The page size a keyed database file reads with, tried through the engine alone
// (1024, SQLCipher's default, up to 65536); 0 when it reads with none of them.
int cipherPageSizeOf(const QString& path, const QString& password);

// A program folder of its own in a temporary directory, holding a fresh copy of
// the template as the database, with the globals pointed at it and Conn open.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString folder() const { return dir_.path(); }
    QString databaseFile() const;

private:
    QTemporaryDir dir_;
};

}  // namespace testing_support
