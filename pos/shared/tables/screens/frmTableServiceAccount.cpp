/*
 * Finds the account the waiter has selected, shows its lines and totals, and runs the actions that
 * work on it, such as courtesies and the repeat of an order. The selection comes either from the
 * checked button of the list or from the table marked on the floor plan, and
 * ObtenerCuentaSeleccionada turns both into one sale key. CargarListaCuentas fills the list's grid
 * in the first case and mCuentas in the second; CampoCuentaSel hides that difference from the code
 * that reads an account's fields. MostrarInformacionCuenta checks the selection and hands over to
 * CargarDMesa, which fills labels and grid. Actions that write lock the sale first, release it on
 * every way out, and then reload what is shown.
 */
#include "pos/shared/tables/screens/frmTableService.h"

#include "pos/shared/tables/OpenAccounts.h"
#include "pos/shared/tables/OrderLines.h"
#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/dlgCortesia.h"
#include "pos/shared/tables/screens/TableDialogPanel.h"

#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/widgets/CellText.h"
#include "framework/widgets/ColumnFit.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"
#include "libs/rulecore/cActions.h"
#include "framework/entities/Entities.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

#include <utility>

namespace pos {

namespace ts = tableservice;

namespace {

// The widest amount the waiter's panel reads whole, in the grid's amount
// column and in its totals.
const char* const kImporteMasAncho = "$ 99,999.99";

const QString kSeleccioneMesa = QStringLiteral("Seleccione una mesa.");
const QString kMesaNoAbierta = QString::fromUtf8("La mesa seleccionada no está abierta.");

} // namespace

// --- selected account -----------------------------------------------------------------

QVariant frmTableService::CampoCuentaSel(qint64 code)
{
    // The list view reads the checked button's own row by column number, while the plan reads
    // mCuentas by column name, through the selected key. An empty QVariant stands for no selection
    // as well as for a null field, so callers cannot tell the two apart by this result.
    if (listaPulsada()) {
        fingerkit::GridButton* b = m_gbMesas->GetChecked();
        if (!b)
            return {};
        if (code == ts::ColStatus)
            return statusEnVivo(ts::claveDe(b->Tag()));
        const QVariant v = m_gbMesas->getItem(b->HelpContextID(), static_cast<int>(code));
        return vb::IsNull(v) ? QVariant() : v;
    }
    // A field of no account is empty: the caller that needs an account
    // asked for the selection first and told the user once.
    const qint64 key = ObtenerCuentaSeleccionada(false);
    if (key < 1)
        return {};
    if (code == ts::ColStatus)
        return statusEnVivo(key);
    const QVariant v = CampoCuenta(key, ts::NombreColumnaCuenta(code));
    return vb::IsNull(v) ? QVariant() : v;
}

QVariant frmTableService::CampoCuenta(qint64 saleKey, const QString& column) const
{
    // Answers from the rows last stored in mCuentas. CargarListaCuentas stores them only when the
    // list view is not active, so code running in the list view reads the button grid instead.
    return mCuentas.campo(saleKey, column);
}

void frmTableService::ReimprimirTicketCuenta(qint64 saleKey)
{
    // In the list view the reference belongs to the checked button and saleKey is not consulted
    // for it, so the key passed in has to be that button's account. With nothing checked the
    // ticket is still requested, with an empty reference.
    QString reference;
    if (listaPulsada()) {
        if (fingerkit::GridButton* b = m_gbMesas->GetChecked())
            reference = m_gbMesas->getItem(b->HelpContextID(), ts::ColReferencia).toString();
    } else {
        reference = CampoCuenta(saleKey, QStringLiteral("Referencia")).toString();
    }
    if (m_host.printTicket)
        m_host.printTicket(saleKey, reference);
}

void frmTableService::CerrarPanelDialogo()
{
    // The keyboard target is released before the panel is hidden, so typed keys are no longer
    // directed at a control that has gone from view. Cerrado() comes last, when the charge panel
    // is hidden and mCierreBloqueado is already false.
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
    m_picDialog->hide();
    if (m_cobro)
        m_cobro->hide();
    mCierreBloqueado = false;
    m_picDialog->Cerrado();
}

void frmTableService::MostrarCobro()
{
    if (!m_cobro)
        return;
    // The focus is saved before the charge panel appears over the screen. mCierreBloqueado then
    // stays true until CerrarPanelDialogo clears it.
    guardarFoco();
    m_cobro->show();
    m_cobro->raise();
    mCierreBloqueado = true;
}

void frmTableService::DespuesDeCobrar()
{
    // Clearing mMesaSel first means that on the plan ObtenerCuentaSeleccionada returns 0 from here
    // on, until something selects a table again. The account just charged is therefore not taken
    // for the current one while the panel is emptied and the screen refreshed.
    mMesaSel.clear();
    if (planoPulsado())
        m_flp->AnythingSelected();
    LimpiarInformacionCuenta();
    CerrarPanelDialogo();
    ActualizarTodo();
}

// Returns a key of 1 or more, or 0 when there is no usable account. With showMessages it tells the
// user which case it is: no table chosen, or a table chosen that has no open account. Callers that
// only want to read pass false.
qint64 frmTableService::ObtenerCuentaSeleccionada(bool showMessages)
{
    qint64 key = 0;
    if (listaPulsada()) {
        fingerkit::GridButton* b = m_gbMesas->GetChecked();
        if (!b) {
            if (showMessages)
                ui::msgBox(this, kSeleccioneMesa, ui::Icon::Information);
            return 0;
        }
        key = ts::claveDe(b->Tag());
    } else {
        key = mMesaSel.isEmpty() ? 0 : m_flp->GetHelpContextID(mMesaSel);
        if (key < 1) {
            // The plan gave no key for this table, so an extra button for the same table is tried
            // next. If neither that button nor the plan knows the table, it counts as nothing
            // selected; a known table without a key falls through to the "not open" message.
            fingerkit::GridButton* b = mMesaSel.isEmpty() ? nullptr : BotonExtPorMesa(mMesaSel);
            if (b) {
                key = ts::claveDe(b->Tag());
            } else if (mMesaSel.isEmpty() || !m_flp->GetMesa(mMesaSel)) {
                if (showMessages)
                    ui::msgBox(this, kSeleccioneMesa, ui::Icon::Information);
                return 0;
            }
            // A table of the plan is selected but holds no open account:
            // that is what the user is told.
        }
    }
    if (key < 1) {
        if (showMessages)
            ui::msgBox(this, kMesaNoAbierta, ui::Icon::Warning);
        return 0;
    }
    return key;
}

qint64 frmTableService::CuentaParaComandar(qint64 saleKey, qint64& waiter)
{
    // Zeroed before the first check, so every refusal leaves the caller with waiter 0 beside the
    // returned 0.
    waiter = 0;
    if (saleKey <= 0) {
        saleKey = ObtenerCuentaSeleccionada(true);
        if (saleKey < 1)
            return 0;
    }
    // Status and waiter are read from the selected account even when the caller passed its own
    // saleKey. A key given here must therefore be the selected one, or the checks would be about
    // another account.
    const QVariant status = CampoCuentaSel(ts::ColStatus);
    const qint64 accountWaiter = ts::claveDe(CampoCuentaSel(ts::ColMesero));
    // Status 2 is the closed table, which has its own message because the user can reopen it and
    // try again. Any other value than 1, an empty one included, ends in the general message below.
    if (status.toLongLong() == 2) {
        ui::msgBox(this,
                   QStringLiteral("No se puede continuar porque la mesa se encuentra cerrada. Abra la mesa e intentelo "
                                  "de nuevo."),
                   ui::Icon::Warning);
        return 0;
    }
    if (!status.isValid() || status.toLongLong() != 1) {
        ui::msgBox(this,
                   QString::fromUtf8("No se pude continuar porque la mesa actual no se encuentra disponible, está "
                                     "cerrada o ha ocurrido un error de acceso."),
                   ui::Icon::Warning);
        return 0;
    }
    if (accountWaiter < 1) {
        ui::msgBox(this, QStringLiteral("No se pudo obtener el mesero asignado a la mesa seleccionada."),
                   ui::Icon::Warning);
        return 0;
    }
    waiter = accountWaiter;
    return saleKey;
}

// When the date is valid and the time is not, Qt sets the time to midnight, so the second form
// gives the start of the current day.
QDateTime frmTableService::cortesiaFecha() const
{
    // The waiter terminal's courtesy closes on today's date, without a time.
    return cobra() ? QDateTime::currentDateTime() : QDateTime(QDate::currentDate(), QTime());
}

// Writes the courtesies chosen in the dialog and, if they leave practically nothing to pay,
// charges the account as well. The checks and the permission callback come before BloquearVenta,
// so a refusal there has no lock to release; after it, each return has to unlock the sale.
void frmTableService::Cortesia(bool wholeCourtesy, const std::function<bool()>& permission)
{
    const qint64 key = ObtenerCuentaSeleccionada(true);
    cAppLogic* logic = m_host.logic;
    if (key < 1 || !logic || !cnn() || !granted("QJ1-20-11-011"))
        return;
    if (logic->CheckExistingInvoice(key, true, true, true, true))
        return;
    if (permission && !permission())
        return;
    if (!logic->BloquearVenta(key))
        return;
    dlgCortesia dialog(*logic, wholeCourtesy, this);
    dialog.LoadData(key);
    ui::runDialog(dialog);
    // Accepting the dialog without changing anything counts as a cancel: no transaction is opened
    // and only the lock is given back.
    if (!dialog.OKButton || !dialog.WithChanges) {
        logic->DesbloquearVenta(key);
        return;
    }
    // Everything the user chose is known: the writing runs in one
    // transaction and nothing is shown until it has ended. A courtesy charge
    // that needs a supervisor's authorisation ends the first try; the
    // supervisor is asked with nothing open and the work is done again.
    QString failure;
    QString cause;
    bool charged = false;
    // Becomes true only after CourtesyRight(true) succeeds. The test that asks for authorisation
    // is skipped once it is set, so the loop runs twice at most.
    bool authorised = false;
    for (;;) {
        // Declared outside the inner block because it is read after the transaction object has
        // been destroyed.
        bool needsAuthorisation = false;
        {
            // The transaction has a block of its own so that its rollback happens at the closing
            // brace, before the supervisor is asked for anything. Moving the question inside would
            // keep the transaction open for as long as the prompt waits.
            db::Transaction work(*cnn());
            if (!work.ok()) {
                failure = QStringLiteral("Error el proceso no pudo concluirse.");
            } else if (!dialog.Update()) {
                cause = dialog.UpdateError;
                failure = QStringLiteral("Error el proceso no pudo concluirse.");
            } else {
                // Read after Update() and inside the same transaction, so it is what remains once
                // the courtesies are applied. A total of 0.05 is charged as a courtesy; one of
                // 0.10 is not below the limit, so the courtesies are committed and the account
                // stays uncharged.
                const Currency total = logic->GetSaleTotal(key);
                if (total < Currency()) {
                    // The total could not be read: nothing is charged on a guess.
                    failure = QStringLiteral("Error el proceso no pudo concluirse.");
                } else if (total < Currency::fromDouble(0.1)) {
                    // The courtesies leave nothing to pay: the account is
                    // charged as a courtesy inside this transaction; its
                    // documents wait for the commit.
                    if (!authorised && !logic->CourtesyRight(false)) {
                        // Neither a failure nor a success: the commit below is skipped, the
                        // courtesies roll back, and the second pass writes them again from the
                        // same dialog.
                        needsAuthorisation = true;
                    } else {
                        const QString reference = logic->objects().LBEfectivo->Funciones()->NewReference();
                        if (logic->PayCourtesyInTransaction(key, total, QString::fromUtf8("Descuentos por cortesía"),
                                                            reference, cortesiaFecha(), authorised)) {
                            // Provisional until the commit succeeds, which is why a failed commit
                            // sets it back to false. It later decides how the sale is unlocked and
                            // how the screen is refreshed.
                            charged = true;
                        } else {
                            cause = logic->LastErrDescrip;
                            failure = QStringLiteral("Error al procesar documento.");
                        }
                    }
                }
                // Also reached when the total is 0.1 or more and nothing was charged, since the
                // courtesies alone have to be committed too.
                if (failure.isEmpty() && !needsAuthorisation && !work.commit()) {
                    charged = false;
                    failure = QStringLiteral("Error el proceso no pudo concluirse.");
                }
            }
            // Leaving the block without a commit rolls everything back.
        }
        // Success and failure both leave here; only the missing authorisation goes on to a second
        // try.
        if (!needsAuthorisation)
            break;
        if (!logic->CourtesyRight(true)) {
            // Refused (and said so): the courtesies went back with the try.
            logic->DesbloquearVenta(key);
            return;
        }
        authorised = true;
    }
    // The lock is released before any message box opens, so a message left unanswered does not
    // keep the account from other terminals.
    if (charged)
        logic->TlvnBLogic()->UnLockSale(key);
    else
        logic->DesbloquearVenta(key);
    if (!failure.isEmpty()) {
        // The specific cause, when there is one, is shown first and the general failure after it.
        if (!cause.isEmpty())
            ui::msgBox(this, cause, ui::Icon::Warning);
        ui::msgBox(this, failure, ui::Icon::Warning);
        return;
    }
    // A charged account is finished, so the selection is dropped as well; courtesies alone only
    // need the data reloaded.
    if (charged)
        DespuesDeCobrar();
    else
        ActualizarTodo();
}

bool frmTableService::CargarListaCuentas()
{
    // A screen that never charges lists the accounts by table; its list
    // view may show one waiter's accounts only.
    const qint64 waiter = listaPulsada() && m_host.program ? m_host.program->meseroDeLista() : 0;
    // No value means that the read failed, which is different from an empty list. In that case the
    // function returns before touching the grid or mCuentas, so what was loaded earlier stays in
    // place.
    std::optional<db::Recordset> rows = ts::cargarCuentas(cnn(), centre(), waiter, !cobra());
    if (!rows) {
        ui::msgBox(this, QStringLiteral("Error al cargar lista de mesas."), ui::Icon::Warning);
        return false;
    }
    // The same rows go to one of two places, and CampoCuentaSel relies on this split: the grid for
    // the list view, mCuentas for the other.
    if (listaPulsada()) {
        rows->MoveFirst();
        m_gbMesas->SetDataSource(*rows);
        if (m_gbMesas->Rows() == 0)
            m_gbMesas->ClearAll();
    } else {
        mCuentas.guardar(std::move(*rows));
    }
    return true;
}

// --- account panel -----------------------------------------------------------------------

void frmTableService::ConfigurarGridCuenta()
{
    // m_modoOrdenes has three states. Without a value the grid has the plain three columns; with a
    // value it has five, and the value itself says whether order lines (true) or sale lines
    // (false) are shown. A bare test asks whether it is set, a dereference asks which view.
    if (m_modoOrdenes) {
        ConfigurarGridOrdenes();
        return;
    }
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Cant"), QString::fromUtf8("Descripción"), QStringLiteral("Importe")});
    m_grid->setColumnWidth(0, vb::TwipsToPixels(600));
    m_grid->setColumnWidth(1, vb::TwipsToPixels(1850));
    m_grid->setColumnWidth(2, vb::TwipsToPixels(1200));
    widgets::keepColumnsInView(m_grid, 1);
}

void frmTableService::HabilitarBotonesCuenta(bool enabled)
{
    for (widgets::TouchButton* b : std::as_const(m_accountButtons))
        b->setEnabled(enabled);
}

void frmTableService::LimpiarInformacionCuenta()
{
    // Puts the panel in its no-account state: buttons off, captions back to their defaults,
    // amounts at zero. One blank row is kept in the grid.
    HabilitarBotonesCuenta(false);
    m_grid->clearContents();
    m_grid->setRowCount(1);
    // showGrid() is a bool added as a number: the row gets one pixel more when the grid lines are
    // drawn, so the line does not eat into the touch height.
    m_grid->setRowHeight(0, widgets::kTouchSize + m_grid->showGrid());
    m_btnDatosMesa->setCaption(QStringLiteral("Datos de mesa"));
    m_btnCerrarMesa->setCaption(QStringLiteral("Impr/Cerrar"));
    const QString zero = dinero(0);
    m_lblTotal->setText(QStringLiteral("Total: ") + zero + QStringLiteral(" "));
    m_lblCaja->setText(QStringLiteral("Caja: --- "));
    m_lblNTicket->setText(QStringLiteral("Ticket: --- "));
    for (QLabel* l : {m_lblMSub, m_lblMDesc, m_lblMImpuestos, m_lblMPropina, m_lblMTotal})
        l->setText(zero);
}

// saleKey only chooses which lines are loaded; the labels are read through CampoCuentaSel from the
// current selection. The two must be the same account, as MostrarInformacionCuenta and
// cmdOrdenesClick make sure before calling.
void frmTableService::CargarDMesa(qint64& saleKey)
{
    HabilitarBotonesCuenta(true);
    // The tip is kept apart from the account's total and is added here. An account with a total of
    // 200.00 and a tip of 20.00 shows 220.00 both in the heading and in the totals below.
    const Currency total =
        Currency::fromVariant(CampoCuentaSel(ts::ColTotal)) + Currency::fromVariant(CampoCuentaSel(ts::ColPropina));
    m_lblTotal->setText(QStringLiteral(" Total: ") + dinero(QVariant::fromValue(total)) + QStringLiteral(" "));
    const qint64 cut = m_host.logic && m_host.logic->objects().LBEfectivo
                           ? m_host.logic->objects().LBEfectivo->currentCutKey()
                           : 0;
    const QString line = m_host.program ? m_host.program->textoCuenta() : QString();
    // Text supplied by the program replaces the cash register line; only when it is empty is the
    // register looked up from the current cut, which is 0 if there is no logic or cash object.
    m_lblCaja->setText(line.isEmpty() ? QStringLiteral(" Caja:") + ts::textoCajaDeCorte(cnn(), cut) : line);
    m_lblNTicket->setText(QStringLiteral("Ticket:") + CampoCuentaSel(ts::ColReferencia).toString() +
                          QStringLiteral("  "));
    if (m_modoOrdenes) {
        // Nothing of the account shown before stays behind.
        m_grid->setUpdatesEnabled(false);
        m_grid->clearContents();
        // The loaders set the row count only as they reach a line. This row is what remains for an
        // account without lines, or after a failed read.
        m_grid->setRowCount(1);
        filaGrid(0);
        if (*m_modoOrdenes)
            CargarDOrden(saleKey);
        else
            cargarLineasVenta(saleKey);
        marcarVista();
        // Painting was turned off so the emptied grid does not flicker between accounts. There
        // must be no return between the two calls, or the grid would stay frozen.
        m_grid->setUpdatesEnabled(true);
        m_grid->viewport()->update();
        // Runs last because it needs the final row count to check the remembered row.
        RestaurarFilaGrid();
    } else {
        m_grid->clearContents();
        m_grid->setRowCount(1);
        m_grid->setRowHeight(0, widgets::kTouchSize + m_grid->showGrid());
        cargarLineasVenta(saleKey);
    }
    const Currency discounts = Currency::fromVariant(CampoCuentaSel(ts::ColDescuento1)) +
                               Currency::fromVariant(CampoCuentaSel(ts::ColDescuento2));
    m_lblMSub->setText(dinero(CampoCuentaSel(ts::ColSubtotal)));
    m_lblMDesc->setText(dinero(QVariant::fromValue(discounts)));
    m_lblMImpuestos->setText(dinero(CampoCuentaSel(ts::ColImpuestos)));
    m_lblMPropina->setText(dinero(CampoCuentaSel(ts::ColPropina)));
    m_lblMTotal->setText(dinero(QVariant::fromValue(total)));
    m_btnDatosMesa->setCaption(ts::textoDatosMesa(CampoCuentaSel(ts::ColMesa).toString()));
}

// --- the account grid ------------------------------------------------------------------

void frmTableService::filaGrid(int row)
{
    // The description's every line, its own and those its column's width
    // wraps it into, a line high; the row a finger high at least, beside
    // the line between rows: a row of a finger per text line would leave a
    // short panel's grid no row it shows whole.
    const QTableWidgetItem* cell = m_grid->item(row, 1);
    const QString text = cell ? cell->text() : QString();
    // Measures the text of column 1 as it is now, so callers must set that cell before asking for
    // the height. The rectangle is given far more height than needed, leaving the width alone to
    // decide the wrapping. A text 100 pixels high asks for 106, and kTouchSize wins if it is
    // larger.
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int room = std::max(1, m_grid->columnWidth(1) - widgets::cellTextMargin(m_grid));
    const int high = text.isEmpty()
                         ? metrics.lineSpacing()
                         : metrics.boundingRect(QRect(0, 0, room, 1000000), Qt::TextWordWrap, text).height();
    m_grid->setRowHeight(row, std::max(widgets::kTouchSize, high + 6) + m_grid->showGrid());
}

void frmTableService::cargarLineasVenta(qint64 saleKey)
{
    std::optional<db::Recordset> lines = ts::lineasDeCuenta(cnn(), saleKey);
    if (!lines) {
        ui::msgBox(this, QStringLiteral("Error al obtener productos de la venta %1").arg(saleKey), ui::Icon::Warning);
        return;
    }
    int row = 0;
    for (lines->MoveFirst(); !lines->eof(); lines->MoveNext()) {
        // The row has to exist before its cells are set, because QTableWidget ignores an item
        // placed outside its range. The table owns the items it takes, so they are not deleted
        // here.
        m_grid->setRowCount(row + 1);
        const auto cell = [this, row](int col, const QString& text, bool right) {
            auto* item = new QTableWidgetItem(text);
            if (right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, col, item);
        };
        cell(0, vb::Format(lines->value(QStringLiteral("Cantidad")), QString()), true);
        cell(1, lines->value(QStringLiteral("Descripcion")).toString(), false);
        cell(2, dinero(lines->value(QStringLiteral("Importe"))), true);
        // Columns 3 and 4 exist only in the five-column layout. RepetirOrden reads the line's key
        // and kind back from them, and the kind text decides which repeat is called.
        if (m_modoOrdenes) {
            cell(3, lines->value(QStringLiteral("PKDVenta")).toString(), false);
            cell(4, QStringLiteral("DVENTA"), false);
        }
        filaGrid(row);
        ++row;
    }
}

void frmTableService::ConfigurarGridOrdenes()
{
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Cant"), QString::fromUtf8("Descripción"),
                                       QStringLiteral("Importe"), QStringLiteral("cve"), QStringLiteral("tip")});
    // Wide enough for its header.
    m_grid->setColumnWidth(0, vb::TwipsToPixels(600));
    m_grid->setColumnWidth(1, vb::TwipsToPixels(2230));
    // The amount column takes the larger of its nominal width and the measured sample amount plus
    // 12 pixels. If the sample measures 80 pixels, the column is at least 92 wide.
    m_grid->setColumnWidth(
        2, std::max(vb::TwipsToPixels(1000),
                    m_grid->fontMetrics().horizontalAdvance(QString::fromLatin1(kImporteMasAncho)) + 12));
    // The line's key and kind are the program's, never shown.
    m_grid->setColumnHidden(3, true);
    m_grid->setColumnHidden(4, true);
    widgets::keepColumnsInView(m_grid, 1);
}

void frmTableService::CargarDOrden(qint64 saleKey)
{
    std::optional<db::Recordset> rows = ts::ordenesDeCuenta(cnn(), saleKey);
    if (!rows) {
        ui::msgBox(this, QStringLiteral("Error al obtener detalles de orden en venta con clave %1").arg(saleKey),
                   ui::Icon::Warning);
        return;
    }
    // The extras of the whole account, read once.
    int failed = 0;
    // A failure here does not stop the load: the user is told which source failed and the order
    // lines are still listed, with whatever extras were returned.
    const QHash<qint64, QString> extras = ts::adicionalesDeCuenta(cnn(), saleKey, &failed);
    if (failed == 2)
        ui::msgBox(this, QStringLiteral("Error al obtener adicionales en Adicionales2 de la venta %1").arg(saleKey),
                   ui::Icon::Warning);
    else if (failed == 1)
        ui::msgBox(this, QStringLiteral("Error al obtener adicionales en DOrden de la venta %1").arg(saleKey),
                   ui::Icon::Warning);
    const int decimals = m_host.logic ? m_host.logic->Settings.gMoneyDecimals : 2;
    rulecore::cActions* rules = m_host.logic ? m_host.logic->TlvnBLogic() : nullptr;
    const bool border = rules && rules->ImpuestoFrontera;
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor grey(0xE0, 0xE0, 0xE0);
    const auto put = [this](int r, int c, const QString& text, Qt::Alignment align, const QColor* background) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align);
        if (background)
            item->setBackground(*background);
        m_grid->setItem(r, c, item);
    };
    const QList<ts::FilaDeOrden> lines = ts::filasDeOrdenes(std::move(*rows), extras, border, decimals);
    for (int row = 0; row < lines.size(); ++row) {
        const ts::FilaDeOrden& line = lines.at(row);
        m_grid->setRowCount(row + 1);
        // A course heading is only a divider; for course 2 it reads "======2 Tiempo=======". It
        // gets no key or kind, so RepetirOrden finds key 0 on it and asks for an order to be
        // selected.
        if (line.esTiempo) {
            put(row, 0, QStringLiteral("==="), Qt::AlignCenter, nullptr);
            put(row, 1, QStringLiteral("======%1 Tiempo=======").arg(line.tiempo), Qt::AlignLeft | Qt::AlignVCenter,
                nullptr);
            put(row, 2, QStringLiteral("==="), Qt::AlignLeft | Qt::AlignVCenter, nullptr);
            filaGrid(row);
            continue;
        }
        const QColor* colour = line.gris ? &grey : &white;
        put(row, 0, line.cantidad, Qt::AlignHCenter | Qt::AlignTop, colour);
        put(row, 1, line.texto, Qt::AlignLeft | Qt::AlignTop, colour);
        // Placed after the description, whose text sets the height; the cells that follow do not
        // affect it.
        filaGrid(row);
        put(row, 2, dinero(QVariant::fromValue(line.importe)), Qt::AlignRight | Qt::AlignTop, colour);
        put(row, 3, QString::number(line.clave), Qt::AlignLeft, nullptr);
        put(row, 4, QStringLiteral("DORDEN"), Qt::AlignLeft, nullptr);
    }
}

void frmTableService::marcarVista()
{
    if (!m_modoOrdenes)
        return;
    // Sets both view buttons from m_modoOrdenes instead of trusting what the tap left on them.
    // Button 0 is the orders view, 1 the sale lines and 2 the repeat.
    m_cmdOrdenes[0]->setValue(*m_modoOrdenes);
    m_cmdOrdenes[1]->setValue(!*m_modoOrdenes);
    // Only an order line is repeated.
    m_cmdOrdenes[2]->setEnabled(m_cmdOrdenes[0]->isEnabled() && *m_modoOrdenes);
}

void frmTableService::RestaurarFilaGrid()
{
    if (m_grid->rowCount() < 1)
        return;
    // The first row is the fallback when nothing is remembered or the memory belongs to another
    // table.
    m_grid->setCurrentCell(0, 0);
    const QString tag = m_grid->property("Tag").toString();
    const int mark = tag.indexOf(QStringLiteral("::"));
    if (mark < 0 || tag.left(mark) != mMesaSel)
        return;
    // The Tag property holds the table, "::" and a row counted from 1. With "12::3" and table 12
    // selected, the third row is chosen, index 2. Text that is not a number becomes 0 and is left
    // out by the range check.
    const int row = tag.mid(mark + 2).toInt();
    if (row >= 1 && row <= m_grid->rowCount()) {
        m_grid->setCurrentCell(row - 1, 0);
        m_grid->selectRow(row - 1);
    }
}

void frmTableService::cmdOrdenesClick(int index)
{
    const qint64 key = ObtenerCuentaSeleccionada(true);
    if (key < 1 || !m_modoOrdenes) {
        // The tap may already have changed how the buttons look, so a refused one puts them back
        // to the view really shown.
        marcarVista();
        return;
    }
    if (index == 2) {
        RepetirOrden();
        return;
    }
    *m_modoOrdenes = index == 0;
    // CargarDMesa takes its key by non-const reference, hence a copy of the constant.
    qint64 shown = key;
    CargarDMesa(shown);
}

void frmTableService::btnMoveGridClick(int index)
{
    // The command line does not take the keys meant for the grid.
    const bool previous = m_host.keepCommandFocus ? *m_host.keepCommandFocus : false;
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = false;
    m_grid->setFocus();
    // Lets the focus change take effect before the arrow keys are sent.
    QApplication::processEvents();
    const int key = index == 0 ? Qt::Key_Up : Qt::Key_Down;
    // A row taller than the grid is read through before the next comes.
    widgets::stepRows(m_grid, index != 0, [this, key] {
        // sendEvent delivers at once and does not take ownership, so the events can live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &release);
    });
    // Events caused by the keys are handled while the command line's flag is still off; only then
    // does it get its previous value back.
    QApplication::processEvents();
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = previous;
}

// Orders the current grid line again. All refusals and questions come before BloquearVenta, so no
// lock is held while the user answers; true is returned only when the repeat was done and the
// panel reloaded.
bool frmTableService::RepetirOrden()
{
    const qint64 saleKey = ObtenerCuentaSeleccionada(true);
    if (saleKey < 1 || !m_host.logic)
        return false;
    if (m_host.program && m_host.program->FacturaImpideCambios(saleKey))
        return false;
    const qint64 status = ts::claveDe(CampoCuentaSel(ts::ColStatus));
    const qint64 waiter = ts::claveDe(CampoCuentaSel(ts::ColMesero));
    if (status == 2) {
        ui::msgBox(this,
                   QStringLiteral("No se puede continuar porque la mesa se encuentra cerrada. Abra la mesa e intentelo "
                                  "de nuevo."),
                   ui::Icon::Warning);
        return false;
    }
    if (status != 1) {
        ui::msgBox(this,
                   QString::fromUtf8("No se pude continuar porque la mesa actual no se encuentra disponible, está "
                                     "cerrada o ha ocurrido un error de acceso."),
                   ui::Icon::Warning);
        return false;
    }
    if (waiter < 1) {
        ui::msgBox(this, QStringLiteral("No se pudo obtener el mesero asignado a la mesa seleccionada."),
                   ui::Icon::Warning);
        return false;
    }
    if (m_host.program && !m_host.program->PermiteRepetirDe(*this, waiter))
        return false;
    const int row = m_grid->currentRow();
    // A missing row or cell reads as empty text, which Val turns into 0, so the key check below
    // refuses it.
    const auto text = [this, row](int column) {
        const QTableWidgetItem* item = row >= 0 ? m_grid->item(row, column) : nullptr;
        return item ? item->text() : QString();
    };
    const qint64 lineKey = static_cast<qint64>(vb::Val(text(3)));
    if (row < 0 || lineKey < 1) {
        ui::msgBox(this, QStringLiteral("Seleccione una orden."), ui::Icon::Information);
        return false;
    }
    if (m_host.program && m_host.program->preguntarRepetir() &&
        ui::msgBox(this, QStringLiteral("Desea ordenar nuevamente ") + text(1), ui::Icon::Question,
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    // A line of exactly 1 is repeated without asking. For any other quantity, say 3, the user is
    // asked with 3 and the first line of the description; without an askAmount callback the result
    // is -1, which the next check refuses.
    double quantity = vb::Val(text(0));
    if (quantity != 1)
        quantity = m_host.askAmount ? m_host.askAmount(quantity, ts::PrimeraLinea(text(1))) : -1;
    if (!(quantity > 0)) {
        ui::msgBox(this, QStringLiteral("Cantidad incorrecta."), ui::Icon::Information);
        return false;
    }
    rulecore::cActions* rules = m_host.logic->TlvnBLogic();
    if (!rules)
        return false;
    // Another terminal working on the account keeps it; the lock says so.
    if (!m_host.logic->BloquearVenta(saleKey))
        return false;
    bool done = false;
    if (text(4).toUpper() == QLatin1String("DVENTA")) {
        done = rules->RepetirDetalleVentaNoReceta(lineKey, quantity, true);
    } else if (std::unique_ptr<entities::Orden> order = rules->RepetirDetalleOrden(lineKey, quantity, true)) {
        done = true;
        if (m_host.logic->sale.printOrder)
            m_host.logic->sale.printOrder(order->Sys_PK());
    }
    // Copied before the unlock so the message carries the repeat's own error, whatever the unlock
    // does to the rules object.
    const QString error = rules->LastErrDescrip;
    m_host.logic->DesbloquearVenta(saleKey);
    if (!done) {
        ui::msgBox(this, QStringLiteral("Error ") + error, ui::Icon::Warning);
        return false;
    }
    MostrarInformacionCuenta(saleKey);
    return true;
}

void frmTableService::MostrarInformacionCuenta(qint64 saleKey)
{
    // An account that is not the one selected (no longer open, or the
    // selection gone with a refresh) is not shown with the fields of
    // another, nor asked for once per field.
    if (saleKey < 1 || ObtenerCuentaSeleccionada(false) != saleKey) {
        LimpiarInformacionCuenta();
        return;
    }
    // The plan's account is read as it is now on both programs (an order
    // just taken at another terminal, a line just moved here): the panel
    // never shows another total than the one the charge will propose.
    if (!listaPulsada()) {
        // A failed read is silent here and keeps the earlier rows, so the panel is still filled
        // from them. Waiter 0 is passed because the one-waiter filter belongs to the list view.
        if (std::optional<db::Recordset> rows = ts::cargarCuentas(cnn(), centre(), 0, !cobra()))
            mCuentas.guardar(std::move(*rows));
    }
    CargarDMesa(saleKey);
    const qint64 status = ts::claveDe(CampoCuentaSel(ts::ColStatus));
    m_btnCerrarMesa->setCaption(status == 2 ? QStringLiteral("   Reabrir") : QStringLiteral("Impr/Cerrar"));
    // Joining needs two tables, the one selected before and the current one, and the join button
    // pressed. It comes after the panel is filled.
    if (!mMesaAnterior.isEmpty() && !mMesaSel.isEmpty() && m_btnUnir->Value() && m_host.program)
        m_host.program->UnirMesasSeleccionadas(*this, mMesaAnterior, mMesaSel);
}

void frmTableService::ActualizarDVenta()
{
    // The plan's selection is renewed first, because the key read next comes from it.
    if (planoPulsado() && mOrigenSel == 0)
        seleccionarEnPlano(mMesaSel);
    const qint64 key = ObtenerCuentaSeleccionada(false);
    if (key >= 1)
        MostrarInformacionCuenta(key);
    else
        LimpiarInformacionCuenta();
}

} // namespace pos
