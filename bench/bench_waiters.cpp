// Identifying a waiter at the waiter terminal, with 10, 100 and 1,000
// waiters, each with his identification row (password and identification
// text, both as the waiter-password transform keeps them):
// - the number pad's look-up of a typed text, which reads the database at
//   every "Entrar": one indexed query of the transformed text, so its time
//   stays flat (goal: 1,000 waiters at most 1.5 times 10);
// - the fingerprint reader's text searched among the list's rows, which
//   transforms each waiter's code and password in turn (goals: 100 waiters
//   under 0.5 s, 1,000 waiters within 12 times 100). The text searched is
//   the last waiter's, the longest search.
// A report: it prints the times and whether each goal holds; it fails only
// when a step fails or a look-up finds the wrong waiter. Both engines
// (MariaDB when SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE
// multiplies the number of look-ups, never the number of waiters.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "pos/floorpad/waiters/WaiterLookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Rounds = 7;
constexpr int Sizes[] = {10, 100, 1000};

QString padText(int i) { return QStringLiteral("%1").arg(700000 + i); }
QString code(int i) { return QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')); }

// Waiters 1..n (named so that the list's order is their number's).
void addWaiters(db::Connection& cnn, const gatekeep::WaiterKey& key, int from, int to)
{
    db::Transaction tx(cnn);
    bench::check(tx.ok(), cnn, "transacción");
    for (int i = from; i <= to; ++i) {
        bench::check(cnn.Execute(QStringLiteral("INSERT INTO Agente (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)"),
                                 {i, code(i), QStringLiteral("Mesero %1").arg(i, 4, 10, QLatin1Char('0'))}),
                     cnn, "mesero");
        bench::check(cnn.Execute(QStringLiteral("INSERT INTO tlvnPWDAgente (FKAgente, PWD, Cadena) VALUES (?, ?, ?)"),
                                 {i, key.transform(QStringLiteral("clave%1").arg(i)), key.transform(padText(i))}),
                     cnn, "identificación");
    }
    bench::check(tx.commit(), cnn, "commit");
}

// Microseconds per call of `calls` calls.
double timed(qint64 calls, const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    for (qint64 c = 0; c < calls; ++c)
        work();
    return static_cast<double>(clock.nsecsElapsed()) / 1000.0 / static_cast<double>(calls);
}

void goal(const char* what, bool met)
{
    std::printf("  objetivo %-58s %s\n", what, met ? "cumplido" : "NO CUMPLIDO");
}

// One database of each size, with what its two look-ups need.
struct Size
{
    int waiters = 0;
    bench::ScratchDatabase scratch;
    std::optional<gatekeep::WaiterKey> key;
    QList<QVariantList> rows;
    QString reader; // the last waiter's reader text
    double pad = 0;
    double print = 0;
};

void prepare(Size& size, db::Engine engine)
{
    const QString error = size.scratch.open(engine, QStringLiteral("banco_meseros"));
    if (!error.isEmpty())
        throw bench::Failure(QStringLiteral("base de datos: ") + error);
    db::Connection& cnn = size.scratch.cnn();
    QString why;
    if (!gatekeep::installWaiterKey(cnn, &why) || !(size.key = gatekeep::WaiterKey::read(cnn, &why)))
        throw bench::Failure(why);
    addWaiters(cnn, *size.key, 1, size.waiters);
    std::optional<db::Recordset> rs = floorpad::openWaiterRows(cnn);
    bench::check(rs.has_value(), cnn, "lista de meseros");
    size.rows = rs->GetRows();
    const QVariantList& last = size.rows.constLast();
    size.reader = size.key->transform(last.at(floorpad::ColCode).toString() + last.at(floorpad::ColPassword).toString());
}

void measure(Size& size, bool first)
{
    db::Connection& cnn = size.scratch.cnn();
    const gatekeep::WaiterKey& key = *size.key;
    const int wanted = size.waiters / 2 + 1;
    const double pad = timed(bench::scaled(3000), [&] {
        const floorpad::NumberPadOutcome found = floorpad::findByNumberPad(cnn, key, padText(wanted));
        if (found.kind != floorpad::NumberPadOutcome::Found || found.waiter != wanted)
            throw bench::Failure(QStringLiteral("el teclado numérico no encontró al mesero %1").arg(wanted));
    });
    // About the same work for each size: 50,000 rows searched a round.
    const double print = timed(bench::scaled(std::max(20, 50000 / size.waiters)), [&] {
                             if (floorpad::findByFingerprint(key, size.rows, size.reader) != size.rows.size() - 1)
                                 throw bench::Failure(QStringLiteral("el lector no encontró al último mesero"));
                         })
                         / 1000.0;
    size.pad = first ? pad : std::min(size.pad, pad);
    size.print = first ? print : std::min(size.print, print);
}

void run(const char* title, db::Engine engine)
{
    Size sizes[3];
    for (int s = 0; s < 3; ++s) {
        sizes[s].waiters = Sizes[s];
        prepare(sizes[s], engine);
    }
    // The sizes take turns in every round, so that a busy moment of the
    // machine weighs on all of them alike.
    for (int r = 0; r < Rounds; ++r)
        for (Size& size : sizes)
            measure(size, r == 0);

    std::printf("\n== %s (la mejor de %d rondas)\n", title, Rounds);
    std::printf("  %-10s %22s %26s\n", "meseros", "teclado numérico (µs)", "lector de huella (ms)");
    for (const Size& size : sizes)
        std::printf("  %-10d %22.1f %26.3f\n", size.waiters, size.pad, size.print);
    goal("teclado: 1,000 meseros a lo más 1.5 veces 10", sizes[2].pad <= 1.5 * sizes[0].pad);
    goal("lector: 100 meseros en menos de 0.5 s", sizes[1].print < 500.0);
    goal("lector: 1,000 meseros a lo más 12 veces 100", sizes[2].print <= 12.0 * sizes[1].print);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::printf("Identificación de meseros: búsqueda del teclado numérico y del lector de huella.\n");
    return bench::runOnEngines([](const char* title, db::Engine engine) { run(title, engine); });
}
