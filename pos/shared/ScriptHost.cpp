#include "pos/shared/ScriptHost.h"

#include "pos/shared/CommandRegistry.h"

#include "framework/scriptsrc/ScriptSource.h"
#include "framework/ui/MessageService.h"

#include <QJSEngine>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pos {

// Interrupts the engine when a call outlives its time. QJSEngine's
// interruption is the one call that is safe from another thread.
//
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
class ScriptHost::Watchdog
{
    using Clock = std::chrono::steady_clock;
    static constexpr quint64 Running = 1;
    static constexpr quint64 Fired = 2;
    static constexpr quint64 CallStep = 4;

public:
    Watchdog() : m_thread([this] { run(); }) {}
    ~Watchdog()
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

namespace {

thread_local std::optional<std::chrono::steady_clock::time_point> t_deadline;

} // namespace

std::optional<std::chrono::steady_clock::time_point> ScriptHost::runningDeadline()
{
    return t_deadline;
}

ScriptHost::ScriptHost(QObject* parent) : QObject(parent), m_watchdog(std::make_unique<Watchdog>())
{
    reset();
}

ScriptHost::~ScriptHost() = default;

void ScriptHost::reset()
{
    // Values of the old engine go before it does.
    m_global = QJSManagedValue();
    m_modules.clear();
    m_engine.reset();
    m_engine = std::make_unique<QJSEngine>();
    m_engine->installExtensions(QJSEngine::ConsoleExtension);
    m_global = QJSManagedValue(m_engine->globalObject(), m_engine.get());
}

void ScriptHost::addObject(const QString& name, QObject* object)
{
    if (!object)
        return;
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_global.setProperty(name, m_engine->newQObject(object));
}

void ScriptHost::setGlobal(const QString& name, const QJSValue& value)
{
    m_global.setProperty(name, value);
}

template <class Work>
ScriptResult ScriptHost::evaluated(Work&& work)
{
    QJSEngine* engine = m_engine.get();
    // A script may call back into the program, which may call the script
    // again: the outermost call alone is timed, and its limit covers all.
    const bool outermost = m_depth++ == 0;
    const std::optional<std::chrono::steady_clock::time_point> outerDeadline = t_deadline;
    if (outermost) {
        const auto deadline = std::chrono::steady_clock::now() + m_limit;
        t_deadline = outerDeadline ? std::min(*outerDeadline, deadline) : deadline;
        m_watchdog->arm(engine, m_limit);
    }
    QJSValue value = work();
    --m_depth;
    bool interrupted = false;
    if (outermost) {
        interrupted = m_watchdog->disarm();
        engine->setInterrupted(false);
        t_deadline = outerDeadline;
    }

    ScriptResult result;
    result.interrupted = interrupted;
    if (engine->hasError()) {
        // An exception thrown while the engine itself was unwinding.
        value = engine->catchError();
    }
    if (value.isError() || interrupted) {
        result.error = interrupted ? QStringLiteral("La ejecución del script se interrumpió por exceder el tiempo límite")
                                   : value.toString();
        result.line = value.property(QStringLiteral("lineNumber")).toInt();
        return result;
    }
    result.ok = true;
    result.value = std::move(value);
    return result;
}

ScriptResult ScriptHost::addCode(const QString& text, const QString& fileName)
{
    return evaluated([&] { return m_engine->evaluate(text, fileName, 1); });
}

ScriptResult ScriptHost::call(const QString& name, const QJSValueList& arguments)
{
    QJSValue function = m_global.property(name);
    if (!function.isCallable()) {
        ScriptResult result;
        if (m_engine->hasError()) {
            // A getter the script put in the function's place threw.
            const QJSValue error = m_engine->catchError();
            result.error = error.toString();
            result.line = error.property(QStringLiteral("lineNumber")).toInt();
        } else {
            result.error = QStringLiteral("ReferenceError: ") + name + QStringLiteral(" is not defined");
        }
        return result;
    }
    return evaluated([&] { return function.call(arguments); });
}

void ScriptHost::evLogin(const QString& usuario, int pkCaja, int pkCajero)
{
    call(QStringLiteral("evInicioSesion"), {usuario, pkCaja, pkCajero});
}

void ScriptHost::evAlProcesarVenta(int pkVenta)
{
    call(QStringLiteral("evAlProcesarVenta"), {pkVenta});
}

int ScriptHost::cutAnswer(const QJSValue& value)
{
    if (value.isUndefined() || value.isNull())
        return 0;
    const double number = value.toNumber();
    if (!std::isfinite(number))
        return 0;
    // Rounded half to even, as the program's conversions do; out of range
    // counts as a failed conversion.
    const double rounded = std::nearbyint(number);
    if (rounded < -32768.0 || rounded > 32767.0)
        return 0;
    return int(rounded);
}

bool ScriptHost::evAlRealizarCorte(int pkCorte)
{
    const ScriptResult result = call(QStringLiteral("evAlRealizarCorte"), {pkCorte});
    return !(result.ok && cutAnswer(result.value) == -2);
}

bool ScriptHost::isPlainIdentifier(const QString& name)
{
    static const QRegularExpression identifier(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*")));
    return identifier.match(name).hasMatch();
}

bool ScriptHost::UScrCommand(const CommandRegistry& commands, const QString& sCmd)
{
    const QString function = commands.FindProgramByCommand(sCmd);
    if (function.isEmpty() || function == QLatin1String("SYSTEM") || !isPlainIdentifier(function))
        return false;
    return call(function).ok;
}

namespace {

const QString TrustHint = QStringLiteral(
    "\r\nEs posible que no se encuentre en una ubicación de confianza o no tiene una firma registrada.");

} // namespace

QString untrustedFileMessage(const QString& file)
{
    return QStringLiteral("No se puede abrir el archivo ") + file + TrustHint;
}

QString refusedFileMessage(const QString& file)
{
    return QStringLiteral("No se puede abrir el archivo ") + file + QLatin1Char('.') + TrustHint;
}

bool InitScriptHost(ScriptHost& host, const scriptsrc::ScriptSource& source, const ScriptObjects& objects,
                    int amountDecimals)
{
    host.reset();
    for (const auto& [name, object] : objects)
        host.addObject(name, object);
    host.setGlobal(QStringLiteral("NDec"), amountDecimals);

    const QString file = QStringLiteral("pos.js");
    const QString text = source.Verify(file);
    if (text.isEmpty()) {
        ui::msgBox(nullptr, untrustedFileMessage(file), ui::Icon::Critical);
        return false;
    }
    host.addCode(text, source.ResolvePath(file));
    return true;
}

} // namespace pos
