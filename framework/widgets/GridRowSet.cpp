/*
 * Holds a table of typed cells in memory, reached by column name from code and by model index from
 * a view. Columns are set first, and append does nothing while the set is inactive. Both ways of
 * writing meet in setValue, which converts the value to the column's type; text turns a stored
 * cell back into what is shown. Beside the rows it keeps a current position and at most one
 * pending row: an appended row that is dropped if setCurrent goes elsewhere, or another append
 * comes, before post or a first value confirms it.
 */
#include "framework/widgets/GridRowSet.h"

#include "framework/widgets/YesNo.h"

#include "framework/core/TypedNumber.h"
#include "framework/core/Vb.h"

#include <QBrush>

namespace widgets {

GridRowSet::GridRowSet(QObject* parent) : QAbstractTableModel(parent) {}

void GridRowSet::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_index.clear();
    // Names match without regard to case and the first of two equal names wins: with Total and
    // total, both find the first column.
    for (int i = 0; i < m_columns.size(); ++i)
        if (!m_index.contains(m_columns[i].name.toLower()))
            m_index.insert(m_columns[i].name.toLower(), i);
    // Cells are stored by column position, so old rows cannot be kept under a new layout.
    m_rows.clear();
    m_current = -1;
    m_pending = -1;
    endResetModel();
}

// The pointer leads into m_columns and must not be kept past the next setColumns. Renaming through
// it does not touch m_index, so the column is still found by its old name.
GridColumn* GridRowSet::column(const QString& name)
{
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &m_columns[i];
}

int GridRowSet::columnIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

void GridRowSet::setActive(bool on)
{
    if (!on && !m_rows.isEmpty()) {
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }
    m_current = -1;
    m_pending = -1;
    m_active = on;
}

void GridRowSet::append()
{
    if (!m_active)
        return;
    // Done before the new row number is taken: two appends with nothing written between them leave
    // one empty row, not two.
    dropPending();
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(QList<QVariant>(m_columns.size()));
    endInsertRows();
    m_current = row;
    m_pending = row;
}

void GridRowSet::post()
{
    if (m_current == m_pending)
        m_pending = -1;
}

void GridRowSet::setCurrent(int row)
{
    if (row != m_pending && m_pending >= 0) {
        const int pending = m_pending;
        dropPending();
        // The drop moved later positions down by one. With row 2 pending as the last row,
        // setCurrent(3) becomes 2, which equals the new row count and means past the end.
        if (row > pending)
            --row;
    }
    m_current = row < 0 ? -1 : std::min(row, int(m_rows.size()));
}

void GridRowSet::dropPending()
{
    if (m_pending < 0 || m_pending >= m_rows.size()) {
        m_pending = -1;
        return;
    }
    const int row = m_pending;
    // Cleared before the removal signals go out, so a slot answering them finds no pending row.
    m_pending = -1;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // If the dropped row was the current one, the position stays on the row that takes its place,
    // or one past the end.
    if (m_current > row)
        --m_current;
    else if (m_current == row)
        m_current = std::min(row, int(m_rows.size()));
}

void GridRowSet::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (row == m_pending)
        m_pending = -1;
    else if (m_pending > row)
        --m_pending;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // When the current row goes, the next one takes its number. If it was the last, the position
    // steps back instead: removing row 2 of rows 0 to 2 gives 1.
    if (m_current > row || m_current >= m_rows.size())
        m_current = std::max(0, m_current - 1);
}

QVariant GridRowSet::value(int row, const QString& name) const
{
    const int c = columnIndex(name);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return {};
    return m_rows[row][c];
}

void GridRowSet::setValue(int row, const QString& name, const QVariant& v)
{
    const int c = columnIndex(name);
    if (row < 0 || row >= m_rows.size() || c < 0)
        return;
    m_rows[row][c] = convert(m_columns[c].valueType, v);
    // A first value confirms the appended row, even one that converts to an empty cell.
    if (row == m_pending)
        m_pending = -1;
    const QModelIndex at = index(row, c);
    emit dataChanged(at, at);
}

// Gives the form a cell is stored in, where an invalid QVariant means empty. Blank text empties a
// cell of any type but text, and a number that cannot be read becomes empty rather than 0.
QVariant GridRowSet::convert(int valueType, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() && valueType != TextValue)
        return {};
    // A text is read as a person types numbers ("0,25" and "0.25" alike).
    const auto number = [&v](bool* ok) {
        if (v.typeId() != QMetaType::QString)
            return v.toDouble(ok);
        const core::TypedNumber typed = core::readTypedNumber(v.toString());
        *ok = typed.ok();
        return *ok ? typed.toDouble() : 0.0;
    };
    bool ok = true;
    switch (valueType) {
    case WholeNumber: {
        // Rounded to the nearest whole number: 2.6 is stored as 3, not cut to 2.
        const double d = number(&ok);
        return ok ? QVariant(qint64(qRound64(d))) : QVariant();
    }
    case DecimalNumber: {
        const double d = number(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case YesNo:
        return v.toBool();
    default:
        return v.toString();
    }
}

QString GridRowSet::text(int row, const QString& name) const
{
    return text(row, columnIndex(name));
}

QString GridRowSet::text(int row, int c) const
{
    if (row < 0 || row >= m_rows.size() || c < 0 || c >= m_columns.size())
        return {};
    const GridColumn& col = m_columns[c];
    const QVariant& v = m_rows[row][c];
    // The order decides which setting wins: the display callback first, then displayFormat, then
    // decimals. With decimals 2 and neither of the others, 3.5 gives 3.50.
    if (col.display)
        return v.isValid() ? col.display(v) : QString();
    if (!v.isValid())
        return {};
    if (col.valueType == YesNo)
        return yesNoText(v.toBool());
    if (col.valueType == WholeNumber || col.valueType == DecimalNumber) {
        if (!col.displayFormat.isEmpty())
            return vb::Format(v, col.displayFormat);
        if (col.decimals >= 0)
            return QString::number(v.toDouble(), 'f', col.decimals);
        if (col.valueType == WholeNumber)
            return QString::number(v.toLongLong());
        return vb::Format(v, QStringLiteral("0.####"));
    }
    return v.toString();
}

int GridRowSet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridRowSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridRowSet::data(const QModelIndex& at, int role) const
{
    if (!at.isValid() || at.row() >= m_rows.size() || at.column() >= m_columns.size())
        return {};
    const GridColumn& col = m_columns[at.column()];
    const QVariant& v = m_rows[at.row()][at.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A yes/no cell shows its check box alone; its words come only from text().
        return col.valueType == YesNo ? QVariant() : QVariant(text(at.row(), at.column()));
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (col.valueType == YesNo)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (col.valueType == WholeNumber || col.valueType == DecimalNumber)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return col.background.isValid() ? QVariant(QBrush(col.background)) : QVariant();
    default:
        return {};
    }
}

bool GridRowSet::setData(const QModelIndex& at, const QVariant& v, int role)
{
    if (!at.isValid() || at.row() >= m_rows.size() || at.column() >= m_columns.size())
        return false;
    const GridColumn& col = m_columns[at.column()];
    if (col.readOnly)
        return false;
    QVariant value = v;
    if (role == Qt::CheckStateRole)
        value = v.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    // Set directly and not through setCurrent, which could remove a pending row in the middle of
    // the edit.
    m_current = at.row();
    setValue(at.row(), col.name, value);
    // Sent once the value is stored; a setValue called by code sends dataChanged without it.
    emit cellEdited(at.row(), at.column());
    return true;
}

Qt::ItemFlags GridRowSet::flags(const QModelIndex& at) const
{
    if (!at.isValid() || at.column() >= m_columns.size())
        return Qt::NoItemFlags;
    const GridColumn& col = m_columns[at.column()];
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A yes/no cell is checkable instead of editable, so its change reaches setData under
    // CheckStateRole, with no text editor opened.
    if (!col.readOnly)
        f |= col.valueType == YesNo ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant GridRowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_columns.size() ? QVariant(m_columns[section].caption) : QVariant();
    // Row headers count from 1, while row numbers in code count from 0.
    return section + 1;
}

} // namespace widgets
