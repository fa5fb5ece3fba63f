#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"

namespace schema {

void defineSeatTables(Schema& s)
{
    // The floor plan: one zone per page, one row per table button on it.
    // Accounts name a table by its ID, so both IDs are searched; a table's
    // IZona holds its zone's Sys_PK, and a zone that still has tables is not
    // deleted (the plan is saved by deleting the tables first). Entities
    // find a saved row again by its GUID, so it is unique.
    s.addTable(QStringLiteral("tlvnZona"))
        .systemColumns()
        .text(QStringLiteral("ID"), 5).notNull()
        .column(QStringLiteral("Color"), Type::Long).defaultValue(0)
        .column(QStringLiteral("Fumar"), Type::Boolean).defaultValue(0)
        .text(QStringLiteral("Notas"), 4096)
        .text(QStringLiteral("Mesero"), 32)
        .text(QStringLiteral("Archivo"), 255)
        .unique({QStringLiteral("Sys_GUID")})
        .index({QStringLiteral("ID")});

    s.addTable(QStringLiteral("tlvnMesa"))
        .systemColumns()
        .column(QStringLiteral("IZona"), Type::Long).notNull().references(QStringLiteral("tlvnZona"), OnDelete::Restrict)
        .text(QStringLiteral("ID"), 10).notNull()
        .column(QStringLiteral("Bandera"), Type::Long).defaultValue(0)
        .column(QStringLiteral("Personas"), Type::Long).defaultValue(0)
        .column(QStringLiteral("X"), Type::Long).defaultValue(0)
        .column(QStringLiteral("Y"), Type::Long).defaultValue(0)
        .column(QStringLiteral("H"), Type::Long).defaultValue(0)
        .column(QStringLiteral("W"), Type::Long).defaultValue(0)
        .text(QStringLiteral("Mesero"), 32)
        .text(QStringLiteral("Notas"), 4096)
        .unique({QStringLiteral("Sys_GUID")})
        .index({QStringLiteral("IZona")})
        .index({QStringLiteral("ID")});
}

} // namespace schema
