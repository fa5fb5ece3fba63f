/*
 * Checks the price rule first without a database, on records built in memory, and then with the
 * sample restaurant for records that hold no price. The helpers give a standard record of five
 * falling prices and a price call that fills in the arguments the rule ignores. A test changes
 * single fields of a record and hands it in again before pricing.
 */
#include "framework/salesrules/SalesRules.h"

#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace salesrules {
namespace {

Currency money(double value)
{
    return Currency::fromDouble(value);
}

PriceInfo fivePrices()
{
    PriceInfo info;
    info.prices = {money(10), money(9), money(8), money(7), money(6)};
    info.quantityLimits = {5, 10, 0, 20};  // limits of levels 2, 3, 4, 5
    return info;
}

// Prices product 11 and hands the discounts back only to callers that ask for them, so both
// pointers may be null.
Currency price(SalesRules& rules, double quantity, Currency* d1 = nullptr, Currency* d2 = nullptr)
{
    Currency first = money(99);  // the rule must overwrite both
    Currency second = money(99);
    QString text;
    const Currency result = rules.Precio(1, 1, 11, quantity, first, second, text, true);
    if (d1)
        *d1 = first;
    if (d2)
        *d2 = second;
    return result;
}

TEST(SalesRulesLevel, ChoosesByCustomerCentreAndQuantity)
{
    struct Case { qint16 customer; qint16 centre; bool limits; double quantity; int level; };
    const std::vector<Case> cases = {
        {3, 1, false, 1, 3},     // the customer's own level
        {6, 2, false, 1, 2},     // 6: the centre's level
        {0, 4, false, 1, 4},     // no customer level: the centre's
        {9, 0, false, 1, 1},     // neither: level 1
        {-1, 7, false, 1, 1},
        {1, 1, true, 4.9, 1},    // below every limit
        {1, 1, true, 5, 2},      // at the limit of level 2
        {1, 1, true, 12, 3},     // level 4 has no limit (0): never chosen
        {1, 1, true, 20, 5},
        {4, 1, true, 12, 4},     // a lower volume level never lowers the customer's
        {1, 1, false, 50, 1},    // limits not in use
        {1, 1, true, std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const Case& c : cases) {
        PriceInfo info = fivePrices();
        info.customerLevel = c.customer;
        info.consumptionCentreLevel = c.centre;
        info.quantityLimitsInUse = c.limits;
        EXPECT_EQ(SalesRules::chooseLevel(info, c.quantity), c.level)
            << c.customer << " " << c.centre << " " << c.limits << " " << c.quantity;
    }
}

TEST(SalesRulesPrice, PricesTheChosenLevelAndFallsBackToPriceOne)
{
    SalesRules rules;
    PriceInfo info = fivePrices();
    info.customerLevel = 3;
    rules.SetInfoPrecio(info);
    Currency d1, d2;
    EXPECT_EQ(price(rules, 2, &d1, &d2), money(8));
    EXPECT_EQ(d1, Currency());
    EXPECT_EQ(d2, Currency());

    // The rules object keeps its own copy, so the changed record has to be handed in again. Index
    // 2 is level 3; with nothing there the price falls back to 10.
    info.prices[2] = Currency();  // level 3 left empty
    rules.SetInfoPrecio(info);
    EXPECT_EQ(price(rules, 2), money(10));
}

TEST(SalesRulesPrice, DiscountsThePercentageOfTheWholeQuantity)
{
    SalesRules rules;
    struct Case { double discount; double quantity; double d1; };
    const std::vector<Case> cases = {
        {10, 4, 4.00},      // 10 % of 10.00 × 4
        {12.5, 3, 3.75},
        {100, 1, 10.00},
        {0, 4, 0},
        {-5, 4, 0},         // no negative discount: it would raise the price
        {150, 4, 0},        // nor one above the price
    };
    for (const Case& c : cases) {
        PriceInfo info = fivePrices();
        info.customerLevel = 1;
        info.customerDiscount = c.discount;
        rules.SetInfoPrecio(info);
        Currency d1, d2;
        // The unit price stays 10 whatever the discount: 12.5 % of 3 × 10 shows up as 3.75 in d1
        // alone.
        EXPECT_EQ(price(rules, c.quantity, &d1, &d2), money(10)) << c.discount;
        EXPECT_EQ(d1, money(c.d1)) << c.discount;
        EXPECT_EQ(d2, Currency()) << c.discount;
    }
}

TEST(SalesRulesPrice, AnOverflowGivesNoPrice)
{
    SalesRules rules;
    PriceInfo info;
    // Half the largest raw value times a million leaves the range. The discount has to be above 0,
    // because the amount is multiplied out only when there is one.
    info.prices[0] = Currency::fromRaw(std::numeric_limits<qint64>::max() / 2);
    info.customerDiscount = 10;
    rules.SetInfoPrecio(info);
    Currency d1, d2;
    EXPECT_EQ(price(rules, 1e6, &d1, &d2), Currency());
    EXPECT_EQ(d1, Currency());
    EXPECT_EQ(price(rules, std::numeric_limits<double>::infinity()), Currency());
}

class SalesRulesDbTest : public testing_support::RestaurantDatabaseTest {};

TEST_F(SalesRulesDbTest, AnEmptyRecordIsPricedFromTheProductRow)
{
    // Price 1 stays at the sample's 85, while level 2 costs 80 from a quantity of 3.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Precio2 = 80, lim2 = 3, flagLimites = 1 "
                                             "WHERE Sys_PK = 11")));
    SalesRules rules;
    PriceInfo info;
    info.customerLevel = 1;
    rules.SetInfoPrecio(info);
    EXPECT_EQ(price(rules, 1), Currency()) << "no connection: nothing to read";

    rules.SetConnection(&cnn());
    EXPECT_EQ(price(rules, 1), money(85));
    EXPECT_EQ(price(rules, 3), money(85)) << "the caller did not turn the limits on";
    // The row's flag is not enough by itself; the record must allow limits as well before 3 units
    // reach level 2 and cost 80.
    info.quantityLimitsInUse = true;
    rules.SetInfoPrecio(info);
    EXPECT_EQ(price(rules, 3), money(80));

    Currency d1, d2;
    QString text;
    // No row is found, so the record stays without prices and the result is 0.
    EXPECT_EQ(rules.Precio(1, 1, 999, 1, d1, d2, text, true), Currency()) << "an unknown product";
}

} // namespace
} // namespace salesrules
