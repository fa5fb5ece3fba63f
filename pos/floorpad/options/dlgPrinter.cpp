/*
 * Adds a once-a-second count to the shared printer chooser: showing it starts count and timer,
 * activation restarts the count, hiding stops the timer, and a count that runs out cancels the
 * choice.
 */
#include "pos/floorpad/options/dlgPrinter.h"

#include <QEvent>
#include <QTimer>

namespace floorpad {

dlgPrinter::dlgPrinter(const Printers& printers, int timeout, QWidget* parent)
    : pos::dlgPrinter(printers, parent), m_timer(new QTimer(this)), m_timeout(timeout)
{
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &dlgPrinter::tick);
}

void dlgPrinter::showEvent(QShowEvent* event)
{
    pos::dlgPrinter::showEvent(event);
    m_countdown.start(m_timeout);
    m_timer->start();
}

bool dlgPrinter::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible())
        m_countdown.start(m_timeout);
    else if (event->type() == QEvent::Hide)
        m_timer->stop();
    // The base class must still get the event, since Qt calls handlers such as showEvent from
    // there.
    return pos::dlgPrinter::event(event);
}

void dlgPrinter::tick()
{
    // Timed out: no choice was accepted, the caller changes nothing.
    if (m_countdown.tick())
        Cancelar();
}

} // namespace floorpad
