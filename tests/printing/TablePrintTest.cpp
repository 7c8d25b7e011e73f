/*
 * Checks how clsPreview lays a grid out as printed tables: column widths and alignments, page
 * breaks, the rows that end a table and the end position returned. Tests print a grid through
 * PrintSelTable, PrintTable or both, then read back the tables that VsView kept for each page.
 * Positions go in as millimetres and come back in twips, hence the TwipsX and TwipsY factors. A
 * test that measures a second layout calls StartDoc again, so that its expectations count from
 * page 0.
 */
#include "platform/MessageService.h"
#include "printing/clsPreview.h"
#include "tests/printing/PrintFixture.h"

#include <stdexcept>

using namespace printing;
using namespace printing_tests;

namespace {

class TablePrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        pv.StartDoc();
    }
    // Data rows (table rows after the caption row) of each page's table.
    std::vector<int> dataRowsPerPage() const {
        // Holds one entry per table, not per page: a page without a table adds nothing and two
        // tables on one page add two. The caption row is taken off, so a caption standing alone
        // counts as 0.
        std::vector<int> rows;
        for (int p = 0; p < pv.VsView->pageCount(); ++p)
            for (const auto& t : pv.VsView->tablesOn(p)) rows.push_back(static_cast<int>(t.heights.size()) - 1);
        return rows;
    }
    int selTable(const platform::Grid& g, double Y1, int Y2, double nHeight, bool spaceRows = false,
                 bool checkId = true, double newPageY1 = 0) {
        // Takes every grid row below the caption row in a band from 10 to 190 mm, so a test varies
        // only the vertical limits, the row height and the flags.
        return pv.PrintSelTable(g, 10, 190, Y1, Y2, 1, g.rows() - 1, nHeight, 9, "1,2,3", checkId, newPageY1,
                                spaceRows, true);
    }
    clsPreview pv;
};

TEST_F(TablePrintTest, ColumnsShareTheBandByTheirScreenWidthsAndTakeTheChosenAlignment) {
    platform::Grid g;
    g.setCols(7);
    g.setRows(2);
    g.setColWidth(3, 1000);
    g.setColWidth(6, 3000);
    // Column 0 needs a text because an empty one ends the rows.
    g.setTextMatrix(1, 0, "1");
    // Chooser rows for grid columns 2, 3, 5, 6 aligned right, left, centre, right; 3 and 6 print.
    PrintColAligns = "2,0,1,2";
    // These are positions in the chooser's list, counted from 0: entry 1 is grid column 3 and
    // entry 3 is grid column 6.
    PrintSelRows = "1,3";
    pv.PrintSelTable(g, 10, 190, 30, 280, 1, 1, 5, 9, "3,6", true, 0, false, false);
    const auto tables = pv.VsView->tablesOn(0);
    ASSERT_EQ(tables.size(), 1u);
    // The band is 180 mm and the screen widths stand 1000 to 3000, so the columns get 180 * 1/4 =
    // 45 and 180 * 3/4 = 135 mm.
    EXPECT_NEAR(tables[0].widths[0], 45 * TwipsX, 1e-6);
    EXPECT_NEAR(tables[0].widths[1], 135 * TwipsX, 1e-6);
    // Entries 1 and 3 of "2,0,1,2" are 0 (left) and 2 (right), which the table holds as 6 and 8.
    EXPECT_EQ(tables[0].aligns, (std::vector<int>{6, 8}));
    EXPECT_NEAR(tables[0].x, 10 * TwipsX, 1e-6);
    EXPECT_NEAR(tables[0].y, 30 * TwipsY, 1e-6);
}

TEST_F(TablePrintTest, ACaptionRowOnEveryPageAndEveryRowOnce) {
    GridForm f(120);
    int headings = 0;
    pv.SetPageHeading([&] { ++headings; });
    selTable(*f.grid, 20, 280, 5);
    const auto rows = dataRowsPerPage();
    ASSERT_GE(rows.size(), 3u);
    int total = 0;
    for (int p = 0; p < pv.VsView->pageCount(); ++p) {
        const auto t = pv.VsView->tablesOn(p).at(0);
        EXPECT_EQ(t.cells[0], QStringList({"客户名称", "数量", "金额"}));
        for (double h : t.heights) EXPECT_NEAR(h, 5 * TwipsY, 1e-6);
        total += static_cast<int>(t.heights.size()) - 1;
    }
    EXPECT_EQ(total, 120);
    // The heading callback runs at page breaks only; the first page does not call it.
    EXPECT_EQ(headings, pv.VsView->pageCount() - 1);
    // Later pages start at Y1 when no other top is given.
    EXPECT_NEAR(pv.VsView->tablesOn(1).at(0).y, 20 * TwipsY, 1e-6);
}

TEST_F(TablePrintTest, TheLowerBoundStaysTenMillimetresAboveThePaperEdge) {
    GridForm f(120);
    selTable(*f.grid, 20, 290, 5);
    const int at290 = dataRowsPerPage().at(0);
    // Starting over drops the earlier pages, so index 0 below is page 1 of the new layout.
    pv.StartDoc();
    selTable(*f.grid, 20, 287, 5);
    EXPECT_EQ(dataRowsPerPage().at(0), at290);
    pv.StartDoc();
    selTable(*f.grid, 20, 270, 5);
    // Rows start at 25, 30, ... 265: a row starting above the bound prints whole.
    EXPECT_EQ(dataRowsPerPage().at(0), 49);
}

TEST_F(TablePrintTest, LessThanHalfARowLeftStartsTheTableOnANewPage) {
    GridForm f(3);
    int headings = 0;
    pv.SetPageHeading([&] { ++headings; });
    // Only 2 mm are left for rows of 5 mm, 0.4 of a row, so the table moves to the top given for
    // new pages: 40 + 4 rows (caption and three data rows) * 5 = 60.
    EXPECT_EQ(selTable(*f.grid, 268, 270, 5, false, true, 40), 60);
    EXPECT_EQ(pv.VsView->pageCount(), 2);
    EXPECT_TRUE(pv.VsView->tablesOn(0).empty());
    EXPECT_NEAR(pv.VsView->tablesOn(1).at(0).y, 40 * TwipsY, 1e-6);
    EXPECT_EQ(headings, 1);

    // Half a row exactly rounds to 0: the caption row stays alone at the foot of the page.
    pv.StartDoc();
    selTable(*f.grid, 267.5, 270, 5, false, true, 40);
    EXPECT_EQ(dataRowsPerPage(), (std::vector<int>{0, 3}));
}

TEST_F(TablePrintTest, AnEmptyFirstRowPrintsTheCaptionRowAlone) {
    GridForm f(0, 5);
    // The caption row still takes its height: 30 + 5 = 35.
    EXPECT_EQ(selTable(*f.grid, 30, 280, 5), 35);
    EXPECT_EQ(dataRowsPerPage(), (std::vector<int>{0}));
}

// A report's total row keeps its label out of column 0: with the stop at an
// empty column 0 turned off, every row to eRow prints, in both printers.
TEST_F(TablePrintTest, AnEmptyColumn0EndsTheRowsUnlessTurnedOff) {
    GridForm f(4);
    f.grid->setTextMatrix(2, 0, QString());
    selTable(*f.grid, 30, 280, 5);
    // Shares the page with the table above, lower down at 100, so the list below has one entry for
    // each printer. Both stop before row 2, leaving row 1 alone.
    pv.PrintTable(*f.grid, 10, 190, 100, 280, 1, 4, 5, 9, "1,2,3", true, 0, false);
    EXPECT_EQ(dataRowsPerPage(), (std::vector<int>{1, 1}));
    pv.StartDoc();
    pv.EndAtEmptyColumn0(false);
    selTable(*f.grid, 30, 280, 5);
    pv.PrintTable(*f.grid, 10, 190, 100, 280, 1, 4, 5, 9, "1,2,3", true, 0, false);
    EXPECT_EQ(dataRowsPerPage(), (std::vector<int>{4, 4}));
    // Index 2 counts the caption row as 0, so this is the grid row whose column 0 was blanked; its
    // first printed column still has its text.
    EXPECT_EQ(pv.VsView->tablesOn(0)[0].cells[2][0], "客户2");
}

TEST_F(TablePrintTest, SpaceRowsPrintEveryRowThenFillThePage) {
    GridForm f(2, 2);
    // Rows 1 and 2 hold data, 3 and 4 are empty: all four print, then fillers down to 100.
    EXPECT_EQ(selTable(*f.grid, 30, 100, 5, true, false), 100);
    // From 30 to 100 there is room for 70 / 5 = 14 rows: the caption, the four grid rows and nine
    // fillers, hence 13 below the caption.
    EXPECT_EQ(dataRowsPerPage(), (std::vector<int>{13}));
    EXPECT_EQ(pv.VsView->tablesOn(0)[0].cells[3][0], "");
}

TEST_F(TablePrintTest, TheResultIsRoundedToTheEvenMillimetre) {
    GridForm f(4);
    // Five rows of 2.5 mm make 12.5. The two halves tell the rounding apart: cutting off would
    // give 122 and 123, rounding up 123 and 124, and only ties to even give 122 and 124.
    // PrintTable returns the position unrounded.
    EXPECT_EQ(selTable(*f.grid, 110, 280, 2.5), 122);  // ends at 122.5
    pv.StartDoc();
    EXPECT_EQ(selTable(*f.grid, 111, 280, 2.5), 124);  // ends at 123.5
    pv.StartDoc();
    EXPECT_DOUBLE_EQ(pv.PrintTable(*f.grid, 10, 190, 110, 280, 1, 4, 2.5, 9, "1,2,3", true, 0, false), 122.5);
}

TEST_F(TablePrintTest, PrintTableBreaksFifteenMillimetresAboveThePaperEdge) {
    GridForm f(100);
    // Rows go on past the 272 passed here, since the break follows the paper edge. Starts from 25
    // to 280 give (280 - 25) / 5 + 1 = 52 rows; the other 48 follow the caption on page 2, from 35
    // to 275.
    const double y = pv.PrintTable(*f.grid, 10, 190, 20, 272, 1, 100, 5, 9, "1,2,3", true, 30, false);
    // Caption row to 25, rows from 25: the last row of page 1 starts at 280 (< 282.004).
    EXPECT_EQ(dataRowsPerPage().at(0), 52);
    EXPECT_NEAR(pv.VsView->tablesOn(1).at(0).y, 30 * TwipsY, 1e-6);
    EXPECT_NEAR(y, 35 + 5 * (100 - 52), 1e-3);
}

TEST_F(TablePrintTest, AFailingPageHeadingIsIgnored) {
    GridForm f(80);
    // Page 1 holds 51 rows, starting at 25 to 275, so 80 rows force a break and the callback does
    // throw; no row may be lost by it.
    pv.SetPageHeading([] { throw std::runtime_error("heading"); });
    selTable(*f.grid, 20, 280, 5);
    int total = 0;
    for (int r : dataRowsPerPage()) total += r;
    EXPECT_EQ(total, 80);
}

// One faulty input for both printers. The reason is a fragment that the error text must contain,
// and the name becomes the test's suffix, so it must be a valid googletest name.
struct BadInput {
    const char* name;
    QString cols;
    double nHeight;
    bool zeroWidths;
    const char* reason;
};

class TableInputTest : public TablePrintTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(TableInputTest, BadInputShowsTheErrorBoxAndLeavesNoTableOpen) {
    const BadInput& c = GetParam();
    GridForm f(3);
    if (c.zeroWidths)
        for (int col = 0; col < 4; ++col) f.grid->setColWidth(col, 0);
    platform::ScriptedMessages messages;
    EXPECT_EQ(pv.PrintSelTable(*f.grid, 10, 190, 30, 280, 1, 3, c.nHeight, 9, c.cols, true, 0, false, false), 0);
    EXPECT_EQ(pv.PrintTable(*f.grid, 10, 190, 30, 280, 1, 3, c.nHeight, 9, c.cols, true, 0, false), 0);
    // One box from each printer; the text checked next is the one from PrintTable, which ran last.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(messages.last().text.contains(QString::fromUtf8(c.reason))) << messages.last().text.toStdString();
    EXPECT_FALSE(pv.VsView->tableOpen());
    EXPECT_TRUE(pv.VsView->tablesOn(0).empty());
    EXPECT_TRUE(pv.Failed());
}

INSTANTIATE_TEST_SUITE_P(Cases, TableInputTest,
                         ::testing::Values(BadInput{"ZeroHeight", "1,2", 0, false, "行高"},
                                           BadInput{"ZeroWidths", "1,2", 5, true, "宽度合计为0"},
                                           BadInput{"ColumnBeyondGrid", "1,9", 5, false, "“9”不在表格中"},
                                           BadInput{"ColumnNoNumber", "1,x", 5, false, "“x”不在表格中"},
                                           BadInput{"NoColumns", "", 5, false, "没有选择"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TablePrintTest, AColumnWithoutAStoredAlignmentIsCentred) {
    GridForm f(1);
    PrintColAligns = "0";
    PrintSelRows = "0";
    pv.PrintSelTable(*f.grid, 10, 190, 30, 280, 1, 1, 5, 9, "1,2", true, 0, false, false);
    // The single stored alignment serves the first column; the second has no entry and falls back
    // to 7, centred.
    EXPECT_EQ(pv.VsView->tablesOn(0).at(0).aligns, (std::vector<int>{6, 7}));
}

}  // namespace
