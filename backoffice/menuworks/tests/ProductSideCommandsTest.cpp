// The side buttons of the product editors, driven in the real editors
// opened through the entry class: the stock per warehouse, the product's
// groups, the statistics, the images, the option bars, the save they ask
// for first, and the bottom bar.
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/menuworks/dlgMatPrima.h"
#include "framework/catalogkit/ProductStatistics.h"
#include "framework/core/Vb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace menuworks_test;
using ui::Answer;

// What a new product needs before it can be stored: its last cost, and for
// a recipe its first price and its kitchen.
void fillCosts(QDialog& d, bool recipe)
{
    // The fields sit on tab pages, so the page holding a field is brought to the front before
    // anything is typed. The cost page has a different caption in the two editors, hence the
    // choice here.
    showTab(d, recipe ? QStringLiteral("Costos y precios") : QStringLiteral("Costos"));
    type(d, QStringLiteral("ctrlCostoUltimo"), recipe ? QStringLiteral("10") : QStringLiteral("5"));
    if (recipe)
        type(d, QStringLiteral("txtPrecio1"), QStringLiteral("25"));
    // Goes back to General both for the kitchen list tapped below and for the callers, which carry
    // on with the editor from that page.
    showTab(d, QStringLiteral("General"));
    if (recipe)
        tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
}

// This question and the next stay at namespace scope because the table of the statistics test
// keeps pointers to them. The texts must match what the editors show, accents included.
const QString kRecipeFirst =
    QStringLiteral("Para continuar es necesario que la receta esté guardada. ¿Desea guardar ahora?");
const QString kProductFirst =
    QStringLiteral("Para continuar es necesario que el producto esté guardado. ¿Desea guardar ahora?");
// Expected when a group is unchecked in the groups dialog, although its wording speaks of deleting
// the product.
const QString kHasStock = QStringLiteral("No es posible eliminar el producto ya que cuenta con existencias.");

// Adds short SQL helpers and the scripts for dialogs and messages to the base fixture. GoogleTest
// builds a new fixture object for each test, so an expectation left over in one test cannot answer
// a dialog of the next.
class SideCommandsDbTest : public ProductEditorDbTest
{
protected:
    void exec(const QString& sql, const QVariantList& values = {})
    {
        // ASSERT_TRUE needs a void function and returns only from this one. A failed statement
        // therefore marks the test as failed, with the SQL and the driver's error, but the test
        // body goes on running.
        ASSERT_TRUE(cnn().Execute(sql, values)) << sql.toStdString() << ": " << cnn().lastErrorText().toStdString();
    }
    qint64 links(qint64 product)
    {
        // Counts the product's links over all groups. It shows how many there are but not which,
        // so tests that care about one group pair it with linksOf.
        return count(QStringLiteral("GrupoProductos_Producto_"), QStringLiteral("IProductos = ?"), {product});
    }
    qint64 linksOf(qint64 product, qint64 group)
    {
        // Gives 1 or 0 in these tests: whether the product is linked to that one group.
        return count(QStringLiteral("GrupoProductos_Producto_"), QStringLiteral("IProductos = ? AND IGrupos = ?"),
                     {product, group});
    }
    // An expectation has to be registered before the tap that opens its dialog, since its handler
    // runs while that tap is still being processed. Dialogs opened from within an editor are
    // registered inside the editor's own handler.
    ScriptedDialogs dialogs;
    // Holds the answers to give, queued before the action that brings up the message, and keeps
    // what was shown. What was shown adds up over the whole test, so the final checks can count
    // messages across several cases.
    ScriptedMessages messages;
};

// The group names of the list, and those of them checked.
QStringList names(const QListWidget* list, bool checkedOnly)
{
    // Keeps the order of the list, so comparing the result with a literal checks the sorting as
    // well as the content. Two groups of the same name give two equal entries that cannot be told
    // apart here.
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!checkedOnly || list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

// Taps the check box of the list's row of that name.
void tapCheck(QListWidget* list, const QString& name)
{
    // Takes the first row with exactly this name. The assertion below guards the later first(),
    // which must not be called on an empty list.
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    // A check box in a list is painted by the style and is not a widget, so there is nothing to
    // look up by name. The style is asked where it would draw the box for this row, and the click
    // goes there.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(found.first());
    // Without HasCheckIndicator the style reserves no room for a check box, and the rectangle
    // asked for below would be empty.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // Item rectangles are in viewport coordinates, so the click is sent to the viewport and not to
    // the list. A real click toggles the box as a user would, which lets the dialog react and
    // refuse the change.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

void tapRow(QListWidget* list, const QString& name)
{
    // Clicks the middle of the row, away from the check box, so the row is highlighted and its
    // check stays as it was.
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

QListWidget* groupList(QDialog& d)
{
    return d.findChild<QListWidget*>(QStringLiteral("lstGpo"));
}

// The statistics window is looked up among the top-level widgets because it does not go through
// the scripted dialogs. A closed window may still exist as an object, so only a visible one
// counts; null means none is open.
catalogkit::ProductStatistics* statisticsShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<catalogkit::ProductStatistics*>(w); s && s->isVisible())
            return s;
    return nullptr;
}

QStringList rowTexts(const QTableWidget* grid)
{
    // Turns each row into one string of its first three cells, such as "Bodega|kg|3.5", so a whole
    // grid can be compared at once. A cell without an item reads as empty text. Both the stock
    // grid and the statistics grid are read this way.
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// ------------------------------------------------------------------- stock

TEST_F(SideCommandsDbTest, TheStockButtonShowsAStoredProductsStockPerWarehouseReadOnly)
{
    // Adds two warehouses to the general one in the base data. The stock rows below are inserted
    // with warehouse 3 before 2, while the grid is expected to show Bodega before Cámara fría, so
    // insertion order would not pass.
    exec(QStringLiteral("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (2, 'BOD', 'Bodega'), "
                        "(3, 'FRIO', 'Cámara fría')"));
    exec(QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) VALUES "
                        "(2, 3, 0.25), (2, 2, 3.5)"));
    // Taken after the inserts, so the comparison at the end shows that looking at the stock
    // neither added nor removed rows.
    const qint64 stockRows = count(QStringLiteral("Existencias"));
    // The recipe has no stock rows at all, yet as a stored product it still gets the dialog, with
    // an empty grid. A product not stored yet gets a message instead, which the next test covers.
    const struct
    {
        qint64 product;
        const char* form;
        const char* description;
        QStringList rows;
    } cases[] = {
        {2, "dlgMatPrima", "Carne de res", {"Almacén general|kg|20", "Bodega|kg|3.5", "Cámara fría|kg|0.25"}},
        {11, "dlgReceta", "Tacos de res", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        // Capturing by reference is fine here: the handler runs during the entry call further
        // down, while this case is still in scope.
        dialogs.expectDialog(QLatin1String(c.form), [&](QDialog& d) {
            dialogs.expectDialog(QStringLiteral("dlgExistencias"), [&](QDialog& stock) {
                EXPECT_EQ(stock.windowTitle(), QStringLiteral("Existencias"));
                EXPECT_EQ(stock.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QString::fromUtf8(c.description));
                auto* grid = stock.findChild<QTableWidget*>(QStringLiteral("dxGrid"));
                EXPECT_EQ(rowTexts(grid), c.rows);
                // Checks the flags cell by cell, because a table item is editable unless told
                // otherwise. For the recipe there are no rows and the loop does nothing.
                for (int r = 0; r < grid->rowCount(); ++r)
                    for (int col = 0; col < 3; ++col)
                        EXPECT_FALSE(grid->item(r, col)->flags() & Qt::ItemIsEditable);
                tap(stock, QStringLiteral("cmdClose"));
                return stock.result();
            });
            tap(d, QStringLiteral("cmdExitencia"));
            cancel(d);
            return d.result();
        });
        if (c.product == 2)
            cat->dlgMateriaPrima_BySysPK(c.product);
        else
            cat->dlgReceta_BySysPK(c.product);
        // Checked inside the loop, so a dialog that never opened is reported under the product it
        // belongs to.
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Existencias")), stockRows);
}

// No stock dialog is registered and just one message per editor is expected, so either an opened
// dialog or a question about saving would go against the script.
TEST_F(SideCommandsDbTest, ANewProductHasNoStockAndIsNotOfferedASave)
{
    const struct
    {
        const char* form;
        const char* said;
    } cases[] = {{"dlgReceta", "La receta no tiene existencias."},
                 {"dlgMatPrima", "La materia prima no tiene existencias."}};
    for (const auto& c : cases) {
        dialogs.expectDialog(QLatin1String(c.form), [&](QDialog& d) {
            messages.expectMessage(Answer::Ok, QString::fromUtf8(c.said));
            tap(d, QStringLiteral("cmdExitencia"));
            cancel(d);
            return d.result();
        });
        if (QLatin1String(c.form) == QLatin1String("dlgReceta"))
            cat->dlgReceta();
        else
            cat->dlgMateriaPrima();
    }
    // One message per editor. A question about saving would make the count larger than two.
    ASSERT_EQ(messages.messagesSeen().size(), 2);
    for (const ui::Message& m : messages.messagesSeen()) {
        EXPECT_EQ(m.title, QStringLiteral("Tolvena Velmor"));
        EXPECT_EQ(m.icon, ui::Icon::Information);
    }
    // The base data holds 21 products; the same number afterwards means that neither editor stored
    // its new product.
    EXPECT_EQ(count(QStringLiteral("Producto")), 21);
}

// ------------------------------------------------------------------ groups

TEST_F(SideCommandsDbTest, TheGroupsOfARawMaterialOpenCheckedAndAreStoredWithItsSave)
{
    // Group 1 is Menú, 2 is Guarniciones and 3 is Extras. The product starts in groups 2 and 3,
    // and the list shows the names in alphabetical order, not by key.
    exec(QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (2, 5), (3, 5)"));
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        // Cancel keeps the groups; OK with none checked leaves the product in none, in memory.
        for (const bool confirm : {false, true}) {
            // Both rounds expect the same two groups checked on opening. In the second round this
            // proves that the unchecking cancelled in the first was dropped.
            dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [confirm](QDialog& g) {
                EXPECT_EQ(g.windowTitle(), QStringLiteral("Asignar a Grupos"));
                EXPECT_EQ(g.findChild<QLabel*>(QStringLiteral("lblInfo"))->text(), QStringLiteral("Cebolla"));
                QListWidget* list = groupList(g);
                EXPECT_EQ(names(list, false), QStringList({"Extras", "Guarniciones", "Menú"}));
                EXPECT_EQ(names(list, true), QStringList({"Extras", "Guarniciones"}));
                tapCheck(list, QStringLiteral("Extras"));
                tapCheck(list, QStringLiteral("Guarniciones"));
                EXPECT_TRUE(names(list, true).isEmpty());
                tap(g, confirm ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
                return g.result();
            });
            tap(d, QStringLiteral("cmdGrupos"));
            // Holds even after the OK of the second round: the database still has both links while
            // the editor already remembers none.
            EXPECT_EQ(links(5), 2) << "nothing is stored before the product";
        }
        // The third opening starts from what the editor remembers, no group, and not from the two
        // links still stored. Menú is then the only group left for the save to write.
        dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [](QDialog& g) {
            EXPECT_TRUE(names(groupList(g), true).isEmpty());
            tapCheck(groupList(g), QStringLiteral("Menú"));
            tap(g, QStringLiteral("cmdOK"));
            return g.result();
        });
        tap(d, QStringLiteral("cmdGrupos"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgMateriaPrima_BySysPK(5).toBool());
    // The save replaced the whole assignment: links to groups 2 and 3 are gone and the one to
    // group 1 is new. The count alone would not tell which link remained, so the next line asks
    // for group 1.
    EXPECT_EQ(links(5), 1);
    EXPECT_EQ(linksOf(5, 1), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SideCommandsDbTest, AGroupWhoseCentreHoldsStockOfTheProductCannotBeUnchecked)
{
    // Centre 1 sells group 1 from warehouse 1; no centre sells group 2.
    exec(QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (1, 4), (2, 4)"));
    // A refusal takes both stock above zero and a centre that sells the group. So 0.4 refuses
    // without being rounded down, 0 and -1 let the group go, and even 8 in stock does not hold
    // group 2, which no centre sells.
    const struct
    {
        double stock;
        qint64 group;
        const char* name;
        bool refused;
    } cases[] = {
        {2, 1, "Menú", true},           {0.4, 1, "Menú", true},         {0, 1, "Menú", false},
        {-1, 1, "Menú", false},         {8, 2, "Guarniciones", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        // Sets the quantity on the existing stock rows of product 4, whatever their warehouse, so
        // each case starts from a known amount.
        exec(QStringLiteral("UPDATE Existencias SET Existencia = ? WHERE FK_Producto_IExistencias = 4"), {c.stock});
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
            dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [&](QDialog& g) {
                if (c.refused)
                    messages.expectMessage(Answer::Ok, kHasStock);
                tapCheck(groupList(g), QString::fromUtf8(c.name));
                // Read after the click and any message: a refused change must leave the box
                // checked again, an accepted one leaves it clear.
                const bool stillChecked = names(groupList(g), true).contains(QString::fromUtf8(c.name));
                EXPECT_EQ(stillChecked, c.refused);
                // Confirmed in refused cases too, because a refusal concerns one check box and
                // must not stop the dialog or the product from being saved.
                tap(g, QStringLiteral("cmdOK"));
                return g.result();
            });
            tap(d, QStringLiteral("cmdGrupos"));
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        EXPECT_TRUE(cat->dlgMateriaPrima_BySysPK(4).toBool());
        EXPECT_EQ(linksOf(4, c.group), c.refused ? 1 : 0);
        // The save has removed a link in some cases and kept both in others. Deleting what is left
        // before inserting gives every case the same two links, without duplicates.
        exec(QStringLiteral("DELETE FROM GrupoProductos_Producto_ WHERE IProductos = 4"));
        exec(QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (1, 4), (2, 4)"));
        EXPECT_TRUE(messages.allConsumed());
    }
    // The first two cases each refuse once. The other three must have passed without any message.
    EXPECT_EQ(messages.texts(), QStringList({kHasStock, kHasStock}));
}

TEST_F(SideCommandsDbTest, OnlyTheProductsOwnGroupIsCheckedWhenTwoGroupsShareItsName)
{
    // Group 4 now has the same name as group 3, so a dialog that matched by name would check both
    // rows.
    exec(QStringLiteral("INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (4, 'Extras')"));
    exec(QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (4, 6)"));
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [](QDialog& g) {
            QListWidget* list = groupList(g);
            // The names are equal, so the rows are told apart by the group key each item carries
            // under Qt::UserRole.
            QList<qint64> checkedKeys;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->checkState() == Qt::Checked)
                    checkedKeys << list->item(i)->data(Qt::UserRole).toLongLong();
            EXPECT_EQ(checkedKeys, QList<qint64>({4}));
            tap(g, QStringLiteral("cmdOK"));
            return g.result();
        });
        tap(d, QStringLiteral("cmdGrupos"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgMateriaPrima_BySysPK(6).toBool());
    // Confirming without touching anything must write back the same key: still linked to group 4
    // and not to its namesake 3.
    EXPECT_EQ(linksOf(6, 4), 1);
    EXPECT_EQ(linksOf(6, 3), 0);
}

TEST_F(SideCommandsDbTest, AddingAGroupListsItAndMarksTheProductsGroupsAgainWhileEditAndDeleteNeedAList)
{
    // The product belongs to Guarniciones only, which makes it the one group expected to be marked
    // after the list is filled again.
    exec(QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (2, 7)"));
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [this](QDialog& g) {
            QListWidget* list = groupList(g);
            tapCheck(list, QStringLiteral("Extras")); // a check not yet confirmed
            dialogs.expectDialog(QStringLiteral("dlgGrupoProductos"), [](QDialog& editor) {
                type(editor, QStringLiteral("txtNombre"), QStringLiteral("Postres"));
                tap(editor, QStringLiteral("cmdAceptar"));
                return editor.result();
            });
            tap(g, QStringLiteral("cmdOper0"));
            EXPECT_EQ(names(list, false), QStringList({"Extras", "Guarniciones", "Menú", "Postres"}));
            // Filling the list again marks the product's own groups, so the unconfirmed check on
            // Extras is lost. The new group Postres arrives unchecked.
            EXPECT_EQ(names(list, true), QStringList({"Guarniciones"}));
            // Editing the highlighted group by key.
            tapRow(list, QStringLiteral("Postres"));
            dialogs.expectDialog(QStringLiteral("dlgGrupoProductos"), [](QDialog& editor) {
                type(editor, QStringLiteral("txtNombre"), QStringLiteral("Postres de la casa"));
                tap(editor, QStringLiteral("cmdAceptar"));
                return editor.result();
            });
            tap(g, QStringLiteral("cmdOper1"));
            EXPECT_EQ(names(list, false), QStringList({"Extras", "Guarniciones", "Menú", "Postres de la casa"}));
            // Cancelling drops changes to the product's assignment, but not the group added and
            // renamed meanwhile: its own editor had already stored it, as the count after the call
            // shows.
            tap(g, QStringLiteral("cmdCancel"));
            return g.result();
        });
        tap(d, QStringLiteral("cmdGrupos"));
        cancel(d);
        return d.result();
    });
    cat->dlgMateriaPrima_BySysPK(7);
    EXPECT_EQ(count(QStringLiteral("GrupoProductos"), QStringLiteral("Nombre = ?"), {QStringLiteral("Postres de la casa")}),
              1);
    EXPECT_EQ(links(7), 1);

    // With no group at all, editing and deleting have nothing to work on.
    exec(QStringLiteral("DELETE FROM GrupoProductos_Producto_"));
    exec(QStringLiteral("DELETE FROM IVariable"));
    // The product links and the centres' group are cleared before the groups themselves, so
    // neither a link nor a centre still refers to a group when the groups are deleted.
    exec(QStringLiteral("UPDATE CConsumo SET uf_grupoprod = NULL"));
    exec(QStringLiteral("DELETE FROM GrupoProductos"));
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [this](QDialog& g) {
            // No dialog and no message is expected for these three taps, since there is no row to
            // act on.
            tap(g, QStringLiteral("cmdOper1"));
            tap(g, QStringLiteral("cmdOper2"));
            tap(g, QStringLiteral("cmdOper3"));
            EXPECT_EQ(groupList(g)->count(), 0);
            dialogs.expectDialog(QStringLiteral("dlgGrupoProductos"), [](QDialog& editor) {
                type(editor, QStringLiteral("txtNombre"), QStringLiteral("Bebidas"));
                tap(editor, QStringLiteral("cmdAceptar"));
                return editor.result();
            });
            tap(g, QStringLiteral("cmdOper0"));
            EXPECT_EQ(names(groupList(g), false), QStringList({"Bebidas"}));
            tap(g, QStringLiteral("cmdCancel"));
            return g.result();
        });
        tap(d, QStringLiteral("cmdGrupos"));
        cancel(d);
        return d.result();
    });
    cat->dlgMateriaPrima_BySysPK(7);
    // Counts over the whole test: adding Postres, renaming it, and adding Bebidas make three. The
    // taps on the empty list therefore opened no group editor.
    EXPECT_EQ(dialogs.dialogsSeen().count(QStringLiteral("dlgGrupoProductos")), 3);
}

// Unlike the recipe editor, this one opens the groups before the product is stored, with no
// question. The choice has to wait in the editor until the product has a key to link.
TEST_F(SideCommandsDbTest, ANewRawMaterialIsAssignedToGroupsAtOnceAndJoinsThemWhenStored)
{
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        dialogs.expectDialog(QStringLiteral("dlgOrgGpo"), [](QDialog& g) {
            EXPECT_TRUE(names(groupList(g), true).isEmpty());
            tapCheck(groupList(g), QStringLiteral("Guarniciones"));
            tap(g, QStringLiteral("cmdOK"));
            return g.result();
        });
        tap(d, QStringLiteral("cmdGrupos"));
        type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("MP-AGUACATE"));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Aguacate"));
        pick(d, QStringLiteral("ctrlILinea"), 1);
        pick(d, QStringLiteral("ctrlIDivisa"), 1);
        showTab(d, QStringLiteral("Costos"));
        type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("5"));
        showTab(d, QStringLiteral("General"));
        // Storing a new raw material is followed by an offer to add another. Answering No lets the
        // editor close.
        messages.expectMessage(Answer::No, QStringLiteral("¿Desea agregar una nueva materia prima?"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgMateriaPrima());
    const qint64 key = scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = 'MP-AGUACATE'")).toLongLong();
    // A new key must lie above the 21 products of the base data. The assertion ends the test here
    // otherwise, before the link counts run with a meaningless key.
    ASSERT_GT(key, 21);
    EXPECT_EQ(links(key), 1);
    EXPECT_EQ(linksOf(key, 2), 1);
}

// The groups button of the recipe editor opens a different dialog, one that organises recipes by
// group, and it needs a stored recipe. Hence the question first, then the save, then the dialog,
// all from one tap.
TEST_F(SideCommandsDbTest, TheRecipeEditorSavesANewRecipeBeforeOrganisingRecipesByGroup)
{
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [this](QDialog& d) {
        type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("POZOLE"));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Pozole rojo"));
        pick(d, QStringLiteral("ctrlILinea"), 2);
        pick(d, QStringLiteral("ctrlIDivisa"), 1);
        pick(d, QStringLiteral("ctrlImpuestos"), 1);
        showTab(d, QStringLiteral("Costos y precios"));
        type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("10"));
        type(d, QStringLiteral("txtPrecio1"), QStringLiteral("25"));
        showTab(d, QStringLiteral("General"));
        tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
        messages.expectMessage(Answer::Yes, kRecipeFirst);
        dialogs.expectDialog(QStringLiteral("dlgOrganizarGrupos"), [](QDialog& o) {
            EXPECT_EQ(o.windowTitle(), QStringLiteral("Organizar recetas por grupo"));
            cancel(o);
            return o.result();
        });
        tap(d, QStringLiteral("cmdGrupos"));
        // The property is 1 while the product is new and 2 once it is stored, so this shows that
        // the save made the editor go on as an edit of the same recipe.
        EXPECT_EQ(d.property("CurrentAction").toInt(), 2);
        // Stored now: no second question.
        dialogs.expectDialog(QStringLiteral("dlgOrganizarGrupos"), [](QDialog& o) {
            cancel(o);
            return o.result();
        });
        tap(d, QStringLiteral("cmdGrupos"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgReceta());
    // The single question also shows that the final OK did not offer to add another recipe.
    EXPECT_EQ(messages.texts(), QStringList({kRecipeFirst}));
    // The recipe was saved twice, once from the groups button and once by OK. A single row means
    // that the second save updated the first.
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'POZOLE'")), 1);
}

// -------------------------------------------------------------- statistics

TEST_F(SideCommandsDbTest, StatisticsOfANewProductAskForASaveFirst)
{
    // Three things can happen: No leaves the product new, Yes without a description is stopped by
    // a message, and Yes with everything filled in stores it and opens the statistics. Only the
    // recipe goes through the middle case.
    const struct
    {
        const char* form;
        const QString* question;
        Answer answer;
        bool described;
        bool stored;
    } cases[] = {
        {"dlgReceta", &kRecipeFirst, Answer::No, true, false},
        {"dlgReceta", &kRecipeFirst, Answer::Yes, false, false},
        {"dlgReceta", &kRecipeFirst, Answer::Yes, true, true},
        {"dlgMatPrima", &kProductFirst, Answer::No, true, false},
        {"dlgMatPrima", &kProductFirst, Answer::Yes, true, true},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + (c.answer == Answer::Yes ? " yes" : " no"));
        const bool recipe = QLatin1String(c.form) == QLatin1String("dlgReceta");
        // The codes run from EST-1 to EST-5, so the count by code after each case sees that case's
        // product alone.
        const QString code = QStringLiteral("EST-%1").arg(++made);
        dialogs.expectDialog(QLatin1String(c.form), [&](QDialog& d) {
            type(d, QStringLiteral("ctrlCodigo"), code);
            if (c.described)
                type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Producto ") + code);
            pick(d, QStringLiteral("ctrlILinea"), recipe ? 2 : 1);
            pick(d, QStringLiteral("ctrlIDivisa"), 1);
            if (recipe)
                pick(d, QStringLiteral("ctrlImpuestos"), 1);
            // Costs are filled in only where the save must succeed. In the case without a
            // description they are missing too, yet the only complaint expected is the one about
            // the description.
            if (c.stored)
                fillCosts(d, recipe);
            messages.expectMessage(c.answer, *c.question);
            if (c.answer == Answer::Yes && !c.described)
                messages.expectMessage(Answer::Ok, QStringLiteral("Proporcione una descripción para la receta"));
            tap(d, QStringLiteral("cmdEstadisticas"));
            // The statistics window does not block, so the tap has already returned and the window
            // can be examined from inside the editor's handler.
            catalogkit::ProductStatistics* shown = statisticsShown();
            EXPECT_EQ(shown != nullptr, c.stored);
            if (shown) {
                EXPECT_EQ(shown->findChild<QLabel*>(QStringLiteral("lblProducto"))->text(), QStringLiteral("Producto ") + code);
                EXPECT_EQ(shown->grid()->rowCount(), 0);
                EXPECT_TRUE(shown->findChild<QLabel*>(QStringLiteral("lblSinVentas"))->isVisible());
                // Closed before the next case, whose own search would otherwise find this window
                // and take it for a new one.
                shown->close();
            }
            EXPECT_EQ(d.property("CurrentAction").toInt(), c.stored ? 2 : 1);
            cancel(d);
            return d.result();
        });
        if (recipe)
            cat->dlgReceta();
        else
            cat->dlgMateriaPrima();
        EXPECT_TRUE(messages.allConsumed());
        // The editor was cancelled in every case, so a row found here comes from the save made for
        // the statistics. Cancelling does not take that save back.
        EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = ?"), {code}), c.stored ? 1 : 0);
        const QList<ui::Message>& seen = messages.messagesSeen();
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.first().icon, ui::Icon::Question);
        EXPECT_EQ(seen.first().title, QStringLiteral("Tolvena Velmor"));
    }
}

TEST_F(SideCommandsDbTest, TheStatisticsShowAStoredProductsSalesByMonthLeavingCancelledOnesOut)
{
    // March adds up to 2 + 3 = 5 units, which at 85 each gives 425.00, and April has 1.5 units for
    // 127.50. The sale with status 99 must stay out: with its 7 units April would read 8.5 and
    // 722.50.
    const struct
    {
        int sale;
        const char* day;
        int status;
        double quantity;
    } sales[] = {{901, "2026-03-05 13:00:00", 4, 2},
                 {902, "2026-03-20 14:30:00", 4, 3},
                 {903, "2026-04-02 20:00:00", 4, 1.5},
                 {904, "2026-04-03 20:00:00", 99, 7}};
    for (const auto& s : sales) {
        exec(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, Fecha, StatusAdministrativo) VALUES (?, 6, ?, ?)"),
             {s.sale, QDateTime::fromString(QLatin1String(s.day), QStringLiteral("yyyy-MM-dd HH:mm:ss")), s.status});
        exec(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio) VALUES (?, 11, ?, 85)"),
             {s.sale, s.quantity});
    }
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        tap(d, QStringLiteral("cmdEstadisticas"));
        catalogkit::ProductStatistics* shown = statisticsShown();
        // An ASSERT cannot be used in a handler that returns a value, so the check is an EXPECT
        // followed by an if that protects the uses of the pointer.
        EXPECT_TRUE(shown);
        if (shown) {
            EXPECT_EQ(shown->windowTitle(), QStringLiteral("Estadísticas"));
            // The latest month comes first, although the March sales were inserted before the
            // April ones.
            EXPECT_EQ(rowTexts(shown->grid()), QStringList({"Abril 2026|1.5|$ 127.50", "Marzo 2026|5|$ 425.00"}));
            EXPECT_FALSE(shown->findChild<QLabel*>(QStringLiteral("lblSinVentas"))->isVisible());
            // The editor is cancelled while the statistics are still open, and the window is then
            // closed with its own button. It therefore has to outlive the cancelled editor.
            cancel(*qobject_cast<QDialog*>(&d));
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("cmdCerrar")), Qt::LeftButton);
        }
        return d.result();
    });
    cat->dlgReceta_BySysPK(11);
    EXPECT_FALSE(statisticsShown());
}

// ------------------------------------------------ images and option bars

TEST_F(SideCommandsDbTest, ChosenImagesGoIntoTheRecipeAndTheirPresenceIsKept)
{
    const QString picture = folders.path() + QStringLiteral("/plato.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    // Product 12 starts with a picture and its flag set, to be removed; product 13 takes the
    // opposite way and is given one. The flag and the path must change together in both
    // directions.
    exec(QStringLiteral("UPDATE Producto SET PathImg1 = ?, TieneImagenes = 1 WHERE Sys_PK = 12"), {picture});
    const struct
    {
        qint64 product;
        bool chooseOne;
        bool hasImages;
    } cases[] = {{12, false, false}, {13, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
            dialogs.expectDialog(QStringLiteral("dlgImagenes"), [&](QDialog& pictures) {
                if (c.chooseOne) {
                    // Stands in for the file picker, so the path has to be queued before the
                    // button that opens it is tapped.
                    messages.expectFile(picture);
                    tap(pictures, QStringLiteral("cmdElegir1"));
                } else {
                    // Both pictures are taken out, so none is left that could keep the flag set.
                    tap(pictures, QStringLiteral("cmdQuitar1"));
                    tap(pictures, QStringLiteral("cmdQuitar2"));
                }
                tap(pictures, QStringLiteral("cmdAceptar"));
                return pictures.result();
            });
            tap(d, QStringLiteral("CmdImagenes"));
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        EXPECT_TRUE(cat->dlgReceta_BySysPK(c.product).toBool());
        EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = ? AND TieneImagenes = ?"),
                        {c.product, c.hasImages}),
                  1);
        // COALESCE makes a cleared path compare equal whether it is stored as NULL or as empty
        // text.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(PathImg1, '') FROM Producto WHERE Sys_PK = ?"), {c.product})
                      .toString(),
                  c.chooseOne ? picture : QString());
    }
}

TEST_F(SideCommandsDbTest, OptionBarsOfANewRecipeAskForASaveAndAFailedSaveSaysWhy)
{
    // The option bars ask in their own words, which differ from the question of the groups and
    // statistics buttons.
    const QString ask = QStringLiteral("Para continuar debe guardar primero la receta. ¿Desea guardarla ahora?");
    // A bar code longer than the column holds: the store itself fails.
    const QString tooLong(40, QLatin1Char('7'));
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        type(d, QStringLiteral("ctrlCodigo"), QStringLiteral("MOLE"));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Mole poblano"));
        type(d, QStringLiteral("ctrlCodBar1"), tooLong);
        pick(d, QStringLiteral("ctrlILinea"), 2);
        pick(d, QStringLiteral("ctrlIDivisa"), 1);
        pick(d, QStringLiteral("ctrlImpuestos"), 1);
        fillCosts(d, true);
        // Answered No, the tap must end there: no option bar dialog is registered yet.
        messages.expectMessage(Answer::No, ask);
        tap(d, QStringLiteral("KewlButtons1"));
        messages.expectMessage(Answer::Yes, ask);
        // Gives only the beginning of the message. The reason reported by the store comes after
        // it, and the checks at the end make sure that some text follows.
        messages.expectMessage(Answer::Ok, QStringLiteral("Error al guardar. "));
        tap(d, QStringLiteral("KewlButtons1"));
        // A failed save must leave the recipe as new. Otherwise the next tap would skip the
        // question and open the bars for a recipe that does not exist.
        EXPECT_EQ(d.property("CurrentAction").toInt(), 1);
        type(d, QStringLiteral("ctrlCodBar1"), QStringLiteral("750100"));
        messages.expectMessage(Answer::Yes, ask);
        dialogs.expectDialog(QStringLiteral("dlgBarrasOpciones"), [](QDialog& bars) {
            cancel(bars);
            return bars.result();
        });
        tap(d, QStringLiteral("KewlButtons1"));
        cancel(d);
        return d.result();
    });
    cat->dlgReceta();
    const QList<ui::Message>& seen = messages.messagesSeen();
    // In order: the question answered No, the question answered Yes, the save error, and the
    // question again after the bar code was corrected. That makes index 2 the error.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0].title, QStringLiteral("Tolvena Velmor"));
    EXPECT_EQ(seen[0].icon, ui::Icon::Question);
    EXPECT_TRUE(seen[2].text.startsWith(QStringLiteral("Error al guardar. ")));
    EXPECT_GT(seen[2].text.size(), QStringLiteral("Error al guardar. ").size()) << "the store's own error follows";
    EXPECT_EQ(seen[2].icon, ui::Icon::Warning);
    // One row with the corrected code: the failed attempt left nothing behind, and cancelling the
    // editor did not undo the successful save.
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'MOLE' AND CodBar1 = '750100'")), 1);
}

// -------------------------------------------------------------- bottom bar

TEST_F(SideCommandsDbTest, WideningAnEditorKeepsHelpAtTheLeftAndOkAndCancelAtTheRightEdge)
{
    for (const char* form : {"dlgReceta", "dlgMatPrima"}) {
        SCOPED_TRACE(form);
        dialogs.expectDialog(QLatin1String(form), [](QDialog& d) {
            auto* help = d.findChild<QPushButton*>(QStringLiteral("cmdAyuda"));
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
            // This local variable hides the helper function of the same name, which is why the
            // call at the end of the handler is written with its namespace.
            auto* cancel = d.findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
            EXPECT_EQ(help->text(), QStringLiteral("A&yuda"));
            const int margin = d.layout()->contentsMargins().left();
            // Two widths are tried because a position that is right at one width could still be
            // fixed instead of following the edge.
            for (const int width : {1000, 1200}) {
                d.resize(width, d.height());
                QApplication::processEvents();
                // Layouts are recalculated lazily, so the events are processed and the layout
                // activated before any position is read. Otherwise the old geometry could be
                // measured.
                d.layout()->activate();
                // The distance to the left edge does not depend on the width. The measures are in
                // twips, 1440 to the inch, so 240 is a sixth of an inch.
                EXPECT_EQ(help->x(), margin + vb::TwipsToPixels(240)) << width;
                // Measured from the right edge, so the expected position moves along with the
                // width. OK then keeps its fixed gap to the left of Cancel.
                EXPECT_EQ(cancel->x() + cancel->width(),
                          d.width() - d.layout()->contentsMargins().right() - vb::TwipsToPixels(100))
                    << width;
                EXPECT_EQ(cancel->x() - (ok->x() + ok->width()), vb::TwipsToPixels(100)) << width;
            }
            menuworks_test::cancel(d);
            return d.result();
        });
        if (QLatin1String(form) == QLatin1String("dlgReceta"))
            cat->dlgReceta();
        else
            cat->dlgMateriaPrima();
    }
}

TEST_F(SideCommandsDbTest, EachEditorShowsItsOwnSideButtons)
{
    // The captions are compared exactly, so the trailing spaces and the spelling on the buttons
    // are part of what is checked.
    const struct
    {
        const char* form;
        QStringList captions;
    } cases[] = {
        {"dlgReceta", {"Exitencias   ", "Grupos        ", "Estadísticas", "Imágenes      ", "Barra opciones"}},
        {"dlgMatPrima", {"Exitencias   ", "Grupos        ", "Estadísticas"}},
    };
    for (const auto& c : cases) {
        dialogs.expectDialog(QLatin1String(c.form), [&](QDialog& d) {
            QStringList captions;
            // Buttons are looked up in this fixed order, which gives the order of the result
            // whatever their place on the form. One that an editor lacks is skipped, so the raw
            // material yields three captions and the recipe five. Object names are case-sensitive,
            // hence CmdImagenes with a capital.
            for (const char* name : {"cmdExitencia", "cmdGrupos", "cmdEstadisticas", "CmdImagenes", "KewlButtons1"})
                if (auto* b = d.findChild<QPushButton*>(QLatin1String(name)))
                    captions << b->text();
            EXPECT_EQ(captions, c.captions);
            cancel(d);
            return d.result();
        });
        if (QLatin1String(c.form) == QLatin1String("dlgReceta"))
            cat->dlgReceta();
        else
            cat->dlgMateriaPrima();
    }
}

} // namespace
