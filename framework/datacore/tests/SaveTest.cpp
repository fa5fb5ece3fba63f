// Saving an entity: afterwards it holds the key and time stamp of its own
// row, and a save the database refuses (at once, halfway through its
// members, for a lock it cannot get, on a link the server dropped) leaves
// the database and every object as they were before the call.

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/DataObject.h"
#include "framework/datacore/tests/TestEntities.h"
#include "framework/db/Transaction.h"
#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using coretest::CityRow;
using coretest::Country;
using coretest::LooseCity;
using coretest::LooseCountry;
using coretest::StateWithCities;
using coretest::StateWithLooseCities;
using datacore::DataObject;

namespace {

// The SQL in expectHoldsItsRow and setStamp spells these column names out itself, so a renamed
// column has to be changed there too.
const QString kStamp = QStringLiteral("Sys_TimeStamp");
const QString kGuid = QStringLiteral("Sys_GUID");

// Values as the entity holds them, read from its descriptors so that
// nothing is loaded from the database on the way.
QVariant held(DataObject& e, const QString& name)
{
    // A name the entity has no descriptor for gives an invalid QVariant, which heldGuid turns into
    // an empty string and heldStamp into an invalid date. To the checks below, an absent field
    // therefore looks the same as an empty one.
    const datacore::clsTypeInfo* f = e.FindField(name);
    return f ? f->Value() : QVariant();
}

QString heldGuid(DataObject& e)
{
    return held(e, kGuid).toString();
}

QDateTime heldStamp(DataObject& e)
{
    return held(e, kStamp).toDateTime();
}

// An entity over a table the suite's schema does not describe.
class ProbeRow : public DataObject
{
public:
    // The description is a function-local static because the constructor hands it to the base
    // class, before any member of ProbeRow exists. It is built on the first call and then shared
    // by all ProbeRow objects.
    static const datacore::EntityTable& table()
    {
        // The table name, the column name and the length 50 repeat what
        // AnEntityOfATableOutsideTheSchemaReadsItsRowBack gives the table it creates; change them
        // together.
        static const datacore::EntityTable t{QStringLiteral("ProbeRow"), QStringLiteral("ProbeRows"), {}, false,
                                             {datacore::plainField(QStringLiteral("Nombre"), QStringLiteral("String"),
                                                                   50, true)}};
        return t;
    }
    ProbeRow() : DataObject(table()) {}
};

// The entities and the checks share the connection cnn(), so a check also sees rows of a
// transaction still open on it. Several tests expect absolute row counts, so their tables must be
// empty when a test begins.
class SaveDbTest : public testing_support::DatabaseTest
{
protected:
    // Readies a new entity without saving it. The code is a QVariant so that a test can pass a
    // null one and have the insert refused; the name is always text.
    void fill(DataObject& e, const QVariant& codigo, const QString& nombre)
    {
        e.setADOCnn(&cnn());
        e.AddNew();
        e.setFieldbyName(QStringLiteral("Codigo"), codigo);
        e.setFieldbyName(QStringLiteral("Nombre"), nombre);
    }

    // The entity holds the key and time stamp of the row its GUID names, as
    // the database has them.
    void expectHoldsItsRow(DataObject& e)
    {
        // The row is looked up by GUID and not by key. If an entity had taken the key of another
        // row, a lookup by that key would find the other row and the key comparison would agree
        // with itself.
        const QString guid = heldGuid(e);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_FALSE(guid.isEmpty()) << e.tbName.toStdString();
        auto row = cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK, Sys_TimeStamp FROM %1 WHERE Sys_GUID = ?")
                                           .arg(e.tbName),
                                       {guid});
        ASSERT_TRUE(row && row->hasRow()) << e.tbName.toStdString() << " " << guid.toStdString();
        EXPECT_EQ(e.keyValue(), row->field(0).asLong()) << e.tbName.toStdString();
        EXPECT_EQ(heldStamp(e), row->field(1).asDateTime()) << e.tbName.toStdString();
        // Needed besides the comparison above: an empty stamp in the entity and an empty one in
        // the row could count as equal.
        EXPECT_TRUE(heldStamp(e).isValid());
        // In this state the next Update() changes the row instead of inserting a second one.
        EXPECT_EQ(e.CurrentAction(), datacore::Edit);
    }

    // A new entity the save left as it was: no key, no GUID, still new.
    static void expectStillNew(DataObject& e)
    {
        // These are EXPECT checks, so one failure does not hide the others; together they show
        // whether the save handed back only part of the old state.
        EXPECT_EQ(e.keyValue(), 0) << e.tbName.toStdString();
        EXPECT_EQ(heldGuid(e), "") << e.tbName.toStdString();
        EXPECT_EQ(e.CurrentAction(), datacore::AddNew) << e.tbName.toStdString();
    }

    qint64 savedCountry(const QString& codigo, const QString& nombre)
    {
        Country c;
        fill(c, codigo, nombre);
        // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void.
        // After a failed save the test goes on with whatever key the entity holds.
        EXPECT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
        return c.keyValue();
    }

    // For a case run inside the caller's transaction: that transaction, open,
    // with a country row of the caller's written first (its key in *earlier).
    // Nothing for a case run outside one.
    std::unique_ptr<db::Transaction> callersTransaction(bool open, qint64* earlier = nullptr)
    {
        // The null pointer is what callers test with "if (tx)" before they commit. *earlier is not
        // written in this case.
        if (!open)
            return nullptr;
        // Opened before the country is saved, so that the row belongs to the transaction. The
        // caller owns the result and has to keep it alive until its commit.
        auto tx = std::make_unique<db::Transaction>(cnn());
        EXPECT_TRUE(tx->ok());
        const qint64 key = savedCountry(QStringLiteral("ANT"), QStringLiteral("Anterior"));
        if (earlier)
            *earlier = key;
        return tx;
    }

    // Writes past the entities: one loaded before this call goes on holding its former stamp.
    // Tests age a row this way so that a stamp written by a later save can be told from the one
    // before it, however quickly the two follow each other.
    void setStamp(const QString& table, qint64 key, const QDateTime& stamp)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE %1 SET Sys_TimeStamp = ? WHERE Sys_PK = ?").arg(table),
                                  {stamp, key}))
            << cnn().lastErrorText().toStdString();
    }

    // Long past, so no save made now can write it, and in whole seconds, so there is no fraction
    // to lose on the way through the database before it is compared for equality.
    const QDateTime m_old{QDate(2001, 2, 3), QTime(4, 5, 6)};
};

TEST_F(SaveDbTest, EachSavedEntityHoldsTheKeyAndStampOfItsOwnRow)
{
    // Rows of three tables saved in turn, with inserts the database refuses
    // in between, outside any transaction and inside the caller's.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        // The rows of the first pass stay in the tables, so the tag keeps the codes of the two
        // passes apart: "A1" and then "T1".
        const QString tag = inTransaction ? QStringLiteral("T") : QStringLiteral("A");
        std::optional<db::Transaction> tx;
        if (inTransaction) {
            tx.emplace(cnn());
            ASSERT_TRUE(tx->ok());
        }
        Country first, second, afterRefusal;
        StateWithCities state;
        CityRow city, cityAfterRefusal;
        fill(first, tag + QStringLiteral("1"), QStringLiteral("Uno"));
        ASSERT_TRUE(first.Update()) << first.lastErrDescrip.toStdString();
        fill(second, tag + QStringLiteral("2"), QStringLiteral("Dos"));
        ASSERT_TRUE(second.Update()) << second.lastErrDescrip.toStdString();
        fill(state, tag + QStringLiteral("E"), QStringLiteral("Estado"));
        ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();

        // A row turned into a new one gets a GUID of its own; a GUID no row
        // holds is kept.
        Country copy, withGuid;
        ASSERT_TRUE(copy.LoadFromADOConnection(second.keyValue(), QString(), &cnn()));
        // After this the loaded entity counts as new: the save below must insert a row with its
        // own key and GUID and leave the row of second alone.
        copy.ResetAction();
        copy.setFieldbyName(QStringLiteral("Codigo"), tag + QStringLiteral("4"));
        ASSERT_TRUE(copy.Update()) << copy.lastErrDescrip.toStdString();
        EXPECT_NE(heldGuid(copy), heldGuid(second));
        EXPECT_NE(copy.keyValue(), second.keyValue());
        // The two values differ in their last digit because the row of the first pass still holds
        // its GUID when the second pass runs.
        const QString given = inTransaction ? QStringLiteral("0123456789ABCDEF0123456789ABCDE1")
                                            : QStringLiteral("0123456789ABCDEF0123456789ABCDE0");
        fill(withGuid, tag + QStringLiteral("5"), QStringLiteral("Cinco"));
        withGuid.setFieldbyName(kGuid, given);
        ASSERT_TRUE(withGuid.Update()) << withGuid.lastErrDescrip.toStdString();
        EXPECT_EQ(heldGuid(withGuid), given);

        // The null code makes the database refuse the insert. The save of afterRefusal follows at
        // once on the same connection, so a key or stamp left over from the refused attempt would
        // show in it.
        LooseCountry refused;
        fill(refused, QVariant(), QStringLiteral("Sin código"));
        EXPECT_FALSE(refused.Update());
        EXPECT_FALSE(refused.lastErrDescrip.isEmpty());
        fill(afterRefusal, tag + QStringLiteral("3"), QStringLiteral("Tres"));
        ASSERT_TRUE(afterRefusal.Update()) << afterRefusal.lastErrDescrip.toStdString();

        fill(city, tag + QStringLiteral("C"), QStringLiteral("Ciudad"));
        // The state's key is usable as soon as its Update() returns, even while the transaction
        // that wrote the row is still open.
        city.setFieldbyName(QStringLiteral("Estado"), state.keyValue());
        ASSERT_TRUE(city.Update()) << city.lastErrDescrip.toStdString();
        LooseCity refusedCity;
        fill(refusedCity, QVariant(), QStringLiteral("Sin código"));
        refusedCity.setFieldbyName(QStringLiteral("Estado"), state.keyValue());
        EXPECT_FALSE(refusedCity.Update());
        fill(cityAfterRefusal, tag + QStringLiteral("D"), QStringLiteral("Otra"));
        cityAfterRefusal.setFieldbyName(QStringLiteral("Estado"), state.keyValue());
        ASSERT_TRUE(cityAfterRefusal.Update()) << cityAfterRefusal.lastErrDescrip.toStdString();

        if (tx) {
            ASSERT_TRUE(tx->commit());
        }
        // Checked only after all the saves, so that an entity whose key or stamp was overwritten
        // by a later save is caught as well.
        for (DataObject* e : std::initializer_list<DataObject*>{&first, &second, &copy, &withGuid, &state,
                                                               &afterRefusal, &city, &cityAfterRefusal})
            expectHoldsItsRow(*e);
        EXPECT_NE(first.keyValue(), second.keyValue());
        expectStillNew(refused);
        expectStillNew(refusedCity);
        // A load of the row gives what the saved entity holds.
        Country loaded;
        ASSERT_TRUE(loaded.LoadFromADOConnection(afterRefusal.keyValue(), QString(), &cnn()));
        EXPECT_EQ(loaded.Sys_GUID(), heldGuid(afterRefusal));
        EXPECT_EQ(loaded.Sys_TimeStamp(), heldStamp(afterRefusal));
        EXPECT_EQ(loaded.Nombre(), "Tres");
    }
    // Each pass stores five countries (first, second, copy, withGuid, afterRefusal) and two
    // cities, so two passes give 10 and 4. A refused row that got in would raise the count.
    EXPECT_EQ(count("Pais"), 10);
    EXPECT_EQ(count("Ciudad"), 4);
}

TEST_F(SaveDbTest, AnEntityOfATableOutsideTheSchemaReadsItsRowBack)
{
    schema::Table probe(QStringLiteral("ProbeRows"));
    // The system columns have to include Sys_PK, Sys_GUID and Sys_TimeStamp, which
    // expectHoldsItsRow reads and setStamp writes.
    probe.systemColumns().text(QStringLiteral("Nombre"), 50).notNull();
    // The description can yield several statements, run in their order. They come before the loop
    // because MariaDB commits an open transaction when it meets a CREATE TABLE.
    for (const QString& ddl : probe.ddl(engine()))
        ASSERT_TRUE(cnn().Execute(ddl)) << cnn().lastErrorText().toStdString();
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        const auto tx = callersTransaction(inTransaction);
        ProbeRow first, second;
        // Both rows are saved before either is checked, so first has to keep its own key through
        // the insert of second.
        for (ProbeRow* e : {&first, &second}) {
            e->setADOCnn(&cnn());
            e->AddNew();
            e->setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Prueba"));
            ASSERT_TRUE(e->Update()) << e->lastErrDescrip.toStdString();
        }
        // A save must leave the transaction level as it found it: 1 inside the caller's
        // transaction, 0 outside.
        EXPECT_EQ(cnn().transactionLevel(), inTransaction ? 1 : 0);
        expectHoldsItsRow(first);
        expectHoldsItsRow(second);
        EXPECT_NE(first.keyValue(), second.keyValue());
        // Only the row is aged; first still holds the stamp of its insert. If the update wrote no
        // stamp, or the entity did not take over the new one, the two would differ in
        // expectHoldsItsRow.
        setStamp(QStringLiteral("ProbeRows"), first.keyValue(), m_old);
        first.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Cambiada"));
        ASSERT_TRUE(first.Update()) << first.lastErrDescrip.toStdString();
        expectHoldsItsRow(first);
        EXPECT_NE(heldStamp(first), m_old);
        if (tx) {
            ASSERT_TRUE(tx->commit());
        }
    }
    EXPECT_EQ(count("ProbeRows"), 4);
}

TEST_F(SaveDbTest, AnUpdatedEntityHoldsTheStampTheSaveWrote)
{
    const qint64 key = savedCountry(QStringLiteral("PE"), QStringLiteral("Perú"));
    // The stamp is aged before the load, so that c starts out holding m_old and any change of its
    // stamp must come from a save.
    setStamp(QStringLiteral("Pais"), key, m_old);
    Country c;
    ASSERT_TRUE(c.LoadFromADOConnection(key, QString(), &cnn()));
    ASSERT_EQ(heldStamp(c), m_old);
    // Two saves in a row inside one transaction, then one outside.
    {
        db::Transaction tx(cnn());
        ASSERT_TRUE(tx.ok());
        c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Perú 1"));
        ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
        EXPECT_NE(heldStamp(c), m_old);
        expectHoldsItsRow(c);
        // The row goes back to the old stamp while c keeps the one of its first save, so the
        // second save has to write a stamp and read it back for the two to agree again.
        setStamp(QStringLiteral("Pais"), key, m_old);
        // Another row inserted between the two saves.
        EXPECT_NE(savedCountry(QStringLiteral("CH"), QStringLiteral("Chile")), key);
        c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Perú 2"));
        ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
        expectHoldsItsRow(c);
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_NE(heldStamp(c), m_old);
    expectHoldsItsRow(c);
    EXPECT_EQ(c.keyValue(), key);
    setStamp(QStringLiteral("Pais"), key, m_old);
    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Perú 3"));
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    expectHoldsItsRow(c);
    EXPECT_EQ(scalar("SELECT Nombre FROM Pais WHERE Sys_PK = ?", {key}).toString(), "Perú 3");
    // Peru and Chile: the three saves of c changed one row and inserted none.
    EXPECT_EQ(count("Pais"), 2);
}

TEST_F(SaveDbTest, AStatementTheDatabaseRefusesChangesNothing)
{
    const qint64 existing = savedCountry(QStringLiteral("UY"), QStringLiteral("Uruguay"));
    setStamp(QStringLiteral("Pais"), existing, m_old);
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        qint64 earlier = 0;
        const auto tx = callersTransaction(inTransaction, &earlier);
        // Counted after callersTransaction, so its row is included: 1 outside a transaction
        // (Uruguay), 2 inside (Uruguay and Anterior).
        const qint64 rows = count("Pais");

        // A new row without its required code.
        LooseCountry added;
        fill(added, QVariant(), QStringLiteral("Nuevo"));
        EXPECT_FALSE(added.Update());
        EXPECT_FALSE(added.lastErrDescrip.isEmpty());
        expectStillNew(added);
        // The refused entity must still count as changed, since the same object is saved again
        // below.
        EXPECT_TRUE(added.isDirty);
        EXPECT_EQ(count("Pais"), rows);

        // An existing row whose code is taken away.
        LooseCountry edited;
        // The second pass loads this row again and expects m_old once more, so it also relies on
        // the refused update of the first pass having left the row alone.
        ASSERT_TRUE(edited.LoadFromADOConnection(existing, QString(), &cnn()));
        edited.setFieldbyName(QStringLiteral("Codigo"), QVariant());
        edited.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Cambiado"));
        EXPECT_FALSE(edited.Update());
        EXPECT_FALSE(edited.lastErrDescrip.isEmpty());
        EXPECT_EQ(edited.keyValue(), existing);
        EXPECT_EQ(edited.CurrentAction(), datacore::Edit);
        EXPECT_EQ(heldStamp(edited), m_old);
        EXPECT_EQ(held(edited, QStringLiteral("Nombre")).toString(), "Cambiado") << "the caller's edits stay";
        EXPECT_EQ(scalar("SELECT Nombre FROM Pais WHERE Sys_PK = ?", {existing}).toString(), "Uruguay");
        EXPECT_EQ(scalar("SELECT Codigo FROM Pais WHERE Sys_PK = ?", {existing}).toString(), "UY");
        EXPECT_EQ(scalar("SELECT Sys_TimeStamp FROM Pais WHERE Sys_PK = ?", {existing}).toDateTime(), m_old);

        // The caller's transaction goes on with its earlier work, and the
        // refused entities save once mended.
        EXPECT_EQ(cnn().transactionLevel(), inTransaction ? 1 : 0);
        // The missing code is all that is supplied; the name set before the refused save must
        // still be in the object.
        added.setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("NU"));
        ASSERT_TRUE(added.Update()) << added.lastErrDescrip.toStdString();
        expectHoldsItsRow(added);
        if (tx) {
            ASSERT_TRUE(tx->commit());
            EXPECT_EQ(scalar("SELECT Nombre FROM Pais WHERE Sys_PK = ?", {earlier}).toString(), "Anterior");
        }
        EXPECT_EQ(count("Pais"), rows + 1);
        // Puts the table back for the next pass, which saves the code NU again. It runs after the
        // commit, so it is not part of the caller's transaction.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Pais WHERE Sys_PK = ?"), {added.keyValue()}));
    }
}

TEST_F(SaveDbTest, AMemberTheDatabaseRefusesUndoesTheWholeSave)
{
    // Gives the city neither a connection nor a state: both must come from the owner's save, and
    // the count by Estado at the end of the test confirms the link. The returned pointer is used
    // only while the owner is alive.
    const auto addCity = [](StateWithLooseCities& state, const QVariant& codigo, const QString& nombre) {
        auto* city = new LooseCity;
        city->AddNew();
        city->setFieldbyName(QStringLiteral("Codigo"), codigo);
        city->setFieldbyName(QStringLiteral("Nombre"), nombre);
        state.Ciudades()->Add(city);
        return city;
    };

    // A new owner: its row and the members before the refused one go too.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        const auto tx = callersTransaction(inTransaction);
        StateWithLooseCities state;
        fill(state, QStringLiteral("PCH"), QStringLiteral("Pichincha"));
        LooseCity* good = addCity(state, QStringLiteral("UIO"), QStringLiteral("Quito"));
        // Added after the good city, so that the refusal comes when part of the save has already
        // been carried out.
        LooseCity* bad = addCity(state, QVariant(), QStringLiteral("Sin código"));
        EXPECT_FALSE(state.Update());
        EXPECT_FALSE(state.lastErrDescrip.isEmpty());
        EXPECT_EQ(count("EdoProv"), 0);
        EXPECT_EQ(count("Ciudad"), 0);
        // The good city matters most here: its own insert was not refused, yet it must give up the
        // key and GUID it got, or a later save would try to update a row that is gone.
        for (DataObject* e : std::initializer_list<DataObject*>{&state, good, bad})
            expectStillNew(*e);
        EXPECT_EQ(cnn().transactionLevel(), inTransaction ? 1 : 0);
        if (tx) {
            // The commit must still work after the failed save, which may undo only its own
            // statements. The pass outside a transaction writes no country, so the count is 1.
            ASSERT_TRUE(tx->commit());
            EXPECT_EQ(count("Pais"), 1) << "the caller's earlier row stays";
        }
    }

    // An existing owner edited and given members: its row keeps its values.
    StateWithLooseCities state;
    fill(state, QStringLiteral("GYE"), QStringLiteral("Guayas"));
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    const qint64 key = state.keyValue();
    setStamp(QStringLiteral("EdoProv"), key, m_old);
    // A second object loaded from the aged row, so that it holds m_old and the check after the
    // failed save can tell whether its stamp was put back.
    StateWithLooseCities edited;
    ASSERT_TRUE(edited.LoadFromADOConnection(key, QString(), &cnn()));
    edited.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Cambiado"));
    LooseCity* good = addCity(edited, QStringLiteral("GYE"), QStringLiteral("Guayaquil"));
    LooseCity* bad = addCity(edited, QVariant(), QStringLiteral("Durán"));
    EXPECT_FALSE(edited.Update());
    EXPECT_EQ(scalar("SELECT Nombre FROM EdoProv WHERE Sys_PK = ?", {key}).toString(), "Guayas");
    EXPECT_EQ(scalar("SELECT Sys_TimeStamp FROM EdoProv WHERE Sys_PK = ?", {key}).toDateTime(), m_old);
    EXPECT_EQ(count("Ciudad"), 0);
    EXPECT_EQ(heldStamp(edited), m_old);
    EXPECT_EQ(edited.CurrentAction(), datacore::Edit);
    expectStillNew(*good);
    expectStillNew(*bad);

    // Mended, the same objects save whole.
    bad->setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("DUR"));
    ASSERT_TRUE(edited.Update()) << edited.lastErrDescrip.toStdString();
    for (DataObject* e : std::initializer_list<DataObject*>{&edited, good, bad})
        expectHoldsItsRow(*e);
    EXPECT_EQ(count("Ciudad", "Estado = ?", {key}), 2);
    EXPECT_EQ(scalar("SELECT Nombre FROM EdoProv WHERE Sys_PK = ?", {key}).toString(), "Cambiado");
}

TEST_F(SaveDbTest, ASaveThatCannotGetItsRowInTimeFailsAndCanBeRepeated)
{
    const qint64 key = savedCountry(QStringLiteral("PY"), QStringLiteral("Paraguay"));
    setStamp(QStringLiteral("Pais"), key, m_old);
    Country c;
    ASSERT_TRUE(c.LoadFromADOConnection(key, QString(), &cnn()));
    c.setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Mío"));

    // A second connection is needed because a transaction is not blocked by its own locks. Its
    // open update keeps cnn() from writing the row, although it changes another column.
    auto other = database().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    ASSERT_EQ(other->BeginTrans(), 1);
    ASSERT_TRUE(other->Execute(QStringLiteral("UPDATE Pais SET CodigoTel = '595' WHERE Sys_PK = ?"), {key}))
        << other->lastErrorText().toStdString();
    // Shortens the wait, so that the save gives up soon instead of holding up the test.
    ASSERT_TRUE(cnn().setLockTimeout(1));
    EXPECT_FALSE(c.Update());
    // Read straight after the save, before another statement runs on the connection. The kind
    // tells a lock that was not released in time from a refused value.
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::DeadlockOrBusy) << c.lastErrDescrip.toStdString();
    EXPECT_FALSE(c.lastErrDescrip.isEmpty());
    EXPECT_EQ(c.keyValue(), key);
    EXPECT_EQ(heldStamp(c), m_old);
    EXPECT_EQ(c.CurrentAction(), datacore::Edit);
    // Releases the lock and drops the other connection's change.
    ASSERT_TRUE(other->RollbackTrans());

    // The same object is saved with no field set again, so the edit made before the failed attempt
    // must still be pending in it.
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    expectHoldsItsRow(c);
    EXPECT_EQ(scalar("SELECT Nombre FROM Pais WHERE Sys_PK = ?", {key}).toString(), "Mío");
}

// Only MariaDB has a link the server can cut.
TEST_F(SaveDbTest, ASaveOnALinkTheServerCutFailsAndLeavesNothing)
{
    if (engine() != db::Engine::MariaDB)
        GTEST_SKIP() << "SQLite has no server link";
    // Opened beforehand, as the KILL has to be sent over a link that stays up.
    auto other = database().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    // Asked over cnn() itself, because the function returns the number of the link it is called
    // on.
    const qint64 id = scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    ASSERT_GT(id, 0);
    {
        // The transaction is left without a commit. Its end comes when the link is already gone,
        // and must still bring the level of the connection back to 0, as checked after the block.
        db::Transaction tx(cnn());
        ASSERT_TRUE(tx.ok());
        savedCountry(QStringLiteral("BR"), QStringLiteral("Brasil"));
        // The id is the server's own number, not outside input.
        ASSERT_TRUE(other->Execute(QStringLiteral("KILL CONNECTION %1").arg(id))) << other->lastErrorText().toStdString();
        Country c;
        fill(c, QStringLiteral("VE"), QStringLiteral("Venezuela"));
        EXPECT_FALSE(c.Update());
        EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ConnectionLost);
        EXPECT_FALSE(c.lastErrDescrip.isEmpty());
        expectStillNew(c);
    }
    EXPECT_EQ(cnn().transactionLevel(), 0);
    ASSERT_TRUE(cnn().Reconnect()) << cnn().lastErrorText().toStdString();
    // Brasil was saved but never committed, and the server rolls back an open transaction when its
    // connection ends.
    EXPECT_EQ(count("Pais"), 0);
    // Outside a transaction a cut link fails the save the same way.
    const qint64 again = scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    ASSERT_TRUE(other->Execute(QStringLiteral("KILL CONNECTION %1").arg(again))) << other->lastErrorText().toStdString();
    Country c;
    fill(c, QStringLiteral("CO"), QStringLiteral("Colombia"));
    EXPECT_FALSE(c.Update());
    expectStillNew(c);
    // Needed before the count, which runs over this same connection.
    ASSERT_TRUE(cnn().Reconnect()) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(count("Pais"), 0);
}

} // namespace

// A collection told to replace its stored members changes the database only
// in its owner's save: until then the stored rows stay, a failed save keeps
// them, and after a save the new list is what is stored.
TEST_F(SaveDbTest, ReplacedMembersAreStoredOnlyWhenTheirOwnerIsSaved)
{
    StateWithCities state;
    fill(state, QStringLiteral("JAL"), QStringLiteral("Jalisco"));
    // The country is saved first and the state linked to it by key alone.
    state.IPais()->setKeyValue(savedCountry(QStringLiteral("MX"), QStringLiteral("México")));
    for (const char* name : {"Guadalajara", "Zapopan"}) {
        auto* city = new CityRow;
        city->AddNew();
        // The codes are the first three letters, "Gua" and "Zap".
        city->setFieldbyName(QStringLiteral("Codigo"), QString::fromLatin1(name).left(3));
        city->setFieldbyName(QStringLiteral("Nombre"), QLatin1String(name));
        state.Ciudades()->Add(city);
    }
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    ASSERT_EQ(count(QStringLiteral("Ciudad"), QStringLiteral("Estado = ?"), {state.keyValue()}), 2);

    // Marks the stored members for replacement, while the next call empties only the list in
    // memory. The count below still finds both rows.
    state.Ciudades()->ReplaceStoredOnUpdate();
    state.Ciudades()->ResetElements();
    auto* city = new CityRow;
    city->AddNew();
    city->setFieldbyName(QStringLiteral("Codigo"), QStringLiteral("TLQ"));
    city->setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Tlaquepaque"));
    state.Ciudades()->Add(city);
    EXPECT_EQ(count(QStringLiteral("Ciudad"), QStringLiteral("Estado = ?"), {state.keyValue()}), 2)
        << "nothing changes before the save";

    // A save whose new member the database refuses, after the old ones
    // went, keeps the stored rows.
    city->setFieldbyName(QStringLiteral("Nombre"), QVariant());
    EXPECT_FALSE(state.Update());
    EXPECT_EQ(count(QStringLiteral("Ciudad"), QStringLiteral("Estado = ?"), {state.keyValue()}), 2);

    // ReplaceStoredOnUpdate() is not called again, so the request must outlive the failed save. If
    // it were lost, the two old rows would stay beside the new one and the count would be 3.
    city->setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Tlaquepaque"));
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    EXPECT_EQ(count(QStringLiteral("Ciudad"), QStringLiteral("Estado = ?"), {state.keyValue()}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre FROM Ciudad WHERE Estado = ?"), {state.keyValue()}).toString(),
              "Tlaquepaque");
    // A later save writes the list again without deleting it.
    ASSERT_TRUE(state.Update()) << state.lastErrDescrip.toStdString();
    // Still 1: a second insert of the same city would give 2, and a repeated delete followed by an
    // update of the vanished row would give 0.
    EXPECT_EQ(count(QStringLiteral("Ciudad"), QStringLiteral("Estado = ?"), {state.keyValue()}), 1);
}
