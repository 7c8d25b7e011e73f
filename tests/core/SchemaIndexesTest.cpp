#include "core/Globals.h"
#include "core/SchemaIndexes.h"
#include "platform/Connection.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ProgramFolderTest;

bool hasIndex(const QString& name) {
    return Conn.scalar(QStringLiteral("Select Count(*) From sqlite_master Where type='index' And name=?"), {name})
               .toInt() > 0;
}

class SchemaIndexesTest : public ProgramFolderTest {};

// A database made before an index was added gets it when opened, and only once.
TEST_F(SchemaIndexesTest, AnOlderDatabaseTakesTheIndexesItLacks) {
    EXPECT_TRUE(ModStart::AddMissingIndexes(Conn).isEmpty()) << "a fresh copy of the template lacks none";
    Conn.executeScript(QStringLiteral("DROP INDEX ix_SH_Stock_StockKey; DROP INDEX ix_OUT_Stock_Sort"));
    const QStringList created = ModStart::AddMissingIndexes(Conn);
    EXPECT_TRUE(created.contains(QStringLiteral("ix_SH_Stock_StockKey"))) << created.join(u',').toStdString();
    EXPECT_TRUE(created.contains(QStringLiteral("ix_OUT_Stock_Sort"))) << created.join(u',').toStdString();
    EXPECT_TRUE(hasIndex(QStringLiteral("ix_SH_Stock_StockKey")));
    EXPECT_TRUE(ModStart::AddMissingIndexes(Conn).isEmpty());
}

// An index an older version made over fewer columns is made again as the
// program's schema has it.
TEST_F(SchemaIndexesTest, AnIndexOverOtherColumnsIsMadeAgain) {
    Conn.executeScript(QStringLiteral("DROP INDEX ix_IN_Stock_Supplier;"
                                      "CREATE INDEX ix_IN_Stock_Supplier ON IN_Stock (Supplier)"));
    EXPECT_EQ(ModStart::AddMissingIndexes(Conn), QStringList{QStringLiteral("ix_IN_Stock_Supplier")});
    const QString sql = Conn.scalar(QStringLiteral("Select sql From sqlite_master Where name='ix_IN_Stock_Supplier'"))
                            .toString();
    EXPECT_TRUE(sql.contains(QStringLiteral("mState"))) << sql.toStdString();
}

// Rows that repeat where a later version keeps numbers unique stay as they are:
// the unique index is left out and every other index is still made.
TEST_F(SchemaIndexesTest, AUniqueIndexOverRepeatedRowsIsLeftOutAndTheRestMade) {
    Conn.executeScript(QStringLiteral("DROP INDEX ix_IN_Stock_mPNo; DROP INDEX ix_IN_Stock_Supplier;"
                                      "INSERT INTO IN_Stock (mPNo, mState) VALUES ('RK1', 'IN');"
                                      "INSERT INTO IN_Stock (mPNo, mState) VALUES ('RK1', 'IN')"));
    const QStringList created = ModStart::AddMissingIndexes(Conn);
    EXPECT_FALSE(created.contains(QStringLiteral("ix_IN_Stock_mPNo")));
    EXPECT_TRUE(created.contains(QStringLiteral("ix_IN_Stock_Supplier")));
    EXPECT_EQ(Conn.scalar(QStringLiteral("Select Count(*) From IN_Stock Where mPNo='RK1'")).toInt(), 2);
}

}  // namespace
