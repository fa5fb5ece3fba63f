/*
 * Checks the rules that decide whether a sale can be invoiced: the form of the tax id, the
 * customer stored in the sale, the reasons to refuse a customer, and the choice of a folio series.
 * The tax id test needs no database; the others run on the sample restaurant plus the rows of
 * addInvoiceRows(). Read and write results are compared with the table contents through scalar(),
 * so a wrong return value and a wrong row both show up.
 */
#include "controls/fingerkit/cobro/InvoiceData.h"

#include "framework/entities/Entities.h"
#include "controls/fingerkit/cobro/tests/InvoiceRows.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

using namespace fingerkit::cobro;

TEST(IsValidRfc, AcceptsPersonsAndCompaniesWithARealDate)
{
    struct Case
    {
        const char* rfc;
        bool valid;
    };
    // Month 13 in GODE561331GR8 and 30 February in GODE560230GR8 fail on the date alone, while
    // 000229 passes because 2000 was a leap year. Blanks around the id and lower case are
    // accepted.
    const Case cases[] = {
        {"GODE561231GR8", true},  {"ABC010101AB1", true},   {" godE561231gr8 ", true}, {"ÑAND000229AB1", true},
        {"XAXX010101000", true},  {"GODE561331GR8", false}, {"GODE560230GR8", false},  {"GODE5612", false},
        {"", false},              {"GO1E561231GR8", false}, {"GODE561231GR", false},   {"GODE561231GR8X", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidRfc(QString::fromUtf8(c.rfc)), c.valid) << c.rfc;
}

class InvoiceDataDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A failed ASSERT in the base class leaves just that function, so without this test the
        // rows would be inserted into a database that is not ready.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cobro_testing::addInvoiceRows(cnn())) << qPrintable(cnn().lastErrorText());
    }
};

TEST_F(InvoiceDataDbTest, ReadsTheSaleCustomer)
{
    SaleCustomerRead read = readSaleCustomer(&cnn(), 10);
    ASSERT_FALSE(read.failure);
    ASSERT_TRUE(read.customer);
    EXPECT_EQ(read.customer->key, 1);
    EXPECT_EQ(read.customer->display(), QString::fromUtf8("PUBGEN-Público en general"));

    read = readSaleCustomer(&cnn(), 11);
    // Sale 11 has NULL as its customer. That is a successful read with nothing in it, unlike the
    // missing connection below, which is a failure.
    EXPECT_FALSE(read.failure);
    EXPECT_FALSE(read.customer);
    EXPECT_TRUE(readSaleCustomer(nullptr, 10).failure);
}

TEST_F(InvoiceDataDbTest, WritesTheCustomerIntoTheSaleAndReportsAMissingSale)
{
    // The function returns the failure, so false means that the write succeeded.
    EXPECT_FALSE(writeSaleCustomer(&cnn(), 10, 2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = 10")).toInt(), 2);
    // The same customer again is no failure on either engine.
    EXPECT_FALSE(writeSaleCustomer(&cnn(), 10, 2));

    const auto missing = writeSaleCustomer(&cnn(), 99, 2);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message(), QStringLiteral("Error 0 (La venta 99 no existe.)"));

    // A customer that is not there breaks the reference: the engine's error.
    const auto refused = writeSaleCustomer(&cnn(), 10, 500);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().startsWith(QStringLiteral("Error "))) << qPrintable(refused->message());
    // The refused write has to leave the customer of the earlier one, 2, in place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = 10")).toInt(), 2);
}

TEST_F(InvoiceDataDbTest, OnlyACustomerWithAValidTaxIdCanBeInvoiced)
{
    struct Case
    {
        qint32 customer;
        const char* problem; // empty: none
    };
    const Case cases[] = {
        {0, "Elija el cliente"},
        {1, "No es posible facturar a cliente predeterminado."},
        {2, ""},
        {3, "El cliente C003 no tiene RFC"},
        {4, "El RFC «XYZ» del cliente C004 no es válido"},
        {77, "El cliente elegido ya no existe"},
    };
    for (const Case& c : cases) {
        const QString problem = invoiceCustomerProblem(&cnn(), c.customer, 1);
        if (QString::fromUtf8(c.problem).isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << c.customer << ": " << qPrintable(problem);
        else
            EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.problem))) << c.customer << ": " << qPrintable(problem);
    }
}

TEST_F(InvoiceDataDbTest, FoliosComeFromAnActiveSeriesOfTheKind)
{
    const auto series = activeSeries(&cnn(), 4);
    ASSERT_TRUE(series);
    ASSERT_EQ(series->size(), 1);
    EXPECT_EQ(series->at(0).key, 3);
    EXPECT_EQ(series->at(0).serie, QStringLiteral("F"));

    QObject owner;
    auto* folio = qobject_cast<entities::FoliosDocumentos*>(prepareFolio(&cnn(), 3, 4, &owner));
    ASSERT_NE(folio, nullptr);
    EXPECT_EQ(folio->parent(), &owner);
    EXPECT_EQ(folio->referenceKey(QStringLiteral("Block")), 3);
    // Nothing is taken yet: the number comes when the invoice is saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = 3")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 0);

    EXPECT_EQ(prepareFolio(&cnn(), 1, 4, &owner), nullptr); // a ticket series
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Sys_PK = 3")));
    EXPECT_EQ(prepareFolio(&cnn(), 3, 4, &owner), nullptr);
    // The read itself succeeds here: the list is present but empty, as the one series of this kind
    // was switched off above.
    EXPECT_TRUE(activeSeries(&cnn(), 4)->isEmpty());
}
