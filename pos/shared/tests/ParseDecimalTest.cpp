#include "pos/shared/ParseDecimal.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseDecimalTest, CommaAndPointAreBothTheDecimalPoint)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"2,5", 2.5}, {"2.5", 2.5}, {" 3 ", 3}, {"-1,25", -1.25}, {"0,5 * Tacos", 0.5},
        {"", 0},      {"abc", 0},   {"1,000", 1}, {"7", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pos::ParseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ParseDecimalTest, QuantitiesAreWrittenAsPlainNumbers)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {2, "2"}, {2.5, "2.5"}, {0.1 + 0.2, "0.3"}, {-0.0, "0"}, {1000000, "1000000"}, {0.125, "0.125"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pos::QuantityText(c.value), QString::fromLatin1(c.text)) << c.value;
    // What is written reads back as the same quantity.
    EXPECT_DOUBLE_EQ(pos::ParseDecimal(pos::QuantityText(2.75)), 2.75);
}

} // namespace
