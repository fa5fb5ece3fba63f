#pragma once

#include "pos/floorpad/waiters/tests/WaiterRows.h"

#include "pos/floorpad/waiters/WaiterRights.h"
#include "pos/floorpad/waiters/WaiterTerminalHooks.h"
#include "pos/floorpad/waiters/frmCConsumo.h"
#include "pos/floorpad/waiters/frmLstMesero.h"

#include "pos/shared/tests/PosTestSupport.h"

#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "framework/settings/NodeVars.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

// A small waiter terminal for the forms: it shows the centre choice and the
// waiter list as the program does and records what they hand over to.
class TestTerminal final : public floorpad::WaiterTerminalHooks
{
public:
    explicit TestTerminal(pos::PosApplication& application) : m_app(application), m_waiters(application) {}

    pos::PosApplication& app() override { return m_app; }
    floorpad::WaiterRights& waiters() override { return m_waiters; }
    entities::CConsumo& gCashRegister() override { return m_centre; }
    QString programTitle() const override { return QStringLiteral("Terminal de meseros"); }
    QString terminalTitle() const override { return QStringLiteral("Tolvena Prime"); }
    int identificationMode() const override { return mode; }
    bool soloCadenaLibre() const override { return padOnly; }
    qint64 gCmdCentre() const override { return floorpad::commandLineCentre(commandLine); }
    // Reads the price level of the centre now in gCashRegister; Terraza, for instance, gives 2.
    // With priceLevelReadable false it reports failure and leaves priceLevel as it was, which lets
    // a test play a failed read. A query without a result sets 0 and also reports failure.
    bool LoadCentrePriceLevel() override
    {
        if (!priceLevelReadable)
            return false;
        const std::optional<QVariant> level = m_app.DataAccess()->scalar(
            QStringLiteral("SELECT Precio FROM CConsumo WHERE Sys_PK = ?"), {m_centre.keyValue()});
        priceLevel = level ? level->toLongLong() : 0;
        return level.has_value();
    }
    void UnloadLogInForms() override { ++logInFormsUnloaded; }
    // Every call makes a new form without a parent, and list then points to the newest one. Load
    // comes after the assignment, so hooks called while loading already find the form in list.
    void IrAListaMeseros() override
    {
        ++waiterListsShown;
        list = new floorpad::frmLstMesero(*this);
        list->Load();
    }
    // The key and the flag are copied at the moment of the call, so a test can tell that the
    // waiter and his captain flag were set before his tables opened, whatever is loaded later.
    void AbrirServicioMesas() override
    {
        tablesOpenedFor << m_waiters.gWaiter().Key();
        captainFlags << m_waiters.gCapitan();
    }
    // NoBusy lets the list close without its exit question. The list may be absent, as when the
    // program ends from the centre choice.
    void TerminarAplicacion() override
    {
        ++ends;
        if (list)
            list->NoBusy();
    }
    void MostrarOpciones() override { ++optionsShown; }
    void EjecutarComandoTeclado(const QString& command) override { commands << command; }
    void setTypedTextAccepted(bool accepted) override { typedTextAccepted = accepted; }

    void MostrarCentrosConsumo()
    {
        centres = new floorpad::frmCConsumo(*this);
        centres->Load();
    }

    // These fields are what the hooks answer with; a test changes them before it opens the form
    // concerned.
    int mode = 0;
    bool padOnly = false;
    QString commandLine;
    qint64 priceLevel = 0;
    bool priceLevelReadable = true;
    int logInFormsUnloaded = 0;
    int waiterListsShown = 0;
    QList<qint64> tablesOpenedFor;
    QList<bool> captainFlags;
    int ends = 0;
    int optionsShown = 0;
    QStringList commands;
    bool typedTextAccepted = false;
    // A QPointer turns null when its form is deleted, so a test can see that a form has gone, and
    // deleting it again in TearDown does nothing.
    QPointer<floorpad::frmCConsumo> centres;
    QPointer<floorpad::frmLstMesero> list;

private:
    pos::PosApplication& m_app;
    floorpad::WaiterRights m_waiters;
    entities::CConsumo m_centre;
};

// The waiter terminal's forms on the test's database, after a log-in as
// "admin" through the program's own start-up. Waiters of the test:
//   Agente 11 "M11" "Ana" (captain), 12 "M12" "Beto", 13 "M13" "Carla";
// centres 1 "Terraza" (warehouse 3, price level 2), 2 "Bar" (warehouse 2),
// 3 "Salón" (warehouse 3, price level 3), 4 "Antiguo" (warehouse 3,
// disabled).
class WaiterFormsDbTest : public pos_test::PosAppDbTest
{
protected:
    void SetUp() override
    {
        PosAppDbTest::SetUp();
        // A fatal failure in the base SetUp returns only from there, so this check keeps the
        // inserts from running on a fixture that was not set up.
        if (HasFatalFailure())
            return;
        exec("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (2, 'A2', 'Dos'), (3, 'A3', 'Tres')");
        exec("INSERT INTO CConsumo (Sys_PK, Descripcion, IAlmacen, Precio, uf_inhabilitado) VALUES "
             "(1, 'Terraza', 3, 2, 0), (2, 'Bar', 2, 1, 0), (3, 'Salón', 3, 3, 0), (4, 'Antiguo', 3, 1, 1)");
        exec("INSERT INTO Agente (Sys_PK, Codigo, Nombre, uf_Capitan) VALUES (11, 'M11', 'Ana', 1), "
             "(12, 'M12', 'Beto', 0), (13, 'M13', 'Carla', 0)");
        // "Mesas" is the connection that startTerminal names in its command line.
        writeConnections({QStringLiteral("Mesas")});
    }
    void TearDown() override
    {
        // The forms go before the terminal they call.
        if (terminal) {
            delete terminal->list.data();
            delete terminal->centres.data();
        }
        // The terminal holds a reference to the application of the base fixture, so it goes before
        // the base is torn down.
        terminal.reset();
        PosAppDbTest::TearDown();
    }

    // The program started with "/Mesas/admin/admin" and what follows.
    void startTerminal(const QString& rest = {})
    {
        // With "/3" as rest the line becomes "/Mesas/admin/admin/3", and its fourth part makes
        // gCmdCentre answer 3.
        const QString line = QStringLiteral("/Mesas/admin/admin") + rest;
        terminal = std::make_unique<TestTerminal>(*app);
        terminal->commandLine = line;
        start(line);
        // These assertions leave only startTerminal, not the test that called it.
        ASSERT_NE(app->DataAccess(), nullptr);
        ASSERT_NE(app->NodeVars(), nullptr);
        ASSERT_EQ(app->loadConfigCount(), 1) << "logged in";
    }

    void exec(const char* sql, const QVariantList& values = {}) { waiter_rows::exec(cnn(), sql, values); }
    QString stored(const QString& text) { return waiter_rows::stored(cnn(), text); }
    void identify(qint64 waiter, const QString& password, const QString& text)
    {
        waiter_rows::identify(cnn(), waiter, password, text);
    }
    void setting(const QString& application, const QString& section, const QString& key, const QString& value)
    {
        // Needs the NodeVars that startTerminal checks for, so call that first.
        ASSERT_TRUE(app->NodeVars()->Set(application, section, key, value));
    }
    // Deleted forms go now.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Empty until startTerminal runs, which is why TearDown tests it.
    std::unique_ptr<TestTerminal> terminal;
};
