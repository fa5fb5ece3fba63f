/*
 * Drives the recipe and raw material editors through complete sessions against the test database:
 * defaults of a new product, saving and adding another, validation, automatic codes, prices,
 * costs, taxes, locking and the navigation bar. Settings and rows are prepared first, then a
 * handler is queued in ScriptedDialogs, and only then is the editor opened through the catalogue.
 * The handler types and taps inside the open dialog, while ScriptedMessages supplies the answers
 * to message boxes and records their texts. After the call returns, the tests check its result
 * and, where it matters, the stored Producto row.
 */
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/menuworks/ProductFields.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "framework/catalogkit/QueryBrowser.h"
#include "framework/core/CallByName.h"
#include "framework/core/Vb.h"
#include "framework/entities/Entities.h"
#include "framework/settings/NodeVars.h"
#include "framework/widgets/ctrlPrices.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace menuworks_test;
using ui::Answer;

const QString kAddRecipe = QStringLiteral("¿Desea agregar una nueva receta?");
const QString kAddRawMaterial = QStringLiteral("¿Desea agregar una nueva materia prima?");

// Dereferences the parse result without a check, so the text has to be a well-formed amount such
// as "18.5".
Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// The fields a new recipe needs besides its defaults: line Cocina (2),
// currency 1, tax IVA (1), last cost 10, price 1 25 and the centre Cocina.
void fillNewRecipe(QDialog& d, const QString& code, const QString& description)
{
    // Cost and price are on another tab than the code and the production centre, so the tabs are
    // switched before typing and General is in front again at the end. Tests that want another
    // cost or line overwrite the value after this call.
    type(d, QStringLiteral("ctrlCodigo"), code);
    type(d, QStringLiteral("ctrlDescripcion"), description);
    pick(d, QStringLiteral("ctrlILinea"), 2);
    pick(d, QStringLiteral("ctrlIDivisa"), 1);
    pick(d, QStringLiteral("ctrlImpuestos"), 1);
    showTab(d, QStringLiteral("Costos y precios"));
    type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("10"));
    type(d, QStringLiteral("txtPrecio1"), QStringLiteral("25"));
    showTab(d, QStringLiteral("General"));
    tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
}

class RecipeEditorDbTest : public ProductEditorDbTest {};

TEST_F(RecipeEditorDbTest, ANewRecipeShowsItsDefaultsAndTheCataloguesCurrencyAndTaxWhenSet)
{
    // A setting of 0 leaves currency and tax unchosen, which chosen() reports as 0. The second
    // case uses different keys, 1 and 2, so that mixing up the two settings would fail the test.
    const struct { qint64 currency, tax; } cases[] = {{0, 0}, {1, 2}};
    for (const auto& c : cases) {
        setSetting(QStringLiteral("QJCA013"), c.currency);
        setSetting(QStringLiteral("CAT_PKImpuesto"), c.tax);
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgReceta"), [&c](QDialog& d) {
            const struct { const char* control; const char* text; } texts[] = {
                {"ctrlCodigo", "<A>"},          {"ctrlUnidad", "PZA"},          {"ctrlUnidadB", "PZA"},
                {"ctrlFactorB", "1"},           {"ctrlFactorC", "0"},           {"ctrlFactorE", "0"},
                {"ctrlTipoComision", "En Dinero"}, {"ctrlFormaComision", "Por Producto"},
                {"ctrlITipo", "Inventariable"}, {"ctrlDescripcion", ""},
            };
            for (const auto& t : texts)
                EXPECT_EQ(shown(d, QLatin1String(t.control)), QString::fromUtf8(t.text)) << t.control;
            EXPECT_EQ(chosen(d, QStringLiteral("ctrlMetodoValuacion")), 1);
            EXPECT_TRUE(checked(d, QStringLiteral("ctrlVisible")));
            EXPECT_EQ(chosen(d, QStringLiteral("ctrlIDivisa")), c.currency);
            EXPECT_EQ(chosen(d, QStringLiteral("ctrlImpuestos")), c.tax);
            EXPECT_EQ(qobject_cast<menuworks::dlgReceta*>(&d)->tabs()->currentIndex(), 0);
            EXPECT_TRUE(d.property("FormEnabled").toBool());
            return cancel(d);
        });
        EXPECT_FALSE(cat->dlgReceta()) << c.currency;
    }
    // The test database starts with 21 products, so an unchanged count shows that cancelling
    // stored nothing.
    EXPECT_EQ(count(QStringLiteral("Producto")), 21);
}

// One editor session makes two recipes. The code field holds the placeholder <A> in both, and the
// real codes appear only in the stored rows, numbered COC00001 and then COC00002 for the same
// line.
TEST_F(RecipeEditorDbTest, YesAfterANewRecipeStartsAnEmptyOneTheNextOkAddsASecondAndNoCloses)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&messages](QDialog& d) {
        fillNewRecipe(d, QStringLiteral("<A>"), QStringLiteral("Sopa de tortilla"));
        qobject_cast<menuworks::dlgReceta*>(&d)->tabs()->setCurrentIndex(2);
        // This replaces the 10 that fillNewRecipe() typed. The first recipe is stored with 18.5
        // and the second with 10, so a cost carried over from one to the next would show up below.
        type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("18.5"));
        // The answer is queued before the tap because the question appears during the save, and
        // the tap returns only once it has been answered.
        messages.expectMessage(Answer::Yes, kAddRecipe);
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), QStringLiteral("<A>"));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlUnidad")), QStringLiteral("PZA"));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QString());
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCostoUltimo")), QStringLiteral("0.00"));
        EXPECT_EQ(qobject_cast<menuworks::dlgReceta*>(&d)->tabs()->currentIndex(), 0);
        // CurrentAction is 1 while a new product is being added and 2 while a stored one is
        // edited, as the next test checks.
        EXPECT_EQ(d.property("CurrentAction").toInt(), 1);

        fillNewRecipe(d, QStringLiteral("<A>"), QStringLiteral("Caldo de pollo"));
        messages.expectMessage(Answer::No, kAddRecipe);
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.property("btnOK").toBool());
        return d.result();
    });
    EXPECT_TRUE(cat->dlgReceta());
    EXPECT_EQ(messages.texts(), QStringList({kAddRecipe, kAddRecipe}));
    const struct { const char* description; const char* code; const char* cost; } stored[] = {
        {"Sopa de tortilla", "COC00001", "18.5"}, {"Caldo de pollo", "COC00002", "10"}};
    for (const auto& s : stored) {
        EXPECT_EQ(count(QStringLiteral("Producto"),
                        QStringLiteral("Descripcion = ? AND Codigo = ? AND IClase = 2 AND ILinea = 2 AND Visible = 1 "
                                       "AND ITipo = 2 AND Unidad = 'PZA' AND UnidadB = 'PZA' AND FactorB = 1"),
                        {QString::fromUtf8(s.description), QLatin1String(s.code)}),
                  1)
            << s.description;
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT CostoUltimo FROM Producto WHERE Descripcion = ?"),
                                               {QString::fromUtf8(s.description)})),
                  money(s.cost));
    }
}

TEST_F(RecipeEditorDbTest, NoAfterANewRawMaterialClosesAndEditingAStoredProductClosesWithoutTheQuestion)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&messages](QDialog& d) {
        fillNewRawMaterial(d, QStringLiteral("MP-LIM"), QStringLiteral("Limón"));
        messages.expectMessage(Answer::No, kAddRawMaterial);
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgMateriaPrima());
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'MP-LIM' AND IClase = 1 AND Visible = 0 "
                                                               "AND Impuestos = 3")),
              1);

    // 11 is a recipe and 5 a raw material. The key also decides which catalogue call is made
    // below, so a further row with another recipe key needs that condition changed too.
    const struct { const char* form; qint64 key; } stored[] = {{"dlgReceta", 11}, {"dlgMatPrima", 5}};
    for (const auto& s : stored) {
        dialogs.expectDialog(QLatin1String(s.form), [](QDialog& d) {
            EXPECT_EQ(d.property("CurrentAction").toInt(), 2);
            type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Cambiado por edición"));
            tap(d, QStringLiteral("cmdAceptar"));
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        const QVariant saved = s.key == 11 ? cat->dlgReceta_BySysPK(s.key) : cat->dlgMateriaPrima_BySysPK(s.key);
        EXPECT_EQ(saved, QVariant(true)) << s.form;
        EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {s.key}).toString(),
                  QStringLiteral("Cambiado por edición"));
    }
    // The complete list holds the single question asked for the new raw material, which proves
    // that neither edit raised one.
    EXPECT_EQ(messages.texts(), QStringList{kAddRawMaterial});
}

TEST_F(RecipeEditorDbTest, AValidationProblemShowsOnlyItsMessageAndKeepsTheEditorOpen)
{
    // The first row lacks both code and description, yet only the code message is expected, so the
    // code is checked first. Text made only of spaces counts as missing, in the code as in the
    // description, and a line key of 0 means that none is chosen.
    const struct
    {
        const char* code;
        const char* description;
        qint64 line;
        const char* message;
    } cases[] = {
        {"   ", "", 2, "Proporcione un código de receta"},
        {"SOPA-1", "  ", 2, "Proporcione una descripción para la receta"},
        {"SOPA-1", "Sopa", 0, "Seleccione un tipo de Linea"},
        {"tac", "Sopa", 2, "Ya existe una receta, materia prima, artículo o servicio con el código indicado"},
    };
    const QString tacos = scalar(QStringLiteral("SELECT Codigo FROM Producto WHERE Sys_PK = 11")).toString();
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        // "tac" stands for the code of product 11 in lower case. It is read from the database and
        // must be refused as a duplicate whatever the case it is stored in.
        const QString code = QLatin1String(c.code) == QLatin1String("tac") ? tacos.toLower() : QLatin1String(c.code);
        dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
            fillNewRecipe(d, code, QString::fromUtf8(c.description));
            pick(d, QStringLiteral("ctrlILinea"), c.line);
            messages.expectMessage(Answer::Ok, QString::fromUtf8(c.message));
            tap(d, QStringLiteral("cmdAceptar"));
            EXPECT_TRUE(d.isVisible()) << c.message;
            EXPECT_FALSE(d.property("btnOK").toBool());
            return cancel(d);
        });
        EXPECT_FALSE(cat->dlgReceta());
        // cancel() on the edited form brings up kDropQuestion, so the list holds that text after
        // the validation message.
        EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8(c.message), kDropQuestion}));
    }
    EXPECT_EQ(count(QStringLiteral("Producto")), 21);
}

TEST_F(RecipeEditorDbTest, CodesAreStoredWithTheAutomaticCodeAndTrimmedBarcodesTrimmedUnitsAsTyped)
{
    // The order of the rows matters because the counters run on from row to row: <A> gives
    // COC00001, and RC<A> then gives RCCOC00002. Raw materials have their own count, so theirs
    // starts at MP00001. Two placeholders in one code get the same number, MP00002-MP00002, and a
    // lower-case <a> is ordinary text that is kept as typed.
    const struct
    {
        const char* form;
        const char* typed;
        const char* stored;
        int productClass;
    } cases[] = {
        {"dlgReceta", "<A>", "COC00001", 2},
        {"dlgReceta", "RC<A>", "RCCOC00002", 2},
        {"dlgReceta", "<a>", "<a>", 2},
        {"dlgReceta", "  SOP-9  ", "SOP-9", 2},
        {"dlgMatPrima", "<A>", "MP00001", 1},
        {"dlgMatPrima", "<A>-<A>", "MP00002-MP00002", 1},
    };
    int made = 0;
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        const bool recipe = QLatin1String(c.form) == QLatin1String("dlgReceta");
        // made is raised here and used again for the barcodes, which keeps them unique. The first
        // row has "Producto 1", types " 75011 " and expects 75011 to be stored; its third barcode
        // is typed as "  X1" and stored as X1.
        const QString description = QStringLiteral("Producto %1").arg(++made);
        dialogs.expectDialog(QLatin1String(c.form), [&](QDialog& d) {
            if (recipe)
                fillNewRecipe(d, QLatin1String(c.typed), QStringLiteral("  ") + description + QStringLiteral(" "));
            else
                fillNewRawMaterial(d, QLatin1String(c.typed), QStringLiteral("  ") + description + QStringLiteral(" "));
            type(d, QStringLiteral("ctrlCodBar1"), QStringLiteral(" 7501%1 ").arg(made));
            type(d, QStringLiteral("ctrlCodBar3"), QStringLiteral("  X%1").arg(made));
            // The padded unit has to reach the database unchanged, unlike the code, description
            // and barcodes, which lose their outer spaces.
            type(d, QStringLiteral("ctrlUnidad"), QStringLiteral(" KG "));
            // Unit B is then another unit, or the standard one with factor 1.
            type(d, QStringLiteral("ctrlUnidadB"), QStringLiteral("KG"));
            messages.expectMessage(Answer::No, recipe ? kAddRecipe : kAddRawMaterial);
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        EXPECT_TRUE(recipe ? cat->dlgReceta() : cat->dlgMateriaPrima()) << c.typed;
        EXPECT_EQ(count(QStringLiteral("Producto"),
                        QStringLiteral("Codigo = ? AND Descripcion = ? AND CodBar1 = ? AND CodBar3 = ? AND Unidad = ? "
                                       "AND IClase = ? AND Visible = ?"),
                        {QLatin1String(c.stored), description, QStringLiteral("7501%1").arg(made),
                         QStringLiteral("X%1").arg(made), QStringLiteral(" KG "), c.productClass, recipe ? 1 : 0}),
                  1)
            << c.typed;
    }
}

TEST_F(RecipeEditorDbTest, ARecipeIsStoredWithClassTwoEvenWhenTheRowHadAnother)
{
    // The row is built through the entity with class 3, so it is neither a recipe nor a raw
    // material when the recipe editor opens it.
    entities::Producto other;
    other.setADOCnn(&cnn());
    other.AddNew();
    other.set(QStringLiteral("Codigo"), QStringLiteral("CPT-1"));
    other.set(QStringLiteral("Descripcion"), QStringLiteral("Concepto"));
    other.set(QStringLiteral("IClase"), 3);
    other.setReferenceKey(QStringLiteral("ILinea"), 2);
    other.setReferenceKey(QStringLiteral("IDivisa"), 1);
    other.setReferenceKey(QStringLiteral("Impuestos"), 1);
    other.set(QStringLiteral("Unidad"), QStringLiteral("PZA"));
    other.set(QStringLiteral("UnidadB"), QStringLiteral("PZA"));
    other.set(QStringLiteral("FactorB"), 1.0);
    other.set(QStringLiteral("ITipo"), 2);
    other.set(QStringLiteral("MetodoValuacion"), 1);
    ASSERT_TRUE(other.Update()) << other.lastErrDescrip.toStdString();
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    QObject* obj = &other;
    // The editor receives the entity itself here, not a key. The class is read back from the
    // database, so the check covers what was saved and not just what the object holds.
    EXPECT_TRUE(cat->dlgReceta(obj));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IClase FROM Producto WHERE Sys_PK = ?"), {other.keyValue()}).toInt(), 2);
}

TEST_F(RecipeEditorDbTest, WithTheExtraSwitchOffTheFiveExtraPricesAreStoredAsZero)
{
    // Product 17 is an extra with its extra price 1.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET PrecioAdicional3 = 4.5 WHERE Sys_PK = 17")));
    // If the product were not an extra to begin with, the tap on chkAdicional below would switch
    // it on instead of off, so this is checked first.
    ASSERT_EQ(scalar(QStringLiteral("SELECT Adicional FROM Producto WHERE Sys_PK = 17")).toInt(), 1);
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        auto* prices = d.findChild<widgets::ctrlPrices*>(QStringLiteral("ctrlPrices"));
        EXPECT_TRUE(prices->Adicional());
        // value(2) is PrecioAdicional3, just set to 4.5. One price has to differ from zero, or the
        // zeros stored at the end would prove nothing.
        EXPECT_EQ(prices->PreciosAdicionales().value(2), money("4.5"));
        qobject_cast<menuworks::dlgReceta*>(&d)->tabs()->setCurrentIndex(2);
        tap(d, QStringLiteral("chkAdicional"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_EQ(cat->dlgReceta_BySysPK(17), QVariant(true));
    EXPECT_EQ(count(QStringLiteral("Producto"),
                    QStringLiteral("Sys_PK = 17 AND Adicional = 0 AND PrecioAdicional1 = 0 AND PrecioAdicional2 = 0 "
                                   "AND PrecioAdicional3 = 0 AND PrecioAdicional4 = 0 AND PrecioAdicional5 = 0")),
              1);
}

TEST_F(RecipeEditorDbTest, ThePriceControlGetsTheCostWithMarginOneWhenTheRecipeHasNoMinimumMargin)
{
    // A cost with no minimum margin is handed over with a minimum of 1, while a minimum of 15
    // passes unchanged. With a cost of 0 the minimum stays 0 and the margins are not handed over
    // either, so the stored margin of 20 reads as 0.
    const struct
    {
        const char* cost;
        double minimum;
        const char* handedCost;
        double handedMinimum;
    } cases[] = {
        {"12.5", 0, "12.5", 1},
        {"12.5", 15, "12.5", 15},
        {"0", 0, "0", 0},
    };
    for (const auto& c : cases) {
        // A price worked out from cost 12.5 and a margin of 20 per cent would be about 15, so the
        // stored 45 can be told apart from a recalculated one.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = ?, UtilidadMinima = ?, "
                                                 "Utilidad1 = 20, Precio1 = 45 WHERE Sys_PK = 12"),
                                  {QLatin1String(c.cost), c.minimum}));
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgReceta"), [&c](QDialog& d) {
            auto* prices = d.findChild<widgets::ctrlPrices*>(QStringLiteral("ctrlPrices"));
            EXPECT_EQ(prices->Costo(), money(c.handedCost)) << c.cost << " " << c.minimum;
            EXPECT_EQ(prices->UtilidadMinima(), c.handedMinimum);
            EXPECT_EQ(prices->Utilidades().value(0), c.handedMinimum == 0 ? 0.0 : 20.0);
            // The stored prices are what it shows, whatever it worked out.
            EXPECT_EQ(prices->Precios().value(0), money("45"));
            EXPECT_EQ(shown(d, QStringLiteral("txtPrecio1")), QStringLiteral("45.00"));
            return cancel(d);
        });
        EXPECT_EQ(cat->dlgReceta_BySysPK(12), QVariant(false));
    }
}

TEST_F(RecipeEditorDbTest, DeliveryDaysRoundHalvesToEvenAndACostReadsBackExactly)
{
    // The cost is shown again with two decimals at least and every one it holds.
    const struct { const char* days; qint64 stored; const char* cost; const char* shownCost; } cases[] = {
        {"2.5", 2, "12.3456", "12.3456"}, {"3.5", 4, "0.0001", "0.0001"}, {"7.51", 8, "1234.5", "1234.50"}};
    // Halves go to the even neighbour: 2.5 days become 2 and 3.5 become 4, while 7.51 is past the
    // half and becomes 8. Costs keep four decimals, as 12.3456 and 0.0001 show, and 1234.5 is
    // padded to 1234.50 only for display.
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&c](QDialog& d) {
            qobject_cast<menuworks::dlgMatPrima*>(&d)->tabs()->setCurrentIndex(3);
            type(d, QStringLiteral("ctrlDiasEntrega"), QLatin1String(c.days));
            qobject_cast<menuworks::dlgMatPrima*>(&d)->tabs()->setCurrentIndex(2);
            type(d, QStringLiteral("ctrlCostoUltimo"), QLatin1String(c.cost));
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(4), QVariant(true));
        EXPECT_EQ(scalar(QStringLiteral("SELECT DiasEntrega FROM Producto WHERE Sys_PK = 4")).toLongLong(), c.stored);
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT CostoUltimo FROM Producto WHERE Sys_PK = 4"))),
                  money(c.cost));
        // The product is opened a second time to read the cost as it comes back from the database;
        // the first dialog could still hold the typed text.
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&c](QDialog& d) {
            EXPECT_EQ(shown(d, QStringLiteral("ctrlCostoUltimo")), QLatin1String(c.shownCost));
            return cancel(d);
        });
        EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(4), QVariant(false));
    }
}

TEST_F(RecipeEditorDbTest, ANewRawMaterialTakesTheTaxTheWorkstationNamesOrTheFirstOne)
{
    // Tax 7 is added so that the setting "7" can name a real tax, while "9" names none and "x" is
    // no number. Those last two end at tax 1.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO cfgImpuesto (Sys_PK, Nombre, I1Venta) VALUES (7, 'IEPS', '8%')")));
    // Without the setting first (nothing has written it on this workstation).
    const struct { const char* setting; qint64 tax; bool withoutThree; } cases[] = {
        {nullptr, 3, false}, {nullptr, 1, true}, {"7", 7, false}, {"x", 1, false}, {"9", 1, false}};
    // The rows depend on their order, because what one writes or deletes stays for the next. The
    // two rows without a setting must come before "7" is written, and from the second row on tax 3
    // no longer exists, so the fallback is tax 1 instead of 3.
    settings::NodeVars vars;
    for (const auto& c : cases) {
        if (c.setting) {
            ASSERT_TRUE(vars.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJIMP_PRIMA"),
                                 QLatin1String(c.setting)));
        }
        if (c.withoutThree) {
            // Products on tax 3 are moved to tax 1 before the delete, so that no product is left
            // pointing at a missing tax.
            ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Impuestos = 1 WHERE Impuestos = 3")));
            ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM cfgImpuesto WHERE Sys_PK = 3")));
        }
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&c](QDialog& d) {
            EXPECT_EQ(chosen(d, QStringLiteral("ctrlImpuestos")), c.tax) << (c.setting ? c.setting : "(none)");
            return cancel(d);
        });
        EXPECT_FALSE(cat->dlgMateriaPrima());
    }
}

TEST_F(RecipeEditorDbTest, LockedNoDataControlTakesInputAndUnlockedAllDoWhileTheMinimumMarginKeepsItsState)
{
    for (const char* form : {"dlgReceta", "dlgMatPrima"}) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QLatin1String(form), [form](QDialog& d) {
            const int editor = QLatin1String(form) == QLatin1String("dlgReceta") ? menuworks::product::Recipe
                                                                                 : menuworks::product::RawMaterial;
            const QStringList names = menuworks::product::lockedControls(editor);
            // A control added to or taken from lockedControls() changes these totals, so the
            // numbers have to be updated along with the list.
            EXPECT_EQ(names.size(), editor == menuworks::product::Recipe ? 38 : 30);
            // ctrlMUtil may be absent from an editor, so it is looked up without an expectation.
            // It is disabled before the lock to check that UnlockForm does not enable a control
            // that was already off.
            QWidget* margin = d.findChild<QWidget*>(QStringLiteral("ctrlMUtil"));
            if (margin)
                margin->setEnabled(false);
            core::callByName(&d, QStringLiteral("LockForm"));
            EXPECT_FALSE(d.property("FormEnabled").toBool());
            for (const QString& name : names)
                EXPECT_FALSE(widget(d, name)->isEnabled()) << form << " " << name.toStdString();
            QLineEdit* code = d.findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"));
            // The keys are sent straight to the field, so its disabled state is what has to keep
            // ZZ out.
            QTest::keyClicks(code, QStringLiteral("ZZ"));
            EXPECT_EQ(code->text(), QStringLiteral("<A>"));
            core::callByName(&d, QStringLiteral("UnlockForm"));
            EXPECT_TRUE(d.property("FormEnabled").toBool());
            for (const QString& name : names)
                EXPECT_TRUE(widget(d, name)->isEnabled()) << form << " " << name.toStdString();
            if (margin) {
                EXPECT_FALSE(margin->isEnabled());
            }
            return cancel(d);
        });
        EXPECT_FALSE(QLatin1String(form) == QLatin1String("dlgReceta") ? cat->dlgReceta() : cat->dlgMateriaPrima());
    }
}

TEST_F(RecipeEditorDbTest, OpenedFromTheProductBrowserTheEditorShowsTheNavigationBarAndCloses)
{
    // The setting is a list separated by semicolons. The browser below is named "recetas" in lower
    // case and still has to match the entry "Recetas".
    setSetting(QStringLiteral("CAT_ProductosQBNames"), QStringLiteral("Recetas;Materias primas"));
    catalogkit::OwnerForm owner;
    auto* browser = new catalogkit::cQueryBrw;
    browser->setMyname(QStringLiteral("recetas"));
    ASSERT_TRUE(browser->setQuery(&cnn(), QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Producto "
                                                         "WHERE IClase = 2 ORDER BY Sys_PK")));
    owner.showBrowser(browser);
    // Product 13 is the third of the eight recipes in key order, which gives the "3 / 8" expected
    // in the title.
    ASSERT_TRUE(browser->GoToKey(13));
    qobject_cast<catalogkit::BrowserService*>(catalogue.Browser())->setOwnerForm(&owner);
    // The stored code is emptied so that the check for <A> covers a stored recipe without a code
    // as well as a new product.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Codigo = '' WHERE Sys_PK = 13")));

    for (const char* form : {"dlgReceta", "dlgMatPrima"}) {
        ScriptedDialogs dialogs;
        // The recipe is opened on the browser's row; the raw material is a new one.
        const QString position =
            QLatin1String(form) == QLatin1String("dlgReceta") ? QStringLiteral("3 / 8") : QStringLiteral("Agregando...");
        dialogs.expectDialog(QLatin1String(form), [position](QDialog& d) {
            EXPECT_TRUE(widget(d, QStringLiteral("picTop"))->isVisible());
            EXPECT_FALSE(widget(d, QStringLiteral("cmdAceptar"))->isVisible());
            EXPECT_TRUE(widget(d, QStringLiteral("toolBtn8"))->isVisible());
            EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->text(), QStringLiteral("&Cerrar"));
            // At 15 twips a pixel, that is at 96 dots an inch, 9030 twips are 602 pixels.
            EXPECT_GE(vb::PixelsToTwips(d.width()), 9030);
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), position);
            EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), QStringLiteral("<A>"));
            return cancel(d);
        });
        if (QLatin1String(form) == QLatin1String("dlgReceta"))
            EXPECT_EQ(cat->dlgReceta_BySysPK(13), QVariant(false));
        else
            EXPECT_FALSE(cat->dlgMateriaPrima());
    }

    // Outside the product browser the bar stays hidden.
    owner.showBrowser(nullptr);
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        EXPECT_FALSE(widget(d, QStringLiteral("picTop"))->isVisible());
        EXPECT_TRUE(widget(d, QStringLiteral("cmdAceptar"))->isVisible());
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->text(), QStringLiteral("&Cancelar"));
        return cancel(d);
    });
    EXPECT_FALSE(cat->dlgReceta());
}

} // namespace
