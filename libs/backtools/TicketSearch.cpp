#include "libs/backtools/TicketSearch.h"

#include "libs/backtools/RecordSets.h"

namespace backtools {

int TicketSearch::dayKey(const QDate& date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

bool TicketSearch::validRange(const QDate& from, const QDate& to)
{
    return dayKey(to) >= dayKey(from);
}

QList<TicketSearch::Waiter> TicketSearch::waiters() const
{
    QList<Waiter> list{{0, QStringLiteral("Todos")}};
    std::optional<db::Recordset> rs =
        openRecordSet(m_connection, QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM Agente ORDER BY Sys_PK"));
    if (!rs)
        return list;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        list.append({rs->field(QStringLiteral("Sys_PK")).asLong(),
                     rs->field(QStringLiteral("Codigo")).asString() + QStringLiteral(" - ")
                         + rs->field(QStringLiteral("Nombre")).asString()});
    return list;
}

QString TicketSearch::ticketsStatement(bool byWaiter)
{
    // One statement for both engines: the day range is a half-open range on
    // the stored date-time, "has lines" is an EXISTS (so a ticket with many
    // lines comes once), and the payment form is a CASE. Counter and
    // delivery tickets have no waiter: the waiter is an outer join, so they
    // are found with an empty waiter.
    QString sql = QStringLiteral(
        "SELECT Venta.Sys_PK, Venta.Referencia, Venta.Fecha, Cliente.Nombre AS Cliente, Venta.tlvnMesa AS Mesa, "
        "((Venta.Subtotal + Venta.Impuesto1 + Venta.Impuesto2 + Venta.Impuesto3 + Venta.Impuesto4) "
        "- (Venta.Descuento1 + Venta.Descuento2)) AS Total, "
        "CASE WHEN Venta.FormaPago = ? THEN ? ELSE ? END AS FormaPago, Agente.Nombre AS Mesero "
        "FROM Venta INNER JOIN Cliente ON Cliente.Sys_PK = Venta.ICliente "
        "LEFT JOIN Agente ON Agente.Sys_PK = Venta.IAgente "
        "WHERE Venta.Documento = ? AND Venta.Fecha >= ? AND Venta.Fecha < ? "
        "AND EXISTS (SELECT 1 FROM DVenta WHERE DVenta.FK_Venta_Detalle = Venta.Sys_PK)");
    if (byWaiter)
        sql += QStringLiteral(" AND Venta.IAgente = ?");
    sql += QStringLiteral(" ORDER BY Venta.Sys_PK");
    return sql;
}

std::optional<db::Recordset> TicketSearch::tickets(const QDate& from, const QDate& to, qint64 waiterKey) const
{
    const bool byWaiter = waiterKey >= 1;
    QVariantList values{kCashPayment, QStringLiteral("CONTADO"), QStringLiteral("CRÉDITO"), kTicketDocument,
                        from, to.addDays(1)};
    if (byWaiter)
        values << waiterKey;
    return openRecordSet(m_connection, ticketsStatement(byWaiter), values);
}

QString TicketSearch::linesStatement()
{
    return QStringLiteral(
        "SELECT DVenta.Sys_PK, DVenta.Cantidad, Producto.Descripcion, "
        "((DVenta.Precio * DVenta.Cantidad) - DVenta.Descuento1 - DVenta.Descuento2 + DVenta.Impuesto1 "
        "+ DVenta.Impuesto2 + DVenta.Impuesto3 + DVenta.Impuesto4) AS Total "
        "FROM DVenta INNER JOIN Producto ON DVenta.IProducto = Producto.Sys_PK "
        "WHERE DVenta.FK_Venta_Detalle = ? ORDER BY DVenta.Sys_PK");
}

std::optional<db::Recordset> TicketSearch::lines(qint64 saleKey) const
{
    return openRecordSet(m_connection, linesStatement(), {saleKey});
}

} // namespace backtools
