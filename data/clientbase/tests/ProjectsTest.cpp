// The CRM's sales projects with their work team, goals and activities.
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Projects.h"
#include "data/clientbase/tests/CrmWorld.h"
#include "data/clientbase/tests/EntityFields.h"
#include "framework/core/ObjectFactory.h"
#include "framework/core/Vb.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using namespace clientbase;
using datacore::DataObject;

namespace {

// The clock the entities read, set for one test.
struct ClockAt
{
    // Keeps the address and not the value, so a test moves the clock by assigning to its own
    // variable. That variable must be declared before this object, so that it outlives it.
    explicit ClockAt(QDateTime* now)
    {
        setEntityClock([now] { return *now; });
    }
    // Removes the function before the local variable it reads goes out of scope, also when an
    // ASSERT ends the test early.
    ~ClockAt() { setEntityClock(nullptr); }
};

TEST(ProjectsTest, EachClassListsItsFieldsInThePartsOrderAndIsCreatedByItsClassId)
{
    const struct
    {
        const char* name;
        std::function<DataObject*()> make;
        // Compared in exact order. The system fields follow a class's own fields, and in
        // RolEnProyecto the project's key comes after them, in last place.
        QStringList fields;
    } classes[] = {
        {"Proyecto", [] { return new Proyecto; },
         QStringList{"Codigo", "Descripcion", "EquipoTrabajo", "FInicio", "FTPrevista", "FTReal", "IContacto",
                     "IEjecutivo", "IMeta", "IOrganizacion", "IResponsabilidad", "Notas"}
             + SystemNames},
        {"RolEnProyecto", [] { return new RolEnProyecto; },
         QStringList{"IEjecutivo", "IPersona", "IRol", "Notas", "Responsabilidades"} + SystemNames
             + QStringList{"FK_Proyecto_EquipoTrabajo"}},
        {"Actividad", [] { return new Actividad; },
         QStringList{"Asunto", "Color", "FInicio", "FTPrevista", "FTReal", "Hecho", "IEjecutivo", "IOrganizacion",
                     "IPersona", "IProyecto", "IResponsable", "ITpActividad", "Notas", "Prioridad",
                     "TResponsabilidad"}
             + SystemNames},
        {"Meta", [] { return new Meta; }, QStringList{"Descripcion", "IStatus", "IValidacion"} + SystemNames},
    };
    core::ObjectFactory factory;
    registerClasses(factory);
    for (const auto& c : classes) {
        std::unique_ptr<DataObject> e(c.make());
        EXPECT_EQ(e->tbName, QLatin1String(c.name));
        EXPECT_EQ(fieldNames(*e), c.fields) << c.name;
        for (const datacore::clsTypeInfo* f : e->cTypeInfo()) {
            // Field and column carry the same name in these four classes. The checks after it fix
            // the starting state: empty, not modified and not loaded.
            EXPECT_EQ(f->TableField(), f->ClassField()) << c.name;
            EXPECT_TRUE(f->IsEmpty()) << c.name << " " << f->ClassField().toStdString();
            EXPECT_FALSE(f->IsModified()) << c.name;
            EXPECT_FALSE(f->Loaded()) << c.name;
        }
        // The class ID is the library name, a dot and the class name: "Clientbase.Meta" must
        // create a clientbase::Meta. The factory's result belongs to the caller.
        std::unique_ptr<QObject> byId(factory.create(QStringLiteral("Clientbase.") + QLatin1String(c.name)));
        ASSERT_NE(byId, nullptr) << c.name;
        EXPECT_STREQ(byId->metaObject()->className(), (std::string("clientbase::") + c.name).c_str());
    }
    // The team collection has to be registered under its own ID as well, not only the entities.
    std::unique_ptr<QObject> team(factory.create(QStringLiteral("Clientbase.RolEnProyecto_Col")));
    EXPECT_NE(qobject_cast<RolEnProyecto_Col*>(team.get()), nullptr);

    Proyecto p;
    const auto required = [&p](const char* name) { return p.FindField(QLatin1String(name))->IsRequired(); };
    for (const char* name : {"Descripcion", "IContacto", "IEjecutivo", "IMeta", "IOrganizacion"})
        EXPECT_TRUE(required(name)) << name;
    for (const char* name : {"Codigo", "EquipoTrabajo", "FInicio", "Notas", "IResponsabilidad"})
        EXPECT_FALSE(required(name)) << name;
    EXPECT_EQ(p.FindField(QStringLiteral("Descripcion"))->Size(), 150);
    EXPECT_EQ(p.FindField(QStringLiteral("IMeta"))->ClassID(), "Clientbase.Meta");
    RolEnProyecto member;
    EXPECT_EQ(member.FindField(QStringLiteral("Notas"))->Size(), 32000);
    EXPECT_EQ(member.FindField(QStringLiteral("Responsabilidades"))->Size(), 32000);
    EXPECT_TRUE(member.FindField(QStringLiteral("IRol"))->IsRequired());
    // Not required, because the team's save fills it in: until then a new member holds 0 there.
    EXPECT_FALSE(member.FindField(QStringLiteral("FK_Proyecto_EquipoTrabajo"))->IsRequired());
}

TEST(ProjectsTest, AProjectsDatesAreTheDayItWasMadeAtMidnightEvenWhenAddNewRunsLater)
{
    QDateTime now(QDate(2026, 12, 28), QTime(15, 42, 10));
    const ClockAt clock(&now);
    Proyecto p;
    EXPECT_EQ(p.CurrentAction(), 0);
    EXPECT_EQ(p.EquipoTrabajo(), nullptr) << "no team before AddNew";
    // The clock moves on between construction and AddNew. Made on 28 December at 15:42:10 and
    // added on the 29th, the project must show the 28th at 00:00, so the dates come from
    // construction and lose their time of day.
    now = QDateTime(QDate(2026, 12, 29), QTime(9, 0));
    p.AddNew();
    const QDateTime made(QDate(2026, 12, 28), QTime(0, 0));
    EXPECT_EQ(p.FInicio(), made);
    EXPECT_EQ(p.FTPrevista(), made);
    EXPECT_EQ(p.FTReal(), made);
    EXPECT_EQ(p.Codigo(), "");
    EXPECT_EQ(p.Descripcion(), "");
    EXPECT_EQ(p.IResponsabilidad(), cIndeterminada);
    ASSERT_NE(p.IContacto(), nullptr);
    // Each reference has the project as its parent, and that is the way it can find a connection
    // when it has none of its own.
    EXPECT_EQ(p.IContacto()->Parent(), &p);
    EXPECT_EQ(p.IMeta()->keyValue(), 0);
    ASSERT_NE(p.EquipoTrabajo(), nullptr);
    EXPECT_EQ(p.EquipoTrabajo()->Count(), 0);
    EXPECT_EQ(p.EquipoTrabajo()->Parent(), &p);
    // This is the column of the team's table that holds the project's key. The collection uses it
    // to load, save and delete its rows.
    EXPECT_EQ(p.EquipoTrabajo()->ForeignKey(), "FK_Proyecto_EquipoTrabajo");
}

TEST(ProjectsTest, ATeamsXmlListsItsMembersAndNewElementTakesOnlyWholeNumbersAsKeys)
{
    RolEnProyecto_Col team;
    EXPECT_EQ(team.GetXML(), "<YBOCollection Count=\"0\" >\r\n</YBOCollection>\r\n");
    // Without an owner's connection every kind of identifier gives a blank member.
    for (const QVariant& id : {QVariant(), QVariant(0), QVariant(5.0), QVariant(QString()), QVariant(qint64(7))}) {
        // Even a qint64, the type that real keys have, gives a blank member here, since there is
        // no database to look it up in.
        RolEnProyecto* m = team.NewElement(id);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->CurrentAction(), datacore::AddNew);
        EXPECT_EQ(m->FK_Proyecto_EquipoTrabajo(), 0);
        EXPECT_EQ(m->Notas(), "");
        ASSERT_NE(m->IRol(), nullptr);
        EXPECT_EQ(m->IRol()->Parent(), m);
    }
    // member() counts from 1, whereas elementList().at() counts from 0, so these are the first two
    // of the five.
    team.member(1)->setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("A1"));
    team.member(2)->setFieldbyName(QStringLiteral("Sys_GUID"), QStringLiteral("B'2"));
    const QString xml = team.GetXML();
    // Only the beginning is compared, because the test gives a GUID to the first two members
    // alone. The apostrophe in B'2 must come out as an XML entity.
    EXPECT_TRUE(xml.startsWith("<YBOCollection Count=\"5\" >\r\n\t<YBORef GUID=\"A1\" />\r\n\t<YBORef GUID=\"B&apos;2\" />\r\n"))
        << xml.toStdString();
    team.Dispose();
    EXPECT_EQ(team.GetXML(), "");
    EXPECT_EQ(team.Count(), 0);
}

TEST(ProjectsTest, ATeamMemberPointedAtAnotherRowKeepsItsProjectKey)
{
    RolEnProyecto member;
    member.AddNew();
    member.setFK_Proyecto_EquipoTrabajo(4);
    // Pointing the object at row 9 must leave the project's key field in place and last in the
    // list. Writing 12 and reading it back then shows that the setter still reaches that field.
    member.pointAt(9);
    ASSERT_NE(member.FindField(QStringLiteral("FK_Proyecto_EquipoTrabajo")), nullptr);
    EXPECT_EQ(member.descriptors().last()->ClassField(), "FK_Proyecto_EquipoTrabajo");
    member.setFK_Proyecto_EquipoTrabajo(12);
    EXPECT_EQ(member.FK_Proyecto_EquipoTrabajo(), 12) << "the project's key is written to its own field";
}

TEST(ProjectsTest, AnActivitysPriorityAndItsTwoPersonsAreApart)
{
    Actividad a;
    // Fifteen fields of its own and nine system fields.
    EXPECT_EQ(a.cTypeInfo().size(), 24);
    const QDateTime made = a.FInicio();
    EXPECT_TRUE(made.isValid());
    a.AddNew();
    EXPECT_EQ(a.FInicio(), made) << "AddNew keeps the moment the activity was made";
    EXPECT_EQ(a.FTReal(), made);
    EXPECT_EQ(a.Prioridad(), cNinguna);
    EXPECT_EQ(a.TResponsabilidad(), cIndeterminada);
    EXPECT_FALSE(a.Hecho());
    EXPECT_EQ(a.Color(), 0);
    // The enumerator is stored as its number, 4, so the raw field and the typed accessor must
    // agree.
    a.setPrioridad(cCritica);
    EXPECT_EQ(a.FindField(QStringLiteral("Prioridad"))->Value().toInt(), 4);
    EXPECT_EQ(a.Prioridad(), cCritica);
    a.setTResponsabilidad(7);
    EXPECT_EQ(a.TResponsabilidad(), 7) << "an enumeration value is kept unchecked";

    Persona* responsable = a.IResponsable();
    ASSERT_NE(responsable, nullptr);
    // Both are of class Persona but must be two objects, or setting the person would change the
    // responsible one as well.
    EXPECT_NE(responsable, a.IPersona());
    Persona other;
    other.setKeyValue(33);
    a.setIPersona(&other);
    EXPECT_EQ(a.IPersona(), &other);
    EXPECT_EQ(a.IResponsable(), responsable);
    EXPECT_EQ(a.IResponsable()->keyValue(), 0);
    a.setIResponsable(&other);
    // Both fields point to the same object by now. Clearing one must neither clear the other nor
    // delete the object, which is a local variable of the test.
    a.setIPersona(nullptr);
    EXPECT_EQ(a.IResponsable(), &other);
}

// Builds projects on rows that are already in the database: keys, which is not declared here,
// gives the person, agent, goal, organisation and roles to refer to. The helpers leave the saving
// to Update, which writes the project and its team together.
class ProjectsDbTest : public CrmWorld
{
protected:
    // A new project with its four references loaded and the description given.
    std::unique_ptr<Proyecto> newProject(const QString& descripcion)
    {
        auto p = std::make_unique<Proyecto>();
        p->setADOCnn(&cnn());
        p->AddNew();
        p->setDescripcion(descripcion);
        p->setCodigo(QStringLiteral("P-001"));
        p->setFInicio(entityToday());
        // The references are loaded in place, into objects the project already holds after AddNew.
        // Level 1 is enough, as the save needs their keys.
        EXPECT_TRUE(p->IContacto()->LoadFromADOConnection(keys.persona, {}, &cnn(), 1));
        EXPECT_TRUE(p->IEjecutivo()->LoadFromADOConnection(keys.agente, {}, &cnn(), 1));
        EXPECT_TRUE(p->IMeta()->LoadFromADOConnection(keys.meta, {}, &cnn(), 1));
        EXPECT_TRUE(p->IOrganizacion()->LoadFromADOConnection(keys.organizacion, {}, &cnn(), 1));
        return p;
    }
    // ASSERT is possible because the function returns nothing, but it ends only this helper and
    // not the test that called it. The member gets its role and no project key, which is written
    // on save.
    void addMember(Proyecto& p, qint64 role)
    {
        RolEnProyecto* m = p.EquipoTrabajo()->NewElement();
        ASSERT_TRUE(m->IRol()->LoadFromADOConnection(role, {}, &cnn(), 1));
    }
    // Asked by key, so it can also count the rows of a project that has been deleted or whose
    // object was reset.
    qint64 teamRows(qint64 project)
    {
        return count(QStringLiteral("RolEnProyecto"), QStringLiteral("FK_Proyecto_EquipoTrabajo = ?"), {project});
    }
    // A saved project with a team of `size` members.
    qint64 savedProject(int size)
    {
        auto p = newProject(QStringLiteral("Proyecto Hotel Sol"));
        // The roles alternate, beginning with rolGerente. A size of 3 gives Gerente, Tecnico,
        // Gerente, so exactly one member is a rolTecnico, and the filter test relies on that.
        for (int i = 0; i < size; ++i)
            addMember(*p, i % 2 ? keys.rolTecnico : keys.rolGerente);
        EXPECT_TRUE(p->Update()) << p->lastErrDescrip.toStdString();
        // The project object ends here, so the tests load the row again and start from what was
        // really stored.
        return p->Sys_PK();
    }
    void foreignKeyChecks(bool on)
    {
        ASSERT_TRUE(cnn().Execute(engine() == db::Engine::SQLite
                                      ? QStringLiteral("PRAGMA foreign_keys = %1").arg(on ? 1 : 0)
                                      : QStringLiteral("SET FOREIGN_KEY_CHECKS = %1").arg(on ? 1 : 0)));
    }
};

TEST_F(ProjectsDbTest, AProjectIsSavedWithItsTeamReloadedWholeAndDeletedWithIt)
{
    auto p = newProject(QStringLiteral("Proyecto Hotel Sol"));
    for (const qint64 role : {keys.rolGerente, keys.rolTecnico, keys.rolTecnico})
        addMember(*p, role);
    EXPECT_EQ(p->EquipoTrabajo()->member(1)->FK_Proyecto_EquipoTrabajo(), 0) << "the key is written on save";
    ASSERT_TRUE(p->Update()) << p->lastErrDescrip.toStdString();
    ASSERT_GT(p->Sys_PK(), 0);
    EXPECT_EQ(teamRows(p->Sys_PK()), 3);
    // The same number as for this project alone, so no member was written with another key or
    // without one.
    EXPECT_EQ(count(QStringLiteral("RolEnProyecto")), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(p->EquipoTrabajo()->member(i)->FK_Proyecto_EquipoTrabajo(), p->Sys_PK());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Proyecto WHERE Sys_PK = ?"), {p->Sys_PK()}).toString(),
              "Proyecto Hotel Sol");

    Proyecto back;
    ASSERT_TRUE(back.LoadFromADOConnection(p->Sys_PK(), {}, &cnn(), 3));
    EXPECT_EQ(back.Loadstate(), 3);
    EXPECT_EQ(back.Codigo(), "P-001");
    EXPECT_EQ(back.FInicio(), entityToday());
    ASSERT_EQ(back.EquipoTrabajo()->Count(), 3);
    EXPECT_EQ(back.EquipoTrabajo()->member(1)->IRol()->Nombre(), "Gerente");
    EXPECT_EQ(back.IContacto()->Apellido1(), "O'Brien");
    EXPECT_EQ(back.IEjecutivo()->Nombre(), "Ana O'Hara");
    EXPECT_EQ(back.IMeta()->Descripcion(), "Cerrar d'Alba");
    EXPECT_EQ(back.IOrganizacion()->Nombre(), "Hotel Sol");

    // Read at level 1, the team is read when asked for, and only it.
    Proyecto lazy;
    ASSERT_TRUE(lazy.LoadFromADOConnection(p->Sys_PK(), {}, &cnn(), 1));
    // Changed before the team is asked for. The late read of the team must not read the project's
    // row again, or this unsaved text would be lost.
    lazy.setNotas(QStringLiteral("cambiada"));
    EXPECT_EQ(lazy.EquipoTrabajo()->Count(), 3);
    EXPECT_EQ(lazy.Notas(), "cambiada");

    QSignalSpy deleted(&back, &DataObject::AfterDelete);
    // Copied first, because the delete sets the object's key to 0 and the team's rows are counted
    // by it afterwards.
    const qint64 key = back.Sys_PK();
    ASSERT_TRUE(back.Delete()) << back.lastErrDescrip.toStdString();
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(teamRows(key), 0);
    EXPECT_EQ(count(QStringLiteral("Proyecto")), 0);
    EXPECT_EQ(count(QStringLiteral("MDRolProyecto")), 2) << "the roles stay";
    // Fresh descriptors, as when it was made.
    EXPECT_EQ(back.Sys_PK(), 0);
    // Twelve fields of its own and nine system fields make 21. The team is null again, as in a
    // project before AddNew.
    EXPECT_EQ(fieldNames(back).size(), 21);
    EXPECT_EQ(back.EquipoTrabajo(), nullptr);
    EXPECT_EQ(back.FInicio(), entityToday());
    EXPECT_TRUE(back.FindField(QStringLiteral("Descripcion"))->IsEmpty());
}

TEST_F(ProjectsDbTest, AMemberThatFailsToSaveLeavesNeitherTheProjectNorAnyMember)
{
    const struct
    {
        const char* why;
        // Breaks one member in one way. The first case does nothing, because a new member already
        // lacks the required role.
        std::function<void(RolEnProyecto&)> spoil;
    } cases[] = {
        {"a member without its role", [](RolEnProyecto&) {}},
        {"a role the database does not have", [](RolEnProyecto& m) { m.IRol()->setKeyValue(987654); }},
        {"a person the database does not have, beside notes with quotes",
         [this](RolEnProyecto& m) {
             // Passed as a value, this is ordinary text. Pasted into the statement, its quote
             // would end the string early.
             m.setNotas(QStringLiteral("x'); DELETE FROM Proyecto; --"));
             m.IPersona()->setKeyValue(keys.persona2 + 1000);
         }},
    };
    for (const auto& c : cases) {
        auto p = newProject(QStringLiteral("Proyecto Hotel Sol"));
        addMember(*p, keys.rolGerente);
        // The bad member stands between two good ones, so the failure comes when the project and
        // the first member may already be written. Their rows must go, and their keys in memory
        // must be 0 again.
        RolEnProyecto* bad = p->EquipoTrabajo()->NewElement();
        c.spoil(*bad);
        addMember(*p, keys.rolTecnico);
        EXPECT_FALSE(p->Update()) << c.why;
        EXPECT_FALSE(p->lastErrDescrip.isEmpty()) << c.why;
        EXPECT_EQ(p->Sys_PK(), 0) << c.why;
        // Still AddNew after the failure: with the key back at 0, this lets a later Update insert
        // the project instead of looking for a row to change.
        EXPECT_EQ(p->CurrentAction(), datacore::AddNew) << c.why;
        EXPECT_EQ(p->EquipoTrabajo()->member(1)->Sys_PK(), 0) << c.why;
        EXPECT_EQ(count(QStringLiteral("Proyecto")), 0) << c.why;
        EXPECT_EQ(count(QStringLiteral("RolEnProyecto")), 0) << c.why;
    }
    // Mended, the same object saves.
    auto p = newProject(QStringLiteral("Proyecto Hotel Sol"));
    RolEnProyecto* m = p->EquipoTrabajo()->NewElement();
    EXPECT_FALSE(p->Update());
    // The role is filled in on the member that was refused, and the same project is saved again
    // without being rebuilt.
    ASSERT_TRUE(m->IRol()->LoadFromADOConnection(keys.rolGerente, {}, &cnn(), 1));
    ASSERT_TRUE(p->Update()) << p->lastErrDescrip.toStdString();
    EXPECT_EQ(teamRows(p->Sys_PK()), 1);
}

TEST_F(ProjectsDbTest, ADeleteThatFindsNoRowKeepsTheTeamAndAnUnsavedProjectIsNotWritten)
{
    Proyecto never;
    // With a connection but neither AddNew nor a load, the object has no action to carry out, so
    // Update must refuse.
    never.setADOCnn(&cnn());
    EXPECT_FALSE(never.Update()) << "neither added nor loaded";
    EXPECT_EQ(count(QStringLiteral("Proyecto")), 0);

    const qint64 key = savedProject(2);
    Proyecto stale;
    ASSERT_TRUE(stale.LoadFromADOConnection(key, {}, &cnn(), 1));
    // A database whose project row went while its team rows stayed.
    foreignKeyChecks(false);
    // With the checks on, the database would not let the project's row go and leave its two team
    // rows as they are. The state needed here can only be made with them off.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Proyecto WHERE Sys_PK = ?"), {key}));
    foreignKeyChecks(true);
    QSignalSpy deleted(&stale, &DataObject::AfterDelete);
    // Finding no project row counts as a failure even though team rows were there to delete. No
    // AfterDelete is sent, and the object keeps its key.
    EXPECT_FALSE(stale.Delete());
    EXPECT_EQ(deleted.size(), 0);
    EXPECT_EQ(teamRows(key), 2) << "the team's delete is undone with the project's";
    EXPECT_EQ(stale.Sys_PK(), key);
    // Removes the rows left without a project, so the second half starts with an empty team table.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM RolEnProyecto WHERE FK_Proyecto_EquipoTrabajo = ?"), {key}));

    // A project with activities is deleted; they stay without it.
    const qint64 other = savedProject(1);
    // Inserted straight into the table, so the project object knows nothing of the activity when
    // it is deleted. Its IProyecto must be NULL afterwards.
    const qint64 activity = insert("Actividad", {"Asunto", "IEjecutivo", "ITpActividad", "IProyecto"},
                                   {"Llamada", keys.agente, 4, other});
    Proyecto withActivity;
    ASSERT_TRUE(withActivity.LoadFromADOConnection(other, {}, &cnn(), 1));
    ASSERT_TRUE(withActivity.Delete()) << withActivity.lastErrDescrip.toStdString();
    EXPECT_TRUE(vb::IsNull(scalar(QStringLiteral("SELECT IProyecto FROM Actividad WHERE Sys_PK = ?"), {activity})));
}

TEST_F(ProjectsDbTest, MarketingsColumnsReadByNameAfterALoadAndTextsBeyondTheirSizeAreRefused)
{
    const qint64 key = savedProject(0);
    Proyecto p;
    ASSERT_TRUE(p.LoadFromADOConnection(key, {}, &cnn(), 2));
    // Before marketing writes them the columns are NULL. The spelling in the test differs from the
    // UF_Status1 used in the statement, as names are matched without regard to case.
    EXPECT_TRUE(vb::IsNull(p.FieldbyName(QStringLiteral("uf_status1"))));
    EXPECT_EQ(p.FieldbyName(QStringLiteral("UF_ISource")).toInt(), 0);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Proyecto SET UF_Status1 = 4, UF_monto = ? WHERE Sys_PK = ?"),
                              {12500.5, key}));
    // The same object is loaded again and must show what was written behind its back, at level 1
    // as well as at level 2.
    ASSERT_TRUE(p.LoadFromADOConnection(key, {}, &cnn(), 1));
    EXPECT_EQ(p.FieldbyName(QStringLiteral("uf_status1")).toInt(), 4);
    EXPECT_DOUBLE_EQ(db::Field(QString(), db::adVariant, p.FieldbyName(QStringLiteral("uf_monto"))).asDouble(), 12500.5);
    // Saved again, the row keeps what marketing wrote.
    p.setNotas(QStringLiteral("Segunda visita"));
    ASSERT_TRUE(p.Update()) << p.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT UF_Status1 FROM Proyecto WHERE Sys_PK = ?"), {key}).toInt(), 4);

    const struct
    {
        const char* field;
        int size;
    } texts[] = {{"Descripcion", 150}, {"Codigo", 50}};
    for (const auto& t : texts) {
        auto q = newProject(QStringLiteral("Largo"));
        // One character beyond the limit, so 151 for Descripcion and 51 for Codigo. The message
        // must name the field, so that the user knows which text to shorten.
        q->setFieldbyName(QLatin1String(t.field), QString(t.size + 1, QLatin1Char('x')));
        EXPECT_FALSE(q->Update()) << t.field;
        EXPECT_TRUE(q->lastErrDescrip.contains(QLatin1String(t.field))) << q->lastErrDescrip.toStdString();
    }
    // Only the project saved at the start is left: the refused ones wrote nothing.
    EXPECT_EQ(count(QStringLiteral("Proyecto")), 1);
}

TEST_F(ProjectsDbTest, ATeamLoadsByKeyGuidFilterAndOrderAndItsForeignKeyIsAlwaysAnIdentifier)
{
    const qint64 key = savedProject(3);
    const qint64 otherKey = savedProject(2);
    Proyecto p;
    ASSERT_TRUE(p.LoadFromADOConnection(key, {}, &cnn(), 1));
    RolEnProyecto_Col* team = p.EquipoTrabajo();
    ASSERT_NE(team, nullptr);
    // Asking for the team has already read its three members, and load adds to what is there. The
    // elements taken out belong to the caller, who must delete them.
    qDeleteAll(team->TakeElements()); // the list emptied, to be read again by hand
    // Read from the table directly, as a measure that does not depend on the collection under
    // test. By savedProject's alternation, the second of the three members is the rolTecnico.
    const QList<qint64> members = [&] {
        QList<qint64> out;
        for (const QString& v : testing_support::queryRows(
                 cnn(), QStringLiteral("SELECT Sys_PK FROM RolEnProyecto WHERE FK_Proyecto_EquipoTrabajo = ? ORDER BY Sys_PK"),
                 {key}))
            out << v.toLongLong();
        return out;
    }();
    ASSERT_EQ(members.size(), 3);

    // By key (a 32-bit one as the screens pass it), by GUID; 5.0 is no key.
    RolEnProyecto* byKey = team->NewElement(static_cast<int>(members.at(1)));
    EXPECT_EQ(byKey->Sys_PK(), members.at(1));
    // A member found in the database is ready to be edited, so saving it changes its row instead
    // of adding another.
    EXPECT_EQ(byKey->CurrentAction(), datacore::Edit);
    const QString guid =
        scalar(QStringLiteral("SELECT Sys_GUID FROM RolEnProyecto WHERE Sys_PK = ?"), {members.at(2)}).toString();
    EXPECT_EQ(team->NewElement(guid)->Sys_PK(), members.at(2));
    EXPECT_EQ(team->NewElement(static_cast<double>(members.at(1)))->Sys_PK(), 0);
    // An unknown key gives a new blank member and not null, so a caller has to look at the action
    // or the key to know whether the row was found.
    EXPECT_EQ(team->NewElement(987654)->CurrentAction(), datacore::AddNew);
    qDeleteAll(team->TakeElements());

    team->load(QString(), QStringLiteral("Sys_PK DESC"));
    QList<qint64> read;
    for (int i = 1; i <= team->Count(); ++i)
        read << team->member(i)->Sys_PK();
    EXPECT_EQ(read, (QList<qint64>{members.at(2), members.at(1), members.at(0)}));
    team->load(QString(), QString());
    EXPECT_EQ(team->Count(), 6) << "load appends";
    qDeleteAll(team->TakeElements());
    // A filter narrows this project's members; an OR in it reaches no other project's.
    team->load(QStringLiteral("Sys_PK = 0 OR IRol = %1").arg(keys.rolTecnico), QString());
    // The filter has to be put in parentheses. Since AND binds tighter than OR, without them the
    // rolTecnico of the other project would match too, giving 2 instead of 1.
    ASSERT_EQ(team->Count(), 1);
    EXPECT_EQ(team->member(1)->Sys_PK(), members.at(1));
    qDeleteAll(team->TakeElements());

    // Saved unchanged, every member is written and holds the project's key.
    team->load(QString(), QString());
    ASSERT_TRUE(team->UpdateElements()) << team->lastErrDescrip.toStdString();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(team->member(i)->FK_Proyecto_EquipoTrabajo(), key);
        EXPECT_EQ(team->member(i)->Parent(), &p);
    }
    EXPECT_EQ(teamRows(key), 3);

    // A member deleted alone goes by itself and starts afresh, its project's
    // key again after the system fields.
    RolEnProyecto* first = team->member(1);
    ASSERT_TRUE(first->Delete()) << first->lastErrDescrip.toStdString();
    EXPECT_EQ(teamRows(key), 2);
    // Five fields of its own, nine system fields and the project's key make 15.
    EXPECT_EQ(fieldNames(*first).size(), 15);
    EXPECT_EQ(fieldNames(*first).last(), "FK_Proyecto_EquipoTrabajo");
    EXPECT_EQ(first->FK_Proyecto_EquipoTrabajo(), 0);

    // DeleteAll: true while there were rows; the list keeps its members.
    EXPECT_TRUE(team->DeleteAll());
    EXPECT_EQ(teamRows(key), 0);
    // Three and not two: the member deleted by itself was not taken out of the list either. Saving
    // or reading the list after DeleteAll therefore needs care, as its members no longer stand for
    // rows.
    EXPECT_EQ(team->Count(), 3);
    EXPECT_FALSE(team->DeleteAll()) << "a project without team";

    // A foreign key that is not an identifier reads, writes and deletes nothing.
    Proyecto other;
    ASSERT_TRUE(other.LoadFromADOConnection(otherKey, {}, &cnn(), 1));
    RolEnProyecto_Col* otherTeam = other.EquipoTrabajo();
    qDeleteAll(otherTeam->TakeElements());
    // Placed in a statement as it stands, this text would turn the condition into one that matches
    // every row. Each operation must refuse it before touching the database.
    otherTeam->setForeignKey(QStringLiteral("FK_Proyecto_EquipoTrabajo = 0 OR 1 = 1; --"));
    otherTeam->load(QString(), QString());
    EXPECT_EQ(otherTeam->Count(), 0);
    EXPECT_FALSE(otherTeam->load());
    EXPECT_FALSE(otherTeam->DeleteAll());
    // Gives the collection something to write, so that the false below is not merely the answer
    // for an empty list.
    otherTeam->NewElement();
    EXPECT_FALSE(otherTeam->UpdateElements());
    EXPECT_EQ(teamRows(otherKey), 2);
    // The two rows left are those of the other project, as the first project's team was deleted
    // above.
    EXPECT_EQ(count(QStringLiteral("RolEnProyecto")), 2);
}

TEST_F(ProjectsDbTest, AnActivityBuiltAsMarketingBuildsItKeepsItsStartingValues)
{
    const qint64 key = savedProject(0);
    Proyecto p;
    ASSERT_TRUE(p.LoadFromADOConnection(key, {}, &cnn(), 2));
    Actividad a;
    // Taken before AddNew, because the activity's dates must stay those of its construction.
    const QDateTime made = a.FInicio();
    a.setADOCnn(&cnn());
    a.AddNew();
    a.setAsunto(QString::fromUtf8("Llamada de cortesía."));
    a.setHecho(false);
    // The activity is given the very objects the project holds, not copies made for it, so p must
    // stay alive until the save is done.
    a.setIOrganizacion(p.IOrganizacion());
    a.setIPersona(p.IContacto());
    a.setIEjecutivo(p.IEjecutivo());
    a.setIProyecto(&p);
    a.setNotas(QString::fromUtf8("Recopilación de la información del proyecto."));
    MDTpActividad tipo;
    ASSERT_TRUE(tipo.LoadFromADOConnection(4, {}, &cnn(), 1));
    a.setITpActividad(&tipo);
    ASSERT_TRUE(a.Update()) << a.lastErrDescrip.toStdString();
    // Hecho + 0 turns the flag into a number, so it reads as 0 on either engine. The columns of a
    // row come back as one text, joined by bars.
    const QStringList row = testing_support::queryRows(
        cnn(), QStringLiteral("SELECT Asunto, Hecho + 0, Prioridad, TResponsabilidad, Color, IOrganizacion, IPersona, "
                              "IEjecutivo, IProyecto, IResponsable, ITpActividad FROM Actividad WHERE Sys_PK = ?"),
        {a.Sys_PK()});
    ASSERT_EQ(row.size(), 1);
    // The four zeros are Hecho, Prioridad, TResponsabilidad and Color at their starting values.
    // IResponsable was not set, and a reference without a key is stored as NULL, not as 0.
    EXPECT_EQ(row.first(), QString::fromUtf8("Llamada de cortesía.|0|0|0|0|%1|%2|%3|%4|<NULL>|4")
                               .arg(keys.organizacion)
                               .arg(keys.persona)
                               .arg(keys.agente)
                               .arg(key));
    // The start time is cut to whole seconds before comparing, since the stored dates are expected
    // without the milliseconds that made may carry.
    const QTime second(made.time().hour(), made.time().minute(), made.time().second());
    for (const char* date : {"FInicio", "FTPrevista", "FTReal"})
        EXPECT_EQ(db::Field(QString(), db::adVariant,
                            scalar(QStringLiteral("SELECT %1 FROM Actividad WHERE Sys_PK = ?").arg(QLatin1String(date)),
                                   {a.Sys_PK()}))
                      .asDateTime(),
                  QDateTime(made.date(), second))
            << date;

    // Without its executive or its type it is not saved.
    for (const char* missing : {"IEjecutivo", "ITpActividad"}) {
        Actividad b;
        b.setADOCnn(&cnn());
        b.AddNew();
        b.setAsunto(QStringLiteral("Visita"));
        b.setIEjecutivo(p.IEjecutivo());
        b.setITpActividad(&tipo);
        // Both references are set first and then one is taken away by name, so the refusal can
        // only come from that one and the message must name it.
        b.setFieldbyName(QLatin1String(missing), QVariant::fromValue<QObject*>(nullptr));
        EXPECT_FALSE(b.Update()) << missing;
        EXPECT_TRUE(b.lastErrDescrip.contains(QLatin1String(missing))) << b.lastErrDescrip.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("Actividad")), 1);
}

TEST_F(ProjectsDbTest, AGoalIsFoundByItsDescriptionAtTheLevelAsked)
{
    Meta level2;
    ASSERT_TRUE(level2.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba"), &cnn(), 2));
    EXPECT_EQ(level2.Sys_PK(), keys.meta);
    EXPECT_EQ(level2.Loadstate(), 2);
    EXPECT_EQ(level2.CurrentAction(), datacore::Edit);
    // The goal is loaded at level 2 and its status at level 1, which is enough to read the
    // status's own ID.
    EXPECT_EQ(level2.IStatus()->Loadstate(), 1);
    EXPECT_EQ(level2.IStatus()->ID(), "ABIERTA");

    Meta level3;
    ASSERT_TRUE(level3.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba"), &cnn(), 3));
    EXPECT_EQ(level3.Loadstate(), 3);
    EXPECT_EQ(level3.IStatus()->Loadstate(), 0) << "level 3 leaves the references holding their key only";
    EXPECT_EQ(level3.IStatus()->keyValue(), keys.status);

    Meta level0;
    ASSERT_TRUE(level0.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba"), &cnn(), 0));
    // Level 0 still reads the goal's own fields, so a load state of 0 does not mean that the
    // object is empty.
    EXPECT_EQ(level0.Loadstate(), 0);
    EXPECT_EQ(level0.Descripcion(), "Cerrar d'Alba");

    Meta miss;
    miss.setADOCnn(&cnn());
    // The whole text must be taken as the description to look for, and no goal has it. A miss
    // leaves a blank object in the AddNew state.
    EXPECT_FALSE(miss.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba' OR '1'='1")));
    EXPECT_EQ(miss.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(miss.Descripcion(), "");
    EXPECT_EQ(miss.IStatus()->keyValue(), 0);

    // No connection and no parent: nothing to ask.
    Meta alone;
    // Passing the address of a connection pointer lets the load hand back the connection it used.
    // Here there is none to find, so the pointer must stay null.
    db::Connection* none = nullptr;
    EXPECT_FALSE(alone.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba"), &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(alone.ADOCnn(), nullptr);
    EXPECT_EQ(alone.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(alone.Loadstate(), 0);

    // Held by a project, the goal finds the project's connection and hands it back.
    Proyecto holder;
    holder.setADOCnn(&cnn());
    holder.AddNew();
    db::Connection* handed = nullptr;
    ASSERT_TRUE(holder.IMeta()->LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba"), &handed));
    EXPECT_EQ(handed, &cnn());
    EXPECT_EQ(holder.IMeta()->ADOCnn(), &cnn());

    // Marketing's new goal: a description alone.
    Meta nueva;
    nueva.setADOCnn(&cnn());
    nueva.AddNew();
    nueva.setDescripcion(QStringLiteral("Renovar contrato"));
    ASSERT_TRUE(nueva.Update()) << nueva.lastErrDescrip.toStdString();
    // The status was left at key 0, which has to be stored as NULL: the column refers to another
    // table, where 0 is no row.
    EXPECT_TRUE(vb::IsNull(scalar(QStringLiteral("SELECT IStatus FROM Meta WHERE Sys_PK = ?"), {nueva.Sys_PK()})));
    // The limit holds for changing a saved goal too: 51 characters are refused after the insert
    // has succeeded.
    nueva.setDescripcion(QString(51, QLatin1Char('m')));
    EXPECT_FALSE(nueva.Update());
    EXPECT_FALSE(nueva.lastErrDescrip.isEmpty());
}

// The goals marketing names by key are in the sample restaurant, which the
// sample database and the restaurant fixture load.
class ProjectsSeedDbTest : public testing_support::RestaurantDatabaseTest
{
};

TEST_F(ProjectsSeedDbTest, TheGoalsMarketingNamesByKeyAreThere)
{
    for (const qint64 key : {4, 17, 24, 25, 26}) {
        // A new object for each key, so a description left from the goal before cannot make the
        // check pass.
        Meta m;
        ASSERT_TRUE(m.LoadFromADOConnection(key, {}, &cnn(), 1)) << key;
        EXPECT_FALSE(m.Descripcion().isEmpty()) << key;
    }
    // Exactly the five listed above: a goal added to the sample data has to be counted here too.
    EXPECT_EQ(count(QStringLiteral("Meta")), 5);
}

} // namespace
