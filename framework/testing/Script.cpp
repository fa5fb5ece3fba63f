/*
 * Lends a test one JavaScript engine whose globals persist between runs, so what one script or
 * set() defines is still there for the next script.
 */
#include "framework/testing/Script.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptHost& ScriptHost::expose(const QString& name, QObject* object)
{
    // Done before newQObject, which would otherwise give the garbage collector a parentless object
    // whose ownership was never set.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_engine.globalObject().setProperty(name, m_engine.newQObject(object));
    return *this;
}

ScriptHost& ScriptHost::set(const QString& name, const QJSValue& value)
{
    m_engine.globalObject().setProperty(name, value);
    return *this;
}

QJSValue ScriptHost::run(const QString& code)
{
    const QJSValue result = m_engine.evaluate(code);
    if (result.isError()) {
        ADD_FAILURE() << "script error: " << result.toString().toStdString() << " (line "
                      << result.property(QStringLiteral("lineNumber")).toInt() << ")";
        return QJSValue();
    }
    return result;
}

} // namespace testing_support
