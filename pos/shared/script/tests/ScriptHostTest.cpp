/*
 * Pins how a script host runs calls: arguments arrive as values, each call looks up the function
 * anew, errors come back in the result, and a watchdog ends calls that outlast the time limit.
 * Tests on the fixture first load a recorder script that logs calls in a global array, which the
 * C++ side reads back through the engine. The tests of the cut hook and the watchdog build hosts
 * of their own, so their code and limits stay apart from the recorder.
 */
#include "pos/shared/script/ScriptHost.h"

#include "pos/shared/shell/CommandRegistry.h"

#include <QJSEngine>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each function of the test script records its name and its arguments, as
// JSON (texts quoted, numbers bare), and keeps the last arguments as they came.
const char* Recorder = R"(
var calls = [];
var lastArgs = null;
function rec(name, args) {
    lastArgs = Array.prototype.slice.call(args);
    calls.push(name + JSON.stringify(lastArgs));
}
function evInicioSesion() { rec("evInicioSesion", arguments); }
function evAlProcesarVenta() { rec("evAlProcesarVenta", arguments); }
function Hola() { rec("Hola", arguments); }
function Falla() { throw new Error("mal"); }
)";

class ScriptHostTest : public ::testing::Test
{
protected:
    // The tests read the globals this script defines, so a failed load is fatal here and the test
    // body does not run.
    void SetUp() override { ASSERT_TRUE(host.addCode(QString::fromLatin1(Recorder), QStringLiteral("pos.js")).ok); }

    // Calls the script array's own join with the array as "this", which gives the log as one text,
    // such as Hola[]|evAlProcesarVenta[77].
    QString calls() const
    {
        return host.Engine()->globalObject().property(QStringLiteral("calls")).property(QStringLiteral("join"))
            .callWithInstance(host.Engine()->globalObject().property(QStringLiteral("calls")), {QStringLiteral("|")})
            .toString();
    }
    // Reads an argument of the latest recorded call as the engine holds it, so its type can be
    // checked as well as its text; an index past the arguments gives undefined.
    QJSValue lastArgument(int index) const
    {
        return host.Engine()->globalObject().property(QStringLiteral("lastArgs")).property(quint32(index));
    }

    pos::ScriptHost host;
};

TEST_F(ScriptHostTest, TextsReachTheScriptUnchanged)
{
    // Holds quotes, a backslash, a line break, U+2028 (a line terminator to JavaScript) and a
    // piece that would close a call and start g(). Built into source code the text would break the
    // literal; passed as a value it arrives whole.
    const QString odd = QStringLiteral("a\"b'c\\d\r\ne") + QChar(0x2028) + QStringLiteral("f\");g();//");
    host.evLogin(odd, 3, -7);
    EXPECT_EQ(lastArgument(0).toString(), odd);
    EXPECT_TRUE(lastArgument(1).isNumber());
    EXPECT_EQ(lastArgument(1).toInt(), 3);
    EXPECT_EQ(lastArgument(2).toInt(), -7);
    host.evAlProcesarVenta(77);
    // The 77 stands without quotes, so it arrived as a number, and the bar before the name shows
    // that evLogin had logged an entry first.
    EXPECT_TRUE(calls().endsWith(QStringLiteral("|evAlProcesarVenta[77]"))) << calls().toStdString();
}

TEST_F(ScriptHostTest, MissingOrFailingFunctionsAnswerTheEngineError)
{
    const pos::ScriptResult missing = host.call(QStringLiteral("NoExiste"), {1});
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("NoExiste"))) << missing.error.toStdString();

    const pos::ScriptResult failed = host.call(QStringLiteral("Falla"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, QStringLiteral("Error: mal"));
    EXPECT_EQ(failed.line, 11);

    // The hooks whose errors are ignored carry on quietly.
    host.reset();
    host.evLogin(QStringLiteral("x"), 1, 1);
    host.evAlProcesarVenta(1);
    EXPECT_TRUE(host.Engine()->globalObject().property(QStringLiteral("calls")).isUndefined()) << "reset drops the code";
}

TEST(ScriptHostCut, OnlyMinusTwoVetoesTheCut)
{
    // The answer is read as a number: "-2" and " -2 " convert to -2 and -2.4 loses its fraction,
    // so these veto. -65538 is -65536 - 2, whose low 16 bits alone would read as -2; it must let
    // the cut go on, as must errors and answers that are no number.
    const struct {
        const char* body; // "" : no function at all
        bool goesOn;
    } cases[] = {
        {"return -2;", false},
        {"return \"-2\";", false},
        {"return \" -2 \";", false},
        {"return -2.4;", false},
        {"return 0;", true},
        {"return true;", true},
        {"return;", true},
        {"return -3;", true},
        {"return \"abc\";", true},
        {"return -65538;", true},
        {"throw new Error(\"x\");", true},
        {"", true},
    };
    for (const auto& c : cases) {
        // A new host for each case, so that a function from an earlier one cannot answer, above
        // all in the last case, which defines none.
        pos::ScriptHost host;
        if (*c.body) {
            ASSERT_TRUE(host.addCode(QStringLiteral("function evAlRealizarCorte(pk) { %1 }").arg(QLatin1String(c.body)),
                                     QStringLiteral("pos.js")).ok);
        }
        EXPECT_EQ(host.evAlRealizarCorte(5), c.goesOn) << c.body;
    }
}

TEST_F(ScriptHostTest, CommandsRunOnlyRegisteredPlainFunctions)
{
    pos::CommandRegistry commands;
    commands.AddSysCommand(QStringLiteral("COBRAR"), QStringLiteral("Cobrar"), QStringLiteral("Cobra"), false, 0);
    commands.AddUserCommand(QStringLiteral("SIS"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("SYSTEM"),
                            false, 0);
    commands.AddUserCommand(QStringLiteral("INY"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("Hola();Hola"),
                            false, 0);
    commands.AddUserCommand(QStringLiteral("HOLA"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("Hola"),
                            false, 0);
    commands.AddUserCommand(QStringLiteral("FALLA"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("Falla"),
                            false, 0);
    commands.AddUserCommand(QStringLiteral("FALTA"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("Falta"),
                            false, 0);

    // The refusals differ in kind: INY names a piece of code instead of one identifier,
    // DESCONOCIDO was not registered, FALLA names a function that throws and FALTA one the script
    // does not define.
    for (const char* command : {"COBRAR", "SIS", "INY", "DESCONOCIDO", "FALLA", "FALTA"})
        EXPECT_FALSE(host.UScrCommand(commands, QLatin1String(command))) << command;
    // Falla throws without recording, so it would leave no entry in any case; what the empty log
    // rules out is that Hola ran, as the text of INY would have it do twice.
    EXPECT_EQ(calls(), QString()) << "nothing ran";

    // The command was registered as HOLA, so the lookup ignores letter case; the empty brackets in
    // the log show a call without arguments.
    EXPECT_TRUE(host.UScrCommand(commands, QStringLiteral("hola")));
    EXPECT_EQ(calls(), QStringLiteral("Hola[]"));
}

TEST(ScriptHostWatchdog, ARunAwayScriptIsInterruptedAndTheHostStaysUsable)
{
    pos::ScriptHost host;
    host.setTimeLimit(std::chrono::milliseconds(200));
    // Loading ends at once because the loops sit inside functions. One loop is empty and the other
    // changes a global, and both have to be stopped.
    ASSERT_TRUE(host.addCode(QStringLiteral("var n = 0;\nfunction evAlProcesarVenta() { while (true) {} }\n"
                                            "function evAlRealizarCorte() { for (;;) { n++; } }\n"
                                            "function Bien() { return 41 + 1; }"),
                             QStringLiteral("pos.js")).ok);
    const pos::ScriptResult result = host.call(QStringLiteral("evAlProcesarVenta"), {1});
    EXPECT_FALSE(result.ok);
    // This flag separates running out of time from an ordinary script error, which also leaves ok
    // false.
    EXPECT_TRUE(result.interrupted);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(host.evAlRealizarCorte(1)) << "an interrupted hook lets the cut go on";

    const pos::ScriptResult after = host.call(QStringLiteral("Bien"));
    ASSERT_TRUE(after.ok) << after.error.toStdString();
    // A right answer here shows that the interruption was lifted from the engine after the calls
    // before it.
    EXPECT_EQ(after.value.toInt(), 42);
    EXPECT_FALSE(after.interrupted);

    // Loading code that never ends is interrupted too.
    EXPECT_TRUE(host.addCode(QStringLiteral("while (true) {}"), QStringLiteral("x.js")).interrupted);
}

TEST_F(ScriptHostTest, EachCallFindsTheFunctionTheScriptHasNow)
{
    // The script replaces a function, even from inside the call of another,
    // or removes it; a getter in its place that throws gives its own error.
    ASSERT_TRUE(host.addCode(QStringLiteral("function Cambia() { Hola = function () { return 'nueva'; }; return 1; }\n"
                                            "Object.defineProperty(this, 'Trampa', { get: function () {\n"
                                            "  throw new TypeError('no se lee'); } });"),
                             QStringLiteral("mas.js"))
                    .ok);
    // The recorder's Hola returns nothing, hence undefined; once Cambia has replaced it, the same
    // call answers "nueva".
    EXPECT_TRUE(host.call(QStringLiteral("Hola")).value.isUndefined());
    EXPECT_EQ(host.call(QStringLiteral("Cambia")).value.toInt(), 1);
    EXPECT_EQ(host.call(QStringLiteral("Hola")).value.toString(), QStringLiteral("nueva"));
    // Whatever the delete does, the global ends up holding 5, which cannot be called, and the host
    // reports it like a name that is not defined.
    ASSERT_TRUE(host.addCode(QStringLiteral("delete Hola; var Hola = 5;"), QStringLiteral("otra.js")).ok);
    const pos::ScriptResult gone = host.call(QStringLiteral("Hola"));
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.error, QStringLiteral("ReferenceError: Hola is not defined"));

    // The getter throws while the host looks the function up, before there is anything to call,
    // and that error has to reach the result like one thrown inside a function.
    const pos::ScriptResult trap = host.call(QStringLiteral("Trampa"));
    EXPECT_FALSE(trap.ok);
    EXPECT_EQ(trap.error, QStringLiteral("TypeError: no se lee"));
    EXPECT_EQ(trap.line, 3);
    EXPECT_FALSE(host.Engine()->hasError()) << "nothing is left pending for the next call";
    EXPECT_TRUE(host.call(QStringLiteral("Cambia")).ok);
}

TEST(ScriptHostWatchdog, CallsThatEachEndInTimeAreNeverInterrupted)
{
    // Together the calls last several limits; none of them lasts one.
    pos::ScriptHost host;
    host.setTimeLimit(std::chrono::milliseconds(150));
    ASSERT_TRUE(host.addCode(QStringLiteral("function Espera(ms) { var fin = Date.now() + ms; "
                                            "while (Date.now() < fin) {} return ms; }"),
                             QStringLiteral("pos.js"))
                    .ok);
    // Twelve calls of 40 ms take at least 480 ms, more than three times the limit of 150 ms, so a
    // limit counted from the first call would cut one of them off.
    for (int i = 0; i < 12; ++i) {
        const pos::ScriptResult result = host.call(QStringLiteral("Espera"), {40});
        ASSERT_TRUE(result.ok) << i << ": " << result.error.toStdString();
        EXPECT_FALSE(result.interrupted);
    }
    // After a quiet while (the watchdog sleeps) a call that outlives the
    // limit is still interrupted, and the next one runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    const pos::ScriptResult slow = host.call(QStringLiteral("Espera"), {1000});
    EXPECT_TRUE(slow.interrupted);
    EXPECT_TRUE(host.call(QStringLiteral("Espera"), {1}).ok);
}

TEST(ScriptHostIdentifiers, PlainNamesOnly)
{
    for (const char* name : {"Hola", "_x1", "$a", "evAXInput"})
        EXPECT_TRUE(pos::ScriptHost::isPlainIdentifier(QLatin1String(name))) << name;
    // The name with a trailing line break is here because a pattern that merely ends in $ can
    // accept it.
    for (const char* name : {"", "1a", "f();g", "a b", "a.b", "a\n", "f()"})
        EXPECT_FALSE(pos::ScriptHost::isPlainIdentifier(QLatin1String(name))) << name;
}

} // namespace
