#pragma once

#include <QtGlobal>

#include <chrono>
#include <memory>

class QJSEngine;

namespace scriptsrc {

// Interrupts a script engine when a call outlives its time. QJSEngine's
// interruption is the one call that is safe from another thread, so one
// watching thread per guard does it.
//
// The caller arms the guard before it runs script code and disarms it after;
// disarm answers whether the call was interrupted, and the caller then
// clears the engine's flag (QJSEngine::setInterrupted(false)) so the next
// call runs. A guard serves one calling thread; arming costs it two atomic
// writes and no clock.
class RunawayGuard
{
public:
    RunawayGuard();
    ~RunawayGuard();
    RunawayGuard(const RunawayGuard&) = delete;
    RunawayGuard& operator=(const RunawayGuard&) = delete;

    void arm(QJSEngine* engine, std::chrono::milliseconds limit);
    // True when the call was interrupted. Once it answers, no interruption
    // of this call can reach the engine any more.
    bool disarm();

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

} // namespace scriptsrc
