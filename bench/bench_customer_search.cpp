// The customer search of the touch controls over 50,000 customers (half of
// them with an address in a city): a rare text that one customer holds, and
// "a", which nearly all of them hold, so the whole result comes back with
// its descriptions. Runs on SQLite always, and on MariaDB when
// SUITE_MARIADB_HOST (with _PORT, _USER, _PASSWORD) names a server.
// SUITE_BENCH_SCALE scales the customer count. A failed step is reported as
// an error and makes the program end with 1.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/mesa/CustomerSearch.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

bool g_failed = false;

// Fills `cnn` with `customers` customers; "" when done, the engine's error
// otherwise.
QString fillCustomers(db::Connection& cnn, int customers)
{
    const QList<QVariantList> places = {{1, QStringLiteral("MX"), QStringLiteral("México")}};
    if (!cnn.InsertRows(QStringLiteral("Pais"), {"Sys_PK", "Codigo", "Nombre"}, places)
        || !cnn.InsertRows(QStringLiteral("EdoProv"), {"Sys_PK", "Codigo", "IPais", "Nombre"},
                           {{1, QStringLiteral("JAL"), 1, QStringLiteral("Jalisco")}})
        || !cnn.InsertRows(QStringLiteral("Ciudad"), {"Sys_PK", "Codigo", "Estado", "Nombre"},
                           {{1, QStringLiteral("GDL"), 1, QStringLiteral("Guadalajara")}}))
        return cnn.lastErrorText();
    QList<QVariantList> addresses;
    QList<QVariantList> rows;
    for (int i = 1; i <= customers; ++i) {
        const bool withAddress = i % 2 == 0;
        if (withAddress)
            addresses << QVariantList{i, QStringLiteral("Calle %1|%2").arg(i % 300).arg(i),
                                      QStringLiteral("Colonia %1").arg(i % 90), QStringLiteral("44%1").arg(i % 1000),
                                      QStringLiteral("33%1").arg(10000000 + i), 1};
        const QString name = i == customers / 2 ? QStringLiteral("Zoquiapan Rarísimo")
                                                : QStringLiteral("Cliente número %1 de la lista").arg(i);
        rows << QVariantList{i, QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')), name,
                             QStringLiteral("55%1").arg(20000000 + i), withAddress ? QVariant(i) : QVariant()};
    }
    if (!cnn.InsertRows(QStringLiteral("Domicilio"), {"Sys_PK", "Direccion", "Colonia", "CodPos", "Telefonos", "ICiudad"},
                        addresses)
        || !cnn.InsertRows(QStringLiteral("Cliente"), {"Sys_PK", "Codigo", "Nombre", "Telefonos", "Domicilio1"}, rows))
        return cnn.lastErrorText();
    return {};
}

void SearchCustomers(benchmark::State& state, db::Engine engine, QString text, bool rare)
{
    const int customers = static_cast<int>(bench::scaled(50000));
    bench::ScratchDatabase database;
    QString error = database.open(engine, QStringLiteral("bcust"));
    if (error.isEmpty())
        error = fillCustomers(database.cnn(), customers);
    if (!error.isEmpty()) {
        g_failed = true;
        return state.SkipWithError(error.toStdString().c_str());
    }
    qint64 found = 0;
    for (auto _ : state) {
        const auto matches = fingerkit::mesa::findCustomers(&database.cnn(), text);
        if (!matches || matches->isEmpty() || (rare && matches->size() != 1)) {
            g_failed = true;
            return state.SkipWithError("the search did not find what it should");
        }
        found = matches->size();
        benchmark::DoNotOptimize(matches->constFirst().description.size());
    }
    state.counters["rows"] = static_cast<double>(found);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    for (const auto& [name, engine] : engines) {
        benchmark::RegisterBenchmark((std::string("SearchCustomers/rare/") + name).c_str(), SearchCustomers, engine,
                                     QStringLiteral("Rarísimo"), true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("SearchCustomers/a/") + name).c_str(), SearchCustomers, engine,
                                     QStringLiteral("a"), false)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
