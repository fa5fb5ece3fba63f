// The waiter terminal from the log-in to a waiter's identification, as a
// manager opens it and the waiters use it: the consumption centre chosen by
// touch, then each waiter typing his identification text on the number pad.
#include "pos/floorpad/systemtests/Floor.h"

#include "framework/ui/MessageService.h"
#include "libs/auditrail/cMain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

using system_tests::FloorSystemTest;

class WaiterListTest : public FloorSystemTest
{
};

TEST_F(WaiterListTest, AfterTheLogInTheCentreChosenByTouchShowsTheWaiterListWithItsNumberPad)
{
    startAndLogIn();
    ASSERT_FALSE(shown("frmLogIn"));
    QWidget* centres = find("frmCConsumo");
    ASSERT_TRUE(centres);
    EXPECT_EQ(centres->windowTitle(), QStringLiteral("Centro de consumo"));
    auto* list = find<QListWidget>("lst", centres);
    ASSERT_TRUE(list);
    ASSERT_GE(list->count(), 1);
    // Every centre offered is an enabled centre of the restaurant.
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(list->item(row)->text().toStdString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CConsumo WHERE Descripcion = ? "
                                       "AND (uf_inhabilitado IS NULL OR uf_inhabilitado = 0)"),
                        {list->item(row)->text()}),
                  1);
    }
    snap(QStringLiteral("centro"));

    QWidget* waiters = chooseFirstCentre();
    ASSERT_TRUE(waiters);
    EXPECT_FALSE(shown("frmCConsumo"));
    EXPECT_EQ(waiters->windowTitle(), QStringLiteral("Meseros"));
    EXPECT_EQ(find<QLabel>("lblTitulo", waiters)->text(), QStringLiteral("Meseros"));
    EXPECT_EQ(find<QLabel>("lblMensaje", waiters)->text(), QStringLiteral("Tolvena Prime"));
    // The sample's waiters identify on the number pad only.
    EXPECT_TRUE(find<QLineEdit>("txtNum", waiters));
    EXPECT_FALSE(shown("gbMesero", waiters));
    EXPECT_EQ(quits, 0);
    snap(QStringLiteral("meseros"));
}

// The centre named in the command line's fourth part: the waiter list
// comes at once, with the terminal's own title and identification mode, as
// after choosing the centre on its form.
TEST_F(WaiterListTest, ACentreNamedOnTheCommandLineLeadsToTheListWithTheTerminalsTitleAndNumberPad)
{
    startProgram(QStringLiteral("Ejemplo/"));
    killProgram();
    setting("NodeVars", "QJCT208", "Terraza");
    const qint64 centre = count(QStringLiteral("SELECT MIN(Sys_PK) FROM CConsumo"));
    ASSERT_GT(centre, 0);
    startProgram(QStringLiteral("Ejemplo/admin/admin/%1").arg(centre));
    settle();
    EXPECT_FALSE(shown("frmCConsumo"));
    QWidget* waiters = find("frmLstMesero");
    ASSERT_TRUE(waiters);
    EXPECT_EQ(find<QLabel>("lblMensaje", waiters)->text(), QStringLiteral("Terraza"));
    EXPECT_TRUE(find<QLineEdit>("txtNum", waiters));
    EXPECT_FALSE(shown("gbMesero", waiters));
}

TEST_F(WaiterListTest, EachSampleWaiterIsAcceptedWithHisTextOnTheNumberPadAndAWrongTextIsRefused)
{
    startAndLogIn();
    QWidget* waiters = chooseFirstCentre();
    ASSERT_TRUE(waiters);

    // A text nobody has: refused, the list stays with what was typed.
    typeOnPad(waiters, QStringLiteral("9999"));
    EXPECT_EQ(find<QLineEdit>("txtNum", waiters)->text(), QStringLiteral("9999"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Información incorrecta."));
    tap("btnNum_10", waiters);
    settle();
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
    EXPECT_EQ(shown("frmLstMesero"), waiters);
    EXPECT_EQ(find<QLineEdit>("txtNum", waiters)->text(), QStringLiteral("9999"));
    snap(QStringLiteral("rechazado"));
    // "Limpiar" empties the text.
    tap("btnNum_12", waiters);
    EXPECT_EQ(find<QLineEdit>("txtNum", waiters)->text(), QString());

    const struct
    {
        qint64 waiter;
        QString typed;
        // Typed after one "Borrar" (none when empty).
        QString corrected;
    } cases[] = {
        {1, QStringLiteral("1001"), QString()},
        {2, QStringLiteral("1002"), QString()},
        // A slip taken back.
        {3, QStringLiteral("1004"), QStringLiteral("3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        waiters = find("frmLstMesero");
        ASSERT_TRUE(waiters);
        typeOnPad(waiters, c.typed);
        if (!c.corrected.isEmpty()) {
            tap("btnNum_11", waiters);
            typeOnPad(waiters, c.corrected);
        }
        EXPECT_EQ(find<QLineEdit>("txtNum", waiters)->text(), QStringLiteral("100%1").arg(c.waiter));
        const QString name = scalar(QStringLiteral("SELECT Nombre FROM Agente WHERE Sys_PK = ?"), {c.waiter}).toString();
        const QString code = scalar(QStringLiteral("SELECT Codigo FROM Agente WHERE Sys_PK = ?"), {c.waiter}).toString();
        ASSERT_FALSE(name.isEmpty());
        // The waiter's tables, with his name and code in the caption; the
        // list is gone.
        tap("btnNum_10", waiters);
        settle();
        QWidget* tables = shown("frmTableService");
        ASSERT_TRUE(tables);
        EXPECT_EQ(tables->windowTitle(), QStringLiteral("Terminal de meseros - ") + name + QStringLiteral("- ") + code);
        EXPECT_FALSE(shown("frmLstMesero"));
        // Its close command brings the list back, afresh for the next one.
        tap("btnCloseTService", tables);
        settle();
        EXPECT_FALSE(shown("frmTableService"));
        QWidget* fresh = find("frmLstMesero");
        ASSERT_TRUE(fresh);
        EXPECT_EQ(find<QLineEdit>("txtNum", fresh)->text(), QString());
        EXPECT_EQ(find<QLabel>("lblMensaje", fresh)->text(), QStringLiteral("Tolvena Prime"));
    }
    EXPECT_EQ(quits, 0);
}

TEST_F(WaiterListTest, WrongCodesOnTheNumberPadAreSlowedDownAsTheLogInIsAndEachIsLogged)
{
    startAndLogIn();
    QWidget* waiters = chooseFirstCentre();
    ASSERT_TRUE(waiters);
    ASSERT_TRUE(db().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName = 'gvar_regauditrail'")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('gvar_regauditrail', 'True')")));
    const auto press = [&](const QString& code) {
        tap("btnNum_12", waiters); // "Limpiar"
        typeOnPad(waiters, code);
        tap("btnNum_10", waiters);
        settle();
    };
    // Five wrong codes are refused as wrong; then the terminal waits, and
    // during the wait even a right code is not looked at.
    for (int i = 0; i < 5; ++i) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Información incorrecta."));
        press(QStringLiteral("%1").arg(9990 + i));
    }
    const QString wait = QStringLiteral("Demasiados intentos fallidos. Espere 2 segundos antes de volver a intentarlo.");
    for (int i = 0; i < 20; ++i) {
        messages.expectMessage(ui::Answer::Ok, wait);
        press(QStringLiteral("%1").arg(8000 + i));
    }
    messages.expectMessage(ui::Answer::Ok, wait);
    press(QStringLiteral("1001"));
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_FALSE(shown("frmTableService"));
    EXPECT_EQ(shown("frmLstMesero"), waiters);
    // Each refusal of a code is in the operation log, under the waiters.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion WHERE Tipo = 5 AND Entidad = ?"),
                    {int(auditrail::cMain::Agente)}),
              5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion WHERE Tipo = 5 AND Notas = ?"),
                    {QStringLiteral("Identificación de mesero rechazada (fallos seguidos en la terminal: 5)")}),
              1);
    // Once the wait is over the right code opens the waiter's tables.
    QTest::qWait(2100);
    press(QStringLiteral("1001"));
    EXPECT_TRUE(shown("frmTableService"));
    EXPECT_EQ(quits, 0);
}

TEST_F(WaiterListTest, LeavingFromTheCentreFormOrTheNumberPadAsksFirstAndEndsTheProgramOnlyOnYes)
{
    const struct
    {
        const char* where;
        QString question;
    } cases[] = {
        {"frmCConsumo", QStringLiteral("¿Está seguro que desea salir?")},
        {"frmLstMesero", QStringLiteral("¿Está seguro que desea salir de Terminal de meseros?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const int ended = quits;
        startAndLogIn();
        QWidget* form = find("frmCConsumo");
        ASSERT_TRUE(form);
        const bool onList = QByteArray(c.where) == "frmLstMesero";
        if (onList) {
            form = chooseFirstCentre();
            ASSERT_TRUE(form);
        }
        const char* leave = onList ? "btnNum_13" : "btnCancel";
        // "No" keeps the form and the program.
        messages.expectMessage(ui::Answer::No, c.question);
        tap(leave, form);
        settle();
        EXPECT_EQ(shown(c.where), form);
        EXPECT_EQ(quits, ended);
        // "Sí" ends the program without another question.
        const qsizetype before = messages.messagesSeen().size();
        messages.expectMessage(ui::Answer::Yes, c.question);
        tap(leave, form);
        settle();
        EXPECT_EQ(messages.messagesSeen().size(), before + 1);
        EXPECT_EQ(quits, ended + 1);
        EXPECT_FALSE(shown(c.where));
        EXPECT_FALSE(shown("frmMain"));
        killProgram();
    }
}

} // namespace
