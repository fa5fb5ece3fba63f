#include "pos/floorpad/systemtests/Screens.h"

#include "framework/testing/ScreenCheck.h"

#include <iterator>

namespace system_tests {

const FloorScreen kFloorScreens[] = {
    // The start and the log-in, the terminal's main window with the docked
    // keyboard, and a message box over them.
    {"dlgCnn", "StartAndLogIn"},
    {"frmLogIn", "StartAndLogIn"},
    {"frmMain", "StartAndLogIn"},
    {"frmKB", "StartAndLogIn"},
    {"MessageBox", "StartAndLogIn"},
    // After the log-in: the consumption centre, then the waiter list with
    // the sample's number pad.
    {"frmCConsumo", "CentreAndWaiterList"},
    {"frmLstMesero", "CentreAndWaiterList"},
    // From the waiter list: the options panel, the configuration with its
    // printer chooser and its additional options.
    {"frmOpt", "OptionsAndConfiguration"},
    {"dlgConfig", "OptionsAndConfiguration"},
    {"dlgPrinter", "OptionsAndConfiguration"},
    {"dlgOpcionesAdicionales", "OptionsAndConfiguration"},
    // From a waiter's tables: the end of his shift.
    {"dlgCambiarTurno", "ShiftChange"},
    // The identified waiter's tables: the plan, an account, the open-table
    // panel over them, and the order dialog on the new account.
    {"frmTableService", "WaiterTables"},
    {"dlgComanda", "WaiterTables"},
    // An account's cancellation: the choice, then the editing of its orders.
    {"dlgCancelar", "WaiterOrderChanges"},
    {"dlgEditarOrden", "WaiterOrderChanges"},
    // Screens of the shared libraries that an account, an order line or a
    // script opens on the terminal as on the till, from the same classes:
    // the till's tours measure them ("-").
    {"dlgMoverOrden", "-"},
    {"dlgNotasLibres", "-"},
    {"dlgSelCuenta", "-"},
    {"dlgJoin", "-"},
    {"dlgSplit", "-"},
    {"dlgCortesia", "-"},
    {"dlgNotas", "-"},
    {"dlgWhatDo", "-"},
    {"dlgFunciones", "-"},
    {"dlgCalcUnidades", "-"},
    {"dlgNumber", "-"},
    {"dlgTexto", "-"},
    {"dlgIngrAdic", "-"},
    {"cRVariable", "-"},
    {"dlgCambiarPrecio", "-"},
    {"dlgSelOpt", "-"},
    {"dlgAutorizacion", "-"},
    {"dlgIndi", "-"},
    {"dlgKb", "-"},
    // Screens of the shared libraries the terminal never opens: the till's
    // cash, tickets, returns, invoicing customer and pole display ("-").
    {"dlgCajon", "-"},
    {"dlgDevolucion", "-"},
    {"dlgDocumentoCaja", "-"},
    {"frmBuscarTicket", "-"},
    {"dlgBrwTicket", "-"},
    {"dlgDisplay", "-"},
    {"dlgPuerto", "-"},
    {"dlgCliente", "-"},
};
const int kFloorScreenCount = int(std::size(kFloorScreens));

void FloorScreensTest::look(QWidget* window, const QString& screen, const QStringList& elided)
{
    ASSERT_TRUE(window) << screen.toStdString();
    const QStringList faults = measure(window, QStringLiteral("floorpad"), screen, elided);
    EXPECT_EQ(faults.size(), 0) << screen.toStdString() << " at " << testing_support::screenSizeName().toStdString()
                                << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    m_looked.insert(screen.section(QLatin1Char(':'), 0, 0));
}

QWidget* FloorScreensTest::openHallTable(QWidget* tables, const QString& table)
{
    tapCaption(QString::fromUtf8("Salón"), find("gbZonas", tables));
    tapCaption(table, find("Flp", tables));
    QWidget* panel = shown("ctrAbrirMesa", tables);
    if (!panel) {
        ADD_FAILURE() << "no table-opening panel for " << table.toStdString();
        return nullptr;
    }
    tap("btnOK", panel);
    settle();
    return shown("dlgComanda");
}

QWidget* FloorScreensTest::orderOne(const QString& product)
{
    QWidget* order = shown("dlgComanda");
    if (!order) {
        ADD_FAILURE() << "no order dialog for " << product.toStdString();
        return nullptr;
    }
    tapCaption(product, find("gbProductos", order));
    tap("cmdAceptar", order);
    settle();
    return shown("frmTableService");
}

QWidget* FloorScreensTest::indicationsOfADish(const QString& table, const QString& product)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    QWidget* order = tables ? openHallTable(tables, table) : nullptr;
    if (!order)
        return nullptr;
    tapCaption(product, find("gbProductos", order));
    tap("KewlButtons1", order);
    return shown("ctrIndicaciones1", order);
}

void FloorScreensTest::expectTourDone()
{
    const QString tour = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const FloorScreen& screen : kFloorScreens) {
        if (tour == QLatin1String(screen.tour)) {
            EXPECT_TRUE(m_looked.contains(QLatin1String(screen.name))) << screen.name << " was not reached";
        }
    }
}

} // namespace system_tests
