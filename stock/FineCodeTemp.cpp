#include "stock/FineCodeTemp.h"

#include "core/ModStart.h"
#include "core/TypedNumber.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/Statement.h"
#include "stock/StockLedger.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>

#include <vector>

namespace ModSub {
namespace {

const QString& requireName(const QString& name) { return platform::plainName(name); }

}  // namespace

QString MxCode(int row) { return QStringLiteral("A") + QString::number(row); }

void PrepareFineCodeTemp(platform::Connection& conn, bool isNew, const QString& fineCodeTable,
                         const QString& scratchTable, qint64 docId, const QString& userTag,
                         const QList<qint64>& lineIds) {
    requireName(fineCodeTable);
    requireName(scratchTable);
    platform::Transaction transaction(conn);
    // What ended copies left behind (a crash, or a program closed while its
    // rows stayed) goes too; a copy that may still run keeps its rows.
    QStringList ended;
    {
        stock::Statement tags(conn, QStringLiteral("Select Distinct UserID From %1 Where UserID<>?").arg(scratchTable));
        tags.bind({userTag});
        while (tags.next())
            if (ModStart::CopyHasEnded(tags.text(0))) ended << tags.text(0);
    }
    stock::Statement clear(conn, QStringLiteral("Delete From %1 Where UserID=?").arg(scratchTable));
    clear.bind({userTag}).run();
    for (const QString& tag : ended) clear.bind({tag}).run();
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

void ClearCopyScratchRows(platform::Connection& conn) {
    if (!conn.isOpen()) return;
    const QString suffix = u'#' + ModStart::CopyToken();
    try {
        for (const char* table : {"IN_StockMxSMTemp", "Out_StockMxSMTemp"})
            stock::Statement(conn, QStringLiteral("Delete From %1 Where substr(UserID, -?)=?").arg(QLatin1String(table)))
                .bind({suffix.size(), suffix})
                .run();
    } catch (const platform::DbError&) {
    }
}

namespace {

// A scratch cell read as a number: a stored number as it is, a text by the
// rule for typed numbers (nullopt when it is none).
std::optional<double> cellNumber(const stock::Statement& s, int typeColumn) {
    const QString type = s.text(typeColumn);
    if (type == QLatin1String("real") || type == QLatin1String("integer")) return s.number(typeColumn + 1);
    if (type == QLatin1String("null")) return 0.0;
    if (type == QLatin1String("text")) return TypedNumber::Parse(s.text(typeColumn + 1));
    return std::nullopt;
}

int lineNumber(const QString& code) { return code.mid(1).toInt(); }

}  // namespace

RollsRead ReadRolls(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                    qint64 docId, const QString& userTag, const QList<RollLine>& lines) {
    requireName(fineCodeTable);
    requireName(scratchTable);
    RollsRead read;
    stock::Statement s(conn, QStringLiteral("Select s.TID, IFNULL(s.MxCode,''), typeof(s.SMNum), s.SMNum, "
                                            "typeof(s.nNum), s.nNum, typeof(s.SMWSum), s.SMWSum, "
                                            "(Select count(*) From %2 f Where f.ID=s.TID and f.RsID=?) "
                                            "From %1 s Where s.UserID=? Order by s.ID")
                                 .arg(scratchTable, fineCodeTable));
    s.bind({docId, userTag});
    QHash<QString, int> places;  // rows seen per line code: the roll's row in the fine-code grid
    while (s.next()) {
        const qint64 storedId = s.integer(0);
        const QString code = s.text(1);
        const int place = ++places[code.toUpper()];
        const RollLine* line = nullptr;
        for (const RollLine& l : lines)
            if (l.code.compare(code, Qt::CaseInsensitive) == 0) line = &l;
        // Only what the commit stores: copies of this document's rows, added rows of its lines.
        if (storedId != 0 ? s.integer(8) == 0 : line == nullptr) continue;
        const int row = line ? line->row : lineNumber(code);
        const std::optional<double> fineCode = cellNumber(s, 2), pieces = cellNumber(s, 4),
                                    pricing = cellNumber(s, 6);
        // A row with neither a length nor pieces is no roll (a row whose pieces
        // were typed and cleared). A length seeded at picking without pieces
        // stays with its line: it moves no stock. Stored numbers keep three
        // decimals, so what rounds to nothing is nothing.
        const auto nothing = [](const std::optional<double>& v) {
            return v && std::isfinite(*v) && stock::roundQty(*v) == 0;
        };
        if (nothing(pieces) && nothing(fineCode)) continue;
        const QString roll = QStringLiteral("第%1行第%2个细码的").arg(row).arg(place);
        const struct {
            std::optional<double> value;
            const char* caption;
            bool aboveZero;
            double (*round)(double);
        } fields[] = {{fineCode, "细码", true, stock::roundQty},
                      {pieces, "件数", false, stock::roundQty},
                      {pricing, "计价数量", false, stock::roundPricingQty}};
        double stored[3] = {};
        for (int i = 0; i < 3; ++i) {
            const auto& f = fields[i];
            const QString name = roll + QString::fromUtf8(f.caption);
            QString refusal = f.value ? TypedNumber::ValueRefusal(*f.value, name, TypedNumber::Quantity)
                                      : name + QStringLiteral("必须是数字!");
            if (refusal.isEmpty()) stored[i] = f.round(*f.value);
            if (refusal.isEmpty() && f.aboveZero && stored[i] == 0) refusal = name + QStringLiteral("不能为零!");
            if (!refusal.isEmpty()) {
                read.refusal = refusal;
                read.row = row;
                read.rolls.clear();
                return read;
            }
        }
        // The quantity is the roll's length times its pieces, whatever the row held.
        read.rolls.push_back(
            {storedId, code, stored[0], stored[1], stock::rollQuantity(stored[0], stored[1]), stored[2]});
    }
    return read;
}

RollTotals TotalsOf(const std::vector<Roll>& rolls, const QString& code) {
    RollTotals totals;
    if (code.isEmpty()) return totals;  // a line without a code has no rolls yet
    for (const Roll& r : rolls) {
        if (r.code.compare(code, Qt::CaseInsensitive) != 0) continue;
        ++totals.rolls;
        totals.pieces = stock::roundQty(totals.pieces + r.pieces);
        totals.quantity = stock::roundQty(totals.quantity + r.quantity);
    }
    return totals;
}

void CommitRolls(platform::Connection& conn, const QString& fineCodeTable, qint64 docId,
                 const std::vector<Roll>& rolls, const QList<LineCode>& lines) {
    requireName(fineCodeTable);
    platform::Transaction transaction(conn);
    stock::Statement(conn, QStringLiteral("Update %1 Set IsUp=0 Where RsID=?").arg(fineCodeTable)).bind({docId}).run();
    stock::Statement update(conn, QStringLiteral("Update %1 Set SMNum=?, nNum=?, SMSum=?, SMWSum=?, IsUp=-1 "
                                                 "Where ID=? and RsID=?").arg(fineCodeTable));
    for (const Roll& r : rolls)
        if (r.storedId != 0) update.bind({r.fineCode, r.pieces, r.quantity, r.pricingQuantity, r.storedId, docId}).run();
    stock::Statement insert(conn, QStringLiteral("Insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum, IsUp) "
                                                 "values (?,?,?,?,?,?,-1)").arg(fineCodeTable));
    for (const LineCode& line : lines) {
        if (line.id <= 0) continue;
        for (const Roll& r : rolls)
            if (r.storedId == 0 && r.code.compare(line.code, Qt::CaseInsensitive) == 0)
                insert.bind({docId, line.id, r.fineCode, r.pieces, r.quantity, r.pricingQuantity}).run();
    }
    stock::Statement(conn, QStringLiteral("Delete From %1 Where RsID=? and IsUp=0").arg(fineCodeTable))
        .bind({docId})
        .run();
    transaction.commit();
}

void CommitFineCodeTemp(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                        qint64 docId, const QString& userTag, const QList<LineCode>& lines) {
    platform::Transaction transaction(conn);
    QList<RollLine> rollLines;
    for (const LineCode& line : lines)
        if (line.id > 0) rollLines.append({line.code, lineNumber(line.code)});
    const RollsRead read = ReadRolls(conn, scratchTable, fineCodeTable, docId, userTag, rollLines);
    if (!read.refusal.isEmpty()) throw platform::DbError(read.refusal);
    CommitRolls(conn, fineCodeTable, docId, read.rolls, lines);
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
