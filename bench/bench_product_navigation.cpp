// The recipe editor opened from the product browser moving to the next
// record with its bar: the browser moves, the recipe is read with its
// ingredients, variable groups and production centres and shown read-only.
// Two recipes of 40 ingredients, 10 variable groups and 20 production
// centres each, moved between back and forth, with 2,000 and with 20,000
// further products in the catalogue (goals: the larger costs at most 1.5
// times the smaller, and a move takes under 300 ms). Both engines in one run
// (MariaDB when SUITE_MARIADB_HOST names a server); fails only when a step
// fails. SUITE_BENCH_SCALE multiplies the number of rounds.

#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/catalogkit/QueryBrowser.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/settings/AppVars.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <stdexcept>

namespace {

using bench::check;
using bench::guid;

// `products` raw materials, 18 more production centres (20 in all), then
// two recipes of 40 ingredients, 10 variable groups and every centre.
void fill(db::Connection& cnn, int products)
{
    QList<QVariantList> rows;
    for (int i = 0; i < products; ++i)
        rows << QVariantList{guid(), QStringLiteral("MPN%1").arg(i), QStringLiteral("Materia prima %1").arg(i), 1, 1, 1,
                             3, QStringLiteral("kg"), 2, 1 + i % 50};
    check(cnn.InsertRows(QStringLiteral("Producto"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                          QStringLiteral("IClase"), QStringLiteral("ILinea"), QStringLiteral("IDivisa"),
                          QStringLiteral("Impuestos"), QStringLiteral("Unidad"), QStringLiteral("ITipo"),
                          QStringLiteral("CostoUltimo")},
                         rows),
          cnn.lastErrorText());
    QList<QVariantList> centres;
    for (int i = 3; i <= 20; ++i)
        centres << QVariantList{guid(), QStringLiteral("C%1").arg(i), QStringLiteral("Centro %1").arg(i), 1, 1};
    check(cnn.InsertRows(QStringLiteral("CProduccion"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                          QStringLiteral("AlmacenMP"), QStringLiteral("AlmacenPT")},
                         centres),
          cnn.lastErrorText());
    const qint64 first = cnn.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM Producto WHERE Codigo LIKE 'MPN%'"))
                             ->toLongLong();
    for (int r = 0; r < 2; ++r) {
        entities::Producto recipe;
        recipe.setADOCnn(&cnn);
        recipe.AddNew();
        recipe.set(QStringLiteral("Codigo"), QStringLiteral("RN%1").arg(r));
        recipe.set(QStringLiteral("Descripcion"), QStringLiteral("Receta %1").arg(r));
        recipe.set(QStringLiteral("IClase"), 2);
        recipe.set(QStringLiteral("ITipo"), 2);
        recipe.set(QStringLiteral("MetodoValuacion"), 1);
        recipe.setReferenceKey(QStringLiteral("ILinea"), 2);
        recipe.setReferenceKey(QStringLiteral("IDivisa"), 1);
        recipe.setReferenceKey(QStringLiteral("Impuestos"), 1);
        check(recipe.Update(), recipe.lastErrDescrip);
        const qint64 key = recipe.keyValue();
        QList<QVariantList> items;
        for (int i = 0; i < 40; ++i)
            items << QVariantList{guid(), key, first + (i * 37 + r) % products, 0.25};
        check(cnn.InsertRows(QStringLiteral("IEnsamble"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_Elementos"),
                              QStringLiteral("Elemento"), QStringLiteral("Cantidad")},
                             items),
              cnn.lastErrorText());
        QList<QVariantList> groups;
        for (int g = 0; g < 10; ++g)
            groups << QVariantList{guid(), key, QStringLiteral("Grupo %1").arg(g), 1 + g % 3, 1, 0, 1, 0};
        check(cnn.InsertRows(QStringLiteral("IVariable"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_IVariables"),
                              QStringLiteral("Descripcion"), QStringLiteral("Grupo"), QStringLiteral("Factor"),
                              QStringLiteral("Minimo"), QStringLiteral("Maximo"), QStringLiteral("PAdicional")},
                             groups),
              cnn.lastErrorText());
        QList<QVariantList> links;
        auto keys = cnn.OpenRecordset(QStringLiteral("SELECT Sys_PK FROM CProduccion"));
        check(bool(keys), cnn.lastErrorText());
        for (db::Recordset& k = *keys; k.hasRow(); k.MoveNext())
            links << QVariantList{guid(), k.field(0).asLong(), key};
        check(links.size() == 20, QStringLiteral("%1 production centres").arg(links.size()));
        check(cnn.InsertRows(QStringLiteral("CProduccion_Producto_"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("ICentrosProduccion"), QStringLiteral("IProductos")},
                             links),
              cnn.lastErrorText());
    }
}

// Milliseconds per move (the median of the rounds, so that another program
// busy on the machine does not decide it), after one round that warms the
// statements.
double moves(db::Connection& cnn, int rounds)
{
    entities::Datakernel root;
    root.setADOCnn(&cnn);
    catalogkit::Catalogkit catalogue;
    catalogue.Dataobjects = &root;
    settings::AppVars vars;
    vars.SetConnection(&cnn);
    check(vars.Set(QStringLiteral("CAT_ProductosQBNames"), QStringLiteral("Recetas")), vars.lastErrorText());
    catalogkit::OwnerForm owner;
    auto* browser = new catalogkit::cQueryBrw;
    browser->setMyname(QStringLiteral("Recetas"));
    check(browser->setQuery(&cnn, QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Producto "
                                                 "WHERE IClase = 2 AND Codigo LIKE 'RN%'")),
          cnn.lastErrorText());
    owner.showBrowser(browser);
    qobject_cast<catalogkit::BrowserService*>(catalogue.Browser())->setOwnerForm(&owner);
    menuworks::cTolvenaCat entry;
    entry.SetObjects(&root, &catalogue);

    entities::Producto recipe;
    check(recipe.LoadFromADOConnection(browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong(), QString(), &cnn, 1),
          recipe.lastErrDescrip);
    menuworks::dlgReceta editor;
    editor.SetObjects(&cnn, &recipe, 2);
    auto* next = editor.findChild<QPushButton*>(QStringLiteral("toolBtn2"));
    auto* previous = editor.findChild<QPushButton*>(QStringLiteral("toolBtn1"));
    auto* modify = editor.findChild<QPushButton*>(QStringLiteral("toolBtn5"));
    auto* title = editor.findChild<QLabel*>(QStringLiteral("lblTitle"));
    check(editor.browserMode() && next && previous && modify && title, QStringLiteral("the editor shows no bar"));
    // Read-only first (the record shown again), so that a move asks nothing;
    // the question whether to keep the edits of the record opened goes
    // unanswered, as No.
    browser->MoveFirst();
    previous->click();
    check(modify->isEnabled(), QStringLiteral("the record is not shown read-only"));
    std::vector<qint64> ns;
    QElapsedTimer timer;
    for (int r = 0; r <= rounds; ++r) {
        QPushButton* button = r % 2 == 0 ? next : previous;
        timer.start();
        button->click();
        if (r > 0)
            ns.push_back(timer.nsecsElapsed());
        const QString expected = r % 2 == 0 ? QStringLiteral("2 / 2") : QStringLiteral("1 / 2");
        check(title->text() == expected, QStringLiteral("the bar shows %1, not %2").arg(title->text(), expected));
        check(recipe.Elementos()->Count() == 40, QStringLiteral("the recipe holds %1 ingredients").arg(recipe.Elementos()->Count()));
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

void run(const char* name, db::Engine engine, int rounds)
{
    double ms[2] = {};
    const int sizes[2] = {2000, 20000};
    for (int i = 0; i < 2; ++i) {
        bench::Restaurant restaurant(engine);
        QString error;
        check(restaurant.open(&error), error);
        fill(restaurant.cnn(), sizes[i]);
        ms[i] = moves(restaurant.cnn(), rounds);
    }
    std::printf("%-8s %6d %10.2f %10.2f %8.2f %s %s\n", name, rounds, ms[0], ms[1], ms[1] / ms[0],
                ms[1] / ms[0] <= 1.5 ? "sí" : "NO", ms[0] < 300 && ms[1] < 300 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = int(bench::scaled(30));
    std::printf("Editor de recetas desde el navegador: pasar al registro siguiente (40 ingredientes, 10 grupos, 20 "
                "centros) con 2,000 y con 20,000 productos (metas: razón <= 1.5 y menos de 300 ms); ms por paso.\n");
    std::printf("%-8s %6s %10s %10s %8s %s %s\n", "motor", "vueltas", "2,000", "20,000", "razón", "meta", "<300");
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
