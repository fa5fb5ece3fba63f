/*
 * Checks how keepColumnsInView shares out a table's width when its columns ask for more than the
 * viewport has. Both tests build the same narrow three-column grid and differ in word wrap: with
 * it the flexible column must keep its longest word whole, without it the column may shrink as far
 * as its header. Widths are measured from the fonts in use, so no pixel size of a text is assumed.
 */
#include "framework/widgets/ColumnFit.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// An account's grid in a narrow panel: quantity, description, amount, the
// description the column that gives room first.
struct Account
{
    explicit Account(bool wraps)
    {
        grid.setColumnCount(3);
        grid.setHorizontalHeaderLabels({QStringLiteral("Cant"), QString::fromUtf8("Descripción"), QStringLiteral("Importe")});
        grid.verticalHeader()->hide();
        grid.setWordWrap(wraps);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setColumnWidth(0, 40);
        grid.setColumnWidth(1, 300);
        grid.setColumnWidth(2, 160);
        // Room for the longest word's column only where the amount gives
        // some of its width.
        grid.resize(40 + 160 + word() - 5 + 2 * grid.frameWidth(), 200);
    }
    int header() const
    {
        return grid.horizontalHeader()->fontMetrics().horizontalAdvance(QString::fromUtf8("Descripción"));
    }
    // With the other columns at 40 and 160, the viewport leaves the description 5 pixels less than
    // this word. Showing it with 9 pixels of margin therefore takes at least 14 from the other
    // columns.
    int word() const { return grid.fontMetrics().horizontalAdvance(QStringLiteral("Desengrasantemultiusos")); }
    void fill()
    {
        grid.setRowCount(2);
        grid.setItem(0, 1, new QTableWidgetItem(QStringLiteral("Agua de la casa")));
        grid.setItem(1, 1, new QTableWidgetItem(QStringLiteral("Un Desengrasantemultiusos")));
    }

    QTableWidget grid;
};

TEST(ColumnFitTest, AWrappingListsFlexibleColumnKeepsItsLongestWordAsTheListIsFilled)
{
    Account a(true);
    // Without this gap the two limits, header and word, could not be told apart by the widths
    // below.
    ASSERT_GT(a.word(), a.header() + 40) << "the word is wider than the header";
    widgets::keepColumnsInView(&a.grid, 1);
    a.grid.show();
    QApplication::processEvents();
    EXPECT_LT(a.grid.columnWidth(1), a.word()) << "empty, the column gives room down to its header";
    // Filled only after the columns were fitted, so the widths must follow the new rows without
    // another call.
    a.fill();
    QApplication::processEvents();
    EXPECT_GE(a.grid.columnWidth(1), a.word() + 9) << "the longest word reads whole, with the cell's margins";
    EXPECT_LT(a.grid.columnWidth(2), 160) << "the amount gave the rest";
    EXPECT_LE(a.grid.columnWidth(0) + a.grid.columnWidth(1) + a.grid.columnWidth(2), a.grid.viewport()->width());
}

TEST(ColumnFitTest, AListThatDoesNotWrapGivesItsFlexibleColumnDownToItsHeader)
{
    Account a(false);
    a.fill();
    widgets::keepColumnsInView(&a.grid, 1);
    a.grid.show();
    QApplication::processEvents();
    EXPECT_LT(a.grid.columnWidth(1), a.word());
    EXPECT_GE(a.grid.columnWidth(1), a.header());
}

} // namespace
