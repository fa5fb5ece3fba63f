// A manager in the recipe editor of the back office: a recipe that would
// reach itself through another is refused at save with the path, and the
// ingredient list always leaves out the recipe shown, whichever it is.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

class RecipeCycleDayTest : public BackofficeSystemTest
{
protected:
    QString position(QDialog& d) { return find<QLabel>("lblTitle", &d)->text(); }
    QTableView* ingredients(QDialog& d)
    {
        showTab(d, QStringLiteral("Receta"));
        QWidget* fixed = find<QWidget>("CtrRecetaConstante", &d);
        return fixed ? fixed->findChild<QTableView*>() : nullptr;
    }
    // What a cell under that header shows.
    static QString cell(QTableView* grid, int row, const QString& header)
    {
        const QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == header)
                return model->index(row, c).data().toString();
        return QStringLiteral("<no column %1>").arg(header);
    }
    // The first row whose description is blank.
    static int blankRow(QTableView* grid)
    {
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (cell(grid, row, QStringLiteral("Descripción")).trimmed().isEmpty())
                return row;
        return -1;
    }
    // Types a product's code into the first blank row: what the row shows
    // as its description afterwards ("" when the list does not offer it).
    QString offered(QDialog& d, const QString& code)
    {
        QTableView* grid = ingredients(d);
        EXPECT_TRUE(grid);
        if (!grid)
            return QStringLiteral("<no grid>");
        const int row = blankRow(grid);
        EXPECT_GE(row, 0);
        typeInCell(grid, row, QStringLiteral("Código"), code);
        typeInCell(grid, row, QStringLiteral("Cantidad"), QStringLiteral("1"));
        return cell(grid, row, QStringLiteral("Descripción"));
    }
};

TEST_F(RecipeCycleDayTest, ARecipeThatWouldReachItselfIsRefusedAndTheListLeavesOutTheRecipeShown)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // Tacos are already made with enchiladas.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO IEnsamble (FK_Producto_Elementos, Elemento, Cantidad) "
                                             "VALUES (11, 12, 1)")));
    const qint64 stored = count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble WHERE FK_Producto_Elementos = 12"));
    tap("mnuRecetasPorLinea", window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    tapRow(lines, rowOf(lines, QStringLiteral("Cocina")));
    auto* browser = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(browser);
    tapRow(browser->view(), 0);

    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        EXPECT_EQ(find<QLineEdit>("ctrlDescripcion", &d)->text(), QStringLiteral("Tacos de res"));
        // On to the enchiladas with ">": their own code is not offered, the
        // tacos' is.
        messages.expectMessage(ui::Answer::No,
                               QStringLiteral("¿Guardar cambios al registro actual antes de moverse a otro?"));
        tap("toolBtn2", &d);
        EXPECT_EQ(find<QLineEdit>("ctrlDescripcion", &d)->text(), QStringLiteral("Enchiladas de pollo"));
        tap("toolBtn5", &d);
        EXPECT_EQ(offered(d, QStringLiteral("ENCH-POLLO")), QString());
        EXPECT_EQ(offered(d, QStringLiteral("TACO-RES")), QStringLiteral("Tacos de res"));
        snap(QStringLiteral("receta-ciclo"));
        // Enchiladas made with tacos made with enchiladas: refused, named.
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("La receta Enchiladas de pollo se contiene a sí misma: "
                                              "Enchiladas de pollo → Tacos de res → Enchiladas de pollo."));
        tap("toolBtn7", &d);
        EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(find<QWidget>("toolBtn7", &d)->isEnabled()); // still editing, nothing lost on screen

        // A new recipe, once saved, is left out of its own list.
        messages.expectMessage(ui::Answer::No,
                               QStringLiteral("¿Guardar cambios al registro actual antes de agregar uno nuevo?"));
        tap("toolBtn4", &d);
        EXPECT_EQ(position(d), QStringLiteral("Agregando..."));
        saveNewKitchenRecipe(d, QStringLiteral("SOPA-1"), QStringLiteral("Sopa de tortilla"));
        tap("toolBtn5", &d);
        EXPECT_EQ(offered(d, QStringLiteral("SOPA-1")), QString());
        EXPECT_EQ(offered(d, QStringLiteral("ENCH-POLLO")), QStringLiteral("Enchiladas de pollo"));
        // The ingredients typed to look are dropped.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea cerrar sin guardar los cambios?"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble WHERE FK_Producto_Elementos = 12")), stored);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble WHERE FK_Producto_Elementos = 12 AND Elemento = 11")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'SOPA-1'")), 1);
}

} // namespace
