/*
 * Checks what a sale at a centre is allowed to take, against a real test database. Each case may
 * change the sample data inside a transaction, asks existenciaParaVenta for the stock, hands the
 * answer and the ordered quantity to rechazoDeCantidad, and compares the refusal it returns. The
 * rollback that closes each round gives the next case the sample data again.
 */
#include "framework/stockrules/SaleStock.h"

#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Sample restaurant: centre 1 sells from warehouse 1, which holds 72 beers
// (21, a stocked article); tacos (11) are a recipe.
constexpr qint64 Beer = 21;
constexpr qint64 Tacos = 11;
constexpr qint64 Centre = 1;

class SaleStockDbTest : public testing_support::RestaurantDatabaseTest
{
};

TEST_F(SaleStockDbTest, OnlyAStockedArticleIsHeldToItsWarehousesStock)
{
    // The limit is inclusive: 72 ordered of 72 passes, 72.5 is refused. The 9999 cases that expect
    // no refusal show that the stock is not consulted at all there.
    struct Case
    {
        const char* name;
        const char* change;  // run before asking, with `value` bound
        QVariant value;
        qint64 product;
        double ordered;
        // Compared whole, so product name, number format and wording all count; empty means the
        // quantity is accepted.
        const char* refusal;
    } cases[] = {
        {"all the stock", nullptr, {}, Beer, 72, ""},
        {"beyond the stock", nullptr, {}, Beer, 9999,
         "Existencia insuficiente de Cerveza: hay 72 en el almacén y se piden 9999."},
        {"a fraction beyond", nullptr, {}, Beer, 72.5,
         "Existencia insuficiente de Cerveza: hay 72 en el almacén y se piden 72.5."},
        {"zero", nullptr, {}, Beer, 0, "La cantidad debe ser mayor que cero."},
        {"negative", nullptr, {}, Beer, -2, "La cantidad debe ser mayor que cero."},
        {"not a number", nullptr, {}, Beer, std::numeric_limits<double>::quiet_NaN(),
         "La cantidad debe ser mayor que cero."},
        {"no stock row in the warehouse", "DELETE FROM Existencias WHERE FK_Producto_IExistencias = ?", Beer, Beer, 1,
         "Existencia insuficiente de Cerveza: hay 0 en el almacén y se piden 1."},
        {"stock in another warehouse only", "UPDATE Existencias SET IAlmacen = NULL WHERE FK_Producto_IExistencias = ?",
         Beer, Beer, 1, "Existencia insuficiente de Cerveza: hay 0 en el almacén y se piden 1."},
        {"kept out of stock", "UPDATE Producto SET ITipo = 1 WHERE Sys_PK = ?", Beer, Beer, 9999, ""},
        {"a stocked recipe is made to order", "UPDATE Producto SET ITipo = 2 WHERE Sys_PK = ?", Tacos, Tacos, 9999, ""},
        {"a centre without a warehouse", "UPDATE CConsumo SET IAlmacen = NULL WHERE Sys_PK = ?", Centre, Beer, 9999,
         ""},
        {"a recipe still needs a quantity", nullptr, {}, Tacos, 0, "La cantidad debe ser mayor que cero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change and the question share this connection, so the uncommitted change is visible
        // to the query.
        ASSERT_TRUE(cnn().BeginTrans());
        if (c.change) {
            ASSERT_TRUE(cnn().Execute(QLatin1String(c.change), {c.value})) << cnn().lastErrorText().toStdString();
        }
        const std::optional<stockrules::SaleStock> stock = stockrules::existenciaParaVenta(cnn(), c.product, Centre);
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(stock);
        EXPECT_EQ(stockrules::rechazoDeCantidad(*stock, c.ordered), QString::fromUtf8(c.refusal));
        ASSERT_TRUE(cnn().RollbackTrans());
    }
}

TEST_F(SaleStockDbTest, AnUnknownProductHasNoStockToTell)
{
    // Here 9999 is a product key, not a quantity; the result is an empty optional, distinct from a
    // stock of 0.
    EXPECT_FALSE(stockrules::existenciaParaVenta(cnn(), 9999, Centre));
}

} // namespace
