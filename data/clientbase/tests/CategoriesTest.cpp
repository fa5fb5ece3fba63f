/*
 * Tests the person and organisation categories, two classes that have a description and a parent
 * of their own kind. The first group works on objects in memory: defaults, parent links, cycles,
 * creation by class id and access by name. The CategoriesDbTest group writes rows directly with
 * insert(), loads them through the classes and compares keys, load states and connections; it also
 * saves and deletes through the classes and reads the table back with scalar() and count().
 * Several checks depend on their order, because reading a property of a parent can load its row.
 */
#include "data/clientbase/Categories.h"
#include "data/clientbase/Clientbase.h"
#include "framework/core/ObjectFactory.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUuid>

#include <memory>

using clientbase::CategoryEntity;
using clientbase::CtOrganizacion;
using clientbase::CtPersona;

namespace {

// Keeps the order of cTypeInfo(), so comparing the result with a list checks the order of the
// fields as well as their names.
QStringList fieldNames(const datacore::DataObject& e)
{
    QStringList names;
    for (const datacore::clsTypeInfo* f : e.cTypeInfo())
        names << f->ClassField();
    return names;
}

// Runs the same checks for both categories; the table name is also the class name, so it serves
// for the expected class id of the parent and as the failure text.
template <typename Category> void expectNewCategory(const char* table)
{
    Category c;
    EXPECT_EQ(fieldNames(c), QStringList({"Descripcion", "IPadre", "Sys_PK", "Sys_TimeStamp", "Sys_GUID",
                                          "Sys_DTCreated", "Sys_User", "Sys_LastUser", "Sys_Exported",
                                          "Sys_DTExported", "Sys_Info"}))
        << table;
    EXPECT_EQ(c.tbName, QLatin1String(table));
    EXPECT_EQ(c.Descripcion(), "");
    EXPECT_EQ(c.IPadre(), nullptr);
    EXPECT_EQ(c.Sys_PK(), 0);
    // The names are written in another case than the declared ones on purpose: FindField has to
    // ignore case, or the next lines would have no field to read.
    const datacore::clsTypeInfo* descripcion = c.FindField(QStringLiteral("descripcion"));
    EXPECT_EQ(descripcion->Size(), 50);
    EXPECT_TRUE(descripcion->IsRequired());
    const datacore::clsTypeInfo* padre = c.FindField(QStringLiteral("IPADRE"));
    EXPECT_EQ(padre->ClassType(), "Object");
    EXPECT_EQ(padre->ClassID(), QStringLiteral("Clientbase.") + QLatin1String(table));
    EXPECT_FALSE(padre->IsRequired());
    // The default parent is nothing, also after AddNew.
    c.AddNew();
    EXPECT_EQ(c.IPadre(), nullptr);
    EXPECT_EQ(c.CurrentAction(), datacore::AddNew);
}

TEST(CategoriesTest, ANewCategoryHasAnEmptyDescriptionNoParentAndKeyZero)
{
    expectNewCategory<CtPersona>("CtPersona");
    expectNewCategory<CtOrganizacion>("CtOrganizacion");
}

TEST(CategoriesTest, APersonCategoryTakesOnlyAPersonCategoryAsItsParent)
{
    CtPersona persona;
    CtPersona padre;
    CtOrganizacion organizacion;
    // By name, as a script or a form reaches it: the property system refuses
    // the other kind and leaves the parent as it was.
    EXPECT_TRUE(persona.setProperty("IPadre", QVariant::fromValue(&padre)));
    EXPECT_EQ(persona.IPadre(), &padre);
    EXPECT_FALSE(persona.setProperty("IPadre", QVariant::fromValue(&organizacion)));
    EXPECT_EQ(persona.IPadre(), &padre);
    // The refusal is checked in the other direction too, here on a category that had no parent, so
    // it must still have none.
    EXPECT_FALSE(organizacion.setProperty("IPadre", QVariant::fromValue(&persona)));
    EXPECT_EQ(organizacion.IPadre(), nullptr);
}

TEST(CategoriesTest, ACategorySetAsItsOwnGrandparentDisposesWithoutHanging)
{
    // Held objects only: nothing owns the others, so each is the test's.
    CtPersona a, b, c;
    // The spy listens to a alone, so the three assignments below count as one change: only
    // a.setIPadre(&b) alters a field of a.
    QSignalSpy changes(&a, &CtPersona::OnFieldChange);
    a.setIPadre(&b);
    b.setIPadre(&c);
    c.setIPadre(&a);
    EXPECT_EQ(changes.size(), 1);
    // The links form the ring a, b, c, a. One call on a has to clear all three, and it has to stop
    // on coming back to a instead of going round for ever.
    a.Dispose();
    EXPECT_EQ(a.IPadre(), nullptr);
    EXPECT_EQ(b.IPadre(), nullptr);
    EXPECT_EQ(c.IPadre(), nullptr);
    // And one that is its own parent.
    CtOrganizacion self;
    self.setIPadre(&self);
    self.Dispose();
    a.Dispose(); // again: harmless
    EXPECT_EQ(self.Parent(), nullptr);
}

TEST(CategoriesTest, EachCategoryIsCreatedByItsClassIdAndRaisesTheNineEvents)
{
    core::ObjectFactory factory;
    clientbase::registerClasses(factory);
    // The factory hands over a bare pointer, so each object goes straight into a unique_ptr. The
    // second id is in lower case, which the look-up has to accept.
    std::unique_ptr<QObject> p(factory.create(QStringLiteral("Clientbase.CtPersona")));
    std::unique_ptr<QObject> o(factory.create(QStringLiteral("clientbase.ctorganizacion")));
    EXPECT_NE(qobject_cast<CtPersona*>(p.get()), nullptr);
    EXPECT_NE(qobject_cast<CtOrganizacion*>(o.get()), nullptr);
    const QMetaObject* meta = p->metaObject();
    // indexOfSignal gives -1 for an unknown signature, so each text has to match the normalised
    // form, with parameter types and without spaces.
    for (const char* signal : {"OnFieldChange(QString,QVariant,QVariant)", "BeforeUpdate()", "AfterUpdate()",
                               "AfterLoad()", "BeforeLoad()", "BeforeDelete()", "AfterDelete()", "OnInitialize()",
                               "OnDispose()"})
        EXPECT_GE(meta->indexOfSignal(signal), 0) << signal;
    // Reached by name.
    EXPECT_TRUE(p->setProperty("Descripcion", QStringLiteral("Clientes frecuentes")));
    EXPECT_EQ(p->property("Descripcion").toString(), "Clientes frecuentes");
    // Starts as true so that the false expected below can only have come from the invoked method.
    // invokeMethod's own result says just that the method was found and called.
    bool found = true;
    EXPECT_TRUE(QMetaObject::invokeMethod(p.get(), "LoadFromADOCByDescripcion", Q_RETURN_ARG(bool, found),
                                          Q_ARG(QString, QStringLiteral("x"))));
    EXPECT_FALSE(found); // no connection
}

class CategoriesDbTest : public testing_support::DatabaseTest
{
protected:
    // A category row written directly; `padre` is what its IPadre column holds.
    qint64 insert(const QString& table, const QString& descripcion, const QVariant& padre)
    {
        // Id128 gives 32 hexadecimal digits without braces or dashes. The new GUID also identifies
        // the row when its key is read back, which the description could not do, since some tests
        // insert the same one twice.
        const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        EXPECT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO %1 (Sys_GUID, Descripcion, IPadre) VALUES (?, ?, ?)").arg(table),
            {guid, descripcion, padre}))
            << cnn().lastErrorText().toStdString();
        return scalar(QStringLiteral("SELECT Sys_PK FROM %1 WHERE Sys_GUID = ?").arg(table), {guid}).toLongLong();
    }
    QString guidOf(const QString& table, qint64 key)
    {
        return scalar(QStringLiteral("SELECT Sys_GUID FROM %1 WHERE Sys_PK = ?").arg(table), {key}).toString();
    }
};

TEST_F(CategoriesDbTest, TheParentKeyComesFromTheParentColumnAsAKeyOrAsAGuidOfTheSameTable)
{
    // Four parents to tell apart: none (NULL), the key 0, another row, and the row itself. The
    // last needs an UPDATE after the insert, because its key is not known before.
    const qint64 raiz = insert("CtPersona", "Raíz", QVariant());
    const qint64 cero = insert("CtPersona", "Cero", 0);
    const qint64 hija = insert("CtPersona", "Hija", raiz);
    const qint64 propia = insert("CtPersona", "Propia", QVariant());
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE CtPersona SET IPadre = Sys_PK WHERE Sys_PK = ?"), {propia}));
    const qint64 otraTabla = insert("CtOrganizacion", "Otra", QVariant());

    // Rows as a caller's recordset gives them, the parent column as the
    // case has it (a key, or a text the column of a query may hold).
    const struct
    {
        const char* name;
        qint64 row;
        QVariant padre;
        // The key the parent must end up with; 0 stands for no usable parent. A number passed as
        // text is not taken as a key, so the text of raiz's key gives 0 while the number itself
        // gives raiz.
        qint64 expected;
    } cases[] = {
        {"NULL", raiz, QVariant(), 0},
        {"0", cero, 0, 0},
        {"key", hija, raiz, raiz},
        {"GUID of a row of the table", hija, guidOf("CtPersona", raiz), raiz},
        {"GUID in lower case", hija, guidOf("CtPersona", raiz).toLower(), raiz},
        {"unknown GUID", hija, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), 0},
        {"GUID of another table", hija, guidOf("CtOrganizacion", otraTabla), 0},
        {"other text", hija, QStringLiteral("Raíz"), 0},
        {"a number as text", hija, QString::number(raiz), 0},
    };
    for (const auto& c : cases) {
        // The parent column is a bound value under the name IPadre, not the stored column, so each
        // case decides what the load sees. Row hija with raiz's GUID must therefore give raiz's
        // key.
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK, Sys_GUID, Sys_TimeStamp, Descripcion, "
                                                     "? AS IPadre FROM CtPersona WHERE Sys_PK = ?"),
                                      {c.padre, c.row});
        ASSERT_TRUE(rs && rs->hasRow()) << c.name;
        CtPersona child;
        child.setADOCnn(&cnn());
        ASSERT_TRUE(child.LoadFromADORecorset(0, *rs, {}, &cnn())) << c.name;
        // A load makes a parent object even when the key is 0, whereas a category that was never
        // loaded returns null. Code that asks whether a loaded row has a parent has to look at the
        // key.
        ASSERT_NE(child.IPadre(), nullptr) << c.name;
        EXPECT_EQ(child.IPadre()->keyValue(), c.expected) << c.name;
    }

    // The same from the table itself, at each level.
    for (const int level : {1, 2, 3}) {
        // Each pair is a row and the parent key expected for it. NULL and 0 both come out as 0,
        // and propia comes out as its own key.
        const std::pair<qint64, qint64> rows[] = {{raiz, 0}, {cero, 0}, {hija, raiz}, {propia, propia}};
        for (const auto& [row, expected] : rows) {
            CtPersona c;
            ASSERT_TRUE(c.LoadFromADOConnection(row, {}, &cnn(), level));
            ASSERT_NE(c.IPadre(), nullptr);
            EXPECT_EQ(c.IPadre()->keyValue(), expected) << row << " level " << level;
            EXPECT_EQ(c.Loadstate(), level);
            // A row that names itself loads a second object.
            EXPECT_NE(c.IPadre(), &c);
        }
    }
}

TEST_F(CategoriesDbTest, AParentMadeByALoadReadsItselfThroughItsChildsConnection)
{
    // A chain of three: Monterrey has Mayoristas del norte as its parent, which in turn has
    // Mayoristas.
    const qint64 raiz = insert("CtOrganizacion", "Mayoristas", QVariant());
    const qint64 hija = insert("CtOrganizacion", "Mayoristas del norte", raiz);
    const qint64 nieta = insert("CtOrganizacion", "Monterrey", hija);

    // Level 1: the parent holds only its key and reads its row on first use.
    CtOrganizacion c;
    ASSERT_TRUE(c.LoadFromADOConnection(nieta, {}, &cnn()));
    CtOrganizacion* padre = c.IPadre();
    ASSERT_NE(padre, nullptr);
    // These checks have to come before Descripcion() is called, since that call loads the parent's
    // row and changes both its connection and its load state from 0 to 1.
    EXPECT_EQ(padre->ADOCnn(), nullptr);
    EXPECT_EQ(padre->Parent(), &c);
    EXPECT_EQ(padre->Loadstate(), 0);
    EXPECT_EQ(padre->Descripcion(), "Mayoristas del norte");
    EXPECT_EQ(padre->Loadstate(), 1);
    EXPECT_EQ(padre->ADOCnn(), &cnn()); // the child's, found through it
    // One step further up on demand, again through the chain.
    ASSERT_NE(padre->IPadre(), nullptr);
    EXPECT_EQ(padre->IPadre()->Descripcion(), "Mayoristas");

    // Level 2 loads the parent's own columns with the child.
    CtOrganizacion d;
    // The text differs from the stored Monterrey in case, so the search has to match without
    // regard to it.
    ASSERT_TRUE(d.LoadFromADOCByDescripcion(QStringLiteral("monterrey"), &cnn(), 2));
    ASSERT_NE(d.IPadre(), nullptr);
    EXPECT_EQ(d.IPadre()->Loadstate(), 1);
    // Read through the field and not through Descripcion(), which could load the row on demand and
    // hide that level 2 had not filled it.
    EXPECT_EQ(d.IPadre()->FindField(QStringLiteral("Descripcion"))->Value().toString(), "Mayoristas del norte");
    // But nothing beyond: the grandparent holds only its key.
    CtOrganizacion* abuelo = qobject_cast<CtOrganizacion*>(d.IPadre()->FindField(QStringLiteral("IPadre"))->object());
    ASSERT_NE(abuelo, nullptr);
    EXPECT_EQ(abuelo->Loadstate(), 0);
    EXPECT_EQ(abuelo->keyValue(), raiz);
}

TEST_F(CategoriesDbTest, TheFinderBindsItsDescriptionAndFindsItsConnectionThroughItsParent)
{
    // The apostrophe shows that the text reaches the query as a bound value; the two rows named
    // Doble are for the ambiguous search.
    const qint64 alba = insert("CtPersona", "Cerrar d'Alba", QVariant());
    insert("CtPersona", "Doble", QVariant());
    insert("CtPersona", "Doble", QVariant());

    CtPersona c;
    ASSERT_TRUE(c.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba"), &cnn()));
    EXPECT_EQ(c.Sys_PK(), alba);
    EXPECT_EQ(c.CurrentAction(), datacore::Edit);
    EXPECT_EQ(c.Loadstate(), 1);
    EXPECT_EQ(c.ADOCnn(), &cnn());

    // A description two rows share gives one of them.
    ASSERT_TRUE(c.LoadFromADOCByDescripcion(QStringLiteral("Doble"), &cnn(), 3));
    // Only the description is checked, not the key, because either of the two rows is a valid
    // answer. The load state follows the level asked for, here 3.
    EXPECT_EQ(c.Descripcion(), "Doble");
    EXPECT_EQ(c.Loadstate(), 3);

    // None: False, and the defaults of AddNew.
    EXPECT_FALSE(c.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba' OR '1'='1"), &cnn()));
    // The object still held a Doble row from the search before, so these checks show that a failed
    // search clears the old description and key.
    EXPECT_EQ(c.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(c.FindField(QStringLiteral("Descripcion"))->Value().toString(), "");
    EXPECT_EQ(c.keyValue(), 0);

    // Without a connection of its own or a parent, nothing to run it on.
    CtPersona alone;
    EXPECT_FALSE(alone.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba")));
    EXPECT_EQ(alone.ADOCnn(), nullptr);
    EXPECT_EQ(alone.CurrentAction(), datacore::AddNew);

    // With a parent that holds one, it uses it and keeps it.
    CtPersona holder;
    // Only the holder is given a connection. The child reaches it through SetParent(), and
    // afterwards has it as its own.
    holder.setADOCnn(&cnn());
    CtPersona child;
    child.SetParent(&holder);
    ASSERT_TRUE(child.LoadFromADOCByDescripcion(QStringLiteral("Cerrar d'Alba")));
    EXPECT_EQ(child.Sys_PK(), alba);
    EXPECT_EQ(child.ADOCnn(), &cnn());
}

TEST_F(CategoriesDbTest, ACategorySavesItsParentKeyAndDeletesOnlyItsOwnRow)
{
    CtPersona raiz;
    raiz.setADOCnn(&cnn());
    raiz.AddNew();
    raiz.setDescripcion(QStringLiteral("Pacientes"));
    ASSERT_TRUE(raiz.Update()) << raiz.lastErrDescrip.toStdString();
    // A category without a parent is stored with NULL, not with 0.
    EXPECT_TRUE(scalar("SELECT IPadre FROM CtPersona WHERE Sys_PK = ?", {raiz.Sys_PK()}).isNull());

    CtPersona hija;
    hija.setADOCnn(&cnn());
    hija.AddNew();
    hija.setDescripcion(QStringLiteral("Pacientes de d'Alba"));
    hija.setIPadre(&raiz);
    // raiz had to be saved first, because what goes into hija's IPadre column is the key raiz
    // received in its Update().
    ASSERT_TRUE(hija.Update()) << hija.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT IPadre FROM CtPersona WHERE Sys_PK = ?", {hija.Sys_PK()}).toLongLong(), raiz.Sys_PK());

    // Too long a description is refused with a text, on both engines.
    CtPersona larga;
    larga.setADOCnn(&cnn());
    larga.AddNew();
    // One character more than the 50 the field allows. The count below stays at 2, so nothing of
    // the refused row was written.
    larga.setDescripcion(QString(51, QLatin1Char('x')));
    EXPECT_FALSE(larga.Update());
    EXPECT_FALSE(larga.lastErrDescrip.isEmpty());
    EXPECT_EQ(count("CtPersona"), 2);

    // Kept aside because Delete() sets the object's key to 0, and the checks below still need the
    // old value.
    const qint64 oldKey = raiz.Sys_PK();
    QSignalSpy deleted(&raiz, &CtPersona::AfterDelete);
    ASSERT_TRUE(raiz.Delete());
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(raiz.Sys_PK(), 0);
    EXPECT_EQ(raiz.CurrentAction(), datacore::Edit);
    EXPECT_EQ(count("CtPersona"), 1);
    // Deleting the parent neither removes the child nor empties its column: hija still names the
    // old key.
    EXPECT_EQ(scalar("SELECT IPadre FROM CtPersona WHERE Sys_PK = ?", {hija.Sys_PK()}).toLongLong(), oldKey);

    // The orphan loads, its parent carrying a key no row has.
    CtPersona huerfana;
    ASSERT_TRUE(huerfana.LoadFromADOConnection(hija.Sys_PK(), {}, &cnn(), 2));
    ASSERT_NE(huerfana.IPadre(), nullptr);
    EXPECT_EQ(huerfana.IPadre()->keyValue(), oldKey);
    // No row answers to that key, so the parent object keeps the key and gives an empty
    // description.
    EXPECT_EQ(huerfana.IPadre()->Descripcion(), "");
}

} // namespace
