/*
 * Exercises a database connection from end to end: failures reported by return value and error
 * text, bound values, nested transactions, the tally of statements, SQL functions, exact storage
 * of typed values, and closing and reopening. Most tests write to GlobalVar through setVar() and
 * read back through varValue(), scalar() or count(). They rely on GlobalVar already holding a row
 * QJCA001 with the value 2. The last test uses no fixture and opens connections that must fail.
 */
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"

#include <QDateTime>

using testing_support::DatabaseTest;

namespace {

class ConnectionDbTest : public DatabaseTest
{
protected:
    // Answers false when the insert is refused, which the duplicate key test relies on. The value
    // is a QVariant, so numbers and texts are bound through the same call.
    bool setVar(const QString& name, const QVariant& value)
    {
        return cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"), {name, value});
    }
    // The name is compared by the engine, so it follows the column's own rules on case.
    QVariant varValue(const QString& name)
    {
        return scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"), {name});
    }
};

TEST_F(ConnectionDbTest, FailingStatementAnswersFalseWithTheEngineText)
{
    // Each statement is tried through both Execute() and OpenRecordset(), as both must report
    // failure by their return value and not by throwing. The fragment is looked for without regard
    // to case because engines may word and spell the name differently.
    const struct { const char* sql; const char* fragment; } cases[] = {
        {"SELECT * FROM TablaQueNoExiste", "TablaQueNoExiste"},
        {"INSERT INTO GlobalVar (ColumnaInexistente) VALUES (1)", "ColumnaInexistente"},
        {"SELEC 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_FALSE(cnn().Execute(QString::fromUtf8(c.sql)));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
        EXPECT_NE(cnn().lastErrorNumber(), 0);
        EXPECT_TRUE(cnn().lastErrorText().contains(QString::fromUtf8(c.fragment), Qt::CaseInsensitive))
            << cnn().lastErrorText().toStdString();
        EXPECT_FALSE(cnn().OpenRecordset(QString::fromUtf8(c.sql)).has_value());
    }
    // A success clears the previous error.
    EXPECT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName = ?"), {QStringLiteral("x")}));
    EXPECT_TRUE(cnn().lastErrorText().isEmpty());
}

// The tally counts every statement once, the writes among them, and as a
// durable commit an outer commit or a write outside a transaction; never a
// read, a savepoint's release or a rollback.
TEST_F(ConnectionDbTest, TheTallyCountsStatementsWritesAndDurableCommits)
{
    // The counter gives each write a name of its own, tally1, tally2 and so on. A repeated name
    // would break the uniqueness of VarName and the write would fail.
    int n = 0;
    const auto write = [&] {
        ++n;
        EXPECT_TRUE(setVar(QStringLiteral("tally%1").arg(n), n));
    };
    // Opening and ending a transaction count as statements too. Two writes in a transaction make
    // begin + 2 inserts + commit = 4 statements; the savepoint case makes begin, savepoint,
    // insert, release and commit = 5, of which only the outer commit is durable. The rollback case
    // makes 3, its insert still counting as a write although nothing is kept.
    const struct
    {
        const char* what;
        std::function<void()> work;
        qint64 statements, writes, durableCommits;
    } cases[] = {
        {"a read", [&] { varValue(QStringLiteral("QJCA001")); }, 1, 0, 0},
        {"a write alone", write, 1, 1, 1},
        {"two writes in one transaction",
         [&] {
             EXPECT_EQ(cnn().BeginTrans(), 1);
             write();
             write();
             EXPECT_TRUE(cnn().CommitTrans());
         },
         4, 2, 1},
        {"a savepoint released inside",
         [&] {
             EXPECT_EQ(cnn().BeginTrans(), 1);
             EXPECT_EQ(cnn().BeginTrans(), 2);
             write();
             EXPECT_TRUE(cnn().CommitTrans());
             EXPECT_TRUE(cnn().CommitTrans());
         },
         5, 1, 1},
        {"a transaction rolled back",
         [&] {
             EXPECT_EQ(cnn().BeginTrans(), 1);
             write();
             EXPECT_TRUE(cnn().RollbackTrans());
         },
         3, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken by value so that it holds the counts as they stood before the work; the
        // differences below depend on it not moving with the connection.
        const db::Connection::Tally before = cnn().tally();
        c.work();
        const db::Connection::Tally& after = cnn().tally();
        EXPECT_EQ(after.statements - before.statements, c.statements);
        EXPECT_EQ(after.writes - before.writes, c.writes);
        EXPECT_EQ(after.durableCommits - before.durableCommits, c.durableCommits);
    }
}

TEST_F(ConnectionDbTest, ValuesMustMatchThePlaceholders)
{
    const QString sql = QStringLiteral("UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?");
    // One value too few, then one too many, for the two placeholders. Both must be refused with an
    // error text.
    for (const QVariantList& values : {QVariantList{QStringLiteral("x")},
                                       QVariantList{QStringLiteral("x"), QStringLiteral("QJCA001"), 3}}) {
        EXPECT_FALSE(cnn().Execute(sql, values));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
    }
    // The stored value still being 2 shows that neither refused call wrote anything, even the one
    // whose first two values would have fitted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = 'QJCA001'")).toString(),
              QStringLiteral("2"));
}

TEST_F(ConnectionDbTest, DuplicateKeyIsRefusedWithoutThrowing)
{
    ASSERT_TRUE(setVar(QStringLiteral("unico"), QStringLiteral("1")));
    EXPECT_FALSE(setVar(QStringLiteral("UNICO"), QStringLiteral("2"))) << "names are unique without regard to case";
    EXPECT_FALSE(cnn().lastErrorText().isEmpty());
    // The first row keeps its value: the refused insert must not replace it.
    EXPECT_EQ(varValue(QStringLiteral("unico")).toString(), QStringLiteral("1"));
}

TEST_F(ConnectionDbTest, TextRoundTripsThroughBoundValues)
{
    // Quotes, backslashes, line breaks, wildcards and a piece of SQL are all plain data when
    // bound. Each must come back character for character, with no escaping added or lost.
    const QStringList texts = {
        QStringLiteral("O'Brien dijo \"hola\""),
        QStringLiteral("C:\\ruta\\archivo 100% _x_"),
        QStringLiteral("línea uno\r\nlínea dos\nñandú"),
        QStringLiteral("'); DROP TABLE GlobalVar; --"),
    };
    for (int i = 0; i < texts.size(); ++i) {
        const QString name = QStringLiteral("texto%1").arg(i);
        ASSERT_TRUE(setVar(name, texts[i])) << cnn().lastErrorText().toStdString();
        EXPECT_EQ(varValue(name).toString(), texts[i]);
        // The same text also finds its row when used as a condition.
        EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarValue = ?"), {texts[i]}), 1);
    }
}

TEST_F(ConnectionDbTest, LikePatternsEscapeWildcards)
{
    ASSERT_TRUE(setVar(QStringLiteral("a"), QStringLiteral("50% menos")));
    ASSERT_TRUE(setVar(QStringLiteral("b"), QStringLiteral("500 menos")));
    // The escaped text is "50!%", so the whole pattern is "%50!%%": the outer signs are wildcards
    // and the inner one a literal. It finds "50% menos" but not "500 menos".
    const QString pattern = QLatin1Char('%') + db::escapeLike(QStringLiteral("50%")) + QLatin1Char('%');
    // The escape character has to be doubled as well, or the "!" of the text would make the next
    // character literal and vanish from the search.
    EXPECT_EQ(db::escapeLike(QStringLiteral("a_b!c%")), QStringLiteral("a!_b!!c!%"));
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarValue LIKE ?") + db::likeEscape(), {pattern}), 1)
        << cnn().lastErrorText().toStdString();
}

// BeginTrans() answers the new depth: 1 for the real transaction, 2 for a level inside it.
// CommitTrans() and RollbackTrans() end the innermost open level only, so each begin needs its own
// end.
TEST_F(ConnectionDbTest, NestedTransactionsKeepOrDropTheirWork)
{
    // Inner rollback keeps the outer work.
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(setVar(QStringLiteral("exterior"), 1));
    ASSERT_EQ(cnn().BeginTrans(), 2);
    ASSERT_TRUE(setVar(QStringLiteral("interior"), 2));
    ASSERT_TRUE(cnn().RollbackTrans());
    // Rolling back the inner level leaves the outer transaction open, so its work can still be
    // committed.
    EXPECT_EQ(cnn().transactionLevel(), 1);
    ASSERT_TRUE(cnn().CommitTrans());
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName = 'exterior'")), 1);
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName = 'interior'")), 0);

    // Outer rollback removes everything, committed inner levels included.
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(setVar(QStringLiteral("exterior2"), 1));
    ASSERT_EQ(cnn().BeginTrans(), 2);
    ASSERT_TRUE(setVar(QStringLiteral("interior2"), 2));
    // Committing an inner level only hands its work to the outer one. The rollback that follows
    // therefore takes "interior2" away together with "exterior2".
    ASSERT_TRUE(cnn().CommitTrans());
    ASSERT_TRUE(cnn().RollbackTrans());
    EXPECT_EQ(cnn().transactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName IN ('exterior2', 'interior2')")), 0);

    // Ending a transaction that is not open is refused.
    EXPECT_FALSE(cnn().CommitTrans());
    EXPECT_FALSE(cnn().RollbackTrans());
}

// A second connection to the same database looks on while the first holds a transaction open. It
// must neither see the pending row nor fail for being made to wait.
TEST_F(ConnectionDbTest, UncommittedWorkIsInvisibleToAnotherConnection)
{
    auto other = database().openAnother();
    ASSERT_TRUE(other->isOpen()) << other->lastErrorText().toStdString();
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(setVar(QStringLiteral("pendiente"), 1));
    auto seen = other->scalar(QStringLiteral("SELECT COUNT(*) FROM GlobalVar WHERE VarName = 'pendiente'"));
    ASSERT_TRUE(seen.has_value()) << other->lastErrorText().toStdString();
    EXPECT_EQ(seen->toInt(), 0);
    ASSERT_TRUE(cnn().CommitTrans());
    // The query is run again after the commit, as the earlier answer is just a value already read.
    // value_or(0) turns a failed query into a count of 0, which fails the check without reading an
    // empty optional.
    seen = other->scalar(QStringLiteral("SELECT COUNT(*) FROM GlobalVar WHERE VarName = 'pendiente'"));
    EXPECT_EQ(seen.value_or(0).toInt(), 1);
}

TEST_F(ConnectionDbTest, NowAnswersTheLocalTimeOnEveryEngine)
{
    // Two seconds of slack on either side of the engine's time. NOW() may be cut to whole seconds:
    // at 10:00:05.800 it can answer 10:00:05, which is earlier than the moment the test began.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT NOW() AS ahora, CURDATE() AS hoy"));
    ASSERT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
    const QDateTime now = rs->field(QStringLiteral("ahora")).asDateTime();
    ASSERT_TRUE(now.isValid());
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(2));
    EXPECT_EQ(rs->field(QStringLiteral("hoy")).asDateTime().date(), QDate::currentDate());

    // The dialect's form stamps a row, and a bound date-time compares with it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_registro_transaccion (Sys_DTCreated, Notas) VALUES (")
                              + cnn().dialect().now() + QStringLiteral(", 'x')")));
    // The same row is tried from both sides: it is not older than before, and it is not later than
    // a minute from now. A stamp in UTC or in another text form would fall outside wherever local
    // time differs.
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Sys_DTCreated >= ?"), {before}), 1);
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Sys_DTCreated > ?"),
                    {QDateTime::currentDateTime().addSecs(60)}), 0);
}

TEST_F(ConnectionDbTest, MySqlFormFunctionsWork)
{
    // DATEDIFF counts calendar days and drops the time: from 2 March 23:50 to 5 March 00:10 little
    // more than two days pass, yet the answer is 3. An earlier first date gives a negative number.
    // CONCAT and DATEDIFF answer Null when an argument is NULL, and SUBSTR counts characters, so
    // the "ñ" is one even though UTF-8 stores it in two bytes.
    const struct { const char* expr; QVariant expected; } cases[] = {
        {"CONCAT('a', 'b', 1)", QStringLiteral("ab1")},
        {"CONCAT('a', NULL)", vb::Null()},
        {"SUBSTR('mañana', 1, 3)", QStringLiteral("mañ")},
        {"YEAR('2026-03-05 10:20:30')", 2026},
        {"MONTH('2026-03-05 10:20:30')", 3},
        {"DAY('2026-03-05')", 5},
        {"HOUR('2026-03-05 10:20:30')", 10},
        {"IFNULL(NULL, 7)", 7},
        {"DATEDIFF('2026-03-05 00:10:00', '2026-03-02 23:50:00')", 3},
        {"DATEDIFF('2026-03-01', '2026-02-28 12:00:00')", 1},
        {"DATEDIFF('2026-03-02', '2026-03-05')", -3},
        {"DATEDIFF(NULL, '2026-03-05')", vb::Null()},
        {"DATEDIFF('2026-03-05', NULL)", vb::Null()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        auto v = cnn().scalar(QStringLiteral("SELECT ") + QString::fromUtf8(c.expr));
        ASSERT_TRUE(v.has_value()) << cnn().lastErrorText().toStdString();
        // Null is checked apart because the comparison below goes through toString(), where it
        // could not be told from an empty text. Comparing texts also lets 7 match whichever
        // numeric type the engine returns.
        if (vb::IsNull(c.expected))
            EXPECT_TRUE(vb::IsNull(*v));
        else
            EXPECT_EQ(v->toString(), c.expected.toString());
    }
}

TEST_F(ConnectionDbTest, UnchangedUpdateCountsTheMatchedRow)
{
    ASSERT_TRUE(setVar(QStringLiteral("igual"), QStringLiteral("1")));
    // Starts at a value that no statement reports, so a count that was never filled in cannot pass
    // for 0 or 1.
    qint64 affected = -1;
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?"),
                              {QStringLiteral("1"), QStringLiteral("igual")}, &affected));
    // Counts rows matched, not rows changed: the value was already "1". Callers can thus read 0 as
    // "no such row", as the second update shows.
    EXPECT_EQ(affected, 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?"),
                              {QStringLiteral("1"), QStringLiteral("nadie")}, &affected));
    EXPECT_EQ(affected, 0);
}

TEST_F(ConnectionDbTest, MoneyDatesAndNullsTravelExactly)
{
    // The table is described once and ddl() gives the statements for the engine in use, which may
    // be several. The insert below leaves Id out, so the engine assigns it.
    schema::Table table(QStringLiteral("t_importes"));
    table.key(QStringLiteral("Id"))
        .column(QStringLiteral("Importe"), schema::Type::Money)
        .column(QStringLiteral("Fecha"), schema::Type::DateTime)
        .column(QStringLiteral("Activo"), schema::Type::Boolean)
        .text(QStringLiteral("Nota"), 20);
    for (const QString& ddl : table.ddl(engine()))
        ASSERT_TRUE(cnn().Execute(ddl)) << cnn().lastErrorText().toStdString();

    // The raw value counts ten-thousandths, so all four decimals are significant and any rounding
    // on the way would show.
    const Currency amount = Currency::fromRaw(12345678912345); // 1,234,567,891.2345
    const QDateTime when(QDate(2026, 12, 17), QTime(18, 30, 5));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO t_importes (Importe, Fecha, Activo, Nota) VALUES (?, ?, ?, ?)"),
                              {QVariant::fromValue(amount), when, true, vb::Null()}));
    // Read straight after the insert, before another statement runs on the connection; it is the
    // only way the test learns the key of its row.
    const qint64 id = cnn().lastInsertId();
    EXPECT_GT(id, 0);
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Importe, Fecha, Activo, Nota FROM t_importes WHERE Id = ?"), {id});
    ASSERT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
    ASSERT_TRUE(rs->hasRow());
    EXPECT_EQ(rs->field(QStringLiteral("Importe")).asCurrency(), amount);
    EXPECT_EQ(rs->field(QStringLiteral("Fecha")).asDateTime(), when)
        << rs->value(QStringLiteral("Fecha")).typeName() << " " << rs->value(QStringLiteral("Fecha")).toString().toStdString();
    EXPECT_TRUE(rs->field(QStringLiteral("Activo")).asBool());
    // Null and Empty are kept apart: a column holding NULL reads as Null and not as Empty, while a
    // name that is not in the recordset reads as Empty.
    EXPECT_TRUE(vb::IsNull(rs->value(QStringLiteral("Nota"))));
    EXPECT_FALSE(vb::IsEmpty(rs->value(QStringLiteral("Nota"))));
    EXPECT_TRUE(vb::IsEmpty(rs->value(QStringLiteral("NoExiste"))));

    // Bound amounts and dates also work as conditions.
    EXPECT_EQ(count(QStringLiteral("t_importes"), QStringLiteral("Importe = ? AND Fecha = ?"),
                    {QVariant::fromValue(amount), when}), 1);
    // A bound date without a time works as the start of that day, so 18:30:05 on the same date
    // satisfies ">=".
    EXPECT_EQ(count(QStringLiteral("t_importes"), QStringLiteral("Fecha >= ?"), {QDate(2026, 12, 17)}), 1);
    // Arithmetic done by the engine must stay exact as well: 1,234,567,891.2345 doubled is
    // 2,469,135,782.4690.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SUM(Importe) * 2 FROM t_importes"))),
              amount * qint64(2));
}

TEST_F(ConnectionDbTest, ClosedConnectionRefusesAndReopens)
{
    // State() is 1 when open and 0 when closed. While closed, Execute() answers false with an
    // error text and BeginTrans() answers 0, the depth meaning that no transaction began.
    ASSERT_EQ(cnn().State(), 1);
    cnn().Close();
    EXPECT_EQ(cnn().State(), 0);
    EXPECT_FALSE(cnn().Execute(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(cnn().lastErrorText().isEmpty());
    EXPECT_EQ(cnn().BeginTrans(), 0);
    // Called without connection data, so the connection must go back to the database it had;
    // finding QJCA001 again proves it.
    ASSERT_TRUE(cnn().Open()) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(cnn().State(), 1);
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName = 'QJCA001'")), 1);
    if (engine() == db::Engine::SQLite) {
        // Every reopened SQLite connection gets its functions again.
        EXPECT_TRUE(cnn().scalar(QStringLiteral("SELECT NOW()")).has_value());
    }
}

// Needs no test database, hence TEST and not TEST_F. The SQLite path lies in a folder that does
// not exist, so the file cannot be created, and the same object is then tried with the other
// engine to show that one failure does not spoil the next attempt.
TEST(ConnectionOpen, UnreachableDatabaseAnswersFalse)
{
    db::Connection c;
    db::ConnectionInfo info;
    info.engine = db::Engine::SQLite;
    info.file = QStringLiteral("/nonexistent-folder/sub/x.db");
    EXPECT_FALSE(c.Open(info));
    EXPECT_EQ(c.State(), 0);
    EXPECT_FALSE(c.lastErrorText().isEmpty());

    info.engine = db::Engine::MariaDB;
    info.host = QStringLiteral("127.0.0.1");
    info.port = 1; // nothing listens there
    info.database = QStringLiteral("x");
    EXPECT_FALSE(c.Open(info));
    EXPECT_FALSE(c.lastErrorText().isEmpty());
}

} // namespace
