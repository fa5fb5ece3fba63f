#pragma once

#include "framework/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace menuworks::stock {

// The two stock documents the back office records: goods received into a
// warehouse, and a physical count that sets the stock to what was counted.
enum class Kind { Receipt = 1, Count = 2 };

// One unit a product is handled in and how many of its standard unit it holds.
struct Unit
{
    QString name;
    double factor = 1;
};

// The product's units, the standard one first (empty when it cannot be read).
QList<Unit> unitsOf(db::Connection& cnn, qint64 product);

// One line as a person entered it: a quantity in one of the product's units
// and, on a receipt, the cost of one of those units.
struct Line
{
    qint64 product = 0;
    QString unit;
    double quantity = 0;
    Currency unitCost;
};

struct Outcome
{
    bool ok = false;
    QString error;       // why nothing was recorded
    qint64 movement = 0; // the Cardex row; 0 when a count changed nothing
};

// Records the document as one stock movement, in one transaction: a
// receipt adds each quantity (in the standard unit) valued at its cost and
// makes that cost the product's last cost; a count moves each product's
// stock in the warehouse by the difference to what was counted, read in
// the same transaction. Lines are checked first: a product, a unit of it, a
// quantity above 0 (a count may be 0) and a cost not below 0.
Outcome record(db::Connection& cnn, Kind kind, qint64 warehouse, const QList<Line>& lines, const QString& notes,
               const QDateTime& when, int moneyDecimals = 2);

// "Entrada de almacén" or "Inventario físico".
QString title(Kind kind);

} // namespace menuworks::stock
