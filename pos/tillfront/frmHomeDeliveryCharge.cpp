/*
 * Takes payment for home delivery sales and marks charged ones as delivered. A selected sale
 * either goes through the full charge control (CobrarVenta, then paid and TerminarCobro) or has
 * its form of payment noted in a small panel, while the batch panel charges the uncharged rows of
 * the list together. Financial status 0 means not charged yet; with any other status the
 * single-sale buttons lead to delivery instead. Charging or noting one sale starts with
 * BloquearVenta, and the lock is held while its panel is open. m_totalPanel carries the amount due
 * from opening a cash panel to accepting it.
 */
#include "pos/tillfront/frmHomeDelivery.h"
#include "pos/tillfront/DeliveryScreenParts.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/ChargeControl.h"
#include "pos/tillfront/DeliveryBatch.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"

#include "framework/settings/NodeVars.h"
#include "libs/rulecore/cActions.h"

#include "controls/fingerkit/cobro/ctrCobro.h"
#include "framework/core/TypedNumber.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TextFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

namespace tillfront {

using namespace deliveryscreen;

// --- charging -------------------------------------------------------------------

Currency frmHomeDelivery::cashAmount(const QString& text)
{
    // A formatted amount ("$ 1,234.50") or a typed one ("1,5"), read as
    // every box reads a number; what does not read counts 0 and is short.
    return core::readTypedNumber(text).toCurrency().value_or(Currency());
}

// Shows the distance between the cash and m_totalPanel without its sign: with 180 due, 200 gives
// 20 and 150 gives 30. Whether the cash is enough is decided later, in acceptPaymentForm and
// acceptBatch.
void frmHomeDelivery::cashChanged(QLineEdit* field, QLabel* change)
{
    Currency difference = m_totalPanel - cashAmount(field->text());
    if (difference < Currency())
        difference = Currency() - difference;
    change->setText(moneyText(difference.round(m_shell.app().gAppLogic()->Settings.gMoneyDecimals)));
}

// True means the key is refused. eventFilter returns this value as its own, which stops a refused
// key before the field sees it.
bool frmHomeDelivery::cashKey(QLineEdit* field, QKeyEvent* key)
{
    return widgets::amountKeyRefused(*field, *key);
}

// Gives the cash box behind a watched object, or null for any other widget, so eventFilter can
// treat both boxes through one branch per event.
QLineEdit* frmHomeDelivery::cashField(QObject* watched) const
{
    if (watched == txtEfectivo)
        return txtEfectivo;
    if (watched == txtEfectivoTodo)
        return txtEfectivoTodo;
    return nullptr;
}

// Tells whether a justification must be typed before a sale is marked delivered. The fallback is
// "0", so no notes are asked unless the node sets a nonzero number such as 1 or -1.
bool frmHomeDelivery::notesRequired() const
{
    const settings::NodeVars* node = m_shell.app().NodeVars();
    const QString value = node ? node->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                           QStringLiteral("QJCT203"), QStringLiteral("0"))
                               : QStringLiteral("0");
    return vb::Val(value.trimmed()) != 0;
}

// Opens the charge control over the screen for the selected sale. The checks on selection,
// financial status and rights come before the lock, so a refusal there has nothing to release.
void frmHomeDelivery::CobrarVenta(bool invoice)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    if (EstadoFinancieroSeleccion() != 0) {
        ui::msgBox(this, QStringLiteral("La venta actual ya ha sido cobrada."), ui::Icon::Warning);
        Actualizar(false);
        return;
    }
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (enPreparacion() && !logic->granted(QStringLiteral("QJ1-20-13-002")))
        return;
    if (!logic->BloquearVenta(sale))
        return;
    // From here on the lock is held, so an early exit must give it back. Zero is explained to the
    // cashier; a negative total ends without a message here.
    const Currency total = logic->GetSaleTotal(sale);
    if (total <= Currency()) {
        logic->DesbloquearVenta(sale);
        if (total == Currency())
            ui::msgBox(this, QStringLiteral("No existe un monto a cobrar."), ui::Icon::Warning);
        return;
    }
    configurarCobro(*ctrCobro, m_shell, sale, total);
    if (invoice)
        ctrCobro->FacturarVenta();
    place(ctrCobro, 0, 0, tw(width()), tw(height()) - FootBand);
    ctrCobro->show();
    ctrCobro->raise();
    // closeEvent refuses to close the screen while this is set, so the form cannot go away under
    // an open charge.
    m_panelActive = true;
}

// Writes the payment reported by the charge control. A courtesy is passed on without invoice or
// folio, whatever the control has set. If PaySale refuses, TerminarCobro is not reached: no
// refresh, no closing of the panel and no release of the lock happen here.
void frmHomeDelivery::paid(qint64 sale, Currency total, bool courtesy, const QString& notes, const QString& reference,
                           const QDateTime& date, Currency cash, Currency change, const QList<QObject*>* cards)
{
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    const bool invoice = !courtesy && ctrCobro->Facturar();
    QObject* folio = courtesy ? nullptr : ctrCobro->FolioFacturacion();
    if (!logic->PaySale(sale, total, courtesy, notes, reference, date, cash, change, cards, false, invoice, folio,
                        true))
        return;
    // No change and no partial-collection check follow a courtesy.
    if (!courtesy) {
        mostrarCambio(*ctrCobro, m_shell, change);
        evaluarRecoleccion(m_shell, this);
    }
    TerminarCobro();
}

// Ends a charge. The sale to unlock is taken from the charge control and not from the grid, so the
// release does not depend on which row is current after the refresh.
void frmHomeDelivery::TerminarCobro()
{
    Actualizar(false);
    CerrarPanel();
    if (ctrCobro->Sys_PKVenta() >= 1)
        m_shell.app().gAppLogic()->DesbloquearVenta(ctrCobro->Sys_PKVenta());
}

// Asks before marking the selected sale as delivered. The lock is taken after the Yes, so the sale
// is not held while the question waits. With notes required, the lock stays held and
// acceptDeliveryNotes finishes the work.
void frmHomeDelivery::askDelivered()
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea marcar la venta como entregada?"),
                   ui::Icon::Question, ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!logic->BloquearVenta(sale))
        return;
    if (notesRequired()) {
        MostrarNotasEntrega();
        return;
    }
    // Marking the sale delivered releases its lock; a refusal releases it here.
    if (MarcarEntregada(QString()))
        Actualizar(false);
    else
        logic->DesbloquearVenta(sale);
}

void frmHomeDelivery::chargeClicked()
{
    if (EstadoFinancieroSeleccion() == 0)
        CobrarVenta(false);
    else
        askDelivered();
}

// Same split as chargeClicked, but an uncharged sale gets the small payment form instead of the
// charge control.
void frmHomeDelivery::chargeSelectedClicked()
{
    if (m_rows.isEmpty()) {
        ui::msgBox(this, QStringLiteral("No existen ventas por cobrar."), ui::Icon::Information);
        return;
    }
    if (VentaSeleccionada(true) < 1)
        return;
    if (EstadoFinancieroSeleccion() != 0) {
        askDelivered();
        return;
    }
    // at() needs a valid index; the VentaSeleccionada test above is what guards it when no sale is
    // selected.
    MostrarFormaPago(m_rows.at(Grid->currentRow()).amount);
}

void frmHomeDelivery::invoiceClicked()
{
    if (EstadoFinancieroSeleccion() == 0) {
        CobrarVenta(true);
        return;
    }
    if (MarcarEntregada(QString()))
        Actualizar(false);
}

// Opens the small payment form. The sale is locked before the panel appears, and acceptPaymentForm
// releases it once the note is stored.
void frmHomeDelivery::MostrarFormaPago(Currency total)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1 || !m_shell.app().gAppLogic()->BloquearVenta(sale))
        return;
    // cashChanged and acceptPaymentForm compare against m_totalPanel, so it must hold the new
    // total before the cash box is used. The box starts at the exact total, which means no change.
    m_totalPanel = total;
    lblTotal->setText(moneyText(total));
    txtEfectivo->setText(moneyText(total));
    openPanel(PanelFormaPago, eRFP);
}

// Stores the form of payment as a note on the sale; PaySale is not called, so this method does not
// charge it. The cashier gives either free text (chkExt) or cash that covers the total. A refused
// entry gets the focus back and the panel stays open.
void frmHomeDelivery::acceptPaymentForm()
{
    QString payment;
    if (chkExt->isChecked()) {
        payment = txtExt->text().trimmed();
        if (payment.isEmpty()) {
            ui::msgBox(this, QStringLiteral("Proporcione la forma de pago para la venta actual."),
                       ui::Icon::Information);
            txtExt->setFocus();
            return;
        }
    } else {
        if (txtEfectivo->text().isEmpty())
            txtEfectivo->setText(QStringLiteral("0"));
        QString unreadable;
        // cashAmount turns unreadable text into 0, which would be reported as too little cash.
        // Testing the text first lets the message say what could not be read.
        if (!core::typedAmount(txtEfectivo->text(), &unreadable)) {
            ui::msgBox(this, unreadable, ui::Icon::Information);
            txtEfectivo->setFocus();
            return;
        }
        if (cashAmount(txtEfectivo->text()) < m_totalPanel) {
            ui::msgBox(this, QStringLiteral("El importe proporcionado es insuficiente."), ui::Icon::Information);
            txtEfectivo->setFocus();
            return;
        }
        // Both texts are kept as displayed. For 180 due and 200 given the note reads like
        // "EFECTIVO= 200; CAMBIO= 20", in whatever money format the box and the label carry at
        // that moment.
        payment = QStringLiteral("EFECTIVO= ") + txtEfectivo->text() + QStringLiteral("; CAMBIO= ") + lblCambio->text();
    }
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!logic->TlvnBLogic()->AsignarNotasDePago(sale, QStringLiteral("FORMA DE PAGO: ") + payment))
        return;
    logic->DesbloquearVenta(sale);
    CerrarPanel();
}

void frmHomeDelivery::MostrarNotasEntrega()
{
    const int row = Grid->currentRow();
    // The range test covers a grid without a current row (-1): the label then shows its prefix
    // alone.
    lblEntregaTicket->setText(QStringLiteral("Ticket: ") + (row >= 0 && row < m_rows.size() ? m_rows.at(row).reference
                                                                                             : QString()));
    txtEntregaNotas->clear();
    openPanel(PanelNotas, eRNotas);
    keyboardTarget(txtEntregaNotas);
}

// Second half of askDelivered when notes are required. The text is trimmed first, so blanks alone
// do not pass as a justification, and a refusal from MarcarEntregada leaves the panel open.
void frmHomeDelivery::acceptDeliveryNotes()
{
    const QString notes = txtEntregaNotas->text().trimmed();
    if (notes.isEmpty()) {
        ui::msgBox(this, QStringLiteral("Proporcione una justificación de la entrega."), ui::Icon::Information);
        txtEntregaNotas->setFocus();
        return;
    }
    // Marking the sale delivered releases its lock.
    if (!MarcarEntregada(notes))
        return;
    Actualizar(false);
    CerrarPanel();
}

// Marks the selected sale delivered; true tells the caller to refresh the list. The selection and
// both statuses are looked at again here, since time may have passed behind a question or the
// notes panel.
bool frmHomeDelivery::MarcarEntregada(const QString& notes)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return false;
    if (EstadoFinancieroSeleccion() == 0) {
        // Only charged sales are marked delivered (the text is the system's own).
        ui::msgBox(this, QStringLiteral("La venta ya ha sido entregada."), ui::Icon::Warning);
        return false;
    }
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    // A sale that is already processed returns true although nothing is written, so the callers
    // still refresh their list.
    if (rules->StatusAdministrativo(sale) == pos::sale::Procesada) {
        ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible. Ya ha sido entregada."),
                   ui::Icon::Information);
        return true;
    }
    if (rules->MarcarVentaComoEntregada(sale, notes.trimmed()))
        return true;
    ui::msgBox(this, rules->LastErrDescrip, ui::Icon::Warning);
    return false;
}

// An empty list is answered at once. A list whose sales are all charged already is found out in
// MostrarCobroConjunto, when the total comes back as zero.
void frmHomeDelivery::chargeAllClicked()
{
    if (m_rows.isEmpty()) {
        ui::msgBox(this, QStringLiteral("No existen ventas por cobrar."), ui::Icon::Information);
        return;
    }
    MostrarCobroConjunto();
}

void frmHomeDelivery::MostrarCobroConjunto()
{
    m_panel = PanelCobroTodo;
    CentrarPanel(eRPTodo);
    m_totalPanel = CargarVentasPorCobrar();
    if (m_totalPanel <= Currency()) {
        ui::msgBox(this, QStringLiteral("No existen ventas por cobrar."), ui::Icon::Information);
        // AjustarAreaDialogo centres whichever panel m_panel names, so the value set above must be
        // undone when the panel is not going to open.
        m_panel = SinPanel;
        return;
    }
    lblTotalTodo->setText(moneyText(m_totalPanel));
    txtEfectivoTodo->setText(moneyText(m_totalPanel));
    openPanel(PanelCobroTodo, eRPTodo);
}

// Fills the batch grid with the uncharged rows and returns their sum. With rows of 120, 80
// (already charged) and 50, two rows are added and 170 comes back. The main grid's current row
// moves along with the loop, so the earlier selection does not survive the call.
Currency frmHomeDelivery::CargarVentasPorCobrar()
{
    Currency total;
    GridPTodo->setRowCount(0);
    for (int r = 0; r < m_rows.size(); ++r) {
        // Each row's financial status is read from the database as it
        // becomes the current row.
        Grid->setCurrentCell(r, ColReference);
        // Entry r of m_rows and row r of the grid must be the same sale: the status comes from the
        // grid's current row, the amount from the list.
        const delivery::SaleRow& sale = m_rows.at(r);
        if (sale.key < 1 || EstadoFinancieroSeleccion() != 0)
            continue;
        const int row = GridPTodo->rowCount();
        GridPTodo->insertRow(row);
        GridPTodo->setItem(row, BatchKey, new QTableWidgetItem(QString::number(sale.key)));
        GridPTodo->setItem(row, BatchCreated,
                           new QTableWidgetItem(sale.created.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
        GridPTodo->setItem(row, BatchReference, new QTableWidgetItem(sale.reference));
        auto* amount = new QTableWidgetItem(moneyText(sale.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridPTodo->setItem(row, BatchAmount, amount);
        total += sale.amount;
    }
    if (GridPTodo->rowCount() > 0)
        GridPTodo->setCurrentCell(0, BatchReference);
    return total;
}

void frmHomeDelivery::acceptBatch()
{
    if (txtEfectivoTodo->text().isEmpty())
        txtEfectivoTodo->setText(QStringLiteral("0"));
    // The cash only serves this check and the change shown.
    if (cashAmount(txtEfectivoTodo->text()) < m_totalPanel) {
        ui::msgBox(this, QStringLiteral("El importe proporcionado es insuficiente."), ui::Icon::Information);
        txtEfectivoTodo->setFocus();
        return;
    }
    QList<delivery::BatchSale> sales;
    // The batch grid is the source here: the keys are read back from the cell text that
    // CargarVentasPorCobrar wrote.
    for (int r = 0; r < GridPTodo->rowCount(); ++r)
        sales.append({GridPTodo->item(r, BatchKey)->text().toLongLong(), GridPTodo->item(r, BatchReference)->text()});
    const bool delivered = chkEntregados->isChecked();
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    // The batch is written with nothing asked meanwhile: a sale charged at
    // another terminal undoes it, the question comes after, and Yes writes
    // it again without that sale.
    for (;;) {
        // The override cursor is restored right after the write, before any message box, so the
        // cashier does not answer a question under a wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const delivery::BatchResult result = delivery::chargeBatch(*logic, sales, delivered);
        QApplication::restoreOverrideCursor();
        if (result.kind == delivery::BatchResult::Charged)
            break;
        // Any other failure ends the attempt with its message. The panel stays open with its rows.
        if (result.kind != delivery::BatchResult::ChargedElsewhere) {
            ui::msgBox(this, result.message, ui::Icon::Warning);
            return;
        }
        if (ui::msgBox(this,
                       QStringLiteral("No se puede cobrar la venta con referencia ") + result.reference
                           + QStringLiteral(" porque ya ha sido cobrada en otra terminal."),
                       ui::Icon::Question, ui::Buttons::YesNo)
            != ui::Answer::Yes)
            return;
        // The refused sale is taken out by key, so each new pass works on a shorter list: with 11,
        // 12 and 13 sent and 12 refused, the next pass sends 11 and 13.
        sales.removeIf([&](const delivery::BatchSale& s) { return s.key == result.sale; });
    }
    Actualizar(false);
    CerrarPanel();
}

} // namespace tillfront
