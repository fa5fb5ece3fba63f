/*
 * Fills a strip over a grid with four accounts and asks it about six table names, one answer per
 * kind of question. Accounts go in through agregar, lookups read them back by table name, and
 * vaciar must run first and again at the end to show that nothing is remembered.
 */
#include "pos/shared/tables/screens/TableAccountStrip.h"

#include "controls/fingerkit/eBtnsGrid.h"

#include <gtest/gtest.h>

using pos::TableAccountStrip;

namespace {

// The strip's rows answer which account a touched table belongs to: a
// joined account holding it, or its sub-accounts in strip order; a refill
// starts again from no account.
TEST(TableAccountStripTest, RowsTellTheJoinedAndSplitAccountsOfATable)
{
    fingerkit::eBtnsGrid grid;
    TableAccountStrip strip(&grid);
    strip.vaciar();
    EXPECT_EQ(strip.filas(), 0);
    EXPECT_EQ(grid.Rows(), 1) << "the grid keeps one empty row";
    EXPECT_EQ(strip.filaDe(QString()), -1) << "the empty row is no account";

    strip.agregar(QStringLiteral("5+6"), 41, 1);
    strip.agregar(QStringLiteral("7@A"), 42, 2);
    strip.agregar(QStringLiteral("Barra"), 43, 1);
    strip.agregar(QStringLiteral("7@B"), 44, 1);
    ASSERT_EQ(strip.filas(), 4);
    EXPECT_EQ(grid.getItem(1, 1).toString(), QStringLiteral("42"));

    // Joined and split answers count from 1, so 0 means none, while filaDe counts from 0 and says
    // none with -1. Table "7" gives 2 because "7@A" was added second, and "7@B" is still collected
    // although "Barra" stands between them.
    const struct
    {
        const char* table;
        int joined;   // from 1
        int split;    // from 1
        QStringList subAccounts;
        int row;      // from 0
    } cases[] = {
        {"6", 1, 0, {}, -1},
        {"5", 1, 0, {}, -1},
        {"7", 0, 2, {"7@A", "7@B"}, -1},
        {"Barra", 0, 0, {}, 2},
        {"5+6", 0, 0, {}, 0},
        {"8", 0, 0, {}, -1},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        EXPECT_EQ(strip.filaUnida(table), c.joined) << c.table;
        EXPECT_EQ(strip.filaDividida(table), c.split) << c.table;
        EXPECT_EQ(strip.subcuentas(table), c.subAccounts) << c.table;
        EXPECT_EQ(strip.filaDe(table), c.row) << c.table;
    }

    strip.vaciar();
    EXPECT_EQ(strip.filas(), 0);
    EXPECT_EQ(strip.filaUnida(QStringLiteral("6")), 0);
    EXPECT_TRUE(strip.subcuentas(QStringLiteral("7")).isEmpty());
}

} // namespace
