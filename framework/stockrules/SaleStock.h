#pragma once

#include "framework/stockrules/Quantity.h"

#include <QString>

#include <optional>

namespace db { class Connection; }

namespace stockrules {

// What an order may take of a product sold in a consumption centre.
//
// Rules:
// - Only a stocked article limits what is ordered: a product of the stocked
//   kind (Producto.ITipo 2) that is not a recipe (IClase 2, made to order
//   from its ingredients). Products kept out of stock (ITipo 1) and recipes
//   may be ordered in any quantity.
// - The stock is the product's in the centre's warehouse (CConsumo.IAlmacen),
//   the one its sale lines take it from; no row there is no stock. A centre
//   without a warehouse limits nothing.
// - Workstations that sell without stock moves do not ask (the caller
//   knows its setting).
struct SaleStock
{
    QString descripcion;
    bool limitada = false;  // a stocked article in a centre with a warehouse
    Quantity existencia;    // the warehouse's stock, when limitada
};

// The product's stock for the centre (see the rules); nothing when the
// product does not exist or the query fails.
std::optional<SaleStock> existenciaParaVenta(db::Connection& connection, qint64 producto, qint64 cconsumo);

// Why `pedida` units of the product cannot be ordered: a quantity not above
// 0, or one beyond the stock of a stocked article. Empty when they can.
QString rechazoDeCantidad(const SaleStock& stock, double pedida);

} // namespace stockrules
