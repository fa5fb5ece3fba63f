#pragma once

#include <QtGlobal>

#include <string>

namespace core {

// A number written out in decimal: value = ±digits × 10^exponent.
// digits holds ASCII '0'..'9' with no leading or trailing zeros; zero is an
// empty digit string (and never negative). Money and formatting work on
// this form so that rounding happens on the decimal value a user typed,
// not on its binary approximation.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The decimal a double stands for, read to 15 significant digits (all a
// double reliably holds), so binary noise disappears: 2.675 gives 2675e-3
// and 0.1 + 0.2 gives 3e-1. NaN and infinities give zero.
DecimalDigits toDecimalDigits(double value);

// ±magnitude × 10^exponent in normal form.
DecimalDigits toDecimalDigits(bool negative, quint64 magnitude, int exponent);

} // namespace core
