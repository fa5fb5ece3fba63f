#include "framework/salesrules/LBPromocion.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"

#include <memory>

namespace salesrules {

LBPromocion::LBPromocion(QObject* parent) : QObject(parent) {}

void LBPromocion::SetObjects(db::Connection* dataAccess)
{
    m_connection = dataAccess;
}

// A promotion's last day is in force all day: a sale keeps the time it was
// opened, and is compared with the end by its day.
std::optional<int> LBPromocion::promocionesVigentes(qint64 venta)
{
    std::optional<db::Recordset> rows = m_connection->OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM Promocion p JOIN Venta v ON v.Sys_PK = ? WHERE p.Activa <> 0 "
                       "AND (p.FechaInicio IS NULL OR p.FechaInicio <= v.Fecha) "
                       "AND (p.FechaFin IS NULL OR p.FechaFin >= DATE(v.Fecha))"),
        {venta});
    if (!rows || !rows->hasRow())
        return std::nullopt;
    return int(rows->field(0).asLong());
}

ResultadoPromocion LBPromocion::AplicarPromociones(qint64 venta, bool conTransaccion)
{
    LastErrDescrip.clear();
    ResultadoPromocion result;
    if (!m_connection || !m_connection->isOpen()) {
        LastErrDescrip = QStringLiteral("No hay conexión a la base de datos.");
        result.Codigo = -99;
        return result;
    }
    // With no promotion in force for the sale there is nothing to apply:
    // the read alone answers, without opening a transaction (and, on SQLite,
    // without taking the write lock).
    if (conTransaccion) {
        const std::optional<int> inForce = promocionesVigentes(venta);
        if (!inForce) {
            LastErrDescrip = m_connection->lastErrorText();
            result.Codigo = -99;
            return result;
        }
        if (*inForce == 0) {
            result.Exito = true;
            return result;
        }
    }
    std::unique_ptr<db::Transaction> tx;
    if (conTransaccion) {
        tx = std::make_unique<db::Transaction>(*m_connection);
        if (!tx->ok()) {
            LastErrDescrip = m_connection->lastErrorText();
            result.Codigo = -99;
            return result;
        }
    }
    const std::optional<int> inForce = promocionesVigentes(venta);
    if (!inForce) {
        LastErrDescrip = m_connection->lastErrorText();
        result.Codigo = -99;
        return result;
    }
    result.Codigo = *inForce;
    if (tx && !tx->commit()) {
        LastErrDescrip = m_connection->lastErrorText();
        result.Codigo = -99;
        return result;
    }
    result.Exito = true;
    return result;
}

} // namespace salesrules
