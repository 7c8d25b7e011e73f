#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class QComboBox;

namespace ModSub {

// The amount in Chinese capital digits, piece by piece from the highest place,
// each piece followed by `spaces` blanks: the amount is first formatted with the
// pattern ("000000.00": at least six whole digits, two decimals), then every
// digit becomes 零..玖, with its place unit (圆 拾 佰 ... 角 分) when `withUnits`.
// An amount that is no number, below zero, or of 15 or more whole digits gives a
// message and "", never a wrong amount.
QString NumToCapital(const QString& amount, int spaces, bool withUnits, const QString& pattern);
// The same without the message: "" and the reason in `refusal` (cleared when the
// amount converts), for callers that show the reason their own way.
QString NumToCapitalQuiet(const QString& amount, int spaces, bool withUnits, const QString& pattern,
                          QString& refusal);

// The first field of the first row as text; "" for Null or no row. Failures throw.
QString GetSQLValue(const QString& sql, const QVariantList& params = {});

// Makes sure `table` has a row where every pair holds; adds one setting them when
// none does. Pairs are "field=value" joined by ",", a text value quoted ('abc'),
// a number bare. Names must be plain names and values go in as parameters, so no
// pair can change what the statement does; anything else throws DbError.
void EnsureRow(const QString& table, const QString& pairs);

// The text without \ / | : ? > < and " (what a file name cannot hold).
QString CleanFileName(const QString& text);

// Alignment words of the print-column chooser: 0 左, 1 中, 2 右.
QString AlignText(int code);
int AlignValue(const QString& word);

// First field of every row of the query, as text, in the query's order.
QStringList ComboItems(const QString& sql, const QVariantList& params = {});
// Replaces the list of a combo box with ComboItems of the query.
void FillCombo(QComboBox* combo, const QString& sql, const QVariantList& params = {});

}  // namespace ModSub
