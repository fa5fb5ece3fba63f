#pragma once

#include <QString>

#include <initializer_list>

class QHBoxLayout;

namespace widgets { class TouchButton; }

namespace setup {

// What every set-up program sets once its application object exists,
// before its first window: its names and finger-sized controls. Its main()
// then installs the Qt message boxes; a test answers them instead.
void prepareSetupProgram(const QString& name);

// The row of a set-up window's buttons, on its right, each wide enough for
// a finger and its caption.
QHBoxLayout* buttonRow(std::initializer_list<widgets::TouchButton*> buttons);

} // namespace setup
