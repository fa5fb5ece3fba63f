/*
 * Computes recipe costs and raw-material needs by walking recipes recursively over the caller's
 * connection. A re-costing goes from recostListed or Recostear to recost, which remembers each
 * outcome, and on to compute, which sends sub-recipes back to recost before it writes the recipe's
 * own costs. An explosion goes from ExplosionInsumos through explode to AgregarInsumo, which
 * merges the materials into one list. Both walks use m_path to notice a recipe inside itself, and
 * the Operation object opened at their entry resets the shared state.
 */
#include "backoffice/costwise/RecipeCosting.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"

#include <QScopeGuard>

#include <algorithm>

namespace costwise {

namespace {

// The recipe classes: recipes and the two recipe-like classes.
const QString kRecipeClasses = QStringLiteral("(Producto.IClase=2 OR Producto.IClase=5 OR Producto.IClase=6)");

// The ascending key order matters: while a full run stands at a key, the sub-recipe queries ask
// only for higher keys and count on the lower ones having had their turn.
const QString kFullRun = QStringLiteral(
    "SELECT Producto.Sys_PK, Producto.Descripcion, Producto.IDivisa, Divisa.TCambio FROM Producto "
    "INNER JOIN Divisa ON Producto.IDivisa=Divisa.Sys_PK WHERE %1 ORDER BY Producto.Sys_PK").arg(kRecipeClasses);

// The second parameter is m_pkRecetaActual. In a full run standing at recipe 7, sub-recipe 9 is
// returned and computed ahead of its turn, while sub-recipe 3 is not, since the list has passed
// it.
const QString kFixedSubRecipes = QStringLiteral(
    "SELECT Producto.Sys_PK, Producto.Descripcion, Producto.IDivisa, Divisa.TCambio FROM (Producto "
    "INNER JOIN Divisa ON Producto.IDivisa=Divisa.Sys_PK) INNER JOIN IEnsamble ON IEnsamble.Elemento=Producto.Sys_PK "
    "WHERE %1 AND IEnsamble.FK_Producto_Elementos=? AND Producto.Sys_PK>? ORDER BY IEnsamble.Sys_PK")
                                     .arg(kRecipeClasses);

const QString kVariableSubRecipes = QStringLiteral(
    "SELECT Producto.Sys_PK, Producto.Descripcion, Producto.IDivisa, Divisa.TCambio FROM ((Producto "
    "INNER JOIN Divisa ON Producto.IDivisa=Divisa.Sys_PK) "
    "INNER JOIN GrupoProductos_Producto_ ON GrupoProductos_Producto_.IProductos=Producto.Sys_PK) "
    "INNER JOIN IVariable ON IVariable.Grupo=GrupoProductos_Producto_.IGrupos "
    "WHERE %1 AND IVariable.FK_Producto_IVariables=? AND Producto.Sys_PK>? "
    "ORDER BY IVariable.Sys_PK, Producto.Sys_PK")
                                        .arg(kRecipeClasses);

// Each cost is multiplied by the ingredient's own rate, so the sums are in the base currency: 2
// units at 5.00 with rate 20 add 200.
const QString kConstantPart = QStringLiteral(
    "SELECT SUM(IEnsamble.Cantidad*Producto.CostoPromedio*Divisa.TCambio) AS CostoPromedio, "
    "SUM(IEnsamble.Cantidad*Producto.CostoUltimo*Divisa.TCambio) AS CostoUltimo "
    "FROM (IEnsamble INNER JOIN Producto ON IEnsamble.Elemento=Producto.Sys_PK) "
    "INNER JOIN Divisa ON Producto.IDivisa=Divisa.Sys_PK WHERE IEnsamble.FK_Producto_Elementos=?");

// A group costs the plain average of its members: with Factor 1, Maximo 2 and members costing 10
// and 14 at rate 1, AVG(20, 28) gives 24. Grouping by IVariable.Sys_PK keeps two rows with the
// same Grupo apart.
const QString kVariablePart = QStringLiteral(
    "SELECT IVariable.Sys_PK, IVariable.Grupo AS Grupo, "
    "AVG(IVariable.Factor*IVariable.Maximo*Producto.CostoPromedio*Divisa.TCambio) AS CostoPromedio, "
    "AVG(IVariable.Factor*IVariable.Maximo*Producto.CostoUltimo*Divisa.TCambio) AS CostoUltimo "
    "FROM ((IVariable INNER JOIN GrupoProductos_Producto_ ON IVariable.Grupo=GrupoProductos_Producto_.IGrupos) "
    "INNER JOIN Producto ON GrupoProductos_Producto_.IProductos=Producto.Sys_PK) "
    "INNER JOIN Divisa ON Producto.IDivisa=Divisa.Sys_PK WHERE IVariable.FK_Producto_IVariables=? "
    "GROUP BY IVariable.Sys_PK, IVariable.Grupo ORDER BY IVariable.Sys_PK");

// Reads CDirectoProm back from the table, so it has to run after the recipe's kGroupUpdate
// statements. The other three columns enter as stored.
const QString kGroupCosts = QStringLiteral(
    "SELECT SUM(CDirectoProm+CIndirectoProm+CManoObraProm+CMaquinariaProm) AS V FROM IVariable "
    "WHERE FK_Producto_IVariables=?");

const QString kGroupUpdate = QStringLiteral("UPDATE IVariable SET CDirectoProm=? WHERE Sys_PK=?");
const QString kDirectUpdate = QStringLiteral("UPDATE Producto SET CDirecto=? WHERE Sys_PK=?");
// Sums CDirecto as it stands in the table, so kDirectUpdate must come first. Parent recipes read
// the result as an ingredient's cost, which is why sub-recipes are finished before them.
const QString kLastCostUpdate = QStringLiteral(
    "UPDATE Producto SET CostoUltimo=ROUND(CDirecto+CIndirecto+CManoObra+CMaquinaria, 4) WHERE Sys_PK=?");

// The materials of a sale's lines and of one recipe, each with its quantity
// and costs in the base currency, in the order the sale's lines and the
// recipe's rows first name them.
const QString kMaterialColumns = QStringLiteral(
    "Producto.Sys_PK, Producto.IClase, Producto.Codigo AS Codigo, "
    "Producto.CostoPromedio*Divisa.TCambio AS CostoPromedio, Producto.CostoUltimo*Divisa.TCambio AS CostoUltimo, "
    "Producto.Descripcion AS Descripcion, Producto.Unidad AS Unidad, Producto.Existencia AS Existencia");
// SQL wants the selected columns that are not aggregated in the grouping, so a column added to
// kMaterialColumns belongs here too.
const QString kMaterialGrouping = QStringLiteral(
    " GROUP BY Producto.Codigo, Producto.CostoPromedio, Divisa.TCambio, Producto.CostoUltimo, Producto.IClase, "
    "Producto.Descripcion, Producto.Unidad, Producto.Existencia, Producto.Sys_PK");

// Joins the sale's lines straight to the ingredients of the products sold, so the first recipe
// level is already opened. Lines of 2 and 1 whose recipes take 3 and 4 of a material give
// 2*3+1*4=10.
const QString kSaleItems =
    QStringLiteral("SELECT SUM(DVenta.Cantidad*IEnsamble.Cantidad) AS Cantidad, ") + kMaterialColumns
    + QStringLiteral(" FROM ((DVenta INNER JOIN IEnsamble ON DVenta.IProducto=IEnsamble.FK_Producto_Elementos) "
                     "INNER JOIN Producto ON IEnsamble.Elemento=Producto.Sys_PK) "
                     "INNER JOIN Divisa ON Producto.IDivisa=Divisa.Sys_PK "
                     "WHERE Producto.IClase<>3 AND DVenta.FK_Venta_Detalle=?")
    + kMaterialGrouping + QStringLiteral(" ORDER BY MIN(DVenta.Sys_PK), MIN(IEnsamble.Sys_PK)");

const QString kRecipeItems =
    QStringLiteral("SELECT SUM(IEnsamble.Cantidad) AS Cantidad, ") + kMaterialColumns
    + QStringLiteral(" FROM (Producto INNER JOIN IEnsamble ON IEnsamble.Elemento=Producto.Sys_PK) "
                     "INNER JOIN Divisa ON Producto.IDivisa=Divisa.Sys_PK "
                     "WHERE Producto.IClase<>3 AND IEnsamble.FK_Producto_Elementos=?")
    + kMaterialGrouping + QStringLiteral(" ORDER BY MIN(IEnsamble.Sys_PK)");

const QString kStock =
    QStringLiteral("SELECT Existencia FROM Existencias WHERE IAlmacen=? AND FK_Producto_IExistencias=?");

// Has to name the same classes as kRecipeClasses, which does this test in SQL.
bool isRecipeClass(qint64 productClass)
{
    return productClass == 2 || productClass == 5 || productClass == 6;
}

// The cost of a row by the basis: one of its two columns, 0 for a basis
// that chooses nothing.
Currency byBasis(const db::Recordset& row, int flag)
{
    const Currency average = row.field(QStringLiteral("CostoPromedio")).asCurrency();
    const Currency last = row.field(QStringLiteral("CostoUltimo")).asCurrency();
    // The greater is taken between the row's two totals, not ingredient by ingredient: averages 10
    // and 1 against last costs 8 and 5 compare 11 with 13 and give 13, not 15.
    switch (flag) {
    case cUsarCostoPromedio: return average;
    case cUsarCostoUltimo: return last;
    case cUsarElMayor: return average > last ? average : last;
    default: return Currency();
    }
}

// From the base currency to the recipe's, four decimals.
Currency inRecipeCurrency(Currency amount, Currency rate)
{
    // The rate must not be 0; compute turns such a recipe away first. An amount of 200 at rate 20
    // gives 10.
    return (amount.round(4) / rate.toDouble()).round(4);
}

} // namespace

double round4(double value)
{
    return Currency::fromDouble(value).toDouble();
}

class RecipeCosting::Operation
{
public:
    explicit Operation(RecipeCosting& owner) : m_owner(owner)
    {
        // Only the outermost object clears; one opened while another lives, say by a progress
        // callback that starts a re-costing, joins the running state.
        if (m_owner.m_depth++ > 0)
            return;
        m_owner.m_lastError.clear();
        m_owner.m_done.clear();
        m_owner.m_path.clear();
        m_owner.m_recosted.clear();
        m_owner.m_recipeRows.clear();
        m_owner.m_failures = 0;
        m_owner.m_firstFailure.clear();
    }
    ~Operation()
    {
        if (--m_owner.m_depth > 0)
            return;
        m_owner.m_recipeRows.clear();
        // Replaces the error text only when recipes failed, so a message set directly, such as
        // that of an unreadable list, survives. The count is filled in before the description, so
        // a percent sign and digit in a recipe's name stay as they are.
        if (m_owner.m_failures > 0)
            m_owner.m_lastError = QStringLiteral("No se pudieron re-valuar %1 recetas. Primera: %2")
                                      .arg(m_owner.m_failures)
                                      .arg(m_owner.m_firstFailure);
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    RecipeCosting& m_owner;
};

std::optional<db::Recordset> RecipeCosting::OpenRecordset(db::Connection& cn, const QString& sql,
                                                          const QVariantList& values)
{
    ++m_statements;
    return cn.OpenRecordset(sql, values);
}

bool RecipeCosting::execute(db::Connection& cn, const QString& sql, const QVariantList& values)
{
    ++m_statements;
    return cn.Execute(sql, values);
}

int RecipeCosting::ReCostearRecetas(db::Connection& cn, bool showUI, int flag)
{
    Operation operation(*this);
    m_pkRecetaActual = 0;
    return recostListed(cn, kFullRun, {}, showUI, flag, true);
}

// Pass afecCount as true only for a list in ascending key order that also holds the recipes with
// lower keys, because sub-recipes below the current key are then not visited.
int RecipeCosting::ReCostearSQL(db::Connection& cn, const QString& sql, bool showUI, int flag, bool afecCount)
{
    Operation operation(*this);
    return recostListed(cn, sql, {}, showUI, flag, afecCount);
}

bool RecipeCosting::Recostear(db::Connection& cn, qint64 recipe, Currency rate, int flag)
{
    Operation operation(*this);
    // Serves only the failure messages; when it cannot be read, the re-costing goes on with an
    // empty one.
    QString description;
    if (auto row = OpenRecordset(cn, QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK=?"), {recipe});
        row && row->hasRow())
        description = row->field(0).asString();
    return recost(cn, Step{recipe, description}, rate, flag);
}

int RecipeCosting::recostListed(db::Connection& cn, const QString& sql, const QVariantList& values, bool showUI,
                                int flag, bool afecCount)
{
    std::optional<db::Recordset> rows = OpenRecordset(cn, sql, values);
    if (!rows) {
        m_lastError = QStringLiteral("No se pudo leer la lista de recetas a re-valuar (%1)").arg(cn.lastErrorText());
        return 0;
    }
    int counter = 0;
    const int total = rows->RecordCount();
    for (; rows->hasRow(); rows->MoveNext()) {
        const Step recipe{rows->field(QStringLiteral("Sys_PK")).asLong(),
                          rows->field(QStringLiteral("Descripcion")).asString()};
        if (afecCount)
            m_pkRecetaActual = recipe.key;
        // The value is the number of successes so far, not the row's position: after three rows
        // with one failure the fourth is announced with 2.
        if (showUI && m_progress)
            m_progress(counter, total, recipe.description);
        if (recost(cn, recipe, rows->field(QStringLiteral("TCambio")).asCurrency(), flag))
            ++counter;
    }
    return counter;
}

bool RecipeCosting::recost(db::Connection& cn, const Step& recipe, Currency rate, int flag)
{
    // A recipe reached through several parents is computed once. Failures are remembered as well,
    // so each is counted once.
    if (const auto done = m_done.constFind(recipe.key); done != m_done.constEnd())
        return *done;
    QString cause;
    const bool ok = compute(cn, recipe, rate, flag, &cause);
    if (ok)
        m_recosted << recipe.key;
    else
        failed(recipe, cause);
    // Entered only after compute returns; while a recipe is in work it is m_path, not this table,
    // that shows a descent coming back to it.
    m_done.insert(recipe.key, ok);
    return ok;
}

void RecipeCosting::failed(const Step& recipe, const QString& cause)
{
    if (m_failures++ == 0)
        m_firstFailure = recipe.description + QStringLiteral(" (") + cause + QLatin1Char(')');
}

bool RecipeCosting::onPath(qint64 key) const
{
    return std::any_of(m_path.cbegin(), m_path.cend(), [key](const Step& s) { return s.key == key; });
}

QString RecipeCosting::cycleFrom(qint64 key) const
{
    // Leaves out the steps before the key: with X, A, B on the path and the key of A the result is
    // A → B. The caller adds the name that closes the circle.
    QStringList names;
    bool on = false;
    for (const Step& s : m_path) {
        on = on || s.key == key;
        if (on)
            names << s.description;
    }
    return names.join(QStringLiteral(" → "));
}

bool RecipeCosting::compute(db::Connection& cn, const Step& recipe, Currency rate, int flag, QString* cause)
{
    if (rate == Currency()) {
        *cause = QStringLiteral("el tipo de cambio de su divisa es 0");
        return false;
    }
    m_path << recipe;
    // Takes the recipe off the path on every return below, failures included.
    const auto leave = qScopeGuard([this] { m_path.removeLast(); });

    // Sub-recipes first: among the fixed ingredients, then among the members
    // of the variable groups.
    for (const QString& subRecipes : {kFixedSubRecipes, kVariableSubRecipes}) {
        std::optional<db::Recordset> rows = OpenRecordset(cn, subRecipes, {recipe.key, m_pkRecetaActual});
        if (!rows) {
            *cause = cn.lastErrorText();
            return false;
        }
        for (; rows->hasRow(); rows->MoveNext()) {
            const Step sub{rows->field(QStringLiteral("Sys_PK")).asLong(),
                           rows->field(QStringLiteral("Descripcion")).asString()};
            // When A is being computed and its sub-recipe B leads back to A, B fails with the text
            // B → A → B.
            if (onPath(sub.key)) {
                // Walking on would never end: the recipe keeps its costs.
                *cause = QStringLiteral("se contiene a sí misma: ") + recipe.description + QStringLiteral(" → ")
                         + cycleFrom(sub.key);
                return false;
            }
            // The result is not looked at: recost has counted a failed sub-recipe, which enters
            // this recipe at its stored cost.
            recost(cn, sub, rows->field(QStringLiteral("TCambio")).asCurrency(), flag);
        }
    }

    // Opened only after the sub-recipes are done, so each recipe commits by itself and a failure
    // here does not undo them. The failing returns below leave without a completed commit, so the
    // recipe keeps its former costs.
    db::Transaction tx(cn);
    if (!tx.ok()) {
        *cause = cn.lastErrorText();
        return false;
    }
    Currency direct;
    std::optional<db::Recordset> constant = OpenRecordset(cn, kConstantPart, {recipe.key});
    if (!constant) {
        *cause = cn.lastErrorText();
        return false;
    }
    if (constant->hasRow())
        direct = inRecipeCurrency(byBasis(*constant, flag), rate);

    std::optional<db::Recordset> groups = OpenRecordset(cn, kVariablePart, {recipe.key});
    if (!groups) {
        *cause = cn.lastErrorText();
        return false;
    }
    for (; groups->hasRow(); groups->MoveNext()) {
        const Currency average = inRecipeCurrency(byBasis(*groups, flag), rate);
        if (!execute(cn, kGroupUpdate, {QVariant::fromValue(average), groups->field(QStringLiteral("Sys_PK")).asLong()})) {
            *cause = cn.lastErrorText();
            return false;
        }
    }
    std::optional<db::Recordset> groupCosts = OpenRecordset(cn, kGroupCosts, {recipe.key});
    if (!groupCosts) {
        *cause = cn.lastErrorText();
        return false;
    }
    // The averages were converted before they were stored, so the sum is added without another
    // division.
    if (groupCosts->hasRow())
        direct += groupCosts->field(QStringLiteral("V")).asCurrency();

    // The order counts: CDirecto is written, the last cost is summed from it, and a refused
    // statement prevents the commit. Fixed ingredients of 10 and groups of 2.5 give CDirecto 12.5;
    // with 1, 2 and 0.5 in the other columns CostoUltimo becomes 16.
    if (!execute(cn, kDirectUpdate, {QVariant::fromValue(direct.round(4)), recipe.key}) || !execute(cn, kLastCostUpdate, {recipe.key})
        || !tx.commit()) {
        *cause = cn.lastErrorText();
        return false;
    }
    return true;
}

// ------------------------------------------------------------ explosion

std::optional<Materials> RecipeCosting::ExplosionInsumos(db::Connection& cn, qint64 sale, qint64 warehouse,
                                                         bool onlyTopLevel)
{
    Operation operation(*this);
    std::optional<db::Recordset> rows = OpenRecordset(cn, kSaleItems, {sale});
    if (!rows) {
        m_lastError = QStringLiteral("No se pudo leer la venta %1 (%2)").arg(sale).arg(cn.lastErrorText());
        return std::nullopt;
    }
    // Leaves lastError() empty, which is how a caller tells this case from a failed explosion.
    if (!rows->hasRow())
        return std::nullopt;
    Materials materials;
    for (; rows->hasRow(); rows->MoveNext()) {
        const double quantity = rows->field(QStringLiteral("Cantidad")).asDouble();
        // With onlyTopLevel a sub-recipe is listed as a material itself instead of being opened.
        if (!onlyTopLevel && isRecipeClass(rows->field(QStringLiteral("IClase")).asLong())) {
            QString cause;
            if (!explode(cn, materials, rows->field(QStringLiteral("Sys_PK")).asLong(),
                         rows->field(QStringLiteral("Descripcion")).asString(), quantity, &cause)) {
                m_lastError = QStringLiteral("No se pudo calcular la explosión de insumos de la venta %1: %2")
                                  .arg(sale)
                                  .arg(cause);
                return std::nullopt;
            }
        } else {
            AgregarInsumo(materials, *rows, quantity);
        }
    }
    // Stock is read after the merge, so a material met in several recipes takes one query.
    for (const std::unique_ptr<cMat>& material : materials)
        material->Disponible = Existencia(cn, warehouse, material->Sys_PK);
    return materials;
}

// ExplotarReceta: the materials of `quantity` of a recipe, down to the
// bottom of its sub-recipes.
bool RecipeCosting::explode(db::Connection& cn, Materials& materials, qint64 recipe, const QString& description,
                            double quantity, QString* cause)
{
    // With A and B on the path and A met again, the circle reads A → B → A. Both texts go in with
    // one arg call, so a %2 inside a description is not replaced.
    if (onPath(recipe)) {
        *cause = QStringLiteral("la receta %1 se contiene a sí misma: %2 → %1").arg(description, cycleFrom(recipe));
        return false;
    }
    auto cached = m_recipeRows.constFind(recipe);
    if (cached == m_recipeRows.constEnd()) {
        std::optional<db::Recordset> rows = OpenRecordset(cn, kRecipeItems, {recipe});
        if (!rows) {
            *cause = cn.lastErrorText();
            return false;
        }
        cached = m_recipeRows.insert(recipe, *rows);
    }
    // The recursion below inserts into m_recipeRows, which can invalidate the iterator, so the
    // loop works on its own copy.
    db::Recordset rows = *cached;
    m_path << Step{recipe, description};
    const auto leave = qScopeGuard([this] { m_path.removeLast(); });
    for (rows.MoveFirst(); rows.hasRow(); rows.MoveNext()) {
        // Quantities multiply on the way down: 2 of a recipe that takes 3 of a sub-recipe that
        // takes 0.5 of a material need 2*3*0.5=3.
        const double required = quantity * rows.field(QStringLiteral("Cantidad")).asDouble();
        if (isRecipeClass(rows.field(QStringLiteral("IClase")).asLong())) {
            if (!explode(cn, materials, rows.field(QStringLiteral("Sys_PK")).asLong(),
                         rows.field(QStringLiteral("Descripcion")).asString(), required, cause))
                return false;
        } else {
            AgregarInsumo(materials, rows, required);
        }
    }
    return true;
}

void RecipeCosting::AgregarInsumo(Materials& materials, const db::Recordset& row, double requirement)
{
    const qint64 key = row.field(QStringLiteral("Sys_PK")).asLong();
    cMat* material = nullptr;
    for (const std::unique_ptr<cMat>& m : materials)
        if (m->Sys_PK == key) {
            material = m.get();
            break;
        }
    if (!material) {
        materials.push_back(std::make_unique<cMat>());
        material = materials.back().get();
        material->Sys_PK = key;
    }
    material->Codigo = row.field(QStringLiteral("Codigo")).asString();
    material->Descripcion = row.field(QStringLiteral("Descripcion")).asString();
    // Rounded at each addition, not once at the end: 0.33333 twice gives 0.3333 and then 0.6666,
    // where the plain sum would round to 0.6667.
    material->Requerimiento = round4(material->Requerimiento + requirement);
    material->Unidad = row.field(QStringLiteral("Unidad")).asString();
    material->Disponible = 0;
    material->DisponibleTotal = round4(row.field(QStringLiteral("Existencia")).asDouble());
    material->UltimoCosto = row.field(QStringLiteral("CostoUltimo")).asCurrency().round(4);
    material->CostoPromedio = row.field(QStringLiteral("CostoPromedio")).asCurrency().round(4);
}

double RecipeCosting::Existencia(db::Connection& cn, qint64 warehouse, qint64 product)
{
    // The values follow the placeholders of kStock, warehouse first. A refused query yields 0 just
    // as a missing row does.
    std::optional<db::Recordset> row = OpenRecordset(cn, kStock, {warehouse, product});
    return row && row->hasRow() ? row->field(0).asDouble() : 0.0;
}

} // namespace costwise
