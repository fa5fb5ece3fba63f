#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <optional>
#include <utility>

class QDebug;
class QVariant;

// Money. Every amount in the suite is a whole number of ten-thousandths of
// a unit held in 64 bits, the same scale as the DECIMAL(19,4) columns it is
// stored in, so totals are exact however many lines a bill has. Doubles
// appear only at the edges (fromDouble/toDouble) and as rates and
// quantities.
//
// Rules that hold for every operation:
//  - rounding is half to even ("banker's"): 2.125 -> 2.12, 2.135 -> 2.14;
//  - a result beyond the range saturates at the nearest end instead of
//    wrapping around; the checked forms (checkedAdd and the rest) report it
//    instead, for callers that must tell an overflow from a real amount;
//  - division by zero gives 0 (a bill must never crash the till; callers
//    that care check the divisor first);
//  - nothing throws.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency value;
        value.m_raw = raw;
        return value;
    }
    constexpr qint64 raw() const { return m_raw; }

    static Currency fromUnits(qint64 units);
    // Reads the double to 15 significant digits first, so fromDouble(2.675)
    // is exactly 2.675, then rounds to 4 decimals. NaN and infinities give 0.
    static Currency fromDouble(double value);
    double toDouble() const;

    // Locale-independent: "  -$1,234.5678 ". Spaces, at most one sign and
    // one "$" may come before the number; "," only as thousands separator
    // in groups of three; "." as decimal point (".5" and "5." are accepted,
    // more than 4 decimals round half to even). Anything else, or a value
    // out of range, gives nullopt.
    static std::optional<Currency> parse(QStringView text);
    // Accepts a Currency, any integer, a double, or numeric text (what SQL
    // drivers return for DECIMAL columns). Null, invalid, other types and
    // unparseable text give 0.
    static Currency fromVariant(const QVariant& value);

    // Plain decimal with exactly 4 decimals ("-12.3400"), ready to bind to
    // a DECIMAL(19,4) column.
    QString toString() const;
    // Rounded half to even to `decimals` (clamped to 0..4); no point when 0.
    QString toString(int decimals) const;
    // Half to even to `decimals` (clamped to 0..4).
    Currency round(int decimals) const;

    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency& operator*=(Currency other);
    // The factor is taken as the decimal it was written as (15 significant
    // digits), so 0.01 * 1.15 is 0.0115 and not 0.011499...; the product is
    // then rounded half to even. A NaN or infinite factor gives 0.
    Currency& operator*=(double factor);
    // Same reading of the divisor; 0, NaN or infinite divisors give 0.
    Currency& operator/=(double divisor);
    template <std::integral T>
    Currency& operator*=(T factor)
    {
        return *this = multiplied(static_cast<qint64>(factor));
    }
    // Rounded half to even; dividing by 0 gives 0.
    template <std::integral T>
    Currency& operator/=(T divisor)
    {
        return *this = divided(static_cast<qint64>(divisor));
    }

    friend Currency operator+(Currency a) { return a; }
    friend Currency operator-(Currency a);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    friend Currency operator*(Currency a, double factor) { return a *= factor; }
    friend Currency operator*(double factor, Currency a) { return a *= factor; }
    template <std::integral T>
    friend Currency operator*(Currency a, T factor) { return a *= factor; }
    template <std::integral T>
    friend Currency operator*(T factor, Currency a) { return a *= factor; }
    friend Currency operator/(Currency a, double divisor) { return a /= divisor; }
    template <std::integral T>
    friend Currency operator/(Currency a, T divisor) { return a /= divisor; }
    // The ratio of two amounts (e.g. a share of a bill); 0 when b is 0.
    friend double operator/(Currency a, Currency b);

    // Checked forms: the same result as the operator or factory (same
    // reading of doubles, same rounding), or nullopt where that one would
    // saturate or has no amount to give: a result beyond the range, a NaN or
    // infinite value, factor or divisor, a division by zero, an integer
    // factor or divisor beyond the 64-bit signed range.
    static std::optional<Currency> checkedFromUnits(qint64 units);
    static std::optional<Currency> checkedFromDouble(double value);
    static std::optional<Currency> checkedAdd(Currency a, Currency b);
    static std::optional<Currency> checkedSub(Currency a, Currency b);
    static std::optional<Currency> checkedNeg(Currency a);
    static std::optional<Currency> checkedMul(Currency a, Currency b);
    static std::optional<Currency> checkedMul(Currency a, double factor);
    template <std::integral T>
    static std::optional<Currency> checkedMul(Currency a, T factor)
    {
        if (!std::in_range<qint64>(factor))
            return std::nullopt;
        return checkedMultiplied(a, static_cast<qint64>(factor));
    }
    static std::optional<Currency> checkedDiv(Currency a, double divisor);
    template <std::integral T>
    static std::optional<Currency> checkedDiv(Currency a, T divisor)
    {
        if (!std::in_range<qint64>(divisor))
            return std::nullopt;
        return checkedDivided(a, static_cast<qint64>(divisor));
    }

    friend constexpr auto operator<=>(const Currency&, const Currency&) = default;
    friend constexpr bool operator==(const Currency&, const Currency&) = default;

private:
    Currency multiplied(qint64 factor) const;
    Currency divided(qint64 divisor) const;
    static std::optional<Currency> checkedMultiplied(Currency a, qint64 factor);
    static std::optional<Currency> checkedDivided(Currency a, qint64 divisor);

    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)

// Prints Currency(12.3400).
QDebug operator<<(QDebug debug, const Currency& value);
