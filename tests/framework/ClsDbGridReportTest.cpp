// Report grids with group subtotals, and query results imported as new rows.
#include "ClsDbGridFixture.h"
#include "platform/GridModel.h"

namespace {

const QColor Cyan = clsVsGrid::bgrColor(0xFFFFC0);
const QColor Grey = clsVsGrid::bgrColor(0xE0E0E0);
const QColor Red = clsVsGrid::bgrColor(0x0000FF);

// A report over purchases: column 0 fixed and empty, then supplier, date, fabric,
// colour and amount.
class TotalGrid : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        Conn.execute(
            "CREATE TABLE T_Rep (ID INTEGER PRIMARY KEY AUTOINCREMENT, Supplier TEXT COLLATE NOCASE, mDate DATE TEXT,"
            " mName TEXT COLLATE NOCASE, mColor TEXT COLLATE NOCASE,"
            " mSum REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0)");
        configureGrid();
    }
    void configureGrid() {
        clsVsGrid& g = *wrapper;
        g.Rows(3);
        g.Cols(6);
        g.FixedCols(1);
        g.Caption(",供应商,日期,品名,颜色,金额");
        g.ColsKey(",Supplier,mDate,mName,mColor,mSum");
        g.ColTypeList(",c,d,c,c,n");
    }
    void TearDown() override {
        rs.close();
        GridFixture::TearDown();
    }
    void add(const QVariant& supplier, double sum, const QString& name = "棉布", const QString& color = "白") {
        Conn.execute("insert into T_Rep (Supplier, mDate, mName, mColor, mSum) values (?,'2012-06-01',?,?,?)",
                     {supplier, name, color, sum});
    }
    bool load(const QString& groups, const QString& totals, bool showTotal = true, int addRows = 0,
              bool skip = false) {
        rs.close();
        rs.open("Select * from T_Rep Order by ID", Conn);
        return db.LoadTotalGrid(rs, *wrapper, groups, totals, showTotal, addRows, skip);
    }
    QString cell(int row, int col) const { return wrapper->TextMatrix(row, col); }
    QStringList rowTexts(int row) const {
        QStringList texts;
        for (int c = 1; c < wrapper->Cols(); ++c) texts << cell(row, c);
        return texts;
    }
    // Supplier or label, and amount, of every data row.
    QStringList summary() const {
        QStringList lines;
        for (int r = 1; r < wrapper->Rows(); ++r) lines << cell(r, 1) + u' ' + cell(r, 5);
        return lines;
    }
    QColor back(int row) const { return grid->cellBackColor(row, 5); }

    platform::Recordset rs;
    clsDb db;
};

TEST_F(TotalGrid, SubtotalAfterEachGroupAndAGrandTotal) {
    add("A", 10);
    add("A", 5);
    add("B", 7);
    ASSERT_TRUE(load("1", "5"));
    EXPECT_EQ(wrapper->Rows(), 7);
    EXPECT_EQ(summary(), (QStringList{"A 10", "A 5", "合计 15", "B 7", "合计 7", "总计 22"}));
    EXPECT_EQ(back(3), Cyan);
    EXPECT_EQ(back(5), Cyan);
    EXPECT_EQ(back(6), Grey);
    EXPECT_EQ(grid->cellForeColor(6, 5), Red);
    EXPECT_NE(back(1), Cyan);
    EXPECT_NE(grid->cellForeColor(5, 5), Red);
    // Data rows may show merged; subtotal and total rows may not.
    EXPECT_TRUE(grid->rowMerge(1));
    EXPECT_FALSE(grid->rowMerge(3));
    EXPECT_FALSE(grid->rowMerge(6));
    // Subtotal rows hold nothing besides the label and the sums.
    EXPECT_EQ(rowTexts(3), (QStringList{"合计", "", "", "", "15"}));
    EXPECT_EQ(cell(1, 2), "2012/06/01");
    EXPECT_EQ(rs.absolutePosition(), rs.recordCount());  // left on the last record
}

TEST_F(TotalGrid, EdgeCasesOfGroupsAndTotals) {
    const struct Case {
        const char* name;
        std::vector<std::pair<QVariant, double>> records;
        const char* groups;
        const char* totals;
        bool showTotal;
        int addRows;
        QStringList expected;
    } cases[] = {
        {"no groups", {{"A", 1}, {"B", 2}}, "", "5", true, 0, {"A 1", "B 2", "合计 3", "总计 3"}},
        {"no totals", {{"A", 1}, {"B", 2}}, "1", "", true, 0, {"A 1", "合计 ", "B 2", "合计 ", "总计 "}},
        {"single record", {{"A", 4}}, "1", "5", true, 0, {"A 4", "合计 4", "总计 4"}},
        {"Null and empty are one value",
         {{QVariant(), 1}, {"", 2}, {"X", 3}, {QVariant(), 4}},
         "1",
         "5",
         true,
         0,
         {" 1", " 2", "合计 3", "X 3", "合计 3", " 4", "合计 4", "总计 10"}},
        {"no grand total", {{"A", 1}, {"B", 2}}, "1", "5", false, 2, {"A 1", "合计 1", "B 2", "合计 2", " ", " "}},
        {"three decimals in sums", {{"A", 12.3456}}, "1", "5", true, 0, {"A 12.3456", "合计 12.346", "总计 12.346"}},
        {"zero sum shows empty", {{"A", 0}}, "1", "5", true, 0, {"A ", "合计 ", "总计 "}},
    };
    for (const Case& c : cases) {
        Conn.execute("delete from T_Rep");
        for (const auto& [supplier, sum] : c.records) add(supplier, sum);
        ASSERT_TRUE(load(c.groups, c.totals, c.showTotal, c.addRows)) << c.name;
        EXPECT_EQ(summary(), c.expected) << c.name;
    }
}

TEST_F(TotalGrid, TheGrandTotalKeepsItsTextColourWithoutTotalColumns) {
    add("A", 1);
    ASSERT_TRUE(load("1", ""));
    EXPECT_EQ(back(3), Grey);
    EXPECT_NE(grid->cellForeColor(3, 5), Red);
}

TEST_F(TotalGrid, AChangeInTheSecondGroupColumnAloneClosesTheGroup) {
    add("A", 1, "棉布");
    add("A", 2, "麻布");
    add("A", 3, "麻布");
    ASSERT_TRUE(load("1,3", "5"));
    EXPECT_EQ(summary(), (QStringList{"A 1", "合计 1", "A 2", "A 3", "合计 5", "总计 6"}));
}

TEST_F(TotalGrid, HiddenFirstColumnTakesOnlyTheInnerSubtotalLabels) {
    add("A", 1);
    add("B", 2);
    wrapper->ColHidden(1, true);
    ASSERT_TRUE(load("1", "5"));
    EXPECT_EQ(cell(2, 1), "合计");  // inside the run: the first non-fixed column, hidden or not
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(cell(4, 2), "合计");
    EXPECT_EQ(cell(5, 2), "总计");
}

TEST_F(TotalGrid, EmptyRecordsetLeavesTheGridAlone) {
    wrapper->TextMatrix(1, 1, "旧");
    EXPECT_FALSE(load("1", "5"));
    EXPECT_EQ(cell(1, 1), "旧");
    EXPECT_EQ(wrapper->Rows(), 3);
}

TEST_F(TotalGrid, ColumnListsThatNameNoColumn) {
    add("A", 1);
    add("B", 2);
    for (const char* totals : {"x", "9", "-1"}) {
        messages.clear();
        EXPECT_FALSE(load("1", totals)) << totals;
        ASSERT_EQ(messages.shown().size(), 1u) << totals;
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
        // Skipping failures passes over the item.
        messages.clear();
        EXPECT_TRUE(load("1", QStringLiteral("%1,5").arg(totals), true, 0, true)) << totals;
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(cell(5, 5), "3");
    }
}

// A loaded report's cells are made from its values when read: what is read back,
// written over, sorted, moved or cleared is what the cells showed.
TEST_F(TotalGrid, LoadedCellsReadBackEditAndMoveAsTheirTexts) {
    add("A", 1234.5678, "棉布", "白");
    add("A", 0.1, "麻布", "红");
    add("B", 7, "棉布", "白");
    ASSERT_TRUE(load("1", "5"));
    const platform::GridModel& model = *grid->model();
    ASSERT_TRUE(model.rowBound(1));
    EXPECT_TRUE(model.holdsCellSource());
    EXPECT_EQ(rowTexts(1), (QStringList{"A", "2012/06/01", "棉布", "白", "1234.5678"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"A", "2012/06/01", "麻布", "红", "0.1"}));
    EXPECT_EQ(rowTexts(3), (QStringList{"合计", "", "", "", "1234.668"}));

    // Writing one cell keeps the row's other texts; an emptied cell stays empty.
    wrapper->TextMatrix(1, 3, "绸");
    wrapper->TextMatrix(2, 5, "");
    EXPECT_FALSE(model.rowBound(1));
    EXPECT_EQ(rowTexts(1), (QStringList{"A", "2012/06/01", "绸", "白", "1234.5678"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"A", "2012/06/01", "麻布", "红", ""}));

    // Rows moved by an insert, a removal and a sort keep their own texts.
    wrapper->InsertRow(1);
    EXPECT_EQ(rowTexts(1), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(rowTexts(5), (QStringList{"B", "2012/06/01", "棉布", "白", "7"}));
    grid->removeItem(1);
    grid->sortRows(5, Qt::DescendingOrder);
    EXPECT_EQ(summary(),
              (QStringList{"总计 1241.668", "合计 1234.668", "A 1234.5678", "B 7", "合计 7", "A "}));

    ASSERT_TRUE(model.rowBound(4));
    EXPECT_EQ(rowTexts(4), (QStringList{"B", "2012/06/01", "棉布", "白", "7"}));

    // Part of a row cleared keeps the rest; a row cleared whole keeps only what
    // is written after.
    grid->clearText(4, 1, 4, 2);
    EXPECT_EQ(rowTexts(4), (QStringList{"", "", "棉布", "白", "7"}));
    wrapper->Clear(4, 4);
    EXPECT_EQ(rowTexts(4), (QStringList{"", "", "", "", ""}));
    wrapper->TextMatrix(4, 4, "黑");
    EXPECT_EQ(rowTexts(4), (QStringList{"", "", "", "黑", ""}));

    // Once no row shows the loaded values, the grid lets them go.
    wrapper->Clear(1, 0);
    EXPECT_FALSE(model.holdsCellSource());
    EXPECT_EQ(summary(), (QStringList{" ", " ", " ", " ", " ", " "}));
}

// The grid reads a loaded report from the recordset's own rows, in the order the
// recordset was walked, and still shows them once the recordset has moved on to
// another query or closed.
TEST_F(TotalGrid, LoadedCellsOutliveTheirRecordsetInItsSortedOrder) {
    add("A", 1, "棉布", "白");
    add("B", 2.25, "麻布", "红");
    add("C", 3, "绸", "黑");
    rs.open("Select * from T_Rep Order by ID", Conn);
    rs.setSort("mSum DESC");
    ASSERT_TRUE(db.LoadTotalGrid(rs, *wrapper, "", "5", true, 0, false));
    ASSERT_TRUE(grid->model()->rowBound(1));
    rs.open("Select 'x' as Supplier", Conn);
    rs.close();
    EXPECT_EQ(rowTexts(1), (QStringList{"C", "2012/06/01", "绸", "黑", "3"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"B", "2012/06/01", "麻布", "红", "2.25"}));
    EXPECT_EQ(rowTexts(3), (QStringList{"A", "2012/06/01", "棉布", "白", "1"}));
    EXPECT_EQ(summary().mid(3), (QStringList{"合计 6.25", "总计 6.25"}));
}

// Subtotal rows shown from the loaded values read, cell by cell and colour by
// colour, as the rows written when a column cannot be shown from them.
TEST_F(TotalGrid, SubtotalRowsReadTheSameShownFromValuesOrWritten) {
    add("A", 1.23456, "棉布");
    add("A", 2.1, "棉布");
    add(QVariant(), 0.5, "麻布");
    add(QVariant(), 0.25, "绸");
    add("B", -3.3333, "绸");
    auto snapshot = [&] {
        QStringList cells;
        for (int r = 0; r < wrapper->Rows(); ++r)
            for (int c = 0; c < wrapper->Cols(); ++c)
                cells << QStringLiteral("%1|%2|%3")
                             .arg(cell(r, c), grid->cellBackColor(r, c).name(), grid->cellForeColor(r, c).name());
        return cells;
    };
    const struct Variant {
        const char* name;
        int writtenCol;  // a column given a rule that matches nothing, so the grid writes it; -1 none
        bool subtotalsFromValues;
    } variants[] = {
        {"all from values", -1, true},
        {"label column written", 1, false},
        {"group column written", 3, true},
        {"total column written", 5, false},
    };
    QStringList first;
    for (const Variant& v : variants) {
        makeForm(QStringLiteral("FrmBGuest"));
        configureGrid();
        if (v.writtenCol >= 0) wrapper->ColRule(v.writtenCol, "ZZZ|x");
        ASSERT_TRUE(load("1,3", "5", true, 2)) << v.name;
        EXPECT_EQ(summary(), (QStringList{"A 1.23456", "A 2.1", "合计 3.335", " 0.5", "合计 0.5", " 0.25", "合计 0.25",
                                          "B -3.3333", "合计 -3.333", "总计 0.751", " ", " "}))
            << v.name;
        EXPECT_EQ(rowTexts(7), (QStringList{"合计", "", "", "", "0.25"})) << v.name;
        EXPECT_EQ(grid->model()->rowBound(3), v.subtotalsFromValues) << v.name;
        EXPECT_EQ(back(3), Cyan) << v.name;
        EXPECT_FALSE(grid->cellBackColor(3, 0).isValid()) << v.name;  // fixed columns stay uncoloured
        EXPECT_EQ(grid->cellForeColor(10, 5), Red) << v.name;
        if (first.isEmpty()) first = snapshot();
        else EXPECT_EQ(snapshot(), first) << v.name;
    }
}

// A subtotal row shown from the values takes its texts as its own when a cell of
// it is written, and keeps them and its colour when the rows are sorted.
TEST_F(TotalGrid, SubtotalRowsWrittenIntoOrSortedKeepTheirTexts) {
    add("A", 1);
    add("A", 2);
    add("B", 7);
    add("C", 4);
    ASSERT_TRUE(load("1", "5"));
    const platform::GridModel& model = *grid->model();
    ASSERT_TRUE(model.rowBound(3));
    ASSERT_TRUE(model.rowBound(5));
    wrapper->TextMatrix(3, 3, "备注");
    EXPECT_FALSE(model.rowBound(3));
    EXPECT_EQ(rowTexts(3), (QStringList{"合计", "", "备注", "", "3"}));
    EXPECT_EQ(back(3), Cyan);

    grid->sortRows(5, Qt::DescendingOrder);
    EXPECT_EQ(summary(), (QStringList{"总计 14", "B 7", "合计 7", "C 4", "合计 4", "合计 3", "A 2", "A 1"}));
    EXPECT_TRUE(model.rowBound(3));
    EXPECT_EQ(rowTexts(3), (QStringList{"合计", "", "", "", "7"}));
    EXPECT_EQ(rowTexts(6), (QStringList{"合计", "", "备注", "", "3"}));
    for (int r : {3, 5, 6}) {
        EXPECT_EQ(back(r), Cyan) << r;
        EXPECT_FALSE(grid->cellBackColor(r, 0).isValid()) << r;
    }
    EXPECT_EQ(back(1), Grey);
    EXPECT_EQ(grid->cellForeColor(1, 5), Red);
    EXPECT_FALSE(back(2).isValid());
    // Written over after the sort, the row still reads the rest as before.
    wrapper->TextMatrix(3, 4, "白");
    EXPECT_EQ(rowTexts(3), (QStringList{"合计", "", "", "白", "7"}));
}

TEST_F(TotalGrid, ANewLoadOrAChangeOfColumnsKeepsWhatIsShown) {
    add("A", 2.5, "棉布", "白");
    ASSERT_TRUE(load("1", "5"));
    Conn.execute("delete from T_Rep");
    add("B", 3, "麻布");
    add("B", 4, "麻布");
    ASSERT_TRUE(load("1", "5"));
    EXPECT_EQ(summary(), (QStringList{"B 3", "B 4", "合计 7", "总计 7"}));
    EXPECT_TRUE(grid->model()->holdsCellSource());
    // Fewer and then more columns: the kept columns keep their texts, new ones are empty.
    wrapper->Cols(4);
    EXPECT_FALSE(grid->model()->holdsCellSource());
    wrapper->Cols(6);
    EXPECT_EQ(rowTexts(2), (QStringList{"B", "2012/06/01", "麻布", "", ""}));
    EXPECT_EQ(cell(3, 1), "合计");
}

TEST_F(TotalGrid, TextsThatDifferOnlyInCaseOrHoldNumbersShowAsTheyAre) {
    wrapper->ColTypeList(",c,d,c,n,n");  // colour read as a number: its leading digits
    add("A", 1, "棉布", "12.5kg");
    add("A", 2, "棉布", "12.5kg");
    add("a", 3, "棉布", "x");
    add(QVariant(), 4, "棉布", "");
    ASSERT_TRUE(load("1", "4,5"));
    EXPECT_EQ(summary(), (QStringList{"A 1", "A 2", "合计 3", "a 3", "合计 3", " 4", "合计 4", "总计 10"}));
    EXPECT_EQ(rowTexts(2), (QStringList{"A", "2012/06/01", "棉布", "12.5", "2"}));
    EXPECT_EQ(cell(3, 4), "25");
    EXPECT_EQ(cell(4, 4), "");
    EXPECT_EQ(cell(8, 4), "25");
}

TEST_F(TotalGrid, ColumnsWithAValueRuleOrAColourRuleStillApplyThem) {
    add("A", 1, "IN", "红");
    add("A", 2, "AO", "白");
    wrapper->ColRule(3, "IN|未审核;AO|已审核");
    wrapper->ColIsColor(4, "红|255");
    ASSERT_TRUE(load("1", "5"));
    EXPECT_EQ(cell(1, 3), "未审核");
    EXPECT_EQ(cell(2, 3), "已审核");
    EXPECT_EQ(grid->cellForeColor(1, 2), QColor(255, 0, 0));
    EXPECT_FALSE(grid->cellForeColor(2, 2).isValid());
    EXPECT_EQ(cell(1, 2), "2012/06/01");
    EXPECT_EQ(summary(), (QStringList{"A 1", "A 2", "合计 3", "总计 3"}));
}

// ---------------------------------------------------------------- query results as new rows

class ImportGrid : public BoundGridTest {
protected:
    void SetUp() override {
        BoundGridTest::SetUp();
        addLine("棉布", 1.5, QVariant(), true);
        addLine("麻布", 0, QVariant(), false);
        configureLines(10);
        wrapper->RowTexts(1, "11,,甲");
        wrapper->RowTexts(2, "*,,乙");
        wrapper->RowTexts(3, "12,,丙");
        wrapper->TextMatrix(4, 7, "已有备注");
    }
    const QString query = "Select ID as skID, mName, mNum, isOk, isChk from T_Line Order by ID";
};

TEST_F(ImportGrid, AppendsFromTheFirstEmptyRow) {
    ASSERT_TRUE(db.ImportGrid(query, *wrapper, false));
    EXPECT_EQ(wrapper->Rows(), 13);
    EXPECT_EQ(column(0).mid(0, 6), (QStringList{"11", "*", "12", "*", "*", ""}));
    EXPECT_EQ(column(2).mid(3, 2), (QStringList{"棉布", "麻布"}));
    EXPECT_EQ(column(3).mid(3, 2), (QStringList{"1.5", ""}));
    EXPECT_EQ(column(5).mid(3, 2), (QStringList{"是", "不是"}));
    EXPECT_TRUE(grid->cellChecked(4, 6));
    EXPECT_FALSE(grid->cellChecked(5, 6));
    EXPECT_EQ(cell(4, 7), "已有备注");  // a column the query does not name keeps its text
    EXPECT_EQ(wrapper->DelCount(), 0);
}

TEST_F(ImportGrid, ReplacingPutsStoredRowsOnTheDeletedList) {
    ASSERT_TRUE(db.ImportGrid(query, *wrapper, true, 5));
    EXPECT_EQ(wrapper->Rows(), 1 + 2 + 5);
    EXPECT_EQ(column(0).mid(0, 3), (QStringList{"*", "*", ""}));
    EXPECT_EQ(column(2).mid(0, 2), (QStringList{"棉布", "麻布"}));
    EXPECT_EQ(wrapper->DelCount(), 2);
    EXPECT_EQ(wrapper->DelItem(1), "11");
    EXPECT_EQ(wrapper->DelItem(2), "12");
}

TEST_F(ImportGrid, NoRowsEmptiesTheGridOnlyWhenReplacing) {
    EXPECT_FALSE(db.ImportGrid("Select ID as skID, mName from T_Line where ID<0", *wrapper, false));
    EXPECT_EQ(wrapper->Rows(), 10);
    EXPECT_EQ(column(0).mid(0, 4), (QStringList{"11", "*", "12", ""}));
    EXPECT_EQ(wrapper->DelCount(), 0);

    EXPECT_FALSE(db.ImportGrid("Select ID as skID, mName from T_Line where ID<0", *wrapper, true));
    EXPECT_EQ(wrapper->Rows(), 2);
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(wrapper->DelCount(), 2);
}

TEST_F(ImportGrid, ParametersBindAndFailuresReachTheCaller) {
    ASSERT_TRUE(db.ImportGrid("Select mName from T_Line where mName=?", *wrapper, false, 0, {"麻布"}));
    EXPECT_EQ(cell(4, 2), "麻布");
    EXPECT_THROW(db.ImportGrid("Select * from NoTable", *wrapper, false), platform::DbError);
}

}  // namespace
