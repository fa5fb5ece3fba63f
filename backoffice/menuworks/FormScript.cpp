/*
 * Runs a form's script in its own JavaScript engine and keeps a run-away call from hanging the
 * program. AddCode, evaluate and Eval all pass through guarded, which times the outermost call and
 * then reports to the callback set by the form. ScriptConnection shows a script the state of a
 * connection without handing over the connection itself.
 */
#include "backoffice/menuworks/FormScript.h"

#include "framework/db/Connection.h"
#include "framework/scriptsrc/RunawayGuard.h"

#include <QJSEngine>
#include <QJSValue>

namespace menuworks {

FormScript::FormScript(QObject* parent)
    : QObject(parent), m_engine(std::make_unique<QJSEngine>()),
      m_guard(std::make_unique<scriptsrc::RunawayGuard>())
{
}

FormScript::~FormScript() = default;

QJSEngine& FormScript::engine()
{
    return *m_engine;
}

QJSValue FormScript::guarded(const QString& text, bool* interrupted)
{
    // A script that calls back into the program may be evaluated again: the
    // outermost evaluation alone is timed, and its limit covers all.
    const bool outermost = m_depth++ == 0;
    if (outermost)
        m_guard->arm(m_engine.get(), kTimeLimit);
    QJSValue value = m_engine->evaluate(text);
    // Lowered before the callback runs, so a script evaluated from there counts as outermost and
    // is timed itself.
    --m_depth;
    *interrupted = false;
    if (outermost) {
        *interrupted = m_guard->disarm();
        // The engine keeps its interrupted state until it is reset; without this, every later
        // evaluation would be aborted too.
        m_engine->setInterrupted(false);
    }
    // Takes a pending error out of the engine, so that it becomes this call's result and does not
    // leak into the next one.
    if (m_engine->hasError())
        value = m_engine->catchError();
    if (outermost && m_after)
        m_after(*interrupted);
    return value;
}

bool FormScript::AddCode(const QString& code)
{
    bool interrupted = false;
    const QJSValue result = guarded(code, &interrupted);
    return !interrupted && !result.isError();
}

std::optional<QVariant> FormScript::evaluate(const QString& expression)
{
    bool interrupted = false;
    const QJSValue result = guarded(expression, &interrupted);
    if (interrupted || result.isError())
        return std::nullopt;
    // A script value of undefined gives an engaged optional with an invalid variant, unlike the
    // nullopt of a failure. ValidateExtendedForm relies on that difference, which Eval gives up.
    return result.toVariant();
}

QVariant FormScript::Eval(const QString& expression)
{
    return evaluate(expression).value_or(QVariant());
}

void FormScript::addObject(const QString& name, QObject* object)
{
    if (!object)
        return;
    // Keeps the script's garbage collector from deleting an object that belongs to the program.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_engine->globalObject().setProperty(name, m_engine->newQObject(object));
}

ScriptConnection::ScriptConnection(db::Connection* connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
}

int ScriptConnection::State() const
{
    return m_connection ? m_connection->State() : 0;
}

int ScriptConnection::Motor() const
{
    return m_connection ? m_connection->Motor() : 0;
}

} // namespace menuworks
