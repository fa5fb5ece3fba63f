/*
 * Lets a person choose a row of a query by typing its code or by picking it from a searchable
 * list. SelectorRows wraps the caller's statement and reads pages or single rows from it;
 * SelectorRowsModel feeds those pages to the table in dlgSeleccion as it is scrolled. eFKSelector
 * shares the same SelectorRows with the dialog and keeps the key, code and name of the chosen row.
 * Its choices pass through showRow, and Change is emitted after a person's action, not after
 * setValue or setRows.
 */
#include "framework/widgets/FKSelector.h"

#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/LookupSource.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace widgets {

namespace {

// The statement without the ";" that may end it.
QString withoutEnd(QString sql)
{
    // wrapped() puts the statement in parentheses, where a closing ";" would break it. Trimming
    // again after each cut handles "SELECT 1 ; ;", which becomes "SELECT 1".
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    return sql;
}

} // namespace

// --- SelectorRows -----------------------------------------------------------

SelectorRows::SelectorRows(db::Connection* connection, QString sql, QVariantList values, QString keyField,
                           QString codeField, QString nameField)
    : m_connection(connection), m_sql(withoutEnd(std::move(sql))), m_values(std::move(values)),
      m_key(std::move(keyField)), m_code(std::move(codeField)), m_name(std::move(nameField))
{
}

bool SelectorRows::isValid() const
{
    // The three names are written into the SQL as text, since a column name cannot be bound as a
    // value, so they must pass plainName. Any ";" left inside the statement makes it invalid, even
    // one within quotes.
    return m_connection && !m_sql.isEmpty() && !m_sql.contains(QLatin1Char(';')) && plainName(m_key)
           && plainName(m_code) && plainName(m_name);
}

// An opened recordset without rows counts as success: the statement is what is tested, not its
// data.
bool SelectorRows::probe() const
{
    // A condition that is never met: the engine checks the statement and
    // reads no row (a join would otherwise fill its buffers first).
    return isValid() && m_connection->OpenRecordset(wrapped() + QStringLiteral(" WHERE 1 = 0"), m_values);
}

// As a derived table the statement keeps its own conditions and order, and the clauses added
// outside see just its output columns. The key, code and name fields must therefore be names it
// puts out. Some engines refuse a derived table without an alias.
QString SelectorRows::wrapped() const
{
    return QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") AS selector_rows");
}

db::Recordset SelectorRows::page(int offset, int limit, const QString& filter) const
{
    if (!isValid() || limit <= 0)
        return {};
    QString sql = wrapped();
    QVariantList values = m_values;
    if (!filter.isEmpty()) {
        // The placeholders are bound by position, so values must be added in the order they stand
        // in the text: the statement's own, the two patterns, limit, offset. For filter "ana",
        // limit 50 and offset 100 the added values are %ana%, %ana%, 50, 100.
        sql += QStringLiteral(" WHERE %1 LIKE ?%3 OR %2 LIKE ?%3").arg(m_name, m_code, db::likeEscape());
        // The typed text is escaped before the outer percent signs are added, so those two stay
        // wildcards.
        const QString pattern = QLatin1Char('%') + db::escapeLike(filter) + QLatin1Char('%');
        values << pattern << pattern;
    }
    // Ordering by key after name gives rows of equal name a fixed order; without it, one could
    // show up on two pages or on none.
    sql += QStringLiteral(" ORDER BY %1, %2 LIMIT ? OFFSET ?").arg(m_name, m_key);
    values << limit << std::max(0, offset);
    // A failed query gives an empty page, which fetchMore takes as the end of the list.
    return m_connection->OpenRecordset(sql, values).value_or(db::Recordset());
}

std::optional<db::Recordset> SelectorRows::first(const QString& field, const QVariant& value) const
{
    if (!isValid())
        return std::nullopt;
    QVariantList values = m_values;
    values << value;
    // The field goes in as text, so callers must pass one of the names checked by isValid, as
    // byKey and byCode do.
    auto rs = m_connection->OpenRecordset(wrapped() + QStringLiteral(" WHERE %1 = ?").arg(field)
                                              + m_connection->dialect().limitOne(),
                                          values);
    if (!rs || !rs->hasRow())
        return std::nullopt;
    return rs;
}

std::optional<db::Recordset> SelectorRows::byKey(qint64 key) const
{
    // Key 0 means no row, so it is answered without a query.
    if (key == 0)
        return std::nullopt;
    return first(m_key, key);
}

std::optional<db::Recordset> SelectorRows::byCode(const QString& code) const
{
    if (code.isEmpty())
        return std::nullopt;
    return first(m_code, code);
}

// --- SelectorRowsModel ------------------------------------------------------

SelectorRowsModel::SelectorRowsModel(std::shared_ptr<const SelectorRows> rows, QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows)), m_headers(std::move(headers))
{
    fetchMore({});
}

void SelectorRowsModel::setFilter(const QString& text)
{
    // The old rows go and m_atEnd is lowered inside the reset; fetchMore comes after it, because
    // it announces its own insertion and would do nothing with m_atEnd still set.
    beginResetModel();
    m_filter = text;
    m_items.clear();
    m_atEnd = false;
    endResetModel();
    fetchMore({});
}

qint64 SelectorRowsModel::keyAt(int row) const
{
    // A row outside the list gives 0, the key that means none.
    return row >= 0 && row < m_items.size() ? m_items[row].key : 0;
}

int SelectorRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int SelectorRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant SelectorRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Item& item = m_items[index.row()];
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? item.name : item.code;
    if (role == Qt::UserRole)
        return item.key;
    return {};
}

QVariant SelectorRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A heading missing from the list comes out as an empty text.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool SelectorRowsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_rows && !m_atEnd;
}

void SelectorRowsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The count of rows held is the next offset, so m_items must hold rows of the current filter
    // alone.
    db::Recordset rs = m_rows->page(int(m_items.size()), kPage, m_filter);
    // A short page is the last one. If kPage were 50, 120 rows would come as 50, 50 and 20; 100
    // rows would need a third, empty page to find the end.
    m_atEnd = rs.RecordCount() < kPage;
    QList<Item> read;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
        read << Item{rs.field(m_rows->keyField()).asLong(), rs.field(m_rows->nameField()).asString(),
                     rs.field(m_rows->codeField()).asString()};
    // beginInsertRows needs a last row no smaller than the first, which an empty page could not
    // give.
    if (read.isEmpty())
        return;
    // The last row is inclusive: 50 held and 20 read announce rows 50 to 69.
    beginInsertRows({}, int(m_items.size()), int(m_items.size() + read.size() - 1));
    m_items << read;
    endInsertRows();
}

// --- dlgSeleccion -----------------------------------------------------------

dlgSeleccion::dlgSeleccion(std::shared_ptr<const SelectorRows> rows, const QString& title, const QStringList& headers,
                           QWidget* parent)
    : QDialog(parent), m_model(new SelectorRowsModel(std::move(rows), headers, this)), m_search(new QLineEdit(this)),
      m_list(new QTableView(this))
{
    setObjectName(QStringLiteral("dlgSeleccion"));
    setWindowTitle(title);
    m_search->setObjectName(QStringLiteral("txtBuscar"));
    m_search->setPlaceholderText(QStringLiteral("Buscar"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(kTouchSize);
    m_list->setObjectName(QStringLiteral("lstFilas"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(kTouchSize);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* cancel = new TouchButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // Every change of the text starts a new query from the first page.
    connect(m_search, &QLineEdit::textChanged, m_model, &SelectorRowsModel::setFilter);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        m_chosen = m_model->keyAt(index.row());
        // A row with key 0 cannot be accepted, since 0 stands for no choice.
        if (m_chosen != 0)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgSeleccion::showEvent(QShowEvent* event)
{
    fitInWorkArea(this);
    QDialog::showEvent(event);
}

// --- eFKSelector ------------------------------------------------------------

eFKSelector::eFKSelector(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(caption, this)), m_parts(new QHBoxLayout),
      m_codeBox(new QLineEdit(this)), m_nameButton(new TouchButton(this))
{
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_codeBox->setObjectName(QStringLiteral("txtCodigo"));
    m_codeBox->setMinimumHeight(kTouchSize);
    m_nameButton->setObjectName(QStringLiteral("cmdNombre"));
    m_nameButton->setMinimumHeight(kTouchSize);
    m_nameButton->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
    m_parts->setContentsMargins(0, 0, 0, 0);
    m_parts->addWidget(m_codeBox, m_codeWidth);
    m_parts->addWidget(m_nameButton, 100 - m_codeWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addLayout(m_parts);
    // editingFinished comes on Enter and also when the box loses focus, so codeTyped must bear
    // being called with nothing new typed.
    connect(m_codeBox, &QLineEdit::editingFinished, this, &eFKSelector::codeTyped);
    connect(m_nameButton, &QPushButton::clicked, this, &eFKSelector::openList);
}

QString eFKSelector::Caption() const
{
    return m_caption->text();
}

void eFKSelector::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void eFKSelector::setRows(std::shared_ptr<const SelectorRows> rows)
{
    m_rows = std::move(rows);
    // The present key is looked up again in the new rows and falls to 0 if they lack it. Rows must
    // be set before a value: without them setValue leaves 0.
    setValue(m_key);
}

void eFKSelector::setValue(qint64 key)
{
    showRow(m_rows ? m_rows->byKey(key) : std::nullopt);
}

void eFKSelector::showRow(const std::optional<db::Recordset>& row)
{
    // A row passed in was read through m_rows, so m_rows is set whenever row is.
    m_key = row ? row->field(m_rows->keyField()).asLong() : 0;
    m_code = row ? row->field(m_rows->codeField()).asString() : QString();
    m_name = row ? row->field(m_rows->nameField()).asString() : QString();
    // setText does not raise editingFinished, so this does not lead back into codeTyped.
    m_codeBox->setText(m_code);
    m_nameButton->setText(m_name);
}

QString eFKSelector::Code() const
{
    return m_code;
}

QString eFKSelector::Text() const
{
    return m_name;
}

void eFKSelector::setLocked(bool locked)
{
    m_locked = locked;
    m_codeBox->setReadOnly(locked);
    m_nameButton->setEnabled(!locked);
}

void eFKSelector::setCodeWidth(int percent)
{
    // The two stretches add up to 100: 30 gives 30 to the code and 70 to the name, and 130 is cut
    // to 100 and 0.
    m_codeWidth = std::clamp(percent, 0, 100);
    m_parts->setStretchFactor(m_codeBox, m_codeWidth);
    m_parts->setStretchFactor(m_nameButton, 100 - m_codeWidth);
}

void eFKSelector::setListCaptions(const QString& captions)
{
    // The first part heads the name column and the second the code column.
    m_headers = captions.split(QLatin1Char(';'));
}

void eFKSelector::codeTyped()
{
    const QString typed = m_codeBox->text();
    // m_code is the code of the row shown, so an equal text means nothing was typed.
    if (m_locked || typed == m_code)
        return;
    if (typed.trimmed().isEmpty()) {
        showRow(std::nullopt);
        emit Change();
        return;
    }
    const std::optional<db::Recordset> row = m_rows ? m_rows->byCode(typed) : std::nullopt;
    if (!row) {
        // Back to the row shown before: a code that names no row chooses none.
        m_codeBox->setText(m_code);
        // The message comes after the old code is back: it takes the focus, and if editingFinished
        // fires again the text equals m_code and codeTyped returns at once.
        ui::msgBox(this, QStringLiteral("No existe el código \"%1\".").arg(typed), ui::Icon::Warning);
        return;
    }
    showRow(row);
    emit Change();
}

void eFKSelector::openList()
{
    if (m_locked || !m_rows)
        return;
    QString title = m_caption->text();
    // A caption "Cliente:" gives the title "Cliente".
    if (title.endsWith(QLatin1Char(':')))
        title.chop(1);
    dlgSeleccion list(m_rows, title, m_headers, this);
    if (ui::runDialog(list) != QDialog::Accepted || list.chosenKey() == 0)
        return;
    // The row is read again by key, because the dialog hands back nothing else; if it has gone
    // meanwhile, the field ends up empty.
    showRow(m_rows->byKey(list.chosenKey()));
    emit Change();
}

} // namespace widgets
