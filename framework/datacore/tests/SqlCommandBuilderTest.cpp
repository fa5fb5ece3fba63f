/*
 * Checks the INSERT, UPDATE and DELETE commands built from a list of field descriptors: their
 * exact text, the values bound to their placeholders, and the input that is refused. A test fills
 * a Fields list, passes it to a SqlCommandBuilder and then reads either the returned command or
 * the error state kept in MngSQL(). The builder also writes into the descriptors it was given, so
 * a new GUID is read from the list after the build, not before. Only the database test at the end
 * gives its commands a connection; the others compare text and values alone.
 */
#include "framework/datacore/SqlCommandBuilder.h"

#include "framework/datacore/clsTypeInfo.h"
#include "framework/datacore/tests/TestEntities.h"
#include "framework/core/Vb.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>
#include <vector>

using datacore::clsTypeInfo;
using datacore::SqlCommand;
using datacore::SqlCommandBuilder;

namespace {

// A descriptor list built by hand, owned by the fixture.
class Fields
{
public:
    // The name serves as both class field and table field. The pointer returned stays good for as
    // long as the Fields object lives: `list` holds plain pointers, `owned` keeps the objects, and
    // growth of the vector moves the unique_ptrs but not the descriptors.
    clsTypeInfo* add(const QString& name, const QString& type, const QVariant& value, int size = 0,
                     bool required = false)
    {
        auto f = std::make_unique<clsTypeInfo>();
        f->setClassField(name);
        f->setTableField(name);
        f->setClassType(type);
        f->setSize(size);
        f->setIsRequired(required);
        if (value.isValid())
            f->setValue(value);
        list.append(f.get());
        owned.push_back(std::move(f));
        return list.last();
    }
    // Call this last: several tests take list.last() to be the GUID descriptor. Key 0 stands for a
    // row that is not saved yet.
    void addSystem(qint64 key = 0, const QString& guid = {})
    {
        add(QStringLiteral("Sys_PK"), QStringLiteral("Long"), key, 0, true);
        // A fixed moment in the past, so that a test can tell it from the stamp the builder puts
        // in its place.
        add(QStringLiteral("Sys_TimeStamp"), QStringLiteral("Date"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), 0, true);
        add(QStringLiteral("Sys_GUID"), QStringLiteral("String"), guid, 32, true);
    }
    QList<clsTypeInfo*> list;

private:
    std::vector<std::unique_ptr<clsTypeInfo>> owned;
};

// Counts question marks in the whole text. This equals the number of parameters only because
// values stay out of the text and a valid name cannot hold the mark.
int placeholders(const QString& sql)
{
    return static_cast<int>(sql.count(QLatin1Char('?')));
}

// Eight descriptors give five columns: the second spelling of Codigo, the collection and Sys_PK
// all drop out, and the rest keep the order of the list.
TEST(SqlCommandBuilderTest, InsertWritesEachColumnOnceWithBoundValuesAndANewGuid)
{
    Fields f;
    f.add("Codigo", "String", QStringLiteral("O'Neil"), 8, true);
    f.add("codigo", "String", QStringLiteral("segundo"), 8);    // same column: the first wins
    // A collection has no column in its owner's table; its rows live in a table of their own.
    datacore::DataCollection members([] { return new coretest::CityRow; });
    f.add("Ciudades", "Collection", QVariant::fromValue<QObject*>(&members));
    coretest::Country held;
    // A reference is written as the key of the object it points to, so this 7 must come back as
    // parameter 1.
    held.setKeyValue(7);
    f.add("IPais", "Object", QVariant::fromValue<QObject*>(&held));
    // An optional reference to nothing still gets its column, with Null bound to it.
    f.add("IOtro", "Object", QVariant::fromValue<QObject*>(nullptr));
    f.addSystem();

    SqlCommandBuilder builder;
    const auto cmd = builder.genInserCmd(f.list, QStringLiteral("Pais"), QStringLiteral("SQLite"));
    ASSERT_TRUE(cmd.has_value()) << builder.MngSQL()->Description().toStdString();
    EXPECT_FALSE(builder.MngSQL()->Status());
    const QString sql = cmd->CommandText();
    EXPECT_EQ(sql, "INSERT INTO Pais (Codigo, IPais, IOtro, Sys_TimeStamp, Sys_GUID) VALUES (?, ?, ?, ?, ?)");
    EXPECT_FALSE(sql.contains(QLatin1String("O'Neil")));
    ASSERT_EQ(cmd->Parameters().size(), placeholders(sql));
    EXPECT_EQ(cmd->Parameters()[0].toString(), "O'Neil");
    EXPECT_EQ(cmd->Parameters()[1].toLongLong(), 7);
    EXPECT_TRUE(vb::IsNull(cmd->Parameters()[2]));
    EXPECT_NE(cmd->Parameters()[3].toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    // Read from the descriptor, not from the command: the builder stores the GUID it makes in the
    // field, so the entity and the row end up with the same one.
    const QString guid = f.list.last()->Value().toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(guid).hasMatch()) << guid.toStdString();
    EXPECT_EQ(cmd->Parameters()[4].toString(), guid);
    // What the row will hold, so that the caller need not read it back.
    EXPECT_EQ(cmd->writtenTimeStamp(), cmd->Parameters()[3].toDateTime());
    // The stamp holds whole seconds. The database test below relies on it being equal to what the
    // column gives back.
    EXPECT_EQ(cmd->writtenTimeStamp().time().msec(), 0);
    // An insert has no key to tell yet, so it reports 0; an update reports the key of its row.
    EXPECT_EQ(cmd->rowKey(), 0);
}

TEST(SqlCommandBuilderTest, InsertKeepsAGuidTheEntityAlreadyHolds)
{
    Fields f;
    f.add("Codigo", "String", QStringLiteral("MX"), 8, true);
    f.addSystem(0, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    SqlCommandBuilder builder;
    const auto cmd = builder.genInserCmd(f.list, QStringLiteral("Pais"));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(f.list.last()->Value().toString(), "0123456789ABCDEF0123456789ABCDEF");
}

// One field that must stop the build, with the error code and a piece of the message expected for
// it. The piece is UTF-8, since some messages hold accented letters.
struct RefusalCase
{
    const char* name;
    const char* type;
    QVariant value;
    int size;
    bool required;
    int error;
    const char* textContains;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case in its output,
// so it must stay in the same namespace as RefusalCase.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name << " " << c.type << " " << c.value.toString().toStdString();
}

class SqlCommandBuilderRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SqlCommandBuilderRefusal, NoCommandAndATextForBothStatements)
{
    const RefusalCase& c = GetParam();
    // The same bad field must be refused by both statements with the same code and text, so a
    // check made for only one of them fails here.
    for (const bool insert : {true, false}) {
        Fields f;
        clsTypeInfo* field = f.add(QLatin1String(c.name), QLatin1String(c.type), c.value, c.size, c.required);
        // An update passes over a field that was neither read nor changed. Without this mark it
        // could skip the bad value and build a command after all.
        field->setLoaded(true);
        // The system fields are filled properly for either statement, with key 5 for the update to
        // name its row, so the field under test is the only one at fault.
        f.addSystem(insert ? 0 : 5, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        SqlCommandBuilder builder;
        const auto cmd = insert ? builder.genInserCmd(f.list, QStringLiteral("Pais"))
                                : builder.genUpdateCmd(f.list, QStringLiteral("Pais"));
        EXPECT_FALSE(cmd.has_value()) << c.name;
        EXPECT_TRUE(builder.MngSQL()->Status());
        EXPECT_EQ(builder.MngSQL()->lastError(), c.error);
        EXPECT_TRUE(builder.MngSQL()->Description().contains(QString::fromUtf8(c.textContains)))
            << builder.MngSQL()->Description().toStdString();
    }
}

// The cases cover missing required values, texts that are too long, values that do not convert,
// and a bad column name. Three blanks count as missing, and so does a reference with key 0. Nine
// characters exceed a size of 8. For numbers, 3000000000 is above the 32-bit limit of 2147483647
// and 40000 is above the 16-bit limit of 32767.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlCommandBuilderRefusal,
    ::testing::Values(
        RefusalCase{"Codigo", "String", QString(), 8, true, SqlCommandBuilder::ErrRequired, "Codigo"},
        RefusalCase{"Codigo", "String", QStringLiteral("   "), 8, true, SqlCommandBuilder::ErrRequired, "Codigo"},
        RefusalCase{"Codigo", "String", vb::Null(), 8, true, SqlCommandBuilder::ErrRequired, "Codigo"},
        RefusalCase{"IPais", "Object", QVariant::fromValue<QObject*>(nullptr), 0, true, SqlCommandBuilder::ErrRequired, "IPais"},
        RefusalCase{"IPais", "Object", QVariant(qint64(0)), 0, true, SqlCommandBuilder::ErrRequired, "IPais"},
        RefusalCase{"Codigo", "String", QStringLiteral("123456789"), 8, false, SqlCommandBuilder::ErrTooLong, "admite 8"},
        // No size on the descriptor: the schema's column size rules.
        RefusalCase{"Nombre", "", QString(51, QLatin1Char('n')), 0, false, SqlCommandBuilder::ErrTooLong, "admite 50"},
        RefusalCase{"Numero", "Long", QStringLiteral("doce"), 0, false, SqlCommandBuilder::ErrBadValue, "Numero"},
        RefusalCase{"Numero", "Long", QVariant(qint64(3000000000LL)), 0, false, SqlCommandBuilder::ErrBadValue, "Numero"},
        RefusalCase{"Chico", "Integer", 40000, 0, false, SqlCommandBuilder::ErrBadValue, "Chico"},
        RefusalCase{"Activo", "Boolean", QStringLiteral("quizá"), 0, false, SqlCommandBuilder::ErrBadValue, "Activo"},
        RefusalCase{"Fecha", "Date", QStringLiteral("ayer"), 0, false, SqlCommandBuilder::ErrBadValue, "Fecha"},
        RefusalCase{"Nombre; DROP TABLE Pais", "String", QStringLiteral("x"), 0, false, SqlCommandBuilder::ErrInvalidName, "no es válido"}));

// The limit of 8 counts neither bytes nor QChar units. "ñandúñan" has 8 characters but 11 UTF-8
// bytes and fits. Eight emoji fit too, though QString::size() gives 16 for them, while nine do
// not.
TEST(SqlCommandBuilderTest, TextsAreMeasuredInCharactersAsTheEnginesCountThem)
{
    const struct
    {
        QString text;
        bool fits;
    } cases[] = {
        {QString::fromUtf8("ñandúñandú"), false},
        {QString::fromUtf8("ñandúñan"), true},
        {QString::fromUtf8("😀😀😀😀😀😀😀😀"), true},
        {QString::fromUtf8("😀😀😀😀😀😀😀😀😀"), false},
        {QString(), true},
    };
    for (const auto& c : cases) {
        Fields f;
        // The field is left optional, so the empty text is judged by its length and not refused as
        // missing.
        f.add("Codigo", "String", c.text, 8);
        f.addSystem();
        SqlCommandBuilder builder;
        EXPECT_EQ(builder.genInserCmd(f.list, QStringLiteral("Pais")).has_value(), c.fits) << c.text.toStdString();
    }
}

TEST(SqlCommandBuilderTest, ATableNameThatIsNoIdentifierIsRefused)
{
    Fields f;
    f.add("Codigo", "String", QStringLiteral("MX"), 8, true);
    f.addSystem();
    SqlCommandBuilder builder;
    // A table name cannot be bound as a value and has to stand in the text itself, so it must pass
    // the identifier check before any text is built.
    EXPECT_FALSE(builder.genInserCmd(f.list, QStringLiteral("Pais WHERE 1=1")).has_value());
    EXPECT_EQ(builder.MngSQL()->lastError(), SqlCommandBuilder::ErrInvalidName);
    EXPECT_FALSE(builder.genDeleteCmd(1, QVariant(), QStringLiteral("Pais;")).has_value());
    // A later good build clears the state.
    EXPECT_TRUE(builder.genDeleteCmd(1, QVariant(), QStringLiteral("Pais")).has_value());
    EXPECT_FALSE(builder.MngSQL()->Status());
}

TEST(SqlCommandBuilderTest, AnIdentifierIsALetterOrUnderscoreThenUpTo63LettersDigitsOrUnderscores)
{
    for (const char* good : {"Pais", "_x", "FK_Proyecto_EquipoTrabajo", "a1", "Z"})
        EXPECT_TRUE(SqlCommandBuilder::isIdentifier(QLatin1String(good))) << good;
    // One letter and 63 digits make 64 characters, the longest name accepted; one more digit is
    // refused.
    const QString longest = QStringLiteral("a") + QString(63, QLatin1Char('9'));
    EXPECT_TRUE(SqlCommandBuilder::isIdentifier(longest));
    EXPECT_FALSE(SqlCommandBuilder::isIdentifier(longest + QLatin1Char('9')));
    // The name with a line break at its end matters if the check is a regular expression: there
    // `$` also matches just before a final line break, so a plain `^...$` would let it through.
    for (const char* bad : {"", "1a", "Pais\n", "Pais ", " Pais", "Pa-is", "Pais;", "Pa.is", "Pa\tis", "a`b"})
        EXPECT_FALSE(SqlCommandBuilder::isIdentifier(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(SqlCommandBuilder::isIdentifier(QString::fromUtf8("Año"))) << "letters beyond ASCII";
}

// A plain field is written if it is marked as loaded or modified. A reference without either mark
// is written when its object has a key, which is how IPais gets in while IOtro stays out.
TEST(SqlCommandBuilderTest, UpdateWritesOnlyWhatWasReadOrChangedAndNamesTheKey)
{
    Fields f;
    f.add("Codigo", "String", QStringLiteral("MX"), 8, true)->setLoaded(true);
    f.add("CodigoTel", "String", QStringLiteral("52"), 5);      // neither read nor changed
    f.add("Nombre", "String", QStringLiteral("México"), 50, true)->setIsModified(true);
    coretest::Country pointed;
    pointed.setKeyValue(9);
    f.add("IPais", "Object", QVariant::fromValue<QObject*>(&pointed)); // re-pointed reference: written
    coretest::Country none;
    f.add("IOtro", "Object", QVariant::fromValue<QObject*>(&none));    // key 0, untouched: left alone
    f.addSystem(12, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    // The last descriptor is the GUID, and this mark puts it in the SET list. The time stamp has
    // no mark and is written all the same.
    f.list.last()->setLoaded(true);

    SqlCommandBuilder builder;
    const auto cmd = builder.genUpdateCmd(f.list, QStringLiteral("Pais"));
    ASSERT_TRUE(cmd) << builder.MngSQL()->Description().toStdString();
    EXPECT_EQ(cmd->CommandText(),
              "UPDATE Pais SET Codigo = ?, Nombre = ?, IPais = ?, Sys_TimeStamp = ?, Sys_GUID = ? WHERE Sys_PK = ?");
    // Five values for the SET list, then the key for the WHERE clause. The order must follow the
    // placeholders, so the key is last.
    ASSERT_EQ(cmd->Parameters().size(), 6);
    EXPECT_EQ(cmd->Parameters()[2].toLongLong(), 9);
    EXPECT_EQ(cmd->Parameters()[5].toLongLong(), 12);
    EXPECT_EQ(cmd->rowKey(), 12);
    EXPECT_EQ(cmd->writtenTimeStamp(), cmd->Parameters()[3].toDateTime());
}

TEST(SqlCommandBuilderTest, ACommandWithoutATimeStampColumnTellsOfNone)
{
    Fields f;
    f.add("Codigo", "String", QStringLiteral("MX"), 8, true)->setLoaded(true);
    // The same list serves both statements: the insert leaves the key column out and the update
    // takes 5 as its row. An invalid writtenTimeStamp() tells the caller that no stamp was
    // written.
    f.add("Sys_PK", "Long", 5, 0, true);
    SqlCommandBuilder builder;
    const auto insert = builder.genInserCmd(f.list, QStringLiteral("Pais"));
    const auto update = builder.genUpdateCmd(f.list, QStringLiteral("Pais"));
    ASSERT_TRUE(insert && update);
    EXPECT_FALSE(insert->CommandText().contains(QLatin1String("Sys_TimeStamp")));
    EXPECT_FALSE(insert->writtenTimeStamp().isValid());
    EXPECT_FALSE(update->writtenTimeStamp().isValid());
    EXPECT_EQ(update->rowKey(), 5);
}

TEST(SqlCommandBuilderTest, DeleteNamesTheKeyAsAValue)
{
    SqlCommandBuilder builder;
    // The time stamp passed here does not reach the command: the row is named by its key alone,
    // with one condition and one parameter.
    const auto cmd = builder.genDeleteCmd(42, QDateTime::currentDateTime(), QStringLiteral("Ciudad"));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->CommandText(), "DELETE FROM Ciudad WHERE Sys_PK = ?");
    EXPECT_EQ(cmd->Parameters(), QVariantList{qint64(42)});
}

class SqlCommandBuilderDbTest : public testing_support::DatabaseTest {};

TEST_F(SqlCommandBuilderDbTest, CommandsRunOnTheEngineWithTextsStoredAsGiven)
{
    Fields f;
    // The quotes, the backslash and the comment mark must come back unchanged, which holds because
    // the texts travel as bound values and are not part of the statement.
    f.add("Codigo", "String", QStringLiteral("a'b\\c"), 8, true);
    f.add("Nombre", "String", QStringLiteral("Ñandú \"x\" '; --"), 50, true);
    f.addSystem();
    SqlCommandBuilder builder;
    auto insert = builder.genInserCmd(f.list, QStringLiteral("Pais"));
    ASSERT_TRUE(insert);
    // A run without a connection returns false and leaves the command usable: the same object runs
    // once it has a connection.
    EXPECT_FALSE(insert->Execute()) << "no connection: nothing runs";
    insert->setActiveConnection(&cnn());
    qint64 affected = 0;
    ASSERT_TRUE(insert->Execute(&affected)) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(affected, 1);
    const QString guid = f.list.last()->Value().toString();
    EXPECT_EQ(scalar("SELECT Codigo FROM Pais WHERE Sys_GUID = ?", {guid}).toString(), "a'b\\c");
    EXPECT_EQ(scalar("SELECT Nombre FROM Pais WHERE Sys_GUID = ?", {guid}).toString(), "Ñandú \"x\" '; --");
    EXPECT_EQ(scalar("SELECT Sys_TimeStamp FROM Pais WHERE Sys_GUID = ?", {guid}).toDateTime(),
              insert->writtenTimeStamp());

    // The insert does not report the new key. The GUID was known before the row was written, so it
    // is what finds the row again.
    const qint64 key = scalar("SELECT Sys_PK FROM Pais WHERE Sys_GUID = ?", {guid}).toLongLong();
    auto del = builder.genDeleteCmd(key, QVariant(), QStringLiteral("Pais"));
    del->setActiveConnection(&cnn());
    ASSERT_TRUE(del->Execute(&affected));
    EXPECT_EQ(affected, 1);
    // A command can run more than once. Deleting a row that is already gone still succeeds, so
    // only the affected count tells whether anything was deleted.
    ASSERT_TRUE(del->Execute(&affected));
    EXPECT_EQ(affected, 0);
}

} // namespace
