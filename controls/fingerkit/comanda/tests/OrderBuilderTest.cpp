/*
 * Checks how an order line is built, charged and written out. The first tests fill a cColGrupo by
 * hand and ask which extra charge each rule gives; the next ones turn single lines into the text
 * of a grid row. The rest run OrderBuilder on the sample restaurant: load reads the product rows,
 * rowOf finds the row of a product key, and add passes it to AgregarLinea, whose lines collect in
 * the ComandaCol of the shared pricing object. Lines are addressed from 1, and a result of 0 means
 * nothing was added. The library context is state common to all tests, so it is reset before and
 * after each one.
 */
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/OrderBuilder.h"
#include "controls/fingerkit/comanda/ProductBars.h"
#include "controls/fingerkit/comanda/cColGrupo.h"
#include "framework/db/Connection.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace fingerkit {
namespace {

// Expected values become Currency too, so EXPECT_EQ compares amounts as the code holds them and
// not as doubles.
Currency money(double value)
{
    return Currency::fromDouble(value);
}

// Builds a component as if it had been picked for a group. A tax or discount not given stays 0, so
// it plays no part in the comparison of amounts.
std::shared_ptr<cItemAB> chosen(qint32 product, double quantity, double price, double i1 = 0, double d1 = 0)
{
    auto line = std::make_shared<cItemAB>();
    line->PKProducto = product;
    tImporteAB amounts;
    amounts.Cantidad = quantity;
    amounts.PrecioU = money(price);
    amounts.I1 = money(i1);
    amounts.D1 = money(d1);
    line->setImporteBase(amounts);
    return line;
}

// Needs no database: the group works on the lines put into it. The money decimals are set after
// the reset, which would otherwise discard them.
class VariableGroup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context().reset();
        context().setMoneyDecimals(2);
    }
    void TearDown() override { context().reset(); }
    cColGrupo group;
};

// With no components the searches return null, but ImporteAdic still hands back an item priced at
// 0. Its quantity is 0 under rule 0 and 1 under the others tried here.
TEST_F(VariableGroup, AnEmptyGroup)
{
    EXPECT_EQ(group.ElMayor(), nullptr);
    EXPECT_EQ(group.ElMenor(), nullptr);
    EXPECT_EQ(group.BuscarProducto(15), nullptr);
    struct Case { qint16 rule; double quantity; };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}}) {
        group.TipoImporteAdic = c.rule;
        const auto adic = group.ImporteAdic();
        ASSERT_TRUE(adic);
        EXPECT_EQ(adic->Cantidad, c.quantity) << c.rule;
        EXPECT_EQ(adic->PrecioU, Currency()) << c.rule;
    }
}

// The two components amount to 2 × 10 = 20 and 1 × 5 = 5. Rule 1 charges their sum, 25; rule 3 the
// largest line amount, 20; rule 4 the smallest, 5. Rules 0, 2 and 7 charge nothing, and of these
// only rule 0 also gives a quantity of 0.
TEST_F(VariableGroup, WhatEachRuleCharges)
{
    group.DetalleCol()->Add(chosen(15, 2, 10));
    group.DetalleCol()->Add(chosen(16, 1, 5));
    struct Case { qint16 rule; double price; };
    const std::vector<Case> cases = {{0, 0}, {1, 25}, {2, 0}, {3, 20}, {4, 5}, {7, 0}};
    for (const Case& c : cases) {
        group.TipoImporteAdic = c.rule;
        const auto adic = group.ImporteAdic();
        ASSERT_TRUE(adic);
        EXPECT_EQ(adic->PrecioU, money(c.price)) << c.rule;
        EXPECT_EQ(adic->Cantidad, c.rule == 0 ? 0 : 1) << c.rule;
    }
    EXPECT_EQ(group.ElMayor()->PKProducto, 15);
    EXPECT_EQ(group.ElMenor()->PKProducto, 16);
}

// ElMayor looks for an amount above 0, so a lone free component gives null, while ElMenor accepts
// it. Rule 3 must therefore cope with having no dearest component, and answers with a price of 0.
TEST_F(VariableGroup, TiesAndZeroPrices)
{
    group.DetalleCol()->Add(chosen(15, 1, 0));
    EXPECT_EQ(group.ElMayor(), nullptr) << "nothing above 0";
    EXPECT_EQ(group.ElMenor()->PKProducto, 15);
    group.TipoImporteAdic = 3;
    EXPECT_EQ(group.ImporteAdic()->PrecioU, Currency());
    group.TipoImporteAdic = 4;
    EXPECT_EQ(group.ImporteAdic()->Cantidad, 1);

    group.DetalleCol()->Add(chosen(16, 1, 8));
    group.DetalleCol()->Add(chosen(17, 1, 8));
    group.DetalleCol()->Add(chosen(18, 2, 4, 0.5));  // comparison: 8 + 2 × 0.5 × 2
    EXPECT_EQ(group.ElMayor()->PKProducto, 18) << "line amount 9.00";
    group.TipoImporteAdic = 3;
    // The charge is one unit carrying the whole component: 2 × 4 becomes a price of 8, and 2 × 0.5
    // a first tax of 1.00.
    const auto dearest = group.ImporteAdic();
    EXPECT_EQ(dearest->PrecioU, money(8));
    EXPECT_EQ(dearest->I1, money(1)) << "the taxes of both units";
    // IndexArray counts from 1 in the order of adding: 15, 16, 17.
    EXPECT_EQ(group.BuscarProducto(17)->IndexArray, 3);
}

// Gives an order line that description, quantity, unit price and first tax.
void priceLine(cItemAB& line, const QString& description, double quantity, double price, double i1 = 0)
{
    line.Descripcion = description;
    tImporteAB amounts;
    amounts.Cantidad = quantity;
    amounts.PrecioU = money(price);
    amounts.I1 = money(i1);
    line.setImporteBase(amounts);
}

// The first line of the text is the description cut to 35 of its 40 characters. The second shows a
// unit price with tax included: the tax of 4.16 belongs to both units, so 13 + 4.16 / 2 = 15.08,
// and the line comes to 26 + 4.16 = 30.16.
TEST(LineText, ShowsQuantityUnitAndAmount)
{
    context().reset();
    context().setMoneyDecimals(2);
    cItemAB line;
    priceLine(line, QStringLiteral("Una descripción de exactamente cuarenta."), 2, 13, 4.16);
    EXPECT_EQ(TextoLineaComanda(line, true), line.Descripcion.left(35) + QStringLiteral("\r2 X $ 15.08 = $ 30.16"));

    line.Tiempo = 7;
    // The mark *@@* separates two notes, and each gets a line of its own in the text.
    line.Notas = QStringLiteral("Sin cebolla*@@*Bien dorado");
    auto extras = std::make_shared<cItemABCol>();
    auto cheese = chosen(17, 1, 0.5);
    cheese->Descripcion = QStringLiteral("Extra de queso");
    auto inner = std::make_shared<cItemABCol>();
    auto sauce = chosen(18, 2, 0);
    sauce->Descripcion = QStringLiteral("Salsa");
    inner->Add(sauce);
    cheese->setAdicionalesCol(inner);
    extras->Add(cheese);
    line.setAdicionalesCol(extras);
    const QString text = TextoLineaComanda(line, true);
    EXPECT_EQ(text.section(QLatin1Char('\r'), 0, 0), line.Descripcion.left(35) + QStringLiteral("***"));
    // Below the name and the amount come the extras, then the notes and last the course. An extra
    // of an extra is indented by one more space.
    EXPECT_EQ(text.section(QLatin1Char('\r'), 2), QStringLiteral("+1 Extra de queso\r +2 Salsa\rSin cebolla\rBien dorado\r"
                                                                 "7to. Tiempo"));
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    EXPECT_EQ(lineasDeTexto(text), 7);
    // Without the detail, extras and notes disappear but the course remains.
    EXPECT_EQ(TextoLineaComanda(line, false).count(QLatin1Char('\r')), 2) << "two lines and the course";
    EXPECT_EQ(nombreTiempo(1), QStringLiteral("1er. Tiempo"));
    EXPECT_EQ(nombreTiempo(12), QStringLiteral("12to. Tiempo"));
    // A closing separator opens no further line, and even a null text counts as one line, so a row
    // never gets a height of zero lines.
    EXPECT_EQ(lineasDeTexto(QStringLiteral("a\r")), 1);
    EXPECT_EQ(lineasDeTexto(QString()), 1);
    context().reset();
}

// A dish whose cooking point was left unchosen and whose side was chosen:
// its row names the side, never the empty bar, and ends on its last line.
TEST(LineText, ShowsOnlyTheOptionsChosen)
{
    context().reset();
    context().setMoneyDecimals(2);
    cItemAB line;
    priceLine(line, QStringLiteral("Tacos de res"), 1, 85);
    // Each option group is a title followed by its choices, closed by a semicolon. The first group
    // has nothing before its semicolon, so its title goes too; the line breaks of the notes become
    // the single \r of the grid text.
    line.Notas = QStringLiteral("T\u00e9rmino:\r\n;\r\nAcompa\u00f1ar con:\r\nFrijoles;\r\n*@@*");
    EXPECT_EQ(TextoLineaComanda(line, true).section(QLatin1Char('\r'), 2),
              QStringLiteral("Acompa\u00f1ar con:\rFrijoles;"));
    line.Notas = QStringLiteral("T\u00e9rmino:\r\n;\r\nAcompa\u00f1ar con:\r\n;\r\n*@@*");
    EXPECT_EQ(lineasDeTexto(TextoLineaComanda(line, true)), 2) << "the name and the amount, nothing under them";
    context().reset();
}

// Runs OrderBuilder with real sales rules and real product rows. The builder works on the pricing
// object itself, not on a copy, so a test can switch UsarLimites or read ComandaCol on pricing
// afterwards; likewise source reads whatever items holds at that moment. Both pairs must be
// declared in this order, since the second member is built from the first.
class OrderBuilderDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        context().reset();
        context().setMoneyDecimals(2);
        rules.SetConnection(&cnn());
        pricing.lVentas = &rules;
        pricing.DecimalesDinero = 2;
        pricing.PrecioCConsumo = 1;
        pricing.PK_CConsumo = 1;
        pricing.ComandaCol = std::make_shared<cItemABCol>();
        // Stands in for the dialog that asks for a production centre. It counts the questions,
        // notes the first field of each row offered and returns the prepared answer; an empty
        // answer means the waiter cancelled.
        builder.chooseAmong = [this](db::Recordset& centres) {
            ++choices;
            for (db::Recordset r = centres; r.hasRow(); r.MoveNext())
                offered << r.field(0).asString();
            return answer;
        };
        load();
    }
    void TearDown() override
    {
        context().reset();
        RestaurantDatabaseTest::TearDown();
    }

    // The rows are a snapshot: a test that changes prices in Producto has to call this again
    // before adding lines.
    void load()
    {
        auto rows = bars::productRows(&cnn(), 1, 0, 0, false);
        ASSERT_TRUE(rows);
        items.load(*rows);
    }
    // Gives -1 when the product is not among the rows, so a test should use keys the bar offers.
    int rowOf(qint32 product) const
    {
        for (int r = 0; r < items.rows(); ++r)
            if (items.item(r, c_Sys_PK).toInt() == product)
                return r;
        return -1;
    }
    // Adds one unit and returns the position of the line that took it, or 0 if none did. A centre
    // of 0 or -1 means the waiter chose none.
    int add(qint32 product, qint32 centre) { return builder.AgregarLinea(rowOf(product), 1, source, centre, &cnn()); }

    salesrules::SalesRules rules;
    ComandaPricing pricing;
    OrderBuilder builder{pricing};
    grid::ItemArray items;
    ItemArraySource source{items};
    int choices = 0;
    QStringList offered;
    QString answer;
};

// A unit joins an existing line when product and centre agree and the line is unmodified. The
// second unit arrives under course 2 but joins the line of course 1, whose tax is then 16 % of
// 170.00 = 27.20.
TEST_F(OrderBuilderDbTest, TheSameProductTwiceMakesOneLine)
{
    builder.TiempoActual = 1;
    EXPECT_EQ(add(11, 1), 1);
    builder.TiempoActual = 2;
    EXPECT_EQ(add(11, 1), 1);
    ASSERT_EQ(pricing.ComandaCol->Count(), 1);
    const cItemAB& line = *pricing.ComandaCol->Item(1);
    EXPECT_EQ(line.ImporteBase().Cantidad, 2);
    EXPECT_EQ(line.ImporteBase().PrecioU, money(85));
    EXPECT_EQ(line.ImporteBase().I1, money(27.20));
    EXPECT_EQ(line.Tiempo, 1) << "merging keeps the course";
    EXPECT_EQ(line.CProduccion, 1);
    EXPECT_EQ(line.UnidadEstandar, QStringLiteral("orden"));
    EXPECT_EQ(line.PKLinea, 2);

    EXPECT_EQ(add(11, 2), 2) << "another centre: another line";
    EXPECT_EQ(add(11, 0), 1) << "no centre chosen: the first plain line";
    pricing.ComandaCol->Item(1)->setModificado(true);
    EXPECT_EQ(add(11, 1), 3) << "a modified line takes nothing more; the other is of another centre";
    EXPECT_EQ(choices, 0);
}

// The question is asked only for a recipe with several centres. Product 13 gets a second one here,
// so one question is counted and the line takes the centre answered.
TEST_F(OrderBuilderDbTest, ARecipeOfTwoCentresAsksWhichOne)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CProduccion_Producto_ (ICentrosProduccion, IProductos) "
                                             "VALUES (2, 13)")));
    answer = QStringLiteral("2");
    EXPECT_EQ(add(13, 0), 1);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Barra"), QStringLiteral("Cocina")}));
    EXPECT_EQ(pricing.ComandaCol->Item(1)->CProduccion, 2);

    // The empty answer stays in place from here on, so any product that did ask would fail to be
    // added. Product 12 passes because it never asks; product 11 is stopped once it has two
    // centres.
    answer.clear();  // cancelled: nothing is added
    EXPECT_EQ(add(12, -1), 2) << "made in one centre: no question";
    EXPECT_EQ(pricing.ComandaCol->Item(2)->CProduccion, 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CProduccion_Producto_ (ICentrosProduccion, IProductos) "
                                             "VALUES (2, 11)")));
    EXPECT_EQ(add(11, 0), 0);
    EXPECT_EQ(pricing.ComandaCol->Count(), 2);

    EXPECT_EQ(add(19, -1), 3) << "an article goes where the catalogue sends it, without asking";
    EXPECT_EQ(pricing.ComandaCol->Item(3)->CProduccion, 2);
    EXPECT_EQ(add(20, 0), 4);
    EXPECT_EQ(pricing.ComandaCol->Item(4)->CProduccion, 2) << "from any centre too";
    EXPECT_EQ(choices, 2);
}

// Whatever its class, a product that no production centre of the
// consumption centre prepares is refused with a message naming it, unless
// the waiter chose a centre for it; a cancelled choice says nothing.
TEST_F(OrderBuilderDbTest, AProductNoCentrePreparesIsRefusedWithAMessage)
{
    QStringList told;
    builder.refuse = [&told](const QString& message) { told << message; };
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM CProduccion_Producto_ WHERE IProductos IN (12, 20)")));
    for (const auto& [product, centre] : {std::pair{20, 0}, std::pair{20, -1}, std::pair{12, 0}}) {
        EXPECT_EQ(add(product, centre), 0) << product << " from " << centre;
        ASSERT_EQ(told.size(), 1) << product << " from " << centre;
        // Taking the message out empties the list, so the size check of the next round counts only
        // its own message.
        EXPECT_TRUE(told.takeFirst().startsWith(QStringLiteral("No se puede ordenar %1: ningún centro de producción")
                                                    .arg(product == 20 ? QStringLiteral("Agua embotellada")
                                                                       : QStringLiteral("Enchiladas de pollo"))));
    }
    EXPECT_EQ(pricing.ComandaCol->Count(), 0) << "nothing was added";
    EXPECT_EQ(add(20, 2), 1) << "a centre the waiter chose takes it";
    EXPECT_EQ(pricing.ComandaCol->Item(1)->CProduccion, 2);

    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CProduccion_Producto_ (ICentrosProduccion, IProductos) "
                                             "VALUES (2, 11)")));
    answer.clear();
    EXPECT_EQ(add(11, 0), 0) << "two centres, none chosen";
    EXPECT_TRUE(told.isEmpty()) << "a cancelled choice is no refusal";
    EXPECT_EQ(choices, 1);
}

// Without a composeVariable callback, or if it returned false, the recipe is not ordered. An
// accepted one is marked as modified, which keeps a second identical order from merging into it.
TEST_F(OrderBuilderDbTest, AVariableRecipeNeedsItsComposition)
{
    EXPECT_EQ(add(14, 1), 0) << "no composition dialog: nothing ordered";
    builder.composeVariable = [](cItemAB& line) { return line.PKProducto == 14; };
    EXPECT_EQ(add(14, 1), 1);
    EXPECT_EQ(add(14, 1), 2) << "always a line of its own";
    EXPECT_TRUE(pricing.ComandaCol->Item(1)->Modificado());
    EXPECT_EQ(pricing.ComandaCol->Item(1)->ImporteBase().PrecioU, money(120));
}

// Two units plus one give three: the unit price stays at 85 and the tax grows to 16 % of 255.00 =
// 40.80. A change that would leave 0 returns false and leaves the line untouched, so the caller
// decides about removing it; a position without a line also gives false.
TEST_F(OrderBuilderDbTest, QuantityChangesRescaleOrRemove)
{
    add(11, 1);
    add(11, 1);
    EXPECT_TRUE(builder.CambiarCantidadLinea(1, 1));
    const tImporteAB three = pricing.ComandaCol->Item(1)->ImporteBase();
    EXPECT_EQ(three.Cantidad, 3);
    EXPECT_EQ(three.PrecioU, money(85));
    EXPECT_EQ(three.I1, money(40.80));
    EXPECT_FALSE(builder.CambiarCantidadLinea(1, -3)) << "down to 0: for removing";
    EXPECT_EQ(pricing.ComandaCol->Item(1)->ImporteBase().Cantidad, 3);
    EXPECT_FALSE(builder.CambiarCantidadLinea(9, 1));
}

// From 2 units on, the price is 80. The second unit brings the line's total to the limit, so both
// units drop from 85 to 80, and taking one away brings 85 back. The price thus follows the line's
// new total, not the single unit being added.
TEST_F(OrderBuilderDbTest, UnderQuantityLimitsTheLineTakesTheTotalsPrice)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Precio2 = 80, lim2 = 2, flagLimites = 1 "
                                             "WHERE Sys_PK = 11")));
    load();
    pricing.UsarLimites = true;
    add(11, 1);
    EXPECT_EQ(pricing.ComandaCol->Item(1)->ImporteBase().PrecioU, money(85));
    add(11, 1);
    EXPECT_EQ(pricing.ComandaCol->Item(1)->ImporteBase().PrecioU, money(80));
    EXPECT_TRUE(builder.CambiarCantidadLinea(1, -1));
    EXPECT_EQ(pricing.ComandaCol->Item(1)->ImporteBase().PrecioU, money(85));
}

// A code matches in either case and in more than one code column, so two products can answer to
// the same one. Quotes inside a code are part of the value searched for: they neither break the
// query nor widen it.
TEST_F(OrderBuilderDbTest, CodesAreLookedUpAsValues)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar2 = 'TACO-RES' WHERE Sys_PK = 12")));
    struct Case { const char* code; QList<qint64> keys; };
    const std::vector<Case> cases = {
        {"TACO-RES", {11, 12}},
        {"taco-res", {11, 12}},
        {"X'1", {}},
        {"MP-RES", {}},           // a raw material is never sold
        {"' OR '1'='1", {}},
    };
    for (const Case& c : cases) {
        auto rows = buscarCodigo(&cnn(), QString::fromUtf8(c.code));
        ASSERT_TRUE(rows) << c.code;
        QList<qint64> keys;
        for (db::Recordset r = *rows; r.hasRow(); r.MoveNext())
            keys << r.field(c_Sys_PK).asLong();
        EXPECT_EQ(keys, c.keys) << c.code;
    }
    // A query that cannot run gives no result at all, which differs from a result without rows, as
    // for the unknown codes above.
    cnn().Close();
    EXPECT_FALSE(buscarCodigo(&cnn(), QStringLiteral("AGUA")));
}

} // namespace
} // namespace fingerkit
