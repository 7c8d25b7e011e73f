/*
 * Looks up and writes SH_Stock rows for the postings, by a key whose fields depend on the two
 * switches. A posting builds a StockLedger, finds a row by key or lets postIn do so, then writes
 * the new figures back by the row's ID. Numbers are rounded to their stored decimals before they
 * are written, so sums don't drift and key comparisons stay exact. No transaction is opened here:
 * the caller's one makes a lookup and the write that follows it a single step.
 */
#include "stock/StockLedger.h"

#include "core/Globals.h"
#include "platform/Connection.h"
#include "platform/DecimalText.h"

#include <QStringList>

namespace stock {

Switches Switches::current() { return {SMIsTotal, IsSPJg}; }

double roundQty(double value) { return platform::roundHalfAway(value, 3); }
double roundPricingQty(double value) { return platform::roundHalfAway(value, 4); }
double roundPrice(double value) { return platform::roundHalfAway(value, 4); }
double roundAmount(double value) { return platform::roundHalfAway(value, 2); }
// Both factors are rounded before they are multiplied, which can change the last digit: 12.3456 by
// 3 gives 12.346 * 3 = 37.038, not 37.037.
double rollQuantity(double length, double pieces) { return roundQty(roundQty(length) * roundQty(pieces)); }

QString plainNumber(double value) {
    const platform::DecimalDigits d = platform::decimalDigits(platform::roundHalfAway(value, 6));
    QString text = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (!d.fraction.isEmpty()) text += u'.' + d.fraction;
    // A value such as -0.0000001 rounds to zero and must not show as "-0".
    if (d.negative && text != QStringLiteral("0")) text.prepend(u'-');
    return text;
}

namespace {

// One text of the key: Null reads as empty text, and letters compare without
// regard to case as the column's NOCASE does (ASCII only, like lower()). The
// key index holds these very expressions, so a lookup stays a search.
QString keyText(const char* field) {
    return QStringLiteral("IfNull(lower(%1),'')=IfNull(lower(?),'')").arg(QLatin1String(field));
}

}  // namespace

// Whoever uses this text must bind in the same order: five values first, then colour and dye lot
// at 6 and 7 if present, then the fine code at 8, or at 6 under half-processing. Width and fine
// code are compared as plain numbers, so bind them rounded.
QString stockKeyCondition(const Switches& switches) {
    QStringList terms{keyText("mName"), keyText("mSpec"), QStringLiteral("mWide=?"), keyText("MDNo"),
                      keyText("CFNo")};
    if (!switches.isSPJg) terms << keyText("mColor") << keyText("GHNo");
    if (!switches.smIsTotal) terms << QStringLiteral("SMNum=?");
    return terms.join(QStringLiteral(" and "));
}

StockLedger::StockLedger(platform::Connection& conn, Switches switches) : conn_(conn), switches_(switches) {}
StockLedger::~StockLedger() = default;

Statement& StockLedger::statement(std::unique_ptr<Statement>& slot, const QString& sql) {
    // The text counts only on the first call for a slot, so a slot must be given the same SQL each
    // time. The key condition meets this because switches_ keeps its value from construction.
    if (!slot) slot = std::make_unique<Statement>(conn_, sql);
    return *slot;
}

std::optional<StockRow> StockLedger::find(const Fabric& f, double fineCode) {
    // The key index holds the rows of one key in ID order, so the first is the lowest.
    Statement& s = statement(find_, QStringLiteral("Select ID, SMNum, nNum, mNum From SH_Stock Where ") +
                                         stockKeyCondition(switches_) + QStringLiteral(" Order by ID Limit 1"));
    s.bind({f.mName, f.mSpec, roundQty(f.mWide), f.MDNo, f.CFNo});
    int i = 6;
    if (!switches_.isSPJg) {
        s.bindAt(i++, f.mColor);
        s.bindAt(i++, f.GHNo);
    }
    if (!switches_.smIsTotal) s.bindAt(i++, roundQty(fineCode));
    if (!s.next()) return std::nullopt;
    return StockRow{s.integer(0), s.number(1), s.number(2), s.number(3)};
}

std::optional<QString> StockLedger::materialSort(const QString& name, const QString& spec) {
    // The zero character keeps "ab" + "c" apart from "a" + "bc".
    const QString cacheKey = name + QChar(0) + spec;
    const auto cached = sorts_.constFind(cacheKey);
    if (cached != sorts_.constEnd()) return *cached;
    Statement& s = statement(material_, QStringLiteral(
        "Select mSort From BS_Material Where mName=? and mSpec=? Order by ID Limit 1"));
    s.bind({name, spec});
    std::optional<QString> sort;
    if (s.next()) sort = s.text(0);
    // A missing record is remembered too, so a fabric added later goes unnoticed by this ledger.
    sorts_.insert(cacheKey, sort);
    return sort;
}

void StockLedger::postIn(const Fabric& f, double keyFineCode, const In& in, const QDate& today) {
    const std::optional<StockRow> row = find(f, keyFineCode);
    if (!row) {
        Statement& s = statement(insert_, QStringLiteral(
            "Insert into SH_Stock (mSort, mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, Unit, "
            "Price, InUnit, mNum, LastInDate) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        s.bind({in.sort.value_or(QString()), f.mName, f.mSpec, f.mColor, roundQty(f.mWide), f.MDNo, f.CFNo, f.GHNo,
                roundQty(in.setFineCode.value_or(0)), roundQty(in.pieces), f.Unit, roundPrice(in.price), f.InUnit,
                roundQty(in.quantity), today});
        s.run();
        return;
    }
    // The match ignores case, so the key texts are rewritten as this posting spells them. Pieces
    // and quantity add up, while the price is replaced, not averaged.
    Statement& s = statement(updateIn_, QStringLiteral(
        "Update SH_Stock Set mSort=IfNull(?, mSort), mName=?, mSpec=?, mColor=?, mWide=?, MDNo=?, CFNo=?, GHNo=?, Unit=?, "
        "InUnit=?, SMNum=?, nNum=?, mNum=?, Price=?, LastInDate=? Where ID=?"));
    // No category (the fabric has no record): a null keeps the stored one.
    s.bind({in.sort ? QVariant(*in.sort) : QVariant(), f.mName, f.mSpec, f.mColor, roundQty(f.mWide), f.MDNo,
            f.CFNo, f.GHNo, f.Unit, f.InUnit, roundQty(in.setFineCode.value_or(row->SMNum)),
            roundQty(row->nNum + in.pieces), roundQty(row->mNum + in.quantity), roundPrice(in.price), today,
            row->id});
    s.run();
}

// Pieces and quantity are the new totals of the row, not the amounts taken.
void StockLedger::setOut(qint64 id, const QString& unit, double pieces, double quantity, const QDate& today) {
    statement(updateOut_, QStringLiteral("Update SH_Stock Set Unit=?, nNum=?, mNum=?, LastOutDate=? Where ID=?"))
        .bind({unit, roundQty(pieces), roundQty(quantity), today, id})
        .run();
}

void StockLedger::setBack(qint64 id, double pieces, double quantity) {
    statement(updateBack_, QStringLiteral("Update SH_Stock Set nNum=?, mNum=? Where ID=?"))
        .bind({roundQty(pieces), roundQty(quantity), id})
        .run();
}

// Pieces play no part: a row of 2 pieces and quantity 0 goes, while one of quantity -0.001 stays.
int StockLedger::cleanUpZeroRows() {
    // A range on the quantity index: every row whose quantity reads 0 at three decimals.
    return statement(cleanUp_, QStringLiteral("Delete From SH_Stock Where mNum>-0.0005 and mNum<0.0005"))
        .bind({})
        .run();
}

}  // namespace stock
