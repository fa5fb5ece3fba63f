/*
 * Turns a row count and a slot count into pages of a button grid, and holds the table of values
 * such pages can show. Paging works everything out afresh from its three constructor values:
 * pages() feeds range(), and layout() walks that range to fill the slots, while pageOfRow() runs
 * the same arithmetic backwards and has to change along with it. ItemArray keeps its cells in one
 * flat list, row after row, so the list and the two counts must change together.
 */
#include "controls/fingerkit/GridPages.h"

#include "framework/core/Vb.h"

#include <algorithm>

namespace fingerkit::grid {

namespace {

qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

} // namespace

// Negative counts become 0, and fewer than 3 slots force Ninguno, so m_slots - 2 is at least 1
// wherever the code divides by it. The style test reads m_slots, which therefore has to stay
// declared before m_style.
Paging::Paging(int slotCount, int rows, ScrollStyle style)
    : m_slots(std::max(0, slotCount)), m_rows(std::max(0, rows)),
      m_style(style != ScrollStyle::Ninguno && m_slots < 3 ? ScrollStyle::Ninguno : style)
{
}

int Paging::pages() const
{
    if (m_rows <= m_slots)
        return 1;
    if (m_slots == 0)
        return 0;
    if (!hasPagingButtons())
        return static_cast<int>(ceilDiv(m_rows, m_slots));
    // The two end pages hold m_slots - 1 items each. With 5 slots and 12 rows they take 8, and the
    // other 4 need two middle pages of 3, so there are 4 pages.
    const qint64 ends = 2 * static_cast<qint64>(m_slots - 1);
    if (m_rows <= ends)
        return 2;
    return static_cast<int>(2 + ceilDiv(m_rows - ends, m_slots - 2));
}

int Paging::itemsOn(int page, int pageCount) const
{
    if (!hasPagingButtons() || pageCount < 2)
        return m_slots;
    return page == 1 || page == pageCount ? m_slots - 1 : m_slots - 2;
}

std::optional<PageRange> Paging::range(int page) const
{
    const int pageCount = pages();
    if (page < 1 || page > pageCount || m_rows < 1)
        return std::nullopt;
    qint64 start = 0;
    // The first page holds one item more than a middle page, hence the + 1: with 5 slots page 2
    // starts at 3 * 1 + 1 = 4, after rows 0 to 3.
    if (page > 1)
        start = hasPagingButtons() ? static_cast<qint64>(m_slots - 2) * (page - 1) + 1
                                   : static_cast<qint64>(m_slots) * (page - 1);
    const qint64 end = std::min<qint64>(start + itemsOn(page, pageCount) - 1, m_rows - 1);
    return PageRange{static_cast<int>(start), static_cast<int>(end)};
}

QList<Slot> Paging::layout(int page) const
{
    const auto shown = range(page);
    if (!shown)
        return {};
    const int pageCount = pages();
    QList<Slot> shownSlots(m_slots);
    int next = 0;
    const auto put = [&](Slot slot) {
        if (next < shownSlots.size())
            shownSlots[next++] = slot;
    };
    const bool sideArrows = m_style == ScrollStyle::Horizontal || m_style == ScrollStyle::Vertical;
    if (sideArrows && page >= 2)
        put({Slot::Previous, -1});
    for (int row = shown->start; row <= shown->end; ++row)
        put({Slot::Item, row});
    if (sideArrows && page < pageCount)
        put({Slot::Next, -1});
    if (m_style == ScrollStyle::Pagina) {
        if (page >= 2)
            put({Slot::Previous, -1});
        if (page < pageCount)
            put({Slot::Next, -1});
    }
    return shownSlots;
}

int Paging::pageOfRow(qint64 row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    const int pageCount = pages();
    if (pageCount < 2)
        return pageCount;
    if (!hasPagingButtons())
        return static_cast<int>(row / m_slots + 1);
    const qint64 r = row + 1;
    if (r <= m_slots - 1)
        return 1;
    // With 5 slots and 14 rows on 4 pages, row 13 gives 2 + (14 - 5) / 3 = 5. The last page holds
    // one item more than a middle one, so the result is capped at the page count, here 4.
    const qint64 page = 2 + (r - m_slots) / (m_slots - 2);
    return static_cast<int>(std::min<qint64>(page, pageCount));
}

void ItemArray::redim(qint64 rows, qint64 cols)
{
    if (rows < 1 || cols < 1) {
        clear();
        return;
    }
    // Dividing the limit instead of multiplying the arguments keeps the test itself from
    // overflowing on huge values.
    if (rows > kMaxCells / cols)
        return;
    m_cells = QList<QVariant>(rows * cols);
    m_rows = static_cast<int>(rows);
    m_cols = static_cast<int>(cols);
}

void ItemArray::clear()
{
    m_cells.clear();
    m_rows = 0;
    m_cols = 0;
}

void ItemArray::addRow()
{
    if (m_rows == 0 || static_cast<qint64>(m_rows + 1) * m_cols > kMaxCells)
        return;
    m_cells.resize(m_cells.size() + m_cols);
    ++m_rows;
}

void ItemArray::load(db::Recordset& records)
{
    clear();
    const int cols = records.FieldCount();
    // Cells are gathered aside and the counts set only at the end, so a recordset without rows or
    // fields leaves the cleared table.
    QList<QVariant> cells;
    int rows = 0;
    for (; !records.eof(); records.MoveNext()) {
        if (records.bof())
            continue;
        for (int c = 0; c < cols; ++c)
            cells.append(records.value(c));
        ++rows;
    }
    if (rows == 0 || cols == 0)
        return;
    m_cells = std::move(cells);
    m_rows = rows;
    m_cols = cols;
}

bool ItemArray::inside(qint64 row, qint64 col) const
{
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

QVariant ItemArray::item(qint64 row, qint64 col) const
{
    return inside(row, col) ? m_cells.at(row * m_cols + col) : QVariant();
}

void ItemArray::setItem(qint64 row, qint64 col, const QVariant& value)
{
    if (inside(row, col))
        m_cells[row * m_cols + col] = value;
}

QList<QVariantList> ItemArray::toRows() const
{
    QList<QVariantList> rows;
    rows.reserve(m_rows);
    for (int r = 0; r < m_rows; ++r)
        rows.append(m_cells.mid(static_cast<qsizetype>(r) * m_cols, m_cols));
    return rows;
}

QString ItemArray::cellText(const QVariant& value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return {};
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    return vb::Format(value, QString());
}

// A Null cell counts as "" here, so an exact search for an empty text finds it, while findFirst()
// passes over it.
int ItemArray::findInRows(qint64 col, const QString& text, bool like) const
{
    for (int r = 0; r < m_rows; ++r) {
        const QString cell = cellText(item(r, col));
        if (like ? cell.contains(text, Qt::CaseInsensitive) : cell == text)
            return r;
    }
    return -1;
}

int ItemArray::findFirst(qint64 col, const QString& text) const
{
    for (int r = 0; r < m_rows; ++r) {
        const QVariant cell = item(r, col);
        if (vb::IsNull(cell))
            continue;
        if (cellText(cell).contains(text, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

} // namespace fingerkit::grid
