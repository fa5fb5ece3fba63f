#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QPointer>

class QJSEngine;
class QJSValue;

namespace db { class Connection; }

namespace scriptsrc { class RunawayGuard; }

namespace menuworks {

// The script control of an editor form (its "JSE"): the form's extension
// script runs in it, and the form evaluates its hook calls there ("Saved(1,25)",
// "OnDiscard()"). Every evaluation may fail silently: a hook the script does
// not define, or a script that fails, changes nothing for the form. A call
// that runs longer than kTimeLimit is interrupted and counts as failed.
class FormScript : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTimeLimit{2000};

    explicit FormScript(QObject* parent = nullptr);
    ~FormScript() override;

    // Adds script text (functions and variables); false when it does not
    // run (a syntax error, a run-away statement), leaving what was there
    // before.
    Q_INVOKABLE bool AddCode(const QString& code);
    // Evaluates an expression; nullopt when it fails (an error, a function
    // the script does not define, or an interrupted call).
    std::optional<QVariant> evaluate(const QString& expression);
    // The same for scripts and callers that ignore failures: Empty then.
    Q_INVOKABLE QVariant Eval(const QString& expression);
    // Hands an object to the script under a name; the object stays the
    // program's (the engine never deletes it).
    void addObject(const QString& name, QObject* object);
    // Runs once each evaluation (or code added) has returned, told whether
    // the script was stopped: what the script asked to show the person is
    // shown then, outside its time, and a stopped script's is dropped.
    void setAfterEvaluation(std::function<void(bool stopped)> after) { m_after = std::move(after); }

    QJSEngine& engine();

private:
    QJSValue guarded(const QString& text, bool* interrupted);

    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<scriptsrc::RunawayGuard> m_guard;
    std::function<void(bool stopped)> m_after;
    int m_depth = 0;
};

// The database connection as a form script sees it ("ADOCnn"): what it is
// (State, Motor), never the means to open, close or reconnect it, nor a
// transaction: the program's transactions are the program's, and a
// transaction a script could leave open would hold the other workstations'
// writes and lose the save. It follows the connection and answers 0 once
// that is gone.
class ScriptConnection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int State READ State)
    Q_PROPERTY(int Motor READ Motor)
public:
    explicit ScriptConnection(db::Connection* connection, QObject* parent = nullptr);
    void setConnection(db::Connection* connection) { m_connection = connection; }
    int State() const;
    int Motor() const;

private:
    QPointer<db::Connection> m_connection;
};

} // namespace menuworks
