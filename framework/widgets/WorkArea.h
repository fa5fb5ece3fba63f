#pragma once

#include <QRect>

class QWidget;

namespace widgets {

// The part of the display a window of the program may cover: the display's
// work area above the on-screen keyboard when one is docked at the foot of
// another shown window.
QRect workArea(const QWidget* window);

// Shows a window that works beside the one it was opened from (a look-up
// next to its editor): at its own size no larger than the work area, to the
// right of `owner` where there is room, else to its left, else over its
// right side; always whole in the work area and in front.
void showBeside(QWidget* window, const QWidget* owner);

} // namespace widgets
