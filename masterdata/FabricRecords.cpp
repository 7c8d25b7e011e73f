/*
 * Checks fabric rows, saves a fabric together with its picture, and deletes fabrics. Grid rows are
 * first turned into FabricRow values, and all checks meet in CheckFabricRow, which holds the rules
 * for required fields, repeats and rates. The grid functions add the comparison among the sheet's
 * own rows, which may not be in the database yet. A save puts record and picture into one
 * transaction and rereads the recordset if that fails after the record was written. A delete goes
 * to the table first, then to RsMaterial, and last to the list and its grid.
 */
#include "masterdata/FabricRecords.h"

#include "core/FormHelpers.h"
#include "core/GridBinding.h"
#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "core/clsDb.h"
#include "masterdata/ClsImage.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"

#include <QPair>
#include <QSet>

namespace masterdata {

namespace {

// The dialog's captions: the messages name the boxes by them.
const QString kNameCaption = QStringLiteral("品    名:");
const QString kSpecCaption = QStringLiteral("规    格:");

QString repeatMessage(const QString& name, const QString& spec) {
    return kNameCaption + name + QStringLiteral("\r\n") + kSpecCaption + spec +
           QStringLiteral("，在数据库存在相同值，请重输入！");
}

QString emptyMessage(QString caption) {
    // Only the colon goes; the caption's inner spaces stay. The parameter is a copy, so the shared
    // caption constants keep theirs.
    caption.remove(u':');
    return caption + QStringLiteral("不能为空，请输入数据!");
}

// Puts a recordset back to what the database holds after a rolled-back save,
// on the record it stood on when there is one.
void resync(platform::Recordset* rs, qint64 id) {
    // A missing or closed recordset is left alone. With an id of 0 the position stays where
    // requery puts it. A failure is shown here and not thrown, since the callers are already
    // ending a failed operation.
    if (!rs || !rs->isOpen()) return;
    try {
        rs->requery();
        if (id > 0 && rs->recordCount() > 0) {
            rs->moveFirst();
            rs->find(QStringLiteral("ID=") + QString::number(id));
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

}  // namespace

bool NeedsRate(const FabricRow& row) {
    const QString inUnit = row.InUnit.trimmed();
    // "M" against " m " needs no rate; "M" against "KG" does.
    return !inUnit.isEmpty() && inUnit.compare(row.Unit.trimmed(), Qt::CaseInsensitive) != 0;
}

// The field checks come before the query, so an incomplete row costs no database access. The rate
// test is written as !(mRate > 0.0), which refuses NaN along with 0 and negative rates.
FabricRefusal CheckFabricRow(const FabricRow& row, qint64 ownId) {
    // The entries refer to the row's own strings without copying them, and their order decides
    // which empty field is reported first.
    const struct {
        const QString& value;
        const char* field;
        QString caption;
    } required[] = {
        {row.mName, "mName", kNameCaption},
        {row.mSort, "mSort", QStringLiteral("分    类:")},
        {row.Unit, "Unit", QStringLiteral("单    位:")},
        {row.InUnit, "InUnit", QStringLiteral("计价单位:")},
    };
    for (const auto& r : required)
        if (r.value.trimmed().isEmpty()) return {emptyMessage(r.caption), QString::fromLatin1(r.field)};

    const QString name = row.mName.trimmed();
    const QString spec = row.mSpec.trimmed();
    QVariantList params;
    // One after the other: each appends its value in the order of the text.
    QString same = Module1::TextIs(QStringLiteral("mName"), name, &params);
    same += QStringLiteral(" and ") + Module1::TextIs(QStringLiteral("mSpec"), spec, &params);
    // Must be appended last, because its "?" stands at the end of the statement, after those for
    // name and spec.
    params << ownId;
    const QVariant other = Conn.scalar(
        QStringLiteral("Select ID From BS_Material Where ") + same + QStringLiteral(" and ID<>?"), params);
    if (!other.isNull())
        return {repeatMessage(name, spec), QStringLiteral("mName")};

    // Without a rate every quantity of a document would price at 0.
    if (NeedsRate(row) && !(row.mRate > 0.0))
        return {QStringLiteral("单位与计价单位不同，换算比率必须大于零，请输入数据!"), QStringLiteral("mRate")};
    return {};
}

FabricRow FabricRowFromGrid(const GridBinding& grid, int row) {
    FabricRow fabric;
    // Starts at 1 because column 0 holds the ID or "*". Columns with other keys are skipped, and a
    // field without a column stays empty or 0, so a grid lacking a required column is refused by
    // CheckFabricRow.
    for (int c = 1; c < grid.Cols(); ++c) {
        const QString key = grid.colKey(c).toLower();
        const QString text = grid.TextMatrix(row, c);
        if (key == QLatin1String("msort")) fabric.mSort = text;
        else if (key == QLatin1String("msort2")) fabric.mSort2 = text;
        else if (key == QLatin1String("mname")) fabric.mName = text;
        else if (key == QLatin1String("mspec")) fabric.mSpec = text;
        else if (key == QLatin1String("unit")) fabric.Unit = text;
        else if (key == QLatin1String("inunit")) fabric.InUnit = text;
        else if (key == QLatin1String("remark")) fabric.Remark = text;
        else if (key == QLatin1String("mwide")) fabric.mWide = Module1::Val(text);
        else if (key == QLatin1String("mrate")) fabric.mRate = Module1::Val(text);
    }
    return fabric;
}

FabricRefusal CheckFabricGridRow(const GridBinding& grid, int row) {
    bool isNumber = false;
    // "*" does not parse as a number, so a new row is checked with ID 0, while an existing row is
    // not held to repeat itself.
    const qint64 id = grid.TextMatrix(row, 0).trimmed().toLongLong(&isNumber);
    return CheckFabricRow(FabricRowFromGrid(grid, row), isNumber ? id : 0);
}

FabricRefusal CheckFabricGridRows(const GridBinding& grid, int firstRow, int* badRow) {
    if (badRow) *badRow = -1;
    QSet<QPair<QString, QString>> seen;
    // The header rows are skipped even when firstRow points into them: with firstRow 0 and one
    // fixed row the loop starts at 1.
    for (int r = qMax(firstRow, grid.FixedRows()); r < grid.Rows(); ++r) {
        // An empty first column ends the sheet, so rows below a gap are not checked.
        if (grid.TextMatrix(r, 0).trimmed().isEmpty()) break;
        FabricRefusal refusal = CheckFabricGridRow(grid, r);
        const FabricRow fabric = FabricRowFromGrid(grid, r);
        // "Silk"/"A1" and "silk "/" a1" give the same key. A pair is used instead of one joined
        // text, so "AB"/"C" and "A"/"BC" stay different.
        const QPair<QString, QString> key{fabric.mName.trimmed().toLower(), fabric.mSpec.trimmed().toLower()};
        // A refusal from the row's own check comes first; the sheet is consulted only for a row
        // that passed it.
        if (!refusal.refused() && seen.contains(key))
            refusal = {repeatMessage(fabric.mName.trimmed(), fabric.mSpec.trimmed()), QStringLiteral("mName")};
        if (refusal.refused()) {
            if (badRow) *badRow = r;
            return refusal;
        }
        seen.insert(key);
    }
    return {};
}

QString FabricImportRowCheck(const GridBinding& grid, int row) {
    const FabricRefusal refusal = CheckFabricGridRow(grid, row);
    if (refusal.refused()) return refusal.message;
    const FabricRow fabric = FabricRowFromGrid(grid, row);
    const QString name = fabric.mName.trimmed(), spec = fabric.mSpec.trimmed();
    for (int r = grid.FixedRows(); r < row; ++r) {
        // Only rows marked with exactly "*" are compared here, so an earlier row that shows an ID
        // does not count.
        if (grid.TextMatrix(r, 0) != QLatin1String("*")) continue;
        const FabricRow earlier = FabricRowFromGrid(grid, r);
        // Without case, as the columns compare.
        if (earlier.mName.trimmed().compare(name, Qt::CaseInsensitive) == 0 &&
            earlier.mSpec.trimmed().compare(spec, Qt::CaseInsensitive) == 0)
            return repeatMessage(name, spec);
    }
    return {};
}

qint64 SaveFabricWithPicture(clsDb& binder, bool isAdd, ClsImage& images, PictureBoxBinding& picture) {
    platform::Recordset* rs = binder.initRs();
    qint64 editedId = 0;
    // Noted before the save, because after a rollback it is the way back to the edited record. It
    // stays 0 for a new fabric, which has no record to return to.
    if (!isAdd && rs && rs->isOpen() && !rs->bof() && !rs->eof()) editedId = rs->value(QStringLiteral("ID")).toLongLong();
    bool recordWritten = false;
    qint64 id = 0;
    QString failure;
    {
        // The save's own refusals wait until the transaction has ended.
        platform::HeldMessages held;
        // The transaction lives inside this block and held outside it, so on every way out the
        // transaction ends first and the held messages follow.
        try {
            platform::Transaction transaction(Conn);
            if (!binder.SaveDB(isAdd, 0)) return 0;  // refused: nothing was written
            recordWritten = true;
            // Taken after SaveDB, since the picture row needs the stored fabric's ID as its RsID.
            id = binder.EditID;
            // On false the picture code has already reported its error, so failure stays empty and
            // no second message appears. Leaving without the commit undoes the fabric record too.
            if (images.SaveMaterialImage(Conn, id, picture)) {
                transaction.commit();
                return id;
            }
        } catch (const platform::DbError& e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) Module1::ShowErr(failure);
    // The transaction is rolled back: the recordset must not keep a record the
    // database does not have.
    if (recordWritten) resync(rs, editedId);
    return 0;
}

bool DeleteFabric(clsDb& binder, platform::Recordset& list, GridBinding& grid) {
    const int row = grid.Row();
    const QString idText = grid.TextMatrix(row, 0).trimmed();
    bool isNumber = false;
    const qint64 id = idText.toLongLong(&isNumber);
    int removed = 0;
    try {
        // The fabric goes by its own ID: a fabric another workstation deleted (or
        // a list that lacks it) takes nothing else with it. Its picture row stays;
        // fabric IDs are never given again, so no later fabric shows it.
        if (isNumber && id > 0)
            removed = Conn.execute(QStringLiteral("DELETE FROM BS_Material WHERE ID=?"), {id});
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        resync(&list, id);
        return false;
    }
    // A first column that is no positive number ran no statement, so it also arrives here with 0
    // and gets the same message and reload.
    if (removed != 1) {
        platform::msgBox(QStringLiteral("该资料已经不存在,可能已被其他用户删除,列表将重新载入!"),
                         platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
        return false;
    }
    // Done before the list step, so the shared list is refreshed even if DelRsGrid throws.
    RequeryRsMaterial();
    // The list follows; its record is gone from the database already.
    try {
        binder.DelRsGrid(list, grid);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return false;
    }
    // The row should now show the next fabric. With IDs 5, 6, 7 and 6 deleted, finding 7 gives
    // true; still finding 6 means the list did not drop it, and false makes the form reload.
    return grid.TextMatrix(row, 0).trimmed() != idText;
}

void RequeryRsMaterial() {
    if (!RsMaterial.isOpen()) return;
    try {
        RsMaterial.requery();
    } catch (const platform::DbError& e) {
        // Shown and not thrown, so DeleteFabric still goes on to update its list after the record
        // is gone.
        Module1::ShowErr(e.message());
    }
}

// Name and spec are joined without a separator before cleaning: "Silk" and "A1" are handed over as
// "SilkA1".
QString PictureFileName(const QString& name, const QString& spec) { return ModSub::CleanFileName(name + spec); }

}  // namespace masterdata
