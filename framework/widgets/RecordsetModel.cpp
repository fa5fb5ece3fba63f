/*
 * Copies the fields of a recordset into lists and serves them to Qt views as texts, alignments and
 * headers. Names, types and rows are replaced together inside a model reset, so a view does not
 * see them half changed. Formatters, headers and alignments are kept apart under the lower-case
 * column name and can therefore be set before or after the rows. Display passes through text(),
 * which puts a column's formatter before the rules for its type.
 */
#include "framework/widgets/RecordsetModel.h"

#include "framework/widgets/YesNo.h"

namespace widgets {

namespace {

bool isNumberType(int type)
{
    switch (type) {
    case db::adInteger: case db::adDouble: case db::adCurrency: case db::adBigInt:
        return true;
    default:
        return false;
    }
}

bool isDateType(int type)
{
    return type == db::adDate || type == db::adDBTimeStamp;
}

// field() returns a reference, so a cell out of range needs an object that outlives the call; this
// one serves them all.
const db::Field& emptyField()
{
    static const db::Field empty;
    return empty;
}

} // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(const db::Recordset& source)
{
    beginResetModel();
    m_names.clear();
    m_types.clear();
    m_rows.clear();
    // The walk below moves the recordset, which the const source does not allow.
    db::Recordset rs = source;
    for (int c = 0; c < rs.FieldCount(); ++c)
        m_names.append(rs.FieldName(c));
    // The types are read from the first row. Without rows m_types stays empty but the names are
    // kept, so an empty result still shows its headers.
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        for (int c = 0; c < rs.FieldCount(); ++c)
            m_types.append(rs.field(c).Type());
        for (; !rs.eof(); rs.MoveNext()) {
            QList<db::Field> row;
            row.reserve(m_names.size());
            // Each row gets exactly one field per name, which lets field() and sum() index it with
            // a column checked against m_names alone.
            for (int c = 0; c < m_names.size(); ++c)
                row.append(rs.field(c));
            m_rows.append(row);
        }
    }
    endResetModel();
}

void RecordsetModel::clear()
{
    beginResetModel();
    m_names.clear();
    m_types.clear();
    m_rows.clear();
    endResetModel();
}

int RecordsetModel::column(const QString& name) const
{
    for (int c = 0; c < m_names.size(); ++c)
        if (m_names[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString RecordsetModel::fieldName(int column) const
{
    return m_names.value(column);
}

const db::Field& RecordsetModel::field(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_names.size())
        return emptyField();
    return m_rows[row][column];
}

db::Field RecordsetModel::field(int row, const QString& name) const
{
    return field(row, column(name));
}

void RecordsetModel::setFormatter(const QString& name, Formatter formatter)
{
    m_formatters.insert(name.toLower(), std::move(formatter));
}

void RecordsetModel::setHeader(const QString& name, const QString& header)
{
    m_headers.insert(name.toLower(), header);
}

void RecordsetModel::setAlignment(const QString& name, Qt::Alignment alignment)
{
    m_alignments.insert(name.toLower(), alignment);
}

Currency RecordsetModel::sum(const QString& name) const
{
    const int c = column(name);
    Currency total;
    // An unknown column gives the total as it was constructed, the same as a recordset without
    // rows.
    if (c < 0)
        return total;
    for (const QList<db::Field>& row : m_rows)
        total += row[c].asCurrency();
    return total;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a cell has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows.size();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

QString RecordsetModel::text(int row, int column) const
{
    const db::Field& f = field(row, column);
    // Tested before the formatters, so a formatter is not called for a null field.
    if (f.isNull())
        return {};
    const auto formatter = m_formatters.constFind(m_names.value(column).toLower());
    if (formatter != m_formatters.constEnd())
        return (*formatter)(f);
    if (f.Type() == db::adBoolean)
        return yesNoText(f.asBool());
    if (isDateType(f.Type())) {
        const QDateTime when = f.asDateTime();
        // A time of exactly midnight is left out: 5 March 2024 at 00:00 reads "05/03/2024", at
        // 14:30 "05/03/2024 14:30". An invalid date falls through to the field's own text.
        if (when.isValid())
            return when.toString(when.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                              : QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    return f.asString();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_names.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        // An alignment set for the column wins over the one its type would give.
        const auto a = m_alignments.constFind(m_names[index.column()].toLower());
        if (a != m_alignments.constEnd())
            return QVariant::fromValue(*a);
        if (isNumberType(m_types.value(index.column())))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 for the reader, so section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString name = m_names.value(section);
    // Without a header of its own the column shows the field name in its original case.
    return m_headers.value(name.toLower(), name);
}

} // namespace widgets
