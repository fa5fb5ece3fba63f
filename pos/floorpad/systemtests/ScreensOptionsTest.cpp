// The options panel, the configuration and what it opens, as a manager
// reaches them by touch from the waiter list.
#include "pos/floorpad/systemtests/Screens.h"

#include "framework/settings/NodeVars.h"

#include <QAbstractButton>
#include <QDialog>

namespace {

using system_tests::FloorScreensTest;

// The test's name is the key expectTourDone looks up in kFloorScreens: here it requires frmOpt,
// dlgConfig, dlgPrinter and dlgOpcionesAdicionales, so the name and the registry's tour must
// change together.
TEST_F(FloorScreensTest, OptionsAndConfiguration)
{
    // Set before the first start, so that both runs below find the same two printers.
    printers = pos_test::RecordingPrintSystem::Setup{{QStringLiteral("Impresora de tickets de la barra"),
                                                      QStringLiteral("Cocina")},
                                                     QStringLiteral("Cocina"),
                                                     {}};
    // The sample workstation, changed to let its waiters touch their names
    // (the list then shows its options button), started again.
    startProgram(QStringLiteral("Ejemplo/"));
    killProgram();
    {
        // Written between the two runs, so the second start is the one that meets the new value;
        // the braces end node's life before that start.
        settings::NodeVars node;
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre"),
                             QStringLiteral("0")));
    }
    startAndLogIn();
    QWidget* waiters = chooseFirstCentre();
    ASSERT_TRUE(waiters);

    // The handlers nest as the dialogs do: each is registered just before the tap that opens its
    // dialog, and closes it before handing back its result.
    dialogs.expectDialog(QStringLiteral("frmOpt"), [&](QDialog& panel) {
        look(&panel, QStringLiteral("frmOpt"));
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog& config) {
            look(&config, QStringLiteral("dlgConfig"));
            dialogs.expectDialog(QStringLiteral("dlgPrinter"), [&](QDialog& chooser) {
                look(&chooser, QStringLiteral("dlgPrinter"));
                tap("cmdCancelar", &chooser);
                return chooser.result();
            });
            tap("dxPrinterButton", &config);
            tapTab(&config, QStringLiteral("Avanzadas"));
            // look() records only what stands before the colon, so this counts as dlgConfig again,
            // while the full name tells this page's faults apart.
            look(&config, QStringLiteral("dlgConfig:avanzadas"));
            dialogs.expectDialog(QStringLiteral("dlgOpcionesAdicionales"), [&](QDialog& options) {
                look(&options, QStringLiteral("dlgOpcionesAdicionales"));
                tapTab(&options, QStringLiteral("Permisos"));
                look(&options, QStringLiteral("dlgOpcionesAdicionales:permisos"));
                tap("CancelButton", &options);
                return options.result();
            });
            tap("btnopciones", &config);
            tap("cmdCancelar", &config);
            return config.result();
        });
        tapCaption(QStringLiteral("Configuración"), &panel);
        return panel.result();
    });
    tap("btnOpciones", waiters);
    settle();
    // A dialog that never opened would leave its handler, and the looks inside it, unrun; this
    // catches that.
    EXPECT_TRUE(dialogs.allConsumed());
    expectTourDone();
}

TEST_F(FloorScreensTest, ShiftChange)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    // Counts as frmOpt, which the registry gives to the other tour; this one must reach only
    // dlgCambiarTurno.
    dialogs.expectDialog(QStringLiteral("frmOpt"), [&](QDialog& panel) {
        look(&panel, QStringLiteral("frmOpt:mesero"));
        tapCaption(QStringLiteral("Terminar turno"), &panel);
        return panel.result();
    });
    tap("btnMas", tables);
    settle();
    // Looked up after the options panel has closed and events have settled, not handled through an
    // expectation like the panel.
    QWidget* shift = find("dlgCambiarTurno");
    look(shift, QStringLiteral("dlgCambiarTurno"));
    tap("btnCancel", shift);
    settle();
    EXPECT_FALSE(shown("dlgCambiarTurno"));
    expectTourDone();
}

} // namespace
