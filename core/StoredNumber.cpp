#include "core/StoredNumber.h"

#include "platform/DecimalText.h"

#include <cmath>

namespace StoredNumber {

QString Refusal(double value, int decimals, const QString& name, const TypedNumber::Rule& rule, int line) {
    // As it is first: a value that is no finite number rounds to 0, and a small
    // negative one to -0 or 0, yet neither is a figure the rule takes.
    const QString asItIs = TypedNumber::ValueRefusal(value, name, rule, line);
    if (!asItIs.isEmpty()) return asItIs;
    // Only a value within a unit of the bound can round up to it.
    if (std::fabs(value) < rule.limit - 1) return QString();
    return TypedNumber::ValueRefusal(platform::roundHalfAway(value, decimals), name, rule, line);
}

QString TextRefusal(const QString& text, int decimals, const QString& name, const TypedNumber::Rule& rule,
                    int line) {
    const std::optional<double> value = TypedNumber::Parse(text);
    if (!value) return TypedNumber::Refusal(text, name, rule, line);
    return Refusal(*value, decimals, name, rule, line);
}

}  // namespace StoredNumber
