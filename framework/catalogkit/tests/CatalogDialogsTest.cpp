// The catalogue's small dialogs driven as a person would, on the sample
// restaurant: the product search, the images of a product, the minimum and
// maximum stock per warehouse, the option bars the cashier's order lines
// then offer, and products by line and group.
#include "framework/catalogkit/Catalogkit.h"

#include "controls/fingerkit/modif/ctrIndicaciones.h"
#include "framework/core/CallByName.h"
#include "framework/entities/Datakernel.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The click runs the connected slots before it returns, so the dialog's state can be read on the
// next line. A failed ASSERT leaves only this helper; the calling test goes on with the failure
// recorded.
void press(QDialog& d, const char* button)
{
    auto* b = d.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types with key events, so the box reacts as it does to a person. The old text is selected and
// deleted first, which also makes an empty `text` useful: keyClicks sends nothing for it, and the
// Delete key alone empties the box.
void typeInto(QDialog& d, const QString& box, const QString& text)
{
    auto* line = d.findChild<QLineEdit*>(box);
    ASSERT_NE(line, nullptr) << box.toStdString();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
}

// Matches by prefix and insists on exactly one hit, so an ambiguous text fails instead of tapping
// the wrong row. Scrolling comes before the click because visualItemRect is relative to the
// viewport, and a row out of view would be clicked outside it.
void tapItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// The texts of one column from top to bottom. The cells must have been filled, as item() gives
// nullptr for a cell without an item.
QStringList column(const QTableWidget* grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->item(r, c)->text();
    return texts;
}

// Opens the sample database and gives the kit a data root on its connection. The kit holds a
// pointer to `root`, which is declared before it and so outlives it. The tests queue what a dialog
// or message should meet in `dialogs` and `messages`, and then make the call that opens it.
class CatalogDialogsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only; without this check
        // the lines below would use a connection that may not be there.
        if (HasFatalFailure())
            return;
        root.setADOCnn(&cnn());
        kit.Dataobjects = &root;
    }

    entities::Datakernel root;
    catalogkit::Catalogkit kit;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
};

TEST_F(CatalogDialogsDbTest, TheProductSearchFindsByCodeOrDescriptionAndGivesTheKeyChosen)
{
    // "AGUA" finds "Agua embotellada", so case does not matter.
    const struct
    {
        const char* typed;
        QStringList descriptions;
    } cases[] = {
        {"cerveza", {"Cerveza"}},
        {"AGUA", {"Agua embotellada"}},
        {"zzz", {}},
        {"50%", {}}, // "%" is looked for as typed, not as a wildcard
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The lambda is only queued here and runs when BuscarProducto() opens the dialog.
        // Capturing `c` by reference works because that call comes in the same pass of the loop.
        dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [&](QDialog& d) {
            typeInto(d, QStringLiteral("txtBuscar"), QString::fromUtf8(c.typed));
            const auto* grid = d.findChild<QTableWidget*>(QStringLiteral("grdProductos"));
            EXPECT_EQ(column(grid, 1), c.descriptions);
            press(d, "cmdCancelar");
            return d.result();
        });
        // Cancelling gives 0 even where the search had found a product, as with "cerveza".
        EXPECT_EQ(kit.BuscarProducto(), 0);
    }

    dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [&](QDialog& d) {
        // Part of the word is enough, and accepting without tapping a row takes the product found.
        // The expected key is read from the database, so the test does not depend on its number.
        typeInto(d, QStringLiteral("txtBuscar"), QStringLiteral("cerv"));
        press(d, "cmdAceptar");
        return d.result();
    });
    EXPECT_EQ(kit.BuscarProducto(), scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Descripcion = 'Cerveza'")).toLongLong());

    // Nothing found: accepting chooses nothing and the search stays open.
    dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [&](QDialog& d) {
        typeInto(d, QStringLiteral("txtBuscar"), QStringLiteral("zzz"));
        press(d, "cmdAceptar");
        EXPECT_TRUE(d.isVisible());
        press(d, "cmdCancelar");
        return d.result();
    });
    EXPECT_EQ(kit.BuscarProducto(), 0);
}

TEST_F(CatalogDialogsDbTest, TheImagesAreChosenThroughTheFileChooserAndAFileThatIsNoPictureIsRefused)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("enchiladas.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the file and not from its extension.
    const QString notPicture = folder.filePath(QStringLiteral("notas.png"));
    {
        // Leaving the braces closes the file, so its text is written out before the dialog reads
        // it.
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una imagen");
    }
    // Gives the second image a path to show when the dialog opens and something for cmdQuitar2 to
    // remove.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET PathImg2 = '/antes/bebida.png' WHERE Sys_PK = 21")));

    QObject* manager = kit.PicManager;
    ASSERT_NE(manager, nullptr);
    dialogs.expectDialog(QStringLiteral("dlgImagenes"), [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtImagen2"))->text(), QStringLiteral("/antes/bebida.png"));
        // The file and the message must both be queued before the press, because that one click
        // opens the chooser, tries the file and reports the refusal before it returns.
        messages.expectFile(notPicture);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("no es una imagen"));
        press(d, "cmdElegir1");
        // The refused file leaves the first path as it was, empty.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtImagen1"))->text(), QString());
        messages.expectFile(picture);
        press(d, "cmdElegir1");
        messages.expectFile(QString()); // the chooser cancelled: the path stays
        press(d, "cmdElegir1");
        press(d, "cmdQuitar2");
        press(d, "cmdAceptar");
        return d.result();
    });
    // Reached by name, as the product editors reach it.
    EXPECT_EQ(core::callByName(manager, QStringLiteral("selectimage"), {qint64(21)}), std::optional<QVariant>(true));
    // Accepting hands the paths over through the manager's properties: the first is the picture
    // chosen, the second is empty after cmdQuitar2.
    EXPECT_EQ(manager->property("PathImg1").toString(), picture);
    EXPECT_EQ(manager->property("PathImg2").toString(), QString());

    // Removes the first image and then cancels: the call gives false and the property still holds
    // the picture accepted before.
    dialogs.expectDialog(QStringLiteral("dlgImagenes"), [&](QDialog& d) {
        press(d, "cmdQuitar1");
        press(d, "cmdCancelar");
        return d.result();
    });
    EXPECT_FALSE(static_cast<catalogkit::ImageManager*>(manager)->SelectImage(21));
    EXPECT_EQ(manager->property("PathImg1").toString(), picture);
}

TEST_F(CatalogDialogsDbTest, MinimaAndMaximaPerWarehouseAreStoredAndWrongOnesRefused)
{
    // With a second warehouse, the first can keep the valid pair 5 and 20 in each case while only
    // the second varies.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (2, 'BAR', 'Almacén de barra')")));
    const QString refusedNumber = QStringLiteral("Indique cantidades de cero o más en «Almacén de barra».");
    const QString refusedOrder = QStringLiteral("En «Almacén de barra» el máximo no puede ser menor que el mínimo.");
    // "2,5" is read as 2.5 with a decimal comma. A blank maximum is stored as NULL, while a blank
    // minimum beside a maximum becomes 0. With both blank the warehouse has no row, which leaves
    // one row for the product, that of warehouse 1. The refused cases end at one row as well,
    // because the dialog is then emptied and accepted.
    const struct
    {
        const char* minimo;
        const char* maximo;
        QString refusal;
        int rows;             // rows kept for the product
        QVariant storedMin;   // in the warehouse 2
        QVariant storedMax;
    } cases[] = {
        {"12", "48", {}, 2, 12.0, 48.0},
        {"2,5", "", {}, 2, 2.5, QVariant()},
        {"", "30", {}, 2, 0.0, 30.0},
        {"", "", {}, 1, QVariant(), QVariant()},
        {"-1", "5", refusedNumber, 1, QVariant(), QVariant()},
        {"tres", "", refusedNumber, 1, QVariant(), QVariant()},
        {"10", "4", refusedOrder, 1, QVariant(), QVariant()},
    };
    // Each case starts from the rows the one before left. The blank pair follows 0 and 30, so it
    // also shows that an existing row is deleted and not just left unwritten.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minimo) + " / " + c.maximo);
        dialogs.expectDialog(QStringLiteral("dlgMaxMinAlmacen"), [&](QDialog& d) {
            typeInto(d, QStringLiteral("txtMinimo_1"), QStringLiteral("5"));
            typeInto(d, QStringLiteral("txtMaximo_1"), QStringLiteral("20"));
            typeInto(d, QStringLiteral("txtMinimo_2"), QString::fromUtf8(c.minimo));
            typeInto(d, QStringLiteral("txtMaximo_2"), QString::fromUtf8(c.maximo));
            if (!c.refusal.isEmpty())
                messages.expectMessage(ui::Answer::Ok, c.refusal);
            press(d, "cmdAceptar");
            if (c.refusal.isEmpty())
                return d.result();
            // A refusal must keep the dialog open. The lambda then clears the second warehouse and
            // accepts, which is why the call below is expected to give true for refused cases too.
            EXPECT_TRUE(d.isVisible());
            // Emptied, the warehouse keeps nothing.
            typeInto(d, QStringLiteral("txtMinimo_2"), QStringLiteral(""));
            typeInto(d, QStringLiteral("txtMaximo_2"), QStringLiteral(""));
            press(d, "cmdAceptar");
            return d.result();
        });
        EXPECT_EQ(kit.MaximoMinimoXAlmacen(21), true);
        EXPECT_EQ(count(QStringLiteral("MaxMinAlmacen"), QStringLiteral("IProducto = 21")), c.rows);
        EXPECT_EQ(count(QStringLiteral("MaxMinAlmacen"), QStringLiteral("IProducto = 21 AND IAlmacen = 1 AND Minimo = 5 AND Maximo = 20")), 1);
        // A null storedMin stands for "no row at all". A null storedMax needs a query of its own
        // with IS NULL, since in SQL a comparison with = NULL matches nothing.
        if (c.storedMin.isNull())
            EXPECT_EQ(count(QStringLiteral("MaxMinAlmacen"), QStringLiteral("IProducto = 21 AND IAlmacen = 2")), 0);
        else if (c.storedMax.isNull())
            EXPECT_EQ(count(QStringLiteral("MaxMinAlmacen"),
                            QStringLiteral("IProducto = 21 AND IAlmacen = 2 AND Minimo = ? AND Maximo IS NULL"),
                            {c.storedMin}),
                      1);
        else
            EXPECT_EQ(count(QStringLiteral("MaxMinAlmacen"),
                            QStringLiteral("IProducto = 21 AND IAlmacen = 2 AND Minimo = ? AND Maximo = ?"),
                            {c.storedMin, c.storedMax}),
                      1);
    }

    // Shown again as stored, and Cancelar changes nothing.
    dialogs.expectDialog(QStringLiteral("dlgMaxMinAlmacen"), [&](QDialog& d) {
        // The second warehouse shows blank because the last case was refused and then emptied. The
        // 7 typed next is dropped by cmdCancelar, so the count below still finds the minimum of 5.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtMinimo_1"))->text(), QStringLiteral("5"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtMaximo_2"))->text(), QString());
        typeInto(d, QStringLiteral("txtMinimo_1"), QStringLiteral("7"));
        press(d, "cmdCancelar");
        return d.result();
    });
    EXPECT_FALSE(kit.MaximoMinimoXAlmacen(21));
    EXPECT_EQ(count(QStringLiteral("MaxMinAlmacen"), QStringLiteral("IProducto = 21 AND Minimo = 5")), 1);

    // A product not stored yet has nowhere to keep them.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Guarde primero el producto"));
    EXPECT_FALSE(kit.MaximoMinimoXAlmacen(0));
}

TEST_F(CatalogDialogsDbTest, TheOptionBarsStoredAreTheOnesTheOrderLineOffers)
{
    // Gives the names in the order AssignedBars returns them, and the comparisons below depend on
    // that order.
    auto offered = [this](qint32 product, qint32 line) {
        QStringList names;
        for (const auto& b : fingerkit::modif::ctrIndicaciones::AssignedBars(&cnn(), product, line).value_or(QList<fingerkit::modif::BarDefinition>{}))
            names << b.Nombre;
        return names;
    };
    // The beer (21, line 3) offers its line's bar only.
    ASSERT_EQ(offered(21, 3), QStringList{QStringLiteral("Servir")});

    // `checked` is the whole set wanted for the product, not a change to it; "Servir" comes from
    // the line and so appears in each case. The second case shows that 103 is "Acompañar con",
    // which makes 101 "Término" and 102 "Salsa". The second case also has to clear the opening
    // mark that the first gave 103, so its count drops from 1 to 0.
    const struct
    {
        QList<int> checked;
        QList<int> opening;
        QStringList offered;
        int opensBySelf;
    } cases[] = {
        {{103, 101}, {103}, {"Servir", "Acompañar con", "Término"}, 1},
        {{103}, {}, {"Servir", "Acompañar con"}, 0},
        {{102, 103}, {102}, {"Servir", "Acompañar con", "Salsa"}, 1},
        {{}, {}, {"Servir"}, 0},
    };
    for (const auto& c : cases) {
        dialogs.expectDialog(QStringLiteral("dlgBarrasOpciones"), [&](QDialog& d) {
            // The boxes open as the last case stored them and a click toggles, so only those that
            // differ are clicked. Going from 101 and 103 to 103 alone takes one click, on 101.
            // Bars are visited from 101 up, whatever their order in `checked`.
            for (int bar : {101, 102, 103, 104}) {
                auto* box = d.findChild<QCheckBox*>(QStringLiteral("chkBarra_%1").arg(bar));
                if (box->isChecked() != c.checked.contains(bar))
                    QTest::mouseClick(box, Qt::LeftButton);
            }
            // Comes after the first loop because a bar's chkAuto box is expected to be enabled
            // once the bar is ticked.
            for (int bar : c.checked) {
                auto* box = d.findChild<QCheckBox*>(QStringLiteral("chkAuto_%1").arg(bar));
                EXPECT_TRUE(box->isEnabled());
                if (box->isChecked() != c.opening.contains(bar))
                    QTest::mouseClick(box, Qt::LeftButton);
            }
            press(d, "cmdAceptar");
            return d.result();
        });
        EXPECT_TRUE(kit.ConfigurarBarraOpciones(21, 1));
        // The order line offers them in the order they were assigned: a bar
        // kept assigned keeps its place.
        EXPECT_EQ(offered(21, 3), c.offered);
        // Tipo is tested because FK holds the key of a product or of a line: without it, the bars
        // of a line numbered 21 would be counted too.
        EXPECT_EQ(count(QStringLiteral("tlvnAsignBarra"), QStringLiteral("Tipo <> 0 AND FK = 21 AND Auto <> 0")), c.opensBySelf);
    }
    // The other products and the lines keep their bars.
    EXPECT_EQ(offered(11, 2), (QStringList{QStringLiteral("Término"), QStringLiteral("Acompañar con")}));

    // A line's bars (kind 0) are those of its products' order lines.
    dialogs.expectDialog(QStringLiteral("dlgBarrasOpciones"), [&](QDialog& d) {
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("chkBarra_104"))->isChecked());
        QTest::mouseClick(d.findChild<QCheckBox*>(QStringLiteral("chkBarra_104")), Qt::LeftButton);
        press(d, "cmdAceptar");
        return d.result();
    });
    EXPECT_TRUE(kit.ConfigurarBarraOpciones(3, 0));
    EXPECT_EQ(offered(21, 3), QStringList{});

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Guarde primero el producto"));
    EXPECT_FALSE(kit.ConfigurarBarraOpciones(0, 1));
}

// Describes three levels, lines, product groups and products, for ShowDlgOrgGpo. A product points
// to its line through ILinea and to its groups through the link table, so it has one line but can
// be in several groups. The parent keys of lines and groups, the titles, the editor members and
// Objeto stay unset.
catalogkit::StructProdXGrupo articlesByGroup()
{
    catalogkit::StructProdXGrupo s;
    s.LineaTabla = QStringLiteral("Linea");
    s.LineaClave = QStringLiteral("Sys_PK");
    s.LineaMostrar = QStringLiteral("Descripcion");
    s.GrupoTabla = QStringLiteral("GrupoProductos");
    s.GrupoClave = QStringLiteral("Sys_PK");
    s.GrupoMostrar = QStringLiteral("Nombre");
    s.ItemTabla = QStringLiteral("Producto");
    s.ItemClave = QStringLiteral("Sys_PK");
    s.ItemClavePadre = QStringLiteral("ILinea");
    s.ItemMostrar = QStringLiteral("Descripcion");
    s.ItemCodigo = QStringLiteral("Codigo");
    s.LigaTabla = QStringLiteral("GrupoProductos_Producto_");
    s.LigaClaveItem = QStringLiteral("IProductos");
    s.LigaClaveGrupo = QStringLiteral("IGrupos");
    return s;
}

TEST_F(CatalogDialogsDbTest, ProductsAreAddedToGroupsAndTakenOutByLine)
{
    // Names are read by key, so the taps below follow whatever the sample calls these rows.
    const QString groupOne = scalar(QStringLiteral("SELECT Nombre FROM GrupoProductos WHERE Sys_PK = 1")).toString();
    const QString groupTwo = scalar(QStringLiteral("SELECT Nombre FROM GrupoProductos WHERE Sys_PK = 2")).toString();
    const QString bar = scalar(QStringLiteral("SELECT Descripcion FROM Linea WHERE Sys_PK = 3")).toString();
    db::Connection* connection = &cnn();
    dialogs.expectDialog(QStringLiteral("dlgOrganizarGrupos"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Organizar artículos por grupo"));
        auto* groups = d.findChild<QListWidget*>(QStringLiteral("lstGrupos"));
        auto* lines = d.findChild<QListWidget*>(QStringLiteral("lstLineas"));
        auto* products = d.findChild<QListWidget*>(QStringLiteral("lstProductos"));
        // Only the lines of articles are offered.
        EXPECT_EQ(lines->count(), count(QStringLiteral("Linea"), QStringLiteral("Clase >= 3 AND Clase <= 5")));
        // Both a group and a line are chosen before the ticks are read: the line decides which
        // products are listed, the group which of them are ticked.
        tapItem(groups, groupOne);
        tapItem(lines, bar);
        QStringList checked;
        for (int r = 0; r < products->count(); ++r)
            if (products->item(r)->checkState() == Qt::Checked)
                checked << products->item(r)->text();
        EXPECT_EQ(checked.size(), 3); // the sample's three drinks are in group 1
        // The dash after the code makes the prefix match the whole code: "1 —" does not match "10
        // — ...", while "1" alone would.
        tapItem(products, QStringLiteral("%1 —").arg(scalar(QStringLiteral("SELECT Codigo FROM Producto WHERE Sys_PK = 21")).toString()));
        // The group changes while the line stays chosen and nothing has been accepted yet, so the
        // product just taken out of group 1 must be remembered across the switch. The next tap
        // adds product 20 to group 2.
        tapItem(groups, groupTwo);
        tapItem(products, QStringLiteral("%1 —").arg(scalar(QStringLiteral("SELECT Codigo FROM Producto WHERE Sys_PK = 20")).toString()));
        press(d, "cmdAceptar");
        return d.result();
    });
    // The first filter limits the lines and the second the products. One begins with "where" and
    // the other does not; both forms are accepted.
    EXPECT_TRUE(kit.ShowDlgOrgGpo(articlesByGroup(), connection, QStringLiteral("Organizar artículos por grupo"),
                                  QStringLiteral("where Clase >= 3 AND Clase <= 5"), QStringLiteral("IClase=4")));
    EXPECT_EQ(count(QStringLiteral("GrupoProductos_Producto_"), QStringLiteral("IGrupos = 1 AND IProductos = 21")), 0);
    EXPECT_EQ(count(QStringLiteral("GrupoProductos_Producto_"), QStringLiteral("IGrupos = 2 AND IProductos = 20")), 1);
    // Joining group 2 does not take product 20 out of group 1.
    EXPECT_EQ(count(QStringLiteral("GrupoProductos_Producto_"), QStringLiteral("IGrupos = 1 AND IProductos = 20")), 1);
    EXPECT_EQ(count(QStringLiteral("GrupoProductos_Producto_"), QStringLiteral("IGrupos = 1")), 6);

    // Cancelled: nothing changes.
    dialogs.expectDialog(QStringLiteral("dlgOrganizarGrupos"), [&](QDialog& d) {
        tapItem(d.findChild<QListWidget*>(QStringLiteral("lstLineas")), bar);
        tapItem(d.findChild<QListWidget*>(QStringLiteral("lstProductos")),
                QStringLiteral("%1 —").arg(scalar(QStringLiteral("SELECT Codigo FROM Producto WHERE Sys_PK = 19")).toString()));
        press(d, "cmdCancelar");
        return d.result();
    });
    EXPECT_FALSE(kit.ShowDlgOrgGpo(articlesByGroup(), connection));
    EXPECT_EQ(count(QStringLiteral("GrupoProductos_Producto_"), QStringLiteral("IGrupos = 1")), 6);
}

TEST_F(CatalogDialogsDbTest, AFilterOrStructureOfAnotherShapeOpensNothing)
{
    // A member that should be a plain column name carries a whole statement instead; the dialog
    // must not open with it.
    catalogkit::StructProdXGrupo unknown = articlesByGroup();
    unknown.ItemMostrar = QStringLiteral("Descripcion FROM Producto; DELETE FROM Producto --");
    // In order: a condition joined with OR, a second statement after a semicolon, a quoted value,
    // an unknown column, the altered structure and an empty one. The filters that are accepted
    // elsewhere compare a column with a whole number and are joined by AND.
    const struct
    {
        catalogkit::StructProdXGrupo s;
        const char* lines;
        const char* products;
    } cases[] = {
        {articlesByGroup(), "Clase = 2 OR 1 = 1", ""},
        {articlesByGroup(), "Clase = 2; DELETE FROM Linea", ""},
        {articlesByGroup(), "", "IClase = '4'"},
        {articlesByGroup(), "NoHay = 1", ""},
        {unknown, "", ""},
        {catalogkit::StructProdXGrupo{}, "", ""},
    };
    const qint64 products = count(QStringLiteral("Producto"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // No dialog is queued for these calls, and the list of dialogs seen must still be empty
        // after the loop. The product count, taken before it, shows that the DELETE was not run.
        EXPECT_FALSE(kit.ShowDlgOrgGpo(c.s, &cnn(), {}, QString::fromUtf8(c.lines), QString::fromUtf8(c.products)));
    }
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Producto")), products);
}

// Needs no database, hence a plain TEST. An empty filter becomes "1 = 1", so a caller can always
// put the condition after WHERE. Column names take the table's spelling, "!=" becomes "<>" and the
// numbers move to placeholders in order: "clase >= 3 and CLASE <= 5" gives "Clase >= ? AND Clase
// <= ?" with 3 and 5.
TEST(RowFilterTest, AFilterBecomesAConditionWithBoundValues)
{
    const struct
    {
        const char* text;
        const char* condition;
        QVariantList values;
    } cases[] = {
        {"", "1 = 1", {}},
        {"where Clase=2", "Clase = ?", {2}},
        {"WHERE clase >= 3 and CLASE <= 5", "Clase >= ? AND Clase <= ?", {3, 5}},
        {"Clase != -1", "Clase <> ?", {-1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        catalogkit::RowFilter f;
        // An ASSERT, because the checks below mean nothing when parse() has not filled `f`.
        ASSERT_TRUE(catalogkit::RowFilter::parse(QString::fromUtf8(c.text), QStringLiteral("Linea"), &f));
        EXPECT_EQ(f.condition, QString::fromUtf8(c.condition));
        // The table writes plain ints; they are made 64-bit first, so the comparison does not rest
        // on how QVariant treats mixed number types.
        QVariantList longs;
        for (const QVariant& v : c.values)
            longs << v.toLongLong();
        EXPECT_EQ(f.values, longs);
    }
}

} // namespace
