#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using tables::columns;
using tables::entityTable;
using tables::ref;

void defineCrmProjectTables(Schema& s)
{
    // The goal a sales project pursues, with an optional status value and
    // validation rule.
    Table& meta = entityTable(s, QStringLiteral("Meta"))
                      .text(QStringLiteral("Descripcion"), 50).notNull()
                      .index({QStringLiteral("Descripcion")});
    ref(meta, QStringLiteral("IStatus"), QStringLiteral("MDStatus"));
    ref(meta, QStringLiteral("IValidacion"), QStringLiteral("MDValidacion"));

    // A sales project: its contact, executive, goal and organisation, and
    // the columns marketing and the contact desk keep on it: the temperature
    // (UF_Status1), the colour mark, the prospect it came from, the
    // requirements, the amount and the users, and the tracking of the calls
    // made about it. A party, executive or goal a project names is not
    // deleted. The executive's projects are listed by their temperature.
    Table& proyecto = entityTable(s, QStringLiteral("Proyecto"))
                          .text(QStringLiteral("Codigo"), 50)
                          .text(QStringLiteral("Descripcion"), 150).notNull()
                          .column(QStringLiteral("FInicio"), Type::DateTime)
                          .column(QStringLiteral("FTPrevista"), Type::DateTime)
                          .column(QStringLiteral("FTReal"), Type::DateTime);
    ref(proyecto, QStringLiteral("IContacto"), QStringLiteral("Persona"));
    proyecto.column(QStringLiteral("IEjecutivo"), Type::Long).references(QStringLiteral("Agente"), OnDelete::Restrict);
    ref(proyecto, QStringLiteral("IMeta"), QStringLiteral("Meta"));
    ref(proyecto, QStringLiteral("IOrganizacion"), QStringLiteral("Organizacion"));
    proyecto.column(QStringLiteral("IResponsabilidad"), Type::Int)
        .column(QStringLiteral("Notas"), Type::LongText)
        .column(QStringLiteral("UF_Status1"), Type::Long)
        .column(QStringLiteral("UF_Color"), Type::Long)
        .column(QStringLiteral("UF_ISource"), Type::Long).defaultValue(0)
        .text(QStringLiteral("UF_Requerimientos"), 1024);
    columns(proyecto, {"UF_monto"}, Type::Money)
        .column(QStringLiteral("UF_Usuarios"), Type::Long)
        .column(QStringLiteral("uf_ultimointento"), Type::DateTime)
        .column(QStringLiteral("uf_res_ultimointento"), Type::Int)
        .column(QStringLiteral("uf_ultimocontac"), Type::DateTime)
        .column(QStringLiteral("uf_contactado"), Type::Boolean)
        .column(QStringLiteral("uf_primercontac"), Type::DateTime)
        .index({QStringLiteral("IEjecutivo"), QStringLiteral("UF_Status1")});

    // A project's work team: the role each member plays, by an executive,
    // a contact person or both. The rows go with their project.
    Table& equipo = entityTable(s, QStringLiteral("RolEnProyecto"));
    ref(equipo, QStringLiteral("IEjecutivo"), QStringLiteral("Agente"));
    ref(equipo, QStringLiteral("IPersona"), QStringLiteral("Persona"));
    ref(equipo, QStringLiteral("IRol"), QStringLiteral("MDRolProyecto"));
    equipo.column(QStringLiteral("Notas"), Type::LongText).column(QStringLiteral("Responsabilidades"), Type::LongText);
    ref(equipo, QStringLiteral("FK_Proyecto_EquipoTrabajo"), QStringLiteral("Proyecto"), OnDelete::Cascade);

    // Activities planned and done with persons, organisations and projects.
    // A project's pending activities are read by the project, the done
    // flag and the start; a deleted project leaves its activities in the
    // history of their persons and organisations.
    Table& actividad = entityTable(s, QStringLiteral("Actividad"))
                           .text(QStringLiteral("Asunto"), 255).notNull()
                           .column(QStringLiteral("Color"), Type::Long)
                           .column(QStringLiteral("FInicio"), Type::DateTime)
                           .column(QStringLiteral("FTPrevista"), Type::DateTime)
                           .column(QStringLiteral("FTReal"), Type::DateTime)
                           .column(QStringLiteral("Hecho"), Type::Boolean).notNull().defaultValue(0);
    ref(actividad, QStringLiteral("IEjecutivo"), QStringLiteral("Agente"));
    ref(actividad, QStringLiteral("IOrganizacion"), QStringLiteral("Organizacion"));
    ref(actividad, QStringLiteral("IPersona"), QStringLiteral("Persona"));
    actividad.column(QStringLiteral("IProyecto"), Type::Long).references(QStringLiteral("Proyecto"), OnDelete::SetNull);
    ref(actividad, QStringLiteral("IResponsable"), QStringLiteral("Persona"));
    ref(actividad, QStringLiteral("ITpActividad"), QStringLiteral("MDTpActividad"));
    actividad.column(QStringLiteral("Notas"), Type::LongText)
        .column(QStringLiteral("Prioridad"), Type::Int)
        .column(QStringLiteral("TResponsabilidad"), Type::Int)
        .index({QStringLiteral("IProyecto"), QStringLiteral("Hecho"), QStringLiteral("FInicio")});

    // The relations between two parties, each with its type, the role of
    // each party, notes and its validity. A party, type or role a relation
    // names is not deleted.
    const struct
    {
        const char* table;
        const char* party1;
        const char* target1;
        const char* party2;
        const char* target2;
        const char* role1;
        const char* role2;
    } relations[] = {
        {"R_P2P", "IPersona1", "Persona", "IPersona2", "Persona", "RolPersona1", "RolPersona2"},
        {"R_P2O", "IOrganizacion", "Organizacion", "IPersona", "Persona", "RolOrganizacion", "RolPersona"},
        {"R_O2O", "IOrganizacion1", "Organizacion", "IOrganizacion2", "Organizacion", "RolOrganizacion1",
         "RolOrganizacion2"},
    };
    for (const auto& r : relations) {
        Table& t = entityTable(s, QLatin1String(r.table))
                       .column(QStringLiteral("Caduca"), Type::Boolean)
                       .column(QStringLiteral("FCaducidad"), Type::DateTime);
        ref(t, QLatin1String(r.party1), QLatin1String(r.target1));
        ref(t, QLatin1String(r.party2), QLatin1String(r.target2));
        ref(t, QStringLiteral("ITipo"), QStringLiteral("TpRelacion"));
        t.text(QStringLiteral("Notas"), 255);
        ref(t, QLatin1String(r.role1), QStringLiteral("MDRol"));
        ref(t, QLatin1String(r.role2), QStringLiteral("MDRol"));
        t.column(QStringLiteral("Vigente"), Type::Boolean);
    }

    // The relations of one party as its relations list reads them, one
    // view per table and side: the relation's key, the listed party's key
    // (the filter column), the other party's name, the notes, the type's
    // description, the listed party's role (Rol1) and the other's (Rol2).
    // A name part, type or role that is missing reads as empty or NULL,
    // never drops the row.
    const QString personName = QStringLiteral("CONCAT(COALESCE(p.Nombre, ''), ' ', COALESCE(p.Apellido1, ''), ' ', "
                                              "COALESCE(p.Apellido2, ''))");
    const QString orgName = QStringLiteral("COALESCE(o.Nombre, '')");
    const struct
    {
        const char* view;
        const char* table;
        const char* listed;
        const char* other;
        bool otherIsPerson;
        const char* listedRole;
        const char* otherRole;
    } views[] = {
        {"qR_P2O", "R_P2O", "IPersona", "IOrganizacion", false, "RolPersona", "RolOrganizacion"},
        {"qR_O2P", "R_P2O", "IOrganizacion", "IPersona", true, "RolOrganizacion", "RolPersona"},
        {"qR_P2P1", "R_P2P", "IPersona1", "IPersona2", true, "RolPersona1", "RolPersona2"},
        {"qR_P2P2", "R_P2P", "IPersona2", "IPersona1", true, "RolPersona2", "RolPersona1"},
        {"qR_O2O1", "R_O2O", "IOrganizacion1", "IOrganizacion2", false, "RolOrganizacion1", "RolOrganizacion2"},
        {"qR_O2O2", "R_O2O", "IOrganizacion2", "IOrganizacion1", false, "RolOrganizacion2", "RolOrganizacion1"},
    };
    for (const auto& v : views)
        s.addView(QLatin1String(v.view),
                  QStringLiteral("SELECT r.Sys_PK AS Sys_PK, r.%1 AS %1, %2 AS Nombre, r.Notas AS Notas, "
                                 "t.Descripcion AS Tipo, r1.Nombre AS Rol1, r2.Nombre AS Rol2 FROM %3 r "
                                 "LEFT JOIN %4 ON %5.Sys_PK = r.%6 LEFT JOIN TpRelacion t ON t.Sys_PK = r.ITipo "
                                 "LEFT JOIN MDRol r1 ON r1.Sys_PK = r.%7 LEFT JOIN MDRol r2 ON r2.Sys_PK = r.%8")
                      .arg(QLatin1String(v.listed), v.otherIsPerson ? personName : orgName, QLatin1String(v.table),
                           v.otherIsPerson ? QStringLiteral("Persona p") : QStringLiteral("Organizacion o"),
                           v.otherIsPerson ? QStringLiteral("p") : QStringLiteral("o"), QLatin1String(v.other),
                           QLatin1String(v.listedRole), QLatin1String(v.otherRole)));
    // The persons related to each organisation (Sys_PK is the person's).
    s.addView(QStringLiteral("qPersonasOrgs"),
              QStringLiteral("SELECT IPersona AS Sys_PK, IOrganizacion FROM R_P2O"));
}

} // namespace schema
