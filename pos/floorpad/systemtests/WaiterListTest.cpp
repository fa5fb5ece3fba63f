// The waiter terminal from the log-in to a waiter's identification, as a
// manager opens it and the waiters use it: the consumption centre chosen by
// touch, then each waiter typing his identification text on the number pad.
#include "pos/floorpad/systemtests/Floor.h"

#include "framework/ui/MessageService.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

using system_tests::FloorSystemTest;

class WaiterListTest : public FloorSystemTest
{
protected:
    // Started on the sample, logged in as the administrator by touch.
    void startAndLogIn()
    {
        startProgram(QStringLiteral("Ejemplo/"));
        ASSERT_TRUE(find("frmLogIn"));
        logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        ASSERT_FALSE(shown("frmLogIn"));
    }

    // The centre form's first centre chosen by touch and confirmed: the
    // waiter list is on screen.
    QWidget* chooseFirstCentre()
    {
        QWidget* centres = find("frmCConsumo");
        if (!centres)
            return nullptr;
        auto* list = find<QListWidget>("lst", centres);
        if (!list || list->count() < 1)
            return nullptr;
        tapRow(list, 0);
        chosenCentre = list->item(0)->text();
        tap("btnOK", centres);
        settle();
        return shown("frmLstMesero");
    }

    // Types the text on the list's number pad, key by key.
    void typeOnPad(QWidget* list, const QString& digits)
    {
        for (const QChar digit : digits) {
            const int value = digit.digitValue();
            const QByteArray name = "btnNum_" + QByteArray::number(value == 0 ? 9 : value - 1);
            tap(name.constData(), list);
        }
    }

    QString chosenCentre;
};

TEST_F(WaiterListTest, AfterTheLogInTheCentreChosenByTouchShowsTheWaiterListWithItsNumberPad)
{
    startAndLogIn();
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
        ASSERT_FALSE(name.isEmpty());
        // No table screen on this terminal yet: the waiter is greeted by
        // name and told so, and the list starts afresh for the next one.
        const qsizetype before = messages.messagesSeen().size();
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Bienvenido, ") + name + QStringLiteral("."));
        tap("btnNum_10", waiters);
        settle();
        ASSERT_EQ(messages.messagesSeen().size(), before + 1);
        EXPECT_TRUE(messages.messagesSeen().last().text.contains(
            QStringLiteral("El servicio de mesas aún no está disponible en esta terminal.")));
        QWidget* fresh = find("frmLstMesero");
        ASSERT_TRUE(fresh);
        EXPECT_EQ(find<QLineEdit>("txtNum", fresh)->text(), QString());
        EXPECT_EQ(find<QLabel>("lblMensaje", fresh)->text(), QStringLiteral("Tolvena Prime"));
    }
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
