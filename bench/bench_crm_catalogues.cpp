// Status types read with their initial and final statuses: 1,000 types
// loaded at level 2 (the type reads both statuses at once), and at level 1
// with each status's name read afterwards (each status reads its own row on
// first use), against the same rows read by key with bare statements, one
// statement per type and one per status. Both engines (MariaDB when
// SUITE_MARIADB_HOST names a server). Prints the times and the ratios (goal:
// at most 2); fails only when a step fails or a name read is wrong.
// SUITE_BENCH_SCALE multiplies the number of types.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "data/clientbase/Metadata.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double Goal = 2.0;
constexpr int Rounds = 3;

using bench::check;

// Type k (1-based) starts at status 2k-1, named "Estado 2k-1", and ends at 2k.
void fill(db::Connection& cnn, qint64 types)
{
    QList<QVariantList> statuses;
    for (qint64 s = 1; s <= 2 * types; ++s)
        statuses << QVariantList{s, bench::guid(), QStringLiteral("E%1").arg(s), QStringLiteral("Estado %1").arg(s),
                                 qint64(0), qint64(s % 7)};
    check(cnn.InsertRows(QStringLiteral("MDStatus"), {"Sys_PK", "Sys_GUID", "ID", "Nombre", "Color", "Valor"}, statuses),
          cnn.lastErrorText());
    QList<QVariantList> rows;
    for (qint64 k = 1; k <= types; ++k)
        rows << QVariantList{k, bench::guid(), QStringLiteral("Tipo %1").arg(k), QStringLiteral("Notas del tipo"),
                             2 * k - 1, 2 * k};
    check(cnn.InsertRows(QStringLiteral("MDTpStatus"), {"Sys_PK", "Sys_GUID", "Nombre", "Notas", "StInicial", "StFinal"},
                         rows),
          cnn.lastErrorText());
}

void expectNames(qint64 k, const QString& first, const QString& last)
{
    check(first == QStringLiteral("Estado %1").arg(2 * k - 1) && last == QStringLiteral("Estado %1").arg(2 * k),
          QStringLiteral("tipo %1: se leyó \"%2\" y \"%3\"").arg(k).arg(first, last));
}

void throughEntities(db::Connection& cnn, qint64 types, int level)
{
    for (qint64 k = 1; k <= types; ++k) {
        clientbase::MDTpStatus t;
        check(t.LoadFromADOConnection(k, QString(), &cnn, level), QStringLiteral("tipo %1 no se cargó").arg(k));
        expectNames(k, t.StInicial()->Nombre(), t.StFinal()->Nombre());
    }
}

void bare(db::Connection& cnn, qint64 types)
{
    for (qint64 k = 1; k <= types; ++k) {
        auto type = cnn.OpenRecordset(QStringLiteral("SELECT * FROM MDTpStatus WHERE Sys_PK = ?"), {k});
        check(type && type->hasRow(), cnn.lastErrorText());
        QString names[2];
        const char* columns[2] = {"StInicial", "StFinal"};
        for (int i = 0; i < 2; ++i) {
            auto status = cnn.OpenRecordset(QStringLiteral("SELECT * FROM MDStatus WHERE Sys_PK = ?"),
                                            {type->field(QLatin1String(columns[i])).asLong()});
            check(status && status->hasRow(), cnn.lastErrorText());
            names[i] = status->field(QStringLiteral("Nombre")).asString();
        }
        expectNames(k, names[0], names[1]);
    }
}

template <typename Work> double fastest(Work work)
{
    double best = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        best = round == 0 ? ms : std::min(best, ms);
    }
    return best;
}

void run(const char* name, db::Engine engine)
{
    bench::ScratchDatabase database;
    const QString error = database.open(engine, QStringLiteral("bench_crm"));
    check(error.isEmpty(), error);
    db::Connection& cnn = database.cnn();
    const qint64 types = bench::scaled(1000);
    fill(cnn, types);

    const double bareTime = fastest([&] { bare(cnn, types); });
    const double levelTwo = fastest([&] { throughEntities(cnn, types, 2); });
    const double levelOne = fastest([&] { throughEntities(cnn, types, 1); });
    for (const auto& [what, time] : {std::pair{"nivel 2", levelTwo}, std::pair{"nivel 1 y nombres", levelOne}}) {
        const double ratio = bareTime > 0 ? time / bareTime : 0;
        std::printf("%-8s %lld tipos de estatus, %s: %8.2f ms; por clave a mano: %8.2f ms; razón %.2f (meta <= %.1f)%s\n",
                    name, static_cast<long long>(types), what, time, bareTime, ratio, Goal,
                    ratio <= Goal ? "" : "  SOBRE LA META");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runOnEngines(run);
}
