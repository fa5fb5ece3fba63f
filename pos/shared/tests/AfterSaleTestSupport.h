/*
 * Prepares a sale-logic object and finished tickets for tests of what happens after a sale, such
 * as refunds and cancellations. AfterSaleWorld wraps a SaleWorld, connects stock, users and log to
 * the same database, and hands them to the logic. Its paidTicket() then writes the sale, its lines
 * and its cash movement or receivable straight into the tables and returns their keys.
 */
#pragma once

#include "pos/shared/tests/SaleTestSupport.h"

#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/stockrules/LBInventario.h"
#include "libs/auditrail/cMain.h"
#include "libs/rulecore/eGUID.h"

#include <QMutex>

#include <gtest/gtest.h>

namespace sale_tests {

constexpr qint64 Cerveza = 21;

// A processed ticket made row by row, as the payment leaves it.
struct PaidTicket
{
    qint64 key = 0;
    // Key of the cash movement; stays 0 when the ticket was made without cash.
    qint64 movement = 0;
    QString reference;
};

// A sale-logic object set up for the after-sale operations on one
// connection: refunds in category 2, stock entries in 1, a tolerance of
// 0.01, its own stock logic and operation log, cash-out slips recorded.
struct AfterSaleWorld
{
    explicit AfterSaleWorld(db::Connection& c) : cnn(c), sale(c)
    {
        inventory.SetObjects(&c);
        users.SetConnection(&c);
        // Logged in before the log receives the user manager.
        EXPECT_TRUE(users.Login()->Login(QStringLiteral("gerente"), QStringLiteral("gerente")));
        log.SetObjects(&c, &users);
        // The objects already set are copied and only gUM is changed, so that the connections made
        // by SaleWorld are kept.
        pos::cAppLogic::Objects objects = sale.logic.objects();
        objects.gUM = &users;
        sale.logic.SetObjects(objects);
        pos::cAppLogic& l = sale.logic;
        l.Settings.gRefundCategory = 2;
        l.Settings.gPaymentCategory = 1;
        l.Settings.gMoneyTolerance = Currency::fromDouble(0.01);
        l.afterSaleSetup.inventory = &inventory;
        l.afterSaleSetup.log = &log;
        // Captures this, so the object must stay where it was built. The transaction level is
        // noted at the moment of printing, which lets a test see whether a transaction was still
        // open.
        l.afterSaleSetup.printCashOut = [this](qint64 key) { cashOutsPrinted.push_back({key, cnn.transactionLevel()}); };
    }

    // A ticket of `lines` lines of 3 beers at 45 (all of it left the
    // stock), paid with `cash` in cash (0: no cash movement) or on credit
    // (formaPago 2, with its receivable).
    PaidTicket paidTicket(int formaPago, int lines, double cash, const QString& reference = QStringLiteral("T-900"),
                          qint64 customer = PublicoGeneral)
    {
        PaidTicket t;
        t.reference = reference;
        // A line is 3 x 45 = 135, so two lines make 270. The cash is given apart and is not
        // compared with this total.
        const Currency total = Currency::fromUnits(135) * lines;
        // The movement comes first because the sale row stores its key; without cash that column
        // is null.
        if (cash > 0) {
            cashrules::Movement m;
            m.reference = reference;
            m.concepto = QStringLiteral("Venta");
            m.currency = Pesos;
            m.amount = Currency::fromDouble(cash);
            m.category = 1;
            std::unique_ptr<entities::MovCaja> in = sale.cash.Ingreso(sale.cash.CorteActual(), m);
            EXPECT_TRUE(in) << sale.cash.LastErrDescrip.toStdString();
            t.movement = in ? in->keyValue() : 0;
        }
        EXPECT_TRUE(cnn.Execute(
            QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, Referencia, ICliente, ICConsumo, IDivisa, "
                           "TipoCambio, ICorte, ICaja, IMovCaja, Subtotal, Descuento1, Descuento2, Impuesto1, "
                           "StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, FormaPago, "
                           "Notas) VALUES (?, 6, ?, ?, ?, 1, 1, 1, ?, 1, ?, ?, 0, 0, 0, 3, ?, 1, 3, ?, 'n')"),
            {rulecore::eGUID().GetGUID(), QDateTime(QDate(2026, 12, 18), QTime(0, 0)), reference, customer,
             sale.cash.currentCutKey(), t.movement > 0 ? QVariant(t.movement) : QVariant(),
             QVariant::fromValue(total), formaPago == 1 ? 2 : 1, formaPago}))
            << cnn.lastErrorText().toStdString();
        // Read before the lines are inserted, since each insert changes the last id.
        t.key = cnn.lastInsertId();
        for (int i = 0; i < lines; ++i) {
            EXPECT_TRUE(cnn.Execute(
                QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, "
                               "Factor, Unidad, IAlmacen, XSalir, XFacturar, Status, Devolvible, ICConsumo) "
                               "VALUES (?, ?, ?, 3, 45, 1, 'pza', 1, 0, 3, 2, 3, 1)"),
                {rulecore::eGUID().GetGUID(), t.key, Cerveza}));
        }
        // The receivable starts with its whole amount as balance, whatever cash was given.
        if (formaPago == 2) {
            EXPECT_TRUE(cnn.Execute(
                QStringLiteral("INSERT INTO DCxC (Sys_GUID, ICliente, TipoDocumento, Referencia, Importe, Saldo, "
                               "IVenta) VALUES (?, ?, 6, ?, ?, ?, ?)"),
                {rulecore::eGUID().GetGUID(), customer, reference, QVariant::fromValue(total),
                 QVariant::fromValue(total), t.key}));
        }
        return t;
    }

    db::Connection& cnn;
    SaleWorld sale;
    gatekeep::UserManager users;
    stockrules::LBInventario inventory;
    auditrail::cMain log;
    // One entry for each slip asked for: the movement's key and the transaction level at that
    // time.
    std::vector<PrintedOrder> cashOutsPrinted;
};

} // namespace sale_tests
