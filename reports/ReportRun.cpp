#include "reports/ReportRun.h"

#include "core/ReportGrid.h"
#include "core/clsDb.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <algorithm>

namespace ReportModes {
namespace {

// The condition a run builds never begins with the joiner itself.
QString joined(const QString& joiner, const QString& condition) {
    return condition.trimmed().isEmpty() ? QString() : joiner + u' ' + condition;
}

}  // namespace

Condition MakeCondition(const Mode& mode, const Filter& filter) {
    QStringList tests;
    Condition condition;
    auto test = [&](const QString& sql, const QVariant& value) {
        tests << sql;
        condition.params << value;
    };
    if (filter.year > 0) {
        test(QStringLiteral("Year(%1)=?").arg(mode.dateColumn), filter.year);
        if (filter.month > 0)
            test(QStringLiteral("Month(%1)=?").arg(mode.dateColumn), filter.month);
    } else {
        if (filter.from.isValid()) test(mode.dateColumn + QStringLiteral(">=?"), filter.from);
        if (filter.to.isValid()) test(mode.dateColumn + QStringLiteral("<=?"), filter.to);
    }
    if (!filter.party.isEmpty() && filter.party != AllParties)
        test(mode.partyColumn + QStringLiteral("=?"), filter.party);
    condition.sql = tests.join(QStringLiteral(" and "));
    return condition;
}

QString Query(const Mode& mode, const QString& condition) {
    QStringList pieces{mode.select + joined(mode.joiner, condition)};
    if (!mode.groupBy.isEmpty()) pieces << mode.groupBy;
    pieces << mode.orderBy;
    return pieces.join(u' ');
}

void Layout(ReportGrid& grid, const Columns& columns, int fixedCols, bool isSPJg) {
    QStringList captions, keys, types;
    for (const Column& c : columns) {
        captions << QString::fromUtf8(c.caption);
        keys << QString::fromLatin1(c.key);
        types << (c.type ? QString(QChar::fromLatin1(c.type)) : QString());
    }
    grid.LayColumns(fixedCols, captions, keys, types);
    if (!isSPJg) return;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        if (columns[c].hiddenUnderSPJg) grid.HideColumn(c);
}

void Layout(ReportGrid& grid, const Mode& mode, bool isSPJg) {
    if (mode.fiftyRows) grid.Rows(50);
    Layout(grid, mode.columns, mode.fixedCols, isSPJg);
}

namespace {

// Plain fill: the rows with one extra row below them, "合计" in the label column
// of the last row, the sums of the total columns there and the total colour.
void plainFill(clsDb& db, platform::Recordset& rs, ReportGrid& grid, const Mode& mode) {
    db.LoadGrid(rs, grid, 1, true);
    const int last = grid.Rows() - 1;
    if (last < grid.FixedRows()) return;
    grid.TextMatrix(last, std::max(mode.col(mode.labelKey), 0), QStringLiteral("合计"));
    for (int c = 0; c < mode.columnCount(); ++c)
        if (mode.columns[c].total) grid.SumColumn(c, last, 1);
    grid.RowBackColor(last, grid.TotalRowBackColor());
}

// A key that names no field of the result: the load would fail half-way.
QString missingField(const Mode& mode, const platform::Recordset& rs) {
    for (const Column& c : mode.columns) {
        const QString key = QString::fromLatin1(c.key);
        if (!key.isEmpty() && rs.fieldIndex(key) < 0)
            return QStringLiteral("在记录集中找不到字段“%1”。").arg(key);
    }
    return QString();
}

}  // namespace

Outcome Run(platform::Connection& conn, const Mode& mode, const Condition& condition,
            ReportGrid& grid, bool isSPJg) {
    // The grid keeps the loaded values: the result itself goes when the run ends.
    platform::Recordset rs;
    try {
        rs.open(Query(mode, condition.sql), conn, condition.params);
    } catch (const platform::DbError& e) {
        return {false, e.message()};
    }
    if (const QString missing = missingField(mode, rs); !missing.isEmpty()) return {false, missing};
    Layout(grid, mode, isSPJg);
    grid.Clear(1, 0);
    clsDb db;
    if (mode.fill == Fill::Plain) plainFill(db, rs, grid, mode);
    else db.LoadTotalGrid(rs, grid, mode.groupCols(), mode.totalCols(), true, 0, true);
    return {true, QString(), rs.recordCount()};
}

}  // namespace ReportModes
