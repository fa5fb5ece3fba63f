/*
 * Checks how a sale's lines and totals are kept in step with what is ordered, discounted and
 * moved, by running the rules on a test database and reading Venta and DVenta back. Items reach a
 * sale in two ways: ActualizarDetalleVenta adds them to its lines directly, while
 * CrearOrdenProduccion stores orders from which ActualizaVentaDeOrdenesProd later writes the
 * recipe lines again. ActualizaVentaDeDVenta then sums the lines into the sale, and the tests call
 * it themselves after moving or copying a line. The cases also pin down rounding, the stock state
 * and what remains after a failure.
 */
#include "libs/rulecore/tests/RulesFixture.h"

#include "framework/db/Transaction.h"

namespace {

using namespace rules_tests;

class SaleTotalsDbTest : public RulesFixture
{
protected:
    // The column name is put into the SQL text because a placeholder can stand only for a value;
    // the sale key is bound as usual.
    Currency saleMoney(qint64 sale, const char* column)
    {
        return moneyOf(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(column)), {sale});
    }
    struct Line
    {
        // The numeric defaults of -1 match no expected value. When a line is missing, value(0) on
        // the list returns a default Line, and the comparison of its quantity or status then fails
        // instead of passing by chance on 0.
        double cantidad = -1;
        Currency precio, d1, d2, i1;
        double xFacturar = -1, xSalir = -1, factor = -1;
        qint64 status = -1;
        QString unidad;
    };
    // The sale's lines of a product, in the order they were written.
    QList<Line> linesOf(qint64 sale, qint64 product)
    {
        QList<Line> out;
        auto rs = cnn().OpenRecordset(
            QStringLiteral("SELECT Cantidad, Precio, Descuento1, Descuento2, Impuesto1, XFacturar, XSalir, Status, "
                           "Factor, Unidad FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ? ORDER BY Sys_PK"),
            {sale, product});
        EXPECT_TRUE(rs) << cnn().lastErrorText().toStdString();
        // The values are given in the order of the members of Line, not of the query: Factor,
        // field 8, comes before Status, field 7. Keep the SELECT, these indexes and the struct in
        // step when adding a column.
        for (rs->MoveFirst(); rs && !rs->eof(); rs->MoveNext())
            out << Line{rs->field(0).asDouble(), rs->field(1).asCurrency(), rs->field(2).asCurrency(),
                        rs->field(3).asCurrency(), rs->field(4).asCurrency(), rs->field(5).asDouble(),
                        rs->field(6).asDouble(), rs->field(8).asDouble(), rs->field(7).asLong(),
                        rs->field(9).asString()};
        return out;
    }
    // Builds an item with a given first tax. The base amounts are taken out, changed and set back,
    // so the other amounts stay as item() made them.
    Item taxedItem(qint64 product, qint64 centre, double quantity, const char* price, const char* tax1)
    {
        Item i = item(product, centre, quantity, price);
        fingerkit::tImporteAB base = i->ImporteBase();
        base.I1 = money(tax1);
        i->setImporteBase(base);
        return i;
    }
};

TEST_F(SaleTotalsDbTest, TheTotalsAreTheRoundedSumsOfTheLines)
{
    struct Case { QList<std::pair<double, const char*>> lines; QList<const char*> taxes; const char* subtotal; const char* tax1; };
    // The fourth case shows that the sum is rounded and not its parts: the taxes 0.0625 + 0.0725
    // make 0.135, which gives 0.14, while rounding each line first would give 0.06 + 0.07 = 0.13.
    // A sale without lines gets totals of 0.
    const Case cases[] = {
        {{{3, "10"}, {1, "2.5"}}, {"0", "0"}, "32.50", "0"},
        {{{1, "1"}}, {"0.125"}, "1.00", "0.12"},
        {{{1, "1"}}, {"0.135"}, "1.00", "0.14"},
        {{{1, "0.0625"}, {1, "0.0625"}}, {"0.0625", "0.0725"}, "0.12", "0.14"},
        {{}, {}, "0", "0"},
    };
    for (const Case& c : cases) {
        const qint64 sale = newSale();
        int n = 0;
        for (const auto& [quantity, price] : c.lines)
            addSaleLine(sale, Refresco, quantity, price, {c.taxes.value(n++, "0"), "0", "0", "0"});
        ASSERT_TRUE(rules.ActualizaVentaDeDVenta(sale)) << rules.LastErrDescrip.toStdString();
        EXPECT_EQ(saleMoney(sale, "Subtotal"), money(c.subtotal)) << c.subtotal;
        EXPECT_EQ(saleMoney(sale, "Impuesto1"), money(c.tax1)) << c.tax1;
    }
}

TEST_F(SaleTotalsDbTest, AMissingSaleKeepsTheErrorCodeAndSaysSo)
{
    // A nonzero code set beforehand shows that this failure changes only the description and
    // leaves the code alone.
    rules.LastErrCode = 7;
    EXPECT_FALSE(rules.ActualizaVentaDeDVenta(4242));
    EXPECT_EQ(rules.LastErrCode, 7);
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("Error al cargar venta. "))) << rules.LastErrDescrip.toStdString();
}

TEST_F(SaleTotalsDbTest, AnOrderJoinsTheLineOfItsProductAndPriceOrMakesANewOne)
{
    const qint64 sale = newSale();
    addSaleLine(sale, Refresco, 2, "30", {"9.60", "0", "0", "0"});
    // The first item matches the existing line in product and price and is added to it: 2 + 1
    // drinks, and taxes of 9.60 + 4.80 = 14.40. The second has another price and the third another
    // product, so each gets a line of its own.
    ASSERT_TRUE(rules.ActualizarDetalleVenta(
        batch({taxedItem(Refresco, Barra, 1, "30", "4.80"), taxedItem(Refresco, Barra, 1, "25", "4"),
               item(Tacos, Cocina, 3, "10.005", "1")}),
        sale, Almacen))
        << rules.LastErrDescrip.toStdString();

    const QList<Line> drinks = linesOf(sale, Refresco);
    ASSERT_EQ(drinks.size(), 2);
    EXPECT_DOUBLE_EQ(drinks[0].cantidad, 3);
    EXPECT_DOUBLE_EQ(drinks[0].xFacturar, 3);
    EXPECT_EQ(drinks[0].i1, money("14.40"));
    EXPECT_EQ(drinks[1].precio, money("25"));
    EXPECT_EQ(drinks[1].i1, money("4"));
    const QList<Line> tacos = linesOf(sale, Tacos);
    ASSERT_EQ(tacos.size(), 1);
    EXPECT_EQ(tacos[0].precio, money("10.00")) << "rounded half to even";
    // The item carries a discount of 1 per unit, and the line holds it for the whole quantity of
    // 3.
    EXPECT_EQ(tacos[0].d1, money("3"));
    EXPECT_EQ(tacos[0].unidad, QStringLiteral("pza"));
    EXPECT_EQ(numberOf(QStringLiteral("SELECT IAlmacen FROM DVenta WHERE IProducto = ?"), {Tacos}), Almacen);
    EXPECT_EQ(saleMoney(sale, "Subtotal"), money("145.00")); // 90 + 25 + 30.00
    EXPECT_EQ(saleMoney(sale, "Descuento1"), money("3"));
    EXPECT_EQ(saleMoney(sale, "Impuesto1"), money("18.40"));

    // An empty order only recomputes the totals.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 0 WHERE Sys_PK = ?"), {sale}));
    ASSERT_TRUE(rules.ActualizarDetalleVenta(fingerkit::cItemABCol(), sale, Almacen));
    EXPECT_EQ(saleMoney(sale, "Subtotal"), money("145.00"));
    EXPECT_EQ(numberOf(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 3);
}

TEST_F(SaleTotalsDbTest, TheStockStateFollowsTheSettingAndTheProductsClass)
{
    struct Case { bool sinExistencias; const char* setting; qint64 recipeStatus; qint64 articleStatus; };
    // Status 1 goes with the whole quantity still to take out in XSalir, status 2 with none.
    // Selling without stock gives 1 for both products whatever the setting says. Otherwise "-1"
    // gives 1 to the recipe only, and the article stays at 2.
    const Case cases[] = {
        {true, "0", 1, 1},
        {true, "-1", 1, 1},
        {false, "0", 2, 2},
        {false, "-1", 1, 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(nodeVars.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                 QStringLiteral("rSalidaSoloArticulos"), QString::fromLatin1(c.setting)));
        rules.VenderSinExistencias = c.sinExistencias;
        // A new sale for each case keeps the items from joining the lines of the case before.
        const qint64 sale = newSale();
        ASSERT_TRUE(rules.ActualizarDetalleVenta(batch({item(Tacos, Cocina, 2, "85"), item(Refresco, Barra, 3, "30")}),
                                                 sale, Almacen));
        const Line recipe = linesOf(sale, Tacos).value(0);
        const Line article = linesOf(sale, Refresco).value(0);
        EXPECT_EQ(recipe.status, c.recipeStatus) << c.setting << c.sinExistencias;
        EXPECT_DOUBLE_EQ(recipe.xSalir, c.recipeStatus == 1 ? 2 : 0);
        EXPECT_EQ(article.status, c.articleStatus) << c.setting << c.sinExistencias;
        EXPECT_DOUBLE_EQ(article.xSalir, c.articleStatus == 1 ? 3 : 0);
    }
}

TEST_F(SaleTotalsDbTest, AnOrderForAMissingSaleOrProductWritesNothing)
{
    EXPECT_FALSE(rules.ActualizarDetalleVenta(batch({item(Tacos, Cocina, 1, "85")}), 4242, Almacen));
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("No se pudo cargar la venta ("))) << rules.LastErrDescrip.toStdString();

    const qint64 sale = newSale();
    // The first item is good and the second names a product that does not exist. The order must be
    // written whole or not at all, so the line for the tacos may not remain either.
    EXPECT_FALSE(rules.ActualizarDetalleVenta(batch({item(Tacos, Cocina, 1, "85"), item(999, Cocina, 1, "5")}), sale,
                                              Almacen));
    EXPECT_NE(rules.LastErrCode, 0);
    // Counts the lines of the whole table, not just this sale's, so it also covers the order for
    // sale 4242.
    EXPECT_EQ(numberOf(QStringLiteral("SELECT COUNT(*) FROM DVenta")), 0);
    EXPECT_EQ(saleMoney(sale, "Subtotal"), Currency());
}

// The sale's recipe lines come from its production orders.
class SaleFromOrdersDbTest : public SaleTotalsDbTest
{
protected:
    // Creates one production order and leaves the sale's lines alone; they change only when a test
    // calls ActualizaVentaDeOrdenesProd. An assertion that fails here ends this helper but not the
    // calling test.
    void order(qint64 sale, const QList<Item>& items)
    {
        ASSERT_TRUE(rules.CrearOrdenProduccion(batch(items), sale, Mesero, Salon, Pesos))
            << rules.LastErrDescrip.toStdString();
    }
};

TEST_F(SaleFromOrdersDbTest, RecipeLinesAreWrittenAgainFromTheOrdersAndOtherLinesStay)
{
    const qint64 sale = newSale(QStringLiteral("mesa 4"));
    addSaleLine(sale, Refresco, 2, "30", {"9.60", "0", "0", "0"});
    addSaleLine(sale, Tacos, 9, "85"); // an old recipe line the orders no longer hold
    // Tacos at 85 occur in both orders and are to become one line of 2 + 1 = 3, although only the
    // first item has a discount, 1.25 x 2 = 2.50. The tacos at 80 stay apart because lines are
    // joined by price as well as product.
    order(sale, {item(Tacos, Cocina, 2, "85", "1.25"), item(Enchiladas, Cocina, 1, "95"), item(Tacos, Cocina, 1, "80")});
    order(sale, {item(Tacos, Cocina, 1, "85")});
    // The last argument is appended to the sale's notes, so the leading blank separates it from
    // "mesa 4".
    ASSERT_TRUE(rules.ActualizaVentaDeOrdenesProd(sale, Almacen, QStringLiteral(" +cortesía")))
        << rules.LastErrDescrip.toStdString();

    const QList<Line> tacos = linesOf(sale, Tacos);
    ASSERT_EQ(tacos.size(), 2);
    EXPECT_DOUBLE_EQ(tacos[0].cantidad, 3);
    EXPECT_DOUBLE_EQ(tacos[0].xFacturar, 3);
    EXPECT_EQ(tacos[0].d1, money("2.50"));
    // 16 % of (255 - 2.50).
    EXPECT_EQ(tacos[0].i1, money("40.40"));
    EXPECT_EQ(tacos[0].unidad, QStringLiteral("orden"));
    EXPECT_EQ(tacos[0].status, 2);
    EXPECT_DOUBLE_EQ(tacos[0].xSalir, 0);
    EXPECT_EQ(tacos[1].precio, money("80"));
    EXPECT_EQ(linesOf(sale, Enchiladas).size(), 1);
    EXPECT_EQ(linesOf(sale, Refresco).value(0).i1, money("9.60")) << "an article line stays as it was";
    EXPECT_EQ(saleMoney(sale, "Subtotal"), money("490.00")); // 60 + 255 + 95 + 80
    EXPECT_EQ(saleMoney(sale, "Descuento1"), money("2.50"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale})->toString(),
              QStringLiteral("mesa 4 +cortesía"));
}

TEST_F(SaleFromOrdersDbTest, AnArticleSentToACentreIsCountedOnceHoweverOftenTheSaleIsRebuilt)
{
    const qint64 sale = newSale();
    // The same batch goes both to the production orders and to the sale's lines, so the drink is
    // known from two places. A rebuild that added the ordered drink to its kept line would give 4
    // instead of 2.
    const fingerkit::cItemABCol sent = batch({item(Refresco, Barra, 2, "30"), item(Tacos, Cocina, 1, "85")});
    ASSERT_TRUE(rules.CrearOrdenProduccion(sent, sale, Mesero, Salon, Pesos));
    ASSERT_TRUE(rules.ActualizarDetalleVenta(sent, sale, Almacen));
    // The second pass shows that a rebuild replaces the recipe lines and does not add to them: the
    // subtotal stays at 60 + 85 = 145.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        ASSERT_TRUE(rules.ActualizaVentaDeOrdenesProd(sale, Almacen)) << rules.LastErrDescrip.toStdString();
        EXPECT_DOUBLE_EQ(linesOf(sale, Refresco).value(0).cantidad, 2) << rebuild;
        EXPECT_DOUBLE_EQ(linesOf(sale, Tacos).value(0).cantidad, 1) << rebuild;
        EXPECT_EQ(saleMoney(sale, "Subtotal"), money("145.00")) << rebuild;
    }
}

TEST_F(SaleFromOrdersDbTest, SellingWithoutStockLeavesEveryQuantityToTakeOut)
{
    // With this setting the rebuilt line has status 1 and its full quantity in XSalir; the rebuild
    // test above, without it, expects status 2 and 0.
    rules.VenderSinExistencias = true;
    const qint64 sale = newSale();
    order(sale, {item(Tacos, Cocina, 2, "85"), item(Tacos, Cocina, 1, "85")});
    ASSERT_TRUE(rules.ActualizaVentaDeOrdenesProd(sale, Almacen));
    const Line tacos = linesOf(sale, Tacos).value(0);
    EXPECT_DOUBLE_EQ(tacos.cantidad, 3);
    EXPECT_DOUBLE_EQ(tacos.xSalir, 3);
    EXPECT_EQ(tacos.status, 1);
}

TEST_F(SaleFromOrdersDbTest, AFailureLeavesTheSaleAsItWasEvenInsideTheCallersTransaction)
{
    const qint64 sale = newSale();
    addSaleLine(sale, Tacos, 2, "85");
    order(sale, {item(Tacos, Cocina, 1, "85")});
    // A word in place of a rate makes the tax calculation fail during the rebuild. The order is
    // created first, so that it is not affected by the bad text.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE cfgImpuesto SET I3Venta = 'tres' WHERE Sys_PK = 1")));
    // Both values of withTrans run inside a transaction of the caller. Even with false, the method
    // may not rely on the caller to undo its work, because the caller commits below.
    for (bool withTrans : {true, false}) {
        db::Transaction callers(cnn());
        EXPECT_FALSE(rules.ActualizaVentaDeOrdenesProd(sale, Almacen, QStringLiteral("x"), withTrans));
        EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("Error al calcular impuestos (")))
            << rules.LastErrDescrip.toStdString();
        // The commit would make any half-done change permanent, so the old line of 2 tacos and the
        // empty notes show that nothing was left behind. It also shows that the failed call did
        // not end the caller's transaction.
        ASSERT_TRUE(callers.commit());
        EXPECT_DOUBLE_EQ(linesOf(sale, Tacos).value(0).cantidad, 2) << withTrans;
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale})->toString(), QString());
    }
    EXPECT_FALSE(rules.ActualizaVentaDeOrdenesProd(4242, Almacen));
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("Error al cargar venta ("))) << rules.LastErrDescrip.toStdString();
}

} // namespace

namespace {

// A global discount of the account holds for every line written after it
// was applied: a new order, the recipe lines written again from the orders,
// a line moved in or out of the account.
TEST_F(SaleFromOrdersDbTest, TheGlobalDiscountHoldsForLinesOrderedRebuiltAndMovedAfterIt)
{
    const qint64 sale = newSale(QStringLiteral("mesa 4"));
    const fingerkit::cItemABCol first = batch({item(Tacos, Cocina, 2, "85"), item(Refresco, Barra, 1, "30")});
    // The batch goes to both places so that the later rebuild finds the tacos in an order. The
    // drink is an article, and its line is kept by the rebuild.
    ASSERT_TRUE(rules.CrearOrdenProduccion(first, sale, Mesero, Salon, Pesos));
    ASSERT_TRUE(rules.ActualizarDetalleVenta(first, sale, Almacen));
    // The discount is 10 % of 170 + 30 = 200, and the tax is 16 % of the remaining 180, which is
    // 28.80.
    ASSERT_TRUE(rules.DistribuirDescuentosEnVenta(sale, 10, true)) << rules.LastErrDescrip.toStdString();
    struct Expected { const char* subtotal; const char* discount; const char* tax; };
    // Compares the totals stored in the sale, so they must have been recomputed before this is
    // called. The step text tells which stage failed.
    const auto expectSale = [&](qint64 key, const Expected& e, const char* step) {
        EXPECT_EQ(saleMoney(key, "Subtotal"), money(e.subtotal)) << step;
        EXPECT_EQ(saleMoney(key, "Descuento2"), money(e.discount)) << step;
        EXPECT_EQ(saleMoney(key, "Impuesto1"), money(e.tax)) << step;
    };
    expectSale(sale, {"200.00", "20.00", "28.80"}, "applied");

    // An order after the discount: 10 % of the enchiladas too, taxed on
    // what is left.
    const fingerkit::cItemABCol second = batch({item(Enchiladas, Cocina, 1, "95")});
    ASSERT_TRUE(rules.CrearOrdenProduccion(second, sale, Mesero, Salon, Pesos));
    ASSERT_TRUE(rules.ActualizarDetalleVenta(second, sale, Almacen)) << rules.LastErrDescrip.toStdString();
    // 10 % of 295 is 29.50, and 16 % of the remaining 265.50 is 42.48. The rebuild below must
    // arrive at the same three amounts.
    expectSale(sale, {"295.00", "29.50", "42.48"}, "ordered after");
    EXPECT_EQ(linesOf(sale, Enchiladas).value(0).d2, money("9.50"));

    // The recipe lines written again from the orders keep it.
    ASSERT_TRUE(rules.ActualizaVentaDeOrdenesProd(sale, Almacen)) << rules.LastErrDescrip.toStdString();
    expectSale(sale, {"295.00", "29.50", "42.48"}, "rebuilt");
    EXPECT_EQ(linesOf(sale, Tacos).value(0).d2, money("17.00"));

    // The drink moved whole to an account without a discount leaves this
    // one's behind; moved back, it takes it again.
    const qint64 other = newSale();
    // The key is read once and used for both moves and the copy, so a move must keep the line's
    // row and only change the sale it belongs to. The query expects a single drink line in the
    // sale.
    const qint64 drink = numberOf(QStringLiteral("SELECT Sys_PK FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                                  {sale, Refresco});
    ASSERT_TRUE(rules.TrasladarDVenta(drink, other)) << rules.LastErrDescrip.toStdString();
    // Both sales are recomputed after the move, because one lost a line and the other gained it.
    // The drink is then taxed on its full price, 16 % of 30 = 4.80, and the first sale is left
    // with 16 % of 265 - 26.50, which is 38.16.
    ASSERT_TRUE(rules.ActualizaVentaDeDVenta(other));
    ASSERT_TRUE(rules.ActualizaVentaDeDVenta(sale));
    expectSale(other, {"30.00", "0", "4.80"}, "moved out");
    expectSale(sale, {"265.00", "26.50", "38.16"}, "moved out");
    ASSERT_TRUE(rules.TrasladarDVenta(drink, sale)) << rules.LastErrDescrip.toStdString();
    ASSERT_TRUE(rules.ActualizaVentaDeDVenta(sale));
    expectSale(sale, {"295.00", "29.50", "42.48"}, "moved back");

    // A part of a line copied to the other account: its share of the
    // discount stays here.
    ASSERT_TRUE(rules.AgregarDVentaANuevaCuenta(drink, other, 1)) << rules.LastErrDescrip.toStdString();
    ASSERT_TRUE(rules.ActualizaVentaDeDVenta(other));
    expectSale(other, {"30.00", "0", "4.80"}, "copied");
    // The copied line must not bring the percentage along, or later lines of this account would be
    // discounted too.
    EXPECT_DOUBLE_EQ(rules.ObtenerPorcDescuentoGlobal(other), 0);
}

} // namespace
