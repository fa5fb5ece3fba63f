// The sample restaurant holds what a day at the till needs, read the way the
// program reads it: dishes made from their recipes when charged, prices
// with taxes, indications, card types, customers with credit and address,
// delivery persons and a floor plan.
#include "pos/tillfront/DeliveryData.h"

#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/cobro/PaymentRules.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/modif/ctrIndicaciones.h"
#include "data/seatbase/Seatbase.h"
#include "floor/floorlogic/FlpLogic.h"
#include "framework/db/Recordset.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/salesrules/LBVenta.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <map>

using namespace sale_tests;

namespace {

// Raw materials and dishes of the sample, by key.
constexpr qint64 Tortilla = 1;
// The keys are those of rows the sample database already holds, since nothing here inserts them;
// they have to change together with the sample. Tacos, Refresco, PublicoGeneral and the work
// centres come from sale_tests instead.
constexpr qint64 Res = 2;
constexpr qint64 Queso = 4;
constexpr qint64 Cebolla = 5;
constexpr qint64 Cilantro = 6;
constexpr qint64 SalsaRoja = 10;
constexpr qint64 Quesadilla = 13;
constexpr qint64 Enchiladas = 12;
// Customers: the first one is sold to on credit, the second one is read only for its address.
constexpr qint64 ComercialDelCentro = 101;
constexpr qint64 MariaFernandez = 102;

// Runs the sale logic on the sample database with a user logged in and node settings in place.
// ticket() creates and fills a sale, payCash() charges it, and stocks() read before and after
// shows what the charge consumed.
class SampleRestaurantDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // asked for before the connection is used.
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        world = std::make_unique<SaleWorld>(cnn());
        // An open cash cut has to exist, because the tests below charge sales.
        ASSERT_GT(world->cash.currentCutKey(), 0);
        users.SetConnection(&cnn());
        ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
        // The set of objects is copied, two entries are replaced and the whole is handed back, so
        // whatever SaleWorld had already put in it stays.
        pos::cAppLogic::Objects objects = world->logic.objects();
        objects.gUM = &users;
        objects.NodeVars = &nodeVars;
        world->logic.SetObjects(objects);
        world->logic.Settings.gPaymentCategory = 1;
        world->logic.Settings.gMoneyDecimals = 2;
    }

    // A ticket of `customer` with the given lines (product, centre,
    // quantity, price), saved as the order dialog saves it.
    qint64 ticket(qint64 customer, const QList<std::array<qint64, 4>>& lines)
    {
        // EXPECT is used in this helper because ASSERT needs a function returning void; a ticket
        // that could not be created comes back as 0, which callers stop on with ASSERT_GT.
        const auto t = world->logic.CreateTicket(Salon, customer, Pesos, QString(), Mesero, 1, {}, {}, 1);
        EXPECT_TRUE(t) << world->logic.LastErrDescrip.toStdString();
        if (!t)
            return 0;
        fingerkit::cItemABCol col;
        // The lines carry whole numbers only: {Tacos, Cocina, 2, 85} becomes a quantity of 2.0 at
        // a price of 85.
        for (const auto& l : lines)
            col.Add(item(l[0], l[1], double(l[2]), l[3]));
        // A failed save is recorded as a test failure, but the key is still returned, so the
        // caller goes on with the ticket.
        EXPECT_TRUE(world->logic.CRActualizarVenta(col, t->key, Mesero, QString()))
            << world->logic.LastErrDescrip.toStdString();
        return t->key;
    }
    bool payCash(qint64 key)
    {
        // The amount paid is the total the logic itself works out, so nothing is left over or
        // owed. It goes in twice, as the amount and again after the date, and the date is fixed so
        // that the day of the run plays no part.
        const Currency total = world->logic.GetSaleTotal(key);
        EXPECT_GT(total, Currency());
        return world->logic.PaySale(key, total, false, QString(), QStringLiteral("R"),
                                    QDateTime(QDate(2026, 12, 18), QTime(14, 0)), total, Currency(), nullptr, true,
                                    false, nullptr, true);
    }
    double stock(qint64 product)
    {
        // A product without stock rows sums to NULL, which COALESCE turns into 0. Only warehouse 1
        // is counted.
        const auto v = cnn().scalar(QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM Existencias "
                                                   "WHERE FK_Producto_IExistencias = ? AND IAlmacen = 1"),
                                    {product});
        // A failed query gives -1. Two failed readings differ by 0, which is none of the expected
        // amounts, so a failure cannot pass as a correct charge.
        return v ? v->toDouble() : -1;
    }
    // One reading per product, keyed by product; at() in the test throws for a product that was
    // not asked for.
    std::map<qint64, double> stocks(std::initializer_list<qint64> products)
    {
        std::map<qint64, double> out;
        for (qint64 p : products)
            out[p] = stock(p);
        return out;
    }

    testing_support::TemporaryFolders folders;
    settings::NodeVars nodeVars;
    gatekeep::UserManager users;
    // Declared last and so destroyed first: its logic holds pointers to nodeVars and users, which
    // have to outlive it.
    std::unique_ptr<SaleWorld> world;
};

TEST_F(SampleRestaurantDbTest, EachChargeMakesItsDishesAndTakesTheirIngredientsOutOfStock)
{
    // The sample's kitchen makes every dish to order (the sample workstation
    // is set so). Two charges in a row: each takes out what it made.
    world->logic.Settings.gProductionMode = 1;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Read anew in both rounds, so the differences below measure this round's charge alone and
        // the second round shows that the first one left nothing half done.
        const auto before = stocks({Tortilla, Res, Cebolla, Cilantro, SalsaRoja, Queso, Refresco});
        const qint64 key = ticket(PublicoGeneral, {{Tacos, Cocina, 2, 85}, {Quesadilla, Cocina, 1, 45},
                                                   {Refresco, Barra, 1, 30}});
        ASSERT_GT(key, 0);
        ASSERT_TRUE(payCash(key)) << world->logic.LastErrDescrip.toStdString();
        const auto after = stocks({Tortilla, Res, Cebolla, Cilantro, SalsaRoja, Queso, Refresco});
        // Two orders of tacos: 3 tortillas, 0.15 beef, 0.02 onion, 0.01
        // coriander and 0.03 red sauce each; a quesadilla: 1 tortilla and
        // 0.06 cheese; the cola leaves as it is.
        EXPECT_DOUBLE_EQ(before.at(Tortilla) - after.at(Tortilla), 7);
        // Two orders at 0.15 take out 0.3. Fractions are compared with a tolerance because a
        // double cannot hold them exactly; the whole counts, such as 2 x 3 + 1 = 7 tortillas, are
        // not.
        EXPECT_NEAR(before.at(Res) - after.at(Res), 0.3, 1e-9);
        EXPECT_NEAR(before.at(Cebolla) - after.at(Cebolla), 0.04, 1e-9);
        EXPECT_NEAR(before.at(Cilantro) - after.at(Cilantro), 0.02, 1e-9);
        EXPECT_NEAR(before.at(SalsaRoja) - after.at(SalsaRoja), 0.06, 1e-9);
        EXPECT_NEAR(before.at(Queso) - after.at(Queso), 0.06, 1e-9);
        EXPECT_DOUBLE_EQ(before.at(Refresco) - after.at(Refresco), 1);
        // Status 3 is what a made order ends with here, so the count of orders of this sale in
        // another status has to be 0.
        const auto unmade = cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 3"),
                                         {key});
        ASSERT_TRUE(unmade);
        EXPECT_EQ(unmade->toLongLong(), 0);
    }
}

TEST_F(SampleRestaurantDbTest, EveryDishAndDrinkOnTheMenuHasAPriceAndTaxes)
{
    // The join keeps only products of group 1, and the view gives price and taxes as the program
    // reads them.
    std::optional<db::Recordset> rows = cnn().OpenRecordset(
        QStringLiteral("SELECT q.Sys_PK, q.Descripcion, q.Precio1, q.Impuesto1, q.NombreImpuesto FROM qProdTlvn q "
                       "INNER JOIN GrupoProductos_Producto_ g ON g.IProductos = q.Sys_PK WHERE g.IGrupos = 1 "
                       "ORDER BY q.Sys_PK"));
    ASSERT_TRUE(rows);
    int dishes = 0;
    for (; !rows->eof(); rows->MoveNext(), ++dishes) {
        SCOPED_TRACE(rows->field(1).asString().toStdString());
        EXPECT_GT(rows->field(2).asCurrency(), Currency());
        // The tax is text with two rates in it and is compared whole, so a missing second rate
        // fails too.
        EXPECT_EQ(rows->field(3).asString(), QStringLiteral("16%|11%"));
        EXPECT_EQ(rows->field(4).asString(), QStringLiteral("IVA"));
    }
    // Without this count an empty result would pass, since the loop would check nothing.
    EXPECT_EQ(dishes, 7);
}

TEST_F(SampleRestaurantDbTest, DishesAndDrinksOfferIndications)
{
    // One panel serves the three cases in turn. Refresco comes after a dish with two bars, so its
    // single bar also shows that a bar left from the earlier product is hidden.
    fingerkit::modif::ctrIndicaciones panel;
    panel.resize(800, 700);
    panel.SetObjects(&cnn());
    struct Case
    {
        qint64 product;
        qint32 line;
        QStringList bars;
    };
    for (const Case& c : {Case{Tacos, 2, {QStringLiteral("Término"), QStringLiteral("Acompañar con")}},
                          Case{Enchiladas, 2, {QStringLiteral("Salsa"), QStringLiteral("Acompañar con")}},
                          Case{Refresco, 3, {QStringLiteral("Servir")}}}) {
        SCOPED_TRACE(c.product);
        fingerkit::cItemAB line;
        line.PKProducto = qint32(c.product);
        // The line starts with an empty collection, so no indication is chosen beforehand.
        line.setCantidadesCol(std::make_shared<fingerkit::cItmIngredienteCol>());
        ASSERT_TRUE(panel.LoadData(&line, c.line));
        QStringList shown;
        for (const auto& bar : panel.bars())
            if (bar.Visible)
                shown << bar.Nombre;
        // The order of the bars counts as well as their names.
        EXPECT_EQ(shown, c.bars);
        EXPECT_GE(panel.grid(0)->Rows(), 3);
    }
}

TEST_F(SampleRestaurantDbTest, CardsCreditAddressesDeliveryPersonsAndTables)
{
    QString error;
    const auto cards = fingerkit::cobro::loadCardTypes(&cnn(), &error);
    // The result has to be checked before size() is read; the error text explains a failed load.
    ASSERT_TRUE(cards) << error.toStdString();
    EXPECT_EQ(cards->size(), 2);

    const auto persons = tillfront::delivery::loadPersons(cnn());
    ASSERT_TRUE(persons);
    QStringList names;
    for (const auto& p : *persons)
        names << p.name;
    // Order matters here. The extra parentheses keep the macro from splitting the braced list at
    // its comma.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Pedro Ramírez"), QStringLiteral("Sofía Torres")}));

    const QString address = fingerkit::DomicilioFiscalTexto(qint32(MariaFernandez), &cnn());
    EXPECT_TRUE(address.contains(QStringLiteral("Calle Morelos 45"))) << address.toStdString();
    EXPECT_TRUE(address.contains(QStringLiteral("Guadalajara"))) << address.toStdString();

    // A sale on credit to the customer who has it goes on their account;
    // the default customer has none.
    const qint64 credit = ticket(ComercialDelCentro, {{Enchiladas, Cocina, 1, 95}});
    ASSERT_GT(credit, 0);
    ASSERT_TRUE(world->logic.PayByOtherForm(credit, 1, true, false, nullptr))
        << world->logic.LastErrDescrip.toStdString();
    // Counts the customer's entries after the one credit sale; exactly 1 also means that the
    // sample brings none for this customer.
    const auto owed = cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM DCxC WHERE ICliente = ?"), {ComercialDelCentro});
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->toLongLong(), 1);
    EXPECT_EQ(world->logic.LBVenta()->LimiteCredito(PublicoGeneral, &cnn()), Currency());

    // floor receives a pointer to root, so root is declared first and is destroyed after it.
    seatbase::Seatbase root;
    floorlogic::FlpLogic floor;
    ASSERT_TRUE(floor.SetObjects(&root));
    const auto plan = floor.LoadFromDB(&cnn());
    ASSERT_TRUE(plan);
    QStringList zones;
    for (const floorlogic::cZona* zone : plan->items())
        zones << QStringLiteral("%1:%2").arg(zone->ID()).arg(zone->Mesas()->Count());
    // The plan is flattened to "zone:tables" texts, so one comparison covers names, order and
    // table counts.
    EXPECT_EQ(zones, (QStringList{QStringLiteral("Patio:4"), QStringLiteral("Salón:8")}));
}

} // namespace
