/*
 * Keeps a count and the time of the last refusal for each key, and works out the remaining wait
 * from them on demand, without a timer.
 */
#include "framework/gatekeep/FailureThrottle.h"

namespace gatekeep {

int FailureThrottle::secondsToWait(const QString& key) const
{
    const auto it = m_failures.constFind(normal(key));
    if (it == m_failures.cend() || it->count < FreeFailures)
        return 0;
    // The fifth refusal gives 2 << 0 = 2 s and the eighth 16 s; the limit of 16 keeps the shift in
    // range.
    const int doublings = qMin(it->count - FreeFailures, 16);
    const qint64 wait = qMin<qint64>(qint64(2) << doublings, MaxWaitSeconds);
    const qint64 passed = it->last.secsTo(now());
    return passed < 0 || passed >= wait ? 0 : int(wait - passed);
}

int FailureThrottle::refused(const QString& key)
{
    Failures& failures = m_failures[normal(key)];
    ++failures.count;
    failures.last = now();
    return failures.count;
}

void FailureThrottle::succeeded(const QString& key)
{
    m_failures.remove(normal(key));
}

QString FailureThrottle::waitText(const QString& what, int seconds)
{
    return QStringLiteral("Demasiados intentos fallidos%1. Espere %2 segundos antes de volver a intentarlo.")
        .arg(what)
        .arg(seconds);
}

} // namespace gatekeep
