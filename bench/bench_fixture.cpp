#include "framework/testing/ExtraTables.h"
#include "framework/testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

// What one database test pays for its fresh database: making it, a test's
// worth of writes, and giving it back; the first database of a run, which
// builds the schema, apart. Run with the suite's schema and with
// 200 more tables (SUITE_BENCH_SCALE scales that count); on MariaDB only
// when SUITE_MARIADB_HOST, _PORT, _USER and _PASSWORD name a server.

namespace {

int extraTables(int full)
{
    bool ok = false;
    const double scale = qEnvironmentVariable("SUITE_BENCH_SCALE").toDouble(&ok);
    if (!ok || scale <= 0)
        return full;
    return std::max(1, static_cast<int>(std::lround(full * scale)));
}

void freshDatabase(benchmark::State& state, const char* engine)
{
    qputenv("SUITE_TEST_ENGINE", engine);
    const int extra = state.range(0) == 0 ? 0 : extraTables(static_cast<int>(state.range(0)));
    // Kept for the whole run, as the suite's own schema is.
    static QHash<int, schema::Schema> schemas;
    if (!schemas.contains(extra))
        schemas.insert(extra, testing_support::withExtraTables(schema::Schema::suite(), extra));
    const schema::Schema& schema = schemas[extra];
    // The first database of a run also builds the template (and, on
    // MariaDB, a pool database): shown apart, as first_ms. The library calls
    // this function more than once; only the first call builds.
    static QHash<QString, qint64> firstTimes;
    const QString id = QString::fromLatin1(engine) + QString::number(extra);
    if (!firstTimes.contains(id)) {
        QElapsedTimer first;
        first.start();
        const testing_support::TestDatabase warmUp(schema);
        if (!warmUp.ok()) {
            state.SkipWithError(warmUp.error().toStdString().c_str());
            return;
        }
        firstTimes.insert(id, first.elapsed());
    }
    state.counters["first_ms"] = static_cast<double>(firstTimes.value(id));
    for (auto _ : state) {
        testing_support::TestDatabase database(schema);
        if (!database.ok()) {
            state.SkipWithError(database.error().toStdString().c_str());
            break;
        }
        // A test writes, so the next one has something to undo.
        db::Connection& c = database.connection();
        if (!c.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('QJCA900', 'x')")) ||
            !c.Execute(QStringLiteral("UPDATE TUser SET Nombre = 'Otro' WHERE Sys_PK = 2"))) {
            state.SkipWithError(c.lastErrorText().toStdString().c_str());
            break;
        }
    }
    state.counters["tables"] = static_cast<double>(schema.tables().size());
}

void BM_FreshDatabase_SQLite(benchmark::State& state) { freshDatabase(state, "sqlite"); }
BENCHMARK(BM_FreshDatabase_SQLite)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FreshDatabase_MariaDB(benchmark::State& state) { freshDatabase(state, "mariadb"); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("SUITE_MARIADB_HOST"))
        benchmark::RegisterBenchmark("BM_FreshDatabase_MariaDB", BM_FreshDatabase_MariaDB)
            ->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
