#pragma once
// Writing a grid into an Excel workbook (.xlsx): the shop name and a title above
// the grid's visible columns, one sheet row per grid row, every cell bordered.
// clsVsGrid::toExcel asks for the file and shows the progress; these routines do
// the writing and need no window.

#include <QString>

#include <functional>

class clsVsGrid;

namespace GridExport {

// Called after each grid row is written, with the row and the grid's last row.
using Progress = std::function<void(int row, int lastRow)>;

// Writes the grid into a new workbook at `path` (properties: title shopName,
// subject title):
//   rows 1-5, columns A-T bold; the shop name (font size 12) in row 2 and the
//   title in row 4, both in TitleColumn(grid.Cols());
//   grid row i in sheet row i + 5, its columns from FixedCols on that are not
//   hidden in sheet columns 1, 2, ...; each cell the text the grid shows, with a
//   thin border. Cells of number columns ("n") that hold a number are written as
//   numbers (in the column's display format), all else as text.
// With CheckID the rows stop before the first one whose column 0 is "" or "*".
// The file at `path` is replaced only once the new workbook is complete.
// Returns "" when written, else the reason it was not.
QString WriteWorkbook(const clsVsGrid& grid, const QString& path, const QString& shopName, const QString& title,
                      bool CheckID, const Progress& progress = Progress());

// The sheet column (from 1) of the shop name and the title for a grid of `cols`
// columns: (cols - 1) / 2 - 2 rounded to the nearest whole number (halves to the
// even one), at least 1.
int TitleColumn(int cols);

// The file name an export gets: a name without the workbook suffix gets it (an
// ".xls" name becomes ".xlsx").
QString WorkbookPath(const QString& chosen);

}  // namespace GridExport
