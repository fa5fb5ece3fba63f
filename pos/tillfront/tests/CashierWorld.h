/*
 * Runs the cashier program inside the test process, on the sample database, up to a visible log-in
 * form. SetUp prepares the cashier's password, the settings and a saved connection entry, and
 * startProgram then builds the application and installs the shell on it. From there logIn and
 * openSession work the real forms. Tests watch the effects through the recording script, the
 * commands list and the quit counter.
 */
#pragma once

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/frmHome.h"
#include "pos/tillfront/frmSesionCaja.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/shell/screens/frmLogIn.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QJSEngine>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using testing_support::child;

namespace cashier_tests {

// What the test's script records: the start, the log-in hook's values,
// the cash counts, the kitchen orders, the cash-outs and the tickets printed.
const char* const Script = R"(
var iniciado = 0;
function evAlIniciar() { iniciado++; }
var sesion = "";
var arqueos = [];
function evInicioSesion(u, caja, cajero) { sesion = u + "/" + caja + "/" + cajero; }
function Arqueo(k) { arqueos.push(k); }
var ordenes = [];
function ImprimirOrden(k) { ordenes.push(k); }
var egresos = [];
function Egreso(k) { egresos.push(k); }
var canceladas = [];
function ImprimirOrdenCancelada(k) { canceladas.push(k); }
var tickets = [];
function Ticket(k, referencia) { tickets.push(k + " " + referencia); }
)";

// The cashier program on the sample restaurant, from the log-in on.
class WorkdayDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folders.isValid());
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cajero SET ClaveHash = ? WHERE Sys_PK = 1"),
                                  {gatekeep::hashPassword(QStringLiteral("1234"), gatekeep::HashCost::Minimum)}));
        settings::AppVars app;
        app.SetConnection(&cnn());
        ASSERT_TRUE(app.Set(QStringLiteral("gvar_CategoriaCashdrop"), 1));
        ASSERT_TRUE(app.Set(QStringLiteral("gvar_DivisaCashdrop"), 1));
        settings::NodeVars node;
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT113"), QStringLiteral("1")));
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("seriedev"), QStringLiteral("2")));

        // The program finds its database through this file, so the entry has to be saved before
        // startProgram. Its name, "Caja", is the one the command line there gives.
        connreg::ConnectionRegistry registry;
        const QString file = connreg::connectionFilePath(vqruntime::Folders::path(vqruntime::Folder::Data));
        registry.LoadFile(file);
        connreg::ConnectionEntry* entry = registry.NewEntry();
        entry->setName(QStringLiteral("Caja"));
        entry->setGroup(QStringLiteral("Tolvena"));
        entry->setConnectionInfo(database().info());
        ASSERT_TRUE(registry.AddEntry(entry));
        ASSERT_TRUE(registry.SaveFile(file)) << registry.LastError().toStdString();
        startProgram();
    }
    // Starts the program on the test's database, up to the log-in.
    void startProgram()
    {
        pos = std::make_unique<pos::PosApplication>();
        // A quit is only counted, so the test process goes on. This and the script loader are set
        // before Main, which starts the program.
        pos->quit = [this] { ++quits; };
        pos->scriptHostLoader = [](pos::PosApplication& a) {
            return a.scriptHost().addCode(QString::fromLatin1(Script), QStringLiteral("pos.js")).ok;
        };
        shell = tillfront::CashierShell::install(*pos);
        // Commands that reach this hook are recorded and answered with true, so tests can check
        // which ones arrived.
        shell->moreCommands = [this](const QString& c) {
            commands << c;
            return true;
        };
        // The command line names the connection but gives no user, so the program stops at the
        // log-in form.
        pos->Main(QStringLiteral("/Caja/ /"));
        ASSERT_TRUE(pos->logInForm() && pos->logInForm()->isVisible());
    }
    // The program is gone without its normal end (as when it is killed): no
    // form is closed and nothing is asked; then it starts again, up to the
    // log-in, on the same database.
    void restartProgram()
    {
        // The order matters: the application goes first, then the pointer into it is cleared.
        // Objects released with deleteLater wait for an event loop, so they are flushed by hand
        // before a second program is built beside them.
        pos.reset();
        shell = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startProgram();
    }
    void TearDown() override
    {
        // The program is destroyed before the base TearDown because it works on that fixture's
        // database.
        pos.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        RestaurantDatabaseTest::TearDown();
    }

    void logIn(const QString& user)
    {
        pos::frmLogIn* form = pos->logInForm();
        ASSERT_TRUE(form);
        QTest::keyClicks(child<QLineEdit>(*form, "Text1"), user);
        QTest::keyClicks(child<QLineEdit>(*form, "Text2"), user);
        child<widgets::TouchButton>(*form, "cmdAceptar")->click();
        // Lets the work queued by the click run, so that what follows the log-in is in place when
        // the caller looks for it.
        QCoreApplication::processEvents();
    }
    // Logs the user in and opens the first register for the sample cashier.
    void openSession(const QString& user)
    {
        logIn(user);
        tillfront::frmSesionCaja* session = shell->sessionForm();
        ASSERT_TRUE(session);
        auto* cashiers = child<QTreeWidget>(*session, "List2");
        // Only the cashier is picked; the register stays as the form has it. The password typed
        // next is the one SetUp stored for cashier 1, so that cashier must be the first row.
        cashiers->setCurrentItem(cashiers->topLevelItem(0));
        QTest::keyClicks(child<QLineEdit>(*session, "txtPWD"), QStringLiteral("1234"));
        child<widgets::TouchButton>(*session, "cmdAceptar")->click();
    }
    // The texts of a list's rows, columns joined by "/".
    static QStringList rows(QTreeWidget* list)
    {
        // Covers top-level items only; child rows are not listed. A row with the cells "A" and "B"
        // comes out as "A/B".
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
    QString script(const char* expression)
    {
        // The result is always text: an array holding 3 and 4 comes back as "3,4", and an empty
        // one as an empty string.
        return pos->scriptHost().Engine()->evaluate(QString::fromLatin1(expression)).toString();
    }
    // Counts open cuts on all registers, not only on the one a session uses.
    qint64 openCuts() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE Cerrado = 0")).toLongLong(); }

    testing_support::TemporaryFolders folders;
    std::unique_ptr<pos::PosApplication> pos;
    // Set by startProgram and valid only while pos lives; restartProgram replaces it, so a test
    // must not keep its own copy across a restart.
    tillfront::CashierShell* shell = nullptr;
    // Neither this list nor the quit counter is cleared by restartProgram, so both add up over the
    // restarts within a test.
    QStringList commands;
    int quits = 0;
};

} // namespace cashier_tests
