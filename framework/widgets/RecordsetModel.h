#pragma once

#include "framework/db/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <functional>

namespace widgets {

// A read-only table model over the rows of a recordset: one column per
// field, headed by the field's name, rows in the recordset's order. The
// rows are copied when the recordset is set, so the model does not follow
// later moves of the recordset.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The text a cell shows, from its field.
    using Formatter = std::function<QString(const db::Field&)>;

    explicit RecordsetModel(QObject* parent = nullptr);

    void setRecordset(const db::Recordset& rs);
    void clear();

    // Column index by field name (case-insensitive), -1 when unknown.
    int column(const QString& name) const;
    QString fieldName(int column) const;
    const db::Field& field(int row, int column) const;
    db::Field field(int row, const QString& name) const;

    // How one column's cells read (kept across setRecordset); otherwise
    // dates show as dd/MM/yyyy HH:mm, numbers right-aligned as they are.
    void setFormatter(const QString& name, Formatter formatter);
    void setHeader(const QString& name, const QString& header);
    void setAlignment(const QString& name, Qt::Alignment alignment);

    // The sum of a column's values as money (exact, four decimals).
    Currency sum(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString text(int row, int column) const;

private:
    QStringList m_names;
    QList<int> m_types;
    QList<QList<db::Field>> m_rows;
    QHash<QString, Formatter> m_formatters;   // by lower-case name
    QHash<QString, QString> m_headers;
    QHash<QString, Qt::Alignment> m_alignments;
};

} // namespace widgets
