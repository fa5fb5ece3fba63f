/*
 * Runs ScriptRunner on small script files against a test database and looks at the rows left
 * behind. Each file is written to a temporary folder, handed to RunDataFile (tab-separated rows
 * under an "@table: columns" header) or RunSqlFile, and judged by the result, lastError() and the
 * UserRight table. The rows use codes starting with "ZZ-", so that the counts can pick them out.
 * The rule being held is all or nothing: a file that fails part way must leave no row. The last
 * test checks isIdentifier alone and needs no database.
 */
#include "setup/shared/SetupServices.h"

#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ScriptRunnerDbTest : public testing_support::DatabaseTest
{
protected:
    // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
    // void.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(testing_support::writeFile(path, text));
        return path;
    }
    QTemporaryDir folder;
    setup::ScriptRunner runner;
};

TEST_F(ScriptRunnerDbTest, ADataFileInsertsTheRowsWhoseKeyIsNewAndLeavesTheOthers)
{
    // This row has the key of the first data line but another description, so an overwrite would
    // show as "Después" in place of "Antes".
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO UserRight (Codigo, Descripcion) VALUES (?, ?)"),
                              {QStringLiteral("ZZ-01"), QStringLiteral("Antes")}));
    // Mixes "\r\n" and "\n" endings, a "#" comment and a blank last line. The ";" and the quotes
    // in the second row must arrive as plain text.
    const QString file = write(QStringLiteral("sitems.dat"), "# permisos\n@UserRight: Codigo, Descripcion\r\n"
                                                             "ZZ-01\tDespués\r\nZZ-02\tNuevo; con 'comillas'\n\n");
    ASSERT_TRUE(runner.RunDataFile(cnn(), file)) << runner.lastError().toStdString();
    EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("SELECT Codigo, Descripcion FROM UserRight WHERE "
                                                               "Codigo LIKE 'ZZ-%' ORDER BY Codigo")),
              (QStringList{QStringLiteral("ZZ-01|Antes"), QStringLiteral("ZZ-02|Nuevo; con 'comillas'")}));
    // A second run changes nothing.
    ASSERT_TRUE(runner.RunDataFile(cnn(), file));
    EXPECT_EQ(count(QStringLiteral("UserRight"), QStringLiteral("Codigo LIKE 'ZZ-%'")), 2);
}

TEST_F(ScriptRunnerDbTest, AFileThatFailsAnywhereLeavesTheDatabaseAsItWas)
{
    // Apart from no-header.dat, each case starts with a valid ZZ-03 insert before the faulty part,
    // so a count of 0 proves that earlier work was undone. short-row.dat gives one value for two
    // columns, and open.sql ends in a statement without its ";".
    const struct
    {
        const char* name;
        QByteArray text;
        bool data;
    } cases[] = {
        {"bad-table.dat", "@UserRight: Codigo, Descripcion\nZZ-03\tUno\n@UserRight; DROP TABLE TUser: Codigo\nx\n", true},
        {"bad-column.dat", "@UserRight: Codigo, Descripcion\nZZ-03\tUno\n@UserRight: Codigo, (Descripcion)\nx\ty\n", true},
        {"short-row.dat", "@UserRight: Codigo, Descripcion\nZZ-03\tUno\nZZ-04\n", true},
        {"no-header.dat", "ZZ-03\tUno\n", true},
        {"bad.sql", "INSERT INTO UserRight (Codigo, Descripcion) VALUES ('ZZ-03', 'Uno');\n"
                    "-- luego uno que falla\nINSERT INTO TablaQueNoExiste (x) VALUES (1);\n", false},
        {"open.sql", "INSERT INTO UserRight (Codigo, Descripcion) VALUES ('ZZ-03', 'Uno');\nSELECT 1\n", false},
    };
    for (const auto& c : cases) {
        const QString file = write(QString::fromLatin1(c.name), c.text);
        EXPECT_FALSE(c.data ? runner.RunDataFile(cnn(), file) : runner.RunSqlFile(cnn(), file)) << c.name;
        EXPECT_FALSE(runner.lastError().isEmpty()) << c.name;
        EXPECT_EQ(count(QStringLiteral("UserRight"), QStringLiteral("Codigo LIKE 'ZZ-%'")), 0) << c.name;
    }
    // A file that does not exist is a failure too, not an empty script.
    EXPECT_FALSE(runner.RunSqlFile(cnn(), folder.filePath(QStringLiteral("falta.sql"))));
}

TEST_F(ScriptRunnerDbTest, AnSqlFileRunsEveryStatementInOneGo)
{
    // The first statement follows a comment and spans two lines, so statements have to be split at
    // ";" and not at line ends.
    const QString file = write(QStringLiteral("pos_access.sql"),
                               "-- dos permisos\nINSERT INTO UserRight (Codigo, Descripcion)\n"
                               "  VALUES ('ZZ-05', 'Cinco');\nINSERT INTO UserRight (Codigo, Descripcion) VALUES "
                               "('ZZ-06', 'Seis');\n");
    ASSERT_TRUE(runner.RunSqlFile(cnn(), file)) << runner.lastError().toStdString();
    EXPECT_EQ(count(QStringLiteral("UserRight"), QStringLiteral("Codigo IN ('ZZ-05', 'ZZ-06')")), 2);
}

TEST(SetupIdentifierTest, OnlyLettersDigitsAndUnderscoresNameATable)
{
    for (const char* good : {"BlockDocumentos", "ut_CFDInfo", "T1"})
        EXPECT_TRUE(setup::isIdentifier(QString::fromLatin1(good))) << good;
    // "Tabla\n" is here because a regular expression ending in "$" would accept a name with one
    // trailing newline.
    for (const char* bad : {"", "Block Documentos", "a;b", "Venta--", "x.y", "\"T\"", "Tabla\n"})
        EXPECT_FALSE(setup::isIdentifier(QString::fromLatin1(bad))) << bad;
}

} // namespace
