// Tills on one MariaDB server, each a thread with its own connection running
// the counter's sale operation without its screen (bench/BenchCounterTill.h),
// every till with a register and a cut of its own.
//
// 1. Counter sales of 5 lines, sold and charged in cash one after another at
//    1, 5 and 20 tills, with one ticket series shared by all the tills and
//    with a series per till: sales a second, and the p50 and p99 of a sale
//    (created with its order, total read, charged). Goals: 20 tills >= 150
//    a second with p99 < 250 ms, 5 tills >= 120 a second.
// 2. A day of 20 tills: each runs in turn counter sales, table accounts
//    (opened, two orders, charged), cash documents (a cash-in) and invoices
//    of its own charged tickets; an operation refused is tried again, five
//    times at most, then counted as given up (goal 0). Afterwards the sales
//    are checked: every sale's lines add up to its header, and each charged
//    sale's cash movement is its total.
//
// 3. Only on a cluster (SUITE_MARIADB_NODES names its nodes; asked for with
//    SUITE_TERMINAL_PARTS): 20 tills making and charging counter sales
//    through the cluster's proxy while scripts/cluster kills a node and
//    starts it again. A till whose link or node is lost reconnects and goes
//    on; a program that would end is started again on a fresh connection.
//    Afterwards, once every node is back and in step, each node is read on
//    its own: every sale a till was told is charged is there and charged,
//    every sale made is there, the nodes hold the same rows, and the sales
//    add up as in part 2.
//
// Run against the server that SUITE_MARIADB_HOST names (scripts/bench makes
// it durable, as a shared server is); without one it says so and ends.
//
// Environment:
//   SUITE_TERMINAL_SECONDS  how long each run of part 1 sells (default 20, or
//                           that times SUITE_BENCH_SCALE, at least 2)
//   SUITE_LOAD_SECONDS      how long the day of part 2 lasts (default 180, or
//                           that times SUITE_BENCH_SCALE, at least 5)
//   SUITE_TERMINAL_PARTS    the parts to run, as "1,2,3" (default "1,2")
//   SUITE_TERMINAL_SERIES   "caja": part 1 only with a series per till
//   SUITE_LOSS_SECONDS      how long the tills of part 3 sell (default 180)
//   SUITE_LOSS_READY_FILE   a file part 3 makes once its tills sell, so that
//                           the script that kills the nodes starts then

#include "bench/BenchCounterTill.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/Passwords.h"
#include "libs/billmaker/Billmaker.h"
#include "libs/billmaker/Invoicing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using bench::check;
using bench::Failure;

constexpr int Lines = 5;
constexpr int Tries = 5;

int seconds(const char* variable, int full, int least)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(variable, &ok);
    if (ok && value > 0)
        return value;
    return std::max(least, int(std::lround(full * std::min(1.0, bench::scale()))));
}

// A restaurant database for up to `tills` tills: a register and an open cut
// for each (the sample's register 1 is the first) and a ticket series of its
// own ("T01", "T02", …) beside the shared "T". Every run of the program
// works in this one database, so that only one is made on the server.
struct Floor
{
    explicit Floor(int tills) : restaurant(db::Engine::MariaDB)
    {
        QString error;
        check(restaurant.open(&error), QStringLiteral("restaurante: ") + error);
        db::Connection& cnn = restaurant.cnn();
        bench::seedCounterDatabase(cnn);
        for (int t = 0; t < tills; ++t) {
            qint64 cashRegister = 1;
            if (t > 0) {
                check(cnn.Execute(QStringLiteral("INSERT INTO Caja (Sys_GUID, Descripcion) VALUES (?, ?)"),
                                  {bench::guid(), QStringLiteral("Caja %1").arg(t + 1)}),
                      cnn.lastErrorText());
                cashRegister = cnn.lastInsertId();
            }
            bench::openCut(cnn, cashRegister);
            registers << cashRegister;
            const QString name = QStringLiteral("T%1").arg(t + 1, 2, 10, QLatin1Char('0'));
            check(cnn.Execute(QStringLiteral("INSERT INTO BlockDocumentos (Sys_GUID, Serie, Descripcion, Documento, "
                                             "Activo, fiscal, FolioActual) SELECT ?, ?, Descripcion, Documento, 1, "
                                             "fiscal, 0 FROM BlockDocumentos WHERE Serie = 'T' AND Documento = 6"),
                              {bench::guid(), name}),
                  cnn.lastErrorText());
            ownSeries << name;
        }
    }

    QString seriesOf(int till, bool own) const { return own ? ownSeries[till] : QStringLiteral("T"); }

    bench::Restaurant restaurant;
    QList<qint64> registers;
    QStringList ownSeries;
};

// Runs `work(till, index)` on `tills` threads, each with its own connection
// and till, until `deadline`; the seconds they took.
template <typename Work>
double runTills(Floor& floor, int tills, bool ownSeries, const QDeadlineTimer& deadline, Work work)
{
    std::atomic<int> broken{0};
    QString firstFailure;
    std::mutex guard;
    std::vector<std::thread> threads;
    QElapsedTimer clock;
    clock.start();
    for (int t = 0; t < tills; ++t)
        threads.emplace_back([&, t] {
            try {
                db::Connection cnn;
                check(cnn.Open(floor.restaurant.info()), cnn.lastErrorText());
                bench::CounterTill till(cnn, floor.registers[t], floor.seriesOf(t, ownSeries));
                work(till, t, deadline);
            } catch (const std::exception& e) {
                ++broken;
                std::lock_guard lock(guard);
                if (firstFailure.isEmpty())
                    firstFailure = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    if (broken > 0)
        throw Failure(QStringLiteral("%1 terminales fallaron: %2").arg(int(broken)).arg(firstFailure));
    return double(clock.nsecsElapsed()) / 1e9;
}

double percentile(std::vector<double>& ms, double p)
{
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    const size_t at = std::min(ms.size() - 1, size_t(std::ceil(p * double(ms.size()))) - (p > 0 ? 1 : 0));
    return ms[at];
}

// Part 1: `tills` tills selling for `secs` seconds.
void counterSales(Floor& floor, int tills, bool ownSeries, int secs)
{
    std::mutex guard;
    std::vector<double> latencies;
    const double elapsed =
        runTills(floor, tills, ownSeries, QDeadlineTimer(qint64(secs) * 1000), [&](bench::CounterTill& till, int, const QDeadlineTimer& end) {
            tillfront::CounterSale::OrderLines items = bench::counterOrder(Lines);
            std::vector<double> mine;
            QElapsedTimer timer;
            while (!end.hasExpired()) {
                timer.start();
                till.sell(items);
                mine.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            std::lock_guard lock(guard);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    const double perSecond = double(latencies.size()) / elapsed;
    const double p50 = percentile(latencies, 0.50);
    const double p99 = percentile(latencies, 0.99);
    const char* goal = "";
    if (tills == 20)
        goal = perSecond >= 150 && p99 < 250 ? "sí" : "NO";
    else if (tills == 5)
        goal = perSecond >= 120 ? "sí" : "NO";
    std::printf("MariaDB  %2d terminales  %-9s %6zu ventas %7.1f/s  p50 %7.1f ms  p99 %7.1f ms  %s\n", tills,
                ownSeries ? "por caja" : "compartida", latencies.size(), perSecond, p50, p99, goal);
    std::fflush(stdout);
}

// What a till of the day did.
struct DayCounts
{
    qint64 counterSales = 0;
    qint64 tableAccounts = 0;
    qint64 cashDocuments = 0;
    qint64 invoices = 0;
    qint64 retries = 0;
    qint64 givenUp = 0;
    QString firstRefusal;

    void add(const DayCounts& o)
    {
        counterSales += o.counterSales;
        tableAccounts += o.tableAccounts;
        cashDocuments += o.cashDocuments;
        invoices += o.invoices;
        retries += o.retries;
        givenUp += o.givenUp;
        if (firstRefusal.isEmpty())
            firstRefusal = o.firstRefusal;
    }
};

// Tries `step` up to Tries times; whether it was done at last.
template <typename Step>
bool tried(DayCounts& counts, const QString& what, Step step)
{
    for (int attempt = 0; attempt < Tries; ++attempt) {
        QString refusal;
        if (step(refusal))
            return true;
        ++counts.retries;
        if (counts.firstRefusal.isEmpty())
            counts.firstRefusal = what + QStringLiteral(": ") + refusal.simplified();
    }
    ++counts.givenUp;
    return false;
}

// One till's day: a cycle of counter sales, a table account, a cash-in and
// the invoice of its last charged counter ticket.
void tillDay(bench::CounterTill& till, int t, const QDeadlineTimer& end, DayCounts& counts)
{
    tillfront::CounterSale::OrderLines items = bench::counterOrder(Lines);
    tillfront::CounterSale::OrderLines tableOrder = bench::counterOrder(3);
    billmaker::FolioManager folios;
    qint64 lastTicket = 0;
    for (qint64 round = 0; !end.hasExpired(); ++round) {
        switch (round % 6) {
        case 0:
        case 1:
        case 3: {
            qint64 sale = 0;
            if (!tried(counts, QStringLiteral("venta"), [&](QString& refusal) {
                    sale = till.create(items);
                    refusal = till.logic.LastErrDescrip;
                    return sale > 0;
                }))
                break;
            if (tried(counts, QStringLiteral("cobro"), [&](QString& refusal) {
                    const bool done = till.charge(sale);
                    refusal = till.logic.LastErrDescrip;
                    return done;
                })) {
                ++counts.counterSales;
                lastTicket = sale;
            }
            break;
        }
        case 2: {
            qint64 sale = 0;
            const QString table = QStringLiteral("M%1-%2").arg(t + 1).arg(round);
            if (!tried(counts, QStringLiteral("mesa"), [&](QString& refusal) {
                    qint64 customer = 0;
                    sale = till.logic.AbrirMesa(table, 0, customer, 2, QString());
                    refusal = till.logic.LastErrDescrip;
                    return sale > 0;
                }))
                break;
            bool ordered = true;
            for (int order = 0; order < 2 && ordered; ++order)
                ordered = tried(counts, QStringLiteral("orden"), [&](QString& refusal) {
                    const bool done = till.logic.CRActualizarVenta(tableOrder, sale, 0, QString());
                    refusal = till.logic.LastErrDescrip;
                    return done;
                });
            if (ordered && tried(counts, QStringLiteral("cobro de mesa"), [&](QString& refusal) {
                    const bool done = till.charge(sale);
                    refusal = till.logic.LastErrDescrip;
                    return done;
                }))
                ++counts.tableAccounts;
            break;
        }
        case 4: {
            if (tried(counts, QStringLiteral("ingreso"), [&](QString& refusal) {
                    cashrules::Movement m;
                    m.reference = QStringLiteral("I%1-%2").arg(t + 1).arg(round);
                    m.concepto = QStringLiteral("Fondo");
                    m.currency = 1;
                    m.amount = Currency::fromUnits(10);
                    m.category = 1;
                    m.documentType = 1;
                    const bool done = till.cash.Ingreso(till.cash.CorteActual(), m) != nullptr;
                    refusal = till.cash.LastErrDescrip;
                    return done;
                }))
                ++counts.cashDocuments;
            break;
        }
        case 5: {
            if (lastTicket == 0)
                break;
            const std::optional<db::Recordset> amounts = till.cnn().OpenRecordset(
                QStringLiteral("SELECT Subtotal, Impuesto1 FROM Venta WHERE Sys_PK = ?"), {lastTicket});
            if (!amounts || !amounts->hasRow())
                break;
            const Currency subtotal = amounts->field(0).asCurrency();
            const Currency tax = amounts->field(1).asCurrency();
            if (tried(counts, QStringLiteral("factura"), [&](QString& refusal) {
                    billmaker::cFact f;
                    f.Serie = QStringLiteral("F");
                    f.Folio = folios.nextFolio(&till.cnn(), 4, QStringLiteral("F"));
                    f.ICliente = 1;
                    f.Subtotal = subtotal;
                    f.IVA = tax;
                    f.Fecha = QDate(2026, 12, 18);
                    QList<billmaker::cFact> list{f};
                    return billmaker::GenerarFacturas(&till.cnn(), lastTicket, QStringLiteral("CONSUMO"), list, folios,
                                                      &refusal);
                }))
                ++counts.invoices;
            lastTicket = 0;
            break;
        }
        }
    }
}

// The charged sales whose lines do not add up to the header's subtotal,
// those whose cash movement is not their total, and the charged sales.
struct Balance
{
    qint64 unbalanced = 0;
    qint64 wrongCash = 0;
    qint64 charged = 0;
    // Tickets or invoices that share a folio (goal 0).
    qint64 sharedFolios = 0;
};

Balance salesBalance(db::Connection& cnn)
{
    const std::optional<db::Recordset> r = cnn.OpenRecordset(QStringLiteral(
        "SELECT "
        "(SELECT COUNT(*) FROM Venta v WHERE v.Documento = 6 AND v.StatusFinanciero = 2 AND NOT (ABS(v.Subtotal - "
        "(SELECT COALESCE(SUM(d.Cantidad * d.Precio), 0) FROM DVenta d WHERE d.FK_Venta_Detalle = v.Sys_PK)) <= 0.005)), "
        "(SELECT COUNT(*) FROM Venta v LEFT JOIN MovCaja m ON m.Sys_PK = v.IMovCaja WHERE v.Documento = 6 "
        "AND v.StatusFinanciero = 2 AND (m.Sys_PK IS NULL OR NOT (ABS(m.Efectivo - (v.Subtotal - v.Descuento1 - "
        "v.Descuento2 + v.Impuesto1 + v.Impuesto2 + v.Impuesto3 + v.Impuesto4 + v.ImporteAdicional)) <= 0.005))), "
        "(SELECT COUNT(*) FROM Venta v WHERE v.Documento = 6 AND v.StatusFinanciero = 2), "
        "(SELECT COUNT(*) - COUNT(DISTINCT Documento, Referencia) FROM Venta WHERE Documento IN (4, 6))"));
    check(r && r->hasRow(), QStringLiteral("comprobación: ") + cnn.lastErrorText());
    return {r->field(0).asLong(), r->field(1).asLong(), r->field(2).asLong(), r->field(3).asLong()};
}

// Part 2: the day of `tills` tills, checked afterwards.
void day(Floor& floor, int tills, int secs)
{
    db::Connection& cnn = floor.restaurant.cnn();
    billmaker::libraryValues() = billmaker::LibraryValues{};
    billmaker::libraryValues().divisaPred = 1;
    billmaker::libraryValues().caja = 1;
    billmaker::libraryValues().cConsumo = 1;
    QString message;
    if (!billmaker::conceptoFacturacion(&cnn, 1, &message))
        throw Failure(message);
    DayCounts all;
    std::mutex guard;
    const double elapsed = runTills(floor, tills, false, QDeadlineTimer(qint64(secs) * 1000),
                                    [&](bench::CounterTill& till, int t, const QDeadlineTimer& end) {
                                        DayCounts mine;
                                        tillDay(till, t, end, mine);
                                        std::lock_guard lock(guard);
                                        all.add(mine);
                                    });

    const auto [unbalanced, wrongCash, charged, sharedFolios] = salesBalance(cnn);
    const qint64 operations = all.counterSales + all.tableAccounts + all.cashDocuments + all.invoices;
    std::printf("MariaDB  jornada de %d terminales, %5.1f s: %lld operaciones (%.1f/s): %lld ventas de mostrador, "
                "%lld cuentas de mesa, %lld ingresos, %lld facturas; %lld reintentos, %lld abandonos (meta 0) %s\n",
                tills, elapsed, static_cast<long long>(operations), double(operations) / elapsed,
                static_cast<long long>(all.counterSales), static_cast<long long>(all.tableAccounts),
                static_cast<long long>(all.cashDocuments), static_cast<long long>(all.invoices),
                static_cast<long long>(all.retries), static_cast<long long>(all.givenUp), all.givenUp == 0 ? "sí" : "NO");
    std::printf("         %lld ventas cobradas: %lld con renglones que no suman el encabezado, %lld con movimiento de "
                "caja distinto del total, %lld folios repetidos %s\n",
                static_cast<long long>(charged), static_cast<long long>(unbalanced), static_cast<long long>(wrongCash),
                static_cast<long long>(sharedFolios), unbalanced == 0 && wrongCash == 0 && sharedFolios == 0 ? "sí" : "NO");
    if (!all.firstRefusal.isEmpty())
        std::printf("         primer rechazo: %s\n", qPrintable(all.firstRefusal));
    if (wrongCash != 0) {
        std::optional<db::Recordset> first = cnn.OpenRecordset(QStringLiteral(
            "SELECT v.Sys_PK, v.Referencia, v.Subtotal, v.Descuento1, v.Descuento2, v.Impuesto1, v.Impuesto2, "
            "v.Impuesto3, v.Impuesto4, v.ImporteAdicional, m.Efectivo, m.Tarjetas, m.Vales FROM Venta v "
            "LEFT JOIN MovCaja m ON m.Sys_PK = v.IMovCaja WHERE v.Documento = 6 AND v.StatusFinanciero = 2 "
            "ORDER BY v.Sys_PK"));
        for (int n = 0; first && first->hasRow() && n < 3; first->MoveNext(), ++n) {
            QStringList row;
            for (int c = 0; c < 13; ++c)
                row << first->field(c).asString();
            std::printf("         %s\n", qPrintable(row.join(QLatin1Char(' '))));
        }
    }
    std::fflush(stdout);
    if (unbalanced != 0 || wrongCash != 0 || sharedFolios != 0)
        throw Failure(QStringLiteral("las ventas no cuadran"));
}

// What the tills of part 3 made: the sales made, those each till was told
// are charged, and how often the program would have ended and was started
// again.
struct LossCounts
{
    QList<qint64> made;
    QList<qint64> charged;
    qint64 uncharged = 0;
    qint64 refused = 0;
    qint64 restarts = 0;

    void add(const LossCounts& o)
    {
        made << o.made;
        charged << o.charged;
        uncharged += o.uncharged;
        refused += o.refused;
        restarts += o.restarts;
    }
};

// Whether `step` ran; a program end it asked for (the counter's "la
// aplicación se cerrará") is the program started again on a fresh
// connection, as a cashier would.
template <typename Step>
bool survived(bench::CounterTill& till, LossCounts& counts, Step step)
{
    try {
        step();
        return true;
    } catch (const std::runtime_error&) {
        ++counts.restarts;
        till.cnn().Reconnect();
        return false;
    }
}

// One till of part 3: counter sales made and charged. A charge refused is
// tried again on the same sale until it is charged, or the sale reads as
// charged (the commit of an attempt whose answer was lost with its node).
void lossTill(bench::CounterTill& till, const QDeadlineTimer& end, LossCounts& counts)
{
    tillfront::CounterSale::OrderLines items = bench::counterOrder(Lines);
    while (!end.hasExpired()) {
        qint64 sale = 0;
        if (!survived(till, counts, [&] { sale = till.create(items); }) || sale <= 0) {
            ++counts.refused;
            continue;
        }
        counts.made << sale;
        bool charged = false;
        for (int attempt = 0; attempt < 30 && !charged; ++attempt) {
            survived(till, counts, [&] { charged = till.charge(sale); });
            if (charged)
                break;
            if (!till.cnn().isOpen())
                till.cnn().Reconnect();
            const std::optional<QVariant> status =
                till.cnn().scalar(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale});
            charged = status && status->toInt() == 2;
            if (!charged)
                QThread::msleep(200);
        }
        if (charged)
            counts.charged << sale;
        else
            ++counts.uncharged;
    }
}

// The database of `floor` on node `node` alone, once that node is in step
// with the others (within `wait`).
std::unique_ptr<db::Connection> openNodeInStep(const Floor& floor, int node, const QDeadlineTimer& wait)
{
    db::ConnectionInfo info = testing_support::mariaDbNodeInfo(node);
    info.database = floor.restaurant.info().database;
    QString last;
    while (true) {
        auto cnn = std::make_unique<db::Connection>();
        if (cnn->Open(info)) {
            const std::optional<QVariant> state = cnn->scalar(QStringLiteral(
                "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = "
                "'wsrep_local_state_comment'"));
            const std::optional<QVariant> size = cnn->scalar(QStringLiteral(
                "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = "
                "'wsrep_cluster_size'"));
            if (state && state->toString() == QStringLiteral("Synced") && size
                && size->toInt() == testing_support::mariaDbClusterNodes())
                return cnn;
            last = state ? state->toString() : cnn->lastErrorText();
        } else {
            last = cnn->lastErrorText();
        }
        if (wait.hasExpired())
            throw Failure(QStringLiteral("el nodo %1 no volvió a estar en sincronía: %2").arg(node + 1).arg(last));
        QThread::msleep(500);
    }
}

// The keys one query of `cnn` gives.
QSet<qint64> keys(db::Connection& cnn, const QString& sql)
{
    QSet<qint64> out;
    const bool read = cnn.ReadRows(sql, {}, [&out](const db::Row& row) {
        out.insert(row.value(0).toLongLong());
        return true;
    });
    check(read, sql + QStringLiteral(": ") + cnn.lastErrorText());
    return out;
}

// Part 3: 20 tills while nodes are lost, then every node checked.
void nodeLoss(Floor& floor, int tills, int secs)
{
    const int nodes = testing_support::mariaDbClusterNodes();
    if (nodes < 2) {
        std::printf("Pérdida de nodos omitida: SUITE_MARIADB_NODES no nombra un clúster.\n");
        return;
    }
    const QString ready = qEnvironmentVariable("SUITE_LOSS_READY_FILE");
    LossCounts all;
    std::mutex guard;
    std::atomic<int> started{0};
    const double elapsed = runTills(floor, tills, true, QDeadlineTimer(qint64(secs) * 1000),
                                    [&](bench::CounterTill& till, int, const QDeadlineTimer& end) {
                                        if (++started == tills && !ready.isEmpty()) {
                                            QFile marker(ready);
                                            marker.open(QIODevice::WriteOnly);
                                        }
                                        LossCounts mine;
                                        lossTill(till, end, mine);
                                        std::lock_guard lock(guard);
                                        all.add(mine);
                                    });
    std::printf("Clúster  %d terminales, %5.1f s con nodos perdidos: %lld ventas hechas, %lld cobradas (%.1f/s), "
                "%lld sin cobrar, %lld rechazos, %lld reinicios del programa\n",
                tills, elapsed, static_cast<long long>(all.made.size()), static_cast<long long>(all.charged.size()),
                double(all.charged.size()) / elapsed, static_cast<long long>(all.uncharged),
                static_cast<long long>(all.refused), static_cast<long long>(all.restarts));
    std::fflush(stdout);

    const QSet<qint64> made(all.made.begin(), all.made.end());
    const QSet<qint64> charged(all.charged.begin(), all.charged.end());
    const QDeadlineTimer wait(qint64(240) * 1000);
    QString rows;
    bool whole = all.uncharged == 0;
    for (int node = 0; node < nodes; ++node) {
        const std::unique_ptr<db::Connection> cnn = openNodeInStep(floor, node, wait);
        const QSet<qint64> present = keys(*cnn, QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 6"));
        const QSet<qint64> paid =
            keys(*cnn, QStringLiteral("SELECT Sys_PK FROM Venta WHERE Documento = 6 AND StatusFinanciero = 2"));
        const qint64 lostSales = (made - present).size();
        const qint64 lostCharges = (charged - paid).size();
        const auto [unbalanced, wrongCash, chargedHere, sharedFolios] = salesBalance(*cnn);
        const std::optional<db::Recordset> counts = cnn->OpenRecordset(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM Venta), (SELECT COUNT(*) FROM DVenta), (SELECT COUNT(*) FROM MovCaja), "
            "(SELECT COUNT(*) FROM Orden)"));
        check(counts && counts->hasRow(), cnn->lastErrorText());
        const QString mine = QStringLiteral("%1 %2 %3 %4")
                                 .arg(counts->field(0).asLong())
                                 .arg(counts->field(1).asLong())
                                 .arg(counts->field(2).asLong())
                                 .arg(counts->field(3).asLong());
        const bool same = rows.isEmpty() || rows == mine;
        if (rows.isEmpty())
            rows = mine;
        const bool ok = lostSales == 0 && lostCharges == 0 && unbalanced == 0 && wrongCash == 0 && sharedFolios == 0
                        && same;
        whole = whole && ok;
        std::printf("         nodo %d: %lld cobradas; faltan %lld ventas hechas y %lld cobros; %lld que no suman, "
                    "%lld con caja distinta, %lld folios repetidos; filas (ventas, renglones, caja, órdenes) %s %s\n",
                    node + 1, static_cast<long long>(chargedHere), static_cast<long long>(lostSales),
                    static_cast<long long>(lostCharges), static_cast<long long>(unbalanced),
                    static_cast<long long>(wrongCash), static_cast<long long>(sharedFolios), qPrintable(mine),
                    ok ? "sí" : "NO");
    }
    std::fflush(stdout);
    if (!whole)
        throw Failure(QStringLiteral("tras perder nodos faltan ventas o no cuadran"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    // The tills log in with the seed's hashes as they are: a log-in is no
    // part of what is measured.
    gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
    if (qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty()) {
        std::printf("MariaDB omitido: SUITE_MARIADB_HOST no nombra un servidor.\n");
        return 0;
    }
    try {
        const int sale = seconds("SUITE_TERMINAL_SECONDS", 20, 2);
        std::printf("Ventas de mostrador de %d renglones, cobradas en efectivo, en cajas que venden a la vez (%d s cada "
                    "corrida; metas: 20 cajas >= 150/s con p99 < 250 ms, 5 cajas >= 120/s).\n",
                    Lines, sale);
        const QStringList parts =
            qEnvironmentVariable("SUITE_TERMINAL_PARTS", QStringLiteral("1,2")).split(QLatin1Char(','));
        Floor floor(20);
        // SUITE_TERMINAL_SERIES=caja: part 1 with a series per till only (a
        // cluster refuses most of 20 tills' takes of one series row at once).
        const bool onlyOwn = qEnvironmentVariable("SUITE_TERMINAL_SERIES") == QStringLiteral("caja");
        if (parts.contains(QStringLiteral("1")))
            for (const bool ownSeries : {false, true})
                if (ownSeries || !onlyOwn)
                for (const int tills : {1, 5, 20})
                    counterSales(floor, tills, ownSeries, sale);
        if (parts.contains(QStringLiteral("2")))
            day(floor, 20, seconds("SUITE_LOAD_SECONDS", 180, 5));
        if (parts.contains(QStringLiteral("3")))
            nodeLoss(floor, 20, seconds("SUITE_LOSS_SECONDS", 180, 5));
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        return 1;
    }
    return 0;
}
