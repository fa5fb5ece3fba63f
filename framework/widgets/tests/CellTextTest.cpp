#include "framework/widgets/CellText.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// One cell of a table drawn at a width, as a picture of the table's
// viewport.
QImage drawn(QTableWidget& table, int width)
{
    table.setColumnWidth(0, width);
    table.resize(width + 100, 100);
    table.show();
    QApplication::processEvents();
    return table.viewport()->grab().toImage();
}

// Whether the text's own stretch of the cell (its width across, the row's
// height down) shows the same pixels in both pictures: the text is drawn
// whole in both, or cut in the same way.
bool sameText(const QImage& a, const QImage& b, int textWidth, int rowHeight)
{
    for (int y = 0; y < rowHeight - 2; ++y)
        for (int x = 0; x < textWidth; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Measured, not assumed: a cell as wide as cellWidthFor gives draws its
// text exactly as a cell with room to spare does, and a pixel less cuts it
// (elided, or broken onto a second line), with and without the grid,
// wrapping or not. So the screen check and the widgets that size columns
// ask for that width, no more and no less.
TEST(CellText, ACellAsWideAsTheRuleGivesDrawsItsTextWholeAndAPixelLessCutsIt)
{
    const struct
    {
        bool grid;
        bool wrap;
        const char* text;
    } cases[] = {
        {false, false, "Enchiladas"},       {false, true, "Agua embotellada"}, {true, false, "$ 88,740.00"},
        {true, true, "Agua embotellada"},   {true, false, "Refresco de cola"}, {false, false, "$ 1,234.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.grid ? " with grid" : "") + (c.wrap ? " wrapping" : ""));
        QTableWidget table(1, 1);
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.setFrameShape(QFrame::NoFrame);
        table.setShowGrid(c.grid);
        table.setWordWrap(c.wrap);
        const QString text = QString::fromUtf8(c.text);
        table.setItem(0, 0, new QTableWidgetItem(text));
        table.setRowHeight(0, 48);
        const int textWidth = widgets::textWidth(table.fontMetrics(), text);
        const int width = widgets::cellWidthFor(&table, table.fontMetrics(), text);
        EXPECT_EQ(width - textWidth, c.grid ? 7 : 6);
        const QImage roomy = drawn(table, width + 40);
        // The cell the view places is its column less the grid line, and
        // leaves the padding to its text.
        drawn(table, width);
        EXPECT_EQ(table.visualRect(table.model()->index(0, 0)).width() - widgets::cellTextPadding(&table), textWidth);
        EXPECT_TRUE(sameText(drawn(table, width), roomy, textWidth, 48)) << "cut at " << width << " px";
        EXPECT_FALSE(sameText(drawn(table, width - 1), roomy, textWidth, 48)) << "whole at " << width - 1 << " px";
    }
}

} // namespace
