/*
 * Drives movements into LBInventario and checks what they leave in Existencias, Cardex and
 * DCardex, in the last error and in the transaction level. Movements are built from Line lists and
 * go in by one of two doors, apply (a Cardex entity) and applyPlain (a Movimiento); some tests
 * send the same lines through both to show that they agree. The held modes follow a fixed order:
 * hold, apply, then write or drop, with the tables checked between the steps. Expected amounts
 * start from 20 kg of beef, 8 kg of cheese, a beef cost of 150 and a second warehouse holding
 * neither.
 */
#include "framework/stockrules/LBInventario.h"

#include "framework/db/ConflictRetry.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/RowWriteLog.h"

#include <gtest/gtest.h>

#include <mutex>

using stockrules::LBInventario;
using stockrules::Quantity;

namespace {

// Sample restaurant: warehouse 1; beef (2) 20 kg, cheese (4) 8 kg.
constexpr qint64 Beef = 2;
constexpr qint64 Cheese = 4;
constexpr qint64 Warehouse = 1;
constexpr qint64 SecondWarehouse = 2;

// One line of a test movement in plain doubles. A valid line moves stock one way, so either
// entrada or salida is 0; the refusal cases break this on purpose.
struct Line
{
    qint64 product;
    qint64 warehouse;
    double entrada;
    double salida;
};

class LBInventarioDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the inserts below would run on a database that failed to open or fill.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (2, 'BAR', 'Barra')")));
        // The value of each beef exit follows from this cost: 1.05 kg leaves at 1.05 × 150 =
        // 157.5.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = 150 WHERE Sys_PK = 2")));
        inventario.SetObjects(&cnn());
    }

    // Through the plain description of a movement (as the business rules
    // apply theirs), or through the entity.
    static stockrules::Movimiento plainMovement(const QString& text, const QList<Line>& lines)
    {
        stockrules::Movimiento mov;
        mov.descripcion = text;
        mov.categoria = 3;
        mov.fecha = QDateTime(QDate(2026, 12, 18), QTime(0, 0));
        // The order of the lines is kept, since refusals name a line by its position and the tests
        // compare the written rows with the lines one by one.
        for (const Line& l : lines) {
            stockrules::RenglonMovimiento r;
            r.producto = l.product;
            r.almacen = l.warehouse;
            r.entrada = Quantity::fromDouble(l.entrada);
            r.salida = Quantity::fromDouble(l.salida);
            mov.renglones << r;
        }
        return mov;
    }
    static int applyPlain(LBInventario& inv, const QList<Line>& lines, bool validate = true)
    {
        stockrules::Movimiento mov = plainMovement(QStringLiteral("Prueba"), lines);
        const int status = inv.AplicarMovimiento(mov, validate);
        // The key must be set exactly when the movement was applied. Held movements break this,
        // being applied while their key stays 0, so their test calls AplicarMovimiento directly.
        EXPECT_EQ(mov.Sys_PK > 0, status == LBInventario::Aplicado);
        return status;
    }

    // Takes the instance and the connection as arguments, not from the fixture, so that racing
    // terminals can each apply movements through their own.
    static int apply(LBInventario& inv, db::Connection& c, const QList<Line>& lines, bool validate = true)
    {
        entities::Cardex mov;
        mov.setADOCnn(&c);
        mov.AddNew();
        mov.set(QStringLiteral("Descripcion"), QStringLiteral("Prueba"));
        mov.setReferenceKey(QStringLiteral("ICategoria"), 3);
        for (const Line& l : lines) {
            auto* d = qobject_cast<entities::DCardex*>(mov.Movimientos()->NewElement(0));
            d->setReferenceKey(QStringLiteral("IProducto"), l.product);
            d->setReferenceKey(QStringLiteral("IAlmacen"), l.warehouse);
            d->set(QStringLiteral("Entrada"), l.entrada);
            d->set(QStringLiteral("Salida"), l.salida);
        }
        return inv.AplicarMovimiento(&mov, validate, 0, nullptr);
    }

    QVariant stock(qint64 product, qint64 warehouse)
    {
        const std::optional<QVariant> v = cnn().scalar(
            QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND IAlmacen = ?"),
            {product, warehouse});
        return v ? *v : QVariant();
    }

    LBInventario inventario;
};

TEST_F(LBInventarioDbTest, EntriesAndExitsMoveStockAndExitsAreValuedAtLastCost)
{
    ASSERT_EQ(apply(inventario, cnn(), {{Beef, Warehouse, 2.5, 0}, {Beef, SecondWarehouse, 0.1, 0},
                                        {Beef, Warehouse, 0, 1.05}, {Cheese, Warehouse, 0, 8}}),
              LBInventario::Aplicado)
        << inventario.LastErrDescrip.toStdString();
    EXPECT_EQ(inventario.LastErrCode, 0);
    // 20 + 2.5 - 1.05 = 21.45: both beef lines of warehouse 1 fall on the same row.
    EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 21.45);
    EXPECT_EQ(stock(Beef, SecondWarehouse).toDouble(), 0.1);
    EXPECT_EQ(stock(Cheese, Warehouse).toDouble(), 0.0);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 1);
    // Only the beef exit carries a value, 1.05 × 150 = 157.5. The two entries and the cheese exit
    // are the three lines with Abonos 0 counted next.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SUM(Abonos) FROM DCardex"))), Currency::fromDouble(157.5));
    EXPECT_EQ(count(QStringLiteral("DCardex"), QStringLiteral("Abonos = 0")), 3);
    // The plain form writes the same rows.
    ASSERT_EQ(applyPlain(inventario, {{Beef, Warehouse, 0, 0.5}, {Cheese, Warehouse, 1.25, 0}}), LBInventario::Aplicado)
        << inventario.LastErrDescrip.toStdString();
    EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 20.95);
    EXPECT_EQ(stock(Cheese, Warehouse).toDouble(), 1.25);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 2);
    // The plain movement adds 0.5 × 150 = 75 to the earlier 157.5.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SUM(Abonos) FROM DCardex"))), Currency::fromDouble(232.5));
    EXPECT_EQ(count(QStringLiteral("DCardex"), QStringLiteral("Entrada = 1.25")), 1);
    // Many small moves leave no drift behind.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(apply(inventario, cnn(), {{Beef, SecondWarehouse, 0, 0.01}}), LBInventario::Aplicado);
    // Ten exits of 0.01 use up the 0.1 that entered above. The comparison has no tolerance, so the
    // smallest residue would fail it.
    EXPECT_EQ(stock(Beef, SecondWarehouse).toDouble(), 0.0);
    EXPECT_EQ(inventario.Existencia(Beef, SecondWarehouse), Quantity());
}

TEST_F(LBInventarioDbTest, HeldMovementsAreWrittenTogetherInTheirOrderAndForgottenWhenDropped)
{
    // Builds a movement whose guid is derived from its text and padded with zeros to 32
    // characters, so different texts give different identifiers. Without withGuid the guid is left
    // unset, for the refusal below.
    const auto movement = [](const QString& text, const QList<Line>& lines, bool withGuid = true) {
        stockrules::Movimiento mov = plainMovement(text, lines);
        if (withGuid)
            mov.guid = QStringLiteral("GUID-%1").arg(text).leftJustified(32, QLatin1Char('0'));
        return mov;
    };
    // Counts taken beforehand let the checks below look at differences, so they don't depend on
    // how many movements the sample already has.
    const qint64 movementsBefore = count(QStringLiteral("Cardex"));
    const qint64 linesBefore = count(QStringLiteral("DCardex"));
    const double beef = stock(Beef, Warehouse).toDouble();
    inventario.HoldMovements();
    ASSERT_TRUE(inventario.holdingMovements());
    const QList<std::pair<QString, QList<Line>>> held = {
        {QStringLiteral("uno"), {{Beef, Warehouse, 0, 1}}},
        {QStringLiteral("dos"), {{Cheese, Warehouse, 2, 0}, {Beef, SecondWarehouse, 0.5, 0}}},
        {QStringLiteral("tres"), {{Beef, Warehouse, 0, 0.25}}},
    };
    for (const auto& [text, lines] : held) {
        stockrules::Movimiento mov = movement(text, lines);
        ASSERT_EQ(inventario.AplicarMovimiento(mov), LBInventario::Aplicado) << inventario.LastErrDescrip.toStdString();
        // No row has been written yet, so there is no key to hand back, although the status is
        // already Aplicado.
        EXPECT_EQ(mov.Sys_PK, 0);
    }
    // A held movement needs its identifier to be found again.
    stockrules::Movimiento anonymous = movement(QStringLiteral("sin"), {{Beef, Warehouse, 1, 0}}, false);
    EXPECT_EQ(inventario.AplicarMovimiento(anonymous), LBInventario::Rechazado);
    // The stock has moved; the rows wait.
    EXPECT_DOUBLE_EQ(stock(Beef, Warehouse).toDouble(), beef - 1.25);
    EXPECT_EQ(count(QStringLiteral("Cardex")), movementsBefore);
    ASSERT_EQ(inventario.WriteHeldMovements(), LBInventario::Aplicado) << inventario.LastErrDescrip.toStdString();
    // Writing also ends the hold, so HoldMovements has to be called again before the next batch.
    EXPECT_FALSE(inventario.holdingMovements());
    // Sorting by key shows the order of writing: the rows present before come first and the held
    // ones follow in the order they were applied.
    const std::optional<db::Recordset> rows = cnn().OpenRecordset(
        QStringLiteral("SELECT c.Descripcion, (SELECT COUNT(*) FROM DCardex d WHERE d.FK_Cardex_Movimientos = "
                       "c.Sys_PK), (SELECT SUM(d.Entrada + d.Salida) FROM DCardex d WHERE d.FK_Cardex_Movimientos = "
                       "c.Sys_PK) FROM Cardex c ORDER BY c.Sys_PK"));
    ASSERT_TRUE(rows);
    const QList<QVariantList> written = rows->GetRows();
    ASSERT_EQ(written.size(), movementsBefore + 3);
    for (int n = 0; n < 3; ++n) {
        const QVariantList& row = written[movementsBefore + n];
        EXPECT_EQ(row[0].toString(), held[n].first);
        EXPECT_EQ(row[1].toLongLong(), held[n].second.size());
        double moved = 0;
        // Each line moves one way, so entrada + salida is the amount it moved, matching the sum in
        // the query: \"dos\" gives 2 + 0.5 = 2.5.
        for (const Line& l : held[n].second)
            moved += l.entrada + l.salida;
        EXPECT_DOUBLE_EQ(row[2].toDouble(), moved);
    }
    // The three movements have 1, 2 and 1 lines, four in all.
    EXPECT_EQ(count(QStringLiteral("DCardex")), linesBefore + 4);

    // Dropped, they are gone: a later write finds nothing to write.
    inventario.HoldMovements();
    stockrules::Movimiento dropped = movement(QStringLiteral("cuatro"), {{Cheese, Warehouse, 1, 0}});
    ASSERT_EQ(inventario.AplicarMovimiento(dropped), LBInventario::Aplicado);
    inventario.DropHeldMovements();
    EXPECT_FALSE(inventario.holdingMovements());
    // Writing with nothing held counts as success, so a caller need not ask first whether there is
    // anything to write.
    EXPECT_EQ(inventario.WriteHeldMovements(), LBInventario::Aplicado);
    EXPECT_EQ(count(QStringLiteral("Cardex")), movementsBefore + 3);
}

TEST_F(LBInventarioDbTest, ARefusedMovementKeepsNothing)
{
    struct Case { const char* what; Line line; QString message; };
    // Each bad line is applied second, which is why the messages speak of \"renglón 2\". The short
    // case asks for 8.000001 of 8, one millionth too much, the smallest step a Quantity can tell
    // apart.
    const Case cases[] = {
        {"unknown warehouse", {Beef, 99, 1, 0},
         QStringLiteral("No existe el almacén 99 del renglón 2 del movimiento de inventario.")},
        {"unknown product", {999, Warehouse, 1, 0},
         QStringLiteral("No existe el producto 999 del renglón 2 del movimiento de inventario.")},
        {"negative", {Beef, Warehouse, 0, -1},
         QStringLiteral("Cantidad no válida en el renglón 2 del movimiento de inventario (entrada 0, salida -1).")},
        {"nothing moves", {Beef, Warehouse, 0, 0},
         QStringLiteral("Cantidad no válida en el renglón 2 del movimiento de inventario (entrada 0, salida 0).")},
        {"short", {Cheese, Warehouse, 0, 8.000001},
         QStringLiteral("Existencia insuficiente del producto Queso fresco en el almacén Almacén general: hay 8 y se "
                        "requieren 8.000001.")},
        {"no stock row", {Cheese, SecondWarehouse, 0, 1},
         QStringLiteral("Existencia insuficiente del producto Queso fresco en el almacén Barra: hay 0 y se requieren 1.")},
    };
    // Both doors must refuse with the same code and the same text, so every case runs through each
    // of them.
    for (const bool plain : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(plain ? "plain movement" : "entity");
        // A good line first: it must not stay either.
        const QList<Line> lines{{Beef, Warehouse, 1, 0}, c.line};
        EXPECT_EQ(plain ? applyPlain(inventario, lines) : apply(inventario, cnn(), lines), LBInventario::Rechazado)
            << c.what;
        EXPECT_EQ(inventario.LastErrCode, -99) << c.what;
        EXPECT_EQ(inventario.LastErrDescrip.toStdString(), c.message.toStdString()) << c.what;
        EXPECT_EQ(count(QStringLiteral("Cardex")), 0) << c.what;
        // The good first line would have made it 21; still 20 means that the whole movement was
        // undone, not just the bad line.
        EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 20.0) << c.what;
        EXPECT_EQ(stock(Cheese, Warehouse).toDouble(), 8.0) << c.what;
    }
    // Twelve refusals later no transaction may be left open, or the next movement would run inside
    // it.
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Without checking, an exit may leave the stock below zero.
    EXPECT_EQ(apply(inventario, cnn(), {{Cheese, SecondWarehouse, 0, 1.5}}, false), LBInventario::Aplicado);
    // Cheese had no row in this warehouse, so the unchecked exit starts from 0 and its row ends at
    // -1.5.
    EXPECT_EQ(stock(Cheese, SecondWarehouse).toDouble(), -1.5);
}

TEST_F(LBInventarioDbTest, EachLineIsValuedAtItsOwnProductsLastCostHoweverManyProducts)
{
    // 21 products of the sample, each with a cost and stock of its own, in
    // a movement of 23 lines (two products repeated): exits valued at the
    // cost of each line's own product.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = Sys_PK * 1.5")));
    QList<Line> lines;
    for (qint64 p = 1; p <= 21; ++p) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Existencias WHERE FK_Producto_IExistencias = ?"), {p}));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) "
                                                 "VALUES (?, 1, 100)"),
                                  {p}));
        // Products run from 21 down to 1 while the quantities run from 1 up to 21, so the lines
        // are not in key order. Beef leaves with p = 20, thus 20 units.
        lines << Line{22 - p, Warehouse, 0, double(p)};
    }
    // Beef and cheese come a second time, and cheese also enters the other warehouse, which makes
    // 23 lines over 21 products.
    lines << Line{Beef, Warehouse, 0, 1} << Line{Cheese, Warehouse, 0, 2} << Line{Cheese, SecondWarehouse, 0.5, 0};
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain movement" : "entity");
        ASSERT_EQ(plain ? applyPlain(inventario, lines) : apply(inventario, cnn(), lines), LBInventario::Aplicado)
            << inventario.LastErrDescrip.toStdString();
        const std::optional<db::Recordset> rs = cnn().OpenRecordset(
            QStringLiteral("SELECT IProducto, Salida, Abonos FROM DCardex WHERE FK_Cardex_Movimientos = "
                           "(SELECT MAX(Sys_PK) FROM Cardex) ORDER BY Sys_PK"));
        ASSERT_TRUE(rs);
        int seen = 0;
        // The n-th written row is compared with the n-th line, which holds only because the query
        // sorts by key and the lines are written in their order.
        for (db::Recordset row = *rs; !row.eof(); row.MoveNext(), ++seen) {
            const qint64 product = row.value(0).toLongLong();
            EXPECT_EQ(product, lines.value(seen).product);
            // The entry has Salida 0 and so an expected value of 0. The first beef exit is worth 2
            // × 1.5 × 20 = 60.
            EXPECT_EQ(Currency::fromVariant(row.value(2)), Currency::fromDouble(product * 1.5 * row.value(1).toDouble()))
                << product;
        }
        // Guards against missing rows: the loop alone would pass if only the first few had been
        // written.
        EXPECT_EQ(seen, lines.size());
    }
    // The movement was applied twice, once by each door, and each time beef lost 20 + 1 = 21: 100
    // - 42 = 58.
    EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 100 - 2 * (20 + 1));
    EXPECT_EQ(stock(Cheese, SecondWarehouse).toDouble(), 1.0);
    // A product or a warehouse that does not exist, late in a long
    // movement, is named with its line (the product first when both are
    // missing), and nothing of the movement stays.
    struct Case { Line line; QString message; };
    const Case cases[] = {
        {{999, 99, 0, 1}, QStringLiteral("No existe el producto 999 del renglón 20 del movimiento de inventario.")},
        {{Beef, 98, 0, 1}, QStringLiteral("No existe el almacén 98 del renglón 20 del movimiento de inventario.")},
    };
    for (const Case& c : cases) {
        QList<Line> refused = lines;
        // Index 19 is the twentieth line counted from 1, so 19 good lines precede the bad one and
        // must leave no trace either.
        refused.insert(19, c.line);
        EXPECT_EQ(applyPlain(inventario, refused), LBInventario::Rechazado);
        EXPECT_EQ(inventario.LastErrDescrip, c.message);
        // The two movements are those applied by the loop above; the refused ones add none.
        EXPECT_EQ(count(QStringLiteral("Cardex")), 2);
        EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 58.0);
    }
}

TEST_F(LBInventarioDbTest, ACallerThatUndoesRefusalsKeepsAllOrNothingOfEachMovement)
{
    // With this set, LBInventario may leave a refused movement's partial work to the rollback of
    // the caller's transaction. A caller that sets it must therefore roll back after a refusal and
    // not commit.
    inventario.setCallerUndoesRefusals(true);
    // The first line is good and the second asks for 9 of the 8 of cheese, so the refusal comes
    // when there is already something to undo.
    const QList<Line> refused{{Beef, Warehouse, 1, 0}, {Cheese, Warehouse, 0, 9}};
    // With no transaction open a movement still has one of its own.
    EXPECT_EQ(applyPlain(inventario, refused), LBInventario::Rechazado);
    EXPECT_EQ(count(QStringLiteral("Cardex")), 0);
    EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 20.0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Inside the caller's transaction, its rollback undoes the refused
    // movement and the one applied before it.
    {
        // Never committed, so it is rolled back when the block ends.
        db::Transaction tx(cnn());
        ASSERT_EQ(applyPlain(inventario, {{Beef, Warehouse, 0, 1}}), LBInventario::Aplicado);
        EXPECT_EQ(applyPlain(inventario, refused), LBInventario::Rechazado);
        // The refusal must not close the caller's transaction: the level is still 1, and the
        // undoing is the caller's.
        EXPECT_EQ(cnn().transactionLevel(), 1);
    }
    EXPECT_EQ(count(QStringLiteral("Cardex")), 0);
    EXPECT_EQ(count(QStringLiteral("DCardex")), 0);
    // Both the exit of 1 applied first and the entry of 1 from the refused movement are gone.
    EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 20.0);
    EXPECT_EQ(stock(Cheese, Warehouse).toDouble(), 8.0);
    // And what it commits stays.
    {
        db::Transaction tx(cnn());
        ASSERT_EQ(applyPlain(inventario, {{Beef, Warehouse, 0, 1}}), LBInventario::Aplicado);
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(count(QStringLiteral("Cardex")), 1);
    EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 19.0);
}

TEST_F(LBInventarioDbTest, HeldStockIsWrittenOnceARowAtTheEndInKeyOrderAndCheckedThere)
{
    // Gives cheese 3 units in warehouse 2, the stock that the \"short by the sum\" case runs out
    // of.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) "
                                             "VALUES (?, ?, 3)"),
                              {Cheese, SecondWarehouse}));
    // Keeps the values as QVariant, so that a row created by mistake with stock 0 differs from no
    // row at all.
    const auto rows = [&] {
        return QList<QVariant>{stock(Beef, Warehouse), stock(Beef, SecondWarehouse), stock(Cheese, Warehouse),
                               stock(Cheese, SecondWarehouse)};
    };
    const QList<QVariant> before = rows();
    testing_support::RowWriteLog log(cnn(), QStringLiteral("Existencias"), QStringLiteral("FK_Producto_IExistencias"),
                                     QStringLiteral("IAlmacen"));
    ASSERT_TRUE(log.ok()) << cnn().lastErrorText().toStdString();
    db::Transaction tx(cnn());
    // From here on, changes add up per product and warehouse in memory until WriteHeldStock or
    // DropHeldStock.
    inventario.HoldStock();
    // Movements whose lines come in no order; the beef of warehouse 2
    // enters and leaves again.
    ASSERT_EQ(applyPlain(inventario, {{Cheese, Warehouse, 0, 5}, {Beef, SecondWarehouse, 2, 0}}),
              LBInventario::Aplicado);
    ASSERT_EQ(apply(inventario, cnn(), {{Cheese, Warehouse, 0, 3}, {Beef, Warehouse, 0, 1.5},
                                        {Beef, SecondWarehouse, 0, 2}}),
              LBInventario::Aplicado);
    // The movements are written, the stock is not; what is held counts.
    EXPECT_EQ(count(QStringLiteral("Cardex")), 2);
    EXPECT_EQ(rows(), before);
    // Two movements, one by each door, feed the same held sum: -5 - 3 = -8.
    EXPECT_EQ(inventario.heldChange(Cheese, Warehouse), Quantity::fromDouble(-8));
    // Existencia adds the held change to the stored stock: 8 - 8 = 0 here, and 20 - 1.5 = 18.5 for
    // the beef below.
    EXPECT_EQ(inventario.Existencia(Cheese, Warehouse), Quantity());
    EXPECT_EQ(inventario.Existencia(Beef, Warehouse), Quantity::fromDouble(18.5));
    EXPECT_EQ(inventario.Existencia(Beef, SecondWarehouse), Quantity());

    // Then one statement a changed row, by product and then warehouse: the
    // beef of warehouse 2, whose changes cancel out, is not touched (it has
    // no row and gets none).
    EXPECT_TRUE(log.writes().isEmpty());
    EXPECT_EQ(inventario.WriteHeldStock(), LBInventario::Aplicado) << inventario.LastErrDescrip.toStdString();
    // Cheese was applied before beef, yet beef is written first: the order comes from the keys.
    // Writers that take rows in one common order don't deadlock on each other over them.
    EXPECT_EQ(log.writes(), (QList<std::pair<qint64, qint64>>{{Beef, Warehouse}, {Cheese, Warehouse}}));
    EXPECT_FALSE(inventario.holdingStock());
    EXPECT_EQ(stock(Beef, Warehouse).toDouble(), 18.5);
    // The beef of warehouse 2 netted 2 - 2 = 0, so no row with stock 0 may appear.
    EXPECT_FALSE(stock(Beef, SecondWarehouse).isValid());
    EXPECT_EQ(stock(Cheese, Warehouse).toDouble(), 0.0);
    ASSERT_TRUE(tx.commit());

    // A checked exit is checked against the row after all the changes held
    // for it: what enters first makes room, one unit too many refuses.
    const struct
    {
        const char* why;
        QList<Line> lines;
        int expected;
        QString refusal;
    } cases[] = {
        {"entry first", {{Cheese, Warehouse, 2, 0}, {Cheese, Warehouse, 0, 2}}, LBInventario::Aplicado, {}},
        {"short by the sum", {{Cheese, SecondWarehouse, 0, 2}, {Cheese, SecondWarehouse, 0, 1.5}},
         LBInventario::Rechazado,
         QStringLiteral("Existencia insuficiente del producto Queso fresco en el almacén Barra: hay 3 y se requieren "
                        "3.5.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QList<QVariant> start = rows();
        db::Transaction each(cnn());
        inventario.HoldStock();
        // The movement itself is accepted even when it asks too much, because the check waits for
        // the held sum. A caller must look at the result of WriteHeldStock too.
        ASSERT_EQ(applyPlain(inventario, c.lines), LBInventario::Aplicado);
        // Entry first: the cheese row is at 0 by now, and 0 + 2 - 2 = 0 is allowed. Short by the
        // sum: either exit alone fits in 3, but 2 + 1.5 = 3.5 does not.
        EXPECT_EQ(inventario.WriteHeldStock(), c.expected);
        EXPECT_EQ(inventario.LastErrDescrip, c.refusal);
        // Undoes the movement's own rows as well, so each case starts from the same stock.
        each.rollback();
        EXPECT_EQ(rows(), start);
    }
    // Dropped, nothing held is written or counted any more.
    inventario.HoldStock();
    ASSERT_EQ(applyPlain(inventario, {{Beef, Warehouse, 0, 1}}), LBInventario::Aplicado);
    inventario.DropHeldStock();
    EXPECT_EQ(inventario.heldChange(Beef, Warehouse), Quantity());
    // The stored 18.5 counts alone again; had the drop kept the exit of 1, this would be 17.5.
    EXPECT_EQ(inventario.Existencia(Beef, Warehouse), Quantity::fromDouble(18.5));
}

TEST_F(LBInventarioDbTest, TwentyTerminalsTakingTheLastStockNeverTakeTooMuchNorLoseAnEntry)
{
    constexpr int Terminals = 20;
    std::mutex guard;
    int taken = 0;
    QStringList errors;
    const QString shortText = QStringLiteral("Existencia insuficiente");
    // Each terminal takes 1.5 kg of the 8 of cheese and puts 0.1 kg of beef
    // into a warehouse that has no row for it yet.
    errors << database().raceTerminals(Terminals, [&](db::Connection& terminal, int) {
        // Each terminal has its own instance on its own connection, so the stock is guarded by the
        // database alone and not by anything shared in memory.
        LBInventario inv;
        inv.SetObjects(&terminal);
        // A movement that another terminal's write undid (a commit refused
        // on another node of a cluster) is refused whole with its cause;
        // the terminal makes a new one, as a person told would.
        const auto applied = [&](const QList<Line>& lines) {
            // Starts as refused and is overwritten by every attempt, so what is returned is the
            // outcome of the last one.
            int status = LBInventario::Rechazado;
            db::conflictretry::retried(terminal, [&] {
                // apply builds a new Cardex each time it is called, so a repeated attempt carries
                // nothing over from the one undone.
                status = apply(inv, terminal, lines);
                return status == LBInventario::Aplicado;
            });
            return status;
        };
        const int take = applied({{Cheese, Warehouse, 0, 1.5}});
        // Copied now because the second movement uses the same instance and may replace the text.
        const QString takeError = inv.LastErrDescrip;
        const int put = applied({{Beef, SecondWarehouse, 0.1, 0}});
        // Taken only after both movements, so the terminals really compete in the database; it
        // protects just the shared counter and the error list.
        const std::lock_guard lock(guard);
        if (take == LBInventario::Aplicado)
            ++taken;
        else if (!takeError.startsWith(shortText))
            errors << takeError;
        if (put != LBInventario::Aplicado)
            errors << inv.LastErrDescrip;
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // Five exits of 1.5 use 7.5 of the 8, and the remaining 0.5 is too little for a sixth.
    EXPECT_EQ(taken, 5);
    EXPECT_EQ(stock(Cheese, Warehouse).toDouble(), 0.5);
    // 20 entries of 0.1 make 2.0. A lost update, or a second row made by two terminals at once,
    // would spoil this sum.
    EXPECT_EQ(stock(Beef, SecondWarehouse).toDouble(), 2.0);
    // The five exits that fitted and one entry for each terminal; the 15 refused exits leave no
    // movement.
    EXPECT_EQ(count(QStringLiteral("Cardex")), 5 + Terminals);
}

} // namespace
