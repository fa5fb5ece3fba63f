/*
 * Drives the scripts' database object from JavaScript: statements with bound values, recordset
 * walks, error properties and the time limit. The fixture puts a cDB over the test connection into
 * the host as ThisCnn, and run() hands back the value of a script's last expression. Results are
 * checked in that value and also straight on the connection, so a fault in the script's view of
 * the data cannot hide itself.
 */
#include "pos/shared/script/ScriptData.h"

#include "pos/shared/script/ScriptHost.h"

#include "framework/testing/TestDatabase.h"

#include <QJSEngine>

#include <gtest/gtest.h>

namespace {

// The database as "pos.js" sees it, driven from a script.
class ScriptDataDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        database = std::make_unique<pos::cDB>(&cnn());
        host.addObject(QStringLiteral("ThisCnn"), database.get());
    }

    QJSValue run(const QString& code)
    {
        const pos::ScriptResult result = host.addCode(code, QStringLiteral("prueba.js"));
        // A failed script is reported here without ending the test, so the caller goes on with
        // whatever value the result holds.
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return result.value;
    }

    // The test owns this object; host is declared after it and so destroyed first, which keeps
    // ThisCnn valid for as long as the engine exists.
    std::unique_ptr<pos::cDB> database;
    pos::ScriptHost host;
};

TEST_F(ScriptDataDbTest, RecordsetsWalkWithBoundParameters)
{
    // Quotes, a backslash and a statement separator: pasted into SQL this text would end the
    // literal, while as a bound value it has to come back character by character.
    const QString odd = QStringLiteral("O'Brien \"x\" \\ ;DROP TABLE GlobalVar;--");
    // Handed over as a property of the global object, so the text needs no escaping in the
    // script's source either.
    host.Engine()->globalObject().setProperty(QStringLiteral("raro"), odd);
    EXPECT_TRUE(run(QStringLiteral("ThisCnn.Execute('INSERT INTO GlobalVar (Sys_GUID, VarName, VarValue) VALUES (?, ?, ?)', "
                                   "['g1', 'zz1', raro]) && "
                                   "ThisCnn.Execute('INSERT INTO GlobalVar (Sys_GUID, VarName, VarValue) VALUES (?, ?, ?)', "
                                   "['g2', 'zz2', '2.5'])"))
                    .toBool());
    // The pattern picks zz1 and zz2 in that order. One field is read by name in another letter
    // case and the other by index, where 1 is the second column. After the loop the recordset
    // stands past its last row, and both reads there answer null.
    const QJSValue walked = run(QStringLiteral(
        "var rs = ThisCnn.OpenRecordset('SELECT VarName, VarValue FROM GlobalVar WHERE VarName LIKE ? ORDER BY VarName', ['zz%']);\n"
        "var out = [rs.RecordCount];\n"
        "while (!rs.EOF) { out.push(rs.Fields('varname') + '=' + rs.Fields(1)); rs.MoveNext(); }\n"
        "out.push(rs.Fields('VarName') === null, rs.Fields('NoExiste') === null);\n"
        "out;"));
    EXPECT_EQ(walked.toVariant().toStringList(),
              (QStringList{QStringLiteral("2"), QStringLiteral("zz1=") + odd, QStringLiteral("zz2=2.5"),
                           QStringLiteral("true"), QStringLiteral("true")}));
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarValue = ?"), {odd}), 1);
}

TEST_F(ScriptDataDbTest, StatementsWithoutRowsAndErrors)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (Sys_GUID, VarName, VarValue) VALUES ('g', 'zz', 'a')")));
    // An UPDATE has no rows, so OpenRecordset answers null just as it does on an error;
    // LastErrorCode tells the two apart, 0 here and another value for the misspelt SELECT below.
    const QJSValue update = run(QStringLiteral(
        "[ThisCnn.OpenRecordset('UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?', ['b', 'zz']) === null, "
        "ThisCnn.LastErrorCode]"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = 'zz'")).toString(), QStringLiteral("b"))
        << "the statement ran";
    EXPECT_TRUE(update.property(0).toBool());
    EXPECT_EQ(update.property(1).toInt(), 0) << database->LastErrorDescription().toStdString();

    const QJSValue bad = run(QStringLiteral(
        "[ThisCnn.OpenRecordset('SELEC nada FROM GlobalVar') === null, ThisCnn.LastErrorCode, "
        "ThisCnn.LastErrorDescription]"));
    EXPECT_TRUE(bad.property(0).toBool());
    EXPECT_NE(bad.property(1).toInt(), 0);
    // Compared with the connection's own text instead of fixed words, since the wording depends on
    // the database engine.
    EXPECT_EQ(bad.property(2).toString(), cnn().lastErrorText());
    EXPECT_FALSE(bad.property(2).toString().isEmpty());

    // A later success clears the error.
    const QJSValue good = run(QStringLiteral("[ThisCnn.Scalar('SELECT COUNT(*) FROM GlobalVar WHERE VarName = ?', ['nadie']), "
                                             "ThisCnn.LastErrorCode]"));
    EXPECT_EQ(good.property(0).toInt(), 0);
    EXPECT_EQ(good.property(1).toInt(), 0);
}

// A statement a script runs is stopped with the script's call when the call
// runs out of time, whichever way the script reaches the database; the
// connection stays usable and keeps no limit of its own afterwards.
TEST_F(ScriptDataDbTest, ARunawayStatementOfAScriptIsInterruptedWithTheCall)
{
    host.setTimeLimit(std::chrono::milliseconds(300));
    // A thousand million rows to count.
    const QString endless = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
                                           "SELECT COUNT(*) FROM c a, c b, c d");
    // One statement for each way in. The UPDATE could not change a row even if it finished,
    // because a count is not negative and 0 > count is therefore false.
    QStringList statements{
        QStringLiteral("ThisCnn.Scalar(sql)"),
        QStringLiteral("ThisCnn.OpenRecordset(sql)"),
        QStringLiteral("ThisCnn.Execute('UPDATE GlobalVar SET VarValue = VarValue WHERE 0 > (' + sql + ')')"),
    };
    // SLEEP waits without producing rows, so this case covers a statement that is idle when the
    // limit passes.
    if (engine() == db::Engine::MariaDB)
        statements << QStringLiteral("ThisCnn.Scalar('SELECT SLEEP(120)')");
    for (const QString& statement : std::as_const(statements)) {
        SCOPED_TRACE(statement.toStdString());
        host.Engine()->globalObject().setProperty(QStringLiteral("sql"), endless);
        // Loading just defines the function, replacing that of the round before; the statement
        // itself starts with the call below.
        ASSERT_TRUE(host.addCode(QStringLiteral("function runaway() { %1; return ThisCnn.LastErrorCode; }").arg(statement),
                                 QStringLiteral("prueba.js"))
                        .ok);
        const pos::ScriptResult result = host.call(QStringLiteral("runaway"));
        // The script saw the statement fail (unless the watchdog ended the
        // call first).
        if (!result.interrupted) {
            ASSERT_TRUE(result.ok) << result.error.toStdString();
            EXPECT_NE(result.value.toInt(), 0);
        }
        EXPECT_NE(database->LastErrorCode(), 0);
        EXPECT_TRUE(database->LastErrorDescription().contains(QStringLiteral("interr"), Qt::CaseInsensitive))
            << database->LastErrorDescription().toStdString();
        // A deadline left on the connection would also cut off later statements that no script
        // started.
        EXPECT_FALSE(cnn().statementDeadline().has_value());
        EXPECT_EQ(scalar(QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    }
    // Outside a script call a statement has no limit.
    EXPECT_EQ(database->Scalar(QStringLiteral("SELECT COUNT(*) FROM GlobalVar")).toLongLong(),
              scalar(QStringLiteral("SELECT COUNT(*) FROM GlobalVar")).toLongLong());
    EXPECT_EQ(database->LastErrorCode(), 0);
}

} // namespace
