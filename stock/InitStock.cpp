#include "stock/InitStock.h"

#include "core/TypedNumber.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/EditStamp.h"
#include "stock/Statement.h"

#include <QStringList>

#include <cmath>

namespace stock {

namespace {
std::function<void()>& closedHook() {
    static std::function<void()> hook;
    return hook;
}

// The fields of SH_Init a cell edit may write, in their stored spelling.
const QStringList& editableFields() {
    static const QStringList fields = {"mName", "mSpec", "mColor", "mSort", "mWide", "MDNo", "CFNo",
                                       "GHNo",  "Unit",  "SMNum",  "nNum",  "mNum",  "Price", "InUnit"};
    return fields;
}

// The number fields among them, by the captions their grid shows.
QString numberCaption(const QString& field) {
    static const QPair<QString, QString> captions[] = {{"mWide", "幅宽"},  {"SMNum", "细码"}, {"nNum", "件数"},
                                                       {"mNum", "入库数量"}, {"Price", "单价"}};
    for (const auto& [name, caption] : captions)
        if (name.compare(field, Qt::CaseInsensitive) == 0) return caption;
    return QString();
}

// A number field's value as a number: NaN when it is none.
double numberOf(const QVariant& value) {
    if (value.isNull()) return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : std::nan("");
}

// Whether a stored value is the one given: numbers by value, texts as written
// (Null reads as "").
bool sameValue(const QVariant& stored, const QVariant& given, bool number) {
    if (number) return numberOf(stored) == numberOf(given);
    return (stored.isNull() ? QString() : stored.toString()) == (given.isNull() ? QString() : given.toString());
}
}  // namespace

QString InitValuesRefusal(const FieldValues& values, int line) {
    for (const auto& [name, value] : values) {
        const QString caption = numberCaption(name);
        if (caption.isEmpty()) continue;
        const QString refusal = TypedNumber::ValueRefusal(numberOf(value), caption, TypedNumber::Quantity, line);
        if (!refusal.isEmpty()) return refusal;
    }
    return QString();
}

qint64 AddInitRow(platform::Connection& conn) {
    conn.execute(QStringLiteral("Insert into SH_Init (mName) values ('')"));
    return conn.lastInsertId();
}

InitStored StoreInitValues(platform::Connection& conn, qint64 id, const FieldValues& values,
                           std::optional<qint64> readStamp) {
    const InitStored unchanged{QString(), readStamp.value_or(0)};
    if (values.isEmpty()) return unchanged;
    QStringList fields;
    QVariantList params;
    for (const auto& [name, value] : values) {
        int found = -1;
        for (int i = 0; i < editableFields().size(); ++i)
            if (editableFields()[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) throw platform::DbError(QStringLiteral("SH_Init: ") + name);
        fields << editableFields()[found];
        params << value;
    }
    if (const QString refusal = InitValuesRefusal(values); !refusal.isEmpty()) return {refusal, 0};
    platform::Transaction transaction(conn);
    // An edit that leaves the row as stored (a list or editor left as it was)
    // changes nothing and so moves no stamp: moving it would refuse another
    // workstation's next edit of a row nobody changed.
    bool same = true;
    {
        Statement stored(conn, QStringLiteral("Select ") + fields.join(u',') +
                                   QStringLiteral(" From SH_Init Where ID=? and isIn=0"));
        stored.bind({id});
        if (!stored.next()) throw platform::DbError(MsgInitRowGone);
        for (int i = 0; i < fields.size() && same; ++i) {
            QVariant value;
            if (stored.kind(i) == Statement::Kind::Text) value = stored.text(i);
            else if (!stored.isNull(i)) value = stored.number(i);
            same = sameValue(value, params[i], !numberCaption(fields[i]).isEmpty());
        }
    }
    // Stored again by another workstation since this copy read the row: not written over.
    if (!same) {
        const QString changed = ChangedSinceRead(conn, QStringLiteral("SH_Init"), id, readStamp);
        if (!changed.isEmpty()) return {changed, 0};
    }
    QStringList sets;
    for (const QString& field : fields) sets << field + QStringLiteral("=?");
    params << id;
    if (conn.execute(QStringLiteral("Update SH_Init Set ") + sets.join(u',') + QStringLiteral(" Where ID=? and isIn=0"),
                     params) != 1)
        throw platform::DbError(MsgInitRowGone);
    const qint64 stamp = same ? unchanged.editStamp : NextEditStamp(conn, QStringLiteral("SH_Init"), id);
    transaction.commit();
    return {QString(), stamp};
}

bool DeleteInitRow(platform::Connection& conn, qint64 id) {
    return conn.execute(QStringLiteral("Delete From SH_Init Where ID=? and isIn=0"), {id}) > 0;
}

QString UnpostedInitSql() { return QStringLiteral("Select * From SH_Init Where isIn=0 Order by ID"); }

void SetInitClosedHook(std::function<void()> hook) { closedHook() = std::move(hook); }

void InitStockClosed() {
    if (closedHook()) closedHook()();
}

}  // namespace stock
