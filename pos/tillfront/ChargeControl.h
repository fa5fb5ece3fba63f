#pragma once

#include "framework/core/Currency.h"

#include <QtGlobal>

class QWidget;
namespace fingerkit { class ctrCobro; }
namespace pos { struct OtherPayment; }

namespace tillfront {

class CashierShell;

// The cashier program's screens charge a sale through the payment control
// the same way: set up with the program's money settings, and after a paid
// sale the change is shown and the drawer is checked for a partial cash
// drop.

// Sets the payment control up for a sale and its total (default currency,
// default customer, income category, a new payment reference, decimals,
// money format, card switch). The change of the sale charged before stops
// being shown: a new payment begins.
void configurarCobro(fingerkit::ctrCobro& control, CashierShell& shell, qint64 sale, Currency total);

// The other form of payment chosen in the control, as the payment routine
// takes it.
pos::OtherPayment otraFormaElegida(const fingerkit::ctrCobro& control);

// After a sale was paid in cash: the change to hand over is shown on the
// screen that holds the control ("lblCambioCobro", at its foot, above
// whatever the screen shows) and in the main window's status bar, until the
// next payment is set up.
void mostrarCambio(fingerkit::ctrCobro& control, CashierShell& shell, Currency change);

// After a sale was paid: when the drawer now holds enough for a partial cash
// drop, the drop is recorded and its receipt printed.
void evaluarRecoleccion(CashierShell& shell, QWidget* parent);

} // namespace tillfront
