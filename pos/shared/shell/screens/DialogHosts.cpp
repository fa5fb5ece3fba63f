/*
 * Fills the hosts of the order, order-editing and free-notes dialogs from the application object.
 * Objects and settings are read when a host is made, while the callbacks ask the application or
 * the sale logic at each call. The callbacks hold references and pointers to those two, so both
 * must outlive the host and whatever copies it.
 */
#include "pos/shared/shell/screens/DialogHosts.h"

#include "pos/shared/printing/mdlOutPut.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/salesrules/LBVenta.h"
#include "libs/rulecore/cActions.h"
#include "libs/backtools/cFunctions.h"

namespace pos {

OrderDialogHost orderDialogHost(PosApplication& app)
{
    OrderDialogHost host;
    host.connection = app.DataAccess();
    host.rules = app.gBLogic();
    host.users = app.gUM();
    host.salesRules = app.gAppLogic()->LBVenta();
    // The address of the application's flag, not its value: the dialog and the main window work on
    // the same one.
    host.keepCommandFocus = &app.gKeepCommandFocus;
    // These two are copies; a setting changed later does not reach a host already made.
    host.percentMethod = app.gAppLogic()->Settings.gPercentMethod;
    host.moneyDecimals = app.gAppLogic()->Settings.gMoneyDecimals;
    // Asked at each call, so a change of the log's mode counts at once.
    host.debugMode = [&app] { return app.log().mode(); };
    host.debugLog = [&app](const QString& line) { app.DebugLogLine(line); };
    host.writeLog = [&app](const QString& line) { app.WriteLog(line); };
    host.reconnect = [&app] { return app.Reconnect(); };
    host.setKeyboardTarget = [&app](QWidget* target, bool password) { app.SetKeyboardTarget(target, password); };
    host.endProgram = [&app] { app.TerminarAplicacion(); };
    host.showOnPole = [&app](const QString& item, Currency amount) { app.MostrarEnDisplay(item, amount); };
    // Comes last, so that the program's hook finds the host filled and can replace any of it.
    app.program().orderDialogSetup(host);
    return host;
}

OrderEditHost orderEditHost(PosApplication& app)
{
    OrderEditHost host;
    cAppLogic* logic = app.gAppLogic();
    // A reference into the host: what is set through `s` is already in place when the host is
    // returned. The callbacks capture `app` or `logic`, never the host itself, which is local
    // here.
    OrderEditing::Setup& s = host.logic;
    s.connection = app.DataAccess();
    s.rules = app.gBLogic();
    s.moneyFormat = logic->Settings.gMoneyFormat;
    s.moneyDecimals = logic->Settings.gMoneyDecimals;
    s.warehouse = logic->sale.warehouse;
    s.addCancelTxt = [logic](qint64 sale, qint64 order, const QString& notes, const QString& detail) {
        return logic->AddCancelTxt(sale, order, notes, detail, false);
    };
    s.printCancelledOrder = [&app](qint64 order) { app.output().PrintCancelledOrder(int(order)); };
    s.printCancelledOrderLine = [&app](qint64 order, const QString& lines, const QString& changes) {
        app.output().PrintCancelledOrderLine(int(order), lines, changes);
    };
    s.printModifiedOrderLine = [&app](qint64 order, const QString& lines, const QString& changes) {
        app.output().PrintModifiedOrderLine(int(order), lines, changes);
    };
    // Locking and unlocking go to the sale logic; the dialog's host gets the same unlocking below,
    // so both release a sale in the same way.
    s.lockSale = [logic](qint64 sale) { return logic->BloquearVenta(sale); };
    s.unlockSale = [logic](qint64 sale) { return logic->DesbloquearVenta(sale); };
    host.notesRequired = logic->Settings.gNotesRequired;
    host.keepCommandFocus = &app.gKeepCommandFocus;
    host.modalDialogOpen = &app.gModalDialogOpen;
    // The program's hooks are looked up at each call, not kept from the time the host was made.
    host.validarAutorizacion = [&app](const QString& word) { return app.program().ValidarAutorizacion(word); };
    host.permiteMoverA = [&app](qint64 sale) { return app.program().PermiteMoverA(sale); };
    host.setAmount = [&app](double start, const QString& title) {
        // The amount helper exists only once the business objects are set up; until then the
        // answer is -1.
        return app.gCFunctions() ? app.gCFunctions()->SetAmount(start, title) : -1.0;
    };
    host.setKeyboardTarget = [&app](QWidget* target, bool password) { app.SetKeyboardTarget(target, password); };
    host.unlockSale = [logic](qint64 sale) { return logic->DesbloquearVenta(sale); };
    host.cancelAccount = cancelWholeAccount(*logic);
    // Read when asked, so it gives the text of the latest failure, not the one present when the
    // host was made.
    host.lastError = [logic] { return logic->LastErrDescrip; };
    return host;
}

dlgNotasLibres::Services freeNotesServices(PosApplication& app)
{
    dlgNotasLibres::Services services;
    services.DataAccess = app.DataAccess();
    services.gUM = app.gUM();
    // The note is printed through the program's output object, which is fetched at the time of
    // printing; the centre is narrowed to the int it takes.
    services.PrintFreeNotes = [&app](qint64 centre, const QString& table, const QString& waiter, const QString& note) {
        app.output().PrintFreeNotes(int(centre), table, waiter, note);
    };
    return services;
}

} // namespace pos
