/*
 * Checks that sales, production orders, cash movements and stock movements written through the
 * entity classes come back from the database with equal values. The fixture builds unsaved object
 * trees in memory; a test then calls Update() on the root, reads the result into a fresh object
 * with LoadFromADOConnection() and compares the two. A sale has to be saved before its order is
 * built, because newOrder() takes the sale's key. The failure tests leave a transaction
 * uncommitted, or plant a bad reference deep in the tree, and count rows. Those counts are
 * absolute, so a test relies on starting with no sales or orders stored.
 */
#include "framework/entities/Entities.h"
#include "framework/entities/SampleRestaurant.h"

#include "framework/db/Transaction.h"
#include "framework/folios/FolioService.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tables an order tree is spread over. rowsOfOrders() sums them, so a table added to the tree
// has to be added here too, or its leftover rows would go unnoticed.
const QStringList kOrderTables{"Orden", "DOrden", "DAdicionales", "DAdic2", "DCantidades"};

// A sale of the sample restaurant with its lines and a production order
// tree: two lines, the first with two extras (one with an extra of its own)
// and two changed ingredient quantities.
class SaleDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // A fatal assertion in the base SetUp() returns from that function alone and control comes
    // back here. The check stops this function too, so a step added below it would not run on a
    // database that failed to be prepared.
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
    }

    // Builds an unsaved sale with three lines. It sets no folio and no Referencia: a test that
    // needs a number takes one within its own transaction and fills both in before Update(). The
    // references with key 1 point at rows of the sample data, which must exist for the save to
    // succeed.
    std::unique_ptr<entities::Venta> newSale()
    {
        auto v = std::make_unique<entities::Venta>();
        v->setADOCnn(&cnn());
        v->AddNew();
        v->set(QStringLiteral("Documento"), 6);
        v->set(QStringLiteral("Fecha"), QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
        v->set(QStringLiteral("StatusAdministrativo"), 1);
        v->set(QStringLiteral("StatusFacturacion"), 1);
        v->set(QStringLiteral("tlvnMesa"), QStringLiteral("5+6"));
        v->set(QStringLiteral("TlvnPersonas"), 4);
        v->set(QStringLiteral("Notas"), QStringLiteral("$pDtoGlobal:10:p$ @#pago"));
        v->setReferenceKey(QStringLiteral("ICliente"), 1);
        v->setReferenceKey(QStringLiteral("IAgente"), 1);
        v->setReferenceKey(QStringLiteral("ICConsumo"), 1);
        v->setReferenceKey(QStringLiteral("ICaja"), 1);
        v->setReferenceKey(QStringLiteral("IDivisa"), 1);
        // Money has four decimals, kept as a whole number of ten-thousandths: 12.3456 becomes raw
        // 123456 and 1.9753 raw 19753. Amounts that use the last digit show up a column or
        // conversion that rounds to cents.
        v->setMoney(QStringLiteral("Subtotal"), Currency::fromDouble(12.3456));
        v->setMoney(QStringLiteral("Impuesto1"), Currency::fromDouble(1.9753));
        v->setMoney(QStringLiteral("ImporteAdicional"), Currency::fromDouble(5));
        // Pairs of product key and quantity. The fractions 1.5 and 0.25 would be lost in an
        // integer column, and the order matters: the round-trip test reads the line at position 2
        // and expects product 19 with 1.5.
        const QList<QPair<int, double>> lines{{11, 2}, {19, 1.5}, {13, 0.25}};
        for (const auto& [product, quantity] : lines) {
            // The cast gives the line its own type and would yield null if the collection created
            // another class. The tests find the lines in creation order, so passing 0 has to put
            // the new element at the end.
            auto* d = qobject_cast<entities::DVenta*>(v->Detalle()->NewElement(0));
            d->setReferenceKey(QStringLiteral("IProducto"), product);
            d->set(QStringLiteral("Cantidad"), quantity);
            d->setMoney(QStringLiteral("Precio"), Currency::fromDouble(12.3456));
            d->set(QStringLiteral("XSalir"), quantity);
            d->setReferenceKey(QStringLiteral("IAlmacen"), 1);
        }
        return v;
    }

    // Builds an unsaved order for a sale that is already stored, since IVenta has to name an
    // existing row. A nonzero badProductDeepDown replaces the product of the extra's extra, the
    // lowest row of the tree, so a test can make the save fail there; zero keeps product 18.
    std::unique_ptr<entities::Orden> newOrder(qint64 sale, qint64 badProductDeepDown = 0)
    {
        auto o = std::make_unique<entities::Orden>();
        o->setADOCnn(&cnn());
        o->AddNew();
        o->setReferenceKey(QStringLiteral("IVenta"), sale);
        o->setReferenceKey(QStringLiteral("ICProduccion"), 1);
        o->setReferenceKey(QStringLiteral("ICConsumo"), 1);
        o->setReferenceKey(QStringLiteral("IDivisa"), 1);
        o->set(QStringLiteral("Referencia"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        o->set(QStringLiteral("FechaPedido"), QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
        // A time of day is carried on the date 1899-12-30, the zero day of OLE Automation dates.
        // The reload test compares just the time, 09:05:07.
        o->set(QStringLiteral("HoraPedido"), QDateTime(QDate(1899, 12, 30), QTime(9, 5, 7)));
        // Importe is set by hand and is not the sum of the lines, which would be 2 × 85 + 1 × 85 =
        // 255. The reload expects 215, so a save must store the amount as given.
        o->setMoney(QStringLiteral("Importe"), Currency::fromDouble(215));
        for (const auto& [product, quantity] : QList<QPair<int, double>>{{11, 2}, {13, 1}}) {
            auto* line = qobject_cast<entities::DOrden*>(o->Detalle()->NewElement(0));
            line->setReferenceKey(QStringLiteral("IProducto"), product);
            line->set(QStringLiteral("Cantidad"), quantity);
            line->setMoney(QStringLiteral("Precio"), Currency::fromDouble(85));
            line->setMoney(QStringLiteral("D1"), Currency::fromDouble(1.25));
            line->set(QStringLiteral("Especificaciones"), QStringLiteral("Sin cebolla"));
            line->setReferenceKey(QStringLiteral("IDivisa"), 1);
            // Product 13 stays without extras or changed quantities, so the tree also covers a
            // line with empty collections.
            if (product != 11)
                continue;
            for (int extra : {17, 18}) {
                auto* a = qobject_cast<entities::DAdicionales*>(line->Adicionales()->NewElement(0));
                a->setReferenceKey(QStringLiteral("IProducto"), extra);
                a->set(QStringLiteral("Cantidad"), 2.0);
                a->setMoney(QStringLiteral("Precio"), Currency::fromDouble(15));
                // Of the two extras, 17 gets one of its own, which gives the single DAdic2 row; 18
                // covers an extra with nothing under it.
                if (extra == 17) {
                    auto* a2 = qobject_cast<entities::DAdic2*>(a->IAdicionales()->NewElement(0));
                    a2->setReferenceKey(QStringLiteral("IProducto"), badProductDeepDown ? badProductDeepDown : 18);
                    a2->set(QStringLiteral("Cantidad"), 2.0);
                    a2->set(QStringLiteral("Notas"), QStringLiteral("aparte"));
                }
            }
            // Pairs of ingredient product and the value put in Cantidad. Ingredient 5 is created
            // first, so the reload test looks for it, with 99, at position 1.
            for (const auto& [ingredient, code] : QList<QPair<int, int>>{{5, 99}, {2, 2}}) {
                auto* q = qobject_cast<entities::DCantidades*>(line->CantidadesVariadas()->NewElement(0));
                q->setReferenceKey(QStringLiteral("IProducto"), ingredient);
                q->set(QStringLiteral("Cantidad"), code);
            }
        }
        return o;
    }

    // Counts the rows of the order tables together. One whole tree from newOrder() makes 1 + 2 + 2
    // + 1 + 2 = 8, and 0 means that no part of a tree is left behind.
    qint64 rowsOfOrders()
    {
        qint64 n = 0;
        for (const QString& t : kOrderTables)
            n += count(t);
        return n;
    }
};

// Saves a sale and its folio together, reads the sale at two load levels, then refunds it with a
// credit note and looks at it through the table-service view.
TEST_F(SaleDbTest, ASaleWithItsFolioAndLinesRoundTrips)
{
    folios::FolioService folios(cnn());
    auto v = newSale();
    {
        // The folio and the sale belong to one transaction, so a failed save also gives the number
        // back. The inner scope ends the transaction before the reading starts.
        db::Transaction tx(cnn());
        const std::optional<folios::Folio> f = folios.take(6, QStringLiteral("T"));
        ASSERT_TRUE(f) << folios.lastErrDescrip.toStdString();
        // IFolio takes the key of the folio row, not its number; the readable form goes to
        // Referencia. For the first folio of series T that text is T-1.
        v->setReferenceKey(QStringLiteral("IFolio"), f->key);
        v->set(QStringLiteral("Referencia"), folios::FolioService::text(*f));
        ASSERT_TRUE(v->Update()) << v->lastErrDescrip.toStdString();
        ASSERT_TRUE(tx.commit());
    }
    const qint64 key = v->Sys_PK();
    // Both levels must give the same values; they differ in when references and lines are read. A
    // fresh object in each pass keeps what one level loaded from helping the other.
    for (int level : {1, 3}) {
        entities::Venta back;
        ASSERT_TRUE(back.LoadFromADOConnection(key, QString(), &cnn(), level));
        EXPECT_EQ(back.text(QStringLiteral("Referencia")), "T-1");
        EXPECT_EQ(back.text(QStringLiteral("tlvnMesa")), "5+6");
        EXPECT_EQ(back.text(QStringLiteral("Notas")), "$pDtoGlobal:10:p$ @#pago");
        EXPECT_EQ(back.number(QStringLiteral("TlvnPersonas")), 4);
        EXPECT_EQ(back.money(QStringLiteral("Subtotal")), Currency::fromRaw(123456));
        EXPECT_EQ(back.money(QStringLiteral("Impuesto1")), Currency::fromRaw(19753));
        EXPECT_EQ(back.date(QStringLiteral("Fecha")).date(), QDate(2026, 2, 3));
        // newSale() does not set AplicadoA, and an unset reference reads as key 0.
        EXPECT_EQ(back.referenceKey(QStringLiteral("AplicadoA")), 0);
        // References are there at either level (read on first use at level 1).
        ASSERT_NE(back.IFolio(), nullptr);
        EXPECT_EQ(back.IFolio()->number(QStringLiteral("Folio")), 1) << level;
        ASSERT_NE(back.IAgente(), nullptr);
        EXPECT_EQ(back.IAgente()->text(QStringLiteral("Codigo")), "M01") << level;
        ASSERT_NE(back.IDivisa(), nullptr);
        EXPECT_EQ(back.IDivisa()->money(QStringLiteral("TCambio")), Currency::fromDouble(1));
        // Lines come with level 3; at level 1 the collection is read when asked.
        if (level == 1) {
            // Count() does not trigger a read: it reports 0 until load() has run, so a caller at
            // level 1 that skips load() would take the sale for one without lines.
            EXPECT_EQ(back.Detalle()->Count(), 0);
            ASSERT_TRUE(back.Detalle()->load());
        }
        ASSERT_EQ(back.Detalle()->Count(), 3) << level;
        // Positions in at() start at 1, so 2 is the second line created by newSale().
        auto* second = back.Detalle()->at<entities::DVenta>(2);
        EXPECT_EQ(second->referenceKey(QStringLiteral("IProducto")), 19);
        EXPECT_DOUBLE_EQ(second->real(QStringLiteral("Cantidad")), 1.5);
        EXPECT_EQ(second->money(QStringLiteral("Precio")), Currency::fromRaw(123456));
        EXPECT_EQ(second->IProducto()->text(QStringLiteral("Codigo")), "REFRESCO");
    }
    // A credit note names the ticket it refunds, on the note and on its line.
    entities::Venta note;
    // The note points at the sale twice: through AplicadoA on the head and through Documento on
    // the line. On the head Documento is a plain number, 5 here, so the same name means a value at
    // one level and a reference to Venta at the other.
    note.setADOCnn(&cnn());
    note.AddNew();
    note.set(QStringLiteral("Documento"), 5);
    note.setReferenceKey(QStringLiteral("AplicadoA"), key);
    auto* refunded = qobject_cast<entities::DVenta*>(note.Detalle()->NewElement(0));
    refunded->setReferenceKey(QStringLiteral("IProducto"), 19);
    refunded->setReferenceKey(QStringLiteral("Documento"), key);
    ASSERT_TRUE(note.Update()) << note.lastErrDescrip.toStdString();
    entities::Venta noteBack;
    ASSERT_TRUE(noteBack.LoadFromADOConnection(note.Sys_PK(), QString(), &cnn(), 3));
    ASSERT_NE(noteBack.AplicadoA(), nullptr);
    EXPECT_EQ(noteBack.AplicadoA()->Sys_PK(), key);
    ASSERT_EQ(noteBack.Detalle()->Count(), 1);
    EXPECT_EQ(noteBack.Detalle()->at<entities::DVenta>(1)->referenceKey(QStringLiteral("Documento")), key);

    // The open account shows in the table-service view, its total without the tip.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Total, ImporteAdicional, Sys_PK FROM qVentasServicioMesa WHERE ICConsumo = ?"), {1});
    ASSERT_TRUE(rs && rs->hasRow());
    // The total is the subtotal plus the tax, 12.3456 + 1.9753 = 14.3209, or raw 143209. The
    // additional 5 stays in its own field; with it the total would be 19.3209.
    EXPECT_EQ(rs->field(0).asCurrency(), Currency::fromRaw(123456 + 19753));
    EXPECT_EQ(rs->field(1).asCurrency(), Currency::fromDouble(5));
    EXPECT_EQ(rs->RecordCount(), 1) << "the credit note is no table account";
}

// Takes a folio, saves a sale and its order, then leaves without a commit. Update() must join the
// open transaction instead of committing by itself, or its rows would survive.
TEST_F(SaleDbTest, ARolledBackSaleLeavesNoRowAndUsesNoFolio)
{
    folios::FolioService folios(cnn());
    auto v = newSale();
    {
        // This transaction gets no commit(), so leaving the block rolls it back through its
        // destructor. That is also how an early return from a failed assertion ends it.
        db::Transaction tx(cnn());
        const std::optional<folios::Folio> f = folios.take(6, QStringLiteral("T"));
        ASSERT_TRUE(f);
        v->setReferenceKey(QStringLiteral("IFolio"), f->key);
        ASSERT_TRUE(v->Update());
        auto o = newOrder(v->Sys_PK());
        ASSERT_TRUE(o->Update()) << o->lastErrDescrip.toStdString();
        // The caller fails after saving: nothing stays.
    }
    // Covers the tables of both saves and the folio table. The sample data must bring no rows for
    // them, or zero would not hold.
    for (const char* t : {"Venta", "DVenta", "FoliosDocumentos", "Orden", "DOrden", "DAdicionales", "DAdic2", "DCantidades"})
        EXPECT_EQ(count(QLatin1String(t)), 0) << t;
    db::Transaction tx(cnn());
    const std::optional<folios::Folio> again = folios.take(6, QStringLiteral("T"));
    ASSERT_TRUE(again);
    // Had the first take() survived the rollback, the number here would be 2 and the series would
    // have a gap.
    EXPECT_EQ(again->number, 1);
}

// One Update() on the order has to store four levels, write the new keys into the children and
// give an equal tree on a level 3 load.
TEST_F(SaleDbTest, AnOrderTreeSavesInOneCallAndReloadsEqual)
{
    auto v = newSale();
    ASSERT_TRUE(v->Update()) << v->lastErrDescrip.toStdString();
    auto o = newOrder(v->Sys_PK());
    ASSERT_TRUE(o->Update()) << o->lastErrDescrip.toStdString();
    // Expected rows from newOrder(): one order, two lines, two extras on the first line, one extra
    // under product 17 and two changed quantities on the first line.
    const struct
    {
        const char* table;
        qint64 rows;
    } expected[] = {{"Orden", 1}, {"DOrden", 2}, {"DAdicionales", 2}, {"DAdic2", 1}, {"DCantidades", 2}};
    for (const auto& e : expected)
        EXPECT_EQ(count(QLatin1String(e.table)), e.rows) << e.table;
    // Every child holds its parent's key.
    auto* first = o->Detalle()->at<entities::DOrden>(1);
    // These keys are read from the objects that were saved, not from a reloaded copy. Update() has
    // to fill them in memory too, since a new parent has key 0 until it is saved.
    EXPECT_EQ(first->number(QStringLiteral("FK_Orden_Detalle")), o->Sys_PK());
    auto* extra = first->Adicionales()->at<entities::DAdicionales>(1);
    EXPECT_EQ(extra->number(QStringLiteral("FK_DOrden_Adicionales")), first->Sys_PK());
    EXPECT_EQ(extra->IAdicionales()->at<entities::DAdic2>(1)->number(QStringLiteral("FK_DAdicionales_IAdicionales")),
              extra->Sys_PK());

    entities::Orden back;
    ASSERT_TRUE(back.LoadFromADOConnection(o->Sys_PK(), QString(), &cnn(), 3));
    EXPECT_EQ(back.text(QStringLiteral("Referencia")), "0123456789ABCDEF0123456789ABCDEF");
    // newOrder() sets neither Status nor IAgente; both must read as 0 after the reload.
    EXPECT_EQ(back.number(QStringLiteral("Status")), 0);
    EXPECT_EQ(back.date(QStringLiteral("HoraPedido")).time(), QTime(9, 5, 7));
    EXPECT_EQ(back.money(QStringLiteral("Importe")), Currency::fromDouble(215));
    EXPECT_EQ(back.referenceKey(QStringLiteral("IVenta")), v->Sys_PK());
    EXPECT_EQ(back.referenceKey(QStringLiteral("IAgente")), 0);
    ASSERT_EQ(back.Detalle()->Count(), 2);
    // Lines are compared pairwise by position, so the reload has to return them in the order they
    // were saved. The child counts are asserted because the deeper checks below index into those
    // collections.
    for (int i = 1; i <= 2; ++i) {
        auto* was = o->Detalle()->at<entities::DOrden>(i);
        auto* is = back.Detalle()->at<entities::DOrden>(i);
        EXPECT_EQ(is->Sys_PK(), was->Sys_PK());
        EXPECT_EQ(is->referenceKey(QStringLiteral("IProducto")), was->referenceKey(QStringLiteral("IProducto")));
        EXPECT_EQ(is->money(QStringLiteral("D1")), Currency::fromDouble(1.25));
        EXPECT_EQ(is->text(QStringLiteral("Especificaciones")), "Sin cebolla");
        ASSERT_EQ(is->Adicionales()->Count(), was->Adicionales()->Count()) << i;
        ASSERT_EQ(is->CantidadesVariadas()->Count(), was->CantidadesVariadas()->Count()) << i;
    }
    auto* line = back.Detalle()->at<entities::DOrden>(1);
    auto* cheese = line->Adicionales()->at<entities::DAdicionales>(1);
    EXPECT_EQ(cheese->referenceKey(QStringLiteral("IProducto")), 17);
    EXPECT_DOUBLE_EQ(cheese->real(QStringLiteral("Cantidad")), 2.0);
    EXPECT_EQ(cheese->money(QStringLiteral("Precio")), Currency::fromDouble(15));
    ASSERT_EQ(cheese->IAdicionales()->Count(), 1);
    EXPECT_EQ(cheese->IAdicionales()->at<entities::DAdic2>(1)->text(QStringLiteral("Notas")), "aparte");
    // The second extra, product 18, has nothing under it; an extra's extra loaded under the wrong
    // parent would show here.
    EXPECT_EQ(line->Adicionales()->at<entities::DAdicionales>(2)->IAdicionales()->Count(), 0);
    auto* omitted = line->CantidadesVariadas()->at<entities::DCantidades>(1);
    EXPECT_EQ(omitted->referenceKey(QStringLiteral("IProducto")), 5);
    EXPECT_EQ(omitted->number(QStringLiteral("Cantidad")), 99);
    EXPECT_EQ(line->IProducto()->text(QStringLiteral("Codigo")), "TACO-RES");

    // Deleting the sale takes its orders and their whole trees.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Venta WHERE Sys_PK = ?"), {v->Sys_PK()}));
    EXPECT_EQ(rowsOfOrders(), 0);
}

// Makes the save fail on the lowest row and checks three things: the database holds no part of the
// tree, the objects are back in their unsaved state, and they can be saved once the bad value is
// replaced.
TEST_F(SaleDbTest, AFailureDeepInTheTreeSavesNothingOfIt)
{
    auto v = newSale();
    ASSERT_TRUE(v->Update());
    // An extra of an extra names a product that does not exist.
    auto o = newOrder(v->Sys_PK(), 999999);
    // The test opens no transaction of its own, so Update() has to undo by itself whatever it
    // wrote before the failing row.
    EXPECT_FALSE(o->Update());
    EXPECT_FALSE(o->lastErrDescrip.isEmpty());
    EXPECT_EQ(rowsOfOrders(), 0);
    // The objects are as they were before the save: new, without keys.
    EXPECT_EQ(o->Sys_PK(), 0);
    // If the keys or the AddNew state stayed changed, the second Update() could take the order for
    // a stored one and try to change rows that no longer exist.
    EXPECT_EQ(o->CurrentAction(), datacore::AddNew);
    EXPECT_EQ(o->Detalle()->at<entities::DOrden>(1)->Sys_PK(), 0);

    // Mended, the same objects save.
    auto* line = o->Detalle()->at<entities::DOrden>(1);
    // The path down is the first line, its first extra (17) and the single extra under that.
    // Replacing 999999 with 18 gives the tree that newOrder() builds by default.
    line->Adicionales()->at<entities::DAdicionales>(1)->IAdicionales()->at<entities::DAdic2>(1)->setReferenceKey(
        QStringLiteral("IProducto"), 18);
    ASSERT_TRUE(o->Update()) << o->lastErrDescrip.toStdString();
    EXPECT_EQ(rowsOfOrders(), 8);
}

// Covers roots with other shapes: a cash movement with two separate detail collections and a stock
// movement with one. Both are saved before either is read back.
TEST_F(SaleDbTest, CashAndStockMovementsSaveWithTheirLinesInOneCall)
{
    entities::MovCaja mov;
    mov.setADOCnn(&cnn());
    mov.AddNew();
    mov.set(QStringLiteral("TipoDocumento"), 6);
    mov.set(QStringLiteral("Referencia"), QStringLiteral("T-1"));
    mov.setMoney(QStringLiteral("Efectivo"), Currency::fromDouble(100.5));
    mov.setMoney(QStringLiteral("Tarjetas"), Currency::fromDouble(12.3456));
    mov.setReferenceKey(QStringLiteral("IDivisa"), 1);
    mov.setReferenceKey(QStringLiteral("ICategoria"), 1);
    auto* card = qobject_cast<entities::DetalleTarjetas*>(mov.DetalleTarjetas()->NewElement(0));
    card->setMoney(QStringLiteral("Importe"), Currency::fromDouble(12.3456));
    card->set(QStringLiteral("Referencia"), QStringLiteral("************4242"));
    auto* courtesy = qobject_cast<entities::DetalleOtrasFormas*>(mov.DetalleOtrasFormas()->NewElement(0));
    courtesy->set(QStringLiteral("Texto1"), QStringLiteral("CORTESIA"));
    ASSERT_TRUE(mov.Update()) << mov.lastErrDescrip.toStdString();

    entities::Cardex cardex;
    cardex.setADOCnn(&cnn());
    cardex.AddNew();
    cardex.set(QStringLiteral("Descripcion"), QStringLiteral("Producción"));
    cardex.setReferenceKey(QStringLiteral("ICategoria"), 3);
    // Pairs of product and issued quantity. The second, product 2 with 0.15, is the one read back
    // at position 2.
    for (const auto& [product, quantity] : QList<QPair<int, double>>{{1, 3}, {2, 0.15}}) {
        auto* line = qobject_cast<entities::DCardex*>(cardex.Movimientos()->NewElement(0));
        line->setReferenceKey(QStringLiteral("IProducto"), product);
        line->setReferenceKey(QStringLiteral("IAlmacen"), 1);
        line->set(QStringLiteral("Salida"), quantity);
        // 0.0001 is the smallest amount that four decimals can hold, raw 1; rounding on the way to
        // the column or back would turn it into 0.
        line->setMoney(QStringLiteral("Abonos"), Currency::fromDouble(0.0001));
    }
    ASSERT_TRUE(cardex.Update()) << cardex.lastErrDescrip.toStdString();

    entities::MovCaja movBack;
    ASSERT_TRUE(movBack.LoadFromADOConnection(mov.Sys_PK(), QString(), &cnn(), 3));
    EXPECT_EQ(movBack.money(QStringLiteral("Efectivo")), Currency::fromDouble(100.5));
    // Vales was not set and must read back equal to a default Currency.
    EXPECT_EQ(movBack.money(QStringLiteral("Vales")), Currency());
    EXPECT_EQ(movBack.ICategoria()->text(QStringLiteral("Codigo")), "VTA");
    ASSERT_EQ(movBack.DetalleTarjetas()->Count(), 1);
    EXPECT_EQ(movBack.DetalleTarjetas()->at<entities::DetalleTarjetas>(1)->money(QStringLiteral("Importe")),
              Currency::fromRaw(123456));
    ASSERT_EQ(movBack.DetalleOtrasFormas()->Count(), 1);
    EXPECT_EQ(movBack.DetalleOtrasFormas()->at<entities::DetalleOtrasFormas>(1)->text(QStringLiteral("Texto1")), "CORTESIA");

    entities::Cardex cardexBack;
    ASSERT_TRUE(cardexBack.LoadFromADOConnection(cardex.Sys_PK(), QString(), &cnn(), 3));
    EXPECT_EQ(cardexBack.referenceKey(QStringLiteral("IOrden")), 0);
    ASSERT_EQ(cardexBack.Movimientos()->Count(), 2);
    auto* beef = cardexBack.Movimientos()->at<entities::DCardex>(2);
    EXPECT_DOUBLE_EQ(beef->real(QStringLiteral("Salida")), 0.15);
    EXPECT_EQ(beef->money(QStringLiteral("Abonos")), Currency::fromRaw(1));
    EXPECT_EQ(beef->IProducto()->text(QStringLiteral("Codigo")), "MP-RES");
}

} // namespace
