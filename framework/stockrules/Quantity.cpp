/*
 * Does fixed-point arithmetic on 64-bit counts of millionths. Intermediate results are computed in
 * 128 bits, rounded through divideHalfEven where digits must go, and narrowed by saturate, so
 * overflow ends at a limit instead of wrapping. Doubles enter as decimal digits and leave through
 * toString, which keeps both directions on the same decimal value.
 */
#include "framework/stockrules/Quantity.h"

#include "framework/core/DecimalDigits.h"

#include <cmath>
#include <limits>

namespace stockrules {

namespace {

__extension__ typedef __int128 i128;

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

qint64 saturate(i128 value)
{
    if (value > Max)
        return Max;
    if (value < Min)
        return Min;
    return qint64(value);
}

// value / divisor rounded half to even (divisor > 0).
i128 divideHalfEven(i128 value, i128 divisor)
{
    i128 quotient = value / divisor;
    i128 remainder = value % divisor;
    // Division truncates toward zero, so a negative value is moved to the floor first; the tie
    // test then works for both signs. For -5 / 2, -2 remainder -1 becomes -3 remainder 1, a tie on
    // an odd quotient, giving -2.
    if (remainder < 0) {
        remainder += divisor;
        quotient -= 1;
    }
    const i128 twice = remainder * 2;
    if (twice > divisor || (twice == divisor && (quotient % 2 != 0)))
        quotient += 1;
    return quotient;
}

i128 pow10(int n)
{
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

Quantity Quantity::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    const core::DecimalDigits d = core::toDecimalDigits(value);
    if (d.digits.empty())
        return {};
    // value = digits × 10^exponent; raw = value × 10^6.
    const int shift = d.exponent + Decimals;
    i128 magnitude = 0;
    for (char c : d.digits) {
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so the next multiplication by ten still fits in 128 bits.
        if (magnitude > (i128(1) << 100))
            return fromRaw(d.negative ? Min : Max);
    }
    // For 1.05, digits 105 with exponent -2 give shift 4 and raw 1050000.
    if (shift >= 0) {
        // 10^19 millionths is beyond 64 bits already; below that the
        // product (at most 17 digits times 10^18) fits in 128.
        if (shift > 18)
            return fromRaw(d.negative ? Min : Max);
        magnitude *= pow10(shift);
    } else {
        // Such a value is far below half a millionth, and pow10 would overflow 128 bits from 10^39
        // on.
        if (-shift > 30)
            return {};
        magnitude = divideHalfEven(magnitude, pow10(-shift));
    }
    return fromRaw(saturate(d.negative ? -magnitude : magnitude));
}

double Quantity::toDouble() const
{
    // Through the decimal text, so that the double is the one nearest the
    // six-decimal value (what the engines keep for the same text).
    return toString().toDouble();
}

QString Quantity::toString() const
{
    const bool negative = m_raw < 0;
    // Negating as unsigned gives the magnitude of Min, which has no positive qint64 counterpart.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(m_raw) : static_cast<unsigned long long>(m_raw);
    QString whole = QString::number(magnitude / Scale);
    // The zero padding holds the decimal places: raw 1050000 gives "050000", trimmed to "05",
    // hence "1.05".
    QString fraction = QStringLiteral("%1").arg(magnitude % Scale, Decimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text;
}

Quantity Quantity::round(int decimals) const
{
    decimals = qBound(0, decimals, Decimals);
    // With two decimals the step is 10000: raw 1055000 is 105.5 steps, which goes to the even 106,
    // so 1060000.
    const i128 step = pow10(Decimals - decimals);
    return fromRaw(saturate(divideHalfEven(m_raw, step) * step));
}

Quantity operator+(Quantity a, Quantity b)
{
    return Quantity::fromRaw(saturate(i128(a.m_raw) + b.m_raw));
}

Quantity operator-(Quantity a, Quantity b)
{
    return Quantity::fromRaw(saturate(i128(a.m_raw) - b.m_raw));
}

Quantity operator*(Quantity a, Quantity b)
{
    // The raw product carries the scale twice, so one division removes it: 500000 × 500000 /
    // 1000000 is 250000, or 0.25.
    return Quantity::fromRaw(saturate(divideHalfEven(i128(a.m_raw) * b.m_raw, Quantity::Scale)));
}

} // namespace stockrules
