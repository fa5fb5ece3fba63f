/*
 * Exercises the eNotes record class first in memory and then against a test database. The
 * in-memory test checks the field descriptors, access by name, the defaults that AddNew restores
 * and creation through the object factory. The database tests follow one path: attach a
 * connection, call AddNew, set the fields, then Update, and reload through a second object so that
 * the values compared come from the stored row. Refused updates and deletion are checked by return
 * value, error text and row count.
 */
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Notes.h"
#include "framework/core/ObjectFactory.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using clientbase::eNotes;

namespace {

TEST(NotesTest, ANewNoteHasItsFourteenDescriptorsAndTheDefaultsOfTheMomentTheyWereBuilt)
{
    // The one-second margin on each side leaves room for clock rounding; the constructor has to
    // run between the two readings.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    eNotes n;
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(n.tbName, "eNotes");
    QStringList names;
    for (const datacore::clsTypeInfo* f : n.cTypeInfo()) {
        names << f->ClassField();
        EXPECT_EQ(f->TableField(), f->ClassField());
        EXPECT_TRUE(f->ClassID().isEmpty());
    }
    EXPECT_EQ(names, QStringList({"Color", "FK", "HTML", "Tabla", "Texto", "Sys_PK", "Sys_TimeStamp", "Sys_GUID",
                                  "Sys_DTCreated", "Sys_User", "Sys_LastUser", "Sys_Exported", "Sys_DTExported",
                                  "Sys_Info"}));
    // FK, Tabla and Texto are the required fields, so the database tests below must fill these
    // three before an Update can succeed.
    const struct
    {
        const char* name;
        const char* type;
        int size;
        bool required;
    } fields[] = {{"Color", "Long", 0, false},     {"FK", "Long", 0, true},        {"HTML", "Boolean", 0, false},
                  {"Tabla", "String", 50, true}, {"Texto", "String", 32000, true}};
    for (const auto& f : fields) {
        const datacore::clsTypeInfo* d = n.FindField(QLatin1String(f.name));
        EXPECT_EQ(d->ClassType(), f.type) << f.name;
        EXPECT_EQ(d->Size(), f.size) << f.name;
        EXPECT_EQ(d->IsRequired(), f.required) << f.name;
    }
    // Index 4 is Texto in the order checked above. Comparing pointers proves that every spelling
    // reaches the same descriptor, not an equal copy.
    for (const char* name : {"TEXTO", "texto", "tExTo"})
        EXPECT_EQ(n.FindField(QLatin1String(name)), n.cTypeInfo().at(4)) << name;
    n.setFieldbyName(QStringLiteral("TEXTO"), QStringLiteral("Nota"));
    EXPECT_EQ(n.Texto(), "Nota");
    EXPECT_EQ(n.FieldbyName(QStringLiteral("tExTo")).toString(), "Nota");

    // AddNew gives back the defaults read from the clock when the
    // descriptors were built, not the time of AddNew.
    QList<QVariant> builtAt;
    // Taken before AddNew, so the later comparison can tell a restored default from a fresh clock
    // reading.
    for (const char* name : {"Sys_TimeStamp", "Sys_DTCreated", "Sys_DTExported"})
        builtAt << n.FindField(QLatin1String(name))->DefaultVal();
    n.AddNew();
    EXPECT_EQ(n.Color(), 0);
    EXPECT_EQ(n.FK(), 0);
    EXPECT_FALSE(n.HTML());
    EXPECT_EQ(n.Tabla(), "");
    EXPECT_EQ(n.Texto(), "");
    const QList<QDateTime> dates{n.Sys_TimeStamp(), n.Sys_DTCreated(), n.Sys_DTExported()};
    for (int i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(QVariant(dates.at(i)), builtAt.at(i)) << i;
        EXPECT_GE(dates.at(i), before);
        EXPECT_LE(dates.at(i), after);
    }

    core::ObjectFactory factory;
    clientbase::registerClasses(factory);
    // The caller owns the created object, hence the unique_ptr.
    std::unique_ptr<QObject> byName(factory.create(QStringLiteral("Clientbase.eNotes")));
    EXPECT_NE(qobject_cast<eNotes*>(byName.get()), nullptr);
    // No finder of its own.
    EXPECT_LT(byName->metaObject()->indexOfMethod("LoadFromADOCByTabla(QString)"), 0);
}

class NotesDbTest : public testing_support::DatabaseTest
{
};

TEST_F(NotesDbTest, ANoteOfThirtyTwoThousandCharactersRoundTripsAndATooLongTableNameIsRefused)
{
    QString texto;
    // Accents, quotes, an apostrophe and CRLF line ends are mixed in so that faulty quoting or
    // conversion on the way to the database would show up.
    for (int i = 0; texto.size() < 32000; ++i)
        texto += QStringLiteral("Línea %1 de la nota d'Alba, \"citada\"\r\n").arg(i);
    // The loop adds whole lines and may overshoot, so the text is cut to exactly the 32000 limit.
    // QString counts UTF-16 units, so "í" counts as one.
    texto.truncate(32000);

    eNotes n;
    n.setADOCnn(&cnn());
    n.AddNew();
    n.setTabla(QStringLiteral("Persona"));
    n.setFK(42);
    // 0xFF8800 is 16746496, too large for 16 bits, so a narrower column would not give it back.
    n.setColor(0xFF8800);
    n.setHTML(true);
    n.setTexto(texto);
    ASSERT_TRUE(n.Update()) << n.lastErrDescrip.toStdString();
    ASSERT_GT(n.Sys_PK(), 0);

    // One object loads by primary key at level 1, the other by GUID with key 0 at level 3; both
    // must yield the same fields.
    eNotes level1, level3;
    ASSERT_TRUE(level1.LoadFromADOConnection(n.Sys_PK(), {}, &cnn(), 1));
    ASSERT_TRUE(level3.LoadFromADOConnection(0, n.Sys_GUID(), &cnn(), 3));
    EXPECT_EQ(level1.Loadstate(), 1);
    EXPECT_EQ(level3.Loadstate(), 3);
    for (eNotes* loaded : {&level1, &level3}) {
        EXPECT_EQ(loaded->Texto().size(), 32000);
        EXPECT_EQ(loaded->Texto(), texto);
        EXPECT_EQ(loaded->Tabla(), "Persona");
        EXPECT_EQ(loaded->FK(), 42);
        EXPECT_EQ(loaded->Color(), 0xFF8800);
        EXPECT_TRUE(loaded->HTML());
    }
    EXPECT_EQ(level1.cTypeInfo().size(), level3.cTypeInfo().size());

    // One character more than each column takes is refused with a text.
    const struct
    {
        const char* field;
        int length;
    } tooLong[] = {{"Tabla", 51}, {"Texto", 32001}};
    // Each round starts from a record with all required fields filled and then overwrites one, so
    // only the length can cause the refusal: 51 against 50 for Tabla, 32001 against 32000 for
    // Texto.
    for (const auto& c : tooLong) {
        eNotes bad;
        bad.setADOCnn(&cnn());
        bad.AddNew();
        bad.setTabla(QStringLiteral("Persona"));
        bad.setFK(1);
        bad.setTexto(QStringLiteral("x"));
        bad.setFieldbyName(QLatin1String(c.field), QString(c.length, QLatin1Char('t')));
        EXPECT_FALSE(bad.Update()) << c.field;
        EXPECT_TRUE(bad.lastErrDescrip.contains(QLatin1String(c.field))) << bad.lastErrDescrip.toStdString();
    }
    // Only the first note is stored; the refused ones left no row.
    EXPECT_EQ(count("eNotes"), 1);

    // A note without its table is refused too.
    eNotes sinTabla;
    // Tabla keeps the empty string from AddNew while FK and Texto are set, which leaves it as the
    // only required field without a value.
    sinTabla.setADOCnn(&cnn());
    sinTabla.AddNew();
    sinTabla.setFK(1);
    sinTabla.setTexto(QStringLiteral("x"));
    EXPECT_FALSE(sinTabla.Update());
    EXPECT_FALSE(sinTabla.lastErrDescrip.isEmpty());
}

TEST_F(NotesDbTest, DeletingANoteBuildsItsDescriptorsAnewAndKeepsItsActionAndLevel)
{
    eNotes n;
    n.setADOCnn(&cnn());
    n.AddNew();
    n.setTabla(QStringLiteral("Organizacion"));
    n.setFK(7);
    n.setTexto(QStringLiteral("Llamar el lunes"));
    ASSERT_TRUE(n.Update()) << n.lastErrDescrip.toStdString();

    // A second object deletes the row, so n still holds the old key for the last check.
    eNotes loaded;
    ASSERT_TRUE(loaded.LoadFromADOConnection(n.Sys_PK(), {}, &cnn(), 3));
    // The spy has to be connected before Delete, or the signal would be missed.
    QSignalSpy deleted(&loaded, &eNotes::AfterDelete);
    ASSERT_TRUE(loaded.Delete());
    EXPECT_EQ(deleted.size(), 1);
    // Field values and key return to their defaults, while the action stays Edit and the load
    // level stays 3.
    EXPECT_EQ(loaded.Texto(), "");
    EXPECT_EQ(loaded.Sys_PK(), 0);
    EXPECT_EQ(loaded.cTypeInfo().size(), 14);
    EXPECT_EQ(loaded.CurrentAction(), datacore::Edit);
    EXPECT_EQ(loaded.Loadstate(), 3);
    EXPECT_EQ(count("eNotes"), 0);
    // A second delete finds no row.
    EXPECT_FALSE(n.Delete());
}

} // namespace
