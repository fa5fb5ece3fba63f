/*
 * Builds the descriptor tables of the two group classes and ties each to the link collection that
 * holds its members. One shared builder gives both tables the same shape, so they differ in name,
 * member field, foreign key text and collection type. The constructors pass the table to the base,
 * and the accessors find the collection again by the field name the table gave it.
 */
#include "data/clientbase/Groups.h"

#include "data/clientbase/GroupLinks.h"

namespace clientbase {

datacore::EntityTable GroupEntity::groupTable(const char* name, const char* members, const char* foreignKey,
                                              std::function<QObject*()> createMembers)
{
    datacore::EntityTable t;
    t.className = QLatin1String(name);
    t.tableName = QLatin1String(name);
    t.finders = {QStringLiteral("Descripcion")};
    t.recordsNoCommandError = true;
    t.fields = {datacore::plainField(QStringLiteral("Descripcion"), QStringLiteral("String"), 50, true),
                datacore::collectionField(QLatin1String(members), QLatin1String(foreignKey), std::move(createMembers))};
    return t;
}

const datacore::EntityTable& GpPersona::table()
{
    // Built on the first call and kept until the program ends, so the reference given to every
    // object stays valid.
    static const datacore::EntityTable t =
        groupTable("GpPersona", "IPersonas", "FK_GpPersona_IPersonas", [] { return new PersoGpPersona_MCol; });
    return t;
}

const datacore::EntityTable& GpOrganizacion::table()
{
    static const datacore::EntityTable t = groupTable("GpOrganizacion", "IOrganizaciones",
                                                      "FK_GpOrganizacion_IOrganizaciones",
                                                      [] { return new OrganGpOrganizaMCol; });
    return t;
}

GpPersona::GpPersona(QObject* parent) : GroupEntity(table(), parent) {}
GpOrganizacion::GpOrganizacion(QObject* parent) : GroupEntity(table(), parent) {}

PersoGpPersona_MCol* GpPersona::IPersonas()
{
    // The name must match the one passed to groupTable; the cast yields null for an object of
    // another type.
    return qobject_cast<PersoGpPersona_MCol*>(objectField(QStringLiteral("IPersonas")));
}

OrganGpOrganizaMCol* GpOrganizacion::IOrganizaciones()
{
    return qobject_cast<OrganGpOrganizaMCol*>(objectField(QStringLiteral("IOrganizaciones")));
}

} // namespace clientbase
