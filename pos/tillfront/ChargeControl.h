#pragma once

#include "framework/core/Currency.h"

#include <QtGlobal>

class QWidget;
namespace fingerkit { class ctrCobro; }

namespace tillfront {

class CashierShell;

// The cashier program's screens charge a sale through the payment control
// the same way: set up with the program's money settings, and after a paid
// sale the drawer is checked for a partial cash drop.

// Sets the payment control up for a sale and its total (default currency,
// default customer, income category, a new payment reference, decimals,
// money format, card switch).
void configurarCobro(fingerkit::ctrCobro& control, CashierShell& shell, qint64 sale, Currency total);

// After a sale was paid: when the drawer now holds enough for a partial cash
// drop, the drop is recorded and its receipt printed.
void evaluarRecoleccion(CashierShell& shell, QWidget* parent);

} // namespace tillfront
