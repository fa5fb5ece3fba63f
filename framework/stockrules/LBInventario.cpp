/*
 * Applies inventory movements: it checks their lines, stores them as Cardex and DCardex rows and
 * changes the amounts in Existencias. A movement goes through prepare, which looks up products and
 * warehouses and values the exits, then is saved, and then moveStock changes the stock, within a
 * transaction of its own or the caller's. Stock changes and whole movements can also be held in
 * memory and written later in bulk. Outcomes are Aplicado or Rechazado, with the reason in
 * LastErrCode, LastErrDescrip and the optional aviso. prepare must run before moveStock, which
 * takes names from the maps it fills.
 */
#include "framework/stockrules/LBInventario.h"

#include "framework/db/Connection.h"
#include "framework/db/Placeholders.h"
#include "framework/db/ConflictRetry.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

namespace stockrules {

namespace {

// The code for refusals decided here and not by the database. It also stands in when a failure
// comes with error number 0, so a refusal never carries the code for success.
constexpr qint64 RuleError = -99;

} // namespace

LBInventario::LBInventario(QObject* parent) : QObject(parent) {}

// A null connection is accepted here; Existencia and both forms of AplicarMovimiento then refuse
// with a message.
void LBInventario::SetObjects(db::Connection* dataAccess)
{
    m_connection = dataAccess;
}

// Records the reason and returns Rechazado, so a caller can refuse in one return statement. aviso
// may be null.
int LBInventario::refuse(qint64 code, const QString& text, QString* aviso)
{
    LastErrCode = code;
    LastErrDescrip = text;
    if (aviso)
        *aviso = text;
    return Rechazado;
}

// Call it straight after the failed statement, before another one can replace the connection's
// last error. The context is followed by the database's text in brackets, or stands alone when
// there is none.
int LBInventario::refuseWithDatabaseError(const QString& context, QString* aviso)
{
    const qint64 number = m_connection && m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber()
                                                                               : RuleError;
    const QString text = m_connection ? m_connection->lastErrorText() : QString();
    return refuse(number, text.isEmpty() ? context : QStringLiteral("%1 (%2)").arg(context, text), aviso);
}

// Gives the stored amount plus any change still held for the pair. A missing row counts as zero,
// so a held exit of 3 without a row gives -3. No value means that the read failed, not that the
// stock is zero. It also resets LastErrCode and LastErrDescrip.
std::optional<Quantity> LBInventario::Existencia(qint64 producto, qint64 almacen)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (!m_connection) {
        refuse(RuleError, QStringLiteral("No hay conexión a la base de datos."), nullptr);
        return std::nullopt;
    }
    const std::optional<db::Recordset> rs = m_connection->OpenRecordset(
        QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND IAlmacen = ?"),
        {producto, almacen});
    if (!rs) {
        refuseWithDatabaseError(QStringLiteral("Error al leer existencias"), nullptr);
        return std::nullopt;
    }
    const Quantity held = heldChange(producto, almacen);
    if (rs->eof())
        return held;
    return Quantity::fromDouble(rs->value(0).toDouble()) + held;
}

// From here until WriteHeldStock or DropHeldStock, moveStock only adds up changes in m_held and
// leaves the table alone. A second call throws away what was held so far.
void LBInventario::HoldStock()
{
    m_held.clear();
    m_holding = true;
}

// Uses find and not the [] operator, which would add an empty row for each pair merely asked about
// and cannot be used in a const method.
Quantity LBInventario::heldChange(qint64 producto, qint64 almacen) const
{
    const auto row = m_held.find({producto, almacen});
    return row == m_held.end() ? Quantity() : row->second.change;
}

// Ends the holding without writing anything; the table never saw these changes.
void LBInventario::DropHeldStock()
{
    m_held.clear();
    m_holding = false;
}

// Writes the net change of each product and warehouse. It opens no transaction, so after a refusal
// halfway the rows already written stay or go with the caller's transaction.
int LBInventario::WriteHeldStock(QString* aviso)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (aviso)
        aviso->clear();
    // Emptied before anything can fail, so the holding ends whatever the outcome. It also matters
    // for the shortage message: Existencia adds held changes, and would otherwise count this exit
    // in the amount it reports.
    const std::map<std::pair<qint64, qint64>, HeldRow> held = std::exchange(m_held, {});
    m_holding = false;
    if (!m_connection || !m_connection->isOpen())
        return refuse(RuleError, QStringLiteral("No hay conexión a la base de datos."), aviso);
    // The map is ordered by product and then warehouse, so terminals writing at the same time lock
    // rows in the same order and are less likely to block each other.
    for (const auto& [key, row] : held) {
        const auto [producto, almacen] = key;
        // An entry of 5 and an exit of 5 for the same pair cancel out and need no statement.
        if (row.change.isZero())
            continue;
        // Only a net exit that includes a checked one has to be covered by stock; anything else is
        // simply added, sign included.
        if (!row.checked || row.change.isPositive()) {
            if (!addStock(producto, almacen, row.change))
                return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
            continue;
        }
        // A held entry of 2 and a checked exit of 5 leave a change of -3, so 3 is taken and the
        // row must hold at least 3.
        const Quantity taken = Quantity() - row.change;
        const std::optional<bool> done = takeStock(producto, almacen, taken);
        // No value means the statement failed; false means that it ran but the stock did not cover
        // the amount.
        if (!done)
            return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
        if (!*done)
            return refuseShortage(row.producto, row.almacen, producto, almacen, taken, aviso);
    }
    return Aplicado;
}

int LBInventario::refuseShortage(const QString& producto, const QString& almacen, qint64 productoKey,
                                 qint64 almacenKey, Quantity required, QString* aviso)
{
    // Existencia has to run before refuse, because it clears the error fields that refuse fills.
    // If this read fails, the message shows "?" for the amount on hand.
    const std::optional<Quantity> hay = Existencia(productoKey, almacenKey);
    return refuse(RuleError,
                  QStringLiteral("Existencia insuficiente del producto %1 en el almacén %2: hay %3 y se "
                                 "requieren %4.")
                      .arg(producto, almacen, hay ? hay->toString() : QStringLiteral("?"), required.toString()),
                  aviso);
}

// Adds a signed amount without checking it, so an unchecked exit can take the stock below zero. It
// tries the update first and inserts a row only when none matched.
bool LBInventario::addStock(qint64 producto, qint64 almacen, Quantity delta)
{
    const QString update = QStringLiteral(
        "UPDATE Existencias SET Existencia = ROUND(Existencia + ?, 6) "
        "WHERE FK_Producto_IExistencias = ? AND IAlmacen = ?");
    qint64 matched = 0;
    if (!m_connection->Execute(update, {delta.toDouble(), producto, almacen}, &matched))
        return false;
    if (matched > 0)
        return true;
    if (m_connection->Execute(
            QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (?, ?, ?)"),
            {producto, almacen, delta.toDouble()}))
        return true;
    // Another terminal made the row in the meantime: add to it.
    if (m_connection->lastErrorKind() != db::ErrorKind::DuplicateKey)
        return false;
    // The row must exist by now. Matching none would mean that the amount was added nowhere, so
    // that counts as a failure.
    return m_connection->Execute(update, {delta.toDouble(), producto, almacen}, &matched) && matched == 1;
}

// The check and the subtraction are one statement, so no other terminal can take the same units in
// between. With 5 in stock, taking 5 leaves 0 and succeeds; taking 6 would leave -1, matches no
// row and gives false. A missing row gives false too, and a failed statement gives no value.
std::optional<bool> LBInventario::takeStock(qint64 producto, qint64 almacen, Quantity quantity)
{
    qint64 matched = 0;
    const double q = quantity.toDouble();
    // Rounding inside the condition keeps a remainder below the sixth decimal from turning an exit
    // of the whole stock into a shortage.
    if (!m_connection->Execute(QStringLiteral("UPDATE Existencias SET Existencia = ROUND(Existencia - ?, 6) "
                                              "WHERE FK_Producto_IExistencias = ? AND IAlmacen = ? "
                                              "AND ROUND(Existencia - ?, 6) >= 0"),
                               {q, producto, almacen, q}, &matched))
        return std::nullopt;
    return matched == 1;
}

// Checks the lines in order, stops at the first bad one and fills in abonos for the good ones. The
// maps are emptied first, so names and costs are read anew for each movement. A movement without
// lines passes.
int LBInventario::prepare(QList<RenglonMovimiento>& renglones, QString* aviso)
{
    m_productos.clear();
    m_almacenes.clear();
    for (int i = 0; i < renglones.size(); ++i) {
        RenglonMovimiento& r = renglones[i];
        const int n = i + 1;
        // A line may carry an entry and an exit together, but neither may be negative and at least
        // one must be above zero.
        if (r.entrada.isNegative() || r.salida.isNegative() || (r.entrada.isZero() && r.salida.isZero()))
            return refuse(RuleError,
                          QStringLiteral("Cantidad no válida en el renglón %1 del movimiento de inventario "
                                         "(entrada %2, salida %3).")
                              .arg(n)
                              .arg(r.entrada.toString(), r.salida.toString()),
                          aviso);
        // readReferences loads the keys of this line and all later ones. After it has run, only a
        // key with no row can lead here again, and that line is refused just below.
        if (!m_productos.contains(r.producto) || !m_almacenes.contains(r.almacen)) {
            if (!readReferences(renglones, i))
                return refuseWithDatabaseError(m_productos.contains(r.producto)
                                                   ? QStringLiteral("Error al leer el almacén")
                                                   : QStringLiteral("Error al leer el producto"),
                                               aviso);
        }
        // The read succeeded, so a key still absent from the map has no row in the table.
        if (!m_productos.contains(r.producto))
            return refuse(RuleError,
                          QStringLiteral("No existe el producto %1 del renglón %2 del movimiento de inventario.")
                              .arg(r.producto)
                              .arg(n),
                          aviso);
        if (!m_almacenes.contains(r.almacen))
            return refuse(RuleError,
                          QStringLiteral("No existe el almacén %1 del renglón %2 del movimiento de inventario.")
                              .arg(r.almacen)
                              .arg(n),
                          aviso);
        // An exit is valued at the product's last cost: with two money decimals, 3 units at 12.50
        // give 37.50. A line with only an entry gets 0.
        r.abonos = (m_productos.value(r.producto).second * r.salida.toDouble()).round(m_moneyDecimals);
    }
    return Aplicado;
}

// Loads the products and warehouses of the lines from the given one on, leaving out those already
// known. It returns false only when a read fails; a key without a row just stays out of the maps,
// and prepare reports it.
bool LBInventario::readReferences(const QList<RenglonMovimiento>& renglones, qsizetype from)
{
    QList<qint64> productos;
    QList<qint64> almacenes;
    for (qsizetype i = from; i < renglones.size(); ++i) {
        const RenglonMovimiento& r = renglones[i];
        // The second test drops repeats, so a product used on ten lines is asked for once.
        if (!m_productos.contains(r.producto) && !productos.contains(r.producto))
            productos << r.producto;
        if (!m_almacenes.contains(r.almacen) && !almacenes.contains(r.almacen))
            almacenes << r.almacen;
    }
    // Up to 16 products and 16 warehouses a statement.
    while (!productos.isEmpty() || !almacenes.isEmpty()) {
        // values is filled in the order of the parts, products before warehouses, because the
        // marks in the joined statement are matched by position.
        QVariantList values;
        QStringList parts;
        const QString deProductos = db::takeKeyList(productos, values);
        if (!deProductos.isEmpty())
            parts << QStringLiteral("SELECT 0, Sys_PK, Descripcion, CostoUltimo FROM Producto WHERE Sys_PK IN (%1)")
                         .arg(deProductos);
        const QString deAlmacenes = db::takeKeyList(almacenes, values);
        if (!deAlmacenes.isEmpty())
            parts << QStringLiteral("SELECT 1, Sys_PK, Descripcion, NULL FROM Almacen WHERE Sys_PK IN (%1)")
                         .arg(deAlmacenes);
        const std::optional<db::Recordset> rs =
            m_connection->OpenRecordset(parts.join(QStringLiteral(" UNION ALL ")), values);
        if (!rs)
            return false;
        for (db::Recordset row = *rs; !row.eof(); row.MoveNext()) {
            // The first column tells the two kinds apart, 0 for a product and 1 for a warehouse,
            // since both can have the same key. The NULL in the warehouse query stands where the
            // cost is, as both halves of a UNION need the same number of columns.
            if (row.value(0).toLongLong() == 0)
                m_productos.insert(row.value(1).toLongLong(),
                                   {row.value(2).toString(), Currency::fromVariant(row.value(3))});
            else
                m_almacenes.insert(row.value(1).toLongLong(), row.value(2).toString());
        }
    }
    return true;
}

// Changes the stock line by line, or only notes the changes while they are held. With validar
// false, exits are not checked against the stock.
int LBInventario::moveStock(const QList<RenglonMovimiento>& renglones, bool validar, QString* aviso)
{
    if (m_holding) {
        for (const RenglonMovimiento& r : renglones) {
            // The first use of a pair creates a row with no change, and later lines add to it: an
            // entry of 10 and an exit of 4 leave +6.
            HeldRow& row = m_held[{r.producto, r.almacen}];
            row.change = row.change + r.entrada - r.salida;
            // Once one checked exit touches the pair the mark stays, even if later exits come
            // unchecked.
            row.checked = row.checked || (validar && r.salida.isPositive());
            // The names are copied because the next prepare empties the maps, while WriteHeldStock
            // may need them much later for a shortage message.
            row.producto = m_productos.value(r.producto).first;
            row.almacen = m_almacenes.value(r.almacen);
        }
        // No shortage can be found at this point; it comes to light in WriteHeldStock, and against
        // the net change only.
        return Aplicado;
    }
    for (const RenglonMovimiento& r : renglones) {
        // The entry goes in first, so on a line with both amounts it can cover the exit.
        if (r.entrada.isPositive() && !addStock(r.producto, r.almacen, r.entrada))
            return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
        if (!r.salida.isPositive())
            continue;
        if (!validar) {
            if (!addStock(r.producto, r.almacen, Quantity() - r.salida))
                return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
            continue;
        }
        const std::optional<bool> taken = takeStock(r.producto, r.almacen, r.salida);
        if (!taken)
            return refuseWithDatabaseError(QStringLiteral("Error al actualizar existencias"), aviso);
        if (!*taken)
            return refuseShortage(m_productos.value(r.producto).first, m_almacenes.value(r.almacen), r.producto,
                                  r.almacen, r.salida, aviso);
    }
    return Aplicado;
}

// Applies a movement given as entities: it copies the lines into plain records, has prepare check
// and value them, writes the results back, saves through Update and then moves the stock. It does
// not repeat the movement after a conflict and does not look at m_holdingMovements, though held
// stock still applies through moveStock.
int LBInventario::AplicarMovimiento(entities::Cardex* movimiento, bool validarExistencias, qint64 opciones,
                                    QString* aviso)
{
    Q_UNUSED(opciones);
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (aviso)
        aviso->clear();
    if (!m_connection || !m_connection->isOpen())
        return refuse(RuleError, QStringLiteral("No hay conexión a la base de datos."), aviso);
    if (!movimiento)
        return refuse(RuleError, QStringLiteral("No se indicó el movimiento de inventario."), aviso);
    // A movement that already has a connection keeps it; one without gets ours, so that Update can
    // write.
    if (!movimiento->ADOCnn())
        movimiento->setADOCnn(m_connection);

    // Each refusal below returns before commit, so the saved movement and the stock changes are
    // only confirmed together.
    db::Transaction tx(*m_connection);
    if (!tx.ok())
        return refuseWithDatabaseError(QStringLiteral("Error al iniciar transacción"), aviso);

    entities::Coleccion* lines = movimiento->Movimientos();
    QList<entities::DCardex*> entities;
    QList<RenglonMovimiento> renglones;
    // The collection counts from 1, and a null one is treated as having no lines.
    for (int i = 1; lines && i <= lines->Count(); ++i) {
        auto* line = qobject_cast<entities::DCardex*>(lines->Item(i));
        if (!line)
            continue;
        RenglonMovimiento r;
        r.producto = line->referenceKey(QStringLiteral("IProducto"));
        r.almacen = line->referenceKey(QStringLiteral("IAlmacen"));
        r.entrada = Quantity::fromDouble(line->real(QStringLiteral("Entrada")));
        r.salida = Quantity::fromDouble(line->real(QStringLiteral("Salida")));
        // Both lists grow together, also when an item of another type is skipped, so index i means
        // the same line in each. Writing the results back below depends on it.
        entities << line;
        renglones << r;
    }
    if (prepare(renglones, aviso) != Aplicado)
        return Rechazado;
    // What is stored is what moves: six decimals, exits valued here.
    for (int i = 0; i < renglones.size(); ++i) {
        entities[i]->set(QStringLiteral("Entrada"), renglones[i].entrada.toDouble());
        entities[i]->set(QStringLiteral("Salida"), renglones[i].salida.toDouble());
        entities[i]->setMoney(QStringLiteral("Abonos"), renglones[i].abonos);
    }
    if (!movimiento->Update()) {
        // Prefers the movement's own error number and falls back on RuleError when it is 0.
        const qint64 number = movimiento->lastErr != 0 ? movimiento->lastErr : RuleError;
        return refuse(number, QStringLiteral("Error al guardar el movimiento de inventario (%1)")
                                  .arg(movimiento->lastErrDescrip), aviso);
    }
    if (moveStock(renglones, validarExistencias, aviso) != Aplicado)
        return Rechazado;
    if (!tx.commit())
        return refuseWithDatabaseError(QStringLiteral("Error al confirmar el movimiento de inventario"), aviso);
    if (aviso)
        *aviso = QStringLiteral("Movimiento aplicado: %1 renglones.").arg(renglones.size());
    return Aplicado;
}

int LBInventario::AplicarMovimiento(Movimiento& movimiento, bool validarExistencias, qint64 opciones, QString* aviso)
{
    Q_UNUSED(opciones);
    // A movement of its own is made again whole when terminals moving the
    // same stock on other nodes of a cluster undid it at its commit.
    if (!m_connection)
        return applyOnce(movimiento, validarExistencias, aviso);
    int status = Rechazado;
    // Each attempt runs all of applyOnce, which resets the error fields, aviso and Sys_PK at its
    // start, so nothing of a failed attempt carries over. status keeps the result of the last one.
    db::conflictretry::retried(*m_connection, [&] {
        status = applyOnce(movimiento, validarExistencias, aviso);
        return status == Aplicado;
    });
    return status;
}

// Makes one attempt. After prepare, the movement is either kept in memory for WriteHeldMovements
// or inserted at once, and its stock is moved in both cases.
int LBInventario::applyOnce(Movimiento& movimiento, bool validarExistencias, QString* aviso)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (aviso)
        aviso->clear();
    // Filled in only at the very end, so after a refusal the caller sees 0 and not the key of a
    // row that was undone. A movement that is held keeps 0 as well.
    movimiento.Sys_PK = 0;
    if (!m_connection || !m_connection->isOpen())
        return refuse(RuleError, QStringLiteral("No hay conexión a la base de datos."), aviso);
    std::optional<db::Transaction> tx;
    // The own transaction is left out only when the caller undoes refusals and already has one
    // open. tx then stays empty, the commits below are skipped and the outcome rests with the
    // caller.
    if (!m_callerUndoesRefusals || m_connection->transactionLevel() == 0) {
        tx.emplace(*m_connection);
        if (!tx->ok())
            return refuseWithDatabaseError(QStringLiteral("Error al iniciar transacción"), aviso);
    }
    if (prepare(movimiento.renglones, aviso) != Aplicado)
        return Rechazado;
    if (m_holdingMovements) {
        // WriteHeldMovements finds the key of each stored row by this identifier, so a movement
        // without one could not be given its lines.
        if (movimiento.guid.isEmpty())
            return refuse(RuleError, QStringLiteral("Un movimiento retenido necesita su identificador."), aviso);
        // The stock comes first, so a movement refused for a shortage never joins the held ones.
        if (moveStock(movimiento.renglones, validarExistencias, aviso) != Aplicado)
            return Rechazado;
        // Kept after prepare has run, so the held copy already has its exits valued.
        m_heldMovements << movimiento;
        if (tx && !tx->commit())
            return refuseWithDatabaseError(QStringLiteral("Error al confirmar el movimiento de inventario"), aviso);
        if (aviso)
            *aviso = QStringLiteral("Movimiento aplicado: %1 renglones.").arg(movimiento.renglones.size());
        return Aplicado;
    }
    // A reference of 0 or less means none and is stored as NULL: 7 stays 7, 0 becomes NULL.
    const auto key = [](qint64 k) { return k > 0 ? QVariant(k) : QVariant(); };
    if (!m_connection->Execute(QStringLiteral("INSERT INTO Cardex (Sys_GUID, ICategoria, Descripcion, Fecha, IOrden, "
                                              "IVenta) VALUES (?, ?, ?, ?, ?, ?)"),
                               {movimiento.guid.isEmpty() ? QVariant() : QVariant(movimiento.guid),
                                key(movimiento.categoria), movimiento.descripcion.left(255), movimiento.fecha,
                                key(movimiento.orden), key(movimiento.venta)}))
        return refuseWithDatabaseError(QStringLiteral("Error al guardar el movimiento de inventario"), aviso);
    // Read before any other insert, which could change the connection's last key. The lines need
    // it to point at their movement.
    const qint64 cardex = m_connection->lastInsertId();
    QList<QVariantList> rows;
    appendLineRows(rows, cardex, movimiento.renglones);
    if (!insertLineRows(rows))
        return refuseWithDatabaseError(QStringLiteral("Error al guardar el movimiento de inventario"), aviso);
    if (moveStock(movimiento.renglones, validarExistencias, aviso) != Aplicado)
        return Rechazado;
    if (tx && !tx->commit())
        return refuseWithDatabaseError(QStringLiteral("Error al confirmar el movimiento de inventario"), aviso);
    movimiento.Sys_PK = cardex;
    if (aviso)
        *aviso = QStringLiteral("Movimiento aplicado: %1 renglones.").arg(movimiento.renglones.size());
    return Aplicado;
}

// Builds one row per line, for applyOnce and WriteHeldMovements alike. The ten values must stay in
// the order of the columns named in insertLineRows.
void LBInventario::appendLineRows(QList<QVariantList>& rows, qint64 cardex, const QList<RenglonMovimiento>& renglones)
{
    const auto key = [](qint64 k) { return k > 0 ? QVariant(k) : QVariant(); };
    for (const RenglonMovimiento& r : renglones)
        rows << QVariantList{cardex, r.producto, r.almacen, r.entrada.toDouble(), r.salida.toDouble(),
                             QVariant::fromValue(r.cargos), QVariant::fromValue(r.abonos), r.texto1.left(50),
                             r.texto2.left(50), key(r.dventa)};
}

// Without rows there is nothing to insert, and that counts as success.
bool LBInventario::insertLineRows(const QList<QVariantList>& rows)
{
    return rows.isEmpty()
           || m_connection->InsertRows(QStringLiteral("DCardex"),
                                       {QStringLiteral("FK_Cardex_Movimientos"), QStringLiteral("IProducto"),
                                        QStringLiteral("IAlmacen"), QStringLiteral("Entrada"),
                                        QStringLiteral("Salida"), QStringLiteral("Cargos"), QStringLiteral("Abonos"),
                                        QStringLiteral("Texto1"), QStringLiteral("Texto2"),
                                        QStringLiteral("IDVenta")},
                                       rows);
}

// Writes the held movements in bulk: all the headers first, then a read for their new keys, then
// all the lines. Stock is not touched, because applyOnce moved or held it when each movement came
// in. No transaction is opened here, so the caller's covers the three steps.
int LBInventario::WriteHeldMovements(QString* aviso)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    // Taken out before anything can fail, so the holding ends even after a refusal.
    const QList<Movimiento> held = std::exchange(m_heldMovements, {});
    m_holdingMovements = false;
    // Comes before the connection check, so with nothing held the call succeeds even without a
    // connection.
    if (held.isEmpty())
        return Aplicado;
    if (!m_connection || !m_connection->isOpen())
        return refuse(RuleError, QStringLiteral("No hay conexión a la base de datos."), aviso);
    const auto key = [](qint64 k) { return k > 0 ? QVariant(k) : QVariant(); };
    QList<QVariantList> heads;
    for (const Movimiento& m : held)
        heads << QVariantList{m.guid, key(m.categoria), m.descripcion.left(255), m.fecha, key(m.orden), key(m.venta)};
    if (!m_connection->InsertRows(QStringLiteral("Cardex"),
                                  {QStringLiteral("Sys_GUID"), QStringLiteral("ICategoria"),
                                   QStringLiteral("Descripcion"), QStringLiteral("Fecha"), QStringLiteral("IOrden"),
                                   QStringLiteral("IVenta")},
                                  heads))
        return refuseWithDatabaseError(QStringLiteral("Error al guardar el movimiento de inventario"), aviso);
    // Each movement's key, found by its identifier, up to 200 a read.
    QHash<QString, qint64> keys;
    constexpr qsizetype PerRead = 200;
    // With 450 held movements this makes three reads, of 200, 200 and 50.
    for (qsizetype first = 0; first < held.size(); first += PerRead) {
        QVariantList guids;
        QStringList marks;
        for (qsizetype n = first; n < std::min(held.size(), first + PerRead); ++n) {
            guids << held[n].guid;
            marks << QStringLiteral("?");
        }
        std::optional<db::Recordset> rs = m_connection->OpenRecordset(
            QStringLiteral("SELECT Sys_PK, Sys_GUID FROM Cardex WHERE Sys_GUID IN (%1)").arg(marks.join(QLatin1Char(','))),
            guids);
        if (!rs)
            return refuseWithDatabaseError(QStringLiteral("Error al guardar el movimiento de inventario"), aviso);
        for (; !rs->eof(); rs->MoveNext())
            keys.insert(rs->value(1).toString(), rs->value(0).toLongLong());
    }
    QList<QVariantList> rows;
    for (const Movimiento& m : held) {
        // value gives 0 for an identifier that was not found, which the next check refuses. The
        // comparison is exact, letter case included, so the database must return the identifier as
        // it was written.
        const qint64 cardex = keys.value(m.guid);
        if (cardex < 1)
            return refuse(RuleError,
                          QStringLiteral("No se encontró el movimiento de inventario guardado \"%1\".").arg(m.descripcion),
                          aviso);
        // Lines are only gathered here and inserted after the loop, so if one header is missing no
        // line has been written yet.
        appendLineRows(rows, cardex, m.renglones);
    }
    if (!insertLineRows(rows))
        return refuseWithDatabaseError(QStringLiteral("Error al guardar el movimiento de inventario"), aviso);
    if (aviso)
        *aviso = QStringLiteral("Movimientos aplicados: %1.").arg(held.size());
    return Aplicado;
}

// Forgets the held movements only. Stock already moved for them is not restored, and held stock
// changes have their own DropHeldStock.
void LBInventario::DropHeldMovements()
{
    m_heldMovements.clear();
    m_holdingMovements = false;
}

} // namespace stockrules
