#pragma once

// The cashier's side of a charge, for a benchmark on the sample restaurant
// (bench/BenchRestaurant.h): a user logged in with the given rights, an open
// cut of register 1, the cash logic working in it and the sale logic with
// the sample data's money settings and full production.

#include "bench/BenchDatabase.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/gatekeep/UserManager.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QDateTime>
#include <QStringList>

namespace bench {

struct Cashier
{
    // On an open connection to the sample restaurant; throws a Failure.
    void setUp(db::Connection& cnn, const QStringList& rights)
    {
        gatekeep::UserAdmin admin(cnn);
        check(admin.registerKnownRights(), cnn, "rights");
        const qint64 user = admin.createUser(QStringLiteral("cajero"), QStringLiteral("Cajero"), QStringLiteral("c"));
        check(user > 0, cnn, "user");
        for (const QString& right : rights)
            check(admin.grantToUser(right, user), cnn, "right");
        users.SetConnection(&cnn);
        check(users.Login()->Login(QStringLiteral("cajero"), QStringLiteral("c")), cnn, "log-in");
        check(cnn.Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                         "VALUES ('BENCHCORTE', ?, 0, 1, 1)"),
                          {QDateTime::currentDateTime()}),
              cnn, "cut");
        cash.SetObjects(&cnn, &users);
        cash.setCorteActual(cash.CorteAbierto(1));
        check(cash.currentCutKey() > 0, cnn, "open cut");
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn;
        objects.LBEfectivo = &cash;
        objects.gUM = &users;
        logic.SetObjects(objects);
        logic.Settings.gDefaultCurrency = 1;
        logic.Settings.gPaymentCategory = 1;
        logic.Settings.gMoneyDecimals = 2;
        logic.Settings.gProductionMode = rulecore::cActions::cCompleto;
        logic.TlvnBLogic()->SetObjects(&cnn, nullptr, QStringLiteral("bench"));
        logic.TlvnBLogic()->DecPreMontos = 2;
    }

    gatekeep::UserManager users;
    cashrules::LBEfectivo cash;
    pos::cAppLogic logic;
};

// An order of `lines` recipe lines at 85 each (tacos, enchiladas,
// quesadilla in turn), made in production centre 1.
inline fingerkit::cItemABCol recipeOrder(int lines)
{
    fingerkit::cItemABCol items;
    for (int i = 0; i < lines; ++i) {
        auto item = std::make_shared<fingerkit::cItemAB>();
        item->PKProducto = qint32(11 + i % 3);
        item->CProduccion = 1;
        fingerkit::tImporteAB base;
        base.Cantidad = 1;
        base.PrecioU = Currency::fromUnits(85);
        item->setImporteBase(base);
        items.Add(item);
    }
    return items;
}

// The sample's dishes 11 to 13 are recipes kept out of stock ("No
// inventariable"), and production leaves such lines alone: nothing would be
// exploded. A kitchen that makes its dishes to order and counts what they use
// keeps them in stock, and so do the benchmarks that charge recipe lines:
// each line is then produced at charge time (its ingredients taken out of
// the raw-material warehouse, the dish entered into the finished one).
inline void stockTheDishes(db::Connection& cnn)
{
    check(cnn.Execute(QStringLiteral("UPDATE Producto SET ITipo = 2 WHERE Sys_PK IN (11, 12, 13)")), cnn,
          "stocked dishes");
}

// The last key of `table` (0 when empty).
inline qint64 lastKey(db::Connection& cnn, const char* table)
{
    const std::optional<QVariant> max =
        cnn.scalar(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM %1").arg(QLatin1String(table)));
    check(bool(max), cnn, "last key");
    return max->toLongLong();
}

// One stock movement as a charge wrote it: its head (category, description,
// date; whether it names the sale or one of its orders, and which one) and
// its lines (product, warehouse, in, out, charges, credits, text 1, text 2,
// and the sale line it takes out, as its index among the sale's lines or -1).
struct StockMovement
{
    QVariant categoria;
    QVariant descripcion;
    QVariant fecha;
    bool ofSale = false;
    int order = -1; // index among the sale's orders
    QList<QVariantList> lines;
};

// Everything that charging one sale wrote besides the sale and its cash
// movement: per order (in key order) its costs and its lines' costs, and
// the stock movements of its production and of the sale, in the order made.
struct ChargeWrites
{
    QList<QVariantList> orders;     // cDirecto, cIndirecto, cManoObra, cMaquinaria
    QList<QVariantList> orderLines; // the same, per line of every order in turn
    QList<StockMovement> movements;
};

namespace detail {

inline QList<QVariantList> rowsOf(db::Connection& cnn, const QString& sql, const QVariantList& values, int columns)
{
    std::optional<db::Recordset> r = cnn.OpenRecordset(sql, values);
    check(bool(r), cnn, "written rows");
    QList<QVariantList> rows;
    for (; !r->eof(); r->MoveNext()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << r->value(c);
        rows << row;
    }
    return rows;
}

inline QList<qint64> keysOf(db::Connection& cnn, const QString& sql, qint64 sale)
{
    QList<qint64> keys;
    for (const QVariantList& row : rowsOf(cnn, sql, {sale}, 1))
        keys << row[0].toLongLong();
    return keys;
}

inline QList<qint64> ordersOf(db::Connection& cnn, qint64 sale)
{
    return keysOf(cnn, QStringLiteral("SELECT Sys_PK FROM Orden WHERE IVenta = ? ORDER BY Sys_PK"), sale);
}

inline QList<qint64> orderLinesOf(db::Connection& cnn, qint64 sale)
{
    return keysOf(cnn,
                  QStringLiteral("SELECT d.Sys_PK FROM DOrden d JOIN Orden o ON o.Sys_PK = d.FK_Orden_Detalle "
                                 "WHERE o.IVenta = ? ORDER BY o.Sys_PK, d.Sys_PK"),
                  sale);
}

inline QList<qint64> saleLinesOf(db::Connection& cnn, qint64 sale)
{
    return keysOf(cnn, QStringLiteral("SELECT Sys_PK FROM DVenta WHERE FK_Venta_Detalle = ? ORDER BY Sys_PK"), sale);
}

} // namespace detail

// What charging `sales` (in that order) wrote, read back per sale. The stock
// movements are those after `lastCardex`: each sale's run of movements ends
// with the last one that names the sale or one of its orders (the exits of
// its production name neither), so the sales' runs follow one another.
inline QList<ChargeWrites> chargeWritesOf(db::Connection& cnn, qint64 lastCardex, const QList<qint64>& sales)
{
    QList<ChargeWrites> all;
    qint64 from = lastCardex;
    for (qint64 sale : sales) {
        ChargeWrites w;
        const QList<qint64> orders = detail::ordersOf(cnn, sale);
        const QList<qint64> saleLines = detail::saleLinesOf(cnn, sale);
        for (qint64 order : orders)
            w.orders << detail::rowsOf(cnn,
                                       QStringLiteral("SELECT cDirecto, cIndirecto, cManoObra, cMaquinaria FROM Orden "
                                                      "WHERE Sys_PK = ?"),
                                       {order}, 4)
                            .value(0);
        w.orderLines = detail::rowsOf(
            cnn,
            QStringLiteral("SELECT d.cDirecto, d.cIndirecto, d.cManoObra, d.cMaquinaria FROM DOrden d JOIN Orden o "
                           "ON o.Sys_PK = d.FK_Orden_Detalle WHERE o.IVenta = ? ORDER BY o.Sys_PK, d.Sys_PK"),
            {sale}, 4);
        const std::optional<QVariant> last = cnn.scalar(
            QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM Cardex WHERE Sys_PK > ? AND (IVenta = ? OR IOrden "
                           "IN (SELECT Sys_PK FROM Orden WHERE IVenta = ?))"),
            {from, sale, sale});
        check(bool(last), cnn, "last movement");
        const qint64 to = last->toLongLong();
        for (const QVariantList& head :
             detail::rowsOf(cnn,
                            QStringLiteral("SELECT Sys_PK, ICategoria, Descripcion, Fecha, IVenta, IOrden FROM Cardex "
                                           "WHERE Sys_PK > ? AND Sys_PK <= ? ORDER BY Sys_PK"),
                            {from, to}, 6)) {
            StockMovement m;
            m.categoria = head[1];
            m.descripcion = head[2];
            m.fecha = head[3];
            m.ofSale = head[4].toLongLong() == sale;
            m.order = head[5].isNull() ? -1 : int(orders.indexOf(head[5].toLongLong()));
            m.lines = detail::rowsOf(cnn,
                                     QStringLiteral("SELECT IProducto, IAlmacen, Entrada, Salida, Cargos, Abonos, "
                                                    "Texto1, Texto2, IDVenta FROM DCardex WHERE "
                                                    "FK_Cardex_Movimientos = ? ORDER BY Sys_PK"),
                                     {head[0]}, 9);
            for (QVariantList& line : m.lines)
                line[8] = line[8].isNull() ? -1 : int(saleLines.indexOf(line[8].toLongLong()));
            w.movements << m;
        }
        if (to > from)
            from = to;
        all << w;
    }
    return all;
}

// The same rows for `sale` (made like the charged one, its orders and their
// lines in the same order) written the fastest honest way: every order
// produced with its costs and every order line's costs, rows given the same
// costs by one statement; each stock movement's head, then its lines in one
// multi-row insert; the stock of each product and warehouse moved once by
// what all the movements move; the sale lines taken out by one statement;
// and for what was made, the product's last cost once per product. Inside
// the caller's transaction.
inline void writeBare(db::Connection& cnn, rulecore::eGUID& guids, qint64 sale, const ChargeWrites& w)
{
    const QList<qint64> orders = detail::ordersOf(cnn, sale);
    const QList<qint64> lines = detail::orderLinesOf(cnn, sale);
    const QList<qint64> saleLines = detail::saleLinesOf(cnn, sale);
    check(orders.size() == w.orders.size() && lines.size() == w.orderLines.size(), cnn, "same orders");
    const auto marks = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')); };
    // Each row's costs, as the charged sale's row in the same place has
    // them; the rows of equal costs together.
    const auto costs = [&](const QString& sql, const QList<QVariantList>& values, const QList<qint64>& keys) {
        QList<QVariantList> groups;
        QList<QVariantList> keysOf;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const qsizetype g = groups.indexOf(values[i]);
            if (g < 0) {
                groups << values[i];
                keysOf << QVariantList{keys[i]};
            } else {
                keysOf[g] << keys[i];
            }
        }
        for (qsizetype g = 0; g < groups.size(); ++g)
            check(cnn.Execute(sql.arg(marks(keysOf[g].size())), groups[g] + keysOf[g]), cnn, "costs");
    };
    costs(QStringLiteral("UPDATE Orden SET Status = 3, cDirecto = ?, cIndirecto = ?, cManoObra = ?, cMaquinaria = ? "
                         "WHERE Sys_PK IN (%1)"),
          w.orders, orders);
    costs(QStringLiteral("UPDATE DOrden SET cDirecto = ?, cIndirecto = ?, cManoObra = ?, cMaquinaria = ? "
                         "WHERE Sys_PK IN (%1)"),
          w.orderLines, lines);
    QList<QPair<QVariant, QVariant>> stockKeys; // product, warehouse
    QList<double> stockMoves;
    QVariantList linesOut;
    QList<QVariant> costed; // product
    QList<double> lastCosts;
    for (const StockMovement& m : w.movements) {
        const QVariant order = m.order >= 0 ? QVariant(orders.value(m.order)) : QVariant();
        const QVariant venta = m.ofSale ? QVariant(sale) : QVariant();
        check(cnn.Execute(QStringLiteral("INSERT INTO Cardex (Sys_GUID, ICategoria, Descripcion, Fecha, IOrden, "
                                         "IVenta) VALUES (?, ?, ?, ?, ?, ?)"),
                          {guids.GetGUID(), m.categoria, m.descripcion, m.fecha, order, venta}),
              cnn, "stock movement");
        const qint64 cardex = cnn.lastInsertId();
        QList<QVariantList> rows;
        for (const QVariantList& l : m.lines) {
            const int saleLine = l[8].toInt();
            rows << QVariantList{cardex, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7],
                                 saleLine >= 0 ? QVariant(saleLines.value(saleLine)) : QVariant()};
            const QPair<QVariant, QVariant> where{l[0], l[1]};
            const qsizetype s = stockKeys.indexOf(where);
            if (s < 0) {
                stockKeys << where;
                stockMoves << l[2].toDouble() - l[3].toDouble();
            } else {
                stockMoves[s] += l[2].toDouble() - l[3].toDouble();
            }
            if (saleLine >= 0 && !linesOut.contains(saleLines.value(saleLine)))
                linesOut << saleLines.value(saleLine);
            if (l[2].toDouble() > 0) {
                const double unit = l[4].toDouble() / l[2].toDouble();
                const qsizetype c = costed.indexOf(l[0]);
                if (c < 0) {
                    costed << l[0];
                    lastCosts << unit;
                } else {
                    lastCosts[c] = unit;
                }
            }
        }
        if (!rows.isEmpty())
            check(cnn.InsertRows(QStringLiteral("DCardex"),
                                 {QStringLiteral("FK_Cardex_Movimientos"), QStringLiteral("IProducto"),
                                  QStringLiteral("IAlmacen"), QStringLiteral("Entrada"), QStringLiteral("Salida"),
                                  QStringLiteral("Cargos"), QStringLiteral("Abonos"), QStringLiteral("Texto1"),
                                  QStringLiteral("Texto2"), QStringLiteral("IDVenta")},
                                 rows),
                  cnn, "stock movement lines");
    }
    for (qsizetype s = 0; s < stockKeys.size(); ++s)
        check(cnn.Execute(QStringLiteral("UPDATE Existencias SET Existencia = Existencia + ? WHERE "
                                         "FK_Producto_IExistencias = ? AND IAlmacen = ?"),
                          {stockMoves[s], stockKeys[s].first, stockKeys[s].second}),
              cnn, "stock");
    if (!linesOut.isEmpty())
        check(cnn.Execute(QStringLiteral("UPDATE DVenta SET XSalir = 0, Status = 2 WHERE Sys_PK IN (%1)")
                              .arg(marks(linesOut.size())),
                          linesOut),
              cnn, "sale lines out");
    for (qsizetype c = 0; c < costed.size(); ++c)
        check(cnn.Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = ? WHERE Sys_PK = ?"), {lastCosts[c], costed[c]}),
              cnn, "last cost");
}

} // namespace bench
