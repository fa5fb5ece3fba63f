// The till and a waiter terminal, each in a process of its own on one
// database, ordering on the same table's account at the same moment: one
// of them takes the account, the other is told it is in use and orders once
// the first is done; nothing is lost, nothing counted twice, and the
// account's total is its lines' to the cent.

#include "pos/floorpad/systemtests/TillAndFloor.h"
#include "pos/shared/tests/OtherProcess.h"

#include "framework/testing/KeptMessages.h"

#include <QLabel>
#include <QStringList>

namespace {

using system_tests::OtherProcess;
using system_tests::ProcessChannel;

const QString kTable = QStringLiteral("S4");

class SharedAccountSystemTest : public system_tests::TillAndFloorSystemTest
{
protected:
    // One program's part, the same at the till and at the waiter terminal:
    // the table's account chosen on its table screen; at the word from the
    // other side ("ya") both touch "Comandar"; each tells the other whether
    // the order dialog opened ("ganó") or it was refused ("rechazada"). The
    // one that got the dialog orders `products` and says "hecho"; the one
    // refused waits for that, touches the table again and orders its own.
    // `leader`: the side that gives the word.
    void orderRacing(QWidget* tables, ProcessChannel& channel, bool leader, const QStringList& products)
    {
        ASSERT_TRUE(tables);
        touchTable(tables, kTable);
        ASSERT_FALSE(shown("ctrAbrirMesa", tables)) << "the account is open";
        if (leader) {
            ASSERT_EQ(channel.receive().value_or("sin respuesta"), QByteArray("listo"));
            ASSERT_TRUE(channel.send("ya"));
        } else {
            ASSERT_TRUE(channel.send("listo"));
            ASSERT_EQ(channel.receive().value_or("sin respuesta"), QByteArray("ya"));
        }
        // Which of the two is refused is not known beforehand: what each is
        // told is kept, then checked.
        QStringList told;
        {
            KeptMessages race;
            tap("BtnComandar", tables);
            settle();
            told = race.texts();
        }
        const bool won = shown("dlgComanda") != nullptr;
        ASSERT_TRUE(channel.send(won ? "ganó" : "rechazada"));
        const QByteArray other = channel.receive().value_or("sin respuesta");
        ASSERT_TRUE(other == "ganó" || other == "rechazada") << other.constData();
        ASSERT_NE(won, other == "ganó") << "exactly one of the two takes the account";
        if (won) {
            EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
        } else {
            // The refusal says the account is in use, and that alone.
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().contains(QStringLiteral("La venta actual se encuentra bloqueada por otro usuario."))
                        || told.first() == QStringLiteral("Error al bloquear venta es posible que se encuentre en uso."))
                << told.first().toStdString();
            ASSERT_EQ(channel.receive().value_or("sin respuesta"), QByteArray("hecho"));
            touchTable(tables, kTable);
            tap("BtnComandar", tables);
            settle();
        }
        QWidget* order = find("dlgComanda");
        ASSERT_TRUE(order);
        for (const QString& product : products)
            tapCaption(product, find("gbProductos", order));
        tap("cmdAceptar", order);
        settle();
        EXPECT_FALSE(shown("dlgComanda"));
        if (won) {
            ASSERT_TRUE(channel.send("hecho"));
            ASSERT_EQ(channel.receive().value_or("sin respuesta"), QByteArray("hecho"));
        } else {
            ASSERT_TRUE(channel.send("hecho"));
        }
    }

    // The quantity of a product on the account's order lines and on its
    // sale lines.
    double ordered(qint64 sale, const QString& product)
    {
        return scalar(QStringLiteral("SELECT COALESCE(SUM(d.Cantidad), 0) FROM DOrden d "
                                     "INNER JOIN Orden o ON d.FK_Orden_Detalle = o.Sys_PK "
                                     "INNER JOIN Producto p ON p.Sys_PK = d.IProducto "
                                     "WHERE o.IVenta = ? AND p.Descripcion = ?"),
                      {sale, product})
            .toDouble();
    }
    double sold(qint64 sale, const QString& product)
    {
        return scalar(QStringLiteral("SELECT COALESCE(SUM(d.Cantidad), 0) FROM DVenta d "
                                     "INNER JOIN Producto p ON p.Sys_PK = d.IProducto "
                                     "WHERE d.FK_Venta_Detalle = ? AND p.Descripcion = ?"),
                      {sale, product})
            .toDouble();
    }
    Currency amount(const QString& sql, const QVariantList& values)
    {
        return Currency::fromVariant(scalar(sql, values));
    }
};

TEST_F(SharedAccountSystemTest, TheTillAndAWaiterOrderingOnOneAccountAtOnceLoseNothingAndCountNothingTwice)
{
    // The sample made by a first start; Ana's first order opens S4.
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    touchTable(tables, kTable);
    ASSERT_TRUE(shown("ctrAbrirMesa", tables));
    tap("btnOK", find("ctrAbrirMesa", tables));
    settle();
    QWidget* first = find("dlgComanda");
    ASSERT_TRUE(first);
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", first));
    tap("cmdAceptar", first);
    settle();
    killProgram();
    const qint64 sale = count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = ? AND StatusAdministrativo = 1"),
                              {kTable});
    ASSERT_GT(sale, 0);

    // Ana at her terminal, a process of its own; the cashier at the till.
    // No connection of the test's goes through the fork.
    db().Close();
    OtherProcess waiter;
    ASSERT_TRUE(waiter.start([this](ProcessChannel& channel) {
        orderRacing(startAsWaiter(QStringLiteral("1002")), channel, false,
                    {QStringLiteral("Cerveza"), QStringLiteral("Tacos de res")});
        killProgram();
    }));
    ASSERT_TRUE(startTill());
    tap("btnTableService");
    tables = find("frmTableService");
    orderRacing(tables, waiter.channel(), true, {QStringLiteral("Cerveza"), QStringLiteral("Cerveza")});
    const OtherProcess::End end = waiter.wait();
    EXPECT_TRUE(end.exitedWith(0)) << "the waiter terminal's part: exit " << end.exitCode << ", signal " << end.signal;
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(db().Reconnect() && db().isOpen()) << db().lastErrorText().toStdString();

    // Three orders, each once: a production order for each centre an order
    // reached (the first: the kitchen; Ana's: the bar and the kitchen; the
    // till's: the bar), none empty; every unit on the sale, the lock
    // released.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden o WHERE o.IVenta = ? AND NOT EXISTS "
                                   "(SELECT 1 FROM DOrden d WHERE d.FK_Orden_Detalle = o.Sys_PK)"),
                    {sale}),
              0);
    EXPECT_EQ(ordered(sale, QStringLiteral("Tacos de res")), 2.0);
    EXPECT_EQ(ordered(sale, QStringLiteral("Cerveza")), 3.0);
    EXPECT_EQ(sold(sale, QStringLiteral("Tacos de res")), 2.0);
    EXPECT_EQ(sold(sale, QStringLiteral("Cerveza")), 3.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = ? AND StatusAdministrativo = 1"),
                    {kTable}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND COALESCE(Sys_Info, '') <> ''"),
                    {sale}),
              0);

    // The account's total is its lines' to the cent, at the price list's
    // prices, and the till's panel shows it.
    const Currency total = amount(QStringLiteral("SELECT Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 "
                                                 "+ Impuesto3 + Impuesto4 FROM Venta WHERE Sys_PK = ?"),
                                  {sale});
    EXPECT_EQ(total, amount(QStringLiteral("SELECT SUM(Precio * Cantidad - Descuento1 - Descuento2 + Impuesto1 "
                                           "+ Impuesto2 + Impuesto3 + Impuesto4) FROM DVenta "
                                           "WHERE FK_Venta_Detalle = ?"),
                            {sale}));
    EXPECT_EQ(amount(QStringLiteral("SELECT Subtotal FROM Venta WHERE Sys_PK = ?"), {sale}),
              amount(QStringLiteral("SELECT SUM(Precio * Cantidad) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}));
    EXPECT_GT(total, Currency());
    touchTable(tables, kTable);
    EXPECT_EQ(shownAmount(find<QLabel>("lblMTotal", tables)), total);
}

} // namespace
