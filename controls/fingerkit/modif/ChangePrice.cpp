/*
 * Does the arithmetic of a price change for one unit and keeps no state of its own. calcularCambio
 * takes the first discount off the price and the second off what is left, and gives up at the
 * first step that yields no value. The net price can then go to impuestosUnitarios, whose tax
 * record precioConImpuestos adds up. The decimals for rounding are read from the LibraryContext
 * singleton at each call.
 */
#include "controls/fingerkit/modif/ChangePrice.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/Pricing.h"
#include "controls/fingerkit/mdlCtr.h"

#include <cmath>

namespace fingerkit::modif {

namespace {

int moneyDecimals()
{
    return LibraryContext::instance().moneyDecimals();
}

} // namespace

bool porcentajeValido(double percentage)
{
    return std::isfinite(percentage) && percentage >= 0 && percentage <= 100;
}

std::optional<Currency> montoDescuento(Currency base, double percentage)
{
    if (!porcentajeValido(percentage))
        return std::nullopt;
    if (percentage <= 0)
        return Currency();
    return roundDouble(AmountConversionA(base.toDouble(), percentage), moneyDecimals());
}

double porcentajeDe(Currency base, Currency discount)
{
    if (base <= Currency() || discount <= Currency())
        return 0;
    const double percentage = 100 - AmountConversionB(base.toDouble(), discount.toDouble());
    // Shown with two decimals, as the percentage fields take them.
    return std::round(percentage * 100) / 100;
}

std::optional<PriceChangeAmounts> calcularCambio(const PriceChange& change)
{
    const auto d1 = montoDescuento(change.precio, change.porcentaje1);
    if (!d1)
        return std::nullopt;
    // With a price of 200 and discounts of 10 and 5, d1 is 20, the rest 180, d2 9 and the net 171,
    // not the 170 that 15 percent at once would give.
    const auto rest = Currency::checkedSub(change.precio, *d1);
    if (!rest)
        return std::nullopt;
    const auto d2 = montoDescuento(*rest, change.porcentaje2);
    if (!d2)
        return std::nullopt;
    const auto net = Currency::checkedSub(*rest, *d2);
    if (!net || *net < Currency())
        return std::nullopt;
    return PriceChangeAmounts{*d1, *d2, *net};
}

tImporteAB impuestosUnitarios(Currency netPrice, const UnitQuote& quote)
{
    // Calling an empty std::function throws, so a missing quote gets the same record as a zero
    // price.
    if (netPrice == Currency() || !quote) {
        tImporteAB none;
        none.Cantidad = 1;
        return none;
    }
    return quote(netPrice);
}

std::optional<Currency> precioConImpuestos(Currency netPrice, const tImporteAB& taxes)
{
    std::optional<Currency> sum = netPrice;
    for (const Currency tax : {taxes.I1, taxes.I2, taxes.I3, taxes.I4})
        if (sum)
            sum = Currency::checkedAdd(*sum, tax);
    if (!sum)
        return std::nullopt;
    return roundDouble(sum->toDouble(), moneyDecimals());
}

} // namespace fingerkit::modif
