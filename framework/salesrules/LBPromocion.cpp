/*
 * Gives a sale the free products its promotions earn. One query finds the promotions in force that
 * the sale has not received and works out each gift's quantity; a second step writes a sale line
 * and a PromocionVenta row per gift, then takes the gifts out of stock in one movement. The
 * PromocionVenta rows tie the steps together, since the query uses them both to skip promotions
 * already applied and to keep gift lines from counting as purchases. SetObjects must supply an
 * open connection before promotions are applied.
 */
#include "framework/salesrules/LBPromocion.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/stockrules/LBInventario.h"

#include <QUuid>

#include <cmath>
#include <memory>

namespace salesrules {

namespace {

// Shared by darRegalos and the public result, and distinct from the 0 and 1 that darRegalos also
// returns.
constexpr int kError = -99;

QString newGuid()
{
    // Id128 writes the 32 hexadecimal digits without braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

} // namespace

LBPromocion::LBPromocion(QObject* parent) : QObject(parent) {}

void LBPromocion::SetObjects(db::Connection* dataAccess, stockrules::LBInventario* inventario)
{
    // Both are held in QPointer members, so they turn null if the objects are destroyed first; the
    // connection is tested on each application and the stock logic before each movement.
    m_connection = dataAccess;
    m_inventario = inventario;
}

void LBPromocion::SetConfiguracion(int qjca091, bool sinMovimientos)
{
    m_sinValidar = qjca091 != 0;
    m_sinMovimientos = sinMovimientos;
}

ResultadoPromocion LBPromocion::fallo(const QString& texto)
{
    // Exito keeps its default of false, so callers can return this result directly.
    LastErrDescrip = texto;
    ResultadoPromocion result;
    result.Codigo = kError;
    return result;
}

// A promotion's last day is in force all day: a sale keeps the time it was
// opened, and is compared with the end by its day.
const QString LBPromocion::CondicionVigente = QStringLiteral(
    "p.Activa <> 0 AND (p.FechaInicio IS NULL OR p.FechaInicio <= v.Fecha) "
    "AND (p.FechaFin IS NULL OR p.FechaFin >= DATE(v.Fecha))");

// The lines a sale bought leave out the gifts it was already given.
std::optional<QList<LBPromocion::Regalo>> LBPromocion::regalosGanados(qint64 venta)
{
    // The columns are read by position below, so their order must match the field numbers; the sum
    // of what was bought is field 8. The inner joins drop a promotion whose gift product does not
    // exist, and requiring Cantidad above 0 protects the division.
    std::optional<db::Recordset> rows = m_connection->OpenRecordset(
        QStringLiteral("SELECT p.Sys_PK, p.Descripcion, p.IRegalo, p.Cantidad, p.CantidadRegalo, g.IClase, "
                       "g.MetodoValuacion, g.Unidad, "
                       "(SELECT SUM(d.Cantidad) FROM DVenta d WHERE d.FK_Venta_Detalle = v.Sys_PK "
                       "AND d.IProducto = p.IProducto AND NOT EXISTS (SELECT 1 FROM PromocionVenta a "
                       "WHERE a.IDVenta = d.Sys_PK)) "
                       "FROM Promocion p JOIN Venta v ON v.Sys_PK = ? "
                       "JOIN Producto g ON g.Sys_PK = p.IRegalo "
                       "WHERE p.IProducto IS NOT NULL AND p.Cantidad > 0 AND p.CantidadRegalo > 0 AND ")
            + CondicionVigente
            + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PromocionVenta a WHERE a.IVenta = v.Sys_PK "
                       "AND a.IPromocion = p.Sys_PK) "
                       "ORDER BY p.Sys_PK"),
        {venta});
    if (!rows)
        return std::nullopt;
    QList<Regalo> regalos;
    for (; !rows->eof(); rows->MoveNext()) {
        const double comprado = rows->field(8).asDouble();
        // With Cantidad 3 and CantidadRegalo 1, a sale of 7 gives floor(2.33) = 2 times, so 2
        // gifts. The small margin covers binary rounding: 0.3 / 0.1 comes out just under 3 and
        // would otherwise count as 2.
        const double cada = rows->field(3).asDouble();
        // Quantities keep six decimals: a sale of exactly the quantity asked earns it.
        const double veces = std::floor(comprado / cada + 1e-7);
        if (veces < 1)
            continue;
        Regalo r;
        r.promocion = rows->field(0).asLong();
        r.descripcion = rows->field(1).asString();
        r.producto = rows->field(2).asLong();
        r.cantidad = veces * rows->field(4).asDouble();
        r.clase = rows->field(5).asLong();
        r.metodo = rows->field(6).asLong();
        r.unidad = rows->field(7).asString();
        regalos << r;
    }
    return regalos;
}

// Works in two passes: first every gift gets its line and its PromocionVenta row, then the stock
// movement is built from the line keys stored in dventa. It opens no transaction for these writes,
// so the caller decides whether they are grouped.
int LBPromocion::darRegalos(qint64 venta, QList<Regalo>& regalos)
{
    // The LEFT JOIN still returns the sale's row when its ICConsumo matches nothing, so a missing
    // IAlmacen is not mistaken for a failed read.
    const std::optional<QVariant> almacen = m_connection->scalar(
        QStringLiteral("SELECT c.IAlmacen FROM Venta v LEFT JOIN CConsumo c ON c.Sys_PK = v.ICConsumo "
                       "WHERE v.Sys_PK = ?"),
        {venta});
    const std::optional<QVariant> centro =
        m_connection->scalar(QStringLiteral("SELECT ICConsumo FROM Venta WHERE Sys_PK = ?"), {venta});
    if (!almacen || !centro)
        return kError;
    const bool mueve = !m_sinMovimientos && m_inventario;
    for (Regalo& r : regalos) {
        // XSalir starts at the full quantity, marking it as still to leave stock; it is cleared
        // only once the movement succeeds.
        if (!m_connection->Execute(
                QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, "
                               "Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, Notas, XSalir, "
                               "XFacturar, Status, Unidad, Factor, IAlmacen, ICConsumo) "
                               "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?, 0, ?, ?, 1, ?, ?)"),
                {newGuid(), venta, r.producto, r.cantidad, QStringLiteral("Regalo: ") + r.descripcion, r.cantidad,
                 m_sinMovimientos ? 1 : 0, r.unidad, *almacen, *centro}))
            return kError;
        // Must be read before the next insert on this connection replaces it.
        r.dventa = m_connection->lastInsertId();
        // This row is what regalosGanados looks for, both to skip the promotion next time and to
        // leave the gift line out of the purchased quantity.
        if (!m_connection->Execute(QStringLiteral("INSERT INTO PromocionVenta (Sys_GUID, IVenta, IPromocion, IDVenta) "
                                                  "VALUES (?, ?, ?, ?)"),
                                   {newGuid(), venta, r.promocion, r.dventa}))
            return kError;
    }
    // Without a stock logic, or where no stock is moved, writing the lines is the whole job and
    // counts as done.
    if (!mueve)
        return 1;

    stockrules::Movimiento movement;
    movement.descripcion = QStringLiteral("Salida por promoción");
    movement.fecha = QDateTime::currentDateTime();
    movement.guid = newGuid();
    movement.venta = venta;
    for (const Regalo& r : std::as_const(regalos)) {
        // A gift skipped here keeps its line with XSalir pending and does not affect the result.
        const bool leaves = r.clase == 4 || r.clase == 1;
        if (!leaves || r.metodo == 99)
            continue;
        stockrules::RenglonMovimiento line;
        line.dventa = r.dventa;
        line.producto = r.producto;
        line.salida = stockrules::Quantity::fromDouble(r.cantidad);
        line.almacen = almacen->toLongLong();
        line.texto1 = QString::number(r.dventa);
        movement.renglones << line;
    }
    if (movement.renglones.isEmpty())
        return 1;
    // A short gift keeps its line while its movement is undone: the
    // movement takes a savepoint of its own.
    const bool undoes = m_inventario->callerUndoesRefusals();
    // The previous setting is saved and put back straight after the call, because the stock logic
    // is shared with other callers.
    m_inventario->setCallerUndoesRefusals(false);
    const int applied = m_inventario->AplicarMovimiento(movement, !m_sinValidar);
    m_inventario->setCallerUndoesRefusals(undoes);
    if (applied != stockrules::LBInventario::Aplicado) {
        // Short of stock, the gifts stay given with their quantity still to
        // take out; anything else is an error.
        for (const stockrules::RenglonMovimiento& line : std::as_const(movement.renglones)) {
            // Stock is read after the refusal, when the movement has been undone. A gift of 2 with
            // 1 in stock is a shortfall and returns 0; if no line is short, the stock logic's own
            // message is reported.
            const std::optional<stockrules::Quantity> hay = m_inventario->Existencia(line.producto, line.almacen);
            if (hay && *hay < line.salida)
                return 0;
        }
        LastErrDescrip = m_inventario->LastErrDescrip;
        return kError;
    }
    // Only lines that were part of the movement are marked as taken.
    for (const stockrules::RenglonMovimiento& line : std::as_const(movement.renglones))
        if (!m_connection->Execute(QStringLiteral("UPDATE DVenta SET XSalir = 0, Status = 2 WHERE Sys_PK = ?"),
                                   {line.dventa}))
            return kError;
    return 1;
}

ResultadoPromocion LBPromocion::AplicarPromociones(qint64 venta, bool conTransaccion)
{
    // Cleared first so that an empty text later means the failure came from the connection, whose
    // message is then used.
    LastErrDescrip.clear();
    if (!m_connection || !m_connection->isOpen())
        return fallo(QStringLiteral("No hay conexión a la base de datos."));
    // A sale that earns nothing is answered by the read alone, without
    // opening a transaction (and, on SQLite, without taking the write lock).
    std::optional<QList<Regalo>> regalos = regalosGanados(venta);
    if (!regalos)
        return fallo(m_connection->lastErrorText());
    ResultadoPromocion result;
    // Success with Codigo 0; a stock shortfall also gives 0, so callers must look at Exito to tell
    // them apart.
    if (regalos->isEmpty()) {
        result.Exito = true;
        return result;
    }
    std::unique_ptr<db::Transaction> tx;
    if (conTransaccion) {
        tx = std::make_unique<db::Transaction>(*m_connection);
        if (!tx->ok())
            return fallo(m_connection->lastErrorText());
        // Read again inside it: another terminal may have applied them.
        regalos = regalosGanados(venta);
        if (!regalos)
            return fallo(m_connection->lastErrorText());
    }
    const int given = darRegalos(venta, *regalos);
    if (given == kError)
        return fallo(LastErrDescrip.isEmpty() ? m_connection->lastErrorText() : LastErrDescrip);
    // A shortfall is committed too, so the gift lines and their PromocionVenta rows stay and the
    // promotion is not given again.
    if (tx && !tx->commit())
        return fallo(m_connection->lastErrorText());
    result.Exito = given == 1;
    // Counts promotions, not units: one promotion that gives 2 pieces adds 1.
    result.Codigo = given == 1 ? int(regalos->size()) : 0;
    return result;
}

} // namespace salesrules
