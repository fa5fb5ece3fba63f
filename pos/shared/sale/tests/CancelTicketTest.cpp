/*
 * Checks cancelling a sale through CancelarTicket, and the storing of reasons through
 * AddCancelTxt, against a test database. The fixture logs a user in, builds a SaleWorld and wires
 * in hooks that fix the clock and record printed orders; each test then opens a table, adds orders
 * by plain SQL, cancels and reads the rows back. Prompts, the dialog and the order editor are
 * replaced by lambdas, so a test decides what the person answers. The race test builds further
 * worlds on their own connections, which share the fixture's users, mutex and print list.
 */
#include "pos/shared/tests/SaleTestSupport.h"

#include "pos/shared/sale/SaleCodes.h"

#include "framework/db/Recordset.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <gtest/gtest.h>

#include <QMutex>

using namespace sale_tests;

namespace {

// A caller that records the methods run on it by name.
class RecordingCaller : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt find the method from its name given as text; as a plain method it could
    // not be called that way and calls would stay empty.
    Q_INVOKABLE void ActualizarTodo() { calls << QStringLiteral("ActualizarTodo"); }
    Q_INVOKABLE void hide() { calls << QStringLiteral("hide"); }
    QStringList calls;
};

class CancelTicketDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the setup would go on with a database that may not be ready.
        if (HasFatalFailure())
            return;
        users.SetConnection(&cnn());
        ASSERT_TRUE(users.Login()->Login(QStringLiteral("gerente"), QStringLiteral("gerente")));
        world = std::make_unique<SaleWorld>(cnn());
        wire(*world, cnn());
    }

    // Also called for each terminal of the race, so everything specific to one connection comes in
    // as a parameter. The print hook keeps a reference to c, which must therefore outlive w.
    void wire(SaleWorld& w, db::Connection& c)
    {
        // The current objects are read, one is replaced and the set is handed back, so the others
        // stay as SaleWorld left them.
        pos::cAppLogic::Objects objects = w.logic.objects();
        objects.gUM = &users;
        w.logic.SetObjects(objects);
        // The transaction level is taken at the moment of printing: 0 means no transaction was
        // open on that connection. The mutex is needed because racing terminals append to the same
        // vector.
        w.logic.afterSaleSetup.printCancelledOrder = [this, &c](qint64 order) {
            QMutexLocker lock(&guard);
            printed.push_back({order, c.transactionLevel()});
        };
        // A fixed clock makes the logged date and time predictable. The single-digit month, day,
        // hour, minute and second show whether zeros are padded.
        w.logic.TlvnBLogic()->Reloj = [] { return QDateTime(QDate(2016, 2, 3), QTime(9, 5, 7)); };
    }

    // Gives -1 when the query yields no value, which a COUNT can never return, so a failed query
    // is not taken for an empty table.
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    // An order of the sale with `lines` lines.
    qint64 addOrder(qint64 sale, int lines)
    {
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void
        // and this one returns the key.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Orden (Sys_GUID, IVenta, Status) VALUES (?, ?, 0)"),
                                  {rulecore::eGUID().GetGUID(), sale}));
        // Read before the lines are inserted, because those inserts produce ids of their own.
        const qint64 order = cnn().lastInsertId();
        for (int i = 0; i < lines; ++i) {
            EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DOrden (Sys_GUID, FK_Orden_Detalle, IProducto, "
                                                     "Cantidad, Precio) VALUES (?, ?, ?, 1, 10)"),
                                      {rulecore::eGUID().GetGUID(), order, Tacos}));
        }
        return order;
    }
    qint64 openTable(const QString& name)
    {
        qint64 customer = 0;
        return world->logic.AbrirMesa(name, Mesero, customer, 2, QString());
    }
    // Mode 0 cancels the whole account, 1 goes to the order editor and 3 asks the dialog first. By
    // default there is no caller to notify, and the caption is always empty here.
    bool cancel(qint64 sale, int mode, QObject* caller = nullptr, const QString& method = {})
    {
        return world->logic.CancelarTicket(sale, caller, method, mode, QString(), true, true, true,
                                           QStringLiteral("QJ1-20-11-009"), QStringLiteral("QJ1-20-11-010"));
    }
    // In these tests a freshly opened sale reads 1 and a cancelled one 99; a key without a row
    // gives -1.
    qint64 status(qint64 sale)
    {
        return number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale});
    }

    // Declared before world so that it is destroyed after it: the logic holds a pointer to this
    // object.
    gatekeep::UserManager users;
    std::unique_ptr<SaleWorld> world;
    QMutex guard;
    std::vector<PrintedOrder> printed;
};

TEST_F(CancelTicketDbTest, WholeAccountWithReasonLogsPrintsEachOrderOnceAfterTheCommitAndFreesTheTable)
{
    world->logic.Settings.gNotesRequired = true;
    int asked = 0;
    world->logic.notesPrompt = [&](bool required) -> std::optional<QString> {
        ++asked;
        EXPECT_TRUE(required);
        return QStringLiteral("no quiso\r\nel 'menú'");
    };
    // Three orders with 3, 1 and 0 lines separate the two rules checked below: all three change
    // status, but only the two with lines are printed.
    const qint64 sale = openTable(QStringLiteral("7"));
    ASSERT_GT(sale, 0);
    const qint64 first = addOrder(sale, 3);
    const qint64 second = addOrder(sale, 1);
    const qint64 empty = addOrder(sale, 0);
    RecordingCaller caller;

    ASSERT_TRUE(cancel(sale, 0, &caller, QStringLiteral("ActualizarTodo"))) << world->logic.LastErrDescrip.toStdString();

    EXPECT_EQ(asked, 1);
    std::optional<db::Recordset> log = cnn().OpenRecordset(QStringLiteral("SELECT * FROM ut_TvCancel"));
    ASSERT_TRUE(log && log->hasRow());
    EXPECT_EQ(log->RecordCount(), 1);
    EXPECT_EQ(log->value(QStringLiteral("IVenta")).toLongLong(), sale);
    // The entry concerns the account as a whole, so it carries 0 and not the key of one of the
    // three orders.
    EXPECT_EQ(log->value(QStringLiteral("IOrden")).toLongLong(), 0);
    // Year, month and day packed in one number: 2016 * 10000 + 2 * 100 + 3 = 20160203. The time
    // works alike: 9 * 10000 + 5 * 100 + 7 = 90507, with no leading zero.
    EXPECT_EQ(log->value(QStringLiteral("Fecha")).toLongLong(), 20160203);
    EXPECT_EQ(log->value(QStringLiteral("Hora")).toLongLong(), 90507);
    EXPECT_EQ(log->value(QStringLiteral("Usuario")).toString(), QStringLiteral("gerente"));
    // The CR LF pair typed in the prompt is stored as one space, while the apostrophes and the
    // accent are kept.
    EXPECT_EQ(log->value(QStringLiteral("Notas")).toString(), QStringLiteral("no quiso el 'menú'"));
    EXPECT_EQ(log->value(QStringLiteral("Detalle")).toString(), QStringLiteral("Cancelación total de la cuenta"));

    EXPECT_EQ(status(sale), 99);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 4"), {sale}), 3);
    // Once per order with lines, after the commit.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].key, first);
    EXPECT_EQ(printed[1].key, second);
    for (const PrintedOrder& p : printed)
        EXPECT_EQ(p.depth, 0);
    (void)empty;
    // The lock went with it, the caller was called back and the table is free.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND COALESCE(Sys_Info, '') = ''"),
                     {sale}),
              1);
    // Exactly one call, and no hide: that one belongs to the order editor's path.
    EXPECT_EQ(caller.calls, QStringList{QStringLiteral("ActualizarTodo")});
    EXPECT_GT(openTable(QStringLiteral("7")), 0);
}

// A true result does not prove a cancellation: the three unknown modes return true and leave the
// sale as it was, whereas the three closed states return false.
TEST_F(CancelTicketDbTest, WhatChangesNothing)
{
    struct Case
    {
        const char* name;
        int mode;
        int statusBefore;
        int financial;
        bool expected;
    };
    const Case cases[] = {
        {"processed sale", 0, 3, 2, false},
        {"paid delivery", 0, 5, 2, false},
        {"already cancelled", 0, 99, 0, false},
        {"mode 2", 2, 1, 0, true},
        {"mode 7", 7, 1, 0, true},
        {"mode -1", -1, 1, 0, true},
    };
    world->logic.Settings.gNotesRequired = true;
    // Fails the test if it is called at all. It still returns a usable reason, so a wrong
    // cancellation would run on and show in the later checks too.
    world->logic.notesPrompt = [](bool) -> std::optional<QString> {
        ADD_FAILURE() << "no reason is asked";
        return QStringLiteral("x");
    };
    int table = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tables 11 to 16, a new one for each case, because the sales of earlier cases are never
        // cancelled.
        const qint64 sale = openTable(QString::number(++table));
        ASSERT_GT(sale, 0);
        addOrder(sale, 2);
        // The states are written straight into the row, after the order is added, so no payment or
        // delivery has to be played through.
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("UPDATE Venta SET StatusAdministrativo = ?, StatusFinanciero = ? WHERE Sys_PK = ?"),
            {c.statusBefore, c.financial, sale}));
        EXPECT_EQ(cancel(sale, c.mode), c.expected);
        EXPECT_EQ(status(sale), c.statusBefore);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 0"), {sale}), 1);
    }
    // Checked after the loop, so it covers all six cases together.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_TvCancel")), 0);
    EXPECT_TRUE(printed.empty());
}

// Printing does not depend on the reason: the order is still printed once although nothing is
// logged.
TEST_F(CancelTicketDbTest, WithoutRequiredNotesNoReasonIsAskedAndNoRowWritten)
{
    world->logic.Settings.gNotesRequired = false;
    world->logic.notesPrompt = [](bool) -> std::optional<QString> {
        ADD_FAILURE() << "no reason is asked";
        return QString();
    };
    const qint64 sale = openTable(QStringLiteral("8"));
    addOrder(sale, 1);
    ASSERT_TRUE(cancel(sale, 0));
    EXPECT_EQ(status(sale), 99);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_TvCancel")), 0);
    EXPECT_EQ(printed.size(), 1u);
}

// The refusals run one after another on the same sale. Each obstacle is removed before the next is
// set up, so every refusal has a single cause, and the shared state is checked after the fourth.
TEST_F(CancelTicketDbTest, RefusalsLeaveTheSaleOpenAndUnlocked)
{
    ScriptedMessages messages;
    const qint64 sale = openTable(QStringLiteral("9"));
    addOrder(sale, 1);

    // A blank reason.
    world->logic.Settings.gNotesRequired = true;
    // An answer is given, but it holds only spaces; that must count as no reason.
    world->logic.notesPrompt = [](bool) -> std::optional<QString> { return QStringLiteral("   "); };
    EXPECT_FALSE(cancel(sale, 0));
    // Switched off again, otherwise the blank reason could be what refuses the following attempts.
    world->logic.Settings.gNotesRequired = false;

    // A sale that still has an invoice the user keeps.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Documento, StatusAdministrativo, IDivisa) "
                                             "VALUES (4, 3, 1)")));
    const qint64 invoice = cnn().lastInsertId();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET AplicadoA = ? WHERE Sys_PK = ?"), {invoice, sale}));
    messages.expectMessage(ui::Answer::No, QStringLiteral("Ya existe una factura para esta cuenta."));
    EXPECT_FALSE(cancel(sale, 0));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET AplicadoA = NULL WHERE Sys_PK = ?"), {sale}));

    // A lock held by another workstation.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'otra' WHERE Sys_PK = ?"), {sale}));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("bloqueada por otro usuario"));
    EXPECT_FALSE(cancel(sale, 0));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = NULL WHERE Sys_PK = ?"), {sale}));

    // The orders cannot be read: everything goes back, the lock too.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE DOrden RENAME TO DOrdenAparte")));
    // With DOrden renamed the order lines are out of reach, so this attempt fails on the database
    // itself and not on a rule.
    EXPECT_FALSE(cancel(sale, 0));
    EXPECT_EQ(world->logic.LastErrCode, -99);
    EXPECT_EQ(world->logic.LastErrDescrip, QStringLiteral("No se pudieron obtener las ordenes de venta."));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE DOrdenAparte RENAME TO DOrden")));

    EXPECT_EQ(status(sale), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 0"), {sale}), 1);
    // Sys_Info was cleared by hand before the last attempt, so a value here would be a lock which
    // that failed attempt left behind. COALESCE accepts both NULL and an empty string as unlocked.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND COALESCE(Sys_Info, '') = ''"),
                     {sale}),
              1);
    EXPECT_TRUE(printed.empty());

    // A user without the right (the check tells the refusal itself).
    users.LogOut();
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    messages.expectMessage(ui::Answer::Ok);
    EXPECT_FALSE(cancel(sale, 0));
    EXPECT_EQ(status(sale), 1);
}

TEST_F(CancelTicketDbTest, ModeOneAndTheDialogHandTheSaleToTheOrderEditor)
{
    const qint64 sale = openTable(QStringLiteral("4"));
    addOrder(sale, 1);
    RecordingCaller caller;
    QList<qint64> edited;
    // Stands in for the editor and checks the state it is started in. The callback's name is
    // passed on to it, so refreshing the caller is left to the editor.
    world->logic.orderEditor = [&](qint64 key, QObject* returnTo, const QString& method) {
        EXPECT_EQ(returnTo, &caller);
        EXPECT_EQ(method, QStringLiteral("ActualizarTodo"));
        // The sale is locked for the editor.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND Sys_Info = 'caja1'"), {key}),
                  1);
        edited << key;
        return true;
    };
    EXPECT_TRUE(cancel(sale, 1, &caller, QStringLiteral("ActualizarTodo")));
    EXPECT_EQ(edited, QList<qint64>{sale});
    // The caller is hidden and nothing else; ActualizarTodo is not run by the cancellation here.
    EXPECT_EQ(caller.calls, QStringList{QStringLiteral("hide")});
    EXPECT_EQ(status(sale), 1);

    struct Case
    {
        int answer;
        bool result;
        int statusAfter;
        int edits;
    };
    int answer = 0;
    QString caption;
    // Captures answer by reference, so the loop below changes the reply without setting the hook
    // again.
    world->logic.afterSaleSetup.cancelDialog = [&](const QString& c, bool whole, bool edit) {
        caption = c;
        EXPECT_TRUE(whole && edit);
        return answer;
    };
    // The edits add up from the mode 1 call above: answer 4 leaves them at 1, answer 1 makes them
    // 2, and answer 0 cancels and keeps 2. Answer 0 has to come last, since all three cases share
    // one sale.
    for (const Case& c : {Case{4, false, 1, 1}, Case{1, true, 1, 2}, Case{0, true, 99, 2}}) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        EXPECT_EQ(world->logic.CancelarTicket(sale, &caller, QStringLiteral("ActualizarTodo"), 3,
                                              QStringLiteral("Cancelar cuenta"), true, true, true, {}, {}),
                  c.result);
        EXPECT_EQ(caption, QStringLiteral("Cancelar cuenta"));
        EXPECT_EQ(status(sale), c.statusAfter);
        EXPECT_EQ(edited.size(), c.edits);
    }
}

TEST_F(CancelTicketDbTest, ApostrophesPercentAndLineBreaksAreLoggedAsTyped)
{
    const qint64 sale = openTable(QStringLiteral("2"));
    const QString typed[] = {QStringLiteral("O'Brien\r\n50% _x_"), QStringLiteral("a\r\n\r\nb\nc"),
                             QStringLiteral("'); DELETE FROM Venta; --")};
    // Each CR LF becomes one space and a lone LF stays: two pairs in a row give two spaces, so
    // "a\r\n\r\nb\nc" is stored as "a  b\nc".
    const QString stored[] = {QStringLiteral("O'Brien 50% _x_"), QStringLiteral("a  b\nc"),
                              QStringLiteral("'); DELETE FROM Venta; --")};
    // The order key i + 1 only serves to read the rows back in the sequence they were written.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(world->logic.AddCancelTxt(sale, i + 1, typed[i], typed[i], true));
    std::optional<db::Recordset> rows =
        cnn().OpenRecordset(QStringLiteral("SELECT Notas, Detalle, IOrden FROM ut_TvCancel ORDER BY IOrden"));
    ASSERT_TRUE(rows);
    for (int i = 0; i < 3; ++i, rows->MoveNext()) {
        ASSERT_FALSE(rows->eof());
        EXPECT_EQ(rows->value(QStringLiteral("Notas")).toString(), stored[i]);
        EXPECT_EQ(rows->value(QStringLiteral("Detalle")).toString(), stored[i]);
    }
    // The sale opened above is still there, so the SQL typed as a reason was stored as text and
    // not run.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Venta")), 1);
}

TEST_F(CancelTicketDbTest, TwentyTerminalsCancellingOneAccountCancelItOnce)
{
    const qint64 sale = openTable(QStringLiteral("6"));
    addOrder(sale, 2);
    QList<bool> results;
    const QStringList failures = database().raceTerminals(20, [&](db::Connection& terminal, int) {
        // Each terminal gets its own logic on its own connection, so they can meet only in the
        // database and in what the fixture shares.
        SaleWorld mine(terminal);
        wire(mine, terminal);
        mine.logic.Settings.gNotesRequired = true;
        mine.logic.notesPrompt = [](bool) -> std::optional<QString> { return QStringLiteral("carrera"); };
        const bool ok = mine.logic.CancelarTicket(sale, nullptr, QString(), 0, QString(), true, true, true, {}, {});
        // Taken only after CancelarTicket has returned. The print hook locks the same mutex, and a
        // QMutex is not recursive, so holding it across the call would deadlock.
        QMutexLocker lock(&guard);
        results << ok;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // One terminal wins and the other 19 get false; the single log row and single print show that
    // the losers left no trace.
    EXPECT_EQ(results.count(true), 1);
    EXPECT_EQ(status(sale), 99);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_TvCancel")), 1);
    EXPECT_EQ(printed.size(), 1u);
}

} // namespace

#include "CancelTicketTest.moc"
