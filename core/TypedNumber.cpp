#include "core/TypedNumber.h"

#include <QRegularExpression>

#include <cmath>

namespace TypedNumber {
namespace {

QString subject(const QString& name, int line) {
    QString bare = name.trimmed();
    while (bare.endsWith(u':') || bare.endsWith(u'：')) bare.chop(1);
    return line > 0 ? QStringLiteral("第%1行的%2").arg(line).arg(bare) : bare;
}

QString limitText(double limit) { return QString::number(limit, 'f', 0); }

}  // namespace

std::optional<double> Parse(const QString& text) {
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?(?:(?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    if (!plain.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = QString(t).remove(u',').toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString PlainText(const QString& text) {
    if (!text.contains(u',') || !Parse(text)) return text;
    return QString(text).remove(u',');
}

QString ValueRefusal(double value, const QString& name, const Rule& rule, int line) {
    if (!std::isfinite(value)) return subject(name, line) + QStringLiteral("必须是数字!");
    if (value < 0 && !rule.negativeAllowed) return subject(name, line) + QStringLiteral("不能为负数!");
    if (std::fabs(value) >= rule.limit) {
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
