// One counter sale as the counter screen makes it in order-first mode: the
// sale and its order of 5 lines written together (the sale-logic object and
// the business rules), the total read for the payment panel, then the cash
// charge with its ticket. Against the bare writes of the same rows (the
// ticket with its folio, the production orders with their lines, the sale
// lines; the cash-in and the paid sale).
// Goal: at most 3 times. Then the same sale with 10,000 and with 1,000,000
// past sales in the table: within 1.2 times the sale on the sample alone
// (the three databases take a sale each in turn).
// Both engines (MariaDB when SUITE_MARIADB_HOST names a server);
// SUITE_BENCH_SCALE multiplies the rounds and the past sales. Fails only
// when a step fails.

#include "bench/BenchAudit.h"
#include "bench/BenchCounterTill.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/eGUID.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Lines = 5;

using bench::check;

QVariant price(int i)
{
    return QVariant::fromValue(Currency::fromDouble(50 + (i % 5) * 10.5));
}

struct Bench
{
    explicit Bench(db::Engine engine) : restaurant(engine)
    {
        QString error;
        check(restaurant.open(&error), error);
        db::Connection& cnn = restaurant.cnn();
        bench::openCut(cnn, 1);
        bench::seedCounterDatabase(cnn);
        till = std::make_unique<bench::CounterTill>(cnn, 1, QStringLiteral("T"));
        check(till->users.CheckItem(QStringLiteral("QJ1-20-30-601"), true, true, QString()),
              QStringLiteral("sin derecho de cobro"));
        block = cnn.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM BlockDocumentos")).value_or(QVariant()).toLongLong();
    }

    // The counter's sale: created with its order, its total read, charged.
    void counterSale(tillfront::CounterSale::OrderLines& items) { till->sell(items); }

    // The same rows written bare, the fastest honest way: the ticket, one
    // order per centre, the order lines in one multi-row insert and the sale
    // lines in another, and the total read back.
    void bare()
    {
        db::Connection& cnn = restaurant.cnn();
        db::Transaction tx(cnn);
        check(cnn.Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Sys_GUID, Block, Folio) VALUES (?, ?, ?)"),
                          {guids.GetGUID(), block, 1000000 + ++bareSales}),
              cnn.lastErrorText());
        const qint64 folio = cnn.lastInsertId();
        check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, StatusAdministrativo, IDivisa, "
                                         "ICConsumo, ICliente, ICorte, IFolio, Referencia) VALUES (?, 6, ?, 1, 1, 1, 1, ?, ?, ?)"),
                          {guids.GetGUID(), QDateTime(QDate(2026, 12, 18), QTime(0, 0)), till->cash.currentCutKey(), folio,
                           QStringLiteral("B%1").arg(bareSales)}),
              cnn.lastErrorText());
        const qint64 sale = cnn.lastInsertId();
        qint64 orders[2] = {0, 0};
        for (int c = 0; c < 2; ++c) {
            check(cnn.Execute(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, ICProduccion, Status) VALUES (?, ?, ?, 1)"),
                              {guids.GetGUID(), sale, c + 1}),
                  cnn.lastErrorText());
            orders[c] = cnn.lastInsertId();
        }
        QList<QVariantList> orderLines;
        QList<QVariantList> saleLines;
        for (int i = 0; i < Lines; ++i) {
            orderLines << QVariantList{guids.GetGUID(), orders[i % 2], 11 + i % 4, 1 + i % 3, price(i)};
            saleLines << QVariantList{guids.GetGUID(), sale, 11 + i % 4, 1, 1 + i % 3, price(i)};
        }
        check(cnn.InsertRows(QStringLiteral("DOrden"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Orden_Detalle"), QStringLiteral("IProducto"),
                              QStringLiteral("Cantidad"), QStringLiteral("Precio")},
                             orderLines),
              cnn.lastErrorText());
        check(cnn.InsertRows(QStringLiteral("DVenta"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Venta_Detalle"), QStringLiteral("IProducto"),
                              QStringLiteral("IAlmacen"), QStringLiteral("Cantidad"), QStringLiteral("Precio")},
                             saleLines),
              cnn.lastErrorText());
        check(cnn.Execute(QStringLiteral("UPDATE Venta SET Subtotal = ? WHERE Sys_PK = ?"), {QVariant::fromValue(Currency::fromUnits(400)), sale}),
              cnn.lastErrorText());
        check(tx.commit(), cnn.lastErrorText());
        check(till->logic.SaleTotalRaw(sale).has_value(), QStringLiteral("sin total"));
        // The cash charge: the cash-in and the sale marked paid and processed.
        db::Transaction pay(cnn);
        check(cnn.Execute(QStringLiteral("INSERT INTO MovCaja (Sys_GUID, TipoDocumento, Fecha, Referencia, Notas, IDivisa, "
                                         "ICorte, Efectivo, Ingreso) VALUES (?, 6, ?, ?, 'Cobro', 1, ?, ?, 1)"),
                          {guids.GetGUID(), QDateTime(QDate(2026, 12, 18), QTime(14, 0)),
                           QStringLiteral("B%1").arg(bareSales), till->cash.currentCutKey(),
                           QVariant::fromValue(Currency::fromUnits(400))}),
              cnn.lastErrorText());
        const qint64 movement = cnn.lastInsertId();
        check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2, StatusAdministrativo = 3, "
                                         "StatusEntrega = 3, IMovCaja = ?, ICaja = 1 WHERE Sys_PK = ?"),
                          {movement, sale}),
              cnn.lastErrorText());
        check(pay.commit(), cnn.lastErrorText());
        ++printed;
    }

    // Past sales, closed and paid, in batches of one transaction each.
    void addPastSales(qint64 count)
    {
        db::Connection& cnn = restaurant.cnn();
        constexpr int Batch = 500;
        for (qint64 done = 0; done < count;) {
            const int n = int(std::min<qint64>(Batch, count - done));
            QString sql = QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, StatusAdministrativo, "
                                         "StatusFinanciero, IDivisa, ICConsumo, ICliente, Subtotal, Referencia) VALUES ");
            QVariantList values;
            for (int i = 0; i < n; ++i) {
                sql += i ? QStringLiteral(", (?, 6, ?, 3, 2, 1, 1, 1, 100, ?)") : QStringLiteral("(?, 6, ?, 3, 2, 1, 1, 1, 100, ?)");
                values << guids.GetGUID() << QDateTime(QDate(2025, 1, 1).addDays((done + i) % 700), QTime(13, 0))
                       << QStringLiteral("P%1").arg(done + i);
            }
            db::Transaction tx(cnn);
            check(cnn.Execute(sql, values), cnn.lastErrorText());
            check(tx.commit(), cnn.lastErrorText());
            done += n;
        }
    }

    bench::Restaurant restaurant;
    std::unique_ptr<bench::CounterTill> till;
    rulecore::eGUID guids;
    qint64 block = 0;
    int bareSales = 0;
    qint64 printed = 0;
};

void run(const char* name, db::Engine engine, int rounds)
{
    Bench b(engine);
    tillfront::CounterSale::OrderLines items = bench::counterOrder(Lines);
    b.counterSale(items);
    b.bare();

    qint64 counterNs = 0;
    qint64 bareNs = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        b.counterSale(items);
        counterNs += timer.nsecsElapsed();
        timer.start();
        b.bare();
        bareNs += timer.nsecsElapsed();
    }
    const double counterMs = counterNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    std::printf("%-8s venta %9s %5d %10.3f %10.3f %7.2f %s\n", name, "-", rounds, counterMs, bareMs,
                counterMs / bareMs, counterMs / bareMs <= 3.0 ? "sí" : "NO");

    // The past sales: three new databases, two of them with past sales, that
    // take a sale each in turn, so that whatever slows the machine for a
    // while slows all three alike.
    const qint64 counts[3] = {0, bench::scaled(10000), bench::scaled(1000000)};
    std::unique_ptr<Bench> databases[3];
    for (int p = 0; p < 3; ++p) {
        databases[p] = std::make_unique<Bench>(engine);
        databases[p]->addPastSales(counts[p]);
        databases[p]->counterSale(items);
    }
    qint64 ns[3] = {};
    for (int r = 0; r < rounds; ++r)
        for (int d = 0; d < 3; ++d) {
            timer.start();
            databases[d]->counterSale(items);
            ns[d] += timer.nsecsElapsed();
        }
    const double base = ns[0] / 1e6 / rounds;
    for (int p = 0; p < 2; ++p) {
        const double ms = ns[p + 1] / 1e6 / rounds;
        std::printf("%-8s pasadas %7lld %5d %10.3f %10.3f %7.2f %s\n", name,
                    static_cast<long long>(counts[p + 1]), rounds, ms, base, ms / base, ms / base <= 1.2 ? "sí" : "NO");
    }
}

// The audit of the bare side (ctest runs it): after a sale of each, one
// more of each measured, rows per table and statements.
bool audit(const char* name, db::Engine engine)
{
    Bench b(engine);
    tillfront::CounterSale::OrderLines items = bench::counterOrder(Lines);
    b.counterSale(items);
    b.bare();
    db::Connection& cnn = b.restaurant.cnn();
    const bench::SideWork product = bench::measureSide(cnn, [&] { b.counterSale(items); });
    const bench::SideWork bare = bench::measureSide(cnn, [&] { b.bare(); });
    return bench::auditSides(name, product, bare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    if (QCoreApplication::arguments().contains(QStringLiteral("--audit")))
        return bench::runAudit(audit);
    const int rounds = int(bench::scaled(100));
    std::printf("Venta de mostrador con orden de %d renglones, total y cobro en efectivo con ticket (ms por venta). venta: frente a "
                "las escrituras directas (meta <= 3); pasadas: con ventas anteriores frente a la base sola "
                "(meta <= 1.2).\n",
                Lines);
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
