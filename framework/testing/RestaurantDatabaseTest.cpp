/*
 * Adds the sample restaurant on top of the base fixture's database, as a fatal failure when it
 * cannot load.
 */
#include "framework/testing/RestaurantDatabaseTest.h"

#include "framework/entities/SampleRestaurant.h"

namespace testing_support {

void RestaurantDatabaseTest::SetUp()
{
    DatabaseTest::SetUp();
    // A fatal assertion leaves only the function it stands in, so the base's failure has to be
    // asked for here.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(entities::loadSampleRestaurant(cnn())) << "sample restaurant: " << cnn().lastErrorText().toStdString();
}

} // namespace testing_support
