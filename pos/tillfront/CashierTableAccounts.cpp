/*
 * Ties the table-service screen to the cashier program. Button names arrive at Operacion, which
 * offers them to the shared table operations first and then to the cashier's own cases. A charge
 * starts in IniciarCobro, which locks the selected sale, sets up the payment control with its
 * total and shows it. The control's signals then end the charge in paid, courtesy, otherForm or
 * cancelled, and the first three go through the sale logic's payment routines. Of those four, only
 * cancelled releases the lock itself.
 */
#include "pos/tillfront/CashierTableAccounts.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/ChargeControl.h"

#include "pos/shared/shell/screens/DialogHosts.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/tables/screens/TableAccountOperations.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/tables/screens/dlgJoin.h"
#include "pos/shared/tables/screens/dlgSelCuenta.h"
#include "pos/shared/tables/screens/dlgSplit.h"
#include "pos/shared/dialogs/dlgNotasLibres.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/tables/screens/frmTableService.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/vqlbn/vqLBN.h"
#include "framework/widgets/TouchButton.h"
#include "libs/cashdrop/cMainRecoleccion.h"
#include "libs/rulecore/cActions.h"

#include <QDateTime>

#include <exception>

namespace tillfront {

namespace {

// The exception text is read in the local 8-bit encoding and put in brackets after a fixed "Error
// 0", so "disk full" shows as "Error 0 (disk full)".
void runtimeError(QWidget* parent, const std::exception& e, ui::Icon icon)
{
    ui::msgBox(parent, QStringLiteral("Error 0 (") + QString::fromLocal8Bit(e.what()) + QLatin1Char(')'), icon);
}

} // namespace

CashierTableAccounts::~CashierTableAccounts() = default;

// The screen is the QObject parent, so this object is deleted with it and the reference to the
// screen needs no null check. Using this as the context of each connection ends the connections at
// the same time.
CashierTableAccounts::CashierTableAccounts(CashierShell& shell, pos::frmTableService& screen)
    : QObject(&screen), m_shell(shell), m_screen(screen)
{
    setObjectName(QStringLiteral("CashierTableAccounts"));
    fingerkit::ctrCobro* cobro = screen.cobro();
    connect(cobro, &fingerkit::ctrCobro::OnClickOK, this,
            [this](qint32 sale, Currency total, Currency cash, Currency change, const QList<QObject*>& cards, qint32,
                   const QString& reference, const QString& notes, const QDateTime& date) {
                paid(sale, total, cash, change, cards, reference, notes, date);
            });
    connect(cobro, &fingerkit::ctrCobro::OnClickCortesia, this,
            [this](qint32 sale, Currency total, qint32, const QString& reference, const QString& notes,
                   const QDateTime& date) { courtesy(sale, total, reference, notes, date); });
    // The total is dropped here: otherForm works from the sale key and the chosen form alone.
    connect(cobro, &fingerkit::ctrCobro::OnClickOtraForma, this,
            [this](qint32 sale, Currency, int form) { otherForm(sale, form); });
    connect(cobro, &fingerkit::ctrCobro::OnClickCancel, this, [this] { cancelled(); });
    connect(cobro, &fingerkit::ctrCobro::OnCtrlGotFocus, this, [this](QObject* control) {
        // The hook may be unset, so it is tested before the call. A control that is not a widget
        // reaches it as null.
        if (m_screen.host().keyboardTarget)
            m_screen.host().keyboardTarget(qobject_cast<QWidget*>(control));
    });
    // Invoicing without charging is declined by the payment logic itself.
    connect(cobro, &fingerkit::ctrCobro::OnClickOnlyPrintInvoice, this, [this](qint32 sale, Currency total) {
        m_shell.app().gAppLogic()->FacturarSinCobrar(sale, total, m_screen.cobro()->FolioFacturacion(), true);
    });
}

// Keeps one instance per screen by looking for it among the screen's direct children. A second
// instance would connect to the same signals again, and one press of OK would then run paid twice.
CashierTableAccounts& CashierTableAccounts::of(CashierShell& shell, pos::frmTableService& screen)
{
    if (auto* existing = screen.findChild<CashierTableAccounts*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    // The screen owns the new object through its parent, so callers must not delete the returned
    // reference.
    return *new CashierTableAccounts(shell, screen);
}

// Returns true when the button was recognised, whether or not its action went through; false
// leaves the name to the caller. A name the shared operations accept never reaches the cases
// below.
bool CashierTableAccounts::Operacion(const QString& button)
{
    if (pos::TableAccountOperations::of(m_shell.app(), m_screen).Operacion(button))
        return true;
    if (button == QLatin1String("btnArqueo")) {
        m_shell.ImprimirArqueo();
        return true;
    }
    if (button == QLatin1String("btnCorte")) {
        m_shell.RealizarCorte();
        return true;
    }
    if (button == QLatin1String("btnMas")) {
        m_shell.MostrarOcultarOpciones();
        return true;
    }
    if (button == QLatin1String("btnNotasLibres")) {
        NotasLibres();
        return true;
    }
    if (button == QLatin1String("BtnCancelarMesa")) {
        CancelarCuentaMesa();
        return true;
    }
    if (button == QLatin1String("btnCortesia")) {
        Cortesia();
        return true;
    }
    if (button == QLatin1String("BtnCobrar") || button == QLatin1String("btnFacturar")) {
        IniciarCobro(button == QLatin1String("btnFacturar"));
        return true;
    }
    return false;
}

bool CashierTableAccounts::CerrarCuentaMesa()
{
    return pos::TableAccountOperations::of(m_shell.app(), m_screen).CerrarCuentaMesa();
}

bool CashierTableAccounts::ReabrirCuentaMesa()
{
    return pos::TableAccountOperations::of(m_shell.app(), m_screen).ReabrirCuentaMesa();
}

void CashierTableAccounts::AbrirComandaMesa(qint64 saleKey)
{
    qint64 waiter = 0;
    saleKey = m_screen.CuentaParaComandar(saleKey, waiter);
    // The key returned by the screen replaces the one passed in; below 1 there is no account to
    // order for.
    if (saleKey < 1)
        return;
    pos::PosApplication& app = m_shell.app();
    // Made on first use, with the main form as parent, and used again for later orders.
    if (!m_orderDialog)
        m_orderDialog = new pos::dlgComanda(pos::orderDialogHost(app), app.MainForm());
    pos::OrderDialogRequest request;
    request.saleKey = saleKey;
    request.waiter = waiter;
    request.confirm = QString::fromLatin1(pos::sale::ops::SMActualizarCuentaMesa);
    // Hidden only once the dialog has opened; if it fails to open, the table screen stays in view.
    request.cancel = QString::fromLatin1(pos::sale::ops::SMComandaCancelada);
    // The order operations bring the screen back when the dialog ends.
    if (pos::OpenOrderDialog(*app.gAppLogic(), *m_orderDialog, request))
        m_screen.hide();
}

void CashierTableAccounts::UnirMesasSeleccionadas(const QString& first, const QString& second)
{
    pos::TableAccountOperations::of(m_shell.app(), m_screen).UnirMesasSeleccionadas(first, second);
}

void CashierTableAccounts::AgregarPropinaCuenta(Currency amount)
{
    const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
    if (key < 1)
        return;
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    if (rules->AgregarPropina(key, amount)) {
        // The refresh shows the new tip in the account panel.
        m_screen.ActualizarTodo();
        m_screen.CerrarPanelDialogo();
    } else {
        // The error text is read before the unlock below, which calls the same rules object.
        ui::msgBox(&m_screen, QStringLiteral("Error al agregar la propina. ") + rules->LastErrDescrip,
                   ui::Icon::Warning);
    }
    // A lock this workstation holds goes; another's is left alone.
    rules->UnLockSale(key);
}

void CashierTableAccounts::Cortesia()
{
    m_screen.Cortesia(true);
}

void CashierTableAccounts::ElegirSubcuenta(const QStringList& accounts)
{
    pos::TableAccountOperations::of(m_shell.app(), m_screen).ElegirSubcuenta(accounts);
}

void CashierTableAccounts::NotasLibres()
{
    pos::PosApplication& app = m_shell.app();
    if (!m_notes)
        m_notes = new pos::dlgNotasLibres(pos::freeNotesServices(app), app.MainForm());
    // The dialog is reused, so both keys are set at each opening; otherwise those of the previous
    // opening would remain.
    m_notes->PKCuenta = m_screen.ObtenerCuentaSeleccionada(false);
    m_notes->PKMesero = 0;
    m_notes->Mostrar();
}

void CashierTableAccounts::CancelarCuentaMesa()
{
    pos::TableAccountOperations::of(m_shell.app(), m_screen).CancelarCuentaMesa();
}

void CashierTableAccounts::IniciarCobro(bool forInvoice)
{
    try {
        const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
        if (key < 1)
            return;
        pos::cAppLogic* logic = m_shell.app().gAppLogic();
        // Checked before the lock is taken, so leaving here has nothing to release.
        if (forInvoice && logic->CheckExistingInvoice(key, true, true, true, true))
            return;
        if (!logic->BloquearVenta(key))
            return;
        // Read once the lock is held. From here on, each early return has to unlock the sale
        // first.
        const Currency total = logic->GetSaleTotal(key);
        // A negative total, say -5.00, ends without a message, while exactly 0.00 tells the
        // cashier there is nothing to charge.
        if (total < Currency()) {
            logic->DesbloquearVenta(key);
            return;
        }
        if (total == Currency()) {
            // Released before the message, so the sale is not held while the box waits for an
            // answer.
            logic->DesbloquearVenta(key);
            ui::msgBox(&m_screen, QStringLiteral("No existe un monto a cobrar."), ui::Icon::Warning);
            return;
        }
        fingerkit::ctrCobro* cobro = m_screen.cobro();
        // The control must be set up before it is shown: cancelled later reads the sale key back
        // from it to release the lock.
        configurarCobro(*cobro, m_shell, key, total);
        if (forInvoice)
            cobro->FacturarVenta();
        m_screen.MostrarCobro();
    } catch (const std::exception& e) {
        runtimeError(&m_screen, e, ui::Icon::Critical);
    }
}

void CashierTableAccounts::paid(qint32 sale, Currency total, Currency cash, Currency change,
                                const QList<QObject*>& cards, const QString& reference, const QString& notes,
                                const QDateTime& date)
{
    try {
        fingerkit::ctrCobro* cobro = m_screen.cobro();
        // The third argument is false for a normal payment and true in courtesy. The card list
        // belongs to the signal and is passed by address, so it is good only for the length of
        // this call. On failure the function returns without closing the payment panel.
        if (!m_shell.app().gAppLogic()->PaySale(sale, total, false, notes, reference, date, cash, change, &cards, true,
                                                cobro->Facturar(), cobro->FolioFacturacion(), true))
            return;
        // Reached only after PaySale succeeds, so change is never announced for a sale that was
        // not paid.
        mostrarCambio(*cobro, m_shell, change);
        // The drawer may now hold enough for a partial cash drop.
        evaluarRecoleccion(m_shell, &m_screen);
        m_screen.DespuesDeCobrar();
    } catch (const std::exception& e) {
        runtimeError(&m_screen, e, ui::Icon::Critical);
    }
}

// Uses the same PaySale as paid, but with the courtesy flag on, zero cash and change, no cards and
// no invoice. With no cash taken, it skips the change display and the partial collection check.
void CashierTableAccounts::courtesy(qint32 sale, Currency total, const QString& reference, const QString& notes,
                                    const QDateTime& date)
{
    try {
        if (m_shell.app().gAppLogic()->PaySale(sale, total, true, notes, reference, date, Currency(), Currency(),
                                               nullptr, true, false, nullptr, true))
            m_screen.DespuesDeCobrar();
    } catch (const std::exception& e) {
        runtimeError(&m_screen, e, ui::Icon::Warning);
    }
}

void CashierTableAccounts::otherForm(qint32 sale, int form)
{
    try {
        fingerkit::ctrCobro* cobro = m_screen.cobro();
        // Reduces the form to a flag: 1 for cCredito, 0 for any other. What was chosen in the
        // control travels separately, through otraFormaElegida.
        const int credit = form == fingerkit::ctrCobro::cCredito ? 1 : 0;
        if (m_shell.app().gAppLogic()->PayByOtherForm(sale, credit, true, cobro->Facturar(), cobro->FolioFacturacion(),
                                                      otraFormaElegida(*cobro)))
            m_screen.DespuesDeCobrar();
    } catch (const std::exception& e) {
        runtimeError(&m_screen, e, ui::Icon::Critical);
    }
}

void CashierTableAccounts::cancelled()
{
    m_screen.CerrarPanelDialogo();
    // The sale the control was set up for, whatever is selected by now.
    const qint32 sale = m_screen.cobro()->Sys_PKVenta();
    // A key of 0 or less means the control holds no sale, so there is no lock to release.
    if (sale > 0)
        m_shell.app().gAppLogic()->DesbloquearVenta(sale);
}

} // namespace tillfront
