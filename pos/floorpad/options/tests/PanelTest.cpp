// The options panel as the waiter terminal shows it ("Más opciones") and as
// the waiter list's keys reach its hidden shared instance.
#include "pos/floorpad/options/tests/TerminalFixture.h"

#include "pos/floorpad/options/frmOpt.h"

#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TouchButton.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using floorpad::FloorForm;
using floorpad::frmOpt;

// Opens the panel through MostrarOpciones, so that the terminal creates and configures it, and
// taps its buttons by their place in the grid, counted from 1.
class PanelDbTest : public options_test::TerminalDbTest
{
protected:
    // Shows the panel as the terminal does and hands it to `handler`.
    void withPanel(const std::function<void(frmOpt&)>& handler)
    {
        dialogs.expectDialog(QStringLiteral("frmOpt"), [&](QDialog& d) {
            auto* panel = qobject_cast<frmOpt*>(&d);
            EXPECT_TRUE(panel);
            if (panel)
                handler(*panel);
            return int(QDialog::Rejected);
        });
        terminal->MostrarOpciones();
        settle();
    }
    // A click on a disabled button does nothing, so the state is asserted first; otherwise the
    // failure would only show later as a dialog or message that never came.
    static void tapCommand(frmOpt& panel, int row, int column)
    {
        widgets::TouchButton* button = panel.eGB()->button(row, column);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// Compares the grid with a table of its own, then checks that only the first two buttons depend on
// an identified waiter.
TEST_F(PanelDbTest, TheSixCommandsStandInTwoRowsAndWithoutAWaiterTheFirstTwoAreDisabled)
{
    atTheWaiterList();
    withPanel([&](frmOpt& panel) {
        EXPECT_EQ(panel.windowTitle(), QStringLiteral("Más opciones"));
        EXPECT_TRUE(panel.isVisible());
        const struct
        {
            int row, column;
            const char* caption;
            const char* tag;
            bool enabled;
        } cases[] = {
            {1, 1, "Seleccionar mesero", "0", false}, {1, 2, "Terminar turno", "1", false},
            {1, 3, "Calculadora", "2", true},         {2, 1, "Configuración", "3", true},
            {2, 2, "Buscar ticket", "4", true},       {2, 3, "Cerrar aplicación", "5", true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.caption);
            EXPECT_EQ(panel.eGB()->caption(c.row, c.column), QString::fromUtf8(c.caption));
            EXPECT_EQ(panel.eGB()->tag(c.row, c.column), QString::fromLatin1(c.tag));
            EXPECT_EQ(panel.eGB()->button(c.row, c.column)->isEnabled(), c.enabled);
        }
        click(panel, "btncerrar");
        EXPECT_FALSE(panel.isVisible());
    });
    // With a waiter identified every command is there.
    identify(2);
    withPanel([&](frmOpt& panel) {
        EXPECT_TRUE(panel.eGB()->button(1, 1)->isEnabled());
        EXPECT_TRUE(panel.eGB()->button(1, 2)->isEnabled());
    });
}

// Taps the commands one after another, each on a panel opened for it, and looks at the panel both
// while the command's dialog runs and after it.
TEST_F(PanelDbTest, TheFourCommandsAvailableWithoutAWaiterWorkAndHideThePanelFirst)
{
    atTheWaiterList();
    // Lets the inner handlers look at the panel behind them. A QPointer turns null when its object
    // is destroyed, so nothing dangles between two panels.
    QPointer<frmOpt> shown;

    // "Configuración": the panel is gone before the configuration shows,
    // and does not come back after it.
    withPanel([&](frmOpt& panel) {
        shown = &panel;
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog&) {
            EXPECT_FALSE(shown->isVisible());
            return int(QDialog::Rejected);
        });
        tapCommand(panel, 2, 1);
        EXPECT_FALSE(panel.isVisible());
    });
    EXPECT_TRUE(dialogs.allConsumed());

    // "Buscar ticket": the ticket browser, over no panel.
    withPanel([&](frmOpt& panel) {
        shown = &panel;
        dialogs.expectDialog(QStringLiteral("dlgBrwTicket"), [&](QDialog&) {
            EXPECT_FALSE(shown->isVisible());
            return int(QDialog::Rejected);
        });
        tapCommand(panel, 2, 2);
        EXPECT_FALSE(panel.isVisible());
    });
    EXPECT_TRUE(dialogs.allConsumed());

    // "Calculadora" on a workstation without any calculator.
    QTemporaryDir empty;
    // With PATH pointing at an empty folder no calculator program can be found, whatever the
    // machine has installed. The old value is put back after the tap, as PATH belongs to the whole
    // process.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    withPanel([&](frmOpt& panel) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró el archivo."));
        tapCommand(panel, 1, 3);
        EXPECT_FALSE(panel.isVisible());
    });
    qputenv("PATH", path);
    EXPECT_TRUE(messages.allConsumed());

    // "Cerrar aplicación" ends the program.
    EXPECT_EQ(quits, 0);
    // Comes last because it ends the program; the count before it shows that none of the other
    // commands did.
    withPanel([&](frmOpt& panel) { tapCommand(panel, 2, 3); });
    EXPECT_EQ(quits, 1);
}

// Sends commands as the keys do and watches that the shared instance is loaded once, stays hidden
// and serves them all.
TEST_F(PanelDbTest, AKeyCommandRunsOnTheHiddenSharedPanelAndAnUnknownOneDoesNothing)
{
    atTheWaiterList();
    // Commands are compared as text, so "00" is not "0" and " 3" is not "3", though both would
    // match as numbers.
    for (const char* command : {"7", "A", "", "00", " 3"}) {
        SCOPED_TRACE(command);
        terminal->EjecutarComandoTeclado(QString::fromLatin1(command));
        settle();
        EXPECT_TRUE(messages.messagesSeen().isEmpty());
        EXPECT_TRUE(dialogs.dialogsSeen().isEmpty());
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    }
    // Loaded by the key commands above, even though none of them ran anything.
    QWidget* shared = terminal->forms().loaded(FloorForm::Options);
    ASSERT_TRUE(shared);
    EXPECT_FALSE(shared->isVisible());

    // "1" runs the end of a shift whatever the button's state: no waiter.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione el mesero que desea terminar el turno."));
    terminal->EjecutarComandoTeclado(QStringLiteral("1"));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
    EXPECT_FALSE(shared->isVisible());
    // The message is all that happens; without a waiter the form for the shift change is not even
    // loaded.
    EXPECT_FALSE(terminal->forms().loaded(FloorForm::ShiftChange));

    // "3" the configuration, never the panel itself.
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog&) {
        EXPECT_FALSE(shared->isVisible());
        return int(QDialog::Rejected);
    });
    terminal->EjecutarComandoTeclado(QStringLiteral("3"));
    EXPECT_TRUE(dialogs.allConsumed());
    // Still the same object, so a command neither closes nor replaces the shared panel.
    EXPECT_EQ(terminal->forms().loaded(FloorForm::Options), shared);
}

// Opens a panel for each stored time-out and ticks it by hand. Zero, a negative number and a text
// that is no number all mean that it never closes by itself.
TEST_F(PanelDbTest, ThePanelHidesOnTheTickAfterTheTimeOutAndNeverWithoutOne)
{
    atTheWaiterList();
    const struct
    {
        const char* setting;
        int ticksOpen;   // ticks it stays open
        bool hides;      // on the next one
    } cases[] = {{"45", 45, true}, {"3", 3, true}, {"0", 500, false}, {"-10", 500, false}, {"abc", 500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(store->Set(options_test::App, QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout"),
                               QString::fromLatin1(c.setting)));
        // Opened after the setting is stored, because the panel reads the time-out when it is
        // shown.
        withPanel([&](frmOpt& panel) {
            EXPECT_TRUE(panel.Timer()->isActive());
            EXPECT_EQ(panel.Timer()->interval(), 1000);
            for (int i = 0; i < c.ticksOpen; ++i)
                panel.tick();
            EXPECT_TRUE(panel.isVisible());
            panel.tick();
            // The tick after the last allowed one: with "3" the panel is open after three ticks
            // and hidden by the fourth, with "0" still open after 501.
            EXPECT_EQ(panel.isVisible(), !c.hides);
        });
    }
}

} // namespace
