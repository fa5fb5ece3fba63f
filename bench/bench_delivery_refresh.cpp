// A refresh of the home-delivery lists (the sales in preparation and those
// out with one delivery person, read from the delivery view) with 200 active
// deliveries, on a database with 10,000 past sales and on one with 1,000,000,
// refreshed in turn. The active deliveries are read by status through an
// index, so the past sales must not slow the refresh: the goal is a ratio of
// at most 1.2. One run
// prints, per engine, both times and their ratio; a ratio above the goal is
// reported, not failed. The program exits non-zero only when a step fails
// (an SQL error, a list with the wrong number of sales).
//
// Environment:
//   SUITE_BENCH_SCALE     factor applied to the counts of past sales (default 1)
//   SUITE_MARIADB_HOST    a server to measure MariaDB on as well (with _PORT,
//                         _USER, _PASSWORD); without it only SQLite runs.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "pos/tillfront/DeliveryData.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Active = 200;
constexpr int Persons = 10;
constexpr int Refreshes = 101;
constexpr double Goal = 1.2;

using BenchError = bench::Failure;
using bench::check;

// The customers, the delivery persons and the active deliveries: half in
// preparation, half out with one of the persons.
void fill(db::Connection& cnn)
{
    db::Transaction tx(cnn);
    check(tx.ok(), cnn, "begin");
    check(cnn.Execute(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre) VALUES (2, 'C2', 'Cliente')")), cnn,
          "customer");
    for (int p = 1; p <= Persons; ++p)
        check(cnn.Execute(QStringLiteral("INSERT INTO Repartidor (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)"),
                          {p, QStringLiteral("R%1").arg(p), QStringLiteral("Repartidor %1").arg(p)}),
              cnn, "person");
    for (int s = 0; s < Active; ++s) {
        const bool sent = s % 2 == 1;
        check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Documento, Referencia, ICliente, StatusAdministrativo, "
                                         "IRepartidor, Subtotal, Impuesto1) VALUES (6, ?, 2, ?, ?, 100, 16)"),
                          {QStringLiteral("D%1").arg(s), sent ? 5 : 4, sent ? QVariant(1 + (s / 2) % Persons) : QVariant()}),
              cnn, "active delivery");
    }
    check(tx.commit(), cnn, "commit");
}

// Past sales until there are `wanted`.
void growPastSales(db::Connection& cnn, qint64 wanted)
{
    const QString error = bench::growPastSales(cnn, QStringLiteral("INSERT INTO Venta (Documento, StatusAdministrativo, ICliente, Subtotal) VALUES (6, 3, 2, 50)"),
                                               QStringLiteral("Documento, StatusAdministrativo, ICliente, Subtotal"), wanted);
    if (!error.isEmpty())
        throw BenchError(error);
}

// One refresh of both kinds of list, in milliseconds.
double refresh(db::Connection& cnn)
{
    QElapsedTimer clock;
    clock.start();
    const std::optional<QList<tillfront::delivery::SaleRow>> preparation = tillfront::delivery::loadSales(cnn, 0);
    const std::optional<QList<tillfront::delivery::SaleRow>> sent = tillfront::delivery::loadSales(cnn, 1);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    check(preparation && sent, cnn, "refresh");
    if (preparation->size() != Active / 2 || sent->size() != Active / 2 / Persons)
        throw BenchError(QStringLiteral("%1 sales in preparation and %2 out with the first person")
                             .arg(preparation->size())
                             .arg(sent->size()));
    return ms;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void run(db::Engine engine, const char* name)
{
    // Two databases, one with each count of past sales, refreshed in turn:
    // whatever slows the machine for a while slows both alike, so the ratio
    // shows what the past sales cost. The first refreshes are not timed (a
    // cold cache right after the rows are written).
    const qint64 counts[2] = {bench::scaled(10000), bench::scaled(1000000)};
    bench::ScratchDatabase databases[2];
    for (int d = 0; d < 2; ++d) {
        if (const QString error = databases[d].open(engine, QStringLiteral("bdeliv%1").arg(d)); !error.isEmpty())
            throw BenchError(error);
        fill(databases[d].cnn());
        growPastSales(databases[d].cnn(), counts[d]);
    }
    constexpr int WarmUp = 5;
    std::vector<double> times[2];
    for (int i = -WarmUp; i < Refreshes; ++i)
        for (int d = 0; d < 2; ++d) {
            const double ms = refresh(databases[d].cnn());
            if (i >= 0)
                times[d].push_back(ms);
        }
    const double before = median(times[0]);
    const double after = median(times[1]);
    const double ratio = before > 0 ? after / before : 0;
    std::printf("%-8s refresh, %lld past sales: %8.2f ms; %lld past sales: %8.2f ms; ratio %.2f (goal <= %.1f)%s\n",
                name, static_cast<long long>(counts[0]), before, static_cast<long long>(counts[1]), after, ratio, Goal,
                ratio <= Goal ? "" : "  ABOVE GOAL");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        run(db::Engine::SQLite, "SQLite");
        if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
            run(db::Engine::MariaDB, "MariaDB");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_delivery_refresh: %s\n", e.what());
        return 1;
    }
    return 0;
}
