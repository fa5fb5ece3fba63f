#pragma once

#include "controls/fingerkit/OrderLine.h"

#include <functional>
#include <optional>

namespace fingerkit::modif {

// The arithmetic of changing a line's unit price: a price and up to two
// discount percentages in cascade, the second on what the first leaves.
// Amounts are per unit and rounded half to even to the library's money
// decimals.
struct PriceChange
{
    Currency precio;
    double porcentaje1 = 0;
    double porcentaje2 = 0;
};

struct PriceChangeAmounts
{
    Currency descuento1;
    Currency descuento2;
    Currency neto;
};

// A percentage the user may give: 0 to 100.
bool porcentajeValido(double percentage);

// The discount amount of a percentage of a base (0 for a percentage not
// above 0); nullopt when it cannot be worked out.
std::optional<Currency> montoDescuento(Currency base, double percentage);
// The percentage a discount amount is of a base, the inverse of
// montoDescuento; 0 for a base or a discount not above 0.
double porcentajeDe(Currency base, Currency discount);

// The two discount amounts, always from the price given, and the net price.
// nullopt for a percentage outside 0 to 100, an amount that cannot be
// worked out, or a negative net price.
std::optional<PriceChangeAmounts> calcularCambio(const PriceChange& change);

// The taxes of one unit at a net price. A net price of 0 is a real price:
// its taxes are 0 and nothing is asked. `quote` prices one unit of the line
// at a base price other than 0.
using UnitQuote = std::function<tImporteAB(Currency netPrice)>;
tImporteAB impuestosUnitarios(Currency netPrice, const UnitQuote& quote);

// The net price plus the four taxes of a record, rounded; nullopt on
// overflow.
std::optional<Currency> precioConImpuestos(Currency netPrice, const tImporteAB& taxes);

} // namespace fingerkit::modif
