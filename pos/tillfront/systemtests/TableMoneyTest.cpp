#include "pos/tillfront/systemtests/Till.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using system_tests::TillSystemTest;

Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// The warnings the program writes to its log while it lives (a call by
// name to a method a screen does not have is one).
class LoggedWarnings
{
public:
    LoggedWarnings() { m_previous = qInstallMessageHandler(&LoggedWarnings::record); }
    ~LoggedWarnings() { qInstallMessageHandler(m_previous); }
    static QStringList& texts()
    {
        static QStringList seen;
        return seen;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            texts() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

// What an account adds up to: the lines, their discounts, their taxes and
// the tip.
struct Amounts
{
    const char* subtotal;
    const char* discount;
    const char* taxes;
    const char* tip;
    const char* total;
};

// A table's money through every kind of change the waiter and the cashier
// make to its account, read on the account panel, in the database and on
// paper.
class TableMoneySystemTest : public TillSystemTest
{
protected:
    QWidget* tables() { return find("frmTableService"); }

    // A table opened from the table-service screen with its first order.
    void openTable(const QString& table, const QStringList& products)
    {
        if (!openTableNamed(table))
            return;
        orderProducts(products);
    }
    void touchTable(const QString& table) { tapCaption(table, find("Flp", tables())); }
    qint64 saleOf(const QString& table)
    {
        return count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = ?"), {table});
    }
    Currency column(const char* expression, qint64 sale)
    {
        return Currency::fromVariant(
            scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(expression)), {sale}));
    }

    // The account shown on the panel and the sale stored hold those
    // amounts, and the sale's lines add up to its total before the tip.
    void expectAccount(qint64 sale, const Amounts& a, const char* step)
    {
        SCOPED_TRACE(step);
        QWidget* screen = tables();
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownAmount(find<QLabel>("lblMSub", screen)), money(a.subtotal));
        EXPECT_EQ(shownAmount(find<QLabel>("lblMDesc", screen)), money(a.discount));
        EXPECT_EQ(shownAmount(find<QLabel>("lblMImpuestos", screen)), money(a.taxes));
        EXPECT_EQ(shownAmount(find<QLabel>("lblMPropina", screen)), money(a.tip));
        EXPECT_EQ(shownAmount(find<QLabel>("lblMTotal", screen)), money(a.total));
        expectStored(sale, a);
    }
    void expectStored(qint64 sale, const Amounts& a)
    {
        EXPECT_EQ(column("Subtotal", sale), money(a.subtotal));
        EXPECT_EQ(column("Descuento1 + Descuento2", sale), money(a.discount));
        EXPECT_EQ(column("Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4", sale), money(a.taxes));
        EXPECT_EQ(column("ImporteAdicional", sale), money(a.tip));
        EXPECT_EQ(column("Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 "
                         "+ ImporteAdicional",
                         sale),
                  money(a.total));
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SUM(Precio * Cantidad - Descuento1 - Descuento2 "
                                                              "+ Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4) "
                                                              "FROM DVenta WHERE FK_Venta_Detalle = ?"),
                                               {sale})),
                  money(a.total) - money(a.tip))
            << "the lines carry the account's discount and taxes";
    }

    // Whether a document has a line of that label ending in that amount.
    static bool printsLine(const QString& document, const char* label, const char* amount)
    {
        const QString pattern = QStringLiteral("(^|\n) *%1 +-?\\$ %2\n")
                                    .arg(QRegularExpression::escape(QString::fromUtf8(label)),
                                         QRegularExpression::escape(QString::fromLatin1(amount)));
        return document.contains(QRegularExpression(pattern));
    }
    void expectPrinted(const QString& document, std::initializer_list<std::pair<const char*, const char*>> lines)
    {
        for (const auto& [label, amount] : lines)
            EXPECT_TRUE(printsLine(document, label, amount)) << label << " " << amount << " in\n"
                                                             << document.toStdString();
    }
    static int rowOf(QTreeWidget* list, const QString& product)
    {
        for (int row = 0; list && row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(1) == product)
                return row;
        return -1;
    }

    // A global discount of that percentage on the selected account, typed
    // in the discount frame.
    // "Dividir mesa" on the selected account: that product to a second
    // account, the rest staying.
    void splitOff(const QString& product)
    {
        tap("btnDividir", tables());
        QWidget* split = find("dlgSplit");
        ASSERT_TRUE(split);
        tap("cmdAceptar", split);
        auto* from = find<QTreeWidget>("lvwfrom", split);
        const int row = rowOf(from, product);
        ASSERT_GE(row, 0) << product.toStdString() << " is not offered";
        tapRow(from, row);
        tap("btn(1)", split);
        tap("btnOK", split);
    }
    void giveDiscount(const QString& percent)
    {
        tap("btnDescuentos", tables());
        QWidget* frame = find("eRDesc", tables());
        if (!frame)
            return;
        auto* box = find<QLineEdit>("txtP1", frame);
        tap(box);
        type(box, percent);
        tap("btnDescOK", frame);
    }

    // "Cancelar" on the selected account, then "Modificar orden": the order
    // editor of the account.
    QWidget* editOrders()
    {
        dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this](QDialog& d) {
            tap("btn1", &d);
            return int(QDialog::Accepted);
        });
        tap("BtnCancelarMesa", tables());
        return find("dlgEditarOrden");
    }
    // In the order editor: the line of that product moved whole to that
    // table's account ("Mover", its quantity as offered, the table chosen).
    void moveLine(QWidget* editor, const QString& product, const QString& table)
    {
        auto* lines = find<QTreeWidget>("lvw", editor);
        const int row = rowOf(lines, product);
        ASSERT_GE(row, 0) << product.toStdString() << " is not offered";
        tapRow(lines, row);
        dialogs.expectDialog(QStringLiteral("dlgNumber"), [this](QDialog& d) {
            tap("cmdAceptar", &d);
            return int(QDialog::Accepted);
        });
        moveTo(table);
        tap("btnMover", editor);
    }
    void moveTo(const QString& table)
    {
        dialogs.expectDialog(QStringLiteral("dlgMoverOrden"), [this, table](QDialog& d) {
            auto* list = find<QListWidget>("lstmesa", &d);
            const QList<QListWidgetItem*> found = list ? list->findItems(table, Qt::MatchExactly) : QList<QListWidgetItem*>();
            EXPECT_EQ(found.size(), 1) << table.toStdString() << " is not offered";
            if (!found.isEmpty())
                tapRow(list, list->row(found.first()));
            tap("btnOK", &d);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(TableMoneySystemTest, ATenPercentDiscountHoldsForWhatIsOrderedMovedAndEditedAfterItToTheCentOnScreenAndOnPaper)
{
    openCashSession();
    openTable(QStringLiteral("S2"), {QStringLiteral("Refresco de cola")});
    openTable(QStringLiteral("S1"), {QStringLiteral("Tacos de res"), QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 sale = saleOf(QStringLiteral("S1"));
    const qint64 other = saleOf(QStringLiteral("S2"));
    ASSERT_GT(sale, 0);
    ASSERT_GT(other, 0);
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    touchTable(QStringLiteral("S1"));
    expectAccount(sale, {"215.00", "0.00", "34.40", "0.00", "249.40"}, "the first order");

    // 10 % off the account.
    giveDiscount(QStringLiteral("10"));
    expectAccount(sale, {"215.00", "21.50", "30.96", "0.00", "224.46"}, "the discount");

    // A quesadilla ordered afterwards is discounted like the rest.
    {
        LoggedWarnings warnings;
        LoggedWarnings::texts().clear();
        tap("BtnComandar", screen);
        orderProducts({QStringLiteral("Quesadilla")});
        ASSERT_TRUE(tables()) << "the screen is back after the order";
        settle();
        EXPECT_EQ(QApplication::activeWindow(), tables()) << "the screen comes back to take the next touch";
        EXPECT_TRUE(LoggedWarnings::texts().filter(QStringLiteral("No such method")).isEmpty())
            << LoggedWarnings::texts().join(QLatin1Char('\n')).toStdString();
    }
    snap(QStringLiteral("pedido-despues"));
    expectAccount(sale, {"260.00", "26.00", "37.44", "0.00", "271.44"}, "an order after the discount");

    // The beer goes to the other table, whose account has no discount: it
    // leaves this account's discount behind, and the lines written again
    // here keep theirs.
    QWidget* editor = editOrders();
    ASSERT_TRUE(editor);
    moveLine(editor, QStringLiteral("Cerveza"), QStringLiteral("S2"));
    expectStored(sale, {"215.00", "21.50", "30.96", "0.00", "224.46"});
    expectStored(other, {"75.00", "0.00", "12.00", "0.00", "87.00"});

    // Two more quesadillas in the same editor.
    auto* lines = find<QTreeWidget>("lvw", editor);
    const int quesadilla = rowOf(lines, QStringLiteral("Quesadilla"));
    ASSERT_GE(quesadilla, 0);
    tapRow(lines, quesadilla);
    tap("btnMas", editor);
    tap("btnMas", editor);
    EXPECT_EQ(lines->topLevelItem(quesadilla)->text(0), QStringLiteral("3"));
    snap(QStringLiteral("edicion"));
    tap("btnOK", editor);
    ASSERT_TRUE(tables()) << "the screen is back after the edit";
    snap(QStringLiteral("editada"));
    expectAccount(sale, {"305.00", "30.50", "43.92", "0.00", "318.42"}, "the moved line and the edited order");
    // "Actualizar" finds nothing the panel did not show already.
    tap("btnActualizar", screen);
    expectAccount(sale, {"305.00", "30.50", "43.92", "0.00", "318.42"}, "refreshed");

    // A tip of 10 % after taxes.
    tap("btnPropina", screen);
    QWidget* tip = find("eRP", screen);
    ASSERT_TRUE(tip);
    EXPECT_EQ(shownAmount(find<QLabel>("lblTAntesI", tip)), money("274.50"));
    EXPECT_EQ(shownAmount(find<QLabel>("lblTDespuesI", tip)), money("318.42"));
    auto* tipPercentage = find<QLineEdit>("txtPProp", tip);
    tap(tipPercentage);
    type(tipPercentage, QStringLiteral("10"));
    tap("btnPDI", tip);
    expectAccount(sale, {"305.00", "30.50", "43.92", "31.84", "350.26"}, "the tip");
    snap(QStringLiteral("propina"));

    // The bill, then the charge and its ticket.
    tap("BtnCerrarMesa", screen);
    const QStringList bills = printed().filter(QStringLiteral("TICKET"));
    ASSERT_EQ(bills.size(), 1);
    expectPrinted(bills.first(), {{"2 Tacos de res", "170.00"}, {"3 Quesadilla", "135.00"}, {"Subtotal", "305.00"},
                                  {"Descuento global 10%", "30.50"}, {"IVA 16%", "43.92"}, {"Propina", "31.84"},
                                  {"TOTAL", "350.26"}});
    EXPECT_FALSE(bills.first().contains(QStringLiteral("Cerveza"))) << bills.first().toStdString();
    tap("BtnCobrar", screen);
    QWidget* charge = find("ctrCobro", screen);
    ASSERT_TRUE(charge);
    EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), money("350.26"));
    payCash(screen, "400");
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    const QStringList tickets = printed().filter(QStringLiteral("TICKET"));
    ASSERT_EQ(tickets.size(), 2);
    expectPrinted(tickets.last(), {{"2 Tacos de res", "170.00"}, {"3 Quesadilla", "135.00"}, {"Subtotal", "305.00"},
                                   {"Descuento global 10%", "30.50"}, {"IVA 16%", "43.92"}, {"Propina", "31.84"},
                                   {"TOTAL", "350.26"}, {"Efectivo", "400.00"}, {"Cambio", "49.74"}});

    // The other table pays for the beer at its own price.
    touchTable(QStringLiteral("S2"));
    expectAccount(other, {"75.00", "0.00", "12.00", "0.00", "87.00"}, "the account the beer went to");
}

// A line moved to another account, the editor then closed without "Aceptar":
// touching either table shows its account as it is now.
TEST_F(TableMoneySystemTest, TouchingATableShowsItsAccountAsItIsNowAfterALineWasMovedAway)
{
    openCashSession();
    openTable(QStringLiteral("S2"), {QStringLiteral("Refresco de cola")});
    openTable(QStringLiteral("S1"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 sale = saleOf(QStringLiteral("S1"));
    const qint64 other = saleOf(QStringLiteral("S2"));
    ASSERT_GT(sale, 0);
    ASSERT_GT(other, 0);
    touchTable(QStringLiteral("S2"));
    expectAccount(other, {"30.00", "0.00", "4.80", "0.00", "34.80"}, "the drink");
    touchTable(QStringLiteral("S1"));
    expectAccount(sale, {"130.00", "0.00", "20.80", "0.00", "150.80"}, "the first order");

    QWidget* editor = editOrders();
    ASSERT_TRUE(editor);
    moveLine(editor, QStringLiteral("Cerveza"), QStringLiteral("S2"));
    tap("btnCancel", editor);
    ASSERT_TRUE(tables());
    touchTable(QStringLiteral("S2"));
    expectAccount(other, {"75.00", "0.00", "12.00", "0.00", "87.00"}, "the table the beer went to");
    touchTable(QStringLiteral("S1"));
    expectAccount(sale, {"85.00", "0.00", "13.60", "0.00", "98.60"}, "the table the beer left");
    tap("BtnCobrar", tables());
    QWidget* charge = find("ctrCobro", tables());
    ASSERT_TRUE(charge);
    EXPECT_EQ(shownAmount(find<QLabel>("lblTotal", charge)), shownAmount(find<QLabel>("lblMTotal", tables())));

    // The change is shown after the charge, and the next touch on the
    // screen takes it away from over the buttons at the screen's foot.
    payCash(tables(), "100");
    auto* change = find<QLabel>("lblCambioCobro");
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->text().contains(QStringLiteral("$ 1.40"))) << change->text().toStdString();
    touchTable(QStringLiteral("S2"));
    EXPECT_FALSE(shown("lblCambioCobro"));
}

// The courtesy of the table screen: a line on the house, then the whole
// account, which leaves nothing to pay and is charged as a courtesy.
TEST_F(TableMoneySystemTest, ACourtesyOnTheTableScreenTakesALineOffAndTheWholeAccountIsChargedAsACourtesy)
{
    openCashSession();
    openTable(QStringLiteral("S3"), {QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    const qint64 sale = saleOf(QStringLiteral("S3"));
    ASSERT_GT(sale, 0);
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    touchTable(QStringLiteral("S3"));
    expectAccount(sale, {"115.00", "0.00", "18.40", "0.00", "133.40"}, "the order");

    // The drink on the house.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [this](QDialog& d) {
        auto* lines = find<QTreeWidget>("lvw", &d);
        if (!lines) {
            ADD_FAILURE() << "no list of lines";
            return int(QDialog::Rejected);
        }
        int drink = -1;
        for (int i = 0; i < lines->topLevelItemCount(); ++i)
            for (int c = 0; c < lines->columnCount(); ++c)
                if (lines->topLevelItem(i)->text(c).contains(QStringLiteral("Refresco")))
                    drink = i;
        EXPECT_GE(drink, 0);
        tapRow(lines, qMax(drink, 0));
        tap("btnPorcentaje_0", &d);
        snap(QStringLiteral("cortesia-refresco"));
        // The discount given is in sight on the drink's line.
        if (QTreeWidgetItem* row = lines->topLevelItem(qMax(drink, 0))) {
            EXPECT_EQ(row->text(3).simplified(), QStringLiteral("100%"));
            const int left = lines->header()->sectionViewportPosition(3);
            EXPECT_TRUE(left >= 0 && left + lines->header()->sectionSize(3) <= lines->viewport()->width())
                << "the discount column is out of sight";
        }
        tap("btnOK", &d);
        return d.result();
    });
    tap("btnCortesia", screen);
    expectAccount(sale, {"115.00", "30.00", "13.60", "0.00", "98.60"}, "the drink on the house");
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 0);

    // The rest too: nothing is left to pay and the account is charged.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [this](QDialog& d) {
        tap("btnTodoCortesia", &d);
        return d.result();
    });
    tap("btnCortesia", screen);
    snap(QStringLiteral("todo-en-cortesia"));
    EXPECT_EQ(column("Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4", sale),
              Currency());
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja m JOIN Venta v ON v.IMovCaja = m.Sys_PK "
                                   "WHERE v.Sys_PK = ? AND m.Efectivo <> 0"),
                    {sale}),
              0);
}

TEST_F(TableMoneySystemTest, OnADiscountedAccountTheGlobalDiscountTakesWhatTheCourtesyLeavesAndAllOnTheHouseClosesAtZero)
{
    openCashSession();
    openTable(QStringLiteral("S4"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 sale = saleOf(QStringLiteral("S4"));
    ASSERT_GT(sale, 0);
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    touchTable(QStringLiteral("S4"));
    giveDiscount(QStringLiteral("10"));
    expectAccount(sale, {"130.00", "13.00", "18.72", "0.00", "135.72"}, "the discount");

    // Half the beer on the house: the 10 % is taken from the 22.50 left.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [this](QDialog& d) {
        auto* lines = find<QTreeWidget>("lvw", &d);
        const int beer = rowOf(lines, QStringLiteral("Cerveza"));
        EXPECT_GE(beer, 0) << "the discounted beer is offered for a courtesy";
        if (beer < 0)
            return int(QDialog::Rejected);
        tapRow(lines, beer);
        tap("btnPorcentaje_1", &d);
        tap("btnOK", &d);
        return d.result();
    });
    tap("btnCortesia", screen);
    const QString beerLine = QStringLiteral("SELECT %1 FROM DVenta d JOIN Producto p ON p.Sys_PK = d.IProducto "
                                            "WHERE d.FK_Venta_Detalle = ? AND p.Descripcion = 'Cerveza'");
    EXPECT_EQ(Currency::fromVariant(scalar(beerLine.arg(QStringLiteral("Descuento1")), {sale})), money("22.50"));
    EXPECT_EQ(Currency::fromVariant(scalar(beerLine.arg(QStringLiteral("Descuento2")), {sale})), money("2.25"));
    // 85.00 less 8.50 and 45.00 less 22.50 and 2.25: 96.75 and its 16 %.
    expectAccount(sale, {"130.00", "33.25", "15.48", "0.00", "112.23"}, "half the beer on the house");

    // Everything on the house: nothing is left to pay and the account is
    // charged as a courtesy, without an error.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [this](QDialog& d) {
        tap("btnTodoCortesia", &d);
        return d.result();
    });
    tap("btnCortesia", screen);
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Error"))) << text.toStdString();
    EXPECT_EQ(column("Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4", sale),
              Currency());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? "
                                   "AND Precio * Cantidad - Descuento1 - Descuento2 <> 0"),
                    {sale}),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
}

TEST_F(TableMoneySystemTest, ADiscountedTableSplitInTwoPaysPartByPartWhatTheWholeWasToPay)
{
    openCashSession();
    openTable(QStringLiteral("S5"), {QStringLiteral("Tacos de res"), QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 sale = saleOf(QStringLiteral("S5"));
    ASSERT_GT(sale, 0);
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    touchTable(QStringLiteral("S5"));
    giveDiscount(QStringLiteral("10"));
    expectAccount(sale, {"215.00", "21.50", "30.96", "0.00", "224.46"}, "the discount");

    // The beer to a second account.
    splitOff(QStringLiteral("Cerveza"));
    ASSERT_TRUE(tables()) << "the screen is back after the split";
    const qint64 second = saleOf(QStringLiteral("S5@B"));
    ASSERT_GT(second, 0);
    expectStored(sale, {"170.00", "17.00", "24.48", "0.00", "177.48"});
    expectStored(second, {"45.00", "4.50", "6.48", "0.00", "46.98"});

    // Charged part by part, each ticket with its share of the discount.
    tapCaption(QStringLiteral("S5@B"), find("gbExt", tables()));
    expectAccount(second, {"45.00", "4.50", "6.48", "0.00", "46.98"}, "the second part");
    tap("BtnCobrar", screen);
    payCash(screen, "50");
    const QString ticket = printed().filter(QStringLiteral("TICKET")).value(0);
    expectPrinted(ticket, {{"1 Cerveza", "45.00"}, {"Descuento global 10%", "4.50"}, {"IVA 16%", "6.48"},
                           {"TOTAL", "46.98"}, {"Cambio", "3.02"}});
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {second}), 2);
}

// The strip below the plan shows pressed only the account the panel shows:
// once the part chosen there is paid, the next part that takes its place is
// not shown pressed over an empty panel.
TEST_F(TableMoneySystemTest, OnceAPartChosenOnTheStripIsPaidTheStripPressesNoOtherPartOverAnEmptyPanel)
{
    openCashSession();
    openTable(QStringLiteral("S5"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    touchTable(QStringLiteral("S5"));
    splitOff(QStringLiteral("Cerveza"));
    ASSERT_TRUE(tables()) << "the screen is back after the split";
    const qint64 second = saleOf(QStringLiteral("S5@B"));
    ASSERT_GT(second, 0);

    // The parts pressed on the strip, by caption.
    const auto pressed = [this] {
        QStringList captions;
        if (QWidget* strip = shown("gbExt", tables()))
            for (QAbstractButton* b : strip->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->property("Value").toBool())
                    captions << b->text();
        return captions;
    };
    const auto panelTotal = [this] { return shownAmount(find<QLabel>("lblMTotal", tables())); };

    tapCaption(QStringLiteral("S5@A"), find("gbExt", tables()));
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("S5@A")});
    EXPECT_EQ(panelTotal(), money("98.60"));
    tap("BtnCobrar", screen);
    payCash(screen, "100");
    ASSERT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"),
                    {saleOf(QStringLiteral("S5@A"))}),
              2);
    snap(QStringLiteral("franja-tras-cobrar-una-parte"));
    EXPECT_EQ(panelTotal(), Currency()) << "the paid part is gone from the panel";
    EXPECT_EQ(pressed(), QStringList()) << "a part is shown pressed over an empty panel";

    // The next part is chosen with one touch and shown.
    tapCaption(QStringLiteral("S5@B"), find("gbExt", tables()));
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("S5@B")});
    EXPECT_EQ(panelTotal(), money("52.20"));
}

// Joined tables are marked on the plan in the colour of joined and split
// accounts.
TEST_F(TableMoneySystemTest, TablesJoinedIntoOneAccountAreMarkedOnThePlan)
{
    openCashSession();
    openTable(QStringLiteral("S6"), {QStringLiteral("Refresco de cola")});
    openTable(QStringLiteral("S7"), {QStringLiteral("Cerveza")});
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    const auto colourOf = [this](const QString& table) {
        QAbstractButton* b = button(table, find("Flp", tables()));
        return b ? b->property("BackColor").value<QColor>() : QColor();
    };
    const QColor joined(0xFF, 0xFF, 0x00);
    EXPECT_NE(colourOf(QStringLiteral("S6")), joined);
    touchTable(QStringLiteral("S6"));
    tap("btnUnir", screen);
    touchTable(QStringLiteral("S7"));
    QWidget* join = find("dlgJoin");
    ASSERT_TRUE(join);
    snap(QStringLiteral("unir"));
    tap("cmdAceptar", join);
    snap(QStringLiteral("unidas"));
    ASSERT_TRUE(tables());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa IN ('S6', 'S7') AND StatusAdministrativo <> 99")),
              0);
    EXPECT_EQ(colourOf(QStringLiteral("S6")), joined);
    EXPECT_EQ(colourOf(QStringLiteral("S7")), joined);
    EXPECT_NE(colourOf(QStringLiteral("S8")), joined);
}

// The accounts as the plan shows them, or as the list of tables does.
class TableViewsSystemTest : public TableMoneySystemTest
{
protected:
    bool m_list = false;
    bool onTheList() const { return m_list; }
    void select(const QString& table)
    {
        if (onTheList()) {
            // A touch on the account already chosen would let it go.
            QAbstractButton* account = button(table, find("gbMesas", tables()));
            if (account && !account->property("Value").toBool())
                tap(account);
        } else
            touchTable(table);
    }
    void moveEverythingAwayThenCancel();
};

void TableViewsSystemTest::moveEverythingAwayThenCancel()
{
    openCashSession();
    openTable(QStringLiteral("S3"), {QStringLiteral("Cerveza")});
    openTable(QStringLiteral("S4"), {QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    const qint64 three = saleOf(QStringLiteral("S3"));
    const qint64 four = saleOf(QStringLiteral("S4"));
    ASSERT_GT(three, 0);
    ASSERT_GT(four, 0);
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    if (onTheList())
        tap("BtnLista", screen);
    select(QStringLiteral("S4"));
    snap(QStringLiteral("elegida"));
    expectAccount(four, {"115.00", "0.00", "18.40", "0.00", "133.40"}, "before the move");

    // Everything of S4 to S3; the emptied account is cancelled as the
    // editor offers when it closes.
    QWidget* editor = editOrders();
    ASSERT_TRUE(editor);
    moveTo(QStringLiteral("S3"));
    tap("btnMoverTodo", editor);
    EXPECT_EQ(find<QTreeWidget>("lvw", editor)->topLevelItemCount(), 0);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("ya no contiene ninguna orden"));
    tap("btnCancel", editor);
    ASSERT_TRUE(tables()) << "the screen is back after the editor";
    snap(QStringLiteral("movida-toda"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {four}), 99) << "cancelled";
    for (const char* name : {"BtnCobrar", "BtnComandar", "BtnCancelarMesa", "btnDescuentos"})
        EXPECT_FALSE(find(name, screen)->isEnabled()) << name << " is offered for an account that is gone";
    EXPECT_EQ(shownAmount(find<QLabel>("lblMTotal", screen)), Currency());
    EXPECT_EQ(find<QTableWidget>("Grid", screen)->item(0, 1), nullptr) << "the lines of the account that is gone";
    expectStored(three, {"160.00", "0.00", "25.60", "0.00", "185.60"});

    // S3 cancelled whole: nothing of it is left to touch either.
    select(QStringLiteral("S3"));
    expectAccount(three, {"160.00", "0.00", "25.60", "0.00", "185.60"}, "the account the lines went to");
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this](QDialog& d) {
        tap("btn0", &d);
        return int(QDialog::Accepted);
    });
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar esta cuenta?"));
    tap("BtnCancelarMesa", screen);
    snap(QStringLiteral("cancelada"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {three}), 99) << "cancelled";
    EXPECT_FALSE(find("BtnCobrar", screen)->isEnabled());
    EXPECT_EQ(shownAmount(find<QLabel>("lblMTotal", screen)), Currency());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(TableViewsSystemTest, OnThePlanAfterMovingEverythingAwayOrCancellingThePanelShowsNoAccountToTouch)
{
    moveEverythingAwayThenCancel();
}

TEST_F(TableViewsSystemTest, OnTheListAfterMovingEverythingAwayOrCancellingThePanelShowsNoAccountToTouch)
{
    m_list = true;
    moveEverythingAwayThenCancel();
}

} // namespace
