/*
 * Reads delivery sales, their lines and the delivery persons with plain SQL and fills value
 * structs by column position, so a SELECT list and the field numbers read from it must change
 * together. The two searches each build a pair of statements and pass them to one resolver, which
 * looks for a sale still open and, failing that, asks whether the latest one was delivered.
 * Nothing is kept between calls: rows are copied out before a function returns, and the caller's
 * connection is all they share.
 */
#include "pos/tillfront/DeliveryData.h"

#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"
#include "framework/db/Recordset.h"

namespace tillfront::delivery {

namespace {

// The StatusAdministrativo of a delivered sale. The open ones are 4 (in preparation) and 5 (out
// with a person), as loadSales selects them.
constexpr int Delivered = 3;

// The brackets matter: AND binds tighter than OR, so without them the reference or customer test
// would apply to status 5 alone and every sale in status 4 would match.
const QString OpenSales = QStringLiteral("(StatusAdministrativo = 4 OR StatusAdministrativo = 5)");

// Open sales found: the first one; none: whether the latest sale the second
// query reads (name, status, reference, notes) was delivered.
Found resolve(db::Connection& cnn, const QString& openSql, const QString& latestSql, const QVariantList& values)
{
    // Both statements are run with the same values, so each must hold the same placeholders in the
    // same order.
    std::optional<db::Recordset> open = cnn.OpenRecordset(openSql, values);
    if (!open)
        return {Found::Failed, 0, 0, {}};
    if (!open->eof())
        return {Found::Open, open->field(0).asLong(), open->field(2).asLong(), {}};
    std::optional<db::Recordset> latest = cnn.OpenRecordset(latestSql, values);
    // Just the first row is looked at: an older delivered sale is not reported when the newest one
    // has another status.
    if (latest && !latest->eof() && latest->field(1).asLong() == Delivered)
        return {Found::Delivered, 0, 0,
                deliveredMessage(latest->field(2).asString(), latest->field(0).asString(), latest->field(3).asString())};
    return {Found::Nothing, 0, 0, {}};
}

} // namespace

std::optional<QList<SaleRow>> loadSales(db::Connection& cnn, qint64 person)
{
    // Fields 0 to 12 below follow this list, which is also the order of GridColumn in the screen's
    // list.
    QString sql = QStringLiteral("SELECT Sys_PK, Sys_DTCreated, Referencia, NombreCliente, Telefonos, Direccion, "
                                 "Colonia, Poblacion, NombreEstado, NombrePais, Total AS Importe, IRepartidor, "
                                 "StatusFinanciero FROM qVentasServicioDomicilio ");
    QVariantList values;
    if (person > 0) {
        sql += QStringLiteral("WHERE StatusAdministrativo = 5 AND IRepartidor = ?");
        values << person;
    } else {
        sql += QStringLiteral("WHERE StatusAdministrativo = 4");
    }
    std::optional<db::Recordset> rows = cnn.OpenRecordset(sql + QStringLiteral(" ORDER BY Sys_DTCreated, Sys_PK"),
                                                          values);
    // A query without rows still returns a list, an empty one, so the caller can tell it from a
    // failure.
    if (!rows)
        return std::nullopt;
    QList<SaleRow> out;
    for (; !rows->eof(); rows->MoveNext()) {
        SaleRow r;
        r.key = rows->field(0).asLong();
        r.created = rows->field(1).asDateTime();
        r.reference = rows->field(2).asString();
        r.customer = rows->field(3).asString();
        r.phones = rows->field(4).asString();
        r.street = rows->field(5).asString();
        r.colonia = rows->field(6).asString();
        r.town = rows->field(7).asString();
        r.state = rows->field(8).asString();
        r.country = rows->field(9).asString();
        r.amount = rows->field(10).asCurrency();
        r.person = rows->field(11).asLong();
        r.financialStatus = int(rows->field(12).asLong());
        out << r;
    }
    return out;
}

std::optional<QList<Person>> loadPersons(db::Connection& cnn)
{
    std::optional<db::Recordset> rows =
        cnn.OpenRecordset(QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM Repartidor ORDER BY Sys_PK"));
    if (!rows)
        return std::nullopt;
    QList<Person> out;
    for (; !rows->eof(); rows->MoveNext())
        out << Person{rows->field(0).asLong(), rows->field(1).asString(), rows->field(2).asString()};
    return out;
}

std::optional<QList<DetailLine>> saleDetail(db::Connection& cnn, qint64 sale, int decimals)
{
    // A line of 3 at 10.00 with 2.00 of discounts and 4.48 of taxes gives 30.00 - 2.00 + 4.48 =
    // 32.48. Rounding is done here per line, after the engine's arithmetic. The inner join leaves
    // out a line whose product row does not exist.
    std::optional<db::Recordset> rows = cnn.OpenRecordset(
        QStringLiteral("SELECT DVenta.Sys_PK, DVenta.Cantidad, Producto.Descripcion, "
                       "((DVenta.Precio * DVenta.Cantidad) - DVenta.Descuento1 - DVenta.Descuento2 + DVenta.Impuesto1 "
                       "+ DVenta.Impuesto2 + DVenta.Impuesto3 + DVenta.Impuesto4) AS Importe "
                       "FROM DVenta INNER JOIN Producto ON DVenta.IProducto = Producto.Sys_PK "
                       "WHERE DVenta.FK_Venta_Detalle = ? ORDER BY DVenta.Sys_PK"),
        {sale});
    if (!rows)
        return std::nullopt;
    QList<DetailLine> out;
    for (; !rows->eof(); rows->MoveNext())
        out << DetailLine{rows->field(0).asLong(), rows->field(1).asDouble(), rows->field(2).asString(),
                          rows->field(3).asCurrency().round(decimals)};
    return out;
}

Found findByReference(db::Connection& cnn, const QString& text)
{
    const QString like = QStringLiteral("Referencia LIKE ?") + db::likeEscape();
    // The text is trimmed and escaped before the outer signs are added, so that those two stay the
    // only wildcards: " A-10 " searches for %A-10%.
    const QString pattern = QLatin1Char('%') + db::escapeLike(text.trimmed()) + QLatin1Char('%');
    // The two-text form of arg replaces both marks in one pass, so a percent sign inside the
    // inserted text is not taken for another mark.
    return resolve(cnn,
                   QStringLiteral("SELECT Sys_PK, StatusAdministrativo, IRepartidor FROM qVentasServicioDomicilio "
                                  "WHERE %1 AND %2 ORDER BY Sys_DTCreated, Sys_PK")
                       .arg(OpenSales, like),
                   QStringLiteral("SELECT NombreCliente, StatusAdministrativo, Referencia, tlvnNota AS NotasEntrega "
                                  "FROM qVentasServicioDomicilio WHERE %1 ORDER BY Fecha DESC, Sys_PK DESC")
                       .arg(like),
                   {pattern});
}

Found findByCustomer(db::Connection& cnn, qint64 customer)
{
    return resolve(cnn,
                   QStringLiteral("SELECT Sys_PK, StatusAdministrativo, IRepartidor FROM qVentasServicioDomicilio "
                                  "WHERE %1 AND ICliente = ? ORDER BY Sys_DTCreated, Sys_PK")
                       .arg(OpenSales),
                   QStringLiteral("SELECT NombreCliente, StatusAdministrativo, Referencia, tlvnNota AS NotasEntrega "
                                  "FROM qVentasServicioDomicilio WHERE ICliente = ? ORDER BY Fecha DESC, Sys_PK DESC"),
                   {customer});
}

QString deliveredMessage(const QString& reference, const QString& customer, const QString& notes)
{
    // Notes of blanks alone count as none; other notes are shown as stored, untrimmed.
    return QStringLiteral("La venta con referencia ") + reference + QStringLiteral(" ya ha sido entregada.\r\n")
           + QStringLiteral("Cliente: ") + customer + QStringLiteral("\r\n") + QStringLiteral("Notas de entrega: ")
           + (notes.trimmed().isEmpty() ? QStringLiteral(" Ninguna ") : notes);
}

} // namespace tillfront::delivery
