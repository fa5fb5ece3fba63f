/*
 * Checks the arithmetic behind a changed price, in cents: two discounts in cascade, the
 * percentages accepted, the way back from an amount to its percentage, and the taxes on the net
 * price. The taxes come through a callback, here backed by a real ComandaPricing holding one line.
 */
#include "controls/fingerkit/comanda/Pricing.h"
#include "controls/fingerkit/modif/ChangePrice.h"

#include "controls/fingerkit/modif/tests/ModifTesting.h"

#include <gtest/gtest.h>

#include <limits>

namespace fingerkit::modif {
namespace {

using testing::money;

using ChangePriceTest = testing::TwoDecimalsTest;

// The second percentage applies to what the first leaves: 10 % of 100 is 10, then 10 % of 90 is 9,
// which gives 81. Discounts are rounded before subtracting: 12.5 % of 33.33 is 4.16625, taken as
// 4.17, so the net is 29.16.
TEST_F(ChangePriceTest, CascadeOfTwoDiscounts)
{
    struct Case { const char* price; double p1; double p2; const char* d1; const char* d2; const char* net; };
    const Case cases[] = {
        {"100", 10, 10, "10", "9", "81"},
        {"100", 0, 10, "0", "10", "90"},
        {"100", 100, 50, "100", "0", "0"},
        {"0", 10, 10, "0", "0", "0"},
        {"33.33", 12.5, 0, "4.17", "0", "29.16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price + std::string(" ") + std::to_string(c.p1) + " " + std::to_string(c.p2));
        const auto amounts = calcularCambio({money(c.price), c.p1, c.p2});
        ASSERT_TRUE(amounts);
        EXPECT_EQ(amounts->descuento1, money(c.d1));
        EXPECT_EQ(amounts->descuento2, money(c.d2));
        EXPECT_EQ(amounts->neto, money(c.net));
    }
}

TEST_F(ChangePriceTest, RefusesWrongPercentagesAndNegativeNet)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so a check for "below 0 or above 100" alone would let it
    // through.
    for (double wrong : {-0.01, 100.01, 150.0, nan}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(porcentajeValido(wrong));
        EXPECT_FALSE(calcularCambio({money("100"), wrong, 0}));
        EXPECT_FALSE(calcularCambio({money("100"), 0, wrong}));
    }
    EXPECT_TRUE(porcentajeValido(100));
    EXPECT_TRUE(porcentajeValido(0));
    EXPECT_FALSE(calcularCambio({money("-5"), 0, 0}));
}

// The tolerance covers the rounding to cents: 33.33 % of 80 is 26.664, kept as 26.66, which reads
// back as 33.325 %. A base of 0 gives 0 instead of a division by zero.
TEST_F(ChangePriceTest, PercentageComesBackFromItsAmount)
{
    for (double p : {10.0, 12.5, 33.33, 100.0}) {
        SCOPED_TRACE(p);
        const auto amount = montoDescuento(money("80"), p);
        ASSERT_TRUE(amount);
        EXPECT_NEAR(porcentajeDe(money("80"), *amount), p, 0.01);
    }
    EXPECT_EQ(porcentajeDe(money("0"), money("5")), 0);
    EXPECT_EQ(porcentajeDe(money("80"), money("0")), 0);
}

TEST_F(ChangePriceTest, TaxesOfTheNetPriceAddAllFour)
{
    ComandaPricing pricing;
    pricing.DecimalesDinero = 2;
    pricing.ComandaCol = std::make_shared<cItemABCol>();
    auto line = std::make_shared<cItemAB>();
    line->dbImpuesto1 = 0.16;
    line->dbImpuesto2 = 0.01;
    line->dbImpuesto3 = 0.1;
    line->dbImpuesto4 = 0.02;
    pricing.ComandaCol->Add(line);
    int asked = 0;
    const UnitQuote quote = [&](Currency net) {
        ++asked;
        return pricing.ImporteVenta(0, 1, net, 1);
    };

    const tImporteAB taxes = impuestosUnitarios(money("81"), quote);
    // The first two taxes are on 81; the last two are on 81 + 12.96 + 0.81 = 94.77, giving 9.477
    // and 1.8954 before rounding.
    EXPECT_EQ(taxes.I1, money("12.96"));
    EXPECT_EQ(taxes.I2, money("0.81"));
    EXPECT_EQ(taxes.I3, money("9.48"));
    EXPECT_EQ(taxes.I4, money("1.9"));
    EXPECT_EQ(precioConImpuestos(money("81"), taxes), money("106.15"));

    // A net price of 0 is a price of 0, not "look the price up".
    const tImporteAB none = impuestosUnitarios(Currency(), quote);
    // Still 1: the first call got all four taxes from one quote, and the zero price asked for
    // none.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(precioConImpuestos(Currency(), none), Currency());

    tImporteAB huge;
    huge.I1 = Currency::fromUnits(std::numeric_limits<qint64>::max());
    EXPECT_FALSE(precioConImpuestos(money("1"), huge));
}

} // namespace
} // namespace fingerkit::modif
