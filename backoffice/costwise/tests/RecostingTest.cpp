// Re-costing recipes: the cost bases, currencies, groups, sub-recipes first
// and once, progress, and the recipes that cannot be re-costed.
#include "backoffice/costwise/Funciones.h"
#include "backoffice/costwise/tests/CostwiseFixture.h"

#include "framework/db/Connection.h"

#include <QLocale>

#include <clocale>
#include <tuple>
#include <utility>

namespace {

using costwise::Funciones;
using costwise_testing::CostwiseDbTest;

// A new fixture, and so a new calcs, is made for each test: the list of re-costed recipes and the
// last error start empty. Within one test calcs keeps its state from run to run, which is why some
// tests turn to a second Funciones.
class RecostingDbTest : public CostwiseDbTest
{
protected:
    Funciones calcs;
};

TEST_F(RecostingDbTest, ThePizzaIsCostedByEachBasisFromItsIngredientsInItsOwnCurrency)
{
    // In these rows the ingredient total is divided by 2 to give CDirecto, and 0.75 is added after
    // that to give CostoUltimo: 7.20 / 2 = 3.60, then 4.35. With nothing chosen the total is 0 and
    // the 0.75 remains.
    pizza();
    // basis -> CDirecto / CostoUltimo
    const std::tuple<int, const char*> cases[] = {
        {costwise::cUsarCostoPromedio, "3.6000/4.3500"}, // (3 x 1.40 + 3.00) / 2
        {costwise::cUsarCostoUltimo, "4.2500/5.0000"},   // (3 x 1.50 + 4.00) / 2
        {costwise::cUsarElMayor, "4.2500/5.0000"},       // the totals compared: 8.50 over 7.20
        {7, "0.0000/0.7500"},                            // a basis that chooses nothing
    };
    // The cases run one after another on the same rows, so each run has to overwrite what the one
    // before stored. The last case shows it best: the direct cost must fall from 4.25 back to 0.
    for (const auto& [basis, expected] : cases) {
        EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false, basis), 1) << basis;
        EXPECT_EQ(amounts(30), QLatin1String(expected)) << basis;
        EXPECT_EQ(calcs.LastErrorInfo(), QString()) << basis;
    }
    // The recipe's average cost is never written.
    EXPECT_EQ(money(QStringLiteral("Producto"), QStringLiteral("CostoPromedio"), 30), Currency());
}

// Choosing the dearer cost ingredient by ingredient would give other figures: 5 + 6 = 11.00 for
// recipe 30 instead of 8.00, and 10 + 3 = 13.00 for recipe 31 instead of 11.00. The two recipes
// are won by different bases, so neither basis alone passes.
TEST_F(RecostingDbTest, TheGreaterOfTheTwoTotalsIsTakenNotTheGreaterOfEachIngredient)
{
    currency(1, "MXN", 1);
    // The two costs are passed as last, then average.
    product(1, QStringLiteral("A"), 1, 1, 2.00, 5.00);  // average dearer
    product(2, QStringLiteral("B"), 1, 1, 6.00, 2.00);  // last dearer
    product(30, QStringLiteral("Una"), 2, 1);
    ingredient(30, 1, 1);
    ingredient(30, 2, 1);   // totals: average 7.00, last 8.00
    product(31, QStringLiteral("Otra"), 2, 1);
    ingredient(31, 1, 2);   // average 10.00, last 4.00
    ingredient(31, 2, 0.5); // average 11.00, last 7.00
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false, costwise::cUsarElMayor), 2);
    EXPECT_EQ(amounts(30), QStringLiteral("8.0000/8.0000"));
    EXPECT_EQ(amounts(31), QStringLiteral("11.0000/11.0000"));
}

// The members average (2 + 4) / 2 = 3, and times 2 that is the 6.00 stored in the row's
// CDirectoProm. The row's own 0.10 and 0.20 bring the recipe to 6.30. Average and last cost are
// equal in each member, so the default basis has no influence here.
TEST_F(RecostingDbTest, AGroupAddsItsMembersAverageAndItsStoredCosts)
{
    currency(1, "MXN", 1);
    product(1, QStringLiteral("Chica"), 1, 1, 2.00, 2.00);
    product(2, QStringLiteral("Grande"), 1, 1, 4.00, 4.00);
    product(30, QStringLiteral("Combinado"), 2, 1);
    group(5, {1, 2});
    const qint64 row = variable(30, 5, 1, 2, 0.10, 0.20);
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false), 1);
    EXPECT_EQ(money(QStringLiteral("IVariable"), QStringLiteral("CDirectoProm"), row), Currency::fromDouble(6));
    EXPECT_EQ(amounts(30), QStringLiteral("6.3000/6.3000"));
}

// The keys are chosen so that key order alone is not enough: Pizza (10) comes before Masa (20),
// which it contains. The list of re-costed keys is in the order in which recipes are finished, so
// 20 must stand before 10.
TEST_F(RecostingDbTest, SubRecipesAreCostedFirstAndEachOnceInARun)
{
    currency(1, "MXN", 1);
    product(1, QStringLiteral("Harina"), 1, 1, 2.00);
    product(5, QStringLiteral("Masa madre"), 2, 1);
    product(10, QStringLiteral("Pizza"), 2, 1);
    product(20, QStringLiteral("Masa"), 2, 1);
    ingredient(5, 1, 1);    // 2.00
    ingredient(20, 5, 2);   // 4.00
    ingredient(10, 20, 3);  // 12.00
    // The extra 1 goes into Masa's CostoUltimo and not into its CDirecto, hence 4.00/5.00. Pizza
    // takes the last cost, 3 x 5.00 = 15.00; from the direct cost it would be 12.00.
    recipeCosts(20, 1, 0);  // Masa's last cost 5.00: Pizza 15.00
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false), 3);
    // 5 at its own turn, not again inside 20 (inside 10); 20 inside 10 and
    // not again at its turn.
    EXPECT_EQ(calcs.recosted(), (QList<qint64>{5, 20, 10}));
    EXPECT_EQ(amounts(5), QStringLiteral("2.0000/2.0000"));
    EXPECT_EQ(amounts(20), QStringLiteral("4.0000/5.0000"));
    EXPECT_EQ(amounts(10), QStringLiteral("15.0000/15.0000"));

    // One recipe on a fresh object goes down every sub-recipe.
    Funciones fresh;
    // The stored costs are wiped so that values left by the first run cannot pass the check: if
    // Masa were not re-costed first, Pizza would be built on its 0.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CDirecto = 0, CostoUltimo = 0 WHERE IClase = 2")));
    // After the recipe's key come its currency and that currency's rate, which the full run finds
    // for itself.
    EXPECT_TRUE(fresh.Recostear(&cnn(), 10, 1, Currency::fromUnits(1)));
    EXPECT_EQ(fresh.recosted(), (QList<qint64>{5, 20, 10}));
    EXPECT_EQ(amounts(10), QStringLiteral("15.0000/15.0000"));
}

// The value told is the number already finished, so the first event says 0 and the last says 3/4;
// 4/4 is not sent. The lambda holds told by reference while the connection lasts as long as calcs,
// so nothing may run calcs after this body ends.
TEST_F(RecostingDbTest, ProgressCountsTheRecipesFinishedBeforeEach)
{
    QStringList told;
    QObject::connect(&calcs, &Funciones::ProgressInfo, [&told](int value, int max, const QString& info) {
        told << QStringLiteral("%1:%2/%3").arg(info).arg(value).arg(max);
    });
    // No recipe: 0 and no event.
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn()), 0);
    EXPECT_TRUE(told.isEmpty());

    currency(1, "MXN", 1);
    product(1, QStringLiteral("Harina"), 1, 1, 1);
    // The rows are inserted as 13, 11, 12, so that insertion order and key order differ and the
    // expected Sopa, Torta, Pan can come only from sorting by key.
    for (const auto& [key, name] : {std::pair{13, "Pan"}, std::pair{11, "Sopa"}, std::pair{12, "Torta"}}) {
        product(key, QLatin1String(name), 2, 1);
        ingredient(key, 1, 1);
    }
    // Pastel has no ingredients and still counts as one of the four.
    product(15, QStringLiteral("Pastel"), 5, 1);   // a recipe-like class
    product(16, QStringLiteral("Refresco"), 4, 1); // not a recipe
    product(17, QStringLiteral("Sin divisa"), 2, 0);
    // Four recipes (the classes 2 and 5 with a currency), in key order.
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn()), 4);
    EXPECT_EQ(told, (QStringList{"Sopa:0/4", "Torta:1/4", "Pan:2/4", "Pastel:3/4"}));
    // Without ShowUI, none.
    told.clear();
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false), 4);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(RecostingDbTest, AProductWithoutACurrencyRowIsLeftOut)
{
    currency(1, "MXN", 1);
    product(1, QStringLiteral("Con divisa"), 1, 1, 2.00);
    product(2, QStringLiteral("Sin divisa"), 1, 0, 100.00);
    product(30, QStringLiteral("Receta"), 2, 1);
    ingredient(30, 1, 1);
    ingredient(30, 2, 1);
    product(31, QStringLiteral("Receta sin divisa"), 2, 0);
    ingredient(31, 1, 1);
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false), 1);
    EXPECT_EQ(amounts(30), QStringLiteral("2.0000/2.0000"));
    EXPECT_EQ(amounts(31), QStringLiteral("0.0000/0.0000"));
}

// A rate of 0 cannot convert a total, so the recipe is refused rather than stored with a made-up
// cost. The 9.00 set beforehand tells "kept" apart from "written as 0", and the old error text
// shows that a run clears what it finds there. The recipe's name must appear in the message as it
// is, with its < and & unescaped.
TEST_F(RecostingDbTest, ARecipeAtRateZeroKeepsItsCostsAndIsNamedWhileTheOthersAreRecosted)
{
    currency(1, "MXN", 1);
    currency(3, "XXX", 0);
    product(1, QStringLiteral("Harina"), 1, 1, 2.00);
    product(30, QStringLiteral("Flan <casero> & frío"), 2, 3);
    product(31, QStringLiteral("Pan"), 2, 1);
    ingredient(30, 1, 1);
    ingredient(31, 1, 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CDirecto = 9, CostoUltimo = 9 WHERE Sys_PK = 30")));
    calcs.setLastErrorInfo(QStringLiteral("de antes"));
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false), 1);
    EXPECT_EQ(amounts(30), QStringLiteral("9.0000/9.0000"));
    EXPECT_EQ(amounts(31), QStringLiteral("2.0000/2.0000"));
    EXPECT_EQ(calcs.LastErrorInfo(), QStringLiteral("No se pudieron re-valuar 1 recetas. Primera: Flan <casero> & frío "
                                                    "(el tipo de cambio de su divisa es 0)"));
    // The next operation starts with no error.
    EXPECT_TRUE(calcs.Recostear(&cnn(), 31, 1, Currency::fromUnits(1)));
    EXPECT_EQ(calcs.LastErrorInfo(), QString());
    EXPECT_FALSE(calcs.Recostear(&cnn(), 30, 3, Currency()));
}

// Alfa holds Beta, Beta holds Gama and Gama holds Beta. The descent stops at Gama, whose
// ingredient is already open above it. Gama keeps its stored costs, and Beta and then Alfa are
// finished from them, which gives the count of 2. Gama's own turn adds neither a success nor a
// second error.
TEST_F(RecostingDbTest, RecipesThatContainEachOtherEndAndTheOneThatMetItselfKeepsItsCosts)
{
    currency(1, "MXN", 1);
    product(1, QStringLiteral("Harina"), 1, 1, 2.00);
    product(10, QStringLiteral("Alfa"), 2, 1);
    product(20, QStringLiteral("Beta"), 2, 1);
    product(30, QStringLiteral("Gama"), 2, 1);
    ingredient(10, 20, 1);
    ingredient(20, 30, 1);
    ingredient(30, 20, 1);
    ingredient(30, 1, 1);
    // A full run: inside Alfa, Beta, inside it Gama, which holds Beta again.
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false), 2);
    EXPECT_EQ(calcs.LastErrorInfo(),
              QStringLiteral("No se pudieron re-valuar 1 recetas. Primera: Gama (se contiene a sí misma: Gama → Beta → Gama)"));
    // One recipe on a fresh object: the same.
    Funciones fresh;
    // The result speaks for the recipe asked for: it is true although Gama, inside it, was refused
    // and is named in the last error. The list of re-costed keys starts again with each call, so
    // the later one for Gama holds just 30.
    EXPECT_TRUE(fresh.Recostear(&cnn(), 10, 1, Currency::fromUnits(1)));
    EXPECT_EQ(fresh.recosted(), (QList<qint64>{20, 10}));
    // From Gama on, Beta is the one that meets itself; Gama is re-costed.
    EXPECT_TRUE(fresh.Recostear(&cnn(), 30, 1, Currency::fromUnits(1)));
    EXPECT_EQ(fresh.recosted(), (QList<qint64>{30}));
    EXPECT_EQ(fresh.LastErrorInfo(), QStringLiteral("No se pudieron re-valuar 1 recetas. Primera: Beta (se contiene a sí "
                                                    "misma: Beta → Gama → Beta)"));
}

// The trigger refuses a change of the pizza's CostoUltimo and nothing else. If the direct cost
// were written and kept on its own, the row would end with a new CDirecto beside the old 2.00;
// both must be stored or neither.
TEST_F(RecostingDbTest, ALastCostUpdateRefusedLeavesTheDirectCostAsItWas)
{
    pizza();
    product(31, QStringLiteral("Pan"), 2, 1);
    ingredient(31, 1, 2);
    // This has to come before the trigger is created, because the trigger would refuse a new
    // CostoUltimo for this row.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CDirecto = 1, CostoUltimo = 2 WHERE Sys_PK = 30")));
    const bool mariaDb = testing_support::TestDatabase::useMariaDb();
    ASSERT_TRUE(cnn().Execute(
        mariaDb ? QStringLiteral("CREATE TRIGGER sin_costo BEFORE UPDATE ON Producto FOR EACH ROW BEGIN "
                                 "IF NEW.Sys_PK = 30 AND NEW.CostoUltimo <> OLD.CostoUltimo THEN "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'costo bloqueado'; END IF; END")
                : QStringLiteral("CREATE TRIGGER sin_costo BEFORE UPDATE ON Producto WHEN NEW.Sys_PK = 30 AND "
                                 "NEW.CostoUltimo <> OLD.CostoUltimo BEGIN SELECT RAISE(ABORT, 'costo bloqueado'); END")))
        << cnn().lastErrorText().toStdString();
    // The MariaDB test database is kept between tests: the trigger goes with this one.
    const std::shared_ptr<void> dropTrigger(nullptr, [this](void*) {
        // A shared_ptr given a deleter calls it at the end of the scope even when its pointer is
        // null, so the drop also happens if an expectation fails.
        cnn().Execute(QStringLiteral("DROP TRIGGER IF EXISTS sin_costo"));
    });
    // Pan alone is counted: one refused recipe does not stop the run. Its 2 x 1.50 gives 3.00.
    EXPECT_EQ(calcs.ReCostearRecetas(&cnn(), false), 1);
    EXPECT_EQ(amounts(30), QStringLiteral("1.0000/2.0000"));
    EXPECT_EQ(amounts(31), QStringLiteral("3.0000/3.0000"));
    EXPECT_TRUE(calcs.LastErrorInfo().startsWith(QStringLiteral("No se pudieron re-valuar 1 recetas. Primera: Pizza (")))
        << calcs.LastErrorInfo().toStdString();
    EXPECT_TRUE(calcs.LastErrorInfo().contains(QStringLiteral("costo bloqueado"))) << calcs.LastErrorInfo().toStdString();
    // The refused update must not leave a transaction open on the shared connection.
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

// A number written into SQL text with a comma would be cut or rejected, so Qt's default locale and
// the C locale are both switched. The expected values are those of the average basis in the first
// test.
TEST_F(RecostingDbTest, ADecimalCommaOnTheWorkstationStoresTheSameValues)
{
    pizza();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale may overwrite the buffer it returned.
    const std::string saved = numeric ? numeric : "C";
    std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    const int done = calcs.ReCostearRecetas(&cnn(), false, costwise::cUsarCostoPromedio);
    // Both locales are put back before the first expectation, so that a failure cannot leave them
    // changed for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(before);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(amounts(30), QStringLiteral("3.6000/4.3500"));
}

} // namespace
