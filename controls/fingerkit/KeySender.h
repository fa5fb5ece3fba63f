#pragma once

#include <QString>

class QWidget;

namespace fingerkit {

// Types one key text of the on-screen keyboard into a widget, as a physical
// keyboard would: braced names ("{Enter}", "{Tab}", "{Esc}", "{Backspace}",
// "{Up}", "{Down}", "{Left}", "{Right}", "{+}", any letter case) become
// those keys, any other text is typed as it is. A field in password mode
// therefore shows its usual mask. False when the target is missing or the
// braced name is unknown (nothing is sent then).
bool sendKeys(QWidget* target, const QString& keys);

// True for a widget a person types text into, so that the on-screen
// keyboard's keys go there once it has taken the focus: a line box, a box of
// several lines, a spin box or an editable drop-down list, shown, enabled
// and not read-only.
bool takesTyping(const QWidget* widget);

} // namespace fingerkit
