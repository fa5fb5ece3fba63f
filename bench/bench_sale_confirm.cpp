// Confirming a table order as the order dialog does it: the sale-logic
// operation run by name, reading the order from the dialog's control by
// name, against the business rules called directly with the same order. An
// order of 20 lines to 3 production centres. Goal: by name at most 1.3
// times the direct call. Then the kitchen printer: with a print function
// that takes 500 ms the write transaction must last no longer than with a
// fast one (goal: within 1.2 times), since orders print after the commit.
// Both engines (MariaDB when SUITE_MARIADB_HOST names a server);
// SUITE_BENCH_SCALE multiplies the rounds. Fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchOrder.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <stdexcept>

namespace {

using namespace bench::order;

struct Bench
{
    explicit Bench(db::Engine engine) : restaurant(engine)
    {
        QString error;
        check(restaurant.open(&error), error);
        db::Connection& cnn = restaurant.cnn();
        check(cnn.Execute(QStringLiteral("INSERT INTO CProduccion (Sys_PK, Sys_GUID, Codigo, Descripcion) "
                                         "VALUES (3, 'BENCHCENTRO3', 'POS', 'Postres')")),
              cnn.lastErrorText());
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn;
        logic.SetObjects(objects);
        logic.Settings.gDefaultCurrency = 1;
        logic.sale.centre = 1;
        logic.sale.warehouse = 1;
        logic.sale.printOrder = [this](qint64) {
            if (!printed)
                printed = timer.nsecsElapsed();
            if (slowPrinter)
                QThread::msleep(500);
        };
        rules().SetObjects(&cnn, nullptr, QStringLiteral("bench"));
        rules().DecPreMontos = 2;
        control.setObjectName(QStringLiteral("ctrComanda"));
        control.setParent(&form);
        control.setProperty("Mesero_SysPK", 2);
        control.setProperty("NotasGenerales", QStringLiteral("bench"));
        logic.setCurrentForm(&form);
    }
    rulecore::cActions& rules() { return *logic.TlvnBLogic(); }

    // By name, as the dialog runs it; the time until the first print is the
    // write transaction's.
    qint64 byName(qint64 sale, const std::shared_ptr<fingerkit::cItemABCol>& items)
    {
        control.setProperty("Venta_SysPK", qint32(sale));
        control.setProperty("ComandaCol", QVariant::fromValue(items));
        bool ok = false;
        printed = 0;
        timer.start();
        check(QMetaObject::invokeMethod(&logic, "SMActualizarCuentaMesa", Qt::DirectConnection,
                                        Q_RETURN_ARG(bool, ok))
                  && ok,
              logic.LastErrDescrip);
        return printed;
    }
    void direct(qint64 sale, const fingerkit::cItemABCol& items)
    {
        db::Connection& cnn = restaurant.cnn();
        db::Transaction tx(cnn);
        check(rules().CrearOrdenProduccion(items, sale, 2, 1, 1) && rules().ActualizarDetalleVenta(items, sale, 1),
              rules().LastErrDescrip);
        check(tx.commit(), cnn.lastErrorText());
    }

    bench::Restaurant restaurant;
    pos::cAppLogic logic;
    QObject form;
    QObject control;
    QElapsedTimer timer;
    qint64 printed = 0;
    bool slowPrinter = false;
};

void run(const char* name, db::Engine engine, int rounds, int slowRounds)
{
    Bench b(engine);
    rulecore::eGUID guids;
    const std::shared_ptr<fingerkit::cItemABCol> items = lines();
    b.byName(newSale(b.restaurant.cnn(), guids), items);
    b.direct(newSale(b.restaurant.cnn(), guids), *items);

    qint64 byNameNs = 0;
    qint64 directNs = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        const qint64 a = newSale(b.restaurant.cnn(), guids);
        const qint64 c = newSale(b.restaurant.cnn(), guids);
        timer.start();
        b.byName(a, items);
        byNameNs += timer.nsecsElapsed();
        timer.start();
        b.direct(c, *items);
        directNs += timer.nsecsElapsed();
    }
    const double byNameMs = byNameNs / 1e6 / rounds;
    const double directMs = directNs / 1e6 / rounds;
    std::printf("%-8s confirmar %5d %10.3f %10.3f %7.2f %s\n", name, rounds, byNameMs, directMs,
                byNameMs / directMs, byNameMs / directMs <= 1.3 ? "sí" : "NO");

    qint64 fastNs = 0;
    qint64 slowNs = 0;
    for (int r = 0; r < slowRounds; ++r) {
        b.slowPrinter = false;
        fastNs += b.byName(newSale(b.restaurant.cnn(), guids), items);
        b.slowPrinter = true;
        slowNs += b.byName(newSale(b.restaurant.cnn(), guids), items);
    }
    const double fastMs = fastNs / 1e6 / slowRounds;
    const double slowMs = slowNs / 1e6 / slowRounds;
    std::printf("%-8s impresora %5d %10.3f %10.3f %7.2f %s\n", name, slowRounds, slowMs, fastMs, slowMs / fastMs,
                slowMs / fastMs <= 1.2 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    const int rounds = int(bench::scaled(100));
    const int slowRounds = int(bench::scaled(4));
    std::printf("Orden de %d renglones a %d centros (ms). confirmar: por nombre frente a las reglas directas "
                "(meta <= 1.3); impresora: transacción con impresión de 500 ms frente a una rápida (meta <= 1.2).\n",
                Lines, Centres);
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds, slowRounds); });
}
