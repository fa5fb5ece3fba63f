/*
 * Counts one-second ticks from restart() and emits expired() when the limit is reached, after
 * which the timer stays idle until restart().
 */
#include "libs/backtools/TimeoutCounter.h"

#include <QTimer>

namespace backtools {

TimeoutCounter::TimeoutCounter(int limit, QObject* parent) : QObject(parent), m_timer(new QTimer(this)), m_limit(limit)
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TimeoutCounter::tick);
}

void TimeoutCounter::restart()
{
    m_count = 1;
    m_timer->start();
}

void TimeoutCounter::stop()
{
    m_timer->stop();
}

void TimeoutCounter::tick()
{
    // With limit 3 the count goes 1, 2, 3 and the third tick expires.
    if (m_count >= m_limit) {
        m_timer->stop();
        emit expired();
        return;
    }
    ++m_count;
}

} // namespace backtools
