/*
 * Exercises the panel of preparation notes: option bars, free text and the page of ingredient
 * amounts. LoadData() takes the bars either as a list or from the catalogue by the line's key,
 * presses the options already written in the item's Notas and fills the text box. btnOK writes
 * everything back to the item and emits OnOK, while btnCancel leaves the item as it was. Several
 * tests compare the exact text of Notas, because loading parses the same text that accepting
 * writes.
 */
#include "controls/fingerkit/modif/ctrIndicaciones.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/modif/ctrCantIngredientes.h"
#include "framework/core/Vb.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::child;

namespace fingerkit::modif {
namespace {

// Each entry holds key, name, type and options. Type 0 allows one pressed option and type 1
// several. Commas separate the options, so a comma within one is written as \c.
const QList<BarDefinition> kBars = {
    {1, "Punto", 0, "Término medio,Bien cocido"},
    {2, "Salsas", 1, "Roja,Verde,Chipotle\\c ahumada"},
};

class IndicationsPanelDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // The panel gets its connection and is shown before any load, since the tests click its
    // buttons and ask whether its grids are visible.
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        panel.resize(800, 700);
        panel.SetObjects(&cnn());
        panel.show();
        line.PKProducto = 11;
        line.setCantidadesCol(std::make_shared<cItmIngredienteCol>());
    }

    // Bars and rows both count from 0.
    GridButton* option(int bar, int row) { return panel.grid(bar)->GetButton(row); }
    void touch(int bar, int row)
    {
        GridButton* button = option(bar, row);
        ASSERT_TRUE(button) << bar << " " << row;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(panel, name), Qt::LeftButton); }

    ctrIndicaciones panel;
    cItemAB line;
};

// Writes a note from pressed options and typed text, then loads that note into a second item to
// show that the format survives the round trip.
TEST_F(IndicationsPanelDbTest, OkWritesTheSixLineExampleAndReloadingPressesItAgain)
{
    ASSERT_TRUE(panel.LoadData(&line, kBars));
    EXPECT_EQ(option(1, 2)->Caption(), "Chipotle, ahumada");
    EXPECT_EQ(child<QLabel>(panel, "lblBarName1")->text(), "Salsas");
    touch(0, 0);
    touch(0, 1); // one cooking point at a time
    touch(1, 0);
    touch(1, 1);
    touch(1, 2);
    touch(1, 2); // released again
    QTest::keyClicks(child<QPlainTextEdit>(panel, "txtNotas"), "sin cebolla");
    QSignalSpy ok(&panel, &ctrIndicaciones::OnOK);
    click("btnOK");
    EXPECT_EQ(ok.count(), 1);
    // Each bar writes its name, then its pressed options separated by commas and closed by a
    // semicolon. The mark *@@* separates the bars from the free text. Término medio is missing
    // because touching Bien cocido released it.
    EXPECT_EQ(line.Notas, "Punto:\r\nBien cocido;\r\nSalsas:\r\nRoja,\r\nVerde;\r\n*@@*sin cebolla");

    cItemAB again;
    again.PKProducto = 11;
    again.Notas = line.Notas;
    ASSERT_TRUE(panel.LoadData(&again, kBars));
    EXPECT_FALSE(option(0, 0)->Value());
    EXPECT_TRUE(option(0, 1)->Value());
    EXPECT_TRUE(option(1, 0)->Value());
    EXPECT_TRUE(option(1, 1)->Value());
    EXPECT_FALSE(option(1, 2)->Value());
    EXPECT_EQ(child<QPlainTextEdit>(panel, "txtNotas")->toPlainText(), "sin cebolla");
    click("btnOK");
    // Accepting without any change must reproduce the same text to the character.
    EXPECT_EQ(again.Notas, line.Notas);
}

// Free text may contain the characters the format uses itself, so they are escaped on writing and
// restored on loading.
TEST_F(IndicationsPanelDbTest, NotesEscapesAndCancel)
{
    ASSERT_TRUE(panel.LoadData(&line, QList<BarDefinition>{}));
    QTest::keyClicks(child<QPlainTextEdit>(panel, "txtNotas"), "a;b\\p");
    click("btnOK");
    // The semicolon becomes \p and the backslash is doubled. The typed text holds a backslash
    // followed by p on purpose: replacing \p without first recognising the doubled backslash would
    // turn it into a semicolon on loading.
    EXPECT_EQ(line.Notas, "*@@*a\\pb\\\\p");
    ASSERT_TRUE(panel.LoadData(&line, QList<BarDefinition>{}));
    EXPECT_EQ(child<QPlainTextEdit>(panel, "txtNotas")->toPlainText(), "a;b\\p");

    QSignalSpy cancelled(&panel, &ctrIndicaciones::OnCancel);
    child<QPlainTextEdit>(panel, "txtNotas")->setPlainText("otra cosa");
    click("btnCancel");
    EXPECT_EQ(cancelled.count(), 1);
    // The changed text box is discarded, so the note is still the one accepted before.
    EXPECT_EQ(line.Notas, "*@@*a\\pb\\\\p");

    cItemAB noProduct;
    // An item whose product key was never set is refused.
    EXPECT_FALSE(panel.LoadData(&noProduct, kBars));
}

// Of six definitions four are used: the second Salsas repeats key 2 and is skipped, and Postre
// would be the fifth.
TEST_F(IndicationsPanelDbTest, FourBarsShareThePageAndOmitReachesTheLine)
{
    const QList<BarDefinition> six = {
        {1, "Punto", 0, "Medio"}, {2, "Salsas", 1, "Roja"}, {2, "Salsas", 1, "Roja"},
        {3, "Tortilla", 0, "Maíz,Harina"}, {4, "Queso", 1, "Extra"}, {5, "Postre", 1, "Flan"},
    };
    ASSERT_TRUE(panel.LoadData(&line, six));
    // The layout is computed in twips and the widgets are placed in pixels, so each expected value
    // is converted before it is compared.
    const BarsLayout expected = LayoutBars(4, IndicationsPageHeight(4) - 400,
                                           vb::PixelsToTwips(panel.width()) - 200);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(panel.bars()[static_cast<size_t>(k)].Visible);
        EXPECT_EQ(panel.grid(k)->y(), vb::TwipsToPixels(expected.tops.at(k)));
        EXPECT_EQ(panel.grid(k)->height(), vb::TwipsToPixels(expected.barHeight));
    }
    EXPECT_EQ(panel.bars()[3].Nombre, "Queso");
    EXPECT_EQ(child<QWidget>(panel, "PicIndicaciones")->height(), vb::TwipsToPixels(5520));

    click("BtnCanIngr");
    QTreeWidget* list = panel.ingredients()->list();
    list->setCurrentItem(list->findItems("Cebolla", Qt::MatchExactly, 0).value(0));
    click("BtnOmitir");
    // One press of btnOK stores both pages, the amounts as well as the notes.
    click("btnOK");
    bool found = false;
    for (const auto& entry : *line.CantidadesCol())
        if (entry->PKIngrediente == 5) {
            found = true;
            EXPECT_EQ(static_cast<int>(entry->Cantidad), 99);
        }
    EXPECT_TRUE(found);
    // A bar with nothing pressed still writes its name and an empty list, so the note names each
    // bar shown.
    EXPECT_EQ(line.Notas, "Punto:\r\n;\r\nSalsas:\r\n;\r\nTortilla:\r\n;\r\nQueso:\r\n;\r\n*@@*");
}

// On a panel lower than the page's design (the order dialog above the docked
// keyboard of a small screen), both pages keep their buttons a finger high
// and clear of the notes, which give up their room first.
TEST_F(IndicationsPanelDbTest, OnALowPanelBothPagesKeepFingerSizedButtonsClearOfTheNotes)
{
    // Given its room as the order dialog gives it, whatever the panel's
    // least, in the programs' touch style.
    widgets::installTouchStyle();
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    host.resize(780, 390);
    panel.setParent(&host);
    panel.setGeometry(0, 0, 780, 390);
    host.show();
    ASSERT_TRUE(panel.LoadData(&line, kBars));
    // Lets the pending layout work finish, so the check measures the final positions.
    QCoreApplication::processEvents();
    // The faults are joined into one text, so a failure prints all of them.
    EXPECT_EQ(testing_support::screenFaults(&host).join(u'\n').toStdString(), "");
    click("BtnCanIngr");
    QCoreApplication::processEvents();
    EXPECT_EQ(testing_support::screenFaults(&host).join(u'\n').toStdString(), "");
    EXPECT_GE(child<QWidget>(panel, "txtNotas")->height(), widgets::kTouchSize);
    // The panel is a member of the fixture, and a parent widget deletes its children. It has to be
    // detached before host goes out of scope.
    panel.setParent(nullptr);
}

// The catalogue's bars: those of the product (11) and of its line (2), in
// the order they were assigned, each once, four at most.
TEST_F(IndicationsPanelDbTest, BarsComeFromTheCatalogueOfTheProductAndItsLine)
{
    // This test's catalogue of bars, in place of the sample's.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnAsignBarra")));
    // The assignments are deleted before the bars they refer to.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnBarra")));
    struct Bar { int key; const char* nombre; int tipo; const char* opciones; };
    // Covers the special cases of a definition: an escaped comma, a type other than 0 or 1, and an
    // empty list of options.
    for (const Bar& b : {Bar{1, "Punto", 0, "Medio,Bien cocido"}, Bar{2, "Salsas", 1, "Roja,Verde\\c ahumada"},
                         Bar{3, "Hielo", 0, "Poco"}, Bar{4, "Tortilla", 7, "Maíz,Harina"},
                         Bar{5, "Queso", 1, ""}, Bar{6, "Postre", 1, "Flan"}})
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnBarra (Sys_PK, Nombre, Tipo, Opciones) "
                                                 "VALUES (?, ?, ?, ?)"),
                                  {b.key, QString::fromUtf8(b.nombre), b.tipo, QString::fromUtf8(b.opciones)}))
            << qPrintable(cnn().lastErrorText());
    // (bar, Tipo: 0 a line, 1 a product, key)
    const int assigned[][3] = {{2, 1, 11}, {1, 0, 2}, {2, 0, 2}, {3, 0, 3}, {4, 1, 12},
                               {4, 0, 2}, {5, 1, 11}, {6, 1, 11}};
    int pk = 0;
    for (const auto& a : assigned)
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnAsignBarra (Sys_PK, IBarra, Tipo, FK) "
                                                 "VALUES (?, ?, ?, ?)"),
                                  {++pk, a[0], a[1], a[2]}))
            << qPrintable(cnn().lastErrorText());

    ASSERT_TRUE(panel.LoadData(&line, 2));
    QStringList shown;
    for (int k = 0; k < 4; ++k) {
        shown << panel.bars()[static_cast<size_t>(k)].Nombre;
        EXPECT_TRUE(panel.bars()[static_cast<size_t>(k)].Visible) << k;
        EXPECT_TRUE(panel.grid(k)->isVisible()) << k;
    }
    EXPECT_EQ(shown, QStringList({"Salsas", "Punto", "Tortilla", "Queso"}));
    EXPECT_EQ(child<QLabel>(panel, "lblBarName0")->text(), "Salsas");
    EXPECT_EQ(option(0, 1)->Caption(), "Verde, ahumada");
    EXPECT_EQ(panel.grid(3)->Rows(), 0); // no options, no buttons
    // A bar without options shows no name either, although it keeps its place among the four and
    // is still written to the note.
    EXPECT_EQ(child<QLabel>(panel, "lblBarName3")->text(), "");

    touch(1, 0);
    touch(1, 1); // Tipo 0: one at a time
    touch(2, 0);
    touch(2, 1); // any other Tipo: several
    touch(0, 1);
    click("btnOK");
    // The note keeps the comma escaped as \c, while the button shows it as a plain comma.
    EXPECT_EQ(line.Notas, "Salsas:\r\nVerde\\c ahumada;\r\nPunto:\r\nBien cocido;\r\nTortilla:\r\nMaíz,\r\nHarina;\r\n"
                          "Queso:\r\n;\r\n*@@*");

    // Another product of another line: only what is assigned to them.
    cItemAB bebida;
    bebida.PKProducto = 12;
    ASSERT_TRUE(panel.LoadData(&bebida, 3));
    EXPECT_EQ(panel.bars()[0].Nombre, "Hielo");
    EXPECT_EQ(panel.bars()[1].Nombre, "Tortilla");
    EXPECT_FALSE(panel.bars()[2].Visible);
    EXPECT_FALSE(panel.grid(2)->isVisible());

    // Nothing assigned: no bars, and still loaded.
    cItemAB sinBarras;
    sinBarras.PKProducto = 14;
    ASSERT_TRUE(panel.LoadData(&sinBarras, 99));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(panel.bars()[static_cast<size_t>(k)].Visible) << k;
}

// Failing to read the bars does not fail the load: the person is told, the bars disappear and the
// free text remains available.
TEST_F(IndicationsPanelDbTest, BarsThatCannotBeReadAreToldAndNoneShown)
{
    line.Notas = QStringLiteral("*@@*nota");
    // Shows two bars first, so the failed read has something to hide.
    ASSERT_TRUE(panel.LoadData(&line, kBars));
    panel.SetObjects(nullptr);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudieron leer las barras"));
        EXPECT_TRUE(panel.LoadData(&line, 2));
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(panel.bars()[static_cast<size_t>(k)].Visible) << k;
        EXPECT_FALSE(panel.grid(k)->isVisible()) << k;
    }
    EXPECT_EQ(child<QPlainTextEdit>(panel, "txtNotas")->toPlainText(), "nota");
}

} // namespace
} // namespace fingerkit::modif
