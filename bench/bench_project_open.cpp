// A sales project opened in its information dialog (its row, the two
// party lists, the goals and the next call), among 2,000 and among 20,000
// persons and organisations: the party lists read a page only when a
// person opens them, so the opening should cost about the same (at most
// 1.5 times) among ten times as many. Both engines in one run (MariaDB
// when SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE shrinks the
// counts. Prints the times and the ratio; fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/campaigner/Campaigner.h"
#include "crm/campaigner/dlgEdit.h"
#include "framework/widgets/FKSelector.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using bench::check;
using bench::ms;

void run(const char* name, db::Engine engine)
{
    bench::ScratchDatabase database;
    db::Connection& cnn = database.openRestaurant(engine, QStringLiteral("bench_project"));
    campaigner::Campaigner c;
    c.setMotor(1);
    c.Ini(&cnn, nullptr, nullptr, QString(), QStringLiteral("bench"));
    const qint32 person = c.AltaPersona(QStringLiteral("Eva"), QStringLiteral("Sol"), QString(), 1, QString(),
                                        QString(), QString(), QString(), 1);
    const qint32 org = c.AltaOrg(QStringLiteral("Hotel Sol"), QString(), QString(), QString(), QString(), 101, 1, 1, 5,
                                 true, false);
    check(c.Relacionar(person, org, QStringLiteral("Gerente")) > 0, QStringLiteral("relación"));
    const qint32 project = c.AltaProy(1, 26, QStringLiteral("Cocina"), QStringLiteral("Notas"), person, org, 3, 0, 0,
                                      QString(), 1000, 5);
    check(project > 0 && c.AltaLlamada(project, QDateTime::currentDateTime(), QStringLiteral("Discutir propuesta"), 1) > 0,
          QStringLiteral("proyecto"));

    const int openings = int(std::max<qint64>(5, bench::scaled(200)));
    const auto timeOpenings = [&] {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < openings; ++i) {
            campaigner::dlgEdit d;
            d.ThisObj = &c;
            d.Motor = 1;
            d.PKProyecto = project;
            d.show();
            const auto* contact = d.findChild<widgets::eFKSelector*>(QStringLiteral("selectorContacto"));
            check(contact && contact->Value() == person, QStringLiteral("el contacto no se mostró"));
            d.close();
        }
        return t.nsecsElapsed();
    };
    const auto growTo = [&](qint64 wanted) {
        bench::growByCopies(cnn, QStringLiteral("Persona"), QStringLiteral("Nombre, Apellido1, AutoID, ICategoria"),
                            wanted);
        bench::growByCopies(cnn, QStringLiteral("Organizacion"), QStringLiteral("Nombre, NomComercial, ICategoria"),
                            wanted);
        if (engine == db::Engine::SQLite)
            check(cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value(), cnn.lastErrorText());
    };

    const qint64 small = bench::scaled(2000);
    const qint64 large = bench::scaled(20000);
    growTo(small);
    timeOpenings(); // warm the statements
    const qint64 smallNs = timeOpenings();
    growTo(large);
    const qint64 largeNs = timeOpenings();
    std::printf("%-8s %-50s %12.3f %12.3f %8.2f %s\n", name,
                qPrintable(QStringLiteral("%1 aperturas: %2 frente a %3 partes").arg(openings).arg(large).arg(small)),
                ms(largeNs), ms(smallNs), double(largeNs) / double(smallNs),
                double(largeNs) / double(smallNs) <= 1.5 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Proyecto abierto en su diálogo de información (ms; meta: razón <= 1,5 entre 20.000 y 2.000 personas y "
                "organizaciones).\n");
    std::printf("%-8s %-50s %12s %12s %8s %s\n", "motor", "trabajo", "grande", "pequeño", "razón", "meta");
    return bench::runOnEngines(run);
}
