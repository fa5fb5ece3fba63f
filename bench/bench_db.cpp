/*
 * Times writing and reading back one table through db::Connection. Each iteration builds its own
 * database in a temporary folder with the clock stopped, so the table starts without rows from
 * earlier iterations and the final count can be compared with the rows asked for. The benchmark
 * library decides how many iterations run; main only starts it.
 */
#include "bench/BenchScale.h"
#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 10,000 inserts in one transaction, then reading them all back, on an SQLite
// database with the suite's schema.
void BM_InsertAndReadBack(benchmark::State& state)
{
    const int rows = static_cast<int>(bench::scaled(state.range(0)));
    state.SetLabel("filas=" + std::to_string(rows));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        db::Connection cnn;
        db::ConnectionInfo info;
        info.file = dir.filePath(QStringLiteral("bench.db"));
        if (!cnn.Open(info) || !schema::Schema::suite().create(cnn)) {
            state.SkipWithError(cnn.lastErrorText().toStdString().c_str());
            return;
        }
        state.ResumeTiming();

        // Without the transaction SQLite would commit each insert by itself, and the time would
        // mostly be that of the commits.
        cnn.BeginTrans();
        for (int i = 0; i < rows; ++i)
            cnn.Execute(QStringLiteral("INSERT INTO ut_registro_transaccion (IUsuario, Tipo, Clave, Entidad, Notas) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {1, 1, i, 7, QStringLiteral("fila %1").arg(i)});
        cnn.CommitTrans();

        auto rs = cnn.OpenRecordset(QStringLiteral("SELECT Clave, Notas FROM ut_registro_transaccion ORDER BY Clave"));
        qint64 sum = 0;
        for (; rs && !rs->eof(); rs->MoveNext())
            sum += rs->field(0).asLong();
        benchmark::DoNotOptimize(sum);
        // The results of the inserts are not tested one by one; this count shows whether any row
        // is missing.
        if (!rs || rs->RecordCount() != rows)
            state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_InsertAndReadBack)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
