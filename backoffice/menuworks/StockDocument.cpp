/*
 * Turns entered lines into a single stock movement, in two passes. The first checks each line
 * against the units from unitsOf and converts it to the standard unit, without writing anything.
 * The second opens a transaction, builds the movement rows, applies them through LBInventario and,
 * for a receipt, updates last costs. Failures leave through refused, so ok becomes true only after
 * the commit.
 */
#include "backoffice/menuworks/StockDocument.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/stockrules/LBInventario.h"

#include <QUuid>

namespace menuworks::stock {

// Gives the standard unit a factor of 1 and then adds units B to E in that order. The factors in
// this list are always above 0, which record relies on when it divides by them.
QList<Unit> unitsOf(db::Connection& cnn, qint64 product)
{
    QList<Unit> units;
    auto rs = cnn.OpenRecordset(QStringLiteral("SELECT Unidad, UnidadB, FactorB, UnidadC, FactorC, UnidadD, FactorD, "
                                               "UnidadE, FactorE FROM Producto WHERE Sys_PK = ?"),
                                {product});
    if (!rs || rs->eof())
        return units;
    const QString standard = rs->field(QStringLiteral("Unidad")).asString().trimmed();
    if (!standard.isEmpty())
        units << Unit{standard, 1};
    for (const char* letter : {"B", "C", "D", "E"}) {
        const QString name = rs->field(QStringLiteral("Unidad") + QLatin1String(letter)).asString().trimmed();
        const double factor = rs->field(QStringLiteral("Factor") + QLatin1String(letter)).asDouble();
        // Names are compared without regard to case and the first one wins: with "Kg" as the
        // standard unit, a UnidadB of "KG" is dropped whatever its factor, so a name leads to one
        // factor only.
        const bool known = std::any_of(units.cbegin(), units.cend(), [&](const Unit& u) {
            return u.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!name.isEmpty() && factor > 0 && !known)
            units << Unit{name, factor};
    }
    return units;
}

QString title(Kind kind)
{
    return kind == Kind::Receipt ? QStringLiteral("Entrada de almacén") : QStringLiteral("Inventario físico");
}

namespace {

Outcome refused(const QString& why)
{
    Outcome o;
    o.error = why;
    return o;
}

} // namespace

Outcome record(db::Connection& cnn, Kind kind, qint64 warehouse, const QList<Line>& lines, const QString& notes,
               const QDateTime& when, int moneyDecimals)
{
    if (warehouse <= 0)
        return refused(QStringLiteral("Seleccione el almacén."));
    if (lines.isEmpty())
        return refused(QStringLiteral("Agregue al menos un producto."));
    // A line that passed the checks, with its amounts already converted, so the second pass needs
    // neither the entered unit nor its factor.
    struct Checked
    {
        qint64 product;
        stockrules::Quantity quantity; // in the standard unit
        Currency amount;
        Currency standardCost;
    };
    QList<Checked> checked;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const QString row = QStringLiteral("Renglón %1: ").arg(i + 1);
        if (line.product <= 0)
            return refused(row + QStringLiteral("seleccione el producto."));
        const QList<Unit> units = unitsOf(cnn, line.product);
        // Also finds nothing when the product could not be read, because unitsOf then returns an
        // empty list.
        const auto unit = std::find_if(units.cbegin(), units.cend(), [&](const Unit& u) {
            return u.name.compare(line.unit.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (unit == units.cend())
            return refused(row + QStringLiteral("seleccione una unidad del producto."));
        if (line.quantity < 0 || (kind == Kind::Receipt && line.quantity == 0))
            return refused(row + (kind == Kind::Receipt ? QStringLiteral("la cantidad debe ser mayor que cero.")
                                                        : QStringLiteral("la cantidad no puede ser negativa.")));
        if (line.unitCost < Currency())
            return refused(row + QStringLiteral("el costo no puede ser negativo."));
        // Quantity and cost convert in opposite directions. Receiving 3 boxes of 12 pieces at 60 a
        // box gives 36 pieces, an amount of 3 * 60 = 180 and a standard cost of 60 / 12 = 5. The
        // amount uses the entered quantity, since the cost is per entered unit, and only the
        // amount is rounded to moneyDecimals here.
        const stockrules::Quantity quantity =
            stockrules::Quantity::fromDouble(line.quantity) * stockrules::Quantity::fromDouble(unit->factor);
        const Currency amount = Currency::fromDouble(line.unitCost.toDouble() * line.quantity).round(moneyDecimals);
        const Currency standardCost = Currency::fromDouble(line.unitCost.toDouble() / unit->factor);
        checked << Checked{line.product, quantity, amount, standardCost};
    }

    // Opened once every line has passed, so a refused line never starts a transaction.
    db::Transaction tx(cnn);
    if (!tx.ok())
        return refused(cnn.lastErrorText());
    stockrules::LBInventario inventory;
    inventory.SetObjects(&cnn);
    inventory.SetDecimales(moneyDecimals);
    stockrules::Movimiento movement;
    movement.descripcion = notes.trimmed().isEmpty() ? title(kind) : title(kind) + QStringLiteral(": ") + notes.trimmed();
    movement.fecha = when;
    movement.guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    for (const Checked& c : checked) {
        stockrules::RenglonMovimiento line;
        line.producto = c.product;
        line.almacen = warehouse;
        if (kind == Kind::Receipt) {
            line.entrada = c.quantity;
            line.cargos = c.amount;
        } else {
            const std::optional<stockrules::Quantity> current = inventory.Existencia(c.product, warehouse);
            if (!current)
                return refused(inventory.LastErrDescrip);
            // A count is recorded as the change that leads to it: 8 counted against a stock of 10
            // gives -2, written as a salida of 2; against a stock of 5 it gives an entrada of 3.
            // Equal figures add no row.
            const stockrules::Quantity difference = c.quantity - *current;
            if (difference.isZero())
                continue;
            if (difference.isPositive())
                line.entrada = difference;
            else
                line.salida = stockrules::Quantity() - difference;
        }
        movement.renglones << line;
    }
    Outcome outcome;
    // A count that matches the stock everywhere has no rows to apply; it still succeeds, with
    // movement left at 0.
    if (!movement.renglones.isEmpty()) {
        if (inventory.AplicarMovimiento(movement, false) != stockrules::LBInventario::Aplicado)
            return refused(inventory.LastErrDescrip);
        outcome.movement = movement.Sys_PK;
    }
    // A cost of zero leaves the product's last cost as it was. When a product appears on several
    // lines, the last one with a cost above zero stays.
    if (kind == Kind::Receipt)
        for (const Checked& c : checked)
            if (c.standardCost > Currency()
                && !cnn.Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = ? WHERE Sys_PK = ?"),
                                {QVariant::fromValue(c.standardCost), c.product}))
                return refused(cnn.lastErrorText());
    if (!tx.commit())
        return refused(cnn.lastErrorText());
    outcome.ok = true;
    return outcome;
}

} // namespace menuworks::stock
