/*
 * Checks how a workstation takes, reads, gives back and takes over the lock on a sale, which is
 * the holder's name in Venta.Sys_Info. Most cases are table driven: makeSale writes a status and
 * holder, one rule is called, and both the error fields and the stored holder are compared. The
 * statuses 1, 2, 4 and 5 behave as open, while 3 and 99 do not. Two cases race twenty terminals
 * for one lock, and the later fixture adds a session row whose last signal decides whether a lock
 * counts as abandoned.
 */
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using rulecore::cActions;

namespace {

// Compared whole with LastErrDescrip, so the line break and accents must match the rules' text
// exactly.
const QString HeldByAnother =
    QStringLiteral("¡Imposible continuar!\r\nLa venta actual se encuentra bloqueada por otro usuario.");
const QString NotLocked = QStringLiteral("No se pudo bloquear venta es posible que se encuentre en uso por otra terminal.");
constexpr qint64 Sale = 7;

// A sale's status and holder as a case starts from.
struct SaleState
{
    // Stored as StatusAdministrativo.
    int status;
    QVariant holder; // null: never locked
};

class SaleLockDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The name is given as "Caja1" while the cases expect "caja1" to be stored, so they also
        // check that the rules normalise it.
        rules.SetObjects(&cnn(), nullptr, QStringLiteral("Caja1"));
    }

    // Deletes the row and inserts it anew instead of updating it, so a payment status or note left
    // by the previous case does not carry over. It can therefore be called repeatedly within one
    // test.
    void makeSale(const SaleState& state)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Venta WHERE Sys_PK = ?"), {Sale}));
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, Sys_Info) VALUES (?, 6, ?, ?)"),
            {Sale, state.status, state.holder}))
            << cnn().lastErrorText().toStdString();
    }

    QVariant storedHolder() { return scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = ?"), {Sale}); }

    // The stored holder, null told apart from an empty text.
    void expectStoredHolder(const QVariant& expected, int status)
    {
        const QVariant stored = storedHolder();
        EXPECT_EQ(stored.toString(), expected.toString()) << status;
        // A null turns into an empty text in toString(), so the comparison above cannot tell a
        // sale never locked from one with a blank holder; this one can.
        EXPECT_EQ(stored.isNull(), expected.isNull()) << status;
    }

    cActions rules;
};

// A free sale gives an empty text, a held one its holder trimmed and in lower case ("  CAJA2 "
// reads as "caja2"), and a closed or unknown sale gives NoSale. None of these counts as an error,
// so LastErrCode stays 0.
TEST_F(SaleLockDbTest, TheHolderIsReadOnlyFromAnOpenSale)
{
    struct Case { SaleState state; QString expected; };
    const Case cases[] = {
        {{1, QVariant()}, QString()},
        {{2, QString()}, QString()},
        {{4, QStringLiteral("  CAJA2 ")}, QStringLiteral("caja2")},
        {{5, QStringLiteral("caja1")}, QStringLiteral("caja1")},
        {{3, QVariant()}, cActions::NoSale},
        {{99, QStringLiteral("caja2")}, cActions::NoSale},
        {{0, QVariant()}, cActions::NoSale},
    };
    for (const Case& c : cases) {
        makeSale(c.state);
        EXPECT_EQ(rules.SaleLockedBy(Sale), c.expected) << c.state.status;
        EXPECT_EQ(rules.LastErrCode, 0);
    }
    EXPECT_EQ(rules.SaleLockedBy(Sale + 1), cActions::NoSale);
    EXPECT_EQ(rules.LastErrCode, 0);
}

// LockSale reports a refusal by its result alone and leaves LastErrCode at 0. Locking again what
// this workstation already holds succeeds and rewrites the holder in its plain form, so " CAJA1  "
// becomes "caja1". The holder "caja11" must be refused: names are matched whole, not by their
// beginning.
TEST_F(SaleLockDbTest, LockingTakesOnlyAFreeOpenSaleOrOneAlreadyHeld)
{
    struct Case { SaleState state; bool locked; QVariant after; };
    const Case cases[] = {
        {{1, QVariant()}, true, QStringLiteral("caja1")},
        {{2, QString()}, true, QStringLiteral("caja1")},
        {{4, QStringLiteral(" CAJA1  ")}, true, QStringLiteral("caja1")},
        {{5, QStringLiteral("caja1")}, true, QStringLiteral("caja1")},
        {{1, QStringLiteral("caja2")}, false, QStringLiteral("caja2")},
        {{1, QStringLiteral("caja11")}, false, QStringLiteral("caja11")},
        {{3, QVariant()}, false, QVariant()},
        {{99, QString()}, false, QString()},
    };
    for (const Case& c : cases) {
        makeSale(c.state);
        EXPECT_EQ(rules.LockSale(Sale), c.locked) << c.state.status << " " << c.state.holder.toString().toStdString();
        EXPECT_EQ(rules.LastErrCode, 0);
        // After a refusal the holder must be just as it was, including the difference between null
        // and blank.
        expectStoredHolder(c.after, c.state.status);
    }
    EXPECT_FALSE(rules.LockSale(Sale + 1));
}

// Giving back a lock writes null to the holder. An open sale that nobody holds also counts as
// freed, so unlocking twice does no harm, while a closed sale keeps its holder even when that is
// this workstation.
TEST_F(SaleLockDbTest, UnlockingFreesOnlyTheHoldersOwnOpenSale)
{
    struct Case { SaleState state; bool freed; QVariant after; };
    const Case cases[] = {
        {{1, QStringLiteral("caja1")}, true, QVariant()},
        {{2, QStringLiteral(" Caja1 ")}, true, QVariant()},
        {{4, QVariant()}, true, QVariant()},
        // Another workstation's lock is never released from here.
        {{1, QStringLiteral("caja2")}, false, QStringLiteral("caja2")},
        {{3, QStringLiteral("caja1")}, false, QStringLiteral("caja1")},
        {{99, QStringLiteral("caja1")}, false, QStringLiteral("caja1")},
    };
    for (const Case& c : cases) {
        makeSale(c.state);
        EXPECT_EQ(rules.UnLockSale(Sale), c.freed) << c.state.status << " " << c.state.holder.toString().toStdString();
        EXPECT_EQ(rules.LastErrCode, 0);
        expectStoredHolder(c.after, c.state.status);
        // Runs on the row UnLockSale has just handled. Where that call freed the sale, this one
        // meets a sale without a holder and must still succeed; where it refused, this one refuses
        // too, but with RuleError and a message.
        EXPECT_EQ(rules.DesbloquearVentaConMensaje(Sale), c.freed);
        EXPECT_EQ(rules.LastErrCode, c.freed ? 0 : cActions::RuleError);
        EXPECT_EQ(rules.LastErrDescrip, c.freed ? QString() : QStringLiteral("Error al desbloquear venta"));

        // Released with other columns written in the same statement: they
        // are written only when the lock goes, and may close the sale.
        makeSale(c.state);
        // The single quotes would end an SQL literal, so the note must reach the statement as a
        // bound value to come back unchanged.
        const QString note = QStringLiteral("Entregada 100% 'ya'");
        EXPECT_EQ(rules.DesbloquearVentaConMensaje(Sale, QStringLiteral("StatusAdministrativo = 3, tlvnNota = ?"),
                                                   {note}),
                  c.freed);
        EXPECT_EQ(rules.LastErrDescrip, c.freed ? QString() : QStringLiteral("Error al desbloquear venta"));
        expectStoredHolder(c.after, c.state.status);
        // Reading the status and the note shows that the release and the extra columns go
        // together: a refused call must leave both untouched.
        EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {Sale}).toInt(),
                  c.freed ? 3 : c.state.status);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(tlvnNota, '') FROM Venta WHERE Sys_PK = ?"), {Sale}).toString(),
                  c.freed ? note : QString());
    }
}

// Three conditions must hold together: an open status, a StatusFinanciero of 0, and a holder that
// is absent, blank or this workstation. The rows break them one at a time, apart from the closed
// sale that is also paid.
TEST_F(SaleLockDbTest, OnlyAnOpenUnpaidSaleFreeOrHeldHereCanBeWritten)
{
    struct Case { SaleState state; int paid; bool writable; };
    const Case cases[] = {
        {{1, QVariant()}, 0, true},
        {{2, QStringLiteral("CAJA1")}, 0, true},
        {{4, QString()}, 0, true},
        {{5, QVariant()}, 0, true},
        {{1, QVariant()}, 2, false},
        {{2, QVariant()}, 1, false},
        {{3, QVariant()}, 2, false},
        {{3, QStringLiteral("caja1")}, 0, false},
        {{99, QVariant()}, 0, false},
        {{1, QStringLiteral("caja2")}, 0, false},
    };
    for (const Case& c : cases) {
        makeSale(c.state);
        // makeSale does not set the payment status, so it is written separately, after the row has
        // been recreated.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = ? WHERE Sys_PK = ?"), {c.paid, Sale}));
        EXPECT_EQ(rules.VentaModificable(Sale), c.writable) << c.state.status << " " << c.paid;
        EXPECT_EQ(rules.LastErrCode, c.writable ? 0 : cActions::SaleNotModifiable);
        EXPECT_EQ(rules.LastErrDescrip, c.writable ? QString() : cActions::kVentaNoModificable);
        // The check writes nothing of its own.
        expectStoredHolder(c.state.holder, c.state.status);
    }
    EXPECT_FALSE(rules.VentaModificable(Sale + 1));
}

// Unlike LockSale, this call explains a refusal through RuleError and a message. A closed sale
// that nobody holds gets the same text as one held elsewhere, so the message does not tell the two
// apart.
TEST_F(SaleLockDbTest, LockingWithMessagesRefusesASaleHeldElsewhere)
{
    struct Case { SaleState state; bool locked; QString message; QVariant after; };
    const Case cases[] = {
        {{1, QStringLiteral("caja2")}, false, HeldByAnother, QStringLiteral("caja2")},
        {{3, QVariant()}, false, HeldByAnother, QVariant()},
        {{1, QVariant()}, true, QString(), QStringLiteral("caja1")},
        {{2, QStringLiteral("CAJA1")}, true, QString(), QStringLiteral("caja1")},
    };
    for (const Case& c : cases) {
        makeSale(c.state);
        EXPECT_EQ(rules.BloquearVentaConMensaje(Sale), c.locked) << c.state.status;
        EXPECT_EQ(rules.LastErrCode, c.locked ? 0 : cActions::RuleError);
        EXPECT_EQ(rules.LastErrDescrip, c.message);
        expectStoredHolder(c.after, c.state.status);
    }
}

// With the link down SaleLockedBy still returns NoSale, just as it does for a closed sale. The
// difference lies in LastErrCode, which is 0 for a closed sale and nonzero here, so a caller has
// to look at both.
TEST_F(SaleLockDbTest, ALostLinkIsReportedAndTheNextCallClearsIt)
{
    makeSale({1, QVariant()});
    cnn().Close();
    EXPECT_FALSE(rules.LockSale(Sale));
    EXPECT_NE(rules.LastErrCode, 0);
    EXPECT_FALSE(rules.LastErrDescrip.isEmpty());
    EXPECT_EQ(rules.SaleLockedBy(Sale), cActions::NoSale);
    EXPECT_NE(rules.LastErrCode, 0);
    ASSERT_TRUE(cnn().Open());
    // An empty holder also shows that the failed LockSale left nothing behind.
    EXPECT_EQ(rules.SaleLockedBy(Sale), QString());
    EXPECT_EQ(rules.LastErrCode, 0);
    EXPECT_EQ(rules.LastErrDescrip, QString());
}

// Each terminal has its own connection and its own cActions, so the database row is the one thing
// they compete for.
TEST_F(SaleLockDbTest, OfTwentyTerminalsRacingForOneSaleExactlyOneGetsIt)
{
    constexpr int Terminals = 20;
    makeSale({1, QVariant()});
    std::mutex guard;
    QStringList winners;
    QStringList losers;
    QStringList errors;
    const QStringList unopened = database().raceTerminals(Terminals, [&](db::Connection& terminal, int t) {
        cActions terminalRules;
        terminalRules.SetObjects(&terminal, nullptr, QStringLiteral("caja%1").arg(t));
        const bool won = terminalRules.BloquearVentaConMensaje(Sale);
        // Taken after the attempt, because the mutex protects the shared lists only. Held any
        // earlier, it would line the terminals up and there would be no race.
        const std::lock_guard lock(guard);
        if (won)
            winners << terminalRules.holder();
        else if (terminalRules.LastErrCode == cActions::RuleError
                 && (terminalRules.LastErrDescrip == HeldByAnother || terminalRules.LastErrDescrip == NotLocked))
            losers << terminalRules.holder();
        else
            errors << QStringLiteral("%1: %2").arg(terminalRules.LastErrCode).arg(terminalRules.LastErrDescrip);
    });
    // Terminals that could not connect are added to the errors, so a race with fewer than twenty
    // runners fails.
    errors << unopened;
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // Fatal because winners.first() below needs an element.
    ASSERT_EQ(winners.size(), 1);
    EXPECT_EQ(losers.size(), Terminals - 1);
    EXPECT_EQ(storedHolder().toString(), winners.first());
}

} // namespace

namespace {

// LiberarBloqueosPropios returns how many locks it freed. Rows 21, 22 and 23 qualify whatever the
// capitals or blanks in the name, which gives 3; row 27 has no holder and is not counted.
TEST_F(SaleLockDbTest, AtStartOnlyTheOpenSalesThisWorkstationStillHoldsAreFreed)
{
    // Left by a run that was killed: held here (written in any case and
    // with blanks), held by another till, and closed ones held here.
    const struct
    {
        qint64 key;
        int status;
        QVariant holder;
        bool freed;
    } sales[] = {
        {21, 1, QStringLiteral("Caja1"), true},  {22, 2, QStringLiteral(" caja1 "), true},
        {23, 5, QStringLiteral("CAJA1"), true},  {24, 4, QStringLiteral("caja2"), false},
        {25, 3, QStringLiteral("caja1"), false}, {26, 99, QStringLiteral("caja1"), false},
        {27, 1, QVariant(), false},
    };
    for (const auto& s : sales)
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, Sys_Info) VALUES (?, 6, ?, ?)"),
            {s.key, s.status, s.holder}));
    EXPECT_EQ(rules.LiberarBloqueosPropios(), 3);
    for (const auto& s : sales) {
        const QVariant now = scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = ?"), {s.key});
        // Null is expected both for a holder just cleared and for row 27, which had none from the
        // start.
        EXPECT_EQ(now.isNull(), s.freed || s.holder.isNull()) << s.key;
    }
    // A second run finds nothing of its own left to free.
    EXPECT_EQ(rules.LiberarBloqueosPropios(), 0);
}

} // namespace

namespace {

// A lock held by "mesero7" (a waiter terminal), whose session signalled
// `age` seconds ago on the engine's clock; no session row when `age` < 0.
class StaleLockDbTest : public SaleLockDbTest
{
protected:
    // In seconds, like the ages given to holdBy.
    static constexpr int Limit = 120;

    // Leaves exactly one lock and at most one session row, since the whole session table is
    // emptied first. Its checks return from this function only, so a caller that needs the setup
    // must test for a fatal failure itself.
    void holdBy(const QString& terminal, int age)
    {
        makeSale({1, terminal});
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM SesionTerminal")));
        if (age < 0)
            return;
        // The time is read from the engine and not from this machine, so a difference between the
        // two clocks cannot change the age.
        std::optional<db::Recordset> now = cnn().OpenRecordset(QStringLiteral("SELECT NOW()"));
        ASSERT_TRUE(now && now->hasRow());
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO SesionTerminal (Terminal, Programa, Equipo, UltimaSenal, "
                                                 "Senales) VALUES (?, 'Floorpad', 'barra', ?, 41)"),
                                  {terminal, now->field(0).asDateTime().addSecs(-age)}))
            << cnn().lastErrorText().toStdString();
    }
};

// A lock is offered when its holder has a session row and that session's last signal is older than
// the limit. A holder without a session is not offered, because nothing shows that it went silent,
// and neither is this workstation's own lock. The ages of 90 and 300 seconds stay well away from
// the limit of 120, so a clock tick between the write and the read cannot change the outcome.
TEST_F(StaleLockDbTest, OnlyALockWhoseTerminalStoppedSignallingLongerThanTheLimitIsOffered)
{
    const struct
    {
        const char* what;
        QString holder;
        int age; // -1: no session row
        bool offered;
        qint64 seconds;
    } cases[] = {
        {"signalled just now", QStringLiteral("mesero7"), 0, false, 0},
        {"within the limit", QStringLiteral("mesero7"), Limit - 30, false, 0},
        {"past the limit", QStringLiteral("mesero7"), Limit + 180, true, Limit + 180},
        {"no session at all", QStringLiteral("mesero7"), -1, false, 0},
        {"held here", QStringLiteral("caja1"), Limit + 180, false, 0},
    };
    for (const auto& c : cases) {
        holdBy(c.holder, c.age);
        // Needed because a fatal failure inside holdBy does not stop this test.
        ASSERT_FALSE(HasFatalFailure()) << c.what;
        const std::optional<rulecore::TerminalSinRespuesta> gone = rules.BloqueoSinRespuesta(Sale, Limit);
        EXPECT_EQ(rules.LastErrCode, 0) << c.what;
        ASSERT_EQ(gone.has_value(), c.offered) << c.what;
        if (!gone)
            continue;
        EXPECT_EQ(gone->terminal, QStringLiteral("mesero7")) << c.what;
        // A second of slack for the clock ticking between the two reads.
        EXPECT_NEAR(double(gone->segundos), double(c.seconds), 1.0) << c.what;
        EXPECT_EQ(gone->programa, QStringLiteral("Floorpad")) << c.what;
        EXPECT_EQ(gone->senales, 41) << c.what;
    }
    // A free sale is offered nothing.
    makeSale({1, QVariant()});
    EXPECT_FALSE(rules.BloqueoSinRespuesta(Sale, Limit).has_value());
}

// Taking over has two steps: BloqueoSinRespuesta reads the stale session, and TomarBloqueo acts on
// that reading. Things may change in between, so the second step must notice a new signal or a
// closed sale and refuse, without reporting an error for the new signal.
TEST_F(StaleLockDbTest, ATerminalThatSignalsAgainKeepsItsLockAndASilentOneLosesIt)
{
    // Read as stale, then the terminal came back and refreshed its signal.
    holdBy(QStringLiteral("mesero7"), Limit + 60);
    std::optional<rulecore::TerminalSinRespuesta> gone = rules.BloqueoSinRespuesta(Sale, Limit);
    ASSERT_TRUE(gone);
    cActions waiter;
    waiter.SetObjects(&cnn(), nullptr, QStringLiteral("Mesero7"));
    // The waiter's signal renews the session and raises its counter from 41 to 42, so the reading
    // held in gone is out of date.
    ASSERT_TRUE(waiter.RefrescarSesion(QStringLiteral("Floorpad"), QStringLiteral("barra")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Senales FROM SesionTerminal WHERE Terminal = 'mesero7'")).toInt(), 42);
    EXPECT_FALSE(rules.TomarBloqueo(Sale, *gone));
    EXPECT_EQ(rules.LastErrCode, 0);
    EXPECT_EQ(storedHolder().toString(), QStringLiteral("mesero7"));
    EXPECT_FALSE(rules.BloqueoSinRespuesta(Sale, Limit).has_value());

    // Still silent: taken, and the sale is this terminal's to release.
    holdBy(QStringLiteral("mesero7"), Limit + 60);
    gone = rules.BloqueoSinRespuesta(Sale, Limit);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(rules.TomarBloqueo(Sale, *gone));
    EXPECT_EQ(storedHolder().toString(), QStringLiteral("caja1"));
    // Unlocking frees only a sale that is free or held here, so this confirms that ownership
    // really moved to caja1.
    EXPECT_TRUE(rules.UnLockSale(Sale));
    // A closed sale is never taken.
    holdBy(QStringLiteral("mesero7"), Limit + 60);
    gone = rules.BloqueoSinRespuesta(Sale, Limit);
    ASSERT_TRUE(gone);
    // The sale is closed after the reading was taken, so TomarBloqueo has to check the status
    // itself.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {Sale}));
    EXPECT_FALSE(rules.TomarBloqueo(Sale, *gone));
    EXPECT_EQ(storedHolder().toString(), QStringLiteral("mesero7"));
}

// The terminals all start from the same reading of the stale lock, so the first takeover must make
// that reading useless to the others.
TEST_F(StaleLockDbTest, OfTwentyTerminalsTakingOverOneStaleLockAtOnceExactlyOneWins)
{
    constexpr int Terminals = 20;
    holdBy(QStringLiteral("mesero7"), Limit + 60);
    std::mutex guard;
    QStringList winners;
    QStringList errors;
    int losers = 0;
    const QStringList unopened = database().raceTerminals(Terminals, [&](db::Connection& terminal, int t) {
        cActions terminalRules;
        terminalRules.SetObjects(&terminal, nullptr, QStringLiteral("caja%1").arg(t + 10));
        // Built by hand to match the row from holdBy: the same holder and the counter at 41, with
        // a silence of 180 seconds. The two fields left empty do not prevent the takeover.
        const rulecore::TerminalSinRespuesta gone{QStringLiteral("mesero7"), {}, {}, Limit + 60, 41};
        const bool won = terminalRules.TomarBloqueo(Sale, gone);
        const std::lock_guard lock(guard);
        if (won)
            winners << terminalRules.holder();
        else if (terminalRules.LastErrCode == 0)
            ++losers;
        else
            errors << QStringLiteral("%1: %2").arg(terminalRules.LastErrCode).arg(terminalRules.LastErrDescrip);
    });
    errors << unopened;
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    ASSERT_EQ(winners.size(), 1);
    EXPECT_EQ(losers, Terminals - 1);
    EXPECT_EQ(storedHolder().toString(), winners.first());
}

} // namespace
