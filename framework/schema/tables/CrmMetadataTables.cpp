#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using tables::columns;
using tables::entityTable;
using tables::ref;

namespace {

// The name a catalogue entry is found by.
Table& name(Table& t)
{
    return t.text(QStringLiteral("Nombre"), 50).notNull().index({QStringLiteral("Nombre")});
}

} // namespace

void defineCrmMetadataTables(Schema& s)
{
    // The CRM's catalogues: relation types and the roles of each, the roles
    // of a project's team, status values with their types and transitions,
    // activity types and validation rules. A column a data object requires
    // is NOT NULL; the others may be NULL (read as their type's empty value).
    // A reference names the Sys_PK of its row; a row still named is not
    // deleted (the relation-type dialogs rely on the refusal).
    entityTable(s, QStringLiteral("TpRelacion"))
        .text(QStringLiteral("Descripcion"), 50).notNull()
        .column(QStringLiteral("MTipo"), Type::Int).notNull().defaultValue(0)
        .index({QStringLiteral("MTipo"), QStringLiteral("Descripcion")})
        .index({QStringLiteral("Descripcion")});

    Table& rol = columns(entityTable(s, QStringLiteral("MDRol")), {"bOrganizaciones", "bPersonas"}, Type::Boolean);
    name(ref(rol, QStringLiteral("ITpRelacion"), QStringLiteral("TpRelacion")));

    Table& rolProyecto = columns(entityTable(s, QStringLiteral("MDRolProyecto")),
                                 {"bExterno", "bNosotros", "bOrganizacion"}, Type::Boolean);
    name(columns(rolProyecto, {"Maximo", "Minimo"}, Type::Long))
        .column(QStringLiteral("Responsabilidades"), Type::LongText);

    entityTable(s, QStringLiteral("MDStatus"))
        .column(QStringLiteral("Color"), Type::Long)
        .text(QStringLiteral("ID"), 32).notNull()
        .text(QStringLiteral("Nombre"), 50).notNull()
        .text(QStringLiteral("SegItem"), 32)
        .column(QStringLiteral("Valor"), Type::Long)
        .index({QStringLiteral("ID")});

    // MTiempo and RExclusiva are enumeration values, small integers as the
    // data object declares them.
    Table& actividad = columns(entityTable(s, QStringLiteral("MDTpActividad")),
                               {"AplOrganizaciones", "AplPersonas", "AplProyectos", "Excluyente"}, Type::Boolean);
    name(actividad.column(QStringLiteral("MTiempo"), Type::Int))
        .column(QStringLiteral("RExclusiva"), Type::Int)
        .column(QStringLiteral("Tiempo"), Type::Long);

    Table& tipo = name(entityTable(s, QStringLiteral("MDTpStatus")).column(QStringLiteral("Diagramados"), Type::Boolean))
                      .text(QStringLiteral("Notas"), 1024);
    ref(tipo, QStringLiteral("StFinal"), QStringLiteral("MDStatus"));
    ref(tipo, QStringLiteral("StInicial"), QStringLiteral("MDStatus"));

    // Both ends of a transition are required.
    Table& paso = entityTable(s, QStringLiteral("MDTrStatus")).text(QStringLiteral("Etiqueta"), 50);
    tables::owner(paso, QStringLiteral("ISigStatus"), QStringLiteral("MDStatus"), OnDelete::Restrict);
    tables::owner(paso, QStringLiteral("IStatus"), QStringLiteral("MDStatus"), OnDelete::Restrict);
    paso.text(QStringLiteral("SegItem"), 32);

    name(entityTable(s, QStringLiteral("MDValidacion"))
             .column(QStringLiteral("Codigo"), Type::LongText)
             .text(QStringLiteral("Columna"), 50)
             .column(QStringLiteral("IClase"), Type::Int).notNull().defaultValue(0))
        .text(QStringLiteral("Titulo"), 50).notNull();

    // The sexes and marital states a person's Sexo and EdoCivil hold, with
    // the text the person editor shows for each: fixed lists, so views that
    // no one can change.
    s.addView(QStringLiteral("cMDSexo"),
              QStringLiteral("SELECT 0 AS ID, 'Masculino' AS Const UNION ALL SELECT 1, 'Femenino' "
                             "UNION ALL SELECT 99, 'Indeterminado'"));
    s.addView(QStringLiteral("cMDEdoCivil"),
              QStringLiteral("SELECT 0 AS ID, 'Soltero' AS Const UNION ALL SELECT 1, 'Casado' "
                             "UNION ALL SELECT 2, 'Divorciado' UNION ALL SELECT 3, 'Viudo' "
                             "UNION ALL SELECT 4, 'Unión libre'"));
}

} // namespace schema
