/*
 * Holds the rows of a desk list and shows them in a flat tree view whose columns fit themselves to
 * the room available. DeskListModel owns the rows and announces each change to them; DeskList
 * listens to those signals, measures the texts of the first rows and works out the column widths
 * again. Callers fill the list by setting the columns and then adding rows, and recognise a row by
 * its key, because sorting changes row numbers. A sort from the header goes through the view,
 * which finds the selected key again afterwards.
 */
#include "crm/contactdeck/DeskList.h"

#include "framework/core/Vb.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace contactdeck {

// Column 0 is the row's own text and column n is subItems[n - 1], so column 2 reads subItems[1]. A
// row with fewer sub-items than the list has columns gives an empty text, so short rows are
// allowed.
QString DeskRow::column(int column) const
{
    if (column == 0)
        return text;
    return column > 0 && column <= subItems.size() ? subItems.at(column - 1) : QString();
}

QIcon deskImage(int image)
{
    // A round mark of its own colour, with a letter a glance tells apart.
    struct Picture { QColor fill; char letter; };
    static const QHash<int, Picture> pictures{
        {1, {QColor(0x90, 0x90, 0x90), ' '}}, {2, {QColor(0x30, 0x70, 0xD0), '@'}},
        {3, {QColor(0x20, 0x90, 0x40), 'T'}}, {4, {QColor(0x80, 0x30, 0xA0), '*'}},
        {5, {QColor(0xD0, 0x30, 0x30), '!'}}, {6, {QColor(0x20, 0x90, 0x40), '>'}},
    };
    // Each picture is drawn the first time it is asked for and then shared by all rows. Drawing
    // needs a running GUI application, so it must not happen during static initialisation. A
    // number without a picture gives an empty icon.
    static QHash<int, QIcon> made;
    if (!pictures.contains(image))
        return {};
    if (!made.contains(image)) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const Picture& p = pictures.value(image);
        painter.setBrush(p.fill);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, 14, 14);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QLatin1Char(p.letter)));
        // The painter has to let go of the pixmap before the icon is made from it.
        painter.end();
        made.insert(image, QIcon(pixmap));
    }
    return made.value(image);
}

DeskListModel::DeskListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void DeskListModel::setColumns(const QStringList& captions)
{
    beginResetModel();
    m_captions = captions;
    endResetModel();
}

// The captions stay, so a list can be filled again without setting its columns. The reset also
// makes the view forget its measured widths and its selection.
void DeskListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int DeskListModel::addRow(DeskRow row)
{
    const int at = count();
    beginInsertRows({}, at, at);
    m_rows << std::move(row);
    endInsertRows();
    return at;
}

// Gives the first row with that key, or -1, which selectRow accepts as "select nothing".
int DeskListModel::findKey(const QString& key) const
{
    for (int i = 0; i < count(); ++i)
        if (m_rows.at(i).key == key)
            return i;
    return -1;
}

void DeskListModel::setCheckable(bool on)
{
    // A reset drops the view's selection, so it is avoided when nothing changes.
    if (m_checkable == on)
        return;
    beginResetModel();
    m_checkable = on;
    endResetModel();
}

void DeskListModel::replaceRow(int row, DeskRow changed)
{
    if (row < 0 || row >= count())
        return;
    // The key survives whatever the caller put in the new row, so the row's identity cannot be
    // lost by repainting it. Everything else is replaced, the check mark included; start from a
    // copy of the present row to keep it.
    changed.key = m_rows[row].key;
    m_rows[row] = std::move(changed);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// For changes made by the program: the view is told to redraw, but checkChanged is not emitted.
// That signal comes from setData alone, so a slot connected to it can call this method without
// calling itself again.
void DeskListModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= count() || m_rows[row].checked == checked)
        return;
    m_rows[row].checked = checked;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void DeskListModel::sortBy(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged();
    // Texts are compared without regard to case and not as numbers, so "10" comes before "9".
    // Descending order tests for greater instead of reversing the result, which leaves equal rows
    // in their previous order both ways.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, order](const DeskRow& a, const DeskRow& b) {
        const int c = QString::compare(a.column(column), b.column(column), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged();
}

int DeskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int DeskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant DeskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const DeskRow& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.column(index.column());
    case Qt::ForegroundRole:
        // A cell's own colour wins over the row's colour, which serves as the default.
        return r.cellColors.value(index.column(), r.foreColor);
    case Qt::DecorationRole: {
        // The first column takes the row's icon and the others their cell icon; zero means no
        // picture.
        const int image = index.column() == 0 ? r.icon : r.cellIcons.value(index.column());
        return image > 0 ? QVariant(deskImage(image)) : QVariant();
    }
    case Qt::FontRole:
        if (r.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::CheckStateRole:
        if (m_checkable && index.column() == 0)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

// The view calls this when the user touches a check box. Other roles and columns are refused, and
// a value equal to the present one is accepted without a signal. The row is updated before
// checkChanged goes out, so a slot already reads the new state.
bool DeskListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || !index.isValid() || index.column() != 0)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    if (m_rows.at(index.row()).checked == checked)
        return true;
    setChecked(index.row(), checked);
    emit checkChanged(index.row(), checked);
    return true;
}

Qt::ItemFlags DeskListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant DeskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

DeskList::DeskList(QWidget* parent) : QTreeView(parent), m_model(new DeskListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The flag is read at each click, so setSortedByHeader works at any time without
        // connecting again.
        if (m_sortedByHeader)
            headerClicked(column);
    });
    // A touch on a row chooses it, also where it lands on the row's check
    // box (which the touch sets or clears as well).
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        selectRow(index.row());
        emit rowClicked(index.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    // A column is as wide as the texts of its first rows, which a finger
    // reads whole; a list filled again starts from its headers.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { measureRows(first, last); });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { measureRows(from.row(), to.row()); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Measured widths only grow while rows arrive, so the reset is what lets a column become
        // narrow again. For an emptied list the last row is -1 and nothing is measured.
        m_content.fill(0);
        measureRows(0, m_model->count() - 1);
    });
}

void DeskList::measureRows(int first, int last)
{
    // Enough rows for the first screenful; the rest of a long list costs nothing.
    constexpr int kMeasuredRows = 40;
    const int columns = m_model->columnCount();
    if (m_content.size() != columns)
        m_content = QList<int>(columns, 0);
    bool grew = false;
    // Adding rows 38 to 60 measures 38 and 39 only, and rows added further down cost no measuring
    // at all.
    for (int row = std::max(0, first); row <= std::min(last, kMeasuredRows - 1); ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = m_model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : this->font());
            // The cell's margins, its icon and its check box beside the text.
            int w = fm.horizontalAdvance(text) + 10;
            // Without an icon size set on the view, 20 pixels are allowed for the picture: a text
            // of 80 pixels then asks for 80 + 10 + 20 = 110.
            if (!index.data(Qt::DecorationRole).isNull())
                w += iconSize().isValid() ? iconSize().width() + 4 : 20;
            if (index.data(Qt::CheckStateRole).isValid())
                w += style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
            if (w > m_content.at(column)) {
                m_content[column] = w;
                grew = true;
            }
        }
    }
    // Fitting touches all columns, so it is done once after the loop, and only if some column
    // became wider.
    if (grew)
        fitColumns();
}

void DeskList::setColumns(const QStringList& captions, const QList<int>& twips)
{
    m_model->setColumns(captions);
    m_wanted.clear();
    m_headers.clear();
    for (int i = 0; i < captions.size(); ++i) {
        const int caption = header()->fontMetrics().horizontalAdvance(captions.at(i))
                           + style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) * 2 + 8;
        m_headers << caption;
        // The preferred width does not go below the caption's. A caption of 60 pixels with a
        // preferred 100 wants 100; one with no entry in the twips list wants 60.
        m_wanted << std::max(caption, i < twips.size() ? vb::TwipsToPixels(twips.at(i)) : caption);
    }
    fitColumns();
}

void DeskList::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    fitColumns();
}

// Take a room of 300, preferred widths 120, 100, 150, captions 60, 50, 70 and contents 110, 90,
// 80. The wish of 370 is too much, so the columns after the first fall back to the larger of
// caption and content: 120 + 90 + 80 = 290, and all fit. With a third content of 100 the sum would
// be 310 and that column is hidden.
void DeskList::fitColumns()
{
    const int room = viewport()->width();
    int wanted = 0;
    for (int i = 0; i < m_wanted.size(); ++i)
        wanted += std::max(m_wanted.at(i), i < m_content.size() ? m_content.at(i) : 0);
    const bool narrow = wanted > room;
    int used = 0;
    for (int i = 0; i < m_wanted.size(); ++i) {
        // The first column keeps its width: it holds the row's check box
        // and icon before its text.
        const int content = i < m_content.size() ? m_content.at(i) : 0;
        const int w = std::max(narrow && i > 0 ? m_headers.at(i) : m_wanted.at(i), content);
        const bool fits = used + w <= room || i == 0;
        // Set for each column on each pass, so a hidden column returns when the list grows wider.
        // A hidden one uses no room, and a narrower column after it may still be shown. The first
        // is shown even if it is wider than the view.
        setColumnHidden(i, !fits);
        if (fits) {
            setColumnWidth(i, w);
            used += w;
        }
    }
}

int DeskList::selectedRow() const
{
    const QModelIndexList chosen = selectionModel()->selectedRows();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

void DeskList::selectRow(int row)
{
    if (row < 0 || row >= m_model->count()) {
        // Both the selection and the current index are cleared; otherwise the keyboard focus would
        // stay on the old row.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString DeskList::selectedKey() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : m_model->row(row).key;
}

void DeskList::setSortedByHeader(bool on)
{
    m_sortedByHeader = on;
}

void DeskList::headerClicked(int column)
{
    // A second click on the same header turns the order round, while another column starts
    // ascending.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    // The key is taken before the sort because the selection stays at a row number, where another
    // row may stand afterwards.
    const QString key = selectedKey();
    m_model->sortBy(m_sortColumn, m_sortOrder);
    if (!key.isEmpty())
        selectRow(m_model->findKey(key));
}

} // namespace contactdeck
