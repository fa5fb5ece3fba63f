/*
 * Drives the log-in form with key and mouse events against a test database and checks what the
 * user sees and what the application did. One fixture starts the program without a user and works
 * on the waiting form, the other passes a user on the command line so that the log-in runs during
 * the start. Message boxes are answered by a script that has to be set up before the action that
 * opens them. The count of LoadConfig runs and the manager's current user tell whether a log-in
 * really went through.
 */
#include "pos/shared/tests/PosTestSupport.h"

#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/shell/screens/frmLogIn.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "framework/gatekeep/UserManager.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// The log-in form on screen after the chooser connected (no user on the
// command line).
class LogInDbTest : public pos_test::PosAppDbTest
{
protected:
    void SetUp() override
    {
        PosAppDbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the program is started on a broken setup.
        if (HasFatalFailure())
            return;
        // The connection has to be written before the start, which names it on its command line.
        writeConnections({QStringLiteral("Caja")});
        start(QStringLiteral("/caja/ /"));
        ASSERT_TRUE(logInShown());
        form = logIn();
        user = child<QLineEdit>(*form, "Text1");
        password = child<QLineEdit>(*form, "Text2");
        accept = child<widgets::TouchButton>(*form, "cmdAceptar");
        cancel = child<widgets::TouchButton>(*form, "cmdCancelar");
        // The boxes and buttons are looked up by object name; a renamed one stops the test here
        // and not at a null pointer later.
        ASSERT_TRUE(user && password && accept && cancel);
    }

    // Replaces the content of both boxes. Key clicks add to the text already there, such as the
    // user name a refusal leaves behind, so each box is cleared first.
    void type(const QString& userName, const QString& secret)
    {
        user->clear();
        QTest::keyClicks(user, userName);
        password->clear();
        QTest::keyClicks(password, secret);
    }

    // These pointers belong to the form's widgets. After a successful log-in the form is deleted,
    // and they must not be used any more.
    pos::frmLogIn* form = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    widgets::TouchButton* accept = nullptr;
    widgets::TouchButton* cancel = nullptr;
};

TEST_F(LogInDbTest, TheFormShowsItsTextsAndTakesTheFocusSwitch)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Acceso al sistema"));
    EXPECT_EQ(child<QLabel>(*form, "lblBienvenida")->text(), QStringLiteral("Bienvenido."));
    EXPECT_EQ(child<QLabel>(*form, "ShortcutCaption1")->text(), QStringLiteral("Usuario:"));
    EXPECT_EQ(child<QLabel>(*form, "ShortcutCaption2")->text(), QStringLiteral("Contraseña:"));
    // Caption() gives the text with the "&" of the shortcut letter still in it.
    EXPECT_EQ(accept->Caption(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(cancel->Caption(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The main window must not pull the focus away while the form is up.
    EXPECT_FALSE(app->gKeepCommandFocus);
}

// Three blanks count as no name at all. The password stays as typed, so after the hint only the
// name has to be entered again.
TEST_F(LogInDbTest, BlanksAsUserGiveTheHintAndEmptyTheBoxWithoutAskingTheManager)
{
    type(QStringLiteral("   "), QStringLiteral("admin"));
    ScriptedMessages messages;
    // The answer is queued before the click because the message box opens and closes while the
    // click is being handled.
    messages.expectMessage(ui::Answer::Ok);
    QTest::mouseClick(accept, Qt::LeftButton);
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().at(0).text,
              QStringLiteral("Debe escribir el nombre de usuario.\r\n\r\nSi acaba de instalar la aplicación el nombre "
                             "de inicio de sesión predeterminado es: admin"));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
    EXPECT_TRUE(user->text().isEmpty());
    // "Text1e" is a second box for the user name and has to be emptied together with "Text1".
    EXPECT_TRUE(child<QLineEdit>(*form, "Text1e")->text().isEmpty());
    EXPECT_EQ(password->text(), QStringLiteral("admin"));
    EXPECT_EQ(form->focusWidget(), user);
    // No current user, and a hint in place of a refusal, show that the log-in stopped before the
    // check.
    EXPECT_EQ(app->gUM()->CurrentUser(), nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LogInDbTest, ARefusalShowsTheManagersTextAndClearsOnlyThePassword)
{
    const struct {
        const char* name;
        const char* user;
        const char* password;
        const char* text;
    } cases[] = {
        {"wrong password", "admin", "otra", "Usuario o contraseña incorrectos."},
        {"disabled user", "gerente", "gerente", "El usuario está deshabilitado."},
    };
    // The account is switched off in the database, so the second case is refused with a text of
    // its own and not as a wrong password.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE TUser SET Habilitado = 0 WHERE Usuario = ?"),
                              {QStringLiteral("gerente")}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        // A new script for each case starts with an empty list, so exactly one message is expected
        // each time.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.text));
        QTest::mouseClick(accept, Qt::LeftButton);
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
        EXPECT_EQ(user->text(), QString::fromUtf8(c.user));
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(*form, "Text2e")->text().isEmpty());
        // The name is kept and the focus waits in the emptied password box, ready for another try.
        EXPECT_EQ(form->focusWidget(), password);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(app->loadConfigCount(), 0);
    }
}

// Walks the focus from user to password to the Accept button. Enter in the password box only
// reaches the button and does not press it, so no log-in may have happened by then.
TEST_F(LogInDbTest, EnterMovesTheFocusAndNeverLogsInByItself)
{
    type(QStringLiteral("admin"), QStringLiteral("admin"));
    user->setFocus();
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), password);
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), accept);
    EXPECT_EQ(app->loadConfigCount(), 0);
    EXPECT_EQ(app->gUM()->CurrentUser(), nullptr);
    // The key is sent straight to the password box although the button holds the focus; the form
    // handles it by the box that receives it and moves to the user box.
    QTest::keyClick(password, Qt::Key_Up);
    EXPECT_EQ(form->focusWidget(), user);
    QTest::keyClick(user, Qt::Key_Down);
    EXPECT_EQ(form->focusWidget(), password);
}

// Logging in asks only for a valid user. The failed CheckItem shows that this one lacks the right
// asked for and is still let in.
TEST_F(LogInDbTest, AUserWithoutAnyRightLogsInAndTheFormGoes)
{
    type(QStringLiteral("mesero"), QStringLiteral("mesero"));
    QTest::mouseClick(accept, Qt::LeftButton);
    EXPECT_EQ(app->loadConfigCount(), 1);
    ASSERT_NE(app->gUM()->CurrentUser(), nullptr);
    EXPECT_EQ(app->gUM()->CurrentUser()->UserName(), QStringLiteral("mesero"));
    EXPECT_FALSE(app->gUM()->CheckItem(QStringLiteral("QJ1-20-11-001")));
    EXPECT_NE(app->gLogger(), nullptr);
    // The form is deleted only once control returns to the event loop. No loop runs inside the
    // test, so the pending deletions are carried out by hand before the form is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(logIn(), nullptr);
}

TEST_F(LogInDbTest, TheCloseBoxIsRefusedAndCancelAsksBeforeEnding)
{
    // close() returns false when the form refuses the close event, which its close guard makes it
    // do.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    {
        // Each answer has its own block, so the script for No is gone before the one for Yes is
        // set up.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No,
                               QStringLiteral("¿Seguro desea cancelar la autenticación y salir del programa?"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
    }
    EXPECT_TRUE(form->isVisible());
    // After No the form stays and the program has not been asked to quit; after Yes it is asked
    // exactly once and the main window goes too.
    EXPECT_EQ(quits, 0);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes,
                               QStringLiteral("¿Seguro desea cancelar la autenticación y salir del programa?"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(app->MainForm()->isVisible());
}

// The pane is visible from the start, so the first click hides it and the second brings it back.
TEST_F(LogInDbTest, TheKeyboardButtonShowsAndHidesTheKeyboardPane)
{
    QDockWidget* pane = app->gKeyboardPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    auto* toggle = child<widgets::TouchButton>(*form, "KewlButtons1");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(pane->isVisible());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(pane->isVisible());
}

// A command line with a wrong password: the refusal comes before the
// form, which then waits with the user name filled in.
class AutoLogInDbTest : public pos_test::PosAppDbTest
{
};

TEST_F(AutoLogInDbTest, ARefusedCommandLineUserGetsTheFormWithTheNameFilledIn)
{
    writeConnections({QStringLiteral("Caja")});
    {
        // The refusal appears during start(), before there is a form to click on, so its answer
        // must be ready by then.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Usuario o contraseña incorrectos."));
        start(QStringLiteral("caja/admin/mala"));
    }
    ASSERT_TRUE(logInShown());
    EXPECT_EQ(child<QLineEdit>(*logIn(), "Text1")->text(), QStringLiteral("admin"));
    // Only the name is carried over from the command line; the refused password is not left in the
    // box.
    EXPECT_TRUE(child<QLineEdit>(*logIn(), "Text2")->text().isEmpty());
    EXPECT_EQ(app->loadConfigCount(), 0);
}

TEST_F(AutoLogInDbTest, AfterACashCutTheCommandLineUserIsLoggedInAgain)
{
    writeConnections({QStringLiteral("Caja")});
    start(QStringLiteral("caja/cajero/cajero"));
    EXPECT_EQ(app->loadConfigCount(), 1);
    // Asking for the log-in again submits the same command line user once more. The count goes
    // from 1 to 2 and no form stays on screen, since the automatic log-in went through both times.
    app->ShowLogIn();
    EXPECT_EQ(app->loadConfigCount(), 2);
    EXPECT_FALSE(logInShown());
}

} // namespace
