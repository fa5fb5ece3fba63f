/*
 * Shows a recordset in a read-only table, with a line of column sums below it. setRecordset loads
 * the model, puts the column settings and sums back on the new fields, and moves to the first row.
 * Settings are kept by lower-case field name, not by position, so they outlive the recordset.
 * m_lastRow holds the row last announced and decides whether currentRowChanged is emitted.
 */
#include "framework/widgets/DataGrid.h"

#include "framework/widgets/TouchButton.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace widgets {

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), m_model(new RecordsetModel(this)), m_view(new QTableView(this)), m_sums(new QLabel(this))
{
    m_view->setObjectName(QStringLiteral("grid"));
    m_sums->setObjectName(QStringLiteral("lblSumas"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->setDefaultSectionSize(kTouchSize * 3 / 4);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setHighlightSections(false);
    m_sums->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sums->setTextFormat(Qt::PlainText);
    m_sums->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_sums);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = current.isValid() ? current.row() : -1;
                // A row already announced is not announced again, which also keeps clear() from
                // reporting -1 twice.
                if (row == m_lastRow)
                    return;
                m_lastRow = row;
                emit currentRowChanged(row);
            });
}

void DataGrid::setRecordset(const db::Recordset& rs)
{
    // Forgetting the last row lets row 0 of the new records be announced even when row 0 was
    // current before: the number is the same but the record is not.
    m_lastRow = -1;
    m_model->setRecordset(rs);
    applyColumns();
    updateSums();
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
}

void DataGrid::clear()
{
    m_model->clear();
    updateSums();
    // Emptying a model need not make the selection report a change, so -1 is announced here unless
    // the handler has already done it.
    if (m_lastRow != -1) {
        m_lastRow = -1;
        emit currentRowChanged(-1);
    }
}

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

void DataGrid::setColumnHidden(const QString& name, bool hidden)
{
    m_hidden.insert(name.toLower(), hidden);
    applyColumns();
}

void DataGrid::setColumnWidth(const QString& name, int pixels)
{
    m_widths.insert(name.toLower(), pixels);
    applyColumns();
}

void DataGrid::applyColumns()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString key = m_model->fieldName(c).toLower();
        // A field with no entry is shown explicitly, because the same position may have been
        // hidden for the previous recordset. A width is set just where one was asked for.
        m_view->setColumnHidden(c, m_hidden.value(key, false));
        const auto width = m_widths.constFind(key);
        if (width != m_widths.constEnd())
            m_view->setColumnWidth(c, *width);
    }
}

void DataGrid::setSumColumns(const QStringList& names, int decimals)
{
    m_sumColumns = names;
    m_sumDecimals = decimals;
    updateSums();
}

QString DataGrid::sumsText() const
{
    return m_sums->text();
}

void DataGrid::updateSums()
{
    QStringList parts;
    for (const QString& name : std::as_const(m_sumColumns)) {
        // A name the present recordset lacks is passed over but stays in m_sumColumns, so its sum
        // appears once a recordset has it.
        if (m_model->column(name) < 0)
            continue;
        const QString header = m_model->headerData(m_model->column(name), Qt::Horizontal).toString();
        // Both texts go in with one arg call, so a "%2" inside a heading is not taken for a
        // placeholder.
        parts << QStringLiteral("%1: %2").arg(header, m_model->sum(name).toString(m_sumDecimals));
    }
    m_sums->setText(parts.join(QStringLiteral("    ")));
    m_sums->setVisible(!parts.isEmpty());
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The first visible column, so a hidden key column does not hold the cursor.
    int column = 0;
    // With column 0 hidden and column 1 visible the cursor goes to column 1. The search stops at
    // the last column, so the index stays inside the model even when all are hidden.
    while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
        ++column;
    m_view->setCurrentIndex(m_model->index(row, column));
}

db::Field DataGrid::value(const QString& name) const
{
    return m_model->field(currentRow(), name);
}

} // namespace widgets
