// The whole cancellation of a processed cash ticket of 30 lines as the
// ticket search does it (the conditional take of the ticket, the stock entry
// of what left the stock, the cash-out, the lines and statuses), against the
// bare writes of the same rows the fastest honest way (the stock entry's
// lines in one multi-row insert, the stock moved once) in one transaction.
// Both engines in one run (MariaDB when SUITE_MARIADB_HOST names
// a server). Prints the times and the ratio (goal: at most 3); fails only
// when a step fails. SUITE_BENCH_SCALE multiplies the number of rounds.

#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "pos/shared/sale/TicketCancellation.h"
#include "pos/shared/sale/cAppLogic.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/stockrules/LBInventario.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

// Sets the line count for both sides of the comparison: ticket() inserts this many lines and
// charges 45 × 30 = 1350, and bare() enters, restocks and pays out the same figures. Changing it
// here keeps them in step.
constexpr int Lines = 30;
// Every ticket line names this one product, which is what lets bare() restore the stock with a
// single UPDATE.
constexpr qint64 Cerveza = 21;

using bench::check;

// Wraps the amount as a Currency inside the QVariant, so statements bind the money type and not a
// plain double.
QVariant money(double amount)
{
    return QVariant::fromValue(Currency::fromDouble(amount));
}

// Holds the rule objects and the open cut that both ways of cancelling share. The connection is
// kept by reference and must outlive this struct. The constructor gives logic the addresses of
// cash and inventory, so a World must stay where it was built: a copy's logic would still point
// into the original.
struct World
{
    explicit World(db::Connection& c) : cnn(c)
    {
        // The open cut has to be in the table before CorteAbierto looks for it below; ticket() and
        // bare() both write its key into their rows.
        check(cnn.Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                         "VALUES ('CORTE-BENCH', ?, 0, 1, 1)"),
                          {QDateTime::currentDateTime()}),
              cnn.lastErrorText());
        cash.SetObjects(&cnn, nullptr);
        cash.setCorteActual(cash.CorteAbierto(1));
        check(cash.CorteActual() != nullptr, cash.LastErrDescrip);
        inventory.SetObjects(&cnn);
        logic.TlvnBLogic()->SetObjects(&cnn, nullptr, QStringLiteral("bench"));
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn;
        objects.LBEfectivo = &cash;
        logic.SetObjects(objects);
        // These categories agree with the rows written by hand: ticket() takes its payment in
        // under category 1 and bare() pays out under category 2.
        logic.Settings.gRefundCategory = 2;
        logic.Settings.gPaymentCategory = 1;
        logic.Settings.gMoneyDecimals = 2;
        logic.Settings.gMoneyTolerance = Currency::fromDouble(0.01);
        logic.afterSaleSetup.inventory = &inventory;
    }

    // A paid cash ticket of 30 lines of one beer at 45 each, all of it out
    // of the stock; its cash came into the drawer.
    qint64 ticket()
    {
        cashrules::Movement m;
        // The counter goes up before use, giving B-1, B-2 and so on, so each ticket of this World
        // has its own reference, shared by its cash movement and its Venta row.
        m.reference = QStringLiteral("B-%1").arg(++made);
        m.concepto = QStringLiteral("Venta");
        m.currency = 1;
        m.amount = Currency::fromUnits(45 * Lines);
        m.category = 1;
        // The cash movement comes first because the Venta row stores its key in IMovCaja.
        std::unique_ptr<entities::MovCaja> in = cash.Ingreso(cash.CorteActual(), m);
        check(in != nullptr, cash.LastErrDescrip);
        db::Transaction tx(cnn);
        // StatusAdministrativo starts at 3, the value bare() requires before it will take the
        // ticket.
        check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, Referencia, ICliente, "
                                         "ICConsumo, IDivisa, TipoCambio, ICorte, ICaja, IMovCaja, Subtotal, "
                                         "StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, "
                                         "FormaPago) VALUES (?, 6, ?, ?, 1, 1, 1, 1, ?, 1, ?, ?, 3, 2, 1, 3, 1)"),
                          {guids.GetGUID(), QDateTime::currentDateTime(), m.reference, cash.currentCutKey(),
                           in->keyValue(), money(45 * Lines)}),
              cnn.lastErrorText());
        // Read before the lines are inserted, since each of those inserts may replace the last id.
        const qint64 key = cnn.lastInsertId();
        // One statement per line is acceptable here because run() creates its tickets outside the
        // timed sections.
        for (int i = 0; i < Lines; ++i)
            check(cnn.Execute(QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, "
                                             "Precio, Factor, Unidad, IAlmacen, XSalir, XFacturar, Status) "
                                             "VALUES (?, ?, ?, 1, ?, 1, 'pza', 1, 0, 1, 2)"),
                              {guids.GetGUID(), key, Cerveza, money(45)}),
                  cnn.lastErrorText());
        check(tx.commit(), cnn.lastErrorText());
        return key;
    }

    // The same rows written directly, the stock entry's lines together.
    void bare(qint64 key)
    {
        db::Transaction tx(cnn);
        qint64 taken = 0;
        // The status in the WHERE clause makes this a conditional take: a ticket already at 99
        // matches no row, taken stays 0 and the check fails before any stock or cash is written.
        check(cnn.Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99, StatusFinanciero = 0, "
                                         "StatusEntrega = 0 WHERE Sys_PK = ? AND StatusAdministrativo = 3"),
                          {key}, &taken)
                  && taken == 1,
              cnn.lastErrorText());
        check(cnn.Execute(QStringLiteral("INSERT INTO Cardex (Sys_GUID, ICategoria, Descripcion, Fecha) "
                                         "VALUES (?, 1, 'bare', ?)"),
                          {guids.GetGUID(), QDateTime::currentDateTime()}),
              cnn.lastErrorText());
        const qint64 cardex = cnn.lastInsertId();
        // Each row follows the column order given to InsertRows below: one unit in, none out, a
        // charge of 10 and no credit. The cost is a constant, so no time goes into looking it up.
        QList<QVariantList> lines;
        for (int i = 0; i < Lines; ++i)
            lines << QVariantList{guids.GetGUID(), cardex, Cerveza, 1, 1, 0, money(10), 0};
        check(cnn.InsertRows(QStringLiteral("DCardex"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Cardex_Movimientos"),
                              QStringLiteral("IProducto"), QStringLiteral("IAlmacen"), QStringLiteral("Entrada"),
                              QStringLiteral("Salida"), QStringLiteral("Cargos"), QStringLiteral("Abonos")},
                             lines),
              cnn.lastErrorText());
        // Thirty entries of one unit, all of the same product and warehouse, add up to one change
        // of +30.
        check(cnn.Execute(QStringLiteral("UPDATE Existencias SET Existencia = Existencia + ? "
                                         "WHERE FK_Producto_IExistencias = ? AND IAlmacen = 1"),
                          {Lines, Cerveza}),
              cnn.lastErrorText());
        // Ingreso 0 marks the movement as money going out, for the same 1350 that ticket() took
        // in.
        check(cnn.Execute(QStringLiteral("INSERT INTO MovCaja (Sys_GUID, TipoDocumento, Fecha, Hora, Referencia, "
                                         "Notas, IDivisa, TipoCambio, ICategoria, ICorte, Efectivo, Ingreso, "
                                         "Cancelado) VALUES (?, 0, ?, ?, 'bare', 'bare', 1, 1, 2, ?, ?, 0, 0)"),
                          {guids.GetGUID(), QDateTime::currentDateTime(), QDateTime::currentDateTime(),
                           cash.currentCutKey(), money(45 * Lines)}),
              cnn.lastErrorText());
        check(cnn.Execute(QStringLiteral("UPDATE DVenta SET XFacturar = 0, XSalir = 0, Status = 0, Documento = NULL "
                                         "WHERE FK_Venta_Detalle = ?"),
                          {key}),
              cnn.lastErrorText());
        // The commit falls inside the caller's timed section, so its cost counts towards the bare
        // time.
        check(tx.commit(), cnn.lastErrorText());
    }

    // Members are destroyed in reverse order, so logic goes before the cash and inventory objects
    // it points to. Keep it declared after them.
    db::Connection& cnn;
    cashrules::LBEfectivo cash;
    stockrules::LBInventario inventory;
    pos::cAppLogic logic;
    rulecore::eGUID guids;
    int made = 0;
};

// Measures one engine on a restaurant of its own, so the counts and times of one engine do not
// touch the other's.
void run(const char* name, db::Engine engine, int rounds)
{
    bench::Restaurant restaurant(engine);
    QString error;
    check(restaurant.open(&error), error);
    World world(restaurant.cnn());
    pos::TicketCancellation cancel(world.logic);
    QString told;
    // Keeps the last text the cancellation reports, so that a failed check can show it as the
    // reason.
    cancel.notify = [&told](const QString& text, ui::Icon) { told = text; };

    // One round of each first, so that both start with warm statements.
    check(cancel.CancelWholeTicket(world.ticket()), told);
    world.bare(world.ticket());
    // All tickets exist before the clock starts, two per round: 100 rounds prepare 200.
    QList<qint64> tickets;
    for (int r = 0; r < 2 * rounds; ++r)
        tickets << world.ticket();

    qint64 cancelNs = 0;
    qint64 bareNs = 0;
    QElapsedTimer timer;
    // The two ways alternate within each round, so growing tables and drifting machine load weigh
    // on both alike. Round 3, for example, cancels tickets[6] through the rules and tickets[7]
    // with the bare writes.
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        check(cancel.CancelWholeTicket(tickets[2 * r]), told);
        cancelNs += timer.nsecsElapsed();
        timer.start();
        world.bare(tickets[2 * r + 1]);
        bareNs += timer.nsecsElapsed();
    }
    // Both ways leave a ticket at status 99, and the two warm-up tickets count as well: 100 rounds
    // must give 202.
    check(restaurant.cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE StatusAdministrativo = 99"))->toInt()
              == 2 * rounds + 2,
          QStringLiteral("not every ticket was cancelled"));
    // Nanoseconds become milliseconds per ticket: 250,000,000 ns over 100 rounds is 2.5 ms.
    const double cancelMs = cancelNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    std::printf("%-8s %6d %12.3f %12.3f %8.2f %s\n", name, rounds, cancelMs, bareMs, cancelMs / bareMs,
                cancelMs / bareMs <= 3.0 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = int(bench::scaled(100));
    std::printf("Cancelación total de un ticket de contado de %d renglones (entrada de almacén, egreso, estados) "
                "frente a la escritura directa de las mismas filas (ms por ticket; meta: razón <= 3).\n",
                Lines);
    // The column widths repeat those of the printf in run(); change both together or the table
    // loses its alignment.
    std::printf("%-8s %6s %12s %12s %8s %s\n", "motor", "vueltas", "cancelar", "directo", "razón", "meta");
    // The lambda adds the round count to the two arguments runOnEngines supplies, and the value it
    // returns becomes the exit code.
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
