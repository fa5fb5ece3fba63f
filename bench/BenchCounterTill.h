#pragma once

// A till selling at the counter as the counter screen does in order-first
// mode, on a connection of its own: the sale-logic object with the test
// seed's administrator logged in, a cut of its register, and the counter's
// sale operation without its screen. A sale is the sale with its order
// (CrearVenta), the total read for the payment panel, then the cash charge
// with its ticket (counted, never printed).

#include "bench/BenchDatabase.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/TestDatabase.h"
#include "libs/rulecore/cActions.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/tillfront/CounterSale.h"

#include <QDateTime>

#include <memory>
#include <stdexcept>

namespace bench {

// The order of `lines` priced lines of the sample's products 11 to 14,
// made in production centres 1 and 2 in turn.
inline tillfront::CounterSale::OrderLines counterOrder(int lines)
{
    tillfront::CounterSale::OrderLines items;
    for (int i = 0; i < lines; ++i) {
        auto item = std::make_shared<fingerkit::cItemAB>();
        item->PKProducto = qint32(11 + i % 4);
        item->CProduccion = qint32(1 + i % 2);
        item->FactorEstandar = 1;
        item->UnidadEstandar = QStringLiteral("pza");
        fingerkit::tImporteAB base;
        base.Cantidad = 1 + i % 3;
        base.PrecioU = Currency::fromDouble(50 + (i % 5) * 10.5);
        item->setImporteBase(base);
        items.Add(item);
    }
    return items;
}

// Once per database, before its tills: the test seed's users and settings
// (the sample's own settings rows make way for the seed's).
inline void seedCounterDatabase(db::Connection& cnn)
{
    check(cnn.Execute(QStringLiteral("DELETE FROM GlobalVar")), cnn.lastErrorText());
    check(testing_support::seedTestData(cnn), QStringLiteral("semilla: ") + cnn.lastErrorText());
}

// An open cut of `cashRegister` (made before the tills that work in it);
// its key.
inline qint64 openCut(db::Connection& cnn, qint64 cashRegister)
{
    check(cnn.Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                     "VALUES (?, ?, 0, 1, ?)"),
                      {guid(), QDateTime(QDate(2026, 12, 1), QTime(8, 0)), cashRegister}),
          cnn.lastErrorText());
    return cnn.lastInsertId();
}

class CounterTill
{
public:
    // On `cnn` (kept open by the caller), charging into the open cut of
    // `cashRegister`, its tickets of `series`.
    CounterTill(db::Connection& cnn, qint64 cashRegister, const QString& series) : m_cnn(cnn)
    {
        cash.SetObjects(&cnn, nullptr);
        cash.setCorteActual(cash.CorteAbierto(cashRegister));
        check(cash.currentCutKey() > 0, QStringLiteral("sin corte"));
        users.SetConnection(&cnn);
        check(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")),
              QStringLiteral("sin usuario: ") + users.Login()->LastError());
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &cnn;
        objects.LBEfectivo = &cash;
        objects.gUM = &users;
        logic.SetObjects(objects);
        logic.Settings.gTicketSeries = series;
        logic.Settings.gDefaultCurrency = 1;
        logic.Settings.gPaymentCategory = 1;
        logic.Settings.gMoneyDecimals = 2;
        logic.sale.defaultCustomer = 1;
        logic.sale.centre = 1;
        logic.sale.warehouse = 1;
        logic.payment.printTicket = [this](qint64, const QString&, const std::array<Currency, 7>&) { ++printed; };
        logic.TlvnBLogic()->SetObjects(&cnn, nullptr, QStringLiteral("bench"));
        logic.TlvnBLogic()->DecPreMontos = 2;
        tillfront::CounterSale::Host host;
        host.logic = &logic;
        host.connection = &cnn;
        host.reconnect = [&cnn] { return cnn.Reconnect(); };
        host.endProgram = [] { throw std::runtime_error("el programa terminaría"); };
        counter = std::make_unique<tillfront::CounterSale>(host);
    }

    // The sale created with its order; 0 when refused (the cause is in
    // logic.LastErrDescrip).
    qint64 create(tillfront::CounterSale::OrderLines& items)
    {
        bool refused = false;
        return counter->CrearVenta(1, QString(), &items, QStringLiteral("bench"), &refused);
    }

    // The sale's total read and charged in cash; false when refused.
    bool charge(qint64 sale)
    {
        const std::optional<Currency> total = counter->LeerTotal(sale);
        return total
               && logic.PaySale(sale, *total, false, QString(), QString(),
                                QDateTime(QDate(2026, 12, 18), QTime(14, 0)), *total, Currency(), nullptr, true,
                                false, nullptr, true);
    }

    // A whole sale; throws when a step is refused.
    qint64 sell(tillfront::CounterSale::OrderLines& items)
    {
        const qint64 sale = create(items);
        check(sale > 0, QStringLiteral("venta no creada: ") + logic.LastErrDescrip);
        check(charge(sale), QStringLiteral("cobro rechazado: ") + logic.LastErrDescrip);
        return sale;
    }

    db::Connection& cnn() { return m_cnn; }

    gatekeep::UserManager users;
    cashrules::LBEfectivo cash;
    pos::cAppLogic logic;
    std::unique_ptr<tillfront::CounterSale> counter;
    qint64 printed = 0;

private:
    db::Connection& m_cnn;
};

} // namespace bench
