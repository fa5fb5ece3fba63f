#pragma once

#include "framework/db/Recordset.h"

#include <optional>

namespace db { class Connection; }

namespace rulecore {

// What the pending-orders dialog shows. A pending order is neither produced
// (Status 3) nor cancelled (4).

// The sales with pending orders: Sys_PK, Fecha, Referencia, NombreCliente.
std::optional<db::Recordset> cargarVentasPendientes(db::Connection& connection);

// The pending orders of a sale (key 1 or more), or of every sale and of no
// sale (0 or less): Sys_PK, DescCC, DescCP, RefVenta, by order key.
std::optional<db::Recordset> cargarOrdenesPendientes(db::Connection& connection, qint64 venta);

} // namespace rulecore
