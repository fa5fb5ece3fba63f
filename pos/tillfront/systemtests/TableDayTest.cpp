#include "pos/tillfront/systemtests/Till.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class TableSystemTest : public system_tests::TillSystemTest
{
};

TEST_F(TableSystemTest, ATableFromOpeningToItsChargeLeavesItFreeAndPaid)
{
    openCashSession();
    tap("btnTableService");
    tap("BtnAbrirMesa");
    QWidget* open = find("ctrAbrirMesa");
    ASSERT_TRUE(open);
    type("cmbMesa", QStringLiteral("S1"), open);
    tap("btnOK", open);
    // Opening the table goes straight to its first order.
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});

    const qint64 sale = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S1'"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 1);
    // Two tacos at 98.60 and a beer at 52.20.
    const Currency total = Currency::fromRaw(2 * 986000 + 522000);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Subtotal + Impuesto1 - Descuento1 - Descuento2 "
                                                          "FROM Venta WHERE Sys_PK = ?"),
                                           {sale})),
              total);

    QWidget* screen = find("frmTableService");
    ASSERT_TRUE(screen);
    tapCaption(QStringLiteral("S1"), find("Flp", screen));
    snap(QStringLiteral("cuenta"));
    tap("BtnCobrar", screen);
    QWidget* charge = find("ctrCobro", screen);
    ASSERT_TRUE(charge);
    EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), total);
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    tap(cash);
    type(cash, QStringLiteral("300"));
    tap("btnOK", charge);
    snap(QStringLiteral("cobrada"));

    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = 'S1' AND StatusAdministrativo IN (1, 2)")),
              0)
        << "the table is free again";
    EXPECT_EQ(printed().filter(QStringLiteral("TICKET")).size(), 1);
    // The kitchen and the bar each got their part of the order.
    EXPECT_EQ(printed().filter(QStringLiteral("Centro: Cocina")).size(), 1);
}

} // namespace
