#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace widgets {

// What a grid cell holds.
enum GridValueType { WholeNumber = 1, DecimalNumber = 2, TextValue = 3, YesNo = 4 };

// The editor a grid column gives its cells.
enum GridEditorKind {
    PlainEditor = 1,
    ButtonEditor = 3,   // text with a button beside it
    CheckEditor = 5,
    NumberEditor = 6,
    PickListEditor = 7,
    LookupEditor = 11,  // drop-down of a look-up list; the cell holds the key
    CurrencyEditor = 12,
};

// One field of the row set and how its column shows.
struct GridColumn
{
    QString name;
    QString caption;
    int valueType = TextValue;
    int kind = PlainEditor;
    int size = 0;
    bool hidden = false;
    bool readOnly = false;
    int decimals = -1;            // numbers: -1 shows them as they are
    QString displayFormat;        // amounts: "#,##0.00" style; empty: decimals
    QColor background;            // invalid: the view's own
    int width = 0;                // pixels; 0 the view's default
    QStringList items;            // a pick list's entries
    // The text of a cell whose value is a key (look-up columns).
    std::function<QString(const QVariant&)> display;
};

// The in-memory rows a grid edits: named fields (found without regard to
// case), rows appended, edited and posted, a current row moved through from
// the first to the end, as the grids' callers are used to. An empty cell
// holds an invalid QVariant.
//
// A row appended and not yet changed nor posted is dropped as soon as
// another row becomes current, so "append, then move to the first row"
// leaves the count as it was.
class GridRowSet : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridRowSet(QObject* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    GridColumn* column(const QString& name);
    int columnIndex(const QString& name) const;  // -1 when unknown

    // Off empties the rows; a row set that is off refuses rows.
    void setActive(bool on);
    bool isActive() const { return m_active; }

    // Appends a blank row and makes it current.
    void append();
    void edit() {}
    // Keeps the current row (also a blank one).
    void post();
    void moveFirst() { setCurrent(0); }
    void moveNext() { setCurrent(m_current + 1); }
    bool eof() const { return m_current < 0 || m_current >= m_rows.size(); }
    int current() const { return m_current; }
    // Any row (rowCount() is after the last): a pending row left is dropped.
    void setCurrent(int row);
    int count() const { return int(m_rows.size()); }
    void removeRow(int row);

    // Of the current row; an unknown name reads as empty and writes nothing.
    QVariant value(const QString& name) const { return value(m_current, name); }
    void setValue(const QString& name, const QVariant& v) { setValue(m_current, name, v); }
    QVariant value(int row, const QString& name) const;
    void setValue(int row, const QString& name, const QVariant& v);

    // The text a cell shows.
    QString text(int row, const QString& name) const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A typed value of a column's kind from what a person typed or picked;
    // an empty text is an empty cell.
    static QVariant convert(int valueType, const QVariant& v);

signals:
    // A person changed a cell through the view (not a write of the code).
    void cellEdited(int row, int column);

private:
    void dropPending();

    QList<GridColumn> m_columns;
    QHash<QString, int> m_index;  // lower-case name
    QList<QList<QVariant>> m_rows;
    int m_current = -1;
    int m_pending = -1;  // the appended row not yet changed nor posted
    bool m_active = true;
};

} // namespace widgets
