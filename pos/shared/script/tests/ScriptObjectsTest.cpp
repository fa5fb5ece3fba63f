/*
 * Runs scripts against the framework's objects and compares their answers with rows and settings
 * the tests prepared. SetUp points the logic objects at the test connection, hands them over as
 * functions that answer a pointer, and registers the resulting objects in the host under their
 * names. A test then inserts its rows, passes new keys to the script as globals and runs a script
 * that answers an array, whose positions are checked one by one. Because the sources are
 * functions, a test can change the settings or withdraw the cash logic between two scripts.
 */
#include "pos/shared/script/ScriptObjects.h"

#include "pos/shared/sale/SaleSettings.h"
#include "pos/shared/script/ScriptHost.h"

#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/cashrules/tests/CashFixture.h"
#include "framework/db/Transaction.h"
#include "framework/receivables/LBCXC.h"
#include "framework/salesrules/LBPromocion.h"
#include "framework/salesrules/LBVenta.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/vqlbn/vqLBN.h"

#include <QJSEngine>

#include <gtest/gtest.h>

namespace {

// The framework's objects as "pos.js" reaches them, over the sample
// restaurant with a cut open at register 1 and the logic objects on the
// test's connection. Each object is driven from a script.
class ScriptObjectsDbTest : public CashFixture
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        // Without this check a failed base SetUp would let the code below go on with a connection
        // that may not be there.
        if (HasFatalFailure())
            return;
        // Decimals, percent method and currency get the different values 3, 2 and 1, so that a
        // property reading the wrong setting shows up in the catalogue test.
        settings.gMoneyDecimals = 3;
        settings.gMoneyFormat = QStringLiteral("$ #,#.##");
        settings.gPercentMethod = 2;
        settings.gDefaultCurrency = 1;
        receivablesLogic.SetObjects(&cnn());
        stock.SetObjects(&cnn());
        // Sales works with the same stock object that the sources hand to the scripts, so both see
        // one state.
        sales.SetObjects(&cnn(), &stock);
        // No stock object is passed here; the catalogue test builds a promotion logic of its own
        // with one, because it checks the gift's effect on the stock.
        promotions.SetObjects(&cnn());
        codes.setConnection(&cnn());

        pos::FrameworkScriptObjects::Sources sources;
        sources.settings = [this]() -> const pos::SaleSettings* { return &settings; };
        // The flag is looked at when the function is called, not when it is built, so a test can
        // take the cash logic away from objects that already exist.
        sources.cash = [this]() { return withCash ? &cash : nullptr; };
        sources.receivables = [this]() { return &receivablesLogic; };
        sources.sales = [this]() { return &sales; };
        sources.stock = [this]() { return &stock; };
        sources.functions = [this]() { return &functions; };
        sources.promotions = [this]() { return &promotions; };
        sources.codes = [this]() { return &codes; };
        sources.connection = [this]() { return &cnn(); };
        objects = std::make_unique<pos::FrameworkScriptObjects>(std::move(sources));
        // The host gets the names and pointers from the list itself, so an object added to the
        // list is reachable from these tests without a change here.
        for (const auto& [name, object] : objects->objects())
            host.addObject(name, object);
    }

    QJSValue run(const QString& code)
    {
        const pos::ScriptResult result = host.addCode(code, QStringLiteral("prueba.js"));
        // The code is part of the message because a test runs several scripts, and the error alone
        // would not tell which one failed.
        EXPECT_TRUE(result.ok) << code.toStdString() << ": " << result.error.toStdString();
        return result.value;
    }

    pos::SaleSettings settings;
    bool withCash = true;
    receivables::LBCXC receivablesLogic;
    stockrules::LBInventario stock;
    salesrules::LBVenta sales;
    salesrules::LBPromocion promotions;
    vqlbn::vqLBN functions;
    fingerkit::mesa::AutoCodigo codes;
    // Declared after the logic objects its sources point to and before host. Destruction runs the
    // other way round: the engine goes first, then these objects, then the logic.
    std::unique_ptr<pos::FrameworkScriptObjects> objects;
    pos::ScriptHost host;
};

TEST_F(ScriptObjectsDbTest, TheObjectsFollowTheProgramsNineInTheirOrder)
{
    QStringList names;
    for (const auto& [name, object] : objects->objects()) {
        names << name;
        EXPECT_TRUE(object) << name.toStdString();
    }
    // The comparison covers the order as well as the names, seventeen in all, so an object that is
    // added, dropped or moved fails here.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Catalogos"), QStringLiteral("Paises"), QStringLiteral("LBEfectivo"),
                                  QStringLiteral("LBCXC"), QStringLiteral("LBCxP"), QStringLiteral("Venta"),
                                  QStringLiteral("LBVenta"), QStringLiteral("CuentasXCobrar"),
                                  QStringLiteral("CuentasXPagar"), QStringLiteral("Inventario"),
                                  QStringLiteral("LBInventario"), QStringLiteral("gFunciones"), QStringLiteral("Impuestos"),
                                  QStringLiteral("Promocion"), QStringLiteral("LBPromocion"), QStringLiteral("Autocodigo"),
                                  QStringLiteral("BMTAsistentes")}));
    // Members are reached through the object's name only.
    EXPECT_EQ(run(QStringLiteral("typeof SaldoCaja + '|' + typeof NewCode + '|' + typeof Paises")).toString(),
              QStringLiteral("undefined|undefined|object"));
}

TEST_F(ScriptObjectsDbTest, CashFiguresOfTheOpenCut)
{
    // Three movements with different amounts, so that each figure read below can be traced to one
    // of them.
    cashIn("250.50");
    move(true, "40", cashrules::Tarjetas);
    move(false, "20.25");
    // CorteActual is kept in a variable because its key is then passed on to DeduccionCorte, as a
    // script would chain the calls.
    const QJSValue figures = run(QStringLiteral(
        "var c = LBEfectivo.CorteActual();\n"
        "[LBEfectivo.SaldoCaja(1), LBEfectivo.SaldoCaja(1, 2, 0), "
        " LBEfectivo.DeduccionCorte(c.Sys_PK, 1), c.Sys_PK, LBEfectivo.LastErrCode, LBEfectivo.CorteAbierto(1).Sys_PK, "
        " LBEfectivo.CorteAbierto(77) === null]"));
    // Of the three movements the plain balance shows the 250.50 alone. The 40 paid in by card
    // appears when SaldoCaja is asked with 2 as its second argument, and the 20.25 appears as the
    // cut's deduction.
    EXPECT_DOUBLE_EQ(figures.property(0).toNumber(), 250.5);
    EXPECT_DOUBLE_EQ(figures.property(1).toNumber(), 40);
    EXPECT_DOUBLE_EQ(figures.property(2).toNumber(), 20.25);
    EXPECT_EQ(figures.property(3).toInt(), cutKey());
    EXPECT_EQ(figures.property(4).toInt(), 0);
    EXPECT_EQ(figures.property(5).toInt(), cutKey()) << "the register's open cut";
    EXPECT_TRUE(figures.property(6).toBool()) << "a register that does not exist has none";

    // Without a cash logic (the waiter terminal) the calls answer null with
    // the reason; no cut is there either.
    withCash = false;
    const QJSValue none = run(QStringLiteral(
        "[LBEfectivo.SaldoCaja(1) === null, LBEfectivo.CorteActual() === null, LBEfectivo.LastErrDescrip]"));
    // Null and not 0, so that a script can tell a missing cash logic from a register with no money
    // in it.
    EXPECT_TRUE(none.property(0).toBool());
    EXPECT_TRUE(none.property(1).toBool());
    EXPECT_FALSE(none.property(2).toString().isEmpty());
}

TEST_F(ScriptObjectsDbTest, ReceivablesSalesStockAndPromotions)
{
    receivables::Cargo charge;
    charge.cliente = 1;
    charge.fecha = QDateTime(QDate(2026, 12, 18), QTime(0, 0));
    charge.vencimiento = charge.fecha;
    charge.referencia = QStringLiteral("T-1");
    charge.concepto = QStringLiteral("Venta a credito: T-1");
    charge.importe = Currency::fromDouble(99.99);
    charge.tipoDocumento = 6;
    ASSERT_TRUE(receivablesLogic.NuevoCargo(charge)) << receivablesLogic.LastErrDescrip.toStdString();
    // A limit with a fraction, so that an answer cut down to a whole number would be noticed.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET LimiteCredito = ? WHERE Sys_PK = 1"), {1500.5}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Documento, Fecha, ICliente, ICConsumo, "
                                             "StatusAdministrativo) VALUES (6, ?, 1, 1, 1)"),
                              {QDateTime(QDate(2026, 12, 18), QTime(12, 0))}));
    // Read straight after the insert, since the inserts that follow on this connection replace the
    // value.
    const qint64 sale = cnn().lastInsertId();
    // Two units of product 19 are just what the promotion inserted below asks for, so this sale
    // qualifies for its gift, one unit of product 20.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio) "
                                             "VALUES (?, 19, 2, 30)"),
                              {sale}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Promocion (Descripcion, Activa, IProducto, Cantidad, IRegalo, "
                                             "CantidadRegalo) VALUES ('2x1 \"martes\"', 1, 19, 2, 20, 1)")));
    // Read before the script applies the promotion. The gift is product 20, so the stock of
    // product 19 has to be the same afterwards.
    const double cola = cnn().scalar(QStringLiteral("SELECT Existencia FROM Existencias WHERE "
                                                    "FK_Producto_IExistencias = 19 AND IAlmacen = 1"))
                            ->toDouble();
    // A script number is a double, which holds whole numbers exactly up to 2^53, so the key
    // arrives unchanged.
    host.Engine()->globalObject().setProperty(QStringLiteral("venta"), double(sale));

    // The promotions are applied before the array is built, so the figures in it are read after
    // that step; LastErrCode comes last and covers the LBVenta call before it.
    const QJSValue answers = run(QStringLiteral(
        "var p = LBPromocion.AplicarPromociones(venta, true);\n"
        "[LBCXC.SaldoCliente(1), CuentasXCobrar.SaldoCliente(1), CuentasXCobrar.SaldoCliente(999), "
        " LBVenta.LimiteCredito(1), LBInventario.Existencia(19, 1), LBInventario.Existencia(19, 77), "
        " p.Codigo, p.Exito, LBVenta.LastErrCode]"));
    EXPECT_DOUBLE_EQ(answers.property(0).toNumber(), 99.99);
    // LBCXC and CuentasXCobrar are two names for the same customer's balance and must agree on it.
    EXPECT_DOUBLE_EQ(answers.property(1).toNumber(), 99.99);
    EXPECT_DOUBLE_EQ(answers.property(2).toNumber(), 0) << "a customer without charges owes nothing";
    EXPECT_DOUBLE_EQ(answers.property(3).toNumber(), 1500.5);
    EXPECT_DOUBLE_EQ(answers.property(4).toNumber(), cola);
    EXPECT_DOUBLE_EQ(answers.property(5).toNumber(), 0) << "no stock row: none";
    EXPECT_EQ(answers.property(6).toInt(), 1);
    EXPECT_TRUE(answers.property(7).toBool());
    EXPECT_EQ(answers.property(8).toInt(), 0);

    // A key that is no whole number names no row.
    EXPECT_DOUBLE_EQ(run(QStringLiteral("LBVenta.LimiteCredito(1.5)")).toNumber(), 0);
}

TEST_F(ScriptObjectsDbTest, CataloguesFunctionsAndAutomaticCodes)
{
    const QJSValue values = run(QStringLiteral(
        "[Catalogos.DecPreMontos, Catalogos.FormatoMontos, Catalogos.MetodoPorcentaje, "
        " Catalogos.PKDivisaPredeterminada, gFunciones.AmountConversionA(1, 200, 10), gFunciones.NewGUID().length]"));
    EXPECT_EQ(values.property(0).toInt(), 3);
    EXPECT_EQ(values.property(1).toString(), QStringLiteral("$ #,#.##"));
    EXPECT_EQ(values.property(2).toInt(), 2);
    EXPECT_EQ(values.property(3).toInt(), 1);
    // 10 percent of 200.
    EXPECT_DOUBLE_EQ(values.property(4).toNumber(), 20);
    // The 32 digits of a GUID without hyphens or braces, which would make it longer.
    EXPECT_EQ(values.property(5).toInt(), 32);
    // Changed after the objects were built and after a script had read the old value 3, so a copy
    // kept anywhere on the way would show.
    settings.gMoneyDecimals = 2;
    EXPECT_EQ(run(QStringLiteral("Catalogos.DecPreMontos")).toInt(), 2) << "read live at each use";

    // Codes: in a transaction of their own when the script has none, each
    // one counted once; an entity that is no plain name gets none.
    EXPECT_EQ(run(QStringLiteral("[Autocodigo.NewCode('Cliente', 'GEN'), Autocodigo.NewCode('Cliente', 'GEN')]"))
                  .toVariant()
                  .toStringList(),
              (QStringList{QStringLiteral("GEN00001"), QStringLiteral("GEN00002")}));
    // Siguiente holds the number to give next: after GEN00001 and GEN00002 it stands at 3.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Siguiente FROM AutoCodigo WHERE Entidad = 'Cliente' AND Prefijo = 'GEN'"))
                  ->toInt(),
              3);
    // The transaction that NewCode opened for itself must be closed again, or the statements that
    // follow would run inside it.
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // A prefix of odd characters is kept as it is and counts on its own.
    host.Engine()->globalObject().setProperty(QStringLiteral("raro"), QStringLiteral("Ñ'_%\""));
    // The count starts at 1 although Cliente has already used GEN, because each prefix has its own
    // row. The text includes _ and %, which a LIKE comparison would take as wildcards, and a quote
    // that would end an SQL literal.
    EXPECT_EQ(run(QStringLiteral("Autocodigo.NewCode('Cliente', raro)")).toString(), QStringLiteral("Ñ'_%\"00001"));
    EXPECT_EQ(count(QStringLiteral("AutoCodigo"), QStringLiteral("Prefijo = ? AND Siguiente = 2"),
                    {QStringLiteral("Ñ'_%\"")}),
              1);
    // The entity is held to a plain name, unlike the prefix. A refusal raises no error in the
    // script: it gives an empty code and leaves the reason in LastErrCode and LastErrDescrip.
    const QJSValue refused =
        run(QStringLiteral("[Autocodigo.NewCode('Cliente; DROP TABLE Cliente', 'X'), Autocodigo.LastErrCode, "
                           "Autocodigo.LastErrDescrip]"));
    EXPECT_EQ(refused.property(0).toString(), QString());
    EXPECT_NE(refused.property(1).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("Cliente")), 3) << "the sample's three customers are still there";

    // Inside the caller's transaction the code goes with it.
    {
        // The block ends without a commit, so the transaction is rolled back there. The counter,
        // moved from 3 to 4 inside it, returns to 3, and the call after the block gives GEN00003 a
        // second time.
        db::Transaction transaction(cnn());
        EXPECT_EQ(run(QStringLiteral("Autocodigo.NewCode('Cliente', 'GEN')")).toString(), QStringLiteral("GEN00003"));
    }
    EXPECT_EQ(run(QStringLiteral("Autocodigo.NewCode('Cliente', 'GEN')")).toString(), QStringLiteral("GEN00003"))
        << "the rolled-back number is given again";
}

TEST_F(ScriptObjectsDbTest, TheCatalogueObjectsReadCountriesSalesStockTaxesPromotionsAndProducts)
{
    // The amounts fit the line inserted below: 4 units at 45 make 180, the tax of 28.8 is 16
    // percent of that, and the total expected from the script is 208.8.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Documento, Fecha, ICliente, ICConsumo, Referencia, "
                                             "Subtotal, Impuesto1, StatusAdministrativo) VALUES (6, ?, 101, 1, 'T-7', "
                                             "180, 28.8, 3)"),
                              {QDateTime(QDate(2026, 12, 18), QTime(12, 0))}));
    const qint64 sale = cnn().lastInsertId();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio, "
                                             "Impuesto1) VALUES (?, 21, 4, 45, 28.8)"),
                              {sale}));
    // This logic gets the stock object as well, so applying the promotion also takes the gift out
    // of stock: one unit, which turns 72 into 71.
    salesrules::LBPromocion given;
    given.SetObjects(&cnn(), &stock);
    // Applied from C++ before the script runs, so that the script finds the gift already there as
    // a second line of the sale and as an applied promotion.
    ASSERT_TRUE(given.AplicarPromociones(sale, true).Exito) << given.LastErrDescrip.toStdString();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proveedor (Codigo, Nombre) VALUES ('P1', 'Abarrotes')")));
    const qint64 supplier = cnn().lastInsertId();
    // Two debts of one supplier with different states. The expected balance is 320.5 and not
    // 420.5, so the row with status 99 does not count.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DCxP (IProveedor, Importe, Saldo, Status) VALUES "
                                             "(?, 500, 320.5, 0), (?, 100, 100, 99)"),
                              {supplier, supplier}));
    host.Engine()->globalObject().setProperty(QStringLiteral("venta"), double(sale));
    // The keys come from the database and reach the script as globals, so its text holds no number
    // that depends on earlier inserts.
    host.Engine()->globalObject().setProperty(QStringLiteral("proveedor"), double(supplier));

    // The sample's 72 beers less the gift taken out of stock: the four
    // charged here had no stock exit of their own.
    const QJSValue a = run(QStringLiteral(
        "var p = Paises.Paises(), e = Paises.Estados(p[0].Sys_PK), c = Paises.Ciudades(e[0].Sys_PK);\n"
        "var v = Venta.Datos(venta), d = Venta.Detalle(venta);\n"
        "var pr = Inventario.Producto(21), imp = Impuestos.ImpuestosProducto(21);\n"
        "var vig = Promocion.Vigentes(venta), apl = Promocion.Aplicadas(venta);\n"
        "var b = BMTAsistentes.BuscarProductos('cerv');\n"
        "[p.length, p[0].Codigo, e[0].Codigo, c[0].Nombre,\n"
        " v.Referencia, v.NombreCliente, v.Total, Venta.Total(venta), d.length, d[1].Precio, d[1].Notas,\n"
        " Inventario.Almacenes()[0].Descripcion, pr.Descripcion, Inventario.ExistenciaTotal(21),\n"
        " Impuestos.Configuraciones().length, imp.Nombre, imp.I1Venta,\n"
        " vig.length, vig[0].Descripcion, apl.length, apl[0].Cantidad, apl[0].IRegalo,\n"
        " b.length, b[0].Descripcion, b[0].Precio1,\n"
        " LBCxP.SaldoProveedor(proveedor), CuentasXPagar.SaldoProveedor(proveedor), CuentasXPagar.SaldoProveedor(999),\n"
        " Venta.Datos(999), BMTAsistentes.BuscarProductos('no hay tal').length]"));
    // Listed in the order of the script's array and compared as text, so a number appears as "71"
    // and a missing sale as "null". The sale has two lines, the one sold and the gift, which is
    // d[1] with price 0 and a note naming the promotion.
    const QStringList expected = {
        QStringLiteral("1"), QStringLiteral("MEX"), QStringLiteral("JAL"), QStringLiteral("Guadalajara"),
        QStringLiteral("T-7"), QStringLiteral("Comercial del Centro"), QStringLiteral("208.8"), QStringLiteral("208.8"),
        QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("Regalo: Cubeta: por cada 4 cervezas, 1 de regalo"),
        QStringLiteral("Almacén general"), QStringLiteral("Cerveza"), QStringLiteral("71"),
        QStringLiteral("3"), QStringLiteral("IVA"), QStringLiteral("16%|11%"),
        QStringLiteral("1"), QStringLiteral("Cubeta: por cada 4 cervezas, 1 de regalo"), QStringLiteral("1"),
        QStringLiteral("1"), QStringLiteral("21"),
        QStringLiteral("1"), QStringLiteral("Cerveza"), QStringLiteral("45"),
        QStringLiteral("320.5"), QStringLiteral("320.5"), QStringLiteral("0"),
        QStringLiteral("null"), QStringLiteral("0")};
    // The loop below runs over the expected texts, so an extra answer at the end would go
    // unnoticed without this check.
    ASSERT_EQ(a.property(QStringLiteral("length")).toInt(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(a.property(quint32(i)).toString(), expected[i]) << "answer " << i;
}

} // namespace
