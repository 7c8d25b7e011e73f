/*
 * Turns a rule string into code and text pairs and looks values up in either direction; each
 * lookup parses the rule again and scans from the front.
 */
#include "core/ValueRule.h"

namespace ValueRule {

Pairs Parse(const QString& rule) {
    Pairs pairs;
    // Splitting an empty text would give one empty piece, and so a pair of two empty strings.
    if (rule.isEmpty()) return pairs;
    for (const QString& pair : rule.split(u';')) {
        // The first bar alone splits: "A|B|C" gives code "A" and text "B|C".
        const int bar = static_cast<int>(pair.indexOf(u'|'));
        if (bar < 0) pairs.emplace_back(pair, pair);
        else pairs.emplace_back(pair.left(bar), pair.mid(bar + 1));
    }
    return pairs;
}

QString ToText(const QString& rule, const QString& code) {
    for (const auto& [c, text] : Parse(rule))
        if (c == code) return text;
    return code;
}

QString ToCode(const QString& rule, const QString& text) {
    for (const auto& [code, t] : Parse(rule))
        if (t == text) return code;
    return text;
}

bool ShowsText(const QString& rule, const QString& text) {
    for (const auto& pair : Parse(rule))
        if (pair.second == text) return true;
    return false;
}

QStringList Texts(const QString& rule) {
    QStringList texts;
    for (const auto& pair : Parse(rule)) texts << pair.second;
    return texts;
}

}  // namespace ValueRule
