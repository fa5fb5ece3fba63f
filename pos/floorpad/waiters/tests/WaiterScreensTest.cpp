/*
 * Shows the centre choice and the waiter list in its plain, password and number pad states, checks
 * each for layout faults and saves a picture of it. The single test drives one TestTerminal
 * through these states, changing its mode fields before it opens the next list and deleting each
 * form before the next is shown.
 */
#include "pos/floorpad/waiters/tests/WaiterTerminal.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/testing/ScreenCheck.h"

#include <QTest>

#include <QGuiApplication>
#include <QScreen>

namespace {

// The two forms at the size of a touch screen, checked and kept as pictures
// in build/screens/floorpad for a person to look at.
class WaiterScreensDbTest : public WaiterFormsDbTest
{
protected:
    void check(QWidget* window, const QString& name)
    {
        ASSERT_TRUE(window);
        // Pending layout and paint events have to run first, or the check would measure a window
        // that is not yet laid out.
        QCoreApplication::processEvents();
        const QStringList faults = testing_support::screenFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        testing_support::writeScreenPicture(window, QStringLiteral(SUITE_SCREENS_DIR), QStringLiteral("floorpad"),
                                            name);
    }
};

TEST_F(WaiterScreensDbTest, BothFormsFitATouchScreen)
{
    // Nine more waiters with long names put the grid's buttons under strain.
    for (int i = 0; i < 9; ++i)
        exec("INSERT INTO Agente (Codigo, Nombre) VALUES (?, ?)",
             {QStringLiteral("N%1").arg(i), QStringLiteral("Mesero de nombre largo %1").arg(i)});
    startTerminal();
    terminal->MostrarCentrosConsumo();
    check(terminal->centres, QStringLiteral("frmCConsumo"));
    delete terminal->centres.data();

    // In mode 1 a press on a waiter opens the password panel, which the click below relies on.
    terminal->mode = 1;
    terminal->IrAListaMeseros();
    check(terminal->list, QStringLiteral("frmLstMesero"));
    // The password panel of the first waiter.
    for (fingerkit::GridButton* b : terminal->list->findChildren<fingerkit::GridButton*>())
        if (b->isVisible() && b->Caption() == QStringLiteral("Ana")) {
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
    check(terminal->list, QStringLiteral("frmLstMesero-contrasena"));
    delete terminal->list.data();

    terminal->padOnly = true;
    terminal->IrAListaMeseros();
    check(terminal->list, QStringLiteral("frmLstMesero-teclado"));
}

} // namespace
