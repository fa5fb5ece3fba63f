#include "framework/core/Currency.h"
#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

namespace {

// The product rows the composition and extras dialogs read by position, and
// the lines their extras come from, on the sample restaurant.
class ModifierViewsDbTest : public testing_support::RestaurantDatabaseTest
{
};

TEST_F(ModifierViewsDbTest, ProductRowsKeepTheirPositions)
{
    auto rows = cnn().OpenRecordset(QStringLiteral("SELECT * FROM qProdTlvn2 WHERE Sys_PK IN (?, ?) ORDER BY Sys_PK"),
                                    {14, 17});
    ASSERT_TRUE(rows) << qPrintable(cnn().lastErrorText());
    ASSERT_EQ(rows->RecordCount(), 2);
    // Plato combinado: a recipe with variable groups of its own.
    EXPECT_EQ(rows->value(0).toInt(), 14);
    EXPECT_EQ(rows->value(1).toString(), "Plato combinado");
    EXPECT_EQ(Currency::fromVariant(rows->value(3)), Currency::fromDouble(120));
    EXPECT_EQ(Currency::fromVariant(rows->value(13)), Currency::fromDouble(1));
    EXPECT_EQ(rows->value(14).toString(), "16%|11%");
    EXPECT_EQ(rows->value(19).toInt(), 1);
    rows->MoveNext();
    // Extra de queso: no groups; an extra of the Extras line.
    EXPECT_EQ(rows->value(0).toInt(), 17);
    EXPECT_EQ(Currency::fromVariant(rows->value(3)), Currency::fromDouble(15));
    EXPECT_EQ(rows->value(19).toInt(), 0);
    EXPECT_EQ(rows->value(QStringLiteral("ILinea")).toInt(), 4);
    EXPECT_NE(rows->value(QStringLiteral("Adicional")).toInt(), 0);
    EXPECT_EQ(rows->value(QStringLiteral("IClase")).toInt(), 2);

    // A product without a currency is priced at factor 1, not at nothing.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET IDivisa = NULL WHERE Sys_PK = ?"), {17}));
    auto again = cnn().OpenRecordset(QStringLiteral("SELECT Factor FROM qProdTlvn2 WHERE Sys_PK = ?"), {17});
    ASSERT_TRUE(again);
    EXPECT_EQ(Currency::fromVariant(again->value(0)), Currency::fromDouble(1));
}

TEST_F(ModifierViewsDbTest, ExtrasComeFromLinesWithExtraRecipes)
{
    auto lines = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Descripcion FROM qLineaRecetasAdicionales ORDER BY Sys_PK"));
    ASSERT_TRUE(lines) << qPrintable(cnn().lastErrorText());
    QList<int> keys;
    for (; !lines->eof(); lines->MoveNext())
        keys << lines->value(0).toInt();
    EXPECT_EQ(keys, QList<int>({2, 4}));

    auto extras = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK FROM qProdTlvn2 WHERE IClase=2 AND Adicional<>0 AND ILinea=? ORDER BY Sys_PK"),
        {4});
    ASSERT_TRUE(extras);
    QList<int> products;
    for (; !extras->eof(); extras->MoveNext())
        products << extras->value(0).toInt();
    EXPECT_EQ(products, QList<int>({17, 18}));
}

} // namespace
