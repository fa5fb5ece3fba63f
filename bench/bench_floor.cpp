// The floor plan as the table-service screens use it: the whole plan loaded
// from the database (20 zones of 50 tables: one query for the zones, one per
// zone), and one zone of 200 tables drawn by the viewer (every button made,
// placed, coloured and painted). Loading runs on SQLite always, and on
// MariaDB when SUITE_MARIADB_HOST (with _PORT, _USER, _PASSWORD) names a
// server. SUITE_BENCH_SCALE scales the zone and table counts. A failed step
// is reported as an error and makes the program end with 1.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "data/seatbase/Seatbase.h"
#include "floor/floorlogic/FlpLogic.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/schema/Schema.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool g_failed = false;

void fail(benchmark::State& state, const QString& why)
{
    g_failed = true;
    state.SkipWithError(why.toStdString().c_str());
}

// The suite's schema and a plan of `zones` zones with `tables` tables each,
// in a database of its own; the error text otherwise.
QString openFloor(bench::ScratchDatabase& database, db::Engine engine, int zones, int tables)
{
    if (const QString error = database.open(engine, QStringLiteral("bfloor")); !error.isEmpty())
        return error;
    db::Connection& cnn = database.cnn();
    db::Transaction tx(cnn);
    bool ok = tx.ok();
    for (int z = 0; ok && z < zones; ++z) {
        ok = cnn.Execute(QStringLiteral("INSERT INTO tlvnZona (ID, Color, Fumar) VALUES (?, ?, ?)"),
                         {QStringLiteral("Z%1").arg(z), 0x00C0C0C0, z % 2});
        const qint64 zone = cnn.lastInsertId();
        for (int t = 0; ok && t < tables; ++t)
            ok = cnn.Execute(QStringLiteral("INSERT INTO tlvnMesa (IZona, ID, X, Y, W, H, Personas, Bandera) "
                                            "VALUES (?, ?, ?, ?, 1, 1, 4, ?)"),
                             {zone, QStringLiteral("%1-%2").arg(z).arg(t), (t % 10) * 10, (t / 10) * 10 % 100, t % 5});
    }
    if (!ok || !tx.commit())
        return cnn.lastErrorText();
    return {};
}

void LoadFloorPlan(benchmark::State& state, db::Engine engine)
{
    const int zones = static_cast<int>(bench::scaled(20));
    const int tables = static_cast<int>(bench::scaled(50));
    bench::ScratchDatabase database;
    if (const QString error = openFloor(database, engine, zones, tables); !error.isEmpty())
        return fail(state, error);
    seatbase::Seatbase root;
    floorlogic::FlpLogic logic;
    logic.SetObjects(&root);
    for (auto _ : state) {
        std::unique_ptr<floorlogic::cZonas> plan = logic.LoadFromDB(&database.cnn());
        if (!plan || plan->Count() != zones || plan->Item(zones)->Mesas()->Count() != tables)
            return fail(state, QStringLiteral("the plan did not load whole"));
        benchmark::DoNotOptimize(plan.get());
    }
    state.SetItemsProcessed(state.iterations() * zones * tables);
}

void ShowZoneOfManyTables(benchmark::State& state)
{
    const int tables = static_cast<int>(bench::scaled(200));
    floorlogic::cZona zona;
    zona.setID(QStringLiteral("GRAN"));
    zona.Color = 0x00E0E0E0;
    for (int t = 0; t < tables; ++t) {
        floorlogic::cMesa* mesa = zona.Mesas()->Add();
        mesa->setID(QStringLiteral("M%1").arg(t + 1));
        mesa->X = (t % 20) * 5;
        mesa->Y = (t / 20) * 10 % 100;
        mesa->W = 1;
        mesa->H = 1;
        mesa->Bandera = static_cast<qint16>(t % 5);
    }
    floorplan::FlpViewer viewer;
    viewer.resize(1024, 700);
    viewer.show();
    viewer.setZona(&zona);
    for (auto _ : state) {
        viewer.ShowZona();
        viewer.repaint();
        if (viewer.ButtonCount() != tables)
            return fail(state, QStringLiteral("not every table got its button"));
    }
    state.SetItemsProcessed(state.iterations() * tables);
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
        benchmark::RegisterBenchmark((std::string("LoadFloorPlan/") + name).c_str(), LoadFloorPlan, engine)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ShowZoneOfManyTables", ShowZoneOfManyTables)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
