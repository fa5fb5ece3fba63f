/*
 * Tests a price record against a freshly made one, field by field.
 */
#include "framework/salesrules/PriceInfo.h"

namespace salesrules {

bool isEmpty(const PriceInfo& info)
{
    // The comparison is defaulted, so fields added later are included.
    return info == PriceInfo{};
}

} // namespace salesrules
