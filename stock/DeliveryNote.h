#pragma once
// What the printed delivery note (送货单) holds and where each piece stands,
// without any window: the delivery's header, its lines, its fine codes, the
// tables of both notes (the summary note, one row per line, and the fine-code
// note, one row per fine code), the head texts, the side text and the foot
// (total box, amount in capitals and in figures, signatures, remark).
//
// Positions are millimetres from the page's top-left corner; a text's position
// is the top-left corner of its box. The drawing (DeliveryNotePrint.h) only
// places what these routines give.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace stock {

// The head of a note: as stored, or as the delivery form's boxes show it.
struct DeliveryNoteHead {
    qint64 id = 0;     // the delivery (0: a new one not yet saved)
    QString number;    // the text of the number box ("00000012"), after "NO.:"
    QString orderNo;   // mPNo
    QString customer;  // Customer
    QString outDate;   // OutDate as stored ("" when not set)
    QString outMan;    // OutMan
    QString makeMan;   // MakeMan
    double total = 0;  // mTotal
};

// A stored line of the delivery (OUT_StockMx).
struct DeliveryNoteLine {
    qint64 id = 0;
    QString mxCode;
    qint64 skId = 0;
    double inPrice = 0;
    QString name, spec, color;
    double wide = 0;
    QString density, composition, lot;
    double pieces = 0;    // TotalSM
    double quantity = 0;  // mNum
    QString unit;
    double pricingQuantity = 0;  // OutNum
    QString pricingUnit;         // InUnit
    double price = 0;
    double amount = 0;  // mSum
};

// One fine code with its line, as the view VI_OutStockMxSM gives it.
struct DeliveryNoteFineCode {
    DeliveryNoteLine line;
    double fineCode = 0;  // SMNum: the length of one piece
    double count = 0;     // nNum: pieces of that length
    double quantity = 0;  // SMSum
};

struct DeliveryNote {
    DeliveryNoteHead head;
    std::vector<DeliveryNoteLine> lines;          // by line ID
    std::vector<DeliveryNoteFineCode> fineCodes;  // by line, then as entered
};

// Reads the delivery with this ID; nothing when there is none. Database
// failures throw platform::DbError.
std::optional<DeliveryNote> ReadDeliveryNote(qint64 deliveryId);

// The head as the delivery form's boxes show it: `text` gives the text of the
// box of a field (mPNo, Customer, OutDate, ID, OutMan, MakeMan, mTotal); the
// total is the total box read as a number.
DeliveryNoteHead HeadAsShown(qint64 id, const std::function<QString(const QString& field)>& text);

// The cells of a note's table, row 0 the captions, ready for a grid.
struct NoteTable {
    QStringList captions;
    QStringList keys;
    std::vector<double> widths;  // twips on screen; the printed columns share the band in proportion
    std::vector<bool> hidden;
    int fixedCols = 0;
    std::vector<QStringList> rows;  // data rows, one text per column
};

// The stored lines as the delivery form's lines grid shows them once loaded
// (19 columns; ID, MxCode, skID and 入库价 hidden), numbers as the form loads
// them (up to six decimals, no trailing zeros).
NoteTable SummaryTable(const DeliveryNote& note);
// One row per fine code (19 columns, ID hidden, row number in column 1): the
// line's columns only on its first fine-code row; numbers without trailing
// zeros, prices with up to four decimals, the others (amounts too) with up to
// three; zero as an empty cell.
NoteTable FineCodeTable(const DeliveryNote& note);

// A text of the layout.
struct NoteText {
    int x = 0, y = 0;
    QString text;
    double points = 9;
    bool bold = false;
    bool red = false;
    double width = 0, height = 0;  // 0: the text's own size
    bool wrap = false;
    bool centred = false;  // centred across its box (the side text's column)
    // Kept to its room, `width` wide and `height` high from its place, so it
    // never runs into the next text: smaller down to 6 pt, below that wrapped,
    // the wrapped lines up to `rise` mm higher when the height cannot hold them.
    bool fit = false;
    double rise = 0;
    // Stands higher, up to `rise`, where its characters would run into those
    // of the next text of the layout (one line above another, 3 mm apart).
    bool clearOfNext = false;
};

struct NoteRule {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool box = false;  // a rectangle instead of a line
};

// Fixed places of the layout.
inline constexpr int NoteTableLeft = 10;
inline constexpr int NoteTableTop = 32;
inline constexpr int NoteTableRightGap = 12;   // the table ends this far from the right edge
inline constexpr int NoteTableBottomGap = 35;  // ... and this far above the bottom edge
inline constexpr int NoteNextPageTop = 10;
inline constexpr double NoteRowHeight = 7;
inline constexpr int NoteTableFont = 10;
// A head or foot text's room ends this far (mm) before the next text on its line.
inline constexpr double NoteTextGap = 1;

// ShopTitle followed by "(送货单)".
QString NoteTitle();
// The head under the title block on a page `pageWidth` mm wide: address line,
// order number, customer, date and number, in that order. Each keeps to its
// room: up to the next text on its line, the last up to the side text's
// column; the address line down to the head's line, the head's line down to
// the table (its wrapped texts may rise to the number's top).
std::vector<NoteText> NoteHead(const DeliveryNoteHead& head, double pageWidth);
// The company's side text (DpSkInfo) down the right edge of a page `pageWidth` mm wide.
NoteText NoteSideText(double pageWidth);
// The delivery date as "yyyy年MM月dd日"; "" when not set.
QString NoteDateText(const QString& stored);

// The amount in Chinese capitals, one blank after each piece with its place
// unit ("零拾 零万 壹仟 ..."). An amount without a capital form (below zero,
// too large) gives its figures followed by the reason, never an empty box.
struct NoteCapitals {
    QString text;
    QString refusal;  // "" when the capitals could be written
};
NoteCapitals NoteAmountInCapitals(double total);
// "￥：" and the amount with two decimals.
QString NoteAmountInFigures(double total);

// The foot under the table, whose bottom is at `tableBottom` (T). Its texts
// keep to their rooms: those in the total box to its dividers and its right
// side, the signatures to the next one and the last with the remark to the
// table's right edge.
struct NoteFoot {
    std::vector<NoteRule> rules;
    std::vector<NoteText> texts;
};
NoteFoot NoteFootAt(const DeliveryNoteHead& head, int tableBottom, double pageWidth);

}  // namespace stock
