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

// The header rule of SheetReader.h over sparse rows; throws SheetError for a
// sheet past MaxSheetCells.
SheetTable tableFromSparse(const QString& name, SparseRows rows);
QString sheetTooLargeMessage(const QString& sheet);

std::unique_ptr<SheetSource> openXlsWorkbook(const QString& path);
std::unique_ptr<SheetSource> openXlsxWorkbook(const QString& path);
std::unique_ptr<SheetSource> openAccessFile(const QString& path);

// Opens a file by its suffix with the readers above, in this process: what the
// reader process runs, and the fuzzing harnesses.
std::unique_ptr<SheetSource> openInThisProcess(const QString& path);

}  // namespace platform
