// Recipe costing on a large menu. The full re-costing of a synthetic menu
// of 500 and of 2,000 recipes in three levels (each recipe made of five of
// the level below, the last of five raw materials; one recipe in ten with a
// variable group): the cost and the statements per recipe (goals: the
// larger menu costs at most 1.5 times as much a recipe, with the same
// statements a recipe). The raw-material explosion of a sale of 50 lines
// of three-level recipes with 2,000 and with 20,000 products (goal: at most
// 1.5 times). Both engines in one run (MariaDB when SUITE_MARIADB_HOST names
// a server); a report: it fails only when a step fails. SUITE_BENCH_SCALE
// multiplies the rounds of both.

#include "backoffice/costwise/RecipeCosting.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::check;
using bench::guid;

constexpr int kFanOut = 5;

void insertProducts(db::Connection& cnn, qint64 first, int count, int productClass, const char* prefix)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{first + i, guid(), QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(first + i),
                             QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i), productClass, 1,
                             QStringLiteral("kg"), QVariant::fromValue(Currency::fromDouble(1 + (i % 97) / 4.0)),
                             QVariant::fromValue(Currency::fromDouble(1 + (i % 89) / 4.0)), double(i % 50)};
    check(cnn.InsertRows(QStringLiteral("Producto"),
                         {QStringLiteral("Sys_PK"), QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"),
                          QStringLiteral("Descripcion"), QStringLiteral("IClase"), QStringLiteral("IDivisa"),
                          QStringLiteral("Unidad"), QStringLiteral("CostoUltimo"), QStringLiteral("CostoPromedio"),
                          QStringLiteral("Existencia")},
                         rows),
          cnn, "products");
}

// Each of `count` recipes from `first` on made of kFanOut of the `pool`
// products from `poolFirst` on.
void insertItems(db::Connection& cnn, qint64 first, int count, qint64 poolFirst, int pool)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < kFanOut; ++k)
            rows << QVariantList{guid(), first + i, poolFirst + (qint64(i) * kFanOut + k) % pool, 0.25 + k * 0.5};
    check(cnn.InsertRows(QStringLiteral("IEnsamble"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_Elementos"), QStringLiteral("Elemento"),
                          QStringLiteral("Cantidad")},
                         rows),
          cnn, "ingredients");
}

void base(db::Connection& cnn)
{
    check(cnn.Execute(QStringLiteral("INSERT INTO Divisa (Sys_PK, Codigo, TCambio) VALUES (1, 'MXN', 1)")), cnn,
          "currency");
    check(cnn.Execute(QStringLiteral("INSERT INTO Almacen (Sys_PK, Descripcion) VALUES (1, 'General')")), cnn,
          "warehouse");
}

// A catalogue grows a few rows at a time and the server keeps its
// statistics up to date as it does; one loaded in a few statements gets them
// recalculated here, as a working catalogue would have them. SQLite keeps
// none.
void analyze(db::Connection& cnn)
{
    if (cnn.engine() != db::Engine::MariaDB)
        return;
    for (const char* table : {"Producto", "IEnsamble", "IVariable", "GrupoProductos_Producto_", "Existencias",
                              "DVenta", "Divisa"})
        check(bool(cnn.OpenRecordset(QStringLiteral("ANALYZE TABLE %1").arg(QLatin1String(table)))), cnn,
              "statistics");
}

// --- the full re-costing -------------------------------------------------

struct Run
{
    double msPerRecipe = 0;
    double statementsPerRecipe = 0;
};

Run recostMenu(db::Engine engine, int recipes, int rounds)
{
    bench::ScratchDatabase database;
    check(database.open(engine, QStringLiteral("costeo")).isEmpty(), QStringLiteral("database"));
    db::Connection& cnn = database.cnn();
    base(cnn);
    const int raw = 200;
    insertProducts(cnn, 1, raw, 1, "MP");
    // Twenty groups of five raw materials.
    QList<QVariantList> groups;
    QList<QVariantList> members;
    for (int g = 1; g <= 20; ++g) {
        groups << QVariantList{g, guid(), QStringLiteral("Grupo %1").arg(g)};
        for (int k = 0; k < kFanOut; ++k)
            members << QVariantList{guid(), g, 1 + (g * kFanOut + k) % raw};
    }
    check(cnn.InsertRows(QStringLiteral("GrupoProductos"),
                         {QStringLiteral("Sys_PK"), QStringLiteral("Sys_GUID"), QStringLiteral("Nombre")}, groups),
          cnn, "groups");
    check(cnn.InsertRows(QStringLiteral("GrupoProductos_Producto_"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("IGrupos"), QStringLiteral("IProductos")}, members),
          cnn, "members");
    // Top level first (smaller keys), so that the run goes down into the
    // lower levels from them.
    const int top = recipes / 7;
    const int middle = recipes * 2 / 7;
    const int bottom = recipes - top - middle;
    const qint64 firstTop = 1001;
    const qint64 firstMiddle = firstTop + top;
    const qint64 firstBottom = firstMiddle + middle;
    insertProducts(cnn, firstTop, recipes, 2, "RC");
    insertItems(cnn, firstTop, top, firstMiddle, middle);
    insertItems(cnn, firstMiddle, middle, firstBottom, bottom);
    insertItems(cnn, firstBottom, bottom, 1, raw);
    QList<QVariantList> variable;
    for (int i = 0; i < recipes; i += 10)
        variable << QVariantList{guid(), firstTop + i, QStringLiteral("Grupo"), 1 + i % 20, 1.0, 0.0, 2.0};
    check(cnn.InsertRows(QStringLiteral("IVariable"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_IVariables"),
                          QStringLiteral("Descripcion"), QStringLiteral("Grupo"), QStringLiteral("Factor"),
                          QStringLiteral("Minimo"), QStringLiteral("Maximo")},
                         variable),
          cnn, "variable groups");
    analyze(cnn);

    costwise::RecipeCosting costing;
    costing.ReCostearRecetas(cnn, false); // warms the statements
    // The median of the runs, so that another program busy on the machine
    // does not decide it.
    std::vector<double> ms;
    double statements = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        const qint64 before = costing.statementsRun();
        timer.start();
        const int done = costing.ReCostearRecetas(cnn, false);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        check(done == recipes && costing.lastError().isEmpty(),
              QStringLiteral("%1 of %2 recipes re-costed: %3").arg(done).arg(recipes).arg(costing.lastError()));
        // The listing of the recipes is one statement for the whole run.
        statements = double(costing.statementsRun() - before - 1) / recipes;
    }
    std::sort(ms.begin(), ms.end());
    return Run{ms[ms.size() / 2] / recipes, statements};
}

// --- the explosion of a sale ---------------------------------------------

double explodeSale(db::Engine engine, int products, int rounds)
{
    bench::ScratchDatabase database;
    check(database.open(engine, QStringLiteral("explosion")).isEmpty(), QStringLiteral("database"));
    db::Connection& cnn = database.cnn();
    base(cnn);
    // 50 dishes, 50 of the middle level, 100 of the bottom one; the rest raw
    // materials, each with its stock.
    const int top = 50;
    const int middle = 50;
    const int bottom = 100;
    const int raw = products - top - middle - bottom;
    insertProducts(cnn, 1, raw, 1, "MP");
    QList<QVariantList> stock;
    for (int i = 1; i <= raw; ++i)
        stock << QVariantList{guid(), i, 1, double(i % 40)};
    check(cnn.InsertRows(QStringLiteral("Existencias"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_IExistencias"),
                          QStringLiteral("IAlmacen"), QStringLiteral("Existencia")},
                         stock),
          cnn, "stock");
    const qint64 firstTop = raw + 1;
    const qint64 firstMiddle = firstTop + top;
    const qint64 firstBottom = firstMiddle + middle;
    insertProducts(cnn, firstTop, top + middle + bottom, 2, "RC");
    insertItems(cnn, firstTop, top, firstMiddle, middle);
    insertItems(cnn, firstMiddle, middle, firstBottom, bottom);
    // The bottom recipes' materials spread over the whole catalogue.
    QList<QVariantList> items;
    for (int i = 0; i < bottom; ++i)
        for (int k = 0; k < kFanOut; ++k)
            items << QVariantList{guid(), firstBottom + i, 1 + (qint64(i) * 7919 + k * 104729) % raw, 0.1 + k * 0.05};
    check(cnn.InsertRows(QStringLiteral("IEnsamble"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_Elementos"), QStringLiteral("Elemento"),
                          QStringLiteral("Cantidad")},
                         items),
          cnn, "bottom ingredients");
    check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento) VALUES (1, 6)")), cnn, "sale");
    QList<QVariantList> lines;
    for (int i = 0; i < 50; ++i)
        lines << QVariantList{guid(), 1, firstTop + i, 1.0 + i % 3};
    check(cnn.InsertRows(QStringLiteral("DVenta"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Venta_Detalle"), QStringLiteral("IProducto"),
                          QStringLiteral("Cantidad")},
                         lines),
          cnn, "sale lines");
    analyze(cnn);

    costwise::RecipeCosting costing;
    std::vector<qint64> ns;
    QElapsedTimer timer;
    for (int r = 0; r <= rounds; ++r) {
        timer.start();
        const std::optional<costwise::Materials> materials = costing.ExplosionInsumos(cnn, 1, 1);
        if (r > 0)
            ns.push_back(timer.nsecsElapsed());
        check(materials && !materials->empty(), QStringLiteral("no materials: %1").arg(costing.lastError()));
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

void run(const char* name, db::Engine engine, int recostRounds, int rounds)
{
    const Run small = recostMenu(engine, 500, recostRounds);
    const Run large = recostMenu(engine, 2000, recostRounds);
    const double ratio = large.msPerRecipe / small.msPerRecipe;
    std::printf("%-8s re-valuación  ms/receta %8.3f %8.3f  razón %5.2f %s  instrucciones/receta %6.3f %6.3f %s\n", name,
                small.msPerRecipe, large.msPerRecipe, ratio, ratio <= 1.5 ? "sí" : "NO", small.statementsPerRecipe,
                large.statementsPerRecipe,
                small.statementsPerRecipe == large.statementsPerRecipe ? "iguales" : "DISTINTAS");
    const double few = explodeSale(engine, 2000, rounds);
    const double many = explodeSale(engine, 20000, rounds);
    std::printf("%-8s explosión     ms/venta  %8.2f %8.2f  razón %5.2f %s\n", name, few, many, many / few,
                many / few <= 1.5 ? "sí" : "NO");
}

} // namespace

int main()
{
    const int recostRounds = int(bench::scaled(5));
    const int rounds = int(bench::scaled(20));
    std::printf("Costeo de recetas: re-valuación completa de 500 y de 2,000 recetas (3 niveles, 5 por nivel, 10 %% con "
                "grupo variable; metas: razón <= 1.5 por receta y las mismas instrucciones por receta) y explosión "
                "de una venta de 50 líneas con 2,000 y con 20,000 productos (meta: razón <= 1.5).\n");
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, recostRounds, rounds); });
}
