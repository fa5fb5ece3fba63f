// Confirming an order at the waiter terminal: the terminal's sale logic run
// by name, as the order dialog runs it (the order read from the dialog's
// control, one transaction, the account shown again), against the same
// rows written the fastest honest way (the orders, then the order lines
// and the sale lines in one multi-row insert each, the sale's totals). An
// order of 20 lines to 3 production centres. Goal: by name at most 3 times
// the bare inserts. Both engines (MariaDB when SUITE_MARIADB_HOST names a
// server); SUITE_BENCH_SCALE multiplies the rounds. Fails only when a step
// fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchOrder.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"
#include "pos/floorpad/FloorSaleLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <cstdio>
#include <stdexcept>

namespace {

using namespace bench::order;

struct Terminal
{
    explicit Terminal(db::Connection& cnn)
    {
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn;
        logic.SetObjects(objects);
        logic.Settings.gDefaultCurrency = 1;
        logic.sale.centre = 1;
        logic.sale.warehouse = 1;
        logic.TlvnBLogic()->SetObjects(&cnn, nullptr, QStringLiteral("bench"));
        logic.TlvnBLogic()->DecPreMontos = 2;
        control.setObjectName(QStringLiteral("ctrComanda"));
        control.setParent(&form);
        control.setProperty("Mesero_SysPK", 2);
        control.setProperty("NotasGenerales", QStringLiteral("bench"));
        logic.setCurrentForm(&form);
    }
    void confirm(qint64 sale, const std::shared_ptr<fingerkit::cItemABCol>& items)
    {
        control.setProperty("Venta_SysPK", qint32(sale));
        control.setProperty("ComandaCol", QVariant::fromValue(items));
        bool ok = false;
        check(QMetaObject::invokeMethod(&logic, "SMActualizarCuentaMesa", Qt::DirectConnection,
                                        Q_RETURN_ARG(bool, ok))
                  && ok,
              logic.LastErrDescrip);
    }

    floorpad::FloorSaleLogic logic;
    QObject form;
    QObject control;
};

void run(const char* name, db::Engine engine, int rounds)
{
    bench::Restaurant restaurant(engine);
    QString error;
    check(restaurant.open(&error), error);
    db::Connection& cnn = restaurant.cnn();
    check(cnn.Execute(QStringLiteral("INSERT INTO CProduccion (Sys_PK, Sys_GUID, Codigo, Descripcion) "
                                     "VALUES (3, 'BENCHCENTRO3', 'POS', 'Postres')")),
          cnn.lastErrorText());
    Terminal terminal(cnn);
    rulecore::eGUID guids;
    const std::shared_ptr<fingerkit::cItemABCol> items = lines();

    // One round of each first, so that both start with warm statements.
    terminal.confirm(newSale(cnn, guids), items);
    sendBare(cnn, guids, newSale(cnn, guids));
    qint64 byNameNs = 0;
    qint64 bareNs = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        const qint64 a = newSale(cnn, guids);
        const qint64 b = newSale(cnn, guids);
        timer.start();
        terminal.confirm(a, items);
        byNameNs += timer.nsecsElapsed();
        timer.start();
        sendBare(cnn, guids, b);
        bareNs += timer.nsecsElapsed();
    }
    const double byNameMs = byNameNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    std::printf("%-8s %5d %10.3f %10.3f %7.2f %s\n", name, rounds, byNameMs, bareMs, byNameMs / bareMs,
                byNameMs / bareMs <= 3.0 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    const int rounds = int(bench::scaled(100));
    std::printf("Comanda de %d renglones a %d centros en la terminal de meseros (ms): por nombre frente a las "
                "inserciones directas de las mismas filas (meta <= 3).\n",
                Lines, Centres);
    std::printf("motor    rondas  por nombre  directas  razón  meta\n");
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
