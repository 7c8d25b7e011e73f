/*
 * Translates between stored codes and shown texts by splitting a non-empty rule at ";" on each
 * call and cutting its pairs at the bar; nothing is cached.
 */
#include "framework/ValueRule.h"

#include "core/Module1.h"

namespace ValueRule {
namespace {

const QString Bar = QStringLiteral("|");

QString codeOf(const QString& pair) { return Module1::StrPart(pair, Bar, true); }
QString textOf(const QString& pair) { return Module1::StrPart(pair, Bar, false); }

}  // namespace

QString ToText(const QString& rule, const QString& code) {
    if (rule.isEmpty()) return code;
    // With "IN|未出库;AO|已出库" the code AO passes over the first pair and gives 已出库.
    for (const QString& pair : rule.split(u';'))
        if (codeOf(pair) == code) return textOf(pair);
    return code;
}

QString ToCode(const QString& rule, const QString& text) {
    if (rule.isEmpty()) return text;
    for (const QString& pair : rule.split(u';'))
        if (textOf(pair) == text) return codeOf(pair);
    return text;
}

QStringList Texts(const QString& rule) {
    QStringList texts;
    if (rule.isEmpty()) return texts;
    for (const QString& pair : rule.split(u';')) texts << textOf(pair);
    return texts;
}

}  // namespace ValueRule
