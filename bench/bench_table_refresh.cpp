// A full refresh of the table-service screen (the open accounts read once,
// the zone of 200 tables drawn and coloured, the strip refilled) with 150
// open accounts, first beside 10,000 past sales and then beside 1,000,000.
// The open accounts are read by consumption centre and status through an
// index, so the past sales must not slow the refresh: the goal is a ratio of
// at most 1.2 between the two. One run prints, per engine, both times and
// their ratio; a ratio above the goal is reported, not failed. The program
// exits non-zero only when a step fails (an SQL error, a screen that shows
// the wrong number of open tables).
//
// The waiter terminal's screen is measured the same way (its refresh, which
// also fills the account's orders grid), and its orders view apart: an
// account of 200 order lines with two extras each against one of 20, goal
// linear (at most 12 times the time for ten times the lines), since the
// extras of a whole account are read in two queries.
//
// Environment:
//   SUITE_BENCH_SCALE     factor applied to the counts of past sales (default 1)
//   SUITE_MARIADB_HOST    a server to measure MariaDB on as well (with _PORT,
//                         _USER, _PASSWORD); without it only SQLite runs.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "data/seatbase/Seatbase.h"
#include "floor/floorlogic/FlpLogic.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/widgets/TouchButton.h"
#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/frmTableService.h"
#include "libs/rulecore/cActions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Tables = 200;
constexpr int OpenAccounts = 150;
constexpr int Refreshes = 15;
constexpr double Goal = 1.2;
constexpr double WaiterGoal = 1.5;
constexpr int FewLines = 20;
constexpr int ManyLines = 200;
constexpr double LinesGoal = 12;

// The waiter terminal's program of the screen: no charging, the orders grid.
class WaiterProgram : public pos::TableServiceProgram
{
public:
    bool cobra() const override { return false; }
    bool* modoOrdenes() override { return &modo; }
    bool modo = true;
};

using BenchError = bench::Failure;
using bench::check;

// The plan, the centre and the open accounts.
void fill(db::Connection& cnn)
{
    db::Transaction tx(cnn);
    check(tx.ok(), cnn, "begin");
    check(cnn.Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Descripcion) VALUES (1, 'Restaurante')")), cnn,
          "centre");
    check(cnn.Execute(QStringLiteral("INSERT INTO tlvnZona (ID) VALUES ('Salon')")), cnn, "zone");
    const qint64 zone = cnn.lastInsertId();
    for (int t = 0; t < Tables; ++t)
        check(cnn.Execute(QStringLiteral("INSERT INTO tlvnMesa (IZona, ID, X, Y, W, H, Personas) "
                                         "VALUES (?, ?, ?, ?, 1, 1, 4)"),
                          {zone, QString::number(t + 1), (t % 20) * 5, (t / 20) * 10}),
              cnn, "table");
    for (int a = 0; a < OpenAccounts; ++a)
        check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Documento, StatusAdministrativo, ICConsumo, tlvnMesa, "
                                         "Subtotal, Impuesto1) VALUES (6, ?, 1, ?, 100, 16)"),
                          {a % 5 == 0 ? 2 : 1, a < 140 ? QString::number(a + 1) : QStringLiteral("%1+%2").arg(a).arg(a + 30)}),
              cnn, "open account");
    check(tx.commit(), cnn, "commit");
}

// `lines` order lines of one sale, two extras each, in one transaction.
void fillOrders(db::Connection& cnn, qint64 sale, int lines)
{
    db::Transaction tx(cnn);
    check(tx.ok(), cnn, "begin orders");
    check(cnn.Execute(QStringLiteral("INSERT INTO Orden (IVenta, Status) VALUES (?, 0)"), {sale}), cnn, "order");
    const qint64 order = cnn.lastInsertId();
    for (int l = 0; l < lines; ++l) {
        check(cnn.Execute(QStringLiteral("INSERT INTO DOrden (FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, D2, "
                                         "TiempoServicio, Especificaciones) VALUES (?, 1, 2, 10, 1, 0, ?, '')"),
                          {order, 1 + l / 50}),
              cnn, "order line");
        const qint64 line = cnn.lastInsertId();
        for (int e = 0; e < 2; ++e)
            check(cnn.Execute(QStringLiteral("INSERT INTO DAdicionales (FK_DOrden_Adicionales, IProducto, Cantidad) "
                                             "VALUES (?, 2, 1)"),
                              {line}),
                  cnn, "extra");
    }
    check(tx.commit(), cnn, "commit orders");
}

// The products and their tax configuration.
void fillProducts(db::Connection& cnn)
{
    check(cnn.Execute(QStringLiteral("INSERT INTO cfgImpuesto (Sys_PK, Nombre, I1Venta, I2Venta, I3Venta, I4Venta) "
                                     "VALUES (1, 'IVA', '16%|11%', '', '', '')")),
          cnn, "taxes");
    for (int p = 1; p <= 2; ++p)
        check(cnn.Execute(QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase, Impuestos) "
                                         "VALUES (?, ?, ?, 2, 1)"),
                          {p, QStringLiteral("P%1").arg(p), p == 1 ? QStringLiteral("Tacos") : QStringLiteral("Queso")}),
              cnn, "product");
}

// The shortest time of filling the orders view of that account.
double measureOrders(pos::frmTableService& screen, qint64 sale, int expectedRows)
{
    std::vector<double> times;
    for (int i = 0; i < Refreshes; ++i) {
        QElapsedTimer clock;
        clock.start();
        screen.CargarDOrden(sale);
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    if (screen.grid()->rowCount() != expectedRows)
        throw BenchError(QStringLiteral("the orders view shows %1 rows, %2 expected")
                             .arg(screen.grid()->rowCount())
                             .arg(expectedRows));
    return *std::min_element(times.begin(), times.end());
}

// Past sales until there are `wanted`.
void growPastSales(db::Connection& cnn, qint64 wanted)
{
    const QString error = bench::growPastSales(cnn, QStringLiteral("INSERT INTO Venta (Documento, StatusAdministrativo, ICConsumo, tlvnMesa, Subtotal) VALUES (6, 3, 1, '1', 50)"),
                                               QStringLiteral("Documento, StatusAdministrativo, ICConsumo, tlvnMesa, Subtotal"), wanted);
    if (!error.isEmpty())
        throw BenchError(error);
}

// The shortest time of a refresh, in milliseconds: on a shared machine the
// shortest run is the one the others disturbed least.
double measure(pos::frmTableService& screen)
{
    std::vector<double> times;
    for (int i = 0; i < Refreshes; ++i) {
        QElapsedTimer clock;
        clock.start();
        screen.ActualizarTodo();
        QCoreApplication::processEvents();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

// The shortest time of the refresh's two queries alone (the open accounts of
// the centre, the tables of other centres), in milliseconds.
double measureQueries(db::Connection& cnn)
{
    std::vector<double> times;
    for (int i = 0; i < Refreshes * 20; ++i) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<db::Recordset> accounts = pos::tableservice::cargarCuentas(&cnn, 1);
        const std::optional<QStringList> others = pos::tableservice::mesasAjenas(&cnn, 1);
        if (!accounts || accounts->RecordCount() != OpenAccounts || !others)
            throw BenchError(QStringLiteral("the open accounts do not read back: %1").arg(cnn.lastErrorText()));
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

void run(db::Engine engine, const char* name)
{
    bench::ScratchDatabase database;
    if (const QString error = database.open(engine, QStringLiteral("btables")); !error.isEmpty())
        throw BenchError(error);
    db::Connection& cnn = database.cnn();
    fill(cnn);

    pos::cAppLogic logic;
    pos::cAppLogic::Objects objects;
    objects.DataAccess = &cnn;
    logic.SetObjects(objects);
    logic.TlvnBLogic()->SetObjects(&cnn, nullptr, QStringLiteral("bench"));
    pos::cAppLogic::SaleSetup setup;
    setup.centre = 1;
    logic.setSaleSetup(setup);
    seatbase::Seatbase root;
    root.setADOCnn(&cnn);
    floorlogic::FlpLogic floor;
    floor.SetObjects(&root);
    bool keepFocus = false;
    pos::TableServiceHost host;
    host.connection = &cnn;
    host.logic = &logic;
    host.floor = &floor;
    host.keepCommandFocus = &keepFocus;

    pos::frmTableService screen(host);
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    if (!screen.MostrarPlano())
        throw BenchError(QStringLiteral("the plan does not show"));
    screen.show();

    // The waiter's screen, with the account of table 1 selected.
    fillProducts(cnn);
    const qint64 few = cnn.scalar(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = '2'"))->toLongLong();
    const qint64 many = cnn.scalar(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = '3'"))->toLongLong();
    fillOrders(cnn, few, FewLines);
    fillOrders(cnn, many, ManyLines);
    WaiterProgram program;
    pos::TableServiceHost waiterHost = host;
    waiterHost.program = &program;
    pos::frmTableService waiter(waiterHost);
    waiter.setAttribute(Qt::WA_DeleteOnClose, false);
    if (!waiter.MostrarPlano())
        throw BenchError(QStringLiteral("the waiter's plan does not show"));
    waiter.show();
    waiter.SeleccionarExt(QStringLiteral("2"));
    // Course rows: one between each 50 lines.
    const double fewTime = measureOrders(waiter, few, FewLines);
    const double manyTime = measureOrders(waiter, many, ManyLines + (ManyLines - 1) / 50);
    const double linesRatio = fewTime > 0 ? manyTime / fewTime : 0;
    std::printf("%-8s orders view, %d lines: %8.3f ms; %d lines: %8.3f ms; ratio %.2f (goal <= %.0f)%s\n", name,
                FewLines, fewTime, ManyLines, manyTime, linesRatio, LinesGoal,
                linesRatio <= LinesGoal ? "" : "  ABOVE GOAL");

    const qint64 small = bench::scaled(10000);
    const qint64 large = bench::scaled(1000000);
    growPastSales(cnn, small);
    const double before = measure(screen);
    const double waiterBefore = measure(waiter);
    const double queriesBefore = measureQueries(cnn);
    int painted = 0;
    for (int k = 1; k <= screen.viewer()->ButtonCount(); ++k)
        painted += screen.viewer()->GetHelpContextID(screen.viewer()->VM(k)->Caption()) > 0 ? 1 : 0;
    if (painted != 140)
        throw BenchError(QStringLiteral("%1 tables show an open account, 140 expected").arg(painted));
    growPastSales(cnn, large);
    const double after = measure(screen);
    const double waiterAfter = measure(waiter);
    const double waiterRatio = waiterBefore > 0 ? waiterAfter / waiterBefore : 0;
    const double queriesAfter = measureQueries(cnn);
    const double ratio = before > 0 ? after / before : 0;
    const double queryRatio = queriesBefore > 0 ? queriesAfter / queriesBefore : 0;
    std::printf("%-8s refresh, %lld past sales: %8.2f ms; %lld past sales: %8.2f ms; ratio %.2f (goal <= %.1f)%s\n",
                name, static_cast<long long>(small), before, static_cast<long long>(large), after, ratio, Goal,
                ratio <= Goal ? "" : "  ABOVE GOAL");
    std::printf("%-8s waiter refresh, %lld past sales: %8.2f ms; %lld past sales: %8.2f ms; ratio %.2f (goal <= %.1f)%s\n",
                name, static_cast<long long>(small), waiterBefore, static_cast<long long>(large), waiterAfter,
                waiterRatio, WaiterGoal, waiterRatio <= WaiterGoal ? "" : "  ABOVE GOAL");
    std::printf("%-8s queries, %lld past sales: %8.3f ms; %lld past sales: %8.3f ms; ratio %.2f (goal <= %.1f)%s\n",
                name, static_cast<long long>(small), queriesBefore, static_cast<long long>(large), queriesAfter,
                queryRatio, Goal, queryRatio <= Goal ? "" : "  ABOVE GOAL");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    try {
        run(db::Engine::SQLite, "SQLite");
        if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
            run(db::Engine::MariaDB, "MariaDB");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_table_refresh: %s\n", e.what());
        return 1;
    }
    return 0;
}
