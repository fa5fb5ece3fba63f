// The product editors' fields as a manager uses them from the back office:
// a raw material bought by the box, with a brand added from its field, and
// a new recipe made of it whose cost analysis adds up to its last cost.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/catalogkit/QueryBrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

// Follows a cost from a raw material into a recipe. Rice gets a box unit, a new brand and a last
// cost of 10 per kg, and is saved before the recipe is begun, because the recipe's analysis reads
// that cost. Two kg of rice then give 20, and with labour 5 and indirect cost 3 the total is 28.
// That total must appear in the analysis, in the recipe's last cost and in the saved row. The two
// helpers read what the editor shows at each step.
class ProductFieldsDayTest : public BackofficeSystemTest
{
protected:
    // Returns a value, so it uses EXPECT, as ASSERT needs a void function. A hidden label fails
    // but still gives its text; a missing one gives an empty string.
    QString captionOf(QDialog& d, const char* name)
    {
        auto* label = find<QLabel>(name, &d);
        EXPECT_TRUE(label && label->isVisible()) << name;
        return label ? label->text() : QString();
    }
    // The named control is a compound field whose text sits in a line edit inside it. If either is
    // missing the result is empty, which fails the comparison with a number such as "20.00".
    QString shownIn(QDialog& d, const char* name)
    {
        QWidget* control = find<QWidget>(name, &d);
        auto* box = control ? control->findChild<QLineEdit*>() : nullptr;
        return box ? box->text() : QString();
    }
};

TEST_F(ProductFieldsDayTest, RiceBoughtByTheBoxWithANewBrandThenARecipeOfItCostsWhatItsAnalysisAddsUp)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuMateriasPrimasPorLinea", window);
    auto* lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    tapRow(lines, rowOf(lines, QStringLiteral("Materias primas")));
    auto* products = find<catalogkit::cQueryBrw>("cQueryBrw", window);
    ASSERT_TRUE(products);
    // A negative result means the record is not listed. Key 7 is the rice, used again in both
    // queries on saved data.
    ASSERT_GE(tapRecord(products, 7), 0);

    // Rice comes in boxes of 12 kg, of a brand the catalogue does not hold yet.
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        showTab(d, QStringLiteral("Unidades"));
        EXPECT_EQ(captionOf(d, "lblInfoUnidad"),
                  QStringLiteral("Los costos se encuentran expresados en la unidad estandar : kg"));
        retype(d, "ctrlUnidadB", QStringLiteral("CAJA"));
        // The unit has just changed while the factor is still 1, so the label warns until a factor
        // is typed.
        EXPECT_EQ(captionOf(d, "lblFactor"), QStringLiteral("El factor no es correcto,debe ser diferente de 1"));
        retype(d, "ctrlFactorB", QStringLiteral("12"));
        // The factor counts standard units in one box: 12 makes one CAJA 12 kg.
        EXPECT_EQ(captionOf(d, "lblFactor"), QStringLiteral("1 CAJA es equivalente a 12 kg"));
        snap(QStringLiteral("unidades"));
        showTab(d, QStringLiteral("Costos"));
        // Costs are per standard unit, as the label above says, so this is 10 per kg and not per
        // box.
        retype(d, "ctrlCostoUltimo", QStringLiteral("10"));
        showTab(d, QStringLiteral("General"));
        dialogs.expectDialog(QStringLiteral("dlgMarca"), [&](QDialog& brand) {
            type("txtCodigo", QStringLiteral("VERDE"), &brand);
            type("txtDescripcion", QStringLiteral("Valle Verde"), &brand);
            snap(QStringLiteral("marca"));
            tap("cmdAceptar", &brand);
            return brand.result();
        });
        // The search is limited to the brand field, since the main window has a cmdAgregar of its
        // own.
        tap("cmdAgregar", find<QWidget>("ctrlIMarca", &d));
        auto* brands = find<QWidget>("ctrlIMarca", &d)->findChild<QComboBox*>(QStringLiteral("cboLista"));
        // The new brand must be the current choice without being picked, shown as code, dash and
        // description.
        EXPECT_TRUE(brands && brands->currentText() == QStringLiteral("VERDE - Valle Verde"));
        snap(QStringLiteral("materia-prima"));
        tap("toolBtn8", &d); // opened from the product browser: "Guardar y cerrar (F8)"
        return d.result();
    });
    tap("cmdEditar", window);
    EXPECT_TRUE(dialogs.allConsumed());
    // The join counts the article only if it points at the new brand, so 1 proves the link as well
    // as the units and the cost.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto p JOIN Marca m ON m.Sys_PK = p.IMarca WHERE p.Sys_PK = 7 "
                                   "AND p.UnidadB = 'CAJA' AND p.FactorB = 12 AND p.CostoUltimo = 10 "
                                   "AND m.Codigo = 'VERDE'")),
              1);

    // A rice dish: 2 kg of rice, labour 5, indirect cost 3.
    tap("mnuRecetasPorLinea", window);
    // The list is looked up again, because another menu entry has been opened since the pointer
    // was taken.
    lines = find<QListWidget>("lstGrupos", window);
    ASSERT_TRUE(lines);
    tapRow(lines, rowOf(lines, QStringLiteral("Cocina")));
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) -> int {
        retype(d, "ctrlCodigo", QStringLiteral("ARROZ-1"));
        retype(d, "ctrlDescripcion", QStringLiteral("Arroz a la mexicana"));
        auto* line = find<QWidget>("ctrlILinea", &d)->findChild<QComboBox*>(QStringLiteral("cboLista"));
        auto* tax = find<QWidget>("ctrlImpuestos", &d)->findChild<QComboBox*>(QStringLiteral("cboLista"));
        auto* centres = find<QListWidget>("lvwCProduccion", &d);
        EXPECT_TRUE(line && tax && centres);
        // ASSERT cannot be used in a callback that returns a value, so a missing control leaves by
        // an early return before it is used.
        if (!line || !tax || !centres)
            return d.result();
        // Matches part of the entry's text, as the list may show more than the line's name.
        line->setCurrentIndex(line->findText(QStringLiteral("Cocina"), Qt::MatchContains));
        tax->setCurrentIndex(tax->findText(QStringLiteral("IVA"), Qt::MatchContains));
        const int cocina = rowOf(centres, QStringLiteral("Cocina"));
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(centres->viewport(), Qt::LeftButton, {}, centres->visualItemRect(centres->item(cocina)).center());
        showTab(d, QStringLiteral("Costos y precios"));
        retype(d, "txtPrecio1", QStringLiteral("60"));
        showTab(d, QStringLiteral("Receta"));
        auto* grid = find<QWidget>("CtrRecetaConstante", &d)->findChild<QTableView*>();
        EXPECT_TRUE(grid);
        if (!grid)
            return d.result();
        // The code goes in before the quantity, so the row is already the rice when the 2 is
        // typed.
        typeInCell(grid, 0, QStringLiteral("Código"), QStringLiteral("MP-ARROZ"));
        typeInCell(grid, 0, QStringLiteral("Cantidad"), QStringLiteral("2"));
        showTab(d, QStringLiteral("Análisis de costos"));
        retype(d, "eNAnManoObra", QStringLiteral("5"));
        retype(d, "eNAnCostoIndirecto", QStringLiteral("3"));
        // 2 kg at the 10 per kg saved with the rice make 20.00.
        EXPECT_EQ(shownIn(d, "eNAnMateriasPrimas"), QStringLiteral("20.00"));
        // Materials 20, labour 5 and indirect cost 3 add up to 28.00.
        EXPECT_EQ(shownIn(d, "eNAnCostoTotal"), QStringLiteral("28.00"));
        snap(QStringLiteral("analisis"));
        showTab(d, QStringLiteral("Costos y precios"));
        // The total of the analysis has to reach the last cost on the other tab without being
        // typed there.
        EXPECT_EQ(shownIn(d, "ctrlCostoUltimo"), QStringLiteral("28.00"));
        // Saving asks whether to go on with another recipe; No ends the work after this one.
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea agregar una nueva receta?"));
        tap("toolBtn8", &d);
        return d.result();
    });
    tap("cmdAgregar", window);
    EXPECT_TRUE(dialogs.allConsumed()) << messages.texts().join(QStringLiteral(" / ")).toStdString();
    // The parts are stored beside the total: 20 + 5 + 3 = 28.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Codigo = 'ARROZ-1' AND IClase = 2 "
                                   "AND CostoUltimo = 28 AND CDirecto = 20 AND CManoObra = 5 AND CIndirecto = 3")),
              1);
    // The recipe's line points at the rice by its key 7 and keeps the quantity 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IEnsamble e JOIN Producto p ON p.Sys_PK = e.FK_Producto_Elementos "
                                   "WHERE p.Codigo = 'ARROZ-1' AND e.Elemento = 7 AND e.Cantidad = 2")),
              1);
}

} // namespace
