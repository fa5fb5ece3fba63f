#pragma once

#include <QRect>

class QWidget;

namespace widgets {

// A rectangle given in twips (a form's design unit), in pixels: each edge
// is rounded to its nearest pixel, so that controls placed edge to edge in
// twips meet in pixels with neither gap nor overlap, and a control that
// ends where its parent ends in twips ends there in pixels too. A negative
// width or height gives an empty rectangle at the left or top edge.
QRect twipsRect(double left, double top, double width, double height);

// Places a control at a rectangle given in twips (see twipsRect).
void placeTwips(QWidget* control, double left, double top, double width, double height);

} // namespace widgets
