// The recipe editor saving an edit of a stored recipe of 60 ingredients, 10
// variable groups and 20 production centres: its checks, the store of the
// product with its collections, the centres replaced, the change note
// composed and logged. Against the bare writes the same edit needs: the
// product's changed value, the centre links replaced with one multi-row
// insert, and the log row. Both engines in one run (MariaDB when
// SUITE_MARIADB_HOST names a server). Prints the times and the ratio
// editor / bare (goal: at most 3); fails only when a step fails.
// SUITE_BENCH_SCALE multiplies the number of rounds.

#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "bench/BenchRestaurant.h"
#include "bench/BenchScale.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/widgets/NumberField.h"
#include "libs/auditrail/cMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <cstdio>
#include <stdexcept>

namespace {

// These three counts size the rows that fill stores and the closing row check in run, and the
// heading prints them. Centres also sets how many links saveBare writes back, so both sides must
// keep using the same constant.
constexpr int Ingredients = 60;
constexpr int Groups = 10;
constexpr int Centres = 20;

using bench::check;
using bench::guid;

// Raw materials for the ingredients, 18 more centres beside the sample's
// two, and the recipe with its rows. The recipe's key.
qint64 fill(db::Connection& cnn)
{
    // Each row follows the order of productColumns below, 13 values for 13 columns, so a column
    // added there needs a value here and in the recipe's own row. Last costs run from 1 to 50 and
    // start again: ingredient 49 costs 50, ingredient 50 costs 1.
    QList<QVariantList> rows;
    for (int i = 0; i < Ingredients; ++i)
        rows << QVariantList{guid(), QStringLiteral("MPG%1").arg(i), QStringLiteral("Materia prima %1").arg(i), 1, 1, 1,
                             3, QStringLiteral("kg"), 2, 1, 1 + i % 50, QStringLiteral("kg"), 1};
    const QStringList productColumns{QStringLiteral("Sys_GUID"),    QStringLiteral("Codigo"),
                                     QStringLiteral("Descripcion"), QStringLiteral("IClase"),
                                     QStringLiteral("ILinea"),      QStringLiteral("IDivisa"),
                                     QStringLiteral("Impuestos"),   QStringLiteral("Unidad"),
                                     QStringLiteral("ITipo"),       QStringLiteral("MetodoValuacion"),
                                     QStringLiteral("CostoUltimo"), QStringLiteral("UnidadB"),
                                     QStringLiteral("FactorB")};
    check(cnn.InsertRows(QStringLiteral("Producto"), productColumns, rows), cnn.lastErrorText());
    // The lowest key among the MPG codes is the base for the ingredient rows further down. They
    // use first + i, which relies on the multi-row insert having given consecutive keys: with
    // first = 40, the 60 ingredients are 40 to 99.
    const qint64 first =
        cnn.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM Producto WHERE Codigo LIKE 'MPG%'"))->toLongLong();
    QList<QVariantList> centres;
    // Starts at 3 because the sample already holds centres 1 and 2. The keys are given explicitly,
    // so that the links can simply count from 1 to Centres.
    for (int c = 3; c <= Centres; ++c)
        centres << QVariantList{c, guid(), QStringLiteral("C%1").arg(c), QStringLiteral("Centro %1").arg(c), 1, 1};
    check(cnn.InsertRows(QStringLiteral("CProduccion"),
                         {QStringLiteral("Sys_PK"), QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"),
                          QStringLiteral("Descripcion"), QStringLiteral("AlmacenMP"), QStringLiteral("AlmacenPT")},
                         centres),
          cnn.lastErrorText());

    // The recipe's last cost is stored as 100, the value from which run starts its own cost
    // counter. Its code RG-1 is how the key is read back, and saveBare repeats code and
    // description in its note.
    check(cnn.InsertRows(QStringLiteral("Producto"), productColumns,
                         {{guid(), QStringLiteral("RG-1"), QStringLiteral("Receta grande"), 2, 2, 1, 1,
                           QStringLiteral("PZA"), 2, 1, 100, QStringLiteral("PZA"), 1}}),
          cnn.lastErrorText());
    const qint64 recipe = cnn.scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = 'RG-1'"))->toLongLong();
    QList<QVariantList> items;
    // Quantities go from 0.25 to 59.25, so no two ingredient rows of the recipe are alike.
    for (int i = 0; i < Ingredients; ++i)
        items << QVariantList{guid(), recipe, first + i, 0.25 + i};
    check(cnn.InsertRows(QStringLiteral("IEnsamble"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_Elementos"),
                          QStringLiteral("Elemento"), QStringLiteral("Cantidad")},
                         items),
          cnn.lastErrorText());
    QList<QVariantList> groups;
    // The rows alternate between groups 2 and 3, five of each.
    for (int i = 0; i < Groups; ++i)
        groups << QVariantList{guid(), recipe, QStringLiteral("Grupo %1").arg(i), 2 + i % 2, 1, 0, 2};
    check(cnn.InsertRows(QStringLiteral("IVariable"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("FK_Producto_IVariables"),
                          QStringLiteral("Descripcion"), QStringLiteral("Grupo"), QStringLiteral("Factor"),
                          QStringLiteral("Minimo"), QStringLiteral("Maximo")},
                         groups),
          cnn.lastErrorText());
    QList<QVariantList> links;
    for (int c = 1; c <= Centres; ++c)
        links << QVariantList{guid(), c, recipe};
    check(cnn.InsertRows(QStringLiteral("CProduccion_Producto_"),
                         {QStringLiteral("Sys_GUID"), QStringLiteral("ICentrosProduccion"), QStringLiteral("IProductos")},
                         links),
          cnn.lastErrorText());
    // Stored here, before run connects the logger, since saveWithEditor accepts a save only when a
    // log row has appeared for it.
    check(cnn.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('gvar_regauditrail', 'True')")),
          cnn.lastErrorText());
    return recipe;
}

// Counts every log row with this key, those written by saveBare included, so a caller can use only
// the difference between two counts and not the total.
qint64 logRows(db::Connection& cnn, qint64 recipe)
{
    return cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion WHERE Clave = ?"), {recipe})
        ->toLongLong();
}

// Nanoseconds of one save by the editor: the recipe opened for editing, its
// last cost changed, then the editor's own save.
qint64 saveWithEditor(db::Connection& cnn, QObject* logger, qint64 recipe, double cost)
{
    // Loaded afresh on every call, so the editor starts from what the previous save left in the
    // database. Declared before the editor, which is given its address, so that it is destroyed
    // after it.
    entities::Producto product;
    check(product.LoadFromADOConnection(recipe, QString(), &cnn, 1), product.lastErrDescrip);
    menuworks::dlgReceta editor;
    editor.setProperty("Logger", QVariant::fromValue(logger));
    editor.SetObjects(&cnn, &product, 2);
    auto* field = editor.findChild<widgets::NumberField*>(QStringLiteral("ctrlCostoUltimo"));
    check(field != nullptr, QStringLiteral("the editor has no last-cost field"));
    // The cost must differ from the stored one, or there would be no edit to save and note. run
    // ensures this by raising it before each call.
    field->setValue(cost);
    // The count is taken before the timer starts, and the checks come after it is read, so the
    // measured time covers Save alone and not the loading, the filling of the dialog or these
    // queries.
    const qint64 before = logRows(cnn, recipe);
    QElapsedTimer timer;
    timer.start();
    const bool saved = editor.Save();
    const qint64 ns = timer.nsecsElapsed();
    check(saved, QStringLiteral("the editor did not save: ") + product.lastErrDescrip + editor.lastRuntimeError());
    // Exactly one new row is required: none means that the change went unnoted, two or more that
    // it was logged repeatedly.
    check(logRows(cnn, recipe) == before + 1, QStringLiteral("the editor logged no change note"));
    return ns;
}

// Nanoseconds of the same edit written directly, in one transaction.
qint64 saveBare(db::Connection& cnn, qint64 recipe, double cost)
{
    // Started before the transaction opens and read after its block has closed, so the time
    // includes the begin, the commit and the end of the transaction object, as well as the
    // building of the link rows.
    QElapsedTimer timer;
    timer.start();
    {
        db::Transaction tx(cnn);
        check(tx.ok(), cnn.lastErrorText());
        check(cnn.Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = ? WHERE Sys_PK = ?"), {cost, recipe}),
              cnn.lastErrorText());
        // The old links go first and the full set is inserted after, so the recipe ends with 20
        // links however often this runs.
        check(cnn.Execute(QStringLiteral("DELETE FROM CProduccion_Producto_ WHERE IProductos = ?"), {recipe}),
              cnn.lastErrorText());
        QList<QVariantList> links;
        for (int c = 1; c <= Centres; ++c)
            links << QVariantList{guid(), c, recipe};
        check(cnn.InsertRows(QStringLiteral("CProduccion_Producto_"),
                             {QStringLiteral("Sys_GUID"), QStringLiteral("ICentrosProduccion"),
                              QStringLiteral("IProductos")},
                             links),
              cnn.lastErrorText());
        // The current time is an SQL expression that differs by engine, so it is put into the
        // statement's text, while key and note are bound as values. The note gives cost - 1 as the
        // previous cost, which is true only while run raises the cost by one per save: a call with
        // 102 follows a stored 101.
        check(cnn.Execute(QStringLiteral("INSERT INTO ut_registro_transaccion (Sys_DTCreated, IUsuario, Tipo, Clave, "
                                         "Entidad, Notas) VALUES (%1, 1, 2, ?, 48, ?)")
                              .arg(cnn.dialect().now()),
                          {recipe, QStringLiteral("Se modificó la receta RG-1 - Receta grande: Se cambió el costo ultimo "
                                                  "(Anterior: %1 - Actual: %2) | .")
                                       .arg(cost - 1)
                                       .arg(cost)}),
              cnn.lastErrorText());
        check(tx.commit(), cnn.lastErrorText());
    }
    return timer.nsecsElapsed();
}

// Each engine gets its own restaurant, filled from the start. rounds must be at least 1, because
// the averages divide by it.
void run(const char* name, db::Engine engine, int rounds)
{
    bench::Restaurant restaurant(engine);
    QString error;
    check(restaurant.open(&error), error);
    db::Connection& cnn = restaurant.cnn();
    const qint64 recipe = fill(cnn);

    // The user is created with a hash and then logged in with the matching plain password. This
    // comes before the logger is set up, as the logger is handed the user manager.
    gatekeep::UserAdmin admin(cnn);
    check(admin.createUserWithHash(QStringLiteral("jefe"), QStringLiteral("Jefe de cocina"),
                                   gatekeep::hashPassword(QStringLiteral("banco")))
              > 0,
          admin.lastError());
    gatekeep::UserManager users;
    users.SetConnection(&cnn);
    check(users.Login()->Login(QStringLiteral("jefe"), QStringLiteral("banco")), QStringLiteral("log-in refused"));
    auditrail::cMain logger;
    logger.SetObjects(&cnn, &users);
    entities::Datakernel root;
    root.setADOCnn(&cnn);
    catalogkit::Catalogkit catalogue;
    catalogue.Dataobjects = &root;
    catalogue.UM = &users;
    menuworks::cTolvenaCat entry;
    entry.SetObjects(&root, &catalogue);

    // One round of each first, so that both start with warm statements.
    double cost = 100;
    // Editor and bare save share one counter, so each finds a stored cost one below its own: 101
    // and 102 here, then 103 and 104 in the first timed round. These two results are dropped.
    saveWithEditor(cnn, &logger, recipe, ++cost);
    saveBare(cnn, recipe, ++cost);
    qint64 editorNs = 0;
    qint64 bareNs = 0;
    // Interleaved, so that a slow moment of the machine weighs on both.
    for (int r = 0; r < rounds; ++r) {
        editorNs += saveWithEditor(cnn, &logger, recipe, ++cost);
        bareNs += saveBare(cnn, recipe, ++cost);
    }
    // Table and column names cannot be bound as parameters, so they are set into the text; only
    // the recipe's key is bound.
    const auto count = [&](const char* table, const char* key) {
        return cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                          {recipe})
            ->toLongLong();
    };
    // saveBare does not touch the ingredient and variable group rows, so their counts show whether
    // the editor's repeated saves kept the collections whole.
    check(count("IEnsamble", "FK_Producto_Elementos") == Ingredients && count("IVariable", "FK_Producto_IVariables") == Groups
              && count("CProduccion_Producto_", "IProductos") == Centres,
          QStringLiteral("the recipe lost rows"));
    // Total nanoseconds to milliseconds per save: 80,000,000 ns over 40 rounds gives 2 ms.
    const double editorMs = editorNs / 1e6 / rounds;
    const double bareMs = bareNs / 1e6 / rounds;
    // Missing the goal only prints NO; it does not count as a failed step.
    std::printf("%-8s %6d %12.3f %12.3f %8.2f %s\n", name, rounds, editorMs, bareMs, editorMs / bareMs,
                editorMs / bareMs <= 3.0 ? "sí" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed. A value
    // already set is kept, and an empty one counts as unset.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = int(bench::scaled(40));
    std::printf("Editor de recetas: guardar la edición de una receta de %d ingredientes, %d grupos y %d centros, con su "
                "nota de cambios, frente a las escrituras directas (ms por guardado; meta: razón <= 3).\n",
                Ingredients, Groups, Centres);
    std::printf("%-8s %6s %12s %12s %8s %s\n", "motor", "vueltas", "editor", "directo", "razón", "meta");
    // The lambda adds the number of rounds to the two arguments that runOnEngines passes, and the
    // result becomes the exit code.
    return bench::runOnEngines([&](const char* name, db::Engine engine) { run(name, engine, rounds); });
}
