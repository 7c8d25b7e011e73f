// Number display agrees with rounding on the decimal digits for every value, the
// ones near half a unit and the large ones included.
#include "core/Module1.h"
#include "platform/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// FormatNum worked out on the decimal digits alone.
QString byDigits(double value, int decimals, bool pad) {
    if (value == 0) return QString();
    if (value == std::floor(value)) return QString::number(value, 'f', 0);
    const platform::DecimalDigits r = platform::roundDigits(platform::decimalDigits(value), decimals);
    QString text = (r.whole.isEmpty() ? QStringLiteral("0") : r.whole) + u'.' + r.fraction;
    if (!pad) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return r.negative ? u'-' + text : text;
}

TEST(FormatNum, AgreesWithDecimalRounding) {
    const double fixed[] = {2.675,     1.005,  0.1 + 0.2, 7654321.805, -0.0000004, -0.0000005, 1234.5678905,
                            999999.9999995, 0.125, 123456789.123456, 3e-7, 1e13 + 0.5, -2.5e-3,
                            -1234,     7,      999999999999999, -100000,    -0.5,       1e14};
    for (double v : fixed)
        for (int d : {1, 2, 3, 6})
            for (bool pad : {false, true}) EXPECT_EQ(Module1::FormatNum(v, d, pad), byDigits(v, d, pad)) << v << " " << d;
    std::mt19937_64 random(20121);
    std::uniform_real_distribution<double> amount(-100000.0, 100000.0);
    for (int i = 0; i < 200000; ++i) {
        // Amounts, quantities and prices as the documents keep them, and products of them.
        const double cents = std::round(amount(random) * 100) / 100;
        const double v = i % 4 == 0 ? cents : i % 4 == 1 ? cents * 0.0375 : i % 4 == 2 ? std::round(cents) : amount(random);
        const int d = i % 2 ? 6 : 3;
        ASSERT_EQ(Module1::FormatNum(v, d), byDigits(v, d, false)) << v << " " << d;
    }
}

}  // namespace
