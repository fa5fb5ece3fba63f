/*
 * Drives the order-taking control through its on-screen buttons and checks the tools that act on
 * the selected line: indications, quantity, extras, price change and general notes, plus the
 * dialogs and panels that touching a product can open. A test touches a product, clicks a tool
 * button, plays the user's part in the panel or scripted dialog, then compares the line object,
 * the grid text, the total and the signals emitted. The line, the grid selection and the database
 * carry over from step to step within a test, so expected values depend on the order of the steps.
 * Modal dialogs and message boxes are answered by scripts that must be in place before the click
 * that opens them.
 */
#include "controls/fingerkit/comanda/tests/ComandaScreen.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/modif/ctrIndicaciones.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"
#include "libs/backtools/ComandaTouchInput.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace fingerkit {
namespace {

using testing_support::child;

// The result is unwrapped without a check, so the text has to be a plain amount that Currency can
// parse, such as "13.68".
Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// Finds the button by object name under the given parent, so the same call serves embedded panels
// and dialogs. The temporary byte array lives until the whole click expression ends, which keeps
// the name pointer valid for the lookup.
void tap(QWidget& parent, const QString& name)
{
    QTest::mouseClick(child<QAbstractButton>(parent, name.toLatin1().constData()), Qt::LeftButton);
}

// The keypad's digits 1 to 9 are keys 0 to 8, 0 is key 9.
void typeOnKeypad(QDialog& d, const char* digits)
{
    // "105" taps cmdKey0, cmdKey9 and cmdKey4. Only digits may be passed: a point would be turned
    // into the name cmdKey-3, so a test that needs one taps cmdKey10 itself.
    for (const char* k = digits; *k; ++k)
        tap(d, QStringLiteral("cmdKey%1").arg(*k == '0' ? 9 : *k - '1'));
}

// Adds short names for this control's panels, lines and settings to the ready screen it inherits
// from, which supplies the control, the grid and the product buttons. No touch input is installed
// at the start, so a test can first check what happens without it.
class ComandaToolsDbTest : public testing::ComandaReadyScreen
{
protected:
    void setting(const char* key, const char* value)
    {
        // A failed ASSERT here leaves only this helper; the calling test goes on with the setting
        // not written.
        ASSERT_TRUE(context().settings().Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                             QLatin1String(key), QLatin1String(value)));
    }
    // Installs the source of the quantity keypad and the indications picker. Without it the
    // buttons that need them answer with an error message instead of a dialog.
    void withKeypadAndPicker() { control->setTouchInput(backtools::touchInputFactory()); }
    void touchProduct(const char* description) { touch(*productos, QString::fromUtf8(description)); }
    // Positions count from 1 while grid rows count from 0, so line(1) is the line shown by
    // rowText(0). The item is dereferenced unchecked: the line must exist, which is why tests
    // assert Count() before reading a line they have just added.
    cItemAB& line(int position) { return *control->ComandaCol()->Item(position); }
    modif::ctrIndicaciones* panel() const { return child<modif::ctrIndicaciones>(*control, "ctrIndicaciones1"); }
    QWidget* bottom() const { return child<QWidget>(*control, "picBottom"); }
};

// Follows the embedded panel through accept and cancel. Opening it hands its notes box to the host
// through the focus signal, and either way of closing releases that focus once, so the freed count
// goes to 1 on accept and 2 on cancel.
TEST_F(ComandaToolsDbTest, TheIndicationsPanelTakesTheScreenAndMarksTheLine)
{
    QSignalSpy focused(control.get(), &ctrComanda::OnTryNewFocusedObject);
    QSignalSpy freed(control.get(), &ctrComanda::OnFreeFocusedOcject);
    click("KewlButtons1"); // no line: nothing, and no message
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(focused.count(), 0);

    touchProduct("Tacos de res");
    click("KewlButtons1");
    ASSERT_TRUE(panel()->isVisible());
    // The panel fills the control from corner to corner, and the grid, the bottom bar and the
    // products are hidden meanwhile.
    EXPECT_EQ(panel()->geometry(), QRect(0, 0, control->width(), control->height()));
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(bottom()->isVisible());
    EXPECT_FALSE(productos->isVisible());
    auto* notes = child<QPlainTextEdit>(*panel(), "txtNotas");
    ASSERT_EQ(focused.count(), 1);
    EXPECT_EQ(focused.at(0).at(0).value<QObject*>(), notes);
    // The row text breaks its lines with carriage returns; the title shows the same text on one
    // line, with a space for each return. The comparison is made before any note is written, while
    // the row has no mark yet.
    EXPECT_EQ(panel()->title(), rowText(0).replace(QLatin1Char('\r'), QLatin1Char(' ')));
    EXPECT_FALSE(panel()->title().contains(QLatin1Char('\r')));

    QTest::keyClicks(notes, QString::fromUtf8("sin sal, 100% 'poco' picante"));
    tap(*panel(), QStringLiteral("btnOK"));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(bottom()->isVisible());
    EXPECT_EQ(freed.count(), 1);
    // The typed text holds a percent sign and quotes on purpose; this part of it shows that the
    // quote reaches the line unchanged.
    EXPECT_TRUE(line(1).Notas.contains(QString::fromUtf8("poco' picante"))) << qPrintable(line(1).Notas);
    EXPECT_TRUE(line(1).Modificado());
    EXPECT_TRUE(rowText(0).contains(QStringLiteral("***"))) << qPrintable(rowText(0));

    // The next touch of the product makes a line of its own.
    touchProduct("Tacos de res");
    ASSERT_EQ(control->ComandaCol()->Count(), 2);
    // Touching the product again would raise the quantity of an unmodified line. The 1 shows that
    // the marked line was left alone.
    EXPECT_EQ(line(1).ImporteBase().Cantidad, 1);

    // Cancel writes nothing.
    grid->setCurrentCell(0, 0);
    const QString before = line(1).Notas;
    click("KewlButtons1");
    QTest::keyClicks(child<QPlainTextEdit>(*panel(), "txtNotas"), QStringLiteral(" y otra"));
    tap(*panel(), QStringLiteral("btnCancel"));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(freed.count(), 2);
    EXPECT_EQ(line(1).Notas, before);
}

// With cindicaciones set, the same button opens a modal picker instead of the embedded panel. One
// line is taken through picking, cancelling and clearing, so each block starts from the notes the
// one before it left.
TEST_F(ComandaToolsDbTest, ThePickerServesWhenTheWorkstationAsksForIt)
{
    setting("cindicaciones", "1");
    touchProduct("Tacos de res");
    {
        // The script lives only for this block, so it answers this one click and is gone before
        // the next dialog or message is scripted.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al crear objeto Backtools.cFunctions"));
        click("KewlButtons1");
    }
    withKeypadAndPicker();
    QSignalSpy modal(control.get(), &ctrComanda::OnFrmModalOnScreen);
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgIndi"), [](QDialog& d) {
            tap(d, QStringLiteral("lblBtn_0"));
            tap(d, QStringLiteral("cmdAceptar"));
            // The tapped button has already set the dialog's result; returning it lets the script
            // end with the user's own choice, accepted or cancelled.
            return d.result();
        });
        click("KewlButtons1");
    }
    EXPECT_EQ(line(1).Notas, "Sin cebolla");
    EXPECT_TRUE(line(1).Modificado());
    EXPECT_FALSE(panel()->isVisible()) << "the embedded panel is not used";
    // Each dialog is announced twice, true before it opens and false after it closes, so the host
    // knows when a modal form is on screen.
    ASSERT_EQ(modal.count(), 2);
    EXPECT_TRUE(modal.at(0).at(0).toBool());
    EXPECT_FALSE(modal.at(1).at(0).toBool());

    // Cancelled: the text comes back as it was.
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgIndi"), [](QDialog& d) {
            tap(d, QStringLiteral("cmdCancelar"));
            return d.result();
        });
        click("KewlButtons1");
    }
    EXPECT_EQ(line(1).Notas, "Sin cebolla");

    // Every indication taken off: the only line of its product is no longer
    // marked; with the product on another line too it stays marked.
    auto clearAll = [this] {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgIndi"), [](QDialog& d) {
            auto* list = child<QListWidget>(d, "lstInfo");
            EXPECT_EQ(list->count(), 1);
            list->setCurrentRow(0);
            tap(d, QStringLiteral("cmdQuitar"));
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        click("KewlButtons1");
    };
    clearAll();
    EXPECT_EQ(line(1).Notas, "");
    EXPECT_FALSE(line(1).Modificado());
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgIndi"), [](QDialog& d) {
            tap(d, QStringLiteral("lblBtn_1"));
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        click("KewlButtons1");
    }
    touchProduct("Tacos de res"); // a second line: the first is modified
    ASSERT_EQ(control->ComandaCol()->Count(), 2);
    grid->setCurrentCell(0, 0);
    clearAll();
    EXPECT_EQ(line(1).Notas, "");
    EXPECT_TRUE(line(1).Modificado()) << "another line has the same product";

    // A product line without options opens nothing.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Linea SET uf_indicaciones = NULL WHERE Sys_PK = 3")));
    touchProduct("Cerveza");
    click("KewlButtons1");
    EXPECT_TRUE(line(3).Notas.isEmpty());
    // Five dialogs were opened, two signals each; the click on the beer added none.
    EXPECT_EQ(modal.count(), 10);
}

// An assignment of a bar of indications opens the panel after adding only when its Auto flag is
// set. Both assignments start with Auto at 0, and each is then switched on by itself and tried
// with a product it covers.
TEST_F(ComandaToolsDbTest, WhatOpensByItselfAfterAdding)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnBarra (Sys_PK, Nombre, Tipo, Opciones) "
                                             "VALUES (1, 'Punto', 0, 'Medio,Bien cocido')")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnAsignBarra (Sys_PK, IBarra, Tipo, FK, Auto) "
                                             "VALUES (1, 1, 0, 2, 0), (2, 1, 1, 19, 0)")));
    touchProduct("Tacos de res");
    touchProduct("Refresco de cola");
    EXPECT_FALSE(panel()->isVisible()) << "assigned without Auto";
    EXPECT_FALSE(control->BarraIndicacionesAutomatica(line(1)));

    struct Case { const char* update; const char* product; };
    for (const Case& c : {Case{"UPDATE tlvnAsignBarra SET Auto = 1 WHERE Sys_PK = 1", "Enchiladas de pollo"},
                          Case{"UPDATE tlvnAsignBarra SET Auto = 1 WHERE Sys_PK = 2", "Refresco de cola"}}) {
        ASSERT_TRUE(cnn().Execute(QString::fromLatin1(c.update)));
        touchProduct(c.product);
        EXPECT_TRUE(panel()->isVisible()) << c.product;
        EXPECT_TRUE(panel()->title().startsWith(QString::fromUtf8(c.product))) << qPrintable(panel()->title());
        // Closing the panel brings the product buttons back, which the next pass needs for its
        // touch.
        tap(*panel(), QStringLiteral("btnCancel"));
    }
    EXPECT_TRUE(control->BarraIndicacionesAutomatica(line(1)));
    // Has to stay at the end of the test, as nothing after it can use the database.
    cnn().Close();
    EXPECT_FALSE(control->BarraIndicacionesAutomatica(line(1))) << "a query that cannot run says no";
}

// Two conditions must hold before the keypad appears: the product's own flag and the workstation's
// cCantidadAuto. The water is tried with the flag alone, then with both, and the beer with the
// workstation setting alone.
TEST_F(ComandaToolsDbTest, FlaggedProductsAskTheirQuantityWhenTheWorkstationWantsIt)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET uf_solicitarcantidad = 1 WHERE Sys_PK = 20")));
    withKeypadAndPicker();
    touchProduct("Agua embotellada"); // the switch is off
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    EXPECT_EQ(line(1).ImporteBase().Cantidad, 1);

    setting("cCantidadAuto", "1");
    // Created after the first touch, so it counts only the product added through the keypad.
    QSignalSpy added(control.get(), &ctrComanda::OnAddElement);
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgNumber"), [](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Indicar cantidad");
            typeOnKeypad(d, "3");
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        touchProduct("Agua embotellada");
    }
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    // The line already had 1, so the answer replaces the quantity instead of adding to it, which
    // would give 4. The total agrees: 3 × 25 is 75, and 16 % more makes 87.00.
    EXPECT_EQ(line(1).ImporteBase().Cantidad, 3);
    EXPECT_EQ(total(), QStringLiteral("$ 87.00"));
    EXPECT_EQ(added.count(), 1);

    touchProduct("Cerveza"); // not flagged: no keypad
    EXPECT_EQ(line(2).ImporteBase().Cantidad, 1);
}

// Checks the keypad on one line through accepted, repeated, refused, cancelled and fractional
// quantities, after first clicking without touch input installed.
TEST_F(ComandaToolsDbTest, TheQuantityKeypadOnTheSelectedLine)
{
    touchProduct("Refresco de cola");
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se encontró el componente Backtools.cFunctions"));
        click("btncantidad");
    }
    withKeypadAndPicker();
    QSignalSpy modal(control.get(), &ctrComanda::OnFrmModalOnScreen);
    // A null message means that no message is expected. The quantity and total are those after the
    // keypad closes, and for a refused or cancelled entry they are the values left by the case
    // before, so the order of the cases matters.
    struct Case { const char* keys; bool accept; double quantity; const char* total; const char* message; };
    const Case cases[] = {{"4", true, 4, "$ 139.20", nullptr},  // 4 × 30 with 16 %
                          {"4", true, 4, "$ 139.20", nullptr},  // the quantity it has: nothing changes
                          {"0", true, 4, "$ 139.20", "La cantidad debe ser mayor que cero."},
                          {"9", false, 4, "$ 139.20", nullptr},
                          {"15", true, 1.5, "$ 52.20", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedMessages messages;
        if (c.message)
            messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgNumber"), [&](QDialog& d) {
            if (QString::fromLatin1(c.keys) == QLatin1String("15")) {
                typeOnKeypad(d, "1");
                tap(d, QStringLiteral("cmdKey10")); // the point
                typeOnKeypad(d, "5");
            } else {
                typeOnKeypad(d, c.keys);
            }
            tap(d, c.accept ? QStringLiteral("cmdAceptar") : QStringLiteral("cmdCancelar"));
            return d.result();
        });
        click("btncantidad");
        EXPECT_EQ(line(1).ImporteBase().Cantidad, c.quantity) << c.keys;
        EXPECT_EQ(total(), QString::fromLatin1(c.total)) << c.keys;
    }
    // Five openings with two signals each: a cancelled or refused entry is announced like an
    // accepted one.
    EXPECT_EQ(modal.count(), 10);

    control->Clear();
    click("btncantidad"); // no line: no keypad
}

// Cerveza is a stocked article with 72 in the dining room's warehouse.
TEST_F(ComandaToolsDbTest, AQuantityThatCannotBeSoldIsRefusedWithAWordAndNotAdded)
{
    withKeypadAndPicker();
    touchProduct("Cerveza");
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    QSignalSpy added(control.get(), &ctrComanda::OnAddElement);
    // Enters a quantity for the selected line and accepts it; refusal is the message expected
    // afterwards, or null when the quantity should be taken.
    auto keypad = [&](const char* keys, const char* refusal) {
        ScriptedMessages messages;
        if (refusal)
            messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(refusal));
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgNumber"), [&](QDialog& d) {
            typeOnKeypad(d, keys);
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        click("btncantidad");
    };
    struct Step
    {
        const char* name;
        std::function<void()> act;
        double quantity;  // of the beer line afterwards
    };
    // All steps work on the same beer line, so each quantity follows from the one before: 1, then
    // 72 with the stock used up, 72 while a 73rd is refused by either route, 71 after taking one
    // off, and 71 to the end.
    const Step steps[] = {
        {"beyond the stock on the keypad",
         [&] { keypad("9999", "Existencia insuficiente de Cerveza: hay 72 en el almacén y se piden 9999."); }, 1},
        {"all of the stock", [&] { keypad("72", nullptr); }, 72},
        {"one more with +",
         [&] {
             ScriptedMessages messages;
             messages.expectMessage(ui::Answer::Ok,
                                    QString::fromUtf8("Existencia insuficiente de Cerveza: hay 72 en el almacén y se "
                                                      "piden 73."));
             click("cmdMas");
         },
         72},
        {"one more by touching it",
         [&] {
             ScriptedMessages messages;
             messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("se piden 73."));
             touchProduct("Cerveza");
         },
         72},
        {"fewer is always allowed", [&] { click("cmdMenos"); }, 71},
        {"zero", [&] { keypad("0", "La cantidad debe ser mayor que cero."); }, 71},
        {"a second product keeps its own stock", [&] { touchProduct("Agua embotellada"); }, 71},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The plus, minus and keypad buttons act on the selected line, so the beer is selected
        // afresh before each step.
        grid->setCurrentCell(0, 0);
        step.act();
        EXPECT_EQ(line(1).ImporteBase().Cantidad, step.quantity);
    }
    ASSERT_EQ(control->ComandaCol()->Count(), 2);
    // Changing a quantity does not count as adding an element, and neither does a touch that is
    // refused.
    EXPECT_EQ(added.count(), 1); // the water only
    EXPECT_EQ(control->Total(), money("3735.20")) << "71 × 45 and 25, with 16 %";

    // A workstation that sells without stock moves takes any quantity.
    ASSERT_TRUE(context().settings().Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                         QStringLiteral("QJCT111"), QStringLiteral("-1")));
    // The last step added the water, so the beer has to be selected again.
    grid->setCurrentCell(0, 0);
    keypad("9999", nullptr);
    EXPECT_EQ(line(1).ImporteBase().Cantidad, 9999);
}

// General notes belong to the whole order, so the panel opens with no line present. Unlike the
// indications panel it leaves the grid visible, stretched to the control's full height, with the
// panel to its right.
TEST_F(ComandaToolsDbTest, GeneralNotesAreKeptOnAcceptOnly)
{
    QSignalSpy focused(control.get(), &ctrComanda::OnTryNewFocusedObject);
    QSignalSpy freed(control.get(), &ctrComanda::OnFreeFocusedOcject);
    auto* notesPanel = child<QWidget>(*control, "PicNotasGrales");
    auto* box = child<QPlainTextEdit>(*control, "txtNotasGenerales");
    // Taken before the panel opens, to check later that closing it gives the grid its former
    // height back.
    const int gridHeight = grid->height();

    click("KewlButtons4");
    ASSERT_TRUE(notesPanel->isVisible());
    EXPECT_FALSE(bottom()->isVisible());
    EXPECT_FALSE(produccion->isVisible());
    EXPECT_FALSE(lineas->isVisible());
    EXPECT_FALSE(productos->isVisible());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->height(), control->height());
    EXPECT_EQ(notesPanel->x(), grid->width());
    ASSERT_EQ(focused.count(), 1);
    EXPECT_EQ(focused.at(0).at(0).value<QObject*>(), box);

    // Typed, then the rest as the on-screen keyboard puts it in.
    const QString typed = QString::fromUtf8("Vela en el postre, 100% \"sorpresa\" _a_ 'b'; cumpleaños");
    QTest::keyClicks(box, QStringLiteral("Vela en el postre"));
    // The comma is at index 17, right after "Vela en el postre", so the two parts together make up
    // the whole text.
    box->insertPlainText(typed.mid(typed.indexOf(u',')));
    tap(*notesPanel, QStringLiteral("BtnNotasOK"));
    EXPECT_EQ(control->NotasGenerales(), typed);
    EXPECT_FALSE(notesPanel->isVisible());
    EXPECT_TRUE(bottom()->isVisible());
    EXPECT_TRUE(productos->isVisible());
    EXPECT_EQ(grid->height(), gridHeight);
    EXPECT_EQ(freed.count(), 1);

    click("KewlButtons4");
    EXPECT_EQ(box->toPlainText(), typed) << "the panel opens on the notes kept";
    // These words go into the box only; cancelling leaves the kept notes as they were.
    QTest::keyClicks(box, QStringLiteral(" y algo mas"));
    tap(*notesPanel, QStringLiteral("btnNotasCancel"));
    EXPECT_EQ(control->NotasGenerales(), typed);
    EXPECT_EQ(freed.count(), 2);
}

// Runs the same choice of cheese twice, cancelled and then accepted, so the difference between the
// two comes from the closing button alone.
TEST_F(ComandaToolsDbTest, ExtrasOfTheSelectedLine)
{
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista superior."));
        click("KewlButtons2");
    }
    touchProduct("Tacos de res");
    QSignalSpy modal(control.get(), &ctrComanda::OnFrmModalOnScreen);
    auto addCheese = [this](bool accept) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgIngrAdic"), [accept](QDialog& d) {
            auto* lineBar = child<eBtnsGrid>(d, "gbLineas");
            for (int r = 0; r < lineBar->Rows(); ++r)
                if (lineBar->GetButton(r)->Caption() == QLatin1String("Extras"))
                    QTest::mouseClick(lineBar->GetButton(r), Qt::LeftButton);
            // The products are searched after the Extras button has been clicked, so the grid is
            // read with that line chosen.
            auto* products = child<eBtnsGrid>(d, "gbProductos");
            for (int r = 0; r < products->Rows(); ++r)
                if (products->GetButton(r)->Caption() == QLatin1String("Extra de queso"))
                    QTest::mouseClick(products->GetButton(r), Qt::LeftButton);
            tap(d, accept ? QStringLiteral("cmdAceptar") : QStringLiteral("cmdCancelar"));
            return d.result();
        });
        click("KewlButtons2");
    };
    addCheese(false);
    // A line without extras may have no collection at all or an empty one; both pass.
    EXPECT_FALSE(line(1).AdicionalesCol() && line(1).AdicionalesCol()->Count() > 0);
    EXPECT_EQ(total(), QStringLiteral("$ 98.60"));
    addCheese(true);
    ASSERT_TRUE(line(1).AdicionalesCol());
    ASSERT_EQ(line(1).AdicionalesCol()->Count(), 1);
    EXPECT_EQ(line(1).AdicionalesCol()->Item(1)->PKProducto, 17);
    EXPECT_EQ(total(), QStringLiteral("$ 116.00")); // 98.60 and 17.40 of cheese
    EXPECT_TRUE(rowText(0).contains(QStringLiteral("Extra de queso"))) << qPrintable(rowText(0));
    EXPECT_EQ(modal.count(), 4);
}

// Touching a product with a variable recipe opens its dialog before anything is added. Cancelling
// leaves the order empty and emits no OnAddElement, even after a choice was made; accepting adds
// one line carrying the choices as its extras.
TEST_F(ComandaToolsDbTest, AVariableRecipeIsComposedInItsDialog)
{
    QSignalSpy modal(control.get(), &ctrComanda::OnFrmModalOnScreen);
    QSignalSpy added(control.get(), &ctrComanda::OnAddElement);
    auto touchIn = [](QDialog& d, const char* bar, const QString& caption) {
        // This is a grid inside the dialog and hides the fixture's member of the same name.
        auto* grid = child<eBtnsGrid>(d, bar);
        for (int r = 0; r < grid->Rows(); ++r)
            if (grid->GetButton(r)->Caption().section(u'\r', 0, 0) == caption) {
                QTest::mouseClick(grid->GetButton(r), Qt::LeftButton);
                return;
            }
        // A missing button is reported here, because in the cancelled pass the later checks would
        // hold without it.
        ADD_FAILURE() << "no button " << qPrintable(caption);
    };
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("cRVariable"), [&](QDialog& d) {
            touchIn(d, "gbProductos", QString::fromUtf8("Guarnición de arroz"));
            tap(d, QStringLiteral("cmdCancelar"));
            return d.result();
        });
        touchProduct("Plato combinado");
    }
    EXPECT_EQ(control->ComandaCol()->Count(), 0);
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(modal.count(), 2);
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("cRVariable"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Opciones");
            touchIn(d, "gbProductos", QString::fromUtf8("Guarnición de arroz"));
            // The cheese is picked under this group so that it is charged; the rice, picked before
            // the change of group, adds nothing to the total.
            touchIn(d, "gbGrupos", QStringLiteral("Extra +$"));
            touchIn(d, "gbProductos", QStringLiteral("Extra de queso"));
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        touchProduct("Plato combinado");
    }
    ASSERT_EQ(control->ComandaCol()->Count(), 1);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(modal.count(), 4);
    EXPECT_TRUE(line(1).Modificado());
    EXPECT_EQ(line(1).CProduccion, 1);
    ASSERT_TRUE(line(1).AdicionalesCol());
    ASSERT_EQ(line(1).AdicionalesCol()->Count(), 2);
    EXPECT_EQ(total(), QStringLiteral("$ 156.60")); // 139.20 and 17.40 of the charged cheese
    EXPECT_TRUE(rowText(0).contains(QString::fromUtf8("Guarnición de arroz"))) << qPrintable(rowText(0));
}

// Tries the button without a user manager, then with a signed-in user who may change prices, and
// last with no line to change.
TEST_F(ComandaToolsDbTest, PriceChangeNeedsTheRightAndRepricesTheLine)
{
    touchProduct("Tacos de res");
    click("KewlButtons3"); // no user manager: refused without a word

    gatekeep::UserManager users;
    users.SetConnection(&cnn());
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("gerente"), QStringLiteral("gerente")));
    context().setUserManager(&users);
    control->setLUMObject(&users);
    grid->setCurrentCell(0, 0);

    // precio, desc1 and desc2 are typed into the dialog, the discounts as percentages; d2, i1 and
    // total are the amounts expected on the line.
    struct Case { const char* precio; const char* desc1; const char* desc2; const char* d2; const char* i1;
                  const char* total; };
    // 10 % of 100, then 5 % of the 90 left; 16 % on 85.50. A net price of 0
    // is a real price: no taxes.
    const Case cases[] = {{"100", "10", "5", "4.5", "13.68", "$ 99.18"},
                          {"100", "100", "0", "0", "0", "$ .00"}};
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgCambiarPrecio"), [&](QDialog& d) {
            EXPECT_EQ(child<QLabel>(d, "lblCodigo")->text().trimmed(), "TACO-RES");
            tap(d, QStringLiteral("optPrecio5"));
            for (auto [field, value] : {std::pair{"dxPrecio", c.precio}, std::pair{"dxDesc1", c.desc1},
                                        std::pair{"dxDesc2", c.desc2}}) {
                auto* edit = child<QLineEdit>(d, field);
                // The field may still hold an earlier value, so it is selected for the typing to
                // replace it, and Return finishes the entry before the next field is filled.
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(value));
                QTest::keyClick(edit, Qt::Key_Return);
            }
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        click("KewlButtons3");
        // The checks inside the handler run only if the dialog opened, so this makes sure that it
        // did.
        ASSERT_TRUE(dialogs.allConsumed());
        const tImporteAB r = line(1).ImporteBase();
        EXPECT_EQ(r.PrecioU, money("100")) << c.desc1;
        // On a price of 100 the first discount's amount equals its percentage. Wrapping one side
        // in std::string compares the text; two char pointers would compare addresses.
        EXPECT_EQ(r.D1, money(c.desc1 == std::string("10") ? "10" : "100")) << c.desc1;
        EXPECT_EQ(r.D2, money(c.d2)) << c.desc1;
        EXPECT_EQ(r.I1, money(c.i1)) << c.desc1;
        EXPECT_EQ(r.Cantidad, 1);
        EXPECT_EQ(total(), QString::fromLatin1(c.total)) << c.desc1;
        EXPECT_TRUE(line(1).Modificado()) << "a changed price keeps the line apart";
    }

    // With the right in place and no line left, the button asks for a selection instead of staying
    // silent.
    control->Clear();
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista superior."));
    click("KewlButtons3");
    // The user manager is local to this test, so the context lets go of it before it is destroyed.
    context().setUserManager(nullptr);
}

} // namespace
} // namespace fingerkit
