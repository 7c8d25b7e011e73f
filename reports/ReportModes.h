#pragma once
// The six reports: each mode's query in pieces and its table of columns, from
// which the grid layout, the group and total columns and the export come. The
// run of a mode is ReportRun's; the report forms hold their filters.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace ReportModes {

// How a mode fills its grid: one 合计 row per run of equal group values and a
// 总计 row (Grouped), or the rows alone with one 合计 row of column sums (Plain).
enum class Fill { Grouped, Plain };

// One column of a mode's grid.
struct Column {
    const char* caption = "";      // UTF-8
    const char* key = "";          // the field shown; "" for the empty fixed column
    char type = 0;                 // 'c' text, 'n' number, 'd' date; 0 for none
    int width = 0;                 // twips; 0: fitted to the texts after each 统计
    bool hiddenUnderSPJg = false;  // hidden when the shop buys greige goods (IsSPJg)
    bool group = false;            // Grouped: a change of its value ends a 合计 run
    bool total = false;            // summed in the 合计 (and 总计) rows

    constexpr Column greige() const { return with(&Column::hiddenUnderSPJg); }
    constexpr Column grouping() const { return with(&Column::group); }
    constexpr Column summed() const { return with(&Column::total); }

private:
    constexpr Column with(bool Column::*flag) const {
        Column c = *this;
        c.*flag = true;
        return c;
    }
};
using Columns = std::vector<Column>;

// One mode of a report: its query in pieces, its columns and how it fills.
struct Mode {
    QString name{};     // the text in the mode list (总表报表)
    QString routine{};  // the form's routine (LoadDBMain, LoadDB ...)
    QString select{};   // SELECT and FROM, with the joins' own WHERE where there is one
    QString joiner{};   // Where or and: put before a non-empty condition
    QString groupBy{};
    QString orderBy{};
    Columns columns{};
    int fixedCols = 0;
    bool fiftyRows = false;  // the layout sets 50 rows
    Fill fill = Fill::Grouped;
    QString labelKey{};  // Plain: the column of the 合计 label; the first column when ""
    QString dateColumn{};  // the filters' columns for this mode
    QString partyColumn{};

    int columnCount() const { return static_cast<int>(columns.size()); }
    // The grid column of a field key, matched without regard to case; -1 for none.
    int col(const QString& key) const;
    // The grid columns that group and that are summed, joined by ",".
    QString groupCols() const;
    QString totalCols() const;
};

// The table printer of a report's printout: PrintSelTable, or PrintTable over
// every row of the grid (the payables and receivables reports).
enum class TablePrinter { SelTable, Table };

// A report form's own values.
struct Report {
    QString formName;
    QString caption;      // the window's title
    QString label;        // Label1
    QString partyLabel;   // the party box's label (供应商：)
    QString partyListSql; // the party box's list
    QString printTitle;
    QString filterPartyLabel;  // the printed filter line (供应商:)
    QString filterDateLabel;   // (进货日期: )
    TablePrinter tablePrinter = TablePrinter::SelTable;
    QString chooserExcludedUnderSPJg;  // keys the column chooser leaves out then
    QList<Mode> modes;
    // The layout shown before the first 统计.
    Columns initialColumns;
    int initialFixedCols = 0;
    bool hasExport = true;
    // Year, month and supplier lists in place of the mode list, party box and dates.
    bool yearMonth = false;

    const Mode* mode(const QString& name) const;
};

const Report& PurchaseReport();     // FrmINDReport
const Report& DeliveryReport();     // FrmOUTDReport
const Report& ProfitReport();       // FrmOutReportProfit
const Report& MonthlyPurchase();    // FrmINMReport: one mode, its own filters
const Report& PayablesReport();     // FrmMMPayReport
const Report& ReceivablesReport();  // FrmMMRecReport

// The text of the party list entry that applies no party condition.
inline const QString AllParties = QStringLiteral("<全部>");

// The export's title and file name: caption, first date yymmdd, "-", second yymmdd.
QString ExportTitle(const QString& caption, const QDate& from, const QDate& to);

// The printed filter line: party label, party, five blanks, date label, the dates.
QString FilterLine(const Report& report, const QString& party, const QDate& from, const QDate& to);

}  // namespace ReportModes
