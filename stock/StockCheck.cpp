/*
 * Builds the queries that offer stock rows for a stock check and turn the picked ones into lines,
 * then compares saved lines with the stock as it is now, and deletes checks. The two switches
 * shape the columns: isSPJg leaves colour and GHNo out of the pick list, smIsTotal leaves out fine
 * code and pieces. The comparison only reads and reports, while the deletion writes inside a
 * transaction.
 */
#include "stock/StockCheck.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "stock/Statement.h"

#include <QRegularExpression>

namespace stock {

// The captions must stay in step with the columns of CheckPickSql, whose leading id has no caption
// here. With both switches off there are 12 captions for 13 columns; with both on, 8 for 9.
QString CheckPickHeaders(const Switches& switches) {
    QString headers = QStringLiteral("品名|规格|幅宽|密度|成份|");
    if (!switches.isSPJg) headers += QStringLiteral("颜色|缸号|");
    headers += switches.smIsTotal ? QStringLiteral("单位|库存数量|单价") : QStringLiteral("细码|件数|单位|库存数量|单价");
    return headers;
}

QString CheckPickSql(const Switches& switches) {
    QString sql = QStringLiteral("Select id,mName,mSpec,mWide,MDNo,CFNo,");
    if (!switches.isSPJg) sql += QStringLiteral("mColor,GHNo,");
    sql += switches.smIsTotal ? QStringLiteral("Unit,mNum,Price") : QStringLiteral("SMNum,nNum,Unit,mNum,Price");
    return sql + QStringLiteral(" From SH_Stock order by mName,mSpec,mColor,mWide,MDNo,CFNo");
}

QString CheckLinesSql(const Switches& switches, const QString& ids) {
    QStringList numbers;
    // At most 18 digits, so every accepted ID fits a signed 64-bit integer.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,18}$"));
    // The IDs are joined into the SQL text, so this filter decides what may enter it: "12/x7,20"
    // becomes "in (12,20)".
    for (const QString& part : ids.split(QRegularExpression(QStringLiteral("[/,]")), Qt::SkipEmptyParts))
        if (whole.match(part.trimmed()).hasMatch()) numbers << part.trimmed();
    if (numbers.isEmpty()) return QString();
    QString sql = QStringLiteral("Select id as shID,mName,mSpec,mColor,Unit,InUnit,Price as RPrice,Price as CPrice,"
                                 "mWide,MDNo,CFNo,GHNo,");
    sql += switches.smIsTotal ? QStringLiteral("mNum as RmNum,SMNum as CSMNum")
                              : QStringLiteral("SMNum as RSMNum,nNum as RnNum,mNum as RmNum,SMNum as CSMNum");
    // There is no order clause, so the rows need not come back in the order they were picked, and
    // an ID given twice yields one row.
    return sql + QStringLiteral(" From SH_Stock where id in (") + numbers.join(u',') + QStringLiteral(")");
}

QStringList ChangedCheckLines(platform::Connection& conn, qint64 checkId, const Switches& switches) {
    Statement lines(conn, QStringLiteral("Select shID, mName, mSpec, mColor, RSMNum, RnNum, RmNum, RPrice "
                                         "From SH_CheckMx Where RsID=? Order by ID"));
    // Prepared once and bound again for each line; bind() resets it, so reading just one row per
    // lookup is enough.
    Statement stockRow(conn, QStringLiteral("Select SMNum, nNum, mNum, Price From SH_Stock Where ID=?"));
    QStringList changed;
    lines.bind({checkId});
    for (int lineNo = 1; lines.next(); ++lineNo) {
        const qint64 stockId = lines.integer(0);
        if (stockId <= 0) continue;  // typed by hand: no stock row to overwrite
        QString fabric = lines.text(1) + u' ' + lines.text(2);
        if (!switches.isSPJg && !lines.text(3).isEmpty()) fabric += u' ' + lines.text(3);
        stockRow.bind({stockId});
        if (!stockRow.next()) {
            changed << QStringLiteral("第%1行 %2: 库存记录已不存在").arg(lineNo).arg(fabric);
            continue;
        }
        // Both sides get the same rounding before they are compared, and a Null reads as 0, so
        // Null against 0 is no change. Fine code and pieces count only when smIsTotal is off.
        const bool moved = roundQty(stockRow.number(2)) != roundQty(lines.number(6)) ||
                           roundPrice(stockRow.number(3)) != roundPrice(lines.number(7)) ||
                           (!switches.smIsTotal && (roundQty(stockRow.number(0)) != roundQty(lines.number(4)) ||
                                                    roundQty(stockRow.number(1)) != roundQty(lines.number(5))));
        if (!moved) continue;
        // The figures are formatted on their own and then appended, so a percent sign in the
        // fabric's name cannot be taken for one of their placeholders.
        QString text = QStringLiteral("第%1行 %2: ").arg(lineNo).arg(fabric);
        if (switches.smIsTotal)
            text += QStringLiteral("选料时库存量%1,现库存量%2")
                        .arg(plainNumber(lines.number(6)), plainNumber(stockRow.number(2)));
        else
            text += QStringLiteral("选料时%1件,数量%2;现%3件,数量%4")
                        .arg(plainNumber(lines.number(5)), plainNumber(lines.number(6)),
                             plainNumber(stockRow.number(1)), plainNumber(stockRow.number(2)));
        changed << text;
    }
    return changed;
}

QString ChangedCheckLinesQuestion(const QStringList& lines) {
    return QStringLiteral("以下盘点行的库存在选料后已有变动,审核将以盘点数覆盖:\r\n") + lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n\r\n是否继续审核?");
}

// Both refusals return before anything is written.
PostResult DeleteCheck(platform::Connection& conn, qint64 checkId) {
    try {
        platform::Transaction transaction(conn);
        if (conn.scalar(QStringLiteral("Select Count(*) From SH_Check Where ID=?"), {checkId}).toInt() == 0)
            return {PostResult::Status::Refused, MsgDocMissing};
        // A Null state reads as empty text and so counts as unaudited; blanks and case are
        // ignored, so " ao " is audited.
        const QVariant state = conn.scalar(QStringLiteral("Select mState From SH_Check Where ID=?"), {checkId});
        if (state.toString().trimmed().compare(QStringLiteral("AO"), Qt::CaseInsensitive) == 0)
            return {PostResult::Status::Refused, MsgCheckAudited};
        // Lines and header go in one transaction, so a failure on the second delete does not
        // commit the first.
        conn.execute(QStringLiteral("Delete From SH_CheckMx Where RsID=?"), {checkId});
        conn.execute(QStringLiteral("Delete From SH_Check Where ID=?"), {checkId});
        transaction.commit();
        return {};
    } catch (const platform::DbError& e) {
        return {PostResult::Status::Failed, e.message()};
    }
}

}  // namespace stock
