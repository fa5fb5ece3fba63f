#include "framework/salesrules/SaleReturns.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QUuid>

namespace salesrules {

namespace {

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// What each stocked line of the ticket took out of the stock, in stock
// units, with its warehouse and the product's last cost.
const char* const kLeftStock =
    "SELECT d.Sys_PK, d.IProducto, d.Cantidad, COALESCE(d.XSalir, 0) AS XSalir, "
    "CASE WHEN COALESCE(d.Factor, 0) = 0 THEN 1 ELSE d.Factor END AS Factor, "
    "COALESCE(d.IAlmacen, c.IAlmacen) AS Almacen, p.CostoUltimo "
    "FROM DVenta d INNER JOIN Producto p ON p.Sys_PK = d.IProducto "
    "INNER JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
    "LEFT JOIN CConsumo c ON c.Sys_PK = v.ICConsumo "
    "WHERE d.FK_Venta_Detalle = ? AND p.ITipo = 2 ORDER BY d.Sys_PK";

} // namespace

SaleReturns::SaleReturns(db::Connection& connection) : m_cnn(connection) {}

bool SaleReturns::fail(int code, const QString& text)
{
    LastErrCode = code;
    LastErrDescrip = text;
    return false;
}

bool SaleReturns::failFromConnection()
{
    return fail(m_cnn.lastErrorNumber(), m_cnn.lastErrorText());
}

std::optional<int> SaleReturns::EstadoDevolucion(qint64 venta)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) AS Lineas, "
                       "SUM(CASE WHEN d.Devolvible IS NOT NULL AND d.Devolvible < d.Cantidad THEN 1 ELSE 0 END) "
                       "AS ConDevolucion, "
                       "SUM(CASE WHEN d.Devolvible IS NOT NULL AND d.Devolvible <= 0 THEN 1 ELSE 0 END) AS Devueltas "
                       "FROM DVenta d WHERE d.FK_Venta_Detalle = ? AND d.Cantidad > 0"),
        {venta});
    if (!rows || !rows->hasRow()) {
        failFromConnection();
        return std::nullopt;
    }
    const qint64 lines = rows->value(QStringLiteral("Lineas")).toLongLong();
    const qint64 touched = rows->value(QStringLiteral("ConDevolucion")).toLongLong();
    const qint64 returned = rows->value(QStringLiteral("Devueltas")).toLongLong();
    if (touched == 0)
        return SinDevoluciones;
    if (returned == lines)
        return DevueltoTodo;
    return DevueltoEnParte;
}

std::optional<Currency> SaleReturns::Importe(qint64 venta)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4 "
                       "FROM Venta WHERE Sys_PK = ?"),
        {venta});
    if (!rows) {
        failFromConnection();
        return std::nullopt;
    }
    if (!rows->hasRow()) {
        fail(ErrNoTicket, QStringLiteral("No existe la venta %1.").arg(venta));
        return std::nullopt;
    }
    std::optional<Currency> total = rows->field(QStringLiteral("Subtotal")).asCurrency();
    for (const char* column : {"Descuento1", "Descuento2", "Impuesto1", "Impuesto2", "Impuesto3", "Impuesto4"}) {
        if (!total)
            break;
        const Currency amount = rows->field(QLatin1String(column)).asCurrency();
        total = column[0] == 'D' ? Currency::checkedSub(*total, amount) : Currency::checkedAdd(*total, amount);
    }
    if (!total)
        fail(ErrAmount, QStringLiteral("El importe de la venta %1 no se puede calcular.").arg(venta));
    return total;
}

int SaleReturns::ClasificacionEntrada(qint64 venta)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(QString::fromLatin1(kLeftStock), {venta});
    if (!rows) {
        failFromConnection();
        return Rechazar;
    }
    int whole = 0;
    int none = 0;
    int lines = 0;
    for (; !rows->eof(); rows->MoveNext()) {
        const double quantity = rows->value(QStringLiteral("Cantidad")).toDouble();
        const double pending = rows->value(QStringLiteral("XSalir")).toDouble();
        ++lines;
        if (pending <= 0)
            ++whole;
        else if (pending >= quantity)
            ++none;
    }
    if (lines == 0 || none == lines)
        return SinEntrada;
    if (whole == lines)
        return EntradaTotal;
    return EntradaParcial;
}

std::optional<stockrules::Movimiento> SaleReturns::EntradaDevolucion(qint64 venta, qint64 categoria,
                                                                   const QDateTime& fecha,
                                                                   const QString& descripcion)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(QString::fromLatin1(kLeftStock), {venta});
    if (!rows) {
        failFromConnection();
        return std::nullopt;
    }
    stockrules::Movimiento m;
    m.categoria = categoria;
    m.descripcion = descripcion;
    m.fecha = fecha;
    m.guid = newGuid();
    for (; !rows->eof(); rows->MoveNext()) {
        const double left = rows->value(QStringLiteral("Cantidad")).toDouble()
            - qMax(0.0, rows->value(QStringLiteral("XSalir")).toDouble());
        if (left <= 0)
            continue;
        const double units = left * rows->value(QStringLiteral("Factor")).toDouble();
        stockrules::RenglonMovimiento r;
        r.producto = rows->value(QStringLiteral("IProducto")).toLongLong();
        r.almacen = rows->value(QStringLiteral("Almacen")).toLongLong();
        r.entrada = stockrules::Quantity::fromDouble(units);
        r.cargos = rows->field(QStringLiteral("CostoUltimo")).asCurrency() * units;
        r.texto1 = QStringLiteral("DVenta:%1").arg(rows->value(QStringLiteral("Sys_PK")).toLongLong());
        m.renglones << r;
    }
    return m;
}

std::optional<qint64> SaleReturns::Bonificar(qint64 cliente, qint64 venta, Currency importe, Currency tipoCambio,
                                            const QDateTime& fecha, const QString& referencia,
                                            const QString& concepto)
{
    if (importe <= Currency()) {
        fail(ErrAmount, QStringLiteral("El importe de la bonificación debe ser mayor que cero."));
        return std::nullopt;
    }
    // What the customer still owes for the ticket takes the bonus first.
    std::optional<db::Recordset> charge = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Saldo FROM DCxC WHERE IVenta = ? AND TipoDocumento <> 5 AND Saldo > 0 AND Status <> 99 "
                       "ORDER BY Sys_PK"),
        {venta});
    if (!charge) {
        failFromConnection();
        return std::nullopt;
    }
    Currency applied;
    qint64 chargeKey = 0;
    if (charge->hasRow()) {
        chargeKey = charge->value(QStringLiteral("Sys_PK")).toLongLong();
        const Currency owed = charge->field(QStringLiteral("Saldo")).asCurrency();
        applied = owed < importe ? owed : importe;
    }
    const QVariant customer = cliente > 0 ? QVariant(cliente) : QVariant();
    if (!m_cnn.Execute(QStringLiteral("INSERT INTO DCxC (Sys_GUID, ICliente, TipoDocumento, Fecha, Vencimiento, "
                                      "Referencia, Concepto, Importe, Saldo, TipoCambio, IVenta, Status) "
                                      "VALUES (?, ?, 5, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       {newGuid(), customer, fecha, fecha, referencia, concepto, QVariant::fromValue(importe),
                        QVariant::fromValue(importe - applied), QVariant::fromValue(tipoCambio), venta})) {
        failFromConnection();
        return std::nullopt;
    }
    const qint64 note = m_cnn.lastInsertId();
    if (chargeKey > 0 && applied > Currency()) {
        qint64 changed = 0;
        if (!m_cnn.Execute(QStringLiteral("UPDATE DCxC SET Saldo = Saldo - ? WHERE Sys_PK = ? AND Saldo >= ?"),
                           {QVariant::fromValue(applied), chargeKey, QVariant::fromValue(applied)}, &changed)
            || !m_cnn.Execute(QStringLiteral("INSERT INTO AplCxC (Sys_GUID, FK_DCxC_Aplicaciones, Fecha, Importe, "
                                             "Referencia, IVenta) VALUES (?, ?, ?, ?, ?, ?)"),
                              {newGuid(), chargeKey, fecha, QVariant::fromValue(applied), referencia, venta})) {
            failFromConnection();
            return std::nullopt;
        }
        if (changed != 1) {
            fail(ErrAmount, QStringLiteral("El saldo de la venta cambió mientras se aplicaba la bonificación."));
            return std::nullopt;
        }
    }
    return note;
}

} // namespace salesrules
