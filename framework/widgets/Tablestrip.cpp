/*
 * Runs an editable grid: buttons that add and delete rows, the cell editors, the step from cell to
 * cell, and look-up columns that show a text for a key. setup() builds the columns and wires the
 * view. After that the delegate calls prepareEditor() before it makes an editor and commitCell()
 * with the result, which stores the value, fills the paired look-up cell, posts the row and emits
 * afterEdit. The look-up sources' current rows are shared state, so they are moved to the edited
 * row before other code reads them.
 */
#include "framework/widgets/Tablestrip.h"

#include "framework/widgets/TouchButton.h"

#include "framework/core/TypedNumber.h"
#include "framework/ui/MessageService.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace widgets {

namespace {

// Stands in editableColumns in place of a caption and sends advanceFrom() to the next row.
constexpr char kNewRow[] = "<Nueva Fila>";
constexpr int kPage = 50;

// The rows of a look-up list for a drop-down, read a page at a time as the
// list is scrolled down.
class LookupListModel : public QAbstractListModel
{
public:
    LookupListModel(std::shared_ptr<LookupSource> source, QString keyField, QStringList listFields,
                    QObject* parent)
        : QAbstractListModel(parent), m_source(std::move(source)), m_keyField(std::move(keyField)),
          m_listFields(std::move(listFields))
    {
        // Reads the first page at once, so the list has rows before a view asks for more.
        fetchMore({});
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_keys.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_keys.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_texts[index.row()];
        if (role == Qt::UserRole)
            return m_keys[index.row()];
        return {};
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && m_source && !m_atEnd;
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || !m_source)
            return;
        db::Recordset rs = m_source->page(int(m_keys.size()), kPage);
        // A short page is the last one: 120 rows come as 50, 50 and 20. With exactly 100 rows a
        // third, empty page shows the end.
        m_atEnd = rs.RecordCount() < kPage;
        QList<QVariant> keys;
        QStringList texts;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            keys << rs.value(m_keyField);
            QStringList parts;
            for (const QString& f : m_listFields)
                parts << rs.field(f).asString();
            texts << parts.join(QStringLiteral(" · "));
        }
        // An empty page must not be announced, since beginInsertRows needs a last row that is not
        // before the first.
        if (keys.isEmpty())
            return;
        // The page is collected first because the range has to be known here: with 50 rows held
        // and 20 read it is 50 to 69.
        beginInsertRows({}, int(m_keys.size()), int(m_keys.size() + keys.size() - 1));
        m_keys << keys;
        m_texts << texts;
        endInsertRows();
    }
    // The row of a key, reading further pages until it is found.
    int rowOf(const QVariant& key)
    {
        for (;;) {
            // Keys are compared as text, so a number 7 in the cell finds a "7" from the database.
            // A key that is not in the list makes this read every page to the end.
            for (int i = 0; i < m_keys.size(); ++i)
                if (m_keys[i].toString() == key.toString())
                    return i;
            if (!canFetchMore({}))
                return -1;
            const qsizetype before = m_keys.size();
            fetchMore({});
            // A fetch that added nothing ends the search, as happens when the row count is a
            // multiple of the page size.
            if (m_keys.size() == before)
                return -1;
        }
    }

private:
    std::shared_ptr<LookupSource> m_source;
    QString m_keyField;
    QStringList m_listFields;
    QList<QVariant> m_keys;
    QStringList m_texts;
    bool m_atEnd = false;
};

// A text with a button beside it.
class ButtonCell : public QWidget
{
public:
    explicit ButtonCell(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtCelda"));
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("cmdCelda"));
        button->setText(QStringLiteral("…"));
        button->setMinimumSize(kTouchSize, kTouchSize);
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        // The view gives the focus to the editor it was handed, which is this widget; the proxy
        // passes it on to the text.
        setFocusProxy(edit);
    }
    QLineEdit* edit;
    QToolButton* button;
};

// Ties the view's editors to the strip: it makes an editor by the column's kind, fills it, and
// hands what was entered to commitCell(). It also takes Enter and Tab away from the view, so that
// the strip decides which cell comes next.
class Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(Tablestrip* strip) : QStyledItemDelegate(strip), m_strip(strip) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        GridRowSet* rows = m_strip->rows();
        if (!rows || index.column() >= rows->columns().size())
            return nullptr;
        // Must come first: it resets the list editor's items and emits editorPreparation, whose
        // receivers may fill them. The column is read only afterwards, so it shows what those
        // receivers left.
        m_strip->prepareEditor(index.row(), index.column());
        const GridColumn& col = rows->columns()[index.column()];
        QWidget* editor = nullptr;
        switch (col.kind) {
        case ButtonEditor: {
            auto* cell = new ButtonCell(parent);
            const int row = index.row();
            const int column = index.column();
            QObject::connect(cell->button, &QToolButton::clicked, m_strip,
                             [strip = m_strip, row, column] { strip->pressEditButton(row, column); });
            // The view installs the delegate's filter on the editor it gets, here the ButtonCell,
            // but keys arrive at the text inside, so that needs the filter too.
            cell->edit->installEventFilter(const_cast<Delegate*>(this));
            editor = cell;
            break;
        }
        case PickListEditor: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(m_strip->ListEditor()->items());
            editor = combo;
            break;
        }
        case LookupEditor: {
            const int lookup = m_strip->lookupOfDisplayColumn(col.name);
            auto* combo = new QComboBox(parent);
            // A column that no look-up names as its display field gets an empty drop-down.
            if (lookup >= 0) {
                const LookupDefinition& def = m_strip->definition().lookups[lookup];
                // Each editor reads its own list, owned by the combo and gone with it.
                // "Codigo;Nombre" as list fields gives entries such as "A1 · Tornillo".
                combo->setModel(new LookupListModel(def.recordset, def.keyField,
                                                    def.listFields.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                                                    combo));
            }
            editor = combo;
            break;
        }
        default: {
            auto* line = new QLineEdit(parent);
            if (col.kind == NumberEditor || col.kind == CurrencyEditor) {
                // Only a coarse filter on the characters: "1,2,3" passes here, and commitCell()
                // decides whether the text is a number.
                const QString pattern = col.valueType == WholeNumber ? QStringLiteral("-?[0-9]*")
                                                                     : QStringLiteral("-?[0-9.,]*");
                line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
            }
            editor = line;
            break;
        }
        }
        editor->setObjectName(QStringLiteral("edt") + col.name);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        // ButtonCell and LookupListModel carry no Q_OBJECT macro, so qobject_cast cannot tell them
        // apart and dynamic_cast is used.
        if (auto* cell = dynamic_cast<ButtonCell*>(editor)) {
            cell->edit->setText(v.toString());
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->isEditable()) {
                const int chosen = m_strip->ListEditor()->Value();
                // The list editor's choice counts only for an empty cell and an entry that exists;
                // otherwise the cell's own text is shown.
                if (chosen >= 0 && chosen < combo->count() && !v.isValid())
                    combo->setCurrentIndex(chosen);
                else
                    combo->setCurrentText(v.toString());
            } else if (auto* list = dynamic_cast<LookupListModel*>(combo->model())) {
                // rowOf() may read further pages, so that a key far down the list is still
                // selected; -1 selects nothing.
                combo->setCurrentIndex(v.isValid() ? list->rowOf(v) : -1);
            }
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const GridRowSet* rows = m_strip->rows();
            const GridColumn& col = rows->columns()[index.column()];
            if (col.valueType == WholeNumber || col.valueType == DecimalNumber)
                line->setText(v.isValid() ? QString::number(v.toDouble(), 'g', 15) : QString());
            else
                line->setText(v.toString());
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QVariant value;
        if (auto* cell = dynamic_cast<ButtonCell*>(editor)) {
            value = cell->edit->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->isEditable())
                value = combo->currentText();
            else if (combo->currentIndex() >= 0)
                value = combo->currentData(Qt::UserRole);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            value = line->text();
        }
        // The model passed in is left aside, because a commit also has to resolve look-ups, post
        // the row and emit afterEdit.
        m_strip->commitCell(index.row(), index.column(), value);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        QRect r = option.rect;
        // The button takes at least kTouchSize, so in a narrow column the editor is made wider
        // than its cell to leave as much again for the text.
        if (dynamic_cast<ButtonCell*>(editor))
            r.setWidth(std::max(r.width(), kTouchSize * 2));
        editor->setGeometry(r);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The text of a cell with a button is not the editor itself: only
        // its keys are looked at.
        auto* widget = qobject_cast<QWidget*>(object);
        const bool insideCell = widget && dynamic_cast<ButtonCell*>(widget->parentWidget());
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
                QWidget* editor = qobject_cast<QWidget*>(object);
                // Climbs from the text to its ButtonCell, since commitData and closeEditor must
                // name the widget that createEditor() returned.
                while (editor && editor->parentWidget() && dynamic_cast<ButtonCell*>(editor->parentWidget()))
                    editor = editor->parentWidget();
                QTableView* view = m_strip->grid();
                if (editor && view) {
                    // Read before the commit, whose receivers may move the current cell; the next
                    // step has to start from the cell just edited.
                    const QModelIndex at = view->currentIndex();
                    // The value is stored before the editor closes, and only then does the strip
                    // move on. Returning true keeps the key from being handled a second time.
                    emit commitData(editor);
                    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                    if (at.isValid())
                        m_strip->advanceFrom(at.row(), at.column());
                    return true;
                }
            }
        }
        // The base filter would take the inner text for the editor itself and, for one, commit and
        // close it on loss of focus. So Escape is handled here, closing without a commit, and
        // other events go on to the text.
        if (insideCell) {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                emit closeEditor(widget->parentWidget(), QAbstractItemDelegate::RevertModelCache);
            return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    Tablestrip* m_strip;
};

} // namespace

void GridListEditor::AddItem(const QString& text, int index)
{
    // With three entries, 0 to 2 insert before that entry; -1, 3 and beyond append.
    if (index < 0 || index >= m_items.size())
        m_items.append(text);
    else
        m_items.insert(index, text);
}

Tablestrip::Tablestrip(QWidget* parent) : QWidget(parent), m_listEditor(new GridListEditor(this))
{
    setObjectName(QStringLiteral("Tablestrip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    m_add = new TouchButton(QStringLiteral("Nueva fila"), this);
    m_add->setObjectName(QStringLiteral("cmdNuevaFila"));
    m_delete = new TouchButton(QStringLiteral("Borrar fila"), this);
    m_delete->setObjectName(QStringLiteral("cmdBorrarFila"));
    for (TouchButton* b : {m_add, m_delete}) {
        b->setMinimumSize(kTouchSize * 3, kTouchSize);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    // The 8 is the layout's margin of 4 above and 4 below, which leaves the buttons their full
    // height.
    setFixedHeight(kTouchSize + 8);
    connect(m_add, &QPushButton::clicked, this, &Tablestrip::addRow);
    connect(m_delete, &QPushButton::clicked, this, &Tablestrip::deleteRow);
}

Tablestrip::~Tablestrip() = default;

void Tablestrip::setup(QTableView* grid, const GridToolbarSetup& setup)
{
    m_grid = grid;
    m_setup = setup;
    // The row set is made once and kept, so a later setup changes its columns and a pointer from
    // rows() stays good.
    if (!m_rows)
        m_rows = new GridRowSet(this);
    QList<GridColumn> columns;
    for (const ColumnDefinition& def : setup.columns) {
        // Definitions without a field are skipped, so column numbers count the kept columns and
        // can differ from positions in setup.columns.
        if (def.fieldName.isEmpty())
            continue;
        GridColumn col;
        col.name = def.fieldName;
        col.caption = def.caption;
        col.valueType = def.valueType;
        col.kind = def.editorKind;
        col.size = def.size;
        col.hidden = def.hidden != 0;
        col.readOnly = def.readOnly != 0;
        if (def.editorKind == CurrencyEditor) {
            col.displayFormat = setup.amountFormat;
            // The fixed number of decimals serves only when no amount format is given; an
            // amountDecimals of 0 then means 2.
            if (col.displayFormat.isEmpty())
                col.decimals = setup.amountDecimals > 0 ? setup.amountDecimals : 2;
        }
        columns << col;
    }
    m_rows->setColumns(columns);
    for (int i = 0; i < m_setup.lookups.size(); ++i) {
        const LookupDefinition def = m_setup.lookups[i];
        if (GridColumn* col = m_rows->column(def.displayField); col && def.recordset) {
            std::shared_ptr<LookupSource> source = def.recordset;
            // The function holds its own copy of the definition and a share of the source, so it
            // does not depend on m_setup, which a later setup replaces. The cell keeps the key,
            // and this turns it into text.
            col->display = [source, def](const QVariant& key) {
                return source->display(def.keyField, def.displayField, key);
            };
        }
    }
    if (!grid)
        return;
    grid->setModel(m_rows);
    grid->setItemDelegate(new Delegate(this));
    grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                          | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(kTouchSize);
    grid->verticalHeader()->setMinimumWidth(kTouchSize);
    // Has to follow setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (!now.isValid())
                    return;
                m_focusedColumn = now.column();
                // Moves within a row only note the column. m_lastRow is updated before
                // setCurrent() and the signal, so a move that either sets off is compared with the
                // new row.
                if (now.row() != m_lastRow) {
                    const int old = m_lastRow;
                    m_lastRow = now.row();
                    m_rows->setCurrent(now.row());
                    emit focusedRowChanged(old, now.row());
                }
            });
    refreshColumns();
}

void Tablestrip::refreshColumns()
{
    if (!m_grid || !m_rows)
        return;
    const QFontMetrics metrics(m_grid->horizontalHeader()->font());
    for (int i = 0; i < m_rows->columns().size(); ++i) {
        const GridColumn& col = m_rows->columns()[i];
        m_grid->setColumnHidden(i, col.hidden);
        const int fit = metrics.horizontalAdvance(col.caption) + 24;
        // The wider of two widths is used: a caption of 100 pixels needs 124, which beats the
        // default 90 but not a set width of 200.
        m_grid->setColumnWidth(i, std::max(col.width > 0 ? col.width : 90, fit));
    }
    m_grid->viewport()->update();
}

QString Tablestrip::focusedColumn() const
{
    // The remembered index may be -1 after an unknown name, or lie past the end once a setup has
    // brought fewer columns.
    if (!m_rows || m_focusedColumn < 0 || m_focusedColumn >= m_rows->columns().size())
        return {};
    return m_rows->columns()[m_focusedColumn].name;
}

void Tablestrip::setFocusedColumn(const QString& fieldName)
{
    if (m_rows)
        m_focusedColumn = m_rows->columnIndex(fieldName);
}

int Tablestrip::lookupOfDisplayColumn(const QString& fieldName) const
{
    // The first look-up that names the field wins; one without a display field is passed over, so
    // an empty name finds nothing.
    for (int i = 0; i < m_setup.lookups.size(); ++i)
        if (!m_setup.lookups[i].displayField.isEmpty()
            && m_setup.lookups[i].displayField.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Tablestrip::lookupOfCodeColumn(const QString& fieldName) const
{
    for (int i = 0; i < m_setup.lookups.size(); ++i) {
        const LookupDefinition& def = m_setup.lookups[i];
        // A code field that is the key itself is resolved by the drop-down.
        if (!def.codeField.isEmpty() && def.codeField.compare(def.keyField, Qt::CaseInsensitive) != 0
            && def.codeField.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Tablestrip::prepareEditor(int row, int column)
{
    if (!m_rows || column < 0 || column >= m_rows->columns().size())
        return;
    // The order matters to the receivers of the signal: the row is current, each look-up stands on
    // the row's record, and the list editor has already been reset, so items they add are still
    // there when the delegate reads them.
    m_rows->setCurrent(row);
    m_focusedColumn = column;
    positionLookups(row);
    m_listEditor->reset(m_rows->columns()[column].items);
    emit editorPreparation(row, column, m_rows->columns()[column].name);
}

void Tablestrip::commitCell(int row, int column, const QVariant& value)
{
    if (!m_rows || column < 0 || column >= m_rows->columns().size() || row < 0 || row >= m_rows->count())
        return;
    const GridColumn col = m_rows->columns()[column];
    m_rows->setCurrent(row);
    m_focusedColumn = column;
    // Only typed text is checked. An empty text passes and goes on to the row set.
    if ((col.valueType == WholeNumber || col.valueType == DecimalNumber) && value.typeId() == QMetaType::QString) {
        // What cannot be read as a number is refused, and the cell keeps
        // what it held.
        const core::TypedNumber typed = core::readTypedNumber(value.toString());
        if (!typed.empty && !typed.ok()) {
            ui::msgBox(this, typed.error, ui::Icon::Warning);
            return;
        }
    }
    // Taken before anything is written, so that valueBeforeEdit() can answer while afterEdit runs;
    // it is dropped right after the signal.
    m_edited = EditedCell{row, col.name, m_rows->value(row, col.name)};
    // A typed code is not stored as it stands, since resolveTyped() writes the code of the row it
    // finds. Any other value is stored first, then the look-ups are moved to it, and only then can
    // showCode() copy the code that belongs to a newly chosen key.
    if (const int lookup = lookupOfCodeColumn(col.name); lookup >= 0) {
        resolveTyped(row, lookup, value.toString());
    } else {
        m_rows->setValue(row, col.name, value);
        positionLookups(row);
        if (const int shown = lookupOfDisplayColumn(col.name); shown >= 0)
            showCode(row, shown);
    }
    // Keeps the row even if the edit left it blank; an unposted new row would be dropped when
    // another becomes current.
    m_rows->post();
    emit afterEdit(row);
    m_edited.reset();
}

QVariant Tablestrip::valueBeforeEdit(int row, const QString& fieldName) const
{
    // Outside a commit, or for another cell, the answer is an invalid value, the same as for a
    // cell that was empty.
    if (!m_edited || m_edited->row != row || m_edited->field.compare(fieldName, Qt::CaseInsensitive) != 0)
        return {};
    return m_edited->before;
}

void Tablestrip::resolveTyped(int row, int lookup, const QString& typed)
{
    LookupDefinition& def = m_setup.lookups[lookup];
    const QStringList further = def.searchFields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (def.recordset && def.recordset->resolve(typed, def.codeField, further)) {
        // Both cells are filled from the row found: if "750" matches a further search field of the
        // row with code "A1" and key 7, the code cell gets "A1" and the display cell 7.
        m_rows->setValue(row, def.codeField, def.recordset->current().value(def.codeField));
        if (!def.displayField.isEmpty())
            m_rows->setValue(row, def.displayField, def.recordset->current().value(def.keyField));
    } else {
        // Both cells are emptied, so that a code that was not found does not leave the earlier key
        // beside it.
        m_rows->setValue(row, def.codeField, {});
        if (!def.displayField.isEmpty())
            m_rows->setValue(row, def.displayField, {});
    }
}

void Tablestrip::positionLookups(int row)
{
    // An empty or unknown key leaves the source without a current row, so no record of the row
    // edited before remains.
    for (LookupDefinition& def : m_setup.lookups)
        if (def.recordset && !def.displayField.isEmpty())
            def.recordset->moveToKey(def.keyField, m_rows->value(row, def.displayField));
}

void Tablestrip::showCode(int row, int lookup)
{
    const LookupDefinition& def = m_setup.lookups[lookup];
    // The comparison holds only when this look-up is the one that owns the code column. It fails
    // for a code field that is empty, is the key itself, or is claimed by an earlier look-up.
    if (def.recordset && def.recordset->hasCurrent() && lookupOfCodeColumn(def.codeField) == lookup
        && m_rows->columnIndex(def.codeField) >= 0)
        m_rows->setValue(row, def.codeField, def.recordset->current().value(def.codeField));
}

// Brings the look-ups and code cells in line with values already in the row, then emits afterEdit.
// It neither posts the row nor records an old value, so valueBeforeEdit() has nothing to give for
// such a call.
void Tablestrip::rowEdited(int row)
{
    if (!m_rows)
        return;
    positionLookups(row);
    for (int i = 0; i < m_setup.lookups.size(); ++i)
        showCode(row, i);
    emit afterEdit(row);
}

void Tablestrip::pressEditButton(int row, int column)
{
    if (!m_rows || column < 0 || column >= m_rows->columns().size())
        return;
    const QString name = m_rows->columns()[column].name;
    m_rows->setCurrent(row);
    m_focusedColumn = column;
    // A handler that returns true has dealt with the press; with false, or without a handler, the
    // built-in action follows.
    if (m_editButtonHandler && m_editButtonHandler(name, row))
        return;
    editButton(name, row);
}

void Tablestrip::editButton(const QString& fieldName, int row)
{
    const int lookup = lookupOfCodeColumn(fieldName);
    if (lookup < 0 || !m_grid)
        return;
    // The button sits in the code cell, but the list to choose from belongs to the display cell,
    // so that cell is opened.
    const int column = m_rows->columnIndex(m_setup.lookups[lookup].displayField);
    if (column < 0)
        return;
    const QModelIndex at = m_rows->index(row, column);
    // Delayed until the click has been dealt with, because the button pressed is part of an editor
    // that moving the current cell may close. With the view as context the call is dropped if the
    // view goes first.
    QTimer::singleShot(0, m_grid, [grid = m_grid, at] {
        if (grid) {
            grid->setCurrentIndex(at);
            grid->edit(at);
        }
    });
}

void Tablestrip::advanceFrom(int row, int column)
{
    if (!m_switch || !m_rows || !m_grid || column < 0 || column >= m_rows->columns().size())
        return;
    const QStringList& order = m_setup.editableColumns;
    // The order lists captions, not field names. A column that is not in it leaves the current
    // cell where it is.
    const int here = int(order.indexOf(m_rows->columns()[column].caption));
    if (here < 0)
        return;
    int nextRow = row;
    QString next = here + 1 < order.size() ? order[here + 1] : QString();
    // With the order Código, Cantidad, <Nueva Fila> and three rows, leaving Cantidad in row index
    // 2 gives row index 3; that is past the end, so a row is appended and Código in it is next.
    if (next == QLatin1String(kNewRow)) {
        nextRow = row + 1;
        next = order.value(0);
        if (nextRow >= m_rows->count()) {
            // Going past the end first drops a pending row before another is appended. post() then
            // keeps the new one, which would otherwise vanish on the next move.
            m_rows->setCurrent(m_rows->count());
            m_rows->append();
            m_rows->post();
        }
    }
    int target = -1;
    for (int i = 0; i < m_rows->columns().size(); ++i)
        if (!next.isEmpty() && m_rows->columns()[i].caption == next)
            target = i;
    // Reached after the last entry of the order, where next is empty, and for a caption that no
    // column bears.
    if (target < 0)
        return;
    const QModelIndex at = m_rows->index(nextRow, target);
    // Waits for the event loop, so the editor just committed has finished closing before the next
    // one opens.
    QTimer::singleShot(0, m_grid, [grid = m_grid, at] {
        if (grid && at.isValid()) {
            grid->setCurrentIndex(at);
            // A read-only cell becomes current but gets no editor.
            if (at.flags() & Qt::ItemIsEditable)
                grid->edit(at);
        }
    });
}

void Tablestrip::addRow()
{
    if (!m_rows || !m_rows->isActive())
        return;
    // The same sequence as in advanceFrom(): leave the current row, append, and post so that the
    // blank row stays.
    m_rows->setCurrent(m_rows->count());
    m_rows->append();
    m_rows->post();
    // m_focusedColumn is -1 after an unknown name, and the first column is taken then.
    if (m_grid)
        m_grid->setCurrentIndex(m_rows->index(m_rows->count() - 1, std::max(0, m_focusedColumn)));
}

void Tablestrip::deleteRow()
{
    if (!m_rows || !m_grid)
        return;
    // The view's current cell decides; without one the row set's current row is used, which may be
    // past the end and is then refused below.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : m_rows->current();
    if (row < 0 || row >= m_rows->count())
        return;
    if (ui::msgBox(this, QStringLiteral("¿Desea borrar la fila %1?").arg(row + 1), ui::Icon::Question,
                   ui::Buttons::YesNo, {}, 2)
        != ui::Answer::Yes)
        return;
    m_rows->removeRow(row);
    // The row after the deleted one takes over its number. Forgetting the last row makes the next
    // move count as a change even when the number is the same.
    m_lastRow = -1;
    // A deletion emits no afterEdit from here, so this signal is what tells the form that the rows
    // have changed.
    emit recompute();
}

} // namespace widgets
