/*
 * Divides one open table account into several and moves its lines between them. NumeroCuentas
 * reads the sale, CargarOrdenes fills lvwfrom with its lines, and CrearCuentas renames the sale
 * and opens the other accounts in cmbCuentas. MoverElemento then shifts quantities in memory
 * between lvwfrom and lvwTo, the rows of the account on screen, while mCuentas keeps the saved
 * rows of the accounts. AplicarDivision writes the result to the database in one transaction;
 * DeshacerCuentas takes back the accounts and the name instead. Methods return false on failure
 * and usually leave text and icon in failure.
 */
#include "pos/shared/tables/AccountSplit.h"

#include "controls/fingerkit/AccountNames.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace pos {

namespace {

using fingerkit::AccountNames;

// Shown in three cases: a part of a joined name is taken, the divided sale is no longer open when
// it is renamed, or no free name is left in the sequence.
const QString kTableTaken = QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal.");
// A split never looks further than this many names for free ones.
constexpr int kMaxSubAccounts = 1000;

// Keeps the Currency type inside the variant, so the amount is not turned into a double on its way
// to the statement.
QVariant money(Currency value)
{
    return QVariant::fromValue(value);
}

// A key of zero or less means no reference and is bound as a null variant. The waiter of a new
// order goes through here, which matches the check in copyOrderToAccounts that is skipped for such
// a key.
QVariant keyOrNull(qint64 key)
{
    return key > 0 ? QVariant(key) : QVariant();
}

// Gives "number (text)" of the last error on the connection. Call it before a rollback or another
// statement can change what the connection reports.
QString connectionError(const db::Connection& cnn)
{
    return QString::number(cnn.lastErrorNumber()) + QStringLiteral(" (") + cnn.lastErrorText() + QStringLiteral(")");
}

// Empty, non-numeric and out-of-range text all give nullopt: "40000" does not fit 16 bits, so it
// is refused and not cut down.
std::optional<qint16> shortOf(const QString& text)
{
    bool ok = false;
    const qint16 value = text.trimmed().toShort(&ok);
    return ok ? std::optional<qint16>(value) : std::nullopt;
}

} // namespace

// The decimals taken here are only a start: NumeroCuentas reads the setting again for each sale,
// so a later change of it is picked up.
AccountSplit::AccountSplit(cAppLogic& logic, db::Connection& cnn) : m_logic(logic), m_cnn(cnn)
{
    decimals = logic.Settings.gMoneyDecimals;
}

// Always returns false, so that a caller can record the message and leave in one statement. A
// later call replaces the earlier message, so the last one recorded is what the user sees.
bool AccountSplit::fail(const QString& text, ui::Icon icon)
{
    failure = Failure{text, icon};
    return false;
}

// First step of a split: the other steps work from the sale key, table name, waiter and
// consumption centre kept here. mMesaOrigen keeps the name from before the split, which
// DeshacerCuentas writes back.
bool AccountSplit::NumeroCuentas(qint64 saleKey)
{
    failure.reset();
    decimals = m_logic.Settings.gMoneyDecimals;
    mVentaOrigen = saleKey;
    const std::optional<db::Recordset> rs = m_cnn.OpenRecordset(
        QStringLiteral("SELECT tlvnMesa,IAgente AS Mesero,ICConsumo FROM Venta WHERE Sys_PK=?"), {saleKey});
    // A missing recordset means the query failed; one without a row means that the sale does not
    // exist. The two get different messages.
    if (!rs)
        return fail(QStringLiteral("Error al cargar venta."), ui::Icon::Warning);
    if (!rs->hasRow())
        return fail(QStringLiteral("No se encontró la venta indicada."), ui::Icon::Warning);
    mMesaOrigen = rs->field(QStringLiteral("tlvnMesa")).asString();
    mMeseroOrigen = rs->field(QStringLiteral("Mesero")).asLong();
    mCConsumoOrigen = rs->field(QStringLiteral("ICConsumo")).asLong();
    return true;
}

// Text that is no number counts as 0 and so as TooFew. "1" is TooFew, "2" to "9" are Ok, and "12"
// gives Ask, where the caller can put countQuestion to the user. count is written in each case,
// even when the answer is TooFew, and may be null.
AccountSplit::CountCheck AccountSplit::ValidarNumeroCuentas(const QString& text, int* count)
{
    const int n = shortOf(text).value_or(0);
    if (count)
        *count = n;
    if (n < 2)
        return CountCheck::TooFew;
    return n > 9 ? CountCheck::Ask : CountCheck::Ok;
}

QString AccountSplit::countQuestion(int count)
{
    return QStringLiteral("¿Está seguro que desea dividir la mesa en %1 cuentas?").arg(count);
}

// "4" becomes "5". Unreadable text comes back unchanged, and so does 32767, whose successor
// shortOf could no longer read.
QString AccountSplit::plusOne(const QString& text)
{
    const std::optional<qint16> n = shortOf(text);
    if (!n || *n == std::numeric_limits<qint16>::max())
        return text;
    return QString::number(*n + 1);
}

// Never goes below two accounts, the least that ValidarNumeroCuentas accepts: "5" gives "4", "2"
// stays "2", and "0" is lifted to "2". Unreadable text and the lowest 16-bit value come back
// unchanged.
QString AccountSplit::minusOne(const QString& text)
{
    const std::optional<qint16> n = shortOf(text);
    if (!n || *n == std::numeric_limits<qint16>::min())
        return text;
    return QString::number(std::max(*n - 1, 2));
}

// Works out the net amount of a quantity of the row, which may be less than the row holds.
// Discounts of order lines are per unit, those of sale lines cover the whole original quantity, so
// the two kinds need different sums. An order line at 100 with D1 of 10 gives 200 - 20 = 180 for
// two units.
Currency AccountSplit::amountOf(const cCuenta& row, double quantity) const
{
    Currency amount = row.Precio * quantity;
    if (row.isOrderLine()) {
        // Order lines carry their discounts per unit.
        amount -= (row.D1 + row.D2) * quantity;
    } else if (row.CantidadOriginal != 0) {
        // D1 and D2 of a sale line belong to CantidadOriginal units, so only a share is taken off:
        // of 4 units at 50 with D1 of 20, one unit costs 50 - 20 * 0.25 = 45. The test for zero
        // above avoids a division by zero and then leaves the discounts out.
        const double share = quantity / row.CantidadOriginal;
        amount -= row.D1 * share;
        amount -= row.D2 * share;
    }
    return amount.round(decimals);
}

// Starts the division afresh from the database: every list of moved, saved and deleted lines is
// emptied first, so moves not yet applied are lost. Needs mVentaOrigen from NumeroCuentas. Order
// lines come first in lvwfrom, sale lines after them.
bool AccountSplit::CargarOrdenes()
{
    failure.reset();
    lvwfrom.clear();
    lvwTo.clear();
    lstDel.clear();
    lstArticuloDel.clear();
    mCuentas.clear();
    mOrdenes.clear();
    const std::optional<db::Recordset> orders = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK,IAgente AS Mesero,ICProduccion,ICConsumo,IDivisa,TipoCambio,Referencia,Notas,"
                       "Status FROM Orden WHERE IVenta=? ORDER BY Sys_PK"),
        {mVentaOrigen});
    if (!orders)
        return false;
    for (db::Recordset o = *orders; !o.eof(); o.MoveNext()) {
        cOrdenMin order;
        order.PKOrden = o.field(QStringLiteral("Sys_PK")).asLong();
        order.PKCConsumo = o.field(QStringLiteral("ICConsumo")).asLong();
        order.PKCProduccion = o.field(QStringLiteral("ICProduccion")).asLong();
        order.PKDivisa = o.field(QStringLiteral("IDivisa")).asLong();
        order.PKMesero = o.field(QStringLiteral("Mesero")).asLong();
        order.Notas = o.field(QStringLiteral("Notas")).asString();
        order.Referencia = o.field(QStringLiteral("Referencia")).asString();
        order.TCambio = o.field(QStringLiteral("TipoCambio")).asCurrency();
        order.Status = o.field(QStringLiteral("Status")).asLong();
        // Kept even if none of its lines can be listed; copyOrderToAccounts later looks up the
        // moved lines of each order by PKOrden and skips an order that has none.
        mOrdenes.append(order);
        // The dishes of the order; an article sent to a bar is divided as
        // the sale line it is charged by, below, and listed once.
        const std::optional<db::Recordset> lines = m_cnn.OpenRecordset(
            QStringLiteral("SELECT DOrden.Sys_PK AS PKDorden, DOrden.Cantidad,Producto.Sys_PK AS PKProducto, "
                           "Producto.Descripcion,DOrden.Precio,DOrden.D1,DOrden.D2,DOrden.Especificaciones,"
                           "DOrden.IDivisa,DOrden.TipoCambio,DOrden.TiempoServicio FROM Producto INNER JOIN DOrden ON "
                           "Producto.Sys_PK=DOrden.IProducto WHERE FK_Orden_Detalle=? AND "
                           "Producto.IClase=2 AND Producto.uf_inhabilitado<>1 ORDER BY DOrden.Sys_PK"),
            {order.PKOrden});
        if (!lines)
            return false;
        // Lines of products with uf_inhabilitado at 1 are not read, so they cannot be moved and
        // stay with the divided sale.
        for (db::Recordset l = *lines; !l.eof(); l.MoveNext()) {
            cCuenta row;
            row.PKOrden = order.PKOrden;
            row.PKDOrden = l.field(QStringLiteral("PKDorden")).asLong();
            row.Cantidad = l.field(QStringLiteral("Cantidad")).asDouble();
            // Stays at the quantity read while Cantidad shrinks with each move. The difference
            // tells AplicarDivision what to update, and the ratio gives the share of discounts and
            // extras that goes along.
            row.CantidadOriginal = row.Cantidad;
            row.Descripcion = l.field(QStringLiteral("Descripcion")).asString();
            row.Precio = l.field(QStringLiteral("Precio")).asCurrency();
            row.D1 = l.field(QStringLiteral("D1")).asCurrency();
            row.D2 = l.field(QStringLiteral("D2")).asCurrency();
            row.Especificaciones = l.field(QStringLiteral("Especificaciones")).asString();
            row.IDivisa = l.field(QStringLiteral("IDivisa")).asLong();
            row.TCambio = l.field(QStringLiteral("TipoCambio")).asCurrency();
            row.TiempoServicio = l.field(QStringLiteral("TiempoServicio")).asLong();
            row.IProducto = l.field(QStringLiteral("PKProducto")).asLong();
            row.Importe = amountOf(row, row.Cantidad);
            lvwfrom.append(row);
        }
    }
    const std::optional<db::Recordset> articles = m_cnn.OpenRecordset(
        QStringLiteral("SELECT DVenta.Sys_PK AS PKDVenta, DVenta.Cantidad,Producto.Sys_PK AS PKProducto,"
                       "Producto.Descripcion,DVenta.Precio,DVenta.Descuento1 AS D1,DVenta.Descuento2 AS D2 FROM "
                       "Producto INNER JOIN DVenta ON Producto.Sys_PK=DVenta.IProducto WHERE Producto.IClase<>2 AND "
                       "DVenta.FK_Venta_Detalle=? AND Producto.uf_inhabilitado<>1 ORDER BY DVenta.Sys_PK"),
        {mVentaOrigen});
    if (!articles)
        return fail(QStringLiteral("Error al obtener artículos."), ui::Icon::Warning);
    for (db::Recordset a = *articles; !a.eof(); a.MoveNext()) {
        cCuenta row;
        // A negative PKOrden marks a sale line; AplicarDivision selects these rows by it. PKDOrden
        // then holds a DVenta key, which may equal the DOrden key of another row, so a key means
        // nothing without the kind of its row.
        row.PKOrden = -1;
        row.PKDOrden = a.field(QStringLiteral("PKDVenta")).asLong();
        row.Cantidad = a.field(QStringLiteral("Cantidad")).asDouble();
        row.CantidadOriginal = row.Cantidad;
        row.Descripcion = a.field(QStringLiteral("Descripcion")).asString();
        row.Precio = a.field(QStringLiteral("Precio")).asCurrency();
        row.D1 = a.field(QStringLiteral("D1")).asCurrency();
        row.D2 = a.field(QStringLiteral("D2")).asCurrency();
        row.IProducto = a.field(QStringLiteral("PKProducto")).asLong();
        row.Importe = amountOf(row, row.Cantidad);
        lvwfrom.append(row);
    }
    return true;
}

// Gives the divided sale its new name with a single conditional UPDATE. Testing
// StatusAdministrativo in the same statement leaves no gap between check and change in which
// another terminal could close the sale.
bool AccountSplit::rename(const QString& name)
{
    // The divided account must still be there and open: new accounts are
    // never opened beside a sale that is gone.
    qint64 affected = 0;
    if (!m_cnn.Execute(QStringLiteral("UPDATE Venta SET tlvnMesa = ? WHERE Sys_PK = ? AND StatusAdministrativo = 1"),
                       {name, mVentaOrigen}, &affected))
        return fail(QStringLiteral("Error al dividir cuenta ") + connectionError(m_cnn), ui::Icon::Critical);
    // No row touched means that the sale is gone or no longer open. This is not a database error,
    // so it gets a warning and not the critical message.
    if (affected != 1)
        return fail(kTableTaken, ui::Icon::Warning);
    return true;
}

// Opens one further account under the given name, with the waiter of the divided sale. It is added
// to cmbCuentas only once its ticket exists, so each entry there has a real sale key.
bool AccountSplit::createAccount(const QString& name)
{
    // A part keeps the global discount of the account it comes from: the
    // parts add up to what the whole table was to pay.
    QString discount;
    m_logic.TlvnBLogic()->ObtenerPorcDescuentoGlobal(mVentaOrigen, &discount);
    const std::optional<cAppLogic::CreatedTicket> created =
        m_logic.CreateTicket(m_logic.sale.centre, m_logic.sale.defaultCustomer, m_logic.Settings.gDefaultCurrency, name,
                             mMeseroOrigen, 2, QStringLiteral("Cuenta parcial"),
                             discount.isEmpty() ? QString() : QLatin1Char(' ') + discount, 1);
    if (!created)
        return fail(QStringLiteral("Error al crear nueva venta (") + m_logic.LastErrDescrip + QStringLiteral(")"),
                    ui::Icon::Critical);
    cmbCuentas.append(Account{name, created->key});
    return true;
}

// Opens the accounts in one of two ways. With undoJoin and a joined name, the name's parts become
// the accounts and count is not used. Otherwise count names are taken from the sequence. In both,
// the divided sale takes the first name and cmbCuentas receives only the others: a count of 3
// gives one rename and two new accounts. Without withTransaction, undoing the rows of a failed
// call is left to the caller.
bool AccountSplit::CrearCuentas(int count, bool undoJoin, bool withTransaction)
{
    failure.reset();
    cmbCuentas.clear();
    std::optional<db::Transaction> tx;
    if (withTransaction) {
        tx.emplace(m_cnn);
        if (!tx->ok())
            return fail(QStringLiteral("Error al dividir cuenta ") + connectionError(m_cnn), ui::Icon::Critical);
    }
    // Common way out after a failure. The message must be recorded before this runs, because the
    // rollback may change the error state of the connection. Clearing cmbCuentas drops the keys of
    // accounts that the rollback has just removed.
    const auto abandon = [&] {
        if (tx)
            tx->rollback();
        cmbCuentas.clear();
        return false;
    };
    QString divided;
    if (undoJoin && AccountNames::isJoined(mMesaOrigen)) {
        // Every part is checked before the first write, including the one the divided sale will
        // take itself.
        const QStringList parts = AccountNames::joinParts(mMesaOrigen);
        // Each table goes back to its own account only while no other
        // account has taken it meanwhile.
        for (const QString& part : parts) {
            if (!m_logic.TlvnBLogic()->MesaDisponible(part)) {
                fail(kTableTaken, ui::Icon::Warning);
                return abandon();
            }
        }
        divided = parts.first();
        if (!rename(divided))
            return abandon();
        // Starts at 1 because part 0 is now the name of the divided sale.
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (!createAccount(parts.at(i)))
                return abandon();
    } else {
        // Each account takes the next name of the sequence that no other
        // open account holds: a part kept from an earlier split of the same
        // account (it holds an order) does not block the next split.
        int position = 0;
        // position lives outside the lambda, so each call goes on where the last one stopped and
        // all calls together try at most kMaxSubAccounts names.
        const auto nextFree = [&]() -> std::optional<QString> {
            for (; position < kMaxSubAccounts; ++position) {
                const QString name = AccountNames::subAccount(mMesaOrigen, position);
                // The divided sale is left out of the count so that it may keep a name of the
                // sequence it already holds.
                const std::optional<QVariant> holders = m_cnn.scalar(
                    QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = ? AND Sys_PK <> ? "
                                   "AND StatusAdministrativo IN (1, 2)"),
                    {name, mVentaOrigen});
                if (!holders) {
                    fail(QStringLiteral("Error al dividir cuenta ") + connectionError(m_cnn), ui::Icon::Critical);
                    return std::nullopt;
                }
                if (holders->toLongLong() == 0) {
                    // Stepping past the name before returning it is needed: the query ignores the
                    // divided sale, so the name just given to it would look free again and the
                    // next account would receive the same one.
                    ++position;
                    return name;
                }
            }
            fail(kTableTaken, ui::Icon::Warning);
            return std::nullopt;
        };
        const std::optional<QString> first = nextFree();
        if (!first || !rename(*first))
            return abandon();
        divided = *first;
        // Starts at 1 because the renamed sale is the first of the count accounts.
        for (int p = 1; p < count; ++p) {
            const std::optional<QString> name = nextFree();
            if (!name || !createAccount(*name))
                return abandon();
        }
    }
    if (tx && !tx->commit()) {
        fail(QStringLiteral("Error al dividir cuenta ") + connectionError(m_cnn), ui::Icon::Critical);
        return abandon();
    }
    // Shows the new name of the divided sale, while mMesaOrigen goes on holding the old one for
    // DeshacerCuentas.
    lblMesaOrigen = divided;
    if (!cmbCuentas.isEmpty()) {
        // Set before the call because SeleccionarCuenta first saves the current account, and
        // GuardarCuentaActual refuses a key below 1.
        mCuentaActual = cmbCuentas.first().key;
        SeleccionarCuenta(mCuentaActual);
    }
    return true;
}

int AccountSplit::findRow(const QList<cCuenta>& list, qint64 key)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).PKDOrden == key)
            return i;
    return -1;
}

// Moves rows between the two lists in memory only. Mode 0 moves one unit, 1 the whole line, 2 the
// whole list; toTarget picks the direction. selected is both input and output: once a row has left
// completely, it points at the first remaining row, or is -1 when none remains.
bool AccountSplit::MoverElemento(int mode, bool toTarget, int& selected)
{
    failure.reset();
    if (cmbCuentas.isEmpty() || mCuentaActual < 1)
        return fail(QStringLiteral("Seleccione una cuenta."), ui::Icon::Information);
    QList<cCuenta>& source = toTarget ? lvwfrom : lvwTo;
    QList<cCuenta>& target = toTarget ? lvwTo : lvwfrom;
    if (selected < 0 || selected >= source.size())
        return fail(QStringLiteral("Seleccione un elemento."), ui::Icon::Information);
    if (mode == 2) {
        // The count is taken first because source shrinks with each step. With three rows and
        // selected at 2, the steps remove index 2, then 0, then 0, and selected ends at -1. If one
        // step fails, the rows moved before it stay moved.
        const qsizetype rows = source.size();
        for (qsizetype i = 0; i < rows; ++i)
            if (!moveOne(1, source, target, toTarget, selected))
                return false;
        return true;
    }
    return moveOne(mode, source, target, toTarget, selected);
}

// Takes a quantity off the selected row and adds it to the row of the same line in the other list,
// or appends a copy there. It also keeps lstDel and lstArticuloDel in step: they hold the lines
// that have left lvwfrom completely. An unknown mode or a quantity of zero or less returns false
// without a message.
bool AccountSplit::moveOne(int mode, QList<cCuenta>& source, QList<cCuenta>& target, bool toTarget, int& selected)
{
    if (selected < 0 || selected >= source.size())
        return fail(QStringLiteral("Seleccione un elemento."), ui::Icon::Information);
    if (mode != 0 && mode != 1)
        return false;
    cCuenta& row = source[selected];
    const double c = row.Cantidad;
    // A fraction below one unit moves as a whole: 2.5 goes over in steps of 1, 1 and 0.5, so no
    // row is left negative.
    const double q = mode == 0 ? (c >= 1 ? 1 : c) : c;
    if (q <= 0)
        return false;
    // Key and kind are copied out because row refers into source and is no longer valid after
    // removeAt, while the key is still needed for the delete list.
    const qint64 key = row.PKDOrden;
    const bool orderLine = row.isOrderLine();
    QList<qint64>& deleted = orderLine ? lstDel : lstArticuloDel;
    // An order line and a sale line may share a key number: a row is the
    // same line only when it is of the same kind.
    int r = -1;
    for (int i = 0; i < target.size() && r < 0; ++i)
        if (target.at(i).PKDOrden == key && target.at(i).isOrderLine() == orderLine)
            r = i;
    if (r < 0) {
        cCuenta moved = row;
        // The copy belongs to no account yet; GuardarCuentaActual stamps the account key on it
        // when lvwTo is saved.
        moved.PKVenta = 0;
        moved.Cantidad = q;
        // The copy keeps the CantidadOriginal of its source, so the discount share is still
        // measured against the quantity first read.
        moved.Importe = amountOf(moved, q);
        target.append(moved);
        // A line that shows up again in lvwfrom no longer counts as gone. On the way to an account
        // the key is not in the list at this point, and removing it does nothing.
        deleted.removeOne(key);
    } else {
        cCuenta& existing = target[r];
        existing.Cantidad += q;
        existing.Importe = amountOf(existing, existing.Cantidad);
    }
    // Only part of the line left, so the row stays and selected does not change. That lets the
    // caller repeat mode 0 on the same line.
    if (c > q) {
        row.Cantidad = c - q;
        row.Importe = amountOf(row, row.Cantidad);
    } else {
        source.removeAt(selected);
        // The remaining rows have moved up, so the old index may point past the end or at another
        // line.
        selected = source.isEmpty() ? -1 : 0;
        if (!toTarget)
            deleted.removeOne(key);
        else
            deleted.append(key);
    }
    return true;
}

// The order matters: the rows in lvwTo must be stored under the old key before mCuentaActual
// changes, or they would be credited to the newly chosen account.
bool AccountSplit::SeleccionarCuenta(qint64 saleKey)
{
    if (!GuardarCuentaActual())
        return false;
    mCuentaActual = saleKey;
    MostrarCuenta(saleKey);
    return true;
}

// Copies lvwTo into mCuentas under the current account. Changes made by MoverElemento exist only
// in lvwTo until this runs, which is why both switching accounts and applying the split begin with
// it.
bool AccountSplit::GuardarCuentaActual()
{
    if (mCuentaActual < 1)
        return fail(QStringLiteral("La cuenta seleccionada no tiene una clave de venta asignada."), ui::Icon::Warning);
    // Removing the old rows first makes the call repeatable without duplicates, and an account
    // whose list was emptied ends up with no saved rows.
    mCuentas.removeIf([this](const cCuenta& c) { return c.PKVenta == mCuentaActual; });
    for (cCuenta row : std::as_const(lvwTo)) {
        row.PKVenta = mCuentaActual;
        mCuentas.append(row);
    }
    return true;
}

// Puts copies in lvwTo and saves nothing: whatever lvwTo held before is dropped, so it must have
// been stored by GuardarCuentaActual.
void AccountSplit::MostrarCuenta(qint64 saleKey)
{
    lvwTo.clear();
    for (const cCuenta& c : std::as_const(mCuentas))
        if (c.PKVenta == saleKey)
            lvwTo.append(c);
}

namespace {

// "?,?,…" for a list of keys.
QString marks(qsizetype count)
{
    // A count of 3 gives "?,?,?". Zero gives empty text, which does not make a valid IN list in
    // standard SQL, so callers test for an empty set first.
    QStringList m;
    for (qsizetype i = 0; i < count; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// The order of a QSet is arbitrary, which does no harm in an IN list. Take marks from the size of
// the same set, so that placeholders and values match in number.
QVariantList keyValues(const QSet<qint64>& keys)
{
    QVariantList values;
    for (qint64 key : keys)
        values << key;
    return values;
}

} // namespace

// What the moved order lines carry, read in bulk before anything is written. The copies are made
// from here, and AplicarDivision also looks here to learn which lines have extras or ingredient
// quantities to delete.
struct AccountSplit::Sources
{
    struct Extra
    {
        qint64 key = 0;
        // Product and notes stay variants as read, so they can be written to the copy without a
        // conversion in between.
        QVariant product;
        double quantity = 0;
        Currency price;
        QVariant notes;
    };
    QHash<qint64, QList<Extra>> extras;   // by order line
    QHash<qint64, QList<Extra>> extras2;  // by extra
    QHash<qint64, QList<QPair<QVariant, qint64>>> changes; // by order line: product, level
    QHash<QString, QSet<qint64>> known;   // rows known to exist, by table
};

// Reads extras, extras of extras and ingredient quantities for the order lines in mCuentas, with
// one query per table and not one per line. It must run before any line is deleted, since the
// copies have no other source.
bool AccountSplit::loadSources(Sources& sources, QString& error)
{
    QSet<qint64> lines;
    QSet<qint64> products;
    for (const cCuenta& c : std::as_const(mCuentas)) {
        if (!c.isOrderLine())
            continue;
        lines.insert(c.PKDOrden);
        products.insert(c.IProducto);
    }
    // When only sale lines were moved there is nothing to read, and the empty IN lists are
    // avoided.
    if (lines.isEmpty())
        return true;
    const std::optional<db::Recordset> known = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK FROM Producto WHERE Sys_PK IN (%1)").arg(marks(products.size())),
        keyValues(products));
    if (known)
        for (db::Recordset k = *known; !k.eof(); k.MoveNext())
            sources.known[QStringLiteral("Producto")].insert(k.field(0).asLong());
    // Serves DAdicionales and DAdic2 alike, because both queries return the same columns apart
    // from the owner key. It dereferences rows without a test, so the caller must check for a
    // failed read first.
    const auto readExtras = [this](const std::optional<db::Recordset>& rows, const QString& owner,
                                   QHash<qint64, QList<Sources::Extra>>& into) {
        for (db::Recordset a = *rows; !a.eof(); a.MoveNext())
            into[a.field(owner).asLong()].append(Sources::Extra{
                a.field(QStringLiteral("Sys_PK")).asLong(), a.field(QStringLiteral("IProducto")).Value(),
                a.field(QStringLiteral("Cantidad")).asDouble(), a.field(QStringLiteral("Precio")).asCurrency(),
                a.field(QStringLiteral("Notas")).Value()});
    };
    const std::optional<db::Recordset> extras = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK,FK_DOrden_Adicionales,IProducto,Cantidad,Precio,Notas FROM DAdicionales "
                       "WHERE FK_DOrden_Adicionales IN (%1) ORDER BY Sys_PK")
            .arg(marks(lines.size())),
        keyValues(lines));
    if (!extras) {
        error = QStringLiteral("Error al cargar adicionales.");
        return false;
    }
    readExtras(extras, QStringLiteral("FK_DOrden_Adicionales"), sources.extras);
    // Rows of DAdic2 hang from an extra and not from an order line, so the keys of the extras just
    // read are needed to find them.
    QSet<qint64> extraKeys;
    for (const QList<Sources::Extra>& list : std::as_const(sources.extras))
        for (const Sources::Extra& e : list)
            extraKeys.insert(e.key);
    if (!extraKeys.isEmpty()) {
        const std::optional<db::Recordset> second = m_cnn.OpenRecordset(
            QStringLiteral("SELECT Sys_PK,FK_DAdicionales_IAdicionales,IProducto,Cantidad,Precio, Notas FROM DAdic2 "
                           "WHERE FK_DAdicionales_IAdicionales IN (%1) ORDER BY Sys_PK")
                .arg(marks(extraKeys.size())),
            keyValues(extraKeys));
        if (!second) {
            error = QStringLiteral("Error al cargar adicionales2.");
            return false;
        }
        readExtras(second, QStringLiteral("FK_DAdicionales_IAdicionales"), sources.extras2);
    }
    const std::optional<db::Recordset> changes = m_cnn.OpenRecordset(
        QStringLiteral("SELECT FK_DOrden_CantidadesVariadas,Cantidad,IProducto FROM DCantidades "
                       "WHERE FK_DOrden_CantidadesVariadas IN (%1) ORDER BY Sys_PK")
            .arg(marks(lines.size())),
        keyValues(lines));
    if (!changes) {
        error = QStringLiteral("Error al cargar cantidades de ingredientes.");
        return false;
    }
    for (db::Recordset ch = *changes; !ch.eof(); ch.MoveNext())
        sources.changes[ch.field(0).asLong()].append(
            {ch.field(QStringLiteral("IProducto")).Value(), ch.field(QStringLiteral("Cantidad")).asLong()});
    return true;
}

// Checks that a row is there and remembers the keys it found, so orders that share a waiter or
// centre cost one query. The table name becomes part of the SQL text, as a placeholder cannot
// stand for it; callers pass literals. prefix must end with an open bracket, which is closed here.
bool AccountSplit::exists(Sources& sources, const QString& table, qint64 key, const QString& prefix, QString& error)
{
    QSet<qint64>& known = sources.known[table];
    if (known.contains(key))
        return true;
    const std::optional<QVariant> found =
        m_cnn.scalar(QStringLiteral("SELECT Sys_PK FROM %1 WHERE Sys_PK = ?").arg(table), {key});
    if (found) {
        known.insert(key);
        return true;
    }
    // Without an error text from the connection the query itself worked, so the message names the
    // missing key.
    const QString reason =
        m_cnn.lastErrorText().isEmpty() ? QStringLiteral("no existe el registro %1").arg(key) : m_cnn.lastErrorText();
    error = prefix + reason + QStringLiteral(")");
    return false;
}

// Writes one new order for each account that received lines of this order: an order of four dishes
// shared between two accounts gives two new orders. The source order is left alone here;
// AplicarDivision takes the moved quantities off it afterwards. On failure, error holds the text
// and the caller's transaction must undo the rows already written.
bool AccountSplit::copyOrderToAccounts(const cOrdenMin& order, Sources& sources, QString& error)
{
    rulecore::cActions& rules = *m_logic.TlvnBLogic();
    // The clock is read once, so all new orders made from this order carry the same date and time.
    const QDateTime now = rules.Reloj();
    const QDateTime today(now.date(), QTime(0, 0));
    // 30 December 1899 is day zero of OLE dates; a time on that day stands for a time without a
    // date.
    const QDateTime timeOfDay(QDate(1899, 12, 30), now.time());
    rulecore::eGUID guids;
    for (const Account& account : std::as_const(cmbCuentas)) {
        // Holds copies, so the rounding further down does not change the rows in mCuentas.
        QList<cCuenta> lines;
        for (const cCuenta& c : std::as_const(mCuentas))
            if (c.PKOrden == order.PKOrden && c.PKVenta == account.key)
                lines.append(c);
        if (lines.isEmpty())
            continue;
        // Every row a new order points at must be there; the text says
        // which one is not.
        if (!exists(sources, QStringLiteral("Venta"), account.key,
                    QStringLiteral("No se pudo cargar la venta en la nueva orden de producción ("), error)
            || (order.PKMesero > 0
                && !exists(sources, QStringLiteral("Agente"), order.PKMesero, QStringLiteral("Error al cargar mesero ("),
                           error))
            || !exists(sources, QStringLiteral("CProduccion"), order.PKCProduccion,
                       QStringLiteral("Error al cargar Centro de produccion ("), error)
            || !exists(sources, QStringLiteral("CConsumo"), order.PKCConsumo,
                       QStringLiteral("Error al cargar Centro de consumo ("), error))
            return false;
        const std::optional<db::Recordset> currency =
            m_cnn.OpenRecordset(QStringLiteral("SELECT TCambio FROM Divisa WHERE Sys_PK = ?"), {order.PKDivisa});
        if (!currency || !currency->hasRow()) {
            error = QStringLiteral("Error al cargar Divisa (")
                    + (currency ? QStringLiteral("no existe el registro %1").arg(order.PKDivisa) : m_cnn.lastErrorText())
                    + QStringLiteral(")");
            return false;
        }
        // The order keeps the exchange rate it had, while its new lines take the one read here
        // from Divisa.
        const Currency rate = currency->field(0).asCurrency();
        Currency importe;
        Currency d1;
        Currency d2;
        qint64 serviceTime = 0;
        for (cCuenta& c : lines) {
            c.Precio = c.Precio.round(decimals);
            c.D1 = c.D1.round(decimals);
            c.D2 = c.D2.round(decimals);
            if (!sources.known[QStringLiteral("Producto")].contains(c.IProducto)) {
                error = QStringLiteral("Error al actualizar orden de producción no se pudo cargar producto ")
                        + c.Descripcion + QStringLiteral("(no existe el registro %1)").arg(c.IProducto);
                return false;
            }
            // The totals of the order are built from rounded unit values. Importe stays gross and
            // the discounts are summed apart: 2 units at 50 with D1 of 5 add 100 to importe and 10
            // to d1.
            importe += c.Precio * c.Cantidad;
            d1 += c.D1 * c.Cantidad;
            d2 += c.D2 * c.Cantidad;
            serviceTime = c.TiempoServicio;
        }
        const auto insertFailed = [this, &error] {
            error = QStringLiteral("Error al actualizar orden de producción (") + QString::number(m_cnn.lastErrorNumber())
                    + QStringLiteral(": ") + m_cnn.lastErrorText() + QStringLiteral(")");
            return false;
        };
        if (!m_cnn.Execute(
                QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, IAgente, ICProduccion, ICConsumo, IDivisa, "
                               "TipoCambio, Notas, Referencia, Status, FechaPedido, FechaInicio, FechaTermino, "
                               "HoraPedido, HoraInicio, HoraTermino, Importe, D1, D2, TiempoServicio) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {guids.GetGUID(), account.key, keyOrNull(order.PKMesero), order.PKCProduccion, order.PKCConsumo,
                 order.PKDivisa, money(order.TCambio), order.Notas, guids.GetGUID(), order.Status, today, today,
                 today, timeOfDay, timeOfDay, timeOfDay, money(importe.round(decimals)), money(d1.round(decimals)),
                 money(d2.round(decimals)), serviceTime}))
            return insertFailed();
        // Must be read before the next INSERT, which replaces it. The same holds for newLine and
        // newExtra below.
        const qint64 newOrder = m_cnn.lastInsertId();
        for (const cCuenta& c : std::as_const(lines)) {
            if (!m_cnn.Execute(QStringLiteral("INSERT INTO DOrden (Sys_GUID, FK_Orden_Detalle, IProducto, Cantidad, "
                                              "Precio, D1, D2, Especificaciones, TiempoServicio, IDivisa, TipoCambio) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {guids.GetGUID(), newOrder, c.IProducto, c.Cantidad, money(c.Precio), money(c.D1),
                                money(c.D2), c.Especificaciones, c.TiempoServicio, order.PKDivisa, money(rate)}))
                return insertFailed();
            const qint64 newLine = m_cnn.lastInsertId();
            // Extras go with the moved share of the line, not rounded.
            const double share = c.CantidadOriginal != 0 ? c.Cantidad / c.CantidadOriginal : 1;
            // One of 4 units moved gives a share of 0.25, so an extra with quantity 2 goes over as
            // 0.5. The prices of the extras are not scaled, as the quantity already is.
            for (const Sources::Extra& a : sources.extras.value(c.PKDOrden)) {
                if (!m_cnn.Execute(QStringLiteral("INSERT INTO DAdicionales (Sys_GUID, FK_DOrden_Adicionales, "
                                                  "IProducto, Cantidad, Precio, Notas) VALUES (?, ?, ?, ?, ?, ?)"),
                                   {guids.GetGUID(), newLine, a.product, a.quantity * share, money(a.price), a.notes}))
                    return insertFailed();
                const qint64 newExtra = m_cnn.lastInsertId();
                for (const Sources::Extra& second : sources.extras2.value(a.key))
                    if (!m_cnn.Execute(QStringLiteral("INSERT INTO DAdic2 (Sys_GUID, FK_DAdicionales_IAdicionales, "
                                                      "IProducto, Cantidad, Precio, Notas) VALUES (?, ?, ?, ?, ?, ?)"),
                                       {guids.GetGUID(), newExtra, second.product, second.quantity * share,
                                        money(second.price), second.notes}))
                        return insertFailed();
            }
            // Unlike the extras, these values are copied as they are and not multiplied by share.
            for (const auto& [product, level] : sources.changes.value(c.PKDOrden))
                if (!m_cnn.Execute(QStringLiteral("INSERT INTO DCantidades (Sys_GUID, FK_DOrden_CantidadesVariadas, "
                                                  "IProducto, Cantidad) VALUES (?, ?, ?, ?)"),
                                   {guids.GetGUID(), newLine, product, level}))
                    return insertFailed();
        }
    }
    return true;
}

// Writes the whole division. New rows are written while the old lines still exist, then the
// divided sale is reduced, recalculated last, and accounts left without lines are removed. A
// failure at any step returns before the commit, so a partly moved table is never committed.
bool AccountSplit::AplicarDivision(bool ownTransaction)
{
    failure.reset();
    // The rows on screen are not in mCuentas yet; without this, the last moves to the current
    // account would be missing from the new orders and yet be taken off the divided sale.
    if (!GuardarCuentaActual())
        return false;
    const std::optional<db::Recordset> store =
        m_cnn.OpenRecordset(QStringLiteral("SELECT IAlmacen FROM CConsumo WHERE Sys_PK=?"), {mCConsumoOrigen});
    if (!store)
        return fail(QStringLiteral("Error al obtener Almacén de venta."), ui::Icon::Warning);
    if (!store->hasRow())
        return fail(QStringLiteral("Error al obtener almacén."), ui::Icon::Warning);
    const qint64 warehouse = store->field(QStringLiteral("IAlmacen")).asLong();

    // Without a transaction of its own the split still runs under a
    // savepoint, so that a failure takes back every row it wrote.
    Q_UNUSED(ownTransaction)
    db::Transaction tx(m_cnn);
    // The text is built while tx is still in scope, so the error is read before the transaction
    // ends.
    const auto runtimeError = [this] {
        return fail(QStringLiteral("Error al actualizar ordenes de producción ") + connectionError(m_cnn),
                    ui::Icon::Critical);
    };
    if (!tx.ok())
        return runtimeError();
    rulecore::cActions& rules = *m_logic.TlvnBLogic();
    const auto rulesFailed = [&rules, this](const QString& before, const QString& after, ui::Icon icon) {
        return fail(before + rules.LastErrDescrip + after, icon);
    };
    // Every account of the split must still be open and unpaid: one charged
    // meanwhile is never emptied or written into.
    if (!rules.VentaModificable(mVentaOrigen))
        return rulesFailed(QString(), QString(), ui::Icon::Warning);
    for (const Account& account : std::as_const(cmbCuentas))
        if (!rules.VentaModificable(account.key))
            return rulesFailed(QString(), QString(), ui::Icon::Warning);

    Sources sources;
    QString error;
    // Has to come before the deletions below, which remove the rows it reads.
    if (!loadSources(sources, error))
        return fail(error, ui::Icon::Critical);
    for (const cOrdenMin& order : std::as_const(mOrdenes))
        if (!copyOrderToAccounts(order, sources, error))
            return fail(error, ui::Icon::Critical);
    // The rule is given the key of the original sale line, so this must run before that line is
    // reduced or deleted further down.
    for (const cCuenta& c : std::as_const(mCuentas))
        if (!c.isOrderLine() && !rules.AgregarDVentaANuevaCuenta(c.PKDOrden, c.PKVenta, c.Cantidad))
            return rulesFailed(QString(), QString(), ui::Icon::Warning);
    // Runs once the account's order lines and sale lines are in place.
    for (const Account& account : std::as_const(cmbCuentas))
        if (!rules.ActualizaVentaDeOrdenesProd(account.key, warehouse, QStringLiteral("De cuenta dividida"), false))
            return rulesFailed(QStringLiteral("Error al actualizar venta. "), QString(), ui::Icon::Warning);
    // Lines that left wholly: what they hold was read above, so the rules
    // are asked only for lines that hold something; the lines themselves
    // go in one statement.
    QSet<qint64> gone;
    for (qint64 key : std::as_const(lstDel)) {
        if (key <= 0)
            continue;
        gone.insert(key);
        // Extras and ingredient quantities go before the line that owns them; the DELETE below
        // names only DOrden.
        if (sources.extras.contains(key) && !rules.BorrarDAdicionales(key, false))
            return rulesFailed(QStringLiteral("No se pudieron eliminar los ingredientes adicionales ("),
                               QStringLiteral(")"), ui::Icon::Critical);
        if (sources.changes.contains(key) && !rules.BorrarCantidadesIngredientes(key))
            return rulesFailed(
                QStringLiteral("No se pudieron eliminar indicaciones de cantidades de ingredientes 'DCantidades' ("),
                QStringLiteral(")"), ui::Icon::Critical);
    }
    if (!gone.isEmpty()
        && !m_cnn.Execute(QStringLiteral("DELETE FROM DOrden WHERE Sys_PK IN (%1)").arg(marks(gone.size())),
                          keyValues(gone)))
        return runtimeError();
    // Only lines that lost a part are touched: 3 read and 2 left passes both numbers on. A line
    // moved away and back has equal quantities and is skipped, and one that left completely is no
    // longer in lvwfrom, so no line is both deleted and updated.
    for (const cCuenta& row : std::as_const(lvwfrom))
        if (row.PKOrden > 0 && row.CantidadOriginal > row.Cantidad
            && !rules.CambiarCantidadDOrden(row.PKDOrden, row.CantidadOriginal, row.Cantidad, false))
            return rulesFailed(QStringLiteral("Error al actualizar cantidades en detalle de orden ("),
                               QStringLiteral(")"), ui::Icon::Warning);
    QSet<qint64> goneArticles;
    for (qint64 key : std::as_const(lstArticuloDel))
        if (key > 0)
            goneArticles.insert(key);
    if (!goneArticles.isEmpty()
        && !m_cnn.Execute(QStringLiteral("DELETE FROM DVenta WHERE Sys_PK IN (%1)").arg(marks(goneArticles.size())),
                          keyValues(goneArticles)))
        return runtimeError();
    // The same for sale lines, whose PKDOrden is a DVenta key. Here the rule is given only the
    // remaining quantity.
    for (const cCuenta& row : std::as_const(lvwfrom))
        if (row.PKOrden < 0 && row.CantidadOriginal > row.Cantidad
            && !rules.CambiarCantidadDVenta(row.PKDOrden, row.Cantidad))
            return rulesFailed(QStringLiteral("Error al actualizar cantidades en detalle de venta("),
                               QStringLiteral(")"), ui::Icon::Warning);
    // The divided sale comes after all deletions and quantity changes, so that its update starts
    // from the lines that remain.
    if (!rules.ActualizaVentaDeOrdenesProd(mVentaOrigen, warehouse, QStringLiteral("Mesa dividida"), false))
        return rulesFailed(QStringLiteral("Error al actualizar venta. "), QString(), ui::Icon::Warning);
    // The accounts that received nothing go with the same commit: a split
    // into more accounts than it filled leaves no empty account open.
    QList<qint64> unused;
    // An account is unused when no row in mCuentas carries its key, which also covers one whose
    // rows were all moved back.
    for (const Account& account : std::as_const(cmbCuentas))
        if (std::none_of(mCuentas.cbegin(), mCuentas.cend(),
                         [&account](const cCuenta& c) { return c.PKVenta == account.key; }))
            unused << account.key;
    if (!removeEmptyAccounts(unused))
        return runtimeError();
    if (!tx.commit())
        return runtimeError();
    return true;
}

// Conditions and removal are one statement, so nothing can slip in between a check and the delete.
// An account that fails a condition simply stays: false is returned only when the statement itself
// fails. A null StatusFinanciero counts as 0.
bool AccountSplit::removeEmptyAccounts(const QList<qint64>& accounts)
{
    // Only an account of this split that is still open, unpaid and empty
    // goes; anything written into it meanwhile keeps it.
    for (qint64 key : accounts)
        if (!m_cnn.Execute(QStringLiteral("DELETE FROM Venta WHERE Sys_PK = ? AND StatusAdministrativo = 1 "
                                          "AND COALESCE(StatusFinanciero, 0) = 0 "
                                          "AND NOT EXISTS (SELECT 1 FROM Orden WHERE Orden.IVenta = ?) "
                                          "AND NOT EXISTS (SELECT 1 FROM DVenta WHERE DVenta.FK_Venta_Detalle = ?)"),
                           {key, key, key}))
            return false;
    return true;
}

// Takes back what CrearCuentas wrote: the new accounts are removed if still empty, and the divided
// sale gets the name kept in mMesaOrigen. If that sale is no longer open, no row matches and the
// call still succeeds.
bool AccountSplit::DeshacerCuentas()
{
    failure.reset();
    if (cmbCuentas.isEmpty())
        return true;
    db::Transaction tx(m_cnn);
    QList<qint64> created;
    for (const Account& account : std::as_const(cmbCuentas))
        created << account.key;
    // The divided account takes its name back unless it stopped being open
    // meanwhile; the accounts the first step opened go.
    if (!tx.ok() || !removeEmptyAccounts(created)
        || !m_cnn.Execute(QStringLiteral("UPDATE Venta SET tlvnMesa = ? WHERE Sys_PK = ? AND StatusAdministrativo = 1 "
                                         "AND COALESCE(StatusFinanciero, 0) = 0"),
                          {mMesaOrigen, mVentaOrigen})
        || !tx.commit())
        return fail(QStringLiteral("Error al dividir cuenta ") + connectionError(m_cnn), ui::Icon::Critical);
    // Cleared only after the commit, so a failed call keeps the account keys and can be repeated.
    // With mCuentaActual at 0, MoverElemento refuses to move anything until an account is chosen
    // again.
    cmbCuentas.clear();
    mCuentas.clear();
    mCuentaActual = 0;
    return true;
}

} // namespace pos
