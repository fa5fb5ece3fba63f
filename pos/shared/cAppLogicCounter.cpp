// The counter's own sale operation: a sale created only together with the
// order that was taken before it.
#include "pos/shared/cAppLogic.h"

#include "pos/shared/SaleCodes.h"

#include "framework/db/Transaction.h"

namespace pos {

std::optional<qint64> cAppLogic::CRCrearVentaConComanda(OrderLines& lines, qint64 customer, const QString& saleNotes,
                                                        const QString& orderNotes, bool* saleFailed)
{
    clearError();
    if (saleFailed)
        *saleFailed = true;
    // The counter makes its own reconnects between attempts; none here.
    std::unique_ptr<db::Transaction> tx = beginWork(false);
    if (!tx)
        return std::nullopt;
    const std::optional<CreatedTicket> created =
        CreateTicket(sale.centre, customer, Settings.gDefaultCurrency, {}, 0, 0, {}, saleNotes, sale::CuentaAbierta);
    if (!created || created->key < 1)
        return std::nullopt;  // the guard rolls back
    if (saleFailed)
        *saleFailed = false;
    if (!writeOrder(lines, created->key, -1, orderNotes))
        return std::nullopt;
    if (!tx->commit()) {
        connectionFailed();
        return std::nullopt;
    }
    return created->key;
}

} // namespace pos
