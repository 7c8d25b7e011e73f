/*
 * Brings the open database's indexes into line with the CREATE INDEX statements in the embedded
 * schema. Each statement is compared, as text with its whitespace collapsed, with what
 * sqlite_master holds under that name. A mismatch is rebuilt in its own transaction, so a failure
 * there leaves the indexes already made in place.
 */
#include "core/SchemaIndexes.h"

#include "platform/Connection.h"
#include "platform/DbError.h"

#include <QFile>
#include <QRegularExpression>

namespace ModStart {

QStringList AddMissingIndexes(platform::Connection& conn) {
    QFile schema(QStringLiteral(":/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(schema.readAll());
    // The match stops before the semicolon, so captured(0) is one whole statement, fit to compare
    // and to run.
    static const QRegularExpression createIndex(
        QStringLiteral("CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)[^;]*"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList created;
    for (auto it = createIndex.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const QString wanted = m.captured(0).simplified();
        const QVariant stored = conn.scalar(
            QStringLiteral("Select sql From sqlite_master Where type='index' And name=?"), {name});
        // An absent index reads as null, hence empty text, and counts as different.
        if (stored.toString().simplified() == wanted || !conn.hasTable(m.captured(2))) continue;
        // An index of the same name over other columns (made by an older
        // version) is replaced; a replacement that fails leaves the old one.
        try {
            conn.beginTrans();
            if (!stored.isNull()) conn.executeScript(QStringLiteral("DROP INDEX ") + name);
            conn.executeScript(wanted);
            conn.commitTrans();
            created.append(name);
        } catch (const platform::DbError&) {
            // A failing rollback is swallowed too, letting the loop reach the next index.
            try {
                conn.rollbackTrans();
            } catch (const platform::DbError&) {
            }
        }
    }
    return created;
}

}  // namespace ModStart
