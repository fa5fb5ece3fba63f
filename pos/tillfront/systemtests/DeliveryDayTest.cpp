/*
 * Drives the home delivery screen as a cashier would, by touches and keys, and checks each result
 * on three sides: the widgets, the database rows and the printed slips. The fixture's helpers
 * mirror the steps of a sale: it is ordered, sent with a delivery person, charged and marked
 * delivered. They work on whatever row is selected and share no state of their own, so their order
 * matters: a sale must be sent before it can be charged, and the delivery person's list must be
 * showing before a row in it is touched. The tests combine these steps into a first-time customer,
 * an added order with an invoice, a collective charge, and a ticket search with reprint.
 */
#include "pos/tillfront/systemtests/Till.h"

#include "framework/core/Currency.h"
#include "framework/widgets/DataGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

namespace {

using system_tests::TillSystemTest;

// The sample's catalogue prices with their 16 % tax.
const Currency Tacos = Currency::parse(u"98.60").value();
const Currency Refresco = Currency::parse(u"34.80").value();
const Currency Quesadilla = Currency::parse(u"52.20").value();

// The sample's delivery persons.
constexpr qint64 Pedro = 101;
// These keys are compared with the sale's IRepartidor, while the screens are worked by name: 101
// goes with "Pedro Ramírez" and 102 with "Sofía Torres". Key and name must stay in step.
constexpr qint64 Sofia = 102;

// Statuses of a delivery sale.
constexpr int InPreparation = 4;
// The numbers do not follow the order of events: a sale goes from 4 to 5 and then to 3, so
// statuses can be compared for equality but not for progress.
constexpr int Sent = 5;
constexpr int Delivered = 3;
// This one is compared with StatusFinanciero, the three above with StatusAdministrativo. The two
// columns move independently: a sale can be Sent and already Paid.
constexpr int Paid = 2;

// Helpers that use ASSERT must return void, and a failed ASSERT leaves only the helper, not the
// test that called it. Helpers that return a widget hand back null instead, and the caller asserts
// on it.
class DeliverySystemTest : public TillSystemTest
{
protected:
    static Currency money(const QString& text)
    {
        // Text that is no amount becomes -999999, a value no expected total has, so the comparison
        // in the test fails with a visible odd number instead of stopping at an empty optional.
        return Currency::parse(text.trimmed()).value_or(Currency::fromUnits(-999999));
    }
    // Works the total out from the row's parts, subtotal plus four taxes minus two discounts, so a
    // test can hold it against the catalogue prices and against the amount on the screen.
    Currency saleTotal(qint64 sale)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT Subtotal + Impuesto1 + Impuesto2 + Impuesto3 + "
                                                           "Impuesto4 - Descuento1 - Descuento2 FROM Venta "
                                                           "WHERE Sys_PK = ?"),
                                            {sale}));
    }
    // The highest key stands for the newest sale, so read it right after the order and before
    // another sale is made. An unchanged result after a further order shows that no new sale was
    // created.
    qint64 lastSale() { return count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta")); }
    // Expects a cash session to be open already; the tests check for a key above 0 before they
    // compare anything with it.
    qint64 openCut() { return count(QStringLiteral("SELECT Sys_PK FROM Corte WHERE Cerrado = 0")); }
    qint64 saleValue(const char* column, qint64 sale)
    {
        // A column name cannot be a bound parameter, so it is put into the statement's text; the
        // sale's key is bound. Pass only column names written out in the test.
        return count(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(column)), {sale});
    }

    // From the home screen to "Servicio a domicilio", with the options pane
    // that comes up with it closed again.
    QWidget* openDelivery()
    {
        tap("btnHomeDelivery");
        QWidget* screen = find("frmHomeDelivery");
        // The pane is closed only if it is showing, because btnMas is also what opens it: an
        // unconditional touch could bring it up instead. The ticket search test relies on the pane
        // being closed here.
        if (screen && shown("gOptionsPane"))
            tap("btnMas", screen);
        return screen;
    }
    // Looked up anew at each call, so no test holds on to a grid pointer across steps that may
    // change the screen.
    QTableWidget* list() { return find<QTableWidget>("Grid", find("frmHomeDelivery")); }
    void tapSale(int row)
    {
        tapRow(list(), row);
        // Later steps act on the selected row, so a touch that selected nothing is reported here.
        // A missing list gives -1, which matches no row.
        EXPECT_EQ(list() ? list()->currentRow() : -1, row);
    }
    QString listed(int row, const char* caption)
    {
        // Finds the column by its heading, so the tests do not depend on column order. An empty
        // cell gives an empty text without a failure, while an unknown heading is reported as one.
        // The captions are UTF-8 because some have accents, such as "Teléfono".
        QTableWidget* grid = list();
        if (!grid)
            return {};
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c)->text() == QString::fromUtf8(caption))
                return grid->item(row, c) ? grid->item(row, c)->text() : QString();
        ADD_FAILURE() << "the list has no column " << caption;
        return {};
    }

    // A new sale for a customer of the sample found by the search of the
    // customer step; the order dialog follows.
    void newSaleFor(const QString& customer)
    {
        tap("btnNueva", find("frmHomeDelivery"));
        QWidget* step = find("ctrB");
        ASSERT_TRUE(step);
        type("txtBuscar", customer, step);
        tap("btnBuscar", step);
        // The one customer found opens for a look before it is taken.
        tap("btnOK", step);
        // Ends with the order dialog open: the caller must go on with orderProducts, and only
        // after that does lastSale give the new sale.
        ASSERT_TRUE(find("dlgComanda"));
    }

    // Picks an entry of a drop-down list: the list opens at a touch, the
    // arrow keys walk down to the entry and Enter takes it (an open list
    // takes no touch in the instant after it opened).
    void choose(QComboBox* combo, const QString& entry)
    {
        ASSERT_TRUE(combo);
        // Checked before the list opens, so a misspelt entry is reported by name instead of as a
        // walk that ended on the wrong line.
        ASSERT_GE(combo->findText(entry), 0) << entry.toStdString();
        tap(combo);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup) << "the list of " << combo->objectName().toStdString() << " did not open";
        auto* view = popup->findChild<QAbstractItemView*>();
        ASSERT_TRUE(view);
        QTest::keyClick(view, Qt::Key_Home);
        // Home puts the walk at the top, so an entry at index 2 takes two Down keys. The bound of
        // combo->count() ends the loop even if the view never shows the entry; the check of
        // currentText below then fails.
        for (int i = 0; i < combo->count() && view->currentIndex().data().toString() != entry; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        settle();
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(combo->currentText(), entry);
    }

    // Sends the sale in that row of the list in preparation with a delivery
    // person.
    void send(int row, const QString& person)
    {
        // The row counts within the list as it is now. A sent sale leaves this list and the rows
        // below it move up, so a second call must use the new positions.
        tapSale(row);
        QWidget* screen = find("frmHomeDelivery");
        tap("BtnEnviar", screen);
        QWidget* panel = find("eRRep", screen);
        ASSERT_TRUE(panel);
        choose(find<QComboBox>("cmbRep", panel), person);
        tap("btnOKRep", panel);
        EXPECT_FALSE(panel->isVisible());
    }

    // The sales out with that delivery person.
    void showSentWith(const QString& person)
    {
        tapCaption(person, find("gbRepartidor", find("frmHomeDelivery")));
        // picBottom holds the "Entregado" button that markDelivered touches, so it has to be there
        // once a delivery person's sales are listed.
        EXPECT_TRUE(find("picBottom"));
    }

    // Charges the selected sent sale in cash: the payment form, "Cobrar",
    // then the cash the customer gave.
    void chargeSelected(const char* given)
    {
        // Needs a sent sale selected by tapSale. The cash is entered twice, first in the payment
        // form and then in the charge page. Both boxes are named txtEfectivo, so each is searched
        // for inside its own parent; a search from the screen could find the wrong one.
        QWidget* screen = find("frmHomeDelivery");
        tap("btnCobrarSel", screen);
        QWidget* form = find("eRFP", screen);
        ASSERT_TRUE(form);
        // The form shows the change of what the customer gives.
        auto* onDelivery = find<QLineEdit>("txtEfectivo", form);
        tap(onDelivery);
        type(onDelivery, QString::fromLatin1(given));
        // With 200 given for a sale of 133.40 the label must show 66.60. The total is read from
        // the form itself, so the helper serves a sale of any amount.
        EXPECT_EQ(shownAmount(find<QLabel>("lblCambio", form)),
                  money(QString::fromLatin1(given)) - shownAmount(find<QLabel>("lblTotal", form)));
        snap(QStringLiteral("forma-de-pago"));
        tap("btnCobrarAhora", form);
        QWidget* charge = find("ctrCobro", screen);
        ASSERT_TRUE(charge);
        auto* cash = find<QLineEdit>("txtEfectivo", charge);
        tap(cash);
        type(cash, QString::fromLatin1(given));
        snap(QStringLiteral("cobro"));
        tap("btnOK", charge);
    }

    // Marks the selected charged sale delivered.
    void markDelivered()
    {
        // The answer is set up before the touch, because the question comes up during it.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea marcar la venta como entregada?"));
        tapCaption(QStringLiteral("Entregado"), find("picBottom"));
    }

    // The tab of that caption, touched.
    void tapTab(QWidget* in, const QString& caption)
    {
        // The tabs are painted by one QTabBar and are no widgets of their own, so the touch goes
        // to the middle of the tab's rectangle. The "&" of a keyboard shortcut is taken out of the
        // caption first; tabText returns a copy, so the tab itself keeps it.
        auto* bar = in ? in->findChild<QTabBar*>() : nullptr;
        ASSERT_TRUE(bar);
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i).remove(QLatin1Char('&')) == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                settle();
                return;
            }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }
};

TEST_F(DeliverySystemTest, ANewCustomersDeliveryIsSentWithItsDeliveryPersonAndChargedInCashOnItsReturn)
{
    openCashSession();
    // Kept from the start, to check later that both the sale and its cash movement were booked to
    // this cut.
    const qint64 cut = openCut();
    ASSERT_GT(cut, 0);
    QWidget* screen = openDelivery();
    ASSERT_TRUE(screen);
    snap(QStringLiteral("domicilio"));

    // The customer calls for the first time: the cashier enters them.
    tap("btnNueva", screen);
    QWidget* step = find("ctrB");
    ASSERT_TRUE(step);
    tap("btnNuevo", step);
    // The caret waits in the telephone box: the keys touched on the screen's
    // keyboard go there, not to the search choice behind the page.
    QWidget* keyboard = find("gKeyboardPane");
    ASSERT_TRUE(keyboard);
    for (const QChar digit : QStringLiteral("3312345678"))
        tapCaption(QString(digit), keyboard);
    EXPECT_EQ(find<QLineEdit>("txtTel1", step)->text(), QStringLiteral("3312345678"));
    type("txtNombre", QStringLiteral("Ana López"), step);
    type("txtDir", QStringLiteral("Av. Hidalgo 300"), step);
    type("txtRef", QStringLiteral("Entre Colon y Pino"), step);
    type("txtCol", QStringLiteral("Centro"), step);
    type("txtCP", QStringLiteral("44100"), step);
    snap(QStringLiteral("cliente-nuevo"));
    tap("btnOK", step);
    // The new customer's key is not known beforehand, so it is looked up by name; the checks of
    // the address and of the sale's ICliente build on it.
    const qint64 customer = count(QStringLiteral("SELECT Sys_PK FROM Cliente WHERE Nombre = ?"),
                                  {QStringLiteral("Ana López")});
    ASSERT_GT(customer, 0);
    // The telephone typed on the first page is the delivery address's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cliente c INNER JOIN Domicilio d ON d.Sys_PK = c.Domicilio1 "
                                   "WHERE c.Sys_PK = ? AND d.Direccion = ? AND d.Colonia = ? AND d.CodPos = ? "
                                   "AND d.Telefonos = ?"),
                    {customer, QStringLiteral("Av. Hidalgo 300"), QStringLiteral("Centro"), QStringLiteral("44100"),
                     QStringLiteral("3312345678")}),
              1);

    // Their order, at the catalogue's prices.
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    const Currency total = Tacos + Refresco;
    const qint64 sale = lastSale();
    ASSERT_GT(sale, 0);
    EXPECT_EQ(saleValue("ICliente", sale), customer);
    EXPECT_EQ(saleValue("StatusAdministrativo", sale), InPreparation);
    EXPECT_EQ(saleTotal(sale), total);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Precio <= 0"), {sale}),
              0);
    // The screen is back in front, taking the keys.
    ASSERT_TRUE(find("frmHomeDelivery"));
    EXPECT_EQ(QApplication::activeWindow(), find("frmHomeDelivery"));
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(listed(0, "Cliente"), QStringLiteral("Ana López"));
    EXPECT_EQ(listed(0, "Domicilio"), QStringLiteral("Av. Hidalgo 300"));
    EXPECT_EQ(listed(0, "Teléfono"), QStringLiteral("3312345678"));
    EXPECT_EQ(money(listed(0, "Importe")), total);
    snap(QStringLiteral("en-preparacion"));
    // The kitchen got its order; the drink is served from stock.
    const QStringList ordered = printed();
    ASSERT_EQ(ordered.filter(QStringLiteral("Centro: Cocina")).size(), 1) << ordered.join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(ordered.filter(QStringLiteral("Centro: Cocina")).first().contains(QStringLiteral("1 Tacos de res")));
    // No ticket may exist yet, so the single one found after sending must come from the sending.
    EXPECT_TRUE(ordered.filter(QStringLiteral("TICKET")).isEmpty());

    // Out with Sofía: the delivery ticket goes with her.
    send(0, QStringLiteral("Sofía Torres"));
    EXPECT_EQ(saleValue("StatusAdministrativo", sale), Sent);
    EXPECT_EQ(saleValue("IRepartidor", sale), Sofia);
    // Sending changes only the administrative status; 0 here means the sale is still to be
    // charged.
    EXPECT_EQ(saleValue("StatusFinanciero", sale), 0);
    EXPECT_EQ(list()->rowCount(), 0);
    const QStringList tickets = printed().filter(QStringLiteral("TICKET"));
    ASSERT_EQ(tickets.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    // The reference is given out by the program, so it is read from the database and then looked
    // for on the ticket and in the list.
    const QString reference = scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    const QString ticket = tickets.first();
    for (const QString& text : {QStringLiteral("Referencia: ") + reference, QStringLiteral("Cliente: Ana López"),
                                QStringLiteral("Entregar en: Av. Hidalgo 300, Centro,"), QStringLiteral("44100"),
                                QStringLiteral("Entre Colon y Pino"), QStringLiteral("Tel.: 3312345678"),
                                QStringLiteral("1 Tacos de res"), QStringLiteral("1 Refresco de cola")})
        EXPECT_TRUE(ticket.contains(text)) << text.toStdString() << " in\n" << ticket.toStdString();
    // Before tax, the tax and the total.
    EXPECT_EQ(printedAmount(ticket, QStringLiteral("Subtotal")), Currency::fromUnits(115));
    EXPECT_EQ(printedAmount(ticket, QStringLiteral("IVA 16%")), Currency::parse(u"18.40").value());
    EXPECT_EQ(printedAmount(ticket, QStringLiteral("TOTAL")), Currency::parse(u"133.40").value());

    // Sofía is back with the money: the sale is charged in cash.
    showSentWith(QStringLiteral("Sofía Torres"));
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(listed(0, "Referencia"), reference);
    tapSale(0);
    chargeSelected("200");
    snap(QStringLiteral("cobrada"));
    auto* change = find<QLabel>("lblCambioCobro");
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->text().contains(QStringLiteral("$ 66.60"))) << change->text().toStdString();
    EXPECT_EQ(saleValue("StatusFinanciero", sale), Paid);
    // Charging does not mark the sale delivered. It stays Sent and in Sofía's list until
    // markDelivered, which is why one row is still expected further down.
    EXPECT_EQ(saleValue("StatusAdministrativo", sale), Sent);
    EXPECT_EQ(saleValue("IRepartidor", sale), Sofia);
    EXPECT_EQ(saleValue("ICorte", sale), cut);
    const qint64 movement = saleValue("IMovCaja", sale);
    ASSERT_GT(movement, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT ICorte FROM MovCaja WHERE Sys_PK = ?"), {movement}), cut);
    // The movement holds what stays in the drawer, 133.40, not the 200 handed over; the 66.60 of
    // change is already off.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Efectivo FROM MovCaja WHERE Sys_PK = ?"), {movement})),
              total);
    const QStringList paidTickets = printed().filter(QStringLiteral("TICKET"));
    // One ticket from the sending and one from the charge. The last is the newest, and it alone is
    // checked for the cash given and the change.
    ASSERT_EQ(paidTickets.size(), 2) << printed().join(QStringLiteral("----\n")).toStdString();
    for (const char* text : {"$ 133.40", "$ 200.00", "$ 66.60"})
        EXPECT_TRUE(paidTickets.last().contains(QString::fromUtf8(text))) << text << " in\n"
                                                                          << paidTickets.last().toStdString();

    // Delivered: it leaves Sofía's list.
    ASSERT_EQ(list()->rowCount(), 1);
    markDelivered();
    EXPECT_EQ(saleValue("StatusAdministrativo", sale), Delivered);
    EXPECT_EQ(list()->rowCount(), 0);
    snap(QStringLiteral("entregada"));
}

TEST_F(DeliverySystemTest, AnOrderAddedToADeliveryInPreparationJoinsItsSaleAndFacturarChargesItForAnInvoice)
{
    openCashSession();
    QWidget* screen = openDelivery();
    ASSERT_TRUE(screen);
    newSaleFor(QStringLiteral("DOM01"));
    orderProducts({QStringLiteral("Tacos de res")});
    const qint64 sale = lastSale();
    ASSERT_EQ(list()->rowCount(), 1);

    // The customer calls again: a drink more, on the same sale.
    tapSale(0);
    tap("btnAgregar", screen);
    ASSERT_TRUE(find("dlgComanda"));
    orderProducts({QStringLiteral("Refresco de cola")});
    snap(QStringLiteral("orden-agregada"));
    // The same highest key means the drink made no sale of its own. The counts below complete
    // this: two lines and two orders, all on the one sale.
    EXPECT_EQ(lastSale(), sale);
    EXPECT_EQ(saleValue("StatusAdministrativo", sale), InPreparation);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 2);
    EXPECT_EQ(saleTotal(sale), Tacos + Refresco);
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(money(listed(0, "Importe")), Tacos + Refresco);
    // The bar got the drink's order, the kitchen nothing more.
    EXPECT_EQ(printed().filter(QStringLiteral("Centro: Cocina")).size(), 1);
    // Only the added order has a drink after the kitchen's slip was printed, so the bar gets one
    // slip and the kitchen's running total stays at 1.
    ASSERT_EQ(printed().filter(QStringLiteral("Centro: Barra")).size(), 1);
    EXPECT_TRUE(printed().filter(QStringLiteral("Centro: Barra")).first().contains(QStringLiteral("1 Refresco de cola")));

    // "Facturar" charges the sale with its invoice asked for: the invoice
    // data first. The customer has no tax id yet: the cashier adds it.
    tapSale(0);
    tap("btnFacturar", screen);
    QWidget* charge = find("ctrCobro", screen);
    ASSERT_TRUE(charge);
    snap(QStringLiteral("facturar"));
    // The first touch of btnFacOK is meant to be turned down, as the customer has no tax id. After
    // it is added below, the same button is touched again and leads on to the charge.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El cliente DOM01 no tiene RFC."));
    tap("btnFacOK", charge);
    tap("btnBuscar", charge);
    // Searched inside the charge page, because the customer step of a new sale goes by the same
    // name.
    QWidget* search = find("ctrB", charge);
    ASSERT_TRUE(search);
    snap(QStringLiteral("buscar-cliente"));
    // The one customer found opens to be changed: invoiced, with a tax id.
    tap("btnBuscar", search);
    snap(QStringLiteral("cliente-encontrado"));
    tap("Check1", search);
    type("txtRFC", QStringLiteral("FEMM800101AB1"), search);
    tap("btnOK", search);
    snap(QStringLiteral("con-rfc"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT RFC FROM Cliente WHERE Codigo = 'DOM01'")).toString(),
              QStringLiteral("FEMM800101AB1"));
    tap("btnFacOK", charge);
    snap(QStringLiteral("cobro-factura"));
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    ASSERT_TRUE(cash);
    EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), Tacos + Refresco);
    tap(cash);
    type(cash, QStringLiteral("200"));
    tap("btnOK", charge);
    snap(QStringLiteral("facturada"));
    EXPECT_EQ(saleValue("StatusFinanciero", sale), Paid);
    // The invoice is a row of its own in Venta, with Documento 4, and the sale points to it
    // through AplicadoA. The lookup takes no sale key, so it counts on this test making the only
    // invoice.
    const qint64 invoice = count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 4"));
    ASSERT_GT(invoice, 0);
    EXPECT_EQ(saleValue("AplicadoA", sale), invoice);
    const QStringList invoices = printed().filter(QStringLiteral("FACTURA"));
    ASSERT_EQ(invoices.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    for (const char* text : {"RFC: FEMM800101AB1", "Cliente: Mar", "1 Tacos de res", "1 Refresco de cola", "$ 133.40"})
        EXPECT_TRUE(invoices.first().contains(QString::fromUtf8(text))) << text << " in\n" << invoices.first().toStdString();
}

TEST_F(DeliverySystemTest, ChargingAllOfADeliveryPersonsSalesChargesEachForItsOwnTotal)
{
    openCashSession();
    const qint64 cut = openCut();
    ASSERT_GT(cut, 0);
    ASSERT_TRUE(openDelivery());

    // Two customers of the sample order; both sales go out with Pedro, a
    // third one with Sofía.
    newSaleFor(QStringLiteral("DOM01"));
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Quesadilla")});
    const qint64 first = lastSale();
    newSaleFor(QStringLiteral("CRED01"));
    orderProducts({QStringLiteral("Refresco de cola"), QStringLiteral("Quesadilla")});
    const qint64 second = lastSale();
    newSaleFor(QStringLiteral("DOM01"));
    orderProducts({QStringLiteral("Refresco de cola")});
    const qint64 third = lastSale();
    ASSERT_GT(second, first);
    ASSERT_GT(third, second);
    EXPECT_EQ(saleTotal(first), Tacos + Quesadilla);
    EXPECT_EQ(saleTotal(second), Refresco + Quesadilla);
    ASSERT_EQ(list()->rowCount(), 3);
    // The last row goes first so that the others keep their places. Rows 0, 1, 2 are first,
    // second, third; once row 2 is gone, row 0 is the first sale, and after that has left, row 0
    // is the second.
    send(2, QStringLiteral("Sofía Torres"));
    send(0, QStringLiteral("Pedro Ramírez"));
    send(0, QStringLiteral("Pedro Ramírez"));
    for (const qint64 sale : {first, second, third}) {
        EXPECT_EQ(saleValue("StatusAdministrativo", sale), Sent);
        EXPECT_EQ(saleValue("IRepartidor", sale), sale == third ? Sofia : Pedro);
    }
    EXPECT_EQ(printed().filter(QStringLiteral("Entregar en:")).size(), 3);

    // Pedro comes back with both: everything he carried is charged at once.
    showSentWith(QStringLiteral("Pedro Ramírez"));
    ASSERT_EQ(list()->rowCount(), 2);
    QWidget* screen = find("frmHomeDelivery");
    tap("btnCobrarTodo", screen);
    QWidget* panel = find("eRPTodo", screen);
    ASSERT_TRUE(panel);
    // 150.80 for the first sale and 87.00 for the second make 237.80; Sofía's 34.80 must not be in
    // it.
    const Currency total = Tacos + Quesadilla + Refresco + Quesadilla;
    auto* sales = find<QTableWidget>("GridPTodo", panel);
    ASSERT_TRUE(sales);
    ASSERT_EQ(sales->rowCount(), 2);
    Currency shownSum;
    // The amounts are in column 3. Their sum is checked apart from the label below, so a wrong row
    // and a wrong total show up separately.
    for (int r = 0; r < sales->rowCount(); ++r)
        shownSum += money(sales->item(r, 3)->text());
    EXPECT_EQ(shownSum, total);
    EXPECT_EQ(shownAmount(find<QLabel>("lblTotalTodo", panel)), total);
    auto* cash = find<QLineEdit>("txtEfectivoTodo", panel);
    tap(cash);
    type(cash, QStringLiteral("300"));
    // 300 - 237.80 leaves 62.20 of change for the two sales together.
    EXPECT_EQ(shownAmount(find<QLabel>("lblCambioTodo", panel)), Currency::fromUnits(300) - total);
    // With this box ticked the sales are charged and marked delivered in one step: both end as
    // Delivered and leave the list with no call of markDelivered.
    tap("chkEntregados", panel);
    snap(QStringLiteral("cobrar-todo"));
    tap("btnOKPTodo", panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(list()->rowCount(), 0);
    snap(QStringLiteral("cobradas"));

    // Each sale is paid for its own total, in cash, in the open cut.
    Currency movements;
    // One payment has to be split by sale: movements of 150.80 and 87.00, not one of 237.80 or of
    // the 300 given. Adding them up again shows that nothing was lost or counted twice.
    for (const qint64 sale : {first, second}) {
        EXPECT_EQ(saleValue("StatusFinanciero", sale), Paid);
        EXPECT_EQ(saleValue("FormaPago", sale), 1);
        EXPECT_EQ(saleValue("StatusAdministrativo", sale), Delivered);
        EXPECT_EQ(saleValue("ICorte", sale), cut);
        const qint64 movement = saleValue("IMovCaja", sale);
        ASSERT_GT(movement, 0);
        EXPECT_EQ(count(QStringLiteral("SELECT ICorte FROM MovCaja WHERE Sys_PK = ?"), {movement}), cut);
        const Currency cashIn =
            Currency::fromVariant(scalar(QStringLiteral("SELECT Efectivo FROM MovCaja WHERE Sys_PK = ?"), {movement}));
        EXPECT_EQ(cashIn, saleTotal(sale));
        movements += cashIn;
    }
    EXPECT_EQ(movements, total);
    // What Sofía carries waits for her.
    EXPECT_EQ(saleValue("StatusFinanciero", third), 0);
    EXPECT_EQ(saleValue("StatusAdministrativo", third), Sent);
    // Asks for NULL in the statement itself, to tell a sale without a cash movement from one with
    // a key stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND IMovCaja IS NULL"), {third}), 1);
    // The cash count of the delivery screen counts it in the drawer.
    tap("btnArqueo", screen);
    const QStringList counts = printed().filter(QStringLiteral("EFECTIVO EN CAJA"));
    ASSERT_EQ(counts.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    // Captures the amount after the "$" with any spaces between, thousands separators and decimals
    // included, for money() to read.
    const QRegularExpression cashLine(QStringLiteral("EFECTIVO EN CAJA\\s+\\$\\s*([0-9,.]+)"));
    const QRegularExpressionMatch m = cashLine.match(counts.first());
    ASSERT_TRUE(m.hasMatch()) << counts.first().toStdString();
    // Only the 237.80 of Pedro's sales may be there. The check holds as long as opening the
    // session puts no cash of its own on this line.
    EXPECT_EQ(money(m.captured(1)), total) << counts.first().toStdString();
    EXPECT_EQ(Currency::fromVariant(scalar(
                  QStringLiteral("SELECT SUM(Efectivo) FROM MovCaja WHERE ICorte = ? AND Ingreso = 1 AND Cancelado = 0"),
                  {cut})),
              total);
}

TEST_F(DeliverySystemTest, ADeliveredTicketIsFoundByTheTicketSearchAndReprintedWithItsFolioAndAmounts)
{
    openCashSession();
    ASSERT_TRUE(openDelivery());
    newSaleFor(QStringLiteral("DOM01"));
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Quesadilla")});
    const qint64 sale = lastSale();
    send(0, QStringLiteral("Pedro Ramírez"));
    showSentWith(QStringLiteral("Pedro Ramírez"));
    tapSale(0);
    chargeSelected("200");
    markDelivered();
    ASSERT_EQ(saleValue("StatusAdministrativo", sale), Delivered);
    const Currency total = Tacos + Quesadilla;
    const QString reference = scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    // The reprint asks for the folio, which is not in the sale's row but in FoliosDocumentos,
    // reached through IFolio.
    const qint64 folio = count(QStringLiteral("SELECT f.Folio FROM Venta v INNER JOIN FoliosDocumentos f "
                                              "ON f.Sys_PK = v.IFolio WHERE v.Sys_PK = ?"),
                               {sale});
    ASSERT_GT(folio, 0);
    // Taken after the charge and before the reprint: its size is the base for "one more ticket",
    // and its last entry is the original that the copy is compared with.
    const QStringList before = printed().filter(QStringLiteral("TICKET"));
    ASSERT_FALSE(before.isEmpty());

    // The ticket search of the options lists the delivery ticket.
    QWidget* screen = find("frmHomeDelivery");
    tap("btnMas", screen);
    // The handler is set up before the touch that opens the dialog and works it while it is open;
    // its return value is the dialog's result. Rejected leaves the search without choosing a
    // ticket.
    dialogs.expectDialog(QStringLiteral("dlgBrwTicket"), [&](QDialog& d) {
        tap("cmdBuscar", &d);
        auto* grid = find<widgets::DataGrid>("dxGrid", &d);
        EXPECT_EQ(grid ? grid->rowCount() : 0, 1);
        // EXPECT does not stop the handler, so this guard keeps the cell checks from reading a
        // missing grid or row.
        if (grid && grid->rowCount() == 1) {
            const auto text = [grid](const char* column) {
                return grid->model()->text(0, grid->model()->column(QString::fromLatin1(column)));
            };
            EXPECT_EQ(text("Referencia"), reference);
            EXPECT_EQ(text("Cliente"), QStringLiteral("María Fernández"));
            EXPECT_EQ(money(text("Total")), total);
        }
        snap(QStringLiteral("buscar-ticket"));
        return int(QDialog::Rejected);
    });
    tapCaption(QStringLiteral("Buscar ticket"), find("gOptionsPane"));

    // The reprint of the configuration prints it again by its folio.
    EXPECT_FALSE(shown("gOptionsPane"));
    tap("btnMas", screen);
    // Both dialogs are announced before the one touch that starts the chain: "Configuración" opens
    // the first, and the button on its "Avanzadas" tab leads to the reprint.
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [this](QDialog& d) {
        tapTab(&d, QStringLiteral("Avanzadas"));
        tap("KewlButtons2", &d);
        return int(QDialog::Rejected);
    });
    dialogs.expectDialog(QStringLiteral("dlgReImpresion"), [&](QDialog& d) {
        // The same folio goes into both boxes, and exactly one more ticket is expected for it.
        type("txtF1", QString::number(folio), &d);
        type("txtF2", QString::number(folio), &d);
        snap(QStringLiteral("reimpresion"));
        tap("btnImprimirTicket", &d);
        tap("BtnCerrar", &d);
        // BtnCerrar has already closed the dialog, so its own result is handed back.
        return d.result();
    });
    tapCaption(QStringLiteral("Configuración"), find("gOptionsPane"));
    const QStringList after = printed().filter(QStringLiteral("TICKET"));
    ASSERT_EQ(after.size(), before.size() + 1) << printed().join(QStringLiteral("----\n")).toStdString();
    // A copy of the ticket the customer got: the same folio, lines and
    // amounts, with the cash the drawer took.
    const QString copy = after.last();
    EXPECT_TRUE(copy.contains(QStringLiteral("*** COPIA ***"))) << copy.toStdString();
    // Cuts out the part from the reference up to the TOTAL line, leaving out the copy mark and the
    // payment lines, which may differ between original and copy. If either mark is missing or they
    // are in the wrong order, the result is empty.
    const auto body = [](const QString& ticket) {
        const qsizetype from = ticket.indexOf(QStringLiteral("Referencia: "));
        const qsizetype to = ticket.indexOf(QStringLiteral("\nTOTAL"));
        return from >= 0 && to > from ? ticket.mid(from, to - from) : QString();
    };
    // Without this, two tickets that both lack the marks would give two empty texts and pass as
    // equal.
    EXPECT_FALSE(body(copy).isEmpty()) << copy.toStdString();
    EXPECT_EQ(body(copy), body(before.last()));
    EXPECT_TRUE(copy.contains(QStringLiteral("Referencia: ") + reference)) << copy.toStdString();
    EXPECT_EQ(printedAmount(copy, QStringLiteral("TOTAL")), Currency::parse(u"150.80").value());
    // The copy shows 98.60 + 52.20 = 150.80 as cash, the amount kept, although the customer gave
    // 200.
    EXPECT_EQ(printedAmount(copy, QStringLiteral("Efectivo")), Currency::parse(u"150.80").value());
}

} // namespace
