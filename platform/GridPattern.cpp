/*
 * Turns numbers and cell texts into display text under a pattern, and reads texts as numbers.
 * Constructing a NumberPattern splits the pattern once into literal text, digit counts and flags,
 * which format() then only reads, so one object can serve many values. formatText() pads short
 * whole numbers as text, sends other numeric texts through parseNumber() and format(), and returns
 * the rest as they came. The free functions build a new pattern on each call.
 */
#include "platform/GridPattern.h"

#include "platform/DecimalText.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Succeeds only when the whole trimmed text is used up: "1,234.5" reads as 1234.5, while "5 kg"
// and "" are refused. The result is stored only on success, and value may be null when only the
// check is wanted.
bool parseNumber(const QString& text, double* value) {
    // Hand-parsed: cell texts go through here on every formatted write.
    const QStringView t = QStringView(text).trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype intDigits = 0, groupRun = 0;
    bool grouped = false;
    for (; i < n; ++i) {
        const QChar ch = t[i];
        if (ch >= u'0' && ch <= u'9') {
            ++intDigits;
            ++groupRun;
        } else if (ch == u',') {
            // Thousands groups: 1-3 digits first, then exactly three after each comma.
            if ((!grouped && (groupRun == 0 || groupRun > 3)) || (grouped && groupRun != 3)) return false;
            grouped = true;
            groupRun = 0;
        } else {
            break;
        }
    }
    // The loop checks a group when the next comma comes, so the last group is checked here: "1,23"
    // ends with groupRun 2 and fails.
    if (grouped && groupRun != 3) return false;
    qsizetype fracDigits = 0;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    bool ok = false;
    const double v = grouped ? t.toString().remove(u',').toDouble(&ok) : t.toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

// For example, "$#,##0.00" gives the prefix "$" and no suffix, minInt_ 1, grouping_ on, and 2 for
// both minDec_ and maxDec_.
NumberPattern::NumberPattern(const QString& pattern) : source_(pattern) {
    // What comes before the first digit place, the number part, and what follows the last.
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern[i];
        if (ch == u'0' || ch == u'#') {
            if (first < 0) first = i;
            last = i;
        }
    }
    percent_ = pattern.contains(u'%');
    if (first < 0) {
        prefix_ = pattern;
        return;
    }
    hasDigits_ = true;
    prefix_ = pattern.left(first);
    suffix_ = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const int point = static_cast<int>(body.indexOf(u'.'));
    const QString intPart = point < 0 ? body : body.left(point);
    const QString decPart = point < 0 ? QString() : body.mid(point + 1);
    minInt_ = static_cast<int>(intPart.count(u'0'));
    grouping_ = intPart.contains(u',');
    minDec_ = static_cast<int>(decPart.count(u'0'));
    maxDec_ = minDec_ + static_cast<int>(decPart.count(u'#'));
}

QString NumberPattern::format(double value) const {
    if (!hasDigits_) return prefix_;
    // Scaled before rounding, so "0.0%" keeps one decimal of the percentage: 0.1234 becomes 12.34
    // and shows as 12.3%.
    if (percent_) value *= 100;
    const bool negative = value < 0;
    // Rounded half away from zero on the decimal digits, so 2.675 gives 2.68 and
    // large amounts keep their cents.
    const DecimalDigits rounded = roundDigits(decimalDigits(value), maxDec_);
    QString intDigits = rounded.whole.isEmpty() ? QStringLiteral("0") : rounded.whole;
    QString decDigits = rounded.fraction;
    while (decDigits.size() > minDec_ && decDigits.endsWith(u'0')) decDigits.chop(1);
    // A zero whole part vanishes when the pattern asks for no integer digit: 0.5 under "#.00"
    // gives ".50".
    if (intDigits == u'0' && minInt_ == 0) intDigits.clear();
    if (intDigits.size() < minInt_) intDigits.prepend(QString(minInt_ - intDigits.size(), u'0'));
    // Commas go in from the right: 1234567 becomes 1234,567 and then 1,234,567. Padding zeros are
    // already in place and get grouped as well.
    if (grouping_)
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3) intDigits.insert(i, u',');
    QString result;
    result.reserve(prefix_.size() + intDigits.size() + decDigits.size() + suffix_.size() + 2);
    // The sign depends on the digits that will be shown, so -0.004 under "0.00" gives "0.00"
    // without a minus.
    const bool allZero =
        std::none_of(intDigits.begin(), intDigits.end(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; }) &&
        std::none_of(decDigits.begin(), decDigits.end(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; });
    if (negative && !allZero) result += u'-';
    result += prefix_;
    result += intDigits.isEmpty() && decDigits.isEmpty() ? QStringLiteral("0") : intDigits;
    if (!decDigits.isEmpty()) result += u'.' + decDigits;
    result += suffix_;
    return result;
}

QString NumberPattern::formatText(const QString& text) const {
    if (source_.isEmpty()) return text;
    // A whole number under a pattern without decimals ("00000000" on an ID) is
    // padded as text, with no round trip through a double.
    if (hasDigits_ && maxDec_ == 0 && !grouping_ && !percent_) {
        const QStringView t = QStringView(text).trimmed();
        // The sign and leading zeros are dropped but the last character stays, so "000" still
        // leaves "0", and "-0012" under "00000" gives "-00012".
        qsizetype i = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
        const bool negative = t.startsWith(u'-');
        while (i < t.size() - 1 && t[i] == u'0') ++i;
        const QStringView digits = t.mid(i);
        const bool whole = !digits.isEmpty() && digits.size() <= 15 &&
                           std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
        if (whole) {
            const bool zero = digits == u"0";
            // A zero under "#" counts as no digits here; the size check after the padding then
            // puts a single 0 back, as format() does.
            const qsizetype shown = zero && minInt_ == 0 ? 0 : digits.size();
            QString result;
            result.reserve(prefix_.size() + std::max<qsizetype>(shown, minInt_) + suffix_.size() + 2);
            if (negative && !zero) result += u'-';
            result += prefix_;
            if (shown < minInt_) result += QString(minInt_ - shown, u'0');
            if (shown > 0) result += digits;
            if (result.size() == prefix_.size() + (negative && !zero ? 1 : 0)) result += u'0';
            result += suffix_;
            return result;
        }
    }
    double v = 0;
    if (!parseNumber(text, &v)) return text;
    return format(v);
}

QString formatNumber(double value, const QString& pattern) { return NumberPattern(pattern).format(value); }

QString formatText(const QString& text, const QString& pattern) { return NumberPattern(pattern).formatText(text); }

}  // namespace platform
