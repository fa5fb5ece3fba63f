/*
 * Checks the cash logic by running it against the test database and reading back three things:
 * what a call returns, the error members, and the rows it left or did not leave. Each test starts
 * from the cut the fixture has opened at register 1, puts cash in through the fixture's helpers,
 * then closes, withdraws or reads balances. The single-connection tests share one logic object, so
 * later steps build on the rows of earlier ones. The race tests give each terminal its own
 * connection and logic object, tally the outcomes under a mutex, and then compare the totals with
 * the drawer.
 */
#include "framework/cashrules/tests/CashFixture.h"

#include "framework/db/Transaction.h"
#include "framework/vqlbn/vqLBN.h"

#include <QSet>

#include <mutex>

using cashrules::LBEfectivo;

namespace {

// Adds to the fixture what these tests share: a count of open cuts that exposes a second one,
// further cashiers to be refused or let in, and a ready-made movement to withdraw.
class LBEfectivoDbTest : public CashFixture
{
protected:
    qint64 openCuts() { return count(QStringLiteral("Corte"), QStringLiteral("ICaja = ? AND Cerrado = 0"), {Register}); }

    // The code fills Sys_GUID as well as Codigo, so give each added cashier a code of its own. An
    // empty password stores a null string in place of a hash, which makes the cashier without a
    // password that opening must refuse. The key comes from the connection's last insert, so no
    // other insert may come between the two calls.
    qint64 addCashier(const char* code, const QString& password)
    {
        const QString hash = password.isEmpty() ? QString()
                                                : gatekeep::hashPassword(password, gatekeep::HashCost::Minimum);
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Cajero (Sys_GUID, Codigo, Nombre, ClaveHash) VALUES (?, ?, ?, ?)"),
                                  {QString::fromLatin1(code), QString::fromLatin1(code), QStringLiteral("Otro"), hash}));
        return cnn().lastInsertId();
    }

    // Only builds the movement; nothing is recorded until it is passed to the logic. The form
    // stays at its default, cash, so the amount is measured against the drawer.
    cashrules::Movement cashOut(const char* amount, const char* keep = "0")
    {
        cashrules::Movement m;
        m.reference = QStringLiteral("R-1");
        m.concepto = QStringLiteral("Egreso por recolección parcial");
        m.currency = Peso;
        m.category = SalesCategory;
        m.amount = money(amount);
        m.keepAtLeast = money(keep);
        return m;
    }
};

TEST_F(LBEfectivoDbTest, OpeningACutChecksTheCashierAndKeepsOneOpenCutPerRegister)
{
    const qint64 other = addCashier("C02", QStringLiteral("abcd"));
    const qint64 noPassword = addCashier("C03", QString());
    // An error of 0 marks a case that must succeed; any other value is the exact LastErrCode
    // expected, together with a null cut.
    struct Case { const char* what; qint64 cashier; qint64 reg; QString password; int error; bool sameCut; };
    const Case cases[] = {
        {"wrong password", Cashier, Register, QStringLiteral("12345"), cashrules::ErrPassword, false},
        {"empty password", Cashier, Register, QString(), cashrules::ErrPassword, false},
        {"cashier without password", noPassword, Register, QString(), cashrules::ErrPassword, false},
        {"unknown cashier", 99, Register, Password, cashrules::ErrNoCashier, false},
        {"unknown register", Cashier, 99, Password, cashrules::ErrNoRegister, false},
        {"register in use by another cashier", other, Register, QStringLiteral("abcd"), cashrules::ErrRegisterInUse,
         false},
        {"the same cashier resumes", Cashier, Register, Password, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The time differs from the fixture's 9:00 on purpose: resuming must return the cut that
        // is already open, whatever time is asked for.
        const auto cut = cash.AbrirCorte(QDate(2026, 3, 14), QTime(10, 0), c.reg, c.cashier, c.password);
        EXPECT_EQ(cash.LastErrCode, c.error);
        EXPECT_EQ(bool(cut), c.error == 0);
        if (cut) {
            EXPECT_EQ(cut->keyValue(), cutKey());
        }
        if (c.error != 0) {
            EXPECT_FALSE(cash.LastErrDescrip.isEmpty());
        }
        // Holds after refusals and after the resume alike: a refused opening leaves no row behind,
        // and resuming adds none.
        EXPECT_EQ(openCuts(), 1);
    }
    // The last case succeeds, so the text left by the refusals before it must have been cleared.
    EXPECT_EQ(cash.LastErrDescrip, QString());

    const auto open = cash.CorteAbierto(Register);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->keyValue(), cutKey());
    // The refused attempt by the other cashier must not have changed whose cut it is.
    EXPECT_EQ(open->referenceKey(QStringLiteral("ICajero")), Cashier);
    EXPECT_EQ(LBEfectivo::registerOf(*open), Register);
}

TEST_F(LBEfectivoDbTest, ACutClosesOnceAndTheRegisterThenTakesAnotherCashier)
{
    const qint64 other = addCashier("C02", QStringLiteral("abcd"));
    // The key is copied now because closing makes the logic forget its current cut, and the checks
    // below still need it.
    const qint64 closedKey = cutKey();
    entities::Corte* current = cash.CorteActual();
    ASSERT_TRUE(cash.RealizarCorte(current));
    EXPECT_EQ(cash.CorteActual(), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = ?"), {closedKey}).toInt(), 1);

    // This object is given only its key, so the second closing has to be refused from what the
    // database says about the cut, not from fields loaded earlier.
    auto again = std::make_unique<entities::Corte>();
    again->SetPrimaryKey(closedKey);
    EXPECT_FALSE(cash.RealizarCorte(again.get()));
    EXPECT_EQ(cash.LastErrCode, cashrules::ErrNoCut);
    EXPECT_FALSE(cash.CorteAbierto(Register));

    // While the first cut was open this cashier would have got ErrRegisterInUse; closing it is
    // what frees the register.
    const auto next = cash.AbrirCorte(QDate(2026, 3, 14), QTime(16, 0), Register, other, QStringLiteral("abcd"));
    ASSERT_TRUE(next) << cash.LastErrDescrip.toStdString();
    EXPECT_NE(next->keyValue(), closedKey);
    EXPECT_EQ(openCuts(), 1);
}

TEST_F(LBEfectivoDbTest, TheDrawerCountsCashInLessCashOutOfTheOpenCutOnly)
{
    cashIn("1000");
    cashIn("250.55");
    move(true, "300", cashrules::Tarjetas);  // a card payment is no cash
    move(false, "100.05");
    cashIn("0.10");
    // The row is picked by its amount, so 0.10 must stay unlike every other cash amount in this
    // test. Once cancelled it drops out: 1000 + 250.55 = 1250.55 taken in, less 100.05 gives
    // 1150.50 in the drawer.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE MovCaja SET Cancelado = 1 WHERE Efectivo = ?"), {QVariant::fromValue(money("0.10"))}));

    EXPECT_EQ(cash.SaldoCaja(Register), money("1250.55"));
    EXPECT_EQ(cash.SaldoCaja(Register, cashrules::Tarjetas), money("300"));
    EXPECT_EQ(cash.SaldoCaja(Register, cashrules::Efectivo, Peso), money("1250.55"));
    // No movement uses currency 2, and that is a balance of zero, not a failure: an empty optional
    // would not compare equal to Currency().
    EXPECT_EQ(cash.SaldoCaja(Register, cashrules::Efectivo, 2), Currency());
    EXPECT_EQ(cash.DeduccionCorte(cutKey(), Register), money("100.05"));
    EXPECT_EQ(cash.DeduccionCorte(cutKey(), 2), Currency()) << "the cut is not the other register's";
    EXPECT_EQ(drawer(), money("1150.50"));

    // 9 is outside the payment forms 1 to 5, so there is no figure at all and the error says why.
    EXPECT_FALSE(cash.SaldoCaja(Register, 9));
    EXPECT_EQ(cash.LastErrCode, cashrules::ErrPaymentForm);

    // A closed cut leaves the register empty for the next one.
    ASSERT_TRUE(cash.RealizarCorte(cash.CorteActual()));
    EXPECT_EQ(cash.SaldoCaja(Register), Currency());
}

TEST_F(LBEfectivoDbTest, TheCutsCashIsTheFloatAndCashSalesLessWhatLeftToTheCent)
{
    cashIn("500");                           // the opening float
    cashIn("123.45");                        // a cash sale
    cashIn("0.07");                          // another
    move(true, "80.10", cashrules::Tarjetas); // a card sale brings no cash
    cashIn("35.5");                          // a deposit
    move(false, "50.05");                    // a withdrawal
    move(false, "10.10");                    // a refund
    cashIn("9.99");
    // Cancels by amount again, so 9.99 must not be used by another movement here; it is missing
    // from the sum below.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE MovCaja SET Cancelado = 1 WHERE Efectivo = ?"),
                              {QVariant::fromValue(money("9.99"))}));
    // 500 + 123.45 + 0.07 + 35.5 - 50.05 - 10.10
    const Currency expected = money("598.87");
    EXPECT_EQ(cash.EfectivoCorte(cutKey()), expected);
    EXPECT_EQ(drawer(), expected) << "the drawer and the cut's cash agree";

    // The cut's cash is its own: another register's cut holds nothing of it,
    // and closing the cut keeps its figure.
    EXPECT_EQ(cash.EfectivoCorte(cutKey() + 1000), Currency());
    const qint64 closed = cutKey();
    ASSERT_TRUE(cash.RealizarCorte(cash.CorteActual()));
    // Unlike SaldoCaja, which follows the register's open cut, this figure is asked for by cut key
    // and so survives the closing.
    EXPECT_EQ(cash.EfectivoCorte(closed), expected);
}

TEST_F(LBEfectivoDbTest, OpenAccountsAreTheUnpaidTicketsOfTheCut)
{
    struct Case
    {
        int documento;
        int administrativo;
        int financiero;
        // True stores a null ICorte, so the ticket belongs to no cut at all rather than to a
        // different one.
        bool otherCut;
        bool open;
    };
    const Case cases[] = {
        {6, 1, 0, false, true},   // an open table
        {6, 2, 0, false, true},   // bill printed, not paid
        {6, 5, 0, false, true},   // delivery on its way
        {6, 3, 0, false, true},   // delivered, not yet charged
        {6, 3, 2, false, false},  // paid
        {6, 3, 1, false, false},  // on credit
        {6, 99, 0, false, false}, // cancelled
        {4, 1, 0, false, false},  // an invoice
        {6, 1, 0, true, false},   // of no cut
    };
    qint64 expected = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, StatusAdministrativo, "
                                                 "StatusFinanciero, ICaja, ICorte) VALUES (?, ?, ?, ?, ?, 1, ?)"),
                                  {cash.Funciones()->NewGUID(), c.documento, QDateTime(QDate(2026, 3, 14), QTime(12, 0)),
                                   c.administrativo, c.financiero, c.otherCut ? QVariant() : QVariant(cutKey())}));
        if (c.open)
            ++expected;
        // The rows pile up and the count is checked after each insert, so a wrong count points at
        // the row just added. It climbs to 4 with the first four cases and must stay there for the
        // rest.
        EXPECT_EQ(cash.VentasAbiertas(cutKey()), expected)
            << c.documento << "/" << c.administrativo << "/" << c.financiero;
    }
}

TEST_F(LBEfectivoDbTest, ACashOutTakesAtMostWhatTheDrawerHoldsBeyondWhatMustStay)
{
    cashIn("1000");
    struct Case { const char* what; const char* amount; const char* keep; int error; const char* drawerAfter; };
    // The order matters, since all cases draw on the same 1000. Taking 800.01 and keeping 200
    // would need 1000.01 and is refused; 800 leaves exactly 200, the next case empties the drawer,
    // and then even 0.01 is too much.
    const Case cases[] = {
        {"zero", "0", "0", cashrules::ErrAmount, "1000"},
        {"negative", "-5", "0", cashrules::ErrAmount, "1000"},
        {"a cent more than the drawer", "1000.01", "0", cashrules::ErrNotEnoughCash, "1000"},
        {"would leave less than the minimum", "800.01", "200", cashrules::ErrNotEnoughCash, "1000"},
        {"leaves exactly the minimum", "800", "200", 0, "200"},
        {"the rest of the drawer", "200", "0", 0, "0"},
        {"an empty drawer", "0.01", "0", cashrules::ErrNotEnoughCash, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = count(QStringLiteral("MovCaja"));
        const auto doc = cash.Egreso(cash.CorteActual(), cashOut(c.amount, c.keep));
        EXPECT_EQ(cash.LastErrCode, c.error) << cash.LastErrDescrip.toStdString();
        EXPECT_EQ(bool(doc), c.error == 0);
        // A refusal must leave no row, not even a cancelled one, which the drawer's balance alone
        // would not reveal.
        EXPECT_EQ(count(QStringLiteral("MovCaja")), before + (c.error == 0 ? 1 : 0));
        EXPECT_EQ(drawer(), money(c.drawerAfter));
        if (doc) {
            EXPECT_GT(doc->keyValue(), 0);
            EXPECT_EQ(doc->money(QStringLiteral("Efectivo")), money(c.amount));
            EXPECT_FALSE(doc->flag(QStringLiteral("Ingreso")));
            EXPECT_EQ(doc->text(QStringLiteral("Notas")), QStringLiteral("Egreso por recolección parcial"));
            EXPECT_EQ(doc->referenceKey(QStringLiteral("ICorte")), cutKey());
            EXPECT_EQ(doc->referenceKey(QStringLiteral("ICategoria")), SalesCategory);
            // The time comes from the clock set in the fixture, not from the machine.
            EXPECT_EQ(doc->date(QStringLiteral("Hora")), QDateTime(QDate(2026, 3, 14), QTime(15, 30, 12)));
        }
    }
}

TEST_F(LBEfectivoDbTest, ARefusedCashOutSaysWhatTheDrawerHoldsInSpanish)
{
    cashIn("150.5");
    // The 100 alone would fit in 150.50; it is the 60 that must stay, 160 in all, that causes the
    // refusal and adds the last part of the message.
    EXPECT_FALSE(cash.Egreso(cash.CorteActual(), cashOut("100", "60")));
    EXPECT_EQ(cash.LastErrCode, cashrules::ErrNotEnoughCash);
    EXPECT_EQ(cash.LastErrDescrip, QStringLiteral("La caja no tiene efectivo suficiente: hay 150.50 en efectivo y el "
                                                  "egreso es de 100.00 (deben quedar 60.00 en caja)."));
}

TEST_F(LBEfectivoDbTest, NoMovementGoesIntoAClosedCut)
{
    cashIn("500");
    // A second object loaded while the cut is still open. After the closing it still holds the old
    // state, so the refusal must come from the cut's row at the moment of recording.
    auto stale = std::make_unique<entities::Corte>();
    ASSERT_TRUE(stale->LoadFromADOConnection(cutKey(), {}, &cnn(), 1));
    ASSERT_TRUE(cash.RealizarCorte(cash.CorteActual()));
    for (bool income : {true, false}) {
        cashrules::Movement m = cashOut("10");
        const auto doc = income ? cash.Ingreso(stale.get(), m) : cash.Egreso(stale.get(), m);
        EXPECT_FALSE(doc);
        EXPECT_EQ(cash.LastErrCode, cashrules::ErrNoCut);
    }
    EXPECT_FALSE(cash.Egreso(nullptr, cashOut("10")));
    EXPECT_EQ(cash.LastErrCode, cashrules::ErrNoCut);
    // Only the 500 put in at the start is there.
    EXPECT_EQ(count(QStringLiteral("MovCaja")), 1);
}

TEST_F(LBEfectivoDbTest, ACashOutInsideARolledBackTransactionLeavesNothing)
{
    cashIn("500");
    {
        // Never committed, so leaving the block rolls it back. The cash-out inside reports
        // success, yet it is only a savepoint of this transaction and goes with it.
        db::Transaction outer(cnn());
        ASSERT_TRUE(outer.ok());
        EXPECT_TRUE(cash.Egreso(cash.CorteActual(), cashOut("300")));
    }
    EXPECT_EQ(drawer(), money("500"));
    EXPECT_EQ(count(QStringLiteral("MovCaja"), QStringLiteral("Ingreso = 0")), 0);
}

TEST_F(LBEfectivoDbTest, ALostLinkIsAnErrorNotACashOut)
{
    cashIn("500");
    cnn().Close();
    EXPECT_FALSE(cash.Egreso(cash.CorteActual(), cashOut("100")));
    EXPECT_EQ(cash.LastErrCode, cashrules::ErrNoConnection);
    EXPECT_FALSE(cash.SaldoCaja(Register));
    // The same logic object works again once its connection is reopened, and the full 500 shows
    // that the failed call recorded nothing.
    ASSERT_TRUE(cnn().Open());
    EXPECT_EQ(drawer(), money("500"));
}

TEST_F(LBEfectivoDbTest, TwentyTerminalsTakingFromOneDrawerNeverTakeMoreThanItHolds)
{
    constexpr int Terminals = 20;
    cashIn("1000");
    std::mutex guard;
    int taken = 0;
    int refused = 0;
    QStringList errors;
    const QStringList unopened = database().raceTerminals(Terminals, [&](db::Connection& terminal, int) {
        // One logic object per terminal, because the error members belong to the object and would
        // be overwritten if shared.
        LBEfectivo logic;
        logic.SetObjects(&terminal, nullptr);
        auto cut = std::make_unique<entities::Corte>();
        const bool loaded = cut->LoadFromADOConnection(cutKey(), {}, &terminal, 1);
        const auto doc = loaded ? logic.Egreso(cut.get(), cashOut("100", "50")) : nullptr;
        // Taken only after the cash-out, so the mutex guards the tallies and does not put the
        // withdrawals themselves in line.
        const std::lock_guard lock(guard);
        if (doc)
            ++taken;
        else if (logic.LastErrCode == cashrules::ErrNotEnoughCash)
            ++refused;
        else
            errors << QStringLiteral("%1: %2").arg(logic.LastErrCode).arg(logic.LastErrDescrip);
    });
    // Whatever the race helper reports also counts as an error, so the totals below are judged
    // only when it reported nothing.
    errors << unopened;
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // Each terminal takes 100 and 50 must stay: nine withdrawals leave 100, and a tenth would
    // leave 0.
    EXPECT_EQ(taken, 9);
    EXPECT_EQ(refused, Terminals - 9);
    EXPECT_EQ(drawer(), money("100"));
}

TEST_F(LBEfectivoDbTest, TwentyTerminalsCollectingTheSameDrawerAtOnceCollectItOnce)
{
    // Each terminal works out its partial collection from the drawer as it
    // reads it (all but the minimum) and asks for it: whoever read before
    // the first collection committed is refused, whoever read after finds
    // nothing to collect.
    constexpr int Terminals = 20;
    const Currency minimum = money("200");
    cashIn("1000");
    std::mutex guard;
    int collected = 0;
    int refused = 0;
    int nothingLeft = 0;
    QStringList errors;
    const QStringList unopened = database().raceTerminals(Terminals, [&](db::Connection& terminal, int) {
        LBEfectivo logic;
        logic.SetObjects(&terminal, nullptr);
        auto cut = std::make_unique<entities::Corte>();
        bool ok = cut->LoadFromADOConnection(cutKey(), {}, &terminal, 1);
        const std::optional<Currency> in = ok ? logic.SaldoCaja(Register, 1, 0) : std::nullopt;
        const std::optional<Currency> out = in ? logic.DeduccionCorte(cutKey(), Register) : std::nullopt;
        ok = ok && in && out;
        // 1000 - 0 - 200 = 800 before the first collection. A terminal that reads after it gets
        // 1000 - 800 - 200 = 0 and does not ask.
        const Currency amount = ok ? *in - *out - minimum : Currency();
        // Starts at -1 so that a 0 afterwards proves the refused call set it.
        qint64 newKey = -1;
        const auto doc = ok && amount > Currency()
                             ? logic.EgresoRecoleccion(cut.get(), logic.Funciones()->NewReference(),
                                                       QStringLiteral("Egreso por recolección parcial"), Peso, amount,
                                                       SalesCategory, 0, true, newKey, minimum)
                             : nullptr;
        const std::lock_guard lock(guard);
        if (!ok)
            errors << QStringLiteral("%1: %2").arg(logic.LastErrCode).arg(logic.LastErrDescrip);
        else if (amount <= Currency())
            ++nothingLeft;
        else if (doc && newKey == doc->keyValue() && amount == money("800"))
            ++collected;
        else if (!doc && newKey == 0 && logic.LastErrCode == cashrules::ErrNotEnoughCash)
            ++refused;
        else
            errors << QStringLiteral("%1: %2").arg(logic.LastErrCode).arg(logic.LastErrDescrip);
    });
    errors << unopened;
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(collected, 1);
    // How the other 19 split between refused and nothing left depends on timing, so only the sum
    // is fixed.
    EXPECT_EQ(collected + refused + nothingLeft, Terminals);
    EXPECT_EQ(count(QStringLiteral("MovCaja"), QStringLiteral("Ingreso = 0")), 1);
    EXPECT_EQ(drawer(), minimum);
}

TEST_F(LBEfectivoDbTest, TwentyTerminalsOpeningOneRegisterShareOneCut)
{
    // Without this every terminal would merely resume the fixture's cut; closing it makes them
    // compete to open a new one.
    ASSERT_TRUE(cash.RealizarCorte(cash.CorteActual()));
    constexpr int Terminals = 20;
    std::mutex guard;
    QSet<qint64> cuts;
    QStringList errors;
    const QStringList unopened = database().raceTerminals(Terminals, [&](db::Connection& terminal, int) {
        LBEfectivo logic;
        logic.SetObjects(&terminal, nullptr);
        // All use the same cashier, so a terminal that comes second resumes the winner's cut
        // instead of being refused.
        const auto cut = logic.AbrirCorte(QDate(2026, 3, 15), QTime(8, 0), Register, Cashier, Password);
        const std::lock_guard lock(guard);
        if (cut)
            cuts << cut->keyValue();
        else
            errors << QStringLiteral("%1: %2").arg(logic.LastErrCode).arg(logic.LastErrDescrip);
    });
    errors << unopened;
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // The set merges equal keys, and with no errors each terminal added one, so a size of 1 means
    // all twenty were given the same cut.
    EXPECT_EQ(cuts.size(), 1);
    EXPECT_EQ(openCuts(), 1);
}

} // namespace
