/*
 * Checks walkRecipe on small menus written as text, without a database. Menu turns the lines into
 * keys and sub-recipe lists and hands the walk a reader that looks them up, counts its calls and
 * can fail on demand. The tests then compare the path found, the number of reads and the message
 * shown.
 */
#include "framework/stockrules/RecipeCycle.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

using stockrules::RecipeStop;
using stockrules::RecipeWalk;

namespace {

// A menu written as "recipe: sub-recipes" by name; a recipe's key is its
// position in the list plus one. "!" as a sub-recipe is a read that fails.
struct Menu
{
    // Only the keys of recipes that have a line of their own; keyOf gives 0 for any other name.
    QHash<QString, qint64> keys;
    QHash<qint64, QStringList> below;
    // Adds up over every walk made with this Menu, so a test that counts reads walks once.
    int reads = 0;

    explicit Menu(const QStringList& lines)
    {
        // Keys start at 1, since the size is taken before the insert. Sub-recipes stay as names
        // until the walk asks for them, so a line may name a recipe listed further down.
        for (const QString& line : lines)
            keys.insert(line.section(QLatin1Char(':'), 0, 0).trimmed(), keys.size() + 1);
        for (const QString& line : lines)
            below.insert(keyOf(line.section(QLatin1Char(':'), 0, 0).trimmed()),
                         line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    qint64 keyOf(const QString& name) const { return keys.value(name); }
    RecipeWalk walk(const QString& from)
    {
        return stockrules::walkRecipe(RecipeStop{keyOf(from), from}, [this](qint64 key) {
            ++reads;
            QList<RecipeStop> stops;
            for (const QString& name : below.value(key)) {
                // An empty optional means the read failed, unlike an empty list, which is a recipe
                // without sub-recipes.
                if (name == QLatin1String("!"))
                    return std::optional<QList<RecipeStop>>();
                stops << RecipeStop{keyOf(name), name};
            }
            return std::optional<QList<RecipeStop>>(stops);
        });
    }
};

QString pathOf(const RecipeWalk& walk)
{
    QStringList names;
    for (const RecipeStop& stop : walk.cycle)
        names << stop.name;
    return names.join(QStringLiteral(" > "));
}

TEST(RecipeCycleTest, APathThatMeetsItselfIsReportedFromTheStart)
{
    struct Case
    {
        const char* name;
        QStringList menu;
        const char* from;
        const char* cycle; // "" when the menu is sound
    };
    const Case cases[] = {
        {"plain recipe", {"tacos: salsa", "salsa:"}, "tacos", ""},
        {"no sub-recipe at all", {"tacos:"}, "tacos", ""},
        {"itself directly", {"tacos: tacos"}, "tacos", "tacos > tacos"},
        {"through another", {"tacos: enchiladas", "enchiladas: tacos"}, "tacos", "tacos > enchiladas > tacos"},
        {"a cycle below the start", {"combo: salsa tacos", "salsa:", "tacos: enchiladas", "enchiladas: tacos"},
         "combo", "combo > tacos > enchiladas > tacos"},
        {"one sub-recipe by two ways is no cycle", {"combo: tacos salsa", "tacos: salsa", "salsa: masa", "masa:"},
         "combo", ""},
        {"a long chain back to its top",
         {"a: b", "b: c", "c: d", "d: e", "e: a"}, "a", "a > b > c > d > e > a"},
    };
    for (const Case& c : cases) {
        Menu menu(c.menu);
        const RecipeWalk walk = menu.walk(QString::fromUtf8(c.from));
        EXPECT_EQ(pathOf(walk).toStdString(), c.cycle) << c.name;
        EXPECT_TRUE(walk.error.isEmpty()) << c.name;
        // With no error, sound must hold exactly when no cycle is expected.
        EXPECT_EQ(walk.sound(), QByteArray(c.cycle).isEmpty()) << c.name;
    }
}

TEST(RecipeCycleTest, EachRecipeIsReadOnceAndAFailedReadStopsTheWalk)
{
    // A sub-recipe shared by many others is read once.
    Menu wide({"combo: a b c d", "a: salsa", "b: salsa", "c: salsa", "d: salsa", "salsa: masa", "masa:"});
    EXPECT_TRUE(wide.walk(QStringLiteral("combo")).sound());
    // One read each for combo, a, b, c, d, salsa and masa, although four recipes lead to salsa.
    EXPECT_EQ(wide.reads, 7);

    Menu broken({"tacos: salsa", "salsa: !"});
    const RecipeWalk walk = broken.walk(QStringLiteral("tacos"));
    EXPECT_FALSE(walk.sound());
    EXPECT_TRUE(walk.cycle.isEmpty());
    // The message names salsa, whose read failed, and not tacos, where the walk began.
    EXPECT_EQ(walk.message().toStdString(), "Error al leer los elementos de la receta salsa.");
}

TEST(RecipeCycleTest, TheMessageNamesTheRecipeAndThePath)
{
    Menu menu({"tacos: enchiladas", "enchiladas: tacos"});
    EXPECT_EQ(menu.walk(QStringLiteral("tacos")).message().toStdString(),
              "La receta tacos se contiene a sí misma: tacos → enchiladas → tacos.");
    // A chain of ten thousand recipes is walked without using up the stack.
    QStringList chain;
    for (int i = 0; i < 10000; ++i)
        chain << QStringLiteral("r%1: r%2").arg(i).arg(i + 1);
    // Closes the ring from the last recipe back to the first.
    chain << QStringLiteral("r10000: r0");
    Menu deep(chain);
    // The 10001 recipes r0 to r10000, plus r0 again at the end of the path.
    EXPECT_EQ(deep.walk(QStringLiteral("r0")).cycle.size(), 10002);
}

} // namespace
