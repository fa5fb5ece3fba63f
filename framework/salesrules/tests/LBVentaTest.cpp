/*
 * Exercises stock exits, the customer's credit limit and gift promotions against a sample
 * restaurant database. One fixture opens a sale and offers helpers that add lines and read stock;
 * a second builds on it with promotions and a reader of the gift lines. The objects under test
 * share one connection and one inventory object, so the SetUp chain hands these over before a test
 * body runs.
 */
#include "framework/salesrules/LBPromocion.h"
#include "framework/salesrules/LBVenta.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

namespace {

// Sample restaurant: 1 beef (raw material), 11 tacos (recipe), 19 cola
// (article, 48 in stock), warehouse 1, centre 1, customer 1.
class LBVentaDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so the failure has to be
        // checked here before the connection is used.
        if (HasFatalFailure())
            return;
        inventario.SetObjects(&cnn());
        ventas.SetObjects(&cnn(), &inventario);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Documento, Fecha, ICliente, ICConsumo, "
                                                 "StatusAdministrativo) VALUES (6, ?, 1, 1, 1)"),
                                  {QDateTime(QDate(2026, 12, 18), QTime(12, 0))}));
        sale = cnn().lastInsertId();
    }
    // Adds a line whose full quantity is still to leave stock: XSalir starts equal to Cantidad.
    // The factor turns the line's quantity into stock units, so 2 with factor 6 takes 12. Returns
    // the line's key, which the stock movements name in IDVenta.
    qint64 line(qint64 product, double quantity, double factor = 1)
    {
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, XSalir, "
                                                 "Factor, Status) VALUES (?, ?, ?, ?, ?, 0)"),
                                  {sale, product, quantity, quantity, factor}));
        return cnn().lastInsertId();
    }
    double stock(qint64 product)
    {
        return cnn().scalar(QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? "
                                           "AND IAlmacen = 1"),
                            {product})
            ->toDouble();
    }

    stockrules::LBInventario inventario;
    salesrules::LBVenta ventas;
    qint64 sale = 0;
};

TEST_F(LBVentaDbTest, StockExitTakesArticlesAndNamesTheLinesItCovers)
{
    const qint64 cola = line(19, 2, 6);  // two six-packs
    line(11, 3);                        // recipes leave through production
    const qint64 beef = line(2, 1.5);   // a raw material sold as it is
    const double colas = stock(19);
    const double beefs = stock(2);

    std::optional<qint64> cardex = ventas.SalidaVenta(sale, false, QDateTime(QDate(2026, 12, 18), QTime(13, 0)));
    ASSERT_TRUE(cardex) << ventas.LastErrDescrip.toStdString();
    ASSERT_GT(*cardex, 0);
    // The factor counts for the cola, 2 × 6 = 12, while the beef line keeps the default factor of
    // 1.
    EXPECT_DOUBLE_EQ(stock(19), colas - 12);
    EXPECT_DOUBLE_EQ(stock(2), beefs - 1.5);
    std::optional<db::Recordset> r = cnn().OpenRecordset(
        QStringLiteral("SELECT IDVenta FROM DCardex WHERE FK_Cardex_Movimientos = ? ORDER BY IDVenta"), {*cardex});
    ASSERT_TRUE(r);
    QList<qint64> covered;
    for (; !r->eof(); r->MoveNext())
        covered << r->field(0).asLong();
    // The recipe line is absent from the list. Keys rise with insertion, so ordering by IDVenta
    // gives cola before beef.
    EXPECT_EQ(covered, (QList<qint64>{cola, beef}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT IVenta FROM Cardex WHERE Sys_PK = ?"), {*cardex})->toLongLong(), sale);

    // A line covered once never leaves stock again.
    std::optional<qint64> none = ventas.SalidaVenta(sale, false, QDateTime::currentDateTime());
    // An engaged 0 means there was nothing left to take, whereas an empty optional means the exit
    // was refused.
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, 0);
    EXPECT_DOUBLE_EQ(stock(19), colas - 12);

    // Only articles: a raw material sold as it is stays.
    const qint64 later = line(2, 1);
    const qint64 water = line(20, 1);
    std::optional<qint64> articles = ventas.SalidaVenta(sale, true, QDateTime::currentDateTime());
    ASSERT_TRUE(articles && *articles > 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM DCardex WHERE IDVenta = ?"), {later})->toLongLong(), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM DCardex WHERE IDVenta = ?"), {water})->toLongLong(), 1);
}

// The single cola could be covered by itself, but the 100 waters cannot. Unchanged cola stock and
// no Cardex row for the sale show that the exit takes effect for the whole sale or not at all.
TEST_F(LBVentaDbTest, ShortStockRefusesTheWholeExit)
{
    line(19, 1);
    line(20, 100);  // only 48 waters
    const double colas = stock(19);
    EXPECT_FALSE(ventas.SalidaVenta(sale, false, QDateTime::currentDateTime()));
    EXPECT_FALSE(ventas.LastErrDescrip.isEmpty());
    EXPECT_DOUBLE_EQ(stock(19), colas);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Cardex WHERE IVenta = ?"), {sale})->toLongLong(), 0);
}

TEST_F(LBVentaDbTest, CreditLimitReadsTheCustomer)
{
    struct Case
    {
        qint64 customer;
        const char* stored;
        qint64 expectedUnits;
    };
    // The update writes to customer 1 in every case, so asking for 999 must give 0 and not the 5
    // just stored. A limit of -1 comes back as it is, not cut to 0.
    for (const Case& c : {Case{1, "1000", 1000}, Case{1, "0", 0}, Case{1, "-1", -1}, Case{999, "5", 0}}) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET LimiteCredito = ? WHERE Sys_PK = 1"),
                                  {QString::fromLatin1(c.stored).toDouble()}));
        const std::optional<Currency> limit = ventas.LimiteCredito(c.customer, &cnn());
        ASSERT_TRUE(limit);
        EXPECT_EQ(*limit, Currency::fromUnits(c.expectedUnits));
    }
}

// The refused exit must leave the line uncovered, or the second call on the same sale would find
// nothing to take. Once the setting is changed the exit goes through and stock ends at 48 - 50 =
// -2.
TEST_F(LBVentaDbTest, AShortArticleRefusesTheExitUnlessStockMayGoBelowZero)
{
    line(19, 50);  // 48 in stock
    const QDateTime when(QDate(2026, 12, 18), QTime(13, 0));
    EXPECT_FALSE(ventas.SalidaVenta(sale, true, when));
    EXPECT_DOUBLE_EQ(stock(19), 48);
    ventas.SetConfiguracion(1);
    const std::optional<qint64> cardex = ventas.SalidaVenta(sale, true, when);
    ASSERT_TRUE(cardex) << ventas.LastErrDescrip.toStdString();
    EXPECT_GT(*cardex, 0);
    EXPECT_DOUBLE_EQ(stock(19), -2);
}

// The sample's promotion 101 gives one beer (21, 72 in stock) for every
// four a sale buys; these tests add their own beside it.
class LBPromocionDbTest : public LBVentaDbTest
{
protected:
    void SetUp() override
    {
        LBVentaDbTest::SetUp();
        promociones.SetObjects(&cnn(), &inventario);
    }
    // Without dates the promotion is not bound to a period. The four middle values read as: for
    // every so many of the product bought, give so many of the gift.
    qint64 promotion(const char* name, qint64 product, double every, qint64 gift, double gifts,
                     const QVariant& from = {}, const QVariant& to = {}, bool active = true)
    {
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Promocion (Descripcion, Activa, FechaInicio, FechaFin, "
                                                 "IProducto, Cantidad, IRegalo, CantidadRegalo) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {QString::fromUtf8(name), active ? 1 : 0, from, to, product, every, gift, gifts}));
        return cnn().lastInsertId();
    }
    // The gift lines of the sale: "product quantity price status xsalir note".
    QStringList gifts()
    {
        QStringList out;
        // Goes through PromocionVenta, so bought lines are left out even when they hold the same
        // product as a gift. Ordering by line key gives the gifts in the order they were added.
        std::optional<db::Recordset> rows = cnn().OpenRecordset(
            QStringLiteral("SELECT d.IProducto, d.Cantidad, d.Precio, d.Status, d.XSalir, d.Notas, a.IPromocion "
                           "FROM PromocionVenta a JOIN DVenta d ON d.Sys_PK = a.IDVenta WHERE a.IVenta = ? "
                           "ORDER BY d.Sys_PK"),
            {sale});
        for (; rows && !rows->eof(); rows->MoveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(rows->field(0).asLong())
                       .arg(rows->field(1).asDouble())
                       .arg(rows->field(2).asCurrency().toString(2))
                       .arg(rows->field(3).asLong())
                       .arg(rows->field(4).asDouble())
                       .arg(rows->field(5).asString());
        return out;
    }
    qint64 lines() { return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale})->toLongLong(); }

    salesrules::LBPromocion promociones;
};

TEST_F(LBPromocionDbTest, ASaleThatEarnsNoPromotionIsAnsweredWithoutATransaction)
{
    line(21, 3);  // one beer short of the sample's promotion
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other);
    // The second connection keeps an uncommitted change to the same sale. With a lock timeout of 1
    // set on the first one, a call that needed the write lock would give up instead of reporting
    // success.
    ASSERT_EQ(other->BeginTrans(), 1);
    ASSERT_TRUE(other->Execute(QStringLiteral("UPDATE Venta SET Notas = 'otra terminal' WHERE Sys_PK = ?"), {sale}));
    ASSERT_TRUE(cnn().setLockTimeout(1));
    const salesrules::ResultadoPromocion r = promociones.AplicarPromociones(sale, true);
    EXPECT_TRUE(r.Exito) << promociones.LastErrDescrip.toStdString();
    EXPECT_EQ(r.Codigo, 0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    ASSERT_TRUE(other->RollbackTrans());
    EXPECT_EQ(lines(), 1);
    EXPECT_TRUE(gifts().isEmpty());
}

// Nine beers at one per four earn 2, as the ninth completes no further group. One cola earns 2
// waters from the active promotion, nothing from the one switched off and nothing from the one
// that asks for 2 colas.
TEST_F(LBPromocionDbTest, AnEarnedPromotionAddsItsGiftFreeAndTakesItOutOfStockOnce)
{
    line(21, 9);   // two times four beers
    line(19, 1);
    const qint64 water = promotion("Agua con refresco", 19, 1, 20, 2);
    promotion("Apagada", 19, 1, 20, 5, {}, {}, false);
    promotion("Sin refresco suficiente", 19, 2, 20, 1);
    const double beers = stock(21);
    const double waters = stock(20);

    salesrules::ResultadoPromocion r = promociones.AplicarPromociones(sale, true);
    ASSERT_TRUE(r.Exito) << promociones.LastErrDescrip.toStdString();
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Status 2 with XSalir 0 marks a gift that has left stock.
    EXPECT_EQ(gifts(), (QStringList{QStringLiteral("21 2 0.00 2 0 Regalo: Cubeta: por cada 4 cervezas, 1 de regalo"),
                                    QStringLiteral("20 2 0.00 2 0 Regalo: Agua con refresco")}));
    EXPECT_DOUBLE_EQ(stock(21), beers - 2);
    EXPECT_DOUBLE_EQ(stock(20), waters - 2);
    // One movement covers both gifts, not one per promotion.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Cardex WHERE IVenta = ? AND Descripcion = ?"),
                           {sale, QStringLiteral("Salida por promoción")})->toLongLong(), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM PromocionVenta WHERE IVenta = ? AND IPromocion = ?"),
                           {sale, water})->toLongLong(), 1);

    // Applied again (the gift beers do not count as bought), nothing more.
    r = promociones.AplicarPromociones(sale, false);
    EXPECT_TRUE(r.Exito);
    EXPECT_EQ(r.Codigo, 0);
    // Two bought lines and two gift lines, as after the first call.
    EXPECT_EQ(lines(), 4);
    EXPECT_DOUBLE_EQ(stock(21), beers - 2);
}

// The last day is stored as its midnight but counts to 23:59:59, and the next midnight is already
// outside. The first day's midnight is inside, the second before it is not.
TEST_F(LBPromocionDbTest, APromotionIsInForceFromItsFirstToTheEndOfItsLastDay)
{
    line(19, 1);
    promotion("Diciembre", 19, 1, 20, 1, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
              QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    for (const auto& [moment, inForce] : {std::pair{QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 1},
                                          std::pair{QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 0},
                                          std::pair{QDateTime(QDate(2026, 12, 1), QTime(0, 0)), 1},
                                          std::pair{QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)), 0}}) {
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        // Clears the gift of the previous round, link first and line second, so each moment starts
        // from the single cola. Otherwise a gift already given would stand in the next round's
        // count.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM PromocionVenta WHERE IVenta = ?"), {sale}));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = 20"),
                                  {sale}));
        // The moment goes into the sale's own date, because the period is judged against that and
        // not against the clock.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Fecha = ? WHERE Sys_PK = ?"), {moment, sale}));
        const salesrules::ResultadoPromocion r = promociones.AplicarPromociones(sale, true);
        EXPECT_TRUE(r.Exito);
        EXPECT_EQ(r.Codigo, inForce);
        EXPECT_EQ(gifts().size(), inForce);
    }
}

TEST_F(LBPromocionDbTest, AGiftShortOfStockIsGivenWithItsExitPendingUnlessStockMayGoBelowZero)
{
    line(19, 1);
    promotion("Sesenta aguas", 19, 1, 20, 60);  // 48 in stock
    salesrules::ResultadoPromocion r = promociones.AplicarPromociones(sale, true);
    EXPECT_FALSE(r.Exito);
    EXPECT_EQ(r.Codigo, 0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Status 0 with XSalir 60 is a gift on the sale whose 60 units still have to leave stock. The
    // call reports failure and yet keeps the line.
    EXPECT_EQ(gifts(), QStringList{QStringLiteral("20 60 0.00 0 60 Regalo: Sesenta aguas")});
    EXPECT_DOUBLE_EQ(stock(20), 48);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Cardex WHERE IVenta = ?"), {sale})->toLongLong(), 0);

    // With "QJCA091" set the gift takes the stock below zero.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM PromocionVenta WHERE IVenta = ?"), {sale}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = 20"), {sale}));
    promociones.SetConfiguracion(1, false);
    r = promociones.AplicarPromociones(sale, true);
    EXPECT_TRUE(r.Exito) << promociones.LastErrDescrip.toStdString();
    EXPECT_EQ(gifts(), QStringList{QStringLiteral("20 60 0.00 2 0 Regalo: Sesenta aguas")});
    // 48 - 60 = -12. The next stage starts from here, since the deletes do not put stock back.
    EXPECT_DOUBLE_EQ(stock(20), -12);

    // A workstation that moves no stock gives the gift and moves nothing.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM PromocionVenta WHERE IVenta = ?"), {sale}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = 20"), {sale}));
    promociones.SetConfiguracion(0, true);
    r = promociones.AplicarPromociones(sale, true);
    EXPECT_TRUE(r.Exito);
    // Status 1 keeps this case apart from a refused exit (0) and a finished one (2); XSalir still
    // holds the full 60.
    EXPECT_EQ(gifts(), QStringList{QStringLiteral("20 60 0.00 1 60 Regalo: Sesenta aguas")});
    EXPECT_DOUBLE_EQ(stock(20), -12);
}

} // namespace
