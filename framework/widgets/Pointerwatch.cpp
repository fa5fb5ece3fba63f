#include "framework/widgets/Pointerwatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointingDevice>

namespace widgets {

Pointerwatch::Pointerwatch(QObject* parent) : QObject(parent) {}

Pointerwatch::~Pointerwatch()
{
    Stop();
}

void Pointerwatch::Start(QObject* window)
{
    m_window = window;
    if (m_watching)
        return;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
        m_watching = true;
    }
}

void Pointerwatch::Stop()
{
    if (!m_watching)
        return;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    m_watching = false;
}

bool Pointerwatch::eventFilter(QObject* watched, QEvent* event)
{
    // Each movement reaches the program's window first and may then be
    // passed on to a widget inside it: only the window's counts.
    if (watched->isWindowType()) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // A finger's movement comes as a touch event and again as the
            // mouse movement made of it: it counts once.
            const QPointingDevice* device = static_cast<QMouseEvent*>(event)->pointingDevice();
            if (!device || device->type() != QInputDevice::DeviceType::TouchScreen)
                emit OnSystemMouseMove();
            break;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TabletMove:
            emit OnSystemMouseMove();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
