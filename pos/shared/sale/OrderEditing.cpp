/*
 * Backs the editing of an open sale's lines: loads them as display rows, records removals and
 * quantity changes in memory, and writes them back or moves lines to another sale, each in one
 * database transaction. Loading must come first, because the row keys, the loaded quantities and
 * the removal lists it sets up are what saving and moving work from. Two kinds of row share the
 * list: order lines, stored in DOrden, and article lines, stored in DVenta, and nearly every step
 * branches on which one it has. Saving collects print notices as it goes and hands them to the
 * connection to run after the commit. Failures come back as an Outcome with the text to show.
 */
#include "pos/shared/sale/OrderEditing.h"

#include "pos/shared/sale/ParseDecimal.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "libs/rulecore/cActions.h"

#include <QHash>

#include <cmath>

namespace pos {

namespace {

// Stands in an article line's orden, where an order line carries its order number. It has no
// digits, so orderKey() reads it as 0, and MoverLineas uses it to tell the two kinds apart.
const QString ArticleMark = QStringLiteral("AAA");

QString withCause(const QString& text, const QString& cause)
{
    return text + QStringLiteral(" (") + cause + QLatin1Char(')');
}

// Quantities go through text and floating-point subtraction, so exact equality would report
// changes nobody made: 0.1 + 0.2 and 0.3 differ by about 5e-17 and count as equal here.
bool sameQuantity(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// An amount times a quantity; whole quantities, the common case, take the
// exact integer product.
Currency times(Currency amount, double quantity)
{
    // The 1e9 bound keeps the cast to qint64 well within range. A quantity of 3 takes this branch,
    // 0.5 falls through to the floating-point product.
    if (quantity == std::trunc(quantity) && std::abs(quantity) < 1e9)
        return amount * static_cast<qint64>(quantity);
    return amount * quantity;
}

} // namespace

// ---------------------------------------------------------------------------

bool OrderEditLine::isOrderLine() const
{
    // Class 2 is the one the first query of CargarOrdenes selects. Any other class makes the row
    // an article line, whose tag is a DVenta key instead of a DOrden key.
    return vb::Val(clase) == 2;
}

// Reads back the zero-padded number set at load: "00000123" gives 123. Article lines give 0, the
// same key QuitarLinea files them under in lstInfo.
qint64 OrderEditLine::orderKey() const
{
    return vb::CLng(vb::Val(orden));
}

// Compares the quantity shown with the one loaded, both parsed from their texts, so a line edited
// and then set back to its first quantity counts as unchanged and is not written.
bool OrderEditLine::changed() const
{
    return !sameQuantity(ParseDecimal(cantidad), ParseDecimal(max));
}

// Copies plain values and the keys of references onto an entity that already exists. The target
// keeps its own identity and owner, so a caller must set whatever ties the copy to its new parent,
// as MoverDetalleOrden does.
void copyEntityFields(entities::Entity& from, entities::Entity& to)
{
    for (const datacore::clsTypeInfo* f : from.cTypeInfo()) {
        const QString name = f->ClassField();
        // The owner's key is set by whoever places the copy.
        if (name.startsWith(QLatin1String("Sys_"), Qt::CaseInsensitive)
            || name.startsWith(QLatin1String("FK_"), Qt::CaseInsensitive))
            continue;
        // Child collections are not followed. A caller that wants the children copies them element
        // by element, each under its new parent.
        if (f->ClassType() == QLatin1String("Collection"))
            continue;
        if (f->ClassType() == QLatin1String("Object"))
            to.setReferenceKey(name, from.referenceKey(name));
        else
            to.set(name, from.value(name));
    }
}

// ---------------------------------------------------------------------------

OrderEditing::OrderEditing(Setup setup) : m_setup(std::move(setup)) {}

// Leaves the information flag as Outcome sets it by default. Callers that mean a notice and not an
// error turn it on themselves.
OrderEditing::Outcome OrderEditing::failure(const QString& text) const
{
    Outcome out;
    out.message = text;
    return out;
}

// Must be called before another statement runs on the connection, since it reads the connection's
// last error. It copes with a null connection, so the entry checks can use it too.
OrderEditing::Outcome OrderEditing::databaseFailure() const
{
    const db::Connection* cnn = m_setup.connection;
    if (!cnn)
        return failure(QStringLiteral("Error 0 (No hay conexión con la base de datos.)"));
    return failure(QStringLiteral("Error %1 (%2)").arg(cnn->lastErrorNumber()).arg(cnn->lastErrorText()));
}

QString OrderEditing::moneyText(Currency amount) const
{
    return vb::Format(QVariant::fromValue(amount), m_setup.moneyFormat);
}

// Clears the pending removals along with the lines, so reloading drops edits that were not saved.
// If the second read fails, the order lines from the first are already in the list: go by the
// return value, not by whether lines is empty.
bool OrderEditing::CargarOrdenes(qint64 saleKey)
{
    lines.clear();
    mPKVenta = saleKey;
    lstDel.clear();
    lstArticuloDel.clear();
    lstInfo.clear();
    loadError.clear();
    db::Connection* cnn = m_setup.connection;
    const auto failed = [this, cnn] {
        loadError = QStringLiteral("Error al cargar las ordenes de la cuenta. ")
                    + (cnn ? cnn->lastErrorText() : QStringLiteral("No hay conexión con la base de datos."));
        return false;
    };
    if (!cnn)
        return failed();

    // An account repeats its amounts (the same dish, the same quantity):
    // each distinct amount is formatted once.
    QHash<qint64, QString> shown;
    // Keyed by the raw integer of the amount, so equal amounts hit the same entry without
    // comparing floating-point values.
    const auto amountText = [this, &shown](Currency amount) {
        auto it = shown.constFind(amount.raw());
        if (it == shown.constEnd())
            it = shown.insert(amount.raw(), moneyText(amount));
        return *it;
    };

    // Every recipe line of the sale's orders in one read: orders by key,
    // their lines by key. An article sent to a bar is charged by its own
    // sale line, listed below, and is listed once, as that line.
    const std::optional<db::Recordset> orderLines = cnn->OpenRecordset(
        QStringLiteral("SELECT DOrden.Sys_PK, DOrden.Cantidad, Producto.Descripcion, DOrden.Precio, DOrden.D1, "
                       "DOrden.D2, Orden.Sys_PK FROM Orden INNER JOIN DOrden ON DOrden.FK_Orden_Detalle = Orden.Sys_PK "
                       "INNER JOIN Producto ON Producto.Sys_PK = DOrden.IProducto "
                       "WHERE Orden.IVenta = ? AND Producto.IClase = 2 AND COALESCE(Producto.uf_inhabilitado, 0) <> 1 "
                       "ORDER BY Orden.Sys_PK, DOrden.Sys_PK"),
        {saleKey});
    if (!orderLines)
        return failed();
    db::Recordset r = *orderLines;
    lines.reserve(r.RecordCount());
    // Quantities repeat as amounts do: each distinct one is written once.
    QHash<double, QString> quantities;
    const auto quantityText = [&quantities](double quantity) {
        auto it = quantities.constFind(quantity);
        if (it == quantities.constEnd())
            it = quantities.insert(quantity, QuantityText(quantity));
        return *it;
    };
    for (r.MoveFirst(); !r.eof(); r.MoveNext()) {
        OrderEditLine line;
        const double quantity = r.field(1).asDouble();
        line.cantidad = quantityText(quantity);
        line.descripcion = r.field(2).asString();
        // Discounts of an order line are per unit.
        line.amount = times(r.field(3).asCurrency() - r.field(4).asCurrency() - r.field(5).asCurrency(), quantity);
        line.importe = amountText(line.amount);
        // max keeps the quantity as loaded while cantidad follows the edits. changed(), the
        // cancellation texts and the notices all measure against it, so editing must leave it
        // alone.
        line.max = line.cantidad;
        // Padding is for display and orderKey() undoes it: 123 becomes "00000123". A key longer
        // than eight digits is kept whole, not cut.
        line.orden = QString::number(r.field(6).asLong()).rightJustified(8, QLatin1Char('0'));
        line.clase = QStringLiteral("2");
        // The key of the DOrden row. Article lines put a DVenta key in the same field, and the two
        // tables may use the same number, so tag means nothing without the kind of line.
        line.tag = r.field(0).asLong();
        lines << std::move(line);
    }

    // The class filter is the reverse of the one in the first read, so no product can appear
    // through both queries.
    const std::optional<db::Recordset> articles = cnn->OpenRecordset(
        QStringLiteral("SELECT DVenta.Sys_PK, DVenta.Cantidad, Producto.Descripcion, DVenta.Precio, DVenta.Descuento1, "
                       "DVenta.Descuento2, Producto.IClase FROM DVenta "
                       "INNER JOIN Producto ON Producto.Sys_PK = DVenta.IProducto "
                       "WHERE Producto.IClase <> 2 AND DVenta.FK_Venta_Detalle = ? "
                       "AND COALESCE(Producto.uf_inhabilitado, 0) <> 1 ORDER BY DVenta.Sys_PK"),
        {saleKey});
    if (!articles)
        return failed();
    db::Recordset a = *articles;
    for (a.MoveFirst(); !a.eof(); a.MoveNext()) {
        OrderEditLine line;
        const double quantity = a.field(1).asDouble();
        line.cantidad = quantityText(quantity);
        line.descripcion = a.field(2).asString();
        // Discounts of a sale line are amounts of the whole line.
        line.amount = times(a.field(3).asCurrency(), quantity) - a.field(4).asCurrency() - a.field(5).asCurrency();
        // With price 50, quantity 2 and one discount of 5, an article line comes to 50 * 2 - 5 =
        // 95, while an order line with the same figures comes to (50 - 5) * 2 = 90.
        line.importe = amountText(line.amount);
        line.max = line.cantidad;
        line.orden = ArticleMark;
        line.clase = QString::number(a.field(6).asLong());
        line.tag = a.field(0).asLong();
        lines << std::move(line);
    }
    return true;
}

// Touches only memory: the row leaves the list and its key waits in a removal list for
// GuardarCambios. A row outside the list is ignored.
void OrderEditing::QuitarLinea(int row)
{
    if (row < 0 || row >= lines.size())
        return;
    const OrderEditLine line = lines.takeAt(row);
    // Uses the loaded quantity and not the edited one, because the whole stored line is being
    // cancelled: a line loaded with 3, lowered to 1 and then removed is reported as 3.
    const QString info = line.max + QStringLiteral(" * ") + line.descripcion;
    if (line.isOrderLine()) {
        // The entry's two fields change meaning by list. Here the text is the DOrden key and the
        // number is its order; in lstArticuloDel the text is the notice and the number is the
        // DVenta key.
        lstDel << OrderEditEntry{QString::number(line.tag), line.orderKey()};
        lstInfo << OrderEditEntry{info, line.orderKey()};
    } else {
        lstArticuloDel << OrderEditEntry{info, line.tag};
        // Key 0 belongs to no order, so the per-order cancellation notices pass over this entry,
        // while the cancellation records still include it.
        lstInfo << OrderEditEntry{info, 0};
    }
}

// Scales the amount by the ratio of new to shown quantity, which keeps the discounts in
// proportion: 90.00 for 2 becomes 90.00 * (3 / 2) = 135.00 for 3. The old quantity has to be read
// before cantidad is replaced. A shown quantity of 0 gives no ratio, so the amount then stays as
// it is.
void OrderEditing::CambiarCantidad(int row, double quantity)
{
    if (row < 0 || row >= lines.size())
        return;
    OrderEditLine& line = lines[row];
    const double shown = ParseDecimal(line.cantidad);
    if (shown != 0)
        line.amount = (line.amount * (quantity / shown)).round(m_setup.moneyDecimals);
    line.importe = moneyText(line.amount);
    line.cantidad = QuantityText(quantity);
}

// Joins the DOrden keys removed from one order, such as "41,42", for the print hook. The result is
// empty when nothing was removed from it.
QString OrderEditing::LineasQuitadas(qint64 order) const
{
    QStringList keys;
    for (const OrderEditEntry& e : lstDel)
        if (e.data == order)
            keys << e.text;
    return keys.join(QLatin1Char(','));
}

// Works on the lines still in the list, so a line that was edited and then removed shows up in
// LineasQuitadas and not here.
QString OrderEditing::LineasModificadas(qint64 order) const
{
    QStringList keys;
    for (const OrderEditLine& line : lines)
        if (line.orderKey() == order && line.changed())
            keys << QString::number(line.tag);
    return keys.join(QLatin1Char(','));
}

// ---------------------------------------------------------------------------
// The write-back

OrderEditing::Outcome OrderEditing::GuardarCambios(const QString& notas, bool notesRequired)
{
    // Both are needed further down without another check: writeArticles, articleNotices and
    // queuePrints dereference the connection or the rules directly.
    if (!m_setup.connection || !m_setup.rules)
        return databaseFailure();
    db::Connection& cnn = *m_setup.connection;
    rulecore::cActions& rules = *m_setup.rules;

    // All the writes below share this transaction, and every early return leaves it uncommitted.
    // The helpers run on the same connection, so their changes stand or fall with it.
    db::Transaction tx(cnn);
    if (!tx.ok())
        return databaseFailure();
    // An account charged or closed since the dialog loaded keeps its lines.
    if (!rules.VentaModificable(mPKVenta))
        return failure(rules.LastErrDescrip);

    // The cancellation records go with the changes they describe.
    if (notesRequired && m_setup.addCancelTxt) {
        // Only reductions are recorded, with the difference as the quantity: 3 lowered to 1 gives
        // "- 2 * " and the description. Removed lines have already left this list and come from
        // lstInfo with their full loaded quantity, so none is recorded twice.
        for (const OrderEditLine& line : lines) {
            const double loaded = ParseDecimal(line.max);
            const double now = ParseDecimal(line.cantidad);
            if (loaded > now && !sameQuantity(loaded, now))
                m_setup.addCancelTxt(mPKVenta, line.orderKey(), notas,
                                     QStringLiteral("- ") + QuantityText(loaded - now) + QStringLiteral(" * ")
                                         + line.descripcion);
        }
        for (const OrderEditEntry& e : lstInfo)
            m_setup.addCancelTxt(mPKVenta, e.data, notas, QStringLiteral("- ") + e.text);
    }

    // Removed order lines, with their extras and ingredient changes.
    QList<qint64> touchedOrders;
    // Extras and ingredient changes are deleted before the DOrden row they hang from, while its
    // key still leads to them. A key below 1 cannot name a stored row and is skipped.
    for (const OrderEditEntry& e : lstDel) {
        const qint64 key = vb::CLng(vb::Val(e.text));
        if (key < 1)
            continue;
        if (!rules.BorrarDAdicionales(key, false))
            return failure(withCause(QStringLiteral("No se pudieron eliminar los ingredientes adicionales"),
                                     rules.LastErrDescrip));
        if (!rules.BorrarCantidadesIngredientes(key))
            return failure(withCause(
                QStringLiteral("No se pudieron eliminar indicaciones de cantidades de ingredientes 'DCantidades'"),
                rules.LastErrDescrip));
        if (!cnn.Execute(QStringLiteral("DELETE FROM DOrden WHERE Sys_PK = ?"), {key}))
            return databaseFailure();
        // Each order is kept once, however many of its lines went, so the check for empty orders
        // below runs once per order.
        if (!touchedOrders.contains(e.data))
            touchedOrders << e.data;
    }

    // An order goes once the database holds no line of it: a line of a
    // disabled product that the list does not show keeps it.
    QList<qint64> deletedOrders;
    for (qint64 order : touchedOrders) {
        // Counts inside the same transaction, after the deletions above, so the removed lines no
        // longer weigh in. With three lines stored and two removed the count is 1 and the order
        // stays.
        const std::optional<QVariant> left =
            cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM DOrden WHERE FK_Orden_Detalle = ?"), {order});
        if (!left)
            return databaseFailure();
        if (left->toLongLong() != 0)
            continue;
        if (!cnn.Execute(QStringLiteral("DELETE FROM Orden WHERE Sys_PK = ?"), {order}))
            return databaseFailure();
        deletedOrders << order;
    }

    for (const OrderEditLine& line : lines) {
        if (!line.isOrderLine() || !line.changed())
            continue;
        // Passes both quantities to the rules, which need the loaded one as the base of the ratio
        // for the line's extras: from 2 to 3 they scale by 1.5.
        const double loaded = ParseDecimal(line.max);
        const double now = ParseDecimal(line.cantidad);
        if (loaded > 0) {
            if (!rules.CambiarCantidadDOrden(line.tag, loaded, now, false))
                return failure(withCause(QStringLiteral("Error al actualizar cantidades en detalle de orden"),
                                         rules.LastErrDescrip));
        } else if (!cnn.Execute(QStringLiteral("UPDATE DOrden SET Cantidad = ? WHERE Sys_PK = ?"), {now, line.tag})) {
            // A line stored without quantity gives its extras no ratio to
            // scale by: only its own quantity changes.
            return databaseFailure();
        }
    }

    // Has to run before writeArticles: the lookup goes through the DVenta rows that writeArticles
    // deletes. It also runs after the empty orders are gone, so a notice cannot name an order
    // deleted above.
    const std::optional<QList<ArticleNotice>> notices = articleNotices();
    if (!notices)
        return databaseFailure();
    Outcome articles;
    if (!writeArticles(articles))
        return articles;

    // Called once the order lines and article lines hold their new quantities, so the sale is
    // brought up to date from the final rows and inside the same transaction.
    if (!rules.ActualizaVentaDeOrdenesProd(mPKVenta, m_setup.warehouse, notas, false))
        return failure(withCause(QStringLiteral("Error al actualizar venta"), rules.LastErrDescrip));

    // Registered while the transaction is still open and after the last step that can refuse the
    // changes. A refusal earlier on returns before this point and queues no notice.
    queuePrints(deletedOrders, *notices);
    if (!tx.commit())
        return databaseFailure();
    Outcome done;
    done.ok = true;
    return done;
}

// Deletes the removed article lines, then updates the changed ones through their entities. On
// false, out holds the failure to return; on true it is left untouched. Relies on the transaction
// opened by GuardarCambios and opens none itself.
bool OrderEditing::writeArticles(Outcome& out)
{
    db::Connection& cnn = *m_setup.connection;
    rulecore::cActions& rules = *m_setup.rules;
    for (const OrderEditEntry& e : lstArticuloDel) {
        if (e.data > 0 && !cnn.Execute(QStringLiteral("DELETE FROM DVenta WHERE Sys_PK = ?"), {e.data})) {
            out = databaseFailure();
            return false;
        }
    }
    // Loading the sale's lines is worth it only when a quantity changed. With removals alone the
    // deletions above are the whole job.
    bool anyChanged = false;
    for (const OrderEditLine& line : lines)
        anyChanged = anyChanged || (!line.isOrderLine() && line.changed());
    if (!anyChanged)
        return true;

    auto saleLines = rules.ObtenerDVentaNoRecetas(mPKVenta);
    if (!saleLines) {
        out = failure(QStringLiteral("Error al obtener venta de artículos o servicios. ") + rules.LastErrDescrip);
        return false;
    }
    for (const OrderEditLine& line : lines) {
        if (line.isOrderLine() || !line.changed())
            continue;
        // Borrowed from saleLines, which owns the entities, so it must not be used beyond that
        // list's life.
        entities::DVenta* dv = nullptr;
        for (const auto& candidate : *saleLines)
            if (candidate->Sys_PK() == line.tag) {
                dv = candidate.get();
                break;
            }
        // A listed line that the sale no longer has stops the whole save, so the account is not
        // left with part of the edits.
        if (!dv) {
            out = failure(QStringLiteral("Error al actualizar venta."));
            return false;
        }
        // The ratio starts from the quantity in the database and not from the one shown, because
        // the discounts being scaled come from that same row. Four units with a discount of 10.00
        // lowered to three give 10.00 / 4 * 3 = 7.50.
        const double stored = dv->real(QStringLiteral("Cantidad"));
        const double now = ParseDecimal(line.cantidad);
        // Discounts are amounts of the whole line; a line stored without
        // quantity has no amount per unit to scale.
        if (stored != 0) {
            for (const QString& column : {QStringLiteral("Descuento1"), QStringLiteral("Descuento2")})
                dv->setMoney(column, (dv->money(column) / stored * now).round(m_setup.moneyDecimals));
        }
        dv->set(QStringLiteral("Cantidad"), now);
        dv->set(QStringLiteral("XFacturar"), now);
        // XSalir takes the new quantity only on a line whose Status is 1. With any other status
        // the line ends at Status 2 with XSalir at 0.
        if (dv->number(QStringLiteral("Status")) == 1) {
            dv->set(QStringLiteral("XSalir"), now);
        } else {
            dv->set(QStringLiteral("Status"), 2);
            dv->set(QStringLiteral("XSalir"), 0.0);
        }
        // Comes after the new quantity is set and before Update(), so whatever it assigns to the
        // line is saved in the same write.
        if (!rules.AsignarUnidadFactorImpuestosADVenta(dv, dv->referenceKey(QStringLiteral("IProducto")), true, true)) {
            out = failure(QStringLiteral("Error al actualizar cantidades. ") + rules.LastErrDescrip);
            return false;
        }
        if (!dv->Update()) {
            out = failure(QStringLiteral("Error al guardar modificaciones de venta. ") + dv->lastErrDescrip);
            return false;
        }
    }
    return true;
}

// No value means a query failed and the save must stop. An empty list is a normal result: nothing
// changed among the articles, or no order ever carried them.
std::optional<QList<OrderEditing::ArticleNotice>> OrderEditing::articleNotices() const
{
    db::Connection& cnn = *m_setup.connection;
    QList<ArticleNotice> notices;
    const auto add = [&](qint64 saleLine, const QString& change, bool removed) {
        // The latest order line of the account for the line's product: the
        // one that took it to its centre. A line no centre received (sold
        // without an order) has no one to tell.
        const std::optional<db::Recordset> rs = cnn.OpenRecordset(
            QStringLiteral("SELECT d.Sys_PK, d.FK_Orden_Detalle FROM DOrden d INNER JOIN Orden o "
                           "ON o.Sys_PK = d.FK_Orden_Detalle INNER JOIN DVenta v ON v.IProducto = d.IProducto "
                           "AND v.FK_Venta_Detalle = o.IVenta WHERE v.Sys_PK = ? ORDER BY d.Sys_PK DESC"),
            {saleLine});
        if (!rs)
            return false;
        if (!rs->eof())
            notices << ArticleNotice{rs->field(1).asLong(), rs->field(0).asLong(), change, removed};
        return true;
    };
    for (const OrderEditEntry& e : lstArticuloDel)
        if (e.data > 0 && !add(e.data, e.text, true))
            return std::nullopt;
    // Giving arg() the three texts at once fills the markers in a single pass, so a description
    // that happens to contain "%2" is not expanded in turn.
    for (const OrderEditLine& line : lines)
        if (!line.isOrderLine() && line.changed()
            && !add(line.tag, QStringLiteral("%1: de %2 a %3").arg(line.descripcion, line.max, line.cantidad), false))
            return std::nullopt;
    return notices;
}

// Prints nothing itself: it registers calls to run after the commit. Each call captures copies of
// the hook, keys and texts, so it does not depend on the lists or on this object once it runs. A
// hook that is not set is passed over.
void OrderEditing::queuePrints(const QList<qint64>& deletedOrders, const QList<ArticleNotice>& articles)
{
    db::Connection& cnn = *m_setup.connection;
    // Cancellations, one notice per order in the order its first line was
    // removed; then the modified lines, one notice per order.
    QList<qint64> seen;
    for (const OrderEditEntry& e : lstDel) {
        if (seen.contains(e.data))
            continue;
        seen << e.data;
        const qint64 order = e.data;
        // An order deleted whole gets a single notice with just its key, in place of a list of its
        // lines.
        if (deletedOrders.contains(order)) {
            if (m_setup.printCancelledOrder)
                cnn.afterCommit([print = m_setup.printCancelledOrder, order] { print(order); });
            continue;
        }
        // Two lines removed from one order make one notice: keys "41,42" and changes such as "1 *
        // Sopa; 2 * Taco".
        const QString keys = LineasQuitadas(order);
        QStringList removed;
        for (const OrderEditEntry& info : lstInfo)
            if (info.data == order)
                removed << info.text;
        const QString changes = removed.join(QStringLiteral("; "));
        if (!keys.trimmed().isEmpty() && m_setup.printCancelledOrderLine)
            cnn.afterCommit(
                [print = m_setup.printCancelledOrderLine, order, keys, changes] { print(order, keys, changes); });
    }
    // Starting afresh lets an order that lost one line and had another changed get both notices.
    // Within this pass an order is visited once, and one without changed lines yields no keys and
    // so no notice.
    seen.clear();
    for (const OrderEditLine& line : lines) {
        if (!line.isOrderLine())
            continue;
        const qint64 order = line.orderKey();
        if (seen.contains(order))
            continue;
        seen << order;
        const QString keys = LineasModificadas(order);
        QStringList changed;
        for (const OrderEditLine& other : lines)
            if (other.orderKey() == order && other.changed())
                changed << QStringLiteral("%1: de %2 a %3").arg(other.descripcion, other.max, other.cantidad);
        const QString changes = changed.join(QStringLiteral("; "));
        if (!keys.trimmed().isEmpty() && m_setup.printModifiedOrderLine)
            cnn.afterCommit(
                [print = m_setup.printModifiedOrderLine, order, keys, changes] { print(order, keys, changes); });
    }
    // Article lines: one notice per order for the removed ones, one for the
    // changed ones, to the centre each order went to.
    for (const bool removed : {true, false}) {
        // Only a reference to the hook in m_setup. The capture further down copies the hook
        // itself, so the queued call does not hold the reference.
        const auto& print = removed ? m_setup.printCancelledOrderLine : m_setup.printModifiedOrderLine;
        QList<qint64> orders;
        for (const ArticleNotice& n : articles)
            if (n.removed == removed && !orders.contains(n.order))
                orders << n.order;
        for (const qint64 order : orders) {
            QStringList keys;
            QStringList changes;
            for (const ArticleNotice& n : articles) {
                if (n.removed != removed || n.order != order)
                    continue;
                // Keys and changes grow together, so the nth key and the nth text speak of the
                // same line.
                keys << QString::number(n.orderLine);
                changes << n.change;
            }
            if (print)
                cnn.afterCommit([print, order, keys = keys.join(QLatin1Char(',')),
                                 changes = changes.join(QStringLiteral("; "))] { print(order, keys, changes); });
        }
    }
}

// ---------------------------------------------------------------------------
// Moves

OrderEditing::Outcome OrderEditing::MoverLineas(bool all, int row, double quantity, qint64 target)
{
    if (!m_setup.connection || !m_setup.rules)
        return databaseFailure();
    // With all set, row and quantity play no part and may hold anything.
    if (!all && (row < 0 || row >= lines.size()))
        return failure(QStringLiteral("Seleccione un elemento de la lista."));
    if (target < 1 || target == mPKVenta) {
        Outcome out = failure(QStringLiteral("Seleccione una mesa"));
        out.information = true;
        return out;
    }
    db::Connection& cnn = *m_setup.connection;
    rulecore::cActions& rules = *m_setup.rules;

    // The target is held for this workstation while its rows change; the
    // lock goes back after the transaction, whatever happened.
    if (m_setup.lockSale && !m_setup.lockSale(target))
        return Outcome{};
    // Built only once the lock has been granted, so a refused lock is not released. It sits
    // outside the block that holds the transaction, so on every way out the transaction ends first
    // and the target is unlocked after it.
    struct Release
    {
        const Setup& setup;
        qint64 sale;
        ~Release()
        {
            if (setup.unlockSale)
                setup.unlockSale(sale);
        }
    } release{m_setup, target};

    // Compares with the loaded quantity, the one stored, and not with an unsaved edit. Asking for
    // 3 of a line loaded with 3 moves the row itself; asking for 1 splits it.
    const double loaded = all ? 0 : ParseDecimal(lines[row].max);
    const bool whole = all || sameQuantity(quantity, loaded);
    {
        db::Transaction tx(cnn);
        if (!tx.ok())
            return databaseFailure();
        const std::optional<QVariant> status =
            cnn.scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {target});
        // An empty result can mean a failed query or a sale that does not exist. The connection's
        // error number tells them apart: a missing sale gets the same notice as a closed one.
        if (!status && cnn.lastErrorNumber() != 0)
            return databaseFailure();
        if (!status || status->toLongLong() != 1) {
            Outcome out = failure(QStringLiteral(
                "No se puede continuar. La mesa se ecuentra cerrada o está siendo usada en otra terminal."));
            out.information = true;
            return out;
        }
        // Neither account may have been charged meanwhile.
        if (!rules.VentaModificable(mPKVenta) || !rules.VentaModificable(target))
            return failure(rules.LastErrDescrip);

        Outcome out;
        // Picks the mover by the mark in orden, since tag is a DVenta key for one kind and a
        // DOrden key for the other. On a whole move the quantity passed is 0 and the movers do not
        // use it.
        const auto moveOne = [&](const OrderEditLine& line, bool wholeLine, double part) {
            return line.orden.compare(ArticleMark, Qt::CaseInsensitive) == 0
                       ? MoverDetalleVenta(line.tag, target, wholeLine, part, out)
                       : MoverDetalleOrden(line.tag, target, wholeLine, part, out);
        };
        // The first line that fails ends the loop and returns before the commit, so the lines
        // already moved in this transaction are not kept.
        if (all) {
            for (const OrderEditLine& line : lines)
                if (!moveOne(line, true, 0))
                    return out;
        } else if (!moveOne(lines[row], whole, whole ? 0 : quantity)) {
            return out;
        }

        // Both accounts changed, so both are brought up to date, each with a note naming the other
        // sale. If the first fails the second is not attempted.
        if (!rules.ActualizaVentaDeOrdenesProd(mPKVenta, m_setup.warehouse,
                                               QStringLiteral("Movimiento de orden a ") + QString::number(target), false)
            || !rules.ActualizaVentaDeOrdenesProd(target, m_setup.warehouse,
                                                  QStringLiteral("Movimiento de orden desde ")
                                                      + QString::number(mPKVenta),
                                                  false))
            return failure(withCause(QStringLiteral("Error al actualizar venta"), rules.LastErrDescrip));
        if (!tx.commit())
            return databaseFailure();
    }

    // The list follows what was committed.
    if (all) {
        lines.clear();
    } else if (whole) {
        lines.removeAt(row);
    } else {
        OrderEditLine& line = lines[row];
        const double left = loaded - quantity;
        if (loaded != 0)
            line.amount = (line.amount / loaded * left).round(2);
        line.importe = vb::Format(QVariant::fromValue(line.amount), QString());
        line.cantidad = QuantityText(left);
        // What is left becomes the new loaded quantity, so the line counts as unchanged and a
        // later save does not write it again. Moving 1 of 3 leaves both texts at 2.
        line.max = line.cantidad;
    }
    Outcome done;
    done.ok = true;
    return done;
}

// A whole line is handed over by its key. A part becomes a new line in the target, and the source
// line is lowered by the same quantity. On false, out says why, and the caller must leave the
// transaction uncommitted because the first of the two writes may already be done.
bool OrderEditing::MoverDetalleVenta(qint64 line, qint64 target, bool whole, double quantity, Outcome& out)
{
    db::Connection& cnn = *m_setup.connection;
    rulecore::cActions& rules = *m_setup.rules;
    if (whole) {
        if (rules.TrasladarDVenta(line, target))
            return true;
        out = failure(QStringLiteral("Error al mover detalle de venta. ") + rules.LastErrDescrip);
        return false;
    }
    entities::DVenta source;
    if (!source.LoadFromADOConnection(line, QString(), &cnn, 1)) {
        out = failure(QStringLiteral("Error al cargar detalle de venta para mover artículo."));
        return false;
    }
    const double held = source.real(QStringLiteral("Cantidad"));
    // Checked against the stored quantity. Both the part moved and the part left must be above
    // zero, so 3 of 3 is refused here and belongs to the whole move. Written as a negated test, it
    // also refuses a quantity that is not a number.
    if (!(quantity > 0 && held - quantity > 0)) {
        out = failure(QStringLiteral("La cantidad a mover es incorrecta. Cantidad=") + QuantityText(quantity));
        return false;
    }
    // The new line copies the source with the moved quantity (discounts
    // scaled to it); the source keeps the rest.
    if (!rules.AgregarDVentaANuevaCuenta(line, target, quantity)) {
        out = failure(QStringLiteral("Error al crear nuevo detalle de venta. ") + rules.LastErrDescrip);
        return false;
    }
    // Lowered only after the copy is made, so the new line is scaled from the full source. With 5
    // held and 2 moved, the target gets 2 and the source keeps 3.
    if (!rules.CambiarCantidadDVenta(line, held - quantity)) {
        out = failure(QStringLiteral("Error al actualizar cantidad. ") + rules.LastErrDescrip);
        return false;
    }
    return true;
}

// Moves an order line under a new order in the target sale. A whole move points the existing row
// at that order; a part is copied with its children and the quantity is then split between the two
// rows. Needs the caller's transaction, since the new order is saved before the line follows.
bool OrderEditing::MoverDetalleOrden(qint64 line, qint64 target, bool whole, double quantity, Outcome& out)
{
    db::Connection& cnn = *m_setup.connection;
    rulecore::cActions& rules = *m_setup.rules;
    entities::DOrden source;
    if (!source.LoadFromADOConnection(line, QString(), &cnn, 3)) {
        out = failure(QStringLiteral("error. ") + source.lastErrDescrip);
        return false;
    }
    const double held = source.real(QStringLiteral("Cantidad"));
    // The whole move skips this test because its quantity argument is 0 and the held quantity is
    // used instead.
    if (!whole && !(quantity > 0 && held - quantity > 0)) {
        out = failure(QStringLiteral("La cantidad a mover es incorrecta. Cantidad=") + QuantityText(quantity));
        return false;
    }
    entities::Orden order;
    if (!order.LoadFromADOConnection(source.number(QStringLiteral("FK_Orden_Detalle")), QString(), &cnn, 1)) {
        out = failure(QStringLiteral("error. ") + order.lastErrDescrip);
        return false;
    }

    // The moved line gets a production order of its own in the target
    // sale, as the source order was but for its identity and totals, which
    // are those of what moves.
    entities::Orden moved;
    // Saving through the shared connection keeps the new order inside the caller's transaction.
    moved.setADOCnn(&cnn);
    moved.AddNew();
    copyEntityFields(order, moved);
    // The values set from here on must follow the copy, which would otherwise put back the source
    // order's reference, sale, costs and totals.
    moved.set(QStringLiteral("Referencia"), vb::NewGuidText());
    moved.setReferenceKey(QStringLiteral("IVenta"), target);
    for (const QString& cost : {QStringLiteral("cDirecto"), QStringLiteral("cIndirecto"), QStringLiteral("cManoObra"),
                                QStringLiteral("cMaquinaria")})
        moved.set(cost, source.value(cost));
    // Price and discounts are per unit on an order line but totals on the order. With price 50.00,
    // D1 5.00 and 2 moved, the order gets Importe 100.00 and D1 10.00.
    const double movedQuantity = whole ? held : quantity;
    moved.setMoney(QStringLiteral("Importe"),
                   (source.money(QStringLiteral("Precio")) * movedQuantity).round(m_setup.moneyDecimals));
    moved.setMoney(QStringLiteral("D1"), (source.money(QStringLiteral("D1")) * movedQuantity).round(m_setup.moneyDecimals));
    moved.setMoney(QStringLiteral("D2"), (source.money(QStringLiteral("D2")) * movedQuantity).round(m_setup.moneyDecimals));
    // Saved before the line is touched, because both branches below need the new order's key as
    // the line's parent.
    if (!moved.Update()) {
        out = failure(QStringLiteral("Error ") + moved.lastErrDescrip);
        return false;
    }

    // The row keeps its own key, so extras and ingredient changes that refer to it come along
    // without being rewritten.
    if (whole) {
        if (cnn.Execute(QStringLiteral("UPDATE DOrden SET FK_Orden_Detalle = ? WHERE Sys_PK = ?"), {moved.Sys_PK(), line}))
            return true;
        out = databaseFailure();
        return false;
    }

    // Part of the line: a copy with its extras (and theirs) and ingredient
    // changes under the new order; the rules then split the quantity and
    // scale each line's extras to it.
    entities::DOrden copy;
    copy.setADOCnn(&cnn);
    copy.AddNew();
    copyEntityFields(source, copy);
    // copyEntityFields skips owner keys, so without this line the copy would belong to no order.
    copy.set(QStringLiteral("FK_Orden_Detalle"), moved.Sys_PK());
    // These collections count from 1, hence the loop bounds. Extras are copied two levels deep,
    // each second-level one under the new extra and not under the source's.
    entities::Coleccion* extras = source.Adicionales();
    for (int i = 1; extras && i <= extras->Count(); ++i) {
        auto* extra = extras->at<entities::DAdicionales>(i);
        auto* newExtra = qobject_cast<entities::DAdicionales*>(copy.Adicionales()->NewElement(0));
        if (!extra || !newExtra)
            continue;
        copyEntityFields(*extra, *newExtra);
        entities::Coleccion* seconds = extra->IAdicionales();
        for (int j = 1; seconds && j <= seconds->Count(); ++j) {
            auto* second = seconds->at<entities::DAdic2>(j);
            auto* newSecond = qobject_cast<entities::DAdic2*>(newExtra->IAdicionales()->NewElement(0));
            if (second && newSecond)
                copyEntityFields(*second, *newSecond);
        }
    }
    // Ingredient changes are copied as they stand, at the full line's figures, like the extras.
    entities::Coleccion* changes = source.CantidadesVariadas();
    for (int i = 1; changes && i <= changes->Count(); ++i) {
        auto* change = changes->at<entities::DCantidades>(i);
        auto* newChange = qobject_cast<entities::DCantidades*>(copy.CantidadesVariadas()->NewElement(0));
        if (change && newChange)
            copyEntityFields(*change, *newChange);
    }
    // Saved with the source's full quantity still on it. The split below needs the copy's key,
    // which exists only once it is stored.
    if (!copy.Update()) {
        out = failure(QStringLiteral("Error al guardar nuevo detalle de orden. ") + copy.lastErrDescrip);
        return false;
    }
    // Both rows start from the full quantity, so both scale from the same base. With 4 held and 1
    // moved, the source goes from 4 to 3 and the copy from 4 to 1, each with its extras in
    // proportion.
    if (!rules.CambiarCantidadDOrden(line, held, held - quantity, false)
        || !rules.CambiarCantidadDOrden(copy.Sys_PK(), held, quantity, false)) {
        out = failure(QStringLiteral("Error al actualizar cantidad. ") + rules.LastErrDescrip);
        return false;
    }
    return true;
}

// Offers the accounts a move can go to: those with the same status MoverLineas demands and a table
// name that is not blank, leaving out the account given. The status may change after this read,
// which is why MoverLineas checks it again. A failed query gives an empty list, just as having no
// other account does.
QList<QPair<QString, qint64>> OrderEditing::CargarMesas(db::Connection& connection, qint64 exclude)
{
    QList<QPair<QString, qint64>> accounts;
    const std::optional<db::Recordset> rows = connection.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, tlvnMesa FROM Venta WHERE StatusAdministrativo = 1 AND Sys_PK <> ? "
                       "AND TRIM(COALESCE(tlvnMesa, '')) <> '' ORDER BY tlvnMesa, Sys_PK"),
        {exclude});
    if (!rows)
        return accounts;
    db::Recordset r = *rows;
    // Each pair holds the table name to show and the sale key to pass on as target. Two accounts
    // on one table name both appear, in key order.
    for (r.MoveFirst(); !r.eof(); r.MoveNext())
        accounts << qMakePair(r.field(1).asString(), r.field(0).asLong());
    return accounts;
}

} // namespace pos
