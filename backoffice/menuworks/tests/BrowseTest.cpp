/*
 * Drives the browsers and product structures of cTolvenaCat against a sample database, with
 * scripted handlers playing the person. Each test queues its dialog handlers first and then makes
 * the catalogue call, which runs them while its dialogs are open. A click inside the browser's
 * handler can open an editor, whose own queued handler then runs nested before the click returns.
 * Results are checked on the grid while the browser is open and in the database after it closes.
 */
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/tests/TestForms.h"

#include "framework/catalogkit/Browser.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/core/ObjectFactory.h"
#include "framework/entities/Datakernel.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/DataGrid.h"
#include "framework/widgets/RecordsetModel.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using menuworks::cTolvenaCat;

namespace {

// A missing button ends only this helper, since a fatal assertion returns from the function it
// stands in; the calling handler goes on with its next step.
void click(QDialog& d, const char* button)
{
    auto* b = d.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Finds the column by its field name, so the checks on captions do not depend on the order of the
// columns.
QString header(catalogkit::DlgBrowser& b, const char* field)
{
    const int column = b.grid()->model()->column(QLatin1String(field));
    return b.grid()->model()->headerData(column, Qt::Horizontal).toString();
}

// Wires one catalogue to a data object, a user manager and a kit that share the test's connection,
// so what the dialogs store can be read back with scalar() and count().
class BrowseDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base set-up returns only from that function; without this test
        // the lines below would go on to use a connection that may not exist.
        if (HasFatalFailure())
            return;
        root.setADOCnn(&cnn());
        users.SetConnection(&cnn());
        // The kit gets its data object and user manager before SetObjects hands it to the
        // catalogue.
        kit.Dataobjects = &root;
        kit.UM = &users;
        menuworks_test::registerTestEditors(forms);
        cat = std::make_unique<cTolvenaCat>(&forms);
        cat->SetObjects(&root, &kit);
    }

    // Passes the name as both arguments of Login, which fits the sample users. The supervisor
    // prompt is replaced by one that gives no credentials, so a right the user lacks stays refused
    // and no prompt waits for a person.
    void logIn(const QString& user)
    {
        ASSERT_TRUE(users.Login()->Login(user, user));
        users.setSupervisorPrompt([](const QString&, const QString&) { return std::optional<gatekeep::Credentials>(); });
    }

    testing_support::TemporaryFolders folders;
    entities::Datakernel root;
    gatekeep::UserManager users;
    catalogkit::Catalogkit kit;
    core::ObjectFactory forms;
    // Declared last and so destroyed first, while the factory, data object and kit it was given
    // pointers to still exist.
    std::unique_ptr<cTolvenaCat> cat;
};

TEST_F(BrowseDbTest, TheLineBrowserOfArticlesAddsThroughItsMemberAndShowsTheNewRow)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        auto& b = static_cast<catalogkit::DlgBrowser&>(d);
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Líneas de artículos y servicios"));
        EXPECT_EQ(b.grid()->rowCount(), 1);
        EXPECT_EQ(header(b, "Codigo"), QStringLiteral("Código"));
        EXPECT_EQ(header(b, "Descripcion"), QStringLiteral("Descripción"));
        // The click returns only after the dlgLinea handler queued below has filled in and
        // accepted the editor, so the row count can be checked at once.
        click(d, "cmdAgregar");
        EXPECT_EQ(b.grid()->rowCount(), 2);
        // The value is read from the current row, which shows that the browser moved to the line
        // just added.
        EXPECT_EQ(b.grid()->value(QStringLiteral("Codigo")).asString(), QStringLiteral("POS"));
        click(d, "cmdCerrar");
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgLinea"), [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtCodigo"))->setText(QStringLiteral("POS"));
        d.findChild<QLineEdit*>(QStringLiteral("txtDescripcion"))->setText(QStringLiteral("Postres"));
        click(d, "cmdAceptar");
        return d.result();
    });
    const qint64 chosen = cat->BrwLineas();
    const qint64 added = scalar(QStringLiteral("SELECT Sys_PK FROM Linea WHERE Codigo = 'POS' AND Clase = 4")).toLongLong();
    // A row that was not found would read as 0, and a browser that chose nothing returns 0 too;
    // this check keeps the comparison below from passing on two zeros.
    EXPECT_GT(added, 0);
    EXPECT_EQ(chosen, added);
}

TEST_F(BrowseDbTest, TheRawMaterialLinesAreAddedAsTheirClassAndClass5HasCaptionsOnly)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        auto& b = static_cast<catalogkit::DlgBrowser&>(d);
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Líneas de Materias Primas"));
        click(d, "cmdAgregar");
        click(d, "cmdCerrar");
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgLinea"), [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtCodigo"))->setText(QStringLiteral("LAC"));
        click(d, "cmdAceptar");
        return d.result();
    });
    cat->BrwLineas(1);
    // The editor was given only a code, so the class stored with the line comes from the class the
    // browser was opened for.
    EXPECT_EQ(count(QStringLiteral("Linea"), QStringLiteral("Codigo = 'LAC' AND Clase = 1")), 1);

    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        auto& b = static_cast<catalogkit::DlgBrowser&>(d);
        EXPECT_EQ(b.windowTitle(), QString());
        EXPECT_EQ(b.grid()->rowCount(), 0);
        click(d, "cmdAgregar"); // no member: nothing opens
        click(d, "cmdCerrar");
        return d.result();
    });
    // With no rows in the grid there is nothing to choose, and the call returns 0.
    EXPECT_EQ(cat->BrwLineas(5), 0);
}

TEST_F(BrowseDbTest, TheWaiterBrowserNeedsItsRightAndEditsAndDeletesByTheRowsKey)
{
    logIn(QStringLiteral("mesero"));
    {
        // No dialog is queued in this scope: the waiter's call has to be refused with 0 before a
        // browser opens.
        ScriptedDialogs none;
        EXPECT_EQ(cat->BrwAgentes(), 0);
    }
    users.LogOut();
    logIn(QStringLiteral("admin"));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
        auto& b = static_cast<catalogkit::DlgBrowser&>(d);
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Meseros"));
        EXPECT_EQ(header(b, "CodNomina"), QStringLiteral("Código de Nómina"));
        EXPECT_EQ(header(b, "Telefono"), QStringLiteral("Teléfono"));
        EXPECT_EQ(b.grid()->rowCount(), 3);
        // The captain's mark reads in Spanish on both engines (the sample's
        // first waiter is the captain).
        const widgets::RecordsetModel& shown = *b.grid()->model();
        // Row 0 is the captain and row 1 is not, so both texts of the mark are covered.
        const int captain = shown.column(QStringLiteral("uf_Capitan"));
        EXPECT_EQ(shown.data(shown.index(0, captain)).toString(), QStringLiteral("Sí"));
        EXPECT_EQ(shown.data(shown.index(1, captain)).toString(), QStringLiteral("No"));
        click(d, "cmdAgregar");
        EXPECT_EQ(b.grid()->rowCount(), 4);
        EXPECT_EQ(b.grid()->value(QStringLiteral("Codigo")).asString(), QStringLiteral("M-77"));
        // Edits the current row, which is the waiter just added, and so opens the second dlgPrueba
        // queued below.
        click(d, "cmdEditar");
        // Queued just before the click, because the deletion asks for confirmation while the click
        // is still running.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea eliminar este elemento?"));
        click(d, "cmdEliminar");
        EXPECT_EQ(b.grid()->rowCount(), 3);
        click(d, "cmdCerrar");
        return d.result();
    });
    // Two handlers are queued under the same name and used in order: this one serves the add, the
    // next one the edit.
    dialogs.expectDialog(QStringLiteral("dlgPrueba"), [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtCodigo"))->setText(QStringLiteral("M-77"));
        d.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->setText(QStringLiteral("Rogelio"));
        click(d, "cmdAceptar");
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgPrueba"), [](QDialog& d) {
        // The edit got the new waiter's key: his name is shown.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->text(), QStringLiteral("Rogelio"));
        // Cancelling leaves the waiter stored as he was, so the deletion that follows still works
        // on the same row.
        click(d, "cmdCancelar");
        return d.result();
    });
    cat->BrwAgentes();
    // The grid's row count alone would not prove the deletion; this checks that the row has left
    // the table as well.
    EXPECT_EQ(count(QStringLiteral("Agente"), QStringLiteral("Codigo = 'M-77'")), 0);
}

TEST_F(BrowseDbTest, TheProductStructuresNameTheMembersOfEachClass)
{
    logIn(QStringLiteral("admin"));
    const catalogkit::StructTypeProductos recipes = cat->StructTypeProductos(2);
    // Objeto is the object the member names below belong to: the catalogue itself for recipes, the
    // kit for articles.
    EXPECT_EQ(recipes.Objeto, cat.get());
    // Joining the names into one list lets a single comparison cover them all and print both lists
    // when one differs.
    EXPECT_EQ(QStringList({recipes.ItemEditor, recipes.ItemEditorPorClave, recipes.ItemEliminarPorClave,
                           recipes.GrupoEditor, recipes.GrupoEditorPorClave, recipes.GrupoEliminarPorClave}),
              QStringList({"dlgReceta", "dlgReceta_BySysPK", "DelReceta_BySysPK", "dlgLineReceta", "dlgLineReceta",
                           "DelLinea_BySysPK"}));
    EXPECT_EQ(QStringList({recipes.GrupoTabla, recipes.GrupoClave, recipes.GrupoClavePadre, recipes.GrupoMostrar,
                           recipes.GrupoTitulo, recipes.ItemTabla, recipes.ItemClave, recipes.ItemClavePadre,
                           recipes.ItemMostrar, recipes.ItemCodigo}),
              QStringList({"Linea", "Sys_PK", "", "Descripcion", "Línea:", "Producto", "Sys_PK", "ILinea",
                           "Descripcion", "Codigo"}));
    // Called without a class, it describes the articles.
    const catalogkit::StructTypeProductos articles = cat->StructTypeProductos();
    EXPECT_EQ(articles.Objeto, &kit);
    EXPECT_EQ(articles.ItemEditor, QStringLiteral("dlgProducto"));
    EXPECT_EQ(articles.GrupoEditorPorClave, QStringLiteral("dlgLinea_BySysPK"));
    // A class without editors of its own still gets the table names and the deletion of lines, but
    // no object and no item editor.
    const catalogkit::StructTypeProductos unknown = cat->StructTypeProductos(6);
    EXPECT_EQ(unknown.ItemTabla, QStringLiteral("Producto"));
    EXPECT_EQ(unknown.Objeto, nullptr);
    EXPECT_EQ(unknown.ItemEditor, QString());
    EXPECT_EQ(unknown.GrupoEliminarPorClave, QStringLiteral("DelLinea_BySysPK"));

    // Here products hang from groups through a link table holding a product key and a group key,
    // instead of the ILinea field that ties a product to its line.
    const catalogkit::StructProdXGrupo byGroup = cat->StructProdXGrupo(1);
    EXPECT_EQ(QStringList({byGroup.LigaTabla, byGroup.LigaClaveItem, byGroup.LigaClaveGrupo, byGroup.GrupoTitulo,
                           byGroup.ItemEditor, byGroup.GrupoEditor}),
              QStringList({"GrupoProductos_Producto_", "IProductos", "IGrupos", "Grupo Producto", "dlgMateriaPrima",
                           "dlgGrupoProductos"}));
    users.LogOut();
    logIn(QStringLiteral("mesero"));
    // Class 2 is a known class, so the blank structure comes from the waiter's missing right.
    // Unlike the unknown class above, a refusal leaves even the table name out.
    const catalogkit::StructProdXGrupo refused = cat->StructProdXGrupo(2);
    EXPECT_EQ(refused.LineaTabla, QString());
    EXPECT_EQ(refused.ItemEditor, QString());
    EXPECT_EQ(refused.Objeto, nullptr);
}

} // namespace
