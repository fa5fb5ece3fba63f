#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QJSEngine;

namespace menuworks {

// The script control of an editor form (its "JSE"): the form's extension
// script runs in it, and the form evaluates its hook calls there ("Saved(1,25)",
// "OnDiscard()"). Every evaluation may fail silently: a hook the script does
// not define, or a script that fails, changes nothing for the form.
class FormScript : public QObject
{
    Q_OBJECT
public:
    explicit FormScript(QObject* parent = nullptr);
    ~FormScript() override;

    // Adds script text (functions and variables); false when it does not
    // run (a syntax error), leaving what was there before.
    Q_INVOKABLE bool AddCode(const QString& code);
    // Evaluates an expression; nullopt when it fails (an error, or a
    // function the script does not define).
    std::optional<QVariant> evaluate(const QString& expression);
    // The same for scripts and callers that ignore failures: Empty then.
    Q_INVOKABLE QVariant Eval(const QString& expression);
    // Hands an object to the script under a name.
    void addObject(const QString& name, QObject* object);

    QJSEngine& engine();

private:
    std::unique_ptr<QJSEngine> m_engine;
};

} // namespace menuworks
