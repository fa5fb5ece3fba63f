/*
 * Checks the databases that tests are given: what the seed puts into them, and that each one
 * starts fresh whatever an earlier test did. SeedDbTest reads users, groups, rights, passwords and
 * globals through the fixture's connection and compares them with fixed lists. The fresh-database
 * tests create TestDatabase objects on schemas from ownSchema(), damage one, and let expectFresh()
 * examine another against the counts from freshCounts() and the keys from nextKeyOf(). The tests
 * at the end need no database and cover the key that names a template and the rule that tells
 * database suites by their name.
 */
#include "framework/testing/ExtraTables.h"
#include "framework/testing/TestDatabase.h"

#include "framework/gatekeep/KnownRights.h"
#include "framework/gatekeep/Passwords.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using testing_support::TestDatabase;

namespace {

const QVariantList none;

// --- The seed ------------------------------------------------------------

class SeedDbTest : public testing_support::DatabaseTest
{
protected:
    // Returns the first column of the result as text, in the order of the query. A failed query
    // gives an empty list too, but it also records a failure here, so it cannot pass for a user or
    // group that rightly has no rights.
    QStringList column(const QString& sql, const QVariantList& values = none)
    {
        QStringList texts;
        const auto rs = cnn().OpenRecordset(sql, values);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << cnn().lastErrorText().toStdString();
        if (rs)
            for (const QVariantList& row : rs->GetRows())
                texts << row.value(0).toString();
        return texts;
    }
};

TEST_F(SeedDbTest, UsersHaveTheDocumentedGroupsAndRights)
{
    // Groups must be listed by their key and rights by their code, because the queries below sort
    // that way and the lists are compared in order.
    const struct { int key; const char* user; const char* name; QStringList groups; QStringList rights; } cases[] = {
        {1, "admin", "Administrador", {"Administradores"}, {}},
        {2, "cajero", "Cajero", {"Cajeros"}, {"QJ1-20-10-013"}},
        {3, "gerente", "Gerente", {"Cajeros", "Supervisores"}, {}},
        {4, "mesero", "Mesero", {}, {}},
    };
    // The loop looks up just the listed keys, so a user added to the seed would go unnoticed
    // without this count.
    EXPECT_EQ(count(QStringLiteral("TUser")), 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(column(QStringLiteral("SELECT Usuario FROM TUser WHERE Sys_PK = ?"), {c.key}),
                  QStringList{QString::fromUtf8(c.user)});
        // The condition on Habilitado makes a disabled user come back as an empty list, which then
        // differs from the expected name.
        EXPECT_EQ(column(QStringLiteral("SELECT Nombre FROM TUser WHERE Sys_PK = ? AND Habilitado = 1"), {c.key}),
                  QStringList{QString::fromUtf8(c.name)});
        EXPECT_EQ(column(QStringLiteral("SELECT g.Nombre FROM UserGroup_TUser_ m JOIN UserGroup g ON g.Sys_PK = m.IGrupo"
                                        " WHERE m.IUsuario = ? ORDER BY g.Sys_PK"),
                         {c.key}),
                  c.groups);
        // Reads the rights given to the user directly. Those that come through a group are left
        // out, which is why gerente has none here although both of its groups hold some.
        EXPECT_EQ(column(QStringLiteral("SELECT r.Codigo FROM UserRight_TUser_ u JOIN UserRight r ON r.Sys_PK = u.IDerecho"
                                        " WHERE u.IUsuario = ? ORDER BY r.Codigo"),
                         {c.key}),
                  c.rights);
    }
}

TEST_F(SeedDbTest, GroupsHoldTheDocumentedRights)
{
    const struct { int key; const char* name; bool administrators; QStringList rights; } cases[] = {
        {1, "Administradores", true, {}},
        {2, "Cajeros", false, {"QJ1-20-10-007", "QJ1-20-10-010", "QJ1-20-10-011", "QJ1-20-12-001", "QJ1-20-30-601"}},
        {3, "Supervisores", false,
         {"QJ1-20-10-003", "QJ1-20-10-004", "QJ1-20-10-012", "QJ1-20-10-015", "QJ1-20-11-009", "QJ1-20-11-010",
          "QJ1-20-11-011", "QJ1-20-30-606"}},
    };
    EXPECT_EQ(count(QStringLiteral("UserGroup")), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Key, name and administrator flag are matched in one condition, so a single wrong value
        // brings the count to 0.
        EXPECT_EQ(count(QStringLiteral("UserGroup"), QStringLiteral("Sys_PK = ? AND Nombre = ? AND Administradores = ?"),
                        {c.key, QString::fromUtf8(c.name), c.administrators ? 1 : 0}),
                  1);
        EXPECT_EQ(column(QStringLiteral("SELECT r.Codigo FROM UserRight_UserGroup_ g JOIN UserRight r ON r.Sys_PK = g.IDerecho"
                                        " WHERE g.IGrupo = ? ORDER BY r.Codigo"),
                         {c.key}),
                  c.rights);
    }
}

TEST_F(SeedDbTest, RightsAreTheKnownOnesInTheirOrder)
{
    // Code and description are joined into one text, so a changed description fails the comparison
    // just as a changed code or a different order does.
    QStringList known;
    for (const gatekeep::RightInfo& right : gatekeep::knownRights())
        known << right.code + QLatin1Char('|') + right.description;
    EXPECT_EQ(column(QStringLiteral("SELECT CONCAT(Codigo, '|', Descripcion) FROM UserRight ORDER BY Sys_PK")), known);
    // Together with the equal number of rows above, a highest key equal to that number means the
    // keys run from 1 without a gap.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM UserRight")).toLongLong(), known.size());
}

TEST_F(SeedDbTest, EachPasswordIsTheLogInNameAndNoOther)
{
    const auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Usuario, ClaveHash FROM TUser ORDER BY Sys_PK"));
    ASSERT_TRUE(rs);
    const QList<QVariantList> rows = rs->GetRows();
    // Without this, an empty table would skip the loop and the test would pass having verified
    // nothing.
    ASSERT_EQ(rows.size(), 4);
    for (const QVariantList& row : rows) {
        const QString user = row.value(0).toString();
        const QString hash = row.value(1).toString();
        SCOPED_TRACE(user.toStdString());
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
        EXPECT_TRUE(gatekeep::verifyPassword(hash, user));
        // The log-in names are in lower case, so "CAJERO" must fail where "cajero" passes: the
        // password is case-sensitive.
        EXPECT_FALSE(gatekeep::verifyPassword(hash, user.toUpper()));
        // The wrong password is another user's name: "admin" for all but admin, who gets "cajero",
        // so it never equals the right one.
        EXPECT_FALSE(gatekeep::verifyPassword(hash, QStringLiteral("admin") == user ? QStringLiteral("cajero")
                                                                                  : QStringLiteral("admin")));
    }
}

TEST_F(SeedDbTest, GlobalsAndTheSchemaVersionAreIn)
{
    const QStringList globals =
        column(QStringLiteral("SELECT CONCAT(VarName, '=', VarValue) FROM GlobalVar ORDER BY Sys_PK"));
    // Stops the test unless there are three rows, because at(2) below must not reach past the end
    // of the list.
    ASSERT_EQ(globals.size(), 3);
    EXPECT_EQ(globals.mid(0, 2), (QStringList{QStringLiteral("QJCA001=2"), QStringLiteral("QJCA003=$ #,#.#")}));
    // The installation's waiter-identification key: random, never a constant.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^gvar_ClaveMeseros=1:[0-9a-f]{64}$")).match(globals.at(2)).hasMatch())
        << globals.at(2).toStdString();
    // Made by the history: version 1, then a row for each step.
    QStringList versions;
    // With a Version of 3 this gives 1, 2, 3, so a step left out of the history table or written
    // twice shows up as a different list.
    for (int v = 1; v <= schema::Schema::Version; ++v)
        versions << QString::number(v);
    EXPECT_EQ(column(QStringLiteral("SELECT Version FROM ut_version_esquema ORDER BY Version")), versions);
}

// --- Every database starts fresh -------------------------------------------

// A schema of its own (one extra table, or two) gives each of these tests a
// template and, on MariaDB, a pool nobody else claims: the next database
// handed out is the one the last case wrote into, brought back.
const schema::Schema& ownSchema(int extraTables = 1)
{
    // Both schemas are built once, on the first call, and live until the program ends, so callers
    // may keep the reference. An argument of 1 picks the first; any other value gives the one with
    // two extra tables.
    static const schema::Schema one = testing_support::withExtraTables(schema::Schema::suite(), 1);
    static const schema::Schema two = testing_support::withExtraTables(schema::Schema::suite(), 2);
    return extraTables == 1 ? one : two;
}

// What a fresh database holds, table by table.
QHash<QString, qint64> freshCounts(const schema::Schema& schema)
{
    // The order of the steps matters. All tables start at 0, then the seed's sizes are assigned
    // over that, and the additions come last: GlobalVar has 2 seeded rows and ends at 3, but the
    // assignment would wipe out the extra row if it came later.
    QHash<QString, qint64> counts;
    for (const schema::Table& t : schema.tables())
        counts.insert(t.name(), 0);
    for (const testing_support::SeedTable& t : testing_support::seedTables())
        counts[t.table] = t.rows.size();
    // Version 1 and a row for each step of the history.
    counts[QStringLiteral("ut_version_esquema")] = schema::Schema::Version;
    // The installation's waiter-identification key, beside the seed's rows.
    counts[QStringLiteral("GlobalVar")] += 1;
    return counts;
}

// The key a fresh table hands out next: `single` (the one after its highest)
// on a single server. A node of a cluster hands out keys in steps of the
// cluster's size from an offset of its own, so that no two nodes give the
// same one: there, the first of its keys after the table's highest (the
// installation's own rows took keys in those steps too).
qint64 nextKeyOf(db::Connection& c, const QString& table, qint64 single)
{
    if (c.engine() != db::Engine::MariaDB)
        return single;
    const auto steps = c.OpenRecordset(QStringLiteral("SELECT @@auto_increment_increment, @@auto_increment_offset"));
    // A step of 1, or settings that cannot be read, count as a single server.
    if (!steps || !steps->hasRow() || steps->field(0).asLong() <= 1)
        return single;
    const qint64 step = steps->field(0).asLong();
    const qint64 offset = steps->field(1).asLong();
    // With a highest key of 3, steps of 3 and an offset of 2, the search starts at 4, where 4 - 2
    // is no multiple of 3, and stops at 5. An empty table starts the search at 1.
    qint64 next = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM ") + table).value_or(0).toLongLong() + 1;
    while ((next - offset) % step != 0)
        ++next;
    return next;
}

// Call this once for a database: it inserts rows of its own to see their keys, so the database is
// no longer fresh afterwards. A failed ASSERT leaves this function but not the test that called
// it.
void expectFresh(TestDatabase& database, const schema::Schema& schema = ownSchema())
{
    db::Connection& c = database.connection();
    const QHash<QString, qint64> counts = freshCounts(schema);
    // Asks every table of the schema, so one that was dropped and not restored fails here as a
    // query error.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const auto rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + it.key());
        ASSERT_TRUE(rows) << it.key().toStdString() << ": " << c.lastErrorText().toStdString();
        EXPECT_EQ(rows->toLongLong(), it.value()) << it.key().toStdString();
    }
    // Row counts cannot show a changed value; this name is the one that a case below overwrites.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM TUser WHERE Sys_PK = 2")).value_or(QVariant()),
              QStringLiteral("Cajero"));
    // The columns are the schema's, no more.
    const auto rs = c.OpenRecordset(QStringLiteral("SELECT * FROM GlobalVar WHERE Sys_PK = 1"));
    ASSERT_TRUE(rs) << c.lastErrorText().toStdString();
    // An added column leaves the counts and values as they were and shows only in the number of
    // fields.
    EXPECT_EQ(rs->FieldCount(), schema.findTable(QStringLiteral("GlobalVar"))->columns().size());
    // New keys start where a fresh database starts them.
    const struct { const char* table; const char* sql; qint64 key; } inserts[] = {
        {"GlobalVar", "INSERT INTO GlobalVar (VarName, VarValue) VALUES ('QJCA999', 'n')", 4},
        {"ut_registro_transaccion",
         "INSERT INTO ut_registro_transaccion (IUsuario, Tipo, Clave, Entidad, Notas) VALUES (1, 1, 1, 1, 'n')", 1},
        {"zz_extra_001", "INSERT INTO zz_extra_001 (Codigo) VALUES ('n')", 1},
    };
    for (const auto& insert : inserts) {
        // Must be worked out before the insert, since on a cluster it starts from the table's
        // highest key, which the insert raises. On a single server GlobalVar hands out 4 after its
        // three rows, and the two empty tables hand out 1.
        const qint64 expected = nextKeyOf(c, QString::fromUtf8(insert.table), insert.key);
        ASSERT_TRUE(c.Execute(QString::fromUtf8(insert.sql))) << insert.sql << ": " << c.lastErrorText().toStdString();
        EXPECT_EQ(c.lastInsertId(), expected) << insert.sql;
    }
}

TEST(FreshDatabaseDbTest, WhatATestWroteIsGoneForTheNext)
{
    // Each case leaves a different trace for expectFresh() to find: a count, a value, a key or the
    // structure. The row with key 5000, for example, tests that the key counter is put back too,
    // since removing the row alone could leave the next key at 5001.
    const struct { const char* what; QStringList statements; } cases[] = {
        {"a row added to a seeded table", {"INSERT INTO GlobalVar (VarName, VarValue) VALUES ('QJCA500', 'x')"}},
        {"a seeded row changed", {"UPDATE TUser SET Nombre = 'Otro' WHERE Sys_PK = 2"}},
        {"seeded rows deleted", {"DELETE FROM UserRight_UserGroup_", "DELETE FROM UserGroup_TUser_"}},
        {"the version row changed", {"UPDATE ut_version_esquema SET Version = 999"}},
        {"rows added to empty tables", {"INSERT INTO ut_registro_transaccion (Notas) VALUES ('a')",
                                        "INSERT INTO zz_extra_001 (Codigo) VALUES ('a')",
                                        "INSERT INTO zz_extra_001 (Codigo) VALUES ('b')"}},
        {"rows added and deleted again", {"INSERT INTO ut_registro_transaccion (Notas) VALUES ('a')",
                                          "INSERT INTO GlobalVar (VarName) VALUES ('QJCA501')",
                                          "DELETE FROM ut_registro_transaccion", "DELETE FROM GlobalVar"}},
        {"a row with a high key", {"INSERT INTO zz_extra_001 (Sys_PK, Codigo) VALUES (5000, 'alto')"}},
        {"a table dropped", {"DROP TABLE GlobalVar"}},
        {"a column added", {"ALTER TABLE GlobalVar ADD COLUMN Sobrante INTEGER"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block ends this database before the next one is requested. Were both
            // alive, the second could not be the one that was just written into, and the test
            // would show nothing about restoring it.
            TestDatabase used(ownSchema());
            ASSERT_TRUE(used.ok()) << used.error().toStdString();
            for (const QString& statement : c.statements)
                ASSERT_TRUE(used.connection().Execute(statement))
                    << statement.toStdString() << ": " << used.connection().lastErrorText().toStdString();
        }
        TestDatabase next(ownSchema());
        ASSERT_TRUE(next.ok()) << next.error().toStdString();
        expectFresh(next);
    }
}

TEST(FreshDatabaseDbTest, TwoAtOnceAreApart)
{
    // Both are held at the same time, so neither can be the other brought back. The schema with
    // two extra tables keeps this test away from the databases of the test before.
    TestDatabase first(ownSchema(2));
    TestDatabase second(ownSchema(2));
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    ASSERT_TRUE(second.ok()) << second.error().toStdString();
    ASSERT_TRUE(first.connection().Execute(QStringLiteral("DELETE FROM TUser")));
    ASSERT_TRUE(first.connection().Execute(QStringLiteral("INSERT INTO zz_extra_001 (Codigo) VALUES ('uno')")));
    // The second was opened before the first was emptied, so a shared file or server database
    // would show the missing users and the extra row here.
    expectFresh(second, ownSchema(2));
    // A failed query gives -1, which cannot be mistaken for the expected 0.
    EXPECT_EQ(first.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM TUser")).value_or(-1).toInt(), 0);
}

TEST(FreshDatabaseDbTest, TheSqliteTemplateIsOneFinishedFileAlone)
{
    if (TestDatabase::useMariaDb())
        GTEST_SKIP() << "SQLite only";
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // Set before the first TestDatabase is made, so the template has to be built in this empty
    // folder and what is found there afterwards comes from this test alone.
    qputenv("SUITE_FIXTURE_CACHE", cache.path().toUtf8());
    {
        TestDatabase first(ownSchema());
        ASSERT_TRUE(first.ok()) << first.error().toStdString();
        TestDatabase second(ownSchema());
        ASSERT_TRUE(second.ok()) << second.error().toStdString();
        // The two tests' databases are separate files even though they come from one template.
        EXPECT_NE(first.info().file, second.info().file);
    }
    qunsetenv("SUITE_FIXTURE_CACHE");

    const QString name = QStringLiteral("sqlite-%1.db").arg(testing_support::fixtureKey(ownSchema(), db::Engine::SQLite));
    // Listed after both databases are closed and before alone.db is put into the same folder,
    // which would otherwise count as a stray file.
    const QStringList files = QDir(cache.path()).entryList(QDir::Files);
    // The template and its lock file; nothing half-built, no log beside it.
    EXPECT_TRUE(files.contains(name)) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& file : files)
        EXPECT_TRUE(file == name || file.endsWith(QStringLiteral(".lock"))) << file.toStdString();
    // The file alone, copied without anything beside it, holds the seed.
    const QString alone = cache.filePath(QStringLiteral("alone.db"));
    // SQLite can keep recent changes in a log beside the main file. Had any of the seed still been
    // there, this copy would lack it and the counts below would fall short.
    ASSERT_TRUE(QFile::copy(QDir(cache.path()).filePath(name), alone));
    db::Connection copy;
    db::ConnectionInfo info;
    info.file = alone;
    ASSERT_TRUE(copy.Open(info)) << copy.lastErrorText().toStdString();
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM TUser")).value_or(-1).toInt(), 4);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM UserRight")).value_or(-1).toInt(),
              gatekeep::knownRights().size());
}

// --- Keys and names ----------------------------------------------------------

TEST(FixtureKey, ChangesWithTheSchemaAndTheEngineOnly)
{
    const schema::Schema& suite = schema::Schema::suite();
    const QString base = testing_support::fixtureKey(suite, db::Engine::SQLite);
    EXPECT_EQ(base.size(), 16);
    // A copy of the schema must give the same key: it depends on what the schema holds, not on
    // which object holds it.
    EXPECT_EQ(testing_support::fixtureKey(schema::Schema(suite), db::Engine::SQLite), base);
    EXPECT_NE(testing_support::fixtureKey(suite, db::Engine::MariaDB), base);
    EXPECT_NE(testing_support::fixtureKey(testing_support::withExtraTables(suite, 1), db::Engine::SQLite), base);
    // Worked on as a copy, because the suite's schema is shared by the other tests.
    schema::Schema wider = suite;
    wider.addTable(QStringLiteral("GlobalVar2")).key(QStringLiteral("Sys_PK"));
    EXPECT_NE(testing_support::fixtureKey(wider, db::Engine::SQLite), base);
}

TEST(DatabaseSuiteName, OnlyNamesEndingInDbTestAreDatabaseSuites)
{
    // GoogleTest puts the name of a parameterised instance before a slash and the number of a
    // typed one after it, so the ending has to be found in both "Tables/MissingTableDbTest" and
    // "StoresDbTest/0". "DbTestHelpers" has the word at its start and must not count.
    const struct { const char* suite; bool database; } cases[] = {
        {"ConnectionDbTest", true},
        {"Tables/MissingTableDbTest", true},  // parameterised
        {"StoresDbTest/0", true},             // typed
        {"ConnectionTest", false},
        {"DbTestHelpers", false},
        {"Placeholders", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testing_support::isDatabaseSuiteName(c.suite), c.database) << c.suite;
}

} // namespace
