/*
 * Checks how the rules order an existing order line again through RepetirDetalleOrden. A case
 * writes an order with CrearOrdenProduccion, takes the newest DOrden key as the source line,
 * repeats it for another quantity, and reads the tables directly to see what was stored. The cases
 * cover a line with two levels of extras and a changed ingredient, a bare line, and calls that
 * must fail without leaving an order behind.
 */
#include "libs/rulecore/tests/RulesFixture.h"

#include "framework/entities/Entities.h"

namespace {

using namespace rules_tests;

class RepeatOrderLineDbTest : public RulesFixture
{
protected:
    // A line of 2 tacos with an extra of 1 per unit (2 stored), itself with
    // an extra of 0.5 per unit of the line (1 stored), and a changed
    // ingredient; its order is marked produced.
    qint64 producedLine()
    {
        // The checks are EXPECT_ ones because the fatal ASSERT_ macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(rules.CrearOrdenProduccion(batch({lineWithExtras(2, "5", 1, 0.5, fingerkit::cOmitir)}), sale, Mesero,
                                               Salon, Pesos));
        EXPECT_TRUE(rules.ActualizaVentaDeOrdenesProd(sale, Almacen));
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Orden SET Status = 3")));
        // The batch holds one item, so the highest key belongs to the line just written.
        return numberOf(QStringLiteral("SELECT MAX(Sys_PK) FROM DOrden"));
    }
};

TEST_F(RepeatOrderLineDbTest, ALineIsOrderedAgainAsANewPendingOrderForTheNewQuantity)
{
    const qint64 source = producedLine();
    std::unique_ptr<entities::Orden> repeat = rules.RepetirDetalleOrden(source, 1, true);
    ASSERT_TRUE(repeat) << rules.LastErrDescrip.toStdString();
    const qint64 order = repeat->Sys_PK();
    EXPECT_EQ(repeat->number(QStringLiteral("Status")), 0) << "pending, whatever became of the order it repeats";
    EXPECT_EQ(repeat->referenceKey(QStringLiteral("IVenta")), sale);
    EXPECT_EQ(repeat->referenceKey(QStringLiteral("ICProduccion")), Cocina);
    EXPECT_EQ(repeat->referenceKey(QStringLiteral("IAgente")), Mesero);
    // The line's unit price holds its extras: 85 + 15 + 0.5 × 10.
    EXPECT_EQ(repeat->money(QStringLiteral("Importe")), money("105.00"));
    EXPECT_EQ(repeat->money(QStringLiteral("D1")), money("5.00"));
    EXPECT_EQ(repeat->text(QStringLiteral("Referencia")).size(), 32);

    const qint64 line = numberOf(QStringLiteral("SELECT Sys_PK FROM DOrden WHERE FK_Orden_Detalle = ?"), {order});
    // Repeating 1 of the 2 units halves both levels of extras: the 2 stored become 1, and the 1
    // stored below them becomes 0.5.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {line}), 1);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales WHERE FK_DOrden_Adicionales = ?"), {line}), 1);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT a2.Cantidad FROM DAdic2 a2 INNER JOIN DAdicionales a ON "
                                         "a.Sys_PK = a2.FK_DAdicionales_IAdicionales WHERE a.FK_DOrden_Adicionales = ?"),
                          {line}),
                     0.5);
    // A changed ingredient holds a code, not an amount, so it reads 99 here instead of following
    // the quantity.
    EXPECT_EQ(numberOf(QStringLiteral("SELECT Cantidad FROM DCantidades WHERE FK_DOrden_CantidadesVariadas = ?"), {line}), 99);
    // The source stays as it was.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {source}), 2);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales WHERE FK_DOrden_Adicionales = ?"), {source}), 2);
    // The sale counts both.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 3);
}

TEST_F(RepeatOrderLineDbTest, ABareLineGivesAnOrderOfOneBareLine)
{
    ASSERT_TRUE(rules.CrearOrdenProduccion(batch({item(Refresco, Barra, 1, "30")}), sale, Mesero, Salon, Pesos));
    const qint64 source = numberOf(QStringLiteral("SELECT MAX(Sys_PK) FROM DOrden"));
    std::unique_ptr<entities::Orden> repeat = rules.RepetirDetalleOrden(source, 2);
    ASSERT_TRUE(repeat) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(count(QStringLiteral("DOrden"), QStringLiteral("FK_Orden_Detalle = ?"), {repeat->Sys_PK()}), 1);
    // Both tables are counted whole, so neither the source line nor its repeat may have written a
    // row there.
    EXPECT_EQ(count(QStringLiteral("DAdicionales")) + count(QStringLiteral("DCantidades")), 0);
}

TEST_F(RepeatOrderLineDbTest, ANonPositiveQuantityOrAMissingLineWritesNothing)
{
    const qint64 source = producedLine();
    // Counted once the source order exists, so the comparison at the end covers all four refused
    // calls together: 0, -1, the unknown key and the failed rebuild.
    const qint64 orders = count(QStringLiteral("Orden"));
    for (double quantity : {0.0, -1.0}) {
        EXPECT_FALSE(rules.RepetirDetalleOrden(source, quantity));
        EXPECT_EQ(rules.LastErrCode, rulecore::cActions::RuleError);
        EXPECT_EQ(rules.LastErrDescrip, QStringLiteral("Cantidad incorrecta: %1").arg(quantity));
    }
    // The quantity is valid here, so the key alone causes the refusal.
    EXPECT_FALSE(rules.RepetirDetalleOrden(4242, 1, true));
    EXPECT_TRUE(rules.LastErrDescrip.startsWith(QStringLiteral("No se pudo cargar el detalle de orden indicado. ")));
    // A failing rebuild takes the new order back with it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE cfgImpuesto SET I1Venta = '' WHERE Sys_PK = 1")));
    // Source and quantity are both valid, so the emptied tax setting is what makes this call fail.
    EXPECT_FALSE(rules.RepetirDetalleOrden(source, 1));
    EXPECT_EQ(count(QStringLiteral("Orden")), orders);
}

} // namespace
