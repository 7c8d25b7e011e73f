/*
 * Gives the purchase and delivery documents one set of database steps: a DocSpec supplies the
 * table and field names, so the same SQL text serves both kinds. Names are put into the SQL with
 * arg(), while values are bound to question marks; the find condition is different, being finished
 * SQL text with its values written in. The refusal functions return the message to show, and an
 * empty string means the action may go ahead; DeleteDocument runs them in its own transaction
 * before it removes anything. For stock picking, ParseIdList yields the ids, whose count sizes the
 * marks in StockImportQuery and whose values select the fine codes that SeedPickedFineCodes copies
 * into the user's scratch rows.
 */
#include "stock/StockDocuments.h"

#include "core/Module1.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/Statement.h"

#include <QStringList>

namespace stock {

// Both specs are function statics, built on first use and kept until the program ends, so callers
// such as StockDocForm can hold the returned reference. The initialisers go by position: a new
// DocSpec field needs its value at the same place in both lists.
const DocSpec& Spec(DocKind kind) {
    static const DocSpec purchase{DocKind::Purchase,
                                  QStringLiteral("FrmINStock"),
                                  QStringLiteral("FrmINStockFind"),
                                  QStringLiteral("进货单"),
                                  QStringLiteral("RK"),
                                  QStringLiteral("IN_Stock"),
                                  QStringLiteral("IN_StockMx"),
                                  QStringLiteral("IN_StockMxSM"),
                                  QStringLiteral("IN_StockMxSMTemp"),
                                  QStringLiteral("Supplier"),
                                  QStringLiteral("供 应 商:"),
                                  QStringLiteral("Select SpName From BS_Supplier order by SpName"),
                                  QStringLiteral("InNum"),
                                  QStringLiteral("IN|未入库;AO|已入库;DO|已付款;KO|付款完成"),
                                  QStringLiteral("确定审核入库吗!"),
                                  QStringLiteral("确定反审入库单吗!"),
                                  QStringLiteral("YDSort,MDSort,Supplier"),
                                  QStringLiteral("Select Distinct YDSort,MDSort,Supplier From IN_Stock ")};
    static const DocSpec delivery{DocKind::Delivery,
                                  QStringLiteral("FrmOUTStock"),
                                  QStringLiteral("FrmOUTStockFind"),
                                  QStringLiteral("送货单"),
                                  QStringLiteral("TK"),
                                  QStringLiteral("OUT_Stock"),
                                  QStringLiteral("OUT_StockMx"),
                                  QStringLiteral("Out_StockMxSM"),
                                  QStringLiteral("Out_StockMxSMTemp"),
                                  QStringLiteral("Customer"),
                                  QStringLiteral("客    户:"),
                                  QStringLiteral("Select CusName from BS_Customer order by CusName"),
                                  QStringLiteral("OutNum"),
                                  QStringLiteral("IN|未出库;AO|已出库;DO|已收款;KO|收款完成"),
                                  QStringLiteral("确定审核出库吗!"),
                                  QStringLiteral("确定反审出库单吗!"),
                                  QStringLiteral("YDSort,MDSort,Customer"),
                                  QStringLiteral("Select Distinct YDSort,MDSort,Customer From OUT_Stock ")};
    return kind == DocKind::Purchase ? purchase : delivery;
}

// The state is read afresh from the database, not taken from the form, so a change made at another
// workstation is noticed. Case and surrounding spaces are ignored: " in " still counts as entered.
QString EnteredRefusal(platform::Connection& conn, const DocSpec& spec, qint64 docId) {
    Statement s(conn, QStringLiteral("Select mState From %1 Where ID=?").arg(spec.header));
    s.bind({docId});
    if (!s.next()) return MsgDocMissing;
    if (s.text(0).trimmed().compare(QLatin1String("IN"), Qt::CaseInsensitive) != 0) return MsgOnlyEntered;
    return QString();
}

// Only settlements in state AO block the action; a settlement in another state that refers to the
// document does not. For a delivery settled by A1 and A2, with the action 删除, the result is
// 该单据已被收款单A1、A2结算,不能删除!
QString SettlementRefusal(platform::Connection& conn, const DocSpec& spec, qint64 docId, const QString& action) {
    const bool delivery = spec.delivery();
    Statement s(conn, QStringLiteral("Select Distinct %1 From %2 Where mState='AO' and ID In "
                                     "(Select RsID From %3 Where %4=?) Order by %1")
                          .arg(delivery ? QStringLiteral("RecCode") : QStringLiteral("PayCode"),
                               delivery ? QStringLiteral("MM_RecAccount") : QStringLiteral("MM_PayAccount"),
                               delivery ? QStringLiteral("MM_RecAccountMx") : QStringLiteral("MM_PayAccountMx"),
                               delivery ? QStringLiteral("OutID") : QStringLiteral("InSkID")));
    s.bind({docId});
    QStringList numbers;
    while (s.next()) numbers << (s.isNull(0) ? QString() : s.text(0).trimmed());
    if (numbers.isEmpty()) return QString();
    // The three texts go into one arg() call, which fills all places in a single pass; in chained
    // calls a settlement number containing "%3" would itself be taken for a place.
    return QStringLiteral("该单据已被%1%2结算,不能%3!")
        .arg(delivery ? QStringLiteral("收款单") : QStringLiteral("付款单"), numbers.join(QStringLiteral("、")),
             action);
}

// Checks and deletes share one transaction, so the three tables change together or not at all. A
// refusal returns before the commit, and a database error becomes a Failed result carrying its
// message instead of reaching the caller as an exception.
PostResult DeleteDocument(platform::Connection& conn, const DocSpec& spec, qint64 docId) {
    try {
        platform::Transaction transaction(conn);
        QString refusal = EnteredRefusal(conn, spec, docId);
        if (refusal.isEmpty()) refusal = SettlementRefusal(conn, spec, docId, QStringLiteral("删除"));
        if (!refusal.isEmpty()) return {PostResult::Status::Refused, refusal};
        // Fine codes and lines point to the document through RsID, so they go first and the header
        // last.
        Statement(conn, QStringLiteral("Delete From %1 Where RsID=?").arg(spec.fineCodes)).bind({docId}).run();
        Statement(conn, QStringLiteral("Delete From %1 Where RsID=?").arg(spec.lines)).bind({docId}).run();
        Statement(conn, QStringLiteral("Delete From %1 Where ID=?").arg(spec.header)).bind({docId}).run();
        transaction.commit();
        return {};
    } catch (const platform::DbError& e) {
        return {PostResult::Status::Failed, e.message()};
    }
}

// When several parties have the same name, the one with the lowest ID is taken. A delivery party
// gets an empty code, as only the supplier query reads one; with no match the default Party is
// returned.
Party LookUpParty(platform::Connection& conn, const DocSpec& spec, const QString& name) {
    Party party;
    if (spec.delivery()) {
        Statement s(conn, QStringLiteral("Select ID From BS_Customer Where CusName=? Order by ID"));
        s.bind({name});
        if (s.next()) party = {true, s.integer(0), QString()};
    } else {
        Statement s(conn, QStringLiteral("Select ID, spCode From BS_Supplier Where spName=? Order by ID"));
        s.bind({name.trimmed()});
        if (s.next()) party = {true, s.integer(0), s.isNull(1) ? QString() : s.text(1)};
    }
    return party;
}

// The titles must follow the column order of StockPickQuery, whose leading id has no title here.
// With both switches off there are 12 titles for 13 columns; a column added in one function needs
// its partner in the other, under the same switch.
QString StockPickHeaders(const Switches& switches) {
    QString headers = QStringLiteral("品名|规格|幅宽|密度|成份|");
    if (!switches.isSPJg) headers += QStringLiteral("颜色|缸号|");
    headers += switches.smIsTotal ? QStringLiteral("单位|库存数量|单价") : QStringLiteral("细码|件数|单位|库存数量|单价");
    return headers;
}

QString StockPickQuery(const Switches& switches) {
    QString sql = QStringLiteral("Select id,mName,mSpec,mWide,MDNo,CFNo,");
    if (!switches.isSPJg) sql += QStringLiteral("mColor,GHNo,");
    sql += switches.smIsTotal ? QStringLiteral("Unit,mNum,Price From SH_Stock ")
                              : QStringLiteral("SMNum,nNum,Unit,mNum,Price From SH_Stock  ");
    // The rows are sorted by mColor even when isSPJg keeps that column out of the result.
    return sql + QStringLiteral(" order by mName,mSpec,mColor");
}

// Slashes and commas both separate, and empty parts are skipped: "12/15,,18" gives 12, 15, 18. One
// part that is not a positive number rejects the whole text with nullopt, whereas an empty text
// gives an empty list. Order and duplicates are kept.
std::optional<QList<qint64>> ParseIdList(const QString& text) {
    QList<qint64> ids;
    QString normal = text;
    normal.replace(u'/', u',');
    for (const QString& part : normal.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok || id <= 0) return std::nullopt;
        ids << id;
    }
    return ids;
}

// Makes one mark for each id, so 3 gives "in (?,?,?)"; the caller must bind exactly idCount
// values.
QString StockImportQuery(int idCount) {
    QStringList marks;
    for (int i = 0; i < idCount; ++i) marks << QStringLiteral("?");
    return QStringLiteral("Select ID as skID,mName,mSpec,mColor,mWide,MDNo,CFNo,GHNo,Unit,InUnit,Price as inPrice "
                          "From SH_Stock where id in (%1)")
        .arg(marks.join(u','));
}

// Adds the distinct fine codes of the picked stock rows to the scratch rows of each line whose
// fabric matches, and returns how many were added. Codes already there are skipped, so a repeated
// call adds nothing new. A database error is not caught here and leaves before the commit.
int SeedPickedFineCodes(platform::Connection& conn, const QString& scratchTable, const QString& userTag,
                        const QList<qint64>& stockIds, const QList<PickedLine>& lines) {
    if (stockIds.isEmpty()) return 0;
    QStringList marks;
    for (int i = 0; i < stockIds.size(); ++i) marks << QStringLiteral("?");
    platform::Transaction transaction(conn);
    // A null text column in stock is compared as empty text. The width has no such replacement, so
    // a stock row with a null width matches no line; widths are compared to three decimals.
    Statement codes(conn, QStringLiteral("Select Distinct SMNum From SH_Stock Where ID in (%1) and "
                                         "IFNULL(mName,'')=? and IFNULL(mSpec,'')=? and IFNULL(mColor,'')=? and "
                                         "IFNULL(MDNo,'')=? and IFNULL(CFNo,'')=? and IFNULL(GHNo,'')=? and "
                                         "round(mWide,3)=round(?,3) Order by SMNum")
                              .arg(marks.join(u',')));
    Statement has(conn, QStringLiteral("Select count(*) From %1 Where UserID=? and MxCode=? and round(SMNum,3)=round(?,3)")
                            .arg(scratchTable));
    Statement insert(conn, QStringLiteral("Insert into %1 (UserID, MxCode, SMNum) values (?,?,?)").arg(scratchTable));
    int added = 0;
    for (const PickedLine& line : lines) {
        int i = 0;
        // The marks are numbered from 1, ids first and then the fabric values in the order of the
        // conditions: with two ids, mName is mark 3 and mWide mark 9.
        for (const qint64 id : stockIds) codes.bindAt(++i, id);
        const Fabric& f = line.fabric;
        for (const QVariant& v : {QVariant(f.mName), QVariant(f.mSpec), QVariant(f.mColor), QVariant(f.MDNo),
                                  QVariant(f.CFNo), QVariant(f.GHNo), QVariant(f.mWide)})
            codes.bindAt(++i, v);
        // The codes are read to the end before any insert, so the Select is not still being
        // stepped through while rows are written.
        std::vector<double> fineCodes;
        while (codes.next()) fineCodes.push_back(codes.number(0));
        for (const double fineCode : fineCodes) {
            has.bind({userTag, line.code, fineCode});
            // This also catches near-equal codes of the same pick: 10.0001 and 10.0004 are
            // distinct in the Select, but both round to 10, so the second finds the row just
            // inserted.
            if (has.next() && has.integer(0) > 0) continue;
            insert.bind({userTag, line.code, fineCode}).run();
            ++added;
        }
    }
    transaction.commit();
    return added;
}

// Wildcards in the search text are matched literally: 5%_a becomes the pattern %5\%\_a%. The
// backslash is escaped too, being the escape character itself. The field goes into the SQL
// unchanged, so it must be a column name, not typed text.
QString LikeContains(const QString& field, const QString& text) {
    QString escaped;
    for (const QChar c : Module1::TypedFindText(text)) {
        if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
        escaped += c;
    }
    return field + QStringLiteral(" like ") + Module1::SqlStr(u'%' + escaped + u'%') + QStringLiteral(" escape '\\'");
}

// Joins the filled-in criteria with "and". With none filled in the result is empty, which LoadDB
// takes as all documents.
QString FindCondition(const DocSpec& spec, const DocFind& find) {
    QStringList parts;
    if (!find.number.trimmed().isEmpty()) parts << LikeContains(QStringLiteral("mPNo"), find.number.trimmed());
    if (!find.id.trimmed().isEmpty()) {
        bool ok = false;
        const qint64 id = find.id.trimmed().toLongLong(&ok);
        // An id that is no number becomes ID = -1 instead of being dropped, since dropping it
        // would widen the search.
        parts << QStringLiteral("ID = %1").arg(ok ? id : -1);
    }
    if (!find.party.trimmed().isEmpty()) parts << LikeContains(spec.partyField, find.party.trimmed());
    if (spec.delivery() && !find.deliverer.trimmed().isEmpty())
        parts << LikeContains(QStringLiteral("OutMan"), find.deliverer.trimmed());
    // An invalid date adds no condition, which leaves that end of the range open; both bounds are
    // inclusive.
    const auto date = [&](const char* field, const char* op, const QDate& d) {
        if (d.isValid())
            parts << QStringLiteral("%1 %2 #%3#").arg(QLatin1String(field), QLatin1String(op),
                                                      d.toString(QStringLiteral("yyyy/MM/dd")));
    };
    date("MakeDate", ">=", find.madeFrom);
    date("MakeDate", "<=", find.madeTo);
    // The second date range applies to the delivery date on a delivery, but to the audit date on a
    // purchase.
    const char* second = spec.delivery() ? "OutDate" : "AuditingDate";
    date(second, ">=", find.secondFrom);
    date(second, "<=", find.secondTo);
    if (!find.state.isEmpty()) parts << QStringLiteral("mState = ") + Module1::SqlStr(find.state);
    return parts.join(QStringLiteral(" and "));
}

}  // namespace stock
