#pragma once

#include "pos/shared/sale/OrderEditing.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <QStringList>

#include <memory>

namespace order_edit_tests {

using namespace sale_tests;

constexpr qint64 Enchiladas = 12;
constexpr qint64 Quesadilla = 13;
constexpr qint64 Guarnicion = 15;
constexpr qint64 Extra = 17;
constexpr qint64 Extra2 = 18;
constexpr qint64 Cebolla = 5;
constexpr qint64 Agua = 20;

// An open account with production orders written row by row, so a test
// states exactly what each line holds, and the objects the editing works
// with: the sale logic of the restaurant's register, a recording of the
// kitchen notices (with the transaction depth they ran at) and of the
// cancellation log rows.
class OrderEditFixture : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        world = std::make_unique<SaleWorld>(cnn());
    }
    void TearDown() override
    {
        world.reset();
        RestaurantDatabaseTest::TearDown();
    }

    rulecore::cActions& rules() { return *world->logic.TlvnBLogic(); }

    qint64 openTable(const QString& name)
    {
        qint64 customer = 0;
        const qint64 key = world->logic.AbrirMesa(name, Mesero, customer, 2, QString());
        EXPECT_GT(key, 0) << world->logic.LastErrDescrip.toStdString();
        return key;
    }
    qint64 insert(const QString& sql, QVariantList values)
    {
        values.prepend(vb::NewGuidText());
        EXPECT_TRUE(cnn().Execute(sql, values)) << cnn().lastErrorText().toStdString() << " " << sql.toStdString();
        return cnn().lastInsertId();
    }
    static QVariant money(double amount) { return QVariant::fromValue(Currency::fromDouble(amount)); }
    qint64 addOrder(qint64 sale)
    {
        return insert(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, IAgente, ICProduccion, ICConsumo, IDivisa, "
                                     "TipoCambio, Referencia, Status, Notas, TiempoServicio) "
                                     "VALUES (?, ?, ?, 1, 1, 1, 1, 'REF-ORIGEN', 0, 'sin prisa', 15)"),
                      {sale, Mesero});
    }
    qint64 addLine(qint64 order, qint64 product, double quantity, double price, double d1 = 0)
    {
        return insert(QStringLiteral("INSERT INTO DOrden (Sys_GUID, FK_Orden_Detalle, IProducto, Cantidad, Precio, D1, "
                                     "D2, IDivisa, TipoCambio, Especificaciones, cDirecto) "
                                     "VALUES (?, ?, ?, ?, ?, ?, 0, 1, 1, 'sin cebolla', 3)"),
                      {order, product, quantity, money(price), money(d1)});
    }
    qint64 addExtra(qint64 line, qint64 product, double quantity)
    {
        return insert(QStringLiteral("INSERT INTO DAdicionales (Sys_GUID, FK_DOrden_Adicionales, IProducto, Cantidad, "
                                     "Precio, Notas) VALUES (?, ?, ?, ?, 5, 'aparte')"),
                      {line, product, quantity});
    }
    qint64 addExtra2(qint64 extra, qint64 product, double quantity)
    {
        return insert(QStringLiteral("INSERT INTO DAdic2 (Sys_GUID, FK_DAdicionales_IAdicionales, IProducto, Cantidad, "
                                     "Precio) VALUES (?, ?, ?, ?, 0)"),
                      {extra, product, quantity});
    }
    qint64 addChange(qint64 line, qint64 ingredient, int code)
    {
        return insert(QStringLiteral("INSERT INTO DCantidades (Sys_GUID, FK_DOrden_CantidadesVariadas, IProducto, "
                                     "Cantidad) VALUES (?, ?, ?, ?)"),
                      {line, ingredient, code});
    }
    qint64 addArticle(qint64 sale, qint64 product, double quantity, double price, double d1 = 0, int status = 1)
    {
        return insert(QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, "
                                     "Descuento1, Descuento2, XSalir, XFacturar, Status, IAlmacen, Unidad, Factor) "
                                     "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 1, 'pza', 1)"),
                      {sale, product, quantity, money(price), money(d1), quantity, quantity, status});
    }
    void rebuild(qint64 sale)
    {
        ASSERT_TRUE(rules().ActualizaVentaDeOrdenesProd(sale, 1)) << rules().LastErrDescrip.toStdString();
    }

    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    double real(const QString& sql, const QVariantList& values = {})
    {
        // Money comes back as Currency, which QVariant cannot convert.
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? db::Field(QString(), db::adVariant, *v).asDouble() : -1;
    }
    QString text(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toString() : QStringLiteral("<none>");
    }
    QString holder(qint64 sale)
    {
        return text(QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?"), {sale});
    }
    // Rows of the order and sale tables, to show nothing was written.
    QString snapshot()
    {
        QStringList parts;
        for (const char* sql :
             {"SELECT COUNT(*) FROM Orden", "SELECT COUNT(*) FROM DOrden", "SELECT COUNT(*) FROM DAdicionales",
              "SELECT COUNT(*) FROM DAdic2", "SELECT COUNT(*) FROM DCantidades", "SELECT COUNT(*) FROM DVenta",
              "SELECT COUNT(*) FROM ut_TvCancel", "SELECT SUM(Cantidad) FROM DOrden", "SELECT SUM(Cantidad) FROM DVenta",
              "SELECT SUM(Cantidad) FROM DAdicionales", "SELECT COUNT(*) FROM Orden WHERE IVenta IS NULL"})
            parts << QString::number(real(QString::fromLatin1(sql)));
        const std::optional<db::Recordset> notes =
            cnn().OpenRecordset(QStringLiteral("SELECT COALESCE(Notas, '') FROM Venta ORDER BY Sys_PK"));
        if (notes) {
            db::Recordset r = *notes;
            for (r.MoveFirst(); !r.eof(); r.MoveNext())
                parts << r.field(0).asString();
        }
        return parts.join(QLatin1Char('|'));
    }

    // The editing logic's objects on the test's connection.
    pos::OrderEditing::Setup setup()
    {
        pos::OrderEditing::Setup s;
        s.connection = &cnn();
        s.rules = &rules();
        s.moneyFormat = QStringLiteral("#,0.00");
        s.moneyDecimals = 2;
        s.warehouse = 1;
        s.addCancelTxt = [this](qint64 sale, qint64 order, const QString& notes, const QString& detail) {
            return world->logic.AddCancelTxt(sale, order, notes, detail, false);
        };
        s.printCancelledOrder = [this](qint64 order) {
            printed << QStringLiteral("ImprimirOrdenCancelada(%1)@%2").arg(order).arg(cnn().transactionLevel());
        };
        s.printCancelledOrderLine = [this](qint64 order, const QString& lines, const QString& changes) {
            printed << QStringLiteral("ImprimirDOrdenCancelado(%1,\"%2\",\"%3\")@%4")
                           .arg(order)
                           .arg(lines, changes)
                           .arg(cnn().transactionLevel());
        };
        s.printModifiedOrderLine = [this](qint64 order, const QString& lines, const QString& changes) {
            printed << QStringLiteral("ImprimirDOrdenModificado(%1,\"%2\",\"%3\")@%4")
                           .arg(order)
                           .arg(lines, changes)
                           .arg(cnn().transactionLevel());
        };
        s.lockSale = [this](qint64 sale) { return world->logic.BloquearVenta(sale); };
        s.unlockSale = [this](qint64 sale) { return world->logic.DesbloquearVenta(sale); };
        return s;
    }

    std::unique_ptr<SaleWorld> world;
    QStringList printed;
};

} // namespace order_edit_tests
