#pragma once

class QKeyEvent;
class QLineEdit;

namespace widgets {

// Puts a field in password mode with "*" as the mask on every platform
// style, so what the person sees never depends on the style in use.
void setPasswordMode(QLineEdit& field, bool on = true);

// The keys an amount box takes as they are typed: digits 0 to 9, one
// decimal point (a second "." is dropped), commas (a decimal comma or
// the grouping of a shown amount, for the number reader to tell) and Backspace. Keys that type no
// text (arrows, Home, Tab) are left to the box. True when the key must be
// dropped; a screen's event filter returns it for the box's key presses.
bool amountKeyRefused(const QLineEdit& field, const QKeyEvent& key);

} // namespace widgets
