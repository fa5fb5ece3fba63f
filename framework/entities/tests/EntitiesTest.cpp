/*
 * Checks the entity classes from their field maps to full saves and loads. The first test needs no
 * database: it makes each registered class by name and compares its fields with the schema. The
 * others run on the sample restaurant through EntitiesDbTest, and mostly set values on an entity,
 * call Update() and read the row back with a second object or by SQL, so that a value left in
 * memory cannot pass for a stored one. Fixed keys and counts, such as product 11 with its five
 * recipe lines, come from the sample data.
 */
#include "framework/entities/Entities.h"
#include "framework/entities/SampleRestaurant.h"

#include "framework/core/ObjectFactory.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/schema/Schema.h"
#include "framework/db/Transaction.h"
#include "framework/folios/FolioService.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

#include <functional>
#include <memory>

using entities::Entity;

namespace {

// Every entity class has one field per column of its table, each name once
// (a name given twice hides the second field), and is made by name.
TEST(EntityClasses, MapTheirWholeTableWithNamesGivenOnce)
{
    // The factory starts empty, so each class must be put in it by registerClasses() before
    // create() can make it.
    core::ObjectFactory factory;
    entities::registerClasses(factory);
    const QStringList names = entities::classNames();
    // Without a lower bound an empty list of names would pass the loop without checking anything.
    ASSERT_GE(names.size(), 30);
    for (const QString& name : names) {
        std::unique_ptr<QObject> made(factory.create(name));
        auto* e = qobject_cast<Entity*>(made.get());
        ASSERT_NE(e, nullptr) << name.toStdString();
        const schema::Table* table = schema::Schema::suite().findTable(e->tbName);
        ASSERT_NE(table, nullptr) << name.toStdString();
        // The registered name must match the schema's spelling of the table, case included, even
        // if tbName is written otherwise.
        EXPECT_EQ(name, QStringLiteral("Datakernel.") + table->name());
        QSet<QString> seen;
        for (const datacore::clsTypeInfo* f : e->cTypeInfo()) {
            // Lower case makes two spellings of one name collide, so "Codigo" and "codigo" count
            // as a repeat.
            const QString key = f->ClassField().toLower();
            EXPECT_FALSE(seen.contains(key)) << name.toStdString() << "." << f->ClassField().toStdString();
            seen.insert(key);
        }
        // The other direction: a column added to the schema without a field in its class fails
        // here. A field without a column is not looked for.
        for (const schema::Column& c : table->columns())
            EXPECT_TRUE(seen.contains(c.name.toLower())) << name.toStdString() << " lacks " << c.name.toStdString();
    }
}

// Gives the tests the sample database and a short way to a new entity ready to be filled.
class EntitiesDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure inside the base SetUp just returns from that function. Checking for it
        // here stops this one too, and gtest then skips the test body.
        ASSERT_FALSE(HasFatalFailure());
    }

    // Returns an entity with its connection set and already in the new-row state, so the caller
    // can set values and call Update() at once. The caller owns it.
    template <typename T> std::unique_ptr<T> fresh()
    {
        auto e = std::make_unique<T>();
        e->setADOCnn(&cnn());
        e->AddNew();
        return e;
    }
};

// Other tests count on this data: the test of failed saves, for one, expects 21 products again at
// its end.
TEST_F(EntitiesDbTest, TheSampleRestaurantIsWhatItsListSays)
{
    const struct
    {
        const char* table;
        qint64 rows;
    } cases[] = {{"Producto", 21},      {"IEnsamble", 17},     {"IVariable", 2},      {"Existencias", 13},
                 {"Agente", 3},         {"CProduccion", 2},    {"CConsumo_CProduccion_", 2},
                 {"BlockDocumentos", 3}, {"Cliente", 3},       {"Cajero", 2},         {"Repartidor", 2},
                 {"TarjetaCredito", 2}, {"tlvnBarra", 4},      {"tlvnAsignBarra", 5}, {"tlvnZona", 2},
                 {"tlvnMesa", 12}};
    // EXPECT lets the loop go on, so one run reports each table whose count is off.
    for (const auto& c : cases)
        EXPECT_EQ(count(QLatin1String(c.table)), c.rows) << c.table;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Agente WHERE uf_Capitan <> 0")).toLongLong(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT I1Venta FROM cfgImpuesto WHERE Sys_PK = 1")).toString(), "16%|11%");
    // Stock is kept for every raw material; every product is stocked, and
    // recipes have no finished stock, so a charge makes them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Producto p WHERE p.IClase = 1 AND NOT EXISTS "
                                    "(SELECT 1 FROM Existencias e WHERE e.FK_Producto_IExistencias = p.Sys_PK)"))
                  .toLongLong(),
              0);
    // This query and its neighbours count the rows that break a rule, so the answer wanted is 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE ITipo <> 2 OR MetodoValuacion = 99"))
                  .toLongLong(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Existencias e INNER JOIN Producto p "
                                    "ON p.Sys_PK = e.FK_Producto_IExistencias WHERE p.IClase = 2"))
                  .toLongLong(),
              0);
    // Customers with credit and with an address.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM Cliente WHERE LimiteCredito > 0")).toString(), "CRED01");
    // Two of the three customers have an address; the third has NULL there, not an empty text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Cliente WHERE Domicilio1 IS NOT NULL")).toLongLong(), 2);
}

// Each plain entity saves what it was given and reads it back, by key and
// by its finder.
TEST_F(EntitiesDbTest, EachEntityRoundTripsItsColumns)
{
    // One entity class with the values to save and the finder to try. The loop takes the first
    // value as the code to look for, so where finderColumn is set that column must come first in
    // the list.
    struct Case
    {
        const char* name;
        // A function rather than an object, because a case needs several: one to save, one for
        // each of the two load levels and one for the finder.
        std::function<Entity*()> make;
        QList<QPair<const char*, QVariant>> values;
        const char* finderColumn; // nullptr: none
    };
    // The values are chosen to be awkward: an apostrophe that would break SQL pasted together as
    // text, accents and « » quotes, four decimals in 17.2534, flags both true and false, and a
    // time with single digits (9:05:07).
    const QList<Case> cases = {
        {"Divisa", [] { return new entities::Divisa; },
         {{"Codigo", "USD"}, {"Descripcion", "Dólar"}, {"TCambio", QVariant::fromValue(Currency::fromDouble(17.2534))}},
         "Codigo"},
        {"Agente", [] { return new entities::Agente; },
         {{"Codigo", "M99"}, {"Nombre", "María O'Neil"}, {"uf_Capitan", true}, {"PComision", 2.5}}, "Codigo"},
        {"Cliente", [] { return new entities::Cliente; },
         {{"Codigo", "C-100"}, {"Nombre", "Cliente «uno»"}, {"Descuento", 5.0}, {"Estatus", 1}, {"Clasificacion", 6},
          {"LimiteCredito", QVariant::fromValue(Currency::fromDouble(1500))}},
         "Codigo"},
        {"Cajero", [] { return new entities::Cajero; }, {{"Codigo", "C02"}, {"Nombre", "Segundo cajero"}}, "Codigo"},
        {"BlockDocumentos", [] { return new entities::BlockDocumentos; },
         {{"Serie", "B"}, {"Documento", 6}, {"Activo", true}, {"fiscal", false}}, nullptr},
        {"Corte", [] { return new entities::Corte; },
         {{"FApertura", QDateTime(QDate(2026, 2, 3), QTime(9, 5, 7))}, {"Cerrado", false}}, nullptr},
        {"CConsumo", [] { return new entities::CConsumo; }, {{"Descripcion", "Terraza"}, {"Precio", 2}}, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Entity> e(c.make());
        e->setADOCnn(&cnn());
        e->AddNew();
        for (const auto& [column, value] : c.values)
            e->set(QLatin1String(column), value);
        ASSERT_TRUE(e->Update()) << c.name << ": " << e->lastErrDescrip.toStdString();
        // The new key is known to the object right after Update(), without another load.
        const qint64 key = e->Sys_PK();
        ASSERT_GT(key, 0) << c.name;

        // Plain columns must come back the same at level 1 and at level 3.
        for (int level : {1, 3}) {
            std::unique_ptr<Entity> back(c.make());
            ASSERT_TRUE(back->LoadFromADOConnection(key, QString(), &cnn(), level)) << c.name;
            // A loaded entity must be in the edit state, so that storing it again updates its row
            // instead of inserting another.
            EXPECT_EQ(back->CurrentAction(), datacore::Edit);
            for (const auto& [column, value] : c.values) {
                const QString name = QLatin1String(column);
                // The type of the value given decides how it is compared: money, dates and flags
                // by their own getters, the rest as text. So the 5.0 of Descuento must read back
                // as "5", which is how QVariant writes it.
                if (value.metaType() == QMetaType::fromType<Currency>())
                    EXPECT_EQ(back->money(name), value.value<Currency>()) << c.name << "." << column;
                else if (value.metaType().id() == QMetaType::QDateTime)
                    EXPECT_EQ(back->date(name), value.toDateTime()) << c.name << "." << column;
                else if (value.metaType().id() == QMetaType::Bool)
                    EXPECT_EQ(back->flag(name), value.toBool()) << c.name << "." << column;
                else
                    EXPECT_EQ(back->text(name), value.toString()) << c.name << "." << column;
            }
        }
        if (c.finderColumn) {
            std::unique_ptr<Entity> found(c.make());
            // Searches with another case and trailing blanks: "USD" is looked for as "usd  " and
            // must still be found.
            const QString code = c.values.first().second.toString().toLower() + QStringLiteral("  ");
            bool ok = false;
            // The finder belongs to the derived class and cannot be called through Entity*, so it
            // is called by name, as in LoadFromADOCByCodigo. If no invokable method matches that
            // name and these argument types, `ok` stays false and the check below fails.
            QMetaObject::invokeMethod(found.get(), QStringLiteral("LoadFromADOCBy%1").arg(QLatin1String(c.finderColumn)).toLatin1().constData(),
                                      Q_RETURN_ARG(bool, ok), Q_ARG(QString, code), Q_ARG(db::Connection*, &cnn()),
                                      Q_ARG(int, 1));
            EXPECT_TRUE(ok) << c.name << " by " << code.toStdString();
            EXPECT_EQ(found->Sys_PK(), key) << c.name;
        }
    }
}

TEST_F(EntitiesDbTest, LoadingAMissingRowFailsAndAFailedSaveSaysWhy)
{
    entities::Producto p;
    EXPECT_FALSE(p.LoadFromADOConnection(999999, QString(), &cnn(), 1));
    EXPECT_FALSE(p.LoadByCode(QStringLiteral("NO-EXISTE"), &cnn()));

    // Each case spoils a new product in one way, and `why` names it in the failure message.
    const struct
    {
        const char* why;
        std::function<void(entities::Producto&)> change;
    } cases[] = {
        {"code taken, in another case", [](entities::Producto& x) { x.set(QStringLiteral("Codigo"), QStringLiteral("taco-res")); }},
        {"blank code", [](entities::Producto& x) { x.set(QStringLiteral("Codigo"), QStringLiteral("   ")); }},
        {"unknown line", [](entities::Producto& x) {
             x.set(QStringLiteral("Codigo"), QStringLiteral("NUEVO"));
             // The code set just before is a good one, which leaves the unknown line as the reason
             // for the refusal.
             x.setReferenceKey(QStringLiteral("ILinea"), 999);
         }},
        {"description too long", [](entities::Producto& x) {
             x.set(QStringLiteral("Codigo"), QStringLiteral("NUEVO2"));
             // Again with an unused code, so that the text of 251 characters is what gets refused.
             x.set(QStringLiteral("Descripcion"), QString(251, QLatin1Char('x')));
         }},
    };
    for (const auto& c : cases) {
        entities::Producto x;
        x.setADOCnn(&cnn());
        x.AddNew();
        c.change(x);
        EXPECT_FALSE(x.Update()) << c.why;
        EXPECT_FALSE(x.lastErrDescrip.isEmpty()) << c.why;
        // A refused save must leave the key at 0; otherwise the object would seem to have a stored
        // row.
        EXPECT_EQ(x.Sys_PK(), 0) << c.why;
    }
    // The sample's own 21 products: none of the four attempts left a row.
    EXPECT_EQ(count(QStringLiteral("Producto")), 21);
}

TEST_F(EntitiesDbTest, AProductLoadsByCodeAndBarcodeWithItsReferencesAndRecipe)
{
    // Gives product 11 a second bar code for the third case to find.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar2 = '7501000000017' WHERE Sys_PK = 11")));
    const struct
    {
        const char* how;
        std::function<bool(entities::Producto&)> load;
        // Doubles as the expected result: 0 means that the load must return false, and the checks
        // on the contents are then skipped.
        qint64 key; // 0: not found
    } cases[] = {
        {"code", [this](entities::Producto& p) { return p.LoadByCode(QStringLiteral("TACO-RES"), &cnn(), 3); }, 11},
        {"code, other case and blanks", [this](entities::Producto& p) { return p.LoadByCode(QStringLiteral(" taco-res "), &cnn(), 3); }, 11},
        {"second bar code", [this](entities::Producto& p) { return p.LoadByBarcode(QStringLiteral("7501000000017"), &cnn(), 3); }, 11},
        {"empty bar code", [this](entities::Producto& p) { return p.LoadByBarcode(QStringLiteral("  "), &cnn(), 3); }, 0},
        {"empty code", [this](entities::Producto& p) { return p.LoadByCode(QString(), &cnn(), 3); }, 0},
        {"by key", [this](entities::Producto& p) { return p.LoadFromADOConnection(11, QString(), &cnn(), 3); }, 11},
    };
    for (const auto& c : cases) {
        entities::Producto p;
        const bool found = c.load(p);
        EXPECT_EQ(found, c.key != 0) << c.how;
        if (!found)
            continue;
        EXPECT_EQ(p.Sys_PK(), c.key) << c.how;
        // From here on the checks are the same for the four ways that find the product, so code,
        // bar code and key must all load the same data, references and recipe included.
        EXPECT_EQ(p.text(QStringLiteral("Descripcion")), "Tacos de res");
        EXPECT_EQ(p.money(QStringLiteral("Precio1")), Currency::fromDouble(85));
        ASSERT_NE(p.ILinea(), nullptr);
        EXPECT_EQ(p.ILinea()->text(QStringLiteral("Codigo")), "COC") << c.how;
        ASSERT_NE(p.Impuestos(), nullptr);
        EXPECT_EQ(p.Impuestos()->text(QStringLiteral("I1Venta")), "16%|11%");
        ASSERT_NE(p.Elementos(), nullptr);
        ASSERT_EQ(p.Elementos()->Count(), 5) << c.how;
        // Positions count from 1: at(2) is the second line of the recipe and at(5) the last of its
        // five.
        auto* beef = p.Elementos()->at<entities::IEnsamble>(2);
        ASSERT_NE(beef, nullptr);
        EXPECT_EQ(beef->referenceKey(QStringLiteral("Elemento")), 2);
        EXPECT_DOUBLE_EQ(beef->real(QStringLiteral("CantMucho")), 0.2);
        auto* sauce = p.Elementos()->at<entities::IEnsamble>(5);
        EXPECT_EQ(sauce->referenceKey(QStringLiteral("Reemplazo")), 9);
        EXPECT_TRUE(sauce->flag(QStringLiteral("Omitible")));
    }
}

// References are made when first used: a row read or a new row given keys
// keeps those keys, saves them and writes the same XML as one whose
// references were all made at once.
TEST_F(EntitiesDbTest, AReferenceIsMadeWhenFirstUsedAndKeepsItsKey)
{
    const qint64 line = scalar(QStringLiteral("SELECT ILinea FROM Producto WHERE Sys_PK = 11")).toLongLong();
    ASSERT_GT(line, 0);
    const QString guid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    // Puts a known GUID on the line's row, so that the XML further down can be searched for it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Linea SET Sys_GUID = ? WHERE Sys_PK = ?"), {guid, line}));
    entities::Producto p;
    ASSERT_TRUE(p.LoadFromADOConnection(11, QString(), &cnn(), 1));
    const datacore::clsTypeInfo* f = p.FindField(QStringLiteral("ILinea"));
    EXPECT_EQ(p.referenceKey(QStringLiteral("ILinea")), line);
    // This must come before the first call of ILinea(), which makes the object and would fill
    // children().
    EXPECT_TRUE(f->children().isEmpty()) << "the key is known without making the reference";
    entities::Linea* linea = p.ILinea();
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->Sys_PK(), line);
    EXPECT_EQ(linea->Parent(), &p);
    EXPECT_EQ(linea->text(QStringLiteral("Codigo")), "COC") << "read on first use";
    // A second call returns the same object, so changes made through it are not lost.
    EXPECT_EQ(p.ILinea(), linea);

    // The product to compare with: defaultObject() makes its references before the load, where
    // `lazy` leaves them to be made on use.
    entities::Producto eager;
    for (const datacore::clsTypeInfo* d : eager.cTypeInfo())
        d->defaultObject();
    ASSERT_TRUE(eager.LoadFromADOConnection(11, QString(), &cnn(), 1));
    entities::Producto lazy;
    ASSERT_TRUE(lazy.LoadFromADOConnection(11, QString(), &cnn(), 1));
    const QString xml = lazy.GetXML();
    // Writing the XML is itself a use: the lazy product must end up with the same text as the
    // eager one, its line included.
    EXPECT_EQ(xml, eager.GetXML());
    EXPECT_TRUE(xml.contains(QStringLiteral("<YBORef GUID=\"%1\" />").arg(guid))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<YBObject TypeName=\"Linea\" GUID=\"%1\"").arg(guid)));

    // The local variable hides the fixture's fresh(), even inside its own initializer, hence the
    // `this->`.
    auto fresh = this->fresh<entities::Producto>();
    fresh->set(QStringLiteral("Codigo"), QStringLiteral("TE-FRIO"));
    fresh->set(QStringLiteral("Descripcion"), QStringLiteral("Agua «natural» 100%"));
    fresh->setReferenceKey(QStringLiteral("ILinea"), line);
    // A reference that was not given reads as key 0, and asking for it must not change what is
    // saved.
    EXPECT_EQ(fresh->referenceKey(QStringLiteral("IMarca")), 0);
    ASSERT_TRUE(fresh->Update()) << fresh->lastErrDescrip.toStdString();
    const QVariantList saved{fresh->Sys_PK()};
    EXPECT_EQ(scalar(QStringLiteral("SELECT ILinea FROM Producto WHERE Sys_PK = ?"), saved).toLongLong(), line);
    // The missing reference is stored as NULL, not as the 0 that referenceKey() returns.
    // Proveedor1, which was not even asked for, gives the same result.
    EXPECT_TRUE(vb::IsNull(scalar(QStringLiteral("SELECT IMarca FROM Producto WHERE Sys_PK = ?"), saved)));
    EXPECT_TRUE(vb::IsNull(scalar(QStringLiteral("SELECT Proveedor1 FROM Producto WHERE Sys_PK = ?"), saved)));
    // The line is known here by its key alone; using the object after the save does not by itself
    // read its row.
    EXPECT_EQ(fresh->ILinea()->Loadstate(), 0) << "a key given is not read";

    // Whoever listens for changes hears of the reference with its key.
    auto heard = this->fresh<entities::Producto>();
    // The spy must listen before the key is set, or it would miss the signal. The arguments it
    // records are the field's name, the value before and the value after.
    QSignalSpy changes(heard.get(), &datacore::DataObject::OnFieldChange);
    heard->setReferenceKey(QStringLiteral("IMarca"), 7);
    // Exactly one signal: making the Marca object on the way must not send one of its own.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), "IMarca");
    auto* marca = qobject_cast<entities::Marca*>(qvariant_cast<QObject*>(changes[0][2]));
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->Sys_PK(), 7);
    EXPECT_EQ(marca, heard->IMarca());
    // Setting a key changes the reference object in place, so both arguments point at it; a
    // listener cannot learn the old key from the second argument.
    EXPECT_EQ(qvariant_cast<QObject*>(changes[0][1]), marca) << "the same object, before and after";
    EXPECT_TRUE(heard->FindField(QStringLiteral("IMarca"))->IsModified());
    EXPECT_TRUE(heard->isDirty);
}

// Fills a product, two recipe lines and a variable group in memory and stores them with one
// Update(), then reads them with another object.
TEST_F(EntitiesDbTest, AProductAndItsRecipeSaveInOneCall)
{
    auto p = fresh<entities::Producto>();
    p->set(QStringLiteral("Codigo"), QStringLiteral("TORTA"));
    p->set(QStringLiteral("Descripcion"), QStringLiteral("Torta de pollo"));
    p->set(QStringLiteral("IClase"), 2);
    p->setReferenceKey(QStringLiteral("ILinea"), 2);
    // Uses all four decimals that Currency keeps: 12.3456 is held as the whole number 123456, as
    // the checks below show.
    p->setMoney(QStringLiteral("Precio1"), Currency::fromDouble(12.3456));
    for (const auto& [ingredient, quantity] : QList<QPair<int, double>>{{3, 0.12}, {4, 0.02}}) {
        auto* row = qobject_cast<entities::IEnsamble*>(p->Elementos()->NewElement(0));
        ASSERT_NE(row, nullptr);
        // Just the ingredient is set; the link to the product is left to the save, since a new
        // product has no key yet.
        row->setReferenceKey(QStringLiteral("Elemento"), ingredient);
        row->set(QStringLiteral("Cantidad"), quantity);
    }
    auto* group = qobject_cast<entities::IVariable*>(p->IVariables()->NewElement(0));
    group->set(QStringLiteral("Descripcion"), QStringLiteral("Salsa"));
    group->setReferenceKey(QStringLiteral("Grupo"), 3);
    // The lines need the product's new key in their foreign key, so they can be found by it below
    // only if the save handed it down.
    ASSERT_TRUE(p->Update()) << p->lastErrDescrip.toStdString();

    entities::Producto back;
    ASSERT_TRUE(back.LoadFromADOConnection(p->Sys_PK(), QString(), &cnn(), 3));
    // 12.3456 stored as money reads back exactly.
    EXPECT_EQ(back.money(QStringLiteral("Precio1")), Currency::fromRaw(123456));
    // Reads the column by SQL as well, past the entity, so that a rounding in the table cannot
    // hide behind the entity's own conversion.
    EXPECT_EQ(db::Field(QString(), db::adVariant,
                        scalar(QStringLiteral("SELECT Precio1 FROM Producto WHERE Sys_PK = ?"), {p->Sys_PK()}))
                  .asCurrency(),
              Currency::fromRaw(123456));
    ASSERT_EQ(back.Elementos()->Count(), 2);
    // The lines come back in the order they were added: ingredient 3 first, then the one with
    // quantity 0.02.
    EXPECT_EQ(back.Elementos()->at<entities::IEnsamble>(1)->referenceKey(QStringLiteral("Elemento")), 3);
    EXPECT_DOUBLE_EQ(back.Elementos()->at<entities::IEnsamble>(2)->real(QStringLiteral("Cantidad")), 0.02);
    ASSERT_EQ(back.IVariables()->Count(), 1);
    // Follows two steps from the product, to its variable and on to the group with key 3, whose
    // name was not set here and so must come from the database.
    entities::GrupoProductos* grupo = back.IVariables()->at<entities::IVariable>(1)->Grupo();
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->text(QStringLiteral("Nombre")), "Extras");

    // Deleting the product takes its recipe rows with it.
    ASSERT_TRUE(back.Delete()) << back.lastErrDescrip.toStdString();
    // The product was deleted through `back`; `p` still remembers the key, which is used here to
    // look for orphaned rows in both child tables.
    EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("FK_Producto_Elementos = ?"), {p->Sys_PK()}), 0);
    EXPECT_EQ(count(QStringLiteral("IVariable"), QStringLiteral("FK_Producto_IVariables = ?"), {p->Sys_PK()}), 0);
}

} // namespace
