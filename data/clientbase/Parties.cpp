/*
 * Describes the person and organisation tables and makes sure the classes they refer to are
 * registered. Each table() builds its descriptor once, mixing plain columns, references to other
 * entities and a collection of groups, and the constructors pass it to the shared base.
 * Constructing either kind of party also triggers the registration, which runs a single time for
 * both. The group accessors then fetch the collection by the field name that the descriptor gave
 * it.
 */
#include "data/clientbase/Parties.h"

#include "data/clientbase/Clientbase.h"
#include "data/clientbase/GroupLinks.h"
#include "framework/core/ObjectFactory.h"

namespace clientbase {

using datacore::FieldSpec;
using datacore::plainField;

namespace {

FieldSpec text(const char* name, int size, bool required = false)
{
    return plainField(QLatin1String(name), QStringLiteral("String"), size, required);
}

// T is the class created and classId the name it is registered under; the two must agree, and
// nothing checks this at compile time.
template <typename T> FieldSpec reference(const char* name, const char* classId, bool required = false)
{
    return datacore::referenceField(QLatin1String(name), QLatin1String(classId), [] { return new T; }, required);
}

// The field is called IGrupos for both kinds of party, and both accessors rely on that text. Only
// the collection class and the foreign key text vary.
template <typename Groups> FieldSpec groups(const char* foreignKey)
{
    return datacore::collectionField(QStringLiteral("IGrupos"), QLatin1String(foreignKey), [] { return new Groups; });
}

// Called from every party constructor, yet the work happens once: the initialiser of a local
// static runs on the first call, and other threads arriving meanwhile wait for it. Later calls
// cost only a check. registerClasses must not itself construct a Persona or Organizacion, because
// re-entering an initialiser that is still running is undefined behaviour.
void registerOnce()
{
    // A load makes the referenced objects from their ClassIDs.
    static const bool registered = [] {
        registerClasses(core::ObjectFactory::instance());
        // The value carries no meaning; it only gives the static something to hold.
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

const datacore::EntityTable& Persona::table()
{
    // The lambda lets the descriptor be filled in step by step and still end up as a constant,
    // initialised once.
    static const datacore::EntityTable t = [] {
        datacore::EntityTable e;
        e.className = QStringLiteral("Persona");
        e.tableName = QStringLiteral("Persona");
        // Persons are found by AutoID rather than by name, and the column is required in the list
        // below.
        e.finders = {QStringLiteral("AutoID")};
        e.recordsNoCommandError = true;
        // Required here are Apellido1, AutoID, ICategoria and Nombre; the other references, such
        // as city and executive, may stay empty. FNacimiento uses dayField, not plainField like
        // the other non-text columns.
        e.fields = {text("Apellido1", 50, true),
                    text("Apellido2", 50),
                    text("AutoID", 150, true),
                    text("Codigo", 32),
                    text("CodPostal", 10),
                    text("Colonia", 100),
                    text("Domicilio", 255),
                    plainField(QStringLiteral("EdoCivil"), QStringLiteral("Integer")),
                    text("EMail", 100),
                    text("EMail2", 100),
                    datacore::dayField(QStringLiteral("FNacimiento")),
                    reference<CtPersona>("ICategoria", "Clientbase.CtPersona", true),
                    reference<Ciudad>("ICiudad", "Clientbase.Ciudad"),
                    reference<Ejecutivo>("IEjecutivo", "Clientbase.Ejecutivo"),
                    groups<GpPerGpPersona_MCol>("FK_Persona_IGrupos"),
                    text("MSN", 100),
                    reference<Pais>("Nacionalidad", "Clientbase.Pais"),
                    text("Nombre", 50, true),
                    text("Notas", 32000),
                    plainField(QStringLiteral("Sexo"), QStringLiteral("Integer")),
                    text("Skype", 100),
                    text("Sys_GUID_Contacto", 32),
                    text("Tel_Casa", 80),
                    text("Tel_Movil", 80),
                    text("Tel_Trabajo", 80),
                    text("Tratamiento", 10)};
        return e;
    }();
    return t;
}

const datacore::EntityTable& Organizacion::table()
{
    static const datacore::EntityTable t = [] {
        datacore::EntityTable e;
        e.className = QStringLiteral("Organizacion");
        e.tableName = QStringLiteral("Organizacion");
        // Unlike a person, an organisation is found by Nombre, which is required and may have 150
        // characters here against 50 for a person.
        e.finders = {QStringLiteral("Nombre")};
        e.recordsNoCommandError = true;
        // Only ICategoria and Nombre are required. The Sys_GUID columns are plain texts of 32
        // characters, not references, so no object is created from them.
        e.fields = {text("Codigo", 32),
                    text("CodPostal", 10),
                    text("Colonia", 100),
                    text("Domicilio", 255),
                    text("EMail", 100),
                    text("Fax", 80),
                    reference<CtOrganizacion>("ICategoria", "Clientbase.CtOrganizacion", true),
                    reference<Ciudad>("ICiudad", "Clientbase.Ciudad"),
                    reference<Ejecutivo>("IEjecutivo", "Clientbase.Ejecutivo"),
                    groups<GpOrgGpOrganizaMCol>("FK_Organizacion_IGrupos"),
                    reference<Pais>("Nacionalidad", "Clientbase.Pais"),
                    text("Nombre", 150, true),
                    text("NomComercial", 150),
                    text("Notas", 32000),
                    text("Sys_GUID_Cliente", 32),
                    text("Sys_GUID_Otro", 32),
                    text("Sys_GUID_Proveedor", 32),
                    text("Tel1", 80),
                    text("Tel2", 80),
                    text("Tel3", 80),
                    text("WebSite", 150)};
        return e;
    }();
    return t;
}

// The base is constructed first and registration follows in the body, so it is complete before the
// caller receives the object and can load it.
Persona::Persona(QObject* parent) : PartyEntity(table(), parent) { registerOnce(); }
Organizacion::Organizacion(QObject* parent) : PartyEntity(table(), parent) { registerOnce(); }

// The cast needs the full collection type, hence the GroupLinks.h include, and gives null if the
// field holds an object of another class.
GpPerGpPersona_MCol* Persona::IGrupos() { return qobject_cast<GpPerGpPersona_MCol*>(objectField(QStringLiteral("IGrupos"))); }
GpOrgGpOrganizaMCol* Organizacion::IGrupos()
{
    return qobject_cast<GpOrgGpOrganizaMCol*>(objectField(QStringLiteral("IGrupos")));
}

} // namespace clientbase
