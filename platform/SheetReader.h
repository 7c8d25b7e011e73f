#pragma once
// Reading tables out of files of other programs: the sheets of an Excel workbook
// (.xls, or the .xlsx workbooks the program's own export writes) and the tables of
// an Access database file (.mdb). One interface for all of them: open the file,
// list its tables, read one table whole.
//
// A workbook sheet becomes a table through its header row, which gives the field
// names: the first row holding more than one filled cell (the first filled row when
// none does), so title lines above a sheet's headings are passed over. Field names
// come from the texts of that row ("F" and the column number for an empty
// heading); every later row with any filled cell is a record. An Access table
// gives its own column names and rows.
//
// Values: text as QString, numbers as double, dates as QDate (QDateTime with a
// time of day), yes/no as bool, an empty cell or Null as a null QVariant.

#include "platform/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A table read whole.
struct SheetTable {
    QString name;
    QStringList fields;
    std::vector<QVariantList> rows;  // each as long as `fields`
    // The number of each record's row as the sheet shows it (the first row is
    // 1); empty for an Access table, whose records have no row numbers.
    QList<int> rowNumbers;
    // What the user must be told before the rows are saved: cells that could not
    // be read and were left empty, counted per field. Empty when all were read.
    QStringList warnings;
};

// Why a file or a table could not be read; what the user is told.
class SheetError : public DbError {
public:
    using DbError::DbError;
};

class SheetSource {
public:
    enum class Kind { Excel, Access };
    virtual ~SheetSource() = default;

    virtual Kind kind() const = 0;
    // The tables in the file's own order: a workbook's sheets, or every table of
    // an Access file (its system tables included).
    virtual QStringList tableNames() const = 0;
    // Reads one table whole; throws SheetError.
    virtual SheetTable readTable(const QString& name) = 0;
};

// Opens a file by its suffix, case ignored: "xls" and "xlsx" as workbooks, any
// other as an Access file. Throws SheetError when it is missing or unreadable.
// .xls and Access files are read by the reader process (SheetReaderProcess.h):
// their libraries are not safe against damaged files, so a crash or a hang there
// must not take the program with it.
// A file in which no sheet or table can be read - the library refuses it,
// crashes on it, or opens it and lists nothing - is refused with
// UnreadableFileMessage of its kind, the same text whichever way it failed.
std::unique_ptr<SheetSource> openSheetSource(const QString& path);
QString UnreadableFileMessage(const QString& path, SheetSource::Kind kind);

// The XML elements the .xlsx reader of this process has read so far, each part
// looked over once and then read. Its budgets refuse a hostile workbook at the
// first element past them; a test sees that by this count, not by a clock.
qint64 xlsxElementsRead();

// Runs `work` (opening or reading a file) on a worker thread while this thread
// keeps its windows painted under the wait cursor, taking no input meanwhile,
// and returns once it has ended; an exception it threw is thrown here. Off the
// user-interface thread, or without an application, it simply runs `work`.
void runKeepingWindowsPainted(const std::function<void()>& work);

// The header rule of workbook sheets, for any grid of cells (rows of values, a
// null QVariant for an empty cell): field names and records as described above.
SheetTable tableFromCells(const QString& name, const std::vector<QVariantList>& cells);

}  // namespace platform
