// The relations list and the executives' sync. "Todas" of a person with
// 1,000 relations (half with organisations, a quarter on each side of a
// relation with another person) against reading its three views bare; it
// is meant to stay within 2 times them. The sync over 500 agents that
// already have their executives against reading the agents bare; it is
// meant to write nothing and stay within 1.5 times the read. Runs on SQLite
// always, and on MariaDB when SUITE_MARIADB_HOST (with _PORT, _USER,
// _PASSWORD) names a server. SUITE_BENCH_SCALE scales the counts. A failed
// step is reported as an error and makes the program end with 1.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/RelationDialogs.h"
#include "data/clientbase/Clientbase.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

// Set next to each SkipWithError, which marks a benchmark as failed but leaves the program's exit
// code alone; main turns it into 1.
bool g_failed = false;

// Builds the relations of person 1 and returns "" or the engine's error. Rows carry fixed keys so
// that later tables can name them: 1,000 relations give 500 organisations and persons 1 to 501,
// person 1 being the one whose relations are listed.
QString fillRelations(bench::ScratchDatabase& database, db::Engine engine, qint64 relations)
{
    QString error = database.open(engine, QStringLiteral("brelations"));
    if (!error.isEmpty())
        return error;
    db::Connection& cnn = database.cnn();
    const qint64 orgs = relations / 2, persons = relations / 2;
    QList<QVariantList> rows;
    // Person 1 takes one side of every relation between persons, so 500 of them need 501 persons.
    for (qint64 i = 1; i <= persons + 1; ++i)
        rows << QVariantList{i, bench::guid(), QStringLiteral("Nombre%1").arg(i), QStringLiteral("Apellido%1").arg(i),
                             QStringLiteral("auto%1").arg(i)};
    if (!cnn.InsertRows(QStringLiteral("Persona"), {"Sys_PK", "Sys_GUID", "Nombre", "Apellido1", "AutoID"}, rows))
        return cnn.lastErrorText();
    rows.clear();
    for (qint64 i = 1; i <= orgs; ++i)
        rows << QVariantList{i, bench::guid(), QStringLiteral("Empresa %1").arg(i)};
    // Type 1 joins a person (role 1) to an organisation (role 2); type 2 joins two persons who
    // both hold role 3. The relation rows below use these numbers.
    if (!cnn.InsertRows(QStringLiteral("Organizacion"), {"Sys_PK", "Sys_GUID", "Nombre"}, rows)
        || !cnn.InsertRows(QStringLiteral("TpRelacion"), {"Sys_PK", "Sys_GUID", "Descripcion", "MTipo"},
                           {{1, bench::guid(), "Empleado de", 1}, {2, bench::guid(), "Colega de", 0}})
        || !cnn.InsertRows(QStringLiteral("MDRol"), {"Sys_PK", "Sys_GUID", "Nombre", "bPersonas", "bOrganizaciones", "ITpRelacion"},
                           {{1, bench::guid(), "Empleado", 1, 0, 1}, {2, bench::guid(), "Empleador", 0, 1, 1},
                            {3, bench::guid(), "Colega", 1, 0, 2}}))
        return cnn.lastErrorText();
    rows.clear();
    for (qint64 i = 1; i <= orgs; ++i)
        rows << QVariantList{i, bench::guid(), 0, 1, 1, i, 1, 1, 2, QStringLiteral("Notas %1").arg(i)};
    if (!cnn.InsertRows(QStringLiteral("R_P2O"), {"Sys_PK", "Sys_GUID", "Caduca", "Vigente", "IPersona", "IOrganizacion",
                                                  "ITipo", "RolPersona", "RolOrganizacion", "Notas"},
                        rows))
        return cnn.lastErrorText();
    rows.clear();
    for (qint64 i = 1; i <= persons; ++i) {
        // Even rows put person 1 in IPersona1 and odd ones in IPersona2: row 2 is (1, 3) and row 1
        // is (2, 1). Of 500 relations 250 fall on each side, so both views of relations between
        // persons have rows to find.
        const bool first = i % 2 == 0;
        rows << QVariantList{i, bench::guid(), 0, 1, first ? 1 : i + 1, first ? i + 1 : 1, 2, 3, 3};
    }
    if (!cnn.InsertRows(QStringLiteral("R_P2P"), {"Sys_PK", "Sys_GUID", "Caduca", "Vigente", "IPersona1", "IPersona2",
                                                  "ITipo", "RolPersona1", "RolPersona2"},
                        rows))
        return cnn.lastErrorText();
    return {};
}

// Stores the agents without any executive and leaves Sys_Info unset, so the first sync has all of
// them to do.
QString fillAgents(bench::ScratchDatabase& database, db::Engine engine, qint64 agents)
{
    QString error = database.open(engine, QStringLiteral("bagents"));
    if (!error.isEmpty())
        return error;
    QList<QVariantList> rows;
    for (qint64 i = 1; i <= agents; ++i)
        rows << QVariantList{i, bench::guid(), QStringLiteral("V%1").arg(i), QStringLiteral("Agente %1").arg(i)};
    if (!database.cnn().InsertRows(QStringLiteral("Agente"), {"Sys_PK", "Sys_GUID", "Codigo", "Nombre"}, rows))
        return database.cnn().lastErrorText();
    return {};
}

// The database of one benchmark with the objects that work on it. `database` is declared first and
// so destroyed last, after root and facade, which reach its connection. `ready` stays false when
// filling failed, and the benchmark must then return at once.
struct Data
{
    Data(benchmark::State& state, bool agents, db::Engine engine)
    {
        const QString error = agents ? fillAgents(database, engine, bench::scaled(500))
                                     : fillRelations(database, engine, bench::scaled(1000));
        if (!error.isEmpty()) {
            g_failed = true;
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // The connection goes to root, then root to the facade, and only then does Init run, with
        // both in place.
        root.setADOCnn(&database.cnn());
        facade.setDataObjects(&root);
        facade.Init();
        ready = true;
    }
    bench::ScratchDatabase database;
    clientbase::Clientbase root;
    clientdesk::Clientdesk facade;
    bool ready = false;
};

// Returns the number of rows read, or -1 on failure, so a failed read is not taken for an empty
// one.
qint64 readAll(db::Connection& cnn, const QString& sql, const QVariantList& values)
{
    qint64 read = 0;
    const bool ok = cnn.ReadRows(sql, values, [&read](const db::Row& row) {
        benchmark::DoNotOptimize(row.value(0));
        ++read;
        return true;
    });
    return ok ? read : -1;
}

// The three views of "Todas" read to their last row.
void AllBare(benchmark::State& state, db::Engine engine)
{
    Data data(state, false, engine);
    if (!data.ready)
        return;
    for (auto _ : state) {
        qint64 read = 0;
        for (const auto& [view, column] : {std::pair{"qR_P2O", "IPersona"}, std::pair{"qR_P2P1", "IPersona1"},
                                           std::pair{"qR_P2P2", "IPersona2"}}) {
            const qint64 n = readAll(data.database.cnn(),
                                     QStringLiteral("SELECT * FROM %1 Where %2=? Order By Sys_PK")
                                         .arg(QLatin1String(view), QLatin1String(column)),
                                     {1});
            if (n < 0) {
                // Leaving at once is required: the loop must not go on after SkipWithError.
                g_failed = true;
                return state.SkipWithError("a view could not be read");
            }
            read += n;
        }
        state.counters["rows"] = static_cast<double>(read);
    }
}

// "Todas" as the relations dialog fills it.
void AllListed(benchmark::State& state, db::Engine engine)
{
    Data data(state, false, engine);
    if (!data.ready)
        return;
    // One dialog serves all the iterations, so its construction is not timed and each Init has to
    // replace the list of the one before; a list that grew would fail the count test.
    clientdesk::dlgRel dialog;
    for (auto _ : state) {
        dialog.Init(clientdesk::cPersona, 1, &data.database.cnn());
        if (dialog.List1()->count() != bench::scaled(1000)) {
            g_failed = true;
            return state.SkipWithError("the list does not hold every relation");
        }
        state.counters["rows"] = dialog.List1()->count();
    }
}

const QString kAgents = QStringLiteral("Select Sys_PK, Codigo, Nombre, Sys_GUID, UF_IUser From Agente");

void AgentsBare(benchmark::State& state, db::Engine engine)
{
    Data data(state, true, engine);
    if (!data.ready)
        return;
    for (auto _ : state)
        if (readAll(data.database.cnn(), kAgents, {}) != bench::scaled(500)) {
            g_failed = true;
            return state.SkipWithError("the agents could not be read");
        }
}

// Every run after the first finds each agent agreeing with its executive.
void SyncAgain(benchmark::State& state, db::Engine engine)
{
    Data data(state, true, engine);
    if (!data.ready)
        return;
    // The first sync does the writing and is not timed.
    data.facade.Sinc_Agentes_Ejecutivos();
    // Sys_Info equal to Sys_GUID is taken as the sign that the sync has dealt with an agent;
    // fillAgents does not set Sys_Info. A query that fails gives 0 through value_or and fails the
    // test as well.
    const QString stamp = QStringLiteral("SELECT COUNT(*) FROM Agente WHERE Sys_Info = Sys_GUID");
    if (data.database.cnn().scalar(stamp).value_or(0).toLongLong() != bench::scaled(500)) {
        g_failed = true;
        return state.SkipWithError("the first sync left agents without their executive");
    }
    // A row written again would carry a new time stamp.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    // Every agent gets the same old stamp, which no write stamped during the run could carry.
    data.database.cnn().Execute(QStringLiteral("UPDATE Agente SET Sys_TimeStamp = ?"), {old});
    for (auto _ : state)
        data.facade.Sinc_Agentes_Ejecutivos();
    // Counted once after all the timed syncs: one agent stamped anew in any of them leaves 499 of
    // 500 and fails the benchmark.
    if (data.database.cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Agente WHERE Sys_TimeStamp = ?"), {old})
            .value_or(0)
            .toLongLong()
        != bench::scaled(500)) {
        g_failed = true;
        state.SkipWithError("a second sync wrote agents again");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is constructed. A
    // value already set is kept; otherwise the dialog needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, engine] : bench::enginesToMeasure()) {
        // The engine's name ends each benchmark's name, which keeps the results of two engines
        // apart and lets a filter choose one.
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("RelationsAllBare" + suffix).c_str(), AllBare, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RelationsAllListed" + suffix).c_str(), AllListed, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("AgentsBare" + suffix).c_str(), AgentsBare, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("AgentsSyncAgain" + suffix).c_str(), SyncAgain, engine)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
