/*
 * Tests the root object Clientbase: its constant lists, its transactions and its recordsets. The
 * list test needs no database; the others use the fixture's open connection, cnn(), beside the
 * connection a root makes for itself. Rows in Pais show which transactions took effect. Which
 * connection the root holds decides the results, so the tests check it before and after
 * setADOCnn().
 */
#include "data/clientbase/Clientbase.h"

#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

using clientbase::Clientbase;
using clientbase::ItemConst;

namespace {

TEST(ClientbaseTest, ConstantListsAndTheirLookUps)
{
    Clientbase root;
    // The list has three entries, yet 99 is found, so the look-up goes by the number of the item
    // and not by its position. A number that is not in the list, such as -1 below, gives a default
    // ItemConst.
    EXPECT_EQ(root.ctcMDSexoItem(99), (ItemConst{99, QStringLiteral("cIndeterminado")}));
    EXPECT_EQ(root.ctcMTRelacionItem(3), ItemConst{});
    EXPECT_EQ(root.ctcMDTiempoItem(5).Value, QString::fromUtf8("cAños"));
    EXPECT_EQ(root.ctcClsValidacionesItem(1).Value, "cTablaComulmna");
    EXPECT_EQ(root.ctcPrioridadesItem(4).Value, "cCritica");
    EXPECT_EQ(root.ctcMDResonsabilidadItem(2).Value, "cOrganizacion");
    EXPECT_EQ(root.ctcMDEdoCivilItem(-1), ItemConst{});
    const struct
    {
        QList<ItemConst> list;
        int size;
        const char* first;
    } lists[] = {
        {root.ctcClsValidacionesArray(), 3, "cDatoSimple"}, {root.ctcMDEdoCivilArray(), 5, "cSoltero"},
        {root.ctcMDResonsabilidadArray(), 4, "cIndeterminada"}, {root.ctcMDSexoArray(), 3, "cMasculino"},
        {root.ctcMDTiempoArray(), 7, "cSegundos"}, {root.ctcMTRelacionArray(), 3, "cPersonaPersona"},
        {root.ctcPrioridadesArray(), 5, "cNinguna"},
    };
    for (const auto& l : lists) {
        EXPECT_EQ(l.list.size(), l.size) << l.first;
        EXPECT_EQ(l.list.first().Value, QLatin1String(l.first));
    }
}

class ClientbaseDbTest : public testing_support::DatabaseTest {};

TEST_F(ClientbaseDbTest, TransactionsOnTheRootsConnection)
{
    Clientbase root;
    ASSERT_NE(root.ADOCnn(), nullptr);
    EXPECT_EQ(root.ADOCnn()->State(), 0) << "its own connection is not opened";
    // BeginTrans() gives -1 on a closed connection and the level 1 once it has begun on an open
    // one.
    EXPECT_EQ(root.BeginTrans(), -1);
    EXPECT_FALSE(root.RollbackTrans());

    root.setADOCnn(&cnn());
    EXPECT_FALSE(root.RollbackTrans()) << "no transaction open";
    EXPECT_FALSE(root.CommitTrans());
    ASSERT_EQ(root.BeginTrans(), 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Pais (Codigo, Nombre) VALUES (?, ?)"), {"A", "Uno"}));
    ASSERT_TRUE(root.CommitTrans(true)); // committed, and a new one begun
    EXPECT_EQ(cnn().transactionLevel(), 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Pais (Codigo, Nombre) VALUES (?, ?)"), {"B", "Dos"}));
    // Undoes the row B and begins another transaction, so the level is still 1 and one more
    // rollback is needed to reach 0.
    ASSERT_TRUE(root.RollbackTrans(true));
    EXPECT_EQ(cnn().transactionLevel(), 1);
    ASSERT_TRUE(root.RollbackTrans());
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Only A was committed; B went with the rollback.
    EXPECT_EQ(count("Pais"), 1);
}

TEST_F(ClientbaseDbTest, ARootClosesOnlyTheConnectionItMadeItself)
{
    {
        // The inner block makes the root's destructor run before the check that the connection it
        // was lent is still open.
        Clientbase root;
        root.setADOCnn(&cnn());
    }
    EXPECT_EQ(cnn().State(), 1);

    db::Connection* own = nullptr;
    {
        Clientbase root;
        // The pointer is used only inside this block, since the root closes its own connection
        // when it goes.
        own = root.ADOCnn();
        ASSERT_TRUE(own->Open(database().info()));
        EXPECT_EQ(root.BeginTrans(), 1);
        ASSERT_TRUE(own->Execute(QStringLiteral("INSERT INTO Pais (Codigo, Nombre) VALUES (?, ?)"), {"C", "Tres"}));
    } // closed with it: the open transaction is not kept
    EXPECT_EQ(count("Pais"), 0);
}

TEST_F(ClientbaseDbTest, OpenRecordsetLeavesAnOpenOneAlone)
{
    Clientbase root;
    std::optional<db::Recordset> rs = Clientbase::CreateRecordset();
    EXPECT_FALSE(rs.has_value());
    EXPECT_FALSE(root.OpenRecordset(rs, QStringLiteral("SELECT * FROM Pais"), {}, root.ADOCnn())) << "closed connection";
    ASSERT_TRUE(root.OpenRecordset(rs, QStringLiteral("SELECT ? AS Valor"), {QStringLiteral("x'y")}, &cnn()));
    EXPECT_EQ(rs->field(QStringLiteral("Valor")).asString(), "x'y");
    // The call succeeds without running the new query: the value is still x'y from the first one,
    // not 2.
    EXPECT_TRUE(root.OpenRecordset(rs, QStringLiteral("SELECT 2 AS Valor"), {}, &cnn()));
    EXPECT_EQ(rs->field(QStringLiteral("Valor")).asString(), "x'y");
    std::optional<db::Recordset> bad;
    EXPECT_FALSE(root.OpenRecordset(bad, QStringLiteral("SELECT * FROM NoHay"), {}, &cnn()));
    EXPECT_NE(Clientbase::CreateConnection(), nullptr);
}

} // namespace
