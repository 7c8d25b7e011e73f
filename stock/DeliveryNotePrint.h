#pragma once
// Printing the delivery note. The delivery form's SubPrint is one call:
//
//     void FrmOUTStock::SubPrint(bool toPrn) { stock::PrintDeliveryNote(this, shownDeliveryId, toPrn); }
//
// with the ID of the delivery the form shows (0 when it shows none). It asks
// 打印选择 (打印总表 / 打印明细码), then prints the summary note (one row per line)
// or lists the fine codes in 送货单打印 and prints the fine-code note from there,
// to the preview (toPrn false) or through the print dialog (toPrn true).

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

// The shown delivery has unsaved changes: nothing is printed until it is saved.
inline const QString MsgDeliveryChanged = QStringLiteral("送货单已修改,请先保存再打印!");

// Returns true when a note was previewed or printed (or the print dialog
// cancelled); false when nothing was chosen, nothing is to be printed or it
// failed. Every failure is shown: no delivery "请选择一个送货单!", database and
// printer failures in the standard error box.
bool PrintDeliveryNote(QWidget* owner, qint64 deliveryId, bool toPrn);

// The summary note (打印总表) of a delivery read with ReadDeliveryNote.
bool SubPrintTotal(QWidget* owner, const DeliveryNote& note, bool toPrn);

// Fills a grid with a note's table: captions in row 0, hidden columns, widths.
void FillNoteGrid(platform::Grid& grid, const NoteTable& table);

// Composes one note on the grid's chosen columns and previews or prints it:
// the column chooser first (nothing printed when cancelled), then the title
// block, head, side text, table, total box, signatures and remark. With a
// page heading, it runs on every page the table adds.
bool PrintNote(QWidget* form, const QString& docName, const DeliveryNote& note, const platform::Grid& grid,
               bool toPrn, const std::function<void(printing::clsPreview&)>& pageHeading = {});

// Places one text of the layout with its font, boldness and colour.
void PlaceNoteText(printing::clsPreview& pv, const NoteText& text);
// The side text on the current page; the font state is left as it was, so the
// table goes on in its own font.
void PrintSideText(printing::clsPreview& pv);

}  // namespace stock
