// The raw-material explosion of a sale: down every level of sub-recipes,
// one record per material where it was first met, with its stock.
#include "backoffice/costwise/Funciones.h"
#include "backoffice/costwise/tests/CostwiseFixture.h"

#include "framework/db/Connection.h"

#include <QStringList>

namespace {

using costwise::Funciones;
using costwise_testing::CostwiseDbTest;

class ExplosionDbTest : public CostwiseDbTest
{
protected:
    // What the explosion lists: "description requirement/stock here/total".
    QStringList listed(qint64 sale, bool onlyTopLevel = false, qint64 warehouseKey = 1)
    {
        const std::optional<costwise::Materials> materials =
            calcs.ExplosionInsumos(&cnn(), sale, warehouseKey, onlyTopLevel);
        if (!materials)
            return {QStringLiteral("nada: ") + calcs.LastErrorInfo()};
        QStringList rows;
        for (const auto& m : *materials)
            rows << QStringLiteral("%1 %2/%3/%4").arg(m->Descripcion).arg(m->Requerimiento).arg(m->Disponible).arg(
                        m->DisponibleTotal);
        return rows;
    }

    Funciones calcs;
};

TEST_F(ExplosionDbTest, FourPizzasNeedTheCheeseAndTheFlourOfTheirDoughDownEveryLevel)
{
    pizzaSale();
    EXPECT_EQ(listed(500), (QStringList{"Queso 1/0.5/50", "Harina 1.2/0/20"}));
    // The top level lists the dough as a material itself.
    EXPECT_EQ(listed(500, true), (QStringList{"Queso 1/0.5/50", "Masa 2/0/0"}));
    // A third level: a kg of dough holds 0.1 kg of starter, a kg of starter
    // 0.5 kg of yeast.
    product(42, QStringLiteral("Masa madre"), 2, 1);
    product(4, QStringLiteral("Levadura"), 1, 1, 1);
    ingredient(41, 42, 0.1);
    ingredient(42, 4, 0.5);
    EXPECT_EQ(listed(500), (QStringList{"Queso 1/0.5/50", "Harina 1.2/0/20", "Levadura 0.1/0/0"}));
    EXPECT_EQ(calcs.LastErrorInfo(), QString());

    // Costs in the base currency, four decimals.
    currency(2, "USD", 2);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET IDivisa = 2, CostoUltimo = 1.2346 WHERE Sys_PK = 4")));
    const std::optional<costwise::Materials> materials = calcs.ExplosionInsumos(&cnn(), 500, 1);
    ASSERT_TRUE(materials);
    ASSERT_EQ(materials->size(), 3u);
    EXPECT_EQ(materials->at(0)->UltimoCosto, Currency::fromDouble(10));
    EXPECT_EQ(materials->at(0)->CostoPromedio, Currency::fromDouble(9));
    EXPECT_EQ(materials->at(0)->Codigo, QStringLiteral("P1"));
    EXPECT_EQ(materials->at(0)->Unidad, QStringLiteral("kg"));
    EXPECT_EQ(materials->at(2)->UltimoCosto, Currency::fromDouble(2.4692));
}

TEST_F(ExplosionDbTest, AMaterialMetTwiceIsListedOnceWhereFirstMetWithTheQuantitiesAdded)
{
    pizzaSale();
    // A quesadilla of 0.1 kg of Queso and 0.3333 kg of Harina, sold 3 times
    // after the pizzas; the dough takes some Queso too.
    product(43, QStringLiteral("Quesadilla"), 2, 1);
    ingredient(43, 2, 0.33333);
    ingredient(43, 1, 0.1);
    ingredient(41, 1, 0.05);
    saleLine(500, 43, 3);
    // Queso 1 + 4 x 0.5 x 0.05 + 0.3; Harina 1.2 + 0.99999
    EXPECT_EQ(listed(500), (QStringList{"Queso 1.4/0.5/50", "Harina 2.2/0/20"}));
}

TEST_F(ExplosionDbTest, ASaleWithoutIngredientsGivesNothingAndAnEmptyRecipeAnEmptyList)
{
    pizzaSale();
    product(19, QStringLiteral("Refresco"), 4, 1, 8);
    sale(501);
    saleLine(501, 19, 2);
    EXPECT_EQ(listed(501), (QStringList{"nada: "}));
    EXPECT_EQ(listed(999), (QStringList{"nada: "}));
    // A recipe whose only ingredient is a recipe without ingredients.
    product(44, QStringLiteral("Vacía"), 2, 1);
    product(45, QStringLiteral("Plato"), 2, 1);
    ingredient(45, 44, 1);
    sale(502);
    saleLine(502, 45, 1);
    EXPECT_EQ(listed(502), QStringList());
}

TEST_F(ExplosionDbTest, ARecipeThatContainsItselfEndsTheExplosionSayingSo)
{
    pizzaSale();
    ingredient(41, 40, 1);
    EXPECT_EQ(listed(500), (QStringList{"nada: No se pudo calcular la explosión de insumos de la venta 500: la receta "
                                        "Masa se contiene a sí misma: Masa → Pizza → Masa"}));
}

TEST_F(ExplosionDbTest, TheStockOfAProductInAWarehouse)
{
    pizzaSale();
    warehouse(2);
    stock(1, 2, 7.125);
    EXPECT_EQ(calcs.Existencia(&cnn(), 1, 1), 0.5);
    EXPECT_EQ(calcs.Existencia(&cnn(), 2, 1), 7.125);
    EXPECT_EQ(calcs.Existencia(&cnn(), 2, 2), 0.0);
    EXPECT_EQ(listed(500, false, 2), (QStringList{"Queso 1/7.125/50", "Harina 1.2/0/20"}));
}

} // namespace
