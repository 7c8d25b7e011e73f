/*
 * Moves payments and receipts between unaudited and audited and carries their line amounts onto
 * the stock documents they settle. ApplySettlement and UnapplySettlement share one path: inside a
 * transaction they first change the header's state, then PostLines sums the lines through
 * ReadLines, checks each document through ReadDoc and stores it with WriteDoc. A refusal travels
 * back as a text, and the commit is reached only when that text is empty. Amounts are compared and
 * added as whole cents, and a document's state is derived from its sums. The id helpers at the end
 * serve the queries built elsewhere.
 */
#include "accounts/Settlement.h"

#include "core/StoredNumber.h"
#include "core/TypedNumber.h"
#include "platform/Connection.h"
#include "platform/DecimalText.h"
#include "platform/Recordset.h"
#include "stock/EditStamp.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <optional>

namespace accounts {

// Both tables are filled by position, so a new member of SettleNames needs its value at the same
// place in each. They are static, so callers may keep the returned reference. Column names can
// differ between header and document: a receipt names its party CusName, the stock document
// Customer.
const SettleNames& Names(SettleKind kind) {
    static const SettleNames pay{
        "MM_PayAccount", "MM_PayAccountMx", "PayCode", "PayDate", "Supplier", "spCode", "mPaySum", "InSkID",
        "MD", "IN_Stock", "Supplier", "AuditingDate", QStringLiteral("入库单"), QStringLiteral("付款单"),
        QStringLiteral("付款单"), QStringLiteral("实付金额"), QStringLiteral("折扣金额")};
    static const SettleNames rec{
        "MM_RecAccount", "MM_RecAccountMx", "RecCode", "RecDate", "CusName", "CusCode", "mRecSum", "OutID",
        "MR", "OUT_Stock", "Customer", "ApplyDate", QStringLiteral("出货单"), QStringLiteral("收款单"),
        QStringLiteral("应收管理"), QStringLiteral("实收金额"), QStringLiteral("折让金额")};
    return kind == SettleKind::Payment ? pay : rec;
}

// llround removes the binary residue of the multiplication: 19.99 * 100 is slightly below 1999 as
// a double, and cutting it off would lose a cent.
long long Cents(double amount) { return std::llround(platform::roundHalfAway(amount, 2) * 100.0); }

// ReadLines, ReadDoc and MismatchedLines ask this before calling Cents, as llround has no defined
// result for a value too large for its type.
bool FitsCents(double amount) {
    return StoredNumber::Refusal(amount, StoredNumber::AmountDecimals, QString(), TypedNumber::SignedAmount).isEmpty();
}

namespace {

QString StateOfCents(long long total, long long paid, long long discount) {
    // The order of the tests matters: without a positive paid sum the state stays AO, even if the
    // discount covers the total. With a total of 10000 cents, 6000 paid and 1000 discount give DO,
    // while 9000 and 1000 give KO.
    if (paid <= 0) return QStringLiteral("AO");
    if (total > paid + discount) return QStringLiteral("DO");
    return QStringLiteral("KO");
}

double FromCents(long long cents) { return static_cast<double>(cents) / 100.0; }

QString Money(long long cents) {
    QString text = QString::number(FromCents(cents), 'f', 2);
    // Shortens amounts for messages: 1200 cents read 12, 1250 read 12.5 and 1205 read 12.05. The
    // second test must stay an alternative, or a whole amount such as 10.00 would lose a digit of
    // its own.
    if (text.endsWith(QLatin1String(".00"))) text.chop(3);
    else if (text.endsWith(u'0')) text.chop(1);
    return text;
}

double CellNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().remove(u',').toDouble(&ok);
    return ok ? v : 0.0;
}

// The stored lines of a document, summed per settled document in line order.
struct DocSums {
    QString number;      // mPNo as the line names it
    long long paid = 0;  // cents
    long long discount = 0;
    // Counts unusable lines as well, so PostLines notices a repeated document whatever its amounts
    // are.
    int lines = 0;
    bool outOfRange = false;  // a line's amount is past the bound of money
    QString notNumber;        // the first line amount stored as a text that is no number: "实付金额“abc”"
};

// The map sorts by id, so order is kept beside it to let PostLines work, and report its first
// refusal, in the sequence of the lines.
struct Lines {
    std::vector<qint64> order;  // settled documents in the order of their first line
    std::map<qint64, DocSums> sums;
};

// A stored amount: a number, or a text that reads as one under the rule of typed
// numbers (blank and Null are 0). A text that is no number has no value: read
// as 0 it would post nothing and still let the audit through.
std::optional<double> StoredAmount(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QString) return TypedNumber::Parse(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    // No value is returned rather than 0, so that ReadLines can tell an unreadable amount from an
    // empty one.
    if (!ok) return std::nullopt;
    return d;
}

Lines ReadLines(platform::Connection& conn, const SettleNames& n, qint64 id) {
    platform::Recordset rs;
    rs.open(QStringLiteral("Select %1,mPNo,RealSum,ConvertSum From %2 Where RsID=? Order By mPNo,ID")
                .arg(n.linkField, n.lines),
            conn, {id});
    Lines out;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 doc = rs.value(0).toLongLong();
        // try_emplace creates the entry at a document's first line and finds it again later, so
        // number comes from the first line while amounts accumulate.
        auto [it, added] = out.sums.try_emplace(doc);
        if (added) {
            out.order.push_back(doc);
            it->second.number = rs.text(QStringLiteral("mPNo"));
        }
        ++it->second.lines;
        const QVariant paidValue = rs.value(QStringLiteral("RealSum"));
        const QVariant discountValue = rs.value(QStringLiteral("ConvertSum"));
        const std::optional<double> paidAmount = StoredAmount(paidValue);
        const std::optional<double> discountAmount = StoredAmount(discountValue);
        if (!paidAmount || !discountAmount) {
            // Only the first unreadable amount is kept, and the paid amount is named if both are
            // bad. The line adds nothing to the sums, which are then incomplete: a caller must
            // look at notNumber and outOfRange before using them.
            if (it->second.notNumber.isEmpty())
                it->second.notNumber = paidAmount ? QStringLiteral("%1“%2”").arg(n.discountWord, discountValue.toString())
                                                  : QStringLiteral("%1“%2”").arg(n.paidWord, paidValue.toString());
            continue;
        }
        const double paid = *paidAmount, discount = *discountAmount;
        if (!FitsCents(paid) || !FitsCents(discount)) {
            it->second.outOfRange = true;
        } else {
            it->second.paid += Cents(paid);
            it->second.discount += Cents(discount);
        }
    }
    return out;
}

// Why the header's state could not change: gone, or the state it holds now.
QString HeaderRefusal(platform::Connection& conn, const SettleNames& n, qint64 id, bool isApply) {
    // Asked after an update matched no row. An invalid value means the header is gone; otherwise
    // its state was not the one the update required.
    const QVariant state = conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(n.header), {id});
    if (!state.isValid()) return QStringLiteral("该%1已被删除,请刷新后再操作!").arg(n.word);
    if (isApply) return QStringLiteral("该%1已审核,不能重复审核!").arg(n.word);
    return QStringLiteral("该%1未审核,不能反审!").arg(n.word);
}

struct StoredDoc {
    bool found = false;
    QString number, party, state;
    long long total = 0, paid = 0, discount = 0;
    bool outOfRange = false;  // a stored sum is no number or past the bound of money
};

StoredDoc ReadDoc(platform::Connection& conn, const SettleNames& n, qint64 docId) {
    platform::Recordset rs;
    rs.open(QStringLiteral("Select mPNo,%1,mState,mTotal,%2,mConvertSum From %3 Where ID=?")
                .arg(n.docParty, n.sumField, n.docTable),
            conn, {docId});
    StoredDoc d;
    if (rs.eof()) return d;
    d.found = true;
    d.number = rs.text(QStringLiteral("mPNo"));
    d.party = rs.text(n.docParty);
    // Upper-cased once here, so PostLines can compare states exactly.
    d.state = rs.text(QStringLiteral("mState")).toUpper();
    const double total = rs.number(QStringLiteral("mTotal"));
    const double paid = rs.number(n.sumField);
    const double discount = rs.number(QStringLiteral("mConvertSum"));
    // Returning early leaves the three cent fields at 0. They must not be used, least of all
    // written back, while outOfRange is set.
    d.outOfRange = !FitsCents(total) || !FitsCents(paid) || !FitsCents(discount);
    if (d.outOfRange) return d;
    d.total = Cents(total);
    d.paid = Cents(paid);
    d.discount = Cents(discount);
    return d;
}

void WriteDoc(platform::Connection& conn, const SettleNames& n, qint64 docId, const StoredDoc& d) {
    // The state follows from the new sums and d.state is ignored, so an undone settlement moves a
    // document back by itself: total 10000 cents, paid lowered from 10000 to 6000, turns KO into
    // DO.
    conn.execute(QStringLiteral("Update %1 Set %2=?,mConvertSum=?,mState=? Where ID=?").arg(n.docTable, n.sumField),
                 {FromCents(d.paid), FromCents(d.discount), StateOfCents(d.total, d.paid, d.discount), docId});
}

// Posts the lines onto their documents: sign +1 adds (audit), -1 subtracts.
// Returns the refusal, or "" when every document took its amounts.
QString PostLines(platform::Connection& conn, const SettleNames& n, qint64 id, int sign) {
    const Lines lines = ReadLines(conn, n, id);
    const QString party = conn.scalar(QStringLiteral("Select %1 From %2 Where ID=?").arg(n.partyField, n.header), {id})
                              .toString();
    const QString action = sign > 0 ? QStringLiteral("审核") : QStringLiteral("反审");
    // Documents are written one after another, so a refusal at the third comes after two were
    // already updated. The caller therefore must not commit when a text is returned.
    for (qint64 docId : lines.order) {
        const DocSums& s = lines.sums.at(docId);
        const QString who = QStringLiteral("%1:%2").arg(n.docWord, s.number);
        // Repeats are refused for an audit only. When undoing, the summed amounts of the repeated
        // lines are taken off together.
        if (sign > 0 && s.lines > 1)
            return QStringLiteral("%1在本%2中出现了%3次,不能%4!").arg(who, n.word).arg(s.lines).arg(action);
        if (!s.notNumber.isEmpty()) return QStringLiteral("%1的%2不是数字,不能%3!").arg(who, s.notNumber, action);
        if (s.outOfRange) return QStringLiteral("%1的本次结算金额超出范围,不能%2!").arg(who, action);
        StoredDoc d = ReadDoc(conn, n, docId);
        if (!d.found) return QStringLiteral("%1已被删除,不能%2!").arg(who, action);
        if (d.outOfRange) return QStringLiteral("%1的金额超出范围,不能%2!").arg(who, action);
        if (d.state == QLatin1String("IN")) return QStringLiteral("%1已反审为未审核,不能%2!").arg(who, action);
        // The id alone is not enough: the document must still carry the number on the line and the
        // party in the header, ignoring case, or the amounts would land on something else.
        if (d.number.compare(s.number, Qt::CaseInsensitive) != 0 ||
            d.party.compare(party, Qt::CaseInsensitive) != 0)
            return QStringLiteral("%1已被修改,不能%2!").arg(who, action);
        if (sign > 0) {
            // With total 10000, paid 3000 and discount 500 cents, 6500 are open: a line of 6500
            // passes and one of 6501 is refused. Paid and discount count together.
            const long long open = d.total - d.paid - d.discount;
            if (s.paid + s.discount > open)
                return QStringLiteral("%1本次结算%2,超过未结金额%3,不能审核!")
                    .arg(who, Money(s.paid + s.discount), Money(open));
        } else if (d.state != QLatin1String("AO") && d.state != QLatin1String("DO") &&
                   d.state != QLatin1String("KO")) {
            return QStringLiteral("%1已被修改,不能%2!").arg(who, action);
        }
        // With sign +1 a line of 2000 cents takes a paid sum of 3000 to 5000; with -1 it returns
        // from 5000 to 3000.
        d.paid += sign * s.paid;
        d.discount += sign * s.discount;
        WriteDoc(conn, n, docId, d);
    }
    return QString();
}

}  // namespace

QString SettledState(double total, double paid, double discount) {
    return StateOfCents(Cents(total), Cents(paid), Cents(discount));
}

QString MismatchedLines(const std::vector<LineCells>& lines) {
    QStringList listed;
    for (const LineCells& l : lines) {
        // Comparing cents avoids false alarms: as doubles 0.1 + 0.2 differs from 0.3, as cents 10
        // + 20 equals 30. A line with an amount out of range is listed too, and an empty result
        // means that all lines agree.
        const double discount = CellNumber(l.discount), paid = CellNumber(l.paid);
        const double due = CellNumber(l.due);
        if (FitsCents(discount) && FitsCents(paid) && FitsCents(due) &&
            Cents(discount) + Cents(paid) == Cents(due))
            continue;
        listed << QStringLiteral("第%1行,入库单:%2:应付:%3;折扣:%4;实付:%5 与实付不符")
                      .arg(l.row)
                      .arg(l.docNo, l.due, l.discount, l.paid);
    }
    return listed.join(QStringLiteral("\r\n"));
}

SettleResult ApplySettlement(platform::Connection& conn, SettleKind kind, qint64 id, const QDate& today,
                             const QString& auditor, std::optional<qint64> shownStamp) {
    const SettleNames& n = Names(kind);
    platform::Transaction tx(conn);
    // Stored again since the caller showed it: the lines would post figures it never saw.
    const QString changed = stock::ChangedSinceRead(conn, n.header, id, shownStamp);
    if (!changed.isEmpty()) return {false, changed};
    // Taking the state first claims the document: a second workstation waits for
    // this transaction and then finds it audited.
    const int claimed = conn.execute(
        QStringLiteral("Update %1 Set mState='AO',ApplyDate=?,ApplyMan=? Where ID=? And mState='IN'").arg(n.header),
        {today, auditor, id});
    // No row changed means the header was missing or no longer IN, and nothing has been posted
    // yet.
    if (claimed == 0) return {false, HeaderRefusal(conn, n, id, true)};
    const QString refusal = PostLines(conn, n, id, +1);
    if (!refusal.isEmpty()) return {false, refusal};
    // The new state and the posted amounts become permanent together, so an audited header without
    // its postings cannot be stored.
    tx.commit();
    return {true, {}};
}

SettleResult UnapplySettlement(platform::Connection& conn, SettleKind kind, qint64 id) {
    const SettleNames& n = Names(kind);
    platform::Transaction tx(conn);
    // The condition on AO keeps amounts from being subtracted twice: a second call finds the
    // header IN and stops before PostLines.
    const int claimed = conn.execute(
        QStringLiteral("Update %1 Set mState='IN',ApplyDate=Null,ApplyMan='' Where ID=? And mState='AO'").arg(n.header),
        {id});
    if (claimed == 0) return {false, HeaderRefusal(conn, n, id, false)};
    const QString refusal = PostLines(conn, n, id, -1);
    if (!refusal.isEmpty()) return {false, refusal};
    tx.commit();
    return {true, {}};
}

SettleResult DeleteSettleDoc(platform::Connection& conn, SettleKind kind, qint64 id) {
    const SettleNames& n = Names(kind);
    platform::Transaction tx(conn);
    // The state is tested within the delete itself, leaving no gap between check and removal. An
    // IN document has nothing posted, so no stock document needs correcting.
    const int deleted = conn.execute(QStringLiteral("Delete From %1 Where ID=? And mState='IN'").arg(n.header), {id});
    if (deleted == 0) {
        const QVariant state = conn.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(n.header), {id});
        if (!state.isValid()) return {false, QStringLiteral("该%1已被删除,请刷新后再操作!").arg(n.word)};
        return {false, QStringLiteral("该%1已审核,不能删除!").arg(n.word)};
    }
    // Runs only once the header is gone, so a refused delete leaves the lines in place.
    conn.execute(QStringLiteral("Delete From %1 Where RsID=?").arg(n.lines), {id});
    tx.commit();
    return {true, {}};
}

std::vector<qint64> WholeIds(const QString& keys) {
    // Fifteen digits always fit a qint64, so toLongLong below cannot overflow.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,15}$"));
    std::vector<qint64> ids;
    for (QString key : keys.split(QRegularExpression(QStringLiteral("[/,]")), Qt::SkipEmptyParts)) {
        key = key.trimmed();
        if (key.isEmpty()) continue;
        // One bad key voids the whole list instead of being skipped: "12/15, 18" gives 12, 15 and
        // 18, but "12/a" gives nothing. A key of 0 is merely dropped, and repeated keys are kept.
        if (!whole.match(key).hasMatch()) return {};
        const qint64 id = key.toLongLong();
        if (id > 0) ids.push_back(id);
    }
    return ids;
}

// The result holds digits and commas, so it can stand unquoted in SQL. An empty vector gives an
// empty text, which callers have to rule out before writing "in (...)".
QString IdList(const std::vector<qint64>& ids) {
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    return parts.join(u',');
}

}  // namespace accounts
