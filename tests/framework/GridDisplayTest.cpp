// Set-up by comma lists, and what a cell shows after a write: value rules, colour
// rules, display formats, the symbol column, sums and value lists.
#include "GridFixture.h"

#include "platform/GridPattern.h"

#include <QStyledItemDelegate>

#include <functional>

namespace {

using GridDisplay = GridFixture;

// The document grid has ten columns, and each comma list is spread over them from column 0.
// KeyToCol ignores case and gives 0 for an unknown key, which is also the index of a real column,
// so 0 alone does not tell whether the key exists.
TEST_F(GridDisplay, CommaListsConfigureCaptionsKeysAndTypeLetters) {
    configureDocumentGrid();
    clsVsGrid& g = *wrapper;
    EXPECT_EQ(g.TextMatrix(0, 2), "单据号");
    EXPECT_EQ(g.TextMatrix(0, 9), "状态");
    EXPECT_EQ(grid->fixedAlignment(4), 4);
    EXPECT_EQ(grid->colAlignment(4), 4);
    EXPECT_EQ(g.colKey(3), "mPNO");
    EXPECT_EQ(g.ColsKey(), "ID,,ID,mPNO,Supplier,MakeMan,MakeDate,AuditingMan,AuditingDate,mState");
    EXPECT_EQ(g.ColType(0), "n");
    EXPECT_EQ(g.ColType(1), "");
    EXPECT_EQ(g.ColType(6), "d");
    EXPECT_EQ(g.ColTypeList(), "n,,c,c,c,c,d,c,d,c");
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_EQ(g.KeyToCol("MAKEDATE"), 6);
    EXPECT_EQ(g.KeyToCol("NoSuchKey"), 0);
    // Eleven keys for ten columns throw, unlike a caption list or RowTexts, whose surplus entries
    // are dropped.
    EXPECT_THROW(g.ColsKey("a,b,c,d,e,f,g,h,i,j,k"), std::out_of_range);
}

TEST_F(GridDisplay, TypeLettersTakeTheFirstCharacterAndSurviveAColsWrite) {
    clsVsGrid& g = *wrapper;
    g.Cols(10);
    g.ColTypeList("nc,,c,d");
    g.ColRule(2, "A|x");
    g.ShowFormat(3, "0000");
    g.ColWidth(2, 900);
    // Writing Cols again keeps the type letters but empties the rules and display formats, so
    // these have to be set after the last Cols write.
    g.Cols(12);
    EXPECT_EQ(g.ColType(0), "n");
    EXPECT_EQ(g.ColType(2), "c");
    EXPECT_EQ(g.ColType(3), "d");
    EXPECT_EQ(g.ColType(11), "");
    EXPECT_EQ(g.ColRule(2), "");
    EXPECT_EQ(g.ShowFormat(3), "");
    // The count is the highest column index, 11 for twelve columns, and not the number of columns;
    // column 12 is already out of range.
    EXPECT_EQ(g.ColRuleCount(), 11);
    EXPECT_THROW(g.ColRule(12, "x"), std::out_of_range);
}

// Rules and formats have no place to be kept until Cols has been written once, so even column 1
// throws although the grid already has that cell.
TEST_F(GridDisplay, ColumnMembersBeforeAnyColsWriteReportTheError) {
    clsVsGrid& g = *wrapper;
    EXPECT_THROW(g.ColRule(1, "A|x"), std::out_of_range);
    EXPECT_THROW(g.ShowFormat(1, "0"), std::out_of_range);
    EXPECT_THROW(g.ColRuleCount(), std::out_of_range);
    // A plain write still reaches the cell.
    g.TextMatrix(1, 1, "abc");
    EXPECT_EQ(g.TextMatrix(1, 1), "abc");
}

TEST_F(GridDisplay, ValueRulesMapStoredCodesToShownTexts) {
    struct Case {
        const char* rule;
        const char* value;
        const char* shown;
    };
    // Pairs are separated by semicolons, each a code and the text shown for it. A value without a
    // pair is shown as it is, and an empty code matches an empty cell.
    const Case cases[] = {
        {"IN|未入库;AO|已入库;DO|已付款;KO|付款完成", "IN", "未入库"},
        {"IN|未入库;AO|已入库;DO|已付款;KO|付款完成", "KO", "付款完成"},
        {"IN|未入库;AO|已入库;DO|已付款;KO|付款完成", "in", "in"},  // case counts
        {"IN|未入库;AO|已入库;DO|已付款;KO|付款完成", "XX", "XX"},
        {"IN|未入库;AO|已入库;DO|已付款;KO|付款完成", "", ""},
        {"|无;1|有", "", "无"},
        {"|无;1|有", "1", "有"},
        {"A|x;A|y", "A", "x"},  // the first pair wins
        {"A;B|b", "A", "A"},    // a pair without "|" maps to itself
        {"A|x|y", "A", "x|y"},  // cut at the first "|"
        {"", "A", "A"},
    };
    configureDocumentGrid();
    for (const Case& c : cases) {
        // The rule has to be set before the value, since it is applied while the cell is written.
        // Reading the cell back gives the shown text, not the code passed in.
        wrapper->ColRule(9, c.rule);
        wrapper->TextMatrix(1, 9, c.value);
        EXPECT_EQ(wrapper->TextMatrix(1, 9), c.shown) << c.rule << " / " << c.value;
    }
}

TEST_F(GridDisplay, RuleListSetsTheRulesOfSeveralColumns) {
    configureDocumentGrid();
    // Each entry is a column number, a colon and that column's rule, with a tab between entries;
    // semicolons are already taken by the pairs inside a rule.
    wrapper->ColShowRule("9:IN|未入库;AO|已入库\t3:1|是");
    EXPECT_EQ(wrapper->ColShowRule(), "9:IN|未入库;AO|已入库\t3:1|是");
    EXPECT_EQ(wrapper->ColRule(9), "IN|未入库;AO|已入库");
    EXPECT_EQ(wrapper->ColRule(3), "1|是");
}

TEST_F(GridDisplay, DisplayFormatAppliesToTheShownTextAfterTheRule) {
    configureDocumentGrid();
    clsVsGrid& g = *wrapper;
    g.ShowFormat(2, "00000000");
    g.TextMatrix(1, 2, "12");
    g.TextMatrix(2, 2, "");
    g.TextMatrix(3, 2, "RK120601");
    EXPECT_EQ(g.TextMatrix(1, 2), "00000012");
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.TextMatrix(3, 2), "RK120601");
    // The rule runs first and the format works on its result: A becomes 7 and then 00000007, while
    // B becomes x, which is no number and so stays unpadded.
    g.ColRule(2, "A|7;B|x");
    g.TextMatrix(4, 2, "A");
    g.TextMatrix(5, 2, "B");
    EXPECT_EQ(g.TextMatrix(4, 2), "00000007");
    EXPECT_EQ(g.TextMatrix(5, 2), "x");
}

TEST_F(GridDisplay, ColourRuleColoursTheWholeRowByTheValuePassedIn) {
    configureDocumentGrid();
    clsVsGrid& g = *wrapper;
    g.ColRule(9, "IN|未入库;AO|已入库");
    // The colour rule is matched against the code IN, not the text 未入库 that the cell ends up
    // showing. Its numbers hold red in the lowest byte, so 255 is pure red.
    g.ColIsColor(9, "IN|255;DO|&HC0FFC0");
    g.TextMatrix(1, 9, "IN");
    EXPECT_EQ(g.TextMatrix(1, 9), "未入库");
    for (int c = g.FixedCols(); c < g.Cols(); ++c) EXPECT_EQ(grid->cellForeColor(1, c), QColor(255, 0, 0)) << c;
    EXPECT_FALSE(grid->cellForeColor(1, 1).isValid());  // fixed columns keep theirs
    // A value without a colour pair does not reset the row: AO leaves the red that IN brought.
    g.TextMatrix(1, 9, "AO");
    EXPECT_EQ(grid->cellForeColor(1, 5), QColor(255, 0, 0));  // no matching pair: unchanged
    g.TextMatrix(2, 9, "DO");
    EXPECT_EQ(grid->cellForeColor(2, 3), QColor(0xC0, 0xFF, 0xC0));
}

TEST_F(GridDisplay, RowTextsAndRowColoursGoStraightToTheCells) {
    configureDocumentGrid();
    clsVsGrid& g = *wrapper;
    g.ColRule(9, "IN|未入库");
    // RowTexts skips the value rule, so column 9 keeps the bare IN, and the eleventh entry has no
    // column and is dropped.
    g.RowTexts(3, "12,,RK1,,,,,,,IN,extra");
    EXPECT_EQ(g.TextMatrix(3, 0), "12");
    EXPECT_EQ(g.TextMatrix(3, 9), "IN");
    g.RowBackColor(3, 0xFFFFC0);
    g.RowForeColor(3, 0x0000FF);
    // The number is read as blue, green, red: 0xFFFFC0 gives red C0, green FF, blue FF.
    EXPECT_EQ(grid->cellBackColor(3, 2), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(grid->cellForeColor(3, 9), QColor(0xFF, 0, 0));
    EXPECT_FALSE(grid->cellBackColor(3, 1).isValid());
}

// A colour over a whole row is kept once for the row: every cell reads it as if
// coloured one by one, also once some of its cells differ.
TEST_F(GridDisplay, RowColoursReadPerCellWhateverFollows) {
    configureDocumentGrid(12);
    clsVsGrid& g = *wrapper;
    const QColor cyan = clsVsGrid::bgrColor(0xFFFFC0), grey = clsVsGrid::bgrColor(0xE0E0E0);
    const QColor red = clsVsGrid::bgrColor(0x0000FF);
    // Writes a row's colours as one character per column: c cyan, g grey, r red, a dash for no
    // colour and a question mark for an unexpected one. The two leading dashes in the expected
    // strings are the fixed columns, which row colours leave alone.
    auto letters = [&](int row, bool back) {
        QString s;
        for (int c = 0; c < g.Cols(); ++c) {
            const QColor k = back ? grid->cellBackColor(row, c) : grid->cellForeColor(row, c);
            s += !k.isValid() ? u'-' : k == cyan ? u'c' : k == grey ? u'g' : k == red ? u'r' : u'?';
        }
        return s;
    };
    // Each case paints a row of its own, the first case row 1 and the eighth row 8. The checks
    // after the loop name rows by number, so a case added or moved here shifts them.
    const struct Case {
        const char* name;
        std::function<void(int row)> paint;
        const char* backs;
        const char* fores;
    } cases[] = {
        {"whole row", [&](int r) { g.RowBackColor(r, 0xFFFFC0), g.RowForeColor(r, 0x0000FF); }, "--cccccccc",
         "--rrrrrrrr"},
        {"part of a row", [&](int r) { grid->setCellBackColor(r, 3, r, 5, grey); }, "---ggg----", "----------"},
        {"one cell over the row's colour",
         [&](int r) { g.RowBackColor(r, 0xFFFFC0), grid->setCellBackColor(r, 4, r, 4, grey); }, "--ccgccccc",
         "----------"},
        {"another colour over the row", [&](int r) { g.RowBackColor(r, 0xFFFFC0), g.RowBackColor(r, 0xE0E0E0); },
         "--gggggggg", "----------"},
        {"part cleared",
         [&](int r) { g.RowBackColor(r, 0xFFFFC0), g.RowForeColor(r, 0x0000FF), grid->clearCellFormatting(r, 0, r, 3); },
         "----cccccc", "----rrrrrr"},
        {"row cleared", [&](int r) { g.RowBackColor(r, 0xFFFFC0), grid->clearCellFormatting(r, 0, r, 9); },
         "----------", "----------"},
        {"colour dropped",
         [&](int r) { g.RowBackColor(r, 0xFFFFC0), g.RowForeColor(r, 0x0000FF), grid->setCellBackColor(r, 2, r, 9, {}); },
         "----------", "--rrrrrrrr"},
        {"a check mark in one cell",
         [&](int r) { g.RowBackColor(r, 0xFFFFC0), grid->setCellChecked(r, 6, true); }, "--cccccccc", "----------"},
    };
    int row = 1;
    for (const Case& c : cases) {
        c.paint(row);
        EXPECT_EQ(letters(row, true), c.backs) << c.name;
        EXPECT_EQ(letters(row, false), c.fores) << c.name;
        ++row;
    }
    EXPECT_TRUE(grid->cellChecked(8, 6));
    // The mark belongs to its one cell; the neighbour in column 5 has none, although both share
    // the row's colour.
    EXPECT_FALSE(grid->hasCellCheck(8, 5));
    // A fixed column of a coloured row is drawn in the fixed columns' colour.
    const QModelIndex fixed = grid->model()->indexOf(1, 0);
    EXPECT_EQ(grid->model()->data(fixed, Qt::BackgroundRole).value<QBrush>().color(), grid->model()->fixedBackColor());

    // Rows moved by a sort keep their colours; fewer then more columns leave the
    // new ones uncoloured.
    for (int r = 1; r <= 8; ++r) g.TextMatrix(r, 2, QString::number(10 - r));
    // Row r holds 10 - r, so rows 1 to 8 hold 9 down to 2 and the ascending sort reverses them,
    // with the blank rows staying below. The case painted on row 1 is then read at row 8, and the
    // one from row 3 at row 6.
    grid->sortRows(2, Qt::AscendingOrder);
    EXPECT_EQ(letters(8, true), "--cccccccc");
    EXPECT_EQ(letters(6, true), "--ccgccccc");
    // Cutting to six columns and widening again must lose the colour of columns 6 to 9. A colour
    // kept once for the whole row may therefore not simply spread over whatever columns exist.
    grid->setCols(6);
    grid->setCols(10);
    EXPECT_EQ(letters(8, true), "--cccc----");
    EXPECT_EQ(letters(8, false), "--rrrr----");
}

// Many rows of as many colours read each their own.
TEST_F(GridDisplay, EveryRowKeepsItsOwnColourAmongMany) {
    configureDocumentGrid(401);
    // The factor makes 400 different numbers, from 101 to 40400, so two rows sharing a colour
    // entry by mistake would show up.
    for (int r = 1; r <= 400; ++r) wrapper->RowBackColor(r, r * 101);
    for (int r = 1; r <= 400; ++r) {
        ASSERT_EQ(grid->cellBackColor(r, 5), clsVsGrid::bgrColor(r * 101)) << r;
        ASSERT_FALSE(grid->cellBackColor(r, 1).isValid()) << r;
    }
}

TEST_F(GridDisplay, CaptionWithMoreEntriesThanColumns) {
    clsVsGrid& g = *wrapper;
    g.Cols(3);
    // Without automatic columns the entries d and e are dropped; with IsAutoCols the same list
    // widens the grid to five.
    g.Caption("a,b,c,d,e");
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 2), "c");
    g.IsAutoCols(true);
    g.Caption("a,b,c,d,e");
    EXPECT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.TextMatrix(0, 4), "e");
}

TEST_F(GridDisplay, SymbolColumnNumbersRowsAndFollowsClearAndRows) {
    configureDocumentGrid(5);
    clsVsGrid& g = *wrapper;
    g.SetColSymbol(1);
    EXPECT_EQ(g.TextMatrix(1, 1), "1");
    EXPECT_EQ(g.TextMatrix(4, 1), "4");
    g.Rows(7);
    EXPECT_EQ(g.TextMatrix(6, 1), "6");
    g.TextMatrix(2, 3, "x");
    g.RowBackColor(2, 255);
    g.DelAddItem("12");
    // Clear empties more than the texts: the row colour and the list of deleted rows go too. The
    // header stays, and the symbol column shows its row numbers again.
    g.Clear(1, 0);
    EXPECT_EQ(g.TextMatrix(2, 3), "");
    EXPECT_EQ(g.TextMatrix(2, 1), "2");
    EXPECT_FALSE(grid->cellBackColor(2, 3).isValid());
    EXPECT_EQ(g.DelCount(), 0);
    EXPECT_EQ(g.TextMatrix(0, 2), "单据号");
    g.SetColSymbol(3);
    // Symbol mode 3 reads back as 0, and asking for seven fixed rows in a grid of seven rows reads
    // back as 1.
    EXPECT_EQ(g.SetColSymbol(), 0);
    g.FixedRows(7);
    EXPECT_EQ(g.FixedRows(), 1);
}

TEST_F(GridDisplay, ArrowMarksTheCurrentRowInArrowMode) {
    configureDocumentGrid(5);
    wrapper->TextMatrix(0, 1, "序号");
    // In mode 2 column 1 holds no row numbers but an arrow that moves with the current row, so the
    // row just left has to be blanked each time.
    wrapper->SetColSymbol(2);
    wrapper->Row(2);
    EXPECT_EQ(wrapper->TextMatrix(2, 1), "→");
    wrapper->Row(3);
    EXPECT_EQ(wrapper->TextMatrix(2, 1), "");
    EXPECT_EQ(wrapper->TextMatrix(3, 1), "→");
    wrapper->Row(0);
    EXPECT_EQ(wrapper->TextMatrix(0, 1), "序号");  // the header keeps its caption
    EXPECT_EQ(wrapper->TextMatrix(3, 1), "");
}

TEST_F(GridDisplay, TotalRowSumsLeadingNumbersNegativesIncluded) {
    struct Case {
        const char* text;
        double value;
    };
    // Only a number at the start counts: thousands commas are skipped and trailing text such as kg
    // is ignored, but leading text gives 0. A malformed 1.2.3 also counts as 0, not as 1.2.
    const Case cases[] = {{"", 0},    {".", 0},    {"12.5", 12.5},          {"4,567.5元", 4567.5}, {"12kg", 12},
                          {"-5", -5}, {"元12", 0}, {"-1,000.25", -1000.25}, {"1.2.3", 0},          {"+3", 3}};
    configureDocumentGrid(3);
    for (const Case& c : cases) {
        wrapper->TextMatrix(1, 5, c.text);
        // Result row -1 writes the total nowhere, so the cell under test keeps its text; the other
        // data row is blank and adds nothing.
        EXPECT_DOUBLE_EQ(wrapper->TotalRow(5, -1, 1, "").toDouble(), c.value) << c.text;
    }
}

TEST_F(GridDisplay, TotalRowStopsAtTheResultRowAndWritesTheTotal) {
    configureDocumentGrid(6);
    clsVsGrid& g = *wrapper;
    const char* values[] = {"10", "-2.5", "7", "100"};
    for (int r = 1; r <= 4; ++r) g.TextMatrix(r, 5, values[r - 1]);
    // With result row 3 only the rows above it are added: 10 - 2.5 = 7.5. The total replaces the 7
    // that stood there, and the 100 below is neither added nor changed.
    EXPECT_DOUBLE_EQ(g.TotalRow(5, 3, 1, "").toDouble(), 7.5);
    EXPECT_EQ(g.TextMatrix(3, 5), "7.5");
    EXPECT_EQ(g.TextMatrix(4, 5), "100");
    // Puts back the 7 that the first total overwrote, so the next sum is 10 - 2.5 + 7 + 100 =
    // 114.5, returned and written through the pattern as 114.50.
    g.TextMatrix(3, 5, "7");
    EXPECT_EQ(g.TotalRow(5, 5, 1, "0.00").toString(), "114.50");
    EXPECT_EQ(g.TextMatrix(5, 5), "114.50");
}

TEST_F(GridDisplay, TotalColSumsAlongARow) {
    configureDocumentGrid(3);
    clsVsGrid& g = *wrapper;
    // The texts land in columns 2 to 6: a space inside a number is skipped, so 2 5 counts as 25, x
    // counts as 0 and 4e1 as 40. The total of 63 goes into column 9.
    g.RowTexts(1, ",,1,2 5,-3,x,4e1,,,");
    EXPECT_DOUBLE_EQ(g.TotalCol(1, 9, 2, 0, "").toDouble(), 1 + 25 - 3 + 0 + 40);
    EXPECT_EQ(g.TextMatrix(1, 9), "63");
}

TEST_F(GridDisplay, ColumnValuesBecomeSqlLiterals) {
    configureDocumentGrid(6);
    clsVsGrid& g = *wrapper;
    const char* ids[] = {"12", "2", "12", "7", ""};
    const char* names[] = {"a", "O'Neil", "a", "1) or (1=1", ""};
    for (int r = 1; r <= 5; ++r) {
        g.TextMatrix(r, 0, ids[r - 1]);
        g.TextMatrix(r, 3, names[r - 1]);
    }
    // Row 5 has a name but a blank ID in column 0, and that name must not appear in the lists
    // below.
    g.TextMatrix(5, 3, "after the end");
    // The 12 of row 3 is a repeat and is listed once, in the place where it first appeared.
    EXPECT_EQ(g.GetColValues(0, "", 0), "12,2,7");
    // Quotes inside a value are doubled and each name is wrapped as a whole, so the brackets in
    // the fourth name stay part of the text and do not end an SQL list early.
    EXPECT_EQ(g.GetColValues(3, "'", 0), "'a','O''Neil','1) or (1=1'");
    // The names come out quoted even when the caller passes no quote mark, while the IDs above
    // stay bare.
    EXPECT_EQ(g.GetColValues(3, "", 0), "'a','O''Neil','1) or (1=1'");
}

TEST(GridPattern, NumbersThroughDisplayPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* shown;
    };
    // The pattern sets the least number of digits and the decimals to round to, but never cuts
    // whole digits: 123456789 through 0000 stays as it is. The minus stands before the padding, -0
    // loses its sign, and a percent pattern multiplies first, so 0.256 becomes 25.6 and then 26%.
    // A double holds 2.675 slightly too low, so rounding its binary value would give 2.67 instead
    // of the 2.68 wanted here.
    const Case cases[] = {
        {"12", "00000000", "00000012"},
        {"12.6", "00000000", "00000013"},
        {"-12", "00000000", "-00000012"},
        {"2.5", "0.##", "2.5"},
        {"3", "0.##", "3"},
        {"3.14159", "0.0000", "3.1416"},
        {"1234567.891", "#,##0.00", "1,234,567.89"},
        {"0.5", "#.##", ".5"},
        {"abc", "0000", "abc"},
        {"", "0000", ""},
        {"12", "", "12"},
        {"0.256", "0%", "26%"},
        {"0", "0000", "0000"},
        {"007", "0000", "0007"},
        {"123456789", "0000", "123456789"},
        {"-0", "0000", "0000"},
        {"12", "No.000", "No.012"},
        {" 42 ", "0000", "0042"},
        // Large amounts keep their cents; halves round away from zero.
        {"7654321.8", "0.00", "7654321.80"},
        {"1234567.8838", "#,##0.00", "1,234,567.88"},
        {"2.675", "0.00", "2.68"},
        {"-2.675", "0.00", "-2.68"},
        {"99999999.995", "0.00", "100000000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::formatText(c.text, c.pattern), c.shown) << c.text << " " << c.pattern;
}

}  // namespace

// The grid draws plain cells itself from text laid out once; what it draws must
// be what the style draws: texts left, right and centred, coloured cells, the
// selected row, a text too long for its cell, Chinese and blank cells.
TEST_F(GridDisplay, CellsLookAsTheStyleDrawsThem) {
    configureDocumentGrid();
    clsVsGrid& g = *wrapper;
    grid->setColAlignment(3, 7);  // right
    grid->setColAlignment(4, 4);  // centre
    g.TextMatrix(1, 2, "RK20160101001");
    g.TextMatrix(1, 3, "1875.00");
    g.TextMatrix(1, 4, "客商17");
    g.TextMatrix(2, 2, "全棉布全棉布全棉布全棉布全棉布全棉布全棉布");
    g.TextMatrix(2, 5, "ADMIN");
    g.TextMatrix(3, 6, "2016/01/01");
    g.RowBackColor(3, 0xFFFFC0);
    g.RowForeColor(4, 0x0000FF);
    g.TextMatrix(4, 9, "AO");
    show();
    grid->view()->clearFocus();
    grid->select(5, 2, 5, 9);
    g.TextMatrix(5, 2, "selected");
    // Lets the pending events run before the first picture, so that it shows the selection and the
    // text just written.
    QCoreApplication::processEvents();
    const QImage drawn = viewport()->grab().toImage();
    // Swaps in Qt's standard delegate, so the second picture shows the same cells as the style
    // draws them. The view does not take ownership of a delegate; passing it as parent is what
    // gets the object deleted.
    grid->view()->setItemDelegate(new QStyledItemDelegate(grid->view()));
    const QImage styled = viewport()->grab().toImage();
    // The sizes have to agree before the loop, which takes its bounds from the first picture and
    // reads the same points in the second.
    ASSERT_EQ(drawn.size(), styled.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != styled.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}
