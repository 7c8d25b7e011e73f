#include "stock/FineCodeTemp.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/Statement.h"
#include "stock/StockLedger.h"

#include <QRegularExpression>

#include <vector>

namespace ModSub {
namespace {

const QString& requireName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch()) throw platform::DbError(QStringLiteral("无效的名称：%1").arg(name));
    return name;
}

}  // namespace

QString MxCode(int row) { return QStringLiteral("A") + QString::number(row); }

void PrepareFineCodeTemp(platform::Connection& conn, bool isNew, const QString& fineCodeTable,
                         const QString& scratchTable, qint64 docId, const QString& userTag,
                         const QList<qint64>& lineIds) {
    requireName(fineCodeTable);
    requireName(scratchTable);
    platform::Transaction transaction(conn);
    stock::Statement(conn, QStringLiteral("Delete From %1 Where UserID=?").arg(scratchTable)).bind({userTag}).run();
    if (!isNew) {
        stock::Statement(conn, QStringLiteral("Insert into %1 (TID, RsMxID, MxCode, UserID, SMNum, nNum, SMSum, SMWSum) "
                                              "Select ID, RsMxID, '', ?, SMNum, nNum, SMSum, SMWSum From %2 "
                                              "Where RsID=? Order by ID")
                                   .arg(scratchTable, fineCodeTable))
            .bind({userTag, docId})
            .run();
        stock::Statement code(conn, QStringLiteral("Update %1 Set MxCode=? Where UserID=? and RsMxID=?").arg(scratchTable));
        for (int i = 0; i < lineIds.size(); ++i) code.bind({MxCode(i + 1), userTag, lineIds[i]}).run();
    }
    transaction.commit();
}

void CommitFineCodeTemp(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                        qint64 docId, const QString& userTag, const QList<LineCode>& lines) {
    requireName(fineCodeTable);
    requireName(scratchTable);
    struct Scratch {
        qint64 storedId;
        QString code;
        double fineCode, pieces, quantity, pricingQuantity;
    };
    std::vector<Scratch> scratch;
    {
        stock::Statement s(conn, QStringLiteral("Select TID, MxCode, SMNum, nNum, SMSum, SMWSum From %1 "
                                                "Where UserID=? Order by ID").arg(scratchTable));
        s.bind({userTag});
        while (s.next())
            scratch.push_back({s.integer(0), s.text(1), stock::roundQty(s.number(2)), stock::roundQty(s.number(3)),
                               stock::roundQty(s.number(4)), stock::roundPricingQty(s.number(5))});
    }
    platform::Transaction transaction(conn);
    stock::Statement(conn, QStringLiteral("Update %1 Set IsUp=0 Where RsID=?").arg(fineCodeTable)).bind({docId}).run();
    stock::Statement update(conn, QStringLiteral("Update %1 Set SMNum=?, nNum=?, SMSum=?, SMWSum=?, IsUp=-1 "
                                                 "Where ID=? and RsID=?").arg(fineCodeTable));
    for (const Scratch& r : scratch)
        if (r.storedId != 0) update.bind({r.fineCode, r.pieces, r.quantity, r.pricingQuantity, r.storedId, docId}).run();
    stock::Statement insert(conn, QStringLiteral("Insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum, IsUp) "
                                                 "values (?,?,?,?,?,?,-1)").arg(fineCodeTable));
    for (const LineCode& line : lines) {
        if (line.id <= 0) continue;
        for (const Scratch& r : scratch)
            if (r.storedId == 0 && r.code.compare(line.code, Qt::CaseInsensitive) == 0)
                insert.bind({docId, line.id, r.fineCode, r.pieces, r.quantity, r.pricingQuantity}).run();
    }
    stock::Statement(conn, QStringLiteral("Delete From %1 Where RsID=? and IsUp=0").arg(fineCodeTable))
        .bind({docId})
        .run();
    transaction.commit();
}

double ToPricingQty(platform::Connection& conn, const QString& name, const QString& spec, double quantity) {
    stock::Statement s(conn, QStringLiteral("Select Unit, InUnit, mRate From BS_Material "
                                            "Where mName=? and mSpec=? Order by ID Limit 1"));
    s.bind({name, spec});
    if (!s.next()) return quantity;
    const QString unit = s.text(0).trimmed();
    const QString pricingUnit = s.text(1).trimmed();
    if (pricingUnit.isEmpty() || unit.compare(pricingUnit, Qt::CaseInsensitive) == 0) return quantity;
    return stock::roundPricingQty(quantity * s.number(2));
}

}  // namespace ModSub
