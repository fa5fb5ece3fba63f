/*
 * Drives the cashier program as a person at a workstation would, then checks that the screen in
 * use stays in front, that typed text reaches the box touched and that the database holds the
 * resulting sales. The fixture carries the steps the tests share: the log-in, the opening of the
 * cash session and the way into the table service. Each test hands one script to person.run, where
 * every step builds on the state left by the ones before, so the order of touches matters.
 * Database queries are made inside person.gui or person.waitFor, and new ones belong in the same
 * wrappers.
 */
#include "pos/shared/tests/DesktopPerson.h"
#include "pos/tillfront/systemtests/Till.h"

#include "framework/core/Currency.h"

#include <QAbstractButton>
#include <QApplication>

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
        // With nothing after the slash the program stops at frmLogIn, which this helper needs. The
        // framing test below adds the user and password to the same argument and so begins at
        // frmSesionCaja instead.
        startOnDesktop(QStringLiteral("Ejemplo/"));
        person.expectInFront(QStringLiteral("frmLogIn"), QStringLiteral("the start"));
        person.touch(QStringLiteral("Text1"), QStringLiteral("frmLogIn"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        // Checked again after typing, because touching the keyboard's window could have taken the
        // front from the log-in screen.
        person.expectInFront(QStringLiteral("frmLogIn"), QStringLiteral("the user typed on the docked keyboard"));
        // Being in front does not prove where the letters went; reading the box back does.
        EXPECT_EQ(person.textOf(QStringLiteral("Text1"), QStringLiteral("frmLogIn")), QStringLiteral("admin"));
        person.touch(QStringLiteral("Text2"), QStringLiteral("frmLogIn"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        EXPECT_EQ(person.textOf(QStringLiteral("Text2"), QStringLiteral("frmLogIn")), QStringLiteral("admin"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmLogIn"));

        person.expectInFront(QStringLiteral("frmSesionCaja"), QStringLiteral("the log-in"));
        // No row text is given, unlike the split dialog's touchRow, so this step does not depend
        // on what the list calls its entries.
        person.touchRow(QStringLiteral("List2"), QStringLiteral("frmSesionCaja"));
        person.touch(QStringLiteral("txtPWD"), QStringLiteral("frmSesionCaja"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        person.expectInFront(QStringLiteral("frmSesionCaja"), QStringLiteral("the password typed on the keyboard"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmSesionCaja"));
        // The session password is not read back from its box; reaching the home screen is the
        // proof that it arrived and was accepted.
        person.expectInFront(QStringLiteral("frmHome"), QStringLiteral("the cash session"));
        person.shot(QStringLiteral("home"));
    }
    // The table service touched on the home screen: its screen in front,
    // the options pane it may open with closed.
    void openTheTableService()
    {
        const QString screen = QStringLiteral("frmTableService");
        person.touch(QStringLiteral("btnTableService"), QStringLiteral("frmHome"));
        person.expectInFront(screen, QStringLiteral("the table service"));
        // btnMas both opens and closes the options pane, as the cancellation step of the counter
        // test shows by opening it with the same button. It may therefore be touched only once the
        // pane is seen. The pane may also appear late or not at all, so up to a second and a half
        // is allowed and its absence is no failure.
        if (person.waitFor([] { return system_tests::DesktopPerson::shown(QStringLiteral("gOptionsPane")); }, 1500))
            person.touch(QStringLiteral("btnMas"), screen);
    }
    qint64 openCuts()
    {
        // A cash session in progress is a Corte row with Cerrado = 0, so the expected count is 1
        // once the register has been opened.
        return person.gui([this] { return count(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE Cerrado = 0")); });
    }
};

// The first screen of the program is shown before the window manager has
// framed any window, and the next ones borrow the frame of the maximised
// main window, which differs from theirs: once the window manager tells
// each its own frame, each covers the screen down to the docked keyboard,
// leaving no band of the main window above it and nothing of itself under
// the keyboard. On a loaded machine the window manager may take its time.
TEST_F(TillDesktopTest, EveryScreenCoversTheScreenDownToTheDockedKeyboardOnceTheWindowManagerFramesIt)
{
    person.run([this] {
        // Milliseconds, so each screen gets up to half a minute to reach its final frame. The
        // limit is set per call, not for the whole test.
        constexpr int kPatience = 30000;
        // Filled by coversWorkArea and streamed into the failure text. The check runs before the
        // message is built, so the text belongs to the screen just measured, although one variable
        // serves all three.
        QString off;
        startOnDesktop(QStringLiteral("Ejemplo/admin/admin"));
        person.expectInFront(QStringLiteral("frmSesionCaja"), QStringLiteral("the start"));
        // This check has to come before any touch: it is about the first window shown, which has
        // no earlier frame to go by.
        EXPECT_TRUE(person.coversWorkArea(QStringLiteral("frmSesionCaja"), kPatience, &off))
            << "the first screen: " << off.toStdString();
        person.shot(QStringLiteral("sesion-caja"));
        person.touchRow(QStringLiteral("List2"), QStringLiteral("frmSesionCaja"));
        person.touch(QStringLiteral("txtPWD"), QStringLiteral("frmSesionCaja"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmSesionCaja"));
        person.expectInFront(QStringLiteral("frmHome"), QStringLiteral("the cash session"));
        EXPECT_TRUE(person.coversWorkArea(QStringLiteral("frmHome"), kPatience, &off))
            << "the home screen: " << off.toStdString();
        person.shot(QStringLiteral("home"));
        person.touch(QStringLiteral("BtnFastFood"), QStringLiteral("frmHome"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the counter"));
        // The third screen is opened from the home screen, so it covers the case of a window that
        // starts with the main window's frame.
        EXPECT_TRUE(person.coversWorkArea(QStringLiteral("frmFastFood"), kPatience, &off))
            << "the counter: " << off.toStdString();
        person.shot(QStringLiteral("mostrador"));
    });
}

// One sale followed from the log-in to its cancellation. Several queries below find it only by
// StatusFinanciero = 2, which works because the test pays a single sale and starts with none paid.
TEST_F(TillDesktopTest, TheCashierLogsInOpensTheRegisterAndChargesACounterSaleTypedOnTheDockedKeyboard)
{
    person.run([this] {
        logInAndOpenTheRegister();
        // Confirms that the touches really opened one session, before anything is sold in it.
        EXPECT_EQ(openCuts(), 1);

        person.touch(QStringLiteral("BtnFastFood"), QStringLiteral("frmHome"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the counter"));
        // The counter may open with its options pane over the buttons needed next; it is closed
        // only if it shows, since btnMas would otherwise open it.
        if (person.waitFor([] { return system_tests::DesktopPerson::shown(QStringLiteral("gOptionsPane")); }, 1500))
            person.touch(QStringLiteral("btnMas"), QStringLiteral("frmFastFood"));
        person.touch(QStringLiteral("btnNueva"), QStringLiteral("frmFastFood"));
        person.touch(QStringLiteral("btnAceptarPred"), QStringLiteral("frmFastFood"));
        person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("a new sale"));
        // Products are touched by the caption on their button within gbProductos, so these names
        // must match the sample data exactly.
        person.touchCaption(QStringLiteral("Tacos de res"), QStringLiteral("gbProductos"));
        person.touchCaption(QStringLiteral("Refresco de cola"), QStringLiteral("gbProductos"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgComanda"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the order"));
        person.touch(QStringLiteral("btnNota"), QStringLiteral("frmFastFood"));

        // The cash the customer gave, typed on the docked keyboard.
        person.touch(QStringLiteral("txtEfectivo"), QStringLiteral("frmFastFood"));
        person.typeOnKeyboard(QStringLiteral("200"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the cash typed on the keyboard"));
        person.shot(QStringLiteral("cobro"));
        // Commas are dropped so that digit grouping in the box cannot fail the comparison. Added
        // decimals still would: "200.00" is not equal to "200".
        EXPECT_EQ(person.textOf(QStringLiteral("txtEfectivo"), QStringLiteral("frmFastFood")).remove(QLatin1Char(',')),
                  QStringLiteral("200"));
        person.touch(QStringLiteral("btnOK"), QStringLiteral("frmFastFood"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the charge"));

        // 98.60 + 34.80 paid with 200.
        const bool paid = person.waitFor([this] {
            // The touch on btnOK may return before the sale is stored, so the row is polled for.
            // Exactly one paid sale is required; a second one would fail as well.
            return count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE StatusFinanciero = 2")) == 1;
        });
        EXPECT_TRUE(paid) << "the sale was not paid";
        // The total is rebuilt from its stored parts: a subtotal of 115.00 (85.00 + 30.00) plus 16
        // % tax, 18.40, gives 133.40. It is compared as Currency, not as floating point, so the
        // match is exact.
        EXPECT_EQ(person.gui([this] {
            return Currency::fromVariant(
                scalar(QStringLiteral("SELECT Subtotal + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 FROM Venta "
                                      "WHERE StatusFinanciero = 2")));
        }),
                  Currency::parse(u"133.40").value());

        // The ticket cancelled from the options: its reference typed on the
        // docked keyboard into the search, which lies above it.
        const QString reference = person.gui(
            [this] { return scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE StatusFinanciero = 2")).toString(); });
        // Here btnMas opens the pane, which was left closed at the start of the sale. The
        // reference was read beforehand, while the sale could still be found by its paid status.
        person.touch(QStringLiteral("btnMas"), QStringLiteral("frmFastFood"));
        person.touchCaption(QStringLiteral("Cancelaciones"), QStringLiteral("gOptionsPane"));
        person.expectInFront(QStringLiteral("frmBuscarTicket"), QStringLiteral("the cancellation command"));
        person.touch(QStringLiteral("Text1"), QStringLiteral("frmBuscarTicket"));
        person.typeOnKeyboard(reference);
        person.shot(QStringLiteral("buscar-ticket"));
        // The whole reference must have arrived, since the search that follows depends on it to
        // find this sale.
        EXPECT_EQ(person.textOf(QStringLiteral("Text1"), QStringLiteral("frmBuscarTicket")), reference);
        person.touch(QStringLiteral("btnBuscar"), QStringLiteral("frmBuscarTicket"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmBuscarTicket"));
        person.expectInFront(QStringLiteral("dlgCancelar"), QStringLiteral("the ticket chosen"));
        person.touch(QStringLiteral("btn0"), QStringLiteral("dlgCancelar"));
        // The question box is not looked up by an object name as the other screens are, so a
        // function finds its button by caption instead of by form and name.
        person.touch(
            [] {
                // With no modal box open yet the loop runs over an empty list and the function
                // gives null.
                QWidget* box = QApplication::activeModalWidget();
                // An ampersand in a button's text marks its shortcut letter, so "&Sí" and "Sí"
                // must both match. Hidden buttons are skipped because they cannot be touched.
                for (QAbstractButton* b : box ? box->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
                    if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QStringLiteral("Sí"))
                        return static_cast<QWidget*>(b);
                // The casts give both returns the type QWidget*; without them the lambda's return
                // type could not be deduced.
                return static_cast<QWidget*>(nullptr);
            },
            QStringLiteral("\"Sí\" of the question"));
        person.expectInFront(QStringLiteral("frmFastFood"), QStringLiteral("the cancellation"));
        // The row is looked up by its reference this time, not by its paid status, so the check
        // does not rely on what the cancellation does to StatusFinanciero. A StatusAdministrativo
        // of 99 is what counts as cancelled here.
        EXPECT_TRUE(person.waitFor([this, reference] {
            return count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Referencia = ?"), {reference}) == 99;
        })) << "the ticket was not cancelled";
    });
}

// A table charged by touch under the window manager: the table screen with
// its payment panel, and the invoicing panel's new-customer page, pass the
// screen registry's check as the window manager frames the screen; the
// cash typed on the docked keyboard charges the account.
TEST_F(TillDesktopTest, ATableIsChargedByTouchAndItsPaymentAndCustomerPanelsFitTheFramedScreen)
{
    const QString screen = QStringLiteral("frmTableService");
    person.run([&] {
        logInAndOpenTheRegister();
        openTheTableService();
        // Two tables are opened so that the charge is made with another account still on the
        // screen. S4 comes last and is the one left selected for it.
        for (const char* table : {"S3", "S4"}) {
            person.touch(QStringLiteral("BtnAbrirMesa"), screen);
            person.touch(QStringLiteral("cmbMesa"), screen);
            person.typeOnKeyboard(QString::fromLatin1(table));
            person.touch(QStringLiteral("btnOK"), screen);
            // The order dialog opens over the table screen, so it must be in front before the
            // product is touched.
            person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("the opening of %1").arg(table));
            person.touchCaption(QStringLiteral("Cerveza"), QStringLiteral("gbProductos"));
            person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgComanda"));
            person.expectInFront(screen, QStringLiteral("the order of %1").arg(table));
        }
        // The part after the colon names the state the screen is in, so each of these checks must
        // run while that panel is showing: the account here, then the new customer, then the
        // payment.
        expectFits(screen, QStringLiteral("tillfront"), QStringLiteral("frmTableService:cuenta"));

        // The invoicing panel's new customer, looked at and left.
        person.touch(QStringLiteral("btnFacturar"), screen);
        person.touch(QStringLiteral("btnNuevoCliente"), screen);
        expectFits(screen, QStringLiteral("tillfront"), QStringLiteral("frmTableService:cliente-nuevo"));
        person.shot(QStringLiteral("cliente-nuevo"));
        // Looks for a button inside one panel, because a name alone is ambiguous on this screen:
        // btnOK accepts the table's opening and also the payment in ctrCobro. It returns a
        // function, not a widget, so the search happens when the touch needs it, and it gives null
        // while the panel or the button is hidden.
        const auto inPanel = [](const char* panel, const char* name) {
            return [panel, name]() -> QWidget* {
                QWidget* shown = system_tests::DesktopPerson::shown(QString::fromLatin1(panel));
                QWidget* w = shown ? shown->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
                return w && w->isVisible() ? w : nullptr;
            };
        };
        person.touch(inPanel("ctrB", "btnCancel"), QStringLiteral("the customer page's Cancelar"));
        // Leaving the customer page may or may not bring the invoicing panel back. Its cancel
        // button is touched only if it shows within the wait, so both outcomes lead on to the
        // payment.
        if (person.waitFor([&] { return inPanel("ctrCobro", "btnFacCancel")() != nullptr; }, 1500))
            person.touch(inPanel("ctrCobro", "btnFacCancel"), QStringLiteral("the invoicing's Cancelar"));

        // S4, the account selected, charged in cash.
        const qint64 sale = person.gui(
            [this] { return count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S4'")); });
        // The highest key is the newest account of S4. Without one the script ends here, because
        // ASSERT_GT returns from the lambda and the later steps would have no account to check.
        ASSERT_GT(sale, 0);
        person.touch(QStringLiteral("BtnCobrar"), screen);
        expectFits(screen, QStringLiteral("tillfront"), QStringLiteral("frmTableService:cobro"));
        person.touch(QStringLiteral("txtEfectivo"), screen);
        // One beer is 45.00 before tax, or 52.20 with 16 %, so 100 covers the account.
        person.typeOnKeyboard(QStringLiteral("100"));
        person.expectInFront(screen, QStringLiteral("the cash typed on the keyboard"));
        person.touch(inPanel("ctrCobro", "btnOK"), QStringLiteral("the payment's Aceptar"));
        person.shot(QStringLiteral("cobrada"));
        // The charge is read by the key kept above, so the open account of S3 cannot satisfy it.
        const bool charged = person.waitFor([&] {
            return count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}) == 2;
        });
        EXPECT_TRUE(charged) << "the account of S4 was not charged";
    });
}

// One account of S2 carried through every step. The amounts expected later follow from the order
// placed here, so changing a product, the discount or the sequence changes them too.
TEST_F(TillDesktopTest, ATableIsOpenedWithItsGuestsOrderedWithANoteDiscountedAndTippedByTouchAlone)
{
    const QString screen = QStringLiteral("frmTableService");
    person.run([&] {
        logInAndOpenTheRegister();
        openTheTableService();

        // The table and its guests typed on the docked keyboard.
        person.touch(QStringLiteral("BtnAbrirMesa"), screen);
        person.touch(QStringLiteral("cmbMesa"), screen);
        person.typeOnKeyboard(QStringLiteral("S2"));
        // The keyboard types into the box touched last, so each value needs its own touch first;
        // without this one the 4 would follow S2 into the table's box.
        person.touch(QStringLiteral("txtPersonas"), screen);
        person.typeOnKeyboard(QStringLiteral("4"));
        person.expectInFront(screen, QStringLiteral("the guests typed on the keyboard"));
        person.shot(QStringLiteral("abrir-mesa"));
        EXPECT_EQ(person.textOf(QStringLiteral("txtPersonas"), screen), QStringLiteral("4"));
        person.touch(QStringLiteral("btnOK"), screen);

        // The order, with a general note typed on the docked keyboard.
        person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("the table's opening"));
        // Touching a product twice orders two of it. The subtotal is 85.00 + 85.00 + 45.00 =
        // 215.00, the base for the discount and the tip below.
        for (const char* product : {"Tacos de res", "Tacos de res", "Cerveza"})
            person.touchCaption(QString::fromUtf8(product), QStringLiteral("gbProductos"));
        person.touch(QStringLiteral("KewlButtons4"), QStringLiteral("dlgComanda"));
        person.touch(QStringLiteral("txtNotasGenerales"), QStringLiteral("dlgComanda"));
        person.typeOnKeyboard(QStringLiteral("SIN CEBOLLA"));
        person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("the note typed on the keyboard"));
        EXPECT_EQ(person.textOf(QStringLiteral("txtNotasGenerales"), QStringLiteral("dlgComanda")),
                  QStringLiteral("SIN CEBOLLA"));
        person.touch(QStringLiteral("BtnNotasOK"), QStringLiteral("dlgComanda"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgComanda"));
        person.expectInFront(screen, QStringLiteral("the order"));
        // The key is taken before the split adds a second account to the table, so the later reads
        // stay on this sale.
        const qint64 sale = person.gui(
            [this] { return count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S2'")); });
        ASSERT_GT(sale, 0);
        EXPECT_EQ(person.gui([&] { return count(QStringLiteral("SELECT TlvnPersonas FROM Venta WHERE Sys_PK = ?"), {sale}); }),
                  4);

        // 10 % off and a tip of 10 %, each typed on the docked keyboard.
        person.touchCaption(QStringLiteral("S2"), QStringLiteral("Flp"));
        person.touch(QStringLiteral("btnDescuentos"), screen);
        person.touch(QStringLiteral("txtP1"), screen);
        person.typeOnKeyboard(QStringLiteral("10"));
        person.expectInFront(screen, QStringLiteral("the discount typed on the keyboard"));
        EXPECT_EQ(person.textOf(QStringLiteral("txtP1"), screen), QStringLiteral("10"));
        person.touch(QStringLiteral("btnDescOK"), screen);
        person.touch(QStringLiteral("btnPropina"), screen);
        person.touch(QStringLiteral("txtPProp"), screen);
        person.typeOnKeyboard(QStringLiteral("10"));
        person.expectInFront(screen, QStringLiteral("the tip typed on the keyboard"));
        person.touch(QStringLiteral("btnPDI"), screen);
        // Reads an amount of this sale as Currency. The expression is pasted into the SQL text,
        // because column names cannot be bound, while the key is bound as a parameter.
        const auto stored = [&](const char* expression) {
            return person.gui([&] {
                return Currency::fromVariant(scalar(
                    QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(expression)), {sale}));
            });
        };
        // 10 % of the subtotal before tax: 215.00 gives 21.50.
        EXPECT_EQ(stored("Descuento1 + Descuento2"), Currency::parse(u"21.50").value());
        // The tip is taken after the discount and with tax: 215.00 - 21.50 = 193.50, plus 16 % is
        // 224.46, and 10 % of that is 22.446, rounded to 22.45. Entering the tip before the
        // discount would start from another total.
        EXPECT_EQ(stored("ImporteAdicional"), Currency::parse(u"22.45").value());

        // The free-note dialog over the screen, closed: the screen is in
        // front again.
        person.touch(QStringLiteral("btnNotasLibres"), screen);
        person.expectInFront(QStringLiteral("dlgNotasLibres"), QStringLiteral("the free notes"));
        person.touch(QStringLiteral("btnCancelar"), QStringLiteral("dlgNotasLibres"));
        person.expectInFront(screen, QStringLiteral("the free notes closed"));

        // The account split in two, the beer to the second; touching the
        // table then asks which account, and the screen is in front again.
        person.touch(QStringLiteral("btnDividir"), screen);
        person.expectInFront(QStringLiteral("dlgSplit"), QStringLiteral("the split"));
        // The first accept keeps the number of parts the dialog offers; only after it are the
        // products moved between accounts.
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgSplit"));
        person.shot(QStringLiteral("dlgSplit"));
        // The row is chosen by its text, since the tacos are in the same list and a bare touchRow
        // would not say which product moves.
        person.touchRow(QStringLiteral("lvwfrom"), QStringLiteral("dlgSplit"), QStringLiteral("Cerveza"));
        person.touch(QStringLiteral("btn(1)"), QStringLiteral("dlgSplit"));
        person.touch(QStringLiteral("btnOK"), QStringLiteral("dlgSplit"));
        person.expectInFront(screen, QStringLiteral("the split accepted"));
        // The floor still shows one S2 after the split, so the touch cannot pick an account by
        // itself and dlgSelCuenta has to ask.
        person.touchCaption(QStringLiteral("S2"), QStringLiteral("Flp"));
        person.expectInFront(QStringLiteral("dlgSelCuenta"), QStringLiteral("the split table touched"));
        person.touchRow(QStringLiteral("lst"), QStringLiteral("dlgSelCuenta"));
        person.touch(QStringLiteral("cmdOk"), QStringLiteral("dlgSelCuenta"));
        person.expectInFront(screen, QStringLiteral("the sub-account chosen"));
        person.shot(QStringLiteral("cuenta-elegida"));
        // The pattern takes in accounts whose table name merely begins with S2, as the parts of a
        // split may. It would also match a table such as S20, so it holds only while this test
        // opens no other table of that kind.
        EXPECT_EQ(person.gui([this] {
            return count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa LIKE 'S2%' AND StatusAdministrativo IN (1, 2)"));
        }),
                  2);
    });
}

} // namespace
