/*
 * Supports charging and invoicing sales: builds the stock exit of a sale, copies ticket lines into
 * an invoice, marks stock movement lines with the invoice key and reads credit limits. SetObjects
 * has to run before the methods that use the stored connection, while Consolidar works purely on
 * entities in memory. The operations that can fail end in fail, which fills LastErrCode and
 * LastErrDescrip for the caller to read. No transaction is opened here, so after a failure part
 * way through, the caller has to roll back what was already written.
 */
#include "framework/salesrules/LBVenta.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/stockrules/LBInventario.h"

#include <QUuid>

namespace salesrules {

LBVenta::LBVenta(QObject* parent) : SalesRules(parent) {}

void LBVenta::SetObjects(db::Connection* dataAccess, stockrules::LBInventario* inventario)
{
    // Both members are QPointers and do not own their objects. They turn null if the object is
    // destroyed, which is why the operations test them again on each call.
    m_connection = dataAccess;
    m_inventario = inventario;
    SetConnection(dataAccess);
}

void LBVenta::clearError()
{
    LastErrCode = 0;
    LastErrDescrip.clear();
}

bool LBVenta::fail(int code, const QString& text)
{
    // Returning false lets the bool methods end with "return fail(...)". The methods that return
    // an optional call it and then return nullopt themselves.
    LastErrCode = code;
    LastErrDescrip = text;
    return false;
}

bool LBVenta::failFromDatabase(db::Connection& connection, const QString& context)
{
    // A connection that reports number 0 is recorded as ErrNoConnection, so a failed operation
    // does not leave LastErrCode at 0, the value clearError uses for no error.
    return fail(connection.lastErrorNumber() != 0 ? connection.lastErrorNumber() : ErrNoConnection,
                context + QStringLiteral(" (") + connection.lastErrorText() + QStringLiteral(")"));
}

// Gathers the lines that still have to leave stock into one movement and hands it to the inventory
// object. A result of 0 is a success with nothing to move; nullopt is a refusal, with the reason
// in LastErrCode and LastErrDescrip.
std::optional<qint64> LBVenta::SalidaVenta(qint64 sale, bool soloArticulos, const QDateTime& fecha, qint64* lineas)
{
    clearError();
    if (!m_connection || !m_connection->isOpen() || !m_inventario) {
        fail(ErrNoConnection, QStringLiteral("No hay conexión a la base de datos."));
        return std::nullopt;
    }
    // Read from the sale's lines outwards (outer joins keep that order on
    // every engine), so the cost does not grow with the history of a product.
    std::optional<db::Recordset> rows = m_connection->OpenRecordset(
        QStringLiteral("SELECT d.Sys_PK, d.IProducto, d.Cantidad, d.Factor, COALESCE(d.IAlmacen, c.IAlmacen), "
                       "p.IClase, p.MetodoValuacion, (SELECT COUNT(*) FROM DCardex x WHERE x.IDVenta = d.Sys_PK) "
                       "FROM DVenta d LEFT JOIN Producto p ON p.Sys_PK = d.IProducto "
                       "LEFT JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                       "LEFT JOIN CConsumo c ON c.Sys_PK = v.ICConsumo "
                       "WHERE d.FK_Venta_Detalle = ? ORDER BY d.Sys_PK"),
        {sale});
    if (!rows) {
        failFromDatabase(*m_connection, QStringLiteral("Error al leer el detalle de la venta"));
        return std::nullopt;
    }
    stockrules::Movimiento movement;
    movement.descripcion = QStringLiteral("Salida por venta");
    movement.fecha = fecha;
    // Id128 gives the 32 hexadecimal digits without braces or hyphens.
    movement.guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    movement.venta = sale;
    // Counted before the filter below, so a caller that gets key 0 can tell a sale without lines
    // from one whose lines have nothing to take out.
    if (lineas)
        *lineas = rows->RecordCount();
    for (; !rows->eof(); rows->MoveNext()) {
        // Fields are read by their position in the SELECT: 5 is IClase, 6 MetodoValuacion and 7
        // the number of DCardex rows naming the line. A column inserted before these shifts the
        // numbers used here.
        const qint64 clase = rows->field(5).asLong();
        const bool leaves = clase == 4 || (clase == 1 && !soloArticulos);
        // The count in field 7 makes the exit repeatable: a line already named by a DCardex row is
        // passed over, while lines added to the sale since then still go out.
        if (!leaves || rows->field(6).asLong() == 99 || rows->field(7).asLong() > 0 || rows->field(2).asDouble() <= 0)
            continue;
        stockrules::RenglonMovimiento line;
        line.dventa = rows->field(0).asLong();
        line.producto = rows->field(1).asLong();
        // Cantidad 2 with Factor 12 takes out 24 units; with Factor 0 or below it takes out 2,
        // because the factor then counts as 1.
        double factor = rows->field(3).asDouble(1);
        if (factor <= 0)
            factor = 1;
        line.salida = stockrules::Quantity::fromDouble(rows->field(2).asDouble() * factor);
        line.almacen = rows->field(4).asLong();
        line.texto1 = QString::number(line.dventa);
        movement.renglones << line;
    }
    // Returns before the inventory is called, so it is not handed a movement without lines.
    if (movement.renglones.isEmpty())
        return qint64(0);
    // The second argument asks for the stock check and is true unless SetConfiguracion received a
    // value other than 0. On refusal the inventory's own error number is passed on, and ErrStock
    // stands in when that number is 0.
    if (m_inventario->AplicarMovimiento(movement, !m_sinValidar) != stockrules::LBInventario::Aplicado) {
        fail(m_inventario->LastErrCode != 0 ? int(m_inventario->LastErrCode) : ErrStock,
             m_inventario->LastErrDescrip);
        return std::nullopt;
    }
    return movement.Sys_PK;
}

// Works on the two entities without touching the database. If it returns false part way, the
// invoice may already hold copies of earlier lines, so it should not be saved.
bool LBVenta::Consolidar(entities::Venta& ticket, entities::Venta& factura)
{
    clearError();
    entities::Coleccion* from = ticket.Detalle();
    entities::Coleccion* to = factura.Detalle();
    if (!from || !to)
        return fail(ErrNotInvoice, QStringLiteral("El documento no tiene detalle."));
    // Columns are copied by name, so a DVenta column missing from this list does not reach the
    // invoice line.
    static const char* const kCopied[] = {"Cantidad", "Precio", "Descuento1", "Descuento2", "Impuesto1",
                                          "Impuesto2", "Impuesto3", "Impuesto4", "Notas", "Unidad", "Factor"};
    // The collection counts from 1, hence the inclusive upper bound.
    for (int i = 1; i <= from->Count(); ++i) {
        auto* line = qobject_cast<entities::DVenta*>(from->Item(i));
        auto* copy = qobject_cast<entities::DVenta*>(to->NewElement(0));
        if (!line || !copy)
            return fail(ErrNotInvoice, QStringLiteral("No se pudo copiar el detalle del documento."));
        for (const char* column : kCopied)
            copy->set(QLatin1String(column), line->value(QLatin1String(column)));
        copy->setReferenceKey(QStringLiteral("IProducto"), line->referenceKey(QStringLiteral("IProducto")));
        copy->setReferenceKey(QStringLiteral("IAlmacen"), line->referenceKey(QStringLiteral("IAlmacen")));
        copy->set(QStringLiteral("XSalir"), 0.0);
        copy->set(QStringLiteral("XFacturar"), 0.0);
        copy->set(QStringLiteral("Status"), 3);
    }
    return true;
}

bool LBVenta::ActualizarDetalleCardex(qint64 factura)
{
    clearError();
    if (!m_connection || !m_connection->isOpen())
        return fail(ErrNoConnection, QStringLiteral("No hay conexión a la base de datos."));
    std::optional<db::Recordset> row = m_connection->OpenRecordset(
        QStringLiteral("SELECT Documento FROM Venta WHERE Sys_PK = ?"), {factura});
    if (!row)
        return failFromDatabase(*m_connection, QStringLiteral("Error al leer la factura"));
    // A missing row and a document of another kind give the same error.
    if (!row->hasRow() || row->field(0).asLong() != 4)
        return fail(ErrNotInvoice, QStringLiteral("No se encontró la factura indicada."));
    // The lines are found by a plain read, then written one by one in the
    // order of their keys: an UPDATE over a subquery would lock the range the
    // subquery scans (every ticket), and two tills invoicing at once would
    // wait on each other's ranges in opposite orders.
    std::optional<db::Recordset> lines = m_connection->OpenRecordset(
        QStringLiteral("SELECT d.Sys_PK FROM Venta t JOIN Cardex c ON c.IVenta = t.Sys_PK "
                       "JOIN DCardex d ON d.FK_Cardex_Movimientos = c.Sys_PK WHERE t.AplicadoA = ? ORDER BY d.Sys_PK"),
        {factura});
    if (!lines)
        return failFromDatabase(*m_connection, QStringLiteral("Error al leer el detalle de cardex"));
    const QString text = QString::number(factura);
    // An invoice without matching movement lines skips the loop and succeeds. Running it again
    // writes the same text, so repeating it does no harm.
    for (; !lines->eof(); lines->MoveNext())
        if (!m_connection->Execute(QStringLiteral("UPDATE DCardex SET Texto2 = ? WHERE Sys_PK = ?"),
                                   {text, lines->field(0).asLong()}))
            return failFromDatabase(*m_connection, QStringLiteral("Error al actualizar el detalle de cardex"));
    return true;
}

// Writes nothing. Only the key is taken from the entity; the test is made on the stored row, so
// unsaved changes in factura do not count.
bool LBVenta::AsignarAtributosComprobante(entities::Venta& factura)
{
    clearError();
    if (!m_connection || !m_connection->isOpen())
        return fail(ErrNoConnection, QStringLiteral("No hay conexión a la base de datos."));
    std::optional<db::Recordset> row = m_connection->OpenRecordset(
        QStringLiteral("SELECT Documento, StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {factura.keyValue()});
    if (!row)
        return failFromDatabase(*m_connection, QStringLiteral("Error al leer la factura"));
    if (!row->hasRow() || row->field(0).asLong() != 4 || row->field(1).asLong() == 99)
        return fail(ErrNotInvoice, QStringLiteral("El documento no es una factura vigente."));
    return true;
}

std::optional<Currency> LBVenta::LimiteCredito(qint64 cliente, db::Connection* connection)
{
    clearError();
    // The connection passed in wins over the one from SetObjects, so this method can be used
    // without SetObjects.
    db::Connection* cnn = connection ? connection : m_connection.data();
    if (!cnn || !cnn->isOpen()) {
        fail(ErrNoConnection, QStringLiteral("No hay conexión a la base de datos."));
        return std::nullopt;
    }
    std::optional<db::Recordset> row =
        cnn->OpenRecordset(QStringLiteral("SELECT LimiteCredito FROM Cliente WHERE Sys_PK = ?"), {cliente});
    if (!row) {
        failFromDatabase(*cnn, QStringLiteral("Error al leer el límite de crédito"));
        return std::nullopt;
    }
    // An unknown customer gives an amount of zero with no error set, which reads as no credit.
    // Nullopt is kept for a limit that could not be read.
    return row->hasRow() ? row->field(0).asCurrency() : Currency();
}

} // namespace salesrules
