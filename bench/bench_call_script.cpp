// A "Ticket" call through the program's document routine (CallScript: the
// function looked up by name, the arguments handed over as values, the
// watchdog armed and disarmed) against the same function called directly on
// the engine, 1,000 calls each. The goal is a ratio of at most 1.5 against
// the function fetched once before the loop. A second direct loop looks the
// function up for every call through QJSValue::property, as the program must
// look it up (a script may redefine it at any time; the host finds the name
// through its managed global object, which makes no new script string per
// call). The ratios are reported, not failed: the program exits non-zero
// only when a call fails or the script did not see every call.
//
// Environment: SUITE_BENCH_SCALE, factor applied to the call count.
// Arguments (such as --benchmark_out) are ignored: this is a report.

#include "bench/BenchScale.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "framework/settings/NodeVars.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());

    const qint64 calls = bench::scaled(1000);
    pos::ScriptHost host;
    const pos::ScriptResult loaded = host.addCode(
        QStringLiteral("var n = 0, t = 0;\n"
                       "function Ticket(pk, texto, a1, a2, a3, a4, a5, a6, a7) {\n"
                       "  n++; t += a2 + a4; return texto.length + pk;\n"
                       "}\n"),
        QStringLiteral("pos.js"));
    if (!loaded.ok) {
        std::fprintf(stderr, "The script did not load: %s\n", qPrintable(loaded.error));
        return 1;
    }
    settings::NodeVars nodeVars;
    pos::mdlOutPut out(host, nodeVars, [] { return true; });
    const Currency zero;
    const pos::mdlOutPut::Amounts amounts{zero, Currency::fromDouble(150.5), zero, Currency::fromUnits(20),
                                          zero, zero, zero};

    // Best of nine rounds each, taken in turn, so a busy machine skews
    // neither side.
    double throughRoutine = 1e300;
    double direct = 1e300;
    double lookedUp = 1e300;
    QJSValue ticket = host.Engine()->globalObject().property(QStringLiteral("Ticket"));
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (qint64 i = 0; i < calls; ++i)
            out.PrintTicket(int(i), QStringLiteral("Mesa 4"), amounts, false);
        throughRoutine = std::min(throughRoutine, double(timer.nsecsElapsed()) / 1e6);

        timer.start();
        for (qint64 i = 0; i < calls; ++i) {
            const QJSValue value = ticket.call({int(i), QStringLiteral("Mesa 4"), 0, 150.5, 0, 20, 0, 0, 0});
            if (value.isError())
                return 1;
        }
        direct = std::min(direct, double(timer.nsecsElapsed()) / 1e6);

        timer.start();
        for (qint64 i = 0; i < calls; ++i) {
            const QJSValue function = host.Engine()->globalObject().property(QStringLiteral("Ticket"));
            if (function.call({int(i), QStringLiteral("Mesa 4"), 0, 150.5, 0, 20, 0, 0, 0}).isError())
                return 1;
        }
        lookedUp = std::min(lookedUp, double(timer.nsecsElapsed()) / 1e6);
    }
    const int seen = host.Engine()->globalObject().property(QStringLiteral("n")).toInt();
    if (seen != calls * 27) {
        std::fprintf(stderr, "The script saw %d calls, not %lld.\n", seen, static_cast<long long>(calls * 27));
        return 1;
    }
    const double ratio = direct > 0 ? throughRoutine / direct : 0;
    const double ratioLookedUp = lookedUp > 0 ? throughRoutine / lookedUp : 0;
    std::printf("%lld calls: CallScript %.2f ms; direct %.2f ms (ratio %.2f); direct with look-up %.2f ms "
                "(ratio %.2f); goal <= 1.5\n",
                static_cast<long long>(calls), throughRoutine, direct, ratio, lookedUp, ratioLookedUp);
    return 0;
}
