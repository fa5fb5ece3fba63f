// Filling an option list with 50,000 persons (first surname, then second
// surname and name) against reading the same rows with a bare statement:
// the fill is meant to stay within 1.5 times the bare read. Runs on SQLite
// always, and on MariaDB when SUITE_MARIADB_HOST (with _PORT, _USER,
// _PASSWORD) names a server. SUITE_BENCH_SCALE scales the person count. A
// failed step is reported as an error and makes the program end with 1.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/clientdesk/mdlGeneral.h"
#include "framework/widgets/FieldControls.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

bool g_failed = false;

const QString kPersons = QStringLiteral("SELECT Sys_PK, Paterno, Materno, Nombre FROM xt_bench_gente ORDER BY Sys_PK");

// A scratch database holding `persons` persons, one in ten without a second
// surname; "" when done, the engine's error otherwise.
QString fillPersons(bench::ScratchDatabase& database, db::Engine engine, qint64 persons)
{
    QString error = database.open(engine, QStringLiteral("bfill"), false);
    if (!error.isEmpty())
        return error;
    db::Connection& cnn = database.cnn();
    if (!cnn.Execute(QStringLiteral("CREATE TABLE xt_bench_gente (Sys_PK INTEGER PRIMARY KEY, Paterno VARCHAR(40), "
                                    "Materno VARCHAR(40) NULL, Nombre VARCHAR(40))")))
        return cnn.lastErrorText();
    QList<QVariantList> rows;
    for (qint64 i = 1; i <= persons; ++i)
        rows << QVariantList{i, QStringLiteral("Apellido%1").arg(i % 977),
                             i % 10 == 0 ? QVariant() : QVariant(QStringLiteral("Segundo%1").arg(i % 631)),
                             QStringLiteral("Nombre%1").arg(i % 401)};
    if (!cnn.InsertRows(QStringLiteral("xt_bench_gente"), {"Sys_PK", "Paterno", "Materno", "Nombre"}, rows))
        return cnn.lastErrorText();
    return {};
}

// The persons' database of one benchmark; on a failed step the benchmark is
// ended with the error and `ready` is false.
struct PersonsDatabase
{
    PersonsDatabase(benchmark::State& state, db::Engine engine)
    {
        const QString error = fillPersons(database, engine, persons);
        if (!error.isEmpty()) {
            g_failed = true;
            state.SkipWithError(error.toStdString().c_str());
        }
        ready = error.isEmpty();
    }

    const qint64 persons = bench::scaled(50000);
    bench::ScratchDatabase database;
    bool ready = false;
};

// The same rows read with a bare statement, each value taken once.
void BareRead(benchmark::State& state, db::Engine engine)
{
    PersonsDatabase data(state, engine);
    if (!data.ready)
        return;
    const qint64 persons = data.persons;
    for (auto _ : state) {
        qint64 read = 0;
        const bool ok = data.database.cnn().ReadRows(kPersons, {}, [&](const db::Row& row) {
            for (int column = 0; column < 4; ++column)
                benchmark::DoNotOptimize(row.value(column));
            ++read;
            return true;
        });
        if (!ok || read != persons) {
            g_failed = true;
            return state.SkipWithError("the bare read did not read every person");
        }
    }
    state.counters["rows"] = static_cast<double>(persons);
}

void FillOptionList(benchmark::State& state, db::Engine engine)
{
    PersonsDatabase data(state, engine);
    if (!data.ready)
        return;
    const qint64 persons = data.persons;
    for (auto _ : state) {
        // A dialog fills its list once, when it opens: a new list each time,
        // made and dropped outside the measure.
        state.PauseTiming();
        auto field = std::make_unique<widgets::eOptionLstField>();
        state.ResumeTiming();
        clientdesk::FillOptionList(&data.database.cnn(), field.get(), kPersons, QStringLiteral("Paterno"),
                                   QStringLiteral("Sys_PK"), QStringLiteral("Materno"), QStringLiteral("Nombre"),
                                   false);
        state.PauseTiming();
        const bool full = field->List()->count() == persons;
        field.reset();
        state.ResumeTiming();
        if (!full) {
            g_failed = true;
            return state.SkipWithError("the list does not hold every person");
        }
    }
    state.counters["rows"] = static_cast<double>(persons);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, engine] : bench::enginesToMeasure()) {
        benchmark::RegisterBenchmark((std::string("PersonsBareRead/") + name).c_str(), BareRead, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("PersonsFillOptionList/") + name).c_str(), FillOptionList, engine)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
