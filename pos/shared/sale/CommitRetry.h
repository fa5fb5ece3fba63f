#pragma once

#include "framework/db/ConflictRetry.h"

namespace pos {

// The tills make again work another till's write undid by the database's
// one rule (framework/db/ConflictRetry.h).
namespace commitretry = db::conflictretry;

} // namespace pos
