/*
 * Checks the zone and table entities, and the light zone reference a table holds in IZona, first
 * on objects in memory and then against a database. The in-memory tests cover field descriptions,
 * creation and access by name, trimming of IDs and XML text. The database tests save rows through
 * the fixture's helpers, load them into new entities and compare both the objects and the stored
 * columns. Much depends on the order of calls: IZona holds nothing until AddNew, a load or a key
 * gives it something, and the load level decides how much of the zone is read.
 */
#include "data/seatbase/Entities.h"
#include "data/seatbase/Seatbase.h"
#include "data/seatbase/tests/SeatTestSupport.h"
#include "framework/core/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using datacore::clsTypeInfo;
using datacore::DataObject;
using seatbase::M_tlvnZona;
using seatbase::tlvnMesa;
using seatbase::tlvnZona;

namespace {

// The order counts: these names are appended to an entity's own field names and compared as one
// list, both for the field descriptors and for the XML members.
const QStringList SystemNames{"Sys_PK", "Sys_TimeStamp", "Sys_GUID", "Sys_DTCreated", "Sys_User",
                              "Sys_LastUser", "Sys_Exported", "Sys_DTExported", "Sys_Info"};

// What one of an entity's own fields must say of itself. The name is also the expected column
// name, and size is 0 for whatever is not text.
struct FieldRow
{
    const char* name;
    const char* type;
    int size;
    bool required;
};

TEST(SeatEntitiesTest, EachClassDescribesItsFieldsInOrderThenTheSystemFields)
{
    tlvnZona zona;
    tlvnMesa mesa;
    const struct
    {
        DataObject* entity;
        const char* table;
        QList<FieldRow> own;
    } cases[] = {
        {&zona, "tlvnZona",
         {{"Archivo", "String", 255, false}, {"Color", "Long", 0, false}, {"Fumar", "Boolean", 0, false},
          {"ID", "String", 5, true}, {"Mesero", "String", 32, false}, {"Notas", "String", 4096, false}}},
        {&mesa, "tlvnMesa",
         {{"Bandera", "Long", 0, false}, {"H", "Long", 0, false}, {"ID", "String", 10, true},
          {"IZona", "Object", 0, true}, {"Mesero", "String", 32, false}, {"Notas", "String", 4096, false},
          {"Personas", "Long", 0, false}, {"W", "Long", 0, false}, {"X", "Long", 0, false},
          {"Y", "Long", 0, false}}},
    };
    // The names are compared as whole lists, so a missing, extra or misplaced field fails here
    // before the fields are looked at one by one.
    for (const auto& c : cases) {
        EXPECT_EQ(c.entity->tbName, QLatin1String(c.table));
        EXPECT_EQ(c.entity->entityTable().className, QLatin1String(c.table));
        QStringList names;
        for (const clsTypeInfo* f : c.entity->cTypeInfo())
            names << f->ClassField();
        QStringList expected;
        for (const FieldRow& row : c.own)
            expected << QLatin1String(row.name);
        EXPECT_EQ(names, expected + SystemNames) << c.table;
        for (const FieldRow& row : c.own) {
            const clsTypeInfo* f = c.entity->FindField(QLatin1String(row.name));
            // An assertion that ends the test, because the lines after it dereference f.
            ASSERT_NE(f, nullptr) << row.name;
            const QString type = QLatin1String(row.type);
            EXPECT_EQ(f->ClassType(), type) << row.name;
            EXPECT_EQ(f->Size(), row.size) << row.name;
            EXPECT_EQ(f->IsRequired(), row.required) << row.name;
            EXPECT_EQ(f->TableField(), QLatin1String(row.name));
            EXPECT_EQ(f->TableType(), QString());
            EXPECT_EQ(f->Tag(), QString());
            EXPECT_TRUE(f->IsEmpty()) << row.name;
            EXPECT_FALSE(f->IsModified());
            EXPECT_FALSE(f->Loaded());
            // An Object field such as IZona fits neither branch: its default is a reference
            // object, not a plain value, and the next test covers it.
            if (type == "String") {
                EXPECT_EQ(f->DefaultVal(), QVariant(QString())) << row.name;
                EXPECT_EQ(f->Value(), QVariant(QString())) << row.name;
            } else if (type != "Object") {
                EXPECT_EQ(f->DefaultVal().toInt(), 0) << row.name;
                // toInt alone would also give 0 for False or for an invalid variant. The type
                // check makes even the Boolean field Fumar start from an int 0.
                EXPECT_EQ(f->DefaultVal().metaType().id(), QMetaType::Int) << row.name;
            }
        }
        EXPECT_EQ(c.entity->CurrentAction(), 0);
        EXPECT_EQ(c.entity->Loadstate(), 0);
    }
}

// The descriptor has its reference object from the start, as its default, while the field's value
// stays null until AddNew puts that object in place.
TEST(SeatEntitiesTest, ANewTableHoldsItsZoneReferenceOnlyAfterAddNew)
{
    tlvnMesa mesa;
    const clsTypeInfo* izona = mesa.FindField(QStringLiteral("IZona"));
    EXPECT_EQ(izona->ClassID(), "Seatbase.M_tlvnZona");
    EXPECT_EQ(mesa.IZona(), nullptr);
    // Kept to compare addresses after AddNew: a key set through IZona() must reach this very
    // object.
    auto* fromDefault = qobject_cast<M_tlvnZona*>(izona->defaultObject());
    ASSERT_NE(fromDefault, nullptr);
    EXPECT_EQ(fromDefault->Parent(), &mesa);
    EXPECT_EQ(fromDefault->tbName, "tlvnZona");

    mesa.AddNew();
    EXPECT_EQ(mesa.CurrentAction(), datacore::AddNew);
    ASSERT_EQ(mesa.IZona(), fromDefault) << "the same object, not a copy";
    EXPECT_EQ(mesa.IZona()->Sys_PK(), 0);
    EXPECT_EQ(mesa.IZona()->Loadstate(), 0);

    // A name in any letter case finds the reference's descriptor.
    for (const char* name : {"izona", "IZONA", "iZoNa", "IZona"})
        EXPECT_EQ(mesa.FindField(QLatin1String(name)), izona) << name;

    // AddNew keeps a key that the reference was given.
    mesa.IZona()->SetPrimaryKey(4);
    // The action is already AddNew here, so this also shows that a repeated AddNew does not clear
    // the zone chosen before it.
    mesa.AddNew();
    EXPECT_EQ(mesa.IZona()->Sys_PK(), 4);
}

// The names include one in another letter case, which must still find its class, and one that only
// the core registers, which shows that registering this library brings the core's classes too.
TEST(SeatEntitiesTest, ClassesAreCreatedByName)
{
    core::ObjectFactory factory;
    seatbase::registerClasses(factory);
    seatbase::registerClasses(factory); // twice changes nothing
    const struct
    {
        const char* name;
        // The class name as the meta object reports it, with its C++ namespace; it differs from
        // the prefix used for creation.
        const char* className;
    } cases[] = {
        {"Seatbase.Seatbase", "seatbase::Seatbase"},   {"Seatbase.tlvnZona", "seatbase::tlvnZona"},
        {"seatbase.TLVNMESA", "seatbase::tlvnMesa"},   {"Seatbase.M_tlvnZona", "seatbase::M_tlvnZona"},
        {"Seatbase.M_tlvnMesa", "seatbase::M_tlvnMesa"}, {"Sqlmeta.clsTypeInfo", "datacore::clsTypeInfo"},
    };
    for (const auto& c : cases) {
        // The created object has no parent to delete it, so the pointer takes ownership.
        std::unique_ptr<QObject> o(factory.create(QLatin1String(c.name)));
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_STREQ(o->metaObject()->className(), c.className);
    }
    // An unregistered name gives null and not some default object, even with a known prefix.
    EXPECT_EQ(factory.create(QStringLiteral("Seatbase.Pais")), nullptr);
}

TEST(SeatEntitiesTest, FieldsAreReachedByNameWithThisLibrarysSpelling)
{
    tlvnMesa mesa;
    mesa.AddNew();
    // The spy starts after AddNew, so the counts below hold only the changes made by this test.
    QSignalSpy changes(&mesa, &DataObject::OnFieldChange);
    EXPECT_FALSE(mesa.property("IsDirty").toBool());
    // The call goes through the meta object, as a script's would, so it fails if the method is not
    // invokable or its argument types differ.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mesa, "setFieldByName", Q_ARG(QString, QStringLiteral("personas")),
                                          Q_ARG(QVariant, QVariant(6))));
    EXPECT_EQ(mesa.Personas(), 6);
    EXPECT_TRUE(mesa.property("IsDirty").toBool());
    ASSERT_EQ(changes.size(), 1);
    // Arguments 1 and 2 of the signal are the old and the new value: Personas goes from 0 to 6.
    EXPECT_EQ(changes[0][1].toInt(), 0);
    EXPECT_EQ(changes[0][2].toInt(), 6);
    QVariant read;
    ASSERT_TRUE(QMetaObject::invokeMethod(&mesa, "FieldByName", Q_RETURN_ARG(QVariant, read),
                                          Q_ARG(QString, QStringLiteral("PERSONAS"))));
    EXPECT_EQ(read.toInt(), 6);
    EXPECT_FALSE(mesa.FieldByName(QStringLiteral("NoExiste")).isValid());
    mesa.setFieldByName(QStringLiteral("NoExiste"), 1);
    EXPECT_EQ(changes.size(), 1) << "an unknown name is ignored";

    // Typed properties by name, as scripts reach them.
    for (const char* name : {"Bandera", "H", "W", "X", "Y"}) {
        // The result matters: for an undeclared name setProperty would add a dynamic property and
        // return false, and reading it back would still give 3.
        ASSERT_TRUE(mesa.setProperty(name, 3)) << name;
        EXPECT_EQ(mesa.property(name).toInt(), 3) << name;
    }
    tlvnZona zona;
    zona.AddNew();
    ASSERT_TRUE(zona.setProperty("Fumar", true));
    ASSERT_TRUE(zona.setProperty("Color", 0xFF00FF));
    EXPECT_TRUE(zona.Fumar());
    EXPECT_EQ(zona.Color(), 0xFF00FF);
}

// Each text is written once through the typed setter and once by field name, since both ways must
// trim alike. Tabs and line ends count as blanks, a blank inside the ID stays, and an ID of blanks
// alone becomes empty.
TEST(SeatEntitiesTest, AnIdIsKeptWithoutTheBlanksAroundIt)
{
    const struct
    {
        const char* written;
        const char* kept;
    } cases[] = {{"  M1 ", "M1"}, {"M 1", "M 1"}, {"\tB2\r\n", "B2"}, {"   ", ""}, {"A", "A"}};
    for (const auto& c : cases) {
        tlvnMesa mesa;
        mesa.AddNew();
        mesa.setID(QLatin1String(c.written));
        EXPECT_EQ(mesa.ID(), QLatin1String(c.kept)) << c.written;
        tlvnZona zona;
        zona.AddNew();
        zona.setFieldByName(QStringLiteral("id"), QLatin1String(c.written));
        EXPECT_EQ(zona.ID(), QLatin1String(c.kept)) << c.written;
    }
    tlvnMesa mesa;
    mesa.AddNew();
    mesa.setNotas(QStringLiteral("  con espacios  "));
    EXPECT_EQ(mesa.Notas(), "  con espacios  ") << "only the ID is trimmed";
}

// The entity has neither been loaded nor given AddNew, so its action is still 0 and Update has
// nothing to do.
TEST(SeatEntitiesTest, UpdateWithoutAnActionWritesNothingAndKeepsTheLastError)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    tlvnZona zona;
    zona.setADOCnn(&db.connection());
    // Marker values: an Update that reset or rewrote the error would change them.
    zona.lastErr = 7;
    zona.lastErrDescrip = QStringLiteral("anterior");
    // Setting a field does not start an action, so this value must not reach the database.
    zona.setID(QStringLiteral("A"));
    EXPECT_FALSE(zona.Update());
    EXPECT_EQ(zona.lastErr, 7);
    EXPECT_EQ(zona.lastErrDescrip, "anterior");
    auto n = db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM tlvnZona"));
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->toLongLong(), 0);
}

TEST(SeatEntitiesTest, GetXmlOfANewTableListsItsFieldsThenTheSystemFields)
{
    tlvnMesa mesa;
    const QString xml = mesa.GetXML();
    const QStringList lines = xml.split(QStringLiteral("\r\n"));
    QStringList members;
    // Cutting at the quotation marks, section 0 is the text before the first one and section 1 the
    // field name, so the line for H yields "H".
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("\t<YBOMember ClassField=\"")))
            members << line.section(QLatin1Char('"'), 1, 1);
    EXPECT_EQ(members, QStringList({"Bandera", "H", "ID", "IZona", "Mesero", "Notas", "Personas", "W", "X", "Y"})
                           + SystemNames);
    // A record that was never saved has no GUID, so the attribute is written empty and not left
    // out.
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("<YBObject TypeName=\"tlvnMesa\" GUID=\"\" >")));
    const QString izona = QStringLiteral("\t<YBOMember ClassField=\"IZona\" ClassID=\"Seatbase.M_tlvnZona\" "
                                         "ClassType=\"Object\" IsEmpty=\"True\" IsRequired=\"True\" "
                                         "TableField=\"IZona\" TableType=\"\" Tag=\"\">");
    // The whole line is looked up, so the order of the attributes and the spelling of True are
    // part of what is checked.
    const qsizetype at = lines.indexOf(izona);
    ASSERT_GE(at, 0) << xml.toStdString();
    EXPECT_EQ(lines.at(at + 1), "\t</YBOMember>") << "no reference line while IZona holds nothing";
    EXPECT_FALSE(xml.contains(QLatin1String("YBORef")));
    // The entity must accept its own output even when the GUID and the reference are empty.
    EXPECT_TRUE(mesa.LoadFromXML(xml));
}

// Adds nothing to its base class, which supplies the connection and the helpers used below:
// saveZone, saveTable, scalar and count.
class SeatEntitiesDbTest : public seattest::SeatDbTest {};

TEST_F(SeatEntitiesDbTest, ATableSavedOnAZoneReadsBackByItsId)
{
    const qint64 zone = saveZone(QStringLiteral("A"), 0x336699, true);
    ASSERT_GT(zone, 0);
    // The values after the ID are X, Y, H, W, Personas and Bandera, as the checks below read them
    // back: 10, 20, 2, 3, 4 and 2.
    const qint64 table = saveTable(zone, {"M1", 10, 20, 2, 3, 4, 2});
    ASSERT_GT(table, 0);
    // Read straight from the row, so a mistake that saving and loading share could not hide.
    EXPECT_EQ(scalar("SELECT IZona FROM tlvnMesa WHERE Sys_PK = ?", {table}).toLongLong(), zone);
    EXPECT_EQ(scalar("SELECT Fumar FROM tlvnZona WHERE Sys_PK = ?", {zone}).toInt(), 1);

    // The finder reads the zone's key columns at level 2 only; a load by key
    // at 2 and above.
    const struct
    {
        // Chooses the way of loading: the finder by ID or the load by key. They differ only at
        // level 3, where the finder leaves the zone unread and the load by key reads it.
        bool byId;
        int level;
        int zoneLoadstate; // of IZona right after the load
        const char* zoneId;
    } cases[] = {{true, 1, 0, ""}, {true, 2, 1, "A"}, {true, 3, 0, ""},
                 {false, 1, 0, ""}, {false, 2, 1, "A"}, {false, 3, 1, "A"}};
    for (const auto& c : cases) {
        tlvnMesa m;
        ASSERT_TRUE(c.byId ? m.LoadFromADOCByID(QStringLiteral("M1"), &cnn(), c.level)
                           : m.LoadFromADOConnection(table, QString(), &cnn(), c.level))
            << c.byId << c.level;
        EXPECT_EQ(m.CurrentAction(), datacore::Edit);
        // The entity's Loadstate is the level asked for, whereas the reference's is only 0 or 1.
        EXPECT_EQ(m.Loadstate(), c.level);
        EXPECT_EQ(m.Sys_PK(), table);
        EXPECT_EQ(m.ID(), "M1");
        EXPECT_EQ(m.X(), 10);
        EXPECT_EQ(m.Y(), 20);
        EXPECT_EQ(m.H(), 2);
        EXPECT_EQ(m.W(), 3);
        EXPECT_EQ(m.Personas(), 4);
        EXPECT_EQ(m.Bandera(), 2);
        EXPECT_EQ(m.Mesero(), "W02");
        EXPECT_EQ(m.Notas(), "junto a la ventana");
        EXPECT_EQ(m.Sys_GUID().size(), 32);
        M_tlvnZona* ref = m.IZona();
        ASSERT_NE(ref, nullptr);
        // The zone's key is a column of the table's own row, so it is there at each level. At
        // level 1 the reference has this key but Loadstate 0 and an empty ID.
        EXPECT_EQ(ref->Sys_PK(), zone) << c.byId << c.level;
        EXPECT_EQ(ref->Loadstate(), c.zoneLoadstate) << c.byId << c.level;
        EXPECT_EQ(ref->ID(), QLatin1String(c.zoneId)) << c.byId << c.level;
        EXPECT_EQ(ref->Parent(), &m);
    }

    tlvnZona z;
    // Neither the blanks nor the lower case keep the row from being found, and the entity then
    // shows the ID as stored, "A".
    ASSERT_TRUE(z.LoadFromADOCByID(QStringLiteral(" a "), &cnn()));
    EXPECT_EQ(z.Sys_PK(), zone);
    EXPECT_EQ(z.ID(), "A");
    EXPECT_EQ(z.Color(), 0x336699);
    EXPECT_TRUE(z.Fumar());
    EXPECT_EQ(z.Archivo(), "fondo.png");
    EXPECT_EQ(z.Mesero(), "W01");
    EXPECT_EQ(z.Notas(), "Terraza");
}

// M1 and M2 stand in zone A and M3 in zone B, so a reload from M1 either keeps the reference's key
// or changes it.
TEST_F(SeatEntitiesDbTest, AReloadOntoATableOfAnotherZoneForgetsWhatTheReferenceReadOfTheFirst)
{
    const qint64 a = saveZone(QStringLiteral("A"));
    const qint64 b = saveZone(QStringLiteral("B"));
    saveTable(a, {"M1", 10, 20, 1, 1, 4, 0});
    saveTable(a, {"M2", 30, 20, 1, 1, 4, 0});
    saveTable(b, {"M3", 50, 20, 1, 1, 4, 0});
    const struct
    {
        const char* next;
        qint64 zone;
        const char* zoneId; // what the reference still tells after a load at level 1
        int zoneLoadstate;
    } cases[] = {{"M2", a, "A", 1}, {"M3", b, "", 0}};
    for (const auto& c : cases) {
        tlvnMesa m;
        ASSERT_TRUE(m.LoadFromADOCByID(QStringLiteral("M1"), &cnn(), 2));
        ASSERT_EQ(m.IZona()->ID(), "A");
        // Level 1 supplies only the zone's key. For M2 it equals the key already held, so ID "A"
        // and Loadstate 1 remain; for M3 it differs, and they must drop to "" and 0, or the
        // reference would show A's ID under B's key.
        ASSERT_TRUE(m.LoadFromADOCByID(QLatin1String(c.next), &cnn(), 1));
        EXPECT_EQ(m.IZona()->Sys_PK(), c.zone) << c.next;
        EXPECT_EQ(m.IZona()->ID(), QLatin1String(c.zoneId)) << c.next;
        EXPECT_EQ(m.IZona()->Loadstate(), c.zoneLoadstate) << c.next;
        // True says only that the query ran, so the ID on the next line is the proof that the row
        // was found. No connection is passed, so the reference has to do with what it or its owner
        // already has.
        EXPECT_TRUE(m.IZona()->LoadFromADOConnection(m.IZona()->Sys_PK()));
        EXPECT_EQ(m.IZona()->ID(), c.zone == a ? "A" : "B") << c.next;
    }
}

TEST_F(SeatEntitiesDbTest, AFinderThatMatchesNoRowLeavesTheNewRecord)
{
    const qint64 zone = saveZone(QStringLiteral("A"));
    saveTable(zone, {"M1", 10, 20, 1, 1, 4, 0});
    tlvnMesa m;
    // A row is loaded first, so that anything the failed search left behind would show as 10, 4 or
    // "M1" in the checks below.
    ASSERT_TRUE(m.LoadFromADOCByID(QStringLiteral("M1"), &cnn(), 2));
    // The last two would match M1 if the finder took % and _ as wildcards; an ID has to match
    // exactly.
    for (const char* id : {"M2", "", "M1%", "M_"}) {
        // No connection is given: the one from the first load is used again.
        EXPECT_FALSE(m.LoadFromADOCByID(QLatin1String(id))) << id;
        EXPECT_EQ(m.CurrentAction(), datacore::AddNew);
        EXPECT_EQ(m.Loadstate(), 2) << "the level reached before stays";
        EXPECT_EQ(m.ID(), "");
        EXPECT_EQ(m.X(), 0);
        EXPECT_EQ(m.Personas(), 0);
        EXPECT_EQ(m.Sys_PK(), 0);
        ASSERT_NE(m.IZona(), nullptr) << "AddNew puts the reference object back";
    }
}

// Each case breaks one rule and is valid otherwise, so a refusal can only come from the rule it
// names.
TEST_F(SeatEntitiesDbTest, ATableThatCannotBeSavedIsRefusedWithItsCauseAndWritesNothing)
{
    const qint64 zone = saveZone(QStringLiteral("A"));
    // One character over the 4096 that Notas may hold; the ID of 11 and the waiter of 33 likewise
    // pass their limits of 10 and 32 by one.
    const QString longNotes(4097, QLatin1Char('n'));
    const struct
    {
        const char* name;
        qint64 zone;
        QString id;
        QString notes;
        QString waiter;
    } cases[] = {
        {"no zone", 0, "M1", "", ""},
        {"zone that does not exist", zone + 100, "M1", "", ""},
        {"blank ID", zone, "   ", "", ""},
        {"ID of 11", zone, "M1234567890", "", ""},
        {"notes of 4097", zone, "M1", longNotes, ""},
        {"waiter of 33", zone, "M1", "", QString(33, QLatin1Char('w'))},
    };
    for (const auto& c : cases) {
        tlvnMesa m;
        // AddNew has to come before the zone is set, since IZona() is null on a new table until
        // then.
        m.AddNew();
        m.setADOCnn(&cnn());
        // Key 0 means no zone, and zone + 100 is a key that no row has; both must be refused.
        m.IZona()->SetPrimaryKey(c.zone);
        m.setID(c.id);
        m.setNotas(c.notes);
        m.setMesero(c.waiter);
        EXPECT_FALSE(m.Update()) << c.name;
        EXPECT_FALSE(m.lastErrDescrip.isEmpty()) << c.name;
        // A refused save leaves the record pending as new and without a key, as it was before
        // Update.
        EXPECT_EQ(m.CurrentAction(), datacore::AddNew) << c.name;
        EXPECT_EQ(m.Sys_PK(), 0) << c.name;
    }
    EXPECT_EQ(count("tlvnMesa"), 0);

    // The longest values that fit are kept whole.
    tlvnMesa m;
    m.AddNew();
    m.setADOCnn(&cnn());
    m.IZona()->SetPrimaryKey(zone);
    // Ten characters, exactly the size of the ID field.
    m.setID(QStringLiteral("M123456789"));
    // A letter outside ASCII that takes two bytes in UTF-8, so the text is 8192 bytes long there:
    // the limit must count characters, not bytes.
    m.setNotas(QString(4096, QChar(0x00F1)));
    ASSERT_TRUE(m.Update()) << m.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT Notas FROM tlvnMesa WHERE ID = ?", {"M123456789"}).toString(), QString(4096, QChar(0x00F1)));
}

TEST_F(SeatEntitiesDbTest, AnEditedTableWritesItsChangesAndCanMoveToAnotherZone)
{
    const qint64 a = saveZone(QStringLiteral("A"));
    const qint64 b = saveZone(QStringLiteral("B"));
    const qint64 table = saveTable(a, {"M1", 10, 20, 1, 1, 4, 0});
    tlvnMesa m;
    // The load sets the action to Edit, so the Update below changes this row and does not insert
    // another.
    ASSERT_TRUE(m.LoadFromADOCByID(QStringLiteral("M1"), &cnn(), 2));
    m.setPersonas(6);
    m.setMesero(QStringLiteral("W09"));
    // A table moves by giving its reference another key; the reference object itself stays, and
    // Update writes its key to the IZona column.
    m.IZona()->SetPrimaryKey(b);
    ASSERT_TRUE(m.Update()) << m.lastErrDescrip.toStdString();
    EXPECT_EQ(m.Sys_PK(), table);
    // Together with the unchanged key this shows that the row was updated in place.
    EXPECT_EQ(count("tlvnMesa"), 1);
    EXPECT_EQ(scalar("SELECT IZona FROM tlvnMesa WHERE Sys_PK = ?", {table}).toLongLong(), b);
    EXPECT_EQ(scalar("SELECT Personas FROM tlvnMesa WHERE Sys_PK = ?", {table}).toInt(), 6);
    EXPECT_EQ(scalar("SELECT Mesero FROM tlvnMesa WHERE Sys_PK = ?", {table}).toString(), "W09");
}

TEST_F(SeatEntitiesDbTest, ATableKnownOnlyByItsKeyReadsItsZoneOnFirstUse)
{
    const qint64 zone = saveZone(QStringLiteral("Z1"));
    const qint64 table = saveTable(zone, {"M7", 30, 40, 1, 1, 2, 0});
    tlvnMesa m;
    m.setADOCnn(&cnn());
    // Gives the entity its key and nothing else; no row has been read yet.
    m.setKeyValue(table);
    // This first use fetches the zone's key from the table's row and then the zone's key columns,
    // with no load call before it.
    M_tlvnZona* ref = m.IZona();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Sys_PK(), zone);
    EXPECT_EQ(ref->ID(), "Z1");
    EXPECT_EQ(ref->Loadstate(), 1);
    // Must be checked before X() is called, because reading a plain field loads the table's own
    // row and raises Loadstate to 1.
    EXPECT_EQ(m.Loadstate(), 0) << "only the reference was read";
    EXPECT_EQ(m.X(), 30);
    EXPECT_EQ(m.Loadstate(), 1);
}

TEST_F(SeatEntitiesDbTest, GetXmlOfALoadedTableRefersToItsZoneByGuid)
{
    const qint64 zone = saveZone(QStringLiteral("A"));
    saveTable(zone, {"M1", 10, 20, 1, 1, 4, 0});
    // Taken from the zone's row, so the XML is compared with the stored value and not with what
    // the reference holds.
    const QString zoneGuid = scalar("SELECT Sys_GUID FROM tlvnZona WHERE Sys_PK = ?", {zone}).toString();
    ASSERT_EQ(zoneGuid.size(), 32);
    // At level 1 the reference has only the zone's key, so its GUID still has to be found for the
    // XML; at level 2 it was read with the zone.
    for (int level : {1, 2}) {
        tlvnMesa m;
        ASSERT_TRUE(m.LoadFromADOCByID(QStringLiteral("M1"), &cnn(), level));
        const QString xml = m.GetXML();
        EXPECT_TRUE(xml.contains(QStringLiteral("\r\n<YBORef GUID=\"%1\" />\r\n\t</YBOMember>").arg(zoneGuid)))
            << level << xml.toStdString();
        EXPECT_EQ(xml.count(QLatin1String("<YBObject ")), 1) << "a reference has no block of its own";
        EXPECT_TRUE(m.LoadFromXML(xml));
    }

    // A reference pointed at another zone after it was read writes that zone's GUID.
    const qint64 other = saveZone(QStringLiteral("B"));
    const QString otherGuid = scalar("SELECT Sys_GUID FROM tlvnZona WHERE Sys_PK = ?", {other}).toString();
    tlvnMesa m;
    ASSERT_TRUE(m.LoadFromADOCByID(QStringLiteral("M1"), &cnn(), 2));
    // SetPrimaryKey leaves the GUID read earlier in place, so the reference now has B's key beside
    // A's GUID. The XML must go by the key.
    m.IZona()->SetPrimaryKey(other);
    const QString xml = m.GetXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("<YBORef GUID=\"%1\" />").arg(otherGuid))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(zoneGuid));
    // A key with no row refers to nothing.
    m.IZona()->SetPrimaryKey(other + 100);
    EXPECT_FALSE(m.GetXML().contains(QLatin1String("YBORef")));
    EXPECT_EQ(m.IZona()->Sys_PK(), other + 100) << "writing the XML changes no key";
    // The ID and GUID are still those of the last read, zone A: finding a GUID for the XML must
    // not reload or clear the reference.
    EXPECT_EQ(m.IZona()->ID(), "A");
    EXPECT_EQ(m.IZona()->Sys_GUID(), zoneGuid);
}

TEST_F(SeatEntitiesDbTest, DisposeReleasesTheZoneReference)
{
    const qint64 zone = saveZone(QStringLiteral("A"));
    saveTable(zone, {"M1", 10, 20, 1, 1, 4, 0});
    tlvnMesa m;
    ASSERT_TRUE(m.LoadFromADOCByID(QStringLiteral("M1"), &cnn(), 2));
    // A QPointer turns null when its object is deleted, so it can tell below whether the reference
    // outlived Dispose.
    QPointer<M_tlvnZona> ref = m.IZona();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->ADOCnn(), &cnn());
    m.Dispose();
    EXPECT_EQ(m.IZona(), nullptr);
    EXPECT_EQ(m.ADOCnn(), nullptr);
    ASSERT_NE(ref, nullptr) << "the reference goes with its owner's descriptor, not before";
    // Dispose reaches the reference too: it lets go of the connection and of its Parent, though
    // the object still exists.
    EXPECT_EQ(ref->ADOCnn(), nullptr);
    EXPECT_EQ(ref->Parent(), nullptr);
}

} // namespace
