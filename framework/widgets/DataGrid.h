#pragma once

#include "framework/widgets/RecordsetModel.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QTableView;

namespace widgets {

// A read-only grid over a recordset: whole rows are selected, one at a
// time; columns can be hidden and sized by field name; chosen columns are
// summed in a line under the grid.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setRecordset(const db::Recordset& rs);
    void clear();

    RecordsetModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    int rowCount() const;

    // By field name; applied now and kept for the next recordset.
    void setColumnHidden(const QString& name, bool hidden = true);
    void setColumnWidth(const QString& name, int pixels);

    // Columns whose sum shows under the grid ("Total: 1,234.50"), with this
    // many decimals; none hides the line.
    void setSumColumns(const QStringList& names, int decimals = 2);
    QString sumsText() const;

    // -1 with no rows.
    int currentRow() const;
    void setCurrentRow(int row);
    db::Field value(const QString& name) const;  // of the current row

signals:
    // After every change of the current row, also to -1 when emptied.
    void currentRowChanged(int row);

private:
    void applyColumns();
    void updateSums();

    RecordsetModel* m_model;
    QTableView* m_view;
    QLabel* m_sums;
    QHash<QString, bool> m_hidden;  // by lower-case name
    QHash<QString, int> m_widths;
    QStringList m_sumColumns;
    int m_sumDecimals = 2;
    int m_lastRow = -1;
};

} // namespace widgets
