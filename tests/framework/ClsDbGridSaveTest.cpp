// Saving grid rows: new and changed rows, the values a cell stores, set values,
// deleted rows, failing rows, and deleting the record behind a row.
#include "ClsDbGridFixture.h"

namespace {

using SaveGrid = BoundGridTest;

// Column 0 carries the row's state: a star marks a new row, a number is the ID of a stored record.
// SaveGrid replaces each star with the ID it got, so saving the same grid again updates those
// records instead of adding them twice.
TEST_F(SaveGrid, NewRowsGetTheirIdsAndASecondSaveUpdatesThem) {
    const int old = addLine("棉布", 1);
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper, 3));
    wrapper->TextMatrix(1, 3, "5");  // a changed stored row
    // The entries fill columns from 0 on: the star in column 0, nothing in column 1, 麻布 in column
    // 2 (mName) and 2 in column 3 (mNum).
    wrapper->RowTexts(2, "*,,麻布,2");
    wrapper->RowTexts(3, "*,,丝绸,3");

    // The set value goes into each saved row, the changed stored one as well as the two new ones,
    // which is why three records carry RsID 9 below.
    ASSERT_TRUE(db.SaveGrid(rs, *wrapper, "RsID:9"));
    EXPECT_EQ(lineCount(), 3);
    const int first = cell(2, 0).toInt();
    const int second = cell(3, 0).toInt();
    EXPECT_GT(first, old);
    EXPECT_GT(second, first);
    EXPECT_EQ(stored(first, "mName").toString(), "麻布");
    EXPECT_EQ(stored(old, "mNum").toDouble(), 5.0);
    EXPECT_EQ(Conn.scalar("Select Count(*) from T_Line where RsID=9").toInt(), 3);

    // Row 3 now holds its ID instead of the star, so this change must reach the existing record:
    // the count stays at 3 and the ID in the cell stays the same.
    wrapper->TextMatrix(3, 2, "真丝");
    openLines();
    ASSERT_TRUE(db.SaveGrid(rs, *wrapper, "RsID:9"));
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(stored(second, "mName").toString(), "真丝");
    EXPECT_EQ(cell(3, 0), QString::number(second));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SaveGrid, CellsStoreByTheirColumnType) {
    // Each case writes one text into one column and names what the table must hold. Text loses its
    // outer spaces and keeps its quote; an empty remark is stored as empty text, but an empty or
    // unreadable date as null and an empty number as 0. Yes/no columns hold -1 or 0, and 不是 gives
    // 0 although it contains 是.
    const struct Case {
        int col;
        const char* text;
        const char* field;
        QVariant expected;  // as the table holds it
    } cases[] = {
        {7, " O'Neil ", "Remark", "O'Neil"},
        {7, "", "Remark", ""},
        {4, "2012/6/26", "mDate", "2012-06-26"},
        {4, "abc", "mDate", QVariant()},
        {4, "", "mDate", QVariant()},
        {3, "", "mNum", 0.0},
        {3, "12.5kg", "mNum", 12.5},
        {3, "1,234.5", "mNum", 1234.5},
        {3, "-3", "mNum", -3.0},
        {5, "是", "isOk", -1},
        {5, "不是", "isOk", 0},
        {5, "否", "isOk", 0},
        {5, "1", "isOk", -1},
        {5, "-1", "isOk", -1},
        {5, "", "isOk", 0},
    };
    for (const Case& c : cases) {
        Conn.execute("delete from T_Line");
        // Clearing from row 1, column 0 drops the ID and the text left by the case before; without
        // it the earlier cell would be stored along with the new one.
        wrapper->Clear(1, 0);
        wrapper->TextMatrix(1, 0, "*");
        wrapper->TextMatrix(1, c.col, QString::fromUtf8(c.text));
        openLines();
        ASSERT_TRUE(db.SaveGrid(rs, *wrapper)) << c.text;
        const QVariant v = stored(cell(1, 0).toInt(), c.field);
        // Null needs its own branch: a null QVariant also turns into an empty string, so comparing
        // texts could not tell a null date from a stored empty text. For the rest, comparing texts
        // avoids depending on the number type the driver returns.
        if (c.expected.isNull()) EXPECT_TRUE(v.isNull()) << c.text << " gave " << v.toString().toStdString();
        else EXPECT_EQ(v.toString(), c.expected.toString()) << c.text;
    }
}

TEST_F(SaveGrid, ACheckBoxColumnStoresItsCheckMark) {
    wrapper->TextMatrix(1, 0, "*");
    wrapper->TextMatrix(2, 0, "*");
    // The mark is set through CellChecked and the cells' text is never written, so the stored -1
    // and 0 come from the check mark alone.
    wrapper->CellChecked(1, 6, true);
    wrapper->CellChecked(2, 6, false);
    openLines();
    ASSERT_TRUE(db.SaveGrid(rs, *wrapper));
    EXPECT_EQ(stored(cell(1, 0).toInt(), "isChk").toInt(), -1);
    EXPECT_EQ(stored(cell(2, 0).toInt(), "isChk").toInt(), 0);
}

TEST_F(SaveGrid, SetValuesOverrideCellsAndFieldValuesOverrideBoth) {
    // The row brings mNum 12 and a remark in column 7. The remark must lose to the set value a:b,
    // while mCode, which no cell fills here, is made from mNum through the pattern: 12 becomes
    // 0012.
    wrapper->RowTexts(1, "*,,棉布,12,,,,格子里的");
    openLines();
    // A value is cut at its first colon only; a pattern formats a field read after the others.
    ASSERT_TRUE(db.SaveGrid(rs, *wrapper, "RsID:7\tRemark:a:b", 0, false, "mCode:mNum:0000"));
    const int id = cell(1, 0).toInt();
    EXPECT_EQ(stored(id, "RsID").toInt(), 7);
    EXPECT_EQ(stored(id, "Remark").toString(), "a:b");
    EXPECT_EQ(stored(id, "mCode").toString(), "0012");
}

TEST_F(SaveGrid, EmptyRowsArePassedOverAndTheRowsAfterThemSaved) {
    wrapper->RowTexts(1, "*,,甲");
    // Row 2 stays blank between two new rows, so a save that stopped at the first empty row would
    // miss 丙.
    wrapper->RowTexts(3, "*,,丙");
    openLines();
    ASSERT_TRUE(db.SaveGrid(rs, *wrapper));
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(cell(2, 0), "");
    EXPECT_NE(cell(3, 0), "*");
    EXPECT_FALSE(db.SaveGridRow(rs, *wrapper, 2, QString()));  // nothing to store
    EXPECT_EQ(lineCount(), 2);
}

TEST_F(SaveGrid, RemovedRowsAreDeletedAndTheListEmptied) {
    const int a = addLine("甲", 1);
    const int b = addLine("乙", 2);
    const int c = addLine("丙", 3);
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper, 1));
    wrapper->Mode(1);
    grid->select(2, 2, 2, 2);  // 乙, removed as the user does
    wrapper->DelRow(2);
    wrapper->DelAddItem("999");  // no longer in the table: dropped quietly
    // Two entries: the ID of 乙, put there by DelRow, and the 999 added by hand. The records
    // themselves are deleted by the save that follows.
    ASSERT_EQ(wrapper->DelCount(), 2);

    ASSERT_TRUE(db.SaveGrid(rs, *wrapper));
    EXPECT_EQ(wrapper->DelCount(), 0);
    EXPECT_EQ(lineCount(), 2);
    EXPECT_TRUE(stored(b, "ID").isNull());
    EXPECT_FALSE(stored(a, "ID").isNull());
    EXPECT_FALSE(stored(c, "ID").isNull());
    EXPECT_TRUE(messages.shown().empty());
}

// A row fails when its record was deleted elsewhere after the grid was loaded:
// found in a recordset read before (the update finds nothing) or missing from
// one read after.
TEST_F(SaveGrid, AFailingRowIsReportedAndTheSaveGivesFalse) {
    // Both ways of meeting the missing record must end alike: one message naming row 1, and the
    // remaining rows stored.
    for (const bool readAfter : {false, true}) {
        Conn.execute("delete from T_Line");
        const int a = addLine("甲", 1);
        const int b = addLine("乙", 2);
        openLines();
        ASSERT_TRUE(db.LoadGrid(rs, *wrapper, 2));
        wrapper->TextMatrix(1, 3, "10");
        wrapper->TextMatrix(2, 3, "20");
        wrapper->RowTexts(3, "*,,丙,30");
        // This delete goes straight to the database after the grid was loaded, so row 1 still
        // shows an ID whose record is gone.
        Conn.execute("delete from T_Line where ID=?", {a});
        if (readAfter) openLines();
        messages.clear();

        EXPECT_FALSE(db.SaveGrid(rs, *wrapper)) << readAfter;
        ASSERT_EQ(messages.shown().size(), 1u) << readAfter;
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("第1行"))) << messages.last().text.toStdString();
        EXPECT_EQ(messages.last().icon, platform::MsgIcon::Critical);
        // The other rows are saved all the same.
        EXPECT_EQ(stored(b, "mNum").toDouble(), 20.0);
        EXPECT_NE(cell(3, 0), "*");
        EXPECT_EQ(lineCount(), 2);
        // The failed row keeps its old ID and is not turned into a new row, so 甲 is not added
        // again; the two records counted above are 乙 and 丙.
        EXPECT_EQ(cell(1, 0), QString::number(a));
    }
}

TEST_F(SaveGrid, SkippingFailuresStillGivesFalseButShowsNothing) {
    const int a = addLine("甲", 1);
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper));
    Conn.execute("delete from T_Line where ID=?", {a});
    // The last argument silences the message only. The result stays false, so a caller that skips
    // failures can still learn that a row was not saved.
    EXPECT_FALSE(db.SaveGrid(rs, *wrapper, QString(), 0, true));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(db.SaveGridRow(rs, *wrapper, 1, QString(), "ID", true));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SaveGrid, AFailedRowLeavesNothingPendingForTheNextRow) {
    wrapper->RowTexts(1, "*,,甲");
    wrapper->RowTexts(2, "*,,乙");
    openLines();
    // The first row's set value names no field: that row fails, the second is stored alone.
    EXPECT_FALSE(db.SaveGridRow(rs, *wrapper, 1, "NoField:1"));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(cell(1, 0), "*");
    EXPECT_TRUE(db.SaveGridRow(rs, *wrapper, 2, QString()));
    // One record holding 乙 shows that the new record begun for row 1 was dropped when its set
    // value failed, and was not written together with row 2.
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(Conn.scalar("Select mName from T_Line").toString(), "乙");
}

TEST_F(SaveGrid, SqlVariantsOpenTheirOwnRecordset) {
    EXPECT_FALSE(db.SaveGridSQL("", *wrapper));
    EXPECT_FALSE(db.SaveGridRowSQL("", *wrapper, 1, QString()));
    wrapper->RowTexts(1, "*,,甲,1");
    wrapper->RowTexts(2, "*,,乙,2");
    // The 4 in braces is bound to the question mark, and the set value gives the new rows the same
    // RsID, so the records added match the query they were saved through.
    ASSERT_TRUE(db.SaveGridSQL("Select * from T_Line where RsID=?", *wrapper, "RsID:4", QString(), {4}));
    EXPECT_EQ(Conn.scalar("Select Count(*) from T_Line where RsID=4").toInt(), 2);
    wrapper->TextMatrix(2, 2, "乙二");
    ASSERT_TRUE(db.SaveGridRowSQL("Select * from T_Line where RsID=4", *wrapper, 2, QString()));
    EXPECT_EQ(stored(cell(2, 0).toInt(), "mName").toString(), "乙二");
    // The result now tells a failed save.
    Conn.execute("delete from T_Line where mName='甲'");
    // Row 1 still carries the ID of the record just deleted, so both the whole save and the
    // single-row save must fail on it.
    wrapper->TextMatrix(1, 2, "甲二");
    EXPECT_FALSE(db.SaveGridSQL("Select * from T_Line", *wrapper));
    EXPECT_FALSE(db.SaveGridRowSQL("Select * from T_Line", *wrapper, 1, QString()));
}

// ---------------------------------------------------------------- deleting the record behind a row

using DelRsGrid = BoundGridTest;

TEST_F(DelRsGrid, DeletesRecordAndRowWithoutAskingAndRestoresTheGridSettings) {
    // Running with the question setting both on and off shows that the old value is put back; a
    // call that left a fixed value behind would fail one of the two passes.
    for (const bool ask : {true, false}) {
        Conn.execute("delete from T_Line");
        addLine("甲", 1);
        const int b = addLine("乙", 2);
        openLines();
        ASSERT_TRUE(db.LoadGrid(rs, *wrapper, 1));
        wrapper->DelShowMsgBox(ask);
        wrapper->IsDelNotEdit(false);
        wrapper->Mode(0);  // no edit right: the removal needs none
        grid->select(2, 2, 2, 2);
        messages.clear();

        ASSERT_TRUE(db.DelRsGrid(rs, *wrapper));
        EXPECT_TRUE(stored(b, "ID").isNull());
        // The row below moved up: row 1 is still 甲 and row 2 is now blank.
        EXPECT_EQ(column(2).mid(0, 2), (QStringList{"甲", ""}));
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(wrapper->DelShowMsgBox(), ask);
        EXPECT_FALSE(wrapper->IsDelNotEdit());
    }
}

TEST_F(DelRsGrid, ClosedRecordsetOrUnknownIdChangesNothing) {
    const int a = addLine("甲", 1);
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper, 1));
    grid->select(1, 2, 1, 2);
    platform::Recordset closed;
    EXPECT_FALSE(db.DelRsGrid(closed, *wrapper));
    Conn.execute("delete from T_Line");
    openLines();
    // An ID missing from an open recordset is no error: the call gives true, yet the row stays in
    // the grid. True therefore does not prove that a row was removed.
    EXPECT_TRUE(db.DelRsGrid(rs, *wrapper));
    EXPECT_EQ(cell(1, 0), QString::number(a));
    EXPECT_EQ(wrapper->Rows(), 3);
}

TEST_F(DelRsGrid, TheFormMayStillKeepTheRow) {
    const int a = addLine("甲", 1);
    openLines();
    ASSERT_TRUE(db.LoadGrid(rs, *wrapper, 1));
    // The fixture's own handler for Dels has to go first, because both handlers would write the
    // same bool reference. The new one answers false: the record is deleted all the same, but the
    // grid keeps the row and its ID.
    QObject::disconnect(allowDelete);
    QObject::connect(wrapper.get(), &clsVsGrid::Dels, wrapper.get(), [](int, bool& deled) { deled = false; });
    grid->select(1, 2, 1, 2);
    ASSERT_TRUE(db.DelRsGridSQL("Select * from T_Line", *wrapper));
    EXPECT_TRUE(stored(a, "ID").isNull());
    EXPECT_EQ(cell(1, 0), QString::number(a));
}

}  // namespace
