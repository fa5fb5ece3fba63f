/*
 * Drives the cRVariable dialog as a person would, with mouse clicks on real widgets over the
 * sample restaurant's database, and checks both what it shows and what it leaves on the order
 * line. The fixture prepares one line, open() binds a dialog to it, and after cmdAceptar the
 * result is read back from the line's AdicionalesCol(). Messages and nested dialogs have to be
 * scripted before the click that raises them, because they are answered while that click is still
 * being handled. Time is driven by calling tick() directly, and setTimeout() runs before the
 * dialog it concerns is constructed.
 */
#include "controls/fingerkit/modif/cRVariable.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/modif/tests/ModifDbTesting.h"
#include "controls/fingerkit/modif/tests/ModifTesting.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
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

// The combination plate (14) of the sample restaurant at 120 with 16 %:
// "Guarnición" (rice 15 or beans 16 at 20; 1 to 2; nothing charged) and
// "Extra" (cheese 17 at 15, green sauce 18 at 10; at most 1; charged).
class CompositionDialogDbTest : public testing::CompositionDbTest
{
protected:
    // Rebuilds the line for each test, since an accepted dialog writes its choices into it.
    void SetUp() override
    {
        CompositionDbTest::SetUp();
        // A fatal assertion inside the base only ends the base's own SetUp, so the failure is
        // looked up here before going on.
        if (HasFatalFailure())
            return;
        line.PKProducto = 14;
        line.Descripcion = QStringLiteral("Plato combinado");
        tImporteAB base;
        base.Cantidad = 1;
        base.PrecioU = money("120");
        // 16 % of 120. The line therefore starts at 139.20 with tax, which is the figure the
        // totals below build on.
        base.I1 = money("19.2");
        line.setImporteBase(base);
    }
    // Takes the item by reference and hands its address to the dialog, which writes the choices
    // there on accepting. The item must outlive the dialog, so callers declare it first. The
    // assertion at the end returns from this helper only, not from the calling test.
    void open(cRVariable& d, cItemAB& item)
    {
        d.Comanda = &comanda;
        d.resize(1000, 700);
        // The null third argument means no parent is given here; the nested dialogs in these tests
        // are opened by the dialog itself.
        d.SetItem(&item, &cnn(), nullptr);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    static void click(QWidget& d, const char* name)
    {
        QTest::mouseClick(child<QAbstractButton>(d, name), Qt::LeftButton);
    }
    // Returns the rows in list order with the padding trimmed. Summary lines count as rows too, so
    // a size of 3 can mean a single chosen product.
    static QStringList rows(const cRVariable& d)
    {
        QStringList texts;
        for (int i = 0; i < d.lista()->count(); ++i)
            texts << d.lista()->item(i)->text().trimmed();
        return texts;
    }
    static QString label(const QWidget& d, const char* name) { return child<QLabel>(d, name)->text(); }
    // Gives an empty string when no group is checked, so a comparison fails with a readable text
    // instead of following a null pointer.
    static QString checkedGroup(const cRVariable& d)
    {
        const GridButton* b = d.grupos()->GetChecked();
        return b ? b->Caption() : QString();
    }
    // Stores the seconds in the shared library settings, as text. Call it before constructing the
    // dialog that should obey the limit.
    void setTimeout(const char* seconds)
    {
        ASSERT_TRUE(LibraryContext::instance().settings().Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                                              QStringLiteral("dialogtimeout"),
                                                              QString::fromLatin1(seconds)));
    }

    // Lives in the fixture, so it outlasts the dialogs, which are locals of the test bodies.
    cItemAB line;
};

// Follows one line through both groups: a full group turns down more products, the uncharged rice
// leaves the price alone and the cheese raises it with its tax.
TEST_F(CompositionDialogDbTest, ChoosingCountingAndWhatEachRuleCharges)
{
    cRVariable dialog;
    open(dialog, line);
    EXPECT_EQ(dialog.windowTitle(), "Opciones");
    ASSERT_EQ(dialog.grupos()->Rows(), 2);
    EXPECT_EQ(dialog.grupos()->GetButton(0)->Caption(), QString::fromUtf8("Guarnición"));
    // The suffix on the caption shows how the group charges: "+$" here, ">$" under rule 3 in the
    // next test, and nothing for the group that is free.
    EXPECT_EQ(dialog.grupos()->GetButton(1)->Caption(), "Extra +$");
    EXPECT_EQ(checkedGroup(dialog), QString::fromUtf8("Guarnición"));
    EXPECT_EQ(label(dialog, "lblLimites"), "Min=1, Max=2");
    // Nothing charged in this group: no prices on the buttons.
    ASSERT_EQ(dialog.productos()->Rows(), 2);
    EXPECT_EQ(dialog.productos()->GetButton(0)->Caption(), QString::fromUtf8("Guarnición de arroz"));

    touch(dialog.productos(), QString::fromUtf8("Guarnición de arroz"));
    touch(dialog.productos(), QString::fromUtf8("Guarnición de arroz"));
    // Touching the same product twice raises the quantity of its row; it does not add a second
    // row.
    ASSERT_EQ(rows(dialog).size(), 1);
    // 2 × 20 with 16 % on each.
    EXPECT_EQ(rows(dialog)[0], QString::fromUtf8("2 X Guarnición de arroz =   $ 46.40"));
    EXPECT_EQ(label(dialog, "lblSeleccionados"), "Seleccionados=2");
    {
        // The group already holds its maximum of 2, so another product and the "+" button are both
        // turned down with the same message. That is why the message is expected twice.
        ScriptedMessages messages;
        for (int i = 0; i < 2; ++i)
            messages.expectMessage(ui::Answer::Ok,
                                   QString::fromUtf8("No se pueden agregar más elementos Guarnición\n"
                                                     "Si desea realizar un cambio elimine o disminuya"));
        touch(dialog.productos(), QString::fromUtf8("Guarnición de frijol"));
        click(dialog, "cmdMas");
    }
    EXPECT_EQ(rows(dialog).size(), 1);

    // "-" down to 0 asks; No keeps the quantity.
    click(dialog, "cmdMenos");
    // One press takes the quantity from 2 to 1 without asking.
    EXPECT_TRUE(rows(dialog)[0].startsWith("1 X ")) << qPrintable(rows(dialog)[0]);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, QString::fromUtf8("¿Seguro desea quitar este elemento de la lista?"));
        click(dialog, "cmdMenos");
    }
    EXPECT_TRUE(rows(dialog)[0].startsWith("1 X ")) << qPrintable(rows(dialog)[0]);

    // The list and the counter follow the checked group: one rice stays chosen in the other group,
    // yet Seleccionados shows 0.
    touch(dialog.grupos(), "Extra +$");
    EXPECT_EQ(label(dialog, "lblLimites"), "Min=0, Max=1");
    EXPECT_EQ(label(dialog, "lblSeleccionados"), "Seleccionados=0");
    // 15 plus 16 % is 17.40. A carriage return parts the name from the price inside the caption.
    EXPECT_EQ(dialog.productos()->GetButton(0)->Caption(), "Extra de queso\r$ 17.40");
    touch(dialog.productos(), "Extra de queso");
    ASSERT_EQ(rows(dialog).size(), 3) << "the chosen product and the two summary lines";
    EXPECT_EQ(rows(dialog)[2], "$ 17.40");
    EXPECT_EQ(label(dialog, "lblImporteAdic"), "Importe adicional: $ 17.40");
    // 139.20 for the plate plus 17.40 for the cheese.
    EXPECT_EQ(label(dialog, "lblTotal"), "Total: $ 156.60");
    // The summary lines are never acted on.
    dialog.lista()->setCurrentRow(2);
    // The last row is a summary line, so selecting it must leave the remove button disabled.
    EXPECT_FALSE(child<QAbstractButton>(dialog, "cmdQuitar")->isEnabled());

    click(dialog, "cmdAceptar");
    EXPECT_TRUE(dialog.Aceptado);
    EXPECT_FALSE(dialog.isVisible());
    const auto held = line.AdicionalesCol();
    ASSERT_TRUE(held);
    // The additions are stored in the order of the groups and numbered from 1: the rice first,
    // then the cheese.
    ASSERT_EQ(held->Count(), 2);
    const auto arroz = held->Item(1);
    EXPECT_EQ(arroz->PKProducto, 15);
    EXPECT_TRUE(arroz->EsAdicional);
    EXPECT_FALSE(arroz->NoVariable);
    EXPECT_EQ(arroz->Factor, 1);
    // Two were chosen and one was taken away with "-"; the refused step to 0 left this one.
    EXPECT_EQ(arroz->ImporteBase().Cantidad, 1);
    EXPECT_EQ(arroz->ImporteBase().PrecioU, Currency()) << "rule 0 charges nothing";
    // The list priced the rice at 23.20 apiece, but the stored price and tax are zero because its
    // group charges nothing.
    EXPECT_EQ(arroz->ImporteBase().I1, Currency());
    const auto queso = held->Item(2);
    EXPECT_EQ(queso->PKProducto, 17);
    EXPECT_EQ(queso->ImporteBase().PrecioU, money("15"));
    // Price and tax are stored apart: 15 and 2.40 make up the 17.40 shown on the button.
    EXPECT_EQ(queso->ImporteBase().I1, money("2.4"));
}

// Under rule 3 a group charges a single row, the one with the highest amount including its
// quantity, so two cheap units can outweigh one dearer unit.
TEST_F(CompositionDialogDbTest, OnlyTheDearestIsChargedUnderRuleThree)
{
    // The maximum is raised along with the rule, since the test needs three units in a group that
    // normally admits one.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE IVariable SET PAdicional = 3, Maximo = 3 "
                                             "WHERE Descripcion = 'Extra'")));
    cRVariable dialog;
    open(dialog, line);
    EXPECT_EQ(dialog.grupos()->GetButton(1)->Caption(), "Extra >$");
    // The first group requires at least one product, so without the rice cmdAceptar would be
    // refused.
    touch(dialog.productos(), QString::fromUtf8("Guarnición de arroz"));
    touch(dialog.grupos(), "Extra >$");
    touch(dialog.productos(), "Extra de salsa verde");
    touch(dialog.productos(), "Extra de salsa verde");
    touch(dialog.productos(), "Extra de queso");
    click(dialog, "cmdAceptar");
    ASSERT_TRUE(dialog.Aceptado);
    const auto held = line.AdicionalesCol();
    // Rice, sauce and cheese make three entries; the two sauces share one entry with quantity 2.
    ASSERT_EQ(held->Count(), 3);
    // Two sauces (21.60) weigh more than one cheese (17.40).
    EXPECT_EQ(held->Item(2)->PKProducto, 18);
    EXPECT_EQ(held->Item(2)->ImporteBase().Cantidad, 2);
    EXPECT_EQ(held->Item(2)->ImporteBase().PrecioU, money("10"));
    EXPECT_EQ(held->Item(3)->PKProducto, 17);
    // The cheaper row is still stored with its quantity; only its price drops to zero.
    EXPECT_EQ(held->Item(3)->ImporteBase().PrecioU, Currency());
    EXPECT_EQ(held->Item(3)->ImporteBase().Cantidad, 1);
}

// Accepting checks the groups in order and stops at the first one outside its limits, leaving the
// line untouched until all of them fit.
TEST_F(CompositionDialogDbTest, GroupsOutsideTheirLimitsKeepTheDialogOpen)
{
    // With minimum and maximum equal, the message names a single number instead of a range.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE IVariable SET Minimo = 1, Maximo = 1 "
                                             "WHERE Descripcion = 'Extra'")));
    cRVariable dialog;
    open(dialog, line);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok,
                               QString::fromUtf8("La cantidad de elementos Guarnición debe estar entre 1 y 2"));
        // Neither group has a product yet, but only the first is reported.
        click(dialog, "cmdAceptar");
    }
    touch(dialog.productos(), QString::fromUtf8("Guarnición de arroz"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("La cantidad de elementos Extra debe ser 1"));
        click(dialog, "cmdAceptar");
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        // Compares the whole text, so that a longer message containing this one would not pass.
        EXPECT_EQ(messages.messagesSeen()[0].text, QStringLiteral("La cantidad de elementos Extra debe ser 1"));
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Aceptado);
    EXPECT_EQ(checkedGroup(dialog), "Extra +$") << "the failing group is shown";
    // A refused accept may leave no collection or an empty one; both count as nothing written.
    EXPECT_FALSE(line.AdicionalesCol() && line.AdicionalesCol()->Count() > 0);

    touch(dialog.productos(), "Extra de queso");
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se pueden agregar más elementos Extra +$"));
        touch(dialog.productos(), "Extra de salsa verde");
    }
    // Each group now holds exactly one product, so the same button closes the dialog.
    click(dialog, "cmdAceptar");
    EXPECT_TRUE(dialog.Aceptado);
    ASSERT_EQ(line.AdicionalesCol()->Count(), 2);
}

// Touching a product that has groups of its own opens a second cRVariable inside the touch. The
// three scripted dialogs are consumed in order by the three touches of the rice further down.
TEST_F(CompositionDialogDbTest, ANestedCompositionPausesTheParentAndCancelledAddsNothing)
{
    // Rice is a variable recipe itself: a sauce to choose, charged.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO IVariable (FK_Producto_IVariables, Descripcion, Grupo, "
                                             "Factor, Minimo, Maximo, PAdicional) VALUES (15, 'Salsa', 3, 1, 1, 1, 1)")));
    // Five seconds is well below the twenty ticks made while the nested dialog is open, so a
    // parent that kept counting would close.
    setTimeout("5");
    cRVariable dialog;
    open(dialog, line);
    const QString arroz = QString::fromUtf8("Guarnición de arroz");

    ScriptedDialogs dialogs;
    // Cancelled: nothing is added, and twenty seconds inside it never close
    // the parent.
    dialogs.expectDialog(QStringLiteral("cRVariable"), [&](QDialog& d) {
        // The cast relies on the dialog name expected just above.
        auto& nested = static_cast<cRVariable&>(d);
        EXPECT_TRUE(nested.Anidado);
        // Ocupado is what marks the parent as waiting; it is cleared once the nested dialog
        // returns.
        EXPECT_TRUE(dialog.Ocupado);
        EXPECT_EQ(nested.grupos()->GetButton(0)->Caption(), "Salsa +$");
        const int before = dialog.ticks();
        for (int i = 0; i < 20; ++i)
            dialog.tick();
        EXPECT_EQ(dialog.ticks(), before) << "the parent does not count";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Aceptado);
        click(d, "cmdCancelar");
        // The click has already set the result, which is passed back as the outcome of the nested
        // dialog.
        return d.result();
    });
    // Accepted with cheese: the rice comes with it.
    dialogs.expectDialog(QStringLiteral("cRVariable"), [&](QDialog& d) {
        auto& nested = static_cast<cRVariable&>(d);
        touch(nested.productos(), "Extra de queso");
        click(d, "cmdAceptar");
        return d.result();
    });
    // Cancelled on the chosen rice: its quantity stays.
    dialogs.expectDialog(QStringLiteral("cRVariable"), [&](QDialog& d) {
        click(d, "cmdCancelar");
        return d.result();
    });

    dialog.tick();
    dialog.tick();
    // The two ticks must have moved the counter, or the restart from 1 checked below would prove
    // nothing.
    ASSERT_GE(dialog.ticks(), 3);
    touch(dialog.productos(), arroz);
    EXPECT_TRUE(rows(dialog).isEmpty());
    EXPECT_FALSE(dialog.Ocupado);
    EXPECT_EQ(dialog.ticks(), 1) << "counts again from 1";
    // Three ticks from 1 stay within the limit of 5. Had the count resumed from 3 or more, they
    // would have reached at least 6 and closed the dialog.
    for (int i = 0; i < 3; ++i)
        dialog.tick();
    EXPECT_TRUE(dialog.isVisible());

    touch(dialog.productos(), arroz);
    ASSERT_EQ(rows(dialog).size(), 1);
    // Touching the rice again asks for its composition again, and cancelling that adds no second
    // unit.
    touch(dialog.productos(), arroz);
    ASSERT_EQ(rows(dialog).size(), 1);
    EXPECT_TRUE(rows(dialog)[0].startsWith("1 X ")) << qPrintable(rows(dialog)[0]);
    EXPECT_TRUE(dialogs.allConsumed());

    click(dialog, "cmdAceptar");
    ASSERT_TRUE(dialog.Aceptado);
    // The cheese is stored under the rice, not beside it, so the line itself holds one addition.
    ASSERT_EQ(line.AdicionalesCol()->Count(), 1);
    const auto rice = line.AdicionalesCol()->Item(1);
    EXPECT_EQ(rice->ImporteBase().Cantidad, 1);
    ASSERT_TRUE(rice->AdicionalesCol());
    ASSERT_EQ(rice->AdicionalesCol()->Count(), 1);
    EXPECT_EQ(rice->AdicionalesCol()->Item(1)->PKProducto, 17);
    EXPECT_EQ(rice->AdicionalesCol()->Item(1)->ImporteBase().PrecioU, money("15"));
}

// Covers two ways of ending without additions: a recipe with nothing to choose is accepted, and an
// expired dialog is treated as not accepted even though a product was chosen.
TEST_F(CompositionDialogDbTest, ARecipeWithoutGroupsAcceptsAtOnceAndTheTimeOutWritesNothing)
{
    cItemAB tacos;
    tacos.PKProducto = 11;
    {
        cRVariable dialog;
        open(dialog, tacos);
        EXPECT_EQ(dialog.grupos()->Rows(), 0);
        // The text shown when there is no group to take limits from; it does not block accepting.
        EXPECT_EQ(label(dialog, "lblLimites"), "Max=99, Min=99");
        click(dialog, "cmdAceptar");
        EXPECT_TRUE(dialog.Aceptado);
        EXPECT_FALSE(tacos.AdicionalesCol() && tacos.AdicionalesCol()->Count() > 0);
    }
    // Set after the first dialog is gone and before the second is constructed, so only the second
    // one runs against it.
    setTimeout("2");
    cRVariable dialog;
    open(dialog, line);
    touch(dialog.productos(), QString::fromUtf8("Guarnición de arroz"));
    // With a limit of 2 the first tick leaves the dialog open and the second closes it.
    dialog.tick();
    EXPECT_TRUE(dialog.isVisible());
    dialog.tick();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Aceptado);
    EXPECT_FALSE(line.AdicionalesCol() && line.AdicionalesCol()->Count() > 0);
}

} // namespace
} // namespace fingerkit::modif
