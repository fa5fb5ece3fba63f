/*
 * Answers whether an order may take a given amount of a product: existenciaParaVenta reads
 * product, warehouse and stock in one query, and rechazoDeCantidad judges the amount on that
 * reading alone, with no further query.
 */
#include "framework/stockrules/SaleStock.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <cmath>

namespace stockrules {

std::optional<SaleStock> existenciaParaVenta(db::Connection& connection, qint64 producto, qint64 cconsumo)
{
    // The outer joins keep the product's row when the centre or the stock row is missing. The
    // centre's key goes first because its placeholder does.
    std::optional<db::Recordset> row = connection.OpenRecordset(
        QStringLiteral("SELECT p.Descripcion, p.IClase, p.ITipo, c.IAlmacen, e.Existencia FROM Producto p "
                       "LEFT JOIN CConsumo c ON c.Sys_PK = ? "
                       "LEFT JOIN Existencias e ON e.FK_Producto_IExistencias = p.Sys_PK AND e.IAlmacen = c.IAlmacen "
                       "WHERE p.Sys_PK = ?"),
        {cconsumo, producto});
    if (!row || !row->hasRow())
        return std::nullopt;
    SaleStock stock;
    stock.descripcion = row->value(QStringLiteral("Descripcion")).toString();
    // A null warehouse reads as 0, so it sets no limit.
    stock.limitada = row->value(QStringLiteral("ITipo")).toLongLong() == 2
        && row->value(QStringLiteral("IClase")).toLongLong() != 2
        && row->value(QStringLiteral("IAlmacen")).toLongLong() > 0;
    // A null stock reads as 0.
    if (stock.limitada)
        stock.existencia = Quantity::fromDouble(row->value(QStringLiteral("Existencia")).toDouble());
    return stock;
}

QString rechazoDeCantidad(const SaleStock& stock, double pedida)
{
    // NaN would pass `<= 0`, hence isfinite.
    if (!std::isfinite(pedida) || pedida <= 0)
        return QStringLiteral("La cantidad debe ser mayor que cero.");
    if (!stock.limitada || Quantity::fromDouble(pedida) <= stock.existencia)
        return QString();
    return QStringLiteral("Existencia insuficiente de %1: hay %2 en el almacén y se piden %3.")
        .arg(stock.descripcion, stock.existencia.toString(), Quantity::fromDouble(pedida).toString());
}

} // namespace stockrules
