/*
 * Exercises the counter's three sale steps on the sample restaurant's database: making a sale,
 * reading its total and cancelling it. The fixture builds the sale rules, a logged-in user and a
 * host whose callbacks count reconnects and program ends, and each test compares those counters,
 * the scripted messages and the stored rows. Failures come from taking away the workstation's cash
 * cut, closing the connection, holding rows from a second connection, or killing a process inside
 * its transaction. The cut, the counters and the debug mode are shared by all steps of a test, so
 * a table of cases has to put them back between rows.
 */
#include "pos/tillfront/CounterSale.h"

#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/AppVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "libs/auditrail/cMain.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

using namespace sale_tests;
using OrderLines = tillfront::CounterSale::OrderLines;

namespace {

// The cause the sale rules give when there is no cut. The expected messages wrap it with arg(),
// and the last debug line is compared with the whole result, so a single changed letter fails the
// closing case.
const QString NoCut = QStringLiteral("Error al obtener corte actual en la nueva venta (no hay corte abierto)");

// The counter's steps on the sample restaurant, with a reconnect that the
// test watches and can make fail, and a program end that is only counted.
class CounterSaleDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        // This goes through a free function and not through an object of the fixture, so the low
        // cost would outlive the test if TearDown did not set Interactive again.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion leaves just the function it is in, so a failed base set-up still comes
        // back here. Without this check the lines below would use a connection that may not exist.
        if (HasFatalFailure())
            return;
        world = std::make_unique<SaleWorld>(cnn());
        users.SetConnection(&cnn());
        ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
        logger.SetObjects(&cnn(), &users);
        // The callbacks capture the fixture and read its fields when they are called, so a test
        // can change mode, reconnectWorks or onReconnect after the counter has been built.
        tillfront::CounterSale::Host host;
        host.logic = &world->logic;
        host.connection = &cnn();
        host.debugMode = [this] { return mode; };
        host.debugLog = [this](const QString& line) { debugLines << line; };
        // The count rises before the hook runs, so the hook sees 1 at the first reconnect. With
        // reconnectWorks false the && skips the real Reconnect, and a closed connection stays
        // closed.
        host.reconnect = [this] {
            ++reconnects;
            if (onReconnect)
                onReconnect(reconnects);
            return reconnectWorks && cnn().Reconnect();
        };
        host.processEvents = [] {};
        // Counting instead of quitting lets the counter's code return to the test, which can then
        // check what was left in the database.
        host.endProgram = [this] { ++ends; };
        host.logger = [this] { return &logger; };
        counter = std::make_unique<tillfront::CounterSale>(host);
    }
    void TearDown() override
    {
        // The counter's host points into world, so the counter goes first, and both go before the
        // base fixture's own TearDown. After a set-up that stopped early both pointers are empty
        // and reset() does nothing.
        counter.reset();
        world.reset();
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        RestaurantDatabaseTest::TearDown();
    }
    // Counts every row whatever its status, so a cancelled sale still counts; the tests compare it
    // with an earlier value, not with a fixed number.
    qint64 sales() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Venta")).toLongLong(); }
    // Goes straight to the sale rules, past the counter and its retries. A failure is recorded
    // without stopping the test, and the caller then gets key 0.
    qint64 newSale()
    {
        const auto created = world->logic.CreateTicket(Salon, PublicoGeneral, Pesos, {}, 0, 0, {}, {}, 1);
        EXPECT_TRUE(created) << world->logic.LastErrDescrip.toStdString();
        return created ? created->key : 0;
    }

    std::unique_ptr<SaleWorld> world;
    gatekeep::UserManager users;
    auditrail::cMain logger;
    std::unique_ptr<tillfront::CounterSale> counter;
    // Read by the host's debugMode callback. With 0 the counter reconnects and may end the
    // program; with 1 the tests expect it to give up at the first failure with neither.
    int mode = 0;
    int reconnects = 0;
    int ends = 0;
    bool reconnectWorks = true;
    // Called with the number of the reconnect in progress. Empty means that nothing happens
    // besides the reconnect itself.
    std::function<void(int)> onReconnect;
    QStringList debugLines;
};

// Traced with healedAt 2 and debug mode 0: try 1 fails, reconnect 1 changes nothing, try 2 fails,
// reconnect 2 restores the cut and try 3 makes the sale. With 99 the cut never returns, so after
// two reconnects and the third failure the program ends once.
TEST_F(CounterSaleDbTest, ASaleIsTriedThreeTimesWithAReconnectBeforeTheSecondAndTheThird)
{
    // The sale cannot be made while the workstation has no cut; the
    // reconnect numbered `healedAt` brings it back.
    const struct
    {
        // Zero means that the cut is not taken away at all, so the first try succeeds; 99 is a
        // reconnect number that is never reached.
        int healedAt;
        int debugMode;
        bool created;
        int reconnects;
        int ends;
        QString message;
    } cases[] = {
        {0, 0, true, 0, 0, {}},
        {1, 0, true, 1, 0, {}},
        {2, 0, true, 2, 0, {}},
        {99, 0, false, 2, 1,
         QStringLiteral("Error al crear ticket (%1). Problemas de conexión, la aplicación se cerrará.").arg(NoCut)},
        {99, 1, false, 0, 0, QStringLiteral("Error al crear ticket (%1).").arg(NoCut)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "healed at " << c.healedAt << ", debug mode " << c.debugMode);
        reconnects = ends = 0;
        mode = c.debugMode;
        debugLines.clear();
        // Without a cut the rules refuse the sale whatever the state of the connection, which lets
        // the case fail on purpose while the database stays readable for the checks.
        if (c.healedAt > 0)
            world->cash.setCorteActual(nullptr);
        // Set again for each case because it captures that case's row by reference. The cut comes
        // back inside the reconnect, just before the try that follows it.
        onReconnect = [&](int n) {
            if (n == c.healedAt)
                world->cash.setCorteActual(world->cash.CorteAbierto(1));
        };
        ScriptedMessages messages;
        if (!c.message.isEmpty())
            messages.expectMessage(ui::Answer::Ok, c.message);
        const qint64 before = sales();
        // The percent sign and the quotes in the notes must come back as typed: they may neither
        // be taken for an arg() placeholder nor end an SQL string.
        const qint64 key = counter->CrearVenta(PublicoGeneral, QStringLiteral("50% 'sin' cebolla"));
        EXPECT_EQ(key > 0, c.created);
        EXPECT_EQ(sales(), before + (c.created ? 1 : 0));
        EXPECT_EQ(reconnects, c.reconnects);
        EXPECT_EQ(ends, c.ends);
        EXPECT_TRUE(messages.allConsumed());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Critical);
        }
        if (c.created) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ?"), {key}).toLongLong(),
                      PublicoGeneral);
            EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {key}).toString(),
                      QStringLiteral("50% 'sin' cebolla"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {key}).toInt(), 1);
        }
        // value(0) gives an empty string on an empty list, so a counter that logged nothing fails
        // the comparison instead of reading out of range.
        EXPECT_EQ(debugLines.value(0), QStringLiteral("(Método 1) Intentar crear venta..."));
        if (c.ends) {
            EXPECT_EQ(debugLines.last(), c.message);
        }
        // The cases that never heal leave the workstation without a cut, and the next case with
        // healedAt 0 counts on having one.
        world->cash.setCorteActual(world->cash.CorteAbierto(1));
    }
}

// Another till holds the rows the sale writes (its folio's series) longer
// than this one waits: the sale is undone by the engine, which is no
// connection fault. It is made again after a wait, with no reconnect and no
// word to the cashier, once the other till lets go.
TEST_F(CounterSaleDbTest, ASaleUndoneByAnotherTillsWriteIsMadeAgainWithoutAReconnect)
{
    // The limit has to be shorter than the 1500 ms for which the other till keeps its rows.
    // Otherwise the first try would just wait and succeed, and the second attempt would not be
    // tested.
    ASSERT_TRUE(cnn().setLockTimeout(1));
    // Carries the news that the rows are held from the thread to the test. Starting the sale
    // earlier could let it win the race and finish without any conflict.
    std::promise<bool> holding;
    std::future<bool> held = holding.get_future();
    std::thread otherTill([this, &holding] {
        std::unique_ptr<db::Connection> other = database().openAnother();
        // Setting the column to its own value takes the write locks on the rows and leaves the
        // numbers as they are, so the sale's folio is not affected.
        const bool locked = other && other->BeginTrans() == 1
                            && other->Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = FolioActual"));
        // Reached whether or not the lock was taken; held.get() would block if a failed opening
        // skipped it.
        holding.set_value(locked);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (other && other->transactionLevel() > 0)
            other->RollbackTrans();
    });
    const bool locked = held.get();
    ScriptedMessages messages;
    const qint64 before = sales();
    QElapsedTimer clock;
    clock.start();
    // When the lock was not taken the sale is skipped but the test runs on to join(). The ASSERT
    // comes after it because destroying a thread that is still joinable ends the whole process.
    const qint64 key = locked ? counter->CrearVenta(PublicoGeneral, QStringLiteral("al mismo tiempo")) : 0;
    const qint64 waited = clock.elapsed();
    otherTill.join();
    ASSERT_TRUE(locked);
    EXPECT_GT(key, 0) << world->logic.LastErrDescrip.toStdString();
    EXPECT_GE(waited, 1000) << "the first try waited for the other till";
    EXPECT_EQ(sales(), before + 1);
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(messages.messagesSeen().isEmpty());
    // One debug line for the whole call shows that the repeat after the undone transaction happens
    // inside the first method and is not counted as one of the three tries.
    EXPECT_EQ(debugLines, QStringList{QStringLiteral("(Método 1) Intentar crear venta...")});
}

// Another till holds the rows the sale writes through every try the retry
// rule allows (on a cluster: one folio series taken by many tills at once).
// Nothing is written, and that is still no connection fault: the cashier is
// told that other tills were saving, with no reconnect and without ending
// the program, and the order is kept for the next confirmation, which makes
// the sale once the other till lets go.
TEST_F(CounterSaleDbTest, ASaleOtherTillsKeepUndoingIsToldAndTheProgramGoesOn)
{
    ASSERT_TRUE(cnn().setLockTimeout(1));
    // The second connection lives in the test's own thread here, so nothing can release the rows
    // before the RollbackTrans further down, however often the sale is tried.
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other && other->BeginTrans() == 1);
    ASSERT_TRUE(other->Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = FolioActual")))
        << other->lastErrorText().toStdString();
    OrderLines order;
    order.Add(item(Tacos, Cocina, 2, 30));
    const qint64 before = sales();
    // Starts as true so that the false checked below can come from nowhere but the call itself.
    bool refused = true;
    {
        ScriptedMessages messages;
        // The scripted text is the end of the message and startsWith checks its beginning, so the
        // cause in the brackets between them may vary.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Otras terminales guardaban al mismo tiempo; intente de nuevo."));
        EXPECT_EQ(counter->CrearVenta(PublicoGeneral, {}, &order, {}, &refused), 0);
        EXPECT_TRUE(messages.allConsumed());
        ASSERT_FALSE(messages.messagesSeen().isEmpty());
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
        EXPECT_TRUE(messages.messagesSeen().last().text.startsWith(QStringLiteral("Error al crear ticket (")));
    }
    EXPECT_FALSE(refused) << "the order itself was not refused";
    EXPECT_EQ(sales(), before);
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(order.Count(), 1) << "the order is kept";

    // Ends the conflict. The same order object is confirmed again with its line still in it, which
    // is what a cashier does after the warning.
    ASSERT_TRUE(other->RollbackTrans());
    ScriptedMessages none;
    const qint64 key = counter->CrearVenta(PublicoGeneral, {}, &order, {}, &refused);
    EXPECT_GT(key, 0) << world->logic.LastErrDescrip.toStdString();
    EXPECT_EQ(sales(), before + 1);
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(none.messagesSeen().isEmpty());
}

// The pointer to the order makes CrearVenta write the sale and its lines in one go. Two lines for
// two centres give two Orden rows and two DVenta rows, all under the returned key.
TEST_F(CounterSaleDbTest, OrderFirstWritesTheSaleAndItsOrderTogetherOrNeither)
{
    ScriptedMessages messages;
    OrderLines order;
    order.Add(item(Tacos, Cocina, 2, 30));
    order.Add(item(Refresco, Barra, 1, 20));
    bool refused = true;
    const qint64 key = counter->CrearVenta(PublicoGeneral, QStringLiteral("venta"), &order, QStringLiteral("sin hielo"),
                                           &refused);
    ASSERT_GT(key, 0) << world->logic.LastErrDescrip.toStdString();
    EXPECT_FALSE(refused);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {key}).toLongLong(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {key}).toLongLong(), 2);

    // An order the rules refuse (a product that does not exist) leaves no
    // sale, and is no connection fault: nothing is retried.
    const qint64 before = sales();
    const qint64 orders = scalar(QStringLiteral("SELECT COUNT(*) FROM Orden")).toLongLong();
    OrderLines bad;
    bad.Add(item(Tacos, Cocina, 1, 30));
    // The bad product comes second, after a valid line. If lines were written one by one and kept,
    // the first would remain and the unchanged Orden count would show it.
    bad.Add(item(987654, Cocina, 1, 30));
    EXPECT_EQ(counter->CrearVenta(PublicoGeneral, {}, &bad, {}, &refused), 0);
    // This flag tells a refused order apart from a sale that failed for other reasons: it is true
    // here, while the lock conflict in the test above leaves it false.
    EXPECT_TRUE(refused);
    EXPECT_FALSE(world->logic.LastErrDescrip.isEmpty());
    EXPECT_EQ(sales(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Orden")).toLongLong(), orders);
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(messages.allConsumed());
}

// LeerTotal gives no value both for a zero total and for one it cannot read; the messages and the
// counters tell them apart. A zero is said once and left, whereas an unreadable total gets one
// reconnect and a second reading before the program ends.
TEST_F(CounterSaleDbTest, ATotalOfZeroIsSaidAndOnlyAnUnreadableTotalAsksForAReconnect)
{
    const qint64 empty = newSale();
    const qint64 charged = newSale();
    // 150 + 20.5 = 170.5, and the table expects the raw value 1705000, so a raw Currency unit is
    // one ten-thousandth.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 150, Impuesto1 = 20.5 WHERE Sys_PK = ?"),
                              {charged}));
    const QString zero = QStringLiteral("No existe un monto a cobrar.");
    const QString second = QStringLiteral("Intento 2: No existe un monto a cobrar, la conexión no es confiable.");
    const QString unstable = QStringLiteral("No se puede estabilizar la conexión (punto 2). La aplicación se cerrará");
    // Missing does nothing to the connection: the sale key 987654 has no row, so the total stays
    // unreadable after the reconnect as well. The value just selects the check of the two debug
    // lines.
    enum Break { Nothing, CloseConnection, Missing };
    const struct
    {
        const char* name;
        qint64 sale;
        Break fault;
        int debugMode;
        bool reconnectWorks;
        std::optional<Currency> total;
        int reconnects;
        int ends;
        QString message;
        ui::Icon icon;
    } cases[] = {
        {"charged", charged, Nothing, 0, true, Currency::fromRaw(1705000), 0, 0, {}, ui::Icon::None},
        {"zero", empty, Nothing, 0, true, std::nullopt, 0, 0, zero, ui::Icon::Critical},
        {"zero, debug 1", empty, Nothing, 1, true, std::nullopt, 0, 0, zero, ui::Icon::Critical},
        {"no key", 0, Nothing, 0, true, std::nullopt, 0, 0,
         QStringLiteral("Error no se ha encontrado la clave de venta."), ui::Icon::Critical},
        {"lost connection", charged, CloseConnection, 0, true, Currency::fromRaw(1705000), 1, 0, {}, ui::Icon::None},
        {"lost, debug 1", charged, CloseConnection, 1, true, std::nullopt, 0, 0, {}, ui::Icon::None},
        {"unreadable twice", 987654, Missing, 0, true, std::nullopt, 1, 1,
         second + QStringLiteral(" La aplicación se cerrará."), ui::Icon::Warning},
        {"reconnect fails", charged, CloseConnection, 0, false, std::nullopt, 1, 1, unstable, ui::Icon::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reconnects = ends = 0;
        mode = c.debugMode;
        reconnectWorks = c.reconnectWorks;
        debugLines.clear();
        if (c.fault == CloseConnection)
            cnn().Close();
        ScriptedMessages messages;
        if (!c.message.isEmpty())
            messages.expectMessage(ui::Answer::Ok, c.message);
        const std::optional<Currency> total = counter->LeerTotal(c.sale);
        EXPECT_EQ(total.has_value(), c.total.has_value());
        // Guards both reads, so that a missing total is reported by the has_value comparison above
        // and not by reading an empty optional.
        if (total && c.total) {
            EXPECT_EQ(total->raw(), c.total->raw());
        }
        EXPECT_EQ(reconnects, c.reconnects);
        EXPECT_EQ(ends, c.ends);
        EXPECT_TRUE(messages.allConsumed());
        if (!c.message.isEmpty() && !messages.messagesSeen().isEmpty()) {
            EXPECT_EQ(messages.messagesSeen().last().icon, c.icon);
        }
        if (c.fault == Missing) {
            EXPECT_EQ(debugLines, (QStringList{QStringLiteral("Intento 1 método cobrar, No existe un monto a cobrar, "
                                                              "la conexión no es confiable."),
                                               second}));
        }
        // The debug case and the failed reconnect leave the connection closed. It is opened again
        // here for the next row and for the fixture's TearDown.
        if (!cnn().isOpen()) {
            ASSERT_TRUE(cnn().Reconnect());
        }
    }
}

TEST_F(CounterSaleDbTest, ACancellationPassesNoRightsAndIsLoggedWithTheCashierOfTheCut)
{
    settings::AppVars vars;
    vars.SetConnection(&cnn());
    // Turns the audit log on. The test then counts its rows, so the setting must be stored before
    // the first cancellation.
    ASSERT_TRUE(vars.Set(QStringLiteral("gvar_regauditrail"), 1));
    const qint64 sale = newSale();
    const QString reference =
        scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale}).toString();

    // Keeps the arguments of one cancellation. The strings are declared before mode and the flags,
    // unlike in the callback's parameters, so the braces in append must follow this order and not
    // the callback's.
    struct Call
    {
        qint64 sale = 0;
        QObject* callBack = nullptr;
        QString method, caption, right1, right2;
        int mode = -1;
        bool transaction = false, choice1 = false, choice2 = false;
    };
    QList<Call> calls;
    // answer and error are captured by reference and changed between calls, so one fake plays the
    // refusal with a cause, the refusal without one and the success.
    bool answer = false;
    QString error;
    QObject screen;
    const tillfront::CounterSale::CancelTicket cancel =
        [&](qint64 key, QObject* callBack, const QString& method, int m, const QString& caption, bool tx, bool c1,
            bool c2, const QString& r1, const QString& r2) {
            calls.append({key, callBack, method, caption, r1, r2, m, tx, c1, c2});
            // Set before returning because CancelarVenta takes the cause of a refusal from here;
            // an empty text means there is nothing left to say.
            world->logic.LastErrDescrip = error;
            if (answer) {
                cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE Sys_PK = ?"), {key});
                cnn().Execute(QStringLiteral("UPDATE Orden SET Status = 4 WHERE IVenta = ?"), {key});
            }
            return answer;
        };
    const auto logged = [&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion")).toLongLong(); };

    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se ha indicado la clave de venta."));
        // Key 0 is turned away before the cancel routine is reached, which is why no call has been
        // recorded yet.
        EXPECT_FALSE(counter->CancelarVenta(0, cancel, &screen));
        EXPECT_TRUE(calls.isEmpty());
        // A refusal with a cause says it; one without a cause was already told.
        error = QStringLiteral("La venta tiene factura, 100% \"timbrada\".");
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Error al cancelar venta La venta tiene factura, 100% \"timbrada\"."));
        EXPECT_FALSE(counter->CancelarVenta(sale, cancel, &screen));
        error.clear();
        EXPECT_FALSE(counter->CancelarVenta(sale, cancel, &screen));
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().first().icon, ui::Icon::Warning);
        EXPECT_EQ(logged(), 0);
    }

    answer = true;
    EXPECT_TRUE(counter->CancelarVenta(sale, cancel, &screen));
    // Two refusals and one success. The attempt with key 0 does not appear, so a count of four
    // would mean that it got through.
    ASSERT_EQ(calls.size(), 3);
    const Call& c = calls.last();
    EXPECT_EQ(c.sale, sale);
    EXPECT_EQ(c.callBack, &screen);
    EXPECT_TRUE(c.method.isEmpty() && c.caption.isEmpty() && c.right1.isEmpty() && c.right2.isEmpty());
    EXPECT_EQ(c.mode, 0);
    EXPECT_TRUE(c.transaction && c.choice1 && c.choice2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}).toInt(), 99);
    EXPECT_EQ(logged(), 1);
    // No WHERE is needed since the count above is 1. The user who logged in is admin, but the note
    // names cashier C01, who belongs to the cut.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM ut_registro_transaccion")).toString(),
              QStringLiteral("Cajero: C01 - Cajero de prueba - Cancelación de la venta con referencia %1.").arg(reference));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Clave FROM ut_registro_transaccion")).toLongLong(), sale);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tipo FROM ut_registro_transaccion")).toInt(), int(auditrail::cMain::Cancelado));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entidad FROM ut_registro_transaccion")).toInt(), int(auditrail::cMain::Ticket));
}

} // namespace

namespace {

// A cashier program killed while it writes an order-first sale, after the
// sale row and before the order: a process of its own, on a connection of
// its own, dies inside the transaction. Neither row survives.
TEST_F(CounterSaleDbTest, AProgramKilledBetweenTheSaleAndItsOrderLeavesNeither)
{
    const qint64 before = sales();
    const auto folios = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos")).toLongLong(); };
    const qint64 foliosBefore = folios();
    const db::ConnectionInfo info = database().info();
    // The block runs in a child process with its own connection, so the one held by the parent is
    // left alone. Code 3 means it could not connect, 5 that the sale was finished without being
    // stopped, and 7, the one that passes, that it died between the two writes.
    EXPECT_EXIT(
        {
            db::Connection own;
            if (!own.Open(info))
                std::_Exit(3);
            SaleWorld w(own);
            int clock = 0;
            // The rules ask the clock first for the sale's date, then for the
            // order's: the second call is the moment between the two.
            w.logic.TlvnBLogic()->Reloj = [&clock] {
                // _Exit runs no destructors, so no rollback is sent from here. Undoing the sale
                // row is left to the database engine when the connection drops.
                if (++clock == 2)
                    std::_Exit(7);
                return QDateTime(QDate(2026, 12, 18), QTime(13, 30));
            };
            OrderLines lines;
            lines.Add(item(Tacos, Cocina, 1, 30));
            w.logic.CrearVentaConComanda(lines, PublicoGeneral, {}, {}, pos::sale::CuentaAbierta, false);
            std::_Exit(5);
        },
        testing::ExitedWithCode(7), "");
    // Read through the parent's connection, which outlived the child. The folio count is compared
    // too, since a number used up by the lost sale would otherwise leave a trace.
    EXPECT_EQ(sales(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Orden")).toLongLong(), 0);
    EXPECT_EQ(folios(), foliosBefore);
}

} // namespace
