// The search of persons and organisations over 100,000 persons and 20,000
// organisations: the first page the search shows against running its two
// statements bare (each row taken once), for a text hitting 50,000 persons
// and one hitting 50. The search is meant to stay within 1.5 times the bare
// statements, and its first page of the wide text within 1.5 times that of
// the narrow one. Runs on SQLite always, and on MariaDB when
// SUITE_MARIADB_HOST (with _PORT, _USER, _PASSWORD) names a server.
// SUITE_BENCH_SCALE scales the counts. A failed step is reported as an
// error and makes the program end with 1.

#include "bench/BenchDatabase.h"
#include "bench/BenchScale.h"
#include "crm/clientdesk/dlgBuscar.h"
#include "crm/clientdesk/mdlGeneral.h"
#include "framework/db/Dialect.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

bool g_failed = false;

// Every second person is a "Martínez" (the wide text); fifty are "Zárate".
QString fill(bench::ScratchDatabase& database, db::Engine engine, qint64 persons, qint64 orgs)
{
    QString error = database.open(engine, QStringLiteral("bsearch"));
    if (!error.isEmpty())
        return error;
    db::Connection& cnn = database.cnn();
    if (!cnn.InsertRows(QStringLiteral("CtPersona"), {"Sys_PK", "Sys_GUID", "Descripcion"}, {{1, "C1", "Clientes"}}))
        return cnn.lastErrorText();
    QList<QVariantList> rows;
    for (qint64 i = 1; i <= persons; ++i) {
        const QString surname = i <= 50 ? QStringLiteral("Zárate")
                                : i % 2 == 0 ? QStringLiteral("Martínez")
                                             : QStringLiteral("Apellido%1").arg(i % 977);
        const QString name = QStringLiteral("Nombre%1").arg(i % 401);
        rows << QVariantList{i, bench::guid(), surname, name, clientdesk::GenAutoID(surname + name), 1};
    }
    if (!cnn.InsertRows(QStringLiteral("Persona"), {"Sys_PK", "Sys_GUID", "Apellido1", "Nombre", "AutoID", "ICategoria"},
                        rows))
        return cnn.lastErrorText();
    rows.clear();
    for (qint64 i = 1; i <= orgs; ++i)
        rows << QVariantList{i, bench::guid(), QStringLiteral("Empresa %1").arg(i), QStringLiteral("Comercial %1").arg(i)};
    if (!cnn.InsertRows(QStringLiteral("Organizacion"), {"Sys_PK", "Sys_GUID", "Nombre", "NomComercial"}, rows))
        return cnn.lastErrorText();
    return {};
}

struct SearchDatabase
{
    SearchDatabase(benchmark::State& state, db::Engine engine)
    {
        const QString error = fill(database, engine, bench::scaled(100000), bench::scaled(20000));
        if (!error.isEmpty()) {
            g_failed = true;
            state.SkipWithError(error.toStdString().c_str());
        }
        ready = error.isEmpty();
    }
    bench::ScratchDatabase database;
    bool ready = false;
};

// The search's two statements, run bare to their last row.
void Bare(benchmark::State& state, db::Engine engine, QString text)
{
    SearchDatabase data(state, engine);
    if (!data.ready)
        return;
    const QString like = QStringLiteral(" LIKE ?") + db::likeEscape();
    const QString contains = QLatin1Char('%') + db::escapeLike(text) + QLatin1Char('%');
    const QString sound = QLatin1Char('%') + db::escapeLike(clientdesk::GenAutoID(text)) + QLatin1Char('%');
    const QString persons = QStringLiteral("SELECT Sys_PK, Nombre, Apellido1, Apellido2, EMail, Tel_Trabajo, Tel_Movil, "
                                           "Tel_Casa FROM Persona WHERE Nombre%1 OR Apellido1%1 OR Apellido2%1 OR "
                                           "AutoID%1 ORDER BY Apellido1, Apellido2, Nombre, Sys_PK")
                                .arg(like);
    const QString orgs = QStringLiteral("SELECT Sys_PK, Nombre, NomComercial, Tel1, Tel2, Tel3, WebSite FROM "
                                        "Organizacion WHERE Nombre%1 OR NomComercial%1 ORDER BY Nombre, Sys_PK")
                             .arg(like);
    for (auto _ : state) {
        qint64 read = 0;
        auto take = [&read](const db::Row& row) {
            benchmark::DoNotOptimize(row.value(0));
            ++read;
            return true;
        };
        const bool ok = data.database.cnn().ReadRows(persons, {contains, contains, contains, sound}, take)
                        && data.database.cnn().ReadRows(orgs, {contains, contains}, take);
        if (!ok) {
            g_failed = true;
            return state.SkipWithError("the bare statements failed");
        }
        state.counters["rows"] = static_cast<double>(read);
    }
}

// The search as the dialog runs it: the first page read and shown.
void FirstPage(benchmark::State& state, db::Engine engine, QString text)
{
    SearchDatabase data(state, engine);
    if (!data.ready)
        return;
    clientdesk::SearchResultModel model;
    for (auto _ : state) {
        model.search(&data.database.cnn(), text, true, true);
        if (model.rowCount() == 0) {
            g_failed = true;
            return state.SkipWithError("the search found nothing");
        }
        state.counters["rows"] = model.rowCount();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [name, engine] : bench::enginesToMeasure())
        for (const char* text : {"Martínez", "Zárate"}) {
            const std::string suffix = std::string("/") + name + "/" + text;
            benchmark::RegisterBenchmark(("SearchBare" + suffix).c_str(), Bare, engine, QString::fromUtf8(text))
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("SearchFirstPage" + suffix).c_str(), FirstPage, engine,
                                         QString::fromUtf8(text))
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
