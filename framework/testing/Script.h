#pragma once

#include <QJSEngine>
#include <QObject>
#include <QString>

namespace testing_support {

// A script engine for checking what scripts reach of an object: exposed
// objects stay owned by the test (the engine never deletes them).
class ScriptHost
{
public:
    // Makes `object` a global of the scripts under `name`.
    ScriptHost& expose(const QString& name, QObject* object);
    // Makes a plain value a global of the scripts.
    ScriptHost& set(const QString& name, const QJSValue& value);

    // The script's result; an error fails the test, naming the error, and
    // gives an undefined value.
    QJSValue run(const QString& code);
    // The same as text (what most checks compare).
    QString text(const QString& code) { return run(code).toString(); }

    QJSEngine& engine() { return m_engine; }

private:
    QJSEngine m_engine;
};

} // namespace testing_support
