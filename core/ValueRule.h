#pragma once
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Value rules map stored codes to the texts people see: pairs of a code, "|" and
// the shown text, joined by ";" ("IN|未出库;AO|已出库"). A pair without "|" maps a
// value to itself. Matching is exact (case counts) and the first pair wins; a value
// no pair knows passes unchanged. Field boxes, grids, the tree, the state badge and
// the pick list all read their rules here.
namespace ValueRule {

using Pairs = std::vector<std::pair<QString, QString>>;  // code, shown text

// The pairs of a rule, in order (for callers that apply one rule to many values).
Pairs Parse(const QString& rule);
// The shown text of a stored code; the code itself when the rule is empty or no
// pair holds it.
QString ToText(const QString& rule, const QString& code);
// The stored code of a shown text; the text itself when the rule is empty or no
// pair shows it.
QString ToCode(const QString& rule, const QString& text);
// True when a pair of the rule shows this text.
bool ShowsText(const QString& rule, const QString& text);
// The shown texts of all pairs, in order.
QStringList Texts(const QString& rule);

}  // namespace ValueRule
