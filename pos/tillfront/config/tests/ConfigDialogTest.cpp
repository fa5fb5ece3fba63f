/*
 * Drives the configuration dialog as a person would, with mouse clicks and keys, on the sample
 * restaurant's database. Results are then read from three places: the settings store, the live
 * sale settings and the dialog itself. Each test gets its own application from the fixture; put()
 * seeds the store before shown() builds a dialog, since the stored values must already be there
 * when it opens. Modal messages and child dialogs are answered by ScriptedMessages and
 * ScriptedDialogs, whose expectations must be queued before the click that brings them up.
 */
#include "pos/tillfront/config/dlgConfig.h"
#include "pos/tillfront/config/dlgReImpresion.h"
#include "pos/tillfront/config/tests/ConfigTestSupport.h"

#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/sale/cAppLogic.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// First part of each store address used here: application, section, key. It has to equal the name
// the program stores under, or stored() would find nothing but its fallback.
const QString App = QStringLiteral("Tolvena");
// In the scripted answers, Ok stands for the Aceptar of this text and Cancel for its Cerrar, which
// ends the program.
const QString SeriesWarning = QStringLiteral(
    "Debe seleccionar una serie para la creación de tickets. Presione el botón Aceptar para corregir el problema o "
    "presione Cerrar para salir del punto de venta.");
// Kept letter for letter, with its spelling and closing space, because it is handed over as the
// expected message.
const QString ReturnQuestion = QStringLiteral("Aún no ha seleccioando una serie no fiscal para devoluciones. ");

void click(QWidget& d, const char* name)
{
    // A real mouse click, not a call of the slot, so a disabled button ignores it. The
    // required-series test depends on this when it clicks cmdCancelar.
    QTest::mouseClick(child<widgets::TouchButton>(d, name), Qt::LeftButton);
}

// Chooses an entry as the person does, through the list's keys.
void choose(QComboBox* list, int index)
{
    list->setFocus();
    // With nothing chosen, Home lands on entry 0, and for index 0 the loop below then has nothing
    // to do. From there Down moves one entry at a time. The index must exist in the list and must
    // not lie above the current entry, because the loop only moves down and ends only on reaching
    // it.
    if (list->currentIndex() < 0)
        QTest::keyClick(list, Qt::Key_Home);
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
}

class ConfigDialogDbTest : public config_test::ConfigAppDbTest
{
protected:
    settings::NodeVars& store() { return *app->NodeVars(); }
    QString stored(const char* section, const char* key)
    {
        // The fallback tells a key that was never written from one stored empty. The check on
        // URLFastFood needs that difference: an empty page is stored as an empty text, not left
        // out.
        return store().Get(App, QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("(nada)"));
    }
    void put(const char* section, const char* key, const QString& value)
    {
        ASSERT_TRUE(store().Set(App, QString::fromLatin1(section), QString::fromLatin1(key), value));
    }
    // Allert is set between construction and show(), so the mode is already known when the dialog
    // opens. With true, a ticket series is required and the dialog cannot simply be closed. The
    // dialog is shown without exec(), so the test keeps control, and the caller owns it.
    std::unique_ptr<tillfront::dlgConfig> shown(bool allert = false)
    {
        auto d = std::make_unique<tillfront::dlgConfig>(*app);
        d->Allert = allert;
        d->show();
        return d;
    }
    pos::SaleSettings& current() { return app->gAppLogic()->Settings; }
};

TEST_F(ConfigDialogDbTest, SeriesRequiredModeWithoutATicketSeriesEndsTheProgramOrStays)
{
    // Series 1 is the only ticket series on offer in the sample data. Switching it off leaves
    // Combo1 empty, so the person has no way to meet the demand and must correct it elsewhere or
    // quit.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Sys_PK = 1")));
    auto d = shown(true);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Configuración del punto de venta"));
    EXPECT_EQ(d->sTab()->tabText(d->sTab()->currentIndex()), QStringLiteral("Avanzadas"));
    EXPECT_EQ(d->Combo1()->count(), 0);
    EXPECT_FALSE(child<widgets::TouchButton>(*d, "cmdCancelar")->isEnabled());
    // Neither the close box, Escape nor the disabled Cancelar closes it.
    d->close();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    click(*d, "cmdCancelar");
    EXPECT_TRUE(d->isVisible());
    {
        // Ok means going back to correct the problem: the dialog stays open, the mode stays on and
        // the program is not asked to quit.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, SeriesWarning);
        click(*d, "cmdAceptar");
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
        EXPECT_EQ(messages.messagesSeen().at(0).buttons, ui::Buttons::OkCancel);
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Allert);
    EXPECT_EQ(quits, 0);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Cancel, SeriesWarning);
        click(*d, "cmdAceptar");
    }
    // The fixture replaces the application's quit hook with a counter, so ending the program shows
    // up as a number and the test run goes on.
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(d->Allert);
    EXPECT_FALSE(d->isVisible());
    // Leaving this way stores nothing at all, neither the series nor the pages of the other boxes.
    EXPECT_EQ(stored("NodeVars", "QJCT113"), QStringLiteral("(nada)"));
    EXPECT_EQ(stored("POSVAR", "URLHome"), QStringLiteral("(nada)"));
}

TEST_F(ConfigDialogDbTest, AChosenSeriesIsStoredByItsKeyAndBecomesTheCurrentOne)
{
    auto d = shown(true);
    ASSERT_EQ(d->Combo1()->count(), 1);
    // A single entry is not chosen on the person's behalf: the list holds one series and still
    // starts with none selected.
    EXPECT_EQ(d->Combo1()->currentIndex(), -1);
    choose(d->Combo1(), 0);
    {
        // Declining to go on without a return series keeps the mode.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, ReturnQuestion);
        click(*d, "cmdAceptar");
    }
    // Choosing a ticket series is not enough to leave the mode. It ends only when Aceptar goes
    // through, so until then closing is still refused and the choice in the box is not stored.
    EXPECT_TRUE(d->Allert);
    d->close();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(stored("NodeVars", "QJCT113"), QStringLiteral("(nada)"));
    choose(d->cmbSerieNotaCredito(), 0);
    EXPECT_EQ(d->cmbSerieNotaCredito()->currentText(), QStringLiteral("D"));
    click(*d, "cmdAceptar");
    EXPECT_FALSE(d->Allert);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The store keeps a series by its key and the live settings keep it by its code. T has key 1
    // and D has key 2, so QJCT113 becomes "1" while gTicketSeries becomes "T".
    EXPECT_EQ(stored("NodeVars", "QJCT113"), QStringLiteral("1"));
    EXPECT_EQ(stored("NodeVars", "seriedev"), QStringLiteral("2"));
    EXPECT_EQ(current().gTicketSeries, QStringLiteral("T"));
    EXPECT_EQ(current().gReturnSeries, QStringLiteral("D"));
    EXPECT_EQ(quits, 0);

    // Next time the current series are selected.
    auto again = shown();
    EXPECT_EQ(again->Combo1()->currentText(), QStringLiteral("T"));
    EXPECT_EQ(again->cmbSerieNotaCredito()->currentText(), QStringLiteral("D"));
}

TEST_F(ConfigDialogDbTest, NormalModeWithoutSeriesAsksThenStoresPagesPrinterAndTheSwitch)
{
    // Keys 9 and 8 belong to no listed series. They are markers: an Aceptar made with no series
    // chosen must leave them as they are instead of writing an empty or zero key over them.
    put("NodeVars", "QJCT113", QStringLiteral("9"));
    put("NodeVars", "seriedev", QStringLiteral("8"));
    put("POSVAR", "URLHome", QStringLiteral("C:\\Tienda\\inicio.htm"));
    // A current code that is not in the list selects nothing.
    current().gTicketSeries = QStringLiteral("t");
    // The order of the two rounds matters, because both use the same store. With true first,
    // QJCT111 has never been written, so a refused Aceptar must leave "(nada)" and a confirmed one
    // stores "-1". With false second, the refused Aceptar must leave that "-1", and the confirmed
    // one stores "0".
    for (const bool noStock : {true, false}) {
        SCOPED_TRACE(noStock);
        auto d = shown();
        EXPECT_EQ(child<QLineEdit>(*d, "dxURLHome")->text(), QStringLiteral("C:\\Tienda\\inicio.htm"));
        EXPECT_EQ(d->Combo1()->currentIndex(), -1);
        // click() toggles, so it is used only when the box does not already show the wanted state.
        if (child<QCheckBox>(*d, "Check1")->isChecked() != noStock)
            child<QCheckBox>(*d, "Check1")->click();
        {
            // No keeps the dialog and stores nothing.
            ScriptedMessages messages;
            messages.expectMessage(ui::Answer::No, ReturnQuestion);
            click(*d, "cmdAceptar");
            EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Question);
            EXPECT_EQ(messages.messagesSeen().at(0).buttons, ui::Buttons::YesNo);
        }
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(stored("NodeVars", "QJCT111"), noStock ? QStringLiteral("(nada)") : QStringLiteral("-1"));
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes, ReturnQuestion);
        click(*d, "cmdAceptar");
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(stored("NodeVars", "QJCT111"), noStock ? QStringLiteral("-1") : QStringLiteral("0"));
        // One switch reaches three places: the store, the sale settings and the business logic.
        // Checking only the store would miss a program that goes on with the old rule until its
        // next start.
        EXPECT_EQ(current().gNoStockMoves, noStock);
        EXPECT_EQ(app->gBLogic()->VenderSinExistencias, noStock);
        EXPECT_EQ(stored("NodeVars", "QJCT113"), QStringLiteral("9"));
        EXPECT_EQ(stored("NodeVars", "seriedev"), QStringLiteral("8"));
        // A page kept as it was; an empty one stored empty, the program's own used.
        EXPECT_EQ(stored("POSVAR", "URLHome"), QStringLiteral("C:\\Tienda\\inicio.htm"));
        EXPECT_EQ(d->CurrentUrlHome, QStringLiteral("C:\\Tienda\\inicio.htm"));
        EXPECT_EQ(stored("POSVAR", "URLFastFood"), QString());
        EXPECT_EQ(d->CurrentUrlFastFood,
                  QDir(vqruntime::Folders::path(vqruntime::Folder::Program)).filePath(QStringLiteral("HTML/Index.htm")));
        // An untouched printer box is stored as the very text it shows for the default printer,
        // not as an empty value.
        EXPECT_EQ(stored("POSVAR", "PRINTER"), QStringLiteral("<Impresora Predeterminada>"));
    }
}

TEST_F(ConfigDialogDbTest, CancelStoresNothing)
{
    auto d = shown();
    // A switch, a series and a page are all changed first, so that a control writing its value at
    // once, before Aceptar, would be caught below.
    child<QCheckBox>(*d, "Check1")->click();
    choose(d->Combo1(), 0);
    QTest::keyClicks(child<QLineEdit>(*d, "dxURLHome"), QStringLiteral("otra.htm"));
    click(*d, "cmdCancelar");
    EXPECT_FALSE(d->isVisible());
    for (const auto& [section, key] : {std::pair{"NodeVars", "QJCT111"}, std::pair{"NodeVars", "QJCT113"},
                                       std::pair{"POSVAR", "URLHome"}, std::pair{"POSVAR", "PRINTER"}})
        EXPECT_EQ(stored(section, key), QStringLiteral("(nada)")) << key;
    // The live setting has to stay untouched as well as the store.
    EXPECT_FALSE(app->gBLogic()->VenderSinExistencias);
}

TEST_F(ConfigDialogDbTest, PageBoxesEmptyOrTakeAChosenFile)
{
    put("POSVAR", "URLFastFood", QStringLiteral("rapida.htm"));
    auto d = shown();
    QLineEdit* fastFood = child<QLineEdit>(*d, "dxURLFastFood");
    QLineEdit* home = child<QLineEdit>(*d, "dxURLHome");
    EXPECT_EQ(fastFood->text(), QStringLiteral("rapida.htm"));
    {
        ScriptedMessages messages;
        // An empty path stands for a cancelled chooser, and cancelling empties the box:
        // "rapida.htm" does not survive it. Each box has two buttons, of which Button1 opens the
        // chooser and Button0 empties the box without asking.
        messages.expectFile(QString());  // the person cancels the chooser
        click(*d, "dxURLFastFoodButton1");
    }
    EXPECT_EQ(fastFood->text(), QString());
    {
        ScriptedMessages messages;
        messages.expectFile(QStringLiteral("/tienda/html/inicio.htm"));
        click(*d, "dxURLHomeButton1");
    }
    EXPECT_EQ(home->text(), QStringLiteral("/tienda/html/inicio.htm"));
    click(*d, "dxURLHomeButton0");
    EXPECT_EQ(home->text(), QString());
}

TEST_F(ConfigDialogDbTest, GeneralTabShowsPrinterDrawerAndConnection)
{
    {
        // First a workstation with nothing stored, where the printer box and the drawer label show
        // their default texts.
        auto d = shown();
        EXPECT_EQ(child<QLineEdit>(*d, "dxPrinter")->text(), QStringLiteral("<Impresora Predeterminada>"));
        EXPECT_EQ(child<QLabel>(*d, "lblInfoCajon")->text(), QStringLiteral("No hay ningún cajón conectado al equipo"));
        EXPECT_EQ(child<QLineEdit>(*d, "dxCnn")->text(), QStringLiteral("Restaurante"));
        EXPECT_TRUE(child<QLabel>(*d, "lblVersion")->text().startsWith(QStringLiteral("Versión: ")));
        // The drawer set-up left without a drawer: the label says so, ending in "PC".
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgCajon"), [](QDialog&) { return int(QDialog::Rejected); });
        click(*d, "cmdCajon");
        EXPECT_EQ(child<QLabel>(*d, "lblInfoCajon")->text(), QStringLiteral("No hay ningún cajón conectado al PC"));
    }
    // Stored before the second dialog is built, which then shows both values as they are. With a
    // CashDrawer value present, the label gives that value instead of the sentence about no
    // drawer.
    put("POSVAR", "PRINTER", QStringLiteral("Tickets"));
    put("POSVAR", "CashDrawer", QStringLiteral("abrir.sh"));
    auto d = shown();
    EXPECT_EQ(child<QLineEdit>(*d, "dxPrinter")->text(), QStringLiteral("Tickets"));
    EXPECT_EQ(child<QLabel>(*d, "lblInfoCajon")->text(), QStringLiteral("abrir.sh"));
    {
        ScriptedDialogs dialogs;
        // Here the real printer dialog is worked from inside: its Cancelar must leave the box on
        // "Tickets", and its cmdPredet must put the default printer there.
        dialogs.expectDialog(QStringLiteral("dlgPrinter"), [](QDialog& printer) {
            click(printer, "cmdCancelar");
            return printer.result();
        });
        click(*d, "dxPrinterButton");
    }
    EXPECT_EQ(child<QLineEdit>(*d, "dxPrinter")->text(), QStringLiteral("Tickets"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgPrinter"), [](QDialog& printer) {
            click(printer, "cmdPredet");
            return printer.result();
        });
        click(*d, "dxPrinterButton");
    }
    EXPECT_EQ(child<QLineEdit>(*d, "dxPrinter")->text(), QStringLiteral("<Impresora Predeterminada>"));
    // The box already shows the default printer, but the store still holds "Tickets", because a
    // choice of printer waits in the dialog for Aceptar.
    EXPECT_EQ(stored("POSVAR", "PRINTER"), QStringLiteral("Tickets"));
}

TEST_F(ConfigDialogDbTest, TheToolsOpenTheirDialogsAndTheScriptReloads)
{
    // Set before the dialog opens, since the reprint dialog further down is expected to preselect
    // this series.
    current().gTicketSeries = QStringLiteral("T");
    auto d = shown();
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("La carga del script se hizo correctamente."));
        click(*d, "KewlButtons1");
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
    }
    ScriptedDialogs dialogs;
    // All four expectations are queued first, in the order of the clicks below: cmdTicket opens
    // dlgStTkt, btnOpcionesAdic opens dlgOpcionesAdicionales, KewlButtons2 opens dlgReImpresion
    // and cmdDisplay opens dlgDisplay.
    dialogs.expectDialog(QStringLiteral("dlgStTkt"), [](QDialog&) { return int(QDialog::Rejected); });
    dialogs.expectDialog(QStringLiteral("dlgOpcionesAdicionales"), [](QDialog&) { return int(QDialog::Rejected); });
    dialogs.expectDialog(QStringLiteral("dlgReImpresion"), [](QDialog& reprint) {
        // The workstation's ticket series is preselected.
        EXPECT_EQ(static_cast<tillfront::dlgReImpresion&>(reprint).cmbSerie()->currentText(), QStringLiteral("T"));
        return int(QDialog::Rejected);
    });
    dialogs.expectDialog(QStringLiteral("dlgDisplay"), [](QDialog&) { return int(QDialog::Rejected); });
    click(*d, "cmdTicket");
    click(*d, "btnOpcionesAdic");
    click(*d, "KewlButtons2");
    click(*d, "cmdDisplay");
    // Catches a button that opened nothing, which the clicks alone would not show.
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(d->isVisible());
}

// The script's "Configuracion" hands out the program's own settings store:
// a printer the script stores is the one the dialog shows next time, and the
// reload starts the script afresh with its objects in place.
TEST_F(ConfigDialogDbTest, APrinterTheScriptStoresIsShownAndTheReloadRefillsTheScript)
{
    current().gTicketSeries = QStringLiteral("T");
    // The global marca is left behind on purpose as a marker for the reload. The quotes inside the
    // printer's name check that such characters come back unchanged.
    const pos::ScriptResult set = app->scriptHost().addCode(
        QStringLiteral("var marca = Configuracion.eLocalVars.Set(Configuracion.GetApplicationName, 'POSVAR', "
                       "'PRINTER', 'Cocina \"2\"');"),
        QStringLiteral("prueba.js"));
    ASSERT_TRUE(set.ok) << set.error.toStdString();
    auto d = shown();
    EXPECT_EQ(child<QLineEdit>(*d, "dxPrinter")->text(), QStringLiteral("Cocina \"2\""));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("La carga del script se hizo correctamente."));
        click(*d, "KewlButtons1");
    }
    // typeof gives "undefined" for a name that does not exist instead of raising an error, so the
    // script can ask for marca after the reload.
    const pos::ScriptResult after = app->scriptHost().addCode(
        QStringLiteral("[typeof marca, Configuracion.GetApplicationName, Application.AppName, "
                       "typeof Configuracion.RutaXML].join('|')"),
        QStringLiteral("prueba.js"));
    ASSERT_TRUE(after.ok) << after.error.toStdString();
    // "undefined" shows that the old globals are gone; the other three parts show that
    // Configuracion and Application are there again with working members.
    EXPECT_EQ(after.value.toString(), QStringLiteral("undefined|Tolvena|Tolvena|string"));
}

} // namespace
