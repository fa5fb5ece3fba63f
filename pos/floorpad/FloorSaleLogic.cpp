/*
 * Adapts the shared sale logic to the waiter terminal by overriding the steps where table service
 * differs. A confirmed order is read from the form and saved through updateSale(), after which the
 * table screen is refreshed and then either closed or brought back. For a charge, currentCut()
 * finds the open cut of the sale's centre, and afterPayment() runs the follow-up steps and prints
 * through the printing member. Cash and credit payments are turned down by returning false.
 */
#include "pos/floorpad/FloorSaleLogic.h"

#include "pos/shared/sale/SaleCodes.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/settings/NodeVars.h"
#include "libs/rulecore/cActions.h"

#include <QMetaObject>

namespace floorpad {

namespace {

const QString kApplication = QStringLiteral("Tolvena");

} // namespace

FloorSaleLogic::FloorSaleLogic(FloorPrinting::Devices devices, QObject* parent)
    : pos::cAppLogic(parent), printing(std::move(devices))
{
}

FloorSaleLogic::~FloorSaleLogic() = default;

bool FloorSaleLogic::SMActualizarCuentaMesa()
{
    clearError();
    std::optional<FormOrder> order = readFormOrder();
    if (!order)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No hay comanda que guardar."));
    // The orders for the kitchen and the sale lines, with the centre and the
    // warehouse of the terminal's consumption centre, in one transaction;
    // the kitchen orders print after its commit.
    if (!updateSale(*order->lines, order->sale, order->waiter, order->notes, true))
        return false;
    // The order is already saved at this point, so a table screen that is not there does not
    // change the result.
    QObject* tables = screen(pos::sale::screens::TableService);
    if (tables)
        QMetaObject::invokeMethod(tables, "MostrarInformacionCuenta", Q_ARG(qint64, order->sale));
    if (closesAfterOrder()) {
        if (tables)
            QMetaObject::invokeMethod(tables, "btnCloseTService_Click");
    } else {
        bringBack(tables, false);
    }
    return true;
}

bool FloorSaleLogic::closesAfterOrder() const
{
    settings::NodeVars* node = objects().NodeVars;
    // Only exactly 1 closes the tables: no NodeVars, a missing setting (default 0) or a value such
    // as 2 keeps the waiter there.
    return node && node->GetNumber(kApplication, QStringLiteral("NodeVars"), QStringLiteral("_TM_ComandarYCerrar"), 0)
                       == 1.0;
}

std::optional<pos::cAppLogic::CreatedTicket> FloorSaleLogic::CreateTicket(qint64 centre, qint64 customer,
                                                                          qint64 currency, const QString& table,
                                                                          qint64 waiter, int guests,
                                                                          const QString& tableNote,
                                                                          const QString& notes,
                                                                          int statusAdministrativo)
{
    return createTicket(centre, customer, currency, table, waiter, guests, tableNote, notes, statusAdministrativo,
                        true, false);
}

bool FloorSaleLogic::LoadVars()
{
    Settings.gRefreshSeconds = 5;
    loadVars(VarsOptions{QStringLiteral("5"), false});
    // A text that is no Boolean leaves the mode as it was.
    if (settings::NodeVars* node = objects().NodeVars) {
        // Without NodeVars the mode keeps its last value, false at first. A reload with a readable
        // setting overwrites what was set through FloorTableService::modoOrdenes().
        const QString text =
            node->Get(kApplication, QStringLiteral("POSVAR"), QStringLiteral("cDetalleOrden"), QStringLiteral("0"));
        if (const std::optional<bool> mode = pos::settingtext::toBoolean(text))
            gOrdersGridMode = *mode;
    }
    return true;
}

bool FloorSaleLogic::PagarContado(entities::Venta& sale, int option, bool ownTransaction, bool markProcessed,
                                  const pos::OtherPayment& other)
{
    // The waiter terminal takes no money.
    (void)sale;
    (void)option;
    (void)ownTransaction;
    (void)markProcessed;
    (void)other;
    // No error text is set along with this false, and the sale is left untouched.
    return false;
}

bool FloorSaleLogic::PagarCredito(entities::Venta& sale, bool ownTransaction, bool markProcessed, qint64 invoiceKey)
{
    (void)sale;
    (void)ownTransaction;
    (void)markProcessed;
    (void)invoiceKey;
    return false;
}

void FloorSaleLogic::CancelarTicketProcesado(QObject* caller, const QString& method)
{
    // Processed tickets are the cashier's.
    (void)caller;
    (void)method;
}

// The key is looked up again at each call, so a cut closed since then is no longer returned; the
// loaded object is reused only while the key stays the same. The query takes the lowest key: with
// 12 and 15 open it gives 12. If 12 is then closed, 15 is loaded and 12 moves to m_previousCut, so
// a pointer handed out earlier stays valid until the next replacement. Null means no connection,
// no centre, no open cut or a failed load, and a failed load leaves m_cut as it was.
entities::Corte* FloorSaleLogic::currentCut()
{
    db::Connection* cnn = objects().DataAccess;
    if (!cnn || sale.centre < 1)
        return nullptr;
    const std::optional<QVariant> key =
        cnn->scalar(QStringLiteral("SELECT c.Sys_PK FROM Corte c INNER JOIN Caja k ON k.Sys_PK = c.ICaja "
                                   "WHERE k.CentroConsumo = ? AND c.Cerrado = 0 ORDER BY c.Sys_PK"),
                    {sale.centre});
    const qint64 cutKey = key && !key->isNull() ? key->toLongLong() : 0;
    if (cutKey < 1)
        return nullptr;
    if (m_cut && m_cut->keyValue() == cutKey)
        return m_cut.get();
    auto cut = std::make_unique<entities::Corte>();
    if (!cut->LoadFromADOConnection(cutKey, QString(), cnn, 1) || cut->keyValue() != cutKey)
        return nullptr;
    m_previousCut = std::move(m_cut);
    m_cut = std::move(cut);
    return m_cut.get();
}

void FloorSaleLogic::afterPayment(qint64 saleKey, const QString& reference, bool withTransaction,
                                  const std::array<Currency, 7>& amounts, qint64 newInvoice)
{
    applyPromotionsOf(saleKey, withTransaction);
    // No customer display and no drawer at the tables.
    if (payment.processEvents)
        payment.processEvents();
    if (payment.alProcesarVenta)
        payment.alProcesarVenta(saleKey);
    // Paper comes last, after the promotions and the optional callbacks have run. A newInvoice of
    // 0 or less means there is no invoice to print.
    printing.PrintTicket(saleKey, reference, amounts);
    if (newInvoice > 0)
        printNewInvoice(newInvoice);
}

void FloorSaleLogic::printInvoice(qint64 invoiceKey)
{
    printing.PrintInvoiceReport(invoiceKey);
}

void FloorSaleLogic::callerStaysAfterRefusal(QObject* caller)
{
    bringBack(caller, false);
}

} // namespace floorpad
