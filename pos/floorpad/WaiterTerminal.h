#pragma once

#include "pos/floorpad/FloorForms.h"
#include "pos/floorpad/WaiterSession.h"
#include "pos/floorpad/options/TerminalCommands.h"
#include "pos/floorpad/waiters/WaiterRights.h"
#include "pos/floorpad/waiters/WaiterTerminalHooks.h"

#include "pos/shared/shell/screens/ProgramHooks.h"

#include "framework/entities/Entities.h"
#include "framework/widgets/Pointerwatch.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace pos { class PosApplication; }

namespace floorpad {

class FloorTableService;

// The waiter terminal on top of the shared start-up: the terminal settings
// and the script's "evAlIniciar" once the connections are open, the sale
// settings after the log-in, then the consumption-centre form, the waiter
// list and the accepted waiter's tables; the idle time-out back to the
// waiter list; the identification text typed on the keyboard or sent by a
// device; the orderly end. There is no cash session, no log-in hook, no
// after-sale hook and no command registry.
//
// The forms it shows are the program's shared instances in forms(): the
// consumption-centre choice and the waiter list (which reach the terminal
// through WaiterTerminalHooks only), and the forms later parts of the
// program provide. The current waiter is the one gWaiter of waiters(),
// replaced by no waiter whenever the terminal returns to the waiter list
// (reach it through gWaiter() each time, never keep it).
class WaiterTerminal : public QObject, public pos::ProgramHooks, public TerminalCommands
{
    Q_OBJECT
public:
    explicit WaiterTerminal(pos::PosApplication& app);
    ~WaiterTerminal() override;

    // Makes the terminal the program's own part of the shared start-up;
    // owned by the program.
    static WaiterTerminal* install(pos::PosApplication& app);

    WaiterSession& session() { return m_session; }
    FloorForms& forms() { return m_forms; }
    entities::Agente& gWaiter() { return m_waiters.gWaiter().row(); }
    // The consumption centre the start-up command line names (0 for none);
    // only the number is kept of the line, never its text.
    void setCommandLine(const QString& commandLine) { m_cmdCentre = commandLineCentre(commandLine); }
    // The main window's pointer watcher (nullptr before the window loads).
    widgets::Pointerwatch* mouseWatcher() const { return m_watcher; }

    // --- the shared road, the waiter terminal's way ------------------------
    // Caption "Terminal de meseros"; the pointer watcher, whose every
    // movement restarts the idle count.
    void MainWindowLoad(pos::frmMain& window) override;
    // The number-pad-only switch, then CargarConfiguracionTerminal; once.
    // A log-in and a centre named on the command line reach the waiter
    // list before the start-up reads them: the list reads them first then.
    void CargarConfiguracion() override;
    // The sale settings, then the consumption-centre form; a failure ends
    // the program after saying why.
    void LoadConfig() override;
    void ProcesarTextoTeclado(QString& text) override;
    // Runs the text through the keyboard window's command processing.
    void Execute(const QString& text) override;
    // Data that begins with ">01:" is identification input: the rest, with
    // the control's prefix and suffix, goes to the main window's Execute.
    bool ManejadorCustomEvent(const QString& data, const QString& prefix, const QString& suffix) override;
    bool keepsCommands() const override { return false; }
    bool raisesAfterSaleHook() const override { return false; }
    // The waiter list goes without its exit question, then DescargarFormas.
    void closeProgramForms() override;
    // The order dialog's idle watch, its one-attempt confirmation and its
    // window release (orders/WaiterOrders).
    void orderDialogSetup(pos::OrderDialogHost& host) override;
    // The current waiter's permission of the group "tmCambiar".
    bool ValidarAutorizacion(const QString& action) override;
    // Lines move only into an account the current waiter may order on.
    bool PermiteMoverA(qint64 sale) override;

    // The terminal settings (title, identification mode, idle limit) and
    // the script's "evAlIniciar"; typed text is accepted afterwards.
    void CargarConfiguracionTerminal();
    // No usable default ticket series: asks for one in the configuration
    // (right QJ1-20-10-006), or ends the program.
    void ValidarSerieTickets();

    // --- what the centre form and the waiter list ask of the terminal -------
    pos::PosApplication& app() override { return m_app; }
    WaiterRights& waiters() override { return m_waiters; }
    entities::CConsumo& gCashRegister() override { return m_cashRegister; }
    QString programTitle() const override;
    QString terminalTitle() const override { return m_session.title; }
    int identificationMode() const override { return m_session.identificationMode; }
    bool soloCadenaLibre() const override { return m_session.soloCadenaLibre; }
    qint64 gCmdCentre() const override { return m_cmdCentre; }
    // The chosen centre becomes the sale logic's centre, with its price level.
    bool LoadCentrePriceLevel() override;
    void UnloadLogInForms() override;
    // Runs the command on the options panel's shared instance (loaded,
    // never shown).
    void EjecutarComandoTeclado(const QString& command) override;
    void setTypedTextAccepted(bool accepted) override { m_session.acceptsTypedText = accepted; }

    // --- the session routines ----------------------------------------------
    void IrAListaMeseros() override;
    // The waiter list on screen (current waiter cleared), then, unless
    // kept, the order dialog (its sale unlocked) and the table screen close.
    // A shift change still open closes without moving anything.
    void MostrarListaMeseros(bool keepTableScreen, bool keepOrderDialog) override;
    void MostrarCentrosConsumo();
    // The accepted waiter's tables: the table screen, ready for him (the
    // list view when the plan has no zones); the waiter list goes.
    void AbrirServicioMesas() override;
    void SalirServicioMesas(bool keepTableScreen);
    // One second of the idle count (the table screen's and the order
    // dialog's timers); at the limit, back to the waiter list.
    void TickInactividad();
    void TerminarTurno() override;
    // Only for a user with the configuration right (QJ1-20-10-006).
    void MostrarConfiguracion() override;
    void setTerminalTitle(const QString& title) override { m_session.title = title; }
    void MostrarOpciones() override;
    // The orderly end of the program; every way out reaches it.
    void TerminarAplicacion() override;
    void DescargarFormas();
    void GuardarVentanaHook(QWidget* form);
    void LiberarVentanaHook();
    QWidget* registeredWindow() const { return m_registered; }

private:
    // Shows a new instance of a dialog modally with the idle pause on.
    void runPaused(QWidget* form);
    // The waiter list goes at once, without its exit question.
    void unloadWaiterList();

    pos::PosApplication& m_app;
    WaiterSession m_session;
    bool m_configured = false;
    FloorForms m_forms;
    WaiterRights m_waiters;
    entities::CConsumo m_cashRegister;
    qint64 m_cmdCentre = 0;
    QPointer<widgets::Pointerwatch> m_watcher;
    // The registered table screen: bookkeeping only, nothing is attached to it.
    QPointer<QWidget> m_registered;
    FloorTableService* m_tables = nullptr;
};

} // namespace floorpad
