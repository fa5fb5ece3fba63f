#include "pos/shared/tables/DiscountTip.h"

#include "pos/shared/sale/cAppLogic.h"

#include <gtest/gtest.h>

using namespace pos::tableservice;

namespace {

Currency money(const char* text)
{
    return Currency::fromVariant(QString::fromLatin1(text));
}

// What a typed discount percentage, discount amount or tip percentage is
// taken for, at the edges of each range.
TEST(DiscountTipTest, TypedValuesAreCheckedAtTheEdgesOfTheirRanges)
{
    const struct
    {
        double percentage;
        Revision discount;
        Revision tip;
    } percentages[] = {
        {-0.01, Revision::Incorrecto, Revision::Incorrecto}, {0, Revision::Aceptado, Revision::Aceptado},
        {12.5, Revision::Aceptado, Revision::Aceptado},      {99.99, Revision::Aceptado, Revision::Aceptado},
        {100, Revision::Cortesia, Revision::Aceptado},       {100.01, Revision::Incorrecto, Revision::Incorrecto},
    };
    for (const auto& c : percentages) {
        EXPECT_EQ(DescuentoPropina::revisarPorcentajeDescuento(c.percentage), c.discount) << c.percentage;
        EXPECT_EQ(DescuentoPropina::revisarPorcentajePropina(c.percentage), c.tip) << c.percentage;
    }

    DescuentoPropina frame(nullptr);
    frame.abrirDescuento(QStringLiteral("250.50"));
    const struct
    {
        const char* amount;
        Revision expected;
    } amounts[] = {{"0", Revision::Aceptado},
                   {"250.49", Revision::Aceptado},
                   {"250.50", Revision::Cortesia},
                   {"250.51", Revision::MayorAlTotal}};
    for (const auto& c : amounts)
        EXPECT_EQ(frame.revisarDescuento(money(c.amount)), c.expected) << c.amount;
}

// The tip box: empty is no tip, an amount reads as one, anything else is
// refused with why.
TEST(DiscountTipTest, TheTipOfABoxIsAnAmountOrNothingOrRefused)
{
    QString error;
    EXPECT_EQ(DescuentoPropina::importePropina(QStringLiteral("  "), &error), Currency());
    EXPECT_EQ(DescuentoPropina::importePropina(QStringLiteral(" 15.50 "), &error), money("15.50"));
    error.clear();
    EXPECT_FALSE(DescuentoPropina::importePropina(QStringLiteral("15x"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// The frames' amounts under the sale settings: the percentage method and
// the money decimals decide the discount an amount gives and the percentage
// an amount is, and each undoes the other.
TEST(DiscountTipTest, PercentagesAndAmountsFollowTheSaleSettings)
{
    pos::cAppLogic logic;
    logic.Settings.gMoneyDecimals = 2;
    DescuentoPropina frame(&logic);
    frame.abrirDescuento(QStringLiteral("110.004"));
    EXPECT_EQ(frame.totalDescuento(), money("110.00"));
    const struct
    {
        int method;
        double percentage;
        const char* discount;
    } cases[] = {
        {1, 10, "11.00"},   // a plain percentage of the total
        {0, 10, "11.00"},   // before the setting reaches the library, as 1
        {2, 10, "10.00"},   // contained in the total, as a tax in a price
        {1, 12.5, "13.75"},
        {1, 33.3333, "36.67"},
    };
    for (const auto& c : cases) {
        logic.Settings.gPercentMethod = c.method;
        const Currency discount = frame.montoDePorcentaje(frame.totalDescuento(), c.percentage);
        EXPECT_EQ(discount, money(c.discount)) << c.method << " " << c.percentage;
        EXPECT_NEAR(frame.porcentajeDeDescuento(discount), c.percentage, 0.01) << c.method << " " << c.percentage;
    }
    // The percentage is given to four decimals.
    logic.Settings.gPercentMethod = 1;
    EXPECT_DOUBLE_EQ(frame.porcentajeDeDescuento(money("10.00")), 9.0909);

    // The tip works on the subtotal less both discounts, and on the total.
    frame.abrirPropina(QStringLiteral("100"), QStringLiteral("5.255"), QVariant(), QStringLiteral("109.741"));
    EXPECT_EQ(frame.antesImpuestos(), money("94.74"));
    EXPECT_EQ(frame.despuesImpuestos(), money("109.74"));
    EXPECT_EQ(frame.montoDePorcentaje(frame.antesImpuestos(), 10), money("9.47"));

    // Without a sale logic nothing is worked out.
    DescuentoPropina alone(nullptr);
    EXPECT_EQ(alone.montoDePorcentaje(money("100"), 10), Currency());
    EXPECT_DOUBLE_EQ(alone.porcentajeDeDescuento(money("10")), 0.0);
    EXPECT_EQ(alone.decimales(), 2);
}

TEST(DiscountTipTest, MoneyReadsAsTheAccountPanelShowsIt)
{
    pos::cAppLogic logic;
    logic.Settings.gMoneyDecimals = 2;
    logic.Settings.gMoneyFormat = QStringLiteral("$ #,#.00");
    EXPECT_EQ(dinero(&logic, QStringLiteral("1234.565")), QStringLiteral("$ 1,234.56")) << "half to even";
    EXPECT_EQ(dinero(&logic, QStringLiteral("1234.567")), QStringLiteral("$ 1,234.57"));
    EXPECT_FALSE(concedido(nullptr, "QJ1-20-11-011"));
}

} // namespace
