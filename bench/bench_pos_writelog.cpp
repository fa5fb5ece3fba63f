// The POS programs' daily debug log: 10,000 lines written into one day's
// file, one call per line as the programs make them. Each line is appended,
// so the last thousand lines should cost what the first thousand did; the
// goal is a ratio of at most 1.2. The ratio is reported, not failed: the
// program exits non-zero only when the file does not hold every line.
//
// Environment: SUITE_BENCH_SCALE, factor applied to the line counts.
// Arguments (such as --benchmark_out) are ignored: this is a report.

#include "bench/BenchScale.h"
#include "pos/shared/shell/ShellData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "No temporary folder.\n");
        return 1;
    }
    const qint64 total = bench::scaled(10000);
    const qint64 slice = std::max<qint64>(1, total / 10);
    const QDateTime day(QDate(2016, 2, 3), QTime(9, 0));
    pos::DebugLog log;
    log.setFolder(dir.path());
    log.setClock([day] { return day; });

    QElapsedTimer timer;
    double firstMs = 0;
    double lastMs = 0;
    for (qint64 i = 0; i < total; ++i) {
        if (i == 0 || i == total - slice)
            timer.start();
        log.Write(QStringLiteral("Línea %1 del registro de depuración").arg(i));
        if (i == slice - 1)
            firstMs = double(timer.nsecsElapsed()) / 1e6;
        if (i == total - 1)
            lastMs = double(timer.nsecsElapsed()) / 1e6;
    }

    QFile file(log.fileFor(day));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "The day's file was not written.\n");
        return 1;
    }
    const qint64 lines = file.readAll().count("\r\n") + 1;
    if (lines != total) {
        std::fprintf(stderr, "The file holds %lld lines, not %lld.\n", static_cast<long long>(lines),
                     static_cast<long long>(total));
        return 1;
    }
    const double ratio = firstMs > 0 ? lastMs / firstMs : 0;
    std::printf("WriteLog, %lld lines into one file\n", static_cast<long long>(total));
    std::printf("  first %lld lines: %8.2f ms\n", static_cast<long long>(slice), firstMs);
    std::printf("  last  %lld lines: %8.2f ms\n", static_cast<long long>(slice), lastMs);
    std::printf("  ratio %.2f (goal at most 1.20)%s\n", ratio, ratio > 1.2 ? "  ABOVE GOAL" : "");
    return 0;
}
