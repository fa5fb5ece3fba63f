/*
 * Copies a schema and adds numbered tables of one fixed shape to the copy, leaving the base
 * untouched.
 */
#include "framework/testing/ExtraTables.h"

namespace testing_support {

schema::Schema withExtraTables(const schema::Schema& base, int count)
{
    using schema::Type;
    schema::Schema extended = base;
    for (int i = 1; i <= count; ++i) {
        // Numbers are padded to three digits: 1 gives zz_extra_001, and 1000 simply gets longer.
        // With a count of 0 or less the loop never runs and the plain copy is returned.
        extended.addTable(QStringLiteral("zz_extra_%1").arg(i, 3, 10, QLatin1Char('0')))
            .systemColumns()
            .text(QStringLiteral("Codigo"), 30).notNull()
            .text(QStringLiteral("Descripcion"), 255)
            .column(QStringLiteral("Importe"), Type::Money).notNull().defaultValue(0)
            .column(QStringLiteral("Cantidad"), Type::Double)
            .column(QStringLiteral("IRelacion"), Type::Long)
            .column(QStringLiteral("Fecha"), Type::DateTime)
            .column(QStringLiteral("Activo"), Type::Boolean).notNull().defaultValue(1)
            .unique({QStringLiteral("Codigo")})
            .index({QStringLiteral("IRelacion")});
    }
    return extended;
}

} // namespace testing_support
