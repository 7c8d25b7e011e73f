#include "stock/InitStock.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/EditStamp.h"

#include <QStringList>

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
}  // namespace

qint64 AddInitRow(platform::Connection& conn) {
    conn.execute(QStringLiteral("Insert into SH_Init (mName) values ('')"));
    return conn.lastInsertId();
}

InitStored StoreInitValues(platform::Connection& conn, qint64 id, const FieldValues& values,
                           std::optional<qint64> readStamp) {
    if (values.isEmpty()) return {QString(), readStamp.value_or(0)};
    QStringList sets;
    QVariantList params;
    for (const auto& [name, value] : values) {
        int found = -1;
        for (int i = 0; i < editableFields().size(); ++i)
            if (editableFields()[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) throw platform::DbError(QStringLiteral("SH_Init: ") + name);
        sets << editableFields()[found] + QStringLiteral("=?");
        params << value;
    }
    params << id;
    platform::Transaction transaction(conn);
    // Stored again by another workstation since this copy read the row: not written over.
    const QString changed = ChangedSinceRead(conn, QStringLiteral("SH_Init"), id, readStamp);
    if (!changed.isEmpty()) return {changed, 0};
    if (conn.execute(QStringLiteral("Update SH_Init Set ") + sets.join(u',') + QStringLiteral(" Where ID=? and isIn=0"),
                     params) != 1)
        throw platform::DbError(MsgInitRowGone);
    const qint64 stamp = NextEditStamp(conn, QStringLiteral("SH_Init"), id);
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
