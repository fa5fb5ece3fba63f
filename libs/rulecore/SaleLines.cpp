/*
 * Loads the lines of a sale, works out their taxes from product data, adds them up and stores
 * lines and totals. The lines travel as SaleLine values changed in place: assignProductTaxes marks
 * a line as changed, and writeSaleLines uses that mark and the key to choose between update,
 * insert and nothing. Totals have to be computed after the last tax assignment, because writeSale
 * stores the ones it is given without comparing them with the lines. No transaction is opened
 * here, so undoing a half-finished write is up to the caller.
 */
#include "libs/rulecore/SaleLines.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "libs/rulecore/SaleTaxes.h"
#include "libs/rulecore/eGUID.h"

#include <QHash>

#include <algorithm>

namespace rulecore::detail {

// The first text that taxRate rejects ends the loop, and no partial set is returned. The message
// counts from 1, so a bad texts[1] is reported as tax 2.
std::optional<std::array<double, 4>> taxRates(const ProductTaxes& product, bool borderZone, QString* error)
{
    std::array<double, 4> rates{};
    for (size_t n = 0; n < 4; ++n) {
        const std::optional<double> rate = taxRate(product.texts[n], borderZone);
        if (!rate) {
            *error = QStringLiteral("el impuesto %1 del producto no es una tasa: \"%2\"").arg(n + 1).arg(product.texts[n]);
            return std::nullopt;
        }
        rates[n] = *rate;
    }
    return rates;
}

std::optional<double> productFactor(const ProductTaxes& product)
{
    if (product.factor.isNull() || !product.factor.isValid() || product.factor.toDouble() <= 0)
        return std::nullopt;
    return product.factor.toDouble();
}

// Only successful reads are kept in m_read, so a missing product or a failed query is asked for
// again the next time.
std::optional<ProductTaxes> ProductTaxReader::read(qint64 product, qint64* code, QString* error)
{
    const auto known = m_read.constFind(product);
    if (known != m_read.constEnd())
        return *known;
    // The LEFT JOIN still returns a product without a cfgImpuesto row, so eof below means that the
    // product itself is missing.
    const std::optional<db::Recordset> rs = m_connection.OpenRecordset(
        QStringLiteral("SELECT p.FactorB, p.Unidad, c.I1Venta, c.I2Venta, c.I3Venta, c.I4Venta FROM Producto p "
                       "LEFT JOIN cfgImpuesto c ON c.Sys_PK = p.Impuestos WHERE p.Sys_PK = ?"),
        {product});
    if (!rs) {
        *code = m_connection.lastErrorNumber() != 0 ? m_connection.lastErrorNumber() : -99;
        *error = m_connection.lastErrorText();
        return std::nullopt;
    }
    if (rs->eof()) {
        *code = -99;
        *error = QStringLiteral("no existe el producto %1").arg(product);
        return std::nullopt;
    }
    ProductTaxes taxes;
    taxes.factor = rs->value(QStringLiteral("FactorB"));
    taxes.unidad = rs->value(QStringLiteral("Unidad"));
    for (int n = 0; n < 4; ++n)
        taxes.texts[size_t(n)] = rs->value(QStringLiteral("I%1Venta").arg(n + 1)).toString();
    m_read.insert(product, taxes);
    return taxes;
}

bool assignProductTaxes(ProductTaxReader& products, SaleLine& line, bool borderZone, int decimals, bool keepFactor,
                        bool keepUnit, qint64* code, QString* why)
{
    // Wraps the reason already in why, which must be filled first: "no existe el producto 7"
    // becomes "Error al calcular impuestos (no existe el producto 7)".
    const auto failed = [why] {
        *why = QStringLiteral("Error al calcular impuestos (%1)").arg(*why);
        return false;
    };
    const std::optional<ProductTaxes> product = products.read(line.producto, code, why);
    if (!product)
        return failed();
    if (const std::optional<double> factor = productFactor(*product); factor && !keepFactor)
        line.factor = *factor;
    if (!keepUnit && !product->unidad.isNull() && product->unidad.isValid())
        line.unidad = product->unidad;
    const std::optional<std::array<double, 4>> rates = taxRates(*product, borderZone, why);
    if (!rates) {
        *code = -99;
        return failed();
    }
    line.impuestos = lineTaxes(LineAmounts{line.precio, line.cantidad, line.descuento1, line.descuento2}, *rates, decimals);
    // Without this mark writeSaleLines would skip a line that already has a key.
    line.changed = true;
    return true;
}

namespace {

// The column name goes into the SQL text because a placeholder cannot stand for a name; the
// callers pass fixed literals, and the key is bound. Fields are read by position, so the SELECT
// list and the indexes below must change together. An empty list means "no rows" only when ok is
// true.
QList<SaleLine> readLines(db::Connection& connection, const char* column, qint64 key, bool* ok)
{
    QList<SaleLine> lines;
    const std::optional<db::Recordset> rs = connection.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, IProducto, Cantidad, Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, "
                       "Impuesto3, Impuesto4, Factor, Unidad, XFacturar, XSalir, Status, FK_Venta_Detalle, IAlmacen, "
                       "Notas FROM DVenta WHERE %1 = ? ORDER BY Sys_PK")
            .arg(QLatin1String(column)),
        {key});
    *ok = rs.has_value();
    if (!rs)
        return lines;
    db::Recordset r = *rs;
    for (r.MoveFirst(); !r.eof(); r.MoveNext()) {
        SaleLine l;
        l.key = r.field(0).asLong();
        l.producto = r.field(1).asLong();
        l.cantidad = r.field(2).asDouble();
        l.precio = r.field(3).asCurrency();
        l.descuento1 = r.field(4).asCurrency();
        l.descuento2 = r.field(5).asCurrency();
        for (int n = 0; n < 4; ++n)
            l.impuestos[size_t(n)] = r.field(6 + n).asCurrency();
        l.factor = r.field(10).isNull() ? 1 : r.field(10).asDouble();
        l.unidad = r.field(11).Value();
        l.xFacturar = r.field(12).asDouble();
        l.xSalir = r.field(13).asDouble();
        l.status = r.field(14).asLong();
        l.venta = r.field(15).asLong();
        l.almacen = r.field(16).asLong();
        l.notas = r.field(17).asString();
        lines.append(l);
    }
    return lines;
}

} // namespace

QList<SaleLine> readSaleLines(db::Connection& connection, qint64 sale, bool* ok)
{
    return readLines(connection, "FK_Venta_Detalle", sale, ok);
}

std::optional<SaleLine> readSaleLine(db::Connection& connection, qint64 key, bool* ok)
{
    const QList<SaleLine> lines = readLines(connection, "Sys_PK", key, ok);
    if (lines.isEmpty())
        return std::nullopt;
    return lines.first();
}

// Sums first and rounds once at the end. With two decimals, three discounts of 0.004 add up to
// 0.012 and give 0.01, while rounding each line first would give 0.
SaleTotals saleTotals(const QList<SaleLine>& lines, int decimals)
{
    SaleTotals sum;
    for (const SaleLine& l : lines) {
        sum.subtotal += l.precio * l.cantidad;
        sum.descuento1 += l.descuento1;
        sum.descuento2 += l.descuento2;
        for (size_t n = 0; n < 4; ++n)
            sum.impuestos[n] += l.impuestos[n];
    }
    sum.subtotal = sum.subtotal.round(decimals);
    sum.descuento1 = sum.descuento1.round(decimals);
    sum.descuento2 = sum.descuento2.round(decimals);
    for (Currency& tax : sum.impuestos)
        tax = tax.round(decimals);
    return sum;
}

namespace {

// A key of 0 or less is stored as NULL, not as a reference to row 0.
QVariant keyOrNull(qint64 key)
{
    return key > 0 ? QVariant(key) : QVariant();
}

QVariant money(Currency amount)
{
    return QVariant::fromValue(amount);
}

} // namespace

// Each pass takes the largest power of two, up to 16, that fits the rows left: 23 rows go as 16,
// 4, 2 and 1. The size of values must be a multiple of columns. With no values it returns true
// without running a statement.
bool insertRows(db::Connection& connection, const QString& insert, int columns, const QVariantList& values)
{
    const QString tuple = QStringLiteral(", (") + QStringLiteral("?, ").repeated(columns - 1) + QStringLiteral("?)");
    qsizetype at = 0;
    while (at < values.size()) {
        const qsizetype rows = (values.size() - at) / columns;
        int take = 16;
        while (take > rows)
            take /= 2;
        // The further tuples are appended as text, so insert must end with its own VALUES tuple.
        QString sql = insert;
        for (int i = 1; i < take; ++i)
            sql += tuple;
        if (!connection.Execute(sql, values.mid(at, qsizetype(take) * columns)))
            return false;
        at += qsizetype(take) * columns;
    }
    return true;
}

bool writeSaleLines(db::Connection& connection, qint64 sale, QList<SaleLine>& lines, qint64 warehouse)
{
    const QString now = connection.dialect().now();
    // For an existing line only these columns are written; product, price, warehouse and notes
    // stay as stored.
    const QString update =
        QStringLiteral("UPDATE DVenta SET Sys_TimeStamp = %1, Cantidad = ?, Descuento1 = ?, Descuento2 = ?, "
                       "Impuesto1 = ?, Impuesto2 = ?, Impuesto3 = ?, Impuesto4 = ?, Factor = ?, Unidad = ?, "
                       "XFacturar = ?, XSalir = ?, Status = ? WHERE Sys_PK = ?")
            .arg(now);
    const QString insert = QStringLiteral(
        "INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, "
        "Impuesto1, Impuesto2, Impuesto3, Impuesto4, Factor, Unidad, IAlmacen, Notas, XFacturar, XSalir, Status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Several new lines go in together, in the order of the list, and their
    // keys are read back by their identifiers; a single one takes the key the
    // insert gave it.
    const qsizetype newLines = std::count_if(lines.begin(), lines.end(), [](const SaleLine& l) { return l.key <= 0; });
    eGUID guids;
    // Holds pointers into lines, so the list must not grow, shrink or be reordered until the keys
    // are filled in.
    QHash<QString, SaleLine*> inserted;
    QVariantList pending;
    for (SaleLine& l : lines) {
        // Both statements share this order. The UPDATE takes all nine values; the INSERT has
        // Precio right after Cantidad, so it lists those two itself and takes the rest from index
        // 1.
        const QVariantList amounts{l.cantidad, money(l.descuento1), money(l.descuento2), money(l.impuestos[0]),
                                   money(l.impuestos[1]), money(l.impuestos[2]), money(l.impuestos[3]),
                                   l.factor, l.unidad};
        if (l.key > 0) {
            if (l.changed
                && !connection.Execute(update, amounts + QVariantList{l.xFacturar, l.xSalir, l.status, l.key}))
                return false;
            continue;
        }
        const QString guid = guids.GetGUID();
        QVariantList values{guid, sale, l.producto, l.cantidad, money(l.precio)};
        values += amounts.mid(1);
        // A line's own warehouse wins over the one passed in; if neither is above 0, the column
        // gets NULL.
        values += QVariantList{keyOrNull(l.almacen > 0 ? l.almacen : warehouse), l.notas, l.xFacturar, l.xSalir, l.status};
        if (newLines == 1) {
            if (!connection.Execute(insert, values))
                return false;
            l.key = connection.lastInsertId();
            l.changed = false;
            continue;
        }
        pending += values;
        inserted.insert(guid, &l);
    }
    if (inserted.isEmpty())
        return true;
    // 18 is both the number of columns in insert and the number of values gathered for each line.
    if (!insertRows(connection, insert, 18, pending))
        return false;
    std::optional<db::Recordset> keys = connection.OpenRecordset(
        QStringLiteral("SELECT Sys_GUID, Sys_PK FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale});
    if (!keys)
        return false;
    // The query returns the older lines of the sale too; take gives null for those and they are
    // skipped. Each match leaves the hash, so anything remaining is a line whose key was not
    // found, and the result is false.
    for (; !keys->eof(); keys->MoveNext()) {
        SaleLine* l = inserted.take(keys->field(0).asString());
        if (!l)
            continue;
        l->key = keys->field(1).asLong();
        l->changed = false;
    }
    return inserted.isEmpty();
}

bool writeSale(db::Connection& connection, qint64 sale, QList<SaleLine>& lines, qint64 warehouse,
               const SaleTotals& totals, const std::optional<QString>& notes)
{
    if (!writeSaleLines(connection, sale, lines, warehouse))
        return false;
    const QString now = connection.dialect().now();
    QString sql = QStringLiteral("UPDATE Venta SET Sys_TimeStamp = %1, Subtotal = ?, Impuesto1 = ?, Impuesto2 = ?, "
                                 "Impuesto3 = ?, Impuesto4 = ?, Descuento1 = ?, Descuento2 = ?")
                      .arg(now);
    QVariantList values{money(totals.subtotal), money(totals.impuestos[0]), money(totals.impuestos[1]),
                        money(totals.impuestos[2]), money(totals.impuestos[3]), money(totals.descuento1),
                        money(totals.descuento2)};
    // Without notes the stored Notas stay; an empty text, when given, replaces them. The value is
    // added before the sale key to match the placeholders.
    if (notes) {
        sql += QStringLiteral(", Notas = ?");
        values << *notes;
    }
    sql += QStringLiteral(" WHERE Sys_PK = ?");
    values << sale;
    // An UPDATE that matches no row still succeeds, so the count is what shows that the sale
    // exists.
    qint64 matched = 0;
    if (!connection.Execute(sql, values, &matched))
        return false;
    return matched == 1;
}

} // namespace rulecore::detail
