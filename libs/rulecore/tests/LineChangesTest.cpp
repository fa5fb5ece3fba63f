/*
 * Checks changes to single lines, both order lines in DOrden with their extras and sale lines in
 * DVenta. A new quantity scales what depends on the old one: extras on two levels for an order
 * line, discount and tax for a sale line. Part of a line can be copied to another account, a line
 * can be repeated, and extras and ingredient changes are deleted separately. Many queries read a
 * whole table without a key, so they hold only while the test has created a single such row.
 */
#include "libs/rulecore/tests/RulesFixture.h"

#include "framework/entities/Entities.h"

namespace {

using namespace rules_tests;

class LineChangesDbTest : public RulesFixture
{
protected:
    // An order line of `quantity` with an extra (per unit `extra`) that has
    // an extra of its own (per unit `second`) and a changed ingredient.
    qint64 orderLine(double quantity, double extra, double second)
    {
        // Without an extra a plain line of tacos is made and the second quantity is ignored.
        const Item line = extra > 0 ? lineWithExtras(quantity, "0", extra, second, fingerkit::cPoco)
                                    : item(Tacos, Cocina, quantity, "85");
        EXPECT_TRUE(rules.CrearOrdenProduccion(batch({line}), sale, Mesero, Salon, Pesos)) << rules.LastErrDescrip.toStdString();
        // The newest key is the line just made, which works because the batch holds one line only.
        return numberOf(QStringLiteral("SELECT MAX(Sys_PK) FROM DOrden"));
    }
    // Adds a line and then sets what the fixture's helper does not: discount, status and XSalir,
    // which equals the quantity with status 1 and is zero otherwise. An onSale of 0 means the
    // fixture's own sale.
    qint64 saleLine(qint64 product, double quantity, const char* price, const char* d1, int status, qint64 onSale = 0)
    {
        addSaleLine(onSale ? onSale : sale, product, quantity, price);
        // Must be read right after the insert, before another one changes it.
        const qint64 key = cnn().lastInsertId();
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE DVenta SET Descuento1 = ?, Status = ?, XSalir = ? WHERE Sys_PK = ?"),
                                  {QVariant::fromValue(money(d1)), status, status == 1 ? quantity : 0.0, key}));
        return key;
    }

};

TEST_F(LineChangesDbTest, AnOrderLinesQuantityScalesItsExtrasAtBothLevels)
{
    const qint64 line = orderLine(2, 0.5, 0.25);
    // Two units with 0.5 each make 1. Going from 2 to 3 multiplies by 1.5, so this extra becomes
    // 1.5 and the one below it goes from 0.5 to 0.75.
    ASSERT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales")), 1);
    ASSERT_TRUE(rules.CambiarCantidadDOrden(line, 2, 3, true)) << rules.LastErrDescrip.toStdString();
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {line}), 3);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales")), 1.5);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdic2")), 0.75);
    EXPECT_EQ(numberOf(QStringLiteral("SELECT Cantidad FROM DCantidades")), 1) << "ingredient codes are not quantities";

    // A line without extras can be changed as well; there is simply nothing more to scale.
    const qint64 bare = orderLine(1, 0, 0);
    ASSERT_TRUE(rules.CambiarCantidadDOrden(bare, 1, 4));
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {bare}), 4);

    struct Case { qint64 key; double from; double to; const char* message; };
    // Both quantities must be above zero, the old one because it is the divisor. The message names
    // whichever is wrong.
    const Case refused[] = {{line, 3, 0, "Cantidad incorrecta: 0"}, {line, 0, 2, "Cantidad incorrecta: 0"},
                            {line, 3, -1, "Cantidad incorrecta: -1"}, {4242, 1, 2, "No existe el detalle de orden 4242."}};
    for (const Case& c : refused) {
        EXPECT_FALSE(rules.CambiarCantidadDOrden(c.key, c.from, c.to));
        EXPECT_EQ(rules.LastErrCode, rulecore::cActions::RuleError);
        EXPECT_EQ(rules.LastErrDescrip, QString::fromLatin1(c.message));
    }
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales")), 1.5) << "a refused change writes nothing";
}

TEST_F(LineChangesDbTest, ASaleLinesQuantityScalesItsDiscountsAndTaxes)
{
    struct Case { int status; int newStatus; double xSalir; };
    // Status 1 keeps its status and XSalir follows the new quantity; 2 stays as it is; 3 goes back
    // to 2. In the last two XSalir is zero.
    const Case cases[] = {{1, 1, 1}, {2, 2, 0}, {3, 2, 0}};
    for (const Case& c : cases) {
        const qint64 line = saleLine(Refresco, 4, "30", "10.00", c.status);
        ASSERT_TRUE(rules.CambiarCantidadDVenta(line, 1)) << rules.LastErrDescrip.toStdString();
        auto rs = cnn().OpenRecordset(
            QStringLiteral("SELECT Cantidad, Descuento1, Status, XSalir, XFacturar, Impuesto1 FROM DVenta WHERE Sys_PK = ?"),
            {line});
        EXPECT_DOUBLE_EQ(rs->field(0).asDouble(), 1);
        // From 4 to 1 leaves a quarter of the discount: 10.00 / 4.
        EXPECT_EQ(rs->field(1).asCurrency(), money("2.50"));
        EXPECT_EQ(rs->field(2).asLong(), c.newStatus) << c.status;
        EXPECT_DOUBLE_EQ(rs->field(3).asDouble(), c.xSalir) << c.status;
        EXPECT_DOUBLE_EQ(rs->field(4).asDouble(), 1);
        EXPECT_EQ(rs->field(5).asCurrency(), money("4.40")) << "16 % of 27.50";
    }
    EXPECT_FALSE(rules.CambiarCantidadDVenta(4242, 1));
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("No se pudo actualizar cantidad de detalle de venta. ")));
    // The stored quantity is the divisor here, so a line of zero is refused and the message shows
    // that zero, not the requested 1.
    const qint64 empty = saleLine(Refresco, 0, "30", "10", 2);
    EXPECT_FALSE(rules.CambiarCantidadDVenta(empty, 1)) << "no quantity: nothing to scale from";
    EXPECT_EQ(rules.LastErrDescrip, QStringLiteral("Cantidad incorrecta: 0"));
}

TEST_F(LineChangesDbTest, AQuantityOfALineGoesToAnotherAccountAsANewLine)
{
    const qint64 source = saleLine(Refresco, 3, "30", "9.00", 1);
    const qint64 other = newSale();
    ASSERT_TRUE(rules.AgregarDVentaANuevaCuenta(source, other, 1)) << rules.LastErrDescrip.toStdString();
    auto rs = cnn().OpenRecordset(
        QStringLiteral("SELECT Cantidad, Descuento1, Status, XSalir, Precio, IAlmacen, Unidad FROM DVenta "
                       "WHERE FK_Venta_Detalle = ?"),
        {other});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(rs->field(0).asDouble(), 1);
    // One unit out of three takes a third of the discount: 9.00 / 3.
    EXPECT_EQ(rs->field(1).asCurrency(), money("3.00"));
    EXPECT_EQ(rs->field(2).asLong(), 1);
    EXPECT_DOUBLE_EQ(rs->field(3).asDouble(), 1);
    EXPECT_EQ(rs->field(4).asCurrency(), money("30"));
    EXPECT_EQ(rs->field(6).asString(), QStringLiteral("pza"));
    // The source line keeps its 3 units: this call only copies, and taking the unit off is a
    // separate step for the caller.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DVenta WHERE Sys_PK = ?"), {source}), 3);
    EXPECT_FALSE(rules.AgregarDVentaANuevaCuenta(source, other, 0));
    EXPECT_FALSE(rules.AgregarDVentaANuevaCuenta(4242, other, 1));
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("No se pudo agregar detalle de venta. ")));
}

TEST_F(LineChangesDbTest, TheLinesThatAreNotRecipes)
{
    saleLine(Tacos, 1, "85", "0", 2);
    // A sale with recipes only gives an empty list, not a missing one, so callers can tell no such
    // lines from a failed read.
    const auto onlyRecipes = rules.ObtenerDVentaNoRecetas(sale);
    ASSERT_TRUE(onlyRecipes.has_value());
    EXPECT_TRUE(onlyRecipes->empty());
    const qint64 drink = saleLine(Refresco, 2, "30", "0", 2);
    const auto lines = rules.ObtenerDVentaNoRecetas(sale);
    ASSERT_TRUE(lines && lines->size() == 1);
    EXPECT_EQ(lines->front()->Sys_PK(), drink);
    EXPECT_DOUBLE_EQ(lines->front()->real(QStringLiteral("Cantidad")), 2);
}

TEST_F(LineChangesDbTest, DeletingTheExtrasAndTheIngredientChangesOfAnOrderLine)
{
    const qint64 line = orderLine(2, 0.5, 0.25);
    const qint64 bare = orderLine(1, 0, 0);
    // Having nothing to delete counts as success, and the extras of the other line must stay.
    EXPECT_TRUE(rules.BorrarDAdicionales(bare));
    EXPECT_EQ(count(QStringLiteral("DAdicionales")), 1);
    // Extras go on both levels, but the ingredient change of the same line stays until its own
    // call removes it.
    ASSERT_TRUE(rules.BorrarDAdicionales(line, true));
    EXPECT_EQ(count(QStringLiteral("DAdicionales")) + count(QStringLiteral("DAdic2")), 0);
    EXPECT_EQ(count(QStringLiteral("DCantidades")), 1);
    ASSERT_TRUE(rules.BorrarCantidadesIngredientes(line));
    EXPECT_EQ(count(QStringLiteral("DCantidades")), 0);
}

TEST_F(LineChangesDbTest, RepeatingALineThatIsNoRecipeAddsALineAndTheTotals)
{
    const qint64 line = saleLine(Refresco, 1, "30", "0", 2);
    // The repeat becomes a line of its own with 2 units, and the original keeps 1. The subtotal
    // then covers both: 30 + 60 = 90.
    ASSERT_TRUE(rules.RepetirDetalleVentaNoReceta(line, 2, true)) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(count(QStringLiteral("DVenta"), QStringLiteral("FK_Venta_Detalle = ?"), {sale}), 2);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DVenta WHERE Sys_PK = ?"), {line}), 1);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Subtotal FROM Venta WHERE Sys_PK = ?"), {sale}), money("90.00"));
    EXPECT_FALSE(rules.RepetirDetalleVentaNoReceta(line, 0));
    // Counted over the whole table, so a line added by the refused call would show up under any
    // sale.
    EXPECT_EQ(count(QStringLiteral("DVenta")), 2);
    EXPECT_FALSE(rules.RepetirDetalleVentaNoReceta(4242, 1));
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("Error al cargar DVenta. ")));
}

} // namespace
