#pragma once

#include <QMargins>

#include <functional>

class QWidget;

namespace widgets {

// The frame the window manager draws around a top-level window, as it last
// told it: on X the window's _NET_FRAME_EXTENTS, read whenever they change;
// elsewhere, or before the window manager has said anything, the difference
// between Qt's frame and window geometries. Null while the window has no
// frame (not framed yet, or a window system without frames).
QMargins windowFrame(const QWidget* window);

// Whether the window manager has told `window` its frame (always false off X).
bool frameTold(const QWidget* window);

// Runs `place` again, once the events at hand have run and while `window` is
// shown, each time the window manager tells the window a frame (it may tell
// several as it frames it: the title bar first, the borders after) and once
// more on the window's first exposure after that, when the window manager
// has mapped it where it chose. `place` is expected to give the same place
// for the same frame: a frame told again changes nothing. A later call for
// the same window replaces its `place`.
void placeAgainWhenFramed(QWidget* window, std::function<void()> place);

} // namespace widgets
