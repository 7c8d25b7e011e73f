/*
 * Turns a double into decimal digits and rounds on those digits, so that a half is judged on the
 * printed form and not on the binary value. decimalDigits cuts the printed form into whole and
 * fraction, roundDigits carries a rounding through the digit string, and roundHalfAway tries quick
 * arithmetic first and falls back on the other two near a half.
 */
#include "platform/DecimalText.h"

#include <algorithm>
#include <cmath>

namespace platform {

DecimalDigits decimalDigits(double value) {
    DecimalDigits out;
    if (!std::isfinite(value) || value == 0.0) return out;
    out.negative = value < 0;
    // 2.675 prints as 2.67500000000000e+00, so wholeLength is 1 and the parts are 2 and 675 once
    // the zeros are chopped.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = static_cast<int>(e.indexOf(u'e'));
    QString digits = e.left(ePos);
    digits.remove(u'.');
    const int wholeLength = e.mid(ePos + 1).toInt() + 1;
    if (wholeLength <= 0) {
        // 0.05 has exponent -2, so wholeLength is -1 and one zero goes in front: fraction 05.
        out.fraction = QString(-wholeLength, u'0') + digits;
    } else if (wholeLength >= digits.size()) {
        out.whole = digits + QString(wholeLength - digits.size(), u'0');
    } else {
        out.whole = digits.left(wholeLength);
        out.fraction = digits.mid(wholeLength);
    }
    while (out.fraction.endsWith(u'0')) out.fraction.chop(1);
    return out;
}

DecimalDigits roundDigits(const DecimalDigits& digits, int decimals) {
    decimals = std::max(decimals, 0);
    const bool up = digits.fraction.size() > decimals && digits.fraction.at(decimals) >= u'5';
    QString all = digits.whole + digits.fraction.left(decimals).leftJustified(decimals, u'0');
    if (up) {
        // 9.995 to 2 places: 999 turns to 000, i runs to -1 and a 1 goes in front, so 1000 splits
        // into 10 and 00.
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all.at(i) == u'9') all[i--] = u'0';
        if (i >= 0) all[i] = QChar(all.at(i).unicode() + 1);
        else all.prepend(u'1');
    }
    DecimalDigits out;
    out.whole = all.left(all.size() - decimals);
    out.fraction = all.right(decimals);
    while (out.whole.startsWith(u'0')) out.whole.remove(0, 1);
    const bool zero = out.whole.isEmpty() &&
                      std::none_of(out.fraction.cbegin(), out.fraction.cend(), [](QChar c) { return c != u'0'; });
    // A value rounded to nothing loses its sign: -0.004 to 2 places is a plain zero.
    out.negative = digits.negative && !zero;
    return out;
}

double roundHalfAway(double value, int decimals) {
    // Away from a half the binary value rounds as its decimal form does, and
    // integer / 10^decimals is the same nearest double that reading the rounded
    // digits gives: the postings round every quantity, so this path must be quick.
    static const double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals >= 0 && decimals <= 6) {
        const double p = powers[decimals];
        const double scaled = value * p;
        if (std::isfinite(scaled) && std::fabs(scaled) < 1e14) {
            const double fraction = std::fabs(scaled - std::trunc(scaled));
            // 2.675 to 2 places scales to about 267.5, inside this margin, so the digits decide.
            // The margin grows with the value, as the product's error does.
            if (std::fabs(fraction - 0.5) > 1e-6 + std::fabs(scaled) * 1e-13) {
                const double r = std::round(scaled) / p;
                return r == 0 ? 0.0 : r;
            }
        }
    }
    const DecimalDigits r = roundDigits(decimalDigits(value), decimals);
    const QString text = (r.negative ? QStringLiteral("-") : QString()) +
                         (r.whole.isEmpty() ? QStringLiteral("0") : r.whole) +
                         (r.fraction.isEmpty() ? QString() : u'.' + r.fraction);
    return text.toDouble();
}

}  // namespace platform
