/*
 * Checks the country, state and city entities, which form a chain through object references: a
 * Ciudad holds an EdoProv in Estado, and that holds a Pais in IPais. The GeographyTest cases need
 * no database. For the GeographyDbTest cases that need stored rows, makeChain saves one row of
 * each kind and keeps the keys in the fixture. Results are read back with direct SQL, and a second
 * connection changes rows behind an object's back. A reference may be known by key alone and read
 * its row on first use, so the order in which a test calls getters matters.
 */
#include "data/clientbase/Clientbase.h"
#include "framework/entities/Geography.h"
#include "data/clientbase/tests/EntityFields.h"
#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/core/ObjectFactory.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

using clientbase::Ciudad;
using clientbase::EdoProv;
using clientbase::Pais;
using datacore::DataObject;

namespace {



TEST(GeographyTest, EachClassListsItsFieldsThenTheSystemFields)
{
    Pais pais;
    EdoProv estado;
    Ciudad ciudad;
    // own gives the expected order and required the subset that a save insists on. CodigoTel, in
    // country and city, is the own field left out of it.
    const struct
    {
        DataObject* entity;
        QStringList own;
        QStringList required;
        const char* table;
    } cases[] = {
        {&pais, {"Codigo", "CodigoTel", "Nombre"}, {"Codigo", "Nombre"}, "Pais"},
        {&estado, {"Codigo", "IPais", "Nombre"}, {"Codigo", "IPais", "Nombre"}, "EdoProv"},
        {&ciudad, {"Codigo", "CodigoTel", "Estado", "Nombre"}, {"Codigo", "Estado", "Nombre"}, "Ciudad"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldNames(*c.entity), c.own + SystemNames) << c.table;
        EXPECT_EQ(c.entity->tbName, QLatin1String(c.table));
        for (const QString& name : c.own) {
            const datacore::clsTypeInfo* f = c.entity->FindField(name);
            EXPECT_EQ(f->IsRequired(), c.required.contains(name)) << c.table << " " << name.toStdString();
            EXPECT_TRUE(f->IsEmpty());
            EXPECT_FALSE(f->Loaded());
            EXPECT_EQ(f->TableField(), name);
        }
        EXPECT_EQ(c.entity->FindField(QStringLiteral("Sys_GUID"))->Size(), 32);
        EXPECT_EQ(c.entity->CurrentAction(), 0);
        EXPECT_EQ(c.entity->Loadstate(), 0);
    }
    // The ClassID of a reference is a name the object factory can create, as the test on creation
    // by name shows.
    EXPECT_EQ(ciudad.FindField(QStringLiteral("Estado"))->ClassID(), "Clientbase.EdoProv");
    EXPECT_EQ(estado.FindField(QStringLiteral("IPais"))->ClassID(), "Clientbase.Pais");
    EXPECT_EQ(pais.FindField(QStringLiteral("Nombre"))->Size(), 50);
    EXPECT_EQ(pais.FindField(QStringLiteral("CodigoTel"))->Size(), 5);
}

TEST(GeographyTest, ANewCityHoldsItsDefaultStateOnlyAfterAddNew)
{
    Ciudad ciudad;
    EXPECT_EQ(ciudad.Estado(), nullptr);
    ciudad.AddNew();
    // AddNew makes the default state with the city as parent, but it goes one step deep: the state
    // has no country until its own AddNew runs.
    EdoProv* estado = ciudad.Estado();
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->Sys_PK(), 0);
    EXPECT_EQ(estado->Parent(), &ciudad);
    EXPECT_EQ(estado->IPais(), nullptr);
    estado->AddNew();
    ASSERT_NE(estado->IPais(), nullptr);
    EXPECT_EQ(estado->IPais()->Parent(), estado);

    // Another state set by the caller replaces the default, and stays the caller's.
    auto other = std::make_unique<EdoProv>();
    ciudad.setEstado(other.get());
    EXPECT_EQ(ciudad.Estado(), other.get());
    // The city does not own the assigned state: once the caller destroys it, Estado reads as null
    // instead of a dangling pointer.
    other.reset();
    EXPECT_EQ(ciudad.Estado(), nullptr);
}

TEST(GeographyTest, ClassesAreCreatedByName)
{
    core::ObjectFactory factory;
    clientbase::registerClasses(factory);
    clientbase::registerClasses(factory); // twice changes nothing
    // The names vary in letter case, and the one registration call also covers two Sqlmeta
    // classes.
    for (const char* name : {"Clientbase.Pais", "clientbase.edoprov", "CLIENTBASE.CIUDAD", "Clientbase.Clientbase",
                             "Sqlmeta.clsTypeInfo", "Sqlmeta.SqlCommandBuilder"}) {
        std::unique_ptr<QObject> o(factory.create(QLatin1String(name)));
        ASSERT_NE(o, nullptr) << name;
    }
    std::unique_ptr<QObject> c(factory.create(QStringLiteral("Clientbase.Ciudad")));
    EXPECT_NE(qobject_cast<Ciudad*>(c.get()), nullptr);
    EXPECT_EQ(factory.create(QStringLiteral("Clientbase.NoExiste")), nullptr);
}

class GeographyDbTest : public testing_support::DatabaseTest
{
protected:
    // Saves through the entity and returns the generated key. The connection must be set before
    // Update, because a new object without a parent has none to find.
    qint64 newPais(const QString& codigo, const QString& nombre)
    {
        Pais p;
        p.setADOCnn(&cnn());
        p.AddNew();
        p.setCodigo(codigo);
        p.setNombre(nombre);
        p.setCodigoTel(QStringLiteral("52"));
        EXPECT_TRUE(p.Update()) << p.lastErrDescrip.toStdString();
        return p.Sys_PK();
    }
    qint64 newEdoProv(const QString& codigo, const QString& nombre, qint64 pais)
    {
        EdoProv e;
        e.setADOCnn(&cnn());
        e.AddNew();
        e.setCodigo(codigo);
        e.setNombre(nombre);
        // AddNew above has made the IPais object, so it can be loaded here. No connection is
        // passed: the country finds it through its parent, the state.
        EXPECT_TRUE(e.IPais()->LoadFromADOConnection(pais));
        EXPECT_TRUE(e.Update()) << e.lastErrDescrip.toStdString();
        return e.Sys_PK();
    }
    // A city saved through its entity, pointing at a state as the editors
    // do: by loading the default state object with the chosen key.
    qint64 newCiudad(const QString& codigo, const QString& nombre, qint64 estado)
    {
        Ciudad c;
        c.setADOCnn(&cnn());
        // AddNew must come before the Estado call below, which would otherwise return null.
        c.AddNew();
        c.setCodigo(codigo);
        c.setNombre(nombre);
        EXPECT_TRUE(c.Estado()->LoadFromADOConnection(estado));
        EXPECT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
        return c.Sys_PK();
    }
    // Saves from the top down, because a state needs the key of its country and a city the key of
    // its state.
    void makeChain()
    {
        pais = newPais(QStringLiteral("MX"), QStringLiteral("México"));
        estado = newEdoProv(QStringLiteral("JAL"), QStringLiteral("Jalisco"), pais);
        ciudad = newCiudad(QStringLiteral("GDL"), QStringLiteral("Guadalajara"), estado);
    }
    // Row keys of the chain, 0 until makeChain has run.
    qint64 pais = 0, estado = 0, ciudad = 0;
};

TEST_F(GeographyDbTest, ACitySavedAndLoadedAtEachLevelGivesBackItsValuesAndReferences)
{
    makeChain();
    ASSERT_GT(ciudad, 0);
    EXPECT_EQ(scalar("SELECT Estado FROM Ciudad WHERE Sys_PK = ?", {ciudad}).toLongLong(), estado);
    EXPECT_EQ(scalar("SELECT IPais FROM EdoProv WHERE Sys_PK = ?", {estado}).toLongLong(), pais);

    using Loader = std::function<bool(Ciudad&, int)>;
    const Loader byKey = [this](Ciudad& c, int level) { return c.LoadFromADOConnection(ciudad, QString(), &cnn(), level); };
    // The code is given in lower case and still finds GDL, so the search ignores case.
    const Loader byCode = [this](Ciudad& c, int level) { return c.LoadFromADOCByCodigo(QStringLiteral("gdl"), &cnn(), level); };
    // Level 1 leaves the state with its key alone. Level 2 reads the state too, so its country
    // object exists but is unread (0). At level 3 the load by key reads the state as well, while
    // the finder by code leaves it unread.
    const struct
    {
        const char* name;
        Loader load;
        int level;
        int stateLevel;   // Loadstate of the held state right after the load
        int countryLevel; // of the state's country (-1: no country object yet)
    } cases[] = {
        {"key 1", byKey, 1, 0, -1},
        {"key 2", byKey, 2, 1, 0},
        {"key 3", byKey, 3, 1, 0},
        {"code 1", byCode, 1, 0, -1},
        {"code 2", byCode, 2, 1, 0},
        {"code 3", byCode, 3, 0, -1},
    };
    for (const auto& k : cases) {
        Ciudad c;
        ASSERT_TRUE(k.load(c, k.level)) << k.name;
        EXPECT_EQ(c.Loadstate(), k.level) << k.name;
        EXPECT_EQ(c.CurrentAction(), datacore::Edit);
        EXPECT_EQ(c.Sys_PK(), ciudad);
        EXPECT_EQ(c.Codigo(), "GDL");
        EXPECT_EQ(c.Nombre(), "Guadalajara");
        EXPECT_EQ(c.CodigoTel(), "");
        EXPECT_EQ(c.Sys_GUID().size(), 32);
        EdoProv* e = c.Estado();
        ASSERT_NE(e, nullptr) << k.name;
        // keyValue gives the key without reading the row; the Loadstate check that follows would
        // fail at level 1 if it did.
        EXPECT_EQ(e->keyValue(), estado);
        EXPECT_EQ(e->Loadstate(), k.stateLevel) << k.name;
        // Goes through the descriptor because the IPais getter would fetch the country reference
        // of an unread state and so change what is being measured.
        Pais* p = qobject_cast<Pais*>(e->FindField(QStringLiteral("IPais"))->object());
        EXPECT_EQ(p ? p->Loadstate() : -1, k.countryLevel) << k.name;
        // Whatever was left unread reads itself on first use.
        EXPECT_EQ(e->Nombre(), "Jalisco") << k.name;
        ASSERT_NE(e->IPais(), nullptr);
        EXPECT_EQ(e->IPais()->Nombre(), QString::fromUtf8("México")) << k.name;
        EXPECT_EQ(e->IPais()->Sys_PK(), pais);
    }
}

TEST_F(GeographyDbTest, AnUpdateWithNoPendingActionRecordsAnEmptyError)
{
    Ciudad c;
    c.setADOCnn(&cnn());
    // Old error values are planted so that the empty ones below can come from nothing but Update.
    c.lastErr = 7;
    c.lastErrDescrip = QStringLiteral("antes");
    EXPECT_FALSE(c.Update());
    EXPECT_EQ(c.lastErr, 0);
    EXPECT_EQ(c.lastErrDescrip, "");
    EXPECT_EQ(count("Ciudad"), 0);
}

TEST_F(GeographyDbTest, ReadingAnUnreadReferenceLoadsOnlyItAndKeepsUnsavedEdits)
{
    makeChain();
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), &cnn(), 1));
    EdoProv* e = c.Estado();
    ASSERT_EQ(e->Loadstate(), 0);
    // The edit is made while the row is still unread, so each later read has to fill in the other
    // fields around it.
    e->setNombre(QStringLiteral("editado"));
    ASSERT_NE(e->IPais(), nullptr);
    EXPECT_EQ(e->IPais()->Sys_PK(), pais);
    EXPECT_EQ(e->Nombre(), "editado");
    EXPECT_EQ(e->Codigo(), "JAL") << "a plain field still reads the row";
    EXPECT_EQ(e->Nombre(), "editado") << "and the row read keeps the edit";
    // Reading the row does not clear the dirty mark, and the action is Edit, so the new name can
    // still be saved.
    EXPECT_TRUE(e->isDirty);
    EXPECT_EQ(e->CurrentAction(), datacore::Edit);
}

TEST_F(GeographyDbTest, MembersAreReachedByNameAndTheConnectionThroughTheRoot)
{
    makeChain();
    clientbase::Clientbase root;
    root.setADOCnn(&cnn());
    Ciudad c;
    c.SetParent(&root);
    // The city has no connection of its own and finds the one of its parent.
    EXPECT_EQ(c.SearchParentCnn(), &cnn());
    bool ok = false;
    // A true result from invokeMethod says that the method was found and called; the finder's own
    // answer arrives in ok. The connection argument is left to its default, so the one of the root
    // is used.
    ASSERT_TRUE(QMetaObject::invokeMethod(&c, "LoadFromADOCByCodigo", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, QStringLiteral("GDL"))));
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.property("Nombre").toString(), "Guadalajara");
    auto* e = c.property("Estado").value<EdoProv*>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->property("Sys_PK").toLongLong(), estado);

    // A state given as a variant of its own class is stored as an object.
    EdoProv other;
    ASSERT_TRUE(other.LoadFromADOConnection(estado, QString(), &cnn()));
    // The field name is matched without regard to case, and the city then returns this very
    // object, not a copy.
    c.setFieldbyName(QStringLiteral("estado"), QVariant::fromValue(&other));
    EXPECT_EQ(c.Estado(), &other);
    // setProperty answers true for a declared property and false for a dynamic one, so this also
    // shows that Nombre is declared.
    EXPECT_TRUE(c.setProperty("Nombre", QStringLiteral("por nombre")));
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT Nombre FROM Ciudad WHERE Sys_PK = ?", {ciudad}).toString(), "por nombre");
}

TEST_F(GeographyDbTest, AReloadWhoseReferenceNamesAnotherRowForgetsTheOldOne)
{
    makeChain();
    const qint64 other = newEdoProv(QStringLiteral("NAY"), QStringLiteral("Nayarit"), pais);
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), &cnn(), 2));
    ASSERT_EQ(c.Estado()->Nombre(), "Jalisco");
    // The change goes through another connection, so the city object learns of it by reloading.
    auto second = database().openAnother();
    ASSERT_TRUE(second->Execute(QStringLiteral("UPDATE Ciudad SET Estado = ? WHERE Sys_PK = ?"), {other, ciudad}));

    // A null connection keeps the one from the first load.
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), nullptr, 1));
    // The held state had Jalisco read. Its key now differs, so the old values are dropped and
    // Nayarit is read on use.
    EXPECT_EQ(c.Estado()->Sys_PK(), other);
    EXPECT_EQ(c.Estado()->Nombre(), "Nayarit");
    // The same row again keeps what was read of it.
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), nullptr, 1));
    // The key did not change, so the state stays at level 1; a state that had been dropped would
    // show 0.
    EXPECT_EQ(c.Estado()->Loadstate(), 1);
}

TEST_F(GeographyDbTest, ACityReadFromAJoinIsSavedWithoutTheJoinedColumns)
{
    makeChain();
    // c.* supplies the columns of Ciudad, and the two aliases add values that have no column in
    // that table.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT c.*, e.Nombre AS NombreEstado, p.Nombre AS NombrePais "
                                                 "FROM Ciudad c JOIN EdoProv e ON c.Estado = e.Sys_PK "
                                                 "JOIN Pais p ON e.IPais = p.Sys_PK"));
    ASSERT_TRUE(rs) << cnn().lastErrorText().toStdString();
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADORecorset(ciudad, *rs, QString(), &cnn()));
    EXPECT_EQ(c.FieldbyName(QStringLiteral("nombrepais")).toString(), QString::fromUtf8("México"));
    // The save now has a change to write; a statement that named NombreEstado or NombrePais would
    // fail on table Ciudad.
    c.setCodigoTel(QStringLiteral("33"));
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT CodigoTel FROM Ciudad WHERE Sys_PK = ?", {ciudad}).toString(), "33");
    EXPECT_EQ(scalar("SELECT Nombre FROM Ciudad WHERE Sys_PK = ?", {ciudad}).toString(), "Guadalajara");
}

TEST_F(GeographyDbTest, FindersMatchTextsAsGivenAndAMissOnlyResets)
{
    makeChain();
    // Quote, semicolon and comment marks belong to the name and must be matched as plain text.
    newCiudad(QStringLiteral("OH"), QStringLiteral("O'Higgins; --"), estado);
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADOCByNombre(QStringLiteral("O'Higgins; --"), &cnn()));
    EXPECT_EQ(c.Codigo(), "OH");
    EXPECT_TRUE(c.LoadFromADOCByNombre(QStringLiteral("guadalajara")));  // keeps its connection
    EXPECT_EQ(c.Codigo(), "GDL");

    // The miss clears the values of Guadalajara and turns the object into a new one, while
    // Loadstate keeps the 1 of the last hit.
    EXPECT_FALSE(c.LoadFromADOCByNombre(QStringLiteral("Atlantis")));
    EXPECT_EQ(c.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(c.Sys_PK(), 0);
    EXPECT_EQ(c.Codigo(), "");
    EXPECT_EQ(c.Loadstate(), 1);

    Ciudad orphan; // no connection anywhere
    EXPECT_FALSE(orphan.LoadFromADOCByCodigo(QStringLiteral("GDL")));
}

TEST_F(GeographyDbTest, ARequiredFieldLeftEmptyOrATextTooLongIsRefusedAndNothingIsWritten)
{
    makeChain();
    const qint64 cities = count("Ciudad");
    // Each case breaks one rule, and textContains names the field the error text must mention.
    // Three spaces count as no name, the long name has 51 characters and the long phone code 6.
    const struct
    {
        const char* name;
        QString codigo;
        QString nombre;
        QString tel;
        bool withState;
        const char* textContains;
    } cases[] = {
        {"no code", QString(), QStringLiteral("Tepic"), QString(), true, "Codigo"},
        {"blank name", QStringLiteral("TEP"), QStringLiteral("   "), QString(), true, "Nombre"},
        {"no state", QStringLiteral("TEP"), QStringLiteral("Tepic"), QString(), false, "Estado"},
        {"long code", QStringLiteral("123456789"), QStringLiteral("Tepic"), QString(), true, "Codigo"},
        {"long name", QStringLiteral("TEP"), QString(51, QLatin1Char('n')), QString(), true, "Nombre"},
        {"long tel", QStringLiteral("TEP"), QStringLiteral("Tepic"), QStringLiteral("123456"), true, "CodigoTel"},
    };
    for (const auto& k : cases) {
        Ciudad c;
        c.setADOCnn(&cnn());
        c.AddNew();
        c.setCodigo(k.codigo);
        c.setNombre(k.nombre);
        c.setCodigoTel(k.tel);
        // Without this load the default state keeps key 0, which counts as empty for the required
        // Estado.
        if (k.withState) {
            ASSERT_TRUE(c.Estado()->LoadFromADOConnection(estado));
        }
        EXPECT_FALSE(c.Update()) << k.name;
        EXPECT_NE(c.lastErr, 0) << k.name;
        EXPECT_TRUE(c.lastErrDescrip.contains(QLatin1String(k.textContains))) << k.name << ": "
                                                                             << c.lastErrDescrip.toStdString();
        EXPECT_EQ(count("Ciudad"), cities) << k.name;
        EXPECT_EQ(c.CurrentAction(), datacore::AddNew);
        EXPECT_EQ(c.Sys_PK(), 0);
        EXPECT_EQ(c.FindField(QStringLiteral("Sys_GUID"))->Value().toString(), "") << "no GUID kept from a failed save";
        // A refused save must leave no transaction open, or later work on this shared connection
        // would run inside it.
        EXPECT_EQ(cnn().transactionLevel(), 0);
    }
    // The only own field that may stay empty.
    EXPECT_GT(newCiudad(QStringLiteral("TEP"), QStringLiteral("Tepic"), estado), 0);
}

TEST_F(GeographyDbTest, EditingARowWritesItsChangesAndANewStateKey)
{
    makeChain();
    const qint64 other = newEdoProv(QStringLiteral("NAY"), QStringLiteral("Nayarit"), pais);
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), &cnn()));
    c.setNombre(QStringLiteral("Guadalajara, Jal."));
    // Loading the held state with another key is what changes the city's Estado; no setter is
    // called.
    ASSERT_TRUE(c.Estado()->LoadFromADOConnection(other));
    cnn().Close(); // a dropped link: the save opens it again
    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT Nombre FROM Ciudad WHERE Sys_PK = ?", {ciudad}).toString(), "Guadalajara, Jal.");
    EXPECT_EQ(scalar("SELECT Estado FROM Ciudad WHERE Sys_PK = ?", {ciudad}).toLongLong(), other);
    EXPECT_EQ(count("Ciudad"), 1);

    // A row removed meanwhile by another workstation is not written again.
    auto second = database().openAnother();
    ASSERT_TRUE(second->Execute(QStringLiteral("DELETE FROM Ciudad WHERE Sys_PK = ?"), {ciudad}));
    c.setNombre(QStringLiteral("otra"));
    // The update finds no row with this key, so it reports failure and does not insert the city
    // again.
    EXPECT_FALSE(c.Update());
    EXPECT_FALSE(c.lastErrDescrip.isEmpty());
    EXPECT_EQ(count("Ciudad"), 0);
}

TEST_F(GeographyDbTest, DeleteRemovesTheRowAndResetsTheObject)
{
    makeChain();
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), &cnn(), 2));
    QSignalSpy after(&c, &DataObject::AfterDelete);
    ASSERT_TRUE(c.Delete());
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(count("Ciudad", "Sys_PK = ?", {ciudad}), 0);
    EXPECT_EQ(count("EdoProv"), 1) << "the state stays";
    // The descriptor is checked as well as the getters: after the delete the key counts as empty
    // and does not merely read 0.
    const datacore::clsTypeInfo* pk = c.FindField(QStringLiteral("Sys_PK"));
    EXPECT_EQ(pk->Value().toLongLong(), 0);
    EXPECT_TRUE(pk->IsEmpty());
    EXPECT_EQ(c.Codigo(), "");
    EXPECT_EQ(c.Estado(), nullptr);
    // Delete clears values and references but leaves the action and the load level as they were,
    // whereas a missed find turns the object to AddNew.
    EXPECT_EQ(c.CurrentAction(), datacore::Edit);
    EXPECT_EQ(c.Loadstate(), 2);

    // A row already gone: False and no event.
    const qint64 second = newCiudad(QStringLiteral("ZAP"), QStringLiteral("Zapopan"), estado);
    Ciudad d;
    ASSERT_TRUE(d.LoadFromADOConnection(second, QString(), &cnn()));
    // The row goes away by direct SQL, so d still holds its key and values.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Ciudad WHERE Sys_PK = ?"), {second}));
    QSignalSpy none(&d, &DataObject::AfterDelete);
    EXPECT_FALSE(d.Delete());
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(d.Codigo(), "ZAP");
}

TEST_F(GeographyDbTest, ResetActionKeepsTheValuesAndMakesTheNextSaveAnInsert)
{
    makeChain();
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), &cnn()));
    const QString guid = c.Sys_GUID();
    QSignalSpy changes(&c, &DataObject::OnFieldChange);
    // Just the key is dropped, which is why there is one change event; the other values and the
    // state reference stay for the copy.
    c.ResetAction();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), "Sys_PK");
    EXPECT_EQ(c.Sys_PK(), 0);
    EXPECT_EQ(c.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(c.Codigo(), "GDL");
    EXPECT_EQ(c.Sys_GUID(), guid);
    EXPECT_EQ(c.Estado()->keyValue(), estado);
    EXPECT_EQ(c.Loadstate(), 1);

    ASSERT_TRUE(c.Update()) << c.lastErrDescrip.toStdString();
    EXPECT_EQ(count("Ciudad"), 2);
    // The insert got a key of its own and the first city is still there, which makes the count 2.
    EXPECT_NE(c.Sys_PK(), ciudad);
    EXPECT_EQ(scalar("SELECT Estado FROM Ciudad WHERE Sys_PK = ?", {c.Sys_PK()}).toLongLong(), estado);

    Pais fresh;
    fresh.ResetAction();
    EXPECT_EQ(fresh.Sys_PK(), 0);
    EXPECT_EQ(fresh.CurrentAction(), datacore::AddNew);
}

// The XML form, exactly: one block, one member per descriptor, values and
// attribute values escaped.
TEST_F(GeographyDbTest, GetXmlWritesTheDocumentedFormWithEscapedValues)
{
    Pais p;
    p.AddNew();
    p.setCodigo(QStringLiteral("M&X"));
    p.setCodigoTel(QStringLiteral("5\"2"));
    p.setNombre(QStringLiteral("Línea\r\nDos"));
    const QDateTime t(QDate(2024, 2, 3), QTime(4, 5, 6));
    // Fixed dates keep the expected text independent of the clock.
    for (const char* name : {"Sys_TimeStamp", "Sys_DTCreated", "Sys_DTExported"})
        p.setFieldbyName(QLatin1String(name), t);
    p.FindField(QStringLiteral("Codigo"))->setTag(QStringLiteral("a\"b"));

    // Builds one expected member. IsEmpty is False on each of them, and %1 fills both ClassField
    // and TableField because the two names agree in Pais.
    const auto member = [](const char* field, const char* type, bool required, const char* value,
                           const char* tag = "") {
        return QStringLiteral("\t<YBOMember ClassField=\"%1\" ClassID=\"\" ClassType=\"%2\" IsEmpty=\"False\" "
                              "IsRequired=\"%3\" TableField=\"%1\" TableType=\"\" Tag=\"%5\">\r\n%4\r\n\t</YBOMember>\r\n")
            .arg(QLatin1String(field), QLatin1String(type), required ? QStringLiteral("True") : QStringLiteral("False"),
                 QString::fromUtf8(value), QLatin1String(tag));
    };
    // The ampersand and the quote become named entities, í becomes the numeric entity 237, and the
    // line break turns into an n tag whose angle brackets are escaped. The boolean value is
    // written as 0, while the IsRequired attribute uses True and False.
    const QString expected =
        QStringLiteral("<YBObject TypeName=\"Pais\" GUID=\"\" >\r\n") + member("Codigo", "String", true, "M&amp;X", "a&quot;b")
        + member("CodigoTel", "String", false, "5&quot;2") + member("Nombre", "String", true, "L&#237;nea&lt;n/&gt;Dos")
        + member("Sys_PK", "Long", true, "0") + member("Sys_TimeStamp", "Date", true, "2024-02-03 04:05:06")
        + member("Sys_GUID", "String", true, "") + member("Sys_DTCreated", "Date", false, "2024-02-03 04:05:06")
        + member("Sys_User", "String", false, "") + member("Sys_LastUser", "String", false, "")
        + member("Sys_Exported", "Boolean", false, "0") + member("Sys_DTExported", "Date", false, "2024-02-03 04:05:06")
        + member("Sys_Info", "String", false, "") + QStringLiteral("</YBObject>\r\n");
    EXPECT_EQ(p.GetXML().toStdString(), expected.toStdString());
    // A single block is a complete document, so the object can read its own output.
    EXPECT_TRUE(p.LoadFromXML(p.GetXML()));
}

TEST_F(GeographyDbTest, GetXmlWritesEveryEntityReachedOnceAndTheGraphIsNoSingleDocument)
{
    makeChain();
    Ciudad c;
    ASSERT_TRUE(c.LoadFromADOConnection(ciudad, QString(), &cnn(), 1)); // the state is known by key only
    // GetXML follows the references, so the unread state and its country are loaded and written
    // too.
    const QString xml = c.GetXML();
    EXPECT_EQ(xml.count(QLatin1String("<YBObject ")), 3);
    const qsizetype city = xml.indexOf(QLatin1String("TypeName=\"Ciudad\""));
    const qsizetype state = xml.indexOf(QLatin1String("TypeName=\"EdoProv\""));
    const qsizetype country = xml.indexOf(QLatin1String("TypeName=\"Pais\""));
    EXPECT_TRUE(xml.startsWith(QLatin1String("<YBObject TypeName=\"Ciudad\"")) && city < state && state < country) << xml.toStdString();
    const QString stateGuid = c.Estado()->Sys_GUID();
    EXPECT_TRUE(xml.contains(QStringLiteral("<YBORef GUID=\"%1\" />").arg(stateGuid)));
    EXPECT_FALSE(c.LoadFromXML(xml)) << "three top-level entities";

    // Given a collection, only this block is written; what it reaches is added.
    QList<QPointer<DataObject>> reached{&c};
    const QString one = c.GetXML(&reached);
    EXPECT_EQ(one.count(QLatin1String("<YBObject ")), 1);
    // Position 0 is the city put in by the test, and the state was added by the call. The country
    // is not in the list: the call goes one reference deep.
    ASSERT_EQ(reached.size(), 2);
    EXPECT_EQ(reached[1].data(), c.Estado());
    EXPECT_TRUE(c.LoadFromXML(one));
}

} // namespace
