/*
 * Checks the page of ingredient amounts against the sample database: which rows LoadIngredients()
 * lists, what the amount buttons change, and what SaveToItem() writes back. The fixture keeps a
 * pointer to the same quantity collection the line holds, so a test can fill it before loading and
 * inspect it after saving. The buttons change only the rows of the page; the collection follows
 * when SaveToItem() runs.
 */
#include "controls/fingerkit/modif/ctrCantIngredientes.h"

#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"

#include <QAbstractButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::child;

namespace fingerkit::modif {
namespace {

// Tacos de res (11): tortilla (1), beef (2), onion (5), coriander (6) and
// red sauce (10), each with a little, a much and a too-much amount.
class IngredientPageDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        quantities = std::make_shared<cItmIngredienteCol>();
        // Line and fixture share this collection, so what is saved through the line can be read
        // from quantities.
        line.setCantidadesCol(quantities);
    }

    // Call it before LoadIngredients(), which reads the collection to mark the rows.
    void add(qint32 key, enumCantidades amount)
    {
        auto entry = std::make_shared<cItmIngrediente>();
        entry->PKIngrediente = key;
        entry->Cantidad = amount;
        quantities->Add(entry);
    }

    // Looks for the exact name in the first column and returns null when the ingredient is not
    // listed, which one test relies on.
    QTreeWidgetItem* row(const QString& text)
    {
        const auto found = page.list()->findItems(text, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    void press(const char* button)
    {
        QTest::mouseClick(child<QAbstractButton>(page, button), Qt::LeftButton);
    }

    cItemAB line;
    std::shared_ptr<cItmIngredienteCol> quantities;
    ctrCantIngredientes page;
};

// Follows both a listed and an unlisted ingredient through loading, editing and saving.
TEST_F(IngredientPageDbTest, ShowsChosenQuantitiesAndOmitStores99)
{
    // Cheese on the tacos has no little amount: not listed, and its record stays.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO IEnsamble (FK_Producto_Elementos, Elemento, Cantidad, "
                                             "CantPoco, CantMucho, CantDemasiado) VALUES (11, 4, 1, 0, 2, 3)")));
    // The cheese goes in first, so it is entry 1 and the beef entry 2 when the collection is read
    // after saving.
    add(4, cMucho);
    add(2, cPoco);
    ASSERT_TRUE(page.LoadIngredients(&cnn(), 11, line));
    ASSERT_EQ(page.list()->topLevelItemCount(), 5);
    ASSERT_EQ(row("Queso fresco"), nullptr);
    QTreeWidgetItem* beef = row("Carne de res");
    ASSERT_TRUE(beef);
    EXPECT_EQ(beef->text(1), "[Poco]");
    EXPECT_EQ(beef->text(2), "1");
    // Loading selects the row that already has a chosen amount.
    EXPECT_EQ(page.list()->currentItem(), beef);

    press("BtnEstandar");
    EXPECT_EQ(beef->text(1), "");
    // The standard amount shows as 0 with no tag, whereas a row nobody has touched shows an empty
    // text.
    EXPECT_EQ(beef->text(2), "0");
    page.list()->setCurrentItem(row("Cebolla"));
    press("BtnOmitir");
    EXPECT_EQ(row("Cebolla")->text(1), "[Omitir]");

    SaveToItem(line, {}, page.rows(), {});
    // Five listed rows plus the unlisted cheese. Rows left alone are saved too, as cNormal.
    ASSERT_EQ(quantities->Count(), 6);
    EXPECT_EQ(quantities->Item(1)->Cantidad, cMucho) << "an ingredient not listed keeps its quantity";
    EXPECT_EQ(quantities->Item(2)->Cantidad, cNormal);
    for (const auto& entry : *quantities) {
        if (entry->PKIngrediente == 5) {
            // Omitting is stored as the number 99 and not as a missing entry.
            EXPECT_EQ(static_cast<int>(entry->Cantidad), 99);
            EXPECT_EQ(entry->Descripcion, "Cebolla");
        } else if (entry->PKIngrediente != 4) {
            EXPECT_EQ(entry->Cantidad, cNormal) << entry->PKIngrediente;
        }
    }
}

// Without a selected row an amount button only shows a message, and a load that fails also clears
// the rows of the previous one.
TEST_F(IngredientPageDbTest, NoSelectionIsToldAndAFailedQueryLeavesNoRows)
{
    ASSERT_TRUE(page.LoadIngredients(&cnn(), 11, line));
    ASSERT_EQ(page.list()->currentItem(), nullptr);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento."));
        press("BtnMucho");
    }
    for (int i = 0; i < page.list()->topLevelItemCount(); ++i)
        EXPECT_EQ(page.list()->topLevelItem(i)->text(2), "");

    // A product without a recipe lists nothing; a lost connection neither.
    ASSERT_TRUE(page.LoadIngredients(&cnn(), 1, line));
    EXPECT_EQ(page.list()->topLevelItemCount(), 0);
    // Fills the page again, so the failed load that follows has five rows to remove.
    ASSERT_TRUE(page.LoadIngredients(&cnn(), 11, line));
    EXPECT_FALSE(page.LoadIngredients(nullptr, 11, line));
    EXPECT_EQ(page.list()->topLevelItemCount(), 0);
    // With no rows on the page, saving adds nothing to the empty collection.
    SaveToItem(line, {}, page.rows(), {});
    EXPECT_EQ(quantities->Count(), 0);
}

} // namespace
} // namespace fingerkit::modif
