// The sales desk as the back office opens it for an agent: SetObjects,
// InitClientdesk (with 500 agents to bring in line with their executives)
// and RefreshData, whose first list is the agent's today list read from the
// views qhoy and qatascados. Among 100,000 prospects of all agents it
// should cost about the same (at most 1.5 times) as among 10,000: no
// statement reads every prospect. Both engines in one run (MariaDB when
// SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE shrinks the counts.
// Prints the times and the ratio; fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/ctrDnContacts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using bench::check;
using bench::ms;

constexpr qint32 kAgent = 2;
constexpr int kAgents = 500;
// The agent's own prospects: due today, left from earlier days, and later.
constexpr int kAgentsOwn = 30;

void addAgents(db::Connection& cnn)
{
    QList<QVariantList> rows;
    for (int i = 1000; rows.size() < kAgents - 3; ++i)
        rows << QVariantList{i, bench::guid(), QStringLiteral("V%1").arg(i), QStringLiteral("Vendedor %1").arg(i)};
    check(cnn.InsertRows(QStringLiteral("Agente"), {"Sys_PK", "Sys_GUID", "Codigo", "Nombre"}, rows),
          cnn.lastErrorText());
}

// Prospects of the other agents until the table holds `wanted`: every state,
// next contacts from a month ago to a month ahead, some with none.
void addOthersProspects(db::Connection& cnn, qint64 wanted)
{
    const std::optional<QVariant> have = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_icontact"));
    check(have.has_value(), cnn.lastErrorText());
    const QDateTime now = QDateTime::currentDateTime();
    QList<QVariantList> rows;
    for (qint64 i = have->toLongLong(); i < wanted; ++i) {
        const QVariant next = i % 7 == 0 ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(now.addDays(i % 61 - 30));
        rows << QVariantList{bench::guid(), QStringLiteral("Prospecto %1").arg(i), qint32(1000 + i % (kAgents - 3)),
                             int(i % 4), next, now.addDays(-(i % 400))};
        if (rows.size() == 5000 || i + 1 == wanted) {
            check(cnn.InsertRows(QStringLiteral("ut_icontact"),
                                 {"Sys_GUID", "uf_Nombre", "uf_IEjecutivo", "uf_Status", "uf_proxcontac", "uf_Fecha"},
                                 rows),
                  cnn.lastErrorText());
            rows.clear();
        }
    }
}

void addAgentsOwn(db::Connection& cnn)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<QVariantList> rows;
    for (int i = 0; i < kAgentsOwn; ++i) {
        const QVariant next = i % 3 == 0   ? QVariant(QMetaType(QMetaType::QDateTime))
                              : i % 3 == 1 ? QVariant(now.addDays(-1 - i))
                                           : QVariant(QDate::currentDate().startOfDay().addSecs(60 * i));
        rows << QVariantList{bench::guid(), QStringLiteral("Cliente %1").arg(i), kAgent, 0, next, now};
    }
    check(cnn.InsertRows(QStringLiteral("ut_icontact"),
                         {"Sys_GUID", "uf_Nombre", "uf_IEjecutivo", "uf_Status", "uf_proxcontac", "uf_Fecha"}, rows),
          cnn.lastErrorText());
}

// The host's three calls, `times` times; the today list must hold every
// prospect of the agent's (due today, unscheduled or overdue).
qint64 openDesks(db::Connection& cnn, int times)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i) {
        contactdeck::ctrDnContacts desk;
        desk.SetObjects(&cnn, kAgent, true, QStringLiteral("bench"));
        desk.InitClientdesk(QString(), nullptr);
        desk.RefreshData();
        check(desk.list(contactdeck::ctrDnContacts::Hoy)->count() == kAgentsOwn,
              QStringLiteral("la lista de hoy tiene %1 filas")
                  .arg(desk.list(contactdeck::ctrDnContacts::Hoy)->count()));
    }
    return t.nsecsElapsed();
}

void run(const char* name, db::Engine engine)
{
    bench::ScratchDatabase database;
    db::Connection& cnn = database.openRestaurant(engine, QStringLiteral("bench_desk"));
    addAgents(cnn);
    addAgentsOwn(cnn);
    const int times = int(std::max<qint64>(5, bench::scaled(40)));
    const auto growTo = [&](qint64 wanted) {
        addOthersProspects(cnn, wanted);
        if (engine == db::Engine::SQLite)
            check(cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value(), cnn.lastErrorText());
        openDesks(cnn, 1);  // warm the statements
    };
    // The best of three rounds: the machine's other work only adds time.
    const auto best = [&] { return std::min({openDesks(cnn, times), openDesks(cnn, times), openDesks(cnn, times)}); };
    growTo(bench::scaled(10000));
    const qint64 smallNs = best();
    growTo(bench::scaled(100000));
    const qint64 largeNs = best();
    const double ratio = double(largeNs) / double(smallNs);
    std::printf("%-8s %-50s %12.3f %12.3f %8.2f %s\n", name,
                qPrintable(QStringLiteral("%1 aperturas: 100.000 prospectos frente a 10.000").arg(times)), ms(largeNs),
                ms(smallNs), ratio, ratio <= 1.5 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Fuerza de ventas: preparación y primera lista de un agente con 500 agentes (ms; meta: razón <= 1,5).\n");
    std::printf("%-8s %-50s %12s %12s %8s %s\n", "motor", "trabajo", "100.000", "10.000", "razón", "meta");
    return bench::runOnEngines(run);
}
