#pragma once

#include <QJSManagedValue>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <memory>

class QJSEngine;

namespace scriptsrc {
class RunawayGuard;
class ScriptSource;
}

namespace pos {

class CommandRegistry;

// What one call into the script gave: its value, or the error the engine
// raised (its text and the script line, 0 when unknown).
struct ScriptResult
{
    bool ok = false;
    QJSValue value;
    QString error;
    int line = 0;
    bool interrupted = false;
};

// The script host of a POS program: one QJSEngine that holds the program's
// objects under their script names, the global "NDec" and the code of
// "pos.js". Reset drops the engine with everything the script added; the
// objects stay the program's own (the engine never deletes them).
//
// Script functions are only ever called by looking their name up and
// handing the arguments over as values: no text built from the program's
// data is evaluated, so quotes, backslashes and line breaks reach the
// script unchanged. A call that runs longer than the time limit is
// interrupted by a watchdog thread and answers an error like any other.
class ScriptHost : public QObject
{
    Q_OBJECT
public:
    explicit ScriptHost(QObject* parent = nullptr);
    ~ScriptHost() override;

    // The engine itself (a new one after each reset).
    QJSEngine* Engine() const { return m_engine.get(); }

    // Drops all code and objects of an earlier load.
    void reset();
    // Hands a program object to the script under `name`.
    void addObject(const QString& name, QObject* object);
    void setGlobal(const QString& name, const QJSValue& value);
    // Runs the text as code (its functions become available, its global
    // statements run now). The result tells whether it ran through.
    ScriptResult addCode(const QString& text, const QString& fileName);

    // The modules the script added since the last reset (by name).
    bool hasModule(const QString& name) const { return m_modules.contains(name, Qt::CaseInsensitive); }
    void addModule(const QString& name) { m_modules << name; }

    // Calls the global function `name` with the arguments as values. A name
    // that is no function of the script answers a ReferenceError.
    ScriptResult call(const QString& name, const QJSValueList& arguments = {});

    // The moment the outermost script call running on this thread is
    // interrupted; none outside a call. The statements a script runs stop
    // then too (cDB).
    static std::optional<std::chrono::steady_clock::time_point> runningDeadline();

    // The longest a call may run before it is interrupted.
    void setTimeLimit(std::chrono::milliseconds limit) { m_limit = limit; }
    std::chrono::milliseconds timeLimit() const { return m_limit; }

    // --- the main window's hooks --------------------------------------------
    // After log-in and the opening of the cash session; errors are ignored.
    void evLogin(const QString& usuario, int pkCaja, int pkCajero);
    // After a sale is processed; errors are ignored.
    void evAlProcesarVenta(int pkVenta);
    // Before a cash cut: false only when the script answers -2 (a number or
    // a text); a missing function, an error or any other value lets it go on.
    bool evAlRealizarCorte(int pkCorte);
    // Runs the script function registered for a program command: true when
    // one ran without error. A system command, "SYSTEM", an unknown command
    // or a registered name that is not a plain identifier runs nothing.
    bool UScrCommand(const CommandRegistry& commands, const QString& sCmd);

    static bool isPlainIdentifier(const QString& name);
    // The whole number the cut's hook answered, read as the program reads a
    // 16-bit number (0 when it is none).
    static int cutAnswer(const QJSValue& value);

private:
    // Runs the work under the watchdog and reads what it gave.
    template <class Work>
    ScriptResult evaluated(Work&& work);

    std::unique_ptr<QJSEngine> m_engine;
    // The engine's global object, where functions are looked up. Held as a
    // managed value: its look-up by name finds the engine's own name
    // without making a new script string for every call.
    QJSManagedValue m_global;
    std::unique_ptr<scriptsrc::RunawayGuard> m_watchdog;
    std::chrono::milliseconds m_limit{10000};
    int m_depth = 0;
    QStringList m_modules;
};

// Fills the host: reset, the objects in their order, "NDec", then the
// verified text of "pos.js". A refused file shows the trust message and
// answers false (the objects stay, no code is loaded); code that fails to
// load still answers true, as the program carries on without it.
using ScriptObjects = QList<QPair<QString, QObject*>>;
bool InitScriptHost(ScriptHost& host, const scriptsrc::ScriptSource& source, const ScriptObjects& objects,
                    int amountDecimals);

// "No se puede abrir el archivo <file>" CR LF "Es posible que no …".
QString untrustedFileMessage(const QString& file);
// The same for a file that a script or a report names: "… archivo <file>."
// CR LF "Es posible que no …".
QString refusedFileMessage(const QString& file);

} // namespace pos
