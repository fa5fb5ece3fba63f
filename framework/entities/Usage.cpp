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

bool rowInUse(db::Connection& cnn, const char* table, long long key, bool* failed)
{
    const QString target = QLatin1String(table);
    QStringList counts;
    QVariantList values;
    for (const schema::Table& t : schema::Schema::suite().tables())
        for (const schema::Column& c : t.columns())
            if (c.references && c.references->onDelete == schema::OnDelete::Restrict
                && c.references->table.compare(target, Qt::CaseInsensitive) == 0) {
                counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = ?)").arg(t.name(), c.name);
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
