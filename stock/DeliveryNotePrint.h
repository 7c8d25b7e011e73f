#pragma once
// Printing the delivery note. The delivery form's SubPrint hands over what it
// shows: whether its list holds a delivery, the head as its boxes show it and
// its lines grid. It asks 打印选择 (打印总表 / 打印明细码), then prints the
// summary note from the lines grid as shown (unsaved edits included) or lists
// the current delivery's stored fine codes in 送货单打印 and prints the
// fine-code note from there, with the form's head; to the preview (toPrn
// false) or through the print dialog (toPrn true).

#include "stock/DeliveryNote.h"

#include <QString>

#include <functional>

class QWidget;

namespace platform {
class Grid;
}
namespace printing {
class clsPreview;
}

namespace stock {

// What the delivery form shows.
struct ShownDelivery {
    bool listed = false;                    // the form's document list holds a delivery
    DeliveryNoteHead head;                  // as the form's boxes show it; id 0 for a new one
    const platform::Grid* lines = nullptr;  // the form's lines grid
};

// Returns true when a note was previewed or printed (or the print dialog
// cancelled); false when nothing was chosen, nothing is to be printed or it
// failed. Every failure is shown: an empty document list "请选择一个送货单!",
// database and printer failures in the standard error box.
bool PrintDeliveryNote(QWidget* owner, const ShownDelivery& shown, bool toPrn);
// The stored delivery as a form showing it would print it; "请选择一个送货单!"
// when there is none with this ID.
bool PrintDeliveryNote(QWidget* owner, qint64 deliveryId, bool toPrn);

// The summary note (打印总表): the lines grid as it stands, under the head.
bool SubPrintTotal(QWidget* owner, const DeliveryNoteHead& head, const platform::Grid& lines, bool toPrn);

// Fills a grid with a note's table: captions in row 0, hidden columns, widths.
void FillNoteGrid(platform::Grid& grid, const NoteTable& table);

// Composes one note on the grid's chosen columns and previews or prints it:
// the column chooser first (nothing printed when cancelled), then the title
// block, head, side text, table, total box, signatures and remark. With a
// page heading, it runs on every page the table adds.
bool PrintNote(QWidget* form, const QString& docName, const DeliveryNoteHead& head, const platform::Grid& grid,
               bool toPrn, const std::function<void(printing::clsPreview&)>& pageHeading = {});

// Places one text of the layout with its font, boldness and colour; `next`,
// the text after it, where it must keep clear of that one's characters.
void PlaceNoteText(printing::clsPreview& pv, const NoteText& text, const NoteText* next = nullptr);
// The side text on the current page; the font state is left as it was, so the
// table goes on in its own font.
void PrintSideText(printing::clsPreview& pv);

}  // namespace stock
