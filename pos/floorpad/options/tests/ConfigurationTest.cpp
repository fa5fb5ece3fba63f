// The waiter terminal's configuration and its printer chooser, as the
// options panel, the keys and the ticket-series check open them.
#include "pos/floorpad/options/tests/TerminalFixture.h"

#include "pos/floorpad/options/dlgConfig.h"
#include "pos/floorpad/options/dlgPrinter.h"
#include "pos/floorpad/options/frmOpt.h"

#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tests/RecordingPrintSystem.h"

#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using floorpad::dlgConfig;
using floorpad::FloorForm;

// Opens the configuration and its printer chooser the way a user does and plays them from inside
// their modal run. A handler is registered before the step that opens its dialog, and what it
// returns stands for the dialog's result.
class ConfigurationDbTest : public options_test::TerminalDbTest
{
protected:
    // The configuration as "Configuración" opens it, handed to `handler`.
    void withConfiguration(const std::function<int(dlgConfig&)>& handler)
    {
        // A dialog of another type fails the test and is rejected, so the handler never gets a
        // wrong pointer.
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog& d) {
            auto* configuration = qobject_cast<dlgConfig*>(&d);
            EXPECT_TRUE(configuration);
            return configuration ? handler(*configuration) : int(QDialog::Rejected);
        });
        // Goes through the options panel's command "3", the same path as the waiter list's key.
        terminal->EjecutarComandoTeclado(QStringLiteral("3"));
        settle();
        // Proves that the dialog did open; otherwise a handler that never ran would leave its
        // checks unnoticed.
        EXPECT_TRUE(dialogs.allConsumed());
    }
    // The printer chooser opened from the printer field; `handler` plays it.
    void choosePrinter(dlgConfig& d, const std::function<void(floorpad::dlgPrinter&)>& handler)
    {
        // Registered before the click, because the chooser opens and closes within it.
        dialogs.expectDialog(QStringLiteral("dlgPrinter"), [&](QDialog& p) {
            auto* chooser = qobject_cast<floorpad::dlgPrinter*>(&p);
            EXPECT_TRUE(chooser);
            // The configuration must know that the chooser lies over it, as its own time-out waits
            // meanwhile; the flag has to be down again once the click returns.
            EXPECT_TRUE(d.subDialogOpen());
            if (chooser)
                handler(*chooser);
            return p.result();
        });
        click(d, "dxPrinterButton");
        EXPECT_FALSE(d.subDialogOpen());
    }
    // Writes the setting directly, not through the additional options. Call it before opening a
    // dialog that should count with the new time.
    void setTimeout(const char* seconds)
    {
        ASSERT_TRUE(store->Set(options_test::App, QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout"),
                               QString::fromLatin1(seconds)));
    }
};

// Tries both ways into the configuration as a user without the right, and expects the same refusal
// from each.
TEST_F(ConfigurationDbTest, WithoutTheConfigurationRightNeitherTheKeyNorThePanelOpensIt)
{
    loadSample();
    startAs(QStringLiteral("mesero"));
    // The user may start the terminal; only the configuration is closed to him.
    ASSERT_EQ(quits, 0);
    terminal->IrAListaMeseros();
    settle();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("QJ1-20-10-006"));
    terminal->EjecutarComandoTeclado(QStringLiteral("3"));
    ASSERT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);

    dialogs.expectDialog(QStringLiteral("frmOpt"), [&](QDialog& d) {
        auto& panel = static_cast<floorpad::frmOpt&>(d);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("QJ1-20-10-006"));
        // Row 2, column 1 is "Configuración", which runs command "3". The message was announced
        // just before, since it comes up within this click.
        QTest::mouseClick(panel.eGB()->button(2, 1), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    terminal->MostrarOpciones();
    ASSERT_TRUE(messages.allConsumed());
    // No configuration was shown either way.
    EXPECT_EQ(dialogs.dialogsSeen(), QStringList{QStringLiteral("frmOpt")});
}

// Starts with no series to choose from, which forces the configuration open, and tries the ways
// out in turn: close box, Escape, time-out, and "Aceptar" with both answers to its question.
TEST_F(ConfigurationDbTest, WithoutAnActiveTicketSeriesTheRequiredSeriesEndsTheProgramOrKeepsTheDialog)
{
    // The small seed has no ticket series at all.
    setTimeout("3");
    // The expectations are handed to startAs because the message and the dialog come up during the
    // start, not after it.
    startAs(QStringLiteral("admin"), [&] {
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Por favor seleccione la serie predeterminada para la creación de tickets."));
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog& dialog) {
            auto& d = static_cast<dlgConfig&>(dialog);
            // In this mode the dialog opens on the tab with the series and its cancel button is
            // disabled.
            EXPECT_TRUE(d.SerieObligatoria);
            EXPECT_EQ(d.sTab()->tabText(d.sTab()->currentIndex()), QStringLiteral("Avanzadas"));
            EXPECT_EQ(d.Combo1()->count(), 0);
            EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("cmdCancelar"))->isEnabled());
            // Neither the close box, nor Escape, nor the time-out close it.
            EXPECT_FALSE(d.close());
            QTest::keyClick(&d, Qt::Key_Escape);
            // With a time-out of 3 an ordinary dialog would be gone on the fourth tick, so twenty
            // show that the count does not close this one.
            for (int i = 0; i < 20; ++i)
                d.tick();
            EXPECT_TRUE(d.isVisible());
            const QString question = QStringLiteral(
                "Debe seleccionar una serie para la creación de tickets. Presione el botón Aceptar para corregir el "
                "problema o presione Cerrar para salir del punto de venta.");
            // OK: back to the dialog, nothing stored.
            messages.expectMessage(ui::Answer::Ok, question);
            // The question appears again on each attempt as long as no series is selected; the
            // answer decides whether the dialog stays.
            click(d, "cmdAceptar");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(quits, 0);
            // "<sin valor>" is what the fixture reports for a setting that is not stored.
            EXPECT_EQ(setting("POSVAR", "PRINTER"), QStringLiteral("<sin valor>"));
            // Cancel ("Cerrar"): the program ends.
            messages.expectMessage(ui::Answer::Cancel, question);
            click(d, "cmdAceptar");
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
    });
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(dialogs.allConsumed());
    // The refused close, Escape and the first answer must not have ended the program; the one end
    // comes from "Cerrar".
    EXPECT_EQ(quits, 1);
    // Leaving this way stores no series, so the setting is as absent as before the start.
    EXPECT_EQ(setting("NodeVars", "QJCT113"), QStringLiteral("<sin valor>"));
}

// The same forced dialog, but with a series to choose: accepting it has to store the key, fill the
// running settings and let the start go on.
TEST_F(ConfigurationDbTest, TheRequiredSeriesChosenIsStoredAndTheStartGoesOn)
{
    // The sample's series, but the workstation has none yet.
    ASSERT_TRUE(entities::loadSampleRestaurant(cnn()));
    // Differs from a usable ticket series by Activo = 0, so only the filter on that column can
    // keep it out of the list.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO BlockDocumentos (Serie, Descripcion, Documento, Activo, fiscal) "
                                             "VALUES ('INACTIVA', 'Vieja', 6, 0, 0)")));
    startAs(QStringLiteral("admin"), [&] {
        // The opening words of the message that the test before gives in full.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Por favor seleccione la serie predeterminada"));
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog& dialog) {
            auto& d = static_cast<dlgConfig&>(dialog);
            // Only the active ticket series.
            EXPECT_EQ(d.Combo1()->count(), 1);
            EXPECT_EQ(d.Combo1()->itemText(0), QStringLiteral("T"));
            // Even a single series is not preselected; it has to be chosen.
            EXPECT_EQ(d.Combo1()->currentIndex(), -1);
            d.Combo1()->setCurrentIndex(0);
            click(d, "cmdAceptar");
            // Accepting with a series lifts the obligation.
            EXPECT_FALSE(d.SerieObligatoria);
            return d.result();
        });
    });
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(quits, 0);
    // The store keeps the series by its key, while the running settings hold both the text "T" and
    // the key 1.
    EXPECT_EQ(setting("NodeVars", "QJCT113"), QStringLiteral("1"));
    EXPECT_EQ(app->gAppLogic()->Settings.gTicketSeries, QStringLiteral("T"));
    EXPECT_EQ(app->gAppLogic()->Settings.gTicketSeriesKey, 1);
}

// Opens the configuration three times on the same workstation: cancelled, accepted with changes,
// and accepted with the changes taken back. Each pass starts from what the one before left in the
// store.
TEST_F(ConfigurationDbTest, AcceptingStoresTitlePrinterSwitchAndSeriesAndCancellingStoresNothing)
{
    // Replaces the printers before the terminal starts, so the chooser lists these two in this
    // order on any machine: row 0 is "Cocina", row 1 "Caja".
    app->printSystem = [] {
        return std::make_unique<pos_test::RecordingPrintSystem>(
            pos_test::RecordingPrintSystem::Setup{{QStringLiteral("Cocina"), QStringLiteral("Caja")}, {}, {}}, nullptr);
    };
    atTheWaiterList();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO BlockDocumentos (Serie, Descripcion, Documento, Activo, fiscal) "
                                             "VALUES ('B', 'Barra', 6, 1, 0)")));
    // Read right after the insert, since a later one on the connection would replace it.
    const qint64 barra = cnn().lastInsertId();

    // Cancelled: the printer chosen stays in the field only.
    withConfiguration([&](dlgConfig& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuración del punto de venta"));
        EXPECT_EQ(d.sTab()->tabText(0), QStringLiteral("General"));
        EXPECT_EQ(d.sTab()->tabText(1), QStringLiteral("Avanzadas"));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("lblVersion"))->text().startsWith(QStringLiteral("Versión: ")));
        // Shown when no printer is stored.
        EXPECT_EQ(d.dxPrinter()->text(), QStringLiteral("<Impresora Predeterminada>"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("dxCnn"))->text(), QStringLiteral("Meseros"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("Text"))->text(), QStringLiteral("Tolvena Prime"));
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        EXPECT_EQ(d.Combo1()->currentText(), QStringLiteral("T"));
        choosePrinter(d, [&](floorpad::dlgPrinter& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Seleccionar Impresora"));
            ASSERT_EQ(p.lvwPrinters()->topLevelItemCount(), 2);
            // Without a row "&Seleccionar" asks for one and stays.
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione una impresora"));
            // The attempt without a selection comes first, while no row has been picked yet.
            click(p, "cmdSelect");
            EXPECT_TRUE(p.isVisible());
            p.lvwPrinters()->setCurrentItem(p.lvwPrinters()->topLevelItem(1));
            click(p, "cmdSelect");
            EXPECT_TRUE(p.SeleccionAceptada());
            EXPECT_EQ(p.NombreImpresora(), QStringLiteral("Caja"));
        });
        EXPECT_EQ(d.dxPrinter()->text(), QStringLiteral("Caja"));
        click(d, "cmdCancelar");
        return d.result();
    });
    // The field already showed "Caja", so this tells a choice in the dialog from one that was
    // accepted.
    EXPECT_EQ(setting("POSVAR", "PRINTER"), QStringLiteral("<sin valor>"));

    // Accepted: everything is stored and becomes the terminal's.
    withConfiguration([&](dlgConfig& d) {
        // The new dialog reads the store and so no longer knows of "Caja".
        EXPECT_EQ(d.dxPrinter()->text(), QStringLiteral("<Impresora Predeterminada>"));
        choosePrinter(d, [&](floorpad::dlgPrinter& p) {
            p.lvwPrinters()->setCurrentItem(p.lvwPrinters()->topLevelItem(0));
            click(p, "cmdSelect");
        });
        // A chooser cancelled changes nothing.
        choosePrinter(d, [&](floorpad::dlgPrinter& p) { click(p, "cmdCancelar"); });
        // "Cocina" comes from the first chooser; the second was cancelled and must neither clear
        // it nor fall back to the default.
        EXPECT_EQ(d.dxPrinter()->text(), QStringLiteral("Cocina"));
        d.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        auto* title = d.findChild<QLineEdit*>(QStringLiteral("Text"));
        title->clear();
        QTest::keyClicks(title, QStringLiteral("Terraza"));
        d.Combo1()->setCurrentIndex(d.Combo1()->findText(QStringLiteral("B")));
        click(d, "cmdAceptar");
        return d.result();
    });
    EXPECT_EQ(setting("POSVAR", "PRINTER"), QStringLiteral("Cocina"));
    // This switch writes "-1" for on, unlike the switches of the additional options, which write
    // "1".
    EXPECT_EQ(setting("NodeVars", "QJCT111"), QStringLiteral("-1"));
    EXPECT_EQ(setting("NodeVars", "QJCT208"), QStringLiteral("Terraza"));
    EXPECT_EQ(setting("NodeVars", "QJCT113"), QString::number(barra));
    // From here on the running terminal is looked at, which has to follow the accepted values
    // without a new start.
    const pos::cAppLogic* logic = app->gAppLogic();
    EXPECT_TRUE(logic->Settings.gNoStockMoves);
    ASSERT_TRUE(logic->TlvnBLogic());
    // The one switch reaches two places, gNoStockMoves and the business logic's
    // VenderSinExistencias, and both must agree.
    EXPECT_TRUE(logic->TlvnBLogic()->VenderSinExistencias);
    EXPECT_EQ(logic->Settings.gTicketSeries, QStringLiteral("B"));
    EXPECT_EQ(logic->Settings.gTicketSeriesKey, barra);
    EXPECT_EQ(terminal->terminalTitle(), QStringLiteral("Terraza"));

    // The default printer, and the switch off again, written "0".
    withConfiguration([&](dlgConfig& d) {
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        EXPECT_EQ(d.Combo1()->currentText(), QStringLiteral("B"));
        // "cmdPredet" goes back to the default printer without a row being selected.
        choosePrinter(d, [&](floorpad::dlgPrinter& p) { click(p, "cmdPredet"); });
        d.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
        click(d, "cmdAceptar");
        return d.result();
    });
    // The default is stored as the very text the field shows, so the setting is present and not
    // removed.
    EXPECT_EQ(setting("POSVAR", "PRINTER"), QStringLiteral("<Impresora Predeterminada>"));
    EXPECT_EQ(setting("NodeVars", "QJCT111"), QStringLiteral("0"));
    // Switching off has to reach the logic object as well, which the second pass had set to true.
    EXPECT_FALSE(logic->TlvnBLogic()->VenderSinExistencias);
}

// Looks at how the list finds the current series, then accepts with nothing selected, which must
// leave the stored and the running series alone.
TEST_F(ConfigurationDbTest, TheSeriesInUseIsSelectedByItsExactTextAndAcceptingWithoutOneKeepsTheSetting)
{
    atTheWaiterList();
    // "TT" begins with "T", so a match on the beginning of the text could select the wrong row.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO BlockDocumentos (Serie, Descripcion, Documento, Activo, fiscal) "
                                             "VALUES ('TT', 'Terraza', 6, 1, 0)")));
    withConfiguration([&](dlgConfig& d) {
        EXPECT_EQ(d.Combo1()->count(), 2);
        EXPECT_EQ(d.Combo1()->currentText(), QStringLiteral("T"));
        // Each row carries the series key as its data, here 1 for "T"; that key is what gets
        // stored.
        EXPECT_EQ(d.Combo1()->currentData().toLongLong(), 1);
        return int(QDialog::Rejected);
    });
    // A text that is none of them (letter case counts): nothing selected.
    app->gAppLogic()->Settings.gTicketSeries = QStringLiteral("t");
    // Only the running settings were changed to "t"; the store still holds key 1. With "T" and
    // "TT" in the list nothing matches.
    withConfiguration([&](dlgConfig& d) {
        EXPECT_EQ(d.Combo1()->currentIndex(), -1);
        click(d, "cmdAceptar");
        return d.result();
    });
    // Outside the required mode "Aceptar" goes through without a selection and without a question.
    EXPECT_EQ(setting("NodeVars", "QJCT113"), QStringLiteral("1"));
    EXPECT_EQ(app->gAppLogic()->Settings.gTicketSeries, QStringLiteral("t"));
    EXPECT_EQ(app->gAppLogic()->Settings.gTicketSeriesKey, 1);
}

// Opens the additional options from within the configuration, accepts them and then cancels the
// configuration, which has no hold over what the inner dialog saved.
TEST_F(ConfigurationDbTest, TheAdditionalOptionsStaySavedWhenTheConfigurationIsCancelledAndTheScriptReloads)
{
    atTheWaiterList();
    withConfiguration([&](dlgConfig& d) {
        // Registered within the outer handler, because the inner dialog opens while the
        // configuration is still running.
        dialogs.expectDialog(QStringLiteral("dlgOpcionesAdicionales"), [&](QDialog& o) {
            EXPECT_TRUE(d.subDialogOpen());
            o.findChild<QCheckBox*>(QStringLiteral("Check3"))->setChecked(true);
            click(o, "OKButton");
            return o.result();
        });
        click(d, "btnopciones");
        EXPECT_FALSE(d.subDialogOpen());
        // The reload reports its success in a message, which has to be announced before the click.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("La carga del script se hizo correctamente."));
        click(d, "KewlButtons");
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
        click(d, "cmdCancelar");
        return d.result();
    });
    // Written by the inner "OKButton" and kept, while the configuration's own printer setting
    // below stays absent.
    EXPECT_EQ(setting("POSVAR", "cDetalleOrden"), QStringLiteral("1"));
    EXPECT_EQ(setting("POSVAR", "PRINTER"), QStringLiteral("<sin valor>"));
}

// Drives the ticks by hand to measure both counts. A dialog stays open for as many ticks as the
// time-out has seconds and closes on the next.
TEST_F(ConfigurationDbTest, BothDialogsCloseOnTheTickAfterTheTimeOutAndASubDialogStartsTheCountAgain)
{
    atTheWaiterList();
    setTimeout("45");
    withConfiguration([&](dlgConfig& d) {
        EXPECT_EQ(d.Timer()->interval(), 1000);
        EXPECT_TRUE(d.Timer()->isActive());
        // Uses up 40 of the 45 seconds, so that a count merely paused by the chooser would show
        // later.
        for (int i = 0; i < 40; ++i)
            d.tick();
        // The printer chooser times out by itself, with nothing chosen;
        // meanwhile the configuration's count stands still.
        choosePrinter(d, [&](floorpad::dlgPrinter& p) {
            EXPECT_TRUE(p.Timer()->isActive());
            // Both dialogs get the same ticks. If the configuration counted on, it would close on
            // the sixth, at 46.
            for (int i = 0; i < 45; ++i) {
                p.tick();
                d.tick();
            }
            EXPECT_TRUE(p.isVisible());
            p.tick();
            EXPECT_FALSE(p.isVisible());
            // A chooser that timed out counts as cancelled, so the printer field keeps its text.
            EXPECT_FALSE(p.SeleccionAceptada());
        });
        EXPECT_EQ(d.dxPrinter()->text(), QStringLiteral("<Impresora Predeterminada>"));
        // Nor does it run while a box's touch keyboard is open.
        dialogs.expectDialog(QStringLiteral("dlgTexto"), [&](QDialog&) {
            EXPECT_TRUE(d.subDialogOpen());
            // Sixty ticks exceed the whole time-out, so only the open keyboard can be holding the
            // dialog.
            for (int i = 0; i < 60; ++i)
                d.tick();
            EXPECT_TRUE(d.isVisible());
            return int(QDialog::Rejected);
        });
        // A click into the title box opens the touch keyboard, which counts as a sub-dialog like
        // the chooser.
        QTest::mouseClick(d.findChild<QLineEdit*>(QStringLiteral("Text")), Qt::LeftButton);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_FALSE(d.subDialogOpen());
        // The count starts from the beginning once the keyboard is closed: 45 more ticks leave the
        // dialog open. Resumed at 40, it would have closed on the sixth.
        for (int i = 0; i < 45; ++i)
            d.tick();
        EXPECT_TRUE(d.isVisible());
        d.tick();
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    // Closing by time-out stores nothing, just as cancelling does.
    EXPECT_EQ(setting("POSVAR", "PRINTER"), QStringLiteral("<sin valor>"));

    // Without a time-out neither closes by itself.
    setTimeout("0");
    withConfiguration([&](dlgConfig& d) {
        choosePrinter(d, [&](floorpad::dlgPrinter& p) {
            // Far more ticks than any time-out used here, with 0 stored; both dialogs then have to
            // be closed by hand.
            for (int i = 0; i < 300; ++i)
                p.tick();
            EXPECT_TRUE(p.isVisible());
            click(p, "cmdCancelar");
        });
        for (int i = 0; i < 300; ++i)
            d.tick();
        EXPECT_TRUE(d.isVisible());
        click(d, "cmdCancelar");
        return d.result();
    });
}

} // namespace
