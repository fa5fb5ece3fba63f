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
}

} // namespace schema
