#pragma once

#include "framework/core/Currency.h"

#include <QString>

#include <array>
#include <optional>

namespace rulecore {

// The money of one sale line.
//
// A product's tax is a text of two rates in percent, the normal one and the
// border-zone one, split by "|" ("16%|11%"); the "%" signs and blanks are
// ignored and further parts too. A text with one rate ("16") charges it in
// both zones. An empty text, or a wanted part holding no number, is no rate.
//
// The taxable base is the line amount (price × quantity, to four decimals)
// less both discounts, rounded to the amount decimals. Taxes 1 and 2 are
// levied on the base; taxes 3 and 4 on the base plus taxes 1 and 2 (still at
// four decimals). Each tax is then rounded half to even to the amount
// decimals.
std::optional<double> taxRate(const QString& text, bool borderZone);

struct LineAmounts
{
    Currency precio;
    double cantidad = 0;
    Currency descuento1;
    Currency descuento2;
};

Currency taxBase(const LineAmounts& line, int decimals);
// Rates in percent, taxes 1 to 4.
std::array<Currency, 4> lineTaxes(const LineAmounts& line, const std::array<double, 4>& rates, int decimals);

} // namespace rulecore
