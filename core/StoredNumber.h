#pragma once
// A number judged as it will be stored: a column keeps its figure rounded to
// its decimals (quantities 3, prices 4, amounts 2), and a value just under a
// bound can round up to it. Judged here, what is stored once can be saved,
// posted and paid again under the same bound.
#include "core/TypedNumber.h"

#include <QString>

namespace StoredNumber {

using TypedNumber::AmountDecimals;
using TypedNumber::PriceDecimals;
using TypedNumber::QuantityDecimals;

// The rule for typed numbers with the value judged at `decimals` instead of
// the rule's own: "" when it passes, else the refusal in the words of
// TypedNumber::ValueRefusal ("第1行的金额必须小于1000000000000!").
QString Refusal(double value, int decimals, const QString& name, const TypedNumber::Rule& rule, int line = 0);

// The same for a typed text; a text that is no plain number is refused as
// TypedNumber::Refusal refuses it.
QString TextRefusal(const QString& text, int decimals, const QString& name, const TypedNumber::Rule& rule,
                    int line = 0);

// Money, at cents.
inline QString AmountRefusal(const QString& text, const QString& name, const TypedNumber::Rule& rule, int line = 0) {
    return TextRefusal(text, AmountDecimals, name, rule, line);
}

}  // namespace StoredNumber
