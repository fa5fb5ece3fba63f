/*
 * Drives the cashier shell through its working day with the program's own forms and a database:
 * log-in, cashier session, home screen, cash income, options pane, invoicing and the cut. Tests
 * click and type, while messages and dialogs queued beforehand answer whatever would wait for a
 * person. Results are then read back from widgets, from SQL and from script variables. Tests on
 * HomeDbTest begin with the session already open, where the first test's log-in ends. Closed forms
 * are deleted later through the event queue, so the tests flush those deletions before they check
 * that a form is gone.
 */
#include "pos/tillfront/tests/CashierWorld.h"

#include "pos/shared/sale/screens/dlgDocumentoCaja.h"
#include "pos/shared/tables/screens/frmTableService.h"
#include "pos/tillfront/CashSession.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/gatekeep/UserManager.h"

#include <gtest/gtest.h>

using testing_support::child;
using cashier_tests::WorkdayDbTest;

namespace {

TEST_F(WorkdayDbTest, FromLogInToTheHomeScreenAndBackThroughTheCut)
{
    ScriptedMessages messages;
    logIn(QStringLiteral("admin"));
    EXPECT_EQ(pos->gAppLogic()->Settings.gTicketSeries, QStringLiteral("T"));
    tillfront::frmSesionCaja* session = shell->sessionForm();
    // Fatal on failure, because the lookups below dereference the form.
    ASSERT_TRUE(session && session->isVisible());
    EXPECT_EQ(session->windowTitle(), QStringLiteral("Identificación de cajero"));
    auto* registers = child<QTreeWidget>(*session, "List1");
    auto* cashiers = child<QTreeWidget>(*session, "List2");
    auto* password = child<QLineEdit>(*session, "txtPWD");
    auto* accept = child<widgets::TouchButton>(*session, "cmdAceptar");
    EXPECT_EQ(rows(registers), QStringList{QStringLiteral("Caja principal/Disponible/0")});
    // The only register comes preselected, so the test has just a cashier left to choose.
    EXPECT_TRUE(registers->topLevelItem(0)->isSelected());
    EXPECT_EQ(rows(cashiers), (QStringList{QStringLiteral("Cajero de prueba"), QStringLiteral("Laura Méndez")}));

    // No cashier chosen, then a wrong password: the form keeps everything.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un cajero."));
    accept->click();
    cashiers->setCurrentItem(cashiers->topLevelItem(0));
    QTest::keyClicks(password, QStringLiteral("9999"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La contraseña del cajero es incorrecta."));
    accept->click();
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Critical);
    EXPECT_EQ(password->text(), QStringLiteral("9999"));
    EXPECT_EQ(session->focusWidget(), password);
    EXPECT_TRUE(session->isVisible());
    // Neither refused attempt may open a cut; the count goes from 0 to 1 only with the accepted
    // password below.
    EXPECT_EQ(openCuts(), 0);

    // The refused text is still in the field, so it goes first; otherwise the new keys could be
    // added to the old ones.
    password->clear();
    QTest::keyClicks(password, QStringLiteral("1234"));
    accept->click();
    // Runs whatever the click left in the event queue before the forms are looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(session->isVisible());
    EXPECT_EQ(openCuts(), 1);
    EXPECT_EQ(script("sesion"), QStringLiteral("admin/1/1"));
    // The script was told once that the program started.
    EXPECT_EQ(script("iniciado"), QStringLiteral("1"));
    EXPECT_EQ(shell->gCentrePriceLevel(), 1);

    tillfront::frmHome* home = shell->homeForm();
    ASSERT_TRUE(home && home->isVisible());
    EXPECT_EQ(home->windowTitle(), QStringLiteral("Página de inicio"));
    EXPECT_EQ(child<QLabel>(*home, "lblMsg")->text(), QStringLiteral("Tolvena Velmor"));
    // The text is compared whole: the ampersand marks the shortcut letter and the padding blanks
    // belong to the caption.
    EXPECT_EQ(child<widgets::TouchButton>(*home, "BtnFastFood")->text(), QStringLiteral("     Comida &rápida               "));
    EXPECT_FALSE(home->close()); // the close box is refused
    EXPECT_TRUE(home->isVisible());

    // The key has to be read while the cut is open; after RealizarCorte no row matches Cerrado = 0
    // any more.
    const qint64 cut = scalar(QStringLiteral("SELECT Sys_PK FROM Corte WHERE Cerrado = 0")).toLongLong();
    messages.expectMessage(ui::Answer::Yes, tillfront::cutQuestion(0));
    shell->RealizarCorte();
    // No event loop runs inside the test, so pending deferred deletions are sent by hand; without
    // this the closed home form could still be there when it is checked below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openCuts(), 0);
    // The script array holds each key it was told, joined by commas. With a cut of key 5, one call
    // gives "5" and a repeated one would give "5,5", so this checks both the key and that it came
    // once.
    EXPECT_EQ(script("arqueos.join(',')"), QString::number(cut));
    EXPECT_EQ(shell->homeForm(), nullptr);
    ASSERT_TRUE(pos->logInForm());
    EXPECT_TRUE(pos->logInForm()->isVisible());
    // The cut leads back to the log-in form and does not end the program.
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(messages.allConsumed());
}

// Starts each test with admin's session open and the home form on screen. The pointer home is a
// plain one: once a cut or Alt+F4 has deleted the form it dangles, so a test that closes the form
// must ask shell->homeForm() afterwards.
class HomeDbTest : public WorkdayDbTest
{
protected:
    void SetUp() override
    {
        WorkdayDbTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure is looked
        // up here before a session is opened on a half-built fixture.
        if (HasFatalFailure())
            return;
        openSession(QStringLiteral("admin"));
        home = shell->homeForm();
        // A fatal failure in SetUp makes the framework skip the test body, which is why the bodies
        // use home without checking it.
        ASSERT_TRUE(home);
    }
    tillfront::frmHome* home = nullptr;
};

TEST_F(HomeDbTest, TheOpeningFloatIsCashOfTheCutAndTheCutEndsTheCashiersSession)
{
    // Ingreso collects the key it is given on each call, so the array's length tells how often the
    // script heard of an income: 1 after the deposit, and still 1 after the refused attempt at the
    // end.
    ASSERT_TRUE(pos->scriptHost().addCode(QStringLiteral("var ingresos = []; function Ingreso(k) { ingresos.push(k); }"),
                                          QStringLiteral("extra.js")).ok);
    // Replaces the launcher with one that only reports success, so opening the drawer starts
    // nothing outside the test.
    pos->drawerLauncher = [](const QString&, const QStringList&) { return true; };
    const qint64 cut = shell->cash().currentCutKey();
    ASSERT_GT(cut, 0);
    {
        ScriptedDialogs dialogs;
        // The callback plays the cashier: it types the amount, accepts, and hands back the result
        // the dialog itself arrived at.
        dialogs.expectDialog(QStringLiteral("dlgDocumentoCaja"), [](QDialog& d) {
            QTest::keyClicks(child<QLineEdit>(d, "txtImporte"), QStringLiteral("500.25"));
            // The cast relies on the dialog expected by this name being a pos::dlgDocumentoCaja;
            // the callback receives it only as a QDialog.
            static_cast<pos::dlgDocumentoCaja&>(d).Aceptar();
            return d.result();
        });
        shell->optionsPanel()->EjecutarComandoTeclado(QStringLiteral("5")); // "Ingresos"
        EXPECT_EQ(dialogs.dialogsSeen(), QStringList{QStringLiteral("dlgDocumentoCaja")});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE ICorte = ? AND Ingreso = 1"), {cut}).toLongLong(),
              1);
    // The raw value counts ten-thousandths: 500.25 x 10000 = 5002500.
    EXPECT_EQ(shell->cash().EfectivoCorte(cut), Currency::fromRaw(5002500));
    EXPECT_EQ(script("ingresos.length"), QStringLiteral("1"));

    // The cut asks first; then the cashier's session is over.
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, tillfront::cutQuestion(0));
    shell->RealizarCorte();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openCuts(), 0);
    EXPECT_EQ(pos->gUM()->CurrentUser(), nullptr);
    ASSERT_TRUE(pos->logInForm() && pos->logInForm()->isVisible());

    // The options panel stays, but takes no cash while nobody is logged in.
    ASSERT_TRUE(shell->optionsPanel());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No hay un usuario en sesión."));
    shell->optionsPanel()->EjecutarComandoTeclado(QStringLiteral("5"));
    // Counts the whole table without a filter by cut, so a movement stored under any other cut
    // would be noticed as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toLongLong(), 1);
    EXPECT_EQ(script("ingresos.length"), QStringLiteral("1"));
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(HomeDbTest, KeysRunTheirCommandsOnlyWithTheirExactModifiers)
{
    // F9 opens the ticket search; Alt with the keypad's 1 the customer
    // payment, which asks its amount.
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgDocumentoCaja"), [](QDialog& d) {
        d.reject();
        return d.result();
    });
    QTest::keyClick(home, Qt::Key_F9);
    // The search window is found by object name among the visible top-level widgets, since the
    // test has no other handle on it.
    QWidget* search = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("frmBuscarTicket") && w->isVisible())
            search = w;
    }
    ASSERT_TRUE(search);
    search->close();
    QTest::keyClick(home, Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier);
    QTest::keyClick(home, Qt::Key_F9, Qt::ControlModifier);
    QTest::keyClick(home, Qt::Key_1, Qt::AltModifier); // not the keypad
    // One entry, from the keypad press alone; had Alt with the ordinary 1 been taken for the same
    // key, a second would follow.
    EXPECT_EQ(dialogs.dialogsSeen(), QStringList{QStringLiteral("dlgDocumentoCaja")});
    EXPECT_TRUE(commands.isEmpty());
    // F4 ends the program only together with Alt: quits stays at 0 after Ctrl+F4 and becomes 1
    // after Alt+F4.
    QTest::keyClick(home, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(quits, 0);
    QTest::keyClick(home, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(quits, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->homeForm(), nullptr); // closed in spite of its guard
}

TEST_F(HomeDbTest, ModeButtonsAskForTheirRight)
{
    int counter = 0;
    // The hook replaces opening the counter, so one click shows as one call. Admin holds the
    // right; the refusal is tested with the user mesero further down.
    shell->showCounter = [&] { ++counter; };
    child<widgets::TouchButton>(*home, "BtnFastFood")->click();
    EXPECT_EQ(counter, 1);
}

TEST_F(HomeDbTest, TableServiceShowsTheSamplePlanAndCerrarComesHome)
{
    child<widgets::TouchButton>(*home, "btnTableService")->click();
    // A QPointer turns null when the form is deleted, which is what the check after closing
    // depends on.
    QPointer<pos::frmTableService> tables = pos::frmTableService::existing();
    ASSERT_TRUE(tables);
    EXPECT_TRUE(tables->isVisible());
    EXPECT_EQ(tables->ZonasCount(), 2);
    EXPECT_TRUE(child<widgets::TouchButton>(*tables, "btnPlano")->Value());
    EXPECT_FALSE(child<QWidget>(*tables, "picPlano")->isHidden());
    // The screen keeps the command-line focus switch off while it is up.
    EXPECT_FALSE(pos->gKeepCommandFocus);
    child<widgets::TouchButton>(*tables, "btnCloseTService")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tables);
    EXPECT_TRUE(home->isVisible());
}

// Uses the fixture without a session, so that the settings are written before the home form is
// built by MostrarInicio.
TEST_F(WorkdayDbTest, MostradorAndTheStartPageFollowTheWorkstation)
{
    settings::NodeVars node;
    // With this setting at 1 the button reads Mostrador; in the first test, which leaves it alone,
    // it reads Comida rápida.
    ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("102031_a01"), QStringLiteral("1")));
    // An address of blanks only counts as none, and the start page falls back to the local
    // HTML/Index.htm.
    ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("URLHome"), QStringLiteral("   ")));
    EXPECT_TRUE(shell->startPage().endsWith(QStringLiteral("HTML/Index.htm")));
    shell->MostrarInicio();
    ASSERT_TRUE(shell->homeForm());
    EXPECT_EQ(child<widgets::TouchButton>(*shell->homeForm(), "BtnFastFood")->text(),
              QStringLiteral("    Mostrador               "));
}

} // namespace

namespace {

TEST_F(HomeDbTest, TheOptionsPanelWaitsHiddenAndRunsItsCommands)
{
    QWidget* pane = shell->optionsPane();
    ASSERT_TRUE(pane && shell->optionsPanel());
    EXPECT_EQ(pane->property("paneId").toInt(), 200);
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Más opciones"));

    auto* grid = child<widgets::ButtonGrid>(*shell->optionsPanel(), "eGB");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->count(), 14);
    EXPECT_EQ(grid->caption(3, 1), QStringLiteral("Facturación dividida"));
    // Row and command number are not the same thing: row 11 carries tag 12. Moving a row must
    // therefore keep its tag.
    EXPECT_EQ(grid->tag(11, 1), QStringLiteral("12"));
    {
        // Row 3 is the split invoicing: without the invoicing component it says so.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Falta un componente o no se ha instalado."));
        grid->button(3, 1)->click();
        EXPECT_TRUE(messages.allConsumed());
    }
    {
        // Row 4 is the customer payment, which asks its amount; the pane
        // closes before the dialog opens.
        shell->MostrarOcultarOpciones();
        ASSERT_TRUE(pane->isVisible());
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgDocumentoCaja"), [pane](QDialog& d) {
            // Checked inside the callback because that is the moment the dialog is up; afterwards
            // the order of the two could no longer be told.
            EXPECT_TRUE(pane->isHidden());
            d.reject();
            return d.result();
        });
        grid->button(4, 1)->click();
        // Commands are matched by their exact text. Read as numbers, " 3" and "03" would both be
        // 3, yet they are ignored just like the empty text, 0 and 15.
        for (const char* ignored : {"15", "", "0", " 3", "03"})
            shell->optionsPanel()->EjecutarComandoTeclado(QString::fromLatin1(ignored));
        EXPECT_EQ(dialogs.dialogsSeen(), QStringList{QStringLiteral("dlgDocumentoCaja")});
    }
    EXPECT_TRUE(commands.isEmpty());

    // The counter button toggles the pane once each time; shown, it stands
    // over the right edge of the screen in use, whole.
    shell->showCounter = [] {};
    child<widgets::TouchButton>(*home, "BtnFastFood")->click();
    EXPECT_FALSE(pane->isHidden());
    EXPECT_EQ(pane->geometry().right(), home->geometry().right());
    EXPECT_EQ(pane->height(), home->height());
    // The preferred width is an upper limit: on a narrower home form the pane takes the form's
    // width instead, so it never sticks out on the left.
    EXPECT_EQ(pane->width(), qMin(home->width(), tillfront::frmOpt::PreferredWidth));
    child<widgets::TouchButton>(*home, "BtnFastFood")->click();
    EXPECT_TRUE(pane->isHidden());
}

TEST(frmOptLayout, TheGridStandsCentredAtMost1600Wide)
{
    // The three cases cover both limits. At 2000 the width is capped at 1600 and the rest is
    // split, (2000 - 1600) / 2 = 200. At 1500 a margin of 100 on each side leaves 1300. At 1800
    // both rules meet: 1800 - 200 is exactly 1600.
    const struct { int inner, left, width; } cases[] = {{2000, 200, 1600}, {1500, 100, 1300}, {1800, 100, 1600}};
    for (const auto& c : cases) {
        const tillfront::frmOpt::GridPlace place = tillfront::frmOpt::gridPlace(c.inner);
        // The inner width is streamed so that a failure tells which case it was.
        EXPECT_EQ(place.left, c.left) << c.inner;
        EXPECT_EQ(place.width, c.width) << c.inner;
    }
}

// A user without rights: the drawer stays shut and no mode opens.
class NoRightsDbTest : public WorkdayDbTest
{
};

TEST_F(NoRightsDbTest, ADrawerOrAModeWithoutTheRightDoesNothing)
{
    ScriptedMessages messages;
    // This user may log in and open a session; the rights are missing only for what is tried
    // afterwards.
    openSession(QStringLiteral("mesero"));
    ASSERT_TRUE(shell->homeForm());

    int drawers = 0;
    pos->drawerLauncher = [&](const QString&, const QStringList&) {
        ++drawers;
        return true;
    };
    int counter = 0;
    shell->showCounter = [&] { ++counter; };
    // No text is given, so the wording of the refusal is left open.
    messages.expectMessage(ui::Answer::Ok); // the refusal, told by the user manager
    shell->optionsPanel()->EjecutarComandoTeclado(QStringLiteral("7"));
    messages.expectMessage(ui::Answer::Ok);
    child<widgets::TouchButton>(*shell->homeForm(), "BtnFastFood")->click();
    EXPECT_EQ(drawers, 0);
    EXPECT_EQ(counter, 0);
    // For admin the same button toggles the pane; a refused click must not do even that.
    EXPECT_TRUE(shell->optionsPane()->isHidden());

    // Nor the cut: the session stays open.
    messages.expectMessage(ui::Answer::Ok);
    shell->RealizarCorte();
    // Still the cut that openSession opened.
    EXPECT_EQ(openCuts(), 1);
    EXPECT_TRUE(shell->homeForm()->isVisible());
    EXPECT_TRUE(messages.allConsumed());
}

} // namespace

namespace {

// An invoicing component that made three invoices, the second of them empty.
class SplitInvoicing : public QObject
{
    Q_OBJECT
public:
    // Keeps the five numbers in the order they arrive, so the test can compare them as one list;
    // the two objects are ignored. Q_INVOKABLE makes the method callable by name through the
    // meta-object, so the parameter types are part of the contract.
    Q_INVOKABLE void SetObjects(QObject*, QObject*, qint64 currency, qint64 registerKey, qint64 cut, qint64 centre,
                                qint64 agent)
    {
        seen = {currency, registerKey, cut, centre, agent};
    }
    Q_INVOKABLE QString Facturar() { return answer; }
    // Static, because the component is created by the registered factory and the test never holds
    // the instance.
    static inline QList<qint64> seen;
    // The invoice keys Facturar returns, separated by bars; a 0 stands for an empty invoice.
    static inline QString answer;
};

TEST_F(HomeDbTest, SplitInvoicingAsksOnlyAboutRealInvoices)
{
    tillfront::CashierShell::registerComponent(QStringLiteral("Billmaker.Facturacion"),
                                               [] { return std::make_unique<SplitInvoicing>(); });
    ASSERT_TRUE(pos->scriptHost().addCode(
        QStringLiteral("var facturas = []; function Factura(k) { facturas.push(k); }"), QStringLiteral("extra.js")).ok);
    ScriptedMessages messages;
    SplitInvoicing::answer = QStringLiteral("12|0|15");
    // "12|0|15" has three entries. The empty one is not asked about but still counts in the
    // numbering, so the questions are 1 of 3 and 3 of 3. Answering No to the first and Yes to the
    // last leaves only key 15 for the script.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Imprimir factura 1 de 3?"));
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Imprimir factura 3 de 3?"));
    shell->EjecutarComandoTeclado(QStringLiteral("11"));
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(script("facturas.join(',')"), QStringLiteral("15"));
    EXPECT_EQ(SplitInvoicing::seen, (QList<qint64>{pos->gAppLogic()->Settings.gDefaultCurrency, 1, shell->cash().currentCutKey(), 1, 0}));

    SplitInvoicing::answer = QString(); // nothing invoiced: nothing asked
    shell->EjecutarComandoTeclado(QStringLiteral("11"));
    // The texts add up over the whole test, so an unchanged 2 means the second run asked nothing.
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.allConsumed());
    // An empty factory takes the component out again. The registration belongs to the class and
    // not to this shell, so it would otherwise reach later tests, such as the one that expects the
    // message about a missing component.
    tillfront::CashierShell::registerComponent(QStringLiteral("Billmaker.Facturacion"), {});
}

} // namespace

#include "WorkdayTest.moc"

namespace {

// A workstation whose default ticket series does not load.
class NoTicketSeriesDbTest : public WorkdayDbTest
{
protected:
    void SetUp() override
    {
        WorkdayDbTest::SetUp();
        if (HasFatalFailure())
            return;
        settings::NodeVars node;
        // Has to be stored before logIn, as the series is loaded while logging in.
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT113"),
                             QStringLiteral("99")));
    }
};

TEST_F(NoTicketSeriesDbTest, WithoutTheConfigurationRightTheProgramEnds)
{
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Por favor seleccione la serie predeterminada para la creación de tickets."));
    // The order matters: first the request to choose a series, then the refusal, since mesero may
    // not open the configuration. With no way to set a series, the program quits.
    messages.expectMessage(ui::Answer::Ok); // the right's refusal
    logIn(QStringLiteral("mesero"));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
    EXPECT_TRUE(pos->gAppLogic()->LastErrorDescription().startsWith(
        QStringLiteral("No se pudo cargar la serie de predeterminada de tickets.")));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(shell->sessionForm()); // nothing goes on after the end
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(NoTicketSeriesDbTest, TheConfigurationIsOpenedByNameAskingForASeries)
{
    bool allert = false;
    // A plain dialog is enough here. Its object name must equal the name expected below, because
    // the scripted dialogs are told apart by it.
    tillfront::CashierShell::registerDialog(QStringLiteral("dlgConfig"), [](QWidget* parent) {
        auto dialog = std::make_unique<QDialog>(parent);
        dialog->setObjectName(QStringLiteral("dlgConfig"));
        return dialog;
    });
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog& d) {
        // Read while the dialog still exists and kept in a local, as the checks come after it has
        // closed.
        allert = d.property("Allert").toBool();
        // Accepting is enough for the log-in to go on: the callback leaves the stored series as it
        // was, and the session form still appears.
        return int(QDialog::Accepted);
    });
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Por favor seleccione la serie predeterminada para la creación de tickets."));
    logIn(QStringLiteral("admin"));
    tillfront::CashierShell::registerDialog(QStringLiteral("dlgConfig"), {});
    EXPECT_TRUE(allert);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(shell->sessionForm() && shell->sessionForm()->isVisible());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(HomeDbTest, TheScriptsCashLogicIsTheCashiersWithItsOpenCut)
{
    ASSERT_TRUE(pos->cashLogic);
    // Compares addresses: scripts must reach the shell's own cash object, not another one, so that
    // both see the same open cut.
    EXPECT_EQ(pos->cashLogic(), &shell->cash());
    ASSERT_TRUE(shell->cash().CorteActual());
    EXPECT_EQ(shell->cash().currentCutKey(), scalar(QStringLiteral("SELECT Sys_PK FROM Corte WHERE Cerrado = 0")).toLongLong());
}

} // namespace
