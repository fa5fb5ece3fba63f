/*
 * Exercises the entity base class and its collections through small sample entities, first in
 * memory and then against a test database. The in-memory tests cover name lookup, change signals,
 * XML output, light references and the search for a connection along the parents. The database
 * tests share a fixture that inserts countries through an entity's own save, so they also lean on
 * that save working. A second fixture builds unsaved cities for the tests on owners and members.
 * The row counts expected in the tests assume that the tables start out empty.
 */
#include "data/core/DataObject.h"

#include "data/core/DataCollection.h"
#include "data/core/tests/TestEntities.h"
#include "framework/core/Vb.h"
#include "framework/db/Transaction.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using coretest::CityRow;
using coretest::Country;
using coretest::StateWithCities;
using datacore::DataObject;

namespace {

// The connected lambdas write through the pointer, so the list must outlive the signals it is
// meant to record. The return value is a copy taken before these connections have logged anything;
// the tests read the list they passed in.
QStringList eventLog(DataObject& e, QStringList* log)
{
    // Field changes are logged by name without their values, which keeps the expected lists short.
    QObject::connect(&e, &DataObject::OnFieldChange, [log](const QString& name, const QVariant&, const QVariant&) {
        log->append(QStringLiteral("OnFieldChange:") + name);
    });
    // The first element spells out std::pair so that the type of the whole list can be deduced
    // from it; the plain braces after it then convert to the same pair type.
    for (auto [signal, name] : {std::pair{&DataObject::BeforeUpdate, "BeforeUpdate"}, {&DataObject::AfterUpdate, "AfterUpdate"},
                                {&DataObject::BeforeLoad, "BeforeLoad"}, {&DataObject::AfterLoad, "AfterLoad"},
                                {&DataObject::BeforeDelete, "BeforeDelete"}, {&DataObject::AfterDelete, "AfterDelete"}})
        QObject::connect(&e, signal, [log, name] { log->append(QLatin1String(name)); });
    return *log;
}

TEST(DataObjectTest, NamesReachTheFirstDescriptorWithoutRegardToCase)
{
    Country c;
    datacore::clsTypeInfo* codigo = c.FindField(QStringLiteral("Codigo"));
    ASSERT_NE(codigo, nullptr);
    // Comparing pointers shows that each spelling reaches the very same descriptor, not one that
    // merely looks alike.
    for (const char* name : {"codigo", "CODIGO", "CoDiGo"})
        EXPECT_EQ(c.FindField(QLatin1String(name)), codigo) << name;
    EXPECT_EQ(c.FindField(QStringLiteral("Sys_Pk")), c.FindField(QStringLiteral("SYS_PK")));

    // A descriptor whose column name changes is found by its new name.
    codigo->setTableField(QStringLiteral("CodigoPais"));
    EXPECT_EQ(c.FindField(QStringLiteral("codigopais")), codigo);

    // The spy starts after the rename, so it counts just what the writes below raise.
    QSignalSpy changes(&c, &DataObject::OnFieldChange);
    // An unknown name, an empty one and one with a trailing blank all miss, so the lookup does not
    // trim. A read then gives Empty, and a write is dropped without a signal and without marking
    // the entity dirty.
    for (const char* name : {"NoExiste", "", "Codigo "}) {
        EXPECT_TRUE(vb::IsEmpty(c.FieldbyName(QLatin1String(name)))) << name;
        c.setFieldbyName(QLatin1String(name), QStringLiteral("x"));
        EXPECT_EQ(c.FindField(QLatin1String(name)), nullptr);
    }
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(c.isDirty);
}

TEST(DataObjectTest, EveryWriteRaisesTheChangeWithOldAndNewValues)
{
    Country c;
    c.AddNew();
    QSignalSpy changes(&c, &DataObject::OnFieldChange);
    c.setFieldbyName(QStringLiteral("nombre"), QStringLiteral("Chile"));
    // Writing the value already held still counts as a change: the second signal carries Chile as
    // both the old and the new value.
    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Chile"));
    ASSERT_EQ(changes.count(), 2);
    // The arguments are the name, the old value and the new value. The name is expected in the
    // lower-case spelling the first write used.
    EXPECT_EQ(changes[0][0].toString(), "nombre");
    EXPECT_EQ(changes[0][1].toString(), "");
    EXPECT_EQ(changes[0][2].toString(), "Chile");
    EXPECT_EQ(changes[1][1].toString(), "Chile");
    EXPECT_EQ(changes[1][2].toString(), "Chile");
    EXPECT_TRUE(c.isDirty);
    // isDirty speaks for the whole entity, while IsModified belongs to the one descriptor that was
    // written.
    EXPECT_TRUE(c.FindField(QStringLiteral("Nombre"))->IsModified());
    EXPECT_FALSE(c.FindField(QStringLiteral("Codigo"))->IsModified());
}

TEST(DataObjectTest, TwoEntitiesThatReferToEachOtherAreEachWrittenOnce)
{
    coretest::Linked a, b;
    a.setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    b.setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"));
    // The two references form a cycle, so writing the XML must notice entities already visited or
    // it would not end.
    a.setFieldbyName(QStringLiteral("Otro"), QVariant::fromValue<QObject*>(&b));
    b.setFieldbyName(QStringLiteral("Otro"), QVariant::fromValue<QObject*>(&a));
    const QString xml = a.GetXML();
    EXPECT_EQ(xml.count(QLatin1String("<YBObject ")), 2);
    // Searching from the start of b's element shows that its link back to a is a short reference,
    // not a second full element. A missing element gives -1, which the assertion below also
    // rejects.
    const qsizetype second = xml.indexOf(QLatin1String("<YBObject TypeName=\"Linked\" GUID=\"BBBB"));
    ASSERT_GT(second, 0);
    EXPECT_TRUE(xml.mid(second).contains(QLatin1String("<YBORef GUID=\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\" />")));
    EXPECT_TRUE(xml.endsWith(QLatin1String("</YBObject>\r\n\r\n")));
}

TEST(DataObjectTest, ALightReferenceReceivesItsKeyThroughSetPrimaryKey)
{
    coretest::Linked e;
    // The default object of IPais is the light reference itself, so the pointer can be fetched
    // before the load and inspected after it.
    auto* light = qobject_cast<coretest::M_Country*>(e.FindField(QStringLiteral("IPais"))->defaultObject());
    ASSERT_NE(light, nullptr);
    // The recordset is built from column names, types and one row, so the load needs no database.
    db::Recordset rs = db::Recordset::fromRows({QStringLiteral("Sys_PK"), QStringLiteral("IPais"),
                                                QStringLiteral("Sys_TimeStamp")},
                                               {db::adInteger, db::adInteger, db::adDBTimeStamp},
                                               {{3, 17, QDateTime::currentDateTime()}});
    ASSERT_TRUE(e.LoadFromADORecorset(0, rs));
    // A list holding just 17 shows that the row's IPais value arrived once; 3 is the entity's own
    // key.
    EXPECT_EQ(light->keys, QList<qint64>{17});
    EXPECT_EQ(e.CurrentAction(), datacore::AddNew) << "no connection at all";
}

TEST(DataObjectTest, AParentChainThatLoopsFindsNoConnection)
{
    Country a, b;
    // The parents now run from a to b and back to a, so the search has to stop by itself.
    a.SetParent(&b);
    b.SetParent(&a);
    EXPECT_EQ(a.SearchParentCnn(), nullptr);
    // The connection is not opened by this test, because the search is judged by the address it
    // returns.
    db::Connection cnn;
    Country top;
    top.setADOCnn(&cnn);
    // Giving b another parent breaks the loop: the path is now a, b, top, and top holds the
    // connection.
    b.SetParent(&top);
    EXPECT_EQ(a.SearchParentCnn(), &cnn);
}

class DataObjectDbTest : public testing_support::DatabaseTest
{
protected:
    qint64 insertCountry(const QString& codigo, const QString& nombre)
    {
        Country c;
        coretest::fillNew(c, &cnn(), codigo, nombre);
        // This is EXPECT because the ASSERT macros need a function returning void. A failed save
        // is reported, and the key is returned all the same.
        EXPECT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
        return c.keyValue();
    }
};

TEST_F(DataObjectDbTest, UpdateBeforeAddNewWritesNothing)
{
    Country c;
    c.setADOCnn(&cnn());
    c.setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("MX"));
    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("México"));
    // These marker values show that a refused save neither clears nor overwrites the error fields.
    c.lastErr = 7;
    c.lastErrDescrip = QStringLiteral("antes");
    EXPECT_FALSE(c.Update());
    // Filling fields does not choose an action; without AddNew or a load it stays 0 and Update has
    // nothing to carry out.
    EXPECT_EQ(c.CurrentAction(), 0);
    EXPECT_EQ(count("Pais"), 0);
    EXPECT_EQ(c.lastErr, 7) << "a class without the error record leaves it";
    EXPECT_EQ(c.lastErrDescrip, "antes");
    // Without a connection anywhere, nothing is attempted either.
    Country alone;
    // Here the reverse holds: the action is set but no connection can be found.
    alone.AddNew();
    EXPECT_FALSE(alone.Update());
}

TEST_F(DataObjectDbTest, ASuccessfulSaveRaisesItsEventsInOrder)
{
    Country c;
    coretest::fillNew(c, &cnn(), QStringLiteral("AR"), QStringLiteral("Argentina"));
    QStringList log;
    // The log is attached after fillNew, so the field writes that prepare the entity do not appear
    // in it.
    eventLog(c, &log);
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    // The new key and the time stamp are stored in the entity between the two update events, so a
    // listener on AfterUpdate can already read the key.
    EXPECT_EQ(log, QStringList({"BeforeUpdate", "OnFieldChange:Sys_PK", "OnFieldChange:Sys_TimeStamp", "AfterUpdate"}));
    EXPECT_EQ(c.CurrentAction(), datacore::Edit);
    EXPECT_EQ(c.keyValue(), scalar("SELECT Sys_PK FROM Pais WHERE Codigo = ?", {"AR"}).toLongLong());

    log.clear();
    Country loaded;
    eventLog(loaded, &log);
    // No row has this key, so the load announces itself with BeforeLoad but raises no AfterLoad.
    // That is why BeforeLoad stands twice in the expected list.
    EXPECT_FALSE(loaded.LoadFromADOConnection(c.keyValue() + 100, QString(), &cnn()));
    ASSERT_TRUE(loaded.LoadFromADOConnection(c.keyValue(), QString(), &cnn()));
    EXPECT_EQ(log, QStringList({"BeforeLoad", "BeforeLoad", "AfterLoad"}));
}

TEST_F(DataObjectDbTest, LoadByGuidAndTheLoadThatHasNothingToLookFor)
{
    const qint64 key = insertCountry(QStringLiteral("PE"), QStringLiteral("Perú"));
    const QString guid = scalar("SELECT Sys_GUID FROM Pais WHERE Sys_PK = ?", {key}).toString();
    Country c;
    // With key 0 the GUID decides which row is read.
    ASSERT_TRUE(c.LoadFromADOConnection(0, guid, &cnn()));
    EXPECT_EQ(c.keyValue(), key);
    EXPECT_EQ(c.Nombre(), "Perú");

    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("cambiado"));
    // With neither key nor GUID the load fails, yet it still resets the entity: the unsaved name
    // is lost and the action becomes AddNew.
    EXPECT_FALSE(c.LoadFromADOConnection(0, QString(), &cnn()));
    EXPECT_EQ(c.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(c.FieldbyName(QStringLiteral("Nombre")).toString(), "") << "reset to the defaults";
    EXPECT_EQ(c.Loadstate(), 1) << "a failed load keeps the level";
}

TEST_F(DataObjectDbTest, AFieldOfAnObjectWithoutKeyNeverReadsTheDatabase)
{
    insertCountry(QStringLiteral("PE"), QStringLiteral("Perú"));
    // The closed connection works as a tripwire: if its State is still 0 after the read, nothing
    // has opened it.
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
    // Only the key is set, and the child is edited before its first read. Reading Nombre then
    // fetches the row, which must fill the other fields without replacing the 598 written here.
    child->setKeyValue(key);
    child->setFieldbyName(QStringLiteral("CodigoTel"), QStringLiteral("598"));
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
    // Starting in the middle forces a search in both directions: b is the current row, c lies
    // ahead of it, and a then lies behind c. The last key matches no row, and the entity is
    // expected to be left with an empty name.
    rs->MoveNext(); // on b
    const struct
    {
        qint64 key;
        bool ok;
        const char* nombre;
    } cases[] = {{b, true, "Dos"}, {c, true, "Tres"}, {a, true, "Uno"}, {c + 50, false, ""}};
    for (const auto& k : cases) {
        EXPECT_EQ(e.LoadFromADORecorset(k.key, *rs, QString(), &cnn()), k.ok) << k.key;
        EXPECT_EQ(e.Nombre(), QLatin1String(k.nombre));
        if (k.ok) {
            EXPECT_EQ(rs->field(QStringLiteral("Sys_PK")).asLong(), k.key) << "left on the copied row";
            EXPECT_EQ(e.CurrentAction(), datacore::Edit);
            EXPECT_EQ(e.Loadstate(), 1);
        }
    }
    // Without rows there is no current row to take, so even a load that asks for no particular key
    // fails.
    db::Recordset empty = db::Recordset::fromRows({QStringLiteral("Sys_PK")}, {db::adInteger}, {});
    EXPECT_FALSE(e.LoadFromADORecorset(0, empty));
}

TEST_F(DataObjectDbTest, ANewRowNeverTakesTheGuidOfAnotherRow)
{
    const qint64 key = insertCountry(QStringLiteral("CL"), QStringLiteral("Chile"));
    Country c;
    ASSERT_TRUE(c.LoadFromADOConnection(key, QString(), &cnn()));
    const QString guid = c.Sys_GUID();
    // ResetAction makes the next Update insert instead of edit. The entity was filled from an
    // existing row, so it must receive a key and a GUID of its own, and the two queries at the end
    // check that the old row is untouched.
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
        // The inner block ends the transaction object's life before the last count. It is not
        // committed, so its end rolls the saved row back.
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
        // Level 1 is the caller's own transaction: the failed save must neither end it nor leave a
        // nested one open.
        EXPECT_EQ(cnn().transactionLevel(), 1);
        EXPECT_EQ(count("Pais"), 1);
    } // rolled back
    EXPECT_EQ(count("Pais"), 0);
}

// --- collections --------------------------------------------------------

class CollectionDbTest : public DataObjectDbTest
{
protected:
    // Returns an unparented city marked as new, which the tests hand to a collection's Add. It
    // gets no connection of its own here; the owner being saved has one.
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
    // Sixty characters exceed the limit of 50 that the error text names, so this member makes the
    // whole save fail.
    CityRow* second = newCity(QStringLiteral("ZAP"), QString(60, QLatin1Char('z'))); // too long
    cities->Add(first);
    cities->Add(second);

    EXPECT_FALSE(state.Update());
    EXPECT_TRUE(state.lastErrDescrip.contains(QLatin1String("admite 50"))) << state.lastErrDescrip.toStdString();
    EXPECT_EQ(count("EdoProv"), 0);
    EXPECT_EQ(count("Ciudad"), 0);
    // Everything is as before the call, so the save can be tried again.
    for (DataObject* e : {static_cast<DataObject*>(&state), static_cast<DataObject*>(first)}) {
        // Keys and GUIDs assigned during the failed attempt must be taken back as well, or the
        // retry would treat unsaved rows as existing ones.
        EXPECT_EQ(e->keyValue(), 0);
        EXPECT_EQ(e->CurrentAction(), datacore::AddNew);
        EXPECT_EQ(e->FieldbyName(QStringLiteral("Sys_GUID")).toString(), "");
    }
    EXPECT_EQ(cnn().transactionLevel(), 0);

    // Only the faulty name is corrected; the same objects are saved again, which proves that the
    // failed attempt left them usable.
    second->setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Zapopan"));
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    EXPECT_EQ(count("EdoProv"), 1);
    EXPECT_EQ(count("Ciudad", "Estado = ?", {state.keyValue()}), 2);
    EXPECT_EQ(first->CurrentAction(), datacore::Edit);

    // The owner's XML refers to each member, and writes each member once.
    const QString xml = state.GetXML();
    // The references are expected in the order of Add, with CRLF line ends and a tab before each
    // one.
    const QString block = QStringLiteral("<YBOCollection Count=\"2\" >\r\n\t<YBORef GUID=\"%1\" />\r\n"
                                         "\t<YBORef GUID=\"%2\" />\r\n</YBOCollection>\r\n")
                              .arg(first->FieldbyName(QStringLiteral("Sys_GUID")).toString(),
                                   second->FieldbyName(QStringLiteral("Sys_GUID")).toString());
    EXPECT_TRUE(xml.contains(block)) << xml.toStdString();
    EXPECT_EQ(xml.count(QLatin1String("<YBObject TypeName=\"CityRow\"")), 2);

    // Level 3 reads the members; the finder leaves the references unread.
    StateWithCities again;
    // The code was saved as JAL and is looked up as jal, so the finder must match without regard
    // to case.
    ASSERT_TRUE(again.LoadFromADOCByCodigo(QStringLiteral("jal"), &cnn(), 3));
    ASSERT_EQ(again.Ciudades()->Count(), 2);
    // Items count from 1: of two members, Item(2) is the last and Item(3) gives nullptr.
    EXPECT_EQ(again.Ciudades()->Item(2)->FieldbyName(QStringLiteral("Nombre")).toString(), "Zapopan");
    EXPECT_EQ(again.Ciudades()->Item(3), nullptr);

    // Deleting the owner removes its members first, in one go.
    ASSERT_TRUE(again.Delete());
    EXPECT_EQ(count("EdoProv"), 0);
    EXPECT_EQ(count("Ciudad"), 0);
}

TEST_F(CollectionDbTest, ReadingAnUnloadedCollectionLoadsOnlyIt)
{
    StateWithCities state;
    coretest::fillNew(state, &cnn(), QStringLiteral("SON"), QStringLiteral("Sonora"));
    state.Ciudades()->Add(newCity(QStringLiteral("HMO"), QStringLiteral("Hermosillo")));
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();

    StateWithCities loaded;
    ASSERT_TRUE(loaded.LoadFromADOConnection(state.keyValue(), QString(), &cnn(), 1));
    // This unsaved edit is the marker: loading the owner again would bring back Sonora.
    loaded.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("sin guardar"));
    // The collection descriptor was never filled by the level-1 load.
    datacore::clsTypeInfo* f = loaded.FindField(QStringLiteral("Ciudades"));
    // IsEmpty is a stored flag, so setting it by hand puts the descriptor in the unloaded state,
    // and the next read of Ciudades has to fetch the members.
    f->setIsEmpty(true);
    ASSERT_NE(loaded.Ciudades(), nullptr);
    EXPECT_EQ(loaded.Ciudades()->Count(), 1);
    EXPECT_EQ(loaded.FieldbyName(QStringLiteral("Nombre")).toString(), "sin guardar");
}

} // namespace
