#pragma once
// What the payment and receipt forms and their dialogs ask of the database, and
// the content of their printouts, apart from any window.

#include "accounts/Settlement.h"
#include "stock/DocumentSave.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace accounts {

// A query with its bound values.
struct BoundSql {
    QString sql;
    QVariantList params;
};

// ---- the new-document dialog ----

// Parties that have audited documents not fully settled ("AO" or "DO").
QString OpenPartiesSql(SettleKind kind);
// The party's code: suppliers by full or short name (the first match), customers
// by full name; "" when none matches.
QString PartyCode(SettleKind kind, const QString& party);
// The sum of the open amounts of the party's "AO" and "DO" documents, summed in
// cents; `any` tells whether there was a document at all.
double OpenTotal(SettleKind kind, const QString& party, bool* any = nullptr);
// The total as the total box shows it: the program's number format with cents,
// "" for a party without documents.
QString OpenTotalText(SettleKind kind, const QString& party);
// The party's open documents for the dialog's list: the document id, number,
// audit date, total, paid (received) and discount, and the open amount mRealSum.
BoundSql OpenDocsSql(SettleKind kind, const QString& party);

// ---- lines ----

// The pick list of documents to settle: the party's "AO" and "DO" documents with
// something still open, less those already listed (ids). Columns: id, number,
// audit date, total, settled so far, open amount. The pick list runs text, so
// the party is quoted through SqlStr and the ids are whole numbers.
QString PickSql(SettleKind kind, const QString& party, const std::vector<qint64>& listed);
// The rows a picked key list becomes: link id, number and the open amount as
// TotalSum. "" when the keys hold no whole number, or anything else.
QString ImportLinesSql(SettleKind kind, const QString& keys);

// The owed box: total less discount less paid, in cents, in the program's
// number format (zero shows empty).
QString OwedText(double total, double discount, double paid);

// ---- printout ----

// One text at its place on the page, in millimetres from the top-left corner.
struct PrintText {
    double x = 0, y = 0;
    QString text;
};

// Everything a payment or receipt printout shows, in the order it is drawn.
struct SettlePrintout {
    QString docName;   // the print job: the form's caption
    QString title;     // the shop name
    QString subTitle;  // 付款单 / 收款单
    std::vector<PrintText> header;
    double tableTop = 0;         // mm
    QStringList columns;         // captions of the line columns (grid columns 3 to 7)
    std::vector<QStringList> rows;  // the lines as shown, up to the first row without ID
    QString discountTotal, paidTotal;  // the lines' sums, as the boxes show them
    QString paidCapital;               // the paid (received) sum in Chinese capitals
    QString remark;    // "备    注:" and the remark, under the table
    QString maker;     // "制单人:" and the maker
    QString auditor;   // "审核人:" and the auditor
};

// The printout of the document the form shows: `boxes` maps each header field
// name (PayCode, id, Dealer, NotPay, ...) to the text its box shows; `grid` is the
// line grid's data rows, columns 0 to 7 as shown.
SettlePrintout BuildPrintout(SettleKind kind, const QString& shopName, const QHash<QString, QString>& boxes,
                             const std::vector<QStringList>& grid);

// ---- saving ----

// Stores a payment or receipt (header and lines) in one transaction, window-free:
// saved over only while "IN" ("该付款单已审核或已被删除,不能保存!" otherwise),
// the number claimed (a typed number another document holds is refused), line
// amounts may be negative. The header's paid (received) and discount sums are
// computed from the lines it stores, in cents, in the same transaction; sums
// given in the value's header are not kept. Saving never touches the settled
// documents.
stock::SaveResult SaveSettleDoc(platform::Connection& conn, SettleKind kind, const framework::DocumentValue& value,
                                const QDate& today);

// The header boxes' captions by field name.
QString BoxCaption(SettleKind kind, const QString& field);

}  // namespace accounts
