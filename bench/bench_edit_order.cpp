// Editing the orders of a big table account: an account of 50 production
// orders of 10 lines, each line with an extra that has an extra of its own.
//   abrir:   loading the editing list against one query that reads the same
//            rows (goal: at most 2 times);
//   guardar: the write-back of 20 removed lines (cancellation records off)
//            against the bare deletes of those lines with their extras and
//            ingredient changes, each table's rows in one statement, in one
//            transaction (goal: at most 3 times).
// Both engines (MariaDB when SUITE_MARIADB_HOST names a server);
// SUITE_BENCH_SCALE multiplies the rounds. A report: it fails only when a
// step fails.

#include "bench/BenchAudit.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "pos/shared/sale/OrderEditing.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Orders = 50;
constexpr int LinesPerOrder = 10;
constexpr int Removed = 20;

using bench::check;

struct Bench
{
    explicit Bench(db::Engine engine) : restaurant(engine)
    {
        QString error;
        check(restaurant.open(&error), error);
        rules.SetObjects(&restaurant.cnn(), nullptr, QStringLiteral("bench"));
        rules.DecPreMontos = 2;
    }

    db::Connection& cnn() { return restaurant.cnn(); }

    qint64 insert(const QString& sql, QVariantList values)
    {
        values.prepend(vb::NewGuidText());
        check(cnn().Execute(sql, values), cnn().lastErrorText());
        return cnn().lastInsertId();
    }

    // A new open account with its orders; the keys of its order lines.
    QList<qint64> account(qint64* sale)
    {
        db::Transaction tx(cnn());
        *sale = insert(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, StatusAdministrativo, IDivisa, ICConsumo, "
                                      "tlvnMesa) VALUES (?, 6, 1, 1, 1, 'B')"),
                       {});
        QList<qint64> lines;
        for (int o = 0; o < Orders; ++o) {
            const qint64 order = insert(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, ICProduccion, ICConsumo, "
                                                       "IDivisa, Referencia) VALUES (?, ?, 1, 1, 1, 'BENCH')"),
                                        {*sale});
            for (int l = 0; l < LinesPerOrder; ++l) {
                const qint64 line = insert(
                    QStringLiteral("INSERT INTO DOrden (Sys_GUID, FK_Orden_Detalle, IProducto, Cantidad, Precio, IDivisa) "
                                   "VALUES (?, ?, ?, ?, ?, 1)"),
                    {order, 11 + l % 3, 1 + l % 2, QVariant::fromValue(Currency::fromDouble(50 + l))});
                const qint64 extra = insert(QStringLiteral("INSERT INTO DAdicionales (Sys_GUID, FK_DOrden_Adicionales, "
                                                           "IProducto, Cantidad, Precio) VALUES (?, ?, 17, 1, 5)"),
                                            {line});
                insert(QStringLiteral("INSERT INTO DAdic2 (Sys_GUID, FK_DAdicionales_IAdicionales, IProducto, Cantidad, "
                                      "Precio) VALUES (?, ?, 18, 1, 0)"),
                       {extra});
                lines << line;
            }
        }
        check(rules.ActualizaVentaDeOrdenesProd(*sale, 1), rules.LastErrDescrip);
        check(tx.commit(), cnn().lastErrorText());
        return lines;
    }

    pos::OrderEditing editing()
    {
        pos::OrderEditing::Setup s;
        s.connection = &cnn();
        s.rules = &rules;
        s.moneyFormat = QStringLiteral("#,0.00");
        s.warehouse = 1;
        return pos::OrderEditing(s);
    }

    // The same rows as the list, read by one query.
    int bareRead(qint64 sale)
    {
        const std::optional<db::Recordset> rows = cnn().OpenRecordset(
            QStringLiteral("SELECT DOrden.Sys_PK, DOrden.Cantidad, Producto.Descripcion, DOrden.Precio, DOrden.D1, "
                           "DOrden.D2, Orden.Sys_PK FROM Orden INNER JOIN DOrden ON DOrden.FK_Orden_Detalle = Orden.Sys_PK "
                           "INNER JOIN Producto ON Producto.Sys_PK = DOrden.IProducto WHERE Orden.IVenta = ?"),
            {sale});
        check(rows.has_value(), cnn().lastErrorText());
        int n = 0;
        db::Recordset r = *rows;
        for (r.MoveFirst(); !r.eof(); r.MoveNext()) {
            n += r.field(2).asString().isEmpty() ? 0 : 1;
            n += r.field(3).asCurrency() > Currency() ? 0 : 1;
        }
        return n;
    }

    // The same rows deleted the fastest honest way: each table's rows of
    // all the lines in one statement.
    void bareDelete(const QList<qint64>& lines)
    {
        db::Transaction tx(cnn());
        QVariantList keys;
        for (qint64 line : lines)
            keys << line;
        const QString in = QStringList(keys.size(), QStringLiteral("?")).join(QLatin1Char(','));
        check(cnn().Execute(QStringLiteral("DELETE FROM DAdic2 WHERE FK_DAdicionales_IAdicionales IN "
                                           "(SELECT Sys_PK FROM DAdicionales WHERE FK_DOrden_Adicionales IN (%1))")
                                .arg(in),
                            keys)
                  && cnn().Execute(QStringLiteral("DELETE FROM DAdicionales WHERE FK_DOrden_Adicionales IN (%1)").arg(in),
                                   keys)
                  && cnn().Execute(
                      QStringLiteral("DELETE FROM DCantidades WHERE FK_DOrden_CantidadesVariadas IN (%1)").arg(in), keys)
                  && cnn().Execute(QStringLiteral("DELETE FROM DOrden WHERE Sys_PK IN (%1)").arg(in), keys),
              cnn().lastErrorText());
        check(tx.commit(), cnn().lastErrorText());
    }

    // A new account with twenty lines spread over it taken out in the
    // editing (from the end, so rows stay put) and saved; the time of the
    // save.
    qint64 editedSave()
    {
        qint64 edited = 0;
        account(&edited);
        pos::OrderEditing list = editing();
        check(list.CargarOrdenes(edited), list.loadError);
        for (int i = Removed - 1; i >= 0; --i)
            list.QuitarLinea(i * (Orders * LinesPerOrder / Removed));
        QElapsedTimer timer;
        timer.start();
        const pos::OrderEditing::Outcome out = list.GuardarCambios(QStringLiteral("bench"), false);
        const qint64 ns = timer.nsecsElapsed();
        check(out.ok, out.message);
        return ns;
    }

    // The same twenty lines of a new account deleted bare; the time of the
    // deletes.
    qint64 bareRemoval()
    {
        qint64 sale = 0;
        const QList<qint64> lines = account(&sale);
        QList<qint64> removed;
        for (int i = 0; i < Removed; ++i)
            removed << lines[i * (Orders * LinesPerOrder / Removed)];
        QElapsedTimer timer;
        timer.start();
        bareDelete(removed);
        return timer.nsecsElapsed();
    }

    bench::Restaurant restaurant;
    rulecore::cActions rules;
};

void run(const char* name, db::Engine engine, int rounds)
{
    Bench b(engine);
    qint64 sale = 0;
    b.account(&sale);

    qint64 loadNs = 0;
    qint64 readNs = 0;
    QElapsedTimer timer;
    for (int r = 0; r < rounds * 4; ++r) {
        pos::OrderEditing editing = b.editing();
        timer.start();
        check(editing.CargarOrdenes(sale), editing.loadError);
        loadNs += timer.nsecsElapsed();
        check(editing.lines.size() == Orders * LinesPerOrder, QStringLiteral("lista incompleta"));
        timer.start();
        b.bareRead(sale);
        readNs += timer.nsecsElapsed();
    }
    const double loadMs = loadNs / 1e6 / (rounds * 4);
    const double readMs = readNs / 1e6 / (rounds * 4);
    std::printf("%-8s abrir    %5d %10.3f %10.3f %7.2f %s\n", name, rounds * 4, loadMs, readMs, loadMs / readMs,
                loadMs / readMs <= 2 ? "sí" : "NO");

    qint64 saveNs = 0;
    qint64 deleteNs = 0;
    for (int r = 0; r < rounds; ++r) {
        saveNs += b.editedSave();
        deleteNs += b.bareRemoval();
    }
    const double saveMs = saveNs / 1e6 / rounds;
    const double deleteMs = deleteNs / 1e6 / rounds;
    std::printf("%-8s guardar  %5d %10.3f %10.3f %7.2f %s\n", name, rounds, saveMs, deleteMs, saveMs / deleteMs,
                saveMs / deleteMs <= 3 ? "sí" : "NO");
}

// The audit of the bare side (ctest runs it): an account of each, twenty
// lines taken out of it by the editing and by the bare deletes, measured by
// rows per table and statements.
bool audit(const char* name, db::Engine engine)
{
    Bench b(engine);
    const bench::SideWork product = bench::measureSide(b.cnn(), [&] { b.editedSave(); });
    const bench::SideWork bare = bench::measureSide(b.cnn(), [&] { b.bareRemoval(); });
    return bench::auditSides(name, product, bare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--audit")))
        return bench::runAudit(audit);
    const int rounds = int(bench::scaled(5));
    std::printf("Cuenta de %d órdenes de %d renglones con adicionales (ms). abrir: lista frente a una consulta de las "
                "mismas filas (meta <= 2); guardar: %d renglones quitados frente a los DELETE solos (meta <= 3).\n",
                Orders, LinesPerOrder, Removed);
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
