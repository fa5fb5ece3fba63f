/*
 * Checks the floor plan held in memory: how zones and tables own one another, how identifiers are
 * trimmed, and how a table is found by its ID. No database is needed, because BuscarMesa works on
 * the collection it is handed, so an FlpLogic without a root or a user manager is enough. The
 * tests build small plans with a helper and compare pointers, so a result has to be the very
 * object in the plan and not an equal copy. Positions count from one throughout, and 0 stands for
 * not found.
 */
#include "floor/floorlogic/FloorModel.h"
#include "floor/floorlogic/FlpLogic.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QVariant>

#include <memory>

using floorlogic::cMesa;
using floorlogic::cMesas;
using floorlogic::cZona;
using floorlogic::cZonas;
using floorlogic::FlpLogic;
using floorlogic::tpMesaDatos;

namespace {

// The plan owns the zone returned, so callers use the pointer without deleting it. Tables are
// added in list order, so the first ID given ends up at position 1.
cZona* addZone(cZonas& plan, const QString& id, const QStringList& tables)
{
    cZona* zona = plan.Add();
    zona->setID(id);
    for (const QString& t : tables)
        zona->Mesas()->Add()->setID(t);
    return zona;
}

TEST(FloorModelTest, IdentifiersAreKeptWithoutTheBlanksAroundThem)
{
    const struct
    {
        QString given, kept;
    } cases[] = {{"M1", "M1"}, {"  M1  ", "M1"}, {"\tTerraza 2 ", "Terraza 2"}, {"   ", ""}};
    for (const auto& c : cases) {
        cMesa mesa;
        mesa.setID(c.given);
        EXPECT_EQ(mesa.ID(), c.kept) << c.given.toStdString();
        cZona zona;
        // The zone's ID goes in through the property system instead of the setter, so trimming is
        // checked on the path used by name as well.
        zona.setProperty("ID", c.given);
        EXPECT_EQ(zona.ID(), c.kept) << c.given.toStdString();
    }
}

TEST(FloorModelTest, ACollectionCountsFromOneAndOwnsWhatItHolds)
{
    cMesas mesas;
    cMesa* first = mesas.Add();
    first->setID("M1");
    QPointer<cMesa> second = mesas.Add();
    second->setID("M2");
    EXPECT_EQ(mesas.Count(), 2);
    EXPECT_EQ(mesas.Item(1), first);
    // Both neighbours of the valid range 1 to 2 give nullptr, so a caller can test the result
    // instead of checking the position first.
    EXPECT_EQ(mesas.Item(0), nullptr);
    EXPECT_EQ(mesas.Item(3), nullptr);

    // An item added to another collection moves there.
    cMesas other;
    // Adding an item that already has an owner re-homes the same object: the first list drops from
    // two to one and the pointer stays valid.
    other.Add(second);
    EXPECT_EQ(mesas.Count(), 1);
    EXPECT_EQ(other.Item(1), second.data());

    // An item destroyed elsewhere leaves the collection; Remove destroys.
    delete first;
    EXPECT_EQ(mesas.Count(), 0);
    // A position past the end is ignored; the one item held stays until Remove(1).
    other.Remove(5);
    EXPECT_EQ(other.Count(), 1);
    other.Remove(1);
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(second, nullptr);
}

TEST(FloorModelTest, AZoneAlwaysHasItsOwnTables)
{
    cZona a, b;
    ASSERT_NE(a.Mesas(), nullptr);
    EXPECT_EQ(a.Mesas()->Count(), 0);
    a.Mesas()->Add()->setID("A1");

    // Taking another zone's tables leaves that zone an empty collection of
    // its own, never one it shares.
    QPointer<cMesas> replaced = b.Mesas();
    b.setMesas(a.Mesas());
    EXPECT_EQ(replaced, nullptr) << "the collection replaced goes";
    EXPECT_EQ(b.Mesas()->Count(), 1);
    // Both pointers are read again here, because the collection a held before the call now belongs
    // to b.
    EXPECT_NE(a.Mesas(), b.Mesas());
    EXPECT_EQ(a.Mesas()->Count(), 0);

    // Passing nullptr empties the zone rather than leaving it without a collection, so code may
    // use Mesas() unchecked.
    b.setMesas(nullptr);
    ASSERT_NE(b.Mesas(), nullptr);
    EXPECT_EQ(b.Mesas()->Count(), 0);

    delete a.Mesas();
    ASSERT_NE(a.Mesas(), nullptr) << "a destroyed collection is made again, empty";
    EXPECT_EQ(a.Mesas()->Count(), 0);
}

TEST(FloorModelTest, BuscarMesaThroughZonesGivesTheTableItsZoneAndItsPlaceInTheZone)
{
    cZonas plan;
    cZona* terraza = addZone(plan, "TER", {"M1", "M2", "M3"});
    cZona* salon = addZone(plan, "SAL", {"S1", "m2", "S3"});
    addZone(plan, "VAC", {});
    const struct
    {
        const char* search;
        cZona* zona;
        int idx;
    } cases[] = {
        {" m1", terraza, 1},   // leading blanks and another case
        {"M3", terraza, 3},
        {"s3", salon, 3},
        {"M2", terraza, 2},    // two tables differ only in case: the first
        {"M1 ", nullptr, 0},   // a trailing blank is part of the search
        {"M", nullptr, 0},
        {"", nullptr, 0},
        {"X9", nullptr, 0},
    };
    FlpLogic logic;
    for (const auto& c : cases) {
        const tpMesaDatos found = logic.BuscarMesa(QString::fromUtf8(c.search), &plan);
        EXPECT_EQ(found.Zona, c.zona) << c.search;
        EXPECT_EQ(found.Idx, c.idx) << c.search;
        // The position is the one inside the zone found, so "s3" gives 3 and not 6, its place
        // across the whole plan.
        EXPECT_EQ(found.Mesa, c.zona ? c.zona->Mesas()->Item(c.idx) : nullptr) << c.search;
    }
}

TEST(FloorModelTest, BuscarMesaThroughTablesGivesNoZoneAndThePlaceInTheList)
{
    cMesas list;
    for (const char* id : {"B1", "B2", "B3"})
        list.Add()->setID(QString::fromUtf8(id));
    FlpLogic logic;
    const tpMesaDatos found = logic.BuscarMesa(QStringLiteral("  b3"), &list);
    EXPECT_EQ(found.Mesa, list.Item(3));
    EXPECT_EQ(found.Zona, nullptr);
    EXPECT_EQ(found.Idx, 3);
}

TEST(FloorModelTest, BuscarMesaOverAnythingButACollectionFindsNothing)
{
    cZona zona;
    zona.Mesas()->Add()->setID("M1");
    cMesa mesa;
    mesa.setID("M1");
    FlpLogic logic;
    // The zone holds a matching table and the table itself matches, yet neither is found: the kind
    // of object decides, not its contents.
    for (QObject* col : {static_cast<QObject*>(&zona), static_cast<QObject*>(&mesa), static_cast<QObject*>(nullptr)}) {
        const tpMesaDatos found = logic.BuscarMesa(QStringLiteral("M1"), col);
        EXPECT_EQ(found.Mesa, nullptr);
        EXPECT_EQ(found.Zona, nullptr);
        EXPECT_EQ(found.Idx, 0);
    }
}

TEST(FloorModelTest, ThePlanIsReachedByNameAsScriptsAndHostsDo)
{
    cZonas plan;
    cZona* zona = addZone(plan, "TER", {"M1"});
    zona->Color = 0x00FF8080;
    EXPECT_EQ(plan.property("Count").toInt(), 1);
    EXPECT_EQ(zona->property("Color").toInt(), 0x00FF8080);
    auto* mesas = zona->property("Mesas").value<cMesas*>();
    ASSERT_EQ(mesas, zona->Mesas());
    cMesa* mesa = mesas->Item(1);
    ASSERT_TRUE(mesa->setProperty("Personas", 6));
    ASSERT_TRUE(mesa->setProperty("X", -12));
    EXPECT_EQ(mesa->Personas, 6);
    EXPECT_EQ(mesa->X, -12);

    FlpLogic logic;
    tpMesaDatos found;
    // A call by name is matched at run time, so the types are spelt as in the Q_INVOKABLE
    // declaration; a mismatch makes invokeMethod return false instead of failing to compile.
    ASSERT_TRUE(QMetaObject::invokeMethod(&logic, "BuscarMesa", Q_RETURN_ARG(floorlogic::tpMesaDatos, found),
                                          Q_ARG(QString, QStringLiteral("m1")), Q_ARG(QObject*, &plan)));
    EXPECT_EQ(found.Mesa, mesa);
    EXPECT_EQ(found.Zona, zona);
}

} // namespace
