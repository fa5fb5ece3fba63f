#include "framework/schema/Schema.h"
#include "framework/schema/SuiteTables.h"

namespace schema {

void defineAuditTables(Schema& s)
{
    // One row per recorded operation: who (and who authorised it) did what
    // to which entity row. The user columns hold no foreign key on purpose:
    // the log outlives the users it names, and a row written while nobody was
    // logged in carries 0. Clave points at a row of whichever table Entidad
    // names.
    s.addTable(QStringLiteral("ut_registro_transaccion"))
        .systemColumns()
        .unique({QStringLiteral("Sys_GUID")})
        .column(QStringLiteral("IUsuario"), Type::Long)
        .column(QStringLiteral("Tipo"), Type::Int)
        .column(QStringLiteral("Clave"), Type::Long)
        .column(QStringLiteral("Entidad"), Type::Int)
        .column(QStringLiteral("Notas"), Type::LongText)
        .column(QStringLiteral("PKUserAuthorized"), Type::Long)
        .index({QStringLiteral("Entidad"), QStringLiteral("Clave")});
}

} // namespace schema
