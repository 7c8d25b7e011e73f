#pragma once
#include <QString>

namespace platform {

// Display patterns for numbers, as grid columns and sums use them:
// "0" a digit that is always shown, "#" a digit shown only when needed, "." the
// decimal point, "," between integer digits groups thousands, "%" multiplies by a
// hundred; other characters are shown as they stand. Rounding is half away from
// zero. "00000000" turns 12 into 00000012; "0.##" turns 2.5 into 2.5 and 3 into 3.
QString formatNumber(double value, const QString& pattern);

// A pattern read once, for formatting many values with it.
class NumberPattern {
public:
    NumberPattern() = default;
    explicit NumberPattern(const QString& pattern);
    bool isEmpty() const { return source_.isEmpty(); }
    const QString& source() const { return source_; }
    QString format(double value) const;
    // A text that is not a number stays as it is.
    QString formatText(const QString& text) const;

private:
    QString source_;
    QString prefix_, suffix_;
    bool hasDigits_ = false;
    int minInt_ = 0;
    bool grouping_ = false;
    int minDec_ = 0;
    int maxDec_ = 0;
    bool percent_ = false;
};

// A cell text through a pattern: a text that is not a number, and an empty
// pattern, leave the text as it is.
QString formatText(const QString& text, const QString& pattern);

// The whole text read as a number: blanks around it, an optional sign, digits with
// optional thousands commas, a point and an exponent.
bool parseNumber(const QString& text, double* value);

}  // namespace platform
