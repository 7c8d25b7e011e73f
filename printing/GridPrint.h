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

// Returns true when the printout was previewed or printed (or the print dialog
// cancelled), false when nothing was chosen or printing failed.
bool PrintGrid(QWidget* form, const platform::Grid& grid, const QString& title, bool toPrinter,
               const PageHeading& heading = PageHeading());

}  // namespace printing
