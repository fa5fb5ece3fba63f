#include "framework/widgets/WindowFrame.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace widgets {

namespace {

// The frame a window was last told, kept on the window itself.
constexpr char kToldFrame[] = "windowFrameTold";
constexpr char kPlacerName[] = "windowFramePlacer";

// Runs a window's placing again, at most once for the events at hand.
class FramePlacer : public QObject
{
public:
    FramePlacer(QWidget* window, std::function<void()> place)
        : QObject(window), m_window(window), m_place(std::move(place))
    {
        setObjectName(QLatin1String(kPlacerName));
    }
    void setPlace(std::function<void()> place) { m_place = std::move(place); }

    // The window manager told a frame: place again, and once more when the
    // window next shows itself.
    void framed()
    {
        m_exposedSinceFramed = false;
        schedule();
    }
    void exposed()
    {
        if (m_exposedSinceFramed || !frameTold(m_window))
            return;
        m_exposedSinceFramed = true;
        schedule();
    }

private:
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            if (m_window && m_window->isVisible() && m_place)
                m_place();
        });
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_place;
    bool m_pending = false;
    bool m_exposedSinceFramed = true;
};

FramePlacer* placerOf(const QWidget* window)
{
    return window->findChild<FramePlacer*>(QLatin1String(kPlacerName), Qt::FindDirectChildrenOnly);
}

// The window manager's word on each of the program's windows, read from the
// X server as it comes: the frame property it sets and the exposure that
// follows its mapping.
class FrameWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    // The one watch of the application, made on the first call on X and
    // gone with the application; nullptr on any other window system.
    static FrameWatch* instance()
    {
        static QPointer<FrameWatch> watch;
        if (!watch)
            watch = make();
        return watch;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->atom != m_extents || change->state != XCB_PROPERTY_NEW_VALUE)
                break;
            if (QWidget* window = windowOf(change->window); window && read(window)) {
                if (FramePlacer* placer = placerOf(window))
                    placer->framed();
            }
            break;
        }
        case XCB_EXPOSE: {
            const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
            if (QWidget* window = windowOf(expose->window))
                if (FramePlacer* placer = placerOf(window))
                    placer->exposed();
            break;
        }
        default:
            break;
        }
        // Qt goes on with every event as before.
        return false;
    }

private:
    FrameWatch(xcb_connection_t* connection, xcb_atom_t extents)
        : QObject(qApp), m_connection(connection), m_extents(extents)
    {
    }

    static FrameWatch* make()
    {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return nullptr;
        static const char kName[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kName)), kName), nullptr);
        if (!atom)
            return nullptr;
        auto* watch = new FrameWatch(connection, atom->atom);
        std::free(atom);
        qApp->installNativeEventFilter(watch);
        // What the window manager has told the windows already framed.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId())
                watch->read(window);
        return watch;
    }

    static QWidget* windowOf(xcb_window_t id)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId() == id)
                return window;
        return nullptr;
    }

    // Reads the window's frame property onto the window: false when it has
    // none (yet).
    bool read(QWidget* window) const
    {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, id, m_extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (!reply)
            return false;
        bool told = false;
        if (reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // Left, right, top, bottom.
            const QMargins frame(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                                 static_cast<int>(sides[3]));
            window->setProperty(kToldFrame, QVariant::fromValue(frame));
            told = true;
        }
        std::free(reply);
        return told;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_extents;
};

} // namespace

QMargins windowFrame(const QWidget* window)
{
    if (!window)
        return {};
    FrameWatch::instance();
    const QVariant told = window->property(kToldFrame);
    if (told.isValid())
        return told.value<QMargins>();
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

bool frameTold(const QWidget* window)
{
    return window && window->property(kToldFrame).isValid();
}

void placeAgainWhenFramed(QWidget* window, std::function<void()> place)
{
    if (!window || !FrameWatch::instance())
        return;
    if (FramePlacer* placer = placerOf(window))
        placer->setPlace(std::move(place));
    else
        new FramePlacer(window, std::move(place));
}

} // namespace widgets
