/*
 * Helpers shared by the screens: placing them beside the docked keyboard, building named controls,
 * converting twips and turning released keys into commands. showOnWholeScreen stores the rectangle
 * it used in the property "onWholeScreen", and onWholeScreen compares that with the present
 * geometry. The watcher set up by followKeyboardPane relies on this to place again only the
 * windows nobody has moved or resized.
 */
#include "pos/shared/FormKit.h"

#include "pos/shared/TableServiceState.h"

#include "framework/core/Vb.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pos {

// Without a screen the primary display is used, and without any display the result is an empty
// rectangle. A keyboard whose top is at 780 sets the bottom to 779, since the bottom of a QRect is
// still inside it.
QRect workArea(const QWidget* screen)
{
    const QScreen* display = screen && screen->screen() ? screen->screen() : QGuiApplication::primaryScreen();
    QRect area = display ? display->availableGeometry() : QRect();
    // The keyboard docked at the foot of the main window stays in sight.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == screen || !window->isVisible())
            continue;
        const auto* pane = window->findChild<QDockWidget*>(QStringLiteral("gKeyboardPane"));
        if (!pane || !pane->isVisible())
            continue;
        const QRect keyboard(pane->mapToGlobal(QPoint(0, 0)), pane->size());
        // A keyboard reaching the top of the area is ignored, as cutting there would leave no
        // height; one on another display does not intersect.
        if (keyboard.top() > area.top() && keyboard.intersects(area))
            area.setBottom(keyboard.top() - 1);
    }
    return area;
}

void showOnWholeScreen(QWidget* screen)
{
    if (!screen)
        return;
    const QRect area = workArea(screen);
    const QScreen* display = screen->screen();
    screen->setProperty("onWholeScreen", area);
    screen->setGeometry(area);
    // Maximised, a window would cover the keyboard too.
    if (display && area == display->availableGeometry()) {
        screen->showMaximized();
        return;
    }
    screen->showNormal();
    // The frame, where the windows have one, stays inside the area too; a
    // window not yet framed takes the frame of the window it belongs to.
    const QWidget* framed = screen;
    // Equal rectangles mean that the window has no frame, or none yet.
    if (screen->frameGeometry() == screen->geometry() && screen->parentWidget()
        && screen->parentWidget()->window()->isVisible())
        framed = screen->parentWidget()->window();
    const QRect frame = framed->frameGeometry();
    const QRect inside = framed->geometry();
    if (frame != inside) {
        // The area shrinks by the frame's thickness on each side: with a title bar of 30 pixels
        // the top moves down by 30.
        const QRect framedArea = area.adjusted(inside.left() - frame.left(), inside.top() - frame.top(),
                                               inside.right() - frame.right(), inside.bottom() - frame.bottom());
        // Must match the geometry set next, or onWholeScreen would take the screen for one moved
        // by hand.
        screen->setProperty("onWholeScreen", framedArea);
        screen->setGeometry(framedArea);
    }
}

widgets::TouchButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new widgets::TouchButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCaption(caption);
    return button;
}

void maskWithStars(QLineEdit* box)
{
    // 42 is the character code of the asterisk. The call replaces any style sheet the box had.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    maskWithStars(box);
    return box;
}

} // namespace pos

namespace pos {

namespace {

// Places again every screen shown on the whole screen when the keyboard
// pane it watches changes.
class KeyboardPaneWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // The window holding the pane is left out, because placing it again could move the
                // pane and bring the same events back.
                if (window->isVisible() && onWholeScreen(window)
                    && !window->isAncestorOf(static_cast<QWidget*>(watched)))
                    showOnWholeScreen(window);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void followKeyboardPane(QWidget* pane)
{
    // The pane owns the watcher, which is deleted along with it.
    if (pane)
        pane->installEventFilter(new KeyboardPaneWatcher(pane));
}

bool onWholeScreen(const QWidget* screen)
{
    // Shown so and not moved or resized since.
    return screen && (screen->isMaximized() || screen->property("onWholeScreen").toRect() == screen->geometry());
}

int touchPx(int twips)
{
    return std::max(vb::TwipsToPixels(twips), widgets::kTouchSize);
}

void placeTwips(QWidget* control, double left, double top, double width, double height)
{
    // Rounds to whole twips before converting; a negative width or height becomes 0, while left
    // and top may stay negative.
    const auto px = [](double twips) { return vb::TwipsToPixels(static_cast<int>(std::lround(twips))); };
    control->setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
}

} // namespace pos

namespace pos {

bool screenKeyReleased(QWidget* screen, QObject* watched, QEvent* event, const std::function<void()>& refresh,
                       const std::function<void(const QString&)>& command)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys released in another window are left alone, since isAncestorOf looks only within the
    // same window.
    if (!w || (w != screen && !screen->isAncestorOf(w)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key held down sends repeated releases; only the final one counts.
    if (key->isAutoRepeat())
        return false;
    // Drops the keypad flag for the F5 test only. comandoDeTecla gets the full modifiers, so it
    // can tell keypad digits from the others.
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key->key() == Qt::Key_F5 && held == Qt::NoModifier) {
        refresh();
        return true;
    }
    const QString number = tableservice::comandoDeTecla(key->key(), key->modifiers());
    if (number.isEmpty())
        return false;
    command(number);
    return true;
}

} // namespace pos
