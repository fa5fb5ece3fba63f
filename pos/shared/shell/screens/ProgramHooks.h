#pragma once

#include <QString>

namespace pos {

class frmMain;
struct OrderDialogHost;

// What a POS program does its own way on the road both programs share: the
// shared start-up, main window, keyboard window and script host call these
// at the points where the cashier program and the waiter terminal differ.
// Each program installs one (PosApplication::setProgram); a member it does
// not override keeps the shared behaviour.
class ProgramHooks
{
public:
    virtual ~ProgramHooks() = default;

    // The main window was created (its caption, what it watches).
    virtual void MainWindowLoad(frmMain& window) { (void)window; }
    // Once both connections are open and the objects wired, with the log-in
    // form already waiting on screen: the program's start-up settings and
    // the script's "evAlIniciar".
    virtual void CargarConfiguracion() {}
    // After a successful log-in: what the program does next.
    virtual void LoadConfig() {}
    // Text that reached the keyboard window's command processing (typed on
    // its command line, or handed to the main window's Execute). The
    // routine may change the caller's text.
    virtual void ProcesarTextoTeclado(QString& text) { (void)text; }
    // Text a device hands to the main window's Execute. The cashier program
    // has no use for it.
    virtual void Execute(const QString& text) { (void)text; }
    // The data of an event of a control the script created, before the
    // script's "evAXInput" hears of it: true when the program used the data
    // itself (the script is then not called).
    virtual bool ManejadorCustomEvent(const QString& data, const QString& prefix, const QString& suffix)
    {
        (void)data;
        (void)prefix;
        (void)suffix;
        return false;
    }
    // The main window keeps the commands the script registers.
    virtual bool keepsCommands() const { return true; }
    // The script's after-sale hook "evAlProcesarVenta" runs after a charge.
    virtual bool raisesAfterSaleHook() const { return true; }
    // What the program closes itself when it ends, before the shared end
    // (every way out of the program reaches it once).
    virtual void closeProgramForms() {}
    // The program's own part of an order dialog about to be made (its idle
    // watch, how a confirmation ends); the shared host is left as it is.
    virtual void orderDialogSetup(OrderDialogHost& host) { (void)host; }
    // Asked at the start of every change the order-editing and the
    // cancellation dialogs make, with the change's word ("Quitar",
    // "Cambiar", "Mas", "Menos", "Mover", "Todo"): false refuses it, after
    // the check has told the user why. Every change may run by default.
    virtual bool ValidarAutorizacion(const QString& action)
    {
        (void)action;
        return true;
    }
    // Asked before the order-editing dialog moves lines into the open
    // account `sale`: false refuses it, after telling the user why. Any
    // account may take them by default.
    virtual bool PermiteMoverA(qint64 sale)
    {
        (void)sale;
        return true;
    }
};

} // namespace pos
