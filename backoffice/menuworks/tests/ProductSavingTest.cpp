// Saving a product through its editor: the checks in their order, the code
// and bar codes unique among every product class, the recipe's production
// centres, and the operation-log notes with what changed.
#include "backoffice/dishform/CtrRecetaConstante.h"
#include "backoffice/dishform/tests/GridTesting.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "backoffice/menuworks/tests/ProductEditing.h"
#include "framework/core/Vb.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QUuid>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

namespace {

using namespace menuworks_test;
using ui::Answer;

// Questions a save can raise, matched word for word by the tests below. The first two come after
// the checks and the cost and price questions, and the tests answer No to them so that the dialog
// ends; the cost question comes before the look-up of codes.
const QString kAddRecipe = QStringLiteral("¿Desea agregar una nueva receta?");
const QString kAddRawMaterial = QStringLiteral("¿Desea agregar una nueva materia prima?");
const QString kNoCost = QStringLiteral("Aun no ha asignado el costo. ¿Está seguro que desea continuar?");

// Adds to the editor fixture an installation that logs its catalogue changes, and two readers of
// that log. Both pick rows by product key and entity number: in these tests 48 stands with recipes
// and 49 with raw materials, so the notes of one never mix with the other's.
class ProductSavingDbTest : public ProductEditorDbTest
{
protected:
    void SetUp() override
    {
        ProductEditorDbTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so this one must
        // look for it and stop; otherwise the INSERT below would run on a fixture that was not
        // made ready.
        if (HasFatalFailure())
            return;
        // The installation records its catalogue changes.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                                  {QStringLiteral("gvar_regauditrail"), QStringLiteral("True")}));
    }

    // The notes the editors logged for a product, oldest first, as
    // "entity/event: note".
    QStringList notesOf(qint64 key, int entity)
    {
        QStringList notes;
        // The rows are counted first and then fetched one at a time by offset, as scalar() gives
        // back a single value. This holds as long as nothing writes to the log between the count
        // and the last fetch, so call it after the save has ended.
        const qint64 rows = count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Clave = ? AND Entidad = ?"),
                                  {key, entity});
        // Sys_PK stands for age here: the lowest comes at offset 0. A test can therefore count the
        // rows before a save and use that count as the index of the first note the save adds.
        for (qint64 i = 0; i < rows; ++i)
            notes << scalar(QStringLiteral("SELECT Notas FROM ut_registro_transaccion WHERE Clave = ? AND Entidad = ? "
                                           "ORDER BY Sys_PK LIMIT 1 OFFSET %1")
                                .arg(i),
                            {key, entity})
                         .toString();
        return notes;
    }
    // Reads the kind of the newest row, the one with the highest Sys_PK. The tests expect 1 after
    // a product is added and 2 after it is changed.
    qint64 eventOfLast(qint64 key, int entity)
    {
        return scalar(QStringLiteral("SELECT Tipo FROM ut_registro_transaccion WHERE Clave = ? AND Entidad = ? "
                                     "ORDER BY Sys_PK DESC LIMIT 1"),
                      {key, entity})
            .toLongLong();
    }
};

dishform_testing::GridHand fixedGrid(QDialog& d)
{
    // The control is looked up by its object name and used at once, so the dialog must already
    // hold it. Callers bring the "Receta" tab into view first, and take a new hand for each
    // dialog, since the grid belongs to the dialog.
    return dishform_testing::GridHand(d.findChild<dishform::CtrRecetaConstante*>(QStringLiteral("CtrRecetaConstante"))->grid());
}

// Each problem of a new recipe, mended one after the other: the messages
// come in the checks' order, and the two questions of a new recipe last.
TEST_F(ProductSavingDbTest, ARecipesChecksSpeakInTheirOrderAndANewRecipeAsksForItsCostAndPriceOne)
{
    // Built with the catalogue's own format for amounts, so the expected question keeps matching
    // if that format changes; only the zero is fixed, because the recipe never gets a price in
    // this test.
    const QString price = QStringLiteral("El precio 1 asignado es ") + vb::Format(0, catalogue.FormatoMontos())
                          + QStringLiteral(". ¿Está seguro que desea continuar?");
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        // The steps build on one another and can't be reordered: each mends what the last message
        // complained of and, where the form would otherwise pass the next check, breaks the field
        // that check reads. Factor B, for example, is emptied in the third step and set back to 1
        // in the fourth.
        const struct
        {
            std::function<void()> mend; // what the person does before tapping OK
            QString message;
            Answer answer;
        } steps[] = {
            {[&] { type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("   ")); },
             QStringLiteral("Proporcione un código de receta"), Answer::Ok},
            {[&] { type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("SOPA-9")); },
             QStringLiteral("Proporcione una descripción para la receta"), Answer::Ok},
            {[&] {
                 // The missing description is mended here, and factor B is emptied in the same
                 // step so that its check is the next to speak. The field is on another tab, hence
                 // the change of tab before typing.
                 type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Sopa azteca"));
                 showTab(d, QStringLiteral("Unidades"));
                 type(d, QStringLiteral("ctrlFactorB"), QString());
             },
             QStringLiteral("Proporcione Factor B"), Answer::Ok},
            {[&] {
                 type(d, QStringLiteral("ctrlFactorB"), QStringLiteral("1"));
                 showTab(d, QStringLiteral("General"));
                 // Choosing 0 counts as having no currency and makes that check fail; the next
                 // step chooses 1 and so uncovers the missing line.
                 pick(d, QStringLiteral("ctrlIDivisa"), 0);
             },
             QStringLiteral("Seleccione un tipo de divisa"), Answer::Ok},
            {[&] { pick(d, QStringLiteral("ctrlIDivisa"), 1); }, QStringLiteral("Seleccione un tipo de Linea"),
             Answer::Ok},
            {[&] { pick(d, QStringLiteral("ctrlILinea"), 2); }, QStringLiteral("Seleccione un tipo de impuesto"),
             Answer::Ok},
            {[&] {
                 // The tax is settled and the unit emptied together. An empty unit is refused by
                 // its own check, while the blanks of the next step get past it and fail on the
                 // factors instead.
                 pick(d, QStringLiteral("ctrlImpuestos"), 1);
                 showTab(d, QStringLiteral("Unidades"));
                 type(d, QStringLiteral("ctrlUnidad"), QString());
             },
             QStringLiteral("Seleccione la unidad para receta"), Answer::Ok},
            // Blanks pass as a unit; unit B "PZA" with factor 1 is then wrong.
            {[&] { type(d, QStringLiteral("ctrlUnidad"), QStringLiteral("  ")); },
             QStringLiteral("Existe Factores incorrectos en la receta. Verifique sus datos"), Answer::Ok},
            {[&] { type(d, QStringLiteral("ctrlUnidad"), QStringLiteral("PZA")); },
             QStringLiteral("Seleccione un centro de producción para la receta actual."), Answer::Ok},
            {[&] {
                 showTab(d, QStringLiteral("General"));
                 tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
             },
             kNoCost, Answer::No},
            {[] {}, kNoCost, Answer::Yes},
        };
        // Each turn mends one thing, scripts the message that must follow and taps OK. The message
        // has to be scripted before the tap, because the tap runs the checks and shows it. The
        // editor must still be open afterwards, as no step here lets the save through.
        for (const auto& step : steps) {
            step.mend();
            messages.expectMessage(step.answer, step.message);
            // Only a Yes to the missing cost leads on to the price question. It is answered No
            // here, so this last step also leaves the editor open.
            if (step.answer == Answer::Yes)
                messages.expectMessage(Answer::No, price);
            tap(d, QStringLiteral("cmdAceptar"));
            EXPECT_TRUE(d.isVisible()) << step.message.toStdString();
        }
        // The centre message brought its list into view.
        EXPECT_TRUE(ticked(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina")));
        // With the checks passed, both questions are asked again from the start, since the earlier
        // answers aren't kept. Two times Yes stores the recipe, and No to adding another lets the
        // dialog end.
        messages.expectMessage(Answer::Yes, kNoCost);
        messages.expectMessage(Answer::Yes, price);
        messages.expectMessage(Answer::No, kAddRecipe);
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgReceta());
    // Nine refusals (texts 0 to 8), the cost answered No (9), the cost answered Yes with the price
    // answered No (10 and 11), and the final cost, price and new-recipe questions (12 to 14) make
    // 15.
    EXPECT_EQ(messages.texts().size(), 15);
    EXPECT_EQ(messages.texts().value(9), kNoCost);
    // No to the cost asks nothing more: the next text is the cost again.
    EXPECT_EQ(messages.texts().value(10), kNoCost);
    EXPECT_EQ(messages.texts().value(11), price);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'SOPA-9' AND Unidad = 'PZA' AND IClase = 2")), 1);
}

// The code and the three bar codes name one product among every class,
// whatever the letter case; a stored product whose own values are not
// retyped is not looked up.
TEST_F(ProductSavingDbTest, ACodeOrBarCodeAnotherProductHoldsIsRefusedInAnyLetterCase)
{
    // Product 11 is the recipe and product 5 the onion, which are of different classes. Giving
    // both the same bar code sets up the refusal across classes in the loop, and also the stored
    // duplicate that the last part edits.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar2 = '7501000' WHERE Sys_PK IN (11, 5)")));
    const struct
    {
        // The field and typed value are plain ASCII and go through QLatin1String; the message has
        // accents and must be read with fromUtf8, or it would not match the text shown.
        const char* field;
        const char* typed;
        const char* message;
    } cases[] = {
        {"ctrlCodigo", "TACO-RES", "Ya existe una materia prima, receta, artículo o servicio con el código indicado"},
        {"ctrlCodigo", "taco-res", "Ya existe una materia prima, receta, artículo o servicio con el código indicado"},
        {"ctrlCodBar2", " 7501000 ",
         "Ya existe una materia prima, receta, artículo o servicio con el Código de Barras 2 indicado"},
    };
    // The scripts are made anew for every case, so texts() holds just that case's messages and can
    // be compared as a whole.
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
            type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("MP-NUEVA"));
            type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Harina"));
            pick(d, QStringLiteral("ctrlILinea"), 1);
            pick(d, QStringLiteral("ctrlIDivisa"), 1);
            // Typed last, over a form that is otherwise valid, so the duplicate is the one thing
            // left to refuse. For the code cases it replaces MP-NUEVA; for the bar code that new
            // code stays. The blanks around 7501000 show that the value is compared without them.
            type(d, QLatin1String(c.field), QLatin1String(c.typed));
            messages.expectMessage(Answer::Yes, kNoCost);
            messages.expectMessage(Answer::Ok, QString::fromUtf8(c.message));
            tap(d, QStringLiteral("cmdAceptar"));
            EXPECT_TRUE(d.isVisible());
            cancel(d);
            return d.result();
        });
        EXPECT_FALSE(cat->dlgMateriaPrima()) << c.typed;
        // The order matters: the cost question comes before the look-up of the codes, so a person
        // answers it even when the code is then refused. The third text is the question that
        // cancelling a changed editor raises.
        EXPECT_EQ(messages.texts(), QStringList({kNoCost, QString::fromUtf8(c.message), kDropQuestion}));
    }
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Descripcion = 'Harina'")), 0);

    // Onion shares its bar code 2 with the tacos; edited without retyping it, it saves.
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [](QDialog& d) {
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Cebolla blanca"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    // The duplicate set up above is still stored for product 5. The save passes because only the
    // description was typed, and so the bar code is not looked up.
    EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(5), QVariant(true));
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = 5 AND Descripcion = 'Cebolla blanca'")), 1);
}

// Another workstation stores a raw material under the same new code while
// this editor saves it: the editor waits for that store, then refuses the
// code, and one product holds it.
TEST_F(ProductSavingDbTest, TwoEditorsStoringOneNewCodeAtOnceStoreItOnce)
{
    std::promise<void> inserted;
    // The second workstation is a thread with a connection of its own, opened and released inside
    // it. A transaction on the fixture's connection would not do: the editor saves through that
    // one and would not have to wait for itself.
    std::thread otherWorkstation([&] {
        std::unique_ptr<db::Connection> other = database().openAnother();
        const bool begun = other->isOpen() && other->BeginTrans() == 1;
        const bool stored =
            begun && other->Execute(QStringLiteral("INSERT INTO Producto (Codigo, Descripcion, IClase, ILinea, IDivisa) "
                                                   "VALUES ('MP-DOBLE', 'Harina de la otra terminal', 1, 1, 1)"));
        // Signalled whether or not the row was stored, so the wait below ends even when the insert
        // failed. In that case the checks at the end fail, instead of the test hanging.
        inserted.set_value();
        // Long enough for this editor to reach its store while the row is not committed.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // The transaction is ended one way or the other, so no lock is left behind to hold up the
        // editor's save.
        if (stored)
            other->CommitTrans();
        else if (begun)
            other->RollbackTrans();
    });
    // The dialog must not start before the other row is written but uncommitted; without this wait
    // the editor might store its own row first and be the one to win.
    inserted.get_future().wait();

    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    const QString taken = QStringLiteral("Ya existe una materia prima, receta, artículo o servicio con el código indicado");
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("MP-DOBLE"));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Harina de esta terminal"));
        pick(d, QStringLiteral("ctrlILinea"), 1);
        pick(d, QStringLiteral("ctrlIDivisa"), 1);
        messages.expectMessage(Answer::Yes, kNoCost);
        messages.expectMessage(Answer::Ok, taken);
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        cancel(d);
        return d.result();
    });
    EXPECT_FALSE(cat->dlgMateriaPrima());
    // Joined before the rows are counted, so the other connection has committed. The thread also
    // refers to the local promise by reference and must end before this function does.
    otherWorkstation.join();
    EXPECT_EQ(messages.texts(), QStringList({kNoCost, taken, kDropQuestion}));
    // One row under the code isn't enough by itself, as it could be this editor's; the next check,
    // by description, shows that the other workstation's row is the one that stayed.
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'MP-DOBLE'")), 1);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Descripcion = 'Harina de la otra terminal'")), 1);
}

// A new raw material is logged as added with its automatic code; saved
// again unchanged, as changed.
TEST_F(ProductSavingDbTest, ANewRawMaterialIsLoggedAsAddedAndSavedAgainUnchangedAsChanged)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        // The code field is left alone, so the save has to supply one. The query below expects
        // MP00001, the first automatic code for a raw material in this catalogue.
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Harina"));
        pick(d, QStringLiteral("ctrlILinea"), 1);
        pick(d, QStringLiteral("ctrlIDivisa"), 1);
        messages.expectMessage(Answer::Yes, kNoCost);
        messages.expectMessage(Answer::No, kAddRawMaterial);
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgMateriaPrima());
    const qint64 key = scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Descripcion = 'Harina' AND IClase = 1 "
                                             "AND Visible = 0 AND Codigo = 'MP00001'"))
                           .toLongLong();
    // A fatal check: with no stored product the key would read as 0, and the note checks and the
    // second dialog would then work on a product that does not exist.
    ASSERT_GT(key, 0);
    EXPECT_EQ(notesOf(key, 49),
              QStringList{QStringLiteral("Se ha agregado al catálogo la siguiente materia prima: MP00001 -- Harina")});
    EXPECT_EQ(eventOfLast(key, 49), 1);

    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [](QDialog& d) {
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(key), QVariant(true));
    // Index 1 is the note of the second save, after the added note at 0. If it is missing, value()
    // gives an empty string and the comparison fails without reading past the list's end.
    EXPECT_EQ(notesOf(key, 49).value(1),
              QStringLiteral("Se ha modificado al catálogo la siguiente materia prima: MP00001 -- Harina"));
    EXPECT_EQ(eventOfLast(key, 49), 2);
}

// A new recipe with one ingredient and the kitchen ticked, then edited:
// its rows, its centre link and the notes of both saves.
TEST_F(ProductSavingDbTest, ANewRecipeStoresItsIngredientAndCentreAndAnEditLogsWhatChanged)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("POZ-1"));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Pozole"));
        pick(d, QStringLiteral("ctrlILinea"), 2);
        pick(d, QStringLiteral("ctrlIDivisa"), 1);
        pick(d, QStringLiteral("ctrlImpuestos"), 1);
        showTab(d, QStringLiteral("Receta"));
        dishform_testing::GridHand grid = fixedGrid(d);
        grid.type(0, QStringLiteral("Codigo"), QStringLiteral("MP-POLLO"));
        grid.type(0, QStringLiteral("Cantidad"), QStringLiteral("2"));
        // Settled before leaving the tab, as in the other tests that type into the grid, so the
        // last cell's quantity is part of what the analysis and the save work with.
        grid.settle();
        showTab(d, QStringLiteral("Análisis de costos"));
        type(d, QStringLiteral("eNAnManoObra"), QStringLiteral("5"));
        type(d, QStringLiteral("eNAnCostoIndirecto"), QStringLiteral("3"));
        // The last cost followed the analysis; typed afterwards it stands.
        showTab(d, QStringLiteral("Costos y precios"));
        // Labour 5 plus indirect cost 3 gives 8.00. Typing 10 over it must come after the
        // analysis, since a later change there would be followed by the field again.
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCostoUltimo")), QStringLiteral("8.00"));
        type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("10"));
        // With a cost of 10 and a price of 60, neither the cost nor the price question is due,
        // which is why the new-recipe question is the only message scripted.
        type(d, QStringLiteral("txtPrecio1"), QStringLiteral("60"));
        showTab(d, QStringLiteral("General"));
        tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
        messages.expectMessage(Answer::No, kAddRecipe);
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_EQ(d.property("CurrentAction").toInt(), 2);
        return d.result();
    });
    EXPECT_TRUE(cat->dlgReceta());
    const qint64 key = scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = 'POZ-1'")).toLongLong();
    ASSERT_GT(key, 0);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = ? AND CManoObra = 5 AND CIndirecto = 3"), {key}), 1);
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("FK_Producto_Elementos = ? AND Elemento = 3 AND Cantidad = 2"),
                    {key}),
              1);
    // Two counts are needed: this one shows that there is a single link, the next that it leads to
    // centre 1, the kitchen. Either alone would let a wrong or an extra link pass.
    EXPECT_EQ(count(QStringLiteral("CProduccion_Producto_"), QStringLiteral("IProductos = ?"), {key}), 1);
    EXPECT_EQ(count(QStringLiteral("CProduccion_Producto_"), QStringLiteral("IProductos = ? AND ICentrosProduccion = 1"),
                    {key}),
              1);
    EXPECT_EQ(notesOf(key, 48).value(0), QStringLiteral("Se agregó la receta POZ-1 - Pozole."));
    EXPECT_EQ(eventOfLast(key, 48), 1);
    // Taken between the two saves as the index of the first note the edit will add. A fixed index
    // would not do, because a recipe's save also logs a row besides the editor's own note.
    const qint64 logged = count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Clave = ? AND Entidad = 48"), {key});

    // Edited: the cost goes from 10 to 12.5, rice joins with 0.5, the
    // description changes only in letter case, the bar takes the kitchen's place.
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        EXPECT_TRUE(ticked(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina")));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("POZOLE"));
        showTab(d, QStringLiteral("Costos y precios"));
        type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("12.5"));
        showTab(d, QStringLiteral("Receta"));
        dishform_testing::GridHand grid = fixedGrid(d);
        grid.type(1, QStringLiteral("Codigo"), QStringLiteral("MP-ARROZ"));
        grid.type(1, QStringLiteral("Cantidad"), QStringLiteral("0.5"));
        grid.settle();
        showTab(d, QStringLiteral("General"));
        // A tap turns a line's tick over: the kitchen was ticked when the recipe opened and is now
        // cleared, and the bar is ticked. The save must leave one link, to centre 2, with the old
        // one gone.
        tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
        tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Barra"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_EQ(cat->dlgReceta_BySysPK(key), QVariant(true));
    // The parts come in a fixed order, cost, description, ingredient, each closed by " | ", with
    // the full stop after the last. The change of centre and the untouched chicken row do not
    // appear. Pozole against POZOLE shows that the description is compared with letter case.
    EXPECT_EQ(notesOf(key, 48).value(int(logged)),
              QStringLiteral("Se modificó la receta POZ-1 - Pozole: Se cambió el costo ultimo (Anterior: 10 - Actual: "
                             "12.5) | Se cambió la descripción (Anterior: Pozole - Actual: POZOLE) | Se agregó el "
                             "ingrediente Arroz a la receta | ."));
    EXPECT_EQ(eventOfLast(key, 48), 2);
    EXPECT_EQ(count(QStringLiteral("CProduccion_Producto_"), QStringLiteral("IProductos = ? AND ICentrosProduccion = 2"),
                    {key}),
              1);
    EXPECT_EQ(count(QStringLiteral("CProduccion_Producto_"), QStringLiteral("IProductos = ?"), {key}), 1);

    // A quantity changed from 0.5 to 0.75 is told as such; saved with no
    // change the editor logs nothing.
    const qint64 before = count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Clave = ? AND Entidad = 48"), {key});
    // A null quantity stands for a save with nothing typed, and a null note for no note expected.
    // The text names POZOLE, the description stored by the save before, and 0.5 as the earlier
    // quantity.
    const struct { const char* quantity; const char* note; } edits[] = {
        {"0.75", "Se modificó la receta POZ-1 - POZOLE:  Se modificó la cantidad del ingrediente Arroz (Anterior: 0.5 "
                 ", Actual: 0.75 ) | ."},
        {nullptr, nullptr},
    };
    // Carried across both turns rather than taken anew: the changed quantity brings it to before +
    // 2, the note and the entry class's row, and the unchanged save to before + 3.
    qint64 expected = before;
    for (const auto& e : edits) {
        dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
            if (e.quantity) {
                showTab(d, QStringLiteral("Receta"));
                dishform_testing::GridHand grid = fixedGrid(d);
                grid.type(1, QStringLiteral("Cantidad"), QLatin1String(e.quantity));
                grid.settle();
            }
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        EXPECT_EQ(cat->dlgReceta_BySysPK(key), QVariant(true));
        // The entry class writes a row of its own for every saved recipe.
        expected += e.note ? 2 : 1;
        EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Clave = ? AND Entidad = 48"), {key}),
                  expected);
        if (e.note) {
            EXPECT_TRUE(notesOf(key, 48).contains(QString::fromUtf8(e.note))) << notesOf(key, 48).join('\n').toStdString();
        }
    }
}

// A new recipe is saved in one durable commit, its change note with it,
// and its ingredients cost no statement of their own: saved with one
// ingredient or with twenty, the save runs as many statements.
TEST_F(ProductSavingDbTest, ANewRecipeIsOneCommitWithItsNoteAndItsIngredientsOneInsertWhateverTheirNumber)
{
    QList<QVariantList> materials;
    // Codes are padded to two digits, MP-X01 to MP-X10, and built the same way for the grid below.
    // The values are matched to the column names by position, so the two lists must be changed
    // together.
    for (int i = 1; i <= 10; ++i)
        materials << QVariantList{QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("MP-X%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Materia extra %1").arg(i), 1, 2, 1, 3,
                                  QStringLiteral("kg")};
    ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Producto"),
                                 {QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                  QStringLiteral("IClase"),
                                  QStringLiteral("ITipo"), QStringLiteral("ILinea"), QStringLiteral("Impuestos"),
                                  QStringLiteral("Unidad")},
                                 materials))
        << cnn().lastErrorText().toStdString();
    QStringList twenty;
    // Ten codes the test catalogue already holds, then the ten just inserted. Their order matters:
    // MP-TORT goes to the first row of the grid and MP-X10 to the last, and both are checked after
    // the save.
    for (const char* code : {"MP-TORT", "MP-RES", "MP-POLLO", "MP-QUESO", "MP-CEBOLLA", "MP-CILANTRO", "MP-ARROZ",
                             "MP-FRIJOL", "MP-SALSAV", "MP-SALSAR"})
        twenty << QLatin1String(code);
    for (int i = 1; i <= 10; ++i)
        twenty << QStringLiteral("MP-X%1").arg(i, 2, 10, QLatin1Char('0'));

    // What a save cost, as the difference between two tallies, with the key of the recipe it
    // stored. A key of 0 means that none was found.
    struct Save
    {
        db::Connection::Tally work;
        qint64 key = 0;
    };
    const auto saveNew = [&](const QString& code, const QStringList& ingredients) {
        Save save;
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
            type(d, QStringLiteral("ctrlCodigo"), code);
            type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Receta ") + code);
            pick(d, QStringLiteral("ctrlILinea"), 2);
            pick(d, QStringLiteral("ctrlIDivisa"), 1);
            pick(d, QStringLiteral("ctrlImpuestos"), 1);
            showTab(d, QStringLiteral("Receta"));
            dishform_testing::GridHand grid = fixedGrid(d);
            auto* newRow = d.findChild<dishform::CtrRecetaConstante*>(QStringLiteral("CtrRecetaConstante"))
                               ->toolbar()
                               ->findChild<QPushButton*>(QStringLiteral("cmdNuevaFila"));
            EXPECT_NE(newRow, nullptr);
            // The quantity is the row's number counted from one, so each ingredient has its own:
            // MP-TORT gets 1 and, in the recipe of twenty, MP-X10 gets 20. EXPECT_NE does not stop
            // the test, hence the second look at newRow before it is clicked.
            for (int row = 0; row < ingredients.size(); ++row) {
                // Beyond the grid's blank rows the person asks for one more.
                if (row >= grid.rowCount() && newRow)
                    newRow->click();
                grid.type(row, QStringLiteral("Codigo"), ingredients[row]);
                grid.type(row, QStringLiteral("Cantidad"), QString::number(row + 1));
            }
            grid.settle();
            showTab(d, QStringLiteral("Costos y precios"));
            type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("10"));
            type(d, QStringLiteral("txtPrecio1"), QStringLiteral("60"));
            showTab(d, QStringLiteral("General"));
            tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
            messages.expectMessage(Answer::No, kAddRecipe);
            // Read right before the tap and again right after it, so the look-ups made while
            // filling the form are left out. The first reading is kept as a copy, so that later
            // counting can't move it.
            const db::Connection::Tally before = cnn().tally();
            tap(d, QStringLiteral("cmdAceptar"));
            const db::Connection::Tally& after = cnn().tally();
            save.work = {after.statements - before.statements, after.writes - before.writes,
                         after.durableCommits - before.durableCommits};
            return d.result();
        });
        EXPECT_TRUE(cat->dlgReceta());
        save.key = scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = ?"), {code}).toLongLong();
        return save;
    };
    // The installation's first store of the catalogue also makes the row
    // that marks its changes: it goes first.
    saveNew(QStringLiteral("PRIMERA-1"), twenty.mid(1, 1));
    const Save one = saveNew(QStringLiteral("UNO-1"), twenty.mid(0, 1));
    const Save all = saveNew(QStringLiteral("VEINTE-1"), twenty);
    ASSERT_GT(one.key, 0);
    ASSERT_GT(all.key, 0);
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("FK_Producto_Elementos = ?"), {all.key}), 20);
    // In the grid's order, each with its quantity.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Elemento FROM IEnsamble WHERE FK_Producto_Elementos = ? ORDER BY Sys_PK "
                                    "DESC LIMIT 1"),
                     {all.key})
                  .toLongLong(),
              scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = 'MP-X10'")).toLongLong());
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("FK_Producto_Elementos = ? AND Elemento = 1 AND Cantidad = 1"),
                    {all.key}),
              1);
    EXPECT_EQ(notesOf(all.key, 48).value(0), QStringLiteral("Se agregó la receta VEINTE-1 - Receta VEINTE-1."));
    EXPECT_EQ(one.work.durableCommits, 1);
    EXPECT_EQ(all.work.durableCommits, 1);
    // The product; the ingredients' rows replaced, the new ones in one
    // statement; the variable part replaced; the centres' links replaced;
    // the catalogue's change mark and the note: eight writes at most.
    EXPECT_EQ(all.work.writes, one.work.writes);
    EXPECT_LE(all.work.writes, 8);
    std::printf("[ guardar ] receta de 20 ingredientes: %lld sentencias (%lld escrituras), %lld commit(s)\n",
                static_cast<long long>(all.work.statements), static_cast<long long>(all.work.writes),
                static_cast<long long>(all.work.durableCommits));
}

// The engine refuses the recipe's second ingredient after its product row
// and its first ingredient were written: the whole store is undone, the
// editor stays open with the engine's reason, and the recipe keeps its
// stored rows.
TEST_F(ProductSavingDbTest, AStoreRefusedHalfwayKeepsTheStoredRecipeAndTheEditorOpen)
{
    const bool mariaDb = testing_support::TestDatabase::useMariaDb();
    // Each engine needs its own wording for the same refusal. In both, the error undoes the
    // failing statement alone and leaves the transaction's earlier writes standing, so the product
    // row and first ingredient go back only if the save itself rolls back.
    ASSERT_TRUE(cnn().Execute(
        mariaDb ? QStringLiteral("CREATE TRIGGER sin_cuatro BEFORE UPDATE ON IEnsamble FOR EACH ROW BEGIN "
                                 "IF NEW.Cantidad = 4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cantidad bloqueada'; "
                                 "END IF; END")
                : QStringLiteral("CREATE TRIGGER sin_cuatro BEFORE UPDATE ON IEnsamble WHEN NEW.Cantidad = 4 "
                                 "BEGIN SELECT RAISE(ABORT, 'cantidad bloqueada'); END")))
        << cnn().lastErrorText().toStdString();
    // The MariaDB test database is kept between tests: the trigger goes with this one.
    const std::shared_ptr<void> dropTrigger(nullptr, [this](void*) {
        // A shared_ptr runs its deleter even when it holds a null pointer, which a unique_ptr
        // would not. The drop therefore happens however the test is left, a failed ASSERT
        // included.
        cnn().Execute(QStringLiteral("DROP TRIGGER IF EXISTS sin_cuatro"));
    });
    // Each row becomes "key:element:quantity". With the key in it, rows deleted and inserted again
    // with the same contents would also show up as a difference.
    const auto ingredients = [this] {
        QStringList rows;
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK, Elemento, Cantidad FROM IEnsamble "
                                                     "WHERE FK_Producto_Elementos = 14 ORDER BY Sys_PK"));
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            rows << QStringLiteral("%1:%2:%3").arg(rs->field(0).asLong()).arg(rs->field(1).asLong()).arg(rs->field(2).asDouble());
        return rows;
    };
    const QStringList before = ingredients();
    ASSERT_EQ(before.size(), 2);

    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Plato combinado grande"));
        showTab(d, QStringLiteral("Receta"));
        dishform_testing::GridHand grid = fixedGrid(d);
        // The order is what puts the failure halfway: the first row's 0.5 passes the trigger and
        // is written, then the second row's 4 is refused.
        grid.type(0, QStringLiteral("Cantidad"), QStringLiteral("0.5"));
        grid.type(1, QStringLiteral("Cantidad"), QStringLiteral("4"));
        grid.settle();
        messages.expectMessage(Answer::Ok, QStringLiteral("cantidad bloqueada"));
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QStringLiteral("Plato combinado grande"));
        cancel(d);
        return d.result();
    });
    EXPECT_NE(cat->dlgReceta_BySysPK(14), QVariant(true));
    // The engine's reason and the question raised by cancelling; no other message may come between
    // or after them.
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(ingredients(), before);
    EXPECT_EQ(count(QStringLiteral("IVariable"), QStringLiteral("FK_Producto_IVariables = 14")), 2);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = 14 AND Descripcion = 'Plato combinado'")), 1);
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Clave = 14 AND Entidad = 48")), 0);
}

// A workstation killed in the middle of a recipe's save, its product row
// and ingredients written and its commit not reached, leaves the stored
// recipe whole: its row, ingredients, centres and notes as they were.
TEST_F(ProductSavingDbTest, AWorkstationKilledInTheMiddleOfASaveLeavesTheStoredRecipeWhole)
{
    // Joins four readings of recipe 14 into one list, so that a single comparison covers them. The
    // ordered queries keep the list the same from one call to the next when nothing has changed.
    const auto stored = [this] {
        return testing_support::queryRows(cnn(), QStringLiteral("SELECT Descripcion, CostoUltimo FROM Producto WHERE Sys_PK = 14"))
               + testing_support::queryRows(cnn(), QStringLiteral("SELECT Sys_PK, Elemento, Cantidad FROM IEnsamble "
                                                 "WHERE FK_Producto_Elementos = 14 ORDER BY Sys_PK"))
               + testing_support::queryRows(cnn(), QStringLiteral("SELECT ICentrosProduccion FROM CProduccion_Producto_ "
                                                 "WHERE IProductos = 14 ORDER BY ICentrosProduccion"))
               + testing_support::queryRows(cnn(), QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion WHERE Clave = 14"));
    };
    const QStringList before = stored();
    // Guards the comparison at the end: the count of notes gives a row even for a recipe that
    // isn't there, so two nearly empty lists would otherwise be equal and prove nothing.
    ASSERT_GE(before.size(), 4);

    const db::ConnectionInfo& info = database().info();
    QProcess workstation;
    // A separate process, because a kill must leave no chance for destructors or a rollback of its
    // own to run. The arguments go by position: engine, file, host, port, database, user and the
    // recipe's key.
    workstation.start(QStringLiteral(SUITE_RECIPE_SAVE_KILLED),
                      {info.engine == db::Engine::MariaDB ? QStringLiteral("mariadb") : QStringLiteral("sqlite"), info.file,
                       info.host, QString::number(info.port), info.database, info.user, QStringLiteral("14")});
    // False if the program never started or is still running after two minutes. The crash status
    // then tells a kill from a program that ended by itself with an error, and its output shows
    // that it had reached the middle of the save and did not die before it.
    ASSERT_TRUE(workstation.waitForFinished(120000));
    EXPECT_EQ(workstation.exitStatus(), QProcess::CrashExit) << workstation.readAllStandardError().toStdString();
    EXPECT_TRUE(workstation.readAllStandardOutput().contains("a mitad del guardado"));

    EXPECT_EQ(stored(), before);
    // The recipe opens and saves again as it was.
    ScriptedDialogs dialogs;
    // Beyond the stored rows being unchanged, this shows that the killed save left nothing that
    // keeps another editor from reading and storing the same recipe.
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QStringLiteral("Plato combinado"));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Plato combinado del día"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_EQ(cat->dlgReceta_BySysPK(14), QVariant(true));
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = 14 AND Descripcion = 'Plato combinado del día'")),
              1);
}

// A ticked centre deleted meanwhile: the centre links are part of the
// recipe's save, so nothing of it is stored and the editor stays open.
TEST_F(ProductSavingDbTest, ATickedCentreDeletedMeanwhileRollsTheWholeSaveBackAndKeepsTheEditorOpen)
{
    // A centre made for this test alone, with no product linked to it, so it can be deleted while
    // the dialog is open without touching the links the recipe already has.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CProduccion (Sys_PK, Codigo, Descripcion, AlmacenMP, AlmacenPT) "
                                             "VALUES (7, 'TER', 'Terraza', 1, 1)")));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Tacos de res al pastor"));
        tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Terraza"));
        // Another workstation deletes it.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM CProduccion WHERE Sys_PK = 7")));
        messages.expectMessage(Answer::Ok, QStringLiteral("No se pudo actualizar la lista de centros de producción."));
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        // Looked at while the editor is still open and before it is cancelled, so the missing
        // description is the work of the failed save and not of the cancel.
        EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Descripcion = 'Tacos de res al pastor'")), 0);
        cancel(d);
        return d.result();
    });
    EXPECT_NE(cat->dlgReceta_BySysPK(11), QVariant(true));
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("Error al cargar Centro de producción El centro")))
        << messages.texts().value(0).toStdString();
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Descripcion = 'Tacos de res al pastor'")), 0);
    // The link to centre 1 from before the edit must be the only one. This shows that replacing
    // the links was undone too: neither was the old one lost nor a new one to the deleted centre
    // kept.
    EXPECT_EQ(count(QStringLiteral("CProduccion_Producto_"), QStringLiteral("IProductos = 11")), 1);
    EXPECT_EQ(count(QStringLiteral("CProduccion_Producto_"), QStringLiteral("IProductos = 11 AND ICentrosProduccion = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Clave = 11 AND Entidad = 48")), 0);
}

} // namespace
