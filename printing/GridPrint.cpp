/*
 * Prints a grid as a titled table, either to the preview window or straight to the printer.
 * PrintGrid lets the user choose the columns, starts the document, writes the title and optional
 * heading, and lays out the table between limits taken from the band or worked out from the page.
 * It returns false when no column is chosen or when composing or printing fails.
 */
#include "printing/GridPrint.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/Grid.h"
#include "printing/clsPreview.h"

#include <QWidget>

#include <cmath>

namespace printing {

namespace {
constexpr double kLeft = 10;        // mm from the paper's left edge
constexpr double kPageTop = 10;     // top of the heading or table on following pages
constexpr double kUnderTitle = 2;   // gap between the title block and what follows
}  // namespace

bool PrintGrid(QWidget* form, const platform::Grid& grid, const QString& title, bool toPrinter,
               const PageHeading& heading, const TableBand& band) {
    clsPreview pv(form);
    if (pv.SelPrintCol(grid, false, true, true, true, form ? form->objectName() : QString()).isEmpty())
        return false;
    if (band.paperSize > 0) pv.PaperSize(band.paperSize);
    pv.docName(form ? form->windowTitle() : title);
    pv.StartDoc();
    pv.VsView->textAlign = 7;
    pv.Title(ShopTitle, title);
    // Rounded up to whole millimetres before the gap is added: a title ending at 23.4 gives 24 + 2
    // = 26.
    const double underTitle = std::ceil(pv.VsView->currentY / TwipsY) + kUnderTitle;
    double top = band.top > 0 ? band.top : underTitle;
    double nextTop = kPageTop;
    if (heading) {
        top = heading(pv, underTitle);
        // Following pages have no title, so the table starts lower there by the heading's height
        // alone. If underTitle is 26 and the heading ends at 41, nextTop is 10 + 15 = 25.
        nextTop = kPageTop + (top - underTitle);
        pv.SetPageHeading([&pv, &heading] { heading(pv, kPageTop); });
    }
    const int bottom = band.bottom > 0 ? band.bottom : static_cast<int>(pv.PaperHeight() - 10);
    const double rowHeight = band.rowHeight > 0 ? band.rowHeight : PrintTableHeight;
    const int fontSize = band.fontSize > 0 ? band.fontSize : static_cast<int>(PrintFontSize);
    pv.PrintSelTable(grid, kLeft, pv.PaperWidth() - kLeft, top, bottom, 1, grid.rows() - 1, rowHeight, fontSize,
                     PrintSelCols, true, nextTop, false, static_cast<bool>(heading));
    if (pv.Failed()) return false;
    if (!toPrinter) {
        pv.EndDoc();
        return true;
    }
    if (!pv.ToPrinter()) {
        Module1::ShowErr(pv.ErrorText());
        return false;
    }
    return true;
}

}  // namespace printing
