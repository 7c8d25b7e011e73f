// Every mode of the purchase, delivery, profit and monthly reports on a shop's
// June whose totals are worked out by hand (see ShopFixture).
#include "MemoryGrid.h"
#include "ReportFixture.h"

namespace {

using ReportModes::Report;

// Runs the report modes through ReportModes and compares their rows, subtotals and totals with
// sums worked out by hand. A filter becomes a condition with bound values, the condition and the
// mode's pieces become a statement, and Run lays out and fills a grid, which the tests read by
// field key or row label. Grouped modes end in 总计 with 合计 rows between, plain ones in a single 合计.
// The fixture remembers the mode run last, so looking up a cell by key needs a run before it. Some
// tests leave the database out and check only the condition, the statement text or the column
// marks.
struct Totals {
    const Report& (*report)();
    const char* mode;
    const char* label;  // 总计 for grouped modes, 合计 for the plain ones
    std::vector<std::pair<const char*, const char*>> cells;  // key, text
};

class ReportTotals : public ShopFixture {};

// Different modes add up the same documents along different paths, so they have to agree wherever
// they cover the same documents.
TEST_F(ReportTotals, EveryModeGivesTheHandWorkedTotals) {
    // Purchases: RK1 gives 745.5 + 247.5, RK2 215.25 and RK3 275, together 1483.25. Audited
    // deliveries: 1420 + 220 + 300 = 1940; TK3 adds 5 × 20 = 100 where it is listed. Cost: 81 ×
    // 10.5 + 20 × 8.25 = 1015.5, so the profit is 1940 − 1015.5 = 924.5.
    const Totals cases[] = {
        // Purchases: 146.5 of goods in 9 pieces for 1483.25, in each mode.
        {ReportModes::PurchaseReport, "总表报表", "总计",
         {{"mSum", "1483.25"}, {"inNum", "146.5"}, {"mNum", "146.5"}, {"TotalSM", "9"}}},
        {ReportModes::PurchaseReport, "细码报表", "总计",
         {{"mSum", "1483.25"}, {"SMWSum", "146.5"}, {"SMSum", "146.5"}, {"nNum", "9"}}},
        {ReportModes::PurchaseReport, "产品", "总计",
         {{"mSum", "1483.25"}, {"inNum", "146.5"}, {"mNum", "146.5"}, {"nNum", "9"}}},
        {ReportModes::PurchaseReport, "供应商", "合计", {{"mSum", "1483.25"}, {"inNum", "146.5"}, {"mNum", "146.5"}}},
        {ReportModes::PurchaseReport, "供应商产品", "总计",
         {{"mSum", "1483.25"}, {"InNum", "146.5"}, {"mNum", "146.5"}, {"nNum", "9"}}},
        // Deliveries: the line tables hold the unaudited TK3 too (2040 for 106 in 7
        // pieces); the fine-code views only the audited ones (1940 for 101 in 6).
        {ReportModes::DeliveryReport, "总表报表", "总计",
         {{"mSum", "2040"}, {"OutNum", "106"}, {"mNum", "106"}, {"TotalSM", "7"}}},
        {ReportModes::DeliveryReport, "细码报表", "总计",
         {{"mSum", "1940"}, {"SmWSum", "101"}, {"SMSum", "101"}, {"nNum", "6"}}},
        {ReportModes::DeliveryReport, "产品", "总计",
         {{"mSum", "2040"}, {"OutNum", "106"}, {"mNum", "106"}, {"TotalSM", "7"}}},
        {ReportModes::DeliveryReport, "客户", "合计", {{"mSum", "1940"}, {"OutNum", "101"}, {"mNum", "101"}}},
        {ReportModes::DeliveryReport, "客户产品", "总计",
         {{"mSum", "2040"}, {"OutNum", "106"}, {"mNum", "106"}, {"TotalSM", "7"}}},
        // Profit: sold for 1940, bought for 1015.5, 924.5 earned.
        {ReportModes::ProfitReport, "明细", "总计",
         {{"PFSum", "924.5"},
          {"InSum", "1015.5"},
          {"SaleSum", "1940"},
          {"SmWSum", "101"},
          {"SMSum", "101"},
          {"nNum", "6"}}},
        {ReportModes::ProfitReport, "不分细码", "总计",
         {{"PFSum", "924.5"}, {"InSum", "1015.5"}, {"mSum", "1940"}, {"OutNum", "101"}, {"mNum", "101"}}},
        {ReportModes::ProfitReport, "品名汇总", "总计",
         {{"PFSum", "924.5"}, {"InSum", "1015.5"}, {"mSum", "1940"}, {"OutNum", "101"}, {"mNum", "101"}}},
        {ReportModes::ProfitReport, "客户品名", "总计",
         {{"PFSum", "924.5"}, {"InSum", "1015.5"}, {"mSum", "1940"}, {"OutNum", "101"}, {"mNum", "101"}}},
    };
    for (const Totals& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(run(c.report(), c.mode));
        // rowOf searches from the bottom and gives -1 when the label is missing, so the row is
        // asserted before it is used to read cells.
        const int row = rowOf(QString::fromUtf8(c.label));
        ASSERT_GT(row, 0);
        // The total has to be the very last row, with no blank rows left below it.
        EXPECT_EQ(row, wrapper->Rows() - 1);
        for (const auto& [key, text] : c.cells) EXPECT_EQ(cell(row, key), QString::fromLatin1(text)) << key;
        EXPECT_TRUE(messages.shown().empty());
    }
}

// A 合计 row sums its own run of rows; together they make the 总计.
TEST_F(ReportTotals, SubtotalsAddUpToTheGrandTotal) {
    const struct {
        const Report& (*report)();
        const char* mode;
        const char* amount;
        // The count is pinned where the sort order settles it. Rows with equal sort keys may come
        // in either order, which can split a run in two and add a subtotal, though the sums stay
        // the same.
        int subtotals;  // -1: the order of equal keys decides
    } cases[] = {
        {ReportModes::PurchaseReport, "总表报表", "mSum", -1},  {ReportModes::PurchaseReport, "细码报表", "mSum", 4},
        {ReportModes::PurchaseReport, "产品", "mSum", 2},        {ReportModes::PurchaseReport, "供应商产品", "mSum", 2},
        {ReportModes::DeliveryReport, "细码报表", "mSum", -1},  {ReportModes::DeliveryReport, "客户产品", "mSum", 2},
        {ReportModes::ProfitReport, "明细", "SaleSum", -1},      {ReportModes::ProfitReport, "不分细码", "mSum", 2},
        {ReportModes::ProfitReport, "品名汇总", "mSum", 2},      {ReportModes::ProfitReport, "客户品名", "mSum", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(run(c.report(), c.mode));
        double subtotals = 0, rows = 0;
        int n = 0;
        // Stops before the last row, which is the grand total and would otherwise be counted as
        // data.
        for (int r = 1; r < wrapper->Rows() - 1; ++r) {
            const double v = Module1::Val(cell(r, c.amount));
            if (cell(r, 0) == QStringLiteral("合计")) {
                subtotals += v;
                ++n;
            } else {
                rows += v;
            }
        }
        // The amounts are multiples of 0.25, which a double holds exactly, so adding them in any
        // order gives the same sum.
        EXPECT_DOUBLE_EQ(subtotals, Module1::Val(cell(wrapper->Rows() - 1, c.amount)));
        EXPECT_DOUBLE_EQ(rows, subtotals);
        if (c.subtotals >= 0) EXPECT_EQ(n, c.subtotals);
    }
}

// 全棉布 was sold at 20 and at 22. The price is part of what makes a row, but only the product name
// starts a new subtotal.
TEST_F(ReportTotals, ProductAtTwoSalePricesGetsTwoRowsAndOneSubtotal) {
    ASSERT_TRUE(run(ReportModes::ProfitReport(), "品名汇总"));
    EXPECT_EQ(column(0), (QStringList{"全棉布", "全棉布", "合计", "涤纶", "合计", "总计"}));
    // 71 × 20 = 1420 and 10 × 22 = 220.
    EXPECT_EQ(at(1, {"Price", "mSum"}) + at(2, {"Price", "mSum"}), (QStringList{"20", "1420", "22", "220"}));
    // Row 3 closes both prices: 81 sold for 1640 and bought for 81 × 10.5 = 850.5, so 789.5 is
    // earned.
    EXPECT_EQ(at(3, {"mNum", "OutNum", "mSum", "InSum", "PFSum"}),
              (QStringList{"81", "81", "1640", "850.5", "789.5"}));
    // Prices are not summed.
    EXPECT_EQ(at(3, {"Price", "InPrice"}), (QStringList{"", ""}));
}

TEST_F(ReportTotals, UnsplitModeSumsOnlyQuantitiesAndAmounts) {
    ASSERT_TRUE(run(ReportModes::ProfitReport(), "不分细码"));
    EXPECT_EQ(column(0), (QStringList{"TK1", "TK1", "合计", "TK2", "合计", "总计"}));
    const int total = wrapper->Rows() - 1;
    // Row 3 is the subtotal after the two TK1 lines. Batch and prices stay blank there and in the
    // grand total, since a sum of them would mean nothing.
    for (int row : {3, total}) {
        for (const char* key : {"GHNo", "Price", "InPrice"}) EXPECT_EQ(cell(row, key), QString()) << row << key;
    }
    EXPECT_EQ(at(3, {"mNum", "OutNum", "mSum", "InSum", "PFSum"}),
              (QStringList{"81", "81", "1640", "850.5", "789.5"}));
}

// A subtotal closes a run of neighbouring rows with the same supplier and date; it does not gather
// equal ones from further down. So 甲 on 06-05 gets two: one after the 全棉布 rows and another after
// 涤纶, with 06-06 in between.
TEST_F(ReportTotals, PurchaseFineCodesSubtotalAtEachSupplierAndMakeDate) {
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表"));
    // O'Neil sorts first; 甲's two make dates interleave by product.
    QStringList labels;
    // Total rows carry their label in column 0, where data rows hold something else, so the
    // supplier is taken for those.
    for (int r = 1; r < wrapper->Rows(); ++r)
        labels << (cell(r, 0) == QStringLiteral("合计") || cell(r, 0) == QStringLiteral("总计") ? cell(r, 0)
                                                                                          : cell(r, "Supplier"));
    EXPECT_EQ(labels, (QStringList{"O'Neil布行", "合计", "甲", "甲", "合计", "甲", "合计", "甲", "合计", "总计"}));
    // The list starts at grid row 1, so mid(2, 4) covers rows 3 to 6: two codes of RK1, their
    // subtotal with no date, and the code of RK2.
    EXPECT_EQ(column("MakeDate").mid(2, 4), (QStringList{"2012/06/05", "2012/06/05", "", "2012/06/06"}));
    EXPECT_EQ(labels.first(), "O'Neil布行");
    // Each fine code's amount is its pricing quantity at the line's price.
    EXPECT_EQ(at(1, {"SMNum", "nNum", "SMSum", "SMWSum", "Price", "mSum"}),
              (QStringList{"12.5", "2", "25", "25", "11", "275"}));
    EXPECT_EQ(cell(1, "MakeDate"), "2012/06/18");
}

// A fine code's amount is money: to the cent, as the line's own amount is kept.
TEST_F(ReportTotals, FineCodeAmountsAreKeptToTheCent) {
    purchase(6, "RK6", "丙", "2012-06-25", "2012-06-25", "AO");
    // The four-decimal price makes both products fall between cents, so an amount that was not
    // rounded would show.
    inLine(7, 6, "麻布", "20x20", "灰", 3.3333, {{1.5, 1}, {2.25, 1}});
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", "丙"));
    // Two fine codes, then 合计 and 总计. The totals add the rounded amounts, 5 + 7.5 = 12.5;
    // unrounded they would come to 12.499875.
    EXPECT_EQ(column("mSum").mid(0, 4), (QStringList{"5", "7.5", "12.5", "12.5"}));
    // 1.5 × 3.3333 = 4.99995 and 2.25 × 3.3333 = 7.499925: 5.00 and 7.50, never 4.99995.
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商", "丙"));
    EXPECT_EQ(cell(1, "mSum"), "12.5");
}

TEST_F(ReportTotals, PartyListRowsAndPlainTotalRow) {
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商"));
    // Heading row, two suppliers and the total.
    EXPECT_EQ(wrapper->Rows(), 4);
    EXPECT_EQ(at(1, {"Supplier", "mNum", "inNum", "mSum"}), (QStringList{"O'Neil布行", "25", "25", "275"}));
    EXPECT_EQ(at(2, {"Supplier", "mNum", "inNum", "mSum"}), (QStringList{"甲", "121.5", "121.5", "1208.25"}));
    EXPECT_EQ(cell(3, "Supplier"), "合计");
    // The total row is set apart by its background colour, compared with the data row just above
    // it.
    EXPECT_NE(grid->cellBackColor(3, col("mNum")), grid->cellBackColor(2, col("mNum")));
}

// A plain mode writes its total row even when no record matches, with zeros rather than blanks.
TEST_F(ReportTotals, PlainModeWithoutRowsStillShowsZeroSums) {
    ASSERT_TRUE(run(ReportModes::DeliveryReport(), "客户", "无此客户"));
    const int last = wrapper->Rows() - 1;
    EXPECT_EQ(at(last, {"Customer", "mNum", "OutNum", "mSum"}), (QStringList{"合计", "0", "0", "0"}));
    // The number of rows after an empty run is left open: either the total is row 1 itself, or the
    // rows above it are blank.
    EXPECT_EQ(cell(1, "mNum"), last == 1 ? "0" : "");
}

// The quote in O'Neil would end a text literal if the name were pasted into the statement. The
// third name would then match every supplier and give 1483.25; as a value it matches none, so no
// total appears.
TEST_F(ReportTotals, PartyFilterTakesNamesAsValues) {
    const struct {
        const char* party;
        const char* total;
    } cases[] = {{"O'Neil布行", "275"}, {"甲", "1208.25"}, {"甲' or '1'='1", ""}, {"<全部>", "1483.25"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", QString::fromUtf8(c.party))) << c.party;
        const int total = rowOf("总计");
        // A grouped mode without rows has no 总计, so rowOf gives -1, which must not reach cell.
        EXPECT_EQ(total < 0 ? QString() : cell(total, "mSum"), QString::fromUtf8(c.total)) << c.party;
    }
    EXPECT_TRUE(messages.shown().empty());
}

// The range is exactly the first and last audit day. Leaving out the first would lose the 993 of
// RK1, leaving out the last the 275 of RK3.
TEST_F(ReportTotals, DatesAreInclusiveAndNeverSwapped) {
    // Both ends included: the audit days of RK1 and RK3.
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", "<全部>", QDate(2012, 6, 5), QDate(2012, 6, 20)));
    EXPECT_EQ(cell(rowOf("总计"), "mSum"), "1483.25");
    // The first date after the second: nothing, and no rows of the last result.
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", "<全部>", QDate(2012, 6, 30), QDate(2012, 6, 1)));
    // A grouped mode that finds nothing goes back to the blank 50-row grid, unlike a plain mode,
    // which still shows its total.
    EXPECT_EQ(wrapper->Rows(), 50);
    EXPECT_EQ(rowOf("总计"), -1);
    EXPECT_EQ(cell(1, 0), QString());
}

TEST_F(ReportTotals, UnauditedDeliveriesShowOnlyInTheLineModes) {
    // Column 0 holds the document number in both modes, so looking for TK3 there shows whether the
    // delivery was listed.
    ASSERT_TRUE(run(ReportModes::DeliveryReport(), "总表报表"));
    EXPECT_TRUE(column(0).contains("TK3"));
    ASSERT_TRUE(run(ReportModes::DeliveryReport(), "细码报表"));
    EXPECT_FALSE(column(0).contains("TK3"));
}

TEST_F(ReportTotals, GreigeShopsHideColourAndBatchAndLayoutsOnlyHide) {
    // The fixture passes this flag on to Run, so it has to be set before the first run.
    IsSPJg = true;
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "产品"));
    EXPECT_TRUE(wrapper->ColHidden(col("mColor")));
    EXPECT_TRUE(wrapper->ColHidden(col("GHNo")));
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商"));
    EXPECT_TRUE(wrapper->ColHidden(col("inNum")));  // 计价数量 stays hidden until the chooser shows it
    EXPECT_FALSE(wrapper->ColHidden(col("mNum")));
    // The delivery report hides nothing.
    const ReportModes::Mode& deliveries = *ReportModes::DeliveryReport().mode("细码报表");
    // The layout is applied directly, without a run, so the column is looked up in this mode; the
    // fixture's col would still use the purchase mode run before.
    ReportModes::Layout(*wrapper, deliveries, true);
    EXPECT_FALSE(wrapper->ColHidden(deliveries.col("mColor")));
}

// A statement the database refuses: its text comes back, no box, the grid as it was.
TEST_F(ReportTotals, RefusedRunGivesBackTheTextAndLeavesTheGrid) {
    // A filled grid comes first, so that any change made by a refused run can be seen.
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商"));
    const QStringList before = column("mSum");
    const int cols = wrapper->Cols();
    // Changed on a copy, so the report's own mode stays as it is for other tests. runMode keeps a
    // pointer to the mode it is given, so the copy must live as long as cells are looked up by
    // key.
    ReportModes::Mode gone = *ReportModes::PurchaseReport().mode("细码报表");
    gone.select = "Select * from INDReportGone ";
    // A key the statement gives no field for would stop the load half-way.
    ReportModes::Mode unknown = *ReportModes::PurchaseReport().mode("供应商");
    // Column 3 is the amount, mSum. The statement still runs but returns no field called mTotal,
    // so the mismatch has to be found before the grid is touched.
    unknown.columns[3].key = "mTotal";
    const struct {
        const ReportModes::Mode* mode;
        const char* error;
    } cases[] = {{&gone, "INDReportGone"}, {&unknown, "mTotal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_FALSE(runMode(*c.mode, {"Supplier=?", {"甲"}}));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(wrapper->Cols(), cols);
        // Read by number, because the fixture's mode is now the refused one and its keys need not
        // fit the grid. Column 3 of the supplier list is the amount whose first text was saved
        // above.
        EXPECT_EQ(wrapper->TextMatrix(1, 3), before.first());
    }
}

// The core needs a connection and a grid model, no window: the totals of a
// grouped and of a plain mode, and the plain 合计 row coloured.
TEST_F(ReportTotals, RunFillsAGridModelWithoutAnyWindow) {
    const struct {
        const Report& (*report)();
        const char* mode;
        const char* label;
        // The monthly report puts its 合计 in the supplier column, 1, because column 0 holds the
        // document number.
        int labelCol;
        const char* key;
        const char* total;
    } cases[] = {{ReportModes::ProfitReport, "明细", "总计", 0, "PFSum", "924.5"},
                 {ReportModes::DeliveryReport, "客户", "合计", 0, "mSum", "1940"},
                 {ReportModes::MonthlyPurchase, "", "合计", 1, "mSum", "1483.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The monthly report's only case here goes by an empty mode name, which the lookup accepts
        // like any other.
        const ReportModes::Mode& m = *c.report().mode(QString::fromUtf8(c.mode));
        ReportModes::Filter filter;
        filter.from = QDate(2012, 6, 1);
        filter.to = QDate(2012, 6, 30);
        // This local grid hides the fixture's member of the same name, so nothing here goes
        // through the widget.
        MemoryGrid grid;
        const ReportModes::Outcome outcome = ReportModes::Run(Conn, m, ReportModes::MakeCondition(m, filter), grid,
                                                              false);
        ASSERT_TRUE(outcome.done) << outcome.error.toStdString();
        const int last = grid.Rows() - 1;
        EXPECT_EQ(grid.TextMatrix(last, c.labelCol), QString::fromUtf8(c.label));
        EXPECT_EQ(grid.TextMatrix(last, m.col(c.key)), QString::fromLatin1(c.total));
        // Row 0 holds the captions, so the layout must have been applied as well as the data.
        EXPECT_EQ(grid.TextMatrix(0, m.col(c.key)), QString::fromUtf8(m.columns[m.col(c.key)].caption));
        if (m.fill == ReportModes::Fill::Plain)
            EXPECT_EQ(grid.backColors_.back(), (std::pair<int, int>{last, grid.TotalRowBackColor()}));
    }
    EXPECT_TRUE(messages.shown().empty());
}

// Every filter reaches the statement as a bound value; only column names are text.
TEST(ReportConditions, FiltersAreBoundValues) {
    const ReportModes::Mode& lines = *ReportModes::PurchaseReport().mode("总表报表");
    const QDate june1(2012, 6, 1), june30(2012, 6, 30);
    const struct {
        const char* name;
        ReportModes::Filter filter;
        const char* sql;
        QVariantList params;
    } cases[] = {
        {"range and party", {june1, june30, 0, 0, "O'Neil"}, "AuditingDate>=? and AuditingDate<=? and Supplier=?",
         {june1, june30, "O'Neil"}},
        {"every party", {june1, june30, 0, 0, "<全部>"}, "AuditingDate>=? and AuditingDate<=?", {june1, june30}},
        {"open start", {QDate(), june30, 0, 0, ""}, "AuditingDate<=?", {june30}},
        {"a year", {june1, june30, 2012, 0, "<全部>"}, "Year(AuditingDate)=?", {2012}},
        {"a month and a party", {QDate(), QDate(), 2012, 6, "甲' or '1'='1"},
         "Year(AuditingDate)=? and Month(AuditingDate)=? and Supplier=?", {2012, 6, "甲' or '1'='1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportModes::Condition condition = ReportModes::MakeCondition(lines, c.filter);
        EXPECT_EQ(condition.sql, QString::fromLatin1(c.sql));
        // QVariant treats equal numbers of different types as equal, so the types are compared
        // separately below.
        EXPECT_EQ(condition.params, c.params);
        // Dates travel as dates, years and months as numbers.
        for (qsizetype i = 0; i < condition.params.size() && i < c.params.size(); ++i)
            EXPECT_EQ(condition.params[i].typeId(), c.params[i].typeId()) << i;
    }
}

// The line mode already has a where clause for its join, so its condition is added with "and"; the
// view mode has none and starts one with "Where". Conditions go before the grouping.
TEST(ReportQueries, PiecesJoinWithTheModesJoiner) {
    const ReportModes::Mode& lines = *ReportModes::PurchaseReport().mode("总表报表");
    EXPECT_TRUE(ReportModes::Query(lines, "AuditingDate>=?").contains("M.ID=Mx.RsID  and AuditingDate>=?"));
    // With an empty condition the joiner is left out too, or the statement would have a dangling
    // "and" before its order by.
    EXPECT_TRUE(ReportModes::Query(lines, QString()).endsWith("where M.ID=Mx.RsID   order by Supplier,mName,mSpec,mColor"));
    const ReportModes::Mode& product = *ReportModes::PurchaseReport().mode("产品");
    EXPECT_TRUE(ReportModes::Query(product, "x=1").contains("from INDReport  Where  x=1  group by mName"));
    EXPECT_EQ(ReportModes::ExportTitle("进货单报表", QDate(2012, 6, 1), QDate(2012, 6, 30)), "进货单报表120601-120630");
    EXPECT_EQ(ReportModes::FilterLine(ReportModes::PurchaseReport(), "<全部>", QDate(2012, 6, 1), QDate(2012, 6, 30)),
              "供应商:<全部>     进货日期: 2012/06/01 至 2012/06/30");
}

// Group and total columns come from the columns' own marks, in column order.
TEST(ReportColumns, GroupAndTotalColumnsByKey) {
    const ReportModes::Mode& fine = *ReportModes::PurchaseReport().mode("细码报表");
    EXPECT_EQ(fine.groupCols(), "1,2");
    EXPECT_EQ(fine.totalCols(), "14,16,17,20");
    // Keys are found whatever their case, which is why modes can write inNum and InNum; an unknown
    // key gives -1.
    EXPECT_EQ(fine.col("smwsum"), 17);
    EXPECT_EQ(fine.col("nothing"), -1);
    const ReportModes::Mode& open = *ReportModes::ReceivablesReport().mode("未收汇总");
    EXPECT_EQ(open.groupCols(), "1");
    EXPECT_EQ(open.totalCols(), "7,8,9,10");
}

TEST_F(ReportTotals, MonthlyPurchaseByYearMonthAndSupplier) {
    const ReportModes::Mode& m = ReportModes::MonthlyPurchase().modes.first();
    const struct {
        int month;
        const char* supplier;
        const char* amount;
        const char* quantity;
    } cases[] = {{0, "<全部>", "2533.25", "246.5"},
                 {6, "<全部>", "1483.25", "146.5"},
                 {7, "甲", "1050", "100"},
                 {6, "O'Neil布行", "275", "25"},
                 {5, "<全部>", "0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        // A fresh filter for each case leaves both dates unset, so year and month alone choose the
        // period.
        ReportModes::Filter filter;
        filter.year = 2012;
        filter.month = c.month;
        filter.party = QString::fromUtf8(c.supplier);
        ASSERT_TRUE(runMode(m, ReportModes::MakeCondition(m, filter)));
        const int last = wrapper->Rows() - 1;
        EXPECT_EQ(cell(last, "Supplier"), "合计");
        // May has no purchases and still gets a total row of zeros. The price is blank in every
        // case because it is not a summed column.
        EXPECT_EQ(at(last, {"mNum", "Price", "mSum"}), (QStringList{c.quantity, "", c.amount}));
    }
}

}  // namespace
