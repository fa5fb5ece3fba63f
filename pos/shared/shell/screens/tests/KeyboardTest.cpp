#include "pos/shared/tests/PosTestSupport.h"

#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/shell/screens/frmLogIn.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/forms/WindowModel.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/testing/Children.h"
#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// Stands in for the order-entry dialog: records the commands it is given.
class FakeOrderDialog : public QWidget
{
    Q_OBJECT
public:
    FakeOrderDialog() { setObjectName(QStringLiteral("DlgComanda")); }
    Q_INVOKABLE void EjecutarComando(const QString& text) { received << text; }
    QStringList received;
};

class KeyboardDbTest : public pos_test::PosAppDbTest
{
protected:
    void SetUp() override
    {
        PosAppDbTest::SetUp();
        if (HasFatalFailure())
            return;
        writeConnections({QStringLiteral("Caja")});
        start(QStringLiteral("caja/"));
        ASSERT_TRUE(logInShown());
        kb = app->keyboardForm();
        command = kb->txtCmd();
        user = child<QLineEdit>(*logIn(), "Text1");
        password = child<QLineEdit>(*logIn(), "Text2");
        app->setProgram(&program);
        QApplication::setActiveWindow(logIn());
    }

    // Presses keys of the on-screen keyboard: digits and "{Enter}".
    void press(const QString& keys)
    {
        for (const QChar key : keys) {
            auto* numbers = child<widgets::ButtonGrid>(*kb->CtrKB(), "Numbers");
            const int index = key == QLatin1Char('0') ? 10 : key.digitValue();
            QTest::mouseClick(numbers->buttonAt(index), Qt::LeftButton);
        }
    }
    void enter() { QTest::mouseClick(child<widgets::TouchButton>(*kb->CtrKB(), "Enter"), Qt::LeftButton); }

    pos::frmKB* kb = nullptr;
    QLineEdit* command = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QStringList ran;
    // The program's routine for typed text records what reached it.
    struct Recording : pos::ProgramHooks
    {
        explicit Recording(QStringList& seen) : seen(seen) {}
        void ProcesarTextoTeclado(QString& text) override { seen << text; }
        QStringList& seen;
    } program{ran};
};

TEST_F(KeyboardDbTest, KeysReachTheTargetAndTheCommandLineWhichRunsOnceAfterTwoTicks)
{
    user->setFocus();
    ASSERT_EQ(app->gKeyboardTarget(), user);
    press(QStringLiteral("123"));
    EXPECT_EQ(user->text(), QStringLiteral("123"));
    EXPECT_EQ(command->text(), QStringLiteral("123"));
    EXPECT_EQ(command->echoMode(), QLineEdit::Normal);

    kb->Timer1_Timer();
    EXPECT_TRUE(ran.isEmpty());
    kb->Timer1_Timer();
    EXPECT_EQ(ran, QStringList{QStringLiteral("123")});
    EXPECT_TRUE(command->text().isEmpty());
    kb->Timer1_Timer();
    kb->Timer1_Timer();
    EXPECT_EQ(ran.size(), 1);
    // The box keeps what was typed.
    EXPECT_EQ(user->text(), QStringLiteral("123"));
}

TEST_F(KeyboardDbTest, BlanksNeverRunByTheTimerButEnterHandsThemOn)
{
    command->setText(QStringLiteral("   "));
    for (int i = 0; i < 3; ++i)
        kb->Timer1_Timer();
    EXPECT_TRUE(ran.isEmpty());
    QTest::keyClick(command, Qt::Key_Return);
    EXPECT_EQ(ran, QStringList{QStringLiteral("   ")});
    EXPECT_TRUE(command->text().isEmpty());
}

TEST_F(KeyboardDbTest, TheOnScreenEnterRunsTheCommandAtOnce)
{
    user->setFocus();
    press(QStringLiteral("45"));
    enter();
    EXPECT_EQ(ran, QStringList{QStringLiteral("45")});
    EXPECT_TRUE(command->text().isEmpty());
    // Enter went on to the user box, which moves to the password box.
    EXPECT_EQ(logIn()->focusWidget(), password);
}

TEST_F(KeyboardDbTest, APasswordTargetMasksTheCommandLine)
{
    password->setFocus();
    ASSERT_EQ(app->gKeyboardTarget(), password);
    press(QStringLiteral("12"));
    EXPECT_EQ(password->text(), QStringLiteral("12"));
    EXPECT_EQ(command->echoMode(), QLineEdit::Password);
    EXPECT_EQ(command->displayText(), QStringLiteral("**"));
    EXPECT_EQ(password->displayText(), QStringLiteral("**"));
    // Leaving the password box, the command line forgets what it held: the
    // password is neither shown in clear nor run as a command.
    user->setFocus();
    EXPECT_EQ(command->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(command->text().isEmpty()) << command->text().toStdString();
    for (int i = 0; i < 3; ++i)
        kb->Timer1_Timer();
    EXPECT_TRUE(ran.isEmpty()) << ran.join(u',').toStdString();
    EXPECT_EQ(password->text(), QStringLiteral("12"));
}

TEST_F(KeyboardDbTest, AKeyGoesInAtTheCaretOrReplacesAWholeSelection)
{
    user->setText(QStringLiteral("1234"));
    app->SetKeyboardTarget(user, false);
    user->setCursorPosition(2);
    press(QStringLiteral("9"));
    EXPECT_EQ(user->text(), QStringLiteral("12934"));
    user->selectAll();
    press(QStringLiteral("7"));
    EXPECT_EQ(user->text(), QStringLiteral("7"));
}

TEST_F(KeyboardDbTest, KeysGoToTheBoxFocusedLastInAWindowLeftOpenBesideTheOthers)
{
    // A window of the main window that is no modal dialog, as a desk left
    // open beside the others: a line box and a box of several lines.
    auto* desk = new QWidget(app->MainForm(), pos::kScreenWindow);
    desk->setObjectName(QStringLiteral("desk"));
    auto* note = new QLineEdit(desk);
    auto* lines = new QPlainTextEdit(desk);
    auto* column = new QVBoxLayout(desk);
    column->addWidget(note);
    column->addWidget(lines);
    desk->show();
    QApplication::setActiveWindow(desk);
    note->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(app->gKeyboardTarget(), note);
    press(QStringLiteral("12"));
    EXPECT_EQ(note->text(), QStringLiteral("12"));

    // A window manager makes the main window active on the touch of its
    // keyboard, and the command line takes the focus there: the box stays
    // the target, its caret at its end.
    QApplication::setActiveWindow(app->MainForm());
    command->setFocus(Qt::OtherFocusReason);
    press(QStringLiteral("3"));
    EXPECT_EQ(note->text(), QStringLiteral("123"));
    EXPECT_EQ(app->gKeyboardTarget(), note);

    QApplication::setActiveWindow(desk);
    lines->setFocus(Qt::MouseFocusReason);
    press(QStringLiteral("45"));
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("45"));
    EXPECT_EQ(note->text(), QStringLiteral("123"));

    // Once the window has closed, its box takes no keys.
    desk->hide();
    press(QStringLiteral("6"));
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("45"));
    EXPECT_TRUE(command->text().endsWith(QLatin1Char('6'))) << command->text().toStdString();
    delete desk;
}

TEST_F(KeyboardDbTest, ACommandGoesToTheOrderDialogWhenItIsOpen)
{
    FakeOrderDialog order;
    command->setText(QStringLiteral("750"));
    QTest::keyClick(command, Qt::Key_Return);
    EXPECT_TRUE(order.received.isEmpty());
    order.show();
    EXPECT_TRUE(pos::PosApplication::IsFormVisible(QStringLiteral("dlgcomanda")));
    command->setText(QStringLiteral("751"));
    QTest::keyClick(command, Qt::Key_Return);
    EXPECT_EQ(order.received, QStringList{QStringLiteral("751")});
    EXPECT_EQ(ran, (QStringList{QStringLiteral("750"), QStringLiteral("751")}));
    order.hide();
    EXPECT_FALSE(pos::PosApplication::IsFormVisible(QStringLiteral("dlgComanda")));
}

TEST_F(KeyboardDbTest, TheMainWindowKeepsTheFocusOnTheCommandLineOnlyWhenAsked)
{
    pos::frmMain* main = app->MainForm();
    QApplication::setActiveWindow(main);
    auto* other = new QLineEdit(main->centralWidget());
    other->show();
    other->setFocus();
    ASSERT_EQ(main->focusWidget(), other);
    app->gKeepCommandFocus = false;
    main->Timer1_Timer();
    EXPECT_EQ(main->focusWidget(), other);
    app->gKeepCommandFocus = true;
    main->Timer1_Timer();
    EXPECT_EQ(main->focusWidget(), command);
    EXPECT_TRUE(app->gCommandLineFocused);
    // While the command line has the focus the timer leaves it alone.
    other->setFocus();
    app->gCommandLineFocused = true;
    main->Timer1_Timer();
    EXPECT_EQ(main->focusWidget(), other);
}

TEST_F(KeyboardDbTest, AWidePaneGivesAHorizontalKeyboardAndATallOneAVerticalKeyboard)
{
    pos::frmKB standalone(*app);
    standalone.resize(900, 300);
    standalone.show();
    EXPECT_EQ(standalone.CtrKB()->Orientation(), fingerkit::HStdKeyboard::Horizontal);
    EXPECT_EQ(standalone.Timer1()->interval(), 2500);
    standalone.resize(300, 300);
    EXPECT_EQ(standalone.CtrKB()->Orientation(), fingerkit::HStdKeyboard::Vertical);
}

} // namespace

#include "KeyboardTest.moc"
