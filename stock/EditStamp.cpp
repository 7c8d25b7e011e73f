/*
 * Keeps a counter in each document row that shows whether the row was saved since it was read.
 * SaveDocumentValue calls ChangedSinceRead before it writes anything and NextEditStamp once the
 * header row is stored, both in one transaction, so no other save falls between compare and
 * increment.
 */
#include "stock/EditStamp.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "stock/Statement.h"
#include "stock/StockPostings.h"

#include <QRegularExpression>

namespace stock {

namespace {

using platform::plainName;

// Read from the schema as stored now: another workstation may have added the
// column since this connection last looked.
bool hasStamp(platform::Connection& conn, const QString& table) {
    // Searched in the table's CREATE text, which SQLite extends on ADD COLUMN; the word boundaries
    // keep a longer name such as OldEditStamp from matching.
    static const QRegularExpression column(QStringLiteral("\\bEditStamp\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    Statement s(conn, QStringLiteral("Select sql From sqlite_master Where type='table' and name=? COLLATE NOCASE"));
    s.bind({plainName(table)});
    return s.next() && column.match(s.text(0)).hasMatch();
}

}  // namespace

QString ChangedSinceRead(platform::Connection& conn, const QString& table, qint64 id,
                         std::optional<qint64> readStamp) {
    if (!readStamp) return QString();
    // A table without the column has never been stamped: every row reads 0.
    qint64 stored = 0;
    if (hasStamp(conn, table)) {
        Statement s(conn, QStringLiteral("Select IFNULL(EditStamp,0) From %1 Where ID=?").arg(plainName(table)));
        s.bind({id});
        if (!s.next()) return QString();
        stored = s.integer(0);
    }
    // Two forms read 4; the first save stores 5, so the second compares 5 with 4 and is refused.
    return stored == *readStamp ? QString() : MsgDocChanged;
}

qint64 NextEditStamp(platform::Connection& conn, const QString& table, qint64 id) {
    // The column must exist before the update names it; existing rows start at 0, so the first
    // stamped save returns 1.
    if (!hasStamp(conn, table))
        conn.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN EditStamp INTEGER NOT NULL DEFAULT 0")
                               .arg(plainName(table)));
    Statement(conn, QStringLiteral("Update %1 Set EditStamp=IFNULL(EditStamp,0)+1 Where ID=?").arg(table))
        .bind({id})
        .run();
    Statement s(conn, QStringLiteral("Select EditStamp From %1 Where ID=?").arg(table));
    s.bind({id});
    return s.next() ? s.integer(0) : 0;
}

qint64 EditStampOf(const platform::Recordset& rs) {
    if (!rs.isOpen() || rs.bof() || rs.eof() || !rs.hasField(EditStampField)) return 0;
    return rs.value(EditStampField).toLongLong();
}

}  // namespace stock
