#pragma once
// Saving a document value, apart from any window: the state guard, the number
// claimed, the header, the lines and the fine codes in one transaction
// (BEGIN IMMEDIATE), all or nothing. Nothing here shows a box: the form shows
// the result once the transaction is over, so no other workstation ever waits
// on a question this program asks.

#include "framework/DocumentValue.h"
#include "stock/StockDocuments.h"
#include "stock/StockPostings.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>

namespace platform {
class Connection;
}

namespace stock {

// What a save did. Done: stored, `id` the document's ID, `number` the number
// it was stored under, `lineIds` the stored IDs of the value's lines in order
// (0 for a blank new line of goods, which is not stored), `editStamp` the
// stamp the document holds now (what the next save of this edit compares).
// Refused: nothing stored; `message` for the user and `field` (with `row` for
// a line cell) the box to put right; MsgDocChanged when the document was stored
// again since the value's edit stamp was read. Failed: the database refused,
// rolled back.
struct SaveResult {
    PostResult::Status status = PostResult::Status::Done;
    QString message;
    QString field;
    int row = 0;
    qint64 id = 0;
    QString number;
    QList<qint64> lineIds;
    qint64 editStamp = 0;
    bool done() const { return status == PostResult::Status::Done; }
    bool refused() const { return status == PostResult::Status::Refused; }
    bool failed() const { return status == PostResult::Status::Failed; }
};

// Where one kind of document is kept.
struct DocumentTables {
    QString header, lines;
    QString fineCodes, scratch;  // "" for kinds without fine codes
    QString numberField, prefix;  // "" for kinds without a number
    bool negativeLines = false;   // lines may hold negative numbers
    bool namedLines = false;      // lines of goods: one that carries any needs its fabric name
    // Header fields stored as the sum of a line field over the stored lines, to
    // the cent; a sum that reaches the bound of money is refused, naming the
    // header box (its caption as the value gives it, else `caption`).
    struct Total {
        QString field, lineField, caption;
    };
    QList<Total> totals;
};

// Inside the save's transaction: "" when the stored document may be saved
// over, otherwise the refusal.
using StateGuard = std::function<QString(platform::Connection&, qint64 docId)>;

// The one shape of every document save; the kinds' saves below call it.
SaveResult SaveDocumentValue(platform::Connection& conn, const DocumentTables& tables,
                             const framework::DocumentValue& value, const QDate& today,
                             const StateGuard& guard);

// The refusal of a typed number another document holds.
QString NumberTakenText(const QString& number);

// Purchase and delivery: saved over only while "IN"; the user's scratch fine
// codes become the document's. A purchase line without units takes them from
// its fabric record; one whose fabric the records lack is refused
// (MissingFabricText).
SaveResult SaveDocument(platform::Connection& conn, const DocSpec& spec, const framework::DocumentValue& value,
                        const QDate& today);
QString MissingFabricText(int row, const QString& name, const QString& spec);
// The stock check: saved over only while unaudited.
SaveResult SaveCheck(platform::Connection& conn, const framework::DocumentValue& value);

}  // namespace stock
