/*
 * Checks the two parts behind a paged grid. Paging works out from the number of slots, the number
 * of rows and the scroll style how many pages there are and what each slot shows; ItemArray holds
 * the cells, with searches and loading from a recordset. Pages count from 1 and rows from 0. The
 * paging tests begin with worked layouts and end with a run over many sizes, which checks that
 * layout and pageOfRow agree.
 */
#include "controls/fingerkit/GridPages.h"
#include "framework/core/Vb.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace fingerkit::grid {

// Lets gtest print a layout as "< 5 6 7 8 >" symbols instead of raw bytes. It is found by
// argument-dependent lookup, so it has to stay in the namespace of Slot and outside the unnamed
// one below.
inline void PrintTo(const Slot& slot, std::ostream* out)
{
    switch (slot.kind) {
    case Slot::Empty: *out << "-"; break;
    case Slot::Item: *out << slot.row; break;
    case Slot::Previous: *out << "<"; break;
    case Slot::Next: *out << ">"; break;
    }
}

namespace {

// Slots that show no row carry -1, which cannot be mistaken for a row since rows start at 0. The
// short names keep the expected layouts below readable as pictures of a page.
constexpr Slot P{Slot::Previous, -1};
constexpr Slot N{Slot::Next, -1};
constexpr Slot E{Slot::Empty, -1};
constexpr Slot I(int row) { return {Slot::Item, row}; }

const std::vector<ScrollStyle> kStyles = {ScrollStyle::Ninguno, ScrollStyle::Horizontal, ScrollStyle::Vertical,
                                          ScrollStyle::Pagina};

// Six slots (3 across, 2 down) and 14 rows: three pages in every style.
TEST(GridPaging, WorkedExample)
{
    // The range holds the first and last row of the page, both included and counted from 0.
    struct Case { ScrollStyle style; int page; QList<Slot> shown; PageRange range; };
    // Ninguno has no paging buttons, so the 14 rows fall into 6 + 6 + 2. In the other styles the
    // buttons cost slots: one on the first page, two in the middle and one on the last, which
    // gives 5 + 4 + 5. Horizontal and Vertical put "previous" in the first slot, while Pagina
    // keeps both buttons behind the items.
    const std::vector<Case> cases = {
        {ScrollStyle::Ninguno, 1, {I(0), I(1), I(2), I(3), I(4), I(5)}, {0, 5}},
        {ScrollStyle::Ninguno, 2, {I(6), I(7), I(8), I(9), I(10), I(11)}, {6, 11}},
        {ScrollStyle::Ninguno, 3, {I(12), I(13), E, E, E, E}, {12, 13}},
        {ScrollStyle::Horizontal, 1, {I(0), I(1), I(2), I(3), I(4), N}, {0, 4}},
        {ScrollStyle::Horizontal, 2, {P, I(5), I(6), I(7), I(8), N}, {5, 8}},
        {ScrollStyle::Horizontal, 3, {P, I(9), I(10), I(11), I(12), I(13)}, {9, 13}},
        {ScrollStyle::Vertical, 1, {I(0), I(1), I(2), I(3), I(4), N}, {0, 4}},
        {ScrollStyle::Vertical, 2, {P, I(5), I(6), I(7), I(8), N}, {5, 8}},
        {ScrollStyle::Vertical, 3, {P, I(9), I(10), I(11), I(12), I(13)}, {9, 13}},
        {ScrollStyle::Pagina, 1, {I(0), I(1), I(2), I(3), I(4), N}, {0, 4}},
        {ScrollStyle::Pagina, 2, {I(5), I(6), I(7), I(8), P, N}, {5, 8}},
        {ScrollStyle::Pagina, 3, {I(9), I(10), I(11), I(12), I(13), P}, {9, 13}}};
    for (const Case& c : cases) {
        const Paging paging(6, 14, c.style);
        EXPECT_EQ(paging.pages(), 3);
        EXPECT_EQ(paging.layout(c.page), c.shown) << int(c.style) << " page " << c.page;
        EXPECT_EQ(paging.range(c.page), c.range) << int(c.style) << " page " << c.page;
    }
}

TEST(GridPaging, PageCount)
{
    struct Case { int slotCount; int rows; ScrollStyle style; int pages; };
    // With buttons, S slots and more than S rows, the first and last page hold S - 1 rows and
    // those between S - 2. Six slots take 5 + 5 = 10 rows on two pages, so row 11 needs a third,
    // and 5 + 4 + 5 = 14 is the most for three. For 40 slots and 5000 rows, 4922 rows remain after
    // 39 + 39; at 38 a page they need 130 more, so 132.
    const std::vector<Case> cases = {
        {6, 0, ScrollStyle::Horizontal, 1},  {6, 6, ScrollStyle::Pagina, 1},     {6, 6, ScrollStyle::Ninguno, 1},
        {6, 7, ScrollStyle::Ninguno, 2},     {6, 12, ScrollStyle::Ninguno, 2},   {6, 13, ScrollStyle::Ninguno, 3},
        {6, 7, ScrollStyle::Horizontal, 2},  {6, 10, ScrollStyle::Vertical, 2},  {6, 11, ScrollStyle::Pagina, 3},
        {6, 14, ScrollStyle::Pagina, 3},     {6, 15, ScrollStyle::Pagina, 4},    {3, 5, ScrollStyle::Horizontal, 3},
        // Fewer than 3 slots leave no room between paging buttons: no paging buttons.
        {2, 5, ScrollStyle::Horizontal, 3},  {1, 3, ScrollStyle::Pagina, 3},     {2, 2, ScrollStyle::Vertical, 1},
        // No slots at all: no page can show a row.
        {0, 0, ScrollStyle::Ninguno, 1},     {0, 5, ScrollStyle::Ninguno, 0},    {0, 5, ScrollStyle::Pagina, 0},
        {40, 5000, ScrollStyle::Horizontal, 132}, {200, 5000, ScrollStyle::Ninguno, 25}};
    for (const Case& c : cases)
        EXPECT_EQ(Paging(c.slotCount, c.rows, c.style).pages(), c.pages)
            << c.slotCount << " slots, " << c.rows << " rows, style " << int(c.style);
}

TEST(GridPaging, EdgesOfThePages)
{
    // S + 1 rows: page 1 holds S - 1 items and "next", page 2 "previous" and 2 items.
    const Paging over(6, 7, ScrollStyle::Horizontal);
    EXPECT_EQ(over.layout(1), (QList<Slot>{I(0), I(1), I(2), I(3), I(4), N}));
    // The last page is padded with empty slots up to the full count, so a page has the same number
    // of slots however few rows are left.
    EXPECT_EQ(over.layout(2), (QList<Slot>{P, I(5), I(6), E, E, E}));
    // Exactly S rows: one full page without paging buttons in every style.
    for (ScrollStyle style : kStyles)
        EXPECT_EQ(Paging(6, 6, style).layout(1), (QList<Slot>{I(0), I(1), I(2), I(3), I(4), I(5)})) << int(style);
    // Pages that are too small page as Ninguno.
    EXPECT_EQ(Paging(2, 5, ScrollStyle::Pagina).layout(2), (QList<Slot>{I(2), I(3)}));
    // style() gives the style in use and not the one asked for, so a caller can tell that no
    // buttons will appear.
    EXPECT_EQ(Paging(2, 5, ScrollStyle::Pagina).style(), ScrollStyle::Ninguno);
    // No page outside 1 ... pages, nor without rows.
    for (int page : {0, 4, -1})
        EXPECT_FALSE(Paging(6, 14, ScrollStyle::Pagina).range(page).has_value()) << page;
    EXPECT_FALSE(Paging(6, 0, ScrollStyle::Ninguno).range(1).has_value());
    // Without rows there is still one page, but its layout is an empty list and not six empty
    // slots, and it has no range.
    EXPECT_TRUE(Paging(6, 0, ScrollStyle::Ninguno).layout(1).isEmpty());
}

// Every row is shown on exactly one page, the one PageOfRow names, in every
// style and for every size, however small.
TEST(GridPaging, EveryRowIsOnTheOnePagePageOfRowNames)
{
    // Up to 9 slots and 45 rows cover the sizes too small for buttons as well as grids with many
    // middle pages.
    for (ScrollStyle style : kStyles)
        for (int count = 1; count <= 9; ++count)
            for (int rows = 0; rows <= 45; ++rows) {
                const Paging paging(count, rows, style);
                // Holds for each row the page that showed it. 0 can stand for "not shown yet"
                // because pages start at 1.
                std::vector<int> shownOn(rows, 0);
                for (int page = 1; page <= paging.pages(); ++page) {
                    const QList<Slot> slotsShown = paging.layout(page);
                    ASSERT_EQ(slotsShown.size(), rows == 0 ? 0 : count);  // no rows: nothing to show
                    for (const Slot& slot : slotsShown)
                        if (slot.kind == Slot::Item) {
                            // Checked before the page is noted, so a row that turns up a second
                            // time is caught and not overwritten.
                            ASSERT_EQ(shownOn[slot.row], 0) << "row " << slot.row << " twice";
                            shownOn[slot.row] = page;
                        }
                }
                for (int row = 0; row < rows; ++row) {
                    // This catches the opposite mistake to the check above: a row that falls
                    // between two pages.
                    ASSERT_NE(shownOn[row], 0) << "row " << row << " never shown; " << count << "/" << rows;
                    ASSERT_EQ(paging.pageOfRow(row), shownOn[row])
                        << "row " << row << ", " << count << " slots, " << rows << " rows, style " << int(style);
                }
                // Rows just outside the data, behind the last and before the first, belong to no
                // page and give 0.
                EXPECT_EQ(paging.pageOfRow(rows), 0);
                EXPECT_EQ(paging.pageOfRow(-1), 0);
            }
}

// Follows one table through its changes of shape. Writing outside is ignored and reading outside
// gives Empty, so callers need no bounds check of their own.
TEST(GridItems, ShapeReadsAndWrites)
{
    ItemArray items;
    EXPECT_EQ(items.rows(), 0);
    EXPECT_EQ(items.cols(), 0);
    items.addRow();
    EXPECT_EQ(items.rows(), 0);  // no table to add to

    items.redim(2, 3);
    items.setItem(1, 2, 7);
    items.setItem(2, 0, 9);   // outside: ignored
    items.setItem(0, 3, 9);
    items.setItem(-1, 0, 9);
    EXPECT_EQ(items.item(1, 2), QVariant(7));
    EXPECT_TRUE(vb::IsEmpty(items.item(2, 0)));
    EXPECT_TRUE(vb::IsEmpty(items.item(0, -1)));
    // Adding a row keeps the columns and the content, and the new row starts with Empty cells.
    // redim, further down, throws the old content away.
    items.addRow();
    EXPECT_EQ(items.rows(), 3);
    EXPECT_EQ(items.cols(), 3);
    EXPECT_EQ(items.item(1, 2), QVariant(7));
    EXPECT_TRUE(vb::IsEmpty(items.item(2, 2)));
    EXPECT_EQ(items.toRows().size(), 3);

    items.redim(4, 1);
    EXPECT_TRUE(vb::IsEmpty(items.item(1, 0)));  // the old content is gone
    // The two sizes multiplied would be 2^80 cells, more than 64 bits can count. The refusal
    // leaves the 4 by 1 table as it was.
    items.redim(1LL << 40, 1LL << 40);             // refused: the table stays
    EXPECT_EQ(items.rows(), 4);
    // A table without rows is no table at all, so the column count falls to 0 too and the 3 is not
    // kept.
    items.redim(0, 3);
    EXPECT_EQ(items.rows(), 0);
    EXPECT_EQ(items.cols(), 0);
}

// Column 1 is searched and column 0 stays Empty. The texts repeat "mesa" in different cases and
// include a Null and a number, so each case has a wrong row that it could stop at.
TEST(GridItems, Searches)
{
    ItemArray items;
    items.redim(5, 2);
    const QVariantList texts = {QStringLiteral("Mesa 1"), vb::Null(), QStringLiteral("Terraza MESA 12"),
                                QStringLiteral("mesa 1"), 12};
    for (int r = 0; r < texts.size(); ++r)
        items.setItem(r, 1, texts[r]);

    struct Case { const char* text; bool like; int expected; };
    // Without like the whole cell must match, case included: "mesa 1" passes over row 0 and finds
    // row 3. With like a part is enough and case is ignored, so "mesa 12" finds row 2. The number
    // 12 is compared as text, and a Null cell counts as empty text, which is why "" finds row 1.
    const std::vector<Case> cases = {{"Mesa 1", false, 0}, {"mesa 1", false, 3}, {"MESA 1", false, -1},
                                     {"mesa 12", true, 2}, {"esa", true, 0},     {"12", false, 4},
                                     {"", false, 1},       {"Nada", true, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(items.findInRows(1, QString::fromLatin1(c.text), c.like), c.expected) << c.text;
    // A column that does not exist gives "not found" and no error.
    EXPECT_EQ(items.findInRows(7, QStringLiteral("x"), true), -1);

    EXPECT_EQ(items.findFirst(1, QStringLiteral("MESA 12")), 2);
    // findFirst accepts a part of the cell, and the empty text is part of any text, so row 0
    // matches. It skips Null cells, unlike findInRows: once row 0 is Null as well, the first match
    // is row 2.
    EXPECT_EQ(items.findFirst(1, QString()), 0);
    items.setItem(0, 1, vb::Null());
    EXPECT_EQ(items.findFirst(1, QString()), 2);  // Null cells are passed over
    EXPECT_EQ(items.findFirst(1, QStringLiteral("zzz")), -1);
}

TEST(GridItems, LoadsARecordsetFromItsCurrentRow)
{
    const QStringList names = {QStringLiteral("Nombre"), QStringLiteral("Clave")};
    const QList<int> types = {db::adVarWChar, db::adInteger};
    db::Recordset records = db::Recordset::fromRows(
        names, types, {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}});
    // Moves past "a" to show that load starts at the current row and does not go back to the
    // first.
    records.MoveNext();
    ItemArray items;
    items.load(records);
    // load reads to the end and leaves the recordset there. A caller who needs the rows again has
    // to move it back first.
    EXPECT_TRUE(records.eof());
    EXPECT_EQ(items.rows(), 2);
    EXPECT_EQ(items.cols(), 2);
    EXPECT_EQ(items.item(0, 0), QVariant(QStringLiteral("b")));
    EXPECT_EQ(items.item(1, 1).toInt(), 3);

    // The second load replaces the table even though there is nothing to read, so the two rows
    // from before do not linger.
    items.load(records);  // nothing left: no table
    EXPECT_EQ(items.rows(), 0);
    EXPECT_EQ(items.cols(), 0);
}

} // namespace
} // namespace fingerkit::grid
