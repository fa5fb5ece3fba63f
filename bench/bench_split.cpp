// Applying an account split: a table account of 100 order lines divided into
// 10 accounts (9 new ones get 9 or 10 lines each, whole; the rest stays),
// applied through AccountSplit in its one transaction, against the bare
// writes of the same rows in one transaction (the new orders and their
// lines, the moved lines deleted, every sale's lines and notes written
// again). Goal: at most 3 times the bare writes. Both engines (MariaDB when
// SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE multiplies the
// rounds. Fails only when a step fails.

#include "bench/BenchAudit.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"
#include "pos/shared/tables/AccountSplit.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Lines = 100;
constexpr int Accounts = 10;

using bench::check;

struct Bench
{
    explicit Bench(db::Engine engine) : restaurant(engine)
    {
        QString error;
        check(restaurant.open(&error), error);
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &restaurant.cnn();
        logic.SetObjects(objects);
        logic.Settings.gDefaultCurrency = 1;
        logic.Settings.gMoneyDecimals = 2;
        logic.sale.centre = 1;
        logic.sale.warehouse = 1;
        rules().SetObjects(&restaurant.cnn(), nullptr, QStringLiteral("bench"));
        rules().DecPreMontos = 2;
    }
    rulecore::cActions& rules() { return *logic.TlvnBLogic(); }
    db::Connection& cnn() { return restaurant.cnn(); }

    qint64 newSale(const QString& name)
    {
        check(cnn().Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, StatusAdministrativo, IDivisa, "
                                           "TipoCambio, ICConsumo, tlvnMesa, IAgente) VALUES (?, 6, 1, 1, 1, 1, ?, 2)"),
                            {guids.GetGUID(), name}),
              cnn().lastErrorText());
        return cnn().lastInsertId();
    }
    // A table account of 100 lines, one production order.
    qint64 table(int round)
    {
        const qint64 sale = newSale(QStringLiteral("B%1").arg(round));
        fingerkit::cItemABCol items;
        for (int i = 0; i < Lines; ++i) {
            auto item = std::make_shared<fingerkit::cItemAB>();
            item->PKProducto = qint32(11 + i % 4);
            item->CProduccion = 1;
            fingerkit::tImporteAB base;
            base.Cantidad = 1 + i % 3;
            base.PrecioU = Currency::fromDouble(50 + (i % 7) * 10.5);
            item->setImporteBase(base);
            items.Add(item);
        }
        check(rules().CrearOrdenProduccion(items, sale, 2, 1, 1) && rules().ActualizarDetalleVenta(items, sale, 1),
              rules().LastErrDescrip);
        return sale;
    }
    QList<qint64> newAccounts(int round)
    {
        QList<qint64> keys;
        for (int a = 1; a < Accounts; ++a)
            keys << newSale(QStringLiteral("B%1@%2").arg(round).arg(a));
        return keys;
    }

    // The split through AccountSplit; the time of AplicarDivision.
    qint64 split(int round)
    {
        const qint64 sale = table(round);
        pos::AccountSplit s(logic, cnn());
        check(s.NumeroCuentas(sale) && s.CargarOrdenes(), QStringLiteral("carga"));
        const QList<qint64> keys = newAccounts(round);
        for (int a = 0; a < keys.size(); ++a)
            s.cmbCuentas.append({QStringLiteral("B%1@%2").arg(round).arg(a + 1), keys.at(a)});
        s.mCuentaActual = keys.first();
        for (int a = 0; a < keys.size(); ++a) {
            check(s.SeleccionarCuenta(keys.at(a)), QStringLiteral("cuenta"));
            for (int n = 0; n < Lines / Accounts; ++n) {
                int row = 0;
                check(s.MoverElemento(1, true, row), QStringLiteral("mover"));
            }
        }
        QElapsedTimer timer;
        timer.start();
        check(s.AplicarDivision(true), s.failure ? s.failure->text : QStringLiteral("aplicar"));
        const qint64 ns = timer.nsecsElapsed();
        // What the split left as sale lines, account by account (the table
        // first), for the bare side to write the same.
        splitLines.clear();
        for (qint64 account : QList<qint64>{sale} + keys) {
            std::optional<db::Recordset> r = cnn().OpenRecordset(
                QStringLiteral("SELECT IProducto, Cantidad, Precio, XFacturar, XSalir, Status FROM DVenta "
                               "WHERE FK_Venta_Detalle = ? ORDER BY Sys_PK"),
                {account});
            check(r.has_value(), cnn().lastErrorText());
            QList<QVariantList> rows;
            for (; !r->eof(); r->MoveNext())
                rows << QVariantList{r->value(0), r->value(1), r->value(2), r->value(3), r->value(4), r->value(5)};
            splitLines << rows;
        }
        return ns;
    }

    // The same rows written bare, the fastest honest way: what the split
    // leaves in the database (the sale lines those of the last split), the rows of one table together (each new
    // order's lines in one insert, the moved lines in one delete, every
    // account's sale lines deleted and inserted again at once, their notes
    // in one update).
    qint64 bare(int round)
    {
        const qint64 sale = table(round);
        const QList<qint64> keys = newAccounts(round);
        std::optional<db::Recordset> lines = cnn().OpenRecordset(
            QStringLiteral("SELECT DOrden.Sys_PK, DOrden.IProducto, DOrden.Cantidad, DOrden.Precio FROM DOrden INNER "
                           "JOIN Orden ON Orden.Sys_PK = DOrden.FK_Orden_Detalle WHERE Orden.IVenta = ? ORDER BY "
                           "DOrden.Sys_PK"),
            {sale});
        check(lines.has_value(), cnn().lastErrorText());
        QList<QVariantList> rows;
        for (; !lines->eof(); lines->MoveNext())
            rows << QVariantList{lines->field(0).Value(), lines->field(1).Value(), lines->field(2).Value(),
                                 lines->field(3).Value()};
        const QDateTime now = QDateTime::currentDateTime();
        QElapsedTimer timer;
        timer.start();
        db::Transaction tx(cnn());
        int next = 0;
        QVariantList moved;
        for (qint64 account : keys) {
            check(cnn().Execute(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, IAgente, ICProduccion, ICConsumo, "
                                               "IDivisa, TipoCambio, Referencia, Status, FechaPedido, HoraPedido, "
                                               "Importe) VALUES (?, ?, 2, 1, 1, 1, 1, ?, 0, ?, ?, 0)"),
                                {guids.GetGUID(), account, guids.GetGUID(), now, now}),
                  cnn().lastErrorText());
            const qint64 order = cnn().lastInsertId();
            QList<QVariantList> orderLines;
            for (int n = 0; n < Lines / Accounts; ++n, ++next) {
                const QVariantList& r = rows.at(next);
                orderLines << QVariantList{guids.GetGUID(), order, r.at(1), r.at(2), r.at(3), 1, 1};
                moved << r.at(0);
            }
            check(cnn().InsertRows(QStringLiteral("DOrden"),
                                   {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Orden_Detalle"),
                                    QStringLiteral("IProducto"), QStringLiteral("Cantidad"), QStringLiteral("Precio"),
                                    QStringLiteral("IDivisa"), QStringLiteral("TipoCambio")},
                                   orderLines),
                  cnn().lastErrorText());
        }
        check(cnn().Execute(QStringLiteral("DELETE FROM DOrden WHERE Sys_PK IN (%1)")
                                .arg(QStringList(moved.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                            moved),
              cnn().lastErrorText());
        // Every account's sale lines as the split leaves them.
        const QList<qint64> accounts = QList<qint64>{sale} + keys;
        check(splitLines.size() == accounts.size(), QStringLiteral("sin división de referencia"));
        QVariantList all;
        QList<QVariantList> saleLines;
        for (qsizetype a = 0; a < accounts.size(); ++a) {
            all << accounts[a];
            for (const QVariantList& l : splitLines[a])
                saleLines << QVariantList{guids.GetGUID(), accounts[a]} + l;
        }
        const QString marks = QStringList(all.size(), QStringLiteral("?")).join(QLatin1Char(','));
        check(cnn().Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle IN (%1)").arg(marks), all),
              cnn().lastErrorText());
        check(cnn().InsertRows(QStringLiteral("DVenta"),
                               {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Venta_Detalle"), QStringLiteral("IProducto"),
                                QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("XFacturar"),
                                QStringLiteral("XSalir"), QStringLiteral("Status")},
                               saleLines),
              cnn().lastErrorText());
        check(cnn().Execute(QStringLiteral("UPDATE Venta SET Notas = ?, Subtotal = 100 WHERE Sys_PK IN (%1)").arg(marks),
                            QVariantList{QStringLiteral("Mesa dividida")} + all),
              cnn().lastErrorText());
        check(tx.commit(), cnn().lastErrorText());
        return timer.nsecsElapsed();
    }

    bench::Restaurant restaurant;
    pos::cAppLogic logic;
    rulecore::eGUID guids;
    // The sale lines of the last split's accounts (see split).
    QList<QList<QVariantList>> splitLines;
};

void run(const char* name, db::Engine engine, int rounds)
{
    Bench b(engine);
    b.split(0);
    b.bare(0);
    qint64 splitNs = 0;
    qint64 bareNs = 0;
    for (int r = 1; r <= rounds; ++r) {
        splitNs += b.split(r);
        bareNs += b.bare(rounds + r);
    }
    const double splitMs = splitNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    std::printf("%-8s dividir %5d %10.3f %10.3f %7.2f %s\n", name, rounds, splitMs, bareMs, splitMs / bareMs,
                splitMs / bareMs <= 3.0 ? "sí" : "NO");
}

// The audit of the bare side (ctest runs it): after a split of each, one
// more of each measured, rows per table and statements.
bool audit(const char* name, db::Engine engine)
{
    Bench b(engine);
    b.split(0);
    b.bare(1);
    const bench::SideWork product = bench::measureSide(b.cnn(), [&] { b.split(2); });
    const bench::SideWork bare = bench::measureSide(b.cnn(), [&] { b.bare(3); });
    return bench::auditSides(name, product, bare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fingerkit::LibraryContext::instance().setMoneyDecimals(2);
    if (QCoreApplication::arguments().contains(QStringLiteral("--audit")))
        return bench::runAudit(audit);
    const int rounds = int(bench::scaled(20));
    std::printf("Cuenta de %d renglones dividida en %d cuentas (ms): la división aplicada frente a las escrituras "
                "desnudas de los mismos renglones (meta <= 3).\n",
                Lines, Accounts);
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
