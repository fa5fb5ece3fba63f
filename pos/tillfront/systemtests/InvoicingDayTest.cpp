/*
 * Drives the counter from a cash sale to an invoice and checks the outcome three ways: in the
 * dialogs, in the database and on the printed document. The fixture's helpers make the paid
 * tickets, pick entries in the invoice dialog and run a search that must find nothing. Each test
 * opens a cash session, sells, queues the dialogs and messages it expects, and only then taps the
 * option that brings them up, because the queued handlers do the work inside each dialog. Rows in
 * Venta are told apart by Documento: 6 for the tickets, 5 for the returns and 4 for the invoices.
 */
#include "pos/tillfront/systemtests/Till.h"

#include "framework/core/Currency.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTime>

namespace {

using system_tests::TillSystemTest;

// Paid tickets turned into invoices from the counter's options.
class InvoicingDaySystemTest : public TillSystemTest
{
protected:
    // A counter sale of those products paid in cash; its reference.
    void sellAndPay(const QStringList& products)
    {
        // The first sale of a test may have to open the counter; a later one reuses the screen
        // already shown.
        tap("btnNueva", shown("frmFastFood") ? find("frmFastFood") : openCounter());
        chooseCustomer(QString());
        orderProducts(products);
        tap("btnNota", find("picFormaCobro"));
        // No amount is typed before accepting, so the sale is charged with whatever the panel
        // proposes.
        if (QWidget* charge = find("ctrCobro"))
            tap("btnOK", charge);
    }
    // In a list of the invoice dialog: taps the entry that begins so.
    void tapEntry(QListWidget* list, const QString& start)
    {
        // A null list ends the loop at once and so lands on the failure below, the same as a list
        // without the entry. The comparison is by prefix, so an entry may carry more text after
        // the name, and the first match wins.
        for (int i = 0; list && i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(start)) {
                tapRow(list, i);
                return;
            }
        }
        // This failure does not stop the caller, so a dialog handler still reaches the taps that
        // close its dialog.
        ADD_FAILURE() << "no entry " << start.toStdString();
    }
    Currency amount(const QString& sql, const QVariantList& values = {})
    {
        return Currency::fromVariant(scalar(sql, values));
    }
    // The invoicing search from the counter's options for that reference,
    // which offers no ticket and says so with that text.
    void expectNotOffered(const QString& reference, const QString& said)
    {
        // The handler is queued here but runs only when the taps further down bring the dialog up.
        // Its own search raises the message queued next, so both expectations must be in place
        // before the first tap.
        dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [this, reference](QDialog& d) {
            type("txtRef", reference, &d);
            tap("Command", &d);
            // The search yields no ticket to go on with, so the dialog is left by cancelling.
            tap("cmdCancel", &d);
            return d.result();
        });
        messages.expectMessage(ui::Answer::Ok, said);
        tap("btnMas", find("frmFastFood"));
        tapCaption(QStringLiteral("Facturación dividida"), find("gOptionsPane"));
        settle();
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(messages.allConsumed());
    }
    QString label(const char* name, QWidget* in)
    {
        // A missing label gives an empty text, so the caller's comparison fails instead of a null
        // pointer being read.
        if (auto* l = find<QLabel>(name, in))
            return l->text();
        return {};
    }
};

TEST_F(InvoicingDaySystemTest, APaidTicketIsInvoicedToTwoCustomersFromTheCounterOptionsAndPrinted)
{
    openCashSession();
    openCounter();
    sellAndPay({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    const qint64 ticket = count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 6 AND Referencia = 'T-1'"));
    ASSERT_GT(ticket, 0);
    // The starting point for the later check: the ticket is paid, and its StatusFacturacion is 1,
    // which must have become 3 once it is invoiced.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND StatusFinanciero = 2 "
                                   "AND StatusFacturacion = 1"), {ticket}), 1);
    // The expected figures come from the stored ticket, net of its discounts, and are read before
    // invoicing so that they do not depend on what invoicing writes.
    const Currency subtotal = amount(QStringLiteral("SELECT Subtotal - Descuento1 - Descuento2 FROM Venta WHERE Sys_PK = ?"),
                                     {ticket});
    const Currency tax = amount(QStringLiteral("SELECT Impuesto1 FROM Venta WHERE Sys_PK = ?"), {ticket});
    const Currency total = subtotal + tax;
    // Marks where the printed documents stand now; taking those from this position on leaves out
    // everything the sale printed.
    const qsizetype printedBefore = printed().size();

    dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [this](QDialog& d) {
        type("txtRef", QStringLiteral("T-1"), &d);
        snap(QStringLiteral("buscar-ticket"));
        tap("Command", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgFac"), [&, this](QDialog& d) {
        EXPECT_EQ(label("lblRef", &d), QStringLiteral("T-1"));
        EXPECT_EQ(label("lblSubtotal", &d), subtotal.toString(2));
        EXPECT_EQ(label("lblIVA", &d), tax.toString(2));
        EXPECT_EQ(label("Label_2", &d), QStringLiteral("Total : (") + total.toString(2) + QLatin1Char(')'));
        EXPECT_EQ(find<QLineEdit>("txtIVA", &d)->text(), QStringLiteral("16"));
        auto* customers = find<QListWidget>("lstClientes", &d);
        // The order of these two insertions matters: it decides which customer gets F-1 and which
        // F-2 in the checks below.
        tapEntry(customers, QStringLiteral("Comercial del Centro"));
        tap("cmdIns", &d);
        tapEntry(customers, QStringLiteral("María Fernández"));
        tap("cmdIns", &d);
        EXPECT_EQ(find<QListWidget>("lstClientes2", &d)->count(), 2);
        snap(QStringLiteral("facturar"));
        tap("cmdFacturar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgImportes"), [this](QDialog& d) {
        auto* grid = find<QTableView>("DBG", &d);
        EXPECT_EQ(grid ? grid->model()->rowCount() : 0, 2);
        snap(QStringLiteral("importes"));
        tap("cmdOk", &d);
        return d.result();
    });
    // Different answers to the two questions show that each invoice is printed or skipped on its
    // own.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Imprimir factura 1 de 2?"));
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Imprimir factura 2 de 2?"));
    tap("btnMas", find("frmFastFood"));
    tapCaption(QStringLiteral("Facturación dividida"), find("gOptionsPane"));
    settle();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed());

    // Two invoices of half the ticket each, in the order of "Facturar a:".
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFacturacion FROM Venta WHERE Sys_PK = ?"), {ticket}), 3);
    // At the sample's prices the ticket is 98.60 + 34.80 = 133.40, so each half is exactly 66.70.
    // A total with an odd cent could not be split into two equal invoices, and comparing both with
    // the same half would fail.
    const Currency half = (total / 2).round(2);
    // Customer keys in the order the customers were inserted in the dialog, paired by index with
    // the references below.
    const qint64 customers[2] = {101, 102};
    const QString references[2] = {QStringLiteral("F-1"), QStringLiteral("F-2")};
    for (int i = 0; i < 2; ++i) {
        const qint64 invoice = count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 4 AND Referencia = ?"),
                                     {references[i]});
        ASSERT_GT(invoice, 0) << references[i].toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ?"), {invoice}), customers[i]);
        EXPECT_EQ(amount(QStringLiteral("SELECT Subtotal + Impuesto1 FROM Venta WHERE Sys_PK = ?"), {invoice}), half);
        // The ticket sold two products, yet each invoice carries a single line.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {invoice}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND StatusFinanciero = 2 "
                                       "AND StatusAdministrativo = 3 AND ICorte IS NOT NULL"), {invoice}), 1);
    }
    // Only the first was printed, with its customer.
    const QStringList documents = printed().mid(printedBefore);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_TRUE(documents.first().contains(QStringLiteral("FACTURA"))) << documents.first().toStdString();
    EXPECT_TRUE(documents.first().contains(QStringLiteral("Comercial del Centro"))) << documents.first().toStdString();
    EXPECT_EQ(printedAmount(documents.first(), QStringLiteral("TOTAL")), half);

    // The ticket is invoiced: the search no longer finds it, and says why.
    expectNotOffered(QStringLiteral("T-1"), QStringLiteral("T-1: ya facturado"));
    // Still the two invoices from before: the refused search added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 4")), 2);
}

// A ticket of two drinks, one returned and refunded: the invoice is for the
// drink it kept, on screen, on paper and in the database; the invoice
// carries the time it was made; a ticket returned whole is not offered and
// the search says why.
TEST_F(InvoicingDaySystemTest, APartlyReturnedTicketIsInvoicedForWhatItKeptAndOneReturnedWholeIsNotOffered)
{
    openCashSession();
    openCounter();
    // The order of the sales fixes the references: the two colas become T-1 and the beer T-2.
    sellAndPay({QStringLiteral("Refresco de cola"), QStringLiteral("Refresco de cola")});
    sellAndPay({QStringLiteral("Cerveza")});
    const qint64 ticket = count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 6 AND Referencia = 'T-1'"));
    ASSERT_GT(ticket, 0);
    // One unit of each ticket's first line comes back: the beer is the whole
    // of its ticket, and the cashier confirms it.
    for (const char* reference : {"T-1", "T-2"}) {
        // Wrapped in QByteArray so that the text is compared; two plain char pointers would
        // compare addresses.
        const bool whole = QByteArray(reference) == "T-2";
        cancelFromOptions(QString::fromLatin1(reference), Cancel::InPart, [this, whole] {
            dialogs.expectDialog(QStringLiteral("dlgDevolucion"), [this, whole](QDialog& d) {
                // Only the return that empties its ticket asks for confirmation, so the message is
                // queued for T-2 alone; queued for T-1 it would be left unconsumed.
                if (whole)
                    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Ha indicado la devolución total"));
                returnUnits(d, QStringLiteral("1"));
                return d.result();
            });
        });
    }
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5")), 2);
    // One of the two colas: 30.00 plus 16 % tax, 4.80, makes 34.80. The ticket as sold came to
    // 69.60, so an invoice that ignored the return would show double.
    const Currency kept = Currency::parse(u"34.80").value();

    // The ticket whose beer came back is not offered, and the cashier is
    // told why.
    expectNotOffered(QStringLiteral("T-2"), QStringLiteral("T-2: devuelto por completo"));

    // Taken just before invoicing, as the lower bound for the invoice's time.
    const QTime before = QTime::currentTime();
    const qsizetype printedBefore = printed().size();
    dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [this](QDialog& d) {
        type("txtRef", QStringLiteral("T-1"), &d);
        tap("Command", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgFac"), [&, this](QDialog& d) {
        EXPECT_EQ(label("lblSubtotal", &d), QStringLiteral("30.00"));
        EXPECT_EQ(label("lblIVA", &d), QStringLiteral("4.80"));
        EXPECT_EQ(label("Label_2", &d), QStringLiteral("Total : (34.80)"));
        tapEntry(find<QListWidget>("lstClientes", &d), QStringLiteral("Comercial del Centro"));
        tap("cmdIns", &d);
        tap("cmdFacturar", &d);
        return d.result();
    });
    // With a single customer there is nothing to divide, so unlike the two-customer test no
    // dlgImportes is queued, and only one print question is expected.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Imprimir factura 1 de 1?"));
    tap("btnMas", find("frmFastFood"));
    tapCaption(QStringLiteral("Facturación dividida"), find("gOptionsPane"));
    settle();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed());

    const qint64 invoice = count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 4 AND Referencia = 'F-1'"));
    ASSERT_GT(invoice, 0);
    EXPECT_EQ(amount(QStringLiteral("SELECT Subtotal + Impuesto1 FROM Venta WHERE Sys_PK = ?"), {invoice}), kept);
    const QDateTime issued = scalar(QStringLiteral("SELECT Fecha FROM Venta WHERE Sys_PK = ?"), {invoice}).toDateTime();
    // The added second allows for a stored time without fractions: begun at 10:15:30.7 and stored
    // as 10:15:30, it would otherwise seem earlier than the start. A date stored without its time
    // would read as midnight and fail here.
    EXPECT_GE(issued.time().addSecs(1), before) << issued.toString(Qt::ISODate).toStdString();
    const QStringList documents = printed().mid(printedBefore);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(printedAmount(documents.first(), QStringLiteral("TOTAL")), kept) << documents.first().toStdString();
    // The paper is compared with the stored time rather than the clock, so a minute passing
    // between saving and checking does not matter.
    EXPECT_TRUE(documents.first().contains(issued.toString(QStringLiteral("hh:mm")))) << documents.first().toStdString();
}

} // namespace
