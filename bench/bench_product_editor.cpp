// The recipe editor opening a stored recipe: set-up, the product shown, its
// ingredients and variable groups loaded into the grids. A recipe of 60
// ingredients, each with a replacement product, is opened with 2,000 and
// with 20,000 further products in the catalogue (goal: the larger costs at
// most 1.5 times the smaller), and against a recipe of 6 such ingredients
// (goal: at most 12 times). Both engines in one run (MariaDB when
// SUITE_MARIADB_HOST names a server); fails only when a step fails.
// SUITE_BENCH_SCALE multiplies the number of rounds.

#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/widgets/GridRowSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <cstdio>
#include <stdexcept>

namespace {

using bench::check;

// `products` raw materials, then two recipes: one of 60 ingredients, one
// of 6, each ingredient with a replacement. Their keys.
std::pair<qint64, qint64> fill(db::Connection& cnn, int products)
{
    QList<QVariantList> rows;
    for (int i = 0; i < products; ++i)
        rows << QVariantList{QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("MPB%1").arg(i),
                             QStringLiteral("Materia prima %1").arg(i), 1, 1, 1, 3, QStringLiteral("kg"), 2,
                             1 + i % 50};
    check(cnn.InsertRows(QStringLiteral("Producto"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                          QStringLiteral("IClase"), QStringLiteral("ILinea"), QStringLiteral("IDivisa"),
                          QStringLiteral("Impuestos"), QStringLiteral("Unidad"), QStringLiteral("ITipo"),
                          QStringLiteral("CostoUltimo")},
                         rows),
          cnn.lastErrorText());
    const qint64 first = cnn.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM Producto WHERE Codigo LIKE 'MPB%'"))
                             ->toLongLong();
    qint64 keys[2] = {};
    const int sizes[2] = {60, 6};
    for (int r = 0; r < 2; ++r) {
        entities::Producto recipe;
        recipe.setADOCnn(&cnn);
        recipe.AddNew();
        recipe.set(QStringLiteral("Codigo"), QStringLiteral("RB%1").arg(r));
        recipe.set(QStringLiteral("Descripcion"), QStringLiteral("Receta de %1").arg(sizes[r]));
        recipe.set(QStringLiteral("IClase"), 2);
        recipe.setReferenceKey(QStringLiteral("ILinea"), 2);
        recipe.setReferenceKey(QStringLiteral("IDivisa"), 1);
        recipe.setReferenceKey(QStringLiteral("Impuestos"), 1);
        check(recipe.Update(), recipe.lastErrDescrip);
        QList<QVariantList> items;
        for (int i = 0; i < sizes[r]; ++i)
            items << QVariantList{QUuid::createUuid().toString(QUuid::Id128), recipe.keyValue(),
                                  first + (i * 31) % products, 0.25, first + (i * 31 + 7) % products};
        check(cnn.InsertRows(QStringLiteral("IEnsamble"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_Elementos"),
                              QStringLiteral("Elemento"), QStringLiteral("Cantidad"), QStringLiteral("Reemplazo")},
                             items),
              cnn.lastErrorText());
        keys[r] = recipe.keyValue();
    }
    return {keys[0], keys[1]};
}

// Milliseconds per opening of the recipe, after one round that warms the statements.
double open(db::Connection& cnn, qint64 key, int ingredients, int rounds)
{
    entities::Datakernel root;
    root.setADOCnn(&cnn);
    catalogkit::Catalogkit catalogue;
    catalogue.Dataobjects = &root;
    menuworks::cTolvenaCat entry;
    entry.SetObjects(&root, &catalogue);
    qint64 ns = 0;
    QElapsedTimer timer;
    for (int r = 0; r <= rounds; ++r) {
        timer.start();
        entities::Producto recipe;
        check(recipe.LoadFromADOConnection(key, QString(), &cnn, 1), recipe.lastErrDescrip);
        menuworks::dlgReceta editor;
        editor.SetObjects(&cnn, &recipe, 2);
        if (r > 0)
            ns += timer.nsecsElapsed();
        auto* grid = editor.findChild<dishform::CtrRecetaConstante*>(QStringLiteral("CtrRecetaConstante"));
        int filled = 0;
        if (grid)
            for (int row = 0; row < grid->rows()->count(); ++row)
                if (!grid->rows()->value(row, QStringLiteral("Reemplazo")).toString().isEmpty())
                    ++filled;
        check(filled == ingredients, QStringLiteral("the grid shows %1 replacements, not %2").arg(filled).arg(ingredients));
    }
    return ns / 1e6 / rounds;
}

void run(const char* name, db::Engine engine, int rounds)
{
    double ms[3] = {};
    const int sizes[2] = {2000, 20000};
    for (int i = 0; i < 2; ++i) {
        bench::Restaurant restaurant(engine);
        QString error;
        check(restaurant.open(&error), error);
        const auto [large, small] = fill(restaurant.cnn(), sizes[i]);
        ms[i] = open(restaurant.cnn(), large, 60, rounds);
        if (i == 0)
            ms[2] = open(restaurant.cnn(), small, 6, rounds);
    }
    std::printf("%-8s %6d %10.2f %10.2f %8.2f %s %10.2f %8.2f %s\n", name, rounds, ms[0], ms[1], ms[1] / ms[0],
                ms[1] / ms[0] <= 1.5 ? "sí" : "NO", ms[2], ms[0] / ms[2], ms[0] / ms[2] <= 12 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = int(bench::scaled(10));
    std::printf("Editor de recetas: abrir una receta de 60 ingredientes con 2,000 y con 20,000 productos (meta: razón "
                "<= 1.5), y una de 60 contra una de 6 (meta: razón <= 12); ms por apertura.\n");
    std::printf("%-8s %6s %10s %10s %8s %s %10s %8s %s\n", "motor", "vueltas", "2,000", "20,000", "razón", "meta",
                "6 ingr.", "60/6", "meta");
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
