/*
 * Runs the price dialog for one order line and checks the prices, discounts, total and permissions
 * it works with. The fixture's open() builds the dialog, connects it to a real ComandaPricing and
 * to a scripted permission check, and runs the test's script as the person at the screen. Inside
 * the script the tests read the labels; afterwards they read the result fields of the dialog,
 * which the fixture keeps alive. Permission is asked on cmdAceptar, and a refusal leaves the
 * dialog open so that the script can grant the code and press again.
 */
#include "controls/fingerkit/modif/dlgCambiarPrecio.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/Pricing.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "controls/fingerkit/modif/tests/ModifTesting.h"

#include <gtest/gtest.h>

using testing_support::child;

namespace fingerkit::modif {
namespace {

using testing::money;

QString text(QDialog& d, const char* label)
{
    return child<QLabel>(d, label)->text();
}

// Selects the old content first so the keys replace it, then presses Return to commit the value
// before the labels are read.
void type(QDialog& d, const char* field, const QString& value)
{
    auto* edit = child<QLineEdit>(d, field);
    edit->selectAll();
    QTest::keyClicks(edit, value);
    QTest::keyClick(edit, Qt::Key_Return);
}

void click(QDialog& d, const char* name)
{
    QTest::mouseClick(child<QAbstractButton>(d, name), Qt::LeftButton);
}

// A line of the order priced at 100 (list price 2) with 16 % and 8 % taxes
// on top and 10 % and 5 % on the taxed amount, sold at a centre of level 2.
class CambiarPrecioTest : public testing::TwoDecimalsTest
{
protected:
    // The line is both edited by the dialog and held in the collection the pricing works on, so
    // the total is computed with this line's tax rates.
    void SetUp() override
    {
        TwoDecimalsTest::SetUp();
        pricing.DecimalesDinero = 2;
        pricing.ComandaCol = std::make_shared<cItemABCol>();
        line = std::make_shared<cItemAB>();
        line->Descripcion = QStringLiteral("Filete");
        line->dbImpuesto1 = 0.16;
        line->dbImpuesto2 = 0.08;
        line->dbImpuesto3 = 0.10;
        line->dbImpuesto4 = 0.05;
        tImporteAB base;
        base.Cantidad = 1;
        base.PrecioU = money("100");
        line->setImporteBase(base);
        pricing.ComandaCol->Add(line);
    }
    // Opens the dialog with `script` as the person; the right check records
    // the codes asked and grants those in `granted`.
    void open(const std::function<void(QDialog&)>& script, Currency precioCliente = {})
    {
        // The dialog belongs to the fixture and not to this function, so its result fields can
        // still be read after open() returns.
        dialog = std::make_unique<dlgCambiarPrecio>();
        dialog->CodigoProducto = QStringLiteral("FIL-01");
        dialog->setPreciosLista({money("120"), money("100"), money("90"), money("80"), money("70")});
        dialog->SetObject(line.get(), QStringLiteral("MXN"), 2, precioCliente, line->ImporteBase().PrecioU, 1);
        // The dialog passes the net price and gets the amounts with taxes back. Both callbacks
        // capture the fixture, which outlives the dialog.
        dialog->setPricing([this](Currency net) { return pricing.ImporteVenta(0, 1, net, 1); });
        // When the check is not installed, the dialog runs as it would without a user manager.
        if (useRightCheck)
            dialog->setRightCheck([this](const QString& code, const QString&) {
                asked << code;
                return granted.contains(code);
            });
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgCambiarPrecio"), [&](QDialog& d) {
            script(d);
            // Noted after the script and before the run ends, because only then does it tell
            // whether the script itself closed the dialog.
            stillOpen = d.isVisible();
            return d.result();
        });
        ui::runDialog(*dialog);
    }

    ComandaPricing pricing;
    std::shared_ptr<cItemAB> line;
    std::unique_ptr<dlgCambiarPrecio> dialog;
    bool useRightCheck = true;
    // Looked up on each request, so a script can add a code between two presses of cmdAceptar.
    QStringList granted;
    // Records refused requests too, in the order they were made.
    QStringList asked;
    bool stillOpen = false;
};

// The second discount applies to what the first one leaves: 10 % of 100 is 10, 10 % of the
// remaining 90 is 9, and 81 is left.
TEST_F(CambiarPrecioTest, TwoDiscountsInCascadeNeedTheirRight)
{
    open([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "optPrecio1")->isChecked());
        EXPECT_EQ(text(d, "lblPrecio2"), "90");
        EXPECT_EQ(text(d, "lblDivisa"), "Divisa: MXN");
        type(d, "dxDesc1", "10");
        type(d, "dxDesc2", "10");
        EXPECT_EQ(text(d, "lblDesc1"), "10");
        EXPECT_EQ(text(d, "lblDesc2"), "9");
        EXPECT_EQ(text(d, "lblSubtotal"), "81");
        // 81 + 12.96 + 6.48 + 10.04 + 5.02: all four taxes.
        EXPECT_EQ(text(d, "lblTotal"), "115.5");
        click(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible()) << "a refused right leaves the dialog open";
        EXPECT_EQ(asked, QStringList({"QJ1-20-10-004"}));
        granted << QStringLiteral("QJ1-20-10-004");
        click(d, "cmdAceptar");
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(dialog->Aceptado);
    // The new price is the one before discounts, and each discount is returned as an amount, not
    // as a percentage.
    EXPECT_EQ(dialog->NuevoPrecio, money("100"));
    EXPECT_EQ(dialog->Descuento1, money("10"));
    EXPECT_EQ(dialog->Descuento2, money("9"));
    EXPECT_EQ(dialog->Total, money("115.5"));
}

// The percentage is what is kept: after changing from 100 to 120 the same 10 % is worth 12.
TEST_F(CambiarPrecioTest, DiscountsFollowTheChosenPrice)
{
    granted << QStringLiteral("QJ1-20-10-004");
    open([&](QDialog& d) {
        type(d, "dxDesc1", "10");
        click(d, "optPrecio0");
        EXPECT_EQ(text(d, "lblDesc1"), "12");
        EXPECT_EQ(text(d, "lblSubtotal"), "108");
        click(d, "cmdAceptar");
    });
    EXPECT_EQ(dialog->NuevoPrecio, money("120"));
    EXPECT_EQ(dialog->Descuento1, money("12"));
}

// A decimal comma in the other price and in a discount: one and a half.
TEST_F(CambiarPrecioTest, APriceAndADiscountTypedWithADecimalCommaReadAsDecimals)
{
    // Two codes are needed here, one for a price outside the list and one for a discount.
    granted << QStringLiteral("QJ1-20-10-003") << QStringLiteral("QJ1-20-10-004");
    open([&](QDialog& d) {
        click(d, "optPrecio5");
        type(d, "dxPrecio", "55,5");
        type(d, "dxDesc1", "10,5");
        click(d, "cmdAceptar");
    });
    EXPECT_TRUE(dialog->Aceptado);
    EXPECT_EQ(dialog->NuevoPrecio, money("55.5"));
    // 10.5 % of 55.50 is 5.8275, rounded to the program's decimals.
    EXPECT_GE(dialog->Descuento1, money("5.82"));
    EXPECT_LE(dialog->Descuento1, money("5.83"));
}

// 150 is outside the range and goes back to 0, while 100 is still accepted and brings the total to
// 0.
TEST_F(CambiarPrecioTest, WrongPercentageIsToldAndSetBackToZero)
{
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Valor incorrecto."));
    open([&](QDialog& d) {
        type(d, "dxDesc1", "150");
        EXPECT_EQ(child<QLineEdit>(d, "dxDesc1")->text(), "0");
        EXPECT_EQ(text(d, "lblDesc1"), "0");
        type(d, "dxDesc1", "100");
        EXPECT_EQ(text(d, "lblDesc1"), "100");
        EXPECT_EQ(text(d, "lblTotal"), "0");
        click(d, "cmdCancelar");
    });
    EXPECT_FALSE(dialog->Aceptado);
    // Cancelling asks for no permission, even with a discount entered.
    EXPECT_TRUE(asked.isEmpty());
}

// The value is checked before the permission, so a negative price is turned down without any code
// being asked.
TEST_F(CambiarPrecioTest, TypedPriceNeedsThePriceRightAndANegativeOneIsRefused)
{
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("negativo"));
    open([&](QDialog& d) {
        click(d, "optPrecio5");
        type(d, "dxPrecio", "-5");
        click(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(asked.isEmpty());
        type(d, "dxPrecio", "55.5");
        EXPECT_EQ(text(d, "lblSubtotal"), "55.5");
        click(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        granted << QStringLiteral("QJ1-20-10-003");
        click(d, "cmdAceptar");
    });
    // The same code twice, once refused and once granted. No discount was given, so its code is
    // not asked.
    EXPECT_EQ(asked, QStringList({"QJ1-20-10-003", "QJ1-20-10-003"}));
    EXPECT_TRUE(dialog->Aceptado);
    EXPECT_EQ(dialog->NuevoPrecio, money("55.5"));
}

// A line already marked as modified opens on the free price field, with its stored discount amount
// turned back into a percentage: 19 of 95 is 20 %.
TEST_F(CambiarPrecioTest, LineWithItsOwnPriceOpensOnItAndShowsItsDiscounts)
{
    tImporteAB base = line->ImporteBase();
    base.PrecioU = money("95");
    base.D2 = money("19");
    line->setImporteBase(base);
    line->setModificado(true);
    open([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "optPrecio5")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "dxPrecio")->text(), "95");
        EXPECT_EQ(child<QLineEdit>(d, "dxDesc2")->text(), "20");
        EXPECT_EQ(text(d, "lblDesc2"), "19");
        // Removing the discount also removes the need for its permission, so the line can be
        // accepted with none asked.
        type(d, "dxDesc2", "0");
        click(d, "cmdAceptar");
    });
    EXPECT_TRUE(asked.isEmpty()) << "its own price needs no right";
    EXPECT_TRUE(dialog->Aceptado);
    EXPECT_EQ(dialog->NuevoPrecio, money("95"));
    EXPECT_EQ(dialog->Descuento2, Currency());
}

// With no check installed a discount cannot be accepted, and the dialog can only be left by
// cancelling.
TEST_F(CambiarPrecioTest, WithoutAUserManagerEveryRightIsRefused)
{
    useRightCheck = false;
    open([&](QDialog& d) {
        type(d, "dxDesc1", "5");
        click(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        click(d, "cmdCancelar");
    });
    EXPECT_FALSE(dialog->Aceptado);
}

} // namespace
} // namespace fingerkit::modif

namespace fingerkit::modif {
namespace {

// The customer's 85 is not among the five list prices, so the dialog opens on the free field with
// 85 instead of the line's 95. Unlike the modified line above, this price needs the permission
// even though nobody typed it.
TEST_F(CambiarPrecioTest, CustomerPriceOffTheListNeedsThePriceRight)
{
    tImporteAB base = line->ImporteBase();
    base.PrecioU = money("95");
    line->setImporteBase(base);
    open(
        [&](QDialog& d) {
            EXPECT_TRUE(child<QRadioButton>(d, "optPrecio5")->isChecked());
            EXPECT_EQ(child<QLineEdit>(d, "dxPrecio")->text(), "85");
            click(d, "cmdAceptar");
            EXPECT_TRUE(d.isVisible());
            granted << QStringLiteral("QJ1-20-10-003");
            click(d, "cmdAceptar");
        },
        money("85"));
    EXPECT_EQ(asked, QStringList({"QJ1-20-10-003", "QJ1-20-10-003"}));
    EXPECT_EQ(dialog->NuevoPrecio, money("85"));
}

// When the time runs out the dialog closes without being accepted, as if it had been cancelled.
TEST_F(CambiarPrecioTest, TimeOutClosesAsCancel)
{
    // Has to be stored before open(), which constructs the dialog.
    ASSERT_TRUE(LibraryContext::instance().settings().Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                                          QStringLiteral("dialogtimeout"), QStringLiteral("2")));
    open([&](QDialog& d) {
        auto& self = static_cast<dlgCambiarPrecio&>(d);
        EXPECT_EQ(self.timeoutSeconds(), 2);
        self.tick();
        EXPECT_TRUE(d.isVisible());
        // The first tick left it open; this second one reaches the limit of 2 and closes it from
        // within the script.
        self.tick();
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(dialog->Aceptado);
}

} // namespace
} // namespace fingerkit::modif
