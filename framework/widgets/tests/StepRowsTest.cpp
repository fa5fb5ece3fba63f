#include "framework/widgets/TouchStyle.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A grid of three rows as an order's lines stand in a short panel: the
// middle one (a dish with every side written under it) is four times as
// high as the grid shows.
struct TallRowGrid
{
    static constexpr int kTall = 1;

    TallRowGrid()
    {
        grid.setColumnCount(1);
        grid.setRowCount(3);
        grid.horizontalHeader()->hide();
        grid.verticalHeader()->hide();
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int r = 0; r < 3; ++r)
            grid.setItem(r, 0, new QTableWidgetItem(QStringLiteral("Línea %1").arg(r + 1)));
        grid.resize(240, 160);
        grid.show();
        grid.setRowHeight(0, 50);
        grid.setRowHeight(kTall, 4 * grid.viewport()->height());
        grid.setRowHeight(2, 50);
        QApplication::processEvents();
    }

    // What the grid's own arrow key does, as the screens send it.
    void arrow(bool down)
    {
        const int key = down ? Qt::Key_Down : Qt::Key_Up;
        widgets::stepRows(&grid, down, [this, key] {
            ++moves;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&grid, &press);
        });
        QApplication::processEvents();
    }

    // Marks the pixel lines of the tall row the grid shows now.
    void look()
    {
        const QRect row = grid.visualRect(grid.model()->index(kTall, 0));
        const QRect shown = row.intersected(grid.viewport()->rect());
        seen.resize(static_cast<size_t>(row.height()), false);
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            seen[static_cast<size_t>(y - row.top())] = true;
    }
    long unread() const { return std::count(seen.begin(), seen.end(), false); }
    bool footShown() const
    {
        return grid.viewport()->rect().contains(grid.visualRect(grid.model()->index(kTall, 0)).bottomLeft());
    }
    bool wholeRowShown(int r) const
    {
        return grid.viewport()->rect().contains(grid.visualRect(grid.model()->index(r, 0)));
    }

    QTableWidget grid;
    std::vector<bool> seen;
    int moves = 0;
};

// Down from the row above, the tall row comes on top of the grid; each
// arrow then slides it on by the grid's height less a line, and only once
// its last line was shown does the next arrow go on to the row below,
// shown whole. Up from the tall row's foot, the same the other way.
TEST(StepRowsTest, AnArrowSlidesThroughARowTallerThanItsGridBeforeSteppingToTheNext)
{
    const struct
    {
        const char* way;
        bool down;
        int to;  // the row the arrows end on
    } cases[] = {
        {"down from the row above", true, 2},
        {"up from the row's foot", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        TallRowGrid g;
        g.grid.setCurrentCell(0, 0);
        g.arrow(true);
        ASSERT_EQ(g.grid.currentRow(), TallRowGrid::kTall);
        ASSERT_EQ(g.moves, 1);
        if (!c.down) {
            // Read down to the row's foot first.
            for (int i = 0; i < 12 && !g.footShown(); ++i)
                g.arrow(true);
            ASSERT_EQ(g.grid.currentRow(), TallRowGrid::kTall);
            ASSERT_EQ(g.moves, 1);
        }
        g.look();
        // Four grids high, less a line kept each time: five arrows at most
        // before the row is read, and one more goes on.
        int arrows = 0;
        while (g.grid.currentRow() == TallRowGrid::kTall && arrows < 12) {
            g.arrow(c.down);
            ++arrows;
            if (g.grid.currentRow() == TallRowGrid::kTall) {
                g.look();
                EXPECT_EQ(g.moves, 1) << "the arrow went on while the row was not read";
            }
        }
        EXPECT_EQ(g.unread(), 0) << "pixel lines of the tall row never shown";
        EXPECT_GE(arrows, 4) << "the row was passed in fewer slides than it is grids high";
        EXPECT_LE(arrows, 6);
        EXPECT_EQ(g.grid.currentRow(), c.to);
        EXPECT_EQ(g.moves, 2);
        EXPECT_TRUE(g.wholeRowShown(c.to)) << "the row after the tall one is not shown whole";
    }
}

// A row no taller than the grid: each arrow goes straight on to the next.
TEST(StepRowsTest, AnArrowOverRowsThatFitGoesStraightToTheNext)
{
    TallRowGrid g;
    g.grid.setRowHeight(TallRowGrid::kTall, 50);
    g.grid.setCurrentCell(0, 0);
    g.arrow(true);
    g.arrow(true);
    EXPECT_EQ(g.grid.currentRow(), 2);
    EXPECT_EQ(g.moves, 2);
    g.arrow(false);
    EXPECT_EQ(g.grid.currentRow(), 1);
    EXPECT_EQ(g.moves, 3);
}

} // namespace
