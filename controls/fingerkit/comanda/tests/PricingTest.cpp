/*
 * Checks the arithmetic behind the price of an order line: tax rates read from text, rounding,
 * discounts, exchange rates and rescaling. Most tests call ImporteVenta with a row written by hand
 * and FixedRules in place of the real sales rules, so each expected amount can be worked out on
 * paper. ImporteVenta hands the row's record to the rules, asks them for a price, converts it to
 * local currency and then works out discounts and taxes. A base price other than 0 skips the
 * rules, and a line position in place of -1 prices from the record stored in that line. The last
 * fixture repeats the calculation on the sample restaurant's own products.
 */
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/Pricing.h"
#include "controls/fingerkit/comanda/ProductBars.h"
#include "framework/core/Vb.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace fingerkit {
namespace {

// Rounding to Currency happens here too, so expected and actual amounts are compared in the same
// type.
Currency money(double value)
{
    return Currency::fromDouble(value);
}

// Product rows written by hand, in the columns of the product view.
class RowsSource : public ProductSource
{
public:
    QList<QVariantList> rows;
    // QList::value returns an empty value for an index out of range, so a row that does not exist
    // reads as empty cells and does not stop the test.
    QVariant getItem(int Row, int Col) const override { return rows.value(Row).value(Col); }
};

// Cells not set here stay as invalid QVariants, which is how a test leaves out the other prices,
// the limits and their flag. The key 2 for the line and 1 for the currency are checked again in
// the test of the record passed to the rules.
QVariantList productRow(qint32 key, double price, const QVariantList& taxes, const QVariant& exchangeRate = 1)
{
    QVariantList row(28);
    row[c_Sys_PK] = key;
    row[c_Descripcion] = QStringLiteral("Producto %1").arg(key);
    row[c_Precio1] = QVariant::fromValue(money(price));
    row[c_TipoCambio] = exchangeRate;
    row[c_ILinea] = 2;
    row[c_IDivisa] = 1;
    // The tax columns follow one another, so the list fills them from the first; a shorter list
    // leaves the rest empty.
    for (int i = 0; i < taxes.size(); ++i)
        row[c_Impuesto1 + i] = taxes.at(i);
    return row;
}

// Sales rules that answer a fixed price and whole-quantity discount, and
// count the calls.
class FixedRules : public salesrules::SalesRules
{
public:
    Currency price;
    Currency discount;
    int records = 0;
    int prices = 0;
    salesrules::PriceInfo lastInfo;
    double lastQuantity = 0;

    // Only keeps the record and does not pass it to the base class, so tests can see exactly what
    // ImporteVenta sent.
    void SetInfoPrecio(const salesrules::PriceInfo& info) override
    {
        ++records;
        lastInfo = info;
    }
    // The discount goes out through d1 as an amount for the whole quantity, not per unit; the
    // caller has to divide it.
    Currency Precio(qint32, qint32, qint32, double quantity, Currency& d1, Currency& d2, QString&, bool) override
    {
        ++prices;
        lastQuantity = quantity;
        d1 = discount;
        d2 = Currency();
        return price;
    }
};

// Needs no database. The customer data, price levels and zone keep the defaults of ComandaPricing
// unless a test sets them, and the rules object is declared before pricing because pricing points
// to it.
class ComandaPricingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context().reset();
        context().setMoneyDecimals(2);
        pricing.DecimalesDinero = 2;
        pricing.lVentas = &rules;
        pricing.ComandaCol = std::make_shared<cItemABCol>();
    }
    void TearDown() override { context().reset(); }

    // Appends a line, so the first call makes position 1. The returned pointer shares the line
    // with the collection, and later changes through it are seen by the look-ups.
    std::shared_ptr<cItemAB> addLine(qint32 product, double quantity, Currency unitPrice)
    {
        auto line = std::make_shared<cItemAB>();
        line->PKProducto = product;
        tImporteAB amounts;
        amounts.Cantidad = quantity;
        amounts.PrecioU = unitPrice;
        line->setImporteBase(amounts);
        pricing.ComandaCol->Add(line);
        return line;
    }

    FixedRules rules;
    ComandaPricing pricing;
    RowsSource source;
};

// The text holds the normal rate, a bar and the border rate, with or without a percent sign. A
// side that is empty or no number gives 0, and parts after the second are ignored: 1|2|3 gives
// 0.01 and 0.02.
TEST(TaxRateText, ChoosesTheZoneAndReadsThePercentage)
{
    struct Case { QVariant text; double normal; double border; };
    const std::vector<Case> cases = {
        {QStringLiteral("16%|11%"), 0.16, 0.11},
        {QStringLiteral("16"), 0.16, 0.16},  // no "|": one rate for both zones
        {QStringLiteral("16%|"), 0.16, 0},
        {QStringLiteral("8.5 %|8.5"), 0.085, 0.085},
        {QStringLiteral("1|2|3"), 0.01, 0.02},
        {QStringLiteral("|7"), 0, 0.07},
        {QStringLiteral("abc|x"), 0, 0},
        {QStringLiteral(""), 0, 0},
        {vb::Null(), 0, 0},
        {QVariant(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(tasaImpuesto(c.text, false), c.normal) << c.text.toString().toStdString();
        EXPECT_DOUBLE_EQ(tasaImpuesto(c.text, true), c.border) << c.text.toString().toStdString();
    }
}

// A tie goes to the even digit: 1.125 gives 1.12 but 1.135 gives 1.14. The value is taken as the
// decimal one would write: 2.675 lies slightly below the tie as a double, yet counts as a tie and
// goes to 2.68.
TEST(RoundDouble, RoundsTheDecimalOnceHalfToEven)
{
    struct Case { double value; int decimals; double expected; };
    const std::vector<Case> cases = {
        {2.668, 2, 2.67},   {1.125, 2, 1.12},   {1.135, 2, 1.14},   {-2.675, 2, -2.68},
        {1.12505, 2, 1.13},  // one rounding, not 1.1250 then 1.12
        {0.004, 2, 0},      {0.005, 2, 0},      {0.0051, 2, 0.01},  {195, 2, 195},
        {12.34567, 4, 12.3457}, {2.5, 0, 2},    {3.5, 0, 4},        {0, 2, 0},
    };
    for (const Case& c : cases) {
        const auto rounded = roundDouble(c.value, c.decimals);
        ASSERT_TRUE(rounded) << c.value;
        EXPECT_EQ(*rounded, money(c.expected)) << c.value << " to " << c.decimals;
    }
    // What does not fit a Currency, or is no number, gives an empty result instead of a wrong
    // amount.
    EXPECT_FALSE(roundDouble(1e300, 2));
    EXPECT_FALSE(roundDouble(std::numeric_limits<double>::quiet_NaN(), 2));
}

// Two units at 11.50 make 23.00. The first tax is 16 % of that, 3.68; the third is 10 % of 23.00 +
// 3.68 = 26.68, so 2.668 rounds to 2.67, and the total is 29.35. In the border zone 11 % gives
// 2.53, and 10 % of 25.53 rounds to 2.55.
TEST_F(ComandaPricingTest, TheWorkedExampleInBothZones)
{
    rules.price = money(11.50);
    source.rows << productRow(11, 11.50, {QStringLiteral("16%|11%"), QStringLiteral("0|0"), QStringLiteral("10%|10%"),
                                          QString()});
    tImporteAB r = pricing.ImporteVenta(0, 2, Currency(), -1, &source);
    EXPECT_EQ(r.Cantidad, 2);
    EXPECT_EQ(r.PrecioU, money(11.50));
    EXPECT_EQ(pricing.fSubImporte(r), money(23.00));
    EXPECT_EQ(r.I1, money(3.68));
    EXPECT_EQ(r.I2, Currency());
    EXPECT_EQ(r.I3, money(2.67));
    EXPECT_EQ(r.I4, Currency());
    EXPECT_EQ(pricing.fImporte(r), money(29.35));

    pricing.ImpuestoFrontera = true;
    r = pricing.ImporteVenta(0, 2, Currency(), -1, &source);
    EXPECT_EQ(r.I1, money(2.53));
    EXPECT_EQ(r.I3, money(2.55));
}

// One pricing sends one record and asks for one price. The record joins two sources: prices,
// limits and keys come from the row, levels and discount from the pricing object.
TEST_F(ComandaPricingTest, TheRulesGetTheRowAndTheControlsCustomerData)
{
    pricing.PrecioCliente = 3;
    pricing.PrecioCConsumo = 2;
    pricing.PKTipoCliente = 7;
    pricing.DescuentoCliente = 5;
    source.rows << productRow(12, 95, {});
    source.rows[0][c_Precio3] = QVariant::fromValue(money(80));
    source.rows[0][c_lim3] = 4.0;
    source.rows[0][c_flagLimites] = true;
    pricing.ImporteVenta(0, 1, Currency(), -1, &source);
    EXPECT_EQ(rules.records, 1);
    EXPECT_EQ(rules.prices, 1);
    EXPECT_EQ(rules.lastInfo.customerLevel, 3);
    EXPECT_EQ(rules.lastInfo.consumptionCentreLevel, 2);
    EXPECT_EQ(rules.lastInfo.prices[0], money(95));
    EXPECT_EQ(rules.lastInfo.prices[2], money(80));
    // Limits sit one index below their prices: the third price is prices[2], but its limit is
    // quantityLimits[1].
    EXPECT_EQ(rules.lastInfo.quantityLimits[1], 4.0);
    EXPECT_FALSE(rules.lastInfo.quantityLimitsInUse) << "UsarLimites is off";
    EXPECT_EQ(rules.lastInfo.customerDiscount, 5);
    EXPECT_EQ(rules.lastInfo.customerTypeKey, 7);
    EXPECT_EQ(rules.lastInfo.productLineKey, 2);
    EXPECT_EQ(rules.lastInfo.currencyKey, 1);

    // Limits apply only when both agree: the row's flag was already set above, and the control's
    // switch completes it.
    pricing.UsarLimites = true;
    pricing.ImporteVenta(0, 1, Currency(), -1, &source);
    EXPECT_TRUE(rules.lastInfo.quantityLimitsInUse);
}

// The rate may arrive as a number, a Currency or a text, and each gives 10 × 19.5 = 195.00. A rate
// that is missing, 0 or negative leaves the price at 10 instead of wiping it out or turning its
// sign.
TEST_F(ComandaPricingTest, TheExchangeRateConvertsThePrice)
{
    rules.price = money(10);
    struct Case { QVariant rate; double expected; };
    const std::vector<Case> cases = {
        {19.5, 195.00},
        {QVariant::fromValue(money(19.5)), 195.00},  // a DECIMAL column
        {QStringLiteral("19.5"), 195.00},
        {1, 10},
        {0, 10},          // no rate: local currency
        {vb::Null(), 10},
        {-3, 10},         // never a negative price
    };
    for (const Case& c : cases) {
        source.rows = {productRow(19, 10, {}, c.rate)};
        EXPECT_EQ(pricing.ImporteVenta(0, 1, Currency(), -1, &source).PrecioU, money(c.expected))
            << c.rate.toString().toStdString();
    }
}

// The rules give 3 off the whole quantity, and the result stores it per unit: 3 / 4 = 0.75 for
// four units and 3 / 3 = 1.00 for three.
TEST_F(ComandaPricingTest, DiscountsBecomePerUnitAmounts)
{
    rules.price = money(10);
    rules.discount = money(3);
    source.rows << productRow(19, 10, {});
    EXPECT_EQ(pricing.ImporteVenta(0, 4, Currency(), -1, &source).D1, money(0.75));
    EXPECT_EQ(pricing.ImporteVenta(0, 3, Currency(), -1, &source).D1, money(1.00));
    // Nothing to divide by: left as the rules gave it.
    EXPECT_EQ(pricing.ImporteVenta(0, 0, Currency(), -1, &source).D1, money(3));
}

// The given 12 replaces the row's price of 85, and no discount is applied, but the tax rate is
// still read from the row.
TEST_F(ComandaPricingTest, AGivenBasePriceAsksNoRules)
{
    source.rows << productRow(11, 85, {QStringLiteral("16%|11%")});
    const tImporteAB r = pricing.ImporteVenta(0, 3, money(12), -1, &source);
    EXPECT_EQ(rules.records + rules.prices, 0);
    EXPECT_EQ(r.PrecioU, money(12));
    EXPECT_EQ(r.D1, Currency());
    EXPECT_EQ(r.D2, Currency());
    EXPECT_EQ(r.I1, money(5.76));  // 16 % of 36.00
}

// The base of the third tax is the price plus the first tax: 10 % of 100 + 16 = 11.60, not 10.00.
TEST_F(ComandaPricingTest, TheThirdTaxIsLeviedOnTheFirstToo)
{
    rules.price = money(100);
    source.rows << productRow(11, 100, {QStringLiteral("16%"), QString(), QStringLiteral("10%")});
    EXPECT_EQ(pricing.ImporteVenta(0, 1, Currency(), -1, &source).I3, money(11.60));
}

TEST_F(ComandaPricingTest, SubtotalAndTotalRoundToTheMoneyDecimals)
{
    struct Case { double quantity; double price; double i1; double sub; double total; };
    const std::vector<Case> cases = {
        {2, 1.125, 0, 2.25, 2.25},
        {1, 1.125, 0, 1.12, 1.12},
        {1, 1.00, 0.125, 1.00, 1.12},
        {3, 0.3333, 0, 1.00, 1.00},
    };
    for (const Case& c : cases) {
        tImporteAB t;
        t.Cantidad = c.quantity;
        t.PrecioU = money(c.price);
        t.I1 = money(c.i1);
        EXPECT_EQ(pricing.fSubImporte(t), money(c.sub)) << c.quantity << " × " << c.price;
        EXPECT_EQ(pricing.fImporte(t), money(c.total)) << c.quantity << " × " << c.price;
    }
    tImporteAB huge;
    huge.Cantidad = 1e12;
    huge.PrecioU = Currency::fromRaw(std::numeric_limits<qint64>::max() / 2);
    EXPECT_EQ(pricing.fSubImporte(huge), Currency()) << "an overflow is no amount";
    EXPECT_EQ(pricing.fImporte(huge), Currency());
}

TEST_F(ComandaPricingTest, RescalingKeepsTheUnitPrice)
{
    tImporteAB origin;
    origin.Cantidad = 4;
    origin.PrecioU = money(10);
    origin.D1 = money(1);
    origin.I1 = money(6.40);
    tImporteAB target;
    target.Cantidad = 1;
    pricing.EscalarImporte(origin, target);
    EXPECT_EQ(target.Cantidad, 1);
    EXPECT_EQ(target.PrecioU, money(10));
    EXPECT_EQ(target.D1, money(0.25));
    EXPECT_EQ(target.I1, money(1.60));

    tImporteAB fromNothing;
    fromNothing.Cantidad = 2;
    fromNothing.I1 = money(9);
    // With an origin of 0 units there is no ratio, so the target keeps its own tax; the unit price
    // needs no ratio and is still copied.
    origin.Cantidad = 0;
    pricing.EscalarImporte(origin, fromNothing);
    EXPECT_EQ(fromNothing.I1, money(9)) << "nothing to divide by: kept";
    EXPECT_EQ(fromNothing.PrecioU, money(10));
}

// Four lines exist, so position 5 is just past the end. The user gets a single message, the rules
// are not asked, and the result is an empty amount.
TEST_F(ComandaPricingTest, APositionWithoutALineSaysSoOnce)
{
    for (int i = 0; i < 4; ++i)
        addLine(11, 1, money(85));
    ScriptedMessages script;
    script.expectMessage(ui::Answer::Ok, QStringLiteral("Imposible recalcular precios."));
    EXPECT_EQ(pricing.ImporteVenta(0, 2, Currency(), 5, &source), tImporteAB{});
    EXPECT_EQ(script.messagesSeen().value(0).icon, ui::Icon::Information);
    EXPECT_EQ(rules.prices, 0);
}

TEST_F(ComandaPricingTest, ALineIsPricedAgainFromItsStoredRecord)
{
    source.rows << productRow(11, 85, {QStringLiteral("16%|11%")});
    source.rows[0][c_Precio2] = QVariant::fromValue(money(70));
    // The real rules are needed because the outcome depends on the customer's price level and
    // discount, which FixedRules ignores.
    salesrules::SalesRules real;
    pricing.lVentas = &real;
    const auto line = addLine(11, 2, Currency());
    // Copies the row's prices and tax rates into the line, so that it can be priced later without
    // the row.
    pricing.CopiarPreciosImpuestos(0, *line, &source);
    EXPECT_DOUBLE_EQ(line->dbImpuesto1, 0.16);
    EXPECT_EQ(line->GetInfoPrecio().customerDiscount, 0) << "the stored record keeps no discount";

    source.rows.clear();  // the row is gone: the line alone prices
    pricing.ImpuestoFrontera = true;  // the stored rate, chosen earlier, stays
    pricing.PrecioCliente = 2;
    pricing.DescuentoCliente = 10;
    // Position 1 makes the line the source of the price. Customer data set after the copy still
    // counts: level 2 picks 70 and the discount of 10 % applies, while the tax rate remains the
    // 0.16 stored with the line.
    const tImporteAB r = pricing.ImporteVenta(0, 2, Currency(), 1, &source);
    EXPECT_EQ(r.PrecioU, money(70));
    EXPECT_EQ(r.D1, money(7));            // 10 % of 140.00, per unit
    EXPECT_EQ(r.I1, money(20.16));        // 16 % of 126.00
}

// The quantities of a product are summed over its lines, 2 + 1.5 = 3.5, or only over those at a
// given price. The search returns the first matching position, counted from 1, and 0 when there is
// none.
TEST_F(ComandaPricingTest, LookUpsOverTheLines)
{
    EXPECT_FALSE(pricing.CambiarPrecioBase(11, tImporteAB{}));
    const auto first = addLine(11, 2, money(10));
    addLine(12, 1, money(5));
    const auto third = addLine(11, 1.5, money(12));
    EXPECT_DOUBLE_EQ(pricing.CantidadComandados(11), 3.5);
    EXPECT_DOUBLE_EQ(pricing.CantidadComandados(11, money(10)), 2);
    EXPECT_DOUBLE_EQ(pricing.CantidadComandados(99), 0);
    EXPECT_EQ(pricing.BuscarProdInCol(11), 1);
    EXPECT_EQ(pricing.BuscarProdInCol(11, money(12)), 3);
    EXPECT_EQ(pricing.BuscarProdInCol(13), 0);

    first->setAdicionalesCol(std::make_shared<cItemABCol>());
    first->AdicionalesCol()->Add(std::make_shared<cItemAB>());  // an extra: modified
    // A price of -1 means any price, and the last argument skips modified lines. The first line
    // now has an extra, so the search moves on to position 3; once that one is modified too,
    // nothing is left.
    EXPECT_EQ(pricing.BuscarProdInCol(11, Currency::fromUnits(-1), true), 3);
    third->setModificado(true);
    EXPECT_EQ(pricing.BuscarProdInCol(11, Currency::fromUnits(-1), true), 0);

    tImporteAB other;
    other.Cantidad = 1;
    other.PrecioU = money(99);
    const tImporteAB before = third->ImporteBase();
    // The later line of the same product keeps its amounts, and a price that no line of the
    // product has changes nothing and gives false.
    EXPECT_TRUE(pricing.CambiarPrecioBase(11, other));
    EXPECT_FALSE(pricing.CambiarPrecioBase(11, other, money(11)));
    EXPECT_EQ(third->ImporteBase(), before);
}

// Null rules and a null source are both accepted. Without rules the price is 0, and so is the tax
// on it; without a source the rules are still asked and their price is used, but they receive an
// empty record.
TEST_F(ComandaPricingTest, NoRulesAndNoSourcePriceAtZero)
{
    pricing.lVentas = nullptr;
    source.rows << productRow(11, 85, {QStringLiteral("16%")});
    const tImporteAB r = pricing.ImporteVenta(0, 1, Currency(), -1, &source);
    EXPECT_EQ(r.PrecioU, Currency());
    EXPECT_EQ(r.I1, Currency());
    pricing.lVentas = &rules;
    rules.price = money(5);
    const tImporteAB noSource = pricing.ImporteVenta(0, 1, Currency(), -1, nullptr);
    EXPECT_EQ(noSource.PrecioU, money(5));
    EXPECT_EQ(noSource.I1, Currency()) << "no row: no tax rates";
    EXPECT_EQ(rules.lastInfo.prices[0], Currency()) << "no row: no prices for the rules";
}

// The sample restaurant's products as the product bar reads them.
class PricingDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // The rules read through the test's connection, and the price level and consumption centre are
    // set to 1 as for the dining room.
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        context().reset();
        rules.SetConnection(&cnn());
        pricing.lVentas = &rules;
        pricing.DecimalesDinero = 2;
        pricing.PrecioCConsumo = 1;
        pricing.PK_CConsumo = 1;
    }
    void TearDown() override
    {
        context().reset();
        RestaurantDatabaseTest::TearDown();
    }

    // The row of the product among those the bar offers.
    int rowOf(const grid::ItemArray& items, qint32 product)
    {
        for (int r = 0; r < items.rows(); ++r)
            if (items.item(r, c_Sys_PK).toInt() == product)
                return r;
        // Reports the missing product here, where its key is known; the -1 alone would only show
        // up later as a wrong price.
        ADD_FAILURE() << "product " << product << " not offered";
        return -1;
    }

    salesrules::SalesRules rules;
    ComandaPricing pricing;
};

// Product 21 is moved to a second currency: 10 × 19.5 makes 195.00 a unit, ten units 1950.00, the
// tax 312.00 and the total 2262.00. Both statements must run before the rows are read, because
// items keeps the values as loaded.
TEST_F(PricingDbTest, PricesTheSampleMenu)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Divisa (Sys_PK, Codigo, Descripcion, TCambio) "
                                             "VALUES (2, 'USD', 'Dólar', 19.5)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET IDivisa = 2, Precio1 = 10 WHERE Sys_PK = 21")));
    auto rows = bars::productRows(&cnn(), 1, 0, 0, false);
    ASSERT_TRUE(rows) << cnn().lastErrorText().toStdString();
    grid::ItemArray items;
    items.load(*rows);
    const ItemArraySource source(items);

    struct Case { qint32 product; double quantity; double unit; double i1; double total; };
    const std::vector<Case> cases = {
        {11, 1, 85, 13.60, 98.60},    // tacos, IVA 16 %
        {13, 2, 45, 14.40, 104.40},
        {21, 10, 195, 312.00, 2262.00},  // beer priced in dollars at 19.5
    };
    for (const Case& c : cases) {
        const tImporteAB r = pricing.ImporteVenta(rowOf(items, c.product), c.quantity, Currency(), -1, &source);
        EXPECT_EQ(r.PrecioU, money(c.unit)) << c.product;
        EXPECT_EQ(r.I1, money(c.i1)) << c.product;
        EXPECT_EQ(pricing.fImporte(r), money(c.total)) << c.product;
    }
    // The same loaded row serves both zones, since its tax text holds both rates: 11 % of 85.00 is
    // 9.35.
    pricing.ImpuestoFrontera = true;
    EXPECT_EQ(pricing.ImporteVenta(rowOf(items, 11), 1, Currency(), -1, &source).I1, money(9.35));
}

} // namespace
} // namespace fingerkit
