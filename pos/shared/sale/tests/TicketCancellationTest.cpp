/*
 * Checks pos::TicketCancellation against a real database, SQLite or MariaDB, by cancelling paid
 * beer tickets whole or returning part of their goods. The fixture builds an AfterSaleWorld on the
 * test connection. Each database test then creates a ticket, runs the cancellation and reads the
 * outcome back with plain SQL from sales, lines, cash movements, stock, credit and log tables.
 * Refusals and forced failures are followed by the same queries, which must find the ticket as it
 * was. Two tests go beyond a single cashier: one races twenty terminals for a ticket, the other
 * starts this test program again as a child and kills it halfway.
 */
#include "pos/shared/sale/TicketCancellation.h"
#include "pos/shared/tests/AfterSaleTestSupport.h"

#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "libs/auditrail/cMain.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QThread>

using namespace sale_tests;

namespace {

// Gives each test its own paid-ticket world on top of the restaurant database, plus short helpers
// that turn a query into one number. Tests compare such numbers before and after a cancellation,
// so a helper must not hide a query that gave no value.
class TicketCancellationDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so control comes back here.
        // Without this check the code below would go on with a database that was not set up.
        if (HasFatalFailure())
            return;
        // The setting is stored before AfterSaleWorld is built, so the world finds it in the
        // database from its first moment.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                                  {QStringLiteral("gvar_regauditrail"), QStringLiteral("True")}));
        after = std::make_unique<AfterSaleWorld>(cnn());
    }

    // Answers -1 when the query gives no value. No count can be -1, so a failed query cannot pass
    // for an expected 0 in checks such as EXPECT_EQ(cashOuts(), 0).
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    // Same rule as number(): -1 stands for no value at all, which differs from a stock of 0.
    double real(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toDouble() : -1;
    }
    // One line of the ticket is three beers at 45, so `lines` = 1 makes a total of 135, 2 makes
    // 270 and 3 makes 405. `cash` is what the payment took in and need not match the total;
    // several tests depend on that gap. `formaPago` is 1 for the cash tests and 2 for the credit
    // ones.
    PaidTicket paidTicket(int formaPago, int lines, double cash, const QString& reference = QStringLiteral("T-900"))
    {
        return after->paidTicket(formaPago, lines, cash, reference);
    }
    // Adds up the beer over its stock rows, whichever warehouse they belong to. COALESCE turns a
    // product without rows into 0, so -1 from real() still means that the query itself gave
    // nothing.
    double beerStock()
    {
        return real(QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM Existencias "
                                   "WHERE FK_Producto_IExistencias = ?"),
                    {Cerveza});
    }
    // Counts money going out. The ticket's own payment is left out because it is not written with
    // Ingreso = 0, so a fresh ticket starts from 0 here.
    qint64 cashOuts() { return number(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE Ingreso = 0")); }
    pos::cAppLogic& logic() { return after->sale.logic; }

    // Held by pointer because the world needs the open connection, which exists only after the
    // base SetUp has run.
    std::unique_ptr<AfterSaleWorld> after;
};

TEST_F(TicketCancellationDbTest, WholeCashTicketReentersStockPaysBackAfterTheCommitAndLogs)
{
    // Two lines of three beers at 45 make 270, paid with 300. The 30 in between lets the test tell
    // a refund of the ticket's total from a refund of the cash received.
    const PaidTicket t = paidTicket(1, 2, 300);
    // Read after the ticket exists, so the sale's own effect on the stock is already in the figure
    // and the difference belongs to the cancellation.
    const double stockBefore = beerStock();
    pos::TicketCancellation cancel(logic());
    ASSERT_TRUE(cancel.CancelWholeTicket(t.key)) << cancel.LastErrDescrip.toStdString();

    // Two lines of three beers come back: 2 x 3 = 6.
    EXPECT_DOUBLE_EQ(beerStock(), stockBefore + 6);
    std::optional<db::Recordset> out = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Notas, Referencia, Efectivo, ICorte, ICategoria FROM MovCaja WHERE Ingreso = 0"));
    ASSERT_TRUE(out && out->hasRow());
    EXPECT_EQ(out->RecordCount(), 1);
    EXPECT_EQ(out->value(QStringLiteral("Notas")).toString(),
              QStringLiteral("Devolución de mercancía del documento:T-900"));
    EXPECT_EQ(out->value(QStringLiteral("Referencia")).toString(), QStringLiteral("T-900"));
    // The ticket's total goes back, not the 300 recorded as received.
    EXPECT_EQ(out->field(QStringLiteral("Efectivo")).asCurrency(), Currency::fromUnits(270));
    // The money leaves through the cut that is open now, so that cut's balance has to account for
    // it.
    EXPECT_EQ(out->value(QStringLiteral("ICorte")).toLongLong(), after->sale.cash.currentCutKey());
    EXPECT_EQ(out->value(QStringLiteral("ICategoria")).toLongLong(), 2);
    ASSERT_EQ(after->cashOutsPrinted.size(), 1u);
    // The printed slip must be for the movement that was saved. A depth of 0 goes with the test's
    // name: no transaction is open any more when the slip is printed, so paper cannot come out for
    // a refund that is later rolled back.
    EXPECT_EQ(after->cashOutsPrinted[0].key, out->value(QStringLiteral("Sys_PK")).toLongLong());
    EXPECT_EQ(after->cashOutsPrinted[0].depth, 0);

    std::optional<db::Recordset> sale = cnn().OpenRecordset(
        QStringLiteral("SELECT StatusAdministrativo, StatusFinanciero, StatusEntrega FROM Venta WHERE Sys_PK = ?"),
        {t.key});
    ASSERT_TRUE(sale && sale->hasRow());
    // 99 is the cancelled state that the other tests look for too; a ticket that was not cancelled
    // stays at 3.
    EXPECT_EQ(sale->value(0).toInt(), 99);
    EXPECT_EQ(sale->value(1).toInt(), 0);
    EXPECT_EQ(sale->value(2).toInt(), 0);
    // Both lines must be closed: nothing left to invoice or to hand over. Documento stays NULL
    // because a whole cancellation points the lines at no other document, whereas the line of a
    // partial return's credit note carries the ticket's key there.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND XFacturar = 0 "
                                    "AND XSalir = 0 AND Status = 0 AND Documento IS NULL"),
                     {t.key}),
              2);

    // One row is expected although the ticket has two lines, since a whole cancellation is logged
    // per ticket. Its Tipo is 4, while a partial return logs Tipo 2 and lists the product.
    std::optional<db::Recordset> log = cnn().OpenRecordset(
        QStringLiteral("SELECT Clave, Entidad, Tipo, Notas FROM ut_registro_transaccion"));
    ASSERT_TRUE(log && log->hasRow());
    EXPECT_EQ(log->RecordCount(), 1);
    EXPECT_EQ(log->value(QStringLiteral("Clave")).toLongLong(), t.key);
    EXPECT_EQ(log->value(QStringLiteral("Entidad")).toInt(), 54);
    EXPECT_EQ(log->value(QStringLiteral("Tipo")).toInt(), 4);
    EXPECT_EQ(log->value(QStringLiteral("Notas")).toString(),
              QStringLiteral("Cajero: C01 - Cajero de prueba - Cancelación del ticket con referencia T-900."));

    // Once cancelled it cannot be cancelled again.
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Imposible cancelar."));
    // The same object is used again on purpose: the refusal has to come from the ticket's saved
    // state, and no second cash-out may appear.
    EXPECT_FALSE(cancel.CancelWholeTicket(t.key));
    EXPECT_EQ(cashOuts(), 1);
}

TEST_F(TicketCancellationDbTest, WholeCreditTicketGetsABonusAndNoCashOut)
{
    // Sold on credit with no cash received, one line of 135. There is no money to hand back, so
    // the customer's account has to be corrected instead.
    const PaidTicket t = paidTicket(2, 1, 0);
    pos::TicketCancellation cancel(logic());
    ASSERT_TRUE(cancel.CancelWholeTicket(t.key)) << cancel.LastErrDescrip.toStdString();
    EXPECT_EQ(cashOuts(), 0);
    EXPECT_TRUE(after->cashOutsPrinted.empty());
    // The bonus is for the full 135 and names both the ticket and the customer. Together with the
    // charge below it settles the debt.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DCxC WHERE TipoDocumento = 5 AND IVenta = ? "
                                    "AND Importe = 135 AND ICliente = 1"),
                     {t.key}),
              1);
    std::optional<db::Recordset> charge =
        cnn().OpenRecordset(QStringLiteral("SELECT Saldo FROM DCxC WHERE TipoDocumento = 6 AND IVenta = ?"), {t.key});
    ASSERT_TRUE(charge && charge->hasRow());
    // The charge written by the sale (TipoDocumento 6) must end with nothing owed, because writing
    // the bonus alone would leave the old balance standing.
    EXPECT_EQ(charge->field(0).asCurrency(), Currency());
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {t.key}), 99);
}

TEST_F(TicketCancellationDbTest, RefusalsChangeNothing)
{
    struct Case
    {
        const char* name;
        double cash;                // cash received
        const char* lineUpdate;     // applied to the first line
        const char* message;
        ui::Icon icon;
    };
    // Each ticket has one line of three beers worth 135. Devolvible = 1 means two are already
    // back, and 0 means all three are. The last case leaves all 3 returnable but took in 134.98,
    // which is 0.02 less than the refund and so just too little.
    const Case cases[] = {
        {"partly returned", 300, "Devolvible = 1",
         "No se puede cancelar el total del ticket poque ya se realizaron devoluciones parciales.\r\n"
         "Intente realizar una cancelación parcial.",
         ui::Icon::None},
        {"all returned", 300, "Devolvible = 0", "Imposible cancelar. El total de la mercacía fue devuelta por el cliente",
         ui::Icon::Warning},
        {"refund above the cash", 134.98, "Devolvible = 3",
         "El monto a devolver es mayor a la entrada en efectivo de la venta.", ui::Icon::Warning},
    };
    logic().Settings.gMoneyDecimals = 2; // as the log-in reads it
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reference for each round, T-1 to T-3, keeps the tickets of the table apart.
        const PaidTicket t = paidTicket(1, 1, c.cash, QStringLiteral("T-%1").arg(++n));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE DVenta SET %1 WHERE FK_Venta_Detalle = ?")
                                      .arg(QLatin1String(c.lineUpdate)),
                                  {t.key}));
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        pos::TicketCancellation cancel(logic());
        EXPECT_FALSE(cancel.CancelWholeTicket(t.key));
        // Exactly one message per refusal, checked with ASSERT because the next lines read element
        // 0.
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        // The whole text is compared here, since expectMessage also accepts a part of the message,
        // as the test with the refused credit notes shows.
        EXPECT_EQ(messages.messagesSeen()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.messagesSeen()[0].icon, c.icon);
        // Still 3, the state of a paid ticket: the refusal must come without a write that stays
        // behind.
        EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {t.key}), 3);
    }
    EXPECT_EQ(cashOuts(), 0);
    // Within the tolerance the refund goes through.
    const PaidTicket close = paidTicket(1, 1, 134.99, QStringLiteral("T-99"));
    pos::TicketCancellation cancel(logic());
    EXPECT_TRUE(cancel.CancelWholeTicket(close.key)) << cancel.LastErrDescrip.toStdString();
}

TEST_F(TicketCancellationDbTest, AFailureAfterTheCashOutLeavesNothingBehind)
{
    const PaidTicket t = paidTicket(1, 2, 300);
    const double stockBefore = beerStock();
    // Taking the inventory away makes the step that puts goods back fail. The cash-out has been
    // written by then, so the checks below show whether the rollback reaches back over it.
    logic().afterSaleSetup.inventory = nullptr;
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al realizar entradas."));
    pos::TicketCancellation cancel(logic());
    EXPECT_FALSE(cancel.CancelWholeTicket(t.key));
    EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(cashOuts(), 0);
    // No slip may be printed for a cash-out that was rolled back; the printer cannot undo it as
    // the database can.
    EXPECT_TRUE(after->cashOutsPrinted.empty());
    EXPECT_DOUBLE_EQ(beerStock(), stockBefore);
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {t.key}), 3);
    // Both lines must still have the Status of 2 they had when sold, where a finished cancellation
    // leaves 0.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Status = 2"), {t.key}),
              2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion")), 0);
}

TEST_F(TicketCancellationDbTest, TwentyCashiersCancellingOneTicketLeaveOneCashOut)
{
    const PaidTicket t = paidTicket(1, 1, 200);
    QList<bool> results;
    QStringList told;
    // Protects `results`, `told` and `printedSlips`, which the terminals share while they run at
    // the same time.
    QMutex guard;
    int printedSlips = 0;
    // Each terminal gets its own connection, and its own world and cancellation object on top of
    // it, so the database is the one place where the twenty can find out about each other. A check
    // of the status made without locking the ticket could let several of them through.
    const QStringList failures = database().raceTerminals(20, [&](db::Connection& terminal, int) {
        AfterSaleWorld mine(terminal);
        pos::TicketCancellation cancel(mine.sale.logic);
        // Collects the texts that the cashiers are told; they are printed if the number of
        // successes is wrong.
        cancel.notify = [&](const QString& text, ui::Icon) {
            QMutexLocker lock(&guard);
            told << text;
        };
        const bool ok = cancel.CancelWholeTicket(t.key);
        // Taken only once CancelWholeTicket has returned. The notify callback locks the same mutex
        // during that call and QMutex is not recursive, so holding it across the call could block
        // a terminal on itself.
        QMutexLocker lock(&guard);
        results << ok;
        printedSlips += int(mine.cashOutsPrinted.size());
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // One winner and nineteen refusals. The cash-outs, slips and log rows below must agree with
    // it, because a losing terminal could answer false and still have left something behind.
    EXPECT_EQ(results.count(true), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cashOuts(), 1);
    EXPECT_EQ(printedSlips, 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion")), 1);
}

// Run by the test below in a program of its own: the cashier's program that
// is killed while it cancels. Skipped unless that test started it.
TEST(KilledCancellationHelper, CancelsTheTicketItIsGiven)
{
    // The variable's presence is the signal that the parent test started this process. In a normal
    // run it is empty and the helper is skipped. The remaining variables describe the parent's
    // database, which this process opens itself instead of creating one of its own.
    const QByteArray ticket = qgetenv("SUITE_KILLED_TICKET");
    if (ticket.isEmpty())
        GTEST_SKIP() << "only run by AProgramKilledDuringACancellationLeavesTheTicketWhole";
    db::ConnectionInfo info;
    info.engine = qgetenv("SUITE_KILLED_ENGINE") == "mariadb" ? db::Engine::MariaDB : db::Engine::SQLite;
    info.file = qEnvironmentVariable("SUITE_KILLED_FILE");
    info.host = qEnvironmentVariable("SUITE_KILLED_HOST");
    info.port = qEnvironmentVariableIntValue("SUITE_KILLED_PORT");
    info.database = qEnvironmentVariable("SUITE_KILLED_DATABASE");
    info.user = qEnvironmentVariable("SUITE_KILLED_USER");
    info.password = qEnvironmentVariable("SUITE_KILLED_PASSWORD");
    db::Connection cnn;
    ASSERT_TRUE(cnn.Open(info)) << cnn.lastErrorText().toStdString();
    AfterSaleWorld world(cnn);
    pos::TicketCancellation cancel(world.sale.logic);
    // Messages are dropped, as there is no script in this process to answer them.
    cancel.notify = [](const QString&, ui::Icon) {};
    // Ready; it starts when told, once the other terminal holds its row.
    std::printf("listo\n");
    // Standard output is a pipe here and so is buffered. Without the flush the parent would wait
    // for the word until its time ran out.
    std::fflush(stdout);
    char go[8] = {};
    // Blocks until the parent writes its line. If the parent goes away first, the end of input
    // gives null and the helper leaves without touching the ticket.
    if (!std::fgets(go, sizeof go, stdin))
        return;
    cancel.CancelWholeTicket(ticket.toLongLong());
}

// A cashier's program killed in the middle of a cancellation (here while it
// waits for a stock row another terminal holds, after its first writes)
// leaves the ticket as it was: no status, no cash-out, no stock.
TEST_F(TicketCancellationDbTest, AProgramKilledDuringACancellationLeavesTheTicketWhole)
{
    const PaidTicket t = paidTicket(1, 2, 300);
    const double stockBefore = beerStock();
    // Plays the other terminal. It needs a connection of its own, because a lock taken on the
    // fixture's connection would belong to the session that does the checks.
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other);
    const db::ConnectionInfo info = database().info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SUITE_KILLED_TICKET"), QString::number(t.key));
    env.insert(QStringLiteral("SUITE_KILLED_ENGINE"),
               info.engine == db::Engine::MariaDB ? QStringLiteral("mariadb") : QStringLiteral("sqlite"));
    env.insert(QStringLiteral("SUITE_KILLED_FILE"), info.file);
    env.insert(QStringLiteral("SUITE_KILLED_HOST"), info.host);
    env.insert(QStringLiteral("SUITE_KILLED_PORT"), QString::number(info.port));
    env.insert(QStringLiteral("SUITE_KILLED_DATABASE"), info.database);
    env.insert(QStringLiteral("SUITE_KILLED_USER"), info.user);
    env.insert(QStringLiteral("SUITE_KILLED_PASSWORD"), info.password);
    QProcess child;
    child.setProcessEnvironment(env);
    // Starts this same test program with a filter that selects the helper alone, so the child does
    // not run this test again and start children of its own.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KilledCancellationHelper.*")});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Reads the child's output in slices of up to 200 ms until the ready word shows up, for at
    // most 20 seconds. Opening the database and building the world happen before that word, so
    // their duration does not disturb the timing further down.
    while (!child.readAllStandardOutput().contains("listo") && waited.elapsed() < 20000)
        child.waitForReadyRead(200);
    ASSERT_LT(waited.elapsed(), 20000) << "the cashier's program never started its cancellation";
    ASSERT_EQ(other->BeginTrans(), 1);
    // Writes the stock back unchanged, purely for the lock: MariaDB holds the beer's stock rows,
    // and SQLite holds the whole database for writing. It must be in place before the child is
    // told to go, or the child could finish before it meets the lock.
    ASSERT_TRUE(other->Execute(QStringLiteral("UPDATE Existencias SET Existencia = Existencia "
                                              "WHERE FK_Producto_IExistencias = ?"),
                               {Cerveza}));
    child.write("go\n");
    child.waitForBytesWritten(1000);
    if (info.engine == db::Engine::MariaDB) {
        // It has taken the ticket (its row is locked) and goes on to its
        // cash-out and the stock row, where it waits.
        std::unique_ptr<db::Connection> probe = database().openAnother();
        // A short lock wait lets the probe give up quickly on a taken row and report it, rather
        // than queue behind the child.
        ASSERT_TRUE(probe && probe->setLockTimeout(1));
        waited.restart();
        bool taken = false;
        while (!taken && waited.elapsed() < 20000) {
            ASSERT_EQ(probe->BeginTrans(), 1);
            // A query that fails means that the row is locked, so the child has taken the ticket.
            // While it succeeds, the probe itself holds the row, which is why the transaction is
            // rolled back in every round: kept open, it would stop the child from ever taking the
            // ticket.
            taken = !probe->OpenRecordset(QStringLiteral("SELECT Sys_PK FROM Venta WHERE Sys_PK = ? FOR UPDATE"),
                                          {t.key});
            probe->RollbackTrans();
        }
        EXPECT_TRUE(taken) << "the cancellation never took the ticket";
        // Serves as a pause, not as a wait for the end: the child cannot finish while the stock is
        // held. The half second lets it get from the ticket to the stock row.
        child.waitForFinished(500);
    } else {
        // The database is locked: it waits for its first write.
        child.waitForFinished(300);
    }
    // The process ends at once, with no destructor or rollback of its own. Whatever it had written
    // in the open transaction must be undone by the database.
    child.kill();
    // The child has to be gone before the lock is released on the next line. The other way round
    // it could get the stock row, go on and commit.
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_TRUE(other->RollbackTrans());
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {t.key}), 3);
    EXPECT_EQ(cashOuts(), 0);
    EXPECT_DOUBLE_EQ(beerStock(), stockBefore);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Status = 2"), {t.key}),
              2);
    // And the ticket can still be cancelled.
    pos::TicketCancellation cancel(logic());
    // A new cancellation must succeed, which also shows that the dead program's locks on the
    // ticket were given up.
    EXPECT_TRUE(cancel.CancelWholeTicket(t.key)) << cancel.LastErrDescrip.toStdString();
}

// Returns 1 of the 3 beers of the first line of the ticket.
QList<pos::TicketCancellation::ReturnLine> returnOne(pos::TicketCancellation& cancel, qint64 ticket, double quantity = 1)
{
    // Checked with EXPECT because gtest's ASSERT needs a function that returns void. The empty
    // list returned below then makes the caller's own check fail.
    std::optional<QList<pos::TicketCancellation::ReturnLine>> lines = cancel.ReturnableLines(ticket);
    EXPECT_TRUE(lines && !lines->isEmpty());
    if (!lines || lines->isEmpty())
        return {};
    (*lines)[0].quantity = quantity;
    // The other lines keep the quantity that ReturnableLines gave them, which returns nothing: the
    // test below finds one line on the credit note and the second line still with its 3 beers.
    return *lines;
}

TEST_F(TicketCancellationDbTest, ReturningOneOfThreeWritesACreditNoteRefundsAndLogs)
{
    const PaidTicket t = paidTicket(1, 2, 300);
    const double stockBefore = beerStock();
    pos::TicketCancellation cancel(logic());
    // A partial return writes a credit note, and its folio is taken from this series. The callback
    // must be set before CancelTicketPartially; the test of the series refusals shows what happens
    // with a key of 0.
    cancel.returnSeriesKey = [] { return 2; };
    ASSERT_TRUE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key))) << cancel.LastErrDescrip.toStdString();

    // The join with the folio shows which series the note was numbered from. Documento 5 is the
    // credit note, and AplicadoA leads back to the ticket it corrects.
    std::optional<db::Recordset> note = cnn().OpenRecordset(
        QStringLiteral("SELECT v.Sys_PK, v.Referencia, v.AplicadoA, v.IMovCaja, v.ICorte, v.Subtotal, f.Block "
                       "FROM Venta v INNER JOIN FoliosDocumentos f ON f.Sys_PK = v.IFolio WHERE v.Documento = 5"));
    ASSERT_TRUE(note && note->hasRow());
    EXPECT_EQ(note->RecordCount(), 1);
    const qint64 noteKey = note->value(QStringLiteral("Sys_PK")).toLongLong();
    EXPECT_EQ(note->value(QStringLiteral("Block")).toLongLong(), 2);
    EXPECT_TRUE(note->value(QStringLiteral("Referencia")).toString().startsWith(QStringLiteral("D-")));
    EXPECT_EQ(note->value(QStringLiteral("AplicadoA")).toLongLong(), t.key);
    // One beer of 45, out of a ticket of 270.
    EXPECT_EQ(note->field(QStringLiteral("Subtotal")).asCurrency(), Currency::fromUnits(45));
    std::optional<db::Recordset> out = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, ICorte, Efectivo, Notas FROM MovCaja WHERE Ingreso = 0"));
    ASSERT_TRUE(out && out->hasRow());
    // Note and cash-out must point at the same movement and the same cut, so that the refund can
    // be traced from either side.
    EXPECT_EQ(note->value(QStringLiteral("IMovCaja")).toLongLong(), out->value(QStringLiteral("Sys_PK")).toLongLong());
    EXPECT_EQ(note->value(QStringLiteral("ICorte")).toLongLong(), out->value(QStringLiteral("ICorte")).toLongLong());
    EXPECT_EQ(out->field(QStringLiteral("Efectivo")).asCurrency(), Currency::fromUnits(45));
    EXPECT_TRUE(out->value(QStringLiteral("Notas")).toString().startsWith(
        QStringLiteral("Devoloción de mercancía por documento:T-900, movimiento:")));
    ASSERT_EQ(after->cashOutsPrinted.size(), 1u);
    EXPECT_EQ(after->cashOutsPrinted[0].depth, 0);

    std::optional<db::Recordset> line = cnn().OpenRecordset(
        QStringLiteral("SELECT Cantidad, Documento, XSalir FROM DVenta WHERE FK_Venta_Detalle = ?"), {noteKey});
    ASSERT_TRUE(line && line->hasRow());
    EXPECT_EQ(line->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(line->value(QStringLiteral("Cantidad")).toDouble(), 1);
    // The note's line refers to the ticket by Documento, the field that a whole cancellation
    // leaves NULL on the ticket's own lines.
    EXPECT_EQ(line->value(QStringLiteral("Documento")).toLongLong(), t.key);
    EXPECT_DOUBLE_EQ(beerStock(), stockBefore + 1);

    // The ticket's note was "n". The return puts its mark $DP$ in front and keeps the old text
    // behind it.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {t.key})->toString(),
              QStringLiteral("$DP$n"));
    std::optional<db::Recordset> sold = cnn().OpenRecordset(
        QStringLiteral("SELECT Devolvible, COALESCE(Notas, '') FROM DVenta WHERE FK_Venta_Detalle = ? ORDER BY Sys_PK"),
        {t.key});
    ASSERT_TRUE(sold && sold->hasRow());
    // Three were returnable and one came back, which leaves 2. The line is marked as well, while
    // the untouched second line keeps its 3 and has no mark.
    EXPECT_DOUBLE_EQ(sold->value(0).toDouble(), 2);
    EXPECT_EQ(sold->value(1).toString(), QStringLiteral("$DP$"));
    sold->MoveNext();
    EXPECT_DOUBLE_EQ(sold->value(0).toDouble(), 3);
    EXPECT_EQ(sold->value(1).toString(), QString());

    std::optional<db::Recordset> log = cnn().OpenRecordset(
        QStringLiteral("SELECT Entidad, Tipo, Notas FROM ut_registro_transaccion"));
    ASSERT_TRUE(log && log->hasRow());
    EXPECT_EQ(log->value(QStringLiteral("Entidad")).toInt(), 54);
    EXPECT_EQ(log->value(QStringLiteral("Tipo")).toInt(), 2);
    EXPECT_EQ(log->value(QStringLiteral("Notas")).toString(),
              QStringLiteral("Cajero: C01 - Cajero de prueba - Ticket: T-900 - Devolución del producto CERVEZA - "
                             "Cerveza ( 1 pza) | "));

    // A second return marks the ticket again; the whole cancellation is
    // refused from now on.
    ASSERT_TRUE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key, 2)));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {t.key})->toString(),
              QStringLiteral("$DP$$DP$n"));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("devoluciones parciales"));
    EXPECT_FALSE(cancel.CancelWholeTicket(t.key));
    // The first line has nothing left to return.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede devolver una cantidad mayor a la vendida."));
    // The used-up line is still listed first by ReturnableLines. Were it dropped, this quantity
    // would land on the second line, which has 3 left, and the return would go through.
    EXPECT_FALSE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key, 1)));
}

// A ticket charged in cash as the sale writes it: each line with its price
// and tax amounts for the whole line, the ticket's totals as charged.
struct ChargedLine
{
    // Units sold. `precio` is for one unit but the two taxes are for the whole line, so returning
    // part of a line means dividing a tax amount that may not split into whole cents.
    double cantidad;
    const char* precio;
    const char* impuesto1;
    const char* impuesto2;
};

// Parses the decimal text straight into Currency, so the tables do not pass through binary
// fractions. A text that does not parse becomes -999, which matches none of the expected amounts
// and so makes the comparison fail instead of passing unnoticed.
Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value_or(Currency::fromUnits(-999));
}

TEST_F(TicketCancellationDbTest, ReturnsInPartsGiveBackWhatWasChargedToTheCent)
{
    // Each step returns quantities of the ticket's lines (line, quantity)
    // and gives back `refund`.
    struct Step
    {
        // Pairs of line index and quantity, with the index counted from 0 in the order of the
        // case's lines.
        QList<QPair<int, double>> returned;
        const char* refund;
    };
    // The last return takes the cents left over by rounding. Three units at 33.33 with 16.00 tax
    // make 115.99: one unit is 33.33 + 5.33 = 38.66, twice, and the third gives 115.99 - 77.32 =
    // 38.67. In the seven-unit case three units are 2.97 + 0.48 = 3.45, twice, leaving 8.04 - 6.90
    // = 1.14.
    struct Case
    {
        const char* name;
        QList<ChargedLine> lines;
        const char* subtotal;
        const char* impuesto1;
        const char* impuesto2;
        const char* charged;
        QList<Step> steps;
    } cases[] = {
        {"one unit", {{1, "33.33", "5.33", "0"}}, "33.33", "5.33", "0", "38.66", {{{{0, 1}}, "38.66"}}},
        {"three units one at a time", {{3, "33.33", "16.00", "0"}}, "99.99", "16.00", "0", "115.99",
         {{{{0, 1}}, "38.66"}, {{{0, 1}}, "38.66"}, {{{0, 1}}, "38.67"}}},
        {"two then one", {{3, "33.33", "16.00", "0"}}, "99.99", "16.00", "0", "115.99",
         {{{{0, 2}}, "77.33"}, {{{0, 1}}, "38.66"}}},
        {"odd cents in seven units", {{7, "0.99", "1.11", "0"}}, "6.93", "1.11", "0", "8.04",
         {{{{0, 3}}, "3.45"}, {{{0, 3}}, "3.45"}, {{{0, 1}}, "1.14"}}},
        {"a price of four decimals", {{3, "33.3333", "16.00", "0"}}, "100.00", "16.00", "0", "116.00",
         {{{{0, 1}}, "38.66"}, {{{0, 1}}, "38.66"}, {{{0, 1}}, "38.68"}}},
        {"two tax rates across three notes",
         {{3, "33.33", "16.00", "0"}, {3, "12.45", "2.99", "1.12"}}, "137.34", "18.99", "1.12", "157.45",
         {{{{0, 1}, {1, 2}}, "66.30"}, {{{0, 1}}, "38.66"}, {{{0, 1}, {1, 1}}, "52.49"}}},
    };
    logic().Settings.gMoneyDecimals = 2; // as the log-in reads it
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString reference = QStringLiteral("T-%1").arg(++n);
        // The payment goes in through the cash rules first, because the ticket inserted below
        // needs the key of the movement and the cut it belongs to.
        cashrules::Movement in;
        in.reference = reference;
        in.concepto = QStringLiteral("Venta");
        in.currency = Pesos;
        in.amount = money(c.charged);
        in.category = 1;
        std::unique_ptr<entities::MovCaja> movement = after->sale.cash.Ingreso(after->sale.cash.CorteActual(), in);
        ASSERT_TRUE(movement) << after->sale.cash.LastErrDescrip.toStdString();
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, Referencia, ICliente, ICConsumo, IDivisa, "
                           "TipoCambio, ICorte, ICaja, IMovCaja, Subtotal, Descuento1, Descuento2, Impuesto1, "
                           "Impuesto2, StatusAdministrativo, StatusFinanciero, StatusFacturacion, StatusEntrega, "
                           "FormaPago) VALUES (?, 6, ?, ?, ?, 1, 1, 1, ?, 1, ?, ?, 0, 0, ?, ?, 3, 2, 1, 3, 1)"),
            {rulecore::eGUID().GetGUID(), QDateTime(QDate(2026, 12, 18), QTime(0, 0)), reference, PublicoGeneral,
             after->sale.cash.currentCutKey(), movement->keyValue(), QVariant::fromValue(money(c.subtotal)),
             QVariant::fromValue(money(c.impuesto1)), QVariant::fromValue(money(c.impuesto2))}))
            << cnn().lastErrorText().toStdString();
        // Read before the lines are inserted, since each further insert replaces the connection's
        // last key.
        const qint64 ticket = cnn().lastInsertId();
        for (const ChargedLine& l : c.lines) {
            // XSalir is 0, so the goods have already left the stock, while XFacturar gets the full
            // quantity, the last value in the list.
            ASSERT_TRUE(cnn().Execute(
                QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, "
                               "Descuento1, Descuento2, Impuesto1, Impuesto2, Factor, Unidad, IAlmacen, XSalir, "
                               "XFacturar, Status, ICConsumo) VALUES (?, ?, ?, ?, ?, 0, 0, ?, ?, 1, 'pza', 1, 0, ?, 2, 1)"),
                {rulecore::eGUID().GetGUID(), ticket, Cerveza, l.cantidad, QVariant::fromValue(money(l.precio)),
                 QVariant::fromValue(money(l.impuesto1)), QVariant::fromValue(money(l.impuesto2)), l.cantidad}));
        }
        pos::TicketCancellation cancel(logic());
        cancel.returnSeriesKey = [] { return 2; };
        // Running sum of the refunds over the steps of one case, compared with the amount charged
        // once the last step is done.
        Currency refunded;
        for (const Step& step : c.steps) {
            // Asked again for each step, because the step before it changed what can still be
            // returned.
            std::optional<QList<pos::TicketCancellation::ReturnLine>> lines = cancel.ReturnableLines(ticket);
            ASSERT_TRUE(lines && lines->size() == c.lines.size());
            for (const QPair<int, double>& r : step.returned)
                (*lines)[r.first].quantity = r.second;
            // Highest movement key before the return. The query below takes movements above it,
            // which picks out this step's credit note from the earlier ones of the same ticket.
            const qint64 lastOut = number(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM MovCaja"));
            ASSERT_TRUE(cancel.CancelTicketPartially(ticket, *lines)) << cancel.LastErrDescrip.toStdString();
            std::optional<db::Recordset> note = cnn().OpenRecordset(
                QStringLiteral("SELECT v.Subtotal, v.Descuento1, v.Descuento2, v.Impuesto1, v.Impuesto2, v.Impuesto3, "
                               "v.Impuesto4, m.Efectivo FROM Venta v INNER JOIN MovCaja m ON m.Sys_PK = v.IMovCaja "
                               "WHERE v.Documento = 5 AND v.AplicadoA = ? AND m.Sys_PK > ?"),
                {ticket, lastOut});
            ASSERT_TRUE(note && note->hasRow());
            const Currency paidOut = note->field(QStringLiteral("Efectivo")).asCurrency();
            EXPECT_EQ(paidOut, money(step.refund)) << paidOut.toDouble();
            // The credit note holds what the drawer paid out.
            Currency amount = note->field(QStringLiteral("Subtotal")).asCurrency()
                - note->field(QStringLiteral("Descuento1")).asCurrency()
                - note->field(QStringLiteral("Descuento2")).asCurrency();
            for (const char* tax : {"Impuesto1", "Impuesto2", "Impuesto3", "Impuesto4"})
                amount += note->field(QLatin1String(tax)).asCurrency();
            // Subtotal less discounts plus the four taxes must give the cash paid. Each part is
            // rounded to cents by itself, so this would show a note whose parts no longer add up
            // to the refund.
            EXPECT_EQ(amount, paidOut);
            refunded += paidOut;
        }
        // Whatever way the units were split over the steps, the customer gets back the exact
        // amount charged, 157.45 for the case with two tax rates: 66.30 + 38.66 + 52.49.
        EXPECT_EQ(refunded, money(c.charged)) << refunded.toDouble();
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Devolvible > 0"),
                         {ticket}),
                  0);
        // Each credit-note line names the ticket's line it returns.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta d INNER JOIN Venta v ON v.Sys_PK = "
                                        "d.FK_Venta_Detalle INNER JOIN DVenta s ON s.Sys_PK = d.IDVenta "
                                        "WHERE v.AplicadoA = ? AND s.FK_Venta_Detalle = ?"),
                         {ticket, ticket}),
                  [&c] {
                      // Expected number of credit-note lines: the sum of the lines returned over
                      // the steps, for example 2 + 1 + 2 = 5 in the case with two tax rates. A
                      // note line that did not name its sold line would drop out of the join and
                      // lower the count.
                      qint64 count = 0;
                      for (const Step& s : c.steps)
                          count += s.returned.size();
                      return count;
                  }());
    }
}

TEST_F(TicketCancellationDbTest, ReturnsSeriesRefusalsSaveNothing)
{
    // Series 4 belongs to credit notes and is active, so its fiscal flag is what remains to refuse
    // it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO BlockDocumentos (Sys_PK, Serie, Descripcion, Documento, "
                                             "Activo, fiscal) VALUES (4, 'DF', 'Fiscal', 5, 1, 1)")));
    struct Case
    {
        qint64 series;
        const char* message;
    };
    // The three refusals follow the order in which a key can fail: 0 is no configuration, 3 has no
    // series behind it, 4 exists but is fiscal.
    const Case cases[] = {
        {0, "No se puede continuar porque aún no se ha configurado la serie para devoluciones. Revise los valores de "
            "configuración del punto de venta."},
        {3, "No se pudo cargar la serie para devoluciones. Revise los valores de configuración del punto de venta."},
        {4, "La serie para devoluciones no puede ser fiscal. Cambie la serie en la configuración del punto de venta."},
    };
    const PaidTicket t = paidTicket(1, 1, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        // A second message follows the first: the reason comes as a warning, then the folio that
        // could not be created is told as information. The indexes checked below rely on that
        // order.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo crear el folio"));
        pos::TicketCancellation cancel(logic());
        const qint64 series = c.series;
        cancel.returnSeriesKey = [series] { return series; };
        EXPECT_FALSE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key)));
        EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Warning);
        EXPECT_EQ(messages.messagesSeen()[1].icon, ui::Icon::Information);
    }
    // One ticket serves the three rounds, so these counts also show that no refused round left
    // anything for the next one.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos WHERE Block = 2")), 0);
    EXPECT_EQ(cashOuts(), 0);
}

TEST_F(TicketCancellationDbTest, ACreditNoteThatCannotBeSavedSaysSoAndLeavesNothing)
{
    // The database refuses every credit note.
    const bool mariaDb = testing_support::TestDatabase::useMariaDb();
    // The trigger makes the insert itself fail inside the database, which no check made beforehand
    // could foresee. MariaDB and SQLite need different statements to raise the error, but both
    // give the text 'sin notas'.
    ASSERT_TRUE(cnn().Execute(
        mariaDb ? QStringLiteral("CREATE TRIGGER sin_notas BEFORE INSERT ON Venta FOR EACH ROW BEGIN "
                                 "IF NEW.Documento = 5 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin notas'; "
                                 "END IF; END")
                : QStringLiteral("CREATE TRIGGER sin_notas BEFORE INSERT ON Venta WHEN NEW.Documento = 5 "
                                 "BEGIN SELECT RAISE(ABORT, 'sin notas'); END")))
        << cnn().lastErrorText().toStdString();
    // The trigger is already in place here; it lets the ticket in because it stops rows with
    // Documento 5 alone.
    const PaidTicket t = paidTicket(1, 3, 300);
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al guardar nota de crédito. "));
    pos::TicketCancellation cancel(logic());
    cancel.returnSeriesKey = [] { return 2; };
    EXPECT_FALSE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key)));
    ASSERT_FALSE(messages.messagesSeen().isEmpty());
    // The database's own text has to reach the cashier's message, so that the cause can be found
    // afterwards.
    EXPECT_TRUE(messages.messagesSeen()[0].text.contains(QStringLiteral("sin notas")))
        << messages.messagesSeen()[0].text.toStdString();
    EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5")), 0);
    // The marks on the sold lines belong to the same transaction as the note. If one stayed, the
    // ticket would look partly returned although nothing was given back.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Notas LIKE '%$DP$%'"),
                     {t.key}),
              0);
    EXPECT_EQ(cashOuts(), 0);
    // Removed so that it cannot refuse credit notes written later to this database.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DROP TRIGGER sin_notas")));
}

TEST_F(TicketCancellationDbTest, GoodsWithNoWarehouseToGoBackToRefuseAReturnAndLeaveNothing)
{
    // 405 is the exact total of three lines. With less cash the whole cancellation at the end
    // could be refused for the amount and would not get as far as the warehouse.
    const PaidTicket t = paidTicket(1, 3, 405);
    // The beers left the stock of a consumption centre that has no
    // warehouse any longer.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE DVenta SET IAlmacen = NULL, XSalir = 0 WHERE FK_Venta_Detalle = ?"),
                              {t.key}));
    // The lines name no warehouse since the update above, and now the consumption centre has none
    // to offer in its place. XSalir = 0 matters too: goods that had not left the stock would need
    // no warehouse to return to.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE CConsumo SET IAlmacen = NULL")));
    const double stockBefore = beerStock();
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al cancelar ticket. El producto Cerveza no tiene almacén al cual regresar."));
    pos::TicketCancellation cancel(logic());
    cancel.returnSeriesKey = [] { return 2; };
    EXPECT_FALSE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key)));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND Notas LIKE '%$DP$%'"),
                     {t.key}),
              0);
    EXPECT_EQ(cashOuts(), 0);
    EXPECT_DOUBLE_EQ(beerStock(), stockBefore);

    // Cancelled whole, the same.
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al cancelar ticket. El producto Cerveza no tiene almacén al cual regresar."));
    // The whole cancellation must stop for the same reason as the return, with the ticket still at
    // 3 and no cash-out left.
    EXPECT_FALSE(cancel.CancelWholeTicket(t.key));
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {t.key}), 3);
    EXPECT_EQ(cashOuts(), 0);
}

TEST_F(TicketCancellationDbTest, GoodsStillWaitingToLeaveAreNotReenteredAndLotsMustBeGiven)
{
    const PaidTicket t = paidTicket(1, 1, 300);
    // Two of the three beers never left the stock.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE DVenta SET XSalir = 2 WHERE FK_Venta_Detalle = ?"), {t.key}));
    const double stockBefore = beerStock();
    pos::TicketCancellation cancel(logic());
    cancel.returnSeriesKey = [] { return 2; };
    // Two beers are returned and two were still waiting to leave, so the return uses those up
    // first: XSalir of the sold line goes from 2 to 0 and the stock does not move.
    ASSERT_TRUE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key, 2)));
    EXPECT_DOUBLE_EQ(beerStock(), stockBefore);
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT XSalir FROM DVenta d INNER JOIN Venta v ON v.Sys_PK = "
                                                 "d.FK_Venta_Detalle WHERE v.Documento = 5"))
                         ->toDouble(),
                     -1);
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT XSalir FROM DVenta WHERE FK_Venta_Detalle = ?"), {t.key})
                         ->toDouble(),
                     0);

    // A product kept by lots: without its lot nothing is saved.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Lote (IProducto, IAlmacen, Numero, Existencia) "
                                             "VALUES (?, 1, 'L-1', 0)"),
                              {Cerveza}));
    // The first return has already written a note, so the refusal is compared with this count and
    // not with 0.
    const qint64 notes = number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se han especificado lotes o números de serie"));
        // No askLotOrSerial callback is set yet, so there is nobody to name the lot and the return
        // is refused.
        EXPECT_FALSE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key, 1)));
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5")), notes);
    QStringList asked;
    cancel.askLotOrSerial = [&](qint64 product, const QString&, double quantity, bool serial) -> std::optional<QString> {
        // Records what the callback was asked. "21 1 0" below reads as product 21, quantity 1 and
        // serial false, so a lot is wanted and not a serial number. Being a list of one, it also
        // shows that the question came once.
        asked << QStringLiteral("%1 %2 %3").arg(product).arg(quantity).arg(serial);
        return QStringLiteral("L-1");
    };
    ASSERT_TRUE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key, 1)));
    EXPECT_EQ(asked, QStringList{QStringLiteral("21 1 0")});
    // The third beer had left the stock, so this time it really comes back: 1 in the lot and 1 in
    // the warehouse stock.
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT Existencia FROM Lote WHERE Numero = 'L-1'"))->toDouble(), 1);
    EXPECT_DOUBLE_EQ(beerStock(), stockBefore + 1);
}

TEST_F(TicketCancellationDbTest, ARefundAboveTheCashReceivedCancelsTheWholeReturn)
{
    // Only 30 was received, less than the 45 of a single beer.
    const PaidTicket t = paidTicket(1, 1, 30);
    pos::TicketCancellation cancel(logic());
    cancel.returnSeriesKey = [] { return 2; };
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El monto a devolver es mayor a la entrada en efectivo de la venta."));
    EXPECT_FALSE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key, 1)));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5")), 0);
    // The folio taken for the note must go back as well, otherwise the series would have a number
    // without a document. The ticket's note is plain "n" again, without the $DP$ mark.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos WHERE Block = 2")), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {t.key})->toString(),
              QStringLiteral("n"));
}

TEST_F(TicketCancellationDbTest, ACreditTicketReturnGetsACreditBonus)
{
    // One beer of a credit ticket: 45 is taken off the customer's debt by a bonus tied to the
    // ticket, and no cash moves.
    const PaidTicket t = paidTicket(2, 1, 0);
    pos::TicketCancellation cancel(logic());
    cancel.returnSeriesKey = [] { return 2; };
    ASSERT_TRUE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key, 1)));
    EXPECT_EQ(cashOuts(), 0);
    std::optional<db::Recordset> bonus = cnn().OpenRecordset(
        QStringLiteral("SELECT Importe, Concepto FROM DCxC WHERE TipoDocumento = 5 AND IVenta = ?"), {t.key});
    ASSERT_TRUE(bonus && bonus->hasRow());
    EXPECT_EQ(bonus->field(QStringLiteral("Importe")).asCurrency(), Currency::fromUnits(45));
    EXPECT_EQ(bonus->value(QStringLiteral("Concepto")).toString(),
              QStringLiteral("Por cancelación parcial de ticket:T-900"));
}

} // namespace

namespace {

// The refunds the cancellation wrote, by form: one row per movement.
QStringList refundsByForm(db::Connection& cnn)
{
    QStringList rows;
    // The columns are read by position and joined in this order, so "0.00/25.00/0.00/0.00/0.00" is
    // 25 on cards. Sorting by key keeps the order in which the movements were written. A query
    // that fails gives an empty list, which no caller expects.
    std::optional<db::Recordset> out = cnn.OpenRecordset(
        QStringLiteral("SELECT Efectivo, Tarjetas, Vales, Cheques, Depositos FROM MovCaja WHERE Ingreso = 0 "
                       "ORDER BY Sys_PK"));
    for (; out && !out->eof(); out->MoveNext()) {
        QStringList amounts;
        for (int i = 0; i < 5; ++i)
            amounts << out->field(i).asCurrency().toString(2);
        rows << amounts.join(QLatin1Char('/'));
    }
    return rows;
}

} // namespace

// The refund has to follow the way the ticket was paid, with one cash movement and one slip per
// form used.
TEST_F(TicketCancellationDbTest, ATicketPaidByOtherFormsGetsWhatEachFormPaidBack)
{
    // What the ticket's payment took in (cash, cards, vouchers, cheques,
    // deposits) for a total of 270, and the refunds of the whole ticket.
    const struct
    {
        const char* what;
        double byForm[5];
        QStringList refunds;
    } cases[] = {
        {"vouchers", {0, 0, 270, 0, 0}, {QStringLiteral("0.00/0.00/270.00/0.00/0.00")}},
        {"card", {0, 270, 0, 0, 0}, {QStringLiteral("0.00/270.00/0.00/0.00/0.00")}},
        {"cash, card and cheque",
         {100, 70, 0, 100, 0},
         {QStringLiteral("100.00/0.00/0.00/0.00/0.00"), QStringLiteral("0.00/70.00/0.00/0.00/0.00"),
          QStringLiteral("0.00/0.00/0.00/100.00/0.00")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rounds left their refunds behind. Without clearing them and the slips, the list
        // and the count below would include those of the cases before.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM MovCaja WHERE Ingreso = 0")));
        after->cashOutsPrinted.clear();
        const PaidTicket t = paidTicket(1, 2, 1, QStringLiteral("T-95%1").arg(++n));
        // The 1 of cash given to paidTicket is just a filler; this spreads the real 270 over the
        // forms in the payment's own movement.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE MovCaja SET Efectivo = ?, Tarjetas = ?, Vales = ?, "
                                                 "Cheques = ?, Depositos = ? WHERE Sys_PK = ?"),
                                  {c.byForm[0], c.byForm[1], c.byForm[2], c.byForm[3], c.byForm[4], t.movement}));
        pos::TicketCancellation cancel(logic());
        ASSERT_TRUE(cancel.CancelWholeTicket(t.key)) << cancel.LastErrDescrip.toStdString();
        EXPECT_EQ(refundsByForm(cnn()), c.refunds);
        EXPECT_EQ(after->cashOutsPrinted.size(), size_t(c.refunds.size()));
        EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {t.key}), 99);
    }

    // Still no more than the payment took in, all forms together.
    ScriptedMessages messages;
    // The payment took in 100 + 100 = 200, less than the total of 270, so adding up the forms does
    // not help and the refund is refused.
    const PaidTicket over = paidTicket(1, 2, 1, QStringLiteral("T-959"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE MovCaja SET Efectivo = 100, Vales = 100 WHERE Sys_PK = ?"),
                              {over.movement}));
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("El monto a devolver es mayor a la entrada en efectivo de la venta."));
    pos::TicketCancellation cancel(logic());
    EXPECT_FALSE(cancel.CancelWholeTicket(over.key));
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {over.key}), 3);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(TicketCancellationDbTest, AReturnIsGivenBackInCashFirstThenByTheOtherForms)
{
    // Two lines make 270, spread as 20 + 70 + 180 so that one beer costs more than the cash part.
    const PaidTicket t = paidTicket(1, 2, 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE MovCaja SET Efectivo = 20, Tarjetas = 70, Vales = 180 "
                                             "WHERE Sys_PK = ?"),
                              {t.movement}));
    pos::TicketCancellation cancel(logic());
    cancel.returnSeriesKey = [] { return 2; };
    // One beer of 45: the 20 of cash, then 25 on the card.
    ASSERT_TRUE(cancel.CancelTicketPartially(t.key, returnOne(cancel, t.key))) << cancel.LastErrDescrip.toStdString();
    EXPECT_EQ(refundsByForm(cnn()), (QStringList{QStringLiteral("20.00/0.00/0.00/0.00/0.00"),
                                                 QStringLiteral("0.00/25.00/0.00/0.00/0.00")}));
    EXPECT_EQ(after->cashOutsPrinted.size(), 2u);
    // The credit note points at the cash refund.
    EXPECT_EQ(number(QStringLiteral("SELECT n.IMovCaja FROM Venta n WHERE n.Documento = 5 AND n.AplicadoA = ?"), {t.key}),
              number(QStringLiteral("SELECT MIN(Sys_PK) FROM MovCaja WHERE Ingreso = 0")));

    using ByForm = pos::TicketCancellation::ByForm;
    // Builds the five amounts in the order that refundsByForm() reads them: cash, cards, vouchers,
    // cheques, deposits.
    const auto units = [](int a, int b, int c, int d, int e) {
        return ByForm{Currency::fromUnits(a), Currency::fromUnits(b), Currency::fromUnits(c), Currency::fromUnits(d),
                      Currency::fromUnits(e)};
    };
    // 100 is taken in order: 20 of cash, 70 on cards, and the 10 still missing from the 180 in
    // vouchers.
    EXPECT_EQ(pos::TicketCancellation::refundByForm(units(20, 70, 180, 0, 0), Currency::fromUnits(100)),
              units(20, 70, 10, 0, 0));
    EXPECT_EQ(pos::TicketCancellation::refundByForm(units(0, 0, 0, 0, 50), Currency::fromUnits(50)),
              units(0, 0, 0, 0, 50));
    // A difference within the tolerance goes with the first form.
    EXPECT_EQ(pos::TicketCancellation::refundByForm(units(0, 30, 0, 20, 0), Currency::fromUnits(51)),
              units(0, 31, 0, 20, 0));
}
