/*
 * Runs delivery batches of two sales through chargeBatch against a real restaurant database and
 * reads the outcome back with SQL. One test slips an order from a second till into a batch that is
 * already running; the other watches how often the stock row is written and what remains after a
 * shortage. Sales are built through the same logic object that later charges them, and stock is
 * read after they are created but before the charge, so the differences come from charging alone.
 * The fixture's helpers take the till as an argument, which lets two tills on separate connections
 * work on one sale.
 */
#include "pos/tillfront/DeliveryBatch.h"

#include "pos/shared/tests/SaleTestSupport.h"

#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/RowWriteLog.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sale_tests;

namespace {

class DeliveryBatchDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // Gives -1 when the query yields no value, so a failed COUNT cannot pass for the 0 that
    // several checks expect.
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    double stock(qint64 product)
    {
        const std::optional<QVariant> v = cnn().scalar(
            QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND IAlmacen = 1"),
            {product});
        return v ? v->toDouble() : -1;
    }
    // A sale with `colas` colas (an article that leaves stock when charged).
    static qint64 saleOf(SaleWorld& world, double colas)
    {
        const std::optional<pos::cAppLogic::CreatedTicket> t =
            world.logic.CreateTicket(Salon, PublicoGeneral, Pesos, QString(), Mesero, 1, {}, {}, 1);
        // The fatal ASSERT macros need a function returning void, so a failure here is only
        // recorded and 0 is returned. Callers that go on to use the key should first check that it
        // is above 0.
        EXPECT_TRUE(t);
        if (!t)
            return 0;
        EXPECT_TRUE(addColas(world, t->key, colas)) << world.logic.LastErrDescrip.toStdString();
        return t->key;
    }
    // Each call sends one line to the sale and is expected to open an order of its own: a sale
    // filled by saleOf and then added to once more ends with two orders.
    static bool addColas(SaleWorld& world, qint64 sale, double colas)
    {
        fingerkit::cItemABCol lines;
        lines.Add(item(Refresco, Barra, colas, 25));
        return world.logic.CRActualizarVenta(lines, sale, Mesero, QString());
    }
};

// Another till adds an order to a sale of the batch while the batch is
// charging the sale before it: the batch charges that sale with the order,
// which is produced and leaves stock, never a paid sale with an order left
// behind.
TEST_F(DeliveryBatchDbTest, AnOrderAddedElsewhereWhileTheBatchRunsIsChargedProducedAndLeavesStock)
{
    if (engine() == db::Engine::SQLite)
        GTEST_SKIP() << "SQLite lets one till write at a time: no other till can add an order meanwhile.";
    ScriptedMessages messages;
    SaleWorld batchTill(cnn());
    batchTill.logic.Settings.gPaymentCategory = 1;
    batchTill.logic.Settings.gMoneyDecimals = 2;
    std::unique_ptr<db::Connection> otherCnn = database().openAnother();
    ASSERT_TRUE(otherCnn->isOpen()) << otherCnn->lastErrorText().toStdString();
    SaleWorld otherTill(*otherCnn);

    const qint64 first = saleOf(batchTill, 1);
    const qint64 second = saleOf(batchTill, 2);
    // Stops the test here if saleOf failed, since a key of 0 would make the later checks
    // meaningless.
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const double colasBefore = stock(Refresco);

    bool added = false;
    // Runs inside chargeBatch on the batch's own progress report. The flag is set before the order
    // is added, so only the first "reclamada" step triggers it and later ones return at once.
    batchTill.logic.workProgress = [&](const char* step) {
        if (added || std::strcmp(step, "reclamada") != 0)
            return;
        added = true;
        EXPECT_TRUE(addColas(otherTill, second, 3)) << otherTill.logic.LastErrDescrip.toStdString();
    };
    const tillfront::delivery::BatchResult result = tillfront::delivery::chargeBatch(
        batchTill.logic, {{first, QStringLiteral("T1")}, {second, QStringLiteral("T2")}}, true);
    // Without this check the batch could pass through without the step ever being reported, and
    // the case of the late order would go untested.
    ASSERT_TRUE(added);
    ASSERT_EQ(result.kind, tillfront::delivery::BatchResult::Charged) << result.message.toStdString();

    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {second}), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta IN (?, ?) AND Status = 0"),
                     {first, second}),
              0);
    EXPECT_EQ(number(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {second}), 2);
    // The 2 colas the sale began with plus the 3 added by the other till.
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Cantidad) FROM DVenta WHERE FK_Venta_Detalle = ?"), {second}), 5);
    // All three amounts leave stock: 1 from the first sale, 2 from the second and 3 from the late
    // order, 6 in total.
    EXPECT_DOUBLE_EQ(stock(Refresco), colasBefore - 6);
}

} // namespace

namespace {

// The batch holds the stock of all its sales and writes it once, after the
// last sale, each row once: two sales of 3 colas leave 6 in one change of
// the row. When the colas of both are more than the stock holds, the batch
// is refused whole at that write: no sale paid, no movement, stock as it
// was.
TEST_F(DeliveryBatchDbTest, TheBatchWritesTheStockOfAllItsSalesOnceAtItsEndAndAShortageThereRefusesItWhole)
{
    ScriptedMessages messages;
    SaleWorld till(cnn());
    till.logic.Settings.gPaymentCategory = 1;
    till.logic.Settings.gMoneyDecimals = 2;
    const auto charge = [&](qint64 first, qint64 second) {
        return tillfront::delivery::chargeBatch(till.logic, {{first, QStringLiteral("T1")}, {second, QStringLiteral("T2")}},
                                                true);
    };

    const qint64 first = saleOf(till, 3);
    const qint64 second = saleOf(till, 3);
    const double colas = stock(Refresco);
    // With fewer than 6 in stock the first batch would be refused for shortage, and the single
    // write could not be observed.
    ASSERT_GE(colas, 6);
    testing_support::RowWriteLog log(cnn(), QStringLiteral("Existencias"), QStringLiteral("FK_Producto_IExistencias"),
                                     QStringLiteral("IAlmacen"));
    ASSERT_TRUE(log.ok()) << cnn().lastErrorText().toStdString();
    const tillfront::delivery::BatchResult charged = charge(first, second);
    ASSERT_EQ(charged.kind, tillfront::delivery::BatchResult::Charged) << charged.message.toStdString();
    EXPECT_DOUBLE_EQ(stock(Refresco), colas - 6);
    // The stock check above cannot tell one change of 6 from two changes of 3, as both end at the
    // same figure. The log can: it must hold a single entry.
    EXPECT_EQ(log.writes(), (QList<std::pair<qint64, qint64>>{{Refresco, 1}}));

    const qint64 third = saleOf(till, 3);
    const qint64 fourth = saleOf(till, 3);
    // 5 is chosen to lie between one sale and two: it covers either sale of 3 alone but not the 6
    // they need together. Only a check on the batch's total can refuse it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Existencias SET Existencia = 5 WHERE FK_Producto_IExistencias = ? "
                                             "AND IAlmacen = 1"),
                              {Refresco}));
    // Counted after the sales are created and just before the charge, so the later comparison over
    // the whole table shows only what the refused batch left.
    const qint64 movements = number(QStringLiteral("SELECT COUNT(*) FROM MovCaja"));
    const tillfront::delivery::BatchResult refused = charge(third, fourth);
    EXPECT_EQ(refused.kind, tillfront::delivery::BatchResult::Failed);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("Error al realizar salidas (Existencia insuficiente del producto ")))
        << refused.message.toStdString();
    // The required amount is the sum of both sales, 3 + 3, and not the 3 of whichever sale came
    // last.
    EXPECT_TRUE(refused.message.contains(QStringLiteral("hay 5 y se requieren 6."))) << refused.message.toStdString();
    // Both sales must still be at 0, including the third, which came first in the batch and whose
    // own 3 colas were in stock.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK IN (?, ?) AND StatusFinanciero = 0"),
                     {third, fourth}),
              2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), movements);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Cardex WHERE IVenta IN (?, ?)"), {third, fourth}), 0);
    EXPECT_DOUBLE_EQ(stock(Refresco), 5);
}

} // namespace
