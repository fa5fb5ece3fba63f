#include "pos/tillfront/CashierTableAccounts.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/ChargeControl.h"

#include "pos/shared/PosApplication.h"
#include "pos/shared/SaleCodes.h"
#include "pos/shared/cAppLogic.h"
#include "pos/shared/dlgComanda.h"
#include "pos/shared/dlgJoin.h"
#include "pos/shared/dlgSelCuenta.h"
#include "pos/shared/dlgSplit.h"
#include "pos/shared/dlgNotasLibres.h"
#include "pos/shared/frmMain.h"
#include "pos/shared/frmTableService.h"
#include "pos/shared/mdlOutPut.h"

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

const QString kCerrar = QStringLiteral("Impr/Cerrar");
const QString kReabrir = QStringLiteral("   Reabrir");

void runtimeError(QWidget* parent, const std::exception& e, ui::Icon icon)
{
    ui::msgBox(parent, QStringLiteral("Error 0 (") + QString::fromLocal8Bit(e.what()) + QLatin1Char(')'), icon);
}

} // namespace

// What the join and split dialogs call back on the screen.
class CashierTableAccounts::ScreenLink : public pos::TableServiceLink
{
public:
    explicit ScreenLink(pos::frmTableService& screen) : m_screen(screen) {}
    void ActualizarTodo() override { m_screen.ActualizarTodo(); }
    void SeleccionarNuevaMesaUnida(const QString& name) override { m_screen.SeleccionarNuevaMesaUnida(name); }
    void SeleccionarExt(const QString& name) override { m_screen.SeleccionarExt(name); }
    void setJoinButton(bool down) override
    {
        if (auto* join = m_screen.findChild<widgets::TouchButton*>(QStringLiteral("btnUnir")))
            join->setValue(down);
    }
    QWidget* window() override { return &m_screen; }

private:
    pos::frmTableService& m_screen;
};

CashierTableAccounts::~CashierTableAccounts() = default;

CashierTableAccounts::CashierTableAccounts(CashierShell& shell, pos::frmTableService& screen)
    : QObject(&screen), m_shell(shell), m_screen(screen), m_link(std::make_unique<ScreenLink>(screen))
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
    connect(cobro, &fingerkit::ctrCobro::OnClickOtraForma, this,
            [this](qint32 sale, Currency, int form) { otherForm(sale, form); });
    connect(cobro, &fingerkit::ctrCobro::OnClickCancel, this, [this] { cancelled(); });
    connect(cobro, &fingerkit::ctrCobro::OnCtrlGotFocus, this, [this](QObject* control) {
        if (m_screen.host().keyboardTarget)
            m_screen.host().keyboardTarget(qobject_cast<QWidget*>(control));
    });
    // Invoicing without charging is declined by the payment logic itself.
    connect(cobro, &fingerkit::ctrCobro::OnClickOnlyPrintInvoice, this, [this](qint32 sale, Currency total) {
        m_shell.app().gAppLogic()->FacturarSinCobrar(sale, total, m_screen.cobro()->FolioFacturacion(), true);
    });
}

CashierTableAccounts& CashierTableAccounts::of(CashierShell& shell, pos::frmTableService& screen)
{
    if (auto* existing = screen.findChild<CashierTableAccounts*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new CashierTableAccounts(shell, screen);
}

bool CashierTableAccounts::Operacion(const QString& button)
{
    if (button == QLatin1String("BtnCerrarMesa")) {
        if (m_screen.ObtenerCuentaSeleccionada(true) < 1)
            return true;
        const qint64 status = m_screen.CampoCuentaSel(6).toLongLong();
        if (status == 1)
            CerrarCuentaMesa();
        else if (status == 2)
            ReabrirCuentaMesa();
        return true;
    }
    if (button == QLatin1String("btnReimprimir")) {
        const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
        if (key >= 1)
            m_screen.ReimprimirTicketCuenta(key);
        return true;
    }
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
    if (button == QLatin1String("btnUnir")) {
        // Released: the join dialog lets the user choose the second
        // account; pressed: the next account selected completes the join.
        if (!m_screen.findChild<widgets::TouchButton*>(QStringLiteral("btnUnir"))->Value())
            UnirMesasSeleccionadas(m_screen.mesaSeleccionada(), QString());
        return true;
    }
    if (button == QLatin1String("btnDividir")) {
        const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
        if (key < 1)
            return true;
        if (!m_split)
            m_split = new pos::dlgSplit(dialogContext(), m_shell.app().MainForm());
        m_split->Dividir(key);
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

bool CashierTableAccounts::granted(const char* right) const
{
    gatekeep::UserManager* users = m_shell.app().gUM();
    return users && users->CheckItem(QString::fromLatin1(right), true, true);
}

bool CashierTableAccounts::CerrarCuentaMesa()
{
    const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
    if (key < 1 || !granted("QJ1-20-11-007"))
        return false;
    // The bill prints first: a close the rules refuse has still printed.
    m_screen.ReimprimirTicketCuenta(key);
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    if (!rules->CerrarCuenta(key)) {
        ui::msgBox(&m_screen, rules->LastErrDescrip, ui::Icon::Warning);
        return false;
    }
    // The refresh paints the account by its new status.
    m_screen.ActualizarTodo();
    m_screen.botonCerrarMesa()->setCaption(kReabrir);
    return true;
}

bool CashierTableAccounts::ReabrirCuentaMesa()
{
    const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
    if (key < 1 || !granted("QJ1-20-11-008"))
        return false;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (logic->CheckExistingInvoice(key, true, true, true, true))
        return false;
    rulecore::cActions* rules = logic->TlvnBLogic();
    if (!rules->ReAbrirCuenta(key)) {
        ui::msgBox(&m_screen, rules->LastErrDescrip, ui::Icon::Warning);
        return false;
    }
    m_screen.ActualizarTodo();
    m_screen.botonCerrarMesa()->setCaption(kCerrar);
    return true;
}

void CashierTableAccounts::AbrirComandaMesa(qint64 saleKey)
{
    qint64 waiter = 0;
    saleKey = m_screen.CuentaParaComandar(saleKey, waiter);
    if (saleKey < 1)
        return;
    pos::PosApplication& app = m_shell.app();
    if (!m_orderDialog)
        m_orderDialog = new pos::dlgComanda(pos::orderDialogHost(app), app.MainForm());
    pos::OrderDialogRequest request;
    request.saleKey = saleKey;
    request.waiter = waiter;
    request.confirm = QString::fromLatin1(pos::sale::ops::SMActualizarCuentaMesa);
    request.cancel = QString::fromLatin1(pos::sale::ops::SMComandaCancelada);
    // The order operations bring the screen back when the dialog ends.
    if (pos::OpenOrderDialog(*app.gAppLogic(), *m_orderDialog, request))
        m_screen.hide();
}

pos::AccountDialogContext CashierTableAccounts::dialogContext()
{
    pos::PosApplication& app = m_shell.app();
    pos::AccountDialogContext context;
    context.logic = app.gAppLogic();
    context.cnn = app.DataAccess();
    context.screen = m_link.get();
    context.focoComando = m_screen.host().keepCommandFocus;
    context.setKeyboardTarget = m_screen.host().keyboardTarget;
    context.checkRight = [this](const QString& right) { return granted(right.toLatin1().constData()); };
    return context;
}

void CashierTableAccounts::UnirMesasSeleccionadas(const QString& first, const QString& second)
{
    if (!m_join)
        m_join = new pos::dlgJoin(dialogContext(), m_shell.app().MainForm());
    m_join->Unir(first, second);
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
    if (accounts.isEmpty())
        return;
    if (!m_subAccounts)
        m_subAccounts = new pos::dlgSelCuenta(dialogContext(), m_shell.app().MainForm());
    m_subAccounts->Ofrecer(accounts, fingerkit::AccountNames::baseTable(accounts.first()));
}

void CashierTableAccounts::NotasLibres()
{
    pos::PosApplication& app = m_shell.app();
    if (!m_notes)
        m_notes = new pos::dlgNotasLibres(pos::dlgNotasLibres::servicesOf(app), app.MainForm());
    m_notes->PKCuenta = m_screen.ObtenerCuentaSeleccionada(false);
    m_notes->PKMesero = 0;
    m_notes->Mostrar();
}

void CashierTableAccounts::CancelarCuentaMesa()
{
    const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
    if (key < 1)
        return;
    // The user chooses between the whole account and its orders; the
    // cancellation refreshes the screen itself.
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!logic->CancelarTicket(key, &m_screen, QStringLiteral("ActualizarTodo"), 3, QString(), true, true, true,
                               QStringLiteral("QJ1-20-11-009"), QStringLiteral("QJ1-20-11-010"))
        && !logic->LastErrDescrip.isEmpty())
        ui::msgBox(&m_screen, QStringLiteral("Error al cancelar venta ") + logic->LastErrDescrip, ui::Icon::Warning);
}

void CashierTableAccounts::IniciarCobro(bool forInvoice)
{
    try {
        const qint64 key = m_screen.ObtenerCuentaSeleccionada(true);
        if (key < 1)
            return;
        pos::cAppLogic* logic = m_shell.app().gAppLogic();
        if (forInvoice && logic->CheckExistingInvoice(key, true, true, true, true))
            return;
        if (!logic->BloquearVenta(key))
            return;
        const Currency total = logic->GetSaleTotal(key);
        if (total < Currency()) {
            logic->DesbloquearVenta(key);
            return;
        }
        if (total == Currency()) {
            logic->DesbloquearVenta(key);
            ui::msgBox(&m_screen, QStringLiteral("No existe un monto a cobrar."), ui::Icon::Warning);
            return;
        }
        fingerkit::ctrCobro* cobro = m_screen.cobro();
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
        if (!m_shell.app().gAppLogic()->PaySale(sale, total, false, notes, reference, date, cash, change, &cards, true,
                                                cobro->Facturar(), cobro->FolioFacturacion(), true))
            return;
        mostrarCambio(*cobro, m_shell, change);
        // The drawer may now hold enough for a partial cash drop.
        evaluarRecoleccion(m_shell, &m_screen);
        m_screen.DespuesDeCobrar();
    } catch (const std::exception& e) {
        runtimeError(&m_screen, e, ui::Icon::Critical);
    }
}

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
    if (sale > 0)
        m_shell.app().gAppLogic()->DesbloquearVenta(sale);
}

} // namespace tillfront
