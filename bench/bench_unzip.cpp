// Unpacking the repository archive: 2,000 files of 2 KB unpacked by the
// set-up programs' Unzip (every name checked, every file read whole into a
// staging folder, then moved into place) against a bare extraction of the
// same archive that writes each entry where it points. The goal: the checks
// and the staging cost at most 1.5 times the bare extraction.
// A report: it prints milliseconds per unpacking and the ratio; it fails on
// an error, and when the goal is missed at full scale. SUITE_BENCH_SCALE
// multiplies the number of files.

#include "bench/BenchScale.h"
#include "setup/shared/Unzip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Rounds = 3;
constexpr double Goal = 1.5;

bool makeArchive(const QString& path, qint64 files)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (qint64 i = 0; i < files; ++i) {
        QByteArray bytes = QByteArray("linea de reporte ").repeated(120) + QByteArray::number(i);
        auto* copy = static_cast<char*>(malloc(size_t(bytes.size())));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        const QByteArray name = QStringLiteral("Reports/Grupo%1/Reporte%2.xpd").arg(i % 40).arg(i).toUtf8();
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            return false;
    }
    return zip_close(archive) == 0;
}

// Milliseconds of the best round, each into a fresh folder.
double best(const QString& base, const std::function<QString(const QString&)>& unpack)
{
    double fastest = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QString target = QDir(base).filePath(QStringLiteral("r%1").arg(round));
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        QElapsedTimer timer;
        timer.start();
        const QString error = unpack(target);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!error.isEmpty()) {
            std::fprintf(stderr, "Error: %s\n", qPrintable(error));
            return -1;
        }
        fastest = round == 0 ? ms : std::min(fastest, ms);
        QDir(target).removeRecursively();
    }
    return fastest;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const qint64 files = bench::scaled(2000);
    const QString archive = dir.filePath(QStringLiteral("Tolvena.zip"));
    if (!dir.isValid() || !makeArchive(archive, files)) {
        std::fprintf(stderr, "No se pudo preparar el archivo de prueba.\n");
        return 1;
    }
    const double bare = best(dir.path(), [&](const QString& to) { return setup::unzipUnchecked(archive, to); });
    const double checked = best(dir.path(), [&](const QString& to) { return setup::unzipArchive(archive, to); });
    if (bare < 0 || checked < 0)
        return 1;
    const double ratio = checked / std::max(bare, 0.001);
    std::printf("Unzip de %lld archivos: extracción simple %.1f ms, con revisión y preparación %.1f ms, "
                "razón %.2f (meta: %.1f)\n",
                static_cast<long long>(files), bare, checked, ratio, Goal);
    return bench::scale() >= 1.0 && ratio > Goal ? 1 : 0;
}
