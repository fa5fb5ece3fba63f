/*
 * Shows a query's rows in a grid without loading them all at once, and moves through them by
 * position or by key. PagedQueryModel counts the rows at each refresh, then fetches and caches a
 * page when a cell on it is asked for. cQueryBrw turns the view's current row into a record number
 * and field values, which the facade objects pass on as properties. Paging and key lookup rest on
 * the order of Sys_PK, so the query must supply that column with unique values and carry no
 * trailing ORDER BY or LIMIT. OwnerForm hosts one browser area beside its menu.
 */
#include "framework/catalogkit/QueryBrowser.h"

#include "framework/db/Recordset.h"
#include "framework/widgets/YesNo.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include <algorithm>

#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace catalogkit {
namespace {

// dxGrid.Dataset.RecNo / RecordCount of the query browser.
class Dataset : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int RecNo READ RecNo)
    Q_PROPERTY(int RecordCount READ RecordCount)
public:
    // The browser is the QObject parent as well, so this object is deleted with it and m_browser
    // needs no check.
    explicit Dataset(cQueryBrw* browser) : QObject(browser), m_browser(browser) {}
    int RecNo() const { return m_browser->RecNo(); }
    int RecordCount() const { return m_browser->RecordCount(); }

private:
    cQueryBrw* m_browser;
};

class Grid : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Dataset READ dataset)
public:
    explicit Grid(cQueryBrw* browser) : QObject(browser), m_dataset(new catalogkit::Dataset(browser)) {}
    QObject* dataset() const { return m_dataset; }

private:
    QObject* m_dataset;
};

// The count of a query's rows. A plain "SELECT columns FROM ..." is counted
// in place (the engine then counts an index, instead of first copying every
// row into a derived table); any other shape is counted as a derived table.
QString countOf(const QString& select)
{
    // Parentheses are barred from the column list because an aggregate or a subquery there would
    // change what the rows are, or bring a FROM of its own. "SELECT Sys_PK, Nombre FROM Marca"
    // becomes "SELECT COUNT(*) FROM Marca".
    static const QRegularExpression plain(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)[^()]*?\\sFROM\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    // With these words a count put in place of the columns would count per group or per branch, or
    // leave LIMIT acting on the single count row. A match inside a subquery merely leads to the
    // derived table, which still counts correctly.
    static const QRegularExpression grouped(QStringLiteral("\\b(GROUP\\s+BY|UNION|HAVING|LIMIT)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = plain.match(select);
    if (m.hasMatch() && !grouped.match(select).hasMatch())
        return QStringLiteral("SELECT COUNT(*) FROM ") + select.mid(m.capturedEnd());
    return QStringLiteral("SELECT COUNT(*) FROM (%1) q").arg(select);
}

} // namespace

PagedQueryModel::PagedQueryModel(QObject* parent) : QAbstractTableModel(parent)
{
}

bool PagedQueryModel::setQuery(db::Connection* cnn, const QString& select, const QVariantList& values)
{
    m_cnn = cnn;
    m_select = select;
    m_values = values;
    return refresh();
}

// The reset brackets all changes, so the view drops its indexes and current row. Both the count
// and the column names must be read; if either fails the model stays empty and the answer is
// false. LIMIT 0 yields the names without fetching rows.
bool PagedQueryModel::refresh()
{
    beginResetModel();
    m_pages.clear();
    m_columns.clear();
    m_count = 0;
    bool ok = false;
    if (m_cnn) {
        const auto n = m_cnn->scalar(countOf(m_select), m_values);
        auto head = m_cnn->OpenRecordset(m_select + QStringLiteral(" LIMIT 0"), m_values);
        if (n && head) {
            m_count = int(n->toLongLong());
            for (int i = 0; i < head->FieldCount(); ++i)
                m_columns << head->FieldName(i);
            ok = true;
        }
    }
    endResetModel();
    return ok;
}

// The pointer leads into the page cache, so a refresh invalidates it. A failed read is not cached,
// and the next request for that page tries again.
const QList<QVariantList>* PagedQueryModel::page(int number) const
{
    if (const auto known = m_pages.constFind(number); known != m_pages.constEnd())
        return &known.value();
    if (!m_cnn)
        return nullptr;
    // A page of the back half is read from the end, so that the last rows
    // cost what the first ones do however many rows there are.
    const qint64 first = qint64(number) * PageSize;
    const qint64 end = qMin<qint64>(first + PageSize, m_count);
    // Were PageSize 100 with 250 rows, page 1 starts at 100, not above 125, and is read forwards.
    // Page 2 starts at 200 and is read in descending order with LIMIT 50 OFFSET 0, then reversed
    // back to key order.
    const bool fromEnd = first > m_count / 2;
    QVariantList values = m_values;
    if (fromEnd)
        values << (end - first) << (m_count - end);
    else
        values << PageSize << first;
    auto rs = m_cnn->OpenRecordset(QString::fromLatin1(fromEnd ? "%1 ORDER BY Sys_PK DESC LIMIT ? OFFSET ?"
                                                              : "%1 ORDER BY Sys_PK LIMIT ? OFFSET ?")
                                       .arg(m_select),
                                   values);
    if (!rs)
        return nullptr;
    QList<QVariantList> rows = rs->GetRows();
    if (fromEnd)
        std::reverse(rows.begin(), rows.end());
    return &m_pages.insert(number, std::move(rows)).value();
}

int PagedQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int PagedQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PagedQueryModel::cell(int row, int column) const
{
    const QList<QVariantList>* rows = page(row / PageSize);
    if (!rows)
        return {};
    // value() gives a default for an index past the end, so a page that came back short shows
    // empty cells.
    return rows->value(row % PageSize).value(column);
}

QVariant PagedQueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const QVariant value = cell(index.row(), index.column());
    // A yes-or-no field reads in the screens' language.
    if (value.typeId() == QMetaType::Bool)
        return widgets::yesNoText(value.toBool());
    return value;
}

QVariant PagedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString field = m_columns.value(section);
        // Captions are looked up by the field name in lower case; a field without one shows its
        // own name.
        return m_captions.value(field.toLower(), field);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant PagedQueryModel::value(int row, const QString& field) const
{
    // The list search matches whole names, so Sys_PK does not find a longer name containing it;
    // escaping keeps special characters in the field literal.
    const int column = int(m_columns.indexOf(QRegularExpression(QRegularExpression::escape(field),
                                                                QRegularExpression::CaseInsensitiveOption)));
    if (row < 0 || row >= m_count || column < 0)
        return {};
    return cell(row, column);
}

// With keys 10, 20, 30, 40 and 50, key 40 has two keys from it onwards, and 5 - 2 gives row 3,
// counted from zero. The count alone would also give a number for a missing key, so the sum
// confirms that the key itself is there.
int PagedQueryModel::rowOfKey(qint64 key) const
{
    if (!m_cnn)
        return -1;
    // Rows are in key order: the row of a key is the number of keys after
    // it counted back from the end (a key near the end is counted quickest,
    // as the last rows are read from the end).
    auto rs = m_cnn->OpenRecordset(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN Sys_PK = ? THEN 1 ELSE 0 END) FROM (%1) q WHERE Sys_PK >= ?")
            .arg(m_select),
        // Bound in the order of the placeholders: the one of the count, the
        // query's own, the one of the condition.
        QVariantList{key} + m_values + QVariantList{key});
    if (!rs || !rs->hasRow() || rs->field(1).asLong() < 1)
        return -1;
    return m_count - int(rs->field(0).asLong());
}

// ---------------------------------------------------------------------------

cQueryBrw::cQueryBrw(QWidget* parent)
    : QWidget(parent), m_model(new PagedQueryModel(this)), m_view(new QTableView(this)), m_gridFacade(new Grid(this))
{
    setObjectName(QStringLiteral("cQueryBrw"));
    m_view->setObjectName(QStringLiteral("dxGrid"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setDefaultSectionSize(36);
    m_view->verticalHeader()->hide();
    // One line per record: its fields side by side, each read whole.
    m_view->setWordWrap(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
}

bool cQueryBrw::setQuery(db::Connection* cnn, const QString& select, const QVariantList& values)
{
    const bool ok = m_model->setQuery(cnn, select, values);
    setRow(m_model->rowCount() > 0 ? 0 : -1);
    return ok;
}

// Only the first page's rows are measured, which keeps this to one page read; a wider value
// further down does not count. Text is taken through data(), so yes-or-no fields are measured as
// the words shown.
void cQueryBrw::fitColumns()
{
    // The cell's margins on both sides and a little air.
    constexpr int kCellMargins = 16;
    const QFontMetrics cells(m_view->font());
    const QFontMetrics captions(m_view->horizontalHeader()->font());
    const int rows = std::min(m_model->rowCount(), int(PagedQueryModel::PageSize));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        int widest = captions.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString());
        for (int row = 0; row < rows; ++row)
            widest = std::max(widest, cells.horizontalAdvance(m_model->index(row, c).data().toString()));
        m_view->setColumnWidth(c, widest + kCellMargins);
    }
}

// A row out of range clears the current row, which RecNo then reports as 0; the Move methods rely
// on this when the grid is empty.
void cQueryBrw::setRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        m_view->setCurrentIndex({});
        return;
    }
    const QModelIndex at = m_model->index(row, 0);
    m_view->setCurrentIndex(at);
    m_view->scrollTo(at);
}

int cQueryBrw::RecNo() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// A key not found leaves the current row where it was.
bool cQueryBrw::GoToKey(qint64 key)
{
    const int row = m_model->rowOfKey(key);
    if (row < 0)
        return false;
    setRow(row);
    return true;
}

QVariant cQueryBrw::GetFieldValue(const QString& field) const
{
    return m_model->value(RecNo() - 1, field);
}

void cQueryBrw::MoveFirst() { setRow(0); }
// RecNo counts from 1, so on record 5 (row 4) the previous row is 5 - 2 = 3; the first record
// stays put.
void cQueryBrw::MovePrev() { setRow(qMax(0, RecNo() - 2)); }
// RecNo is already the zero-based number of the next row: record 5 leads to row 5, the sixth. The
// last record stays put.
void cQueryBrw::MoveNext() { setRow(qMin(RecordCount() - 1, RecNo())); }
void cQueryBrw::MoveLast() { setRow(RecordCount() - 1); }

void cQueryBrw::RefreshRst()
{
    // The key is read before the refresh, which loses the current row. If the record is gone
    // afterwards, the first row is chosen.
    const qint64 key = GetFieldValue(QStringLiteral("Sys_PK")).toLongLong();
    m_model->refresh();
    if (key <= 0 || !GoToKey(key))
        setRow(m_model->rowCount() > 0 ? 0 : -1);
}

// ---------------------------------------------------------------------------

OwnerForm::OwnerForm(QWidget* parent) : QMainWindow(parent), m_menu(new QWidget)
{
    setObjectName(QStringLiteral("OwnerForm"));
    m_menu->setObjectName(QStringLiteral("menuPane"));
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    // showBrowser counts on this order: the menu at 0 and the stretch at 1, which the first
    // browser area replaces.
    row->addWidget(m_menu);
    row->addStretch(1);
    setCentralWidget(central);
}

QObject* OwnerForm::ActiveForm() const
{
    return m_active.data();
}

void OwnerForm::showBrowser(cQueryBrw* browser, QWidget* beside)
{
    auto* row = static_cast<QHBoxLayout*>(centralWidget()->layout());
    if (m_shown) {
        row->removeWidget(m_shown);
        // Deletion waits for the event loop, so a browser passed in again is moved to the new area
        // below before the old one goes with its remaining children.
        m_shown->deleteLater();
    } else if (QLayoutItem* stretch = row->takeAt(1)) {
        // takeAt hands the layout item over to the caller, who must delete it.
        delete stretch;
    }
    auto* shown = new QWidget(centralWidget());
    shown->setObjectName(QStringLiteral("browserArea"));
    auto* inside = new QHBoxLayout(shown);
    inside->setContentsMargins(0, 0, 0, 0);
    if (beside)
        inside->addWidget(beside);
    if (browser)
        inside->addWidget(browser, 1);
    row->addWidget(shown, 1);
    m_shown = shown;
    m_active = browser;
}

} // namespace catalogkit

#include "QueryBrowser.moc"
