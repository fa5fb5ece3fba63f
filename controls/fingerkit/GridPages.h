#pragma once

#include "framework/db/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// The data side of the paged button grid, without any widget: the items it
// pages through and the arithmetic that decides which item, or which paging
// button, each slot of a page shows.
namespace fingerkit::grid {

enum class ScrollStyle { Ninguno = 0, Horizontal = 1, Vertical = 2, Pagina = 3 };

// The most buttons a grid ever makes besides its hidden template.
inline constexpr int kMaxSlots = 200;

// What one slot of a page shows.
struct Slot
{
    enum Kind { Empty, Item, Previous, Next };
    Kind kind = Empty;
    int row = -1;  // the item's row, for Item

    friend bool operator==(const Slot&, const Slot&) = default;
};

// Rows of one page, both inclusive, counted from 0.
struct PageRange
{
    int start = 0;
    int end = 0;

    friend bool operator==(const PageRange&, const PageRange&) = default;
};

// Pages of `rows` items on pages of `slotCount` buttons.
//
// Without paging buttons (Ninguno) every page holds `slotCount` items and the
// host turns pages. With them the first and the last page give one slot to
// a paging button and every page between gives two, so those hold slotCount - 1
// and slotCount - 2 items. Horizontal and Vertical put "previous" in slot 1 and
// "next" right after the items; Pagina puts both after the items.
//
// Pages of fewer than 3 slots leave no room for items between two paging
// buttons: they page without paging buttons, as Ninguno. Without slots
// (nothing laid out yet) there is no page to show any row on.
class Paging
{
public:
    Paging(int slotCount, int rows, ScrollStyle style);

    int slotCount() const { return m_slots; }
    int rows() const { return m_rows; }
    // The style in force: Ninguno when the pages are too small for paging
    // buttons.
    ScrollStyle style() const { return m_style; }
    bool hasPagingButtons() const { return m_style != ScrollStyle::Ninguno; }

    // 1 while every row fits on one page (no rows included); 0 when rows
    // exist but there are no slots.
    int pages() const;
    // nullopt for a page outside 1 ... pages(), or without rows.
    std::optional<PageRange> range(int page) const;
    // What each slot of the page shows, slot 1 first; the slots after the
    // last item or paging button are Empty. Empty list when range() is
    // nullopt.
    QList<Slot> layout(int page) const;
    // The page that shows the row; 0 for a row outside the items.
    int pageOfRow(qint64 row) const;

private:
    int itemsOn(int page, int pageCount) const;

    int m_slots;
    int m_rows;
    ScrollStyle m_style;
};

// The grid's items: a table of values addressed as (column, row), both from
// 0. Reads outside the table give Empty; writes outside it are ignored.
class ItemArray
{
public:
    // Replaces the table by an empty one of that shape. Fewer than one row
    // or column leaves no table; a shape beyond kMaxCells is refused and
    // the table stays as it was.
    static constexpr qint64 kMaxCells = 16 * 1024 * 1024;
    void redim(qint64 rows, qint64 cols);
    void clear();
    // One empty row more; nothing without a table.
    void addRow();
    // The rows of a recordset from its current row on, its fields as the
    // columns in field order; the recordset is left after its last row. No
    // rows leave no table.
    void load(db::Recordset& records);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    QVariant item(qint64 row, qint64 col) const;
    void setItem(qint64 row, qint64 col, const QVariant& value);
    // The whole table as a list of rows.
    QList<QVariantList> toRows() const;

    // The first row whose cell in `col` equals `text` exactly (letter case
    // included) or, with `like`, contains it in any letter case; -1 if none.
    int findInRows(qint64 col, const QString& text, bool like) const;
    // The first row whose cell in `col` is not Null and contains `text` in
    // any letter case; -1 if none.
    int findFirst(qint64 col, const QString& text) const;

    // A cell as text: Null and Empty give "".
    static QString cellText(const QVariant& value);

private:
    bool inside(qint64 row, qint64 col) const;

    QList<QVariant> m_cells;  // row by row
    int m_rows = 0;
    int m_cols = 0;
};

} // namespace fingerkit::grid
