// Loading the courtesy dialog for a big table account: an account of 50
// production orders of 10 dish lines, listed by dlgCortesia::LoadData (the
// orders, then each order's lines, then the sale's other articles) against
// one query that reads the same rows. Goal: at most 2 times. Both engines
// (MariaDB when SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE
// multiplies the rounds. A report: it fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/dlgCortesia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Both sides must return Orders * LinesPerOrder rows, 50 * 10 = 500; run throws when either count
// differs.
constexpr int Orders = 50;
constexpr int LinesPerOrder = 10;

// The restaurant's database and the sale logic that works on it. account() writes the one sale
// that both the dialog and bareRead then read, so the two sides see the same rows.
struct Bench
{
    explicit Bench(db::Engine engine) : restaurant(engine)
    {
        QString error;
        if (!restaurant.open(&error))
            throw bench::Failure(error);
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &restaurant.cnn();
        logic.SetObjects(objects);
        logic.Settings.gMoneyDecimals = 2;
        logic.Settings.gMoneyFormat = QStringLiteral("$#,##0.00");
        logic.sale.centre = 1;
        logic.sale.warehouse = 1;
        logic.TlvnBLogic()->SetObjects(&restaurant.cnn(), nullptr, QStringLiteral("bench"));
        logic.TlvnBLogic()->DecPreMontos = 2;
    }

    db::Connection& cnn() { return restaurant.cnn(); }

    // Puts a new GUID before the caller's values, so the statement must have Sys_GUID as its first
    // placeholder; an empty list is right when the GUID is the only one. Returns the new key,
    // which the next level down stores as its parent.
    qint64 insert(const QString& sql, QVariantList values)
    {
        values.prepend(vb::NewGuidText());
        bench::check(cnn().Execute(sql, values), cnn(), "insert");
        return cnn().lastInsertId();
    }

    // A new open account of dishes, some of them already discounted.
    qint64 account()
    {
        // Only products of class 2, because the order half of bareRead keeps no others; a line of
        // another class would leave the count short of 500.
        std::optional<db::Recordset> dishes =
            cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK FROM Producto WHERE IClase = 2 ORDER BY Sys_PK"));
        // Without a dish the l % products.size() below would divide by zero.
        bench::check(dishes && dishes->hasRow(), cnn(), "dishes");
        QList<qint64> products;
        for (; !dishes->eof(); dishes->MoveNext())
            products << dishes->field(0).asLong();
        db::Transaction tx(cnn());
        const qint64 sale = insert(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, StatusAdministrativo, "
                                                  "IDivisa, ICConsumo, tlvnMesa) VALUES (?, 6, 1, 1, 1, 'B')"),
                                   {});
        for (int o = 0; o < Orders; ++o) {
            const qint64 order = insert(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, ICProduccion, ICConsumo, "
                                                       "IDivisa, Referencia) VALUES (?, ?, 1, 1, 1, 'BENCH')"),
                                        {sale});
            for (int l = 0; l < LinesPerOrder; ++l)
                insert(QStringLiteral("INSERT INTO DOrden (Sys_GUID, FK_Orden_Detalle, IProducto, Cantidad, Precio, "
                                      "D1, D2, IDivisa) VALUES (?, ?, ?, ?, ?, ?, 0, 1)"),
                       {order, products.at(l % products.size()), 1 + l % 2,
                        QVariant::fromValue(Currency::fromDouble(50 + l)),
                        QVariant::fromValue(Currency::fromDouble(l % 3 == 0 ? 5 : 0))});
        }
        // Comes after the orders are written, as it works from them, and before the commit on the
        // same connection, so its changes belong to the same transaction.
        bench::check(logic.TlvnBLogic()->ActualizaVentaDeOrdenesProd(sale, 1), cnn(), "sale lines");
        bench::check(tx.commit(), cnn(), "commit");
        return sale;
    }

    // The dialog's rows read by one query: the order lines of the sale and
    // its lines of other articles.
    int bareRead(qint64 sale)
    {
        // The halves split on IClase, 2 against the rest, so a dish found among both the order
        // lines and the sale lines is read once. In the first half the discounts are per unit: (53
        // - 5) * 2 = 96. In the second they are taken once from the whole line. Both placeholders
        // take the same sale.
        const std::optional<db::Recordset> rows = cnn().OpenRecordset(
            QStringLiteral("SELECT DOrden.Sys_PK, DOrden.Cantidad, Producto.Descripcion, "
                           "((DOrden.Precio - DOrden.D1 - DOrden.D2) * DOrden.Cantidad) AS Importe, DOrden.D1, "
                           "DOrden.Precio, 2 AS IClase FROM Orden INNER JOIN DOrden ON DOrden.FK_Orden_Detalle = "
                           "Orden.Sys_PK INNER JOIN Producto ON Producto.Sys_PK = DOrden.IProducto WHERE Orden.IVenta = ? "
                           "AND Producto.IClase = 2 AND DOrden.D2 = 0 AND COALESCE(Producto.uf_inhabilitado, 0) <> 1 "
                           "UNION ALL SELECT DVenta.Sys_PK, DVenta.Cantidad, Producto.Descripcion, "
                           "((DVenta.Precio * DVenta.Cantidad) - DVenta.Descuento1 - DVenta.Descuento2), "
                           "DVenta.Descuento1, DVenta.Precio, Producto.IClase FROM Producto INNER JOIN DVenta ON "
                           "Producto.Sys_PK = DVenta.IProducto WHERE Producto.IClase <> 2 AND DVenta.Descuento2 = 0 "
                           "AND DVenta.FK_Venta_Detalle = ? AND COALESCE(Producto.uf_inhabilitado, 0) <> 1"),
            {sale, sale});
        bench::check(rows.has_value(), cnn(), "bare read");
        int n = 0;
        // Moving through the rows changes the recordset, so the walk uses a copy that is not
        // const.
        db::Recordset r = *rows;
        // Reads the description and the price of each row, so the bare side also pays for getting
        // values out. A row with no description or a negative price counts 0, which makes run
        // fail.
        for (r.MoveFirst(); !r.eof(); r.MoveNext())
            n += r.field(2).asString().isEmpty() || r.field(5).asCurrency() < Currency() ? 0 : 1;
        return n;
    }

    // Declared before logic, so it is destroyed after it: logic holds a pointer to this
    // connection.
    bench::Restaurant restaurant;
    pos::cAppLogic logic;
};

void run(const char* name, db::Engine engine, int rounds)
{
    Bench b(engine);
    const qint64 sale = b.account();
    qint64 loadNs = 0;
    qint64 readNs = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        // A new dialog each round, built before the clock starts, so that only LoadData is timed
        // and it fills a fresh list.
        pos::dlgCortesia dialog(b.logic, true);
        timer.start();
        dialog.LoadData(sale);
        loadNs += timer.nsecsElapsed();
        // Checked after loadNs is added and before the timer restarts, so counting the items costs
        // neither side.
        if (dialog.lvw()->topLevelItemCount() != Orders * LinesPerOrder)
            throw bench::Failure(QStringLiteral("lista incompleta: %1").arg(dialog.lvw()->topLevelItemCount()));
        timer.start();
        if (b.bareRead(sale) != Orders * LinesPerOrder)
            throw bench::Failure(QStringLiteral("consulta incompleta"));
        readNs += timer.nsecsElapsed();
    }
    const double loadMs = loadNs / 1e6 / rounds;
    const double readMs = readNs / 1e6 / rounds;
    // A load of 12 ms against a read of 8 ms prints 1.50 and "sí". Missing the goal only changes
    // the printed word.
    std::printf("%-8s cargar   %5d %10.3f %10.3f %7.2f %s\n", name, rounds, loadMs, readMs, loadMs / readMs,
                loadMs / readMs <= 2 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which chooses its platform plugin then. Offscreen
    // lets the dialog exist without a display; a value already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = int(bench::scaled(20));
    std::printf("Cortesía: cuenta de %d órdenes de %d renglones (ms). cargar: LoadData frente a una consulta de las "
                "mismas filas (meta <= 2).\n",
                Orders, LinesPerOrder);
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
