/*
 * Works out what undoing a processed ticket means for stock, for the credit note and for the
 * customer's balance. Most methods read and return a result that the caller stores or applies;
 * Bonificar is the one that writes. ClasificacionEntrada and EntradaDevolucion share one query, so
 * the classification and the stock entry judge the same lines by the same quantities. Errors go to
 * LastErrCode and LastErrDescrip, which a successful call does not reset, so they should be read
 * only after a failed result.
 */
#include "framework/salesrules/SaleReturns.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QHash>
#include <QUuid>

namespace salesrules {

namespace {

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// What each stocked line of the ticket took out of the stock, in stock
// units, with its warehouse and the product's last cost.
const char* const kLeftStock =
    "SELECT d.Sys_PK, d.IProducto, d.Cantidad, COALESCE(d.XSalir, 0) AS XSalir, "
    "CASE WHEN COALESCE(d.Factor, 0) = 0 THEN 1 ELSE d.Factor END AS Factor, "
    "COALESCE(d.IAlmacen, c.IAlmacen) AS Almacen, p.CostoUltimo, p.Descripcion "
    "FROM DVenta d INNER JOIN Producto p ON p.Sys_PK = d.IProducto "
    "INNER JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
    "LEFT JOIN CConsumo c ON c.Sys_PK = v.ICConsumo "
    "WHERE d.FK_Venta_Detalle = ? AND p.ITipo = 2 ORDER BY d.Sys_PK";

// The amount columns of a sale and of a sale line, in the order of
// SaleReturns::Montos::montos.
const char* const kAmountColumns[6] = {"Descuento1", "Descuento2", "Impuesto1", "Impuesto2", "Impuesto3",
                                       "Impuesto4"};

// Quantities are doubles: a difference below this is no difference.
constexpr double kQuantityEpsilon = 1e-9;

// Looks the columns up by name, so the query behind the row must select all six. Venta and DVenta
// use the same names, which lets one helper serve both.
void readAmounts(const db::Recordset& row, std::array<Currency, 6>& amounts)
{
    for (size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = row.field(QLatin1String(kAmountColumns[i])).asCurrency();
}

} // namespace

Currency SaleReturns::Montos::importe() const
{
    // Positions 0 and 1 are the discounts and 2 to 5 the taxes. A subtotal of 100 with a discount
    // of 10 and a tax of 16 gives 106.
    return subtotal - montos[0] - montos[1] + montos[2] + montos[3] + montos[4] + montos[5];
}

SaleReturns::SaleReturns(db::Connection& connection) : m_cnn(connection) {}

bool SaleReturns::fail(int code, const QString& text)
{
    LastErrCode = code;
    LastErrDescrip = text;
    return false;
}

bool SaleReturns::failFromConnection()
{
    return fail(m_cnn.lastErrorNumber(), m_cnn.lastErrorText());
}

// Compares three counts over the lines with a quantity above 0. With three lines, one fully
// returned and two never touched, the counts are 3, 1 and 1, and the answer is DevueltoEnParte.
std::optional<int> SaleReturns::EstadoDevolucion(qint64 venta)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) AS Lineas, "
                       "SUM(CASE WHEN d.Devolvible IS NOT NULL AND d.Devolvible < d.Cantidad THEN 1 ELSE 0 END) "
                       "AS ConDevolucion, "
                       "SUM(CASE WHEN d.Devolvible IS NOT NULL AND d.Devolvible <= 0 THEN 1 ELSE 0 END) AS Devueltas "
                       "FROM DVenta d WHERE d.FK_Venta_Detalle = ? AND d.Cantidad > 0"),
        {venta});
    if (!rows || !rows->hasRow()) {
        failFromConnection();
        return std::nullopt;
    }
    const qint64 lines = rows->value(QStringLiteral("Lineas")).toLongLong();
    const qint64 touched = rows->value(QStringLiteral("ConDevolucion")).toLongLong();
    const qint64 returned = rows->value(QStringLiteral("Devueltas")).toLongLong();
    // Has to come before the next test: for a ticket without lines all the counts are 0, and
    // "returned == lines" would report it as fully returned.
    if (touched == 0)
        return SinDevoluciones;
    if (returned == lines)
        return DevueltoTodo;
    return DevueltoEnParte;
}

std::optional<Currency> SaleReturns::Importe(qint64 venta)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4 "
                       "FROM Venta WHERE Sys_PK = ?"),
        {venta});
    if (!rows) {
        failFromConnection();
        return std::nullopt;
    }
    if (!rows->hasRow()) {
        fail(ErrNoTicket, QStringLiteral("No existe la venta %1.").arg(venta));
        return std::nullopt;
    }
    // The total is an optional because each step is checked: one that yields nothing ends the loop
    // before the total is dereferenced again, and is reported below as ErrAmount.
    std::optional<Currency> total = rows->field(QStringLiteral("Subtotal")).asCurrency();
    for (const char* column : {"Descuento1", "Descuento2", "Impuesto1", "Impuesto2", "Impuesto3", "Impuesto4"}) {
        if (!total)
            break;
        const Currency amount = rows->field(QLatin1String(column)).asCurrency();
        // The first letter decides the sign: names starting with D, the discounts, are subtracted
        // and the others, the taxes, are added. A column added to the list has to fit that rule.
        total = column[0] == 'D' ? Currency::checkedSub(*total, amount) : Currency::checkedAdd(*total, amount);
    }
    if (!total)
        fail(ErrAmount, QStringLiteral("El importe de la venta %1 no se puede calcular.").arg(venta));
    return total;
}

// Counts the stocked lines that left completely and those that did not leave at all; a mixture, or
// a line that left in part, gives EntradaParcial.
int SaleReturns::ClasificacionEntrada(qint64 venta)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(QString::fromLatin1(kLeftStock), {venta});
    if (!rows) {
        failFromConnection();
        return Rechazar;
    }
    int whole = 0;
    int none = 0;
    int lines = 0;
    for (; !rows->eof(); rows->MoveNext()) {
        const double quantity = rows->value(QStringLiteral("Cantidad")).toDouble();
        const double pending = rows->value(QStringLiteral("XSalir")).toDouble();
        // Goods that left the stock go back to a warehouse: without one
        // there is nowhere to put them.
        if (pending < quantity && rows->value(QStringLiteral("Almacen")).toLongLong() <= 0) {
            fail(ErrAmount, QStringLiteral("El producto %1 no tiene almacén al cual regresar.")
                                .arg(rows->value(QStringLiteral("Descripcion")).toString()));
            return Rechazar;
        }
        ++lines;
        // For a Cantidad of 5, an XSalir of 0 counts as whole and 5 as none. An XSalir of 2 counts
        // as neither, so neither total can reach the number of lines.
        if (pending <= 0)
            ++whole;
        else if (pending >= quantity)
            ++none;
    }
    // The empty case must be caught here, since 0 whole lines out of 0 would otherwise pass the
    // next test and be reported as EntradaTotal.
    if (lines == 0 || none == lines)
        return SinEntrada;
    if (whole == lines)
        return EntradaTotal;
    return EntradaParcial;
}

// Only builds the movement; applying it is left to the caller. A missing warehouse is refused by
// ClasificacionEntrada and not here, so that method should be asked first.
std::optional<stockrules::Movimiento> SaleReturns::EntradaDevolucion(qint64 venta, qint64 categoria,
                                                                   const QDateTime& fecha,
                                                                   const QString& descripcion)
{
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(QString::fromLatin1(kLeftStock), {venta});
    if (!rows) {
        failFromConnection();
        return std::nullopt;
    }
    stockrules::Movimiento m;
    m.categoria = categoria;
    m.descripcion = descripcion;
    m.fecha = fecha;
    m.guid = newGuid();
    for (; !rows->eof(); rows->MoveNext()) {
        // A negative XSalir counts as 0, so a line cannot put back more than was sold. With
        // Cantidad 5, XSalir 2 and Factor 12, 3 sale units are left and 36 stock units go back.
        const double left = rows->value(QStringLiteral("Cantidad")).toDouble()
            - qMax(0.0, rows->value(QStringLiteral("XSalir")).toDouble());
        if (left <= 0)
            continue;
        const double units = left * rows->value(QStringLiteral("Factor")).toDouble();
        stockrules::RenglonMovimiento r;
        r.producto = rows->value(QStringLiteral("IProducto")).toLongLong();
        r.almacen = rows->value(QStringLiteral("Almacen")).toLongLong();
        r.entrada = stockrules::Quantity::fromDouble(units);
        // CostoUltimo is multiplied by stock units, not sale units: 36 units at 2.50 are charged
        // as 90.
        r.cargos = rows->field(QStringLiteral("CostoUltimo")).asCurrency() * units;
        // The key carries the prefix "DVenta:", unlike the bare number that LBVenta::SalidaVenta
        // puts in the same field.
        r.texto1 = QStringLiteral("DVenta:%1").arg(rows->value(QStringLiteral("Sys_PK")).toLongLong());
        m.renglones << r;
    }
    return m;
}

// Works in stages: load what each line was charged, add up what earlier credit notes gave back,
// check the requested quantities, then price each returned line. If nothing is left to return
// afterwards, the totals are taken from the ticket itself instead of from the lines.
std::optional<SaleReturns::NotaCredito> SaleReturns::MontosDevolucion(qint64 venta, const QList<Devuelta>& devueltas,
                                                                      int decimales)
{
    struct Sold
    {
        double cantidad = 0;
        double devolvible = 0;
        Montos cobrado; // what the line was charged
        Montos devuelto; // what its earlier credit-note lines gave back
        // The quantity asked for in this call, added up over all entries that name the line.
        double devolver = 0;
    };
    QHash<qint64, Sold> sold;
    // QHash has no defined order, so the keys are kept separately to give the note's lines in the
    // order of the ticket.
    QList<qint64> order;
    std::optional<db::Recordset> rows = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Cantidad, COALESCE(Devolvible, Cantidad) AS Devolvible, Precio, Descuento1, "
                       "Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4 FROM DVenta "
                       "WHERE FK_Venta_Detalle = ? ORDER BY Sys_PK"),
        {venta});
    if (!rows) {
        failFromConnection();
        return std::nullopt;
    }
    for (; !rows->eof(); rows->MoveNext()) {
        Sold l;
        l.cantidad = rows->value(QStringLiteral("Cantidad")).toDouble();
        l.devolvible = qMax(0.0, rows->value(QStringLiteral("Devolvible")).toDouble());
        // Left unrounded on purpose: rounding is applied to each share, and the return that
        // empties the line takes up the difference.
        l.cobrado.subtotal = rows->field(QStringLiteral("Precio")).asCurrency() * l.cantidad;
        readAmounts(*rows, l.cobrado.montos);
        const qint64 key = rows->value(QStringLiteral("Sys_PK")).toLongLong();
        sold.insert(key, l);
        order << key;
    }
    // What the earlier credit notes gave back, line by line: none of them
    // emptied a line that still has something to return, so each gave its
    // rounded share.
    rows = m_cnn.OpenRecordset(
        QStringLiteral("SELECT d.IDVenta, d.Cantidad, d.Precio, d.Descuento1, d.Descuento2, d.Impuesto1, "
                       "d.Impuesto2, d.Impuesto3, d.Impuesto4 FROM DVenta d INNER JOIN Venta n "
                       "ON n.Sys_PK = d.FK_Venta_Detalle WHERE n.Documento = 5 AND n.AplicadoA = ? "
                       "AND d.IDVenta IS NOT NULL"),
        {venta});
    if (!rows) {
        failFromConnection();
        return std::nullopt;
    }
    for (; !rows->eof(); rows->MoveNext()) {
        // A credit-note line naming a key that is not among the ticket's lines is passed over.
        auto line = sold.find(rows->value(QStringLiteral("IDVenta")).toLongLong());
        if (line == sold.end())
            continue;
        std::array<Currency, 6> amounts;
        readAmounts(*rows, amounts);
        // Rounded the same way as the partial shares below, so that what is subtracted later
        // matches what the earlier note gave back.
        line->devuelto.subtotal += (rows->field(QStringLiteral("Precio")).asCurrency()
                                    * rows->value(QStringLiteral("Cantidad")).toDouble())
                                       .round(decimales);
        for (size_t i = 0; i < amounts.size(); ++i)
            line->devuelto.montos[i] += amounts[i];
    }

    NotaCredito nota;
    for (const Devuelta& d : devueltas) {
        auto line = sold.find(d.dventa);
        if (line == sold.end()) {
            fail(ErrNoLine, QStringLiteral("No se encontró el detalle de venta"));
            return std::nullopt;
        }
        // Written as a negation so that a NaN quantity is refused as well; "d.cantidad <= 0" would
        // let it through.
        if (!(d.cantidad > 0)) {
            fail(ErrQuantity, QStringLiteral("Cantidad incorrecta"));
            return std::nullopt;
        }
        // Added up before the check, so naming a line twice cannot get round its limit: with 3
        // returnable, two entries of 2 make 4 and are refused. The epsilon lets through sums such
        // as 0.1 + 0.2 against 0.3.
        line->devolver += d.cantidad;
        if (line->devolver > line->devolvible + kQuantityEpsilon) {
            fail(ErrQuantity, QStringLiteral("No se puede devolver una cantidad mayor a la vendida."));
            return std::nullopt;
        }
    }
    // Assumed true until a line with something left is found. Devolvible must therefore already
    // reflect the earlier returns when this method is called.
    nota.ultima = true;
    for (qint64 key : std::as_const(order)) {
        const Sold& l = sold[key];
        const bool emptied = l.devolvible - l.devolver <= kQuantityEpsilon;
        // Tested before lines without a request are skipped, because an untouched line also keeps
        // the ticket open. Lines with a quantity of 0 or below do not count.
        if (l.cantidad > 0 && !emptied)
            nota.ultima = false;
        if (l.devolver <= 0)
            continue;
        RenglonNota r;
        r.dventa = key;
        r.cantidad = l.devolver;
        r.ultima = emptied;
        if (emptied) {
            // The last return takes the remainder instead of a rounded share. A tax of 1.00 on 3
            // units returned one at a time gives 0.33, 0.33 and then 1.00 - 0.66 = 0.34.
            r.montos.subtotal = l.cobrado.subtotal - l.devuelto.subtotal;
            for (size_t i = 0; i < r.montos.montos.size(); ++i)
                r.montos.montos[i] = l.cobrado.montos[i] - l.devuelto.montos[i];
        } else {
            // The share is measured against the quantity sold, not against what is still
            // returnable: 2 of 8 is 0.25, so a discount of 10.00 gives back 2.50.
            const double share = l.devolver / l.cantidad;
            r.montos.subtotal = (l.cobrado.subtotal * share).round(decimales);
            for (size_t i = 0; i < r.montos.montos.size(); ++i)
                r.montos.montos[i] = (l.cobrado.montos[i] * share).round(decimales);
        }
        nota.totales.subtotal += r.montos.subtotal;
        for (size_t i = 0; i < r.montos.montos.size(); ++i)
            nota.totales.montos[i] += r.montos.montos[i];
        nota.renglones << r;
    }
    // Reached with an empty request, since the loop above had no entry to refuse.
    if (nota.renglones.isEmpty()) {
        fail(ErrQuantity, QStringLiteral("Especifique la cantidad de elementos a devolver."));
        return std::nullopt;
    }
    if (!nota.ultima) {
        // The line sums may still carry extra decimals, because a line emptied here takes its
        // remainder from an unrounded subtotal.
        nota.totales.subtotal = nota.totales.subtotal.round(decimales);
        for (Currency& amount : nota.totales.montos)
            amount = amount.round(decimales);
        return nota;
    }
    // The return that empties the ticket: its totals less what the earlier
    // credit notes gave back.
    rows = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4 "
                       "FROM Venta WHERE Sys_PK = ? OR (Documento = 5 AND AplicadoA = ?)"),
        {venta, venta});
    if (!rows) {
        failFromConnection();
        return std::nullopt;
    }
    Montos left;
    bool ticket = false;
    for (; !rows->eof(); rows->MoveNext()) {
        Montos m;
        m.subtotal = rows->field(QStringLiteral("Subtotal")).asCurrency();
        readAmounts(*rows, m.montos);
        // The query returns the ticket and its credit notes as rows of the same table, and the key
        // tells them apart. The ticket is added and the notes subtracted, so the row order does
        // not matter.
        const bool charged = rows->value(QStringLiteral("Sys_PK")).toLongLong() == venta;
        ticket = ticket || charged;
        left.subtotal = charged ? left.subtotal + m.subtotal : left.subtotal - m.subtotal;
        for (size_t i = 0; i < m.montos.size(); ++i)
            left.montos[i] = charged ? left.montos[i] + m.montos[i] : left.montos[i] - m.montos[i];
    }
    if (!ticket) {
        fail(ErrNoTicket, QStringLiteral("No existe la venta %1.").arg(venta));
        return std::nullopt;
    }
    // Replaces the sums of the lines, so the totals can differ from them by rounding; the lines
    // keep their own amounts.
    nota.totales = left;
    return nota;
}

// Inserts the credit document, then lowers the ticket's open charge and records that application.
// These are separate writes, so after a nullopt the caller has to roll back its transaction.
std::optional<qint64> SaleReturns::Bonificar(qint64 cliente, qint64 venta, Currency importe, Currency tipoCambio,
                                            const QDateTime& fecha, const QString& referencia,
                                            const QString& concepto)
{
    if (importe <= Currency()) {
        fail(ErrAmount, QStringLiteral("El importe de la bonificación debe ser mayor que cero."));
        return std::nullopt;
    }
    // What the customer still owes for the ticket takes the bonus first.
    std::optional<db::Recordset> charge = m_cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Saldo FROM DCxC WHERE IVenta = ? AND TipoDocumento <> 5 AND Saldo > 0 AND Status <> 99 "
                       "ORDER BY Sys_PK"),
        {venta});
    if (!charge) {
        failFromConnection();
        return std::nullopt;
    }
    Currency applied;
    qint64 chargeKey = 0;
    // Only the charge with the lowest key is used, even if the ticket has several open. Without
    // one, applied stays at zero and the whole bonus remains as the note's balance.
    if (charge->hasRow()) {
        chargeKey = charge->value(QStringLiteral("Sys_PK")).toLongLong();
        const Currency owed = charge->field(QStringLiteral("Saldo")).asCurrency();
        // The smaller amount is applied: a bonus of 100 against 60 owed applies 60 and leaves a
        // balance of 40 on the note, while a bonus of 50 is used up.
        applied = owed < importe ? owed : importe;
    }
    // A customer key of 0 or below is stored as NULL.
    const QVariant customer = cliente > 0 ? QVariant(cliente) : QVariant();
    if (!m_cnn.Execute(QStringLiteral("INSERT INTO DCxC (Sys_GUID, ICliente, TipoDocumento, Fecha, Vencimiento, "
                                      "Referencia, Concepto, Importe, Saldo, TipoCambio, IVenta, Status) "
                                      "VALUES (?, ?, 5, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       {newGuid(), customer, fecha, fecha, referencia, concepto, QVariant::fromValue(importe),
                        QVariant::fromValue(importe - applied), QVariant::fromValue(tipoCambio), venta})) {
        failFromConnection();
        return std::nullopt;
    }
    // Must be read before the AplCxC insert below, which would replace the last inserted key with
    // its own.
    const qint64 note = m_cnn.lastInsertId();
    if (chargeKey > 0 && applied > Currency()) {
        qint64 changed = 0;
        // The condition on Saldo guards against a balance that fell after it was read: no row is
        // then updated, and the charge cannot go below 0.
        if (!m_cnn.Execute(QStringLiteral("UPDATE DCxC SET Saldo = Saldo - ? WHERE Sys_PK = ? AND Saldo >= ?"),
                           {QVariant::fromValue(applied), chargeKey, QVariant::fromValue(applied)}, &changed)
            || !m_cnn.Execute(QStringLiteral("INSERT INTO AplCxC (Sys_GUID, FK_DCxC_Aplicaciones, Fecha, Importe, "
                                             "Referencia, IVenta) VALUES (?, ?, ?, ?, ?, ?)"),
                              {newGuid(), chargeKey, fecha, QVariant::fromValue(applied), referencia, venta})) {
            failFromConnection();
            return std::nullopt;
        }
        // An UPDATE that matches no row is not a database error, so the row count is what reveals
        // it. By now the note and its application are already inserted and depend on the caller's
        // rollback.
        if (changed != 1) {
            fail(ErrAmount, QStringLiteral("El saldo de la venta cambió mientras se aplicaba la bonificación."));
            return std::nullopt;
        }
    }
    return note;
}

} // namespace salesrules
