#pragma once

#include "framework/testing/TestDatabase.h"

namespace testing_support {

// Base of the database tests that need a restaurant: the small seed, then
// the sample restaurant (framework/entities/SampleRestaurant.cpp lists its
// rows and keys), loaded with plain inserts. Tests that need no restaurant
// keep DatabaseTest and its small seed. Fixtures derived from it end in
// "DbTest" as every database fixture does.
class RestaurantDatabaseTest : public DatabaseTest
{
protected:
    void SetUp() override;
};

} // namespace testing_support
