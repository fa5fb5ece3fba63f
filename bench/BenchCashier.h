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
#include "pos/shared/cAppLogic.h"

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

// The stock lines (product, warehouse, quantity out) that charging `sale`
// wrote, in its own movements and in those of its orders.
inline QList<QVariantList> stockLinesOf(db::Connection& cnn, qint64 sale)
{
    std::optional<db::Recordset> r = cnn.OpenRecordset(
        QStringLiteral("SELECT d.IProducto, d.IAlmacen, d.Salida FROM DCardex d JOIN Cardex c ON c.Sys_PK = "
                       "d.FK_Cardex_Movimientos WHERE c.IVenta = ? OR c.IOrden IN (SELECT Sys_PK FROM Orden "
                       "WHERE IVenta = ?)"),
        {sale, sale});
    check(bool(r), cnn, "stock lines");
    QList<QVariantList> lines;
    for (; !r->eof(); r->MoveNext())
        lines << QVariantList{r->value(0), r->value(1), r->value(2)};
    return lines;
}

} // namespace bench
