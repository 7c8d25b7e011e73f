#pragma once
// The stock check's window-free side: what its pick list offers, the query that
// turns picked stock rows into lines, the lines whose stock row moved since the
// picking, and deleting an unaudited check. The audit itself is
// ApplyCountToStock (StockPostings.h).

#include "stock/StockPostings.h"

#include <QString>
#include <QStringList>

namespace platform {
class Connection;
}

namespace stock {

// Column headers and query of the pick list of stock rows (key first).
QString CheckPickHeaders(const Switches& switches);
QString CheckPickSql(const Switches& switches);

// The query that gives the picked stock rows as new lines: book values copied,
// the counted price and fine code starting as the book ones. `ids` is the pick
// list's answer ("12/15/20"); anything in it that is no whole number is dropped,
// so only IDs reach the SQL text. "" when no ID is left.
QString CheckLinesSql(const Switches& switches, const QString& ids);

// The saved lines of a check whose stock row is no longer as it was picked (its
// fine code, pieces, quantity or price changed, or the row is gone), one text
// per line naming its row number in the lines (1 = first, by ID) and the fabric.
QStringList ChangedCheckLines(platform::Connection& conn, qint64 checkId, const Switches& switches);

// The question shown before an audit that would overwrite such rows.
QString ChangedCheckLinesQuestion(const QStringList& lines);

// Deletes a check with its lines, only while it is unaudited: refused with
// MsgCheckAudited once it is audited, MsgDocMissing when it is gone.
PostResult DeleteCheck(platform::Connection& conn, qint64 checkId);

inline const QString MsgCheckAudited = QStringLiteral("该盘点单已审核,不能删除或修改!");

}  // namespace stock
