#include "framework/core/Currency.h"

#include "framework/core/DecimalDigits.h"

#include <QDebug>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 128 bits hold any product of two raw amounts, so intermediate results are
// exact and only the final value needs a range check.
using Wide = __int128;

constexpr Wide RawMax = std::numeric_limits<qint64>::max();
constexpr Wide RawMin = std::numeric_limits<qint64>::min();
constexpr int MaxPower = 38; // 10^38 is the largest power of ten in Wide

qint64 saturate(Wide value)
{
    return static_cast<qint64>(std::clamp(value, RawMin, RawMax));
}

// The amount, or nullopt when the exact result is beyond the range.
std::optional<Currency> inRange(Wide value)
{
    if (value < RawMin || value > RawMax)
        return std::nullopt;
    return Currency::fromRaw(static_cast<qint64>(value));
}

// A result known to be beyond the range, on the side of its sign.
Wide beyond(bool negative)
{
    return negative ? RawMin - 1 : RawMax + 1;
}

Wide powerOfTen(int exponent)
{
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

Wide absolute(Wide value)
{
    return value < 0 ? -value : value;
}

// numerator / divisor rounded half to even; divisor > 0.
Wide divideHalfEven(Wide numerator, Wide divisor)
{
    Wide quotient = numerator / divisor;
    const Wide remainder = absolute(numerator % divisor);
    const Wide rest = divisor - remainder; // compared instead of 2*remainder, which may overflow
    if (remainder > rest || (remainder == rest && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

Wide digitsValue(const std::string& digits)
{
    Wide value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return value;
}

// raw × factor, where the factor has at most 15 significant digits; exact,
// or just beyond the range on the side of its sign when it is out of range.
Wide multiplyByDecimal(qint64 raw, const core::DecimalDigits& factor)
{
    if (raw == 0 || factor.digits.empty())
        return 0;
    Wide product = raw * digitsValue(factor.digits); // < 2^63 · 10^15
    if (factor.negative)
        product = -product;
    if (factor.exponent < 0) {
        if (-factor.exponent > MaxPower)
            return 0; // |product| < 10^35, so the quotient rounds to 0
        return divideHalfEven(product, powerOfTen(-factor.exponent));
    }
    for (int i = 0; i < factor.exponent && product >= RawMin && product <= RawMax; ++i)
        product *= 10;
    return product;
}

// raw / divisor, where the divisor has at most 15 significant digits and is
// not zero; the same form of result.
Wide divideByDecimal(qint64 raw, const core::DecimalDigits& divisor)
{
    if (raw == 0 || divisor.digits.empty())
        return 0;
    const bool negative = (raw < 0) != divisor.negative;
    const int digitCount = static_cast<int>(divisor.digits.size());
    Wide numerator = raw;
    Wide denominator = digitsValue(divisor.digits);
    if (divisor.exponent >= 0) {
        if (divisor.exponent + digitCount > MaxPower)
            return 0; // the divisor is at least 10^38, far above any raw
        denominator *= powerOfTen(divisor.exponent);
    } else {
        // Scale the numerator instead; if that passes 10^38 the quotient is
        // above 10^23 (the digits are below 10^15), far out of range.
        const int shift = -divisor.exponent;
        if (shift > MaxPower || absolute(numerator) > powerOfTen(MaxPower - shift))
            return beyond(negative);
        numerator *= powerOfTen(shift);
    }
    if (divisor.negative)
        numerator = -numerator;
    return divideHalfEven(numerator, denominator);
}

// raw × factor and raw / divisor for integers, exact (the divisor not 0).
Wide multiplyByInteger(qint64 raw, qint64 factor)
{
    return Wide(raw) * factor;
}

Wide divideByInteger(qint64 raw, qint64 divisor)
{
    Wide numerator = raw;
    Wide denominator = divisor;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return divideHalfEven(numerator, denominator);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

Currency Currency::fromUnits(qint64 units)
{
    return fromRaw(saturate(Wide(units) * Scale));
}

Currency Currency::fromDouble(double value)
{
    return fromRaw(saturate(multiplyByDecimal(Scale, core::toDecimalDigits(value))));
}

double Currency::toDouble() const
{
    return static_cast<double>(m_raw) / Scale;
}

std::optional<Currency> Currency::parse(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool negative = false;
    bool sawSign = false;
    bool sawDollar = false;
    for (; i < size; ++i) {
        const QChar c = text[i];
        if (c.isSpace())
            continue;
        if ((c == u'-' || c == u'+') && !sawSign) {
            sawSign = true;
            negative = c == u'-';
        } else if (c == u'$' && !sawDollar) {
            sawDollar = true;
        } else {
            break;
        }
    }

    // Whole units, with "," allowed only between groups of three.
    Wide units = 0;
    int digitCount = 0;
    int groupLength = 0;
    bool grouped = false;
    for (; i < size; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            if (units <= RawMax) // beyond that it is out of range anyway
                units = units * 10 + (c.unicode() - u'0');
            ++digitCount;
            ++groupLength;
        } else if (c == u',') {
            if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3))
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
    }
    if (grouped && groupLength != 3)
        return std::nullopt;

    // Decimals: four are kept, the fifth decides the rounding and any
    // non-zero digit after it breaks a tie.
    Wide fraction = 0;
    int decimals = 0;
    int roundingDigit = 0;
    bool beyondHalf = false;
    if (i < size && text[i] == u'.') {
        for (++i; i < size && isAsciiDigit(text[i]); ++i) {
            const int digit = text[i].unicode() - u'0';
            if (decimals < 4)
                fraction = fraction * 10 + digit;
            else if (decimals == 4)
                roundingDigit = digit;
            else if (digit != 0)
                beyondHalf = true;
            ++decimals;
        }
    }
    while (i < size && text[i].isSpace())
        ++i;
    if (i != size || digitCount + decimals == 0)
        return std::nullopt;

    for (int d = decimals; d < 4; ++d)
        fraction *= 10;
    Wide raw = units * Scale + fraction;
    if (roundingDigit > 5 || (roundingDigit == 5 && (beyondHalf || raw % 2 != 0)))
        ++raw;
    if (negative)
        raw = -raw;
    if (raw > RawMax || raw < RawMin)
        return std::nullopt;
    return fromRaw(static_cast<qint64>(raw));
}

Currency Currency::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return fromUnits(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return fromUnits(static_cast<qint64>(
            std::min<quint64>(value.toULongLong(), std::numeric_limits<qint64>::max())));
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return parse(value.toString()).value_or(Currency());
    default:
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>();
        return {};
    }
}

QString Currency::toString() const
{
    return toString(4);
}

QString Currency::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 raw = round(decimals).m_raw;
    // Unsigned so that the most negative amount has a magnitude too.
    const quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    QString text = QString::number(magnitude / Scale);
    if (decimals > 0) {
        text += u'.';
        text += QString::number(magnitude % Scale).rightJustified(4, u'0').left(decimals);
    }
    return raw < 0 ? u'-' + text : text;
}

Currency Currency::round(int decimals) const
{
    const Wide step = powerOfTen(4 - std::clamp(decimals, 0, 4));
    return fromRaw(saturate(divideHalfEven(m_raw, step) * step));
}

Currency& Currency::operator+=(Currency other)
{
    m_raw = saturate(Wide(m_raw) + other.m_raw);
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    m_raw = saturate(Wide(m_raw) - other.m_raw);
    return *this;
}

Currency& Currency::operator*=(Currency other)
{
    m_raw = saturate(divideHalfEven(Wide(m_raw) * other.m_raw, Scale));
    return *this;
}

Currency& Currency::operator*=(double factor)
{
    m_raw = saturate(multiplyByDecimal(m_raw, core::toDecimalDigits(factor)));
    return *this;
}

Currency& Currency::operator/=(double divisor)
{
    m_raw = saturate(divideByDecimal(m_raw, core::toDecimalDigits(divisor)));
    return *this;
}

Currency Currency::multiplied(qint64 factor) const
{
    return fromRaw(saturate(multiplyByInteger(m_raw, factor)));
}

Currency Currency::divided(qint64 divisor) const
{
    if (divisor == 0)
        return {};
    return fromRaw(saturate(divideByInteger(m_raw, divisor)));
}

std::optional<Currency> Currency::checkedFromUnits(qint64 units)
{
    return inRange(Wide(units) * Scale);
}

std::optional<Currency> Currency::checkedFromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return inRange(multiplyByDecimal(Scale, core::toDecimalDigits(value)));
}

std::optional<Currency> Currency::checkedAdd(Currency a, Currency b)
{
    return inRange(Wide(a.m_raw) + b.m_raw);
}

std::optional<Currency> Currency::checkedSub(Currency a, Currency b)
{
    return inRange(Wide(a.m_raw) - b.m_raw);
}

std::optional<Currency> Currency::checkedNeg(Currency a)
{
    return inRange(-Wide(a.m_raw));
}

std::optional<Currency> Currency::checkedMul(Currency a, Currency b)
{
    return inRange(divideHalfEven(Wide(a.m_raw) * b.m_raw, Scale));
}

std::optional<Currency> Currency::checkedMul(Currency a, double factor)
{
    if (!std::isfinite(factor))
        return std::nullopt;
    return inRange(multiplyByDecimal(a.m_raw, core::toDecimalDigits(factor)));
}

std::optional<Currency> Currency::checkedDiv(Currency a, double divisor)
{
    if (!std::isfinite(divisor) || divisor == 0.0)
        return std::nullopt;
    return inRange(divideByDecimal(a.m_raw, core::toDecimalDigits(divisor)));
}

std::optional<Currency> Currency::checkedMultiplied(Currency a, qint64 factor)
{
    return inRange(multiplyByInteger(a.m_raw, factor));
}

std::optional<Currency> Currency::checkedDivided(Currency a, qint64 divisor)
{
    if (divisor == 0)
        return std::nullopt;
    return inRange(divideByInteger(a.m_raw, divisor));
}

Currency operator-(Currency a)
{
    return Currency::fromRaw(saturate(-Wide(a.m_raw)));
}

double operator/(Currency a, Currency b)
{
    if (b.m_raw == 0)
        return 0.0;
    return static_cast<double>(static_cast<long double>(a.m_raw) / b.m_raw);
}

QDebug operator<<(QDebug debug, const Currency& value)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "Currency(" << value.toString() << ')';
    return debug;
}
