// Production (kitchen) orders from a batch of ordered items.
#include "libs/rulecore/cActions.h"

#include "controls/fingerkit/OrderLine.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/SaleLines.h"
#include "libs/rulecore/eGUID.h"

#include <QMetaObject>
#include <QSet>

namespace rulecore {

namespace {

// Keeps the amount a Currency inside the variant, so it isn't turned into a double here; the
// inserts below bind their amounts through it.
QVariant money(Currency amount)
{
    return QVariant::fromValue(amount);
}

// An extra of a line, or an extra of an extra.
struct ExtraDraft
{
    qint64 producto = 0;
    // Already multiplied by the line's quantity, so it is written as it stands.
    double cantidad = 0;
    // Net unit price: D1 and D2 are taken off beforehand, as the extras' inserts have no columns
    // for them.
    Currency precio;
    QString notas;
    QList<ExtraDraft> extras;
};

// One ordered item worked out in memory, so that a bad item further down the batch stops
// everything before the first write. It becomes a DOrden row, with its extras and changes hanging
// from that row's key.
struct LineDraft
{
    qint64 producto = 0;
    double cantidad = 0;
    // Unit price before D1 and D2, which go to columns of their own, unlike an extra's price.
    Currency precio;
    Currency d1;
    Currency d2;
    QString especificaciones;
    qint64 tiempo = 0;
    QList<ExtraDraft> extras;
    QList<QPair<qint64, qint32>> cantidades; // ingredient, quantity code
};

// The order for one production centre: items of the batch with the same centre share one draft.
struct OrderDraft
{
    qint64 centro = 0;
    Currency tipoCambio;
    // Sum of rounded unit price times quantity over the lines. D1 and D2 are totalled apart and
    // not subtracted, and extras are not added in.
    Currency importe;
    Currency d1;
    Currency d2;
    qint64 tiempoServicio = 0;
    QList<LineDraft> lines;
    // Stays 0 until the order's row is inserted; the lines, the production step and the final
    // signal then use it.
    qint64 key = 0;
};

// An extra's quantity is per unit of the line: its own quantity (times its
// factor, when it has one) times the line's quantity.
ExtraDraft extraOf(const fingerkit::cItemAB& extra, double lineQuantity, int decimals)
{
    const fingerkit::tImporteAB t = extra.ImporteTotal();
    ExtraDraft e;
    e.producto = extra.PKProducto;
    // With a quantity of 2, a factor of 0.5 and 3 units of the line this gives 2 * 0.5 * 3 = 3;
    // with a factor of 0 the factor is left out and it gives 2 * 3 = 6.
    e.cantidad = (extra.Factor > 0 ? t.Cantidad * extra.Factor : t.Cantidad) * lineQuantity;
    e.precio = (t.PrecioU - t.D1 - t.D2).round(decimals);
    e.notas = extra.Notas;
    return e;
}

// The exchange rate of the orders' currency when the sale, the waiter (when
// one is given), the consumption centre, every production centre, the
// currency and every product exist; nothing when one is missing or the read
// fails.
std::optional<Currency> rowsOfOrdersExist(db::Connection& cnn, qint64 sale, qint64 waiter, qint64 centre,
                                          qint64 currency, const QList<OrderDraft>& orders, const QSet<qint64>& products)
{
    // Builds the inside of an IN list: 3 gives "?,?,?". A count of 0 would give an empty list, but
    // the caller returns early on an empty batch, so there is at least one centre and one product.
    const auto marks = [](qsizetype n) {
        QStringList m;
        for (qsizetype i = 0; i < n; ++i)
            m << QStringLiteral("?");
        return m.join(QLatin1Char(','));
    };
    // The query yields a single row read by position: 0 sale, 1 waiter, 2 consumption centre, 3
    // production centres, 4 currency, 5 exchange rate, 6 products. A column added or moved here
    // must be matched in the checks below.
    QString sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM Venta WHERE Sys_PK = ?), ");
    QVariantList values{sale};
    if (waiter > 0) {
        sql += QStringLiteral("(SELECT COUNT(*) FROM Agente WHERE Sys_PK = ?), ");
        values << waiter;
    } else {
        // A constant takes the waiter's place, so the later columns keep their positions and the
        // test for 1 passes without a waiter.
        sql += QStringLiteral("1, ");
    }
    QSet<qint64> centres;
    for (const OrderDraft& order : orders)
        centres.insert(order.centro);
    sql += QStringLiteral("(SELECT COUNT(*) FROM CConsumo WHERE Sys_PK = ?), "
                          "(SELECT COUNT(*) FROM CProduccion WHERE Sys_PK IN (%1)), "
                          "(SELECT COUNT(*) FROM Divisa WHERE Sys_PK = ?), (SELECT TCambio FROM Divisa WHERE Sys_PK = ?), "
                          "(SELECT COUNT(*) FROM Producto WHERE Sys_PK IN (%2))")
               .arg(marks(centres.size()), marks(products.size()));
    // Values must follow the order of the placeholders in the text. Within an IN list the order is
    // free, so walking a set is fine.
    values << centre;
    for (qint64 c : centres)
        values << c;
    // Bound twice: once for the count of the currency's row and once for its rate.
    values << currency << currency;
    for (qint64 p : products)
        values << p;
    const std::optional<db::Recordset> row = cnn.OpenRecordset(sql, values);
    // The IN counts are compared with the sizes of sets, since a row counts once however often its
    // key is listed. With keys 5, 5 and 8 the count is 2, and so is the set's size.
    if (!row || !row->hasRow() || row->field(0).asLong() != 1 || row->field(1).asLong() != 1
        || row->field(2).asLong() != 1 || row->field(3).asLong() != centres.size() || row->field(4).asLong() != 1
        || row->field(6).asLong() != products.size())
        return std::nullopt;
    return row->field(5).asCurrency();
}

} // namespace

// Goes in three stages: the batch is drafted in memory, the rows it points at are checked, then
// each order is written with its lines and, if Producir is set, produced. The first failure ends
// the whole call with false.
bool cActions::CrearOrdenProduccion(const fingerkit::cItemABCol& ComandaCol, qint64 PKVenta, qint64 PKMesero,
                                    qint64 PKCConsumo, qint64 PKDivisa, const QString& NotasGenerales, bool Producir,
                                    int cModoProduccion, bool WithTrans)
{
    // Nothing is written unless every order is: the rows go in under one
    // savepoint (the caller's transaction, or one of its own), so WithTrans
    // only says whether the caller holds one.
    Q_UNUSED(WithTrans)
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    db::Connection& cnn = *m_connection;

    // The batch, grouped by centre in the order the centres first appear.
    QList<OrderDraft> orders;
    QSet<qint64> products;
    for (const std::shared_ptr<fingerkit::cItemAB>& item : ComandaCol) {
        // A line no centre receives would be charged and never prepared.
        if (item->CProduccion <= 0) {
            setRuleError(QStringLiteral("El producto %1 no tiene centro de producción; la comanda no se envió.")
                             .arg(item->Descripcion.isEmpty() ? QString::number(item->PKProducto) : item->Descripcion));
            return false;
        }
        // A linear search over a list keeps the centres in order of appearance: items for centres
        // 3, 1, 3 give order 3 with two lines, then order 1.
        auto order = std::find_if(orders.begin(), orders.end(),
                                  [&item](const OrderDraft& o) { return o.centro == item->CProduccion; });
        if (order == orders.end()) {
            orders.append(OrderDraft{});
            orders.last().centro = item->CProduccion;
            // Appending may move the list's storage, so the iterator is taken again instead of
            // reusing the one from the search.
            order = orders.end() - 1;
        }
        // A line whose amounts cannot be worked out is never sent at a
        // made-up price.
        const std::optional<fingerkit::tImporteAB> amounts = item->tryImporteTotal();
        if (!amounts) {
            setRuleError(QStringLiteral("No se pudo calcular el importe del producto %1.").arg(item->PKProducto));
            return false;
        }
        const fingerkit::tImporteAB& t = *amounts;
        LineDraft line;
        line.producto = item->PKProducto;
        line.cantidad = t.Cantidad;
        // Rounded before it enters the total, so that the order's amount agrees with the price
        // stored on the line: at two decimals, 3.333 becomes 3.33 and three units add 9.99, not
        // 10.00.
        line.precio = t.PrecioU.round(DecPreMontos);
        line.d1 = t.D1;
        line.d2 = t.D2;
        line.especificaciones = item->Notas;
        line.tiempo = item->Tiempo;
        if (const auto extras = item->AdicionalesCol()) {
            for (const std::shared_ptr<fingerkit::cItemAB>& extra : *extras) {
                ExtraDraft e = extraOf(*extra, line.cantidad, DecPreMontos);
                // The second level is scaled by the line's quantity, not by the first extra's: for
                // 2 units of the line, an extra of 3 gives 6 and its own extra of 1 gives 2.
                // Nothing is read below this level.
                if (const auto deeper = extra->AdicionalesCol())
                    for (const std::shared_ptr<fingerkit::cItemAB>& second : *deeper)
                        e.extras.append(extraOf(*second, line.cantidad, DecPreMontos));
                line.extras.append(e);
            }
        }
        // Ingredient changes carry a code, not an amount, so the line's quantity does not multiply
        // them.
        if (const auto changes = item->CantidadesCol())
            for (const std::shared_ptr<fingerkit::cItmIngrediente>& change : *changes)
                line.cantidades.append({change->PKIngrediente, qint32(change->Cantidad)});
        // The order's totals are rounded after each line.
        order->importe = (order->importe + line.precio * line.cantidad).round(DecPreMontos);
        // D1 and D2 are per unit, hence the product with the quantity, as for the price.
        order->d1 = (order->d1 + line.d1 * line.cantidad).round(DecPreMontos);
        order->d2 = (order->d2 + line.d2 * line.cantidad).round(DecPreMontos);
        // Each line overwrites the last, so the order keeps the time of its last line; times are
        // not added up.
        order->tiempoServicio = line.tiempo;
        products.insert(line.producto);
        order->lines.append(line);
    }
    // An empty batch is a success with nothing written, and stops here before a transaction is
    // opened.
    if (orders.isEmpty())
        return true;

    // The returns of false below neither commit nor roll back explicitly: undoing the rows already
    // written rests on tx going out of scope uncommitted.
    db::Transaction tx(cnn);
    if (!tx.ok())
        return databaseFailed();

    // Every row the orders point at must be there before anything is written.
    // One read finds them all and the exchange rate; when it misses, each
    // row is looked up on its own, which says which one is missing.
    std::optional<Currency> tipoCambio = rowsOfOrdersExist(cnn, PKVenta, PKMesero, PKCConsumo, PKDivisa, orders, products);
    // This branch does not always end in an error: if the combined read failed but each lookup
    // here succeeds, the rate is filled in and the writing goes on.
    if (!tipoCambio) {
        const auto exists = [&](const QString& table, qint64 key, const QString& failure) {
            const std::optional<QVariant> found =
                cnn.scalar(QStringLiteral("SELECT Sys_PK FROM %1 WHERE Sys_PK = ?").arg(table), {key});
            if (found)
                return true;
            // An empty result means either no row or a failed query; only the connection's last
            // error tells them apart. An error text without a number still counts as a failed
            // query and is reported under RuleError.
            const bool queryFailed = cnn.lastErrorNumber() != 0 || !cnn.lastErrorText().isEmpty();
            LastErrCode = queryFailed && cnn.lastErrorNumber() != 0 ? cnn.lastErrorNumber() : RuleError;
            LastErrDescrip = failure.arg(queryFailed ? cnn.lastErrorText() : QStringLiteral("no existe el registro %1").arg(key));
            return false;
        };
        // The chain stops at the first missing row, so the error kept is that row's. A waiter key
        // of 0 or less means no waiter and is not looked up.
        if (!exists(QStringLiteral("Venta"), PKVenta,
                    QStringLiteral("No se pudo cargar la venta en la nueva orden de producción (%1)"))
            || (PKMesero > 0 && !exists(QStringLiteral("Agente"), PKMesero, QStringLiteral("Error al cargar mesero (%1)")))
            || !exists(QStringLiteral("CConsumo"), PKCConsumo, QStringLiteral("Error al cargar Centro de consumo (%1)")))
            return false;
        for (const OrderDraft& order : orders)
            if (!exists(QStringLiteral("CProduccion"), order.centro,
                        QStringLiteral("Error al cargar Centro de produccion (%1)")))
                return false;
        const std::optional<db::Recordset> currency =
            cnn.OpenRecordset(QStringLiteral("SELECT TCambio FROM Divisa WHERE Sys_PK = ?"), {PKDivisa});
        // No recordset means the read failed; one already at its end means the currency has no
        // such row.
        if (!currency || currency->eof()) {
            LastErrCode = !currency && cnn.lastErrorNumber() != 0 ? cnn.lastErrorNumber() : RuleError;
            LastErrDescrip = QStringLiteral("Error al cargar Divisa (%1)")
                                 .arg(currency ? QStringLiteral("no existe el registro %1").arg(PKDivisa) : cnn.lastErrorText());
            return false;
        }
        tipoCambio = currency->field(0).asCurrency();
        QVariantList keys;
        QStringList marks;
        for (qint64 product : std::as_const(products)) {
            keys << product;
            marks << QStringLiteral("?");
        }
        const std::optional<db::Recordset> known = cnn.OpenRecordset(
            QStringLiteral("SELECT Sys_PK FROM Producto WHERE Sys_PK IN (%1)").arg(marks.join(QLatin1Char(','))), keys);
        if (!known)
            return databaseFailed();
        // Fewer rows than keys means some product is missing. Striking the found keys from the set
        // leaves the missing ones, and one of them is named. The set can be used up because this
        // path returns.
        if (known->RecordCount() != products.size()) {
            db::Recordset found = *known;
            for (found.MoveFirst(); !found.eof(); found.MoveNext())
                products.remove(found.field(0).asLong());
            setRuleError(QStringLiteral("No existe el producto %1.").arg(*products.cbegin()));
            return false;
        }
    }

    // Read once, so the orders of a batch carry the same date and time.
    const QDateTime now = Reloj();
    const QDateTime today(now.date(), QTime(0, 0));
    // A time alone is held on 30 December 1899, day zero of OLE Automation dates: 14:05 is written
    // as that day at 14:05. The date columns do the opposite and hold midnight of today.
    const QDateTime timeOfDay(QDate(1899, 12, 30), now.time());
    eGUID guids;
    // Status is the literal 0 in the text, so the 20 columns take 19 bound values.
    const QString insertOrder = QStringLiteral(
        "INSERT INTO Orden (Sys_GUID, IVenta, IAgente, ICProduccion, ICConsumo, IDivisa, TipoCambio, Notas, Referencia, "
        "Status, FechaPedido, FechaInicio, FechaTermino, HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, "
        "TiempoServicio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString insertLine = QStringLiteral(
        "INSERT INTO DOrden (Sys_GUID, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, Especificaciones, "
        "TiempoServicio, IDivisa, TipoCambio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString insertExtra = QStringLiteral(
        "INSERT INTO DAdicionales (Sys_GUID, FK_DOrden_Adicionales, IProducto, Cantidad, Precio, Notas) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    const QString insertExtra2 = QStringLiteral(
        "INSERT INTO DAdic2 (Sys_GUID, FK_DAdicionales_IAdicionales, IProducto, Cantidad, Precio, Notas) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    const QString insertChange = QStringLiteral(
        "INSERT INTO DCantidades (Sys_GUID, FK_DOrden_CantidadesVariadas, IProducto, Cantidad) VALUES (?, ?, ?, ?)");
    // The key must be read straight after its own insert, since a later insert on the same
    // connection would replace it.
    const auto run = [&cnn](const QString& sql, const QVariantList& values, qint64* key) {
        if (!cnn.Execute(sql, values))
            return false;
        *key = cnn.lastInsertId();
        return true;
    };
    for (OrderDraft& order : orders) {
        // With no waiter a null variant is bound, so IAgente gets NULL rather than a key of 0.
        const QVariant waiter = PKMesero > 0 ? QVariant(PKMesero) : QVariant();
        if (!run(insertOrder,
                 {guids.GetGUID(), PKVenta, waiter, order.centro, PKCConsumo, PKDivisa, money(*tipoCambio),
                  NotasGenerales, guids.GetGUID(), today, today, today, timeOfDay, timeOfDay, timeOfDay,
                  money(order.importe), money(order.d1), money(order.d2), order.tiempoServicio},
                 &order.key))
            return databaseFailed();
        // Lines with nothing hanging from them go in together, in their
        // order; a line whose extras or changes need its key goes alone.
        QVariantList pending;
        // Empties the list even when the insert fails, and may run with nothing pending, as when
        // an order's first line has extras.
        const auto flush = [&] {
            const bool ok = detail::insertRows(cnn, insertLine, 11, pending);
            pending.clear();
            return ok;
        };
        for (const LineDraft& line : std::as_const(order.lines)) {
            // The eleven values follow the columns of insertLine; the 11 given to insertRows has
            // to change along with them.
            const QVariantList values{guids.GetGUID(), order.key,       line.producto,
                                      line.cantidad,   money(line.precio), money(line.d1),
                                      money(line.d2),  line.especificaciones, line.tiempo,
                                      PKDivisa,        money(*tipoCambio)};
            if (line.extras.isEmpty() && line.cantidades.isEmpty()) {
                // Appends the values themselves, not a nested list: two plain lines make 22 values
                // in a row, which the row width of 11 splits again.
                pending += values;
                continue;
            }
            qint64 lineKey = 0;
            // Plain lines waiting from before go in first, or this one would overtake them. For
            // plain A, B with an extra and plain C, the order is A, B, B's extra, then C at the
            // last flush.
            if (!flush() || !run(insertLine, values, &lineKey))
                return databaseFailed();
            for (const ExtraDraft& extra : line.extras) {
                qint64 extraKey = 0;
                if (!run(insertExtra,
                         {guids.GetGUID(), lineKey, extra.producto, extra.cantidad, money(extra.precio), extra.notas},
                         &extraKey))
                    return databaseFailed();
                for (const ExtraDraft& second : extra.extras) {
                    // Nothing hangs from a second-level extra, so its key is dropped.
                    qint64 ignored = 0;
                    if (!run(insertExtra2,
                             {guids.GetGUID(), extraKey, second.producto, second.cantidad, money(second.precio),
                              second.notas},
                             &ignored))
                        return databaseFailed();
                }
            }
            for (const auto& [ingredient, code] : line.cantidades) {
                qint64 ignored = 0;
                if (!run(insertChange, {guids.GetGUID(), lineKey, ingredient, code}, &ignored))
                    return databaseFailed();
            }
        }
        // Writes the plain lines after the last one that went alone. It must come before
        // production, which gets only the order's key and so needs the lines in the table.
        if (!flush())
            return databaseFailed();
        // Each order is produced before the next is inserted, still inside tx, so a refusal here
        // also gives up the orders already made. No database error is raised over the one the
        // production step left.
        if (Producir && !ProcesoProduccion(order.key, cModoProduccion, false))
            return false;
    }
    // Announced once the outermost transaction commits, in creation order.
    QPointer<cActions> self(this);
    for (const OrderDraft& order : std::as_const(orders)) {
        // The key is copied into the callback because the drafts are local and may be gone when it
        // runs; with a caller's transaction around this one, that is after this method has
        // returned.
        const qint64 key = order.key;
        cnn.afterCommit([self, key] {
            // The object may have been destroyed before the outer commit; the QPointer is then
            // null and the signal is skipped.
            if (self)
                emit self->AlCrearOrden(key);
        });
    }
    if (!tx.commit())
        return databaseFailed();
    return true;
}

} // namespace rulecore
