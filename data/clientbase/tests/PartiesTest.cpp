/*
 * Exercises persons, organisations, their categories and their groups, for the greater part
 * against a test database. The fixture helpers save groups and categories first, because a
 * person's row and links need their keys, and the tests then save, reload, change and delete.
 * Results are checked twice over: through a second object loaded from the same row, and by
 * counting rows in the link tables. A membership can be edited from either side through the
 * collection the owner holds, and it reaches the link table when the owner or its collection is
 * saved.
 */
#include "data/clientbase/Categories.h"
#include "data/clientbase/GroupLinks.h"
#include "data/clientbase/Groups.h"
#include "data/clientbase/Parties.h"
#include "data/clientbase/PartyReferences.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace clientbase;

namespace {

class PartiesDbTest : public testing_support::DatabaseTest
{
protected:
    // The connection is set before AddNew, so it is already there while AddNew builds the entity's
    // parts. Nothing is stored yet: the caller fills the required fields and calls Update.
    template <typename T> std::unique_ptr<T> fresh()
    {
        auto e = std::make_unique<T>();
        e->setADOCnn(&cnn());
        e->AddNew();
        return e;
    }
    // The save is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value. After a failed save the test is marked as failed but goes on with an unsaved group.
    std::unique_ptr<GpPersona> personGroup(const QString& descripcion)
    {
        auto g = fresh<GpPersona>();
        g->setDescripcion(descripcion);
        EXPECT_TRUE(g->Update()) << g->lastErrDescrip.toStdString();
        return g;
    }
    // The caller keeps the returned pointer for the whole test, since persons are given the bare
    // address of the category.
    std::unique_ptr<CtPersona> personCategory()
    {
        auto c = fresh<CtPersona>();
        c->setDescripcion(QStringLiteral("Clientes"));
        EXPECT_TRUE(c->Update()) << c->lastErrDescrip.toStdString();
        return c;
    }
    // A person of the category with its required fields, not saved.
    std::unique_ptr<Persona> person(const QString& apellido, const QString& nombre, CtPersona& categoria)
    {
        auto p = fresh<Persona>();
        p->setApellido1(apellido);
        p->setNombre(nombre);
        // Surname and name are joined and put in capitals: "Mora" and "Gil" give "MORA GIL".
        p->setAutoID((apellido + QLatin1Char(' ') + nombre).toUpper());
        p->setICategoria(&categoria);
        return p;
    }
    // A person O'Brien Ana in the two groups, saved.
    std::unique_ptr<Persona> obrien(CtPersona& categoria, GpPersona& vip, GpPersona& prensa)
    {
        auto p = fresh<Persona>();
        p->setApellido1(QStringLiteral("O'Brien"));
        p->setNombre(QStringLiteral("Ana"));
        // Written by hand without the apostrophe, where person() would have made "O'BRIEN ANA".
        // The tests search by this exact text.
        p->setAutoID(QStringLiteral("OBRIEN ANA"));
        p->setICategoria(&categoria);
        // The existing groups are named by key only, and their link rows wait for Update. VIP
        // before Prensa is also the order a later load is expected to give.
        p->IGrupos()->NewElement(vip.Sys_PK());
        p->IGrupos()->NewElement(prensa.Sys_PK());
        EXPECT_TRUE(p->Update()) << p->lastErrDescrip.toStdString();
        return p;
    }
    // An organisation saved under a category of its own.
    std::unique_ptr<Organizacion> organisation(const QString& nombre, std::unique_ptr<CtOrganizacion>& categoria)
    {
        // The category goes back through the reference parameter, so it lives on with the caller
        // instead of ending when this helper returns.
        categoria = fresh<CtOrganizacion>();
        categoria->setDescripcion(QStringLiteral("Proveedores"));
        EXPECT_TRUE(categoria->Update()) << categoria->lastErrDescrip.toStdString();
        auto o = fresh<Organizacion>();
        o->setNombre(nombre);
        o->setICategoria(categoria.get());
        EXPECT_TRUE(o->Update()) << o->lastErrDescrip.toStdString();
        return o;
    }
    // Takes a key rather than a person, because a successful delete sets the object's own key to 0
    // and the links must still be countable afterwards.
    qint64 personLinks(qint64 persona)
    {
        return scalar("SELECT COUNT(*) FROM GpPersona_Persona_ WHERE IPersonas = ?", {persona}).toLongLong();
    }
    // Keeps the order of the list, so comparing the result checks the order of the members as well
    // as their content.
    static QStringList descriptions(const LinkCollection& c)
    {
        QStringList out;
        for (datacore::DataObject* e : c.elementList())
            out << e->FieldbyName(QStringLiteral("Descripcion")).toString();
        return out;
    }
};

TEST(PartiesTest, APersonHasItsDescriptorsInOrderAndItsGroupsCollection)
{
    Persona p;
    // An ASSERT, because at(14) and at(11) below need a list that is long enough.
    ASSERT_EQ(p.cTypeInfo().size(), 35);
    EXPECT_EQ(p.cTypeInfo().at(14)->ClassField(), "IGrupos");
    EXPECT_EQ(p.cTypeInfo().at(14)->ClassType(), "Collection");
    EXPECT_EQ(p.cTypeInfo().at(11)->ClassID(), "Clientbase.CtPersona");
    EXPECT_EQ(p.tbName, "Persona");
    Organizacion o;
    EXPECT_EQ(o.cTypeInfo().size(), 30);
    EXPECT_EQ(o.tbName, "Organizacion");
    GpOrganizacion g;
    EXPECT_EQ(g.cTypeInfo().size(), 11);
    // Before AddNew a group has no member collection.
    EXPECT_EQ(g.IOrganizaciones(), nullptr);
    EXPECT_EQ(g.Descripcion(), "");
    g.AddNew();
    OrganGpOrganizaMCol* first = g.IOrganizaciones();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Count(), 0);
    // A second AddNew keeps the collection object, so a pointer taken after the first one stays
    // valid.
    g.AddNew();
    EXPECT_EQ(g.IOrganizaciones(), first);
    g.Dispose();
    g.Dispose(); // harmless when repeated
}

TEST(PartiesTest, NewElementOfAnyOtherValueIsBlankAndGetXmlListsTheGuids)
{
    GpPersona owner;
    owner.AddNew();
    PersoGpPersona_MCol* c = owner.IPersonas();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetXML(), "<YBOCollection Count=\"0\" >\r\n</YBOCollection>\r\n");
    // A double is no key even when it is whole, and the other three values are empty. Each still
    // adds a blank member, so the list holds four afterwards.
    for (const QVariant& id : {QVariant(5.0), QVariant(), QVariant(0), QVariant(QString())}) {
        datacore::DataObject* e = c->NewElement(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->keyValue(), 0);
        EXPECT_EQ(e->CurrentAction(), datacore::AddNew);
    }
    c->elementList().at(0)->setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("A1"));
    c->elementList().at(1)->setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("B2"));
    // Cuts the list from four members to the first two, which is why the XML counts 2 and gives A1
    // before B2.
    c->setElements({c->elementList().at(0), c->elementList().at(1)});
    EXPECT_EQ(c->GetXML(), "<YBOCollection Count=\"2\" >\r\n\t<YBORef GUID=\"A1\" />\r\n\t<YBORef GUID=\"B2\" />\r\n"
                           "</YBOCollection>\r\n");
    // An empty collection still gives its element with a count of 0, while a disposed one gives no
    // text at all.
    c->Dispose();
    EXPECT_EQ(c->GetXML(), "");
    c->Dispose();
}

TEST_F(PartiesDbTest, APersonSavesItsGroupsInOneStampAndKeepsThemWhenSavedUnread)
{
    auto vip = personGroup(QStringLiteral("VIP"));
    auto prensa = personGroup(QStringLiteral("Prensa"));
    auto categoria = personCategory();
    auto p = obrien(*categoria, *vip, *prensa);
    ASSERT_GT(p->Sys_PK(), 0);
    EXPECT_EQ(personLinks(p->Sys_PK()), 2);
    // Two link rows are expected to share one stamp, so the distinct count is 1 where the row
    // count is 2.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT Sys_TimeStamp) FROM GpPersona_Persona_ WHERE IPersonas = ?",
                     {p->Sys_PK()})
                  .toLongLong(),
              1);

    Persona level3;
    ASSERT_TRUE(level3.LoadFromADOCByAutoID(QStringLiteral("OBRIEN ANA"), &cnn(), 3));
    EXPECT_EQ(level3.Loadstate(), 3);
    EXPECT_EQ(descriptions(*level3.IGrupos()), QStringList({"VIP", "Prensa"}));

    Persona level2;
    ASSERT_TRUE(level2.LoadFromADOCByAutoID(QStringLiteral("OBRIEN ANA"), &cnn(), 2));
    EXPECT_EQ(level2.ICategoria()->Descripcion(), "Clientes");
    // The groups are not read at level 2.
    const datacore::clsTypeInfo* grupos = level2.FindField(QStringLiteral("IGrupos"));
    // The field itself is inspected instead of calling IGrupos(), so the check cannot set off a
    // read of the groups. No object and an empty collection are both accepted.
    const auto* held = grupos->valueIsObject() ? qobject_cast<const LinkCollection*>(grupos->object()) : nullptr;
    EXPECT_TRUE(!held || held->Count() == 0);

    // Saved without its groups read: the memberships stay.
    Persona level1;
    ASSERT_TRUE(level1.LoadFromADOCByAutoID(QStringLiteral("OBRIEN ANA"), &cnn(), 1));
    // The save must tell a list that was not read from one that was emptied, because saving an
    // empty list removes the owner's links.
    level1.setTel_Movil(QStringLiteral("555 0101"));
    ASSERT_TRUE(level1.Update()) << level1.lastErrDescrip.toStdString();
    EXPECT_EQ(personLinks(p->Sys_PK()), 2);

    // Delete takes the memberships with the row, never the groups.
    const qint64 key = p->Sys_PK();
    ASSERT_TRUE(level1.Delete()) << level1.lastErrDescrip.toStdString();
    EXPECT_EQ(personLinks(key), 0);
    EXPECT_EQ(count("GpPersona"), 2);
    EXPECT_EQ(level1.Sys_PK(), 0);
}

TEST_F(PartiesDbTest, ADeleteKeepsTheActionAndLoadStateAndOneThatFailsChangesNothing)
{
    auto vip = personGroup(QStringLiteral("VIP"));
    auto prensa = personGroup(QStringLiteral("Prensa"));
    auto categoria = personCategory();
    // Only the key is kept: the person object ends with this statement, and the test works on one
    // loaded separately.
    const qint64 key = obrien(*categoria, *vip, *prensa)->Sys_PK();
    Persona p;
    ASSERT_TRUE(p.LoadFromADOCByAutoID(QStringLiteral("OBRIEN ANA"), &cnn(), 3));
    ASSERT_EQ(p.IGrupos()->Count(), 2);

    // The row's delete is refused by the database after the links were
    // deleted: the links come back and the person is as it was.
    const bool mariaDb = engine() == db::Engine::MariaDB;
    // The trigger refuses the row's delete with a text that can be recognised later. In SQLite,
    // RAISE(ABORT) undoes the failing statement only and leaves the transaction open, so the links
    // come back only if Delete rolls back itself.
    ASSERT_TRUE(cnn().Execute(
        mariaDb ? QStringLiteral("CREATE TRIGGER persona_protegida BEFORE DELETE ON Persona FOR EACH ROW "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'persona protegida'")
                : QStringLiteral("CREATE TRIGGER persona_protegida BEFORE DELETE ON Persona BEGIN "
                                 "SELECT RAISE(ABORT, 'persona protegida'); END")))
        << cnn().lastErrorText().toStdString();
    // The MariaDB test database is kept between tests: the trigger goes with this one.
    std::shared_ptr<void> dropTrigger(nullptr, [this](void*) {
        // A shared_ptr calls its deleter even for a null pointer, which a unique_ptr does not. The
        // trigger is therefore dropped also when an ASSERT leaves the test early.
        cnn().Execute(QStringLiteral("DROP TRIGGER IF EXISTS persona_protegida"));
    });
    EXPECT_FALSE(p.Delete());
    EXPECT_TRUE(p.lastErrDescrip.contains(QStringLiteral("persona protegida"))) << p.lastErrDescrip.toStdString();
    // The failed delete must close its own transaction, or the statements that follow would run
    // inside it.
    EXPECT_EQ(cnn().transactionLevel(), 0);
    EXPECT_EQ(personLinks(key), 2);
    EXPECT_EQ(count("Persona"), 1);
    EXPECT_EQ(p.Sys_PK(), key);
    EXPECT_EQ(p.Apellido1(), "O'Brien");
    EXPECT_EQ(p.IGrupos()->Count(), 2);
    EXPECT_EQ(p.CurrentAction(), datacore::Edit);
    EXPECT_EQ(p.Loadstate(), 3);
    // Dropped now rather than at the end of the scope, so that the same object can be deleted for
    // real below.
    dropTrigger.reset();

    // Deleted: the descriptors as at creation, the action and load state kept.
    ASSERT_TRUE(p.Delete()) << p.lastErrDescrip.toStdString();
    EXPECT_EQ(personLinks(key), 0);
    EXPECT_EQ(count("Persona"), 0);
    EXPECT_EQ(count("GpPersona"), 2);
    EXPECT_EQ(p.Sys_PK(), 0);
    EXPECT_EQ(p.Apellido1(), "");
    EXPECT_EQ(p.ICategoria(), nullptr);
    EXPECT_EQ(p.IGrupos(), nullptr);
    // Action and load state look the same as before the delete, so only the zero key tells a
    // caller that the row is gone.
    EXPECT_EQ(p.CurrentAction(), datacore::Edit);
    EXPECT_EQ(p.Loadstate(), 3);

    // A row that is gone by the time of the delete is told, not passed over.
    auto other = person(QStringLiteral("Paz"), QStringLiteral("Luz"), *categoria);
    ASSERT_TRUE(other->Update()) << other->lastErrDescrip.toStdString();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Persona WHERE Sys_PK = ?"), {other->Sys_PK()}));
    // Deleting no row counts as a failure, and unlike after a successful delete the object keeps
    // its key and fields.
    EXPECT_FALSE(other->Delete());
    EXPECT_TRUE(other->lastErrDescrip.startsWith(QStringLiteral("No existe el registro"))) << other->lastErrDescrip.toStdString();
    EXPECT_GT(other->Sys_PK(), 0);
    EXPECT_EQ(other->Apellido1(), "Paz");
}

TEST_F(PartiesDbTest, ABirthDateIsKeptAsTheDayOnBothEngines)
{
    const QDate day(1980, 2, 29);
    // A person never loaded is born today.
    EXPECT_EQ(Persona().FNacimiento(), QDate::currentDate().startOfDay());
    // Whatever form the date comes in, the time of day goes.
    for (const QVariant& given :
         {QVariant(QDateTime(day, QTime(23, 59, 58))), QVariant(day), QVariant(QStringLiteral("1980-02-29 10:15:00"))}) {
        Persona p;
        p.AddNew();
        // All three forms must give 29 February at midnight. The first one, 23:59:58, would become
        // 1 March if the time were rounded instead of cut off.
        p.setFieldbyName(QStringLiteral("FNacimiento"), given);
        EXPECT_EQ(p.FNacimiento(), day.startOfDay()) << given.toString().toStdString();
    }

    auto categoria = personCategory();
    auto p = person(QStringLiteral("Mora"), QStringLiteral("Gil"), *categoria);
    p->setFNacimiento(QDateTime(day, QTime(13, 45, 10)));
    ASSERT_TRUE(p->Update()) << p->lastErrDescrip.toStdString();
    // The raw value goes through db::Field so that whatever form the engine returns becomes a
    // QDateTime before the comparison.
    EXPECT_EQ(db::Field(QString(), db::adVariant, scalar("SELECT FNacimiento FROM Persona")).asDateTime(),
              day.startOfDay());

    // A row written with a time of day by another program reads as its day.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Persona SET FNacimiento = ? WHERE Sys_PK = ?"),
                              {QDateTime(QDate(1975, 7, 4), QTime(18, 30)), p->Sys_PK()}));
    Persona back;
    ASSERT_TRUE(back.LoadFromADOConnection(p->Sys_PK(), {}, &cnn()));
    // Here the time of day is already in the row, 18:30, so it has to be cut off on reading as
    // well as on writing.
    EXPECT_EQ(back.FNacimiento(), QDate(1975, 7, 4).startOfDay());
}

TEST_F(PartiesDbTest, AMemberThatFailsToSaveRollsBackTheOwnersRowAndLinks)
{
    auto vip = personGroup(QStringLiteral("VIP"));
    auto categoria = personCategory();
    auto p = fresh<Persona>();
    p->setApellido1(QStringLiteral("Ruiz"));
    p->setNombre(QStringLiteral("Eva"));
    p->setAutoID(QStringLiteral("RUIZ EVA"));
    p->setICategoria(categoria.get());
    p->IGrupos()->NewElement(vip->Sys_PK());
    // A new group whose description is too long cannot be stored.
    p->IGrupos()->NewElement(0)->setFieldbyName(QStringLiteral("Descripcion"), QString(51, QLatin1Char('x')));
    // The first member is sound and the second has 51 characters. The counts of 0 show that the
    // person and the good link are undone too, and the one group left is VIP, saved earlier.
    EXPECT_FALSE(p->Update());
    EXPECT_FALSE(p->lastErrDescrip.isEmpty());
    EXPECT_EQ(p->Sys_PK(), 0);
    EXPECT_EQ(count("Persona"), 0);
    EXPECT_EQ(count("GpPersona_Persona_"), 0);
    EXPECT_EQ(count("GpPersona"), 1);
}

TEST_F(PartiesDbTest, TheGroupSideListsItsMembersAndLoadsThemInTheOrderAsked)
{
    // Declared before the objects that point to it, so it is destroyed after them.
    std::unique_ptr<CtOrganizacion> categoria;
    auto o = organisation(QStringLiteral("O'Reilly & Hijos"), categoria);
    ASSERT_GT(o->Sys_PK(), 0);

    auto g = fresh<GpOrganizacion>();
    g->setDescripcion(QStringLiteral("Mayoristas"));
    // The key is passed as an int here, and must be taken just like a qint64.
    g->IOrganizaciones()->NewElement(static_cast<int>(o->Sys_PK()));
    // A new member is stored before its link, with the group's new key.
    datacore::DataObject* nueva = g->IOrganizaciones()->NewElement();
    nueva->setFieldbyName(QStringLiteral("Nombre"), QStringLiteral("Alfa"));
    // The member is known only as a DataObject, so its category is set by field name and the
    // pointer has to travel as a QObject pointer inside the variant.
    nueva->setFieldbyName(QStringLiteral("ICategoria"), QVariant::fromValue<QObject*>(categoria.get()));
    ASSERT_TRUE(g->Update()) << g->lastErrDescrip.toStdString();
    EXPECT_GT(nueva->keyValue(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GpOrganizacion_Organizacion_ WHERE IGrupos = ?", {g->Sys_PK()}).toLongLong(),
              2);

    Organizacion reread;
    // The link was written from the group's side, and the organisation's own collection must find
    // it.
    ASSERT_TRUE(reread.LoadFromADOCByNombre(QStringLiteral("O'Reilly & Hijos"), &cnn(), 3));
    ASSERT_EQ(reread.IGrupos()->Count(), 1);
    EXPECT_EQ(reread.IGrupos()->elementList().at(0)->keyValue(), g->Sys_PK());

    GpOrganizacion byName;
    ASSERT_TRUE(byName.LoadFromADOCByDescripcion(QStringLiteral("Mayoristas"), &cnn(), 1));
    OrganGpOrganizaMCol* members = byName.IOrganizaciones();
    // The first argument is a filter, empty for all members, and the second the order, so Alfa
    // comes first though it was added last. The collection starts empty after a level 1 load, or
    // there would be more than two names.
    members->load(QString(), QStringLiteral("Nombre"));
    QStringList names;
    for (datacore::DataObject* e : members->elementList())
        names << e->FieldbyName(QStringLiteral("Nombre")).toString();
    EXPECT_EQ(names, QStringList({"Alfa", "O'Reilly & Hijos"}));
    // Read twice, listed twice, linked once each.
    members->load(QString(), QString());
    // load adds to the list without clearing it: 2 + 2 gives 4. Saving must still leave one link
    // row for each organisation.
    EXPECT_EQ(members->Count(), 4);
    EXPECT_TRUE(members->UpdateElements());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GpOrganizacion_Organizacion_ WHERE IGrupos = ?", {g->Sys_PK()}).toLongLong(),
              2);

    // DeleteAll: true while there were rows, the list kept.
    EXPECT_TRUE(members->DeleteAll());
    // False here means that there was nothing left to delete.
    EXPECT_FALSE(members->DeleteAll());
    EXPECT_EQ(members->Count(), 4);
    // An empty list removes the owner's rows and answers false.
    EXPECT_TRUE(members->UpdateElements());
    // The kept list has just written its links again, so there are rows for the empty list to
    // remove. False from UpdateElements is the answer for an empty list and does not mean that
    // rows stayed behind.
    members->setElements({});
    EXPECT_FALSE(members->UpdateElements());
    EXPECT_EQ(count("GpOrganizacion_Organizacion_"), 0);

    // The group's delete leaves the organisations.
    g->IOrganizaciones()->UpdateElements();
    // The group's own list has put the links back just before, so this delete has links to remove.
    // Both organisations stay, including the one created through the group.
    ASSERT_TRUE(g->Delete()) << g->lastErrDescrip.toStdString();
    EXPECT_EQ(count("GpOrganizacion_Organizacion_"), 0);
    EXPECT_EQ(count("Organizacion"), 2);
    EXPECT_EQ(g->IOrganizaciones(), nullptr);
}

TEST_F(PartiesDbTest, MaritalStatusAndSexReadBackAndMarketingColumnsAfterALoad)
{
    auto categoria = personCategory();
    auto p = fresh<Persona>();
    p->setApellido1(QStringLiteral("Lara"));
    p->setNombre(QStringLiteral("Iris"));
    p->setAutoID(QStringLiteral("LARA IRIS"));
    p->setICategoria(categoria.get());
    p->setEdoCivil(cUnionLibre);
    p->setSexo(cIndeterminado);
    ASSERT_TRUE(p->Update()) << p->lastErrDescrip.toStdString();
    Persona back;
    ASSERT_TRUE(back.LoadFromADOConnection(p->Sys_PK(), {}, &cnn()));
    // Compared as plain numbers because these are what the row holds: renumbering the enumerators
    // would change the meaning of saved rows.
    EXPECT_EQ(back.EdoCivil(), 4);
    EXPECT_EQ(back.Sexo(), 99);

    auto cat = fresh<CtOrganizacion>();
    cat->setDescripcion(QStringLiteral("Clientes"));
    ASSERT_TRUE(cat->Update());
    auto o = fresh<Organizacion>();
    o->setNombre(QStringLiteral("Norte"));
    o->setICategoria(cat.get());
    // The table has this column but the class does not list it, so a new object does not know the
    // field. It can be read by name only after a load.
    EXPECT_EQ(o->FindField(QStringLiteral("uf_moral")), nullptr);
    ASSERT_TRUE(o->Update()) << o->lastErrDescrip.toStdString();
    ASSERT_TRUE(cnn().Execute("UPDATE Organizacion SET uf_moral = ? WHERE Sys_PK = ?", {true, o->Sys_PK()}));
    Organizacion loaded;
    ASSERT_TRUE(loaded.LoadFromADOConnection(o->Sys_PK(), {}, &cnn()));
    EXPECT_TRUE(loaded.FieldbyName(QStringLiteral("uf_moral")).toBool());

    // Over-length text is refused with a message.
    auto largo = fresh<Organizacion>();
    largo->setNombre(QString(151, QLatin1Char('n')));
    // The category is valid, which leaves the 151 characters of the name as the reason for the
    // refusal.
    largo->setICategoria(cat.get());
    EXPECT_FALSE(largo->Update());
    EXPECT_FALSE(largo->lastErrDescrip.isEmpty());
}

TEST(PartiesTest, AReferenceTakesAKeyAloneAndReadsOnlySysPkByName)
{
    M_Persona r;
    // Remembered to show that giving a key marks the reference as dirty but does not count as a
    // load.
    const int before = r.Loadstate();
    r.SetPrimaryKey(15);
    EXPECT_EQ(r.Sys_PK(), 15);
    EXPECT_TRUE(r.IsDirty);
    EXPECT_EQ(r.Loadstate(), before);
    // The name is matched without its outer spaces and without regard to case, so " SYS_PK " finds
    // Sys_PK.
    EXPECT_TRUE(r.setFieldByName(QStringLiteral(" SYS_PK "), 7));
    EXPECT_EQ(r.Sys_PK(), 7);
    EXPECT_FALSE(r.FieldByName(QStringLiteral("Nombre")).isValid());
    EXPECT_EQ(r.CurrentAction(), 0);
    // Without a connection nothing loads.
    EXPECT_FALSE(r.LoadFromADOCByAutoID(QStringLiteral("X")));
    // Each call gives a new collection held by the reference.
    std::unique_ptr<GpPerGpPersona_MCol> a(r.Get_IGrupos());
    // The caller deletes both collections. Being declared after r, they go before the reference
    // that is their parent.
    std::unique_ptr<GpPerGpPersona_MCol> b(r.Get_IGrupos());
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->Parent(), &r);
    EXPECT_EQ(a->ForeignKey(), "FK_Persona_IGrupos");
}

TEST_F(PartiesDbTest, AReferenceReadsItsKeyColumnsAndListsItsGroups)
{
    auto vip = personGroup(QStringLiteral("VIP"));
    auto prensa = personGroup(QStringLiteral("Prensa"));
    auto categoria = personCategory();
    auto p = obrien(*categoria, *vip, *prensa);

    M_Persona r;
    ASSERT_TRUE(r.LoadFromADOCByAutoID(QStringLiteral("OBRIEN ANA"), &cnn()));
    EXPECT_EQ(r.Sys_PK(), p->Sys_PK());
    EXPECT_EQ(r.Apellido1(), "O'Brien");
    EXPECT_EQ(r.Nombre(), "Ana");
    EXPECT_EQ(r.FK_ICategoria(), categoria->Sys_PK());
    EXPECT_EQ(r.FK_ICiudad(), 0); // NULL city
    EXPECT_EQ(r.Loadstate(), 1);
    EXPECT_EQ(r.ADOCnn(), &cnn());

    std::unique_ptr<GpPerGpPersona_MCol> grupos(r.Get_IGrupos());
    // A collection from a reference starts unread, with 0 members although two links exist. After
    // load the order asked for puts Prensa before VIP, the reverse of how they were added.
    EXPECT_EQ(grupos->Count(), 0);
    grupos->load(QString(), QStringLiteral("Descripcion"));
    EXPECT_EQ(descriptions(*grupos), QStringList({"Prensa", "VIP"}));

    // With false the result is a blank Persona on the same connection: the reference's key is not
    // carried over. The caller owns it.
    std::unique_ptr<datacore::DataObject> strong(r.GetStrongObject(false));
    ASSERT_NE(qobject_cast<Persona*>(strong.get()), nullptr);
    EXPECT_EQ(strong->ADOCnn(), &cnn());
    EXPECT_EQ(strong->keyValue(), 0);

    // An unknown key reads nothing and still answers True; key 0 and no GUID False.
    M_Organizacion o;
    EXPECT_TRUE(o.LoadFromADOConnection(987654, {}, &cnn()));
    // True is no proof of a row after a load by key, so a caller has to look at Sys_PK.
    EXPECT_EQ(o.Sys_PK(), 0);
    EXPECT_EQ(o.Loadstate(), 1);
    EXPECT_FALSE(o.LoadFromADOConnection(0, {}, &cnn()));

    std::unique_ptr<CtOrganizacion> cat;
    auto org = organisation(QStringLiteral("O'Reilly & Hijos"), cat);
    ASSERT_TRUE(o.LoadFromADOCByNombre(QStringLiteral("O'Reilly & Hijos"), &cnn()));
    EXPECT_EQ(o.Sys_PK(), org->Sys_PK());
    // A search by name that finds nothing does answer false, and it also clears the key left by
    // the hit before.
    EXPECT_FALSE(o.LoadFromADOCByNombre(QStringLiteral("Nadie"), &cnn()));
    EXPECT_EQ(o.Sys_PK(), 0);
}

} // namespace
