/*
 * Tests entities, their field descriptors and their collections, first in memory and then against
 * a test database. The in-memory half feeds entities with hand-made rows and compares lookups,
 * signals, XML and default objects; the database half saves, loads and deletes through the fixture
 * DataObjectDbTest, which CollectionDbTest extends with members for an owner's collection.
 * Descriptors, their objects and referenced entities come into being late, and much of what is
 * tested is when. The order of checks therefore matters: reading a value can create the very thing
 * that an earlier line showed to be absent.
 */
#include "framework/datacore/DataObject.h"

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/tests/TestEntities.h"
#include "framework/core/Vb.h"
#include "framework/db/Transaction.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

using coretest::CityRow;
using coretest::Country;
using coretest::StateWithCities;
using datacore::DataObject;

namespace {

// The log fills through the pointer while signals fire, so callers read their own list afterwards;
// the returned copy holds just what the list had when the connections were made. The list has to
// be alive whenever e raises one of these signals. Field changes are logged with their name, the
// other events by their bare name, which lets a test compare one flat sequence.
QStringList eventLog(DataObject& e, QStringList* log)
{
    QObject::connect(&e, &DataObject::OnFieldChange, [log](const QString& name, const QVariant&, const QVariant&) {
        log->append(QStringLiteral("OnFieldChange:") + name);
    });
    // The element type of the braced list is deduced from the first pair alone, which is why that
    // one is spelled out and the rest can be plain braces. It works because these signals share
    // one signature; a signal with parameters needs its own connect, as OnFieldChange has above.
    for (auto [signal, name] : {std::pair{&DataObject::BeforeUpdate, "BeforeUpdate"}, {&DataObject::AfterUpdate, "AfterUpdate"},
                                {&DataObject::BeforeLoad, "BeforeLoad"}, {&DataObject::AfterLoad, "AfterLoad"},
                                {&DataObject::BeforeDelete, "BeforeDelete"}, {&DataObject::AfterDelete, "AfterDelete"}})
        QObject::connect(&e, signal, [log, name] { log->append(QLatin1String(name)); });
    return *log;
}

// The comparisons are between pointers, so a different casing must lead to the very same
// descriptor object and not to an equal one.
TEST(DataObjectTest, NamesReachTheFirstDescriptorWithoutRegardToCase)
{
    Country c;
    datacore::clsTypeInfo* codigo = c.FindField(QStringLiteral("Codigo"));
    ASSERT_NE(codigo, nullptr);
    for (const char* name : {"codigo", "CODIGO", "CoDiGo"})
        EXPECT_EQ(c.FindField(QLatin1String(name)), codigo) << name;
    EXPECT_EQ(c.FindField(QStringLiteral("Sys_Pk")), c.FindField(QStringLiteral("SYS_PK")));

    // A descriptor whose column name changes is found by its new name.
    codigo->setTableField(QStringLiteral("CodigoPais"));
    EXPECT_EQ(c.FindField(QStringLiteral("codigopais")), codigo);

    // An unknown name is no error: reading gives an empty value and writing is dropped without a
    // signal or a dirty mark. The trailing blank in "Codigo " shows that names are compared
    // untrimmed, and the empty name matches no descriptor either.
    QSignalSpy changes(&c, &DataObject::OnFieldChange);
    for (const char* name : {"NoExiste", "", "Codigo "}) {
        EXPECT_TRUE(vb::IsEmpty(c.FieldbyName(QLatin1String(name)))) << name;
        c.setFieldbyName(QLatin1String(name), QStringLiteral("x"));
        EXPECT_EQ(c.FindField(QLatin1String(name)), nullptr);
    }
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(c.isDirty);
}

// Writing a value equal to the stored one still counts as a write. The first call goes from "" to
// "Chile" and the second from "Chile" to "Chile", and both raise the signal, so a listener that
// cares about real changes has to compare the two values itself.
TEST(DataObjectTest, EveryWriteRaisesTheChangeWithOldAndNewValues)
{
    Country c;
    c.AddNew();
    QSignalSpy changes(&c, &DataObject::OnFieldChange);
    c.setFieldbyName(QStringLiteral("nombre"), QStringLiteral("Chile"));
    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Chile"));
    ASSERT_EQ(changes.count(), 2);
    // The signal carries the name as the caller spelled it, here in lower case, although the
    // descriptor calls itself "Nombre". Listeners that compare names should ignore case.
    EXPECT_EQ(changes[0][0].toString(), "nombre");
    EXPECT_EQ(changes[0][1].toString(), "");
    EXPECT_EQ(changes[0][2].toString(), "Chile");
    EXPECT_EQ(changes[1][1].toString(), "Chile");
    EXPECT_EQ(changes[1][2].toString(), "Chile");
    EXPECT_TRUE(c.isDirty);
    EXPECT_TRUE(c.FindField(QStringLiteral("Nombre"))->IsModified());
    EXPECT_FALSE(c.FindField(QStringLiteral("Codigo"))->IsModified());
}

// The two entities form a cycle, a to b and back to a. Writing a also writes b in full, and inside
// b the way back is a YBORef with a's GUID; without that rule the output would never end.
TEST(DataObjectTest, TwoEntitiesThatReferToEachOtherAreEachWrittenOnce)
{
    coretest::Linked a, b;
    a.setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    b.setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"));
    a.setFieldbyName(QStringLiteral("Otro"), QVariant::fromValue<QObject*>(&b));
    b.setFieldbyName(QStringLiteral("Otro"), QVariant::fromValue<QObject*>(&a));
    const QString xml = a.GetXML();
    // The blank after the tag name keeps closing tags out of the count, so 2 means one full block
    // per entity.
    EXPECT_EQ(xml.count(QLatin1String("<YBObject ")), 2);
    const qsizetype second = xml.indexOf(QLatin1String("<YBObject TypeName=\"Linked\" GUID=\"BBBB"));
    // Position 0 would mean that the output starts with b. The entity asked for its XML comes
    // first and the one it refers to follows.
    ASSERT_GT(second, 0);
    EXPECT_TRUE(xml.mid(second).contains(QLatin1String("<YBORef GUID=\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\" />")));
    EXPECT_TRUE(xml.endsWith(QLatin1String("</YBObject>\r\n\r\n")));
}

TEST(DataObjectTest, ALightReferenceReceivesItsKeyThroughSetPrimaryKey)
{
    coretest::Linked e;
    // Asking for the default object before the load makes the reference exist already when the row
    // arrives. The opposite order, load first and reference later, is covered by
    // ACopiedRowsReferenceIsMadeLaterPointingAtItsRow.
    auto* light = qobject_cast<coretest::M_Country*>(e.FindField(QStringLiteral("IPais"))->defaultObject());
    ASSERT_NE(light, nullptr);
    db::Recordset rs = db::Recordset::fromRows({QStringLiteral("Sys_PK"), QStringLiteral("IPais"),
                                                QStringLiteral("Sys_TimeStamp")},
                                               {db::adInteger, db::adInteger, db::adDBTimeStamp},
                                               {{3, 17, QDateTime::currentDateTime()}});
    // Key 0 asks for no particular row: the one the recordset stands on is copied.
    ASSERT_TRUE(e.LoadFromADORecorset(0, rs));
    // Comparing the whole list checks the number of calls too: a key handed over twice would give
    // {17, 17}.
    EXPECT_EQ(light->keys, QList<qint64>{17});
    EXPECT_EQ(e.CurrentAction(), datacore::AddNew) << "no connection at all";
}

// The objects a descriptor made itself (its default object).
int madeBy(const datacore::clsTypeInfo* f)
{
    // A default object is a QObject child of its descriptor, so counting children tells whether it
    // was made without asking for it; calling defaultObject() here would create what is being
    // counted.
    return static_cast<int>(f->children().size());
}

TEST(DataObjectTest, ADefaultObjectIsMadeOnFirstUseForItsOwner)
{
    StateWithCities state;
    const datacore::clsTypeInfo* pais = state.FindField(QStringLiteral("IPais"));
    const datacore::clsTypeInfo* ciudades = state.FindField(QStringLiteral("Ciudades"));
    state.AddNew();
    EXPECT_EQ(madeBy(pais), 0) << "neither construction nor AddNew makes a reference";
    EXPECT_EQ(madeBy(ciudades), 0);
    // The reference has no object yet, but the descriptor does not report itself empty. IsEmpty()
    // therefore cannot tell whether the default object exists.
    EXPECT_FALSE(pais->IsEmpty());

    Country* country = state.IPais();
    ASSERT_NE(country, nullptr);
    // Two kinds of parent meet here. QObject's parent() is the descriptor and decides the
    // lifetime, while Parent() is the owning entity, the one that connections are searched
    // through.
    EXPECT_EQ(country->parent(), pais) << "it goes with the descriptor";
    EXPECT_EQ(country->Parent(), &state);
    EXPECT_EQ(country->keyValue(), 0);
    EXPECT_EQ(pais->defaultObject(), country);
    EXPECT_EQ(qvariant_cast<QObject*>(pais->DefaultVal()), country);
    EXPECT_EQ(state.IPais(), country) << "made once";
    EXPECT_EQ(madeBy(pais), 1);

    // The collection made after AddNew has the element list AddNew gave it.
    datacore::DataCollection* cities = state.Ciudades();
    ASSERT_NE(cities, nullptr);
    EXPECT_EQ(cities->Parent(), &state);
    EXPECT_EQ(cities->ForeignKey(), "Estado");
    EXPECT_TRUE(cities->hasElements());
    EXPECT_EQ(cities->Count(), 0);
    EXPECT_EQ(cities->GetXML(), "<YBOCollection Count=\"0\" >\r\n</YBOCollection>\r\n");

    // Without AddNew the default holds no list, and the value is still nothing.
    StateWithCities fresh;
    // Reading the value of an unset collection gives a null object, whereas defaultObject() on the
    // next line creates one. The two are not interchangeable when testing for presence.
    EXPECT_EQ(fresh.FieldbyName(QStringLiteral("Ciudades")).value<QObject*>(), nullptr);
    auto* unset = qobject_cast<datacore::DataCollection*>(fresh.FindField(QStringLiteral("Ciudades"))->defaultObject());
    ASSERT_NE(unset, nullptr);
    EXPECT_FALSE(unset->hasElements());
    EXPECT_EQ(unset->GetXML(), "");

    // Releasing an entity makes nothing of what it never used.
    StateWithCities released;
    // AddNew followed by Dispose runs through set-up and release without a use of the fields in
    // between, so a child counted below could only come from one of those two calls.
    released.AddNew();
    released.Dispose();
    for (const char* name : {"IPais", "Ciudades"}) {
        const datacore::clsTypeInfo* f = released.FindField(QLatin1String(name));
        EXPECT_EQ(madeBy(f), 0) << name;
        EXPECT_EQ(qvariant_cast<QObject*>(f->Value()), nullptr) << name;
        EXPECT_FALSE(f->defaultIsObject()) << name;
    }
}

// Builds a recordset of one row, with values in the order of the names below. The overload further
// down takes several rows, has one more column and puts Sys_GUID second, so a row written for one
// does not fit the other.
db::Recordset stateRows(const QVariantList& row)
{
    return db::Recordset::fromRows({QStringLiteral("Sys_PK"), QStringLiteral("Codigo"), QStringLiteral("IPais"),
                                    QStringLiteral("Nombre"), QStringLiteral("Sys_TimeStamp"), QStringLiteral("Sys_GUID")},
                                   {db::adInteger, db::adVarWChar, db::adInteger, db::adVarWChar, db::adDBTimeStamp,
                                    db::adVarWChar},
                                   {row});
}

TEST(DataObjectTest, ACopiedRowsReferenceIsMadeLaterPointingAtItsRow)
{
    const QDateTime stamp(QDate(2026, 3, 4), QTime(5, 6, 7));
    StateWithCities state;
    db::Recordset rs = stateRows({3, QStringLiteral("JAL"), 17, QStringLiteral("Jalisco"), stamp,
                                  QStringLiteral("0123456789ABCDEF0123456789ABCDEF")});
    ASSERT_TRUE(state.LoadFromADORecorset(0, rs));
    const datacore::clsTypeInfo* pais = state.FindField(QStringLiteral("IPais"));
    // Copying the row keeps the key 17 in the descriptor and marks it as loaded, but makes no
    // Country. This check has to stand before state.IPais(), which creates the object.
    EXPECT_EQ(madeBy(pais), 0);
    EXPECT_TRUE(pais->Loaded());
    EXPECT_EQ(pais->TableType(), QString::number(db::adInteger));

    Country* country = state.IPais();
    ASSERT_NE(country, nullptr);
    // The new Country takes its key from the copied row. Its load level stays 0, since knowing a
    // key is not the same as having read the row.
    EXPECT_EQ(country->keyValue(), 17);
    EXPECT_EQ(country->Loadstate(), 0) << "known by its key, not read";
    EXPECT_EQ(country->Parent(), &state);
    EXPECT_EQ(pais->defaultObject(), country);

    // A row whose reference is Null points the reference at no row.
    db::Recordset none = stateRows({4, QStringLiteral("SON"), QVariant(QMetaType::fromType<qlonglong>()),
                                    QStringLiteral("Sonora"), stamp, QStringLiteral("FEDCBA9876543210FEDCBA9876543210")});
    StateWithCities other;
    ASSERT_TRUE(other.LoadFromADORecorset(0, none));
    ASSERT_NE(other.IPais(), nullptr);
    EXPECT_EQ(other.IPais()->keyValue(), 0);

    // A light reference made after the copy hears its key once.
    coretest::Linked linked;
    db::Recordset light = db::Recordset::fromRows({QStringLiteral("Sys_PK"), QStringLiteral("IPais"),
                                                   QStringLiteral("Sys_TimeStamp")},
                                                  {db::adInteger, db::adInteger, db::adDBTimeStamp}, {{3, 21, stamp}});
    ASSERT_TRUE(linked.LoadFromADORecorset(0, light));
    EXPECT_EQ(madeBy(linked.FindField(QStringLiteral("IPais"))), 0);
    // Reading the field is the first use, so the light object is made here and gets 21 at that
    // moment. A list with one entry shows that the copy and the creation do not both pass the key
    // on.
    auto* m = qobject_cast<coretest::M_Country*>(qvariant_cast<QObject*>(linked.FieldbyName(QStringLiteral("IPais"))));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->keys, QList<qint64>{21});
    EXPECT_EQ(qvariant_cast<QObject*>(m->property("Parent")), &linked);
}

// An entity whose default objects were all made at once and one that made
// none write the same XML, new (after AddNew) and copied from a row.
TEST(DataObjectTest, MakingDefaultsLateChangesNoXml)
{
    const QDateTime stamp(QDate(2026, 3, 4), QTime(5, 6, 7));
    // Brings an entity to a comparable state. With touchFirst the default objects exist before
    // AddNew or the copy, so later values have to reach objects already made; without it they are
    // made when needed. Both routes have to end in the same XML.
    const auto prepare = [&stamp](StateWithCities& e, bool touchFirst, bool copied) {
        if (touchFirst)
            for (const datacore::clsTypeInfo* f : e.cTypeInfo())
                f->defaultObject();
        if (copied) {
            // The reference key is 0 and the name contains a quote, an ampersand and angle
            // brackets, so the comparison also covers an absent reference and text that XML has to
            // escape.
            db::Recordset rs = stateRows({3, QStringLiteral("JAL"), 0, QStringLiteral("Jal'isco & <co>"), stamp,
                                          QStringLiteral("0123456789ABCDEF0123456789ABCDEF")});
            EXPECT_TRUE(e.LoadFromADORecorset(0, rs));
        } else {
            e.AddNew();
            e.setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("JAL"));
            e.setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        }
        // Fixed dates replace whatever the set-up took from the clock; otherwise two entities
        // prepared a moment apart could differ in their XML for a reason unrelated to default
        // objects.
        for (const char* date : {"Sys_TimeStamp", "Sys_DTCreated", "Sys_DTExported"})
            e.setFieldbyName(QLatin1String(date), stamp);
    };
    for (const bool copied : {false, true}) {
        StateWithCities eager, lazy;
        prepare(eager, true, copied);
        prepare(lazy, false, copied);
        const QString xml = lazy.GetXML();
        EXPECT_EQ(xml, eager.GetXML()) << "copied " << copied;
        // Equal texts would prove little if both left the collection out, so its empty element is
        // looked for as well.
        EXPECT_TRUE(xml.contains(QLatin1String("<YBOCollection Count=\"0\" >"))) << xml.toStdString();
    }
}

namespace {

// Everything a caller can see of an entity: its state and each descriptor,
// names, types, flags and value (an object by what it stands for). Dates the
// set-up took from the clock read "clock": two entities made a moment apart
// differ there and nowhere else.
QStringList visibleState(DataObject& e)
{
    // Walking descriptors() below creates them, so this function changes what descriptorsMade()
    // answers. Call it after the checks on that flag. The key, action and level are noted first,
    // before the walk.
    QStringList out{QStringLiteral("key %1, action %2, level %3, dirty %4")
                        .arg(e.keyValue())
                        .arg(e.CurrentAction())
                        .arg(e.Loadstate())
                        .arg(e.isDirty)};
    for (datacore::Descriptor* f : e.descriptors()) {
        QString value;
        // Objects cannot be compared by address, because two entities own different ones. An
        // entity is described by its key, a collection by whether it has a list and by its count,
        // and a null pointer reads "nothing".
        if (f->valueIsObject()) {
            QObject* o = f->object();
            if (auto* entity = qobject_cast<DataObject*>(o))
                value = QStringLiteral("entity for %1").arg(entity->keyValue());
            else if (auto* collection = qobject_cast<datacore::DataCollection*>(o))
                value = QStringLiteral("collection, list %1, %2 members").arg(collection->hasElements()).arg(collection->Count());
            else
                value = o ? QStringLiteral("object") : QStringLiteral("nothing");
        } else if (f->kind() == datacore::FieldKind::Date && !f->Loaded()
                   && f->plainValue().metaType().id() == QMetaType::QDateTime
                   && qAbs(f->plainValue().toDateTime().secsTo(QDateTime::currentDateTime())) < 60) {
            // Reached when a date did not come from a row, holds a QDateTime and lies within 60
            // seconds of now. Two entities made 5 ms apart thus both read "clock", while the 2024
            // stamp of the test rows is marked as loaded and is compared exactly.
            value = QStringLiteral("clock");
        } else {
            // The type name goes in front of the text, so an integer 5 and a string "5" count as
            // different even though they print alike.
            value = QString::fromLatin1(f->plainValue().typeName()) + QLatin1Char(' ') + datacore::valueText(f->plainValue());
        }
        out << QStringLiteral("%1|%2|%3|%4: %5, empty %6, modified %7, loaded %8")
                   .arg(f->ClassField(), f->TableField(), f->TableType(), f->ClassType(), value)
                   .arg(f->IsEmpty())
                   .arg(f->IsModified())
                   .arg(f->Loaded());
    }
    return out;
}

db::Recordset stateRows(const QList<QVariantList>& rows)
{
    // Values must follow this column order: in the first row used below, 4 is the key, then come
    // the GUID, the code, the name, 7 as the reference, the stamp and the extra column.
    return db::Recordset::fromRows({QStringLiteral("Sys_PK"), QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"),
                                    QStringLiteral("Nombre"), QStringLiteral("IPais"), QStringLiteral("Sys_TimeStamp"),
                                    QStringLiteral("uf_Extra")},
                                   {db::adInteger, db::adVarWChar, db::adVarWChar, db::adVarWChar, db::adInteger,
                                    db::adDBTimeStamp, db::adVarWChar},
                                   rows);
}

} // namespace

// Runs the same steps on two entities, one forced to make its descriptors at the start and one
// left to put them off, and expects the same answers and the same visible state from both.
// Delaying the descriptors must not be noticeable except through descriptorsMade().
TEST(DataObjectTest, AnEntityThatPutsOffItsDescriptorsShowsWhatOneThatMadeThemAtOnceShows)
{
    const QDateTime stamp(QDate(2024, 3, 1), QTime(9, 30));
    const QString guid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    // The rows differ in what identifies them: the first has key and GUID, the other two have
    // neither. Their references differ too: a key, a null, and a GUID text in a column declared as
    // integer.
    db::Recordset rows = stateRows({{4, guid, "MX-01", "Jalisco", 7, stamp, "x"},
                                    {0, QString(), "MX-02", "Colima", vb::Null(), stamp, vb::Null()},
                                    {0, QString(), "MX-03", "Sonora", guid, stamp, "y"}});
    // Puts the shared recordset on a row counted from 0: onRow(2) goes to the first row and moves
    // on twice, to the "MX-03" row. Starting from the first row each time makes the result
    // independent of where an earlier step left the recordset.
    const auto onRow = [&rows](int row) {
        rows.MoveFirst();
        for (int i = 0; i < row; ++i)
            rows.MoveNext();
        return &rows;
    };
    using Step = std::function<QString(StateWithCities&)>;
    const auto addNew = [](StateWithCities& e) { return QString::number(e.AddNew()); };
    const auto copy = [&](int row) {
        // The row number is captured by value because the returned lambda outlives the call that
        // made it; a reference to the parameter would dangle. The recordset and onRow live as long
        // as the test, so references do for them.
        return [&, row](StateWithCities& e) { return QString::number(e.LoadFromADORecorset(0, *onRow(row))); };
    };
    const auto point = [](qint64 key) {
        return [key](StateWithCities& e) {
            e.pointAt(key);
            return QString();
        };
    };
    const Step setKey = [](StateWithCities& e) {
        e.setKeyValue(9);
        return QString();
    };
    // Leaves the entity alone and moves the recordset under it. An entity that put its descriptors
    // off has to go on showing the row it copied, not the one the recordset is on now.
    const Step moveOn = [&](StateWithCities&) {
        onRow(1);
        return QString();
    };
    const Step dispose = [](StateWithCities& e) {
        e.Dispose();
        return QString();
    };
    // The putOff column records which sequences the delay survives. One AddNew, one row or one key
    // can be kept aside, and so can a repeated equal key, a key set on a row, or a Dispose after a
    // row. A different second key, a second row, or a key or row combined with AddNew makes the
    // descriptors.
    const struct
    {
        const char* what;
        QList<Step> steps;
        bool putOff; // the descriptors are still not made afterwards
    } cases[] = {
        {"only made", {}, true},
        {"AddNew", {addNew}, true},
        {"a row with its key", {copy(0)}, true},
        {"a row with neither key nor GUID", {copy(1)}, true},
        {"a row whose reference holds a GUID", {copy(2)}, true},
        {"a key", {point(5)}, true},
        {"the same key twice", {point(5), point(5)}, true},
        {"one key, then another", {point(5), point(7)}, false},
        {"AddNew, then a key", {addNew, point(5)}, false},
        {"a row, then its key set", {copy(0), setKey}, true},
        {"a row, then Dispose", {copy(0), dispose}, true},
        {"Dispose twice, then AddNew", {dispose, dispose, addNew}, false},
        {"a row, then another", {copy(0), copy(2)}, false},
        {"a row, then the recordset moves on", {copy(0), moveOn}, true},
        {"a row, then AddNew", {copy(0), addNew}, false},
    };
    for (const auto& c : cases) {
        StateWithCities atOnce;
        StateWithCities later;
        ASSERT_FALSE(later.descriptorsMade());
        // This call is made for its side effect: it creates the descriptors, which is the whole
        // difference between the two entities before the first step.
        atOnce.descriptors();
        ASSERT_TRUE(atOnce.descriptorsMade());
        QStringList answersAtOnce, answersLater;
        // Each step runs on both entities before the next one starts. Steps that copy a row
        // position the recordset themselves, so the first entity's turn does not shift the row
        // that the second one gets.
        for (const Step& step : c.steps) {
            answersAtOnce << step(atOnce);
            answersLater << step(later);
        }
        EXPECT_EQ(answersLater, answersAtOnce) << c.what;
        // The key is read before descriptorsMade() is checked on purpose: if reading it created
        // the descriptors, the next line would fail for the cases marked as put off. visibleState
        // comes last because it creates them.
        EXPECT_EQ(later.keyValue(), atOnce.keyValue()) << c.what << ": the key is known without the descriptors";
        EXPECT_EQ(!later.descriptorsMade(), c.putOff) << c.what;
        EXPECT_EQ(visibleState(later), visibleState(atOnce)) << c.what;
        EXPECT_TRUE(later.descriptorsMade()) << c.what;
    }
}

// The search for a connection climbs from Parent to Parent. With a and b as each other's parent it
// has to give up with null instead of circling; once b hangs under top, the path a, b, top leads
// to the connection. That connection is never opened, since just its address matters.
TEST(DataObjectTest, AParentChainThatLoopsFindsNoConnection)
{
    Country a, b;
    a.SetParent(&b);
    b.SetParent(&a);
    EXPECT_EQ(a.SearchParentCnn(), nullptr);
    db::Connection cnn;
    Country top;
    top.setADOCnn(&cnn);
    b.SetParent(&top);
    EXPECT_EQ(a.SearchParentCnn(), &cnn);
}

class DataObjectDbTest : public testing_support::DatabaseTest
{
protected:
    // Saves a country through the entity itself and returns the key that the save gave it. The
    // check is an EXPECT because googletest allows ASSERT in functions returning void only; after
    // a failed save the test therefore goes on with whatever key the entity has.
    qint64 insertCountry(const QString& codigo, const QString& nombre)
    {
        Country c;
        coretest::fillNew(c, &cnn(), codigo, nombre);
        EXPECT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
        return c.keyValue();
    }
};

// Setting fields does not make an entity new: without AddNew the action stays 0 and Update has
// nothing to do. It returns false even though a connection and values are there.
TEST_F(DataObjectDbTest, UpdateBeforeAddNewWritesNothing)
{
    Country c;
    c.setADOCnn(&cnn());
    c.setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("MX"));
    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("México"));
    // Marker values, unlikely to be set by chance, so that the checks after Update can tell "left
    // alone" from "reset".
    c.lastErr = 7;
    c.lastErrDescrip = QStringLiteral("antes");
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.CurrentAction(), 0);
    EXPECT_EQ(count("Pais"), 0);
    EXPECT_EQ(c.lastErr, 7) << "a class without the error record leaves it";
    EXPECT_EQ(c.lastErrDescrip, "antes");
    // Without a connection anywhere, nothing is attempted either.
    Country alone;
    alone.AddNew();
    EXPECT_FALSE(alone.Update());
}

TEST_F(DataObjectDbTest, ASuccessfulSaveRaisesItsEventsInOrder)
{
    Country c;
    coretest::fillNew(c, &cnn(), QStringLiteral("AR"), QStringLiteral("Argentina"));
    QStringList log;
    // Connected after fillNew, so the field changes of the set-up stay out of the log and the
    // expected list starts with the save.
    eventLog(c, &log);
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    // The key and the time stamp are written back into the entity between the two events. A
    // handler of AfterUpdate can therefore rely on the new key, while one of BeforeUpdate cannot.
    EXPECT_EQ(log, QStringList({"BeforeUpdate", "OnFieldChange:Sys_PK", "OnFieldChange:Sys_TimeStamp", "AfterUpdate"}));
    EXPECT_EQ(c.CurrentAction(), datacore::Edit);
    EXPECT_EQ(c.keyValue(), scalar("SELECT Sys_PK FROM Pais WHERE Codigo = ?", {"AR"}).toLongLong());

    log.clear();
    Country loaded;
    eventLog(loaded, &log);
    // The key is 100 above the one row in the table, so nothing is found. A failed load still
    // raises BeforeLoad but no AfterLoad, which accounts for the two BeforeLoad entries in a row.
    EXPECT_FALSE(loaded.LoadFromADOConnection(c.keyValue() + 100, QString(), &cnn()));
    ASSERT_TRUE(loaded.LoadFromADOConnection(c.keyValue(), QString(), &cnn()));
    EXPECT_EQ(log, QStringList({"BeforeLoad", "BeforeLoad", "AfterLoad"}));
}

TEST_F(DataObjectDbTest, ADescriptorsObjectIsMadeOnlyWhenAskedForAndStandsForIt)
{
    const qint64 key = insertCountry(QStringLiteral("BO"), QStringLiteral("Bolivia"));
    // Counts the clsTypeInfo objects below the entity. They are separate from the descriptors they
    // stand for: an entity can hold 12 descriptors and have none of these objects.
    const auto views = [](const DataObject& e) { return e.findChildren<datacore::clsTypeInfo*>().size(); };
    Country c;
    ASSERT_TRUE(c.LoadFromADOConnection(key, QString(), &cnn()));
    EXPECT_EQ(c.Nombre(), "Bolivia");
    EXPECT_EQ(c.descriptors().size(), 12);
    EXPECT_EQ(views(c), 0) << "a loaded and read row makes no descriptor object";

    // Asked for by name: one object, the same each time, reading and
    // writing the entity's own descriptor.
    datacore::clsTypeInfo* nombre = c.FindField(QStringLiteral("NOMBRE"));
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(c.FindField(QStringLiteral("Nombre")), nombre);
    EXPECT_EQ(views(c), 1);
    EXPECT_EQ(&nombre->descriptor(), c.descriptor(QStringLiteral("Nombre")));
    EXPECT_EQ(nombre->Value().toString(), "Bolivia");
    EXPECT_EQ(nombre->TableType().toInt(), c.descriptor(QStringLiteral("Nombre"))->TableType().toInt());
    EXPECT_GT(nombre->TableType().toInt(), 0) << "the column's type code as text";
    // The object keeps no value of its own. A write through it goes to the entity's descriptor, so
    // the entity's accessor returns the new text at once.
    nombre->setValue(QStringLiteral("Estado Plurinacional"));
    EXPECT_EQ(c.Nombre(), "Estado Plurinacional");

    // The whole list: every descriptor's object, in order, made once.
    const QList<datacore::clsTypeInfo*> all = c.cTypeInfo();
    ASSERT_EQ(all.size(), c.descriptors().size());
    for (qsizetype i = 0; i < all.size(); ++i)
        EXPECT_EQ(&all.at(i)->descriptor(), c.descriptors().at(i)) << i;
    EXPECT_EQ(c.cTypeInfo(), all);
    EXPECT_EQ(views(c), all.size());

    // A delete builds the descriptors again: an object a caller holds stays
    // readable until control returns to the event loop.
    QPointer<datacore::clsTypeInfo> held = nombre;
    ASSERT_TRUE(c.Delete()) << c.lastErrDescrip.toStdString();
    EXPECT_EQ(held->ClassField(), "Nombre");
    // Comparing addresses is valid here because the old object still exists, so a new one cannot
    // have been placed at the same address.
    EXPECT_NE(c.FindField(QStringLiteral("Nombre")), nombre);
    EXPECT_EQ(c.Nombre(), "");
    // Delivers the pending deferred deletions by hand, as no event loop runs in the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(held.isNull());
}

TEST_F(DataObjectDbTest, LoadByGuidAndTheLoadThatHasNothingToLookFor)
{
    const qint64 key = insertCountry(QStringLiteral("PE"), QStringLiteral("Perú"));
    const QString guid = scalar("SELECT Sys_GUID FROM Pais WHERE Sys_PK = ?", {key}).toString();
    Country c;
    // With key 0 the GUID decides which row is read; the key comes back from that row.
    ASSERT_TRUE(c.LoadFromADOConnection(0, guid, &cnn()));
    EXPECT_EQ(c.keyValue(), key);
    EXPECT_EQ(c.Nombre(), "Perú");

    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("cambiado"));
    // Neither key nor GUID is given, so there is nothing to look for. The call fails, yet it does
    // not leave the entity as it was: the edit above is lost and the entity becomes a new one with
    // default values.
    EXPECT_FALSE(c.LoadFromADOConnection(0, QString(), &cnn()));
    EXPECT_EQ(c.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(c.FieldbyName(QStringLiteral("Nombre")).toString(), "") << "reset to the defaults";
    EXPECT_EQ(c.Loadstate(), 1) << "a failed load keeps the level";
}

// An entity with key 0 has no row to fetch, so reading a field returns the default without a
// query. The closed connection serves as the probe: its state must still be 0 after the read.
TEST_F(DataObjectDbTest, AFieldOfAnObjectWithoutKeyNeverReadsTheDatabase)
{
    insertCountry(QStringLiteral("PE"), QStringLiteral("Perú"));
    // The entity gets the raw pointer from this smart pointer, so the connection has to outlive
    // it. Declaring it before c ensures that, as locals are destroyed in reverse order.
    auto closed = database().openAnother();
    closed->Close();
    Country c;
    c.setADOCnn(closed.get());
    EXPECT_EQ(c.FieldbyName(QStringLiteral("Nombre")).toString(), "");
    EXPECT_EQ(closed->State(), 0);
    EXPECT_EQ(c.Loadstate(), 0);
}

TEST_F(DataObjectDbTest, AChildKnownByItsKeyLoadsOnFirstReadAndKeepsItsEdits)
{
    const qint64 key = insertCountry(QStringLiteral("UY"), QStringLiteral("Uruguay"));
    StateWithCities owner;
    owner.setADOCnn(&cnn());
    Country* child = qobject_cast<Country*>(owner.FindField(QStringLiteral("IPais"))->defaultObject());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Parent(), &owner);
    // From here on the child knows its key but not its row. The field written next is an edit made
    // before the load, and the later load must not overwrite it.
    child->setKeyValue(key);
    child->setFieldbyName(QStringLiteral("CodigoTel"), QStringLiteral("598"));
    // The first read of a field not yet known triggers the load. The child was given no connection
    // of its own, so it uses the one set on the owner.
    EXPECT_EQ(child->Nombre(), "Uruguay");
    EXPECT_EQ(child->Loadstate(), 1);
    EXPECT_EQ(child->FieldbyName(QStringLiteral("CodigoTel")).toString(), "598");
    EXPECT_EQ(child->ADOCnn(), &cnn()) << "found through its Parent";
}

TEST_F(DataObjectDbTest, RecordsetLoadFindsTheKeyForwardAndBackward)
{
    const qint64 a = insertCountry(QStringLiteral("A"), QStringLiteral("Uno"));
    const qint64 b = insertCountry(QStringLiteral("B"), QStringLiteral("Dos"));
    const qint64 c = insertCountry(QStringLiteral("C"), QStringLiteral("Tres"));
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT * FROM Pais ORDER BY Sys_PK"));
    ASSERT_TRUE(rs);
    Country e;
    // Starting on the middle row lets the cases cover each direction: b is the current row, c lies
    // ahead, a lies behind c, and c + 50 is in no row. The cases share one recordset, so their
    // order is part of the test.
    rs->MoveNext(); // on b
    const struct
    {
        qint64 key;
        bool ok;
        const char* nombre;
    } cases[] = {{b, true, "Dos"}, {c, true, "Tres"}, {a, true, "Uno"}, {c + 50, false, ""}};
    for (const auto& k : cases) {
        EXPECT_EQ(e.LoadFromADORecorset(k.key, *rs, QString(), &cnn()), k.ok) << k.key;
        // For the missing key the expected name is "", so a failed search also clears the values
        // left by the previous case.
        EXPECT_EQ(e.Nombre(), QLatin1String(k.nombre));
        if (k.ok) {
            EXPECT_EQ(rs->field(QStringLiteral("Sys_PK")).asLong(), k.key) << "left on the copied row";
            EXPECT_EQ(e.CurrentAction(), datacore::Edit);
            EXPECT_EQ(e.Loadstate(), 1);
        }
    }
    db::Recordset empty = db::Recordset::fromRows({QStringLiteral("Sys_PK")}, {db::adInteger}, {});
    EXPECT_FALSE(e.LoadFromADORecorset(0, empty));
}

TEST_F(DataObjectDbTest, ANewRowNeverTakesTheGuidOfAnotherRow)
{
    const qint64 key = insertCountry(QStringLiteral("CL"), QStringLiteral("Chile"));
    Country c;
    ASSERT_TRUE(c.LoadFromADOConnection(key, QString(), &cnn()));
    const QString guid = c.Sys_GUID();
    // Turns the loaded entity back into one that Update inserts, with its field values kept. The
    // GUID it still carries belongs to the stored row, so the save has to assign a fresh one; the
    // checks on the old key show that the original row was not touched.
    c.ResetAction();
    c.setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("CL2"));
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    EXPECT_NE(c.keyValue(), key);
    EXPECT_NE(c.Sys_GUID(), guid);
    EXPECT_EQ(scalar("SELECT Codigo FROM Pais WHERE Sys_PK = ?", {key}).toString(), "CL");
    EXPECT_EQ(scalar("SELECT Sys_GUID FROM Pais WHERE Sys_PK = ?", {key}).toString(), guid);
}

TEST_F(DataObjectDbTest, ASaveInsideTheCallersTransactionFollowsIt)
{
    {
        // Nothing commits this transaction, so leaving the block rolls it back. The save inside
        // must join it and not commit by itself, otherwise the row would survive and the last
        // count would be 1.
        db::Transaction tx(cnn());
        ASSERT_TRUE(tx.ok());
        Country c;
        coretest::fillNew(c, &cnn(), QStringLiteral("BO"), QStringLiteral("Bolivia"));
        ASSERT_TRUE(c.Update());
        // A failing save inside leaves the caller's work and transaction alone.
        Country bad;
        bad.setADOCnn(&cnn());
        bad.AddNew();
        bad.setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("XX"));
        EXPECT_FALSE(bad.Update());
        // Level 1 means that the outer transaction is still open: the failed save undid its own
        // part alone, and the row saved before it is still visible on this connection.
        EXPECT_EQ(cnn().transactionLevel(), 1);
        EXPECT_EQ(count("Pais"), 1);
    } // rolled back
    EXPECT_EQ(count("Pais"), 0);
}

// A state saved through an entity whose country reference was never used
// writes the key it was read with (or none), and a failed save puts that
// reference back as it was.
TEST_F(DataObjectDbTest, AnUntouchedReferenceSavesTheKeyItHolds)
{
    const qint64 mexico = insertCountry(QStringLiteral("MX"), QStringLiteral("México"));
    // Inserted with plain SQL so that the state row has its country key without an entity having
    // handled the reference.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO EdoProv (Codigo, IPais, Nombre, Sys_GUID) VALUES (?, ?, ?, ?)"),
                              {QStringLiteral("JAL"), mexico, QStringLiteral("Jalisco"),
                               QStringLiteral("0123456789ABCDEF0123456789ABCDEF")}));
    const qint64 key = scalar("SELECT Sys_PK FROM EdoProv WHERE Codigo = ?", {"JAL"}).toLongLong();

    StateWithCities state;
    ASSERT_TRUE(state.LoadFromADOConnection(key, QString(), &cnn()));
    state.setFieldbyName(QStringLiteral("Nombre"), QString(60, QLatin1Char('j'))); // too long
    EXPECT_FALSE(state.Update());
    // Checked after the failed save on purpose: during an attempt the reference may be handled as
    // a bare key, and afterwards it has to give a Country with the old key and the owner as Parent
    // again.
    Country* country = state.IPais();
    ASSERT_NE(country, nullptr) << "put back as the default object";
    EXPECT_EQ(country->keyValue(), mexico);
    EXPECT_EQ(country->Parent(), &state);
    EXPECT_EQ(country->Nombre(), "México") << "read through the owner's connection";

    StateWithCities again;
    ASSERT_TRUE(again.LoadFromADOConnection(key, QString(), &cnn()));
    // The quote and the percent sign must arrive in the table unchanged; the comparison with the
    // stored name further down covers both.
    again.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Jalisco 'nuevo' 100%"));
    ASSERT_TRUE(again.Update()) << again.lastErrDescrip.toStdString();
    EXPECT_EQ(madeBy(again.FindField(QStringLiteral("IPais"))), 0) << "saving needs only the key";
    EXPECT_EQ(scalar("SELECT IPais FROM EdoProv WHERE Sys_PK = ?", {key}).toLongLong(), mexico);
    EXPECT_EQ(scalar("SELECT Nombre FROM EdoProv WHERE Sys_PK = ?", {key}).toString(), "Jalisco 'nuevo' 100%");

    // A new state that never used its reference refers to no country.
    StateWithCities fresh;
    coretest::fillNew(fresh, &cnn(), QStringLiteral("SIN"), QStringLiteral("Sinaloa"));
    ASSERT_TRUE(fresh.Update()) << fresh.lastErrDescrip.toStdString();
    // A reference without a key is stored as Null and not as 0, so the column does not point at a
    // row that cannot exist.
    EXPECT_TRUE(vb::IsNull(scalar("SELECT IPais FROM EdoProv WHERE Sys_PK = ?", {fresh.keyValue()})));

    // Level 2 reads the reference's row along with the owner's.
    StateWithCities deep;
    // The last argument is the load level. IPais then has its own row already, seen in its load
    // level of 1, whereas at the default level used above it is known by key until a field is
    // read.
    ASSERT_TRUE(deep.LoadFromADOConnection(key, QString(), &cnn(), 2));
    ASSERT_NE(deep.IPais(), nullptr);
    EXPECT_EQ(deep.IPais()->Loadstate(), 1);
    EXPECT_EQ(deep.IPais()->Nombre(), "México");
}

// --- collections --------------------------------------------------------

class CollectionDbTest : public DataObjectDbTest
{
protected:
    // Returns a new city that has not been saved and has no connection of its own. The callers
    // hand it to a collection with Add and do not delete it; the city is then saved through the
    // owner.
    CityRow* newCity(const QString& codigo, const QString& nombre)
    {
        auto* city = new CityRow;
        city->AddNew();
        city->setFieldbyName(QStringLiteral("Codigo"), codigo);
        city->setFieldbyName(QStringLiteral("Nombre"), nombre);
        return city;
    }
};

TEST_F(CollectionDbTest, AnOwnerAndItsMembersAreSavedTogetherOrNotAtAll)
{
    StateWithCities state;
    coretest::fillNew(state, &cnn(), QStringLiteral("JAL"), QStringLiteral("Jalisco"));
    datacore::DataCollection* cities = state.Ciudades();
    ASSERT_NE(cities, nullptr);
    CityRow* first = newCity(QStringLiteral("GDL"), QStringLiteral("Guadalajara"));
    // 60 characters against the 50 that the column takes, so the save fails on the second member,
    // after the owner and the first one have had nothing wrong with them.
    CityRow* second = newCity(QStringLiteral("ZAP"), QString(60, QLatin1Char('z'))); // too long
    cities->Add(first);
    cities->Add(second);

    EXPECT_FALSE(state.Update());
    EXPECT_TRUE(state.lastErrDescrip.contains(QLatin1String("admite 50"))) << state.lastErrDescrip.toStdString();
    EXPECT_EQ(count("EdoProv"), 0);
    EXPECT_EQ(count("Ciudad"), 0);
    // Everything is as before the call, so the save can be tried again.
    for (DataObject* e : {static_cast<DataObject*>(&state), static_cast<DataObject*>(first)}) {
        // The first city was valid and is checked anyway: key, action and GUID given during the
        // attempt have to be taken back in the entities too. An entity left with a key and in Edit
        // state would try to update a row that was rolled back.
        EXPECT_EQ(e->keyValue(), 0);
        EXPECT_EQ(e->CurrentAction(), datacore::AddNew);
        EXPECT_EQ(e->FieldbyName(QStringLiteral("Sys_GUID")).toString(), "");
    }
    EXPECT_EQ(cnn().transactionLevel(), 0);

    second->setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Zapopan"));
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    EXPECT_EQ(count("EdoProv"), 1);
    EXPECT_EQ(count("Ciudad", "Estado = ?", {state.keyValue()}), 2);
    EXPECT_EQ(first->CurrentAction(), datacore::Edit);

    // The owner's XML refers to each member, and writes each member once.
    const QString xml = state.GetXML();
    // The references appear in the order in which the cities were added. The GUIDs are read after
    // the successful save, since before it they are empty.
    const QString block = QStringLiteral("<YBOCollection Count=\"2\" >\r\n\t<YBORef GUID=\"%1\" />\r\n"
                                         "\t<YBORef GUID=\"%2\" />\r\n</YBOCollection>\r\n")
                              .arg(first->FieldbyName(QStringLiteral("Sys_GUID")).toString(),
                                   second->FieldbyName(QStringLiteral("Sys_GUID")).toString());
    EXPECT_TRUE(xml.contains(block)) << xml.toStdString();
    EXPECT_EQ(xml.count(QLatin1String("<YBObject TypeName=\"CityRow\"")), 2);

    // Level 3 reads the members; the finder leaves the references unread.
    StateWithCities again;
    // The code is found although it is written in lower case. Level 3 brings the members along, so
    // the count below is available right after the load.
    ASSERT_TRUE(again.LoadFromADOCByCodigo(QStringLiteral("jal"), &cnn(), 3));
    ASSERT_EQ(again.Ciudades()->Count(), 2);
    // Items are counted from 1: Item(2) is the second and last city, and one past the end gives
    // null instead of an error.
    EXPECT_EQ(again.Ciudades()->Item(2)->FieldbyName(QStringLiteral("Nombre")).toString(), "Zapopan");
    EXPECT_EQ(again.Ciudades()->Item(3), nullptr);

    // Deleting the owner removes its members first, in one go.
    ASSERT_TRUE(again.Delete());
    EXPECT_EQ(count("EdoProv"), 0);
    EXPECT_EQ(count("Ciudad"), 0);
}

// New members go in with one statement, in their order, each given its
// key; saved again, a stored member changed is updated with its key kept
// and a new one joins after the others.
TEST_F(CollectionDbTest, NewMembersAreInsertedInOneStatementInTheirOrderAndTakeTheirKeys)
{
    StateWithCities state;
    coretest::fillNew(state, &cnn(), QStringLiteral("JAL"), QStringLiteral("Jalisco"));
    datacore::DataCollection* cities = state.Ciudades();
    ASSERT_NE(cities, nullptr);
    QList<CityRow*> made;
    // With 25 members a statement per member would show clearly in the tally: 26 writes instead of
    // 2.
    for (int i = 0; i < 25; ++i) {
        made << newCity(QStringLiteral("C%1").arg(i), QStringLiteral("Ciudad %1").arg(i));
        cities->Add(made.last());
    }
    // A copy of the counters, taken after the set-up, so the differences below belong to this save
    // alone.
    db::Connection::Tally before = cnn().tally();
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    EXPECT_EQ(cnn().tally().writes - before.writes, 2) << "the owner's row and its members' rows";
    EXPECT_EQ(cnn().tally().durableCommits - before.durableCommits, 1);
    qint64 previous = 0;
    for (CityRow* city : made) {
        SCOPED_TRACE(city->FieldbyName(QStringLiteral("Nombre")).toString().toStdString());
        EXPECT_EQ(city->CurrentAction(), datacore::Edit);
        // Keys must rise in the order of Add, starting above 0. Each one is compared with the key
        // before it, and after the loop previous holds the highest key of the 25.
        EXPECT_GT(city->keyValue(), previous);
        previous = city->keyValue();
        // Looks the row up by key and GUID together and compares the name. If the keys of one
        // shared insert were handed out in the wrong order, a city would hold another city's key
        // and this query would not find its name.
        EXPECT_EQ(scalar("SELECT Nombre FROM Ciudad WHERE Sys_PK = ? AND Sys_GUID = ?",
                         {city->keyValue(), city->FieldbyName(QStringLiteral("Sys_GUID"))})
                      .toString(),
                  city->FieldbyName(QStringLiteral("Nombre")).toString());
        EXPECT_FALSE(vb::IsNull(city->FieldbyName(QStringLiteral("Sys_TimeStamp"))));
    }

    const qint64 third = made[2]->keyValue();
    made[2]->setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Tlaquepaque"));
    CityRow* late = newCity(QStringLiteral("TON"), QStringLiteral("Tonalá"));
    cities->Add(late);
    // This save meets three kinds of member: 24 unchanged, one changed and one new. The count of
    // 26 at the end shows that stored members were not inserted a second time.
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    EXPECT_EQ(made[2]->keyValue(), third);
    EXPECT_EQ(scalar("SELECT Nombre FROM Ciudad WHERE Sys_PK = ?", {third}).toString(), "Tlaquepaque");
    EXPECT_GT(late->keyValue(), previous);
    EXPECT_EQ(count("Ciudad", "Estado = ?", {state.keyValue()}), 26);
}

TEST_F(CollectionDbTest, ReadingAnUnloadedCollectionLoadsOnlyIt)
{
    StateWithCities state;
    coretest::fillNew(state, &cnn(), QStringLiteral("SON"), QStringLiteral("Sonora"));
    state.Ciudades()->Add(newCity(QStringLiteral("HMO"), QStringLiteral("Hermosillo")));
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();

    StateWithCities loaded;
    ASSERT_TRUE(loaded.LoadFromADOConnection(state.keyValue(), QString(), &cnn(), 1));
    // An unsaved edit as a marker: if reading the collection loaded the whole entity again, this
    // text would be replaced by the stored name.
    loaded.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("sin guardar"));
    // The collection descriptor was never filled by the level-1 load.
    datacore::clsTypeInfo* f = loaded.FindField(QStringLiteral("Ciudades"));
    // Marks the collection as not yet read, which makes the next access fetch its members from the
    // database.
    f->setIsEmpty(true);
    ASSERT_NE(loaded.Ciudades(), nullptr);
    EXPECT_EQ(loaded.Ciudades()->Count(), 1);
    EXPECT_EQ(loaded.FieldbyName(QStringLiteral("Nombre")).toString(), "sin guardar");
}

TEST_F(CollectionDbTest, MembersReadWithTheirOwnerMakeTheirDescriptorsOnlyWhenOneIsUsed)
{
    StateWithCities state;
    coretest::fillNew(state, &cnn(), QStringLiteral("SIN"), QStringLiteral("Sinaloa"));
    // The names are decoded from UTF-8 before they are cut, so left(3) counts characters and not
    // bytes. The codes become CUL, MAZ and LOS.
    for (const char* name : {"Culiacán", "Mazatlán", "Los Mochis"})
        state.Ciudades()->Add(newCity(QString::fromUtf8(name).left(3).toUpper(), QString::fromUtf8(name)));
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    QList<qint64> keys;
    for (DataObject* city : state.Ciudades()->Elements())
        keys << city->keyValue();

    StateWithCities loaded;
    ASSERT_TRUE(loaded.LoadFromADOConnection(state.keyValue(), QString(), &cnn(), 3));
    const QList<DataObject*> members = loaded.Ciudades()->Elements();
    ASSERT_EQ(members.size(), 3);
    // Key, action and level are answered without making descriptors; that they stay unmade is
    // confirmed further down for members 0 and 2, after these reads.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(members.at(i)->descriptorsMade()) << i;
        EXPECT_EQ(members.at(i)->keyValue(), keys.at(i)) << "the key is read from the kept row";
        EXPECT_EQ(members.at(i)->CurrentAction(), datacore::Edit);
        EXPECT_EQ(members.at(i)->Loadstate(), 1);
    }
    // The row stays as it was read, whatever the database holds since.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Ciudad SET Nombre = 'Otra' WHERE Sys_PK = ?"), {keys.at(1)}));
    EXPECT_EQ(members.at(1)->FieldbyName(QStringLiteral("Nombre")).toString(), QString::fromUtf8("Mazatlán"));
    EXPECT_TRUE(members.at(1)->descriptorsMade());
    EXPECT_TRUE(members.at(1)->FindField(QStringLiteral("Estado"))->Loaded());
    EXPECT_FALSE(members.at(0)->descriptorsMade());
    EXPECT_FALSE(members.at(2)->descriptorsMade());
    // An unchanged member is not written again; its XML is that of a read row.
    EXPECT_TRUE(members.at(2)->GetXML().contains(QStringLiteral("Los Mochis")));
    // Member 1 was read but not changed, so the save must skip it. If it were written, its old
    // name would replace "Otra" in the table.
    ASSERT_TRUE(loaded.Update()) << loaded.lastErrDescrip.toStdString();
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Nombre FROM Ciudad WHERE Sys_PK = ?"), {keys.at(1)})->toString(),
              "Otra");
}

} // namespace
