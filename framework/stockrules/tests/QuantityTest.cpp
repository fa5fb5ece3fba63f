/*
 * Pins down the fixed-point rules of Quantity: doubles become whole millionths, ties go to the
 * even neighbour, values out of range stop at the limits of qint64, and sums stay exact.
 */
#include "framework/stockrules/Quantity.h"

#include <gtest/gtest.h>

#include <limits>

using stockrules::Quantity;

namespace {

TEST(QuantityTest, DoublesAreReadAsTheDecimalsTheyWereWrittenAs)
{
    // raw counts millionths, so 1.05 is 1050000.
    struct Case { double value; qint64 raw; const char* text; };
    const Case cases[] = {
        {1.05, 1050000, "1.05"},
        {0.1 + 0.2, 300000, "0.3"},
        {-0.35, -350000, "-0.35"},
        {0.0000005, 0, "0"},        // half to even: down to 0
        {0.0000015, 2, "0.000002"},
        {2.675, 2675000, "2.675"},
        {0, 0, "0"},
    };
    for (const Case& c : cases) {
        const Quantity q = Quantity::fromDouble(c.value);
        EXPECT_EQ(q.raw(), c.raw) << c.value;
        EXPECT_EQ(q.toString(), QLatin1String(c.text)) << c.value;
    }
    EXPECT_EQ(Quantity::fromDouble(std::numeric_limits<double>::quiet_NaN()), Quantity());
    EXPECT_EQ(Quantity::fromDouble(1e30).raw(), std::numeric_limits<qint64>::max());
    // 1.23e15 units need about 1.23e21 millionths, beyond the 9.22e18 that qint64 holds; -9e12
    // units still fit.
    EXPECT_EQ(Quantity::fromDouble(1.2345678901234567e15).raw(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Quantity::fromDouble(-9e12).raw(), -9000000000000000000LL);
    EXPECT_EQ(Quantity::fromDouble(-1e25).raw(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Quantity::fromDouble(1e-20), Quantity());
}

TEST(QuantityTest, ArithmeticIsExactAndProductsRoundHalfToEven)
{
    const Quantity three = Quantity::fromDouble(3);
    EXPECT_EQ(three * Quantity::fromDouble(0.35), Quantity::fromDouble(1.05));
    // Half a millionth is a tie and goes to the even 0; the next product, 1.5 millionths, goes to
    // 2.
    EXPECT_EQ(Quantity::fromDouble(0.000001) * Quantity::fromDouble(0.5), Quantity());
    EXPECT_EQ(Quantity::fromDouble(0.000003) * Quantity::fromDouble(0.5), Quantity::fromDouble(0.000002));
    Quantity stock = Quantity::fromDouble(10);
    for (int i = 0; i < 100; ++i)
        stock -= Quantity::fromDouble(0.1);
    EXPECT_TRUE(stock.isZero()) << stock.toString().toStdString();
    EXPECT_EQ(Quantity::fromDouble(8.95).toDouble(), 8.95);
    // The tie at the seventh decimal is already settled by fromDouble, so round(6) changes
    // nothing.
    EXPECT_EQ(Quantity::fromDouble(1.2345675).round(6), Quantity::fromDouble(1.234568));
    EXPECT_EQ(Quantity::fromDouble(2.5).round(0), Quantity::fromDouble(2));
    EXPECT_EQ(Quantity::fromDouble(3.5).round(0), Quantity::fromDouble(4));
}

} // namespace
