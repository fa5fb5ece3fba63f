#include "framework/core/CallByName.h"
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/tests/TestForms.h"

#include "framework/core/ObjectFactory.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "libs/auditrail/cMain.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using core::callByName;
using menuworks::cTolvenaCat;

namespace {

// Expected only where a deletion asks first; a call that passes false for asking must go through
// without it.
const QString kAsk = QStringLiteral("¿Seguro desea eliminar este elemento?");
const QString kInUse = QStringLiteral("No se puede eliminar el producto porque está en uso.");

// Fills the test editor's boxes and confirms, or cancels.
ScriptedDialogs::Handler fillAndConfirm(const QString& code, const QString& second)
{
    // Code and second text are copied into the handler, because it runs later, when the dialog
    // opens, and the caller's temporaries are gone by then.
    return [code, second](QDialog& d) {
        const QList<QLineEdit*> boxes = d.findChildren<QLineEdit*>();
        EXPECT_EQ(boxes.size(), 2);
        // The check above does not stop the handler, so the boxes are indexed only when there
        // really are two. The first found takes the code and the second the other field.
        if (boxes.size() == 2) {
            boxes[0]->setText(code);
            boxes[1]->setText(second);
        }
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        return d.result();
    };
}

int cancel(QDialog& d)
{
    // The answer has to be queued before the click, since the question is asked while the click is
    // being handled.
    menuworks_test::expectDropAnswered(d);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    return d.result();
}

class CatalogueEntryDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Stored before the entry object gets its data access; the tests that count rows in
        // ut_registro_transaccion run with this setting at True.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                                  {QStringLiteral("gvar_regauditrail"), QStringLiteral("True")}));
        root.setADOCnn(&cnn());
        users.SetConnection(&cnn());
        // The catalogue object has to hold its data access and user manager before SetObjects
        // passes it on.
        catalogue.Dataobjects = &root;
        catalogue.UM = &users;
        menuworks_test::registerTestEditors(forms);
        cat = std::make_unique<cTolvenaCat>(&forms);
        cat->SetObjects(&root, &catalogue);
    }

    // The sample's users have their own name as password. The supervisor prompt is answered with
    // no credentials, so a right the user lacks stays refused and no real dialog waits for input.
    void logIn(const QString& user)
    {
        ASSERT_TRUE(users.Login()->Login(user, user));
        users.setSupervisorPrompt([](const QString&, const QString&) { return std::optional<gatekeep::Credentials>(); });
    }

    // Counts audit rows by kind of record and of event. In these tests entity 48 goes with recipes
    // and 49 with raw materials, event 1 with a new record and 3 with a deletion.
    qint64 logRows(int entity, int event)
    {
        return count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Entidad = ? AND Tipo = ?"),
                     {entity, event});
    }

    // A recipe of its own (no ingredient, no sale), so that deleting it
    // touches nothing of the sample.
    qint64 newProduct(const QString& code, int productClass)
    {
        entities::Producto p;
        p.setADOCnn(&cnn());
        p.AddNew();
        p.set(QStringLiteral("Codigo"), code);
        p.set(QStringLiteral("Descripcion"), QStringLiteral("Prueba ") + code);
        p.set(QStringLiteral("IClase"), productClass);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The error text of the entity is added to the failure.
        EXPECT_TRUE(p.Update()) << p.lastErrDescrip.toStdString();
        return p.keyValue();
    }

    testing_support::TemporaryFolders folders;
    entities::Datakernel root;
    gatekeep::UserManager users;
    menuworks_test::TestCatalogue catalogue;
    core::ObjectFactory forms;
    // Declared last and so destroyed first, while the factory, catalogue, user manager and data
    // access it was given pointers to still exist.
    std::unique_ptr<cTolvenaCat> cat;
};

// The pointer is both input and output: null asks for a new recipe and stays null when that is
// cancelled, while a loaded recipe is edited and the caller's pointer must come back unchanged.
TEST_F(CatalogueEntryDbTest, ARecipeAddedAndCancelledComesBackNullAndAnEditedOneAsPassed)
{
    logIn(QStringLiteral("admin"));
    ScriptedDialogs dialogs;
    QObject* obj = nullptr;
    dialogs.expectDialog(QStringLiteral("dlgPrueba"), cancel);
    EXPECT_FALSE(cat->dlgReceta(obj));
    EXPECT_EQ(obj, nullptr);

    entities::Producto tacos;
    ASSERT_TRUE(tacos.LoadFromADOConnection(11, QString(), &cnn(), 1));
    const QString before = tacos.text(QStringLiteral("Descripcion"));
    obj = &tacos;
    dialogs.expectDialog(QStringLiteral("dlgPrueba"), [](QDialog& d) {
        // The text is changed before cancelling, so the comparison with `before` proves that the
        // edit was dropped; an untouched form would prove nothing.
        d.findChild<QLineEdit*>(QStringLiteral("txtDescripcion"))->setText(QStringLiteral("Cambiado"));
        return cancel(d);
    });
    EXPECT_FALSE(cat->dlgReceta(obj));
    EXPECT_EQ(obj, &tacos);
    // The edit text stays in NotasLog, and nothing is written or logged.
    EXPECT_EQ(cat->NotasLog, QStringLiteral("Se a editado la receta, con clave primaria:11 y código:%1")
                                 .arg(tacos.text(QStringLiteral("Codigo"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = 11")).toString(), before);
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion")), 0);
}

TEST_F(CatalogueEntryDbTest, ASavedNewRecipeIsLoggedAsNewAndCarriesTheEntryClass)
{
    logIn(QStringLiteral("admin"));
    ScriptedDialogs dialogs;
    QObject* obj = nullptr;
    dialogs.expectDialog(QStringLiteral("dlgPrueba"), [](QDialog& d) {
        auto* editor = qobject_cast<menuworks_test::TestEditor*>(&d);
        EXPECT_NE(editor->TolvenaCat, nullptr);
        // fillAndConfirm only builds a handler, so it is called at once on this dialog, after the
        // editor has been checked for its link to the entry object.
        return fillAndConfirm(QStringLiteral("REC-9"), QStringLiteral("Pozole"))(d);
    });
    ASSERT_TRUE(cat->dlgReceta(obj));
    // The new record now belongs to the caller, and this frees it however the test ends.
    std::unique_ptr<QObject> made(obj);
    auto* product = qobject_cast<entities::Producto*>(obj);
    ASSERT_NE(product, nullptr);
    // The test types no class, so IClase = 2 must have come from the call for a recipe.
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Codigo = ? AND IClase = 2 AND Sys_PK = ?"),
                    {QStringLiteral("REC-9"), product->keyValue()}),
              1);
    EXPECT_EQ(cat->NotasLog, QStringLiteral("Se a agregado al catalogo una nueva receta, con los siguientes datos.- "
                                            "Codigo: REC-9 con la descripción: Pozole"));
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Entidad = 48 AND Tipo = 1 AND Clave = ?"),
                    {product->keyValue()}),
              1);
}

// The type of the result carries meaning: a stored waiter gives his key as a 64-bit number, a
// cancelled form the int 0. A caller that tests the type would break if the two were made alike.
TEST_F(CatalogueEntryDbTest, AWaiterByKeyZeroGivesHisNewKeyAsALongAndCancelledTheInteger0)
{
    logIn(QStringLiteral("admin"));
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgPrueba"),
                         fillAndConfirm(QStringLiteral("M-77"), QStringLiteral("Rogelio Pérez")));
    // Called by name, in another case, as the host's browser calls it.
    const std::optional<QVariant> key = callByName(cat.get(), QStringLiteral("dlgAgente_BySysPk"), {0});
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(key->toLongLong(),
              scalar(QStringLiteral("SELECT Sys_PK FROM Agente WHERE Codigo = ?"), {QStringLiteral("M-77")}).toLongLong());

    dialogs.expectDialog(QStringLiteral("dlgPrueba"), cancel);
    const QVariant cancelled = cat->dlgAgente_BySysPK(0);
    EXPECT_EQ(cancelled.metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(cancelled.toInt(), 0);
    // Still one row: the cancelled second form stored nothing.
    EXPECT_EQ(count(QStringLiteral("Agente"), QStringLiteral("Codigo = ?"), {QStringLiteral("M-77")}), 1);
}

// The third kind of result: a key that cannot be opened gives the bool false, not the int 0 of a
// cancelled form. A product of another class is treated the same way, so recipe 11 does not open
// as a raw material.
TEST_F(CatalogueEntryDbTest, AKeyThatLoadsNothingOrAProductOfAnotherClassOpensNothing)
{
    logIn(QStringLiteral("admin"));
    ScriptedDialogs dialogs; // expects no dialog
    const QVariant unknown = cat->dlgAgente_BySysPK(9999);
    EXPECT_EQ(unknown.metaType(), QMetaType::fromType<bool>());
    EXPECT_FALSE(unknown.toBool());
    // Product 1 is a raw material, 19 an article.
    EXPECT_EQ(cat->dlgReceta_BySysPK(1), QVariant(false));
    EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(11), QVariant(false));
    EXPECT_FALSE(cat->DelReceta_BySysPK(19, false));
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK IN (1, 11, 19)")), 3);
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty());
}

// Of the four calls only three delete, so the log must hold two recipe rows and one for the raw
// material; the deletion answered No adds none.
TEST_F(CatalogueEntryDbTest, ARecipeIsDeletedAskingFirstUnlessToldNotToAndEachDeletionIsLogged)
{
    logIn(QStringLiteral("admin"));
    const qint64 asked = newProduct(QStringLiteral("R-A"), 2);
    const qint64 quiet = newProduct(QStringLiteral("R-B"), 2);
    const qint64 raw = newProduct(QStringLiteral("MP-C"), 1);
    ScriptedMessages messages;

    messages.expectMessage(ui::Answer::No, kAsk);
    EXPECT_FALSE(cat->DelReceta_BySysPK(asked));
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = ?"), {asked}), 1);
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().at(0).title, QStringLiteral("Tolvena Velmor"));
    EXPECT_EQ(messages.messagesSeen().at(0).buttons, ui::Buttons::YesNo);
    // The second of the two buttons, No, is the default, so confirming without reading does not
    // delete.
    EXPECT_EQ(messages.messagesSeen().at(0).defaultButton, 2);

    messages.expectMessage(ui::Answer::Yes, kAsk);
    EXPECT_TRUE(cat->DelReceta_BySysPK(asked));
    EXPECT_TRUE(cat->DelReceta_BySysPK(quiet, false));
    // Still the two questions put for the first recipe: the deletion told not to ask showed no
    // message.
    EXPECT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(cat->NotasLog, QStringLiteral("Se eliminó la receta R-B - Prueba R-B."));
    EXPECT_TRUE(cat->DelMateriaPrima_BySysPK(raw, false));
    EXPECT_EQ(cat->NotasLog, QStringLiteral("Se eliminó la materia prima MP-C - Prueba MP-C."));

    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK IN (?, ?, ?)"), {asked, quiet, raw}), 0);
    EXPECT_EQ(logRows(48, 3), 2);
    EXPECT_EQ(logRows(49, 3), 1);
    // The audit row carries the same text as NotasLog had right after that deletion.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM ut_registro_transaccion WHERE Clave = ?"), {quiet}).toString(),
              QStringLiteral("Se eliminó la receta R-B - Prueba R-B."));
    EXPECT_NE(cat->Logger(), nullptr);
}

TEST_F(CatalogueEntryDbTest, AProductInUseIsNotDeleted)
{
    logIn(QStringLiteral("admin"));
    // A recipe used as an ingredient of another, and a raw material that
    // the sample's tacos take.
    const qint64 inner = newProduct(QStringLiteral("R-IN"), 2);
    entities::Producto outer;
    ASSERT_TRUE(outer.LoadFromADOConnection(12, QString(), &cnn(), 3));
    // Makes the new recipe an ingredient of product 12, with quantity 1. The update has to
    // succeed, or the recipe would not be in use and could be deleted.
    auto* line = outer.Elementos()->NewElement();
    line->setFieldbyName(QStringLiteral("Cantidad"), 1.0);
    qobject_cast<entities::Entity*>(line)->setReferenceKey(QStringLiteral("Elemento"), inner);
    ASSERT_TRUE(outer.Update()) << outer.lastErrDescrip.toStdString();

    ScriptedMessages messages;
    // Passing false drops the question, not the refusal, so this message is still expected.
    messages.expectMessage(ui::Answer::Ok, kInUse);
    EXPECT_FALSE(cat->DelReceta_BySysPK(inner, false));
    messages.expectMessage(ui::Answer::Ok, kInUse);
    EXPECT_FALSE(cat->DelMateriaPrima_BySysPK(1, false));
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK IN (1, ?)"), {inner}), 2);
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion")), 0);
}

// Uses a user without the rights. Each member gives the value it would give for a cancelled or
// refused action, false or the int 0, with no dialog and no message. The recipe is stored through
// the entity itself, which takes no part in the check of rights.
TEST_F(CatalogueEntryDbTest, ARefusedRightReturnsQuietly)
{
    logIn(QStringLiteral("mesero"));
    const qint64 recipe = newProduct(QStringLiteral("R-X"), 2);
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    QObject* obj = nullptr;
    EXPECT_FALSE(cat->dlgReceta(obj));
    EXPECT_EQ(cat->dlgAgente_BySysPK(0), QVariant(0));
    EXPECT_FALSE(cat->DelReceta_BySysPK(recipe));
    cat->ConfiguracionEnvioComandas();
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = ?"), {recipe}), 1);
}

TEST_F(CatalogueEntryDbTest, AnAddressByKeyNeedsTheWaiterDeleteRightAndIsDeletedWithoutAsking)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Domicilio (Sys_PK, Direccion) VALUES (900, 'Reforma 1')")));
    logIn(QStringLiteral("cajero"));
    ScriptedMessages messages;
    EXPECT_FALSE(cat->DelDomicilio_BySysPK(900));
    EXPECT_EQ(count(QStringLiteral("Domicilio"), QStringLiteral("Sys_PK = 900")), 1);
    // The cashier is logged out before the administrator logs in, so the second attempt runs with
    // the administrator's rights alone.
    users.LogOut();
    logIn(QStringLiteral("admin"));
    EXPECT_TRUE(cat->DelDomicilio_BySysPK(900));
    EXPECT_EQ(count(QStringLiteral("Domicilio"), QStringLiteral("Sys_PK = 900")), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Adds waiter 900 with an address and a log-in row of his own, so that a deletion can be checked
// over all three tables. The rows go in with the address first, then the waiter who refers to it,
// then the log-in that refers to him.
class WaiterDeletionDbTest : public CatalogueEntryDbTest
{
protected:
    void SetUp() override
    {
        CatalogueEntryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Domicilio (Sys_PK, Direccion) VALUES (900, 'Reforma 1')")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Agente (Sys_PK, Codigo, Nombre, IDomicilio) "
                                                 "VALUES (900, 'M-90', 'Lucía', 900)")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnPWDAgente (FKAgente, Cadena) VALUES (900, 'lucia')")));
        logIn(QStringLiteral("admin"));
    }

    // Adds up the three rows that belong to the waiter: 3 means nothing was deleted and 0 that
    // everything was. A 1 or 2 would mean a deletion that stopped halfway.
    qint64 left()
    {
        return count(QStringLiteral("Agente"), QStringLiteral("Sys_PK = 900"))
               + count(QStringLiteral("Domicilio"), QStringLiteral("Sys_PK = 900"))
               + count(QStringLiteral("tlvnPWDAgente"), QStringLiteral("FKAgente = 900"));
    }
};

TEST_F(WaiterDeletionDbTest, AWaiterGoesWithHisAddressAndHisCredentials)
{
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, kAsk);
    EXPECT_TRUE(cat->DelAgente_BySysPK(900));
    EXPECT_EQ(left(), 0);
    // Unlike recipes and raw materials, a deleted waiter leaves no audit row.
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion")), 0);
}

// The deletion works as a whole or not at all: when the address is held by a customer, the waiter
// and his log-in row must still be there too, so left() stays at 3.
TEST_F(WaiterDeletionDbTest, WhenHisAddressCannotGoTheWaiterStaysWithEverything)
{
    // A customer lives at the same address, so the address may not go.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET Domicilio1 = 900 WHERE Sys_PK = 1")));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("[ThisApp.DelAgente]"));
    EXPECT_FALSE(cat->DelAgente_BySysPK(900, false));
    EXPECT_EQ(left(), 3);
}

TEST_F(CatalogueEntryDbTest, WithoutAUserManagerNothingIsLoggedAndNoLoggerIsMade)
{
    cTolvenaCat fresh(&forms);
    EXPECT_EQ(fresh.ModoIngresoMesero, 0);
    // Cleared before SetObjects, so the new entry object never receives a user manager. The
    // fixture's own cat already has one and could not be used here.
    catalogue.UM = nullptr;
    const qint64 recipe = newProduct(QStringLiteral("R-U"), 2);
    fresh.SetObjects(&root, &catalogue);
    ScriptedMessages messages;
    // Without a user manager no right can be confirmed, so the deletion is refused and the recipe
    // stays.
    EXPECT_FALSE(fresh.DelReceta_BySysPK(recipe, false));
    EXPECT_EQ(fresh.Logger(), nullptr);
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion")), 0);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = ?"), {recipe}), 1);
}

TEST_F(CatalogueEntryDbTest, TheWaiterLogInModeIsTheWorkstationSetting)
{
    // Stored before the entry object is built and given its objects, so it is there whenever they
    // read it; the text "3" must arrive as the number 3.
    settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT205"),
                             QStringLiteral("3"));
    cTolvenaCat fresh(&forms);
    fresh.SetObjects(&root, &catalogue);
    EXPECT_EQ(fresh.ModoIngresoMesero, 3);
    fresh.FingerPrintMethod = QStringLiteral("EnrolarHuella");
    logIn(QStringLiteral("admin"));
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgPrueba"), [](QDialog& d) {
        auto* editor = qobject_cast<menuworks_test::TestEditor*>(&d);
        EXPECT_EQ(editor->ModoIngresoMesero, 3);
        EXPECT_EQ(editor->FingerPMethod, QStringLiteral("EnrolarHuella"));
        // The editor must be loaded exactly once, and the mode and method name must be set on it
        // by the time it is shown.
        EXPECT_EQ(editor->loads, 1);
        return cancel(d);
    });
    EXPECT_FALSE(fresh.dlgAgente());
}

// Checks the results handed back and then the exact calls received. Raw materials pass class 1 and
// recipes class 2, while articles use the form that takes no class: dlgLineaMateriaPrima(0)
// arrives as "0,1", dlgLineReceta(5) as "5,2" and dlgLineArticulo(3) as "3".
TEST_F(CatalogueEntryDbTest, TheLineAndGroupMembersPassOnToTheCatalogueObject)
{
    EXPECT_EQ(cat->dlgLineaMateriaPrima(0).toLongLong(), 77);
    EXPECT_EQ(cat->dlgLineReceta(5).toLongLong(), 5);
    EXPECT_EQ(cat->dlgLineArticulo(3), QVariant(true));
    EXPECT_TRUE(cat->DelLinea_BySysPK(4));
    EXPECT_FALSE(cat->DelLinea_BySysPK(3));
    QObject* group = nullptr;
    EXPECT_TRUE(cat->dlgGrupoProductos(group));
    // The object made by the catalogue must come back through the caller's own pointer.
    EXPECT_EQ(group, catalogue.groupMade);
    EXPECT_EQ(cat->dlgGrupoProductos_BySysPK(2).toLongLong(), 102);
    EXPECT_TRUE(cat->DelGrupoProductos_BySysPK(2, false));
    EXPECT_EQ(catalogue.calls,
              QStringList({"dlgLinea_BySysPK(0,1)", "dlgLinea_BySysPK(5,2)", "dlgLinea_BySysPK(3)",
                           "DelLinea_BySysPK(4)", "DelLinea_BySysPK(3)", "dlgGrupoProductos(null)",
                           "dlgGrupoProductos_BySysPK(2)", "DelGrupoProductos_BySysPK(2,0)"}));
}

TEST_F(CatalogueEntryDbTest, MembersAreReachedByNameWithTheirOutParameters)
{
    logIn(QStringLiteral("admin"));
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgPrueba"),
                         fillAndConfirm(QStringLiteral("MP-77"), QStringLiteral("Epazote")));
    // The list stands in for the reference parameter: it goes in with a null object, and after the
    // call its first entry holds the new record.
    QVariantList args{QVariant::fromValue<QObject*>(nullptr)};
    const std::optional<QVariant> saved = callByName(cat.get(), QStringLiteral("DLGMATERIAPRIMA"), args);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->toBool());
    // Takes ownership of the record from the list, which holds only a plain pointer.
    std::unique_ptr<QObject> made(qvariant_cast<QObject*>(args.at(0)));
    auto* product = qobject_cast<entities::Producto*>(made.get());
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->text(QStringLiteral("Codigo")), QStringLiteral("MP-77"));
    EXPECT_EQ(product->number(QStringLiteral("IClase")), 1);
    // An unknown name gives an empty optional. The call below finds its member, so the optional is
    // filled and only the value inside it is invalid; a caller can tell the two apart.
    EXPECT_FALSE(callByName(cat.get(), QStringLiteral("NoSuchMember"), {}).has_value());
    // No centres dialog is registered in this program: nothing opens.
    EXPECT_FALSE(callByName(cat.get(), QStringLiteral("dlgcproduccioncconsumo"), {})->isValid());
}

} // namespace
