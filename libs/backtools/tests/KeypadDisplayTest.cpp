/*
 * Checks the keypad's editing rules without opening a dialog. startDisplay makes a display from a
 * number with its whole text selected, keypadPress changes that display in place, and keypadAmount
 * reads the text back as a number. The table plays whole key sequences from a start value; the
 * later tests set the caret by hand and check how numbers are written.
 */
#include "libs/backtools/KeypadDisplay.h"

#include <gtest/gtest.h>

using namespace backtools;

namespace {

// Keys written as their captions: digits, "." , "L" (Limpiar), "B" (Borrar).
int keyOf(QChar c)
{
    if (c == QLatin1Char('.'))
        return KeyPoint;
    if (c == QLatin1Char('L'))
        return KeyClear;
    if (c == QLatin1Char('B'))
        return KeyBackspace;
    if (c == QLatin1Char('0'))
        return KeyDigit0;
    // Codes for 1 to 9 run from 0, so '7' gives 6. Zero has a code of its own and must be caught
    // above, or it would give -1.
    return c.digitValue() - 1;
}

struct KeysCase
{
    double start;
    const char* keys;
    const char* display;
    double amount;
};

class KeypadKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeypadKeys, GiveTheDisplayAndTheAmount)
{
    const KeysCase& c = GetParam();
    KeypadDisplay d = startDisplay(c.start);
    // One display goes through the whole sequence, so a key meets the text, caret and selection
    // that the key before it left.
    for (const QChar k : QString::fromUtf8(c.keys))
        keypadPress(d, keyOf(k));
    EXPECT_EQ(d.text, QString::fromUtf8(c.display)) << c.start << " " << c.keys;
    EXPECT_DOUBLE_EQ(keypadAmount(d.text), c.amount) << c.keys;
}

// Borrar takes one character from the end even though the start value is all selected, and a point
// left at the end goes too: 12.5 becomes 12. Taking the last digit leaves 0, and taking that 0
// leaves an empty text, which reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeypadKeys,
    ::testing::Values(KeysCase{0, "05.2", "5.2", 5.2},
                      KeysCase{0, "5.2.", "5.2", 5.2},          // a second point is refused
                      KeysCase{0, ".5", ".5", 0.5},              // the point replaces the selected 0
                      KeysCase{0, "", "0", 0},
                      KeysCase{2.5, "7", "7", 7},                // the whole start value is replaced
                      KeysCase{2.5, ".", "2.5", 2.5},            // a point inside the selection blocks it
                      KeysCase{123456789, "5", "5", 5},          // nine digits: all replaced, none left
                      KeysCase{12.5, "B", "12", 12},
                      KeysCase{7, "B", "0", 0},
                      KeysCase{7, "BB", "", 0},                  // and an empty display stays empty
                      KeysCase{7, "BBB", "", 0},
                      KeysCase{7, "BB3", "3", 3},
                      KeysCase{0, "0.", "0.", 0},                // 0 followed by a point remains
                      KeysCase{0, "0.05", "0.05", 0.05},
                      KeysCase{45, "L", "", 0},
                      KeysCase{45, "L9", "9", 9},
                      KeysCase{-2.5, "B", "-2", -2},
                      KeysCase{0.1, "B", "0", 0}));

TEST(KeypadDisplay, DigitsGoInAtTheCaret)
{
    // The caret stands after the 1 with nothing selected, so the 9 goes between 1 and 2 and the
    // caret moves on to 2.
    KeypadDisplay d{QStringLiteral("125"), 1, 1, 0};
    keypadPress(d, KeyDigit1 + 8);  // 9
    EXPECT_EQ(d.text, QStringLiteral("1925"));
    EXPECT_EQ(d.cursor, 2);
    keypadPress(d, KeypadKeyCount);  // unknown keys do nothing
    keypadPress(d, -1);
    EXPECT_EQ(d.text, QStringLiteral("1925"));
}

TEST(KeypadDisplay, StartValuesAreWrittenPlainAndReadBackTheSame)
{
    // Values such as 1e-7 and 1e21 are usually written with an exponent, which the keypad has no
    // key for, so they must be spelled out in digits.
    const double values[] = {0, 2.5, 12, 0.1, 1e-7, 123456789012.25, -3.75, 1e21};
    for (double v : values) {
        const KeypadDisplay d = startDisplay(v);
        EXPECT_FALSE(d.text.contains(QLatin1Char('e'))) << d.text.toStdString();
        EXPECT_DOUBLE_EQ(keypadAmount(d.text), v) << d.text.toStdString();
        EXPECT_EQ(d.selectionStart, 0);
        EXPECT_EQ(d.selectionLength, d.text.size());
    }
    // NaN has no digits and -0.0 carries a sign; both are written as a plain 0.
    EXPECT_EQ(plainNumber(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
    EXPECT_EQ(plainNumber(-0.0), QStringLiteral("0"));
}

} // namespace
