// The keyboard command line's product search of the order dialog over 5,000
// and over 50,000 products: a bar-code hit (a code only the last product
// holds in its third bar code) and a description fallback (a text no code
// holds, only the last product's description). The search reads every
// product's codes, so the goal is no worse than linear: 50,000 products
// within 12 times the 5,000 ones. One run prints, per engine and search,
// the median time of each size, their ratio and whether the goal holds; a
// ratio above it is reported, not failed. The program exits non-zero only
// when a step fails (an SQL error, a search that finds the wrong product).
//
// Environment: SUITE_BENCH_SCALE scales both counts; SUITE_MARIADB_HOST
// (with _PORT, _USER, _PASSWORD) names a server to measure MariaDB on.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "pos/shared/sale/ProductSearch.h"

#include "framework/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 21;
constexpr double Goal = 12.0;

// `count` products; the last one holds the rare bar code and description.
QString fillProducts(db::Connection& cnn, int count)
{
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const bool last = i == count;
        rows << QVariantList{i, QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                             last ? QStringLiteral("Mole poblano de la abuela") : QStringLiteral("Platillo %1").arg(i),
                             QStringLiteral("750%1").arg(1000000 + i), QStringLiteral("751%1").arg(1000000 + i),
                             last ? QStringLiteral("XQ-RARO-1") : QStringLiteral("752%1").arg(1000000 + i),
                             i % 50 == 0 && !last ? 1 : 0};
    }
    db::Transaction tx(cnn);
    if (!cnn.InsertRows(QStringLiteral("Producto"),
                        {QStringLiteral("Sys_PK"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                         QStringLiteral("CodBar1"), QStringLiteral("CodBar2"), QStringLiteral("CodBar3"),
                         QStringLiteral("uf_inhabilitado")},
                        rows))
        return cnn.lastErrorText();
    if (!tx.commit())
        return cnn.lastErrorText();
    return {};
}

// Median milliseconds of the search; throws when it finds the wrong thing.
double measure(db::Connection& cnn, const QString& text, qint64 expected, bool byCode)
{
    std::vector<double> times;
    // One search first, so every measured one finds the rows in the cache.
    pos::findTypedProduct(cnn, text);
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<pos::TypedProduct> found = pos::findTypedProduct(cnn, text);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!found || found->key != expected || found->byCode != byCode)
            throw bench::Failure(QStringLiteral("the search for \"%1\" did not find product %2").arg(text).arg(expected));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    const int small = static_cast<int>(bench::scaled(5000));
    const int large = static_cast<int>(bench::scaled(50000));
    try {
        for (const auto& [name, engine] : engines) {
            double times[2][2] = {};
            const int sizes[2] = {small, large};
            for (int s = 0; s < 2; ++s) {
                bench::ScratchDatabase database;
                QString error = database.open(engine, QStringLiteral("btyped"));
                if (error.isEmpty())
                    error = fillProducts(database.cnn(), sizes[s]);
                if (!error.isEmpty())
                    throw bench::Failure(error);
                times[0][s] = measure(database.cnn(), QStringLiteral("XQ-RARO"), sizes[s], true);
                times[1][s] = measure(database.cnn(), QStringLiteral("poblano"), sizes[s], false);
            }
            const char* searches[2] = {"code", "description"};
            for (int k = 0; k < 2; ++k) {
                const double ratio = times[k][0] > 0 ? times[k][1] / times[k][0] : 0;
                std::printf("%-8s %-12s %6d: %8.3f ms  %6d: %8.3f ms  ratio %5.2f (goal <= %.0f) %s\n", name,
                            searches[k], small, times[k][0], large, times[k][1], ratio, Goal,
                            ratio <= Goal ? "ok" : "ABOVE GOAL");
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_typed_product: %s\n", e.what());
        return 1;
    }
    return 0;
}
