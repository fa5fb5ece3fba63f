// The back office's product dialogs as a manager uses them: an article's
// images, stock limits per warehouse and option bars from its editor, the
// product search, and the articles of each product group.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"

#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using system_tests::BackofficeSystemTest;

// Plays the product dialogs through the shared back office fixture and then checks the tables they
// write. A dialog opened from another is scripted inside its parent's callback, just before the
// tap that opens it, so the order of the calls is the order of the screens. Articles are known by
// their keys in the sample data, and the queries after the dialogs depend on those keys. One test
// edits a single article through three side dialogs; the other searches for articles, then puts
// one of them into a group.
TEST_F(BackofficeSystemTest, AnArticleEditedFromItsLineGetsItsImageStockLimitsAndOptionBars)
{
    // The folder is deleted with this object, so it lives in the test body and outlasts the
    // dialogs that use the picture.
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("cerveza.png"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    // Qt takes the image format from the .png suffix. A failed save stops the test before a file
    // that does not exist is chosen.
    ASSERT_TRUE(image.save(picture));

    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuProductosPorTipo", window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    tapRow(lines, rowOf(lines, QStringLiteral("Barra")));
    auto* products = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(products);
    // Rows count from 0, so this is the third article of the line.
    tapRow(products->view(), 2);
    // Ties the touched row to key 21, which the queries below rely on; another sort order stops
    // the test here.
    ASSERT_EQ(products->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong(), 21); // the beer

    dialogs.expectDialog(QStringLiteral("dlgProducto"), [&](QDialog& d) {
        dialogs.expectDialog(QStringLiteral("dlgImagenes"), [&](QDialog& images) {
            // The file answer is queued first, because the next tap asks for it.
            messages.expectFile(picture);
            tap("cmdElegir1", &images);
            snap(QStringLiteral("imagenes"));
            tap("cmdAceptar", &images);
            return images.result();
        });
        tap("cmdImagenes", &d);
        dialogs.expectDialog(QStringLiteral("dlgMaxMinAlmacen"), [&](QDialog& limits) {
            // The suffix 1 goes with the warehouse, which the query below looks up as IAlmacen =
            // 1.
            type("txtMinimo_1", QStringLiteral("6"), &limits);
            type("txtMaximo_1", QStringLiteral("24"), &limits);
            snap(QStringLiteral("maximos"));
            tap("cmdAceptar", &limits);
            return limits.result();
        });
        tap("cmdMaxMin", &d);
        dialogs.expectDialog(QStringLiteral("dlgBarrasOpciones"), [&](QDialog& bars) {
            tap("chkBarra_103", &bars);
            // Assigning the bar and making it automatic are two ticks, and the query below wants
            // both columns set.
            tap("chkAuto_103", &bars);
            snap(QStringLiteral("barras"));
            tap("cmdAceptar", &bars);
            return bars.result();
        });
        tap("cmdBarras", &d);
        snap(QStringLiteral("articulo"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed());

    // The image is the article's once it is saved; limits and bars are
    // rows of their own, the bars those the cashier's order lines read.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Sys_PK = 21 AND PathImg1 = ? AND TieneImagenes <> 0"),
                    {picture}),
              1);
    // A count of exactly 1 also fails if the limits were stored twice for the same warehouse.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MaxMinAlmacen WHERE IProducto = 21 AND IAlmacen = 1 "
                                   "AND Minimo = 6 AND Maximo = 24")),
              1);
    // The bar is looked up by its name and the article it is assigned to, not by the 103 of its
    // check boxes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qBarrasTlvn WHERE AsignadoA <> 0 AND PKAsignadoA = 21 "
                                   "AND Nombre = ? AND Auto <> 0"),
                    {QStringLiteral("Acompañar con")}),
              1);
}

TEST_F(BackofficeSystemTest, AProductFoundIsShownInItsLineAndArticlesAreOrganisedByGroup)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    const struct
    {
        // Part of a name in lower case is enough, such as "quesadil".
        const char* typed;
        // Key of the article the browser must stand on after the search.
        qint64 key;
        // Caption of the line that must be selected in the list on the left.
        const char* line;
    } cases[] = {{"agua", 20, "Barra"}, {"quesadil", 13, "Cocina"}, {"salsa roja", 10, "Materias primas"}};
    for (const auto& c : cases) {
        // Names the searched text in a failure, since the three cases share the same checks.
        SCOPED_TRACE(c.typed);
        dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [&](QDialog& d) {
            type("txtBuscar", QString::fromUtf8(c.typed), &d);
            snap(QStringLiteral("buscar"));
            tap("cmdAceptar", &d);
            return d.result();
        });
        tap("mnuBuscarProducto", window);
        // Looked up again in each round, after the search has brought up the article's line.
        auto* lines = find<QListWidget>("lstGrupos", window);
        ASSERT_TRUE(lines && lines->currentItem());
        settle();
        EXPECT_EQ(lines->currentItem()->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(find<catalogkit::cQueryBrw>("cQueryBrw", window)->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong(),
                  c.key);
    }

    // Water joins the side dishes, and leaves nothing else.
    const qint64 links = count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_"));
    dialogs.expectDialog(QStringLiteral("dlgOrganizarGrupos"), [&](QDialog& d) {
        auto* groups = find<QListWidget>("lstGrupos", &d);
        tapRow(groups, rowOf(groups, QStringLiteral("Guarniciones")));
        auto* articleLines = find<QListWidget>("lstLineas", &d);
        tapRow(articleLines, rowOf(articleLines, QStringLiteral("Barra")));
        auto* articles = find<QListWidget>("lstProductos", &d);
        // The sample holds three articles in this line, so adding one to the sample changes this
        // number.
        EXPECT_EQ(articles->count(), 3);
        tapRow(articles, rowOf(articles, QStringLiteral("AGUA —")));
        snap(QStringLiteral("grupos"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("mnuOrganizarGrupos", window);
    // Key 20 is the water found by the first search above, and group 2 the side dishes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_ WHERE IGrupos = 2 AND IProductos = 20")), 1);
    // The pair alone would not reveal a lost link: with 5 links before, there must be 6 now, while
    // one added and one dropped would leave 5.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_")), links + 1);
}

} // namespace
