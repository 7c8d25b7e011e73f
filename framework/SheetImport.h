#pragma once
// The import of a sheet or table of another file into a list form: the mapping of
// source fields onto the list grid's columns, the checks of OK, and the copy of
// the rows into the grid and the table. FrmSysInExcel is its window.
//
// The mapping lives in a grid of five columns: 0 the source field's position (from
// 0), 1 the target grid column it goes into ("" when it is not imported), 2 row
// numbers, 3 the source field's name, 4 the target column's caption.

#include "platform/SheetReader.h"

#include <QList>
#include <functional>
#include <QPair>
#include <QString>
#include <QStringList>

class clsVsGrid;
class QWidget;

namespace platform {
class Recordset;
}

namespace framework {

enum MappingColumn { MapSourceIndex = 0, MapTargetIndex = 1, MapSymbol = 2, MapSourceName = 3, MapTargetCaption = 4 };

// "Excel" or "Access": the word the dialog's captions and messages use.
QString SourceKindText(platform::SheetSource::Kind kind);

// Sets the mapping grid up: five columns, three of them fixed, ten rows.
void SetUpMappingGrid(clsVsGrid& mapping);
// Empties the mapping and fills one row per source field, in field order; a field
// maps itself onto the first target column, from the first non-fixed one to the
// last and hidden ones included, whose caption is exactly the field's name.
void LoadMapping(clsVsGrid& mapping, const QStringList& fields, const clsVsGrid& target);
// Only the caption cell of a row with a source field may be edited.
bool MappingCellEditable(const clsVsGrid& mapping, int row, int col);
// The drop-down list of a row's caption cell in the grid's list format ("#index;
// caption" items joined by "|", no free text): the target's visible non-fixed
// columns, less the captions other rows have chosen.
QString MappingChoices(const clsVsGrid& mapping, int row, const clsVsGrid& target);
// After an edit of a caption cell: the chosen column goes into the row's target
// index; an emptied caption takes the field out of the import.
void ApplyMappingChoice(clsVsGrid& mapping, int row, const QString& caption, int chosenColumn);
// The (source field, target column) pairs of the mapped rows, in mapping order.
QList<QPair<int, int>> MappedColumns(const clsVsGrid& mapping);

// OK's checks, in order: a file, then a mapped field. The message to show, or ""
// when the import may go on.
QString ImportRefusal(const QString& fileText, const QString& kind, const clsVsGrid& mapping);

// A list form's check of one copied row of the grid: "" when the row may be
// stored, else why not (the message the form's own add dialog gives for it).
using ImportRowCheck = std::function<QString(const clsVsGrid& grid, int row)>;

// A column an add dialog checks: its field key and the caption of its box
// ("客户编号:").
struct CheckedColumn {
    QString field;
    QString caption;
};

// The add dialog's checks for imported rows: each required column must hold a
// text, and no record of the table, nor a row copied before it, may hold the same
// trimmed texts in all the repeat columns (a missing value as an empty text).
// The messages are those of clsDb::SaveDB. Values are bound, never pasted in.
ImportRowCheck RequiredAndRepeatCheck(const QString& table, const QList<CheckedColumn>& required,
                                      const QList<CheckedColumn>& repeat);

// Where the rows go.
struct ImportTarget {
    clsVsGrid* grid = nullptr;                  // the list form's grid
    platform::Recordset* recordset = nullptr;   // the list form's recordset of its table
    bool clearGrid = false;                     // empty the grid first instead of appending
    bool toGridOnly = false;                    // copy into the grid without saving
    QString saveValues;                         // clsDb::SaveGrid's SaveValues
    QString saveFieldValues;                    // clsDb::SaveGrid's SaveFieldValues
    ImportRowCheck rowCheck;                    // every copied row must pass it (none: all pass)
};

// Copies every row of the table into the target grid as new rows ("*"), the
// mapped fields into their columns (a null value as an empty cell), and unless
// toGridOnly saves them into the recordset's table. When rowCheck refuses any
// row, the refused rows are listed, nothing is copied or stored, and the result
// is false. The save is one transaction:
// when any row fails, the error box names it, nothing is stored, the grid and the
// recordset are as they were before, and the result is false.
bool ImportTable(const platform::SheetTable& table, const QList<QPair<int, int>>& columns,
                 const ImportTarget& target);

// Opens the import dialog for a list form: the rows chosen are appended to the
// list's grid and stored in the list's table (rs), each one first passing check.
// True when rows were imported; false when the dialog was cancelled or refused.
// The caller has checked the user's right to import.
bool OpenImport(QWidget* owner, clsVsGrid& grid, platform::Recordset& rs, ImportRowCheck check = {});

}  // namespace framework
