/*
 * Describes the tables behind the person and organisation references and hands out their group
 * collections. Each class builds its description once through partyTable and passes it to the base
 * constructor.
 */
#include "data/clientbase/PartyReferences.h"

#include "data/clientbase/GroupLinks.h"
#include "data/clientbase/Parties.h"

namespace clientbase {

namespace {

// Tells the new collection which column links its rows and which object they belong to; reading
// them is left to the caller.
template <typename Groups> Groups* groupsOf(QObject* reference, const char* foreignKey)
{
    auto* groups = new Groups;
    groups->setForeignKey(QLatin1String(foreignKey));
    groups->SetParent(reference);
    return groups;
}

} // namespace

seatbase::ReferenceTable PartyReference::partyTable(const QString& table, QStringList idColumns,
                                                    std::function<datacore::DataObject*()> createEntity)
{
    // Nombre goes last: a person gets Apellido1, AutoID, Nombre, an organisation Nombre alone. The
    // list is a by-value copy, so the caller's stays as it was.
    idColumns << QStringLiteral("Nombre");
    return {table, idColumns,
            {QStringLiteral("ICategoria"), QStringLiteral("ICiudad"), QStringLiteral("IEjecutivo"),
             QStringLiteral("Nacionalidad")},
            std::move(createEntity)};
}

const seatbase::ReferenceTable& M_Persona::table()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const seatbase::ReferenceTable t =
        partyTable(QStringLiteral("Persona"), {QStringLiteral("Apellido1"), QStringLiteral("AutoID")},
                   [] { return new Persona; });
    return t;
}

const seatbase::ReferenceTable& M_Organizacion::table()
{
    static const seatbase::ReferenceTable t =
        partyTable(QStringLiteral("Organizacion"), {}, [] { return new Organizacion; });
    return t;
}

M_Persona::M_Persona(QObject* parent) : PartyReference(table(), parent) {}
M_Organizacion::M_Organizacion(QObject* parent) : PartyReference(table(), parent) {}

GpPerGpPersona_MCol* M_Persona::Get_IGrupos()
{
    return groupsOf<GpPerGpPersona_MCol>(this, "FK_Persona_IGrupos");
}

GpOrgGpOrganizaMCol* M_Organizacion::Get_IGrupos()
{
    return groupsOf<GpOrgGpOrganizaMCol>(this, "FK_Organizacion_IGrupos");
}

} // namespace clientbase
