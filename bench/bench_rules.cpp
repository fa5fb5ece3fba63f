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

constexpr int Lines = 20;
constexpr int Centres = 3;

void check(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

QVariant money(double amount)
{
    return QVariant::fromValue(Currency::fromDouble(amount));
}

// Line i: a product of the sample menu, its centre, quantity and price.
qint64 productOf(int i) { return 11 + i % 4; }
qint64 centreOf(int i) { return 1 + i % Centres; }
double quantityOf(int i) { return 1 + i % 3; }
double priceOf(int i) { return 50 + (i % 5) * 10.5; }

fingerkit::cItemABCol order()
{
    fingerkit::cItemABCol items;
    for (int i = 0; i < Lines; ++i) {
        auto item = std::make_shared<fingerkit::cItemAB>();
        item->PKProducto = qint32(productOf(i));
        item->CProduccion = qint32(centreOf(i));
        fingerkit::tImporteAB base;
        base.Cantidad = quantityOf(i);
        base.PrecioU = Currency::fromDouble(priceOf(i));
        item->setImporteBase(base);
        items.Add(item);
    }
    return items;
}

qint64 newSale(db::Connection& cnn, rulecore::eGUID& guids)
{
    check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, StatusAdministrativo, IDivisa) "
                                     "VALUES (?, 6, 1, 1)"),
                      {guids.GetGUID()}),
          cnn.lastErrorText());
    return cnn.lastInsertId();
}

void sendWithRules(db::Connection& cnn, rulecore::cActions& rules, const fingerkit::cItemABCol& items, qint64 sale)
{
    db::Transaction tx(cnn);
    check(rules.CrearOrdenProduccion(items, sale, 2, 1, 1) && rules.ActualizaVentaDeOrdenesProd(sale, 1),
          rules.LastErrDescrip);
    check(tx.commit(), cnn.lastErrorText());
}

// The same rows the fastest honest way: the orders, then the order lines in
// one multi-row insert and the sale lines (one per product and price) in
// another, the sale's totals.
void sendBare(db::Connection& cnn, rulecore::eGUID& guids, qint64 sale)
{
    db::Transaction tx(cnn);
    check(tx.ok(), cnn.lastErrorText());
    qint64 orders[Centres] = {};
    for (int c = 0; c < Centres; ++c) {
        check(cnn.Execute(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, ICProduccion, ICConsumo, IDivisa, "
                                         "Referencia, Status, Importe) VALUES (?, ?, ?, 1, 1, ?, 0, ?)"),
                          {guids.GetGUID(), sale, c + 1, guids.GetGUID(), money(100)}),
              cnn.lastErrorText());
        orders[c] = cnn.lastInsertId();
    }
    QHash<QPair<qint64, double>, double> saleLines;
    QList<QPair<qint64, double>> saleOrder;
    QList<QVariantList> orderLines;
    for (int i = 0; i < Lines; ++i) {
        orderLines << QVariantList{guids.GetGUID(), orders[centreOf(i) - 1], productOf(i), quantityOf(i),
                                   money(priceOf(i)), 1};
        const QPair<qint64, double> key{productOf(i), priceOf(i)};
        if (!saleLines.contains(key))
            saleOrder << key;
        saleLines[key] += quantityOf(i);
    }
    check(cnn.InsertRows(QStringLiteral("DOrden"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Orden_Detalle"), QStringLiteral("IProducto"),
                          QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("IDivisa")},
                         orderLines),
          cnn.lastErrorText());
    QList<QVariantList> rows;
    for (const auto& key : saleOrder)
        rows << QVariantList{guids.GetGUID(), sale, key.first, saleLines[key], money(key.second), money(1), 1,
                             saleLines[key], 0, 2};
    check(cnn.InsertRows(QStringLiteral("DVenta"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Venta_Detalle"), QStringLiteral("IProducto"),
                          QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Impuesto1"),
                          QStringLiteral("IAlmacen"), QStringLiteral("XFacturar"), QStringLiteral("XSalir"),
                          QStringLiteral("Status")},
                         rows),
          cnn.lastErrorText());
    check(cnn.Execute(QStringLiteral("UPDATE Venta SET Subtotal = ?, Impuesto1 = ? WHERE Sys_PK = ?"),
                      {money(1000), money(160), sale}),
          cnn.lastErrorText());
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
    const fingerkit::cItemABCol items = order();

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
