// Charging a delivery person's sales together ("Cobrar todo", marked
// delivered): 50 sent sales of 3 recipe lines each charged by the delivery
// batch in one transaction (for each sale the status read, the lock, the
// claim, the cut link, production, the stock exits, the cash movement, the
// sale paid, the lock released and the batch's own update), against the bare
// writes of the same rows in one transaction (goal: at most 3 times). The
// dishes are kept in stock, so each line is produced from its recipe; the
// bare writes are the rows the batch left, written the fastest honest way
// (bench::writeBare: rows of one table together, each stock moved once).
// Both engines (MariaDB when SUITE_MARIADB_HOST names
// a server); SUITE_BENCH_SCALE multiplies the rounds. Fails only when a step
// fails.

#include "bench/BenchCashier.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"
#include "pos/tillfront/DeliveryBatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Sales = 50;
constexpr int Lines = 3;
constexpr qint64 Person = 1;
constexpr double Goal = 3.0;

using bench::check;

struct World
{
    explicit World(db::Engine engine) : restaurant(engine)
    {
        QString error;
        if (!restaurant.open(&error))
            throw bench::Failure(error);
        db::Connection& cnn = restaurant.cnn();
        check(cnn.Execute(QStringLiteral("UPDATE Existencias SET Existencia = 100000000")), cnn, "stock");
        bench::stockTheDishes(cnn);
        check(cnn.Execute(QStringLiteral("INSERT INTO Repartidor (Sys_PK, Codigo, Nombre) VALUES (1, 'R1', 'Pedro')")),
              cnn, "delivery person");
        // The batch asks for no right: a cashier without any charges it.
        cashier.setUp(cnn, {});
    }

    // Sales out with the delivery person, each with its order.
    QList<tillfront::delivery::BatchSale> sentSales(int count)
    {
        db::Connection& cnn = restaurant.cnn();
        rulecore::cActions& rules = *logic.TlvnBLogic();
        QList<tillfront::delivery::BatchSale> sales;
        db::Transaction tx(cnn);
        for (int s = 0; s < count; ++s) {
            const QString reference = QStringLiteral("D%1").arg(++made);
            check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, StatusAdministrativo, "
                                             "IRepartidor, IDivisa, ICConsumo, ICliente, Referencia) "
                                             "VALUES (?, 6, ?, 5, ?, 1, 1, 1, ?)"),
                              {guids.GetGUID(), QDateTime::currentDateTime(), Person, reference}),
                  cnn, "sale");
            const qint64 sale = cnn.lastInsertId();
            if (!rules.CrearOrdenProduccion(items, sale, 2, 1, 1) || !rules.ActualizaVentaDeOrdenesProd(sale, 1))
                throw bench::Failure(QStringLiteral("order: ") + rules.LastErrDescrip);
            sales.append({sale, reference});
        }
        check(tx.commit(), cnn, "commit sales");
        return sales;
    }

    void chargeBatch(const QList<tillfront::delivery::BatchSale>& sales)
    {
        const tillfront::delivery::BatchResult result = tillfront::delivery::chargeBatch(logic, sales, true);
        if (result.kind != tillfront::delivery::BatchResult::Charged)
            throw bench::Failure(QStringLiteral("batch: ") + result.message);
    }

    // The same rows for each sale, the fastest honest way, in one transaction.
    void bare(const QList<tillfront::delivery::BatchSale>& sales, const QList<bench::ChargeWrites>& writes)
    {
        db::Connection& cnn = restaurant.cnn();
        const qint64 cut = cash.currentCutKey();
        db::Transaction tx(cnn);
        check(tx.ok(), cnn, "begin");
        for (qsizetype i = 0; i < sales.size(); ++i) {
            const tillfront::delivery::BatchSale& sale = sales[i];
            const QDateTime now = QDateTime::currentDateTime();
            qint64 matched = 0;
            check(cnn.scalar(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale.key})
                      .has_value(),
                  cnn, "status");
            check(cnn.Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'bench' WHERE Sys_PK = ? AND "
                                             "StatusAdministrativo IN (1, 2, 4, 5) AND Sys_Info IS NULL"),
                              {sale.key}, &matched)
                      && matched == 1,
                  cnn, "lock");
            check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = StatusFinanciero WHERE Sys_PK = ? "
                                             "AND StatusFinanciero = 0"),
                              {sale.key}, &matched)
                      && matched == 1,
                  cnn, "claim");
            check(cnn.Execute(QStringLiteral("UPDATE Venta SET ICaja = 1, ICorte = ? WHERE Sys_PK = ?"), {cut, sale.key}),
                  cnn, "cut link");
            bench::writeBare(cnn, guids, sale.key, writes[i]);
            check(cnn.Execute(QStringLiteral("INSERT INTO MovCaja (Sys_GUID, TipoDocumento, Fecha, Hora, Referencia, "
                                             "Notas, IDivisa, ICategoria, ICorte, Efectivo) "
                                             "VALUES (?, 6, ?, ?, ?, ?, 1, 1, ?, ?)"),
                              {guids.GetGUID(), now, now, sale.reference,
                               QStringLiteral("Cobro de venta con referencia ") + sale.reference, cut,
                               QVariant::fromValue(Currency::fromUnits(255))}),
                  cnn, "cash movement");
            const qint64 movement = cnn.lastInsertId();
            check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusEntrega = 3, StatusFacturacion = 1, "
                                             "StatusFinanciero = 2, FormaPago = 1, IMovCaja = ?, ICorte = ?, ICaja = 1 "
                                             "WHERE Sys_PK = ?"),
                              {movement, cut, sale.key}),
                  cnn, "sale paid");
            check(cnn.Execute(QStringLiteral("UPDATE Venta SET Sys_Info = NULL WHERE Sys_PK = ?"), {sale.key}), cnn,
                  "unlock");
            check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2, FormaPago = 1, "
                                             "StatusAdministrativo = 3, tlvnNota = ? WHERE Sys_PK = ?"),
                              {tillfront::delivery::batchDeliveredNote(), sale.key}),
                  cnn, "batch update");
        }
        check(tx.commit(), cnn, "commit");
    }

    bench::Restaurant restaurant;
    bench::Cashier cashier;
    cashrules::LBEfectivo& cash = cashier.cash;
    pos::cAppLogic& logic = cashier.logic;
    rulecore::eGUID guids;
    fingerkit::cItemABCol items = bench::recipeOrder(Lines);
    int made = 0;
};

void run(const char* name, db::Engine engine, int rounds)
{
    World w(engine);
    w.chargeBatch(w.sentSales(2)); // warm the statement caches
    qint64 batchNs = 0;
    qint64 bareNs = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        const QList<tillfront::delivery::BatchSale> charged = w.sentSales(Sales);
        const qint64 lastCardex = bench::lastKey(w.restaurant.cnn(), "Cardex");
        timer.start();
        w.chargeBatch(charged);
        batchNs += timer.nsecsElapsed();
        QList<qint64> keys;
        for (const tillfront::delivery::BatchSale& sale : charged)
            keys << sale.key;
        const QList<bench::ChargeWrites> writes = bench::chargeWritesOf(w.restaurant.cnn(), lastCardex, keys);
        const QList<tillfront::delivery::BatchSale> other = w.sentSales(Sales);
        timer.start();
        w.bare(other, writes);
        bareNs += timer.nsecsElapsed();
    }
    const double batchMs = batchNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    const double ratio = batchMs / bareMs;
    std::printf("%-8s %2d ventas: lote %9.2f ms; escrituras simples %9.2f ms; razón %.2f (meta <= %.0f)%s\n", name,
                Sales, batchMs, bareMs, ratio, Goal, ratio <= Goal ? "" : "  SOBRE LA META");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    const int rounds = int(bench::scaled(5));
    std::printf("Cobro en lote de %d ventas a domicilio de %d renglones de receta, marcadas entregadas, frente a las "
                "escrituras simples de las mismas filas (media de %d rondas).\n",
                Sales, Lines, rounds);
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
