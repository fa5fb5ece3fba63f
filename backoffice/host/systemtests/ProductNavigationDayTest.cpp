// A manager goes through the recipes of a line in the back office without
// closing the recipe editor: moving from one to the next with its bar,
// correcting one on the way, and adding a new one.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

class ProductNavigationDayTest : public BackofficeSystemTest
{
protected:
    QString position(QDialog& d) { return find<QLabel>("lblTitle", &d)->text(); }
    QString text(QDialog& d, const char* name) { return find<QLineEdit>(name, &d)->text(); }
};

TEST_F(ProductNavigationDayTest, TheRecipesOfALineAreCorrectedAndAddedOneAfterTheOtherFromTheEditorsBar)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuRecetasPorLinea", window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    tapRow(lines, rowOf(lines, QStringLiteral("Cocina")));
    auto* browser = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(browser);
    const qint64 listed = count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE IClase = 2 AND ILinea = 2"));
    ASSERT_GE(listed, 3);
    tapRow(browser->view(), 0);

    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        EXPECT_EQ(position(d), QStringLiteral("1 / %1").arg(listed));
        EXPECT_EQ(text(d, "ctrlDescripcion"), QStringLiteral("Tacos de res"));
        EXPECT_EQ(shown<QWidget>("cmdAceptar", &d), nullptr);
        snap(QStringLiteral("receta-navegacion"));

        // Opened for editing: moving on asks whether to keep the changes.
        retype(d, "ctrlDescripcion", QStringLiteral("Tacos de res al carbón"));
        messages.expectMessage(ui::Answer::Yes,
                               QStringLiteral("¿Guardar cambios al registro actual antes de moverse a otro?"));
        tap("toolBtn2", &d);
        EXPECT_EQ(position(d), QStringLiteral("2 / %1").arg(listed));
        EXPECT_EQ(text(d, "ctrlDescripcion"), QStringLiteral("Enchiladas de pollo"));
        EXPECT_FALSE(find<QWidget>("ctrlDescripcion", &d)->isEnabled());

        // Read-only, the bar moves without asking; modify, then leave unsaved.
        tap("toolBtn2", &d);
        EXPECT_EQ(position(d), QStringLiteral("3 / %1").arg(listed));
        tap("toolBtn5", &d);
        retype(d, "ctrlDescripcion", QStringLiteral("No se guarda"));
        messages.expectMessage(ui::Answer::No,
                               QStringLiteral("¿Guardar cambios al registro actual antes de moverse a otro?"));
        tap("toolBtn1", &d);
        EXPECT_EQ(position(d), QStringLiteral("2 / %1").arg(listed));

        // A new recipe of the line, added and saved from the bar.
        tap("toolBtn4", &d);
        EXPECT_EQ(position(d), QStringLiteral("Agregando..."));
        EXPECT_FALSE(find<QWidget>("toolBtn5", &d)->isEnabled());
        saveNewKitchenRecipe(d, QStringLiteral("SOPA-1"), QStringLiteral("Sopa de tortilla"));
        EXPECT_EQ(position(d), QStringLiteral("%1 / %1").arg(listed + 1)) << messages.texts().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(find<QWidget>("toolBtn5", &d)->isEnabled());
        snap(QStringLiteral("receta-navegacion-agregada"));
        tap("cmdCancelar", &d);
        return d.result();
    });
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Sys_PK = 11 AND Descripcion = ?"),
                    {QStringLiteral("Tacos de res al carbón")}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Descripcion = 'No se guarda'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto p JOIN CProduccion_Producto_ c ON c.IProductos = p.Sys_PK "
                                   "WHERE p.Codigo = 'SOPA-1' AND p.IClase = 2 AND p.ILinea = 2 AND c.ICentrosProduccion = 1")),
              1);
    // The browser behind shows the new recipe as its current row.
    EXPECT_EQ(browser->GetFieldValue(QStringLiteral("Codigo")).toString(), QStringLiteral("SOPA-1"));
}

} // namespace
