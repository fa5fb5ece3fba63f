/*
 * Checks the queries behind the production centre, line and product bars against the restaurant
 * test database, along with the caption formatting and the per-centre product filter. Database
 * tests follow one path: change a few rows, run the query for consumption centre 1 or an added
 * one, then compare the returned keys in order. Key 0 stands for "any" or "all", and -1 for
 * articles and services. A failed query gives back an empty optional, while a query without
 * matches gives an open, empty result, and the tests keep the two apart. Closing the connection
 * comes last in a test because later queries on it fail.
 */
#include "controls/fingerkit/comanda/ProductBars.h"
#include "controls/fingerkit/comanda/ProductSource.h"
#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace fingerkit {
namespace {

QList<qint64> keysOf(const QList<QVariantList>& rows)
{
    // A row without columns would read as key 0, the same as the "all" entry, since value()
    // returns an invalid QVariant that converts to 0.
    QList<qint64> keys;
    for (const QVariantList& row : rows)
        keys << row.value(0).toLongLong();
    return keys;
}

QList<qint64> productKeys(std::optional<db::Recordset> rows)
{
    QList<qint64> keys;
    // A missing recordset becomes the list {-999}, so a failed query cannot pass for the
    // legitimately empty result that some cases expect.
    if (!rows)
        return {-999};
    for (db::Recordset r = *rows; r.hasRow(); r.MoveNext())
        keys << r.field(c_Sys_PK).asLong();
    return keys;
}

TEST(ProductCaption, CutsTheDescriptionAndFormatsThePrice)
{
    // Without a price the caption is the first 27 characters and nothing else; this text is 40
    // characters long, so the cut is visible.
    const QString forty = QStringLiteral("Una descripción de exactamente cuarenta.");
    ASSERT_EQ(forty.size(), 40);
    EXPECT_EQ(bars::productCaption(forty, std::nullopt), forty.left(27));
    // A carriage return separates description and price. Amounts below one are written without a
    // leading zero, so 0.5 becomes "$ .50", and 98.6 is padded to two decimals.
    EXPECT_EQ(bars::productCaption(QStringLiteral("Agua"), Currency::fromDouble(0.5)), QStringLiteral("Agua\r$ .50"));
    EXPECT_EQ(bars::productCaption(QStringLiteral("Tacos"), Currency::fromDouble(98.6)),
              QStringLiteral("Tacos\r$ 98.60"));
    EXPECT_EQ(bars::productCaption(QStringLiteral("Tacos"), std::nullopt), QStringLiteral("Tacos"));
    EXPECT_EQ(bars::totalCaption(Currency()), QStringLiteral("$ .00"));
    EXPECT_EQ(bars::totalCaption(Currency::fromDouble(1234.5)), QStringLiteral("$ 1,234.50"));
}

class ProductBarsDbTest : public testing_support::RestaurantDatabaseTest {};

TEST_F(ProductBarsDbTest, ProductionCentresOfTheConsumptionCentre)
{
    const auto rows = bars::productionCentreRows(&cnn(), 1);
    ASSERT_TRUE(rows) << cnn().lastErrorText().toStdString();
    // By code: BAR before COC.
    EXPECT_EQ(keysOf(*rows), (QList<qint64>{0, 2, 1, -1}));
    EXPECT_EQ(rows->first().value(1).toString(), QStringLiteral("Cualquier centro de producción"));
    EXPECT_EQ(rows->at(1).value(1).toString(), QStringLiteral("Barra"));
    EXPECT_EQ(rows->last().value(1).toString(), QStringLiteral("Artículos o servicios"));

    // The new centre has no production centres linked to it, so just the two fixed entries remain.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Descripcion, Precio) VALUES (2, 'Terraza', 1)")));
    EXPECT_EQ(keysOf(*bars::productionCentreRows(&cnn(), 2)), (QList<qint64>{0, -1}));

    cnn().Close();
    // Neither a closed nor a null connection may yield the fixed entries alone, as that would look
    // like a centre without production centres.
    EXPECT_FALSE(bars::productionCentreRows(&cnn(), 1));
    EXPECT_FALSE(bars::productionCentreRows(nullptr, 1));
}

TEST_F(ProductBarsDbTest, TheFilterIsWorkedOutPerConsumptionCentre)
{
    bars::CentreFilter filter;
    // The answer is false here too, so only state() tells "could not be worked out" from "this
    // centre has no group".
    EXPECT_FALSE(filter.FiltroElementosPorCentroConsumo(&cnn(), 99));
    EXPECT_EQ(filter.state(), bars::CentreFilter::Unknown) << "no row: ask again";
    EXPECT_TRUE(filter.FiltroElementosPorCentroConsumo(&cnn(), 1));
    EXPECT_EQ(filter.state(), bars::CentreFilter::On);

    // Kept for the same centre ...
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE CConsumo SET uf_grupoprod = NULL WHERE Sys_PK = 1")));
    EXPECT_TRUE(filter.FiltroElementosPorCentroConsumo(&cnn(), 1));
    // ... and worked out again for another one.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Descripcion, Precio, uf_grupoprod) "
                                             "VALUES (2, 'Terraza', 1, 2)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Descripcion, Precio) "
                                             "VALUES (3, 'Barra', 1)")));
    // Asking for centre 2 replaces the answer kept for centre 1. That is why the last question
    // about centre 1 reads the table again and finds the NULL written above.
    EXPECT_TRUE(filter.FiltroElementosPorCentroConsumo(&cnn(), 2));
    EXPECT_FALSE(filter.FiltroElementosPorCentroConsumo(&cnn(), 3));
    EXPECT_EQ(filter.state(), bars::CentreFilter::Off);
    EXPECT_FALSE(filter.FiltroElementosPorCentroConsumo(&cnn(), 1)) << "centre 1 has no group now";

    // A fresh filter is needed: the one above already holds an answer for centre 1 and would not
    // show what a failed first query leaves behind.
    bars::CentreFilter failing;
    cnn().Close();
    EXPECT_FALSE(failing.FiltroElementosPorCentroConsumo(&cnn(), 1));
    EXPECT_EQ(failing.state(), bars::CentreFilter::Unknown);
}

TEST_F(ProductBarsDbTest, LinesOfEachCentreWithAndWithoutTheFilter)
{
    // One usable colour and one negative one; the checks after the loop show that the negative
    // value is replaced by white.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Linea SET Color = 255 WHERE Sys_PK = 2")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Linea SET Color = -5 WHERE Sys_PK = 3")));
    // The expected keys are in display order, so a case also fails when the right lines come in
    // the wrong order.
    struct Case { qint32 centre; bool filter; QList<qint64> keys; };
    const std::vector<Case> cases = {
        {0, true, {0, 3, 2}},      // the lines listed for the consumption centre, by code
        {0, false, {0, 3, 2, 4}},  // every visible line of classes 2 to 4 (raw materials are hidden)
        {-1, true, {0, 3}},        // articles and services
        {-1, false, {0, 3}},
        {1, true, {0, 2}},         // Cocina prepares lines 2 and 4; only 2 is listed
        {1, false, {0, 2, 4}},
        {2, false, {0, 3}},
        {7, false, {0}},           // a centre without lines: "all lines" alone
    };
    for (const Case& c : cases) {
        const auto rows = bars::lineRows(&cnn(), 1, c.centre, c.filter);
        ASSERT_TRUE(rows) << cnn().lastErrorText().toStdString();
        EXPECT_EQ(keysOf(*rows), c.keys) << c.centre << " " << c.filter;
        EXPECT_EQ(rows->first().value(1).toString(), QStringLiteral("Todas las líneas"));
    }
    const auto rows = bars::lineRows(&cnn(), 1, 0, false);
    EXPECT_EQ(rows->at(2).value(2).toLongLong(), 255);
    EXPECT_EQ(rows->at(1).value(2).toLongLong(), bars::kWhite) << "no colour of its own: white";
    EXPECT_EQ(rows->at(0).value(2).toLongLong(), bars::kWhite);
}

TEST_F(ProductBarsDbTest, ProductsOfEachCentreLineAndGroup)
{
    struct Case { qint32 line; qint32 centre; bool filter; QList<qint64> keys; };
    const std::vector<Case> cases = {
        {0, 0, true, {11, 12, 13, 14, 19, 20, 21}},  // the "Menú" group
        {0, 0, false, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {2, 0, true, {11, 12, 13, 14}},
        {0, -1, true, {19, 20, 21}},
        {3, -1, false, {19, 20, 21}},
        {2, -1, false, {}},
        {0, 1, true, {11, 12, 13, 14}},
        {0, 1, false, {11, 12, 13, 14, 15, 16, 17, 18}},
        {4, 1, false, {17, 18}},
        {4, 1, true, {}},
        {0, 2, true, {19, 20, 21}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(productKeys(bars::productRows(&cnn(), 1, c.line, c.centre, c.filter)), c.keys)
            << c.line << " " << c.centre << " " << c.filter << ": " << cnn().lastErrorText().toStdString();
    cnn().Close();
    EXPECT_FALSE(bars::productRows(&cnn(), 1, 0, 0, false));
}

TEST_F(ProductBarsDbTest, TheProductViewHoldsItsColumnsInOrder)
{
    // The position of these 28 columns is part of the contract, because the loaded items are read
    // by column number. Adding or moving one here has to go together with the c_ constants. Upper
    // and lower case do not matter.
    const QStringList leading = {
        "Sys_PK", "Descripcion", "Precio1", "Precio2", "Precio3", "Precio4", "Precio5", "Color", "Data1",
        "VincularData", "IClase", "ITipo", "ILinea", "IDivisa", "TipoCambio", "Impuesto1", "Impuesto2",
        "Impuesto3", "Impuesto4", "NombreImpuesto", "Variables", "lim2", "lim3", "lim4", "lim5", "flagLimites",
        "Unidad", "FactorB"};
    // Centre 0 and a real centre are both tried, as the column order must hold for either;
    // ICentrosProduccion is required only for the real one.
    for (const qint32 centre : {0, 1}) {
        auto rows = bars::productRows(&cnn(), 1, 0, centre, false);
        ASSERT_TRUE(rows);
        ASSERT_GE(rows->FieldCount(), 28);
        for (int i = 0; i < 28; ++i)
            EXPECT_EQ(rows->FieldName(i).toLower(), leading.at(i).toLower()) << i;
        // These columns are looked up by name, so they may stand anywhere after the 28 fixed ones.
        for (const char* named : {"I1Venta", "I2Venta", "I3Venta", "I4Venta", "Nombre"})
            EXPECT_GE(rows->FieldIndex(QLatin1String(named)), 28) << named;
        if (centre > 0) {
            EXPECT_GE(rows->FieldIndex(QStringLiteral("ICentrosProduccion")), 28);
        }
    }

    // Same rows, now taken through the item array and its source, which shows that the column
    // constants meet the right values after loading.
    auto rows = bars::productRows(&cnn(), 1, 0, 0, false);
    grid::ItemArray items;
    items.load(*rows);
    const ItemArraySource source(items);
    for (int r = 0; r < items.rows(); ++r) {
        const qint64 key = source.getItem(r, c_Sys_PK).toLongLong();
        // Product 14 is the one row expected to carry the Variables flag.
        EXPECT_EQ(source.getItem(r, c_Variables).toInt(), key == 14 ? 1 : 0) << key;
        EXPECT_EQ(Currency::fromVariant(source.getItem(r, c_TipoCambio)), Currency::fromUnits(1)) << key;
        EXPECT_EQ(source.getItem(r, c_Impuesto1).toString(), QStringLiteral("16%|11%")) << key;
        EXPECT_EQ(source.getItem(r, c_NombreImpuesto).toString(), QStringLiteral("IVA")) << key;
    }
    // Row 0 is product 11, the first key of the unfiltered list.
    EXPECT_EQ(source.getItem(0, c_Unidad).toString(), QStringLiteral("orden"));
}

TEST_F(ProductBarsDbTest, TheCentresOfAProduct)
{
    // Product 13 already belongs to centre 1; this second link makes the view return two rows for
    // it, and ORDER BY 1 puts centre 1 first.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CProduccion_Producto_ (ICentrosProduccion, IProductos) "
                                             "VALUES (2, 13)")));
    auto rows = cnn().OpenRecordset(QStringLiteral("SELECT ICentrosProduccion FROM qProdCPCC "
                                                   "WHERE IConsumo = ? AND IProductos = ? ORDER BY 1"),
                                    {1, 13});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->field(0).asLong(), 1);
}

} // namespace
} // namespace fingerkit
