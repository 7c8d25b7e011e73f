/*
 * Turns money amounts into Chinese capital digits, and holds small helpers for queries, file
 * names, alignment words and combo boxes. An amount stays text all the way: it is split into digit
 * strings, rounded to the pattern, then mapped digit by digit. A refusal travels back as a reason,
 * which NumToCapital shows and NumToCapitalQuiet leaves to its caller. The query helpers work on
 * the global Conn, which has to be open first.
 */
#include "core/ModSub.h"

#include "platform/DecimalText.h"

#include "core/Globals.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QRegularExpression>

namespace ModSub {
namespace {

// "-0012.50" becomes negative, "12" and "50": trailing zeros of the fraction stay, leading zeros
// of the whole part go.
struct Decimal {
    bool negative = false;
    QString whole;     // digits, no leading zeros ("" for zero)
    QString fraction;  // digits after the point
};

// Reads a plain decimal text ("-1,234.5"), exactly: amounts never pass through a
// binary number on their way to capitals.
bool parseDecimal(const QString& text, Decimal& out) {
    static const QRegularExpression form(QStringLiteral("^([-+]?)([0-9,]*)(?:\\.([0-9]*))?$"));
    QString t = text.trimmed();
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return false;
    QString whole = m.captured(2);
    whole.remove(u',');
    // Tested before the zeros are stripped, so "0" passes while "-", "." and "," alone are
    // refused; ".5" and "5." both count as numbers.
    if (whole.isEmpty() && m.captured(3).isEmpty()) return false;
    while (whole.startsWith(u'0')) whole.remove(0, 1);
    out.negative = m.captured(1) == QStringLiteral("-");
    out.whole = whole;
    out.fraction = m.captured(3);
    return true;
}

// The number in the shape of a pattern of "0" and "#" with an optional point:
// at least as many whole digits as the pattern has "0" before its point,
// exactly as many decimals as it has places after it, rounded half away from zero.
QString applyPattern(const Decimal& d, const QString& pattern) {
    const int point = pattern.indexOf(u'.');
    const QString wholePattern = point < 0 ? pattern : pattern.left(point);
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    const int minWhole = static_cast<int>(wholePattern.count(u'0'));
    const platform::DecimalDigits r = platform::roundDigits({d.negative, d.whole, d.fraction}, decimals);
    QString whole = r.whole.rightJustified(std::max(minWhole, 1), u'0');
    // A pattern without "0" before its point shows no whole zero: 0.5 in "#.00" gives ".50", in
    // "0.00" it gives "0.50".
    if (minWhole == 0 && whole == QStringLiteral("0") && decimals > 0) whole.clear();
    return decimals > 0 ? whole + u'.' + r.fraction : whole;
}

void capitalRefused(const QString& reason) {
    platform::msgBox(reason, platform::MsgIcon::Information, platform::MsgButtons::Ok, AppTitle);
}

}  // namespace

QString NumToCapital(const QString& amount, int spaces, bool withUnits, const QString& pattern) {
    QString refusal;
    const QString result = NumToCapitalQuiet(amount, spaces, withUnits, pattern, refusal);
    if (!refusal.isEmpty()) capitalRefused(refusal);
    return result;
}

QString NumToCapitalQuiet(const QString& amount, int spaces, bool withUnits, const QString& pattern,
                          QString& refusal) {
    refusal.clear();
    // A blank amount is no error: the result is "" and the refusal stays empty, so NumToCapital
    // shows no message.
    if (amount.trimmed().isEmpty()) return QString();
    Decimal d;
    if (!parseDecimal(amount, d)) {
        refusal = QStringLiteral("“%1”不是有效的金额，不能转换为大写！").arg(amount.trimmed());
        return QString();
    }
    // "-0.00" counts as zero and converts. The test runs on the unrounded digits, so "-0.001" is
    // refused as negative even where the pattern would round it to zero.
    const bool isZero = d.whole.isEmpty() && !d.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (d.negative && !isZero) {
        refusal = QStringLiteral("金额不能为负数，不能转换为大写！");
        return QString();
    }
    const QString formatted = applyPattern(d, pattern);
    const int point = formatted.indexOf(u'.');
    // Counted after formatting, so a carry from rounding counts too: fourteen nines followed by
    // .995 grow to 15 whole digits at two decimals and are refused.
    const int wholeDigits = point < 0 ? static_cast<int>(formatted.size()) : point;
    // The place units reach 万亿 (14 whole digits); a larger amount has no capital form.
    if (wholeDigits >= 15) {
        refusal = QStringLiteral("数字不能超过亿！");
        return QString();
    }
    static const QStringList digitsTable = QStringLiteral("零,壹,贰,叁,肆,伍,陆,柒,捌,玖,").split(u',');
    // Place units from index -1 (分) to 15 (blank), stored from position 0.
    static const QStringList unitsTable =
        QStringLiteral("分,角,点,圆,拾,佰,仟,万,拾,佰,仟,亿,拾,佰,仟,万,").split(u',');
    const QString gap(std::max(spaces, 0), u' ');
    QString result;
    const int p = point + 1;  // position of the point counted from 1
    for (int i = formatted.size(); i >= 1; --i) {
        const QChar c = formatted.at(i - 1);
        if (point >= 0 && i == p) continue;
        const int digit = c.isDigit() ? c.digitValue() : 0;
        QString piece = digitsTable.at(digit);
        // The unit follows from the distance to the point. 1234.5 in "000000.00" is "001234.50"
        // with p = 7: the last digit (i = 9) takes entry 0, 分, the 4 (i = 6) entry 3, 圆, and the
        // first zero (i = 1) entry 8, 拾. A pattern without a point gets no units, even when they
        // are asked for.
        if (point >= 0 && withUnits) piece += unitsTable.at(p - i + 1 + 1);
        result.prepend(piece + gap);
    }
    return result;
}

QString GetSQLValue(const QString& sql, const QVariantList& params) {
    const QVariant v = Conn.scalar(sql, params);
    return v.isNull() ? QString() : v.toString();
}

void EnsureRow(const QString& table, const QString& pairs) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(table).hasMatch()) throw platform::DbError(QStringLiteral("无效的表名：%1").arg(table));
    QStringList fields;
    QVariantList values;
    // The cut at commas comes before quotes are looked at, so a text value must not hold one:
    // name='a,b' throws at the piece name='a.
    for (const QString& pair : pairs.split(u',')) {
        const int eq = pair.indexOf(u'=');
        const QString field = pair.left(eq).trimmed();
        const QString raw = eq < 0 ? QString() : pair.mid(eq + 1).trimmed();
        // Empty `pairs` still yields one piece without "=", which throws here, so the Where below
        // has at least one condition.
        if (eq < 0 || !name.match(field).hasMatch())
            throw platform::DbError(QStringLiteral("无效的字段条件：%1").arg(pair));
        if (raw.size() >= 2 && raw.startsWith(u'\'') && raw.endsWith(u'\'')) {
            values << raw.mid(1, raw.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        } else {
            bool ok = false;
            const double n = raw.toDouble(&ok);
            if (!ok) throw platform::DbError(QStringLiteral("无效的字段值：%1").arg(pair));
            values << n;
        }
        fields << field;
    }
    QStringList conditions;
    for (const QString& f : fields) conditions << f + QStringLiteral("=?");
    platform::Recordset rs;
    // Table and field names can only be joined into the text, hence the name checks above; the
    // values are bound in the order of their fields.
    rs.open(QStringLiteral("Select * from %1 Where %2").arg(table, conditions.join(QStringLiteral(" and "))),
            Conn, values);
    if (!rs.eof()) return;
    rs.addNew();
    for (int i = 0; i < fields.size(); ++i) rs.setValue(fields.at(i), values.at(i));
    rs.update();
}

QString CleanFileName(const QString& text) {
    QString out = text;
    for (const QChar c : QStringLiteral("\\/|:?><\"")) out.remove(c);
    return out;
}

QString AlignText(int code) {
    switch (code) {
    case 0: return QStringLiteral("左");
    case 1: return QStringLiteral("中");
    case 2: return QStringLiteral("右");
    default: return QString();
    }
}

// Unknown words count as left, so the "" that AlignText gives for an unknown code comes back as 0.
int AlignValue(const QString& word) {
    if (word == QStringLiteral("中")) return 1;
    if (word == QStringLiteral("右")) return 2;
    return 0;
}

QStringList ComboItems(const QString& sql, const QVariantList& params) {
    platform::Recordset rs;
    rs.open(sql, Conn, params);
    QStringList items;
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(0);
        items << (v.isNull() ? QString() : v.toString());
    }
    return items;
}

void FillCombo(QComboBox* combo, const QString& sql, const QVariantList& params) {
    // Queried before the box is cleared: if the query throws, the old list stays.
    const QStringList items = ComboItems(sql, params);
    combo->clear();
    combo->addItems(items);
    // Qt makes the first item current; a filled box shows nothing chosen.
    combo->setCurrentIndex(-1);
}

}  // namespace ModSub
