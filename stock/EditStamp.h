#pragma once
// How a save notices that another workstation stored the same document (or
// initial-stock row) since this copy read it: the row keeps an edit stamp that
// every save moves on. A form remembers the stamp of the row it shows; the save
// compares it with the stored one inside its transaction and refuses with
// MsgDocChanged when they differ, so nothing is held while the user types.
// A database made before the stamp existed gets its column at the first save
// (stamp 0 for every row it already holds).

#include <QString>

#include <optional>

namespace platform {
class Connection;
class Recordset;
}  // namespace platform

namespace stock {

inline const QString EditStampField = QStringLiteral("EditStamp");

// Inside the caller's transaction: MsgDocChanged when `readStamp` is given and
// the stored stamp of row `id` of `table` differs from it; "" when it matches,
// when no stamp is given (the caller does not say when its edit began) and
// when there is no such row (the caller's own guard tells that).
QString ChangedSinceRead(platform::Connection& conn, const QString& table, qint64 id,
                         std::optional<qint64> readStamp);

// Inside the caller's transaction: moves the stamp of row `id` of `table` on
// and returns it, giving an older database's table the column first.
qint64 NextEditStamp(platform::Connection& conn, const QString& table, qint64 id);

// The stamp of the row a recordset stands on, as it was read with that row: 0
// where the table has no stamp yet (an older database before its first save).
qint64 EditStampOf(const platform::Recordset& rs);

}  // namespace stock
