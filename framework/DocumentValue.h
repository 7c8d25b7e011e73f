#pragma once
// A document as a value: the header boxes, the lines and what the save needs
// beside them, gathered from a document form and checked without any window.
// The purchase, delivery, stock check, payment and receipt all take this shape;
// their saves (stock::SaveDocument, stock::SaveCheck, accounts::SaveSettleDoc)
// take it and store it in one transaction.

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QWidget;
class clsVsGrid;

namespace framework {

// One header box as the form showed it.
struct HeaderValue {
    QString field;     // the column it is stored in
    QString caption;   // the box's caption, for refusals
    int type = 0;      // iTDB::ValueType: 0 text, 1 number, 2 date, 3 yes/no
    bool required = false;
    QString text;      // as shown (a box with a value rule: its stored code)
};

// One cell of a line: its column's field, type letter (c, n, d, b) and caption.
struct LineCell {
    QString field;
    QChar type;
    QString caption;
    QString text;
};

struct DocumentLine {
    qint64 id = 0;  // 0: a line not yet stored
    int row = 0;    // the grid row it was shown on, for refusals
    QList<LineCell> cells;
    QString text(const QString& field) const;
    // Nothing typed in it: every text empty and every number 0, but for its
    // line code (MxCode) and yes/no boxes. A row typed into and cleared again.
    bool isBlank() const;
};

// A value a drop-down box adds to its list table when the document is saved
// (a deliverer typed for the first time joins the deliverers).
struct ListAddition {
    QString table, keyField, where, savePairs;  // the program's own names and condition
    QString value;
};

struct DocumentValue {
    qint64 id = 0;  // 0: a new document
    QList<HeaderValue> header;
    QList<DocumentLine> lines;
    QList<qint64> deletedLines;  // stored lines the user removed
    QList<ListAddition> listAdditions;
    // The number box as typed, and the number the form proposed for it (the
    // next free number at 新建, the stored one at 编辑): a number the user left
    // as proposed moves on when another workstation took it meanwhile; a typed
    // one never does.
    QString number, proposedNumber;
    QString scratchTag;  // the running copy whose scratch rolls it takes (ModStart::ScratchTag)
    // The stored document's edit stamp as read with what the form shows: the
    // save is refused when the document was stored again since. None: the
    // caller does not say when its edit began, and nothing is compared.
    std::optional<qint64> editStamp;

    const HeaderValue* find(const QString& field) const;
    QString text(const QString& field) const;
};

// The first refusal of a document: its text, and the box (header field) or the
// cell (line row and field) the user has to put right.
struct Refusal {
    QString text;
    QString field;
    int row = 0;  // 0: a header box
    bool isEmpty() const { return text.isEmpty(); }
};

// The refusal of a line of goods without its fabric name, on grid row `row`.
QString NamelessLineText(int row);

// The value of a typed number that passed the document's check (0 for an
// empty text).
double NumberValue(const QString& text);

// The document's first refusal, showing nothing: required header boxes (empty
// text, zero number, no date) in their order with the data forms' words, then
// the header's numbers (money), then the lines row by row: their numbers, each
// held to the bound of what it holds (pieces, quantities, widths and prices to
// the quantity bound, amounts to the money bound), money judged at the cents
// it is stored with (StoredNumber), and with `namedLines` (lines of
// goods) the fabric name of a line that carries pieces, a quantity or an
// amount. Lines take negative numbers only with `negativeLines` (payments and
// receipts lower a sum).
Refusal ValidateDocument(const DocumentValue& value, bool negativeLines, bool namedLines = false);

// ---- gathering from a form (the widget side) ----

// The saved header boxes of a form, in the form's control order.
QList<HeaderValue> GatherHeader(QWidget* form);
// The drop-down boxes of a form that add a new typed value to their list.
QList<ListAddition> GatherListAdditions(QWidget* form);
// The grid's lines: every row with an ID or "*" in column 0, the cells of its
// bound columns (from column 1 on); and the stored lines the user removed.
QList<DocumentLine> GatherLines(const clsVsGrid& grid);
QList<qint64> GatherDeletedLines(clsVsGrid& grid);

}  // namespace framework
