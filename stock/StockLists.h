#pragma once
// The queries behind the read-only stock lists (库存统计 and 库存查询) and the
// stock check's pick list: window-free, so a test runs them with a database alone.

#include "stock/StockLedger.h"

#include <QString>

namespace platform {
class Connection;
}

namespace stock {

// The stock rows meeting a condition (a WHERE text without the word, "" for all),
// grouped as the statistics show them: category, name, spec, colour.
QString StockStatisticsSql(const QString& condition);
// The statistics tree: category, then fabric name.
QString StockTreeSql();

// The grid columns of the statistics under the switches: captions, keys, types
// (the three comma lists of clsVsGrid) and the summed columns.
struct GridColumns {
    QString captions, keys, types, totals;
};
GridColumns StockStatisticsColumns(const Switches& switches);

// The ID of the fabric record of that name and spec (the lowest when several);
// 0 when there is none.
qint64 MaterialIdOf(platform::Connection& conn, const QString& name, const QString& spec);

// The older stock list: a flat list of every stock row meeting the condition,
// on the columns the stock table has: category, name, spec (its size), colour,
// unit, last price, pricing unit, quantity. Its tree is category, then name.
QString StockTotalSql(const QString& condition);
QString StockTotalTreeSql();
GridColumns StockTotalColumns();

}  // namespace stock
