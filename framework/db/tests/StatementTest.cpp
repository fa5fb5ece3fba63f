/*
 * Exercises how a connection runs SQL and reports failures, with the same expectations on SQLite
 * and MariaDB wherever both can meet them. The fixture prepares the tables; a test sends
 * statements through cnn() and then uses count() and scalar() to see what really reached them,
 * since a refusal only counts if the data is untouched. The tests cover how values are bound, the
 * limit of one statement per call, error kinds, the statement cache, the row reader, and inserts
 * of many rows inside and outside a transaction.
 */
#include "framework/core/Vb.h"
#include "framework/db/Transaction.h"
#include "framework/db/tests/TypedTable.h"
#include "framework/testing/TestDatabase.h"

#include <stdexcept>

using testing_support::DatabaseTest;

namespace {

class StatementDbTest : public DatabaseTest
{
protected:
    // The DDL can only run if the base SetUp succeeded, and a fatal failure there does not end
    // this function by itself. Several tests count rows from zero and so rely on Valores being
    // empty at their start.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(db_tests::typedTableDdl(engine()))) << cnn().lastErrorText().toStdString();
    }
};

TEST_F(StatementDbTest, ALoneSurrogateIsStoredAsAVisibleReplacementOnBothEngines)
{
    // A stray half of a surrogate pair becomes one U+FFFD. The third case has the two halves of
    // the emoji in the wrong order, which makes two strays and two replacements; the fourth has
    // them in order and stays as given. The last ends in a high half, with no unit after it to
    // look at.
    const struct { QString given; QString stored; } cases[] = {
        {QStringLiteral("nota ") + QChar(0xD800) + QStringLiteral(" fin"), QStringLiteral("nota \uFFFD fin")},
        {QString(QChar(0xDC00)), QStringLiteral("\uFFFD")},
        {QString(QChar(0xDE00)) + QChar(0xD83D), QStringLiteral("\uFFFD\uFFFD")},
        {QStringLiteral("sin cebolla \U0001F600 ñ"), QStringLiteral("sin cebolla \U0001F600 ñ")},
        {QStringLiteral("fin ") + QChar(0xD83D), QStringLiteral("fin \uFFFD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Leaves the inserted row as the only one, so the unfiltered SELECT and the count of 1
        // below refer to the current case.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Valores")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Texto, TextoLargo) VALUES (?, ?)"),
                                  {c.given, c.given}))
            << cnn().lastErrorText().toStdString();
        std::optional<db::Recordset> row = cnn().OpenRecordset(QStringLiteral("SELECT Texto, TextoLargo FROM Valores"));
        ASSERT_TRUE(row && row->hasRow());
        EXPECT_EQ(row->field(0).asString(), c.stored);
        EXPECT_EQ(row->field(1).asString(), c.stored);
        // The text is found by the same value it was given.
        EXPECT_EQ(count(QStringLiteral("Valores"), QStringLiteral("Texto = ?"), {c.given}), 1);
    }
}

TEST_F(StatementDbTest, OneCallRunsOneStatement)
{
    const qint64 vars = count(QStringLiteral("GlobalVar"));
    // With no rows in GlobalVar, a DELETE that slipped through would go unnoticed.
    ASSERT_GT(vars, 0);
    // In each text the part after the semicolon would leave a mark if it ran: GlobalVar would be
    // emptied or Valores would gain a row.
    const char* refused[] = {
        "SELECT 1; DELETE FROM GlobalVar",
        "DELETE FROM GlobalVar WHERE 1 = 0; DELETE FROM GlobalVar",
        "INSERT INTO Valores (Texto) VALUES ('a');INSERT INTO Valores (Texto) VALUES ('b')",
        "SELECT 1; -- nota\n DELETE FROM GlobalVar",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(cnn().Execute(QString::fromLatin1(sql)));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
        // The same texts must also be refused on the path that returns rows, where a leading
        // SELECT could otherwise hide what follows it.
        EXPECT_FALSE(cnn().OpenRecordset(QString::fromLatin1(sql)).has_value());
    }
    EXPECT_EQ(count(QStringLiteral("GlobalVar")), vars);
    // The third text begins with a valid INSERT, so zero rows means the call was refused as a
    // whole, not after its first part.
    EXPECT_EQ(count(QStringLiteral("Valores")), 0);
    // A closing semicolon, blanks or a comment after the one statement are fine.
    const char* accepted[] = {"SELECT 7;", "SELECT 7 ;  \n", "SELECT 7; -- nota", "SELECT 7 /* nota */", "SELECT 7;;"};
    for (const char* sql : accepted) {
        SCOPED_TRACE(sql);
        const auto value = cnn().scalar(QString::fromLatin1(sql));
        ASSERT_TRUE(value.has_value()) << cnn().lastErrorText().toStdString();
        EXPECT_EQ(value->toInt(), 7);
    }
}

TEST_F(StatementDbTest, BackslashModeOnTheServerChangesNothing)
{
    // This mode makes the server read a backslash in a literal as an ordinary character. It is
    // appended to the current modes so the others stay in force. SQLite has no such mode and
    // treats backslashes that way already.
    if (engine() == db::Engine::MariaDB) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')")));
        // Confirms that the mode took hold; without it the texts below would run under the default
        // mode and prove nothing about this one.
        ASSERT_TRUE(scalar(QStringLiteral("SELECT @@sql_mode")).toString().contains(QStringLiteral("NO_BACKSLASH")));
    }
    // After C++ escapes are resolved, the third text is x and one backslash. At the end of a
    // quoted literal, that backslash would swallow the closing quote under one mode and not under
    // the other.
    const QStringList texts = {QStringLiteral("\\"), QStringLiteral("a\\'b"), QStringLiteral("x\\"),
                               QStringLiteral("\\' OR 1=1 -- "), QStringLiteral("C:\\nuevo\\tabla")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Texto) VALUES (?)"), {text}))
            << cnn().lastErrorText().toStdString();
        // Reading by Id shows what was stored; the count after it shows that the same text also
        // works as a search value.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Texto FROM Valores WHERE Id = ?"), {cnn().lastInsertId()}).toString(),
                  text);
        EXPECT_EQ(count(QStringLiteral("Valores"), QStringLiteral("Texto = ?"), {text}), 1);
    }
    EXPECT_EQ(count(QStringLiteral("Valores")), texts.size());
}

// One failure of each kind, told apart the same way on both engines.
TEST_F(StatementDbTest, FailuresCarryAPortableKind)
{
    const bool sqlite = engine() == db::Engine::SQLite;
    // SQLite does not enforce the length in VARCHAR(10) or the range of SMALLINT, so its tables
    // carry CHECK constraints for them, while MariaDB applies the limits of the column types. The
    // collation on Nombre lets the unique constraint ignore case on SQLite too.
    const QStringList ddl = sqlite
        ? QStringList{QStringLiteral("CREATE TABLE Padre (Id INTEGER PRIMARY KEY, "
                                     "Nombre VARCHAR(10) COLLATE GENERAL_CI NOT NULL CHECK (length(Nombre) <= 10), "
                                     "Corto SMALLINT CHECK (Corto BETWEEN -32768 AND 32767), UNIQUE (Nombre))"),
                      QStringLiteral("CREATE TABLE Hijo (Id INTEGER PRIMARY KEY, "
                                     "IPadre INTEGER NOT NULL REFERENCES Padre (Id))"),
                      QStringLiteral("CREATE TABLE Pupilo (Id INTEGER PRIMARY KEY, "
                                     "IPadre INTEGER REFERENCES Padre (Id) ON DELETE RESTRICT)")}
        : QStringList{QStringLiteral("CREATE TABLE Padre (Id INT PRIMARY KEY, Nombre VARCHAR(10) NOT NULL, "
                                     "Corto SMALLINT, UNIQUE (Nombre)) ENGINE=InnoDB"),
                      QStringLiteral("CREATE TABLE Hijo (Id INT PRIMARY KEY, IPadre INT NOT NULL, "
                                     "FOREIGN KEY (IPadre) REFERENCES Padre (Id)) ENGINE=InnoDB"),
                      QStringLiteral("CREATE TABLE Pupilo (Id INT PRIMARY KEY, IPadre INT, "
                                     "FOREIGN KEY (IPadre) REFERENCES Padre (Id) ON DELETE RESTRICT) ENGINE=InnoDB")};
    // Order matters: Padre comes first because the other two tables refer to it.
    for (const QString& statement : ddl)
        ASSERT_TRUE(cnn().Execute(statement)) << cnn().lastErrorText().toStdString();
    // Padre 1 ends up held by a row of Hijo and Padre 2 by a row of Pupilo, so each of the two
    // DELETE cases below meets a different kind of reference.
    const QString parent = QStringLiteral("INSERT INTO Padre (Id, Nombre, Corto) VALUES (?, ?, ?)");
    ASSERT_TRUE(cnn().Execute(parent, {1, QStringLiteral("uno"), 1}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Hijo (Id, IPadre) VALUES (1, 1)")));
    ASSERT_TRUE(cnn().Execute(parent, {2, QStringLiteral("dos"), 1}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Pupilo (Id, IPadre) VALUES (1, 2)")));

    // The constraint cases break one rule at a time, so the expected kind is not in doubt. Id 3
    // with UNO is a free key but repeats the name uno; onceletrass has 11 letters where 10 fit;
    // 70000 is above 32767. The last two fail before any constraint is involved and fall under
    // Other.
    const struct { const char* name; QString sql; QVariantList values; db::ErrorKind kind; } cases[] = {
        {"same key", parent, {1, QStringLiteral("otro"), 1}, db::ErrorKind::DuplicateKey},
        {"same unique text", parent, {3, QStringLiteral("UNO"), 1}, db::ErrorKind::DuplicateKey},
        {"orphan", QStringLiteral("INSERT INTO Hijo (Id, IPadre) VALUES (?, ?)"), {2, 99}, db::ErrorKind::ForeignKey},
        {"parent with children", QStringLiteral("DELETE FROM Padre WHERE Id = ?"), {1}, db::ErrorKind::ForeignKey},
        // The schema declares its references ON DELETE RESTRICT, which
        // SQLite enforces through an action of its own.
        {"parent of a restricting reference", QStringLiteral("DELETE FROM Padre WHERE Id = ?"), {2},
         db::ErrorKind::ForeignKey},
        {"missing name", parent, {3, vb::Null(), 1}, db::ErrorKind::NotNull},
        {"name too long", parent, {4, QStringLiteral("onceletrass"), 1}, db::ErrorKind::TooLongOrOutOfRange},
        {"small integer out of range", parent, {5, QStringLiteral("cinco"), 70000}, db::ErrorKind::TooLongOrOutOfRange},
        {"syntax", QStringLiteral("SELEC 1"), {}, db::ErrorKind::Other},
        {"unknown table", QStringLiteral("SELECT * FROM NoHay"), {}, db::ErrorKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(cnn().Execute(c.sql, c.values));
        EXPECT_EQ(cnn().lastErrorKind(), c.kind) << cnn().lastErrorNumber() << " " << cnn().lastErrorText().toStdString();
        // The engine's own error number must be kept beside the portable kind.
        EXPECT_NE(cnn().lastErrorNumber(), 0);
    }
    // Both parents are still there and no refused insert left a row.
    EXPECT_EQ(count(QStringLiteral("Padre")), 2);

    // Busy: another connection holds the row past the wait this one allows.
    auto other = database().openAnother();
    // BeginTrans() gives 1 for this first level; a refused call gives 0, as the reader test
    // further down expects.
    ASSERT_EQ(other->BeginTrans(), 1);
    ASSERT_TRUE(other->Execute(QStringLiteral("UPDATE Padre SET Corto = 2 WHERE Id = 1")));
    // Shortens the wait for this connection before it meets the lock, so the UPDATE fails soon
    // instead of waiting out a longer limit.
    ASSERT_TRUE(cnn().setLockTimeout(1));
    EXPECT_FALSE(cnn().Execute(QStringLiteral("UPDATE Padre SET Corto = 3 WHERE Id = 1")));
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::DeadlockOrBusy) << cnn().lastErrorText().toStdString();
    // Frees the lock, which the DELETE at the end of this test would otherwise run into on SQLite,
    // where a writer locks the whole database.
    ASSERT_TRUE(other->RollbackTrans());

    // Lost: a closed connection, and a database that cannot be reached.
    cnn().Close();
    // A statement on a closed connection fails with a kind of its own; Execute does not open the
    // link again.
    EXPECT_FALSE(cnn().Execute(QStringLiteral("SELECT 1")));
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ConnectionLost);
    db::Connection unreachable;
    db::ConnectionInfo info = database().info();
    // Both the file and the port are spoiled so that one setup serves either engine: SQLite cannot
    // create a file in a folder that does not exist, and MariaDB is reached through the port.
    info.file = QStringLiteral("/no-existe/carpeta/x.db");
    info.port = 1;
    EXPECT_FALSE(unreachable.Open(info));
    EXPECT_EQ(unreachable.lastErrorKind(), db::ErrorKind::ConnectionLost) << unreachable.lastErrorText().toStdString();

    // A success leaves no kind behind.
    ASSERT_TRUE(cnn().Open());
    EXPECT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Hijo")));
    // The connection reported ConnectionLost a moment ago, so None shows that a successful call
    // clears the earlier kind.
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::None);
}

TEST_F(StatementDbTest, ACachedStatementTakesNewValuesAndChecksTheirCount)
{
    const QString insert = QStringLiteral("INSERT INTO Valores (Entero, Texto) VALUES (?, ?)");
    // The SQL text is the same on all 20 calls and only the values change, which is what lets a
    // prepared statement be reused.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(cnn().Execute(insert, {i, QStringLiteral("fila %1").arg(i)})) << cnn().lastErrorText().toStdString();
    // The statement kept from the last call has bindings; a short list must
    // not reuse them.
    const struct { const char* name; QVariantList values; } wrong[] = {
        {"one short", {99}},
        {"none", {}},
        {"one more", {99, QStringLiteral("x"), 3}},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(cnn().Execute(insert, c.values));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
    }
    // None of the three wrong calls added a row. This also backs the loop below, which does not
    // check how many rows it visits.
    EXPECT_EQ(count(QStringLiteral("Valores")), 20);
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Entero, Texto FROM Valores ORDER BY Id"));
    ASSERT_TRUE(rs.has_value());
    for (int i = 0; !rs->eof(); rs->MoveNext(), ++i) {
        EXPECT_EQ(rs->field(0).asLong(), i);
        // The column is selected as Texto and asked for as texto: field names are found without
        // regard to case.
        EXPECT_EQ(rs->field(QStringLiteral("texto")).asString(), QStringLiteral("fila %1").arg(i));
    }
    // A lookup reused with another key finds the other row.
    const QString lookup = QStringLiteral("SELECT Texto FROM Valores WHERE Entero = ?");
    // Coming back to 3 after 17 shows that neither the key nor the result of the previous run
    // lingers in the reused statement.
    for (int i : {3, 17, 3})
        EXPECT_EQ(scalar(lookup, {i}).toString(), QStringLiteral("fila %1").arg(i));

    // The cache is bounded.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(cnn().scalar(QStringLiteral("SELECT %1").arg(i)).has_value());
    // The hundred SELECT texts all differ, so each would need an entry of its own. Staying at 64
    // or fewer means older ones were dropped, and a count above zero means the cache is in use at
    // all.
    EXPECT_GT(cnn().cachedStatements(), 0);
    EXPECT_LE(cnn().cachedStatements(), 64);
}

TEST_F(StatementDbTest, TheReaderHandsOverEachRowAndCanStop)
{
    QList<QVariantList> rows;
    // The day of the month equals Entero, which lets the reader check that the columns it sees
    // belong to the same row.
    for (int i = 1; i <= 10; ++i)
        rows.append({i, QStringLiteral("r%1").arg(i), QDateTime(QDate(2026, 1, i), QTime(12, 0))});
    ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Valores"), {QStringLiteral("Entero"), QStringLiteral("Texto"),
                                                             QStringLiteral("Fecha")}, rows))
        << cnn().lastErrorText().toStdString();

    const QString sql = QStringLiteral("SELECT Entero, Texto, Fecha FROM Valores WHERE Entero > ? ORDER BY Entero");
    qint64 sum = 0;
    int seen = 0;
    ASSERT_TRUE(cnn().ReadRows(sql, {0}, [&](const db::Row& row) {
        sum += row.field(QStringLiteral("ENTERO")).asLong();
        EXPECT_EQ(row.field(2).Type(), db::adDBTimeStamp);
        EXPECT_EQ(row.value(2).toDateTime().date().day(), row.value(0).toInt());
        ++seen;
        return true;
    })) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(seen, 10);
    // 1 + 2 + ... + 10 = 55, so no row was skipped or handed over twice.
    EXPECT_EQ(sum, 55);

    // Stopping early leaves the connection usable; statements are refused
    // while reading.
    seen = 0;
    // The callback returns false on the third row. Stopping this way is not a failure, so ReadRows
    // still returns true.
    ASSERT_TRUE(cnn().ReadRows(sql, {0}, [&](const db::Row&) {
        // A statement sent from inside the callback must fail and change nothing; the count after
        // the read confirms that the ten rows remain.
        EXPECT_FALSE(cnn().Execute(QStringLiteral("DELETE FROM Valores")));
        EXPECT_EQ(cnn().BeginTrans(), 0);
        return ++seen < 3;
    }));
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(count(QStringLiteral("Valores")), 10);
    // A caller's exception leaves the reader and the connection in order.
    EXPECT_THROW(cnn().ReadRows(sql, {0}, [](const db::Row&) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("Valores"), QStringLiteral("Entero > ?"), {5}), 5);
    EXPECT_FALSE(cnn().ReadRows(QStringLiteral("DELETE FROM Valores"), {}, [](const db::Row&) { return true; }));
    EXPECT_EQ(count(QStringLiteral("Valores")), 10) << "a statement without rows is refused before it runs";
}

TEST_F(StatementDbTest, BulkInsertIsAllOrNothing)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 1200; ++i)
        rows.append({i, QStringLiteral("bulto %1").arg(i), QVariant::fromValue(Currency::fromRaw(i * 10001))});
    const QStringList columns = {QStringLiteral("Entero"), QStringLiteral("Texto"), QStringLiteral("Importe")};
    ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Valores"), columns, rows)) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(count(QStringLiteral("Valores")), 1200);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Texto FROM Valores WHERE Entero = 1199")).toString(),
              QStringLiteral("bulto 1199"));
    // The engines may return a DECIMAL as different QVariant types, so both sides are compared as
    // Currency. Row 777 holds raw 7770777, that is 777.0777.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Importe FROM Valores WHERE Entero = 777"))),
              Currency::fromRaw(777 * 10001));

    // In the first case 700 good rows come before one whose text is a QStringList, which cannot be
    // stored, so rows already accepted have to be undone. The last two put SQL where a name
    // belongs; names cannot be bound, so they have to be refused by their form.
    const struct { const char* name; QString table; QStringList columns; QList<QVariantList> rows; } refused[] = {
        {"a bad value late", QStringLiteral("Valores"), columns,
         QList<QVariantList>(700, {1, QStringLiteral("x"), 1}) << QVariantList{2, QStringList(), 2}},
        {"a short row", QStringLiteral("Valores"), columns, {{1, QStringLiteral("x"), 1}, {2}}},
        {"table name with SQL", QStringLiteral("Valores; DROP TABLE GlobalVar"), columns, {{1, QStringLiteral("x"), 1}}},
        {"column name with SQL", QStringLiteral("Valores"), {QStringLiteral("Entero) SELECT 1 --")}, {{1}}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(cnn().InsertRows(c.table, c.columns, c.rows));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
        // Outside a caller's transaction, a failed InsertRows must not leave one of its own open.
        EXPECT_EQ(cnn().transactionLevel(), 0);
        EXPECT_EQ(count(QStringLiteral("Valores")), 1200);
    }
}

TEST_F(StatementDbTest, AFewRowsThatFailLeaveNoneWithTheCallersTransactionUsable)
{
    // Gives Entero a unique rule, so that repeating a key makes the insert fail.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("CREATE UNIQUE INDEX ux_Valores_Entero ON Valores (Entero)")));
    const QStringList columns = {QStringLiteral("Entero"), QStringLiteral("Texto")};
    ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Valores"), columns, {{1, QStringLiteral("uno")}}));
    // The last row repeats a key: the statement fails and none of its rows stays.
    const QList<QVariantList> rows = {{2, QStringLiteral("dos")}, {3, QStringLiteral("tres")}, {1, QStringLiteral("otra")}};
    // The first pass has no transaction around the insert and the second has one, with the same
    // results expected from both.
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        std::optional<db::Transaction> tx;
        if (inTransaction)
            tx.emplace(cnn());
        EXPECT_FALSE(cnn().InsertRows(QStringLiteral("Valores"), columns, rows));
        EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::DuplicateKey);
        // In the second pass this count runs inside the open transaction. Rows 2 and 3 must be
        // gone already, without the caller's transaction being rolled back, as the level on the
        // next line confirms.
        EXPECT_EQ(count(QStringLiteral("Valores")), 1);
        EXPECT_EQ(cnn().transactionLevel(), inTransaction ? 1 : 0);
        // What the caller writes next in its transaction is kept with it.
        ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Valores"), columns, {{4, QStringLiteral("cuatro")}}));
        if (tx) {
            ASSERT_TRUE(tx->commit());
        }
        // The first row with key 1 and the new one with key 4.
        EXPECT_EQ(count(QStringLiteral("Valores")), 2);
        // Brings the table back to its single row, because the second pass inserts key 4 again and
        // the unique index would refuse it.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Valores WHERE Entero = 4")));
    }
}

TEST_F(StatementDbTest, AValueBeyondTheServersPacketIsRefusedBeforeSending)
{
    if (engine() != db::Engine::MariaDB)
        GTEST_SKIP() << "SQLite has no packet limit";
    // The limit is read from the server, since it is a setting that differs between installations.
    const qint64 packet = scalar(QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
    ASSERT_GT(packet, 0);
    // One byte over the limit in the value alone, so the statement cannot fit whatever else goes
    // with it.
    const QByteArray big(packet + 1, 'x');
    EXPECT_FALSE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Datos) VALUES (?)"), {big}));
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::TooLongOrOutOfRange);
    // A server that receives an oversized packet closes the connection, so a link that is still
    // open, and the small insert that follows, show that the value was stopped on this side.
    EXPECT_EQ(cnn().State(), 1) << "the link survives";
    EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Datos) VALUES (?)"), {QByteArray(1000, 'y')}));
}

} // namespace
