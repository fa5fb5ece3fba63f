#pragma once

#include "framework/core/Currency.h"

#include <QtGlobal>

#include <optional>

namespace fingerkit {

// Rounds half to even to `decimals`: 2.125 to two decimals is 2.12, 2.375
// is 2.38. Four decimals or more leave the amount as it is; fewer than none
// count as none. nullopt when the rounded amount falls outside the range of
// a Currency (only possible within half a unit of either end).
std::optional<Currency> checkedRound(Currency value, int decimals);

// The same to the library's money decimals (LibraryContext).
std::optional<Currency> roundMoney(Currency value);

} // namespace fingerkit
