#pragma once

#include "framework/schema/Schema.h"

namespace testing_support {

// A copy of `base` with `count` more tables shaped like the suite's own
// (system columns, texts, amounts, a reference with its index, a unique
// code), to measure the database fixture at the size the suite will reach.
// Only benchmarks and the fixture's own tests use it: the tables never join
// the suite's schema.
schema::Schema withExtraTables(const schema::Schema& base, int count);

} // namespace testing_support
