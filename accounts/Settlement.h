#pragma once
// Payments to suppliers and receipts from customers settle audited purchase and
// delivery documents. The two kinds are twins that differ only in their tables
// and words; SettleKind picks one and every routine here serves both.
//
// Amounts are kept in cents while they are compared and summed, so a settlement
// never drifts by the odd hundredth that double sums collect.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace platform {
class Connection;
}

namespace accounts {

enum class SettleKind { Payment, Receipt };

// The names of one kind: its own tables and fields and those of the documents
// it settles.
struct SettleNames {
    QString header;      // MM_PayAccount
    QString lines;       // MM_PayAccountMx
    QString codeField;   // PayCode
    QString dateField;   // PayDate
    QString partyField;  // Supplier
    QString partyCodeField;  // spCode
    QString sumField;    // mPaySum (on the header and on the settled document)
    QString linkField;   // InSkID
    QString prefix;      // MD
    QString docTable;    // IN_Stock
    QString docParty;    // Supplier
    QString docDate;     // AuditingDate: the date the open-document lists show
    QString docWord;     // 入库单
    QString word;        // 付款单 / 收款单: the document in messages
    QString caption;     // the form's caption: 付款单 / 应收管理
    QString paidWord;    // the line's paid column: 实付金额 / 实收金额
    QString discountWord;  // the line's discount column: 折扣金额 / 折让金额
};
const SettleNames& Names(SettleKind kind);

// An amount in whole cents, rounded half away from zero. Only for amounts that
// FitsCents: past them the cents leave 64 bits.
long long Cents(double amount);
// True for a finite amount within the bound of money (TypedNumber::AmountLimit),
// at cents as well: 999999999999.995 would be a whole 10^12 in cents.
bool FitsCents(double amount);

// The state a settled document takes from its stored sums: "AO" while nothing
// is paid, "DO" while part of its total is open, "KO" once paid and discount
// reach the total.
QString SettledState(double total, double paid, double discount);

// One line of the shown grid for the line check: the cells as shown.
struct LineCells {
    int row = 0;
    QString docNo, due, discount, paid;
};
// The lines whose discount plus paid amount is not the amount due, compared in
// cents, one message line each, joined by CR LF; "" when all agree.
QString MismatchedLines(const std::vector<LineCells>& lines);

// What a settlement routine did: done, or refused with the reason for the user.
struct SettleResult {
    bool done = false;
    QString message;
    explicit operator bool() const { return done; }
};

// Audits a payment or receipt: in one transaction its state goes from "IN" to
// "AO" with the auditor and date, and every stored line adds its paid amount and
// discount to the document it settles, whose state then follows its sums.
// Refused, with nothing changed, when the document is not "IN" any more, when a
// line names a document that is gone, not audited, no longer the one picked, or
// named twice, when a line settles more than is still open on it, or when a
// line's stored amount is a text that is no number (a blank one is 0).
// `shownStamp` is the edit stamp of the document as the caller shows it: one
// stored again since is refused with stock::MsgDocChanged before anything is
// written (none given: not compared).
// Database failures throw platform::DbError after the rollback.
SettleResult ApplySettlement(platform::Connection& conn, SettleKind kind, qint64 id, const QDate& today,
                             const QString& auditor, std::optional<qint64> shownStamp = std::nullopt);
// Takes an audit back: "AO" to "IN", the auditor and date emptied, and every
// line's amounts subtracted from its document again, whose state follows its
// sums. Refused, with nothing changed, when the document is not "AO", a
// settled document is gone, back to "IN" or no longer the one that was settled,
// or a line's stored amount is a text that is no number. It takes back what
// the audit posted, whatever the caller shows.
SettleResult UnapplySettlement(platform::Connection& conn, SettleKind kind, qint64 id);

// Deletes a document in "IN" with its lines, in one transaction.
SettleResult DeleteSettleDoc(platform::Connection& conn, SettleKind kind, qint64 id);

// Whole positive numbers from a list of keys joined by "/" or ","; empty when
// any key is not one (a key list from outside never reaches SQL as text).
std::vector<qint64> WholeIds(const QString& keys);
// The ids as "12,15,20".
QString IdList(const std::vector<qint64>& ids);

}  // namespace accounts
