// What the schema makes both engines refuse or do alike: foreign keys, the
// limits of each column type, text comparison in unique indexes, the version
// of the schema, and the dialect's LEFT/RIGHT.
#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"

using schema::OnDelete;
using schema::Schema;
using schema::Type;
using testing_support::DatabaseTest;

namespace {

// Fixture for tests that provoke the engine and look at what it refuses. create() turns a small
// Schema into tables for rules the real schema does not show in one place; insert() reports
// success instead of asserting, since many cases expect a refusal. Tests usually pair that answer
// with a row count, so that a statement refused but half done would be noticed.
class EngineRulesDbTest : public DatabaseTest
{
protected:
    // Creates the tables of a small description on the test database.
    void create(const Schema& s)
    {
        // Runs the statements in the order ddl() gives them and stops at the first failure. The
        // assertion leaves just this function, so the calling test goes on.
        for (const QString& statement : s.ddl(engine()))
            ASSERT_TRUE(cnn().Execute(statement)) << statement.toStdString() << ": " << cnn().lastErrorText().toStdString();
    }

    // Builds one mark per column, so two columns give "VALUES (?, ?)"; values must come in the
    // same number and order. Columns left out take their defaults. Returns false on refusal, with
    // the engine's reason in lastErrorText().
    bool insert(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // Table and column names are pasted into the statement, values are bound. Names must
        // therefore be literals of the tests.
        return cnn().Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             values);
    }

    // Finds a right by its code, so that tests do not depend on the key the seed gave it.
    qint64 rightKey(const char* code)
    {
        return scalar(QStringLiteral("SELECT Sys_PK FROM UserRight WHERE Codigo = ?"), {QString::fromUtf8(code)}).toLongLong();
    }
};

// ---- Foreign keys --------------------------------------------------------

TEST_F(EngineRulesDbTest, ALinkToARowThatDoesNotExistIsRefused)
{
    const qint64 right = rightKey("QJ1-20-10-003");
    // A code that is not found could turn into 0, and then the cases meant to be accepted would
    // fail for the wrong reason.
    ASSERT_GT(right, 0);
    // A key the seed does not use. Each link table below gets one good pair and two bad ones, with
    // the missing row on either side in turn, so both of its foreign keys are tested.
    const qint64 missing = 9999;
    // The seed: users 1-4, groups 1-3; user 4 and group 1 hold nothing yet.
    const struct { const char* table; const char* first; const char* second; qint64 a; qint64 b; bool accepted; } cases[] = {
        {"UserGroup_TUser_", "IGrupo", "IUsuario", 2, 4, true},
        {"UserGroup_TUser_", "IGrupo", "IUsuario", missing, 4, false},
        {"UserGroup_TUser_", "IGrupo", "IUsuario", 2, missing, false},
        {"UserRight_TUser_", "IDerecho", "IUsuario", right, 4, true},
        {"UserRight_TUser_", "IDerecho", "IUsuario", missing, 4, false},
        {"UserRight_TUser_", "IDerecho", "IUsuario", right, missing, false},
        {"UserRight_UserGroup_", "IDerecho", "IGrupo", right, 1, true},
        {"UserRight_UserGroup_", "IDerecho", "IGrupo", missing, 1, false},
        {"UserRight_UserGroup_", "IDerecho", "IGrupo", right, missing, false},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const qint64 before = count(table);
        const bool done = insert(table, {QString::fromUtf8(c.first), QString::fromUtf8(c.second)}, {c.a, c.b});
        EXPECT_EQ(done, c.accepted) << c.table << " " << c.a << ", " << c.b << ": " << cnn().lastErrorText().toStdString();
        // The count must agree with the answer: one more row if accepted, none if refused.
        EXPECT_EQ(count(table), before + (c.accepted ? 1 : 0)) << c.table << " " << c.a << ", " << c.b;
    }
    // Nor can a link be turned into an orphan afterwards.
    EXPECT_FALSE(cnn().Execute(QStringLiteral("UPDATE UserGroup_TUser_ SET IUsuario = ? WHERE IUsuario = 4"), {missing}));
    // The link of user 4 accepted in the first case is still there, unchanged by the refused
    // update.
    EXPECT_EQ(count(QStringLiteral("UserGroup_TUser_"), QStringLiteral("IUsuario = 4")), 1);
}

// Counts the links before and after deleting one user, one group and one right. Links of the
// deleted rows must be gone, while those of user 3 and group 2 to other rows must remain.
TEST_F(EngineRulesDbTest, DeletingAUserGroupOrRightRemovesItsLinksOnly)
{
    struct Link { const char* table; const char* where; };
    const Link linkCases[] = {
        {"UserGroup_TUser_", "IUsuario = 2"},   {"UserRight_TUser_", "IUsuario = 2"},
        {"UserGroup_TUser_", "IGrupo = 3"},     {"UserRight_UserGroup_", "IGrupo = 3"},
        {"UserRight_UserGroup_", "IDerecho = ?"},
    };
    const qint64 right = rightKey("QJ1-20-10-007");  // held by the Cajeros group
    // Binds the right's key just for the condition that has a mark; the others carry their key in
    // the text and get an empty list.
    const auto links = [&](const Link& l) {
        const QString where = QString::fromUtf8(l.where);
        return count(QString::fromUtf8(l.table), where, where.contains(QLatin1Char('?')) ? QVariantList{right} : QVariantList{});
    };
    // Without links to begin with, the zero expected after the deletes would prove nothing.
    for (const auto& l : linkCases)
        ASSERT_GT(links(l), 0) << l.table << " " << l.where;
    // Taken before the deletes, because user 3 belongs to group 3 and loses exactly that
    // membership with it.
    const qint64 membershipsOfUser3 = count(QStringLiteral("UserGroup_TUser_"), QStringLiteral("IUsuario = 3"));

    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM TUser WHERE Sys_PK = 2"))) << cnn().lastErrorText().toStdString();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM UserGroup WHERE Sys_PK = 3"))) << cnn().lastErrorText().toStdString();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM UserRight WHERE Sys_PK = ?"), {right})) << cnn().lastErrorText().toStdString();

    for (const auto& l : linkCases)
        EXPECT_EQ(links(l), 0) << l.table << " " << l.where;
    EXPECT_EQ(count(QStringLiteral("UserGroup_TUser_"), QStringLiteral("IUsuario = 3")), membershipsOfUser3 - 1)
        << "user 3 keeps the group that was not deleted";
    EXPECT_GT(count(QStringLiteral("UserRight_UserGroup_"), QStringLiteral("IGrupo = 2")), 0);
}

// Builds a parent table and a child with one link per delete action, then deletes a parent through
// each link and follows what happens to the child.
TEST_F(EngineRulesDbTest, EachDeleteActionDoesWhatItSays)
{
    Schema s;
    s.addTable(QStringLiteral("Padre")).systemColumns().text(QStringLiteral("Nombre"), 20);
    s.addTable(QStringLiteral("Hijo"))
        .systemColumns()
        .column(QStringLiteral("IBorra"), Type::Long).references(QStringLiteral("Padre"), OnDelete::Cascade)
        .column(QStringLiteral("IAnula"), Type::Long).references(QStringLiteral("Padre"), OnDelete::SetNull)
        .column(QStringLiteral("IImpide"), Type::Long).references(QStringLiteral("Padre"), OnDelete::Restrict);
    // Checks the description before it becomes tables, so that a mistake in it is reported as such
    // and not as an engine error.
    ASSERT_TRUE(s.lint().isEmpty()) << s.lint().join(QLatin1Char('\n')).toStdString();
    create(s);
    // The keys the engine gave (a cluster's nodes hand them out in steps).
    QList<qint64> parents;
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(insert(QStringLiteral("Padre"), {QStringLiteral("Nombre")}, {QStringLiteral("p%1").arg(i)}));
        // Read right after each insert, while it still refers to that row. The cases below use
        // positions in this list, not keys.
        parents << cnn().lastInsertId();
    }
    const QStringList columns{QStringLiteral("IBorra"), QStringLiteral("IAnula"), QStringLiteral("IImpide")};
    // The child under test: parent 0 through cascade, parent 1 through set null, parent 2 through
    // restrict.
    ASSERT_TRUE(insert(QStringLiteral("Hijo"), columns, {parents[0], parents[1], parents[2]}))
        << cnn().lastErrorText().toStdString();
    // A bystander that hangs from parent 3, which is not deleted. It must survive all three cases,
    // which is why the child count ends at 1 and not at 0.
    ASSERT_TRUE(insert(QStringLiteral("Hijo"), columns, {parents[3], parents[3], QVariant()}))
        << cnn().lastErrorText().toStdString();

    // The cases act on the same child one after another, so their order matters. Restrict goes
    // first while its link is intact; cascade goes last because it removes the child that the
    // other two need.
    const struct { int parent; bool deleted; qint64 children; qint64 nulled; } cases[] = {
        {2, false, 2, 0},  // restrict: the parent stays, and so does its child
        {1, true, 2, 1},   // set null: the child stays without its parent
        {0, true, 1, 0},   // cascade: the child goes with its parent
    };
    for (const auto& c : cases) {
        const qint64 parent = parents[c.parent];
        EXPECT_EQ(cnn().Execute(QStringLiteral("DELETE FROM Padre WHERE Sys_PK = ?"), {parent}), c.deleted) << parent;
        EXPECT_EQ(count(QStringLiteral("Padre"), QStringLiteral("Sys_PK = ?"), {parent}), c.deleted ? 0 : 1) << parent;
        EXPECT_EQ(count(QStringLiteral("Hijo")), c.children) << parent;
        // Restricting IImpide to parent 2 singles out the first child. Its IAnula is set at first
        // (0), NULL after the second case (1), and the row is gone after the third (0).
        EXPECT_EQ(count(QStringLiteral("Hijo"), QStringLiteral("IAnula IS NULL AND IImpide = ?"), {parents[2]}), c.nulled)
            << parent;
    }
}

// ---- Limits of each column type -------------------------------------------

TEST_F(EngineRulesDbTest, AValueBeyondItsColumnIsRefusedOnBothEngines)
{
    Schema s;
    // One table with a column per type. Each case fills a single column and leaves the others out,
    // so a refusal can come just from the value under test.
    s.addTable(QStringLiteral("Limites"))
        .systemColumns()
        .text(QStringLiteral("Texto"), 5)
        .column(QStringLiteral("Corto"), Type::Int)
        .column(QStringLiteral("Largo"), Type::Long)
        .column(QStringLiteral("Marca"), Type::Boolean);
    create(s);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    // Text is measured in characters: "ñandú" fits 5 although it takes 7 bytes in UTF-8, and five
    // smiles fit although they are 10 UTF-16 units. The zero character must not end the text: with
    // "cdef" after it there are 7 characters, and cutting at the zero would let them pass. Int
    // holds 16 bits and Long 32, so the values just outside are passed as qint64 where an int
    // could not hold them. Boolean accepts small numbers up to 127.
    const struct { const char* column; QVariant value; bool accepted; } cases[] = {
        {"Texto", QStringLiteral("abcde"), true},
        {"Texto", QStringLiteral("abcdef"), false},
        {"Texto", QString::fromUtf8("ñandú"), true},
        {"Texto", QString::fromUtf8("ñandús"), false},
        {"Texto", smile.repeated(5), true},
        {"Texto", smile.repeated(6), false},
        {"Texto", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), true},
        {"Texto", QStringLiteral("ab") + QChar(0) + QStringLiteral("cdef"), false},
        // MariaDB drops blanks beyond the size instead of refusing them.
        {"Texto", QStringLiteral("abcde   "), true},
        {"Texto", QStringLiteral("abcd  f"), false},
        {"Corto", 32767, true},
        {"Corto", -32768, true},
        {"Corto", 32768, false},
        {"Corto", -32769, false},
        {"Largo", qint64(2147483647), true},
        {"Largo", qint64(-2147483648LL), true},
        {"Largo", qint64(2147483648LL), false},
        {"Largo", qint64(-2147483649LL), false},
        {"Marca", true, true},
        {"Marca", 127, true},
        {"Marca", 128, false},
    };
    for (const auto& c : cases) {
        const qint64 before = count(QStringLiteral("Limites"));
        const bool done = insert(QStringLiteral("Limites"), {QString::fromUtf8(c.column)}, {c.value});
        EXPECT_EQ(done, c.accepted) << c.column << " = " << c.value.toString().toStdString() << ": "
                                    << cnn().lastErrorText().toStdString();
        // Catches an engine that reports an error but keeps a shortened or clamped value.
        EXPECT_EQ(count(QStringLiteral("Limites")), before + (c.accepted ? 1 : 0)) << c.column;
    }
    // An update is held to the same limits.
    ASSERT_TRUE(insert(QStringLiteral("Limites"), {QStringLiteral("Texto"), QStringLiteral("Corto")}, {QStringLiteral("zz"), 1}));
    EXPECT_FALSE(cnn().Execute(QStringLiteral("UPDATE Limites SET Texto = ? WHERE Texto = 'zz'"), {QStringLiteral("zzzzzz")}));
    // The sum, 40001, is worked out by the engine, so the limit has to hold for computed values as
    // well as for bound ones.
    EXPECT_FALSE(cnn().Execute(QStringLiteral("UPDATE Limites SET Corto = Corto + 40000 WHERE Texto = 'zz'")));
    // Both updates left the row as it was inserted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Corto FROM Limites WHERE Texto = 'zz'")).toInt(), 1);
}

// Checks textFits() twice per name: against the known limit of 50, and against what the engine
// does when the same name is inserted. A caller can then ask first and get the answer the insert
// would give.
TEST_F(EngineRulesDbTest, TextFitsAnswersAsTheEngineDoes)
{
    // GlobalVar.VarName holds 50 characters, and is unique: each name starts
    // with a digit of its own.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct { QString character; int characters; } cases[] = {
        {QStringLiteral("a"), 50}, {QStringLiteral("a"), 51},
        {QString(QChar(0x00F1)), 50}, {QString(QChar(0x00F1)), 51},
        {smile, 50}, {smile, 51},
        {smile, 27},  // 53 UTF-16 units, 27 characters
    };
    // Seven cases take the digits 0 to 6. A tenth case would still have one digit, an eleventh
    // would not, and the length worked out below would be off by one.
    int i = 0;
    for (const auto& c : cases) {
        // The digit counts as one character, so the rest is one shorter: for 27 smiles it is the
        // digit and 26 smiles, 1 + 52 = 53 UTF-16 units.
        const QString name = QString::number(i++) + c.character.repeated(c.characters - 1);
        const bool fits = schema::textFits(QStringLiteral("GlobalVar"), QStringLiteral("VarName"), name);
        EXPECT_EQ(fits, c.characters <= 50) << c.characters;
        EXPECT_EQ(insert(QStringLiteral("GlobalVar"), {QStringLiteral("VarName")}, {name}), fits)
            << c.characters << " characters: " << cnn().lastErrorText().toStdString();
    }
    // Blanks beyond the size count, so that what a caller lets through is
    // stored alike on both engines.
    EXPECT_FALSE(schema::textFits(QStringLiteral("GlobalVar"), QStringLiteral("VarName"), QString(49, QLatin1Char('a')) + QStringLiteral("  ")));
    // Nothing is inserted here, so no distinguishing digit is needed: 50 smiles, 100 UTF-16 units,
    // are within the limit and one more is beyond it.
    EXPECT_TRUE(schema::textFits(QStringLiteral("GlobalVar"), QStringLiteral("VarName"), smile.repeated(50)));
    EXPECT_FALSE(schema::textFits(QStringLiteral("GlobalVar"), QStringLiteral("VarName"), smile.repeated(51)));
}

// ---- Text comparison in unique indexes ------------------------------------

TEST_F(EngineRulesDbTest, AUniqueIndexComparesTextAlikeOnBothEngines)
{
    // Case, accents and trailing blanks make no difference, so the first three pairs collide. The
    // last two show that a text that merely begins with the other remains a different name.
    const struct { const char* first; const char* second; bool secondAccepted; } cases[] = {
        {"ÑANDÚ", "ñandú", false},
        {"Ñandú", "nandu", false},     // accents are ignored
        {"José", "JOSE ", false},      // and so are trailing blanks
        {"Crème", "creme brûlée", true},
        {"ñandú", "ñandúes", true},
    };
    for (const auto& c : cases) {
        // Removes the pair of the previous case and keeps the seeded groups 1 to 3. Otherwise
        // "ÑANDÚ" of the first case would refuse "Ñandú", the first name of the second.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM UserGroup WHERE Sys_PK > 3")));
        ASSERT_TRUE(insert(QStringLiteral("UserGroup"), {QStringLiteral("Nombre")}, {QString::fromUtf8(c.first)}))
            << c.first << ": " << cnn().lastErrorText().toStdString();
        EXPECT_EQ(insert(QStringLiteral("UserGroup"), {QStringLiteral("Nombre")}, {QString::fromUtf8(c.second)}), c.secondAccepted)
            << c.first << " / " << c.second;
    }
}

// ---- Version of the schema -------------------------------------------------

TEST_F(EngineRulesDbTest, ADatabaseOfAnotherVersionIsRefused)
{
    // The common end of the messages that name a version; the one for an unreadable table does not
    // have it.
    const QString needs = QStringLiteral(" y este programa necesita la versión %1.").arg(Schema::Version);
    // Each case starts from one row with the right version and spoils it. The insert leaves two
    // rows, Version and Version + 1, and the message must name the higher. An empty table and a
    // missing one are told apart by their messages.
    const struct { const char* change; QVariantList values; bool accepted; QString message; } cases[] = {
        {"", {}, true, QString()},
        {"UPDATE ut_version_esquema SET Version = ?", {Schema::Version + 2},
         false, QStringLiteral("La base de datos tiene la versión %1 del esquema").arg(Schema::Version + 2) + needs},
        {"INSERT INTO ut_version_esquema (Version) VALUES (?)", {Schema::Version + 1},
         false, QStringLiteral("La base de datos tiene la versión %1 del esquema").arg(Schema::Version + 1) + needs},
        {"DELETE FROM ut_version_esquema", {},
         false, QStringLiteral("La base de datos no tiene registrada la versión de su esquema") + needs},
        {"DROP TABLE ut_version_esquema", {}, false, QStringLiteral("No se pudo leer la versión del esquema de la base de datos: ")},  // and the engine's text
    };
    for (const auto& c : cases) {  // the table goes last
        // Restores the single correct row, so the cases do not add up. This needs the table, which
        // is why the case that drops it can have none after it.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_version_esquema")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (?)"), {Schema::Version}));
        if (*c.change) {
            ASSERT_TRUE(cnn().Execute(QString::fromUtf8(c.change), c.values)) << c.change;
        }
        // As a program does right after opening the database.
        const auto program = database().openAnother();
        ASSERT_TRUE(program->isOpen());
        // Text left over from before: success must clear it and a refusal must replace it, so a
        // message that checkVersion() never touched fails either way.
        QString message = QStringLiteral("anterior");
        EXPECT_EQ(schema::checkVersion(*program, &message), c.accepted) << c.change;
        if (c.accepted) {
            EXPECT_EQ(message, QString()) << c.change;
        } else {
            // Compares the beginning because the case without a table ends in the engine's own
            // words, which differ between engines.
            EXPECT_TRUE(message.startsWith(c.message)) << c.change << ": " << message.toStdString();
        }
    }
}

// The reverse of the previous test: the database stays as it is, and the version the program needs
// is passed in by hand through the longer form of checkVersion().
TEST_F(EngineRulesDbTest, AProgramOfAnotherVersionRefusesThisDatabase)
{
    QString message;
    EXPECT_FALSE(schema::checkVersion(cnn(), Schema::Version + 2, &message));
    // The database's version comes first in the text and the program's second; swapped numbers
    // would fail here.
    EXPECT_EQ(message, QStringLiteral("La base de datos tiene la versión %1 del esquema y este programa necesita la versión %2.")
                           .arg(Schema::Version)
                           .arg(Schema::Version + 2));
    EXPECT_TRUE(schema::checkVersion(cnn(), Schema::Version, &message));
    EXPECT_TRUE(message.isEmpty());

    // A connection that is not open proves nothing.
    cnn().Close();
    // Comes last because the fixture's connection is closed from here on. Not being able to read
    // the version counts as a refusal, with the same beginning of message as a missing table.
    EXPECT_FALSE(schema::checkVersion(cnn(), &message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("No se pudo leer la versión del esquema de la base de datos")))
        << message.toStdString();
}

// ---- LEFT and RIGHT ------------------------------------------------------

TEST_F(EngineRulesDbTest, LeftAndRightAnswerAlikeOnBothEngines)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A count beyond the length gives the whole text, zero or a negative one gives an empty text.
    // A smile is one character, not half of a pair, and blanks at the end are kept: the right two
    // of "a b " are "b" and a blank.
    const struct { QString text; int count; QString left; QString right; } cases[] = {
        {QString::fromUtf8("ñandú"), 2, QString::fromUtf8("ña"), QString::fromUtf8("dú")},
        {QStringLiteral("abc"), 3, QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("abc"), 7, QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("abc"), -2, QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral(""), 3, QStringLiteral(""), QStringLiteral("")},
        {smile + QStringLiteral("x") + smile, 1, smile, smile},
        {QStringLiteral("a b "), 2, QStringLiteral("a "), QStringLiteral("b ")},
    };
    const db::Dialect& d = cnn().dialect();
    for (const auto& c : cases) {
        // The dialect writes the count into the SQL, while the text is a mark. Both expressions
        // have one, so the text is bound twice.
        const QString sql = QStringLiteral("SELECT %1, %2").arg(d.left(QStringLiteral("?"), c.count), d.right(QStringLiteral("?"), c.count));
        auto rs = cnn().OpenRecordset(sql, {c.text, c.text});
        ASSERT_TRUE(rs && rs->hasRow()) << sql.toStdString() << ": " << cnn().lastErrorText().toStdString();
        EXPECT_EQ(rs->field(0).asString(), c.left) << c.text.toStdString() << " " << c.count;
        EXPECT_EQ(rs->field(1).asString(), c.right) << c.text.toStdString() << " " << c.count;
    }
    // Over a column, as reports use them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM TUser WHERE Sys_PK = 1").arg(d.right(QStringLiteral("Usuario"), 3))).toString(),
              QStringLiteral("min"));
}

} // namespace
