/*
 * Drives a real FlpViewer on screen and compares button geometry, colours, grabbed pixels and
 * signal counts with values worked out by hand. The fixture holds a zone of three tables and a
 * viewer sized for a 600 x 400 paper, on which one percent is 6 pixels across and 4 down; a test
 * calls show() to draw before it acts. Many tests run a table of cases or steps, where a step
 * starts from the state the one before it left. Two tests redraw or delete the viewer from inside
 * a press, and the last one takes its zone from a database.
 */
#include "floor/flpviewer/FlpViewer.h"

#include "floor/floorlogic/FlpLogic.h"
#include "data/seatbase/Seatbase.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/TouchButton.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using floorlogic::cMesa;
using floorlogic::cZona;
using floorplan::FlpViewer;
using widgets::TouchButton;

namespace {

// x and y are percentages of the paper, w and h multiples of 8 % of it, and bandera is the index
// of the palette colour.
struct TableData
{
    const char* id;
    int x, y, w, h;
    qint16 bandera;
};

// Tables are appended in the order given, so the first one listed for an empty zone becomes
// Item(1) and, once drawn, button 1.
void addTables(cZona& zona, std::initializer_list<TableData> tables)
{
    for (const TableData& t : tables) {
        cMesa* m = zona.Mesas()->Add();
        m->setID(QString::fromUtf8(t.id));
        m->X = t.x;
        m->Y = t.y;
        m->W = t.w;
        m->H = t.h;
        m->Bandera = t.bandera;
    }
}

// Decodes 0x00BBGGRR independently of the widget code, so that an error there cannot hide in the
// expected value. 0x00336699 gives red 153, green 102, blue 51.
QColor bgr(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// A viewer on screen whose inner area is 612 x 412 pixels: less the 6-pixel
// (90-twip) margins, a paper of 600 x 400 at (6, 6).
class FlpViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zona.setID(QStringLiteral("TER"));
        zona.Color = 0x00336699;
        // The indexes 0, 1 and 4 give three different colours, and the lower-case "m3" lets tests
        // look a table up in another case.
        addTables(zona, {{"M1", 0, 0, 1, 1, 0}, {"M2", 25, 50, 1, 1, 1}, {"m3", 50, 25, 2, 3, 4}});
        viewer.resize(612, 412);
        viewer.show();
        // The zone is set after resizing and showing, so no resize event has drawn it and every
        // test starts without buttons.
        viewer.setZona(&zona);
    }

    // Draws the zone and checks that exactly one OnShowZone came with it.
    void show()
    {
        QSignalSpy shown(&viewer, &FlpViewer::OnShowZone);
        viewer.ShowZona();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.at(0).at(0).toString(), zona.ID());
    }

    // Grabbing the paper also renders its children, so buttons and selection frame appear in the
    // image. The coordinates are the paper's own, without the 6-pixel margin.
    QColor paperPixel(int x, int y) { return viewer.paper()->grab().toImage().pixelColor(x, y); }

    // Declared before the viewer, so the zone is destroyed after it.
    cZona zona;
    FlpViewer viewer;
};

TEST_F(FlpViewerTest, EachTableIsAButtonOfEightPercentAtItsPositionOnTheCentredPaper)
{
    EXPECT_EQ(viewer.paper()->geometry(), QRect(6, 6, 600, 400));
    // Before the first drawing: a white paper and nothing on it.
    EXPECT_EQ(viewer.ButtonCount(), 0);
    EXPECT_EQ(viewer.IdxMesaSel(), 0);
    EXPECT_FALSE(viewer.selector()->isVisible());
    EXPECT_EQ(paperPixel(300, 200), QColor(Qt::white));
    show();
    ASSERT_EQ(viewer.ButtonCount(), 3);
    // M2 stands at 25 % of 600 = 150 and 50 % of 400 = 200; W and H 1 give 8 % of each side, 48 x
    // 32. m3 has W 2 and H 3, which gives 96 x 96.
    const struct
    {
        int index;
        QRect geometry;
        const char* caption;
        quint32 color;
    } cases[] = {
        {1, {0, 0, 48, 32}, "M1", 0x00FFFFFF},
        {2, {150, 200, 48, 32}, "M2", 0x0080FFFF},
        {3, {300, 100, 96, 96}, "m3", 0x00FF8080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TouchButton* b = viewer.VM(c.index);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), viewer.paper());
        EXPECT_EQ(b->objectName(), "VM");
        EXPECT_EQ(b->property("Index").toInt(), c.index);
        EXPECT_EQ(b->geometry(), c.geometry);
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(b->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->tagText(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->BackColor(), bgr(c.color));
        EXPECT_EQ(viewer.GetHelpContextID(QString::fromUtf8(c.caption)), 0);
        // What the user sees inside the button, clear of its caption.
        const QImage shot = viewer.paper()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(c.geometry.center().x(), c.geometry.top() + 4), bgr(c.color));
    }
    // 0 and 4 lie just outside the valid indexes 1 to 3.
    EXPECT_EQ(viewer.VM(0), nullptr);
    EXPECT_EQ(viewer.VM(4), nullptr);
    EXPECT_EQ(viewer.IdxMesaSel(), 0);
    EXPECT_FALSE(viewer.selector()->isVisible());
    // The lowest and rightmost buttons end well before this point: M2 at (198, 232) and m3 at
    // (396, 196).
    EXPECT_EQ(paperPixel(590, 390), bgr(0x00336699)) << "the zone's colour where no table stands";
    // Counts the widgets really present under the viewer instead of trusting ButtonCount(), so a
    // button left behind by a redraw would show up.
    EXPECT_EQ(viewer.findChildren<TouchButton*>(QStringLiteral("VM")).size(), 3);

    show();
    EXPECT_EQ(viewer.findChildren<TouchButton*>(QStringLiteral("VM")).size(), 3) << "a drawing replaces the buttons";
}

TEST_F(FlpViewerTest, PositionsAndSizesFarOutsideThePaperStillGiveAButton)
{
    zona.Mesas()->Clear();
    // The smallest int is written as a subtraction, since 2147483648 itself does not fit an int.
    addTables(zona, {{"LEJOS", 2147483647, -2147483647 - 1, 1, 1, 0}, {"ENORME", 0, 0, 2147483647, 3, 0},
                     {"VACIA", 10, 10, 0, 0, 0}});
    show();
    ASSERT_EQ(viewer.ButtonCount(), 3);
    // Both coordinates come out in the billions of pixels and are cut to the widget limit with
    // their sign kept; the size is the usual 48 x 32.
    EXPECT_EQ(viewer.VM(1)->geometry(), QRect(QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX, 48, 32));
    EXPECT_EQ(viewer.VM(2)->width(), QWIDGETSIZE_MAX);
    // Each measure is limited on its own: the width is cut, while H 3 still gives 3 x 32 = 96.
    EXPECT_EQ(viewer.VM(2)->height(), 96);
    // 10 % of 600 and of 400 put it at (60, 40), and W and H 0 leave no size at all.
    EXPECT_EQ(viewer.VM(3)->geometry(), QRect(60, 40, 0, 0));
    // Selecting by ID asks whether the button is enabled, not whether it can be seen, so a table
    // far off the paper is still reachable.
    viewer.SelectByID(QStringLiteral("lejos"));
    EXPECT_EQ(viewer.GetSelIDMesa(), "LEJOS");
}

TEST_F(FlpViewerTest, TheFloorPictureIsStretchedOverThePaperAndABadOneLeavesTheColour)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(200, 10, 20));
    const QString file = dir.filePath(QStringLiteral("piso.png"));
    ASSERT_TRUE(picture.save(file));
    // Without tables no button covers the sampled points; M1 would sit on (0, 0).
    zona.Mesas()->Clear();

    // The unusable paths come after the good ones on purpose: the plain colour then also proves
    // that the previous picture was dropped.
    const struct
    {
        QString file;
        QColor seen;
    } cases[] = {
        {file, QColor(200, 10, 20)},
        {QString(file).replace(QLatin1Char('/'), QLatin1Char('\\')), QColor(200, 10, 20)},  // either separator
        {dir.filePath(QStringLiteral("no-existe.png")), bgr(0x00336699)},
        {QStringLiteral("   "), bgr(0x00336699)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        zona.ArchivoImagen = c.file;
        show();
        // Two opposite corners and the middle: a 4 x 4 picture that was not stretched would reach
        // only the first point.
        for (const QPoint& at : {QPoint(0, 0), QPoint(599, 399), QPoint(300, 200)})
            EXPECT_EQ(paperPixel(at.x(), at.y()), c.seen);
    }
}

TEST_F(FlpViewerTest, ResizingRefitsThePaperAndRedrawsAtTheSamePercentages)
{
    show();
    // Gives the first resize a selection to clear.
    viewer.SelectByID(QStringLiteral("M2"));
    ASSERT_EQ(viewer.IdxMesaSel(), 2);
    // Less 12 pixels of margins, the shorter fit decides. 1212 x 412 is limited by its height, so
    // the paper is 600 wide and starts at (1212 - 600) / 2 = 306. 312 x 812 is limited by its
    // width, 300, which gives a height of 200 and a top of 306. M2 keeps 25 % and 50 % of whatever
    // paper results.
    const struct
    {
        QSize size;
        QRect paper;
        QRect m2;
    } cases[] = {
        {{1212, 412}, {306, 6, 600, 400}, {150, 200, 48, 32}},  // wide and low: centred across
        {{312, 812}, {6, 306, 300, 200}, {75, 100, 24, 16}},    // tall: centred down
        {{912, 612}, {6, 6, 900, 600}, {225, 300, 72, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        QSignalSpy shown(&viewer, &FlpViewer::OnShowZone);
        // The viewer is visible, so the resize event arrives within this call and the redraw is
        // finished when it returns.
        viewer.resize(c.size);
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(viewer.paper()->geometry(), c.paper);
        // Whole-number form of the 1.5 ratio, free of rounding.
        EXPECT_EQ(viewer.paper()->width() * 2, viewer.paper()->height() * 3);
        ASSERT_NE(viewer.VM(2), nullptr);
        EXPECT_EQ(viewer.VM(2)->geometry(), c.m2);
        EXPECT_EQ(viewer.IdxMesaSel(), 0) << "a redraw clears the selection";
        EXPECT_FALSE(viewer.selector()->isVisible());
    }
}

TEST_F(FlpViewerTest, WithoutAZoneShowZonaLeavesEverythingAsItWas)
{
    show();
    // Kept to tell an untouched button from a new one that merely looks the same.
    TouchButton* first = viewer.VM(1);
    viewer.SelectByID(QStringLiteral("M1"));
    // Setting a zone draws nothing, so buttons and selection of the earlier drawing stay on
    // screen.
    viewer.setZona(nullptr);
    QSignalSpy shown(&viewer, &FlpViewer::OnShowZone);
    viewer.ShowZona();
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(viewer.VM(1), first);
    EXPECT_EQ(viewer.ButtonCount(), 3);
    EXPECT_EQ(viewer.IdxMesaSel(), 1);
    // Lookups need a zone.
    EXPECT_EQ(viewer.GetMesa(QStringLiteral("M1")), nullptr);
    // The buttons are still there, but an ID is searched in the zone's tables, so without a zone
    // nothing matches.
    EXPECT_FALSE(viewer.ConfigMesa(QStringLiteral("M1"), 2));
    EXPECT_FALSE(viewer.IsEnabled(QStringLiteral("M1")));

    // A zone the host destroyed counts as none.
    auto gone = std::make_unique<cZona>();
    gone->setID(QStringLiteral("X"));
    viewer.setZona(gone.get());
    // The viewer's guarded pointer turns null when the zone is destroyed, with no call from the
    // host.
    gone.reset();
    EXPECT_EQ(viewer.Zona(), nullptr);
    viewer.ShowZona();
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(FlpViewerTest, AZoneWithoutTablesStillDrawsAndTellsTheHost)
{
    // Leaves three buttons on the paper that the empty zone's drawing has to remove.
    show();
    // Destroyed at the end of the test body, before the fixture's viewer; the viewer then simply
    // has no zone.
    cZona empty;
    empty.setID(QStringLiteral("VAC"));
    empty.Color = 0x0000FF00;
    viewer.setZona(&empty);
    QSignalSpy shown(&viewer, &FlpViewer::OnShowZone);
    viewer.ShowZona();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "VAC");
    EXPECT_EQ(viewer.ButtonCount(), 0);
    EXPECT_TRUE(viewer.findChildren<TouchButton*>(QStringLiteral("VM")).isEmpty());
    EXPECT_EQ(paperPixel(300, 200), QColor(0, 255, 0));
}

TEST_F(FlpViewerTest, LookupsIgnoreCaseFindTheFirstMatchAndNeverTrim)
{
    // These become positions 4 and 5, behind the fixture's three tables.
    addTables(zona, {{"M2", 80, 80, 1, 1, 0}, {"", 90, 90, 1, 1, 0}});  // a later M2 and a table without ID
    show();
    viewer.SetHelpContextID(QStringLiteral("m2"), 41);
    // Blanks before or after the ID, or only a part of it, must not match. The empty ID does match
    // here, because position 5 has an empty one.
    const struct
    {
        const char* id;
        int position;  // 0: no match
    } cases[] = {{"M2", 2}, {"m2", 2}, {"M3", 3}, {"M2 ", 0}, {" M2", 0}, {"M", 0}, {"", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromUtf8(c.id);
        // Comparing addresses shows that GetMesa hands out the zone's own object and not a copy.
        EXPECT_EQ(viewer.GetMesa(id), c.position ? zona.Mesas()->Item(c.position) : nullptr);
        EXPECT_EQ(viewer.GetHelpContextID(id), c.position == 2 ? 41 : 0);
        // Index 3 is used by none of the tables beforehand, so its colour on the button proves
        // that this call reached it.
        EXPECT_EQ(viewer.ConfigMesa(id, 3), c.position != 0);
        if (c.position) {
            EXPECT_EQ(viewer.VM(c.position)->BackColor(), bgr(0x000080FF));
        }
    }
    EXPECT_EQ(zona.Mesas()->Item(4)->Bandera, 0) << "the second M2 is never reached";
    EXPECT_EQ(viewer.VM(4)->BackColor(), bgr(0x00FFFFFF));
    // An empty ID selects nothing and is never enabled, though a table has none.
    QSignalSpy clicks(&viewer, &FlpViewer::OnTableClick);
    // Refused before any lookup; the search itself would have found position 5.
    viewer.SelectByID(QString());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(viewer.IsEnabled(QString()));
}

TEST_F(FlpViewerTest, HostsColourTablesAndTheDefaultBringsBackThePalette)
{
    show();
    const QString m2 = QStringLiteral("M2");
    // The steps build on each other. The ID with a trailing blank expects black because the step
    // before left it so, and the last step first sets a foreign colour to make the return to the
    // palette visible.
    const struct
    {
        const char* step;
        std::function<void()> call;
        quint32 color;
    } steps[] = {
        {"account colour", [&] { viewer.Color(m2, false, 0x000000FF); }, 0x000000FF},
        {"palette again", [&] { viewer.Color(m2, true); }, 0x0080FFFF},
        {"only the ID: black", [&] { viewer.Color(m2); }, 0x00000000},
        {"a trailing blank matches nothing", [&] { viewer.Color(QStringLiteral("M2 "), false, 0x00FF0000); }, 0x00000000},
        {"a new colour index", [&] { viewer.ConfigMesa(m2, 2); }, 0x0080FF80},
        {"palette of the new index", [&] { viewer.Color(m2, false, 0x00123456); viewer.Color(m2, true); }, 0x0080FF80},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.call();
        EXPECT_EQ(viewer.VM(2)->BackColor(), bgr(s.color));
        // M2 starts at (150, 200) and is 48 wide, so this is its middle column, 4 pixels below the
        // top edge and clear of the caption.
        EXPECT_EQ(viewer.paper()->grab().toImage().pixelColor(174, 204), bgr(s.color));
    }
    EXPECT_EQ(zona.Mesas()->Item(2)->Bandera, 2) << "ConfigMesa changes the host's model";
    // ConfigMesa resizes the button but never moves it.
    EXPECT_EQ(viewer.VM(2)->geometry(), QRect(150, 200, 48, 32));

    show();
    EXPECT_EQ(viewer.VM(2)->BackColor(), bgr(0x0080FF80)) << "a drawing forgets the host's colours";
}

TEST_F(FlpViewerTest, PressingOrSelectingATableRaisesOnTableClickEveryTime)
{
    show();
    QSignalSpy clicks(&viewer, &FlpViewer::OnTableClick);
    // Each step continues from the selection the previous one left. The releases only end an
    // earlier press and add no event, since the viewer listens to the press alone. Selecting "M3"
    // reports "m3", the spelling the table has.
    const struct
    {
        const char* step;
        std::function<void()> action;
        int selected;
        const char* event;  // nullptr: no event
    } steps[] = {
        {"press M2", [&] { QTest::mousePress(viewer.VM(2), Qt::LeftButton); }, 2, "M2"},
        {"press M2 again", [&] { QTest::mouseRelease(viewer.VM(2), Qt::LeftButton);
                                 QTest::mousePress(viewer.VM(2), Qt::LeftButton); }, 2, "M2"},
        {"select by ID, other case", [&] { QTest::mouseRelease(viewer.VM(2), Qt::LeftButton);
                                           viewer.SelectByID(QStringLiteral("M3")); }, 3, "m3"},
        {"select the selected again", [&] { viewer.SelectByID(QStringLiteral("m3")); }, 3, "m3"},
        {"an ID without a match", [&] { viewer.SelectByID(QStringLiteral("M9")); }, 3, nullptr},
        {"index 1", [&] { viewer.setIdxMesaSel(1); }, 1, "M1"},
        {"by name", [&] { viewer.setProperty("IdxMesaSel", 2); }, 2, "M2"},
        {"an index without a button", [&] { viewer.setIdxMesaSel(7); }, 7, nullptr},
        {"nothing", [&] { viewer.AnythingSelected(); }, -1, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // Emptied for every step, so the count belongs to that step alone.
        clicks.clear();
        s.action();
        EXPECT_EQ(viewer.IdxMesaSel(), s.selected);
        ASSERT_EQ(clicks.count(), s.event ? 1 : 0);
        // Only 1 to 3 have a button; 7 and -1 are kept as values with no frame shown.
        const bool marked = s.selected >= 1 && s.selected <= 3;
        EXPECT_EQ(viewer.selector()->isVisible(), marked);
        if (s.event) {
            EXPECT_EQ(clicks.at(0).at(0).toString(), QString::fromUtf8(s.event));
        }
        if (marked) {
            TouchButton* b = viewer.VM(s.selected);
            EXPECT_EQ(viewer.GetSelIDMesa(), b->tagText());
            EXPECT_EQ(viewer.GetMesaSel(), zona.Mesas()->Item(s.selected));
            // The margin of 90 twips is 6 pixels on each side; M2's frame is therefore (144, 194)
            // with 60 x 44.
            EXPECT_EQ(viewer.selector()->geometry(), b->geometry().adjusted(-6, -6, 6, 6));
            // The frame shows around the button, which stays in front of it.
            const QImage shot = viewer.paper()->grab().toImage();
            // Three pixels beyond the right edge lies within the 6-pixel frame. The right side is
            // sampled because M1 stands at (0, 0), where the frame's left and top parts fall
            // outside the paper.
            EXPECT_EQ(shot.pixelColor(b->geometry().right() + 3, b->y() + 10), QColor(0, 0, 160));
            if (!b->isDown()) {  // a button held down shows a darker face
                EXPECT_EQ(shot.pixelColor(b->geometry().center().x(), b->y() + 4), b->BackColor());
            }
        } else {
            EXPECT_EQ(viewer.GetSelIDMesa(), QString());
            EXPECT_EQ(viewer.GetMesaSel(), nullptr);
        }
    }
    show();
    // A drawing brings the index from -1 back to 0.
    EXPECT_EQ(viewer.IdxMesaSel(), 0);
    EXPECT_EQ(viewer.GetSelIDMesa(), QString());
    EXPECT_EQ(viewer.GetMesaSel(), nullptr);
}

TEST_F(FlpViewerTest, ADisabledTableCanNeitherBePressedNorSelected)
{
    show();
    // Selected before the spy exists, so its event is not counted below.
    viewer.SelectByID(QStringLiteral("M1"));
    QSignalSpy clicks(&viewer, &FlpViewer::OnTableClick);
    viewer.EnabledBtn(QStringLiteral("m2"), false);
    EXPECT_FALSE(viewer.IsEnabled(QStringLiteral("M2")));
    EXPECT_FALSE(viewer.VM(2)->isEnabled());
    EXPECT_TRUE(viewer.IsEnabled(QStringLiteral("M1")));

    viewer.SelectByID(QStringLiteral("M2"));
    // Qt delivers no mouse press to a disabled widget, so the viewer needs no check of its own for
    // this case.
    QTest::mouseClick(viewer.VM(2), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(viewer.IdxMesaSel(), 1) << "the selection stays where it was";
    EXPECT_EQ(viewer.GetSelIDMesa(), "M1");

    // A disabled control leaves its tables' own states as the host set them.
    viewer.setEnabled(false);
    // Plain isEnabled() on the button would be false here, as it also takes the disabled viewer
    // into account.
    EXPECT_TRUE(viewer.IsEnabled(QStringLiteral("M1")));
    EXPECT_FALSE(viewer.IsEnabled(QStringLiteral("M2")));
    viewer.setEnabled(true);

    viewer.EnabledBtn(QStringLiteral("M2"), true);
    viewer.SelectByID(QStringLiteral("M2"));
    // One event in total: it also confirms that the refused attempts above left none behind.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), "M2");

    viewer.EnabledBtn(QStringLiteral("M3"), false);
    show();
    EXPECT_TRUE(viewer.IsEnabled(QStringLiteral("M3"))) << "a drawing enables every table";
}

TEST_F(FlpViewerTest, PerTableNumbersLastUntilTheNextDrawing)
{
    show();
    viewer.SetHelpContextID(QStringLiteral("M1"), 1234);
    viewer.SetHelpContextID(QStringLiteral("m3"), -5);
    // No table matches, so the number is dropped and reading it back gives 0.
    viewer.SetHelpContextID(QStringLiteral("M9"), 77);
    EXPECT_EQ(viewer.GetHelpContextID(QStringLiteral("m1")), 1234);
    EXPECT_EQ(viewer.GetHelpContextID(QStringLiteral("M3")), -5);
    EXPECT_EQ(viewer.GetHelpContextID(QStringLiteral("M2")), 0);
    EXPECT_EQ(viewer.GetHelpContextID(QStringLiteral("M9")), 0);
    show();
    // The number is stored beside the button in the viewer's list, which a drawing empties.
    EXPECT_EQ(viewer.GetHelpContextID(QStringLiteral("M1")), 0);
}

TEST_F(FlpViewerTest, RenamingAndUpdatingATableKeepItsButtonInPlace)
{
    show();
    viewer.SelectByID(QStringLiteral("M2"));
    // The blanks show that the button takes the ID as the model stored it, trimmed, and the "&"
    // that the caption needs escaping while the tag does not.
    viewer.ChangeID(QStringLiteral("m2"), QStringLiteral(" B&2 "));
    cMesa* mesa = zona.Mesas()->Item(2);
    EXPECT_EQ(mesa->ID(), "B&2");
    EXPECT_EQ(viewer.VM(2)->tagText(), "B&2");
    EXPECT_EQ(viewer.VM(2)->text(), "B&&2") << "an ampersand is shown, not taken as a shortcut";
    EXPECT_EQ(viewer.GetSelIDMesa(), "B&2");
    // The old ID is gone from the model as well, not only from the button.
    EXPECT_EQ(viewer.GetMesa(QStringLiteral("M2")), nullptr);

    viewer.ChangeID(QStringLiteral("M9"), QStringLiteral("Z1"));
    EXPECT_EQ(viewer.GetMesa(QStringLiteral("Z1")), nullptr);

    // Update redraws from the object given: size and colour, not the place.
    cMesa changed;
    changed.setID(QStringLiteral("b&2"));
    changed.W = 2;
    changed.H = 2;
    changed.X = 90;
    changed.Bandera = 3;
    viewer.Update(&changed);
    // W and H 2 double the size to 96 x 64; the place is still the one from the drawing.
    EXPECT_EQ(viewer.VM(2)->geometry(), QRect(150, 200, 96, 64));
    EXPECT_EQ(viewer.VM(2)->BackColor(), bgr(0x000080FF));
    EXPECT_EQ(viewer.VM(2)->tagText(), "b&2");
    // The frame is refitted to the new size: 150 - 6, 200 - 6, 96 + 12 and 64 + 12.
    EXPECT_EQ(viewer.selector()->geometry(), QRect(144, 194, 108, 76)) << "the frame follows the selected button";

    cMesa stranger;
    stranger.setID(QStringLiteral("Q1"));
    stranger.W = 5;
    // Neither an unknown ID nor a null table may touch a button; M1 is checked below.
    viewer.Update(&stranger);
    viewer.Update(nullptr);
    EXPECT_EQ(viewer.VM(1)->geometry(), QRect(0, 0, 48, 32));
}

TEST_F(FlpViewerTest, AHostMayRedrawFromInsideAPress)
{
    show();
    int redraws = 0;
    // The redraw ends by clearing the selection, which emits no OnTableClick, so the handler does
    // not call itself again.
    QObject::connect(&viewer, &FlpViewer::OnTableClick, [&](const QString&) {
        ++redraws;
        viewer.ShowZona();
    });
    // A guarded pointer, so the test can see when the button is really deleted.
    QPointer<TouchButton> pressed = viewer.VM(3);
    // A click is a press followed by a release; the old button, already replaced during the press,
    // has to last through both.
    QTest::mouseClick(pressed, Qt::LeftButton);
    EXPECT_EQ(redraws, 1);
    ASSERT_EQ(viewer.ButtonCount(), 3);
    EXPECT_NE(viewer.VM(3), pressed.data());
    EXPECT_EQ(viewer.IdxMesaSel(), 0);
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pressed, nullptr) << "the pressed button goes once its press is over";
}

TEST(FlpViewerLifetimeTest, AHostMayCloseTheViewerFromInsideAPress)
{
    cZona zona;
    addTables(zona, {{"M1", 0, 0, 1, 1, 0}});
    // On the heap, since the handler deletes it.
    auto* viewer = new FlpViewer;
    viewer->resize(612, 412);
    viewer->show();
    viewer->setZona(&zona);
    viewer->ShowZona();
    QPointer<TouchButton> button = viewer->VM(1);
    QStringList clicked;
    QObject::connect(viewer, &FlpViewer::OnTableClick, [&](const QString& id) {
        // Copied before the delete, because id refers to a string that belongs to the viewer.
        clicked << id;
        delete viewer;
    });
    // Only a press: there is no button left to release afterwards.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(clicked, QStringList{"M1"});
    // The button is a child of the paper and goes with the viewer at once, not through
    // deleteLater.
    EXPECT_EQ(button, nullptr);
}

// The flow of a table-service screen: the plan is loaded from the database,
// one zone shown, and in OnShowZone the host colours the tables with an open
// account, keeps the account's key with them and disables one.
class FlpViewerDbTest : public testing_support::DatabaseTest
{
};

TEST_F(FlpViewerDbTest, AZoneLoadedFromTheDatabaseIsShownAndDrivenByItsHost)
{
    // Lowered for the login and set to Interactive further down, so that later tests do not run
    // with the minimum.
    gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
    gatekeep::UserManager users;
    users.SetConnection(&cnn());
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    seatbase::Seatbase root;
    floorlogic::FlpLogic logic;
    logic.SetObjects(&root);
    logic.SetUserManagment(&users);
    {
        // This plan ends with its block, so the zone shown later can only come from what was
        // saved.
        floorlogic::cZonas plan;
        cZona* bar = plan.Add();
        bar->setID(QStringLiteral("BAR"));
        // Added second, which is why the loaded plan is asked for Item(2).
        cZona* sal = plan.Add();
        sal->setID(QStringLiteral("SAL"));
        sal->Color = 0x00EEEEEE;
        addTables(*sal, {{"S1", 10, 10, 1, 1, 0}, {"S2", 40, 10, 1, 1, 2}, {"S3", 70, 10, 1, 1, 0}});
        ASSERT_TRUE(logic.SaveToDB(&plan, &cnn())) << logic.LastErrorDescript.toStdString();
    }
    gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
    // Open accounts name their table by ID.
    const struct
    {
        const char* table;
        qint32 key;
    } accounts[] = {{"S1", 501}, {"S3", 502}};

    auto plan = logic.LoadFromDB(&cnn());
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->Count(), 2);
    FlpViewer viewer;
    viewer.resize(612, 412);
    viewer.show();
    // Connected before ShowZona; a later connection would miss the only drawing. The buttons exist
    // by the time the signal comes, so every call by ID finds its table.
    QObject::connect(&viewer, &FlpViewer::OnShowZone, [&](const QString&) {
        for (const auto& a : accounts) {
            viewer.Color(QString::fromUtf8(a.table), false, 0x000000FF);
            viewer.SetHelpContextID(QString::fromUtf8(a.table), a.key);
        }
        // S3 has an open account and is disabled, which shows that colour and number do not depend
        // on the enabled state.
        viewer.EnabledBtn(QStringLiteral("S3"), false);
    });
    QStringList clicked;
    QObject::connect(&viewer, &FlpViewer::OnTableClick, [&](const QString& id) { clicked << id; });
    viewer.setZona(plan->Item(2));
    viewer.ShowZona();

    ASSERT_EQ(viewer.ButtonCount(), 3);
    // 0x000000FF has its set byte in the red place. S2 keeps the palette colour of its index 2,
    // 0x0080FF80.
    EXPECT_EQ(viewer.VM(1)->BackColor(), QColor(255, 0, 0));
    EXPECT_EQ(viewer.VM(2)->BackColor(), QColor(128, 255, 128));
    // 40 % of 600 is 240 and 10 % of 400 is 40.
    EXPECT_EQ(viewer.VM(2)->geometry(), QRect(240, 40, 48, 32));
    for (int k = 1; k <= 3; ++k)
        QTest::mouseClick(viewer.VM(k), Qt::LeftButton);
    // All three are clicked, but the disabled S3 reports nothing and leaves S2 selected.
    EXPECT_EQ(clicked, (QStringList{"S1", "S2"}));
    EXPECT_EQ(viewer.GetHelpContextID(viewer.GetSelIDMesa()), 0) << "S2 has no open account";
    viewer.SelectByID(QStringLiteral("s1"));
    EXPECT_EQ(viewer.GetHelpContextID(viewer.GetSelIDMesa()), 501);
    // The selected table is the loaded model object, so its key must equal the one in the table's
    // database row.
    EXPECT_EQ(viewer.GetMesaSel()->Sys_PK, scalar("SELECT Sys_PK FROM tlvnMesa WHERE ID = ?", {"S1"}).toLongLong());
}

} // namespace
