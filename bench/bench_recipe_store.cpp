// Storing a recipe as the catalogue does (the product entity with its
// collections, one Update) and reading it back at load level 3, against the
// bare inserts (a multi-row insert per collection) and selects of the same
// rows. The recipe has 60 ingredients,
// 10 variable groups and 20 production-centre links. Both engines in one
// run (MariaDB when SUITE_MARIADB_HOST names a server). Prints the times
// and the ratio entity / bare (goal: at most 3); fails only when a step
// fails. SUITE_BENCH_SCALE multiplies the number of rounds.

#include "bench/BenchAudit.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <cstdio>
#include <stdexcept>

namespace {

// These three counts drive the loops of both store functions and the total that run() expects
// back, 60 + 10 + 20 = 90 rows, so a change here reaches both sides at once.
constexpr int Ingredients = 60;
constexpr int Groups = 10;
constexpr int Centres = 20;

using bench::check;
using bench::guid;

// Keys 1 to 10 in turn, so the 60 lines use each of the ten products six times; i = 12 gives 3.
qint64 ingredientOf(int i) { return 1 + i % 10; }
// Alternates between keys 2 and 3, five variable groups on each.
qint64 groupOf(int i) { return 2 + i % 2; }
// Keys 1 to 20 without repeats. The centres beyond the sample's two exist only after addCentres()
// has run.
qint64 centreOf(int i) { return 1 + i; }

// Builds the whole recipe in memory through its three collections, then stores it with the single
// Update at the end. The key returned is what readWithEntity() loads.
qint64 storeWithEntity(db::Connection& cnn, int round)
{
    entities::Producto recipe;
    recipe.setADOCnn(&cnn);
    recipe.AddNew();
    // The prefix differs from the bare side's BB-, so both sides can store the same round number
    // in one database without sharing a code.
    recipe.set(QStringLiteral("Codigo"), QStringLiteral("BE-%1").arg(round));
    recipe.set(QStringLiteral("Descripcion"), QStringLiteral("Receta de prueba %1").arg(round));
    recipe.set(QStringLiteral("IClase"), 2);
    for (int i = 0; i < Ingredients; ++i) {
        auto* line = qobject_cast<entities::Entity*>(recipe.Elementos()->NewElement());
        line->setReferenceKey(QStringLiteral("Elemento"), ingredientOf(i));
        line->set(QStringLiteral("Cantidad"), 0.5 + i);
    }
    for (int i = 0; i < Groups; ++i) {
        auto* group = qobject_cast<entities::Entity*>(recipe.IVariables()->NewElement());
        group->set(QStringLiteral("Descripcion"), QStringLiteral("Grupo %1").arg(i));
        group->setReferenceKey(QStringLiteral("Grupo"), groupOf(i));
        group->set(QStringLiteral("Minimo"), 1.0);
        group->set(QStringLiteral("Maximo"), 2.0);
    }
    for (int i = 0; i < Centres; ++i) {
        auto* link = qobject_cast<entities::Entity*>(recipe.CentrosProduccion()->NewElement());
        link->setReferenceKey(QStringLiteral("ICentrosProduccion"), centreOf(i));
    }
    check(recipe.Update(), recipe.lastErrDescrip);
    return recipe.keyValue();
}

// Loads into a fresh entity, so the counts come from the stored rows and not from the object that
// wrote them. A lost row shows up as a sum below 90.
int readWithEntity(db::Connection& cnn, qint64 key)
{
    entities::Producto recipe;
    check(recipe.LoadFromADOConnection(key, QString(), &cnn, 3), recipe.lastErrDescrip);
    return recipe.Elementos()->Count() + recipe.IVariables()->Count() + recipe.CentrosProduccion()->Count();
}

// Writes the same rows as storeWithEntity() with four inserts in one transaction. The product goes
// first because the rows of the three collections carry its key.
qint64 storeBare(db::Connection& cnn, int round)
{
    db::Transaction tx(cnn);
    check(tx.ok(), cnn.lastErrorText());
    check(cnn.Execute(QStringLiteral("INSERT INTO Producto (Sys_GUID, Codigo, Descripcion, IClase) VALUES (?, ?, ?, 2)"),
                      {guid(), QStringLiteral("BB-%1").arg(round), QStringLiteral("Receta directa %1").arg(round)}),
          cnn.lastErrorText());
    // Has to be read before the next insert, which would replace the connection's last id.
    const qint64 key = cnn.lastInsertId();
    // Each collection's rows in one multi-row insert.
    QList<QVariantList> ingredients;
    // The values follow the order of the column list below; i = 12 gives product 3 with quantity
    // 12.5, as on the entity side.
    for (int i = 0; i < Ingredients; ++i)
        ingredients << QVariantList{guid(), key, ingredientOf(i), 0.5 + i};
    check(cnn.InsertRows(QStringLiteral("IEnsamble"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_Elementos"), QStringLiteral("Elemento"),
                          QStringLiteral("Cantidad")},
                         ingredients),
          cnn.lastErrorText());
    QList<QVariantList> groups;
    for (int i = 0; i < Groups; ++i)
        groups << QVariantList{guid(), key, QStringLiteral("Grupo %1").arg(i), groupOf(i), 1, 2};
    check(cnn.InsertRows(QStringLiteral("IVariable"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_IVariables"), QStringLiteral("Descripcion"),
                          QStringLiteral("Grupo"), QStringLiteral("Minimo"), QStringLiteral("Maximo")},
                         groups),
          cnn.lastErrorText());
    // Here the centre comes before the product key, unlike the two collections above, to match the
    // column list of the link table.
    QList<QVariantList> centres;
    for (int i = 0; i < Centres; ++i)
        centres << QVariantList{guid(), centreOf(i), key};
    check(cnn.InsertRows(QStringLiteral("CProduccion_Producto_"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("ICentrosProduccion"), QStringLiteral("IProductos")},
                         centres),
          cnn.lastErrorText());
    check(tx.commit(), cnn.lastErrorText());
    return key;
}

// One select for the product and one per collection. The product's own row is checked but not
// counted, so the result compares directly with that of readWithEntity().
int readBare(db::Connection& cnn, qint64 key)
{
    auto row = cnn.OpenRecordset(QStringLiteral("SELECT * FROM Producto WHERE Sys_PK = ?"), {key});
    check(row && row->hasRow(), cnn.lastErrorText());
    int rows = 0;
    for (const char* sql : {"SELECT * FROM IEnsamble WHERE FK_Producto_Elementos = ? ORDER BY Sys_PK",
                            "SELECT * FROM IVariable WHERE FK_Producto_IVariables = ? ORDER BY Sys_PK",
                            "SELECT * FROM CProduccion_Producto_ WHERE IProductos = ? ORDER BY Sys_PK"}) {
        auto rs = cnn.OpenRecordset(QLatin1String(sql), {key});
        // Only a failed query stops here. An empty collection passes and is caught by the caller's
        // comparison of the total.
        check(rs.has_value(), cnn.lastErrorText());
        rows += rs->RecordCount();
    }
    return rows;
}

// Centres 3 to 20 beside the sample's two.
void addCentres(db::Connection& cnn)
{
    // The keys are given explicitly, because centreOf() counts on them running without a gap up to
    // Centres.
    for (int c = 3; c <= Centres; ++c)
        check(cnn.Execute(QStringLiteral("INSERT INTO CProduccion (Sys_PK, Sys_GUID, Codigo, Descripcion) "
                                         "VALUES (?, ?, ?, ?)"),
                          {c, guid(), QStringLiteral("C%1").arg(c), QStringLiteral("Centro %1").arg(c)}),
              cnn.lastErrorText());
}

void run(const char* name, db::Engine engine, int rounds)
{
    bench::Restaurant restaurant(engine);
    QString error;
    check(restaurant.open(&error), error);
    db::Connection& cnn = restaurant.cnn();
    addCentres(cnn);
    const int expected = Ingredients + Groups + Centres;
    // One round of each first, so that both start with warm statements.
    check(readWithEntity(cnn, storeWithEntity(cnn, -1)) == expected, QStringLiteral("the entity lost rows"));
    // Round -1 lies outside the measured 0 to rounds - 1, so the warm-up recipes share no code
    // with the timed ones.
    check(readBare(cnn, storeBare(cnn, -1)) == expected, QStringLiteral("the bare rows are not all there"));

    qint64 entityNs = 0;
    qint64 bareNs = 0;
    QElapsedTimer timer;
    // Interleaved, so that a slow moment of the machine weighs on both.
    for (int r = 0; r < rounds; ++r) {
        // Each side restarts the timer just before its own store and read, so neither total
        // includes the other's work.
        timer.start();
        check(readWithEntity(cnn, storeWithEntity(cnn, r)) == expected, QStringLiteral("the entity lost rows"));
        entityNs += timer.nsecsElapsed();
        timer.start();
        check(readBare(cnn, storeBare(cnn, r)) == expected, QStringLiteral("the bare rows are not all there"));
        bareNs += timer.nsecsElapsed();
    }
    // Nanoseconds to milliseconds, then per round: 450,000,000 ns over 100 rounds is 4.5 ms. This
    // needs at least one round.
    const double entityMs = entityNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    // The goal is tested on the unrounded ratio, so 3.004 prints as 3.00 with NO.
    std::printf("%-8s %6d %12.3f %12.3f %8.2f %s\n", name, rounds, entityMs, bareMs, entityMs / bareMs,
                entityMs / bareMs <= 3.0 ? "sí" : "NO");
}

// The audit of the bare side (ctest runs it): after a recipe of each, one
// more of each stored and read back, measured by rows per table and
// statements.
bool audit(const char* name, db::Engine engine)
{
    bench::Restaurant restaurant(engine);
    QString error;
    check(restaurant.open(&error), error);
    db::Connection& cnn = restaurant.cnn();
    addCentres(cnn);
    // Run unmeasured, so that what only a first recipe causes stays out of the measured work. The
    // row totals are not compared here; only failed steps are checked.
    readWithEntity(cnn, storeWithEntity(cnn, -1));
    readBare(cnn, storeBare(cnn, -1));
    // Both sides are measured over the same span, one store plus one read, so their figures can be
    // set against each other.
    const bench::SideWork product = bench::measureSide(cnn, [&] { readWithEntity(cnn, storeWithEntity(cnn, 0)); });
    const bench::SideWork bare = bench::measureSide(cnn, [&] { readBare(cnn, storeBare(cnn, 0)); });
    return bench::auditSides(name, product, bare);
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before arguments() is called below.
    QCoreApplication app(argc, argv);
    // The audit replaces the timing run altogether, and its result becomes the exit code.
    if (QCoreApplication::arguments().contains(QStringLiteral("--audit")))
        return bench::runAudit(audit);
    const int rounds = int(bench::scaled(100));
    std::printf("Receta de %d ingredientes, %d grupos y %d centros: guardada y leída (nivel 3) por la entidad frente a "
                "las inserciones y consultas directas (ms por receta; meta: razón <= 3).\n",
                Ingredients, Groups, Centres);
    // The column widths repeat those of the row printed in run(); change them together.
    std::printf("%-8s %6s %12s %12s %8s %s\n", "motor", "vueltas", "entidad", "directo", "razón", "meta");
    // The lambda adds the number of rounds to the name and engine supplied for each run.
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
