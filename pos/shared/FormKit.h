#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace widgets { class TouchButton; }

namespace pos {

// A touch button with the object name the screens and their tests find it
// by, and its caption.
widgets::TouchButton* namedButton(QWidget* parent, const char* name, const QString& caption);

// A one-line box that shows "*" for each character typed.
QLineEdit* passwordBox(QWidget* parent, const char* name);
// Makes a box show "*" for each character while it is in password mode.
void maskWithStars(QLineEdit* box);

} // namespace pos
