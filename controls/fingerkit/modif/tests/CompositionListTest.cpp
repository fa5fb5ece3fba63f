/*
 * Checks the pieces the composition lists are built from: the price level that applies, a
 * product's price and taxes from its factor and tax texts, and the fixed-width rows with their
 * summary. Amounts are in cents throughout, set by the fixture.
 */
#include "controls/fingerkit/modif/CompositionList.h"

#include "controls/fingerkit/modif/tests/ModifTesting.h"

#include <gtest/gtest.h>

namespace fingerkit::modif {
namespace {

using testing::money;

using CompositionListTest = testing::TwoDecimalsTest;

// A customer level of 6 hands the choice to the centre's level, so 6 with 2 gives 2. A centre of
// 0, or a customer level of 0 or 7, falls back to 1.
TEST_F(CompositionListTest, PriceLevelInUse)
{
    struct Case { qint16 cliente; qint16 centro; qint16 level; };
    for (const Case& c : {Case{3, 2, 3}, Case{6, 2, 2}, Case{6, 0, 1}, Case{7, 4, 1}, Case{0, 3, 1}, Case{5, 1, 5}}) {
        SCOPED_TRACE(std::to_string(c.cliente) + " " + std::to_string(c.centro));
        EXPECT_EQ(NPrecioEnUso(c.cliente, c.centro), c.level);
    }
}

// The tax text holds the normal rate before the bar and the border-zone rate after it. With factor
// 2 the tax is 16 % of 200, 32; applying the factor again would give 64. Null, empty and
// non-numeric taxes count as zero.
TEST_F(CompositionListTest, FactorEntersPriceAndTaxesOnce)
{
    struct Case { const char* factor; bool frontera; const char* price; const char* i1; };
    const Case cases[] = {
        {"1", false, "100", "16"},
        {"1", true, "100", "11"},
        {"2", false, "200", "32"},
        {"0.5", false, "50", "8"},
    };
    const std::array<QVariant, 4> taxes = {QStringLiteral("16%|11%"), QVariant(), QString(), QStringLiteral("x")};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.factor) + (c.frontera ? " frontera" : ""));
        // A text, or a money value as an exchange-rate column gives it.
        for (const QVariant& factor : {QVariant(QString::fromLatin1(c.factor)),
                                       QVariant::fromValue(money(c.factor))}) {
            const tImporteAB r = ImporteProducto(money("100"), factor, taxes, c.frontera);
            EXPECT_EQ(r.Cantidad, 1);
            EXPECT_EQ(r.PrecioU, money(c.price));
            EXPECT_EQ(r.I1, money(c.i1));
            EXPECT_EQ(r.I2, Currency());
            EXPECT_EQ(r.I3, Currency());
            EXPECT_EQ(r.I4, Currency());
        }
    }
}

TEST_F(CompositionListTest, LastTwoTaxesOnTheTaxedSubtotal)
{
    // A rate may come without a percent sign, with one, or with a space before it.
    const tImporteAB r = ImporteProducto(money("10.01"), 1, {"16", "8%", "10 %", "5|1"}, false);
    EXPECT_EQ(r.I1, money("1.6"));   // 1.6016
    EXPECT_EQ(r.I2, money("0.8"));   // 0.8008
    EXPECT_EQ(r.I3, money("1.24"));  // 12.41 × 10 %
    EXPECT_EQ(r.I4, money("0.62"));  // 12.41 × 5 %
}

// An unusable factor is not replaced by 1: price and tax both become zero.
TEST_F(CompositionListTest, NullOrWrongFactorGivesZeroes)
{
    for (const QVariant& factor : {QVariant(), QVariant(QStringLiteral("abc"))}) {
        const tImporteAB r = ImporteProducto(money("100"), factor, {"16"}, false);
        EXPECT_EQ(r.PrecioU, Currency());
        EXPECT_EQ(r.I1, Currency());
    }
}

TEST_F(CompositionListTest, ListLines)
{
    // A row is 35 characters wide, 25 for the text and 10 for the amount aligned right. Longer
    // text is cut at 25, losing its " = ", so the amount keeps its column; a zero amount leaves
    // that column blank.
    EXPECT_EQ(TextoRenglon(2, "Pan", money("35.5")), QString("2 X Pan = ").leftJustified(25) + "   $ 35.50");
    const QString longLine = TextoRenglon(2, "Hamburguesa doble con queso", money("1234.5"));
    EXPECT_EQ(longLine, "2 X Hamburguesa doble con$ 1,234.50");
    EXPECT_EQ(longLine.indexOf(u'$'), 25);
    EXPECT_EQ(TextoRenglon(1.5, "Queso", money("0.5")).right(10), "     $ .50");
    EXPECT_EQ(TextoRenglon(1, "Cebolla", Currency()), QString("1 X Cebolla").leftJustified(35));

    EXPECT_TRUE(LineasResumen(Currency()).isEmpty());
    const QStringList summary = LineasResumen(money("12"));
    ASSERT_EQ(summary.size(), 2);
    // The tab and the mark after it travel inside the row text, behind enough blanks to follow the
    // visible 35 characters.
    EXPECT_EQ(summary[0], QString(25, u' ') + "==========" + QString(30, u' ') + "\t@ENABLED=FALSE");
    EXPECT_TRUE(summary[1].startsWith(QString(28, u' ') + "$ 12.00" + QString(30, u' ')));
    EXPECT_FALSE(RenglonSeleccionable(summary[1]));
    EXPECT_TRUE(RenglonSeleccionable(longLine));
}

} // namespace
} // namespace fingerkit::modif
