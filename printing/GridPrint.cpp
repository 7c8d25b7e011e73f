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
               const PageHeading& heading) {
    clsPreview pv(form);
    if (pv.SelPrintCol(grid, false, true, true, true, form ? form->objectName() : QString()).isEmpty())
        return false;
    pv.docName(form ? form->windowTitle() : title);
    pv.StartDoc();
    pv.VsView->textAlign = 7;
    pv.Title(ShopTitle, title);
    const double underTitle = std::ceil(pv.VsView->currentY / TwipsY) + kUnderTitle;
    double top = underTitle;
    double nextTop = kPageTop;
    if (heading) {
        top = heading(pv, underTitle);
        nextTop = kPageTop + (top - underTitle);
        pv.SetPageHeading([&pv, &heading] { heading(pv, kPageTop); });
    }
    pv.PrintSelTable(grid, kLeft, pv.PaperWidth() - kLeft, top, static_cast<int>(pv.PaperHeight() - 10), 1,
                     grid.rows() - 1, PrintTableHeight, static_cast<int>(PrintFontSize), PrintSelCols, true, nextTop,
                     false, static_cast<bool>(heading));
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
