// The home-delivery screen as a cashier meets it: the list, the customer
// step, a sale in preparation, sending it and its payment form (see
// Screens.h).
#include "pos/tillfront/systemtests/Screens.h"

#include <QTableWidget>

namespace {

using system_tests::ScreensTest;

TEST_F(ScreensTest, HomeDelivery)
{
    openCashSession();
    tap("btnHomeDelivery");
    QWidget* screen = find("frmHomeDelivery");
    ASSERT_TRUE(screen);
    if (shown("gOptionsPane"))
        tap("btnMas", screen);
    look(screen, QStringLiteral("frmHomeDelivery"));

    // A new sale: the customer step, its search, the order.
    tap("btnNueva", screen);
    QWidget* step = find("ctrB");
    ASSERT_TRUE(step);
    look(screen, QStringLiteral("frmHomeDelivery:cliente"));
    type("txtBuscar", QStringLiteral("Comercial"), step);
    tap("btnBuscar", step);
    look(screen, QStringLiteral("frmHomeDelivery:busqueda"));
    tap("btnOK", step);
    orderProducts({QStringLiteral("Tacos de res")});
    screen = find("frmHomeDelivery");
    ASSERT_TRUE(screen);
    look(screen, QStringLiteral("frmHomeDelivery:preparacion"));

    // Sending it: the delivery person's panel.
    tapRow(find<QTableWidget>("Grid", screen), 0);
    tap("BtnEnviar", screen);
    look(screen, QStringLiteral("frmHomeDelivery:enviar"));
    expectTourDone();
}

} // namespace
