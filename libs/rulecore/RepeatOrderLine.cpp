// Ordering a kitchen line again.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/vqlbn/vqLBN.h"
#include "libs/rulecore/eGUID.h"

namespace rulecore {

namespace {

// The inserts' placeholder counts and the field counts passed to valuesOf include these four
// columns, so adding or removing one means changing those too.
const QString CostColumns = QStringLiteral("cDirecto, cIndirecto, cManoObra, cMaquinaria");

// Copies fields from to from + count - 1 in order; from 3 with count 11 gives fields 3 to 13.
QVariantList valuesOf(const db::Recordset& rs, int from, int count)
{
    QVariantList values;
    for (int i = from; i < from + count; ++i)
        values << rs.field(i).Value();
    return values;
}

} // namespace

// Returns the key of the new order, not of the new line. Parents are written before children,
// because each child row stores the key its parent was given: order, line, extras, extras of
// extras. It opens no transaction itself; RepetirDetalleOrden holds one around it.
std::optional<qint64> cActions::repeatOrderLine(qint64 lineKey, double quantity)
{
    db::Connection& cnn = *m_connection;
    // A row that was not found is a rule error without engine text; a failed statement reports the
    // engine's number and text. If that number is 0, RuleError takes its place.
    const auto fail = [this, &cnn](const QString& message, bool missing) -> std::optional<qint64> {
        LastErrCode = missing || cnn.lastErrorNumber() == 0 ? RuleError : cnn.lastErrorNumber();
        LastErrDescrip = message + (missing ? QString() : cnn.lastErrorText());
        return std::nullopt;
    };
    const std::optional<db::Recordset> line = cnn.OpenRecordset(
        QStringLiteral("SELECT FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, TiempoServicio, "
                       "IDivisa, TipoCambio, %1 FROM DOrden WHERE Sys_PK = ?")
            .arg(CostColumns),
        {lineKey});
    const QString noLine = QStringLiteral("No se pudo cargar el detalle de orden indicado. ");
    if (!line || line->eof())
        return fail(line ? noLine + QStringLiteral("No existe el detalle de orden %1.").arg(lineKey) : noLine, line.has_value());
    // This quantity is the divisor of ratio further down, so it passes the same check as the
    // requested one before anything is written.
    const double original = line->field(2).asDouble();
    if (refuseQuantity(original))
        return std::nullopt;
    // The LEFT JOIN keeps an order that has no matching CConsumo row. Fields 0 to 6 are copied to
    // the new order; field 7 serves only the sale update at the end.
    const std::optional<db::Recordset> order = cnn.OpenRecordset(
        QStringLiteral("SELECT o.IVenta, o.IAgente, o.ICProduccion, o.ICConsumo, o.IDivisa, o.TipoCambio, o.Notas, "
                       "c.IAlmacen FROM Orden o LEFT JOIN CConsumo c ON c.Sys_PK = o.ICConsumo WHERE o.Sys_PK = ?"),
        {line->field(0).asLong()});
    if (!order || order->eof())
        return fail(QStringLiteral("Error al cargar orden. "), order.has_value());

    const vqlbn::vqLBN* functions = lbFunctions();
    const Currency precio = line->field(3).asCurrency();
    const Currency d1 = line->field(4).asCurrency();
    const Currency d2 = line->field(5).asCurrency();
    const QDateTime now = Reloj();
    eGUID guids;
    // A repeat is a new order for the kitchen: pending, whatever became of
    // the order it repeats, and worth the quantity ordered now.
    QVariantList orderValues{guids.GetGUID()};
    orderValues += valuesOf(*order, 0, 7);
    // The six date and time columns share one reading of the clock, so they agree exactly. The
    // amounts are the line's unit figures times the new quantity: a price of 50 and a quantity of
    // 3 give an Importe of 150.
    orderValues << functions->NewGUID() << now << now << now << now << now << now
                << QVariant::fromValue((precio * quantity).round(DecPreMontos))
                << QVariant::fromValue((d1 * quantity).round(DecPreMontos))
                << QVariant::fromValue((d2 * quantity).round(DecPreMontos));
    // The costs come from the line, not from the old order, and are carried over unmultiplied.
    orderValues += valuesOf(*line, 10, 4);
    if (!cnn.Execute(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, IAgente, ICProduccion, ICConsumo, IDivisa, "
                                    "TipoCambio, Notas, Referencia, FechaPedido, FechaInicio, FechaTermino, HoraPedido, "
                                    "HoraInicio, HoraTermino, Importe, D1, D2, %1, Status, TiempoServicio) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)")
                         .arg(CostColumns),
                     orderValues))
        return fail(QStringLiteral("Error "), false);
    // Read at once, because the next insert would replace this key.
    const qint64 newOrder = cnn.lastInsertId();

    QVariantList lineValues{guids.GetGUID(), newOrder, line->field(1).Value(), quantity};
    // Fields 3 to 13, from Precio to the last cost column, follow the four values above and
    // complete the fifteen placeholders.
    lineValues += valuesOf(*line, 3, 11);
    if (!cnn.Execute(QStringLiteral("INSERT INTO DOrden (Sys_GUID, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, "
                                    "Especificaciones, TiempoServicio, IDivisa, TipoCambio, %1) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(CostColumns),
                     lineValues))
        return fail(QStringLiteral("Error al guardar nuevo detalle de orden. "), false);
    const qint64 newLine = cnn.lastInsertId();

    // Extras and their extras go with the line's quantity; ingredient
    // changes are codes and are copied as they are.
    const double ratio = quantity / original;
    // The arguments are the table, its parent column and the cost columns, so both levels of
    // extras share one statement. If the line had 2 and 3 are ordered, ratio is 1.5 and an extra
    // of 4 becomes 6.
    const QString copyExtra = QStringLiteral("INSERT INTO %1 (Sys_GUID, %2, IProducto, Cantidad, Precio, Notas, %3) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::optional<db::Recordset> extras = cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, IProducto, Cantidad, Precio, Notas, %1 FROM DAdicionales "
                       "WHERE FK_DOrden_Adicionales = ? ORDER BY Sys_PK")
            .arg(CostColumns),
        {lineKey});
    if (!extras)
        return fail(QStringLiteral("Error al guardar nuevo detalle de orden. "), false);
    db::Recordset e = *extras;
    for (e.MoveFirst(); !e.eof(); e.MoveNext()) {
        QVariantList values{guids.GetGUID(), newLine, e.field(1).Value(), e.field(2).asDouble() * ratio};
        values += valuesOf(e, 3, 6);
        if (!cnn.Execute(copyExtra.arg(QStringLiteral("DAdicionales"), QStringLiteral("FK_DOrden_Adicionales"), CostColumns),
                         values))
            return fail(QStringLiteral("Error al guardar nuevo detalle de orden. "), false);
        // Kept before the inner inserts, because the second-level rows must point to this new
        // extra and not to the one being copied.
        const qint64 newExtra = cnn.lastInsertId();
        const std::optional<db::Recordset> seconds = cnn.OpenRecordset(
            QStringLiteral("SELECT IProducto, Cantidad, Precio, Notas, %1 FROM DAdic2 "
                           "WHERE FK_DAdicionales_IAdicionales = ? ORDER BY Sys_PK")
                .arg(CostColumns),
            {e.field(0).asLong()});
        if (!seconds)
            return fail(QStringLiteral("Error al guardar nuevo detalle de orden. "), false);
        db::Recordset s = *seconds;
        for (s.MoveFirst(); !s.eof(); s.MoveNext()) {
            QVariantList second{guids.GetGUID(), newExtra, s.field(0).Value(), s.field(1).asDouble() * ratio};
            second += valuesOf(s, 2, 6);
            if (!cnn.Execute(copyExtra.arg(QStringLiteral("DAdic2"), QStringLiteral("FK_DAdicionales_IAdicionales"),
                                           CostColumns),
                             second))
                return fail(QStringLiteral("Error al guardar nuevo detalle de orden. "), false);
        }
    }
    const std::optional<db::Recordset> changes = cnn.OpenRecordset(
        QStringLiteral("SELECT IProducto, Cantidad FROM DCantidades WHERE FK_DOrden_CantidadesVariadas = ? ORDER BY Sys_PK"),
        {lineKey});
    if (!changes)
        return fail(QStringLiteral("Error al guardar nuevo detalle de orden. "), false);
    db::Recordset c = *changes;
    for (c.MoveFirst(); !c.eof(); c.MoveNext())
        if (!cnn.Execute(QStringLiteral("INSERT INTO DCantidades (Sys_GUID, FK_DOrden_CantidadesVariadas, IProducto, "
                                        "Cantidad) VALUES (?, ?, ?, ?)"),
                         {guids.GetGUID(), newLine, c.field(0).Value(), c.field(1).Value()}))
            return fail(QStringLiteral("Error al guardar nuevo detalle de orden. "), false);

    // Runs last, when all the new rows exist, with the sale's key and the warehouse found through
    // the join. On failure the error fields stay as this call left them.
    if (!ActualizaVentaDeOrdenesProd(order->field(0).asLong(), order->field(7).asLong()))
        return std::nullopt;
    return newOrder;
}

// Returns the new order loaded as an entity, or null on failure. The old error is cleared first,
// so what the caller reads afterwards belongs to this call. WithTrans has no effect.
std::unique_ptr<entities::Orden> cActions::RepetirDetalleOrden(qint64 PKDOrden, double Cantidad, bool WithTrans)
{
    // One unit of work, inside the caller's transaction too.
    Q_UNUSED(WithTrans)
    LimpiarError();
    if (refuseQuantity(Cantidad))
        return nullptr;
    if (!m_connection) {
        databaseFailed();
        return nullptr;
    }
    db::Transaction tx(*m_connection);
    if (!tx.ok()) {
        databaseFailed();
        return nullptr;
    }
    const std::optional<qint64> key = repeatOrderLine(PKDOrden, Cantidad);
    if (!key)
        return nullptr;
    if (!tx.commit()) {
        databaseFailed();
        return nullptr;
    }
    // The commit is already done here, so a failed load returns null with an error while the new
    // order stays stored.
    auto order = std::make_unique<entities::Orden>();
    if (!order->LoadFromADOConnection(*key, QString(), m_connection, 1)) {
        setRuleError(QStringLiteral("Error al cargar orden. ") + order->lastErrDescrip);
        return nullptr;
    }
    return order;
}

} // namespace rulecore
