#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"

namespace schema {

void defineSystemTables(Schema& s)
{
    // The version of the schema a database was created with, one row per
    // upgrade. Its key lets a cluster of servers find each row on every
    // node, as it does the rows of every other table.
    s.addTable(QStringLiteral("ut_version_esquema"))
        .key(QStringLiteral("Sys_PK"))
        .column(QStringLiteral("Version"), Type::Long).notNull()
        .column(QStringLiteral("Aplicado"), Type::DateTime).defaultNow();

    // Installation-wide switches and values, read by name.
    s.addTable(QStringLiteral("GlobalVar"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .text(QStringLiteral("VarName"), 50).notNull()
        .text(QStringLiteral("VarValue"), 255)
        .unique({QStringLiteral("VarName")});

    // One row per running terminal that takes sale locks, its signal
    // refreshed on a timer while it runs: a lock whose terminal stopped
    // refreshing long enough can be taken over. Senales counts the
    // refreshes, so that a take-over can require the one it saw as stale.
    s.addTable(QStringLiteral("SesionTerminal"))
        .text(QStringLiteral("Terminal"), 32).notNull()
        .text(QStringLiteral("Programa"), 50)
        .text(QStringLiteral("Equipo"), 100)
        .column(QStringLiteral("Inicio"), Type::DateTime).defaultNow()
        .column(QStringLiteral("UltimaSenal"), Type::DateTime).defaultNow()
        .column(QStringLiteral("Senales"), Type::Long).notNull().defaultValue(0)
        .unique({QStringLiteral("Terminal")});
}

} // namespace schema
