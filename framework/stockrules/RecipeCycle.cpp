/*
 * Finds out whether a recipe contains itself, directly or through its sub-recipes. One walk,
 * walkRecipe, asks a SubRecipes function for the recipes directly below a key and stops at the
 * first cycle or failed read. The stored and edited entry points differ in the function they
 * supply: one reads the saved ingredients, the other replaces those of the starting recipe with a
 * given list. Both go through walkOn, which adds the connection's error text to a failed read.
 */
#include "framework/stockrules/RecipeCycle.h"

#include "framework/db/Connection.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace stockrules {

QString RecipeWalk::message() const
{
    return cycle.isEmpty() ? error : recipeCycleText(cycle);
}

QString recipeCycleText(const QList<RecipeStop>& cycle)
{
    if (cycle.isEmpty())
        return {};
    QStringList names;
    for (const RecipeStop& stop : cycle)
        names << stop.name;
    // The last stop is the one that closes the loop, so it is the recipe named, even when the walk
    // began above it: A → B → C → B names B.
    return QStringLiteral("La receta %1 se contiene a sí misma: %2.")
        .arg(cycle.last().name, names.join(QStringLiteral(" → ")));
}

RecipeWalk walkRecipe(const RecipeStop& start, const SubRecipes& subRecipes)
{
    // Depth first with a stack of its own, so that a long chain of recipes
    // costs memory, never the call stack. `onPath` holds the recipes from
    // the start to the one being read; `finished` those whose every way
    // down is known to end.
    struct Frame
    {
        RecipeStop stop;
        QList<RecipeStop> below;
        qsizetype next = 0;
    };
    RecipeWalk walk;
    QList<Frame> path;
    QSet<qint64> onPath;
    QSet<qint64> finished;
    // Reads what lies below a recipe and puts it on the path. False means the read failed and
    // walk.error is set, so the caller must return at once.
    const auto enter = [&](const RecipeStop& stop) {
        std::optional<QList<RecipeStop>> below = subRecipes(stop.key);
        if (!below) {
            walk.error = QStringLiteral("Error al leer los elementos de la receta %1.").arg(stop.name);
            return false;
        }
        path.append(Frame{stop, *below, 0});
        onPath.insert(stop.key);
        return true;
    };
    if (!enter(start))
        return walk;
    while (!path.isEmpty()) {
        Frame& top = path.last();
        if (top.next == top.below.size()) {
            // Off the path but finished, a recipe may be met again without counting as a cycle. If
            // A uses B and C and both use D, D is read once, under B, and skipped under C.
            onPath.remove(top.stop.key);
            finished.insert(top.stop.key);
            path.removeLast();
            continue;
        }
        // Copied, and `next` advanced, before enter is called: its append can reallocate `path`
        // and leave `top` dangling.
        const RecipeStop stop = top.below.at(top.next++);
        if (onPath.contains(stop.key)) {
            // The whole path is reported, then the repeated stop, so the text shows how the loop
            // is reached. A recipe listing itself gives A → A.
            for (const Frame& frame : std::as_const(path))
                walk.cycle << frame.stop;
            walk.cycle << stop;
            return walk;
        }
        if (!finished.contains(stop.key) && !enter(stop))
            return walk;
    }
    return walk;
}

namespace {

// The recipes among a recipe's stored ingredients, read on `cnn`.
SubRecipes storedSubRecipes(db::Connection& cnn)
{
    // The function keeps a reference to the connection, which must outlive it. An empty list means
    // no sub-recipes, while nullopt means the read failed; mixing them would let a failed read
    // pass for a recipe without cycles.
    return [&cnn](qint64 key) -> std::optional<QList<RecipeStop>> {
        std::optional<db::Recordset> rows = cnn.OpenRecordset(
            QStringLiteral("SELECT e.Elemento, p.Descripcion FROM IEnsamble e INNER JOIN Producto p "
                           "ON p.Sys_PK = e.Elemento WHERE e.FK_Producto_Elementos = ? AND p.IClase = 2 "
                           "ORDER BY e.Sys_PK"),
            {key});
        if (!rows)
            return std::nullopt;
        QList<RecipeStop> below;
        for (; !rows->eof(); rows->MoveNext())
            below << RecipeStop{rows->value(0).toLongLong(), rows->value(1).toString()};
        return below;
    };
}

RecipeWalk walkOn(db::Connection& cnn, const RecipeStop& start, const SubRecipes& subRecipes)
{
    RecipeWalk walk = walkRecipe(start, subRecipes);
    // The walk ends at its first failed read, so the connection's last error is taken here, before
    // another statement can replace it.
    if (!walk.error.isEmpty() && !cnn.lastErrorText().isEmpty())
        walk.error += QStringLiteral(" (%1)").arg(cnn.lastErrorText());
    return walk;
}

} // namespace

RecipeWalk walkStoredRecipe(db::Connection& cnn, qint64 recipe)
{
    const std::optional<db::Recordset> head =
        cnn.OpenRecordset(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {recipe});
    if (!head) {
        RecipeWalk failed;
        failed.error = QStringLiteral("Error al leer la receta %1 (%2)").arg(recipe).arg(cnn.lastErrorText());
        return failed;
    }
    // A key with no product is still walked, with the number standing in for its name.
    const QString name = head->eof() ? QString::number(recipe) : head->value(0).toString();
    return walkOn(cnn, RecipeStop{recipe, name}, storedSubRecipes(cnn));
}

RecipeWalk walkEditedRecipe(db::Connection& cnn, const RecipeStop& start, const QList<qint64>& ingredients)
{
    const SubRecipes stored = storedSubRecipes(cnn);
    const SubRecipes edited = [&](qint64 key) -> std::optional<QList<RecipeStop>> {
        // Only the starting recipe uses the edited list. A saved sub-recipe that leads back to it
        // is still caught, because the start stays on the path throughout the walk.
        if (key != start.key)
            return stored(key);
        QList<RecipeStop> below;
        // Without ingredients the query would end in "IN ()", which is not valid standard SQL.
        if (ingredients.isEmpty())
            return below;
        // The recipes among the ingredients, read together, kept in the
        // ingredients' order.
        QStringList marks;
        QVariantList keys;
        for (const qint64 ingredient : ingredients) {
            marks << QStringLiteral("?");
            keys << ingredient;
        }
        std::optional<db::Recordset> rows = cnn.OpenRecordset(
            QStringLiteral("SELECT Sys_PK, Descripcion FROM Producto WHERE IClase = 2 AND Sys_PK IN (%1)")
                .arg(marks.join(QLatin1Char(','))),
            keys);
        if (!rows)
            return std::nullopt;
        QHash<qint64, QString> recipes;
        for (; !rows->eof(); rows->MoveNext())
            recipes.insert(rows->value(0).toLongLong(), rows->value(1).toString());
        // Ingredients absent from the hash are not recipes and are dropped. One listed twice
        // yields two stops, and the second is skipped as finished.
        for (const qint64 ingredient : ingredients)
            if (const auto found = recipes.constFind(ingredient); found != recipes.cend())
                below << RecipeStop{ingredient, *found};
        return below;
    };
    return walkOn(cnn, start, edited);
}

} // namespace stockrules
