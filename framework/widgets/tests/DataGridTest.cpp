/*
 * Checks a read-only grid over a recordset: text and alignment of cells, column settings kept by
 * name, the current row, and exact column sums. Each test loads the same three rows, so the
 * expected texts and totals all come from tickets.
 */
#include "framework/widgets/DataGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using widgets::DataGrid;

namespace {

// The rows cover the special cases: a date with a time, one at midnight, a NULL text, and amounts
// as four-decimal strings.
db::Recordset tickets()
{
    return db::Recordset::fromRows(
        {QStringLiteral("Sys_PK"), QStringLiteral("Referencia"), QStringLiteral("Fecha"), QStringLiteral("Total")},
        {db::adInteger, db::adVarWChar, db::adDBTimeStamp, db::adCurrency},
        {{1, QStringLiteral("T-1"), QDateTime(QDate(2026, 3, 1), QTime(13, 5)), QStringLiteral("10.5000")},
         {2, QStringLiteral("T-2"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QStringLiteral("0.2500")},
         {3, QVariant(QMetaType::fromType<QString>()), QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
          QStringLiteral("100.0000")}});
}

TEST(DataGrid, ShowsOneColumnPerFieldAndTheRowsAsText)
{
    DataGrid grid;
    grid.setRecordset(tickets());
    const widgets::RecordsetModel& m = *grid.model();
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Referencia"));
    EXPECT_EQ(m.text(0, 2), QStringLiteral("01/03/2026 13:05"));
    // A time of midnight is left out, so the cell shows the date alone.
    EXPECT_EQ(m.text(1, 2), QStringLiteral("01/03/2026"));
    EXPECT_EQ(m.text(2, 1), QString());  // NULL shows blank
    // Field names are found whatever their case; an unknown one gives -1.
    EXPECT_EQ(m.column(QStringLiteral("total")), 3);
    EXPECT_EQ(m.column(QStringLiteral("nada")), -1);
    EXPECT_EQ(m.data(m.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
}

TEST(DataGrid, HidesAndSizesColumnsByNameAcrossRecordsets)
{
    DataGrid grid;
    // Set before there are any columns, so the grid has to remember the settings by name and apply
    // them when a recordset arrives. The second load checks that they outlast a replacement.
    grid.setColumnHidden(QStringLiteral("Sys_PK"));
    grid.setColumnWidth(QStringLiteral("referencia"), 150);
    grid.setRecordset(tickets());
    EXPECT_TRUE(grid.view()->isColumnHidden(0));
    EXPECT_FALSE(grid.view()->isColumnHidden(1));
    EXPECT_EQ(grid.view()->columnWidth(1), 150);
    grid.setRecordset(tickets());
    EXPECT_TRUE(grid.view()->isColumnHidden(0));
}

TEST(DataGrid, FollowsTheCurrentRowAndReadsItsFields)
{
    DataGrid grid;
    grid.setColumnHidden(QStringLiteral("Sys_PK"));
    QSignalSpy rows(&grid, &DataGrid::currentRowChanged);
    grid.resize(600, 300);
    grid.show();
    grid.setRecordset(tickets());
    // Loading rows makes the first one current and reports it once.
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.takeFirst()[0].toInt(), 0);
    // A hidden column can still be read by name, which is how the key of the chosen row is
    // reached.
    EXPECT_EQ(grid.value(QStringLiteral("Sys_PK")).asLong(), 1);

    // A tap on the third row's visible cell.
    QTableView* view = grid.view();
    // Column 0 is hidden and has no area to click, so the tap goes to column 1.
    const QRect cell = view->visualRect(grid.model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.takeFirst()[0].toInt(), 2);
    EXPECT_EQ(grid.value(QStringLiteral("Sys_PK")).asLong(), 3);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(2, {}));

    grid.clear();
    ASSERT_EQ(rows.count(), 1);
    // Clearing reports -1, meaning no current row.
    EXPECT_EQ(rows.takeFirst()[0].toInt(), -1);
    EXPECT_EQ(grid.currentRow(), -1);
}

TEST(DataGrid, SumsChosenColumnsExactly)
{
    DataGrid grid;
    // The label's isVisible is true only while its window is shown too.
    grid.show();
    grid.setSumColumns({QStringLiteral("Total")});
    grid.setRecordset(tickets());
    // The raw value counts ten-thousandths: 10.50 + 0.25 + 100.00 = 110.75, or 1107500.
    EXPECT_EQ(grid.model()->sum(QStringLiteral("Total")), Currency::fromRaw(1107500));
    EXPECT_EQ(grid.sumsText(), QStringLiteral("Total: 110.75"));
    EXPECT_TRUE(grid.findChild<QLabel*>(QStringLiteral("lblSumas"))->isVisible());
    grid.setSumColumns({});
    EXPECT_FALSE(grid.findChild<QLabel*>(QStringLiteral("lblSumas"))->isVisible());
}

// Editing is closed off twice, by the view's triggers and by the model's flags.
TEST(DataGrid, CannotBeEdited)
{
    DataGrid grid;
    grid.setRecordset(tickets());
    EXPECT_EQ(grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
}

} // namespace
