#pragma once

// What the table screen's source files share: the account panel's design
// measures.

#include "pos/shared/tables/TableServiceState.h"

namespace pos::tablescreen {

// The account panel's measures, in twips.
inline constexpr tableservice::MedidasCuenta kMedidasCuenta{495, 300, 1700, 700, 1700};

} // namespace pos::tablescreen
