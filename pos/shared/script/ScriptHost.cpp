/*
 * Runs the program's script in one QJSEngine and calls its functions by name. InitScriptHost
 * prepares a host: reset, then the objects and "NDec", then the checked text of "pos.js". Both
 * addCode and call pass through evaluated, which times the work and turns its outcome into a
 * ScriptResult; the hooks and UScrCommand are thin layers over call. The end time of the running
 * call is kept per thread, so database statements on that thread can stop with it.
 */
#include "pos/shared/script/ScriptHost.h"

#include "pos/shared/shell/CommandRegistry.h"

#include "framework/scriptsrc/RunawayGuard.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/ui/MessageService.h"

#include <QJSEngine>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pos {

namespace {

// Shared by the hosts of one thread and empty while none of them runs a script.
thread_local std::optional<std::chrono::steady_clock::time_point> t_deadline;

} // namespace

std::optional<std::chrono::steady_clock::time_point> ScriptHost::runningDeadline()
{
    return t_deadline;
}

ScriptHost::ScriptHost(QObject* parent)
    : QObject(parent), m_watchdog(std::make_unique<scriptsrc::RunawayGuard>())
{
    reset();
}

// Defined here because the unique_ptr members need the complete types to delete them. m_global is
// declared after m_engine, so it is destroyed first.
ScriptHost::~ScriptHost() = default;

// Not to be called from inside a running script call: evaluated still uses the old engine
// afterwards. The time limit survives a reset.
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
    // Without this the engine could garbage-collect an object that has no parent.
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
        // A call running through another host on this thread keeps its earlier end: with 4 s left
        // there and a limit of 10 s here, the deadline stays 4 s away.
        t_deadline = outerDeadline ? std::min(*outerDeadline, deadline) : deadline;
        m_watchdog->arm(engine, m_limit);
    }
    QJSValue value = work();
    --m_depth;
    bool interrupted = false;
    if (outermost) {
        interrupted = m_watchdog->disarm();
        // The interrupt flag stays set until cleared, and would abort the next script too.
        engine->setInterrupted(false);
        t_deadline = outerDeadline;
    }

    ScriptResult result;
    result.interrupted = interrupted;
    if (engine->hasError()) {
        // An exception thrown while the engine itself was unwinding.
        value = engine->catchError();
    }
    // An interruption counts as an error even if the work gave a normal value.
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
    // Counting from 1 makes reported error lines match the lines of the text.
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

// The script's function has another name, evInicioSesion.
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
    // A text is converted too, so "-2" gives -2.
    const double number = value.toNumber();
    if (!std::isfinite(number))
        return 0;
    // Rounded half to even, as the program's conversions do; out of range
    // counts as a failed conversion.
    const double rounded = std::nearbyint(number);
    // Checked after rounding: -2.5 becomes -2 and is kept, while 32767.5 becomes 32768 and gives
    // 0.
    if (rounded < -32768.0 || rounded > 32767.0)
        return 0;
    return int(rounded);
}

bool ScriptHost::evAlRealizarCorte(int pkCorte)
{
    const ScriptResult result = call(QStringLiteral("evAlRealizarCorte"), {pkCorte});
    // The ok test comes first, so a failed call never blocks the cut.
    return !(result.ok && cutAnswer(result.value) == -2);
}

bool ScriptHost::isPlainIdentifier(const QString& name)
{
    // Anchored to the whole name: "a.b", "f(1)" and an empty name fail, as do accented letters.
    static const QRegularExpression identifier(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*")));
    return identifier.match(name).hasMatch();
}

bool ScriptHost::UScrCommand(const CommandRegistry& commands, const QString& sCmd)
{
    const QString function = commands.FindProgramByCommand(sCmd);
    if (function.isEmpty() || function == QLatin1String("SYSTEM") || !isPlainIdentifier(function))
        return false;
    // A registered name the script does not define also gives false, through call's
    // ReferenceError.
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
    // Must come first, as it replaces the global object that the next steps fill.
    host.reset();
    for (const auto& [name, object] : objects)
        host.addObject(name, object);
    // Set before the code loads, because global statements of "pos.js" run at once and may use it.
    host.setGlobal(QStringLiteral("NDec"), amountDecimals);

    const QString file = QStringLiteral("pos.js");
    const QString text = source.Verify(file);
    // Empty text counts as a refusal.
    if (text.isEmpty()) {
        ui::msgBox(nullptr, untrustedFileMessage(file), ui::Icon::Critical);
        return false;
    }
    host.addCode(text, source.ResolvePath(file));
    return true;
}

} // namespace pos
