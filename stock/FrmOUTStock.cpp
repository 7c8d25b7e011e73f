/*
 * Turns ticked stock rows into delivery lines, checks a delivery before its audit and prints the
 * one on show. The picked ids travel as text through the global DlgResult into the import, which
 * fills the lines grid and, unless SMIsTotal is set, seeds scratch fine codes for the lines. Line
 * codes tie the two together, so the lines are numbered before the seeding.
 */
#include "stock/FrmOUTStock.h"

#include "stock/DeliveryNotePrint.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/FrmResult.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/iTDB.h"

void FrmOUTStock::SelectStockLines() {
    const stock::Switches switches = stock::Switches::current();
    FrmResult pick(this);
    pick.ColHeaders(stock::StockPickHeaders(switches));
    pick.CheckBoxes(true);
    // Set before the dialog runs, so that closing it without an answer counts as a cancel.
    DlgCancel = true;
    pick.LoadDB(stock::StockPickQuery(switches));
    if (DlgCancel) return;
    ImportStockMxSM(DlgResult);
}

void FrmOUTStock::ImportStockMxSM(const QString& ids) {
    const std::optional<QList<qint64>> parsed = stock::ParseIdList(ids);
    if (!parsed || parsed->isEmpty()) return;
    // The query is built for as many ids as are bound here: "12,15" gives two parameters and
    // StockImportQuery(2).
    QVariantList params;
    for (const qint64 id : *parsed) params << id;
    try {
        if (!db_.ImportGrid(stock::StockImportQuery(static_cast<int>(params.size())), clsGridMx, false, 0,
                                  params))
            return;  // none of the rows is there any more: the lines stay as they were
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // Numbers the lines from the top, row 1 as A1 and row 2 as A2, up to the first row with no
    // skID. This comes before the SMIsTotal exit because the lines need codes in either case.
    const int skCol = colMx("skID");
    for (int i = 1; i < clsGridMx.Rows() && !clsGridMx.TextMatrix(i, skCol).isEmpty(); ++i)
        clsGridMx.TextMatrix(i, 1, ModSub::MxCode(i));
    if (SMIsTotal) return;
    QList<stock::PickedLine> lines;
    for (int i = 1; i < clsGridMx.Rows() && !clsGridMx.TextMatrix(i, 1).isEmpty(); ++i) {
        clsGridMx.TextMatrix(i, 1, ModSub::MxCode(i));
        stock::PickedLine line;
        line.code = ModSub::MxCode(i);
        const auto text = [&](const char* key) { return clsGridMx.TextMatrix(i, colMx(key)); };
        line.fabric.mName = text("mName");
        line.fabric.mSpec = text("mSpec");
        line.fabric.mColor = text("mColor");
        line.fabric.MDNo = text("MDNo");
        line.fabric.CFNo = text("CFNo");
        line.fabric.GHNo = text("GHNo");
        line.fabric.mWide = Module1::Val(text("mWide"));
        lines << line;
    }
    // A failure here is shown but does not undo the import: the new lines stay in the grid, and
    // requeryScratch is skipped.
    try {
        stock::SeedPickedFineCodes(Conn, spec_.scratch, ModStart::ScratchTag(), *parsed, lines);
        requeryScratch();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// Reports only the first thing missing, the deliverer before the date. Blanks alone count as no
// deliverer, and text that ParseDate finds invalid counts as no date.
bool FrmOUTStock::AuditChecks() {
    if (Box(QStringLiteral("OutMan"))->Text().trimmed().isEmpty()) {
        platform::msgBox(QStringLiteral("请选择<送货人>"), platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         QStringLiteral("提示"));
        return false;
    }
    if (!Module1::ParseDate(Box(QStringLiteral("OutDate"))->Text()).isValid()) {
        platform::msgBox(QStringLiteral("选选择<送货日期>"), platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         QStringLiteral("提示"));
        return false;
    }
    return true;
}

void FrmOUTStock::SubPrint(bool toPrn) {
    // The note shows what the form shows, edits not yet saved included.
    stock::ShownDelivery shown;
    shown.listed = HeaderRs().isOpen() && HeaderRs().recordCount() > 0;
    // A field without a box on the form gives an empty text.
    shown.head = stock::HeadAsShown(EditID(), [this](const QString& field) {
        const iTDB* box = Box(field);
        return box ? box->Text() : QString();
    });
    shown.lines = VsGridMx;
    stock::PrintDeliveryNote(this, shown, toPrn);
}
