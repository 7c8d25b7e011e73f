// Every mode of the purchase, delivery, profit and monthly reports on a shop's
// June whose totals are worked out by hand (see ShopFixture).
#include "ReportFixture.h"

namespace {

using ReportModes::Report;

struct Totals {
    const Report& (*report)();
    const char* mode;
    const char* label;  // 总计 for grouped modes, 合计 for the plain ones
    std::vector<std::pair<int, const char*>> cells;
};

class ReportTotals : public ShopFixture {};

TEST_F(ReportTotals, EveryModeGivesTheHandWorkedTotals) {
    const Totals cases[] = {
        // Purchases: 146.5 of goods in 9 pieces for 1483.25, in each mode.
        {ReportModes::PurchaseReport, "总表报表", "总计", {{19, "1483.25"}, {16, "146.5"}, {15, "146.5"}, {14, "9"}}},
        {ReportModes::PurchaseReport, "细码报表", "总计", {{20, "1483.25"}, {17, "146.5"}, {16, "146.5"}, {14, "9"}}},
        {ReportModes::PurchaseReport, "产品", "总计", {{13, "1483.25"}, {11, "146.5"}, {10, "146.5"}, {8, "9"}}},
        {ReportModes::PurchaseReport, "供应商", "合计", {{3, "1483.25"}, {2, "146.5"}, {1, "146.5"}}},
        {ReportModes::PurchaseReport, "供应商产品", "总计", {{14, "1483.25"}, {12, "146.5"}, {11, "146.5"}, {9, "9"}}},
        // Deliveries: the line tables hold the unaudited TK3 too (2040 for 106 in 7
        // pieces); the fine-code views only the audited ones (1940 for 101 in 6).
        {ReportModes::DeliveryReport, "总表报表", "总计", {{19, "2040"}, {16, "106"}, {15, "106"}, {14, "7"}}},
        {ReportModes::DeliveryReport, "细码报表", "总计", {{20, "1940"}, {17, "101"}, {16, "101"}, {14, "6"}}},
        {ReportModes::DeliveryReport, "产品", "总计", {{12, "2040"}, {10, "106"}, {9, "106"}, {7, "7"}}},
        {ReportModes::DeliveryReport, "客户", "合计", {{3, "1940"}, {2, "101"}, {1, "101"}}},
        {ReportModes::DeliveryReport, "客户产品", "总计", {{13, "2040"}, {11, "106"}, {10, "106"}, {8, "7"}}},
        // Profit: sold for 1940, bought for 1015.5, 924.5 earned.
        {ReportModes::ProfitReport, "明细", "总计",
         {{22, "924.5"}, {21, "1015.5"}, {19, "1940"}, {16, "101"}, {15, "101"}, {13, "6"}}},
        {ReportModes::ProfitReport, "不分细码", "总计",
         {{20, "924.5"}, {19, "1015.5"}, {17, "1940"}, {14, "101"}, {13, "101"}}},
        {ReportModes::ProfitReport, "品名汇总", "总计",
         {{12, "924.5"}, {11, "1015.5"}, {9, "1940"}, {6, "101"}, {5, "101"}}},
        {ReportModes::ProfitReport, "客户品名", "总计",
         {{10, "924.5"}, {9, "1015.5"}, {8, "1940"}, {6, "101"}, {5, "101"}}},
    };
    for (const Totals& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(run(c.report(), c.mode));
        const int row = rowOf(QString::fromUtf8(c.label));
        ASSERT_GT(row, 0);
        EXPECT_EQ(row, wrapper->Rows() - 1);
        for (const auto& [col, text] : c.cells) EXPECT_EQ(cell(row, col), QString::fromLatin1(text)) << col;
        EXPECT_TRUE(messages.shown().empty());
    }
}

// A 合计 row sums its own run of rows; together they make the 总计.
TEST_F(ReportTotals, SubtotalsAddUpToTheGrandTotal) {
    const struct {
        const Report& (*report)();
        const char* mode;
        int amountCol;
        int subtotals;  // -1: the order of equal keys decides
    } cases[] = {
        {ReportModes::PurchaseReport, "总表报表", 19, -1}, {ReportModes::PurchaseReport, "细码报表", 20, 4},
        {ReportModes::PurchaseReport, "产品", 13, 2},       {ReportModes::PurchaseReport, "供应商产品", 14, 2},
        {ReportModes::DeliveryReport, "细码报表", 20, -1},  {ReportModes::DeliveryReport, "客户产品", 13, 2},
        {ReportModes::ProfitReport, "明细", 19, -1},         {ReportModes::ProfitReport, "不分细码", 17, 2},
        {ReportModes::ProfitReport, "品名汇总", 9, 2},      {ReportModes::ProfitReport, "客户品名", 8, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(run(c.report(), c.mode));
        double subtotals = 0, rows = 0;
        int n = 0;
        for (int r = 1; r < wrapper->Rows() - 1; ++r) {
            const double v = Module1::Val(cell(r, c.amountCol));
            if (cell(r, 0) == QStringLiteral("合计")) {
                subtotals += v;
                ++n;
            } else {
                rows += v;
            }
        }
        EXPECT_DOUBLE_EQ(subtotals, Module1::Val(cell(wrapper->Rows() - 1, c.amountCol)));
        EXPECT_DOUBLE_EQ(rows, subtotals);
        if (c.subtotals >= 0) EXPECT_EQ(n, c.subtotals);
    }
}

TEST_F(ReportTotals, ProductAtTwoSalePricesGetsTwoRowsAndOneSubtotal) {
    ASSERT_TRUE(run(ReportModes::ProfitReport(), "品名汇总"));
    EXPECT_EQ(column(0), (QStringList{"全棉布", "全棉布", "合计", "涤纶", "合计", "总计"}));
    EXPECT_EQ(at(1, {8, 9}) + at(2, {8, 9}), (QStringList{"20", "1420", "22", "220"}));
    EXPECT_EQ(at(3, {5, 6, 9, 11, 12}), (QStringList{"81", "81", "1640", "850.5", "789.5"}));
    // Prices are not summed.
    EXPECT_EQ(at(3, {8, 10}), (QStringList{"", ""}));
}

TEST_F(ReportTotals, UnsplitModeSumsOnlyQuantitiesAndAmounts) {
    ASSERT_TRUE(run(ReportModes::ProfitReport(), "不分细码"));
    EXPECT_EQ(column(0), (QStringList{"TK1", "TK1", "合计", "TK2", "合计", "总计"}));
    const int total = wrapper->Rows() - 1;
    for (int row : {3, total}) {
        for (int col : {11, 16, 18}) EXPECT_EQ(cell(row, col), QString()) << row << " " << col;
    }
    EXPECT_EQ(at(3, {13, 14, 17, 19, 20}), (QStringList{"81", "81", "1640", "850.5", "789.5"}));
}

TEST_F(ReportTotals, PurchaseFineCodesSubtotalAtEachSupplierAndMakeDate) {
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表"));
    // O'Neil sorts first; 甲's two make dates interleave by product.
    QStringList labels;
    for (int r = 1; r < wrapper->Rows(); ++r)
        labels << (cell(r, 0) == QStringLiteral("合计") || cell(r, 0) == QStringLiteral("总计") ? cell(r, 0)
                                                                                          : cell(r, 1));
    EXPECT_EQ(labels, (QStringList{"O'Neil布行", "合计", "甲", "甲", "合计", "甲", "合计", "甲", "合计", "总计"}));
    EXPECT_EQ(column(2).mid(2, 4), (QStringList{"2012/06/05", "2012/06/05", "", "2012/06/06"}));
    EXPECT_EQ(labels.first(), "O'Neil布行");
    // Each fine code's amount is its pricing quantity at the line's price.
    EXPECT_EQ(at(1, {13, 14, 16, 17, 19, 20}), (QStringList{"12.5", "2", "25", "25", "11", "275"}));
    EXPECT_EQ(cell(1, 2), "2012/06/18");
}

// A fine code's amount is money: to the cent, as the line's own amount is kept.
TEST_F(ReportTotals, FineCodeAmountsAreKeptToTheCent) {
    purchase(6, "RK6", "丙", "2012-06-25", "2012-06-25", "AO");
    inLine(7, 6, "麻布", "20x20", "灰", 3.3333, {{1.5, 1}, {2.25, 1}});
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", "丙"));
    EXPECT_EQ(column(20).mid(0, 4), (QStringList{"5", "7.5", "12.5", "12.5"}));
    // 1.5 × 3.3333 = 4.99995 and 2.25 × 3.3333 = 7.499925: 5.00 and 7.50, never 4.99995.
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商", "丙"));
    EXPECT_EQ(cell(1, 3), "12.5");
}

TEST_F(ReportTotals, PartyListRowsAndPlainTotalRow) {
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商"));
    EXPECT_EQ(wrapper->Rows(), 4);
    EXPECT_EQ(at(1, {0, 1, 2, 3}), (QStringList{"O'Neil布行", "25", "25", "275"}));
    EXPECT_EQ(at(2, {0, 1, 2, 3}), (QStringList{"甲", "121.5", "121.5", "1208.25"}));
    EXPECT_EQ(cell(3, 0), "合计");
    EXPECT_NE(grid->cellBackColor(3, 1), grid->cellBackColor(2, 1));
}

TEST_F(ReportTotals, PlainModeWithoutRowsStillShowsZeroSums) {
    ASSERT_TRUE(run(ReportModes::DeliveryReport(), "客户", "无此客户"));
    const int last = wrapper->Rows() - 1;
    EXPECT_EQ(at(last, {0, 1, 2, 3}), (QStringList{"合计", "0", "0", "0"}));
    EXPECT_EQ(cell(1, 1), last == 1 ? "0" : "");
}

TEST_F(ReportTotals, PartyFilterTakesNamesAsValues) {
    const struct {
        const char* party;
        const char* total;
    } cases[] = {{"O'Neil布行", "275"}, {"甲", "1208.25"}, {"甲' or '1'='1", ""}, {"<全部>", "1483.25"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", QString::fromUtf8(c.party))) << c.party;
        const int total = rowOf("总计");
        EXPECT_EQ(total < 0 ? QString() : cell(total, 20), QString::fromUtf8(c.total)) << c.party;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportTotals, DatesAreInclusiveAndNeverSwapped) {
    // Both ends included: the audit days of RK1 and RK3.
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", "<全部>", QDate(2012, 6, 5), QDate(2012, 6, 20)));
    EXPECT_EQ(cell(rowOf("总计"), 20), "1483.25");
    // The first date after the second: nothing, and no rows of the last result.
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "细码报表", "<全部>", QDate(2012, 6, 30), QDate(2012, 6, 1)));
    EXPECT_EQ(wrapper->Rows(), 50);
    EXPECT_EQ(rowOf("总计"), -1);
    EXPECT_EQ(cell(1, 0), QString());
}

TEST_F(ReportTotals, UnauditedDeliveriesShowOnlyInTheLineModes) {
    ASSERT_TRUE(run(ReportModes::DeliveryReport(), "总表报表"));
    EXPECT_TRUE(column(0).contains("TK3"));
    ASSERT_TRUE(run(ReportModes::DeliveryReport(), "细码报表"));
    EXPECT_FALSE(column(0).contains("TK3"));
}

TEST_F(ReportTotals, GreigeShopsHideColourAndBatchAndLayoutsOnlyHide) {
    IsSPJg = true;
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "产品"));
    EXPECT_TRUE(wrapper->ColHidden(2));
    EXPECT_TRUE(wrapper->ColHidden(6));
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商"));
    EXPECT_TRUE(wrapper->ColHidden(2));  // 计价数量 stays hidden until the chooser shows it
    EXPECT_FALSE(wrapper->ColHidden(1));
    // The delivery report hides nothing.
    ReportModes::Layout(*wrapper, *ReportModes::DeliveryReport().mode("细码报表"), true);
    EXPECT_FALSE(wrapper->ColHidden(8));
}

// A statement the database refuses: the standard error box, the grid as it was.
TEST_F(ReportTotals, RefusedQueryLeavesTheGridAsItWas) {
    ASSERT_TRUE(run(ReportModes::PurchaseReport(), "供应商"));
    const QStringList before = column(3);
    const int cols = wrapper->Cols();
    ReportModes::Mode broken = *ReportModes::PurchaseReport().mode("细码报表");
    broken.select = "Select * from INDReportGone ";
    EXPECT_FALSE(ReportModes::RunMode(db, rs, *wrapper, broken, "Supplier='甲'", false));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_EQ(column(3), before);
    EXPECT_EQ(wrapper->Cols(), cols);
}

TEST(ReportQueries, PiecesJoinWithTheModesJoiner) {
    const ReportModes::Mode& lines = *ReportModes::PurchaseReport().mode("总表报表");
    const QString cond = ReportModes::Condition("AuditingDate", QDate(2012, 6, 1), QDate(2012, 6, 30), "Supplier",
                                                "O'Neil");
    EXPECT_EQ(cond, " AuditingDate>=#2012/06/01# and AuditingDate<=#2012/06/30# and Supplier='O''Neil'");
    EXPECT_TRUE(ReportModes::Query(lines, cond).contains("M.ID=Mx.RsID  and AuditingDate>="));
    EXPECT_TRUE(ReportModes::Query(lines, QString()).endsWith("where M.ID=Mx.RsID   order by Supplier,mName,mSpec,mColor"));
    const ReportModes::Mode& product = *ReportModes::PurchaseReport().mode("产品");
    EXPECT_TRUE(ReportModes::Query(product, "x=1").contains("from INDReport  Where x=1  group by mName"));
    EXPECT_EQ(ReportModes::ExportTitle("进货单报表", QDate(2012, 6, 1), QDate(2012, 6, 30)), "进货单报表120601-120630");
    EXPECT_EQ(ReportModes::MonthCondition(2012, 0, "<全部>"), "Year(AuditingDate)=2012");
    EXPECT_EQ(ReportModes::MonthCondition(2012, 6, "甲'"),
              "Year(AuditingDate)=2012 and Month(AuditingDate)=6 and Supplier='甲'''");
    EXPECT_EQ(ReportModes::FilterLine(ReportModes::PurchaseReport(), "<全部>", QDate(2012, 6, 1), QDate(2012, 6, 30)),
              "供应商:<全部>     进货日期: 2012/06/01 至 2012/06/30");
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
        ASSERT_TRUE(ReportModes::RunMode(db, rs, *wrapper, m,
                                         ReportModes::MonthCondition(2012, c.month, QString::fromUtf8(c.supplier)),
                                         false));
        const int last = wrapper->Rows() - 1;
        EXPECT_EQ(cell(last, 1), "合计");
        EXPECT_EQ(at(last, {10, 11, 12}), (QStringList{c.quantity, "", c.amount}));
    }
}

}  // namespace
