#pragma once

#include "backoffice/menuworks/ProductFields.h"
#include "framework/core/Currency.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace entities { class Producto; }

// What the recipe editor reads and writes beside its controls, with no
// widget: the product's price fields by level, the before-image its change
// note compares with, and the production centres linked to a recipe.
namespace menuworks::product {

// Colours are kept as the RGB value of the product's Color column
// (red + green * 256 + blue * 65536).
constexpr qint64 rgbColour(int r, int g, int b)
{
    return qint64(r) + qint64(g) * 256 + qint64(b) * 65536;
}
constexpr qint64 kWhiteColour = rgbColour(255, 255, 255);
// The colours a recipe's list offers, each with its name.
const QList<QPair<QString, qint64>>& recipeColours();

// The numbered fields of the price control, level 1 first.
const QStringList& priceFields();
const QStringList& marginFields();
const QStringList& commissionFields();
const QStringList& extraPriceFields();
const QStringList& limitFields();
const QStringList& extraValueFields();
// The product's values of those fields, and the values written back.
QList<Currency> moneyList(entities::Producto& p, const QStringList& names);
QList<double> numberList(entities::Producto& p, const QStringList& names);
void store(entities::Producto& p, const QStringList& names, const QList<Currency>& values);
void store(entities::Producto& p, const QStringList& names, const QList<double>& values);

// The stored recipe as its change note compares it (nothing for key 0 or a
// row that cannot be read), and its ingredients in their order.
ChangeSnapshot readChangeSnapshot(db::Connection& cnn, qint64 key);
QList<cElementosReceta> readRecipeIngredients(db::Connection& cnn, qint64 key);

// The production centres linked to a recipe.
// Why the ticked centres cannot be linked: empty when each still exists
// (read together, in one query), the engine's text or "El centro de
// producción ya no existe." otherwise.
QString centresMissing(db::Connection& cnn, const QList<qint64>& ticked);
// Replaces the recipe's links by the ticked centres (one delete, one
// multi-row insert), on the caller's transaction.
bool replaceCentreLinks(db::Connection& cnn, qint64 recipe, const QList<qint64>& ticked);

} // namespace menuworks::product
