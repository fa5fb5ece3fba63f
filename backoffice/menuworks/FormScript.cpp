#include "backoffice/menuworks/FormScript.h"

#include <QJSEngine>
#include <QJSValue>

namespace menuworks {

FormScript::FormScript(QObject* parent) : QObject(parent), m_engine(std::make_unique<QJSEngine>())
{
}

FormScript::~FormScript() = default;

QJSEngine& FormScript::engine()
{
    return *m_engine;
}

bool FormScript::AddCode(const QString& code)
{
    const QJSValue result = m_engine->evaluate(code);
    return !result.isError();
}

std::optional<QVariant> FormScript::evaluate(const QString& expression)
{
    const QJSValue result = m_engine->evaluate(expression);
    if (result.isError())
        return std::nullopt;
    return result.toVariant();
}

QVariant FormScript::Eval(const QString& expression)
{
    return evaluate(expression).value_or(QVariant());
}

void FormScript::addObject(const QString& name, QObject* object)
{
    m_engine->globalObject().setProperty(name, m_engine->newQObject(object));
}

} // namespace menuworks
