#include "framework/core/DecimalDigits.h"

#include <charconv>
#include <cmath>

namespace core {

namespace {

DecimalDigits normalised(bool negative, std::string digits, int exponent)
{
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return {};
    digits.erase(0, firstNonZero);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {negative, std::move(digits), exponent};
}

} // namespace

DecimalDigits toDecimalDigits(double value)
{
    if (!std::isfinite(value))
        return {};
    // to_chars rather than printf: Qt applications run under the user's C
    // locale, where printf may write a decimal comma.
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value,
                                       std::chars_format::scientific, 14);
    // "-d.ddddddddddddddde+XX": 15 significant digits, then the exponent of
    // the first one.
    std::string digits;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    int exponent = 0;
    if (p != written.ptr) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, written.ptr, exponent);
    }
    const int digitCount = static_cast<int>(digits.size());
    return normalised(negative, std::move(digits), exponent - (digitCount - 1));
}

DecimalDigits toDecimalDigits(bool negative, quint64 magnitude, int exponent)
{
    return normalised(negative, std::to_string(magnitude), exponent);
}

} // namespace core
