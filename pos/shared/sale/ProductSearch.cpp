/*
 * Finds one enabled product for a typed text with at most two queries: first over the code
 * columns, then over the description when the first gives nothing.
 */
#include "pos/shared/sale/ProductSearch.h"

#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"
#include "framework/db/Recordset.h"

namespace pos {

namespace {

std::optional<TypedProduct> first(db::Connection& connection, const QString& where, const QVariantList& values,
                                  bool byCode)
{
    // The brackets around the condition keep its ORs together, so the disabled filter applies to
    // each of them; a product whose flag is NULL counts as enabled.
    std::optional<db::Recordset> rows = connection.OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Descripcion FROM Producto WHERE (%1) AND COALESCE(uf_inhabilitado, 0) <> 1 "
                       "ORDER BY Sys_PK LIMIT 1")
            .arg(where),
        values);
    if (!rows || !rows->hasRow())
        return std::nullopt;
    return TypedProduct{rows->value(QStringLiteral("Sys_PK")).toLongLong(),
                        rows->value(QStringLiteral("Descripcion")).toString(), byCode};
}

} // namespace

std::optional<TypedProduct> findTypedProduct(db::Connection& connection, const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QString pattern = QLatin1Char('%') + db::escapeLike(text) + QLatin1Char('%');
    const QString like = QStringLiteral(" LIKE ?") + db::likeEscape();
    if (std::optional<TypedProduct> hit =
            first(connection, QStringLiteral("Codigo%1 OR CodBar1%1 OR CodBar2%1 OR CodBar3%1").arg(like),
                  {pattern, pattern, pattern, pattern}, true))
        return hit;
    // A code query that failed also ends up here, since first() answers an error and no match
    // alike.
    return first(connection, QStringLiteral("Descripcion%1").arg(like), {pattern}, false);
}

} // namespace pos
