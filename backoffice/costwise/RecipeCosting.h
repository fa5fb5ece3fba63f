#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db { class Connection; }

namespace costwise {
Q_NAMESPACE

// Which cost of the ingredients a re-costing uses.
enum EnumCostoMatPrim {
    cUsarCostoPromedio = 0, // the average cost
    cUsarCostoUltimo = 1,   // the last cost (the default)
    cUsarElMayor = 2,       // per total: the greater of the two
};
Q_ENUM_NS(EnumCostoMatPrim)

// One raw material a sale needs: the product, how much of it the sale's
// recipes take, what the chosen warehouse and the whole stock hold and what
// it costs in the base currency. Data only.
class cMat : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 Sys_PK MEMBER Sys_PK)
    Q_PROPERTY(QString Codigo MEMBER Codigo)
    Q_PROPERTY(QString Descripcion MEMBER Descripcion)
    Q_PROPERTY(double Requerimiento MEMBER Requerimiento)
    Q_PROPERTY(QString Unidad MEMBER Unidad)
    Q_PROPERTY(double Disponible MEMBER Disponible)
    Q_PROPERTY(double DisponibleTotal MEMBER DisponibleTotal)
    Q_PROPERTY(Currency UltimoCosto MEMBER UltimoCosto)
    Q_PROPERTY(Currency CostoPromedio MEMBER CostoPromedio)
public:
    Q_INVOKABLE explicit cMat(QObject* parent = nullptr) : QObject(parent) {}

    qint64 Sys_PK = 0;
    QString Codigo;
    QString Descripcion;
    double Requerimiento = 0;
    QString Unidad;
    double Disponible = 0;
    double DisponibleTotal = 0;
    Currency UltimoCosto;
    Currency CostoPromedio;
};

// The materials of one explosion, one per product, in the order each was
// first met.
using Materials = std::vector<std::unique_ptr<cMat>>;

// A quantity or an amount as this library keeps it: four decimals, an exact
// half to the even digit.
double round4(double value);

// Re-costing of recipes and the raw-material explosion of a sale, without a
// widget. Every operation works on the caller's open connection and keeps
// none; values go into the statements as bound parameters, so no regional
// setting reaches SQL.
//
// Re-costing: sub-recipes first, then the recipe's group rows and its two
// product updates in one transaction. Within one operation a recipe is
// computed once; a recipe that cannot be computed (a currency at rate 0, a
// recipe that contains itself, a statement the database refuses) keeps its
// stored costs, the operation goes on and the failure is counted; the first
// is named in lastError(). Nothing throws.
class RecipeCosting
{
public:
    using Progress = std::function<void(int value, int max, const QString& info)>;

    // Told before each recipe of a listing run with showUI.
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Every recipe (classes 2, 5 and 6 with a currency row), in key order:
    // the number re-costed.
    int ReCostearRecetas(db::Connection& cn, bool showUI = true, int flag = cUsarCostoUltimo);
    // The recipes that `sql` lists (columns Sys_PK, Descripcion, IDivisa,
    // TCambio); trusted callers only, never a script. `afecCount`: the rows
    // are top-level recipes of a full run.
    int ReCostearSQL(db::Connection& cn, const QString& sql, bool showUI = true, int flag = cUsarCostoUltimo,
                     bool afecCount = false);
    // One recipe, given its currency's rate; false when it could not be
    // re-costed.
    bool Recostear(db::Connection& cn, qint64 recipe, Currency rate, int flag = cUsarCostoUltimo);

    // The raw materials of a sale with their stock in `warehouse`; nothing
    // when the sale needs none or the explosion failed (lastError() says why).
    std::optional<Materials> ExplosionInsumos(db::Connection& cn, qint64 sale, qint64 warehouse,
                                              bool onlyTopLevel = false);
    // The stock of a product in a warehouse; 0 without a row.
    double Existencia(db::Connection& cn, qint64 warehouse, qint64 product);

    // Empty after an operation that met no failure.
    const QString& lastError() const { return m_lastError; }
    void setLastError(const QString& text) { m_lastError = text; }
    // The statements run on the database so far (queries and changes).
    qint64 statementsRun() const { return m_statements; }
    // The recipes computed by the last re-costing, in the order each was
    // finished.
    const QList<qint64>& recosted() const { return m_recosted; }

private:
    // One recipe of a descent: its key and its description.
    struct Step
    {
        qint64 key;
        QString description;
    };
    // Marks one public operation: the first (outermost) clears the run's
    // state, its end writes the failures into lastError().
    class Operation;

    int recostListed(db::Connection& cn, const QString& sql, const QVariantList& values, bool showUI, int flag,
                     bool afecCount);
    bool recost(db::Connection& cn, const Step& recipe, Currency rate, int flag);
    bool compute(db::Connection& cn, const Step& recipe, Currency rate, int flag, QString* cause);
    void failed(const Step& recipe, const QString& cause);

    bool explode(db::Connection& cn, Materials& materials, qint64 recipe, const QString& description,
                 double quantity, QString* cause);
    static void AgregarInsumo(Materials& materials, const db::Recordset& row, double requirement);

    // The rows of a query (possibly none); nothing when the database refused it.
    std::optional<db::Recordset> OpenRecordset(db::Connection& cn, const QString& sql, const QVariantList& values);
    bool execute(db::Connection& cn, const QString& sql, const QVariantList& values);
    // Whether the recipe is being computed (or exploded) now, around this step.
    bool onPath(qint64 key) const;
    // The descriptions of the path from that recipe on: "A → B".
    QString cycleFrom(qint64 key) const;

    Progress m_progress;
    QString m_lastError;
    qint64 m_statements = 0;
    // The key of the top-level recipe of a full run (0 outside one).
    qint64 m_pkRecetaActual = 0;
    int m_depth = 0;
    // The run's state: recipes finished (true) or failed (false), the
    // recipes now being computed, the failures.
    QHash<qint64, bool> m_done;
    QList<Step> m_path;
    QList<qint64> m_recosted;
    int m_failures = 0;
    QString m_firstFailure;
    // The explosion's recipe rows, read once per recipe.
    QHash<qint64, db::Recordset> m_recipeRows;
};

} // namespace costwise
