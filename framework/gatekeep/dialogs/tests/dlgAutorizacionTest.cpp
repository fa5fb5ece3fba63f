/*
 * Tests the authorisation dialog alone, without a user manager or a database. The fixture shows it
 * without running it modally, finds its widgets by object name, and the tests then type and click
 * as a person would. They look at the dialog's result, its visibility and the credentials it
 * returns.
 */
#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using gatekeep::dlgAutorizacion;

namespace {

using testing_support::child;

class dlgAutorizacionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.setMessage(QStringLiteral("Se requiere autorización."));
        // show returns at once, whereas exec would block until the dialog closed and leave the
        // test no turn to type.
        dialog.show();
        user = child<QLineEdit>(dialog, "txtUsuario");
        password = child<QLineEdit>(dialog, "txtContrasena");
        accept = child<QPushButton>(dialog, "cmdAceptar");
        cancel = child<QPushButton>(dialog, "cmdCancelar");
        // The tests use these pointers without checking them, so a renamed or missing widget has
        // to stop the test here.
        ASSERT_TRUE(user && password && accept && cancel);
    }

    dlgAutorizacion dialog;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* accept = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(dlgAutorizacionTest, ShowsItsTextAndMasksThePassword)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgAutorizacion"));
    EXPECT_EQ(child<QLabel>(dialog, "lblMensaje")->text(), QStringLiteral("Se requiere autorización."));
    EXPECT_EQ(dialog.message(), QStringLiteral("Se requiere autorización."));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(user->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(accept->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancelar"));
}

// The blanks around " gerente " are dropped, while the blank inside "Clave 1" stays. The
// credentials can still be read after the dialog has closed, as ask relies on.
TEST_F(dlgAutorizacionTest, AcceptGivesWhatWasTyped)
{
    QTest::keyClicks(user, QStringLiteral(" gerente "));
    QTest::keyClicks(password, QStringLiteral("Clave 1"));
    QTest::mouseClick(accept, Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.credentials().user, QStringLiteral("gerente"));
    EXPECT_EQ(dialog.credentials().password, QStringLiteral("Clave 1"));
}

TEST_F(dlgAutorizacionTest, ABlankUserNameKeepsTheDialogOpen)
{
    ScriptedMessages messages;
    // The message box is answered by the script, and it has to be expected before the click that
    // opens it.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe escribir el nombre de usuario del supervisor."));
    QTest::keyClicks(user, QStringLiteral("   "));
    QTest::keyClicks(password, QStringLiteral("x"));
    QTest::mouseClick(accept, Qt::LeftButton);

    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The three blanks are gone, so the person can type the name straight away; the password stays
    // and need not be typed again.
    EXPECT_EQ(user->text(), QString());
    EXPECT_EQ(password->text(), QStringLiteral("x"));
}

TEST_F(dlgAutorizacionTest, CancelRejects)
{
    QTest::keyClicks(user, QStringLiteral("gerente"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Rejected is 0, which is also the result of a dialog nobody has answered. That it is hidden
    // as well is what shows the click took effect.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
