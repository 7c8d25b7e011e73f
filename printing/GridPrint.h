#pragma once
// The one call a list form's SubPrint makes to print its grid:
//
//     void FrmCustomer::SubPrint(bool toPrinter) {
//         printing::PrintGrid(this, *vsGrid_->VsGrid(), windowTitle(), toPrinter);
//     }
//
// It opens the print column chooser for the grid (nothing prints when no column
// is chosen), composes the title block (ShopTitle, the logo, the title), the
// form's own heading when given, and the grid's rows from row 1 to the first
// row without an ID as a ruled table over as many pages as they need, the
// caption row on every page; then shows the preview or the print dialog.
// Every failure is shown in the standard error box.

#include <QString>

#include <functional>

class QWidget;

namespace platform {
class Grid;
}

namespace printing {

class clsPreview;

// A form's page heading: prints at `top` (mm) and returns the y under it. It
// runs on the first page under the title block and again at the top of every
// following page.
using PageHeading = std::function<double(clsPreview& preview, double top)>;

// Where the table stands and how it looks. A zero keeps the general rule:
// the chosen paper, the table right under the title block (or the heading)
// down to the page height less 10 mm, the chooser's row height and size.
struct TableBand {
    int paperSize = 0;     // paper code
    double top = 0;        // mm, first page
    int bottom = 0;        // mm, every page
    double rowHeight = 0;  // mm
    int fontSize = 0;      // points
};
// The customer and supplier lists: A4, 20 to 270 mm, rows 5 mm, 8 points.
inline constexpr TableBand PartnerListBand{9, 20, 270, 5, 8};

// Returns true when the printout was previewed or printed (or the print dialog
// cancelled), false when nothing was chosen or printing failed.
bool PrintGrid(QWidget* form, const platform::Grid& grid, const QString& title, bool toPrinter,
               const PageHeading& heading = PageHeading(), const TableBand& band = TableBand());

}  // namespace printing
