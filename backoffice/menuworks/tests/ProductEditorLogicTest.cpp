// The product editors' state and rules, without a screen.

#include "backoffice/menuworks/ProductEditorLogic.h"
#include "framework/db/Transaction.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using menuworks::product::EditorLogic;
using menuworks::product::Entries;
using menuworks::product::UnitEntry;

// Entries that pass every field check of firstRefusal, so that a refusal in a test comes from what
// the test itself spoiled. A new required field has to be filled in here too, or the tests below
// fail for the wrong reason.
Entries complete()
{
    Entries e;
    e.code = QStringLiteral("MP-1");
    e.description = QStringLiteral("Harina");
    e.factorB = QStringLiteral("1");
    e.currency = 1;
    e.line = 1;
    e.tax = 3;
    e.stockType = 2;
    e.valuation = 1;
    e.unit = QStringLiteral("KG");
    return e;
}

// Runs each fault through both editors: the control must be the same, the text the editor's own.
// The last expectation is the counterpart, that unspoiled entries are not refused.
TEST(ProductEditorLogicTest, TheFieldChecksRefuseInTheirOrderWithEachEditorsOwnText)
{
    const struct
    {
        const char* name;
        std::function<void(Entries&)> spoil;
        const char* control;
        const char* recipeText;
        const char* rawMaterialText;
    } cases[] = {
        {"blank code", [](Entries& e) { e.code = QStringLiteral("  "); }, "ctrlCodigo",
         "Proporcione un código de receta", "Proporcione un código para la materia prima"},
        {"blank description", [](Entries& e) { e.description = QStringLiteral(" "); }, "ctrlDescripcion",
         "Proporcione una descripción para la receta", "Proporcione una descripción para la materia prima"},
        {"factor B no number", [](Entries& e) { e.factorB = QStringLiteral("x"); }, "ctrlFactorB",
         "Proporcione Factor B", "Proporcione Factor B"},
        {"no currency", [](Entries& e) { e.currency = 0; }, "ctrlIDivisa", "Seleccione un tipo de divisa",
         "Seleccione un tipo de divisa"},
        {"no line", [](Entries& e) { e.line = 0; }, "ctrlILinea", "Seleccione un tipo de Linea",
         "Seleccione un tipo de Linea"},
        {"no tax", [](Entries& e) { e.tax = 0; }, "ctrlImpuestos", "Seleccione un tipo de impuesto",
         "Seleccione un tipo de impuesto"},
        {"no stock type", [](Entries& e) { e.stockType = 0; }, "ctrlITipo", "Seleccione un tipo de receta",
         "Seleccione un tipo de materia prima"},
        {"no valuation", [](Entries& e) { e.valuation = 0; }, "ctrlMetodoValuacion", "Seleccione método de valuación",
         "Seleccione método de valuación"},
        {"no unit", [](Entries& e) { e.unit.clear(); }, "ctrlUnidad", "Seleccione la unidad para receta",
         "Seleccione la unidad"},
        // Two faults: the first in the order is told.
        {"no line nor unit", [](Entries& e) { e.line = 0; e.unit.clear(); }, "ctrlILinea",
         "Seleccione un tipo de Linea", "Seleccione un tipo de Linea"},
    };
    for (const auto& c : cases) {
        for (const int editor : {menuworks::product::Recipe, menuworks::product::RawMaterial}) {
            EditorLogic logic(editor);
            Entries e = complete();
            c.spoil(e);
            const auto refusal = logic.firstRefusal(e);
            ASSERT_TRUE(refusal.has_value()) << c.name;
            EXPECT_STREQ(refusal->control, c.control) << c.name;
            EXPECT_EQ(refusal->text, QString::fromUtf8(editor == menuworks::product::Recipe ? c.recipeText
                                                                                          : c.rawMaterialText))
                << c.name;
        }
    }
    EXPECT_FALSE(EditorLogic(menuworks::product::Recipe).firstRefusal(complete()).has_value());
}

// checkUnits leaves its verdict in the logic object and firstRefusal reads it later, so one object
// is used for all three rounds: B wrong, then only D wrong, then none.
TEST(ProductEditorLogicTest, AnyWrongUnitKeepsTheSaveRefusedUntilEveryUnitIsRightAgain)
{
    EditorLogic logic(menuworks::product::RawMaterial);
    const QString kg = QStringLiteral("KG");
    // B is the standard unit itself with a factor other than 1; C to E unused.
    QList<UnitEntry> units{{2, kg}, {0, QString()}, {0, QString()}, {0, QString()}};
    QList<menuworks::product::FactorCheck> outcome = logic.checkUnits(units, kg);
    // One outcome for each unit in the order given: index 0 is B, 2 is D. The size is asserted
    // before indexing.
    ASSERT_EQ(outcome.size(), 4);
    EXPECT_EQ(outcome[0].caption, "El factor no es correcto,debe ser 1");
    EXPECT_TRUE(logic.factorError());
    // The entries' own factor B is a valid 1, so this refusal can come only from the state
    // checkUnits left.
    auto refusal = logic.firstRefusal(complete());
    ASSERT_TRUE(refusal.has_value());
    EXPECT_STREQ(refusal->control, "ctrlFactorB");
    EXPECT_EQ(refusal->text, "Existe Factores incorrectos en la materia prima. Verifique sus datos");

    // B right, D wrong (a name without a positive factor): still refused.
    units[0] = {1, kg};
    // The unused E follows D, so the error must not depend on the last unit looked at.
    units[2] = {0, QStringLiteral("CAJA")};
    outcome = logic.checkUnits(units, kg);
    EXPECT_EQ(outcome[2].caption, "El Factor debe ser mayor a 0");
    EXPECT_TRUE(logic.factorError());

    units[2] = {12, QStringLiteral("CAJA")};
    outcome = logic.checkUnits(units, kg);
    EXPECT_FALSE(logic.factorError());
    // A missing verdict counts as an error here, so the outcome has to say false outright.
    EXPECT_FALSE(outcome[2].error.value_or(true));
    EXPECT_FALSE(logic.firstRefusal(complete()).has_value());
}

TEST(ProductEditorLogicTest, ANewProductLooksUpEveryTypedCodeAStoredOneOnlyThoseTypedAnew)
{
    // The two lists are matched by position. " A-1 " equals the stored "A-1" once its blanks are
    // trimmed, 750 differs from 751, and the last two are blank, which are not looked up even for
    // a new product.
    const QStringList typed{QStringLiteral(" A-1 "), QStringLiteral("750"), QString(), QStringLiteral("  ")};
    const QStringList stored{QStringLiteral("A-1"), QStringLiteral("751"), QString(), QString()};
    const auto names = [](const QList<menuworks::product::UniqueField>& fields) {
        QStringList out;
        for (const auto& f : fields)
            out << QLatin1String(f.field);
        return out;
    };
    // For a new product the stored values do not count: Codigo is looked up although it equals the
    // stored one.
    EXPECT_EQ(names(EditorLogic::fieldsToCheck(typed, true, stored)), QStringList({"Codigo", "CodBar1"}));
    EXPECT_EQ(names(EditorLogic::fieldsToCheck(typed, false, stored)), QStringList({"CodBar1"}));
    // No stored product to compare with: every typed one.
    EXPECT_EQ(names(EditorLogic::fieldsToCheck(typed, false, {})), QStringList({"Codigo", "CodBar1"}));
}

// Adds nothing to the database fixture; the type only gives these tests a suite name of their own.
class ProductEditorLogicDbTest : public testing_support::DatabaseTest
{
};

TEST_F(ProductEditorLogicDbTest, ACodeHeldByAnotherProductIsInUseLetterCaseAsideAndItsOwnIsNot)
{
    // A product with a mixed-case code and a bar code with quotes.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Producto (Codigo, Descripcion, IClase, CodBar1) VALUES (?, ?, 1, ?)"),
                              {QStringLiteral("Mp-Uno"), QStringLiteral("Uno"), QStringLiteral("O'Brien; --")}))
        << cnn().lastErrorText().toStdString();
    const qint64 key = scalar("SELECT Sys_PK FROM Producto WHERE Codigo = ?", {QStringLiteral("Mp-Uno")}).toLongLong();
    // 0 is what a missing row converts to and also what the lookups below pass to exclude no
    // product, so the key has to be a real one.
    ASSERT_GT(key, 0);
    for (const bool locking : {false, true}) {
        // Each pass opens its own transaction, which leaves scope at its end, so the locking
        // lookups do not share one with the plain lookups.
        db::Transaction tx(cnn());
        EXPECT_TRUE(EditorLogic::valueInUse(cnn(), "Codigo", QStringLiteral("MP-UNO"), 0, locking)) << locking;
        EXPECT_FALSE(EditorLogic::valueInUse(cnn(), "Codigo", QStringLiteral("MP-UNO"), key, locking)) << locking;
        EXPECT_FALSE(EditorLogic::valueInUse(cnn(), "Codigo", QStringLiteral("MP-DOS"), 0, locking)) << locking;
        // The quote, semicolon and dashes must be compared as plain data; pasted into the SQL
        // text, the quote would end the literal early.
        EXPECT_TRUE(EditorLogic::valueInUse(cnn(), "CodBar1", QStringLiteral("o'brien; --"), 0, locking)) << locking;
    }
}

} // namespace
