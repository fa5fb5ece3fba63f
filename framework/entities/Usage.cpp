#include "framework/entities/Usage.h"

#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <QStringList>

namespace entities {

bool productInUse(db::Connection& cnn, long long key, bool* failed)
{
    const qint64 k = key;
    const auto used = cnn.scalar(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM IEnsamble WHERE Elemento = ? OR Reemplazo = ?)"
                       " + (SELECT COUNT(*) FROM DVenta WHERE IProducto = ?)"
                       " + (SELECT COUNT(*) FROM DOrden WHERE IProducto = ?)"
                       " + (SELECT COUNT(*) FROM DAdicionales WHERE IProducto = ?)"
                       " + (SELECT COUNT(*) FROM DAdic2 WHERE IProducto = ?)"
                       " + (SELECT COUNT(*) FROM DCantidades WHERE IProducto = ?)"
                       " + (SELECT COUNT(*) FROM DCardex WHERE IProducto = ?)"
                       " + (SELECT COUNT(*) FROM Existencias WHERE FK_Producto_IExistencias = ? AND Existencia <> 0)"),
        {k, k, k, k, k, k, k, k, k});
    if (failed)
        *failed = !used.has_value();
    return used && used->toLongLong() > 0;
}

namespace {

// A row that refers to its table by a reference deleted with the row it
// points at belongs to that row (its stock, its ingredients, its cost
// figures) unless it also belongs to another row: then it is a link
// between the two (a recipe routed to a centre, a product in a group), and
// the link gives the row it points at its meaning.
bool isLink(const schema::Table& t, const schema::Column& c)
{
    if (c.references->onDelete != schema::OnDelete::Cascade)
        return true;
    int owners = 0;
    for (const schema::Column& other : t.columns())
        if (other.references && other.references->onDelete == schema::OnDelete::Cascade)
            ++owners;
    return owners > 1;
}

// Rows that name a row by its code rather than by its key.
struct NamedBy
{
    const char* table;
    const char* codeColumn;
    const char* namingTable;
    const char* namingColumn;
};

constexpr NamedBy kNamedBy[] = {
    {"Agente", "Codigo", "tlvnMesa", "Mesero"},
    {"Agente", "Codigo", "tlvnZona", "Mesero"},
};

} // namespace

bool rowInUse(db::Connection& cnn, const char* table, long long key, bool* failed, const QStringList& ownParts)
{
    const QString target = QLatin1String(table);
    QStringList counts;
    QVariantList values;
    for (const schema::Table& t : schema::Schema::suite().tables())
        for (const schema::Column& c : t.columns())
            if (c.references && c.references->table.compare(target, Qt::CaseInsensitive) == 0 && isLink(t, c)
                && !ownParts.contains(t.name(), Qt::CaseInsensitive)) {
                counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = ?)").arg(t.name(), c.name);
                values << qint64(key);
            }
    for (const NamedBy& n : kNamedBy)
        if (target.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0) {
            counts << QStringLiteral("(SELECT COUNT(*) FROM %1 n JOIN %2 r ON r.%3 = n.%4 WHERE r.Sys_PK = ? "
                                     "AND COALESCE(n.%4, '') <> '')")
                          .arg(QLatin1String(n.namingTable), QLatin1String(n.table), QLatin1String(n.codeColumn),
                               QLatin1String(n.namingColumn));
            values << qint64(key);
        }
    if (failed)
        *failed = false;
    if (counts.isEmpty())
        return false;
    const auto used = cnn.scalar(QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")), values);
    if (failed)
        *failed = !used.has_value();
    return used && used->toLongLong() > 0;
}

} // namespace entities
