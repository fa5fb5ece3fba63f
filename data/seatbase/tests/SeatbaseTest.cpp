/*
 * Tests the root object and the rules that zone and table rows keep in the database: which
 * connection ends with the root, what a transaction around a whole plan keeps, and the order in
 * which rows can be deleted. Rows are saved with the fixture's helpers on the test's connection,
 * which the root borrows where it takes part.
 */
#include "data/seatbase/Entities.h"
#include "data/seatbase/Seatbase.h"
#include "data/seatbase/tests/SeatTestSupport.h"

#include <gtest/gtest.h>

using seatbase::Seatbase;
using seatbase::tlvnMesa;
using seatbase::tlvnZona;

namespace {

class SeatbaseDbTest : public seattest::SeatDbTest {};

TEST_F(SeatbaseDbTest, AFreshRootHoldsAnUnopenedConnectionAndClosesOnlyItsOwn)
{
    // Being a QPointer, it turns null when the connection is destroyed, which is how the end of
    // the root's own connection is seen after the block.
    QPointer<db::Connection> own;
    {
        Seatbase root;
        own = root.ADOCnn();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->State(), 0);
        EXPECT_EQ(root.BeginTrans(), -1);
        root.setADOCnn(&cnn());
        EXPECT_EQ(root.ADOCnn(), &cnn());
        EXPECT_EQ(own->State(), 0) << "replacing it does not open it";
    }
    EXPECT_EQ(own, nullptr) << "the root's own connection goes with it";
    EXPECT_EQ(cnn().State(), 1) << "a caller's connection stays open";
    EXPECT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnMesa")));
}

TEST_F(SeatbaseDbTest, APlanSavedInsideTheRootsTransactionIsKeptOnlyWhenCommitted)
{
    Seatbase root;
    root.setADOCnn(&cnn());
    // The rollback runs first, on empty tables, and undoes the deletes as well as the saves, hence
    // the counts of 0. The commit then keeps 1 zone and 2 tables.
    const struct
    {
        bool commit;
        qint64 zones, tables;
    } cases[] = {{false, 0, 0}, {true, 1, 2}};
    for (const auto& c : cases) {
        ASSERT_EQ(root.BeginTrans(), 1);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnMesa")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnZona")));
        const qint64 zone = saveZone(QStringLiteral("A"));
        saveTable(zone, {"M1", 10, 20, 1, 1, 4, 0});
        saveTable(zone, {"M2", 30, 20, 1, 1, 2, 1});
        EXPECT_EQ(cnn().transactionLevel(), 1) << "each save nests inside the root's transaction";
        ASSERT_TRUE(c.commit ? root.CommitTrans() : root.RollbackTrans());
        EXPECT_EQ(count("tlvnZona"), c.zones) << c.commit;
        EXPECT_EQ(count("tlvnMesa"), c.tables) << c.commit;
    }

    // The plan reads back through the root's recordset helper.
    std::optional<db::Recordset> rs = Seatbase::CreateRecordset();
    ASSERT_TRUE(root.OpenRecordset(rs, QStringLiteral("SELECT * FROM tlvnMesa WHERE IZona = ? ORDER BY ID"),
                                   {scalar("SELECT Sys_PK FROM tlvnZona WHERE ID = ?", {"A"})}, root.ADOCnn()));
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->field(QStringLiteral("ID")).asString(), "M1");
    EXPECT_EQ(rs->field(QStringLiteral("X")).asLong(), 10);
}

TEST_F(SeatbaseDbTest, AZoneWithTablesIsNotDeletedAndTablesGoFirst)
{
    const qint64 zone = saveZone(QStringLiteral("A"));
    saveTable(zone, {"M1", 10, 20, 1, 1, 4, 0});
    EXPECT_FALSE(cnn().Execute(QStringLiteral("DELETE FROM tlvnZona WHERE Sys_PK = ?"), {zone}));
    EXPECT_EQ(count("tlvnZona"), 1);
    // No zone has the key zone + 1, so the update is refused, as is Null: a table must name an
    // existing zone.
    EXPECT_FALSE(cnn().Execute(QStringLiteral("UPDATE tlvnMesa SET IZona = ?"), {zone + 1}));
    EXPECT_FALSE(cnn().Execute(QStringLiteral("UPDATE tlvnMesa SET IZona = NULL")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnMesa")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnZona")));
    EXPECT_EQ(count("tlvnZona"), 0);

    tlvnZona z;
    z.setADOCnn(&cnn());
    z.AddNew();
    z.setID(QStringLiteral("AB123"));
    EXPECT_TRUE(z.Update()) << z.lastErrDescrip.toStdString();
    // The same object starts a second row here. "AB123" has 5 characters and was saved; "AB1234"
    // has 6 and is refused.
    z.AddNew();
    z.setID(QStringLiteral("AB1234"));
    EXPECT_FALSE(z.Update()) << "a zone ID holds at most 5 characters";
}

} // namespace
