/*
 * Checks the references that stand for a zone or table row by its key: their cleared state, access
 * to fields by name, the loaders that fill the key columns, and the full object built from the
 * key. The first three tests run without a connection. The others share a fixture that saves two
 * zones with one table each and reach those rows through a connection passed in, a recordset or
 * the parent chain. Return value, Loadstate and IsDirty are checked separately because they change
 * independently.
 */
#include "data/seatbase/Entities.h"
#include "data/seatbase/References.h"
#include "data/seatbase/tests/SeatTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using seatbase::M_tlvnMesa;
using seatbase::M_tlvnZona;
using seatbase::SeatReference;
using seatbase::tlvnMesa;
using seatbase::tlvnZona;

namespace {

TEST(SeatReferencesTest, ANewReferenceIsClearAndNamesItsTable)
{
    M_tlvnZona zona;
    M_tlvnMesa mesa;
    const struct
    {
        SeatReference* ref;
        const char* table;
    } cases[] = {{&zona, "tlvnZona"}, {&mesa, "tlvnMesa"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.ref->tbName, QLatin1String(c.table));
        EXPECT_EQ(c.ref->CurrentAction(), 0);
        EXPECT_EQ(c.ref->Loadstate(), 0);
        EXPECT_EQ(c.ref->Sys_PK(), 0);
        EXPECT_EQ(c.ref->ID(), "");
        EXPECT_EQ(c.ref->Sys_GUID(), "");
        // The time stamp of a cleared reference is already a valid date, so its validity does not
        // tell whether a row was read.
        EXPECT_TRUE(c.ref->Sys_TimeStamp().isValid());
        EXPECT_FALSE(c.ref->IsDirty);
        EXPECT_EQ(c.ref->property("CurrentAction").toInt(), 0);
    }
    EXPECT_EQ(mesa.FK_IZona(), 0);
    EXPECT_EQ(zona.metaObject()->indexOfProperty("FK_IZona"), -1);
}

// Setting ID or Sys_GUID by name returns true and yet changes nothing, so the result does not tell
// that something was written. Reading by name answers for the three system keys and gives an
// invalid variant for ID and for a name the zone lacks.
TEST(SeatReferencesTest, FieldByNameWritesOnlyTheKeyAndReadsOnlyTheSystemKeys)
{
    // Names match without regard to case or outer blanks, and a text key may have blanks too: " 12
    // " gives 12, while the number 2.5 gives 2. Values that are refused, 99999999999 among them,
    // leave the key at 0 and IsDirty false.
    const struct
    {
        const char* name;
        QVariant value;
        bool accepted;
        qint64 key; // Sys_PK afterwards
        bool dirty;
    } cases[] = {
        {" Sys_PK ", QStringLiteral("12"), true, 12, true},
        {"SYS_PK", QStringLiteral(" 12 "), true, 12, true},
        {"sys_pk", QVariant(qint64(9)), true, 9, true},
        {"sys_pk", QVariant(2.5), true, 2, true},
        {"Sys_PK", QStringLiteral("doce"), false, 0, false},
        {"Sys_PK", QStringLiteral(""), false, 0, false},
        {"Sys_PK", QVariant(), false, 0, false},
        {"Sys_PK", QStringLiteral("99999999999"), false, 0, false},
        {"Sys_PK", QVariant::fromValue<QObject*>(nullptr), false, 0, false},
        {"ID", QStringLiteral("A"), true, 0, false},
        {"Sys_GUID", QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), true, 0, false},
    };
    for (const auto& c : cases) {
        M_tlvnZona ref;
        EXPECT_EQ(ref.setFieldByName(QLatin1String(c.name), c.value), c.accepted) << c.name;
        EXPECT_EQ(ref.Sys_PK(), c.key) << c.name;
        EXPECT_EQ(ref.IsDirty, c.dirty) << c.name;
        EXPECT_EQ(ref.ID(), "") << c.name;
        EXPECT_EQ(ref.Sys_GUID(), "") << c.name;
    }

    M_tlvnZona ref;
    ref.SetPrimaryKey(5);
    EXPECT_EQ(ref.FieldByName(QStringLiteral(" sys_PK")).toLongLong(), 5);
    EXPECT_EQ(ref.FieldByName(QStringLiteral("SYS_GUID")).toString(), "");
    EXPECT_EQ(ref.FieldByName(QStringLiteral("Sys_TimeStamp")).toDateTime(), ref.Sys_TimeStamp());
    EXPECT_FALSE(ref.FieldByName(QStringLiteral("ID")).isValid()) << "Empty";
    EXPECT_FALSE(ref.FieldByName(QStringLiteral("FK_IZona")).isValid());
}

TEST(SeatReferencesTest, ALoaderWithoutAConnectionOrAKeyChangesNothing)
{
    tlvnMesa owner; // no connection anywhere up the chain
    owner.AddNew();
    M_tlvnZona* ref = owner.IZona();
    ref->SetPrimaryKey(3);
    EXPECT_FALSE(ref->LoadFromADOConnection(3));
    EXPECT_FALSE(ref->LoadFromADOCByID(QStringLiteral("A")));
    EXPECT_EQ(ref->Loadstate(), 0);
    M_tlvnZona lone;
    EXPECT_FALSE(lone.LoadFromADOConnection(0));
    EXPECT_EQ(lone.Sys_PK(), 0);
    // The caller owns the object returned, hence the unique_ptr. Without a key or a connection a
    // zone still comes back, only not loaded.
    std::unique_ptr<datacore::DataObject> strong(lone.GetStrongObject());
    EXPECT_NE(qobject_cast<tlvnZona*>(strong.get()), nullptr);
    EXPECT_EQ(strong->CurrentAction(), 0);
}

class SeatReferencesDbTest : public seattest::SeatDbTest
{
protected:
    // The zones come first because a table needs its zone's new key. Zone A gets a colour and the
    // smoking flag, unlike zone B, so that a loaded zone can be told from an empty one. The GUID
    // is read by plain SQL, so the references are compared with a value they did not supply.
    void SetUp() override
    {
        SeatDbTest::SetUp();
        zoneA = saveZone(QStringLiteral("A"), 0x10, true);
        zoneB = saveZone(QStringLiteral("B"));
        table1 = saveTable(zoneA, {"M1", 10, 20, 1, 1, 4, 0});
        table2 = saveTable(zoneB, {"M2", 50, 60, 1, 1, 2, 0});
        guidA = scalar("SELECT Sys_GUID FROM tlvnZona WHERE Sys_PK = ?", {zoneA}).toString();
    }
    qint64 zoneA = 0, zoneB = 0, table1 = 0, table2 = 0;
    QString guidA;
};

TEST_F(SeatReferencesDbTest, SetPrimaryKeyMarksTheReferenceAndTheStrongObjectComesFromItsConnection)
{
    M_tlvnZona ref;
    ref.setADOCnn(&cnn());
    tlvnZona parent;
    ref.SetParent(&parent);
    ref.SetPrimaryKey(zoneA);
    EXPECT_TRUE(ref.IsDirty);
    EXPECT_EQ(ref.Sys_PK(), zoneA);
    EXPECT_EQ(ref.Loadstate(), 0);
    EXPECT_EQ(ref.ID(), "") << "a key alone reads nothing";

    // Loading needs both init true and a key other than 0. In the other two cases the zone is
    // still built, with the reference's connection and parent, but keeps Loadstate 0 and
    // CurrentAction 0.
    const struct
    {
        bool init;
        qint64 key;
        bool loaded;
    } cases[] = {{true, zoneA, true}, {false, zoneA, false}, {true, 0, false}};
    for (const auto& c : cases) {
        ref.SetPrimaryKey(c.key);
        std::unique_ptr<datacore::DataObject> strong(ref.GetStrongObject(c.init));
        auto* zona = qobject_cast<tlvnZona*>(strong.get());
        ASSERT_NE(zona, nullptr);
        EXPECT_EQ(zona->ADOCnn(), &cnn());
        EXPECT_EQ(zona->Parent(), &parent);
        EXPECT_EQ(zona->Loadstate(), c.loaded ? 1 : 0) << c.init << " " << c.key;
        EXPECT_EQ(zona->CurrentAction(), c.loaded ? datacore::Edit : 0);
        if (c.loaded) {
            EXPECT_EQ(zona->keyValue(), zoneA);
            EXPECT_EQ(zona->ID(), "A");
            EXPECT_EQ(zona->Color(), 0x10);
            EXPECT_TRUE(zona->Fumar());
            EXPECT_EQ(zona->Sys_GUID(), guidA);
        }
    }

    // The same by name, as scripts reach it.
    tlvnMesa byName;
    byName.AddNew();
    byName.setADOCnn(&cnn());
    auto* held = qvariant_cast<QObject*>(byName.property("IZona"));
    ASSERT_EQ(held, byName.IZona());
    ASSERT_TRUE(QMetaObject::invokeMethod(held, "SetPrimaryKey", Q_ARG(qint64, zoneA)));
    datacore::DataObject* made = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(held, "GetStrongObject", Q_RETURN_ARG(datacore::DataObject*, made)));
    // Takes the raw pointer over before the next ASSERT, which leaves the test on failure and
    // would leak the object.
    std::unique_ptr<datacore::DataObject> madeOwner(made);
    ASSERT_NE(qobject_cast<tlvnZona*>(made), nullptr);
    EXPECT_EQ(made->property("ID").toString(), "A");

    // The table's reference to its zone builds the zone on the table's connection.
    tlvnMesa mesa;
    ASSERT_TRUE(mesa.LoadFromADOCByID(QStringLiteral("M2"), &cnn()));
    // No key is set here: it came with the row of M2, which was saved in zone B. The strong object
    // is declared after mesa and so destroyed before it, while its parent still exists.
    std::unique_ptr<datacore::DataObject> strong(mesa.IZona()->GetStrongObject());
    auto* zona = qobject_cast<tlvnZona*>(strong.get());
    ASSERT_NE(zona, nullptr);
    EXPECT_EQ(zona->Parent(), &mesa);
    EXPECT_EQ(zona->ID(), "B");
    EXPECT_EQ(zona->keyValue(), zoneB);
}

TEST_F(SeatReferencesDbTest, LoadersReadTheKeyColumnsByKeyGuidOrId)
{
    using Loader = std::function<bool(SeatReference&)>;
    // A true result does not mean that a row was found. A key or GUID without a row returns true
    // with the reference emptied and Loadstate 1, whereas an ID without a row returns false with
    // Loadstate 0; Sys_PK tells the cases apart. IDs match without regard to case or outer blanks
    // ("b" and " B " both find B), and a quote in an ID is plain text.
    const struct
    {
        const char* name;
        Loader load;
        bool result;
        qint64 key;
        const char* id;
        int loadstate;
    } cases[] = {
        {"key", [&](SeatReference& r) { return r.LoadFromADOConnection(zoneA, {}, &cnn()); }, true, zoneA, "A", 1},
        {"guid", [&](SeatReference& r) { return r.LoadFromADOConnection(0, guidA, &cnn()); }, true, zoneA, "A", 1},
        {"key without a row", [&](SeatReference& r) { return r.LoadFromADOConnection(zoneB + 50, {}, &cnn()); },
         true, 0, "", 1},
        {"guid without a row",
         [&](SeatReference& r) { return r.LoadFromADOConnection(0, QString(32, QLatin1Char('0')), &cnn()); }, true,
         0, "", 1},
        {"id", [&](SeatReference& r) { return r.LoadFromADOCByID(QStringLiteral("b"), &cnn()); }, true, zoneB, "B", 1},
        {"id with blanks", [&](SeatReference& r) { return r.LoadFromADOCByID(QStringLiteral(" B "), &cnn()); }, true,
         zoneB, "B", 1},
        {"id without a row", [&](SeatReference& r) { return r.LoadFromADOCByID(QStringLiteral("Z"), &cnn()); },
         false, 0, "", 0},
        {"id with a quote", [&](SeatReference& r) { return r.LoadFromADOCByID(QStringLiteral("A' OR '1'='1"), &cnn()); },
         false, 0, "", 0},
    };
    for (const auto& c : cases) {
        M_tlvnZona ref;
        // Start from another row, so that what the loader leaves shows.
        ASSERT_TRUE(ref.LoadFromADOConnection(zoneB, {}, &cnn()));
        EXPECT_EQ(c.load(ref), c.result) << c.name;
        EXPECT_EQ(ref.Sys_PK(), c.key) << c.name;
        EXPECT_EQ(ref.ID(), QLatin1String(c.id)) << c.name;
        EXPECT_EQ(ref.Loadstate(), c.loadstate) << c.name;
        EXPECT_EQ(ref.Sys_GUID().size(), c.key ? 32 : 0) << c.name;
        EXPECT_FALSE(ref.IsDirty) << c.name << ": only SetPrimaryKey marks it";
    }

    // Key 0 without a GUID: False, and the fields of the last read stay.
    M_tlvnZona ref;
    ASSERT_TRUE(ref.LoadFromADOConnection(zoneA, {}, &cnn()));
    EXPECT_FALSE(ref.LoadFromADOConnection(0, {}, &cnn()));
    EXPECT_EQ(ref.Sys_PK(), zoneA);
    EXPECT_EQ(ref.ID(), "A");
    EXPECT_EQ(ref.Sys_GUID(), guidA);
    EXPECT_EQ(ref.Loadstate(), 1);

    // After a read, a new key leaves the read columns until the next read.
    ref.SetPrimaryKey(7);
    EXPECT_EQ(ref.Sys_PK(), 7);
    EXPECT_EQ(ref.ID(), "A");
    EXPECT_EQ(ref.Loadstate(), 1);
    EXPECT_TRUE(ref.IsDirty);

    // A table's reference keeps its zone's key as FK_IZona.
    M_tlvnMesa mesa;
    ASSERT_TRUE(mesa.LoadFromADOCByID(QStringLiteral("m1"), &cnn()));
    EXPECT_EQ(mesa.Sys_PK(), table1);
    EXPECT_EQ(mesa.ID(), "M1");
    EXPECT_EQ(mesa.FK_IZona(), zoneA);
    mesa.Clear();
    EXPECT_EQ(mesa.FK_IZona(), 0);
    EXPECT_EQ(mesa.ADOCnn(), &cnn()) << "Clear keeps the connection";
}

TEST_F(SeatReferencesDbTest, LoadFromADORecorsetFindsTheRowBeforeOrAfterTheCurrentOne)
{
    // Ordered by key, M1 is the first row and M2 the last, which the starting positions below rely
    // on.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT * FROM tlvnMesa ORDER BY Sys_PK"));
    ASSERT_TRUE(rs.has_value());
    ASSERT_EQ(rs->RecordCount(), 2);
    const QString guid2 = scalar("SELECT Sys_GUID FROM tlvnMesa WHERE Sys_PK = ?", {table2}).toString();
    // Key 0 without a GUID takes the row the recordset stands on; otherwise the row is found on
    // either side of it: table1 from the last row, table2 from the first. A key in no row returns
    // false and leaves the reference clear, though it still receives the connection.
    const struct
    {
        const char* name;
        bool atLast;   // start on the last row (else the first)
        qint64 pk;
        QString guid;
        bool result;
        qint64 key;
        const char* id;
    } cases[] = {
        {"current row", false, 0, {}, true, table1, "M1"},
        {"current row at the end", true, 0, {}, true, table2, "M2"},
        {"key after", false, table2, {}, true, table2, "M2"},
        {"key before", true, table1, {}, true, table1, "M1"},
        {"guid after", false, 0, guid2, true, table2, "M2"},
        {"key not there", false, table2 + 10, {}, false, 0, ""},
    };
    for (const auto& c : cases) {
        // Each case places the recordset itself, so none depends on where an earlier search left
        // it.
        if (c.atLast)
            rs->MoveLast();
        else
            rs->MoveFirst();
        M_tlvnMesa ref;
        EXPECT_EQ(ref.LoadFromADORecorset(c.pk, *rs, c.guid, &cnn()), c.result) << c.name;
        EXPECT_EQ(ref.Sys_PK(), c.key) << c.name;
        EXPECT_EQ(ref.ID(), QLatin1String(c.id)) << c.name;
        EXPECT_EQ(ref.Loadstate(), c.result ? 1 : 0) << c.name;
        EXPECT_EQ(ref.ADOCnn(), &cnn()) << c.name;
    }
    // One step past the last row there is no current row, so even the call that would take the
    // current one returns false.
    rs->MoveLast();
    rs->MoveNext();
    M_tlvnMesa ref;
    EXPECT_FALSE(ref.LoadFromADORecorset(0, *rs)) << "no current row is nothing to take";
    EXPECT_EQ(ref.Loadstate(), 0);
}

TEST_F(SeatReferencesDbTest, AReferenceFindsItsConnectionUpItsParentChain)
{
    tlvnZona holder; // holds the connection
    holder.setADOCnn(&cnn());
    tlvnMesa mesa; // no connection of its own
    mesa.SetParent(&holder);
    mesa.AddNew();
    // The reference has no connection and neither has mesa, its owner, so the search must go two
    // steps up to reach the one in holder.
    M_tlvnZona* ref = mesa.IZona();
    ASSERT_TRUE(ref->LoadFromADOConnection(zoneA));
    EXPECT_EQ(ref->ADOCnn(), &cnn());
    EXPECT_EQ(ref->ID(), "A");

    // A parent that is no entity, reached by name.
    QObject plain;
    // A plain QObject declares no ADOCnn, so this makes a dynamic property, which the reference
    // can find only by its name.
    plain.setProperty("ADOCnn", QVariant::fromValue<QObject*>(&cnn()));
    M_tlvnZona other;
    other.SetParent(&plain);
    EXPECT_TRUE(other.LoadFromADOCByID(QStringLiteral("B")));
    EXPECT_EQ(other.Sys_PK(), zoneB);
}

} // namespace
