#include "framework/widgets/WorkAreaFit.h"

#include "framework/widgets/WindowFrame.h"
#include "framework/widgets/WorkArea.h"

#include <QPointer>
#include <QWidget>

namespace widgets {

namespace {

void place(QWidget* window)
{
    // Before the window manager has framed the dialog, its owner's frame
    // stands for the one it will get.
    QMargins frame = windowFrame(window);
    if (frame.isNull() && !frameTold(window) && window->parentWidget())
        frame = windowFrame(window->parentWidget()->window());
    const QRect room = workArea(window).marginsRemoved(frame);
    if (!room.isValid())
        return;
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSizeHint().boundedTo(room.size()));
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(room.center());
    window->setGeometry(placed);
}

} // namespace

void fitInWorkArea(QWidget* window)
{
    if (!window)
        return;
    place(window);
    QPointer<QWidget> guarded(window);
    placeAgainWhenFramed(window, [guarded] {
        if (guarded)
            place(guarded);
    });
}

} // namespace widgets
