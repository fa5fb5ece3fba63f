/*
 * Lays out a small window that passes the screen check, spoils it in one way at a time and expects
 * the check to name that fault. Window is the shared starting point: its constructor builds the
 * layout, a test changes one widget, and faults() then runs screenFaults on the window as it
 * stands at that moment. Two tests add a table of their own to measure how cell texts wrap and
 * fit. The last test turns from screenFaults to shortLists, which looks at how many rows a list
 * has room to show.
 */
#include "framework/testing/ScreenCheck.h"

#include "framework/widgets/CellText.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window as a screen would lay it out: two finger-sized buttons side by
// side, a label and a box that read whole, a list of finger-high rows.
struct Window
{
    // The positions leave every control clear of the others: Aceptar spans x 10 to 130 and
    // Cancelar 140 to 260, while the list fills x 220 to 390 of the window's 400 but ends at y
    // 210, above the buttons at 240. The strip between the box, which ends at y 98, and the
    // buttons is free, and the table tests put their grids there. Moving a control here can break
    // tests that expect no fault at all.
    Window()
    {
        // Expected messages begin with this name, then a slash and the control's own name, so
        // renaming either one breaks the texts the cases look for.
        window.setObjectName(QStringLiteral("dlgPrueba"));
        window.resize(400, 300);
        ok = new widgets::TouchButton(QStringLiteral("Aceptar"), &window);
        ok->setObjectName(QStringLiteral("cmdAceptar"));
        ok->setGeometry(10, 240, 120, 48);
        cancel = new widgets::TouchButton(QStringLiteral("Cancelar"), &window);
        cancel->setObjectName(QStringLiteral("cmdCancelar"));
        cancel->setGeometry(140, 240, 120, 48);
        caption = new QLabel(QStringLiteral("Total:"), &window);
        caption->setObjectName(QStringLiteral("lblTotal"));
        caption->setGeometry(10, 10, 200, 30);
        box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("txtImporte"));
        box->setGeometry(10, 50, 200, 48);
        list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("lstLineas"));
        list->setGeometry(220, 10, 170, 200);
        for (const char* row : {"Tacos de res", "Cerveza"}) {
            auto* item = new QListWidgetItem(QString::fromUtf8(row), list);
            // Rows take their height from this hint, so a case makes them too low by setting a
            // smaller one.
            item->setSizeHint(QSize(150, widgets::kTouchSize));
        }
        window.show();
    }
    QStringList faults() { return testing_support::screenFaults(&window); }
    // Runs the whole check again on each call and matches part of a message, so a case need not
    // spell out measured widths that depend on the font.
    bool told(const QString& part)
    {
        for (const QString& fault : faults())
            if (fault.contains(part))
                return true;
        return false;
    }

    // Owns the controls below through Qt's parent link, so the plain pointers are valid as long as
    // this Window lives and must not be deleted.
    QWidget window;
    widgets::TouchButton* ok;
    widgets::TouchButton* cancel;
    QLabel* caption;
    QLineEdit* box;
    QListWidget* list;
};

TEST(ScreenCheckTest, AWindowLaidOutForFingersHasNoFault)
{
    Window w;
    EXPECT_TRUE(w.faults().isEmpty()) << w.faults().join(QLatin1Char('\n')).toStdString();
}

TEST(ScreenCheckTest, EachWayAScreenGoesWrongIsTold)
{
    // Each spoiler breaks the layout by plain arithmetic. Cancelar moved to x 100 runs into
    // Aceptar, which ends at 130; moved to 330 with its width of 120 it ends at 450, past the
    // window's 400. The shrunk button first drops its minimum size, because Qt would otherwise
    // hold setGeometry to that minimum and the height of 30 would not take effect.
    const struct
    {
        const char* what;
        void (*spoil)(Window&);
        const char* told;
    } cases[] = {
        {"a button shrunk below a finger", [](Window& w) { w.ok->setMinimumSize(0, 0); w.ok->setGeometry(10, 240, 120, 30); },
         "dlgPrueba/cmdAceptar: 120x30 is smaller than a finger"},
        {"a caption lengthened past its button",
         [](Window& w) { w.ok->setCaption(QStringLiteral("Aceptarlotodoyguardarloparasiempre")); },
         "dlgPrueba/cmdAceptar: caption"},
        {"a label cut", [](Window& w) { w.caption->setText(QStringLiteral("Total de la cuenta con propina y descuentos")); },
         "dlgPrueba/lblTotal"},
        {"a box too low", [](Window& w) { w.box->setGeometry(10, 50, 200, 24); }, "dlgPrueba/txtImporte: 200x24"},
        {"buttons over each other", [](Window& w) { w.cancel->move(100, 240); }, "overlap"},
        {"a control outside its window", [](Window& w) { w.cancel->move(330, 240); }, "lies outside its window"},
        {"list rows lower than a finger",
         [](Window& w) {
             // All rows are lowered, not just one, since the expected message speaks of the rows'
             // common height.
             for (int i = 0; i < w.list->count(); ++i)
                 w.list->item(i)->setSizeHint(QSize(150, 20));
         },
         "dlgPrueba/lstLineas: rows are 20 px high"},
        {"a list row cut",
         [](Window& w) { w.list->item(0)->setText(QStringLiteral("Tacos de res con guacamole, frijoles y salsa")); },
         "dlgPrueba/lstLineas: row 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case keeps one spoiled control from adding its fault to the next
        // case.
        Window w;
        c.spoil(w);
        // A spoiled control may cause further faults as well; the case asks just that the expected
        // one is among them.
        EXPECT_TRUE(w.told(QString::fromUtf8(c.told))) << w.faults().join(QLatin1Char('\n')).toStdString();
    }
}

// A grid that wraps its texts breaks them between words only: a text of
// short words wraps whole onto the lines of its row, a word wider than the
// cell is cut at its edge (a name in a column narrowed to its header).
TEST(ScreenCheckTest, AWrappingGridReadsWholeOnlyWhenEachWordFitsItsCell)
{
    const struct
    {
        const char* what;
        const char* text;
        const char* told; // "" for no fault
    } cases[] = {
        {"short words over two lines", "Agua de la casa", ""},
        {"a word wider than its cell", "Agua embotelladaconmuchasletras",
         "dlgPrueba/tblCuenta: row 0 \"embotelladaconmuchasletras\" is wider than its"},
        {"one long word alone", "Desengrasantemultiusos", "row 0 \"Desengrasantemultiusos\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        auto* grid = new QTableWidget(1, 1, &w.window);
        grid->setObjectName(QStringLiteral("tblCuenta"));
        grid->setWordWrap(true);
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->setFocusPolicy(Qt::NoFocus);
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setGeometry(10, 110, 200, 120);
        // The column is measured from the font instead of fixed in pixels, so the cases hold with
        // whatever font the machine has. It takes "Agua de la" and 12 pixels more, so "Agua de la
        // casa" has to break before "casa", while the long words have no place to break.
        const int room = grid->fontMetrics().horizontalAdvance(QStringLiteral("Agua de la")) + 12;
        grid->setColumnWidth(0, room);
        // Room for three lines, so the text that wraps onto two is not cut in height and the width
        // of the words alone decides the result.
        grid->setRowHeight(0, 3 * grid->fontMetrics().lineSpacing() + 8);
        grid->setItem(0, 0, new QTableWidgetItem(QString::fromUtf8(c.text)));
        // A child added to a window that is already shown stays hidden until it is shown itself.
        grid->show();
        const QString faults = w.faults().join(QLatin1Char('\n'));
        // An empty expectation asks for no fault in the whole window, so the added grid must not
        // disturb the other controls either.
        if (!*c.told)
            EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
        else
            EXPECT_TRUE(faults.contains(QString::fromUtf8(c.told))) << faults.toStdString();
    }
}

// The check leaves a cell's text the room Qt leaves it (widgets::CellText,
// measured on the drawn pixels there): an amount in a column exactly that
// wide reads whole, a pixel narrower it is told, with the grid or without.
TEST(ScreenCheckTest, ACellsTextFitsWhereQtDrawsItWhole)
{
    for (const bool grid : {false, true}) {
        for (const int less : {0, 1}) {
            SCOPED_TRACE((grid ? "with grid, " : "without grid, ") + std::to_string(less) + " px less");
            Window w;
            auto* table = new QTableWidget(1, 1, &w.window);
            table->setObjectName(QStringLiteral("tblImportes"));
            table->setShowGrid(grid);
            // On one line: a wrapping cell would break the amount whole.
            table->setWordWrap(false);
            table->setSelectionMode(QAbstractItemView::NoSelection);
            table->setFocusPolicy(Qt::NoFocus);
            table->horizontalHeader()->hide();
            table->verticalHeader()->hide();
            table->setGeometry(10, 110, 200, 100);
            const QString amount = QStringLiteral("$ 88,740.00");
            // With less = 0 the column has exactly the width cellWidthFor asks for; with less = 1
            // it lacks one pixel. Testing both sides of the edge catches a check that is too
            // strict as well as one that is too lax.
            table->setColumnWidth(0, widgets::cellWidthFor(table, table->fontMetrics(), amount) - less);
            table->setRowHeight(0, widgets::kTouchSize);
            table->setItem(0, 0, new QTableWidgetItem(amount));
            table->show();
            // Compares two truths: at 0 px less the row must not be told, at 1 px less it must be.
            EXPECT_EQ(w.told(QStringLiteral("tblImportes: row 0")), less > 0) << w.faults().join(u'\n').toStdString();
        }
    }
}

TEST(ScreenCheckTest, ATextElidedOnPurposeIsNotMeasured)
{
    // The same long text counts as a fault in the case of the cut label above; here the label's
    // object name is passed as an exception.
    Window w;
    w.caption->setText(QStringLiteral("Total de la cuenta con propina y descuentos"));
    EXPECT_TRUE(testing_support::screenFaults(&w.window, {QStringLiteral("lblTotal")}).isEmpty());
}

TEST(ScreenCheckTest, AListShowingFewerThanFourRowsIsShortUnlessArrowsBesideItBringEveryRowIntoView)
{
    // One pixel more than a row's height, so 4 * row holds four rows with 4 pixels to spare and
    // row - 10 is 9 pixels short of a single one. The list has two items in all cases, so the
    // number of rows told comes from the height of the viewport and not from the items.
    const int row = widgets::kTouchSize + 1;
    const struct
    {
        const char* what;
        int height;   // the list's viewport
        bool arrows;  // paged by two arrows
        bool hideDown;
        QAbstractItemView::SelectionMode selection;
        Qt::FocusPolicy focus;
        const char* told;  // "" for no fault
    } cases[] = {
        {"four rows", 4 * row, false, false, QAbstractItemView::SingleSelection, Qt::StrongFocus, ""},
        {"two rows", 2 * row, false, false, QAbstractItemView::SingleSelection, Qt::StrongFocus,
         "dlgPrueba/lstLineas: shows 2 rows a finger high, fewer than 4, and no arrows page it"},
        {"two rows paged by arrows", 2 * row, true, false, QAbstractItemView::SingleSelection, Qt::StrongFocus, ""},
        {"two rows, one arrow hidden", 2 * row, true, true, QAbstractItemView::SingleSelection, Qt::StrongFocus,
         "and no arrows page it"},
        {"no whole row beside arrows", row - 10, true, false, QAbstractItemView::SingleSelection, Qt::StrongFocus,
         "dlgPrueba/lstLineas: shows 0 rows a finger high, fewer than 4"},
        // The order's lines mark their current cell themselves: picked in.
        {"current cell marked by the list", 2 * row, false, false, QAbstractItemView::NoSelection, Qt::StrongFocus,
         "shows 2 rows"},
        {"a list only read", 2 * row, false, false, QAbstractItemView::NoSelection, Qt::NoFocus, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        w.list->setSelectionMode(c.selection);
        w.list->setFocusPolicy(c.focus);
        // Without a frame the viewport is as high as the list itself, so the height set next is
        // the one the cases mean.
        w.list->setFrameShape(QFrame::NoFrame);
        w.list->resize(w.list->width(), c.height);
        if (c.arrows) {
            auto* up = new widgets::TouchButton(QStringLiteral("^"), &w.window);
            auto* down = new widgets::TouchButton(QStringLiteral("v"), &w.window);
            up->setGeometry(330, 240, 48, 48);
            down->setGeometry(280, 240, 48, 48);
            up->show();
            // A hidden arrow is still handed to pageWith below, so this case shows that being
            // linked is not enough: both arrows must be visible to count.
            down->setVisible(!c.hideDown);
            widgets::pageWith(w.list, up, down);
        }
        const QString faults = testing_support::shortLists(&w.window, 4).join(QLatin1Char('\n'));
        if (!*c.told)
            EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
        else
            EXPECT_TRUE(faults.contains(QString::fromUtf8(c.told))) << faults.toStdString();
    }
}

} // namespace
