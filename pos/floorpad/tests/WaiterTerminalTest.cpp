#include "pos/floorpad/FloorpadStart.h"
#include "pos/floorpad/WaiterTerminal.h"
#include "pos/floorpad/tests/TestForms.h"

#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/shell/screens/frmLogIn.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/tests/InstalledScript.h"
#include "pos/shared/tests/PosTestSupport.h"

#include "framework/entities/Entities.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/Pointerwatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

using floorpad::FloorForm;
using floorpad_test::Journal;
using floorpad_test::TestDialog;
using floorpad_test::TestForm;

namespace {

// The waiter terminal started through its own start routine on the test's
// database, with stand-in forms provided where the forms still to come go.
class WaiterTerminalDbTest : public pos_test::PosAppDbTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own SetUp(), so the failure has to be
        // asked for here before the database is used.
        PosAppDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The first part of a command line names the connection, so "Meseros/admin/admin" opens
        // this one.
        writeConnections({QStringLiteral("Meseros")});
        // The default script, as the sample installer leaves it.
        pos_test::installRepositoryScript(cnn());
        if (HasFatalFailure())
            return;
    }

    void startTerminal(const QString& commandLine)
    {
        QString output;
        QTextStream out(&output);
        terminal = floorpad::start(*app, {commandLine}, out);
        ASSERT_NE(terminal, nullptr);
        settle();
    }
    void provideForms()
    {
        // Each form is handed over as a factory that the terminal calls when it needs the window.
        // The factory keeps only the pointer to the name, which holds because the names passed are
        // string literals.
        auto form = [this](const char* name) {
            return [this, name](QWidget* parent) -> QWidget* {
                return new TestForm(QString::fromLatin1(name), journal, parent);
            };
        };
        auto dialog = [this](const char* name) {
            return [this, name](QWidget* parent) -> QWidget* {
                return new TestDialog(QString::fromLatin1(name), journal, parent);
            };
        };
        floorpad::FloorForms& forms = terminal->forms();
        forms.provide(FloorForm::WaiterList, form("frmLstMesero"));
        forms.provide(FloorForm::CentreForm, form("frmCConsumo"));
        forms.provide(FloorForm::TableService, form("frmTableService"));
        forms.provide(FloorForm::OrderDialog, form("dlgComanda"));
        forms.provide(FloorForm::ShiftChange, form("dlgCambiarTurno"));
        forms.provide(FloorForm::Options, dialog("frmOpt"));
        forms.provide(FloorForm::Configuration, dialog("dlgConfig"));
    }
    // Started with the stand-in forms, logged in, the waiter list on screen.
    void atTheWaiterList()
    {
        SetUpTerminal();
        terminal->IrAListaMeseros();
        settle();
        ASSERT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
        // Drops what the log-in and the first showing recorded, so a test sees only the calls it
        // causes itself.
        journal.calls.clear();
    }
    void SetUpTerminal()
    {
        // The forms exist before the log-in shows the centre form.
        QString output;
        QTextStream out(&output);
        app->setProgram(nullptr);
        // Installs the terminal and calls Main() separately, because the factories must be in
        // place between the two: the log-in run by Main() already shows the centre form.
        terminal = floorpad::WaiterTerminal::install(*app);
        provideForms();
        app->scriptHostLoader = [](pos::PosApplication& a) { return a.InitScriptHost(); };
        // The test's database has no ticket series: the log-in asks for one
        // in the configuration. The terminal has no returns series and says
        // nothing about it.
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Por favor seleccione la serie predeterminada para la creación de tickets."));
        // Both answers are queued before Main(), since the message and the dialog come up while it
        // runs. The allConsumed() checks below prove that each really appeared.
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [](QDialog&) { return int(QDialog::Accepted); });
        app->Main(QStringLiteral("Meseros/admin/admin"));
        settle();
        ASSERT_TRUE(messages.allConsumed());
        ASSERT_TRUE(dialogs.allConsumed());
        // The log-in has already shown messages. Later tests count from this number, so that one
        // new message is seenAtStart + 1.
        seenAtStart = int(messages.messagesSeen().size());
    }
    static void settle()
    {
        // processEvents() alone does not carry out deleteLater() outside a running event loop, so
        // the deferred deletes are sent by hand. Several rounds are made because handling one
        // event may post others.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void typeOnCommandLine(const QString& text)
    {
        QLineEdit* line = app->keyboardForm()->txtCmd();
        // The text is set in one go and only the Return key is simulated, so a test exercises the
        // handling of a finished line and not of single keys.
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    }

    // Null until startTerminal() or SetUpTerminal() has run; a test that uses it must call one of
    // them first.
    floorpad::WaiterTerminal* terminal = nullptr;
    int seenAtStart = 0;
    Journal journal;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

TEST_F(WaiterTerminalDbTest, TheTerminalStartsOnTheLogInFormUnderItsOwnCaptionWithItsSettingsRead)
{
    settings::NodeVars node;
    // Written before the start, because the settings are read while the terminal starts. 16.5 is
    // rounded to the even 16.
    node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT211"), QStringLiteral(" 16.5"));
    node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre"), QStringLiteral("1"));
    startTerminal(QStringLiteral("Meseros/"));
    ASSERT_TRUE(logInShown());
    // The title setting was not written, so the session has its default, while the window caption
    // is a text of its own and does not follow that setting.
    EXPECT_EQ(app->MainForm()->windowTitle(), QStringLiteral("Terminal de meseros"));
    EXPECT_TRUE(app->DataAccess()->isOpen());
    EXPECT_TRUE(app->gReportCnn()->isOpen());
    EXPECT_EQ(terminal->session().idleLimit, 16);
    EXPECT_EQ(terminal->session().title, QStringLiteral("Tolvena Prime"));
    EXPECT_TRUE(terminal->session().soloCadenaLibre);
    EXPECT_TRUE(terminal->session().acceptsTypedText);
    EXPECT_FALSE(app->gModalDialogOpen);
    ASSERT_NE(terminal->mouseWatcher(), nullptr);
    EXPECT_TRUE(terminal->mouseWatcher()->watching());
    // No command registry and no after-sale hook on the waiter terminal.
    app->MainForm()->AddSysCommand(QStringLiteral("COBRAR"), QStringLiteral("Cobrar"), QString(), false, 0);
    // An empty program name shows that the command just added was not registered.
    EXPECT_EQ(app->MainForm()->FindProgramByCommand(QStringLiteral("COBRAR")), QString());
}

TEST_F(WaiterTerminalDbTest, AConnectionThatFailsShowsItsMessageAndNoLogInForm)
{
    struct
    {
        const char* what;
        bool reportFails;
        const char* message;
    } cases[] = {
        {"the data connection", false, "No se pudo establecer la conexión."},
        {"the report connection", true, "No se pudo establecer la conexión local para reportes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new application for each case, so that no connection opened or window shown by the
        // previous case counts. The quit hook has to be set again on each new one.
        app = std::make_unique<pos::PosApplication>();
        app->quit = [this] { ++quits; };
        if (c.reportFails)
            app->setReportOpener([](db::Connection&, const db::ConnectionInfo&) { return false; });
        else
            writeUnreachableConnection(QStringLiteral("Lejos"));
        // A script of its own for each case, so that the count of exactly one message does not
        // include the case before.
        ScriptedMessages seen;
        seen.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        startTerminal(QString::fromUtf8(c.reportFails ? "Meseros/" : "Lejos/"));
        ASSERT_EQ(seen.messagesSeen().size(), 1);
        EXPECT_EQ(seen.messagesSeen().at(0).text, QString::fromUtf8(c.message));
        EXPECT_EQ(seen.messagesSeen().at(0).icon, ui::Icon::Critical);
        EXPECT_FALSE(logInShown());
        EXPECT_TRUE(app->MainForm()->isVisible());
        // The data connection is opened first: when only the report connection fails, the data
        // connection is already open and stays so.
        EXPECT_EQ(app->DataAccess()->isOpen(), c.reportFails);
    }
}

TEST_F(WaiterTerminalDbTest, TheLogInLoadsTheSaleSettingsAndShowsTheCentreFormThenItsConfirmationTheWaiterList)
{
    SetUpTerminal();
    EXPECT_FALSE(logInShown());
    EXPECT_TRUE(terminal->forms().visible(FloorForm::CentreForm));
    EXPECT_FALSE(terminal->forms().loaded(FloorForm::WaiterList));
    terminal->IrAListaMeseros();
    EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    // Only the list: nothing is closed.
    EXPECT_EQ(journal.calls, QStringList());
    EXPECT_EQ(quits, 0);
}

TEST_F(WaiterTerminalDbTest, TypedTextIdentifiesOnlyWhileTheWaiterListIsOnScreen)
{
    SetUpTerminal();
    // The centre form is up: nobody is identified.
    typeOnCommandLine(QStringLiteral("+011234"));
    EXPECT_EQ(journal.calls, QStringList());
    terminal->IrAListaMeseros();
    struct
    {
        const char* typed;
        QStringList calls;
    } cases[] = {
        {"+011234+01", {QStringLiteral("frmLstMesero.Comando:1234 [lista]")}},
        {"a+01b", {QStringLiteral("frmLstMesero.Comando:a+01b [lista]")}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        journal.calls.clear();
        // A count of 7 makes a restart visible: identification brings it to 0, and blank text must
        // leave it at 7.
        terminal->session().idleCounter = 7;
        typeOnCommandLine(QString::fromUtf8(c.typed));
        EXPECT_EQ(journal.calls, c.calls);
        EXPECT_EQ(terminal->session().idleCounter, c.calls.isEmpty() ? 7 : 0);
        // The command line is emptied in every case, even for the blank text that reaches no form.
        EXPECT_EQ(app->keyboardForm()->txtCmd()->text(), QString());
    }
}

TEST_F(WaiterTerminalDbTest, DeviceDataWithTheIdentificationMarkReachesTheWaiterListWithThePrefixAndSuffix)
{
    atTheWaiterList();
    struct
    {
        const char* data;
        bool used;
        QStringList calls;
    } cases[] = {
        {">01:1234", true, {QStringLiteral("frmLstMesero.Comando:1234 [lista]")}},
        {">01:", true, {QStringLiteral("frmLstMesero.Comando: [lista]")}},
        {"X01:1", false, {}},
        {">01", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        journal.calls.clear();
        // The prefix "+01" is taken off again as typed text's mark.
        EXPECT_EQ(terminal->ManejadorCustomEvent(QString::fromUtf8(c.data), QStringLiteral("+01"), QString()), c.used);
        settle();
        EXPECT_EQ(journal.calls, c.calls);
    }
}

TEST_F(WaiterTerminalDbTest, TheIdleTimeOutReturnsToTheListAfterUnlockingAndClosingTheOrderAndTheTables)
{
    atTheWaiterList();
    terminal->AbrirServicioMesas();
    settle();
    // The waiter list goes last, without its exit question, once the tables
    // are ready.
    EXPECT_EQ(journal.calls.join(QLatin1Char('|')).toStdString(),
              QStringLiteral("frmTableService.Init [lista]|frmOpt.Configurar|frmTableService.ZonasCount [lista]|"
                             "frmTableService.MostrarLista [lista]|frmLstMesero.NoBusy [lista]|frmLstMesero.unloaded")
                  .toStdString());
    terminal->forms().show(FloorForm::OrderDialog);
    terminal->session().idleLimit = 15;
    // Restarts the count, so that the ticks below are counted from a known 0.
    terminal->session().activity();
    journal.calls.clear();
    int returnedAt = 0;
    for (int tick = 1; tick <= 30 && !returnedAt; ++tick) {
        if (tick == 10)
            QTest::mouseMove(app->MainForm(), QPoint(100, 100));
        terminal->TickInactividad();
        // The list was unloaded when the tables opened, so its being visible again marks the tick
        // of the return.
        if (terminal->forms().visible(FloorForm::WaiterList))
            returnedAt = tick;
    }
    // The pointer movement before tick 10 started the count again: tick 10
    // is the first after it, the return comes on the 16th.
    EXPECT_EQ(returnedAt, 25);
    // The order is unlocked before it is closed, and the tables close after it. All three calls
    // carry "[lista]", so the list is already on screen by then.
    EXPECT_EQ(journal.calls,
              (QStringList{QStringLiteral("dlgComanda.UnlockVenta [lista]"), QStringLiteral("dlgComanda.CloseForm [lista]"),
                           QStringLiteral("frmTableService.CloseForm [lista]")}));
    // A key below 1 means no waiter is chosen, which is what the end-of-shift message below
    // depends on.
    EXPECT_LT(terminal->gWaiter().keyValue(), 1);

    // Right after it, "Terminar turno" finds no waiter.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione el mesero que desea terminar el turno."));
    terminal->TerminarTurno();
    ASSERT_EQ(messages.messagesSeen().size(), seenAtStart + 1);
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
    EXPECT_FALSE(terminal->forms().loaded(FloorForm::ShiftChange));
}

TEST_F(WaiterTerminalDbTest, WhileTheOptionsOrTheConfigurationAreOpenTheTimeOutNeverFires)
{
    atTheWaiterList();
    // With a limit of 2 an unpaused count would return on the third tick, so 50 ticks inside each
    // dialog leave no doubt that the pause works.
    terminal->session().idleLimit = 2;
    // Changed while the list is already loaded, so the label can show the new title only if the
    // terminal refreshes it after a dialog.
    terminal->session().title = QStringLiteral("Terraza");
    int ticksInside = 0;
    for (const char* name : {"frmOpt", "dlgConfig"}) {
        SCOPED_TRACE(name);
        // The handler runs while the dialog counts as open, which is the only time the pause flag
        // can be seen set. Once the dialog call is over, the flag must be off again.
        dialogs.expectDialog(QString::fromLatin1(name), [&](QDialog&) {
            EXPECT_TRUE(app->gModalDialogOpen);
            for (int i = 0; i < 50; ++i, ++ticksInside)
                terminal->TickInactividad();
            EXPECT_LE(terminal->session().idleCounter, 1);
            return int(QDialog::Accepted);
        });
        if (QLatin1String(name) == QLatin1String("frmOpt"))
            terminal->MostrarOpciones();
        else
            terminal->MostrarConfiguracion();
        EXPECT_FALSE(app->gModalDialogOpen);
    }
    EXPECT_EQ(ticksInside, 100);
    EXPECT_EQ(journal.calls, QStringList{QStringLiteral("frmOpt.Configurar")});
    // The configuration may have changed the title: the list shows it.
    auto* title = terminal->forms().loaded(FloorForm::WaiterList)->findChild<QLabel*>(QStringLiteral("lblMensaje"));
    EXPECT_EQ(title->text(), QStringLiteral("Terraza"));
}

TEST_F(WaiterTerminalDbTest, ClosingTheMainWindowEndsTheProgramWithoutTheExitQuestionAndUnloadsEveryForm)
{
    atTheWaiterList();
    terminal->forms().show(FloorForm::OrderDialog);
    terminal->forms().show(FloorForm::TableService);
    journal.calls.clear();
    app->MainForm()->close();
    settle();
    EXPECT_EQ(quits, 1);
    // The list was still visible when it got NoBusy, so that call comes before it is taken down.
    // The order in which the forms are unloaded is not fixed by this test.
    EXPECT_TRUE(journal.calls.contains(QStringLiteral("frmLstMesero.NoBusy [lista]")));
    // The centre form is in the list too: it was shown by the log-in and remains loaded behind the
    // others until the program ends.
    for (const char* form : {"frmLstMesero", "dlgComanda", "frmTableService", "frmCConsumo"})
        EXPECT_TRUE(journal.calls.contains(QString::fromLatin1(form) + QStringLiteral(".unloaded"))) << form;
    EXPECT_FALSE(app->MainForm()->isVisible());
    // No message beyond those of the log-in, so no exit question was asked.
    EXPECT_EQ(messages.messagesSeen().size(), seenAtStart);
}

TEST_F(WaiterTerminalDbTest, NoTicketSeriesAsksForOneInTheConfigurationThatMustEndWithOne)
{
    SetUpTerminal();
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Por favor seleccione la serie predeterminada para la creación de tickets."));
    bool required = false;
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog& d) {
        // The property is read inside the handler, while the dialog exists. It is looked up by
        // name, so a real configuration form must offer it under the same one.
        required = d.property("SerieObligatoria").toBool();
        return int(QDialog::Accepted);
    });
    terminal->ValidarSerieTickets();
    settle();
    ASSERT_EQ(messages.messagesSeen().size(), seenAtStart + 1);
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
    EXPECT_TRUE(required);
    EXPECT_EQ(quits, 0);
}

} // namespace
