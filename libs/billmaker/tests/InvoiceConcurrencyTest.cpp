// Invoicing from several terminals at once, and a terminal that dies in the
// middle of a press.
#include "libs/billmaker/Invoicing.h"

#include "BillmakerFixture.h"

#include "framework/db/Connection.h"
#include "framework/testing/HeldRows.h"

#include <QMutex>
#include <QSet>

#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

using billmaker_test::InvoiceCreationDbTest;
using billmaker_test::money;
using namespace billmaker;

namespace {

const QString kTicketTaken = QStringLiteral("Ocurrió un error al modificar el status del ticket de origen\r\n"
                                            "El ticket ya fue facturado o cambió de estado.");

class InvoiceConcurrencyDbTest : public InvoiceCreationDbTest
{
protected:
    QMutex guard;
};

// Eight terminals press "&Facturar >>" on one ticket, each for two
// customers, on a database where the invoicing concept does not exist yet.
TEST_F(InvoiceConcurrencyDbTest, TerminalsInvoicingOneTicketAtOnceInvoiceItOnce)
{
    ticket({520, QStringLiteral("T-30")});
    QStringList messages;
    QList<qint64> keys;
    const QStringList failures = database().raceTerminals(8, [&](db::Connection& terminal, int) {
        FolioManager mine;
        QList<cFact> list = facts({101, 102}, "43.10", "6.90", mine.nextFolio(&terminal, 4, QStringLiteral("F")));
        QString text;
        const bool ok = GenerarFacturas(&terminal, 520, QStringLiteral("CONSUMO"), list, mine, &text);
        QMutexLocker lock(&guard);
        if (ok)
            keys << list[0].IFactura << list[1].IFactura;
        else
            messages << text;
    });
    ASSERT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(messages.size(), 7);
    for (const QString& m : messages)
        EXPECT_EQ(m, kTicketTaken) << m.toStdString();
    EXPECT_EQ(invoices(), 2);
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Documento = 4 AND Sys_PK IN (?, ?)"), {keys[0], keys[1]}),
              2);
    EXPECT_EQ(count(QStringLiteral("DVenta")), 2);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos"), QStringLiteral("Block = 3")), 2);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = '<FTVN>'")), 1);
    EXPECT_EQ(count(QStringLiteral("Linea"), QStringLiteral("Codigo = '<FTV>'")), 1);
    EXPECT_EQ(ticketStatus(520), 3);
}

// Twenty terminals each invoice five tickets of their own in series "F" at
// once, each press with the folio it was proposed: a terminal whose
// proposed folio was taken meanwhile waits for the series row and takes the
// next one. No press gives up; the folios stay unique and without gaps.
TEST_F(InvoiceConcurrencyDbTest, TwentyTerminalsInvoicingOneSeriesAtOnceNeverGiveUpNorShareAFolio)
{
    constexpr int kTerminals = 20;
    constexpr int kTickets = 5;
    for (int i = 0; i < kTerminals * kTickets; ++i)
        ticket({600 + i, QStringLiteral("T-6%1").arg(i)});
    QStringList refusals;
    QList<qint64> folioNumbers;
    const QStringList failures = database().raceTerminals(kTerminals, [&](db::Connection& terminal, int index) {
        FolioManager mine;
        for (int t = 0; t < kTickets; ++t) {
            QList<cFact> list = facts({101}, "86.21", "13.79", mine.nextFolio(&terminal, 4, QStringLiteral("F")));
            QString text;
            const bool ok =
                GenerarFacturas(&terminal, 600 + index * kTickets + t, QStringLiteral("CONSUMO"), list, mine, &text);
            QMutexLocker lock(&guard);
            if (ok)
                folioNumbers << list[0].Folio;
            else
                refusals << text;
        }
    });
    ASSERT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refusals.isEmpty()) << refusals.size() << " give-ups: " << refusals.value(0).toStdString();
    constexpr int kInvoices = kTerminals * kTickets;
    ASSERT_EQ(folioNumbers.size(), kInvoices);
    const QSet<qint64> distinct(folioNumbers.begin(), folioNumbers.end());
    EXPECT_EQ(distinct.size(), kInvoices);
    EXPECT_EQ(invoices(), kInvoices);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos"), QStringLiteral("Block = 3")), kInvoices);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT Referencia) FROM Venta WHERE Documento = 4")).toLongLong(),
              kInvoices);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Folio) FROM FoliosDocumentos WHERE Block = 3")).toLongLong(), kInvoices);
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Documento = 6 AND StatusFacturacion = 3")), kInvoices);
    EXPECT_EQ(folios.nextFolio(&cnn(), 4, QStringLiteral("F")), kInvoices + 1);
}

// Another terminal holds the invoice series row (its own press being
// saved) while this one presses "&Facturar >>": the first try waits for the
// row and is refused; the press is made again whole once the other lets go,
// with one invoice, one folio and the ticket marked once.
TEST_F(InvoiceConcurrencyDbTest, APressWhileAnotherTerminalHoldsTheSeriesIsMadeOnceItLetsGo)
{
    ticket({700, QStringLiteral("T-70")});
    // The invoicing concept is made before: a press makes it outside its
    // transaction, once.
    QString made;
    ASSERT_TRUE(conceptoFacturacion(&cnn(), 1, &made)) << made.toStdString();
    ASSERT_TRUE(cnn().setLockTimeout(1));
    QList<cFact> list = facts({101}, "86.21", "13.79", folios.nextFolio(&cnn(), 4, QStringLiteral("F")));
    QString text;
    bool ok = false;
    {
        testing_support::HeldRows held(
            database(), QStringLiteral("UPDATE BlockDocumentos SET FolioActual = FolioActual WHERE Sys_PK = 3"),
            std::chrono::milliseconds(1500));
        ASSERT_TRUE(held.error().isEmpty()) << held.error().toStdString();
        ok = GenerarFacturas(&cnn(), 700, QStringLiteral("CONSUMO"), list, folios, &text);
    }
    ASSERT_TRUE(ok) << text.toStdString();
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(list[0].Folio, 1);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos"), QStringLiteral("Block = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Documento = 6 AND StatusFacturacion = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("DVenta")), 1);
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

// The press of another process on its own connection, which ends itself
// once `killAfter` invoices are saved inside the transaction.
[[noreturn]] void invoiceInAnotherProcess(const testing_support::TestDatabase& database, qint64 ticket, int killAfter)
{
    std::unique_ptr<db::Connection> own = database.openAnother();
    if (!own)
        ::_exit(2);
    QList<cFact> list;
    for (const qint64 customer : {101, 102, 101}) {
        cFact f;
        f.Serie = QStringLiteral("F");
        f.Folio = 120 + list.size();
        f.ICliente = customer;
        f.Subtotal = money("28.73");
        f.IVA = money("4.60");
        f.Fecha = QDate(2026, 3, 5);
        list.append(f);
    }
    FolioManager folios;
    QString message;
    const bool ok = GenerarFacturas(own.get(), ticket, QStringLiteral("CONSUMO"), list, folios, &message,
                                    [killAfter](int saved) {
                                        if (saved == killAfter)
                                            ::_exit(9);
                                    });
    ::_exit(ok ? 0 : 1);
}

TEST_F(InvoiceConcurrencyDbTest, AProcessKilledBetweenTwoInvoiceSavesLeavesNoInvoiceAndTheTicketUnmarked)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    ticket({540, QStringLiteral("T-50")});
    for (const int killAfter : {1, 2}) {
        SCOPED_TRACE(killAfter);
        EXPECT_EXIT(invoiceInAnotherProcess(database(), 540, killAfter), ::testing::ExitedWithCode(9), "");
        // What the next terminal finds on the database the dead one left.
        std::unique_ptr<db::Connection> reopened = database().openAnother();
        ASSERT_TRUE(reopened);
        std::optional<db::Recordset> left = reopened->OpenRecordset(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM Venta WHERE Documento = 4), (SELECT COUNT(*) FROM DVenta), "
                           "(SELECT COUNT(*) FROM FoliosDocumentos WHERE Block = 3), "
                           "(SELECT StatusFacturacion FROM Venta WHERE Sys_PK = 540)"));
        ASSERT_TRUE(left);
        EXPECT_EQ(left->field(0).asLong(), 0);
        EXPECT_EQ(left->field(1).asLong(), 0);
        EXPECT_EQ(left->field(2).asLong(), 0);
        EXPECT_EQ(left->field(3).asLong(), 1);
    }
    // The concept, made before the transaction, stays; the ticket can still
    // be invoiced, with the series' next numbers (the dead press's proposed
    // ones were only shown).
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = '<FTVN>'")), 1);
    EXPECT_EQ(folios.nextFolio(&cnn(), 4, QStringLiteral("F")), 1);
    EXPECT_EXIT(invoiceInAnotherProcess(database(), 540, 0), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(invoices(), 3);
    EXPECT_EQ(ticketStatus(540), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(Folio) FROM FoliosDocumentos WHERE Block = 3")).toLongLong(), 1);
}

} // namespace
