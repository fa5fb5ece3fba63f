/*
 * Moves recipe data between the product entity, the database and plain lists, keeping no state
 * beyond constant tables. The field-name lists feed moneyList, numberList and both store
 * overloads, which pair names with values by position, so reading and writing must use the same
 * list. The snapshot reader combines the stored product, its line, its groups and the ingredient
 * list. For production centres, replaceCentreLinks does not repeat the check made by
 * centresMissing, so a caller that needs it runs centresMissing first.
 */
#include "backoffice/menuworks/RecipeRecords.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"

#include <QSet>

namespace menuworks::product {
namespace {

// The last argument is a count, not the final number: ("lim", 2, 4) gives lim2, lim3, lim4 and
// lim5.
QStringList numbered(const QString& stem, int first, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << stem + QString::number(first + i);
    return names;
}

} // namespace

const QList<QPair<QString, qint64>>& recipeColours()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<QPair<QString, qint64>> named = {
        {QStringLiteral("Sin color"), 0},
        {QStringLiteral("Blanco"), kWhiteColour},
        {QStringLiteral("Amarillo"), rgbColour(255, 255, 128)},
        {QStringLiteral("Naranja"), rgbColour(255, 192, 128)},
        {QStringLiteral("Rojo"), rgbColour(255, 128, 128)},
        {QStringLiteral("Verde"), rgbColour(128, 255, 128)},
        {QStringLiteral("Azul"), rgbColour(128, 192, 255)},
        {QStringLiteral("Gris"), rgbColour(192, 192, 192)},
    };
    return named;
}

const QStringList& priceFields() { static const QStringList n = numbered(QStringLiteral("Precio"), 1, 5); return n; }
const QStringList& marginFields() { static const QStringList n = numbered(QStringLiteral("Utilidad"), 1, 5); return n; }
const QStringList& commissionFields() { static const QStringList n = numbered(QStringLiteral("Comision"), 1, 5); return n; }
const QStringList& extraPriceFields() { static const QStringList n = numbered(QStringLiteral("PrecioAdicional"), 1, 5); return n; }
// Index 0 here is lim2, while index 0 of priceFields is Precio1, so equal indexes in the two lists
// carry different numbers.
const QStringList& limitFields() { static const QStringList n = numbered(QStringLiteral("lim"), 2, 4); return n; }
const QStringList& extraValueFields() { static const QStringList n = numbered(QStringLiteral("ValorExtra"), 1, 4); return n; }

QList<Currency> moneyList(entities::Producto& p, const QStringList& names)
{
    QList<Currency> values;
    for (const QString& n : names)
        values << p.money(n);
    return values;
}

QList<double> numberList(entities::Producto& p, const QStringList& names)
{
    QList<double> values;
    for (const QString& n : names)
        values << p.real(n);
    return values;
}

// The names decide how many fields are written. value(i) yields a default Currency past the end of
// the list, so a short list overwrites the remaining fields with that default, and surplus values
// are ignored.
void store(entities::Producto& p, const QStringList& names, const QList<Currency>& values)
{
    for (int i = 0; i < names.size(); ++i)
        p.setMoney(names[i], values.value(i));
}

// Same pairing as the money overload: three values for five names store 0 in the last two fields.
void store(entities::Producto& p, const QStringList& names, const QList<double>& values)
{
    for (int i = 0; i < names.size(); ++i)
        p.set(names[i], values.value(i));
}

QList<cElementosReceta> readRecipeIngredients(db::Connection& cnn, qint64 key)
{
    QList<cElementosReceta> items;
    if (key <= 0)
        return items;
    // The inner join takes each name from the ingredient's own product row, so an element without
    // such a row is left out. Sorting by the link's key keeps the order stable between readings.
    std::optional<db::Recordset> rows = cnn.OpenRecordset(
        QStringLiteral("SELECT IEnsamble.Cantidad, IEnsamble.Elemento AS Ingrediente, Producto.ITipo, "
                       "Producto.Descripcion AS DescripcionIngrediente FROM IEnsamble INNER JOIN Producto "
                       "ON IEnsamble.Elemento=Producto.Sys_PK WHERE IEnsamble.FK_Producto_Elementos = ? "
                       "ORDER BY IEnsamble.Sys_PK"),
        {key});
    // A query that failed leaves a null pointer and the loop does not run, so the caller gets the
    // same empty list as for a recipe without ingredients.
    for (db::Recordset* r = rows ? &*rows : nullptr; r && r->hasRow(); r->MoveNext())
        items << cElementosReceta{r->field(QStringLiteral("Ingrediente")).asLong(),
                                  r->field(QStringLiteral("Cantidad")).asDouble(),
                                  r->field(QStringLiteral("DescripcionIngrediente")).asString()};
    return items;
}

// Loads its own Producto by key instead of taking the one being edited, so the values are those in
// the database at the time of the call. To serve as a before-image it has to run before the new
// values are saved.
ChangeSnapshot readChangeSnapshot(db::Connection& cnn, qint64 key)
{
    ChangeSnapshot s;
    entities::Producto stored;
    if (key <= 0 || !stored.LoadFromADOConnection(key, QString(), &cnn, 1))
        return s;
    for (const QString& field : snapshotMoneyFields())
        s.money << stored.money(field);
    s.description = stored.text(QStringLiteral("Descripcion"));
    s.code = stored.text(QStringLiteral("Codigo"));
    s.line = stored.referenceKey(QStringLiteral("ILinea"));
    // The line is fetched only when the product refers to one; without it, or when it is not
    // found, the description stays empty.
    if (entities::Linea* line = s.line > 0 ? stored.ILinea() : nullptr)
        s.lineDescription = line->text(QStringLiteral("Descripcion"));
    std::optional<db::Recordset> groups = cnn.OpenRecordset(
        QStringLiteral("SELECT g.Sys_PK, g.Nombre FROM GrupoProductos_Producto_ gp INNER JOIN GrupoProductos g "
                       "ON g.Sys_PK = gp.IGrupos WHERE gp.IProductos = ? ORDER BY gp.Sys_PK"),
        {key});
    for (db::Recordset* r = groups ? &*groups : nullptr; r && r->hasRow(); r->MoveNext())
        s.groups << qMakePair(r->field(0).asLong(), r->field(1).asString());
    s.ingredients = readRecipeIngredients(cnn, key);
    return s;
}

QString centresMissing(db::Connection& cnn, const QList<qint64>& ticked)
{
    // An empty IN () list is not valid SQL in common engines, and with nothing ticked nothing can
    // be missing.
    if (ticked.isEmpty())
        return QString();
    QStringList marks;
    QVariantList keys;
    // Builds one marker per key in step with the bound values: three keys give IN (?,?,?).
    for (qint64 key : ticked) {
        marks << QStringLiteral("?");
        keys << key;
    }
    std::optional<db::Recordset> found = cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK FROM CProduccion WHERE Sys_PK IN (%1)").arg(marks.join(QLatin1Char(','))), keys);
    if (!found)
        return cnn.lastErrorText();
    QSet<qint64> present;
    for (found->MoveFirst(); !found->eof(); found->MoveNext())
        present.insert(found->field(0).asLong());
    // Both sides are compared as sets, because the query returns a centre once however often it
    // was ticked. Ticked 4, 4, 7 with 4 and 7 found compares 2 with 2 and passes; with only 4
    // found, 1 is below 2 and the message is returned.
    if (present.size() < QSet<qint64>(ticked.cbegin(), ticked.cend()).size())
        return QStringLiteral("El centro de producción ya no existe.");
    return QString();
}

bool replaceCentreLinks(db::Connection& cnn, qint64 recipe, const QList<qint64>& ticked)
{
    QList<QVariantList> links;
    // The centre comes first and the recipe second, matching the column order given to InsertRows
    // below.
    for (qint64 key : ticked)
        links << QVariantList{key, recipe};
    // The old links go first, and a failed delete stops the insert. With nothing ticked the delete
    // alone is a success, which clears the recipe's links. On false the delete may already have
    // run, so the caller has to roll back its transaction.
    return cnn.Execute(QStringLiteral("DELETE FROM CProduccion_Producto_ WHERE IProductos = ?"), {recipe})
           && (links.isEmpty()
               || cnn.InsertRows(QStringLiteral("CProduccion_Producto_"),
                                 {QStringLiteral("ICentrosProduccion"), QStringLiteral("IProductos")}, links));
}

} // namespace menuworks::product
