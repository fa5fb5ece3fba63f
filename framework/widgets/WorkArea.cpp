/*
 * Shows a window beside its owner in the part of the display a docked keyboard leaves free.
 * showBeside takes its bounds from workArea, settles the size first because the choice of side
 * depends on it, and clamps the position before showing.
 */
#include "framework/widgets/WorkArea.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace widgets {

QRect workArea(const QWidget* window)
{
    const QScreen* display = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QRect area = display ? display->availableGeometry() : QRect();
    // The keyboard docked at the foot of the main window stays in sight.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible())
            continue;
        const auto* pane = other->findChild<QDockWidget*>(QStringLiteral("gKeyboardPane"));
        if (!pane || !pane->isVisible())
            continue;
        const QRect keyboard(pane->mapToGlobal(QPoint(0, 0)), pane->size());
        // QRect's bottom is its last row inside, so a keyboard starting at 500 leaves 499.
        if (keyboard.top() > area.top() && keyboard.intersects(area))
            area.setBottom(keyboard.top() - 1);
    }
    return area;
}

void showBeside(QWidget* window, const QWidget* owner)
{
    if (!window)
        return;
    const QRect area = workArea(window);
    // The frame the window system adds, as far as it is known before the
    // window is shown: the frame of the owner stands for it.
    const QRect ownerFrame = owner ? owner->frameGeometry() : QRect();
    const QSize frame = owner ? ownerFrame.size() - owner->size() : QSize();
    const QSize room = area.size() - frame;
    // The minimum hint is bounded too, so a large one cannot push the window past the room.
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room)));
    const QSize outer = window->size() + frame;
    int left = area.left();
    int top = area.top();
    if (owner) {
        // With the owner's right at 599 and the area's at 1023, an outer width of 424 just fits.
        if (ownerFrame.right() + outer.width() <= area.right())
            left = ownerFrame.right() + 1;
        else if (ownerFrame.left() - outer.width() >= area.left())
            left = ownerFrame.left() - outer.width();
        else
            left = ownerFrame.right() - outer.width();
        top = ownerFrame.top();
    }
    // std::clamp needs an upper bound not below the lower, hence the max; a window too wide starts
    // at the area's left.
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    window->move(left, top);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace widgets
