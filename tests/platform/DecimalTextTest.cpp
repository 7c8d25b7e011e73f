/*
 * Checks decimal rounding two ways: roundHalfAway against hand-written results, then against the
 * number spelled out from roundDigits over decimalDigits. The last test pins those digit strings
 * themselves, since the comparison relies on them.
 */
#include "platform/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The double nearest 2.675 lies just below the half, so rounding its binary value would give 2.67;
// 2.68 needs the decimal digits.
TEST(DecimalText, RoundsHalfAwayFromZeroOnTheDecimalForm) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {2.675, 2, 2.68},        {-2.675, 2, -2.68},     {1.005, 2, 1.01},
        {7654321.8, 2, 7654321.8}, {1234567.8838, 2, 1234567.88}, {0.125, 2, 0.13},
        {9.995, 2, 10.0},        {12.5, 0, 13.0},        {-0.004, 2, 0.0},
        {120.5 * 18.75, 2, 2259.38},
    };
    // Equality is exact, but -0.0 equals 0.0, so the -0.004 case does not check the sign of zero.
    for (const Case& c : cases) EXPECT_EQ(platform::roundHalfAway(c.value, c.decimals), c.rounded) << c.value;
}

TEST(DecimalText, TheQuickPathRoundsAsTheDigitsDo) {
    // Values of every size and sign, many of them near a half at some place.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        const double scale = std::pow(10.0, static_cast<int>(random() % 12) - 3);
        double value = unit(random) * scale;
        // For example, 1.2344 becomes (1234 + 0.5) / 1000 = 1.2345, a tie when decimals is 3.
        if (i % 3 == 0) value = (std::round(value * 1000) + 0.5) / 1000;  // a half at the fourth place
        const int decimals = static_cast<int>(random() % 7);
        const platform::DecimalDigits r = platform::roundDigits(platform::decimalDigits(value), decimals);
        // An empty whole part stands for zero, and an empty fraction takes no point.
        const QString text = (r.negative ? QStringLiteral("-") : QString()) +
                             (r.whole.isEmpty() ? QStringLiteral("0") : r.whole) +
                             (r.fraction.isEmpty() ? QString() : u'.' + r.fraction);
        ASSERT_EQ(platform::roundHalfAway(value, decimals), text.toDouble()) << value << " at " << decimals;
    }
}

TEST(DecimalText, DigitsOfAValue) {
    const platform::DecimalDigits d = platform::decimalDigits(0.000125);
    EXPECT_TRUE(d.whole.isEmpty());
    EXPECT_EQ(d.fraction, QStringLiteral("000125"));
    const platform::DecimalDigits r = platform::roundDigits(d, 4);
    EXPECT_EQ(r.fraction, QStringLiteral("0001"));
    // Rounding to zero drops the minus sign.
    EXPECT_FALSE(platform::roundDigits(platform::decimalDigits(-0.0004), 3).negative);
}

}  // namespace
