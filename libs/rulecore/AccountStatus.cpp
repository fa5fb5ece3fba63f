// The state of a sale as a table account or a delivery ticket.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "libs/rulecore/mdlBL.h"

namespace rulecore {

// Shared by closing and reopening an account. The sale is locked first, so nothing is written when
// the lock is not obtained.
bool cActions::setAccountStatus(qint64 sale, int status)
{
    if (!BloquearVentaConMensaje(sale))
        return false;
    const bool written =
        m_connection->Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = ? WHERE Sys_PK = ?"), {status, sale});
    // Copied before the unlock, since whatever the unlock runs on this connection could replace
    // the error of the update.
    const qint64 code = m_connection->lastErrorNumber();
    const QString text = m_connection->lastErrorText();
    // The lock goes on every way out; a failed change keeps its own error.
    const bool released = DesbloquearVentaConMensaje(sale);
    if (!written) {
        // A failed update always leaves a code other than zero, even when the driver gave none.
        LastErrCode = code != 0 ? code : RuleError;
        LastErrDescrip = text;
        return false;
    }
    // False here means that the new status was written but the lock could not be released.
    return released;
}

bool cActions::CerrarCuenta(qint64 PKVenta)
{
    return setAccountStatus(PKVenta, 2);
}

bool cActions::ReAbrirCuenta(qint64 PKVenta)
{
    return setAccountStatus(PKVenta, 1);
}

// The amount replaces the stored tip and is not added to it: 5 followed by 10 leaves 10, and zero
// clears it. The state of the sale is tested inside the UPDATE itself, so it cannot change between
// a check and the write; no matched row means the sale is absent, paid or in another state.
bool cActions::AgregarPropina(qint64 PKVenta, Currency Cantidad)
{
    LimpiarError();
    if (PKVenta < 1)
        return false;
    if (Cantidad < Currency()) {
        setRuleError(QStringLiteral("La propina no puede ser negativa."));
        return false;
    }
    if (!m_connection)
        return databaseFailed();
    qint64 matched = 0;
    // Only an open, unpaid sale takes a tip.
    if (!m_connection->Execute(QStringLiteral("UPDATE Venta SET ImporteAdicional = ? WHERE Sys_PK = ? "
                                              "AND StatusAdministrativo IN (1, 2, 4, 5) "
                                              "AND COALESCE(StatusFinanciero, 0) = 0"),
                               {QVariant::fromValue(Cantidad), PKVenta}, &matched))
        return databaseFailed();
    if (matched != 1)
        return fail(SaleNotModifiable, kVentaNoModificable);
    return true;
}

// The column name goes into the SQL text as it is, so it must be a fixed name from the code, as in
// the two callers below. A failed query returns 0 as well, after databaseFailed().
qint64 cActions::saleStatus(qint64 sale, const char* column)
{
    LimpiarError();
    const std::optional<db::Recordset> rs = mdlBL::AbrirRecordset(
        m_connection, QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(column)), {sale});
    if (!rs) {
        databaseFailed();
        return 0;
    }
    return mdlBL::ValorCampo(&*rs, QLatin1String(column)).toLongLong();
}

qint64 cActions::StatusAdministrativo(qint64 PKVenta)
{
    return saleStatus(PKVenta, "StatusAdministrativo");
}

qint64 cActions::StatusFinanciero(qint64 PKVenta)
{
    return saleStatus(PKVenta, "StatusFinanciero");
}

bool cActions::MesaDisponible(const QString& IDMesa)
{
    LimpiarError();
    const std::optional<db::Recordset> rs = mdlBL::AbrirRecordset(
        m_connection,
        QStringLiteral("SELECT Sys_PK FROM Venta WHERE StatusAdministrativo IN (1, 2) AND tlvnMesa = ?"), {IDMesa});
    if (!rs) {
        // A table is never handed out on a guess.
        databaseFailed();
        return false;
    }
    // No open sale in state 1 or 2 carries this table name, so the table is free.
    return rs->eof();
}

} // namespace rulecore
