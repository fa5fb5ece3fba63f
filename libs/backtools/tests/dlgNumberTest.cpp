/*
 * Checks the numeric keypad dialog, mostly from the caller's side: a script is queued for the
 * dialog, SetAmount opens it, the script taps keys and ends it, and the returned number is
 * compared. The parameterised cases share one script body, while the separate tests look at
 * titles, selection, captions and the idle count. Ticks are fired by hand, so the 45-tick limit
 * needs no real waiting. A script has to be queued before the SetAmount call that consumes it.
 */
#include "libs/backtools/cFunctions.h"
#include "libs/backtools/dlgNumber.h"

#include "DialogHelpers.h"
#include "framework/testing/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using backtools::cFunctions;
using backtools::dlgNumber;

namespace {

// Taps the keypad's keys written as captions: digits, ".", "L" (Limpiar),
// "B" (Borrar).
void tapKeys(QDialog& d, const char* keys)
{
    for (const QChar k : QString::fromUtf8(keys)) {
        // Digit keys are numbered one below their digit and 0 comes after 9, so "7" taps cmdKey6
        // and "0" taps cmdKey9. A character outside the listed ones has digitValue() -1 and would
        // ask for cmdKey-2.
        int index;
        if (k == QLatin1Char('.'))
            index = 10;
        else if (k == QLatin1Char('L'))
            index = 11;
        else if (k == QLatin1Char('B'))
            index = 12;
        else if (k == QLatin1Char('0'))
            index = 9;
        else
            index = k.digitValue() - 1;
        tap(d, QStringLiteral("cmdKey%1").arg(index));
    }
}

struct KeypadCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    double start;
    const char* keys;
    const char* finish;  // "cmdAceptar", "cmdCancelar" or "timeout"
    // What SetAmount has to return; cancelling and running out of ticks both give -1, whatever was
    // typed.
    double result;
};

class Keypad : public ::testing::TestWithParam<KeypadCase> {};

TEST_P(Keypad, GivesTheEnteredNumberOrMinusOne)
{
    const KeypadCase& c = GetParam();
    ScriptedDialogs dialogs;
    // The script runs inside the SetAmount call below, while the parameter captured by reference
    // is still alive.
    dialogs.expectDialog(QStringLiteral("dlgNumber"), [&c](QDialog& d) {
        tapKeys(d, c.keys);
        if (QString::fromUtf8(c.finish) == QLatin1String("timeout")) {
            // The cast is unchecked and relies on the dialog opened under this name being a
            // dlgNumber.
            auto& keypad = static_cast<dlgNumber&>(d);
            // Stops one tick short of the limit, so the two visibility checks pin the closing to
            // exactly the 45th tick.
            for (int tick = 1; tick <= 44; ++tick) {
                keypad.timeout()->tick();
                if (tick == 20)
                    tapKeys(d, "1");  // keys do not restart the count
            }
            EXPECT_TRUE(d.isVisible()) << "closed before the 45th tick";
            keypad.timeout()->tick();
            EXPECT_FALSE(d.isVisible());
        } else {
            tap(d, QString::fromUtf8(c.finish));
        }
        // The button or the last tick has already ended the dialog, so its own result is passed
        // on.
        return d.result();
    });
    cFunctions functions;
    EXPECT_DOUBLE_EQ(functions.SetAmount(c.start), c.result);
    // Catches a SetAmount that answers without opening the dialog, which the value alone would not
    // show in the AcceptAtOnce case.
    EXPECT_TRUE(dialogs.allConsumed());
}

// The first digit tapped replaces the start value (2.5 then 7 gives 7, not 2.57), while Borrar
// shortens it (12.5 gives 12).
INSTANTIATE_TEST_SUITE_P(
    Cases, Keypad,
    ::testing::Values(KeypadCase{"ZeroFivePointTwo", 0, "05.2", "cmdAceptar", 5.2},
                      KeypadCase{"SecondPointRefused", 0, "5..2", "cmdAceptar", 5.2},
                      KeypadCase{"PointFirst", 0, ".5", "cmdAceptar", 0.5},
                      KeypadCase{"BorrarOnTwelvePointFive", 12.5, "B", "cmdAceptar", 12},
                      KeypadCase{"BorrarTwiceOnSeven", 7, "BB", "cmdAceptar", 0},
                      KeypadCase{"StartValueReplaced", 2.5, "7", "cmdAceptar", 7},
                      KeypadCase{"NineDigitsReplaced", 123456789, "4", "cmdAceptar", 4},
                      KeypadCase{"LimpiarThenDigits", 45, "L12", "cmdAceptar", 12},
                      KeypadCase{"AcceptAtOnce", 3.25, "", "cmdAceptar", 3.25},
                      KeypadCase{"Cancel", 3.25, "9", "cmdCancelar", -1},
                      KeypadCase{"FortyFifthTick", 3.25, "9", "timeout", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeypadDialog, StartsWithTheCallersTitleAndTheWholeValueSelected)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgNumber"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Indicar cantidad"));
        auto* display = child<QLineEdit>(d, QStringLiteral("TxtNum"));
        EXPECT_EQ(display->text(), QStringLiteral("0"));
        EXPECT_EQ(display->selectedText(), QStringLiteral("0"));
        EXPECT_TRUE(display->isReadOnly());
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblCantidad"))->text(), QStringLiteral("Cantidad:"));
        auto* timer = child<QTimer>(d, QStringLiteral("Timer1"));
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 1000);
        return int(QDialog::Rejected);  // as if closed without a button
    });
    dialogs.expectDialog(QStringLiteral("dlgNumber"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Personas en la mesa"));
        // Nine digits have to appear in full; a general format with six significant digits would
        // show 1.23457e+08.
        EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("TxtNum"))->selectedText(), QStringLiteral("123456789"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    cFunctions functions;
    // The two calls consume the scripts in the order they were queued; this one relies on the
    // default value and title.
    EXPECT_DOUBLE_EQ(functions.SetAmount(), -1);
    EXPECT_DOUBLE_EQ(functions.SetAmount(123456789, QStringLiteral("Personas en la mesa")), 123456789);
}

TEST(KeypadDialog, KeyCaptionsAndATapOnTheDisplayMovesTheCaretToTheEnd)
{
    dlgNumber d;
    d.SetAmount(2.5);
    d.show();
    const char* captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "Limpiar", "Borrar"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(child<QPushButton>(d, QStringLiteral("cmdKey%1").arg(i))->text(), QString::fromUtf8(captions[i]));
    QLineEdit* display = d.display();
    // The click lands near the left edge, where a plain line edit would put the caret near the
    // start; the 3 expected below is the length of "2.5".
    QTest::mouseClick(display, Qt::LeftButton, {}, QPoint(5, display->height() / 2));
    EXPECT_FALSE(display->hasSelectedText());
    EXPECT_EQ(display->cursorPosition(), 3);
    tapKeys(d, "5");  // no selection now: the digit goes at the end
    EXPECT_EQ(display->text(), QStringLiteral("2.55"));
}

} // namespace

namespace {

TEST(KeypadDialog, BecomingActiveAgainRestartsTheCount)
{
    dlgNumber d;
    d.show();
    // Leaves the dialog five ticks short of closing: without a restart, the fifth tick of the next
    // loop would end it.
    for (int tick = 0; tick < 40; ++tick)
        d.timeout()->tick();
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers before it returns, so the new count can be checked at once.
    QCoreApplication::sendEvent(&d, &activate);
    EXPECT_EQ(d.timeout()->count(), 1);
    for (int tick = 0; tick < 44; ++tick)
        d.timeout()->tick();
    EXPECT_TRUE(d.isVisible());
    d.timeout()->tick();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.OkButton());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

} // namespace
