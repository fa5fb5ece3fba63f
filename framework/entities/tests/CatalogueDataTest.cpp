/*
 * Checks how recipe collections, product finders, recordsets and the sources of reference fields
 * behave against the sample restaurant's database. The recipe tests load a Producto, change its
 * Elementos() in memory, call Update() and then count IEnsamble rows by SQL, so that what the
 * object holds and what the table holds are judged apart. Rows are named by fixed keys (products
 * 11, 12, 13, 19 and 20), so a change to the sample data can break a test whose code is still
 * right.
 */
#include "framework/db/RecordsetObject.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Adds to the shared database fixture a count that goes to the table itself, not through a loaded
// product.
class CatalogueDataDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // Before Update() this may differ from Elementos()->Count(): the collection changes at once,
    // the table when the product is stored.
    qint64 ingredientsOf(qint64 recipe)
    {
        return count(QStringLiteral("IEnsamble"), QStringLiteral("FK_Producto_Elementos = ?"), {recipe});
    }
};

// Adds a line in memory; the row is written when the recipe is stored. The ASSERT needs a void
// function and leaves just this helper, so after a failure here the calling test still runs on.
void addIngredient(entities::Producto& recipe, qint64 product, double quantity)
{
    auto* line = qobject_cast<entities::Entity*>(recipe.Elementos()->NewElement());
    ASSERT_NE(line, nullptr);
    line->setReferenceKey(QStringLiteral("Elemento"), product);
    line->set(QStringLiteral("Cantidad"), quantity);
}

TEST_F(CatalogueDataDbTest, AnEmptiedCollectionReplacesItsRowsOnlyWhenStored)
{
    // More than two rows are needed at the start, or the count of 2 after the store would not
    // prove that the old ones went.
    const qint64 before = ingredientsOf(11);
    ASSERT_GT(before, 2);
    entities::Producto tacos;
    ASSERT_TRUE(tacos.LoadFromADOConnection(11, QString(), &cnn(), 3));
    ASSERT_EQ(tacos.Elementos()->Count(), before);
    ASSERT_TRUE(tacos.Elementos()->DeleteAll());
    EXPECT_EQ(tacos.Elementos()->Count(), 0);
    addIngredient(tacos, 1, 2);
    addIngredient(tacos, 5, 0.25);
    // Emptying the collection and adding two lines has touched memory alone; the table still has
    // its old rows.
    EXPECT_EQ(ingredientsOf(11), before);

    ASSERT_TRUE(tacos.Update()) << tacos.lastErrDescrip.toStdString();
    EXPECT_EQ(ingredientsOf(11), 2);
    // The count above does not say which rows are left, so this one looks at their contents. 0.25
    // has an exact binary form, which makes the SQL equality dependable.
    EXPECT_EQ(count(QStringLiteral("IEnsamble"),
                    QStringLiteral("FK_Producto_Elementos = 11 AND ((Elemento = 1 AND Cantidad = 2) OR "
                                   "(Elemento = 5 AND Cantidad = 0.25))")),
              2);
    // Stored again, it keeps its two rows.
    ASSERT_TRUE(tacos.Update());
    // A replacement still pending after the first store would show here as lost or doubled rows.
    EXPECT_EQ(ingredientsOf(11), 2);
}

// A list rebuilt from a screen keeps the stored members it still shows:
// given what they hold, they stay unchanged and keep their rows; a changed
// one is updated in place, the members not given back are deleted, a new
// one is inserted.
TEST_F(CatalogueDataDbTest, ARebuiltCollectionKeepsItsShownMembersAndRewritesOnlyWhatChanged)
{
    entities::Producto tacos;
    ASSERT_TRUE(tacos.LoadFromADOConnection(11, QString(), &cnn(), 3));
    entities::Coleccion* lines = tacos.Elementos();
    // Three at least: one to keep, one to change and one to leave out.
    ASSERT_GE(lines->Count(), 3);
    // The members leave the collection but stay alive, and the test must now either give them back
    // or delete them.
    QList<datacore::DataObject*> stored = lines->TakeElements();
    EXPECT_EQ(lines->Count(), 0);
    // Makes the next Update() treat the members given back as the whole list, so that stored rows
    // without a member are removed.
    lines->ReplaceStoredOnUpdate();
    // takeFirst() also removes the member from `stored`, so the qDeleteAll below frees just those
    // not given back to the collection.
    auto* same = qobject_cast<entities::Entity*>(stored.takeFirst());
    auto* changed = qobject_cast<entities::Entity*>(stored.takeFirst());
    const qint64 sameKey = same->keyValue();
    const qint64 changedKey = changed->keyValue();
    lines->Add(same);
    lines->Add(changed);
    // Both start clean, so that the isDirty checks below measure the IfChanged setters and nothing
    // done earlier.
    same->isDirty = false;
    changed->isDirty = false;
    // What the screen shows for the first: every value as read, as numbers
    // and flags of whatever type the screen holds them in.
    same->setIfChanged(QStringLiteral("Cantidad"), same->real(QStringLiteral("Cantidad")));
    same->setIfChanged(QStringLiteral("Omitible"), same->flag(QStringLiteral("Omitible")));
    same->setIfChanged(QStringLiteral("CantPoco"), same->real(QStringLiteral("CantPoco")));
    same->setReferenceKeyIfChanged(QStringLiteral("Elemento"), same->referenceKey(QStringLiteral("Elemento")));
    same->setReferenceKeyIfChanged(QStringLiteral("Reemplazo"), same->referenceKey(QStringLiteral("Reemplazo")));
    EXPECT_FALSE(same->isDirty);
    // Another quantity than the stored one must mark the member as changed, where the equal values
    // above did not.
    changed->setIfChanged(QStringLiteral("Cantidad"), 9.5);
    EXPECT_TRUE(changed->isDirty);
    // The left-out members are gone before the store, so their rows must be deleted without help
    // from these objects.
    qDeleteAll(stored);
    addIngredient(tacos, 5, 0.75);

    ASSERT_TRUE(tacos.Update()) << tacos.lastErrDescrip.toStdString();
    // The three are the unchanged row, the changed one and the new one for product 5.
    EXPECT_EQ(ingredientsOf(11), 3);
    // Finding the old key proves the row was kept; one deleted and inserted again would have a new
    // key.
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("Sys_PK = ? AND FK_Producto_Elementos = 11"), {sameKey}), 1);
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("Sys_PK = ? AND Cantidad = 9.5"), {changedKey}), 1);
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("FK_Producto_Elementos = 11 AND Elemento = 5 AND "
                                                                "Cantidad = 0.75")),
              1);
    // Stored again unchanged, nothing moves.
    ASSERT_TRUE(tacos.Update());
    EXPECT_EQ(ingredientsOf(11), 3);
}

// The first new line is valid and the second is not, so the store fails with good changes beside
// the bad one. The old recipe must survive whole.
TEST_F(CatalogueDataDbTest, AStoreThatFailsKeepsTheOldRows)
{
    const qint64 before = ingredientsOf(12);
    entities::Producto enchiladas;
    ASSERT_TRUE(enchiladas.LoadFromADOConnection(12, QString(), &cnn(), 3));
    ASSERT_TRUE(enchiladas.Elementos()->DeleteAll());
    addIngredient(enchiladas, 1, 3);
    addIngredient(enchiladas, 99999, 1); // no such product
    EXPECT_FALSE(enchiladas.Update());
    // A failed Update() must not leave the emptied recipe or a half-written one behind.
    EXPECT_EQ(ingredientsOf(12), before);
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("Elemento = 99999")), 0);
}

// With no line added after DeleteAll(), there is no new member to store; the emptying by itself
// must count as a change.
TEST_F(CatalogueDataDbTest, AnEmptiedCollectionStoredAloneRemovesItsRows)
{
    entities::Producto quesadilla;
    ASSERT_TRUE(quesadilla.LoadFromADOConnection(13, QString(), &cnn(), 3));
    ASSERT_TRUE(quesadilla.Elementos()->DeleteAll());
    ASSERT_TRUE(quesadilla.Update());
    EXPECT_EQ(ingredientsOf(13), 0);
    EXPECT_EQ(count(QStringLiteral("Producto"), QStringLiteral("Sys_PK = 13")), 1);
}

TEST_F(CatalogueDataDbTest, ACollectionLoadsTheRowsAskedForInTheOrderAskedFor)
{
    entities::Producto tacos;
    // Level 1 here, since the test loads the collection itself with its own filter and order.
    ASSERT_TRUE(tacos.LoadFromADOConnection(11, QString(), &cnn(), 1));
    entities::Coleccion* lines = tacos.Elementos();
    ASSERT_TRUE(lines->load(QStringLiteral("Elemento <> 1"), QStringLiteral("Elemento DESC")));
    // The filter narrows the parent's own rows: one less than the recipe of product 11, which uses
    // ingredient 1 once.
    ASSERT_EQ(lines->Count(), ingredientsOf(11) - 1);
    // Starts above the sample's keys (1 << 30 is 1073741824), so the first comparison passes;
    // after that each key must be strictly lower than the one before.
    qint64 previous = 1 << 30;
    for (datacore::DataObject* member : lines->Elements()) {
        const qint64 element = qobject_cast<entities::Entity*>(member)->referenceKey(QStringLiteral("Elemento"));
        EXPECT_NE(element, 1);
        EXPECT_LT(element, previous);
        previous = element;
    }
    EXPECT_EQ(lines->ForeignKey(), QStringLiteral("FK_Producto_Elementos"));
    EXPECT_EQ(lines->Parent(), &tacos);
}

TEST_F(CatalogueDataDbTest, AnEmptyBarcodeOrCodeNamesNoProduct)
{
    // Product 19 really has empty bar codes, so a plain comparison with an empty text would find
    // it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar1 = '', CodBar2 = '' WHERE Sys_PK = 19")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar1 = '7501055' WHERE Sys_PK = 20")));
    entities::Producto p;
    EXPECT_FALSE(p.LoadFromADOCByCodBar1(QString(), &cnn()));
    EXPECT_FALSE(p.LoadFromADOCByCodBar2(QStringLiteral("  "), &cnn()));
    EXPECT_FALSE(p.LoadFromADOCByCodigo(QString(), &cnn()));
    // The three failed finders leave the object without a key, and the same object can then load
    // product 20.
    EXPECT_EQ(p.keyValue(), 0);
    ASSERT_TRUE(p.LoadFromADOCByCodBar1(QStringLiteral("7501055"), &cnn()));
    EXPECT_EQ(p.keyValue(), 20);
}

TEST_F(CatalogueDataDbTest, ARecordsetAsksAgainAndCopiesItself)
{
    entities::Datakernel root;
    root.setADOCnn(&cnn());
    std::unique_ptr<db::RecordsetObject> lines(root.CreateRecordset());
    lines->setSource(QStringLiteral("SELECT Sys_PK, Codigo FROM Linea ORDER BY Sys_PK"));
    ASSERT_TRUE(root.OpenRecordset(lines.get()));
    EXPECT_EQ(lines->State(), 1);
    EXPECT_EQ(lines->RecordCount(), 4);
    lines->MoveNext();
    // The copy starts at the first row although the original stands on the second, and moving one
    // does not move the other.
    std::unique_ptr<db::RecordsetObject> copy(lines->Clone());
    EXPECT_EQ(copy->RecordCount(), 4);
    EXPECT_EQ(copy->field(QStringLiteral("Sys_PK")).asLong(), 1);
    copy->MoveLast();
    EXPECT_EQ(lines->field(QStringLiteral("Sys_PK")).asLong(), 2);

    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Linea (Codigo, Descripcion, Clase) VALUES ('NUE', 'Nueva', 4)")));
    // The new row is unseen until Requery(), which also goes back to the first row; the copy keeps
    // its four.
    EXPECT_EQ(lines->RecordCount(), 4);
    ASSERT_TRUE(lines->Requery());
    EXPECT_EQ(lines->RecordCount(), 5);
    EXPECT_EQ(lines->field(QStringLiteral("Sys_PK")).asLong(), 1);
    EXPECT_EQ(copy->RecordCount(), 4);
}

TEST_F(CatalogueDataDbTest, TheRowSourcesOfTheReferenceFieldsAndTheValuationMethods)
{
    // Gives these three tables a row that the checks below can expect first.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Marca (Codigo, Descripcion) VALUES ('M1', 'La Costeña')")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Departamento (Codigo, Descripcion) VALUES ('D1', 'Abarrotes')")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proveedor (Codigo, Nombre) VALUES ('P1', 'Lácteos del Bajío')")));
    entities::Datakernel root;
    root.setADOCnn(&cnn());
    const struct
    {
        std::unique_ptr<db::RecordsetObject> rs;
        const char* column;
        const char* first;
    } sources[] = {
        {std::unique_ptr<db::RecordsetObject>(root.V_Divisas()), "Descripcion", "Peso mexicano"},
        {std::unique_ptr<db::RecordsetObject>(root.V_Marcas()), "Descripcion", "La Costeña"},
        {std::unique_ptr<db::RecordsetObject>(root.V_Departamentos()), "Descripcion", "Abarrotes"},
        {std::unique_ptr<db::RecordsetObject>(root.V_CfgImpuestos()), "Nombre", "IVA"},
        {std::unique_ptr<db::RecordsetObject>(root.V_Proveedores()), "Nombre", "Lácteos del Bajío"},
        {std::unique_ptr<db::RecordsetObject>(root.V_Agentes()), "Codigo", "M01"},
    };
    for (const auto& s : sources) {
        ASSERT_NE(s.rs, nullptr) << s.first;
        // The rows are read without a move, so each source must open on its first row. The
        // expected texts have accents and are decoded as UTF-8; the column names are plain ASCII.
        EXPECT_EQ(s.rs->field(QLatin1String(s.column)).asString(), QString::fromUtf8(s.first));
        EXPECT_GT(s.rs->field(QStringLiteral("Sys_PK")).asLong(), 0);
    }
    const QList<datacore::ItemConst> methods = entities::Datakernel::ctcMetodosValuacionArray();
    EXPECT_TRUE(std::any_of(methods.begin(), methods.end(), [](const datacore::ItemConst& m) { return m.ID == 99; }));
}

} // namespace
