/*
 * Drives a button grid on a host form and checks its layout, paging, check boxes, searches and
 * saved properties. The host dresses a button whenever the grid raises EachItem and writes the
 * events down, so a test can compare both what the slots show and the order of events. The usual
 * flow is to size the grid in twips, fill its item table and call GoToPage. Buttons are counted
 * from 1, with button 0 as the template, while rows count from 0. In the styles with paging
 * buttons, those buttons take slots away from the items.
 */
#include "controls/fingerkit/eBtnsGrid.h"

#include "framework/core/Vb.h"
#include "framework/testing/Children.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using fingerkit::eBtnsGrid;
using fingerkit::GridButton;

namespace {

// A host form with one grid on it, dressing every item as the hosts of the
// suite do: caption from column 0, tag from column 1, row in HelpContextID.
// It writes down every event the grid raises.
class GridHost
{
public:
    GridHost()
    {
        form.resize(800, 600);
        grid = new eBtnsGrid(&form);
        grid->setObjectName(QStringLiteral("gbItems"));
        // The handlers capture this, so a GridHost must stay where it was built and cannot be
        // copied or moved.
        QObject::connect(grid, &eBtnsGrid::EachItem, [this](GridButton* b, int row) {
            b->setCaption(grid->getItem(row, 0).toString());
            b->setTag(grid->getItem(row, 1));
            b->setHelpContextID(row);
            events << QStringLiteral("each %1").arg(row);
        });
        QObject::connect(grid, &eBtnsGrid::OnClick, [this](GridButton* b) {
            events << QStringLiteral("click %1 %2").arg(b->tagText()).arg(b->HelpContextID());
        });
        QObject::connect(grid, &eBtnsGrid::PageChanged, [this] {
            events << QStringLiteral("page %1").arg(grid->CurrentPage());
        });
        form.show();
    }

    // Three slots across and two down with the template's own 945 x 645.
    void sixSlots() { grid->setGeometryTwips(0, 0, 3300, 1800); }

    // Six slots in that style and behaviour, `rows` items, page `page` shown.
    void showPage(eBtnsGrid::enumScrollStyles style, int rows, int page,
                  eBtnsGrid::enumBehaviourStyles behaviour = eBtnsGrid::cNormal)
    {
        // GoToPage comes last because the slots, the style and the number of rows together decide
        // which rows a page holds.
        sixSlots();
        grid->setScrollStyle(style);
        grid->setBehaviourStyle(behaviour);
        fill(rows);
        grid->GoToPage(page);
    }

    // Rows captioned "i<row>" and tagged "t<row>".
    void fill(int rows)
    {
        grid->RedimArray(rows, 2);
        for (int r = 0; r < rows; ++r) {
            grid->LetItem(r, 0, QStringLiteral("i%1").arg(r));
            grid->LetItem(r, 1, QStringLiteral("t%1").arg(r));
        }
    }

    // What each slot shows: its caption, "<" or ">" for paging buttons, "-"
    // when hidden.
    QString shown() const
    {
        QStringList texts;
        // Goes by slotsPerPage and not buttonCount, since buttons left over from a larger layout
        // stay in the grid but belong to no slot.
        for (int k = 1; k <= grid->slotsPerPage(); ++k) {
            const GridButton* b = grid->button(k);
            if (b->isHidden())
                texts << QStringLiteral("-");
            else if (b->tagText() == QLatin1String("@Previous"))
                texts << QStringLiteral("<");
            else if (b->tagText() == QLatin1String("@Next"))
                texts << QStringLiteral(">");
            else
                texts << b->Caption();
        }
        return texts.join(QLatin1Char(' '));
    }

    GridButton* slot(const char* name) { return testing_support::child<GridButton>(*grid, name); }

    void touch(const char* name)
    {
        // A missing slot ends this helper but not the test that called it.
        GridButton* b = slot(name);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QWidget form;
    eBtnsGrid* grid;
    QStringList events;
};

// A slot takes its button's size plus 30 twips, so 4000 / 1230 gives 3 across and 3000 / 1410
// gives 2 down. The lefts run 30, 1260, 2490, each 1230 further on. Both sizes are written first
// because the defaults are stored but not applied to the buttons.
TEST(eBtnsGridLayout, PlacesTheSlotsRowByRow)
{
    GridHost host;
    host.grid->setWidthButtons(1200);
    host.grid->setHeightButtons(1380);
    host.grid->setGeometryTwips(0, 0, 4000, 3000);
    EXPECT_EQ(host.grid->ItemsByCol(), 3);
    EXPECT_EQ(host.grid->ItemsByRow(), 2);
    EXPECT_EQ(host.grid->slotsPerPage(), 6);
    struct Case { const char* slot; double left; double top; };
    const std::vector<Case> cases = {{"btn1", 30, 30},   {"btn2", 1260, 30},   {"btn3", 2490, 30},
                                     {"btn4", 30, 1440}, {"btn5", 1260, 1440}, {"btn6", 2490, 1440}};
    for (const Case& c : cases) {
        GridButton* b = host.slot(c.slot);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Left(), c.left) << c.slot;
        EXPECT_EQ(b->Top(), c.top) << c.slot;
        EXPECT_EQ(b->Width(), 1200) << c.slot;
        EXPECT_EQ(b->Height(), 1380) << c.slot;
        // At 15 twips a pixel, 1200 x 1380 twips come to 80 x 92 pixels.
        EXPECT_EQ(b->geometry(), QRect(vb::TwipsToPixels(int(c.left)), vb::TwipsToPixels(int(c.top)), 80, 92))
            << c.slot;
    }
}

// Runs one grid through five sizes in a row, so the order of the cases matters: the third expects
// the 6 buttons made by the second. With the template's size a slot takes 975 x 675 twips, and
// 4200 / 975 gives 4 across.
TEST(eBtnsGridLayout, SlotsFollowTheSizeAndButtonsAreNeverRemoved)
{
    GridHost host;
    struct Case { int width; int height; int across; int down; int buttons; };
    const std::vector<Case> cases = {
        {300, 150, 1, 1, 1},      // smaller than one button: still one slot
        {3300, 1800, 3, 2, 6},
        {1500, 750, 1, 1, 6},     // shrinking keeps the buttons, hidden
        {4200, 1800, 4, 2, 8},    // growing makes only the missing ones
        {1000000, 1000000, 1025, 1481, 200}};  // never more than 200
    for (const Case& c : cases) {
        host.grid->setGeometryTwips(0, 0, c.width, c.height);
        EXPECT_EQ(host.grid->ItemsByCol(), c.across) << c.width;
        EXPECT_EQ(host.grid->ItemsByRow(), c.down) << c.height;
        // buttonCount includes button 0, the template, which fills no slot; hence the minus one.
        EXPECT_EQ(host.grid->buttonCount() - 1, c.buttons) << c.width;
        for (int k = 0; k < host.grid->buttonCount(); ++k)
            EXPECT_TRUE(host.grid->button(k)->isHidden()) << k;  // no data: nothing shown
    }
}

// The rows down are 1800 / (height + 30), cut to a whole number and at least 1. A height of -30
// makes the divisor zero, -5000 makes it negative and NaN gives no number, yet one row remains; a
// height of 0 gives 1800 / 30 = 60.
TEST(eBtnsGridLayout, ButtonsOfNoSizeStillLeaveOneRow)
{
    struct Case { float height; int down; };
    const std::vector<Case> cases = {
        {-30, 1}, {-5000, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}, {0, 60}, {645, 2}};
    for (const Case& c : cases) {
        GridHost host;
        host.sixSlots();
        host.grid->setHeightButtons(c.height);
        EXPECT_EQ(host.grid->ItemsByRow(), c.down) << c.height;
        // The width stays at the template's 945 throughout, and 3300 / 975 gives 3.
        EXPECT_EQ(host.grid->ItemsByCol(), 3) << c.height;
    }
}

// The area has room for 41 x 44 slots, but pages are counted with the 200 buttons that can exist.
// So 450 rows make three pages, and the last one starts at row 400 and fills 50 buttons.
TEST(eBtnsGridLayout, PagesCountOnlyTheButtonsThatExist)
{
    GridHost host;
    host.fill(450);
    host.grid->setGeometryTwips(0, 0, 40000, 30000);
    EXPECT_EQ(host.grid->slotsPerPage(), 200);
    EXPECT_EQ(host.grid->Pages(), 3);
    host.grid->GoToPage(3);
    EXPECT_EQ(host.grid->StartRow(), 400);
    EXPECT_EQ(host.grid->EndRow(), 449);
    EXPECT_FALSE(host.grid->button(50)->isHidden());
    EXPECT_TRUE(host.grid->button(51)->isHidden());
}

// 14 rows in six slots make three pages in every style, but split differently. Without paging
// buttons the pages hold 6, 6 and 2 rows. With them the first and last page give up one slot and
// the middle page two, so they hold 5, 4 and 5.
TEST(eBtnsGridPaging, ShowsThePagesOfEveryStyle)
{
    struct Case { eBtnsGrid::enumScrollStyles style; int page; const char* shown; int start; int end; };
    const std::vector<Case> cases = {
        {eBtnsGrid::cNinguno, 1, "i0 i1 i2 i3 i4 i5", 0, 5},
        {eBtnsGrid::cNinguno, 3, "i12 i13 - - - -", 12, 13},
        {eBtnsGrid::cHorizontal, 1, "i0 i1 i2 i3 i4 >", 0, 4},
        {eBtnsGrid::cHorizontal, 2, "< i5 i6 i7 i8 >", 5, 8},
        {eBtnsGrid::cHorizontal, 3, "< i9 i10 i11 i12 i13", 9, 13},
        {eBtnsGrid::cVertical, 2, "< i5 i6 i7 i8 >", 5, 8},
        {eBtnsGrid::cVertical, 3, "< i9 i10 i11 i12 i13", 9, 13},
        {eBtnsGrid::cPagina, 1, "i0 i1 i2 i3 i4 >", 0, 4},
        {eBtnsGrid::cPagina, 2, "i5 i6 i7 i8 < >", 5, 8},
        {eBtnsGrid::cPagina, 3, "i9 i10 i11 i12 i13 <", 9, 13}};
    for (const Case& c : cases) {
        GridHost host;
        host.showPage(c.style, 14, c.page);
        EXPECT_EQ(host.grid->Pages(), 3);
        EXPECT_EQ(host.shown(), QString::fromLatin1(c.shown)) << c.style << " page " << c.page;
        EXPECT_EQ(host.grid->CurrentPage(), c.page);
        EXPECT_EQ(host.grid->StartRow(), c.start);
        EXPECT_EQ(host.grid->EndRow(), c.end);
    }
}

// Page 2 of 3 is used because it has both paging buttons.
TEST(eBtnsGridPaging, ArrowsFollowTheStyle)
{
    struct Case { eBtnsGrid::enumScrollStyles style; int previous; int next; };
    for (const Case& c : std::vector<Case>{{eBtnsGrid::cHorizontal, 3, 4}, {eBtnsGrid::cVertical, 1, 2},
                                           {eBtnsGrid::cPagina, 1, 2}}) {
        GridHost host;
        host.showPage(c.style, 14, 2);
        // GetButton counts from 0. cPagina keeps both paging buttons at the end, in positions 4
        // and 5, while the other two styles put "previous" first.
        const GridButton* previous = host.grid->GetButton(c.style == eBtnsGrid::cPagina ? 4 : 0);
        const GridButton* next = host.grid->GetButton(5);
        EXPECT_EQ(previous->tagText(), QStringLiteral("@Previous"));
        EXPECT_EQ(previous->PictureNormal().toImage(), host.grid->pagingPicture(c.previous).toImage()) << c.style;
        EXPECT_EQ(next->PictureNormal().toImage(), host.grid->pagingPicture(c.next).toImage()) << c.style;
        EXPECT_EQ(next->ForeColor(), QColor(Qt::white));
        EXPECT_FALSE(next->CheckBoxBehaviour());
    }
}

// On a middle page two slots would both go to paging buttons and leave no room for items. The grid
// then pages as if it had no paging style: 5 rows, two at a time, make 3 pages, and the host has
// to call GoToPage itself.
TEST(eBtnsGridPaging, PagesTooSmallForPagingButtonsPageWithoutThem)
{
    GridHost host;
    host.grid->setGeometryTwips(0, 0, 2000, 700);  // 2 slots
    host.grid->setScrollStyle(eBtnsGrid::cHorizontal);
    host.fill(5);
    host.grid->GoToPage(1);
    EXPECT_EQ(host.grid->Pages(), 3);
    EXPECT_EQ(host.shown(), QStringLiteral("i0 i1"));
    host.grid->GoToPage(3);
    EXPECT_EQ(host.shown(), QStringLiteral("i4 -"));
}

// Paging raises EachItem for each row on the new page and then PageChanged, so a host can rely on
// the buttons being dressed by then. OnClick stays silent for paging buttons.
TEST(eBtnsGridPaging, TouchingNextShowsTheNextPageWithoutAClick)
{
    GridHost host;
    host.showPage(eBtnsGrid::cHorizontal, 14, 1);
    host.events.clear();
    host.touch("btn6");
    EXPECT_EQ(host.events, QStringList({"each 5", "each 6", "each 7", "each 8", "page 2"}));
    host.events.clear();
    host.touch("btn1");
    EXPECT_EQ(host.events, QStringList({"each 0", "each 1", "each 2", "each 3", "each 4", "page 1"}));
    host.events.clear();
    host.grid->GoToPage(1);  // the page on show, shown again
    // Showing the same page again is a full redraw: five EachItem events and the PageChanged.
    EXPECT_EQ(host.events.size(), 6);
    EXPECT_EQ(host.events.last(), QStringLiteral("page 1"));
}

// Page 2 reads "< i5 i6 i7 i8 >", so btn3 holds row 6. The click does not change the page or
// redraw it.
TEST(eBtnsGridPaging, TouchingAnItemRaisesOnClickWithItsButton)
{
    GridHost host;
    host.showPage(eBtnsGrid::cVertical, 14, 2);
    host.events.clear();
    host.touch("btn3");
    EXPECT_EQ(host.events, QStringList({"click t6 6"}));
    EXPECT_EQ(host.grid->CurrentPage(), 2);
}

// A page number outside 1 to 3 hides the slots and sets the page to 0 without an event, so a host
// hears nothing of it. StartRow and EndRow both read 0 then, which looks like row 0 unless
// CurrentPage is checked too.
TEST(eBtnsGridPaging, PagesThatDoNotExistShowNothing)
{
    GridHost host;
    host.sixSlots();
    host.grid->setScrollStyle(eBtnsGrid::cPagina);
    host.fill(14);
    for (int page : {0, 4, -3}) {
        // Starts each case from a page with items on it, so that there is something to hide.
        host.grid->GoToPage(2);
        host.events.clear();
        host.grid->GoToPage(page);
        EXPECT_TRUE(host.events.isEmpty()) << page;
        EXPECT_EQ(host.shown(), QStringLiteral("- - - - - -")) << page;
        EXPECT_EQ(host.grid->CurrentPage(), 0);
        EXPECT_EQ(host.grid->StartRow(), 0);
        EXPECT_EQ(host.grid->EndRow(), 0);
    }
}

// Pages gives 1 even for an empty grid, but going to that page leaves CurrentPage at 0 and raises
// nothing. A recordset without rows ends the same way.
TEST(eBtnsGridPaging, WithoutDataThereIsOnePageThatShowsNothing)
{
    GridHost host;
    host.sixSlots();
    EXPECT_EQ(host.grid->Pages(), 1);
    host.grid->GoToPage(1);
    EXPECT_EQ(host.grid->CurrentPage(), 0);
    EXPECT_TRUE(host.events.isEmpty());

    db::Recordset none = db::Recordset::fromRows({QStringLiteral("a")}, {db::adVarWChar}, {});
    host.grid->SetDataSource(none);
    EXPECT_EQ(host.grid->Rows(), 0);
    EXPECT_EQ(host.grid->CurrentPage(), 0);
    EXPECT_TRUE(host.events.isEmpty());

    db::Recordset two = db::Recordset::fromRows({QStringLiteral("a"), QStringLiteral("b")},
                                                {db::adVarWChar, db::adVarWChar},
                                                {{QStringLiteral("x"), QStringLiteral("1")},
                                                 {QStringLiteral("y"), QStringLiteral("2")}});
    host.grid->SetDataSource(two);
    // SetDataSource reads the recordset to its end, takes its columns as the item columns and
    // shows page 1 without a call to GoToPage.
    EXPECT_TRUE(two.eof());
    EXPECT_EQ(host.grid->Cols(), 2);
    EXPECT_EQ(host.shown(), QStringLiteral("x y - - - -"));
    EXPECT_EQ(host.events.last(), QStringLiteral("page 1"));
}

// Page 3 exists with 6 slots but not with 8, where 14 rows need only two pages, so the new layout
// ends on page 0.
TEST(eBtnsGridPaging, ALayoutThatLosesThePageShowsNoneThenPageOne)
{
    GridHost host;
    host.sixSlots();
    host.fill(14);
    host.grid->GoToPage(3);
    host.grid->setGeometryTwips(0, 0, 4200, 1800);  // 8 slots: 2 pages
    EXPECT_EQ(host.grid->CurrentPage(), 0);
    EXPECT_EQ(host.shown(), QStringLiteral("- - - - - - - -"));
    // 4300 twips still give 4 across, so the slots stay the same; it is the new layout pass,
    // starting from page 0, that brings up page 1.
    host.grid->setGeometryTwips(0, 0, 4300, 1800);
    EXPECT_EQ(host.grid->CurrentPage(), 1);
    EXPECT_EQ(host.shown(), QStringLiteral("i0 i1 i2 i3 i4 i5 i6 i7"));
}

// With cOptions at most one button stays checked. Touching "next" counts as a touch as well: it
// clears the check, so nothing on the new page starts out chosen.
TEST(eBtnsGridBehaviour, OptionsClearEveryOtherCheck)
{
    GridHost host;
    host.sixSlots();
    host.grid->setScrollStyle(eBtnsGrid::cPagina);
    host.grid->setBehaviourStyle(eBtnsGrid::cOptions);
    host.fill(6);  // one full page: the last slot holds an item
    host.grid->GoToPage(1);
    host.touch("btn6");
    EXPECT_TRUE(host.grid->button(6)->Value());
    host.touch("btn2");
    EXPECT_TRUE(host.grid->button(2)->Value());
    EXPECT_FALSE(host.grid->button(6)->Value());
    EXPECT_EQ(host.grid->GetChecked(), host.grid->button(2));

    host.fill(14);
    host.grid->GoToPage(1);
    host.touch("btn3");
    ASSERT_TRUE(host.grid->button(3)->Value());
    host.touch("btn6");  // "next"
    EXPECT_EQ(host.grid->CurrentPage(), 2);
    for (int k = 1; k <= 6; ++k)
        EXPECT_FALSE(host.grid->button(k)->Value()) << k;
    EXPECT_EQ(host.grid->GetChecked(), nullptr);
}

// With cCheckBox the check belongs to the slot and not to the row.
TEST(eBtnsGridBehaviour, CheckBoxesKeepTheirSlotsChecked)
{
    GridHost host;
    host.showPage(eBtnsGrid::cHorizontal, 14, 1, eBtnsGrid::cCheckBox);
    host.touch("btn2");
    host.touch("btn4");
    host.touch("btn4");  // and off again
    host.touch("btn6");  // "next"
    EXPECT_EQ(host.grid->CurrentPage(), 2);
    EXPECT_TRUE(host.grid->button(2)->Value());
    EXPECT_FALSE(host.grid->button(4)->Value());
    // Row 1 was the one touched, in slot 2. Page 2 reads "< i5 i6 i7 i8 >", so the same slot now
    // stands for row 5, and a host has to read the checks before it changes the page.
    EXPECT_EQ(host.grid->GetChecked()->HelpContextID(), 5);
}

// Clicks a button through its tag as if it had been touched. The search covers the page on show,
// which is why "t9", a row of page 3, gives false, and blank tags match nothing.
TEST(eBtnsGridBehaviour, ClickByTag)
{
    GridHost host;
    host.showPage(eBtnsGrid::cHorizontal, 14, 1, eBtnsGrid::cCheckBox);
    host.events.clear();

    EXPECT_FALSE(host.grid->ClickByTag(QString()));
    EXPECT_FALSE(host.grid->ClickByTag(QStringLiteral("   ")));
    EXPECT_FALSE(host.grid->ClickByTag(QStringLiteral("t9")));  // not on the page
    EXPECT_TRUE(host.events.isEmpty());

    // The tag is trimmed and compared without regard to case, so " T3 " finds "t3" in slot 4,
    // raises the click and checks the box. Paging buttons can be reached the same way through
    // their own tags.
    EXPECT_TRUE(host.grid->ClickByTag(QStringLiteral(" T3 ")));
    EXPECT_EQ(host.events, QStringList({"click t3 3"}));
    EXPECT_TRUE(host.grid->button(4)->Value());

    EXPECT_TRUE(host.grid->ClickByTag(QStringLiteral("@NEXT")));
    EXPECT_EQ(host.grid->CurrentPage(), 2);
    EXPECT_FALSE(host.grid->button(6)->Value());  // "next" is no check box
}

// The check stays on slot 1 while that slot serves as "previous", so GetChecked has to skip paging
// buttons; otherwise a host would take "@Previous" for a chosen item. Back on page 1 the check
// counts again.
TEST(eBtnsGridBehaviour, APagingButtonIsNeverTheCheckedItem)
{
    GridHost host;
    host.showPage(eBtnsGrid::cHorizontal, 14, 1, eBtnsGrid::cCheckBox);
    host.touch("btn1");  // row 0
    ASSERT_EQ(host.grid->GetChecked(), host.grid->button(1));
    host.touch("btn6");  // "next": slot 1 becomes "previous", still checked
    EXPECT_EQ(host.grid->button(1)->tagText(), QStringLiteral("@Previous"));
    EXPECT_EQ(host.grid->GetChecked(), nullptr);
    host.touch("btn1");  // back: the slot holds row 0 again, checked
    EXPECT_EQ(host.grid->GetChecked(), host.grid->button(1));
}

// The new behaviour reaches the existing buttons at once, template included, without a redraw. On
// page 2 of a vertical grid the paging buttons sit in slots 1 and 6.
TEST(eBtnsGridBehaviour, WritingTheBehaviourSetsCheckBoxesButNotOnPagingButtons)
{
    GridHost host;
    host.showPage(eBtnsGrid::cVertical, 14, 2);
    QSignalSpy changed(host.grid, &eBtnsGrid::PropertyChanged);
    struct Case { eBtnsGrid::enumBehaviourStyles style; bool on; };
    for (const Case& c : std::vector<Case>{{eBtnsGrid::cCheckBox, true}, {eBtnsGrid::cNormal, false},
                                           {eBtnsGrid::cOptions, true}}) {
        host.grid->setBehaviourStyle(c.style);
        for (int k = 0; k < host.grid->buttonCount(); ++k) {
            const bool paging = k == 1 || k == 6;
            EXPECT_EQ(host.grid->button(k)->CheckBoxBehaviour(), c.on && !paging) << c.style << " btn" << k;
        }
    }
    // One signal for each write, with the property's name as its argument.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.first().first().toString(), QStringLiteral("BehaviourStyle"));
}

// FindInRows gives a row, or -1, and leaves the page alone, while FindFirst and BlinkRow also turn
// to the page that holds the row.
TEST(eBtnsGridSearch, FindAndBlink)
{
    GridHost host;
    host.sixSlots();
    host.grid->setScrollStyle(eBtnsGrid::cHorizontal);
    host.fill(14);
    host.grid->LetItem(11, 0, QStringLiteral("Mesa Terraza"));
    host.grid->GoToPage(1);

    // By default the whole text has to match, case included; with the third argument a part in any
    // case is enough.
    EXPECT_EQ(host.grid->FindInRows(0, QStringLiteral("Mesa Terraza")), 11);
    EXPECT_EQ(host.grid->FindInRows(0, QStringLiteral("mesa terraza")), -1);
    EXPECT_EQ(host.grid->FindInRows(0, QStringLiteral("terraza"), true), 11);
    EXPECT_EQ(host.grid->CurrentPage(), 1);

    const QColor before = host.grid->button(1)->BackColor();
    EXPECT_TRUE(host.grid->FindFirst(QStringLiteral("TERRAZA"), 0));
    // Row 11 lies on page 3, "< i9 i10 i11 i12 i13", so it stands in slot 4. The flash is over
    // when FindFirst returns.
    EXPECT_EQ(host.grid->CurrentPage(), 3);
    EXPECT_EQ(host.grid->button(4)->Caption(), QStringLiteral("Mesa Terraza"));  // after "previous"
    EXPECT_EQ(host.grid->button(4)->BackColor(), before);  // the flash ends where it began

    EXPECT_FALSE(host.grid->FindFirst(QStringLiteral("cocina"), 0));
    // A search without a match leaves the page on show.
    EXPECT_EQ(host.grid->CurrentPage(), 3);

    host.grid->BlinkRow(4);  // last item of a full first page
    EXPECT_EQ(host.grid->CurrentPage(), 1);
    host.grid->BlinkRow(14);  // outside the data: nothing
    EXPECT_EQ(host.grid->CurrentPage(), 1);

    struct Case { QVariant row; int page; };
    // With 14 rows the pages start at rows 0, 5 and 9. A row outside the data or a text that is no
    // number gives page 0, while an empty QVariant counts as row 0 and gives page 1.
    for (const Case& c : std::vector<Case>{{0, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {13, 3}, {14, 0},
                                           {QStringLiteral("9"), 3}, {QVariant(), 1}, {QStringLiteral("x"), 0}})
        EXPECT_EQ(host.grid->PageOfRow(c.row), c.page) << c.row.toString().toStdString();
}

// GetButton counts from 0 and gives null outside the page; button counts from 1, with the template
// at 0.
TEST(eBtnsGridButtons, ButtonsByPositionAndTags)
{
    GridHost host;
    host.showPage(eBtnsGrid::cHorizontal, 14, 2);
    EXPECT_EQ(host.grid->GetButton(0), host.grid->button(1));
    EXPECT_EQ(host.grid->GetButton(5), host.grid->button(6));
    EXPECT_EQ(host.grid->GetButton(-1), nullptr);
    EXPECT_EQ(host.grid->GetButton(6), nullptr);
    EXPECT_EQ(host.grid->ItemsCount(), 6);  // paging buttons count

    host.grid->ClearAll();
    // The count drops to 0 while the buttons are still visible, so ItemsCount does not go by
    // visibility.
    EXPECT_EQ(host.grid->ItemsCount(), 0);
    EXPECT_EQ(host.grid->button(2)->Caption(), QString());
    EXPECT_EQ(host.grid->button(2)->HelpContextID(), 0);
    EXPECT_FALSE(host.grid->button(2)->isHidden());  // visibility stays
    EXPECT_EQ(host.grid->Rows(), 14);                 // and the items
}

// Follows one grid through a chain of changes, with each step building on the last. It starts with
// 3 x 4 slots, where 14 rows fit on two pages.
TEST(eBtnsGridAppearance, ButtonSizeColoursAndPictures)
{
    GridHost host;
    host.grid->setGeometryTwips(0, 0, 3300, 3000);
    host.grid->setScrollStyle(eBtnsGrid::cVertical);
    host.fill(14);
    host.grid->GoToPage(1);
    EXPECT_EQ(host.grid->slotsPerPage(), 12);
    EXPECT_EQ(host.grid->Pages(), 2);

    QSignalSpy changed(host.grid, &eBtnsGrid::PropertyChanged);
    // 1380 is already the stored default, yet writing it resizes the buttons: 3000 / 1410 gives 2
    // rows. The grid lays itself out anew and page 1 stays on show.
    host.grid->setHeightButtons(1380);  // 2 rows of 3 now
    EXPECT_EQ(host.grid->slotsPerPage(), 6);
    EXPECT_EQ(host.grid->Pages(), 3);
    for (int k = 0; k < host.grid->buttonCount(); ++k)
        EXPECT_EQ(host.grid->button(k)->Height(), 1380) << k;
    EXPECT_EQ(host.grid->CurrentPage(), 1);
    EXPECT_EQ(host.shown(), QStringLiteral("i0 i1 i2 i3 i4 >"));

    host.grid->setBackColorButtons(QColor(Qt::yellow));
    EXPECT_EQ(host.grid->button(6)->BackColor(), QColor(Qt::yellow));  // "next" too
    EXPECT_EQ(host.grid->button(0)->BackColor(), QColor(Qt::yellow));

    host.grid->button(2)->setPictureNormal(host.grid->pagingPicture(1));
    // HidePics clears the pictures of the paging buttons too; the next GoToPage puts theirs back.
    host.grid->HidePics();
    for (int k = 0; k < host.grid->buttonCount(); ++k)
        EXPECT_TRUE(host.grid->button(k)->PictureNormal().isNull()) << k;
    host.grid->GoToPage(1);
    EXPECT_FALSE(host.grid->button(6)->PictureNormal().isNull());

    host.grid->setScrollStyle(eBtnsGrid::cNinguno);  // nothing redrawn until the next page
    EXPECT_EQ(host.shown(), QStringLiteral("i0 i1 i2 i3 i4 >"));
    host.grid->GoToPage(1);
    EXPECT_EQ(host.shown(), QStringLiteral("i0 i1 i2 i3 i4 i5"));

    host.grid->setButtonTypes(1);
    EXPECT_EQ(host.grid->button(3)->ButtonType(), 1);
    QStringList names;
    for (const QList<QVariant>& call : changed)
        names << call.first().toString();
    // The names come in the order of the writes. The spy was set up after the first
    // setScrollStyle, and HidePics and GoToPage add nothing to the list.
    EXPECT_EQ(names, QStringList({"HeightButtons", "BackColorButtons", "ScrollStyle", "ButtonTypes"}));
}

// Sets a property on the buttons by its name. The third argument leaves out the paging buttons,
// here slots 1 and 6, and a fourth gives them a value of their own.
TEST(eBtnsGridAppearance, LetPropertyByName)
{
    GridHost host;
    host.showPage(eBtnsGrid::cHorizontal, 14, 2);

    host.grid->LetProperty(QStringLiteral("caption"), QStringLiteral("X"), true);
    // Button 0, the template, is changed along with the others, and "caption" in lower case
    // reaches Caption.
    EXPECT_EQ(host.grid->button(0)->Caption(), QStringLiteral("X"));
    EXPECT_EQ(host.grid->button(3)->Caption(), QStringLiteral("X"));
    EXPECT_EQ(host.grid->button(1)->Caption(), QString());  // paging buttons keep theirs

    host.grid->LetProperty(QStringLiteral("HelpContextID"), 5, true, 9);
    EXPECT_EQ(host.grid->button(2)->HelpContextID(), 5);
    EXPECT_EQ(host.grid->button(6)->HelpContextID(), 9);

    // An unknown name and a value of the wrong type both leave the buttons as they were and raise
    // no error to the caller.
    host.grid->LetProperty(QStringLiteral("NoSuchMember"), 1);
    host.grid->LetProperty(QStringLiteral("BackColor"), QPoint(1, 2));  // refused by every button
    EXPECT_EQ(host.grid->button(2)->BackColor(), QColor(Qt::white));

    // Without the third argument the paging buttons are included.
    host.grid->LetProperty(QStringLiteral("visible"), false);
    for (int k = 0; k < host.grid->buttonCount(); ++k)
        EXPECT_TRUE(host.grid->button(k)->isHidden()) << k;
}

// Checks the defaults first, then a load with one unusable value, then a round trip into a second
// grid, and last two numbers outside their ranges.
TEST(eBtnsGridProperties, SavedAndLoadedByName)
{
    GridHost host;
    const QVariantMap defaults = host.grid->WriteProperties();
    EXPECT_EQ(defaults.value(QStringLiteral("BackColor")).value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(defaults.value(QStringLiteral("HeightButtons")).toFloat(), 1380);
    EXPECT_EQ(defaults.value(QStringLiteral("WidthButtons")).toFloat(), 1200);
    EXPECT_EQ(defaults.value(QStringLiteral("ButtonTypes")).toInt(), 3);
    EXPECT_EQ(defaults.value(QStringLiteral("ScrollStyle")).toInt(), 0);
    EXPECT_EQ(defaults.value(QStringLiteral("BehaviourStyle")).toInt(), 0);
    EXPECT_EQ(defaults.value(QStringLiteral("BackColorButtons")).value<QColor>(), QColor(Qt::white));
    // Stored, not applied: the buttons keep the template's own size.
    EXPECT_EQ(host.grid->button(0)->Width(), 945);
    EXPECT_EQ(host.grid->button(0)->Height(), 645);

    host.grid->setGeometryTwips(0, 0, 4000, 3000);
    host.fill(14);
    // Loading applies what it stores, unlike the defaults: the buttons take on 1200 x 1380, the
    // slots go down to 6 and page 1 is shown without a call to GoToPage. ScrollStyle 3 is cPagina
    // and BehaviourStyle 1 is cCheckBox.
    host.grid->ReadProperties({{QStringLiteral("ScrollStyle"), 3},
                               {QStringLiteral("BehaviourStyle"), 1},
                               {QStringLiteral("BackColorButtons"), 0x0000FF},  // red, stored as &HBBGGRR
                               {QStringLiteral("HeightButtons"), QStringLiteral("nonsense")}});
    EXPECT_EQ(host.grid->ScrollStyle(), eBtnsGrid::cPagina);
    EXPECT_EQ(host.grid->BehaviourStyle(), eBtnsGrid::cCheckBox);
    // The text "nonsense" is no number, so the height ends up at the default of 1380.
    EXPECT_EQ(host.grid->HeightButtons(), 1380);
    EXPECT_EQ(host.grid->button(0)->Width(), 1200);
    EXPECT_EQ(host.grid->slotsPerPage(), 6);
    EXPECT_EQ(host.grid->CurrentPage(), 1);
    EXPECT_EQ(host.shown(), QStringLiteral("i0 i1 i2 i3 i4 >"));
    EXPECT_EQ(host.grid->button(2)->BackColor(), QColor(Qt::red));
    EXPECT_TRUE(host.grid->button(2)->CheckBoxBehaviour());
    EXPECT_FALSE(host.grid->button(6)->CheckBoxBehaviour());

    const QVariantMap saved = host.grid->WriteProperties();
    GridHost other;
    other.grid->ReadProperties(saved);
    // The map written after loading has to equal the one loaded, so a property added to only one
    // of the two methods can show up here.
    EXPECT_EQ(other.grid->WriteProperties(), saved);

    // The grid held cPagina and cCheckBox before, so a number outside the range falls back to the
    // default and does not keep the old value.
    other.grid->ReadProperties({{QStringLiteral("ScrollStyle"), 9}, {QStringLiteral("BehaviourStyle"), -1}});
    EXPECT_EQ(other.grid->ScrollStyle(), eBtnsGrid::cNinguno);
    EXPECT_EQ(other.grid->BehaviourStyle(), eBtnsGrid::cNormal);
}

} // namespace
