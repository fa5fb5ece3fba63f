/*
 * Drives the dialog for additional ingredients through its real widgets, against a test database.
 * The fixture hangs a collection with one variable-recipe choice and one extra on an order line,
 * hands the line to SetItem and keeps its own pointers to both elements. Tests then touch the
 * grids, press buttons by object name and read the list, the labels and the collection. The rule
 * behind them is that the dialog edits its own list and the line changes only on accept, so cancel
 * and time-out leave the same objects in place.
 */
#include "controls/fingerkit/modif/dlgIngrAdic.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/modif/tests/ModifDbTesting.h"
#include "controls/fingerkit/modif/tests/ModifTesting.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using fingerkit::modif::testing::money;
using testing_support::child;

namespace fingerkit::modif {
namespace {

// Tacos de res at 85 holding a variable-recipe choice of "Extra de queso"
// (17) and one extra "Extra de salsa verde" (18). The extras come from the
// lines Cocina (2) and Extras (4).
class ExtrasDialogDbTest : public testing::CompositionDbTest
{
protected:
    void SetUp() override
    {
        CompositionDbTest::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so the result
        // has to be looked at here. Without this check the code below would go on with a database
        // that was not set up.
        if (HasFatalFailure())
            return;
        line.PKProducto = 11;
        line.setImporteBase(amounts(1, "85"));
        // The collection is shared between the line and the test. That is how a test sees after
        // cmdAceptar what the dialog wrote, without asking the line again.
        held = std::make_shared<cItemABCol>();
        choice = element(17, "Extra de queso", false, amounts(1, "0"));
        salsa = element(18, "Extra de salsa verde", true, amounts(1, "10"));
        held->Add(choice);
        held->Add(salsa);
        line.setAdicionalesCol(held);

        dialog.Comanda = &comanda;
        dialog.resize(1000, 700);
        // SetItem fills the grids and the list, so a refusal must stop here. After a fatal failure
        // in SetUp, gtest does not run the test body.
        ASSERT_TRUE(dialog.SetItem(&line, &cnn()));
        dialog.show();
        // The tests send mouse clicks to the widgets, so the window has to be on screen before a
        // body starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Sets quantity and unit price and leaves the other fields as tImporteAB makes them. Tests
    // build the same value again to check that an element still has the amounts it started with.
    static tImporteAB amounts(double cantidad, const char* precio)
    {
        tImporteAB a;
        a.Cantidad = cantidad;
        a.PrecioU = money(precio);
        return a;
    }
    // Both kinds of element carry EsAdicional = true. What tells them apart is NoVariable: true
    // for an extra, which the dialog lists, and false for a variable-recipe choice, which it must
    // leave alone.
    static std::shared_ptr<cItemAB> element(qint32 key, const char* description, bool extra, const tImporteAB& a)
    {
        auto e = std::make_shared<cItemAB>();
        e->PKProducto = key;
        e->Descripcion = QString::fromUtf8(description);
        e->NoVariable = extra;
        e->EsAdicional = true;
        e->Factor = 1;
        e->setImporteBase(a);
        return e;
    }
    // The click goes through Qt's event handling, so a disabled button does not react to it. A
    // test that relies on the effect of a click therefore also relies on the button being enabled.
    void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(dialog, name), Qt::LeftButton); }
    // Reads the list afresh at each call, from index 0, summary rows included. With one extra
    // there are three rows: the extra, the "=" row and the amount row.
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < dialog.lista()->count(); ++i)
            texts << dialog.lista()->item(i)->text();
        return texts;
    }

    dlgIngrAdic dialog;
    cItemAB line;
    std::shared_ptr<cItemABCol> held;
    std::shared_ptr<cItemAB> choice;
    std::shared_ptr<cItemAB> salsa;
};

TEST_F(ExtrasDialogDbTest, OpensWithTheLineExtrasOnlyAndTheFirstLinesProducts)
{
    EXPECT_EQ(dialog.windowTitle(), "Ingrediente adicional");
    EXPECT_EQ(dialog.lineas()->Rows(), 2);
    // The first line (Cocina) is chosen: its two side dishes.
    ASSERT_EQ(dialog.productos()->Rows(), 2);
    // Column 1 of the products grid holds the description; both indexes start at 0.
    EXPECT_EQ(dialog.productos()->getItem(0, 1).toString(), "Guarnición de arroz");
    // The variable-recipe choice of the same product is not listed.
    ASSERT_EQ(rows().size(), 3);
    // "1 X Extra de salsa verde = " cut to 25 characters, then the amount in 10.
    EXPECT_EQ(rows()[0], "1 X Extra de salsa verde    $ 10.00");
    // The choice is priced 0, so the extras come to 10.00, and with the line's own 85 the total is
    // 95.00.
    EXPECT_EQ(child<QLabel>(dialog, "lblImporteAdic")->text(), "Importe adicional: $ 10.00");
    EXPECT_EQ(child<QLabel>(dialog, "lblTotal")->text(), "Total: $ 95.00");
}

TEST_F(ExtrasDialogDbTest, TouchedTwiceIsQuantityTwoAndCancelLeavesTheLine)
{
    touch(dialog.lineas(), "Extras");
    // Touching a line replaces the products of the line chosen before, so the two rows here are
    // those of Extras and no longer the two side dishes.
    ASSERT_EQ(dialog.productos()->Rows(), 2);
    touch(dialog.productos(), "Extra de queso");
    touch(dialog.productos(), "Extra de queso");
    ASSERT_GE(rows().size(), 2);
    // The text "2 X Extra de queso = " has 21 characters and fits into the 25 before the amount,
    // so the "=" is still there. For the salsa the cut takes it away.
    EXPECT_TRUE(rows()[1].startsWith("2 X Extra de queso = ")) << qPrintable(rows()[1]);
    // One row means that the second touch raised the quantity instead of adding a row, and that
    // the choice with the same description stayed out of the list.
    EXPECT_EQ(rows().filter("Extra de queso").size(), 1);
    click("cmdCancelar");
    EXPECT_FALSE(dialog.Aceptado);
    // Item counts from 1, so Item(1) and Item(2) are the whole collection. Comparing the shared
    // pointers shows that the same objects are still there, not equal copies.
    ASSERT_EQ(held->Count(), 2);
    EXPECT_EQ(held->Item(1), choice);
    EXPECT_EQ(held->Item(2), salsa);
    EXPECT_EQ(choice->ImporteBase(), amounts(1, "0"));
    EXPECT_EQ(salsa->ImporteBase(), amounts(1, "10"));
}

TEST_F(ExtrasDialogDbTest, AcceptWritesExtrasWithoutTouchingTheVariableChoice)
{
    touch(dialog.lineas(), "Extras");
    touch(dialog.productos(), "Extra de queso");
    touch(dialog.productos(), "Extra de queso");
    // Counting the held salsa down from 1 asks; No keeps it, Yes removes it.
    dialog.lista()->setCurrentRow(0);
    {
        // The script lives only in this block, so the expected question belongs to this one click.
        // The same holds for the other blocks with ScriptedMessages.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Seguro desea quitar este elemento de la lista?"));
        click("cmdMenos");
    }
    EXPECT_TRUE(rows()[0].startsWith("1 X Extra de salsa verde")) << qPrintable(rows()[0]);
    // The row is chosen again, so that cmdQuitar works on the salsa whatever the previous click
    // did to the selection.
    dialog.lista()->setCurrentRow(0);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea quitar"));
        click("cmdQuitar");
    }
    EXPECT_EQ(salsa->ImporteBase(), amounts(1, "10")); // nothing written yet
    ASSERT_EQ(held->Count(), 2);

    click("cmdAceptar");
    EXPECT_TRUE(dialog.Aceptado);
    // Still two elements, but no longer the same two: the salsa is gone and the cheese has come in
    // after the untouched choice.
    ASSERT_EQ(held->Count(), 2);
    EXPECT_EQ(held->Item(1), choice);
    EXPECT_EQ(choice->ImporteBase(), amounts(1, "0"));
    const auto queso = held->Item(2);
    EXPECT_TRUE(queso->NoVariable);
    EXPECT_EQ(queso->PKProducto, 17);
    // The two touches arrive as one element with quantity 2. The price stays that of a single
    // unit, 15, and is not multiplied to 30.
    EXPECT_EQ(queso->ImporteBase().Cantidad, 2);
    EXPECT_EQ(queso->ImporteBase().PrecioU, money("15"));
    EXPECT_EQ(queso->ImporteBase().I1, money("2.4"));
}

TEST_F(ExtrasDialogDbTest, SummaryRowsAndEmptySelection)
{
    // Row 2 is below the extra (0) and the "=" row (1). Neither summary row stands for an element,
    // so cmdMas must be off there, and two steps up with cmdArriba reach the extra again.
    dialog.lista()->setCurrentRow(2); // the amount row
    EXPECT_FALSE(child<QAbstractButton>(dialog, "cmdMas")->isEnabled());
    click("cmdArriba");
    EXPECT_FALSE(child<QAbstractButton>(dialog, "cmdMas")->isEnabled()); // the "=" row
    click("cmdArriba");
    EXPECT_TRUE(child<QAbstractButton>(dialog, "cmdMas")->isEnabled());

    // clearSelection leaves Qt's current row as it is, so row 0 is still current here. The message
    // shows that the dialog goes by the selection and not by the current row.
    dialog.lista()->clearSelection();
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista."));
    click("cmdMas");
    EXPECT_EQ(salsa->ImporteBase().Cantidad, 1);
}

TEST_F(ExtrasDialogDbTest, TimeOutAfterChangesLeavesTheLine)
{
    // The setting has to be written before the dialog is shown again, since a new value counts
    // from the next show.
    ASSERT_TRUE(LibraryContext::instance().settings().Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                                          QStringLiteral("dialogtimeout"), QStringLiteral("2")));
    dialog.hide();
    dialog.show(); // counts from here, with the new time-out
    touch(dialog.lineas(), "Extras");
    touch(dialog.productos(), "Extra de queso");
    // The test calls tick itself instead of waiting for a timer. With a time-out of 2 the first
    // tick leaves the dialog open and the second one closes it, with the same outcome as cancel.
    dialog.tick();
    EXPECT_TRUE(dialog.isVisible());
    dialog.tick();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Aceptado);
    ASSERT_EQ(held->Count(), 2);
    EXPECT_EQ(held->Item(2), salsa);
}

// A held extra removed and ordered again: the old element goes, the new one
// (priced from the catalogue) comes.
TEST_F(ExtrasDialogDbTest, RemovedAndAddedAgainReplacesTheHeldExtra)
{
    dialog.lista()->setCurrentRow(0);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea quitar"));
        click("cmdQuitar");
    }
    // With the last extra gone the "=" and amount rows go too, so the list is empty and not down
    // to two rows.
    EXPECT_EQ(dialog.lista()->count(), 0);
    EXPECT_FALSE(child<QAbstractButton>(dialog, "cmdQuitar")->isEnabled());
    // The amount format writes no zero before the decimal point, hence "$ .00".
    EXPECT_EQ(child<QLabel>(dialog, "lblImporteAdic")->text(), "Importe adicional: $ .00");
    touch(dialog.lineas(), "Extras");
    touch(dialog.productos(), "Extra de salsa verde");
    click("cmdAceptar");
    ASSERT_EQ(held->Count(), 2);
    EXPECT_EQ(held->Item(1), choice);
    // Same product, different object: removing the held element and ordering it again must not
    // bring the old one back.
    EXPECT_NE(held->Item(2), salsa);
    EXPECT_EQ(held->Item(2)->PKProducto, 18);
    EXPECT_EQ(held->Item(2)->ImporteBase().I1, money("1.6"));
}

TEST_F(ExtrasDialogDbTest, NoExtraRecipesStillEditsTheLineExtras)
{
    // Takes the mark from every product, so no recipe is left to offer. A second dialog is needed
    // because the fixture's own has already read its lines.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Adicional = 0")));
    dlgIngrAdic other;
    other.Comanda = &comanda;
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existen recetas como ingrediente adicional."));
        // The message is only a notice: SetItem still returns true, because the extras already on
        // the line can be edited without products to add.
        ASSERT_TRUE(other.SetItem(&line, &cnn()));
    }
    EXPECT_EQ(other.lineas()->Rows(), 0);
    ASSERT_GE(other.lista()->count(), 1);
    EXPECT_TRUE(other.lista()->item(0)->text().startsWith("1 X Extra de salsa verde"));

    // Without a connection the lines cannot be read: not to be shown.
    dlgIngrAdic closed;
    EXPECT_FALSE(closed.SetItem(&line, nullptr));
}

} // namespace
} // namespace fingerkit::modif
