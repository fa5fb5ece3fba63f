/*
 * Checks the joining of two accounts: lines and kitchen orders of the origin go to the
 * destination, which takes the new table name, and the origin ends with status 99. Accounts are
 * built through the same rules that take an order, so they hold both production orders and sale
 * lines. Both accounts are locked through Sys_Info during the join, and the tests read that column
 * afterwards to see that no lock stays behind, whether the join succeeded or was refused.
 */
#include "libs/rulecore/tests/RulesFixture.h"

namespace {

using namespace rules_tests;

class JoinTablesDbTest : public RulesFixture
{
protected:
    // Makes an account at a table. The items go in twice, as production orders and as sale lines,
    // since a join has to move both; without items the account stays bare. ICConsumo is set
    // because a join needs it on the destination.
    qint64 account(const QString& table, const QList<Item>& items = {})
    {
        const qint64 sale = newSale();
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET tlvnMesa = ?, ICConsumo = ? WHERE Sys_PK = ?"),
                                  {table, Salon, sale}));
        if (!items.isEmpty()) {
            EXPECT_TRUE(rules.CrearOrdenProduccion(batch(items), sale, Mesero, Salon, Pesos));
            EXPECT_TRUE(rules.ActualizarDetalleVenta(batch(items), sale, Almacen));
        }
        return sale;
    }
    QVariant column(qint64 sale, const char* name)
    {
        return cnn().scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(name)), {sale})
            .value_or(QVariant());
    }
    qint64 lines(qint64 sale) { return count(QStringLiteral("DVenta"), QStringLiteral("FK_Venta_Detalle = ?"), {sale}); }
    qint64 orders(qint64 sale) { return count(QStringLiteral("Orden"), QStringLiteral("IVenta = ?"), {sale}); }
};

TEST_F(JoinTablesDbTest, TheOriginMovesIntoTheDestinationWhichTakesTheJoinedName)
{
    const qint64 three = account(QStringLiteral("3"), {item(Tacos, Cocina, 2, "85"), item(Refresco, Barra, 1, "30")});
    const qint64 four = account(QStringLiteral("4"), {item(Tacos, Cocina, 1, "85")});
    // This line has no production order behind it, so it reaches the destination only if sale
    // lines are moved on their own account and not by way of the orders.
    addSaleLine(three, 20, 1, "20"); // water, ordered without the kitchen
    ASSERT_TRUE(rules.UnirMesas(three, four, QStringLiteral("3+4"), QStringLiteral(" unida"))) << rules.LastErrDescrip.toStdString();

    EXPECT_EQ(column(three, "StatusAdministrativo").toInt(), 99);
    // Both counts must be zero, so one sum is enough.
    EXPECT_EQ(lines(three) + orders(three), 0);
    // The origin brings two orders, one for Cocina and one for Barra, to the one already there.
    EXPECT_EQ(orders(four), 3);
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT Cantidad FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                                  {four, Tacos})->toDouble(),
                     3);
    // Tacos from both accounts end up in one line of 2 + 1 = 3, next to the drink and the water: 3
    // x 85 + 30 + 20 = 305.
    EXPECT_EQ(lines(four), 3);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Subtotal FROM Venta WHERE Sys_PK = ?"), {four}), money("305.00"));
    EXPECT_EQ(column(four, "tlvnMesa").toString(), QStringLiteral("3+4"));
    EXPECT_EQ(column(four, "Notas").toString(), QStringLiteral(" unida"));
    EXPECT_TRUE(column(three, "Sys_Info").isNull());
    EXPECT_TRUE(column(four, "Sys_Info").isNull());

    // The joined name is now taken. Table 3 is free because its account has status 99, and table 4
    // because no account carries that name any more.
    EXPECT_FALSE(rules.MesaDisponible(QStringLiteral("3+4")));
    EXPECT_TRUE(rules.MesaDisponible(QStringLiteral("3")));
    EXPECT_TRUE(rules.MesaDisponible(QStringLiteral("4")));
}

// The origin's own discount is given up. Keeping 20 % on its 135 and 10 % on the other 85 would
// give 27.00 + 8.50 = 35.50; the expected 22.00 is 10 % of the whole 220.
TEST_F(JoinTablesDbTest, TheJoinedAccountKeepsTheDestinationsGlobalDiscountOnEveryLine)
{
    const qint64 three = account(QStringLiteral("3"), {item(Tacos, Cocina, 1, "85"), item(Refresco, Barra, 1, "30")});
    addSaleLine(three, 20, 1, "20"); // water, ordered without the kitchen
    const qint64 four = account(QStringLiteral("4"), {item(Tacos, Cocina, 1, "85")});
    ASSERT_TRUE(rules.DistribuirDescuentosEnVenta(three, 20, true));
    ASSERT_TRUE(rules.DistribuirDescuentosEnVenta(four, 10, true));
    ASSERT_TRUE(rules.UnirMesas(three, four, QStringLiteral("3+4"))) << rules.LastErrDescrip.toStdString();

    // 10 % of 85 + 85 + 30 + 20, taxed at 16 % on what is left.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Subtotal FROM Venta WHERE Sys_PK = ?"), {four}), money("220.00"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Descuento2 FROM Venta WHERE Sys_PK = ?"), {four}), money("22.00"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Impuesto1 FROM Venta WHERE Sys_PK = ?"), {four}), money("31.68"));
    // Ten times the discount less the price of the line is zero only at exactly 10 %, as in 3.00 x
    // 10 - 30. The two products are checked because they came from the origin by different ways,
    // one with an order and one without.
    for (const qint64 product : {qint64(Refresco), qint64(20)})
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT Descuento2 * 10 - Precio * Cantidad FROM DVenta "
                                         "WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                          {four, product}),
                  Currency())
            << product;
}

// The accounts are shared by all cases, so anything a refused join left behind would also show in
// the cases after it.
TEST_F(JoinTablesDbTest, ARefusedJoinMovesNothingAndReleasesEveryLock)
{
    const qint64 three = account(QStringLiteral("3"), {item(Tacos, Cocina, 2, "85")});
    const qint64 four = account(QStringLiteral("4"));
    const qint64 held = account(QStringLiteral("5"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'caja2' WHERE Sys_PK = ?"), {held}));
    const qint64 noWarehouse = account(QStringLiteral("6"));
    // The helper fills ICConsumo, so it is emptied afterwards to make the destination's warehouse
    // impossible to find.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET ICConsumo = NULL WHERE Sys_PK = ?"), {noWarehouse}));

    struct Case { qint64 origin; qint64 destination; const char* message; };
    // A foreign lock is tried on the destination and on the origin. In either case a lock already
    // taken on the other account must be given back.
    const Case cases[] = {
        {three, three, "No se puede unir una cuenta consigo misma."},
        {three, held, "bloqueada por otro usuario"},
        {held, four, "bloqueada por otro usuario"},
        {three, noWarehouse, "No se pudo obtener el Almacén de la venta destino."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(rules.UnirMesas(c.origin, c.destination, QStringLiteral("x")));
        EXPECT_EQ(rules.LastErrCode, rulecore::cActions::RuleError);
        EXPECT_TRUE(rules.LastErrDescrip.contains(QString::fromUtf8(c.message))) << rules.LastErrDescrip.toStdString();
        EXPECT_EQ(orders(three), 1);
        EXPECT_EQ(lines(three), 1);
        EXPECT_EQ(column(three, "StatusAdministrativo").toInt(), 1);
        for (qint64 sale : {three, four, noWarehouse})
            EXPECT_TRUE(column(sale, "Sys_Info").isNull()) << c.message;
        // The lock of the other user is not the join's to release, so it must outlast each
        // refusal.
        EXPECT_EQ(column(held, "Sys_Info").toString(), QStringLiteral("caja2"));
    }
    EXPECT_EQ(column(four, "tlvnMesa").toString(), QStringLiteral("4"));
}

} // namespace
