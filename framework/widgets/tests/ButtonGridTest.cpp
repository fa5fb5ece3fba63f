/*
 * Checks a grid of buttons addressed either by row and column or by one running index, both
 * counted from 1. The tests click real buttons and read the signal, address places outside the
 * grid, and reshape a filled grid to see which keys stay.
 */
#include "framework/widgets/ButtonGrid.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using widgets::ButtonGrid;

namespace {

TEST(ButtonGrid, ATapReportsTheIndexInRowOrderAndTheTag)
{
    ButtonGrid grid(4, 3);
    grid.resize(300, 400);
    grid.show();
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            grid.setKey(r, c, QStringLiteral("k%1%2").arg(r).arg(c));
    QSignalSpy clicks(&grid, &ButtonGrid::ButtonClick);

    struct Tap { int row, column, index; const char* tag; };
    // The index runs along the rows: in three columns, row 4 column 2 is 3 * 3 + 2 = 11.
    const Tap taps[] = {{1, 1, 1, "k11"}, {1, 3, 3, "k13"}, {2, 1, 4, "k21"}, {4, 2, 11, "k42"}};
    for (const Tap& t : taps) {
        ASSERT_NE(grid.button(t.row, t.column), nullptr);
        QTest::mouseClick(grid.button(t.row, t.column), Qt::LeftButton);
        ASSERT_FALSE(clicks.isEmpty());
        // Taking each signal off the spy lets the last check prove that no tap reported twice.
        const QList<QVariant> args = clicks.takeFirst();
        EXPECT_EQ(args[0].toInt(), t.index) << t.tag;
        EXPECT_EQ(args[1].toString(), QString::fromUtf8(t.tag));
    }
    EXPECT_TRUE(clicks.isEmpty());
}

TEST(ButtonGrid, OutsideTheGridNothingIsAddressed)
{
    ButtonGrid grid(1, 5);
    // Just before and just past each edge, plus a negative pair.
    const int outside[][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 6}, {-1, -1}};
    for (const auto& rc : outside) {
        EXPECT_EQ(grid.button(rc[0], rc[1]), nullptr);
        grid.setCaption(rc[0], rc[1], QStringLiteral("x"));  // must not land on any button
        EXPECT_EQ(grid.caption(rc[0], rc[1]), QString());
    }
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid.caption(1, c), QString());
    EXPECT_EQ(grid.buttonAt(6), nullptr);
    EXPECT_EQ(grid.buttonAt(5), grid.button(1, 5));
}

TEST(ButtonGrid, AnAmpersandShowsAsItselfAndIsSentAsItself)
{
    ButtonGrid grid(1, 2);
    grid.setKey(1, 1, QStringLiteral("&"));
    grid.setKey(1, 2, QStringLiteral("A"));
    EXPECT_EQ(grid.caption(1, 1), QStringLiteral("&&"));  // drawn as one "&"
    EXPECT_EQ(grid.tag(1, 1), QStringLiteral("&"));
    EXPECT_EQ(grid.caption(1, 2), QStringLiteral("A"));
}

TEST(ButtonGrid, ReshapingKeepsKeysInRowOrder)
{
    ButtonGrid grid(3, 9);
    for (int k = 1; k <= 27; ++k)
        grid.buttonAt(k)->setTag(QString::number(k));
    // Key 4 moves from row 1 column 4 to row 2 column 1, as its running index stays 4.
    grid.setShape(9, 3);
    EXPECT_EQ(grid.count(), 27);
    EXPECT_EQ(grid.tag(1, 3), QStringLiteral("3"));
    EXPECT_EQ(grid.tag(2, 1), QStringLiteral("4"));
    EXPECT_EQ(grid.tag(9, 3), QStringLiteral("27"));
    // Shrinking keeps the first four keys and drops the rest.
    grid.setShape(2, 2);
    EXPECT_EQ(grid.count(), 4);
    EXPECT_EQ(grid.tag(2, 2), QStringLiteral("4"));
}

} // namespace
