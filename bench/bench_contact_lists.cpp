// The sales desk's prospect and project lists and history pane as an agent
// works them: the prospects tab shown for an agent with 200 prospects among
// 10,000 and among 100,000 of all agents (at most 1.5 times: the list reads
// only the agent's); the projects tab with 5,000 projects and 20,000
// pending activities against reading its two statements bare (at most 2
// times); and a prospect's history of 2,000 lines against one of 200 (at
// most 12 times). Both engines in one run (MariaDB when
// SUITE_MARIADB_HOST names a server); SUITE_BENCH_SCALE shrinks the counts.
// Prints the times and the ratios; fails only when a step fails.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/ctrDnContacts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>

namespace {

using bench::check;
using contactdeck::ctrDnContacts;

constexpr qint32 kAgent = 2;
constexpr int kOwn = 200;

void addProspects(db::Connection& cnn, qint64 wanted)
{
    const std::optional<QVariant> have = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_icontact"));
    check(have.has_value(), cnn.lastErrorText());
    const QDateTime now = QDateTime::currentDateTime();
    QList<QVariantList> rows;
    for (qint64 i = have->toLongLong(); i < wanted; ++i) {
        // The first kOwn are the agent's, received; the others anybody's.
        const bool own = i < kOwn;
        const QVariant next = i % 5 == 0 ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(now.addDays(i % 41 - 20));
        rows << QVariantList{bench::guid(), QStringLiteral("Prospecto %1").arg(i), own ? kAgent : qint32(100 + i % 400),
                             own ? 0 : int(i % 4), next, now.addDays(-(i % 300))};
        if (rows.size() == 5000 || i + 1 == wanted) {
            check(cnn.InsertRows(QStringLiteral("ut_icontact"),
                                 {"Sys_GUID", "uf_Nombre", "uf_IEjecutivo", "uf_Status", "uf_proxcontac", "uf_Fecha"},
                                 rows),
                  cnn.lastErrorText());
            rows.clear();
        }
    }
}

// History lines of prospect `key` until it has `wanted`.
void addHistory(db::Connection& cnn, qint64 key, qint64 wanted)
{
    const std::optional<QVariant> have =
        cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact WHERE uf_Iicontact = ?"), {key});
    check(have.has_value(), cnn.lastErrorText());
    const QDateTime start = QDateTime::currentDateTime().addDays(-400);
    QList<QVariantList> rows;
    for (qint64 i = have->toLongLong(); i < wanted; ++i)
        rows << QVariantList{start.addSecs(600 * i), QStringLiteral("Llamada %1: dejó recado con la recepción").arg(i),
                             QStringLiteral("agente"), key};
    if (!rows.isEmpty())
        check(cnn.InsertRows(QStringLiteral("xt_biticontact"), {"uf_Tiempo", "uf_Mensaje", "uf_Usuario", "uf_Iicontact"},
                             rows),
              cnn.lastErrorText());
}

// The agent's projects, each with `calls` pending activities.
void addProjects(db::Connection& cnn, int projects, int calls)
{
    check(cnn.Execute(QStringLiteral("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID) VALUES "
                                     "(9001, 'BP9001', 'Eva', 'Sol', 'SOL EVA')")),
          cnn.lastErrorText());
    check(cnn.Execute(QStringLiteral("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1) VALUES "
                                     "(9001, 'BO9001', 'Hotel Sol', '33 1111')")),
          cnn.lastErrorText());
    const QDateTime now = QDateTime::currentDateTime();
    QList<QVariantList> rows;
    for (int i = 0; i < projects; ++i)
        rows << QVariantList{100000 + i, bench::guid(), QStringLiteral("Proyecto %1").arg(i), 17, 9001, 9001, kAgent,
                             1 + i % 4, i % 5, 1000 + i, now.addDays(-i % 90)};
    check(cnn.InsertRows(QStringLiteral("Proyecto"),
                         {"Sys_PK", "Sys_GUID", "Descripcion", "IMeta", "IOrganizacion", "IContacto", "IEjecutivo",
                          "UF_Status1", "UF_Color", "UF_monto", "FInicio"},
                         rows),
          cnn.lastErrorText());
    rows.clear();
    for (int i = 0; i < projects * calls; ++i) {
        rows << QVariantList{bench::guid(), QStringLiteral("Llamar %1").arg(i), 100000 + i % projects, 1, 0,
                             now.addSecs(600 * (i % 5000))};
        if (rows.size() == 5000 || i + 1 == projects * calls) {
            check(cnn.InsertRows(QStringLiteral("Actividad"),
                                 {"Sys_GUID", "Asunto", "IProyecto", "ITpActividad", "Hecho", "FInicio"}, rows),
                  cnn.lastErrorText());
            rows.clear();
        }
    }
}

// The projects tab shown `times` times, each time every project.
qint64 showProjects(ctrDnContacts& desk, int times, int projects)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i) {
        desk.SelectTab(ctrDnContacts::Proyectos);
        check(desk.list(ctrDnContacts::Proyectos)->count() == projects,
              QStringLiteral("la lista tiene %1 proyectos").arg(desk.list(ctrDnContacts::Proyectos)->count()));
    }
    return t.nsecsElapsed();
}

// The two statements of the project list read bare, every column of
// every row, `times` times.
qint64 readProjectStatements(db::Connection& cnn, qint16 motor, int times)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i)
        for (const QString& sql :
             {contactdeck::pendingProjectsStatement(motor, false), contactdeck::otherProjectsStatement(false)}) {
            auto rs = cnn.OpenRecordset(sql, {kAgent});
            check(rs.has_value(), cnn.lastErrorText());
            qint64 cells = 0;
            for (; rs->hasRow(); rs->MoveNext())
                for (int c = 0; c < rs->FieldCount(); ++c)
                    cells += rs->field(c).asString().size();
            check(cells > 0, QStringLiteral("sin filas"));
        }
    return t.nsecsElapsed();
}

// The prospects tab shown `times` times, each time the agent's whole list.
qint64 showProspects(ctrDnContacts& desk, int times)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i) {
        desk.SelectTab(ctrDnContacts::Prospectos);
        check(desk.list(ctrDnContacts::Prospectos)->count() == kOwn,
              QStringLiteral("la lista tiene %1 prospectos").arg(desk.list(ctrDnContacts::Prospectos)->count()));
    }
    return t.nsecsElapsed();
}

// The prospect's row touched `times` times: its history fills the pane.
qint64 showHistory(ctrDnContacts& desk, int row, int times)
{
    contactdeck::DeskList* prospects = desk.list(ctrDnContacts::Prospectos);
    auto* pane = desk.findChild<QPlainTextEdit*>(QStringLiteral("txtBit"));
    check(pane, QStringLiteral("txtBit"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i) {
        prospects->selectRow(row);
        emit prospects->rowClicked(row);
        check(!pane->document()->isEmpty(), QStringLiteral("historial vacío"));
    }
    return t.nsecsElapsed();
}

using bench::ms;

void report(const char* engine, const QString& work, qint64 largeNs, qint64 smallNs, double goal)
{
    const double ratio = double(largeNs) / double(smallNs);
    std::printf("%-8s %-52s %12.3f %12.3f %8.2f %s\n", engine, qPrintable(work), ms(largeNs), ms(smallNs), ratio,
                ratio <= goal ? "sí" : "NO");
}

void run(const char* name, db::Engine engine)
{
    bench::ScratchDatabase database;
    db::Connection& cnn = database.openRestaurant(engine, QStringLiteral("bench_lists"));
    const int times = int(std::max<qint64>(5, bench::scaled(20)));
    ctrDnContacts desk;
    desk.resize(1280, 800);
    desk.SetObjects(&cnn, kAgent, true, QStringLiteral("bench"));
    desk.InitClientdesk(QString(), nullptr);
    desk.RefreshData();
    // The best of three rounds: the machine's other work only adds time.
    const auto best = [](const auto& round) { return std::min({round(), round(), round()}); };

    addProspects(cnn, bench::scaled(10000));
    showProspects(desk, 1);
    const qint64 fewNs = best([&] { return showProspects(desk, times); });
    addProspects(cnn, bench::scaled(100000));
    showProspects(desk, 1);
    const qint64 manyNs = best([&] { return showProspects(desk, times); });
    report(name, QStringLiteral("%1 listas de 200: 100.000 prospectos frente a 10.000").arg(times), manyNs, fewNs, 1.5);

    const int projects = int(bench::scaled(5000));
    addProjects(cnn, projects, 4);
    showProjects(desk, 1, projects);
    const int rounds = int(std::max<qint64>(2, bench::scaled(5)));
    const qint64 listNs = best([&] { return showProjects(desk, rounds, projects); });
    const qint64 bareNs = best([&] { return readProjectStatements(cnn, desk.motor(), rounds); });
    report(name, QStringLiteral("%1 listas de 5.000 proyectos frente a sus consultas").arg(rounds), listNs, bareNs, 2);

    // The history of the first prospect listed.
    desk.SelectTab(ctrDnContacts::Prospectos);
    const qint64 key = contactdeck::rowKeyNumber(desk.list(ctrDnContacts::Prospectos)->rows()->row(0).key);
    addHistory(cnn, key, 200);
    showHistory(desk, 0, 1);
    const qint64 shortNs = best([&] { return showHistory(desk, 0, times); });
    addHistory(cnn, key, 2000);
    showHistory(desk, 0, 1);
    const qint64 longNs = best([&] { return showHistory(desk, 0, times); });
    report(name, QStringLiteral("%1 historiales: 2.000 líneas frente a 200").arg(times), longNs, shortNs, 12);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Fuerza de ventas: listas de prospectos y de proyectos de un agente e historial de un prospecto (ms).\n");
    std::printf("%-8s %-52s %12s %12s %8s %s\n", "motor", "trabajo", "grande", "pequeño", "razón", "meta");
    return bench::runOnEngines(run);
}
