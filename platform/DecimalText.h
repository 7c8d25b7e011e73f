#pragma once
#include <QString>

namespace platform {

// A number as decimal digits: what people read, and what money is rounded on.
struct DecimalDigits {
    bool negative = false;
    QString whole;     // no leading zeros; "" for zero
    QString fraction;  // the decimals, without trailing padding
};

// The digits of a value's 15-significant-digit decimal form: 2.675 reads as 2.675,
// not as the 2.67499… of its binary form.
DecimalDigits decimalDigits(double value);

// The digits rounded half away from zero to exactly `decimals` places (the
// fraction padded with zeros), working on the digits only.
DecimalDigits roundDigits(const DecimalDigits& digits, int decimals);

// A value rounded half away from zero to `decimals` places, on its decimal form.
double roundHalfAway(double value, int decimals);

}  // namespace platform
