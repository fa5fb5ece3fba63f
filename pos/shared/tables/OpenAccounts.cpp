/*
 * Keeps the last loaded accounts twice: as the recordset, for reading in order, and as a hash on
 * the first column, for quick lookups by sale. Both are replaced or cleared together, and column
 * positions found in the recordset are applied to the hashed rows.
 */
#include "pos/shared/tables/OpenAccounts.h"

#include "pos/shared/tables/TableServiceState.h"

#include "framework/core/Vb.h"

#include <utility>

namespace pos::tableservice {

qint64 claveDe(const QVariant& value)
{
    return vb::IsNull(value) || vb::IsEmpty(value) ? 0 : value.toLongLong();
}

void CuentasAbiertas::guardar(db::Recordset rows)
{
    m_porClave.clear();
    const QList<QVariantList> all = rows.GetRows();
    // The hash is filled before the recordset is moved away. If a key repeats, its last row wins.
    for (const QVariantList& row : all)
        if (!row.isEmpty())
            m_porClave.insert(claveDe(row.first()), row);
    m_filas = std::move(rows);
}

void CuentasAbiertas::limpiar()
{
    m_filas.reset();
    m_porClave.clear();
}

db::Recordset CuentasAbiertas::filas() const
{
    db::Recordset rows = m_filas.value_or(db::Recordset());
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
    return rows;
}

QVariant CuentasAbiertas::campo(qint64 saleKey, const QString& column) const
{
    if (!m_filas || column.isEmpty())
        return {};
    const int index = m_filas->FieldIndex(column);
    // An unknown column stops here, before the hash is searched.
    if (index < 0)
        return {};
    const auto row = m_porClave.constFind(saleKey);
    return row == m_porClave.cend() ? QVariant() : row->value(index);
}

QStringList CuentasAbiertas::nombres() const
{
    QStringList names;
    if (!m_filas)
        return names;
    const int index = m_filas->FieldIndex(NombreColumnaCuenta(ColMesa));
    for (const QVariantList& row : m_filas->GetRows())
        names << row.value(index).toString();
    return names;
}

} // namespace pos::tableservice
