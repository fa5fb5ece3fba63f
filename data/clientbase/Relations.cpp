/*
 * Describes the three relation tables between persons and organisations and makes their classes
 * creatable by name. Each class passes its own names and flags to relationTable() through a static
 * table(), and relationTable() lays out nine columns in one shared pattern. The constructors hand
 * that description to RelationEntity, which gives it to DataObject and then sets the starting
 * date. registerRelationClasses() ties each class id to a function that makes a new object.
 */
#include "data/clientbase/Relations.h"

#include "data/clientbase/Clientbase.h"
#include "framework/core/ObjectFactory.h"

namespace clientbase {

using datacore::EntityTable;
using datacore::FieldSpec;

namespace {

// The class id and the creator have to agree on the class, so one flag picks both. The creator
// returns a new object without a QObject parent.
FieldSpec party(const char* name, bool isPerson, bool required)
{
    if (isPerson)
        return datacore::referenceField(QLatin1String(name), QStringLiteral("Clientbase.M_Persona"),
                                        [] { return new M_Persona; }, required);
    return datacore::referenceField(QLatin1String(name), QStringLiteral("Clientbase.M_Organizacion"),
                                    [] { return new M_Organizacion; }, required);
}

FieldSpec roleField(const char* name)
{
    return datacore::referenceField(QLatin1String(name), QStringLiteral("Clientbase.MDRol"), [] { return new MDRol; });
}

} // namespace

EntityTable RelationEntity::relationTable(const Kind& kind)
{
    EntityTable t;
    t.className = QLatin1String(kind.table);
    t.tableName = QLatin1String(kind.table);
    t.recordsNoCommandError = true;
    // The list stays alphabetical for each kind: R_P2O gives IOrganizacion, IPersona, ITipo,
    // Notas, RolOrganizacion, RolPersona, Vigente. A new column or kind has to fit that order.
    t.fields = {datacore::plainField(QStringLiteral("Caduca"), QStringLiteral("Boolean")),
                datacore::plainField(QStringLiteral("FCaducidad"), QStringLiteral("Date")),
                party(kind.party1, kind.party1IsPerson, kind.required),
                party(kind.party2, kind.party2IsPerson, kind.required),
                datacore::referenceField(QStringLiteral("ITipo"), QStringLiteral("Clientbase.TpRelacion"),
                                         [] { return new TpRelacion; }, kind.required),
                datacore::plainField(QStringLiteral("Notas"), QStringLiteral("String"), 255),
                roleField(kind.role1),
                roleField(kind.role2),
                datacore::plainField(QStringLiteral("Vigente"), QStringLiteral("Boolean"))};
    return t;
}

RelationEntity::RelationEntity(const EntityTable& table, QObject* parent) : DataObject(table, parent)
{
    startOnToday(*this, {"FCaducidad"});
}

const EntityTable& R_P2P::table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every object made from it.
    static const EntityTable t =
        relationTable({"R_P2P", "IPersona1", true, "IPersona2", true, "RolPersona1", "RolPersona2", true});
    return t;
}

const EntityTable& R_P2O::table()
{
    static const EntityTable t =
        relationTable({"R_P2O", "IOrganizacion", false, "IPersona", true, "RolOrganizacion", "RolPersona", true});
    return t;
}

const EntityTable& R_O2O::table()
{
    // The last flag is false here, so the parties and the type may stay empty, unlike in the other
    // two kinds.
    static const EntityTable t = relationTable(
        {"R_O2O", "IOrganizacion1", false, "IOrganizacion2", false, "RolOrganizacion1", "RolOrganizacion2", false});
    return t;
}

R_P2P::R_P2P(QObject* parent) : RelationEntity(table(), parent) {}
R_P2O::R_P2O(QObject* parent) : RelationEntity(table(), parent) {}
R_O2O::R_O2O(QObject* parent) : RelationEntity(table(), parent) {}

void registerRelationClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Clientbase.R_P2P"), [] { return new R_P2P; });
    factory.registerFactory(QStringLiteral("Clientbase.R_P2O"), [] { return new R_P2O; });
    factory.registerFactory(QStringLiteral("Clientbase.R_O2O"), [] { return new R_O2O; });
}

} // namespace clientbase
