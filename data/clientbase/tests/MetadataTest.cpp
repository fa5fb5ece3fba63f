// The CRM catalogues: relation types and roles, project roles, statuses with
// their types and transitions, activity types and validation rules.
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Metadata.h"
#include "data/clientbase/tests/EntityFields.h"
#include "framework/core/ObjectFactory.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QUuid>

#include <functional>
#include <memory>

using namespace clientbase;
using datacore::DataObject;

namespace {



// Rows inserted with SQL are given a Sys_GUID from here: 32 hex digits with no braces or hyphens,
// in upper case.
QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// Each class as its descriptor table gives it: own fields in order with
// "name:type:size", required ones marked with "!", references with their
// ClassID after "->".
struct ClassCase
{
    // Serves as table name, as expected tbName and, after the prefix Clientbase., as class id.
    const char* table;
    // Returns a new object that the caller owns, so the caller wraps it in a unique_ptr.
    std::function<DataObject*()> make;
    QStringList own;
    // Own fields plus the nine system fields, for example 2 + 9 = 11 for TpRelacion. It is written
    // out, not computed, so a field missing from own shows up as a difference.
    int total;
};

// Packs a descriptor into one string so that a whole class can be compared as one list.
// ISigStatus, for example, gives ISigStatus:Object:0!->Clientbase.MDStatus: name, type, size 0,
// required, referenced class.
QString describe(const datacore::clsTypeInfo* f)
{
    QString d = f->ClassField() + QLatin1Char(':') + f->ClassType() + QLatin1Char(':') + QString::number(f->Size());
    if (f->IsRequired())
        d += QLatin1Char('!');
    if (!f->ClassID().isEmpty())
        d += QStringLiteral("->") + f->ClassID();
    return d;
}

// Built on the first call and shared by the descriptor and factory tests, so a catalogue added
// here is covered by both.
const QList<ClassCase>& classCases()
{
    static const QList<ClassCase> cases{
        {"TpRelacion", [] { return new TpRelacion; }, {"Descripcion:String:50!", "MTipo:Integer:0!"}, 11},
        {"MDRol", [] { return new MDRol; },
         {"bOrganizaciones:Boolean:0", "bPersonas:Boolean:0", "ITpRelacion:Object:0->Clientbase.TpRelacion",
          "Nombre:String:50!"},
         13},
        {"MDRolProyecto", [] { return new MDRolProyecto; },
         {"bExterno:Boolean:0", "bNosotros:Boolean:0", "bOrganizacion:Boolean:0", "Maximo:Long:0", "Minimo:Long:0",
          "Nombre:String:50!", "Responsabilidades:String:32000"},
         16},
        {"MDStatus", [] { return new MDStatus; },
         {"Color:Long:0", "ID:String:32!", "Nombre:String:50!", "SegItem:String:32", "Valor:Long:0"}, 14},
        {"MDTpActividad", [] { return new MDTpActividad; },
         {"AplOrganizaciones:Boolean:0", "AplPersonas:Boolean:0", "AplProyectos:Boolean:0", "Excluyente:Boolean:0",
          "MTiempo:Integer:0", "Nombre:String:50!", "RExclusiva:Integer:0", "Tiempo:Long:0"},
         17},
        {"MDTpStatus", [] { return new MDTpStatus; },
         {"Diagramados:Boolean:0", "Nombre:String:50!", "Notas:String:1024",
          "StFinal:Object:0->Clientbase.MDStatus", "StInicial:Object:0->Clientbase.MDStatus"},
         14},
        {"MDTrStatus", [] { return new MDTrStatus; },
         {"Etiqueta:String:50", "ISigStatus:Object:0!->Clientbase.MDStatus",
          "IStatus:Object:0!->Clientbase.MDStatus", "SegItem:String:32"},
         13},
        {"MDValidacion", [] { return new MDValidacion; },
         {"Codigo:String:32000", "Columna:String:50", "IClase:Integer:0!", "Nombre:String:50!", "Titulo:String:50!"},
         14},
    };
    return cases;
}

TEST(MetadataTest, EachCatalogueListsItsFieldsInTheirOrderThenTheSystemFields)
{
    for (const ClassCase& c : classCases()) {
        std::unique_ptr<DataObject> e(c.make());
        EXPECT_EQ(e->tbName, QLatin1String(c.table));
        // ASSERT, because the loop below reads positions up to own.size() and at() must stay in
        // range.
        ASSERT_EQ(e->cTypeInfo().size(), c.total) << c.table;
        QStringList own;
        for (qsizetype i = 0; i < c.own.size(); ++i)
            own << describe(e->cTypeInfo().at(i));
        EXPECT_EQ(own, c.own) << c.table;
        // Skips the own fields; the rest must be the system fields and nothing more.
        EXPECT_EQ(fieldNames(*e).mid(c.own.size()), SystemNames) << c.table;
        for (const datacore::clsTypeInfo* f : e->cTypeInfo()) {
            EXPECT_EQ(f->TableField(), f->ClassField());
            EXPECT_EQ(f->TableType(), "");
            EXPECT_TRUE(f->IsEmpty());
            EXPECT_FALSE(f->IsModified());
            EXPECT_FALSE(f->Loaded());
            EXPECT_EQ(f->Tag(), "");
        }
        EXPECT_EQ(e->CurrentAction(), 0);
        EXPECT_EQ(e->Loadstate(), 0);
    }
}

TEST(MetadataTest, CataloguesAreCreatedByTheirClassIds)
{
    core::ObjectFactory factory;
    registerClasses(factory);
    for (const ClassCase& c : classCases()) {
        // The factory gives a plain QObject, so the checks below go through the meta-object:
        // tbName is read as a property, and the class name comes with its namespace.
        std::unique_ptr<QObject> o(factory.create(QStringLiteral("Clientbase.") + QLatin1String(c.table)));
        ASSERT_NE(o, nullptr) << c.table;
        EXPECT_EQ(o->property("tbName").toString(), QLatin1String(c.table));
        EXPECT_STREQ(o->metaObject()->className(), (std::string("clientbase::") + c.table).c_str());
    }
}

TEST(MetadataTest, NewCataloguesReadEmptyValuesAndAddNewHandsOutTheirOwnReferences)
{
    MDRol rol;
    EXPECT_EQ(rol.Nombre(), "");
    EXPECT_FALSE(rol.bPersonas());
    EXPECT_FALSE(rol.bOrganizaciones());
    // The reference is null until AddNew or a load makes its object, so it must not be followed
    // before that.
    EXPECT_EQ(rol.ITpRelacion(), nullptr);
    rol.AddNew();
    ASSERT_NE(rol.ITpRelacion(), nullptr);
    EXPECT_EQ(rol.ITpRelacion()->Sys_PK(), 0);
    // The parent link is what later lets the held object find a connection.
    EXPECT_EQ(rol.ITpRelacion()->Parent(), &rol);

    MDTpStatus tipo;
    EXPECT_EQ(tipo.StInicial(), nullptr);
    EXPECT_EQ(tipo.StFinal(), nullptr);
    EXPECT_FALSE(tipo.Diagramados());
    EXPECT_EQ(tipo.Notas(), "");
    // Even an untouched object gives a valid date here, while its texts and flags read as empty.
    EXPECT_TRUE(tipo.Sys_TimeStamp().isValid());
    tipo.AddNew();
    ASSERT_NE(tipo.StInicial(), nullptr);
    ASSERT_NE(tipo.StFinal(), nullptr);
    // Both references have class MDStatus, but each gets an object of its own, so loading one
    // leaves the other alone.
    EXPECT_NE(tipo.StInicial(), tipo.StFinal());
    EXPECT_EQ(tipo.StInicial()->Parent(), &tipo);
    EXPECT_EQ(tipo.StFinal()->Parent(), &tipo);

    MDTrStatus paso;
    EXPECT_EQ(paso.IStatus(), nullptr);
    EXPECT_EQ(paso.Etiqueta(), "");
    paso.AddNew();
    ASSERT_NE(paso.IStatus(), nullptr);
    EXPECT_NE(paso.IStatus(), paso.ISigStatus());
    EXPECT_EQ(paso.ISigStatus()->Parent(), &paso);
    EXPECT_EQ(paso.IStatus()->Sys_PK(), 0);

    MDTpActividad actividad;
    // An unset integer kind reads as one of the named kinds, so the value by itself does not tell
    // whether someone chose it.
    EXPECT_EQ(actividad.MTiempo(), cSegundos);
    EXPECT_EQ(actividad.RExclusiva(), cIndeterminada);
    EXPECT_EQ(actividad.Tiempo(), 0);
    EXPECT_FALSE(actividad.Update()) << "nothing to save before AddNew or a load";
    MDValidacion regla;
    EXPECT_EQ(regla.IClase(), cDatoSimple);
    EXPECT_EQ(regla.Codigo(), "");
    MDRolProyecto rolProyecto;
    EXPECT_EQ(rolProyecto.Minimo(), 0);
    EXPECT_EQ(rolProyecto.Responsabilidades(), "");
}

TEST(MetadataTest, KindsFlagsAndLimitsAreKeptAsGiven)
{
    TpRelacion tipo;
    tipo.AddNew();
    // The setter takes 7 as readily as cCualquiera: no range check is made, and both the getter
    // and the lookup by name return the same number.
    for (int kind : {int(cCualquiera), 7}) {
        tipo.setMTipo(kind);
        EXPECT_EQ(tipo.MTipo(), kind);
        EXPECT_EQ(tipo.FieldbyName(QStringLiteral("mtipo")).toInt(), kind);
    }
    MDValidacion regla;
    regla.AddNew();
    regla.setIClase(7);
    EXPECT_EQ(regla.IClase(), 7);
    MDRol rol;
    rol.AddNew();
    rol.setbPersonas(true);
    rol.setbOrganizaciones(true);
    EXPECT_TRUE(rol.bPersonas() && rol.bOrganizaciones());
    MDRolProyecto rolProyecto;
    rolProyecto.AddNew();
    // A minimum of 9 above a maximum of 2 is kept as given; the class does not compare the two.
    rolProyecto.setMinimo(9);
    rolProyecto.setMaximo(2);
    EXPECT_EQ(rolProyecto.Minimo(), 9);
    EXPECT_EQ(rolProyecto.Maximo(), 2);
    // The class hands a long text on whole: the save refuses it.
    rol.setNombre(QString(60, QLatin1Char('x')));
    EXPECT_EQ(rol.Nombre().size(), 60);
}

TEST(MetadataTest, TheRootNamesTheKindsOfValidation)
{
    Clientbase root;
    const ItemConst script = root.ctcClsValidacionesItem(2);
    EXPECT_EQ(script.ID, 2);
    EXPECT_EQ(script.Value, "cScript");
    // An unknown number gives an item with ID 0 and an empty Value instead of an error, so the
    // caller has to look at the Value.
    const ItemConst none = root.ctcClsValidacionesItem(9);
    EXPECT_EQ(none.ID, 0);
    EXPECT_EQ(none.Value, "");
    // ASSERT guards the at(1) below against a shorter list.
    ASSERT_EQ(root.ctcClsValidacionesArray().size(), 3);
    EXPECT_EQ(root.ctcClsValidacionesArray().at(1).Value, "cTablaComulmna");
}

TEST(MetadataTest, AProjectRolesXmlListsItsSixteenMembersInOrder)
{
    MDRolProyecto rol;
    rol.AddNew();
    const QString xml = rol.GetXML();
    QStringList members;
    // Captures the ClassField of each member in the order written, so the export can be compared
    // with the descriptor list. The separate count of 16 would catch a field lost from both.
    const QRegularExpression member(QStringLiteral("<YBOMember ClassField=\"([^\"]*)\""));
    for (auto it = member.globalMatch(xml); it.hasNext();)
        members << it.next().captured(1);
    EXPECT_EQ(members, fieldNames(rol));
    EXPECT_EQ(members.size(), 16);
}

TEST(MetadataTest, DisposeReleasesEveryStatusAReferenceHolds)
{
    // Right after AddNew each reference holds its default status.
    auto paso = std::make_unique<MDTrStatus>();
    paso->AddNew();
    // A QPointer turns null when its object is destroyed, so the check after Dispose can tell a
    // released status from a deleted one.
    QPointer<MDStatus> sig = paso->ISigStatus();
    paso->Dispose();
    ASSERT_TRUE(sig);
    // Dispose cut the link to the parent but did not destroy the status, which is still alive
    // here.
    EXPECT_EQ(sig->Parent(), nullptr);
    EXPECT_EQ(paso->IStatus(), nullptr);
    paso.reset();

    // A status a caller assigned is disposed too, and so is the default.
    MDTpStatus tipo;
    tipo.AddNew();
    QPointer<MDStatus> finalStatus = tipo.StFinal();
    MDStatus mine;
    MDTpStatus owner;
    // Another object is made the parent first, so the check below would notice if the assignment
    // took the status over.
    mine.SetParent(&owner);
    QSignalSpy changes(&tipo, &DataObject::OnFieldChange);
    // Cleared here so that the assignment alone can raise it again.
    tipo.isDirty = false;
    tipo.setStInicial(&mine);
    EXPECT_EQ(tipo.StInicial(), &mine);
    EXPECT_EQ(mine.Parent(), &owner) << "an assigned status keeps its parent";
    EXPECT_TRUE(tipo.isDirty);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "StInicial");
    // Dispose also cuts the parent of mine, even though that parent was owner and not tipo.
    tipo.Dispose();
    EXPECT_EQ(mine.Parent(), nullptr);
    ASSERT_TRUE(finalStatus);
    EXPECT_EQ(finalStatus->Parent(), nullptr);
}

// Fixture for the catalogue tests that need stored rows. The second connection has two uses: to
// change rows behind an object that is already loaded, and to show which connection an object
// took.
class MetadataDbTest : public testing_support::DatabaseTest
{
protected:
    // Builds an INSERT for the given table with a fresh Sys_GUID in front of the given columns,
    // and returns the new key. Table and column names go into the text of the statement, while the
    // values are bound.
    qint64 insert(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        QStringList marks;
        // One mark more than there are columns, for Sys_GUID: Nombre and StFinal give three marks.
        for (qsizetype i = 0; i < columns.size() + 1; ++i)
            marks << QStringLiteral("?");
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO %1 (Sys_GUID, %2) VALUES (%3)")
                                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                  QVariantList{newGuid()} + values))
            << cnn().lastErrorText().toStdString();
        // The highest key is taken to be the new row's, so a row inserted with an explicit key
        // must lie above those already present, as 5 and then 7 do.
        return scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM ") + table).toLongLong();
    }
    // The keys are set by hand so that tests can name 5 and 7 directly.
    void statuses()
    {
        insert(QStringLiteral("MDStatus"), {"Sys_PK", "ID", "Nombre"}, {5, "AB", "Abierto"});
        insert(QStringLiteral("MDStatus"), {"Sys_PK", "ID", "Nombre"}, {7, "CE", "Cerrado"});
    }
    // A status type of statuses 5 and 7, read through a second connection
    // of its own so that what its statuses read is seen to go through it.
    qint64 embudo()
    {
        statuses();
        return insert(QStringLiteral("MDTpStatus"), {"Nombre", "StInicial", "StFinal"}, {"Embudo d'ventas", 5, 7});
    }
    // Appends the suffix to the name of every status through the second connection. A test that
    // goes on to another round has to take it off again.
    void renameStatuses(const QString& suffix)
    {
        ASSERT_TRUE(other().Execute(QStringLiteral("UPDATE MDStatus SET Nombre = CONCAT(Nombre, ?)"), {suffix}));
    }
    // Opened on first use and then kept, so repeated calls give the same address and tests can
    // compare &other() with what an object reports.
    db::Connection& other()
    {
        if (!m_other)
            m_other = database().openAnother();
        return *m_other;
    }

private:
    std::unique_ptr<db::Connection> m_other;
};

TEST_F(MetadataDbTest, ARelationTypeIsFoundByItsDescriptionAndAMissLeavesTheDefaults)
{
    // Kind 3 is cCualquiera, as the check after the load shows; 7 must come through save and load
    // unchanged.
    for (const auto& [description, kind] : {std::pair{"Socio d'Acme", 3}, std::pair{"Otro vínculo", 7}}) {
        TpRelacion t;
        t.setADOCnn(&cnn());
        t.AddNew();
        t.setDescripcion(QString::fromUtf8(description));
        t.setMTipo(kind);
        ASSERT_TRUE(t.Update()) << t.lastErrDescrip.toStdString();
    }
    TpRelacion t;
    ASSERT_TRUE(t.LoadFromADOCByDescripcion(QStringLiteral("Socio d'Acme"), &cnn()));
    EXPECT_EQ(t.MTipo(), cCualquiera);
    EXPECT_EQ(t.Loadstate(), 1);
    EXPECT_EQ(t.CurrentAction(), datacore::Edit);
    // No connection is given; the one from the first find is still in use.
    ASSERT_TRUE(t.LoadFromADOCByDescripcion(QString::fromUtf8("Otro vínculo")));
    EXPECT_EQ(t.MTipo(), 7);

    // The order matters: the miss below is expected to keep the 2 of the last entry. Level 0 still
    // finds the row, although Loadstate then says 0.
    const struct
    {
        int level;
        int loadstate;
    } levels[] = {{3, 3}, {0, 0}, {2, 2}};
    for (const auto& l : levels) {
        EXPECT_TRUE(t.LoadFromADOCByDescripcion(QStringLiteral("Socio d'Acme"), &cnn(), l.level)) << l.level;
        EXPECT_EQ(t.Loadstate(), l.loadstate);
        EXPECT_EQ(t.Descripcion(), "Socio d'Acme");
    }
    // Planted before the miss to show that a find without a hit leaves lastErr as it was.
    t.lastErr = 5;
    EXPECT_FALSE(t.LoadFromADOCByDescripcion(QStringLiteral("Socio d'Acme' OR '1'='1")));
    EXPECT_EQ(t.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(t.Loadstate(), 2) << "a miss keeps the earlier level";
    EXPECT_EQ(t.lastErr, 5);
    EXPECT_EQ(t.Descripcion(), "");
    EXPECT_EQ(t.MTipo(), 0);
    EXPECT_EQ(t.Sys_PK(), 0);
}

TEST_F(MetadataDbTest, NullColumnsReadAsTheirTypesEmptyValue)
{
    const qint64 tipo = insert(QStringLiteral("TpRelacion"), {"Descripcion", "MTipo"}, {"Con nulos", 2});
    // The stored row has Con nulos and 2, but the query puts NULL in their place. Empty text and 0
    // can therefore come from the recordset alone, not from another read of the table.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK, Sys_GUID, Sys_TimeStamp, NULL AS Descripcion, "
                                                 "NULL AS MTipo FROM TpRelacion WHERE Sys_PK = ?"),
                                  {tipo});
    ASSERT_TRUE(rs) << cnn().lastErrorText().toStdString();
    TpRelacion t;
    t.LoadFromADORecorset(tipo, *rs, QString(), &cnn());
    EXPECT_EQ(t.Sys_PK(), tipo);
    EXPECT_EQ(t.MTipo(), 0);
    EXPECT_EQ(t.Descripcion(), "");

    const qint64 actividad = insert(QStringLiteral("MDTpActividad"), {"Nombre", "MTiempo"}, {"Visita", 7});
    MDTpActividad a;
    ASSERT_TRUE(a.LoadFromADOConnection(actividad, QString(), &cnn()));
    // AplPersonas and Tiempo were left out of the insert and read as false and 0, so the getter
    // does not tell a missing value from a stored zero.
    EXPECT_FALSE(a.AplPersonas());
    EXPECT_EQ(a.MTiempo(), 7);
    EXPECT_EQ(a.Tiempo(), 0);

    const qint64 regla = insert(QStringLiteral("MDValidacion"), {"Nombre", "Titulo", "IClase"}, {"Sin código", "T", 1});
    MDValidacion v;
    ASSERT_TRUE(v.LoadFromADOConnection(regla, QString(), &cnn()));
    EXPECT_EQ(v.Codigo(), "");
    EXPECT_EQ(v.Columna(), "");
    EXPECT_EQ(v.IClase(), cTablaComulmna);
}

TEST_F(MetadataDbTest, AFinderWithoutAConnectionTakesItsParentsAndHandsItBack)
{
    insert(QStringLiteral("TpRelacion"), {"Descripcion", "MTipo"}, {"Cliente de", 1});
    // A role holds its relation type as the relations do: the type's Parent.
    MDRol rol;
    // The role gets the second connection, so the check on handed can tell it from cnn().
    rol.setADOCnn(&other());
    rol.AddNew();
    TpRelacion* t = rol.ITpRelacion();
    ASSERT_NE(t, nullptr);
    // Passed by address so that the finder can fill it in: a null pointer is replaced by the
    // connection found through the parent.
    db::Connection* handed = nullptr;
    ASSERT_TRUE(t->LoadFromADOCByDescripcion(QStringLiteral("Cliente de"), &handed));
    EXPECT_EQ(handed, &other());
    EXPECT_EQ(t->ADOCnn(), &other());
    EXPECT_EQ(t->MTipo(), cPersonaOrganizacion);

    // A connection given is kept and nothing is handed back for it.
    MDStatus conMio;
    db::Connection* mine = &cnn();
    // The find itself misses, yet the status keeps the connection it was given.
    EXPECT_FALSE(conMio.LoadFromADOCByID(QStringLiteral("X"), &mine));
    EXPECT_EQ(mine, &cnn());
    EXPECT_EQ(conMio.ADOCnn(), &cnn());

    // Neither a connection nor a parent with one: no statement can run.
    TpRelacion orphan;
    db::Connection* none = nullptr;
    // With nothing to run on, the finder returns false, leaves the pointer null and puts the
    // object in AddNew as after a miss.
    EXPECT_FALSE(orphan.LoadFromADOCByDescripcion(QStringLiteral("Cliente de"), &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(orphan.ADOCnn(), nullptr);
    EXPECT_EQ(orphan.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(orphan.Loadstate(), 0);
}

TEST_F(MetadataDbTest, AStatusTypeLoadsItsStatusesAsItsLevelSays)
{
    embudo();
    // Level 2 makes the finder read the two statuses. Levels 1 and 3 leave them with their keys,
    // to be read on first use.
    const struct
    {
        int level;
        bool statusesRead; // read by the finder itself
        int loadstate;
    } levels[] = {{1, false, 1}, {2, true, 2}, {3, false, 3}};
    for (const auto& l : levels) {
        MDTpStatus t;
        t.setADOCnn(&other());
        ASSERT_TRUE(t.LoadFromADOCByNombre(QStringLiteral("Embudo d'ventas"), &other(), l.level)) << l.level;
        EXPECT_EQ(t.Loadstate(), l.loadstate);
        MDStatus* inicial = t.StInicial();
        MDStatus* finalStatus = t.StFinal();
        ASSERT_NE(inicial, nullptr);
        ASSERT_NE(finalStatus, nullptr);
        // keyValue does not read the row, which keeps the Loadstate checks after it meaningful.
        EXPECT_EQ(inicial->keyValue(), 5);
        EXPECT_EQ(finalStatus->keyValue(), 7);
        EXPECT_EQ(inicial->Loadstate(), l.statusesRead ? 1 : 0) << l.level;
        EXPECT_EQ(finalStatus->Loadstate(), l.statusesRead ? 1 : 0) << l.level;
        // A name changed after the load shows only where the status had not
        // been read yet: then its first read loads its row, through the
        // type's connection.
        renameStatuses(QStringLiteral(" (nuevo)"));
        EXPECT_EQ(inicial->Nombre(), l.statusesRead ? QString("Abierto") : QString("Abierto (nuevo)")) << l.level;
        EXPECT_EQ(inicial->ADOCnn(), &other());
        EXPECT_EQ(finalStatus->ID(), "CE");
        // Takes the suffix off again so that the next level starts from Abierto and Cerrado.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE MDStatus SET Nombre = REPLACE(Nombre, ' (nuevo)', '')")));
    }
}

TEST_F(MetadataDbTest, StatusColumnsHoldingAGuidOrNothingGiveAKeyOrAnEmptyStatus)
{
    statuses();
    // StInicial is left out and stays empty, while StFinal names status 7.
    const qint64 tipo = insert(QStringLiteral("MDTpStatus"), {"Nombre", "StFinal"}, {"Sin inicio", 7});
    MDTpStatus t;
    ASSERT_TRUE(t.LoadFromADOCByNombre(QStringLiteral("Sin inicio"), &cnn()));
    MDStatus* inicial = t.StInicial();
    ASSERT_NE(inicial, nullptr) << "an empty column still gives a status";
    // The object has key 0, so reading its name has no row to fetch.
    EXPECT_EQ(inicial->Sys_PK(), 0);
    EXPECT_EQ(inicial->Nombre(), "");
    EXPECT_EQ(inicial->Loadstate(), 0) << "and reading it loads nothing";
    EXPECT_EQ(inicial->CurrentAction(), 0);

    // A row read with a status's GUID where its key would be.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT t.Sys_PK, t.Sys_GUID, t.Sys_TimeStamp, t.Nombre, "
                                                 "s.Sys_GUID AS StFinal FROM MDTpStatus t, MDStatus s "
                                                 "WHERE t.Sys_PK = ? AND s.Sys_PK = 5"),
                                  {tipo});
    ASSERT_TRUE(rs) << cnn().lastErrorText().toStdString();
    MDTpStatus g;
    // StFinal arrives as the GUID of status 5, not as a number. It ends up as key 5, although the
    // stored row names 7, so the value comes from the recordset.
    ASSERT_TRUE(g.LoadFromADORecorset(tipo, *rs, QString(), &cnn()));
    ASSERT_NE(g.StFinal(), nullptr);
    EXPECT_EQ(g.StFinal()->Sys_PK(), 5);
    EXPECT_EQ(g.StFinal()->Nombre(), "Abierto");
}

TEST_F(MetadataDbTest, AStatusTypeReloadedOnAnotherRowShowsItsStatusAndDeleteStartsAfresh)
{
    const qint64 first = embudo();
    // This row starts at the status where the other one ends and has no StFinal, so a value left
    // over from the first load would show.
    insert(QStringLiteral("MDTpStatus"), {"Nombre", "StInicial"}, {"Inverso", 7});
    MDTpStatus t;
    ASSERT_TRUE(t.LoadFromADOCByNombre(QStringLiteral("Embudo d'ventas"), &cnn()));
    MDStatus* held = t.StInicial();
    ASSERT_EQ(held->Nombre(), "Abierto");
    ASSERT_TRUE(t.LoadFromADOCByNombre(QStringLiteral("Inverso")));
    EXPECT_EQ(t.StInicial(), held) << "the same status object serves every load";
    // held is the same object as before the reload, so a pointer handed out earlier now shows the
    // new row's status.
    EXPECT_EQ(t.StInicial()->Nombre(), "Cerrado");
    EXPECT_EQ(t.StFinal()->Sys_PK(), 0);
    EXPECT_EQ(t.StFinal()->Nombre(), "");

    // Back to the first row at level 2; the null connection keeps the present one.
    ASSERT_TRUE(t.LoadFromADOConnection(first, QString(), nullptr, 2));
    QPointer<MDStatus> oldInicial = t.StInicial();
    ASSERT_TRUE(t.Delete());
    EXPECT_EQ(count("MDTpStatus", "Sys_PK = ?", {first}), 0);
    EXPECT_EQ(count("MDStatus"), 2) << "the statuses stay";
    EXPECT_EQ(t.Nombre(), "");
    EXPECT_EQ(t.Sys_PK(), 0);
    // Delete drops the references along with the values, so AddNew or a load is needed before one
    // can be followed again.
    EXPECT_EQ(t.StInicial(), nullptr);
    EXPECT_EQ(t.CurrentAction(), datacore::Edit);
    EXPECT_EQ(t.Loadstate(), 2);
    t.AddNew();
    ASSERT_NE(t.StInicial(), nullptr);
    // AddNew makes new defaults and does not bring back the status held before the delete.
    EXPECT_NE(t.StInicial(), oldInicial.data());
    EXPECT_NE(t.StFinal(), t.StInicial());
    EXPECT_EQ(t.StFinal()->Parent(), &t);
}

TEST_F(MetadataDbTest, ATransitionLoadsBothStatusesByKeyAndSavesOnlyItsOwnRow)
{
    statuses();
    // Both ends are required: the table keeps no transition without its
    // status.
    EXPECT_FALSE(cnn().Execute(QStringLiteral("INSERT INTO MDTrStatus (Sys_GUID, Etiqueta, IStatus, ISigStatus) VALUES (?, 'A', NULL, 7)"),
                               {newGuid()}));
    // The kind tells a refused NULL apart from other reasons for which the insert could fail.
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::NotNull) << cnn().lastErrorText().toStdString();

    MDTrStatus nuevo;
    nuevo.setADOCnn(&cnn());
    nuevo.AddNew();
    nuevo.setEtiqueta(QStringLiteral("Cerrar"));
    // The status finds its connection through the transition that holds it.
    ASSERT_TRUE(nuevo.IStatus()->LoadFromADOConnection(5));
    // ISigStatus still has its default object with key 0, which does not satisfy the required
    // field.
    EXPECT_FALSE(nuevo.Update()) << "the next status is required";
    EXPECT_TRUE(nuevo.lastErrDescrip.contains(QLatin1String("ISigStatus"))) << nuevo.lastErrDescrip.toStdString();
    ASSERT_TRUE(nuevo.ISigStatus()->LoadFromADOConnection(7));
    // The same object is saved after the refusal: the values set before are still there, and
    // filling in the missing status is enough.
    ASSERT_TRUE(nuevo.Update()) << nuevo.lastErrDescrip.toStdString();
    const qint64 paso = nuevo.Sys_PK();
    EXPECT_EQ(scalar("SELECT IStatus FROM MDTrStatus WHERE Sys_PK = ?", {paso}).toLongLong(), 5);
    EXPECT_EQ(scalar("SELECT ISigStatus FROM MDTrStatus WHERE Sys_PK = ?", {paso}).toLongLong(), 7);

    MDTrStatus t;
    // Level 1 on the second connection leaves the statuses unread, so their later reads show which
    // connection they use.
    ASSERT_TRUE(t.LoadFromADOConnection(paso, QString(), &other(), 1));
    ASSERT_NE(t.IStatus(), nullptr);
    EXPECT_EQ(t.IStatus()->keyValue(), 5);
    EXPECT_EQ(t.ISigStatus()->keyValue(), 7);
    EXPECT_EQ(t.IStatus()->Loadstate(), 0);
    EXPECT_EQ(t.IStatus()->Nombre(), "Abierto");
    EXPECT_EQ(t.IStatus()->ADOCnn(), &other()) << "read through the transition's connection";
    EXPECT_EQ(t.ISigStatus()->Nombre(), "Cerrado");

    // The edit stays in the held status: saving the transition writes its own row and leaves
    // status 5 as Abierto.
    t.IStatus()->setNombre(QStringLiteral("Cambiado"));
    t.setSegItem(QStringLiteral("seg"));
    ASSERT_TRUE(t.Update()) << t.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT Nombre FROM MDStatus WHERE Sys_PK = 5").toString(), "Abierto");
    EXPECT_EQ(scalar("SELECT SegItem FROM MDTrStatus WHERE Sys_PK = ?", {paso}).toString(), "seg");
}

TEST_F(MetadataDbTest, AValidationRuleKeepsItsLongCodeAndAnyKind)
{
    MDValidacion v;
    v.setADOCnn(&cnn());
    v.AddNew();
    v.setNombre(QStringLiteral("Regla d'oro"));
    v.setTitulo(QStringLiteral("Teléfono"));
    QString code;
    // Each piece has at least 9 characters, so the loop stops at or past 32000 and the cut below
    // brings the text to exactly the size of Codigo.
    for (int i = 0; code.size() < 32000; ++i)
        code += QStringLiteral("línea %1; ").arg(i);
    code.truncate(32000);
    v.setCodigo(code);
    v.setIClase(7);
    ASSERT_TRUE(v.Update()) << v.lastErrDescrip.toStdString();

    MDValidacion r;
    ASSERT_TRUE(r.LoadFromADOCByNombre(QStringLiteral("Regla d'oro"), &cnn(), 3));
    EXPECT_EQ(r.Loadstate(), 3);
    EXPECT_EQ(r.Codigo(), code);
    EXPECT_EQ(r.IClase(), 7);
    // No WHERE is needed: the table holds the single rule saved above.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE MDValidacion SET Codigo = NULL")));
    ASSERT_TRUE(r.LoadFromADOCByNombre(QStringLiteral("Regla d'oro")));
    EXPECT_EQ(r.Codigo(), "");

    // One character over: 32001 against 32000.
    r.setCodigo(code + QLatin1Char('x'));
    EXPECT_FALSE(r.Update()) << "a text beyond its size is refused, never cut";
    EXPECT_TRUE(r.lastErrDescrip.contains(QLatin1String("Codigo"))) << r.lastErrDescrip.toStdString();
    // The column still has the NULL set before, so nothing of the refused text was written.
    EXPECT_TRUE(scalar("SELECT Codigo FROM MDValidacion").isNull());
}

TEST_F(MetadataDbTest, AStatusIsFoundByItsKeyAsGivenAndThroughTheObjectThatHoldsIt)
{
    // One row has a quote in its ID, and the next two share an ID.
    insert(QStringLiteral("MDStatus"), {"ID", "Nombre", "Color", "Valor"}, {"ST'01", "Con apóstrofo", 255, 3});
    insert(QStringLiteral("MDStatus"), {"ID", "Nombre"}, {"DUP", "Primero"});
    insert(QStringLiteral("MDStatus"), {"ID", "Nombre"}, {"DUP", "Segundo"});
    MDStatus s;
    ASSERT_TRUE(s.LoadFromADOCByID(QStringLiteral("ST'01"), &cnn()));
    EXPECT_EQ(s.Nombre(), QString::fromUtf8("Con apóstrofo"));
    EXPECT_EQ(s.Color(), 255);
    EXPECT_EQ(s.Valor(), 3);
    ASSERT_TRUE(s.LoadFromADOCByID(QStringLiteral("DUP")));
    // With two rows for DUP the result depends on the engine's order, so the expectation asks the
    // database the same question instead of fixing a key.
    EXPECT_EQ(s.Sys_PK(), scalar("SELECT Sys_PK FROM MDStatus WHERE ID = ?", {"DUP"}).toLongLong())
        << "the first row the engine returns";
    // Pasted into the SQL, the OR would match the other rows; taken as one value, the text matches
    // none.
    EXPECT_FALSE(s.LoadFromADOCByID(QStringLiteral("ST'01' OR ID <> '")));
    EXPECT_EQ(s.ID(), "");
    EXPECT_EQ(s.CurrentAction(), datacore::AddNew);

    // A status made as a reference's default finds its connection through
    // the object that holds it.
    MDTpStatus tipo;
    tipo.setADOCnn(&other());
    tipo.AddNew();
    MDStatus* held = tipo.StInicial();
    db::Connection* handed = nullptr;
    // The default status has no connection, so it goes up to tipo and hands back what it finds
    // there.
    ASSERT_TRUE(held->LoadFromADOCByID(QStringLiteral("ST'01"), &handed));
    EXPECT_EQ(handed, &other());
    EXPECT_EQ(held->Valor(), 3);
}

TEST_F(MetadataDbTest, ARoleAtLevelTwoHoldsItsTypeAndAMissLeavesTheInitialValues)
{
    const qint64 tipo = insert(QStringLiteral("TpRelacion"), {"Descripcion", "MTipo"}, {"Empleo", 1});
    MDRol nuevo;
    nuevo.setADOCnn(&cnn());
    nuevo.AddNew();
    nuevo.setNombre(QStringLiteral("Jefe d'área"));
    nuevo.setbPersonas(true);
    nuevo.setbOrganizaciones(true);
    // Loading the default type with a key is how the role gets its ITpRelacion.
    ASSERT_TRUE(nuevo.ITpRelacion()->LoadFromADOConnection(tipo));
    ASSERT_TRUE(nuevo.Update()) << nuevo.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT ITpRelacion FROM MDRol").toLongLong(), tipo);

    // As with the status types, level 2 reads the referenced type at once, and levels 1 and 3
    // leave it for the first use.
    const struct
    {
        int level;
        bool typeRead;
    } levels[] = {{1, false}, {2, true}, {3, false}};
    for (const auto& l : levels) {
        MDRol r;
        ASSERT_TRUE(r.LoadFromADOCByNombre(QStringLiteral("Jefe d'área"), &cnn(), l.level));
        EXPECT_TRUE(r.bPersonas() && r.bOrganizaciones()) << "both flags are kept";
        // The type changes after the role was loaded. A type already read keeps Empleo and 1, an
        // unread one picks up the new text and 2.
        ASSERT_TRUE(other().Execute(QStringLiteral("UPDATE TpRelacion SET Descripcion = 'Empleo (nuevo)', MTipo = 2")));
        EXPECT_EQ(r.ITpRelacion()->Descripcion(), l.typeRead ? QString("Empleo") : QString("Empleo (nuevo)")) << l.level;
        EXPECT_EQ(r.ITpRelacion()->MTipo(), l.typeRead ? 1 : 2) << l.level;
        ASSERT_TRUE(other().Execute(QStringLiteral("UPDATE TpRelacion SET Descripcion = 'Empleo', MTipo = 1")));
    }

    MDRol r;
    EXPECT_FALSE(r.LoadFromADOCByNombre(QStringLiteral("Jefe d'área' OR Nombre <> '"), &cnn()));
    EXPECT_EQ(r.Nombre(), "");
    EXPECT_FALSE(r.bPersonas());
    EXPECT_FALSE(r.bOrganizaciones());
    EXPECT_EQ(r.Sys_PK(), 0);
    EXPECT_EQ(r.CurrentAction(), datacore::AddNew);
    // After a miss the role holds a default type with key 0, as after AddNew, so the reference is
    // not null.
    ASSERT_NE(r.ITpRelacion(), nullptr);
    EXPECT_EQ(r.ITpRelacion()->Sys_PK(), 0);
}

TEST_F(MetadataDbTest, ARelationTypeThatARoleNamesIsNotDeleted)
{
    const qint64 tipo = insert(QStringLiteral("TpRelacion"), {"Descripcion", "MTipo"}, {"Proveedor", 2});
    const qint64 rol = insert(QStringLiteral("MDRol"), {"Nombre", "bOrganizaciones", "ITpRelacion"}, {"Surte", 1, tipo});
    // The role inserted above refers to this type, so the database itself refuses the delete.
    EXPECT_FALSE(cnn().Execute(QStringLiteral("DELETE FROM TpRelacion WHERE Sys_PK = ?"), {tipo}));
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ForeignKey) << cnn().lastErrorText().toStdString();

    TpRelacion t;
    ASSERT_TRUE(t.LoadFromADOConnection(tipo, QString(), &cnn()));
    // The entity passes the refusal on: it answers false with an error text, keeps its values and
    // leaves no transaction open.
    EXPECT_FALSE(t.Delete());
    EXPECT_FALSE(t.lastErrDescrip.isEmpty());
    EXPECT_EQ(count("TpRelacion", "Sys_PK = ?", {tipo}), 1);
    EXPECT_EQ(t.Descripcion(), "Proveedor") << "a refused delete keeps the object";
    EXPECT_EQ(cnn().transactionLevel(), 0);

    // Its roles first, then the type, as the relation-type dialogs do.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM MDRol WHERE Sys_PK = ?"), {rol}));
    // The refused delete did not spoil the object: it can try again once the role is gone.
    EXPECT_TRUE(t.Delete()) << t.lastErrDescrip.toStdString();
    EXPECT_EQ(count("TpRelacion"), 0);
}

TEST_F(MetadataDbTest, AnActivityTypeIsInsertedWithTheDatabasesKeyAndReadsAsNewAfterDelete)
{
    MDTpActividad a;
    a.setADOCnn(&cnn());
    a.AddNew();
    a.setNombre(QStringLiteral("Visita d'cortesía"));
    a.setMTiempo(cDias);
    a.setRExclusiva(cPersona);
    a.setTiempo(3);
    a.setAplProyectos(true);
    ASSERT_TRUE(a.Update()) << a.lastErrDescrip.toStdString();
    // After the insert the object is in Edit, so a further save would update this row and not add
    // another.
    EXPECT_EQ(a.CurrentAction(), datacore::Edit);
    EXPECT_GT(a.Sys_PK(), 0);
    // The key in the object must be the one the database gave, so it is compared with the row
    // found by name.
    EXPECT_EQ(a.Sys_PK(), scalar("SELECT Sys_PK FROM MDTpActividad WHERE Nombre = ?", {a.Nombre()}).toLongLong());
    EXPECT_EQ(a.Sys_GUID().size(), 32);

    MDTpActividad r;
    // The name starts in lower case here and still matches Visita, so the search ignores case.
    ASSERT_TRUE(r.LoadFromADOCByNombre(QString::fromUtf8("visita d'cortesía"), &cnn(), 2));
    EXPECT_EQ(r.MTiempo(), cDias);
    EXPECT_EQ(r.RExclusiva(), cPersona);
    EXPECT_EQ(r.Tiempo(), 3);
    EXPECT_TRUE(r.AplProyectos());
    EXPECT_FALSE(r.AplPersonas());

    ASSERT_TRUE(r.Delete());
    EXPECT_EQ(count("MDTpActividad"), 0);
    EXPECT_EQ(r.Sys_PK(), 0);
    EXPECT_EQ(r.Nombre(), "");
    EXPECT_EQ(r.Tiempo(), 0);
    // The values read as new, but action and level stay as the load left them.
    EXPECT_EQ(r.CurrentAction(), datacore::Edit);
    EXPECT_EQ(r.Loadstate(), 2);
}

TEST_F(MetadataDbTest, AProjectRoleKeepsItsLimitsAsGiven)
{
    MDRolProyecto p;
    p.setADOCnn(&cnn());
    p.AddNew();
    p.setNombre(QStringLiteral("Líder"));
    // Minimum 5 above maximum 1: neither the class nor the table objects, and both numbers come
    // back unchanged.
    p.setMinimo(5);
    p.setMaximo(1);
    p.setbNosotros(true);
    // 20000 of these characters take 40000 bytes in UTF-8. The save accepts them against a size of
    // 32000, so the limit counts characters and not bytes.
    p.setResponsabilidades(QString(20000, QChar(0x00F1)));
    ASSERT_TRUE(p.Update()) << p.lastErrDescrip.toStdString();
    MDRolProyecto r;
    // Matches Líder in spite of the capitals, accented letter included.
    ASSERT_TRUE(r.LoadFromADOCByNombre(QStringLiteral("LÍDER"), &cnn()));
    EXPECT_EQ(r.Minimo(), 5);
    EXPECT_EQ(r.Maximo(), 1);
    EXPECT_TRUE(r.bNosotros());
    EXPECT_FALSE(r.bExterno());
    EXPECT_EQ(r.Responsabilidades(), QString(20000, QChar(0x00F1)));
}

// A name of 51 characters is refused by the save of every catalogue, with a
// text that names the field, and nothing is written.
TEST_F(MetadataDbTest, ANameBeyondItsSizeIsRefusedWithATextOnEveryCatalogue)
{
    // The MDTrStatus case loads statuses 5 and 7, so they must be there before its object is made.
    statuses();
    const QString tooLong(51, QLatin1Char('n'));
    // Each make returns an object in AddNew whose one overlong text has 51 characters against a
    // size of 50. Other required texts are filled, such as ID for MDStatus and Titulo for
    // MDValidacion, so that the error can name the long field.
    const struct
    {
        const char* table;
        const char* field;
        std::function<DataObject*()> make;
    } cases[] = {
        {"TpRelacion", "Descripcion", [&] { auto* t = new TpRelacion; t->setADOCnn(&cnn()); t->AddNew(); t->setDescripcion(tooLong); return t; }},
        {"MDRol", "Nombre", [&] { auto* t = new MDRol; t->setADOCnn(&cnn()); t->AddNew(); t->setNombre(tooLong); return t; }},
        {"MDRolProyecto", "Nombre", [&] { auto* t = new MDRolProyecto; t->setADOCnn(&cnn()); t->AddNew(); t->setNombre(tooLong); return t; }},
        {"MDStatus", "Nombre", [&] { auto* t = new MDStatus; t->setADOCnn(&cnn()); t->AddNew(); t->setID(QStringLiteral("X")); t->setNombre(tooLong); return t; }},
        {"MDTpActividad", "Nombre", [&] { auto* t = new MDTpActividad; t->setADOCnn(&cnn()); t->AddNew(); t->setNombre(tooLong); return t; }},
        {"MDTpStatus", "Nombre", [&] { auto* t = new MDTpStatus; t->setADOCnn(&cnn()); t->AddNew(); t->setNombre(tooLong); return t; }},
        {"MDValidacion", "Nombre", [&] { auto* t = new MDValidacion; t->setADOCnn(&cnn()); t->AddNew(); t->setTitulo(QStringLiteral("T")); t->setNombre(tooLong); return t; }},
        {"MDTrStatus", "Etiqueta", [&] {
             auto* t = new MDTrStatus; t->setADOCnn(&cnn()); t->AddNew(); t->setEtiqueta(tooLong);
             // Both ends are loaded, or the save could stop at a missing status instead of the
             // long label.
             t->IStatus()->LoadFromADOConnection(5); t->ISigStatus()->LoadFromADOConnection(7); return t; }},
    };
    for (const auto& c : cases) {
        // Counted for each table, because MDStatus already has its two rows while the test begins.
        const qint64 before = count(QLatin1String(c.table));
        std::unique_ptr<DataObject> e(c.make());
        EXPECT_FALSE(e->Update()) << c.table;
        EXPECT_NE(e->lastErr, 0) << c.table;
        EXPECT_TRUE(e->lastErrDescrip.contains(QLatin1String(c.field))) << c.table << ": " << e->lastErrDescrip.toStdString();
        EXPECT_EQ(count(QLatin1String(c.table)), before) << c.table;
        EXPECT_EQ(e->Sys_PK(), 0);
    }
}

// The rows the marketing library and the contact desk name by key are in the
// sample restaurant, which the sample database and the restaurant fixture load.
class MetadataSeedDbTest : public testing_support::RestaurantDatabaseTest
{
};

TEST_F(MetadataSeedDbTest, TheRelationTypeRolesAndActivityTypesTheCrmNamesByKeyAreThere)
{
    MDRol persona;
    // Role 1 is for persons and role 2, read below, for organisations; both name relation type 1.
    ASSERT_TRUE(persona.LoadFromADOConnection(1, QString(), &cnn(), 1));
    EXPECT_TRUE(persona.bPersonas());
    EXPECT_FALSE(persona.bOrganizaciones());
    ASSERT_NE(persona.ITpRelacion(), nullptr);
    EXPECT_EQ(persona.ITpRelacion()->Sys_PK(), 1);
    EXPECT_EQ(persona.ITpRelacion()->MTipo(), cPersonaOrganizacion);
    EXPECT_FALSE(persona.ITpRelacion()->Descripcion().isEmpty());

    MDRol organizacion;
    ASSERT_TRUE(organizacion.LoadFromADOConnection(2, QString(), &cnn(), 1));
    EXPECT_TRUE(organizacion.bOrganizaciones());
    EXPECT_FALSE(organizacion.bPersonas());
    EXPECT_EQ(organizacion.ITpRelacion()->Sys_PK(), 1);

    // Activity types 1 and 4 must exist and have a name, but the text of the name is left open.
    for (const qint64 key : {1, 4}) {
        MDTpActividad a;
        ASSERT_TRUE(a.LoadFromADOConnection(key, QString(), &cnn(), 1)) << key;
        EXPECT_FALSE(a.Nombre().isEmpty());
    }
}

} // namespace
