#pragma once

#include "pos/floorpad/FloorPrinting.h"

#include "pos/shared/sale/cAppLogic.h"

#include <memory>

namespace entities { class Corte; }

namespace floorpad {

// The waiter terminal's sale logic: the shared one cut down to table
// service. The terminal has no cash session, so
// - a new ticket belongs to no register and no cut until it is paid;
// - a courtesy (the only charge it makes) belongs to the open cut of a cash
//   register of the terminal's consumption centre, and the sale is linked
//   to that register; with none open it stops with "Error al cargar corte
//   actual." and writes nothing;
// - after a courtesy no customer display and no drawer are touched, the
//   ticket goes to "Ticket" and a new invoice is printed as a report
//   (FloorPrinting);
// - the cash and credit payments do nothing, and there is no processed-
//   ticket search.
// A confirmed order goes into the account in one transaction, the account
// panel shows it, and the workstation decides (_TM_ComandarYCerrar) whether
// the waiter goes back to the waiter list or stays at the tables.
class FloorSaleLogic : public pos::cAppLogic
{
    Q_OBJECT
public:
    explicit FloorSaleLogic(FloorPrinting::Devices devices = {}, QObject* parent = nullptr);
    ~FloorSaleLogic() override;

    // The first view of the table screen's account grid (cDetalleOrden):
    // true the account's kitchen orders, false its sale lines.
    bool gOrdersGridMode = false;
    FloorPrinting printing;

    bool SMActualizarCuentaMesa() override;
    std::optional<CreatedTicket> CreateTicket(qint64 centre, qint64 customer, qint64 currency, const QString& table,
                                              qint64 waiter, int guests, const QString& tableNote,
                                              const QString& notes, int statusAdministrativo) override;
    // The shared settings with ScrRefreshTime 5 when the workstation has
    // none, then cDetalleOrden; no returns series. Always true.
    bool LoadVars() override;
    bool PagarContado(entities::Venta& sale, int option, bool ownTransaction, bool markProcessed,
                      const pos::OtherPayment& other = {}) override;
    bool PagarCredito(entities::Venta& sale, bool ownTransaction, bool markProcessed, qint64 invoiceKey) override;
    void CancelarTicketProcesado(QObject* caller, const QString& method) override;

protected:
    entities::Corte* currentCut() override;
    void afterPayment(qint64 saleKey, const QString& reference, bool withTransaction,
                      const std::array<Currency, 7>& amounts, qint64 newInvoice) override;
    void printInvoice(qint64 invoiceKey) override;
    // The table screen comes back whenever a cancellation stops where the
    // waiter would otherwise be left without it.
    void callerStaysAfterRefusal(QObject* caller) override;

private:
    bool closesAfterOrder() const;

    // The cut a charge works with; the one it replaced stays alive while a
    // charge that read it may still use it.
    std::unique_ptr<entities::Corte> m_cut;
    std::unique_ptr<entities::Corte> m_previousCut;
};

} // namespace floorpad
