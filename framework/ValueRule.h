#pragma once
#include <QString>
#include <QStringList>

// Value rules map stored codes to the texts people see: pairs of a code, "|" and
// the shown text, joined by ";" ("IN|未出库;AO|已出库"). A pair without "|" maps a
// value to itself. Matching is exact (case counts) and the first pair wins; a value
// no pair knows passes unchanged. The tree, the state badge and the pick list all
// read their rules here.
namespace ValueRule {

// The shown text of a stored code; the code itself when the rule is empty or no
// pair holds it.
QString ToText(const QString& rule, const QString& code);
// The stored code of a shown text; the text itself when the rule is empty or no
// pair shows it.
QString ToCode(const QString& rule, const QString& text);
// The shown texts of all pairs, in order.
QStringList Texts(const QString& rule);

}  // namespace ValueRule
