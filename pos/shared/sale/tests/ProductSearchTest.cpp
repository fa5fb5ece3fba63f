#include "pos/shared/sale/ProductSearch.h"

#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

namespace {

class ProductSearchDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // 12 enchiladas: third bar code only; 13 quesadilla: "50%" in its
        // first bar code; 11 tacos: disabled, with codes of its own; 15 a
        // side dish whose code also holds "50".
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar3 = 'CB3-777' WHERE Sys_PK = 12")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar1 = 'A50%X' WHERE Sys_PK = 13")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar2 = 'B50AX', CodBar3 = 'CB3-888', "
                                                 "uf_inhabilitado = 1 WHERE Sys_PK = 11")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Codigo = 'G50_1' WHERE Sys_PK = 15")));
    }
};

TEST_F(ProductSearchDbTest, CodesFirstThenDescriptionsEnabledProductsOnlyTextTakenLiterally)
{
    struct Case
    {
        const char* text;
        qint64 key;   // 0: nothing found
        bool byCode;
    };
    for (const Case& c : {Case{"CB3-777", 12, true}, Case{"cb3-7", 12, true}, Case{"50%", 13, true},
                          Case{"50_", 15, true}, Case{"CB3-888", 0, false}, Case{"B50AX", 0, false},
                          Case{"Tacos", 0, false}, Case{"%", 13, true}, Case{"_", 15, true}, Case{"   ", 0, false},
                          Case{"", 0, false}, Case{"no existe nada así", 0, false}}) {
        SCOPED_TRACE(c.text);
        const std::optional<pos::TypedProduct> found = pos::findTypedProduct(cnn(), QString::fromUtf8(c.text));
        if (c.key == 0) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->key, c.key);
            EXPECT_EQ(found->byCode, c.byCode);
        }
    }
    // No code holds it: the first product (lowest key) whose description
    // does, the disabled ones left out.
    const QString description =
        cnn().scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = 12"))->toString();
    const std::optional<pos::TypedProduct> found = pos::findTypedProduct(cnn(), description.mid(1, 5));
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->byCode);
    EXPECT_EQ(found->description, description);
}

} // namespace
