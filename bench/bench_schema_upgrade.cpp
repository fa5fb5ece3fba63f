// The upgrade of a restaurant's database of the schema as first released,
// holding 100,000 past sales with a line each, to today's schema: every step
// of the history, timed as the program runs them when it opens the database.
// Goal: under 30 s on SQLite. A report: it fails only on an error.
#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "framework/schema/Upgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Only chooses the text at the end of the printed line; a slower run does not make the program
// fail.
constexpr double GoalSeconds = 30.0;

// Builds a version 1 database, fills it, then times the one call that upgrades it. Any failure is
// thrown as bench::Failure.
void measure(const char* name, db::Engine engine)
{
    const qint64 sales = bench::scaled(100000);
    bench::ScratchDatabase scratch;
    if (const QString error = scratch.open(engine, QStringLiteral("bupgrade"), false); !error.isEmpty())
        throw bench::Failure(error);
    db::Connection& cnn = scratch.cnn();
    QString why;
    // The folder is fixed at build time by a macro, and each engine has its own script.
    const QString script = QDir(QStringLiteral(SCHEMA_HISTORY_FOLDER))
                               .filePath(engine == db::Engine::SQLite ? QStringLiteral("version1.sqlite.sql")
                                                                      : QStringLiteral("version1.mariadb.sql"));
    if (!schema::runScript(cnn, script, &why))
        throw bench::Failure(why);
    // Marks the database as version 1, the starting point of the upgrade timed below.
    bench::check(cnn.Execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (1)")), cnn, "version");
    bench::check(cnn.Execute(QStringLiteral("INSERT INTO Caja (Descripcion) VALUES ('Caja 1')")), cnn, "register");
    // Belongs to register 1, the row just inserted, and the sales below refer to cut 1. Both rely
    // on the first generated key being 1, so the order of these inserts matters.
    bench::check(cnn.Execute(QStringLiteral("INSERT INTO Corte (ICaja, FApertura, Cerrado) VALUES (1, '2026-01-01 "
                                            "08:00:00', 1)")),
                 cnn, "cut");
    // The column list must name the same columns as the sample insert above it.
    const QString error = bench::growPastSales(
        cnn,
        QStringLiteral("INSERT INTO Venta (Documento, StatusAdministrativo, StatusFacturacion, StatusFinanciero, "
                       "Fecha, Referencia, ICorte, Subtotal) VALUES (6, 3, 0, 1, '2026-01-01 10:00:00', 'T-1', 1, 50)"),
        QStringLiteral("Documento, StatusAdministrativo, StatusFacturacion, StatusFinanciero, Fecha, Referencia, "
                       "ICorte, Subtotal"),
        sales);
    if (!error.isEmpty())
        throw bench::Failure(error);
    // Runs after the sales exist and gives each of them one line, quantity 1 at its subtotal of
    // 50, so line and sale amounts agree.
    bench::check(cnn.Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, Cantidad, Precio) SELECT Sys_PK, 1, "
                                            "Subtotal FROM Venta")),
                 cnn, "sale lines");

    // Started only now, so that filling the tables is not counted.
    QElapsedTimer timer;
    timer.start();
    QString message;
    // Any result other than Upgraded is an error, even a successful opening, since then no upgrade
    // would have been measured.
    if (schema::openSchema(cnn, &message) != schema::OpenSchema::Upgraded)
        throw bench::Failure(message);
    const double seconds = double(timer.elapsed()) / 1000.0;
    // The goal is judged for SQLite alone; the MariaDB line ends after the seconds.
    std::printf("%-8s upgrade from version 1 to %d, %lld past sales: %8.2f s%s\n", name, schema::Schema::Version,
                static_cast<long long>(sales), seconds,
                engine == db::Engine::SQLite ? (seconds <= GoalSeconds ? " (goal <= 30 s)" : " (goal <= 30 s)  ABOVE GOAL")
                                             : "");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runOnEngines(measure);
}
