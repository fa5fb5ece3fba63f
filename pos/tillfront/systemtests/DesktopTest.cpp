#include "pos/shared/tests/DesktopPerson.h"
#include "pos/tillfront/systemtests/Till.h"

#include "framework/core/Currency.h"

namespace {

using system_tests::OnDesktop;
using system_tests::TillSystemTest;

// The cashier program on a workstation with a window manager, touched only
// through the X server: the screen in use stays in front and active after
// every touch, and what is typed on the docked keyboard lands in the box
// the cashier touched.
class TillDesktopTest : public OnDesktop<TillSystemTest>
{
protected:
    // The log-in and the cash session typed on the docked keyboard, to the
    // home screen.
    void logInAndOpenTheRegister()
    {
        startOnDesktop(QStringLiteral("Ejemplo/"));
        person.expectInFront(QStringLiteral("frmLogIn"), QStringLiteral("the start"));
        person.touch(QStringLiteral("Text1"), QStringLiteral("frmLogIn"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        person.expectInFront(QStringLiteral("frmLogIn"), QStringLiteral("the user typed on the docked keyboard"));
        EXPECT_EQ(person.textOf(QStringLiteral("Text1"), QStringLiteral("frmLogIn")), QStringLiteral("admin"));
        person.touch(QStringLiteral("Text2"), QStringLiteral("frmLogIn"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        EXPECT_EQ(person.textOf(QStringLiteral("Text2"), QStringLiteral("frmLogIn")), QStringLiteral("admin"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmLogIn"));

        person.expectInFront(QStringLiteral("frmSesionCaja"), QStringLiteral("the log-in"));
        person.touchRow(QStringLiteral("List2"), QStringLiteral("frmSesionCaja"));
        person.touch(QStringLiteral("txtPWD"), QStringLiteral("frmSesionCaja"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        person.expectInFront(QStringLiteral("frmSesionCaja"), QStringLiteral("the password typed on the keyboard"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmSesionCaja"));
        person.expectInFront(QStringLiteral("frmHome"), QStringLiteral("the cash session"));
    }
    qint64 openCuts()
    {
        return person.gui([this] { return count(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE Cerrado = 0")); });
    }
};

TEST_F(TillDesktopTest, TheCashierLogsInOpensTheRegisterAndChargesACounterSaleTypedOnTheDockedKeyboard)
{
    person.run([this] {
        logInAndOpenTheRegister();
        EXPECT_EQ(openCuts(), 1);

        person.touch(QStringLiteral("BtnFastFood"), QStringLiteral("frmHome"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the counter"));
        if (person.waitFor([] { return system_tests::DesktopPerson::shown(QStringLiteral("gOptionsPane")); }, 1500))
            person.touch(QStringLiteral("btnMas"), QStringLiteral("frmFastFood"));
        person.touch(QStringLiteral("btnNueva"), QStringLiteral("frmFastFood"));
        person.touch(QStringLiteral("btnAceptarPred"), QStringLiteral("frmFastFood"));
        person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("a new sale"));
        person.touchCaption(QStringLiteral("Tacos de res"), QStringLiteral("gbProductos"));
        person.touchCaption(QStringLiteral("Refresco de cola"), QStringLiteral("gbProductos"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgComanda"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the order"));
        person.touch(QStringLiteral("btnNota"), QStringLiteral("frmFastFood"));

        // The cash the customer gave, typed on the docked keyboard.
        person.touch(QStringLiteral("txtEfectivo"), QStringLiteral("frmFastFood"));
        person.typeOnKeyboard(QStringLiteral("200"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the cash typed on the keyboard"));
        EXPECT_EQ(person.textOf(QStringLiteral("txtEfectivo"), QStringLiteral("frmFastFood")).remove(QLatin1Char(',')),
                  QStringLiteral("200"));
        person.touch(QStringLiteral("btnOK"), QStringLiteral("frmFastFood"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the charge"));

        // 98.60 + 34.80 paid with 200.
        const bool paid = person.waitFor([this] {
            return count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE StatusFinanciero = 2")) == 1;
        });
        EXPECT_TRUE(paid) << "the sale was not paid";
        EXPECT_EQ(person.gui([this] {
            return Currency::fromVariant(
                scalar(QStringLiteral("SELECT Subtotal + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 FROM Venta "
                                      "WHERE StatusFinanciero = 2")));
        }),
                  Currency::parse(u"133.40").value());
    });
}

} // namespace
