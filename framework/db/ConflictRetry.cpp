/*
 * Works out and sleeps the pause before a new try of refused work: waitBefore sleeps what
 * pauseBefore draws at random within pauseBound.
 */
#include "framework/db/ConflictRetry.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace db::conflictretry {

std::chrono::milliseconds pauseBound(int attempt)
{
    if (attempt < 2)
        return std::chrono::milliseconds(0);
    // Doubling stops at the longest wait, before it could overflow.
    qint64 bound = FirstPause.count();
    // Try 2 skips the loop and keeps 20 ms, try 4 doubles twice to 80, and from try 7 on the bound
    // stays at 640.
    for (int refused = 2; refused < attempt && bound < LongestPause.count(); ++refused)
        bound *= 2;
    return std::chrono::milliseconds(std::min<qint64>(bound, LongestPause.count()));
}

std::chrono::milliseconds pauseBefore(int attempt)
{
    const qint64 bound = pauseBound(attempt).count();
    if (bound <= 0)
        return std::chrono::milliseconds(0);
    const qint64 least = bound / 2;
    // bounded() excludes its argument, so the + 1 lets the bound itself come up: 20 gives 10 to
    // 20.
    return std::chrono::milliseconds(least + qint64(QRandomGenerator::global()->bounded(quint64(bound - least + 1))));
}

void waitBefore(int attempt)
{
    const std::chrono::milliseconds pause = pauseBefore(attempt);
    if (pause.count() > 0)
        QThread::msleep(static_cast<unsigned long>(pause.count()));
}

bool refusedByConflict(const Connection& connection)
{
    return connection.refusedByConflict();
}

} // namespace db::conflictretry
