#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace platform {
class Connection;
}

namespace ModSub {

// The line code of the n-th line of a document's lines grid (the first is 1): "A1", "A2", ...
QString MxCode(int row);

// A stored line as the lines grid holds it after the save: its ID and its line code.
struct LineCode {
    qint64 id = 0;
    QString code;
};

// Begins an edit of a document's fine codes in the scratch table: removes the
// rows tagged `userTag` (this copy's ModStart::ScratchTag) and those of copies
// that have provably ended (ModStart::CopyHasEnded), copies the document's
// stored fine codes (unless it is new) and gives each copy the code of its
// line, `lineIds` being the stored lines in grid order (line n gets MxCode(n)).
// Rows of a copy still running are never touched. One transaction.
void PrepareFineCodeTemp(platform::Connection& conn, bool isNew, const QString& fineCodeTable,
                         const QString& scratchTable, qint64 docId, const QString& userTag,
                         const QList<qint64>& lineIds);

// Clears the scratch rows of both kinds of document that this running copy
// tagged (under any user it was logged in as): called as the program ends,
// since no later copy will ever read them. Failures are ignored: they must not
// keep the program from closing, and the next copy on this machine clears
// what an ended copy left.
void ClearCopyScratchRows(platform::Connection& conn);

// A roll the save stores: one scratch row, its numbers read by the rule for
// typed numbers, its quantity stock::rollQuantity of its length and pieces.
// `storedId` is the stored fine code it was copied from (0 for one added
// during the edit), `code` its line's code.
struct Roll {
    qint64 storedId = 0;
    QString code;
    double fineCode = 0, pieces = 0, quantity = 0, pricingQuantity = 0;
};
// What the rolls of one line code carry: how many, their pieces and their
// quantities summed at the stored decimals. A line with rolls carries these as
// its pieces and quantity.
struct RollTotals {
    int rolls = 0;
    double pieces = 0, quantity = 0;
};
// The line cells that carry their rolls' sums: the field, its caption, the sum.
struct RollTotalField {
    const char* field;
    const char* caption;
    double RollTotals::*sum;
};
inline constexpr RollTotalField RollTotalFields[] = {{"TotalSM", "总件数", &RollTotals::pieces},
                                                     {"mNum", "总数量", &RollTotals::quantity}};

// A line the save stores, by its code, and the row it shows on (for refusals).
struct RollLine {
    QString code;
    int row = 0;
};
// The rolls of the scratch rows tagged `userTag`, summed by line, or the first refusal.
struct RollsRead {
    std::vector<Roll> rolls;
    QString refusal;  // "" when every roll is sound
    int row = 0;      // the line of the refused roll
    QString field;    // the line's cell to put right (one of RollTotalFields)
    QHash<QString, RollTotals> byLine;  // by line code in upper case
    // The totals of the rolls of one line code (none for an empty code: a line
    // without a code has no rolls yet). Codes compare without case.
    RollTotals totalsOf(const QString& code) const;
};
// Reads the scratch rows that a save of document `docId` would store: copies
// of this document's stored fine codes, and added rows of the lines given. A
// row with neither a length nor pieces is no roll and is left out (a copied
// one is then deleted at the commit); every other one needs a length above 0,
// and its pieces and pricing quantity not negative (a length seeded at picking
// and left without pieces is kept: it moves no stock), all finite and within
// the quantity bound, and so must its quantity and the sums of each line given,
// else the refusal names the line, and the roll where it is the roll's own
// ("第2行第1个细码的件数不能为负数!", "第1行的总数量必须小于1000000000!"). The
// quantity the row holds is not read: the roll's is its length times its
// pieces. Call it inside the save's transaction, before anything is written.
RollsRead ReadRolls(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                    qint64 docId, const QString& userTag, const QList<RollLine>& lines);

// Writes rolls read by ReadRolls into the document's fine codes, line by line:
// for each stored line given, copied rolls of its code update their stored
// row, added ones (storedId 0) are inserted under it, and its stored rows that
// no roll kept are deleted. Rolls of lines not given (a line another
// workstation added meanwhile) stay as they are; those of lines the document
// the save removes (`goneLines`) go with their line. A roll stored under no
// line of its document stays as it is. Rows of other documents are never
// touched. Runs inside the save's transaction (a failure throws, and that
// transaction is to roll back whole), or as one of its own.
void CommitRolls(platform::Connection& conn, const QString& fineCodeTable, qint64 docId,
                 const std::vector<Roll>& rolls, const QList<LineCode>& lines, const QList<qint64>& goneLines);

// ReadRolls and CommitRolls in one; a refused roll throws platform::DbError
// with the refusal and stores nothing.
void CommitFineCodeTemp(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                        qint64 docId, const QString& userTag, const QList<LineCode>& lines,
                        const QList<qint64>& goneLines);

// A quantity in the fabric's unit converted into its pricing unit by the rate of
// the fabric record with that name and spec, rounded to 4 decimals; unchanged
// when there is no such record, its pricing unit is empty or equals the unit
// (blanks at the ends and case ignored).
double ToPricingQty(platform::Connection& conn, const QString& name, const QString& spec, double quantity);

}  // namespace ModSub
