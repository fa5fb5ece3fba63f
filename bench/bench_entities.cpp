// Entities over many rows: 10,000 cities read from one recordset into city
// objects, and 1,000 new cities saved in one transaction. On SQLite always,
// and on MariaDB when SUITE_MARIADB_HOST (with _PORT, _USER, _PASSWORD)
// names a server. SUITE_BENCH_SCALE multiplies the row counts.

#include "bench/BenchDatabase.h"
#include "framework/entities/Geography.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/schema/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Multiplies a row count by SUITE_BENCH_SCALE. A variable that is unset, not a number, zero or
// negative leaves the count as it is. The product is truncated but never falls below 1: a scale of
// 0.5 turns 10000 into 5000, and 0.0001 turns 1000 into 0.1, then 0, then 1.
int scaled(int count)
{
    bool ok = false;
    const double scale = qEnvironmentVariable("SUITE_BENCH_SCALE").toDouble(&ok);
    return ok && scale > 0 ? qMax(1, static_cast<int>(count * scale)) : count;
}

// A fresh database with the suite's schema, one country and one state, and
// `cities` cities of that state.
class BenchDatabase
{
public:
    explicit BenchDatabase(db::Engine engine) : m_engine(engine) {}
    ~BenchDatabase()
    {
        // The benchmark's own connection goes first, so that it is no longer open on the database
        // about to be dropped.
        m_cnn.reset();
        if (!m_database.isEmpty()) {
            db::Connection server;
            if (server.Open(bench::mariaDbServer()))
                server.Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_database));
        }
    }

    // Must succeed before cnn() is used. On failure it returns false with the engine's message in
    // `error`.
    bool open(int cities, QString* error)
    {
        db::ConnectionInfo info;
        if (m_engine == db::Engine::SQLite) {
            info.file = m_dir.filePath(QStringLiteral("bench.db"));
        } else {
            info = bench::mariaDbServer();
            // "b_" and 20 hex digits of a new UUID, 22 characters in all, so that runs sharing a
            // server don't collide.
            m_database = QStringLiteral("b_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(20));
            db::Connection server;
            if (!server.Open(info)
                || !server.Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                                       .arg(m_database))) {
                *error = server.lastErrorText();
                // An empty name tells the destructor that there is nothing to drop.
                m_database.clear();
                return false;
            }
            // Set after the CREATE, because the first connection has to reach the server before
            // this database exists.
            info.database = m_database;
        }
        m_cnn = std::make_unique<db::Connection>();
        if (!m_cnn->Open(info) || !schema::Schema::suite().create(*m_cnn)) {
            *error = m_cnn->lastErrorText();
            return false;
        }
        // One transaction around all the seed rows spares a commit per city.
        db::Transaction tx(*m_cnn);
        // The keys written as 1 here and in the cities rely on the tables being new: the first
        // country and the first state get key 1. The chain stops at the first failed statement.
        bool ok = tx.ok()
                  && m_cnn->Execute(QStringLiteral("INSERT INTO Pais (Codigo, Nombre, Sys_GUID) VALUES (?, ?, ?)"),
                                    {QStringLiteral("MX"), QStringLiteral("México"), guid()})
                  && m_cnn->Execute(QStringLiteral("INSERT INTO EdoProv (Codigo, IPais, Nombre, Sys_GUID) VALUES (?, ?, ?, ?)"),
                                    {QStringLiteral("JAL"), 1, QStringLiteral("Jalisco"), guid()});
        for (int i = 0; ok && i < cities; ++i)
            ok = m_cnn->Execute(
                QStringLiteral("INSERT INTO Ciudad (Codigo, CodigoTel, Estado, Nombre, Sys_GUID) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("C%1").arg(i), QStringLiteral("33"), 1, QStringLiteral("Ciudad %1").arg(i), guid()});
        if (!ok || !tx.commit()) {
            *error = m_cnn->lastErrorText();
            return false;
        }
        return true;
    }

    db::Connection& cnn() { return *m_cnn; }

private:
    static QString guid() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

    db::Engine m_engine;
    QTemporaryDir m_dir;
    // Stays empty on SQLite, whose file lives in m_dir and goes with it.
    QString m_database;
    std::unique_ptr<db::Connection> m_cnn;
};

// The database and the recordset are prepared before the timed loop, and each iteration rewinds
// the same recordset. The time is therefore that of walking the rows and filling objects, without
// the query.
void LoadCitiesFromRecordset(benchmark::State& state, db::Engine engine)
{
    const int rows = scaled(10000);
    BenchDatabase database(engine);
    QString error;
    if (!database.open(rows, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    auto rs = database.cnn().OpenRecordset(QStringLiteral("SELECT * FROM Ciudad ORDER BY Sys_PK"));
    if (!rs || rs->RecordCount() != rows) {
        state.SkipWithError("the cities could not be read");
        return;
    }
    for (auto _ : state) {
        qint64 loaded = 0;
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
            // A new object per row, so its construction and destruction count in the time.
            clientbase::Ciudad city;
            if (city.LoadFromADORecorset(0, *rs, QString(), &database.cnn()))
                ++loaded;
            // Keeps the compiler from discarding the name that was read.
            benchmark::DoNotOptimize(city.Nombre());
        }
        if (loaded != rows) {
            state.SkipWithError("a row was not loaded");
            return;
        }
    }
    // Lets the library report cities per second: 20 iterations of 10000 rows count as 200000
    // items.
    state.SetItemsProcessed(state.iterations() * rows);
}

// Starts with no cities. Each iteration times the whole round: beginning the transaction, building
// and saving every city, and the commit.
void SaveNewCitiesInOneTransaction(benchmark::State& state, db::Engine engine)
{
    const int rows = scaled(1000);
    BenchDatabase database(engine);
    QString error;
    if (!database.open(0, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    db::Connection& cnn = database.cnn();
    int round = 0;
    for (auto _ : state) {
        // Committed cities stay in the table between iterations, so the round goes into the name:
        // city 5 of round 2 is "Nueva 2-5", while its code "N5" is the same in each round.
        ++round;
        db::Transaction tx(cnn);
        bool ok = tx.ok();
        for (int i = 0; ok && i < rows; ++i) {
            clientbase::Ciudad city;
            city.setADOCnn(&cnn);
            city.AddNew();
            city.setCodigo(QStringLiteral("N%1").arg(i));
            city.setNombre(QStringLiteral("Nueva %1-%2").arg(round).arg(i));
            // Key 1 is the state that open() inserted.
            city.Estado()->setKeyValue(1);
            ok = city.Update();
        }
        if (!ok || !tx.commit()) {
            state.SkipWithError(cnn.lastErrorText().toStdString().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argc and argv, and has to run before the benchmarks do.
    benchmark::Initialize(&argc, argv);
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    for (const auto& [name, engine] : engines) {
        // The engine is passed on as the function's second argument, and its name ends the
        // benchmark's name, so a filter can pick one engine.
        benchmark::RegisterBenchmark((std::string("LoadCitiesFromRecordset/") + name).c_str(), LoadCitiesFromRecordset,
                                     engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("SaveNewCitiesInOneTransaction/") + name).c_str(),
                                     SaveNewCitiesInOneTransaction, engine)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
