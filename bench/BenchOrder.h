/*
 * Supplies one fixed order in two forms: as an item collection for code that takes such a
 * collection, and as rows written straight to the tables. Both forms draw on the same four index
 * formulas, so a change to one formula changes both alike. The caller first makes a sale with
 * newSale and passes the key it returns to sendBare, which hangs the orders and the sale lines
 * from it. The caller also supplies the connection and the GUID source, and nothing is kept
 * between calls.
 */
#pragma once

// The order the order-confirmation benchmarks send: 20 lines of the sample
// menu to 3 production centres, a ticket to hold it, and the same rows
// written the fastest honest way (the orders, then the order lines and the
// sale lines in one multi-row insert each, the sale's totals, in one
// transaction). Failures throw std::runtime_error with the engine's text.

#include "controls/fingerkit/OrderLine.h"
#include "framework/core/Currency.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "libs/rulecore/eGUID.h"

#include <QHash>
#include <QPair>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace bench::order {

// With 20 lines over 3 centres, centres 1 and 2 get 7 lines each and centre 3 gets 6.
constexpr int Lines = 20;
constexpr int Centres = 3;

// Unqualified calls inside this namespace find this one before a function of the same name in the
// enclosing bench namespace.
inline void check(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

inline QVariant money(double amount)
{
    return QVariant::fromValue(Currency::fromDouble(amount));
}

// Line i: a product of the sample menu, its centre, quantity and price.
inline qint64 productOf(int i) { return 11 + i % 4; }
inline qint64 centreOf(int i) { return 1 + i % Centres; }
inline double quantityOf(int i) { return 1 + i % 3; }
inline double priceOf(int i) { return 50 + (i % 5) * 10.5; }

inline std::shared_ptr<fingerkit::cItemABCol> lines()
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

// An open ticket of consumption centre 1 to take the order.
inline qint64 newSale(db::Connection& cnn, rulecore::eGUID& guids)
{
    check(cnn.Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, StatusAdministrativo, IDivisa, ICConsumo) "
                                     "VALUES (?, 6, 1, 1, 1)"),
                      {guids.GetGUID()}),
          cnn.lastErrorText());
    // Read straight after the insert, since a later insert on the same connection would replace
    // the key.
    return cnn.lastInsertId();
}

inline void sendBare(db::Connection& cnn, rulecore::eGUID& guids, qint64 sale)
{
    db::Transaction tx(cnn);
    check(tx.ok(), cnn.lastErrorText());
    // Keys of the new orders, held at centre number less one so that each order line can find its
    // parent.
    qint64 orders[Centres] = {};
    for (int c = 0; c < Centres; ++c) {
        check(cnn.Execute(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, ICProduccion, ICConsumo, IDivisa, "
                                         "Referencia, Status, Importe) VALUES (?, ?, ?, 1, 1, ?, 0, ?)"),
                          {guids.GetGUID(), sale, c + 1, guids.GetGUID(), money(100)}),
              cnn.lastErrorText());
        orders[c] = cnn.lastInsertId();
    }
    // Order lines with the same product and price add up into one sale line. Products repeat every
    // 4 lines and prices every 5, so a pair first recurs after 20 lines: the present 20 give 20
    // sale lines, and a 21st would join the first.
    QHash<QPair<qint64, double>, double> saleLines;
    // QHash iterates in no defined order, so this list keeps the pairs in order of first
    // appearance.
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
    // The values of each row built above must follow this column order. The summed quantity goes
    // into both Cantidad and XFacturar.
    check(cnn.InsertRows(QStringLiteral("DVenta"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Venta_Detalle"), QStringLiteral("IProducto"),
                          QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Impuesto1"),
                          QStringLiteral("IAlmacen"), QStringLiteral("XFacturar"), QStringLiteral("XSalir"),
                          QStringLiteral("Status")},
                         rows),
          cnn.lastErrorText());
    // These amounts are constants, so they stay the same when the number of lines or the prices
    // change.
    check(cnn.Execute(QStringLiteral("UPDATE Venta SET Subtotal = ?, Impuesto1 = ? WHERE Sys_PK = ?"),
                      {money(1000), money(160), sale}),
          cnn.lastErrorText());
    check(tx.commit(), cnn.lastErrorText());
}

} // namespace bench::order
