#pragma once

#include "framework/widgets/GridRowSet.h"
#include "framework/widgets/LookupSource.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>

#include <QTableView>

namespace widgets {

class TouchButton;

// One grid column as a grid's owner describes it to the toolbar.
struct ColumnDefinition
{
    QString caption;
    QString fieldName;
    int editorKind = PlainEditor;  // GridEditorKind
    qint16 flag1 = 0;
    qint16 hidden = 0;             // -1: never shown
    qint16 flag2 = 0;
    int valueType = TextValue;     // GridValueType
    int size = 0;
    qint16 flag3 = 0;
    QString text;
    qint16 flag4 = 0;
    qint16 readOnly = 0;           // -1: the user cannot change the cell
};

// A look-up list: the rows offered in the look-up column (the grid column
// whose field is named as displayField) and the fields a typed code is
// resolved against.
struct LookupDefinition
{
    QString keyField;       // stored in the row
    QString codeField;      // a typed code is compared with it
    QString displayField;   // the look-up column is the grid column of this name
    QString searchFields;   // further fields, comma-separated
    std::shared_ptr<LookupSource> recordset;
    QString listFields;     // shown in the drop-down, semicolon-separated
};

struct GridToolbarSetup
{
    QList<LookupDefinition> lookups;
    QList<ColumnDefinition> columns;
    QStringList unused;
    // Captions in the order Enter moves through them; "<Nueva Fila>" goes on
    // to the first of them on the next row (a new one after the last).
    QStringList editableColumns;
    QString amountFormat;
    qint16 amountDecimals = 0;
};

// The entries the next pick-list editor offers, as the grid's owner fills
// them while the editor is prepared.
class GridListEditor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
public:
    using QObject::QObject;
    Q_INVOKABLE void Clear() { m_items.clear(); m_value = -1; }
    // At `index` (the end when out of range).
    Q_INVOKABLE void AddItem(const QString& text, int index = -1);
    int Value() const { return m_value; }
    void setValue(int index) { m_value = index; }
    const QStringList& items() const { return m_items; }
    void reset(const QStringList& items) { m_items = items; m_value = -1; }

private:
    QStringList m_items;
    int m_value = -1;
};

// The grid toolbar: set up with a table view and the description of its
// columns and look-up lists, it makes the view's row set and columns, gives
// each column the editor of its kind, resolves codes typed in a look-up's
// code column, moves Enter through the editable columns in the given order
// and on to a new row, and tells the grid's owner what happened through its
// signals. Its buttons add a row at the end and delete the current one.
//
// Its switch (BooleanSwitch), off until the owner turns it on, lets Enter
// move on to the next editable column; with it off Enter stays on the cell.
class Tablestrip : public QWidget
{
    Q_OBJECT
public:
    explicit Tablestrip(QWidget* parent = nullptr);
    ~Tablestrip() override;

    // Builds the row set and the columns; a second call starts afresh.
    void setup(QTableView* grid, const GridToolbarSetup& setup);
    GridRowSet* rows() const { return m_rows; }
    QTableView* grid() const { return m_grid; }
    const GridToolbarSetup& definition() const { return m_setup; }

    bool BooleanSwitch() const { return m_switch; }
    void setBooleanSwitch(bool on) { m_switch = on; }
    GridListEditor* ListEditor() const { return m_listEditor; }

    // The field name of the grid's focused column ("" with none).
    QString focusedColumn() const;
    void setFocusedColumn(const QString& fieldName);
    // Shows a column's presentation after the owner changed it.
    void refreshColumns();

    // A row was edited as a whole: each look-up list is left on the row's
    // look-up value, and afterEdit is raised.
    void rowEdited(int row);
    // What the toolbar does with a cell's button when its owner does not
    // take it: in a code column it opens the look-up column's list.
    void editButton(const QString& fieldName, int row);
    // The owner's first look at a cell's button; true when it took it.
    void setEditButtonHandler(std::function<bool(const QString& fieldName, int row)> handler)
    {
        m_editButtonHandler = std::move(handler);
    }

    // What the delegate calls: a person's value for a cell, and the move
    // on from it.
    void commitCell(int row, int column, const QVariant& value);
    // While afterEdit of a person's cell runs: what that cell held before
    // (an invalid value for any other cell, or at any other moment).
    QVariant valueBeforeEdit(int row, const QString& fieldName) const;
    void advanceFrom(int row, int column);
    void pressEditButton(int row, int column);
    // Before an editor opens: the list editor gets the column's items and
    // editorPreparation is raised.
    void prepareEditor(int row, int column);
    // The look-up definition whose display column, or code column, this is
    // (-1 for none).
    int lookupOfDisplayColumn(const QString& fieldName) const;
    int lookupOfCodeColumn(const QString& fieldName) const;

signals:
    void editorPreparation(int row, int column, const QString& fieldName);
    void afterEdit(int row);
    void recompute();
    // The grid's focused row moved.
    void focusedRowChanged(int oldRow, int newRow);

private:
    void addRow();
    void deleteRow();
    void resolveTyped(int row, int lookup, const QString& typed);
    void positionLookups(int row);
    // A row's look-up value picked or loaded brings its code into the code
    // column.
    void showCode(int row, int lookup);

    QPointer<QTableView> m_grid;
    GridRowSet* m_rows = nullptr;
    GridToolbarSetup m_setup;
    GridListEditor* m_listEditor;
    TouchButton* m_add;
    TouchButton* m_delete;
    bool m_switch = false;
    struct EditedCell
    {
        int row = -1;
        QString field;
        QVariant before;
    };
    std::optional<EditedCell> m_edited;
    int m_focusedColumn = -1;
    int m_lastRow = -1;
    std::function<bool(const QString&, int)> m_editButtonHandler;
};

} // namespace widgets
