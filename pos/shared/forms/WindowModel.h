#pragma once

#include <Qt>

class QWidget;

namespace pos {

// One window model for the programs. The main window is the only window
// that belongs to no other; every screen is a window owned by the main
// window (or by the screen that opens it), so a window manager keeps it
// above its owner and gives it back the focus when a window over it closes;
// every dialog and message box is owned by the window in use.
//
// The flags a screen is made with: an owned window (a transient of its
// parent's window on every window system).
inline constexpr Qt::WindowFlags kScreenWindow = Qt::Dialog;

// Installs the rule on the program's main window: while any window it owns
// is shown, the main window takes neither the focus nor activation, so a
// touch on the keyboard docked in it types into the window in use instead of
// bringing the main window in front of it. With no such window shown the main
// window is a window like any other (its command line takes typing).
void installWindowModel(QWidget* mainWindow);

// The main window the model was installed on (nullptr before).
QWidget* mainWindow();

// True when `window` is the main window of the model or is owned by it,
// directly or through other owned windows.
bool ownedByMainWindow(const QWidget* window);

} // namespace pos
