#pragma once
#include "platform/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_support {

// Path of the template database the build made.
QString templateDatabase();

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
