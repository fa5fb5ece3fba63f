#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"

namespace schema {

void defineSystemTables(Schema& s)
{
    // The version of the schema a database was created with.
    s.addTable(QStringLiteral("ut_version_esquema"))
        .column(QStringLiteral("Version"), Type::Long).notNull()
        .column(QStringLiteral("Aplicado"), Type::DateTime).defaultNow();

    // Installation-wide switches and values, read by name.
    s.addTable(QStringLiteral("GlobalVar"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .text(QStringLiteral("VarName"), 50).notNull()
        .text(QStringLiteral("VarValue"), 255)
        .unique({QStringLiteral("VarName")});
}

} // namespace schema
