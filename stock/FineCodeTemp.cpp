#include "stock/FineCodeTemp.h"

#include "core/ModStart.h"
#include "core/StoredNumber.h"
#include "core/TypedNumber.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/Statement.h"
#include "stock/StockLedger.h"

#include <QHash>
#include <QSet>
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

int lineNumber(const QString& code) { return code.mid(1).toInt(); }

// Whether the rule for typed quantities takes the number (its refusal is then "").
bool withinBound(double value) { return TypedNumber::ValueRefusal(value, QString(), TypedNumber::Quantity).isEmpty(); }

}  // namespace

RollTotals RollsRead::totalsOf(const QString& code) const {
    if (code.isEmpty()) return {};
    return byLine.value(code.toUpper());
}

RollsRead ReadRolls(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                    qint64 docId, const QString& userTag, const QList<RollLine>& lines) {
    requireName(fineCodeTable);
    requireName(scratchTable);
    RollsRead read;
    const auto refuse = [&read](const QString& refusal, int row, const char* field) {
        read.refusal = refusal;
        read.row = row;
        read.field = QString::fromLatin1(field);
        read.rolls.clear();
        read.byLine.clear();
        return read;
    };
    // What each line code has seen, found once per row: a large document has
    // hundreds of lines and a thousand rolls. `line` is the line given with the
    // code, `places` the rows seen (the roll's row in the fine-code grid).
    struct Seen {
        const RollLine* line = nullptr;
        int places = 0;
        RollTotals totals;
    };
    QHash<QString, Seen> seen;
    seen.reserve(lines.size());
    for (const RollLine& l : lines) seen[l.code.toUpper()].line = &l;
    stock::Statement s(conn, QStringLiteral("Select TID, IFNULL(MxCode,''), SMNum, nNum, SMWSum From %1 "
                                            "Where UserID=? Order by ID")
                                 .arg(scratchTable));
    s.bind({userTag});
    // Room for every row at once: a vector doubling past the allocator's
    // mapping threshold would map and unmap fresh pages at every large save.
    {
        stock::Statement count(conn, QStringLiteral("Select count(*) From %1 Where UserID=?").arg(scratchTable));
        count.bind({userTag});
        if (count.next()) read.rolls.reserve(static_cast<size_t>(count.integer(0)));
    }
    // A copy counts while its stored row is this document's: asked of copies
    // alone, since rolls added in the edit (all of a new document's) have none.
    stock::Statement ownRow(conn, QStringLiteral("Select count(*) From %1 Where ID=? and RsID=?").arg(fineCodeTable));
    const auto storedHere = [&ownRow, docId](qint64 storedId) {
        ownRow.bind({storedId, docId});
        return ownRow.next() && ownRow.integer(0) > 0;
    };
    while (s.next()) {
        const qint64 storedId = s.integer(0);
        const QString code = s.text(1);
        Seen& ofCode = seen[code.toUpper()];
        const int place = ++ofCode.places;
        const RollLine* line = ofCode.line;
        // Only what the commit stores: copies of this document's rows, added rows of its lines.
        if (storedId != 0 ? !storedHere(storedId) : line == nullptr) continue;
        const int row = line ? line->row : lineNumber(code);
        const std::optional<double> fineCode = s.typedNumber(2), pieces = s.typedNumber(3),
                                    pricing = s.typedNumber(4);
        // A row with neither a length nor pieces is no roll (a row whose pieces
        // were typed and cleared). A length seeded at picking without pieces
        // stays with its line: it moves no stock. Stored numbers keep three
        // decimals, so what rounds to nothing is nothing.
        const auto nothing = [](const std::optional<double>& v) {
            return v && std::isfinite(*v) && stock::roundQty(*v) == 0;
        };
        if (nothing(pieces) && nothing(fineCode)) continue;
        // The roll as a refusal names it, built only for a refusal: a save reads hundreds of rolls.
        const auto rollName = [row, place](const char* what) {
            return QStringLiteral("第%1行第%2个细码的").arg(row).arg(place) + QString::fromUtf8(what);
        };
        const struct {
            std::optional<double> value;
            const char* caption;
            bool aboveZero;
            double (*round)(double);
            int decimals;
        } fields[] = {{fineCode, "细码", true, stock::roundQty, StoredNumber::QuantityDecimals},
                      {pieces, "件数", false, stock::roundQty, StoredNumber::QuantityDecimals},
                      {pricing, "计价数量", false, stock::roundPricingQty, StoredNumber::PriceDecimals}};
        double stored[3] = {};
        for (int i = 0; i < 3; ++i) {
            const auto& f = fields[i];
            if (!f.value) return refuse(rollName(f.caption) + QStringLiteral("必须是数字!"), row, "TotalSM");
            stored[i] = f.round(*f.value);
            // Judged as stored too: a figure just under the bound rounds up to it.
            if (!withinBound(*f.value) || !withinBound(stored[i]))
                return refuse(StoredNumber::Refusal(*f.value, f.decimals, rollName(f.caption), TypedNumber::Quantity),
                              row, "TotalSM");
            if (f.aboveZero && stored[i] == 0)
                return refuse(rollName(f.caption) + QStringLiteral("不能为零!"), row, "TotalSM");
        }
        // The quantity is the roll's length times its pieces, whatever the row
        // held, and is held to the bound of a typed quantity like its factors.
        const double quantity = stock::rollQuantity(stored[0], stored[1]);
        if (!withinBound(quantity))
            return refuse(TypedNumber::ValueRefusal(quantity, rollName("数量"), TypedNumber::Quantity), row, "mNum");
        read.rolls.push_back({storedId, code, stored[0], stored[1], quantity, stored[2]});
        RollTotals& totals = ofCode.totals;
        ++totals.rolls;
        totals.pieces = stock::roundQty(totals.pieces + stored[1]);
        totals.quantity = stock::roundQty(totals.quantity + quantity);
    }
    read.byLine.reserve(seen.size());
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it->totals.rolls > 0) read.byLine.insert(it.key(), it->totals);
    // A line's sums are what it will carry: held to the bound its own cells are.
    for (const RollLine& l : lines) {
        const RollTotals totals = read.totalsOf(l.code);
        if (totals.rolls == 0) continue;
        for (const RollTotalField& f : RollTotalFields) {
            if (withinBound(totals.*f.sum)) continue;
            return refuse(TypedNumber::ValueRefusal(totals.*f.sum, QString::fromUtf8(f.caption),
                                                    TypedNumber::Quantity, l.row),
                          l.row, f.field);
        }
    }
    return read;
}

void CommitRolls(platform::Connection& conn, const QString& fineCodeTable, qint64 docId,
                 const std::vector<Roll>& rolls, const QList<LineCode>& lines, const QList<qint64>& goneLines) {
    requireName(fineCodeTable);
    // Each roll goes with the stored line of its code; rolls whose code names
    // no line given are not this save's to write.
    QHash<QString, qint64> lineOf;
    for (const LineCode& line : lines)
        if (line.id > 0) lineOf.insert(line.code.toUpper(), line.id);
    // Inside the save's transaction the rolls go straight into it: a failure
    // throws and the save rolls back whole. A savepoint would copy every page
    // the rolls touch into a journal of its own, for nothing.
    std::optional<platform::Transaction> own;
    if (conn.transactionDepth() == 0) own.emplace(conn);
    // The rolls of the lines this save removed go with them.
    stock::Statement dropLine(conn, QStringLiteral("Delete From %1 Where RsID=? and RsMxID=?").arg(fineCodeTable));
    for (const qint64 gone : goneLines) dropLine.bind({docId, gone}).run();
    // The lines given that hold stored rolls: only their rolls can be left over.
    QList<qint64> holding;
    {
        stock::Statement lines(conn, QStringLiteral("Select Distinct RsMxID From %1 Where RsID=?").arg(fineCodeTable));
        lines.bind({docId});
        QSet<qint64> given;
        for (const qint64 id : lineOf) given.insert(id);
        while (lines.next())
            if (given.contains(lines.integer(0))) holding << lines.integer(0);
    }
    stock::Statement unmark(conn, QStringLiteral("Update %1 Set IsUp=0 Where RsID=? and RsMxID=?").arg(fineCodeTable));
    for (const qint64 id : holding) unmark.bind({docId, id}).run();
    stock::Statement update(conn, QStringLiteral("Update %1 Set SMNum=?, nNum=?, SMSum=?, SMWSum=?, IsUp=-1 "
                                                 "Where ID=? and RsID=?").arg(fineCodeTable));
    stock::Statement insert(conn, QStringLiteral("Insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum, IsUp) "
                                                 "values (?,?,?,?,?,?,-1)").arg(fineCodeTable));
    for (const Roll& r : rolls) {
        const qint64 lineId = lineOf.value(r.code.toUpper());
        if (lineId <= 0) continue;
        if (r.storedId != 0) {
            update.bindReal(1, r.fineCode).bindReal(2, r.pieces).bindReal(3, r.quantity).bindReal(4, r.pricingQuantity);
            update.bindInteger(5, r.storedId).bindInteger(6, docId).run();
        } else {
            insert.bindInteger(1, docId).bindInteger(2, lineId).bindReal(3, r.fineCode).bindReal(4, r.pieces);
            insert.bindReal(5, r.quantity).bindReal(6, r.pricingQuantity).run();
        }
    }
    // What the lines given no longer hold.
    stock::Statement drop(conn,
                          QStringLiteral("Delete From %1 Where RsID=? and RsMxID=? and IsUp=0").arg(fineCodeTable));
    for (const qint64 id : holding) drop.bind({docId, id}).run();
    if (own) own->commit();
}

void CommitFineCodeTemp(platform::Connection& conn, const QString& scratchTable, const QString& fineCodeTable,
                        qint64 docId, const QString& userTag, const QList<LineCode>& lines,
                        const QList<qint64>& goneLines) {
    platform::Transaction transaction(conn);
    QList<RollLine> rollLines;
    for (const LineCode& line : lines)
        if (line.id > 0) rollLines.append({line.code, lineNumber(line.code)});
    const RollsRead read = ReadRolls(conn, scratchTable, fineCodeTable, docId, userTag, rollLines);
    if (!read.refusal.isEmpty()) throw platform::DbError(read.refusal);
    CommitRolls(conn, fineCodeTable, docId, read.rolls, lines, goneLines);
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
