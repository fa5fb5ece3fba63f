/*
 * Runs the partial cash collection against a test database, from loading its settings to the
 * cash-out it records. A typical test puts money in the drawer, scripts the presses at the lock
 * screen, calls EvaluarSaldos and checks the returned document, the number of locks and the number
 * of cash-outs. The lock screen and the configuration dialog are callbacks that count their calls
 * and act on the collection directly, so no window takes part. SetObjects, reached through
 * start(), loads the category, currency and amounts, so a test that needs other settings stores
 * them first, while the on/off switch may change afterwards.
 */
#include "libs/cashdrop/tests/CashdropFixture.h"

#include "framework/db/Transaction.h"

using cashdrop::cMainRecoleccion;

namespace {

// What a person does at the lock screen: 'A' presses Aceptar, 'C' Cancelar.
// The screen closes at the first press that lets it; presses left over mean
// it was left earlier than the test expected.
class CollectionDbTest : public CashdropFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function, so its result is checked
        // here before the callbacks are installed over a half-built fixture.
        CashdropFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A press is taken off the queue before it acts, so a refused one is spent and the loop
        // moves on. With "CA" and no right to skip, 'C' returns false, then 'A' records the
        // cash-out and closes the screen.
        cashdrop::installLockScreen([this](cMainRecoleccion& c, QObject*) {
            ++locks;
            while (!presses.isEmpty()) {
                const QChar press = presses.front();
                presses.remove(0, 1);
                if (press == QLatin1Char('A') ? c.GenerarEgreso() : c.EvadirEgreso())
                    return;
            }
            // Reached only when the presses run out and none of them closed the screen.
            stillLocked = true;
        });
        // Stands for a user who saves new amounts in the dialog: the second value is the alarm and
        // the third the minimum, as the Configure test reads them back.
        cashdrop::installConfigScreen([this](cMainRecoleccion&, QObject*) {
            ++dialogs;
            setAmounts("150", "900", "300");
        });
    }

    // Kept out of SetUp so that a test can change global variables, amounts or the connection
    // before they are loaded.
    void start() { drop.SetObjects(&cash, App); }

    int locks = 0;
    int dialogs = 0;
    QString presses;
    // The lock callback sets this to true and does not clear it, so a test that evaluates
    // repeatedly resets it itself.
    bool stillLocked = false;
};

TEST_F(CollectionDbTest, SetObjectsNamesTheCollectionAndLoadsItsKeysAndAmounts)
{
    start();
    EXPECT_TRUE(drop.Enabled());
    EXPECT_EQ(drop.Title(), QStringLiteral("Recolección parcial"));
    EXPECT_EQ(drop.AppName(), App);
    EXPECT_EQ(drop.categoryKey(), DropCategory);
    EXPECT_EQ(drop.currencyKey(), Peso);
    EXPECT_EQ(drop.amounts().lvar_MontoDeAlarma, money("500"));
    EXPECT_EQ(drop.amounts().lvar_MontoMinimo, money("200"));
    EXPECT_EQ(drop.amounts().lvar_MontoDelEgreso, money("100"));
}

TEST_F(CollectionDbTest, SwitchedOffByGlobalVarAnEmptyDocumentComesBackAndNoFigureIsRead)
{
    start();
    // Set after start(), so this also shows that the switch is read at evaluation time and not
    // only when the objects are set.
    setGlobal("gvar_HabilitarCashdrop", "0");
    cashIn("5000");
    cash.setCorteActual(nullptr); // reading a figure now would be an error
    // Switched off gives a document with key 0, while an evaluation that collects nothing gives
    // null. Callers can tell the two apart, and the collection itself stays enabled.
    const auto doc = drop.EvaluarSaldos();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->keyValue(), 0);
    EXPECT_EQ(locks, 0);
    EXPECT_TRUE(drop.Enabled());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CollectionDbTest, TheScreenLocksFromTheAlarmAmountOn)
{
    start();
    struct Case { const char* drawer; bool locks; };
    // The default alarm is 500 and the bound is inclusive: 499.99 passes, 500 locks.
    const Case cases[] = {{"499.99", false}, {"500", true}, {"500.01", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawer);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM MovCaja")));
        // The 600 in and the 600 out cancel, so the drawer holds just the case's amount, but the
        // movement out stays as one cash-out. A collection that counted only income would see
        // 1099.99 in the first case and lock.
        cashIn("600");
        move(false, "600");
        cashIn(c.drawer);
        locks = 0;
        presses = QStringLiteral("C"); // skipping is refused to "cajero": the lock stays
        if (c.locks)
            expectRefusal(cMainRecoleccion::RightSkip);
        stillLocked = false;
        EXPECT_FALSE(drop.EvaluarSaldos());
        EXPECT_EQ(locks, c.locks ? 1 : 0);
        EXPECT_EQ(stillLocked, c.locks);
        // The one cash-out is the 600 taken out above; a recorded collection would make it two.
        EXPECT_EQ(cashOuts(), 1);
    }
}

TEST_F(CollectionDbTest, AceptarRecordsTheDrawerLessTheMinimumAndHandsTheDocumentBack)
{
    start();
    cashIn("1000");
    cashIn("234.56");
    // 1000 + 234.56 - 34.56 leaves 1200, over the alarm of 500. The 1000 collected is 1200 less
    // the minimum of 200; the stored MontoDelEgreso of 100 plays no part in it.
    move(false, "34.56");
    QSignalSpy committed(&drop, &cMainRecoleccion::EgresoGenerado);
    presses = QStringLiteral("A");
    const auto doc = drop.EvaluarSaldos();
    ASSERT_TRUE(doc);
    EXPECT_FALSE(stillLocked);
    EXPECT_GT(doc->keyValue(), 0);
    EXPECT_EQ(doc->money(QStringLiteral("Efectivo")), money("1000")); // 1200 in the drawer, 200 stay
    EXPECT_EQ(doc->text(QStringLiteral("Notas")), QStringLiteral("Egreso por recolección parcial"));
    EXPECT_EQ(doc->referenceKey(QStringLiteral("ICategoria")), DropCategory);
    EXPECT_EQ(doc->referenceKey(QStringLiteral("IDivisa")), Peso);
    EXPECT_EQ(doc->text(QStringLiteral("Referencia")).size(), 20);
    EXPECT_EQ(drawer(), money("200"));
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toLongLong(), doc->keyValue());

    // The next evaluation finds the drawer below the alarm and returns nothing.
    EXPECT_FALSE(drop.EvaluarSaldos());
    // Still the lock of the first evaluation: the 200 left in the drawer is under the alarm of
    // 500.
    EXPECT_EQ(locks, 1);
}

TEST_F(CollectionDbTest, CancelarSkipsOnlyForAUserWithTheRight)
{
    start();
    cashIn("800");
    presses = QStringLiteral("CA");
    expectRefusal(cMainRecoleccion::RightSkip);
    EXPECT_TRUE(drop.EvaluarSaldos()) << "refused, the cashier made the cash-out";
    EXPECT_EQ(promptTexts,
              QStringList{QStringLiteral("Debe contar con los permisos necesarios para evadir la recolección parcial.")});
    EXPECT_EQ(cashOuts(), 1);

    logIn(QStringLiteral("admin"));
    // The first collection left 200, so the drawer now holds 1000 and locks again. This time
    // skipping is allowed: the screen closes, null comes back and the count of cash-outs stays at
    // one.
    cashIn("800");
    presses = QStringLiteral("C");
    EXPECT_FALSE(drop.EvaluarSaldos());
    EXPECT_FALSE(stillLocked);
    EXPECT_EQ(cashOuts(), 1);
}

TEST_F(CollectionDbTest, AnAlarmBelowTheMinimumLocksButRecordsNothing)
{
    // Alarm 100 and minimum 300. A drawer of 250 reaches the alarm, but 250 - 300 leaves nothing
    // to take, so Aceptar closes the screen without a document.
    setAmounts("0", "100", "300");
    start();
    cashIn("250");
    presses = QStringLiteral("A");
    EXPECT_FALSE(drop.EvaluarSaldos());
    EXPECT_EQ(locks, 1);
    EXPECT_FALSE(stillLocked);
    EXPECT_EQ(cashOuts(), 0);
}

TEST_F(CollectionDbTest, WithoutStoredAmountsEveryEvaluationLocksAndTakesTheWholeDrawer)
{
    // With an alarm of zero the 75.25 in the drawer is enough to lock, and with a minimum of zero
    // nothing is held back: 75.25 - 0 is collected. The zeros must be stored before start() loads
    // them.
    settings::NodeVars store;
    for (const char* key : {"lvar_MontoDelEgreso", "lvar_MontoDeAlarma", "lvar_MontoMinimo"})
        store.Set(App, QStringLiteral("Config"), QString::fromLatin1(key), QStringLiteral("0"));
    start();
    cashIn("75.25");
    presses = QStringLiteral("A");
    const auto doc = drop.EvaluarSaldos();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->money(QStringLiteral("Efectivo")), money("75.25"));
    EXPECT_EQ(drawer(), Currency());
}

TEST_F(CollectionDbTest, ARefusedCashOutKeepsTheLockWithTheCashLogicsReasonAndAceptarRetries)
{
    // Key 99 is a positive number, so it passes the check made while loading and fails only when
    // the cash-out is recorded.
    setGlobal("gvar_CategoriaCashdrop", "99"); // no such category: the cash logic cannot record it
    start();
    cashIn("900");
    // Two presses and two expected messages: a refusal by the cash logic leaves the collection
    // enabled, so the second Aceptar makes a full new attempt and fails in the same way.
    presses = QStringLiteral("AA");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al generar el egreso por recolección parcial ("));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al generar el egreso por recolección parcial ("));
    EXPECT_FALSE(drop.EvaluarSaldos());
    EXPECT_TRUE(stillLocked);
    EXPECT_TRUE(drop.Enabled());
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
    EXPECT_EQ(messages.messagesSeen().at(0).title, QStringLiteral("Recolección parcial"));
    EXPECT_TRUE(messages.texts().at(0).endsWith(QStringLiteral(").")));
    EXPECT_EQ(cashOuts(), 0);
}

TEST_F(CollectionDbTest, AnErrorInsideTheCashOutSwitchesTheCollectionOffAndTheNextAceptarCloses)
{
    start();
    cashIn("900");
    // Replaces the fixture's lock screen to call the collection directly. The first Aceptar hits
    // the error, reports it and disables the collection. After that both buttons return true, so a
    // collection that is off cannot hold the user at the screen.
    cashdrop::installLockScreen([this](cMainRecoleccion& c, QObject*) {
        cash.setCorteActual(nullptr); // the cut is gone: the figures cannot be read
        EXPECT_FALSE(c.GenerarEgreso());
        EXPECT_FALSE(c.Enabled());
        EXPECT_TRUE(c.GenerarEgreso());
        EXPECT_TRUE(c.EvadirEgreso());
        ++locks;
    });
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al intentar realizar el egreso de la recolección parcial (33002 - "));
    EXPECT_FALSE(drop.EvaluarSaldos());
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(cashOuts(), 0);

    // Off until SetObjects: no lock, no dialog.
    logIn(QStringLiteral("admin"));
    drop.Configure();
    EXPECT_EQ(dialogs, 0);
}

TEST_F(CollectionDbTest, TheCategoryAndCurrencyMustBeConfigured)
{
    struct Case { const char* what; const char* category; const char* currency; const char* message; };
    // A null value leaves the row out altogether. A missing row is reported with error 3021 and
    // text that is no number with error 13, while zero or a negative number is a readable key that
    // counts as not configured. The currency cases use a valid category, so the currency is what
    // fails.
    const Case cases[] = {
        {"category missing", nullptr, "1", "Error al cargar la categoria predefinida para la recoleccion parcial (3021 - "},
        {"category 0", "0", "1", "La categoría predeterminada para la recolección parcial no ha sido configurada"},
        {"category not a number", "x", "1", "Error al cargar la categoria predefinida para la recoleccion parcial (13 - "},
        {"currency missing", "2", nullptr, "Error al cargar la divisa predeterminada para la recolección parcial (3021 - "},
        {"currency negative", "2", "-1", "La divisa predeterminada para la recolección parcial no ha sido configurada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rows go first, so that a case with a null value does not find the row of the case
        // before it.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName IN (?, ?)"),
                                  {QStringLiteral("gvar_CategoriaCashdrop"), QStringLiteral("gvar_DivisaCashdrop")}));
        if (c.category)
            setGlobal("gvar_CategoriaCashdrop", c.category);
        if (c.currency)
            setGlobal("gvar_DivisaCashdrop", c.currency);
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        start();
        EXPECT_FALSE(drop.Enabled());
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Critical);
        // The drawer grows by 900 with each case and is over the alarm from the first one on;
        // without the failed configuration the screen would lock.
        cashIn("900");
        locks = 0;
        EXPECT_FALSE(drop.EvaluarSaldos());
        EXPECT_EQ(locks, 0);
    }
    EXPECT_EQ(cashOuts(), 0);
}

TEST_F(CollectionDbTest, AQueryThatCannotRunSwitchesOffWithoutAMessage)
{
    // Closed before start(), so the query itself fails. This differs from a missing or unreadable
    // row, which does bring a message.
    cnn().Close();
    start();
    EXPECT_FALSE(drop.Enabled());
    EXPECT_EQ(drop.categoryKey(), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_TRUE(cnn().Open());
}

TEST_F(CollectionDbTest, AnUnreadableSwitchRowIsReportedAtEveryEvaluation)
{
    start();
    setGlobal("gvar_HabilitarCashdrop", "sí");
    cashIn("900");
    // The second pass gets its own message, so an error while evaluating does not switch the
    // collection off, unlike an error inside GenerarEgreso.
    for (int i = 0; i < 2; ++i) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al evaluar los saldos de la sesión activa (13 - "));
        EXPECT_FALSE(drop.EvaluarSaldos());
    }
    EXPECT_EQ(locks, 0);
}

TEST_F(CollectionDbTest, ASecondTerminalFindingTheDrawerCollectedRecordsNothing)
{
    start();
    cashIn("1000");
    cashrules::LBEfectivo otherCash;
    otherCash.SetObjects(&cnn(), &users);
    // Both cash objects work on the same open cut and so see the same drawer.
    otherCash.setCorteActual(cash.CorteAbierto(Register));
    cMainRecoleccion other;
    other.SetObjects(&otherCash, App);
    // Both terminals are locked; the other one collects first.
    cashdrop::installLockScreen([&](cMainRecoleccion& c, QObject*) {
        ++locks;
        // The callback runs twice, one call inside the other. The lock of drop opens the lock of
        // other, which collects 1000 - 200 = 800 and returns. Only then does drop press Aceptar:
        // it finds the 200 that must stay, records nothing, and its screen still closes.
        if (&c == &drop) {
            other.LockScreen();
            EXPECT_EQ(cashOuts(), 1);
        }
        EXPECT_TRUE(c.GenerarEgreso());
    });
    EXPECT_FALSE(drop.EvaluarSaldos()) << "nothing left to collect";
    EXPECT_EQ(locks, 2);
    EXPECT_EQ(cashOuts(), 1);
    EXPECT_EQ(drawer(), money("200"));
}

TEST_F(CollectionDbTest, TheCashOutIsToldOnlyAfterTheTransactionAroundItCommits)
{
    start();
    cashIn("900");
    QSignalSpy committed(&drop, &cMainRecoleccion::EgresoGenerado);
    {
        // Left without a commit, so the block's end rolls back the collection too, although the
        // collection had finished its own work inside it.
        db::Transaction outer(cnn());
        presses = QStringLiteral("A");
        EXPECT_TRUE(drop.EvaluarSaldos());
        EXPECT_EQ(committed.count(), 0);
        // rolled back: never told
    }
    EXPECT_EQ(committed.count(), 0);
    EXPECT_EQ(cashOuts(), 0);
    {
        db::Transaction outer(cnn());
        // The rollback put the 900 back in the drawer, so the same evaluation locks and collects
        // again.
        presses = QStringLiteral("A");
        const auto doc = drop.EvaluarSaldos();
        ASSERT_TRUE(doc);
        EXPECT_EQ(committed.count(), 0);
        ASSERT_TRUE(outer.commit());
        // The signal has already arrived when commit() returns; nothing has to run the event loop
        // first.
        ASSERT_EQ(committed.count(), 1);
        EXPECT_EQ(committed.at(0).at(0).toLongLong(), doc->keyValue());
    }
    EXPECT_EQ(cashOuts(), 1);
}

TEST_F(CollectionDbTest, ConfigureNeedsItsRightAndReloadsTheAmountsAfterTheDialog)
{
    start();
    // "cajero" lacks this right; the refusal comes before the dialog is opened, so the stored
    // amounts stay as they were.
    expectRefusal(cMainRecoleccion::RightConfigure);
    drop.Configure();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(promptTexts,
              QStringList{QStringLiteral("Debe contar con los permisos necesarios para configurar la recolección "
                                         "parcial.")});

    logIn(QStringLiteral("admin"));
    drop.Configure();
    EXPECT_EQ(dialogs, 1);
    // start() had loaded an alarm of 500 and a minimum of 200. Seeing the dialog's figures here
    // proves that Configure reads the store again after the dialog closes.
    EXPECT_EQ(drop.amounts().lvar_MontoDeAlarma, money("900"));
    EXPECT_EQ(drop.amounts().lvar_MontoMinimo, money("300"));
}

} // namespace
