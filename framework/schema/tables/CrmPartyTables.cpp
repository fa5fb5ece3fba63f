#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

void defineCrmPartyTables(Schema& s)
{
    // The CRM's person and organisation categories, each kind a tree of its
    // own: IPadre holds the Sys_PK of the parent category (NULL or 0: a
    // root). It is no foreign key: deleting a category leaves its
    // sub-categories naming the old key.
    for (const char* name : {"CtPersona", "CtOrganizacion"})
        entityTable(s, QLatin1String(name))
            .text(QStringLiteral("Descripcion"), 50).notNull()
            .column(QStringLiteral("IPadre"), Type::Long)
            .index({QStringLiteral("Descripcion")})
            .index({QStringLiteral("IPadre")});

    // A note on any row of any table: the row's table and key, its text
    // (HTML when the flag says so) and a display colour.
    entityTable(s, QStringLiteral("eNotes"))
        .column(QStringLiteral("Color"), Type::Long)
        .column(QStringLiteral("FK"), Type::Long).notNull()
        .column(QStringLiteral("HTML"), Type::Boolean)
        .text(QStringLiteral("Tabla"), 50).notNull()
        .column(QStringLiteral("Texto"), Type::LongText).notNull()
        .index({QStringLiteral("Tabla"), QStringLiteral("FK")});
    // Persons and organisations of the CRM. Their references (category,
    // city, responsible executive, nationality) hold the referenced row's
    // key; a person's search key and an organisation's name are looked up.
    Table& persona = entityTable(s, QStringLiteral("Persona"))
                         .text(QStringLiteral("Apellido1"), 50).notNull()
                         .text(QStringLiteral("Apellido2"), 50)
                         .text(QStringLiteral("AutoID"), 150).notNull()
                         .text(QStringLiteral("Codigo"), 32)
                         .text(QStringLiteral("CodPostal"), 10)
                         .text(QStringLiteral("Colonia"), 100)
                         .text(QStringLiteral("Domicilio"), 255)
                         .column(QStringLiteral("EdoCivil"), Type::Int)
                         .text(QStringLiteral("EMail"), 100)
                         .text(QStringLiteral("EMail2"), 100)
                         .column(QStringLiteral("FNacimiento"), Type::DateTime)
                         .text(QStringLiteral("MSN"), 100)
                         .text(QStringLiteral("Nombre"), 50).notNull()
                         .column(QStringLiteral("Notas"), Type::LongText)
                         .column(QStringLiteral("Sexo"), Type::Int)
                         .text(QStringLiteral("Skype"), 100)
                         .text(QStringLiteral("Sys_GUID_Contacto"), 32)
                         .text(QStringLiteral("Tel_Casa"), 80)
                         .text(QStringLiteral("Tel_Movil"), 80)
                         .text(QStringLiteral("Tel_Trabajo"), 80)
                         .text(QStringLiteral("Tratamiento"), 10)
                         .index({QStringLiteral("AutoID")})
                         .index({QStringLiteral("Apellido1"), QStringLiteral("Apellido2"), QStringLiteral("Nombre")});
    ref(persona, QStringLiteral("ICategoria"), QStringLiteral("CtPersona"));

    // The organisation's uf_ columns are written by marketing when it
    // registers an organisation; the data object reaches them after a load.
    Table& organizacion = entityTable(s, QStringLiteral("Organizacion"))
                              .text(QStringLiteral("Codigo"), 32)
                              .text(QStringLiteral("CodPostal"), 10)
                              .text(QStringLiteral("Colonia"), 100)
                              .text(QStringLiteral("Domicilio"), 255)
                              .text(QStringLiteral("EMail"), 100)
                              .text(QStringLiteral("Fax"), 80)
                              .text(QStringLiteral("Nombre"), 150).notNull()
                              .text(QStringLiteral("NomComercial"), 150)
                              .column(QStringLiteral("Notas"), Type::LongText)
                              .text(QStringLiteral("Sys_GUID_Cliente"), 32)
                              .text(QStringLiteral("Sys_GUID_Otro"), 32)
                              .text(QStringLiteral("Sys_GUID_Proveedor"), 32)
                              .text(QStringLiteral("Tel1"), 80)
                              .text(QStringLiteral("Tel2"), 80)
                              .text(QStringLiteral("Tel3"), 80)
                              .text(QStringLiteral("WebSite"), 150)
                              .column(QStringLiteral("uf_grande"), Type::Boolean)
                              .column(QStringLiteral("uf_moral"), Type::Boolean)
                              .column(QStringLiteral("uf_empleados"), Type::Long)
                              .index({QStringLiteral("Nombre")});
    ref(organizacion, QStringLiteral("ICategoria"), QStringLiteral("CtOrganizacion"));

    for (Table* t : {&persona, &organizacion}) {
        ref(*t, QStringLiteral("ICiudad"), QStringLiteral("Ciudad"));
        ref(*t, QStringLiteral("IEjecutivo"), QStringLiteral("Agente"));
        ref(*t, QStringLiteral("Nacionalidad"), QStringLiteral("Pais"));
    }

    // Groups of persons and of organisations, and their memberships: one
    // link row per pair (no key of its own), each side indexed, the rows of
    // a deleted group or member going with it.
    const struct
    {
        const char* group;
        const char* member;
        const char* links;
        const char* memberColumn;
    } groups[] = {{"GpPersona", "Persona", "GpPersona_Persona_", "IPersonas"},
                  {"GpOrganizacion", "Organizacion", "GpOrganizacion_Organizacion_", "IOrganizaciones"}};
    for (const auto& g : groups) {
        entityTable(s, QLatin1String(g.group))
            .text(QStringLiteral("Descripcion"), 50).notNull()
            .index({QStringLiteral("Descripcion")});
        Table& links = s.addTable(QLatin1String(g.links)).column(QStringLiteral("Sys_TimeStamp"), Type::DateTime);
        owner(links, QStringLiteral("IGrupos"), QLatin1String(g.group));
        owner(links, QLatin1String(g.memberColumn), QLatin1String(g.member));
        links.unique({QStringLiteral("IGrupos"), QLatin1String(g.memberColumn)});
    }
}

} // namespace schema
