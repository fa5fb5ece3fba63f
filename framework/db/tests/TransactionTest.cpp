#include "framework/db/Transaction.h"
#include "framework/db/tests/TypedTable.h"
#include "framework/testing/TestDatabase.h"

#include <chrono>
#include <functional>
#include <thread>

using testing_support::DatabaseTest;

namespace {

class TransactionDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(db_tests::typedTableDdl(engine()))) << cnn().lastErrorText().toStdString();
    }

    bool put(db::Connection& c, const QString& text)
    {
        return c.Execute(QStringLiteral("INSERT INTO Valores (Texto) VALUES (?)"), {text});
    }
    qint64 rows(const QString& text) { return count(QStringLiteral("Valores"), QStringLiteral("Texto = ?"), {text}); }

    // Makes the engine itself end the transaction of `victim`, open at level
    // 2: a real deadlock between two connections on MariaDB, a trigger's
    // ROLLBACK on SQLite. Answers the connection whose transaction was lost.
    db::Connection* abortAtLevelTwo(db::Connection& other)
    {
        if (engine() == db::Engine::SQLite) {
            EXPECT_TRUE(cnn().Execute(QStringLiteral(
                "CREATE TRIGGER Aborta BEFORE INSERT ON Valores WHEN NEW.Texto = 'aborta' "
                "BEGIN SELECT RAISE(ROLLBACK, 'abortado'); END")));
            EXPECT_EQ(cnn().BeginTrans(), 1);
            EXPECT_TRUE(put(cnn(), QStringLiteral("antes")));
            EXPECT_EQ(cnn().BeginTrans(), 2);
            EXPECT_FALSE(put(cnn(), QStringLiteral("aborta")));
            return &cnn();
        }
        EXPECT_TRUE(put(cnn(), QStringLiteral("fila 1")));
        const qint64 first = cnn().lastInsertId();
        EXPECT_TRUE(put(cnn(), QStringLiteral("fila 2")));
        const qint64 second = cnn().lastInsertId();
        const QString update = QStringLiteral("UPDATE Valores SET Entero = ? WHERE Id = ?");
        for (db::Connection* c : {&cnn(), &other}) {
            EXPECT_EQ(c->BeginTrans(), 1);
            EXPECT_EQ(c->BeginTrans(), 2);
        }
        EXPECT_TRUE(put(cnn(), QStringLiteral("antes")));
        EXPECT_TRUE(cnn().Execute(update, {1, first}));
        EXPECT_TRUE(other.Execute(update, {2, second}));
        // Each now waits for the row the other holds: the server picks a victim.
        bool otherOk = true;
        std::thread waiting([&] { otherOk = other.Execute(update, {2, first}); });
        const bool mineOk = cnn().Execute(update, {1, second});
        waiting.join();
        EXPECT_NE(mineOk, otherOk) << "exactly one of them is the deadlock's victim";
        db::Connection* victim = mineOk ? &other : &cnn();
        db::Connection* survivor = mineOk ? &cnn() : &other;
        EXPECT_EQ(victim->lastErrorKind(), db::ErrorKind::DeadlockOrBusy) << victim->lastErrorText().toStdString();
        while (survivor->transactionLevel() > 0)
            EXPECT_TRUE(survivor->RollbackTrans());
        return victim;
    }
};

TEST_F(TransactionDbTest, AnAbortByTheEngineIsFollowedUntilRolledBack)
{
    auto other = database().openAnother();
    ASSERT_TRUE(other->isOpen());
    db::Connection* victim = abortAtLevelTwo(*other);
    ASSERT_NE(victim, nullptr);
    EXPECT_TRUE(victim->transactionLost());
    EXPECT_EQ(victim->transactionLevel(), 2);

    // Nothing more runs in the lost transaction.
    EXPECT_FALSE(put(*victim, QStringLiteral("después")));
    EXPECT_FALSE(victim->OpenRecordset(QStringLiteral("SELECT 1")).has_value());
    EXPECT_EQ(victim->BeginTrans(), 0);
    EXPECT_FALSE(victim->CommitTrans());
    EXPECT_EQ(victim->transactionLevel(), 2);

    // Rolling back always lowers the level.
    EXPECT_TRUE(victim->RollbackTrans());
    EXPECT_EQ(victim->transactionLevel(), 1);
    EXPECT_TRUE(victim->RollbackTrans());
    EXPECT_EQ(victim->transactionLevel(), 0);
    EXPECT_FALSE(victim->transactionLost());

    // A new transaction is a real one: what it rolls back is gone.
    ASSERT_EQ(victim->BeginTrans(), 1);
    ASSERT_TRUE(put(*victim, QStringLiteral("nueva")));
    ASSERT_TRUE(victim->RollbackTrans());
    EXPECT_EQ(rows(QStringLiteral("nueva")), 0);
    EXPECT_EQ(rows(QStringLiteral("antes")), 0);
    EXPECT_EQ(rows(QStringLiteral("después")), 0);
}

// Why the engine ended a transaction outlives its rollback and whatever the
// caller runs while cleaning up (a read, a failing statement, another
// rollback), so that the retry rule still sees a conflict: a deadlock
// between two connections on MariaDB, which may be made again, or a
// trigger's rollback on SQLite, which may not. The next transaction that
// begins starts with a clean slate.
TEST_F(TransactionDbTest, WhyATransactionWasLostIsKeptUntilTheNextOneBegins)
{
    const bool deadlock = engine() == db::Engine::MariaDB;
    const db::ErrorKind expected = deadlock ? db::ErrorKind::DeadlockOrBusy : db::ErrorKind::Other;
    const struct
    {
        const char* name;
        std::function<bool(db::Connection&)> cleanUp;
    } afterwards[] = {
        {"nothing", [](db::Connection&) { return true; }},
        {"a read that works", [](db::Connection& c) { return c.OpenRecordset(QStringLiteral("SELECT 1")).has_value(); }},
        {"a statement that works", [this](db::Connection& c) { return put(c, QStringLiteral("limpieza")); }},
        {"a statement that fails",
         [](db::Connection& c) { return !c.Execute(QStringLiteral("INSERT INTO Valores (Id) VALUES (NULL, 1)")); }},
        {"a rollback with nothing open", [](db::Connection& c) { return !c.RollbackTrans(); }},
    };
    for (const auto& a : afterwards) {
        SCOPED_TRACE(a.name);
        cnn().Execute(QStringLiteral("DROP TRIGGER IF EXISTS Aborta"));
        auto other = database().openAnother();
        ASSERT_TRUE(other->isOpen());
        db::Connection* victim = abortAtLevelTwo(*other);
        ASSERT_NE(victim, nullptr);
        ASSERT_TRUE(victim->transactionLost());
        while (victim->transactionLevel() > 0)
            ASSERT_TRUE(victim->RollbackTrans());
        EXPECT_EQ(victim->transactionLostTo(), db::ErrorKind::None) << "nothing is lost any more";
        EXPECT_TRUE(a.cleanUp(*victim)) << victim->lastErrorText().toStdString();
        EXPECT_EQ(victim->lastTransactionLostTo(), expected);
        EXPECT_EQ(victim->refusedByConflict(), deadlock) << victim->lastErrorText().toStdString();

        // A new transaction begins: the old loss counts no more, whether it
        // commits or fails for a reason of its own.
        ASSERT_EQ(victim->BeginTrans(), 1) << victim->lastErrorText().toStdString();
        EXPECT_EQ(victim->lastTransactionLostTo(), db::ErrorKind::None);
        EXPECT_FALSE(victim->Execute(QStringLiteral("INSERT INTO Valores (Id) VALUES (NULL, 1)")));
        EXPECT_FALSE(victim->refusedByConflict()) << victim->lastErrorText().toStdString();
        ASSERT_TRUE(victim->RollbackTrans());
        EXPECT_FALSE(victim->refusedByConflict());
    }
}

TEST_F(TransactionDbTest, ClosingOrDestroyingRollsBackWhatIsOpen)
{
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(put(cnn(), QStringLiteral("cerrada")));
    ASSERT_EQ(cnn().BeginTrans(), 2);
    ASSERT_TRUE(put(cnn(), QStringLiteral("cerrada")));
    cnn().Close();
    EXPECT_EQ(cnn().transactionLevel(), 0);
    ASSERT_TRUE(cnn().Open()) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(rows(QStringLiteral("cerrada")), 0);

    {
        auto other = database().openAnother();
        ASSERT_EQ(other->BeginTrans(), 1);
        ASSERT_TRUE(put(*other, QStringLiteral("destruida")));
    }
    EXPECT_EQ(rows(QStringLiteral("destruida")), 0);
    // The guard rolls back too, unless committed.
    {
        db::Transaction tx(cnn());
        ASSERT_TRUE(tx.ok());
        ASSERT_TRUE(put(cnn(), QStringLiteral("guarda")));
    }
    EXPECT_EQ(rows(QStringLiteral("guarda")), 0);
    EXPECT_EQ(cnn().transactionLevel(), 0);
    // Its rollback keeps the reason of the failure that ended the scope.
    {
        db::Transaction tx(cnn());
        EXPECT_FALSE(cnn().Execute(QStringLiteral("INSERT INTO NoHay (x) VALUES (1)")));
    }
    EXPECT_TRUE(cnn().lastErrorText().contains(QStringLiteral("NoHay"), Qt::CaseInsensitive))
        << cnn().lastErrorText().toStdString();
}

TEST_F(TransactionDbTest, SchemaChangesAndHandWrittenTransactionStatementsAreRefused)
{
    const struct { const char* sql; bool outside; } cases[] = {
        {"CREATE TABLE Otra (Id INTEGER)", true},
        {"  create index ix_Valores_Entero ON Valores (Entero)", true},
        {"DROP TABLE GlobalVar", false},
        {"/* nota */ ALTER TABLE Valores ADD COLUMN Mas INTEGER", true},
        {"BEGIN", false},
        {"START TRANSACTION", false},
        {"COMMIT", false},
        {"ROLLBACK", false},
        {"SAVEPOINT x", false},
    };
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(put(cnn(), QStringLiteral("dentro")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_FALSE(cnn().Execute(QString::fromLatin1(c.sql)));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
        EXPECT_EQ(cnn().transactionLevel(), 1);
        EXPECT_FALSE(cnn().transactionLost());
    }
    ASSERT_TRUE(cnn().RollbackTrans()) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(rows(QStringLiteral("dentro")), 0) << "no statement committed the transaction";
    EXPECT_EQ(count(QStringLiteral("GlobalVar")), scalar(QStringLiteral("SELECT COUNT(*) FROM GlobalVar")).toLongLong());
    // Outside a transaction the schema may change; the transaction statements
    // stay with BeginTrans/CommitTrans/RollbackTrans.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.outside)
            EXPECT_TRUE(cnn().Execute(QString::fromLatin1(c.sql))) << cnn().lastErrorText().toStdString();
        else if (QByteArray(c.sql).startsWith("DROP"))
            continue;
        else
            EXPECT_FALSE(cnn().Execute(QString::fromLatin1(c.sql)));
    }
    EXPECT_EQ(cnn().transactionLevel(), 0);
}

// MariaDB commits the open transaction before table maintenance and server
// statements, and runs what an executable comment holds: each is refused
// inside a transaction, whatever form it takes, so that a rollback undoes.
TEST_F(TransactionDbTest, StatementsThatWouldCommitImplicitlyAreRefusedInsideATransaction)
{
    const char* const cases[] = {
        "ANALYZE TABLE Valores",
        "analyze Valores",
        "OPTIMIZE TABLE Valores",
        "CHECK TABLE Valores",
        "REPAIR TABLE Valores",
        "FLUSH TABLES",
        "/*! COMMIT */",
        "/*M! COMMIT */",
        "/*!50100 COMMIT */",
        "/*M!100100 COMMIT */",
        "/* nota */ /*! CREATE TABLE Otra (Id INTEGER) */",
        "/*!ANALYZE TABLE Valores */",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        ASSERT_EQ(cnn().BeginTrans(), 1);
        ASSERT_TRUE(put(cnn(), QStringLiteral("dentro")));
        EXPECT_FALSE(cnn().Execute(QString::fromLatin1(sql)));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
        EXPECT_EQ(cnn().transactionLevel(), 1);
        ASSERT_TRUE(cnn().RollbackTrans()) << cnn().lastErrorText().toStdString();
        EXPECT_EQ(rows(QStringLiteral("dentro")), 0) << "the statement committed the transaction";
    }
}

TEST_F(TransactionDbTest, ReconnectIsRefusedInsideATransaction)
{
    ASSERT_EQ(cnn().BeginTrans(), 1);
    EXPECT_FALSE(cnn().Reconnect());
    EXPECT_EQ(cnn().State(), 1);
    EXPECT_EQ(cnn().transactionLevel(), 1);
    ASSERT_TRUE(cnn().RollbackTrans());
    ASSERT_TRUE(cnn().Reconnect()) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(cnn().State(), 1);
    EXPECT_EQ(cnn().cachedStatements(), 0) << "closing empties the statement cache";
    EXPECT_TRUE(put(cnn(), QStringLiteral("otra vez")));
}

// On MariaDB the link is killed by the server; SQLite has no link to lose.
TEST_F(TransactionDbTest, AKilledLinkIsNoticedAndReconnects)
{
    if (engine() != db::Engine::MariaDB)
        GTEST_SKIP() << "SQLite has no server link";
    auto other = database().openAnother();
    const qint64 id = scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    ASSERT_GT(id, 0);
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(put(cnn(), QStringLiteral("sin confirmar")));
    // The id is the server's own number, not outside input.
    ASSERT_TRUE(other->Execute(QStringLiteral("KILL CONNECTION %1").arg(id))) << other->lastErrorText().toStdString();

    EXPECT_FALSE(put(cnn(), QStringLiteral("tras el corte")));
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ConnectionLost) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(cnn().State(), 0);
    EXPECT_TRUE(cnn().transactionLost());
    EXPECT_FALSE(cnn().Reconnect()) << "a transaction is still to be rolled back";
    EXPECT_TRUE(cnn().RollbackTrans());
    // Reopening uses the password kept aside; the connection shows none.
    EXPECT_TRUE(cnn().info().password.isEmpty());
    ASSERT_TRUE(cnn().Reconnect()) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(cnn().State(), 1);
    EXPECT_EQ(rows(QStringLiteral("sin confirmar")), 0);
    EXPECT_NE(scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(), id);
}

// A node of a cluster that is not ready (joining, catching up, cut off)
// answers every statement with error 1047. A trigger stands in for such a
// node here, on the single server and on the cluster alike: the link is
// taken as lost, with the transaction it held, and a fresh connection goes
// on where the first stopped.
TEST_F(TransactionDbTest, ANodeThatIsNotReadyIsALostLinkThatAFreshConnectionGetsPast)
{
    if (engine() != db::Engine::MariaDB)
        GTEST_SKIP() << "error 1047 comes from a MariaDB cluster's node";
    ASSERT_TRUE(cnn().Execute(QStringLiteral(
        "CREATE TRIGGER NodoSinPreparar BEFORE INSERT ON Valores FOR EACH ROW BEGIN IF NEW.Texto = 'nodo sin preparar' "
        "THEN SIGNAL SQLSTATE '08S01' SET MYSQL_ERRNO = 1047, MESSAGE_TEXT = 'WSREP has not yet prepared node for "
        "application use'; END IF; END")))
        << cnn().lastErrorText().toStdString();
    const qint64 id = scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction) {
            ASSERT_EQ(cnn().BeginTrans(), 1);
            ASSERT_TRUE(put(cnn(), QStringLiteral("antes del nodo")));
        }
        EXPECT_FALSE(put(cnn(), QStringLiteral("nodo sin preparar")));
        EXPECT_EQ(cnn().lastErrorNumber(), 1047);
        EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ConnectionLost) << cnn().lastErrorText().toStdString();
        EXPECT_EQ(cnn().State(), 0);
        EXPECT_EQ(cnn().transactionLost(), inTransaction);
        EXPECT_FALSE(put(cnn(), QStringLiteral("en la misma conexión")));
        if (inTransaction) {
            EXPECT_EQ(cnn().transactionLostTo(), db::ErrorKind::ConnectionLost);
            EXPECT_FALSE(cnn().Reconnect()) << "a transaction is still to be rolled back";
            EXPECT_TRUE(cnn().RollbackTrans());
        }
        ASSERT_TRUE(cnn().Reconnect()) << cnn().lastErrorText().toStdString();
        EXPECT_NE(scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(), id);
        EXPECT_TRUE(put(cnn(), QStringLiteral("en la nueva")));
    }
    EXPECT_EQ(rows(QStringLiteral("antes del nodo")), 0);
    EXPECT_EQ(rows(QStringLiteral("en la misma conexión")), 0);
    EXPECT_EQ(rows(QStringLiteral("en la nueva")), 2);
}

} // namespace

namespace {

// On the test cluster two terminals on two nodes change one row at once:
// neither waits for the other, and the one that commits second is refused
// at its commit (the cluster's certification) as by a deadlock, with its
// transaction lost and nothing of it written.
TEST_F(TransactionDbTest, AConflictingCommitOnAnotherNodeIsRefusedAsADeadlock)
{
    if (testing_support::mariaDbClusterNodes() < 2)
        GTEST_SKIP() << "needs the test cluster (./scripts/test --cluster)";
    ASSERT_TRUE(put(cnn(), QStringLiteral("compartida")));
    const qint64 id = cnn().lastInsertId();
    auto first = database().openOnNode(0);
    auto second = database().openOnNode(1);
    ASSERT_TRUE(first->isOpen() && second->isOpen()) << second->lastErrorText().toStdString();
    const QString update = QStringLiteral("UPDATE Valores SET Entero = ? WHERE Id = ?");
    for (db::Connection* c : {first.get(), second.get()})
        ASSERT_EQ(c->BeginTrans(), 1) << c->lastErrorText().toStdString();
    ASSERT_TRUE(first->Execute(update, {1, id})) << first->lastErrorText().toStdString();
    ASSERT_TRUE(second->Execute(update, {2, id})) << second->lastErrorText().toStdString();
    ASSERT_TRUE(second->Execute(QStringLiteral("INSERT INTO Valores (Texto) VALUES ('del segundo')")));
    ASSERT_TRUE(first->CommitTrans()) << first->lastErrorText().toStdString();

    // The second learns of the conflict at its commit, or at its next
    // statement when the first one's write reached its node before.
    EXPECT_FALSE(second->CommitTrans());
    EXPECT_EQ(second->lastErrorKind(), db::ErrorKind::DeadlockOrBusy) << second->lastErrorText().toStdString();
    EXPECT_TRUE(second->transactionLost());
    EXPECT_EQ(second->transactionLostTo(), db::ErrorKind::DeadlockOrBusy);
    EXPECT_TRUE(second->RollbackTrans());
    EXPECT_EQ(second->transactionLevel(), 0);

    EXPECT_EQ(scalar(QStringLiteral("SELECT Entero FROM Valores WHERE Id = ?"), {id}).toInt(), 1);
    EXPECT_EQ(rows(QStringLiteral("del segundo")), 0);
    // The connection works again: a new transaction on it commits.
    ASSERT_EQ(second->BeginTrans(), 1);
    ASSERT_TRUE(second->Execute(update, {3, id}));
    EXPECT_TRUE(second->CommitTrans()) << second->lastErrorText().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entero FROM Valores WHERE Id = ?"), {id}).toInt(), 3);
}

// The same inside a savepoint: the node rolls the whole transaction back
// when the other node's write arrives. Whatever the second does next (a new
// savepoint, releasing its own, a statement) is refused as by a deadlock,
// with the transaction lost, so that work made of nested levels (a charge
// with its invoice) is made again whole and nothing of it runs on outside a
// transaction.
TEST_F(TransactionDbTest, AConflictInsideASavepointOnAnotherNodeIsRefusedAsADeadlock)
{
    if (testing_support::mariaDbClusterNodes() < 2)
        GTEST_SKIP() << "needs the test cluster (./scripts/test --cluster)";
    ASSERT_TRUE(put(cnn(), QStringLiteral("anidada")));
    const qint64 id = cnn().lastInsertId();
    auto first = database().openOnNode(0);
    auto second = database().openOnNode(1);
    ASSERT_TRUE(first->isOpen() && second->isOpen()) << second->lastErrorText().toStdString();
    const QString update = QStringLiteral("UPDATE Valores SET Entero = ? WHERE Id = ?");
    const struct
    {
        const char* name;
        std::function<bool(db::Connection&)> next;
    } cases[] = {
        {"a new savepoint", [](db::Connection& c) { return c.BeginTrans() > 0; }},
        {"its savepoint released", [](db::Connection& c) { return c.CommitTrans() && c.CommitTrans(); }},
        {"a statement", [this](db::Connection& c) { return put(c, QStringLiteral("tras el conflicto")); }},
    };
    int value = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(second->BeginTrans(), 1);
        ASSERT_EQ(second->BeginTrans(), 2);
        ASSERT_TRUE(second->Execute(update, {++value, id})) << second->lastErrorText().toStdString();
        ASSERT_TRUE(first->Execute(update, {++value, id})) << first->lastErrorText().toStdString();
        // The first's write reaches the second's node and undoes its work.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(c.next(*second));
        EXPECT_EQ(second->lastErrorKind(), db::ErrorKind::DeadlockOrBusy)
            << second->lastErrorNumber() << " " << second->lastErrorText().toStdString();
        EXPECT_TRUE(second->transactionLost());
        EXPECT_EQ(second->transactionLostTo(), db::ErrorKind::DeadlockOrBusy);
        while (second->transactionLevel() > 0)
            EXPECT_TRUE(second->RollbackTrans());
        EXPECT_EQ(scalar(QStringLiteral("SELECT Entero FROM Valores WHERE Id = ?"), {id}).toInt(), value);
    }
    EXPECT_EQ(rows(QStringLiteral("tras el conflicto")), 0);
}

} // namespace
