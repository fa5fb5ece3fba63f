#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

namespace contactdeck {

// One row of a desk list as the lists of the contact desk keep it: its key
// ("K12", "PK8"), the text of its first column and the texts of the others
// (sub-items from 1), the colour and weight of its text, its check mark and
// a tag the detail pane shows.
struct DeskRow
{
    QString key;
    QString text;
    QStringList subItems;
    QColor foreColor = Qt::black;
    bool bold = false;
    bool checked = false;
    QString tag;
    // The row's small icon and the report icons of its cells (images of
    // deskImage, 0: none), and cells whose text has a colour of its own.
    int icon = 0;
    QMap<int, int> cellIcons;
    QMap<int, QColor> cellColors;

    // The text of column `column` (0 the row text), "" past the last.
    QString column(int column) const;
};

// The desk lists' pictures by image number: 1 a prospect, 2 its address
// checked, 3 contacted, 4 both; 5 a date gone by, 6 a date to come (the
// project list shows 1 to 4 for the project temperatures, 5 for a lost
// one). Any other number has no picture.
QIcon deskImage(int image);

// The rows of a desk list, in the order they were added or sorted, with
// their column captions; check marks when the list shows check boxes.
class DeskListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DeskListModel(QObject* parent = nullptr);

    void setColumns(const QStringList& captions);
    QStringList columns() const { return m_captions; }

    void clear();
    // The new row's position.
    int addRow(DeskRow row);
    const DeskRow& row(int row) const { return m_rows.at(row); }
    int count() const { return int(m_rows.size()); }
    // The row with exactly that key, -1 when none has it.
    int findKey(const QString& key) const;

    void setCheckable(bool on);
    bool checkable() const { return m_checkable; }
    void setChecked(int row, bool checked);
    // Puts a changed copy of a row in its place (its key and position
    // stay); a row that is not there changes nothing.
    void replaceRow(int row, DeskRow changed);

    // Sorts the rows by the texts they show in that column, without regard
    // to case (the order of rows that read alike is kept).
    void sortBy(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A person set or cleared a row's check mark.
    void checkChanged(int row, bool checked);

private:
    QStringList m_captions;
    QList<DeskRow> m_rows;
    bool m_checkable = false;
};

// A report-style list of the desk over its model: whole rows are selected,
// one at a time; a touch on a row or Enter reports it, a double touch too.
// The prospect list sorts itself on a header touch (the same column again
// turns the order round); the other lists keep the order they were filled
// in.
class DeskList : public QTreeView
{
    Q_OBJECT
public:
    explicit DeskList(QWidget* parent = nullptr);

    DeskListModel* rows() const { return m_model; }
    // The captions and widths (twips) of the columns. Every column shown
    // lies in view with its header read whole: where the list is narrower
    // than the columns, they narrow to their headers, and those that still
    // do not fit are left out from the last one back (a wider screen shows
    // them).
    void setColumns(const QStringList& captions, const QList<int>& twips);
    int count() const { return m_model->count(); }

    // The selected row (-1 when none) and the choice of one (-1: none).
    int selectedRow() const;
    void selectRow(int row);
    // The selected row's key, "" when none.
    QString selectedKey() const;

    void setSortedByHeader(bool on);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // A touch on that column's header: the same column reverses the order,
    // another sorts by it ascending.
    void headerClicked(int column);

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);

private:
    void fitColumns();

    DeskListModel* m_model;
    QList<int> m_wanted;   // each column's width, in pixels
    QList<int> m_headers;  // the width its header reads whole in
    QList<int> m_content;  // the width its widest text of the first rows reads whole in
    // Widens the content widths for the rows first..last among the first
    // ones, then fits the columns again when one grew.
    void measureRows(int first, int last);
    bool m_sortedByHeader = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace contactdeck
