/*
 * Carries a home delivery sale from its creation to its dispatch, and handles its cancellation. A
 * new sale runs in one of two orders set by customerFirst: customer and then order dialog, or
 * order and then customer, in which case the order waits in ComandaCol until customerAccepted
 * writes both together. Sending a sale and changing its delivery person share one panel, opened by
 * MostrarPanelRepartidor and finished by acceptPerson, with the sale locked in between.
 */
#include "pos/tillfront/frmHomeDelivery.h"
#include "pos/tillfront/DeliveryScreenParts.h"

#include "pos/tillfront/CashierShell.h"

#include "pos/shared/shell/screens/DialogHosts.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "framework/settings/NodeVars.h"
#include "libs/rulecore/cActions.h"

#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace tillfront {

using namespace deliveryscreen;

// --- the sale flow ------------------------------------------------------------

bool frmHomeDelivery::customerFirst() const
{
    // The fallback is "-1", so the customer is asked first unless the node sets this to zero.
    const settings::NodeVars* node = m_shell.app().NodeVars();
    const QString value = node ? node->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                           QStringLiteral("QJCT202"), QStringLiteral("-1"))
                               : QStringLiteral("-1");
    return vb::Val(value.trimmed()) != 0;
}

// Opens the order dialog for an existing sale, or for a new one when the key is 0. The confirm
// code tells the dialog which operation to finish with, and the request is filled afresh on each
// call.
bool frmHomeDelivery::openOrderDialog(qint64 sale, const char* confirm, bool refuseClosed, qint64 customer)
{
    pos::PosApplication& app = m_shell.app();
    // The dialog is built on first use and kept for later calls.
    if (!m_orderDialog)
        m_orderDialog = new pos::dlgComanda(pos::orderDialogHost(app), app.MainForm());
    pos::OrderDialogRequest request;
    request.saleKey = sale;
    request.waiter = 0;
    request.confirm = QString::fromLatin1(confirm);
    request.cancel = QString::fromLatin1(pos::sale::ops::EDComandaCancelada);
    request.refuseClosed = refuseClosed;
    request.customer = customer;
    request.keepLock = false;
    return pos::OpenOrderDialog(*app.gAppLogic(), *m_orderDialog, request);
}

// Starts a new sale. The customer and notes of the previous one are cleared first, so they cannot
// slip into this sale.
void frmHomeDelivery::NuevaVentaDomicilio()
{
    SysPK_Cliente = 0;
    NotasVenta.clear();
    // Customer first: the search panel opens and customerAccepted goes on to the order dialog.
    // Otherwise the dialog opens straight away with customer 0.
    if (customerFirst()) {
        BuscarCliente(true, QString(), false);
        return;
    }
    openOrderDialog(0, pos::sale::ops::EDCrearVentaDespuesComandar, true, 0);
    hide();
}

// Continues after a customer is chosen, in one of three ways: a search for that customer's sales,
// the order dialog when the customer comes first, or the writing of a sale whose order was taken
// beforehand.
void frmHomeDelivery::customerAccepted(qint64 customer, const QString& notes)
{
    keyboardTarget(txtBuscarVenta);
    SysPK_Cliente = customer;
    ctrB->hide();
    // A search for existing sales uses the same customer panel. The flag is cleared before going
    // on, so the next accepted customer is not taken for a search.
    if (m_searchingCustomer) {
        m_searchingCustomer = false;
        BuscarVentaPorCliente(customer);
        CerrarPanel();
        return;
    }
    if (customerFirst()) {
        NotasVenta = notes;
        openOrderDialog(0, pos::sale::ops::EDCrearVentaDespuesComandar, true, SysPK_Cliente);
        hide();
        return;
    }
    // Order first: the sale is written together with the order already taken.
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    // The collection is dereferenced below, so an empty one stands in when no order is waiting.
    if (!ComandaCol)
        ComandaCol = std::make_shared<fingerkit::Collection<fingerkit::cItemAB>>();
    const std::optional<qint64> sale = logic->CrearVentaConComanda(*ComandaCol, customer, notes, NotasGenerales,
                                                                   pos::sale::DomicilioEnPreparacion);
    // The waiting order and its general notes are dropped before the result is tested, so even
    // after a failed write they do not end up in the next customer's sale.
    ComandaCol.reset();
    NotasGenerales.clear();
    if (!sale) {
        ui::msgBox(this, logic->LastErrDescrip, ui::Icon::Critical);
        Actualizar(false);
        return;
    }
    Actualizar(true);
}

// Giving up the customer also gives up an order that was waiting for one, and ends search mode.
void frmHomeDelivery::customerCancelled()
{
    ComandaCol.reset();
    NotasGenerales.clear();
    m_searchingCustomer = false;
    CerrarPanel();
}

// Adds an order to the selected sale, which must still be in preparation and not charged. The
// administrative status is asked for again because the list on screen may be out of date.
void frmHomeDelivery::AgregarOrdenVenta()
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    const qint64 status = m_shell.app().gAppLogic()->TlvnBLogic()->StatusAdministrativo(sale);
    if (status != pos::sale::DomicilioEnPreparacion) {
        ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible para agregar una orden."),
                   ui::Icon::Information);
        Actualizar(false);
        return;
    }
    if (EstadoFinancieroSeleccion() != 0) {
        ui::msgBox(this, QStringLiteral("La venta seleccionada ya ha sido cobrada."), ui::Icon::Information);
        return;
    }
    openOrderDialog(sale, pos::sale::ops::EDActualizarVenta, false, 0);
}

// Opens the panel for choosing a delivery person, to send a sale (send) or to change the person of
// one already sent. The lock taken here is released on each refusal below; otherwise it is held
// until acceptPerson succeeds.
void frmHomeDelivery::MostrarPanelRepartidor(bool send)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!logic->BloquearVenta(sale))
        return;
    const qint64 status = logic->TlvnBLogic()->StatusAdministrativo(sale);
    // This is a reference into m_rows. The branches that call Actualizar use just the sale key
    // afterwards, and a change here should keep to that.
    const delivery::SaleRow& row = m_rows.at(Grid->currentRow());
    if (send) {
        if (status != pos::sale::DomicilioEnPreparacion) {
            ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible para enviar."), ui::Icon::Information);
            Actualizar(false);
            logic->DesbloquearVenta(sale);
            return;
        }
        if (row.amount <= Currency()) {
            ui::msgBox(this, QStringLiteral("No se puede enviar la venta porque aun no se han agregado ordenes."),
                       ui::Icon::Information);
            logic->DesbloquearVenta(sale);
            return;
        }
        // The Tag property remembers the mode for acceptPerson: "0" sends the sale, "-1" changes
        // its delivery person.
        eRRep->setProperty("Tag", QStringLiteral("0"));
        lblRep->setText(QStringLiteral("Enviar"));
    } else {
        if (status != pos::sale::DomicilioEnviado) {
            ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible."), ui::Icon::Information);
            Actualizar(false);
            logic->DesbloquearVenta(sale);
            return;
        }
        eRRep->setProperty("Tag", QStringLiteral("-1"));
        lblRep->setText(QStringLiteral("Cambiar repartidor"));
        // findData gives -1 when the person is not in the list; the combo then keeps its present
        // choice.
        const int current = cmbRep->findData(row.person);
        if (current >= 0)
            cmbRep->setCurrentIndex(current);
    }
    lblEnvioTicket->setText(QStringLiteral("Ticket: ") + row.reference);
    openPanel(PanelRepartidor, eRRep);
}

// Finishes either mode of the panel. The sale key is read once, before the refresh, so the lock
// released at the end is that of the sale just handled. On failure the panel stays open and the
// lock is kept for another try.
void frmHomeDelivery::acceptPerson()
{
    if (cmbRep->currentIndex() < 0) {
        ui::msgBox(this, QStringLiteral("Seleccione un repartidor."), ui::Icon::Information);
        return;
    }
    const qint64 person = cmbRep->currentData().toLongLong();
    const qint64 sale = VentaSeleccionada(false);
    const bool change = vb::Val(eRRep->property("Tag").toString()) < 0;
    if (!(change ? CambiarRepartidorVenta(sale, person) : EnviarVenta(sale, person)))
        return;
    Actualizar(false);
    CerrarPanel();
    m_shell.app().gAppLogic()->DesbloquearVenta(sale);
}

// Sends the sale and then prints its ticket. The status change comes first, so a refused one
// prints nothing; the outcome of the printing does not affect the result.
bool frmHomeDelivery::EnviarVenta(qint64 sale, qint64 person)
{
    if (person < 1)
        return false;
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    if (!rules->EnviarOrden(sale, person)) {
        ui::msgBox(this, QStringLiteral("Error al cambiar el estado de la venta (") + rules->LastErrDescrip
                             + QLatin1Char(')'),
                   ui::Icon::Warning);
        return false;
    }
    const QString reference = ValorCampoVenta(sale, QStringLiteral("Referencia")).toString();
    m_shell.app().output().PrintTicket(int(sale), reference, pos::mdlOutPut::Amounts{}, true);
    return true;
}

// Unlike EnviarVenta, a change of person prints no ticket.
bool frmHomeDelivery::CambiarRepartidorVenta(qint64 sale, qint64 person)
{
    if (person < 1)
        return false;
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    if (rules->CambiarRepartidor(sale, person))
        return true;
    ui::msgBox(this, QStringLiteral("Error al actualizar venta (") + rules->LastErrDescrip + QLatin1Char(')'),
               ui::Icon::Warning);
    return false;
}

// Reads one column of a sale. An unknown column, a missing connection or a query without a value
// all give an empty string, so callers cannot tell these cases apart.
QVariant frmHomeDelivery::ValorCampoVenta(qint64 sale, const QString& column)
{
    // Only the sale's own columns are read: the name is never taken from
    // outside the program.
    static const QStringList known = {QStringLiteral("Referencia"), QStringLiteral("StatusAdministrativo"),
                                      QStringLiteral("StatusFinanciero"), QStringLiteral("IRepartidor"),
                                      QStringLiteral("Notas"), QStringLiteral("TlvnNota")};
    db::Connection* cnn = m_shell.app().DataAccess();
    if (!cnn || !known.contains(column))
        return QString();
    // A column name cannot be a bound parameter, so it is put into the SQL text, which is why the
    // list above has to limit it. The key is bound as usual.
    const std::optional<QVariant> value =
        cnn->scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(column), {sale});
    return value ? *value : QVariant(QString());
}

void frmHomeDelivery::CancelarVentaDomicilio()
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    const bool preparation = enPreparacion();
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    // The right needed to cancel a whole sale depends on the view: one for sales in preparation,
    // another for those already sent.
    const QString wholeRight = preparation ? QStringLiteral("QJ1-20-13-003") : QStringLiteral("QJ1-20-13-004");
    // A false result with an empty error text passes without a message; the warning appears when
    // there is a reason to show.
    if (!logic->CancelarTicket(sale, this, QStringLiteral("Actualizar"), CancelThroughDialog, QString(), true, true,
                               preparation, wholeRight, QStringLiteral("QJ1-20-13-005"))
        && !logic->LastErrDescrip.isEmpty())
        ui::msgBox(this, QStringLiteral("Error al cancelar venta ") + logic->LastErrDescrip, ui::Icon::Warning);
}

// Releases the lock of the selected sale. Without a valid selection there is no key to unlock, and
// the cashier is told so.
void frmHomeDelivery::DesbloquearSeleccion()
{
    const qint64 sale = VentaSeleccionada(false);
    if (sale < 1) {
        ui::msgBox(this, QStringLiteral("Error al obtener venta. No se pudo desbloquear."), ui::Icon::Warning);
        return;
    }
    m_shell.app().gAppLogic()->DesbloquearVenta(sale);
}

} // namespace tillfront
