// The home-delivery screen as a cashier meets it: the list, the customer
// step, a sale in preparation, sending it and its payment form (see
// Screens.h).
#include "pos/tillfront/systemtests/Screens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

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
    QWidget* panel = find("eRRep", screen);
    ASSERT_TRUE(panel);
    tap(find<QComboBox>("cmbRep", panel));
    QWidget* persons = QApplication::activePopupWidget();
    ASSERT_TRUE(persons) << "the delivery persons' list did not open";
    look(persons, QStringLiteral("frmHomeDelivery:repartidores"));
    QTest::keyClick(persons->findChild<QAbstractItemView*>(), Qt::Key_Return);
    settle();
    tap("btnOKRep", panel);

    // The person back: his sales charged at once, then one by one.
    tapCaption(QStringLiteral("Pedro Ramírez"), find("gbRepartidor", screen));
    tap("btnCobrarTodo", screen);
    look(screen, QStringLiteral("frmHomeDelivery:cobrar-todo"));
    tap("btnCancelPTodo", find("eRPTodo", screen));
    tapRow(find<QTableWidget>("Grid", screen), 0);
    tap("btnCobrarSel", screen);
    look(screen, QStringLiteral("frmHomeDelivery:forma-de-pago"));
    tap("btnCancelFP", find("eRFP", screen));
    expectTourDone();
}

} // namespace
