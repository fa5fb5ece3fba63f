/*
 * Checks how a quantity is written as text and read back, and how an edited order line works out
 * its order number, its kind and whether it changed from text fields alone.
 */
#include "pos/shared/sale/OrderEditing.h"
#include "pos/shared/sale/ParseDecimal.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderEditingTest, QuantitiesAreWrittenAsPlainNumbersThatReadBackAlike)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {2, "2"}, {2.5, "2.5"}, {0.1 + 0.2, "0.3"}, {-0.0, "0"}, {1000000, "1000000"}, {0.125, "0.125"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pos::QuantityText(c.value), QString::fromLatin1(c.text)) << c.value;
        // The sum 0.1 + 0.2 is not exactly 0.3 as a double, so the value read back is compared
        // within a few units of the last place.
        EXPECT_DOUBLE_EQ(pos::ParseDecimal(pos::QuantityText(c.value)), c.value + 0.0) << c.value;
    }
    // A quantity typed with a comma reads as the one with a point.
    EXPECT_EQ(pos::ParseDecimal(QStringLiteral("2,5")), pos::ParseDecimal(QStringLiteral("2.5")));
}

TEST(OrderEditingTest, ALineTellsItsKindOrderAndWhetherItChanged)
{
    pos::OrderEditLine line;
    line.orden = QStringLiteral("00000123");
    line.clase = QStringLiteral("2");
    line.cantidad = QStringLiteral("2,5");
    line.max = QStringLiteral("2.5");
    EXPECT_TRUE(line.isOrderLine());
    EXPECT_EQ(line.orderKey(), 123);
    // "2,5" and "2.5" differ as texts but not as quantities, so the comparison has to be made on
    // the parsed numbers.
    EXPECT_FALSE(line.changed());
    line.cantidad = QStringLiteral("3");
    EXPECT_TRUE(line.changed());
    line.orden = QStringLiteral("AAA");
    line.clase = QStringLiteral("4");
    EXPECT_FALSE(line.isOrderLine());
    EXPECT_EQ(line.orderKey(), 0);
}

} // namespace
