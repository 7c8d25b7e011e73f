/*
 * Both tests replace the rule's decimals and leave the judging to TypedNumber, so limit and sign
 * stay the rule's own.
 */
#include "core/StoredNumber.h"

namespace StoredNumber {

namespace {
TypedNumber::Rule at(const TypedNumber::Rule& rule, int decimals) {
    TypedNumber::Rule r = rule;
    r.decimals = decimals;
    return r;
}
}  // namespace

// Under Quantity, 999999999.996 passes at 3 decimals but rounds to 1000000000 at 2 and is refused.
QString Refusal(double value, int decimals, const QString& name, const TypedNumber::Rule& rule, int line) {
    return TypedNumber::ValueRefusal(value, name, at(rule, decimals), line);
}

QString TextRefusal(const QString& text, int decimals, const QString& name, const TypedNumber::Rule& rule,
                    int line) {
    return TypedNumber::Refusal(text, name, at(rule, decimals), line);
}

}  // namespace StoredNumber
