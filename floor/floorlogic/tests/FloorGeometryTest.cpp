#include "floor/floorlogic/FloorGeometry.h"

#include <gtest/gtest.h>

using namespace floorlogic;

namespace {

TEST(FloorGeometryTest, ThePaperIsOneAndAHalfTimesAsWideAsHighAndCentred)
{
    const struct
    {
        float areaWidth, areaHeight;
        PaperRect paper;
    } cases[] = {
        {1980, 1380, {90, 90, 1800, 1200}},    // exactly the shape: the whole area less the margins
        {3180, 780, {1140, 90, 900, 600}},     // wide and low: full height, centred across
        {1380, 1980, {90, 590, 1200, 800}},    // tall: full width, centred down
        {100, 50, {90, 90, 0, 0}},             // too small for the margins: no paper, never a negative one
    };
    for (const auto& c : cases) {
        const PaperRect p = fitPaper(c.areaWidth, c.areaHeight, kPaperMarginTwips);
        EXPECT_FLOAT_EQ(p.left, c.paper.left) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_FLOAT_EQ(p.top, c.paper.top) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_FLOAT_EQ(p.width, c.paper.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_FLOAT_EQ(p.height, c.paper.height) << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST(FloorGeometryTest, ATableSitsAtItsPercentagesAndMeasuresEightPercentUnits)
{
    const struct
    {
        int x, y, w, h;
        ButtonRect rect;
    } cases[] = {
        {25, 50, 1, 1, {450, 600, 144, 96}},    // 1 x 1: 8 % each way, 1.5 times as wide as high
        {0, 0, 2, 3, {0, 0, 288, 288}},
        {-10, 110, 1, 1, {-180, 1320, 144, 96}}, // outside the paper is allowed
        {10, 10, 0, -2, {180, 120, 0, 0}},      // no size, and never a negative one
    };
    for (const auto& c : cases) {
        const ButtonRect r = tableButtonRect(c.x, c.y, c.w, c.h, 1800, 1200);
        EXPECT_DOUBLE_EQ(r.left, c.rect.left) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.top, c.rect.top) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.width, c.rect.width) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(r.height, c.rect.height) << c.w << "x" << c.h;
    }
}

TEST(FloorGeometryTest, AMovedEdgeIsStoredAsTheNearestWholePercent)
{
    const struct
    {
        double offset, extent;
        int percent;
    } cases[] = {
        {29, 100, 29},        // 0.29 x 100 is 28.999...: still 29
        {0.29 * 1733, 1733, 29},
        {0.57 * 900, 900, 57},
        {374, 1000, 37},
        {378, 1000, 38},
        {375, 1000, 38},      // halves to the even neighbour
        {365, 1000, 36},
        {-50, 1000, -5},      // left of the paper
        {1500, 1000, 150},
        {10, 0, 0},           // no paper
        {10, -5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentOfPaper(c.offset, c.extent), c.percent) << c.offset << " of " << c.extent;
}

TEST(FloorGeometryTest, DistinguishingColoursAreBgrValues)
{
    const struct
    {
        int index;
        quint32 color;
    } cases[] = {
        {1, 0x0080FFFF}, {2, 0x0080FF80}, {3, 0x000080FF}, {4, 0x00FF8080},
        {0, 0x00FFFFFF}, {5, 0x00FFFFFF}, {-1, 0x00FFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DistintivoRGB(c.index), c.color) << c.index;
}

} // namespace
