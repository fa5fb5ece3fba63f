#pragma once

#include "data/clientbase/Categories.h"

namespace clientbase {

class PersoGpPersona_MCol;
class OrganGpOrganizaMCol;

// A group of persons or of organisations: a description with its finder and
// the collection of its members, kept in the group's link table. Deleting a
// group removes its memberships with it, never the members.
class GroupEntity : public DescribedEntity
{
    Q_OBJECT
protected:
    using DescribedEntity::DescribedEntity;
    // The table of a group class: its own name for class and table, the
    // description and the members' collection.
    static datacore::EntityTable groupTable(const char* name, const char* members, const char* foreignKey,
                                            std::function<QObject*()> createMembers);
};

// A group of persons. Table "GpPersona"; members in "GpPersona_Persona_".
class GpPersona : public GroupEntity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GpPersona(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    PersoGpPersona_MCol* IPersonas();
};

// A group of organisations. Table "GpOrganizacion"; members in
// "GpOrganizacion_Organizacion_".
class GpOrganizacion : public GroupEntity
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GpOrganizacion(QObject* parent = nullptr);
    static const datacore::EntityTable& table();
    OrganGpOrganizaMCol* IOrganizaciones();
};

} // namespace clientbase
