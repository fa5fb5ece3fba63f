#include "framework/scriptsrc/RunawayGuard.h"

#include <QJSEngine>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace scriptsrc {

// A call costs the calling thread two atomic writes and no clock: arming
// publishes a new call number with its "running" bit, disarming clears the
// bit. The thread looks a few times a limit: a call number it sees running
// for the whole limit is interrupted. It goes to sleep once no call has
// come for a while, and the first call after that wakes it.
//
// Firing and disarming meet in one compare-and-swap on the state: either the
// call ended first (nothing is interrupted) or the thread marked it fired,
// and then the caller waits for the thread to finish interrupting before it
// clears the engine's flag, so no interruption outlives its call.
class RunawayGuard::Thread
{
    using Clock = std::chrono::steady_clock;
    static constexpr quint64 Running = 1;
    static constexpr quint64 Fired = 2;
    static constexpr quint64 CallStep = 4;

public:
    Thread() : m_thread([this] { run(); }) {}
    ~Thread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void arm(QJSEngine* engine, std::chrono::milliseconds limit)
    {
        m_engine.store(engine, std::memory_order_relaxed);
        m_limit.store(limit.count(), std::memory_order_relaxed);
        m_call += CallStep;
        m_state.store(m_call | Running);
        if (m_idle.load()) {
            // Taking the lock orders this wake-up after the thread's last
            // look at the state before it sleeps.
            { std::lock_guard lock(m_mutex); }
            m_wake.notify_all();
        }
    }

    // True when the call was interrupted.
    bool disarm()
    {
        const quint64 previous = m_state.exchange(m_call);
        if (!(previous & Fired))
            return false;
        // The thread is interrupting, or has: let it finish first.
        std::lock_guard lock(m_firing);
        return true;
    }

private:
    void run()
    {
        quint64 seen = 0;
        Clock::time_point since = Clock::now();
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            const std::chrono::milliseconds limit(m_limit.load(std::memory_order_relaxed));
            const quint64 state = m_state.load();
            const Clock::time_point now = Clock::now();
            if (state != seen) {
                seen = state;
                since = now;
            } else if ((state & Running) && !(state & Fired) && now - since >= limit) {
                fire(state);
            } else if (!(state & Running) && now - since > std::chrono::seconds(1)) {
                m_idle.store(true);
                m_wake.wait(lock, [&] { return m_stop || (m_state.load() & Running); });
                m_idle.store(false);
                continue;
            }
            m_wake.wait_for(lock, std::clamp<std::chrono::milliseconds>(limit / 4, std::chrono::milliseconds(1),
                                                                          std::chrono::milliseconds(50)));
        }
    }

    void fire(quint64 state)
    {
        std::lock_guard firing(m_firing);
        if (m_state.compare_exchange_strong(state, state | Fired))
            m_engine.load(std::memory_order_relaxed)->setInterrupted(true);
    }

    // Written by the calling thread only.
    quint64 m_call = 0;
    std::atomic<quint64> m_state{0};
    std::atomic<QJSEngine*> m_engine{nullptr};
    std::atomic<qint64> m_limit{10000};
    std::atomic<bool> m_idle{false};
    std::mutex m_firing;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

RunawayGuard::RunawayGuard() : m_thread(std::make_unique<Thread>()) {}

RunawayGuard::~RunawayGuard() = default;

void RunawayGuard::arm(QJSEngine* engine, std::chrono::milliseconds limit)
{
    m_thread->arm(engine, limit);
}

bool RunawayGuard::disarm()
{
    return m_thread->disarm();
}

} // namespace scriptsrc
