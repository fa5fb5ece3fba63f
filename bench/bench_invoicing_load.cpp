// Twenty terminals invoicing at once for two minutes, each its own tickets
// of series "F", each press with the folio it was proposed on screen (as
// "&Facturar >>" does): the invoices made a second and the presses that
// gave up after five tries (goal 0), on each engine (MariaDB when
// SUITE_MARIADB_HOST names a server). Afterwards the folios are checked
// unique and without gaps and every ticket invoiced once at most.
//
// Environment:
//   SUITE_LOAD_SECONDS    how long the terminals invoice (default 120, or
//                         that times SUITE_BENCH_SCALE, at least 5: CI's
//                         run at 0.05 takes 6 s an engine)
//   SUITE_LOAD_TERMINALS  how many terminals (default 20)

#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "framework/db/Connection.h"
#include "libs/billmaker/Billmaker.h"
#include "libs/billmaker/Invoicing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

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

constexpr int Tries = 5;

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The benchmarks' scale factor (1 unless SUITE_BENCH_SCALE says less).
double scale()
{
    bool ok = false;
    const double value = qEnvironmentVariable("SUITE_BENCH_SCALE").toDouble(&ok);
    return ok && value > 0 && value < 1 ? value : 1.0;
}

void load(const char* name, db::Engine engine)
{
    const int seconds = setting("SUITE_LOAD_SECONDS", std::max(5, int(std::lround(120 * scale()))));
    const int terminals = setting("SUITE_LOAD_TERMINALS", 20);
    // More tickets than a terminal invoices in the time (some 30 a second).
    const qint64 ticketsPerTerminal = std::max<qint64>(1000, qint64(seconds) * 170);
    bench::Restaurant restaurant(engine);
    QString error;
    if (!restaurant.open(&error))
        throw Failure(QStringLiteral("restaurante: ") + error);
    db::Connection& cnn = restaurant.cnn();
    billmaker::libraryValues() = billmaker::LibraryValues{};
    billmaker::libraryValues().divisaPred = 1;
    billmaker::libraryValues().caja = 1;
    billmaker::libraryValues().cConsumo = 1;
    // Paid, processed tickets not yet invoiced: a range of its own for each
    // terminal, more than it can invoice in the time.
    constexpr qint64 First = 100000;
    for (int t = 0; t < terminals; ++t) {
        QList<QVariantList> rows;
        for (qint64 i = 0; i < ticketsPerTerminal; ++i)
            rows << QVariantList{First + t * ticketsPerTerminal + i, 6, QDateTime(QDate(2026, 3, 5), QTime(13, 0)),
                                 QStringLiteral("T-%1-%2").arg(t).arg(i), 1, 100, 16, 0, 3, 2, 1};
        check(cnn.InsertRows(QStringLiteral("Venta"),
                             QString::fromLatin1("Sys_PK,Documento,Fecha,Referencia,ICliente,Subtotal,Impuesto1,"
                                                 "ImporteAdicional,StatusAdministrativo,StatusFinanciero,"
                                                 "StatusFacturacion")
                                 .split(QLatin1Char(',')),
                             rows),
              cnn, "tickets");
    }
    QString message;
    if (!billmaker::conceptoFacturacion(&cnn, 1, &message))
        throw Failure(message);

    std::atomic<qint64> invoiced{0};
    std::atomic<qint64> retries{0};
    std::atomic<qint64> givenUp{0};
    std::atomic<int> broken{0};
    QString firstRefusal;
    std::mutex guard;
    const QDeadlineTimer end(qint64(seconds) * 1000);
    std::vector<std::thread> threads;
    QElapsedTimer clock;
    clock.start();
    for (int t = 0; t < terminals; ++t)
        threads.emplace_back([&, t] {
            db::Connection terminal;
            if (!terminal.Open(restaurant.info())) {
                ++broken;
                return;
            }
            billmaker::FolioManager folios;
            for (qint64 i = 0; i < ticketsPerTerminal && !end.hasExpired(); ++i) {
                bool done = false;
                for (int attempt = 0; attempt < Tries && !done; ++attempt) {
                    billmaker::cFact f;
                    f.Serie = QStringLiteral("F");
                    f.Folio = folios.nextFolio(&terminal, 4, QStringLiteral("F"));
                    f.ICliente = 1;
                    f.Subtotal = Currency::fromUnits(100);
                    f.IVA = Currency::fromUnits(16);
                    f.Fecha = QDate(2026, 3, 5);
                    QList<billmaker::cFact> list{f};
                    QString refusal;
                    done = billmaker::GenerarFacturas(&terminal, First + t * ticketsPerTerminal + i,
                                                      QStringLiteral("CONSUMO"), list, folios, &refusal);
                    if (!done) {
                        ++retries;
                        std::lock_guard lock(guard);
                        if (firstRefusal.isEmpty())
                            firstRefusal = refusal;
                    }
                }
                if (done)
                    ++invoiced;
                else
                    ++givenUp;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    const double elapsed = double(clock.elapsed()) / 1000.0;
    if (broken > 0)
        throw Failure(QStringLiteral("%1 terminales no se conectaron").arg(int(broken)));

    // Unique folios without gaps, one invoice each, every ticket once.
    const std::optional<db::Recordset> check = cnn.OpenRecordset(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM FoliosDocumentos f INNER JOIN BlockDocumentos b ON b.Sys_PK = f.Block "
        "WHERE b.Documento = 4 AND b.Serie = 'F'), "
        "(SELECT MAX(f.Folio) FROM FoliosDocumentos f INNER JOIN BlockDocumentos b ON b.Sys_PK = f.Block "
        "WHERE b.Documento = 4 AND b.Serie = 'F'), "
        "(SELECT COUNT(*) FROM Venta WHERE Documento = 4), "
        "(SELECT COUNT(DISTINCT Referencia) FROM Venta WHERE Documento = 4), "
        "(SELECT COUNT(*) FROM Venta WHERE Documento = 6 AND StatusFacturacion = 3)"));
    if (!check || !check->hasRow())
        throw Failure(QStringLiteral("comprobación: ") + cnn.lastErrorText());
    const qint64 folioRows = check->field(0).asLong();
    const qint64 topFolio = check->field(1).asLong();
    const qint64 invoices = check->field(2).asLong();
    const qint64 references = check->field(3).asLong();
    const qint64 marked = check->field(4).asLong();
    const bool whole = folioRows == invoiced && topFolio == invoiced && invoices == invoiced
                       && references == invoiced && marked == invoiced;
    std::printf("%-8s %2d terminales, %5.1f s: %7lld facturas (%6.1f por segundo), %lld reintentos, %lld "
                "abandonos (meta 0) %s; folios únicos y sin huecos: %s\n",
                name, terminals, elapsed, static_cast<long long>(invoiced.load()), double(invoiced) / elapsed,
                static_cast<long long>(retries.load()), static_cast<long long>(givenUp.load()),
                givenUp == 0 ? "sí" : "NO", whole ? "sí" : "NO");
    if (!firstRefusal.isEmpty())
        std::printf("         primer rechazo: %s\n", qPrintable(firstRefusal.simplified()));
    std::fflush(stdout);
    if (!whole)
        throw Failure(QStringLiteral("los folios o las facturas no cuadran"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runOnEngines(load);
}
