#include "framework/widgets/TwipsPlace.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Where a control placed in twips ends in pixels: the pixel nearest to the
// edge's twips, whatever its left and width each round to.
TEST(TwipsPlaceTest, EachEdgeLiesOnThePixelNearestItsTwips)
{
    const struct
    {
        const char* what;
        double left, top, width, height;
        QRect pixels;
    } cases[] = {
        {"whole pixels", 150, 300, 1500, 750, QRect(10, 20, 100, 50)},
        // 8 twips round up to 1 px and 985 to 66, but the edge at 993 twips
        // is at 66.2 px: 65 px wide, not 66.
        {"left and width both rounding up", 8, 8, 985, 985, QRect(1, 1, 65, 65)},
        // 7 twips round down to 0 and 22 down to 1, the edge at 29 up to 2.
        {"left and width both rounding down", 7, 7, 22, 22, QRect(0, 0, 2, 2)},
        {"a fraction of a twip", 149.6, 0, 1500.2, 15, QRect(10, 0, 100, 1)},
        {"no width", 300, 300, 0, 0, QRect(20, 20, 0, 0)},
        {"a negative width", 300, 300, -450, -450, QRect(20, 20, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(widgets::twipsRect(c.left, c.top, c.width, c.height), c.pixels);
    }
}

// Every control that ends where its parent ends in twips ends there in
// pixels, and two placed edge to edge meet with neither gap nor overlap:
// a sweep over the lefts and widths of a pixel and more.
TEST(TwipsPlaceTest, ControlsPlacedEdgeToEdgeInTwipsMeetAndStayInsideTheirParent)
{
    for (int left = 0; left <= 45; ++left) {
        for (int width = 0; width <= 90; ++width) {
            SCOPED_TRACE(testing::Message() << "left " << left << ", width " << width);
            const QRect parent = widgets::twipsRect(0, 0, left + width, left + width);
            const QRect child = widgets::twipsRect(left, left, width, width);
            const QRect next = widgets::twipsRect(left + width, 0, 60, 60);
            EXPECT_TRUE(parent.contains(child) || child.isEmpty());
            EXPECT_EQ(child.x() + child.width(), parent.width());
            EXPECT_EQ(next.x(), child.x() + child.width());
            if (testing::Test::HasFailure())
                return;
        }
    }
}

TEST(TwipsPlaceTest, PlacingAControlSetsItsGeometry)
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    widgets::placeTwips(child, 8, 8, 985, 985);
    EXPECT_EQ(child->geometry(), QRect(1, 1, 65, 65));
}

} // namespace
