// Pending production orders: the right, the dialog's opener, the batch.
#include "libs/rulecore/PendingOrders.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/UserManager.h"
#include "libs/rulecore/cActions.h"

namespace rulecore {

namespace {

// Lists the sales and orders still to be produced, opens the dialog that shows them and produces a
// chosen batch. The dialog is reached through an installed function, so this library does not
// depend on it; the batch hands each order to ProcesoProduccion inside one transaction.
const QString OrdersSelect = QStringLiteral(
    "SELECT Orden.Sys_PK, CConsumo.Descripcion AS DescCC, CProduccion.Descripcion AS DescCP, "
    "Venta.Referencia AS RefVenta FROM (((Orden INNER JOIN CConsumo ON Orden.ICConsumo = CConsumo.Sys_PK) "
    "INNER JOIN CProduccion ON Orden.ICProduccion = CProduccion.Sys_PK) ");

// One holder shared by all cActions objects, empty until an opener is installed.
cActions::PendingOrdersOpener& opener()
{
    static cActions::PendingOrdersOpener installed;
    return installed;
}

} // namespace

std::optional<db::Recordset> cargarVentasPendientes(db::Connection& connection)
{
    return connection.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Fecha, Referencia, NombreCliente FROM qVentasOrdenPendienteTlvn ORDER BY Sys_PK"));
}

// OrdersSelect leaves one parenthesis open, which the Venta join added here must close. The LEFT
// JOIN keeps orders without a sale, with a NULL RefVenta.
std::optional<db::Recordset> cargarOrdenesPendientes(db::Connection& connection, qint64 venta)
{
    if (venta >= 1)
        return connection.OpenRecordset(
            OrdersSelect
                + QStringLiteral("INNER JOIN Venta ON Orden.IVenta = Venta.Sys_PK) WHERE (Orden.Status <> 3 AND "
                                 "Orden.Status <> 4) AND Venta.Sys_PK = ? ORDER BY Orden.Sys_PK, CProduccion.Descripcion"),
            {venta});
    return connection.OpenRecordset(
        OrdersSelect
        + QStringLiteral("LEFT JOIN Venta ON Orden.IVenta = Venta.Sys_PK) WHERE (Orden.Status <> 3 AND "
                         "Orden.Status <> 4) ORDER BY Orden.Sys_PK, CProduccion.Descripcion"));
}

// Hands back the previous opener so that the caller can restore it.
cActions::PendingOrdersOpener cActions::installPendingOrdersOpener(PendingOrdersOpener opener_)
{
    PendingOrdersOpener before = std::move(opener());
    opener() = std::move(opener_);
    return before;
}

// The user's right is checked before the opener, so without it the dialog is not reached.
bool cActions::ProducirOrdenesPendientes(int cModoProduccion)
{
    LimpiarError();
    if (!m_users || !m_users->CheckItem(QStringLiteral("QJ1-80-11-001"), true, true, QString()))
        return false;
    if (!opener()) {
        setRuleError(QStringLiteral("No está disponible el diálogo de órdenes de producción pendientes."));
        return false;
    }
    return opener()(*this, cModoProduccion != 0 ? cCompleto : cEnDemanda);
}

// All or nothing: leaving before the commit drops the transaction and with it the orders already
// made. An empty list returns 0.
std::optional<int> cActions::ProducirOrdenes(const QList<qint64>& ordenes, int cModoProduccion)
{
    LimpiarError();
    if (!m_connection) {
        databaseFailed();
        return std::nullopt;
    }
    db::Transaction tx(*m_connection);
    if (!tx.ok()) {
        databaseFailed();
        return std::nullopt;
    }
    int count = 0;
    for (qint64 orden : ordenes) {
        if (!ProcesoProduccion(orden, cModoProduccion != 0 ? cCompleto : cEnDemanda, false)) {
            LastErrDescrip = QStringLiteral("Error al realizar producción de la orden %1.%2").arg(orden).arg(LastErrDescrip);
            return std::nullopt;
        }
        // Counts orders processed without error, including those ProcesoProduccion skips as
        // already produced or cancelled.
        ++count;
    }
    if (!tx.commit()) {
        databaseFailed();
        return std::nullopt;
    }
    return count;
}

} // namespace rulecore
