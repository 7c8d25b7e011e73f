#pragma once
// Whether a typed text is a number the program can take: every grid cell and
// field box that holds a number asks here before its value is kept. A number is
// written plainly (an optional sign, digits, at most one decimal point, groups
// of three joined by commas allowed); exponents, "NaN", "inf" and trailing
// letters are no numbers. The limits lie far beyond any shop's figures and keep
// every sum exact: quantities and prices below 1e9 keep three or four decimals
// exact in a double; amounts below 1e12 keep their cents in 64 bits with room
// for any sum of them. A number is held to its limit as it will be stored,
// after its rounding: 999999999.9999 is stored as 1000000000 and is refused.
#include <QString>

#include <optional>

namespace TypedNumber {

inline constexpr double QuantityLimit = 1e9;  // pieces, fine codes, quantities, widths, prices
inline constexpr double AmountLimit = 1e12;   // money

// The decimals a column is stored with: quantities 3, prices and pricing
// quantities 4, money 2.
inline constexpr int QuantityDecimals = 3;
inline constexpr int PriceDecimals = 4;
inline constexpr int AmountDecimals = 2;

struct Rule {
    double limit = QuantityLimit;  // the magnitude, rounded as stored, must stay below it
    bool negativeAllowed = false;
    // The value is judged rounded half away from zero to these decimals, as a
    // save rounds it; a sign is judged as typed.
    int decimals = QuantityDecimals;
};
// Document lines of goods: nothing in the program models returns.
inline constexpr Rule Quantity{QuantityLimit, false, QuantityDecimals};
// Money that may be negative: a payment line lowers the paid sum with it.
inline constexpr Rule SignedAmount{AmountLimit, true, AmountDecimals};

// The value of a plainly written number; 0 for a blank text; nullopt for
// anything else.
std::optional<double> Parse(const QString& text);

// The text a cell or box keeps once the rule has taken it: the same number
// without its group commas ("1,000.5" gives "1000.5"), so that whatever reads it
// later sees the whole number. A text the rule does not take comes back as it is.
QString PlainText(const QString& text);

// "" when the text is acceptable under the rule (a blank text is: it holds no
// number); else the refusal to show, naming the column or box (`name`, trailing
// colons dropped) and, when `line` > 0, the line: "第3行的件数不能为负数!".
QString Refusal(const QString& text, const QString& name, const Rule& rule, int line = 0);

// The same test for a number already read or computed (NaN, infinities and
// magnitudes that reach the limit once rounded to the rule's decimals are
// refused).
QString ValueRefusal(double value, const QString& name, const Rule& rule, int line = 0);

}  // namespace TypedNumber
