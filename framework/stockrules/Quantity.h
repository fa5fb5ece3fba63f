#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

namespace stockrules {

// A stock quantity: a whole number of millionths of the product's unit in
// 64 bits, so that adding and taking out stock, recipe quantities times an
// order's quantity and the run's reservations never drift the way doubles
// do (0.1 + 0.2 is 0.3 here). Six decimals are the most a quantity keeps;
// the stock columns are DOUBLE and receive the value of those six
// decimals, read back the same way.
//
// Rules of every operation:
//  - rounding is half to even (2.5e-6 units becomes 2e-6);
//  - a double is read as the decimal it was written as (15 significant
//    digits), so fromDouble(1.05) is exactly 1.05; NaN and infinities give 0;
//  - results beyond the range saturate; nothing throws.
class Quantity
{
public:
    static constexpr qint64 Scale = 1000000;
    static constexpr int Decimals = 6;

    constexpr Quantity() = default;
    static constexpr Quantity fromRaw(qint64 raw)
    {
        Quantity q;
        q.m_raw = raw;
        return q;
    }
    static Quantity fromDouble(double value);
    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const;
    // Plain decimal text, without trailing zeros ("1.05", "-3", "0").
    QString toString() const;

    // Half to even to `decimals` (clamped to 0..6).
    Quantity round(int decimals) const;

    bool isPositive() const { return m_raw > 0; }
    bool isNegative() const { return m_raw < 0; }
    bool isZero() const { return m_raw == 0; }

    friend Quantity operator+(Quantity a, Quantity b);
    friend Quantity operator-(Quantity a, Quantity b);
    // The exact product rounded half to even to six decimals.
    friend Quantity operator*(Quantity a, Quantity b);
    Quantity& operator+=(Quantity other) { return *this = *this + other; }
    Quantity& operator-=(Quantity other) { return *this = *this - other; }

    friend constexpr auto operator<=>(const Quantity&, const Quantity&) = default;
    friend constexpr bool operator==(const Quantity&, const Quantity&) = default;

private:
    qint64 m_raw = 0;
};

} // namespace stockrules
