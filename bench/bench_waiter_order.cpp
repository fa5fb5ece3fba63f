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

std::shared_ptr<fingerkit::cItemABCol> order()
{
    auto items = std::make_shared<fingerkit::cItemABCol>();
    for (int i = 0; i < Lines; ++i) {
        auto item = std::make_shared<fingerkit::cItemAB>();
        item->PKProducto = qint32(productOf(i));
        item->CProduccion = qint32(centreOf(i));
        fingerkit::tImporteAB base;
        base.Cantidad = quantityOf(i);
        base.PrecioU = Currency::fromDouble(priceOf(i));
        item->setImporteBase(base);
        items->Add(item);
    }
    return items;
}

qint64 newSale(db::Connection& cnn, rulecore::eGUID& guids)
{
    check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, StatusAdministrativo, IDivisa, ICConsumo) "
                                     "VALUES (?, 6, 1, 1, 1)"),
                      {guids.GetGUID()}),
          cnn.lastErrorText());
    return cnn.lastInsertId();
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
    const std::shared_ptr<fingerkit::cItemABCol> items = order();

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
