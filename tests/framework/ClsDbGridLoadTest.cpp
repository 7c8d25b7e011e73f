// Loading recordsets into grids: whole loads, one row, loads from another
// database file, and the failures of a column bound to a missing field.
#include "ClsDbGridFixture.h"

#include "core/ModStart.h"

#include <QTemporaryDir>

namespace {

using LoadGrid = BoundGridTest;

TEST_F(LoadGrid, EmptyRecordsetLeavesTheGridAsItWas) {
    wrapper->TextMatrix(1, 0, "9");
    wrapper->TextMatrix(1, 2, "旧行");
    // An entry on the deleted list shows whether the load touches more than the cells; a load that
    // finds records empties this list.
    wrapper->DelAddItem("31");
    openLines();
    // False here means only that there was nothing to load. No message appears, unlike the false
    // given for a missing field.
    EXPECT_FALSE(db.LoadGrid(rs, *wrapper, 30));
    EXPECT_EQ(wrapper->Rows(), 6);
    EXPECT_EQ(cell(1, 0), "9");
    EXPECT_EQ(cell(1, 2), "旧行");
    EXPECT_EQ(wrapper->DelCount(), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(LoadGrid, EveryRecordGetsARowThenTheEmptyRowsAskedFor) {
    const int a = addLine("棉布", 12.5, QDate(2012, 6, 26), true, "甲");
    const int b = addLine("麻布", 0, QVariant(), false);
    const int c = addLine("丝绸", 3);
    // Row 5 lies beyond the three records, so this text must go when the load adds its empty rows.
    wrapper->TextMatrix(5, 2, "旧的");
    wrapper->DelAddItem("31");
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper, 30));
    // One header row, three records and 30 empty rows make 34, so row 33 is the last.
    EXPECT_EQ(wrapper->Rows(), 34);
    EXPECT_EQ(column(0).mid(0, 4), (QStringList{QString::number(a), QString::number(b), QString::number(c), ""}));
    EXPECT_EQ(cell(5, 2), "");
    EXPECT_EQ(cell(33, 0), "");
    EXPECT_EQ(wrapper->DelCount(), 0);
    // The load walks the recordset to its end, so the tests reopen it before using it again.
    EXPECT_TRUE(rs.eof());
}

TEST_F(LoadGrid, CellsFollowTheColumnType) {
    addLine("棉布", 12.5, QDate(2012, 6, 26), true);
    addLine("麻布", 0, QVariant(), false);
    // ID 2 is the second line added, since SetUp creates the table anew for each test.
    Conn.execute("update T_Line set mCode='Y' where ID=2");
    // The column type alone does not make a yes/no value: the text "Y" is shown as it is, while
    // the numeric field in column 5 reads "是" or "不是".
    wrapper->ColType(8, "b");  // a yes/no column over a text field
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper));
    const struct {
        int row, col;
        const char* shown;
    } cases[] = {
        {1, 2, "棉布"},       {1, 3, "12.5"}, {2, 3, ""},    {1, 4, "2012/06/26"}, {2, 4, ""},
        {1, 5, "是"},         {2, 5, "不是"}, {2, 8, "Y"},   {1, 1, ""},
    };
    // Zero and Null both show as empty cells, and column 1 stays empty because no field is bound
    // to it.
    for (const auto& c : cases) EXPECT_EQ(cell(c.row, c.col), QString::fromUtf8(c.shown)) << c.row << "," << c.col;
    EXPECT_TRUE(grid->cellChecked(1, 6));
    EXPECT_FALSE(grid->cellChecked(2, 6));
    // A check box column keeps its state apart from the cell text, so code that reads the text
    // sees nothing.
    EXPECT_EQ(cell(1, 6), "");
}

TEST_F(LoadGrid, NumbersKeepSixDecimalsAndDisplayFormats) {
    addLine("甲", 1.23456789);
    addLine("乙", -2.5);
    wrapper->ShowFormat(3, "0.00");
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper));
    EXPECT_EQ(cell(1, 3), "1.23");  // 1.234568 through the column's format
    wrapper->ShowFormat(3, "");
    // With the format gone, a fresh load shows the value rounded to six decimals: 1.23456789
    // becomes 1.234568.
    ASSERT_TRUE(db.LoadGridSQL("Select * from T_Line Order by ID", *wrapper));
    EXPECT_EQ(column(3).mid(0, 2), (QStringList{"1.234568", "-2.5"}));
}

TEST_F(LoadGrid, AKeyWithoutAFieldFailsAloudOrLeavesTheCellEmpty) {
    addLine("棉布", 2, QVariant(), false, "备注");
    wrapper->colKey(7, "NoSuchField");
    openLines();
    // A missing field does not throw: LoadGrid reports it in one message box and returns false.
    EXPECT_FALSE(db.LoadGrid(rs, *wrapper));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
    EXPECT_TRUE(messages.last().text.contains("NoSuchField"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));

    messages.clear();
    openLines();
    // The last argument skips failures, so the rest of the row is still filled and the load counts
    // as done.
    EXPECT_TRUE(db.LoadGrid(rs, *wrapper, 0, true));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(cell(1, 2), "棉布");
    EXPECT_EQ(cell(1, 7), "");
}

TEST_F(LoadGrid, EmptyQueryTextGivesFalse) {
    // Empty text gives false without an exception even when failures are not skipped, unlike the
    // query on a missing table below.
    EXPECT_FALSE(db.LoadGridSQL("", *wrapper));
    EXPECT_FALSE(db.LoadGridSQLDB(Conn, "", *wrapper, 0, true));
    // A query that cannot run reaches the caller, unless failures are skipped.
    EXPECT_THROW(db.LoadGridSQL("Select * from NoTable", *wrapper), platform::DbError);
    EXPECT_FALSE(db.LoadGridSQL("Select * from NoTable", *wrapper, 0, true));
}

TEST_F(LoadGrid, ShowRsRewritesOneRowOnly) {
    const int a = addLine("棉布", 1);
    addLine("麻布", 2);
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper));
    Conn.execute("update T_Line set mName='新棉布', mNum=7 where ID=?", {a});
    // Reopening puts the recordset back on its first record, with the new values; ShowRs writes
    // that record into the row it is given.
    openLines();
    // This edit exists only in the grid and would be lost if ShowRs rewrote more than row 1.
    wrapper->TextMatrix(2, 2, "改过");
    db.ShowRs(rs, *wrapper, 1);
    EXPECT_EQ(cell(1, 2), "新棉布");
    EXPECT_EQ(cell(1, 3), "7");
    EXPECT_EQ(cell(2, 2), "改过");
    EXPECT_EQ(wrapper->Rows(), 3);
}

// Rows of another database file, as an import reads them.
class SecondSource : public BoundGridTest {
protected:
    void SetUp() override {
        BoundGridTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        other.create(dir.filePath("other.mdb"), ModStart::DatabasePassword());
        other.execute("CREATE TABLE Sheet1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 品名 TEXT, 数量 REAL, 备注 TEXT)");
        other.execute("insert into Sheet1 (品名, 数量, 备注) values ('府绸', 4.5, 'x'), ('帆布', 6, NULL)");
    }
    // The connection is closed first, because the temporary directory removes the file when the
    // fixture is destroyed.
    void TearDown() override {
        other.close();
        BoundGridTest::TearDown();
    }
    QTemporaryDir dir;
    platform::Connection other;
};

TEST_F(SecondSource, LoadGridSQLDBReadsTheOtherConnection) {
    // Columns 2 and 3 are bound to the field names of the other table; an empty key leaves its
    // column unbound.
    wrapper->ColsKey("ID,,品名,数量,,,,,");
    ASSERT_TRUE(db.LoadGridSQLDB(other, "Select * from Sheet1 Order by ID", *wrapper));
    EXPECT_EQ(column(2).mid(0, 2), (QStringList{"府绸", "帆布"}));
    EXPECT_EQ(column(3).mid(0, 2), (QStringList{"4.5", "6"}));
}

TEST_F(SecondSource, ImportRowsAppendsMappedRowsThatASaveStores) {
    const int kept = addLine("棉布", 1);
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper));
    platform::Recordset source;
    source.open("Select 品名, 数量, 备注 from Sheet1 Order by ID", other);
    RecordsetRowSource rows(source);
    // Field 0 into 品名, field 1 into 数量, field 2 into 备注.
    const int start = db.ImportRows(rows, *wrapper, {{0, 2}, {1, 3}, {2, 7}}, false);
    EXPECT_EQ(start, 2);
    // An asterisk in the ID column marks a row that is not stored yet.
    EXPECT_EQ(column(0).mid(0, 4), (QStringList{QString::number(kept), "*", "*", ""}));
    EXPECT_EQ(column(2).mid(0, 3), (QStringList{"棉布", "府绸", "帆布"}));
    EXPECT_EQ(cell(3, 7), "");  // a Null arrives empty
    EXPECT_EQ(wrapper->Rows(), 5);

    // Saving from the returned row leaves the loaded line alone. "RsID:5" gives the saved rows
    // that field value, so two rows carry 5 while the first line keeps its 1.
    ASSERT_TRUE(db.SaveGrid(rs, *wrapper, "RsID:5", start));
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(Conn.scalar("Select Count(*) from T_Line where RsID=5").toInt(), 2);
    EXPECT_EQ(Conn.scalar("Select mNum from T_Line where mName='府绸'").toDouble(), 4.5);
    // The save replaces the asterisk, so the row no longer counts as new.
    EXPECT_NE(cell(2, 0), "*");
}

TEST_F(SecondSource, ImportRowsIntoAClearedGridStartsAtTheFirstDataRow) {
    wrapper->TextMatrix(1, 0, "5");
    wrapper->TextMatrix(1, 2, "旧");
    platform::Recordset source;
    source.open("Select 品名 from Sheet1 Order by ID", other);
    RecordsetRowSource rows(source);
    // With the clearing flag set the old row goes first, and the import starts directly below the
    // header.
    EXPECT_EQ(db.ImportRows(rows, *wrapper, {{0, 2}}, true), 1);
    EXPECT_EQ(column(0).mid(0, 3), (QStringList{"*", "*", ""}));
    EXPECT_EQ(column(2).mid(0, 2), (QStringList{"府绸", "帆布"}));
}

}  // namespace
