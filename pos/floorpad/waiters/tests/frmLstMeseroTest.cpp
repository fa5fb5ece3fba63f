/*
 * Checks how the waiter list turns a button press, a given text or the number pad into an accepted
 * waiter, for each identification mode. Tests write the identification rows first, then show the
 * list and act on its widgets or call Comando. An accepted waiter's key is appended to
 * terminal->tablesOpenedFor, which keeps growing, so its contents show who was accepted and in
 * what order. Messages get their answers from ScriptedMessages, queued before the action that
 * raises them.
 */
#include "pos/floorpad/waiters/tests/WaiterTerminal.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

using testing_support::child;

namespace {

const QString NotFoundByReader = QStringLiteral(
    "No se encontró ningún mesero con la información proporcionada. Por favor pase nuevamente el dedo sobre el lector.");
// Equal to the first sentence of the reader's text, so the tests compare whole texts; a prefix
// check could not tell the two modes apart.
const QString NotFoundByText = QStringLiteral("No se encontró ningún mesero con la información proporcionada.");

class frmLstMeseroDbTest : public WaiterFormsDbTest
{
protected:
    // The list shown in that identification mode.
    void showList(int mode, bool padOnly = false)
    {
        startTerminal();
        // Both switches are set before IrAListaMeseros, so the list is already built for the
        // wanted mode.
        terminal->mode = mode;
        terminal->padOnly = padOnly;
        terminal->IrAListaMeseros();
        ASSERT_TRUE(terminal->list);
    }
    floorpad::frmLstMesero& list() { return *terminal->list; }
    template <typename T> T* part(const char* name) { return child<T>(list(), name); }
    // A part that is not found also counts as not shown, so a check that expects false depends on
    // the name being spelled right. A part inside a hidden panel is not visible either.
    bool shown(const char* name) { return part<QWidget>(name) && part<QWidget>(name)->isVisible(); }

    // Leaves out hidden buttons and those without a caption. The order is that of findChildren
    // walking the object tree, not the position on the screen.
    QStringList captions()
    {
        QStringList names;
        for (fingerkit::GridButton* b : list().findChildren<fingerkit::GridButton*>())
            if (b->isVisible() && !b->Caption().isEmpty())
                names << b->Caption();
        return names;
    }
    // Finds the waiter by caption among the visible buttons only, so the grid must be in sight. It
    // returns right after the click, because the click may hide the grid the loop is walking over.
    void press(const QString& waiter)
    {
        for (fingerkit::GridButton* b : list().findChildren<fingerkit::GridButton*>())
            if (b->isVisible() && b->Caption() == waiter) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button for " << waiter.toStdString();
    }
    void tap(const char* name) { QTest::mouseClick(part<widgets::TouchButton>(name), Qt::LeftButton); }
    // Clears the box first, so a password does not join one left from before. An empty text sends
    // no keys and leaves the box empty.
    void typePassword(const QString& text)
    {
        QLineEdit* box = part<QLineEdit>("txtPWD");
        box->clear();
        QTest::keyClicks(box, text);
    }
    void padType(const QString& digits)
    {
        // The button names count from 0 while the digits start at 1: "1" is btnNum_0, "7" is
        // btnNum_6 and "9" is btnNum_8. Zero comes last as btnNum_9 and needs its own branch,
        // since 0 - 1 would name no button.
        for (QChar d : digits)
            tap(d == u'0' ? "btnNum_9" : qPrintable(QStringLiteral("btnNum_%1").arg(d.digitValue() - 1)));
    }
    // text() gives the real digits even though the box shows them masked.
    QString padText() { return part<QLineEdit>("txtNum")->text(); }
};

// In mode 0 the press alone accepts, with no password and no message. Beto is pressed before Ana,
// so the captain flags must read false, then true, and the last one accepted remains the current
// waiter.
TEST_F(frmLstMeseroDbTest, ModeNoneOpensTheTablesOfTheWaiterPressed)
{
    showList(0);
    EXPECT_EQ(list().windowTitle(), QStringLiteral("Meseros"));
    EXPECT_EQ(part<QLabel>("lblMensaje")->text(), QStringLiteral("Tolvena Prime"));
    EXPECT_EQ(captions(), (QStringList{"Ana", "Beto", "Carla"})) << "by name";
    EXPECT_TRUE(shown("eRTitle") && shown("eRM"));
    EXPECT_FALSE(shown("eRNumberKeyB") || shown("eRLogin"));
    EXPECT_TRUE(list().exitQuestion());
    press(QStringLiteral("Beto"));
    press(QStringLiteral("Ana"));
    EXPECT_EQ(terminal->tablesOpenedFor, (QList<qint64>{12, 11}));
    EXPECT_EQ(terminal->captainFlags, (QList<bool>{false, true}));
    EXPECT_EQ(terminal->waiters().gWaiter().Nombre(), QStringLiteral("Ana"));
    // The question asked on closing is switched off once a waiter has been accepted.
    EXPECT_FALSE(list().exitQuestion());
}

TEST_F(frmLstMeseroDbTest, ModePasswordAsksForTheStoredPasswordOfEachWaiter)
{
    // The three waiters cover three situations: Beto has a password, Carla has a row without one
    // and Ana has no row at all.
    identify(12, QStringLiteral("beto-1"), QString());
    identify(13, QString(), QStringLiteral("3333")); // a row without a password
    showList(1);

    // Typed text before anybody was pressed.
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        list().Comando(QStringLiteral("beto-1"));
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_EQ(messages.messagesSeen().at(0).text, QStringLiteral("Seleccione un mesero."));
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
        EXPECT_FALSE(shown("eRLogin"));
    }
    // Passwords are compared with regard to case, so "Beto-1" fails. Ana passes with any text and
    // Carla with none, as neither has a password stored. Beto's three refusals stay under the five
    // that bring on a wait in the next test, so his fourth try is still examined.
    const struct Case
    {
        const char* waiter;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"Beto", "beto-2", false}, {"Beto", "Beto-1", false}, {"Beto", "", false}, {"Beto", "beto-1", true},
        {"Ana", "lo que sea", true}, {"Carla", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.waiter) + " / " + c.typed);
        // The list of opened tables carries over from case to case, so each case compares with the
        // size it found.
        const qsizetype opened = terminal->tablesOpenedFor.size();
        press(QString::fromUtf8(c.waiter));
        ASSERT_TRUE(shown("eRLogin"));
        EXPECT_FALSE(shown("eRM") || shown("eRTitle"));
        EXPECT_EQ(part<QLabel>("lblMesero")->text(), QString::fromUtf8(c.waiter));
        EXPECT_EQ(part<QLineEdit>("txtPWD")->text(), QString()) << "the box is empty whenever the panel shows";
        EXPECT_EQ(part<QLineEdit>("txtPWD")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(app->gKeyboardTarget(), part<QLineEdit>("txtPWD"));
        // Typed text is switched off at the terminal while the panel is open and is back on after
        // the waiter is accepted.
        EXPECT_FALSE(terminal->typedTextAccepted);
        typePassword(QString::fromUtf8(c.typed));
        ScriptedMessages messages;
        if (!c.accepted)
            messages.expectMessage(ui::Answer::Ok);
        tap("btnOK");
        if (c.accepted) {
            EXPECT_TRUE(messages.messagesSeen().isEmpty());
            EXPECT_FALSE(shown("eRLogin"));
            EXPECT_TRUE(shown("eRM"));
            EXPECT_TRUE(terminal->typedTextAccepted);
            ASSERT_EQ(terminal->tablesOpenedFor.size(), opened + 1);
            EXPECT_EQ(terminal->waiters().gWaiter().Nombre(), QString::fromUtf8(c.waiter));
        } else {
            ASSERT_EQ(messages.messagesSeen().size(), 1);
            EXPECT_EQ(messages.messagesSeen().at(0).text, QStringLiteral("La contraseña es incorrecta."));
            EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
            EXPECT_TRUE(shown("eRLogin")) << "the panel stays";
            EXPECT_EQ(terminal->tablesOpenedFor.size(), opened);
            // Goes back to the grid; with the panel still open the next press() would find no
            // visible button.
            tap("btnCancel");
            EXPECT_FALSE(shown("eRLogin"));
            EXPECT_EQ(part<QLineEdit>("txtPWD")->text(), QString());
        }
    }
    // One key for each accepted case, in the order of the table; the refusals added nothing.
    EXPECT_EQ(terminal->tablesOpenedFor, (QList<qint64>{12, 11, 13}));
}

TEST_F(frmLstMeseroDbTest, WrongPasswordsAreSlowedDownPerWaiterAndPerTerminalAsTheLogInIs)
{
    identify(11, QStringLiteral("ana-1"), QString());
    identify(12, QStringLiteral("beto-1"), QString());
    showList(1);
    // The throttle reads this variable by reference, so the test moves time by hand with addSecs
    // and does not have to sleep.
    QDateTime now = QDateTime(QDate(2026, 12, 27), QTime(20, 0), QTimeZone::utc());
    terminal->waiters().setThrottleClock([&now] { return now; });
    // Makes one full try and returns the message shown, or an empty text when the waiter is
    // accepted. It cancels a panel that stayed open, so the next try can press a button again.
    const auto attempt = [&](const char* waiter, const char* password, bool refused = true) {
        press(QString::fromUtf8(waiter));
        typePassword(QString::fromUtf8(password));
        ScriptedMessages messages;
        if (refused)
            messages.expectMessage(ui::Answer::Ok);
        tap("btnOK");
        const QString said = messages.messagesSeen().isEmpty() ? QString() : messages.messagesSeen().at(0).text;
        if (shown("eRLogin"))
            tap("btnCancel");
        return said;
    };
    const QString wrong = QStringLiteral("La contraseña es incorrecta.");
    const auto waitOf = [](int seconds) {
        return QStringLiteral("Demasiados intentos fallidos. Espere %1 segundos antes de volver a intentarlo.").arg(seconds);
    };
    // All five slips still get the ordinary message; the wait starts with the fifth and shows only
    // on the following try.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(attempt("Beto", "adivina"), wrong) << i;
    // The right password is not looked at during the wait, for Beto nor,
    // at this terminal, for anybody else.
    EXPECT_EQ(attempt("Beto", "beto-1"), waitOf(2));
    // Ana has made no mistake, yet she gets the same 2 seconds, because the wait also holds for
    // the terminal.
    EXPECT_EQ(attempt("Ana", "ana-1"), waitOf(2));
    // Exactly the announced time is enough: at 20:00:02 the password is examined again.
    now = now.addSecs(2);
    // The sixth wrong password raises the wait from 2 to 4 seconds. The two tries turned away
    // during the wait did not count, or the figure would be higher.
    EXPECT_EQ(attempt("Beto", "adivina"), wrong);
    EXPECT_EQ(attempt("Beto", "beto-1"), waitOf(4)); // each refusal doubles the wait
    now = now.addSecs(4);
    // At 20:00:06 the wait is over and the right password opens Beto's tables, so no message is
    // scripted.
    EXPECT_EQ(attempt("Beto", "beto-1", false), QString());
    EXPECT_EQ(terminal->tablesOpenedFor, (QList<qint64>{12}));
    // A success clears the count: the next slip is refused as a slip.
    EXPECT_EQ(attempt("Ana", "adivina"), wrong);
}

TEST_F(frmLstMeseroDbTest, ModeReaderAcceptsTheFirstWaiterWhoseCodeAndPasswordGiveTheText)
{
    identify(11, QStringLiteral("ana"), QString());
    identify(12, QStringLiteral("beto"), QString());
    showList(2);
    // The reader's text is built in two layers: the password is put in stored form, joined to the
    // code "M12", and the whole is put in stored form again. Carla has no password, so hers is the
    // stored form of the code alone.
    const QString beto = stored(QStringLiteral("M12") + stored(QStringLiteral("beto")));
    const QString carla = stored(QStringLiteral("M13"));
    {
        ScriptedMessages messages;
        press(QStringLiteral("Ana")); // a press only selects
        EXPECT_TRUE(messages.messagesSeen().isEmpty());
        EXPECT_TRUE(terminal->tablesOpenedFor.isEmpty());
    }
    // The misses are near ones: code and password in plain form, the same with only the outer
    // layer applied, and a text that has nothing to do with any waiter.
    for (const QString& miss : {QStringLiteral("M12beto"), stored(QStringLiteral("M12beto")), QStringLiteral("x")}) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        list().Comando(miss);
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_EQ(messages.messagesSeen().at(0).text, NotFoundByReader);
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(terminal->tablesOpenedFor.isEmpty());
    // Ana is still the one pressed, yet the texts decide: Beto and then Carla are accepted, and
    // the list goes on taking texts after the first success.
    list().Comando(beto);
    list().Comando(carla);
    EXPECT_EQ(terminal->tablesOpenedFor, (QList<qint64>{12, 13}));
}

TEST_F(frmLstMeseroDbTest, ModeIdentificationTextAcceptsItsWaiterWhateverWasPressed)
{
    identify(11, QString(), QStringLiteral("1111"));
    identify(12, QStringLiteral("beto"), QStringLiteral("2222"));
    showList(3);
    {
        ScriptedMessages messages;
        press(QStringLiteral("Ana"));
        EXPECT_TRUE(messages.messagesSeen().isEmpty()) << "a press alone identifies nobody";
        EXPECT_TRUE(terminal->tablesOpenedFor.isEmpty());
    }
    // The text belongs to Beto although Ana was pressed, so the selection has no say in this mode.
    list().Comando(QStringLiteral("2222"));
    EXPECT_EQ(terminal->tablesOpenedFor, (QList<qint64>{12}));
    // "22222" shows that the whole text has to match and not just its beginning; "beto" shows that
    // a password does not serve as an identification text.
    for (const char* miss : {"3333", "22222", "beto"}) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        list().Comando(QString::fromUtf8(miss));
        ASSERT_EQ(messages.messagesSeen().size(), 1) << miss;
        EXPECT_EQ(messages.messagesSeen().at(0).text, NotFoundByText);
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
    }
    EXPECT_EQ(terminal->tablesOpenedFor, (QList<qint64>{12}));
}

TEST_F(frmLstMeseroDbTest, AnUnknownModeIdentifiesNobodyByButtonOrText)
{
    identify(12, QString(), QStringLiteral("2222"));
    // Mode 7 is none of the modes 0 to 3 tested above. Press and text are both ignored without a
    // message, even though "2222" is stored for Beto.
    showList(7);
    ScriptedMessages messages;
    press(QStringLiteral("Beto"));
    list().Comando(QStringLiteral("2222"));
    EXPECT_TRUE(messages.messagesSeen().isEmpty());
    EXPECT_TRUE(terminal->tablesOpenedFor.isEmpty());
    EXPECT_FALSE(shown("eRLogin"));
}

TEST_F(frmLstMeseroDbTest, OnTheNumberPadOnlyThePadIdentifiesInEveryModeWithoutAPassword)
{
    identify(11, QStringLiteral("ana"), QStringLiteral("1111"));
    identify(12, QStringLiteral("beto"), QStringLiteral("2222"));
    // The terminal is started once and serves all modes, which is why showList(), which starts it
    // each time, is not used here.
    startTerminal();
    for (int mode : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(mode);
        terminal->mode = mode;
        terminal->padOnly = true;
        // Emptied for each mode, so that the exact comparison with one key at the end holds on
        // every round.
        terminal->tablesOpenedFor.clear();
        terminal->IrAListaMeseros();
        ASSERT_TRUE(terminal->list);
        EXPECT_TRUE(shown("eRNumberKeyB") && shown("eRTitle"));
        EXPECT_FALSE(shown("eRM"));
        EXPECT_EQ(part<fingerkit::eBtnsGrid>("gbMesero")->Rows(), 0) << "the grid stays empty";
        EXPECT_EQ(part<QLineEdit>("txtNum")->echoMode(), QLineEdit::Password);
        {
            ScriptedMessages messages;
            // In mode 3 this very text would identify Beto; with the pad on, texts from outside
            // are ignored in every mode.
            list().Comando(QStringLiteral("2222"));
            EXPECT_TRUE(messages.messagesSeen().isEmpty());
            EXPECT_TRUE(terminal->tablesOpenedFor.isEmpty());
        }
        // Bad input: an empty pad, a text of nobody; "Entrar" keeps the pad.
        for (const char* typed : {"", "2223"}) {
            // Empties the pad, so each text is typed from nothing and the first case really enters
            // an empty one.
            tap("btnNum_12");
            padType(QString::fromUtf8(typed));
            ScriptedMessages messages;
            messages.expectMessage(ui::Answer::Ok);
            tap("btnNum_10");
            ASSERT_EQ(messages.messagesSeen().size(), 1) << typed;
            EXPECT_EQ(messages.messagesSeen().at(0).text, QStringLiteral("Información incorrecta."));
            EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
            EXPECT_EQ(padText(), QString::fromUtf8(typed));
        }
        tap("btnNum_11"); // Borrar
        // The refused "2223" was kept, so erasing one digit leaves "222" and adding a 2 gives
        // Beto's "2222".
        EXPECT_EQ(padText(), QStringLiteral("222"));
        padType(QStringLiteral("2"));
        ScriptedMessages messages;
        tap("btnNum_10");
        EXPECT_TRUE(messages.messagesSeen().isEmpty()) << "never asks a password";
        EXPECT_FALSE(shown("eRLogin"));
        EXPECT_EQ(terminal->tablesOpenedFor, (QList<qint64>{12}));
        // The next mode then gets a new list with an empty pad.
        delete terminal->list.data();
        settle();
    }
}

TEST_F(frmLstMeseroDbTest, TheNumberPadEditsItsText)
{
    showList(0, true);
    // In the keys, B stands for erasing the last digit and L for clearing. The pad is not reset
    // between cases, so each starts from the text before it: after the ten digits, B leaves
    // "123456789". Erasing an empty pad does nothing, and "9B0" goes through "9" and "" to "0".
    const struct { const char* keys; const char* text; } cases[] = {
        {"1234567890", "1234567890"}, {"B", "123456789"}, {"L", ""}, {"B", ""}, {"9B0", "0"},
    };
    for (const auto& c : cases) {
        for (const char* k = c.keys; *k; ++k) {
            if (*k == 'B')
                tap("btnNum_11");
            else if (*k == 'L')
                tap("btnNum_12");
            else
                padType(QString(QChar::fromLatin1(*k)));
        }
        EXPECT_EQ(padText(), QString::fromUtf8(c.text)) << c.keys;
    }
    // Blanks typed into the box are trimmed before the next key.
    part<QLineEdit>("txtNum")->setText(QStringLiteral(" 7 "));
    padType(QStringLiteral("8"));
    // Without the trimming, " 7 " followed by 8 would give " 7 8".
    EXPECT_EQ(padText(), QStringLiteral("78"));
}

TEST_F(frmLstMeseroDbTest, ThePadWithoutAnyWaiterAsksForIdentifiers)
{
    // Runs before the list is shown, so it finds no waiters at all. That calls for another message
    // than a text that merely matches nobody.
    exec("DELETE FROM Agente");
    showList(0, true);
    // A digit is typed so that the message cannot be put down to an empty pad.
    padType(QStringLiteral("1"));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok);
    tap("btnNum_10");
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().at(0).text,
              QStringLiteral("No existe información par autenticación de meseros. Por favor agregue un "
                             "identificador para cada uno de los meseros."));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
}

TEST_F(frmLstMeseroDbTest, AWaiterWhoCannotBeLoadedIsReportedAndTheListStays)
{
    showList(0);
    // Another workstation removes him after the list was loaded.
    exec("DELETE FROM Agente WHERE Sys_PK = 12");
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok);
    // The button is still there because the grid keeps what was read on opening; the waiter
    // himself is read again on the press, and that is where it fails.
    press(QStringLiteral("Beto"));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().at(0).text,
              QStringLiteral("Error al obtener mesero. No se pudo leer el mesero 12."));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
    EXPECT_TRUE(terminal->tablesOpenedFor.isEmpty());
    // Nobody was accepted, so closing the list must still ask.
    EXPECT_TRUE(list().exitQuestion());
    EXPECT_TRUE(list().isVisible());
}

TEST_F(frmLstMeseroDbTest, LeavingAsksFirst)
{
    showList(0, true);
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::No);
    // The pad's button and closing the window are two ways out with different questions; a No to
    // either keeps the list open and the program running.
    tap("btnNum_13");
    messages.expectMessage(ui::Answer::No);
    EXPECT_FALSE(list().close());
    ASSERT_EQ(messages.messagesSeen().size(), 2);
    EXPECT_EQ(messages.messagesSeen().at(0).text, QStringLiteral("¿Está seguro que desea salir de Terminal de meseros?"));
    EXPECT_EQ(messages.messagesSeen().at(0).buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Question);
    EXPECT_EQ(messages.messagesSeen().at(1).text, QStringLiteral("Está seguro que desea salir del programa."));
    EXPECT_TRUE(list().isVisible());
    EXPECT_EQ(terminal->ends, 0);

    messages.expectMessage(ui::Answer::Yes);
    tap("btnNum_13");
    EXPECT_EQ(terminal->ends, 1);
    // Once the program ends (or a waiter is accepted) the list closes unasked.
    EXPECT_TRUE(list().close());
    // Still the three questions from before: the last close() raised none.
    EXPECT_EQ(messages.messagesSeen().size(), 3);
}

TEST_F(frmLstMeseroDbTest, ItsKeysRunTheOptionsCommands)
{
    showList(0);
    // The modifiers decide as much as the key. Alt+3 counts only from the keypad, and F2 or F4
    // alone does nothing; a null command marks the combinations that must be ignored.
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* command; } cases[] = {
        {Qt::Key_F2, Qt::ShiftModifier, "2"},
        {Qt::Key_3, Qt::AltModifier | Qt::KeypadModifier, "3"},
        {Qt::Key_F4, Qt::AltModifier, "4"},
        {Qt::Key_F2, Qt::NoModifier, nullptr},
        {Qt::Key_3, Qt::AltModifier, nullptr},
        {Qt::Key_F4, Qt::NoModifier, nullptr},
    };
    QStringList expected;
    for (const auto& c : cases) {
        // Only the release is sent, so the command has to come from the release and not from the
        // press.
        QTest::keyRelease(&list(), c.key, c.modifiers);
        if (c.command)
            expected << QString::fromUtf8(c.command);
        // The whole history is compared after every key, so an ignored key that ran something, or
        // a command run twice, fails at once.
        EXPECT_EQ(terminal->commands, expected);
    }
    tap("btnOpciones");
    EXPECT_EQ(terminal->optionsShown, 1);
}

} // namespace
