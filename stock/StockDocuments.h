#pragma once
// The purchase and delivery documents apart from their windows: the tables and
// texts of each kind, the state test a save runs inside its transaction, the
// delete, the party look-up, the stock pick list and the fine codes it seeds,
// and the condition of the search dialogs.

#include "stock/StockLedger.h"
#include "stock/StockPostings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Connection;
}

namespace stock {

enum class DocKind { Purchase, Delivery };

// The tables, names and texts of one kind of document.
struct DocSpec {
    DocKind kind;
    QString formName, findFormName, caption, prefix;
    QString header, lines, fineCodes, scratch;
    QString partyField, partyCaption, partyList;
    QString pricingKey;  // the line's pricing quantity
    QString stateRule;
    QString auditQuestion, unauditQuestion;
    QString treeFields, treeQuery;
    bool delivery() const { return kind == DocKind::Delivery; }
};
const DocSpec& Spec(DocKind kind);

// Refusal texts of the document forms.
inline const QString MsgOnlyEntered = QStringLiteral("该单据已审核,不能修改或删除!");

// Inside the caller's transaction: "" when the document exists and is still
// "IN"; otherwise the refusal to show.
QString EnteredRefusal(platform::Connection& conn, const DocSpec& spec, qint64 docId);

// Inside the caller's transaction: "" when no audited payment (purchases) or
// receipt (deliveries) has a line that names the document, whatever the sign
// of its amounts; otherwise the refusal naming them, ending in `action`
// (反审, 删除). Such a line is taken back only by un-auditing its payment or
// receipt, which needs the document audited and still there.
QString SettlementRefusal(platform::Connection& conn, const DocSpec& spec, qint64 docId, const QString& action);

// Deletes a document with its lines and fine codes, in one transaction, only
// while it is "IN" (read inside it) and no audited payment or receipt names it
// (SettlementRefusal). The user's scratch rows stay.
PostResult DeleteDocument(platform::Connection& conn, const DocSpec& spec, qint64 docId);

// The party of a name: the customer by the name as typed, the supplier by the
// name trimmed. No row: found false, id 0, code "".
struct Party {
    bool found = false;
    qint64 id = 0;
    QString code;
};
Party LookUpParty(platform::Connection& conn, const DocSpec& spec, const QString& name);

// The stock pick list of a delivery: its column titles and its query.
QString StockPickHeaders(const Switches& switches);
QString StockPickQuery(const Switches& switches);
// Chosen ids as the pick list hands them back ("12/15" or "12,15"): whole
// numbers only; nullopt when any part is something else (nothing is imported).
std::optional<QList<qint64>> ParseIdList(const QString& text);
// The query that turns the chosen stock rows into lines, one "?" per id.
QString StockImportQuery(int idCount);

// A line of the delivery as the seeding reads it.
struct PickedLine {
    QString code;
    Fabric fabric;
};
// Seeds the scratch fine codes: for each line, one row per distinct fine code
// of the chosen stock rows of its fabric that the line's scratch rows lack.
// Returns the rows added. One transaction.
int SeedPickedFineCodes(platform::Connection& conn, const QString& scratchTable, const QString& userTag,
                        const QList<qint64>& stockIds, const QList<PickedLine>& lines);

// What a search dialog was given; empty texts and invalid dates give no condition.
struct DocFind {
    QString number, id, party, deliverer, state;
    QDate madeFrom, madeTo, secondFrom, secondTo;  // second: audit date or delivery date
};
// The WHERE text (without "Where") of the search: texts match where they occur
// in the field ("%" and "_" match themselves), the record number exactly (a
// number that is no whole number matches nothing), dates both days included,
// the state its code exactly; "" when nothing was given.
QString FindCondition(const DocSpec& spec, const DocFind& find);
// A text as a LIKE pattern matching where it occurs, wildcards escaped with "\".
QString LikeContains(const QString& field, const QString& text);

}  // namespace stock
