// Rows and columns added, inserted and removed, the deleted-ID list, row copy and
// table paste, and the clipboard block.
#include "GridFixture.h"

#include <QApplication>
#include <QClipboard>

namespace {

// A grid of four data rows with the IDs 12, "*", 15 and "", in edit mode.
class GridRows : public GridFixture {
protected:
    // The two recording signals are connected after the rows are filled, so dels and edits start
    // empty and hold what the test itself causes. Mode(1) comes first because deleting with DelRow
    // and pasting are refused in a read-only grid.
    void SetUp() override {
        GridFixture::SetUp();
        configureDocumentGrid(6);
        wrapper->Mode(1);
        // Switches the question before a deletion off, so DelRow can run without anyone there to
        // answer.
        wrapper->DelShowMsgBox(false);
        const char* ids[] = {"12", "*", "15", ""};
        for (int r = 1; r <= 4; ++r) {
            wrapper->TextMatrix(r, 0, ids[r - 1]);
            wrapper->TextMatrix(r, 2, QStringLiteral("R%1").arg(r));
        }
        QObject::connect(wrapper.get(), &clsVsGrid::Dels, wrapper.get(), [this](int id, bool& deled) {
            dels << id;
            deled = true;
        });
        QObject::connect(wrapper.get(), &clsVsGrid::EditGrid, wrapper.get(),
                         [this](const QString& text, int row, int col) {
                             edits << QStringLiteral("%1,%2:%3").arg(row).arg(col).arg(text);
                         });
        show();
    }
    // Row 0 holds the captions and is left out, so entry i of the list is row i + 1.
    QStringList column(int col) const {
        QStringList texts;
        for (int r = 1; r < wrapper->Rows(); ++r) texts << wrapper->TextMatrix(r, col);
        return texts;
    }
    QList<int> dels;
    QStringList edits;
};

TEST_F(GridRows, DelRowRecordsOnlyStoredIds) {
    struct Case {
        int row;
        const char* id;
        int nID;
        const char* recorded;  // "" when nothing goes on the list
    };
    // Dels is given the leading number of the ID, or 0 where there is none, but the list takes
    // just a whole, non-zero number. "12abc" shows the difference: the signal says 12 and nothing
    // is recorded. A "*" marks a row not yet stored, so there is nothing to delete from the table.
    const Case cases[] = {
        {2, "*", 0, ""}, {1, "12", 12, "12"}, {1, "0", 0, ""}, {1, "abc", 0, ""}, {1, "12abc", 12, ""},
    };
    for (const Case& c : cases) {
        // Starts each case with no data and an empty deleted-ID list; the counts expected below
        // are those of a single deletion.
        wrapper->Clear(1, 0);
        dels.clear();
        wrapper->TextMatrix(1, 0, "12");
        wrapper->TextMatrix(2, 0, "*");
        wrapper->TextMatrix(c.row, 0, c.id);
        grid->select(c.row, 3, c.row, 3);
        wrapper->DelRow(c.row);
        EXPECT_EQ(dels, QList<int>{c.nID}) << c.id;
        EXPECT_EQ(wrapper->DelItem(1), c.recorded) << c.id;
        EXPECT_EQ(wrapper->DelCount(), QString(c.recorded).isEmpty() ? 0 : 1) << c.id;
    }
}

TEST_F(GridRows, DelRowRefusesEmptyRowsAndReadOnlyGrids) {
    // Row 4 has the text R4 in column 2 but no ID, and it is the ID that decides whether a row
    // counts as empty.
    grid->select(4, 3, 4, 3);
    wrapper->DelRow(4);
    EXPECT_TRUE(dels.isEmpty());
    wrapper->Mode(0);
    grid->select(1, 3, 1, 3);
    wrapper->DelRow(1);
    EXPECT_TRUE(dels.isEmpty());
    // Unlike DelRow, this call deletes in a read-only grid too. The checks below make sure it
    // leaves both settings as they were.
    wrapper->DelRowNotMsg(1);
    EXPECT_EQ(dels, QList<int>{12});
    EXPECT_FALSE(wrapper->IsDelNotEdit());
    EXPECT_FALSE(wrapper->DelShowMsgBox());
}

TEST_F(GridRows, DeletingTheOnlyDataRowLeavesAnEmptyRow) {
    // Cuts the grid down to the caption row and row 1.
    wrapper->Rows(2);
    grid->select(1, 3, 1, 3);
    wrapper->DelRow(1);
    // The count stays at 2: the grid never loses its last data row, so there is still a row to
    // type into. The captions in row 0 are untouched and the ID is recorded as usual.
    EXPECT_EQ(wrapper->Rows(), 2);
    EXPECT_EQ(wrapper->TextMatrix(1, 0), "");
    EXPECT_EQ(wrapper->TextMatrix(0, 2), "单据号");
    EXPECT_EQ(wrapper->DelItem(1), "12");
}

TEST_F(GridRows, DeletedIdsKeepTheirOrderUntilClearedOrASave) {
    // Row 3 goes first, so row 1 has not moved when its turn comes. The list counts from 1 and
    // keeps the order of deletion, not that of the rows.
    grid->select(3, 3, 3, 3);
    wrapper->DelRow(3);
    grid->select(1, 3, 1, 3);
    wrapper->DelRow(1);
    EXPECT_EQ(wrapper->DelItem(1), "15");
    EXPECT_EQ(wrapper->DelItem(2), "12");
    wrapper->DelAddItem("33");
    wrapper->DelAddItem("x); delete from IN_Stock; --");
    wrapper->DelAddItem("-4");
    // Two deleted rows and "33" make three. The other two texts are not plain digits and are
    // dropped without a word.
    EXPECT_EQ(wrapper->DelCount(), 3);
    EXPECT_EQ(wrapper->DelItem(3), "33");
    wrapper->DelClear();
    EXPECT_EQ(wrapper->DelCount(), 0);
}

TEST_F(GridRows, DelAllRowsRemovesDataRowsDownToTheFirstEmptyOne) {
    wrapper->DelAllRows();
    // Rows 1 to 3 are removed, but the "*" of row 2 leaves no entry, so two IDs are recorded for
    // three rows.
    EXPECT_EQ(wrapper->DelCount(), 2);
    EXPECT_EQ(wrapper->DelItem(1), "12");
    EXPECT_EQ(wrapper->DelItem(2), "15");
    // Six rows less three: the captions, then the old rows 4 and 5, both without an ID.
    EXPECT_EQ(wrapper->Rows(), 3);
    EXPECT_EQ(column(0), (QStringList{"", ""}));
}

TEST_F(GridRows, RowsAreAppendedAndInsertedWithTheirNumbers) {
    QStringList events;
    QObject::connect(wrapper.get(), &clsVsGrid::InsertRowBefore, wrapper.get(),
                     [&](bool add, int row) { events << QStringLiteral("before %1 %2").arg(add).arg(row); });
    QObject::connect(wrapper.get(), &clsVsGrid::InsertRowLast, wrapper.get(),
                     [&](bool add, int row) { events << QStringLiteral("last %1 %2").arg(add).arg(row); });
    wrapper->SetColSymbol(1);
    wrapper->AddRow();
    EXPECT_EQ(wrapper->Rows(), 7);
    EXPECT_EQ(wrapper->TextMatrix(6, 1), "6");
    wrapper->InsertRow(2);
    EXPECT_EQ(wrapper->Rows(), 8);
    // The blank row takes position 2, and the old row 2 with its "*" moves down to 3.
    EXPECT_EQ(column(0).mid(0, 4), (QStringList{"12", "", "*", "15"}));
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The flag is 1 for an appended row and 0 for an inserted one. For AddRow both events name row
    // 5, the last row before the call, although the new row is 6.
    EXPECT_EQ(events, (QStringList{"before 1 5", "last 1 5", "before 0 2", "last 0 2"}));
}

// Row numbers are made when read: a written text replaces one, a cleared cell
// stays empty, and rows added later get theirs.
TEST_F(GridRows, RowNumbersShowUntilOverwrittenOrCleared) {
    wrapper->SetColSymbol(1);
    EXPECT_EQ(wrapper->TextMatrix(3, 1), "3");
    wrapper->TextMatrix(3, 1, "x");
    EXPECT_EQ(wrapper->TextMatrix(3, 1), "x");
    // Clearing is not the same as never having been written: an untouched cell shows its number, a
    // cleared one stays blank.
    grid->clearText(4, 1, 4, 1);
    EXPECT_EQ(wrapper->TextMatrix(4, 1), "");
    wrapper->Rows(9);
    EXPECT_EQ(wrapper->TextMatrix(8, 1), "8");
    EXPECT_EQ(wrapper->TextMatrix(3, 2), "R3");
}

TEST_F(GridRows, LastRowFindsTheFirstFreeRowOrMakesOne) {
    // Rows 1 to 3 have an ID and row 4 has none, so row 4 is free despite its text in column 2.
    EXPECT_EQ(wrapper->LastRow(false), 4);
    for (int r = 4; r <= 5; ++r) wrapper->TextMatrix(r, 0, "*");
    // With every row taken, false returns the last row, which is in use, and adds nothing. A
    // caller that means to write a new line has to pass true, which appends row 6.
    EXPECT_EQ(wrapper->LastRow(false), 5);
    EXPECT_EQ(wrapper->Rows(), 6);
    EXPECT_EQ(wrapper->LastRow(true), 6);
    EXPECT_EQ(wrapper->Rows(), 7);
}

TEST_F(GridRows, ColumnsAreInsertedAndRemovedWithTheirKeysAndLetters) {
    QStringList events;
    QObject::connect(wrapper.get(), &clsVsGrid::InsertColBefore, wrapper.get(),
                     [&](bool add, int col) { events << QStringLiteral("ins %1 %2").arg(add).arg(col); });
    QObject::connect(wrapper.get(), &clsVsGrid::DelColBefore, wrapper.get(),
                     [&](int col) { events << QStringLiteral("del %1").arg(col); });
    // Beyond the last column nothing is inserted, yet InsertColBefore is still raised; it heads
    // the events compared at the end.
    wrapper->InsertCol(99);
    EXPECT_EQ(wrapper->Cols(), 10);
    wrapper->InsertCol(3);
    EXPECT_EQ(wrapper->Cols(), 11);
    EXPECT_EQ(wrapper->TextMatrix(0, 4), "订单号");
    EXPECT_EQ(wrapper->TextMatrix(0, 3), "");
    EXPECT_EQ(wrapper->colKey(4), "mPNO");
    // The new column has no caption but takes over the key of the column it pushed right, so mPNO
    // stands twice until column 3 is deleted.
    EXPECT_EQ(wrapper->colKey(3), "mPNO");
    EXPECT_EQ(wrapper->ColType(10), "c");
    EXPECT_EQ(wrapper->ColsKey(), "ID,,ID,mPNO,mPNO,Supplier,MakeMan,MakeDate,AuditingMan,AuditingDate,mState");

    wrapper->ShowFormat(5, "0000");
    wrapper->DelCol(3);
    EXPECT_EQ(wrapper->Cols(), 10);
    EXPECT_EQ(wrapper->ColsKey(), "ID,,ID,mPNO,Supplier,MakeMan,MakeDate,AuditingMan,AuditingDate,mState");
    // The format was set on column 5 and moved to 4 when column 3 went. Keys, types and formats
    // have to shift together, or a column would show its texts by its neighbour's rules.
    EXPECT_EQ(wrapper->ShowFormat(4), "0000");
    EXPECT_EQ(wrapper->ColTypeList(), "n,,c,c,c,c,d,c,d,c");

    wrapper->TextMatrix(1, 3, "data3");
    wrapper->TextMatrix(1, 4, "data4");
    // Unlike DelCol this moves the captions left but leaves the data where it was: "data3" stays
    // in column 3, now under the caption that stood over column 4.
    wrapper->DelColItem(3);
    EXPECT_EQ(wrapper->TextMatrix(0, 3), "供应商");
    EXPECT_EQ(wrapper->TextMatrix(1, 3), "data3");
    wrapper->AddCol();
    EXPECT_EQ(wrapper->Cols(), 10);
    EXPECT_EQ(wrapper->ColType(9), "");
    // DelCol and DelColItem raise the same event. AddCol reports 8, the last column before the new
    // one, as AddRow does with rows.
    EXPECT_EQ(events, (QStringList{"ins 0 99", "ins 0 3", "del 3", "del 3", "ins 1 8"}));
}

TEST_F(GridRows, CopiedRowIsPastedThroughEditGrid) {
    grid->select(1, 2, 1, 2);
    wrapper->CopyRow(1);
    EXPECT_TRUE(wrapper->IsCopyRow());
    grid->select(2, 2, 2, 2);
    wrapper->PasteRow(2);
    EXPECT_EQ(wrapper->TextMatrix(2, 2), "R1");
    EXPECT_EQ(wrapper->TextMatrix(2, 0), "*");  // the ID column is never pasted
    // One edit for each of columns 2 to 9, empty cells included. The ID and the row number are
    // left out, so row 2 stays the record it was.
    EXPECT_EQ(edits.size(), 8);
    EXPECT_EQ(edits.first(), "2,2:R1");
}

TEST_F(GridRows, TablePasteFillsFromTheCurrentCellAndAddsRows) {
    wrapper->Cols(4);
    grid->select(1, 2, 1, 2);
    // The line break at the end closes the second line and does not start a third, so three cells
    // are edited and no blank row follows.
    wrapper->PasteTable("x\ty\r\nz\r\n");
    EXPECT_EQ(wrapper->TextMatrix(1, 2), "x");
    EXPECT_EQ(wrapper->TextMatrix(1, 3), "y");
    EXPECT_EQ(wrapper->TextMatrix(2, 2), "z");
    EXPECT_EQ(edits, (QStringList{"1,2:x", "1,3:y", "2,2:z"}));
    edits.clear();
    // Leaves column 2 as the last one, so the "b" of the next paste falls outside the grid and is
    // dropped.
    wrapper->Cols(3);
    wrapper->TextMatrix(4, 0, "*");
    grid->select(5, 2, 5, 2);
    wrapper->PasteTable("a\tb\nc\nd");
    // Three lines from row 5 on need rows 5, 6 and 7. The grid ended at row 5, so two rows are
    // added and the count goes from 6 to 8. A bare line feed separates lines as well as the pair
    // used above.
    EXPECT_EQ(wrapper->Rows(), 8);
    EXPECT_EQ(wrapper->TextMatrix(7, 2), "d");
    EXPECT_EQ(edits, (QStringList{"5,2:a", "6,2:c", "7,2:d"}));
    wrapper->Mode(0);
    grid->select(1, 2, 1, 2);
    wrapper->PasteTable("no");
    EXPECT_EQ(wrapper->TextMatrix(1, 2), "x");
}

TEST_F(GridRows, SelectedBlockGoesToTheClipboard) {
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) wrapper->TextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    // Selected backwards, from the lower right cell to the upper left one. The text must still run
    // from the top left, with no line break after the last row.
    grid->select(2, 3, 1, 1);
    wrapper->CopyToCilpoard();
    EXPECT_EQ(QApplication::clipboard()->text(), "11\t12\t13\r\n21\t22\t23");
    EXPECT_FALSE(wrapper->IsSelectRow());
    // Columns 2 to 9 reach the last column, which counts as selecting rows; columns 1 to 3 above
    // did not.
    grid->select(2, 2, 3, 9);
    EXPECT_TRUE(wrapper->IsSelectRow());
}

}  // namespace
