#pragma once

#include "framework/core/Currency.h"

#include <QtGlobal>

#include <array>

namespace salesrules {

// What the sales rules were told about one price: the levels it was chosen
// from, the five prices and the quantity limits between them, the customer's
// discount and the currency it is in. Whoever prices a product fills it; an
// order line only keeps a copy and hands it back, so that the line can be
// priced again later exactly as it was the first time.
struct PriceInfo
{
    qint16 customerLevel = 0;
    qint16 consumptionCentreLevel = 0;
    std::array<Currency, 5> prices{};          // prices 1 to 5
    std::array<double, 4> quantityLimits{};    // limits 2 to 5
    bool quantityLimitsInUse = false;
    double customerDiscount = 0;
    double exchangeRate = 0;
    qint32 currencyKey = 0;
    qint32 customerTypeKey = 0;
    qint32 productLineKey = 0;

    friend bool operator==(const PriceInfo&, const PriceInfo&) = default;
};

// True when every field holds its initial value.
bool isEmpty(const PriceInfo& info);

} // namespace salesrules
