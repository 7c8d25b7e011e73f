#pragma once
#include <QList>
#include <QString>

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
// rows tagged `userTag` (CurUserID), copies the document's stored fine codes
// (unless it is new) and gives each copy the code of its line, `lineIds` being
// the stored lines in grid order (line n gets MxCode(n)). One transaction.
void PrepareFineCodeTemp(platform::Connection& conn, bool isNew, const QString& fineCodeTable,
                         const QString& scratchTable, qint64 docId, const QString& userTag,
                         const QList<qint64>& lineIds);

// Writes the scratch rows tagged `userTag` back into the document's fine codes:
// copied rows update their stored row of this document, added rows (TID 0) are
// inserted under the line of their code, and the document's stored rows that
// no scratch row kept are deleted. Rows of other documents are never touched.
// Runs inside the save's transaction (as a savepoint), or as one of its own.
void CommitFineCodeTemp(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                        qint64 docId, const QString& userTag, const QList<LineCode>& lines);

// A quantity in the fabric's unit converted into its pricing unit by the rate of
// the fabric record with that name and spec, rounded to 4 decimals; unchanged
// when there is no such record, its pricing unit is empty or equals the unit
// (blanks at the ends and case ignored).
double ToPricingQty(platform::Connection& conn, const QString& name, const QString& spec, double quantity);

}  // namespace ModSub
