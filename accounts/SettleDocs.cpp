/*
 * Supplies the payment and receipt forms with their queries, totals, save call and printout
 * content, without touching a window. Names(kind) provides the table and column names, so the same
 * SQL templates serve purchases and sales. The new-document dialog uses the open-party, code,
 * total and document functions; PickSql and ImportLinesSql work as a pair, the first listing
 * documents and the second turning the picked keys into lines. Money is added and subtracted in
 * whole cents in the C++ code, while the open amounts inside the queries are worked out by the
 * database.
 */
#include "accounts/SettleDocs.h"

#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

namespace accounts {

namespace {

bool IsPayment(SettleKind kind) { return kind == SettleKind::Payment; }

// Reads a grid cell as shown, with thousands commas: "1,234.50" gives 1234.5. An empty or
// unreadable cell counts as 0.
double CellNumber(const QString& text) {
    bool ok = false;
    const double v = QString(text).remove(u',').trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

QString CentsText(long long cents) { return Module1::FormatNum(static_cast<double>(cents) / 100.0, 2); }

}  // namespace

QString OpenPartiesSql(SettleKind kind) {
    const SettleNames& n = Names(kind);
    // Parties are chosen by document state alone, not by amount, so one whose documents in AO or
    // DO have nothing left open is still listed.
    return QStringLiteral("Select Distinct %1 from %2 where mState in ('AO','DO') Order By %1").arg(n.docParty, n.docTable);
}

QString PartyCode(SettleKind kind, const QString& party) {
    // The same text is bound twice, once for each name column. Ordering by ID puts the supplier
    // with the lowest ID first when several match.
    if (IsPayment(kind))
        return ModSub::GetSQLValue(
            QStringLiteral("Select spCode from BS_Supplier where spName=? or spForShort=? Order By ID"), {party, party});
    return ModSub::GetSQLValue(QStringLiteral("Select CusCode from BS_Customer where CusName=? Order By ID"), {party});
}

double OpenTotal(SettleKind kind, const QString& party, bool* any) {
    const SettleNames& n = Names(kind);
    platform::Recordset rs;
    rs.open(QStringLiteral("Select mTotal,%1,mConvertSum From %2 Where mState in ('AO','DO') And %3=?")
                .arg(n.sumField, n.docTable, n.docParty),
            Conn, {party});
    // Each amount becomes cents before the subtraction, so binary fractions cannot pile up over
    // many rows. A document of 100.10 with 30.05 settled and 0.05 discount adds 10010 - 3005 - 5 =
    // 7000 cents; one settled beyond its total lowers the sum.
    long long cents = 0;
    if (any) *any = rs.recordCount() > 0;
    for (; !rs.eof(); rs.moveNext())
        cents += Cents(rs.number(QStringLiteral("mTotal"))) - Cents(rs.number(n.sumField)) -
                 Cents(rs.number(QStringLiteral("mConvertSum")));
    return static_cast<double>(cents) / 100.0;
}

QString OpenTotalText(SettleKind kind, const QString& party) {
    bool any = false;
    const double total = OpenTotal(kind, party, &any);
    if (!any) return QString();
    // Zero is written out because the number format shows it as empty, and an empty text already
    // stands for a party without documents.
    return total == 0 ? QStringLiteral("0") : Module1::FormatNum(total, 2);
}

BoundSql OpenDocsSql(SettleKind kind, const QString& party) {
    const SettleNames& n = Names(kind);
    return {QStringLiteral("Select ID,mPNo,%1,mTotal,%2,mConvertSum,(mTotal-%2-mConvertSum) as mRealSum From %3 "
                           "Where mState in ('AO','DO') And %4=? Order By %1,mPNo")
                .arg(n.docDate, n.sumField, n.docTable, n.docParty),
            {party}};
}

QString PickSql(SettleKind kind, const QString& party, const std::vector<qint64>& listed) {
    const SettleNames& n = Names(kind);
    // All five values go into one arg call, which replaces in a single pass, so a party name
    // containing "%1" stays as it is. Chained calls would substitute inside the name. The last
    // condition also drops documents whose open amount is zero or negative.
    QString sql = QStringLiteral("Select id,mPNo,%1,mTotal,(%2+mConvertSum) as mSettled,(mTotal-%2-mConvertSum) as "
                                 "mRealSum From %3 Where %4=%5 And mState in ('AO','DO') And (mTotal-%2-mConvertSum)>0")
                      .arg(n.docDate, n.sumField, n.docTable, n.docParty, Module1::SqlStr(party));
    // Appended only when there are ids, since "not in ()" is not valid SQL, and formatted apart so
    // that the party text above is not scanned for place markers.
    if (!listed.empty()) sql += QStringLiteral(" And id not in (%1)").arg(IdList(listed));
    return sql;
}

QString ImportLinesSql(SettleKind kind, const QString& keys) {
    const std::vector<qint64> ids = WholeIds(keys);
    // An empty list here means nothing usable was picked or one key was malformed; the caller gets
    // no query rather than one with an empty "in ()".
    if (ids.empty()) return QString();
    const SettleNames& n = Names(kind);
    return QStringLiteral("Select id as %1,mPNo,(mTotal-%2-mConvertSum) as TotalSum From %3 Where id in (%4) "
                          "Order By mPNo")
        .arg(n.linkField, n.sumField, n.docTable, IdList(ids));
}

QString OwedText(double total, double discount, double paid) {
    // Total 100, discount 5 and paid 60 leave 10000 - 500 - 6000 = 3500 cents. Overpaying gives a
    // negative amount.
    return CentsText(Cents(total) - Cents(discount) - Cents(paid));
}

stock::SaveResult SaveSettleDoc(platform::Connection& conn, SettleKind kind, const framework::DocumentValue& value,
                                const QDate& today) {
    const SettleNames& n = Names(kind);
    // The fields are set by position, so this list depends on the member order of DocumentTables.
    stock::DocumentTables tables{n.header, n.lines, QString(), QString(), n.codeField, n.prefix, true, false, {}};
    // The header's paid and discount sums are those of the lines as stored:
    // whatever sums the caller's header holds are not kept.
    tables.totals = {{n.sumField, QStringLiteral("RealSum"), BoxCaption(kind, n.sumField)},
                     {QStringLiteral("mConvertSum"), QStringLiteral("ConvertSum"), BoxCaption(kind, "mConvertSum")}};
    return stock::SaveDocumentValue(conn, tables, value, today, [&n](platform::Connection& c, qint64 id) {
        // A header that no longer exists yields an empty state, which is not IN either, so deleted
        // and audited documents are refused by the same test. The captured n refers to a static
        // object in Names and cannot dangle.
        const QString state = c.scalar(QStringLiteral("Select mState From %1 Where ID=?").arg(n.header), {id}).toString();
        if (state.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0) return QString();
        return QStringLiteral("该%1已审核或已被删除,不能保存!").arg(n.word);
    });
}

QString BoxCaption(SettleKind kind, const QString& field) {
    static const QHash<QString, QString> pay = {
        {"PayCode", "付款单号:"}, {"id", "     No.:"},     {"PayDate", "付款日期:"},   {"Supplier", " 供应商:"},
        {"Dealer", "经 手 人:"},  {"mTotalSum", "应付总额:"}, {"mConvertSum", "折扣金额:"}, {"mPaySum", "付款金额:"},
        {"NotPay", "欠款金额:"},  {"Bank", "开户银行:"},    {"AccountName", "  帐户名:"}, {"BankAccount", "银行账号:"},
        {"Remark", "备    注:"},  {"MakeDate", "制单日期:"},  {"ApplyDate", "审核日期:"},  {"spCode", "供应商号:"},
        {"MakeMan", "制单人:"},   {"ApplyMan", "审核人:"},
    };
    static const QHash<QString, QString> rec = {
        {"RecCode", "收款单号:"},        {"id", "     No.:"},    {"RecDate", "收款日期:"},
        {"CusName", "    客户:"},        {"Dealer", "经 手 人:"}, {"mTotalSum", "应收总额(RMB):"},
        {"mConvertSum", "折让金额:"},    {"mRecSum", "本次收款(RMB):"}, {"NotRec", "余款金额:"},
        {"Remark", "备    注:"},         {"MakeDate", "制单日期:"}, {"ApplyDate", "审核日期:"},
        {"CusCode", "客户编号:"},        {"MakeMan", "制单人:"},   {"ApplyMan", "审核人:"},
    };
    // A field without an entry gives an empty caption, not an error, so a misspelt name prints its
    // value with no label.
    return (IsPayment(kind) ? pay : rec).value(field);
}

SettlePrintout BuildPrintout(SettleKind kind, const QString& shopName, const QHash<QString, QString>& boxes,
                             const std::vector<QStringList>& grid) {
    const SettleNames& n = Names(kind);
    SettlePrintout p;
    p.docName = n.caption;
    p.title = shopName;
    p.subTitle = n.word;
    // Spaces are stripped from the caption only, as they pad it for the screen; the value keeps
    // its own. A field missing from boxes prints its caption alone.
    auto put = [&](double x, double y, const QString& field) {
        p.header.push_back({x, y, QString(BoxCaption(kind, field)).remove(u' ') + boxes.value(field)});
    };
    if (IsPayment(kind)) {
        put(10, 20, "PayCode"), put(70, 20, "id"), put(120, 20, "Dealer");
        put(10, 28, "PayDate"), put(70, 28, "Supplier");
        put(10, 34, "mTotalSum"), put(70, 34, "mConvertSum"), put(120, 34, "mPaySum"), put(165, 34, "NotPay");
        put(10, 40, "Bank"), put(120, 40, "BankAccount");
        put(10, 46, "AccountName"), put(70, 46, "MakeDate"), put(120, 46, "ApplyDate");
        // The payment header has one row more than the receipt's, the last at 46 mm, so its table
        // starts 6 mm lower. An added row has to move this too.
        p.tableTop = 52;
        p.columns = {QStringLiteral("进货单号"), QStringLiteral("应付金额"), QStringLiteral("折扣金额"),
                     QStringLiteral("实付金额"), QStringLiteral("备注")};
    } else {
        put(10, 20, "RecCode"), put(70, 20, "id"), put(120, 20, "Dealer");
        put(10, 28, "RecDate"), put(70, 28, "CusName");
        put(10, 34, "mTotalSum"), put(70, 34, "mConvertSum"), put(120, 34, "mRecSum");
        put(10, 40, "MakeDate"), put(70, 40, "ApplyDate"), put(120, 40, "NotRec");
        p.tableTop = 46;
        p.columns = {QStringLiteral("出货单号"), QStringLiteral("应收金额"), QStringLiteral("折让金额"),
                     QStringLiteral("实收金额"), QStringLiteral("备注")};
    }
    long long discount = 0, paid = 0;
    for (const QStringList& row : grid) {
        // The first row with an empty column 0 ends the document: rows after it are neither
        // printed nor summed.
        if (row.value(0).isEmpty()) break;
        // Takes columns 3 to 7, in the order of p.columns. Columns 5 and 6 of the full row are
        // therefore the discount and the paid amount summed below.
        p.rows.push_back(row.mid(3, 5));
        discount += Cents(CellNumber(row.value(5)));
        paid += Cents(CellNumber(row.value(6)));
    }
    // The totals come from the printed rows, not from the header boxes, so table and totals agree.
    // Two paid cells of 1,000.00 and 250.50 make 125050 cents. With a negative paid sum
    // paidCapital stays empty, while zero is still put into capitals.
    p.discountTotal = CentsText(discount);
    p.paidTotal = CentsText(paid);
    // Capitals are for an amount received or paid out, never for a refund.
    if (paid >= 0)
        p.paidCapital = ModSub::NumToCapital(QString::number(static_cast<double>(paid) / 100.0, 'f', 2), 0, true,
                                             QStringLiteral("0.00"));
    p.remark = BoxCaption(kind, "Remark") + boxes.value("Remark");
    p.maker = BoxCaption(kind, "MakeMan") + boxes.value("MakeMan");
    p.auditor = BoxCaption(kind, "ApplyMan") + boxes.value("ApplyMan");
    return p;
}

}  // namespace accounts
