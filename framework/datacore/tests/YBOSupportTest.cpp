/*
 * Checks the helpers that carry data between entities, XML text and recordsets, and that decide
 * whether a row is already known. The first tests need no database: countryRows builds recordsets
 * in memory and CopyFromRecordset fills an entity from them. The later ones insert rows with
 * insertCountry, in one or two test databases, and load them through LoadFromADORecorset. Across
 * databases a row is recognised by its GUID, since keys are local; within the entity's own
 * database its key is enough.
 */
#include "framework/datacore/YBOSupport.h"

#include "framework/datacore/tests/TestEntities.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

using namespace datacore::support;
using coretest::Country;

namespace {

const QString Guid1 = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1");
const QString Guid2 = QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB2");

// The ampersand has to be replaced first, or the "&" of a fresh "&lt;" would be escaped again. A
// CR LF pair must be handled before the single characters: it becomes one escaped marker, not
// "&#xD;&#xA;". The euro sign gives 128, its Windows-1252 code, and not its Unicode number 8364; a
// character outside that code page stays as it is. The last case shows that text already escaped
// is escaped once more, so callers must escape only once.
TEST(YBOSupportTest, XmlEscapeReplacesInOneOrderAndWritesWesternCodes)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("a&b"), QStringLiteral("a&amp;b")},
        {QStringLiteral("<a>"), QStringLiteral("&lt;a&gt;")},
        {QStringLiteral("it's \"x\""), QStringLiteral("it&apos;s &quot;x&quot;")},
        {QStringLiteral("uno\r\ndos"), QStringLiteral("uno&lt;n/&gt;dos")},
        {QStringLiteral("a\rb\nc\td"), QStringLiteral("a&#xD;b&#xA;c&#x9;d")},
        {QStringLiteral("5 €"), QStringLiteral("5 &#128;")},
        {QStringLiteral("año"), QStringLiteral("a&#241;o")},
        {QStringLiteral("“x”"), QStringLiteral("&#147;x&#148;")},
        {QStringLiteral("中"), QStringLiteral("中")},
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlText(c.in), c.out) << c.in.toStdString();
    // QuoteXmlText escapes the text and then encloses it. QuoteText only encloses it, so a quote
    // inside stays bare.
    EXPECT_EQ(QuoteXmlText(QStringLiteral("a\"b")), QStringLiteral("\"a&quot;b\""));
    EXPECT_EQ(QuoteText(QStringLiteral("a\"b")), QStringLiteral("\"a\"b\""));
}

TEST(YBOSupportTest, LoadXmlAcceptsOneWellFormedDocumentOnly)
{
    // Two roots, an unclosed element, an empty text and plain words are all refused. The accepted
    // "<a>" shows that only the form is checked, not the name of the element.
    const struct
    {
        const char* text;
        bool ok;
    } cases[] = {
        {"<YBObject TypeName=\"Pais\" GUID=\"\" >\r\n</YBObject>\r\n", true},
        {"<YBObject />\r\n<YBObject />\r\n", false},
        {"<YBObject>", false},
        {"", false},
        {"texto", false},
        {"<a>&lt;n/&gt;</a>", true},
    };
    // One entity serves all the cases, so a refused text must not keep a later good one from
    // loading.
    Country entity;
    for (const auto& c : cases)
        EXPECT_EQ(LoadXml(QString::fromUtf8(c.text), &entity), c.ok) << c.text;
}

TEST(YBOSupportTest, ChooseConnectionPrefersTheFirst)
{
    // Neither connection is opened: the choice looks only at which pointer is null.
    db::Connection a, b;
    EXPECT_EQ(ChooseConnection(&a, &b), &a);
    EXPECT_EQ(ChooseConnection(nullptr, &b), &b);
    EXPECT_EQ(ChooseConnection(&a, nullptr), &a);
    EXPECT_EQ(ChooseConnection(nullptr, nullptr), nullptr);
}

// Each row lists key, GUID, code, name and then any extra values; the time stamp is put in here.
// For example, {3, Guid1, "MX", "México", "x"} becomes key, GUID, code, name, stamp, "x", which
// matches the order of the names. The extra columns are typed as text.
db::Recordset countryRows(const QList<QVariantList>& rows, const QStringList& extra = {})
{
    QStringList names{QStringLiteral("Sys_PK"), QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"),
                      QStringLiteral("Nombre"), QStringLiteral("Sys_TimeStamp")};
    names << extra;
    QList<int> types{db::adInteger, db::adVarWChar, db::adVarWChar, db::adVarWChar, db::adDBTimeStamp};
    for (int i = 0; i < extra.size(); ++i)
        types << db::adVarWChar;
    QList<QVariantList> withStamp;
    // Taken by value, because the insert below changes the row and the caller's list is const.
    for (QVariantList row : rows) {
        row.insert(4, QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        withStamp << row;
    }
    return db::Recordset::fromRows(names, types, withStamp);
}

TEST(YBOSupportTest, CopyNeedsAKeyOrAGuidAndTheRequiredFields)
{
    // Either a key or a GUID is enough to identify the row. Key 0 and an empty GUID count as
    // absent, just as Null does.
    const struct
    {
        QVariantList row;
        bool ok;
    } cases[] = {
        {{0, QString(), QStringLiteral("MX"), QStringLiteral("México")}, false},
        {{0, Guid1, QStringLiteral("MX"), QStringLiteral("México")}, true},
        {{4, QString(), QStringLiteral("MX"), QStringLiteral("México")}, true},
        {{vb::Null(), vb::Null(), QStringLiteral("MX"), QStringLiteral("México")}, false},
    };
    for (const auto& c : cases) {
        Country entity;
        db::Recordset rs = countryRows({c.row});
        EXPECT_EQ(CopyFromRecordset(&entity, rs), c.ok) << c.row[0].toString().toStdString();
    }
    // A required column the row does not carry stays empty: refused, with the
    // values it did carry copied all the same.
    for (const char* missing : {"Nombre", "Sys_TimeStamp"}) {
        Country entity;
        QStringList names{QStringLiteral("Sys_PK"), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                          QStringLiteral("Sys_TimeStamp")};
        // Key 4 already identifies the row, so the column removed below is the only reason for a
        // refusal.
        QVariantList row{4, QStringLiteral("MX"), QStringLiteral("México"), QDateTime::currentDateTime()};
        // Name and value are removed at the same index; otherwise the remaining values would slide
        // under the wrong columns.
        const int at = names.indexOf(QLatin1String(missing));
        names.removeAt(at);
        row.removeAt(at);
        db::Recordset partial = db::Recordset::fromRows(names, {db::adInteger, db::adVarWChar, db::adVarWChar}, {row});
        EXPECT_FALSE(CopyFromRecordset(&entity, partial)) << missing;
        // A false result does not mean an untouched entity: the caller must not go on using it as
        // if nothing had been copied.
        EXPECT_EQ(entity.FindField(QStringLiteral("Codigo"))->Value().toString(), "MX");
    }
}

TEST(YBOSupportTest, AColumnTheClassDoesNotDeclareBecomesAnExtraDescriptor)
{
    Country entity;
    // Counted before the copy, because the copy itself adds descriptors to the entity.
    const int declared = entity.cTypeInfo().size();
    db::Recordset rs = countryRows({{3, Guid1, QStringLiteral("MX"), QStringLiteral("México"), QStringLiteral("x")}},
                                   {QStringLiteral("uf_Extra")});
    ASSERT_TRUE(CopyFromRecordset(&entity, rs));
    ASSERT_EQ(entity.cTypeInfo().size(), declared + 1);
    const datacore::clsTypeInfo* extra = entity.cTypeInfo().last();
    EXPECT_EQ(extra->TableField(), "uf_Extra");
    // An empty class field marks a column that the class does not declare. It can still be read
    // and found by its table name, in any case of letters.
    EXPECT_TRUE(extra->ClassField().isEmpty());
    EXPECT_TRUE(extra->Loaded());
    EXPECT_EQ(entity.FieldbyName(QStringLiteral("UF_EXTRA")).toString(), "x");
    EXPECT_EQ(entity.FindField(QStringLiteral("uf_extra")), extra);
}

TEST(YBOSupportTest, EveryUndeclaredColumnIsFoundByItsNameAndTheFirstOfANameKeepsIt)
{
    Country entity;
    const int declared = entity.cTypeInfo().size();
    // Five undeclared columns give four descriptors, since uf_Uno and UF_UNO are one name when
    // case is ignored. Their positions are Uno 0, Dos 1, Cuatro 2 and Tres 3. Uno first takes "a"
    // and then "c" from the later column, so "c" is what remains.
    db::Recordset rs = countryRows({{3, Guid1, QStringLiteral("MX"), QStringLiteral("México"), QStringLiteral("a"),
                                     QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("c"), QStringLiteral("d")}},
                                   {QStringLiteral("uf_Uno"), QStringLiteral("uf_Dos"), QStringLiteral("uf_Cuatro"),
                                    QStringLiteral("UF_UNO"), QStringLiteral("uf_Tres")});
    ASSERT_TRUE(CopyFromRecordset(&entity, rs));
    // A second column of a name writes into the first one's descriptor.
    ASSERT_EQ(entity.cTypeInfo().size(), declared + 4);
    const struct
    {
        const char* name;
        const char* value;
        int at; // among the undeclared columns' descriptors
    } cases[] = {{"uf_uno", "c", 0}, {"UF_DOS", "b", 1}, {"uf_cuatro", "e", 2}, {"Uf_Uno", "c", 0}, {"uf_tres", "d", 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(entity.FindField(QLatin1String(c.name)), entity.cTypeInfo().at(declared + c.at)) << c.name;
        EXPECT_EQ(entity.FieldbyName(QLatin1String(c.name)).toString(), QLatin1String(c.value)) << c.name;
    }
    // The descriptor keeps its first position but takes the spelling of the last column written
    // into it.
    EXPECT_EQ(entity.cTypeInfo().at(declared)->TableField(), "UF_UNO");
    // The declared fields must still be found by name after the list has grown.
    EXPECT_EQ(entity.FindField(QStringLiteral("Nombre"))->Value().toString(), QString::fromUtf8("México"));
}

class YBOSupportDbTest : public testing_support::DatabaseTest
{
protected:
    // Returns the key by looking the GUID up again, so a GUID may be used only once per database.
    // The check is EXPECT_TRUE because GoogleTest's ASSERT macros work only in functions that
    // return void.
    qint64 insertCountry(db::Connection& c, const QString& guid, const QDateTime& stamp)
    {
        EXPECT_TRUE(c.Execute(QStringLiteral("INSERT INTO Pais (Codigo, Nombre, Sys_GUID, Sys_TimeStamp) VALUES (?, ?, ?, ?)"),
                              {QStringLiteral("MX"), QStringLiteral("México"), guid, stamp}))
            << c.lastErrorText().toStdString();
        return c.scalar(QStringLiteral("SELECT Sys_PK FROM Pais WHERE Sys_GUID = ?"), {guid})->toLongLong();
    }
};

TEST_F(YBOSupportDbTest, ResolveKeyTakesNumbersAsKeysAndLongTextsAsGuids)
{
    const qint64 key = insertCountry(cnn(), Guid1, QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    // A number is returned as the key, whereas the text "15" is neither a key nor a GUID and gives
    // 0. A GUID is looked up after trimming and without regard to case. An unknown one gives 0,
    // and so does one cut to 31 characters.
    const struct
    {
        QVariant value;
        qint64 expected;
    } cases[] = {
        {QStringLiteral("15"), 0},
        {15, 15},
        {15.0, 15},
        {vb::Null(), 0},
        {QVariant(), 0},
        {Guid2, 0},
        {Guid1, key},
        {QStringLiteral("  ") + Guid1.toLower() + QStringLiteral(" "), key},
        {Guid1.left(31), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveKey(c.value, QStringLiteral("Pais"), &cnn()), c.expected) << c.value.toString().toStdString();
    // The table name becomes part of the query text, so a name that is no identifier gives 0 and
    // nothing runs; the count below proves that the row is still there.
    EXPECT_EQ(ResolveKey(Guid1, QStringLiteral("Pais; DELETE FROM Pais"), &cnn()), 0);
    EXPECT_EQ(count("Pais"), 1);
}

TEST_F(YBOSupportDbTest, ARowOfAnotherDatabaseTakesTheLocalKeyAndTheLaterStamp)
{
    testing_support::TestDatabase other;
    ASSERT_TRUE(other.ok()) << other.error().toStdString();
    const QDateTime early(QDate(2024, 1, 1), QTime(8, 0));
    const QDateTime late(QDate(2024, 6, 1), QTime(8, 0));
    // The local database holds the first row (late stamp) but not the second.
    insertCountry(cnn(), QStringLiteral("FILLERFILLERFILLERFILLERFILLER00"), early);
    // The filler row makes Guid1 the second row here, while it is the first in the other database.
    // The two keys therefore differ, and a key carried over from the wrong side would show.
    const qint64 local = insertCountry(cnn(), Guid1, late);
    insertCountry(other.connection(), Guid1, early);
    insertCountry(other.connection(), Guid2, late);

    auto rs = other.connection().OpenRecordset(QStringLiteral("SELECT * FROM Pais ORDER BY Sys_PK"));
    ASSERT_TRUE(rs);
    Country a;
    a.setADOCnn(&cnn());
    // The same recordset serves Guid1, then Guid2, then Guid1 again, so the row is found by its
    // GUID wherever the recordset stands.
    ASSERT_TRUE(a.LoadFromADORecorset(0, *rs, Guid1, &other.connection()));
    EXPECT_EQ(a.CurrentAction(), datacore::Edit);
    EXPECT_EQ(a.keyValue(), local);
    // The local stamp of June is later than the January one in the row, so the local one is kept.
    EXPECT_EQ(a.Sys_TimeStamp(), late);

    Country b;
    b.setADOCnn(&cnn());
    ASSERT_TRUE(b.LoadFromADORecorset(0, *rs, Guid2, &other.connection()));
    // Guid2 is unknown locally, so the entity becomes a new row: key 0 in place of the other
    // database's key, and the row's own stamp.
    EXPECT_EQ(b.CurrentAction(), datacore::AddNew);
    EXPECT_EQ(b.keyValue(), 0);
    EXPECT_EQ(b.Sys_TimeStamp(), late);

    // An earlier local stamp leaves the row's own.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Pais SET Sys_TimeStamp = ? WHERE Sys_PK = ?"),
                              {QDateTime(QDate(2023, 1, 1), QTime(0, 0)), local}));
    Country c;
    c.setADOCnn(&cnn());
    ASSERT_TRUE(c.LoadFromADORecorset(0, *rs, Guid1, nullptr)); // detached: looked up too
    EXPECT_EQ(c.CurrentAction(), datacore::Edit);
    // Now the local stamp is from 2023 and the row's from January 2024, so the row's is the later
    // one and stays.
    EXPECT_EQ(c.Sys_TimeStamp(), early);

    // The same row saved from the other database updates the local one.
    ASSERT_TRUE(b.Update()) << b.lastErrDescrip.toStdString();
    EXPECT_EQ(count("Pais", "Sys_GUID = ?", {Guid2}), 1);
    // This entity was loaded while the local stamp was still June. The stamp has since been set
    // back to 2023, and the save must pass all the same.
    ASSERT_TRUE(a.Update()) << a.lastErrDescrip.toStdString();
    // The filler, Guid1 and Guid2: saving `b` added a row, while saving `a` wrote over the local
    // one.
    EXPECT_EQ(count("Pais"), 3);
}

TEST_F(YBOSupportDbTest, ARowReadOnTheEntitysOwnDatabaseIsEditedWithoutALookUp)
{
    insertCountry(cnn(), Guid1, QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    // The rows are read before the GUID is changed below, so the recordset and the table disagree
    // on purpose.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT * FROM Pais"));
    ASSERT_TRUE(rs);
    Country entity;
    entity.setADOCnn(&cnn());
    // The row's GUID is made unknown locally: only a look-up would notice.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Pais SET Sys_GUID = ?"), {Guid2}));
    // The source connection is the entity's own, so the key in the row already holds here. A
    // look-up by the old GUID would find nothing and give AddNew, so Edit proves that none was
    // made.
    ASSERT_TRUE(entity.LoadFromADORecorset(0, *rs, QString(), &cnn()));
    EXPECT_EQ(entity.CurrentAction(), datacore::Edit);
    EXPECT_GT(entity.keyValue(), 0);
}

} // namespace
