#include "pos/shared/sale/CommitRetry.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using std::chrono::milliseconds;
namespace retry = pos::commitretry;

TEST(CommitRetryTest, TheWaitBeforeEachNewTryDoublesUpToItsCeiling)
{
    const struct
    {
        int attempt;
        milliseconds bound;
    } cases[] = {
        {0, milliseconds(0)},   {1, milliseconds(0)},   {2, milliseconds(20)},  {3, milliseconds(40)},
        {4, milliseconds(80)},  {5, milliseconds(160)}, {6, milliseconds(320)}, {7, milliseconds(640)},
        {8, milliseconds(640)}, {10, milliseconds(640)}, {1000000, milliseconds(640)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempt);
        EXPECT_EQ(retry::pauseBound(c.attempt), c.bound);
    }
    // Enough tries that tills colliding on three nodes get through, and a
    // bounded wait for the person at the till: under ten seconds in all.
    EXPECT_GE(retry::Attempts, 8);
    milliseconds total{0};
    for (int attempt = 2; attempt <= retry::Attempts; ++attempt)
        total += retry::pauseBound(attempt);
    EXPECT_LT(total, milliseconds(10000));
}

TEST(CommitRetryTest, EachWaitIsDrawnAtRandomBetweenHalfItsBoundAndTheBound)
{
    EXPECT_EQ(retry::pauseBefore(1), milliseconds(0)) << "the first try starts at once";
    for (const int attempt : {2, 4, 7}) {
        SCOPED_TRACE(attempt);
        const milliseconds bound = retry::pauseBound(attempt);
        std::set<long long> seen;
        for (int i = 0; i < 200; ++i) {
            const milliseconds pause = retry::pauseBefore(attempt);
            EXPECT_GE(pause, bound / 2);
            EXPECT_LE(pause, bound);
            seen.insert(pause.count());
        }
        // Tills that collided do not all wait the same.
        EXPECT_GT(seen.size(), 3u);
    }
}

} // namespace
