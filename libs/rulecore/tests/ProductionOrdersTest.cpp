/*
 * Checks how a batch of items becomes production orders in the database. The fixture hands a batch
 * to the rules object and then reads back the order headers, their lines, the extras and the
 * changed quantities. A listener on the order signal notes the keys announced and asks a second
 * connection whether the order is visible there, so a test can compare what was announced with
 * what was committed. The cases cover grouping by centre, rounding, extras, refused batches and a
 * transaction opened by the caller.
 */
#include "libs/rulecore/tests/RulesFixture.h"

#include "framework/db/Transaction.h"

#include <cmath>

namespace {

using namespace rules_tests;

class ProductionOrdersDbTest : public RulesFixture
{
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the rules object is connected.
        if (HasFatalFailure())
            return;
        QObject::connect(&rules, &rulecore::cActions::AlCrearOrden, [this](qint64 key) {
            announced << key;
            // The order is in the database, committed, when it is announced.
            auto other = otherConnection();
            // A second connection is needed because the writing one sees its own uncommitted rows.
            // If it cannot be opened, false is noted and the comparison in the test fails.
            committedWhenAnnounced << (other && other->scalar(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE Sys_PK = ?"),
                                                              {key})->toLongLong() == 1);
        });
    }
    std::unique_ptr<db::Connection> otherConnection() { return database().openAnother(); }

    // Sends the items under one fixed header, which the first test reads back field by field.
    bool send(const QList<Item>& items, bool withTrans = false)
    {
        return rules.CrearOrdenProduccion(batch(items), sale, Mesero, Salon, Pesos, QStringLiteral("sin prisa"), false,
                                          0, withTrans);
    }
    QList<qint64> orders()
    {
        // Ascending keys stand for the order of creation, so the list can be compared directly
        // with the announced keys.
        QList<qint64> keys;
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK FROM Orden ORDER BY Sys_PK"));
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            keys << rs->field(0).asLong();
        return keys;
    }
    qint64 rowsOfOrders()
    {
        // Sums the order table and the four detail tables, so 0 also rules out details left behind
        // without their order.
        qint64 n = 0;
        for (const char* t : {"Orden", "DOrden", "DAdicionales", "DAdic2", "DCantidades"})
            n += count(QLatin1String(t));
        return n;
    }
    Item withExtra(Item line, Item extra)
    {
        // Adds to the collection the line already has and makes one only when there is none. The
        // extra may itself come from withExtra, which is how an extra of an extra is built.
        auto col = line->AdicionalesCol() ? line->AdicionalesCol() : std::make_shared<fingerkit::cItemABCol>();
        col->Add(std::move(extra));
        line->setAdicionalesCol(col);
        return line;
    }

    QList<qint64> announced;
    // Runs parallel to announced: one entry per signal, in the same order.
    QList<bool> committedWhenAnnounced;
};

TEST_F(ProductionOrdersDbTest, OneOrderPerCentreInTheOrderTheCentresFirstAppear)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Divisa SET TCambio = 1.5 WHERE Sys_PK = ?"), {Pesos}));
    // The centres arrive as Cocina, Barra, Cocina. The third line must join the first order
    // instead of opening another, so two orders result and Cocina's comes first.
    ASSERT_TRUE(send({item(Tacos, Cocina, 2, "85"), item(Refresco, Barra, 1, "30"), item(Enchiladas, Cocina, 1, "95")}))
        << rules.LastErrDescrip.toStdString();
    const QList<qint64> keys = orders();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(announced, keys) << "announced once each, in creation order";
    EXPECT_EQ(committedWhenAnnounced, (QList<bool>{true, true}));
    EXPECT_EQ(numberOf(QStringLiteral("SELECT ICProduccion FROM Orden WHERE Sys_PK = ?"), {keys[0]}), Cocina);
    EXPECT_EQ(numberOf(QStringLiteral("SELECT ICProduccion FROM Orden WHERE Sys_PK = ?"), {keys[1]}), Barra);
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT IProducto FROM DOrden WHERE FK_Orden_Detalle = ? ORDER BY Sys_PK"),
                                  {keys[0]});
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->field(0).asLong(), Tacos);
    rs->MoveNext();
    EXPECT_EQ(rs->field(0).asLong(), Enchiladas);

    auto head = cnn().OpenRecordset(
        QStringLiteral("SELECT IVenta, IAgente, ICConsumo, IDivisa, Status, Notas, Referencia, Importe, TiempoServicio "
                       "FROM Orden WHERE Sys_PK = ?"),
        {keys[0]});
    EXPECT_EQ(head->field(0).asLong(), sale);
    EXPECT_EQ(head->field(1).asLong(), Mesero);
    EXPECT_EQ(head->field(2).asLong(), Salon);
    EXPECT_EQ(head->field(3).asLong(), Pesos);
    EXPECT_EQ(head->field(4).asLong(), 0);
    EXPECT_EQ(head->field(5).asString(), QStringLiteral("sin prisa"));
    EXPECT_EQ(head->field(6).asString().size(), 32);
    // 2 x 85 + 1 x 95 = 265. The 30 of the Refresco belongs to the other order.
    EXPECT_EQ(head->field(7).asCurrency(), money("265"));
    // Orders and lines carry the currency's rate.
    EXPECT_EQ(count(QStringLiteral("Orden"), QStringLiteral("TipoCambio = 1.5")), 2);
    EXPECT_EQ(count(QStringLiteral("DOrden"), QStringLiteral("TipoCambio = 1.5")), 3);
}

TEST_F(ProductionOrdersDbTest, TheOrderAmountIsRoundedAfterEachLine)
{
    // Each line is worth 1.5 x 0.25 = 0.375. Rounded after each addition, the total goes to 0.38,
    // then 0.755 goes to 0.76; a single rounding at the end would give 0.75.
    ASSERT_TRUE(send({item(Tacos, Cocina, 1.5, "0.25", "0.125"), item(Tacos, Cocina, 1.5, "0.25", "0.125")}));
    const qint64 order = orders().value(0);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Importe FROM Orden WHERE Sys_PK = ?"), {order}), money("0.76"));
    // 0.1875 to 0.19, then 0.3775 to 0.38.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT D1 FROM Orden WHERE Sys_PK = ?"), {order}), money("0.38"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT D1 FROM DOrden WHERE FK_Orden_Detalle = ?"), {order}), money("0.125"))
        << "the line keeps its discount per unit";
}

TEST_F(ProductionOrdersDbTest, ExtrasCountPerUnitOfTheLine)
{
    struct Case { double factor; double lineQuantity; double extraQuantity; double stored; };
    // The stored quantity is line x extra x factor, with factor 0 counting as 1: 3 x 2 = 6, 3 x 2
    // x 0.5 = 3 and 1 x 1.5 x 2 = 3.
    const Case cases[] = {{0, 3, 2, 6}, {0.5, 3, 2, 3}, {2, 1, 1.5, 3}};
    for (const Case& c : cases) {
        // The details must go with their order, because the check below expects exactly one row in
        // DAdicionales on each pass.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Orden")));
        Item extra = item(ExtraQueso, 0, c.extraQuantity, "15", "1");
        extra->Factor = c.factor;
        ASSERT_TRUE(send({withExtra(item(Tacos, Cocina, c.lineQuantity, "85"), extra)})) << rules.LastErrDescrip.toStdString();
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Cantidad, Precio, IProducto FROM DAdicionales"));
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_DOUBLE_EQ(rs->field(0).asDouble(), c.stored) << c.factor;
        EXPECT_EQ(rs->field(1).asCurrency(), money("14")) << "price less discounts";
        EXPECT_EQ(rs->field(2).asLong(), ExtraQueso);
    }

    // An extra of an extra counts per unit of the line, not of the extra.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Orden")));
    // The quantity 4 of the cheese is there to be ignored by its own extra: 2 units of the line x
    // 1 gives the 2 expected in DAdic2, where counting per cheese would give 8.
    Item extra = withExtra(item(ExtraQueso, 0, 4, "15"), item(ExtraCrema, 0, 1, "10"));
    Item line = withExtra(item(Tacos, Cocina, 2, "85"), extra);
    auto changes = std::make_shared<fingerkit::cItmIngredienteCol>();
    auto change = std::make_shared<fingerkit::cItmIngrediente>();
    change->PKIngrediente = 5;
    change->Cantidad = fingerkit::cOmitir;
    changes->Add(change);
    line->setCantidadesCol(changes);
    ASSERT_TRUE(send({line})) << rules.LastErrDescrip.toStdString();
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT Cantidad FROM DAdic2"))->toDouble(), 2);
    EXPECT_EQ(numberOf(QStringLiteral("SELECT IProducto FROM DAdic2")), ExtraCrema);
    // An omitted ingredient is stored as the mark 99, not multiplied by the 2 units of the line.
    EXPECT_EQ(numberOf(QStringLiteral("SELECT Cantidad FROM DCantidades WHERE IProducto = 5")), 99);

    // Lines with and without extras keep the order they were given, each
    // extra on its own line.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Orden")));
    // Lines with extras stand between lines without, and products repeat with other quantities, so
    // writing the two kinds in separate groups or merging equal products would change the list.
    ASSERT_TRUE(send({item(Enchiladas, Cocina, 1, "95"), item(Quesadilla, Cocina, 1, "45"),
                      withExtra(item(Tacos, Cocina, 2, "85"), item(ExtraQueso, 0, 1, "15")),
                      item(Enchiladas, Cocina, 3, "95"), withExtra(item(Quesadilla, Cocina, 1, "45"), item(ExtraCrema, 0, 1, "10")),
                      item(Tacos, Cocina, 5, "85")}))
        << rules.LastErrDescrip.toStdString();
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT d.IProducto, d.Cantidad, a.IProducto FROM DOrden d LEFT JOIN "
                                                 "DAdicionales a ON a.FK_DOrden_Adicionales = d.Sys_PK ORDER BY d.Sys_PK"));
    // A line without extras has null on the right side of the join, which reads as 0 and gives the
    // "+0" endings.
    QStringList seen;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        seen << QStringLiteral("%1x%2+%3").arg(rs->field(0).asLong()).arg(rs->field(1).asDouble()).arg(rs->field(2).asLong());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("%1x1+0").arg(Enchiladas), QStringLiteral("%1x1+0").arg(Quesadilla),
                                 QStringLiteral("%1x2+%2").arg(Tacos).arg(ExtraQueso),
                                 QStringLiteral("%1x3+0").arg(Enchiladas),
                                 QStringLiteral("%1x1+%2").arg(Quesadilla).arg(ExtraCrema),
                                 QStringLiteral("%1x5+0").arg(Tacos)}));

    // A long order (more lines than one statement takes) is written whole
    // and in order.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Orden")));
    QList<Item> many;
    // The quantity equals the position, 1 to 23, so a line lost, repeated or moved shows up in the
    // comparison below.
    for (int i = 1; i <= 23; ++i)
        many << item(i % 2 ? Tacos : Enchiladas, Cocina, i, i % 2 ? "85" : "95");
    ASSERT_TRUE(send(many)) << rules.LastErrDescrip.toStdString();
    rs = cnn().OpenRecordset(QStringLiteral("SELECT IProducto, Cantidad FROM DOrden ORDER BY Sys_PK"));
    ASSERT_EQ(rs->RecordCount(), 23);
    int i = 1;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext(), ++i) {
        EXPECT_EQ(rs->field(0).asLong(), i % 2 ? Tacos : Enchiladas) << i;
        EXPECT_DOUBLE_EQ(rs->field(1).asDouble(), i) << i;
    }
}

TEST_F(ProductionOrdersDbTest, AnythingMissingWritesNothingAndAnnouncesNothing)
{
    // A sale of 0 in a case means the fixture's own sale; the other fields go to the call as they
    // stand.
    struct Case { qint64 product; qint64 centre; qint64 sale; qint64 waiter; qint64 currency; const char* message; };
    const Case cases[] = {
        {999, Cocina, 0, Mesero, Pesos, "No existe el producto 999."},
        {Tacos, 99, 0, Mesero, Pesos, "Error al cargar Centro de produccion ("},
        {Tacos, Cocina, 4242, Mesero, Pesos, "No se pudo cargar la venta en la nueva orden de producción ("},
        {Tacos, Cocina, 0, 77, Pesos, "Error al cargar mesero ("},
        {Tacos, Cocina, 0, Mesero, 55, "Error al cargar Divisa ("},
        // A line no centre receives would be charged and never prepared.
        {Tacos, 0, 0, Mesero, Pesos, "El producto 11 no tiene centro de producción; la comanda no se envió."},
        {Tacos, -1, 0, Mesero, Pesos, "El producto 11 no tiene centro de producción; la comanda no se envió."},
    };
    for (bool withTrans : {false, true}) {
        for (const Case& c : cases) {
            // The first line is valid and for another centre. Only the second line or the header
            // is at fault, so an order already written for Barra would be caught by the row count.
            EXPECT_FALSE(rules.CrearOrdenProduccion(batch({item(Refresco, Barra, 1, "30"), item(c.product, c.centre, 1, "5")}),
                                                    c.sale ? c.sale : sale, c.waiter, Salon, c.currency, QString(), false,
                                                    0, withTrans));
            EXPECT_EQ(rules.LastErrCode, rulecore::cActions::RuleError);
            EXPECT_TRUE(rules.LastErrDescrip.startsWith(QString::fromUtf8(c.message))) << rules.LastErrDescrip.toStdString();
            EXPECT_EQ(rowsOfOrders(), 0) << c.message;
        }
    }
    EXPECT_TRUE(announced.isEmpty());

    // An empty batch makes nothing and succeeds.
    EXPECT_TRUE(send({}));
    EXPECT_EQ(rowsOfOrders(), 0);
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(ProductionOrdersDbTest, ALineWhoseAmountCannotBeWorkedOutIsNeverWritten)
{
    // Comparisons with NaN are false, so an ordinary range check can let it through. The valid
    // Refresco line ahead of it must not be written either.
    const QList<Item> items{item(Refresco, Barra, 1, "30"), item(Tacos, Cocina, std::nan(""), "85")};
    EXPECT_FALSE(send(items));
    EXPECT_EQ(rules.LastErrDescrip, QStringLiteral("No se pudo calcular el importe del producto 11."));
    // The same batch must be refused when it goes to the detail of the sale, hence the count of
    // DVenta in the sum below.
    EXPECT_FALSE(rules.ActualizarDetalleVenta(batch(items), sale, Almacen));
    EXPECT_EQ(rules.LastErrCode, rulecore::cActions::RuleError);
    EXPECT_EQ(rowsOfOrders() + count(QStringLiteral("DVenta")), 0);
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(ProductionOrdersDbTest, NoWaiterLeavesTheOrderWithoutOne)
{
    // Waiter 0 means none and is stored as null, whereas an unknown waiter such as 77 is refused
    // above.
    ASSERT_TRUE(rules.CrearOrdenProduccion(batch({item(Tacos, Cocina, 1, "85")}), sale, 0, Salon, Pesos));
    EXPECT_TRUE(cnn().scalar(QStringLiteral("SELECT IAgente FROM Orden"))->isNull());
}

TEST_F(ProductionOrdersDbTest, InsideTheCallersTransactionTheOrdersAreAnnouncedAfterItsCommitOnly)
{
    {
        // This transaction is never committed, so leaving the block rolls it back together with
        // the order sent inside it.
        db::Transaction callers(cnn());
        ASSERT_TRUE(send({item(Tacos, Cocina, 1, "85")}));
        EXPECT_TRUE(announced.isEmpty()) << "not before the caller commits";
    }
    EXPECT_TRUE(announced.isEmpty()) << "never after a rollback";
    EXPECT_EQ(rowsOfOrders(), 0);
    {
        db::Transaction callers(cnn());
        ASSERT_TRUE(send({item(Tacos, Cocina, 1, "85"), item(Refresco, Barra, 1, "30")}));
        ASSERT_TRUE(rules.ActualizaVentaDeOrdenesProd(sale, Almacen));
        ASSERT_TRUE(callers.commit());
    }
    // Equality also shows that the order rolled back earlier is not announced late, along with the
    // two that were committed.
    EXPECT_EQ(announced, orders());
    EXPECT_EQ(committedWhenAnnounced, (QList<bool>{true, true}));
}

} // namespace
