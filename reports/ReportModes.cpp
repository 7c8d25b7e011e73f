/*
 * Describes six shop reports as constant data for the form and the query runner. Each report
 * function builds one Report on first use and hands out the same object afterwards: its texts, the
 * query for the party list, a starting layout and its modes. A mode joins pieces of SQL with a
 * column table whose keys name the fields that SQL returns, so the two have to change together.
 * The Mode lookups turn the flags in a table into column numbers, and setFilters completes modes
 * that are already listed. ExportTitle and FilterLine word the chosen dates for a workbook and a
 * printout.
 */
#include "reports/ReportModes.h"

#include <iterator>

namespace ReportModes {
namespace {

// Sets the three basic fields and leaves the rest at their defaults; grouping(), summed() and
// greige() are chained on afterwards to mark a column. Being constexpr, it lets the tables below
// be compile-time constants.
constexpr Column column(const char* caption, const char* key, char type) {
    Column c;
    c.caption = caption;
    c.key = key;
    c.type = type;
    return c;
}
// The type codes are c for text, n for number and d for date; blank() uses 0, which is none of
// them.
constexpr Column text(const char* caption, const char* key) { return column(caption, key, 'c'); }
constexpr Column number(const char* caption, const char* key) { return column(caption, key, 'n'); }
constexpr Column date(const char* caption, const char* key) { return column(caption, key, 'd'); }
// The empty fixed column 0 of the payables and receivables grids; one without a key before 统计.
constexpr Column blank() { return column("", "", 0); }
// Takes the type as an argument because a heading without a field still has one, such as n for an
// amount.
constexpr Column unkeyed(const char* caption, char type) { return column(caption, "", type); }

// N is deduced from the array, so a table can gain or lose columns without a count to keep up to
// date.
template <std::size_t N>
Columns table(const Column (&columns)[N]) {
    return Columns(std::begin(columns), std::end(columns));
}

// Gives the modes the report's usual filter columns. It must run after r.modes is assigned, since
// it only visits modes already in the list.
void setFilters(Report& r, const QString& dateColumn, const QString& partyColumn) {
    for (Mode& m : r.modes) {
        // A column the mode named itself is kept. When an empty name is passed in, nothing is
        // filled, so each mode must then have named its own, as the payables do for the date.
        if (m.dateColumn.isEmpty()) m.dateColumn = dateColumn;
        if (m.partyColumn.isEmpty()) m.partyColumn = partyColumn;
    }
}

// ---------------------------------------------------------------- purchases

constexpr Column PurchaseLines[] = {
    text("订单号", "mPNo").grouping(),
    text("供应商", "Supplier"),
    date("制单日期", "MakeDate"),
    text("制单人", "MakeMan"),
    date("审核日期", "AuditingDate"),
    text("审核人", "AuditingMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    text("单位", "Unit"),
    number("总件数", "TotalSM").summed(),
    number("进货数量", "mNum").summed(),
    number("计价数量", "inNum").summed(),
    text("计价单位", "InUnit"),
    number("单价", "Price"),
    number("金额", "mSum").summed(),
};

// The fine-code list of the purchase report, also its initial layout.
constexpr Column PurchaseFineCodes[] = {
    text("订单号", "mPNo"),
    text("供应商", "Supplier").grouping(),
    date("制单日期", "MakeDate").grouping(),
    text("制单人", "MakeMan"),
    date("审核日期", "AuditingDate"),
    text("审核人", "AuditingMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor").greige(),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo").greige(),
    number("细码", "SMNum"),
    number("件数", "nNum").summed(),
    text("单位", "Unit"),
    number("进货数量", "SMSum").summed(),
    number("计价数量", "SMWSum").summed(),
    text("计价单位", "InUnit"),
    number("单价", "Price"),
    number("金额", "mSum").summed(),
};

// For this table groupCols() gives 0,1,2 and totalCols() gives 8,10,11,13. The query returns
// InUnit before InNum while the table puts the quantity first, so the order here is that of the
// grid and not of the select.
constexpr Column PurchaseProducts[] = {
    text("品名", "mName").grouping(),
    text("规格", "mSpec").grouping(),
    text("颜色", "mColor").grouping().greige(),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo").greige(),
    number("细码", "SMNum"),
    number("件数", "nNum").summed(),
    text("单位", "Unit"),
    number("进货数量", "mNum").summed(),
    number("计价数量", "inNum").summed(),
    text("计价单位", "InUnit"),
    number("金额", "mSum").summed(),
};

// The query returns one row per supplier, so no column is marked for grouping; totalCols() gives
// 1,2,3.
constexpr Column PurchaseSuppliers[] = {
    text("供应商", "Supplier"),
    number("进货数量", "mNum").summed(),
    number("计价数量", "inNum").summed(),
    number("金额", "mSum").summed(),
};

// Only Supplier is a grouping column here, while the query itself groups by each descriptive
// field, so one supplier can cover many rows. groupCols() gives 0 and totalCols() gives
// 9,11,12,14.
constexpr Column PurchaseSupplierProducts[] = {
    text("供应商", "Supplier").grouping(),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor").greige(),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo").greige(),
    number("细码", "SMNum"),
    number("件数", "nNum").summed(),
    text("单位", "Unit"),
    number("进货数量", "mNum").summed(),
    number("计价数量", "InNum").summed(),
    text("计价单位", "InUnit"),
    number("金额", "mSum").summed(),
};

// Serves as both the starting layout and the columns of the monthly report's one mode. No column
// is marked for grouping, so groupCols() is empty; totalCols() gives 10,12 and passes over Price
// at 11, since a sum of unit prices would mean nothing.
constexpr Column MonthlyPurchases[] = {
    text("订单号", "mPNo"),
    text("供应商", "Supplier"),
    date("制单日期", "MakeDate"),
    text("制单人", "MakeMan"),
    date("审核日期", "AuditingDate"),
    text("审核人", "AuditingMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    text("单位", "Unit"),
    number("进货数量", "mNum").summed(),
    number("单价", "Price"),
    number("金额", "mSum").summed(),
};

// ---------------------------------------------------------------- deliveries

constexpr Column DeliveryInitial[] = {
    text("订单号", "mPNo"),
    text("客户", "Customer"),
    date("制单日期", "MakeDate"),
    text("制单人", "MakeMan"),
    date("送货日期", "OutDate"),
    text("送货人", "OutMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    number("细码", "SMNum"),
    number("件数", "nNum"),
    text("单位", "Unit"),
    number("出货数量", "SMSum"),
    number("计价数量", "SmWSum"),
    number("单价", "Price"),
    number("金额", "mSum"),
};

// One row per delivery line, so the piece count is the line's own TotalSM and no fine code
// appears. The pricing quantity is OutNum where the purchases have inNum, but the pricing unit is
// keyed InUnit on both sides.
constexpr Column DeliveryLines[] = {
    text("订单号", "mPNo").grouping(),
    text("客户", "Customer"),
    date("制单日期", "MakeDate"),
    text("制单人", "MakeMan"),
    date("送货日期", "OutDate"),
    text("送货人", "OutMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    text("单位", "Unit"),
    number("总件数", "TotalSM").summed(),
    number("出货数量", "mNum").summed(),
    number("计价数量", "OutNum").summed(),
    text("计价单位", "InUnit"),
    number("单价", "Price"),
    number("金额", "mSum").summed(),
};

// One row per fine code, with the quantities in SMSum and SmWSum and the amount worked out in the
// select as mSum. totalCols() gives 14,16,17,20; SMNum at 13 and Price at 19 are shown but not
// added up.
constexpr Column DeliveryFineCodes[] = {
    text("订单号", "mPNo").grouping(),
    text("客户", "Customer"),
    date("制单日期", "MakeDate"),
    text("制单人", "MakeMan"),
    date("送货日期", "OutDate"),
    text("送货人", "OutMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    number("细码", "SMNum"),
    number("件数", "nNum").summed(),
    text("单位", "Unit"),
    number("出货数量", "SMSum").summed(),
    number("计价数量", "SmWSum").summed(),
    text("计价单位", "InUnit"),
    number("单价", "Price"),
    number("金额", "mSum").summed(),
};

// Unlike the purchase products it has no SMNum: its query sums whole lines of Out_StockMx, so the
// piece count is the summed TotalSM. groupCols() gives 0,1,2 and totalCols() gives 7,9,10,12.
constexpr Column DeliveryProducts[] = {
    text("品名", "mName").grouping(),
    text("规格", "mSpec").grouping(),
    text("颜色", "mColor").grouping(),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    number("件数", "TotalSM").summed(),
    text("单位", "Unit"),
    number("出货数量", "mNum").summed(),
    number("计价数量", "OutNum").summed(),
    text("计价单位", "InUnit"),
    number("金额", "mSum").summed(),
};

// Laid out like PurchaseSuppliers, with OutNum in place of inNum; one row per customer, so again
// nothing to group.
constexpr Column DeliveryCustomers[] = {
    text("客户", "Customer"),
    number("出货数量", "mNum").summed(),
    number("计价数量", "OutNum").summed(),
    number("金额", "mSum").summed(),
};

// The key is written customer while the select says Customer; Mode::col matches regardless of
// case. The first four columns are all marked, so groupCols() gives 0,1,2,3, where the purchase
// counterpart marks the supplier alone.
constexpr Column DeliveryCustomerProducts[] = {
    text("客户", "customer").grouping(),
    text("品名", "mName").grouping(),
    text("规格", "mSpec").grouping(),
    text("颜色", "mColor").grouping(),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    number("件数", "TotalSM").summed(),
    text("单位", "Unit"),
    number("出货数量", "mNum").summed(),
    number("计价数量", "OutNum").summed(),
    text("计价单位", "InUnit"),
    number("金额", "mSum").summed(),
};

// ---------------------------------------------------------------- sales profit

// The profit report's fine codes, also its initial layout.
constexpr Column ProfitFineCodes[] = {
    text("订单号", "mPNo").grouping(),
    text("客户", "Customer"),
    text("制单人", "MakeMan"),
    date("送货日期", "OutDate"),
    text("送货人", "OutMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    number("细码", "SMNum"),
    number("件数", "nNum").summed(),
    text("单位", "Unit"),
    number("出货数量", "SMSum").summed(),
    number("计价数量", "SmWSum").summed(),
    text("计价单位", "InUnit"),
    number("销售单价", "Price"),
    number("销售金额", "SaleSum").summed(),
    number("进货单价", "InPrice"),
    number("进货金额", "InSum").summed(),
    number("利润额", "PFSum").summed(),
};

// The sales amount is keyed mSum here but SaleSum in the fine-code table, because this mode's
// select sums mSum. The two unit prices are part of the query's group by, so a row has one of each
// and they are left out of the sums.
constexpr Column ProfitLines[] = {
    text("订单号", "mPNo").grouping(),
    text("客户", "Customer"),
    text("制单人", "MakeMan"),
    date("送货日期", "OutDate"),
    text("送货人", "OutMan"),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    number("幅宽", "mWide"),
    text("密度", "MDNo"),
    text("成份", "CFNo"),
    text("缸号", "GHNo"),
    text("单位", "Unit"),
    number("出货数量", "mNum").summed(),
    number("计价数量", "OutNum").summed(),
    text("计价单位", "InUnit"),
    number("销售单价", "Price"),
    number("销售金额", "mSum").summed(),
    number("进货单价", "InPrice"),
    number("进货金额", "InSum").summed(),
    number("利润额", "PFSum").summed(),
};

// Rows are split by both unit prices as well as by product, so the same goods sold at 20 and at 22
// take two rows. totalCols() gives 5,6,9,11,12 and passes over the prices at 8 and 10.
constexpr Column ProfitProducts[] = {
    text("品名", "mName").grouping(),
    text("规格", "mSpec").grouping(),
    text("颜色", "mColor").grouping(),
    number("幅宽", "mWide"),
    text("单位", "Unit"),
    number("出货数量", "mNum").summed(),
    number("计价数量", "OutNum").summed(),
    text("计价单位", "InUnit"),
    number("销售单价", "Price"),
    number("销售金额", "mSum").summed(),
    number("进货单价", "InPrice"),
    number("进货金额", "InSum").summed(),
    number("利润额", "PFSum").summed(),
};

// There are no unit prices here: the query does not group by them, so one row may combine sales
// made at different prices, and only quantities and amounts can be shown for it.
constexpr Column ProfitCustomerProducts[] = {
    text("客户", "customer").grouping(),
    text("品名", "mName"),
    text("规格", "mSpec"),
    text("颜色", "mColor"),
    text("单位", "Unit"),
    number("出货数量", "mNum").summed(),
    number("计价数量", "OutNum").summed(),
    text("计价单位", "InUnit"),
    number("销售金额", "mSum").summed(),
    number("进货金额", "InSum").summed(),
    number("利润额", "PFSum").summed(),
};

// ---------------------------------------------------------------- payables and receivables

constexpr Column PayInitial[] = {
    blank(),
    unkeyed("付款单", 'c'),
    unkeyed("付款日期", 'd'),
    unkeyed("经办人", 'c'),
    unkeyed("供应商", 'c'),
    unkeyed("订单号", 'c'),
    unkeyed("应付金额", 'n'),
    unkeyed("折扣金额", 'n'),
    unkeyed("实付金额", 'n'),
    unkeyed("未付金额", 'n'),
    unkeyed("备注", 'c'),
    unkeyed("审核日期", 'd'),
    unkeyed("审核人", 'c'),
};

// Column 0 is the blank fixed one, so the data starts at 1: groupCols() gives 1 and totalCols()
// gives 7,8. The payable and unpaid amounts are shown on each row but not added up.
constexpr Column Payments[] = {
    blank(),
    text("供应商", "Supplier").grouping(),
    text("付款单", "PayCode"),
    date("付款日期", "PayDate"),
    text("经办人", "Dealer"),
    text("订单号", "mPNo"),
    number("应付金额", "mTotalSum"),
    number("折扣金额", "ConvertSum").summed(),
    number("实付金额", "RealSum").summed(),
    number("未付金额", "mNotPay"),
    text("备注", "Remark"),
    date("审核日期", "ApplyDate"),
    text("审核人", "ApplyMan"),
};

// Each row is one purchase document from IN_Stock, not one payment, so all four amounts can be
// added: totalCols() gives 7,8,9,10.
constexpr Column OpenPurchases[] = {
    blank(),
    text("供应商", "Supplier").grouping(),
    text("订单号", "mPNo"),
    date("制单日期", "MakeDate"),
    text("制单人", "MakeMan"),
    date("审核日期", "AuditingDate"),
    text("审核人", "AuditingMan"),
    number("应付金额", "mTotal").summed(),
    number("折扣金额", "mConvertSum").summed(),
    number("已付金额", "mPaySum").summed(),
    number("未付金额", "mNotPay").summed(),
};

// Headings and types only, as no query field belongs to a column without a key. The order is that
// of Receipts, so a column moved there should move here too, or the headings jump at the first
// run.
constexpr Column RecInitial[] = {
    blank(),
    unkeyed("客户", 'c'),
    unkeyed("收款单", 'c'),
    unkeyed("收款日期", 'd'),
    unkeyed("经办人", 'c'),
    unkeyed("订单号", 'c'),
    unkeyed("应收金额", 'n'),
    unkeyed("折扣金额", 'n'),
    unkeyed("实收金额", 'n'),
    unkeyed("余额金额", 'n'),
    unkeyed("备注", 'c'),
    unkeyed("审核日期", 'd'),
    unkeyed("审核人", 'c'),
};

// The customer field is CusName here but Customer in OpenDeliveries, so neither name finds a
// column in both tables, and each mode has to name its own party column.
constexpr Column Receipts[] = {
    blank(),
    text("客户", "CusName").grouping(),
    text("收款单", "RecCode"),
    date("收款日期", "RecDate"),
    text("经办人", "Dealer"),
    text("订单号", "mPNo"),
    number("应收金额", "mTotalSum"),
    number("折扣金额", "ConvertSum").summed(),
    number("实收金额", "RealSum").summed(),
    number("余款金额", "mNotRec"),
    text("备注", "Remark"),
    date("审核日期", "ApplyDate"),
    text("审核人", "ApplyMan"),
};

// Follows OpenPurchases column by column, with ApplyDate and ApplyMan where that table has
// AuditingDate and AuditingMan. Each row is one Out_Stock document, and totalCols() again gives
// 7,8,9,10.
constexpr Column OpenDeliveries[] = {
    blank(),
    text("客户", "Customer").grouping(),
    text("订单号", "mPNo"),
    date("制单日期", "MakeDate"),
    text("制单人", "MakeMan"),
    date("审核日期", "ApplyDate"),
    text("审核人", "ApplyMan"),
    number("应收金额", "mTotal").summed(),
    number("折扣金额", "mConvertSum").summed(),
    number("已收金额", "mRecSum").summed(),
    number("未收金额", "mNotRec").summed(),
};

}  // namespace

// Walks the keys in table order and returns the first match, ignoring case: auditingdate gives 4
// in PurchaseLines. The result is -1 when no column has the key, so it has to be tested before it
// is used as an index.
int Mode::col(const QString& key) const {
    for (int c = 0; c < columnCount(); ++c)
        if (QString::fromLatin1(columns[c].key).compare(key, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Zero-based column numbers in table order, joined by commas without spaces; empty when no column
// is marked. They are counted afresh on each call, so a column inserted into a table shifts them
// with no further edit.
QString Mode::groupCols() const {
    QStringList cols;
    for (int c = 0; c < columnCount(); ++c)
        if (columns[c].group) cols << QString::number(c);
    return cols.join(u',');
}

// Same form as groupCols(), for the summed columns: 14,15,16,19 in PurchaseLines.
QString Mode::totalCols() const {
    QStringList cols;
    for (int c = 0; c < columnCount(); ++c)
        if (columns[c].total) cols << QString::number(c);
    return cols.join(u',');
}

// The match is exact, case included, and the result is null for an unknown name. The pointer
// refers into modes, so it stays valid only while that list is unchanged, which holds for the
// constant reports below.
const Mode* Report::mode(const QString& name) const {
    for (const Mode& m : modes)
        if (m.name == name) return &m;
    return nullptr;
}

// The static is built on the first call, and C++ runs that initialisation once even with several
// threads. The lambda lets the report be filled step by step and still be const. Forms keep a
// reference to the result, which holds because the object lives until the program ends.
const Report& PurchaseReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmINDReport");
        r.caption = r.label = r.printTitle = QStringLiteral("进货单报表");
        r.partyLabel = QStringLiteral("供应商：");
        // Distinct leaves one entry per supplier however many documents it has; the form puts its
        // entry for all parties on top.
        r.partyListSql = QStringLiteral("Select Distinct Supplier From IN_Stock Where mState In ('AO','DO','KO') Order by Supplier");
        r.filterPartyLabel = QStringLiteral("供应商:");
        r.filterDateLabel = QStringLiteral("进货日期: ");
        // The keys of the columns marked greige() in the purchase tables, here in lower case.
        // ShowColumns passes them on only when IsSPJg is set. A further column marked greige()
        // belongs in this list as well.
        r.chooserExcludedUnderSPJg = QStringLiteral("mcolor,ghno");
        r.initialColumns = table(PurchaseFineCodes);
        // Designated initialisers must keep the order in which Mode declares its members. The
        // first mode is the one selected when the form opens, and the routine names must match the
        // loaders in FrmINDReport. The joiner depends on the select: 总表报表 already has a where, so
        // its condition goes on with and, while the INDReport queries have none and open theirs
        // with Where.
        r.modes = {
            {.name = "总表报表", .routine = "LoadDBMain",
             .select = "Select M.mPNo,M.Supplier,M.MakeDate,M.MakeMan,M.AuditingDate,"
                       "M.AuditingMan,mName,mSpec,mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,"
                       "Mx.TotalSM,Mx.mNum,Mx.inNum,InUnit,Price,Mx.mSum from IN_Stock as M,"
                       "IN_StockMx as Mx where M.ID=Mx.RsID ",
             .joiner = " and", .orderBy = " order by Supplier,mName,mSpec,mColor",
             .columns = table(PurchaseLines), .fiftyRows = true},
            // A fine code's amount is its pricing quantity at the line's price,
            // rounded to cents as every amount the shop keeps.
            {.name = "细码报表", .routine = "LoadDB",
             .select = "Select *,Round(SMWSum*Price,2) as mSum from INDReport ",
             .joiner = " Where ", .orderBy = "order by Supplier,mName,mSpec,mColor",
             .columns = table(PurchaseFineCodes), .fiftyRows = true},
            {.name = "产品", .routine = "LoadDB2",
             .select = "Select mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,Sum(nNum) as nNum,"
                       "Unit,sum(mNum) as mNum,InUnit,Sum(InNum) as InNum,"
                       "sum(mSum) as mSum from INDReport ",
             .joiner = " Where ",
             .groupBy = " group by mName,mSpec,mColor,Unit,InUnit,mWide,MDNo,CFNo,GHNo,SMNum",
             .orderBy = "order by mName,mSpec,mColor", .columns = table(PurchaseProducts)},
            {.name = "供应商", .routine = "LoadDB3",
             .select = "Select Supplier,sum(mNum) as mNum,Sum(InNum) as InNum,"
                       "sum(mSum) as mSum from INDReport ",
             .joiner = " Where ", .groupBy = " group by Supplier", .orderBy = "order by Supplier",
             .columns = table(PurchaseSuppliers), .fill = Fill::Plain},
            {.name = "供应商产品", .routine = "LoadDB4",
             .select = "Select Supplier,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,"
                       "Sum(nNum) as nNum,Unit,sum(mNum) as mNum,InUnit,Sum(inNum) as InNum,"
                       "sum(mSum) as mSum from INDReport ",
             .joiner = " Where ",
             .groupBy = " group by Supplier,mName,mSpec,mColor,Unit,InUnit,mWide,MDNo,CFNo,GHNo,"
                        "SMNum",
             .orderBy = "order by Supplier,mName,mSpec,mColor",
             .columns = table(PurchaseSupplierProducts)},
        };
        // No mode above names its own filter columns, so both defaults reach all five.
        setFilters(r, QStringLiteral("AuditingDate"), QStringLiteral("Supplier"));
        return r;
    }();
    return report;
}

// Built once and shared in the same way as PurchaseReport. It sets no keys for the column chooser
// to leave out, and none of its tables has a column marked greige().
const Report& DeliveryReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmOUTDReport");
        r.caption = r.label = r.printTitle = QStringLiteral("送货单报表");
        r.partyLabel = QStringLiteral("客户：");
        r.partyListSql = QStringLiteral("Select Distinct Customer From OUT_Stock Where mState In ('AO','DO','KO') Order by Customer");
        r.filterPartyLabel = QStringLiteral("客户:");
        r.filterDateLabel = QStringLiteral("送货日期: ");
        // A layout of its own with 20 columns: it lacks the 计价单位 of the 21-column fine-code table,
        // and no column is marked for grouping or sums.
        r.initialColumns = table(DeliveryInitial);
        // Three modes join the stock table to its lines themselves, so their select already holds
        // a where and the joiner is and. The two that read OUTReport have none and use Where.
        // Moving a mode from one source to the other means changing its joiner with it.
        r.modes = {
            {.name = "总表报表", .routine = "LoadDBMain",
             .select = "Select M.mPNo,M.Customer,M.MakeDate,M.MakeMan,M.OutDate,M.OutMan,mName,"
                       "mSpec,mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,Mx.TotalSM,Mx.mNum,"
                       "Mx.OutNum,InUnit,Price,Mx.mSum from OUT_Stock as M,"
                       "OUT_StockMx as Mx where M.ID=Mx.RsID ",
             .joiner = " and", .orderBy = " order by Customer,mName,mSpec,mColor",
             .columns = table(DeliveryLines), .fiftyRows = true},
            {.name = "细码报表", .routine = "LoadDB",
             .select = "Select *,Round(SmWSum*Price,2) as mSum from OUTReport ",
             .joiner = " Where ", .orderBy = " order by Customer,mName,mSpec,mColor",
             .columns = table(DeliveryFineCodes), .fiftyRows = true},
            {.name = "产品", .routine = "LoadDB2",
             .select = "Select mName,mSpec,mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,"
                       "Sum(Mx.TotalSM) as TotalSM,Unit,InUnit,sum(Mx.mNum) as mNum,"
                       "Sum(Mx.OutNum) as OutNum,sum(mSum) as mSum from Out_Stock M,"
                       "Out_StockMx as Mx Where M.ID=Mx.RsID ",
             .joiner = " and ",
             .groupBy = " group by mName,mSpec,mColor,Unit,InUnit,mWide,Mx.MDNo,CFNo,GHNo",
             .orderBy = "order by mName,mSpec,mColor,mWide,CFNo,GHNo",
             .columns = table(DeliveryProducts)},
            {.name = "客户", .routine = "LoadDB3",
             .select = "Select Customer,sum(mNum) as mNum,Sum(OutNum) as OutNum,"
                       "sum(mSum) as mSum from OUTReport  ",
             .joiner = " Where ", .groupBy = " group by customer", .orderBy = "order by Customer",
             .columns = table(DeliveryCustomers), .fill = Fill::Plain},
            {.name = "客户产品", .routine = "LoadDB4",
             .select = "Select M.Customer,Mx.mName,Mx.mSpec,Mx.mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,"
                       "Mx.GHNo,Sum(Mx.TotalSM) as TotalSM,Unit,sum(Mx.mNum) as mNum,"
                       "Sum(Mx.OutNum) as OutNum,InUnit,sum(mSum) as mSum from Out_Stock M,"
                       "Out_StockMx Mx Where M.ID=Mx.RsID ",
             .joiner = " and ",
             .groupBy = " group by Customer,mName,mSpec,mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,"
                        "InUnit",
             .orderBy = "order by M.Customer,Mx.mName,Mx.mSpec,Mx.mColor,mWide,Mx.MDNo,Mx.CFNo,"
                        "Mx.GHNo",
             .columns = table(DeliveryCustomerProducts)},
        };
        // The date pickers work on OutDate, the delivery date, and not on MakeDate, which agrees
        // with the 送货日期 label set above.
        setFilters(r, QStringLiteral("OutDate"), QStringLiteral("Customer"));
        return r;
    }();
    return report;
}

const Report& ProfitReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmOutReportProfit");
        r.caption = r.printTitle = QStringLiteral("销售利润表");
        // Set apart from the chained assignment because the strip's heading is worded differently
        // from the window and print title.
        r.label = QStringLiteral("销售利润报表");
        r.partyLabel = QStringLiteral("客户：");
        r.partyListSql = QStringLiteral("Select Distinct Customer From OUT_Stock Where mState In ('AO','DO','KO') Order by Customer");
        r.filterPartyLabel = QStringLiteral("客户:");
        r.filterDateLabel = QStringLiteral("送货日期: ");
        r.initialColumns = table(ProfitFineCodes);
        // All four modes read OUTReportPF without a where of their own, so each joiner is Where.
        // 明细 takes the rows as they are; the others add them up, so fine codes of 30 and 45 alike
        // in every grouped field become one row of 75 in 不分细码. A descriptive field added to a
        // summing mode goes in three places, the select, the groupBy and the column table, since
        // standard SQL refuses a plain field missing from the group by.
        r.modes = {
            {.name = "明细", .routine = "LoadDB",
             .select = "Select mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,"
                       "CFNo,GHNo,SMNum,nNum,Unit,SMSum,SmWSum,InUnit,Price,SaleSum,InPrice,InSum,"
                       "PFSum from OUTReportPF ",
             .joiner = " Where ", .orderBy = " order by Customer,mName,mSpec,mColor",
             .columns = table(ProfitFineCodes), .fiftyRows = true},
            {.name = "不分细码", .routine = "LoadDB2",
             .select = "Select mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,"
                       "CFNo,GHNo,Unit,Sum(mNum) as mNum,Sum(OutNum) as OutNum,InUnit,Price,"
                       "Sum(mSum) as mSum,InPrice,Sum(InSum) as InSum,"
                       "sum(PFSum) as PFSum from OUTReportPF ",
             .joiner = " Where ",
             .groupBy = "Group By mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,"
                        "MDNo,CFNo,GHNo,Unit,InUnit,Price,InPrice",
             .orderBy = " order by Customer,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo",
             .columns = table(ProfitLines), .fiftyRows = true},
            {.name = "品名汇总", .routine = "LoadDB3",
             .select = "Select mName,mSpec,mColor,mWide,Unit,Sum(mNum) as mNum,"
                       "Sum(OutNum) as OutNum,InUnit,Price,Sum(mSum) as mSum,InPrice,"
                       "Sum(InSum) as InSum,sum(PFSum) as PFSum from OUTReportPF ",
             .joiner = " Where ",
             .groupBy = "Group By mName,mSpec,mColor,mWide,Unit,InUnit,Price,InPrice",
             .orderBy = " order by mName,mSpec,mColor,mWide", .columns = table(ProfitProducts),
             .fiftyRows = true},
            {.name = "客户品名", .routine = "LoadDB4",
             .select = "Select Customer,mName,mSpec,mColor,Unit,sum(mNum) as mNum,"
                       "Sum(OutNum) as OutNum,InUnit,sum(mSum) as mSum,Sum(InSum) as InSum,"
                       "sum(PFSum) as PFSum from OUTReportPF ",
             .joiner = " Where ", .groupBy = " group by Customer,mName,mSpec,mColor,Unit,InUnit",
             .orderBy = "order by Customer,mName,mSpec,mColor",
             .columns = table(ProfitCustomerProducts)},
        };
        // A where is applied before the grouping, so OutDate can filter even 品名汇总 and 客户品名, whose
        // selects do not return it.
        setFilters(r, QStringLiteral("OutDate"), QStringLiteral("Customer"));
        return r;
    }();
    return report;
}

// The only report chosen by year and month. Its form therefore has neither a mode list nor date
// pickers, and the fields that serve those are left unset here.
const Report& MonthlyPurchase() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmINMReport");
        r.caption = r.label = r.printTitle = QStringLiteral("进货单年月报表");
        r.partyLabel = QStringLiteral("供应商：");
        r.partyListSql = QStringLiteral("Select Distinct Supplier From IN_Stock Where mState In ('AO','DO','KO') Order by Supplier");
        // Leaves the export button off the toolbar; Export takes its title from the two date
        // pickers, which this form does not have.
        r.hasExport = false;
        // Makes the form create the year and month lists, and makes PrintFilterLine return an
        // empty line, which is why no filter labels are set.
        r.yearMonth = true;
        r.initialColumns = table(MonthlyPurchases);
        // A single mode without a name: no list shows it, and the form takes the first mode
        // directly. It names both filter columns itself, so there is no call to setFilters. The
        // routine still has to match the loader in FrmINMReport.
        r.modes = {
            {.routine = "LoadDB", .select = "Select * from INDReport ", .joiner = " Where ",
             .orderBy = " order by Supplier,mName,mSpec,mColor", .columns = table(MonthlyPurchases),
             .fill = Fill::Plain, .labelKey = "Supplier", .dateColumn = "AuditingDate",
             .partyColumn = "Supplier"},
        };
        return r;
    }();
    return report;
}

const Report& PayablesReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmMMPayReport");
        r.caption = r.label = r.printTitle = QStringLiteral("应付报表");
        r.partyLabel = QStringLiteral("供应商：");
        // The names come from the payment table, while 未付汇总 reads IN_Stock. A supplier who appears
        // only there is not in the list but can be typed, as the party box is editable.
        r.partyListSql =
            QStringLiteral("Select Distinct Supplier From MM_PayAccount Where mState In ('AO','DO','KO') Order by Supplier");
        r.filterPartyLabel = QStringLiteral("供应商:");
        r.filterDateLabel = QStringLiteral("日期: ");
        // With this printer the form prints up to the last row of the grid, where the other one
        // stops at the last written row.
        r.tablePrinter = TablePrinter::Table;
        r.initialColumns = table(PayInitial);
        // Has to agree with the blank() at the head of PayInitial; both modes set fixedCols to 1
        // for the same column in their own tables.
        r.initialFixedCols = 1;
        // The unpaid amount is the total less discount and payments. With 100 due, 5 off and 90
        // paid, 5 is open and the document is listed; with 95 paid the result is 0 and it is left
        // out. Without Round, a binary 0.8 - (0.7 + 0.1) comes out a trace above 0 and would count
        // as open.
        r.modes = {
            {.name = "付款报表", .routine = "LoadDB",
             .select = "Select *,Round(mTotalSum-(ConvertSum+RealSum),2) as mNotPay from VI_PayReport ",
             .joiner = " Where ", .orderBy = "order by Supplier,PayCode,PayDate",
             .columns = table(Payments), .fixedCols = 1, .fiftyRows = true,
             .dateColumn = "ApplyDate"},
            // Open amounts compared in cents: sums of settled parts may miss the
            // total by a binary hair, and a paid document is not open.
            {.name = "未付汇总", .routine = "LoadDB2",
             .select = "Select Supplier,mPNo,MakeDate,MakeMan,AuditingDate,AuditingMan,mTotal,"
                       "mConvertSum,mPaySum,Round(mTotal-(mConvertSum+mPaySum),2) as mNotPay "
                       "from IN_Stock Where Round(mTotal-(mConvertSum+mPaySum),2)>0 ",
             .joiner = " and ", .orderBy = " order by Supplier,mPNo,AuditingDate",
             .columns = table(OpenPurchases), .fixedCols = 1, .fiftyRows = true,
             .dateColumn = "AuditingDate"},
        };
        // The date default is empty because the two modes differ: payments filter on ApplyDate,
        // open purchases on AuditingDate. A mode added here must set its own dateColumn.
        setFilters(r, QString(), QStringLiteral("Supplier"));
        return r;
    }();
    return report;
}

// The counterpart of PayablesReport for customers, with the shared filter turned round: here the
// date column is common to both modes and the party column differs.
const Report& ReceivablesReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmMMRecReport");
        r.caption = r.label = r.printTitle = QStringLiteral("收款报表");
        r.partyLabel = QStringLiteral("客户：");
        // The list offers CusName values, but 未收汇总 filters on Customer in Out_Stock, so a chosen
        // name finds its open deliveries only if both tables spell it alike.
        r.partyListSql = QStringLiteral("Select Distinct CusName From MM_RecAccount Where mState In ('AO','DO','KO') Order by CusName");
        r.filterPartyLabel = QStringLiteral("客户:");
        r.filterDateLabel = QStringLiteral("日期: ");
        r.tablePrinter = TablePrinter::Table;
        r.initialColumns = table(RecInitial);
        // Stands for the blank() that opens RecInitial, as in the payables.
        r.initialFixedCols = 1;
        // Open deliveries pass the same rounded test as open purchases: 200 due, 20 off and 150
        // received leaves 30 and is listed, 180 received leaves 0 and is not. 收款报表 has no such
        // test, so receipts that settle the amount in full appear there with 0 left.
        r.modes = {
            {.name = "收款报表", .routine = "LoadDB",
             .select = "Select *,Round(mTotalSum-ConvertSum-RealSum,2) as mNotRec from VI_RecReport ",
             .joiner = " Where ", .orderBy = "order by CusName,RecCode,RecDate",
             .columns = table(Receipts), .fixedCols = 1, .fiftyRows = true,
             .partyColumn = "CusName"},
            {.name = "未收汇总", .routine = "LoadDB2",
             .select = "Select Customer,mPNo,MakeDate,MakeMan,ApplyDate,ApplyMan,mTotal,"
                       "mConvertSum,mRecSum,Round(mTotal-(mConvertSum+mRecSum),2) as mNotRec "
                       "from Out_Stock Where Round(mTotal-(mConvertSum+mRecSum),2)>0 ",
             .joiner = " and ", .orderBy = " order by Customer,mPNo,ApplyDate",
             .columns = table(OpenDeliveries), .fixedCols = 1, .fiftyRows = true,
             .partyColumn = "Customer"},
        };
        // The party default is empty because the modes name CusName and Customer themselves; a
        // mode added here must do the same.
        setFilters(r, QStringLiteral("ApplyDate"), QString());
        return r;
    }();
    return report;
}

// Each date becomes six digits, two each for year, month and day, and the range follows the
// caption with no space. Unlike FilterLine it puts no slashes in, which file and sheet names
// cannot hold. An invalid date adds no digits.
QString ExportTitle(const QString& caption, const QDate& from, const QDate& to) {
    return caption + from.toString(QStringLiteral("yyMMdd")) + u'-' + to.toString(QStringLiteral("yyMMdd"));
}

// The label and the party, five spaces, then the date label and the range. No space is added after
// either label: 进货日期 brings its own at the end, while 供应商 has none and the name follows directly.
QString FilterLine(const Report& report, const QString& party, const QDate& from, const QDate& to) {
    return report.filterPartyLabel + party + QStringLiteral("     ") + report.filterDateLabel +
           from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 至 ") +
           to.toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace ReportModes
