// Sending an order to the kitchen as the business rules do it, against the
// bare insert of the same rows. An order of 20 lines to 3 production
// centres: the rules write the 3 production orders and their lines, then
// rebuild the sale's lines and totals from them, in one transaction; the
// bare side inserts the same orders, order lines and sale lines and writes
// the same totals with multi-row inserts, in one transaction. Both
// engines in one run (MariaDB when SUITE_MARIADB_HOST names a server).
// Prints the times and the ratio rules / bare (goal: at most 3); fails only
// when a step fails. SUITE_BENCH_SCALE multiplies the number of rounds.

#include "bench/BenchDatabase.h"
#include "bench/BenchOrder.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

using namespace bench::order;

void sendWithRules(db::Connection& cnn, rulecore::cActions& rules, const fingerkit::cItemABCol& items, qint64 sale)
{
    db::Transaction tx(cnn);
    check(rules.CrearOrdenProduccion(items, sale, 2, 1, 1) && rules.ActualizaVentaDeOrdenesProd(sale, 1),
          rules.LastErrDescrip);
    check(tx.commit(), cnn.lastErrorText());
}

void run(const char* name, db::Engine engine, int rounds)
{
    bench::Restaurant restaurant(engine);
    QString error;
    check(restaurant.open(&error), error);
    db::Connection& cnn = restaurant.cnn();
    check(cnn.Execute(QStringLiteral("INSERT INTO CProduccion (Sys_PK, Sys_GUID, Codigo, Descripcion) "
                                     "VALUES (3, 'BENCHCENTRO3', 'POS', 'Postres')")),
          cnn.lastErrorText());
    rulecore::cActions rules;
    rules.SetObjects(&cnn, nullptr, QStringLiteral("bench"));
    rules.DecPreMontos = 2;
    rulecore::eGUID guids;
    const std::shared_ptr<fingerkit::cItemABCol> order = lines();
    const fingerkit::cItemABCol& items = *order;

    // One round of each first, so that both start with warm statements.
    sendWithRules(cnn, rules, items, newSale(cnn, guids));
    sendBare(cnn, guids, newSale(cnn, guids));
    QList<qint64> sales;
    for (int r = 0; r < 2 * rounds; ++r)
        sales << newSale(cnn, guids);

    qint64 rulesNs = 0;
    qint64 bareNs = 0;
    QElapsedTimer timer;
    // Interleaved, so that a slow moment of the machine weighs on both.
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        sendWithRules(cnn, rules, items, sales[2 * r]);
        rulesNs += timer.nsecsElapsed();
        timer.start();
        sendBare(cnn, guids, sales[2 * r + 1]);
        bareNs += timer.nsecsElapsed();
    }
    check(restaurant.cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sales[0]})->toInt()
              == Centres,
          QStringLiteral("the rules did not write one order per centre"));
    const double rulesMs = rulesNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    std::printf("%-8s %6d %12.3f %12.3f %8.2f %s\n", name, rounds, rulesMs, bareMs, rulesMs / bareMs,
                rulesMs / bareMs <= 3.0 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    const int rounds = int(bench::scaled(200));
    std::printf("Orden de %d renglones a %d centros: reglas (órdenes, renglones, venta reconstruida) frente a la "
                "inserción directa de las mismas filas (ms por orden; meta: razón <= 3).\n",
                Lines, Centres);
    std::printf("%-8s %6s %12s %12s %8s %s\n", "motor", "vueltas", "reglas", "directo", "razón", "meta");
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
