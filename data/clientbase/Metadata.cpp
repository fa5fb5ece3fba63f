/*
 * Describes the catalogue tables field by field and registers a factory for each catalogue class.
 * Small helpers turn a column name, type and size into a field descriptor, and each class's
 * table() assembles them once, on first use. The constructors pass that shared table to the base
 * class, so the typed properties and finders work by column name against it. A name spelled
 * differently here and in an accessor would compile and fail only at run time.
 */
#include "data/clientbase/Metadata.h"

#include "data/clientbase/Clientbase.h"

#include "framework/core/ObjectFactory.h"

namespace clientbase {

using datacore::EntityTable;
using datacore::FieldSpec;

namespace {

FieldSpec text(const char* name, int size, bool required = false)
{
    return datacore::plainField(QLatin1String(name), QStringLiteral("String"), size, required);
}

// For columns other than text: the size goes in as 0, as with typed("Color", "Long"), because
// these types have no character limit to state.
FieldSpec typed(const char* name, const char* classType, bool required = false)
{
    return datacore::plainField(QLatin1String(name), QLatin1String(classType), 0, required);
}

FieldSpec flag(const char* name) { return typed(name, "Boolean"); }

// T and classId must name the same class: the lambda creates a T, while the text is the name under
// which registerMetadataClasses registers that class. The compiler can't check the pair, so change
// both together.
template <typename T> FieldSpec reference(const char* name, const char* classId, bool required = false)
{
    return datacore::referenceField(QLatin1String(name), QLatin1String(classId), [] { return new T; }, required);
}

// One name serves as both class and table name, so a catalogue whose table is called otherwise
// can't be built here. The finders and fields are taken by value and moved in, which spares a
// second copy. recordsNoCommandError keeps its default, unlike in the group, note and party
// tables.
EntityTable catalogue(const char* name, QStringList finders, QList<FieldSpec> fields)
{
    EntityTable t;
    t.className = QLatin1String(name);
    t.tableName = QLatin1String(name);
    t.finders = std::move(finders);
    t.fields = std::move(fields);
    return t;
}

} // namespace

// The load step is passed as a lambda that uses the connection it is handed, not *Cnn, so the
// helper decides which one applies. It captures column, value and NivelCarga by reference and is
// therefore valid only during this call.
bool CatalogueEntity::findBy(const QString& column, const QString& value, db::Connection** Cnn, int NivelCarga)
{
    return FindHandingBackConnection(*this, Cnn, [&](db::Connection* cnn) {
        return loadByKeyColumn(column, value, cnn, NivelCarga);
    });
}

const EntityTable& TpRelacion::table()
{
    // The finder column is also a required field, and its name must equal the one
    // LoadFromADOCByDescripcion passes to findBy.
    static const EntityTable t = catalogue("TpRelacion", {QStringLiteral("Descripcion")},
                                           {text("Descripcion", 50, true), typed("MTipo", "Integer", true)});
    return t;
}

const EntityTable& MDRol::table()
{
    static const EntityTable t = catalogue(
        "MDRol", {QStringLiteral("Nombre")},
        {flag("bOrganizaciones"), flag("bPersonas"), reference<TpRelacion>("ITpRelacion", "Clientbase.TpRelacion"),
         text("Nombre", 50, true)});
    return t;
}

const EntityTable& MDRolProyecto::table()
{
    static const EntityTable t = catalogue(
        "MDRolProyecto", {QStringLiteral("Nombre")},
        {flag("bExterno"), flag("bNosotros"), flag("bOrganizacion"), typed("Maximo", "Long"), typed("Minimo", "Long"),
         text("Nombre", 50, true), text("Responsabilidades", 32000)});
    return t;
}

const EntityTable& MDStatus::table()
{
    // The finder is ID, not Nombre, although both are required. That is why this class derives
    // from CatalogueEntity and brings its own finder instead of inheriting the one by name.
    static const EntityTable t = catalogue("MDStatus", {QStringLiteral("ID")},
                                           {typed("Color", "Long"), text("ID", 32, true), text("Nombre", 50, true),
                                            text("SegItem", 32), typed("Valor", "Long")});
    return t;
}

const EntityTable& MDTpActividad::table()
{
    static const EntityTable t = catalogue(
        "MDTpActividad", {QStringLiteral("Nombre")},
        {flag("AplOrganizaciones"), flag("AplPersonas"), flag("AplProyectos"), flag("Excluyente"),
         typed("MTiempo", "Integer"), text("Nombre", 50, true), typed("RExclusiva", "Integer"),
         typed("Tiempo", "Long")});
    return t;
}

const EntityTable& MDTpStatus::table()
{
    // Both status references are optional, so a status type can be described before its initial
    // and final statuses are chosen.
    static const EntityTable t = catalogue(
        "MDTpStatus", {QStringLiteral("Nombre")},
        {flag("Diagramados"), text("Nombre", 50, true), text("Notas", 1024),
         reference<MDStatus>("StFinal", "Clientbase.MDStatus"), reference<MDStatus>("StInicial", "Clientbase.MDStatus")});
    return t;
}

const EntityTable& MDTrStatus::table()
{
    // The empty finder list matches the class, which offers no finder. Both ends point to MDStatus
    // and are required, while the label and SegItem may be left out.
    static const EntityTable t = catalogue(
        "MDTrStatus", {},
        {text("Etiqueta", 50), reference<MDStatus>("ISigStatus", "Clientbase.MDStatus", true),
         reference<MDStatus>("IStatus", "Clientbase.MDStatus", true), text("SegItem", 32)});
    return t;
}

const EntityTable& MDValidacion::table()
{
    static const EntityTable t = catalogue(
        "MDValidacion", {QStringLiteral("Nombre")},
        {text("Codigo", 32000), text("Columna", 50), typed("IClase", "Integer", true), text("Nombre", 50, true),
         text("Titulo", 50, true)});
    return t;
}

// table() is static, so it can be called here before the base part of the object exists.
TpRelacion::TpRelacion(QObject* parent) : CatalogueEntity(table(), parent) {}
MDRol::MDRol(QObject* parent) : NamedCatalogue(table(), parent) {}
MDRolProyecto::MDRolProyecto(QObject* parent) : NamedCatalogue(table(), parent) {}
MDStatus::MDStatus(QObject* parent) : CatalogueEntity(table(), parent) {}
MDTpActividad::MDTpActividad(QObject* parent) : NamedCatalogue(table(), parent) {}
MDTpStatus::MDTpStatus(QObject* parent) : NamedCatalogue(table(), parent) {}
MDTrStatus::MDTrStatus(QObject* parent) : CatalogueEntity(table(), parent) {}
MDValidacion::MDValidacion(QObject* parent) : NamedCatalogue(table(), parent) {}

// The texts must stay equal to the class ids given to reference(): "Clientbase.MDStatus", for
// instance, is used by both MDTpStatus and MDTrStatus. Each factory call returns a new object with
// no QObject parent.
void registerMetadataClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Clientbase.TpRelacion"), [] { return new TpRelacion; });
    factory.registerFactory(QStringLiteral("Clientbase.MDRol"), [] { return new MDRol; });
    factory.registerFactory(QStringLiteral("Clientbase.MDRolProyecto"), [] { return new MDRolProyecto; });
    factory.registerFactory(QStringLiteral("Clientbase.MDStatus"), [] { return new MDStatus; });
    factory.registerFactory(QStringLiteral("Clientbase.MDTpActividad"), [] { return new MDTpActividad; });
    factory.registerFactory(QStringLiteral("Clientbase.MDTpStatus"), [] { return new MDTpStatus; });
    factory.registerFactory(QStringLiteral("Clientbase.MDTrStatus"), [] { return new MDTrStatus; });
    factory.registerFactory(QStringLiteral("Clientbase.MDValidacion"), [] { return new MDValidacion; });
}

} // namespace clientbase
