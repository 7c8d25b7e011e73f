#pragma once
// The reports' queries and grid layouts, and the routine that runs one mode of a
// report into a grid: window-free, so a test runs every mode on a database and a
// grid alone. The report forms hold only their filters and call RunMode.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class clsDb;
class clsVsGrid;

namespace platform {
class Recordset;
}

namespace ReportModes {

// How a mode fills its grid: one 合计 row per run of equal group values and a
// 总计 row (Grouped), or the rows alone with one 合计 row of column sums (Plain).
enum class Fill { Grouped, Plain };

// One mode of a report: its query in pieces, its layout and its totals.
struct Mode {
    QString name;     // the text in the mode list (总表报表)
    QString routine;  // the form's routine (LoadDBMain, LoadDB ...)
    QString select;   // SELECT and FROM, with the joins' own WHERE where there is one
    QString joiner;   // " Where " or " and": put before a non-empty condition
    QString groupBy;
    QString orderBy;
    QString captions, keys, types;  // comma lists in column order
    int fixedCols = 0;
    bool fiftyRows = false;          // the layout sets 50 rows
    Fill fill = Fill::Grouped;
    QString groupCols, totalCols;    // Grouped: grid column lists
    QList<int> plainTotals;          // Plain: the summed columns
    int plainLabelCol = 0;           // Plain: the column of the 合计 label
    QList<int> hiddenUnderSPJg;      // columns hidden when the shop buys greige goods
    QString dateColumn;              // the filters' columns for this mode
    QString partyColumn;

    int columnCount() const { return static_cast<int>(captions.split(u',').size()); }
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
    QString initialCaptions, initialKeys, initialTypes;
    int initialFixedCols = 0;
    QList<int> initialHiddenUnderSPJg;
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

// The filter condition of 统计: the date column from the first to the second
// date, both days included, and, unless the party is "" or <全部>, the party
// column equal to the party as a quoted value. No leading " and".
QString Condition(const QString& dateColumn, const QDate& from, const QDate& to, const QString& partyColumn,
                  const QString& party);
// The monthly report's condition: the year, the month (0: all) and the supplier.
QString MonthCondition(int year, int month, const QString& supplier);

// The whole statement of a mode for a condition.
QString Query(const Mode& mode, const QString& condition);

// Lays the grid out for a mode. A layout only hides columns: what an earlier
// layout or the column chooser hid stays hidden.
void Layout(clsVsGrid& grid, const Mode& mode, bool isSPJg);
void Layout(clsVsGrid& grid, const QString& captions, const QString& keys, const QString& types, int fixedCols,
            const QList<int>& hidden, bool isSPJg);

// Runs a mode: the query first (a query the database refuses shows the error box
// and leaves grid and recordset as they were: false), then the layout, the
// cleared rows and the fill. The recordset is the form's, kept until the next run.
bool RunMode(clsDb& db, platform::Recordset& rs, clsVsGrid& grid, const Mode& mode, const QString& condition,
             bool isSPJg);

// Plain fill: the rows with one extra row below them, "合计" in labelCol of the
// last row, the sums of the total columns there and the tool-tip background.
void PlainFill(clsDb& db, platform::Recordset& rs, clsVsGrid& grid, const QList<int>& totals, int labelCol);

// The export's title and file name: caption, first date yymmdd, "-", second yymmdd.
QString ExportTitle(const QString& caption, const QDate& from, const QDate& to);

// The printed filter line: party label, party, five blanks, date label, the dates.
QString FilterLine(const Report& report, const QString& party, const QDate& from, const QDate& to);

}  // namespace ReportModes
