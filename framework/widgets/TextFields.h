#pragma once

class QLineEdit;

namespace widgets {

// Puts a field in password mode with "*" as the mask on every platform
// style, so what the person sees never depends on the style in use.
void setPasswordMode(QLineEdit& field, bool on = true);

} // namespace widgets
