#pragma once

#include <QString>

namespace entities { class CConsumo; }
namespace pos { class PosApplication; }

namespace floorpad {

class WaiterRights;

// What the consumption-centre choice and the waiter list ask of the waiter
// terminal that hosts them. The program implements it once, over its own
// state, and keeps it alive longer than the forms; the forms never reach the
// program any other way.
//
// How the program uses the forms: MostrarCentrosConsumo makes a frmCConsumo
// and calls its Load (it shows itself, and may confirm at once when the
// command line names a centre); MostrarListaMeseros makes a frmLstMesero,
// calls its Load and switches the typed-text acceptance on; typed text goes
// to its Comando; TerminarAplicacion calls NoBusy on the list and deletes
// both forms (the centre form refuses every other close while it is up).
class WaiterTerminalHooks
{
public:
    virtual ~WaiterTerminalHooks() = default;

    // The program's application object (connection, settings, keyboard,
    // main window, the focus switch gKeepCommandFocus).
    virtual pos::PosApplication& app() = 0;
    // The program's waiters: gWaiter, the captain flag, the permissions.
    virtual WaiterRights& waiters() = 0;
    // The workstation's consumption-centre object (gCashRegister).
    virtual entities::CConsumo& gCashRegister() = 0;

    // --- start-up values ------------------------------------------------
    // The title of the program ("¿Está seguro que desea salir de …?").
    virtual QString programTitle() const = 0;
    // The terminal's title (QJCT208), shown on the waiter list.
    virtual QString terminalTitle() const = 0;
    // The identification mode (QJCT205): 0 none, 1 password, 2 fingerprint
    // reader's text, 3 identification text; any other identifies nobody.
    virtual int identificationMode() const = 0;
    // On (cSoloCadenaLibre): waiters identify only on the number pad.
    virtual bool soloCadenaLibre() const = 0;
    // The consumption centre the start-up command line names (its fourth
    // part as a whole number, when it has two parts or more); 0 for none.
    // commandLineCentre() reads it from the command line's text.
    virtual qint64 gCmdCentre() const = 0;

    // Reads the price level (CConsumo.Precio) of the centre gCashRegister
    // holds into the program-wide price level, and makes the centre the
    // one the sale logic works for; false when it cannot be read.
    virtual bool LoadCentrePriceLevel() = 0;

    // --- what the forms hand over to --------------------------------------
    // After the centre is chosen: the connection chooser and the log-in form
    // go.
    virtual void UnloadLogInForms() = 0;
    // Shows the waiter list (the first time, after the centre is chosen).
    virtual void IrAListaMeseros() = 0;
    // Opens the table-service screen for gWaiter; the waiter list unloads.
    virtual void AbrirServicioMesas() = 0;
    // Ends the program.
    virtual void TerminarAplicacion() = 0;
    // The options panel, and a command of it run from a key ("2"
    // calculator, "3" configuration, "4" ticket search).
    virtual void MostrarOpciones() = 0;
    virtual void EjecutarComandoTeclado(const QString& command) = 0;
    // Whether text typed on the keyboard's command line reaches the waiter
    // list (off while the password panel is up).
    virtual void setTypedTextAccepted(bool accepted) = 0;
};

// The consumption centre a command line names: its fourth part read as a
// whole number, when the line has at least two parts ("/MAIN/juan/pw/3"
// gives 3); 0 otherwise. A leading "/" is dropped, as for the other parts.
qint64 commandLineCentre(const QString& commandLine);

} // namespace floorpad
