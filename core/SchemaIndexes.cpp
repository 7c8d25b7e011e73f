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
    static const QRegularExpression createIndex(
        QStringLiteral("CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)[^;]*;"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList created;
    for (auto it = createIndex.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QVariant present = conn.scalar(
            QStringLiteral("Select Count(*) From sqlite_master Where type='index' And name=?"), {m.captured(1)});
        if (present.toInt() > 0 || !conn.hasTable(m.captured(2))) continue;
        try {
            conn.executeScript(m.captured(0));
            created.append(m.captured(1));
        } catch (const platform::DbError&) {
        }
    }
    return created;
}

}  // namespace ModStart
