/*
 * Checks how the product editors react while they are being filled in: unit factors and their
 * captions, catalogue rows added or changed from a reference field, commission and stock rules,
 * cost totals and the recipe panels' add buttons. Small helpers find controls by object name and
 * read, tap or choose in them. A handler queued in ScriptedDialogs works inside the open editor
 * and, where that editor opens another dialog, a second handler is queued for it. Controls are
 * compared right after the action, and the tests that store something also compare the database
 * rows.
 */
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/dishform/tests/GridTesting.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "framework/widgets/FKField.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/ctrlPrices.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using namespace menuworks_test;
using dishform_testing::GridHand;
using ui::Answer;

const QString kAddRecipe = QStringLiteral("¿Desea agregar una nueva receta?");
const QString kAddRawMaterial = QStringLiteral("¿Desea agregar una nueva materia prima?");
const QString kNoCost = QStringLiteral("Aun no ha asignado el costo. ¿Está seguro que desea continuar?");
const QString kCostUnit = QStringLiteral("Los costos se encuentran expresados en la unidad estandar : ");

QString caption(QDialog& d, const char* label)
{
    auto* l = d.findChild<QLabel*>(QLatin1String(label));
    EXPECT_NE(l, nullptr) << label;
    if (l) {
        EXPECT_TRUE(l->isVisible()) << label;
    }
    return l ? l->text() : QStringLiteral("<none>");
}

// Taps the "+" (add) or "..." (open) button of a reference field.
void request(QDialog& d, const char* field, bool add)
{
    // The ASSERT checks leave only this helper, so the calling handler goes on after a failure.
    // The buttons are searched inside the field because cmdAgregar and cmdAbrir are names shared
    // by the reference fields.
    auto* f = d.findChild<widgets::eFKField*>(QLatin1String(field));
    ASSERT_NE(f, nullptr) << field;
    auto* button = f->findChild<QPushButton*>(add ? QStringLiteral("cmdAgregar") : QStringLiteral("cmdAbrir"));
    ASSERT_NE(button, nullptr) << field;
    // A click on a hidden or disabled button would do nothing and the queued dialog would not
    // open, so both states are checked first.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << field;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types into the catalogue editor's boxes by column and presses a button.
ScriptedDialogs::Handler fill(QList<QPair<QString, QString>> values, const char* button = "cmdAceptar")
{
    // Columns are mapped to boxes by prefix, so "Codigo" is typed into txtCodigo; boxes that are
    // not named keep their text. The handler runs later, when the dialog opens. The list is copied
    // into it, but button is only a pointer, so it has to be a string literal or otherwise outlive
    // the handler.
    return [values, button](QDialog& d) {
        for (const auto& [column, text] : values) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txt") + column);
            EXPECT_NE(box, nullptr) << column.toStdString();
            if (box)
                box->setText(text);
        }
        QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        return d.result();
    };
}

// Picks the entry of an option list that shows `text`.
void choose(QDialog& d, const char* name, const QString& text)
{
    auto* list = d.findChild<QComboBox*>(QLatin1String(name));
    ASSERT_NE(list, nullptr) << name;
    // findText() gives -1 for an unknown text, and setting that index would silently clear the
    // choice, so it is refused first.
    const int at = list->findText(text);
    ASSERT_GE(at, 0) << name << " has no " << text.toStdString();
    list->setCurrentIndex(at); // what tapping that entry of the open list does
}

// A control inside a disabled parent also counts as disabled, and so does one that does not exist.
bool enabled(QDialog& d, const char* name)
{
    QWidget* w = widget(d, QLatin1String(name));
    return w && w->isEnabled();
}

widgets::ctrlPrices* prices(QDialog& d)
{
    return d.findChild<widgets::ctrlPrices*>(QStringLiteral("ctrlPrices"));
}

// The texts come in the order of the list, so comparisons also fix the order of the entries. A
// list that does not exist gives no texts.
QStringList options(QDialog& d, const char* name)
{
    QStringList texts;
    if (auto* list = d.findChild<QComboBox*>(QLatin1String(name)))
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    return texts;
}

class ProductFieldRulesDbTest : public ProductEditorDbTest {};

// ------------------------------------------------------------------ units

TEST_F(ProductFieldRulesDbTest, EachAlternativeUnitShowsWhatItsFactorMeansBesideIt)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [](QDialog& d) {
        showTab(d, QStringLiteral("Unidades"));
        // A new product's defaults pass.
        EXPECT_EQ(caption(d, "lblFactor"), QStringLiteral("1 PZA es equivalente a 1 PZA"));
        EXPECT_EQ(caption(d, "lblInfoUnidad"), kCostUnit + QStringLiteral("PZA"));
        // Unit B needs a factor above 0, equal to 1 when it is the standard unit PZA and different
        // from 1 when it is another. Outer spaces are ignored in that comparison but kept in the
        // text, so " PZA " with 2 is refused and with 1 reads "1  PZA  es equivalente a 1 PZA".
        // Unit C may be empty: with 0 or 5 it then gives no message, but with 1 it is still
        // refused. Two spaces, as in unit E, count as a unit, so factor 0 is wrong there.
        const struct
        {
            const char* unitControl;
            const char* factorControl;
            const char* label;
            const char* unit;
            const char* factor;
            const char* expected;
        } cases[] = {
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", "CAJA", "12", "1 CAJA es equivalente a 12 PZA"},
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", "CAJA", "0.5", "1 CAJA es equivalente a 0.5 PZA"},
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", "PZA", "2", "El factor no es correcto,debe ser 1"},
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", " PZA ", "2", "El factor no es correcto,debe ser 1"},
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", " PZA ", "1", "1  PZA  es equivalente a 1 PZA"},
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", "CAJA", "1", "El factor no es correcto,debe ser diferente de 1"},
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", "CAJA", "0", "El Factor debe ser mayor a 0"},
            {"ctrlUnidadB", "ctrlFactorB", "lblFactor", "", "0", "El Factor debe ser mayor a 0"},
            {"ctrlUnidadC", "ctrlFactorC", "lblFactorC", "", "0", ""},
            {"ctrlUnidadC", "ctrlFactorC", "lblFactorC", "", "5", ""},
            {"ctrlUnidadC", "ctrlFactorC", "lblFactorC", "", "1", "El factor no es correcto,debe ser diferente de 1"},
            {"ctrlUnidadC", "ctrlFactorC", "lblFactorC", "KG", "0", "El Factor debe ser mayor a 0"},
            {"ctrlUnidadD", "ctrlFactorD", "lblFactorD", "BULTO", "25", "1 BULTO es equivalente a 25 PZA"},
            {"ctrlUnidadE", "ctrlFactorE", "lblFactorE", "  ", "0", "El Factor debe ser mayor a 0"},
        };
        for (const auto& c : cases) {
            // The caption is read only after both values are typed. After the unit alone, it would
            // still judge the new unit by the factor of the row before.
            type(d, QLatin1String(c.unitControl), QLatin1String(c.unit));
            type(d, QLatin1String(c.factorControl), QLatin1String(c.factor));
            EXPECT_EQ(caption(d, c.label), QString::fromUtf8(c.expected)) << c.unit << " / " << c.factor;
        }
        return d.result();
    });
    EXPECT_FALSE(cat->dlgMateriaPrima());
}

TEST_F(ProductFieldRulesDbTest, ChangingTheStandardUnitChecksUnitBAgainAndNamesTheUnitOfTheCosts)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        showTab(d, QStringLiteral("Unidades"));
        // Unit B keeps its default PZA with factor 1. Once the standard unit is KG the two differ,
        // so the factor that was right a moment ago is now refused.
        type(d, QStringLiteral("ctrlUnidad"), QStringLiteral("KG"));
        EXPECT_EQ(caption(d, "lblFactor"), QStringLiteral("El factor no es correcto,debe ser diferente de 1"));
        EXPECT_EQ(caption(d, "lblInfoUnidad"), kCostUnit + QStringLiteral("KG"));
        // With no standard unit there is nothing to compare unit B with.
        type(d, QStringLiteral("ctrlUnidadB"), QStringLiteral("PZA"));
        type(d, QStringLiteral("ctrlFactorB"), QStringLiteral("3"));
        // Unit B has just been made right against KG, so the empty caption that follows comes from
        // the missing standard unit.
        type(d, QStringLiteral("ctrlUnidad"), QString());
        EXPECT_EQ(caption(d, "lblFactor"), QString());
        EXPECT_EQ(caption(d, "lblInfoUnidad"), kCostUnit);
        return d.result();
    });
    EXPECT_FALSE(cat->dlgReceta());
}

TEST_F(ProductFieldRulesDbTest, AWrongUnitRefusesTheSaveWhateverUnitWasCheckedLastAndARightOneSaves)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    const QString wrong = QStringLiteral("Existe Factores incorrectos en la materia prima. Verifique sus datos");
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        fillNewRawMaterial(d, QStringLiteral("MP-AZUC"), QStringLiteral("Azúcar"));
        showTab(d, QStringLiteral("Unidades"));
        // Unit C with factor 0 is the wrong one. The save must take it into account and not only
        // the result of the latest check, which is that of unit B.
        type(d, QStringLiteral("ctrlUnidadC"), QStringLiteral("KG"));
        type(d, QStringLiteral("ctrlFactorC"), QStringLiteral("0"));
        // A right unit B after it does not hide the wrong unit C.
        type(d, QStringLiteral("ctrlUnidadB"), QStringLiteral("CAJA"));
        type(d, QStringLiteral("ctrlFactorB"), QStringLiteral("12"));
        EXPECT_EQ(caption(d, "lblFactor"), QStringLiteral("1 CAJA es equivalente a 12 PZA"));
        messages.expectMessage(Answer::Ok, wrong);
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        // Emptying the unit is enough, since an empty unit C with factor 0 is valid. It is stored
        // as an empty text and 0.
        type(d, QStringLiteral("ctrlUnidadC"), QString());
        messages.expectMessage(Answer::No, kAddRawMaterial);
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgMateriaPrima());
    EXPECT_EQ(messages.texts(), QStringList({wrong, kAddRawMaterial}));
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'MP-AZUC' AND UnidadB = 'CAJA' AND FactorB = 12 "
                                                               "AND UnidadC = '' AND FactorC = 0")),
              1);
}

TEST_F(ProductFieldRulesDbTest, AStoredProductIsCheckedWhenShownAndNeverRefusedForTheRecordBefore)
{
    // Onion (5) was stored with a factor the editors would refuse.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET UnidadB = 'COSTAL', FactorB = -2 WHERE Sys_PK = 5")));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    const QString wrong = QStringLiteral("Existe Factores incorrectos en la materia prima. Verifique sus datos");
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        showTab(d, QStringLiteral("Unidades"));
        EXPECT_EQ(caption(d, "lblFactor"), QStringLiteral("El Factor debe ser mayor a 0"));
        EXPECT_EQ(caption(d, "lblInfoUnidad"), kCostUnit + QStringLiteral("kg"));
        // Nothing has been typed yet, so the refusal comes from the check made when the stored
        // record was shown.
        messages.expectMessage(Answer::Ok, wrong);
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        type(d, QStringLiteral("ctrlFactorB"), QStringLiteral("50"));
        EXPECT_EQ(caption(d, "lblFactor"), QStringLiteral("1 COSTAL es equivalente a 50 kg"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(5), QVariant(true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FactorB FROM Producto WHERE Sys_PK = 5")).toDouble(), 50);

    // A wrong unit typed in one record and cancelled does not refuse the next.
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        showTab(d, QStringLiteral("Unidades"));
        // The factor 0 is dropped with the dialog. The next opening must start from the stored 50
        // and must not inherit the refusal.
        type(d, QStringLiteral("ctrlFactorB"), QStringLiteral("0"));
        cancel(d);
        return d.result();
    });
    EXPECT_NE(cat->dlgMateriaPrima_BySysPK(5), QVariant(true));
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        showTab(d, QStringLiteral("Unidades"));
        EXPECT_EQ(caption(d, "lblFactor"), QStringLiteral("1 COSTAL es equivalente a 50 kg"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(5), QVariant(true));
    // Three openings leave two messages: the refused save in the first and the question raised by
    // cancelling the second. The two saves that succeed ask nothing.
    EXPECT_EQ(messages.texts(), QStringList({wrong, kDropQuestion}));
}

// ------------------------------------------------------- reference fields

TEST_F(ProductFieldRulesDbTest, ABrandAddedFromItsFieldIsListedAndChosenACancelledOneLeavesTheChoice)
{
    ScriptedDialogs dialogs;
    qint64 first = 0;
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        // The handler for the brand editor is queued from inside the outer one, because that
        // dialog opens while the raw material editor is still open. request() returns after it has
        // closed, so the new row can be read at once.
        dialogs.expectDialog(QStringLiteral("dlgMarca"), fill({{"Codigo", "LC"}, {"Descripcion", "La Costeña"}}));
        request(d, "ctrlIMarca", true);
        first = scalar(QStringLiteral("SELECT Sys_PK FROM Marca WHERE Codigo = 'LC'")).toLongLong();
        EXPECT_GT(first, 0);
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlIMarca")), first);
        EXPECT_EQ(shown(d, QStringLiteral("ctrlIMarca")), QStringLiteral("LC - La Costeña"));
        // The cancelled editor had its boxes filled in, so this also shows that typed values are
        // discarded and the field keeps its earlier choice.
        dialogs.expectDialog(QStringLiteral("dlgMarca"), fill({{"Codigo", "XX"}, {"Descripcion", "Otra"}}, "cmdCancelar"));
        request(d, "ctrlIMarca", true);
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlIMarca")), first);
        // The other reference fields were left alone.
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlIDepartamento")), 0);
        // Opened with nothing chosen the catalogue adds a row, which is then chosen.
        dialogs.expectDialog(QStringLiteral("dlgDepartamento"), fill({{"Codigo", "ABR"}, {"Descripcion", "Abarrotes"}}));
        request(d, "ctrlIDepartamento", false);
        EXPECT_EQ(shown(d, QStringLiteral("ctrlIDepartamento")), QStringLiteral("ABR - Abarrotes"));
        return d.result();
    });
    EXPECT_FALSE(cat->dlgMateriaPrima());
    // The raw material itself is not saved, yet the brand and the department stay: catalogue rows
    // are stored when their own dialog is accepted. The count of 1 also rules out the cancelled
    // brand XX.
    EXPECT_EQ(count(QStringLiteral("Marca")), 1);
    EXPECT_EQ(count(QStringLiteral("Departamento")), 1);
}

TEST_F(ProductFieldRulesDbTest, ACurrencyRenamedFromItsFieldShowsItsNewNameStillChosen)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlIDivisa")), 1);
        // Only the description is replaced, so the code PMX stays and the field reads "PMX -
        // Peso". Key 1 stays chosen because the row is changed, not replaced.
        dialogs.expectDialog(QStringLiteral("dlgDivisa"), fill({{"Descripcion", "Peso"}}));
        request(d, "ctrlIDivisa", false);
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlIDivisa")), 1);
        EXPECT_EQ(shown(d, QStringLiteral("ctrlIDivisa")), QStringLiteral("PMX - Peso"));
        // Opened and cancelled: nothing changes.
        dialogs.expectDialog(QStringLiteral("dlgDivisa"), fill({{"Descripcion", "Dólar"}}, "cmdCancelar"));
        request(d, "ctrlIDivisa", false);
        EXPECT_EQ(shown(d, QStringLiteral("ctrlIDivisa")), QStringLiteral("PMX - Peso"));
        return d.result();
    });
    EXPECT_FALSE(cat->dlgReceta());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Divisa WHERE Sys_PK = 1")).toString(), QStringLiteral("Peso"));
}

TEST_F(ProductFieldRulesDbTest, ALineAddedFromAnEditorIsOfThatEditorsClassAndOpensThere)
{
    // lineClass is what the new line must be stored with: 2 when it was added from the recipe
    // editor and 1 from the raw material editor. The handlers do not type it, so it has to come
    // from the editor that opened the dialog.
    const struct { const char* form; const char* code; int lineClass; } cases[] = {
        {"dlgReceta", "POS", 2}, {"dlgMatPrima", "ABA", 1}};
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QLatin1String(c.form), [&](QDialog& d) {
            dialogs.expectDialog(QStringLiteral("dlgLinea"),
                                 fill({{"Codigo", QLatin1String(c.code)}, {"Descripcion", QStringLiteral("Nueva")}}));
            request(d, "ctrlILinea", true);
            const qint64 key =
                scalar(QStringLiteral("SELECT Sys_PK FROM Linea WHERE Codigo = ?"), {QLatin1String(c.code)}).toLongLong();
            EXPECT_EQ(chosen(d, QStringLiteral("ctrlILinea")), key) << c.form;
            // The line shown opens in the catalogue's editor, as one of this class.
            dialogs.expectDialog(QStringLiteral("dlgLinea"), fill({{"Descripcion", QStringLiteral("Renombrada")}}));
            // With a line already chosen, the open button edits that row instead of adding one.
            // The count of 1 at the end confirms that adding and renaming touched the same row.
            request(d, "ctrlILinea", false);
            EXPECT_EQ(shown(d, QStringLiteral("ctrlILinea")), QLatin1String(c.code) + QStringLiteral(" - Renombrada"));
            return d.result();
        });
        if (QLatin1String(c.form) == QLatin1String("dlgReceta")) {
            EXPECT_FALSE(cat->dlgReceta());
        } else {
            EXPECT_FALSE(cat->dlgMateriaPrima());
        }
        EXPECT_EQ(count(QStringLiteral("Linea"), QStringLiteral("Codigo = ? AND Clase = ? AND Descripcion = 'Renombrada'"),
                        {QLatin1String(c.code), c.lineClass}),
                  1)
            << c.form;
    }
}

TEST_F(ProductFieldRulesDbTest, ASupplierAddedFromTheSecondSupplierFieldIsChosenThereOnlyAndStored)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& d) {
        fillNewRawMaterial(d, QStringLiteral("MP-LECHE"), QStringLiteral("Leche"));
        showTab(d, QStringLiteral("Existencias"));
        dialogs.expectDialog(QStringLiteral("dlgProveedor"), fill({{"Codigo", "P-01"}, {"Nombre", "Lácteos del Valle"}}));
        request(d, "ctrlProveedor2", true);
        const qint64 key = scalar(QStringLiteral("SELECT Sys_PK FROM Proveedor WHERE Codigo = 'P-01'")).toLongLong();
        EXPECT_GT(key, 0);
        // The three supplier fields hold keys of the same catalogue, so the other two are checked
        // to make sure that the new supplier was not chosen in them as well.
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlProveedor2")), key);
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlProveedor1")), 0);
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlProveedor3")), 0);
        messages.expectMessage(Answer::No, kAddRawMaterial);
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_TRUE(cat->dlgMateriaPrima());
    // An unchosen supplier may be stored as NULL or as 0, and both are accepted.
    EXPECT_EQ(count(QStringLiteral("Producto"),
                    QStringLiteral("Codigo = 'MP-LECHE' AND Proveedor2 = (SELECT Sys_PK FROM Proveedor WHERE Codigo = "
                                   "'P-01') AND (Proveedor1 IS NULL OR Proveedor1 = 0)")),
              1);
}

// ------------------------------------------------------------- commission

TEST_F(ProductFieldRulesDbTest, TheCommissionFormDecidesTheCommissionFieldAndThePerLevelCommissions)
{
    // The setting gives the number of decimals for commissions in money, here 3; percentages still
    // have 2 below. It is written before the editor opens.
    setSetting(QStringLiteral("QJCA002"), 3);
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        showTab(d, QStringLiteral("Comisiones"));
        auto* amount = d.findChild<widgets::NumberField*>(QStringLiteral("ctrlComision"));
        // "En Dinero", "Por Producto": an amount, in the catalogue's decimals.
        EXPECT_EQ(options(d, "ctrlFormaComision"), QStringList({QStringLiteral("Por Producto"), QStringLiteral("Por Precio")}));
        EXPECT_TRUE(amount->isEnabled());
        EXPECT_EQ(amount->Caption(), QStringLiteral("Comisión ($)"));
        EXPECT_EQ(amount->decimals(), 3);
        EXPECT_TRUE(prices(d)->hidecom());

        pick(d, QStringLiteral("ctrlTipoComision"), 2); // "En Porcentajes"
        EXPECT_EQ(options(d, "ctrlFormaComision"),
                  QStringList({QStringLiteral("Por Producto"), QStringLiteral("Por Precio"), QStringLiteral("Por Vendedor")}));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlFormaComision")), QStringLiteral("Por Producto"));
        EXPECT_TRUE(amount->isEnabled());
        EXPECT_EQ(amount->Caption(), QStringLiteral("Comisión (%)"));
        EXPECT_EQ(amount->decimals(), 2);
        type(d, QStringLiteral("ctrlComision"), QStringLiteral("7.5"));

        // By price level, the commission belongs to the price control, so the single field is
        // switched off and the per-level ones appear. The 7.5 typed before stays in the field.
        pick(d, QStringLiteral("ctrlFormaComision"), 2); // "Por Precio"
        EXPECT_FALSE(amount->isEnabled());
        EXPECT_FALSE(prices(d)->hidecom());
        EXPECT_EQ(shown(d, QStringLiteral("ctrlComision")), QStringLiteral("7.5"));
        pick(d, QStringLiteral("ctrlFormaComision"), 1);
        EXPECT_TRUE(prices(d)->hidecom());
        EXPECT_TRUE(amount->isEnabled());
        pick(d, QStringLiteral("ctrlFormaComision"), 3); // "Por Vendedor"
        EXPECT_FALSE(amount->isEnabled());
        EXPECT_TRUE(prices(d)->hidecom());

        // No commission leaves a single entry with value 0 and switches the form list off. Going
        // back to money has to switch the list and the amount on again.
        choose(d, "ctrlTipoComision", QStringLiteral("Sin Comisión"));
        EXPECT_EQ(options(d, "ctrlFormaComision"), QStringList{QStringLiteral("Ninguno")});
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlFormaComision")), 0);
        EXPECT_FALSE(enabled(d, "ctrlFormaComision"));
        EXPECT_FALSE(amount->isEnabled());
        EXPECT_TRUE(prices(d)->hidecom());

        pick(d, QStringLiteral("ctrlTipoComision"), 1);
        EXPECT_TRUE(enabled(d, "ctrlFormaComision"));
        EXPECT_TRUE(amount->isEnabled());
        EXPECT_EQ(amount->Caption(), QStringLiteral("Comisión ($)"));

        // The limits between price levels come and go with their switch.
        showTab(d, QStringLiteral("Costos y precios"));
        // hidelim() is true while the limits are hidden, so a tap on the switch turns it round.
        EXPECT_TRUE(prices(d)->hidelim());
        tap(d, QStringLiteral("ctrlFlaglimites"));
        EXPECT_FALSE(prices(d)->hidelim());
        tap(d, QStringLiteral("ctrlFlaglimites"));
        EXPECT_TRUE(prices(d)->hidelim());
        return d.result();
    });
    EXPECT_FALSE(cat->dlgReceta());
}

TEST_F(ProductFieldRulesDbTest, AStoredRecipeKeepsItsCommissionFormAndItsSwitches)
{
    // Form 3 exists only in the list for percentages, so it can show only if the list is filled
    // for type 2 before the stored form is chosen. Loading also has to switch off the commission
    // field, as picking the form by hand does.
    ASSERT_TRUE(cnn().Execute(QStringLiteral(
        "UPDATE Producto SET TipoComision = 2, FormaComision = 3, Comision = 4, flagLimites = 1 WHERE Sys_PK = 12")));
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        EXPECT_EQ(shown(d, QStringLiteral("ctrlTipoComision")), QStringLiteral("En Porcentajes"));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlFormaComision")), QStringLiteral("Por Vendedor"));
        EXPECT_FALSE(enabled(d, "ctrlComision"));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlComision")), QStringLiteral("4"));
        EXPECT_FALSE(prices(d)->hidelim());
        cancel(d);
        return d.result();
    });
    EXPECT_NE(cat->dlgReceta_BySysPK(12), QVariant(true));
}

// ------------------------------------------------------------------ stock

TEST_F(ProductFieldRulesDbTest, AProductNotStockedHasValuation99AndNoStockFieldsToType)
{
    for (const char* form : {"dlgMatPrima", "dlgReceta"}) {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        dialogs.expectDialog(QLatin1String(form), [&](QDialog& d) {
            const char* stockFields[] = {"ctrlMinimo", "ctrlMaximo", "ctrlMetodoValuacion", "ctrlDiasEntrega"};
            pick(d, QStringLiteral("ctrlITipo"), 1); // "No inventariable"
            EXPECT_EQ(chosen(d, QStringLiteral("ctrlMetodoValuacion")), 99);
            for (const char* name : stockFields)
                EXPECT_FALSE(enabled(d, name)) << name;
            // Going back to a stocked product frees the fields again but does not bring back the
            // earlier valuation, so 99 is still expected here.
            pick(d, QStringLiteral("ctrlITipo"), 2);
            EXPECT_EQ(chosen(d, QStringLiteral("ctrlMetodoValuacion")), 99);
            for (const char* name : stockFields)
                EXPECT_TRUE(enabled(d, name)) << name;

            // Delivery days are never below 0.
            showTab(d, QStringLiteral("Existencias"));
            const struct { const char* typed; const char* kept; } days[] = {{"-3", "0"}, {"0", "0"}, {"4", "4"}};
            for (const auto& day : days) {
                type(d, QStringLiteral("ctrlDiasEntrega"), QLatin1String(day.typed));
                EXPECT_EQ(shown(d, QStringLiteral("ctrlDiasEntrega")), QLatin1String(day.kept)) << day.typed;
            }
            // Not saved yet, the product has no key for its stock limits per warehouse.
            messages.expectMessage(Answer::Ok,
                                   QStringLiteral("Guarde primero el producto para indicar sus máximos y mínimos por almacén."));
            tap(d, QStringLiteral("btnMaxMin"));
            return d.result();
        });
        if (QLatin1String(form) == QLatin1String("dlgReceta")) {
            EXPECT_FALSE(cat->dlgReceta());
        } else {
            EXPECT_FALSE(cat->dlgMateriaPrima());
        }
        // The list includes the message boxes of the whole session, so changing the type and the
        // days raised none.
        EXPECT_EQ(messages.texts().size(), 1) << form;
    }
}

TEST_F(ProductFieldRulesDbTest, AStoredProductNotStockedOpensWithItsStockFieldsOffAndItsValuationKept)
{
    // A product without stock gets valuation 99 when its type is picked in the editor. The stored
    // 4 must survive opening, which shows that the 99 is not applied when a record is loaded.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET ITipo = 1, MetodoValuacion = 4 WHERE Sys_PK = 6")));
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [](QDialog& d) {
        EXPECT_EQ(chosen(d, QStringLiteral("ctrlMetodoValuacion")), 4);
        EXPECT_FALSE(enabled(d, "ctrlMinimo"));
        EXPECT_FALSE(enabled(d, "ctrlDiasEntrega"));
        EXPECT_TRUE(enabled(d, "ctrlPRO"));
        // Its stock limits per warehouse open for the stored product.
        showTab(d, QStringLiteral("Existencias"));
        tap(d, QStringLiteral("btnMaxMin"));
        cancel(d);
        return d.result();
    });
    // Queued after the editor's own handler because this dialog opens second, from inside it, when
    // btnMaxMin is tapped.
    dialogs.expectDialog(QStringLiteral("dlgMaxMinAlmacen"), [](QDialog& d) {
        auto* product = d.findChild<QLabel*>(QStringLiteral("lblProducto"));
        EXPECT_TRUE(product && product->text() == QStringLiteral("Cilantro"));
        EXPECT_NE(d.findChild<QLineEdit*>(QStringLiteral("txtMinimo_1")), nullptr);
        d.reject();
        return d.result();
    });
    EXPECT_NE(cat->dlgMateriaPrima_BySysPK(6), QVariant(true));
}

// ---------------------------------------------------------- cost analysis

QTableView* gridOf(QDialog& d, const char* name)
{
    // The panel is a composite control, so the name finds the outer widget and the table is
    // searched inside it. A missing panel, or one without a table, gives null.
    QWidget* control = widget(d, QLatin1String(name));
    return control ? control->findChild<QTableView*>() : nullptr;
}

double number(QDialog& d, const char* name)
{
    auto* field = d.findChild<widgets::NumberField*>(QLatin1String(name));
    // Returns -1 for a missing field, which no test here expects as a cost. The costs compared are
    // whole numbers or halves, which a double holds exactly, so a plain equality check is enough.
    EXPECT_NE(field, nullptr) << name;
    return field ? field->Value() : -1;
}

TEST_F(ProductFieldRulesDbTest, ANewRecipesCostAnalysisAddsItsPartsAndItsLastCostFollowsTheTotal)
{
    // MP-POLLO is product 3. Its last cost of 10 times a quantity of 2 gives 20 for materials;
    // with 5 for labour and 3 indirect the total is 28.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = 10 WHERE Sys_PK = 3")));
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        showTab(d, QStringLiteral("Receta"));
        QTableView* fixed = gridOf(d, "CtrRecetaConstante");
        EXPECT_NE(fixed, nullptr);
        // ASSERT cannot be used in a handler that returns a value, so a missing grid ends it early
        // by hand.
        if (!fixed)
            return d.result();
        GridHand grid(fixed);
        grid.type(0, QStringLiteral("Codigo"), QStringLiteral("MP-POLLO"));
        grid.type(0, QStringLiteral("Cantidad"), QStringLiteral("2"));
        grid.settle();
        type(d, QStringLiteral("eNAnManoObra"), QStringLiteral("5"));
        type(d, QStringLiteral("eNAnCostoIndirecto"), QStringLiteral("3"));
        EXPECT_EQ(number(d, "eNumCostoMateriaPrima"), 20);
        EXPECT_EQ(number(d, "eNumCostoPromedioMatPrima"), 0);
        EXPECT_EQ(number(d, "eNAnMateriasPrimas"), 20);
        EXPECT_EQ(number(d, "eNAnCostoTotal"), 28);
        // While the recipe is new, its last cost takes over the total and follows it when it
        // changes.
        EXPECT_EQ(number(d, "ctrlCostoUltimo"), 28);
        // A labour cost below 0 becomes 0 and the total leaves it out.
        type(d, QStringLiteral("eNAnManoObra"), QStringLiteral("-4"));
        EXPECT_EQ(shown(d, QStringLiteral("eNAnManoObra")), QStringLiteral("0"));
        // 20 for materials, 0 for labour and 3 indirect make 23.
        EXPECT_EQ(number(d, "eNAnCostoTotal"), 23);
        EXPECT_EQ(number(d, "ctrlCostoUltimo"), 23);
        return d.result();
    });
    EXPECT_FALSE(cat->dlgReceta());
}

TEST_F(ProductFieldRulesDbTest, AStoredRecipeAddsItsVariablePartToTheFixedOneAndKeepsItsLastCost)
{
    // The combination plate (14) has a variable part only: its two groups
    // cost 3 and 4.5 as stored with it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE IVariable SET CDirectoProm = 3 WHERE FK_Producto_IVariables = 14 "
                                             "AND Grupo = 2")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE IVariable SET CDirectoProm = 4.5 WHERE FK_Producto_IVariables = 14 "
                                             "AND Grupo = 3")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = 10 WHERE Sys_PK = 3")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = 99, CManoObra = 2, CIndirecto = 1 "
                                             "WHERE Sys_PK = 14")));
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [](QDialog& d) {
        // The 3 and 4.5 of the two groups make 7.5, and labour 2 and indirect 1 bring the total to
        // 10.5.
        EXPECT_EQ(number(d, "eNumCostoPromedioMatPrima"), 7.5);
        EXPECT_EQ(number(d, "eNumCostoMateriaPrima"), 0);
        EXPECT_EQ(number(d, "eNAnMateriasPrimas"), 7.5);
        EXPECT_EQ(number(d, "eNAnCostoTotal"), 10.5);
        showTab(d, QStringLiteral("Receta"));
        QTableView* fixed = gridOf(d, "CtrRecetaConstante");
        EXPECT_NE(fixed, nullptr);
        if (!fixed)
            return d.result();
        GridHand grid(fixed);
        grid.type(0, QStringLiteral("Codigo"), QStringLiteral("MP-POLLO"));
        grid.type(0, QStringLiteral("Cantidad"), QStringLiteral("2"));
        grid.settle();
        EXPECT_EQ(number(d, "eNumCostoMateriaPrima"), 20);
        // The fixed part adds 2 times 10 to the 7.5 of the variable part, making 27.5, and labour
        // and indirect cost make it 30.5. The last cost of a stored recipe does not follow and
        // stays at 99.
        EXPECT_EQ(number(d, "eNAnMateriasPrimas"), 27.5);
        EXPECT_EQ(number(d, "eNAnCostoTotal"), 30.5);
        EXPECT_EQ(number(d, "ctrlCostoUltimo"), 99);
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    EXPECT_EQ(cat->dlgReceta_BySysPK(14), QVariant(true));
    // CDirecto holds the materials alone, 27.5, without labour and indirect cost.
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = 14 AND CDirecto = 27.5 AND CostoUltimo = 99")), 1);
}

// ------------------------------------------------------- the panels' buttons

bool offers(QDialog& d, const char* grid, const char* column, const QString& entry)
{
    // Only the choices of the first row are read. An entry matches when it contains the text, so
    // entries that show more than the description are found as well.
    GridHand hand(gridOf(d, grid));
    const QStringList listed = hand.offered(0, QLatin1String(column));
    for (const QString& text : listed)
        if (text.contains(entry))
            return true;
    return false;
}

// Writes the row by SQL without an editor, so it stands for a product that the open dialog did not
// make itself. Class 1 makes it a raw material, and a unit B equal to the standard one with factor
// 1 satisfies the unit rules.
void insertRawMaterial(db::Connection& cnn, const char* code, const char* description)
{
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO Producto (Codigo, Descripcion, IClase, ITipo, ILinea, IDivisa, "
                                           "Impuestos, Unidad, UnidadB, FactorB, MetodoValuacion, Visible) "
                                           "VALUES (?, ?, 1, 2, 1, 1, 3, 'kg', 'kg', 1, 1, 0)"),
                            {QLatin1String(code), QString::fromUtf8(description)}));
}

TEST_F(ProductFieldRulesDbTest, ARawMaterialOrArticleAddedFromTheFixedPanelIsOfferedAtOnceAndPickedAsAnIngredient)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        showTab(d, QStringLiteral("Receta"));
        EXPECT_FALSE(offers(d, "CtrRecetaConstante", "Descripcion", QStringLiteral("Chile guajillo")));
        // Cancelled, nothing is made and the grid's rows stay as they were.
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [](QDialog& raw) { return cancel(raw); });
        tap(d, QStringLiteral("btnAddMateriaPrima"));
        EXPECT_TRUE(d.isVisible());
        // Stored by another workstation meanwhile, it is listed as well.
        insertRawMaterial(cnn(), "MP-EPAZ", "Epazote");
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [&](QDialog& raw) {
            fillNewRawMaterial(raw, QStringLiteral("MP-CHILE"), QStringLiteral("Chile guajillo"));
            messages.expectMessage(Answer::No, kAddRawMaterial);
            tap(raw, QStringLiteral("cmdAceptar"));
            return raw.result();
        });
        tap(d, QStringLiteral("btnAddMateriaPrima"));
        EXPECT_TRUE(offers(d, "CtrRecetaConstante", "Descripcion", QStringLiteral("Chile guajillo")));
        // Epazote did not come from the dialog just accepted, so seeing it shows that the grid's
        // list is read from the database again and not just extended with the new product.
        EXPECT_TRUE(offers(d, "CtrRecetaConstante", "Descripcion", QStringLiteral("Epazote")));
        // Picked from the list it is an ingredient like any other.
        GridHand grid(gridOf(d, "CtrRecetaConstante"));
        grid.pick(0, QStringLiteral("Descripcion"), QStringLiteral("Chile guajillo"));
        grid.settle();
        // Only the description was picked; the grid fills in the matching code.
        EXPECT_EQ(grid.text(0, QStringLiteral("Codigo")), QStringLiteral("MP-CHILE"));
        // An article or service made in the catalogue's own editor, likewise.
        dialogs.expectDialog(QStringLiteral("dlgProducto"), [](QDialog& article) {
            // What the tills need to sell it: a line, a tax and a unit.
            article.findChild<widgets::eFKField*>(QStringLiteral("txtILinea"))->setValue(3);
            // Reference fields take a key through setValue(), since fill() types only into plain
            // text boxes.
            article.findChild<widgets::eFKField*>(QStringLiteral("txtImpuestos"))->setValue(1);
            // fill() returns a handler, which is called at once on the open article to type the
            // texts and press OK.
            return fill({{"Codigo", "EMP-1"}, {"Descripcion", "Empaque para llevar"}, {"Unidad", "pza"}})(article);
        });
        tap(d, QStringLiteral("btnAddArticulo"));
        EXPECT_TRUE(offers(d, "CtrRecetaConstante", "Descripcion", QStringLiteral("Empaque para llevar")));
        return cancel(d);
    });
    EXPECT_FALSE(cat->dlgReceta());
    // The recipe was cancelled, but the products made from its panel are stored. The chile has
    // class 1 and the article class 4.
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'MP-CHILE' AND IClase = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = 'EMP-1' AND IClase = 4")), 1);
}

TEST_F(ProductFieldRulesDbTest, AGroupEditorCancelledStillListsTheGroupsAndASubRecipeFromEitherPanelIsOffered)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& d) {
        showTab(d, QStringLiteral("Receta variable"));
        // The group is inserted by SQL while the recipe editor is open. The group editor is then
        // cancelled, so Salsas has to be offered although that dialog made nothing new.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GrupoProductos (Nombre) VALUES ('Salsas')")));
        dialogs.expectDialog(QStringLiteral("dlgGrupoProductos"), fill({{"Nombre", "Bebidas"}}, "cmdCancelar"));
        tap(d, QStringLiteral("btnAgregarGrupo"));
        EXPECT_TRUE(offers(d, "CtrRecetaVariable", "Grupo", QStringLiteral("Salsas")));
        EXPECT_FALSE(offers(d, "CtrRecetaVariable", "Grupo", QStringLiteral("Bebidas")));

        // A sub-recipe from either panel: the fixed grid lists it.
        const struct { const char* button; const char* code; const char* description; const char* tab; } cases[] = {
            {"btnAddSubreceta", "SUB-1", "Salsa martajada", "Receta"},
            {"btnAgrRecEnVariable", "SUB-2", "Frijoles charros", "Receta variable"}};
        // The second button is on the variable panel, yet its sub-recipe is looked for in the
        // fixed grid, so the tab is changed to "Receta" after each tap.
        for (const auto& c : cases) {
            // The sub-recipe is made in a second recipe editor on top of the first, under the same
            // name dlgReceta. This handler is queued while the outer one runs, and it has to reach
            // its controls through sub, since d is the recipe underneath.
            dialogs.expectDialog(QStringLiteral("dlgReceta"), [&](QDialog& sub) {
                type(sub, QStringLiteral("ctrlCodigo"), QLatin1String(c.code) + QStringLiteral("R"));
                type(sub, QStringLiteral("ctrlDescripcion"), QString::fromUtf8(c.description) + QStringLiteral(" (receta)"));
                pick(sub, QStringLiteral("ctrlILinea"), 2);
                pick(sub, QStringLiteral("ctrlImpuestos"), 1);
                showTab(sub, QStringLiteral("Costos y precios"));
                type(sub, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("4"));
                type(sub, QStringLiteral("txtPrecio1"), QStringLiteral("9"));
                showTab(sub, QStringLiteral("General"));
                tapLine(sub, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
                // Without No the sub-editor would stay open for another recipe, and the outer
                // handler could not go on.
                messages.expectMessage(Answer::No, kAddRecipe);
                tap(sub, QStringLiteral("cmdAceptar"));
                return sub.result();
            });
            showTab(d, QLatin1String(c.tab));
            tap(d, QLatin1String(c.button));
            showTab(d, QStringLiteral("Receta"));
            EXPECT_TRUE(offers(d, "CtrRecetaConstante", "Descripcion", QString::fromUtf8(c.description) + QStringLiteral(" (receta)")))
                << c.button;
        }
        return cancel(d);
    });
    EXPECT_FALSE(cat->dlgReceta());
    // Both sub-recipes stay stored as class 2 although the outer recipe was cancelled.
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo IN ('SUB-1R', 'SUB-2R') AND IClase = 2")), 2);
}

} // namespace
