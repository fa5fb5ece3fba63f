// The recipe grids of the back office on a large catalogue. The constant
// grid is built (its ingredient list opened, 16 blank rows) and a code
// typed in its first row is resolved, costed and shared out, with 2,000 and
// with 20,000 products: the list is read a page at a time and a code or a
// bar code is found through its index, so both sizes should cost about the
// same. The variable grid costs a row whose group holds 50 or 5,000
// products: the group's cost figures are one row kept as its products
// change, so both sizes should cost about the same (goal: within 2 times).
// Runs on SQLite always and on MariaDB when SUITE_MARIADB_HOST (with
// _PORT, _USER, _PASSWORD) names a server; SUITE_BENCH_SCALE scales the
// product counts. A failed step is an error and makes the program end with 1.

#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/dishform/CtrRecetaVariable.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "framework/datacore/DataRoot.h"
#include "framework/entities/Entities.h"
#include "framework/schema/Schema.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

bool g_failed = false;

void fail(benchmark::State& state, const QString& why)
{
    g_failed = true;
    state.SkipWithError(why.toStdString().c_str());
}

// A recipe (key 1) and `count` raw materials, each with a code and a bar
// code. "" when all is in place.
QString openCatalogue(bench::ScratchDatabase& database, db::Engine engine, int count)
{
    if (const QString error = database.open(engine, QStringLiteral("brecipe")); !error.isEmpty())
        return error;
    QList<QVariantList> products;
    products << QVariantList{1, QStringLiteral("RECETA"), QStringLiteral("Receta de prueba"), 2, QString(), 0,
                             QStringLiteral("pieza")};
    for (int i = 0; i < count; ++i)
        products << QVariantList{100 + i, QStringLiteral("MP-%1").arg(i), QStringLiteral("Materia prima %1").arg(i),
                                 1, QStringLiteral("75%1").arg(i, 8, 10, QLatin1Char('0')), 1 + i % 50,
                                 QStringLiteral("kg")};
    db::Connection& cnn = database.cnn();
    if (!cnn.InsertRows(QStringLiteral("Producto"),
                        {QStringLiteral("Sys_PK"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                         QStringLiteral("IClase"), QStringLiteral("CodBar1"), QStringLiteral("CostoUltimo"),
                         QStringLiteral("Unidad")},
                        products))
        return cnn.lastErrorText();
    return {};
}

void BuildGridAndResolveACode(benchmark::State& state, db::Engine engine, int products)
{
    const int count = static_cast<int>(bench::scaled(products));
    bench::ScratchDatabase database;
    if (const QString error = openCatalogue(database, engine, count); !error.isEmpty())
        return fail(state, error);
    datacore::DataRoot root;
    root.setADOCnn(&database.cnn());
    entities::Producto recipe;
    if (!recipe.LoadFromADOConnection(1, QString(), &database.cnn(), 1))
        return fail(state, QStringLiteral("the recipe does not load"));
    int i = 0;
    for (auto _ : state) {
        dishform::CtrRecetaConstante grid;
        grid.setRecetaActual(1);
        grid.SetObject(recipe.Elementos(), &root, nullptr);
        grid.InitInterface();
        grid.Clear();
        // Half the codes typed are bar codes.
        const int n = (i++ * 7919) % count;
        const QString typed = n % 2 ? QStringLiteral("MP-%1").arg(n) : QStringLiteral("75%1").arg(n, 8, 10, QLatin1Char('0'));
        grid.toolbar()->commitCell(0, grid.rows()->columnIndex(QStringLiteral("Codigo")), typed);
        if (grid.rows()->value(0, QStringLiteral("Descripcion")).toLongLong() != 100 + n
            || grid.CostoDirecto() != 1 + n % 50)
            return fail(state, QStringLiteral("the typed code %1 was not resolved and costed").arg(typed));
    }
    state.SetItemsProcessed(state.iterations());
}

// Group 2 holds `size` of 20,000 products (every third one); "" when all is
// in place.
QString openGroup(bench::ScratchDatabase& database, db::Engine engine, int size)
{
    if (const QString error = openCatalogue(database, engine, 20000); !error.isEmpty())
        return error;
    db::Connection& cnn = database.cnn();
    if (!cnn.Execute(QStringLiteral("INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (1, 'Chica'), (2, 'Grande')")))
        return cnn.lastErrorText();
    QList<QVariantList> links;
    for (int i = 0; i < size; ++i)
        links << QVariantList{2, 100 + i * 3};
    if (!cnn.Execute(QStringLiteral("UPDATE Producto SET CDirecto = 2, CManoObra = 1, CIndirecto = 0.5"))
        || !cnn.InsertRows(QStringLiteral("GrupoProductos_Producto_"),
                           {QStringLiteral("IGrupos"), QStringLiteral("IProductos")}, links))
        return cnn.lastErrorText();
    return {};
}

void CostAGroupRow(benchmark::State& state, db::Engine engine, int products)
{
    const int size = static_cast<int>(bench::scaled(products));
    bench::ScratchDatabase database;
    if (const QString error = openGroup(database, engine, size); !error.isEmpty())
        return fail(state, error);
    datacore::DataRoot root;
    root.setADOCnn(&database.cnn());
    entities::Producto recipe;
    if (!recipe.LoadFromADOConnection(1, QString(), &database.cnn(), 1))
        return fail(state, QStringLiteral("the recipe does not load"));
    dishform::CtrRecetaVariable grid;
    grid.setDecPreMontos(2);
    grid.SetObject(recipe.IVariables(), &root);
    grid.InitInterface();
    grid.Clear();
    const int column = grid.rows()->columnIndex(QStringLiteral("Grupo"));
    for (auto _ : state) {
        grid.toolbar()->commitCell(0, column, QStringLiteral("2"));
        if (grid.CostoDirecto() != 2)
            return fail(state, QStringLiteral("the row was not costed"));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    for (const auto& [name, engine] : engines)
        for (int products : {2000, 20000})
            benchmark::RegisterBenchmark(
                (std::string("BuildGridAndResolveACode/") + std::to_string(products) + "/" + name).c_str(),
                BuildGridAndResolveACode, engine, products)
                ->Unit(benchmark::kMillisecond);
    for (const auto& [name, engine] : engines)
        for (int products : {50, 5000})
            benchmark::RegisterBenchmark(
                (std::string("CostAGroupRow/") + std::to_string(products) + "/" + name).c_str(), CostAGroupRow,
                engine, products)
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
