/*
 * Supplies the SQL texts and grid column lists of the stock lists; only the fabric look-up runs a
 * query itself. A condition is put into the text as given, so it must already be complete SQL.
 */
#include "stock/StockLists.h"

#include "platform/Connection.h"

namespace stock {

namespace {
QString where(const QString& condition) {
    // A blank condition must drop the word as well, since a bare "Where" before "Order by" is a
    // syntax error.
    return condition.trimmed().isEmpty() ? QString() : QStringLiteral(" Where ") + condition;
}
}  // namespace

QString StockStatisticsSql(const QString& condition) {
    return QStringLiteral("Select * From SH_Stock") + where(condition) +
           QStringLiteral(" Order by mSort,mName,mSpec,mColor");
}

QString StockTreeSql() { return QStringLiteral("Select Distinct mSort,mName from SH_Stock Order by mSort,mName"); }

GridColumns StockStatisticsColumns(const Switches& switches) {
    // The three lists match by position, the empty second entry included, so a column must be
    // added or removed in all of them. Totals count from 0: mNum is 12 here, but 14 below, where
    // fine code and pieces come before it.
    if (switches.smIsTotal)
        return {QStringLiteral("ID,,品名,规格,颜色,幅宽,密度,成份,缸号,单位,单价,计价单位,库存数量,最后入库日期,"
                               "最后出库日期,最后盘点日期"),
                QStringLiteral("id,,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,Price,InUnit,mNum,LastInDate,"
                               "LastOutDate,CheckDate"),
                QStringLiteral("n,,c,c,c,n,c,c,c,c,n,c,n,d,d,d"), QStringLiteral("12")};
    return {QStringLiteral("ID,,品名,规格,颜色,幅宽,密度,成份,缸号,细码,件数,单位,单价,计价单位,库存数量,"
                           "最后入库日期,最后出库日期,最后盘点日期"),
            QStringLiteral("id,,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,SMNum,nNum,Unit,Price,InUnit,mNum,"
                           "LastInDate,LastOutDate,CheckDate"),
            QStringLiteral("n,,c,c,c,n,c,c,c,n,n,c,n,c,n,d,d,d"), QStringLiteral("14,10")};
}

qint64 MaterialIdOf(platform::Connection& conn, const QString& name, const QString& spec) {
    return conn
        .scalar(QStringLiteral("Select ID From BS_Material Where mName=? and mSpec=? Order by ID"), {name, spec})
        .toLongLong();
}

QString StockTotalSql(const QString& condition) {
    return QStringLiteral("Select * From SH_Stock") + where(condition) +
           QStringLiteral(" Order by mSort,mName,mSpec,mColor");
}

QString StockTotalTreeSql() { return QStringLiteral("Select Distinct mSort,mName from SH_Stock Order by mSort,mName"); }

GridColumns StockTotalColumns() {
    return {QStringLiteral("ID,,材料类别,材料名称,规格,颜色,单位,最后入库价,计价单位,库存数量"),
            QStringLiteral("id,,mSort,mName,mSpec,mColor,Unit,Price,InUnit,mNum"),
            QStringLiteral("n,,c,c,c,c,c,n,c,n"), QString()};
}

}  // namespace stock
