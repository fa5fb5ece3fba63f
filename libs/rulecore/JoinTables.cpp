// Joining two table accounts into one.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/mdlBL.h"

namespace rulecore {

void cActions::releaseKeepingError(std::initializer_list<qint64> sales)
{
    const qint64 code = LastErrCode;
    const QString text = LastErrDescrip;
    for (qint64 sale : sales)
        UnLockSale(sale);
    LastErrCode = code;
    LastErrDescrip = text;
}

bool cActions::joinInto(qint64 origin, qint64 destination, const QString& newName, const QString& notes)
{
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    if (!tx.ok())
        return databaseFailed();
    if (!VentaModificable(origin) || !VentaModificable(destination))
        return false;
    const std::optional<db::Recordset> rs = mdlBL::AbrirRecordset(
        &cnn,
        QStringLiteral("SELECT CConsumo.IAlmacen FROM CConsumo INNER JOIN Venta ON CConsumo.Sys_PK = Venta.ICConsumo "
                       "WHERE Venta.Sys_PK = ?"),
        {destination});
    if (!rs) {
        setRuleError(QStringLiteral("Error al obtener Almacén de venta destino."));
        return false;
    }
    const qint64 warehouse = mdlBL::ValorCampo(&*rs, QStringLiteral("IAlmacen")).toLongLong();
    if (warehouse < 1) {
        setRuleError(QStringLiteral("No se pudo obtener el Almacén de la venta destino."));
        return false;
    }
    // The origin's articles take the destination's global discount as they
    // come; its recipe lines are written again from the orders below.
    const std::optional<db::Recordset> articles = cnn.OpenRecordset(
        QStringLiteral("SELECT d.Sys_PK FROM DVenta d INNER JOIN Producto p ON p.Sys_PK = d.IProducto "
                       "WHERE d.FK_Venta_Detalle = ? AND p.IClase <> 2 ORDER BY d.Sys_PK"),
        {origin});
    if (!articles)
        return databaseFailed();
    for (db::Recordset rows = *articles; !rows.eof(); rows.MoveNext())
        if (!TrasladarDVenta(rows.field(0).asLong(), destination))
            return false;
    if (!cnn.Execute(QStringLiteral("UPDATE Orden SET IVenta = ? WHERE IVenta = ?"), {destination, origin})
        || !cnn.Execute(QStringLiteral("UPDATE DVenta SET FK_Venta_Detalle = ? WHERE FK_Venta_Detalle = ?"),
                        {destination, origin}))
        return databaseFailed();
    if (!ActualizaVentaDeOrdenesProd(destination, warehouse, notes)) {
        LastErrDescrip = QStringLiteral("Error al actualizar detalle de venta ") + LastErrDescrip;
        return false;
    }
    // The origin leaves the open states free of its lock: a merged-away sale
    // can no longer be unlocked.
    if (!cnn.Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ?"), {origin})
        || !cnn.Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99, Sys_Info = NULL WHERE Sys_PK = ?"),
                        {origin})
        || !cnn.Execute(QStringLiteral("UPDATE Venta SET tlvnMesa = ? WHERE Sys_PK = ?"), {newName, destination})
        || !tx.commit())
        return databaseFailed();
    return true;
}

bool cActions::UnirMesas(qint64 PKVentaOrigen, qint64 PKVentaDestino, const QString& sNewName, const QString& sExtNotas,
                         bool WithTrans)
{
    // The join is one unit of work whoever holds the transaction.
    Q_UNUSED(WithTrans)
    if (PKVentaOrigen == PKVentaDestino) {
        setRuleError(QStringLiteral("No se puede unir una cuenta consigo misma."));
        return false;
    }
    if (!BloquearVentaConMensaje(PKVentaOrigen))
        return false;
    if (!BloquearVentaConMensaje(PKVentaDestino)) {
        releaseKeepingError({PKVentaOrigen});
        return false;
    }
    // The locks go after the rollback, or the rollback would take their
    // release back with it.
    if (!joinInto(PKVentaOrigen, PKVentaDestino, sNewName, sExtNotas)) {
        releaseKeepingError({PKVentaOrigen, PKVentaDestino});
        return false;
    }
    return DesbloquearVentaConMensaje(PKVentaDestino);
}

} // namespace rulecore
