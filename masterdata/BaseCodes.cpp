/*
 * Reads and maintains the value lists in BS_Base over the shared connection Conn, with the kinds
 * taken from BaseType. One query text serves both the plain string list and the drop-downs, so
 * they offer the same values in the same order. Saving runs its checks first and touches the
 * caller's recordset only once they pass, while deleting goes straight to the table by ID.
 */
#include "masterdata/BaseCodes.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

namespace masterdata {

namespace {
const QString ValuesSql = QStringLiteral("Select Distinct Item1 From BS_Base Where cType=? Order by Item1");
}

QList<CodeKind> CodeKinds() {
    QList<CodeKind> kinds;
    platform::Recordset rs;
    rs.open(QStringLiteral("Select * from BaseType Where FrmTable='FrmBase' Order By Row"), Conn);
    for (; !rs.eof(); rs.moveNext())
        kinds.append({rs.text(QStringLiteral("cType")), static_cast<int>(rs.number(QStringLiteral("ItemCols")))});
    return kinds;
}

int KindItemCols(const QString& kind) {
    const QVariant cols = Conn.scalar(QStringLiteral("Select ItemCols from BaseType Where cType=?"), {kind});
    // Null, 0 and negative counts all become 1, so a caller can count on at least one value
    // column.
    return cols.isNull() || cols.toInt() < 1 ? 1 : cols.toInt();
}

QStringList BaseCodeValues(const QString& kind) {
    QStringList values;
    platform::Recordset rs;
    rs.open(ValuesSql, Conn, {kind});
    for (; !rs.eof(); rs.moveNext()) values << rs.text(QStringLiteral("Item1"));
    return values;
}

void FillList(iTDB* box, const QString& sql, const QVariantList& params) {
    if (!box) return;
    // Read before the refill and put back after it, so the refill does not decide what the box
    // shows.
    const QString shown = box->Text();
    ModSub::FillCombo(box, sql, params);
    box->setText(shown);
}

void FillBaseCodes(iTDB* box, const QString& kind) { FillList(box, ValuesSql, {kind}); }

BaseCodeOutcome SaveBaseCode(platform::Recordset& rs, bool isAdd, const QString& kind, const QString& item1,
                             const QString& item2) {
    const QString value = item1.trimmed();
    if (value.isEmpty())
        return {BaseCodeStatus::EmptyValue, QStringLiteral("资料项目不能为空,请输入数据！")};
    // An edited row must not count as its own repeat: editing ID 7 searches with ID<>7. A new row
    // uses 0, as does a recordset that stands on no row.
    const int ownId = isAdd || rs.bof() || rs.eof() ? 0 : static_cast<int>(rs.number(QStringLiteral("ID")));
    const QVariant other = Conn.scalar(QStringLiteral("Select id From BS_Base Where cType=? and Item1=? and ID<>?"),
                                       {kind.trimmed(), value, ownId});
    if (!other.isNull())
        return {BaseCodeStatus::Repeated,
                QStringLiteral("资料项目：") + value + QStringLiteral(" 在数据库里已经存在相同，请重新输入！")};
    // Nothing has touched rs up to here, which is why both refusals above leave it as it was.
    if (isAdd) rs.addNew();
    rs.setValue(QStringLiteral("cType"), kind.trimmed());
    rs.setValue(QStringLiteral("Item1"), value);
    rs.setValue(QStringLiteral("item2"), item2.trimmed());
    try {
        rs.update();
    } catch (...) {
        // Drops the pending new row or edit before the error goes on, so it does not linger in the
        // caller's recordset.
        rs.cancelUpdate();
        throw;
    }
    return {};
}

bool DeleteBaseCode(int id) {
    // An ID of 0 or less gives false without running a statement.
    return id > 0 && Conn.execute(QStringLiteral("Delete from BS_Base Where ID=?"), {id}) > 0;
}

}  // namespace masterdata
