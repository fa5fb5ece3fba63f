#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

namespace {

class ScratchDbTest : public testing_support::RestaurantDatabaseTest
{
};

TEST_F(ScratchDbTest, Repro)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, IDivisa) VALUES (900, 6, 1, 1)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio) VALUES (900, 11, 3, 10)")))<< cnn().lastErrorText().toStdString();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio) VALUES (900, 19, 1, 2.5)")));
    entities::Venta v;
    ASSERT_TRUE(v.LoadFromADOConnection(900, QString(), &cnn(), 3));
    auto* d = v.Detalle();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Count(), 2);
    for (int i = 0; i <= d->Count(); ++i) {
        auto* e = d->Item(i);
        std::cerr << i << " item " << (void*)e << " dv " << (void*)d->at<entities::DVenta>(i);
        if (e) std::cerr << " cls " << e->metaObject()->className() << " cant " << e->FieldbyName(QStringLiteral("Cantidad")).toString().toStdString() << " precio " << e->FieldbyName(QStringLiteral("Precio")).toString().toStdString();
        std::cerr << "\n";
    }
    Currency sum;
    for (int i = 1; i <= d->Count(); ++i) {
        auto* l = d->at<entities::DVenta>(i);
        sum += l->money(QStringLiteral("Precio")) * l->real(QStringLiteral("Cantidad"));
    }
    std::cerr << "sum " << sum.toString().toStdString() << "\n";
    v.setMoney(QStringLiteral("Subtotal"), sum);
    ASSERT_TRUE(v.Update()) << v.lastErrDescrip.toStdString();
    std::cerr << "db " << db::Field(QString(), db::adVariant, *cnn().scalar(QStringLiteral("SELECT Subtotal FROM Venta WHERE Sys_PK=900"))).asCurrency().toString().toStdString() << " guid " << cnn().scalar(QStringLiteral("SELECT Sys_GUID FROM Venta WHERE Sys_PK=900"))->toString().toStdString() << " lines " << cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM DVenta"))->toString().toStdString() << "\n";
}

} // namespace
