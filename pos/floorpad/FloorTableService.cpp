/*
 * Supplies the shared table-service screen with the waiter terminal's rules: who the current
 * waiter is, whose accounts he may work on and what each account button does. The screen asks
 * through the TableServiceProgram interface, and the answers come from WaiterTerminal and from
 * workstation settings read at each call. Account operations pass to TableAccountOperations or to
 * the terminal. Orders go to the shared order dialog, which reports to the sale logic, so the
 * screen is only hidden meanwhile.
 */
#include "pos/floorpad/FloorTableService.h"

#include "pos/floorpad/FloorSaleLogic.h"
#include "pos/floorpad/WaiterTerminal.h"

#include "pos/shared/shell/screens/DialogHosts.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/tables/screens/TableAccountOperations.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/dialogs/dlgNotasLibres.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "framework/core/Vb.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"

#include <QTimer>

namespace floorpad {

namespace {

const QString kCaption = QStringLiteral("Terminal de meseros - ");

} // namespace

FloorTableService::FloorTableService(WaiterTerminal& terminal) : QObject(&terminal), m_terminal(terminal)
{
    setObjectName(QStringLiteral("FloorTableService"));
}

FloorTableService::~FloorTableService() = default;

pos::frmTableService* FloorTableService::make(QWidget* parent)
{
    // The screen is handed this object as its program, so this object has to outlive it.
    return new pos::frmTableService(pos::tableServiceHost(m_terminal.app(), this), parent);
}

bool FloorTableService::nodeSwitch(const char* key, const char* defaultValue) const
{
    const settings::NodeVars* node = m_terminal.app().NodeVars();
    // The default is text read with Val, so "0" gives off and "1" gives on; without NodeVars it
    // decides alone.
    const double fallback = vb::Val(QString::fromLatin1(defaultValue));
    const double value = node ? node->GetNumber(QString::fromLatin1(settings::kSuiteApplication),
                                                QStringLiteral("NodeVars"), QString::fromLatin1(key), fallback)
                              : fallback;
    return value != 0;
}

bool FloorTableService::comandarMesasOtros() const
{
    return nodeSwitch(settings::node::TM_ComandarMesasOtros.key, settings::node::TM_ComandarMesasOtros.defaultValue);
}

qint64 FloorTableService::meseroActual() const
{
    return m_terminal.gWaiter().keyValue();
}

qint64 FloorTableService::meseroDeLista() const
{
    // 0 stands for no restriction to one waiter. With waiter 7 identified and the switch off, the
    // list gets 7.
    return comandarMesasOtros() ? 0 : meseroActual();
}

bool FloorTableService::PermiteAbrirMesaDe(pos::frmTableService& screen, qint64 assignedWaiter)
{
    // A key below 1 means the table is assigned to nobody. With waiter 7 identified, a table of
    // waiter 4 opens only if _TM_AbrirMesasOtros is on; the setting is read last, when the two key
    // tests have not settled the matter.
    if (assignedWaiter < 1 || assignedWaiter == meseroActual() || nodeSwitch("_TM_AbrirMesasOtros", "0"))
        return true;
    ui::msgBox(&screen, QStringLiteral("No se puede abrir una mesa que está asignada a otro mesero."));
    return false;
}

bool FloorTableService::soloPersonas() const
{
    const settings::NodeVars* node = m_terminal.app().NodeVars();
    return node && node->GetSwitch(QString::fromLatin1(settings::kSuiteApplication), QStringLiteral("POSVAR"),
                                   QStringLiteral("cSoloPersonas"), false);
}

QString FloorTableService::primerTexto() const
{
    return m_terminal.waiters().gWaiter().Nombre();
}

QString FloorTableService::segundoTexto() const
{
    return m_terminal.waiters().gWaiter().Codigo();
}

QString FloorTableService::textoCuenta() const
{
    return QStringLiteral(" Mesero:") + primerTexto();
}

void FloorTableService::Activado(pos::frmTableService& screen)
{
    // Its tick does nothing: the tables are redrawn when asked.
    const qint64 seconds = m_terminal.app().gAppLogic() ? m_terminal.app().gAppLogic()->Settings.gRefreshSeconds : 0;
    // The setting is in seconds and the timer takes milliseconds: 5 becomes 5000. With 0, or with
    // no sale logic, the interval stays as it was.
    if (seconds > 0)
        screen.timer()->setInterval(int(seconds * 1000));
    // The earlier registration is released before this screen takes its place, so the screen
    // activated last is the registered one.
    m_terminal.LiberarVentanaHook();
    m_terminal.GuardarVentanaHook(&screen);
    screen.setWindowTitle(kCaption + primerTexto() + QStringLiteral("- ") + segundoTexto());
}

void FloorTableService::Descargado(pos::frmTableService& screen)
{
    // Another window may have registered since, and its registration must survive the unloading of
    // this screen.
    if (m_terminal.registeredWindow() == &screen)
        m_terminal.LiberarVentanaHook();
}

bool FloorTableService::CerrarServicio(pos::frmTableService& screen)
{
    m_terminal.SalirServicioMesas(true);
    screen.CloseForm();
    return true;
}

bool FloorTableService::FacturaImpideCambios(qint64 saleKey)
{
    pos::cAppLogic* logic = m_terminal.app().gAppLogic();
    // Without sale logic the invoice cannot be checked, so the answer is yes and changes are
    // blocked.
    return !logic || logic->CheckExistingInvoice(saleKey, false, false, false, true);
}

void FloorTableService::OperacionCuenta(pos::frmTableService& screen, const QString& button)
{
    if (button == QLatin1String("btnMas")) {
        m_terminal.MostrarOpciones();
    } else if (button == QLatin1String("btnNotasLibres")) {
        NotasLibres(screen);
    } else if (button == QLatin1String("btnCortesia")) {
        // A whole-account courtesy is given at the point of sale only.
        screen.Cortesia(false, [this] {
            return m_terminal.waiters().VerificarPermisoMesero(QStringLiteral("Cortesia"), QStringLiteral("tmCortesia"),
                                                               true);
        });
    } else if (button == QLatin1String("BtnCancelarMesa")) {
        // Another waiter's account only when the workstation allows it;
        // the idle count waits while the cancellation's dialogs are open.
        if (!PermiteComandarEnCuentaDe(&screen, screen.CampoCuentaSel(1).toLongLong()))
            return;
        bool& pause = m_terminal.app().gModalDialogOpen;
        pause = true;
        pos::TableAccountOperations::of(m_terminal.app(), screen).CancelarCuentaMesa();
        pause = false;
    } else {
        // Closing and reopening, reprinting, joining and splitting, as at
        // the cashier's.
        pos::TableAccountOperations::of(m_terminal.app(), screen).Operacion(button);
    }
}

void FloorTableService::UnirMesasSeleccionadas(pos::frmTableService& screen, const QString& previous,
                                               const QString& current)
{
    pos::TableAccountOperations::of(m_terminal.app(), screen).UnirMesasSeleccionadas(previous, current);
}

void FloorTableService::ElegirSubcuenta(pos::frmTableService& screen, const QStringList& accounts)
{
    pos::TableAccountOperations::of(m_terminal.app(), screen).ElegirSubcuenta(accounts);
}

bool* FloorTableService::modoOrdenes()
{
    // The cast gives null when the sale logic is not this terminal's own. Otherwise the caller
    // gets the address of the logic's member, so a change made through it stays in the logic, and
    // the pointer must not outlive that object.
    auto* logic = dynamic_cast<FloorSaleLogic*>(m_terminal.app().gAppLogic());
    return logic ? &logic->gOrdersGridMode : nullptr;
}

bool FloorTableService::PermiteRepetirDe(pos::frmTableService& screen, qint64 accountWaiter)
{
    return PermiteComandarEnCuentaDe(&screen, accountWaiter);
}

bool FloorTableService::PermiteComandarEnCuentaDe(QWidget* parent, qint64 accountWaiter) const
{
    if (accountWaiter == meseroActual() || comandarMesasOtros())
        return true;
    ui::msgBox(parent, QStringLiteral("No se puede comandar a una mesa de otro mesero."));
    return false;
}

bool FloorTableService::preguntarRepetir() const
{
    const settings::NodeVars* node = m_terminal.app().NodeVars();
    // With NodeVars present but the setting missing, the default true means no question; without
    // NodeVars the question is asked.
    return !(node && node->GetSwitch(QString::fromLatin1(settings::kSuiteApplication), QStringLiteral("POSVAR"),
                                     QStringLiteral("cNoPreguntarRepetir"), true));
}

void FloorTableService::TickInactividad()
{
    m_terminal.TickInactividad();
}

void FloorTableService::NotasLibres(pos::frmTableService& screen)
{
    pos::PosApplication& app = m_terminal.app();
    // One dialog is kept and reused, so the account and waiter are set anew before each showing.
    // If it has been destroyed, the QPointer is null and a new one is made.
    if (!m_notes)
        m_notes = new pos::dlgNotasLibres(pos::freeNotesServices(app), app.MainForm());
    m_notes->PKCuenta = screen.ObtenerCuentaSeleccionada(false);
    m_notes->PKMesero = meseroActual();
    m_notes->Mostrar();
}

void FloorTableService::AbrirComandaMesa(pos::frmTableService& screen, qint64 saleKey)
{
    qint64 accountWaiter = 0;
    // The call may replace the key and also fills in the account's waiter, so the permission check
    // has to come after it. A key below 1 ends the request without a message from here.
    saleKey = screen.CuentaParaComandar(saleKey, accountWaiter);
    if (saleKey < 1)
        return;
    const qint64 current = meseroActual();
    if (!PermiteComandarEnCuentaDe(&screen, accountWaiter))
        return;
    auto* dialog = qobject_cast<pos::dlgComanda*>(m_terminal.forms().instance(FloorForm::OrderDialog));
    if (!dialog)
        return;
    pos::OrderDialogRequest request;
    request.saleKey = saleKey;
    // With waiter 7 identified the order is his, even on an account of waiter 4. With nobody
    // identified (0), the check above lets that account through only if _TM_ComandarMesasOtros is
    // on, and the order then goes to 4.
    request.waiter = current >= 1 ? current : accountWaiter;
    request.confirm = QString::fromLatin1(pos::sale::ops::SMActualizarCuentaMesa);
    request.cancel = QString::fromLatin1(pos::sale::ops::SMComandaCancelada);
    request.table = screen.CampoCuentaSel(2).toString();
    request.guests = screen.CampoCuentaSel(3).toInt();
    request.tableCaption = screen.windowTitle();
    // The sale logic shows the screen again, or leaves the tables, when
    // the order ends.
    if (pos::OpenOrderDialog(*m_terminal.app().gAppLogic(), *dialog, request))
        screen.hide();
}

} // namespace floorpad
