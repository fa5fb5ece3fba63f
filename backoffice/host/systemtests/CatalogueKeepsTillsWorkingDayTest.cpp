// What a manager does in the back office that the tills then rely on: the
// numbers typed (decimal commas), the rows the tills read that cannot be
// deleted while they are used.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"
#include "framework/settings/GlobalVar.h"
#include "framework/widgets/DataGrid.h"
#include "pos/tillfront/systemtests/Till.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

using system_tests::BackofficeSystemTest;

class CatalogueKeepsTillsWorkingDayTest : public BackofficeSystemTest
{
protected:
    // Streamed into the expectations below, so that a failure shows what the program said instead
    // of only that a message was missing or left over.
    QString joinedMessages() const { return messages.texts().join(QStringLiteral(" / ")); }

    // Opens the record browser of that menu entry, taps the row showing
    // `text` and its "Eliminar", answering Yes to the question before it.
    void deleteFromBrowser(QWidget* window, const char* entry, const QString& text, const QString& refusal)
    {
        // An empty refusal means the deletion is expected to go through: the question is then the
        // only message. With a refusal, a second message is expected after the Yes.
        dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
            QTableView* view = find<widgets::DataGrid>("grdRegistros", &d)->view();
            // Stays at -1 until a cell matches. Each column is searched, so a caller may give a
            // code such as "M02" or a name such as "Cocina". The outer loop stops at the first row
            // that matches.
            int row = -1;
            for (int r = 0; r < view->model()->rowCount() && row < 0; ++r)
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    if (view->model()->index(r, c).data().toString() == text)
                        row = r;
            EXPECT_GE(row, 0) << text.toStdString();
            // The handler returns an int, which rules out ASSERT inside it, as that returns
            // nothing. The failure is recorded by EXPECT and the handler then leaves by itself
            // before it taps row -1.
            if (row < 0)
                return d.result();
            tapRow(view, row);
            // The messages are queued before the tap, in the order they are to appear: the
            // question first, then the refusal if there is one.
            messages.expectMessage(ui::Answer::Yes, QStringLiteral("eliminar"));
            if (!refusal.isEmpty())
                messages.expectMessage(ui::Answer::Ok, refusal);
            tap("cmdEliminar", &d);
            EXPECT_TRUE(messages.allConsumed()) << joinedMessages().toStdString();
            tap("cmdCerrar", &d);
            return d.result();
        });
        tap(entry, window);
        EXPECT_TRUE(dialogs.allConsumed()) << entry;
    }
};

// Follows typed numbers from two editors to the database: the cost of a raw material first, then
// the quantity and price of a recipe made from it. Each refused entry is followed by a readable
// one in the same open editor, so a refusal must not lose the rest of the work.
TEST_F(CatalogueKeepsTillsWorkingDayTest, NumbersTypedWithADecimalCommaAreStoredAsTypedAndWhatCannotBeReadIsRefused)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    catalogkit::cQueryBrw* products = productsOfLine(window, "mnuMateriasPrimasPorLinea", QStringLiteral("Materias primas"));
    ASSERT_TRUE(products);
    // The rice is the product with key 7, the key the queries below use as well. A negative row
    // means that the list does not show it, and "cmdEditar" would then have no rice to open.
    ASSERT_GE(tapRecord(products, 7), 0);

    // Rice costs 18,5 a kg; an amount beyond what money holds is refused
    // first and the editor stays open.
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        showTab(d, QStringLiteral("Costos"));
        retype(d, "ctrlCostoUltimo", QStringLiteral("12345678901234567890"));
        // The message is expected before the tap on the save button that brings it. The second
        // tap, after "18,5", expects none.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("fuera del rango"));
        tap("toolBtn8", &d);
        EXPECT_TRUE(d.isVisible());
        retype(d, "ctrlCostoUltimo", QStringLiteral("18,5"));
        tap("toolBtn8", &d);
        return d.result();
    });
    // Read before "cmdEditar" is tapped. The handler above is only registered so far and saves
    // nothing until that tap opens the editor, so this is still the stamp from before the change.
    const QString stampBefore = settings::catalogueStamp(db());
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    // The comma typed as "18,5" must arrive as the number 18.5. Read as a thousands mark it would
    // have given 185.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Sys_PK = 7 AND CostoUltimo = 18.5")), 1);
    // What the running tills read to know the catalogue changed, and the
    // operation log's line of the change.
    EXPECT_NE(settings::catalogueStamp(db()), stampBefore);
    // Being different is not enough: a save that emptied the stamp would pass the comparison
    // above.
    EXPECT_FALSE(settings::catalogueStamp(db()).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ut_registro_transaccion WHERE Clave = 7")), 1);

    // A dish of a quarter kilo of rice: "1.234,5" cannot be told apart and
    // is refused in the cell; "0,25" is a quarter; its price 60,5.
    products = productsOfLine(window, "mnuRecetasPorLinea", QStringLiteral("Cocina"));
    ASSERT_TRUE(products);
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) -> int {
        fillNewRecipe(d, QStringLiteral("ARROZ-2"), QStringLiteral("Arroz blanco"));
        showTab(d, QStringLiteral("Costos y precios"));
        retype(d, "txtPrecio1", QStringLiteral("60,5"));
        showTab(d, QStringLiteral("Receta"));
        // The named widget only holds the recipe's grid, so the table view is looked up among its
        // children.
        auto* grid = find<QWidget>("CtrRecetaConstante", &d)->findChild<QTableView*>();
        EXPECT_TRUE(grid);
        if (!grid)
            return d.result();
        typeInCell(grid, 0, QStringLiteral("Código"), QStringLiteral("MP-ARROZ"));
        // Expected before the cell is typed in, because the refusal comes with the entry itself
        // and not with the later save. The expected text quotes the number as it was typed.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("«1.234,5»"));
        typeInCell(grid, 0, QStringLiteral("Cantidad"), QStringLiteral("1.234,5"));
        EXPECT_TRUE(messages.allConsumed()) << joinedMessages().toStdString();
        typeInCell(grid, 0, QStringLiteral("Cantidad"), QStringLiteral("0,25"));
        // A saved new recipe leads to the offer to add another. No ends the editor, so the handler
        // can return its result.
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea agregar una nueva receta?"));
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'ARROZ-2' AND Precio1 = 60.5")), 1);
    // Joins the ingredient row to the new recipe by its code: the element must be the rice, key 7,
    // and the quantity 0.25 and not 25.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble e JOIN Producto p ON p.Sys_PK = e.FK_Producto_Elementos "
                                   "WHERE p.Codigo = 'ARROZ-2' AND e.Elemento = 7 AND e.Cantidad = 0.25")),
              1);
}

// Deletes one record after another from the browsers. Three are still named by other rows and must
// be refused with those links left whole, while the fourth is named by nothing and must go.
TEST_F(CatalogueKeepsTillsWorkingDayTest, WhatTheTillsRelyOnIsNotDeletedThroughItsLinksButWhatNothingNamesIs)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // Table S1 is Ana's (M02), as the floor plan names a table's waiter.
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE tlvnMesa SET Mesero = 'M02' WHERE ID = 'S1'")));
    // The full sentence is looked for once, after the loop, in the messages seen. The cases
    // themselves expect only its beginning.
    const QString inUse = QStringLiteral("No se puede eliminar el registro porque está en uso.");
    const struct
    {
        const char* entry;
        const char* shown;
        // Empty for the one record that may be deleted, which is how deleteFromBrowser knows not
        // to expect a second message.
        const char* refusal;
        // Written to give 1 when the case went as it should. A refused record is still there and
        // counts 1; for the deleted waiter M03 the query gives 1 - 0 = 1, and 0 if he stayed.
        const char* left;
    } cases[] = {
        // Eight recipes are routed to the kitchen.
        {"mnuCentros", "Cocina", "No se puede eliminar el registro", "SELECT COUNT(*) FROM CProduccion WHERE Codigo = 'COC'"},
        // The group the restaurant sells.
        {"mnuGruposProductos", "Menú", "No se puede eliminar el registro",
         "SELECT COUNT(*) FROM GrupoProductos WHERE Nombre = 'Menú'"},
        // A waiter a table names.
        {"mnuMeseros", "M02", "No se puede eliminar el registro", "SELECT COUNT(*) FROM Agente WHERE Codigo = 'M02'"},
        // A waiter nothing names goes, with his credentials.
        {"mnuMeseros", "M03", "", "SELECT 1 - COUNT(*) FROM Agente WHERE Codigo = 'M03'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        deleteFromBrowser(window, c.entry, QString::fromUtf8(c.shown), QString::fromUtf8(c.refusal));
        EXPECT_EQ(count(QString::fromUtf8(c.left)), 1);
    }
    EXPECT_TRUE(messages.texts().contains(inUse)) << joinedMessages().toStdString();
    // The refusals must not have removed links on the way: the kitchen keeps its eight products,
    // and the group is still the one the restaurant sells.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CProduccion_Producto_ WHERE ICentrosProduccion = 1")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CConsumo WHERE uf_grupoprod = 1")), 1);
    // The waiter's credentials sit in a table of their own and must go together with his record.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlvnPWDAgente WHERE FKAgente = 3")), 0);
}

// Takes the rice's stock through two movements and checks the stock and the movement's row after
// each: 10 and 2.5 received make 12.5, and a count of 11 then takes 1.5 out.
TEST_F(CatalogueKeepsTillsWorkingDayTest, RiceReceivedFromTheMenuAndCountedFromItsEditorIsTheStockTheViewShows)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // The amounts below are worked out from a stock of 10 in warehouse 1, so the test stops if the
    // sample holds something else.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Existencias WHERE FK_Producto_IExistencias = 7 AND IAlmacen = 1 "
                                   "AND Existencia = 10")),
              1);
    // Two and a half kilos at 18,50 a kilo; a quantity of 0 is refused first.
    dialogs.expectDialog(QStringLiteral("dlgMovInventario"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Entrada de almacén"));
        auto* product = find<QComboBox>("cboProducto1", &d);
        EXPECT_TRUE(product);
        if (!product)
            return d.result();
        // The entries of the box begin with the product's code, so the match is on the start of
        // the text. Choosing one must fill in the unit and the stock that are checked next.
        product->setCurrentIndex(product->findText(QStringLiteral("MP-ARROZ"), Qt::MatchStartsWith));
        EXPECT_EQ(find<QComboBox>("cboUnidad1", &d)->currentText(), QStringLiteral("kg"));
        EXPECT_EQ(find<QLabel>("lblExistencia1", &d)->text(), QStringLiteral("10"));
        type("txtCantidad1", QStringLiteral("0"), &d);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Renglón 1: la cantidad debe ser mayor que cero."));
        tap("cmdGuardar", &d);
        // The refusal leaves the dialog open with its row, so the quantity is corrected in place
        // and the same button tapped again.
        EXPECT_TRUE(d.isVisible());
        retype(d, "txtCantidad1", QStringLiteral("2,5"));
        retype(d, "txtCosto1", QStringLiteral("18,5"));
        snap(QStringLiteral("entrada"));
        tap("cmdGuardar", &d);
        return d.result();
    });
    tap("mnuEntradaAlmacen", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Existencias WHERE FK_Producto_IExistencias = 7 AND IAlmacen = 1 "
                                   "AND Existencia = 12.5")),
              1);
    // The charge is quantity times cost, 2.5 x 18.5 = 46.25, and it stands on the movement's row
    // for the rice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cardex c JOIN DCardex d ON d.FK_Cardex_Movimientos = c.Sys_PK "
                                   "WHERE c.Descripcion = 'Entrada de almacén' AND d.IProducto = 7 AND d.Entrada = 2.5 "
                                   "AND d.Cargos = 46.25")),
              1);
    // Receiving goods also sets the product's last cost to the cost typed in the movement.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Sys_PK = 7 AND CostoUltimo = 18.5")), 1);

    // Eleven kilos are counted from the rice's own stock view.
    catalogkit::cQueryBrw* products = productsOfLine(window, "mnuMateriasPrimasPorLinea", QStringLiteral("Materias primas"));
    ASSERT_TRUE(products);
    ASSERT_GE(tapRecord(products, 7), 0);
    // Declared out here because the view is closed by the time its text is compared.
    QString shownAfter;
    // Three dialogs open one from another: the rice's editor, its stock view and the count. Each
    // one is expected inside the handler of the dialog that opens it, just before the tap, and
    // they close in the reverse order.
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& editor) {
        dialogs.expectDialog(QStringLiteral("dlgExistencias"), [&](QDialog& view) {
            dialogs.expectDialog(QStringLiteral("dlgMovInventario"), [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Inventario físico"));
                EXPECT_TRUE(find<QComboBox>("cboProducto1", &d)->currentText().startsWith(QStringLiteral("MP-ARROZ")));
                // The stock is shown with a decimal point, although quantities are typed with a
                // comma.
                EXPECT_EQ(find<QLabel>("lblExistencia1", &d)->text(), QStringLiteral("12.5"));
                type("txtCantidad1", QStringLiteral("11"), &d);
                tap("cmdGuardar", &d);
                return d.result();
            });
            tap("cmdInventario", &view);
            auto* grid = find<QTableWidget>("dxGrid", &view);
            // Read after the count has closed and with the view still open, so the view must have
            // refreshed itself. When the grid, a row or the cell is missing the text stays empty
            // and the comparison with "11" fails, instead of the test breaking off on a null
            // pointer.
            shownAfter = grid && grid->rowCount() > 0 && grid->item(0, 2) ? grid->item(0, 2)->text() : QString();
            tap("cmdClose", &view);
            return view.result();
        });
        tap("cmdExitencia", &editor);
        tap("cmdCancelar", &editor);
        return editor.result();
    });
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(shownAfter, QStringLiteral("11"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Existencias WHERE FK_Producto_IExistencias = 7 AND IAlmacen = 1 "
                                   "AND Existencia = 11")),
              1);
    // A count is booked as the difference to the stock before it: 12.5 - 11 = 1.5 is entered as an
    // outgoing quantity.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cardex c JOIN DCardex d ON d.FK_Cardex_Movimientos = c.Sys_PK "
                                   "WHERE c.Descripcion = 'Inventario físico' AND d.IProducto = 7 AND d.Salida = 1.5")),
              1);
}

// Tries to save one recipe again and again, each time with another doubt about its cost or price.
// Answering No must leave the editor open and the recipe unsaved, and No must be the button
// offered by default.
TEST_F(CatalogueKeepsTillsWorkingDayTest, ARecipeWithoutCostOrPriceOrBelowZeroIsAskedAboutWithNoAsTheAnswerGivenByDefault)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    catalogkit::cQueryBrw* products = productsOfLine(window, "mnuRecetasPorLinea", QStringLiteral("Cocina"));
    ASSERT_TRUE(products);
    // Reads the default button of the latest message, where 2 is the second button, No. With no
    // message seen yet it gives -1, which cannot pass for a button.
    const auto lastDefault = [this] {
        return messages.messagesSeen().isEmpty() ? -1 : messages.messagesSeen().last().defaultButton;
    };
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) -> int {
        fillNewRecipe(d, QStringLiteral("SOPA-1"), QStringLiteral("Sopa del día"));
        // No cost and no price: both questions offer No first.
        messages.expectMessage(ui::Answer::No, QStringLiteral("Aun no ha asignado el costo."));
        tap("toolBtn8", &d);
        EXPECT_EQ(lastDefault(), 2);
        // Yes to the cost lets the save go on to the price, where No stops it. The two are queued
        // in that order.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("Aun no ha asignado el costo."));
        messages.expectMessage(ui::Answer::No, QStringLiteral("El precio 1 asignado es "));
        tap("toolBtn8", &d);
        EXPECT_EQ(lastDefault(), 2);
        // A price below zero, and then below what the dish costs.
        showTab(d, QStringLiteral("Análisis de costos"));
        // Labour of 40 gives the dish a cost, so the question about a missing cost no longer
        // comes. The prices below are measured against it: 35 is under 40 and is asked about, 45
        // is over it and is not.
        retype(d, "eNAnManoObra", QStringLiteral("40"));
        showTab(d, QStringLiteral("Costos y precios"));
        retype(d, "txtPrecio1", QStringLiteral("-65"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("menor que cero"));
        tap("toolBtn8", &d);
        EXPECT_EQ(lastDefault(), 2);
        retype(d, "txtPrecio1", QStringLiteral("35"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("es menor que el costo"));
        tap("toolBtn8", &d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(messages.allConsumed()) << joinedMessages().toStdString();
        // Checked inside the handler, before the price that is accepted, to show that none of the
        // saves answered with No wrote the recipe.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'SOPA-1'")), 0);
        retype(d, "txtPrecio1", QStringLiteral("45"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea agregar una nueva receta?"));
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'SOPA-1' AND Precio1 = 45")), 1);
}

// Makes a group first, then a recipe, so the restaurant's own group is no longer the only one of
// the manager's choices. The recipe must still be offered for, and put in, the group the
// restaurant sells.
TEST_F(CatalogueKeepsTillsWorkingDayTest, ANewRecipeSaysWhereItIsSoldAndIsPutOnSaleInTheGroupTheRestaurantSells)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // A group of the manager's own, made from the menu.
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        // The group's editor opens from the browser, so it is expected inside the browser's
        // handler, before "cmdAgregar" is tapped there.
        dialogs.expectDialog(QStringLiteral("dlgGrupoProductos"), [&](QDialog& group) {
            type("txtNombre", QStringLiteral("Sopas"), &group);
            tap("cmdAceptar", &group);
            return group.result();
        });
        tap("cmdAgregar", &d);
        tap("cmdCerrar", &d);
        return d.result();
    });
    tap("mnuGruposProductos", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos WHERE Nombre = 'Sopas'")), 1);

    catalogkit::cQueryBrw* products = productsOfLine(window, "mnuRecetasPorLinea", QStringLiteral("Cocina"));
    ASSERT_TRUE(products);
    // Collects the label's text before and after the tap on "cmdVenderEnGrupo", and is compared
    // once the editor has closed.
    QStringList said;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) -> int {
        fillNewRecipe(d, QStringLiteral("SOPA-2"), QStringLiteral("Sopa de tortilla"));
        auto* where = find<QLabel>("lblSeVendeEn", &d);
        EXPECT_TRUE(where);
        if (!where)
            return d.result();
        said << where->text();
        tap("cmdVenderEnGrupo", &d);
        said << where->text();
        // Once the recipe is in the group the button has nothing left to offer and must be hidden.
        EXPECT_FALSE(shown("cmdVenderEnGrupo", &d));
        showTab(d, QStringLiteral("Análisis de costos"));
        // A cost of 12 and a price of 55 above it keep the questions about cost and price away, so
        // the offer to add another recipe is the only message expected.
        retype(d, "eNAnManoObra", QStringLiteral("12"));
        showTab(d, QStringLiteral("Costos y precios"));
        retype(d, "txtPrecio1", QStringLiteral("55"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea agregar una nueva receta?"));
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(said, (QStringList{QStringLiteral("No se vende en ningún centro de consumo: agréguela al grupo «Menú»."),
                                 QStringLiteral("Se vende en: Restaurante.")}));
    // The recipe had no row when the button was tapped, so the link is looked up after the save.
    // It must exist exactly once, with group 1, "Menú".
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_ gp JOIN Producto p "
                                   "ON p.Sys_PK = gp.IProductos WHERE p.Codigo = 'SOPA-2' AND gp.IGrupos = 1")),
              1);
}

// Opens a recipe from the list of a group instead of from its line. The editor must be the
// recipe's own, with its data loaded, and the help must open on top of it.
TEST_F(CatalogueKeepsTillsWorkingDayTest, HelpOpensFromAnEditorAndARecipeOfAGroupIsEditedByTheRecipeEditor)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // "Productos por grupo" lists the recipes of "Menú" beside its drinks.
    tap("mnuProductosPorGrupo", window);
    auto* groups = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(groups);
    tapRow(groups, rowOf(groups, QStringLiteral("Menú")));
    auto* products = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(products);
    ASSERT_GE(tapRecord(products, 11), 0);
    bool helpShown = false;
    // The expected name checks the choice of editor: product 11 is a recipe, so "cmdEditar" must
    // open "dlgReceta" even from a list that mixes recipes and drinks.
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        EXPECT_EQ(find<QLineEdit>("ctrlDescripcion", &d)->text(), QStringLiteral("Tacos de res"));
        tap("cmdAyuda", &d);
        // The help is looked up as a shown window after the tap has returned, not expected as a
        // dialog, so it must open without holding up the editor.
        auto* help = shown<QWidget>("frmAyuda");
        helpShown = help != nullptr;
        if (help)
            help->close();
        // Nothing was changed, so the editor closes without a question and no message is expected.
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_TRUE(helpShown);
}

// However an editor is closed (Esc, its close box, "&Cerrar" or
// "&Cancelar"), unchanged it closes at once, and changed it asks first: No
// (the default) keeps it open with the change, Yes drops the change.
TEST_F(CatalogueKeepsTillsWorkingDayTest, AnEditorWithChangesIsNotClosedByEscItsCloseBoxOrCancelarWithoutAQuestion)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    catalogkit::cQueryBrw* products = productsOfLine(window, "mnuMateriasPrimasPorLinea", QStringLiteral("Materias primas"));
    ASSERT_TRUE(products);
    ASSERT_GE(tapRecord(products, 7), 0);
    const QString question = QStringLiteral("¿Desea cerrar sin guardar los cambios?");
    using Close = std::function<void(QDialog&)>;
    // The ways of closing are functions of one type, so that a case can combine two of them: one
    // for the answer No and one for the answer Yes.
    const Close esc = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    const Close closeBox = [](QDialog& d) { d.close(); };
    const Close cancelar = [this](QDialog& d) { tap("cmdCancelar", &d); };
    const struct
    {
        const char* name;
        const char* editor; // opened from the rice's browser, or a waiter's
        // The field that is given another text to make the editor count as changed.
        const char* box;
        Close first;        // answered No
        Close second;       // answered Yes
    } cases[] = {
        {"Esc, then the close box", "dlgMatPrima", "ctrlDescripcion", esc, closeBox},
        {"Cerrar", "dlgMatPrima", "ctrlDescripcion", cancelar, cancelar},
        {"the waiter editor's Cancelar", "dlgAgente", "ctrlNombre", cancelar, cancelar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the number of messages before and after closing, as a question would also show
        // there. The editor must be gone at once.
        const auto unchanged = [&](QDialog& d) {
            const qsizetype before = messages.messagesSeen().size();
            c.first(d);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(messages.messagesSeen().size(), before);
            return d.result();
        };
        // Makes one change and closes twice. After No the editor must still be open, so that the
        // second way of closing has something to close; after Yes it must be gone.
        const auto changed = [&](QDialog& d) {
            retype(d, c.box, QStringLiteral("Otro nombre"));
            messages.expectMessage(ui::Answer::No, question);
            c.first(d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(messages.messagesSeen().value(messages.messagesSeen().size() - 1).defaultButton, 2);
            messages.expectMessage(ui::Answer::Yes, question);
            c.second(d);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        };
        // The editor is opened afresh for each step, so the change made in one does not reach the
        // other. Both lambdas are wrapped in the same function type because a braced list needs
        // one type for its elements.
        for (const std::function<int(QDialog&)>& step : {std::function<int(QDialog&)>(unchanged),
                                                          std::function<int(QDialog&)>(changed)}) {
            // The rice's editor opens straight from the product list in the window, but a waiter's
            // opens from the record browser, so there the step is registered one level deeper.
            if (QLatin1String(c.editor) == QLatin1String("dlgAgente")) {
                dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& browser) {
                    tapRow(find<widgets::DataGrid>("grdRegistros", &browser)->view(), 0);
                    dialogs.expectDialog(QStringLiteral("dlgAgente"), step);
                    tap("cmdEditar", &browser);
                    tap("cmdCerrar", &browser);
                    return browser.result();
                });
                tap("mnuMeseros", window);
            } else {
                dialogs.expectDialog(QString::fromLatin1(c.editor), step);
                tap("cmdEditar", window);
            }
            EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
            EXPECT_TRUE(messages.allConsumed());
        }
    }
    // Yes dropped the change in the editor, and the database must show it as well: the rice keeps
    // its name and no waiter got the new one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Sys_PK = 7 AND Descripcion = 'Arroz'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Agente WHERE Nombre = 'Otro nombre'")), 0);
    // Every question carries the back office's one title.
    for (const ui::Message& m : messages.messagesSeen())
        EXPECT_EQ(m.title, QStringLiteral("Tolvena Velmor")) << m.text.toStdString();
}

// Fills in a new article bit by bit and tries to save after each step. The message that comes
// shows which check is reached next: line, tax, unit, and then the price.
TEST_F(CatalogueKeepsTillsWorkingDayTest, AnArticleNeedsALineATaxAndAUnitAndAReadablePriceNotBelowZeroUnasked)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    catalogkit::cQueryBrw* products = productsOfLine(window, "mnuProductosPorTipo", QStringLiteral("Barra"));
    ASSERT_TRUE(products);
    dialogs.expectDialog(QStringLiteral("dlgProducto"), [&](QDialog& d) {
        type("txtCodigo", QStringLiteral("CAFE"), &d);
        type("txtDescripcion", QStringLiteral("Café americano"), &d);
        const struct
        {
            // Adds to what the earlier steps left in the editor. The order of the steps matters,
            // since each one satisfies the check that stopped the step before.
            std::function<void()> fill;
            // Ok for a plain refusal. The price below zero is a question instead, and No to it
            // keeps the editor open for the next step.
            ui::Answer answer;
            const char* said;
        } steps[] = {
            {[] {}, ui::Answer::Ok, "Seleccione una línea."},
            {[&] { pickEntry(d, "txtILinea", QStringLiteral("Barra")); }, ui::Answer::Ok,
             "Seleccione un tipo de impuesto."},
            {[&] { pickEntry(d, "txtImpuestos", QStringLiteral("IVA")); }, ui::Answer::Ok, "Indique la unidad."},
            {[&] {
                 type("txtUnidad", QStringLiteral("taza"), &d);
                 // The unit and the price are filled in together, so the check on the unit is
                 // passed and the question about -5 is the next message.
                 retype(d, "txtPrecio1", QStringLiteral("-5"));
             },
             ui::Answer::No, "menor que cero"},
            {[&] { retype(d, "txtPrecio1", QStringLiteral("12345678901234567890")); }, ui::Answer::Ok,
             "fuera del rango"},
        };
        for (const auto& step : steps) {
            step.fill();
            messages.expectMessage(step.answer, QString::fromUtf8(step.said));
            tap("cmdAceptar", &d);
            EXPECT_TRUE(d.isVisible()) << step.said;
            // Counted after each try, so a message that appeared only after the article had been
            // written would be caught.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'CAFE'")), 0) << step.said;
        }
        retype(d, "txtPrecio1", QStringLiteral("32,5"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << joinedMessages().toStdString();
    EXPECT_TRUE(messages.allConsumed()) << joinedMessages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'CAFE' AND IClase = 4 AND ILinea = 3 "
                                   "AND Impuestos = 1 AND Unidad = 'taza' AND Precio1 = 32.5")),
              1);
}

// The till keeps running while the catalogue changes elsewhere: the back
// office of another workstation raises the tacos to 90 and puts the rice
// side dish in the group the restaurant sells, and gives the catalogue a
// new change stamp, as every save of it does.
class RunningTillDayTest : public system_tests::TillSystemTest
{
};

// Places the same dish on two tables with the catalogue changed in between, without restarting the
// till. The first order must show the old offer and price, the second the new ones.
TEST_F(RunningTillDayTest, APriceChangedAndADishPutOnSaleWhileTheTillRunsAreWhatItsNextOrderOffersAndCharges)
{
    openCashSession();
    ASSERT_TRUE(openTableNamed(QStringLiteral("S2")));
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    // Shows that the side dish was not on offer before, without which its button in the second
    // order would prove nothing.
    EXPECT_FALSE(button(QStringLiteral("Guarnición de arroz"), find("gbProductos", order)));
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
    tap("cmdAceptar", order);
    // Takes the table and the price as parameters, so the same query serves for the order before
    // the change and the one after it. Product 11 is the tacos.
    const QString soldOn = QStringLiteral("SELECT COUNT(*) FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                                          "WHERE v.tlvnMesa = ? AND d.IProducto = 11 AND d.Precio = ?");
    EXPECT_EQ(count(soldOn, {QStringLiteral("S2"), 85}), 1);

    // Written straight to the database, past the till's own screens, so the till can learn of the
    // change only from what it reads there.
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE Producto SET Precio1 = 90 WHERE Sys_PK = 11")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (1, 15)")));
    // The stamp is changed last, when both rows are in place, so a till that notices the new stamp
    // finds the whole change.
    ASSERT_TRUE(settings::markCatalogueChanged(db()));

    ASSERT_TRUE(openTableNamed(QStringLiteral("S3")));
    // The dialog is looked up again for the new table instead of using the pointer from the first
    // order.
    order = find("dlgComanda");
    ASSERT_TRUE(order);
    EXPECT_TRUE(button(QStringLiteral("Guarnición de arroz"), find("gbProductos", order)));
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
    tap("cmdAceptar", order);
    EXPECT_EQ(count(soldOn, {QStringLiteral("S3"), 90}), 1);
    // The old price must not appear beside the new one on the same table.
    EXPECT_EQ(count(soldOn, {QStringLiteral("S3"), 85}), 0);
}

} // namespace
