/*
 * Drives the table service of the till from opening a table to its paid ticket, and checks each
 * stage in several places: what the screen shows, what the database stores and what the printers
 * received. The fixture wraps the repeated steps of opening, selecting and charging, and the
 * readers that fetch a sale's amounts or its ticket by its key. A test opens a cash session first,
 * orders for a table, takes the newest sale of that table name as its key and then follows that
 * key through splitting, discounting and charging. Expected amounts are worked out by hand from
 * the catalogue prices, so a change in the sample data or in rounding shows up here.
 */
#include "pos/tillfront/systemtests/Till.h"

#include "framework/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

using system_tests::TillSystemTest;

// The sample's catalogue prices with their 16 % tax.
const Currency Tacos = Currency::parse(u"98.60").value();
// The net price is what the tickets print on the product lines: 45.00 plus 16 % (7.20) gives this
// 52.20, just as 85.00 gives the tacos' 98.60 and 30.00 the soft drink's 34.80.
const Currency Cerveza = Currency::parse(u"52.20").value();
const Currency Refresco = Currency::parse(u"34.80").value();
const Currency Quesadilla = Currency::parse(u"52.20").value();

// Turns an expected amount written in a test into a Currency. The result is unwrapped at once, so
// the text has to be a readable amount such as "46.40".
Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// Adds no state of its own: the helpers work on the running program and database through the base
// fixture. Widgets are looked up on the table screen again at each call, so the helpers keep
// working after an order or a split has brought the screen back.
class TableSystemTest : public TillSystemTest
{
protected:
    QWidget* tableScreen() { return find("frmTableService"); }

    // "Abrir mesa" on the table-service screen (entered from the home
    // screen when it is not shown yet), the table typed, and its first
    // order, which opens by itself.
    void openTable(const QString& table, const QStringList& products)
    {
        // Without an open table there is nothing to order on; the test then stops at its own check
        // that a sale exists.
        if (!openTableNamed(table))
            return;
        orderProducts(products);
    }
    // A table of the floor plan, touched.
    void selectTable(const QString& table) { tapCaption(table, find("Flp", tableScreen())); }
    // An account of the strip below the plan (split and joined accounts).
    void selectStripAccount(const QString& account) { tapCaption(account, find("gbExt", tableScreen())); }
    // An amount of the account panel.
    Currency panelAmount(const char* label) { return shownAmount(find<QLabel>(label, tableScreen())); }

    // The key of the newest sale under that account name. Paid sales keep their table name, so a
    // table used twice has several rows and only the highest key is the current one. Callers check
    // that the result is above 0 before they use it.
    qint64 saleNamed(const QString& account)
    {
        return count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = ?"), {account});
    }
    // Lets the database work out an expression over the columns of one sale. The expression is
    // pasted into the statement, because columns cannot be bound as parameters, while the key is
    // bound; pass only fixed text from the tests.
    Currency stored(const char* expression, qint64 sale)
    {
        return Currency::fromVariant(
            scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(expression)), {sale}));
    }
    // What the customer pays: the lines, less the discounts, plus the taxes
    // and the tip.
    Currency storedTotal(qint64 sale)
    {
        return stored("Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 "
                      "+ ImporteAdicional",
                      sale);
    }
    // The ticket printed for that sale (empty, with a failure, when there
    // is not exactly one).
    QString ticketOf(qint64 sale)
    {
        // The reference printed on the ticket is the link between a database row and a printout,
        // so it is read from the sale first.
        const QString reference = scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
        // The line break after the reference is part of the search: without it, reference 12 would
        // also match the ticket of 123.
        const QStringList tickets =
            printed().filter(QStringLiteral("TICKET")).filter(QStringLiteral("Referencia: ") + reference + QLatin1Char('\n'));
        // A sale whose bill was printed before its charge has two tickets, so this helper fits
        // only while one of them exists. The message lists all printouts to show what came out
        // instead.
        EXPECT_EQ(tickets.size(), 1) << "tickets of " << reference.toStdString() << " in\n"
                                     << printed().join(QStringLiteral("----\n")).toStdString();
        // value(0) gives an empty string for an empty list, so the caller's checks fail one by one
        // instead of the test crashing.
        return tickets.value(0);
    }
    // A ticket line with that label on the left and that amount on the
    // right; a product's amount is on the line below its name.
    // Whether the ticket has a line of that label (a product line's
    // quantity and description, a total's caption) ending in that amount.
    static bool printsLine(const QString& ticket, const char* label, const char* amount)
    {
        // Label and amount are escaped because they hold characters such as "." that mean
        // something in a pattern. The optional minus admits deductions, so "Descuento global 10%"
        // matches with 21.50 whether or not a sign is printed. The line break at both ends keeps
        // "TOTAL" from matching inside a longer line.
        const QString pattern = QStringLiteral("(^|\n) *%1 +-?\\$ %2\n")
                                    .arg(QRegularExpression::escape(QString::fromUtf8(label)),
                                         QRegularExpression::escape(QString::fromLatin1(amount)));
        return ticket.contains(QRegularExpression(pattern));
    }
    // The row of a list showing that product.
    static int rowOf(QTreeWidget* list, const QString& product)
    {
        // The product name stands in column 1. A null list skips the loop and counts as not found,
        // and with duplicates the first row wins.
        for (int row = 0; list && row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(1) == product)
                return row;
        // No row has index -1, so callers can tell a missing product from one in the first row, 0.
        return -1;
    }
    // The payment panel for the selected account, with the total it asks.
    QWidget* startCharge(Currency expected)
    {
        // The account must be selected beforehand, since the button charges whichever one the
        // screen has current.
        tap("BtnCobrar", tableScreen());
        QWidget* charge = find("ctrCobro", tableScreen());
        if (charge) {
            // A wrong total is reported but does not stop the charge, so the later checks still
            // show what was stored and printed.
            EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), expected);
        }
        // May be null when the panel did not open; both charging helpers return early in that
        // case.
        return charge;
    }
    // The amount given may exceed the total: 250 for an account of 232.00 leaves 18.00 of change
    // on the ticket.
    void chargeInCash(Currency expected, const QString& given)
    {
        QWidget* charge = startCharge(expected);
        if (!charge)
            return;
        auto* cash = find<QLineEdit>("txtEfectivo", charge);
        tap(cash);
        type(cash, given);
        tap("btnOK", charge);
    }
    // Takes the panel's other-payment route instead of the cash box. No amount is typed, only the
    // card's reference, which the test later looks for in the payment details.
    void chargeByCard(Currency expected, const QString& reference)
    {
        QWidget* charge = startCharge(expected);
        if (!charge)
            return;
        tap("btnOtro", charge);
        QWidget* other = find("eOF", charge);
        if (!other)
            return;
        tap("optTarjeta", other);
        type("txtRefOtra", reference, other);
        tap("btnOtroOK", other);
    }
};

TEST_F(TableSystemTest, ATableFromOpeningToItsChargeLeavesItFreeAndPaid)
{
    openCashSession();
    // Opening the table goes straight to its first order.
    openTable(QStringLiteral("S1"), {QStringLiteral("Tacos de res"), QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});

    const qint64 sale = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S1'"));
    ASSERT_GT(sale, 0);
    // Status 1 is the account just opened; closing it with a bill makes it 2. The checks for a
    // free table therefore look for either value.
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 1);
    // Two tacos at 98.60 and a beer at 52.20.
    const Currency total = Currency::fromRaw(2 * 986000 + 522000);
    // Raw amounts count ten-thousandths, so 98.60 is 986000 and the expected sum is 2494000, that
    // is 249.40. The stored side adds the tax to the net subtotal: 215.00 + 34.40.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Subtotal + Impuesto1 - Descuento1 - Descuento2 "
                                                          "FROM Venta WHERE Sys_PK = ?"),
                                           {sale})),
              total);

    QWidget* screen = find("frmTableService");
    ASSERT_TRUE(screen);
    tapCaption(QStringLiteral("S1"), find("Flp", screen));
    snap(QStringLiteral("cuenta"));
    tap("BtnCobrar", screen);
    QWidget* charge = find("ctrCobro", screen);
    ASSERT_TRUE(charge);
    EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), total);
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    tap(cash);
    type(cash, QStringLiteral("300"));
    tap("btnOK", charge);
    snap(QStringLiteral("cobrada"));

    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // The paid sale keeps its table name, so the table is free when none of its rows is still in
    // an open status, not when the rows are gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = 'S1' AND StatusAdministrativo IN (1, 2)")),
              0)
        << "the table is free again";
    EXPECT_EQ(printed().filter(QStringLiteral("TICKET")).size(), 1);
    // The kitchen and the bar each got their part of the order.
    EXPECT_EQ(printed().filter(QStringLiteral("Centro: Cocina")).size(), 1);
    EXPECT_EQ(printed().filter(QStringLiteral("Centro: Barra")).size(), 1);
}

// Follows one account of 336.40 as it becomes two, S1@A with 232.00 and S1@B with 104.40, and
// checks that sums, payments and tickets never mix between them.
TEST_F(TableSystemTest, ATableSplitInTwoIsChargedAccountByAccountInCashAndByCardAndLeftFree)
{
    openCashSession();
    openTable(QStringLiteral("S1"), {QStringLiteral("Tacos de res"), QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 sale = saleNamed(QStringLiteral("S1"));
    ASSERT_GT(sale, 0);
    QWidget* screen = tableScreen();
    ASSERT_TRUE(screen);

    // A second order on the same account.
    selectTable(QStringLiteral("S1"));
    tap("BtnComandar", screen);
    orderProducts({QStringLiteral("Quesadilla"), QStringLiteral("Refresco de cola")});
    ASSERT_TRUE(tableScreen()) << "the screen is back after the order";
    // The account panel shows the account with both orders at once.
    const Currency whole = 2 * Tacos + Cerveza + Quesadilla + Refresco;
    EXPECT_EQ(panelAmount("lblMTotal"), whole);
    // Net prices: 2 x 85.00 + 45.00 + 45.00 + 30.00 = 290.00. The 16 % on it is 46.40, and both
    // together make the 336.40 of the total.
    EXPECT_EQ(panelAmount("lblMSub"), money("290.00"));
    EXPECT_EQ(panelAmount("lblMImpuestos"), money("46.40"));
    EXPECT_EQ(storedTotal(sale), whole);
    // Each order went to the kitchen for its dishes and to the bar for its
    // drink.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND ICProduccion = 1"), {sale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND ICProduccion = 2"), {sale}), 2);
    // Kept as the mark to compare with after the split, which must not send anything to the
    // production centres again.
    const qsizetype kitchenOrders = printed().filter(QStringLiteral("Centro: ")).size();
    snap(QStringLiteral("dos-ordenes"));

    // The account divided in two: the beer of the first order and the
    // quesadilla of the second go to the new account, the rest stays.
    tap("btnDividir", screen);
    QWidget* split = find("dlgSplit");
    ASSERT_TRUE(split);
    snap(QStringLiteral("numero-de-cuentas"));
    tap("cmdAceptar", split);
    auto* from = find<QTreeWidget>("lvwfrom", split);
    auto* to = find<QTreeWidget>("lvwTo", split);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(find<QComboBox>("cmbCuentas", split)->currentText(), QStringLiteral("S1@B"));
    for (const QString& drink : {QStringLiteral("Cerveza"), QStringLiteral("Quesadilla")}) {
        // Looked up anew for each product, because a moved line leaves the list and the rows below
        // it shift up.
        const int row = rowOf(from, drink);
        ASSERT_GE(row, 0) << drink.toStdString() << " is not offered";
        tapRow(from, row);
        tap("btn(1)", split);
    }
    EXPECT_EQ(rowOf(from, QStringLiteral("Cerveza")), -1);
    EXPECT_EQ(to->topLevelItemCount(), 2);
    snap(QStringLiteral("reparto"));
    tap("btnOK", split);
    // The dialog is still read after its OK button, so it has to be hidden at this point and not
    // yet destroyed.
    ASSERT_FALSE(split->isVisible());
    screen = tableScreen();
    ASSERT_TRUE(screen) << "the screen is back after the split";
    snap(QStringLiteral("dividida"));
    // The account that was divided is no longer shown as it was.
    EXPECT_EQ(panelAmount("lblMTotal"), Currency());
    // With no account current there is nothing to charge until the cashier picks one of the two.
    EXPECT_FALSE(find("BtnCobrar", screen)->isEnabled());

    const qint64 second = saleNamed(QStringLiteral("S1@B"));
    ASSERT_GT(second, 0);
    // The first account is the old row under a new name, so the key taken before the split still
    // leads to it; only S1@B is a new sale.
    EXPECT_EQ(saleNamed(QStringLiteral("S1@A")), sale) << "the divided account keeps its sale";
    EXPECT_EQ(storedTotal(sale), 2 * Tacos + Refresco);
    EXPECT_EQ(storedTotal(second), Cerveza + Quesadilla);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {second}), 1)
        << "the quesadilla's order follows it";
    EXPECT_EQ(printed().filter(QStringLiteral("Centro: ")).size(), kitchenOrders) << "a split prints no kitchen order";

    // The table offers its two accounts; the first is charged in cash.
    dialogs.expectDialog(QStringLiteral("dlgSelCuenta"), [this](QDialog& d) {
        auto* list = find<QListWidget>("lst", &d);
        EXPECT_EQ(list ? list->count() : 0, 2);
        // The entries are read only when both exist, so a wrong count ends as a failed check and
        // not as a null item.
        if (list && list->count() == 2) {
            EXPECT_EQ(list->item(0)->text(), QStringLiteral("S1@A"));
            EXPECT_EQ(list->item(1)->text(), QStringLiteral("S1@B"));
        }
        EXPECT_EQ(find<QLabel>("lblCant", &d)->text(), QStringLiteral("2"));
        tapRow(list, 0);
        tap("cmdOk", &d);
        return int(QDialog::Accepted);
    });
    selectTable(QStringLiteral("S1"));
    // What stayed behind: 2 x 98.60 + 34.80 = 232.00.
    EXPECT_EQ(panelAmount("lblMTotal"), 2 * Tacos + Refresco);
    snap(QStringLiteral("subcuenta-a"));
    chargeInCash(2 * Tacos + Refresco, QStringLiteral("250"));

    // The second from its button below the plan, by card.
    selectStripAccount(QStringLiteral("S1@B"));
    EXPECT_EQ(panelAmount("lblMTotal"), Cerveza + Quesadilla);
    snap(QStringLiteral("subcuenta-b"));
    chargeByCard(Cerveza + Quesadilla, QStringLiteral("4321"));
    snap(QStringLiteral("cobradas"));

    for (const qint64 account : {sale, second})
        EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {account}), 2);
    const qint64 cashMovement = count(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {sale});
    const qint64 cardMovement = count(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {second});
    // The cash movement holds the amount charged, 232.00, and not the 250 handed over.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Efectivo FROM MovCaja WHERE Sys_PK = ?"),
                                           {cashMovement})),
              2 * Tacos + Refresco);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Efectivo FROM MovCaja WHERE Sys_PK = ?"),
                                           {cardMovement})),
              Currency());
    // The card reference may be stored in either of two detail tables, so both counts are added. A
    // sum of 1 proves it was recorded exactly once, in one of them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DetalleTarjetas WHERE FK_MovCaja_Tarjetas = ? "
                                   "AND Referencia LIKE '%4321'"),
                    {cardMovement})
                  + count(QStringLiteral("SELECT COUNT(*) FROM DetalleOtrasFormas WHERE FK_MovCaja_OtrasFormas = ? "
                                         "AND (Texto1 LIKE '%4321%' OR Texto2 LIKE '%4321%')"),
                          {cardMovement}),
              1);

    // Each ticket holds its own lines and amounts.
    const QString first = ticketOf(sale);
    // Product lines print net amounts: 170.00 + 30.00 = 200.00, plus 32.00 of tax makes 232.00,
    // and 250.00 in cash leaves 18.00.
    for (const auto& [label, amount] : std::initializer_list<std::pair<const char*, const char*>>{
             {"2 Tacos de res", "170.00"}, {"1 Refresco de cola", "30.00"}, {"Subtotal", "200.00"},
             {"IVA 16%", "32.00"}, {"TOTAL", "232.00"}, {"Efectivo", "250.00"}, {"Cambio", "18.00"}})
        EXPECT_TRUE(printsLine(first, label, amount)) << label << " " << amount << " in\n" << first.toStdString();
    // The other account's products must not appear here, nor captions for a discount or tip that
    // was never given.
    for (const char* text : {"Cerveza", "Quesadilla", "Descuento", "Propina"})
        EXPECT_FALSE(first.contains(QString::fromUtf8(text))) << text << " in\n" << first.toStdString();
    const QString card = ticketOf(second);
    for (const auto& [label, amount] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1 Cerveza", "45.00"}, {"1 Quesadilla", "45.00"}, {"Subtotal", "90.00"}, {"IVA 16%", "14.40"},
             {"TOTAL", "104.40"}})
        EXPECT_TRUE(printsLine(card, label, amount)) << label << " " << amount << " in\n" << card.toStdString();
    for (const char* text : {"Tacos de res", "Refresco de cola", "Efectivo"})
        EXPECT_FALSE(card.contains(QString::fromUtf8(text))) << text << " in\n" << card.toStdString();

    // The table is free: nothing open carries its name, no sub-account is
    // left below the plan, and the table opens again for the next guests.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa LIKE 'S1%' "
                                   "AND StatusAdministrativo IN (1, 2)")),
              0);
    // The strip may be gone altogether once the accounts are paid; only if it is still shown does
    // it have to be without them.
    if (QWidget* strip = shown("gbExt", tableScreen())) {
        EXPECT_FALSE(button(QStringLiteral("S1@"), strip)) << "a paid sub-account is still offered";
    }
    openTable(QStringLiteral("S1"), {QStringLiteral("Cerveza")});
    const qint64 next = saleNamed(QStringLiteral("S1"));
    // A higher key shows that the table got a new sale and did not reopen one of the paid ones.
    EXPECT_GT(next, second);
    EXPECT_EQ(storedTotal(next), Cerveza);
    snap(QStringLiteral("de-nuevo"));
}

// Carries one account of 249.40 through a 10 % discount to 224.46 and a 10 % tip to 246.91,
// comparing panel, database, bill and final ticket after the steps that change them.
TEST_F(TableSystemTest, ATenPercentDiscountAndATipAreShownStoredBilledChargedAndPrintedToTheCent)
{
    openCashSession();
    openTable(QStringLiteral("S2"), {QStringLiteral("Tacos de res"), QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 sale = saleNamed(QStringLiteral("S2"));
    ASSERT_GT(sale, 0);
    QWidget* screen = tableScreen();
    ASSERT_TRUE(screen);
    selectTable(QStringLiteral("S2"));
    EXPECT_EQ(panelAmount("lblMTotal"), 2 * Tacos + Cerveza);

    // 10 % off the whole account: the frame works the amount out as the
    // percentage is typed.
    tap("btnDescuentos", screen);
    QWidget* discount = find("eRDesc", screen);
    ASSERT_TRUE(discount);
    EXPECT_EQ(shownAmount(find<QLabel>("lblDescSub1", discount)), money("215.00"));
    EXPECT_EQ(shownAmount(find<QLabel>("lblDescI", discount)), money("34.40"));
    EXPECT_EQ(shownAmount(find<QLabel>("lblDescT1", discount)), money("249.40"));
    auto* percentage = find<QLineEdit>("txtP1", discount);
    ASSERT_TRUE(percentage);
    // What the cashier types after touching the box replaces the "0" shown.
    tap(percentage);
    type(percentage, QStringLiteral("10"));
    EXPECT_EQ(percentage->text(), QStringLiteral("10"));
    // The frame takes the percentage from the total with tax: 10 % of 249.40 is 24.94, which
    // leaves 224.46.
    EXPECT_EQ(Currency::parse(find<QLineEdit>("txtD1", discount)->text().trimmed()), money("24.94"));
    EXPECT_EQ(shownAmount(find<QLabel>("lblDescT2", discount)), money("224.46"));
    snap(QStringLiteral("descuento"));
    tap("btnDescOK", discount);
    EXPECT_FALSE(shown("picDialog", screen)) << "the discount frame stays up";
    EXPECT_EQ(panelAmount("lblMSub"), money("215.00"));
    // The panel shows the discount before tax, 10 % of 215.00. The tax is then 16 % of the
    // remaining 193.50, that is 30.96, so the total agrees with the frame: 193.50 + 30.96 =
    // 224.46.
    EXPECT_EQ(panelAmount("lblMDesc"), money("21.50"));
    EXPECT_EQ(panelAmount("lblMImpuestos"), money("30.96"));
    EXPECT_EQ(panelAmount("lblMTotal"), money("224.46"));

    // A tip of 10 % after taxes.
    tap("btnPropina", screen);
    QWidget* tip = find("eRP", screen);
    ASSERT_TRUE(tip);
    // Every button of the frame can be touched: inside it, none over another.
    const QList<QAbstractButton*> buttons = tip->findChildren<QAbstractButton*>();
    // The count keeps the loop below from passing on an empty list; a button added to the frame
    // has to be counted here.
    EXPECT_EQ(buttons.size(), 6);
    for (QAbstractButton* b : buttons) {
        // A button's geometry is relative to its parent, so this comparison holds for buttons
        // placed directly on the frame.
        EXPECT_TRUE(tip->rect().contains(b->geometry())) << b->objectName().toStdString() << " lies outside the frame";
        for (QAbstractButton* other : buttons)
            EXPECT_TRUE(b == other || !b->geometry().intersects(other->geometry()))
                << b->objectName().toStdString() << " covers " << other->objectName().toStdString();
    }
    EXPECT_EQ(shownAmount(find<QLabel>("lblTAntesI", tip)), money("193.50"));
    EXPECT_EQ(shownAmount(find<QLabel>("lblTDespuesI", tip)), money("224.46"));
    auto* tipPercentage = find<QLineEdit>("txtPProp", tip);
    tap(tipPercentage);
    type(tipPercentage, QStringLiteral("10"));
    EXPECT_EQ(find<QLineEdit>("txtProp1", tip)->text(), QStringLiteral("19.35"));
    // 10 % of 224.46 is 22.446, rounded to 22.45; the box before it works on the amount before
    // tax, 193.50, and gives 19.35.
    EXPECT_EQ(find<QLineEdit>("txtProp2", tip)->text(), QStringLiteral("22.45"));
    snap(QStringLiteral("propina"));
    tap("btnPDI", tip);
    EXPECT_FALSE(shown("picDialog", screen)) << "the tip frame stays up";
    // The button just tapped applies the tip worked out after tax, so the total becomes 224.46 +
    // 22.45 = 246.91.
    EXPECT_EQ(panelAmount("lblMPropina"), money("22.45"));
    EXPECT_EQ(panelAmount("lblMTotal"), money("246.91"));
    snap(QStringLiteral("cuenta"));

    // What the database holds, to the cent.
    EXPECT_EQ(stored("Subtotal", sale), money("215.00"));
    EXPECT_EQ(stored("Descuento1 + Descuento2", sale), money("21.50"));
    EXPECT_EQ(stored("Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4", sale), money("30.96"));
    EXPECT_EQ(stored("ImporteAdicional", sale), money("22.45"));
    // The tip belongs to the sale and not to its lines, so the lines add up to 224.46 and not to
    // 246.91.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SUM(Precio * Cantidad - Descuento1 - Descuento2 "
                                                          "+ Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4) "
                                                          "FROM DVenta WHERE FK_Venta_Detalle = ?"),
                                           {sale})),
              money("224.46"))
        << "the lines carry the discount and their taxes";

    // The bill for the guests: the account closes with its amounts printed.
    tap("BtnCerrarMesa", screen);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // Read before the charge, while the bill is the only ticket with this reference.
    const QString bill = ticketOf(sale);
    for (const auto& [label, amount] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Descuento global 10%", "21.50"}, {"Propina", "22.45"}, {"TOTAL", "246.91"}})
        EXPECT_TRUE(printsLine(bill, label, amount)) << label << " " << amount << " in\n" << bill.toStdString();
    EXPECT_FALSE(bill.contains(QStringLiteral("Efectivo"))) << bill.toStdString();

    chargeInCash(money("246.91"), QStringLiteral("300"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(storedTotal(sale), money("246.91"));
    const QStringList tickets = printed().filter(QStringLiteral("TICKET"));
    ASSERT_EQ(tickets.size(), 2) << "the bill, then the ticket of the charge";
    // Both tickets carry the same reference, so the charge's ticket is told apart by its order of
    // printing.
    const QString ticket = tickets.last();
    for (const auto& [label, amount] : std::initializer_list<std::pair<const char*, const char*>>{
             {"2 Tacos de res", "170.00"}, {"1 Cerveza", "45.00"}, {"Subtotal", "215.00"}, {"Descuento global 10%", "21.50"},
             {"IVA 16%", "30.96"}, {"Propina", "22.45"}, {"TOTAL", "246.91"}, {"Efectivo", "300.00"},
             {"Cambio", "53.09"}})
        EXPECT_TRUE(printsLine(ticket, label, amount)) << label << " " << amount << " in\n" << ticket.toStdString();
}

TEST_F(TableSystemTest, TheTicketSearchFindsAPaidTableWithItsWaiterAndLines)
{
    openCashSession();
    openTable(QStringLiteral("S3"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 sale = saleNamed(QStringLiteral("S3"));
    ASSERT_GT(sale, 0);
    selectTable(QStringLiteral("S3"));
    chargeInCash(Tacos + Cerveza, QStringLiteral("200"));
    ASSERT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    const QString reference = scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    const QString waiter = scalar(QStringLiteral("SELECT Agente.Nombre FROM Venta INNER JOIN Agente "
                                                 "ON Agente.Sys_PK = Venta.IAgente WHERE Venta.Sys_PK = ?"),
                                  {sale})
                               .toString();
    ASSERT_FALSE(waiter.isEmpty()) << "the table has its waiter";

    // From the table-service screen's options.
    tap("btnMas", tableScreen());
    QWidget* pane = find("gOptionsPane");
    ASSERT_TRUE(pane);
    // The handler runs inside the tap at the end of the test, so the locals it captures by
    // reference are still alive.
    dialogs.expectDialog(QStringLiteral("dlgBrwTicket"), [&, this](QDialog& d) {
        tap("cmdBuscar", &d);
        auto* grid = find<widgets::DataGrid>("dxGrid", &d);
        // A missing grid counts as 0 rows, which fails against the expected 1.
        EXPECT_EQ(grid ? grid->rowCount() : 0, 1);
        if (grid && grid->rowCount() == 1) {
            // Finds the column by name, so the check does not depend on the order in which the
            // grid shows them.
            const auto shownIn = [grid](const char* column) {
                return grid->model()->text(0, grid->model()->column(QString::fromLatin1(column)));
            };
            EXPECT_EQ(shownIn("Referencia"), reference);
            EXPECT_EQ(shownIn("Mesa"), QStringLiteral("S3"));
            EXPECT_EQ(shownIn("Mesero"), waiter);
            EXPECT_EQ(Currency::parse(shownIn("Total").trimmed()), Tacos + Cerveza);
        }
        auto* lines = find<QTreeWidget>("lvw", &d);
        EXPECT_EQ(lines ? lines->topLevelItemCount() : 0, 2);
        if (lines && lines->topLevelItemCount() == 2) {
            EXPECT_EQ(lines->topLevelItem(0)->text(1), QStringLiteral("Tacos de res"));
            EXPECT_EQ(Currency::parse(lines->topLevelItem(0)->text(2).trimmed()), Tacos);
            EXPECT_EQ(lines->topLevelItem(1)->text(1), QStringLiteral("Cerveza"));
            EXPECT_EQ(Currency::parse(lines->topLevelItem(1)->text(2).trimmed()), Cerveza);
        }
        snap(QStringLiteral("busqueda"));

        // Another waiter served no ticket today.
        auto* waiters = find<QComboBox>("cmbMesero", &d);
        EXPECT_EQ(waiters ? waiters->currentText() : QString(), QStringLiteral("Todos"));
        // The entry only has to end in the waiter's name, so text in front of it is accepted. No
        // match gives -1, which the check for a positive index reports.
        const int own = waiters ? waiters->findText(waiter, Qt::MatchEndsWith) : -1;
        // Picks some other waiter: entry 1, or entry 2 when the table's own waiter is entry 1.
        // That is why the list needs more than two entries.
        const int other = own == 1 ? 2 : 1;
        EXPECT_GT(own, 0);
        EXPECT_GT(waiters ? waiters->count() : 0, 2);
        // Walks to the entry with the arrow keys, as a user would. The index must exist in the
        // list, because past either end the keys no longer move the selection and the loop would
        // not finish; the condition below makes sure of it.
        const auto chooseWaiter = [this, waiters](int index) {
            waiters->setFocus(Qt::MouseFocusReason);
            while (waiters->currentIndex() < index)
                QTest::keyClick(waiters, Qt::Key_Down);
            while (waiters->currentIndex() > index)
                QTest::keyClick(waiters, Qt::Key_Up);
            settle();
        };
        if (own > 0 && waiters->count() > 2) {
            chooseWaiter(other);
            tap("cmdBuscar", &d);
            // Here a missing grid counts as -1, since 0 is the expected result and would let it
            // pass unnoticed.
            EXPECT_EQ(grid ? grid->rowCount() : -1, 0) << waiters->currentText().toStdString();
            chooseWaiter(own);
            tap("cmdBuscar", &d);
            // Searching again for the table's own waiter brings the ticket back, which shows that
            // the empty result came from the filter.
            EXPECT_EQ(grid ? grid->rowCount() : -1, 1);
        }
        return int(QDialog::Rejected);
    });
    tapCaption(QStringLiteral("Buscar ticket"), pane);
}

} // namespace
