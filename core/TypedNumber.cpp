#include "core/TypedNumber.h"

#include "platform/DecimalText.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace TypedNumber {
namespace {

QString subject(const QString& name, int line) {
    QString bare = name.trimmed();
    while (bare.endsWith(u':') || bare.endsWith(u'：')) bare.chop(1);
    return line > 0 ? QStringLiteral("第%1行的%2").arg(line).arg(bare) : bare;
}

QString limitText(double limit) { return QString::number(limit, 'f', 0); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Written plainly: an optional sign; digits, or one to three digits followed
// by groups of three each after a comma; then an optional decimal point with
// digits after it (a bare point after digits too); or a point and digits alone.
// Scanned by hand: every number a save stores is read here, hundreds a document.
bool isPlain(QStringView t) {
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    const qsizetype start = i;
    while (i < n && isDigit(t[i])) ++i;
    const qsizetype lead = i - start;
    if (i < n && t[i] == u',') {
        if (lead < 1 || lead > 3) return false;
        while (i < n && t[i] == u',') {
            if (i + 3 >= n || !isDigit(t[i + 1]) || !isDigit(t[i + 2]) || !isDigit(t[i + 3])) return false;
            i += 4;
        }
    }
    qsizetype decimals = 0;
    if (i < n && t[i] == u'.') {
        const qsizetype point = ++i;
        while (i < n && isDigit(t[i])) ++i;
        decimals = i - point;
    }
    return i == n && (lead > 0 || decimals > 0);
}

}  // namespace

std::optional<double> Parse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    if (!isPlain(t)) return std::nullopt;
    // Plain ASCII now: read without its group commas and its plus sign, which
    // std::from_chars takes no more than it takes a locale.
    QVarLengthArray<char, 64> digits;
    for (const QChar c : t)
        if (c != u',' && c != u'+') digits.append(static_cast<char>(c.unicode()));
    double value = 0;
    const auto [end, error] = std::from_chars(digits.cbegin(), digits.cend(), value);
    if (error != std::errc() || end != digits.cend() || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString PlainText(const QString& text) {
    if (!text.contains(u',') || !Parse(text)) return text;
    return QString(text).remove(u',');
}

QString ValueRefusal(double value, const QString& name, const Rule& rule, int line) {
    if (!std::isfinite(value)) return subject(name, line) + QStringLiteral("必须是数字!");
    if (value < 0 && !rule.negativeAllowed) return subject(name, line) + QStringLiteral("不能为负数!");
    // Judged as stored: rounding can carry a value below the limit onto it, and
    // only one within a unit of the limit (most numbers skip the rounding).
    const double stored =
        std::fabs(value) + 1 < rule.limit ? value : platform::roundHalfAway(value, rule.decimals);
    if (std::fabs(stored) >= rule.limit) {
        return subject(name, line) +
               (rule.negativeAllowed ? QStringLiteral("的绝对值必须小于%1!") : QStringLiteral("必须小于%1!"))
                   .arg(limitText(rule.limit));
    }
    return QString();
}

QString Refusal(const QString& text, const QString& name, const Rule& rule, int line) {
    const std::optional<double> value = Parse(text);
    if (!value) return subject(name, line) + QStringLiteral("必须是数字!");
    return ValueRefusal(*value, name, rule, line);
}

}  // namespace TypedNumber
