// The host's query browser on 2,000 and on 20,000 products: open it, show
// the first page, go to the last row and read its Sys_PK. The browser reads
// a page at a time, so the larger catalogue should cost about what the
// smaller one does. Both engines in one run (MariaDB when SUITE_MARIADB_HOST
// names a server). Prints the times and the ratio 20,000 / 2,000 (goal: at
// most 1.5); fails only when a step fails. SUITE_BENCH_SCALE multiplies the
// number of rounds.

#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/catalogkit/QueryBrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <cstdio>
#include <stdexcept>

namespace {

using bench::check;

double browse(db::Connection& cnn, int products, int rounds)
{
    QList<QVariantList> rows;
    for (int i = 0; i < products; ++i)
        rows << QVariantList{QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("B%1").arg(i),
                             QStringLiteral("Artículo %1").arg(i), 4};
    check(cnn.InsertRows(QStringLiteral("Producto"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                          QStringLiteral("IClase")},
                         rows),
          cnn.lastErrorText());
    const qint64 last = cnn.scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM Producto"))->toLongLong();
    qint64 ns = 0;
    QElapsedTimer timer;
    for (int r = 0; r <= rounds; ++r) {
        timer.start();
        catalogkit::cQueryBrw browser;
        check(browser.setQuery(&cnn, QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Producto")),
              cnn.lastErrorText());
        for (int row = 0; row < catalogkit::PagedQueryModel::PageSize; ++row)
            browser.model()->data(browser.model()->index(row, 1));
        browser.MoveLast();
        check(browser.GetFieldValue(QStringLiteral("Sys_PK")).toLongLong() == last,
              QStringLiteral("the last row is not the last product"));
        if (r > 0) // the first round warms the statements
            ns += timer.nsecsElapsed();
    }
    return ns / 1e6 / rounds;
}

void run(const char* name, db::Engine engine, int rounds)
{
    double ms[2] = {};
    const int sizes[2] = {2000, 20000};
    for (int i = 0; i < 2; ++i) {
        bench::Restaurant restaurant(engine);
        QString error;
        check(restaurant.open(&error), error);
        ms[i] = browse(restaurant.cnn(), sizes[i], rounds);
    }
    std::printf("%-8s %6d %12.3f %12.3f %8.2f %s\n", name, rounds, ms[0], ms[1], ms[1] / ms[0],
                ms[1] / ms[0] <= 1.5 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = int(bench::scaled(100));
    std::printf("Navegador de consultas: abrir, primera página, ir al último renglón y leer su Sys_PK, con 2,000 y "
                "con 20,000 productos (ms por vuelta; meta: razón <= 1.5).\n");
    std::printf("%-8s %6s %12s %12s %8s %s\n", "motor", "vueltas", "2,000", "20,000", "razón", "meta");
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
