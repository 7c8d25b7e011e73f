/*
 * Makes document numbers from a prefix, the day as yyMMdd and a counter that starts again with
 * each day's stem. ClaimDocNo keeps the number already shown if no other document holds it and
 * otherwise falls back on NewDocNo. Neither writes to the database, so a number is taken only once
 * the caller has stored it.
 */
#include "stock/DocNumbers.h"

#include "platform/Connection.h"
#include "platform/DbError.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace ModSub {
namespace {

// SQLite binds values, not table or field names, so these go into the statement as text and pass
// through plainName first; its result is not used.
void requireName(const QString& name) { platform::plainName(name); }

// Refuses an empty prefix, and keeps the LIKE wildcards % and _ out of the pattern built from it.
void requirePrefix(const QString& prefix) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!plain.match(prefix).hasMatch()) throw platform::DbError(QStringLiteral("无效的单号前缀：%1").arg(prefix));
}

// Largest counter among the numbers that begin with `stem`; 0 when there is none.
// Only a tail of digits counts: a number typed by hand with letters after the
// stem cannot push the counter anywhere.
qint64 largestCounter(platform::Connection& conn, const QString& table, const QString& field,
                      const QString& stem) {
    sqlite3_stmt* stmt = conn.prepare(
        QStringLiteral("Select %1 From %2 Where %1 like ?").arg(field, table), {stem + QStringLiteral("%")});
    qint64 largest = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString number = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                                 sqlite3_column_bytes(stmt, 0));
        const QString tail = number.mid(stem.size());
        // Fifteen digits fit a qint64 with room to spare, so neither the conversion nor the later
        // + 1 can overflow.
        if (tail.isEmpty() || tail.size() > 15) continue;
        bool digits = true;
        // Checked by hand because toLongLong would also accept a sign or surrounding blanks.
        for (const QChar c : tail) digits = digits && c >= u'0' && c <= u'9';
        if (digits) largest = std::max(largest, tail.toLongLong());
    }
    sqlite3_finalize(stmt);
    // Any end other than SQLITE_DONE means rows may be unread and the maximum too low. The
    // statement is finalized first so that the throw does not leak it.
    if (rc != SQLITE_DONE) throw platform::DbError(conn.lastErrorText());
    return largest;
}

}  // namespace

QString NewDocNo(platform::Connection& conn, const QString& prefix, const QString& table,
                 const QString& numberField, const QDate& today) {
    requireName(table);
    requireName(numberField);
    requirePrefix(prefix);
    const QString stem = prefix + today.toString(QStringLiteral("yyMMdd"));
    // One above the highest, so gaps are not filled. Padding only lengthens: 7 gives 008, 999
    // gives 1000.
    const qint64 next = largestCounter(conn, table, numberField, stem) + 1;
    return stem + QString::number(next).rightJustified(3, u'0');
}

QString ClaimDocNo(platform::Connection& conn, const QString& prefix, const QString& table,
                   const QString& numberField, const QDate& today, const QString& shownNo,
                   qint64 docId) {
    requireName(table);
    requireName(numberField);
    if (!shownNo.trimmed().isEmpty()) {
        // The document's own row is left out, so saving it again does not count its number as
        // taken.
        const QVariant holder = conn.scalar(
            QStringLiteral("Select ID From %1 Where %2=? and ID<>? Order by ID").arg(table, numberField),
            {shownNo, docId});
        if (holder.isNull()) return shownNo;
    }
    return NewDocNo(conn, prefix, table, numberField, today);
}

}  // namespace ModSub
