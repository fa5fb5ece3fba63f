#pragma once

class QWidget;

namespace widgets {

// Places a dialog as it is shown so that it lies whole in the work area
// (above a docked keyboard): no larger than the area less the window
// manager's frame, not smaller than its layout allows, centred in the area.
// Placed again once the window manager has framed it. Meant for a dialog's
// showEvent.
void fitInWorkArea(QWidget* window);

} // namespace widgets
