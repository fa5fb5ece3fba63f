// The waiter terminal's start as a waiter or a manager meets it: the log-in
// form first, then the terminal's main window; closing it ends the program.
#include "pos/floorpad/systemtests/Floor.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

using system_tests::FloorSystemTest;

class FloorpadStartTest : public FloorSystemTest {};

TEST_F(FloorpadStartTest, TheTerminalStartsOnTheLogInFormAndALogInByTouchShowsTheWaiterTerminal)
{
    startProgram(QStringLiteral("Ejemplo/"));
    // The terminal opens what the set-up installed: it makes nothing and
    // has nothing to say.
    EXPECT_TRUE(startOutput.isEmpty()) << startOutput.toStdString();
    QWidget* form = find("frmLogIn");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Acceso al sistema"));
    auto* main = find<QWidget>("frmMain");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Terminal de meseros"));
    snap(QStringLiteral("acceso"));

    logIn(QStringLiteral("admin"), QStringLiteral("admin"));

    EXPECT_FALSE(shown("frmLogIn"));
    main = find<QWidget>("frmMain");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Terminal de meseros"));
    EXPECT_TRUE(find("txtCmd"));
    EXPECT_EQ(quits, 0);
    snap(QStringLiteral("terminal"));
}

TEST_F(FloorpadStartTest, ARefusedPasswordKeepsTheLogInFormAndClosingTheMainWindowEndsTheProgramWithoutAsking)
{
    startProgram(QStringLiteral("Ejemplo/"));
    ASSERT_TRUE(find("frmLogIn"));
    messages.expectMessage(ui::Answer::Ok, QString());
    logIn(QStringLiteral("admin"), QStringLiteral("no es"));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    QWidget* form = find("frmLogIn");
    ASSERT_TRUE(form);
    // Only the password is cleared for the next try.
    EXPECT_EQ(find<QLineEdit>("Text1", form)->text(), QStringLiteral("admin"));
    EXPECT_EQ(find<QLineEdit>("Text2", form)->text(), QString());

    tap("Text2", form);
    type("Text2", QStringLiteral("admin"), form);
    tap("cmdAceptar", form);
    EXPECT_FALSE(shown("frmLogIn"));
    QWidget* main = find("frmMain");
    ASSERT_TRUE(main);
    main->close();
    settle();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(shown("frmMain"));
    EXPECT_EQ(messages.messagesSeen().size(), 1);
}

} // namespace
