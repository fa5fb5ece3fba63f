// A charged account never changes again: an order, a split or any other
// operation left open on it, here or at another terminal, is refused once
// the account is paid, and a split leaves no empty account behind.
#include "pos/tillfront/systemtests/Till.h"

#include "libs/rulecore/cActions.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using system_tests::TillSystemTest;

// The sample's catalogue prices with their 16 % tax.
const Currency Tacos = Currency::parse(u"98.60").value();
const Currency Cerveza = Currency::parse(u"52.20").value();
const Currency Refresco = Currency::parse(u"34.80").value();
const Currency Quesadilla = Currency::parse(u"52.20").value();

const QString TacosDeRes = QStringLiteral("Tacos de res");
const QString UnaCerveza = QStringLiteral("Cerveza");
const QString UnRefresco = QStringLiteral("Refresco de cola");
const QString UnaQuesadilla = QStringLiteral("Quesadilla");

// What this terminal says when a second operation is started on an account
// that one of its dialogs has open, and when an account was charged meanwhile.
const QString EnEdicion = QStringLiteral("Termínela o cancélela antes de continuar.");
const QString YaCobrada = QStringLiteral("La cuenta ya fue cobrada o ya no está abierta");

class PaidAccountSystemTest : public TillSystemTest
{
protected:
    QWidget* tableScreen() { return find("frmTableService"); }

    // "Abrir mesa" on the table-service screen, the table typed, and its
    // first order, which opens by itself.
    qint64 openTable(const QString& table, const QStringList& products)
    {
        if (!openTableNamed(table))
            return 0;
        orderProducts(products);
        return saleNamed(table);
    }
    void selectTable(const QString& table) { tapCaption(table, find("Flp", tableScreen())); }
    void selectStripAccount(const QString& account) { tapCaption(account, find("gbExt", tableScreen())); }
    // From whatever window is in front back to the table-service screen,
    // the way a cashier does: through the home screen.
    QWidget* backToTablesThroughHome()
    {
        tap("btnTableService", find("frmHome"));
        return tableScreen();
    }

    qint64 saleNamed(const QString& account)
    {
        return count(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM Venta WHERE tlvnMesa = ?"), {account});
    }
    Currency storedTotal(qint64 sale)
    {
        return Currency::fromVariant(
            scalar(QStringLiteral("SELECT Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 "
                                  "+ Impuesto4 + ImporteAdicional FROM Venta WHERE Sys_PK = ?"),
                   {sale}));
    }
    Currency linesTotal(qint64 sale)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT COALESCE(SUM(Precio * Cantidad - Descuento1 - "
                                                           "Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + "
                                                           "Impuesto4), 0) FROM DVenta WHERE FK_Venta_Detalle = ?"),
                                            {sale}));
    }
    qint64 ordersOf(qint64 sale) { return count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}); }
    qint64 paidStatus(qint64 sale)
    {
        return count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale});
    }
    qint64 kitchenOrdersPrinted() const { return printed().filter(QStringLiteral("Centro: ")).size(); }

    // The payment panel for the selected account, paid in cash.
    void chargeInCash(Currency expected, const QString& given)
    {
        tap("BtnCobrar", tableScreen());
        QWidget* charge = find("ctrCobro", tableScreen());
        if (!charge)
            return;
        EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), expected);
        auto* cash = find<QLineEdit>("txtEfectivo", charge);
        tap(cash);
        type(cash, given);
        tap("btnOK", charge);
    }

    // Another terminal on the same database: its own connection and its own
    // rules object, under its own name as lock holder.
    rulecore::cActions& otherTerminal()
    {
        if (!m_other) {
            m_other = std::make_unique<rulecore::cActions>();
            m_other->SetObjects(&db(), nullptr, QStringLiteral("CAJA2"));
        }
        return *m_other;
    }
    // The other terminal's charge as its payment logic commits it: the
    // sale claimed while unpaid and open, then paid and done.
    void chargedAtTheOtherTerminal(qint64 sale)
    {
        qint64 matched = 0;
        ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2, StatusAdministrativo = 3, "
                                                "FormaPago = 1 WHERE Sys_PK = ? AND StatusFinanciero = 0 "
                                                "AND StatusAdministrativo IN (1, 2, 4, 5)"),
                                 {sale}, &matched));
        ASSERT_EQ(matched, 1);
    }

    // "Dividir mesa" on the selected account with that number of accounts.
    QWidget* startSplit(int accounts)
    {
        tap("btnDividir", tableScreen());
        QWidget* split = find("dlgSplit");
        if (!split)
            return nullptr;
        for (int n = 2; n < accounts; ++n)
            tap("cmdMas", split);
        EXPECT_EQ(find<QLineEdit>("txtCantidad", split)->text(), QString::number(accounts));
        tap("cmdAceptar", split);
        return split;
    }
    static int rowOf(QTreeWidget* list, const QString& product)
    {
        for (int row = 0; list && row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(1) == product)
                return row;
        return -1;
    }
    // The line of that product moved, whole, to the account chosen.
    void moveLine(QWidget* split, const QString& product)
    {
        auto* from = find<QTreeWidget>("lvwfrom", split);
        const int row = rowOf(from, product);
        ASSERT_GE(row, 0) << product.toStdString() << " is not offered";
        tapRow(from, row);
        tap("btn(1)", split);
    }
    qint64 accountsNamed(const QString& pattern)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa LIKE ? AND StatusAdministrativo <> 99"),
                     {pattern});
    }

private:
    std::unique_ptr<rulecore::cActions> m_other;
};

TEST_F(PaidAccountSystemTest, ATableWhoseOrderIsOpenIsNotChargedUntilTheOrderIsSentOrDropped)
{
    openCashSession();
    const qint64 sale = openTable(QStringLiteral("S1"), {TacosDeRes, TacosDeRes, UnaCerveza});
    ASSERT_GT(sale, 0);
    const qint64 orders = ordersOf(sale); // the kitchen's and the bar's
    ASSERT_TRUE(tableScreen());

    // A second order is started and left open while the cashier goes back
    // to the tables through the home screen.
    selectTable(QStringLiteral("S1"));
    tap("BtnComandar", tableScreen());
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(TacosDeRes, find("gbProductos", order));
    QWidget* screen = backToTablesThroughHome();
    ASSERT_TRUE(screen);
    selectTable(QStringLiteral("S1"));

    // Every other operation on that account is refused while the order is
    // open: charging, a discount, a tip, a courtesy, a split, a cancellation.
    for (const char* operation : {"BtnCobrar", "btnDescuentos", "btnPropina", "btnCortesia", "btnDividir"}) {
        messages.expectMessage(ui::Answer::Ok, EnEdicion);
        tap(operation, screen);
        EXPECT_FALSE(shown("ctrCobro", screen)) << operation;
        EXPECT_FALSE(shown("picDialog", screen)) << operation;
        EXPECT_FALSE(shown("dlgSplit")) << operation;
    }
    snap(QStringLiteral("cobro-rechazado"));
    EXPECT_EQ(paidStatus(sale), 0);
    EXPECT_EQ(storedTotal(sale), 2 * Tacos + Cerveza);

    // The order sent, the account is charged with it.
    ASSERT_TRUE(order->isVisible()) << "the open order was lost";
    const qint64 kitchen = kitchenOrdersPrinted();
    tap("cmdAceptar", order);
    EXPECT_EQ(ordersOf(sale), orders + 1);
    EXPECT_EQ(kitchenOrdersPrinted(), kitchen + 1);
    ASSERT_TRUE(tableScreen());
    selectTable(QStringLiteral("S1"));
    chargeInCash(3 * Tacos + Cerveza, QStringLiteral("400"));
    EXPECT_EQ(paidStatus(sale), 2);
    EXPECT_EQ(storedTotal(sale), 3 * Tacos + Cerveza);
    EXPECT_EQ(linesTotal(sale), 3 * Tacos + Cerveza);
    snap(QStringLiteral("cobrada"));
}

TEST_F(PaidAccountSystemTest, AnOrderConfirmedAfterItsTableWasChargedAtAnotherTerminalIsRefusedAndItsDialogCloses)
{
    openCashSession();
    const qint64 sale = openTable(QStringLiteral("S2"), {TacosDeRes, TacosDeRes, UnaCerveza});
    ASSERT_GT(sale, 0);
    const qint64 orders = ordersOf(sale); // the kitchen's and the bar's
    const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale});
    const Currency total = 2 * Tacos + Cerveza;

    selectTable(QStringLiteral("S2"));
    tap("BtnComandar", tableScreen());
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(TacosDeRes, find("gbProductos", order));
    tapCaption(UnRefresco, find("gbProductos", order));

    // The other terminal cannot take the account while the order is open
    // here; its charge goes through all the same.
    EXPECT_FALSE(otherTerminal().LockSale(sale));
    chargedAtTheOtherTerminal(sale);

    const qint64 kitchen = kitchenOrdersPrinted();
    messages.expectMessage(ui::Answer::Ok, YaCobrada);
    tap("cmdAceptar", order);
    snap(QStringLiteral("comanda-rechazada"));
    EXPECT_FALSE(order->isVisible()) << "the order of a charged account stays open";
    EXPECT_TRUE(tableScreen()) << "the tables are not shown again";

    // The paid sale is as it was charged, and the kitchen got nothing.
    EXPECT_EQ(ordersOf(sale), orders);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), lines);
    EXPECT_EQ(storedTotal(sale), total);
    EXPECT_EQ(linesTotal(sale), total);
    EXPECT_EQ(kitchenOrdersPrinted(), kitchen);
}

TEST_F(PaidAccountSystemTest, ASplitIsNotAppliedToAnAccountChargedWhileItsDialogWasOpen)
{
    openCashSession();
    const qint64 sale = openTable(QStringLiteral("P2"), {TacosDeRes, UnaCerveza, UnRefresco});
    ASSERT_GT(sale, 0);
    const qint64 orders = ordersOf(sale); // the kitchen's and the bar's
    selectTable(QStringLiteral("P2"));
    QWidget* split = startSplit(2);
    ASSERT_TRUE(split);
    moveLine(split, UnaCerveza);

    // Here: the divided account cannot be charged while the split is open.
    QWidget* screen = backToTablesThroughHome();
    ASSERT_TRUE(screen);
    tap("btnActualizar", screen);
    selectStripAccount(QStringLiteral("P2@A"));
    messages.expectMessage(ui::Answer::Ok, EnEdicion);
    tap("BtnCobrar", screen);
    EXPECT_FALSE(shown("ctrCobro", screen));
    EXPECT_EQ(paidStatus(sale), 0);
    snap(QStringLiteral("cobro-rechazado"));

    // Another terminal charges it all the same (what the divided account
    // held: tacos, beer and cola).
    chargedAtTheOtherTerminal(sale);
    ASSERT_TRUE(split->isVisible());
    messages.expectMessage(ui::Answer::Ok, YaCobrada);
    tap("btnOK", split);
    snap(QStringLiteral("division-rechazada"));
    EXPECT_FALSE(split->isVisible());
    EXPECT_TRUE(tableScreen());

    // The paid account keeps every line it was paid for; no open account
    // holds any of them, and the empty one the split had opened is gone.
    const Currency paid = Tacos + Cerveza + Refresco;
    EXPECT_EQ(storedTotal(sale), paid);
    EXPECT_EQ(linesTotal(sale), paid);
    EXPECT_EQ(ordersOf(sale), orders);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa LIKE 'P2%' "
                                   "AND StatusAdministrativo IN (1, 2)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta d INNER JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                                   "WHERE v.tlvnMesa LIKE 'P2%' AND v.Sys_PK <> ?"),
                    {sale}),
              0);
}

TEST_F(PaidAccountSystemTest, ASplitIntoMoreAccountsThanItFillsOpensOnlyTheFilledOnes)
{
    openCashSession();
    const qint64 sale = openTable(QStringLiteral("S5"), {TacosDeRes, UnaCerveza, UnRefresco, UnaQuesadilla});
    ASSERT_GT(sale, 0);
    selectTable(QStringLiteral("S5"));
    QWidget* split = startSplit(6);
    ASSERT_TRUE(split);
    auto* accounts = find<QComboBox>("cmbCuentas", split);
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->count(), 5) << "S5@B to S5@F are offered";
    moveLine(split, UnaCerveza);
    snap(QStringLiteral("reparto"));
    tap("btnOK", split);
    ASSERT_FALSE(split->isVisible());
    snap(QStringLiteral("dividida"));

    const qint64 second = saleNamed(QStringLiteral("S5@B"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(saleNamed(QStringLiteral("S5@A")), sale);
    EXPECT_EQ(accountsNamed(QStringLiteral("S5@%")), 2) << "empty accounts were left open";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa IN ('S5@C', 'S5@D', 'S5@E', 'S5@F')")), 0);
    EXPECT_EQ(storedTotal(sale), Tacos + Refresco + Quesadilla);
    EXPECT_EQ(storedTotal(second), Cerveza);
    if (QWidget* strip = shown("gbExt", tableScreen())) {
        EXPECT_FALSE(button(QStringLiteral("S5@C"), strip));
    }
}

TEST_F(PaidAccountSystemTest, TheDistributionOfASplitCanBeCancelledLeavingTheAccountAsItWas)
{
    openCashSession();
    const qint64 sale = openTable(QStringLiteral("S6"), {TacosDeRes, UnaCerveza, UnRefresco, UnaQuesadilla});
    ASSERT_GT(sale, 0);
    const qint64 orders = ordersOf(sale); // the kitchen's and the bar's
    const Currency total = Tacos + Cerveza + Refresco + Quesadilla;
    const qint64 sales = count(QStringLiteral("SELECT COUNT(*) FROM Venta"));
    selectTable(QStringLiteral("S6"));
    QWidget* split = startSplit(6);
    ASSERT_TRUE(split);
    moveLine(split, UnaCerveza);
    moveLine(split, TacosDeRes);
    snap(QStringLiteral("reparto"));
    tap("btnCancelar", split);
    ASSERT_FALSE(split->isVisible());
    ASSERT_TRUE(tableScreen()) << "the tables are not shown again";
    snap(QStringLiteral("cancelada"));

    EXPECT_EQ(saleNamed(QStringLiteral("S6")), sale) << "the account keeps its name";
    EXPECT_EQ(accountsNamed(QStringLiteral("S6@%")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta")), sales);
    EXPECT_EQ(storedTotal(sale), total);
    EXPECT_EQ(linesTotal(sale), total);
    EXPECT_EQ(ordersOf(sale), orders);

    // The account is whole and free: it is charged as it was ordered.
    selectTable(QStringLiteral("S6"));
    chargeInCash(total, QStringLiteral("300"));
    EXPECT_EQ(paidStatus(sale), 2);
}

} // namespace
