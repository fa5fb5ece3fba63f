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

} // namespace fingerkit
