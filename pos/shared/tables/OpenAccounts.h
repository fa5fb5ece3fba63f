#pragma once

#include "framework/db/Recordset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

namespace pos::tableservice {

// A key of a row or a tag; 0 for Null or empty.
qint64 claveDe(const QVariant& value);

// The open accounts the table screen loaded for its plan, kept until the
// next load: their rows in the order read, and each row by its sale key
// (the first column), since a plan of many tables looks every one up.
class CuentasAbiertas
{
public:
    // The rows of a load take the place of the last ones.
    void guardar(db::Recordset rows);
    // Nothing loaded (the screen was unloaded).
    void limpiar();
    bool cargadas() const { return m_filas.has_value(); }
    // The rows, positioned before the first (empty when nothing is loaded).
    db::Recordset filas() const;
    // A column of the account with that key by the column's name; invalid
    // for an unknown account or column, or nothing loaded.
    QVariant campo(qint64 saleKey, const QString& column) const;
    // The account names (their tables) in the order read.
    QStringList nombres() const;

private:
    std::optional<db::Recordset> m_filas;
    QHash<qint64, QVariantList> m_porClave;
};

} // namespace pos::tableservice
