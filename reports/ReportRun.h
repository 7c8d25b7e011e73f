#pragma once
// A report's run, without any window: the condition built from the filters as
// SQL with bound values, the statement of a mode, the grid's layout, and the
// run that fills a grid through ReportGrid and gives back the database's
// refusal as text. The form shows what a run refused.

#include "reports/ReportModes.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class ReportGrid;

namespace platform {
class Connection;
}

namespace ReportModes {

// What the filters hold when 统计 is pressed.
struct Filter {
    QDate from, to;  // both days included; an invalid date leaves its end open
    int year = 0;    // the monthly report: a year and a month (0: every month)
    int month = 0;
    QString party;   // "" or <全部>: every party
};

// A condition as SQL text with its values bound in order; no leading joiner.
struct Condition {
    QString sql;
    QVariantList params;
};

// The condition of a mode for the filters: with a year, the year and month of
// the mode's date column, otherwise that column within the dates; then, unless
// every party, the party column equal to the party.
Condition MakeCondition(const Mode& mode, const Filter& filter);

// The whole statement of a mode for a condition's text.
QString Query(const Mode& mode, const QString& condition);

// Lays the grid out: a layout only hides columns, so what an earlier layout or
// the column chooser hid stays hidden.
void Layout(ReportGrid& grid, const Columns& columns, int fixedCols, bool isSPJg);
void Layout(ReportGrid& grid, const Mode& mode, bool isSPJg);

// What a run came to: done, or the database's refusal as text.
struct Outcome {
    bool done = false;
    QString error;
    int records = 0;  // the rows of the result
};

// Runs a mode on the connection: the query first (a refused one leaves the grid as
// it was), then the layout, the cleared rows and the fill.
Outcome Run(platform::Connection& conn, const Mode& mode, const Condition& condition,
            ReportGrid& grid, bool isSPJg);

}  // namespace ReportModes
