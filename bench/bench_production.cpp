// Producing a sale at charge time: one order of 30 recipe lines, each
// recipe of 8 ingredients of which 2 are sub-recipes, down two levels of
// sub-recipes (7 makings per line, each with its exits and its entry), all
// in one transaction, complete mode. On SQLite always, and on MariaDB when
// SUITE_MARIADB_HOST (with _PORT, _USER, _PASSWORD) names a server.
// SUITE_BENCH_SCALE multiplies the lines. Exits non-zero when a production
// fails.

#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/db/Connection.h"
#include "libs/rulecore/cActions.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool g_failed = false;

constexpr int Ingredients = 8;
constexpr int SubRecipes = 2;
constexpr int Levels = 2;
constexpr qint64 Top = 1000;

// The sample restaurant and a recipe tree: recipe 1000 at the top; a
// recipe of level n has 6 raw materials and 2 recipes of level n + 1; the
// last level has 8 raw materials. Raw materials 500-505 with plenty of
// stock in warehouse 1.
class Kitchen
{
public:
    explicit Kitchen(db::Engine engine) : m_db(engine) {}

    bool open(QString* error)
    {
        if (!m_db.open(error))
            return false;
        if (!makeTree()) {
            *error = cnn().lastErrorText();
            return false;
        }
        return true;
    }

    db::Connection& cnn() { return m_db.cnn(); }

    // A new sale with one order of `lines` lines of the top recipe.
    bool newSale(int lines, qint64* sale)
    {
        ++m_sales;
        *sale = 100 + m_sales;
        if (!cnn().Execute(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo) VALUES (?, 6, 1)"),
                            {*sale})
            || !cnn().Execute(QStringLiteral("INSERT INTO Orden (Sys_PK, IVenta, ICProduccion, ICConsumo) VALUES (?, ?, 1, 1)"),
                               {*sale, *sale}))
            return false;
        QList<QVariantList> rows;
        for (int l = 0; l < lines; ++l)
            rows << QVariantList{*sale, Top, 1, QStringLiteral("B%1-%2").arg(*sale).arg(l)};
        return cnn().InsertRows(QStringLiteral("DOrden"),
                                 {QStringLiteral("FK_Orden_Detalle"), QStringLiteral("IProducto"),
                                  QStringLiteral("Cantidad"), QStringLiteral("Sys_GUID")},
                                 rows);
    }

private:
    bool product(qint64 key, int clase)
    {
        return cnn().Execute(QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase, ITipo, CostoUltimo) "
                                             "VALUES (?, ?, ?, ?, 2, 3.25)"),
                              {key, QStringLiteral("B%1").arg(key), QStringLiteral("Producto %1").arg(key), clase});
    }

    bool element(qint64 recipe, qint64 ingredient, double quantity)
    {
        return cnn().Execute(QStringLiteral("INSERT INTO IEnsamble (FK_Producto_Elementos, Elemento, Cantidad) VALUES (?, ?, ?)"),
                              {recipe, ingredient, quantity});
    }

    // Recipe `key` of `level`; answers false on a database failure.
    bool recipe(qint64 key, int level)
    {
        if (!product(key, 2))
            return false;
        const int subRecipes = level < Levels ? SubRecipes : 0;
        for (int i = 0; i < Ingredients - subRecipes; ++i)
            if (!element(key, 500 + i % 6, 0.125))
                return false;
        for (int i = 0; i < subRecipes; ++i) {
            const qint64 sub = key * 10 + i + 1;
            if (!recipe(sub, level + 1) || !element(key, sub, 0.5))
                return false;
        }
        return true;
    }

    bool makeTree()
    {
        for (int i = 0; i < 6; ++i)
            if (!product(500 + i, 1)
                || !cnn().Execute(QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) "
                                                  "VALUES (?, 1, 100000000)"),
                                   {500 + i}))
                return false;
        return recipe(Top, 0);
    }

    bench::Restaurant m_db;
    int m_sales = 0;
};

void ProduceSaleAtCharge(benchmark::State& state, db::Engine engine)
{
    Kitchen kitchen(engine);
    QString error;
    if (!kitchen.open(&error)) {
        g_failed = true;
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int lines = int(bench::scaled(30));
    rulecore::cActions rules;
    rules.SetObjects(&kitchen.cnn(), nullptr, QStringLiteral("bench"));
    rules.DecPreMontos = 2;
    rules.Categoria_ProcesoProduccion = 3;
    for (auto _ : state) {
        state.PauseTiming();
        qint64 sale = 0;
        const bool made = kitchen.newSale(lines, &sale);
        state.ResumeTiming();
        if (!made || !rules.ProducirVenta(sale, rulecore::cActions::cCompleto, true)) {
            g_failed = true;
            const QString why = made ? rules.LastErrDescrip : kitchen.cnn().lastErrorText();
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
    }
    state.counters["lines"] = lines;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    for (const auto& [name, engine] : engines)
        benchmark::RegisterBenchmark((std::string("ProduceSaleAtCharge/") + name).c_str(), ProduceSaleAtCharge, engine)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
