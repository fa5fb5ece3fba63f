/*
 * Checks on a test database that charges are stored whole, add up to the customer's balance and
 * are refused when the amount or the customer is not valid. The fixture connects the receivables
 * logic to the database, and `charge` builds a valid charge whose amount and customer each test
 * varies.
 */
#include "framework/receivables/LBCXC.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

namespace {

class LBCXCDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        cxc.SetObjects(&cnn());
    }
    receivables::Cargo charge(Currency amount, qint64 customer = 1)
    {
        receivables::Cargo c;
        c.cliente = customer;
        c.fecha = QDateTime(QDate(2026, 12, 18), QTime(0, 0));
        c.vencimiento = c.fecha;
        // Quotes, a percent sign and an underscore have meaning in SQL, so reading this text back
        // unchanged shows that it is handled as plain data.
        c.referencia = QStringLiteral("T-'1'%_");
        c.concepto = QStringLiteral("Venta a credito: T-'1'%_");
        c.importe = amount;
        c.tipoDocumento = 6;
        return c;
    }
    receivables::LBCXC cxc;
};

TEST_F(LBCXCDbTest, ChargesAddUpToTheBalanceAndCancelledOnesDoNot)
{
    ASSERT_EQ(cxc.SaldoCliente(1), Currency());
    const std::optional<qint64> first = cxc.NuevoCargo(charge(Currency::fromUnits(900)));
    ASSERT_TRUE(first) << cxc.LastErrDescrip.toStdString();
    ASSERT_TRUE(cxc.NuevoCargo(charge(Currency::fromDouble(100.01))));
    // 900 and 100.01 give exactly 1000.01, so the cents must survive the sum.
    EXPECT_EQ(cxc.SaldoCliente(1), Currency::fromDouble(1000.01));
    std::optional<db::Recordset> r =
        cnn().OpenRecordset(QStringLiteral("SELECT Referencia, Importe, Saldo FROM DCxC WHERE Sys_PK = ?"), {*first});
    ASSERT_TRUE(r && r->hasRow());
    EXPECT_EQ(r->value(0).toString(), QStringLiteral("T-'1'%_"));
    EXPECT_EQ(r->field(1).asCurrency(), Currency::fromUnits(900));
    EXPECT_EQ(r->field(2).asCurrency(), Currency::fromUnits(900));
    // The status is set directly in the table. Of the 1000.01, the 900 drops out and 100.01
    // remains.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE DCxC SET Status = 99 WHERE Sys_PK = ?"), {*first}));
    EXPECT_EQ(cxc.SaldoCliente(1), Currency::fromDouble(100.01));
}

TEST_F(LBCXCDbTest, RefusesWhatCannotBeOwed)
{
    EXPECT_FALSE(cxc.NuevoCargo(charge(Currency())));
    EXPECT_EQ(cxc.LastErrCode, receivables::ErrAmount);
    // The amount is valid here, so only the unknown customer 999 can cause the refusal.
    EXPECT_FALSE(cxc.NuevoCargo(charge(Currency::fromUnits(5), 999)));
    EXPECT_EQ(cxc.LastErrCode, receivables::ErrNoCustomer);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM DCxC"))->toLongLong(), 0);
    // A negative tolerance is raised to zero.
    cxc.SetTolerancia(Currency::fromDouble(-1));
    EXPECT_EQ(cxc.Tolerancia(), Currency());
}

} // namespace
