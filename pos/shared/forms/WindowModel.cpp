#include "pos/shared/forms/WindowModel.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace pos {

namespace {

QPointer<QWidget>& mainWindowSlot()
{
    static QPointer<QWidget> main;
    return main;
}

// A window that stands over the main window for as long as it is shown; a
// popup (a menu, a list's choices, the options panel) or a tooltip does not
// count: it closes by itself on the next touch outside it.
bool standsOver(const QWidget* window, const QWidget* main)
{
    if (window == main || !window->isWindow() || !window->isVisible())
        return false;
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    }
}

void applyFocusRule(QWidget* main)
{
    if (!main)
        return;
    bool covered = false;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (standsOver(window, main)) {
            covered = true;
            break;
        }
    }
    const Qt::WindowFlags flags = main->windowFlags();
    if (bool(flags & Qt::WindowDoesNotAcceptFocus) == covered)
        return;
    const Qt::WindowFlags wanted = covered ? flags | Qt::WindowDoesNotAcceptFocus : flags & ~Qt::WindowDoesNotAcceptFocus;
    // Told to the window system at once, without the new native window that
    // QWidget::setWindowFlags would make.
    main->overrideWindowFlags(wanted);
    if (QWindow* handle = main->windowHandle())
        handle->setFlags(wanted);
}

class FocusRule : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                applyFocusRule(mainWindowSlot());
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void installWindowModel(QWidget* mainWindow)
{
    QPointer<QWidget>& main = mainWindowSlot();
    if (main == mainWindow)
        return;
    main = mainWindow;
    if (!mainWindow)
        return;
    static FocusRule* rule = nullptr;
    if (!rule) {
        rule = new FocusRule(qApp);
        qApp->installEventFilter(rule);
    }
    applyFocusRule(mainWindow);
}

QWidget* mainWindow()
{
    return mainWindowSlot();
}

bool ownedByMainWindow(const QWidget* window)
{
    const QWidget* main = mainWindowSlot();
    if (!main || !window)
        return false;
    for (const QWidget* w = window->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == main)
            return true;
    }
    return false;
}

} // namespace pos
