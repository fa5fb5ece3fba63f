#pragma once

#include "controls/fingerkit/OrderLine.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace fingerkit::modif {

// The rules shared by the dialogs that attach products to an order line
// (variable-recipe composition and extra ingredients): the price level in
// use, the amounts of one unit of a chosen product and the lines of the
// chosen-product list.

// The price level: the customer's level, or with 6 ("the consumption
// centre's") the centre's; anything outside 1 to 5 gives 1.
qint16 NPrecioEnUso(qint16 precioCliente, qint16 precioCConsumo);

// One unit of a product at unit price `precio`: PrecioU is the price times
// the product's factor, rounded to the money decimals; the four taxes are
// levied on it once (the first two on the subtotal, the last two on the
// subtotal plus the first two), each rounded. A tax text is read as the
// order-entry pricing reads it ("16%|11%": ordinary and border zone; one
// rate without "|" for both). A null factor counts as 0.
tImporteAB ImporteProducto(Currency precio, const QVariant& factor, const std::array<QVariant, 4>& impuestos,
                           bool frontera);

// An amount as the labels and lines of these dialogs show it: "$ #,#.00".
QString importeTexto(Currency value);

// The marker that keeps a summary line of the list from being chosen.
inline const QString kDisabledMarker = QStringLiteral("@ENABLED=FALSE");

// One chosen-product line: "q X description = " in 25 characters and the
// amount ("$ #,#.00") right-aligned in 10 when the amount is above 0,
// otherwise "q X description" in 35.
QString TextoRenglon(double cantidad, const QString& descripcion, Currency importe);
// The two summary lines under the chosen products, only for an additional
// amount above 0.
QStringList LineasResumen(Currency adicional);
// True for a line the quantity and removal buttons may act on.
bool RenglonSeleccionable(const QString& linea);

} // namespace fingerkit::modif
