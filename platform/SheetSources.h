#pragma once
// The readers behind openSheetSource, one per file format.

#include "platform/SheetReader.h"

#include <utility>
#include <vector>

namespace platform {

// The filled cells of one sheet row: (column from 0, value), in any order; a
// later cell of the same column replaces an earlier one. Rows are kept sparse so
// that a cell far to the right (XFD1) costs one entry, not 16384.
using SparseRow = std::vector<std::pair<int, QVariant>>;
// Rows by their number from 0.
using SparseRows = std::vector<std::pair<int, SparseRow>>;

// A sheet larger than this many cells (filled cells read, or the table's rows
// times its columns) is refused with a message instead of exhausting the memory.
inline constexpr qint64 MaxSheetCells = 2'000'000;

// Budgets of a workbook's parts, far past what a shop's workbook holds (Excel
// itself allows some 250 number formats and 64,000 cell formats), that refuse a
// damaged or hostile workbook before it costs minutes and gigabytes: its
// sheets, its shared strings, its number formats and its cell formats.
inline constexpr int MaxWorkbookSheets = 1000;
inline constexpr int MaxSharedStrings = 500'000;
inline constexpr int MaxNumberFormats = 1000;
inline constexpr int MaxCellFormats = 65'536;

// The header rule of SheetReader.h over sparse rows; throws SheetError for a
// sheet past MaxSheetCells. `unreadable` lists cells (row, column) that could
// not be read and are left empty: those below the header row are counted per
// field in the table's warnings.
SheetTable tableFromSparse(const QString& name, SparseRows rows,
                           const std::vector<std::pair<int, int>>& unreadable = {});
QString sheetTooLargeMessage(const QString& sheet);

// What a number format shows of a day number: nothing of it (a plain number),
// the date, the time of day, or both. `id` is the format's number (the built-in
// ones below 164), `code` its format text.
enum FormatKind : quint8 { NotDate = 0, DateOnly = 1, TimeOnly = 2, DateAndTime = 3 };
FormatKind formatKind(int id, const QString& code);
// A workbook's day number in a format of that kind: a time of day alone as the
// text hh:mm:ss, else the date (QDate), with its time when it has one
// (QDateTime); a number no day can be stays the number.
QVariant serialValue(double serial, FormatKind kind, bool date1904);

std::unique_ptr<SheetSource> openXlsWorkbook(const QString& path);
std::unique_ptr<SheetSource> openXlsxWorkbook(const QString& path);
std::unique_ptr<SheetSource> openAccessFile(const QString& path);

// Opens a file by its suffix with the readers above, in this process: what the
// reader process runs, and the fuzzing harnesses.
std::unique_ptr<SheetSource> openInThisProcess(const QString& path);

}  // namespace platform
