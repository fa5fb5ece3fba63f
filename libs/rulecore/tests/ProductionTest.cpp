/*
 * Checks how production orders are made: ingredients leave the raw-material warehouse, the product
 * enters the finished one, costs are written and the order moves from status 0 to 3. The fixture
 * builds a small tree of recipes with known costs and stock, and makeOrder writes orders straight
 * into the tables. A test then calls the rules object for one order, a whole sale or a list of
 * orders, and reads back stock, movements, costs and status. A failure must leave all of these as
 * they were, whether the rules object or the caller owns the transaction. One test races twenty
 * connections over the same stock.
 */
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/PendingOrders.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <mutex>

using rulecore::cActions;

namespace {

// A kitchen of its own on top of the sample restaurant: raw materials leave
// warehouse 1, what is made enters warehouse 2.
constexpr qint64 MP = 1;
constexpr qint64 PT = 2;
constexpr qint64 Centre = 3;
// Its raw-material warehouse is null in SetUp, so no ingredient can be found for it even when
// warehouse 1 has plenty.
constexpr qint64 CentreWithoutWarehouse = 4;

// Several of these keys are also written as plain numbers inside the SQL texts of the tests, for
// example 102 for Jitomate and 112 for Pizza. A changed value has to be changed there too.
enum Product : qint64 {
    Harina = 101,     // raw, cost 10, 100 in stock
    Jitomate = 102,   // raw, cost 20, 10 in stock
    Chile = 103,      // raw, omittable, 2 in stock
    Sal = 104,        // raw, 2 in stock
    MasaBase = 110,   // recipe: 0.5 Harina
    Salsa = 111,      // recipe: 0.2 Jitomate (much 0.35), 0.1 MasaBase
    Pizza = 112,      // recipe: 1 Salsa, 0.3 Harina; costs 1 + 2 + 0.5 per unit
    Picante = 113,    // recipe: 5 Chile
    Salado = 114,     // recipe: 5 Sal
    Refresco = 115,   // article, 3 in stock in PT
    NoStock = 116,    // recipe not stocked
    SinReceta = 117,  // recipe without elements
    Ensalada = 118,   // recipe: 0.2 Jitomate (much 0.35)
};

// The description of the short product follows directly. The text is the same when the product is
// a finished article such as Refresco.
const QString Short = QStringLiteral("Existencia insuficiente en el almacén de materias primas del producto ");

class ProductionDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // The inserts below need the open database of the base class. A fatal failure there does
        // not stop this function by itself.
        if (HasFatalFailure())
            return;
        exec("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (2, 'PT', 'Producto terminado')");
        exec("INSERT INTO CProduccion (Sys_PK, Codigo, Descripcion, AlmacenMP, AlmacenPT) VALUES (3, 'PRU', 'Prueba', 1, 2)");
        exec("INSERT INTO CProduccion (Sys_PK, Codigo, Descripcion, AlmacenMP, AlmacenPT) VALUES (4, 'SIN', 'Sin almacén', NULL, 2)");
        // In this data clase 1 is a raw material, 2 a recipe and 4 an article; tipo 2 is stocked
        // and 1 is not.
        struct P { qint64 key; const char* name; int clase; int tipo; double cost; };
        const P products[] = {
            {Harina, "Harina", 1, 2, 10}, {Jitomate, "Jitomate", 1, 2, 20}, {Chile, "Chile", 1, 2, 5},
            {Sal, "Sal", 1, 2, 1}, {MasaBase, "Masa base", 2, 2, 0}, {Salsa, "Salsa", 2, 2, 0},
            {Pizza, "Pizza", 2, 2, 0}, {Picante, "Plato picante", 2, 2, 0}, {Salado, "Plato salado", 2, 2, 0},
            {Refresco, "Refresco", 4, 2, 0}, {NoStock, "Sin inventario", 2, 1, 0}, {SinReceta, "Sin receta", 2, 2, 0},
            {Ensalada, "Ensalada", 2, 2, 0},
        };
        for (const P& p : products)
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase, ITipo, "
                                                     "CostoUltimo) VALUES (?, ?, ?, ?, ?, ?)"),
                                      {p.key, QStringLiteral("P%1").arg(p.key), QString::fromUtf8(p.name), p.clase,
                                       p.tipo, p.cost}))
                << cnn().lastErrorText().toStdString();
        // Pizza alone has costs beyond its ingredients: 3.5 per unit, which the costing test
        // expects on top of the direct cost.
        exec("UPDATE Producto SET CIndirecto = 1, CManoObra = 2, CMaquinaria = 0.5 WHERE Sys_PK = 112");
        // mucho is the quantity used when a line asks for much of the ingredient; 0 stands where
        // the recipe gives none.
        struct E { qint64 recipe; qint64 element; double cantidad; double mucho; };
        // The deepest chain is Pizza, Salsa, MasaBase, Harina. Pizza also takes Harina directly,
        // so the flour used is the sum of two branches.
        const E elements[] = {
            {MasaBase, Harina, 0.5, 0}, {Salsa, Jitomate, 0.2, 0.35}, {Salsa, MasaBase, 0.1, 0},
            {Pizza, Salsa, 1, 0}, {Pizza, Harina, 0.3, 0}, {Picante, Chile, 5, 0}, {Salado, Sal, 5, 0},
            {Ensalada, Jitomate, 0.2, 0.35},
        };
        for (const E& e : elements)
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO IEnsamble (FK_Producto_Elementos, Elemento, Cantidad, "
                                                     "CantMucho) VALUES (?, ?, ?, ?)"),
                                      {e.recipe, e.element, e.cantidad, e.mucho}));
        // MasaBase, Salsa and the finished dishes get no stock row, so they start at 0 and have to
        // be made.
        setStock(Harina, MP, 100);
        setStock(Jitomate, MP, 10);
        setStock(Chile, MP, 2);
        setStock(Sal, MP, 2);
        setStock(Refresco, PT, 3);
        exec("INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (10, 'Omitibles')");
        // Chile is made omittable by way of the group: product 103 belongs to group 10, and the
        // global variable names that group.
        exec("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (10, 103)");
        exec("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('GP_OMITIBLES', '10')");
        exec("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, Referencia, ICliente) VALUES (50, 6, 1, 'V-50', 1)");
        exec("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, Referencia, ICliente) VALUES (51, 6, 1, 'V-51', 1)");
        // No user manager is given here. The tests that need a logged-in user call SetObjects
        // again with one.
        rules.SetObjects(&cnn(), nullptr, QStringLiteral("caja1"));
        rules.DecPreMontos = 2;
        rules.Categoria_ProcesoProduccion = 3;
    }

    void exec(const char* sql)
    {
        // ASSERT leaves only this helper: the failure is recorded, but the calling test goes on
        // with its next line.
        ASSERT_TRUE(cnn().Execute(QString::fromUtf8(sql))) << sql << ": " << cnn().lastErrorText().toStdString();
    }

    void setStock(qint64 product, qint64 warehouse, double quantity)
    {
        // Always inserts, so it is meant for a product that has no row yet in that warehouse. A
        // test that resets existing stock uses UPDATE instead.
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (?, ?, ?)"),
            {product, warehouse, quantity}));
    }

    // A product without a row in the warehouse counts as 0, the same as one used up.
    double stock(qint64 product, qint64 warehouse)
    {
        return cnn()
            .scalar(QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND IAlmacen = ?"),
                    {product, warehouse})
            .value_or(QVariant(0.0))
            .toDouble();
    }

    // An order of the test centre with one line per (product, quantity);
    // answers the keys of its lines.
    QList<qint64> makeOrder(qint64 order, const QVariant& sale, const QList<QPair<qint64, double>>& lines,
                            int status = 0, qint64 centre = Centre)
    {
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Orden (Sys_PK, IVenta, ICProduccion, ICConsumo, Referencia, "
                                                 "Status) VALUES (?, ?, ?, 1, ?, ?)"),
                                  {order, sale, centre, QStringLiteral("REF%1").arg(order), status}))
            << cnn().lastErrorText().toStdString();
        QList<qint64> keys;
        for (const auto& [product, quantity] : lines) {
            // The key comes from the order and the position: order 1 gives 100, 101 and so on.
            // Keys stay apart as long as an order has at most 100 lines. The GUID is built from
            // the same number, as in "G100".
            const qint64 key = order * 100 + keys.size();
            EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DOrden (Sys_PK, Sys_GUID, FK_Orden_Detalle, IProducto, "
                                                     "Cantidad) VALUES (?, ?, ?, ?, ?)"),
                                      {key, QStringLiteral("G%1").arg(key), order, product, quantity}))
                << cnn().lastErrorText().toStdString();
            keys << key;
        }
        return keys;
    }

    // The tests meet three values: 0 is waiting, 3 is produced and 4 is cancelled.
    qint64 orderStatus(qint64 order)
    {
        return scalar(QStringLiteral("SELECT Status FROM Orden WHERE Sys_PK = ?"), {order}).toLongLong();
    }

    Currency money(const QString& sql, const QVariantList& values = {})
    {
        return Currency::fromVariant(scalar(sql, values));
    }

    // Declared before rules, so it is constructed first and destroyed after it.
    testing_support::TemporaryFolders folders;
    cActions rules;
};

TEST_F(ProductionDbTest, AChangedQuantityOfAnIngredientIsTakenOutForTheWholeLine)
{
    const QList<qint64> lines = makeOrder(1, 50, {{Ensalada, 3}});
    // Quantity 2 is a mark for much, not an amount: it selects the recipe's 0.35 in place of 0.2.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DCantidades (FK_DOrden_CantidadesVariadas, IProducto, Cantidad) "
                                             "VALUES (?, ?, 2)"),
                              {lines[0], qint64(Jitomate)}));
    ASSERT_TRUE(rules.ProcesoProduccion(1, cActions::cEnDemanda, true)) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(rules.LastErrCode, 0);
    // 3 salads x 0.35 = 1.05 of Jitomate, which leaves 8.95 of the 10.
    EXPECT_EQ(stock(Jitomate, MP), 8.95);
    EXPECT_EQ(stock(Ensalada, PT), 3.0);
    EXPECT_EQ(orderStatus(1), 3);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 2);
    // 1.05 x 20 = 21 for the whole line. The product's last cost is per unit, 21 / 3 = 7, while
    // the line and the order keep 21.
    EXPECT_EQ(money(QStringLiteral("SELECT Abonos FROM DCardex WHERE IProducto = 102")), Currency::fromDouble(21));
    EXPECT_EQ(money(QStringLiteral("SELECT CostoUltimo FROM Producto WHERE Sys_PK = 118")), Currency::fromDouble(7));
    EXPECT_EQ(money(QStringLiteral("SELECT cDirecto FROM DOrden WHERE Sys_PK = ?"), {lines[0]}), Currency::fromDouble(21));
    EXPECT_EQ(money(QStringLiteral("SELECT cDirecto FROM Orden WHERE Sys_PK = 1")), Currency::fromDouble(21));
    // The movement carries the GUID of the order line it was made for, which ties the stock taken
    // to that line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Texto1 FROM DCardex WHERE IProducto = 102")).toString(),
              QStringLiteral("G100"));
}

TEST_F(ProductionDbTest, EachMakingIsRecordedInTheOperationLog)
{
    exec("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('gvar_regauditrail', 'True')");
    gatekeep::UserManager users;
    users.SetConnection(&cnn());
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("cajero"), QStringLiteral("cajero")));
    // The rules object is bound again after the variable is set and the user has logged in, so
    // that the log entry can name that user.
    rules.SetObjects(&cnn(), &users, QStringLiteral("caja1"));
    makeOrder(1, 50, {{Ensalada, 1}});
    ASSERT_TRUE(rules.ProcesoProduccion(1, cActions::cEnDemanda)) << rules.LastErrDescrip.toStdString();
    ASSERT_NE(rules.Logger(), nullptr);
    // The log text ends with the GUID of this movement, so it has to be read from the table before
    // the expected text can be built.
    const QString guid = scalar(QStringLiteral("SELECT Sys_GUID FROM Cardex WHERE IOrden = 1")).toString();
    EXPECT_EQ(guid.size(), 32);
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Entidad = 35 AND Tipo = 1 AND IUsuario = 2")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM ut_registro_transaccion")).toString(),
              QStringLiteral("Se ha realizado la producciònn de Ensalada realizando un movimiento de cardex con "
                             "referencia: ") + guid);
}

TEST_F(ProductionDbTest, SubRecipesAreMadeDepthFirstAndCostedUpTheTree)
{
    const QList<qint64> lines = makeOrder(1, 50, {{Pizza, 2}});
    ASSERT_TRUE(rules.ProcesoProduccion(1, cActions::cCompleto)) << rules.LastErrDescrip.toStdString();
    // Pizza 2: Salsa 2 (Jitomate 0.4, Masa base 0.2 (Harina 0.1)), Harina 0.6.
    EXPECT_EQ(stock(Harina, MP), 99.3);
    EXPECT_EQ(stock(Jitomate, MP), 9.6);
    // Sub-recipes enter the raw-material warehouse when made and leave it again for the recipe
    // above. Making exactly what is needed brings them back to 0.
    EXPECT_EQ(stock(MasaBase, MP), 0.0);
    EXPECT_EQ(stock(Salsa, MP), 0.0);
    EXPECT_EQ(stock(Pizza, PT), 2.0);
    // Masa base 1.00 / 0.2 = 5; Salsa (8 + 1) / 2 = 4.5; Pizza (9 + 6) / 2 + 3.5 = 11.
    EXPECT_EQ(money(QStringLiteral("SELECT CostoUltimo FROM Producto WHERE Sys_PK = 110")), Currency::fromDouble(5));
    EXPECT_EQ(money(QStringLiteral("SELECT CostoUltimo FROM Producto WHERE Sys_PK = 111")), Currency::fromDouble(4.5));
    EXPECT_EQ(money(QStringLiteral("SELECT CostoUltimo FROM Producto WHERE Sys_PK = 112")), Currency::fromDouble(11));
    struct Cost { const char* column; double value; };
    // cDirecto is for the whole line: 2 Salsa x 4.5 + 0.6 Harina x 10 = 15. The other three stay
    // per unit although two pizzas are made, which is why the unit cost above is 15 / 2 + 3.5.
    for (const Cost& c : {Cost{"cDirecto", 15}, Cost{"cIndirecto", 1}, Cost{"cManoObra", 2}, Cost{"cMaquinaria", 0.5}}) {
        EXPECT_EQ(money(QStringLiteral("SELECT %1 FROM DOrden WHERE Sys_PK = ?").arg(QLatin1String(c.column)), {lines[0]}),
                  Currency::fromDouble(c.value)) << c.column;
        EXPECT_EQ(money(QStringLiteral("SELECT %1 FROM Orden WHERE Sys_PK = 1").arg(QLatin1String(c.column))),
                  Currency::fromDouble(c.value)) << c.column;
    }
    // Three makings (Masa base, Salsa, Pizza): an exit and an entry each.
    EXPECT_EQ(count(QStringLiteral("Cardex")), 6);
    // Of the six movements a single one carries the key of the order. The racing test relies on
    // this to count how often an order was made.
    EXPECT_EQ(count(QStringLiteral("Cardex"), QStringLiteral("IOrden = 1")), 1);
}

TEST_F(ProductionDbTest, OnDemandMakesOnlyWhatStockDoesNotCover)
{
    // One of the three pizzas is already there, so two are made. They take 2 Salsa, exactly what
    // is in stock, and 0.6 Harina, which leaves 99.4.
    setStock(Salsa, MP, 2);
    setStock(Pizza, PT, 1);
    makeOrder(1, 50, {{Pizza, 3}});
    ASSERT_TRUE(rules.ProcesoProduccion(1, cActions::cEnDemanda))
        << rules.LastErrDescrip.toStdString();
    // Two pizzas are made, from the sauce in stock: no sauce is made.
    EXPECT_EQ(stock(Pizza, PT), 3.0);
    EXPECT_EQ(stock(Salsa, MP), 0.0);
    EXPECT_EQ(stock(Harina, MP), 99.4);
    EXPECT_EQ(stock(Jitomate, MP), 10.0);
}

TEST_F(ProductionDbTest, TheWorkstationCanForbidMakingSubRecipesOnDemand)
{
    // With this setting on, a missing sub-recipe counts as a shortage on demand. Complete mode is
    // not bound by it and makes the sauce, as the second call shows.
    ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                         QStringLiteral("EvitarProducirSubrecetaEnDemanda"), QStringLiteral("1")));
    makeOrder(1, 50, {{Pizza, 1}});
    EXPECT_FALSE(rules.ProcesoProduccion(1, cActions::cEnDemanda));
    EXPECT_EQ(rules.LastErrDescrip.toStdString(),
              (QStringLiteral("Error al producir receta Pizza\r\n") + Short + QStringLiteral("Salsa")).toStdString());
    // A missing sub-recipe leaves nothing waiting for the production register, unlike the short
    // raw material Sal in a later test.
    EXPECT_FALSE(rules.insertarRegistroProduccion);
    EXPECT_TRUE(rules.ProcesoProduccion(1, cActions::cCompleto)) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(stock(Pizza, PT), 1.0);
}

TEST_F(ProductionDbTest, AnOmittableIngredientIsUsedAsFarAsStockGoes)
{
    makeOrder(1, 50, {{Picante, 1}});
    // The recipe asks for 5 Chile and there are 2. Because Chile is omittable, the 2 are taken,
    // the dish is made and the movement costs 2 x 5 = 10.
    ASSERT_TRUE(rules.ProcesoProduccion(1, cActions::cEnDemanda)) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(stock(Chile, MP), 0.0);
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(Abonos) FROM DCardex WHERE IProducto = 103")), Currency::fromDouble(10));
    EXPECT_FALSE(rules.insertarRegistroProduccion);
}

TEST_F(ProductionDbTest, AShortIngredientFailsAndIsKeptForTheProductionRegister)
{
    // The salad comes first and could be made. It checks that work done before the failing line is
    // undone as well.
    makeOrder(1, 50, {{Ensalada, 1}, {Salado, 1}});
    EXPECT_FALSE(rules.ProcesoProduccion(1, cActions::cEnDemanda, true));
    EXPECT_EQ(rules.LastErrCode, cActions::RuleError);
    EXPECT_EQ(rules.LastErrDescrip.toStdString(), (QStringLiteral("Error al producir receta Plato salado\r\n") + Short
                                                   + QStringLiteral("Sal")).toStdString());
    // The shortage is held in memory because a row written inside the failed transaction would
    // vanish with the rollback. insertRegProduccion writes it afterwards.
    EXPECT_TRUE(rules.insertarRegistroProduccion);
    ASSERT_NE(rules.saveRegProduccion, nullptr);
    // Nothing of the order stays.
    EXPECT_EQ(orderStatus(1), 0);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 0);
    EXPECT_EQ(stock(Jitomate, MP), 10.0);
    // Level 0 shows that the failing call closed the transaction it had opened itself.
    EXPECT_EQ(cnn().transactionLevel(), 0);

    rules.insertRegProduccion();
    // Writing the record also clears the flag and the pointer, which is what makes the second call
    // below do nothing.
    EXPECT_FALSE(rules.insertarRegistroProduccion);
    EXPECT_EQ(rules.saveRegProduccion, nullptr);
    ASSERT_EQ(count(QStringLiteral("ut_registroproduccion")), 1);
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT existencia_almacen, cantidad_requerida, fk_iproducto, "
                                                 "fk_ialmacen, fecha_hora FROM ut_registroproduccion"));
    ASSERT_TRUE(rs && rs->hasRow());
    // Sal had 2 in stock and the dish needed 5. Both figures are kept as they were at the moment
    // of the failure.
    EXPECT_EQ(rs->value(0).toDouble(), 2.0);
    EXPECT_EQ(rs->value(1).toDouble(), 5.0);
    EXPECT_EQ(rs->value(2).toLongLong(), Sal);
    EXPECT_EQ(rs->value(3).toLongLong(), MP);
    EXPECT_FALSE(rs->value(4).isNull());
    rules.insertRegProduccion(); // nothing waits any more
    EXPECT_EQ(count(QStringLiteral("ut_registroproduccion")), 1);
}

TEST_F(ProductionDbTest, LinesThatAreNotProducedAndOrdersThatCannotBe)
{
    // mode is passed on as a number: 0 is on demand and 1 is complete. centre comes last so that a
    // case can leave it out and get the ordinary one.
    struct Case
    {
        const char* what;
        QList<QPair<qint64, double>> lines;
        int mode;
        bool ok;
        QString message;
        qint64 centre = Centre;
    };
    const Case cases[] = {
        {"zero and negative quantities, not stocked", {{Ensalada, 0}, {Ensalada, -2}, {NoStock, 1}}, 0, true, {}},
        {"an article on demand is left out", {{Refresco, 5}}, 0, true, {}},
        {"an article short in complete mode", {{Refresco, 5}}, 1, false, Short + QStringLiteral("Refresco")},
        {"an article in stock", {{Refresco, 2}}, 1, true, {}},
        {"a recipe without elements", {{SinReceta, 1}}, 0, false, Short + QStringLiteral("Sin receta")},
        {"a centre without raw-material warehouse", {{Ensalada, 1}}, 0, false,
         QStringLiteral("Error al producir receta Ensalada\r\n") + Short + QStringLiteral("Jitomate"),
         CentreWithoutWarehouse},
    };
    qint64 order = 1;
    for (const Case& c : cases) {
        // A new order per case, so a failed one left at status 0 does not get in the way of the
        // next.
        makeOrder(order, 50, c.lines, 0, c.centre);
        EXPECT_EQ(rules.ProcesoProduccion(order, c.mode), c.ok) << c.what;
        // A successful case expects an empty text even when the case before it failed, so each
        // call has to clear the earlier error.
        EXPECT_EQ(rules.LastErrDescrip.toStdString(), c.message.toStdString()) << c.what;
        // An order counts as produced even if none of its lines had to be made.
        EXPECT_EQ(orderStatus(order), c.ok ? 3 : 0) << c.what;
        EXPECT_EQ(count(QStringLiteral("Cardex")), 0) << c.what;
        ++order;
    }
    EXPECT_EQ(stock(Refresco, PT), 3.0);
    EXPECT_EQ(rules.ProcesoProduccion(99, 0), false);
    EXPECT_EQ(rules.LastErrDescrip, QStringLiteral("No se pudo cargar orden de producción"));
    // A finished product covered by stock needs nothing.
    setStock(SinReceta, PT, 1);
    // The same recipe fails in the table above for lack of elements. One unit in the finished
    // warehouse is enough to avoid looking at the recipe.
    makeOrder(order, 50, {{SinReceta, 1}});
    EXPECT_TRUE(rules.ProcesoProduccion(order, 0)) << rules.LastErrDescrip.toStdString();
}

TEST_F(ProductionDbTest, AnOrderCarriesItsLinesCostsWhenNothingOfItIsMade)
{
    // Lines that are not made (not stocked, and an article on demand) keep
    // the costs they have; their order gets the sum when it is produced,
    // alone or as part of its sale, and only then.
    makeOrder(1, 50, {{NoStock, 1}, {Refresco, 1}});
    // The quantity 2 shows that costs are summed per line and not multiplied: the order expects 4,
    // not 8.
    makeOrder(2, 51, {{NoStock, 2}});
    exec("UPDATE DOrden SET cDirecto = 4, cIndirecto = 1, cManoObra = 0.5, cMaquinaria = 0.25");
    ASSERT_TRUE(rules.ProcesoProduccion(1, cActions::cEnDemanda)) << rules.LastErrDescrip.toStdString();
    ASSERT_TRUE(rules.ProducirVenta(51, cActions::cEnDemanda, true)) << rules.LastErrDescrip.toStdString();
    // Order 1 has two lines, so its sums are double those of order 2: 4 + 4 = 8 against 4 for the
    // direct cost.
    struct Cost { const char* column; double one; double two; };
    for (const Cost& c : {Cost{"cDirecto", 8, 4}, Cost{"cIndirecto", 2, 1}, Cost{"cManoObra", 1, 0.5},
                          Cost{"cMaquinaria", 0.5, 0.25}}) {
        EXPECT_EQ(money(QStringLiteral("SELECT %1 FROM Orden WHERE Sys_PK = 1").arg(QLatin1String(c.column))),
                  Currency::fromDouble(c.one)) << c.column;
        EXPECT_EQ(money(QStringLiteral("SELECT %1 FROM Orden WHERE Sys_PK = 2").arg(QLatin1String(c.column))),
                  Currency::fromDouble(c.two)) << c.column;
    }
    EXPECT_EQ(orderStatus(1), 3);
    EXPECT_EQ(orderStatus(2), 3);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 0);
    // A produced order is not summed again.
    exec("UPDATE DOrden SET cDirecto = 100");
    // The call succeeds without touching the order. A new sum over its two lines would give 200
    // instead of the 8 kept from the first time.
    ASSERT_TRUE(rules.ProcesoProduccion(1, cActions::cEnDemanda));
    EXPECT_EQ(money(QStringLiteral("SELECT cDirecto FROM Orden WHERE Sys_PK = 1")), Currency::fromDouble(8));
}

TEST_F(ProductionDbTest, AnOrderIsNeverProducedTwiceNorWhenCancelled)
{
    makeOrder(1, 50, {{Ensalada, 1}});
    makeOrder(2, 50, {{Ensalada, 1}}, 4);
    ASSERT_TRUE(rules.ProcesoProduccion(1, 0));
    // Producing a finished or cancelled order is not an error: the call answers true and takes
    // nothing. After four calls the stock shows one salad, 10 - 0.2 = 9.8.
    EXPECT_TRUE(rules.ProcesoProduccion(1, 0));
    EXPECT_TRUE(rules.ProcesoProduccion(2, 0));
    EXPECT_TRUE(rules.ProducirVenta(50, 0, true));
    EXPECT_EQ(stock(Jitomate, MP), 9.8);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 2);
    EXPECT_EQ(orderStatus(2), 4);
}

TEST_F(ProductionDbTest, ASaleIsProducedWholeOrNotAtAll)
{
    makeOrder(1, 50, {{Ensalada, 20}}); // 4 of the 10 of Jitomate
    makeOrder(2, 50, {{Ensalada, 20}}); // 4 more: enough, counted once
    makeOrder(3, 51, {{Ensalada, 1}});
    makeOrder(4, 51, {{Salado, 1}});
    // Order 3 could be made, but order 4 of the same sale lacks Sal, so order 3 must go back to
    // status 0 too.
    EXPECT_FALSE(rules.ProducirVenta(51, 0, true));
    EXPECT_EQ(rules.LastErrDescrip.toStdString(),
              (QStringLiteral("Error al producir receta Plato salado\r\n") + Short + QStringLiteral("Sal")).toStdString());
    EXPECT_EQ(orderStatus(3), 0);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 0);
    ASSERT_TRUE(rules.ProducirVenta(50, 0, true)) << rules.LastErrDescrip.toStdString();
    // Both orders see the same stock one after the other: 10 - 4 - 4 = 2.
    EXPECT_EQ(stock(Jitomate, MP), 2.0);
    EXPECT_EQ(orderStatus(1), 3);
    EXPECT_EQ(orderStatus(2), 3);
    // Inside the payment's own transaction: what the caller rolls back is gone.
    makeOrder(5, 51, {{Ensalada, 5}});
    // Removing the salty dish leaves sale 51 with orders that can be made: 1 + 5 salads need 1.2
    // of the remaining 2 of Jitomate.
    cnn().Execute(QStringLiteral("DELETE FROM DOrden WHERE FK_Orden_Detalle = 4"));
    ASSERT_EQ(cnn().BeginTrans(), 1);
    EXPECT_TRUE(rules.ProducirVenta(51, 0, false)) << rules.LastErrDescrip.toStdString();
    // With the last argument false the call neither commits nor rolls back. The level stays at the
    // caller's 1, and the caller decides.
    EXPECT_EQ(cnn().transactionLevel(), 1);
    EXPECT_EQ(orderStatus(5), 3);
    ASSERT_TRUE(cnn().RollbackTrans());
    EXPECT_EQ(orderStatus(5), 0);
    EXPECT_EQ(stock(Jitomate, MP), 2.0);
    // Selling without stock produces nothing.
    rules.VenderSinExistencias = true;
    // The call answers true, but the order keeps status 0, so success here does not mean that
    // something was made.
    EXPECT_TRUE(rules.ProducirVenta(51, 0, true));
    EXPECT_EQ(orderStatus(3), 0);
}

TEST_F(ProductionDbTest, ExtrasAndTheirExtrasAreTakenOutAndCostedOnTheirRows)
{
    const QList<qint64> lines = makeOrder(1, 50, {{Ensalada, 1}});
    // The explicit key 7 is what the second-level extra below points to as its parent.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DAdicionales (Sys_PK, FK_DOrden_Adicionales, IProducto, Cantidad) "
                                             "VALUES (7, ?, ?, 0.5)"),
                              {lines[0], qint64(Harina)}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DAdic2 (Sys_PK, FK_DAdicionales_IAdicionales, IProducto, "
                                             "Cantidad) VALUES (8, 7, ?, 0.1)"),
                              {qint64(Jitomate)}));
    ASSERT_TRUE(rules.ProcesoProduccion(1, 0)) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(stock(Harina, MP), 99.5);
    // The recipe takes 0.2 and the extra of the extra 0.1, so 9.7 remain. In money the line adds
    // up to 4 + 5 + 2 = 11, the 5 being 0.5 of Harina at 10.
    EXPECT_EQ(stock(Jitomate, MP), 9.7);
    // The salad's own cost is its own ingredient and the extras it took.
    EXPECT_EQ(money(QStringLiteral("SELECT cDirecto FROM DOrden WHERE Sys_PK = ?"), {lines[0]}), Currency::fromDouble(11));
}

// A variable recipe with no fixed ingredient ("Sin receta" here) is made of
// the members chosen on its line; it holds no stock of its own.
TEST_F(ProductionDbTest, ARecipeMadeOnlyOfTheChoicesOnItsLineIsMadeOfThem)
{
    const QList<qint64> lines = makeOrder(1, 50, {{SinReceta, 1}});
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DAdicionales (Sys_PK, FK_DOrden_Adicionales, IProducto, Cantidad) "
                                             "VALUES (7, ?, ?, 1)"),
                              {lines[0], qint64(Ensalada)}));
    // Alone on a line this recipe fails as short. Here the chosen salad supplies the ingredients,
    // so 0.2 of Jitomate is taken.
    ASSERT_TRUE(rules.ProcesoProduccion(1, 0)) << rules.LastErrDescrip.toStdString();
    EXPECT_NEAR(stock(Jitomate, MP), 9.8, 1e-9);
    EXPECT_EQ(orderStatus(1), 3);
    EXPECT_NE(rules.LastErrDescrip, Short + QStringLiteral("Sin receta"));
}

TEST_F(ProductionDbTest, EachLineOfAnOrderKeepsItsOwnChangesExtrasAndShareOfStock)
{
    // Four salads in one order: the first with much tomato, the second and
    // the fourth as they come, the third with an extra of flour; then an
    // order whose second line the tomato left by the first cannot cover.
    const QList<qint64> lines = makeOrder(1, 50, {{Ensalada, 1}, {Ensalada, 1}, {Ensalada, 1}, {Ensalada, 1}});
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DCantidades (FK_DOrden_CantidadesVariadas, IProducto, Cantidad) "
                                             "VALUES (?, ?, 2)"),
                              {lines[0], qint64(Jitomate)}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DAdicionales (Sys_PK, FK_DOrden_Adicionales, IProducto, Cantidad) "
                                             "VALUES (7, ?, ?, 0.5)"),
                              {lines[2], qint64(Harina)}));
    // On demand has to run first. Its run leaves four salads in the finished warehouse, which the
    // resets below do not remove, and a later on-demand run would find the order covered and make
    // nothing. Complete mode makes them regardless.
    for (int mode : {int(cActions::cEnDemanda), int(cActions::cCompleto)}) {
        SCOPED_TRACE(mode);
        // An order at status 3 is passed over, so it has to go back to 0 before the second mode
        // can produce it again.
        exec("UPDATE Orden SET Status = 0");
        exec("UPDATE Existencias SET Existencia = 10 WHERE FK_Producto_IExistencias = 102");
        exec("UPDATE Existencias SET Existencia = 100 WHERE FK_Producto_IExistencias = 101");
        // A stale value is planted so that the zero expected below can only come from the row
        // being written again.
        exec("UPDATE DAdicionales SET cDirecto = 99");
        ASSERT_TRUE(rules.ProcesoProduccion(1, mode)) << rules.LastErrDescrip.toStdString();
        EXPECT_NEAR(stock(Jitomate, MP), 10 - 0.35 - 3 * 0.2, 1e-9);
        EXPECT_NEAR(stock(Harina, MP), 99.5, 1e-9);
        // Much Jitomate costs 0.35 x 20 = 7, the plain salad 0.2 x 20 = 4, and the one with flour
        // 4 + 0.5 x 10 = 9. Together they give the 24 of the order.
        const double costs[] = {7, 4, 9, 4};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(money(QStringLiteral("SELECT cDirecto FROM DOrden WHERE Sys_PK = ?"), {lines[i]}),
                      Currency::fromDouble(costs[i]))
                << i;
        // The extra's row gets its own record's costs: flour is not made, so none.
        EXPECT_EQ(money(QStringLiteral("SELECT cDirecto FROM DAdicionales WHERE Sys_PK = 7")), Currency());
        EXPECT_EQ(money(QStringLiteral("SELECT cDirecto FROM Orden WHERE Sys_PK = 1")), Currency::fromDouble(24));
    }

    // 9.05 of tomato less what the first line reserves (30 salads: 6)
    // leaves too little for the second (25 salads: 5): nothing is taken.
    makeOrder(2, 51, {{Ensalada, 30}, {Ensalada, 25}});
    EXPECT_FALSE(rules.ProcesoProduccion(2, cActions::cCompleto));
    EXPECT_EQ(rules.LastErrDescrip, QStringLiteral("Error al producir receta Ensalada\r\n") + Short
                                        + QStringLiteral("Jitomate"));
    EXPECT_EQ(orderStatus(2), 0);
    EXPECT_NEAR(stock(Jitomate, MP), 9.05, 1e-9);
    ASSERT_TRUE(rules.saveRegProduccion);
    // The record shows 3.05, the stock left for the second line, and not the 9.05 still in the
    // table. Lines of one order therefore share the stock in turn.
    EXPECT_NEAR(rules.saveRegProduccion->prodexistencia.toDouble(), 9.05 - 6, 1e-9);
}

TEST_F(ProductionDbTest, TwentyTerminalsProducingAtOnceNeverTakeMoreThanThereIs)
{
    constexpr int Terminals = 20;
    for (int t = 0; t < Terminals; ++t)
        makeOrder(10 + t, 50, {{Ensalada, 5}}); // 1 of Jitomate each: 10 can be made
    // The shared order belongs to the other sale and needs 0.2 of Jitomate, so it competes for the
    // same stock as the twenty own orders.
    makeOrder(99, 51, {{Ensalada, 1}});
    // Protects the counter and the error list, which the terminals change from their own runs.
    std::mutex guard;
    int produced = 0;
    int sharedDone = 0;
    QStringList errors;
    const auto isShortage = [](const QString& text) { return text.contains(QStringLiteral("Existencia insuficiente")); };
    errors << database().raceTerminals(Terminals, [&](db::Connection& terminal, int t) {
        // Each terminal has its own rules object on its own connection, because the last error and
        // the pending shortage are kept in the object.
        cActions own;
        own.SetObjects(&terminal, nullptr, QStringLiteral("caja%1").arg(t));
        own.DecPreMontos = 2;
        const bool ok = own.ProcesoProduccion(10 + t, cActions::cCompleto, true);
        // Copied now because the next call on the same object replaces the text.
        const QString ownError = own.LastErrDescrip;
        // Every terminal also tries the one shared order.
        const bool shared = own.ProcesoProduccion(99, cActions::cCompleto, true);
        // Taken only after both productions, so the lock does not put the terminals in line and
        // the race stays real.
        const std::lock_guard lock(guard);
        if (ok)
            ++produced;
        else if (!isShortage(ownError))
            errors << ownError;
        // Running short is the expected way to lose the race. Other errors, such as a lock that
        // could not be obtained, make the test fail.
        if (!shared && !isShortage(own.LastErrDescrip))
            errors << own.LastErrDescrip;
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // The answers of the terminals cannot tell this, since producing an order that is already done
    // also answers true. The movement that carries the order's key is counted instead.
    sharedDone = int(count(QStringLiteral("Cardex"), QStringLiteral("IOrden = 99")));
    ASSERT_LE(sharedDone, 1) << "the shared order was produced twice";
    // 10 of Jitomate: 1 per own order, 0.2 for the shared one.
    EXPECT_EQ(produced, sharedDone == 1 ? 9 : 10);
    // Without the shared order ten own orders use up the 10. With it 9.8 are left, enough for
    // nine, and 9.8 - 9 = 0.8 remains. Any other figure means stock was taken twice or not at all.
    EXPECT_EQ(stock(Jitomate, MP), sharedDone == 1 ? 0.8 : 0.0);
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("Status = 3")), produced + sharedDone);
    EXPECT_EQ(stock(Ensalada, PT), 5.0 * produced + sharedDone);
}

TEST_F(ProductionDbTest, PendingOrdersNeedTheRightAndAreProducedAllOrNone)
{
    makeOrder(1, 50, {{Ensalada, 1}});
    makeOrder(2, 50, {{Salado, 1}});
    // This order has no sale. It is missing from the pending sales but counted among the pending
    // orders, hence 1 sale and 3 orders below; order 4 is already produced and in neither.
    makeOrder(3, QVariant(), {{Ensalada, 1}});
    makeOrder(4, 51, {{Ensalada, 1}}, 3);
    auto sales = rulecore::cargarVentasPendientes(cnn());
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->RecordCount(), 1);
    auto all = rulecore::cargarOrdenesPendientes(cnn(), 0);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->RecordCount(), 3);

    EXPECT_FALSE(rules.ProducirOrdenes({1, 2, 3}, 0));
    EXPECT_EQ(rules.LastErrDescrip.toStdString(),
              (QStringLiteral("Error al realizar producción de la orden 2.Error al producir receta Plato salado\r\n")
               + Short + QStringLiteral("Sal")).toStdString());
    // The one produced order is number 4, which started that way. Order 1 was made before order 2
    // failed and has been undone.
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("Status = 3")), 1);
    // The answer is the number of orders produced, here 2. A mode outside the known ones, 7, is
    // accepted.
    EXPECT_EQ(rules.ProducirOrdenes({1, 3}, 7), std::optional<int>(2));
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("Status = 3")), 3);

    gatekeep::UserManager users;
    users.SetConnection(&cnn());
    rules.SetObjects(&cnn(), &users, QStringLiteral("caja1"));
    int opened = 0;
    int openedMode = -1;
    // The opener is installed for the whole class, not for this object. The lambda refers to local
    // variables, so the previous opener has to be put back before the test ends.
    const auto before = cActions::installPendingOrdersOpener([&](cActions&, int mode) {
        ++opened;
        openedMode = mode;
        return true;
    });
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    // Answers the request for a supervisor with no credentials, as if the prompt had been
    // cancelled, so the waiter's missing right cannot be made up for.
    users.setSupervisorPrompt([](const QString&, const QString&) { return std::optional<gatekeep::Credentials>(); });
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        EXPECT_FALSE(rules.ProducirOrdenesPendientes(1));
    }
    EXPECT_EQ(opened, 0);
    users.LogOut();
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    // Mode 5 reaches the opener as 1, so the value is brought into the known range before it is
    // passed on.
    EXPECT_TRUE(rules.ProducirOrdenesPendientes(5));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedMode, 1);
    cActions::installPendingOrdersOpener(before);
}

} // namespace

TEST_F(ProductionDbTest, ARecipeThatReachesItselfFailsTheSaleWithItsPathAndWritesNothing)
{
    // Salsa is made of Masa base; made of Salsa again, the explosion would
    // never end. Selling Pizza (made of Salsa) fails with the path, the
    // program goes on and nothing of the sale is produced.
    exec("INSERT INTO IEnsamble (FK_Producto_Elementos, Elemento, Cantidad) VALUES (110, 111, 1)");
    makeOrder(1, 50, {{Pizza, 1}});
    // This article is in stock and could go through alone. It shows that the faulty recipe stops
    // the whole sale, not just its own order.
    makeOrder(2, 50, {{Refresco, 1}});
    EXPECT_FALSE(rules.ProducirVenta(50, 1, true));
    // The path starts at the product ordered and ends where a recipe comes up a second time. Salsa
    // is named as the one containing itself, since Pizza only leads into the circle.
    EXPECT_EQ(rules.LastErrDescrip.toStdString(),
              "Error al producir receta Pizza\r\nLa receta Salsa se contiene a sí misma: "
              "Pizza → Salsa → Masa base → Salsa.");
    EXPECT_EQ(orderStatus(1), 0);
    EXPECT_EQ(orderStatus(2), 0);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 0);
    EXPECT_EQ(stock(Refresco, PT), 3.0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Once mended, the same sale is produced.
    exec("DELETE FROM IEnsamble WHERE FK_Producto_Elementos = 110 AND Elemento = 111");
    ASSERT_TRUE(rules.ProducirVenta(50, 1, true)) << rules.LastErrDescrip.toStdString();
    EXPECT_EQ(orderStatus(1), 3);
}
