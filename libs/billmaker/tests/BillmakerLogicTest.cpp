/*
 * Checks the amount arithmetic, the ticket search and the invoice writing through direct calls,
 * with no dialog involved. The amount and split tests work on plain values and need no database.
 * The others use fixtures that supply a connection and helpers to seed tickets and count rows, so
 * each test first seeds its tickets and then reads the tables back after the call. Expected error
 * texts are compared with their wording, so a change to a message in the library also needs a
 * change here.
 */
#include "libs/billmaker/Billmaker.h"
#include "libs/billmaker/Invoicing.h"

#include "BillmakerFixture.h"

#include "framework/db/Connection.h"

#include <gtest/gtest.h>

using billmaker_test::BillmakerDbTest;
using billmaker_test::InvoiceCreationDbTest;
using billmaker_test::money;
using namespace billmaker;

namespace {

// Reading is lenient: a comma becomes a point first, and then the longest leading number counts.
// "1,234.50" therefore turns into "1.234.50" and reads as 1.234, not as one thousand and
// something.
TEST(BillmakerAmounts, TypedAmountsReadTheirLeadingNumberWithCommasAsPoints)
{
    // Text without a leading number gives 0 rather than an error, leading blanks are skipped, and
    // trailing text is dropped, as in "-3,25x", which gives -3.25.
    const struct { const char* text; double value; } cases[] = {
        {"1,5", 1.5}, {"1,234.50", 1.234}, {"abc", 0}, {"", 0}, {"  58", 58}, {"116.005", 116.005},
        {"-3,25x", -3.25}, {".50", 0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leerNumero(QString::fromLatin1(c.text)), c.value) << c.text;
    // The replacement step by itself: the comma becomes a point and the existing point stays,
    // which leaves the two points that make the reading above stop at 1.234.
    EXPECT_EQ(TextoDecimal(QStringLiteral("1,234.50")), QStringLiteral("1.234.50"));
}

TEST(BillmakerAmounts, AmountsAreWrittenWithTwoDecimalsAndNoZeroBeforeThePointBelowOne)
{
    EXPECT_EQ(formatoMonto(money("116")), QStringLiteral("116.00"));
    EXPECT_EQ(formatoMonto(Currency()), QStringLiteral(".00"));
    EXPECT_EQ(formatoMonto(money("0.5")), QStringLiteral(".50"));
    EXPECT_EQ(formatoMonto(money("-0.5")), QStringLiteral("-.50"));
    EXPECT_EQ(formatoLimite(money("1116")), QStringLiteral("$ 1,116.00"));
    EXPECT_EQ(formatoLimite(money("116")), QStringLiteral("$ 116.00"));
    EXPECT_EQ(fechaCorta(QDate(2026, 3, 5)), QStringLiteral("05/mar/26"));
}

// dividir rounds one share and gives it to the first n - 1 invoices; the last takes the total less
// those shares. For 116 among 3, 38.666... rounds to 38.67, and the last gets 116 - 2 * 38.67 =
// 38.66. The subtotal is the share divided by 1.16, here 33.34, and the tax is what remains, 5.33.
TEST(BillmakerAmounts, AnAmountDividedAmongInvoicesRoundsHalvesToTheEvenDigitAndTheLastTakesTheRest)
{
    // The tie case is 0.25 for two: 0.125 rounds to the even 0.12, and the last invoice gets 0.13.
    // A tip of 0.01 for three rounds to nothing per share, so the last invoice carries the whole
    // cent.
    const struct { const char* total; const char* tip; int n; const char* each; const char* subtotal;
                   const char* tax; const char* tipEach; const char* last; const char* lastSubtotal;
                   const char* lastTip; } cases[] = {
        {"100", "0", 1, "100.00", "86.21", "13.79", "0", "100.00", "86.21", "0"},
        {"100", "0", 2, "50.00", "43.10", "6.90", "0", "50.00", "43.10", "0"},
        {"100", "0", 3, "33.33", "28.73", "4.60", "0", "33.34", "28.74", "0"},
        {"116", "0", 3, "38.67", "33.34", "5.33", "0", "38.66", "33.33", "0"},
        {"0.25", "0", 2, "0.12", "0.10", "0.02", "0", "0.13", "0.11", "0"},
        {"100", "0.01", 3, "33.33", "28.73", "4.60", "0", "33.34", "28.74", "0.01"},
        {"100", "10", 2, "50.00", "43.10", "6.90", "5", "50.00", "43.10", "5"}};
    for (const auto& c : cases) {
        // The third argument is the tax rate as a fraction, so 0.16 stands for 16 %, and the
        // fourth is the number of invoices.
        const Division d = dividir(money(c.total), money(c.tip), 0.16, c.n);
        EXPECT_EQ(d.total, money(c.each)) << c.total << "/" << c.n;
        EXPECT_EQ(d.subtotal, money(c.subtotal)) << c.total << "/" << c.n;
        EXPECT_EQ(d.impuesto, money(c.tax)) << c.total << "/" << c.n;
        EXPECT_EQ(d.propina, money(c.tipEach)) << c.total << "/" << c.n;
        EXPECT_EQ(d.ultimoTotal, money(c.last)) << c.total << "/" << c.n;
        EXPECT_EQ(d.ultimoSubtotal, money(c.lastSubtotal)) << c.total << "/" << c.n;
        // The tax of the last invoice has no column in the table; it is checked through the rule
        // that subtotal and tax add up to the total exactly, without a rounding cent between them.
        EXPECT_EQ(d.ultimoSubtotal + d.ultimoImpuesto, d.ultimoTotal) << c.total << "/" << c.n;
        EXPECT_EQ(d.ultimaPropina, money(c.lastTip)) << c.total << "/" << c.n;
        // The invoices add up to the ticket, tip included.
        EXPECT_EQ(d.total * (c.n - 1) + d.ultimoTotal, money(c.total)) << c.total << "/" << c.n;
        // Without a tip the sum says nothing beyond the zero shares compared above, so it is
        // checked just for tickets that have one.
        if (money(c.tip) > Currency()) {
            EXPECT_EQ(d.propina * (c.n - 1) + d.ultimaPropina, money(c.tip)) << c.total << "/" << c.n;
        }
    }
}

// Gives two equal rows with ids 1 and 2. It fills the total, tip and grand total but leaves
// subtotal and iva at their defaults, so a test that later finds values there knows the rules
// computed them.
QList<ImporteRow> twoRows(const char* total, const char* tip)
{
    QList<ImporteRow> rows;
    for (int k = 1; k <= 2; ++k) {
        ImporteRow r;
        r.id = k;
        r.total = money(total);
        r.propina = money(tip);
        r.granTotal = r.total + r.propina;
        rows.append(r);
    }
    return rows;
}

// editTotal returns an empty string when it takes the edit and the message to show when it
// refuses. The limit applies to the sum of the rows, not to the edited row alone.
TEST(BillmakerSplit, AnEditedTotalSetsItsSubtotalTaxesAndGrandTotalWithinTheConfirmedTotal)
{
    // The members are the tax rate, the highest sum of totals and the highest sum of tips. With
    // 232 as the limit, raising the first row to 116 gives 116 + 58 = 174, which fits, and its
    // grand total becomes 116 + 5 = 121.
    ImportesRules rules{0.16, money("232"), money("10")};
    QList<ImporteRow> rows = twoRows("58", "5");
    EXPECT_EQ(rules.editTotal(rows, 0, money("116")), QString());
    EXPECT_EQ(rows[0].subtotal, money("100"));
    EXPECT_EQ(rows[0].iva, money("16"));
    EXPECT_EQ(rows[0].granTotal, money("121"));

    // With the limit at 116, a first row of 70 would make 70 + 58 = 128, so the edit is refused.
    rules.totalMaximo = money("116");
    rows = twoRows("58", "0");
    EXPECT_EQ(rules.editTotal(rows, 0, money("70")),
              QStringLiteral("El total de todas las facturas no puede ser mayor a: $ 116.00"));
    // The row ends at 58, which is both its earlier total and what the limit leaves beside the
    // other 58.
    EXPECT_EQ(rows[0].total, money("58"));
    // twoRows did not set these, so 50 and 8 show that a refused edit still brings the subtotal
    // and tax in line with the total that stands.
    EXPECT_EQ(rows[0].subtotal, money("50"));
    EXPECT_EQ(rows[0].iva, money("8"));
    EXPECT_EQ(rows[1].total, money("58"));

    // A zero total has its own message, apart from the one about the limit, and the row is back at
    // 58 afterwards.
    EXPECT_EQ(rules.editTotal(rows, 1, Currency()), QStringLiteral("No se puede facturar un importe cercano a cero"));
    EXPECT_EQ(rows[1].total, money("58"));
}

// The tip rules follow the same pattern as the totals: an empty string means taken, a message
// means refused, and the grand total is recomputed in both cases.
TEST(BillmakerSplit, AnEditedTipStaysWithinTheConfirmedTipAndIsNeverNegative)
{
    const ImportesRules rules{0.16, money("116"), money("10")};
    QList<ImporteRow> rows = twoRows("58", "5");
    // 5 + 2 = 7 stays within the 10 allowed, so the tip is taken and the grand total falls to 58 +
    // 2 = 60.
    EXPECT_EQ(rules.editPropina(rows, 1, money("2")), QString());
    EXPECT_EQ(rows[1].propina, money("2"));
    EXPECT_EQ(rows[1].granTotal, money("60"));
    EXPECT_EQ(rules.editPropina(rows, 1, money("7")),
              QStringLiteral("El total de propinas de todas las facturas no puede ser mayor a: $ 10.00"));
    // 5 + 7 = 12 exceeds 10. The row does not go back to the 2 it held before but to 5, the amount
    // the other row's tip leaves of the 10, and its grand total follows with 58 + 5 = 63.
    EXPECT_EQ(rows[1].propina, money("5"));
    EXPECT_EQ(rows[1].granTotal, money("63"));
    EXPECT_EQ(rules.editPropina(rows, 0, money("-1")),
              QStringLiteral("No se puede expedir la factura con una propina negativa"));
    EXPECT_EQ(rows[0].propina, money("5"));
}

// buscarTickets gives back no value, rather than an empty list, when nothing matches or when there
// is no connection, so the optional has to be tested before the list is used.
TEST_F(BillmakerDbTest, TheSearchListsOnlyTicketsThatCanBeInvoicedInKeyOrder)
{
    // Key 503 is inserted before 501 on purpose: a result in insertion order would fail the checks
    // on the positions below.
    ticket({503, QStringLiteral("T-10")});
    ticket({501, QStringLiteral("T-11")});
    // The last four values are the document type and the administrative, financial and invoicing
    // status. These four tickets each differ from the acceptable 6, 3, 2, 1 in a single value, so
    // each one tests one condition of the search.
    ticket({502, QStringLiteral("T-12"), "10", "0", "0", 6, 3, 2, 3});  // invoiced
    ticket({504, QStringLiteral("T-13"), "10", "0", "0", 6, 3, 1, 1});  // not paid
    ticket({505, QStringLiteral("T-14"), "10", "0", "0", 6, 4, 2, 1});  // cancelled
    ticket({506, QStringLiteral("T-15"), "10", "0", "0", 4, 3, 2, 1});  // an invoice
    ticket({507, QStringLiteral("T-50%"), "10", "0"});
    ticket({508, QStringLiteral("O'Brien-1"), "10", "0"});
    ticket({509, QStringLiteral("T-5X"), "10", "0"});

    // T-10 to T-15 all match the text; the status conditions bring the six down to two.
    std::optional<QList<TicketFound>> all = buscarTickets(&cnn(), QStringLiteral("T-1"));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2);
    EXPECT_EQ(all->at(0).key, 501);
    // The line for the list is built from the short date, the reference, the customer's name and
    // the total with tax, 100 + 16.
    EXPECT_EQ(all->at(0).text, QStringLiteral("05/mar/26 T-11 Público en general 116.00"));
    EXPECT_EQ(all->at(1).key, 503);
    for (const char* only : {"T-12", "T-13", "T-14", "T-15"})
        EXPECT_FALSE(buscarTickets(&cnn(), QString::fromLatin1(only))) << only;

    // The characters that SQL patterns and string literals treat specially must count as
    // themselves in the typed text.
    std::optional<QList<TicketFound>> percent = buscarTickets(&cnn(), QStringLiteral("50%"));
    ASSERT_TRUE(percent);
    ASSERT_EQ(percent->size(), 1);
    EXPECT_EQ(percent->at(0).key, 507);
    std::optional<QList<TicketFound>> apostrophe = buscarTickets(&cnn(), QStringLiteral("O'Brien"));
    ASSERT_TRUE(apostrophe);
    EXPECT_EQ(apostrophe->at(0).key, 508);
    // Taken as a pattern, the underscore would stand for any character and bring up T-5X and
    // T-50%; taken literally it matches nothing.
    EXPECT_FALSE(buscarTickets(&cnn(), QStringLiteral("T-5_")));
    // Empty text matches any reference, which leaves the five tickets that pass the status
    // conditions: 501, 503, 507, 508 and 509.
    EXPECT_EQ(buscarTickets(&cnn(), QString())->size(), 5);
    EXPECT_FALSE(buscarTickets(nullptr, QString()));
}

// Returns and refunds of a ticket are credit notes applied to it: the
// search offers what the ticket finally kept, never a ticket that kept
// nothing, and says why a matching ticket is not offered.
TEST_F(BillmakerDbTest, TheSearchOffersWhatATicketKeptAfterItsReturnsAndSaysWhyATicketIsNotOffered)
{
    ticket({601, QStringLiteral("R-1")});                                  // half returned
    ticket({602, QStringLiteral("R-2")});                                  // all returned
    ticket({603, QStringLiteral("R-3")});                                  // its return cancelled
    ticket({604, QStringLiteral("R-4"), "10", "0", "0", 6, 99, 2, 1});     // cancelled
    ticket({605, QStringLiteral("R-5"), "10", "0", "0", 6, 3, 2, 3});      // invoiced as F-1
    ticket({606, QStringLiteral("F-1"), "10", "0", "0", 4, 3, 2, 1});      // the invoice
    // The reason given for an invoiced ticket names its invoice. The link is the ticket's
    // AplicadoA, which holds the key of that invoice.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET AplicadoA = 606 WHERE Sys_PK = 605")));
    struct Note
    {
        qint64 key;
        qint64 ticket;
        const char* subtotal;
        const char* tax;
        int administrativo;
    };
    // The notes point at their ticket through AplicadoA. 601 keeps 116 - 58 = 58 and 602 keeps 116
    // - 116 = 0. The note of 603 has the cancelled status 99, so it takes nothing off and the full
    // 116 remains.
    for (const Note& n : {Note{611, 601, "50", "8", 3}, Note{612, 602, "100", "16", 3}, Note{613, 603, "100", "16", 99}})
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, Fecha, Referencia, ICliente, Subtotal, Impuesto1, "
                           "AplicadoA, StatusAdministrativo, StatusFinanciero, StatusFacturacion) "
                           "VALUES (?, 5, ?, ?, 1, ?, ?, ?, ?, 2, 1)"),
            {n.key, QDateTime(QDate(2026, 3, 5), QTime(14, 0)), QStringLiteral("D-%1").arg(n.key),
             QVariant::fromValue(money(n.subtotal)), QVariant::fromValue(money(n.tax)), n.ticket, n.administrativo}))
            << cnn().lastErrorText().toStdString();

    // Five references start with "R-", but two remain: 602 kept nothing, 604 is cancelled and 605
    // is invoiced.
    const std::optional<QList<TicketFound>> found = buscarTickets(&cnn(), QStringLiteral("R-"));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2);
    EXPECT_EQ(found->at(0).key, 601);
    EXPECT_TRUE(found->at(0).text.endsWith(QStringLiteral(" 58.00"))) << found->at(0).text.toStdString();
    EXPECT_EQ(found->at(1).key, 603);
    EXPECT_TRUE(found->at(1).text.endsWith(QStringLiteral(" 116.00"))) << found->at(1).text.toStdString();

    // What the invoice dialog works from: the ticket less its return.
    const std::optional<TicketAmounts> kept = cargarTicket(&cnn(), 601);
    // neto is the amount before tax, 100 - 50, and total includes the tax, 116 - 58. The note
    // lowers both, so the dialog cannot invoice the returned half.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->neto(), money("50"));
    EXPECT_EQ(kept->total(), money("58"));

    const struct
    {
        const char* typed;
        const char* reason; // nullptr: no ticket matches at all
    } searches[] = {{"R-2", "R-2: devuelto por completo"}, {"R-4", "R-4: cancelado"},
                    {"R-5", "R-5: ya facturado como F-1"}, {"Z-9", nullptr}};
    for (const auto& c : searches) {
        SCOPED_TRACE(c.typed);
        const std::optional<QList<TicketFound>> none = buscarTickets(&cnn(), QString::fromLatin1(c.typed));
        // Either form of an empty answer is accepted here, since the subject is the explanation
        // that follows.
        EXPECT_TRUE(!none || none->isEmpty());
        const QString why = ticketsNoOfrecidos(&cnn(), QString::fromLatin1(c.typed));
        if (c.reason) {
            EXPECT_TRUE(why.contains(QString::fromLatin1(c.reason))) << why.toStdString();
        } else {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
    }
}

// facts makes one invoice per customer key, with the given subtotal and tax and with folios
// counted up from the last argument. GenerarFacturas writes the new keys back into the list, which
// is how the caller learns what was created.
TEST_F(InvoiceCreationDbTest, OneInvoiceCarriesTheConceptLineAndMarksTheTicketInvoiced)
{
    ticket({510, QStringLiteral("T-20")});
    ticket({511, QStringLiteral("T-21")});
    QList<cFact> list = facts({101}, "86.21", "13.79", 1);
    ASSERT_TRUE(GenerarFacturas(&cnn(), 510, QStringLiteral("CONSUMO DE ALIMENTOS"), list, folios, &message))
        << message.toStdString();
    ASSERT_GT(list[0].IFactura, 0);
    const qint64 key = list[0].IFactura;
    // The whole header is checked in one condition, so a count of 0 means that at least one of
    // these columns differs.
    EXPECT_EQ(count(QStringLiteral("Venta"),
                    QStringLiteral("Sys_PK = ? AND Documento = 4 AND ICliente = 101 AND StatusAdministrativo = 3 AND "
                                   "StatusFinanciero = 2 AND StatusFacturacion = 0 AND StatusEntrega = 0 AND "
                                   "Referencia = 'F-1' AND ICaja = 1 AND ICConsumo = 1 AND IDivisa = 1"),
                    {key}),
              1);
    EXPECT_EQ(amount(QStringLiteral("SELECT Subtotal FROM Venta WHERE Sys_PK = ?"), {key}), money("86.21"));
    EXPECT_EQ(amount(QStringLiteral("SELECT Impuesto1 FROM Venta WHERE Sys_PK = ?"), {key}), money("13.79"));
    EXPECT_EQ(count(QStringLiteral("DVenta"), QStringLiteral("FK_Venta_Detalle = ?"), {key}), 1);
    // The single detail line has quantity 1 and the price before tax, so it adds up to the
    // invoice's subtotal.
    EXPECT_EQ(amount(QStringLiteral("SELECT Precio FROM DVenta WHERE FK_Venta_Detalle = ?"), {key}), money("86.21"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT d.Cantidad FROM DVenta d WHERE d.FK_Venta_Detalle = ?"), {key}).toDouble(), 1.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT d.Notas FROM DVenta d WHERE d.FK_Venta_Detalle = ?"), {key}).toString(),
              QStringLiteral("CONSUMO DE ALIMENTOS"));
    // The line needs a product to point at. It is a hidden one in a hidden product line, found by
    // these fixed codes.
    EXPECT_EQ(count(QStringLiteral("DVenta"),
                    QStringLiteral("FK_Venta_Detalle = ? AND IProducto = (SELECT p.Sys_PK FROM Producto p JOIN Linea l "
                                   "ON p.ILinea = l.Sys_PK WHERE p.Codigo = '<FTVN>' AND l.Codigo = '<FTV>' AND "
                                   "p.Visible = 0 AND l.Visible = 0 AND p.IClase = 3)"),
                    {key}),
              1);
    EXPECT_EQ(ticketStatus(510), 3);
    // The new status is what marks the ticket here; its AplicadoA stays empty.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT AplicadoA FROM Venta WHERE Sys_PK = 510")).isNull());

    // The concept is made once for every later invoice.
    QList<cFact> second = facts({102, 101}, "43.10", "6.90", 2);
    ASSERT_TRUE(GenerarFacturas(&cnn(), 511, QStringLiteral("CONSUMO"), second, folios, &message));
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = '<FTVN>'")), 1);
    EXPECT_EQ(count(QStringLiteral("Linea"), QStringLiteral("Codigo = '<FTV>'")), 1);
    // One invoice from the first ticket and two from the second. The second list started at folio
    // 2, so its last invoice is F-3.
    EXPECT_EQ(invoices(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {second[1].IFactura}).toString(),
              QStringLiteral("F-3"));
}

// The status of the ticket is the guard against invoicing it twice. The second call has another
// customer and a free folio, so just the ticket itself can make it fail.
TEST_F(InvoiceCreationDbTest, ATicketInvoicedAlreadyIsRefusedAndNothingIsWritten)
{
    ticket({512, QStringLiteral("T-22")});
    QList<cFact> list = facts({101}, "86.21", "13.79", 1);
    ASSERT_TRUE(GenerarFacturas(&cnn(), 512, QStringLiteral("X"), list, folios, &message));
    QList<cFact> again = facts({102}, "86.21", "13.79", 2);
    EXPECT_FALSE(GenerarFacturas(&cnn(), 512, QStringLiteral("X"), again, folios, &message));
    EXPECT_EQ(message, QStringLiteral("Ocurrió un error al modificar el status del ticket de origen\r\n"
                                      "El ticket ya fue facturado o cambió de estado."));
    EXPECT_EQ(invoices(), 1);
    // The folio of the refused press is not left behind in the table of given folios, so the
    // series keeps no gap from it.
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos"), QStringLiteral("Block = 3")), 1);
}

// The invoices of one press are saved together or not at all. The first customer is valid, so its
// invoice could be written before the second fails, and the empty tables show that it was undone.
// The concept product survives because it does not belong to what is rolled back.
TEST_F(InvoiceCreationDbTest, AFailedInvoiceRollsBackThePressButKeepsTheConcept)
{
    ticket({513, QStringLiteral("T-23")});
    // The second customer is gone by the time the invoices are saved.
    QList<cFact> list = facts({101, 9999, 102}, "28.73", "4.60", 1);
    EXPECT_FALSE(GenerarFacturas(&cnn(), 513, QStringLiteral("X"), list, folios, &message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ocurrió un error al guardar la nueva factura.\r\n")))
        << message.toStdString();
    EXPECT_EQ(invoices(), 0);
    EXPECT_EQ(count(QStringLiteral("DVenta")), 0);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos"), QStringLiteral("Block = 3")), 0);
    EXPECT_EQ(ticketStatus(513), 1);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = '<FTVN>'")), 1);
    // The series is back at its start too, so the next attempt is offered folio 1 again.
    EXPECT_EQ(folios.nextFolio(&cnn(), 4, QStringLiteral("F")), 1);
}

// A folio that the program proposed may be replaced by the next free one, while a folio that the
// user typed is used as it stands or refused. FolioEscrito tells the two apart.
TEST_F(InvoiceCreationDbTest, AProposedFolioTakenMeanwhileGivesWayToTheNextAndATypedOneIsTakenWhereTheSeriesAllows)
{
    for (qint64 t = 514; t <= 518; ++t)
        ticket({t, QStringLiteral("T-2%1").arg(t - 510)});
    // Two presses proposed the same folio; the second takes the next one.
    QList<cFact> first = facts({101}, "86.21", "13.79", folios.nextFolio(&cnn(), 4, QStringLiteral("F")));
    // nextFolio proposes without reserving, so both lists hold folio 1 until one of them is saved.
    QList<cFact> second = facts({102}, "86.21", "13.79", folios.nextFolio(&cnn(), 4, QStringLiteral("F")));
    ASSERT_TRUE(GenerarFacturas(&cnn(), 514, QStringLiteral("X"), first, folios, &message)) << message.toStdString();
    ASSERT_TRUE(GenerarFacturas(&cnn(), 515, QStringLiteral("X"), second, folios, &message)) << message.toStdString();
    // The folio really given is written back into the list, so the caller must read it after the
    // call and not rely on the proposal.
    EXPECT_EQ(second[0].Folio, 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {second[0].IFactura}).toString(),
              QStringLiteral("F-2"));

    // Typed folios: refused where the series does not allow them, with the
    // series left as it was.
    const struct
    {
        qint64 folio;
        const char* message; // "" when accepted
    } typed[] = {
        {2, "Ocurrió un error al establecer el folio de la nueva factura (F2)\r\n"
            "El folio 2 de la serie 'F' ya fue usado."},
        {2147483647, "Ocurrió un error al establecer el folio de la nueva factura (F2147483647)\r\n"
                     "El folio 2147483647 de la serie 'F' no está permitido: el siguiente folio de la serie es el 3."},
        {5, "Ocurrió un error al establecer el folio de la nueva factura (F5)\r\n"
            "El folio 5 de la serie 'F' no está permitido: el siguiente folio de la serie es el 3."},
        {3, ""},
    };
    // The attempts share ticket 516, which works because a refusal leaves the ticket uninvoiced.
    // The accepted folio has to come last, since it marks the ticket. The texts for 2147483647 and
    // 5 both name 3 as the next folio, which shows that a refusal does not move the series.
    for (const auto& t : typed) {
        QList<cFact> list = facts({101}, "86.21", "13.79", t.folio);
        list[0].FolioEscrito = true;
        const bool ok = GenerarFacturas(&cnn(), 516, QStringLiteral("X"), list, folios, &message);
        EXPECT_EQ(ok, QByteArray(t.message).isEmpty()) << t.folio;
        if (!ok) {
            EXPECT_EQ(message.toStdString(), t.message);
        }
    }
    EXPECT_EQ(ticketStatus(516), 3);
    QList<cFact> after = facts({101}, "86.21", "13.79", 4);
    ASSERT_TRUE(GenerarFacturas(&cnn(), 517, QStringLiteral("X"), after, folios, &message)) << message.toStdString();
    EXPECT_EQ(after[0].Folio, 4);
    // An accepted typed folio moves the series forward like a proposed one, so after 3 and 4 the
    // current folio is 4.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 3")).toLongLong(), 4);

    // A press with no invoice marks nothing.
    QList<cFact> none;
    // Without this refusal a ticket could be marked as invoiced with no invoice to show for it.
    EXPECT_FALSE(GenerarFacturas(&cnn(), 518, QStringLiteral("X"), none, folios, &message));
    EXPECT_EQ(message, QStringLiteral("No hay facturas que expedir para el ticket."));
    EXPECT_EQ(ticketStatus(518), 1);
}

} // namespace
