// A waiter's order at the terminal: the product found by its code typed on
// the keyboard's command line, confirmed into the account; and an order left
// untouched, which the terminal drops when its idle time runs out, going back
// to the waiter list with the table given back.
#include "pos/floorpad/systemtests/Floor.h"

#include <QLineEdit>
#include <QTest>

namespace {

using system_tests::FloorSystemTest;

class FloorOrdersTest : public FloorSystemTest
{
protected:
    // "Abrir mesa" with the table typed and confirmed: the order dialog.
    QWidget* openTable(QWidget* tables, const QString& table)
    {
        openTyped(tables, table);
        return shown("dlgComanda");
    }
    // The terminal that holds the account's lock ("" none).
    QString holder(qint64 sale)
    {
        return scalar(QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    }
    qint64 openSale(const QString& table)
    {
        return count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = ? AND StatusAdministrativo = 1"),
                     {table});
    }
};

TEST_F(FloorOrdersTest, AWaiterOrdersAProductByItsCodeOnTheCommandLineAndTheAccountHoldsIt)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    QWidget* order = openTable(tables, QStringLiteral("S5"));
    ASSERT_TRUE(order);
    const qint64 sale = openSale(QStringLiteral("S5"));
    ASSERT_GT(sale, 0);
    EXPECT_FALSE(holder(sale).isEmpty()) << "the order holds the account";

    command(QStringLiteral("ENCH-POLLO"));
    snap(QStringLiteral("comanda"));
    tap("cmdAceptar", order);
    settle();

    EXPECT_FALSE(shown("dlgComanda"));
    EXPECT_TRUE(shown("frmTableService"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = 12"), {sale}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 1);
    EXPECT_EQ(holder(sale), QString());
    EXPECT_EQ(quits, 0);
}

TEST_F(FloorOrdersTest, AnOrderLeftUntouchedIsDroppedAndTheTerminalGoesBackToTheWaiterList)
{
    setting("NodeVars", "QJCT211", "1");
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    QWidget* order = openTable(tables, QStringLiteral("S6"));
    ASSERT_TRUE(order);
    const qint64 sale = openSale(QStringLiteral("S6"));
    ASSERT_GT(sale, 0);
    command(QStringLiteral("ENCH-POLLO"));

    // The terminal's own one-second timer runs out the idle limit.
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown("frmLstMesero") != nullptr; }, 15000));
    EXPECT_FALSE(shown("dlgComanda"));
    EXPECT_FALSE(shown("frmTableService"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 0);
    EXPECT_EQ(holder(sale), QString()) << "the account is given back";
    EXPECT_EQ(quits, 0);
}

} // namespace
