#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"

namespace schema {

void defineGeographyTables(Schema& s)
{
    // Countries, their states or provinces, and the cities of each state.
    // IPais and Estado hold the Sys_PK of the row they name (NULL: none); a
    // country or state still named by a row cannot be deleted.
    // Entities find a saved row again by its GUID, so it is unique.
    s.addTable(QStringLiteral("Pais"))
        .systemColumns()
        .text(QStringLiteral("Codigo"), 8).notNull()
        .text(QStringLiteral("CodigoTel"), 5)
        .text(QStringLiteral("Nombre"), 50).notNull()
        .unique({QStringLiteral("Sys_GUID")})
        .index({QStringLiteral("Codigo")})
        .index({QStringLiteral("Nombre")});

    s.addTable(QStringLiteral("EdoProv"))
        .systemColumns()
        .text(QStringLiteral("Codigo"), 8).notNull()
        .column(QStringLiteral("IPais"), Type::Long).references(QStringLiteral("Pais"), OnDelete::Restrict)
        .text(QStringLiteral("Nombre"), 50).notNull()
        .unique({QStringLiteral("Sys_GUID")})
        .index({QStringLiteral("IPais")})
        .index({QStringLiteral("Codigo")})
        .index({QStringLiteral("Nombre")});

    s.addTable(QStringLiteral("Ciudad"))
        .systemColumns()
        .text(QStringLiteral("Codigo"), 8).notNull()
        .text(QStringLiteral("CodigoTel"), 5)
        .column(QStringLiteral("Estado"), Type::Long).references(QStringLiteral("EdoProv"), OnDelete::Restrict)
        .text(QStringLiteral("Nombre"), 50).notNull()
        .unique({QStringLiteral("Sys_GUID")})
        .index({QStringLiteral("Estado")})
        .index({QStringLiteral("Codigo")})
        .index({QStringLiteral("Nombre")});
}

} // namespace schema
