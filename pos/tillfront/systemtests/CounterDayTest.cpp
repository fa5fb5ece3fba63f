/*
 * Drives counter sales and the options pane through the till's widgets and checks what comes of
 * them on screen, in the database, on the printed documents and on the pole display. Each test
 * opens a cash session first, then taps its way as a cashier would. A dialog handler or an
 * expected message is registered before the tap that brings it up, because the answer has to be
 * ready at that moment. Tests that kill the program look their widgets up again after the restart,
 * since pointers from the earlier run no longer count.
 */
#include "pos/tillfront/systemtests/Till.h"

#include "framework/core/Currency.h"
#include "framework/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include <functional>

namespace {

using system_tests::TillSystemTest;

// The sample's catalogue prices with their 16 % tax.
const Currency Tacos = Currency::parse(u"98.60").value();
// A net price plus the tax: 30.00 × 1.16 = 34.80, and the quesadilla below is 45.00 × 1.16 =
// 52.20. These constants are built during static initialisation, so a literal that doesn't parse
// makes value() throw before a test can report it.
const Currency Refresco = Currency::parse(u"34.80").value();
const Currency Quesadilla = Currency::parse(u"52.20").value();

class CounterSystemTest : public TillSystemTest
{
protected:
    // From the home screen to an order for the sample's default customer.
    void newCounterSale()
    {
        // ASSERT_TRUE at the end leaves only this helper, not the test that called it. A missing
        // order dialog is recorded as a failure here, and the test still goes on to its next step.
        tap("btnNueva", openCounter());
        tap("btnAceptarPred");
        ASSERT_TRUE(find("dlgComanda"));
    }
    // Reads an amount as a widget shows it. Text that doesn't parse becomes -999999, an amount no
    // test expects, so the comparison fails and prints it instead of value() throwing in the
    // middle of a test.
    static Currency money(const QString& text)
    {
        return Currency::parse(text.trimmed()).value_or(Currency::fromUnits(-999999));
    }
    // The highest key stands for the newest sale, so this must be read before another sale is
    // begun. Here count() fetches a single integer, a key and not a number of rows.
    qint64 lastSale() { return count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta")); }
};

TEST_F(CounterSystemTest, ACounterSaleAtCatalogPricesPaidInCashShowsTheChangeAndPrintsItsTicket)
{
    openCashSession();
    newCounterSale();
    // One of each product, so the total is 98.60 + 34.80 + 52.20 = 185.60. The amounts written out
    // further down, on the change label and on the ticket, depend on exactly this order.
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola"), QStringLiteral("Quesadilla")});
    snap(QStringLiteral("cobro"));
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro");
    ASSERT_TRUE(charge);
    const Currency total = Tacos + Refresco + Quesadilla;
    // The label is searched for inside the charge panel, because the order panel has a lblTotal of
    // its own.
    EXPECT_EQ(money(find<QLabel>("lblTotal", charge)->text()), total);

    // The cashier touches the cash box and types what the customer gave.
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    tap(cash);
    type(cash, QStringLiteral("200"));
    // The change must follow the typing before anything is confirmed: 200.00 - 185.60 = 14.40.
    EXPECT_EQ(money(find<QLabel>("lblCambio", charge)->text()), Currency::fromUnits(200) - total);
    tap("btnOK", charge);
    snap(QStringLiteral("pagado"));
    // The change stays shown for the cashier after the charge.
    auto* change = find<QLabel>("lblCambioCobro");
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->text().contains(QStringLiteral("$ 14.40"))) << change->text().toStdString();

    const qint64 sale = lastSale();
    // StatusFinanciero is 2 once a sale has been charged; the tests below find it at 0 while the
    // charge is still refused.
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // The stored parts must add up to the total on screen, here 160.00 net plus 25.60 tax.
    // Comparing the sum leaves open which of the four tax columns holds the tax.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral(
                  "SELECT Subtotal + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 - Descuento1 - Descuento2 "
                  "FROM Venta WHERE Sys_PK = ?"),
                                           {sale})),
              total);
    // No line may have been stored without a price. A zero price marks a gift line in the
    // promotion test below, and this order earns none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Precio <= 0"), {sale}),
              0);
    // The kitchen got its order, the customer a ticket with every product
    // and what was paid.
    const QStringList documents = printed();
    // Asserted and not just expected, because first() on the next line needs a list that isn't
    // empty. On failure the message carries every printed document, which shows what came out
    // instead.
    ASSERT_EQ(documents.filter(QStringLiteral("TICKET")).size(), 1) << documents.join(QStringLiteral("----\n")).toStdString();
    const QString ticket = documents.filter(QStringLiteral("TICKET")).first();
    for (const char* text : {"Referencia: T-1", "Tacos de res", "Refresco de cola", "Quesadilla", "$ 185.60",
                             "$ 200.00", "$ 14.40"})
        EXPECT_TRUE(ticket.contains(QString::fromUtf8(text))) << text << " in\n" << ticket.toStdString();
    const QStringList kitchen = documents.filter(QStringLiteral("Centro: Cocina"));
    ASSERT_EQ(kitchen.size(), 1);
    EXPECT_TRUE(kitchen.first().contains(QStringLiteral("1 Tacos de res")));

    // The ticket search of the options finds the counter ticket, which no
    // waiter served.
    tap("btnMas", find("frmFastFood"));
    // The handler returns an int, so ASSERT macros, which return nothing, can't be used in it.
    // That is why the grid is checked for null by hand before its row is read.
    dialogs.expectDialog(QStringLiteral("dlgBrwTicket"), [this](QDialog& d) {
        tap("cmdBuscar", &d);
        auto* grid = find<widgets::DataGrid>("dxGrid", &d);
        EXPECT_EQ(grid ? grid->rowCount() : 0, 1);
        if (grid && grid->rowCount() == 1) {
            // The column is looked up by its name, so the check doesn't depend on where the grid
            // places it.
            EXPECT_EQ(grid->model()->text(0, grid->model()->column(QStringLiteral("Referencia"))), QStringLiteral("T-1"));
        }
        // No button is tapped to close the search. The handler gives Rejected as the result
        // itself, where the other handlers tap a button and return what the dialog then holds.
        return int(QDialog::Rejected);
    });
    tapCaption(QStringLiteral("Buscar ticket"), find("gOptionsPane"));
}

TEST_F(CounterSystemTest, EveryOptionIsATouchAwayAndTheFloatBelongsToTheOpenCut)
{
    openCashSession();
    // The key of the one cut still open, which both cash movements below must carry. Were there
    // none, those checks would have nothing to compare with, hence the assertion that follows.
    const qint64 cut = count(QStringLiteral("SELECT Sys_PK FROM Corte WHERE Cerrado = 0"));
    ASSERT_GT(cut, 0);
    // Registers the answer for the next cash document and returns at once; the handler runs later,
    // when the tap opens the dialog. The amount is captured as a pointer, which holds because the
    // callers pass string literals. Call it once before each tap on Ingresos or Retiros.
    const auto cashDocument = [this](const char* amount) {
        dialogs.expectDialog(QStringLiteral("dlgDocumentoCaja"), [this, amount](QDialog& d) {
            type("txtImporte", QString::fromLatin1(amount), &d);
            tap("cmdAceptar", &d);
            return d.result();
        });
    };

    // From the home screen: the opening float.
    tap("btnMas", find("frmHome"));
    QWidget* pane = find("gOptionsPane");
    ASSERT_TRUE(pane);
    snap(QStringLiteral("opciones-inicio"));
    cashDocument("500");
    tapCaption(QStringLiteral("Ingresos"), pane);
    EXPECT_FALSE(pane->isVisible());

    // From the counter: a withdrawal. The pane stands over the counter.
    tap("BtnFastFood");
    QWidget* counter = find("frmFastFood");
    ASSERT_TRUE(counter);
    // The test accepts the pane either way after the change of screen: already open over the
    // counter, or opened from the counter's own button. A tap on that button while the pane is
    // open is avoided.
    if (!pane->isVisible())
        tap("btnMas", counter);
    ASSERT_TRUE(pane->isVisible());
    // geometry() is given in the coordinates of a widget's parent, so the comparison has meaning
    // only while the counter and the pane share the same parent.
    EXPECT_TRUE(counter->geometry().contains(pane->geometry())) << "the pane lies outside the counter";
    snap(QStringLiteral("opciones-mostrador"));
    cashDocument("120.50");
    tapCaption(QStringLiteral("Retiros"), pane);

    // Ingreso tells the two directions apart: 1 for the float of 500 and 0 for the withdrawal of
    // 120.50. The amount is stored positive in both rows, so the sign can't be used to tell them
    // apart.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE ICorte = ? AND Ingreso = 1 AND Efectivo = 500"),
                    {cut}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE ICorte = ? AND Ingreso = 0 AND Efectivo = 120.5"),
                    {cut}),
              1);
    // Catches a movement written without a cut, which the two counts above would pass over if it
    // came in addition to the right rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE ICorte IS NULL")), 0);
}

TEST_F(CounterSystemTest, AnOrderConfirmedBeforeTheProgramIsKilledIsFoundAndChargedAfterTheRestart)
{
    openCashSession();
    newCounterSale();
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Quesadilla")});
    // The key is read before the kill, so the checks after the restart can prove that the very
    // same sale was found and charged, not a new one.
    const qint64 sale = lastSale();
    ASSERT_GT(sale, 0);
    killProgram();

    // The same cashier starts the program again and identifies.
    openCashSession();
    // Both order lines must have reached the database before the kill. This is checked before the
    // counter is opened, so nothing done there can have written them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 2);
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    // The counter opens on its open sales.
    if (!shown("lstAbiertas", counter))
        tap("btnAbiertas", counter);
    QWidget* list = find("lstAbiertas", counter);
    ASSERT_TRUE(list);
    snap(QStringLiteral("abiertas"));
    auto* view = qobject_cast<QAbstractItemView*>(list);
    ASSERT_TRUE(view);
    // With exactly one open sale, row 0 tapped next can only be the one left behind by the kill.
    ASSERT_EQ(view->model()->rowCount(), 1);
    tapRow(view, 0);
    tap("btnCobrarAbierta", counter);
    tap("btnNota", find("picFormaCobro", counter));
    QWidget* charge = find("ctrCobro");
    ASSERT_TRUE(charge);
    EXPECT_EQ(money(find<QLabel>("lblTotal", charge)->text()), Tacos + Quesadilla);
    // No cash is typed here. The amount the panel proposes is accepted as it stands, and it has to
    // cover the 98.60 + 52.20 = 150.80 for the sale to reach status 2.
    tap("btnOK", charge);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
}

TEST_F(CounterSystemTest, ACardPaymentKeepsItsFormAndReference)
{
    openCashSession();
    newCounterSale();
    orderProducts({QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro");
    ASSERT_TRUE(charge);
    tap("btnOtro", charge);
    QWidget* other = find("eOF", charge);
    ASSERT_TRUE(other);
    // Without a form chosen the cashier is told so.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione la forma de pago."));
    // The first tap comes before a form is chosen and must only bring up the message. The panel
    // has to stay usable, since the form, the reference and the second tap go into the same one.
    tap("btnOtroOK", other);
    tap("optTarjeta", other);
    type("txtRefOtra", QStringLiteral("4321"), other);
    tap("btnOtroOK", other);
    snap(QStringLiteral("tarjeta"));

    const qint64 sale = lastSale();
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // The sale points to its cash movement through IMovCaja. The key must be above 0 before the
    // payment details are searched by it.
    const qint64 movement = count(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {sale});
    ASSERT_GT(movement, 0);
    // A default-built Currency is zero: a payment by card must not be counted as cash in the
    // drawer.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Efectivo FROM MovCaja WHERE Sys_PK = ?"), {movement})),
              Currency());
    // The reference may be kept as a card detail or as another form of payment, and the test
    // accepts either table. The sum must be 1, so a reference stored in both places, or in
    // neither, fails.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DetalleTarjetas WHERE FK_MovCaja_Tarjetas = ? "
                                   "AND Referencia LIKE '%4321'"),
                    {movement})
                  + count(QStringLiteral("SELECT COUNT(*) FROM DetalleOtrasFormas WHERE FK_MovCaja_OtrasFormas = ? "
                                         "AND (Texto1 LIKE '%4321%' OR Texto2 LIKE '%4321%')"),
                          {movement}),
              1);
    EXPECT_EQ(printed().filter(QStringLiteral("TICKET")).size(), 1);
}

// A card that pays the whole in the panel's card box: the cash proposed
// goes to 0, no change is shown or printed, and the ticket's payment lines
// are what the cash movement holds.
TEST_F(CounterSystemTest, ACardPayingTheWholeInTheCardBoxLeavesNoCashNoChangeOnScreenPaperOrInTheDrawer)
{
    openCashSession();
    newCounterSale();
    orderProducts({QStringLiteral("Refresco de cola"), QStringLiteral("Refresco de cola"),
                   QStringLiteral("Refresco de cola"), QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro");
    ASSERT_TRUE(charge);
    // 4 × 34.80 = 139.20, the same amount that is typed into the card box below. Change one and
    // the other must follow, or the card no longer pays the whole.
    const Currency total = 4 * Refresco;
    auto* card = find<QLineEdit>("txtT1", charge);
    ASSERT_TRUE(card) << "the sample offers a card in the panel";
    tap(card);
    type(card, QStringLiteral("139.20"));
    // If the proposed cash stayed beside the card, 278.40 would be given for 139.20 and the change
    // would show 139.20. Zero in both boxes proves that the card took the place of the cash.
    EXPECT_EQ(money(find<QLabel>("lblCambio", charge)->text()), Currency());
    EXPECT_EQ(money(find<QLineEdit>("txtEfectivo", charge)->text()), Currency());
    auto* number = find<QLineEdit>("txtRefT1", charge);
    tap(number);
    type(number, QStringLiteral("4321"));
    tap("btnOK", charge);

    const qint64 sale = lastSale();
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // The column name goes in through arg(), because SQL placeholders bind values and not names.
    // The question mark stays in the text for the sale's key.
    const QString movement = QStringLiteral("SELECT %1 FROM MovCaja WHERE Sys_PK = (SELECT IMovCaja FROM Venta "
                                            "WHERE Sys_PK = ?)");
    EXPECT_EQ(Currency::fromVariant(scalar(movement.arg(QStringLiteral("Efectivo")), {sale})), Currency());
    EXPECT_EQ(Currency::fromVariant(scalar(movement.arg(QStringLiteral("Tarjetas")), {sale})), total);
    // The change label may be missing altogether after a card payment. Only if it is shown must it
    // read zero.
    if (auto* change = shown<QLabel>("lblCambioCobro")) {
        EXPECT_TRUE(change->text().contains(QStringLiteral("$ 0.00"))) << change->text().toStdString();
    }
    const QStringList tickets = printed().filter(QStringLiteral("TICKET"));
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_EQ(printedAmount(tickets.first(), QStringLiteral("Tarjetas")), total) << tickets.first().toStdString();
    // The ticket must leave both lines out, not print them with a zero amount.
    for (const char* line : {"Efectivo", "Cambio"})
        EXPECT_FALSE(tickets.first().contains(QString::fromLatin1(line))) << line << " in\n"
                                                                         << tickets.first().toStdString();
}

TEST_F(CounterSystemTest, CashFarAboveTheTotalIsQuestionedBeforeTheChargeAndNoGoesBackToTheCashBox)
{
    openCashSession();
    newCounterSale();
    orderProducts({QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro");
    ASSERT_TRUE(charge);
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    // A slip of the finger: a hundred thousand for a hundred.
    tap(cash);
    type(cash, QStringLiteral("100000"));
    // The question also names the total, as the check of 34.80 below shows, so the text given here
    // is only a part of the message.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Es correcto el importe?"));
    tap("btnOK", charge);
    const qint64 sale = lastSale();
    // Answering No must leave the sale uncharged. The status is read before the second attempt,
    // which would hide a charge made too early.
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 0);
    ASSERT_TRUE(shown("ctrCobro")) << "No goes back to the cash box";
    EXPECT_TRUE(messages.texts().last().contains(QStringLiteral("34.80"))) << messages.texts().last().toStdString();

    // Typed again, the amount replaces what was there.
    cash->selectAll();
    type(cash, QStringLiteral("50"));
    // 50.00 - 34.80 = 15.20. Without selectAll() the new digits would be added to the 100000 still
    // in the box.
    EXPECT_EQ(money(find<QLabel>("lblCambio", charge)->text()), Currency::parse(u"15.20").value());
    tap("btnOK", charge);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // The cash movement holds what stays in the drawer, 34.80, and not the 50.00 handed over.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral(
                  "SELECT Efectivo FROM MovCaja WHERE Sys_PK = (SELECT IMovCaja FROM Venta WHERE Sys_PK = ?)"),
                                           {sale})),
              Refresco);
}

TEST_F(CounterSystemTest, TheHelpOfTheOptionsOpensAfterLogIn)
{
    openCashSession();
    tap("btnMas", find("frmHome"));
    tapCaption(QStringLiteral("Ayuda"), find("gOptionsPane"));
    auto* help = find<QTextBrowser>("frmAyuda");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Tolvena: punto de venta"))) << help->toPlainText().toStdString();
    snap(QStringLiteral("ayuda"));
}

TEST_F(CounterSystemTest, WithThePoleDisplayOnTheProgramGreetsAtStartUp)
{
    openCashSession();
    tap("btnMas", find("frmHome"));
    // The display dialog opens from within the settings dialog, so its handler is registered
    // inside the outer one, just before the tap on cmdDisplay. The inner dialog is accepted first,
    // then the outer one, and the setting must outlive the kill that follows.
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [this](QDialog& config) {
        dialogs.expectDialog(QStringLiteral("dlgDisplay"), [this](QDialog& display) {
            tap("chkEnable", &display);
            EXPECT_TRUE(find<QCheckBox>("chkEnable", &display)->isChecked());
            tap("cmdAceptar", &display);
            return display.result();
        });
        tap("cmdDisplay", &config);
        tap("cmdAceptar", &config);
        return config.result();
    });
    tapCaption(QStringLiteral("Configuración"), find("gOptionsPane"));
    killProgram();

    // The next morning the till starts and logs in from its command line.
    poleSent.clear();
    startProgram(QStringLiteral("Ejemplo/admin/admin"));
    ASSERT_TRUE(find("frmSesionCaja"));
    // The pole output was cleared just before the start, so whatever is found here was sent by the
    // new run. The assertion also guards first() on the next line.
    ASSERT_FALSE(poleSent.isEmpty()) << "nothing reached the pole display at start-up";
    EXPECT_TRUE(poleSent.first().contains("BIENVENIDO")) << poleSent.first().toStdString();
}

// The sample restaurant's promotion gives one beer for every four a sale
// buys: the cashier charges four and the customer's ticket shows the fifth
// as a gift, which leaves stock with the others.
TEST_F(CounterSystemTest, FourBeersChargedGiveTheSamplePromotionsFifthFreeOnTheTicket)
{
    const Currency Cerveza = Currency::parse(u"52.20").value();
    openCashSession();
    // The sample's stock is taken as it is found, so the test checks only the difference and not a
    // fixed figure.
    const qint64 beersBefore =
        count(QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = 21 AND IAlmacen = 1"));
    newCounterSale();
    orderProducts({QStringLiteral("Cerveza"), QStringLiteral("Cerveza"), QStringLiteral("Cerveza"),
                   QStringLiteral("Cerveza")});
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro");
    ASSERT_TRUE(charge);
    EXPECT_EQ(money(find<QLabel>("lblTotal", charge)->text()), 4 * Cerveza);
    // 4 × 52.20 = 208.80 is due, so 250 covers it. The fifth beer must not raise the amount.
    payCash(find("frmFastFood"), "250");
    snap(QStringLiteral("cubeta-cobrada"));

    const qint64 sale = lastSale();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Precio = 0 "
                                   "AND IProducto = 21 AND Cantidad = 1 AND Status = 2"),
                    {sale}),
              1);
    // What was charged stands: the gift adds nothing to the total.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral(
                  "SELECT Subtotal + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 - Descuento1 - Descuento2 "
                  "FROM Venta WHERE Sys_PK = ?"),
                                           {sale})),
              4 * Cerveza);
    // Four beers charged and one given away all leave the stock: 4 + 1 = 5.
    EXPECT_EQ(count(QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = 21 "
                                   "AND IAlmacen = 1")),
              beersBefore - 5);
    const QStringList tickets = printed().filter(QStringLiteral("TICKET"));
    ASSERT_EQ(tickets.size(), 1);
    const QString ticket = tickets.first();
    // The four beers charged, then the fifth at no charge with the
    // promotion that gave it.
    const qsizetype gift = ticket.indexOf(QStringLiteral("Regalo: Cubeta: por cada 4"));
    // indexOf gives -1 when the gift is missing, and left(-1) would return the whole ticket. The
    // line read next would then be the last one of the paper and not the beer's.
    ASSERT_GT(gift, 0) << ticket.toStdString();
    // Takes the text before the promotion's label and keeps its last line, which is the gift's
    // own. trimmed() removes the line break and any indent before the label, without which the
    // last section would be blank.
    const QString giftLine = ticket.left(gift).trimmed().section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(giftLine.contains(QStringLiteral("1 Cerveza"))) << giftLine.toStdString();
    EXPECT_TRUE(giftLine.endsWith(QStringLiteral("$ 0.00"))) << giftLine.toStdString();
    EXPECT_TRUE(ticket.contains(QStringLiteral("$ 208.80"))) << ticket.toStdString();

    // Three beers earn nothing.
    newCounterSale();
    orderProducts({QStringLiteral("Cerveza"), QStringLiteral("Cerveza"), QStringLiteral("Cerveza")});
    tap("btnNota", find("picFormaCobro"));
    payCash(find("frmFastFood"), "200");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Precio = 0"),
                    {lastSale()}),
              0);
    // The first sale's ticket, which does name a gift, is also in the list, so only the last one
    // is looked at. If the second sale printed nothing, last() would return the first ticket and
    // the check would fail.
    EXPECT_FALSE(printed().filter(QStringLiteral("TICKET")).last().contains(QStringLiteral("Regalo")));
}

// With the pole display on, each product touched in the order shows on it
// with its price, and the charge shows the total and says goodbye.
TEST_F(CounterSystemTest, WithThePoleDisplayOnEachProductOrderedShowsOnItWithItsPrice)
{
    openCashSession();
    tap("btnMas", find("frmHome"));
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [this](QDialog& config) {
        dialogs.expectDialog(QStringLiteral("dlgDisplay"), [this](QDialog& display) {
            tap("chkEnable", &display);
            tap("cmdAceptar", &display);
            return display.result();
        });
        tap("cmdDisplay", &config);
        tap("cmdAceptar", &config);
        return config.result();
    });
    tapCaption(QStringLiteral("Configuración"), find("gOptionsPane"));
    killProgram();

    openCashSession();
    poleSent.clear();
    newCounterSale();
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(QStringLiteral("Refresco de cola"), find("gbProductos", order));
    ASSERT_FALSE(poleSent.isEmpty()) << "nothing reached the pole display";
    // The output may arrive in several pieces, so they are joined before the text is searched.
    QString shownNow = QString::fromLatin1(poleSent.join(""));
    EXPECT_TRUE(shownNow.contains(QStringLiteral("Refresco de cola"))) << shownNow.toStdString();
    // The price shown is the one before tax, 34.80 / 1.16 = 30.00; the taxed "34.80" doesn't
    // contain "30".
    EXPECT_TRUE(shownNow.contains(QStringLiteral("30"))) << shownNow.toStdString();
    poleSent.clear();
    tapCaption(QStringLiteral("Quesadilla"), find("gbProductos", order));
    shownNow = QString::fromLatin1(poleSent.join(""));
    EXPECT_TRUE(shownNow.contains(QStringLiteral("Quesadilla"))) << shownNow.toStdString();
    // The pieces were cleared between the two products, so a trace of the first one here would
    // mean it was sent again.
    EXPECT_FALSE(shownNow.contains(QStringLiteral("Refresco"))) << shownNow.toStdString();
    tap("cmdAceptar", order);
    tap("btnNota", find("picFormaCobro"));
    poleSent.clear();
    payCash(find("frmFastFood"), "100");
    EXPECT_FALSE(poleSent.isEmpty()) << "the charge says nothing on the pole display";
}

// The options' calculator, partial-collection settings and function list,
// each a touch away.
TEST_F(CounterSystemTest, TheOptionsCalculatorCollectionSettingsAndFunctionListOpenFromTheirButtons)
{
    openCashSession();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);

    // No calculator on this computer: the cashier is told so.
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // PATH is changed for the whole test process, to an empty folder where no calculator can be
    // found. No ASSERT may stand between this line and the one that restores it, since it would
    // leave the test with the wrong PATH in place.
    qputenv("PATH", empty.path().toLocal8Bit());
    tap("btnMas", counter);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró el archivo."));
    tapCaption(QStringLiteral("Calculadora (Shift+F2)"), find("gOptionsPane"));
    qputenv("PATH", path);

    // The partial collection's amounts are kept and shown again.
    const auto configure = [this](const std::function<void(QDialog&)>& fill) {
        if (!shown("gOptionsPane", nullptr))
            tap("btnMas", find("frmFastFood"));
        dialogs.expectDialog(QStringLiteral("frmConfig"), [&fill](QDialog& d) {
            fill(d);
            return d.result();
        });
        tapCaption(QStringLiteral("Configurar recolección parcial"), find("gOptionsPane"));
    };
    configure([this](QDialog& d) {
        for (const auto& [box, amount] : {std::pair{"cfgMinimoSalida", "500"}, std::pair{"cfgMontoAlarma", "1000"},
                                          std::pair{"cfgMinimoEnCaja", "200"}}) {
            auto* field = find<QLineEdit>(box, &d);
            ASSERT_TRUE(field);
            tap(field);
            // Marks the amount already in the box, so that typing replaces it and doesn't extend
            // it.
            field->selectAll();
            type(field, QString::fromLatin1(amount));
        }
        snap(QStringLiteral("recoleccion"));
        tap("btnAceptar_0", &d);
    });
    configure([this](QDialog& d) {
        // parse() gives an optional. A box that doesn't hold an amount compares unequal and fails
        // the check, with no value() to throw.
        EXPECT_EQ(Currency::parse(find<QLineEdit>("cfgMinimoSalida", &d)->text()), Currency::fromUnits(500));
        EXPECT_EQ(Currency::parse(find<QLineEdit>("cfgMontoAlarma", &d)->text()), Currency::fromUnits(1000));
        EXPECT_EQ(Currency::parse(find<QLineEdit>("cfgMinimoEnCaja", &d)->text()), Currency::fromUnits(200));
        tap("btnAceptar_1", &d);
    });

    // The function list shows the script's commands: the sample's script
    // adds none.
    if (!shown("gOptionsPane", nullptr))
        tap("btnMas", counter);
    dialogs.expectDialog(QStringLiteral("dlgFunciones"), [this](QDialog& d) {
        snap(QStringLiteral("funciones"));
        auto* list = find<QTreeWidget>("lvwFunc", &d);
        EXPECT_TRUE(list && list->topLevelItemCount() == 0);
        tap("CmdCancel", &d);
        return d.result();
    });
    tapCaption(QStringLiteral("Funciones (alt+F8)"), find("gOptionsPane"));
}

} // namespace
