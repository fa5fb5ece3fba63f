/*
 * Describes the tables of goals, team roles, projects and activities field by field, and moves a
 * project's team between database and memory. Each entity's table() builds its description once,
 * and the constructor hands it to the base. The team collection finds its rows by the owner's key
 * in the ForeignKey column; it reads and deletes them with SQL built here but saves them one by
 * one through each member's Update. Proyecto fetches its team on first request, and the
 * collection's m_read flag prevents a second fetch.
 */
#include "data/clientbase/Projects.h"

#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/core/ObjectFactory.h"

namespace clientbase {

using datacore::DataObject;
using datacore::EntityTable;
using datacore::FieldSpec;

namespace {

// Used twice: as the link column of Proyecto's team field and as the key field of RolEnProyecto.
// Both must name the same column, or a project would not find its members.
const QString kOwnerKey = QStringLiteral("FK_Proyecto_EquipoTrabajo");

FieldSpec text(const char* name, int size, bool required = false)
{
    return datacore::plainField(QLatin1String(name), QStringLiteral("String"), size, required);
}

FieldSpec typed(const char* name, const char* classType, bool required = false)
{
    return datacore::plainField(QLatin1String(name), QLatin1String(classType), 0, required);
}

// The referenced object is not made here; the description receives a function that makes an empty
// T when one is wanted.
template <typename T> FieldSpec reference(const char* name, const char* classId, bool required = false)
{
    return datacore::referenceField(QLatin1String(name), QLatin1String(classId), [] { return new T; }, required);
}

// One name serves as both class and table name, without the "Clientbase." prefix that the
// reference ids carry.
EntityTable entity(const char* name, QList<FieldSpec> fields, QStringList finders = {})
{
    EntityTable t;
    t.className = QLatin1String(name);
    t.tableName = QLatin1String(name);
    t.finders = std::move(finders);
    t.recordsNoCommandError = true;
    t.fields = std::move(fields);
    return t;
}

} // namespace

// ----------------------------------------------------------------------- Meta

const EntityTable& Meta::table()
{
    static const EntityTable t =
        entity("Meta",
               {text("Descripcion", 50, true), reference<MDStatus>("IStatus", "Clientbase.MDStatus"),
                reference<MDValidacion>("IValidacion", "Clientbase.MDValidacion")},
               {QStringLiteral("Descripcion")});
    return t;
}

Meta::Meta(QObject* parent) : DescribedEntity(table(), parent) {}

// Wraps the finder that takes a plain connection pointer: the helper supplies the connection and
// the lambda runs the search with it.
bool Meta::LoadFromADOCByDescripcion(const QString& vDescripcion, db::Connection** Cnn, int NivelCarga)
{
    return FindHandingBackConnection(*this, Cnn, [&](db::Connection* cnn) {
        return DescribedEntity::LoadFromADOCByDescripcion(vDescripcion, cnn, NivelCarga);
    });
}

// -------------------------------------------------------------- RolEnProyecto

const EntityTable& RolEnProyecto::table()
{
    // A lambda builds the description because the owner key needs settings that a plain field list
    // cannot give; it still runs only once.
    static const EntityTable t = [] {
        EntityTable e = entity("RolEnProyecto", {reference<Ejecutivo>("IEjecutivo", "Clientbase.Ejecutivo"),
                                                 reference<Persona>("IPersona", "Clientbase.Persona"),
                                                 reference<MDRolProyecto>("IRol", "Clientbase.MDRolProyecto", true),
                                                 text("Notas", 32000), text("Responsabilidades", 32000)});
        // The project's key comes after the system fields; it starts as a
        // 16-bit 0.
        datacore::FieldSpec ownerKey = datacore::plainField(kOwnerKey, QStringLiteral("Long"));
        ownerKey.defaultValue = QVariant::fromValue<qint16>(0);
        ownerKey.afterSystemFields = true;
        e.fields.append(ownerKey);
        return e;
    }();
    return t;
}

RolEnProyecto::RolEnProyecto(QObject* parent) : DataObject(table(), parent) {}

// ---------------------------------------------------------- RolEnProyecto_Col

RolEnProyecto_Col::RolEnProyecto_Col(QObject* parent)
    : DataCollection([] { return new RolEnProyecto; }, parent)
{
    ResetElements();
}

// The flag is cleared together with the list. If it stayed true, EquipoTrabajo would take a fresh,
// empty list for a team already read.
void RolEnProyecto_Col::ResetElements()
{
    DataCollection::ResetElements();
    m_read = false;
}

RolEnProyecto* RolEnProyecto_Col::NewElement(const QVariant& ID)
{
    auto* member = new RolEnProyecto;
    // When no row is found the member becomes a new record; it is appended either way, so the
    // caller gets a member in both cases.
    if (!LoadElementByID(*member, ID, SearchParentCnn()))
        member->AddNew();
    Add(member);
    return member;
}

// The owner and connection are written even when the answer is false, so callers use them only
// after true. The table is looked up last, once both are known to exist.
bool RolEnProyecto_Col::reach(DataObject** o, db::Connection** cnn, QString* table) const
{
    *o = owner();
    *cnn = SearchParentCnn();
    return *o && *cnn && memberTable(table);
}

bool RolEnProyecto_Col::load()
{
    DataObject* o = nullptr;
    db::Connection* cnn = nullptr;
    QString table;
    // Checked here because the other load returns nothing and leaves lastErr untouched when the
    // owner cannot be reached; an old 0 would then pass for success.
    if (!reach(&o, &cnn, &table))
        return false;
    load(QString(), QString());
    return lastErr == 0;
}

void RolEnProyecto_Col::load(const QString& sWhere, const QString& sOrderBy)
{
    DataObject* o = nullptr;
    db::Connection* cnn = nullptr;
    QString table;
    if (!reach(&o, &cnn, &table))
        return;
    // The filter narrows the owner's members; it never reaches past them.
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, ForeignKey());
    // The parentheses keep an OR inside the filter from widening the condition. With the filter
    // "Notas IS NULL OR Sys_PK > 5" the clause becomes "key column = ? AND (Notas IS NULL OR
    // Sys_PK > 5)", so the owner's key still applies to both halves.
    if (!sWhere.isEmpty())
        sql += QStringLiteral(" AND (") + sWhere + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY ") + (sOrderBy.isEmpty() ? QStringLiteral("Sys_PK") : sOrderBy);
    lastErr = 0;
    lastErrDescrip.clear();
    // Only the key can be bound to the placeholder. Table and column names have to stand in the
    // SQL text itself, which is why reach insists on a plain identifier.
    auto rs = cnn->OpenRecordset(sql, {o->keyValue()});
    if (!rs) {
        lastErr = cnn->lastErrorNumber();
        lastErrDescrip = cnn->lastErrorText();
        return;
    }
    // Set even when the query yields no rows, so an empty team counts as read. A failed query
    // returns before this point, and the next request for the team tries again.
    m_read = true;
    // A row that cannot be copied leaves its member as a new record.
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        NewElement(0)->LoadFromADORecorset(rs->field(QStringLiteral("Sys_PK")).asLong(), *rs, QString(), cnn);
}

bool RolEnProyecto_Col::UpdateElements()
{
    DataObject* o = owner();
    QString table;
    if (!o || !memberTable(&table)) {
        lastErr = datacore::SqlCommandBuilder::ErrInvalidName;
        lastErrDescrip = QStringLiteral("El equipo de trabajo no tiene un proyecto o una columna de enlace válida ('%1').")
                             .arg(ForeignKey());
        return false;
    }
    // Read once for all members, so the owner must already have its key when this runs. Nothing is
    // undone here: members saved before a failure stay written unless the caller's transaction
    // rolls them back.
    const QVariant key = o->FieldbyName(QStringLiteral("Sys_PK"));
    for (DataObject* member : Elements()) {
        member->recordSaveState();
        member->SetParent(o);
        // Writing the key marks every member, so each one is saved.
        member->setFieldbyName(ForeignKey(), key);
        if (member->isDirty && !member->Update()) {
            lastErr = member->lastErr;
            lastErrDescrip = member->lastErrDescrip;
            return false;
        }
    }
    return true;
}

// False covers three cases: the owner cannot be reached, the statement failed, or it matched no
// rows. Only a failed statement writes lastErr here.
bool RolEnProyecto_Col::DeleteAll()
{
    DataObject* o = nullptr;
    db::Connection* cnn = nullptr;
    QString table;
    if (!reach(&o, &cnn, &table))
        return false;
    qint64 affected = 0;
    if (!cnn->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, ForeignKey()), {o->keyValue()},
                      &affected)) {
        lastErr = cnn->lastErrorNumber();
        lastErrDescrip = cnn->lastErrorText();
        return false;
    }
    return affected != 0;
}

void RolEnProyecto_Col::Dispose()
{
    // Members are disposed first, while the list still reaches them.
    for (DataObject* member : Elements())
        member->Dispose();
    releaseElements();
}

// ------------------------------------------------------------------- Proyecto

const EntityTable& Proyecto::table()
{
    static const EntityTable t = entity(
        "Proyecto",
        {text("Codigo", 50), text("Descripcion", 150, true),
         datacore::collectionField(QStringLiteral("EquipoTrabajo"), kOwnerKey, [] { return new RolEnProyecto_Col; }),
         typed("FInicio", "Date"), typed("FTPrevista", "Date"), typed("FTReal", "Date"),
         reference<Persona>("IContacto", "Clientbase.Persona", true),
         reference<Ejecutivo>("IEjecutivo", "Clientbase.Ejecutivo", true),
         reference<Meta>("IMeta", "Clientbase.Meta", true),
         reference<Organizacion>("IOrganizacion", "Clientbase.Organizacion", true), typed("IResponsabilidad", "Integer"),
         text("Notas", 32000)});
    return t;
}

Proyecto::Proyecto(QObject* parent) : PlannedEntity(table(), parent)
{
    // Needed for projects only; Actividad's constructor leaves its dates as the base sets them.
    startOnToday(*this, {"FInicio", "FTPrevista", "FTReal"});
}

RolEnProyecto_Col* Proyecto::EquipoTrabajo()
{
    auto* team = entityField<RolEnProyecto_Col>(QStringLiteral("EquipoTrabajo"));
    // Reads the team only for a project with a key and a load state of 1 or 2. For example, a
    // project with key 12 loaded at level 1 runs the query on the first call and returns the same
    // list on the second. The result of load is not passed on, so the caller gets the collection
    // even if reading failed.
    if (team && keyValue() > 0 && Loadstate() >= 1 && Loadstate() < 3 && !team->wasRead())
        team->load();
    return team;
}

// ------------------------------------------------------------------ Actividad

const EntityTable& Actividad::table()
{
    // The date, executive, organisation and notes fields must be spelled as in Proyecto's table,
    // since both classes use the PlannedEntity accessors, which look them up by name.
    static const EntityTable t = entity(
        "Actividad",
        {text("Asunto", 255, true), typed("Color", "Long"), typed("FInicio", "Date"), typed("FTPrevista", "Date"),
         typed("FTReal", "Date"), typed("Hecho", "Boolean"),
         reference<Ejecutivo>("IEjecutivo", "Clientbase.Ejecutivo", true),
         reference<Organizacion>("IOrganizacion", "Clientbase.Organizacion"),
         reference<Persona>("IPersona", "Clientbase.Persona"), reference<Proyecto>("IProyecto", "Clientbase.Proyecto"),
         reference<Persona>("IResponsable", "Clientbase.Persona"),
         reference<MDTpActividad>("ITpActividad", "Clientbase.MDTpActividad", true), text("Notas", 32000),
         typed("Prioridad", "Integer"), typed("TResponsabilidad", "Integer")});
    return t;
}

Actividad::Actividad(QObject* parent) : PlannedEntity(table(), parent) {}

// The names must match the ids given to reference() above, such as "Clientbase.Meta" and
// "Clientbase.Proyecto". Each function returns a new object without a parent.
void registerProjectClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Clientbase.Meta"), [] { return new Meta; });
    factory.registerFactory(QStringLiteral("Clientbase.RolEnProyecto"), [] { return new RolEnProyecto; });
    factory.registerFactory(QStringLiteral("Clientbase.RolEnProyecto_Col"), [] { return new RolEnProyecto_Col; });
    factory.registerFactory(QStringLiteral("Clientbase.Proyecto"), [] { return new Proyecto; });
    factory.registerFactory(QStringLiteral("Clientbase.Actividad"), [] { return new Actividad; });
}

} // namespace clientbase
