/*
 * Checks how the taxes of a sale line are worked out, first as arithmetic alone and then against a
 * test database. The arithmetic tests follow the order of the calculation: a tax text gives the
 * rate of a zone, price, quantity and discounts give the taxable base, and base and rates give
 * four rounded amounts. The database tests store tax texts in a cfgImpuesto row, point a product
 * at it and let AsignarUnidadFactorImpuestosADVenta fill a line held in memory. The cases of a
 * test share that line and the rules object, so whatever a case depends on must be set again
 * before its call.
 */
#include "libs/rulecore/SaleTaxes.h"
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

using rulecore::cActions;
using rulecore::LineAmounts;

namespace {

// The parse result is dereferenced without a check, so pass only literals that are valid amounts.
Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

TEST(SaleTaxesTest, ATaxTextGivesTheRateOfTheWantedZone)
{
    struct Case { const char* text; bool border; std::optional<double> rate; };
    // The text before the bar is the normal rate and the one after it the border rate; a third
    // part is ignored. A leading number counts even with letters behind it, so "16abc" gives 16. A
    // rate of 0 is a real rate and differs from nullopt: "16|" has an empty border part and gives
    // no rate, without falling back to 16.
    const Case cases[] = {
        {"16%|11%", false, 16.0},
        {"16%|11%", true, 11.0},
        {"16|11", true, 11.0},
        {" 16 % | 11 % ", false, 16.0},
        {"8.5%|4%|99%", false, 8.5},
        {"0|0", true, 0.0},
        {"16abc|11", false, 16.0},
        // One rate is charged in both zones.
        {"16%", false, 16.0},
        {"16%", true, 16.0},
        // No rate at all.
        {"", false, std::nullopt},
        {"", true, std::nullopt},
        {"abc|11", false, std::nullopt},
        {"16|", true, std::nullopt},
        {"%|%", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rulecore::taxRate(QString::fromLatin1(c.text), c.border), c.rate) << c.text << " " << c.border;
}

TEST(SaleTaxesTest, TaxesThreeAndFourAreLeviedOnTheBasePlusTheFirstTwo)
{
    // The base is 2 x 100 less the discount of 10, which is 190.
    const LineAmounts line{money("100"), 2, money("10"), Currency()};
    EXPECT_EQ(rulecore::taxBase(line, 2), money("190"));
    struct Case { std::array<double, 4> rates; int decimals; std::array<const char*, 4> taxes; };
    // With 16 and 3, tax 1 is 30.40 and tax 3 is 3 % of 220.40, or 6.612, rounded to 6.61. With
    // 16, 1, 3 and 2, taxes 3 and 4 are both levied on 190 + 30.40 + 1.90 = 222.30, so tax 4 does
    // not include tax 3. The last case keeps four decimals, which leaves 6.327 unrounded.
    const Case cases[] = {
        {{16, 0, 3, 0}, 2, {"30.40", "0", "6.61", "0"}},
        {{11, 0, 3, 0}, 2, {"20.90", "0", "6.33", "0"}},
        {{16, 1, 3, 2}, 2, {"30.40", "1.90", "6.67", "4.45"}},
        {{11, 0, 3, 0}, 4, {"20.90", "0", "6.327", "0"}},
    };
    for (const Case& c : cases) {
        const std::array<Currency, 4> taxes = rulecore::lineTaxes(line, c.rates, c.decimals);
        for (size_t n = 0; n < 4; ++n)
            EXPECT_EQ(taxes[n], money(c.taxes[n])) << c.rates[0] << " tax " << n + 1;
    }
}

TEST(SaleTaxesTest, TaxesAndTheBaseRoundHalfToEven)
{
    struct Case { const char* precio; double cantidad; double rate; const char* base; const char* tax; };
    // Each value lies exactly halfway between two cents, so rounding half up would give 0.13 for
    // 0.125 and fail. The neighbours 0.135 and 0.375 go up because their lower cent is odd.
    const Case cases[] = {
        {"1.25", 1, 10, "1.25", "0.12"},   // 0.125
        {"1.35", 1, 10, "1.35", "0.14"},   // 0.135
        {"0.125", 1, 0, "0.12", "0"},
        {"0.25", 1.5, 100, "0.38", "0.38"}, // base 0.375
    };
    for (const Case& c : cases) {
        const LineAmounts line{money(c.precio), c.cantidad, Currency(), Currency()};
        EXPECT_EQ(rulecore::taxBase(line, 2), money(c.base)) << c.precio;
        EXPECT_EQ(rulecore::lineTaxes(line, {c.rate, 0, 0, 0}, 2)[0], money(c.tax)) << c.precio;
    }
}

constexpr qint64 Tacos = 11;

// Holds a line of 2 x 100 with a first discount of 10, so the tests below expect taxes on the same
// base of 190 as the arithmetic test.
class SaleTaxesDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked for here before the connection is used.
        if (HasFatalFailure())
            return;
        rules.SetObjects(&cnn(), nullptr, QStringLiteral("caja1"));
        rules.DecPreMontos = 2;
        line.set(QStringLiteral("Precio"), QVariant::fromValue(money("100")));
        line.set(QStringLiteral("Cantidad"), 2.0);
        line.set(QStringLiteral("Descuento1"), QVariant::fromValue(money("10")));
        line.set(QStringLiteral("Descuento2"), QVariant::fromValue(Currency()));
    }

    // Writes the four texts as row 50 and points the product at it. A test that calls this more
    // than once must delete row 50 in between, or the key would be inserted twice.
    void taxProductWith(const QVariantList& texts)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO cfgImpuesto (Sys_PK, Nombre, I1Venta, I2Venta, I3Venta, "
                                                 "I4Venta) VALUES (50, 'prueba', ?, ?, ?, ?)"),
                                  texts))
            << cnn().lastErrorText().toStdString();
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Impuestos = 50, FactorB = 2.5, Unidad = 'pza' "
                                                 "WHERE Sys_PK = ?"),
                                  {Tacos}));
    }

    Currency tax(int n) { return line.money(QStringLiteral("Impuesto%1").arg(n)); }

    cActions rules;
    entities::DVenta line;
};

TEST_F(SaleTaxesDbTest, TheLineGetsTheProductsUnitFactorAndTaxesOfTheZone)
{
    taxProductWith({QStringLiteral("16%|11%"), QStringLiteral("0|0"), QStringLiteral("3|3"), QStringLiteral("0|0")});
    struct Case { bool border; const char* tax1; const char* tax3; };
    const Case cases[] = {{false, "30.40", "6.61"}, {true, "20.90", "6.33"}};
    for (const Case& c : cases) {
        // Only the zone changes between the passes; the stored texts stay the same. The second
        // pass must overwrite the amounts the first one left on the line, for example 30.40 with
        // 20.90.
        rules.ImpuestoFrontera = c.border;
        ASSERT_TRUE(rules.AsignarUnidadFactorImpuestosADVenta(&line, Tacos)) << rules.LastErrDescrip.toStdString();
        EXPECT_EQ(tax(1), money(c.tax1));
        EXPECT_EQ(tax(2), Currency());
        EXPECT_EQ(tax(3), money(c.tax3));
        EXPECT_EQ(tax(4), Currency());
        EXPECT_DOUBLE_EQ(line.real(QStringLiteral("Factor")), 2.5);
        EXPECT_EQ(line.value(QStringLiteral("Unidad")).toString(), QStringLiteral("pza"));
    }
}

TEST_F(SaleTaxesDbTest, FactorAndUnitAreKeptWhenToldOrWhenTheProductHasNone)
{
    taxProductWith({QStringLiteral("16"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    struct Case { bool omitFactor; bool omitUnit; const char* productSet; double factor; const char* unit; };
    // The omit flags keep the line's own factor or unit. A product factor of NULL or 0 also leaves
    // the line's 1, and a NULL unit leaves its "kg", each independently of the other.
    const Case cases[] = {
        {true, false, "FactorB = 2.5, Unidad = 'pza'", 1, "pza"},
        {false, true, "FactorB = 2.5, Unidad = 'pza'", 2.5, "kg"},
        {false, false, "FactorB = NULL, Unidad = NULL", 1, "kg"},
        {false, false, "FactorB = 0, Unidad = 'pza'", 1, "pza"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET %1 WHERE Sys_PK = ?")
                                      .arg(QString::fromLatin1(c.productSet)),
                                  {Tacos}));
        // These start values differ from the product's 2.5 and "pza", so a kept value can be told
        // from an assigned one. They are set in each pass because the previous one may have
        // replaced them.
        line.set(QStringLiteral("Factor"), 1.0);
        line.set(QStringLiteral("Unidad"), QStringLiteral("kg"));
        ASSERT_TRUE(rules.AsignarUnidadFactorImpuestosADVenta(&line, Tacos, c.omitFactor, c.omitUnit));
        EXPECT_DOUBLE_EQ(line.real(QStringLiteral("Factor")), c.factor) << c.productSet;
        EXPECT_EQ(line.value(QStringLiteral("Unidad")).toString(), QString::fromLatin1(c.unit)) << c.productSet;
        // The taxes are assigned whichever of the two flags is set.
        EXPECT_EQ(tax(1), money("30.40"));
    }
}

TEST_F(SaleTaxesDbTest, ATaxThatIsNoRateOrAMissingProductFails)
{
    struct Case { QVariant text3; qint64 product; };
    // An empty text, a NULL and a word each spoil the third tax only, and that alone must fail the
    // whole call. The last case has four good texts, so its failure comes from the product key.
    const Case cases[] = {
        {QString(), Tacos},
        {QVariant(), Tacos},
        {QStringLiteral("tres"), Tacos},
        {QStringLiteral("3|3"), 999},
    };
    for (const Case& c : cases) {
        // The product lets go of row 50 before the row is deleted, so it never points at a missing
        // one. Then the row can be inserted again with this case's text.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Impuestos = NULL WHERE Sys_PK = ?"), {Tacos}));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM cfgImpuesto WHERE Sys_PK = 50")));
        taxProductWith({QStringLiteral("16|11"), QStringLiteral("0|0"), c.text3, QStringLiteral("0|0")});
        // Cleared so that the code checked below was set by this pass and not left by an earlier
        // one.
        rules.LastErrCode = 0;
        EXPECT_FALSE(rules.AsignarUnidadFactorImpuestosADVenta(&line, c.product)) << c.text3.toString().toStdString();
        EXPECT_EQ(rules.LastErrCode, cActions::RuleError);
        EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("Error al calcular impuestos ("))
                    && rules.LastErrDescrip.endsWith(QLatin1Char(')')))
            << rules.LastErrDescrip.toStdString();
    }
}

} // namespace
