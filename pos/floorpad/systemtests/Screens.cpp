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
