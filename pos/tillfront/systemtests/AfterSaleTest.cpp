#include "pos/tillfront/systemtests/Till.h"

#include "framework/core/Currency.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <functional>

namespace {

using system_tests::TillSystemTest;

Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// What happens to a counter sale once it is charged: credit, cancellation,
// returns and reprints, all from the counter and its options.
class AfterSaleSystemTest : public TillSystemTest
{
protected:
    // From the home screen (or the counter) to the charge of a new counter
    // sale of those products, for the default customer or for the customer
    // found by that code; the payment control (nullptr when it did not show).
    QWidget* sellAtCounter(const QStringList& products, const QString& customer = {})
    {
        tap("btnNueva", shown("frmFastFood") ? find("frmFastFood") : openCounter());
        chooseCustomer(customer);
        orderProducts(products);
        return toCharge();
    }
    QWidget* toCharge()
    {
        tap("btnNota", find("picFormaCobro"));
        return find("ctrCobro");
    }
    // In cash: what the customer hands over (the whole total, as the
    // control proposes it, unless told).
    void payInCash(QWidget* charge, const QString& tendered = {})
    {
        if (!charge)
            return;
        if (!tendered.isEmpty())
            type(find<QLineEdit>("txtEfectivo", charge), tendered);
        tap("btnOK", charge);
    }
    Currency shownTotal(QWidget* charge)
    {
        return charge ? shownAmount(find<QLabel>("lblTotal", charge)) : Currency::fromUnits(-999999);
    }

    // In the returns dialog: that many units of the first line come back.
    // The cash the drawer should hold, as the cash count of the counter
    // prints it.
    Currency cashInDrawer()
    {
        const qsizetype before = printed().size();
        tap("btnArqueo", find("frmFastFood"));
        const QStringList documents = printed();
        if (documents.size() != before + 1 || !documents.last().contains(QStringLiteral("ARQUEO DE CAJA"))) {
            ADD_FAILURE() << "no cash count was printed";
            return Currency::fromUnits(-999999);
        }
        return printedAmount(documents.last(), QStringLiteral("EFECTIVO EN CAJA"));
    }
    QStringList documentsTitled(const QString& title) const { return printed().filter(title); }

    qint64 saleOf(const QString& reference)
    {
        return count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 6 AND Referencia = ?"), {reference});
    }
    Currency amount(const QString& sql, const QVariantList& values = {})
    {
        return Currency::fromVariant(scalar(sql, values));
    }
    Currency balanceOf(qint64 customer)
    {
        return amount(QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM DCxC WHERE ICliente = ? AND Status <> 99"),
                      {customer});
    }
};

// The sample's credit customer.
constexpr qint64 Comercial = 101;

TEST_F(AfterSaleSystemTest, ACounterSaleOnCreditRaisesTheCustomersBalanceUntilItIsCancelledAndPutsNoCashInTheDrawer)
{
    openCashSession();
    openCounter();
    const Currency balance = balanceOf(Comercial);
    const Currency cash = cashInDrawer();
    QWidget* charge = sellAtCounter({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")},
                                    QStringLiteral("CRED01"));
    ASSERT_TRUE(charge);
    const Currency total = money("133.40");
    EXPECT_EQ(shownTotal(charge), total);
    snap(QStringLiteral("credito"));
    tap("btnCredit", charge);

    const qint64 sale = saleOf(QStringLiteral("T-1"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND ICliente = ? "
                                   "AND StatusFinanciero = 1 AND FormaPago = 2 AND StatusAdministrativo = 3"),
                    {sale, Comercial}),
              1);
    EXPECT_EQ(balanceOf(Comercial), balance + total);
    EXPECT_EQ(amount(QStringLiteral("SELECT Importe FROM DCxC WHERE ICliente = ? AND IVenta = ?"), {Comercial, sale}),
              total);
    // Nothing of it went into the drawer.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE Efectivo <> 0")), 0);
    EXPECT_EQ(cashInDrawer(), cash);
    const QStringList tickets = documentsTitled(QStringLiteral("TICKET"));
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_EQ(printedAmount(tickets.first(), QStringLiteral("TOTAL")), total);
    EXPECT_EQ(printedAmount(tickets.first(), QStringLiteral("Credito")), total);
    EXPECT_FALSE(tickets.first().contains(QStringLiteral("Efectivo"))) << tickets.first().toStdString();

    // Cancelled, the ticket leaves the customer owing what he owed before,
    // and the drawer as it was.
    cancelFromOptions(QStringLiteral("T-1"), Cancel::Whole);
    EXPECT_FALSE(shown("frmBuscarTicket"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 99);
    EXPECT_EQ(balanceOf(Comercial), balance);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), 0);
    EXPECT_EQ(cashInDrawer(), cash);
}

TEST_F(AfterSaleSystemTest, ACancelledTicketGivesItsMoneyBackByTheFormItWasPaidWith)
{
    openCashSession();
    // The customer of the cash ticket hands over 200 and takes the change.
    payInCash(sellAtCounter({QStringLiteral("Tacos de res")}), QStringLiteral("200"));
    payByCard(sellAtCounter({QStringLiteral("Quesadilla")}), QStringLiteral("4321"));
    payByCard(sellAtCounter({QStringLiteral("Refresco de cola"), QStringLiteral("Refresco de cola")}),
              QStringLiteral("8765"));
    EXPECT_EQ(cashInDrawer(), money("98.60"));

    struct Case
    {
        const char* reference;
        const char* returned;  // the units that come back; none: the whole ticket
        Currency refund;
        const char* form;      // the column of the refund
        Currency cashOut;      // what leaves the drawer
        const char* slip;      // the title of its slip: what went out
    };
    const Case cases[] = {
        {"T-2", nullptr, money("52.20"), "Tarjetas", Currency(), "SALIDA EN TARJETAS"},
        {"T-3", "1", money("34.80"), "Tarjetas", Currency(), "SALIDA EN TARJETAS"},
        {"T-1", nullptr, money("98.60"), "Efectivo", money("98.60"), "SALIDA DE EFECTIVO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const QString reference = QString::fromLatin1(c.reference);
        const Currency drawer = cashInDrawer();
        const qint64 sale = saleOf(reference);
        const qsizetype slips = documentsTitled(QString::fromLatin1(c.slip)).size();
        if (c.returned) {
            cancelFromOptions(reference, Cancel::InPart, [this, &c] {
                dialogs.expectDialog(QStringLiteral("dlgDevolucion"), [this, &c](QDialog& d) {
                    returnUnits(d, QString::fromLatin1(c.returned));
                    return d.result();
                });
            });
        } else {
            cancelFromOptions(reference, Cancel::Whole);
        }
        snap(QStringLiteral("cancelado-") + reference);
        // The search closes once the ticket is cancelled, whole (the sale
        // cancelled) or in part (the sale stays, with its credit note).
        EXPECT_FALSE(shown("frmBuscarTicket"));
        EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}),
                  c.returned ? 3 : 99);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5 AND AplicadoA = ?"), {sale}),
                  c.returned ? 1 : 0);
        // One refund, by the form the ticket was paid with, in the open cut.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja m INNER JOIN Corte c ON c.Sys_PK = m.ICorte "
                                       "WHERE m.Ingreso = 0 AND c.Cerrado = 0 AND m.Referencia = ?"),
                        {reference}),
                  1);
        const QString refund = QStringLiteral("SELECT %1 FROM MovCaja WHERE Ingreso = 0 AND Referencia = ?");
        EXPECT_EQ(amount(refund.arg(QString::fromLatin1(c.form)), {reference}), c.refund);
        EXPECT_EQ(amount(refund.arg(QStringLiteral("Efectivo + Tarjetas + Vales + Cheques + Depositos")), {reference}),
                  c.refund);
        const QStringList printedSlips = documentsTitled(QString::fromLatin1(c.slip));
        ASSERT_EQ(printedSlips.size(), slips + 1);
        EXPECT_TRUE(printedSlips.last().contains(reference)) << printedSlips.last().toStdString();
        EXPECT_EQ(printedAmount(printedSlips.last(), QString::fromLatin1(c.form)), c.refund);
        EXPECT_EQ(cashInDrawer(), drawer - c.cashOut);
    }

    // The drawer keeps no cash of the tickets, and of them the search finds
    // only the one that was not cancelled whole.
    EXPECT_EQ(cashInDrawer(), Currency());
    QWidget* search = findTicket(QStringLiteral("T-3"));
    ASSERT_TRUE(search);
    // The ticket a drink came back from is marked so in the list.
    auto* found = find<QListWidget>("lst", search);
    ASSERT_TRUE(found && found->count() == 1);
    EXPECT_TRUE(found->item(0)->text().endsWith(QStringLiteral("(con devoluciones)"))) << found->item(0)->text().toStdString();
    for (const char* cancelled : {"T-1", "T-2"}) {
        // The cashier types the reference over what the box holds.
        auto* text = find<QLineEdit>("Text1", search);
        ASSERT_TRUE(text);
        text->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        type(text, QString::fromLatin1(cancelled));
        EXPECT_EQ(text->text(), QString::fromLatin1(cancelled));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró ninguna coincidencia."));
        tap("btnBuscar", search);
    }
    tap("cmdCancelar", search);
}

TEST_F(AfterSaleSystemTest, ThreeUnitsReturnedOneAtATimeGiveBackToTheCentWhatWasCharged)
{
    openCashSession();
    const auto waterInStock = [this] {
        return scalar(QStringLiteral("SELECT SUM(Existencia) FROM Existencias WHERE FK_Producto_IExistencias = 20"))
            .toDouble();
    };
    const double stock = waterInStock();
    tap("btnNueva", openCounter());
    chooseCustomer({});
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    for (int i = 0; i < 3; ++i)
        tapCaption(QStringLiteral("Agua embotellada"), find("gbProductos", order));
    // The cashier gives the line a price of its own: 3 x 33.33 and 16 % tax
    // make 115.99, while each unit makes 38.66.
    dialogs.expectDialog(QStringLiteral("dlgCambiarPrecio"), [this](QDialog& d) {
        tap("optPrecio5", &d);
        auto* price = find<QLineEdit>("dxPrecio", &d);
        if (price) {
            price->selectAll();
            type(price, QStringLiteral("33.33"));
            // The whole price typed is in sight.
            EXPECT_GE(price->width(), price->fontMetrics().horizontalAdvance(price->text()) + 12);
        }
        snap(QStringLiteral("precio"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("KewlButtons3", order);
    tap("cmdAceptar", order);
    QWidget* charge = toCharge();
    ASSERT_TRUE(charge);
    const Currency total = money("115.99");
    ASSERT_EQ(shownTotal(charge), total);
    payInCash(charge);
    const qint64 sale = saleOf(QStringLiteral("T-1"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(cashInDrawer(), total);
    EXPECT_DOUBLE_EQ(waterInStock(), stock - 3);

    for (int unit = 1; unit <= 3; ++unit) {
        SCOPED_TRACE(unit);
        cancelFromOptions(QStringLiteral("T-1"), Cancel::InPart, [this] {
            dialogs.expectDialog(QStringLiteral("dlgDevolucion"), [this](QDialog& d) {
                returnUnits(d, QStringLiteral("1"));
                return d.result();
            });
        });
        EXPECT_FALSE(shown("frmBuscarTicket"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5 AND AplicadoA = ?"), {sale}),
                  unit);
    }

    // The three credit notes give back what was charged, to the cent; the
    // last one takes the cent the rounding of each unit left.
    const QString notes = QStringLiteral(
        "SELECT %1 FROM Venta WHERE Documento = 5 AND AplicadoA = ?");
    const QString noteTotal = QStringLiteral("Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + "
                                             "Impuesto3 + Impuesto4");
    EXPECT_EQ(amount(notes.arg(QStringLiteral("SUM(") + noteTotal + QLatin1Char(')')), {sale}), total);
    EXPECT_EQ(amount(notes.arg(QStringLiteral("MIN(") + noteTotal + QLatin1Char(')')), {sale}), money("38.66"));
    EXPECT_EQ(amount(notes.arg(QStringLiteral("MAX(") + noteTotal + QLatin1Char(')')), {sale}), money("38.67"));
    // Each return went out of the drawer in cash; the drawer keeps nothing
    // of the ticket.
    EXPECT_EQ(amount(QStringLiteral("SELECT SUM(Efectivo) FROM MovCaja WHERE Ingreso = 0 AND Referencia = ?"),
                     {QStringLiteral("T-1")}),
              total);
    EXPECT_EQ(documentsTitled(QStringLiteral("SALIDA DE EFECTIVO")).size(), 3);
    EXPECT_EQ(cashInDrawer(), Currency());
    // The water is back on the shelf.
    EXPECT_DOUBLE_EQ(waterInStock(), stock);

    // Nothing is left to return, and the ticket cannot be cancelled whole.
    // The returns dialog's help opens at its topic.
    cancelFromOptions(QStringLiteral("T-1"), Cancel::InPart, [this] {
        dialogs.expectDialog(QStringLiteral("dlgDevolucion"), [this](QDialog& d) {
            tap("cmdHelp", &d);
            auto* help = find<QTextBrowser>("frmAyuda");
            EXPECT_TRUE(help && help->isVisible());
            if (help) {
                EXPECT_EQ(help->source().fragment(), QStringLiteral("tema11000"));
                EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("La ventana de devoluciones")));
                snap(QStringLiteral("ayuda-devoluciones"));
                help->close();
            }
            tap("CmdCancel", &d);
            return d.result();
        });
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe mercancía por devolver."));
    });
    cancelFromOptions(QStringLiteral("T-1"), Cancel::Whole, [this] {
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Imposible cancelar. El total de la mercacía fue devuelta por el cliente"));
    });
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 3);
    tap("cmdCancelar", find("frmBuscarTicket"));
    EXPECT_EQ(cashInDrawer(), Currency());
}

TEST_F(AfterSaleSystemTest, AReprintFromTheOptionsRepeatsTheTicketWithItsFolioAndAmounts)
{
    openCashSession();
    QWidget* charge = sellAtCounter({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    ASSERT_TRUE(charge);
    payInCash(charge, QStringLiteral("200"));
    ASSERT_EQ(documentsTitled(QStringLiteral("TICKET")).size(), 1);
    const QString original = documentsTitled(QStringLiteral("TICKET")).first();

    tap("btnMas", find("frmFastFood"));
    dialogs.expectDialog(QStringLiteral("dlgConfig"), [this](QDialog& config) {
        auto* tabs = find<QTabWidget>("sTab", &config);
        if (!tabs)
            return int(QDialog::Rejected);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QStringLiteral("Avanzadas")) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  tabs->tabBar()->tabRect(i).center());
                settle();
            }
        }
        dialogs.expectDialog(QStringLiteral("dlgReImpresion"), [this](QDialog& d) {
            snap(QStringLiteral("reimpresion"));
            type("txtF1", QStringLiteral("1"), &d);
            type("txtF2", QStringLiteral("1"), &d);
            tap("btnImprimirTicket", &d);
            tap("BtnCerrar", &d);
            return d.result();
        });
        tap("KewlButtons2", &config);
        tap("cmdCancelar", &config);
        return config.result();
    });
    tapCaption(QStringLiteral("Configuración"), find("gOptionsPane"));

    const QStringList tickets = documentsTitled(QStringLiteral("TICKET"));
    ASSERT_EQ(tickets.size(), 2);
    const QString copy = tickets.last();
    EXPECT_TRUE(copy.contains(QStringLiteral("*** COPIA ***"))) << copy.toStdString();
    for (const char* text : {"Referencia: T-1", "Tacos de res", "Refresco de cola"})
        EXPECT_TRUE(copy.contains(QString::fromUtf8(text))) << text << " in\n" << copy.toStdString();
    EXPECT_EQ(printedAmount(copy, QStringLiteral("TOTAL")), money("133.40"));
    EXPECT_EQ(printedAmount(copy, QStringLiteral("TOTAL")), printedAmount(original, QStringLiteral("TOTAL")));
    // The copy shows what the drawer kept of the payment.
    EXPECT_EQ(printedAmount(copy, QStringLiteral("Efectivo")), money("133.40"));
    EXPECT_FALSE(copy.contains(QStringLiteral("Cambio"))) << copy.toStdString();
}

} // namespace
