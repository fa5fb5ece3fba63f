// Charging a sale at the counter: PaySale on a ticket of 30 recipe lines
// (the claim, the cut link, production with its explosion, the stock exits,
// the cash movement and the sale's statuses, in one transaction) against the
// bare writes of the same rows in one transaction (goal: at most 3 times).
// The dishes are kept in stock, so each line is produced: its ingredients go
// out of the raw-material warehouse and the dish comes into the finished
// one, with costs on the order's rows; the bare writes are those rows as the
// charge left them, written the fastest honest way (bench::writeBare: rows of
// one table together, each stock moved once). Then the same charge once the
// database holds 10,000 and 1,000,000 past sales, each with its line and its
// stock exit (goal: within 1.2 times the charge on the fresh database; the
// three databases are charged in turn).
// Both engines (MariaDB when SUITE_MARIADB_HOST names a server);
// SUITE_BENCH_SCALE multiplies the rounds and the past sales. Fails only when
// a step fails.

#include "bench/BenchCashier.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/gatekeep/UserManager.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Lines = 30;

using bench::check;

struct Bench
{
    explicit Bench(db::Engine engine) : restaurant(engine)
    {
        QString error;
        check(restaurant.open(&error), error);
        db::Connection& cnn = restaurant.cnn();
        // Enough of every raw material for the whole run.
        check(cnn.Execute(QStringLiteral("UPDATE Existencias SET Existencia = 100000000")), cnn.lastErrorText());
        bench::stockTheDishes(cnn);
        cashier.setUp(cnn, {QStringLiteral("QJ1-20-30-601")});
    }

    qint64 newSale()
    {
        db::Connection& cnn = restaurant.cnn();
        check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, StatusAdministrativo, IDivisa, "
                                         "ICConsumo, ICliente, Referencia) VALUES (?, 6, ?, 1, 1, 1, 1, 'BENCH')"),
                          {guids.GetGUID(), QDateTime::currentDateTime()}),
              cnn.lastErrorText());
        const qint64 sale = cnn.lastInsertId();
        db::Transaction tx(cnn);
        rulecore::cActions& rules = *logic.TlvnBLogic();
        check(rules.CrearOrdenProduccion(items, sale, 2, 1, 1) && rules.ActualizaVentaDeOrdenesProd(sale, 1),
              rules.LastErrDescrip);
        check(tx.commit(), cnn.lastErrorText());
        return sale;
    }

    void charge(qint64 sale)
    {
        const Currency total = logic.GetSaleTotal(sale);
        check(logic.PaySale(sale, total, false, QString(), QStringLiteral("R"), QDateTime::currentDateTime(), total,
                            Currency(), nullptr, true, false, nullptr, true),
              QStringLiteral("El cobro falló: ") + logic.LastErrDescrip);
    }

    // What the charge of `sale` wrote after the stock movement `lastCardex`,
    // to be written again bare.
    bench::ChargeWrites writtenBy(qint64 sale, qint64 lastCardex)
    {
        return bench::chargeWritesOf(restaurant.cnn(), lastCardex, {sale}).first();
    }

    // The same rows, the fastest honest way, in one transaction.
    void bare(qint64 sale, const bench::ChargeWrites& w)
    {
        db::Connection& cnn = restaurant.cnn();
        db::Transaction tx(cnn);
        check(tx.ok(), cnn.lastErrorText());
        qint64 matched = 0;
        check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = StatusFinanciero WHERE Sys_PK = ? AND "
                                         "StatusFinanciero = 0"),
                          {sale}, &matched)
                  && matched == 1,
              cnn.lastErrorText());
        bench::writeBare(cnn, guids, sale, w);
        check(cnn.Execute(QStringLiteral("INSERT INTO MovCaja (Sys_GUID, TipoDocumento, Fecha, Hora, Referencia, Notas, "
                                         "IDivisa, ICategoria, ICorte, Efectivo) VALUES (?, 6, ?, ?, 'R', 'n', 1, 1, ?, ?)"),
                          {guids.GetGUID(), QDateTime::currentDateTime(), QDateTime::currentDateTime(),
                           cash.currentCutKey(), QVariant::fromValue(Currency::fromUnits(100))}),
              cnn.lastErrorText());
        const qint64 movement = cnn.lastInsertId();
        check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusEntrega = 3, StatusAdministrativo = 3, "
                                         "StatusFacturacion = 1, StatusFinanciero = 2, FormaPago = 1, IMovCaja = ?, "
                                         "ICorte = ?, ICaja = 1 WHERE Sys_PK = ?"),
                          {movement, cash.currentCutKey(), sale}),
              cnn.lastErrorText());
        check(tx.commit(), cnn.lastErrorText());
    }

    // Past sales up to `count`, each paid with one line and its stock exit.
    void growHistory(qint64 count)
    {
        db::Connection& cnn = restaurant.cnn();
        const auto next = [&cnn](const char* table) { return bench::lastKey(cnn, table) + 1; };
        const int batch = 5000;
        while (past < count) {
            const qint64 n = std::min<qint64>(batch, count - past);
            const qint64 venta = next("Venta");
            const qint64 linea = next("DVenta");
            const qint64 movimiento = next("Cardex");
            QList<QVariantList> ventas, lineas, cardex, dcardex;
            const QDateTime when = QDateTime::currentDateTime().addDays(-1);
            for (qint64 i = 0; i < n; ++i) {
                ventas << QVariantList{venta + i, 6, when, 3, 2, 1, 1, 1, QStringLiteral("H-%1").arg(venta + i)};
                lineas << QVariantList{linea + i, venta + i, 19, 1.0, 0.0, 2};
                cardex << QVariantList{movimiento + i, QStringLiteral("h"), when, venta + i};
                dcardex << QVariantList{movimiento + i, 19, 1, 1.0, linea + i};
            }
            db::Transaction tx(cnn);
            check(tx.ok(), QStringLiteral("historia: ") + cnn.lastErrorText());
            check(cnn.InsertRows(QStringLiteral("Venta"),
                                 {QStringLiteral("Sys_PK"), QStringLiteral("Documento"), QStringLiteral("Fecha"),
                                  QStringLiteral("StatusAdministrativo"), QStringLiteral("StatusFinanciero"),
                                  QStringLiteral("IDivisa"), QStringLiteral("ICConsumo"), QStringLiteral("ICliente"),
                                  QStringLiteral("Referencia")},
                                 ventas)
                      && cnn.InsertRows(QStringLiteral("DVenta"),
                                        {QStringLiteral("Sys_PK"), QStringLiteral("FK_Venta_Detalle"),
                                         QStringLiteral("IProducto"), QStringLiteral("Cantidad"),
                                         QStringLiteral("XSalir"), QStringLiteral("Status")},
                                        lineas)
                      && cnn.InsertRows(QStringLiteral("Cardex"),
                                        {QStringLiteral("Sys_PK"), QStringLiteral("Descripcion"),
                                         QStringLiteral("Fecha"), QStringLiteral("IVenta")},
                                        cardex)
                      && cnn.InsertRows(QStringLiteral("DCardex"),
                                        {QStringLiteral("FK_Cardex_Movimientos"), QStringLiteral("IProducto"),
                                         QStringLiteral("IAlmacen"), QStringLiteral("Salida"),
                                         QStringLiteral("IDVenta")},
                                        dcardex),
                  QStringLiteral("historia: ") + cnn.lastErrorText());
            check(tx.commit(), QStringLiteral("historia (commit): ") + cnn.lastErrorText());
            past += n;
        }
    }

    bench::Restaurant restaurant;
    bench::Cashier cashier;
    cashrules::LBEfectivo& cash = cashier.cash;
    pos::cAppLogic& logic = cashier.logic;
    rulecore::eGUID guids;
    fingerkit::cItemABCol items = bench::recipeOrder(Lines);
    qint64 past = 0;
};

void run(const char* name, db::Engine engine, int rounds)
{
    Bench b(engine);
    b.charge(b.newSale()); // warm the statement caches

    qint64 chargeNs = 0;
    qint64 bareNs = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        const qint64 paid = b.newSale();
        const qint64 lastCardex = bench::lastKey(b.restaurant.cnn(), "Cardex");
        timer.start();
        b.charge(paid);
        chargeNs += timer.nsecsElapsed();
        const bench::ChargeWrites written = b.writtenBy(paid, lastCardex);
        const qint64 other = b.newSale();
        timer.start();
        b.bare(other, written);
        bareNs += timer.nsecsElapsed();
    }
    const double chargeMsFresh = chargeNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    std::printf("%-8s cobro %5d %10.3f %10.3f %7.2f %s\n", name, rounds, chargeMsFresh, bareMs,
                chargeMsFresh / bareMs, chargeMsFresh / bareMs <= 3.0 ? "sí" : "NO");

    // The past sales: three new databases, two of them with past sales, that
    // take a sale each in turn, so that whatever slows the machine for a
    // while slows all three alike.
    const qint64 histories[3] = {0, bench::scaled(10000), bench::scaled(1000000)};
    std::unique_ptr<Bench> databases[3];
    for (int h = 0; h < 3; ++h) {
        databases[h] = std::make_unique<Bench>(engine);
        databases[h]->growHistory(histories[h]);
        databases[h]->charge(databases[h]->newSale());
    }
    qint64 ns[3] = {};
    for (int r = 0; r < rounds; ++r)
        for (int d = 0; d < 3; ++d) {
            const qint64 sale = databases[d]->newSale();
            timer.start();
            databases[d]->charge(sale);
            ns[d] += timer.nsecsElapsed();
        }
    const double freshMs = ns[0] / 1e6 / rounds;
    for (int h = 0; h < 2; ++h) {
        const double ms = ns[h + 1] / 1e6 / rounds;
        std::printf("%-8s historia %9lld %10.3f %10.3f %7.2f %s\n", name,
                    static_cast<long long>(histories[h + 1]), ms, freshMs, ms / freshMs, ms / freshMs <= 1.2 ? "sí" : "NO");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    const int rounds = int(bench::scaled(40));
    std::printf("Cobro de una venta de %d renglones de receta (ms). cobro: PaySale frente a las escrituras simples "
                "de las mismas filas (meta <= 3); historia: el mismo cobro con ventas pasadas frente a la base "
                "nueva (meta <= 1.2).\n",
                Lines);
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
