// The sale's lines and totals: from an order just sent, from the production
// orders of the sale, and the totals alone.
#include "libs/rulecore/cActions.h"

#include "controls/fingerkit/OrderLine.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/settings/NodeVars.h"
#include "libs/rulecore/SaleLines.h"
#include "libs/rulecore/SaleTaxes.h"

#include <algorithm>

namespace rulecore {

using detail::SaleLine;

namespace {

// The sale's notes; nullopt when there is no such sale or the query failed
// (`why` tells which).
struct SaleHead
{
    QString notas;
};

std::optional<SaleHead> readSaleHead(db::Connection& connection, qint64 sale, QString* why)
{
    const std::optional<db::Recordset> rs =
        connection.OpenRecordset(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale});
    if (!rs) {
        *why = connection.lastErrorText();
        return std::nullopt;
    }
    if (rs->eof()) {
        *why = QStringLiteral("no existe la venta %1").arg(sale);
        return std::nullopt;
    }
    return SaleHead{rs->field(0).asString()};
}

// The sale's notes and lines; false with the reason in `why`.
bool readSale(db::Connection& connection, qint64 sale, SaleHead* head, QList<SaleLine>* lines, QString* why)
{
    const std::optional<SaleHead> read = readSaleHead(connection, sale, why);
    bool ok = read.has_value();
    if (ok) {
        *head = *read;
        *lines = detail::readSaleLines(connection, sale, &ok);
    }
    // readSaleHead has filled `why` if the head failed; when the lines fail it is still empty and
    // takes the connection's text. The caller must pass it in empty, or an older text would stay
    // as the reason.
    if (!ok && why->isEmpty())
        *why = connection.lastErrorText();
    return ok;
}

// Status 1 keeps the whole quantity to be taken out of stock; 2 has nothing
// left to take out.
void setStockState(SaleLine& line, bool exitPending)
{
    line.status = exitPending ? 1 : 2;
    line.xSalir = exitPending ? line.cantidad : 0;
}

// Product and unit price together identify a line, so one product sold at 80.00 and at 75.00 keeps
// two lines. The pointer goes into the list and holds only until the list grows.
SaleLine* findLine(QList<SaleLine>& lines, qint64 product, Currency price)
{
    for (SaleLine& l : lines)
        if (l.producto == product && l.precio == price)
            return &l;
    return nullptr;
}

} // namespace

void cActions::setNodeVars(settings::NodeVars* store)
{
    m_nodeVars = store;
}

bool cActions::stockExitsOnlyForArticles()
{
    settings::NodeVars own;
    // m_nodeVars is a QPointer: a store already destroyed reads as null, and the local one stands
    // in.
    const settings::NodeVars* store = m_nodeVars ? m_nodeVars.data() : &own;
    return store->GetSwitch(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("rSalidaSoloArticulos"),
                            false);
}

// Sums the stored lines with saleTotals and writes the result in one transaction. The notes that
// readSale fetches go unused, but reading them is what makes a missing sale fail instead of
// passing as one without lines.
bool cActions::ActualizaVentaDeDVenta(qint64 PKVenta)
{
    if (!m_connection) {
        LastErrDescrip = QStringLiteral("Error al cargar venta. No hay conexión a la base de datos.");
        return false;
    }
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    QString why;
    SaleHead sale;
    QList<SaleLine> lines;
    if (!tx.ok() || !readSale(cnn, PKVenta, &sale, &lines, &why)) {
        // `why` is still empty when the transaction did not open, since readSale was then not run.
        LastErrDescrip = QStringLiteral("Error al cargar venta. ") + (why.isEmpty() ? cnn.lastErrorText() : why);
        return false;
    }
    if (!detail::writeSale(cnn, PKVenta, lines, 0, detail::saleTotals(lines, DecPreMontos), std::nullopt)
        || !tx.commit()) {
        LastErrDescrip = QStringLiteral("Error al actualizar venta. ") + cnn.lastErrorText();
        return false;
    }
    return true;
}

// Merges the items into the lines in memory; writeSale at the end is the first statement that
// changes the database. An item that fails therefore returns before anything is written, and a
// failed write leaves the transaction uncommitted.
bool cActions::ActualizarDetalleVenta(const fingerkit::cItemABCol& ComandaCol, qint64 PKVenta, qint64 pkalmacen)
{
    const bool articlesOnly = stockExitsOnlyForArticles();
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    if (!tx.ok())
        return databaseFailed();
    QString why;
    SaleHead sale;
    QList<SaleLine> lines;
    if (!readSale(cnn, PKVenta, &sale, &lines, &why))
        return fail(cnn.lastErrorNumber() != 0 ? cnn.lastErrorNumber() : RuleError, QStringLiteral("No se pudo cargar la venta (%1)").arg(why));
    QHash<qint64, qint64> classes;
    // Asks for each product's class once per call and keeps it. Class 2 is a recipe; a product
    // without an answer is kept as 0, so it counts as no recipe.
    const auto isRecipe = [&](qint64 product) {
        auto known = classes.constFind(product);
        if (known == classes.constEnd()) {
            const std::optional<QVariant> clase =
                cnn.scalar(QStringLiteral("SELECT IClase FROM Producto WHERE Sys_PK = ?"), {product});
            known = classes.insert(product, clase ? clase->toLongLong() : 0);
        }
        return *known == 2;
    };
    const double globalDiscount = globalDiscountIn(sale.notas);
    detail::ProductTaxReader products(cnn);
    for (const std::shared_ptr<fingerkit::cItemAB>& item : ComandaCol) {
        const std::optional<fingerkit::tImporteAB> amounts = item->tryImporteTotal();
        if (!amounts) {
            setRuleError(QStringLiteral("No se pudo calcular el importe del producto %1.").arg(item->PKProducto));
            return false;
        }
        const fingerkit::tImporteAB& t = *amounts;
        // Rounded before the search because findLine compares prices exactly: with two decimals,
        // 33.333 becomes 33.33 and joins the line at that price instead of opening another.
        const Currency price = t.PrecioU.round(DecPreMontos);
        SaleLine* line = findLine(lines, item->PKProducto, price);
        if (line) {
            line->cantidad += t.Cantidad;
        } else {
            SaleLine fresh;
            fresh.producto = item->PKProducto;
            fresh.cantidad = t.Cantidad;
            fresh.precio = price;
            // The line's stock exits multiply by its factor: none (0) is 1.
            fresh.factor = item->FactorEstandar > 0 ? item->FactorEstandar : 1;
            fresh.unidad = item->UnidadEstandar;
            lines.append(fresh);
            // Taken after the append, which can move the list's elements.
            line = &lines.last();
        }
        // D1 and D2 are per unit: a D1 of 5 on 3 units adds 15. The taxes I1 to I4 below are added
        // as they come, without that factor.
        line->descuento1 += t.D1 * t.Cantidad;
        line->descuento2 += t.D2 * t.Cantidad;
        if (globalDiscount == 0) {
            const std::array<Currency, 4> taxes{t.I1, t.I2, t.I3, t.I4};
            for (size_t n = 0; n < 4; ++n)
                line->impuestos[n] += taxes[n];
        } else {
            // The account's global discount holds for what is ordered after
            // it: the line's taxes follow its discounted amount.
            line->descuento2 += globalDiscountShare(globalDiscount, std::max(Currency(), price - t.D1), t.Cantidad);
            // The share must be on the line by now, as the taxes are worked out from the line's
            // amounts. A D1 above the price gives a share on 0, not on a negative price.
            qint64 code = 0;
            if (!detail::assignProductTaxes(products, *line, ImpuestoFrontera, DecPreMontos, true, true, &code, &why))
                return fail(code, why);
        }
        line->xFacturar = line->cantidad;
        // The exit is pending for any product under VenderSinExistencias, and for recipes when
        // only articles leave stock. The flag stands first, so the class query is skipped when it
        // already decides.
        setStockState(*line, VenderSinExistencias || (articlesOnly && isRecipe(line->producto)));
        line->changed = true;
    }
    if (!detail::writeSale(cnn, PKVenta, lines, pkalmacen, detail::saleTotals(lines, DecPreMontos),
                           std::nullopt)
        || !tx.commit()) {
        LastErrCode = cnn.lastErrorNumber() != 0 ? cnn.lastErrorNumber() : RuleError;
        LastErrDescrip = QStringLiteral("Error al actualizar venta (%1)").arg(cnn.lastErrorText());
        return false;
    }
    return true;
}

bool cActions::ActualizaVentaDeOrdenesProd(qint64 PKVenta, qint64 pkalmacen, const QString& sExtNotas, bool WithTrans)
{
    // Only recipe lines are deleted and written again: the sale line of an
    // article sent to a centre (a drink to the bar) was written when it was
    // ordered and stays, so its order line must not be counted a second
    // time on every rebuild.
    // The run deletes lines before it writes them again, so it is always
    // one unit of work: its own transaction, or a savepoint in the caller's.
    Q_UNUSED(WithTrans)
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;
    db::Transaction tx(cnn);
    if (!tx.ok())
        return databaseFailed();
    // Deleting comes before readSale so that the recipe quantities are summed from nothing. Read
    // first, the old recipe lines would still be in the list and each rebuild would add the
    // ordered quantities to them again.
    if (!cnn.Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto IN "
                                    "(SELECT Sys_PK FROM Producto WHERE IClase = 2)"),
                     {PKVenta})) {
        setRuleError(QStringLiteral("Error al eliminar detalle de venta."));
        return false;
    }
    QString why;
    SaleHead sale;
    QList<SaleLine> lines;
    if (!readSale(cnn, PKVenta, &sale, &lines, &why))
        return fail(cnn.lastErrorNumber() != 0 ? cnn.lastErrorNumber() : RuleError, QStringLiteral("Error al cargar venta (%1)").arg(why));
    const std::optional<db::Recordset> ordered = cnn.OpenRecordset(
        QStringLiteral("SELECT d.IProducto, d.Cantidad, d.Precio, d.D1, d.D2 FROM Orden o "
                       "INNER JOIN DOrden d ON d.FK_Orden_Detalle = o.Sys_PK "
                       "INNER JOIN Producto p ON p.Sys_PK = d.IProducto WHERE o.IVenta = ? AND p.IClase = 2 "
                       "ORDER BY o.Sys_PK, d.Sys_PK"),
        {PKVenta});
    if (!ordered) {
        setRuleError(QStringLiteral("Error al cargar ordenes de producción."));
        return false;
    }
    // The lines written again keep the account's global discount.
    const double globalDiscount = globalDiscountIn(sale.notas);
    detail::ProductTaxReader products(cnn);
    db::Recordset rs = *ordered;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        const qint64 product = rs.field(0).asLong();
        const double q = rs.field(1).asDouble();
        const Currency price = rs.field(2).asCurrency();
        // Rows of one product at one price fold into one line: 2 units in one order and 1 in a
        // later one, both at 80.00, give a line of 3.
        SaleLine* line = findLine(lines, product, price);
        if (line) {
            line->cantidad += q;
            line->xFacturar += q;
        } else {
            SaleLine fresh;
            fresh.producto = product;
            fresh.cantidad = q;
            fresh.precio = price;
            lines.append(fresh);
            line = &lines.last();
        }
        // Per unit here too: with a price of 100, a D1 of 20 and a quantity of 2, descuento1 grows
        // by 40 and the global discount is worked out on 80 a unit.
        line->descuento1 += rs.field(3).asCurrency() * q;
        line->descuento2 += rs.field(4).asCurrency() * q
                            + globalDiscountShare(globalDiscount, std::max(Currency(), price - rs.field(3).asCurrency()), q);
        // A line made in this loop has no key yet; this sets xFacturar for its first row, which
        // the merging branch did not handle.
        if (line->key == 0)
            line->xFacturar = line->cantidad;
        // Done after each row on the line as summed so far, so the quantity and discounts must be
        // in place first.
        qint64 code = 0;
        if (!detail::assignProductTaxes(products, *line, ImpuestoFrontera, DecPreMontos, false, false, &code, &why))
            return fail(code, why);
        setStockState(*line, VenderSinExistencias);
        line->changed = true;
    }
    // The old notes go back whole with sExtNotas behind them; sExtNotas alone would drop the
    // marker that globalDiscountIn reads, and the next rebuild would lose the discount.
    if (!detail::writeSale(cnn, PKVenta, lines, pkalmacen, detail::saleTotals(lines, DecPreMontos),
                           sale.notas + sExtNotas)
        || !tx.commit())
        return databaseFailed();
    return true;
}

} // namespace rulecore
