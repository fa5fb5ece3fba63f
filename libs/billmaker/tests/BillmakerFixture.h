/*
 * Gives database tests a known starting point for invoicing: fresh library values, a way to insert
 * tickets, and short queries to check results. BillmakerDbTest prepares the database and the
 * settings; InvoiceCreationDbTest adds ready-made invoice records, so that creation can be tested
 * without the dialogs. Tests insert their tickets first, since SetUp adds none itself.
 */
#pragma once

#include "framework/core/Currency.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "libs/billmaker/Billmaker.h"
#include "libs/billmaker/Invoicing.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace billmaker_test {

// The text must be a valid amount, as there is no fallback value.
inline Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// The sample restaurant with tickets to invoice: keys from 500 on.
class BillmakerDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // Only key and reference need values; the defaults make a ticket of 100 plus 16 tax, 116 in
    // all, without tip. Positional initialisers follow this order, so a field inserted in the
    // middle would shift the values of existing tests.
    struct Ticket
    {
        qint64 key;
        QString reference;
        const char* subtotal = "100";
        const char* tax1 = "16";
        const char* tip = "0";
        int documento = 6;
        int administrativo = 3;
        int financiero = 2;
        int facturacion = 1;
        qint64 customer = 1;
        const char* tax2 = "0";
    };

    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function; this check stops here
        // too.
        ASSERT_FALSE(HasFatalFailure());
        // These values are shared by the whole process, so they are reset to keep one test's
        // settings out of the next.
        billmaker::libraryValues() = billmaker::LibraryValues{};
        billmaker::libraryValues().divisaPred = 1;
        billmaker::libraryValues().caja = 1;
        billmaker::libraryValues().cConsumo = 1;
    }

    void ticket(const Ticket& t)
    {
        // Values are bound by position and must keep the order of the column list; the tip goes to
        // ImporteAdicional. A failed insert reports the database's error text.
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, Fecha, Referencia, ICliente, Subtotal, Impuesto1, "
                           "Impuesto2, ImporteAdicional, StatusAdministrativo, StatusFinanciero, StatusFacturacion) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {t.key, t.documento, QDateTime(QDate(2026, 3, 5), QTime(13, 0)), t.reference, t.customer,
             QVariant::fromValue(money(t.subtotal)), QVariant::fromValue(money(t.tax1)),
             QVariant::fromValue(money(t.tax2)), QVariant::fromValue(money(t.tip)), t.administrativo, t.financiero,
             t.facturacion}))
            << cnn().lastErrorText().toStdString();
    }

    Currency amount(const QString& sql, const QVariantList& values = {})
    {
        return Currency::fromVariant(scalar(sql, values));
    }
};

// Invoices made straight from the records of "Facturar a:", series "F".
class InvoiceCreationDbTest : public BillmakerDbTest
{
protected:
    // Builds one record per customer with consecutive folios: two customers and a first folio of
    // 10 give 10 and 11. Each record carries the full subtotal and tax, not a share, and a
    // repeated customer gets a record each time.
    QList<billmaker::cFact> facts(const QList<qint64>& customers, const char* subtotal, const char* tax, qint64 firstFolio)
    {
        QList<billmaker::cFact> list;
        for (int i = 0; i < customers.size(); ++i) {
            billmaker::cFact f;
            f.Serie = QStringLiteral("F");
            f.ISerie = 3;
            f.Folio = firstFolio + i;
            f.ICliente = customers.at(i);
            f.Subtotal = money(subtotal);
            f.IVA = money(tax);
            f.Fecha = QDate(2026, 3, 5);
            list.append(f);
        }
        return list;
    }
    // Tickets from ticket() have Documento 6 by default and so aren't counted.
    qint64 invoices() { return count(QStringLiteral("Venta"), QStringLiteral("Documento = 4")); }
    qint64 ticketStatus(qint64 key)
    {
        return scalar(QStringLiteral("SELECT StatusFacturacion FROM Venta WHERE Sys_PK = ?"), {key}).toLongLong();
    }
    // GoogleTest builds a new fixture object for each test, so this manager and the message start
    // fresh.
    billmaker::FolioManager folios;
    QString message;
};

} // namespace billmaker_test
