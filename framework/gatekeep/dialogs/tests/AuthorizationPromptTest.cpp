/*
 * Tests the whole path from a refused right to the supervisor's answer: CheckItem opens the real
 * dialog, a scripted handler types into it, and the credentials are checked against the test
 * database. The fixture installs the dialog as the program-wide prompt and removes it afterwards.
 * Each test logs in a waiter who lacks the right, runs a check, and looks at the grant and the
 * recorded supervisor.
 */
#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
#include "framework/gatekeep/tests/GatekeepTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest-spi.h>

namespace {

const QString PriceChange = QStringLiteral("QJ1-20-10-003");

// The program's set-up: the dialog prompt installed for every manager.
class AuthorizationPromptDbTest : public GatekeepTest
{
protected:
    void SetUp() override
    {
        GatekeepTest::SetUp();
        // With no prompt of its own, the manager falls back to the installed one, which is the
        // path under test.
        users.setSupervisorPrompt({});
        gatekeep::installAuthorizationDialog();
    }
    void TearDown() override
    {
        // The installed prompt is static and outlives the fixture, so leaving it would let one
        // test affect the next.
        gatekeep::installSupervisorPrompt({});
        GatekeepTest::TearDown();
    }
};

// Types into the dialog and clicks one of its buttons, as a supervisor would.
ScriptedDialogs::Handler supervisorTypes(QString user, QString password, const char* button,
                                         QString* shownText = nullptr)
{
    // The strings are captured by value, but shownText and button are plain pointers: what they
    // point to must live until the dialog has run.
    return [=](QDialog& d) {
        if (shownText)
            *shownText = d.findChild<QLabel*>(QStringLiteral("lblMensaje"))->text();
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtUsuario")), user);
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtContrasena")), password);
        QTest::mouseClick(d.findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
        // The click has already closed the dialog, or left it open, so its result is what a real
        // run would have returned.
        return d.result();
    };
}

// Covers the three ways the dialog can end. The wrong password brings back the directory's own
// refusal, while cancelling gives the plain lack of permission even though the credentials typed
// were right. The granted case expects key 3 as the authorising user and an empty LastError.
TEST_F(AuthorizationPromptDbTest, TheSupervisorAnswersInTheDialog)
{
    const struct {
        const char* name;
        const char* user;
        const char* password;
        const char* button;
        bool granted;
        qint64 authorized;
        QString refusal;
    } cases[] = {
        {"accepted by a supervisor", "gerente", "gerente", "cmdAceptar", true, 3, {}},
        {"wrong password", "gerente", "otra", "cmdAceptar", false, 0,
         QStringLiteral("Usuario o contraseña incorrectos.")},
        {"cancelled", "gerente", "gerente", "cmdCancelar", false, 0,
         QStringLiteral("No cuenta con los permisos necesarios para realizar esta operación.")},
    };
    // One log-in serves all cases, because a supervisor's grant does not change the current user.
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script for each case, so a dialog left unanswered is charged to the case that
        // expected it.
        ScriptedDialogs dialogs;
        QString shown;
        dialogs.expectDialog(QStringLiteral("dlgAutorizacion"),
                             supervisorTypes(QString::fromUtf8(c.user), QString::fromUtf8(c.password), c.button,
                                             &shown));
        // The accepted case runs first, so the later ones also show that a new check clears the
        // earlier supervisor: they expect key 0.
        EXPECT_EQ(users.CheckItem(PriceChange, false, true, QStringLiteral("Autorice el cambio de precio")),
                  c.granted);
        EXPECT_TRUE(dialogs.allConsumed());
        // The caller's text must reach the dialog unchanged, in place of the default text that
        // names the right.
        EXPECT_EQ(shown, QStringLiteral("Autorice el cambio de precio"));
        EXPECT_EQ(authorizedKey(), c.authorized);
        EXPECT_EQ(users.LastError(), c.refusal);
    }
}

TEST_F(AuthorizationPromptDbTest, ABlankUserNameIsToldAndTheDialogStaysOpen)
{
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("nombre de usuario del supervisor"));
    dialogs.expectDialog(QStringLiteral("dlgAutorizacion"), [](QDialog& d) {
        // The result of this first attempt is dropped: accept refuses the blank name, shows the
        // message and leaves the dialog running.
        supervisorTypes(QStringLiteral("  "), QStringLiteral("x"), "cmdAceptar")(d);
        EXPECT_TRUE(d.isVisible());
        // The refused attempt leaves "x" in the password box, and typing on would give "xgerente".
        // The user box needs no clearing, since accept empties it.
        d.findChild<QLineEdit*>(QStringLiteral("txtContrasena"))->clear();
        return supervisorTypes(QStringLiteral("gerente"), QStringLiteral("gerente"), "cmdAceptar")(d);
    });
    EXPECT_TRUE(users.CheckItem(PriceChange, false, true));
    EXPECT_EQ(authorizedKey(), 3);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(AuthorizationPromptDbTest, AnUnscriptedDialogFailsTheTestThatOpenedItAndIsARefusal)
{
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    // Starts as true so that the check below proves the refusal was really assigned inside the
    // macro.
    bool granted = true;
    // The test main's runner answers here, as in any test that forgot the
    // dialog.
    EXPECT_NONFATAL_FAILURE(granted = users.CheckItem(PriceChange, false, true),
                            "diálogo \"dlgAutorizacion\" (Autorización) sin respuesta en el guion");
    EXPECT_FALSE(granted);
    EXPECT_EQ(users.AuthorizedUser(), nullptr);
}

} // namespace
