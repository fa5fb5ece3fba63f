#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace db { class Connection; }

namespace stockrules {

// A recipe met on a walk through recipes: its key and its name.
struct RecipeStop
{
    qint64 key = 0;
    QString name;
};

// The recipes (IClase 2) among one recipe's ingredients, in their order;
// nothing when they cannot be read.
using SubRecipes = std::function<std::optional<QList<RecipeStop>>(qint64 recipe)>;

// What a walk found: a path that meets itself (from the recipe the walk
// started at to the recipe met a second time, both ends included), or a
// read that failed, or neither.
struct RecipeWalk
{
    QList<RecipeStop> cycle;
    QString error; // the read that failed, with its cause
    bool sound() const { return cycle.isEmpty() && error.isEmpty(); }
    // The refusal to show: the cycle's message, or else the read's error.
    QString message() const;
};

// The one rule for every routine that goes down a recipe's ingredients
// (the material explosion, the costing, the recipe editor's save): walks
// every recipe `start` is made of, directly and through other recipes, and
// reports the first path that meets itself. Each recipe is read once.
RecipeWalk walkRecipe(const RecipeStop& start, const SubRecipes& subRecipes);

// The same walk over the stored ingredients (IEnsamble) read on `cnn`, so
// inside the caller's transaction when one is open.
RecipeWalk walkStoredRecipe(db::Connection& cnn, qint64 recipe);

// The walk of a recipe being edited: `ingredients` (product keys of any
// class, as the editor holds them) stand for its stored ingredients; a new
// recipe (key 0) can only reach itself by its own key, which it lacks.
RecipeWalk walkEditedRecipe(db::Connection& cnn, const RecipeStop& start, const QList<qint64>& ingredients);

// "La receta tacos se contiene a sí misma: tacos → enchiladas → tacos."
QString recipeCycleText(const QList<RecipeStop>& cycle);

} // namespace stockrules
