// What a typed number must be before a grid cell or a field box keeps it.
#include "core/TypedNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// `refusal` is the whole message, including the row number and field name that the test passes in.
struct TypedCase {
    const char* text;
    bool negativeAllowed;  // SignedAmount, else Quantity
    const char* refusal;   // "" when taken
};

// The text must first read as a plain number: an optional sign, digits with at most one point, and
// commas that part off groups of exactly three digits. Exponents, hex, NaN, infinity and
// full-width digits are refused, even where a general conversion would read them. Then come the
// sign and the limit. A blank text is taken, and so is "-0", which is not below zero. A Quantity
// must stay under 1000000000; a SignedAmount is limited by its absolute value, under
// 1000000000000.
TEST(TypedNumberTest, RefusesAllButPlainFiniteNumbersWithinTheRule) {
    const TypedCase cases[] = {
        {"", false, ""},
        {"  ", false, ""},
        {"12", false, ""},
        {" 12.5 ", false, ""},
        {"+3", false, ""},
        {".5", false, ""},
        {"7.", false, ""},
        {"0", false, ""},
        {"-0", false, ""},
        {"1,234.5", false, ""},
        {"999999999.999", false, ""},
        {"abc", false, "第3行的件数必须是数字!"},
        {"12abc", false, "第3行的件数必须是数字!"},
        {"abc5x0", false, "第3行的件数必须是数字!"},
        {"1e3", false, "第3行的件数必须是数字!"},
        {"1e308", false, "第3行的件数必须是数字!"},
        {"1e309", false, "第3行的件数必须是数字!"},
        {"NaN", false, "第3行的件数必须是数字!"},
        {"inf", false, "第3行的件数必须是数字!"},
        {"-inf", true, "第3行的件数必须是数字!"},
        {"0x10", false, "第3行的件数必须是数字!"},
        {"1.2.3", false, "第3行的件数必须是数字!"},
        {"12,34", false, "第3行的件数必须是数字!"},
        {"--1", true, "第3行的件数必须是数字!"},
        {"-.5", true, ""},
        {"1,234,567.89", false, ""},
        {".", false, "第3行的件数必须是数字!"},
        {"+", false, "第3行的件数必须是数字!"},
        {",123.5", false, "第3行的件数必须是数字!"},
        {"1,2345", false, "第3行的件数必须是数字!"},
        {"1,234,", false, "第3行的件数必须是数字!"},
        {"1234,567", false, "第3行的件数必须是数字!"},
        {"１２", false, "第3行的件数必须是数字!"},
        {"-1", false, "第3行的件数不能为负数!"},
        {"-0.001", false, "第3行的件数不能为负数!"},
        {"1000000000", false, "第3行的件数必须小于1000000000!"},
        {"100000000000000000000000", false, "第3行的件数必须小于1000000000!"},
        {"-1", true, ""},
        {"-999999999999.99", true, ""},
        {"1000000000", true, ""},
        {"1000000000000", true, "第3行的件数的绝对值必须小于1000000000000!"},
        {"-93000000000000000", true, "第3行的件数的绝对值必须小于1000000000000!"},
    };
    for (const TypedCase& c : cases) {
        // The two rules differ in both sign and limit: 1000000000 is refused as a Quantity but
        // taken as a SignedAmount.
        const TypedNumber::Rule rule = c.negativeAllowed ? TypedNumber::SignedAmount : TypedNumber::Quantity;
        EXPECT_EQ(TypedNumber::Refusal(QString::fromUtf8(c.text), QStringLiteral("件数"), rule, 3),
                  QString::fromUtf8(c.refusal))
            << c.text << (c.negativeAllowed ? " signed" : "");
    }
}

// Without a row number the message starts with the caption, less its trailing colon.
TEST(TypedNumberTest, ABoxIsNamedByItsCaptionWithoutTheColon) {
    EXPECT_EQ(TypedNumber::Refusal("abc5x0", QStringLiteral("信用额度:"), TypedNumber::SignedAmount),
              QStringLiteral("信用额度必须是数字!"));
    EXPECT_EQ(TypedNumber::Parse(" 1,234.5 "), 1234.5);
    // Blank text counts as zero, whereas unreadable text gives no value at all. Callers must keep
    // the two apart before they use the result.
    EXPECT_EQ(TypedNumber::Parse(""), 0.0);
    EXPECT_FALSE(TypedNumber::Parse("12abc"));
}

// Commas go only from a text that reads as a number; the rest of it stays as typed, including
// outer blanks and a final point. A text that cannot be read comes back unchanged, so that the
// refusal can still show what was typed.
TEST(TypedNumberTest, ATakenNumberIsKeptWithoutItsGroupCommas) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"1,000.5", "1000.5"},
        {"-1,234,567.", "-1234567."},
        {" 12,345 ", " 12345 "},
        {"12.5", "12.5"},
        {"", ""},
        {"12,34", "12,34"},        // not taken: left for the refusal to name
        {"1,000abc", "1,000abc"},
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        const QString plain = TypedNumber::PlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(plain, QString::fromUtf8(c.plain)) << c.text;
        // Taken or not, the plain text is read as the typed one.
        EXPECT_EQ(TypedNumber::Parse(plain), TypedNumber::Parse(QString::fromUtf8(c.text))) << c.text;
    }
}

// Results of a calculation have no typed text to check, so NaN and infinity have to be caught
// here. NaN needs care: comparing it with a limit is false either way, so a bare "too large" test
// would let it pass. 1e9 is refused because the limit itself is already out of range.
TEST(TypedNumberTest, ComputedValuesOutsideTheRuleAreRefused) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             1e308, 1e9};
    for (double v : values)
        EXPECT_FALSE(TypedNumber::ValueRefusal(v, QStringLiteral("数量"), TypedNumber::Quantity).isEmpty()) << v;
    EXPECT_TRUE(TypedNumber::ValueRefusal(999999999.5, QStringLiteral("数量"), TypedNumber::Quantity).isEmpty());
}

// A number is held to the limit as a save stores it: rounded to the rule's
// decimals. 999999999.9999 is stored as 1000000000, the limit itself.
TEST(TypedNumberTest, ANumberIsJudgedAsItWillBeStored) {
    // A rule written in braces holds the limit, whether negatives are allowed, and the decimals.
    // The decimals decide cases near the limit: 999999999.9999 rounds up to 1000000000 at three
    // decimals and is refused, but at four it stays below and is taken. 999999999.9995 is the
    // first of these to round up at three. The sign is judged before rounding, so -0.0004 is
    // refused as a Quantity although it would be stored as zero.
    const struct {
        const char* text;
        TypedNumber::Rule rule;
        const char* refusal;  // "" when taken
    } cases[] = {
        {"999999999.999", TypedNumber::Quantity, ""},
        {"999999999.9994", TypedNumber::Quantity, ""},
        {"999999999.9995", TypedNumber::Quantity, "第2行的细码必须小于1000000000!"},
        {"999999999.9999", TypedNumber::Quantity, "第2行的细码必须小于1000000000!"},
        {"999,999,999.9999", TypedNumber::Quantity, "第2行的细码必须小于1000000000!"},
        {"999999999.99", {TypedNumber::QuantityLimit, false, 2}, ""},
        {"999999999.995", {TypedNumber::QuantityLimit, false, 2}, "第2行的细码必须小于1000000000!"},
        {"999999999.9999", {TypedNumber::QuantityLimit, false, 4}, ""},
        {"999999999.99995", {TypedNumber::QuantityLimit, false, 4}, "第2行的细码必须小于1000000000!"},
        {"0.0004", TypedNumber::Quantity, ""},
        {"-0.0004", TypedNumber::Quantity, "第2行的细码不能为负数!"},  // the sign as typed
        {"-999999999.9999", {TypedNumber::QuantityLimit, true, 3}, "第2行的细码的绝对值必须小于1000000000!"},
        {"-999999999.9994", {TypedNumber::QuantityLimit, true, 3}, ""},
    };
    for (const auto& c : cases) {
        // The last argument is the row number, which gives each message its 第2行 beginning.
        EXPECT_EQ(TypedNumber::Refusal(QString::fromUtf8(c.text), QStringLiteral("细码"), c.rule, 2),
                  QString::fromUtf8(c.refusal))
            << c.text << " at " << c.rule.decimals << " decimals";
    }
    // A computed value the same: a roll's quantity, a line's sum.
    EXPECT_FALSE(TypedNumber::ValueRefusal(999999999.9996, QStringLiteral("数量"), TypedNumber::Quantity).isEmpty());
    // At three decimals .9994 goes down to .999 and stays under the limit, while .9996 above goes
    // up to it.
    EXPECT_TRUE(TypedNumber::ValueRefusal(999999999.9994, QStringLiteral("数量"), TypedNumber::Quantity).isEmpty());
}

}  // namespace
