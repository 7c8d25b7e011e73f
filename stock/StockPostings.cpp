#include "stock/StockPostings.h"

#include "core/StoredNumber.h"
#include "platform/Connection.h"
#include "platform/DecimalText.h"
#include "platform/DbError.h"
#include "stock/EditStamp.h"
#include "stock/StockDocuments.h"

#include <algorithm>
#include <map>
#include <QStringList>
#include <set>

#include <vector>

namespace stock {
namespace {

// Unwinds a posting with the text to show; the transaction rolls back on the way.
struct Refusal {
    QString message;
};

struct Line {
    qint64 id = 0;
    Fabric fabric;
    double price = 0;    // purchase or sale price
    double inPrice = 0;  // deliveries: the cost the goods were picked at
    double quantity = 0;
};

struct FineCode {
    double fineCode = 0;
    double pieces = 0;
    double quantity = 0;
};

QString nonNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

template <class Posting>
PostResult inTransaction(platform::Connection& conn, Posting posting) {
    try {
        platform::Transaction transaction(conn);
        PostResult result = posting();
        transaction.commit();
        return result;
    } catch (const Refusal& refusal) {
        return {PostResult::Status::Refused, refusal.message};
    } catch (const platform::DbError& error) {
        return {PostResult::Status::Failed, error.message()};
    }
}

// The document's state as read inside the transaction; refuses when it is gone.
struct Header {
    QString state;
    double settled = 0;  // paid or received, and discounted
    double discounted = 0;
};

Header readHeader(platform::Connection& conn, const QString& sql, qint64 id) {
    Statement s(conn, sql);
    s.bind({id});
    if (!s.next()) throw Refusal{MsgDocMissing};
    Header h{s.text(0).trimmed().toUpper(), 0, 0};
    if (s.columnCount() >= 3) {
        h.settled = s.number(1);
        h.discounted = s.number(2);
    }
    return h;
}

// Moves the state on, only from the state expected: no row changed means
// another workstation got there first.
void changeState(platform::Connection& conn, const QString& sql, std::initializer_list<QVariant> values) {
    Statement s(conn, sql);
    s.bind(values);
    if (s.run() != 1) throw Refusal{MsgDocChanged};
}

// Stored again since the caller showed it: what the caller shows is not what
// would be posted.
void refuseChangedSinceShown(platform::Connection& conn, const QString& table, qint64 id,
                             std::optional<qint64> shownStamp) {
    const QString changed = ChangedSinceRead(conn, table, id, shownStamp);
    if (!changed.isEmpty()) throw Refusal{changed};
}

void requireState(const Header& header, const char* expected) {
    if (header.state != QLatin1String(expected)) throw Refusal{MsgDocChanged};
}

void refuseSettled(const Header& header, const QString& message) {
    if (header.state == QLatin1String("DO") || header.state == QLatin1String("KO") ||
        roundAmount(header.settled) > 0 || roundAmount(header.discounted) > 0)
        throw Refusal{message};
}

void refuseSettlementLines(platform::Connection& conn, const DocSpec& spec, qint64 docId) {
    const QString refusal = SettlementRefusal(conn, spec, docId, QStringLiteral("反审"));
    if (!refusal.isEmpty()) throw Refusal{refusal};
}

std::vector<Line> readLines(platform::Connection& conn, const QString& table, qint64 docId, bool withCost) {
    Statement s(conn, QStringLiteral("Select ID, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, Unit, InUnit, Price, "
                                     "mNum, %1 From %2 Where RsID=? Order by ID")
                          .arg(withCost ? QStringLiteral("inPrice") : QStringLiteral("0"), table));
    s.bind({docId});
    std::vector<Line> lines;
    while (s.next()) {
        Line l;
        l.id = s.integer(0);
        l.fabric.mName = nonNull(s.text(1));
        l.fabric.mSpec = nonNull(s.text(2));
        l.fabric.mColor = nonNull(s.text(3));
        l.fabric.mWide = roundQty(s.number(4));
        l.fabric.MDNo = nonNull(s.text(5));
        l.fabric.CFNo = nonNull(s.text(6));
        l.fabric.GHNo = nonNull(s.text(7));
        l.fabric.Unit = nonNull(s.text(8));
        l.fabric.InUnit = nonNull(s.text(9));
        l.price = roundPrice(s.number(10));
        l.quantity = roundQty(s.number(11));
        l.inPrice = roundPrice(s.number(12));
        lines.push_back(l);
    }
    return lines;
}

// A line's rolls, each with the quantity stored with it: the figure every
// posting moves, so a posting and its undoing move the same whatever an older
// save left beside the roll's length and pieces. A roll of no pieces is posted
// like any other: the purchase audit gives it a row of its key (of quantity 0
// when none matched), the delivery audit looks its row up.
class FineCodeReader {
public:
    FineCodeReader(platform::Connection& conn, const QString& table)
        : s_(conn, QStringLiteral("Select SMNum, nNum, SMSum From %1 Where RsMxID=? Order by ID").arg(table)) {}
    std::vector<FineCode> of(qint64 lineId) {
        s_.bind({lineId});
        std::vector<FineCode> rows;
        while (s_.next()) rows.push_back({roundQty(s_.number(0)), roundQty(s_.number(1)), roundQty(s_.number(2))});
        return rows;
    }

private:
    Statement s_;
};

// A roll that brought nothing into stock: no pieces in fine-code stock, no
// quantity in merged stock. Its audit may have left a row of quantity 0 that any
// clean-up since has taken away; taking it back needs no row.
bool broughtNothingIn(const FineCode& fc, const Switches& switches) {
    return (switches.smIsTotal ? fc.quantity : fc.pieces) == 0;
}

QStringList fabricLines(const QString& title, const Fabric& f, const Switches& switches, double fineCode) {
    QStringList lines{title,
                      QString(),
                      QStringLiteral("品名:") + f.mName,
                      QStringLiteral("规格:") + f.mSpec,
                      QStringLiteral("幅宽:") + plainNumber(f.mWide),
                      QStringLiteral("密度:") + f.MDNo,
                      QStringLiteral("成份:") + f.CFNo};
    if (switches.isSPJg) {
        lines << QString();
    } else {
        lines << QStringLiteral("颜色:") + f.mColor << QStringLiteral("缸号:") + f.GHNo;
    }
    if (!switches.smIsTotal) lines << QStringLiteral("细码:") + plainNumber(fineCode);
    return lines;
}

// The rows the count gave a new fine code, by the line that counted each (upper
// lines first), each joined to the row that already holds its key: the lowest
// ID of that key, passing over rows that lower lines of this count have still to
// join (of two such rows the upper line's stays). The joined row sums pieces
// and quantity, takes the quantity-weighted price (the counted one when the
// sum is 0) and the check date; it keeps its other fields. The counted row goes.
std::vector<CountMerge> mergeCountedRows(platform::Connection& conn, const Switches& switches, const QDate& today,
                                         const std::vector<std::pair<int, qint64>>& byLine,
                                         const std::map<qint64, int>& countedLine) {
    Statement rowOf(conn, QStringLiteral("Select mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, "
                                         "nNum, mNum, Price From SH_Stock Where ID=?"));
    Statement sameKey(conn, QStringLiteral("Select ID, nNum, mNum, Price, mName, mSpec, mColor, GHNo, SMNum "
                                           "From SH_Stock Where ") +
                                stockKeyCondition(switches) + QStringLiteral(" and ID<>? Order by ID"));
    Statement join(conn, QStringLiteral("Update SH_Stock Set nNum=?, mNum=?, Price=?, CheckDate=? Where ID=?"));
    Statement drop(conn, QStringLiteral("Delete From SH_Stock Where ID=?"));
    std::set<qint64> pending;  // rows still to be looked at
    for (const auto& byLineEntry : byLine) pending.insert(byLineEntry.second);
    std::vector<CountMerge> merges;
    for (const auto& [lineNo, stockId] : byLine) {
        pending.erase(stockId);
        rowOf.bind({stockId});
        if (!rowOf.next()) continue;  // emptied and cleaned up
        CountMerge m;
        m.line = lineNo;
        m.stockId = stockId;
        m.fabric.mName = nonNull(rowOf.text(0));
        m.fabric.mSpec = nonNull(rowOf.text(1));
        m.fabric.mColor = nonNull(rowOf.text(2));
        m.fabric.mWide = rowOf.number(3);
        m.fabric.MDNo = nonNull(rowOf.text(4));
        m.fabric.CFNo = nonNull(rowOf.text(5));
        m.fabric.GHNo = nonNull(rowOf.text(6));
        m.fineCode = roundQty(rowOf.number(7));
        const double pieces = rowOf.number(8), quantity = rowOf.number(9), price = rowOf.number(10);
        const Fabric& f = m.fabric;
        sameKey.bind({f.mName, f.mSpec, roundQty(f.mWide), f.MDNo, f.CFNo});
        int p = 6;
        if (!switches.isSPJg) {
            sameKey.bindAt(p++, f.mColor);
            sameKey.bindAt(p++, f.GHNo);
        }
        sameKey.bindAt(p++, m.fineCode);
        sameKey.bindAt(p, stockId);
        bool found = false;
        double intoPieces = 0, intoQuantity = 0, intoPrice = 0;
        while (sameKey.next()) {
            if (pending.count(sameKey.integer(0))) continue;
            m.intoId = sameKey.integer(0);
            intoPieces = sameKey.number(1);
            intoQuantity = sameKey.number(2);
            intoPrice = sameKey.number(3);
            m.intoFabric.mName = nonNull(sameKey.text(4));
            m.intoFabric.mSpec = nonNull(sameKey.text(5));
            m.intoFabric.mColor = nonNull(sameKey.text(6));
            m.intoFabric.GHNo = nonNull(sameKey.text(7));
            m.intoFineCode = roundQty(sameKey.number(8));
            found = true;
            break;
        }
        if (!found) continue;
        const auto intoLine = countedLine.find(m.intoId);
        if (intoLine != countedLine.end()) m.intoLine = intoLine->second;
        const double sumQuantity = roundQty(intoQuantity + quantity);
        const double joinedPrice =
            sumQuantity == 0 ? price
                             : roundPrice((intoQuantity * intoPrice + quantity * price) / sumQuantity);
        join.bind({roundQty(intoPieces + pieces), sumQuantity, joinedPrice, today, m.intoId}).run();
        drop.bind({stockId}).run();
        merges.push_back(m);
    }
    return merges;
}

const QString CrLf = QStringLiteral("\r\n");

}  // namespace

QString CountMergesText(const std::vector<CountMerge>& merges, const Switches& switches) {
    const auto named = [&switches](const Fabric& f, double fineCode) {
        QString text = f.mName + u' ' + f.mSpec;
        if (!switches.isSPJg) text += u' ' + f.mColor + u' ' + f.GHNo;
        return (text + QStringLiteral(" 细码") + plainNumber(fineCode)).simplified();
    };
    QStringList lines{QStringLiteral("以下盘点行的盘点细码与另一条库存记录相同,已合并到该记录:")};
    for (const CountMerge& m : merges) {
        const QString into = m.intoLine > 0 ? QStringLiteral("第%1行").arg(m.intoLine) : QStringLiteral("原有库存");
        lines << QStringLiteral("第%1行 %2 合并到%3 %4")
                     .arg(m.line)
                     .arg(named(m.fabric, m.fineCode), into, named(m.intoFabric, m.intoFineCode));
    }
    return lines.join(CrLf);
}

QString StockNotFoundText(const Fabric& line, const Switches& switches, double fineCode) {
    return fabricLines(QStringLiteral("库存未找到:"), line, switches, fineCode).join(CrLf);
}

QString StockShortText(const Fabric& line, const Switches& switches, double fineCode, const StockRow& row,
                       double pieces, double quantity) {
    QStringList lines = fabricLines(QStringLiteral("库存数量不足:"), line, switches, fineCode);
    if (switches.smIsTotal) {
        lines << QStringLiteral("现库存量:") + plainNumber(row.mNum) << QStringLiteral("需出库量:") + plainNumber(quantity);
    } else {
        lines << QStringLiteral("现库存量:%1件,数量:%2").arg(plainNumber(row.nNum), plainNumber(row.mNum))
              << QStringLiteral("需出库量:%1件,数量:%2").arg(plainNumber(pieces), plainNumber(quantity));
    }
    return lines.join(CrLf);
}

PostResult PostStockIn(platform::Connection& conn, qint64 docId, const QDate& today, const Switches& switches,
                       const QString& userName, std::optional<qint64> shownStamp) {
    return inTransaction(conn, [&] {
        requireState(readHeader(conn, QStringLiteral("Select mState From IN_Stock Where ID=?"), docId), "IN");
        refuseChangedSinceShown(conn, QStringLiteral("IN_Stock"), docId, shownStamp);
        changeState(conn, QStringLiteral("Update IN_Stock Set mState='AO', AuditingMan=?, AuditingDate=? "
                                         "Where ID=? and mState='IN'"),
                    {nonNull(userName), today, docId});
        StockLedger ledger(conn, switches);
        FineCodeReader fineCodes(conn, QStringLiteral("IN_StockMxSM"));
        for (const Line& line : readLines(conn, QStringLiteral("IN_StockMx"), docId, false)) {
            const std::optional<QString> sort = ledger.materialSort(line.fabric.mName, line.fabric.mSpec);
            for (const FineCode& fc : fineCodes.of(line.id)) {
                StockLedger::In in;
                in.sort = sort;
                in.quantity = fc.quantity;
                in.price = line.price;
                if (!switches.smIsTotal) {
                    in.setFineCode = fc.fineCode;
                    in.pieces = fc.pieces;
                }
                ledger.postIn(line.fabric, fc.fineCode, in, today);
            }
        }
        return PostResult{};
    });
}

PostResult UnpostStockIn(platform::Connection& conn, qint64 docId, const Switches& switches) {
    return inTransaction(conn, [&] {
        const Header header = readHeader(
            conn, QStringLiteral("Select mState, mPaySum, mConvertSum From IN_Stock Where ID=?"), docId);
        // A settlement line of any sign ties the document to its audit: un-audited, the
        // document could be deleted under the line, and the payment never taken back.
        refuseSettlementLines(conn, Spec(DocKind::Purchase), docId);
        refuseSettled(header, MsgPurchaseSettled);
        requireState(header, "AO");
        changeState(conn, QStringLiteral("Update IN_Stock Set mState='IN', AuditingMan='', AuditingDate=Null "
                                         "Where ID=? and mState='AO' and Round(mPaySum,2)<=0 "
                                         "and Round(mConvertSum,2)<=0"),
                    {docId});
        StockLedger ledger(conn, switches);
        FineCodeReader fineCodes(conn, QStringLiteral("IN_StockMxSM"));
        for (const Line& line : readLines(conn, QStringLiteral("IN_StockMx"), docId, false)) {
            for (const FineCode& fc : fineCodes.of(line.id)) {
                const std::optional<StockRow> row = ledger.find(line.fabric, fc.fineCode);
                if (!row) {
                    if (broughtNothingIn(fc, switches)) continue;
                    throw Refusal{MsgGoodsLeft};
                }
                if (switches.smIsTotal) {
                    if (roundQty(fc.quantity - row->mNum) > 0) throw Refusal{MsgGoodsLeft};
                    ledger.setBack(row->id, row->nNum, row->mNum - fc.quantity);
                } else {
                    if (roundQty(fc.pieces - row->nNum) > 0) throw Refusal{MsgGoodsLeft};
                    ledger.setBack(row->id, row->nNum - fc.pieces, row->mNum - fc.quantity);
                }
            }
        }
        ledger.cleanUpZeroRows();
        return PostResult{};
    });
}

PostResult PostStockOut(platform::Connection& conn, qint64 docId, const QDate& today, const Switches& switches,
                        const QString& userName, std::optional<qint64> shownStamp) {
    return inTransaction(conn, [&] {
        requireState(readHeader(conn, QStringLiteral("Select mState From OUT_Stock Where ID=?"), docId), "IN");
        refuseChangedSinceShown(conn, QStringLiteral("OUT_Stock"), docId, shownStamp);
        changeState(conn, QStringLiteral("Update OUT_Stock Set mState='AO', ApplyMan=?, ApplyDate=? "
                                         "Where ID=? and mState='IN'"),
                    {nonNull(userName), today, docId});
        StockLedger ledger(conn, switches);
        FineCodeReader fineCodes(conn, QStringLiteral("Out_StockMxSM"));
        for (const Line& line : readLines(conn, QStringLiteral("OUT_StockMx"), docId, true)) {
            if (switches.smIsTotal) {
                // Merged stock moves the line's quantity at once, even a quantity of 0.
                const std::optional<StockRow> row = ledger.find(line.fabric, 0);
                if (!row) throw Refusal{StockNotFoundText(line.fabric, switches, 0)};
                const double rest = roundQty(row->mNum - line.quantity);
                if (rest < 0) throw Refusal{StockShortText(line.fabric, switches, 0, *row, 0, line.quantity)};
                ledger.setOut(row->id, line.fabric.Unit, row->nNum, rest, today);
                continue;
            }
            for (const FineCode& fc : fineCodes.of(line.id)) {
                const std::optional<StockRow> row = ledger.find(line.fabric, fc.fineCode);
                if (!row) throw Refusal{StockNotFoundText(line.fabric, switches, fc.fineCode)};
                const double left = roundQty(row->nNum - fc.pieces);
                if (left < 0)
                    throw Refusal{StockShortText(line.fabric, switches, fc.fineCode, *row, fc.pieces, fc.quantity)};
                // The row holds what its pieces left hold, each its fine code long:
                // a quantity a count stored at two decimals comes right here.
                ledger.setOut(row->id, line.fabric.Unit, left, roundQty(left * row->SMNum), today);
            }
        }
        ledger.cleanUpZeroRows();
        return PostResult{};
    });
}

PostResult UnpostStockOut(platform::Connection& conn, qint64 docId, const QDate& today, const Switches& switches) {
    return inTransaction(conn, [&] {
        const Header header = readHeader(
            conn, QStringLiteral("Select mState, mRecSum, mConvertSum From OUT_Stock Where ID=?"), docId);
        // A settlement line of any sign ties the document to its audit: un-audited, the
        // document could be deleted under the line, and the payment never taken back.
        refuseSettlementLines(conn, Spec(DocKind::Delivery), docId);
        refuseSettled(header, MsgDeliverySettled);
        requireState(header, "AO");
        changeState(conn, QStringLiteral("Update OUT_Stock Set mState='IN', ApplyMan='', ApplyDate=Null "
                                         "Where ID=? and mState='AO' and Round(mRecSum,2)<=0 "
                                         "and Round(mConvertSum,2)<=0"),
                    {docId});
        StockLedger ledger(conn, switches);
        FineCodeReader fineCodes(conn, QStringLiteral("Out_StockMxSM"));
        for (const Line& line : readLines(conn, QStringLiteral("OUT_StockMx"), docId, true)) {
            StockLedger::In in;
            in.sort = ledger.materialSort(line.fabric.mName, line.fabric.mSpec);
            // Back at the cost it was picked at: the sale price would leave no
            // profit on every later sale of the row.
            in.price = line.inPrice;
            if (switches.smIsTotal) {
                in.quantity = line.quantity;
                ledger.postIn(line.fabric, 0, in, today);
                continue;
            }
            for (const FineCode& fc : fineCodes.of(line.id)) {
                in.setFineCode = fc.fineCode;
                in.pieces = fc.pieces;
                in.quantity = fc.quantity;
                ledger.postIn(line.fabric, fc.fineCode, in, today);
            }
        }
        ledger.cleanUpZeroRows();
        return PostResult{};
    });
}

namespace {

// The numbers of an initial-stock row, at the decimals it is posted with.
struct InitNumbers {
    double width = 0, fineCode = 0, pieces = 0, quantity = 0, price = 0;
};

// An initial-stock row is held to what its grid takes, as a document's lines
// and rolls are at their save, whoever wrote it: each number a plain one,
// not negative and below the quantity bound as it is posted, and in fine-code
// stock its fine code times its pieces too, as a roll's. The refusal names the
// row by its number in the list (the unposted rows, oldest first, as the form
// lists them) and by its fabric. Columns of `s`: mWide 5, SMNum 11, nNum 12,
// mNum 13, Price 14.
InitNumbers initNumbers(const Statement& s, int rowNo, const Fabric& fabric, const Switches& switches) {
    const auto refuse = [&](const QString& refusal) {
        QStringList lines{refusal, QString(), QStringLiteral("品名:") + fabric.mName,
                          QStringLiteral("规格:") + fabric.mSpec};
        if (!switches.isSPJg) lines << QStringLiteral("颜色:") + fabric.mColor;
        throw Refusal{lines.join(CrLf)};
    };
    const auto read = [&](int column, const char* caption, int decimals) {
        const std::optional<double> value = s.typedNumber(column);
        const QString name = QString::fromUtf8(caption);
        if (!value) refuse(QStringLiteral("第%1行的%2必须是数字!").arg(rowNo).arg(name));
        const QString refusal = StoredNumber::Refusal(*value, decimals, name, TypedNumber::Quantity, rowNo);
        if (!refusal.isEmpty()) refuse(refusal);
        return platform::roundHalfAway(*value, decimals);
    };
    InitNumbers n;
    n.width = read(5, "幅宽", StoredNumber::QuantityDecimals);
    n.fineCode = read(11, "细码", StoredNumber::QuantityDecimals);
    n.pieces = read(12, "件数", StoredNumber::QuantityDecimals);
    // The quantity the form computes from them, as a roll's.
    if (!switches.smIsTotal) {
        const QString refusal = TypedNumber::ValueRefusal(rollQuantity(n.fineCode, n.pieces),
                                                          QStringLiteral("入库数量"), TypedNumber::Quantity, rowNo);
        if (!refusal.isEmpty()) refuse(refusal);
    }
    n.quantity = read(13, "入库数量", StoredNumber::QuantityDecimals);
    n.price = read(14, "单价", StoredNumber::PriceDecimals);
    return n;
}

}  // namespace

bool IsInitStockClosed(platform::Connection& conn) {
    return conn.scalar(QStringLiteral("Select sValue From SysDBSet Where sysKey='SHInit' Order by sValue Desc"))
               .toString()
               .trimmed() == QStringLiteral("1");
}

PostResult PostToStock(platform::Connection& conn, const QDate& today, const Switches& switches,
                       const QString& userName) {
    return inTransaction(conn, [&] {
        if (IsInitStockClosed(conn)) throw Refusal{MsgInitClosed};
        struct InitRow {
            qint64 id;
            QString sort;
            Fabric fabric;
            double fineCode, pieces, quantity, price;
        };
        // Read whole first: the rows are marked while the ledger is written, and
        // a row refused leaves every row unposted.
        std::vector<InitRow> rows;
        {
            Statement s(conn, QStringLiteral("Select ID, mSort, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, Unit, "
                                             "InUnit, SMNum, nNum, mNum, Price From SH_Init Where isIn=0 Order by ID"));
            s.bind({});
            while (s.next()) {
                InitRow r;
                r.id = s.integer(0);
                r.sort = nonNull(s.text(1));
                r.fabric = {nonNull(s.text(2)), nonNull(s.text(3)), nonNull(s.text(4)), nonNull(s.text(6)),
                            nonNull(s.text(7)), nonNull(s.text(8)), nonNull(s.text(9)), nonNull(s.text(10)), 0};
                const InitNumbers n = initNumbers(s, static_cast<int>(rows.size()) + 1, r.fabric, switches);
                r.fabric.mWide = n.width;
                r.fineCode = n.fineCode;
                r.pieces = n.pieces;
                r.quantity = n.quantity;
                r.price = n.price;
                rows.push_back(r);
            }
        }
        StockLedger ledger(conn, switches);
        Statement mark(conn, QStringLiteral("Update SH_Init Set isIn=-1, InDate=?, OPMan=? Where ID=? and isIn=0"));
        for (const InitRow& r : rows) {
            StockLedger::In in;
            in.sort = r.sort;
            in.setFineCode = r.fineCode;
            in.pieces = r.pieces;
            in.quantity = r.quantity;
            in.price = r.price;
            ledger.postIn(r.fabric, r.fineCode, in, today);
            if (mark.bind({today, nonNull(userName), r.id}).run() != 1) throw Refusal{MsgDocChanged};
        }
        PostResult result;
        result.rows = static_cast<int>(rows.size());
        return result;
    });
}

PostResult CloseInitStock(platform::Connection& conn) {
    return inTransaction(conn, [&] {
        if (conn.execute(QStringLiteral("Update SysDBSet Set sValue='1' Where sysKey='SHInit'")) == 0)
            conn.execute(QStringLiteral("Insert into SysDBSet (sysKey, sValue) values ('SHInit','1')"));
        conn.execute(QStringLiteral("Update sysMenu Set NavHidden=-1 Where MenuName='m5s1'"));
        return PostResult{};
    });
}

PostResult ApplyCountToStock(platform::Connection& conn, qint64 checkId, const QDate& today,
                             const Switches& switches, const QString& userName, std::optional<qint64> shownStamp) {
    return inTransaction(conn, [&] {
        requireState(readHeader(conn, QStringLiteral("Select mState From SH_Check Where ID=?"), checkId), "IN");
        refuseChangedSinceShown(conn, QStringLiteral("SH_Check"), checkId, shownStamp);
        changeState(conn, QStringLiteral("Update SH_Check Set mState='AO', CheckMan=?, CheckDate=? "
                                         "Where ID=? and mState='IN'"),
                    {nonNull(userName), today, checkId});
        Statement lines(conn, QStringLiteral("Select shID, CSMNum, CnNum, CmNum, CPrice From SH_CheckMx "
                                             "Where RsID=? Order by ID"));
        Statement stockFineCode(conn, QStringLiteral("Select SMNum From SH_Stock Where ID=?"));
        Statement write(conn, QStringLiteral("Update SH_Stock Set SMNum=?, nNum=?, mNum=?, Price=?, CheckDate=? "
                                             "Where ID=?"));
        struct Counted {
            qint64 stockId;
            double fineCode, pieces, quantity, price;
        };
        std::vector<Counted> counted;
        lines.bind({checkId});
        while (lines.next())
            counted.push_back({lines.integer(0), roundQty(lines.number(1)), roundQty(lines.number(2)),
                               roundQty(lines.number(3)), roundPrice(lines.number(4))});
        // Rows whose fine code the count changed, and every row counted, each
        // with the last line that named it.
        std::map<qint64, int> rekeyed, countedLine;
        for (int i = 0; i < static_cast<int>(counted.size()); ++i) {
            const Counted& c = counted[i];
            if (c.stockId <= 0) continue;
            stockFineCode.bind({c.stockId});
            if (!stockFineCode.next()) continue;  // gone since the picking: passed over
            const double before = stockFineCode.number(0);
            if (roundQty(before) != c.fineCode || rekeyed.count(c.stockId)) rekeyed[c.stockId] = i + 1;
            countedLine[c.stockId] = i + 1;
            write.bind({c.fineCode, c.pieces, c.quantity, c.price, today, c.stockId}).run();
        }
        if (counted.empty()) return PostResult{};
        StockLedger ledger(conn, switches);
        ledger.cleanUpZeroRows();
        PostResult result;
        if (switches.smIsTotal) return result;
        // A counted fine code is part of the key: two rows of one key would
        // split every later posting between them, so the counted row joins the
        // row that already holds the key.
        std::vector<std::pair<int, qint64>> byLine;
        for (const auto& [stockId, lineNo] : rekeyed) byLine.emplace_back(lineNo, stockId);
        std::sort(byLine.begin(), byLine.end());
        result.merges = mergeCountedRows(conn, switches, today, byLine, countedLine);
        return result;
    });
}

}  // namespace stock
