/*
 * Rounds amounts held as whole ten-thousandths to fewer decimals, halves to even.
 */
#include "controls/fingerkit/Money.h"

#include "controls/fingerkit/LibraryContext.h"

namespace fingerkit {

std::optional<Currency> checkedRound(Currency value, int decimals)
{
    if (decimals >= 4)
        return value;
    if (decimals < 0)
        decimals = 0;
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const qint64 raw = value.raw();
    qint64 quotient = raw / step;   // towards zero
    const qint64 remainder = raw % step;
    const qint64 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    // With 2 decimals step is 100: raw 12350 leaves 50, a tie, and the odd 123 goes up to 124,
    // while 12450 stays at 124.
    if (twice > step || (twice == step && quotient % 2 != 0))
        quotient += raw < 0 ? -1 : 1;
    qint64 rounded = 0;
    // Rounding away from zero near the qint64 limit can leave its range.
    if (__builtin_mul_overflow(quotient, step, &rounded))
        return std::nullopt;
    return Currency::fromRaw(rounded);
}

std::optional<Currency> roundMoney(Currency value)
{
    return checkedRound(value, context().moneyDecimals());
}

} // namespace fingerkit
