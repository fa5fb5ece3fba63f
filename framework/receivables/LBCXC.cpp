/*
 * Writes customer charges to DCxC and adds up what a customer still owes. Both operations clear
 * the error members, check the connection and then work through SQL with bound values; on failure
 * they return nothing and leave the reason in LastErrCode and LastErrDescrip. A charge starts with
 * its balance equal to its amount, and SaldoCliente sums those balances.
 */
#include "framework/receivables/LBCXC.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QUuid>

namespace receivables {

LBCXC::LBCXC(QObject* parent) : QObject(parent) {}

void LBCXC::SetObjects(db::Connection* dataAccess)
{
    m_connection = dataAccess;
}

bool LBCXC::fail(int code, const QString& text)
{
    LastErrCode = code;
    LastErrDescrip = text;
    return false;
}

bool LBCXC::failFromDatabase(const QString& context)
{
    // When the connection reports no error number, ErrNoConnection stands in, so a failure never
    // leaves LastErrCode at 0.
    return fail(m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber() : ErrNoConnection,
                context + QStringLiteral(" (") + m_connection->lastErrorText() + QStringLiteral(")"));
}

std::optional<qint64> LBCXC::NuevoCargo(const Cargo& cargo)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    // The QPointer turns null if the connection object is destroyed, so this covers a lost
    // connection as well as one never set.
    if (!m_connection || !m_connection->isOpen()) {
        fail(ErrNoConnection, QStringLiteral("No hay conexión a la base de datos."));
        return std::nullopt;
    }
    if (cargo.importe <= Currency()) {
        fail(ErrAmount, QStringLiteral("El importe del cargo debe ser mayor que cero."));
        return std::nullopt;
    }
    std::optional<db::Recordset> customer = m_connection->OpenRecordset(
        QStringLiteral("SELECT IDivisa FROM Cliente WHERE Sys_PK = ?"), {cargo.cliente});
    if (!customer) {
        failFromDatabase(QStringLiteral("Error al leer el cliente"));
        return std::nullopt;
    }
    if (!customer->hasRow()) {
        fail(ErrNoCustomer, QStringLiteral("No se encontró el cliente del cargo."));
        return std::nullopt;
    }
    // Keys of 0 or less are stored as NULL, so "no folio" does not become a reference to row 0.
    const auto key = [](qint64 k) { return k > 0 ? QVariant(k) : QVariant(); };
    const QVariant amount = QVariant::fromValue(cargo.importe);
    // `amount` is bound twice, for Importe and Saldo. A missing customer currency stays NULL, and
    // an exchange rate of 0 or less is stored as 1.
    if (!m_connection->Execute(
            QStringLiteral("INSERT INTO DCxC (Sys_GUID, ICliente, TipoDocumento, Fecha, Vencimiento, Referencia, "
                           "Concepto, Importe, Saldo, IDivisa, TipoCambio, IFolio, IVenta, Status) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {QUuid::createUuid().toString(QUuid::Id128).toUpper(), cargo.cliente, cargo.tipoDocumento, cargo.fecha,
             cargo.vencimiento, cargo.referencia.left(50), cargo.concepto.left(255), amount, amount,
             customer->field(0).isNull() ? QVariant() : QVariant(customer->field(0).asLong()),
             QVariant::fromValue(Currency::fromDouble(cargo.tipoCambio > 0 ? cargo.tipoCambio : 1)),
             key(cargo.folio), key(cargo.documento)})) {
        failFromDatabase(QStringLiteral("Error al guardar el cargo"));
        return std::nullopt;
    }
    // Must be read before anything else is inserted on this connection.
    return m_connection->lastInsertId();
}

std::optional<Currency> LBCXC::SaldoCliente(qint64 cliente)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (!m_connection || !m_connection->isOpen()) {
        fail(ErrNoConnection, QStringLiteral("No hay conexión a la base de datos."));
        return std::nullopt;
    }
    // SUM over no rows is NULL; COALESCE turns it into 0, so a customer without charges has a zero
    // balance, not an error.
    std::optional<db::Recordset> row = m_connection->OpenRecordset(
        QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM DCxC WHERE ICliente = ? AND Status <> 99"), {cliente});
    if (!row || !row->hasRow()) {
        failFromDatabase(QStringLiteral("Error al leer el saldo del cliente"));
        return std::nullopt;
    }
    return row->field(0).asCurrency();
}

} // namespace receivables
