/*
 * Drives the catalogue object's record editors, deletions and settings against the restaurant test
 * database, with scripted dialogs and messages standing in for the person at the screen. A test
 * queues each dialog or message it expects before making the call that opens it, then compares the
 * returned value with the rows left in the database. The tests share a fixture whose data kernel
 * carries the test connection and whose catalogue object reaches the database through that kernel.
 */
#include "framework/catalogkit/Catalogkit.h"

#include "framework/core/CallByName.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/settings/AppVars.h"
#include "framework/widgets/FKField.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString kAsk = QStringLiteral("¿Seguro desea eliminar este elemento?");
const QString kInUse = QStringLiteral("No se puede eliminar el registro porque está en uso.");

// Types into the editor's boxes by column and presses a button.
ScriptedDialogs::Handler fill(QList<QPair<QString, QString>> values, const char* button = "cmdAceptar")
{
    // The values are captured by copy because the handler runs later, when the dialog opens and
    // fill() has long returned. The button name is captured as a bare pointer, so it must be a
    // string literal or something else that lives as long.
    return [values, button](QDialog& d) {
        for (const auto& [column, text] : values) {
            // A box is found by its column's name with a prefix: Codigo is typed into txtCodigo. A
            // missing box fails the test without stopping it, hence the null check that follows.
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txt") + column);
            EXPECT_NE(box, nullptr) << column.toStdString();
            if (box)
                box->setText(text);
        }
        // The click runs the button's slots before it returns, so the result read next is the one
        // the button set. When the editor refuses the values the dialog stays open, and a handler
        // may call fill() on it again.
        QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        return d.result();
    };
}

class CatalogueObjectDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base class only returns from the base's own SetUp, so it has to
        // be looked for here before its connection is used.
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        root.setADOCnn(&cnn());
        kit.Dataobjects = &root;
    }

    // Declared before the catalogue object that points to it, so it is destroyed after it.
    entities::Datakernel root;
    catalogkit::Catalogkit kit;
};

TEST_F(CatalogueObjectDbTest, ANewBrandIsLeftInTheArgument)
{
    ScriptedDialogs dialogs;
    // The blanks around the code are deliberate: the count below looks for 'MC-1', so the editor
    // must have trimmed them.
    dialogs.expectDialog(QStringLiteral("dlgMarca"),
                         fill({{"Codigo", " MC-1 "}, {"Descripcion", "La Costeña"}}));
    // A null argument asks for a new record; the object made for it comes back in the same
    // variable.
    QObject* obj = nullptr;
    ASSERT_TRUE(kit.dlgMarca(obj));
    // The test owns the object that was handed back, and frees it even when a later assertion
    // returns early.
    std::unique_ptr<QObject> made(obj);
    auto* brand = qobject_cast<entities::Marca*>(obj);
    ASSERT_NE(brand, nullptr);
    EXPECT_GT(brand->keyValue(), 0);
    EXPECT_EQ(count(QStringLiteral("Marca"), QStringLiteral("Sys_PK = ? AND Codigo = 'MC-1' AND Descripcion = ?"),
                    {brand->keyValue(), QStringLiteral("La Costeña")}),
              1);
}

TEST_F(CatalogueObjectDbTest, ACodeTakenWithoutRegardToCaseOrBlanksIsRefusedAndABlankOne)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Linea (Codigo, Descripcion, Clase) VALUES ('L01', 'Postres', 4)")));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    // All three presses happen within one opening of the dialog. The first two must be refused and
    // leave it visible. The second fill() types only the code, so "Pasteles" is still in its box
    // and the refusal can only come from the code.
    dialogs.expectDialog(QStringLiteral("dlgLinea"), [](QDialog& d) {
        fill({{"Codigo", "   "}, {"Descripcion", "Pasteles"}})(d);
        EXPECT_TRUE(d.isVisible());
        fill({{"Codigo", " l01 "}})(d);
        EXPECT_TRUE(d.isVisible());
        return fill({}, "cmdCancelar")(d);
    });
    // Queued in the order of the presses: the blank code first, then " l01 ", which equals the
    // stored 'L01' once trimmed and compared without case.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique el código."));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Ya existe un registro con el código indicado."));
    const QVariant key = kit.dlgLinea_BySysPK();
    EXPECT_LE(key.toLongLong(), 0);
    EXPECT_EQ(count(QStringLiteral("Linea"), QStringLiteral("Descripcion = 'Pasteles'")), 0);
}

TEST_F(CatalogueObjectDbTest, AProductionCentreByKeyGivesItsNewKeyOrNothingWhenCancelled)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgCProduccion"), fill({{"Codigo", "POS"}, {"Descripcion", "Postres"}}));
    // The method is named in lower case, so the lookup by name must ignore case. If the call
    // fails, value_or gives an invalid variant and the checks below report it.
    const QVariant key = core::callByName(&kit, QStringLiteral("dlgcproduccion_bysyspk"), {}).value_or(QVariant());
    // The type is checked apart from the value because toLongLong() would also convert a text or a
    // smaller integer.
    EXPECT_EQ(key.metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(key.toLongLong(), scalar(QStringLiteral("SELECT Sys_PK FROM CProduccion WHERE Codigo = 'POS'")).toLongLong());
    dialogs.expectDialog(QStringLiteral("dlgCProduccion"), fill({{"Codigo", "OTRO"}}, "cmdCancelar"));
    EXPECT_LE(kit.dlgCProduccion_BySysPK().toLongLong(), 0);
    EXPECT_EQ(count(QStringLiteral("CProduccion"), QStringLiteral("Codigo = 'OTRO'")), 0);
}

// A consumption centre is disabled, and enabled again, in its editor; the
// point-of-sale programs offer only the enabled ones.
TEST_F(CatalogueObjectDbTest, AConsumptionCentreIsDisabledAndEnabledInItsEditor)
{
    entities::CConsumo centre;
    ASSERT_TRUE(centre.LoadFromADOConnection(1, QString(), &cnn(), 1));
    // Both passes edit the same object. The first finds the box unticked, clicks it and stores 1;
    // the second must find it ticked, because of what the first saved, and stores 0.
    const struct
    {
        bool shownTicked;
        qint64 stored;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgCConsumo"), [&](QDialog& d) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("txtuf_inhabilitado"));
            EXPECT_NE(box, nullptr);
            if (box) {
                EXPECT_EQ(box->isChecked(), c.shownTicked);
                // Clicks near the left edge, on the tick mark itself. The default point is the
                // widget's centre, which in a wide box can lie beyond the part that reacts.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            }
            return fill({})(d);
        });
        // A record passed in is edited in place, where a null pointer would ask for a new one.
        QObject* obj = &centre;
        ASSERT_TRUE(kit.dlgCConsumo(obj));
        EXPECT_EQ(scalar(QStringLiteral("SELECT uf_inhabilitado FROM CConsumo WHERE Sys_PK = 1")).toLongLong(), c.stored);
    }
}

TEST_F(CatalogueObjectDbTest, AnEditorByKeyRefusesARecordOfAnotherClass)
{
    ScriptedDialogs dialogs; // nothing opens
    EXPECT_EQ(kit.dlgLinea_BySysPK(1), QVariant(false)); // line 1 holds raw materials
    EXPECT_EQ(kit.dlgProducto_BySysPK(11), QVariant(false)); // a recipe
    // A key that no record has is answered like one of the wrong class: false, and no dialog.
    EXPECT_EQ(kit.dlgMarca_BySysPK(9999), QVariant(false));
    // Only the description is typed, so the other boxes keep what was loaded. Saving an existing
    // record answers true, where a new one answers its key.
    dialogs.expectDialog(QStringLiteral("dlgLinea"), fill({{"Descripcion", "Bebidas frías"}}));
    EXPECT_EQ(kit.dlgLinea_BySysPK(3), QVariant(true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Linea WHERE Sys_PK = 3")).toString(),
              QStringLiteral("Bebidas frías"));
}

TEST_F(CatalogueObjectDbTest, ARowThatOthersReferToIsNotDeleted)
{
    // Brand 50 is used by product 19 and brand 51 by nothing, so the same call must refuse one and
    // delete the other.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Marca (Sys_PK, Codigo, Descripcion) VALUES (50, 'M50', 'Usada')")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Marca (Sys_PK, Codigo, Descripcion) VALUES (51, 'M51', 'Libre')")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET IMarca = 50 WHERE Sys_PK = 19")));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, kAsk);
    messages.expectMessage(ui::Answer::Ok, kInUse);
    EXPECT_FALSE(kit.DelMarca_BySysPK(50));
    messages.expectMessage(ui::Answer::Yes, kAsk);
    messages.expectMessage(ui::Answer::Ok, kInUse);
    EXPECT_FALSE(kit.DelLinea_BySysPK(3)); // the drinks' line
    messages.expectMessage(ui::Answer::Yes, kAsk);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede eliminar el producto porque está en uso."));
    EXPECT_FALSE(kit.DelProducto_BySysPK(19)); // in stock
    // Answering No gives false with no second message. The row must survive it, since the next
    // call deletes that same brand.
    messages.expectMessage(ui::Answer::No, kAsk);
    EXPECT_FALSE(kit.DelMarca_BySysPK(51));
    messages.expectMessage(ui::Answer::Yes, kAsk);
    EXPECT_TRUE(kit.DelMarca_BySysPK(51));
    // Only brand 50 is left: the refused deletions removed nothing.
    EXPECT_EQ(count(QStringLiteral("Marca")), 1);
    EXPECT_EQ(count(QStringLiteral("Linea"), QStringLiteral("Sys_PK = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = 19")), 1);
    // A group is deleted without asking when told so; one that a variable
    // recipe offers is kept.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (60, 'Postres')")));
    EXPECT_TRUE(kit.DelGrupoProductos_BySysPK(60, false));
    EXPECT_EQ(count(QStringLiteral("GrupoProductos"), QStringLiteral("Sys_PK = 60")), 0);
    // Skipping the question does not skip the check for use: the refusal is still shown, and it is
    // the only message queued.
    messages.expectMessage(ui::Answer::Ok, kInUse);
    EXPECT_FALSE(kit.DelGrupoProductos_BySysPK(3, false));
    EXPECT_EQ(count(QStringLiteral("GrupoProductos"), QStringLiteral("Sys_PK = 3")), 1);
}

TEST_F(CatalogueObjectDbTest, AnArticleIsStoredWithItsLineTaxAndPrice)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgProducto"), [](QDialog& d) {
        // The line and the tax are references to other records, so they are set by key instead of
        // being typed through fill().
        d.findChild<widgets::eFKField*>(QStringLiteral("txtILinea"))->setValue(3);
        d.findChild<widgets::eFKField*>(QStringLiteral("txtImpuestos"))->setValue(1);
        return fill({{"Codigo", "JUGO"}, {"Descripcion", "Jugo de naranja"}, {"Unidad", "vaso"}, {"Precio1", "32.50"}})(d);
    });
    // Key 0 asks for a new record, and the answer is the key it was stored under.
    const qint64 key = kit.dlgProducto_BySysPK(0).toLongLong();
    ASSERT_GT(key, 0);
    // IClase = 4 was not entered anywhere above: the editor has to supply it. The price typed as
    // "32.50" is compared as a number.
    EXPECT_EQ(count(QStringLiteral("Producto"),
                    QStringLiteral("Sys_PK = ? AND IClase = 4 AND ILinea = 3 AND Impuestos = 1 AND Unidad = 'vaso' "
                                   "AND Precio1 = 32.5"),
                    {key}),
              1);
}

TEST_F(CatalogueObjectDbTest, TheCatalogueValuesAreApplicationSettings)
{
    // The settings are written after SetUp has built the catalogue object, so its properties
    // cannot be values fixed at construction.
    settings::AppVars vars;
    vars.SetConnection(&cnn());
    ASSERT_TRUE(vars.Set(QStringLiteral("QJCA002"), 3));
    ASSERT_TRUE(vars.Set(QStringLiteral("CAT_PKCiudad"), 101));
    ASSERT_TRUE(vars.Set(QStringLiteral("CAT_MetodoPorcentaje"), 1));
    EXPECT_EQ(kit.property("DecPreMontos").toInt(), 3);
    EXPECT_EQ(kit.property("FormatoMontos").toString(), QStringLiteral("$ #,#.#"));
    EXPECT_EQ(kit.property("PKCiudadPredeterminada").toLongLong(), 101);
    EXPECT_EQ(kit.property("MetodoPorcentaje").toInt(), 1);
    EXPECT_EQ(kit.property("PKDivisaPredeterminada").toLongLong(), 1); // the sample's peso
    // The list is split at semicolons, and blanks and case are ignored: " Comidas" matches
    // "comidas".
    EXPECT_TRUE(kit.IsInQBNames(QStringLiteral("Bebidas; Comidas"), QStringLiteral("comidas")));
    EXPECT_FALSE(kit.IsInQBNames(QStringLiteral("Bebidas;Comidas"), QStringLiteral("Postres")));
}

} // namespace
