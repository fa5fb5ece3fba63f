// The relations between persons and organisations.
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Parties.h"
#include "data/clientbase/Relations.h"
#include "data/clientbase/tests/CrmWorld.h"
#include "framework/core/ObjectFactory.h"
#include "framework/core/Vb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace clientbase;
using datacore::DataObject;

namespace {

// Each class as its descriptor table gives it: "name:type[!][->ClassID]".
struct RelationCase
{
    // Used three ways: as the expected tbName, after "Clientbase." as the factory's ClassID, and
    // after "clientbase::" as the C++ class name, so all three must stay spelled alike.
    const char* table;
    // Returns a bare new object; the caller takes ownership, which the test does with a
    // unique_ptr.
    std::function<RelationEntity*()> make;
    // The first nine descriptors in table order. The list is compared whole, so a swapped pair
    // fails just as a missing field does.
    QStringList own;
};

// Writes a descriptor in the notation above so that a mismatch prints as readable text: an
// optional plain field gives "Notas:String", a required reference
// "ITipo:Object!->Clientbase.TpRelacion".
QString describe(const datacore::clsTypeInfo* f)
{
    QString d = f->ClassField() + QLatin1Char(':') + f->ClassType();
    if (f->IsRequired())
        d += QLatin1Char('!');
    if (!f->ClassID().isEmpty())
        d += QStringLiteral("->") + f->ClassID();
    return d;
}

// R_O2O is the odd one out: its parties and type carry no "!", which is why the database test
// below can save it without a type.
const QList<RelationCase>& relationCases()
{
    static const QList<RelationCase> cases{
        {"R_P2P", [] { return new R_P2P; },
         {"Caduca:Boolean", "FCaducidad:Date", "IPersona1:Object!->Clientbase.M_Persona",
          "IPersona2:Object!->Clientbase.M_Persona", "ITipo:Object!->Clientbase.TpRelacion", "Notas:String",
          "RolPersona1:Object->Clientbase.MDRol", "RolPersona2:Object->Clientbase.MDRol", "Vigente:Boolean"}},
        {"R_P2O", [] { return new R_P2O; },
         {"Caduca:Boolean", "FCaducidad:Date", "IOrganizacion:Object!->Clientbase.M_Organizacion",
          "IPersona:Object!->Clientbase.M_Persona", "ITipo:Object!->Clientbase.TpRelacion", "Notas:String",
          "RolOrganizacion:Object->Clientbase.MDRol", "RolPersona:Object->Clientbase.MDRol", "Vigente:Boolean"}},
        {"R_O2O", [] { return new R_O2O; },
         {"Caduca:Boolean", "FCaducidad:Date", "IOrganizacion1:Object->Clientbase.M_Organizacion",
          "IOrganizacion2:Object->Clientbase.M_Organizacion", "ITipo:Object->Clientbase.TpRelacion", "Notas:String",
          "RolOrganizacion1:Object->Clientbase.MDRol", "RolOrganizacion2:Object->Clientbase.MDRol",
          "Vigente:Boolean"}},
    };
    return cases;
}

TEST(RelationsTest, EachRelationHasEighteenDescriptorsItsOwnInOrderAndStartsAsThePartSays)
{
    // Half a minute before midnight, so a date that kept its time of day would differ from the
    // midnight expected below.
    QDateTime now(QDate(2026, 12, 28), QTime(23, 59, 30));
    // The clock reads the local variable by reference, so assigning to it later moves the time
    // without installing a new clock.
    setEntityClock([&now] { return now; });
    core::ObjectFactory factory;
    registerClasses(factory);
    for (const RelationCase& c : relationCases()) {
        std::unique_ptr<RelationEntity> r(c.make());
        EXPECT_EQ(r->tbName, QLatin1String(c.table));
        // Stops the test on a wrong count, because the fixed indexes used below would otherwise
        // reach past the list.
        ASSERT_EQ(r->cTypeInfo().size(), 18) << c.table;
        QStringList own;
        for (int i = 0; i < 9; ++i)
            own << describe(r->cTypeInfo().at(i));
        EXPECT_EQ(own, c.own) << c.table;
        // Indexes 0 to 8 are the relation's own fields; the other nine descriptors start here with
        // the key.
        EXPECT_EQ(r->cTypeInfo().at(9)->ClassField(), "Sys_PK");
        // Index 5 is Notas in all three tables; the database test goes one character over this
        // size.
        EXPECT_EQ(r->cTypeInfo().at(5)->Size(), 255);
        EXPECT_FALSE(r->Caduca());
        EXPECT_FALSE(r->Vigente());
        EXPECT_EQ(r->Notas(), "");
        EXPECT_EQ(r->FCaducidad(), QDateTime(QDate(2026, 12, 28), QTime(0, 0))) << c.table;
        // The references hold nothing until AddNew, then the objects made
        // with the relation, key 0, whose Parent is the relation.
        for (int i : {2, 3, 4, 6, 7})
            EXPECT_EQ(r->FieldbyName(r->cTypeInfo().at(i)->ClassField()).value<QObject*>(), nullptr) << c.table;
        // On 31 December AddNew must still give the 28th, which shows that the default day is
        // fixed at construction and not when the record is begun.
        now = now.addDays(3);
        r->AddNew();
        EXPECT_EQ(r->FCaducidad(), QDateTime(QDate(2026, 12, 28), QTime(0, 0))) << "the day it was made";
        // Back to the 28th, or the next case would be constructed on the 31st and fail its first
        // date check.
        now = now.addDays(-3);
        // These are the five Object entries of each table; 5 is skipped because Notas sits between
        // the type and the roles.
        for (int i : {2, 3, 4, 6, 7}) {
            QObject* held = r->FieldbyName(r->cTypeInfo().at(i)->ClassField()).value<QObject*>();
            ASSERT_NE(held, nullptr) << c.table << " " << i;
            EXPECT_EQ(held->property("Sys_PK").toLongLong(), 0);
            EXPECT_EQ(qvariant_cast<QObject*>(held->property("Parent")), r.get());
        }
        // The class name is compared as well, so an id registered for the wrong relation fails
        // even though an object comes back.
        std::unique_ptr<QObject> byId(factory.create(QStringLiteral("Clientbase.") + QLatin1String(c.table)));
        ASSERT_NE(byId, nullptr);
        EXPECT_STREQ(byId->metaObject()->className(), (std::string("clientbase::") + c.table).c_str());
    }
    // The installed clock refers to a local variable and must be gone before this test returns.
    setEntityClock(nullptr);

    R_P2O p2o;
    p2o.AddNew();
    EXPECT_NE(p2o.IPersona(), nullptr);
    EXPECT_NE(p2o.IOrganizacion(), nullptr);
    // Both roles are of class MDRol, yet each needs an object of its own; a shared one would give
    // both parties the same role.
    EXPECT_NE(p2o.RolPersona(), p2o.RolOrganizacion());
    // Reached by name, as the CRM's screens reach them.
    EXPECT_EQ(qvariant_cast<QObject*>(p2o.property("IPersona")), p2o.IPersona());
    EXPECT_EQ(qvariant_cast<QObject*>(p2o.property("RolOrganizacion")), p2o.RolOrganizacion());
}

// Adds to the CRM fixture a helper that returns a filled but unsaved relation. The tests call
// Update themselves, since some of them expect it to be refused.
class RelationsDbTest : public CrmWorld
{
protected:
    // A person-to-organisation relation built as marketing's Relacionar
    // builds it.
    std::unique_ptr<R_P2O> relate(qint64 persona, qint64 organizacion, const QString& notas)
    {
        auto r = std::make_unique<R_P2O>();
        r->setADOCnn(&cnn());
        // Must precede the loads below: the references hold no object until AddNew, so there would
        // be nothing to load the parties into.
        r->AddNew();
        r->setCaduca(false);
        r->setVigente(true);
        r->setNotas(notas);
        // The result of each load is ignored on purpose: a key without a row leaves the reference
        // at key 0, and the case of the lost person depends on reaching Update in that state.
        r->IPersona()->LoadFromADOConnection(persona, {}, &cnn(), 1);
        r->IOrganizacion()->LoadFromADOConnection(organizacion, {}, &cnn(), 1);
        r->ITipo()->LoadFromADOConnection(1, {}, &cnn(), 1);
        r->RolPersona()->LoadFromADOConnection(1, {}, &cnn(), 1);
        r->RolOrganizacion()->LoadFromADOConnection(2, {}, &cnn(), 1);
        return r;
    }
};

TEST_F(RelationsDbTest, APersonIsRelatedToAnOrganisationAsMarketingRelatesThem)
{
    auto r = relate(keys.persona, keys.organizacion, QString::fromUtf8("Relación automática"));
    ASSERT_TRUE(r->Update()) << r->lastErrDescrip.toStdString();
    ASSERT_GT(r->Sys_PK(), 0);
    // Adding 0 makes the flags come back as numbers, so the joined row starts with "0|1" for
    // Caduca and Vigente.
    const QStringList row = testing_support::queryRows(
        cnn(), QStringLiteral("SELECT Caduca + 0, Vigente + 0, Notas, IPersona, IOrganizacion, ITipo, RolPersona, "
                              "RolOrganizacion FROM R_P2O WHERE Sys_PK = ?"),
        {r->Sys_PK()});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.first(), QString::fromUtf8("0|1|Relación automática|%1|%2|1|1|2").arg(keys.persona).arg(keys.organizacion));
    // Read through a Field so that the stored value is compared as a date and time, whichever
    // variant type the query returns.
    EXPECT_EQ(db::Field(QString(), db::adVariant,
                        scalar(QStringLiteral("SELECT FCaducidad FROM R_P2O WHERE Sys_PK = ?"), {r->Sys_PK()}))
                  .asDateTime(),
              entityToday());

    // A fresh object reads the row, so the values come from the database and not from what the
    // first relation still holds.
    R_P2O back;
    ASSERT_TRUE(back.LoadFromADOConnection(r->Sys_PK(), {}, &cnn(), 2));
    EXPECT_EQ(back.IPersona()->Sys_PK(), keys.persona);
    EXPECT_EQ(back.IPersona()->Apellido1(), "O'Brien");
    EXPECT_EQ(back.IOrganizacion()->Nombre(), "Hotel Sol");
    EXPECT_EQ(back.RolOrganizacion()->Nombre(), "Empresa");
    EXPECT_EQ(back.ITipo()->MTipo(), cPersonaOrganizacion);
    EXPECT_TRUE(back.Vigente());

    // A person no row has: the reference carries key 0 and nothing is saved.
    auto lost = relate(keys.persona + 1000, keys.organizacion, QStringLiteral("x"));
    EXPECT_EQ(lost->IPersona()->Sys_PK(), 0);
    EXPECT_FALSE(lost->Update());
    EXPECT_FALSE(lost->lastErrDescrip.isEmpty());
    EXPECT_EQ(lost->Sys_PK(), 0);
    // Still only the relation saved at the start; the refused one left no row behind.
    EXPECT_EQ(count(QStringLiteral("R_P2O")), 1);

    // Notes beyond their 255 characters are refused with a text; quotes are kept.
    auto largo = relate(keys.persona2, keys.organizacion, QString(256, QLatin1Char('n')));
    // 256 characters, one more than the descriptor's size of 255.
    EXPECT_FALSE(largo->Update());
    EXPECT_TRUE(largo->lastErrDescrip.contains(QStringLiteral("Notas"))) << largo->lastErrDescrip.toStdString();
    auto quoted = relate(keys.persona2, keys.organizacion, QStringLiteral("Contador externo/d'Alba'); --"));
    ASSERT_TRUE(quoted->Update()) << quoted->lastErrDescrip.toStdString();
    // The quote, bracket and comment marks must come back unchanged; they would break the
    // statement if the text were pasted into the SQL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM R_P2O WHERE Sys_PK = ?"), {quoted->Sys_PK()}).toString(),
              "Contador externo/d'Alba'); --");
}

TEST_F(RelationsDbTest, OnlyTheOrganisationRelationSavesWithoutItsTypeAndANamedPartyIsNotDeleted)
{
    R_O2O o2o;
    o2o.setADOCnn(&cnn());
    o2o.AddNew();
    o2o.IOrganizacion1()->LoadFromADOConnection(keys.organizacion, {}, &cnn(), 1);
    o2o.IOrganizacion2()->LoadFromADOConnection(keys.organizacion2, {}, &cnn(), 1);
    ASSERT_TRUE(o2o.Update()) << o2o.lastErrDescrip.toStdString();
    // The type reference exists with key 0 after AddNew, but it is stored as NULL and not as 0, a
    // key that would have to name a row.
    EXPECT_TRUE(vb::IsNull(scalar(QStringLiteral("SELECT ITipo FROM R_O2O WHERE Sys_PK = ?"), {o2o.Sys_PK()})));

    R_P2P p2p;
    p2p.setADOCnn(&cnn());
    p2p.AddNew();
    p2p.IPersona1()->LoadFromADOConnection(keys.persona, {}, &cnn(), 1);
    // The same person on both sides, so only the missing type can be behind the first refusal.
    p2p.IPersona2()->LoadFromADOConnection(keys.persona, {}, &cnn(), 1);
    EXPECT_FALSE(p2p.Update()) << "its type is required";
    EXPECT_TRUE(p2p.lastErrDescrip.contains(QStringLiteral("ITipo"))) << p2p.lastErrDescrip.toStdString();
    // The refused object is completed and saved again, which shows that a failed Update keeps the
    // parties already loaded.
    p2p.ITipo()->LoadFromADOConnection(1, {}, &cnn(), 1);
    ASSERT_TRUE(p2p.Update()) << "a person related to herself is accepted: " << p2p.lastErrDescrip.toStdString();

    // The database keeps the parties, type and roles a relation names.
    Persona named;
    ASSERT_TRUE(named.LoadFromADOConnection(keys.persona, {}, &cnn(), 1));
    EXPECT_FALSE(named.Delete());
    // The error kind tells a refusal by the foreign key from any other reason for Delete to fail.
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ForeignKey) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(count(QStringLiteral("Persona"), QStringLiteral("Sys_PK = ?"), {keys.persona}), 1);
    Organizacion organisation;
    // This organisation is held by the R_O2O row saved above, as its second party.
    ASSERT_TRUE(organisation.LoadFromADOConnection(keys.organizacion2, {}, &cnn(), 1));
    EXPECT_FALSE(organisation.Delete());
    // Type 1 is held by the R_P2P row alone, since the R_O2O row has no type.
    EXPECT_FALSE(cnn().Execute(QStringLiteral("DELETE FROM TpRelacion WHERE Sys_PK = 1")));
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ForeignKey);

    // Deleted by its object, a relation goes alone and starts afresh.
    ASSERT_TRUE(p2p.Delete());
    EXPECT_EQ(count(QStringLiteral("R_P2P")), 0);
    // The same object remains usable after Delete, with its full descriptor list and today's date
    // as default again.
    EXPECT_EQ(p2p.cTypeInfo().size(), 18);
    EXPECT_EQ(p2p.FCaducidad(), entityToday());
    // Both persons are still there, including the one the deleted relation named twice.
    EXPECT_EQ(count(QStringLiteral("Persona")), 2);
}

} // namespace
