#pragma once

#include <QString>

namespace backtools {

// The keys of the numeric keypad, by index.
enum KeypadKey {
    KeyDigit1 = 0,  // 0..8 are the digits 1..9
    KeyDigit0 = 9,
    KeyPoint = 10,
    KeyClear = 11,   // "Limpiar"
    KeyBackspace = 12,  // "Borrar"
    KeypadKeyCount = 13
};

// What the keypad's display holds: its text, the caret and the selection
// (selectionLength 0 for none). Keeps the keypad's rules apart from the
// widget that shows them.
struct KeypadDisplay
{
    QString text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionLength = 0;

    bool operator==(const KeypadDisplay&) const = default;
};

// A number as plain decimal text, no exponent and no trailing zeros:
// 2.5, 12, 0, -0.25. A value that is no finite number reads "0".
QString plainNumber(double value);

// The number a display text stands for: its leading numeric part, so ""
// and "." are 0 and "5." is 5.
double keypadAmount(const QString& text);

// The display at the start of an entry: the start value, all of it
// selected so that the first key replaces it.
KeypadDisplay startDisplay(double value);

// Applies one key (a KeypadKey index) to the display. Unknown indexes
// change nothing. A digit or "." replaces the selection; a value of 0
// without a point is replaced by whatever key follows, except the point
// itself; "." is refused while the text holds a point anywhere (inside a
// selection too); "Borrar" drops the last character and writes the rest
// back as a plain number (12.5 -> 12, 7 -> 0), leaving an empty display
// empty.
void keypadPress(KeypadDisplay& display, int key);

} // namespace backtools
