/*
 * Describes the shop's reports as data and runs them into a grid. A Report holds the form's texts,
 * the query for its party list and a set of modes; a Mode holds the pieces of an SQL statement
 * together with the column layout that fits its result. Condition() or MonthCondition() turns the
 * user's filter into a test, and RunMode() joins it into the mode's query, opens the recordset,
 * lays out the grid and fills it with totals. Columns are referred to by number from 0 throughout,
 * so captions, keys, types, group, total and hidden columns have to change together.
 */
#include "printing/ReportModes.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "framework/clsVsGrid.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <QPalette>
#include <QToolTip>

namespace ReportModes {
namespace {

// The condition a form builds never begins with the joiner itself.
QString joined(const QString& joiner, const QString& condition) {
    // A blank condition drops the joiner as well; otherwise a select without a test of its own
    // would run into a bare " Where " before the group or order part.
    return condition.trimmed().isEmpty() ? QString() : joiner + condition;
}

// Builds a mode whose rows are grouped and totalled by LoadTotalGrid, which is what RunMode() uses
// unless the fill is Plain. captions, keys and types are parallel comma lists and need the same
// number of entries; groupCols and totalCols are column numbers into them. Captions are read as
// UTF-8 because they hold Chinese text, the others as Latin-1. Filter columns, fixed columns and
// hidden columns aren't parameters: the report builders set them afterwards.
Mode grouped(const char* name, const char* routine, QString select, QString joiner, QString groupBy,
             QString orderBy, const char* captions, const char* keys, const char* types, const char* groupCols,
             const char* totalCols, bool fiftyRows) {
    Mode m;
    m.name = QString::fromUtf8(name);
    m.routine = QString::fromLatin1(routine);
    m.select = std::move(select);
    m.joiner = std::move(joiner);
    m.groupBy = std::move(groupBy);
    m.orderBy = std::move(orderBy);
    m.captions = QString::fromUtf8(captions);
    m.keys = QString::fromLatin1(keys);
    m.types = QString::fromLatin1(types);
    m.groupCols = QString::fromLatin1(groupCols);
    m.totalCols = QString::fromLatin1(totalCols);
    m.fiftyRows = fiftyRows;
    return m;
}

// Goes through grouped() with no group or total columns and then switches the fill, so the shared
// fields are set in one place. The totals are a list of numbers here, not text, because
// PlainFill() walks through them itself.
Mode plain(const char* name, const char* routine, QString select, QString joiner, QString groupBy,
           QString orderBy, const char* captions, const char* keys, const char* types, QList<int> totals) {
    Mode m = grouped(name, routine, std::move(select), std::move(joiner), std::move(groupBy), std::move(orderBy),
                     captions, keys, types, "", "", false);
    m.fill = Fill::Plain;
    m.plainTotals = std::move(totals);
    return m;
}

// Fills only the blanks, so a mode that filters by another column must have it set before this
// call. An empty argument leaves the blank as it is, which the payables and receivables reports
// use for the column they set mode by mode.
void setFilters(Report& r, const QString& dateColumn, const QString& partyColumn) {
    for (Mode& m : r.modes) {
        if (m.dateColumn.isEmpty()) m.dateColumn = dateColumn;
        if (m.partyColumn.isEmpty()) m.partyColumn = partyColumn;
    }
}

// The fine-code list of the purchase report, also its initial layout.
const char* const InFineCaptions =
    "订单号,供应商,制单日期,制单人,审核日期,审核人,品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,单位,进货数量,"
    "计价数量,计价单位,单价,金额";
// Stands in step with the captions above: entry 14 is nNum, 16 SMSum, 17 SMWSum and 20 mSum, the
// four columns the fine-code mode totals. A key inserted before them shifts those numbers and the
// hidden columns 8 and 12.
const char* const InFineKeys =
    "mPNo,Supplier,MakeDate,MakeMan,AuditingDate,AuditingMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,"
    "Unit,SMSum,SMWSum,InUnit,Price,mSum";
// Serves the fine-code modes of both the purchase and the delivery report, each with 21 columns
// and dates in columns 2 and 4. A column added to one of them needs a type list of its own.
const char* const FineTypes = "c,c,d,c,d,c,c,c,c,n,c,c,c,n,n,c,n,n,c,n,n";

const char* const ProfitCaptions =
    "订单号,客户,制单人,送货日期,送货人,品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,单位,出货数量,计价数量,"
    "计价单位,销售单价,销售金额,进货单价,进货金额,利润额";
// Entries 18 and 20 are the sale and the purchase price; the amounts made from them follow in 19
// and 21, and the profit in 22.
const char* const ProfitKeys =
    "mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,Unit,SMSum,SmWSum,"
    "InUnit,Price,SaleSum,InPrice,InSum,PFSum";
const char* const ProfitTypes = "c,c,c,d,c,c,c,c,n,c,c,c,n,n,c,n,n,c,n,n,n,n,n";

// The leading comma is an empty caption for column 0, which these reports keep as a fixed column.
// The supplier is therefore column 1, and the list makes 13 columns, the same as PayRecTypes.
const char* const PayCaptions = ",供应商,付款单,付款日期,经办人,订单号,应付金额,折扣金额,实付金额,未付金额,备注,审核日期,审核人";
const char* const RecCaptions = ",客户,收款单,收款日期,经办人,订单号,应收金额,折扣金额,实收金额,余款金额,备注,审核日期,审核人";
const char* const PayRecTypes = ",c,c,d,c,c,n,n,n,n,c,d,c";

}  // namespace

// Matches the name exactly and gives null when there is none, so the caller has to test the
// result. The pointer leads into this report's own list; for the reports built here it stays good,
// as they are constant and live until the program ends. An empty name finds the monthly report's
// single mode.
const Mode* Report::mode(const QString& name) const {
    for (const Mode& m : modes)
        if (m.name == name) return &m;
    return nullptr;
}

// Built once, on the first call, and returned by reference from then on. The lambda lets the
// report be filled in steps, with hidden and filter columns set after the mode list, before it
// becomes constant. The other report functions work the same way.
const Report& PurchaseReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmINDReport");
        r.caption = r.label = r.printTitle = QStringLiteral("进货单报表");
        r.partyLabel = QStringLiteral("供应商：");
        r.partyListSql = QStringLiteral("Select Distinct Supplier From IN_Stock Where mState<>'IN'  Order by Supplier");
        r.filterPartyLabel = QStringLiteral("供应商:");
        r.filterDateLabel = QStringLiteral("进货日期: ");
        r.chooserExcludedUnderSPJg = QStringLiteral("mcolor,ghno");
        r.initialCaptions = QString::fromUtf8(InFineCaptions);
        r.initialKeys = QString::fromLatin1(InFineKeys);
        r.initialTypes = QString::fromLatin1(FineTypes);
        // Colour and dye lot in the initial layout, the same two columns that the chooser
        // exclusion above names by key.
        r.initialHiddenUnderSPJg = {8, 12};
        // Modes are addressed by position further down, so a new one goes at the end or the
        // numbers there move with it. The joiner follows from the select: the main mode already
        // has a where for its join and takes " and", the INDReport modes have none and take "
        // Where ". In the main mode's totals, 14, 15, 16 and 19 are the pieces, two quantities and
        // the amount; the unit price in 18 is left out, since a sum of prices means nothing.
        r.modes = {
            grouped("总表报表", "LoadDBMain",
                    "Select M.mPNo,M.Supplier,M.MakeDate,M.MakeMan,M.AuditingDate,M.AuditingMan,mName,mSpec,mColor,"
                    "Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,Mx.TotalSM,Mx.mNum,Mx.inNum,InUnit,Price,Mx.mSum from "
                    "IN_Stock as M,IN_StockMx as Mx where M.ID=Mx.RsID ",
                    " and", "", " order by Supplier,mName,mSpec,mColor",
                    "订单号,供应商,制单日期,制单人,审核日期,审核人,品名,规格,颜色,幅宽,密度,成份,缸号,单位,总件数,"
                    "进货数量,计价数量,计价单位,单价,金额",
                    "mPNo,Supplier,MakeDate,MakeMan,AuditingDate,AuditingMan,mName,mSpec,mColor,mWide,MDNo,CFNo,"
                    "GHNo,Unit,TotalSM,mNum,inNum,InUnit,Price,mSum",
                    "c,c,d,c,d,c,c,c,c,n,c,c,c,c,n,n,n,c,n,n", "0", "19,16,15,14", true),
            // A fine code's amount is its pricing quantity at the line's price,
            // rounded to cents as every amount the shop keeps.
            grouped("细码报表", "LoadDB", "Select *,Round(SMWSum*Price,2) as mSum from INDReport ", " Where ", "",
                    "order by Supplier,mName,mSpec,mColor", InFineCaptions, InFineKeys, FineTypes, "1,2",
                    "20,17,16,14", true),
            grouped("产品", "LoadDB2",
                    "Select mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,Sum(nNum) as nNum,Unit,sum(mNum) as mNum,"
                    "InUnit,Sum(InNum) as InNum,sum(mSum) as mSum from INDReport ",
                    " Where ", " group by mName,mSpec,mColor,Unit,InUnit,mWide,MDNo,CFNo,GHNo,SMNum",
                    "order by mName,mSpec,mColor",
                    "品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,单位,进货数量,计价数量,计价单位,金额",
                    "mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,Unit,mNum,inNum,InUnit,mSum",
                    "c,c,c,n,c,c,c,n,n,c,n,n,c,n", "0,1,2", "13,11,10,8", false),
            plain("供应商", "LoadDB3",
                  "Select Supplier,sum(mNum) as mNum,Sum(InNum) as InNum,sum(mSum) as mSum from INDReport ",
                  " Where ", " group by Supplier", "order by Supplier", "供应商,进货数量,计价数量,金额",
                  "Supplier,mNum,inNum,mSum", "c,n,n,n", {3, 2, 1}),
            grouped("供应商产品", "LoadDB4",
                    "Select Supplier,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,Sum(nNum) as nNum,Unit,"
                    "sum(mNum) as mNum,InUnit,Sum(inNum) as InNum,sum(mSum) as mSum from INDReport ",
                    " Where ", " group by Supplier,mName,mSpec,mColor,Unit,InUnit,mWide,MDNo,CFNo,GHNo,SMNum",
                    "order by Supplier,mName,mSpec,mColor",
                    "供应商,品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,单位,进货数量,计价数量,计价单位,金额",
                    "Supplier,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,Unit,mNum,InNum,InUnit,mSum",
                    "c,c,c,c,n,c,c,c,n,n,c,n,n,c,n", "0", "14,12,11,9", false),
        };
        // Colour and dye lot stand at different places in each layout: 8 and 12 in the fine-code
        // list, 2 and 6 by product, 3 and 7 once the supplier comes first. Mode 3, by supplier
        // alone, has neither column.
        r.modes[1].hiddenUnderSPJg = {8, 12};
        r.modes[2].hiddenUnderSPJg = {2, 6};
        r.modes[4].hiddenUnderSPJg = {3, 7};
        setFilters(r, QStringLiteral("AuditingDate"), QStringLiteral("Supplier"));
        return r;
    }();
    return report;
}

const Report& DeliveryReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmOUTDReport");
        r.caption = r.label = r.printTitle = QStringLiteral("送货单报表");
        r.partyLabel = QStringLiteral("客户：");
        r.partyListSql = QStringLiteral("Select Distinct Customer From OUT_Stock Where mState<>'IN'  Order by Customer");
        r.filterPartyLabel = QStringLiteral("客户:");
        r.filterDateLabel = QStringLiteral("送货日期: ");
        // This first layout has 20 columns, one fewer than the fine-code mode, which adds the
        // pricing unit before the price. Its numbers don't carry over: the amount is column 19
        // here and 20 there. Layout() sets the columns anew when a mode is run.
        r.initialCaptions = QStringLiteral(
            "订单号,客户,制单日期,制单人,送货日期,送货人,品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,单位,"
            "出货数量,计价数量,单价,金额");
        r.initialKeys = QStringLiteral(
            "mPNo,Customer,MakeDate,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,Unit,"
            "SMSum,SmWSum,Price,mSum");
        r.initialTypes = QStringLiteral("c,c,d,c,d,c,c,c,c,n,c,c,c,n,n,c,n,n,n,n");
        // The main mode and the two product modes join Out_Stock to its lines and so bring a where
        // of their own, which the condition extends with "and". The fine-code and customer modes
        // read OUTReport and start the where themselves. Moving a mode from one source to the
        // other means changing its joiner too.
        r.modes = {
            grouped("总表报表", "LoadDBMain",
                    "Select M.mPNo,M.Customer,M.MakeDate,M.MakeMan,M.OutDate,M.OutMan,mName,mSpec,mColor,Mx.mWide,"
                    "Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,Mx.TotalSM,Mx.mNum,Mx.OutNum,InUnit,Price,Mx.mSum from OUT_Stock "
                    "as M,OUT_StockMx as Mx where M.ID=Mx.RsID ",
                    " and", "", " order by Customer,mName,mSpec,mColor",
                    "订单号,客户,制单日期,制单人,送货日期,送货人,品名,规格,颜色,幅宽,密度,成份,缸号,单位,总件数,"
                    "出货数量,计价数量,计价单位,单价,金额",
                    "mPNo,Customer,MakeDate,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,"
                    "TotalSM,mNum,OutNum,InUnit,Price,mSum",
                    "c,c,d,c,d,c,c,c,c,n,c,c,c,c,n,n,n,c,n,n", "0", "19,16,15,14", true),
            grouped("细码报表", "LoadDB", "Select *,Round(SmWSum*Price,2) as mSum from OUTReport ", " Where ", "",
                    " order by Customer,mName,mSpec,mColor",
                    "订单号,客户,制单日期,制单人,送货日期,送货人,品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,单位,"
                    "出货数量,计价数量,计价单位,单价,金额",
                    "mPNo,Customer,MakeDate,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,"
                    "nNum,Unit,SMSum,SmWSum,InUnit,Price,mSum",
                    FineTypes, "0", "20,17,16,14", true),
            grouped("产品", "LoadDB2",
                    "Select mName,mSpec,mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Sum(Mx.TotalSM) as TotalSM,Unit,InUnit,"
                    "sum(Mx.mNum) as mNum,Sum(Mx.OutNum) as OutNum,sum(mSum) as mSum from Out_Stock M,Out_StockMx "
                    "as Mx Where M.ID=Mx.RsID ",
                    " and ", " group by mName,mSpec,mColor,Unit,InUnit,mWide,Mx.MDNo,CFNo,GHNo",
                    "order by mName,mSpec,mColor,mWide,CFNo,GHNo",
                    "品名,规格,颜色,幅宽,密度,成份,缸号,件数,单位,出货数量,计价数量,计价单位,金额",
                    "mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,TotalSM,Unit,mNum,OutNum,InUnit,mSum",
                    "c,c,c,n,c,c,c,n,c,n,n,c,n", "0,1,2", "12,10,9,7", false),
            plain("客户", "LoadDB3",
                  "Select Customer,sum(mNum) as mNum,Sum(OutNum) as OutNum,sum(mSum) as mSum from OUTReport  ",
                  " Where ", " group by customer", "order by Customer", "客户,出货数量,计价数量,金额",
                  "Customer,mNum,OutNum,mSum", "c,n,n,n", {3, 2, 1}),
            grouped("客户产品", "LoadDB4",
                    "Select M.Customer,Mx.mName,Mx.mSpec,Mx.mColor,Mx.mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,"
                    "Sum(Mx.TotalSM) as TotalSM,Unit,sum(Mx.mNum) as mNum,Sum(Mx.OutNum) as OutNum,InUnit,"
                    "sum(mSum) as mSum from Out_Stock M,Out_StockMx Mx Where M.ID=Mx.RsID ",
                    " and ", " group by Customer,mName,mSpec,mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo,Unit,InUnit",
                    "order by M.Customer,Mx.mName,Mx.mSpec,Mx.mColor,mWide,Mx.MDNo,Mx.CFNo,Mx.GHNo",
                    "客户,品名,规格,颜色,幅宽,密度,成份,缸号,件数,单位,出货数量,计价数量,计价单位,金额",
                    "customer,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,TotalSM,Unit,mNum,OutNum,InUnit,mSum",
                    "c,c,c,c,n,c,c,c,n,c,n,n,c,n", "0,1,2,3", "13,11,10,8", false),
        };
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
        r.label = QStringLiteral("销售利润报表");
        r.partyLabel = QStringLiteral("客户：");
        r.partyListSql = QStringLiteral("Select Distinct Customer From OUT_Stock Where mState<>'IN'  Order by Customer");
        r.filterPartyLabel = QStringLiteral("客户:");
        r.filterDateLabel = QStringLiteral("送货日期: ");
        r.initialCaptions = QString::fromUtf8(ProfitCaptions);
        r.initialKeys = QString::fromLatin1(ProfitKeys);
        r.initialTypes = QString::fromLatin1(ProfitTypes);
        // Quantities, amounts and profit are totalled, prices are not: the detail mode skips 18
        // and 20. The two summaries that show prices also group by them, so a product sold at two
        // prices gives two rows. The customer summary has no price column and merges such sales
        // into one row.
        r.modes = {
            grouped("明细", "LoadDB",
                    "Select mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,"
                    "Unit,SMSum,SmWSum,InUnit,Price,SaleSum,InPrice,InSum,PFSum from OUTReportPF ",
                    " Where ", "", " order by Customer,mName,mSpec,mColor", ProfitCaptions, ProfitKeys, ProfitTypes,
                    "0", "22,21,19,16,15,13", true),
            grouped("不分细码", "LoadDB2",
                    "Select mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,"
                    "Sum(mNum) as mNum,Sum(OutNum) as OutNum,InUnit,Price,Sum(mSum) as mSum,InPrice,Sum(InSum) as "
                    "InSum,sum(PFSum) as PFSum from OUTReportPF ",
                    " Where ",
                    "Group By mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,"
                    "InUnit,Price,InPrice",
                    " order by Customer,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo",
                    "订单号,客户,制单人,送货日期,送货人,品名,规格,颜色,幅宽,密度,成份,缸号,单位,出货数量,计价数量,"
                    "计价单位,销售单价,销售金额,进货单价,进货金额,利润额",
                    "mPNo,Customer,MakeMan,OutDate,OutMan,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,mNum,OutNum,"
                    "InUnit,Price,mSum,InPrice,InSum,PFSum",
                    "c,c,c,d,c,c,c,c,n,c,c,c,c,n,n,c,n,n,n,n,n", "0", "20,19,17,14,13", true),
            grouped("品名汇总", "LoadDB3",
                    "Select mName,mSpec,mColor,mWide,Unit,Sum(mNum) as mNum,Sum(OutNum) as OutNum,InUnit,Price,"
                    "Sum(mSum) as mSum,InPrice,Sum(InSum) as InSum,sum(PFSum) as PFSum from OUTReportPF ",
                    " Where ", "Group By mName,mSpec,mColor,mWide,Unit,InUnit,Price,InPrice",
                    " order by mName,mSpec,mColor,mWide",
                    "品名,规格,颜色,幅宽,单位,出货数量,计价数量,计价单位,销售单价,销售金额,进货单价,进货金额,利润额",
                    "mName,mSpec,mColor,mWide,Unit,mNum,OutNum,InUnit,Price,mSum,InPrice,InSum,PFSum",
                    "c,c,c,n,c,n,n,c,n,n,n,n,n", "0,1,2", "12,11,9,6,5", true),
            grouped("客户品名", "LoadDB4",
                    "Select Customer,mName,mSpec,mColor,Unit,sum(mNum) as mNum,Sum(OutNum) as OutNum,InUnit,"
                    "sum(mSum) as mSum,Sum(InSum) as InSum,sum(PFSum) as PFSum from OUTReportPF ",
                    " Where ", " group by Customer,mName,mSpec,mColor,Unit,InUnit",
                    "order by Customer,mName,mSpec,mColor",
                    "客户,品名,规格,颜色,单位,出货数量,计价数量,计价单位,销售金额,进货金额,利润额",
                    "customer,mName,mSpec,mColor,Unit,mNum,OutNum,InUnit,mSum,InSum,PFSum",
                    "c,c,c,c,c,n,n,c,n,n,n", "0", "10,9,8,6,5", false),
        };
        setFilters(r, QStringLiteral("OutDate"), QStringLiteral("Customer"));
        return r;
    }();
    return report;
}

// Has one unnamed mode, filtered by year and month instead of a date range. It is a plain list, so
// the sums come from PlainFill() in a single row at the end.
const Report& MonthlyPurchase() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmINMReport");
        r.caption = r.label = r.printTitle = QStringLiteral("进货单年月报表");
        r.partyLabel = QStringLiteral("供应商：");
        r.partyListSql = QStringLiteral("Select Distinct Supplier From IN_Stock Where mState<>'IN'  Order by Supplier");
        r.hasExport = false;
        r.yearMonth = true;
        r.initialCaptions =
            QStringLiteral("订单号,供应商,制单日期,制单人,审核日期,审核人,品名,规格,颜色,单位,进货数量,单价,金额");
        r.initialKeys = QStringLiteral(
            "mPNo,Supplier,MakeDate,MakeMan,AuditingDate,AuditingMan,mName,mSpec,mColor,Unit,mNum,Price,mSum");
        r.initialTypes = QStringLiteral("c,c,d,c,d,c,c,c,c,c,n,n,n");
        // Totals the amount in column 12 and the quantity in column 10; column 11 between them is
        // the unit price. The empty texts are replaced just below by the initial layout, so the
        // grid looks the same before and after a run.
        Mode m = plain("", "LoadDB", "Select * from INDReport ", " Where ", "", " order by Supplier,mName,mSpec,mColor",
                       "", "", "", {12, 10});
        m.captions = r.initialCaptions;
        m.keys = r.initialKeys;
        m.types = r.initialTypes;
        // Puts the total label under the supplier instead of the order number.
        m.plainLabelCol = 1;
        // MonthCondition() spells this column and Supplier itself, so a renamed column has to be
        // changed in both places.
        m.dateColumn = QStringLiteral("AuditingDate");
        m.partyColumn = QStringLiteral("Supplier");
        r.modes = {m};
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
        r.partyListSql =
            QStringLiteral("Select Distinct Supplier From MM_PayAccount Where mState<>'IN'  Order by Supplier");
        r.filterPartyLabel = QStringLiteral("供应商:");
        r.filterDateLabel = QStringLiteral("日期: ");
        r.tablePrinter = TablePrinter::Table;
        r.initialCaptions =
            QStringLiteral(",付款单,付款日期,经办人,供应商,订单号,应付金额,折扣金额,实付金额,未付金额,备注,审核日期,审核人");
        // Twelve commas part thirteen empty keys, one for each of the 13 initial captions; the
        // real keys come with the mode. The supplier stands in column 4 of this first layout but
        // in column 1 of both modes.
        r.initialKeys = QString(12, u',');
        r.initialTypes = QStringLiteral(",c,d,c,c,c,n,n,n,n,c,d,c");
        r.initialFixedCols = 1;
        // Both modes group by column 1, the supplier. The payment list totals only discount and
        // paid amount, columns 7 and 8; the summary of open documents totals its four amounts, 7
        // to 10.
        r.modes = {
            grouped("付款报表", "LoadDB",
                    "Select *,Round(mTotalSum-(ConvertSum+RealSum),2) as mNotPay from VI_PayReport ", " Where ", "",
                    "order by Supplier,PayCode,PayDate", PayCaptions,
                    ",Supplier,PayCode,PayDate,Dealer,mPNo,mTotalSum,ConvertSum,RealSum,mNotPay,Remark,ApplyDate,"
                    "ApplyMan",
                    PayRecTypes, "1", "7,8", true),
            // Open amounts compared in cents: sums of settled parts may miss the
            // total by a binary hair, and a paid document is not open.
            grouped("未付汇总", "LoadDB2",
                    "Select Supplier,mPNo,MakeDate,MakeMan,AuditingDate,AuditingMan,mTotal,mConvertSum,mPaySum,"
                    "Round(mTotal-(mConvertSum+mPaySum),2) as mNotPay from IN_Stock Where "
                    "Round(mTotal-(mConvertSum+mPaySum),2)>0 ",
                    " and ", "", " order by Supplier,mPNo,AuditingDate",
                    ",供应商,订单号,制单日期,制单人,审核日期,审核人,应付金额,折扣金额,已付金额,未付金额",
                    ",Supplier,mPNo,MakeDate,MakeMan,AuditingDate,AuditingMan,mTotal,mConvertSum,mPaySum,mNotPay",
                    ",c,c,d,c,d,c,n,n,n,n", "1", "7,8,9,10", true),
        };
        // Payments are dated by ApplyDate and purchase documents by AuditingDate, so each mode
        // gets its own column and setFilters() below is given the supplier only.
        r.modes[0].dateColumn = QStringLiteral("ApplyDate");
        r.modes[1].dateColumn = QStringLiteral("AuditingDate");
        // Must agree with the empty first entry of the captions, keys and types; the group and
        // total columns count this fixed column as 0.
        for (Mode& m : r.modes) m.fixedCols = 1;
        setFilters(r, QString(), QStringLiteral("Supplier"));
        return r;
    }();
    return report;
}

const Report& ReceivablesReport() {
    static const Report report = [] {
        Report r;
        r.formName = QStringLiteral("FrmMMRecReport");
        r.caption = r.label = r.printTitle = QStringLiteral("收款报表");
        r.partyLabel = QStringLiteral("客户：");
        r.partyListSql = QStringLiteral("Select Distinct CusName From MM_RecAccount Where mState<>'IN'  Order by CusName");
        r.filterPartyLabel = QStringLiteral("客户:");
        r.filterDateLabel = QStringLiteral("日期: ");
        r.tablePrinter = TablePrinter::Table;
        r.initialCaptions =
            QStringLiteral(",客户,收款单,收款日期,经办人,订单号,应收金额,折扣金额,实收金额,余额金额,备注,审核日期,审核人");
        r.initialKeys = QString(12, u',');
        r.initialTypes = QStringLiteral(",c,c,d,c,c,n,n,n,n,c,d,c");
        r.initialFixedCols = 1;
        r.modes = {
            grouped("收款报表", "LoadDB",
                    "Select *,Round(mTotalSum-ConvertSum-RealSum,2) as mNotRec from VI_RecReport ", " Where ", "",
                    "order by CusName,RecCode,RecDate", RecCaptions,
                    ",CusName,RecCode,RecDate,Dealer,mPNo,mTotalSum,ConvertSum,RealSum,mNotRec,Remark,ApplyDate,"
                    "ApplyMan",
                    PayRecTypes, "1", "7,8", true),
            grouped("未收汇总", "LoadDB2",
                    "Select Customer,mPNo,MakeDate,MakeMan,ApplyDate,ApplyMan,mTotal,mConvertSum,mRecSum,"
                    "Round(mTotal-(mConvertSum+mRecSum),2) as mNotRec from Out_Stock Where "
                    "Round(mTotal-(mConvertSum+mRecSum),2)>0 ",
                    " and ", "", " order by Customer,mPNo,ApplyDate",
                    ",客户,订单号,制单日期,制单人,审核日期,审核人,应收金额,折扣金额,已收金额,未收金额",
                    ",Customer,mPNo,MakeDate,MakeMan,ApplyDate,ApplyMan,mTotal,mConvertSum,mRecSum,mNotRec",
                    ",c,c,d,c,d,c,n,n,n,n", "1", "7,8,9,10", true),
        };
        // The reverse of the payables: the date column is the same in both modes, but the customer
        // is CusName in VI_RecReport and Customer in Out_Stock. Both are set before setFilters(),
        // which then only adds the date.
        r.modes[0].partyColumn = QStringLiteral("CusName");
        r.modes[1].partyColumn = QStringLiteral("Customer");
        for (Mode& m : r.modes) m.fixedCols = 1;
        setFilters(r, QStringLiteral("ApplyDate"), QString());
        return r;
    }();
    return report;
}

// Gives the bare test without a leading "and", because Query() adds the joiner that suits the
// mode. The four characters cut off are exactly " and", so this depends on DateRangeSQL keeping
// that beginning. An invalid QDate is passed on as an empty string.
QString Condition(const QString& dateColumn, const QDate& from, const QDate& to, const QString& partyColumn,
                  const QString& party) {
    // DateRangeSQL begins with " and"; the condition starts after it.
    QString condition = Module1::DateRangeSQL(dateColumn, from.toString(QStringLiteral("yyyy/MM/dd")),
                                              to.toString(QStringLiteral("yyyy/MM/dd")))
                            .mid(4);
    // An empty party and the AllParties entry both mean no test on the party.
    if (!party.isEmpty() && party != AllParties) {
        const QString test = partyColumn + u'=' + Module1::SqlStr(party);
        // With no date test the party test stands alone, since an " and " in front of it would
        // follow the joiner directly and break the statement.
        condition = condition.trimmed().isEmpty() ? test : condition + QStringLiteral(" and ") + test;
    }
    return condition;
}

// A month of 0 or less takes the whole year. Year 2024 and month 3 give "Year(AuditingDate)=2024
// and Month(AuditingDate)=3"; with month 0 only the first half remains. The year is always tested,
// so the result is never blank and Query() always adds the joiner.
QString MonthCondition(int year, int month, const QString& supplier) {
    QString condition = QStringLiteral("Year(AuditingDate)=%1").arg(year);
    if (month > 0) condition += QStringLiteral(" and Month(AuditingDate)=%1").arg(month);
    if (!supplier.isEmpty() && supplier != AllParties)
        condition += QStringLiteral(" and Supplier=") + Module1::SqlStr(supplier);
    return condition;
}

// Puts the statement together in the order SQL needs: select, condition, group, order. Several
// group and order texts begin without a space, so the pieces are joined with one; where they have
// their own, the second space does no harm. The supplier mode with Supplier='A' ends in "Where
// Supplier='A'  group by Supplier order by Supplier".
QString Query(const Mode& mode, const QString& condition) {
    QStringList pieces{mode.select + joined(mode.joiner, condition)};
    if (!mode.groupBy.isEmpty()) pieces << mode.groupBy;
    pieces << mode.orderBy;
    return pieces.join(u' ');
}

// The captions decide the number of columns, empty entries included: ",a,b" makes three. That
// count is set first, as the fixed columns, keys, types and hidden columns that follow all refer
// to it. The hidden list takes effect only under isSPJg.
void Layout(clsVsGrid& grid, const QString& captions, const QString& keys, const QString& types, int fixedCols,
            const QList<int>& hidden, bool isSPJg) {
    grid.Cols(static_cast<int>(captions.split(u',').size()));
    grid.FixedCols(fixedCols);
    grid.FixedStyle(14);
    grid.Caption(captions);
    grid.ColsKey(keys);
    grid.ColTypeList(types);
    if (isSPJg)
        for (int c : hidden) grid.ColHidden(c, true);
}

void Layout(clsVsGrid& grid, const Mode& mode, bool isSPJg) {
    // Only modes marked fiftyRows set a row count; the others are laid out with the rows the grid
    // already has.
    if (mode.fiftyRows) grid.Rows(50);
    Layout(grid, mode.captions, mode.keys, mode.types, mode.fixedCols, mode.hiddenUnderSPJg, isSPJg);
}

// Loads the rows and turns the last row of the grid into the total row. The label and the sums are
// written straight into it, so LoadGrid has to leave a row for them after the data. labelCol
// should not be among the totals, or its sum and the label would share a cell.
void PlainFill(clsDb& db, platform::Recordset& rs, clsVsGrid& grid, const QList<int>& totals, int labelCol) {
    db.LoadGrid(rs, grid, 1, false);
    const int last = grid.Rows() - 1;
    // With one fixed row and nothing else, last is 0 and below FixedRows(), so the caption row
    // isn't overwritten with a total.
    if (last < grid.FixedRows()) return;
    grid.TextMatrix(last, labelCol, QStringLiteral("合计"));
    for (int c : totals) grid.TotalRow(c, last, 1);
    const QColor tip = QToolTip::palette().color(QPalette::ToolTipBase);
    // The grid colour has red in the lowest byte and blue in the third, the reverse of Qt's own
    // QRgb, hence the packing by hand. A tip colour of 255, 255, 220 becomes 0xDCFFFF.
    grid.RowBackColor(last, tip.red() | tip.green() << 8 | tip.blue() << 16);
}

// Opens the query before it touches the grid, so after a failed query the previous result stays on
// screen, the error is shown and the answer is false. The try covers the opening alone; a DbError
// raised while filling passes on to the caller.
bool RunMode(clsDb& db, platform::Recordset& rs, clsVsGrid& grid, const Mode& mode, const QString& condition,
             bool isSPJg) {
    try {
        rs.open(Query(mode, condition), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return false;
    }
    // Layout comes before the fill because the group and total numbers of the mode only fit its
    // own columns.
    Layout(grid, mode, isSPJg);
    grid.Clear(1, 0);
    if (mode.fill == Fill::Plain) {
        PlainFill(db, rs, grid, mode.plainTotals, mode.plainLabelCol);
        return true;
    }
    // Takes any fill other than Plain; group and total columns go over as the comma lists the mode
    // was built with.
    db.LoadTotalGrid(rs, grid, mode.groupCols, mode.totalCols, true, 0, false);
    return true;
}

// Adds the range in two-digit years without slashes: 5 January to 3 February 2024 turns 进货单报表 into
// 进货单报表240105-240203.
QString ExportTitle(const QString& caption, const QDate& from, const QDate& to) {
    return caption + from.toString(QStringLiteral("yyMMdd")) + u'-' + to.toString(QStringLiteral("yyMMdd"));
}

// Prints the party as it was given, so a choice of all parties appears with that entry's own text.
// For the purchase report and party A in January 2024 the line reads "供应商:A     进货日期: 2024/01/01 至
// 2024/01/31".
QString FilterLine(const Report& report, const QString& party, const QDate& from, const QDate& to) {
    return report.filterPartyLabel + party + QStringLiteral("     ") + report.filterDateLabel +
           from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 至 ") +
           to.toString(QStringLiteral("yyyy/MM/dd"));
}

}  // namespace ReportModes
