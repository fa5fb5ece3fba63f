// Ticket invoicing, both engines (MariaDB when SUITE_MARIADB_HOST names a
// server):
//   - the ticket search of "Buscar ticket" with 1,000 tickets that can be
//     invoiced, on a database with 10,000 invoiced sales behind them and on
//     one with 1,000,000: every ticket ("T-") and one by its reference; goal
//     the large one within 1.5 times the small one;
//   - "&Facturar >>": 50 tickets invoiced one after another, one customer
//     each, and one ticket invoiced to 10 customers, against the bare
//     statements that write the same rows (claim, folio, counter, invoice,
//     line) in one transaction a press; the ratio is reported (goal 3).
// A ratio above its goal is reported, not failed; the program exits
// non-zero only when a step fails or a reading finds the wrong rows.
//
// Environment:
//   SUITE_BENCH_SCALE     factor applied to the counts of tickets and sales
//                         and to the rounds (default 1)

#include "bench/BenchAudit.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "libs/billmaker/Billmaker.h"
#include "libs/billmaker/Invoicing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::check;
using bench::Failure;

// Both goals only choose the "sí" or "NO" printed at the end of a line. A ratio of 1.60 against
// 1.5 prints "NO" and the run goes on.
constexpr double SearchGoal = 1.5;
constexpr double InvoiceGoal = 3.0;
constexpr qint64 Customer = 101;

// Takes its own copy, so sorting leaves the caller's order alone. The element at size / 2 is the
// middle of an odd count (index 10 of 21) and the upper of the two middle ones of an even count.
// The list must not be empty, or at() throws.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// `count` paid, processed tickets not yet invoiced, "T-1" on, keys from
// `firstKey`.
void tickets(db::Connection& cnn, qint64 firstKey, qint64 count)
{
    QList<QVariantList> rows;
    // Ticket number i + 1 gets key firstKey + i, and both the search readings and the invoice
    // rounds count on keys running without gaps. The last three values, 3, 2 and 1, are the states
    // barePress() requires before it claims a ticket.
    for (qint64 i = 0; i < count; ++i)
        rows << QVariantList{firstKey + i, 6, QDateTime(QDate(2026, 3, 5), QTime(13, 0)),
                             QStringLiteral("T-%1").arg(i + 1), 1, 100, 16, 0, 3, 2, 1};
    check(cnn.InsertRows(QStringLiteral("Venta"),
                         QString::fromLatin1("Sys_PK,Documento,Fecha,Referencia,ICliente,Subtotal,Impuesto1,"
                                             "ImporteAdicional,StatusAdministrativo,StatusFinanciero,StatusFacturacion")
                             .split(QLatin1Char(',')),
                         rows),
          cnn, "tickets");
}

// The engine's statistics brought up to date after a bulk load, as a year
// written a sale at a time would leave them.
void settle(db::Connection& cnn)
{
    // ANALYZE TABLE answers with rows, so it is opened as a recordset. On SQLite the step is a
    // checkpoint instead: it moves the bulk load out of the write-ahead log and empties the log,
    // so the timed work does not start behind a long one.
    if (cnn.engine() == db::Engine::MariaDB)
        check(bool(cnn.OpenRecordset(QStringLiteral("ANALYZE TABLE Venta"))), cnn, "statistics");
    else
        check(bool(cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))), cnn, "checkpoint");
}

// ---- The ticket search --------------------------------------------------

struct SearchDatabase
{
    explicit SearchDatabase(db::Engine engine) : restaurant(engine) {}

    void fill(qint64 invoiced, qint64 open)
    {
        QString error;
        // The restaurant's connection exists only once it opened: its own text says why not.
        check(restaurant.open(&error), QStringLiteral("restaurant: ") + error);
        db::Connection& cnn = restaurant.cnn();
        this->open = open;
        // The invoiced history first, doubling, then the tickets to invoice.
        check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Documento, Fecha, Referencia, ICliente, Subtotal, "
                                         "Impuesto1, StatusAdministrativo, StatusFinanciero, StatusFacturacion) VALUES "
                                         "(6, ?, 'H-1', 1, 100, 16, 3, 2, 3)"),
                          {QDateTime(QDate(2025, 3, 5), QTime(13, 0))}),
              cnn, "first invoiced sale");
        // Each pass copies as many rows as there are, cut in the last one to what is missing. For
        // 10,000 the count goes 1, 2, 4 and so on up to 8,192, and a final copy of 1,808 rows
        // completes it: 14 copies in all.
        for (qint64 have = 1; have < invoiced;) {
            const qint64 take = std::min(have, invoiced - have);
            check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Documento, Fecha, Referencia, ICliente, Subtotal, "
                                             "Impuesto1, StatusAdministrativo, StatusFinanciero, StatusFacturacion) "
                                             "SELECT Documento, Fecha, Referencia, ICliente, Subtotal, Impuesto1, "
                                             "StatusAdministrativo, StatusFinanciero, StatusFacturacion FROM Venta "
                                             "WHERE StatusFacturacion = 3 LIMIT %1")
                                  .arg(take)),
                  cnn, "invoiced sales");
            have += take;
        }
        // Copied rows get their keys from the engine, and InnoDB may leave gaps when it numbers an
        // INSERT ... SELECT, so the highest key is read instead of derived from the count. The
        // tickets start one above it and cannot collide with the history.
        const std::optional<QVariant> last = cnn.scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta"));
        check(bool(last), cnn, "last key");
        firstOpen = last->toLongLong() + 1;
        tickets(cnn, firstOpen, open);
        settle(cnn);
    }

    bench::Restaurant restaurant;
    qint64 open = 0;
    // Key of ticket "T-1", so ticket "T-n" has key firstOpen + n - 1.
    qint64 firstOpen = 0;
};

struct Reading
{
    const char* name;
    void (*run)(SearchDatabase&);
};

// Demands the exact number of tickets and the lowest key in first place, so a change in the order
// of the search's result fails here too. `size` must be at least 1, because first() is not valid
// on an empty list.
void expectFound(SearchDatabase& d, const QString& text, qint64 size, qint64 firstKey)
{
    const std::optional<QList<billmaker::TicketFound>> found = billmaker::buscarTickets(&d.restaurant.cnn(), text);
    check(bool(found), d.restaurant.cnn(), "ticket search");
    if (found->size() != size || found->first().key != firstKey)
        throw Failure(QStringLiteral("la búsqueda de «%1» dio %2 tickets").arg(text).arg(found->size()));
}

void searchBench(const char* name, db::Engine engine)
{
    const qint64 open = bench::scaled(1000);
    const qint64 counts[2] = {bench::scaled(10000), bench::scaled(1000000)};
    // Both databases stay open through all the readings, so that each round can time one right
    // after the other.
    std::unique_ptr<SearchDatabase> databases[2];
    for (int d = 0; d < 2; ++d) {
        databases[d] = std::make_unique<SearchDatabase>(engine);
        databases[d]->fill(counts[d], open);
    }
    const Reading readings[] = {
        {"todos los tickets (T-)",
         [](SearchDatabase& d) { expectFound(d, QStringLiteral("T-"), d.open, d.firstOpen); }},
        {"un ticket por su referencia",
         [](SearchDatabase& d) {
             // The ticket in the middle of the list: with 1,000 open tickets n is 500, the
             // reference "T-500" and the expected key firstOpen + 499.
             const qint64 n = (d.open + 1) / 2;
             const QString reference = QStringLiteral("T-%1").arg(n);
             const std::optional<QList<billmaker::TicketFound>> found =
                 billmaker::buscarTickets(&d.restaurant.cnn(), reference);
             check(bool(found), d.restaurant.cnn(), "ticket search");
             // Other tickets may match the text as well; the reading only asks that the wanted one
             // is among them.
             const bool has = std::any_of(found->begin(), found->end(),
                                          [&](const billmaker::TicketFound& f) { return f.key == d.firstOpen + n - 1; });
             if (!has)
                 throw Failure(QStringLiteral("la búsqueda de «%1» no lo encontró").arg(reference));
         }},
    };
    const int rounds = int(std::max<qint64>(5, bench::scaled(21)));
    constexpr int WarmUp = 2;
    for (const Reading& reading : readings) {
        std::vector<double> times[2];
        QElapsedTimer clock;
        // Rounds -2 and -1 run but are not recorded, so first-time costs stay out of the medians.
        // Alternating small and large within a round spreads any drift of the machine over both
        // medians instead of charging it to one.
        for (int r = -WarmUp; r < rounds; ++r)
            for (int d = 0; d < 2; ++d) {
                clock.start();
                reading.run(*databases[d]);
                if (r >= 0)
                    times[d].push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        const double small = median(times[0]);
        const double large = median(times[1]);
        // A small time of zero gives ratio 0 rather than a division by zero. Otherwise 2.0 ms and
        // 2.8 ms, say, give 1.40, which is within the goal.
        const double ratio = small > 0 ? large / small : 0;
        std::printf("%-8s búsqueda: %-30s %9.3f ms %9.3f ms %6.2f %s\n", name, reading.name, small, large, ratio,
                    ratio <= SearchGoal ? "sí" : "NO");
        std::fflush(stdout);
    }
}

// ---- "&Facturar >>" -----------------------------------------------------

// One press's records: `customers` invoices of one ticket split evenly.
QList<billmaker::cFact> press(int customers, qint64 firstFolio)
{
    const billmaker::Division part = billmaker::dividir(Currency::fromUnits(116), Currency(), 0.16, customers);
    QList<billmaker::cFact> list;
    // Folios are consecutive from the proposed one: 10 customers starting at folio 21 take 21 to
    // 30.
    for (int i = 0; i < customers; ++i) {
        billmaker::cFact f;
        f.Serie = QStringLiteral("F");
        f.Folio = firstFolio + i;
        f.ICliente = Customer;
        f.Subtotal = part.subtotal;
        f.IVA = part.impuesto;
        f.Fecha = QDate(2026, 3, 5);
        list.append(f);
    }
    return list;
}

// The same rows as a press writes, in bare bound statements: the claim, per
// invoice its folio, its head and its line (each key as the engine gave
// it), and the series' counter moved once to the last folio.
void barePress(db::Connection& cnn, qint64 ticket, const QList<billmaker::cFact>& list, qint64 series, qint64 product)
{
    db::Transaction tx(cnn);
    check(tx.ok(), cnn, "begin");
    // The WHERE repeats every state a ticket must be in, so one already claimed (StatusFacturacion
    // 3) matches no row. `claimed` is then 0 and the press fails before it writes an invoice.
    qint64 claimed = 0;
    check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusFacturacion = 3 WHERE Sys_PK = ? AND Documento = 6 AND "
                                     "StatusAdministrativo = 3 AND StatusFinanciero = 2 AND StatusFacturacion = 1"),
                      {ticket}, &claimed)
              && claimed == 1,
          cnn, "claim");
    qint64 lastFolio = 0;
    for (const billmaker::cFact& f : list) {
        check(cnn.Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Sys_GUID, Block, Folio) VALUES (?, ?, ?)"),
                          {QUuid::createUuid().toString(QUuid::Id128), series, f.Folio}),
              cnn, "folio");
        // Read at once, because the next insert on this connection replaces the last key. The
        // invoice below stores this one in IFolio, which is why the folio row has to come first.
        const qint64 folio = cnn.lastInsertId();
        lastFolio = std::max<qint64>(lastFolio, f.Folio);
        check(cnn.Execute(QStringLiteral("INSERT INTO Venta (IFolio, Documento, Referencia, Fecha, ICliente, Subtotal, "
                                         "Impuesto1, ImporteAdicional, ICaja, ICConsumo, IDivisa, TipoCambio, "
                                         "StatusAdministrativo, StatusEntrega, StatusFacturacion, StatusFinanciero) "
                                         "VALUES (?, 4, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, 3, 0, 0, 2)"),
                          {folio, QStringLiteral("F-%1").arg(f.Folio), QDateTime(f.Fecha, QTime(0, 0)), f.ICliente,
                           QVariant::fromValue(f.Subtotal), QVariant::fromValue(f.IVA),
                           QVariant::fromValue(f.Propina)}),
              cnn, "invoice");
        // Also read before the line is inserted: the line points to its invoice through
        // FK_Venta_Detalle, and the final count in invoiceBench() joins on that column.
        const qint64 invoice = cnn.lastInsertId();
        check(cnn.Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, Cantidad, IProducto, Unidad, Precio, "
                                         "Impuesto1, Factor, Status, ICConsumo, Notas) VALUES (?, 1, ?, 'PZA', ?, ?, "
                                         "1, 0, 1, 'CONSUMO DE ALIMENTOS')"),
                          {invoice, product, QVariant::fromValue(f.Subtotal), QVariant::fromValue(f.IVA)}),
              cnn, "line");
    }
    // The counter only moves up: at 20 with a last folio of 30 it becomes 30, at 35 it stays. The
    // last folio is bound twice, once for the comparison and once for the new value.
    check(cnn.Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = CASE WHEN FolioActual < ? THEN ? "
                                     "ELSE FolioActual END WHERE Sys_PK = ?"),
                      {lastFolio, lastFolio, series}),
          cnn, "counter");
    check(tx.commit(), cnn, "commit");
}

struct InvoiceDatabase
{
    explicit InvoiceDatabase(db::Engine engine) : restaurant(engine) {}

    void fill(qint64 count)
    {
        QString error;
        // The restaurant's connection exists only once it opened: its own text says why not.
        check(restaurant.open(&error), QStringLiteral("restaurant: ") + error);
        db::Connection& cnn = restaurant.cnn();
        // Ticket keys are given, not generated, so 5000 up to 5000 + count - 1 must be free in the
        // newly opened restaurant. 50 tickets in 11 rounds use 5000 to 5549.
        firstTicket = 5000;
        tickets(cnn, firstTicket, count);
        // barePress() takes the keys of the series and of the product as plain values. Looking
        // them up here keeps that work outside the timings.
        const std::optional<QVariant> key = cnn.scalar(
            QStringLiteral("SELECT Sys_PK FROM BlockDocumentos WHERE Documento = 4 AND Serie = 'F'"));
        check(key && !key->isNull(), cnn, "invoice series");
        series = key->toLongLong();
        QString message;
        const std::optional<billmaker::Concepto> concepto = billmaker::conceptoFacturacion(&cnn, 1, &message);
        if (!concepto)
            throw Failure(message);
        product = concepto->key;
        settle(cnn);
    }

    bench::Restaurant restaurant;
    qint64 firstTicket = 0;
    qint64 series = 0;
    qint64 product = 0;
};

struct Pressing
{
    const char* name;
    int tickets;
    int customers;
};

void invoiceBench(const char* name, db::Engine engine)
{
    // These values outlive the call, so they are reset first and nothing from an earlier run stays
    // in them. barePress() writes a literal 1 in ICaja, ICConsumo and IDivisa; keep the two in
    // step, as both sides are meant to write the same rows.
    billmaker::libraryValues() = billmaker::LibraryValues{};
    billmaker::libraryValues().divisaPred = 1;
    billmaker::libraryValues().caja = 1;
    billmaker::libraryValues().cConsumo = 1;
    const int rounds = int(std::max<qint64>(3, bench::scaled(11)));
    const Pressing pressings[] = {{"50 tickets, un cliente cada uno", int(bench::scaled(50)), 1},
                                  {"un ticket a 10 clientes", 1, 10}};
    for (const Pressing& p : pressings) {
        // One database a side, with a ticket for every press of every round.
        InvoiceDatabase sides[2]{InvoiceDatabase(engine), InvoiceDatabase(engine)};
        for (InvoiceDatabase& side : sides)
            side.fill(qint64(p.tickets) * rounds);
        std::vector<double> times[2];
        QElapsedTimer clock;
        // Each side walks through its own tickets and never goes back, as a ticket can be claimed
        // only once.
        qint64 next[2] = {sides[0].firstTicket, sides[1].firstTicket};
        for (int r = 0; r < rounds; ++r) {
            for (int s = 0; s < 2; ++s) {
                db::Connection& cnn = sides[s].restaurant.cnn();
                billmaker::FolioManager folios;
                clock.start();
                for (int t = 0; t < p.tickets; ++t, ++next[s]) {
                    // The folio proposal is timed on both sides, so the ratio compares two full
                    // presses that differ only in how the rows are written.
                    QList<billmaker::cFact> list = press(p.customers, folios.nextFolio(&cnn, 4, QStringLiteral("F")));
                    if (s == 0) {
                        QString message;
                        if (!billmaker::GenerarFacturas(&cnn, next[s], QStringLiteral("CONSUMO DE ALIMENTOS"), list,
                                                        folios, &message))
                            throw Failure(QStringLiteral("Facturar: ") + message);
                    } else {
                        barePress(cnn, next[s], list, sides[s].series, sides[s].product);
                    }
                }
                // One entry is a whole round: the first line printed is the time of 50 presses,
                // not of one. No warm-up round is dropped here; the median keeps a slow first
                // round from setting the result.
                times[s].push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        }
        for (InvoiceDatabase& side : sides) {
            // Lines are counted through their invoice, so an invoice without a line adds nothing
            // to the count. With 11 rounds the expected numbers are 50 * 1 * 11 = 550 for the
            // first case and 1 * 10 * 11 = 110 for the second.
            const std::optional<QVariant> made = side.restaurant.cnn().scalar(
                QStringLiteral("SELECT COUNT(*) FROM DVenta d INNER JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                               "WHERE v.Documento = 4"));
            if (!made || made->toLongLong() != qint64(p.tickets) * p.customers * rounds)
                throw Failure(QStringLiteral("%1: no se hicieron todas las facturas").arg(QLatin1String(p.name)));
        }
        const double real = median(times[0]);
        const double bare = median(times[1]);
        const double ratio = bare > 0 ? real / bare : 0;
        std::printf("%-8s facturar: %-30s %9.3f ms %9.3f ms %6.2f %s\n", name, p.name, real, bare, ratio,
                    ratio <= InvoiceGoal ? "sí" : "NO");
        std::fflush(stdout);
    }
}

// The audit of the bare side (ctest runs it): a database a side, a press of
// a ticket to 10 customers each after one of each, measured by rows per
// table and statements.
bool audit(const char* name, db::Engine engine)
{
    billmaker::libraryValues() = billmaker::LibraryValues{};
    billmaker::libraryValues().divisaPred = 1;
    billmaker::libraryValues().caja = 1;
    billmaker::libraryValues().cConsumo = 1;
    InvoiceDatabase sides[2]{InvoiceDatabase(engine), InvoiceDatabase(engine)};
    bench::SideWork work[2];
    for (int s = 0; s < 2; ++s) {
        // Two tickets a side, since a ticket can be invoiced only once: the first for the press
        // that is not measured, the second for the one that is.
        sides[s].fill(2);
        db::Connection& cnn = sides[s].restaurant.cnn();
        billmaker::FolioManager folios;
        const auto pressOne = [&](qint64 ticket) {
            QList<billmaker::cFact> list = press(10, folios.nextFolio(&cnn, 4, QStringLiteral("F")));
            QString message;
            if (s == 1)
                barePress(cnn, ticket, list, sides[s].series, sides[s].product);
            else if (!billmaker::GenerarFacturas(&cnn, ticket, QStringLiteral("CONSUMO DE ALIMENTOS"), list, folios,
                                                 &message))
                throw Failure(QStringLiteral("Facturar: ") + message);
        };
        // The first press stays out of the measurement, so work done only once per connection or
        // per folio manager is not counted for either side.
        pressOne(sides[s].firstTicket);
        work[s] = bench::measureSide(cnn, [&] { pressOne(sides[s].firstTicket + 1); });
    }
    return bench::auditSides(name, work[0], work[1]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--audit")))
        return bench::runAudit(audit);
    std::printf("Búsqueda de tickets a facturar (%lld tickets; ms, mediana): con %lld ventas facturadas, con %lld, "
                "y la razón (meta <= %.1f).\n",
                static_cast<long long>(bench::scaled(1000)), static_cast<long long>(bench::scaled(10000)),
                static_cast<long long>(bench::scaled(1000000)), SearchGoal);
    std::printf("Facturar (ms, mediana): por el sistema, con las sentencias desnudas, y la razón (meta <= %.1f).\n",
                InvoiceGoal);
    // Each engine does its searches first and then its invoicing. The value returned becomes the
    // exit code of the program.
    return bench::runOnEngines([](const char* name, db::Engine engine) {
        searchBench(name, engine);
        invoiceBench(name, engine);
    });
}
