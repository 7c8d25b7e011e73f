/*
 * Turns a delivery into a previewed or printed note. The two PrintDeliveryNote overloads meet in
 * the one that takes a ShownDelivery; the one that takes an ID first reads the stored note and
 * fills a temporary grid from it. After the choice dialog the way leads either to the fine-code
 * form or through SubPrintTotal to PrintNote, which works down the page because the foot hangs
 * from the bottom edge the table ends at. Font, colour and alignment live in the print engine that
 * these steps share, so a step that needs its own must set them.
 */
#include "stock/DeliveryNotePrint.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "printing/clsPreview.h"
#include "stock/FrmOutStockPrint.h"
#include "stock/FrmOutStockPrintSel.h"

#include <QWidget>

#include <cmath>
#include <limits>

namespace stock {

namespace {

void noDelivery() {
    platform::msgBox(QStringLiteral("请选择一个送货单!"), platform::MsgIcon::Information, platform::MsgButtons::Ok,
                     QStringLiteral("提示"));
}

}  // namespace

// The caption count decides the number of columns, and keys, widths and hidden are indexed by it
// unchecked, so each needs at least as many entries. Data row r goes to grid row r + 1: three
// lines make a grid of four rows.
void FillNoteGrid(platform::Grid& grid, const NoteTable& table) {
    const int cols = static_cast<int>(table.captions.size());
    grid.setCols(cols);
    grid.setRows(static_cast<int>(table.rows.size()) + 1);
    grid.setFixedRows(1);
    grid.setFixedCols(table.fixedCols);
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, table.captions[c]);
        grid.setColKey(c, table.keys[c]);
        grid.setColWidth(c, table.widths[c]);
        grid.setColHidden(c, table.hidden[c]);
    }
    // A row with fewer texts than there are captions leaves its last cells unwritten; texts beyond
    // the last column are dropped.
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < cols && c < table.rows[r].size(); ++c)
            grid.setTextMatrix(static_cast<int>(r) + 1, c, table.rows[r][c]);
}

namespace {
void setNoteFont(printing::clsPreview& pv, const NoteText& t) {
    pv.VsView->fontSize = t.points;
    pv.VsView->fontBold = t.bold;
    pv.VsView->textColor = t.red ? QColor(Qt::red) : QColor(Qt::black);
    // The box's top-left corner is the text's place; the side text's
    // characters stand centred in their narrow column.
    pv.VsView->textAlign = t.centred ? 1 : 0;
}
}  // namespace

// inkBelow stays NaN unless t asks to keep clear, a next text is given and that text is itself
// fitted to a room.
void PlaceNoteText(printing::clsPreview& pv, const NoteText& t, const NoteText* next) {
    double inkBelow = std::numeric_limits<double>::quiet_NaN();
    if (t.clearOfNext && next && next->fit) {
        // The next text has to be measured in its own font. Without the second setNoteFont below,
        // t would then be drawn in its neighbour's style.
        setNoteFont(pv, *next);
        inkBelow = pv.TextInkTop(next->y, next->text, next->width, next->height);
    }
    setNoteFont(pv, t);
    if (t.fit) pv.PrintTextInRoom(t.x, t.y, t.text, t.width, t.height, t.rise, inkBelow);
    else pv.PrintText(t.x, t.y, t.text, t.width, t.height, t.wrap);
}

void PrintSideText(printing::clsPreview& pv) {
    platform::PrintEngine& e = *pv.VsView;
    // These are the four settings setNoteFont overwrites; one added there must be saved and
    // restored here as well.
    const double size = e.fontSize;
    const bool bold = e.fontBold;
    const QColor color = e.textColor;
    const int align = e.textAlign;
    PlaceNoteText(pv, NoteSideText(pv.PaperWidth()));
    e.fontSize = size;
    e.fontBold = bold;
    e.textColor = color;
    e.textAlign = align;
}

bool PrintNote(QWidget* form, const QString& docName, const DeliveryNoteHead& head, const platform::Grid& grid,
               bool toPrn, const std::function<void(printing::clsPreview&)>& pageHeading) {
    printing::clsPreview pv(form);
    // The chooser comes before StartDoc, so a cancelled choice leaves no document begun. An empty
    // column list counts as the cancel.
    const QString cols = pv.SelPrintCol(grid, true, true, true, false, form ? form->objectName() : QString());
    if (cols.isEmpty()) return false;

    pv.docName(docName);
    pv.StartDoc();
    pv.VsView->textAlign = 7;
    pv.Title(NoteTitle(), QString(), QString());
    const double pageWidth = pv.PaperWidth();
    // A height of 296.9 mm becomes 297, which puts the table's lower limit at 297 - 35 = 262.
    const int pageHeight = static_cast<int>(std::nearbyint(pv.PaperHeight()));
    for (const NoteText& t : NoteHead(head, pageWidth)) PlaceNoteText(pv, t);
    PlaceNoteText(pv, NoteSideText(pageWidth));

    // The side text has left its own style in the engine, so colour, weight and size are set anew
    // before the table.
    pv.VsView->textColor = Qt::black;
    pv.VsView->fontBold = false;
    pv.VsView->fontSize = 12;
    if (pageHeading) pv.SetPageHeading([&pv, &pageHeading] { pageHeading(pv); });
    // Grid row 0 holds the captions, so the data runs from row 1 to rows() - 1. T is the table's
    // bottom edge, from which the foot is measured.
    const int T = pv.PrintSelTable(grid, NoteTableLeft, pageWidth - NoteTableRightGap, NoteTableTop,
                                   pageHeight - NoteTableBottomGap, 1, grid.rows() - 1, NoteRowHeight,
                                   NoteTableFont, cols, false, NoteNextPageTop, true, static_cast<bool>(pageHeading));
    // Cleared before the failure check, so it goes on both paths: the lambda refers to this call's
    // pv and pageHeading and belongs to the table's pages only.
    pv.SetPageHeading({});
    if (pv.Failed()) return false;

    const NoteFoot foot = NoteFootAt(head, T, pageWidth);
    for (const NoteRule& r : foot.rules) {
        if (r.box) pv.DrawBox(r.x1, r.y1, r.x2, r.y2);
        else pv.DrawLine(r.x1, r.y1, r.x2, r.y2);
    }
    // Each foot text is given its successor so that it can keep clear of it; the last one has
    // none.
    for (size_t i = 0; i < foot.texts.size(); ++i)
        PlaceNoteText(pv, foot.texts[i], i + 1 < foot.texts.size() ? &foot.texts[i + 1] : nullptr);

    if (!toPrn) {
        pv.EndDoc();
        return true;
    }
    if (!pv.ToPrinter()) {
        Module1::ShowErr(pv.ErrorText());
        return false;
    }
    return true;
}

bool SubPrintTotal(QWidget* owner, const DeliveryNoteHead& head, const platform::Grid& lines, bool toPrn) {
    return PrintNote(owner, QStringLiteral("送货单"), head, lines, toPrn);
}

bool PrintDeliveryNote(QWidget* owner, const ShownDelivery& shown, bool toPrn) {
    if (!shown.listed || !shown.lines) {
        noDelivery();
        return false;
    }
    {
        // The answer is read from DlgCancel and DlgResultNo, not from the dialog object, which is
        // destroyed with this block before another window opens.
        FrmOutStockPrintSel choice(owner);
        platform::showModal(choice);
    }
    if (DlgCancel) return false;

    // 1 leads to the fine codes, any other answer to the summary. The form needs its ID, head and
    // target before it is shown, and Printed() is asked once it has closed.
    if (DlgResultNo == 1) {
        FrmOutStockPrint fine(owner);
        fine.SetRsID(shown.head.id);
        fine.SetHead(shown.head);
        fine.ToPrinter(toPrn);
        platform::showModal(fine);
        return fine.Printed();
    }
    return SubPrintTotal(owner, shown.head, *shown.lines, toPrn);
}

bool PrintDeliveryNote(QWidget* owner, qint64 deliveryId, bool toPrn) {
    std::optional<DeliveryNote> note;
    try {
        note = ReadDeliveryNote(deliveryId);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return false;
    }
    if (!note) {
        noDelivery();
        return false;
    }
    // The lines grid of the delivery form, as a hidden stand-in under the form's
    // name, so the column chooser keeps its choices where the form's grid would.
    QWidget holder;
    holder.setObjectName(QStringLiteral("FrmOUTStock"));
    // The holder is declared first so that the grid, its child, is destroyed first. The other way
    // round, the holder would try to delete an object on the stack.
    platform::Grid grid(&holder);
    grid.setObjectName(QStringLiteral("VsGridMx"));
    FillNoteGrid(grid, SummaryTable(*note));
    return PrintDeliveryNote(owner, ShownDelivery{true, note->head, &grid}, toPrn);
}

}  // namespace stock
