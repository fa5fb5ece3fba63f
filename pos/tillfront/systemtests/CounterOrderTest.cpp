/*
 * Follows single counter orders in detail: indications, extras, composed plates, quantities, other
 * prices, cancelled orders and sales taken up again after a restart. CounterOrderTest supplies the
 * steps that the tests share, from opening an order to paying it in cash and reading its total
 * from the database. The tests compare the order on screen with the stored sale, and the first one
 * with the papers too. Handlers for dialogs and messages are registered before the tap that needs
 * them. A sale's key is kept across a kill of the program, to show that the same sale continues.
 */
#include "pos/tillfront/systemtests/Till.h"

#include "framework/core/Currency.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using system_tests::TillSystemTest;

// Meant for literals only: text that doesn't parse makes value() throw. It serves the constants
// below, which are built during static initialisation, and the table of extras in the first test.
Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// The sample's catalogue prices with their 16 % tax.
const Currency Tacos = money("98.60");
const Currency Quesadilla = money("52.20");
const Currency Refresco = money("34.80");
const Currency PlatoCombinado = money("139.20");
// The extras have net prices of 15.00 and 10.00: 15.00 × 1.16 = 17.40 and 10.00 × 1.16 = 11.60.
// The first test meets both forms, taxed in the totals and net in the stored extras.
const Currency ExtraDeQueso = money("17.40");
const Currency ExtraDeSalsa = money("11.60");

class CounterOrderTest : public TillSystemTest
{
protected:
    // From the home screen to an order for the sample's default customer.
    QWidget* newCounterSale()
    {
        // Returns the dialog without checking it, because ASSERT macros can't be used in a
        // function that returns a value. The caller has to test the pointer for null.
        tap("btnNueva", openCounter());
        tap("btnAceptarPred");
        return find("dlgComanda");
    }
    void touchProduct(const QString& product)
    {
        // The dialog is looked up at every touch, so the helper also works after a restart or when
        // the order has been opened anew.
        tapCaption(product, find("gbProductos", find("dlgComanda")));
    }
    // The line of the order as the grid shows it, one text line a part.
    QString orderLine(int row)
    {
        auto* grid = find<QTableWidget>("Grid", find("dlgComanda"));
        const QTableWidgetItem* cell = grid ? grid->item(row, 0) : nullptr;
        // An empty text stands for a missing grid or row, so a contains() check fails without a
        // crash. text() returns a copy, and replacing the line breaks leaves the grid's own cell
        // as it was.
        return cell ? cell->text().replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString();
    }
    Currency orderTotal()
    {
        return shownAmount(find<QLabel>("lblTotal", find("ctrComanda")));
    }
    // The keypad of the quantity: cleared, the digits touched, accepted.
    void expectQuantityTyped(const QString& digits)
    {
        // The digits are captured by value, because this function has returned by the time the
        // keypad opens. Clearing comes first, or the digits would be added to the quantity already
        // shown.
        dialogs.expectDialog(QStringLiteral("dlgNumber"), [this, digits](QDialog& d) {
            tapCaption(QStringLiteral("Limpiar"), &d);
            for (const QChar digit : digits)
                tapCaption(QString(digit), &d);
            tap("cmdAceptar", &d);
            return d.result();
        });
    }
    // From the payment choice to a cash payment of that much.
    void payInCash(Currency expectedTotal, const QString& given)
    {
        tap("btnNota", find("picFormaCobro"));
        QWidget* charge = find("ctrCobro");
        if (!charge)
            return;
        // The total is compared before the cash is typed, so a wrong total is reported even if the
        // amount given would cover it.
        EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), expectedTotal);
        auto* cash = find<QLineEdit>("txtEfectivo", charge);
        tap(cash);
        type(cash, given);
        tap("btnOK", charge);
    }
    // Every row of a dialog's list of chosen products reads whole.
    void expectRowsReadWhole(QWidget* dialog)
    {
        auto* list = find<QListWidget>("lstOrden", dialog);
        ASSERT_TRUE(list);
        // An empty list would pass the loop below without a single comparison, so it's refused
        // here. As in any helper, ASSERT leaves only this function, and the dialog's handler goes
        // on to close the dialog.
        ASSERT_GT(list->count(), 0);
        for (int row = 0; row < list->count(); ++row) {
            // The blanks after the text take no room that is read.
            QString text = list->item(row)->text();
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            // The text is measured in the list's own font against the visible width of its
            // viewport. A row that is wider would be cut off or need scrolling.
            EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(text), list->viewport()->width())
                << text.toStdString();
        }
    }
    qint64 lastSale() { return count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta")); }
    Currency amount(const QString& sql, const QVariantList& values)
    {
        return Currency::fromVariant(scalar(sql, values));
    }
    Currency saleTotal(qint64 sale)
    {
        // What the customer owes, put together from the stored parts: the net amount plus four
        // taxes less two discounts. It is worked out in the database, apart from the label on
        // screen.
        return amount(QStringLiteral("SELECT Subtotal + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 - Descuento1 "
                                     "- Descuento2 FROM Venta WHERE Sys_PK = ?"),
                      {sale});
    }
};

TEST_F(CounterOrderTest, ALineWithAnIndicationOneWithAnExtraAndAComposedPlateAreChargedAndReachTheKitchen)
{
    openCashSession();
    QWidget* dialog = newCounterSale();
    ASSERT_TRUE(dialog);
    // The order is taken over the whole screen above the keyboard docked
    // at its foot.
    const QRect screen = dialog->screen()->availableGeometry();
    // The pane's corner is turned into screen coordinates, because the dialog's frame it's
    // compared with is in those too.
    const int keyboardTop = find("gKeyboardPane")->mapToGlobal(QPoint(0, 0)).y();
    // A QRect built from two points includes both, so the last row of the dialog is one above the
    // keyboard. With a keyboard starting at y = 700, the dialog must end at 699.
    EXPECT_EQ(dialog->frameGeometry(), QRect(screen.topLeft(), QPoint(screen.right(), keyboardTop - 1)));
    EXPECT_EQ(find("ctrComanda", dialog)->size(), dialog->size());

    // Tacos, cooked medium from the indications panel.
    touchProduct(QStringLiteral("Tacos de res"));
    tap("KewlButtons1", dialog);
    QWidget* panel = find("ctrIndicaciones1", dialog);
    ASSERT_TRUE(panel);
    tapCaption(QStringLiteral("Término medio"), find("eBtnsGrid1", panel));
    snap(QStringLiteral("indicaciones"));
    tap("btnOK", panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(orderLine(0).contains(QStringLiteral("Término medio"))) << orderLine(0).toStdString();

    // A quesadilla with extra cheese, which is charged.
    touchProduct(QStringLiteral("Quesadilla"));
    dialogs.expectDialog(QStringLiteral("dlgIngrAdic"), [this](QDialog& d) {
        tapCaption(QStringLiteral("Extras"), find("gbLineas", &d));
        tapCaption(QStringLiteral("Extra de queso"), find("gbProductos", &d));
        snap(QStringLiteral("adicionales"));
        expectRowsReadWhole(&d);
        // The dialog's total already counts the extra: 52.20 + 17.40 = 69.60.
        EXPECT_TRUE(find<QLabel>("lblTotal", &d)->text().contains(QStringLiteral("69.60")))
            << find<QLabel>("lblTotal", &d)->text().toStdString();
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("KewlButtons2", dialog);
    EXPECT_TRUE(orderLine(1).contains(QStringLiteral("+1 Extra de queso"))) << orderLine(1).toStdString();

    // The combination plate: rice as its side dish (included) and green
    // sauce as its extra (charged).
    dialogs.expectDialog(QStringLiteral("cRVariable"), [this](QDialog& d) {
        tapCaption(QStringLiteral("Guarnición de arroz"), find("gbProductos", &d));
        // The plate is put together group by group. The side dish is chosen from the group shown
        // first, and the sauce can be touched only after changing to "Extra".
        tapCaption(QStringLiteral("Extra"), find("gbGrupos", &d));
        tapCaption(QStringLiteral("Extra de salsa verde"), find("gbProductos", &d));
        snap(QStringLiteral("receta-variable"));
        expectRowsReadWhole(&d);
        tap("cmdAceptar", &d);
        return d.result();
    });
    // Touching the plate opens its dialog by itself, with no further button, so the handler above
    // had to be registered before this touch.
    touchProduct(QStringLiteral("Plato combinado"));
    EXPECT_TRUE(orderLine(2).contains(QStringLiteral("Guarnición de arroz"))) << orderLine(2).toStdString();
    EXPECT_TRUE(orderLine(2).contains(QStringLiteral("Extra de salsa verde"))) << orderLine(2).toStdString();

    // 98.60 + 52.20 + 17.40 + 139.20 + 11.60 = 319.00. The rice is left out because the plate's
    // price includes it.
    const Currency total = Tacos + Quesadilla + ExtraDeQueso + PlatoCombinado + ExtraDeSalsa;
    EXPECT_EQ(orderTotal(), total);
    snap(QStringLiteral("orden"));
    tap("cmdAceptar", dialog);
    // The key is read between accepting the order and paying it, while this sale is certainly the
    // newest.
    const qint64 sale = lastSale();
    payInCash(total, QStringLiteral("320"));
    snap(QStringLiteral("pagado"));

    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(saleTotal(sale), total);
    // The sale's lines: each dish at its price with what its extras add.
    const struct
    {
        int product;
        Currency amount;
    } lines[] = {{11, Tacos}, {13, Quesadilla + ExtraDeQueso}, {14, PlatoCombinado + ExtraDeSalsa}};
    // Three rows for three dishes: the extras get no sale line of their own, and their price is
    // part of the dish's row. The quesadilla's row comes to 69.60 and the plate's to 150.80.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 3);
    for (const auto& line : lines)
        EXPECT_EQ(amount(QStringLiteral("SELECT Precio * Cantidad - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 "
                                        "+ Impuesto3 + Impuesto4 FROM DVenta WHERE FK_Venta_Detalle = ? "
                                        "AND IProducto = ?"),
                         {sale, line.product}),
                  line.amount)
            << "product " << line.product;
    // The order lines: the indication on the tacos, each extra under its
    // dish, the side dish of the plate included in its price.
    const QString orderLines = QStringLiteral("FROM DOrden d INNER JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle "
                                              "WHERE o.IVenta = ? AND d.IProducto = ?");
    EXPECT_TRUE(scalar(QStringLiteral("SELECT d.Especificaciones ") + orderLines, {sale, 11})
                    .toString()
                    .contains(QStringLiteral("Término medio")));
    // The prices here are net, unlike the constants above. The rice, product 15, is recorded under
    // the plate with 0.00, so the kitchen knows of it while the customer pays nothing more.
    const struct
    {
        int dish;
        int extra;
        const char* price;
    } extras[] = {{13, 17, "15.00"}, {14, 15, "0.00"}, {14, 18, "10.00"}};
    // The extra's own placeholder comes before those of the nested query, so the values are bound
    // as extra, sale, dish. Searching under the dish's order line proves that the extra hangs from
    // the right one.
    for (const auto& extra : extras)
        EXPECT_EQ(amount(QStringLiteral("SELECT a.Precio * a.Cantidad FROM DAdicionales a WHERE a.IProducto = ? "
                                        "AND a.FK_DOrden_Adicionales = (SELECT d.Sys_PK ")
                             + orderLines + QStringLiteral(")"),
                         {extra.extra, sale, extra.dish}),
                  money(extra.price))
            << "extra " << extra.extra << " of " << extra.dish;

    // The kitchen reads the indication and the extras under their dishes.
    const QStringList kitchen = printed().filter(QStringLiteral("Centro: Cocina"));
    ASSERT_EQ(kitchen.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    for (const char* text : {"1 Tacos de res", "Término medio", "1 Quesadilla", "+ 1 Extra de queso",
                             "1 Plato combinado", "+ 1 Guarnición de arroz", "+ 1 Extra de salsa verde"})
        EXPECT_TRUE(kitchen.first().contains(QString::fromUtf8(text))) << text << " in\n"
                                                                       << kitchen.first().toStdString();
    // value(0) gives an empty text when no ticket was printed, so the check below fails with a
    // message and doesn't read past the list.
    const QString ticket = printed().filter(QStringLiteral("TICKET")).value(0);
    EXPECT_TRUE(ticket.contains(QStringLiteral("$ 319.00"))) << ticket.toStdString();
}

TEST_F(CounterOrderTest, AQuantityOfNothingOrBeyondTheStockIsRefusedAndAnotherIsPriced)
{
    openCashSession();
    QWidget* dialog = newCounterSale();
    ASSERT_TRUE(dialog);
    touchProduct(QStringLiteral("Refresco de cola"));

    struct Case
    {
        const char* typed;
        const char* refusal; // nullptr: accepted
    };
    // The refused quantities come first, and the order must still hold one drink after each of
    // them. An accepted 3 placed earlier would make the expected total after a refusal wrong. The
    // stock is 48, so 49 is the first quantity beyond it.
    const Case cases[] = {
        {"0", "La cantidad debe ser mayor que cero."},
        {"49", "Existencia insuficiente de Refresco de cola: hay 48 en el almacén y se piden 49."},
        {"3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        expectQuantityTyped(QString::fromLatin1(c.typed));
        // A message is expected only for the refused cases. The accepted one must go through
        // without it.
        if (c.refusal)
            messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.refusal));
        tap("btncantidad", dialog);
        // One drink at 34.80 after a refusal, three at 3 × 34.80 = 104.40 once the quantity is
        // accepted.
        const Currency expected = c.refusal ? Refresco : Refresco * 3;
        EXPECT_EQ(orderTotal(), expected);
    }
    EXPECT_TRUE(orderLine(0).contains(QStringLiteral("3 X $ 34.80 = $ 104.40"))) << orderLine(0).toStdString();
    snap(QStringLiteral("cantidad"));

    tap("cmdAceptar", dialog);
    const qint64 sale = lastSale();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}).toDouble(), 3.0);
    payInCash(Refresco * 3, QStringLiteral("200"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
}

TEST_F(CounterOrderTest, ASaleWithNothingToChargeGoesBackToItsOrderAndIsChargedOnceOrdered)
{
    // The program ended while an order was being taken: its sale holds
    // nothing yet.
    openCashSession();
    ASSERT_TRUE(newCounterSale());
    touchProduct(QStringLiteral("Quesadilla"));
    // The sale already has its key while the order is being taken, before anything is accepted.
    // The end of the test compares with it.
    const qint64 sale = lastSale();
    killProgram();

    openCashSession();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    auto* open = find<QTreeWidget>("lstAbiertas", counter);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->topLevelItemCount(), 1);
    tapRow(open, 0);
    tap("btnCobrarAbierta", counter);
    // The sale was stored without lines, so there is no amount to charge. The message must be
    // followed by the order dialog and not by the charge panel.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe un monto a cobrar."));
    tap("btnNota", find("picFormaCobro", counter));
    // Back to the order of the same sale.
    QWidget* dialog = find("dlgComanda");
    ASSERT_TRUE(dialog);
    snap(QStringLiteral("de-vuelta-a-la-orden"));
    touchProduct(QStringLiteral("Quesadilla"));
    tap("cmdAceptar", dialog);
    payInCash(Quesadilla, QStringLiteral("100"));
    // The order was added to the sale found after the restart; a new sale would have a higher key.
    EXPECT_EQ(lastSale(), sale);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // One quesadilla, 52.20. Had the one touched before the kill been kept as well, the total
    // would be 104.40.
    EXPECT_EQ(saleTotal(sale), Quesadilla);
}

TEST_F(CounterOrderTest, AnOrderGivenAwayHasNothingToChargeAndItsSaleCanBeCancelledFromItsOrder)
{
    openCashSession();
    QWidget* dialog = newCounterSale();
    ASSERT_TRUE(dialog);
    touchProduct(QStringLiteral("Refresco de cola"));
    // The cashier gives the drink away: another price, of nothing.
    dialogs.expectDialog(QStringLiteral("dlgCambiarPrecio"), [this](QDialog& d) {
        // The option for a freely typed price is chosen before the price is entered.
        tap("optPrecio5", &d);
        type("dxPrecio", QStringLiteral("0"), &d);
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("KewlButtons3", dialog);
    EXPECT_EQ(orderTotal(), Currency());
    tap("cmdAceptar", dialog);
    const qint64 sale = lastSale();
    EXPECT_EQ(saleTotal(sale), Currency());

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe un monto a cobrar."));
    tap("btnNota", find("picFormaCobro"));
    // Back in its order, which the cashier leaves as it is: the payment
    // choice of the same sale comes back, and the sale is cancelled there.
    ASSERT_TRUE(find("dlgComanda"));
    // The drink given away is still a line of the sale, though its total is zero. This sets it
    // apart from the sale with nothing ordered, and it's why dropping the order below leads back
    // to the payment choice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 1);
    tap("cmdCancelar", find("dlgComanda"));
    snap(QStringLiteral("orden-cancelada"));
    QWidget* choice = find("picFormaCobro");
    ASSERT_TRUE(choice);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    tap("btnCancel", choice);
    EXPECT_FALSE(choice->isVisible());
    // 99 marks the cancelled sale. Its row stays in the table, and the next check shows that it
    // was not charged on the way.
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 99);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 0);
}

TEST_F(CounterOrderTest, CancellingTheOrderOfANewCounterSaleCancelsItsSaleAtOnce)
{
    openCashSession();
    // Taken before the order starts, so the comparison below can tell a new sale from one that was
    // already there.
    const qint64 before = lastSale();
    QWidget* dialog = newCounterSale();
    ASSERT_TRUE(dialog);
    touchProduct(QStringLiteral("Quesadilla"));
    const qint64 sale = lastSale();
    ASSERT_GT(sale, before) << "the new sale exists while its order is taken";
    // The cashier changes their mind: the order dialog's own "Cancelar".
    tap("cmdCancelar", dialog);
    // Cancelling must go through in one step. An error message would mean that the sale was
    // cancelled twice or could not be cancelled.
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Error"))) << text.toStdString();
    EXPECT_FALSE(shown("dlgComanda"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 99);
    // 1 and 2 are the states in which a sale counts as open. The whole table is searched, so a
    // second sale left behind by accident would be found too.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE StatusAdministrativo IN (1, 2)")), 0)
        << "no open sale is left to cancel again";
    QWidget* counter = find("frmFastFood");
    ASSERT_TRUE(counter);
    auto* open = shown<QTreeWidget>("lstAbiertas", counter);
    // The list may be hidden or shown empty; either way no open sale is offered.
    EXPECT_TRUE(!open || open->topLevelItemCount() == 0);
}

TEST_F(CounterOrderTest, TheCalculatorOfThePriceDialogTypesTheOtherPriceOnTheKeypad)
{
    openCashSession();
    QWidget* dialog = newCounterSale();
    ASSERT_TRUE(dialog);
    touchProduct(QStringLiteral("Refresco de cola"));
    dialogs.expectDialog(QStringLiteral("dlgCambiarPrecio"), [this](QDialog& d) {
        // Cancelled on the keypad, the price stays as it was.
        dialogs.expectDialog(QStringLiteral("dlgNumber"), [this](QDialog& keypad) {
            // The first use of the keypad is given up, and the catalogue price must stay chosen.
            // The second handler is registered only after this one has been used, so the two
            // answers for the same dialog can't be mixed up.
            tap("cmdCancelar", &keypad);
            return keypad.result();
        });
        tap("cmdCalculadora", &d);
        EXPECT_TRUE(find<QRadioButton>("optPrecio0", &d)->isChecked());
        expectQuantityTyped(QStringLiteral("25"));
        tap("cmdCalculadora", &d);
        snap(QStringLiteral("otro-precio-tecleado"));
        EXPECT_EQ(find<QLineEdit>("dxPrecio", &d)->text(), QStringLiteral("25"));
        // Accepting the keypad has to choose the free price as well as fill its box, or the typed
        // 25 would have no effect on the order.
        EXPECT_TRUE(find<QRadioButton>("optPrecio5", &d)->isChecked());
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("KewlButtons3", dialog);
    // The typed price is net: 25.00 × 1.16 = 29.00.
    EXPECT_EQ(orderTotal(), Currency::parse(u"29.00").value());
    tap("cmdAceptar", dialog);
    payInCash(Currency::parse(u"29.00").value(), QStringLiteral("50"));
    EXPECT_EQ(saleTotal(lastSale()), Currency::parse(u"29.00").value());
}

TEST_F(CounterOrderTest, ADrinkSaleTakenUpAgainKeepsItsLineWhenTheNewOrderIsDropped)
{
    // Drinks are sale lines of no kitchen order.
    openCashSession();
    ASSERT_TRUE(newCounterSale());
    orderProducts({QStringLiteral("Refresco de cola")});
    const qint64 sale = lastSale();
    killProgram();

    openCashSession();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    auto* open = find<QTreeWidget>("lstAbiertas", counter);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->topLevelItemCount(), 1);
    tapRow(open, 0);
    tap("btnOrdenarAbierta", counter);
    QWidget* dialog = find("dlgComanda");
    ASSERT_TRUE(dialog);
    touchProduct(QStringLiteral("Cerveza"));
    // The cashier drops the beer: the sale keeps its drink, to be charged.
    tap("cmdCancelar", dialog);
    // Dropping the new order must not cancel the sale, because it already holds a drink from
    // before. With a sale that was new, the same button cancels it, as the test further up shows.
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 1);
    // The payment choice is back after the order was dropped, and only the drink is due: 34.80,
    // without the beer.
    payInCash(Refresco, QStringLiteral("50"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
}

TEST_F(CounterOrderTest, SalirWithACounterSaleOpenAsksFirstAndTheSaleOutlivesTheProgram)
{
    // A sale ordered before the program was killed is open on the counter.
    openCashSession();
    ASSERT_TRUE(newCounterSale());
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    const qint64 sale = lastSale();
    killProgram();
    openCashSession();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    ASSERT_TRUE(find("lstAbiertas", counter));

    // The cashier leaves it open and goes home.
    tap("btnRegresarAbiertas", counter);
    // The sale is left open on purpose, so leaving the counter asks too, and Yes lets the cashier
    // go home.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Hay ventas de mostrador abiertas (1)"));
    tap("btnCloseFastFood", counter);
    QWidget* home = find("frmHome");
    ASSERT_TRUE(home);
    snap(QStringLiteral("inicio-con-venta-abierta"));

    const QString question = QStringLiteral(
        "Hay ventas de mostrador abiertas (1). Podrá terminarlas o cancelarlas en \"Ventas abiertas\". ¿Desea salir?");
    // The same question is answered twice. With No the program must stay, which the count of
    // quits, the visible home screen and the untouched sale show together.
    messages.expectMessage(ui::Answer::No, question);
    tap("btnCloseApp", home);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 1);

    messages.expectMessage(ui::Answer::Yes, question);
    tap("btnCloseApp", home);
    // Exactly one exit in all: the refused attempt must not have been counted late.
    EXPECT_EQ(quits, 1);
    killProgram();

    // After the restart the sale is there with its lines, to be charged.
    openCashSession();
    // The pointer is fetched again, because the old counter belonged to the program that has just
    // ended.
    counter = openCounter();
    ASSERT_TRUE(counter);
    auto* open = find<QTreeWidget>("lstAbiertas", counter);
    ASSERT_TRUE(open);
    ASSERT_EQ(open->topLevelItemCount(), 1);
    // The row carries the sale's key in its user data, which identifies it without relying on the
    // text shown.
    EXPECT_EQ(open->topLevelItem(0)->data(0, Qt::UserRole).toLongLong(), sale);
    // 98.60 + 34.80 = 133.40, the same sum that is paid below.
    EXPECT_EQ(open->topLevelItem(0)->text(2), QStringLiteral("$ 133.40"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 2);
    tapRow(open, 0);
    tap("btnCobrarAbierta", counter);
    payInCash(Tacos + Refresco, QStringLiteral("200"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
}

} // namespace
