// Changing, moving and repeating lines after they were ordered.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "libs/rulecore/SaleLines.h"

#include <cmath>

namespace rulecore {

namespace {

// What a line's global discount changes by when that quantity of it goes
// from one account to another: the origin's percentage leaves with it, the
// destination's comes; nullopt when a sale's notes cannot be read.
std::optional<Currency> globalDiscountShift(cActions& rules, qint64 from, qint64 to, Currency price, double quantity)
{
    const double before = rules.ObtenerPorcDescuentoGlobal(from);
    // Within a single sale both percentages are equal, so the shift is zero and the notes are read
    // only once.
    const double after = from == to ? before : rules.ObtenerPorcDescuentoGlobal(to);
    if (before < 0 || after < 0)
        return std::nullopt;
    // From a sale without a global discount to one with it, the result is the destination's whole
    // share; the other way round it is negative. The price must already be net of the line's own
    // discount, as both callers pass it.
    return rules.globalDiscountShare(after, price, quantity) - rules.globalDiscountShare(before, price, quantity);
}

} // namespace

// Returns true when the quantity is refused, with the error already set, so callers leave on true.
// NaN and infinity are refused along with zero and negative values, since callers go on to divide
// by some of these quantities.
bool cActions::refuseQuantity(double quantity)
{
    if (std::isfinite(quantity) && quantity > 0)
        return false;
    setRuleError(QStringLiteral("Cantidad incorrecta: %1").arg(quantity));
    return true;
}

// Sets the quantity of an order line and scales its additions by CantNueva / CantOriginal: going
// from 2 to 3, an addition of 4 becomes 6. CantOriginal comes from the caller and is not compared
// with the stored quantity, so a wrong value scales the additions wrongly.
bool cActions::CambiarCantidadDOrden(qint64 PKDOrden, double CantOriginal, double CantNueva, bool WithTrans)
{
    Q_UNUSED(WithTrans)
    LimpiarError();
    if (refuseQuantity(CantOriginal) || refuseQuantity(CantNueva))
        return false;
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    qint64 matched = 0;
    if (!tx.ok() || !cnn.Execute(QStringLiteral("UPDATE DOrden SET Cantidad = ? WHERE Sys_PK = ?"), {CantNueva, PKDOrden},
                                 &matched))
        return databaseFailed();
    // Without this check an unknown key would pass as a success, since an UPDATE that matches no
    // row is not a database error.
    if (matched != 1) {
        setRuleError(QStringLiteral("No existe el detalle de orden %1.").arg(PKDOrden));
        return false;
    }
    // DAdic2 rows do not carry the order line's key, so they are found through their DAdicionales
    // row. Both levels scale by the same factor, in one transaction with the line itself.
    if (!cnn.Execute(QStringLiteral("UPDATE DAdic2 SET Cantidad = (Cantidad / ?) * ? WHERE FK_DAdicionales_IAdicionales IN "
                                    "(SELECT Sys_PK FROM DAdicionales WHERE FK_DOrden_Adicionales = ?)"),
                     {CantOriginal, CantNueva, PKDOrden})
        || !cnn.Execute(QStringLiteral("UPDATE DAdicionales SET Cantidad = (Cantidad / ?) * ? WHERE FK_DOrden_Adicionales = ?"),
                        {CantOriginal, CantNueva, PKDOrden})
        || !tx.commit())
        return databaseFailed();
    return true;
}

// Both discounts are amounts for the whole line, so they scale with the quantity: a discount of 10
// on 2 units becomes 15 on 3. The taxes are then worked out again from the new figures.
bool cActions::CambiarCantidadDVenta(qint64 PKDVenta, double CantNueva)
{
    LimpiarError();
    if (refuseQuantity(CantNueva))
        return false;
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    bool read = false;
    std::optional<detail::SaleLine> line = detail::readSaleLine(cnn, PKDVenta, &read);
    if (!line) {
        // "read" tells the two failures apart: true means the query ran and the line does not
        // exist, false means the database failed.
        LastErrCode = read ? RuleError : cnn.lastErrorNumber();
        LastErrDescrip = QStringLiteral("No se pudo actualizar cantidad de detalle de venta. ")
                         + (read ? QStringLiteral("No existe el detalle de venta %1.").arg(PKDVenta) : cnn.lastErrorText());
        return false;
    }
    // A line stored with no quantity has no discount per unit to scale.
    if (refuseQuantity(line->cantidad))
        return false;
    // The old quantity is kept aside because line->cantidad is overwritten below and both factors
    // need it.
    const double q = line->cantidad;
    line->descuento1 = (line->descuento1 * (CantNueva / q)).round(DecPreMontos);
    line->descuento2 = (line->descuento2 * (CantNueva / q)).round(DecPreMontos);
    line->cantidad = CantNueva;
    line->xFacturar = CantNueva;
    // A line in status 1 has its whole new quantity in xSalir. A line in any other status is set
    // to 2 with nothing in xSalir.
    if (line->status == 1) {
        line->xSalir = CantNueva;
    } else {
        line->status = 2;
        line->xSalir = 0;
    }
    detail::ProductTaxReader products(cnn);
    qint64 code = 0;
    QString why;
    if (!detail::assignProductTaxes(products, *line, ImpuestoFrontera, DecPreMontos, true, true, &code, &why))
        return fail(code, why);
    QList<detail::SaleLine> lines{*line};
    // Opened only now: nothing has been written so far, so the earlier returns have nothing to
    // undo.
    db::Transaction tx(cnn);
    if (!tx.ok() || !detail::writeSaleLines(cnn, line->venta, lines, 0) || !tx.commit()) {
        LastErrCode = cnn.lastErrorNumber();
        LastErrDescrip = QStringLiteral("Error al actualizar detalle de venta. ") + cnn.lastErrorText();
        return false;
    }
    return true;
}

// Writes a new line for Cantidad units into the destination sale, with its part of the source's
// discounts. The source line is only read, so a caller that wants to move units must reduce it
// separately. No transaction is opened here; a caller that adds further steps holds its own, as
// RepetirDetalleVentaNoReceta does.
bool cActions::AgregarDVentaANuevaCuenta(qint64 PKDVentaOrigen, qint64 PKVentaDestino, double Cantidad)
{
    LimpiarError();
    if (refuseQuantity(Cantidad))
        return false;
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    bool read = false;
    const std::optional<detail::SaleLine> source = detail::readSaleLine(cnn, PKDVentaOrigen, &read);
    if (!source) {
        LastErrCode = read ? RuleError : cnn.lastErrorNumber();
        LastErrDescrip = QStringLiteral("No se pudo agregar detalle de venta. ")
                         + (read ? QStringLiteral("No existe el detalle de venta %1.").arg(PKDVentaOrigen)
                                 : cnn.lastErrorText());
        return false;
    }
    // The stored quantity is the divisor in the discount factors below, so a line with none cannot
    // be split.
    if (refuseQuantity(source->cantidad))
        return false;
    const std::optional<Currency> shift =
        globalDiscountShift(*this, source->venta, PKVentaDestino,
                            priceAfterOwnDiscount(source->precio, source->descuento1, source->cantidad), Cantidad);
    if (!shift)
        return databaseFailed();
    detail::SaleLine line = *source;
    // The copy is a line of its own and must not keep the key of the source.
    line.key = 0;
    line.venta = PKVentaDestino;
    line.cantidad = Cantidad;
    line.descuento1 = (source->descuento1 * (Cantidad / source->cantidad)).round(DecPreMontos);
    // The scaled part still contains the origin's global discount, and the shift replaces it with
    // the destination's. Taking 1 of 4 units from a line with a descuento2 of 8 gives 2 plus the
    // shift.
    line.descuento2 = (source->descuento2 * (Cantidad / source->cantidad)).round(DecPreMontos) + *shift;
    line.xFacturar = Cantidad;
    if (line.status == 1) {
        line.xSalir = Cantidad;
    } else {
        line.status = 2;
        line.xSalir = 0;
    }
    detail::ProductTaxReader products(cnn);
    qint64 code = 0;
    QString why;
    if (!detail::assignProductTaxes(products, line, ImpuestoFrontera, DecPreMontos, false, false, &code, &why))
        return fail(code, why);
    QList<detail::SaleLine> lines{line};
    if (!detail::writeSaleLines(cnn, PKVentaDestino, lines, 0)) {
        LastErrCode = cnn.lastErrorNumber();
        LastErrDescrip = QStringLiteral("Error al actualizar detalle de venta. ") + cnn.lastErrorText();
        return false;
    }
    return true;
}

// Moves a whole line to another sale, keeping its key and quantity. joinInto() calls it for each
// article of the origin inside its own transaction, so a failure here must reach that caller for
// the whole join to be rolled back.
bool cActions::TrasladarDVenta(qint64 PKDVenta, qint64 PKVentaDestino)
{
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    bool read = false;
    // When the transaction cannot start, the line is not read and "read" stays false, so the block
    // below reports the connection's error.
    std::optional<detail::SaleLine> line = tx.ok() ? detail::readSaleLine(cnn, PKDVenta, &read) : std::nullopt;
    if (!line) {
        LastErrCode = read ? RuleError : cnn.lastErrorNumber();
        LastErrDescrip = QStringLiteral("No se pudo mover detalle de venta. ")
                         + (read ? QStringLiteral("No existe el detalle de venta %1.").arg(PKDVenta) : cnn.lastErrorText());
        return false;
    }
    const std::optional<Currency> shift =
        globalDiscountShift(*this, line->venta, PKVentaDestino,
                            priceAfterOwnDiscount(line->precio, line->descuento1, line->cantidad), line->cantidad);
    // The line is moved before its discount is looked at, so a move that changes no amount needs
    // nothing more than this statement.
    if (!shift || !cnn.Execute(QStringLiteral("UPDATE DVenta SET FK_Venta_Detalle = ? WHERE Sys_PK = ?"),
                               {PKVentaDestino, PKDVenta}))
        return databaseFailed();
    // Both sales give this line the same share, so its discount and taxes stay valid and are not
    // written again.
    if (*shift == Currency())
        return tx.commit() || databaseFailed();
    line->venta = PKVentaDestino;
    // The whole quantity moves, so the shift is added as it is; nothing has to be scaled first.
    // The taxes depend on the discount and are worked out again after it.
    line->descuento2 += *shift;
    line->changed = true;
    detail::ProductTaxReader products(cnn);
    qint64 code = 0;
    QString why;
    if (!detail::assignProductTaxes(products, *line, ImpuestoFrontera, DecPreMontos, true, true, &code, &why))
        return fail(code, why);
    QList<detail::SaleLine> lines{*line};
    if (!detail::writeSaleLines(cnn, PKVentaDestino, lines, 0) || !tx.commit())
        return databaseFailed();
    return true;
}

// Loads the sale's lines whose product class is not 2, ordered by key. An empty vector means that
// there are none, and nullopt that something failed; callers must keep the two apart.
std::optional<std::vector<std::unique_ptr<entities::DVenta>>> cActions::ObtenerDVentaNoRecetas(qint64 PKVenta)
{
    LimpiarError();
    const QString failure = QStringLiteral("Error al obtener detalle de venta.");
    if (!m_connection) {
        setRuleError(failure);
        return std::nullopt;
    }
    const std::optional<db::Recordset> rs = m_connection->OpenRecordset(
        QStringLiteral("SELECT DVenta.Sys_PK FROM DVenta INNER JOIN Producto ON DVenta.IProducto = Producto.Sys_PK "
                       "WHERE Producto.IClase <> 2 AND DVenta.FK_Venta_Detalle = ? ORDER BY DVenta.Sys_PK"),
        {PKVenta});
    if (!rs) {
        setRuleError(failure);
        return std::nullopt;
    }
    std::vector<std::unique_ptr<entities::DVenta>> lines;
    // Moving through the rows changes the recordset, and rs is const, so the loop works on a copy.
    db::Recordset r = *rs;
    for (r.MoveFirst(); !r.eof(); r.MoveNext()) {
        auto line = std::make_unique<entities::DVenta>();
        // Each line is loaded by its key. If one fails, the lines already loaded are dropped with
        // the vector, so the caller does not get a partial list.
        if (!line->LoadFromADOConnection(r.field(0).asLong(), QString(), m_connection, 1)) {
            setRuleError(failure + line->lastErrDescrip);
            return std::nullopt;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool cActions::BorrarDAdicionales(qint64 PKDOrden, bool WithTrans)
{
    Q_UNUSED(WithTrans)
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    // The DAdic2 rows go first: they are found through DAdicionales, and once those rows were
    // deleted the subquery would no longer find them. An order line without additions deletes
    // nothing and still succeeds.
    if (!tx.ok()
        || !cnn.Execute(QStringLiteral("DELETE FROM DAdic2 WHERE FK_DAdicionales_IAdicionales IN "
                                       "(SELECT Sys_PK FROM DAdicionales WHERE FK_DOrden_Adicionales = ?)"),
                        {PKDOrden})
        || !cnn.Execute(QStringLiteral("DELETE FROM DAdicionales WHERE FK_DOrden_Adicionales = ?"), {PKDOrden})
        || !tx.commit())
        return databaseFailed();
    return true;
}

// A single statement, so it needs no transaction of its own; a line without such rows also counts
// as success.
bool cActions::BorrarCantidadesIngredientes(qint64 PKDOrden)
{
    LimpiarError();
    if (!m_connection
        || !m_connection->Execute(QStringLiteral("DELETE FROM DCantidades WHERE FK_DOrden_CantidadesVariadas = ?"),
                                  {PKDOrden}))
        return databaseFailed();
    return true;
}

bool cActions::RepetirDetalleVentaNoReceta(qint64 PKDVenta, double Cantidad, bool WithTrans)
{
    Q_UNUSED(WithTrans)
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    bool read = false;
    const std::optional<detail::SaleLine> line = tx.ok() ? detail::readSaleLine(cnn, PKDVenta, &read) : std::nullopt;
    if (!line) {
        LastErrDescrip = QStringLiteral("Error al cargar DVenta. ")
                         + (read ? QStringLiteral("No existe el detalle de venta %1.").arg(PKDVenta) : cnn.lastErrorText());
        return false;
    }
    // The new line is written first, because the sale is then brought up to date from its lines.
    // This transaction covers both steps, so if the second fails the new line is rolled back as
    // well.
    if (!AgregarDVentaANuevaCuenta(PKDVenta, line->venta, Cantidad) || !ActualizaVentaDeDVenta(line->venta))
        return false;
    return tx.commit() || databaseFailed();
}

} // namespace rulecore
