/*
 * Drives the ingredient grid as a user would, against a test database holding one recipe and a
 * small set of products. The fixture stores the products and loads the recipe; open() builds a
 * control on the recipe's collection, and GridHand types, picks and presses in its cells. Answers
 * to messages and dialogs are queued before the action that raises them. Tests of storing go
 * through GetData and then save(), since the tables change at the second step.
 */
#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/dishform/tests/GridTesting.h"

#include "framework/datacore/DataRoot.h"
#include "framework/assistkit/Asistentes.h"
#include "framework/entities/Entities.h"
#include "framework/settings/NodeVars.h"
#include "framework/widgets/Tablestrip.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

using dishform::CtrRecetaConstante;
using dishform_testing::GridHand;

// Filled by position in SetUp, so the order of the fields matters. Fields left out keep their
// defaults: class 1, kilos, no cost, no further units, enabled.
struct ProductRow
{
    qint64 key;
    QString code;
    QString description;
    int clase = 1;
    QString unit = QStringLiteral("kg");
    // Which of the two costs a row takes depends on the recipe cost setting; with none set it is
    // the last cost.
    double last = 0;
    double average = 0;
    QString unitB = {};
    // How many standard units one unit B holds: a "media" of 0.5 makes 2 of them 1 kg.
    double factorB = 0;
    QString unitC = {};
    double factorC = 0;
    QString barcode = {};
    bool disabled = false;
};

// Each test gets a fresh set of products and the recipe with key 1. Products differ in class,
// units and state so that one rule can be tested on each.
class ConstantGridDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The root has its connection before the assistants are set up on it.
        root.setADOCnn(&cnn());
        assistants.SetUp(&root);
        // This product is the recipe itself, which may not be its own ingredient.
        addProduct({1, QStringLiteral("HAMB"), QStringLiteral("Hamburguesa sencilla"), 2, QStringLiteral("pieza")});
        addProduct({10, QStringLiteral("CARNE"), QStringLiteral("Carne molida"), 1, QStringLiteral("kg"), 2, 0,
                    QStringLiteral("media"), 0.5});
        // "caja" is both unit B (12) and unit C (6), to show which factor is used when the names
        // are the same. The barcode "2" is no product's code or key.
        addProduct({11, QStringLiteral("PAN"), QStringLiteral("Pan de hamburguesa"), 1, QStringLiteral("pieza"), 30,
                    0, QStringLiteral("caja"), 12, QStringLiteral("caja"), 6, QStringLiteral("2")});
        // Class 3 has a share in the cost but stays out of the direct cost.
        addProduct({12, QStringLiteral("EMPAQUE"), QStringLiteral("Empaque"), 3, QStringLiteral("pieza"), 10});
        addProduct({13, QStringLiteral("QUESO"), QStringLiteral("Queso amarillo"), 1, QStringLiteral("rebanada"), 4});
        // Disabled, so neither the ingredient list nor the replacement chooser offers it.
        addProduct({14, QStringLiteral("VIEJO"), QStringLiteral("Aderezo retirado"), 1, QStringLiteral("kg"), 1, 0, {},
                    0, {}, 0, {}, true});
        // Class 999 is kept out of the ingredient list, but the replacement chooser does show it.
        addProduct({15, QStringLiteral("SERV"), QStringLiteral("Cargo de servicio"), 999, QStringLiteral("pieza"), 1});
        addProduct({16, QStringLiteral("GRATIS"), QStringLiteral("Servilleta"), 4, QStringLiteral("pieza"), 0});
        recipe = std::make_unique<entities::Producto>();
        ASSERT_TRUE(recipe->LoadFromADOConnection(1, QString(), &cnn(), 1));
    }

    // Returns void because ASSERT_TRUE needs it. Blank units and barcodes are stored as null, not
    // as empty text.
    void addProduct(const ProductRow& p)
    {
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase, Unidad, CostoUltimo, "
                           "CostoPromedio, UnidadB, FactorB, UnidadC, FactorC, CodBar1, uf_inhabilitado) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {p.key, p.code, p.description, p.clase, p.unit, p.last, p.average,
             p.unitB.isEmpty() ? QVariant() : QVariant(p.unitB), p.factorB,
             p.unitC.isEmpty() ? QVariant() : QVariant(p.unitC), p.factorC,
             p.barcode.isEmpty() ? QVariant() : QVariant(p.barcode), p.disabled}))
            << cnn().lastErrorText().toStdString();
    }

    // Adds an ingredient to recipe 1 straight in the table, with fixed extra quantities of 3, 2
    // and 1. A replacement of 0 is stored as null.
    void addElement(qint64 product, double quantity, qint64 replacement = 0)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO IEnsamble (FK_Producto_Elementos, Elemento, Cantidad, "
                                                 "CantDemasiado, CantMucho, CantPoco, Omitible, Reemplazo) "
                                                 "VALUES (1,?,?,3,2,1,0,?)"),
                                  {product, quantity, replacement > 0 ? QVariant(replacement) : QVariant()}))
            << cnn().lastErrorText().toStdString();
    }

    // The control as the recipe editor sets it up for the recipe: an
    // existing one shows its stored ingredients.
    std::unique_ptr<CtrRecetaConstante> open(bool existing = true, qint32 recipeKey = 1)
    {
        auto ctr = std::make_unique<CtrRecetaConstante>();
        ctr->resize(1000, 600);
        ctr->setDecPreMontos(2);
        ctr->setFormatoMontos(QStringLiteral("#,##0.00"));
        ctr->setRecetaActual(recipeKey);
        ctr->SetObject(recipe->Elementos(), &root, &assistants);
        ctr->InitInterface();
        ctr->show();
        if (existing) {
            // ShowData reads the collection and not the table, so the stored ingredients are
            // loaded first. Controls opened in one test share this collection.
            recipe->Elementos()->load();
            ctr->ShowData();
        } else {
            ctr->Clear();
        }
        return ctr;
    }

    bool save()
    {
        // The error text is reported here, and the result is returned so that a test can stop on
        // it.
        const bool ok = recipe->Update();
        EXPECT_TRUE(ok) << recipe->lastErrDescrip.toStdString();
        return ok;
    }

    testing_support::TemporaryFolders folders;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    datacore::DataRoot root;
    assistkit::Asistentes assistants;
    // Declared last and so destroyed first, while the root and the assistants still exist.
    std::unique_ptr<entities::Producto> recipe;
};

// Checks the row count around the limit of 16, the costing done while loading, and what Clear
// leaves behind.
TEST_F(ConstantGridDbTest, ARecipeShowsItsIngredientsToppedUpToSixteenRows)
{
    // The counts sit on both sides of the limit in topUpAndRewind: 14 ingredients get two blank
    // rows, 15 get none.
    const struct
    {
        int elements;
        int rows;
    } cases[] = {{0, 16}, {14, 16}, {15, 15}, {20, 20}};
    {
        // Before its grid is built the control has no list to read again.
        CtrRecetaConstante unbuilt;
        unbuilt.UpdateList();
        EXPECT_EQ(unbuilt.rows(), nullptr);
    }
    for (const auto& c : cases) {
        // The cases share one database, so the ingredients of the case before are removed.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM IEnsamble")));
        for (int i = 0; i < c.elements; ++i)
            addElement(10, 1 + i);
        // Built by hand instead of with open(), which would have shown the data before the spy
        // could listen.
        auto ctr = std::make_unique<CtrRecetaConstante>();
        QSignalSpy raised(ctr.get(), &CtrRecetaConstante::OnAfterCalcularPorcentaje);
        ctr->setRecetaActual(1);
        ctr->SetObject(recipe->Elementos(), &root, &assistants);
        ctr->InitInterface();
        recipe->Elementos()->load();
        ctr->ShowData();
        GridHand grid(ctr->grid());
        EXPECT_EQ(grid.rowCount(), c.rows) << c.elements << " ingredients";
        EXPECT_EQ(ctr->rows()->current(), 0);
        if (c.elements == 0) {
            // An empty recipe still raises the event once, so a listener learns that the cost is
            // 0.
            EXPECT_EQ(raised.count(), 1);
            EXPECT_EQ(ctr->CostoDirecto(), 0);
        } else {
            // Each ingredient is costed as it is shown: 1 + 2 + ... kg at 2.
            EXPECT_EQ(raised.count(), c.elements);
            // Quantities 1 to n at 2 each add up to n * (n + 1): 14 ingredients cost 210.
            EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), c.elements * (c.elements + 1.0));
            EXPECT_EQ(grid.text(0, "Codigo"), "CARNE");
            EXPECT_EQ(grid.text(0, "Descripcion"), "Carne molida");
            EXPECT_EQ(grid.text(c.elements - 1, "Importe"), QString::number(2.0 * c.elements, 'f', 2));
        }
        if (c.elements == 20) {
            // Clearing a long recipe leaves 16 blank rows, on the first.
            for (int i = 0; i < 10; ++i)
                ctr->toolbar()->findChild<QPushButton*>(QStringLiteral("cmdNuevaFila"))->click();
            // Ten rows on top of the 20 make the grid longer than the 16 that Clear must leave.
            ASSERT_EQ(grid.rowCount(), 30);
            const double before = ctr->CostoDirecto();
            raised.clear();
            ctr->Clear();
            EXPECT_EQ(grid.rowCount(), 16);
            EXPECT_EQ(ctr->rows()->current(), 0);
            for (int row = 0; row < 16; ++row)
                EXPECT_EQ(grid.text(row, "Descripcion"), "") << row;
            // Clear empties the rows but neither resets the direct cost nor raises the event.
            EXPECT_EQ(ctr->CostoDirecto(), before);
            EXPECT_EQ(raised.count(), 0);
        }
    }
}

// Follows one row from the typed code through quantity and unit, then tries a barcode and an
// unknown code.
TEST_F(ConstantGridDbTest, ChoosingAProductFillsTheRowWithItsUnitAndCost)
{
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    QSignalSpy raised(ctr.get(), &CtrRecetaConstante::OnAfterCalcularPorcentaje);

    // Typed in lower case, the code is still found and is shown as the product has it.
    grid.type(0, "Codigo", "carne");
    EXPECT_EQ(grid.text(0, "Codigo"), "CARNE");
    EXPECT_EQ(grid.text(0, "Descripcion"), "Carne molida");
    EXPECT_EQ(grid.text(0, "Unidad"), "kg");
    EXPECT_EQ(grid.text(0, "Cantidad"), "1.0000");  // four decimals when none were given
    EXPECT_EQ(grid.text(0, "Costo"), "2.00");
    EXPECT_EQ(grid.text(0, "Importe"), "2.00");
    EXPECT_EQ(grid.text(0, "Representacion"), "100.00");
    for (const char* extra : {"Demasiado", "Mucho", "Poco"})
        EXPECT_EQ(grid.text(0, extra), "0.00") << extra;
    EXPECT_EQ(raised.count(), 1);

    // 3 kg at 2, then the same 3 in halves of a kilo.
    grid.type(0, "Cantidad", "3");
    EXPECT_EQ(grid.text(0, "Importe"), "6.00");
    grid.type(0, "Unidad", "media");
    EXPECT_EQ(grid.text(0, "Unidad"), "media");
    // 3 halves of a kilo are 1.5 kg, at 2 a kilo.
    EXPECT_EQ(grid.text(0, "Importe"), "3.00");
    EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), 3);
    dishform_testing::snapshot(*ctr, QStringLiteral("CtrRecetaConstante"));

    // A barcode resolves its product; a code that names nothing leaves the
    // row empty.
    grid.type(1, "Codigo", "2");
    EXPECT_EQ(grid.text(1, "Descripcion"), "Pan de hamburguesa");
    grid.type(2, "Codigo", "NOEXISTE");
    EXPECT_EQ(grid.text(2, "Codigo"), "");
    EXPECT_EQ(grid.text(2, "Descripcion"), "");
    EXPECT_EQ(grid.text(2, "Cantidad"), "");
}

// A quantity of 0 or less is refused with a message, and the cell goes back
// to the quantity it held: 1 for an ingredient just chosen, or what was
// typed before.
TEST_F(ConstantGridDbTest, AQuantityBelowOneIsRefusedAndTheCellKeepsWhatItHeld)
{
    // With a quantity of 0.25 in the cell, typed with a decimal comma, a refused 0 must bring back
    // 0.2500 and its amount of 0.50, not the starting quantity of 1.
    const struct
    {
        const char* before; // typed first, nullptr for none
        const char* typed;
        const char* quantity;
        const char* amount;
    } cases[] = {
        {nullptr, "0", "1.0000", "2.00"},
        {nullptr, "-2", "1.0000", "2.00"},
        {"0,25", "0", "0.2500", "0.50"},
        {"3", "-1", "3.0000", "6.00"},
    };
    for (const auto& c : cases) {
        // A new control for each case, so that no quantity is left over from the one before.
        auto ctr = open(false);
        GridHand grid(ctr->grid());
        grid.type(0, "Codigo", "CARNE");
        if (c.before)
            grid.type(0, "Cantidad", c.before);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("La cantidad debe ser mayor que cero"));
        grid.type(0, "Cantidad", c.typed);
        // Stops the test if no message came, because last() must not be called on an empty list.
        ASSERT_FALSE(messages.messagesSeen().isEmpty());
        EXPECT_EQ(messages.messagesSeen().last().title, "Tolvena Velmor");
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
        EXPECT_EQ(grid.text(0, "Cantidad"), c.quantity) << c.typed;
        EXPECT_EQ(grid.text(0, "Importe"), c.amount) << c.typed;
    }
    // Text is refused by the number editor itself.
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    grid.type(0, "Codigo", "CARNE");
    // No message is queued for this one: the cell just keeps its quantity.
    grid.type(0, "Cantidad", "dos");
    EXPECT_EQ(grid.text(0, "Cantidad"), "1.0000");
}

// Tries the cost setting with average and last costs chosen so that the cell shows which of them
// was taken.
TEST_F(ConstantGridDbTest, TheCostOfARowFollowsTheRecipeCostSetting)
{
    // Unset and "1" give the last cost. "0" gives the average if there is one and otherwise the
    // last: 0 and 7 give 7.00, 12.5 and 7 give 12.50. "2" gives the higher, 12 whichever side it
    // is on. The unset case must stay first, since nothing removes the setting once a later case
    // has written it.
    const struct
    {
        const char* setting;  // nullptr: never set
        double average;
        double last;
        const char* cost;
    } cases[] = {
        {nullptr, 5, 7, "7.00"}, {"0", 0, 7, "7.00"},   {"0", 12.5, 7, "12.50"},
        {"2", 10, 12, "12.00"},  {"2", 12, 10, "12.00"}, {"1", 12, 10, "10.00"},
    };
    settings::NodeVars node;
    for (const auto& c : cases) {
        if (c.setting) {
            ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("_RecetasCosto"),
                                 QLatin1String(c.setting)));
        }
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoPromedio = ?, CostoUltimo = ? "
                                                 "WHERE Sys_PK = 13"),
                                  {c.average, c.last}));
        // The control is opened after the setting and the costs are written, so it works with this
        // case's values.
        auto ctr = open(false);
        GridHand grid(ctr->grid());
        grid.type(0, "Codigo", "QUESO");
        EXPECT_EQ(grid.text(0, "Costo"), c.cost) << (c.setting ? c.setting : "none") << " " << c.average << " "
                                                  << c.last;
    }
}

// Separates the two sums: shares are taken over all the rows, the direct cost leaves class 3 out.
TEST_F(ConstantGridDbTest, SharesCountEveryRowAndTheDirectCostLeavesConceptsOut)
{
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    QSignalSpy raised(ctr.get(), &CtrRecetaConstante::OnAfterCalcularPorcentaje);
    grid.type(0, "Codigo", "PAN");       // 30, class 1
    grid.type(1, "Codigo", "EMPAQUE");   // 10, class 3
    // The amounts add up to 40, so 30 is 75 % and 10 is 25 %, while the direct cost counts just
    // the 30.
    EXPECT_EQ(grid.text(0, "Representacion"), "75.00");
    EXPECT_EQ(grid.text(1, "Representacion"), "25.00");
    EXPECT_DOUBLE_EQ(ctr->CostoDirecto(), 30);
    EXPECT_EQ(raised.count(), 2);

    // With nothing costing anything the shares stay as they were, and the
    // event still comes.
    auto free = open(false);
    GridHand other(free->grid());
    other.type(0, "Codigo", "PAN");
    // The cost drops to 0 after the row was filled. The new amount of 0.00 shows that changing a
    // quantity reads the product's cost again.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = 0 WHERE Sys_PK = 11")));
    // Created after the product was chosen, so it counts the change of quantity alone.
    QSignalSpy again(free.get(), &CtrRecetaConstante::OnAfterCalcularPorcentaje);
    other.type(0, "Cantidad", "2");
    EXPECT_EQ(other.text(0, "Importe"), "0.00");
    // The total is 0 and gives nothing to divide by, so the share from before stays.
    EXPECT_EQ(other.text(0, "Representacion"), "100.00");
    EXPECT_DOUBLE_EQ(free->CostoDirecto(), 0);
    EXPECT_EQ(again.count(), 1);
}

// Takes edited rows through GetData, the tables and a second control, to show how typed units are
// converted.
TEST_F(ConstantGridDbTest, CollectedIngredientsAreStoredInTheirStandardUnit)
{
    addElement(13, 9);  // replaced by what the rows hold now
    auto ctr = open(true);
    GridHand grid(ctr->grid());
    ASSERT_EQ(grid.text(0, "Descripcion"), "Queso amarillo");
    // Typed over the row of the stored cheese, which thereby gets another product.
    grid.type(0, "Codigo", "CARNE");    // 2 halves of a kilo: 1 kg
    grid.type(0, "Cantidad", "2");
    grid.type(0, "Unidad", "media");
    grid.type(0, "Demasiado", "3.5");
    grid.type(0, "Mucho", "2.25");
    grid.type(0, "Poco", "0.5");
    grid.toggle(0, "Omitible");
    grid.type(1, "Codigo", "PAN");      // "caja" is unit B (12) and C (6)
    grid.type(1, "Unidad", "caja");
    grid.type(2, "Codigo", "QUESO");    // a unit the product does not have
    grid.type(2, "Cantidad", "4");
    grid.type(2, "Unidad", "bolsa");
    // This row is left out when the ingredients are collected; three are stored, not four.
    grid.type(3, "Cantidad", "5");      // a quantity without a product

    ASSERT_TRUE(ctr->GetData());
    EXPECT_EQ(count("IEnsamble", "Elemento = ?", {13}), 1) << "nothing changes before the recipe is saved";
    ASSERT_TRUE(save());
    EXPECT_EQ(count("IEnsamble"), 3);
    // 2 halves of a kilo, 2 * 0.5 = 1.
    EXPECT_DOUBLE_EQ(scalar("SELECT Cantidad FROM IEnsamble WHERE Elemento = 10").toDouble(), 1);
    // The three extra quantities are stored as typed, without the unit's factor: 3.5 stays 3.5
    // although the row is in "media".
    EXPECT_DOUBLE_EQ(scalar("SELECT CantDemasiado FROM IEnsamble WHERE Elemento = 10").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT CantMucho FROM IEnsamble WHERE Elemento = 10").toDouble(), 2.25);
    EXPECT_DOUBLE_EQ(scalar("SELECT CantPoco FROM IEnsamble WHERE Elemento = 10").toDouble(), 0.5);
    EXPECT_EQ(scalar("SELECT Omitible FROM IEnsamble WHERE Elemento = 10").toInt(), 1);
    // One "caja" became 12, so unit B is used before unit C with the same name.
    EXPECT_DOUBLE_EQ(scalar("SELECT Cantidad FROM IEnsamble WHERE Elemento = 11").toDouble(), 12);
    // A unit unknown to the product counts as the standard unit, and 4 stays 4.
    EXPECT_DOUBLE_EQ(scalar("SELECT Cantidad FROM IEnsamble WHERE Elemento = 13").toDouble(), 4);
    EXPECT_EQ(count("IEnsamble", "COALESCE(Reemplazo,0) <> 0"), 0);

    // Shown again, the kilo is in the standard unit.
    auto again = open(true);
    GridHand shown(again->grid());
    EXPECT_EQ(shown.text(0, "Descripcion"), "Carne molida");
    // The unit typed is not kept: the row comes back as 1 kg, not as 2 of "media".
    EXPECT_EQ(shown.text(0, "Unidad"), "kg");
    EXPECT_EQ(shown.text(0, "Cantidad"), "1.0000");
    EXPECT_EQ(shown.text(0, "Demasiado"), "3.50");
}

// Checks which products the list offers, and that the list follows both new products and a change
// of the recipe shown.
TEST_F(ConstantGridDbTest, TheIngredientListOffersEveryEnabledProductButTheRecipeAndClass999)
{
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    const QStringList offered = grid.offered(0, "Descripcion");
    // Five of the eight products: the recipe itself, the disabled one and the one of class 999 are
    // missing.
    EXPECT_EQ(offered, (QStringList{"Carne molida · CARNE", "Empaque · EMPAQUE", "Pan de hamburguesa · PAN",
                                    "Queso amarillo · QUESO", "Servilleta · GRATIS"}));
    // Typing the code of a product left out does not get round the list; the row stays empty.
    for (const char* code : {"HAMB", "VIEJO", "SERV"}) {
        grid.type(0, "Codigo", QLatin1String(code));
        EXPECT_EQ(grid.text(0, "Descripcion"), "") << code;
    }
    // A product added since shows after UpdateList.
    addProduct({20, QStringLiteral("TOMATE"), QStringLiteral("Tomate"), 1, QStringLiteral("kg"), 3});
    ctr->UpdateList();
    EXPECT_TRUE(grid.offered(0, "Descripcion").contains("Tomate · TOMATE"));
    grid.pick(0, "Descripcion", "Tomate");
    // Picking by description fills in the code and the amount just as typing the code does.
    EXPECT_EQ(grid.text(0, "Codigo"), "TOMATE");
    EXPECT_EQ(grid.text(0, "Importe"), "3.00");

    // A new recipe (no key yet) may use every other recipe.
    auto fresh = open(false, 0);
    GridHand other(fresh->grid());
    EXPECT_TRUE(other.offered(0, "Descripcion").contains("Hamburguesa sencilla · HAMB"));
    EXPECT_FALSE(other.offered(0, "Descripcion").contains("Cargo de servicio · SERV"));

    // The recipe shown now is left out at once (saved, or moved to with the
    // bar), not the one the grid was first built for; and back again.
    fresh->setRecetaActual(1);
    // The grid is already built, so this call changes nothing; the list must have followed
    // setRecetaActual.
    fresh->InitInterface();
    EXPECT_FALSE(other.offered(0, "Descripcion").contains("Hamburguesa sencilla · HAMB"));
    other.type(0, "Codigo", QStringLiteral("HAMB"));
    EXPECT_EQ(other.text(0, "Descripcion"), "");
    fresh->setRecetaActual(0);
    EXPECT_TRUE(other.offered(0, "Descripcion").contains("Hamburguesa sencilla · HAMB"));
    fresh->setRecetaActual(1);
    fresh->ReloadControls();
    fresh->InitInterface();
    fresh->Clear();
    // The rebuilt grid gets a new helper, and its list must leave out the recipe set before the
    // rebuild.
    GridHand rebuilt(fresh->grid());
    EXPECT_FALSE(rebuilt.offered(0, "Descripcion").contains("Hamburguesa sencilla · HAMB"));
}

// Goes through choosing, cancelling and clearing a replacement, then checks what is stored and
// shown again.
TEST_F(ConstantGridDbTest, TheReplacementChooserNamesTheReplacementOrLeavesItAlone)
{
    auto ctr = open(false);
    GridHand grid(ctr->grid());
    grid.type(0, "Codigo", "CARNE");
    // Queued before the button is pressed, because the dialog runs inside that click.
    dialogs.expectDialog("dlgBuscarProducto", [](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>("txtBuscar"), "queso");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdBuscar"), Qt::LeftButton);
        dishform_testing::snapshot(d, QStringLiteral("dlgBuscarProducto"));
        auto* list = d.findChild<QListWidget*>("lstProductos");
        EXPECT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        return d.result();
    });
    grid.pressButton(0, "Reemplazo");
    EXPECT_EQ(grid.text(0, "Reemplazo"), "Queso amarillo");
    EXPECT_EQ(grid.text(0, "PKReemplazo"), "13");

    dialogs.expectDialog("dlgBuscarProducto", [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("cmdCancelar"), Qt::LeftButton);
        return d.result();
    });
    grid.pressButton(0, "Reemplazo");
    // Cancelling keeps both the name and the key chosen before.
    EXPECT_EQ(grid.text(0, "Reemplazo"), "Queso amarillo");
    EXPECT_EQ(grid.text(0, "PKReemplazo"), "13");

    grid.type(1, "Codigo", "PAN");
    dialogs.expectDialog("dlgBuscarProducto", [](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("lstProductos");
        // Every enabled product, disabled ones left out.
        EXPECT_EQ(list->count(), 7);
        list->setCurrentRow(0);
        QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        return d.result();
    });
    grid.pressButton(1, "Reemplazo");
    EXPECT_EQ(grid.text(1, "Reemplazo"), "Cargo de servicio");
    // Clearing the text must clear the key as well, which the stored value below proves.
    grid.type(1, "Reemplazo", "");  // the replacement's text cleared

    ASSERT_TRUE(ctr->GetData());
    ASSERT_TRUE(save());
    EXPECT_EQ(scalar("SELECT Reemplazo FROM IEnsamble WHERE Elemento = 10").toLongLong(), 13);
    // COALESCE lets the test accept either null or 0 as no replacement.
    EXPECT_EQ(scalar("SELECT COALESCE(Reemplazo,0) FROM IEnsamble WHERE Elemento = 11").toLongLong(), 0);

    auto again = open(true);
    GridHand shown(again->grid());
    // The table keeps just the key, so the name shown here was read again from the product.
    EXPECT_EQ(shown.text(0, "Reemplazo"), "Queso amarillo");
}

// Makes reading the replacements fail and checks that a load broken off cannot shorten the stored
// recipe, while one carried through can be saved.
TEST_F(ConstantGridDbTest, ARecipeWhoseIngredientsDidNotAllLoadIsNeverSavedOverThem)
{
    // The first two ingredients name a replacement and the third does not, so a full load asks
    // exactly twice.
    addElement(10, 2, 13);
    addElement(11, 1, 13);
    addElement(12, 1);
    // The replacement products cannot be read: the catalogue's link is gone.
    db::Connection lost;
    // Declared before the control, so that the root outlives it. Its connection was never opened,
    // while the recipe keeps the working one.
    datacore::DataRoot broken;
    broken.setADOCnn(&lost);
    CtrRecetaConstante ctr;
    ctr.setRecetaActual(1);
    ctr.SetObject(recipe->Elementos(), &broken, &assistants);
    ctr.InitInterface();
    recipe->Elementos()->load();
    // Yes goes on to the next ingredient and No stops the load, here at the second of three.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Error al cargar elementos de la receta."));
    messages.expectMessage(ui::Answer::No, QStringLiteral("Error al cargar elementos de la receta."));
    ctr.ShowData();
    EXPECT_EQ(messages.messagesSeen().first().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages.messagesSeen().first().title, "Tolvena Velmor");

    // The replacement that could not be read keeps its key.
    GridHand grid(ctr.grid());
    EXPECT_EQ(grid.text(0, "PKReemplazo"), "13");
    // The key stands in for the name that could not be read, so the replacement is not lost.
    EXPECT_EQ(grid.text(0, "Reemplazo"), "(clave 13)");
    EXPECT_EQ(grid.text(2, "PKReemplazo"), "") << "the load stopped at the second ingredient";

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar elementos de la receta."));
    EXPECT_FALSE(ctr.GetData());
    EXPECT_EQ(recipe->Elementos()->Count(), 3) << "the collection is left as it was loaded";
    // GetData refused before touching the collection, so saving now writes back the three
    // ingredients as loaded.
    ASSERT_TRUE(save());
    EXPECT_EQ(count("IEnsamble", "FK_Producto_Elementos = 1"), 3);

    // Going on past each one loads every ingredient, and their replacements
    // are kept when the recipe is collected again.
    CtrRecetaConstante all;
    all.setRecetaActual(1);
    all.SetObject(recipe->Elementos(), &broken, &assistants);
    all.InitInterface();
    recipe->Elementos()->load();
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Error al cargar elementos de la receta."));
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Error al cargar elementos de la receta."));
    all.ShowData();
    // Accepted this time: names are missing, but the load reached the last ingredient.
    ASSERT_TRUE(all.GetData());
    ASSERT_TRUE(save());
    // Both replacements were stored from the keys in the rows, without their products having been
    // read.
    EXPECT_EQ(count("IEnsamble", "FK_Producto_Elementos = 1 AND Reemplazo = 13"), 2);
    EXPECT_EQ(count("IEnsamble", "FK_Producto_Elementos = 1"), 3);
}

} // namespace
